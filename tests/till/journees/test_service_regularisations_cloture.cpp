/*
 * Follows the correction of a closed session's declared amount, from the request to its approval,
 * refusal or cancellation. A request leaves the session row as it is; once approved, its amount
 * becomes the effective declaration, which the cash book and later requests then use. The tests
 * switch between user 7, who asks, and user 8, who decides, because nobody may decide on his own
 * request. They also cover the limits beyond which a higher right is needed, and the history with
 * its CSV export.
 */
#include "till/journees/services/service_regularisations_cloture.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/outils_test_caisse.h"
#include "till/journees/services/service_brouillard_caisse.h"

using namespace caisse_test;

namespace {

const QString demander = QStringLiteral("caisse.regularisation.demander");
const QString approuver = QStringLiteral("caisse.regularisation.approuver");
// Goes with the ordinary approval right in these tests, for corrections beyond the ceiling or the
// delay.
const QString superieur = QStringLiteral("caisse.regularisation.approuver_superieur");

// Logs user `id` in with `droits`.
void en(qint64 id, const QStringList& droits)
{
    connecterAvec(droits);
    // Works on a copy taken after the login, so it already holds the new rights; only the id
    // changes before the copy is put back as the current user. Taken earlier, it would bring back
    // the previous user's rights.
    UtilisateurConnecte u = *EtatSession::instance().utilisateur();
    u.id = id;
    EtatSession::instance().definirUtilisateur(u);
}

// Every test starts with one session closed just now and user 7 logged in with the right to
// request only.
class RegularisationsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCaisse(base());
        base().executer(QStringLiteral("DELETE FROM regularisations_cloture"));
        base().executer(QStringLiteral("DELETE FROM regularisations_historique"));
        session = fermee(QStringLiteral("Fermer"), 0);
        en(7, {demander});
    }
    void TearDown() override { deconnecter(); }
    // Declared 100000 with a gap of 2000 (expected 98000), closed `jours` days ago.
    qint64 fermee(const QString& statut, int jours, const QString& minutes = QStringLiteral("0"))
    {
        return base().transaction([&](ConnexionTransaction& cx) {
            // The database computes the closing time from its own clock, so a session can be
            // placed just past the delay without depending on the clock of the test machine.
            // `minutes` is there for that small overrun.
            return cx.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, statut, montantDeclare, ecart, fermerPar, "
                                              "dateHeureFermeture) VALUES ('SES1', '7', 7, :s, 100000, 2000, 'Awa', "
                                              "NOW() - INTERVAL :j DAY - INTERVAL :m MINUTE)"),
                               {{"s", statut}, {"j", jours}, {"m", minutes.toInt()}}).dernierIdInsere;
        });
    }
    // Ids grow with each insertion, so the highest one belongs to the latest request.
    qint64 derniere() { return lireEntier(valeur(base(), QStringLiteral("SELECT MAX(id) FROM regularisations_cloture"))); }
    QString n(const QString& sql) { return valeur(base(), sql); }

    ServiceRegularisationsCloture service{base()};
    qint64 session = 0;
};

TEST_F(RegularisationsTest, ControlesDeLaDemande)
{
    // These two rows do carry a declared amount and a gap: the refusal rests on the status alone.
    // "Pas de vente" can't be corrected, although the cash book treats it as closed.
    const qint64 ouverte = fermee(QStringLiteral("Ouvert"), 0);
    const qint64 sansVente = fermee(QStringLiteral("Pas de vente"), 0);
    struct Cas { qint64 session; QString motif; double montant; QString attendu; };
    // The amount must lie between 0 and 1000000000, and the upper limit itself is accepted below.
    // NaN needs its own case because every ordering comparison with it is false, so a plain "below
    // or above" test would let it through. 100000.004 differs from the declaration by less than a
    // cent and so counts as the same amount.
    const Cas cas[] = {
        {ouverte, "Erreur de comptage", 1, "Seule une session fermée (avec déclaration) peut être corrigée."},
        {sansVente, "Erreur de comptage", 1, "Seule une session fermée (avec déclaration) peut être corrigée."},
        {999999, "Erreur de comptage", 1, "Session introuvable."},
        {session, "  abcd  ", 1, "Le motif est obligatoire (5 caractères minimum)."},
        {session, "Erreur de comptage", -1, "Montant invalide."},
        {session, "Erreur de comptage", 1000000000.01, "Montant invalide."},
        {session, "Erreur de comptage", std::nan(""), "Montant invalide."},
        {session, "Erreur de comptage", 100000.004, "Le montant corrigé est identique au montant déclaré."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.demanderRegularisation(c.session, c.motif, c.montant); }), c.attendu) << c.attendu.toStdString();
    // A refused request leaves neither a correction nor a history line.
    EXPECT_EQ(n("SELECT COUNT(*) FROM regularisations_cloture"), "0");
    EXPECT_EQ(n("SELECT COUNT(*) FROM regularisations_historique"), "0");

    EXPECT_EQ(service.demanderRegularisation(session, QStringLiteral("  abcde "), 1000000000),
              QStringLiteral("Correction demandée : elle attend l'approbation d'un responsable."));
    // One pending request at a time per session: a second would start from an amount that the
    // first may still change.
    EXPECT_EQ(refus([&] { service.demanderRegularisation(session, QStringLiteral("Encore une"), 5); }),
              QStringLiteral("Une correction est déjà en attente pour cette session."));
    const RegularisationCloture r = service.listerRegularisations(session).first();
    EXPECT_EQ(r.motif, QStringLiteral("abcde"));
    EXPECT_DOUBLE_EQ(r.montantAvant, 100000);
    // The expected cash stays fixed at 100000 - 2000 = 98000, and the new gap is the requested
    // amount minus that.
    EXPECT_DOUBLE_EQ(r.ecartApres, 1000000000 - 98000);

    en(8, {QStringLiteral("caisse.regularisation.view")});
    // A request is already pending here, yet the answer is about rights: they are checked first.
    EXPECT_EQ(refus([&] { service.demanderRegularisation(session, QStringLiteral("Erreur de comptage"), 1); }), refusDroit);
    EXPECT_EQ(refus([&] { service.deciderRegularisation(r.id, true, std::nullopt); }), refusDroit);
}

