/*
 * Drives counter sessions of ServiceTresorerie against a test database, from the opening through
 * operations and the submitted count to its validation or rejection. Each test sets up a safe and
 * a counter with the base fixture, calls the service, then compares the returned or refused
 * message and the stored rows with the expected ones. The signed-in user is shared state:
 * connecterComme and connecterAvec change whom the next call acts for, even on a service built
 * earlier. The race tests run such calls on several connections at once and check that the rows
 * left behind agree. Most tests end with verifierJournaux.
 */
#include "treasury/base_tresorerie_test.h"

#include <thread>

namespace {

class GuichetsTest : public BaseTresorerieTest {
protected:
    qint64 sessionOuverte(qint64 g) { return lireEntier(texte("SELECT id FROM sessions_guichet WHERE guichet_id = :g AND statut = 'ouverte'", {{"g", g}})); }
};

TEST_F(GuichetsTest, OuvertureEtSoldeTheorique)
{
    const qint64 c = coffre(100000);
    const qint64 g = guichet(c, 9500);
    ServiceTresorerie s = tresorerie();
    // Amounts arrive as typed text, here with a grouping space. Counting 10 000 against a balance
    // of 9 500 gives a recorded gap of 10 000 - 9 500 = 500.
    EXPECT_EQ(s.ouvrirSessionGuichet(g, "", "10 000"), "Session ouverte avec succès.");
    const Ligne o = base().requete("SELECT * FROM sessions_guichet WHERE guichet_id = :g", {{"g", g}}).first();
    EXPECT_EQ(o.texte(u"solde_ouverture"), "9500.00");
    EXPECT_EQ(o.texte(u"solde_compte_ouverture"), "10000.00");
    EXPECT_EQ(o.texte(u"ecart_ouverture"), "500.00");
    // The opening gap is only noted in the session: the counter's balance stays at 9 500 and does
    // not move to the counted 10 000.
    EXPECT_DOUBLE_EQ(solde("guichets", g), 9500);
    EXPECT_EQ(texte("SELECT statut FROM guichets WHERE id = :g", {{"g", g}}), "ouvert");
    EXPECT_EQ(refus([&] { s.ouvrirSessionGuichet(g, "", "1"); }), "Ce guichet a déjà une session ouverte.");
    // A session is already open here, yet the refusal is about the length of the reason, so the
    // inputs are checked before the state of the counter. The negative amount below relies on the
    // same order.
    EXPECT_EQ(refus([&] { s.ouvrirSessionGuichet(g, QString(1001, u'x'), "1"); }), "Le motif est trop long (1000 caractères maximum).");
    EXPECT_EQ(refus([&] { s.ouvrirSessionGuichet(g, "", "-1"); }), "Le montant compté ne peut pas être négatif.");

    // Theoretical balance: opening 9 500 - 4 500 → 5 000, then +3 000 +2 000 -1 500, and +700 cancelled.
    s.enregistrerOperationGuichet(g, std::nullopt, "4500", "Sortie vers banque", "", "sortie");
    // The session's opening is rewritten to the balance left after the outflow, 9 500 - 4 500 = 5
    // 000, so the calculation below starts from there.
    base().executer("UPDATE sessions_guichet SET solde_ouverture = 5000 WHERE guichet_id = :g", {{"g", g}});
    // Detaching the movements recorded so far keeps the 4 500 out of the session's sum; left
    // attached, it would be deducted from the 5 000 a second time.
    base().executer("UPDATE mouvements_tresorerie SET session_guichet_id = NULL WHERE guichet_id = :g", {{"g", g}});
    s.enregistrerOperationGuichet(g, std::nullopt, "3000", "Entrée numéro un", "", "entree");
    s.enregistrerOperationGuichet(g, std::nullopt, "2000", "Entrée numéro deux", "", "entree");
    s.enregistrerOperationGuichet(g, std::nullopt, "1500", "Sortie numéro un", "", "sortie");
    s.enregistrerOperationGuichet(g, std::nullopt, "700", "Entrée annulée", "", "entree");
    // The recording call returns a message, not an id, so the highest id is used to find the last
    // entry, the 700.
    s.annulerMouvement(lireEntier(texte("SELECT MAX(id) FROM mouvements_tresorerie")), "Erreur de saisie");
    // Theoretical balance: 5 000 + 3 000 + 2 000 - 1 500 = 8 500, the cancelled 700 adding
    // nothing. Gap: 8 400 - 8 500 = -100, negative when cash is missing. The proposed return is
    // the whole count, 8 400, under the policy the counter was created with.
    const PointGuichet p = s.calculerPointGuichet(g, "8 400");
    EXPECT_DOUBLE_EQ(p.theorique, 8500);
    EXPECT_DOUBLE_EQ(p.ecart, -100);
    EXPECT_DOUBLE_EQ(p.montantRetour, 8400);
    verifierJournaux();
}

TEST_F(GuichetsTest, PolitiquesDeCloture)
{
    const qint64 c = coffre(200000);
    const qint64 g = guichet(c, 80000);
    ServiceTresorerie s = tresorerie();
    s.ouvrirSessionGuichet(g, "", "80000");
    // With a fixed fund, the return is what the count holds above the fund, with a floor of zero:
    // 30 000 counted gives 0, and 80 000 counted gives 80 000 - 50 000 = 30 000. The session is
    // already open, so the calculation uses the policy as it stands at the time of the call.
    base().executer("UPDATE guichets SET politique_cloture = 'fonds_fixe', montant_fonds_fixe = 50000 WHERE id = :g", {{"g", g}});
    EXPECT_DOUBLE_EQ(s.calculerPointGuichet(g, "30000").montantRetour, 0);
    EXPECT_DOUBLE_EQ(s.calculerPointGuichet(g, "80000").montantRetour, 30000);
    // A fund of 0 keeps nothing back, so the whole 80 000 is proposed as the return.
    base().executer("UPDATE guichets SET montant_fonds_fixe = 0 WHERE id = :g", {{"g", g}});
    EXPECT_DOUBLE_EQ(s.calculerPointGuichet(g, "80000").montantRetour, 80000);
    base().executer("UPDATE guichets SET politique_cloture = 'retour_obligatoire' WHERE id = :g", {{"g", g}});
    const QString integral = "La politique de ce guichet impose un retour intégral : le montant retourné doit être égal au solde compté.";
    EXPECT_TRUE(s.calculerPointGuichet(g, "80000").retourObligatoire);
    // The third argument is the return and the fourth the count. One cent below the count is
    // enough for a refusal.
    EXPECT_EQ(refus([&] { s.soumettrePointGuichet(g, "", "79999,99", "80000"); }), integral);
    // An empty return is refused as well: under this policy it is not filled in with the counted
    // amount.
    EXPECT_EQ(refus([&] { s.soumettrePointGuichet(g, "", "", "80000"); }), integral);
    EXPECT_EQ(s.soumettrePointGuichet(g, "", "80000", "80000"),
              "Comptage enregistré, en attente de validation par un responsable habilité.");
    // Frozen while the point waits.
    const QString attente = "Ce guichet a un point en attente de validation : aucune opération n'est possible tant que la "
                            "décision hiérarchique n'est pas prise.";
    EXPECT_EQ(refus([&] { s.enregistrerOperationGuichet(g, std::nullopt, "10", "Entrée tardive", "", "entree"); }), attente);
    // Neither the submission nor the refused entry has moved money; the return is carried out at
    // validation.
    EXPECT_DOUBLE_EQ(solde("guichets", g), 80000);
}

TEST_F(GuichetsTest, ValidationRetourEtRejet)
{
    const qint64 c = coffre(0);
    // The third argument makes user 8 the counter's responsible, which is what lets him submit a
    // count further down without any treasury right.
    const qint64 g = guichet(c, 80000, 8);
    ServiceTresorerie s = tresorerie();
    s.ouvrirSessionGuichet(g, "", "80000");
    // The return asked for, 100 000, exceeds the 80 000 counted. The submission is accepted, and
    // the validation below moves 80 000, as the two balances show.
    s.soumettrePointGuichet(g, "Écart constaté", "100000", "80000");
    const qint64 session = lireEntier(texte("SELECT id FROM sessions_guichet WHERE statut = 'en_attente_validation'"));

    // A user who is neither manager nor validator of the safe is refused.
    connecterComme(9, {});
    EXPECT_EQ(refus([&] { s.validerPointGuichet(session); }),
              "Seul le responsable du coffre, un membre du groupe validateur désigné, ou le responsable de la caisse centrale peut valider ce point.");
    // User 9 still holds no right: being named responsible for the safe is enough. The same
    // service object accepts him at once, so the check follows the current row.
    base().executer("UPDATE coffres_forts SET responsable_id = 9 WHERE id = :c", {{"c", c}});
    EXPECT_EQ(s.validerPointGuichet(session), "Point validé : le retour de fonds a été exécuté et le guichet est fermé.");
    EXPECT_DOUBLE_EQ(solde("guichets", g), 0);
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 80000);
    EXPECT_EQ(texte("SELECT statut FROM guichets WHERE id = :g", {{"g", g}}), "ferme");
    // A decision is taken once. The session has left the waiting state, so a second validation
    // cannot pay the return again.
    EXPECT_EQ(refus([&] { s.validerPointGuichet(session); }), "Ce point n'est plus en attente de validation.");

