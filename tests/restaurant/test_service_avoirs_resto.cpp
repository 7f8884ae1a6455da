/*
 * Checks credit notes on paid restaurant sales: who may write one, on which sale, with which
 * reason, and up to what amount. The rule that runs through the tests is that the notes of a sale
 * never add up to more than its total, whether they are written one after the other or by several
 * workstations at once. Sales are inserted straight into the database by vendre(), so their till
 * type, status and total are under control. A refusal is compared by its exact text and must leave
 * no row behind.
 */
#include "restaurant/outils_test_caisse_resto.h"
#include "restaurant/services/service_avoirs_resto.h"
#include "support/montants_hostiles.h"

using namespace resto_test;

namespace {

class TestAvoirsResto : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        preparerCaisseResto(base());
        base().executer(QStringLiteral("DELETE FROM avoirs_resto"));
        connecterAvec({QStringLiteral("resto.ventes.generer_avoir")});
        // The reasons are inserted against their display order: 'autre' first with order 2,
        // 'erreur' second with order 1. A list sorted by id would therefore fail the check on
        // "Erreur".
        autre = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle, ordre) VALUES ('autre', 'Autre', 2)"));
        erreur = inserer(base(), QStringLiteral("INSERT INTO motifs_annulation (code, libelle, ordre) VALUES ('erreur', 'Erreur', 1)"));
        vente = vendre(QStringLiteral("resto"), QStringLiteral("valide"), 1000);
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    // Inserts a sale without going through the till. The counter is static, so numbers stay unique
    // across tests; the braces are evaluated left to right, so the ticket reuses the number just
    // raised, as in VR90000001 and R01/1.
    qint64 vendre(const QString& type, const QString& statut, double total, bool supprimee = false)
    {
        static int n = 0;
        return inserer(base(), QStringLiteral("INSERT INTO ventes (numvente, numTicket, type_caisse, statut, totalVente, "
                                              "dateValidation, deleted_at) VALUES (:n, :t, :tc, :s, :tot, NOW(), IF(:d, NOW(), NULL))"),
                       {{"n", QStringLiteral("VR9%1").arg(++n, 7, 10, QChar(u'0'))}, {"t", QStringLiteral("R01/%1").arg(n)},
                        {"tc", type}, {"s", statut}, {"tot", total}, {"d", supprimee}});
    }
    QString v(const QString& sql) { return valeur(base(), sql); }
    ServiceAvoirsResto s{base()};
    qint64 autre = 0, erreur = 0, vente = 0;
};

TEST_F(TestAvoirsResto, RefusEtPlafond)
{
    const qint64 caisse = vendre(QStringLiteral("caisse"), QStringLiteral("valide"), 500);
    const qint64 ouverte = vendre(QStringLiteral("resto"), QStringLiteral("encours"), 500);
    const qint64 supprimee = vendre(QStringLiteral("resto"), QStringLiteral("valide"), 500, true);
    const QString pasFacturee = QStringLiteral("Un avoir ne se génère que sur une vente déjà facturée.");
    struct Cas {
        QString detail;
        qint64 motif;
        qint64 vente;
        double montant;
        QString attendu;
    };
    // Each row breaks one rule and is valid otherwise. In the last one 1000.002 is shown as 1000
    // but still exceeds the total, so the amount is not compared as it is displayed.
    const QList<Cas> cas = {
        {"", erreur, vente, 0, "Le montant de l'avoir doit être positif."},
        {"", erreur, caisse, 100, pasFacturee},
        {"", erreur, ouverte, 100, pasFacturee},
        {"", erreur, supprimee, 100, pasFacturee},
        {"", 999999, vente, 100, "Le motif d'annulation est introuvable."},
        {"   ", autre, vente, 100, "Merci de préciser le motif (\"Autre\" sélectionné)."},
        {QString(256, u'x'), erreur, vente, 100, "Le détail est trop long (255 caractères maximum)."},
        {"", erreur, vente, 1000.002, "Le cumul des avoirs (1000) dépasserait le total de la vente (1000)."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { s.genererAvoir(c.detail, c.motif, c.vente, c.montant); }), c.attendu) << c.attendu.toStdString();
    // None of the refusals above may have written a note.
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM avoirs_resto")), "0");

    // A quote, a backslash, something like a named parameter and an emoji must come back
    // unchanged.
    const QString hostile = QStringLiteral("l'apostrophe \\ :x 🧾");
    // 400 and 600 reach the cap of 1000 exactly, which is allowed; one cent more is refused.
    s.genererAvoir(hostile, autre, vente, 400);
    s.genererAvoir(QStringLiteral("non gardé"), erreur, vente, 600);
    EXPECT_EQ(refus([&] { s.genererAvoir({}, erreur, vente, 0.01); }),
              "Le cumul des avoirs (1000) dépasserait le total de la vente (1000).");
    // The detail is kept with the reason 'autre' only; with another reason it is dropped and
    // stored as NULL, shown here as a dash.
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(detail, '-') ORDER BY id SEPARATOR '|') FROM avoirs_resto")),
              hostile + "|-");
    // Their author is the logged-in account.
    EXPECT_EQ(v(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT user_id) FROM avoirs_resto")), QString::number(idUtilisateurCourant()));
    EXPECT_EQ(v(QStringLiteral("SELECT donnees_apres FROM audit_logs WHERE action = 'avoir_genere' ORDER BY id LIMIT 1")),
              QStringLiteral("{\"montant\":\"400.00\",\"vente_id\":%1}").arg(vente));
    // Nothing else moves: the sale stays paid.
    EXPECT_EQ(v(QStringLiteral("SELECT statut FROM ventes WHERE id = %1").arg(vente)), "valide");

    const QList<VenteFacturee> ventes = s.listerVentesFacturees(QString());
    ASSERT_EQ(ventes.size(), 1);
    EXPECT_EQ(ventes.first().avoirs, 1000);
    // The percent sign is searched as a plain character; as a wildcard it would match the sale.
    EXPECT_TRUE(s.listerVentesFacturees(QStringLiteral("%")).isEmpty());
    const QList<AvoirResto> avoirs = s.listerAvoirs();
    ASSERT_EQ(avoirs.size(), 2);
    // The latest note comes first. For 'autre' the list shows the typed detail in place of the
    // label.
    EXPECT_EQ(avoirs.first().motif, "Erreur");
    EXPECT_EQ(avoirs.last().motif, hostile);
    EXPECT_EQ(s.listerMotifsAnnulation().first().libelle, "Erreur");

    connecterAvec({});
    EXPECT_EQ(refus([&] { s.genererAvoir({}, erreur, vente, 1); }),
              "Impossible d'annuler un article d'une vente déjà facturée. Contactez la comptabilité pour un avoir.");
}

