/*
 * Runs the budget service against a database and checks both the messages it returns and the rows
 * it leaves behind. Most tests build an entry in memory, store it through the service, then read
 * the raw row, approval step or version back with plain SQL, so a wrong write cannot hide behind a
 * right message. The connected user's rights are shared state: a connecterAvec or
 * connecterUtilisateur call governs the service calls that follow it, so the order of lines
 * matters. Several tests count whole tables and so need them to start empty. The last four tests
 * set two writers against the same budget.
 */
#include "projects/services/service_budgets.h"
#include "support/montants_hostiles.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

#include "projects/outils_test_projets.h"

namespace {

class BudgetsTest : public BaseProjetsTest {
protected:
    ServiceBudgets service{base()};

    // Gives an entry that creer accepts as it stands, so a test changes just the field it is about
    // and a refusal can be put down to that field.
    SaisieBudget saisie(const QString& libelle = QStringLiteral("Ventes du mois"), double montant = 1000)
    {
        SaisieBudget s = SaisieBudget::nouvelle();
        s.libelle = libelle;
        s.type = QStringLiteral("ventes");
        s.montantPrevu = montant;
        return s;
    }
    // Takes the highest id as that of the new row, which holds as long as nothing else inserts
    // budgets between the two statements. A refusal by the service is not caught here and reaches
    // the test.
    qint64 creer(SaisieBudget s)
    {
        service.creer(s);
        return lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM budgets")));
    }
    // Reads the stored row without going through the service, so neither rights nor the deleted
    // state filter it. The id must exist, since first() needs a row.
    Ligne ligne(qint64 id) { return base().requete(QStringLiteral("SELECT * FROM budgets WHERE id = :i"), {{"i", id}}).first(); }
    // MAX(id) picks the latest step of that level, which matters once a budget has been
    // resubmitted and may hold steps of an earlier round. The four backslashes become two in the
    // SQL text and one in the value compared, App\Models\Budget.
    qint64 etape(qint64 budget, int niveau)
    {
        return lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM rh_approbations WHERE approbable_id = :b AND niveau = :n "
                                               "AND approbable_type = 'App\\\\Models\\\\Budget'"),
                                {{"b", budget}, {"n", niveau}}));
    }
};

// Fixes the reference day so that the cases with a missing part give the same dates whenever the
// test runs.
TEST_F(BudgetsTest, Periodes)
{
    const QDate jour(2025, 5, 14); // a Wednesday
    struct Cas { QString per; int an; std::optional<int> m, t, s, w; QString du, au; };
    // The optional columns are month, quarter, semester and week. A missing quarter or semester
    // means the first one, even though 14 May lies in the second quarter. A missing month is taken
    // from the reference day but keeps the given year, hence May 2023. A missing week takes the
    // whole date from that day, so the year 2020 is ignored, as it is for a daily budget. Week 1
    // of 2026 starts on 29 December 2025, because an ISO week belongs to the year of its Thursday,
    // here 1 January.
    const Cas cas[] = {
        {"trimestriel", 2025, {}, 4, {}, {}, "2025-10-01", "2025-12-31"},
        {"trimestriel", 2025, {}, {}, {}, {}, "2025-01-01", "2025-03-31"},
        {"semestriel", 2025, {}, {}, {}, {}, "2025-01-01", "2025-06-30"},
        {"semestriel", 2025, {}, {}, 2, {}, "2025-07-01", "2025-12-31"},
        {"mensuel", 2024, 2, {}, {}, {}, "2024-02-01", "2024-02-29"},
        {"mensuel", 2023, {}, {}, {}, {}, "2023-05-01", "2023-05-31"},
        {"hebdomadaire", 2025, {}, {}, {}, 10, "2025-03-03", "2025-03-09"},
        {"hebdomadaire", 2020, {}, {}, {}, {}, "2025-05-12", "2025-05-18"},
        {"hebdomadaire", 2026, {}, {}, {}, 1, "2025-12-29", "2026-01-04"},
        {"journalier", 2000, {}, {}, {}, {}, "2025-05-14", "2025-05-14"},
        {"annuel", 2025, 3, {}, {}, {}, "2025-01-01", "2025-12-31"},
    };
    for (const Cas& c : cas) {
        const auto [du, au] = calculerPeriodeBudget(c.per, c.an, c.m, c.t, c.s, c.w, jour);
        // Both bounds are joined into one text, so a failure shows the whole period, with the
        // periodicity after it.
        EXPECT_EQ(du + u' ' + au, c.du + u' ' + c.au) << c.per.toStdString();
    }
}

