// The dashboards' figures against the modules that own them, on rows written
// through those modules' own services: till sales, budgets and payslips.
#include "accounting/services/service_tableau_bord_comptable.h"
#include "core/donnees/lecture_valeurs.h"
#include "dashboards/outils_test_tableaux_bord.h"
#include "dashboards/services/service_tableau_bord.h"
#include "dashboards/services/service_tableau_decisionnel.h"
#include "hr/paie/outils_test_paie.h"
#include "hr/paie/service_bulletins.h"
#include "projects/services/service_analyse_projet.h"
#include "projects/services/service_budgets.h"
#include "till/outils_test_vente.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "treasury/services/service_paiements.h"
#include "till/services/validation_vente_caisse.h"

namespace {

const QStringList droitsRapprochement = droitsTableauxBord + caisse_test::droitsCaisse + caisse_test::droitsVente
                                        + QStringList{"budgets.create", "budgets.view", "tresorerie.view", "comptabilite.view"} + droitsPaie;

// Each test runs twice: with true, cumulsVentes has the sales totals kept; with false, the
// dashboards read the sales themselves. The expected figures don't depend on the parameter, so
// both readings must give the same amounts.
class RapprochementsTest : public BaseTableauxBordTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base fixture comes first, then the tables that feed the sums are emptied: a sale or a
    // fiscal year left over would change totals that are worked out by hand.
    void SetUp() override
    {
        BaseTableauxBordTest::SetUp();
        cumulsVentes(GetParam());
        caisse_test::viderVentes(base());
        base().executer(QStringLiteral("DELETE FROM clients"));
        base().executer(QStringLiteral("INSERT INTO clients (id, nom, codeClient) VALUES (3, 'Awa', 'CLI3')"));
        // The accounting dashboard reads the fiscal year that covers today: the calendar year here.
        base().executer(QStringLiteral("DELETE FROM exercices_comptables WHERE date_debut <= CURDATE() AND date_fin >= CURDATE()"));
        // The year ends on 31 December: the first day of next year minus one day, which holds in
        // leap years too. After the delete above, it is the one fiscal year that covers today.
        base().executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
                                       "VALUES ('Essai', MAKEDATE(YEAR(CURDATE()), 1), MAKEDATE(YEAR(CURDATE()) + 1, 1) - INTERVAL 1 DAY, 0, NOW(), NOW())"));
        connecterAvec(droitsRapprochement);
    }

    // One till sale of `quantite` times product `code` by seller `vendeur`, validated by the till.
    qint64 vendre(const QString& code, int quantite, qint64 vendeur, const QString& mode = QStringLiteral("Espece"))
    {
        // Each seller at his own till.
        PosteConnecte poste(vendeur);
        // One unit per call: three times A at 1000 makes a sale of 3000. The seller's poste lives
        // until the method returns, so cart and validation run under the same login.
        for (int i = 0; i < quantite; ++i)
            panier.ajouterProduit(std::nullopt, code, {}, std::nullopt, std::nullopt, std::nullopt);
        const bool credit = mode == QLatin1String("Credit");
        // A credit sale names client 3, the one SetUp inserts, and passes no amount; another mode
        // names no client and passes 100000, well above the totals sold here.
        return validation.validerVente(credit ? std::optional<qint64>(3) : std::nullopt, credit ? QString() : QStringLiteral("100000"), mode, {})
            .venteId;
    }

    // Members are built in the order they are declared, so journees must stay above sessions,
    // which receives it. All four are built before SetUp runs.
    ServiceJournees journees{base()};
    ServiceSessionsCaisse sessions{base(), journees};
    ServicePanierCaisse panier{base()};
    ServiceValidationVenteCaisse validation{base()};
};

