/*
 * Checks what the cash book computes from sessions, sales and deposits that the tests insert
 * straight into the database. The first two tests work on rows built by a bare SELECT and pin how
 * a sale's payments are split by mode; the second then runs the same rule over a stored session.
 * The later tests go through the service: session totals and running balance, figures kept after a
 * closing, and the reason given for a gap. The fixture prepares the tables and logs in a user with
 * both cash book rights before each test, so a test that needs other rights logs in again itself.
 */
#include "till/journees/services/service_brouillard_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/outils_test_caisse.h"

using namespace caisse_test;

namespace {

// The helpers write rows by SQL rather than through the services, so a test can set up states such
// as a stored gap on an open session. Sellers are users 7 and 8, who come back from the service as
// "kouassi" and "traore".
class BrouillardTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCaisse(base());
        // Deposits are taken off the expected cash, so a row left by another test could shift a
        // balance checked here.
        base().executer(QStringLiteral("DELETE FROM versements"));
        connecterAvec({QStringLiteral("caisse.brouillard.view"), QStringLiteral("caisse.brouillard.gerer")});
    }
    void TearDown() override { deconnecter(); }
    // Stores a declaration of 100000 and a gap of 2000 whatever the status. An open session
    // therefore has these values in its row too, which lets a test prove that the service hides
    // them until the closing. A `confirme` other than "confirmer" stands for a float not yet
    // accepted.
    qint64 session(const QString& statut, const QString& confirme = QStringLiteral("confirmer"), qint64 fond = 10000)
    {
        return base().transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, montantTrouveCaisse, statut, "
                                              "statutMontantTrouveCaisse, montantDeclare, ecart, created_at) VALUES "
                                              "('SES9', '7', 7, :f, :s, :c, 100000, 2000, NOW())"),
                               {{"f", fond}, {"s", statut}, {"c", confirme}}).dernierIdInsere;
        });
    }
    // Seller 7 and creator 8 differ on purpose: the movement list must name the creator, "traore",
    // and not the seller.
    void versement(qint64 s, double montant, const QString& date)
    {
        base().executer(QStringLiteral("INSERT INTO versements (numero, dateVersement, vendeur, createur, montant, session_id) "
                                       "VALUES ('VER1', :d, 7, 8, :m, :s)"), {{"d", date}, {"m", montant}, {"s", s}});
    }
    ServiceBrouillardCaisse service{base()};
};


TEST_F(BrouillardTest, PaiementsDUneVente)
{
    // Selects constants under the column names of a sale, so the parser gets a real result row and
    // nothing is stored. A null QString is turned into SQL NULL, to tell an absent value from an
    // empty one.
    auto vente = [&](const QString& details, const QString& mode) {
        return base().requete(QStringLiteral("SELECT :d AS details_paiement, :m AS modePaiement, '5000.00' AS totalVente"),
                              {{"d", details.isNull() ? QVariant() : QVariant(details)}, {"m", mode.isNull() ? QVariant() : QVariant(mode)}})
            .first();
    };
    // Labels are trimmed and amounts may be numbers or strings, so the card lines merge into 4000
    // + 500 = 4500. The line without a mode, the zero amount and the bare 7 are skipped. The
    // result, 10500 in all, isn't brought back to the sale's total of 5000: this function reads
    // the lines as entered.
    const MontantsParMode deux = lirePaiementsVente(vente(
        QStringLiteral(R"({"paiements": [{"moyen": "Espece", "montant": 6000}, {"moyen": "  Carte ", "montant": "4000"},)"
                       R"( {"moyen": "Carte", "montant": 500}, {"moyen": "", "montant": 9}, {"moyen": "Wave", "montant": 0}, 7]})"),
        QStringLiteral("Espece")));
    EXPECT_EQ(deux, (MontantsParMode{{"Espece", 6000}, {"Carte", 4500}}));
    EXPECT_EQ(libelleModesVente(deux), QStringLiteral("Espece: 6 000 + Carte: 4 500"));
    // With no usable line (empty list, invalid JSON, NULL), the whole total of 5000 goes to the
    // sale's own mode.
    for (const QString& d : {QStringLiteral(R"({"paiements": []})"), QStringLiteral("pas du json"), QString()})
        EXPECT_EQ(lirePaiementsVente(vente(d, QStringLiteral("Electronique"))), (MontantsParMode{{"Electronique", 5000}}));
    EXPECT_EQ(lirePaiementsVente(vente({}, QString())), (MontantsParMode{{"Non renseigné", 5000}}));
    // A single mode is shown without its amount; amounts appear once there are several modes to
    // tell apart.
    EXPECT_EQ(libelleModesVente({{"Espece", 1}}), QStringLiteral("Espece"));

    // Amounts are rounded to the unit before grouping, so 999.5 becomes 1000 and gains a
    // separator, and -0.4 gives "0" without a minus sign.
    EXPECT_EQ(formaterMontantEntier(1234567.6), QStringLiteral("1 234 568"));
    EXPECT_EQ(formaterMontantEntier(-1500), QStringLiteral("-1 500"));
    EXPECT_EQ(formaterMontantEntier(-0.4), QStringLiteral("0"));
    EXPECT_EQ(formaterMontantEntier(999.5), QStringLiteral("1 000"));
}

