/*
 * Checks the owners' commission rates, the totals on their detail page and the payouts made from
 * their commissions. Rents are taken through `locations`, which creates the commissions, and
 * `service` then lists them or gathers them into a payout that is first a draft and then carried
 * out. Payment dates are rewritten after the fact, because periods are matched on them. Since a
 * commission goes into one payout, the order of the generations inside a test matters.
 */
#include "realestate/base_loyers_test.h"
#include "realestate/services/service_proprietaires.h"
#include "support/montants_hostiles.h"

namespace {

class ProprietairesTest : public BaseLoyersTest {
protected:
    // Built for each test on the shared connection; the race tests create their own instance on
    // the connection they are given.
    ServiceProprietaires service{base()};
    // A rent of `montant` paid on the day `jour` (AAAA-MM-JJ HH:MM:SS).
    void loyerPaye(qint64 l, double montant, const QString& jour)
    {
        // Paying without an instalment lets one lease take several rents in a row. The owner's
        // rate must be set beforehand for a commission to be created.
        locations.encaisserEcheance(l, std::nullopt, "especes", std::nullopt, montant);
        // The payment is redated once it exists. MAX(id) has to be that payment, and the extra
        // level `t` is there because MySQL refuses an UPDATE whose subquery reads the same table
        // directly.
        base().executer("UPDATE im_paiements SET date_paiement = :d WHERE id = (SELECT id FROM (SELECT MAX(id) AS id FROM im_paiements) t)",
                        {{"d", jour}});
    }
};

TEST_F(ProprietairesTest, TauxEtDetail)
{
    const qint64 sansProfil = client("Bamba");
    // Gives the first client a property without an owner's profile, which is enough to appear in
    // the list.
    location(1000, sansProfil);
    const qint64 avecProfil = proprietaire(std::nullopt);
    auto noms = [&] {
        QStringList r;
        for (const auto& p : service.listerProprietaires())
            r << p.libelle;
        return r;
    };
    EXPECT_EQ(noms(), (QStringList{"Bamba", QStringLiteral("Propriétaire %1").arg(2)}));
    // Without a profile the rate is absent, which is not the same as a rate of 0.
    EXPECT_FALSE(service.chargerDetail(sansProfil, "", "").taux);
    for (const auto& [taux, m] : QList<QPair<double, QString>>{{-1, "Le taux de commission doit être compris entre 0 et 100."},
                                                               {150, "Le taux de commission doit être compris entre 0 et 100."},
                                                               {100.01, "Le taux de commission doit être compris entre 0 et 100."}})
        EXPECT_EQ(refus([&] { service.definirTauxCommission(sansProfil, taux); }), m);
    EXPECT_EQ(refus([&] { service.definirTauxCommission(avecProfil + 99, 5); }), "Propriétaire introuvable.");
    EXPECT_EQ(service.definirTauxCommission(sansProfil, 12.5), "Taux de commission mis à jour.");
    // 0 and 100 are both accepted, so the bounds are inclusive. An absent value erases the rate of
    // 100 just set.
    service.definirTauxCommission(sansProfil, 0);
    service.definirTauxCommission(avecProfil, 100);
    service.definirTauxCommission(avecProfil, std::nullopt);
    // The first owner's profile was created when a rate was set. It holds a true 0, while the
    // second holds NULL, made visible by COALESCE because GROUP_CONCAT would skip it.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(COALESCE(taux_commission_defaut, 'NULL') ORDER BY client_id) FROM im_proprietaires_profils"),
              "0.000,NULL");
    service.definirTauxCommission(sansProfil, 10);