TEST_F(BudgetsTest, SaisieRefuseeSansRienEcrire)
{
    // Starts each case from a fresh valid entry, spoils it with f and returns the refusal text. No
    // case inherits the fault of the one before.
    auto avec = [&](auto f) { SaisieBudget s = saisie(); f(s); return refus([&] { service.creer(s); }); };
    EXPECT_EQ(avec([](SaisieBudget& s) { s.libelle = QStringLiteral("   "); }), "Le libellé est requis");
    // One character over the limit of 255.
    EXPECT_EQ(avec([](SaisieBudget& s) { s.libelle = QString(256, u'é'); }), "Le libellé est trop long (255 caractères maximum).");
    EXPECT_EQ(avec([](SaisieBudget& s) { s.type = QStringLiteral("autre"); }), "Le type de budget sélectionné est invalide");
    EXPECT_EQ(avec([](SaisieBudget& s) { s.annee = 0; }), "L'année doit être comprise entre 2000 et 2100.");
    // Text that is not a number gets the same refusal as a negative amount, so it does not slip in
    // as a budget of zero.
    EXPECT_EQ(avec([](SaisieBudget& s) { s.montantPrevu = lireDecimalSaisi(QStringLiteral("abc")); }),
              "Le montant prévu ne peut pas être négatif.");
    EXPECT_EQ(avec([](SaisieBudget& s) { s.periodicite = QStringLiteral("x"); }), "La périodicité est invalide.");
    EXPECT_EQ(avec([](SaisieBudget& s) { s.periodicite = QStringLiteral("trimestriel"); s.trimestre = 5; }),
              "Le trimestre (1 à 4) est requis pour un budget trimestriel.");
    // calculerPeriodeBudget would quietly take the first half of the year here; creer refuses the
    // entry before that default can apply.
    EXPECT_EQ(avec([](SaisieBudget& s) { s.periodicite = QStringLiteral("semestriel"); }),
              "Le semestre (1 ou 2) est requis pour un budget semestriel.");
    EXPECT_EQ(avec([](SaisieBudget& s) { s.periodicite = QStringLiteral("mensuel"); s.mois = -1; }), // "mars" typed
              "Le mois doit être compris entre 1 et 12.");
    EXPECT_EQ(avec([](SaisieBudget& s) { s.periodicite = QStringLiteral("hebdomadaire"); s.semaine = 54; }),
              "La semaine doit être comprise entre 1 et 53.");
    // Unknown references are refused with a readable message for the department as well as for the
    // cost centre.
    EXPECT_EQ(avec([](SaisieBudget& s) { s.departementId = 999999; }), "Département introuvable.");
    EXPECT_EQ(avec([](SaisieBudget& s) { s.centreCoutId = 999999; }), "Centre de coût introuvable.");
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budgets")), "0");
    // The entry is valid this time, so the refusal comes from the right alone: viewing budgets
    // does not allow creating them. The count is taken again afterwards to show that nothing was
    // written.
    connecterAvec({"budgets.view"});
    EXPECT_EQ(refus([&] { service.creer(saisie()); }), refusDroit);
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budgets")), "0");
}

TEST_F(BudgetsTest, MontantsQuAucuneColonneNeTient)
{
    // Each amount must be turned down by the service with a message naming the field, and the
    // final count shows that no rounded or clipped value was stored instead.
    for (const MontantHostile& h : montantsHostiles) {
        const QString r = refus([&] { service.creer(saisie(QStringLiteral("Ventes du mois"), h.valeur)); });
        EXPECT_TRUE(estRefusMontant(r, "Le montant prévu")) << h.texte << " : " << r.toStdString();
    }
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budgets")), "0");
}

TEST_F(BudgetsTest, TextesStockesTelsQuels)
{
    for (const QString& t : textesHostiles()) {
        // The length limit is compared with the trimmed text, the form that is stored, so longer
        // samples are skipped here rather than expected to pass.
        if (longueur(t.trimmed()) > 255)
            continue;
        // The typed form has a space between thousands and a decimal comma; it must come back from
        // the column as 1000.50.
        SaisieBudget s = saisie(t, lireDecimalSaisi(QStringLiteral("1 000,50")));
        s.notes = t;
        const qint64 id = creer(s);
        EXPECT_EQ(ligne(id).texte(u"libelle"), t.trimmed());
        EXPECT_EQ(ligne(id).texte(u"notes"), t.trimmed());
        EXPECT_EQ(ligne(id).texte(u"montant_prevu"), "1000.50");
    }
    const PageBudgets p = service.lister(0, QStringLiteral("%_\\"), {}, {});
    ASSERT_EQ(p.total, 1);
    EXPECT_EQ(p.lignes.first().libelle, "%_\\%");
}

