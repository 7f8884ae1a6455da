/*
 * Checks that the till's services refuse by themselves what an account may not do, whatever the
 * screens allow. The fixture sets up a product, an in-memory store and a small lp script, so that
 * the permitted calls can succeed. Calls run through SessionReelle::surPoste, which gives back the
 * error text, empty on success, so refusals are checked by comparing strings. Around each refused
 * write, a trace read from the database or the store must stay the same.
 */
#include "admin/services/service_schema.h"
#include "core/session/etat_session.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "core/session/stockage_securise.h"
#include "till/services/lectures_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/service_scanner_distant.h"
#include "till/services/service_tiroir_caisse.h"
#include "till/services/validation_vente_caisse.h"
#include "till/journees/services/service_brouillard_caisse.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_regularisations_cloture.h"
#include "treasury/services/service_tresorerie.h"

#include "support/session_reelle.h"
#include "till/outils_test_vente.h"

#include <QFile>
#include <QTemporaryDir>

using namespace caisse_test;

namespace {

// Compared in full with what surPoste returns, so a call that fails for another reason, such as a
// sale not found, does not pass for a refusal.
const QString refusDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");

// A right that a screen or the shell tests, refused by the service behind it.
struct CasDroit {
    // The right granted at first, then withdrawn for the second attempt.
    QString droit;
    QStringList autres; // what the call needs besides
    // Readies the call for the user, then runs it (on a worker thread).
    std::function<void(qint64 utilisateur)> preparer;
    // Runs straight after preparer inside the same surPoste call. As both run again once droit is
    // withdrawn, preparer may rely only on the rights in autres.
    std::function<void(qint64 utilisateur)> appel;
    // What the call leaves behind: unchanged by a refused call.
    std::function<QString()> trace;
};

class DroitsCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderVentes(base());
        // Audit rows are counted below, once without a filter on the action, so rows left by
        // another test would falsify the counts.
        base().executer(QStringLiteral("DELETE FROM audit_logs"));
        insererProduit(base(), {QStringLiteral("A"), 1000, 1000});
        stockage.ecrire(cleImprimanteTiroir, QStringLiteral("Tiroir"));
        // A printing system that takes every job.
        QFile f(dossier.filePath(QStringLiteral("lp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script reads the whole job from its standard input and ends with code 0, which a
        // caller sees as a job accepted.
        f.write("#!/bin/sh\ncat > /dev/null\n");
        f.close();
        // Without the owner's execute permission the script could not be started as a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Points the drawer service at the script written by SetUp.
    OptionsImpressionBrute impression() { return {nullptr, dossier.filePath(QStringLiteral("lp")), 5000}; }
    QString n(const QString& sql) { return valeur(base(), sql); }

    QTemporaryDir dossier;
    StockageMemoire stockage;
    // Member initialisers run before SetUp, so base() is called here while the fixture is still
    // being constructed.
    ServicePanierCaisse panier{base()};
    ServiceValidationVenteCaisse validation{base()};
};

// Each right: the call goes through while the account holds it; once that
// right alone is withdrawn, the next call is refused and writes nothing.
TEST_F(DroitsCaisseTest, ChaqueDroitRefuseParSonService)
{
    ServiceTiroirCaisse tiroir(base(), stockage, impression());
    ServiceScannerDistant scanner(stockage);
    ServiceSchema schema(base());
    ServiceTresorerie tresorerie(base());
    ServiceBrouillardCaisse brouillard(base());
    ServiceJournees journees(base());
    ServiceRegularisationsCloture regularisations(base());
    const QDate du(2026, 1, 1), au(2026, 1, 31);
    // Gives the reads that take a session an existing row to work on. Its id is read back as the
    // highest one.
    base().executer(QStringLiteral("INSERT INTO sessionventes (statut, vendeur) VALUES ('Fermer', '8')"));
    const qint64 session = n(QStringLiteral("SELECT MAX(id) FROM sessionventes")).toLongLong();
    const QString demander = QStringLiteral("caisse.regularisation.demander");
    const auto rien = [](qint64) {};
    // Used for calls that only read: they leave nothing to compare, so their refusal message is
    // the whole check.
    const auto aucuneTrace = [] { return QString(); };
    // Rows that repeat a call under another right show that either right is enough alone:
    // dernieresJournees passes with journee.view or with session.view. The lambdas hold the local
    // services by reference, so the list must not outlive them.
    const QList<CasDroit> cas{
        {QStringLiteral("ventes.paiement_multiple"),
         {QStringLiteral("caisse.operation")},
         [&](qint64) { panier.ajouterProduit(std::nullopt, QStringLiteral("A"), {}, std::nullopt, std::nullopt, std::nullopt); },
         [&](qint64) {
             // Article A costs 1000, so no cash plus 500 and 500 by two other means pays the sale
             // exactly.
             validation.validerVente(std::nullopt, QStringLiteral("0"), QStringLiteral("Electronique"),
                                     {{QStringLiteral("Carte"), 500}, {QStringLiteral("Mobile"), 500}});
         },
         [&] { return n(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE statut = 'valide'")); }},
        {QStringLiteral("ventes.tiroir"), {}, rien, [&](qint64) { tiroir.ouvrir(); },
         [&] { return n(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'ouverture_tiroir_sans_vente'")); }},
        {droitScanner, {}, rien, [&](qint64) { scanner.creerJeton(); },
         [&] { return stockage.lire(cleScannerJeton).value_or(QString()); }},
        {QStringLiteral("system.sync"), {}, rien, [&](qint64) { schema.comparer(); }, [] { return QString(); }},
        {QStringLiteral("tresorerie_generale.view"), {}, rien, [&](qint64) { tresorerie.listerCoffres(); }, [] { return QString(); }},
        {QStringLiteral("caisse.brouillard.view"), {}, rien,
         [&](qint64) { brouillard.listerSessions(du, au, 0, std::nullopt, std::nullopt); }, aucuneTrace},
        {QStringLiteral("caisse.brouillard.view"), {}, rien,
         [&](qint64) { brouillard.rechercherOperations(du, au, {}, {}, {}, std::nullopt, std::nullopt, std::nullopt); }, aucuneTrace},
        {QStringLiteral("caisse.brouillard.view"), {}, rien, [&](qint64) { brouillard.syntheseControle(du, au); }, aucuneTrace},
        {QStringLiteral("caisse.brouillard.view"), {}, rien, [&](qint64) { brouillard.chiffresCaissiers(du, au, std::nullopt); }, aucuneTrace},
        {QStringLiteral("caisse.brouillard.view"), {}, rien, [&](qint64) { brouillard.mouvementsSession(session); }, aucuneTrace},
        {QStringLiteral("caisse.brouillard.view"), {}, rien, [&](qint64) { brouillard.repartitionVentesSession(session); }, aucuneTrace},
        {QStringLiteral("journee.view"), {}, rien, [&](qint64) { journees.dernieresJournees(); }, aucuneTrace},
        {QStringLiteral("session.view"), {}, rien, [&](qint64) { journees.dernieresJournees(); }, aucuneTrace},
        {QStringLiteral("caisse.regularisation.view"), {}, rien, [&](qint64) { regularisations.listerRegularisations(1); }, aucuneTrace},
        // The corrections are shown to those who ask for or decide them too.
        {demander, {}, rien, [&](qint64) { regularisations.listerRegularisations(1); }, aucuneTrace},
        {QStringLiteral("caisse.regularisation.view"), {}, rien, [&](qint64) { regularisations.lireDeclarationEffective(session); },
         aucuneTrace},
    };
    for (const CasDroit& c : cas) {
        SCOPED_TRACE(c.droit.toStdString());
        // A new account for each case, so a right withdrawn in one round cannot affect the next.
        // This session hides the session id declared above, which the lambdas in the list have
        // already captured.
        SessionReelle session(base(), parametresBase(), c.autres + QStringList{c.droit}, QStringLiteral("Essai ") + c.droit);
        const auto essayer = [&] {
            return SessionReelle::surPoste([&] {
                c.preparer(session.id());
                c.appel(session.id());
            });
        };
        // A call that already failed with the right held would make the later refusal meaningless,
        // so the test stops here.
        ASSERT_EQ(essayer(), QString());
        // Taken after the permitted call, so it includes what that call wrote. For the drawer that
        // is one audit row, and the count must still be one after the refusal.
        const QString apres = c.trace();
        session.retirerDroit(c.droit);
        EXPECT_EQ(essayer(), refusDroit);
        EXPECT_EQ(c.trace(), apres);
    }
}

// A deactivated account opens no drawer, and nothing is traced.
TEST_F(DroitsCaisseTest, TiroirRefuseAUnCompteDesactive)
{
    ServiceTiroirCaisse tiroir(base(), stockage, impression());
    SessionReelle session(base(), parametresBase(), {QStringLiteral("ventes.tiroir")});
    // The account keeps its drawer right, so only its deactivation can explain the refusal, which
    // has its own message.
    session.desactiver();
    EXPECT_EQ(SessionReelle::surPoste([&] { tiroir.ouvrir(); }), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM audit_logs")), QStringLiteral("0"));
}

// A till acts on its logged-in user's own sale only: another seller's sale id
// handed in by a screen is not found, and nothing is written.
TEST_F(DroitsCaisseTest, LaCaisseAgitPourLUtilisateurConnecteSeulement)
{
    // Seller 7 is set directly as the current user to create a sale that the account logged in
    // later does not own.
    const qint64 autre = 7;
    UtilisateurConnecte vendeur;
    vendeur.id = autre;
    vendeur.droits = QSet<QString>(droitsVente.begin(), droitsVente.end());
    EtatSession::instance().definirUtilisateur(vendeur);
    ASSERT_NO_THROW(panier.ajouterProduit(std::nullopt, QStringLiteral("A"), {}, std::nullopt, std::nullopt, std::nullopt));
    const qint64 venteAutre = n(QStringLiteral("SELECT id FROM ventes WHERE user_id = 7")).toLongLong();
    // Parked, the sale is one the held sales' list would show.
    ASSERT_NO_THROW(panier.mettreEnAttente(venteAutre));
    // Shows that the owner does see the parked sale, so the empty list at the end comes from the
    // change of user and not from a sale that was never listed.
    ASSERT_EQ(listerVentesEnAttente(base()).size(), 1);
    // This account has the same rights as seller 7, so the refusals below are about who owns the
    // sale, not about a missing right.
    SessionReelle session(base(), parametresBase(), droitsVente);
    // Sale count, statuses, total quantity and number of deleted sales in one string, so a change
    // to one of them is seen. COALESCE is needed because SUM over no rows is NULL, and CONCAT with
    // a NULL gives NULL.
    const auto trace = [&] {
        return n(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM ventes), '/', (SELECT GROUP_CONCAT(statut) FROM ventes), '/', "
                                "(SELECT COALESCE(SUM(quantiteVendue), 0) FROM ventedetailtemps), '/', "
                                "(SELECT COUNT(*) FROM ventes WHERE deleted_at IS NOT NULL))"));
    };
    const QString avant = trace();
    const QList<std::pair<const char*, std::function<void()>>> appels{
        {"attente", [&] { panier.mettreEnAttente(venteAutre); }},
        {"reprise", [&] { panier.reprendreVente(venteAutre); }},
        {"annulation", [&] { panier.annulerVente(venteAutre); }},
        {"suppression", [&] { panier.supprimerVente(venteAutre, QStringLiteral("Supprimée")); }},
    };
    for (const auto& [nom, appel] : appels) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(SessionReelle::surPoste(appel), QStringLiteral("Aucune vente trouvée !"));
        EXPECT_EQ(trace(), avant);
    }
    // surPoste returns only the error text, so the results leave the lambda through these two
    // variables.
    VenteOuverte lue;
    QList<VenteEnAttente> enAttente;
    EXPECT_EQ(SessionReelle::surPoste([&] {
                  lue = panier.chargerVenteOuverte();
                  enAttente = listerVentesEnAttente(base());
              }),
              QString());
    // An id of 0 is how the cart says that the user has no open sale.
    EXPECT_EQ(lue.id, 0);
    EXPECT_TRUE(enAttente.isEmpty());
}

} // namespace