    const qint64 l = location(1000, sansProfil);
    loyerPaye(l, 1000, "2025-03-01 08:00:00");
    loyerPaye(l, 2000, "2025-03-10 23:59:59");
    loyerPaye(l, 3000, "2025-03-20 12:00:00");
    // Puts the number of commissions, rents, commission total and net total into one string; the
    // nets are the rents less the commissions.
    auto total = [&](const QString& du, const QString& au) {
        const DetailProprietaire d = service.chargerDetail(sansProfil, du, au);
        return QStringLiteral("%1 %2 %3 %4").arg(d.commissions.size()).arg(d.totalLoyers).arg(d.totalCommissions).arg(d.totalNets);
    };
    EXPECT_EQ(total("", ""), "3 6000 600 5400");
    EXPECT_EQ(total("2025-03-10", ""), "2 5000 500 4500");
    // An end date covers its whole day: the payment of 10 March at 23:59:59 is counted, giving
    // 1000 + 2000 = 3000. Comparing with midnight would lose it.
    EXPECT_EQ(total("", "2025-03-10"), "2 3000 300 2700");
    EXPECT_EQ(refus([&] { service.chargerDetail(sansProfil, "2024-02-30", ""); }), "Date invalide (AAAA-MM-JJ).");
    const DetailProprietaire d = service.chargerDetail(sansProfil, "", "");
    EXPECT_EQ(*d.taux, 10);
    // The most recent commission comes first, that of the 3000 paid on 20 March.
    EXPECT_EQ(d.commissions.first()[u"montant_loyer"], "3000.00");
    EXPECT_FALSE(d.commissions.first()[u"numero_contrat"].isEmpty());
}