    // Rejection reopens a session for the submitter, at the current balance and without count.
    connecterAvec(droitsTresorerie);
    // The counter is closed with a balance of 0 at this point and the entry still goes through,
    // which gives the next session 500 to start from.
    s.enregistrerOperationGuichet(g, std::nullopt, "500", "Nouvelle entrée", "", "entree");
    s.ouvrirSessionGuichet(g, "", "500");
    connecterComme(8, {});
    // User 8 submits, with 400 counted against 500, so that the submitter differs from the user
    // who rejects.
    s.soumettrePointGuichet(g, "", "", "400");
    const qint64 point = lireEntier(texte("SELECT id FROM sessions_guichet WHERE statut = 'en_attente_validation'"));
    connecterAvec(droitsTresorerie);
    // The reason is trimmed before it is measured: 6 characters with the spaces, but only 4 that
    // count.
    EXPECT_EQ(refus([&] { s.rejeterPointGuichet(point, " abcd "); }), "Le motif doit contenir au moins 5 caractères.");
    EXPECT_EQ(refus([&] { s.rejeterPointGuichet(point, QString(1001, u'x')); }), "Le motif est trop long (1000 caractères maximum).");
    EXPECT_EQ(s.rejeterPointGuichet(point, "Recompter la caisse"), "Point rejeté : une nouvelle session a été rouverte pour recompter.");
    const Ligne n = base().requete("SELECT * FROM sessions_guichet WHERE statut = 'ouverte'").first();
    EXPECT_EQ(n.texte(u"ouverte_par"), "8");
    // The session is the submitter's; its reopening is recorded as the act of the user who rejected (7).
    EXPECT_EQ(texte("SELECT user_id FROM audit_logs WHERE action = 'session_guichet_ouverte' AND auditable_id = :s",
                    {{"s", n.texte(u"id")}}),
              "7");
    // The reopened session starts from the counter's balance of 500, not from the 400 of the
    // rejected count.
    EXPECT_EQ(n.texte(u"solde_ouverture"), "500.00");
    EXPECT_TRUE(n.estNul(u"solde_compte_ouverture"));
    EXPECT_EQ(refus([&] { s.fermerGuichetSansSession(g); }),
              "Ce guichet a une session ouverte : utilisez l'écran de fermeture (comptage) pour la clôturer.");
    verifierJournaux();
}

