/*
 * Holds the row shapes of the product reference lists and the service that lists, adds, changes
 * and deletes them over one borrowed database handle. Lists come back by value, so a caller keeps
 * plain copies and must list again to see a later change. The calls that act on an existing row
 * take its id and answer with a QString. The call that prepares the product dialog's choices also
 * takes the type and unit currently in use.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QStringList>
#include <optional>

struct Famille {
    qint64 id = 0;
    QString libelle;
    qint64 nombreCategories = 0;
    QString creeLe;
};

struct TypeMesure {
    qint64 id = 0;
    QString libelle;
    bool actif = false;
    bool estDefaut = false;
    qint64 ordre = 0;
    qint64 nombreUnites = 0;
};

struct UniteMesure {
    qint64 id = 0;
    qint64 typeMesureId = 0;
    QString typeLibelle;
    QString libelle;
    bool actif = false;
    bool estDefaut = false;
    qint64 ordre = 0;
};

struct MotifAnnulation {
    qint64 id = 0;
    QString code;
    QString libelle;
    bool actif = false;
    // Empty is distinct from 0 here, unlike the plain ordre of TypeMesure and UniteMesure, which
    // starts at 0.
    std::optional<qint64> ordre;
};

// One measure type as the product dialog offers it.
struct ChoixTypeMesure {
    QString type;
    bool estDefaut = false;
    std::optional<QString> uniteDefaut;
    QStringList unites;
};

// Families, measure types and units, cancellation reasons.
class ServiceReferentielsProduit {
public:
    explicit ServiceReferentielsProduit(BaseDonnees& base) : base_(base) {}

    QList<Famille> listerFamilles();
    QString ajouterFamille(const QString& libelle);
    QString modifierFamille(qint64 id, const QString& libelle);
    QString supprimerFamille(qint64 id);

    QList<TypeMesure> listerTypesMesure();
    QString ajouterTypeMesure(const QString& libelle, std::optional<qint64> ordre);
    QString modifierTypeMesure(qint64 id, const QString& libelle, std::optional<qint64> ordre);
    QString supprimerTypeMesure(qint64 id);
    QString basculerActifType(qint64 id);
    QString basculerDefautType(qint64 id);

    QList<UniteMesure> listerUnitesMesure();
    QString ajouterUniteMesure(const QString& libelle, std::optional<qint64> ordre, std::optional<qint64> typeId);
    QString modifierUniteMesure(qint64 id, const QString& libelle, std::optional<qint64> ordre, std::optional<qint64> typeId);
    QString supprimerUniteMesure(qint64 id);
    QString basculerActifUnite(qint64 id);
    QString basculerDefautUnite(qint64 id);

    QList<MotifAnnulation> listerMotifsAnnulation();
    QString ajouterMotifAnnulation(const QString& code, const QString& libelle, std::optional<qint64> ordre);
    QString modifierMotifAnnulation(qint64 id, bool actif, const QString& libelle, std::optional<qint64> ordre);
    QString supprimerMotifAnnulation(qint64 id);

    QList<ChoixTypeMesure> chargerChoixUnites(const std::optional<QString>& typeCourant,
                                              const std::optional<QString>& uniteCourante);

private:
    // A reference, not owned: the BaseDonnees must outlive this service.
    BaseDonnees& base_;
};
