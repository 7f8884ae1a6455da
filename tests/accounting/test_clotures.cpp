/*
 * Checks what closing a month or a fiscal year records, what it then refuses, and what it carries
 * into the next year. The cases seed rows with SQL, call the services, then read the tables back
 * and compare stored values and refusal messages. Closing a year depends on its months being
 * closed first, so many cases close them directly in the table to get there quickly. The
 * concurrent cases accept either winner of a race and check the rule that must hold in both
 * outcomes. Another case puts a relay between client and server to lose the connection around a
 * COMMIT.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/service_clotures.h"
#include "accounting/services/service_declarations_tva.h"
#include "accounting/services/service_etats_financiers.h"
#include "accounting/services/service_exercices.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "accounting/services/service_tableau_bord_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "core/session/etat_session.h"
#include "support/relais_coupure.h"
#include "support/session_reelle.h"

#include <QThread>

#include <atomic>

namespace {

// GoogleTest builds the fixture before it calls SetUp, so both services are created on the shared
// connection before the case logs in. Cases that need another connection build their own service
// on it.
class CloturesTest : public BaseComptableTest {
protected:
    ServiceClotures s{base()};
    ServiceIndicateursComptables indicateurs{base()};
    void cloturer(int mois) { s.cloturerMois(mois); }
};

// February 2024 is a leap month, which puts the end of the period on the 29th and makes an error
// of one day visible.
TEST_F(CloturesTest, ChiffresDuMois)
{
    // The stock is worth 10 × 50 = 500. The second product is inactive, so its 10 × 1000 must stay
    // out.
    inserer("INSERT INTO produits (libelle, statut, quantitestock, cmup) VALUES ('A', 'ac', 10, 50), ('B', 'in', 10, 1000)");
    Chiffres vide = indicateurs.chiffresMois(2, 2024);
    ASSERT_EQ(vide.size(), 15);
    // A month without any activity still shows the stock, in the three figures derived from it,
    // and zero in the others.
    for (const auto& [k, v] : vide)
        EXPECT_DOUBLE_EQ(v, (k == "valeur_stock_debut" || k == "valeur_stock_fin" || k == "total_actif") ? 500.0 : 0.0) << k.toStdString();
    // The first sale counts, late on the last evening. The second falls on the first instant of
    // March and the third is cancelled.
    inserer("INSERT INTO ventes (totalVente, montantHT, tva, statut, dateValidation) VALUES (1180, 1000, 180, 'valide', "
            "'2024-02-29 23:10:00'), (50, 40, 10, 'valide', '2024-03-01 00:00:00'), (999, 999, 0, 'annuler', '2024-02-10')");
    // A validated sale inside the month, but marked as deleted: it would add 7 to the revenue if
    // the mark were ignored.
    inserer("INSERT INTO ventes (totalVente, montantHT, tva, statut, dateValidation, deleted_at) VALUES (7, 7, 0, 'valide', "
            "'2024-02-10', NOW())");
    inserer("INSERT INTO bonlivraisons (statut, dateValidation, montantTTC, montantHT) VALUES ('valide', '2024-02-01 08:00:00', "
            "590, 500)");
    inserer("INSERT INTO achats (valeurTVA, statut, created_at) VALUES (90, 'valide', '2024-02-29 23:59:59')");
    const Chiffres f = indicateurs.chiffresMois(2, 2024);
    // Revenue and purchases before tax.
    EXPECT_DOUBLE_EQ(chiffre(f, "chiffre_affaires"), 1000);
    // The 500 is the delivery note's amount before tax, not its 590 with tax, and the monthly
    // result is 1000 − 500.
    EXPECT_DOUBLE_EQ(chiffre(f, "total_achats"), 500);
    EXPECT_DOUBLE_EQ(chiffre(f, "resultat_mensuel"), 500);
    // VAT to pay is 180 collected on the sale less 90 deductible on the purchase.
    EXPECT_DOUBLE_EQ(chiffre(f, "tva_a_payer"), 90);
    // December is the month whose end touches the next calendar year. No sale lies in it, so its
    // revenue is zero.
    EXPECT_DOUBLE_EQ(chiffre(indicateurs.chiffresMois(12, 2024), "chiffre_affaires"), 0);
    // A period's last day counts to its last second, the next day's midnight does not.
    EXPECT_DOUBLE_EQ(indicateurs.ventesPeriode("2024-02-01", "2024-02-29"), 1180);
    EXPECT_DOUBLE_EQ(indicateurs.tvaPeriode("2024-02-01", "2024-02-29").first, 180);
    EXPECT_DOUBLE_EQ(indicateurs.ventesPeriode("2024-03-01", "2024-03-01"), 50);
    // A range whose end comes before its start gives zero and raises no error.
    EXPECT_DOUBLE_EQ(indicateurs.ventesPeriode("2024-03-02", "2024-03-01"), 0);
    // VAT fallbacks: the sale lines when the sales carry none, TTC − HT of the notes without purchase VAT.
    base().executer("DELETE FROM achats");
    base().executer("UPDATE ventes SET tva = NULL");
    // The line copies its sale's validation date, so it falls in the same period as the sale of
    // 1180.
    inserer("INSERT INTO ventedetails (vente_id, statut, valeurTVA, dateValidation) SELECT id, 'valide', 33, dateValidation FROM "
            "ventes WHERE totalVente = 1180");
    const auto [c, d] = indicateurs.tvaPeriode("2024-02-01", "2024-02-29");
    // 33 comes from the sale line. The deductible 90 is now 590 − 500 from the delivery note, the
    // same value the deleted purchase gave, so it proves the fallback only because that purchase
    // is gone.
    EXPECT_DOUBLE_EQ(c, 33);
    EXPECT_DOUBLE_EQ(d, 90);
}

// Compares two readings of the same rows: the year's indicators, before tax and without deleted
// payments, and the dashboard, which counts tax and deleted payments.
TEST_F(CloturesTest, IndicateursDeLExercice)
{
    const QString d = aujourdhui();
    // The credit mode is spelt three ways, with and without accent or capital, and must be
    // recognised in each. The sale of 2001 lies outside the year: it adds to the receivables but
    // not to the revenue.
    inserer("INSERT INTO ventes (totalVente, montantHT, modePaiement, montant_paye, statut, dateValidation) VALUES (800, 700, "
            "'Espece', NULL, 'valide', NOW()), (300, 250, 'Crédit', NULL, 'valide', '2001-05-05'), (200, 150, 'credit', 200, "
            "'valide', NOW()), (100, 50, 'Credit', 40, 'valide', NOW())");
    inserer("INSERT INTO bonlivraisons (statut, dateValidation, montantTTC, montantHT, montant_paye) VALUES ('valide', NOW(), 700, "
            "600, 700)");
    inserer("INSERT INTO paiements_clients (montant, statut, date_paiement, deleted_at) VALUES (100, 'valide', CURDATE(), NULL), "
            "(50, 'valide', CURDATE(), NOW())");
    const Ligne ex = base().requete("SELECT * FROM exercices_comptables").first();
    const Chiffres c = indicateurs.indicateursExercice(ex);
    // 700 + 150 + 50 = 900, amounts before tax of the sales validated in the year.
    EXPECT_DOUBLE_EQ(chiffre(c, "ca"), 900) << "before tax";
    // 300 never paid plus 100 − 40 still due gives 360; the credit sale of 200 is fully paid.
    EXPECT_DOUBLE_EQ(chiffre(c, "creances"), 360) << "older unpaid credit sales count, paid ones do not";
    EXPECT_DOUBLE_EQ(chiffre(c, "dettes"), 0);
    EXPECT_DOUBLE_EQ(chiffre(c, "tresorerie"), 100);
    EXPECT_DOUBLE_EQ(chiffre(c, "resultat"), 300);
    // 300 of result on 900 of revenue is 33.33 percent, rounded to one decimal.
    EXPECT_DOUBLE_EQ(chiffre(c, "marge"), 33.3);
    EXPECT_DOUBLE_EQ(ServiceIndicateursComptables::marge(800, 100), 12.5);
    // With no revenue the margin is zero, whatever the result, so nothing is divided by zero.
    EXPECT_DOUBLE_EQ(ServiceIndicateursComptables::marge(0, -700), 0);
    // The dashboard counts deletion-marked payments; its series ends with the current month.
    const DonneesTableauBordComptable t = ServiceTableauBordComptable(base()).chargerTableauBordComptable();
    // 100 + 50, the second payment being the deleted one. The revenue below is 800 + 200 + 100,
    // with tax.
    EXPECT_DOUBLE_EQ(t.indicateurs.tresorerie, 150);
    EXPECT_DOUBLE_EQ(t.indicateurs.ca, 1100);
    EXPECT_EQ(t.libellesMois.size(), 6);
    EXPECT_DOUBLE_EQ(t.ventesMois.last(), 1100);
    // The decision dashboard's read of the same figures.
    const IndicateursComptables seuls = ServiceTableauBordComptable(base()).chargerIndicateurs();
    EXPECT_DOUBLE_EQ(seuls.ca, t.indicateurs.ca);
    EXPECT_DOUBLE_EQ(seuls.tresorerie, t.indicateurs.tresorerie);
    EXPECT_DOUBLE_EQ(seuls.creances, t.indicateurs.creances);
    EXPECT_DOUBLE_EQ(seuls.marge, t.indicateurs.marge);
    // A fixed day in January makes the six months run back over the turn of the year.
    const DonneesTableauBordComptable janvier = ServiceTableauBordComptable(base()).chargerTableauBordComptable(QDate(2026, 1, 15));
    EXPECT_EQ(janvier.libellesMois, (QStringList{"Août", "Sept.", "Oct.", "Nov.", "Déc.", "Janv."}));
    // Without any fiscal year the indicators fall to zero, while the monthly series, which follows
    // the calendar, keeps its sales.
    base().executer("DELETE FROM exercices_comptables");
    const DonneesTableauBordComptable sans = ServiceTableauBordComptable(base()).chargerTableauBordComptable();
    EXPECT_FALSE(sans.libelle);
    EXPECT_DOUBLE_EQ(sans.indicateurs.ca, 0);
    EXPECT_DOUBLE_EQ(ServiceTableauBordComptable(base()).chargerIndicateurs().ca, 0);
    EXPECT_DOUBLE_EQ(sans.ventesMois.last(), 1100) << "the series is filled without a year";
    EXPECT_TRUE(sans.dernieresEcritures.isEmpty());
    Q_UNUSED(d);
}

// Follows a year from its first month's closing to its own closing. The steps build on each other,
// so changing a sale or a closed month shifts the figures expected further down.
TEST_F(CloturesTest, MoisEtAnnee)
{
    const QString a = QString::number(annee());
    EXPECT_EQ(refus([&] { cloturer(13); }), "Mois invalide.");
    EXPECT_EQ(refus([&] { cloturer(0); }), "Mois invalide.");
    // A month that was never closed has no row, and gets a different message from a month that was
    // closed and then unblocked.
    EXPECT_EQ(refus([&] { s.debloquerMois(2); }), "Ce mois n'a pas été clôturé.");
    cloturer(2);
    EXPECT_EQ(refus([&] { cloturer(2); }), "Ce mois est déjà clôturé.");
    // A closed month refuses postings dated in it.
    const qint64 v = insererVente("Espece", 100, 85, 15, a + "-02-10");
    EXPECT_EQ(refus([&] { ServiceValidationVente(base()).comptabiliser(v); }),
              "Impossible de créer une écriture : le mois comptable est clôturé.");
    s.debloquerMois(2);
    EXPECT_EQ(refus([&] { s.debloquerMois(2); }), "Ce mois n'est pas clôturé.");
    // Adds 40 before tax to the 85 of the first sale, so the second closing must store 125. A
    // figure kept from the first closing would show 85.
    inserer("INSERT INTO ventes (totalVente, montantHT, statut, dateValidation) VALUES (50, 40, 'valide', :d)",
            {{"d", a + "-02-11"}});
    cloturer(2);
    EXPECT_EQ(texte("SELECT CONCAT(COUNT(*), '|', MAX(chiffre_affaires)) FROM clotures_mensuelles"), "1|125.00")
        << "one row, figures recomputed";
    EXPECT_EQ(texte("SELECT code_societe FROM clotures_mensuelles"), "SOC001");
    const QList<EtatMois> mois = s.moisExercice();
    // ASSERT stops the case here if the list is short, because the next lines index it; position 1
    // is February.
    ASSERT_EQ(mois.size(), 12);
    EXPECT_TRUE(mois.at(1).estCloture);
    EXPECT_EQ(mois.at(1).annee, annee());

    EXPECT_EQ(refus([&] { s.cloturerExercice(""); }), "Le mot de passe est obligatoire.");
    // February is the only closed month at this point, yet the answer is about the password: it is
    // checked before the months.
    EXPECT_EQ(refus([&] { s.cloturerExercice("faux"); }), "Mot de passe incorrect.");
    // February is already closed. March and November stay open so that the refusal has two months
    // to name, in calendar order.
    for (int m = 1; m <= 12; ++m)
        if (m != 3 && m != 11 && m != 2)
            cloturer(m);
    EXPECT_EQ(refus([&] { s.cloturerExercice(motDePasseTest); }),
              "Tous les mois doivent être clôturés avant la clôture annuelle. Mois manquants : Mars, Novembre.");
    cloturer(3);
    cloturer(11);
    // Records the year as the current one, so that the check further down can show that the
    // closing clears the setting.
    definirParametre("exercice_encours_id", QString::number(idExercice));
    const auto [libelle, resultat] = s.cloturerExercice(motDePasseTest);
    EXPECT_EQ(libelle, "Exercice " + a);
    // The posting of the first sale was refused and the second was never posted, so this 125 comes
    // from the sales, not from the ledger.
    EXPECT_DOUBLE_EQ(resultat, 125);
    EXPECT_EQ(texte("SELECT CONCAT(is_cloture, '|', resultat_net, '|', cloture_by) FROM exercices_comptables WHERE id = :i",
                    {{"i", idExercice}}),
              "1|125.00|7");
    // The closing has opened the following year by itself, with its label and its first day.
    EXPECT_EQ(texte("SELECT libelle FROM exercices_comptables WHERE date_debut = :d", {{"d", QString::number(annee() + 1) + "-01-01"}}),
              "Exercice " + QString::number(annee() + 1));
    EXPECT_EQ(texte("SELECT valeur FROM configurations_comptables WHERE cle = 'exercice_encours_id'"), "");
    // The next year exists, but it starts after today, so there is no current year to list.
    EXPECT_EQ(refus([&] { s.moisExercice(); }), "Aucun exercice comptable en cours.");
    // The right to edit closings does not cover closing a month. January is already closed, so
    // getting the refusal of rights shows that they are checked first.
    connecterAvec({"clotures.edit"});
    EXPECT_EQ(refus([&] { cloturer(1); }), refusDroit);
}

// The month's closing cut around its COMMIT says what was recorded: dropped before the server, or still on its way
// when it reads back (delivered after), the month is still open and said so; committed, it is closed, once.
TEST_F(CloturesTest, ClotureDontLaValidationSePerd)
{
    // The service under test talks through the relay, while clos() reads over the direct
    // connection: the cuts cannot disturb what the case observes.
    RelaisCoupure relais(parametresBase());
    BaseDonnees b;
    b.connecter(relais.parametres());
    ServiceClotures parRelais(b);
    const auto clos = [&] { return texte("SELECT COUNT(*) FROM clotures_mensuelles WHERE mois = 4 AND is_cloture = 1"); };
    // The same connection and the same month serve again after a cut, so the case also shows that
    // the closing can be retried.
    for (const RelaisCoupure::Coupure c : {RelaisCoupure::Coupure::avantEnvoi, RelaisCoupure::Coupure::retenue}) {
        relais.armer(c);
        const QString refuse = refus([&] { parRelais.cloturerMois(4); });
        // The held message reaches the server late. Counting the rows before it is delivered would
        // show 0 without proving anything.
        if (c == RelaisCoupure::Coupure::retenue) {
            ASSERT_TRUE(relais.attendreRetenueLivree());
        }
        EXPECT_EQ(refuse, "La connexion au serveur a été perdue pendant la clôture : le mois n'a pas été clôturé. Recommencez la "
                          "clôture.");
        EXPECT_EQ(clos(), "0");
    }
    // Here the COMMIT does reach the server. The callback polls the direct connection until the
    // closed month is visible, for 200 × 50 ms = 10 s at most.
    relais.armer(RelaisCoupure::Coupure::apresEnvoi, [&] {
        for (int i = 0; i < 200 && clos() == QLatin1String("0"); ++i)
            QThread::msleep(50);
    });
    // The month was recorded, so the lost answer must not become an error: a user told to start
    // again would find the month already closed.
    EXPECT_NO_THROW(parRelais.cloturerMois(4));
    EXPECT_EQ(clos(), "1");
    // One cut for each arming. Without this count, a relay that never cut anything could let the
    // last step pass.
    EXPECT_EQ(relais.coupures(), 3);
}

// One workstation closes the month while seven post sales dated today: no
// piece lands in the month once its closing has committed.
TEST_F(CloturesTest, EcrituresPendantLaClotureDuMois)
{
    const int mois = QDate::fromString(aujourdhui(), Qt::ISODate).month();
    const QString refusMois = QStringLiteral("Impossible de créer une écriture : le mois comptable est clôturé.");
    // The outcome depends on timing, so the race is run ten times. The ledger is not emptied
    // between rounds, which is harmless because ids are compared with a mark taken in the same
    // round.
    for (int tour = 0; tour < 10; ++tour) {
        base().executer("DELETE FROM clotures_mensuelles");
        QList<qint64> ventes;
        // 7 workers × 12 sales = 84. Worker 1 takes positions 0 to 11 and worker 7 takes 72 to 83,
        // so no sale is posted by two workers.
        for (int i = 0; i < 7 * 12; ++i)
            ventes << insererVente("Espece", 1180, 1000, 180);
        // Written by the closing worker and read after the race.
        std::atomic<qint64> derniere{-1};
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i == 0) {
                ServiceClotures(b).cloturerMois(mois);
                // The highest ledger id just after the closing has returned. A line above this
                // mark was inserted later, in a closed month. COALESCE gives 0 for an empty
                // ledger.
                derniere = lireEntier(b.requete("SELECT COALESCE(MAX(id), 0) AS m FROM ecritures_comptables").first().texte(u"m"));
                return;
            }
            for (int k = 0; k < 12; ++k)
                ServiceValidationVente(b).comptabiliser(ventes[(i - 1) * 12 + k]);
        });
        EXPECT_EQ(r.first(), QString());
        // A worker either posts its twelve sales or stops at its first refusal, which must be the
        // one about the closed month; a deadlock or another error fails here.
        for (const QString& e : r.mid(1))
            EXPECT_TRUE(e.isEmpty() || e == refusMois) << e.toStdString();
        EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables WHERE id > :m", {{"m", derniere.load()}}), "0") << "tour " << tour;
    }
}

// One workstation closes the year while seven unblock its months: never a closed year with a month open again.
TEST_F(CloturesTest, DeblocagesPendantLaClotureDeLExercice)
{
    // Once the closing has committed there is no current year: every later unblocking reads so, however early it
    // read the year on its own.
    const QString refusExercice = QStringLiteral("Aucun exercice comptable en cours.");
    // Counts the rounds the closing won. It is recorded and not asserted, because either side may
    // win.
    int closes = 0;
    for (int tour = 0; tour < 10; ++tour) {
        // Undoes a round won by the closing: the next year it opened goes, and the original year
        // is open again. This must come before moisExercice, which needs a current year.
        base().executer("DELETE FROM exercices_comptables WHERE id <> :i", {{"i", idExercice}});
        base().executer("UPDATE exercices_comptables SET is_cloture = 0 WHERE id = :i", {{"i", idExercice}});
        base().executer("DELETE FROM clotures_mensuelles");
        const QList<EtatMois> mois = s.moisExercice();
        // With the twelve months closed, the year can be closed unless an unblocking gets in
        // first.
        for (const EtatMois& m : mois)
            cloreMois(m.mois, m.annee, idExercice);
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceClotures(b).cloturerExercice(motDePasseTest);
            else
                ServiceClotures(b).debloquerMois(mois.at(i).mois);
        });
        const bool close = texte("SELECT is_cloture FROM exercices_comptables WHERE id = :i", {{"i", idExercice}}) == "1";
        closes += close;
        for (const QString& e : r.mid(1))
            EXPECT_TRUE(e.isEmpty() || e == refusExercice) << e.toStdString();
        // The closing worker must report success exactly when the year is closed, and a refusal
        // when it is not.
        EXPECT_EQ(r.first().isEmpty(), close) << r.first().toStdString();
        if (close) {
            // The rule under test: a closed year holds no month that is open again.
            EXPECT_EQ(texte("SELECT COUNT(*) FROM clotures_mensuelles WHERE exercice_id = :e AND is_cloture = 0", {{"e", idExercice}}),
                      "0")
                << "tour " << tour;
        }
    }
    RecordProperty("exercices_clos", closes);
}

// An unblocking that read the year before a closing and waits for the years' guard while that closing commits:
// it reads the year again under the guard, and answers as the month list then does.
TEST_F(CloturesTest, DeblocageQuiAttendLaClotureDeLExercice)
{
    // The wait is observed in the server's process list, which shows the sessions of one node.
    pasSurLeCluster("l'attente du verrou des exercices se voit sur le nœud qui le tient");
    // March is closed, so the unblocking would succeed if the year did not close while it waits.
    for (const EtatMois& m : s.moisExercice())
        cloreMois(m.mois, m.annee, idExercice);
    // Raised once the guard is held. The unblocking spins on it, which fixes the order: it cannot
    // take the guard first.
    std::atomic<bool> gardeTenue{false};
    const QStringList r = course(2, [&](BaseDonnees& b, int i) {
        if (i == 1) {
            while (!gardeTenue)
                QThread::yieldCurrentThread();
            ServiceClotures(b).debloquerMois(3);
            return;
        }
        b.transaction([&](ConnexionTransaction& cx) {
            verrouillerExercices(cx);
            gardeTenue = true;
            // The year closes once the unblocking waits behind the guard.
            const QString attente = QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                                                   "AND ID <> CONNECTION_ID() AND INFO LIKE 'INSERT INTO gardes %exercices_comptables%'");
            // Waits until another session is seen blocked on the guard, for 4000 × 5 ms = 20 s at
            // most. Closing the year earlier would let the unblocking read the new state at once
            // and miss the case.
            for (int essai = 0; essai < 4000 && cx.executer(attente).lignes.first().texte(u"n") == u"0"; ++essai)
                QThread::msleep(5);
            // These two writes stand for the closing. The guard is released when the transaction
            // commits, so the waiting unblocking then finds no current year.
            cx.executer("UPDATE exercices_comptables SET is_cloture = 1 WHERE id = :i", {{"i", idExercice}});
            ecrireExerciceCourant(cx, QString());
        });
    });
    EXPECT_EQ(r, (QStringList{"", "Aucun exercice comptable en cours."}));
    EXPECT_EQ(refus([&] { s.moisExercice(); }), "Aucun exercice comptable en cours.");
}

// The year's turn: the closing opens the next year with the closed one's balances; its last month's return,
// declared and paid in the next year, leaves there no VAT and no bank balance it settled, and no return of the next
// year counts an opening.
TEST_F(CloturesTest, ANouveauxDeLaClotureDeLExercice)
{
    // Writes a ledger line dated today in the year being closed, finding the journal by code and
    // the account by number. An unknown account number would insert nothing and raise no error.
    const auto ecrire = [&](const QString& compte, const QString& sens, double montant, const QString& journal) {
        base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, "
                        "montant, exercice_id, reference_type) SELECT (SELECT id FROM journaux WHERE code = :j), 'VE-T', CURDATE(), "
                        "id, :s, :m, :e, 'Vente' FROM plans_comptables WHERE numero_compte = :c",
                        {{"j", journal}, {"s", sens}, {"m", montant}, {"e", idExercice}, {"c", compte}});
    };
    // A sale paid by card and goods bought on credit: a profit of 500, 90 of VAT to pay.
    ecrire("512000", "debit", 1180, "VE");
    ecrire("701000", "credit", 1000, "VE");
    ecrire("445710", "credit", 180, "VE");
    ecrire("601000", "debit", 500, "AC");
    ecrire("445660", "debit", 90, "AC");
    ecrire("401000", "credit", 590, "AC");
    for (const EtatMois& m : s.moisExercice())
        cloreMois(m.mois, m.annee, idExercice);
    s.cloturerExercice(motDePasseTest);
    // The next year's id is found by its first day; it keeps this id when the dates are moved
    // below.
    const qint64 suivant = lireEntier(texte("SELECT id FROM exercices_comptables WHERE date_debut = :d",
                                            {{"d", QStringLiteral("%1-01-01").arg(annee() + 1)}}));
    // The balance sheet accounts are carried over as they stand. Revenue and expense accounts are
    // not: their difference, 1000 − 500, becomes the 500 credited to 121000.
    EXPECT_EQ(lignesDocument("ANouveaux", idExercice),
              (QStringList{"121000 credit 500.00", "401000 credit 590.00", "445660 debit 90.00", "445710 credit 180.00",
                           "512000 debit 1180.00"}));
    // DISTINCT folds the lines into one text, so a single value proves that they share the
    // journal, the first day of the next year and its id.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(DISTINCT CONCAT(j.code, ' ', e.date_ecriture, ' ', e.exercice_id = :s)) FROM "
                    "ecritures_comptables e JOIN journaux j ON j.id = e.journal_id WHERE e.reference_type = 'ANouveaux'",
                    {{"s", suivant}}),
              QStringLiteral("AN %1-01-01 1").arg(annee() + 1));
    // Reopened, a sale more, closed again: the openings add what changed, once.
    ServiceExercices(base()).reactiver(idExercice, motDePasseTest, QStringLiteral("vente oubliée"));
    ecrire("512000", "debit", 118, "VE");
    ecrire("701000", "credit", 100, "VE");
    ecrire("445710", "credit", 18, "VE");
    s.cloturerExercice(motDePasseTest);
    // Debits count as positive. The bank is 1180 + 118 = 1298 and the result 500 + 100 = 600. If
    // the second closing wrote its full balances again, the bank would show 1180 + 1298 = 2478.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(c, ' ', s) ORDER BY c) FROM (SELECT p.numero_compte AS c, SUM(IF(e.sens = "
                    "'debit', e.montant, -e.montant)) AS s FROM ecritures_comptables e JOIN plans_comptables p ON p.id = "
                    "e.plan_comptable_id WHERE e.reference_type = 'ANouveaux' GROUP BY p.numero_compte) x"),
              "121000 -600.00,401000 -590.00,445660 90.00,445710 -198.00,512000 1298.00");

    // A year later: the closed year's last month is declared and paid.
    base().executer("UPDATE exercices_comptables SET date_debut = date_debut - INTERVAL 1 YEAR, date_fin = date_fin - INTERVAL 1 YEAR");
    base().executer("UPDATE ecritures_comptables SET date_ecriture = date_ecriture - INTERVAL 1 YEAR");
    base().executer("UPDATE clotures_mensuelles SET annee = annee - 1");
    // The usual rights include none on VAT returns, so the session is opened again with them.
    connecterAvec(droitsComptables + QStringList{"tva.view", "tva.create", "tva.edit", "comptabilite.view"});
    ServiceDeclarationsTva tva(base());
    // The entries were dated today and moved back one year, so the period declared is this month
    // of last year.
    const QDate jour = QDate::currentDate().addYears(-1);
    const QString du = QDate(jour.year(), jour.month(), 1).toString(Qt::ISODate);
    const QString au = QDate(jour.year(), jour.month(), jour.daysInMonth()).toString(Qt::ISODate);
    // 180 + 18 collected and 90 deductible. The openings are dated the first day of the following
    // year, outside this period.
    EXPECT_EQ(tva.calculerPeriode(du, au), std::pair(198.0, 90.0));
    // The draft returns its number, which leads to its id. The return is then declared before it
    // is paid.
    const qint64 id = lireEntier(texte("SELECT id FROM declarations_tva WHERE numero_declaration = :n",
                                       {{"n", tva.creerBrouillon("198", "90", "", du, au, "")}}));
    tva.declarer(id);
    tva.payer(id, "virement");
    // The next year's first month: its openings are no VAT of its own.
    const QString an = QString::number(annee());
    // The openings of 198 and 90 on the VAT accounts lie in this January, so counting them would
    // declare the same VAT twice.
    EXPECT_EQ(tva.calculerPeriode(an + "-01-01", an + "-01-31"), std::pair(0.0, 0.0));
    const SoldesComptes soldes = ServiceEtatsFinanciers(base()).soldesComptes(suivant);
    // The return settles 198 − 90 = 108. The bank goes from 1298 to 1190, and the VAT accounts and
    // 444000 end at zero.
    for (const auto& [compte, solde] : {std::pair{"445710", 0.0}, std::pair{"445660", 0.0}, std::pair{"444000", 0.0},
                                        std::pair{"512000", 1190.0}, std::pair{"401000", -590.0}, std::pair{"121000", -600.0}})
        EXPECT_DOUBLE_EQ(soldes.value(QString::fromLatin1(compte)), solde) << compte;
}

// A fiscal year running from July to June: each month is closed in its own calendar year.
TEST_F(CloturesTest, ExerciceACheval)
{
    base().executer("DELETE FROM exercices_comptables");
    // The year starts on the first of the month six months back, so it covers today. On 10 March
    // 2026 it runs from 2025-09-01 to 2026-08-31.
    const QDate debut = QDate(QDate::currentDate().addMonths(-6).year(), QDate::currentDate().addMonths(-6).month(), 1);
    const qint64 ex = inserer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) VALUES "
                              "('Décalé', :d, :f, 0, NOW())",
                              {{"d", debut.toString(Qt::ISODate)}, {"f", debut.addYears(1).addDays(-1).toString(Qt::ISODate)}});
    const QList<EtatMois> mois = s.moisExercice();
    ASSERT_EQ(mois.size(), 12);
    EXPECT_EQ(mois.first().mois, debut.month());
    EXPECT_EQ(mois.first().annee, debut.year());
    const QDate fin = debut.addYears(1).addDays(-1);
    // The closing receives a month without a year, so the service has to find the calendar year
    // within the fiscal one. In the example above, August must be stored as 8-2026.
    cloturer(fin.month());
    EXPECT_EQ(texte("SELECT CONCAT(mois, '-', annee) FROM clotures_mensuelles WHERE exercice_id = :e", {{"e", ex}}),
              QStringLiteral("%1-%2").arg(fin.month()).arg(fin.year()));
}

// The next year starts the day after the closed one ends, for the same length, and never overlaps another.
TEST_F(CloturesTest, ExerciceSuivantDeLaCloture)
{
    // %1 is the year in which the current year starts (it covers today), %2 and %3 the next two.
    struct Cas {
        // Month in which the year starts, used to find the calendar year that replaces %1.
        int moisDebut;
        QString debut, fin;
        QString autreDebut, autreFin; // a year already there, or none
        QString refus;
        QString suivant; // label|start|end of the year starting the day after, after the closing
    };
    // In order: a year spanning two calendar years, a calendar year, a next year that already
    // exists and is kept with its shorter length, and a year starting later that the new one would
    // overlap.
    const Cas cas[] = {
        {6, "%1-06-01", "%2-05-31", {}, {}, "", "Exercice %2-%3|%2-06-01|%3-05-31"},
        {1, "%1-01-01", "%1-12-31", {}, {}, "", "Exercice %2|%2-01-01|%2-12-31"},
        {6, "%1-06-01", "%2-05-31", "%2-06-01", "%2-12-31", "", "Autre|%2-06-01|%2-12-31"},
        {6, "%1-06-01", "%2-05-31", "%2-09-01", "%3-08-31",
         "Clôture impossible : l'exercice suivant, du 01/06/%2 au 31/05/%3, chevaucherait l'exercice « Autre ».", ""},
    };
    const QDate jour = QDate::currentDate();
    for (const Cas& c : cas) {
        // Before the starting month, the year covering today began the year before: in March 2026
        // a June start gives 2025, so %2 is 2026 and %3 is 2027.
        const int a = jour.month() >= c.moisDebut ? jour.year() : jour.year() - 1;
        const auto an = [&](QString t) {
            return t.replace("%1", QString::number(a)).replace("%2", QString::number(a + 1)).replace("%3", QString::number(a + 2));
        };
        base().executer("DELETE FROM clotures_mensuelles");
        base().executer("DELETE FROM exercices_comptables");
        const qint64 ex = inserer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture) VALUES "
                                  "('Courant', :d, :f, 0)",
                                  {{"d", an(c.debut)}, {"f", an(c.fin)}});
        if (!c.autreDebut.isEmpty())
            inserer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture) VALUES ('Autre', :d, :f, 0)",
                    {{"d", an(c.autreDebut)}, {"f", an(c.autreFin)}});
        // The years are recreated for each case, so the setting must point to the new id.
        definirParametre("exercice_encours_id", QString::number(ex));
        // Closes the months so that the overlap is the only reason left for a refusal.
        for (const EtatMois& m : s.moisExercice())
            cloreMois(m.mois, m.annee, ex);
        EXPECT_EQ(refus([&] { s.cloturerExercice(motDePasseTest); }), an(c.refus)) << an(c.debut).toStdString();
        // A refused closing must leave the year open.
        EXPECT_EQ(texte("SELECT is_cloture FROM exercices_comptables WHERE id = :i", {{"i", ex}}), c.refus.isEmpty() ? "1" : "0");
        const QString lendemain = QDate::fromString(an(c.fin), Qt::ISODate).addDays(1).toString(Qt::ISODate);
        // In the overlap case no year starts on that day; texte then returns a null string, equal
        // to the empty text expected.
        EXPECT_EQ(texte("SELECT CONCAT(libelle, '|', date_debut, '|', date_fin) FROM exercices_comptables WHERE date_debut = :d",
                        {{"d", lendemain}}),
                  an(c.suivant))
            << an(c.debut).toStdString();
        // a.id < b.id takes each pair once. Two years overlap when each starts no later than the
        // other ends, both end days included.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM exercices_comptables a JOIN exercices_comptables b ON a.id < b.id AND "
                        "a.date_debut <= b.date_fin AND a.date_fin >= b.date_debut"),
                  "0")
            << "no two years overlap";
    }
}

// The year's closing and its reactivation confirm with the password as the
// login checks it: five wrong ones lock the account out there and at the
// login, until the lock-out ends.
TEST_F(CloturesTest, MotDePasseDeConfirmationCompteCommeUneConnexion)
{
    // A closed year before the current one gives the reactivation something to reopen.
    const qint64 clos = creerExercice(annee() - 1, true);
    ServiceExercices exercices(base());
    struct Cas {
        const char* nom;
        std::function<void(const QString&)> confirmer;
        const char* apres; // the answer to the right password once the lock-out is over
    };
    const Cas cas[] = {
        {"Comptable cloture", [&](const QString& m) { s.cloturerExercice(m); },
         "Tous les mois doivent être clôturés avant la clôture annuelle."},
        {"Comptable reactivation", [&](const QString& m) { exercices.reactiver(clos, m, std::nullopt); }, ""},
    };
    // Compares the start of the message, because the waiting time that follows varies.
    const auto verrouilleeSur = [](const QString& refus) { return refus.startsWith(QStringLiteral("Trop de tentatives. Réessayez dans ")); };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nom = QString::fromLatin1(c.nom);
        // Each case uses an account of its own, so the failures of one do not count against the
        // other.
        SessionReelle session(base(), parametresBase(), {QStringLiteral("clotures.create"), QStringLiteral("comptabilite.config")}, nom);
        const auto confirmer = [&](const QString& m) { return SessionReelle::surPoste([&] { c.confirmer(m); }); };
        // The failures up to the limit still answer "wrong password". The next attempt is refused
        // even with the right one.
        for (int i = 0; i < EtatSession::echecsAvantVerrouillage; ++i)
            EXPECT_EQ(confirmer(QStringLiteral("faux")), "Mot de passe incorrect.") << i;
        EXPECT_TRUE(verrouilleeSur(confirmer(SessionReelle::motDePasse())));
        // A separate session state on the same database, like another workstation: the lock-out
        // must hold there too.
        EtatSession ailleurs(base());
        ailleurs.definirCoutHachage(4);
        try {
            ailleurs.connecter(nom, SessionReelle::motDePasse());
            ADD_FAILURE() << "connecté pendant le verrouillage";
        } catch (const ErreurAuthentification& e) {
            EXPECT_TRUE(verrouilleeSur(e.message())) << e.message().toStdString();
        }
        // Moves the end of the lock-out into the past, which avoids waiting for it.
        base().executer("UPDATE echecs_connexion SET verrouille_jusqua = NOW() - INTERVAL 1 SECOND");
        const QString r = confirmer(SessionReelle::motDePasse());
        // An empty expected answer means that the action goes through. For the closing, the
        // refusal about missing months shows that the password was accepted, since it is checked
        // first.
        EXPECT_TRUE(*c.apres ? r.startsWith(QString::fromUtf8(c.apres)) : r.isEmpty()) << r.toStdString();
    }
    // The reactivation took effect once the lock-out was over.
    EXPECT_EQ(texte("SELECT is_cloture FROM exercices_comptables WHERE id = :i", {{"i", clos}}), "0");
}

} // namespace