TEST_F(TestAvoirsResto, DeuxAvoirsSimultanesAuDelaDuPlafond)
{
    // Each workstation writes through its own connection b. Alone, each 600 fits under 1000;
    // together they make 1200, so the second one must see the first.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceAvoirsResto(b).genererAvoir({}, erreur, vente, 600);
        return QString();
    });
    // Either workstation may win, so the outcomes are compared as a set: one success and one
    // refusal.
    EXPECT_EQ(QSet<QString>(r.begin(), r.end()),
              (QSet<QString>{QString(), QStringLiteral("Le cumul des avoirs (1200) dépasserait le total de la vente (1000).")}));
    EXPECT_EQ(v(QStringLiteral("SELECT SUM(montant) FROM avoirs_resto")), "600.00");
}

// Eight workstations at once, each a credit note of 600 on a sale of 1 000: one passes.
TEST_F(TestAvoirsResto, HuitPostesAvoirsAuDelaDuPlafond)
{
    const QString plafond = QStringLiteral("Le cumul des avoirs (1200) dépasserait le total de la vente (1000).");
    for (int tour = 0; tour < 6; ++tour) {
        // A new sale each round gives the cap its full room again.
        const qint64 facturee = vendre(QStringLiteral("resto"), QStringLiteral("valide"), 1000);
        const QStringList r = course(8, [&](BaseDonnees& b, int) { ServiceAvoirsResto(b).genererAvoir({}, erreur, facturee, 600); });
        EXPECT_EQ(succesCourse(r), 1) << "tour " << tour << "\n" << r.join(u'\n').toStdString();
        for (const QString& m : r)
            EXPECT_TRUE(m.isEmpty() || m == plafond) << m.toStdString();
        EXPECT_EQ(v(QStringLiteral("SELECT SUM(montant) FROM avoirs_resto WHERE vente_id = %1").arg(facturee)), "600.00") << "tour " << tour;
    }
}

TEST_F(TestAvoirsResto, MontantsQuAucuneColonneNeTient)
{
    // The total is raised far above 1000 so that large amounts meet the check on the amount itself
    // and not the cap.
    base().executer(QStringLiteral("UPDATE ventes SET totalVente = 9999999999999 WHERE id = :v"), {{"v", vente}});
    for (const MontantHostile& h : montantsHostiles) {
        const QString r = refus([&] { s.genererAvoir({}, erreur, vente, h.valeur); });
        EXPECT_TRUE(estRefusMontant(r, "Le montant de l'avoir")) << h.texte << " : " << r.toStdString();
    }
    EXPECT_EQ(v(QStringLiteral("SELECT COUNT(*) FROM avoirs_resto")), "0");
}

} // namespace