TEST_F(RegularisationsTest, CircuitDemandeModificationDecision)
{
    service.demanderRegularisation(session, QStringLiteral("Billet oublié"), 95000);
    const qint64 id = derniere();
    // Only the requester changes or cancels; he never decides on his own request.
    en(7, {demander, approuver});
    // User 7 now holds the approval right as well, so the refusal comes from being the requester.
    // It applies to refusing the request just as to approving it.
    EXPECT_EQ(refus([&] { service.deciderRegularisation(id, true, std::nullopt); }),
              QStringLiteral("Vous ne pouvez pas approuver votre propre demande."));
    EXPECT_EQ(refus([&] { service.deciderRegularisation(id, false, QStringLiteral("Pas convaincu")); }),
              QStringLiteral("Vous ne pouvez pas approuver votre propre demande."));
    // The change keeps the same request id, so the decision below applies to the new amount of
    // 15000.
    EXPECT_EQ(service.modifierRegularisation(id, QStringLiteral("Deux billets oubliés"), 15000),
              QStringLiteral("Demande modifiée (l'ancienne version reste dans l'historique)."));
    en(8, {demander, approuver});
    EXPECT_EQ(refus([&] { service.modifierRegularisation(id, QStringLiteral("Autre chose"), 1); }),
              QStringLiteral("Seul le demandeur peut modifier sa demande."));
    EXPECT_EQ(refus([&] { service.annulerRegularisation(id, std::nullopt); }), QStringLiteral("Seul le demandeur peut annuler sa demande."));
    // Trimmed, this reason has only 3 characters. Approving needs no reason at all.
    EXPECT_EQ(refus([&] { service.deciderRegularisation(id, false, QStringLiteral("  non ")); }), QStringLiteral("Un refus doit être motivé."));
    // The correction is 15000 - 100000 = -85000, within the ceiling of 100000, so the ordinary
    // approval right is enough.
    EXPECT_EQ(service.deciderRegularisation(id, true, std::nullopt), QStringLiteral("Correction approuvée."));
    EXPECT_EQ(refus([&] { service.deciderRegularisation(id, true, std::nullopt); }), QStringLiteral("Cette correction a déjà été traitée."));

    // The approved amount is the declaration now, in the cash book too; the session row is untouched.
    const DeclarationEffective eff = service.lireDeclarationEffective(session);
    EXPECT_TRUE(eff.corrigee);
    EXPECT_DOUBLE_EQ(eff.montant, 15000);
    // 15000 - 98000 = -83000: the declaration changes while the expected cash doesn't.
    EXPECT_DOUBLE_EQ(eff.ecart, 15000 - 98000);
    EXPECT_EQ(ServiceBrouillardCaisse(base()).syntheseSession(session).soldeDeclare, 15000);
    EXPECT_EQ(n("SELECT CONCAT_WS('|', montantDeclare, ecart) FROM sessionventes WHERE statut = 'Fermer'"), "100000.00|2000.00");

    // A new request is measured against the corrected declaration; a cancelled one leaves it.
    en(7, {demander});
    service.demanderRegularisation(session, QStringLiteral("Recompté encore"), 16000);
    const RegularisationCloture deux = service.listerRegularisations(session).last();
    // The starting point is the approved 15000 and not the 100000 still stored in the session.
    EXPECT_DOUBLE_EQ(deux.montantAvant, 15000);
    EXPECT_DOUBLE_EQ(deux.ecartAvant, 15000 - 98000);
    EXPECT_EQ(service.annulerRegularisation(deux.id, std::nullopt), QStringLiteral("Demande annulée."));
    EXPECT_DOUBLE_EQ(service.lireDeclarationEffective(session).montant, 15000);

    QStringList actions;
    for (const EntreeHistoriqueRegularisation& e : service.lireHistorique(session))
        actions << e.action;
    // The first entry stands for the original closing and precedes any request. The attempts
    // refused along the way leave no entry.
    EXPECT_EQ(actions, (QStringList{"declaration", "demande", "modification", "approbation", "demande", "annulation"}));
    // One audit entry for each of the five successful actions; the original declaration isn't one
    // of them.
    EXPECT_EQ(n("SELECT COUNT(*) FROM audit_logs WHERE module = 'brouillard_caisse'"), "5");
}