TEST_F(GuichetsTest, ReserveAuResponsable)
{
    const qint64 c = coffre(1000);
    // The last argument reserves the counter for its responsible, user 8.
    const qint64 g = guichet(c, 100, 8, true);
    ServiceTresorerie s = tresorerie();
    connecterComme(9, {});
    EXPECT_EQ(refus([&] { s.enregistrerOperationGuichet(g, std::nullopt, "10", "Entrée diverse", "", "entree"); }),
              "Seul le responsable de ce guichet (ou un gestionnaire) peut effectuer cette action.");
    EXPECT_TRUE(s.chargerMesGuichets().isEmpty());
    connecterComme(8, {});
    EXPECT_EQ(s.chargerMesGuichets().size(), 1);
    // The responsible needs no right of his own. The grouping space and the decimal comma are both
    // read: 100 + 1 000.50 = 1 100.50.
    EXPECT_EQ(s.enregistrerOperationGuichet(g, std::nullopt, "1 000,50", "Entrée diverse", "", "entree"),
              "Opération enregistrée avec succès.");
    EXPECT_DOUBLE_EQ(solde("guichets", g), 1100.5);
    // A dot is accepted as decimal separator too. Half a cent is refused instead of being rounded
    // up to the minimum.
    EXPECT_EQ(refus([&] { s.enregistrerOperationGuichet(g, std::nullopt, "0.005", "Sortie diverse", "", "sortie"); }),
              "Le montant doit être supérieur ou égal à 0.01.");
    EXPECT_EQ(refus([&] { s.enregistrerOperationGuichet(g, std::nullopt, "2000", "Sortie diverse", "", "sortie"); }),
              "Solde insuffisant pour effectuer cette opération.");
    EXPECT_EQ(refus([&] { s.enregistrerOperationGuichet(g, std::nullopt, "1", "Sortie diverse", QString(256, u'p'), "sortie"); }),
              "La pièce justificative est trop longue.");
    EXPECT_EQ(refus([&] { s.enregistrerOperationGuichet(g, 999, "1", "Sortie diverse", "", "sortie"); }),
              "La catégorie sélectionnée est invalide.");
    // The direction is matched on the exact code, which has no accent.
    EXPECT_EQ(refus([&] { s.enregistrerOperationGuichet(g, std::nullopt, "1", "Sortie diverse", "", "entrée"); }), "Le sens est invalide.");
    EXPECT_EQ(refus([&] { s.fermerGuichetSansSession(g); }),
              "L'ouverture d'une session guichet exige désormais de confirmer le montant physiquement compté.");
    verifierJournaux();
}

