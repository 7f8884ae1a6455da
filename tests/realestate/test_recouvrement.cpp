/*
 * Runs the collection service against a database and checks both its answers and the rows it
 * leaves. Each test takes instalments from a new lease, sets their ages and amounts with direct
 * UPDATEs, calls the service, then reads statuses, scores, promises, plans and postings back
 * through SQL. Steps within a test build on one another: a plan must be paid off before a second
 * one is accepted. In the races each workstation builds its own service on the connection it is
 * given, and an empty message means success.
 */
#include "kit/documents/fichiers.h"
#include "kit/documents/lecture_tableur.h"
#include "realestate/base_loyers_test.h"
#include "realestate/services/service_recouvrement.h"
#include "support/suppression_tenue.h"

#include <QFile>

namespace {

class RecouvrementTest : public BaseLoyersTest {
protected:
    ServiceRecouvrement service{base()};
    // Ages an instalment by the database's own date, not the C++ clock: jours = 45 puts the due
    // date 45 days back, 0 makes it due today, -10 puts it ten days ahead. Status and paid amount
    // are overwritten too, so a call without paye resets the payment to 0.
    void dater(qint64 echeanceId, int jours, const QString& statut = "a_venir", double paye = 0)
    {
        base().executer("UPDATE im_echeances_loyer SET date_echeance = CURDATE() - INTERVAL :j DAY, statut = :s, montant_paye = :p WHERE "
                        "id = :i",
                        {{"j", jours}, {"s", statut}, {"p", paye}, {"i", echeanceId}});
    }
    QString statut(qint64 id) { return texte("SELECT statut FROM im_echeances_loyer WHERE id = :i", {{"i", id}}); }
};

TEST_F(RecouvrementTest, BalayageEtBalance)
{
    // Instalments present before the test are marked paid, since the sweep count and the aged
    // balance below are not limited to one lease.
    base().executer("UPDATE im_echeances_loyer SET statut = 'payee'");
    const qint64 c = client();
    const qint64 l = location(100000, std::nullopt, c);
    // Every instalment out of the way but the ones of the case.
    base().executer("UPDATE im_echeances_loyer SET statut = 'payee', montant_paye = montant WHERE location_id = :l", {{"l", l}});
    const qint64 aujourdhuiDue = echeance(l, 1), hier = echeance(l, 2), partielle = echeance(l, 3), trente = echeance(l, 4),
                 avenir = echeance(l, 5);
    dater(aujourdhuiDue, 0);
    dater(hier, 1, "impayee");
    dater(partielle, 45, "partielle", 40000);
    dater(trente, 30, "en_retard");
    dater(avenir, -10, "partielle", 25000);
    // Two rows change: yesterday's unpaid one and the part-paid one 45 days old. The 30-day one
    // already carries en_retard, the one due today is not late yet, and the part-paid future one
    // keeps its status.
    EXPECT_EQ(service.balayerRetards(), 2);
    EXPECT_EQ(statut(aujourdhuiDue), "a_venir");
    EXPECT_EQ(statut(hier), "en_retard");
    EXPECT_EQ(statut(partielle), "en_retard");
    EXPECT_EQ(statut(avenir), "partielle");
    // Three late and one partly paid: 100 - 45 - 5.
    EXPECT_EQ(texte("SELECT score_solvabilite FROM im_clients_profils WHERE client_id = :c", {{"c", c}}), "50");
    EXPECT_EQ(service.balayerRetards(), 0);
    const QMap<QString, double> b = service.balanceAgee();
    // Balances hold what is still owed, not the rent: the future instalment with 25000 paid out of
    // 100000 adds 75000 here, next to the 100000 due yesterday. The one due today, still a_venir,
    // is left out.
    EXPECT_EQ(b.value("0_30"), 100000 + 75000);
    // The instalment exactly 30 days old lands here, beside the 45-day one that owes 100000 -
    // 40000 = 60000.
    EXPECT_EQ(b.value("31_60"), 100000 + 60000);
    EXPECT_EQ(b.value("61_90"), 0);
    EXPECT_EQ(b.value("plus_90"), 0);

    // Scores 65 and 0 from the sweep, both clients in one pass.
    const qint64 c2 = client("Deux"), c3 = client("Sept");
    const qint64 l2 = location(1000, std::nullopt, c2), l3 = location(1000, std::nullopt, c3);
    base().executer("UPDATE im_echeances_loyer SET statut = 'payee' WHERE location_id IN (:a, :b)", {{"a", l2}, {"b", l3}});
    // For c2, two late instalments and a part-paid one give 100 - 30 - 5 = 65.
    dater(echeance(l2, 1), 5);
    dater(echeance(l2, 2), 6);
    dater(echeance(l2, 3), -5, "partielle", 1);
    // Seven late instalments would cost 7 x 15 = 105 points, more than the 100 available, so this
    // case shows that the score stops at 0.
    for (int n = 1; n <= 7; ++n)
        dater(echeance(l3, n), n);
    // Two sweeps at once: one result.
    QStringList r = courseDeuxPostes(parametresBase(), [](BaseDonnees& bd) {
        ServiceRecouvrement(bd).balayerRetards();
        return QString();
    });
    EXPECT_EQ(r, QStringList({"", ""}));
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(score_solvabilite ORDER BY client_id) FROM im_clients_profils WHERE client_id IN (:a, :b)",
                    {{"a", c2}, {"b", c3}}),
              "65,0");
    // Three from the first client, two from c2 and seven from c3.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_echeances_loyer WHERE statut = 'en_retard'"), "12");
}

