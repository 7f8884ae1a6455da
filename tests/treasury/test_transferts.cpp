/*
 * Takes treasury transfers through their whole life and checks that money is neither created nor
 * lost on the way. A request filed without the right to validate waits as en_attente, while one
 * filed by a validator is executed at once. Execution leads either to en_transit, which a
 * reception then closes, or straight to valide for direct kinds; cancellation is possible from
 * each of these states, refusal from the pending one. The tests share the fixture's connected
 * user, so deposer switches rights and puts them back. Balances and statuses are read through SQL
 * after the service calls, and verifierJournaux closes nearly all the tests.
 */
#include "treasury/base_tresorerie_test.h"

#include "support/montants_hostiles.h"

#include <cmath>
#include <functional>
#include <thread>

namespace {

// Adds what is needed to hold a transfer at its pending stage, which a validator's own request
// would pass straight through.
class TransfertsTest : public BaseTresorerieTest {
protected:
    using Demande = ServiceTresorerie::DemandeTransfert;

    // Files a request as a user who may not validate, so it stays pending.
    qint64 deposer(const Demande& d)
    {
        // The right to operate does not include validation. Under droitsTresorerie the same call
        // would execute the transfer immediately, and tests of the pending state would have
        // nothing to work on.
        connecterComme(7, {"tresorerie_generale.operer"});
        const TresorerieTransfert t = tresorerie().demanderTransfert(d);
        // Full rights return before the status is checked, so the caller can execute, refuse or
        // cancel the request. The check does not stop the test, and the id is returned in either
        // case.
        connecterAvec(droitsTresorerie);
        EXPECT_EQ(t.statut, "en_attente");
        return t.id;
    }
    QString statut(qint64 id) { return texte("SELECT statut FROM tresorerie_transferts WHERE id = :i", {{"i", id}}); }
};

struct Genre {
    const char* type;
    bool enTransit;
};

// Each kind goes through the same steps, and whatever is executed is cancelled again. The starting
// funds are therefore far above the 1000 moved each time and do not run down from one kind to the
// next.
TEST_F(TransfertsTest, ChaqueGenreDeBoutEnBout)
{
    const qint64 cc = centrale();
    tresorerie().initialiserSolde({"centrale", cc}, "100000", "Fonds de départ");
    const qint64 c1 = coffre(100000, true, "Coffre A");
    const qint64 c2 = coffre(100000, true, "Coffre B");
    const qint64 g1 = guichet(c1, 10000, 7, false, "Guichet A");
    const qint64 g2 = guichet(c1, 10000, 7, false, "Guichet B");
    const qint64 b = banque(100000);
    // A sales session is the other end of the sales-till transfers at the end of this test; its
    // number appears in their label.
    const qint64 sv = inserer("INSERT INTO sessionventes (numero, vendeur, statut) VALUES ('SV0001', '7', 'Ouvert')");

    // Pairs a request with the path it must take and the two labels it must show. enTransit
    // decides whether a reception is expected after execution.
    struct Cas {
        Demande d;
        bool enTransit;
        QString source, destination;
    };
    // Fills in what all kinds share. Each case then sets only the holders its type needs, so the
    // list also shows which fields go with which type.
    auto dem = [](const char* type) {
        Demande d;
        d.type = type;
        d.montant = 1000;
        d.motif = "Transfert de test";
        return d;
    };
    // Seven kinds pass through transit; only safe to safe and counter to counter settle at once.
    // guichet_vers_coffre names no destination: the money goes to the counter's own safe, labelled
    // "Coffre du guichet".
    QList<Cas> cas;
    { Demande d = dem("caisse_centrale_vers_coffre"); d.caisseCentrale = cc; d.coffreDestination = c1; cas << Cas{d, true, "Caisse centrale", "Coffre Coffre A"}; }
    { Demande d = dem("coffre_vers_caisse_centrale"); d.coffreSource = c1; d.caisseCentrale = cc; cas << Cas{d, true, "Coffre Coffre A", "Caisse centrale"}; }
    { Demande d = dem("guichet_vers_coffre"); d.guichetSource = g1; cas << Cas{d, true, "Guichet Guichet A", "Coffre du guichet"}; }
    { Demande d = dem("coffre_vers_guichet"); d.coffreSource = c1; d.guichetDestination = g1; cas << Cas{d, true, "Coffre Coffre A", "Guichet Guichet A"}; }
    { Demande d = dem("coffre_vers_banque"); d.coffreSource = c1; d.compteBancaire = b; cas << Cas{d, true, "Coffre Coffre A", "Banque Compte courant"}; }
    { Demande d = dem("banque_vers_coffre"); d.compteBancaire = b; d.coffreDestination = c2; cas << Cas{d, true, "Banque Compte courant", "Coffre Coffre B"}; }
    { Demande d = dem("banque_vers_caisse_centrale"); d.compteBancaire = b; d.caisseCentrale = cc; cas << Cas{d, true, "Banque Compte courant", "Caisse centrale"}; }
    { Demande d = dem("coffre_coffre"); d.coffreSource = c1; d.coffreDestination = c2; cas << Cas{d, false, "Coffre Coffre A", "Coffre Coffre B"}; }
    { Demande d = dem("guichet_guichet"); d.guichetSource = g1; d.guichetDestination = g2; cas << Cas{d, false, "Guichet Guichet A", "Guichet Guichet B"}; }

    ServiceTresorerie s = tresorerie();
    // Writes a pending sales-till transfer straight into the table, without demanderTransfert. The
    // holder's column differs by kind and a column name cannot be a bound parameter, so it is put
    // into the text; the values stay bound.
    auto insererCaisseVente = [&](const char* type, const char* colonne, qint64 id, const char* sens) {
        return inserer(QStringLiteral("INSERT INTO tresorerie_transferts (reference, type, %1, session_id, sens_caisse, montant, "
                                      "motif, statut, demande_par_id, created_at, updated_at) VALUES (NULL, :t, :i, :s, :sens, "
                                      "1000, 'Vers la caisse', 'en_attente', 7, NOW(), NOW())")
                           .arg(QString::fromLatin1(colonne)),
                       {{"t", type}, {"i", id}, {"s", sv}, {"sens", sens}});
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.d.type.toStdString());
        // Lifecycle: filed, executed, received (in transit) or settled (direct), then cancelled.
        const qint64 id = deposer(c.d);
        // The labels are read while the transfer is still pending, so they cannot depend on
        // movements, which do not exist yet.
        const TresorerieTransfert t = s.chargerTransfert(id);
        EXPECT_EQ(t.libelleSource, c.source);
        EXPECT_EQ(t.libelleDestination, c.destination);
        s.executerTransfert(id);
        EXPECT_EQ(statut(id), c.enTransit ? "en_transit" : "valide");
        // A second execution must be refused in both outcomes, or the source would be debited
        // twice.
        EXPECT_EQ(refus([&] { s.executerTransfert(id); }), "Cette demande de transfert a déjà été traitée.");
        if (c.enTransit) {
            s.receptionnerTransfert(id);
            EXPECT_EQ(statut(id), "receptionne");
            EXPECT_EQ(refus([&] { s.receptionnerTransfert(id); }), "Ce transfert n'est plus en transit.");
        }
        // A finished transfer can still be cancelled, whether received or settled directly, but
        // only once.
        s.annulerTransfert(id, "Annulation de test");
        EXPECT_EQ(statut(id), "annule");
        EXPECT_EQ(refus([&] { s.annulerTransfert(id, "Annulation de test"); }), "Cette demande de transfert a déjà été traitée.");
        // Cancelled from pending, from in transit, and refused.
        const qint64 attente = deposer(c.d);
        s.annulerTransfert(attente, "Annulation en attente");
        EXPECT_EQ(statut(attente), "annule");
        if (c.enTransit) {
            const qint64 transit = deposer(c.d);
            s.executerTransfert(transit);
            s.annulerTransfert(transit, "Annulation en transit");
            EXPECT_EQ(statut(transit), "annule");
        }
        const qint64 refuse = deposer(c.d);
        // Four characters are one short of the minimum. This failed attempt must leave the request
        // pending, otherwise the valid refusal on the next line would be rejected.
        EXPECT_EQ(refus([&] { s.refuserTransfert(refuse, "abcd"); }), "Le commentaire doit contenir au moins 5 caractères.");
        s.refuserTransfert(refuse, "Refus de test");
        EXPECT_EQ(statut(refuse), "refuse");
        EXPECT_EQ(refus([&] { s.executerTransfert(refuse); }), "Cette demande de transfert a déjà été traitée.");
        // Checked after each kind and inside its trace, so a broken journal is reported with the
        // kind that caused it.
        verifierJournaux();
    }
    // The three sales-till kinds, both directions, come from other clients of the database.
    for (const auto& [type, colonne, id] : {std::tuple("guichet_caisse_vente", "guichet_source_id", g1),
                                            std::tuple("coffre_caisse_vente", "coffre_source_id", c1),
                                            std::tuple("caisse_centrale_caisse_vente", "caisse_centrale_id", cc)}) {
        SCOPED_TRACE(type);
        for (const char* sens : {"vers_caisse", "depuis_caisse"}) {
            const qint64 t = insererCaisseVente(type, colonne, id, sens);
            // The till is shown as the destination in both directions, even for depuis_caisse,
            // where it is the till that pays.
            EXPECT_EQ(s.chargerTransfert(t).libelleDestination, "Caisse vente SV0001");
            s.executerTransfert(t);
            EXPECT_EQ(statut(t), "valide");
            // The movement written by the execution must carry the sales session's id, found here
            // through the transfer's mouvement_source_id.
            EXPECT_EQ(texte("SELECT session_id FROM mouvements_tresorerie WHERE id = (SELECT mouvement_source_id FROM "
                            "tresorerie_transferts WHERE id = :i)", {{"i", t}}),
                      QString::number(sv));
            // Gives the 1000 back before the other direction is tried.
            s.annulerTransfert(t, "Annulation caisse vente");
        }
        // The table accepts an unknown direction, so it is the execution that has to refuse it.
        const qint64 inconnu = insererCaisseVente(type, colonne, id, "ailleurs");
        EXPECT_EQ(refus([&] { s.executerTransfert(inconnu); }), "Le sens du transfert est invalide.");
    }
    verifierJournaux();
}

