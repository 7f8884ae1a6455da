/*
 * Checks the figures the cash book gives for a period: indicators, results per cashier, detected
 * anomalies and the written summary. The tests place sales, deposits and sessions on or just
 * around one fixed day, then ask the service about that day alone. Many values sit right on a
 * threshold, so that a limit moved by one step makes a test fail. The sales carry no session, so
 * they feed the period totals without changing a session's expected cash.
 */
#include "till/journees/services/service_brouillard_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/outils_test_caisse.h"

using namespace caisse_test;

namespace {

// The default dates of the helpers fall on this day; a test passes another date when a row must
// stay outside the period.
const QDate jour(2025, 3, 5);

class PeriodeTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCaisse(base());
        base().executer(QStringLiteral("DELETE FROM versements"));
        // An approved correction replaces the declaration of its session, so a leftover one could
        // change the gaps counted here.
        base().executer(QStringLiteral("DELETE FROM regularisations_cloture"));
        connecterAvec({QStringLiteral("caisse.brouillard.view")});
    }
    void TearDown() override { deconnecter(); }
    // The number is "S" followed by the opening time, which lets the tests write out the expected
    // messages in full. Two sessions opened at the same time therefore share a number. An empty
    // `fermee` is stored as NULL, that is, not closed.
    qint64 session(qint64 vendeur, const QString& statut, double ecart, const QString& ouverte, const QString& fermee = {},
                   double fond = 0, const QString& type = QStringLiteral("caisse"))
    {
        return base().transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, statut, ecart, montantDeclare, "
                                              "montantTrouveCaisse, type_caisse, created_at, dateHeureFermeture) VALUES "
                                              "(CONCAT('S', :o), :v, :v, :s, :e, 0, :fd, :t, :o, NULLIF(:f, ''))"),
                               {{"v", QString::number(vendeur)}, {"s", statut}, {"e", ecart}, {"o", ouverte}, {"f", fermee},
                                {"fd", fond}, {"t", type}}).dernierIdInsere;
        });
    }
    // The cash column gets the total for a sale in "Espece" and 0 for other modes, with no change
    // given.
    void vente(qint64 user, const QString& statut, double total, const QString& mode = QStringLiteral("Espece"),
               const QString& type = QStringLiteral("caisse"), const QString& date = QStringLiteral("2025-03-05 10:00:00"))
    {
        base().executer(QStringLiteral("INSERT INTO ventes (user_id, statut, totalVente, espece, monnaie, modePaiement, type_caisse, created_at) "
                                       "VALUES (:u, :s, :t, IF(:m = 'Espece', :t, 0), 0, :m, :tc, :d)"),
                        {{"u", user}, {"s", statut}, {"t", total}, {"m", mode}, {"tc", type}, {"d", date}});
    }
    // Without `s` the deposit is stored with a NULL session: it counts among the outflows of the
    // period but weighs on no session's balance.
    void versement(double montant, const QString& date = QStringLiteral("2025-03-05 12:00:00"), std::optional<qint64> s = {})
    {
        base().executer(QStringLiteral("INSERT INTO versements (numero, dateVersement, vendeur, createur, montant, session_id) "
                                       "VALUES ('V', :d, 7, 7, :m, :s)"), {{"d", date}, {"m", montant}, {"s", s ? QVariant(*s) : QVariant()}});
    }
    // Keeps the alerts of one level in the order received. Comparing whole lists means that an
    // unexpected extra alert fails the test as well.
    QStringList messages(const QList<AlerteControle>& a, const QString& niveau)
    {
        QStringList m;
        for (const AlerteControle& x : a)
            if (x.niveau == niveau)
                m << x.message;
        return m;
    }
    ServiceBrouillardCaisse service{base()};
};

TEST_F(PeriodeTest, JourSansActivite)
{
    // A day without data still gives the turnover line and the line on gaps, but names no best
    // cashier and mentions no anomaly.
    const SyntheseControle s = service.syntheseControle(jour, jour);
    EXPECT_EQ(s.lignes, (QStringList{QStringLiteral("Chiffre d'affaires de 0 FCFA réalisé sur 0 ticket(s)."),
                                     QStringLiteral("Aucun écart de caisse non justifié sur cette période.")}));
    EXPECT_TRUE(s.alertes.isEmpty());
    EXPECT_TRUE(service.indicateursPeriode(jour, jour, std::nullopt).repartition.isEmpty());
    EXPECT_TRUE(service.chiffresCaissiers(jour, jour, std::nullopt).isEmpty());
}

