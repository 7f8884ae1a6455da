/*
 * Tests the management of restaurant tables: the form and its limits, the single service table,
 * statuses and their history, the bin and final deletion, paired tablets and devices, and rights.
 * The fixture empties the restaurant data and signs in with the table rights; each test then
 * creates its tables through the service and reads the rows back with SQL. States that come from
 * elsewhere in the program, such as a till status, a merge or a paired tablet, are written
 * straight into the database. The last tests let several workstations act at once and check that
 * the rules still hold.
 */
#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_tables.h"

#include <QRegularExpression>

using namespace resto_test;

namespace {

class TestServiceTables : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderRestaurant(base());
        connecterAvec(droitsTables);
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    // Creates a table through the service, not by SQL, so the numbering, service-table and rights
    // rules apply to it too. A refusal comes out as an exception, which the rights test relies on.
    qint64 creer(const QString& numero, bool service = false, const QString& statut = QStringLiteral("libre"))
    {
        FicheTable f;
        f.numero = numero;
        f.estService = service;
        f.statut = statut;
        return ServiceTables(base()).creerTable(f);
    }
    ServiceTables s{base()};
};

TEST_F(TestServiceTables, ControlesDuFormulaireDansLeurOrdre)
{
    creer(QStringLiteral("B1"));
    // This table goes to the bin by SQL. Its number stays taken, because the table may be
    // restored, and the last case below expects C9 to be refused just as a number in use is.
    const qint64 binned = creer(QStringLiteral("C9"));
    base().executer(QStringLiteral("UPDATE table_restaurants SET deleted_at = NOW() WHERE id = :i"), {{"i", binned}});
    struct Cas {
        QString numero;
        QString nom;
        qint64 capacite;
        std::optional<qint64> ordre;
        QString statut;
        QString attendu;
    };
    const QString ok;
    // Limits are tested on both sides: 50 and 51 characters for the number, 100 and 101 for the
    // name. The name uses "é", two bytes in UTF-8, so a limit counted in bytes would refuse the
    // accepted case. "  B1 " shows that the number is trimmed before it is compared with those in
    // use.
    const QList<Cas> cas = {
        {"   ", "", 4, {}, "libre", "Le numéro de la table est requis."},
        {QString(50, u'7'), "", 4, {}, "libre", ok},
        {QString(51, u'8'), "", 4, {}, "libre", "Le numéro de la table est trop long (50 caractères maximum)."},
        {"N1", QString(100, u'é'), 4, {}, "libre", ok},
        {"N2", QString(101, u'é'), 4, {}, "libre", "Le nom est trop long (100 caractères maximum)."},
        {"N3", "", 0, {}, "libre", "La capacité doit être d'au moins 1 place."},
        {"N4", "", 2, -1, "libre", "L'ordre ne peut pas être négatif."},
        {"N5", "", 2, 0, "libre", ok},
        {"N6", "", 2, {}, "servie", "Statut de table invalide."},
        {"  B1 ", "", 2, {}, "libre", "Ce numéro de table est déjà utilisé."},
        {"C9", "", 2, {}, "libre", "Ce numéro de table est déjà utilisé."},
    };
    // Each accepted case leaves a table behind, so a new case needs a number not used above it,
    // unless the duplicate is what it tests.
    for (const Cas& c : cas) {
        FicheTable f;
        f.numero = c.numero;
        f.nom = c.nom;
        f.capacite = c.capacite;
        f.ordre = c.ordre;
        f.statut = c.statut;
        EXPECT_EQ(refus([&] { s.creerTable(f); }), c.attendu) << c.numero.toStdString();
    }
    // An order of 0 is a real value and must not be taken for an order left empty.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT ordre FROM table_restaurants WHERE numero_table = 'N5'")), "0");
    FicheTable z;
    z.numero = QStringLiteral("Z");
    z.zone = QString(101, u'z');
    EXPECT_EQ(refus([&] { s.creerTable(z); }), "La zone est trop longue (100 caractères maximum).");
}