TEST_F(TransfertsTest, RefusAvantEcriture)
{
    const qint64 c1 = coffre(500);
    const qint64 g = guichet(c1, 0);
    ServiceTresorerie s = tresorerie();
    Demande d;
    d.type = "coffre_coffre";
    d.coffreSource = c1;
    d.coffreDestination = c1;
    d.montant = 10;
    d.motif = "Motif valable";
    // One request is reused and changed step by step, so each check sees the fields left by the
    // previous one.
    EXPECT_EQ(refus([&] { s.demanderTransfert(d); }), "La source et la destination doivent être différentes.");
    d.coffreDestination = std::nullopt;
    EXPECT_EQ(refus([&] { s.demanderTransfert(d); }), "Le coffre destinataire est obligatoire.");
    // The destination is still missing here, yet the message is about the amount: the amount is
    // checked first. 0.009 is refused and not rounded up to 0.01.
    d.montant = 0.009;
    EXPECT_EQ(refus([&] { s.demanderTransfert(d); }), "Le montant doit être supérieur ou égal à 0.01.");
    d.montant = 10;
    d.coffreDestination = 99999;
    EXPECT_EQ(refus([&] { s.demanderTransfert(d); }), "Une des caisses sélectionnées est introuvable.");
    // All four refusals happen before anything is written, so no pending request is left behind.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM tresorerie_transferts"), "0");

    // A validator's request the safe cannot pay stays pending, and says so.
    EXPECT_EQ(refus([&] { s.approvisionnerGuichet(c1, g, "600", "Approvisionnement"); }),
              "Demande enregistrée, non exécutée : Solde insuffisant pour effectuer cette opération.");
    // The safe holds 500 and cannot pay 600. Unlike the refusals above, this request is kept, and
    // the one row in the table must still be pending.
    EXPECT_EQ(texte("SELECT statut FROM tresorerie_transferts"), "en_attente");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c1), 500);
    // This reader drops spaces and takes the comma as the decimal mark, so "1 00,50" is 100.50,
    // which the 500 in the safe can cover.
    EXPECT_EQ(s.approvisionnerGuichet(c1, g, "1 00,50", "Approvisionnement"),
              "Transfert exécuté : en transit, en attente de confirmation de réception.");
    const qint64 autre = coffre(0, true, "Coffre B");
    const qint64 g2 = guichet(autre, 0);
    EXPECT_EQ(refus([&] { s.approvisionnerGuichet(c1, g2, "10", "Approvisionnement"); }), "Ce guichet n'appartient pas à ce coffre-fort.");
    // transfererVersCoffre reads amounts differently: "1 000,50" is not a number for it and counts
    // as 0, so the refusal is about the minimum and not the balance.
    EXPECT_EQ(refus([&] { s.transfererVersCoffre(c1, autre, "1 000,50", "Vers un autre coffre"); }),
              "Le montant doit être supérieur ou égal à 0.01.");
    // A deposit takes from a safe and a withdrawal pays into one, so the same missing safe is
    // reported as the source in the first case and as the destination in the second.
    EXPECT_EQ(refus([&] { s.transfererAvecBanque(1, std::nullopt, "10", "Dépôt en banque", "depot"); }), "Le coffre source est obligatoire.");
    EXPECT_EQ(refus([&] { s.transfererAvecBanque(1, std::nullopt, "10", "Retrait banque", "retrait"); }), "Le coffre destinataire est obligatoire.");

    // A safe without central cash is supplied at once.
    const qint64 seul = coffre(0, false, "Coffre seul");
    // User 7 has only the gerer right here. With no central cash to draw on, there is no transfer
    // to wait for: the balance goes from 0 to 250 at once.
    connecterComme(7, {"tresorerie_generale.gerer"});
    EXPECT_EQ(s.approvisionnerCoffre(seul, "250", "Apport du gérant"), "Coffre-fort approvisionné avec succès.");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", seul), 250);
    verifierJournaux();
}