TEST_F(RecouvrementTest, RelancesPromessesEtListe)
{
    const qint64 l = location();
    const qint64 e1 = echeance(l, 1), e2 = echeance(l, 2), e3 = echeance(l, 3);
    EXPECT_EQ(refus([&] { service.enregistrerRelance(e1, "Email", std::nullopt); }), "Le canal de relance est invalide.");
    EXPECT_EQ(refus([&] { service.enregistrerRelance(e1 + 9999, "sms", std::nullopt); }), "Échéance introuvable.");
    for (const QString& hostile : textesHostiles())
        EXPECT_EQ(service.enregistrerRelance(e1, "whatsapp", hostile), "Relance enregistrée.");
    // COUNT(DISTINCT) skips NULL and merges equal values, so a text stored as NULL or altered into
    // another one would bring the count below the size of the list.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT contenu) FROM im_relances"), QString::number(textesHostiles().size()));

    const QString hier = formaterIso(aujourdhui.addDays(-1)), auj = formaterIso(aujourdhui);
    // Each case breaks a single argument and keeps the others valid, so the message points to one
    // rule. 2025-02-30 has the right shape but is no calendar day.
    const QList<QPair<std::function<void()>, QString>> cas{
        {[&] { service.enregistrerPromesse(e1, std::nullopt, auj, 0); }, "Le montant promis doit être positif."},
        {[&] { service.enregistrerPromesse(e1, std::nullopt, "2025-02-30", 10); }, "La date promise est invalide (AAAA-MM-JJ)."},
        {[&] { service.enregistrerPromesse(e1, std::nullopt, hier, 10); }, "La date promise doit être aujourd'hui ou plus tard."},
        {[&] { service.enregistrerPromesse(e1, QString(256, u'c'), auj, 10); }, "Le commentaire est trop long (255 caractères maximum)."},
        {[&] { service.enregistrerPromesse(e1 + 9999, std::nullopt, auj, 10); }, "Échéance introuvable."},
    };
    for (const auto& [f, m] : cas)
        EXPECT_EQ(refus(f), m);
    // The accepted side of the same limits: 255 characters, a promise for today itself, and a date
    // whose surrounding spaces are dropped.
    for (const qint64 e : {e1, e2, e3})
        EXPECT_EQ(service.enregistrerPromesse(e, QString(255, u'c'), " " + auj + " ", 50000), "Promesse de paiement enregistrée.");
    service.enregistrerPromesse(e1, std::nullopt, auj, 20);
    // Dated today: closed only from the next day.
    service.balayerRetards();
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_promesses_paiement WHERE statut = 'en_attente'"), "4");
    // Moving the promises to yesterday makes them due for closing. The sweep then judges each by
    // what its instalment has received: nothing for e1, everything for e2, and 1 against 50000
    // promised for e3, which is enough to count as partly kept.
    base().executer("UPDATE im_promesses_paiement SET date_promise = CURDATE() - INTERVAL 1 DAY");
    base().executer("UPDATE im_echeances_loyer SET statut = 'payee', montant_paye = montant WHERE id = :i", {{"i", e2}});
    base().executer("UPDATE im_echeances_loyer SET montant_paye = 1 WHERE id = :i", {{"i", e3}});
    service.balayerRetards();
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(statut ORDER BY echeance_id, id) FROM im_promesses_paiement"),
              "non_respectee,non_respectee,respectee,partiellement_respectee");

    const Lignes impayes = service.listerImpayes();
    ASSERT_FALSE(impayes.isEmpty());
    EXPECT_EQ(impayes.first()[u"id"], QString::number(e1));
    // The promises of one instalment are folded into a single text, joined by "; ", each with its
    // date, two-decimal amount and status. They leave the balance untouched, hence the full 100000
    // on the next check.
    EXPECT_EQ(impayes.first()[u"promesses"], hier + " 50000.00 (non_respectee); " + hier + " 20.00 (non_respectee)");
    EXPECT_EQ(lireDecimal(impayes.first()[u"solde"]), 100000);
    EXPECT_EQ(service.listerImpayes(1).size(), 1);

    const QString chemin = ServiceRecouvrement(base()).exporterImpayes();
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> feuille = lireLignesTableur(f.readAll(), chemin);
    // Closed before removal because some platforms refuse to delete an open file. The rows are
    // already in memory, so a failed check on them leaves no export behind.
    f.close();
    QFile::remove(chemin);
    ASSERT_GE(feuille.size(), 2);
    EXPECT_EQ(feuille[0], (QStringList{"N° Contrat", "Client", "Échéance", "Montant dû", "Montant payé", "Solde", "Statut"}));
    EXPECT_EQ(feuille[1].mid(3), (QStringList{"100000.0", "0.0", "100000.0", "En retard"}));
    EXPECT_EQ(feuille[1][2], formaterDateFr(impayes.first().valeur(u"date_echeance")));
}