// Gives each source of realised amounts a different figure, so that a sum drawn from the wrong
// table or with the wrong sign shows up at once.
TEST_F(BudgetsTest, RealiseParTypeSensEtCentre)
{
    const int a = annee();
    insererVente(QStringLiteral("especes"), 500);
    inserer(QStringLiteral("INSERT INTO depenses (dateDepense, montant) VALUES (:d, 120)"), {{"d", aujourdhui()}});
    // With the supplier payment of 100 below, this makes the treasury figure: 300 received less
    // 100 paid gives 200.
    inserer(QStringLiteral("INSERT INTO paiements_clients (montant, statut, date_paiement) VALUES (300, 'valide', :d)"), {{"d", aujourdhui()}});
    inserer(QStringLiteral("INSERT INTO paiements_fournisseurs (montant, statut, date_paiement) VALUES (100, 'valide', :d)"), {{"d", aujourdhui()}});
    // The test relies on the chart of accounts already holding a debit account and a credit
    // account, and on one existing journal, since it inserts none of them.
    const qint64 compte = lireEntier(texte(QStringLiteral("SELECT id FROM plans_comptables WHERE is_debit = 1 LIMIT 1")));
    const qint64 produit = lireEntier(texte(QStringLiteral("SELECT id FROM plans_comptables WHERE is_debit = 0 LIMIT 1")));
    const qint64 journal = lireEntier(texte(QStringLiteral("SELECT id FROM journaux LIMIT 1")));
    const qint64 centre = inserer(QStringLiteral("INSERT INTO centres_couts (code, libelle) VALUES ('C1', 'Atelier')"));
    // Inserts a validated entry in the current exercise; an empty cc is bound as NULL, which
    // leaves the entry outside every cost centre.
    auto ecriture = [&](qint64 c, const char* sens, double m, std::optional<qint64> cc, const QString& date) {
        inserer(QStringLiteral("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, montant, "
                               "exercice_id, is_valide, centre_cout_id) VALUES (:j, 'P1', :d, :c, :s, :m, :e, 1, :cc)"),
                {{"j", journal}, {"d", date}, {"c", c}, {"s", QString::fromLatin1(sens)}, {"m", m}, {"e", idExercice},
                 {"cc", cc ? QVariant(*cc) : QVariant()}});
    };
    ecriture(compte, "debit", 400, centre, QStringLiteral("%1-12-31").arg(a));
    ecriture(compte, "credit", 50, {}, QStringLiteral("%1-06-01").arg(a));
    ecriture(produit, "credit", 700, {}, QStringLiteral("%1-06-01").arg(a));
    ecriture(produit, "debit", 200, {}, QStringLiteral("%1-06-01").arg(a));
    // The ISO texts the service would read of budgets rows.
    auto realise = [&](const QString& type, std::optional<qint64> c, std::optional<qint64> cc) {
        SaisieBudget s = saisie();
        s.type = type;
        s.planComptableId = c;
        s.centreCoutId = cc;
        // creer refuses a type it does not know, so the types are declared before the budget is
        // created. The ON DUPLICATE KEY clause lets this run again on each call of the lambda.
        base().executer(QStringLiteral("INSERT INTO configurations_comptables (cle, valeur, categorie) VALUES ('budget_type_ventes', 'Ventes', "
                                       "'budget_types'), ('budget_type_achats', 'Achats', 'budget_types'), ('budget_type_charges', 'Charges', "
                                       "'budget_types'), ('budget_type_tresorerie', 'Trésorerie', 'budget_types'), ('budget_type_libre', 'Libre', "
                                       "'budget_types') ON DUPLICATE KEY UPDATE valeur = VALUES(valeur)"));
        // The budget goes through the database first, so calculerRealise works on a row as stored,
        // not on the entry in memory.
        return service.calculerRealise(ligne(creer(s)));
    };
    // Without an account, the type chooses the source: sales, expenses or payments. Purchases have
    // no data here and the free type has no source, so both give 0.
    EXPECT_DOUBLE_EQ(realise("ventes", {}, {}), 500);
    EXPECT_DOUBLE_EQ(realise("charges", {}, {}), 120);
    EXPECT_DOUBLE_EQ(realise("tresorerie", {}, {}), 200);
    EXPECT_DOUBLE_EQ(realise("achats", {}, {}), 0);
    EXPECT_DOUBLE_EQ(realise("libre", {}, {}), 0);
    // 400 debited less 50 credited gives 350; the expense of 120 no longer counts once an account
    // is set.
    EXPECT_DOUBLE_EQ(realise("charges", compte, {}), 350);      // debit account: an entry on the last day at noon counts
    // The credit of 50 carries no centre and drops out, which leaves the 400.
    EXPECT_DOUBLE_EQ(realise("charges", compte, centre), 400);  // the centre narrows the sum
    // 700 credited less 200 debited gives 500. This equals the sales figure above by coincidence
    // of the numbers, as the account's entries are what is summed.
    EXPECT_DOUBLE_EQ(realise("ventes", produit, {}), 500);      // credit account: credit − debit
}