// Each sale's payment lines once, net of the change, one label per mode: the modes add up to the turnover.
TEST_F(BrouillardTest, RepartitionNetteDesPaiements)
{
    // Cash and change are QVariant so that a case can pass SQL NULL with `{}`, which isn't the
    // same input as 0. A null `details` also becomes NULL in the query.
    struct Cas {
        const char* nom;
        const char* mode;
        double total;
        QVariant espece, monnaie;
        const char* details;
        MontantsParMode attendu;
    };
    // Cash comes from the cash and change columns, not from the JSON. First case: 3000 - 370 =
    // 2630 in cash, which leaves 5630 - 2630 = 3000 for the card, and the JSON cash line is
    // ignored. When the other lines exceed the rest they are capped: 3000 - 1000 leaves 2000, so a
    // card line of 2500 counts 2000. When they fall short, the missing part goes to the sale's
    // mode: 1000 by card, then 2000 as "Electronique".
    const Cas cas[] = {
        {"carte et espèces avec monnaie", "Electronique", 5630, 3000, 370,
         R"j({"paiements":[{"moyen":"Carte","montant":3000.0},{"moyen":"Espèce","montant":3000.0}]})j", {{"Espece", 2630}, {"Carte", 3000}}},
        {"carte couvrant tout, espèce tapée en plus", "Electronique", 1000, 0, 0,
         R"j({"paiements":[{"moyen":"Carte","montant":1000.0},{"moyen":"Espèce (reste)","montant":200.0}]})j", {{"Carte", 1000}}},
        {"guichet : seules les lignes électroniques", "Electronique", 3000, 1500, 500, R"j({"paiements":[{"moyen":"Wave","montant":2000}]})j",
         {{"Espece", 1000}, {"Wave", 2000}}},
        {"lignes au-delà du reste", "Electronique", 3000, 1000, 0, R"j({"paiements":[{"moyen":"Carte","montant":2500}]})j",
         {{"Espece", 1000}, {"Carte", 2000}}},
        {"lignes en deçà du reste", "Electronique", 3000, 0, 0, R"j({"paiements":[{"moyen":"Carte","montant":1000}]})j",
         {{"Carte", 1000}, {"Electronique", 2000}}},
        {"espèces", "Espece", 8000, 10000, 2000, nullptr, {{"Espece", 8000}}},
        {"espèces sans espèce saisie", "Espece", 8000, {}, {}, nullptr, {{"Espece", 8000}}},
        {"monnaie au-delà de l'espèce", "Espece", 300, 500, 800, nullptr, {{"Espece", 300}}},
        {"crédit", "Credit", 4000, 0, 0, nullptr, {{"Credit", 4000}}},
    };
    // For a sale in "Espece" the total is kept even if the cash was not entered (NULL) or the
    // change is larger than the cash: 500 - 800 is negative, yet the 300 stay under "Espece".
    for (const Cas& c : cas) {
        const Ligne v = base().requete(QStringLiteral("SELECT :d AS details_paiement, :m AS modePaiement, :t AS totalVente, :e AS espece, "
                                                      ":mo AS monnaie"),
                                       {{"d", c.details ? QVariant(QString::fromUtf8(c.details)) : QVariant()},
                                        {"m", QString::fromLatin1(c.mode)}, {"t", c.total}, {"e", c.espece}, {"mo", c.monnaie}})
                            .first();
        EXPECT_EQ(paiementsNetsVente(v), c.attendu) << c.nom;
    }

    // A session's breakdown: one "Espece" for the cash of every sale, the modes adding up to the sales.
    const qint64 s = session(QStringLiteral("Ouvert"));
    insererVente(base(), s, 7, {"valide", "Espece", 5000, 5000, 0});
    const qint64 mixte = insererVente(base(), s, 7, {"valide", "Electronique", 5630, 3000, 370});
    // Reuses the JSON of the first case, so this sale must again split into 2630 in cash and 3000
    // by card.
    base().executer(QStringLiteral("UPDATE ventes SET details_paiement = :d WHERE id = :v"),
                    {{"d", QString::fromUtf8(cas[0].details)}, {"v", mixte}});
    QStringList modes;
    double somme = 0;
    for (const RepartitionMode& m : service.repartitionVentesSession(s)) {
        // Mode, amount and number of sales are packed into one string, so a single comparison also
        // checks the order.
        modes << m.mode + u' ' + QString::number(m.montant) + u' ' + QString::number(m.nombre);
        somme += m.montant;
    }
    // Cash is 5000 + 2630 = 7630 over two sales. The mixed sale is counted under both of its
    // modes, so the counts add up to 3 for 2 sales while the amounts still add up to 10630.
    EXPECT_EQ(modes, (QStringList{"Espece 7630 2", "Carte 3000 1"}));
    EXPECT_DOUBLE_EQ(somme, 10630);
}