TEST_F(RecouvrementTest, PlansDePaiement)
{
    const qint64 l = location(100000, proprietaire(10));
    const qint64 e = echeance(l, 1);
    const QList<QPair<std::function<void()>, QString>> cas{
        {[&] { service.creerPlanPaiement(e, "2024-01-31", std::nullopt, 0); }, "Le nombre d'échéances doit être compris entre 1 et 36."},
        {[&] { service.creerPlanPaiement(e, "2024-01-31", std::nullopt, 37); }, "Le nombre d'échéances doit être compris entre 1 et 36."},
        {[&] { service.creerPlanPaiement(e, "31/01/2024", std::nullopt, 3); }, "La date de début est invalide (AAAA-MM-JJ)."},
        {[&] { service.creerPlanPaiement(e, "2024-01-31", QString(256, u'm'), 3); }, "Le motif est trop long (255 caractères maximum)."},
        {[&] { service.creerPlanPaiement(e + 9999, "2024-01-31", std::nullopt, 3); }, "Échéance introuvable."},
    };
    for (const auto& [f, m] : cas)
        EXPECT_EQ(refus(f), m);
    // Two plans for one instalment at once: one is made.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceRecouvrement(b).creerPlanPaiement(e, " 2024-01-31 ", "  ", 3);
        return QString();
    });
    // Either workstation may win, so the messages are sorted before comparing; the winner's empty
    // one comes first.
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Un plan de paiement actif existe déjà pour cette échéance."}));
    const Lignes plan = service.lignesPlans(e);
    ASSERT_EQ(plan.size(), 3);
    QStringList vues;
    for (const Ligne& p : plan)
        vues << p[u"date_prevue"] + u' ' + p[u"montant_prevu"] + u' ' + p[u"pstatut"];
    // 100000 / 3 does not fall on whole cents: two lines get 33333.33 and the last takes the rest,
    // 33333.34, so the sum stays 100000. Months are counted from the start date: 31 January gives
    // 29 February, then 31 March, where stepping from the previous line would give 29 March.
    EXPECT_EQ(vues, (QStringList{"2024-01-31 33333.33 actif", "2024-02-29 33333.33 actif", "2024-03-31 33333.34 actif"}));
    const qint64 ligne1 = lireEntier(plan[0][u"id"]);

    EXPECT_EQ(refus([&] { service.encaisserLignePlan(ligne1, "especes", std::nullopt, 0); }), "Le montant doit être positif.");
    EXPECT_EQ(refus([&] { service.encaisserLignePlan(ligne1, "cash", std::nullopt, 1); }), "Mode de paiement invalide.");
    EXPECT_EQ(refus([&] { service.encaisserLignePlan(ligne1 + 999, "especes", std::nullopt, 1); }), "Ligne de plan introuvable.");
    EXPECT_EQ(service.encaisserLignePlan(ligne1, "especes", std::nullopt, 20000), "Paiement du plan enregistré.");
    EXPECT_EQ(texte("SELECT statut FROM im_plan_paiement_echeances WHERE id = :i", {{"i", ligne1}}), "partielle");
    service.encaisserLignePlan(ligne1, " especes ", "R1", 13333.33);
    EXPECT_EQ(texte("SELECT CONCAT(statut, ' ', montant_paye) FROM im_plan_paiement_echeances WHERE id = :i", {{"i", ligne1}}), "payee 33333.33");
    EXPECT_EQ(texte("SELECT CONCAT(statut, ' ', montant_paye) FROM im_echeances_loyer WHERE id = :i", {{"i", e}}), "partielle 33333.33");
    // The commission follows each payment, not the line's total: 10 % of the last 13333.33 is
    // 1333.33, which leaves the owner 12000.00.
    EXPECT_EQ(texte("SELECT CONCAT(montant_commission, ' ', montant_net) FROM im_commissions ORDER BY id DESC LIMIT 1"), "1333.33 12000.00");
    // A line paid meanwhile by another workstation is refused.
    EXPECT_EQ(refus([&] { service.encaisserLignePlan(ligne1, "especes", std::nullopt, 1); }), "Cette ligne de plan est déjà payée.");
    const qint64 ligne2 = lireEntier(plan[1][u"id"]), ligne3 = lireEntier(plan[2][u"id"]);
    service.encaisserLignePlan(ligne2, "especes", std::nullopt, 33333.33);
    EXPECT_EQ(texte("SELECT CONCAT(montant_commission, ' ', montant_net) FROM im_commissions ORDER BY id DESC LIMIT 1"), "3333.33 30000.00");
    const qint64 paiement = lireEntier(texte("SELECT MAX(id) FROM im_paiements"));
    EXPECT_EQ(lignes("ImPaiement", paiement), (QStringList{"530000 debit 33333.33", "706000 credit 33333.33"}));
    EXPECT_EQ(compter("im_factures"), 0);
    // The last line brings the instalment to 33333.33 + 33333.33 + 33333.34 = 100000, which closes
    // both the plan and the instalment.
    service.encaisserLignePlan(ligne3, "especes", std::nullopt, 33333.34);
    EXPECT_EQ(texte("SELECT CONCAT(p.statut, ' ', e.statut) FROM im_plans_paiement p JOIN im_echeances_loyer e ON e.id = p.echeance_id"),
              "termine payee");
    EXPECT_EQ(refus([&] { service.creerPlanPaiement(e, "2024-01-31", std::nullopt, 1); }),
              "Cette échéance n'a aucun solde à rééchelonner.");
    // Once finished, a new plan for what remains.
    base().executer("UPDATE im_echeances_loyer SET montant_paye = 90000, statut = 'partielle' WHERE id = :i", {{"i", e}});
    // Accepted because the first plan is termine, no longer actif, and 10000 is owed again.
    // Starting in November makes the third line cross into the next year.
    EXPECT_EQ(service.creerPlanPaiement(e, "2024-11-15", std::nullopt, 3), "Plan de paiement créé.");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(date_prevue ORDER BY numero) FROM im_plan_paiement_echeances WHERE plan_id = (SELECT MAX(id) "
                    "FROM im_plans_paiement)"),
              "2024-11-15,2024-12-15,2025-01-15");

    // A closed month: the collection stays, the note says why nothing was posted.
    const Lignes nouveau = service.lignesPlans(e);
    base().executer("INSERT INTO clotures_mensuelles (exercice_id, mois, annee, is_cloture, created_at, updated_at) VALUES (:e, :m, :a, "
                    "1, NOW(), NOW())",
                    {{"e", exercice}, {"m", aujourdhui.month()}, {"a", aujourdhui.year()}});
    // lignesPlans also returns the finished plan's three lines, so index 3 is the first line of
    // the new plan.
    EXPECT_EQ(service.encaisserLignePlan(lireEntier(nouveau[3][u"id"]), "especes", std::nullopt, 1),
              "Paiement du plan enregistré. (comptabilisation non effectuée : Impossible de créer une écriture : le mois comptable est "
              "clôturé.)");
    connecterAvec({"immobilier.locations.manage"});
    EXPECT_EQ(refus([&] { service.balayerRetards(); }), refusDroit);
}