TEST_F(GuichetsTest, CoursesEntreDeuxPostes)
{
    const qint64 c = coffre(1000);
    const qint64 g = guichet(c, 1000);
    // Two sessions on one counter: one wins.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { ServiceTresorerie(b).ouvrirSessionGuichet(g, "", "1000"); return QString(); });
    // Either workstation may win, so the results are sorted; the empty string, which means
    // success, comes first.
    r.sort();
    EXPECT_EQ(r, QStringList({"", "Ce guichet a déjà une session ouverte."}));
    EXPECT_EQ(texte("SELECT COUNT(*) FROM sessions_guichet WHERE guichet_id = :g", {{"g", g}}), "1");

    // An entry racing the point submission is either counted in the point or refused, on two nodes of a cluster too.
    for (int essai = 0; essai < 10; ++essai) {
        // The two workstations' nodes have applied the last round's rejection before they read the session.
        const QStringList entreeEtPoint = course(2, [&](BaseDonnees& bd, int i) {
            // The index gives each workstation its role: 0 records an entry, 1 submits the point.
            if (i == 0)
                ServiceTresorerie(bd).enregistrerOperationGuichet(g, std::nullopt, "10", "Entrée en course", "", "entree");
            else
                ServiceTresorerie(bd).soumettrePointGuichet(g, "", "", "0");
        });
        // The rows were written through other connections, so the node read by base() has to catch
        // up first.
        attendreNoeudAJour(parametresBase());
        // Result 0 is left unchecked because it may go either way: an entry that gets in first is
        // part of the point, a later one is refused. The submission has to succeed in both cases.
        EXPECT_EQ(entreeEtPoint.at(1), "");
        const Ligne p = base().requete("SELECT * FROM sessions_guichet WHERE statut = 'en_attente_validation'").first();
        // Compared in whole cents, so that a floating-point residue does not count as a
        // difference. If the entry got in, both sides include its 10; if not, neither does.
        EXPECT_EQ(centimes(lireDecimal(p.valeur(u"solde_theorique_fermeture"))), centimes(solde("guichets", g)))
            << "the frozen point matches the counter's balance";
        // Decided twice: one wins.
        const qint64 session = lireEntier(p.valeur(u"id"));
        // The rejection also prepares the next round: the winning call reopens the session that
        // the next entry and submission need.
        QStringList d = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
            ServiceTresorerie(bd).rejeterPointGuichet(session, "Recompter encore");
            return QString();
        });
        d.sort();
        EXPECT_EQ(d, QStringList({"", "Ce point n'est plus en attente de validation."}));
    }
    verifierJournaux();
}

// Eight workstations open a session on one counter at once, whether the
// counter was closed or already open with no session: one session.
TEST_F(GuichetsTest, HuitPostesOuvrentUneSessionSurUnGuichet)
{
    const qint64 c = coffre(100000);
    for (int tour = 0; tour < 6; ++tour) {
        const QString etat = tour % 2 ? QStringLiteral("ouvert") : QStringLiteral("ferme");
        // Each round gets a new counter with its own name, so that a session from an earlier round
        // cannot cause a refusal.
        const qint64 g = guichet(c, 1000, 7, false, QStringLiteral("Guichet %1").arg(tour));
        // Writing the status directly is what produces an open counter without a session, in the
        // odd rounds.
        base().executer("UPDATE guichets SET statut = :s WHERE id = :g", {{"s", etat}, {"g", g}});
        const QStringList r = course(8, [&](BaseDonnees& b, int) { ServiceTresorerie(b).ouvrirSessionGuichet(g, "", "1000"); });
        EXPECT_EQ(succesCourse(r), 1) << etat.toStdString() << "\n" << r.join(u'\n').toStdString();
        // The losers must be turned away by the service's own message; a raw database error, such
        // as a deadlock or a duplicate key, would fail here.
        for (const QString& m : r)
            EXPECT_TRUE(m.isEmpty() || m == "Ce guichet a déjà une session ouverte.") << m.toStdString();
        EXPECT_EQ(texte("SELECT COUNT(*) FROM sessions_guichet WHERE guichet_id = :g AND statut = 'ouverte'", {{"g", g}}), "1")
            << etat.toStdString();
    }
    verifierJournaux();
}