TEST_F(BrouillardTest, SyntheseEtMouvementsDUneSession)
{
    const qint64 s = session(QStringLiteral("Ouvert"));
    const qint64 v1 = insererVente(base(), s, 7, {"valide", "Espece", 8000, 10000, 2000});
    insererVente(base(), s, 7, {"valide", "Espece", 300, 500, 800});     // change above cash: 0
    insererVente(base(), s, 7, {"valide", "Credit", 4000, 0, 0});
    insererVente(base(), s, 7, {"valide", "Electronique", 6000, 0, 0});
    // A cancelled sale must leave no trace below, whether in the totals, the movements or the
    // breakdown.
    insererVente(base(), s, 7, {"vente annulée", "Espece", 9999, 9999, 0});
    // Gives this sale a date one hour after the deposit, although the deposit is inserted later:
    // the list must follow the dates and not the order of insertion.
    base().executer(QStringLiteral("UPDATE ventes SET dateValidation = '2026-01-01 10:00:00', numvente = 'VC00000001' WHERE id = :v"),
                    {{"v", v1}});
    versement(s, 5000, QStringLiteral("2026-01-01 09:00:00"));

    const SyntheseCaisseSession r = service.syntheseSession(s);
    EXPECT_DOUBLE_EQ(r.fondOuverture, 10000);
    EXPECT_DOUBLE_EQ(r.ventesEspeces, 8000);
    EXPECT_DOUBLE_EQ(r.ventesCredit, 4000);
    // Electronic sales are what remains of the turnover once cash and credit are taken off. The
    // result is 6300 and not 6000, because the sale of 300 whose change exceeds its cash brought
    // in no net cash and falls into this remainder.
    EXPECT_DOUBLE_EQ(r.ventesElectroniques, 18300 - 8000 - 4000);
    EXPECT_DOUBLE_EQ(r.chiffreAffaires, 18300);
    EXPECT_DOUBLE_EQ(r.versements, 5000);
    EXPECT_DOUBLE_EQ(r.soldeTheorique, 10000 + 8000 - 5000);
    EXPECT_FALSE(r.estFermee);
    // The row does hold 100000 and 2000, but an open session has no declaration to show, so both
    // stay empty.
    EXPECT_FALSE(r.soldeDeclare);
    EXPECT_FALSE(r.ecart);

    const QList<MouvementCaisse> m = service.mouvementsSession(s);
    // One deposit and four valid sales: those that move no cash are listed too.
    ASSERT_EQ(m.size(), 5);
    EXPECT_EQ(m[0].date, QStringLiteral("2026-01-01 09:00:00")); // the deposit, then the dated sale
    EXPECT_EQ(m[0].type, QStringLiteral("versement"));
    // The running balance starts from the float: 10000 - 5000 = 5000, then 5000 + 8000 = 13000
    // after the sale.
    EXPECT_DOUBLE_EQ(m[0].solde, 5000);
    EXPECT_EQ(m[0].utilisateur, QStringLiteral("traore"));
    EXPECT_EQ(m[1].reference, QStringLiteral("VC00000001"));
    EXPECT_EQ(m[1].tiers, QStringLiteral("Client comptoir"));
    EXPECT_DOUBLE_EQ(m[1].solde, 13000);
    EXPECT_DOUBLE_EQ(m.last().solde, 13000); // credit and electronic sales move no cash

    const QList<RepartitionMode> rep = service.repartitionVentesSession(s);
    ASSERT_EQ(rep.size(), 3);
    EXPECT_EQ(rep[0].mode, QStringLiteral("Espece"));
    // The breakdown shares out the turnover, so here the sale of 300 counts as cash (8000 + 300),
    // unlike in `ventesEspeces`.
    EXPECT_DOUBLE_EQ(rep[0].montant, 8300);
    EXPECT_EQ(rep[0].nombre, 2);

    // A float not yet confirmed counts 0; a closed session shows its stored declaration.
    const qint64 preparee = session(QStringLiteral("Ouvert"), QStringLiteral("encours"));
    EXPECT_DOUBLE_EQ(service.syntheseSession(preparee).fondOuverture, 0);
    // "Pas de vente" counts as closed for the cash book, just like "Fermer". The row is inserted
    // without a till type, and the session still reads as "caisse".
    const qint64 fermee = session(QStringLiteral("Pas de vente"));
    const SessionBrouillard b = service.lireSession(fermee);
    EXPECT_TRUE(b.synthese.estFermee);
    EXPECT_EQ(b.synthese.soldeDeclare, 100000);
    EXPECT_EQ(b.synthese.ecart, 2000);
    EXPECT_EQ(b.vendeur, QStringLiteral("kouassi"));
    EXPECT_EQ(b.typeCaisse, QStringLiteral("caisse"));
    // Wrapping the calls in std::function lets lambdas of different types share one list.
    for (auto lire : std::initializer_list<std::function<void()>>{[&] { service.syntheseSession(99999); },
                                                                   [&] { service.lireSession(99999); },
                                                                   [&] { service.mouvementsSession(99999); }})
        EXPECT_EQ(refus(lire), QStringLiteral("Session introuvable."));
    // Unlike the three readers above, the breakdown doesn't refuse an unknown session: it comes
    // back empty.
    EXPECT_TRUE(service.repartitionVentesSession(99999).isEmpty());
}