TEST_F(TestServiceTables, CreationNumeroTrimeJetonEtTableService)
{
    // Both tables ask to be the service table. The first gets the designation and the second is
    // created all the same, as a standard one, with no error. The number typed as "  12 " is
    // stored as "12".
    const qint64 a = creer(QStringLiteral("  12 "), true);
    const qint64 b = creer(QStringLiteral("13"), true);
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT numero_table FROM table_restaurants WHERE id = :i"), {{"i", a}}), "12");
    // The type and the protection flag go together, so they are read as one string: "service1" for
    // the holder, "standard0" for the other.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(type, est_protegee) FROM table_restaurants WHERE id = :i"), {{"i", a}}),
              "service1");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(type, est_protegee) FROM table_restaurants WHERE id = :i"), {{"i", b}}),
              "standard0");
    // A table gets its QR token on creation, 40 letters or digits. Two tokens drawn in a row must
    // differ.
    static const QRegularExpression jeton(QStringLiteral("^[a-zA-Z0-9]{40}$"));
    EXPECT_TRUE(jeton.match(valeur(base(), QStringLiteral("SELECT qr_token FROM table_restaurants WHERE id = :i"), {{"i", a}})).hasMatch());
    EXPECT_NE(genererJetonQr(), genererJetonQr());
    EXPECT_TRUE(s.existeTableService());
    // Unticking the box drops the designation; then the table can go to the bin.
    FicheTable f = s.chargerFicheTable(a);
    f.estService = false;
    s.modifierTable(f);
    EXPECT_FALSE(s.existeTableService());
    // Without sales or reservations the reply is this short one; a table with a past gets the
    // longer text that counts what is kept.
    EXPECT_EQ(s.desactiverTable(a), "Table désactivée.");
}

TEST_F(TestServiceTables, TextesHostilesStockesTelsQuels)
{
    for (const QString& t : textesHostiles()) {
        FicheTable f;
        // The number and the zone are cut to their limits while the name goes in whole, so the
        // name is the only field that can be too long. The first 50 characters also serve as the
        // table number, so the hostile texts must stay distinct and non-blank over that length.
        f.numero = t.left(50).trimmed();
        f.nom = t;
        f.zone = t.left(100);
        // Two outcomes are allowed: the name is stored as typed, apart from the spaces around it,
        // or it is refused for its length. Any other refusal fails the check in the catch block.
        try {
            const qint64 id = s.creerTable(f);
            EXPECT_EQ(valeur(base(), QStringLiteral("SELECT nom FROM table_restaurants WHERE id = :i"), {{"i", id}}), t.trimmed());
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), "Le nom est trop long (100 caractères maximum).");
        }
    }
}

TEST_F(TestServiceTables, StatutDeCaisseConserveEtHistorique)
{
    const qint64 id = creer(QStringLiteral("5"));
    // This status is not one the form may choose, so it is set by SQL, as if the till had done it.
    base().executer(QStringLiteral("UPDATE table_restaurants SET statut = 'en_preparation' WHERE id = :i"), {{"i", id}});
    FicheTable f = s.chargerFicheTable(id);
    f.nom = QStringLiteral("Terrasse");
    s.modifierTable(f); // the till's status is kept
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT statut FROM table_restaurants WHERE id = :i"), {{"i", id}}), "en_preparation");
    // The till's status passes only because it is the one already stored. Another status from
    // outside the form's choices is refused, even on a table that holds such a status.
    f.statut = QStringLiteral("servie");
    EXPECT_EQ(refus([&] { s.modifierTable(f); }), "Statut de table invalide.");
    f.statut = QStringLiteral("libre");
    s.modifierTable(f);
    s.changerStatut(id, QStringLiteral("occupee"));
    // Two changes are on record, newest first: from "en_preparation" to "libre" through the form,
    // then to "occupee". The SQL update and the save that changed only the name left no line.
    const auto h = s.historiqueStatuts(id);
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].nouveauStatut, "occupee");
    EXPECT_EQ(h[0].utilisateur.value_or(""), "Kouassi");
    EXPECT_EQ(h[1].ancienStatut.value_or(""), "en_preparation");
    EXPECT_EQ(h[1].utilisateur.value_or(""), "Kouassi");
    // The date is shown without fractions of a second.
    EXPECT_FALSE(h[0].date.contains(u'.'));
    // A reservation today refuses any change, even to 'libre'.
    insererReservation(base(), id, 0, QStringLiteral("00:01"));
    // The booking is set at 00:01, an hour already past for nearly any run, and it still blocks
    // the change: what counts is the day, not the time.
    EXPECT_EQ(refus([&] { s.changerStatut(id, QStringLiteral("libre")); }),
              "Cette table a une réservation à venir : gérez-la depuis le module Réservations avant de changer son statut.");
    // The booking is still there, yet the answer is about the status, so an unknown status is
    // refused before reservations are looked at.
    EXPECT_EQ(refus([&] { s.changerStatut(id, QStringLiteral("x")); }), "Statut de table invalide.");
}