// At 10 %, the March rent leaves the owner 90 000 and the April one 45 000; the payouts below use
// up these two commissions in turn.
TEST_F(ProprietairesTest, Reversements)
{
    const qint64 p = proprietaire(10);
    const qint64 l = location(100000, p);
    loyerPaye(l, 100000, "2025-03-10 23:59:59");
    loyerPaye(l, 50000, "2025-04-02 09:00:00");
    // No payout exists yet, but a wrong mode or an overlong reference for payout 1 is reported as
    // such, so the input is checked before the payout is looked up.
    const QList<QPair<std::function<void()>, QString>> cas{
        {[&] { service.genererReversement(p, "2025-03-32", "2025-03-31", 0); }, "La période est invalide (AAAA-MM-JJ)."},
        {[&] { service.genererReversement(p, "2025-03-10", "2025-03-09", 0); },
         "La fin de période doit être postérieure ou égale au début."},
        {[&] { service.genererReversement(p, "2025-03-01", "2025-03-31", -1); },
         "Les frais supplémentaires ne peuvent pas être négatifs."},
        {[&] { service.genererReversement(p, "2025-05-01", "2025-05-31", 0); }, "Aucune commission à reverser sur cette période."},
        {[&] { service.effectuerReversement(1, "Virement", std::nullopt); }, "Mode de paiement invalide."},
        {[&] { service.effectuerReversement(1, "virement", QString(101, u'r')); }, "La référence est trop longue (100 caractères maximum)."},
        {[&] { service.effectuerReversement(999999, "virement", std::nullopt); }, "Reversement introuvable."},
    };
    for (const auto& [f, m] : cas)
        EXPECT_EQ(refus(f), m);
    for (const MontantHostile& h : montantsHostiles)
        EXPECT_TRUE(estRefusMontant(refus([&] { service.genererReversement(p, "2025-03-01", "2025-03-31", h.valeur); }),
                                    "Les frais supplémentaires"))
            << h.texte;
    EXPECT_EQ(compter("im_reversements_proprietaires"), 0);

    // A one-day period takes the payment made at the end of the day.
    EXPECT_EQ(service.genererReversement(p, "2025-03-10", "2025-03-10", 0), "Reversement généré (brouillon) : 90000.0 à verser.");
    // The wider period includes the same commission, but the draft already holds it, so nothing is
    // left to pay out.
    EXPECT_EQ(refus([&] { service.genererReversement(p, "2025-03-01", "2025-03-31", 0); }),
              "Aucune commission à reverser sur cette période.");
    const qint64 r = lireEntier(texte("SELECT id FROM im_reversements_proprietaires"));
    QStringList course = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // A reference of 100 spaces is within the length limit and counts as blank once trimmed,
        // so NULL is stored.
        ServiceProprietaires(b).effectuerReversement(r, "virement", QString(100, u' '));
        return QString();
    });
    // Either workstation may win. Sorting puts the empty string, the success, first and makes the
    // comparison independent of the order.
    course.sort();
    EXPECT_EQ(course, (QStringList{"", "Ce reversement a déjà été effectué."}));
    EXPECT_EQ(texte("SELECT CONCAT(statut, ' ', mode, ' ', COALESCE(reference, 'NULL')) FROM im_reversements_proprietaires"),
              "effectue virement NULL");
    EXPECT_EQ(lignes("ImReversementProprietaire", r), (QStringList{"467100 debit 90000.00", "512000 credit 90000.00"}));
    // The March commission follows its payout to "reversee"; the April one is outside the period
    // and keeps its status.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(statut ORDER BY id) FROM im_commissions"), "reversee,calculee");

    // Fees above the share: a negative net, done without posting.
    EXPECT_EQ(service.genererReversement(p, "2025-04-01", "2025-04-30", 45000.5),
              "Reversement généré (brouillon) : -0.5 à verser.");
    // 45 000 less fees of 45 000.50 gives the net of -0.5. The payout can still be marked as done,
    // but there is no money to post.
    const qint64 r2 = lireEntier(texte("SELECT MAX(id) FROM im_reversements_proprietaires"));
    EXPECT_EQ(service.effectuerReversement(r2, "especes", "REF"), "Reversement effectué.");
    EXPECT_TRUE(lignes("ImReversementProprietaire", r2).isEmpty());

    // A closed month keeps the payout done and says so.
    const qint64 l2 = location(1000, p);
    loyerPaye(l2, 1000, "2025-06-01 10:00:00");
    service.genererReversement(p, "2025-06-01", "2025-06-01", 0);
    // Closes the current month after the June draft is generated. The payout is posted in that
    // month and not in the period it covers, so the refusal concerns the posting while the payout
    // stays done.
    base().executer("INSERT INTO clotures_mensuelles (exercice_id, mois, annee, is_cloture, created_at, updated_at) VALUES (:e, :m, :a, "
                    "1, NOW(), NOW())",
                    {{"e", exercice}, {"m", aujourdhui.month()}, {"a", aujourdhui.year()}});
    EXPECT_EQ(service.effectuerReversement(lireEntier(texte("SELECT MAX(id) FROM im_reversements_proprietaires")), "especes", std::nullopt),
              "Reversement effectué (comptabilisation non effectuée : Impossible de créer une écriture : le mois comptable est clôturé.).");

    // Overlapping generations from two workstations take each commission once.
    const qint64 l3 = location(1000, p);
    // Four rents on 1 to 4 July. The month is closed by now, so their postings are refused, but
    // the commissions exist and can be paid out.
    for (int i = 0; i < 4; ++i)
        loyerPaye(l3, 1000, QStringLiteral("2025-07-0%1 10:00:00").arg(i + 1));
    QStringList g = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceProprietaires(b).genererReversement(p, "2025-07-01", "2025-07-31", 0);
        return QString();
    });
    g.sort();
    EXPECT_EQ(g, (QStringList{"", "Aucune commission à reverser sur cette période."}));
    // The four commissions point to one payout: the workstation that came second found none left
    // and did not take part of them.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT reversement_id) FROM im_commissions WHERE location_id = :l", {{"l", l3}}), "1");

    // Comes last because the remaining calls run with this user's rights: viewing still lists the
    // owners, while generating a payout or changing a rate is refused.
    connecterAvec({"immobilier.proprietaires.view"});
    EXPECT_EQ(refus([&] { service.genererReversement(p, "2025-01-01", "2025-12-31", 0); }), refusDroit);
    EXPECT_EQ(refus([&] { service.definirTauxCommission(p, 1); }), refusDroit);
    EXPECT_FALSE(service.listerProprietaires().isEmpty());
}

} // namespace