// A closed session keeps what its closing counted: a sale cancelled afterwards changes neither its expected cash,
// nor its turnover, nor its gap, which stay those of its X ticket.
TEST_F(BrouillardTest, SessionFermeeGardeSaCloture)
{
    // Replaces the rights given by SetUp, as this test also closes a session.
    connecterAvec({QStringLiteral("caisse.brouillard.view"), QStringLiteral("session.close")});
    // The `session` helper isn't used because it fills in the declaration and the gap, which the
    // real closing has to write here.
    const qint64 s = base().transaction([&](ConnexionTransaction& cx) {
        return cx.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, montantTrouveCaisse, statut, "
                                          "statutMontantTrouveCaisse, type_caisse, created_at) VALUES ('SES1', '7', 7, 10000, "
                                          "'Ouvert', 'confirmer', 'caisse', NOW())")).dernierIdInsere;
    });
    const qint64 v = insererVente(base(), s, 7, {"valide", "Espece", 1180, 1180, 0});
    insererVente(base(), s, 7, {"valide", "Espece", 1180, 2000, 820});
    ServiceJournees journees(base());
    // Expected cash is 10000 + 1180 + (2000 - 820) = 12360. Declaring exactly that gives a gap of
    // 0.
    const ResultatFermetureSession f = ServiceSessionsCaisse(base(), journees).fermerSession(s, 12360);
    ASSERT_TRUE(f.rapport);
    EXPECT_DOUBLE_EQ(f.rapport->especesAttendues, 12360);
    base().executer(QStringLiteral("UPDATE ventes SET statut = 'vente annulée', dateAnnulation = NOW() WHERE id = :v"), {{"v", v}});
    // Counted again from the sales still valid, the session would give 11180 expected and 1180 of
    // turnover. The figures of the closing, 12360 and 2360, must come back instead.
    const SyntheseCaisseSession r = service.syntheseSession(s);
    EXPECT_DOUBLE_EQ(r.soldeTheorique, f.rapport->especesAttendues);
    EXPECT_DOUBLE_EQ(r.chiffreAffaires, 2360);
    EXPECT_EQ(r.soldeDeclare, 12360);
    EXPECT_EQ(r.ecart, 0);
    // The rule that ties the three figures together: declared minus gap equals expected.
    EXPECT_DOUBLE_EQ(*r.soldeDeclare - *r.ecart, r.soldeTheorique);
}