TEST_F(BudgetsTest, ListePagesEtFiltres)
{
    // Twenty-one labels, B0 to B20, plus one other make 22 budgets, enough to spill onto a second
    // page.
    for (int i = 0; i < 21; ++i)
        creer(saisie(QStringLiteral("B%1").arg(i)));
    const qint64 autre = creer(saisie(QStringLiteral("Autre")));
    base().executer(QStringLiteral("UPDATE budgets SET statut = 'valide' WHERE id = :i"), {{"i", autre}});
    EXPECT_EQ(service.lister(0, {}, {}, {}).total, 22);
    // Pages are numbered from 0 and hold 20 rows, so the second one has the remaining 2.
    EXPECT_EQ(service.lister(1, {}, {}, {}).lignes.size(), 2);
    // The search is trimmed, then matches anywhere it fits: B1 and B10 to B19 make 11.
    EXPECT_EQ(service.lister(0, QStringLiteral(" B1 "), {}, {}).total, 11);
    // The label matches, but that budget was just set to valide, so the two filters together find
    // nothing.
    EXPECT_EQ(service.lister(0, QStringLiteral("Aut"), QStringLiteral("brouillon"), {}).total, 0);
    EXPECT_EQ(service.lister(0, {}, QStringLiteral("valide"), QStringLiteral("ventes")).total, 1);
    // The list depends on an accounting exercise covering today; without one it is refused rather
    // than shown empty.
    base().executer(QStringLiteral("DELETE FROM exercices_comptables"));
    EXPECT_EQ(refus([&] { service.lister(0, {}, {}, {}); }), "Aucun exercice comptable ne couvre la date du jour.");
}

TEST_F(BudgetsTest, EditionSuppressionDuplicationVersions)
{
    const qint64 id = creer(saisie());
    // Rebuilds the entry from the stored row, so it carries the id that modifier needs to find its
    // budget.
    SaisieBudget s = SaisieBudget::depuisLigne(ligne(id));
    s.montantPrevu = 1234.5;
    EXPECT_EQ(service.modifier(s), "Budget « Ventes du mois » mis à jour.");
    EXPECT_EQ(ligne(id).texte(u"montant_prevu"), "1234.50");
    // Editing records a version by itself, and versions come newest first, which is why first() is
    // the one just written.
    EXPECT_EQ(service.charger(id).versions.first().commentaire, "Proposition corrigée.");
    EXPECT_EQ(refus([&] { service.enregistrerVersion(id, QString(256, u'x')); }), "Le commentaire est trop long (255 caractères maximum).");
    EXPECT_EQ(service.enregistrerVersion(id, QStringLiteral("  ")), "Version enregistrée.");
    // A comment made of spaces is stored as no comment at all, not as an empty text.
    EXPECT_EQ(service.charger(id).versions.first().commentaire, std::nullopt);
    const qint64 copie = service.dupliquer(id);
    EXPECT_EQ(ligne(copie).texte(u"libelle"), "Ventes du mois (Copie)");
    EXPECT_EQ(ligne(copie).texte(u"statut"), "brouillon");
    // The status is forced by SQL to test the lock on its own, without opening an approval
    // circuit.
    base().executer(QStringLiteral("UPDATE budgets SET statut = 'soumis' WHERE id = :i"), {{"i", id}});
    EXPECT_EQ(refus([&] { service.modifier(s); }), "Ce budget n'est plus modifiable dans son statut actuel (soumis).");
    EXPECT_EQ(refus([&] { service.supprimer(id); }), "Ce budget n'est plus supprimable dans son statut actuel (soumis).");
    EXPECT_EQ(service.supprimer(copie), "Budget « Ventes du mois (Copie) » supprimé.");
    EXPECT_EQ(refus([&] { service.charger(copie); }), "Budget introuvable.");
    connecterAvec({"budgets.view"});
    // The arguments are valid on their face, and each call must still stop at the missing right.
    // The adjustment comment is long enough, so its length cannot be the cause of the refusal.
    for (const auto& f : std::initializer_list<std::function<void()>>{
             [&] { service.modifier(s); }, [&] { service.supprimer(id); }, [&] { service.dupliquer(id); },
             [&] { service.soumettre(id); }, [&] { service.demanderAjustement(id, QStringLiteral("assez long")); }})
        EXPECT_EQ(refus(f), refusDroit);
    // The deleted copy is still counted: deletion marks the row, and charger then treats it as not
    // found.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budgets")), "2");
    connecterAvec({"rh.dashboard"});
    EXPECT_EQ(refus([&] { service.enregistrerVersion(id, {}); }), refusDroit);
    // The page's list too (a budget's detail also opens from an approver's inbox).
    EXPECT_EQ(refus([&] { service.lister(0, {}, {}, {}); }), refusDroit);
    // Two versions in all, from the edit and from the blank comment. The over-long comment, the
    // copy and the refused calls added none.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budget_versions")), "2");
}