// Five sales with totals known by hand are compared with the main dashboard, the treasury's
// receivables, the accounting dashboard and the decision dashboard.
TEST_P(RapprochementsTest, VentesDeLaCaisseSessionsEtCreances)
{
    caisse_test::insererProduit(base(), {QStringLiteral("A"), 1000, 50});
    caisse_test::insererProduit(base(), {QStringLiteral("B"), 2500, 50});
    sessions.ouvrirSession(0);
    {
        PosteConnecte poste(8);
        sessions.ouvrirSession(0);
    }

    struct Cas {
        const char* code;
        int quantite;
        qint64 vendeur;
        const char* mode;
        double total; // by hand: price times quantity
    };
    const Cas cas[] = {{"A", 1, 7, "Espece", 1000}, {"B", 2, 7, "Espece", 5000}, {"A", 3, 7, "Credit", 3000},
                       {"B", 1, 8, "Espece", 2500}, {"A", 2, 8, "Credit", 2000}};
    // The cases give total = 1000 + 5000 + 3000 + 2500 + 2000 = 13500, sessionOuverte = 1000 +
    // 5000 + 3000 = 9000 for seller 7, and credit = 3000 + 2000 = 5000.
    double total = 0, sessionOuverte = 0, credit = 0;
    for (const Cas& c : cas) {
        vendre(QString::fromLatin1(c.code), c.quantite, c.vendeur, QString::fromLatin1(c.mode));
        total += c.total;
        if (c.vendeur == 7)
            sessionOuverte += c.total;
        // QByteArray compares the text; == between two char pointers would compare addresses.
        if (QByteArray(c.mode) == "Credit")
            credit += c.total;
    }
    // Seller 8 closes his session; a cart left open and a deleted sale count nowhere.
    const qint64 session8 = lireEntier(caisse_test::valeur(base(), QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = '8'")));
    // Closed once his sales are made: his 2500 + 2000 = 4500 stay in the totals but leave the
    // revenue of open sessions.
    sessions.fermerSession(session8, 4500);
    panier.ajouterProduit(std::nullopt, QStringLiteral("B"), {}, std::nullopt, std::nullopt, std::nullopt);
    const qint64 supprimee = vendre(QStringLiteral("B"), 4, 7);
    // The row stays in ventes with its total, so the sums hold only if the readers leave out sales
    // with deleted_at set.
    base().executer(QStringLiteral("UPDATE ventes SET deleted_at = NOW() WHERE id = :i"), {{"i", supprimee}});

    const DonneesTableauBord d = ServiceTableauBord(base()).chargerDonnees();
    // The size is checked first, as the loop would pass on an empty list without testing anything.
    // The sales are all of today, so each period holds 13500 and the one before it nothing.
    ASSERT_EQ(d.periodes.size(), 8);
    for (const ChiffresPeriode& p : d.periodes) {
        EXPECT_DOUBLE_EQ(p.montant, total) << p.libelle.toStdString();
        EXPECT_DOUBLE_EQ(p.montantPrecedent, 0) << p.libelle.toStdString();
    }
    EXPECT_DOUBLE_EQ(d.ventesJours.last(), total);
    EXPECT_DOUBLE_EQ(d.ventesMois.last(), total);
    EXPECT_DOUBLE_EQ(d.caSessionsOuvertes, sessionOuverte);

    // "Ventes à crédit" counts the documents behind the treasury's receivables.
    const PageImpayes creances = ServicePaiements(base()).listerCreancesClients({});
    EXPECT_EQ(d.ventesCreditNonSoldees, creances.nombreDocuments);
    // Two of the five sales are on credit and no payment is made on them, so their full 5000 is
    // still due.
    EXPECT_EQ(d.ventesCreditNonSoldees, 2);
    EXPECT_DOUBLE_EQ(creances.resteTotal, credit);
    EXPECT_DOUBLE_EQ(ServicePaiements(base()).chargerSynthese().creances, credit);

    // The accounting dashboard's revenue of the fiscal year.
    const IndicateursComptables compta = ServiceTableauBordComptable(base()).chargerTableauBordComptable().indicateurs;
    EXPECT_DOUBLE_EQ(compta.ca, total);
    EXPECT_DOUBLE_EQ(ServiceTableauDecisionnel(base()).charger().comptabilite.ca, compta.ca);
}

// One sale of 2 x 1500 = 3000 is set against four budgets, to check which one the dashboard shows
// and which ones are added up.
TEST_P(RapprochementsTest, BudgetsDuMoisEtDeLAnnee)
{
    caisse_test::insererProduit(base(), {QStringLiteral("A"), 1500, 50});
    sessions.ouvrirSession(0);
    vendre(QStringLiteral("A"), 2, 7);

    // The server's date, not the test machine's: around midnight at the end of a month, the two
    // could give the budgets different months.
    const QDate j = QDate::fromString(caisse_test::valeur(base(), QStringLiteral("SELECT CURDATE()")), Qt::ISODate);
    ServiceBudgets budgets(base());
    struct Cas {
        const char* libelle;
        const char* type;
        const char* periodicite;
        std::optional<int> mois;
        double prevu;
    };
    const Cas cas[] = {{"Ventes du mois", "ventes", "mensuel", j.month(), 10000},
                       {"Second budget du mois", "ventes", "mensuel", j.month(), 99000}, // the first by id is the month's
                       {"Ventes de l'année", "ventes", "annuel", std::nullopt, 120000},
                       {"Achats", "achats", "annuel", std::nullopt, 5000}};
    // Created in the order of the array, so the budget of 10000 gets a lower id than the one of
    // 99000. Labels are read as UTF-8 for the accent in "année"; the other texts are plain ASCII.
    for (const Cas& c : cas) {
        SaisieBudget s = SaisieBudget::nouvelle();
        s.libelle = QString::fromUtf8(c.libelle);
        s.type = QString::fromLatin1(c.type);
        s.periodicite = QString::fromLatin1(c.periodicite);
        s.annee = j.year();
        s.mois = c.mois;
        s.montantPrevu = c.prevu;
        budgets.creer(s);
    }

    const DonneesTableauBord d = ServiceTableauBord(base()).chargerDonnees();
    EXPECT_DOUBLE_EQ(d.budgetMensuel, 10000);
    EXPECT_DOUBLE_EQ(d.budgetsMois.last(), 10000);
    // 3000 sold out of 10000 planned is 30 percent; adding the second monthly budget would bring
    // it under 3.
    EXPECT_DOUBLE_EQ(d.tauxBudget, 30);

    // The year's planned and realised amounts are the budgets module's own.
    double prevu = 0, realise = 0;
    for (const Ligne& b : base().requete(QStringLiteral("SELECT * FROM budgets WHERE annee = :a AND deleted_at IS NULL"), {{"a", j.year()}})) {
        prevu += lireDecimal(b.valeur(u"montant_prevu"));
        realise += budgets.calculerRealise(b);
    }
    const SyntheseBudgets s = ServiceTableauDecisionnel(base()).syntheseBudgetsAnnee(j.year());
    EXPECT_DOUBLE_EQ(s.prevu, prevu);
    // 10000 + 99000 + 120000 + 5000: both monthly budgets count here, unlike in budgetMensuel. The
    // fixed amount catches an error that the module and the dashboard would share.
    EXPECT_DOUBLE_EQ(s.prevu, 234000);
    EXPECT_DOUBLE_EQ(s.realise, realise);
    EXPECT_DOUBLE_EQ(s.realise, 3 * 3000); // the sale counts once in each sales budget, never in purchases
}

TEST_P(RapprochementsTest, MargesDesProjetsEtMasseSalariale)
{
    // Projects in progress: the dashboard's margin is the sum of calculerRentabilite's.
    base().executer(QStringLiteral("DELETE FROM projets"));
    // est_final separates the projects in progress from the closed one, which must count neither
    // in projetsActifs nor in the margin. The essai_ prefix lets the end of the test find both
    // statuses again.
    const qint64 enCours = inserer(QStringLiteral("INSERT INTO projet_statuts (code, libelle, est_final) VALUES ('essai_cours', 'En cours', 0)"));
    const qint64 clos = inserer(QStringLiteral("INSERT INTO projet_statuts (code, libelle, est_final) VALUES ('essai_clos', 'Clos', 1)"));
    QList<qint64> actifs;
    struct Cas {
        const char* nom;
        double revenu, budget;
        qint64 statut;
    };
    for (const Cas& c : {Cas{"Route", 500000, 300000, enCours}, Cas{"Pont", 200000, 250000, enCours}, Cas{"Ancien", 900000, 1000, clos}}) {
        const qint64 id = inserer(QStringLiteral("INSERT INTO projets (code, nom, revenu_prevu, budget_prevu, statut_id) VALUES (:n, :n, :r, :b, :s)"),
                                  {{"n", QString::fromLatin1(c.nom)}, {"r", c.revenu}, {"b", c.budget}, {"s", c.statut}});
        if (c.statut == enCours)
            actifs << id;
    }
    double marge = 0;
    ServiceAnalyseProjet analyse(base());
    for (const qint64 id : actifs)
        marge += analyse.calculerRentabilite(id).margeActuelle;
    const SyntheseProjets p = ServiceTableauDecisionnel(base()).syntheseProjets();
    EXPECT_EQ(p.projetsActifs, 2);
    EXPECT_DOUBLE_EQ(p.margeGlobale, marge);

    // Payslips of the month made by the payroll engine: the HR totals are theirs.
    viderTablesPaie(base());
    baremeTroisTranches(base());
    cotisationsSimples(base());
    const QString periode = caisse_test::valeur(base(), QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y-%m')"));
    const auto [debut, fin] = bornesPeriode(periode);
    ServiceBulletins bulletins(base());
    double net = 0, its = 0, cnps = 0;
    for (const double salaire : {50000.0, 130000.0}) {
        const qint64 e = employeDirect(base(), QStringLiteral("E%1").arg(salaire), QStringLiteral("Awa"), QStringLiteral("pays_id"), QStringLiteral("900"));
        contratDirect(base(), e, salaire);
        // genererBulletin returns the payslip's id; the row is read back by it, so the dashboard
        // is compared with what is stored.
        const Ligne b = base().requete(QStringLiteral("SELECT * FROM rh_bulletins_paie WHERE id = :i"),
                                       {{"i", bulletins.genererBulletin(e, periode, debut, fin)}})
                            .first();
        net += lireDecimal(b.valeur(u"net_a_payer"));
        its += lireDecimal(b.valeur(u"montant_its"));
        cnps += lireDecimal(b.valeur(u"montant_cnps_employe")) + lireDecimal(b.valeur(u"montant_cnps_employeur"));
    }
    EXPECT_DOUBLE_EQ(net, 46850 + 114810); // the payroll engine's own cases
    const IndicateursRhMois rh = ServiceTableauDecisionnel(base()).charger().rh;
    EXPECT_DOUBLE_EQ(rh.masseSalarialeNette, net);
    EXPECT_DOUBLE_EQ(rh.itsMois, its);
    EXPECT_DOUBLE_EQ(rh.cnpsMois, cnps);
    // Projects go before the statuses they point to through statut_id. In LIKE the underscore
    // matches any one character, so both codes are found.
    base().executer(QStringLiteral("DELETE FROM projets"));
    base().executer(QStringLiteral("DELETE FROM projet_statuts WHERE code LIKE 'essai_%'"));
}

// Bool() gives false and true; the lambda puts a word instead of an index at the end of the test's
// name, as in BudgetsDuMoisEtDeLAnnee/AvecCumuls. GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Cumuls, RapprochementsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "AvecCumuls" : "DepuisLesVentes"; });

} // namespace