TEST_F(PeriodeTest, AnomaliesPlantees)
{
    // Kouassi: 3 cancellations; Traoré: 2 only.
    for (int i = 0; i < 3; ++i)
        vente(7, QStringLiteral("annuler"), 100);
    // Both spellings of the cancelled status count, hence the 3 + 2 = 5 cancelled sales in the
    // summary below.
    vente(8, QStringLiteral("vente annulée"), 100);
    vente(8, QStringLiteral("annuler"), 100);
    // Outflows 100, 100, 700: 700 is above twice the average 300.
    versement(100);
    versement(100);
    versement(700);
    // A session whose expected cash goes below 0 (a deposit larger than its cash).
    const qint64 negatif = session(8, QStringLiteral("Ouvert"), 0, QStringLiteral("2025-03-05 07:00:00"));
    // Dated the day before, this deposit stays out of the average of the day's outflows, which
    // must remain (100 + 100 + 700) / 3 = 300. It still counts for its session, whose expected
    // cash becomes 0 - 50 = -50.
    versement(50, QStringLiteral("2025-03-04 12:00:00"), negatif);
    // Recurring gaps of Kouassi; late closings: 13 hours, after 23:00; 12h59 and "Pas de vente" are not late.
    session(7, QStringLiteral("Fermer"), -0.01, QStringLiteral("2025-03-05 08:00:00"), QStringLiteral("2025-03-05 21:00:00"));
    // Its gap of 500 joins the one of -0.01 above to make two sessions in gap for Kouassi, so the
    // smallest difference counts. It raises no late closing alert, even after more than 15 hours.
    session(7, QStringLiteral("Pas de vente"), 500, QStringLiteral("2025-03-05 08:00:00"), QStringLiteral("2025-03-05 23:30:00"));
    // Open for only 55 minutes, so the closing hour alone makes it late.
    session(8, QStringLiteral("Fermer"), 0, QStringLiteral("2025-03-05 22:10:00"), QStringLiteral("2025-03-05 23:05:00"));
    session(8, QStringLiteral("Fermer"), 0, QStringLiteral("2025-03-05 08:00:00"), QStringLiteral("2025-03-05 20:59:00"));

    const QList<AlerteControle> a = service.detecterAnomalies(jour, jour);
    EXPECT_EQ(messages(a, QStringLiteral("warning")),
              (QStringList{QStringLiteral("Kouassi a annulé 3 ventes sur la période — à vérifier."),
                           QStringLiteral("Kouassi a 2 sessions en écart sur la période — écarts récurrents.")}));
    EXPECT_EQ(messages(a, QStringLiteral("danger")),
              (QStringList{QStringLiteral("Solde théorique négatif (-50 FCFA) sur la session S2025-03-05 07:00:00.")}));
    // The closing at 21:00 comes exactly 13 hours after the opening: the limit itself is already
    // late, whereas 12h59 passes.
    EXPECT_EQ(messages(a, QStringLiteral("info")),
              (QStringList{QStringLiteral("Décaissement de 700 FCFA, largement au-dessus de la moyenne (300 FCFA) — à vérifier."),
                           QStringLiteral("Fermeture tardive de la session S2025-03-05 08:00:00 (05/03/2025 21:00)."),
                           QStringLiteral("Fermeture tardive de la session S2025-03-05 22:10:00 (05/03/2025 23:05).")}));

    const SyntheseControle s = service.syntheseControle(jour, jour);
    EXPECT_TRUE(s.lignes.contains(QStringLiteral("2 session(s) présentent un écart de caisse non encore justifié."))) << s.lignes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(s.lignes.contains(QStringLiteral("5 vente(s) annulée(s) sur cette période."))) << s.lignes.join(QStringLiteral(" | ")).toStdString();
    // Two warnings, one danger and three notices make 6.
    EXPECT_EQ(s.lignes.last(), QStringLiteral("6 anomalie(s) détectée(s) — voir le détail ci-dessous."));
}