TEST_F(BudgetsTest, Propositions)
{
    // Pairs a budget with one validated sale in March of the same year, so the realised amount of
    // that budget is exactly the sale.
    auto avec = [&](const QString& libelle, double realiseVente, int an) {
        SaisieBudget s = saisie(libelle);
        s.annee = an;
        const qint64 id = creer(s);
        inserer(QStringLiteral("INSERT INTO ventes (totalVente, dateValidation, statut) VALUES (:t, :d, 'valide')"),
                {{"t", realiseVente}, {"d", QStringLiteral("%1-03-10 12:00:00").arg(an)}});
        return id;
    };
    EXPECT_EQ(service.proposerMontant(QStringLiteral("moyenne_n_periodes"), 3, 0, QStringLiteral("ventes"), {}, {}, {}, {}).explication,
              "Aucun budget antérieur correspondant à ces critères : impossible de proposer un montant.");
    avec(QStringLiteral("A"), 100, 2021);
    const qint64 dernier = avec(QStringLiteral("B"), 200, 2022);
    // Three periods are asked for but two budgets exist: (100 + 200) / 2 gives 150, and the
    // explanation states both counts.
    const PropositionMontant m = service.proposerMontant(QStringLiteral("moyenne_n_periodes"), 3, 0, QStringLiteral("ventes"), {}, {}, {}, {});
    EXPECT_DOUBLE_EQ(m.montant, 150);
    EXPECT_EQ(m.explication, "Moyenne du réalisé sur les 2 dernier(s) budget(s) correspondant(s) (sur 3 demandé(s)).");
    // Asking for 0 periods still uses the latest budget, giving 200, and so avoids an average over
    // nothing.
    EXPECT_DOUBLE_EQ(service.proposerMontant(QStringLiteral("moyenne_n_periodes"), 0, 0, QStringLiteral("ventes"), {}, {}, {}, {}).montant, 200);
    // Changes the sale behind the latest budget; the next proposal must follow it, which shows
    // that realised amounts are computed at the time of the call. 1000 raised by 10 % gives 1100.
    base().executer(QStringLiteral("UPDATE ventes SET totalVente = 1000 WHERE totalVente = 200"));
    const PropositionMontant c = service.proposerMontant(QStringLiteral("croissance"), 3, 10, QStringLiteral("ventes"), {}, {}, {}, {});
    EXPECT_DOUBLE_EQ(c.montant, 1100);
    EXPECT_EQ(c.explication, QStringLiteral("Dernier réalisé (1000.0) × (1 + 10.0 %), basé sur le budget n°%1 (2022).").arg(dernier));
    // This method repeats the planned amount of the latest budget, not what was realised on it.
    EXPECT_EQ(service.proposerMontant(QStringLiteral("report_precedent"), 3, 0, QStringLiteral("ventes"), {}, {}, {}, {}).explication,
              QStringLiteral("Montant prévu du budget précédent repris tel quel (n°%1, 2022).").arg(dernier));
    EXPECT_EQ(refus([&] { service.proposerMontant(QStringLiteral("x"), 3, 0, QStringLiteral("ventes"), {}, {}, {}, {}); }),
              "Méthode de proposition inconnue : x.");
}