// Eight workstations reschedule one instalment at once: one active plan.
TEST_F(RecouvrementTest, HuitPostesCreentUnPlanPourUneEcheance)
{
    const QString existe = QStringLiteral("Un plan de paiement actif existe déjà pour cette échéance.");
    // Each round uses a fresh instalment; repeating the race gives the workstations more chances
    // to interleave differently.
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 e = echeance(location(), 1);
        const QStringList r = course(8, [&](BaseDonnees& b, int) { ServiceRecouvrement(b).creerPlanPaiement(e, "2030-01-31", std::nullopt, 3); });
        EXPECT_EQ(succesCourse(r), 1) << "tour " << tour << "\n" << r.join(u'\n').toStdString();
        // The seven losers must get the business refusal: a raw deadlock or duplicate-key error
        // reaching the caller would fail here.
        for (const QString& m : r)
            EXPECT_TRUE(m.isEmpty() || m == existe) << m.toStdString();
        EXPECT_EQ(texte("SELECT COUNT(*) FROM im_plans_paiement WHERE echeance_id = :e AND statut = 'actif'", {{"e", e}}), "1")
            << "tour " << tour;
    }
}

// A reminder or a promise recorded while its instalment is being deleted waits, then is refused: nothing names an instalment that
// is gone.
TEST_F(RecouvrementTest, EcheanceSupprimeePendantLeSuivi)
{
    // Tomorrow satisfies the rule on promised dates, which leaves the vanished instalment as the
    // ground for refusal.
    const QString demain = texte("SELECT CURDATE() + INTERVAL 1 DAY");
    struct Cas {
        const char* table;
        std::function<void(ServiceRecouvrement&, qint64)> ecrire;
    };
    const Cas cas[] = {
        {"im_relances", [](ServiceRecouvrement& s, qint64 e) { s.enregistrerRelance(e, "sms", std::nullopt); }},
        {"im_promesses_paiement", [&](ServiceRecouvrement& s, qint64 e) { s.enregistrerPromesse(e, std::nullopt, demain, 1000); }},
    };
    for (const Cas& c : cas) {
        const qint64 e = echeance(location(), 1);
        const QString r = ecritureDuranteSuppressionDe(parametresBase(), {QStringLiteral("im_echeances_loyer"), e}, [&](BaseDonnees& b) {
            ServiceRecouvrement s(b);
            c.ecrire(s, e);
        });
        EXPECT_EQ(r, QStringLiteral("Échéance introuvable.")) << c.table;
        EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE echeance_id = :e").arg(QString::fromLatin1(c.table)), {{"e", e}}), "0")
            << c.table;
    }
}

} // namespace
