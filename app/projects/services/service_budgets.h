#pragma once

#include "core/valeurs/arrondi.h"
#include "core/donnees/base_donnees.h"
#include "kit/circuit_approbation.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// First and last day (AAAA-MM-JJ) of a budget's period. A weekly budget with
// a week is measured over that ISO week of its year, without one over the
// current week; a daily budget over today.
std::pair<QString, QString> calculerPeriodeBudget(const QString& periodicite, int annee, std::optional<int> mois,
                                                  std::optional<int> trimestre, std::optional<int> semestre,
                                                  std::optional<int> semaine = std::nullopt,
                                                  const QDate& aujourdhui = QDate::currentDate());

// "brouillon" "Brouillon", … "ajustement_demande" "Ajustement demandé", in that order.
const QList<std::pair<QString, QString>>& statutsBudget();
QString libelleStatutBudget(const QString& statut);
const QStringList& periodicitesBudget();
// "Mensuel" for "mensuel"…; an unknown code as stored.
QString libellePeriodiciteBudget(const QString& periodicite);
const DescriptionCircuit& circuitBudgets();

struct SaisieBudget {
    std::optional<qint64> id;
    QString libelle;
    QString type;
    QString periodicite = QStringLiteral("annuel");
    int annee = QDate::currentDate().year();
    std::optional<int> mois, semaine, trimestre, semestre;
    double montantPrevu = 0;
    std::optional<qint64> planComptableId, departementId, projetId, centreCoutId;
    QString notes;

    static SaisieBudget nouvelle(std::optional<qint64> id = std::nullopt);
    static SaisieBudget depuisLigne(const Ligne& l);
    QVariantMap versParametres() const;
    QVariantMap versAudit() const;
};

struct LigneBudget {
    qint64 id = 0;
    QString libelle, type, periode;
    std::optional<QString> numeroCompte, departement;
    QString statut;
    double montantPrevu = 0;
    double montantRealise = 0;
};

struct PageBudgets {
    QList<LigneBudget> lignes;
    qint64 total = 0;
};

struct VersionBudget {
    QString date;
    double montantPrevu = 0;
    double montantRealise = 0;
    std::optional<QString> auteur, commentaire;
};

struct DetailBudget {
    SaisieBudget budget;
    QString statut;
    QString typeLibelle; // the type's label, else its code
    std::optional<QString> commentaireEtude, soumisPar, soumisLe;
    double montantRealise = 0;
    double montantEngage = 0;
    QList<VersionBudget> versions;
    QList<EtapeApprobation> etapes;
    QStringList circuit;
    std::optional<QString> departement, compte, centreCout, projet;
};

struct PropositionMontant {
    double montant = 0;
    QString explication;
};

struct ImpactBudget {
    double tresorerieAvant = 0;
    std::optional<double> tresorerieApres;
    double resultatAvant = 0, resultatApres = 0;
    double totalPrevuAvant = 0, totalPrevuApres = 0;
};

struct ChoixListe {
    qint64 id = 0;
    QString libelle;
};

// Budgets of the current fiscal year, their versions and their approval
// circuit. Writes check the logged-in user's rights themselves.
class ServiceBudgets {
public:
    explicit ServiceBudgets(BaseDonnees& base) : base_(base) {}

    qint64 idExerciceRequis();
    // Page from 0, 20 lines a page.
    PageBudgets lister(int page, const QString& recherche, const QString& statut, const QString& type);
    QList<std::pair<QString, QString>> listerTypes();
    QList<ChoixListe> listerComptes();
    QList<ChoixListe> listerDepartements();
    QList<ChoixListe> listerCentresCouts();
    QList<ChoixListe> listerProjets();
    // Right budgets.view or budgets.approbations.gerer, or the user who decides the budget's pending step now.
    DetailBudget charger(qint64 id);

    void verifierSaisie(const SaisieBudget& s);
    QString creer(const SaisieBudget& s);
    QString modifier(const SaisieBudget& s);
    QString enregistrerVersion(qint64 id, const QString& commentaire);
    qint64 dupliquer(qint64 id);
    QString supprimer(qint64 id);

    QStringList listerRolesCircuit();
    QString soumettre(qint64 id);
    QString demanderAjustement(qint64 id, const QString& commentaire);
    QList<EtapeApprobation> listerEtapes(qint64 id);
    QList<EtapeApprobation> listerEtapesADecider();
    QString deciderEtape(qint64 idEtape, bool valider, const QString& commentaire);

    // The realised amount over the budget's period, from a budgets row.
    double calculerRealise(const Ligne& budget);
    // Sales budgets then read the day totals the sales triggers keep; for a
    // caller that checked the triggers are in place.
    void lireTotauxJoursVentes(bool oui) { totauxJoursVentes_ = oui; }
    // The form's proposal and impact need budgets.create or budgets.edit.
    PropositionMontant proposerMontant(const QString& methode, int periodes, double taux, const QString& type,
                                       std::optional<qint64> compte, std::optional<qint64> departement,
                                       std::optional<qint64> projet, std::optional<qint64> centre);
    // `idBudget`: the budget being edited, whose stored amount the new one replaces in the year's total.
    ImpactBudget previsualiserImpact(int annee, const QString& type, double montant,
                                     std::optional<qint64> idBudget = std::nullopt);

private:
    double sommer(const QString& sql, const QVariantMap& p);
    void ajouterVersion(ConnexionTransaction& cx, qint64 id, const QVariant& commentaire, const UtilisateurActuel& auteur);
    void verifierReferences(ConnexionTransaction& cx, const SaisieBudget& s);
    BaseDonnees& base_;
    bool totauxJoursVentes_ = false;
};