TEST_F(TransfertsTest, CoursesEntreDeuxPostes)
{
    const qint64 c1 = coffre(1000, true, "Coffre A");
    const qint64 c2 = coffre(1000, true, "Coffre B");
    Demande d;
    d.type = "coffre_coffre";
    d.coffreSource = c1;
    d.coffreDestination = c2;
    d.montant = 300;
    d.motif = "Transfert en course";
    const qint64 id = deposer(d);
    // Both stations execute the same request. One must win and the other find it already handled;
    // if both went through, 300 would leave the first safe twice.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { ServiceTresorerie(b).executerTransfert(id); return QString(); });
    r.sort();
    EXPECT_EQ(r, QStringList({"", "Cette demande de transfert a déjà été traitée."}));

    // Opposite direct transfers at once: both go through, no deadlock.
    for (int essai = 0; essai < 5; ++essai) {
        // One request goes from c1 to c2, the other from c2 to c1. If each locked its own source
        // first and then waited for the other safe, neither could finish.
        Demande a = d, b = d;
        std::swap(b.coffreSource, b.coffreDestination);
        // Both are filed before the race, because deposer changes the connected user and only the
        // executions should overlap.
        const qint64 ia = deposer(a), ib = deposer(b);
        const QStringList r2 = course(2, [&](BaseDonnees& bd, int i) { ServiceTresorerie(bd).executerTransfert(i == 0 ? ia : ib); });
        // Two empty messages are expected: unlike the race above, these requests do not exclude
        // each other, so neither may fail.
        EXPECT_EQ(r2, QStringList(2)) << r2.join(u'|').toStdString();
    }
    // The single transfer leaves 700 and 1300, and each opposite pair cancels out, so the sum
    // stays at 2000.
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c1) + solde("coffres_forts", c2), 2000);
    verifierJournaux();
}