TEST_F(RegularisationsTest, PlafondEtDelai)
{
    // The current time is passed in, so the limits can be tested to the minute without waiting.
    const QDateTime maintenant(QDate(2026, 3, 10), QTime(12, 0));
    // Both limits are inclusive. The ceiling looks at the size of the change whatever its sign, so
    // -100000.01 is beyond it. Exactly 7 days is still in time and one minute more isn't. Without
    // a closing date, only the amount decides.
    EXPECT_FALSE(estHorsPlafondOuDelai(std::nullopt, 100000, maintenant));
    EXPECT_TRUE(estHorsPlafondOuDelai(std::nullopt, -100000.01, maintenant));
    EXPECT_FALSE(estHorsPlafondOuDelai(maintenant.addDays(-7), 1, maintenant));
    EXPECT_TRUE(estHorsPlafondOuDelai(maintenant.addDays(-7).addSecs(-60), 1, maintenant));

    // Beyond the ceiling: the higher level only, computed by the service from the user's rights.
    service.demanderRegularisation(session, QStringLiteral("Gros écart"), 200001);
    // The requested 200001 is 100001 above the declaration, one unit over the ceiling: the
    // difference is measured, not the amount itself.
    en(8, {approuver});
    EXPECT_EQ(refus([&] { service.deciderRegularisation(derniere(), true, std::nullopt); }),
              QStringLiteral("Montant ou délai hors plafond : approbation du plus haut niveau requise."));
    en(8, {approuver, superieur});
    EXPECT_EQ(service.deciderRegularisation(derniere(), true, std::nullopt), QStringLiteral("Correction approuvée."));

    // Closed 7 days and one minute ago (server clock): beyond the delay for any amount.
    const qint64 ancienne = fermee(QStringLiteral("Fermer"), 7, QStringLiteral("1"));
    en(7, {demander});
    // A correction of 1 only, so the age of the closing is the sole reason for the refusal that
    // follows.
    service.demanderRegularisation(ancienne, QStringLiteral("Oubli ancien"), 100001);
    en(8, {approuver});
    EXPECT_EQ(refus([&] { service.deciderRegularisation(derniere(), true, std::nullopt); }),
              QStringLiteral("Montant ou délai hors plafond : approbation du plus haut niveau requise."));
    // The limits restrict approvals: the ordinary right is enough to turn down an old request.
    EXPECT_EQ(service.deciderRegularisation(derniere(), false, QStringLiteral("Trop ancien")), QStringLiteral("Correction refusée."));
}

TEST_F(RegularisationsTest, HistoriqueEnCsv)
{
    // The leading U+FEFF is the byte order mark, by which spreadsheet programs recognise UTF-8 and
    // show accents correctly.
    const QString entete = QString(QChar(0xFEFF))
        + QStringLiteral("Date;Auteur;Action;Montant avant;Montant apres;Ecart avant;Ecart apres;Motif;Origine;Appareil\n");
    const QString csv0 = service.exporterHistoriqueCsv(session);
    ASSERT_TRUE(csv0.startsWith(entete));
    const QStringList lignes0 = csv0.mid(entete.size()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes0.size(), 1);
    // Before any request the export holds one line, drawn from the closing: its author "Awa",
    // 100000 declared and a gap of 2000, with nothing in the "before" columns. Comparing the end
    // of the line leaves out the date, which changes with each run.
    EXPECT_TRUE(lignes0.first().endsWith(QStringLiteral(";\"Awa\";\"Déclaration d'origine\";\"\";\"100000\";\"\";\"2000\";\"\";\"origine\";\"\"")))
        << lignes0.first().toStdString();
    // Lines end with a bare line feed.
    EXPECT_FALSE(csv0.contains(u'\r'));

    // A reason that puts quotes, a separator and a leading "=" together. The apostrophe added in
    // front makes a spreadsheet read it as text and not run it as a formula, and the quotes around
    // the field keep its semicolon from starting a new column.
    service.demanderRegularisation(session, QStringLiteral("=HYPERLINK(\"x\"); a;b"), 99000);
    const QString csv = service.exporterHistoriqueCsv(session);
    // One field for the reason, its quotes doubled and the formula defused.
    EXPECT_TRUE(csv.contains(QStringLiteral(";\"'=HYPERLINK(\"\"x\"\"); a;b\";\"desktop\";\"Bureau\"\n"))) << csv.toStdString();
}

} // namespace
