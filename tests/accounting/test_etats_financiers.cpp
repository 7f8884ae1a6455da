/*
 * Posts small sets of ledger entries and compares the reports built from them (trial balance,
 * general ledger, balance sheet, income statement, cash flow, export package) with figures worked
 * by hand or by plain SQL. Entries come either from direct inserts, which can also be unbalanced,
 * not valid or deleted, or from the services that post sales, purchases and VAT returns. For the
 * statement models, account balances are read once per fiscal year and passed to the calculations
 * of each model. A second fixture builds on the first and adds a posted year. Tests that change
 * shared settings or models put them back or delete them before ending.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/service_bons_livraison.h"
#include "accounting/services/service_clotures.h"
#include "accounting/services/service_comptabilite.h"
#include "accounting/services/service_declarations_tva.h"
#include "accounting/services/service_etats_financiers.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "accounting/services/service_validation_vente.h"
#include "admin/services/installation_base.h"
#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"

#include <stdexcept>

namespace {

// Both services are built from base() when the fixture object is constructed, which happens before
// SetUp runs, so the database must already be reachable by then.
class EtatsFinanciersTest : public BaseComptableTest {
protected:
    ServiceIndicateursComptables indicateurs{base()};
    ServiceEtatsFinanciers etats{base()};

    void SetUp() override
    {
        BaseComptableTest::SetUp();
        connecterAvec({"comptabilite.view"});
        // The export test relies on starting with no company, since it first checks the refusal
        // this causes.
        base().executer("DELETE FROM societes");
        // Adds the two fixed-asset accounts only where the chart lacks them, so running it before
        // each test creates no duplicate. The second digit decides the side: 244000 is a debit
        // account, while 281000, an amortisation account, is a credit one.
        for (const char* c : {"244000", "281000"})
            base().executer("INSERT INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_debit, is_actif, "
                            "created_at, updated_at) SELECT :n, '2', :n, 'actif', 'immobilisations', :d, 1, NOW(), NOW() FROM DUAL "
                            "WHERE NOT EXISTS (SELECT 1 FROM plans_comptables WHERE numero_compte = :n)",
                            {{"n", QString::fromLatin1(c)}, {"d", c[1] == '4'}});
    }

    // Writes one ledger line straight into the table, past the services, so nothing requires the
    // entry to balance. The account id comes from the SELECT: if the number is not in the chart,
    // no row is inserted and no error is raised. An exercice of 0 stands for the fixture's own
    // fiscal year.
    void ligne(const QString& compte, const QString& sens, double montant, const QString& date, const QString& piece = "P1",
               const QString& journal = "OD", qint64 exercice = 0, bool valide = true, bool supprimee = false)
    {
        base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, "
                        "montant, exercice_id, is_valide, deleted_at, libelle) SELECT (SELECT id FROM journaux WHERE code = :j), "
                        ":p, :d, id, :s, :m, :e, :v, :x, 'L' FROM plans_comptables WHERE numero_compte = :c",
                        {{"p", piece}, {"d", date}, {"s", sens}, {"m", montant}, {"e", exercice ? exercice : idExercice},
                         {"c", compte}, {"j", journal}, {"v", valide}, {"x", supprimee ? QVariant("2020-01-01") : QVariant()}});
    }
    // Builds an ISO date in the fixture's year, padded to two digits: j(3, 1) ends in "-03-01".
    // The padding matters because the same text is compared with dates printed in reports.
    QString j(int mois, int jour) const
    {
        return QStringLiteral("%1-%2-%3").arg(annee()).arg(mois, 2, 10, QChar('0')).arg(jour, 2, 10, QChar('0'));
    }
    // The three entries of the trial-balance cases.
    void petitExercice()
    {
        // Resulting balances: cash 800 (1000 less 200), customers 500, purchases 200, sales -1500,
        // with 1700 on each side in total. The last two lines would break these figures if a
        // report counted lines that are not valid or are deleted.
        ligne("530000", "debit", 1000, j(1, 10), "P1", "CA");
        ligne("701000", "credit", 1000, j(1, 10), "P1", "CA");
        ligne("411000", "debit", 500, j(2, 5), "P2", "VE");
        ligne("701000", "credit", 500, j(2, 5), "P2", "VE");
        ligne("530000", "credit", 200, j(3, 1), "P3", "CA");
        ligne("601000", "debit", 200, j(3, 1), "P3", "CA");
        ligne("530000", "debit", 999, j(3, 2), "W1", "CA", 0, false); // not valid
        ligne("530000", "debit", 777, j(3, 2), "D1", "CA", 0, true, true); // deleted
    }
    // Returns an empty list for an account that has no row, so a missing account fails the
    // comparison of cells.
    static QStringList ligneDe(const TableauRapport& t, const QString& compte)
    {
        for (const QStringList& l : t.lignes)
            if (l.value(0) == compte)
                return l;
        return {};
    }
    // A missing key gives "?", which equals none of the expected values, so an absent summary line
    // cannot pass for an empty one.
    static QString resume(const ResultatRapport& r, const QString& cle)
    {
        for (const auto& [k, v] : r.resume)
            if (k == cle)
                return v;
        return "?";
    }
};

TEST_F(EtatsFinanciersTest, BalanceDesComptes)
{
    petitExercice();
    struct Cas {
        QVariantMap p;
        QString compte;
        QStringList cellules;
    };
    // The first of February turns the January sale of 1000 into an opening balance and leaves the
    // other two entries as movements of the period.
    const QString du = j(2, 1);
    // Amounts as the currency writes them; a zero cell stays empty.
    const auto m = [](double v) { return formaterMontant(v); };
    // Mode 4 shows movements then closing balances, each as debit and credit; mode 6 puts the
    // opening balances before them. In the totals, 1700 is 1000 + 500 + 200 of movements, and 1500
    // is the closing debits 800 + 500 + 200. With the February start, the same totals split into
    // 1000 of openings and 700 of movements. The mode with a leading space must still be read as
    // 6.
    const QList<Cas> cas{
        {{{"mode", "4"}}, "530000", {"530000", "Caisse (espèces)", m(1000), m(200), m(800), ""}},
        {{{"mode", "4"}}, "701000", {"701000", "Ventes de marchandises", "", m(1500), "", m(1500)}},
        {{{"mode", "4"}}, "512000", {"512000", "Banque / paiements électroniques", "", "", "", ""}},
        {{{"mode", "4"}}, "", {"", "TOTAUX", m(1700), m(1700), m(1500), m(1500)}},
        {{{"mode", "6"}, {"du", du}}, "530000", {"530000", "Caisse (espèces)", m(1000), "", "", m(200), m(800), ""}},
        {{{"mode", "6"}, {"du", du}}, "701000", {"701000", "Ventes de marchandises", "", m(1000), "", m(500), "", m(1500)}},
        {{{"mode", "6"}, {"du", du}}, "", {"", "TOTAUX", m(1000), m(1000), m(700), m(700), m(1500), m(1500)}},
        // Mode 4 with a start date: the closing balance still holds the opening one.
        {{{"mode", "4"}, {"du", du}}, "530000", {"530000", "Caisse (espèces)", "", m(200), m(800), ""}},
        {{{"mode", " 6"}, {"journal", "VE"}}, "411000", {"411000", "Clients", m(500), "", m(500), ""}},
        {{{"mode", "4"}, {"classe", "6%"}}, "601000", {"601000", "Achats de marchandises", m(200), "", m(200), ""}},
    };
    for (const Cas& c : cas) {
        const ResultatRapport r = indicateurs.produireEtat("compta_balance", c.p);
        ASSERT_EQ(r.tableaux.size(), 1);
        const TableauRapport& t = r.tableaux.first();
        // A case without an account stands for the totals, which are the last row of the table.
        EXPECT_EQ(c.compte.isEmpty() ? t.lignes.last() : ligneDe(t, c.compte), c.cellules) << c.compte.toStdString();
        EXPECT_EQ(t.entetes.size(), c.cellules.size());
        // The note explains the opening balances, so it is there only when a start date was given.
        EXPECT_EQ(r.note.has_value(), c.p.contains("du"));
        // Filtering on class 6 keeps the purchase of 200 without its cash side, hence the
        // difference of 200. The journal filter still balances, because it keeps both lines of the
        // sale on credit.
        EXPECT_EQ(resume(r, "Équilibre"), c.p.contains("classe") ? "Écart " + formaterMontant(200) : "Équilibrée");
    }
    // The last row is the totals, whose first cell is empty, so it is cut off before the prefix
    // check.
    const ResultatRapport classe = indicateurs.balanceComptes({{"classe", "6%"}});
    for (const QStringList& l : classe.tableaux.first().lignes.mid(0, classe.tableaux.first().lignes.size() - 1))
        EXPECT_TRUE(l.first().startsWith("6")) << l.first().toStdString();
    EXPECT_EQ(indicateurs.balanceComptes({{"du", du}}).note,
              "Les soldes initiaux cumulent les écritures validées de l'exercice avant le " + formaterMoment(du) + ".");
    EXPECT_EQ(indicateurs.balanceComptes({}).titre, "Balance — Exercice " + QString::number(annee()));

    // One-sided lines: a cent is within the tolerance, two cents are not.
    ligne("512000", "debit", 0.01, j(4, 1), "X1");
    EXPECT_EQ(resume(indicateurs.balanceComptes({}), "Équilibre"), "Équilibrée");
    ligne("512000", "debit", 0.01, j(4, 1), "X2");
    EXPECT_EQ(resume(indicateurs.balanceComptes({}), "Équilibre"), "Écart " + formaterMontant(0.02));
}

TEST_F(EtatsFinanciersTest, GrandLivre)
{
    petitExercice();
    const QString du = j(2, 1);
    // The class filter leaves cash alone: 512000 is also in class 5 but has neither an opening
    // balance nor a line, so it gets no table. The cash table holds the opening, the March payment
    // and the total.
    const ResultatRapport r = indicateurs.grandLivre({{"classe", "5"}, {"du", du}});
    ASSERT_EQ(r.tableaux.size(), 1);
    const TableauRapport& t = r.tableaux.first();
    EXPECT_EQ(t.titre, "530000 — Caisse (espèces)");
    EXPECT_EQ(t.colonnesNumeriques, (QList<int>{4, 5, 6}));
    ASSERT_EQ(t.lignes.size(), 3);
    EXPECT_EQ(t.lignes[0], (QStringList{"", "", "", "Solde d'ouverture", "", "", formaterMontant(1000)}));
    EXPECT_EQ(t.lignes[1], (QStringList{j(3, 1), "CA", "P3", "L", "", formaterMontant(200), formaterMontant(800)}));
    // The total row writes a zero debit as an amount, whereas the movement row above leaves its
    // unused side empty.
    EXPECT_EQ(t.lignes[2],
              (QStringList{"", "", "", "Total / solde de clôture", formaterMontant(0), formaterMontant(200), formaterMontant(800)}));
    EXPECT_EQ(r.note, "Le solde est en signe brut (débit − crédit).");

    // An account with only an opening balance still gets its table.
    const ResultatRapport ouverture = indicateurs.grandLivre({{"classe", "7%"}, {"du", j(3, 1)}});
    // Sales have nothing from March on, so the table is just the opening row and the total. Both
    // January and February credits are in the opening, giving -1500 as debit less credit.
    ASSERT_EQ(ouverture.tableaux.size(), 1);
    EXPECT_EQ(ouverture.tableaux.first().lignes.size(), 2);
    EXPECT_EQ(ouverture.tableaux.first().lignes.last().value(6), formaterMontant(-1500));

    // The piece filter keeps lines containing the text, never the openings.
    const ResultatRapport piece = indicateurs.grandLivre({{"du", du}, {"piece", "3"}, {"compte_debut", "530000"},
                                                          {"compte_fin", "530000"}});
    // "3" matches piece P3 only. The opening still shows 1000 although it comes from P1, since
    // filtering it too would give a running balance that is not the account's.
    ASSERT_EQ(piece.tableaux.size(), 1);
    EXPECT_EQ(piece.tableaux.first().lignes.first().value(6), formaterMontant(1000));
    EXPECT_EQ(piece.tableaux.first().lignes.size(), 3);

    // Criteria that match nothing are not an error: the report comes back without tables and says
    // so in its note.
    const ResultatRapport vide = indicateurs.grandLivre({{"journal", "BQ"}});
    EXPECT_TRUE(vide.tableaux.isEmpty());
    EXPECT_EQ(vide.note, "Aucune écriture validée pour ces critères.");
    EXPECT_EQ(resume(indicateurs.grandLivre({}), "Total débit"), formaterMontant(1700));
}

// The closed months' kept totals give the same openings as their lines, with a filter, mid-month, with the next
// month open, and once a month reopens.
TEST_F(EtatsFinanciersTest, GrandLivreSurDesMoisClotures)
{
    // The closing rights are needed on top of the reading right, as this test closes and reopens
    // months itself.
    connecterAvec({"comptabilite.view", "clotures.create", "clotures.edit"});
    petitExercice();
    // This second March entry falls after the 15th while P3 falls before it, so a report that
    // starts mid-month has March lines both in its opening and in its movements.
    ligne("530000", "debit", 300, j(3, 20), "P4", "CA");
    ligne("701000", "credit", 300, j(3, 20), "P4", "CA");
    // Together these starts put the opening on a month boundary, inside March, and inside February
    // after its only entry of the 5th. The last two add an account filter and a journal filter.
    const QList<QVariantMap> cas{{{"du", j(3, 1)}, {"au", j(3, 31)}},
                                 {{"du", j(3, 15)}},
                                 {{"du", j(3, 1)}, {"classe", "5"}},
                                 {{"du", j(2, 10)}},
                                 {{"du", j(3, 1)}, {"journal", "CA"}}};
    // Runs the whole set of cases and returns plain nested lists, with each table's title as its
    // first row. Comparing two runs then checks titles, rows and the order of tables in one go.
    const auto livres = [&] {
        QList<QList<QList<QStringList>>> r;
        for (const QVariantMap& p : cas) {
            QList<QList<QStringList>> tableaux;
            for (const TableauRapport& t : indicateurs.grandLivre(p).tableaux)
                tableaux.append(QList<QStringList>{QStringList{t.titre}} + t.lignes);
            r.append(tableaux);
        }
        return r;
    };
    const auto avant = livres();
    // Cash, customers, purchases and sales each get a table, the customers through their opening
    // alone. Checking this first makes sure the later comparisons are not between empty reports.
    ASSERT_EQ(avant.first().size(), 4);
    ServiceClotures clotures(base());
    clotures.cloturerMois(1);
    EXPECT_EQ(livres(), avant); // January's totals, February's lines
    clotures.cloturerMois(2);
    // January moved cash and sales, February customers and sales: two accounts for each closed
    // month, so four kept totals.
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM soldes_mensuels_comptes").first().texte(u"n"), "4");
    EXPECT_EQ(livres(), avant);
    // Reopening January while February stays closed drops the kept totals from four to two. The
    // openings must then be worked from January's lines again together with February's totals.
    clotures.debloquerMois(1);
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM soldes_mensuels_comptes").first().texte(u"n"), "2");
    EXPECT_EQ(livres(), avant);
}

// Each account's lines by date then as written, whatever the order of writing, on the days the period's read is split
// at and its ends; cents, a negative amount and amounts past 2^53 cents as the column holds them; a zero credit in the
// credit column.
// The expected tables are built here from the lines as the server holds them.
TEST_F(EtatsFinanciersTest, GrandLivreDansLOrdreDesLignes)
{
    // The base currency gets two decimals here so that cents show in the formatted amounts. This
    // changes a shared instance, so the last line of the test has to undo it.
    Devise centimes;
    centimes.code = QStringLiteral("FCFA");
    centimes.decimales = 2;
    ContexteDevises::instance().appliquer({centimes}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});
    // Written out of order: the dates around the slices of March (days 8, 16 and 24 begin one) and past both ends.
    const struct {
        const char* compte;
        const char* sens;
        double montant;
        int mois, jour;
    } lignes[] = {
        {"530000", "debit", 0.1, 3, 24},   {"530000", "credit", 0.2, 3, 8},    {"530000", "debit", 0.3, 3, 7},
        {"530000", "credit", 0, 3, 16},     {"530000", "debit", -5, 3, 16},     {"530000", "debit", 12345678901234.56, 3, 23},
        {"530000", "debit", 98765432109876.54, 3, 31}, {"530000", "credit", 0.7, 3, 1}, {"530000", "debit", 1.15, 3, 8},
        {"530000", "debit", 2.5, 2, 28},    {"530000", "debit", 9, 4, 1},       {"701000", "credit", 0.1, 3, 24},
        {"701000", "credit", 0.2, 3, 24},   {"701000", "debit", 0.3, 3, 15},    {"701000", "credit", 5.05, 1, 31},
    };
    int piece = 0;
    // Piece numbers follow the order of writing, not the dates: P1 is on the 24th and P2 on the
    // 8th. P4 is the zero credit looked up at the end of the test.
    for (const auto& l : lignes)
        ligne(l.compte, l.sens, l.montant, j(l.mois, l.jour), "P" + QString::number(++piece), "CA");
    ligne("530000", "debit", 50, j(3, 8), "W1", "CA", 0, false); // not valid

    // Builds the expected tables with a plain query per account over the whole period,
    // independently of how the report splits its reading. An empty bound is replaced by a date far
    // outside the data.
    const auto attendu = [&](const QString& du, const QString& au, const QStringList& comptes) {
        QList<QList<QStringList>> r;
        for (const QString& compte : comptes) {
            // The opening is everything valid before the start date, summed by the server. Without
            // a start date nothing comes before 1900, so the balance begins at 0 and no opening
            // row is added.
            const QString avant = base()
                                      .requete("SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) AS s FROM "
                                               "ecritures_comptables e JOIN plans_comptables p ON p.id = e.plan_comptable_id WHERE "
                                               "p.numero_compte = :c AND e.is_valide = 1 AND e.date_ecriture < :du",
                                               {{"c", compte}, {"du", du.isEmpty() ? QStringLiteral("1900-01-01") : du}})
                                      .first()
                                      .texte(u"s");
            QList<QStringList> t;
            double solde = lireDecimal(avant), d = 0, c = 0;
            if (!du.isEmpty())
                t.append({"", "", "", "Solde d'ouverture", "", "", formaterMontant(solde)});
            for (const Ligne& l : base().requete(
                     "SELECT e.date_ecriture, e.numero_piece, e.sens, e.montant FROM ecritures_comptables e JOIN plans_comptables p "
                     "ON p.id = e.plan_comptable_id WHERE p.numero_compte = :c AND e.is_valide = 1 AND e.date_ecriture >= :du AND "
                     "e.date_ecriture <= :au ORDER BY e.date_ecriture, e.id",
                     {{"c", compte}, {"du", du.isEmpty() ? QStringLiteral("1900-01-01") : du},
                      {"au", au.isEmpty() ? QStringLiteral("2999-12-31") : au}})) {
                const double m = lireDecimal(l.texte(u"montant"));
                // The side comes from the entry's direction, not from the sign of its amount: the
                // debit of -5 stays in the debit column and lowers the balance by 5.
                const bool debit = l.texte(u"sens") == u"debit";
                (debit ? d : c) += m;
                solde += debit ? m : -m;
                // Journal and label can be constants because every line of this test is written in
                // journal CA with the label "L".
                t.append({l.texte(u"date_ecriture"), "CA", l.texte(u"numero_piece"), "L", debit ? formaterMontant(m) : "",
                          debit ? "" : formaterMontant(m), formaterMontant(solde)});
            }
            t.append({"", "", "", "Total / solde de clôture", formaterMontant(d), formaterMontant(c), formaterMontant(solde)});
            r.append(t);
        }
        return r;
    };
    // The periods are the full month, a short one that begins exactly on the 8th, no bounds at
    // all, and a start with no end. From the 8th to the 11th the sales account has no line, yet
    // its table is expected because of its January credit.
    const struct {
        QString du, au, classe;
        QStringList comptes;
    } cas[] = {{j(3, 1), j(3, 31), "", {"530000", "701000"}},
               {j(3, 8), j(3, 11), "", {"530000", "701000"}},
               {"", "", "", {"530000", "701000"}},
               {j(3, 1), "", "5", {"530000"}}};
    for (const auto& k : cas) {
        QList<QList<QStringList>> obtenu;
        for (const TableauRapport& t : indicateurs.grandLivre({{"du", k.du}, {"au", k.au}, {"classe", k.classe}}).tableaux)
            obtenu.append(t.lignes);
        EXPECT_EQ(obtenu, attendu(k.du, k.au, k.comptes)) << k.du.toStdString() << " " << k.au.toStdString();
    }
    // The first table is cash, where the zero credit was written. Its debit cell must stay empty
    // and its credit cell show a zero amount, so the column is chosen by direction even when the
    // amount says nothing.
    const ResultatRapport mars = indicateurs.grandLivre({{"du", j(3, 1)}});
    for (const QStringList& l : mars.tableaux.first().lignes) {
        if (l.value(2) == "P4") {
            EXPECT_EQ(l.mid(4, 2), (QStringList{"", formaterMontant(0)}));
        }
    }
    // Takes the two-decimal currency out of the shared context, so that later tests format amounts
    // without it.
    ContexteDevises::instance().appliquer({}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});
}

TEST_F(EtatsFinanciersTest, ExerciceEtDatesDesRapports)
{
    creerExercice(annee() - 1);
    // A fiscal year can be asked for by its year alone or by its full label.
    EXPECT_EQ(indicateurs.trouverExercice(QString::number(annee() - 1)).texte(u"libelle"),
              "Exercice " + QString::number(annee() - 1));
    EXPECT_EQ(indicateurs.trouverExercice("Exercice " + QString::number(annee())).texte(u"id"), QString::number(idExercice));
    EXPECT_EQ(refus([&] { indicateurs.grandLivre({{"exercice", "1990"}}); }), "Exercice introuvable : 1990");
    // The text has the right shape but February has no 30th, so the date must be checked against
    // the calendar and not only its format.
    EXPECT_EQ(refus([&] { indicateurs.grandLivre({{"du", "2024-02-30"}}); }), "Du : date invalide (AAAA-MM-JJ).");
    EXPECT_EQ(refus([&] { indicateurs.balanceComptes({{"au", "demain"}}); }), "Au : date invalide (AAAA-MM-JJ).");
    // An unknown report code is raised as a logic error, so it is checked by its type rather than
    // by a message.
    EXPECT_THROW(indicateurs.produireEtat("compta_inconnu", {}), std::logic_error);
    // With no fiscal year left there is none to default to for today. This comes after the checks
    // above, which need the years to exist.
    base().executer("DELETE FROM exercices_comptables");
    EXPECT_EQ(refus([&] { indicateurs.grandLivre({}); }), "Aucun exercice comptable ne couvre la date du jour.");
    EXPECT_EQ(refus([&] { etats.produire({}); }), "Aucun exercice comptable ne couvre la date du jour.");
    // There is still no fiscal year at this point, so getting the refusal about rights shows that
    // rights are checked before the year is looked up.
    connecterAvec({"ecritures.view"});
    EXPECT_EQ(refus([&] { indicateurs.balanceComptes({}); }), refusDroit);
    EXPECT_EQ(refus([&] { etats.produire({}); }), refusDroit);
}

TEST_F(EtatsFinanciersTest, BilanEtResultatSimplifies)
{
    petitExercice();
    // Neither "0" nor an empty value is taken as an account number: the cash line below still
    // shows 800, the balance of 530000.
    definirParametre("compte_caisse", "0");
    definirParametre("compte_capital", "");
    const ResultatRapport b = indicateurs.produireEtat("compta_bilan", {});
    ASSERT_EQ(b.tableaux.size(), 2);
    EXPECT_EQ(b.tableaux[0].lignes[1], (QStringList{"Caisse", formaterMontant(800)}));
    EXPECT_EQ(b.tableaux[0].lignes[3], (QStringList{"Clients", formaterMontant(500)}));
    // 800 of cash and 500 owed by customers. The liabilities hold no entry, and this simplified
    // statement does not add the year's result to them, so the whole 1300 (1500 of sales less 200
    // of purchases) appears as the gap.
    EXPECT_EQ(b.tableaux[0].lignes.last(), (QStringList{"TOTAL ACTIF", formaterMontant(1300)}));
    EXPECT_EQ(b.tableaux[1].lignes.last(), (QStringList{"TOTAL PASSIF", formaterMontant(0)}));
    EXPECT_EQ(resume(b, "Écart"), formaterMontant(1300));
    const ResultatRapport r = indicateurs.produireEtat("compta_resultat", {});
    EXPECT_EQ(resume(r, "Marge"), "0,0 %");
    EXPECT_EQ(r.tableaux.first().lignes.size(), 10);
    EXPECT_FALSE(r.note.has_value());
}

// A cash sale, a bank sale, a purchase and a VAT return posted with the roles' default accounts land
// in the right lines of each shipped model (figures worked by hand).
TEST_F(EtatsFinanciersTest, ComptesParDefautDansLesModelesLivres)
{
    // The return created below starts from an empty table, and the posting rights are extended
    // with those needed to create and edit it.
    base().executer("DELETE FROM declarations_tva");
    connecterAvec(droitsComptables + QStringList{"tva.create", "tva.edit"});
    // Cash sale 1,180 (1,000 + 180 VAT), card sale 2,360 (2,000 + 360), delivery note on credit 1,180 (1,000 + 180).
    ServiceValidationVente(base()).comptabiliser(insererVente("Espece", 1180, 1000, 180));
    ServiceValidationVente(base()).comptabiliser(insererVente("Carte", 2360, 2000, 360));
    ServiceBonsLivraison(base()).comptabiliserAchat(
        inserer("INSERT INTO bonlivraisons (numbl, codeBL, statut, dateValidation, dateBL, montantTTC, montantHT, facturePaie) "
                "VALUES ('NB-1', 'BL-1', 'valide', NOW(), CURDATE(), 1180, 1000, 0)"),
        utilisateurActuel());
    // VAT return: 540 collected, 180 deductible, 360 paid by transfer.
    ServiceDeclarationsTva tva(base());
    // 540 is the VAT of both sales (180 + 360) and 180 that of the purchase. The draft call
    // returns the return's number, not its id, hence the lookup that follows; the return is
    // declared before it is paid.
    const QString numero = tva.creerBrouillon("540", "180", "", QDate::currentDate().addDays(-30).toString(Qt::ISODate),
                                               aujourdhui(), "");
    const qint64 declaration = lireEntier(texte("SELECT id FROM declarations_tva WHERE numero_declaration = :n", {{"n", numero}}));
    tva.declarer(declaration);
    tva.payer(declaration, "virement");

    // Reduces a section to "code=amount" for its non-zero headings, in order, so that an
    // unexpected amount anywhere in it makes the comparison fail. A heading without a code shows
    // as "-".
    const auto codes = [](const QList<MontantRubrique>& lignes) {
        QStringList r;
        for (const MontantRubrique& l : lignes)
            if (l.montant != 0)
                r << l.rubrique.codeReference.value_or("-") + "=" + QString::number(l.montant, 'f', 2);
        return r;
    };
    // Balances do not depend on a model, so one reading serves both.
    const SoldesComptes soldes = etats.soldesComptes(idExercice);
    struct Cas {
        QString modele;
        QStringList actif, passif, charges, produits, flux;
    };
    // Cash and bank: 1180 + 2360 less the 360 of VAT paid gives 3180. The result is 3000 of sales
    // less 1000 of purchases, so 2000, and the supplier is still owed 1180, which brings the
    // liabilities to 3180 as well. The cash flow starts from the 2000 and adds the 1180 not yet
    // paid. The second model has no cash-flow table, so its expected list is empty.
    const Cas cas[] = {
        // The return's settlement clears both VAT accounts; once paid, nothing is owed.
        {"syscohada_normal",
         {"BS=3180.00", "BT=3180.00", "BZ=3180.00"},
         {"CJ=2000.00", "CP=2000.00", "DI=1180.00", "DP=1180.00", "DZ=3180.00"},
         {"RA=1000.00", "RW=1000.00"},
         {"TA=3000.00", "TW=3000.00"},
         {"FA=2000.00", "FC=1180.00", "ZB=3180.00", "ZF=3180.00", "ZH=3180.00"}},
        {"smt_dgi_ci",
         {"A4=3180.00", "AT=3180.00"},
         {"P2=2000.00", "P4=1180.00", "PT=3180.00"},
         {"C1=1000.00", "CT=1000.00"},
         {"R1=3000.00", "RT=3000.00"},
         {}},
    };
    for (const Cas& c : cas) {
        const qint64 m = lireEntier(etats.trouverModele(c.modele).valeur(u"id"));
        const BilanCalcule b = etats.calculerBilan(m, soldes);
        EXPECT_EQ(codes(b.actif.lignes), c.actif) << c.modele.toStdString();
        EXPECT_EQ(codes(b.passif.lignes), c.passif) << c.modele.toStdString();
        EXPECT_TRUE(b.equilibre) << c.modele.toStdString();
        const CompteResultatCalcule r = etats.calculerResultat(m, soldes);
        EXPECT_EQ(codes(r.charges.lignes), c.charges) << c.modele.toStdString();
        EXPECT_EQ(codes(r.produits.lignes), c.produits) << c.modele.toStdString();
        // An empty year means the one that covers today. The table is optional, and a model
        // without one is compared as an empty list.
        const std::optional<TableauFluxCalcule> flux = etats.tableauFlux(m, etats.trouverExercice(QString()), soldes);
        EXPECT_EQ(flux ? codes(flux->lignes) : QStringList(), c.flux) << c.modele.toStdString();
    }
}

// A month of a shop posted through the services: both shipped balance sheets balance once amortisation,
// stock depreciation and a provision are posted, and the cash-flow table ends on the cash accounts.
TEST_F(EtatsFinanciersTest, MoisDUneBoutique)
{
    base().executer("DELETE FROM declarations_tva");
    connecterAvec(droitsComptables + QStringList{"tva.create", "tva.edit"});
    ServiceComptabilite compta(base());
    // Accounts this scenario posts to are created first. The flag is the normal side: the stock
    // depreciation and provision accounts are credit ones, the three charge accounts debit ones.
    for (const auto& [numero, nature, debit] : {std::tuple{"391000", "actif", false}, std::tuple{"659300", "charge", true},
                                                std::tuple{"191000", "passif", false}, std::tuple{"691000", "charge", true},
                                                std::tuple{"622000", "charge", true}})
        compta.creerCompteSansDroit({numero, std::nullopt, std::nullopt, numero, nature, "tiers", std::nullopt, debit, true}, utilisateurActuel());
    // Posts a balanced entry of two lines dated today in the miscellaneous journal: the first
    // account is debited and the second credited with the same amount.
    const auto od = [&](const QString& debit, const QString& credit, const QString& montant) {
        compta.creerOperationDiverse(aujourdhui(), "OD", "Mois", {{debit, "debit", montant}, {credit, "credit", montant}});
    };
    od("512000", "101000", "500000");
    ServiceValidationVente(base()).comptabiliser(insererVente("Espece", 1180, 1000, 180));
    ServiceValidationVente(base()).comptabiliser(insererVente("Carte", 2360, 2000, 360));
    ServiceBonsLivraison(base()).comptabiliserAchat(
        inserer("INSERT INTO bonlivraisons (numbl, codeBL, statut, dateValidation, dateBL, montantTTC, montantHT, facturePaie) "
                "VALUES ('NB-1', 'BL-1', 'valide', NOW(), CURDATE(), 1180, 1000, 0)"),
        utilisateurActuel());
    od("622000", "512000", "50000");  // rent
    od("244000", "512000", "120000"); // a fixed asset
    od("681000", "284000", "2000");   // its month of amortisation
    od("310000", "603000", "1000");   // closing stock
    od("659300", "391000", "100");    // stock depreciation
    od("691000", "191000", "500");    // a provision
    ServiceDeclarationsTva tva(base());
    const QString numero = tva.creerBrouillon("540", "180", "", QDate::currentDate().addDays(-30).toString(Qt::ISODate),
                                               aujourdhui(), "");
    const qint64 declaration = lireEntier(texte("SELECT id FROM declarations_tva WHERE numero_declaration = :n", {{"n", numero}}));
    tva.declarer(declaration);
    tva.payer(declaration, "virement");

    const SoldesComptes soldes = etats.soldesComptes(idExercice);
    const double caisses = soldes.value("512000") + soldes.value("530000");
    // Comes to 333,180. The purchase is missing because it was made on credit, and the
    // amortisation, depreciation and provision move no cash.
    EXPECT_DOUBLE_EQ(caisses, 500000 + 1180 + 2360 - 50000 - 120000 - 360);
    for (const QString modele : {"syscohada_normal", "smt_dgi_ci"}) {
        SCOPED_TRACE(modele.toStdString());
        const qint64 m = lireEntier(etats.trouverModele(modele).valeur(u"id"));
        const BilanCalcule b = etats.calculerBilan(m, soldes);
        const CompteResultatCalcule r = etats.calculerResultat(m, soldes);
        // The purchase of 1000 is cancelled by the closing stock of 1000, so the charges are
        // 52,600 and the result is a loss of 49,600.
        EXPECT_DOUBLE_EQ(r.resultat, 3000 - (1000 - 1000 + 50000 + 2000 + 100 + 500));
        EXPECT_TRUE(b.equilibre) << b.actif.total << " / " << b.passif.total;
        // 118,000 is the asset of 120,000 less 2,000, and 900 is the stock of 1,000 less 100. With
        // the cash this gives 452,080, which equals 500,000 of capital less the loss of 49,600,
        // plus the provision of 500 and the 1,180 owed to the supplier.
        EXPECT_DOUBLE_EQ(b.actif.total, 118000 + 900 + caisses) << "fixed asset and stock net of their contra accounts";
        for (const MontantRubrique& l : b.passif.lignes) {
            if (l.rubrique.estResultat) {
                EXPECT_DOUBLE_EQ(l.montant, r.resultat);
            }
        }
        // Checked only for a model that has a cash-flow table. Its last line must meet the cash
        // accounts, and the investment is the full 120,000, without the 2,000 of amortisation.
        if (const std::optional<TableauFluxCalcule> flux = etats.tableauFlux(m, etats.trouverExercice(QString()), soldes)) {
            const QMap<QString, double> t = indexerMontantsParCode({flux->lignes});
            EXPECT_DOUBLE_EQ(t.value("ZH"), caisses);
            EXPECT_DOUBLE_EQ(t.value("ZC"), -120000) << "investment at gross value";
        }
    }
}

// Each ordinary SYSCOHADA account, with a balance on either side, lands in one heading of each shipped model by its
// side (a debit balance as an asset): both balance sheets balance and no account is left out.
TEST_F(EtatsFinanciersTest, ChaqueCompteDansUneRubriqueDeChaqueModele)
{
    // Adds the accounts the chart may lack, with the class taken from the first digit. They are
    // all declared as debit asset accounts, so the credit cases below also show that the heading
    // follows the actual balance.
    for (const char* c : {"476000", "477000", "481000", "445100", "503000", "585000", "658000"})
        base().executer("INSERT INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_debit, is_actif, "
                        "created_at, updated_at) SELECT :n, LEFT(:n, 1), :n, 'actif', 'tiers', 1, 1, NOW(), NOW() FROM DUAL "
                        "WHERE NOT EXISTS (SELECT 1 FROM plans_comptables WHERE numero_compte = :n)",
                        {{"n", QString::fromLatin1(c)}});
    struct Cas {
        QString compte, sens, normal, smt;
        double montant;
    };
    // Each row gives an account, the side of its balance and its expected heading in the two
    // models. The same account can appear twice: 411000 is an asset when in debit (BI) and a
    // liability when in credit (DH). The amortisation accounts are expected at -1000, because they
    // stay among the assets as a deduction instead of moving to the liabilities.
    const Cas cas[] = {
        {"476000", "debit", "BJ", "A3", 1000},   {"477000", "credit", "DK", "P4", 1000}, {"481000", "credit", "DK", "P4", 1000},
        {"445100", "debit", "BJ", "A3", 1000},   {"503000", "debit", "BS", "A4", 1000},  {"585000", "debit", "BS", "A4", 1000},
        {"444000", "debit", "BJ", "A3", 1000},   {"425000", "debit", "BJ", "A3", 1000},  {"444000", "credit", "DJ", "P4", 1000},
        {"411000", "debit", "BI", "A3", 1000},   {"411000", "credit", "DH", "P4", 1000}, {"401000", "credit", "DI", "P4", 1000},
        {"401000", "debit", "BH", "A3", 1000},   {"419000", "credit", "DH", "P4", 1000}, {"445660", "debit", "BJ", "A3", 1000},
        {"445660", "credit", "DJ", "P4", 1000},  {"445710", "credit", "DJ", "P4", 1000}, {"445710", "debit", "BJ", "A3", 1000},
        {"421000", "credit", "DJ", "P4", 1000},  {"431000", "credit", "DJ", "P4", 1000}, {"467100", "credit", "DK", "P4", 1000},
        {"512000", "debit", "BS", "A4", 1000},   {"512000", "credit", "DQ", "P5", 1000}, {"530000", "debit", "BS", "A4", 1000},
        {"310000", "debit", "BB", "A2", 1000},   {"244000", "debit", "AI", "A1", 1000},  {"284000", "credit", "AI", "A1", -1000},
        {"281000", "credit", "AD", "A1", -1000}, {"165000", "credit", "DA", "P3", 1000}, {"101000", "credit", "CA", "P1", 1000},
    };
    const qint64 normal = lireEntier(etats.trouverModele(QString("syscohada_normal")).valeur(u"id"));
    const qint64 smt = lireEntier(etats.trouverModele(QString("smt_dgi_ci")).valeur(u"id"));
    for (const Cas& c : cas) {
        SCOPED_TRACE((c.compte + " " + c.sens).toStdString());
        // Clearing the ledger leaves just the two lines of the current case, so the amount found
        // in a heading can only come from them.
        base().executer("DELETE FROM ecritures_comptables");
        // The other side on capital (for a debit) or cash (for a credit), unless that is the account itself.
        const QString autre = c.sens == "debit" ? (c.compte == "101000" ? "530000" : "101000") : (c.compte == "530000" ? "101000" : "530000");
        ligne(c.compte, c.sens, 1000, j(2, 1));
        ligne(autre, c.sens == "debit" ? "credit" : "debit", 1000, j(2, 1));
        const SoldesComptes soldes = etats.soldesComptes(idExercice);
        for (const auto& [m, code] : {std::pair{normal, c.normal}, std::pair{smt, c.smt}}) {
            const BilanCalcule b = etats.calculerBilan(m, soldes);
            EXPECT_TRUE(b.equilibre) << code.toStdString() << " " << b.actif.total << " / " << b.passif.total;
            EXPECT_TRUE(b.comptesHorsRubriques.isEmpty()) << b.comptesHorsRubriques.join(", ").toStdString();
            // Assets and liabilities are indexed together, and an absent code reads as 0, so an
            // account placed under another heading fails the check on its amount.
            const QMap<QString, double> lignes = indexerMontantsParCode({b.actif.lignes, b.passif.lignes});
            EXPECT_DOUBLE_EQ(lignes.value(code), c.montant) << code.toStdString();
        }
    }
}

// A model that lists no heading for an account names it on a line of its own: the totals hold it, nothing is hidden.
TEST_F(EtatsFinanciersTest, CompteHorsDesRubriquesNomme)
{
    // Deletes from the bottom up: each statement finds its rows by joining to the model's code, so
    // removing the model or its headings first would leave the rows below them out of reach. It
    // runs at the start as well, in case an interrupted run left the model behind.
    const auto effacer = [&] {
        base().executer("DELETE c FROM etat_financier_rubrique_comptes c JOIN etat_financier_rubriques r ON r.id = c.rubrique_id "
                        "JOIN modeles_etats_financiers x ON x.id = r.modele_id WHERE x.code = 'essai_court'");
        base().executer("DELETE r FROM etat_financier_rubriques r JOIN modeles_etats_financiers x ON x.id = r.modele_id WHERE "
                        "x.code = 'essai_court'");
        base().executer("DELETE FROM modeles_etats_financiers WHERE code = 'essai_court'");
    };
    effacer();
    const qint64 m = inserer("INSERT INTO modeles_etats_financiers (code, libelle) VALUES ('essai_court', 'Essai')");
    // The model is short on purpose: treasury and its total in the assets; capital, result and a
    // total in the liabilities; a sales heading, and no heading at all for charges.
    base().executer("INSERT INTO etat_financier_rubriques (modele_id, section, code_reference, libelle, ordre, est_sous_total, "
                    "est_resultat, signe) VALUES (:m, 'bilan_actif', 'T', 'Trésorerie', 10, 0, 0, 'positif'), (:m, 'bilan_actif', "
                    "'TA', 'TOTAL ACTIF', 90, 1, 0, 'positif'), (:m, 'bilan_passif', 'K', 'Capital', 10, 0, 0, 'positif'), (:m, "
                    "'bilan_passif', 'R', 'Résultat', 20, 0, 1, 'positif'), (:m, 'bilan_passif', 'TP', 'TOTAL PASSIF', 90, 1, 0, "
                    "'positif'), (:m, 'resultat_produits', 'V', 'Ventes', 10, 0, 0, 'positif')",
                    {{"m", m}});
    // Treasury takes accounts starting with 5, capital those with 10, sales those with 70. That
    // leaves 476000, 401000 and 658000 without a heading.
    base().executer("INSERT INTO etat_financier_rubrique_comptes (rubrique_id, compte_prefixe) SELECT id, CASE code_reference WHEN "
                    "'T' THEN '5' WHEN 'K' THEN '10' ELSE '70' END FROM etat_financier_rubriques WHERE modele_id = :m AND "
                    "code_reference IN ('T', 'K', 'V')",
                    {{"m", m}});
    // Cash ends at 4000 (5000 less 1000), 476000 at 1000 in debit, 401000 at 300 in credit, and
    // the charge at 300.
    ligne("530000", "debit", 5000, j(2, 1));
    ligne("101000", "credit", 5000, j(2, 1));
    ligne("476000", "debit", 1000, j(2, 2), "P2");
    ligne("530000", "credit", 1000, j(2, 2), "P2");
    ligne("401000", "credit", 300, j(2, 3), "P3");
    ligne("658000", "debit", 300, j(2, 3), "P3");
    const SoldesComptes soldes = etats.soldesComptes(idExercice);
    const BilanCalcule b = etats.calculerBilan(m, soldes);
    const CompteResultatCalcule r = etats.calculerResultat(m, soldes);
    // The balance sheet names its two leftover accounts, the asset one first. The charge is
    // reported by the income statement instead.
    EXPECT_EQ(b.comptesHorsRubriques, (QStringList{"476000", "401000"}));
    EXPECT_EQ(r.comptesHorsRubriques, QStringList{"658000"});
    // The charge has no heading, yet it still lowers the result.
    EXPECT_DOUBLE_EQ(r.resultat, -300);
    EXPECT_TRUE(b.equilibre) << b.actif.total << " / " << b.passif.total;
    const auto libelles = [](const QList<MontantRubrique>& lignes) {
        QStringList t;
        for (const MontantRubrique& l : lignes)
            t << l.rubrique.libelle + "=" + QString::number(l.montant);
        return t;
    };
    // The added line stands before the total, which includes it: 4000 + 1000 = 5000. In the
    // liabilities, 5000 less 300 plus 300 gives 5000 too.
    EXPECT_EQ(libelles(b.actif.lignes), (QStringList{"Trésorerie=4000", "Comptes hors rubriques du modèle : 476000=1000", "TOTAL ACTIF=5000"}));
    EXPECT_EQ(libelles(b.passif.lignes), (QStringList{"Capital=5000", "Résultat=-300", "Comptes hors rubriques du modèle : 401000=300",
                                                      "TOTAL PASSIF=5000"}));
    EXPECT_EQ(libelles(r.charges.lignes), QStringList{"Comptes hors rubriques du modèle : 658000=300"});
    // The full report joins the leftover accounts of both statements into one summary line.
    const ResultatRapport rapport = etats.produire({{"modele", "essai_court"}, {"exercice", ""}});
    EXPECT_EQ(resume(rapport, "Comptes hors rubriques du modèle"), "476000, 401000, 658000");
    EXPECT_EQ(resume(rapport, "Bilan"), "Équilibré");
    // The model is removed again so that it does not stay among the shipped ones for other tests.
    effacer();
}

// Headings built in memory: the section rules without the database.
RubriqueEtat rubrique(const QString& id, const char* code, const QStringList& prefixes, bool sousTotal = false,
                      const char* parent = nullptr, bool negatif = false, bool resultat = false)
{
    // The id also serves as label and, converted to a number, as order, so ids must be numerals. A
    // null code or parent leaves the optional field unset, which is not the same as an empty text.
    RubriqueEtat r;
    r.id = id;
    if (code)
        r.codeReference = QString::fromLatin1(code);
    r.libelle = id;
    r.ordre = id.toInt();
    if (parent)
        r.parentId = QString::fromLatin1(parent);
    r.estSousTotal = sousTotal;
    r.signeNegatif = negatif;
    r.estResultat = resultat;
    r.prefixes = prefixes;
    return r;
}

TEST_F(EtatsFinanciersTest, RèglesDeSection)
{
    const SoldesComptes soldes{{"411000", 100}, {"412000", 5}, {"530000", -150}, {"531000", 150}, {"601000", 7.125}};
    // Overlapping prefixes are added up without removing duplicates: "41" gives 100 + 5, then
    // "411" counts 411000 again for 100, hence 205.
    EXPECT_DOUBLE_EQ(etats.montantRubrique(rubrique("1", "A", {"41", "411"}), soldes), 205);
    // The negative sign gives minus the absolute value rather than flipping the amount: -150 stays
    // -150 here, and +150 becomes -150 on the next line.
    EXPECT_DOUBLE_EQ(etats.montantRubrique(rubrique("1", "A", {"530"}, false, nullptr, true), soldes), -150);
    EXPECT_DOUBLE_EQ(etats.montantRubrique(rubrique("1", "A", {"531"}, false, nullptr, true), soldes), -150);
    // "config:" prefixes: a missing key and an empty value count nothing.
    EXPECT_DOUBLE_EQ(etats.montantRubrique(rubrique("1", "A", {"config:cle_absente"}), soldes), 0);
    definirParametre("compte_banque", "");
    EXPECT_DOUBLE_EQ(etats.montantRubrique(rubrique("1", "A", {"config:compte_banque"}), soldes), 0);
    // Once the setting holds an account number, that number is used as the prefix and the balance
    // of 411000 is found.
    definirParametre("compte_banque", "411000");
    EXPECT_DOUBLE_EQ(etats.montantRubrique(rubrique("1", "A", {"config:compte_banque"}), soldes), 100);

    // Sub-totals: of coded children, of uncoded children (0), without children (section sum).
    const QList<RubriqueEtat> section{rubrique("1", "A", {"411"}, false, "4"), rubrique("2", nullptr, {"412"}, false, "5"),
                                      rubrique("3", "C", {"601"}), rubrique("4", "S1", {}, true),
                                      rubrique("5", "S2", {}, true), rubrique("6", "S3", {}, true),
                                      rubrique("7", "R", {"530"}, false, nullptr, false, true)};
    // The result heading shows the 42 passed in, not its account's -150. S1 takes its coded child
    // (100), S2 has only a child without a code and gives 0, and S3 has no child, so it sums the
    // ordinary lines: 100 + 5 + 7.13 + 42 = 154.13, including the result line that comes after it.
    // 7.125 is rounded to 7.13 before the sum, and the section total leaves the sub-totals out.
    const ResultatSection s = etats.calculerSection(section, soldes, true, 42.0);
    QStringList vus;
    for (const MontantRubrique& l : s.lignes)
        vus << l.rubrique.id + "=" + QString::number(l.montant);
    EXPECT_EQ(vus, (QStringList{"1=100", "2=5", "3=7.13", "4=100", "5=0", "6=154.13", "7=42"}));
    EXPECT_DOUBLE_EQ(s.total, 154.13);
    // When the section is not the one that receives the result, the same heading falls back on its
    // own accounts, here -150.
    const ResultatSection sansResultat = etats.calculerSection(section, soldes, false, 42.0);
    EXPECT_DOUBLE_EQ(sansResultat.lignes.last().montant, -150);

    const QMap<QString, double> m{{"A", 10}, {"B", 3}};
    // Terms are read one by one with their sign. A second code without an operator before it is
    // ignored ("A B" gives 10), a leading minus applies to the first term, an unknown code counts
    // as 0, and no formula at all gives 0.
    EXPECT_DOUBLE_EQ(evaluerFormuleRubrique(QString("A - B"), m), 7);
    EXPECT_DOUBLE_EQ(evaluerFormuleRubrique(QString("A B"), m), 10);
    EXPECT_DOUBLE_EQ(evaluerFormuleRubrique(QString("-A + Z"), m), -10);
    EXPECT_DOUBLE_EQ(evaluerFormuleRubrique(std::nullopt, m), 0);
}

// A small posted year under the seeded SYSCOHADA model, each heading worked by hand.
class ModeleStandardTest : public EtatsFinanciersTest {
protected:
    // After these entries the bank holds 8,000 and the cash 1,180, the customer has paid in full,
    // and the supplier is owed 590. VAT stands at 180 collected and 90 deductible, and the result
    // is 500.
    void SetUp() override
    {
        EtatsFinanciersTest::SetUp();
        const QString d = j(2, 1);
        ligne("512000", "debit", 10000, d, "C1");
        ligne("101000", "credit", 10000, d, "C1");
        ligne("411000", "debit", 1180, d, "V1");
        ligne("701000", "credit", 1000, d, "V1");
        ligne("445710", "credit", 180, d, "V1");
        ligne("601000", "debit", 500, d, "A1");
        ligne("445660", "debit", 90, d, "A1");
        ligne("401000", "credit", 590, d, "A1");
        ligne("530000", "debit", 1180, d, "R1");
        ligne("411000", "credit", 1180, d, "R1");
        ligne("244000", "debit", 2000, d, "I1");
        ligne("512000", "credit", 2000, d, "I1");
        ligne("512000", "credit", 5000, d, "W1", "OD", 0, false); // not valid: never counted
    }
    // Keeps non-zero headings only, as "code=amount" with two decimals, so the expected lists stay
    // short and still catch an amount in an unplanned heading.
    static QStringList codes(const QList<MontantRubrique>& lignes)
    {
        QStringList r;
        for (const MontantRubrique& l : lignes)
            if (l.montant != 0)
                r << l.rubrique.codeReference.value_or("-") + "=" + QString::number(l.montant, 'f', 2);
        return r;
    }
};

TEST_F(ModeleStandardTest, LignesDuModeleUn)
{
    // An unknown model code is not an error: the search falls back on the standard model.
    const Ligne modele = etats.trouverModele(QString("inexistant"));
    EXPECT_EQ(modele.texte(u"code"), "syscohada_normal");
    const qint64 m = lireEntier(modele.valeur(u"id"));
    const SoldesComptes soldes = etats.soldesComptes(idExercice);
    const BilanCalcule b = etats.calculerBilan(m, soldes);
    // Treasury is 8000 + 1180 = 9180; with the asset of 2000 and the deductible VAT of 90 the
    // total is 11,270.
    EXPECT_EQ(codes(b.actif.lignes), (QStringList{"AI=2000.00", "AZ=2000.00", "BJ=90.00", "BK=90.00", "BS=9180.00", "BT=9180.00",
                                                  "BZ=11270.00"}));
    // Capital 10,000 and the result of 500 make 10,500; the supplier's 590 and the collected VAT
    // of 180 make 770. Their sum meets the assets.
    EXPECT_EQ(codes(b.passif.lignes), (QStringList{"CA=10000.00", "CJ=500.00", "CP=10500.00", "DI=590.00", "DJ=180.00",
                                                   "DP=770.00", "DZ=11270.00"}));
    EXPECT_TRUE(b.equilibre);
    EXPECT_DOUBLE_EQ(b.actif.total, 11270);
    const CompteResultatCalcule cr = etats.calculerResultat(m, soldes);
    EXPECT_EQ(codes(cr.charges.lignes), (QStringList{"RA=500.00", "RW=500.00"}));
    EXPECT_EQ(codes(cr.produits.lignes), (QStringList{"TA=1000.00", "TW=1000.00"}));
    EXPECT_DOUBLE_EQ(cr.resultat, 500);
    // Without a previous year: variations are this year's amounts, the opening treasury 0.
    const std::optional<TableauFluxCalcule> flux = etats.tableauFlux(m, etats.trouverExercice(QString()), soldes);
    // The table is optional and dereferenced below, so the test must stop if there is none.
    ASSERT_TRUE(flux);
    EXPECT_FALSE(flux->exercicePrecedent);
    // Operations give 500 - 90 + 770 = 1180, investment takes 2000 and capital brings 10,000. The
    // final 9180 equals the treasury heading of the balance sheet.
    EXPECT_EQ(codes(flux->lignes), (QStringList{"FA=500.00", "FB=-90.00", "FC=770.00", "ZB=1180.00", "FF=-2000.00", "ZC=-2000.00",
                                                "FK=10000.00", "ZD=10000.00", "ZF=9180.00", "ZH=9180.00"}));

    // A result heading receives the result in the liabilities only.
    base().executer("INSERT INTO etat_financier_rubriques (modele_id, section, code_reference, libelle, ordre, est_resultat, "
                    "signe) VALUES (1, 'bilan_actif', 'XR', 'Résultat à l''actif', 5, 1, 'positif'), (1, 'resultat_produits', "
                    "'YR', 'Résultat aux produits', 5, 1, 'positif')");
    // The added asset heading has order 5, yet the first non-zero line is still AI, so it stayed
    // at zero. Had it received the 500, the balance sheet would no longer balance.
    const BilanCalcule b2 = etats.calculerBilan(m, soldes);
    EXPECT_EQ(codes(b2.actif.lignes).first(), "AI=2000.00");
    EXPECT_TRUE(b2.equilibre);
    // The two headings are removed before the full report below and so that they do not stay in
    // the shipped model.
    base().executer("DELETE FROM etat_financier_rubriques WHERE code_reference IN ('XR', 'YR')");

    // Empty texts count as not given, so the default model and the current fiscal year are used.
    const ResultatRapport r = etats.produire({{"modele", ""}, {"exercice", ""}});
    QStringList titres;
    for (const TableauRapport& t : r.tableaux)
        titres << t.titre;
    EXPECT_EQ(titres, (QStringList{"Bilan — actif", "Bilan — passif", "Compte de résultat — charges",
                                   "Compte de résultat — produits", "Tableau des flux de trésorerie (sans exercice précédent)",
                                   "Note 1 — Règles et méthodes comptables", "Note 3A — Immobilisations brutes"}));
    EXPECT_EQ(r.tableaux[0].lignes.last(), (QStringList{"", "TOTAL ACTIF", formaterMontant(11270)}));
    // Note 3A shows gross fixed assets, which here is the single purchase of 2000.
    EXPECT_EQ(r.tableaux[6].lignes.last(), (QStringList{"", "TOTAL", formaterMontant(2000)}));
    EXPECT_EQ(resume(r, "Bilan"), "Équilibré");
    EXPECT_EQ(resume(r, "Résultat"), formaterMontant(500));
}

TEST_F(ModeleStandardTest, DonneesInitialesRejouees)
{
    // Joins four counts into one text: headings, their accounts, notes, and headings that have a
    // parent. One comparison then covers them all.
    const QString sql = "SELECT CONCAT((SELECT COUNT(*) FROM etat_financier_rubriques), '/', (SELECT COUNT(*) FROM "
                        "etat_financier_rubrique_comptes), '/', (SELECT COUNT(*) FROM etat_financier_notes), '/', (SELECT "
                        "COUNT(*) FROM etat_financier_rubriques WHERE parent_id IS NOT NULL))";
    const QString avant = texte(sql);
    // Running the initial data a second time over a filled database must add nothing, so its
    // statements have to tolerate rows that already exist.
    for (const QString& s : lireDonneesInitiales())
        base().executer(s);
    EXPECT_EQ(texte(sql), avant);
    // The fourth count must not be zero; otherwise equal counts would also be found if parents
    // were never linked.
    EXPECT_NE(avant.section('/', 3, 3), "0");
}

TEST_F(ModeleStandardTest, DossierExport)
{
    // The fixture deleted the companies, and the export refuses to build a package without one to
    // name.
    EXPECT_EQ(refus([&] { etats.preparerExport({}); }), "Aucune société configurée.");
    base().executer("INSERT INTO societes (id, code, nom, numero_contribuable) VALUES (3, 'SOC9', 'Kora SARL', 'CI-123')");
    // A text note with only blanks is left out of the package.
    base().executer("INSERT INTO etat_financier_notes (modele_id, numero, titre, type, contenu, ordre) VALUES (1, NULL, 'Vide', "
                    "'texte', '   ', 99)");
    // Here the model and the year are named explicitly, the year by its number alone.
    const DossierEtatsFinanciers d = etats.preparerExport({{"modele", "syscohada_normal"}, {"exercice", QString::number(annee())}});
    EXPECT_EQ(d.societe.value("code"), "SOC9");
    EXPECT_EQ(d.societe.value("numero_contribuable"), "CI-123");
    // The country name is present as a key although the company was inserted without a country, so
    // a reader of the package can count on finding it.
    EXPECT_TRUE(d.societe.contains("pays_nom"));
    EXPECT_EQ(d.codeModele, "syscohada_normal");
    EXPECT_EQ(d.libelleModele, "SYSCOHADA Normal");
    EXPECT_EQ(d.codeDgi, "NO");
    EXPECT_EQ(d.libelleColonneReference, "Code");
    EXPECT_EQ(d.libelleExercice, "Exercice " + QString::number(annee()));
    EXPECT_EQ(d.annee, QString::number(annee()));
    EXPECT_EQ(d.dateDebut, j(1, 1));
    EXPECT_EQ(d.dateFin, j(12, 31));
    EXPECT_EQ(d.devise, ContexteDevises::instance().codeBase());
    EXPECT_DOUBLE_EQ(d.resultat, 500);
    EXPECT_TRUE(d.equilibre);
    EXPECT_DOUBLE_EQ(d.ecart, 0);
    // No previous fiscal year exists yet, so there is neither a label for it nor any comparative
    // line.
    EXPECT_FALSE(d.libelleExercicePrecedent);
    EXPECT_TRUE(d.comparatifs.isEmpty());
    QStringList types;
    for (const SectionEtatExport& s : d.sections)
        types << s.type + ":" + s.titre;
    // Export titles differ from those of the on-screen report (a plain hyphen, shorter names). The
    // blank note added above does not appear.
    EXPECT_EQ(types, (QStringList{"actif:Bilan - Actif", "passif:Bilan - Passif", "charges:Résultat - Charges",
                                  "produits:Résultat - Produits", "tft:Flux de trésorerie",
                                  "note:Note 1 - Règles et méthodes comptables", "note:Note 3A - Immobilisations brutes"}));
    // The export keeps headings that are at zero, hence 18 lines where only a few have an amount.
    // The last field is true for the net result and the sub-total checked here, and false for an
    // ordinary heading such as the capital.
    const SectionEtatExport& passif = d.sections[1];
    ASSERT_EQ(passif.lignes.size(), 18);
    EXPECT_EQ(passif.lignes[3], (LigneEtatExport{QString("CJ"), "Résultat net de l'exercice", 500, true}));
    EXPECT_EQ(passif.lignes[6], (LigneEtatExport{QString("CP"), "TOTAL CAPITAUX PROPRES ET RESSOURCES ASSIMILÉES", 10500, true}));
    EXPECT_EQ(passif.lignes[0], (LigneEtatExport{QString("CA"), "Capital", 10000, false}));
    // A text note carries content and no lines, while the table note after it carries lines.
    EXPECT_FALSE(d.sections[5].contenu.value_or("").isEmpty());
    EXPECT_TRUE(d.sections[5].lignes.isEmpty());
    EXPECT_EQ(d.sections[6].lignes.size(), 3);

    // With a previous year, its lines come as comparatives.
    const qint64 avant = creerExercice(annee() - 1);
    ligne("530000", "debit", 50, QString::number(annee() - 1) + "-06-01", "Z1", "OD", avant);
    ligne("101000", "credit", 50, QString::number(annee() - 1) + "-06-01", "Z1", "OD", avant);
    const DossierEtatsFinanciers d2 = etats.preparerExport({});
    EXPECT_EQ(d2.libelleExercicePrecedent, "Exercice " + QString::number(annee() - 1));
    // Only the four sections of the balance sheet and income statement have comparatives; the cash
    // flow and the notes have none.
    EXPECT_EQ(d2.comparatifs.keys(), (QStringList{"actif", "charges", "passif", "produits"}));
    EXPECT_EQ(d2.comparatifs.value("passif").first(), (LigneEtatExport{QString("CA"), "Capital", 50, false}));
}

} // namespace