// Every holder's balance plus the money in transit: no sequence of transfers, receptions and cancellations changes it.
TEST_F(TransfertsTest, LeTotalDesPorteursNeChangeJamais)
{
    const qint64 c1 = coffre(1000, true, "Coffre A");
    const qint64 c2 = coffre(0, true, "Coffre B");
    const qint64 g = guichet(c1, 0, 8);
    ServiceTresorerie s = tresorerie();
    // Money in transit has left its source without reaching its destination, so it is added
    // separately. Pending transfers are left out because they have moved nothing. COALESCE turns
    // the sum of an empty table into 0; a NULL would wipe out the whole addition.
    auto total = [&] {
        return lireDecimal(texte("SELECT (SELECT COALESCE(SUM(solde_actuel), 0) FROM coffres_forts) + (SELECT "
                                 "COALESCE(SUM(solde_actuel), 0) FROM guichets) + (SELECT COALESCE(SUM(solde_actuel), 0) FROM "
                                 "comptes_bancaires) + (SELECT COALESCE(SUM(solde_actuel), 0) FROM caisses_centrales) + (SELECT "
                                 "COALESCE(SUM(montant), 0) FROM tresorerie_transferts WHERE statut = 'en_transit')"));
    };
    // Gives the id of the movement on one side of a transfer. The column name is put into the text
    // because only values can be bound.
    auto jambe = [&](qint64 t, const char* colonne) {
        return lireEntier(texte(QStringLiteral("SELECT %1 FROM tresorerie_transferts WHERE id = :i").arg(QString::fromLatin1(colonne)),
                                {{"i", t}}));
    };
    const QString refusJambe = "Ce mouvement fait partie d'un transfert : annulez le transfert lui-même.";
    auto demande = [](const char* type, double montant) {
        Demande d;
        d.type = type;
        d.montant = montant;
        d.motif = "Transfert de test";
        return d;
    };
    // Stops the test if the starting point is wrong, since every later check compares with this
    // 1000, all of it in Coffre A.
    ASSERT_DOUBLE_EQ(total(), 1000);

    // In transit: the safe's debit cannot be cancelled alone, before or after the reception.
    Demande d = demande("coffre_vers_guichet", 400);
    d.coffreSource = c1;
    d.guichetDestination = g;
    // The connected user may validate, so the request is executed at once: 600 stays in the safe
    // and 400 is in transit, still 1000 in all.
    const qint64 transit = s.demanderTransfert(d).id;
    EXPECT_DOUBLE_EQ(total(), 1000);
    // Cancelling the debit alone would return 400 to the safe while 400 stayed in transit, and the
    // total would become 1400.
    EXPECT_EQ(refus([&] { s.annulerMouvement(jambe(transit, "mouvement_source_id"), "Annulation du débit"); }), refusJambe);
    EXPECT_DOUBLE_EQ(total(), 1000);
    s.receptionnerTransfert(transit);
    EXPECT_DOUBLE_EQ(total(), 1000);
    // After the reception both movements exist, and each is refused alone: undoing only the debit
    // would add 400, undoing only the credit would remove 400.
    EXPECT_EQ(refus([&] { s.annulerMouvement(jambe(transit, "mouvement_source_id"), "Annulation du débit"); }), refusJambe);
    EXPECT_EQ(refus([&] { s.annulerMouvement(jambe(transit, "mouvement_destination_id"), "Annulation du crédit"); }), refusJambe);
    EXPECT_DOUBLE_EQ(total(), 1000);
    // Cancelling the transfer reverses both sides together, so the safe is back at 1000 and the
    // counter at 0.
    s.annulerTransfert(transit, "Annulation complète");
    EXPECT_DOUBLE_EQ(total(), 1000);
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c1), 1000);
    EXPECT_DOUBLE_EQ(solde("guichets", g), 0);

    // Cancelled in transit, it cannot be received any more.
    const qint64 retour = s.demanderTransfert(d).id;
    s.annulerTransfert(retour, "Annulation en route");
    EXPECT_DOUBLE_EQ(total(), 1000);
    // The 400 is already back in the safe, so a reception now would credit the counter with money
    // nobody had given.
    EXPECT_EQ(refus([&] { s.receptionnerTransfert(retour); }), "Ce transfert n'est plus en transit.");
    EXPECT_DOUBLE_EQ(total(), 1000);

    // Safe to safe: neither leg alone.
    Demande direct = demande("coffre_coffre", 100);
    direct.coffreSource = c1;
    direct.coffreDestination = c2;
    // A direct transfer has both movements as soon as it is executed, 900 in one safe and 100 in
    // the other, so both can be tried without a reception.
    const qint64 coffreCoffre = s.demanderTransfert(direct).id;
    EXPECT_DOUBLE_EQ(total(), 1000);
    EXPECT_EQ(refus([&] { s.annulerMouvement(jambe(coffreCoffre, "mouvement_source_id"), "Annulation du débit"); }), refusJambe);
    EXPECT_EQ(refus([&] { s.annulerMouvement(jambe(coffreCoffre, "mouvement_destination_id"), "Annulation du crédit"); }), refusJambe);
    EXPECT_DOUBLE_EQ(total(), 1000);
    s.annulerTransfert(coffreCoffre, "Annulation complète");
    EXPECT_DOUBLE_EQ(total(), 1000);
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c2), 0);

    // A movement of no transfer is still cancelled alone.
    s.enregistrerOperationGuichet(g, std::nullopt, "50", "Entrée diverse", "", "entree");
    // The entry raises the total to 1050 and its cancellation brings it back to 1000. The filter
    // on the counter makes sure that its own latest movement is taken.
    const qint64 operation = lireEntier(texte("SELECT MAX(id) FROM mouvements_tresorerie WHERE guichet_id = :g", {{"g", g}}));
    EXPECT_EQ(s.annulerMouvement(operation, "Saisie en double"), "Mouvement annulé avec succès.");
    EXPECT_DOUBLE_EQ(total(), 1000);
    verifierJournaux();
}