TEST_F(PeriodeTest, IndicateursEtCaissiers)
{
    // Odd turns are paid in cash and even ones by card: 10 sales of 1000 for each mode.
    for (int i = 0; i < 20; ++i)
        vente(7, QStringLiteral("valide"), 1000, i % 2 ? QStringLiteral("Espece") : QStringLiteral("Carte"));
    for (int i = 0; i < 4; ++i)
        vente(7, QStringLiteral("annuler"), 100);
    vente(8, QStringLiteral("valide"), 5000, QStringLiteral("Espece"), QStringLiteral("resto"));
    // Midnight of the next day is the first moment outside the period, so these 999 must appear
    // nowhere.
    vente(8, QStringLiteral("valide"), 999, QStringLiteral("Espece"), QStringLiteral("caisse"), QStringLiteral("2025-03-06 00:00:00"));
    session(7, QStringLiteral("Fermer"), -500, QStringLiteral("2025-03-05 08:00:00"), QStringLiteral("2025-03-05 12:00:00"));
    session(7, QStringLiteral("Fermer"), 200, QStringLiteral("2025-03-05 13:00:00"), QStringLiteral("2025-03-05 18:00:00"));
    // The restaurant sale of 5000 isn't attached to this session, so its expected cash stays at
    // the float of 3000.
    session(8, QStringLiteral("Ouvert"), 0, QStringLiteral("2025-03-05 09:00:00"), {}, 3000, QStringLiteral("resto"));
    session(8, QStringLiteral("Ouvert"), 0, QStringLiteral("2025-03-04 09:00:00"), {}, 9999); // yesterday's: not today's

    const IndicateursPeriode i = service.indicateursPeriode(jour, jour, std::nullopt);
    // 20 x 1000 + 5000; the four cancelled sales add neither turnover nor tickets.
    EXPECT_DOUBLE_EQ(i.chiffreAffaires, 25000);
    EXPECT_EQ(i.tickets, 21);
    EXPECT_EQ(i.annulations, 4);
    EXPECT_EQ(i.sessionsOuvertes, 1);
    EXPECT_DOUBLE_EQ(i.soldeSessionsOuvertes, 3000);
    EXPECT_EQ(i.ecartsNonJustifies, 2);
    // Gaps are added with their sign, -500 + 200 = -300, so a surplus makes up for part of a
    // shortage.
    EXPECT_DOUBLE_EQ(i.ecartsTotal, -300);
    ASSERT_EQ(i.repartition.size(), 2);
    EXPECT_EQ(i.repartition.first().mode, QStringLiteral("Espece"));
    // Ten cash sales of 1000 at the till and the restaurant sale of 5000.
    EXPECT_DOUBLE_EQ(i.repartition.first().montant, 15000);
    // A till type narrows every figure, while std::nullopt takes them all. Both gaps belong to
    // "caisse" sessions, so none is left here.
    const IndicateursPeriode resto = service.indicateursPeriode(jour, jour, QStringLiteral("resto"));
    EXPECT_DOUBLE_EQ(resto.chiffreAffaires, 5000);
    EXPECT_EQ(resto.ecartsNonJustifies, 0);

    const QList<ChiffresCaissier> c = service.chiffresCaissiers(jour, jour, std::nullopt);
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].nom, QStringLiteral("Kouassi"));
    EXPECT_EQ(c[0].ventes, 20);
    EXPECT_DOUBLE_EQ(c[0].ticketMoyen, 1000);
    EXPECT_EQ(c[0].sessions, 2);
    EXPECT_DOUBLE_EQ(c[0].ecartTotal, -300);
    // 30.0 matches 4 cancellations plus 2 sessions in gap, set against 20 sales.
    EXPECT_DOUBLE_EQ(c[0].tauxErreur, 30.0);
    EXPECT_EQ(c[1].nom, QStringLiteral("Traoré"));
    // An id that matches no user is shown as a number instead of being refused.
    EXPECT_EQ(service.nomOuNumeroUtilisateur(4242), QStringLiteral("#4242"));
    // The ranking goes by turnover: 20 000 against 5 000 for Traoré.
    EXPECT_TRUE(service.syntheseControle(jour, jour).lignes.contains(
        QStringLiteral("Meilleur caissier de la période : Kouassi (20 000 FCFA de CA).")));
}

} // namespace