TEST_F(TestServiceTables, CorbeilleRefusDansLeurOrdreEtResume)
{
    const qint64 t = creer(QStringLiteral("1"));
    // Eleven settled sales and one open one give 12 with 1 active. Of the three reservations only
    // today's is active: the one in three days is cancelled and the other is two days old.
    for (int i = 0; i < 11; ++i)
        insererVenteTable(base(), t, QStringLiteral("valide"));
    insererVenteTable(base(), t, QStringLiteral("encours"));
    insererReservation(base(), t, 0, QStringLiteral("08:00"));
    insererReservation(base(), t, 3, QStringLiteral("20:00"), QStringLiteral("annulee"));
    insererReservation(base(), t, -2, QStringLiteral("20:00"));
    auto v = s.verifierSuppression(t);
    EXPECT_FALSE(v.autorisee);
    EXPECT_EQ(v.dependances, "12 vente(s) dont 1 active(s), 3 réservation(s) dont 1 active(s)");
    EXPECT_EQ(v.motif.value_or(""), "Une vente est en cours sur cette table (Vente #"
                                         + valeur(base(), QStringLiteral("SELECT id FROM ventes WHERE statut = 'encours'"))
                                         + "). Veuillez d'abord clôturer cette vente.");
    // From here each step adds a stronger blocker without removing the earlier one, and the reason
    // given must change each time: unsettled sale, then merge, then occupied table, then service
    // designation. Moving a check in the service changes which reason the user reads first.
    base().executer(QStringLiteral("UPDATE ventes SET statut = 'partiel' WHERE statut = 'encours'"));
    EXPECT_EQ(s.verifierSuppression(t).motif.value_or(""),
              "1 vente(s) non soldée(s) sont associées à cette table. Veuillez d'abord régulariser ces ventes.");
    const qint64 u = creer(QStringLiteral("2"));
    base().executer(QStringLiteral("UPDATE table_restaurants SET fusionnee_avec_id = :t WHERE id = :u"), {{"t", t}, {"u", u}});
    EXPECT_EQ(s.verifierSuppression(t).motif.value_or(""),
              "Cette table est la table principale d'une fusion en cours. Séparez les tables fusionnées d'abord.");
    // The two sides of a merge get different reasons: t is the main table that others point to, u
    // is the one that points to it.
    EXPECT_EQ(s.verifierSuppression(u).motif.value_or(""),
              "Cette table est actuellement fusionnée avec une autre. Séparez-la d'abord.");
    base().executer(QStringLiteral("UPDATE table_restaurants SET statut = 'occupee' WHERE id = :t"), {{"t", t}});
    EXPECT_EQ(s.verifierSuppression(t).motif.value_or(""),
              "Impossible de supprimer une table actuellement occupée. Veuillez d'abord libérer la table.");
    base().executer(QStringLiteral("UPDATE table_restaurants SET type = 'service', est_protegee = 1 WHERE id = :t"), {{"t", t}});
    EXPECT_EQ(s.verifierSuppression(t).motif.value_or(""),
              "\u201CTable 1\u201D est désignée comme table service : elle ne peut pas être supprimée tant que cette désignation "
              "est active. Décochez d'abord \u201CTable Service\u201D dans son formulaire de modification.");
    // The action gives the very reason announced by the check, so the two can't drift apart.
    EXPECT_EQ(refus([&] { s.desactiverTable(t); }), s.verifierSuppression(t).motif.value_or(""));

    // Cleared of its blockers, the bin cancels today's and later reservations only.
    base().executer(QStringLiteral("UPDATE table_restaurants SET type = 'standard', est_protegee = 0, statut = 'libre', "
                                   "fusionnee_avec_id = NULL"));
    base().executer(QStringLiteral("UPDATE ventes SET statut = 'valide'"));
    // The counts describe the table before its reservations are cancelled, which is why one is
    // still called active here.
    EXPECT_EQ(s.desactiverTable(t), "Table désactivée (historique conservé : 12 vente(s), 3 réservation(s) dont 1 active(s)).");
    // Two are cancelled now: the one created that way and today's. The one from two days ago keeps
    // its status as history.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM reservations WHERE statut = 'annulee'")), "2");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT statut FROM table_restaurants WHERE id = :t"), {{"t", t}}), "inactive");
    // With true the list shows the bin, which holds only t. The second table is not in it, so
    // trying to restore u is refused below.
    EXPECT_EQ(s.listerTables(true).size(), 1);
    EXPECT_EQ(refus([&] { s.chargerFicheTable(t); }), "Table introuvable");
    EXPECT_EQ(refus([&] { s.restaurerTable(u); }), "Table introuvable dans la corbeille.");
    // Referenced by sales: the database refuses the final deletion.
    EXPECT_EQ(refus([&] { s.supprimerDefinitivement(t); }),
              "Suppression définitive impossible : la table est encore référencée (ventes, réservations, sessions). "
              "Laissez-la dans la corbeille.");
    s.restaurerTable(t);
    // A restored table comes back as "libre"; keeping "inactive" would leave it out of use.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT statut FROM table_restaurants WHERE id = :t"), {{"t", t}}), "libre");
    // A kitchen ticket or a table session names it as a sale does.
    for (const char* nommer : {"INSERT INTO envois_cuisine (vente_id, numero_lot, table_restaurant_id) VALUES (1, 1, :u)",
                               "INSERT INTO table_sessions (code, table_restaurant_id) VALUES ('S-1', :u)"}) {
        base().executer(QString::fromLatin1(nommer), {{"u", u}});
        EXPECT_EQ(refus([&] { s.supprimerDefinitivement(u); }),
                  "Suppression définitive impossible : la table est encore référencée (ventes, réservations, sessions). "
                  "Laissez-la dans la corbeille.")
            << nommer;
        // The references are removed after each pass, so each kind is tested alone and nothing
        // holds the table when its deletion is tried for good.
        base().executer(QStringLiteral("DELETE FROM envois_cuisine"));
        base().executer(QStringLiteral("DELETE FROM table_sessions"));
    }
    // This table was never in the bin: final deletion doesn't require going through it first. The
    // second attempt finds no row and says so.
    EXPECT_EQ(refus([&] { s.supprimerDefinitivement(u); }), "");
    EXPECT_EQ(refus([&] { s.supprimerDefinitivement(u); }), "Table introuvable");
}