TEST_F(BudgetsTest, ImpactParTypeEtBudgetEdite)
{
    const qint64 id = creer(saisie(QStringLiteral("Existant"), 300));
    struct Cas { QString type; std::optional<double> tApres; double rApres; };
    // An amount of 0 gives the starting figures, so the cases below are written as differences and
    // do not depend on what the database already holds.
    const ImpactBudget base0 = service.previsualiserImpact(annee(), QStringLiteral("ventes"), 0);
    const double t = base0.tresorerieAvant, r = base0.resultatAvant;
    // Sales raise treasury and result, an investment lowers both, and a treasury budget leaves the
    // result alone. For the free type the treasury effect is unknown, which is an empty value and
    // not an unchanged one.
    const Cas cas[] = {{"ventes", t + 500, r + 500}, {"investissement", t - 500, r - 500}, {"tresorerie", t + 500, r}, {"libre", {}, r}};
    for (const Cas& c : cas) {
        const ImpactBudget i = service.previsualiserImpact(annee(), c.type, 500);
        EXPECT_EQ(i.tresorerieApres, c.tApres) << c.type.toStdString();
        EXPECT_DOUBLE_EQ(i.resultatApres, c.rApres) << c.type.toStdString();
        EXPECT_DOUBLE_EQ(i.totalPrevuAvant, 300);
        // The 300 already planned plus the 500 being tried.
        EXPECT_DOUBLE_EQ(i.totalPrevuApres, 800);
    }
    // Passing the id says that this budget is being edited: its own 300 is replaced by the 500
    // instead of being added to it, so the total is 500 and not 800.
    const ImpactBudget e = service.previsualiserImpact(annee(), QStringLiteral("ventes"), 500, id);
    EXPECT_DOUBLE_EQ(e.totalPrevuAvant, 300);
    EXPECT_DOUBLE_EQ(e.totalPrevuApres, 500);
    EXPECT_EQ(refus([&] { service.previsualiserImpact(annee(), QStringLiteral("ventes"), -1); }), "Le montant ne peut pas être négatif.");
}

