/*
 * Checks that withdrawn rights and a deactivated account take effect at the very next service call
 * of a session already open. The fixture empties the tables and connects with enough rights to
 * prepare the data. The test then runs the same three actions in three phases: rights held, rights
 * withdrawn, account deactivated. The fingerprint taken after the first phase is the reference
 * that both refused phases must leave unchanged.
 */
#include "hr/paie/service_prets_avances.h"
#include "hr/services/service_conges.h"

#include "hr/paie/outils_test_paie.h"
#include "support/session_reelle.h"

#include <QDate>

namespace {

class DroitsRetiresRhTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesPaie(base());
        for (const char* t : {"rh_approbations", "rh_soldes_conges", "rh_types_conge", "rh_workflows_approbation"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        connecterAvec(droitsPaie + QStringList{"rh.conges.manage"});
    }
    void TearDown() override { deconnecter(); }
    // Holds as the id of the row just created because nothing else inserts into the table in
    // between.
    qint64 dernier(const char* table) { return lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM ") + QString::fromLatin1(table))); }
    // The counts catch added rows and the ordered lists catch a changed status. CONCAT_WS skips a
    // NULL, so an empty table does not blank the whole string.
    QString empreinte()
    {
        return valeurSql(base(), QStringLiteral("SELECT CONCAT_WS(' / ', (SELECT GROUP_CONCAT(statut ORDER BY id) FROM rh_prets), "
                                                "(SELECT COUNT(*) FROM rh_echeances_pret), (SELECT GROUP_CONCAT(statut ORDER BY id) FROM rh_avances), "
                                                "(SELECT COUNT(*) FROM rh_demandes_conge))"));
    }
};

// Payroll decisions and a leave request for somebody else's file: accepted,
// then refused at the next call once the rights are withdrawn or the account
// deactivated, with nothing of the refused calls written.
TEST_F(DroitsRetiresRhTest, ActionSuivanteRefuseeApresRetraitOuDesactivation)
{
    ServicePretsAvances prets(base());
    ServiceConges conges(base());
    const qint64 employe = employeDirect(base(), QStringLiteral("Diallo")); // linked to no account
    conges.creerType(QStringLiteral("MAL"), QStringLiteral("Maladie"), std::nullopt);
    const qint64 type = dernier("rh_types_conge");
    // One pending loan and advance per phase.
    QList<qint64> pretsEnAttente, avancesEnAttente;
    for (int i = 0; i < 3; ++i) {
        prets.creerPret(employe, 90000, 3, std::nullopt);
        pretsEnAttente << dernier("rh_prets");
        prets.creerAvance(employe, 5000);
        avancesEnAttente << dernier("rh_avances");
    }
    // The phase number picks a record still undecided, so a refusal cannot come from a loan or
    // advance settled earlier.
    struct Cas { const char* nom; std::function<void(int phase)> action; };
    const Cas cas[] = {
        {"validation d'un prêt", [&](int p) { prets.validerPret(pretsEnAttente[p], QDate(2025, 1, 31)); }},
        {"décision d'une avance", [&](int p) { prets.deciderAvance(avancesEnAttente[p], true); }},
        {"congé d'un autre employé", [&](int p) {
             // Phases 0, 1 and 2 give 3, 4 and 5 March, so the requests never overlap.
             const QString jour = QStringLiteral("2025-03-0%1").arg(p + 3);
             conges.creerDemande(employe, type, jour, jour, 1, std::nullopt);
         }},
    };
    SessionReelle session(base(), parametresBase(), {QStringLiteral("rh.paie.valider"), QStringLiteral("rh.paie.manage"), QStringLiteral("rh.conges.manage")});
    for (const Cas& c : cas)
        EXPECT_EQ(SessionReelle::surPoste([&] { c.action(0); }), QString()) << c.nom;

    const QString avant = empreinte();
    session.retirerDroits();
    for (const Cas& c : cas)
        EXPECT_EQ(SessionReelle::surPoste([&] { c.action(1); }), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.")) << c.nom;
    EXPECT_EQ(empreinte(), avant);

    // Rights come back first, so that the refusal below can be due only to the account's state.
    session.rendreDroits();
    session.desactiver();
    for (const Cas& c : cas)
        EXPECT_EQ(SessionReelle::surPoste([&] { c.action(2); }), QStringLiteral("Ce compte est désactivé.")) << c.nom;
    EXPECT_EQ(empreinte(), avant);
}

} // namespace