TEST_F(TransfertsTest, GuichetFermeQuiRecoitUnTransfert)
{
    const qint64 c = coffre(1000);
    const qint64 g = guichet(c, 0, 8);
    // The test means something only if the counter starts closed, so it stops here otherwise.
    ASSERT_EQ(texte("SELECT statut FROM guichets WHERE id = :g", {{"g", g}}), "ferme");
    ServiceTresorerie s = tresorerie();
    Demande d;
    d.type = "coffre_vers_guichet";
    d.montant = 200;
    d.motif = "Fonds du matin";
    d.coffreSource = c;
    d.guichetDestination = g;
    // Filing executes the transfer at once, so it can be received straight away. It is the
    // reception that opens the counter and sets its opening time.
    s.receptionnerTransfert(s.demanderTransfert(d).id);
    const Ligne l = base().requete("SELECT statut, ouvert_le FROM guichets WHERE id = :g", {{"g", g}}).first();
    EXPECT_EQ(l.texte(u"statut"), "ouvert");
    EXPECT_FALSE(l.estNul(u"ouvert_le"));
    // Already open, it keeps its opening time.
    base().executer("UPDATE guichets SET ouvert_le = '2026-01-02 08:00:00' WHERE id = :g", {{"g", g}});
    // The opening time was just set by hand to a fixed value, so a second reception that wrote the
    // current time over it would show.
    s.receptionnerTransfert(s.demanderTransfert(d).id);
    EXPECT_EQ(texte("SELECT ouvert_le FROM guichets WHERE id = :g", {{"g", g}}), "2026-01-02 08:00:00");
}