// Follows one budget through a refusal, an adjustment and a second round up to its validation, so
// each step needs the state left by the one before.
TEST_F(BudgetsTest, CircuitTroisNiveauxRefusAjustementResoumission)
{
    // The order of the list sets the levels: rh is 1, direction is 2, responsable is 3.
    circuit(QStringLiteral("budget"), {"rh", "direction", "responsable"});
    // The head of the department is tied to user 7, the identity that must later decide the third
    // level.
    const qint64 chef = employeUtilisateur(7);
    SaisieBudget s = saisie();
    s.departementId = departement(QStringLiteral("Ventes"), chef);
    const qint64 id = creer(s);
    EXPECT_EQ(service.soumettre(id), "Budget « Ventes du mois » soumis à validation.");
    EXPECT_EQ(refus([&] { service.soumettre(id); }), "Ce budget n'est plus modifiable/soumissible dans son statut actuel.");
    connecterAvec({"budgets.approbations.rh", "budgets.approbations.direction"});
    // The user holds the rights for two levels, yet one step is offered: level 2 stays hidden
    // until level 1 is approved.
    ASSERT_EQ(service.listerEtapesADecider().size(), 1);
    EXPECT_EQ(refus([&] { service.deciderEtape(etape(id, 2), true, {}); }),
              "Les niveaux d'approbation précédents ne sont pas encore tous validés.");
    // An empty text from refus means that the call went through. This approval moves the budget to
    // en_etude.
    EXPECT_EQ(refus([&] { service.deciderEtape(etape(id, 1), true, QString(5, u'x')); }), "");
    EXPECT_EQ(ligne(id).texte(u"statut"), "en_etude");
    EXPECT_EQ(refus([&] { service.deciderEtape(etape(id, 1), true, {}); }), "Cette étape d'approbation a déjà été traitée.");
    // One refusal ends the circuit for the whole budget, and its comment is trimmed before being
    // kept on the budget.
    EXPECT_EQ(service.deciderEtape(etape(id, 2), false, QStringLiteral("  trop cher ")), "Étape refusée : budget refusé.");
    EXPECT_EQ(ligne(id).texte(u"commentaire_etude"), "trop cher");
    // Adjusted, resubmitted: the refusal of the earlier round weighs no more.
    connecterAvec(droitsBudgets);
    // The length is measured after trimming: " abcd " has 4 characters left, one short of the
    // minimum.
    EXPECT_EQ(refus([&] { service.demanderAjustement(id, QStringLiteral(" abcd ")); }),
              "Le commentaire doit contenir entre 5 et 1000 caractères.");
    EXPECT_EQ(refus([&] { service.demanderAjustement(id, QString(1001, u'x')); }),
              "Le commentaire doit contenir entre 5 et 1000 caractères.");
    EXPECT_EQ(service.demanderAjustement(id, QStringLiteral("Revoir la marge")), "Ajustement demandé pour « Ventes du mois ».");
    service.soumettre(id);
    connecterAvec({"budgets.approbations.rh", "budgets.approbations.direction"});
    // etape looks the step up again after the resubmission, and level 1 has to be approved once
    // more although it was approved in the first round.
    EXPECT_EQ(service.deciderEtape(etape(id, 1), true, {}), "Étape validée : budget en étude.");
    EXPECT_EQ(service.deciderEtape(etape(id, 2), true, {}), "Étape validée : budget en étude.");
    // "system.all" never decides a "responsable" step; the head does.
    connecterUtilisateur(8, {"system.all"});
    EXPECT_TRUE(service.listerEtapesADecider().isEmpty());
    // The comparison stops after 60 characters, that is after the word "traiter", so the role
    // named at the end of the message is not checked.
    EXPECT_EQ(refus([&] { service.deciderEtape(etape(id, 3), true, {}); }).left(60),
              QStringLiteral("Vous n'avez pas le rôle ou la permission requis pour traiter cette étape (responsable).").left(60));
    connecterUtilisateur(7, {});
    ASSERT_EQ(service.listerEtapesADecider().size(), 1);
    // Without the page's right the head reads the budget waiting for him, and only while it waits.
    EXPECT_EQ(service.charger(id).statut, "en_etude");
    // The right to approve at the rh level gives no access now, since that level is already
    // decided and nothing waits for this user.
    connecterUtilisateur(8, {"budgets.approbations.rh"});
    EXPECT_EQ(refus([&] { service.charger(id); }), refusDroit);
    connecterUtilisateur(7, {});
    // The last level validates the budget. The head had access because of his pending step, so the
    // same decision takes it away on the next line.
    EXPECT_EQ(service.deciderEtape(etape(id, 3), true, {}), "Étape validée : budget validé.");
    EXPECT_EQ(refus([&] { service.charger(id); }), refusDroit);
    connecterAvec(droitsBudgets);
    EXPECT_EQ(ligne(id).texte(u"statut"), "valide");
    EXPECT_EQ(service.charger(id).versions.first().commentaire, "Circuit de validation terminé - budget validé.");
}

TEST_F(BudgetsTest, CircuitSansWorkflowEtAutreType)
{
    // No circuit is configured and the entry has no department. Submission then falls back on a
    // single step that expects the head.
    const qint64 id = creer(saisie());
    service.soumettre(id);
    const QList<EtapeApprobation> e = service.listerEtapes(id);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e.first().roleAttendu, "responsable");
    EXPECT_TRUE(service.listerEtapesADecider().isEmpty()); // no department, no head
    // Approvals of several kinds of object share this table, so deciderEtape must check the type
    // of the step and not just its id.
    const qint64 autre = inserer(QStringLiteral("INSERT INTO rh_approbations (approbable_type, approbable_id, niveau, statut) "
                                                "VALUES ('App\\\\Models\\\\Objectif', 1, 1, 'en_attente')"));
    EXPECT_EQ(refus([&] { service.deciderEtape(autre, true, {}); }), "Cette étape ne concerne pas un budget.");
    EXPECT_EQ(refus([&] { service.deciderEtape(99999999, true, {}); }), "Étape introuvable.");
}

