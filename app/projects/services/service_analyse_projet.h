#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/circuit_approbation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How a project's money stands against its plan.
struct RentabiliteProjet {
    double margePrevue = 0;
    double tauxMargePrevu = 0;
    double coutsEngages = 0;
    double coutsRealises = 0;
    double recettes = 0;
    double margeActuelle = 0;
    double margeSurRealise = 0;
    double budgetRestant = 0;
    double coutFinalPrevisionnel = 0;
    QString statut; // "rentable", "a_surveiller", "risque_perte" or "deficitaire"
};

struct LigneProjet {
    qint64 id = 0;
    QString code, nom;
    std::optional<QString> statut;
    QString statutApprobation;
    std::optional<QString> departement, responsable, dateDebut, dateFinPrevue;
    double budgetPrevu = 0, revenuPrevu = 0;
};

struct SaisieProjet {
    QString nom;
    std::optional<qint64> statutId;
    QString dateDebut;
    std::optional<QString> description;
    std::optional<qint64> clientId, departementId, responsableId, superviseurId;
    std::optional<QString> dateFinPrevue;
    double budgetPrevu = 0, revenuPrevu = 0;
    std::optional<QString> objectifs, livrables, risques, contraintes, strategie;

    QVariantMap versParametres() const;
};

struct EtapeApprobationProjet {
    qint64 id = 0;
    int niveau = 0;
    std::optional<QString> roleAttendu;
    qint64 projetId = 0;
    QString nom;
    std::optional<QString> departement;
};

struct ChoixProjet {
    qint64 id = 0;
    QString libelle, code;
};

struct DetailProjet {
    Ligne projet;
    RentabiliteProjet rentabilite;
    Lignes equipe, phases, depenses, recettes, reunions, actions, taches, etapes;
    bool peutSoumettre = false;
};

struct SaisieDepenseProjet {
    qint64 projetId = 0;
    QString categorie;
    std::optional<qint64> centreCoutId, coffreFortId;
    QString compteComptable;
    double montant = 0;
    QString date;
    std::optional<qint64> fournisseurId, guichetId;
    QString justificatif;
    std::optional<QString> modePaiement; // "especes", "banque", "credit"
    std::optional<qint64> phaseId, statutId;
};

// The launch status labels, "brouillon" "Brouillon" … "refuse" "Refusé".
QString libelleStatutLancement(const QString& statut);
// The health labels, "rentable" "Rentable" … "deficitaire" "Déficitaire".
QString libelleSanteProjet(const QString& sante);
// Payment modes in the dialog's order: ("especes", "Espèces"), …
const QList<std::pair<QString, QString>>& modesPaiementDepense();

// The rows of a SELECT of id, libelle and code.
QList<ChoixProjet> listerChoix(BaseDonnees& base, const QString& sql);

// Projects: the list, the form, the launch approval, the detail (phases,
// team, receipts, expenses, remaining costs) and the profitability. Writes
// check the logged-in user's rights and act in his name.
class ServiceAnalyseProjet {
public:
    explicit ServiceAnalyseProjet(BaseDonnees& base) : base_(base) {}

    QList<LigneProjet> lister(std::optional<qint64> departementId, const QString& recherche, std::optional<qint64> statutId);
    qint64 creer(const SaisieProjet& s);
    QString modifier(qint64 id, const SaisieProjet& s);
    QString supprimer(qint64 id);
    void verifierSaisie(ConnexionTransaction& cx, const SaisieProjet& s);

    // Next free code of the day (the database's date unless `jour` AAAA-MM-JJ
    // is given); takes the day's counter row lock.
    static QString genererCode(ConnexionTransaction& cx, const std::optional<QString>& jour = std::nullopt);
    // Locks the non-deleted project; its id and nom.
    static Ligne verrouiller(ConnexionTransaction& cx, qint64 id);

    QList<ChoixProjet> listerStatuts();
    QList<ChoixProjet> listerDepartements();
    QList<ChoixProjet> listerEmployes();
    QList<ChoixProjet> listerClients();
    QList<ChoixProjet> listerStatutsDepense();
    QList<ChoixProjet> listerFournisseurs();
    QList<ChoixProjet> listerCentresCouts();
    // Right projets.view: the holders an expense may be paid from.
    QList<ChoixProjet> listerGuichets();
    QList<ChoixProjet> listerCoffres();

    QStringList listerRolesCircuit();
    QString soumettreLancement(qint64 id);
    QString demanderAjustementLancement(qint64 id, const QString& commentaire);
    QList<EtapeApprobationProjet> listerEtapesEnAttente();
    QString deciderEtape(qint64 idEtape, bool valider, const QString& commentaire);

    DetailProjet chargerDetail(qint64 id);
    QString ajouterPhase(qint64 projetId, const QString& dateDebut, const QString& dateFinPrevue,
                         const QString& description, const QString& nom, double budgetPrevu);
    QString changerStatutPhase(qint64 phaseId, std::optional<qint64> statutId);
    QString ajouterMembre(qint64 projetId, std::optional<qint64> employeId, const QString& role);
    QString retirerMembre(qint64 projetId, qint64 employeId);
    QString ajouterRecette(qint64 projetId, std::optional<qint64> clientId, const QString& compte, const QString& date,
                           const QString& reference, double montant);
    QString ajouterDepense(const SaisieDepenseProjet& s);
    QString enregistrerCoutsRestants(qint64 projetId, double montant);

    QString planifierReunion(qint64 projetId, const QString& dateHeure, const std::optional<QString>& lieu,
                             const std::optional<QString>& ordreDuJour, const std::optional<QString>& participants,
                             const QString& titre);
    QString ajouterActionReunion(qint64 reunionId, const QString& description, std::optional<qint64> responsableId);
    QString enregistrerCompteRendu(qint64 reunionId, const std::optional<QString>& compteRendu,
                                   const std::optional<QString>& decisions);
    // The new task's id.
    qint64 convertirActionEnTache(qint64 actionId);

    RentabiliteProjet calculerRentabilite(qint64 id);
    double lireSeuil(const QString& cle, double defaut);

private:
    BaseDonnees& base_;
};