// Every amount reader of the treasury, and the transfers handed a number by code.
TEST_F(TransfertsTest, MontantsQuAucuneColonneNeTient)
{
    const qint64 c = coffre(1000);
    const qint64 g = guichet(c, 100, 8);
    const qint64 b = banque(1000);
    const qint64 c2 = coffre(0, true, "Coffre B");
    ServiceTresorerie s = tresorerie();
    // Opens the counter's session at its balance of 100 before the two point readers below are
    // tried.
    s.ouvrirSessionGuichet(g, "", "100");
    // Each reader comes with the name its refusal must give to the amount. soumettrePointGuichet
    // appears twice: once with a bad counted amount, once with a valid count of 100 and a bad
    // return, so the message must name the right field.
    const std::pair<const char*, std::function<void(const QString&)>> lecteurs[] = {
        {"Le montant", [&](const QString& t) { s.enregistrerOperationGuichet(g, std::nullopt, t, "Entrée diverse", "", "entree"); }},
        {"Le montant", [&](const QString& t) { s.enregistrerOperationBancaire(b, std::nullopt, t, "Entrée diverse", "", "entree"); }},
        {"Le montant", [&](const QString& t) { s.initialiserSolde({"coffre", c}, t, "Fonds de départ"); }},
        {"Le montant", [&](const QString& t) { s.approvisionnerGuichet(c, g, t, "Approvisionnement"); }},
        {"Le montant", [&](const QString& t) { s.approvisionnerCoffre(c, t, "Approvisionnement"); }},
        {"Le montant", [&](const QString& t) { s.transfererAvecBanque(b, c, t, "Dépôt en banque", "depot"); }},
        {"Le montant compté", [&](const QString& t) { s.calculerPointGuichet(g, t); }},
        {"Le montant compté", [&](const QString& t) { s.soumettrePointGuichet(g, "", "", t); }},
        {"Le montant de retour", [&](const QString& t) { s.soumettrePointGuichet(g, "", t, "100"); }},
    };
    // Each hostile amount is tried in two forms: as text through the readers above, and as a
    // number given directly to demanderTransfert.
    for (const MontantHostile& h : montantsHostiles) {
        for (const auto& [libelle, lire] : lecteurs) {
            const QString r = refus([&] { lire(QString::fromLatin1(h.texte)); });
            EXPECT_TRUE(estRefusMontant(r, QString::fromUtf8(libelle))) << h.texte << " : " << r.toStdString();
        }
        // A number set by code passes through no text reader, so the transfer has to check it
        // itself. One direct kind and one in-transit kind are tried.
        for (const char* type : {"coffre_coffre", "coffre_vers_banque"}) {
            Demande d;
            d.type = type;
            d.montant = h.valeur;
            d.motif = "Transfert de test";
            d.coffreSource = c;
            if (d.type == u"coffre_coffre")
                d.coffreDestination = c2;
            else
                d.compteBancaire = b;
            const QString r = refus([&] { s.demanderTransfert(d); });
            EXPECT_TRUE(estRefusMontant(r, "Le montant")) << h.texte << " : " << r.toStdString();
        }
    }
    // These read a text that is not a number as 0; a number too large meets the transfer's own check.
    const std::function<void(const QString&)> parTransfert[] = {
        [&](const QString& t) { s.retournerFondsAuCoffre(g, t, "Retour au coffre"); },
        [&](const QString& t) { s.restituerCaisseCentrale(c, t, "Restitution"); },
        [&](const QString& t) { s.transfererVersCoffre(c, c2, t, "Vers un autre coffre"); },
    };
    for (const MontantHostile& h : montantsHostiles)
        for (const auto& transferer : parTransfert) {
            const QString r = refus([&] { transferer(QString::fromLatin1(h.texte)); });
            // A finite value is read correctly and then refused as an amount. A text whose value
            // is infinite or not a number counts as 0 here, so it meets the minimum of 0.01
            // instead.
            EXPECT_TRUE(std::isfinite(h.valeur) ? estRefusMontant(r, "Le montant")
                                                : r == "Le montant doit être supérieur ou égal à 0.01.")
                << h.texte << " : " << r.toStdString();
        }
    // Not even a pending request may remain, although approvisionnerGuichet keeps one when funds
    // are short: an unusable amount must be refused before the request is filed.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM tresorerie_transferts"), "0");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 1000);
    verifierJournaux();
}

} // namespace