TEST_F(BudgetsTest, CourseDeuxDecisionsUneVersion)
{
    const qint64 id = creer(saisie());
    // A single level, so that one approval completes the circuit and writes the closing version
    // counted at the end.
    circuit(QStringLiteral("budget"), {"rh"});
    service.soumettre(id);
    const qint64 e = etape(id, 1);
    connecterAvec({"budgets.approbations.rh"});
    // Both posts decide the same step, each through its own connection. Exactly one must find it
    // already decided; two successes would close the circuit twice and leave two versions.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { return ServiceBudgets(b).deciderEtape(e, true, {}); });
    EXPECT_EQ(r.count(QStringLiteral("Cette étape d'approbation a déjà été traitée.")), 1) << r.join(" | ").toStdString();
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budget_versions WHERE commentaire LIKE 'Circuit%'")), "1");
}

TEST_F(BudgetsTest, CourseEditionContreSoumission)
{
    const qint64 id = creer(saisie());
    // The entry is read while the budget is still a draft, like a form opened before someone else
    // submits.
    SaisieBudget s = SaisieBudget::depuisLigne(ligne(id));
    s.montantPrevu = 5;
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // The counter is shared by the two runs of the lambda, so one submits and the other edits,
        // whichever post starts first. It is atomic because both may reach it at once.
        static std::atomic<int> n{0};
        return (n++ % 2 == 0) ? ServiceBudgets(b).soumettre(id) : ServiceBudgets(b).modifier(s);
    });
    const QString statut = ligne(id).texte(u"statut");
    // The status is the same in either order, since an edit leaves a draft a draft and the
    // submission then goes through.
    EXPECT_EQ(statut, "soumis");
    // An edit that came after the submission was refused; one before it is in the version read at submission.
    EXPECT_TRUE(r.contains(QString()) && (r.count(QString()) == 2 || r.contains(QStringLiteral("Ce budget n'est plus modifiable dans son statut actuel (soumis)."))));
}

TEST_F(BudgetsTest, CourseDecisionContreResoumission)
{
    circuit(QStringLiteral("budget"), {"rh"});
    const qint64 id = creer(saisie());
    service.soumettre(id);
    const qint64 e = etape(id, 1);
    // One user holds the rights for both sides of the race, so a refusal in the results comes from
    // the timing and not from a missing right.
    connecterAvec({"budgets.approbations.rh", "budgets.ajustement", "budgets.submit"});
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        static std::atomic<int> n{0};
        return (n++ % 2 == 0) ? ServiceBudgets(b).deciderEtape(e, true, {}) : ServiceBudgets(b).demanderAjustement(id, QStringLiteral("Revoir tout"));
    });
    // Either the step was decided before the adjustment, or it was gone: never both half-done.
    const QString statut = ligne(id).texte(u"statut");
    // An adjustment can follow the approval as well as precede it, so both orders end here. If it
    // comes first, it removes the pending step and the decision finds none.
    EXPECT_EQ(statut, "ajustement_demande");
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE statut = 'en_attente'")), "0");
    EXPECT_TRUE(r.count(QString()) == 2 || r.contains(QStringLiteral("Étape introuvable."))) << r.join(" | ").toStdString();
}

// A version or a copy of a budget while its deletion is under way: each waits for it and is refused, and writes
// nothing.
TEST_F(BudgetsTest, VersionEtCopiePendantLaSuppression)
{
    const std::function<void(BaseDonnees&, qint64)> ecritures[] = {
        [](BaseDonnees& b, qint64 id) { ServiceBudgets(b).enregistrerVersion(id, QStringLiteral("Tardive")); },
        [](BaseDonnees& b, qint64 id) { ServiceBudgets(b).dupliquer(id); }};
    // Each kind of write gets its own budget, because the deletion uses one up every time.
    for (const auto& ecrire : ecritures) {
        const qint64 id = creer(saisie(QStringLiteral("Partant")));
        // Counted after the budget is created, so the comparison at the end covers just what the
        // late write might add.
        const QString versions = texte(QStringLiteral("SELECT COUNT(*) FROM budget_versions"));
        const QString r = ecritureDuranteSuppressionDe(
            parametresBase(), {QStringLiteral("budgets"), id, Suppression::Douce},
            [&](BaseDonnees& b) { ecrire(b, id); });
        EXPECT_EQ(r, QStringLiteral("Budget introuvable."));
        // The pattern also covers "Partant (Copie)", the label a copy would have, and the
        // condition on deleted_at leaves out the budgets removed on purpose.
        EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budgets WHERE libelle LIKE 'Partant%' AND deleted_at IS NULL")), "0");
        EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budget_versions")), versions);
    }
}

} // namespace