TEST_F(BrouillardTest, JustificationDeLEcart)
{
    const qint64 fermee = session(QStringLiteral("Fermer"));
    const qint64 ouverte = session(QStringLiteral("Ouvert"));
    struct Cas { QString motif; QString attendu; };
    // The length is taken after trimming: "  abcd  " has 8 characters but only 4 that count. The
    // accepted reasons further down sit exactly on the limits, 5 and 1000.
    const Cas cas[] = {
        {"   ", "Le motif est obligatoire."},
        {"  abcd  ", "Le motif doit contenir au moins 5 caractères."},
        {QString(1001, u'x'), "Le motif est trop long (1000 caractères maximum)."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.justifierEcart(fermee, c.motif); }), c.attendu);
    EXPECT_EQ(refus([&] { service.justifierEcart(ouverte, QStringLiteral("Erreur de rendu")); }),
              QStringLiteral("Cette session n'est pas encore fermée : l'écart n'est pas encore calculé."));
    EXPECT_EQ(refus([&] { service.justifierEcart(99999, QStringLiteral("Erreur de rendu")); }), QStringLiteral("Session introuvable."));
    // No refused call may have written anything.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM sessionventes WHERE ecart_motif IS NOT NULL")), "0");

    EXPECT_EQ(service.justifierEcart(fermee, QStringLiteral("  abcde  ")), QStringLiteral("Écart justifié avec succès."));
    // A second call replaces the first reason. The limit counts characters and not bytes: 1000 "é"
    // take 2000 bytes in UTF-8 and still pass.
    EXPECT_EQ(service.justifierEcart(fermee, QString(1000, u'é')), QStringLiteral("Écart justifié avec succès."));
    EXPECT_EQ(service.lireSession(fermee).motifEcart, QString(1000, u'é'));
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT_WS('|', ecart_justifie_par, ecart_justifie_le IS NOT NULL) FROM sessionventes "
                                            "WHERE id = :i"), {{"i", fermee}}), "7|1");
    // The oldest entry belongs to the first accepted call, and it holds the trimmed reason
    // although the session now carries the second one.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT_WS('|', module, action, auditable_id, JSON_VALUE(donnees_apres, '$.motif')) "
                                            "FROM audit_logs ORDER BY id LIMIT 1")),
              QStringLiteral("brouillard_caisse|justification_ecart|%1|abcde").arg(fermee));

    // Seeing the cash book isn't enough to justify a gap, even with a valid reason and a closed
    // session.
    connecterAvec({QStringLiteral("caisse.brouillard.view")});
    EXPECT_EQ(refus([&] { service.justifierEcart(fermee, QStringLiteral("Erreur de rendu")); }), refusDroit);
}

} // namespace
