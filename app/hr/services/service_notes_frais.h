#pragma once

// Expense notes with their lines and approval circuit; expense types.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <QString>
#include <optional>

struct NoteFrais {
    qint64 id = 0;
    QString employe;
    std::optional<QString> titre;
    QString dateSoumission;
    double montantTotal = 0;
    QString statut;
    Lignes lignes;  // rows of rh_notes_frais_lignes with the type's label under "tlib"
    Lignes etapes;  // niveau, role_attendu, statut by level
};

struct LigneNoteFrais {
    std::optional<qint64> typeId;
    double montant = 0;
    QString dateDepense;
};

struct EtapeNoteFraisAValider {
    qint64 id = 0;
    int niveau = 0;
    std::optional<QString> roleAttendu;
    QString employe;
    std::optional<QString> titre;
    double montantTotal = 0;
};

// "Validée" and the other labels of a note's status.
QString libelleStatutNoteFrais(const QString& statut);

class ServiceNotesFrais {
public:
    explicit ServiceNotesFrais(BaseDonnees& base) : base_(base) {}
    BaseDonnees& base() const { return base_; }

    QList<NoteFrais> lister();
    QList<PaireIdLibelle> listerTypesActifs();
    qint64 soumettre(std::optional<qint64> employeId, const QList<LigneNoteFrais>& lignes, const QString& titre);
    QString modifier(qint64 id, const QList<LigneNoteFrais>& lignes, const QString& titre);
    QString supprimer(qint64 id);
    QString marquerRemboursee(qint64 id);
    QString creerType(const QString& code, const QString& libelle);

    QStringList lireRolesCircuit();
    QList<EtapeNoteFraisAValider> listerEtapesAValider();
    QString deciderEtape(qint64 idEtape, bool valider, const QString& commentaire);

private:
    BaseDonnees& base_;
};
