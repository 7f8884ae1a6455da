#pragma once

// The report centre's one entry: the 38 report builders over the shared
// database, and the routing of the accounting reports and the statements to
// their own services. Builders only read, but for the product rankings'
// cached totals (classement_produits.h).

#include "core/donnees/base_donnees.h"
#include "kit/documents/resultat_rapport.h"
#include "reports/catalogue_rapports.h"
#include "reports/classement_produits.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>

struct TotauxVentes {
    double chiffreAffaires = 0.0;
    qint64 nombre = 0;
};

// What a report's summary counts and adds up over every row of its list's condition.
struct NombreEtTotal {
    qint64 nombre = 0;
    double total = 0.0;
};

struct AgregatMois {
    double chiffreAffaires = 0.0;
    double marge = 0.0;
    qint64 nombre = 0;
};

struct ComparaisonAnnuelle {
    double courant = 0.0;
    double precedent = 0.0;
    double evolution = 0.0;
};

// Fixed fragments joined into the builders' statements.
extern const QString conditionVenteValide;
extern const QString expressionNomUtilisateur;

class ServiceRapports {
public:
    explicit ServiceRapports(BaseDonnees& base) : base_(base) {}

    // Checks the entry's right for the logged-in user before anything is
    // read; "Rapport inconnu : " + code for a code outside the catalogue.
    // `aujourdhui`: the workstation's date unless a test sets it.
    ResultatRapport produireRapport(const QString& code, const ValeursRapport& valeurs,
                                    const QDate& aujourdhui = QDate::currentDate());

    // The rankings the last reports read from cached totals away from their bounds (see classerProduits), and their
    // totals built: what a screen runs once their report is shown, for the next ones.
    QList<std::pair<QDate, QDate>> classementsAPreparer() const { return aPreparer_; }
    void preparerClassements(const QList<std::pair<QDate, QDate>>& periodes);
    // Those of the rankings asked most (see preparerClassementsCourants), what the screen runs as it opens.
    void preparerClassementsCourants();

    // A builder's read, for a user holding the right of one of the builders' reports.
    Lignes requete(const QString& sql, const QVariantMap& parametres = {});
    double lireTotal(const QString& sql, const QVariantMap& parametres = {});
    // One aggregate row: its count `n` and its total `t`.
    NombreEtTotal lireNombreEtTotal(const QString& sql, const QVariantMap& parametres = {});
    TotauxVentes calculerTotauxVentes(const QString& condition, const QVariantMap& parametres);
    // The valid sales over whole days (`t`, `n`), grouped by `groupe` on the day ("MONTH(%1)", or none: one row), from
    // the day totals where they are kept.
    Lignes lireTotauxVentes(const QDate& du, const QDate& au, const QString& groupe);
    TotauxVentes totauxPeriode(const QDate& du, const QDate& au);
    // The margin of their lines, from the day margins where they are kept: over the period, by (year, month).
    double margePeriode(const QDate& du, const QDate& au);
    QMap<std::pair<int, int>, double> margesParMois(const QDate& du, const QDate& au);
    // The same by month of a year (1 to 12, every month present); a year no DATETIME holds has none.
    QMap<int, TotauxVentes> totauxParMois(int annee);
    // The valid sales over whole days by seller (`name`, `n`, `t`, the largest total first) or by payment mode
    // (`modePaiement`, `n`, `t`), from the totals kept by seller and mode where they are kept.
    Lignes totauxVendeursOuModes(bool parVendeur, const QDate& du, const QDate& au);
    TableauRapport construireTableauVentes(const QString& condition, const QVariantMap& parametres,
                                           const QString& titre = QStringLiteral("Ventes"));
    // The products that sold the most over whole days (see classerProduits).
    TableauRapport construireTableauMeilleursProduits(const QDate& du, const QDate& au, bool avecNombreVentes = false, int limite = 10);
    // Without `avecMarges`, the margins stay 0 and no sale line is read.
    QMap<int, AgregatMois> chargerAgregatsMois(int annee, bool avecMarges = true);
    ComparaisonAnnuelle comparerAnneePrecedente(int annee);

    ResultatRapport produireVentesJour(const QDate& date);
    ResultatRapport produireVentesSemaine(int annee, int semaine);
    ResultatRapport produireVentesMois(int annee, int mois);
    ResultatRapport produireVentesAnnee(int annee);
    ResultatRapport produireVentesPeriode(const QDate& du, const QDate& au);
    ResultatRapport produireMeilleursProduits(const QString& periode, const QDate& aujourdhui);
    ResultatRapport produireVentesEnCours();
    ResultatRapport produireChiffreAffairesAnnuel(int annee);
    ResultatRapport produireMargeParVente(const QDate& du, const QDate& au);
    ResultatRapport produireMargeParProduit(const QDate& du, const QDate& au);
    ResultatRapport produireBenefices(int annee);
    ResultatRapport produireMeilleursMois(const QDate& aujourdhui);
    ResultatRapport produireStockActuel(const QString& recherche);
    ResultatRapport produireStockAlerte();
    ResultatRapport produireMouvementsStock(const QDate& du, const QDate& au);
    ResultatRapport produireProduitsParCategorie();
    ResultatRapport produireInventaire(const QString& type);
    ResultatRapport produirePerformanceVendeurs(const QDate& du, const QDate& au);
    ResultatRapport produireSessionsCaisse();
    ResultatRapport produireJournees(const QDate& du, const QDate& au);
    ResultatRapport produireRepartitionPaiements(const QDate& du, const QDate& au);
    ResultatRapport produireHistoriquePaiements(const QDate& du, const QDate& au);
    ResultatRapport produireModesReglement(int annee);
    ResultatRapport produireAnnulations(const QDate& du, const QDate& au);
    ResultatRapport produireStatistiquesAnnulations(int annee);
    ResultatRapport produireAchatsFournisseur(const QDate& du, const QDate& au);
    ResultatRapport produireDetailAchats(const QDate& du, const QDate& au);
    ResultatRapport produireCommandesFournisseur(const QString& statut);
    ResultatRapport produireListeDepenses(const QDate& du, const QDate& au);
    ResultatRapport produireDepensesCategorie(int annee);
    ResultatRapport produireDepensesParJour(const QDate& du, const QDate& au);
    ResultatRapport produireListeClients(const QString& recherche, const QDate& aujourdhui);
    ResultatRapport produireVentesCredit(const QString& statutPaiement);
    ResultatRapport produireClientsFideles();
    ResultatRapport produireListeVersements(const QDate& du, const QDate& au);
    ResultatRapport produireVersementsVendeurs(const QDate& du, const QDate& au);
    ResultatRapport produireVersementsParJour(const QDate& du, const QDate& au);
    ResultatRapport produireFournisseursActifs();

private:
    Lignes classer(const QDate& du, const QDate& au, OrdreClassement ordre, int limite);
    BaseDonnees& base_;
    QList<std::pair<QDate, QDate>> aPreparer_;
};
