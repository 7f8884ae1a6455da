#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One of the six fixed reference tables of projects and tasks.
struct ReferentielProjet {
    QString cle, libelle, table;
    QStringList colonnesOptionnelles; // among "niveau", "coefficient", "est_final"
    bool aColonne(const QString& c) const { return colonnesOptionnelles.contains(c); }
};

struct ValeurReferentiel {
    qint64 id = 0;
    QString code, libelle;
    std::optional<QString> couleur;
    int ordre = 0;
    bool actif = false;
    std::optional<int> niveau;
    std::optional<double> coefficient;
    bool estFinal = false;
};

// In the editor's drop-down order.
const QList<ReferentielProjet>& referentielsProjet();
// Refuses an unknown key with "Référentiel inconnu.".
const ReferentielProjet& trouverReferentielProjet(const QString& cle);
// The guard of one value of these lists: its deletion and every write that
// takes it write it first, so that on a cluster one of the two is replayed.
void ecrireGardeValeurReferentiel(ConnexionTransaction& cx, const QString& table, qint64 id);
// Guards the value, then the label and " introuvable." unless it still exists.
void prendreValeurReferentiel(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id, const QString& libelle);
// The guarded value of that code; none when the list has no such code.
std::optional<qint64> prendreValeurReferentielParCode(ConnexionTransaction& cx, const QString& table, const QString& code);

// The editor of the six lists; writes need "taches.parametrage".
class ServiceReferentielProjet {
public:
    explicit ServiceReferentielProjet(BaseDonnees& base) : base_(base) {}

    QList<ValeurReferentiel> listerValeursReferentiel(const QString& cle);
    QString enregistrerValeurReferentiel(const QString& cle, const QString& code, std::optional<double> coefficient,
                                         const QString& couleur, bool estFinal, std::optional<qint64> id, const QString& libelle,
                                         std::optional<int> niveau, std::optional<int> ordre);
    QString supprimerValeurReferentiel(const QString& cle, qint64 id);
    QString basculerActifReferentiel(const QString& cle, qint64 id);

    static void verifierValeurReferentiel(ConnexionTransaction& cx, const ReferentielProjet& r, const QString& code,
                                          std::optional<double> coefficient, const QString& couleur, std::optional<qint64> id,
                                          const QString& libelle, std::optional<int> niveau, std::optional<int> ordre);

private:
    BaseDonnees& base_;
};