// A counter nobody reserved is still no one's: its operations and its movements belong to its responsible and
// to the treasury's users; the other holders' movements to the latter only.
TEST_F(GuichetsTest, DroitsSurUnGuichetNonReserve)
{
    const qint64 c = coffre(1000);
    const qint64 g = guichet(c, 800, 8);
    const qint64 b = banque(500);
    const qint64 cc = centrale();
    ServiceTresorerie s = tresorerie();
    const QString refusDroit = "Vous n'avez pas le droit d'effectuer cette action.";

    connecterComme(9, {"ventes.create"});
    EXPECT_EQ(refus([&] { s.enregistrerOperationGuichet(g, std::nullopt, "500", "Sortie diverse", "", "sortie"); }), refusDroit);
    // Each kind of holder is tried, so a sales right alone gives access to none of their
    // movements.
    for (const PorteurTresorerie& p : {PorteurTresorerie{"guichet", g}, PorteurTresorerie{"coffre", c}, PorteurTresorerie{"banque", b},
                                       PorteurTresorerie{"centrale", cc}})
        EXPECT_EQ(refus([&] { s.listerMouvementsPorteur(p); }), refusDroit) << p.type.toStdString();
    EXPECT_DOUBLE_EQ(solde("guichets", g), 800);

    // Its responsible, with no treasury right.
    connecterComme(8, {});
    EXPECT_EQ(s.enregistrerOperationGuichet(g, std::nullopt, "100", "Sortie diverse", "", "sortie"), "Opération enregistrée avec succès.");
    // One movement existed before this operation, so the total is 1 + 1 = 2; the operator's
    // outflow below makes it 3.
    EXPECT_EQ(s.listerMouvementsPorteur({"guichet", g}).second, 2);
    EXPECT_EQ(refus([&] { s.listerMouvementsPorteur({"coffre", c}); }), refusDroit);

    // A treasury operator on any counter; a reader reads every holder.
    connecterComme(9, {"tresorerie_generale.operer"});
    EXPECT_EQ(s.enregistrerOperationGuichet(g, std::nullopt, "100", "Sortie diverse", "", "sortie"), "Opération enregistrée avec succès.");
    connecterComme(9, {"tresorerie_generale.view"});
    EXPECT_EQ(s.listerMouvementsPorteur({"guichet", g}).second, 3);
    EXPECT_EQ(s.listerMouvementsPorteur({"banque", b}).second, 1);
    // 800 - 100 - 100 = 600: the refused 500 has left no trace in the balance.
    EXPECT_DOUBLE_EQ(solde("guichets", g), 600);
    verifierJournaux();
}

TEST_F(GuichetsTest, PasDeSessionTantQueLePointAttend)
{
    const qint64 c = coffre(0);
    const qint64 g = guichet(c, 500, 8);
    ServiceTresorerie s = tresorerie();
    s.ouvrirSessionGuichet(g, "", "500");
    s.soumettrePointGuichet(g, "", "500", "500");
    const qint64 point = lireEntier(texte("SELECT id FROM sessions_guichet WHERE statut = 'en_attente_validation'"));
    EXPECT_EQ(refus([&] { s.ouvrirSessionGuichet(g, "", "500"); }),
              "Ce guichet a un point en attente de validation : une nouvelle session ne peut être ouverte qu'après la "
              "décision sur ce point.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM sessions_guichet WHERE guichet_id = :g", {{"g", g}}), "1");
    // The count can still be rejected, which reopens the counter; then validated after a new count.
    EXPECT_EQ(s.rejeterPointGuichet(point, "Recompter la caisse"), "Point rejeté : une nouvelle session a été rouverte pour recompter.");
    // This count applies to the session that the rejection has just reopened; without it there
    // would be nothing to submit.
    s.soumettrePointGuichet(g, "", "500", "500");
    const qint64 second = lireEntier(texte("SELECT id FROM sessions_guichet WHERE statut = 'en_attente_validation'"));
    EXPECT_EQ(s.validerPointGuichet(second), "Point validé : le retour de fonds a été exécuté et le guichet est fermé.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM sessions_guichet WHERE guichet_id = :g AND statut = 'ouverte'", {{"g", g}}), "0");
    // The return has emptied the counter, so the new session opens on a count of 0.
    EXPECT_EQ(s.ouvrirSessionGuichet(g, "", "0"), "Session ouverte avec succès.");
    verifierJournaux();
}

} // namespace