TEST_F(TestServiceTables, SuppressionDefinitiveRefus)
{
    // Each table here has one blocker only, so the three refusals don't depend on the order of the
    // checks. The service table's message uses a fixed name, not the number "S" given here.
    const qint64 t = creer(QStringLiteral("S"), true);
    EXPECT_EQ(refus([&] { s.supprimerDefinitivement(t); }),
              "\u201CTable Service\u201D est une table système réservée aux serveurs : elle ne peut pas être supprimée définitivement.");
    const qint64 o = creer(QStringLiteral("O"), false, QStringLiteral("occupee"));
    EXPECT_EQ(refus([&] { s.supprimerDefinitivement(o); }), "Impossible de supprimer définitivement une table occupée.");
    const qint64 v = creer(QStringLiteral("V"));
    insererVenteTable(base(), v, QStringLiteral("encours"));
    EXPECT_EQ(refus([&] { s.supprimerDefinitivement(v); }),
              "Impossible de supprimer définitivement une table avec des ventes en cours.");
}

TEST_F(TestServiceTables, TablettesAppareilsLimiteEtListeQr)
{
    const qint64 a = creer(QStringLiteral("A"));
    // Pairing is written by SQL, and the zone is set as well because the order of the QR list at
    // the end depends on it.
    base().executer(QStringLiteral("UPDATE table_restaurants SET tablette_device_id = 'dev', tablette_label = 'x', zone = 'Salle' "
                                   "WHERE id = :i"),
                    {{"i", a}});
    // The first device has no name, so the list must cope with NULL there and still return both.
    base().executer(QStringLiteral("INSERT INTO table_service_appareils (table_restaurant_id, appareil_nom, appareil_id) "
                                   "VALUES (:i, NULL, 'p1'), (:i, 'Tél', 'p2')"),
                    {{"i", a}});
    insererReservation(base(), a, 1, QStringLiteral("19:30:00"));
    auto l = s.listerTables(false);
    // The size is asserted, not just expected, because the lines below index into the list and
    // would read past its end.
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].tabletteConnectee);
    ASSERT_EQ(l[0].appareils.size(), 2);
    EXPECT_EQ(l[0].appareils[0].identifiant, "p1");
    EXPECT_TRUE(l[0].prochaineReservation.value_or("").startsWith("Awa — "));
    // The time was given as 19:30:00 and is shown without its seconds.
    EXPECT_TRUE(l[0].prochaineReservation.value_or("").endsWith(" 19:30"));
    // A label made of spaces is stored as NULL, not as an empty text, so clearing the field
    // removes the label.
    s.renommerTablette(a, QStringLiteral("   "));
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT tablette_label FROM table_restaurants")), "<NULL>");
    EXPECT_EQ(refus([&] { s.renommerTablette(a, QString(101, u'x')); }), "Le libellé est trop long (100 caractères maximum).");
    s.libererTablette(a);
    EXPECT_FALSE(s.listerTables(false)[0].tabletteConnectee);
    // A device is disconnected by the id of its row, not by the identifier the device gave, "p1"
    // in this case.
    s.deconnecterAppareil(l[0].appareils[0].id);
    EXPECT_EQ(s.listerTables(false)[0].appareils.size(), 1);
    // A limit of 0 means no limit: it reads back as an empty optional, not as zero, so a caller
    // must test for a value before using it.
    s.enregistrerLimiteTablettes(0);
    EXPECT_FALSE(s.lireLimiteTablettes());
    s.enregistrerLimiteTablettes(3);
    EXPECT_EQ(s.lireLimiteTablettes().value_or(0), 3);
    EXPECT_EQ(refus([&] { s.enregistrerLimiteTablettes(-1); }), "La limite ne peut pas être négative.");

    const qint64 b = creer(QStringLiteral("B"));
    const qint64 c = creer(QStringLiteral("C"), false, QStringLiteral("inactive"));
    const qint64 d = creer(QStringLiteral("D"));
    const qint64 e = creer(QStringLiteral("E"));
    // Five tables exist but only two belong in the QR list: C is inactive, D has no token and E is
    // in the bin.
    base().executer(QStringLiteral("UPDATE table_restaurants SET qr_token = NULL WHERE id = :i"), {{"i", d}});
    base().executer(QStringLiteral("UPDATE table_restaurants SET deleted_at = NOW() WHERE id = :i"), {{"i", e}});
    const auto qr = s.listerTablesQr();
    ASSERT_EQ(qr.size(), 2);
    EXPECT_EQ(qr[0].id, b); // no zone first
    // A comes after B although its number sorts first, because A has the zone "Salle" and B has
    // none.
    EXPECT_EQ(qr[1].id, a);
    Q_UNUSED(c);
}

