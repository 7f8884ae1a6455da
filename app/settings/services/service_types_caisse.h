#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct TypeCaisse {
    qint64 id = 0;
    QString code;
    QString libelle;
    QString badgeClass = QStringLiteral("bg-secondary");
    bool actif = false;
    qint64 ordre = 0;

    static TypeCaisse depuisLigne(const Ligne& l);
};

// The till types of `types_caisse`. Changes are for the system group and the
// holders of parametres.types_caisse.manage (SupperAdmin holds every right).
class ServiceTypesCaisse {
public:
    explicit ServiceTypesCaisse(BaseDonnees& base) : base_(base) {}

    // By order, then label.
    QList<TypeCaisse> lister();
    // → "Type de caisse ajouté."; the code is trimmed and lower-cased, the
    // order the largest plus 1 when none is given.
    QString creer(const QString& code, const QString& libelle, const QString& badge, std::optional<qint64> ordre);
    // → "Type de caisse modifié."; the code never changes; no order keeps the type's own.
    QString modifier(const TypeCaisse& type, const QString& libelle, const QString& badge, std::optional<qint64> ordre);
    // Flips the stored flag → "Type « … » activé." / "… » désactivé." after the value written.
    QString basculerActif(const TypeCaisse& type);
    static void verifierChamps(const QString& libelle, const QString& badge, std::optional<qint64> ordre);

private:
    void exiger();
    BaseDonnees& base_;
};