TEST_F(TestServiceTables, DroitsVerifiesParLeService)
{
    const qint64 t = creer(QStringLiteral("1"));
    // Signing in again replaces the rights of the session, so the table had to be created before
    // this line. The right to view allows the list but none of the writes.
    connecterAvec({QStringLiteral("tables.view")});
    EXPECT_EQ(refus([&] { creer(QStringLiteral("2")); }), refusDroit);
    EXPECT_EQ(refus([&] { s.changerStatut(t, QStringLiteral("occupee")); }), refusDroit);
    EXPECT_EQ(refus([&] { s.desactiverTable(t); }), refusDroit);
    EXPECT_EQ(refus([&] { s.listerTables(false); }), "");
    // The page's reads too, as the page is.
    connecterAvec({QStringLiteral("caisse.view")});
    for (const auto& lire : std::initializer_list<std::function<void()>>{
             [&] { s.chargerFicheTable(t); }, [&] { s.existeTableService(); }, [&] { s.lireLimiteTablettes(); }})
        EXPECT_EQ(refus(lire), refusDroit);
}

// Three workstations ticking the service box at once, on new tables and on
// existing ones: each is told success, one table holds the designation.
TEST_F(TestServiceTables, UneSeuleTableServiceQuandTroisPostesLaDemandent)
{
    // Even rounds race on creation and odd rounds on modification, two rounds each, since the
    // designation can be claimed by either path.
    for (int tour = 0; tour < 4; ++tour) {
        base().executer(QStringLiteral("DELETE FROM table_restaurants"));
        const bool creation = tour % 2 == 0;
        // In the modification rounds the three tables are made before the race starts, so the
        // workstations compete only for the designation.
        QList<qint64> ids;
        if (!creation)
            for (int i = 0; i < 3; ++i)
                ids << creer(QStringLiteral("E%1").arg(i));
        // Each workstation builds its own service on the connection it receives and writes to a
        // different table. The service designation is the only thing they share.
        const QStringList r = course(3, [&](BaseDonnees& b, int i) {
            ServiceTables t(b);
            if (creation) {
                FicheTable f;
                f.numero = QStringLiteral("S%1").arg(i);
                f.estService = true;
                f.statut = QStringLiteral("libre");
                t.creerTable(f);
                return;
            }
            FicheTable f = t.chargerFicheTable(ids.at(i));
            f.estService = true;
            t.modifierTable(f);
        });
        // Losing the race is not an error: all three calls must succeed, and the losers simply end
        // up with standard tables.
        EXPECT_EQ(succesCourse(r), 3) << r.join(u'|').toStdString();
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM table_restaurants WHERE type = 'service' AND deleted_at IS NULL")), "1")
            << "tour " << tour;
        // Summing the flag over the whole table catches a loser whose type went back to standard
        // while its protection flag stayed at 1.
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT SUM(est_protegee) FROM table_restaurants")), "1") << "tour " << tour;
    }
    // A service table found in the bin comes back standard while another holds the designation.
    const qint64 b = creer(QStringLiteral("B"));
    // The last round left a service table in place. SQL makes a second one, already in the bin,
    // and restoring it must not bring back its designation, or two tables would hold it.
    base().executer(QStringLiteral("UPDATE table_restaurants SET type = 'service', est_protegee = 1, deleted_at = NOW() WHERE id = :i"), {{"i", b}});
    s.restaurerTable(b);
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(type, est_protegee, statut) FROM table_restaurants WHERE id = :i"), {{"i", b}}),
              "standard0libre");
}

TEST_F(TestServiceTables, MemeNumeroCreeParDeuxPostes)
{
    // Both workstations may find the number free before either writes. One row must remain, and
    // the loser must get the ordinary duplicate message instead of a raw database error.
    const QStringList r = courseDeuxPostes(parametresBase(), [](BaseDonnees& b) {
        FicheTable f;
        f.numero = QStringLiteral("42");
        ServiceTables(b).creerTable(f);
        return QString();
    });
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM table_restaurants WHERE numero_table = '42'")), "1");
    EXPECT_EQ(r.count(QString()), 1);
    EXPECT_EQ(r.count(QStringLiteral("Ce numéro de table est déjà utilisé.")), 1);
}

} // namespace
