/*
 * Checks the leave service against a test database: what a request may contain, overlaps, yearly
 * balances, approval steps, cancellation, and several workstations writing at once. The fixture
 * links a manager to the session's user and puts one employee under that manager, with one leave
 * type that has a yearly quota and one that has none. A request creates its approval steps and, if
 * needed, the balance row for its start year; days are charged only when the last step is
 * approved. Refusals are compared as text, an empty string meaning that the call was accepted.
 */
#include "hr/services/service_conges.h"

#include "hr/outils_test_rh.h"
#include "support/suppression_tenue.h"

namespace {

// None of these rights covers the "responsable" step: that one is decided by the user linked to
// the employee's manager, whatever rights the session holds.
const QStringList droitsConges{"rh.conges.manage", "rh.approbations.rh", "rh.approbations.direction"};

class CongesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        // Balances are removed before the leave types they refer to. The workflow table has to be
        // empty as well: with no configured level the service falls back to a single "responsable"
        // step, which tests such as JoursAuCentieme need in order to validate in one decision.
        for (const char* t : {"rh_approbations", "rh_soldes_conges", "rh_types_conge", "rh_workflows_approbation"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        connecterAvec(droitsConges);
        // User 7 is the session's own user, as the validator recorded in
        // CircuitsParDefautEtConfigures shows, so the tests can act as the manager straight away.
        chef = employeDirect(base(), QStringLiteral("Chef"), QStringLiteral("Yao"), QStringLiteral("user_id"), QStringLiteral("7"));
        employe = employeDirect(base(), QStringLiteral("Koffi"), QStringLiteral("Awa"), QStringLiteral("responsable_id"), QString::number(chef));
        annuel = type(QStringLiteral("CA"), 20);
        sansQuota = type(QStringLiteral("MAL"), std::nullopt);
    }
    void TearDown() override { deconnecter(); }
    // creerType returns a message and not an id, so the id is looked up by code. An empty `jours`
    // creates a type without a quota.
    qint64 type(const QString& code, std::optional<int> jours)
    {
        service.creerType(code, QStringLiteral("Type ") + code, jours);
        return lireEntier(valeurSql(base(), QStringLiteral("SELECT id FROM rh_types_conge WHERE code = :c"), {{"c", code}}));
    }
    // Adds levels to those already present. Their numbers need not start at 1 nor follow each
    // other.
    void circuit(const QList<std::pair<int, QString>>& niveaux)
    {
        for (const auto& [n, r] : niveaux)
            base().executer(QStringLiteral("INSERT INTO rh_workflows_approbation (type_workflow, niveau, role_attendu) VALUES ('conge', :n, :r)"),
                            {{"n", n}, {"r", r}});
    }
    qint64 premiereEtape(qint64 demande, int niveau = 1)
    {
        // The four backslashes become two in the SQL text, which MySQL reads as one, so the type
        // compared is App\Models\RhDemandeConge. Without this filter, the step of another kind of
        // record with the same id could be returned.
        return lireEntier(valeurSql(base(), QStringLiteral("SELECT id FROM rh_approbations WHERE approbable_id = :d AND niveau = :n "
                                                           "AND approbable_type = 'App\\\\Models\\\\RhDemandeConge'"),
                                    {{"d", demande}, {"n", niveau}}));
    }
    // Reads as "initial/taken/remaining", for example "20.00/3.00/17.00", and is empty when no
    // balance row exists. Leaving `t` at 0 means the type with the quota.
    QString solde(int annee, qint64 t = 0)
    {
        return valeurSql(base(), QStringLiteral("SELECT CONCAT(solde_initial, '/', solde_pris, '/', solde_restant) FROM rh_soldes_conges "
                                                "WHERE employe_id = :e AND annee = :a AND type_conge_id = :t"),
                         {{"e", employe}, {"a", annee}, {"t", t ? t : annuel}});
    }
    // Bound to the test's own connection. The concurrent tests build a separate service on the
    // connection each workstation is given.
    ServiceConges service{base()};
    qint64 chef = 0, employe = 0, annuel = 0, sansQuota = 0;
};

TEST_F(CongesTest, ControlesDeLaDemande)
{
    // The two codes differ only by case and must remain two types: "AUTRE" refuses a blank reason,
    // "autre" accepts a request without one.
    const qint64 autre = type(QStringLiteral("AUTRE"), 10);
    const qint64 autreMin = type(QStringLiteral("autre"), 10);
    struct Cas { std::optional<qint64> e, t; QString d, f; double n; std::optional<QString> m; QString attendu; };
    // The rows run in order on the same data, so each accepted one uses days of its own, otherwise
    // the overlap rule would answer first. The limits are tried on both sides: 0.4 day is refused
    // and 0.5 accepted, and a date surrounded by spaces is still read.
    const Cas cas[] = {
        {{}, annuel, "2025-01-01", "2025-01-01", 1, {}, "L'employé est requis."},
        {employe, {}, "2025-01-01", "2025-01-01", 1, {}, "Le type de congé est requis."},
        {employe, annuel, "2025-02-30", "2025-03-01", 1, {}, "La date de début est invalide (AAAA-MM-JJ)."},
        {employe, annuel, "2025-01-01", "", 1, {}, "La date de fin est invalide (AAAA-MM-JJ)."},
        {employe, annuel, "2025-01-02", "2025-01-01", 1, {}, "La date de fin doit être postérieure ou égale à la date de début."},
        {employe, annuel, "2025-01-01", "2025-01-01", 0.4, {}, "Le nombre de jours doit être supérieur ou égal à 0,5."},
        {999999, annuel, "2025-01-01", "2025-01-01", 1, {}, "Employé introuvable."},
        {employe, 999999, "2025-01-01", "2025-01-01", 1, {}, "Type de congé introuvable."},
        {employe, autre, "2025-01-01", "2025-01-01", 1, QString("  "), "Veuillez préciser le motif pour un congé de type \"Autre\"."},
        {employe, autreMin, "2025-01-01", "2025-01-01", 1, {}, ""},
        {employe, annuel, " 2025-03-03 ", "2025-03-03", 0.5, {}, ""},
        {employe, sansQuota, "2025-04-01", "2025-04-30", 30, {}, ""},
        {employe, annuel, "2025-05-01", "2025-05-20", 20, {}, "Solde de congé insuffisant : 20.0 jour(s) restant(s), 20.0 demandé(s)."},
    };
    // Balance row born with the first request; a refused one leaves none.
    EXPECT_EQ(refus([&] { service.creerDemande(employe, annuel, "2026-01-01", "2026-01-01", 21, {}); }),
              QStringLiteral("Solde de congé insuffisant : 20.0 jour(s) restant(s), 21.0 demandé(s)."));
    EXPECT_EQ(solde(2026), QString());
    for (const Cas& c : cas) {
        if (c.attendu.startsWith(u"Solde"))
            continue;
        EXPECT_EQ(refus([&] { service.creerDemande(c.e, c.t, c.d, c.f, c.n, c.m); }), c.attendu) << c.d.toStdString();
    }
    // Half a day has been accepted on this type, yet nothing is taken: a pending request reserves
    // no days.
    EXPECT_EQ(solde(2025), QStringLiteral("20.00/0.00/20.00"));
    // A type without a quota gets a balance row of zeros, and its 30-day request still passed: the
    // remainder is not checked for such types.
    EXPECT_EQ(solde(2025, sansQuota), QStringLiteral("0.00/0.00/0.00"));
    // Exact remainder passes, 0.5 more fails.
    EXPECT_EQ(refus([&] { service.creerDemande(employe, annuel, "2025-06-01", "2025-06-30", 20.5, {}); }),
              QStringLiteral("Solde de congé insuffisant : 20.0 jour(s) restant(s), 20.5 demandé(s)."));
    // The half day pending since March is not deducted, so all 20 days can still be requested.
    EXPECT_EQ(refus([&] { service.creerDemande(employe, annuel, "2025-06-01", "2025-06-30", 20, {}); }), QString());
}

// A request overlapping a pending or validated one of the same employee is refused, naming it.
TEST_F(CongesTest, ChevauchementRefuse)
{
    const qint64 enAttente = service.creerDemande(employe, annuel, "2025-03-10", "2025-03-14", 5, {});
    const qint64 validee = service.creerDemande(employe, sansQuota, "2025-04-07", "2025-04-08", 2, {});
    // The status is forced by SQL, which skips the approval step and therefore charges no balance.
    base().executer(QStringLiteral("UPDATE rh_demandes_conge SET statut = 'validee' WHERE id = :i"), {{"i", validee}});
    // Created and cancelled at once, to show below that a cancelled request frees its days.
    service.annulerDemande(service.creerDemande(employe, annuel, "2025-05-05", "2025-05-05", 1, {}));
    const qint64 collegue = employeDirect(base(), QStringLiteral("Collegue"));
    const QString attente = QStringLiteral("Cette demande chevauche la demande n° %1 du 10/03/2025 au 14/03/2025, en attente de validation.").arg(enAttente);
    struct Cas { qint64 e, t; QString d, f; QString attendu; };
    // Both ends of a range count: a request starting on 14 March meets the one ending that day and
    // is refused, while one on 15 March passes. The leave type makes no difference, but the
    // employee does: a colleague may take the very same days.
    const Cas cas[] = {
        {employe, annuel, "2025-03-12", "2025-03-12", attente},
        {employe, sansQuota, "2025-03-01", "2025-03-31", attente},
        {employe, annuel, "2025-03-14", "2025-03-17", attente},
        {employe, annuel, "2025-04-08", "2025-04-09",
         QStringLiteral("Cette demande chevauche la demande n° %1 du 07/04/2025 au 08/04/2025, déjà validée.").arg(validee)},
        {employe, annuel, "2025-05-05", "2025-05-05", ""},
        {employe, annuel, "2025-03-15", "2025-03-15", ""},
        {collegue, annuel, "2025-03-10", "2025-03-14", ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creerDemande(c.e, c.t, c.d, c.f, 1, {}); }), c.attendu) << c.d.toStdString();
}

// Days are stored and charged as asked, to the hundredth; finer is refused.
TEST_F(CongesTest, JoursAuCentieme)
{
    const qint64 d = service.creerDemande(employe, annuel, "2025-02-03", "2025-02-03", 0.75, {});
    // Runs after the request because the balance row is only created with it; earlier, the update
    // would have touched nothing.
    base().executer(QStringLiteral("UPDATE rh_soldes_conges SET solde_initial = 22.5, solde_restant = 22.5 WHERE employe_id = :e"),
                    {{"e", employe}});
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT nombre_jours FROM rh_demandes_conge WHERE id = :d"), {{"d", d}}),
              QStringLiteral("0.75"));
    service.deciderEtape(premiereEtape(d), true, {});
    // 22.50 - 0.75 = 21.75: the fraction is charged exactly, with no rounding to half days.
    EXPECT_EQ(solde(2025), QStringLiteral("22.50/0.75/21.75"));
    // The third decimal is refused rather than rounded to 0.76 or cut to 0.75.
    EXPECT_EQ(refus([&] { service.creerDemande(employe, annuel, "2025-02-04", "2025-02-04", 0.755, {}); }),
              QStringLiteral("Le nombre de jours ne peut pas avoir plus de deux décimales."));
}

TEST_F(CongesTest, TypesCodeLibelleEtDoublon)
{
    EXPECT_EQ(refus([&] { service.creerType(" ", "x", 1); }), QStringLiteral("Le code est requis."));
    EXPECT_EQ(refus([&] { service.creerType(QString(51, u'c'), "x", 1); }), QStringLiteral("Le code est trop long (50 caractères maximum)."));
    EXPECT_EQ(refus([&] { service.creerType("X", " ", 1); }), QStringLiteral("Le libellé est requis."));
    // The label is measured with its outer spaces: 255 letters and one space make 256 and are
    // refused. The code below is measured after trimming: 52 characters arrive, 50 are kept and
    // accepted.
    EXPECT_EQ(refus([&] { service.creerType("X", QString(255, u'l') + u' ', 1); }), QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    EXPECT_EQ(refus([&] { service.creerType("X", "x", -1); }), QStringLiteral("Le nombre de jours par an ne peut pas être négatif."));
    EXPECT_EQ(service.creerType(u' ' + QString(50, u'c') + u' ', QStringLiteral("<b>x</b> 🧾"), {}), QStringLiteral("Type de congé créé."));
    // The code stored above was trimmed, so the same 50 letters without spaces count as a
    // duplicate.
    EXPECT_EQ(refus([&] { service.creerType(QString(50, u'c'), "y", 2); }), QStringLiteral("Ce code de type de congé existe déjà."));
    bool trouve = false;
    for (const TypeConge& t : service.listerTypes())
        if (t.code == QString(50, u'c')) {
            trouve = true;
            // Markup and an emoji come back exactly as entered, and the missing quota comes back
            // as an empty optional, not as 0.
            EXPECT_EQ(t.libelle, QStringLiteral("<b>x</b> 🧾"));
            EXPECT_FALSE(t.nbJoursParAn);
        }
    EXPECT_TRUE(trouve);
    deconnecter();
    connecterAvec({"rh.employes.view"});
    EXPECT_EQ(refus([&] { service.listerTypes(); }), refusDroit);
}

TEST_F(CongesTest, CircuitsParDefautEtConfigures)
{
    EXPECT_EQ(service.lireRolesCircuit(), QStringList{"responsable"});
    // Three days across the new year. All of them go to 2025, the year of the start date, and no
    // row is created for 2026.
    const qint64 d1 = service.creerDemande(employe, annuel, "2025-12-29", "2026-01-02", 3, {});
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(niveau, role_attendu) ORDER BY niveau) FROM rh_approbations WHERE approbable_id = :d"),
                        {{"d", d1}}),
              QStringLiteral("1responsable"));
    // The manager's user decides it; charged to the start year only.
    EXPECT_EQ(service.listerEtapesAValider().size(), 1);
    // With a single step, this approval is also the final one, so it updates the balance at once.
    // The blank comment is stored as NULL.
    EXPECT_EQ(service.deciderEtape(premiereEtape(d1), true, "  "), QStringLiteral("Demande de congé validée ; solde mis à jour."));
    EXPECT_EQ(solde(2025), QStringLiteral("20.00/3.00/17.00"));
    EXPECT_EQ(solde(2026), QString());
    // The expected text is three values joined together: status "validee", validator 7, and 1
    // because the comment is NULL.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(statut, valide_par_id, commentaire_validation IS NULL) FROM rh_demandes_conge WHERE id = :d"), {{"d", d1}}),
              QStringLiteral("validee71"));

    // Levels 2 and 7 only give the order: the request created next gets steps numbered 1 and 2
    // without a gap.
    circuit({{2, "rh"}, {7, "direction"}});
    EXPECT_EQ(service.lireRolesCircuit(), (QStringList{"rh", "direction"}));
    const qint64 d2 = service.creerDemande(employe, annuel, "2025-02-01", "2025-02-02", 2, {});
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(niveau, role_attendu) ORDER BY niveau) FROM rh_approbations WHERE approbable_id = :d"),
                        {{"d", d2}}),
              QStringLiteral("1rh,2direction"));
    // A direction-only user sees nothing until 'rh' is validated.
    connecterAvec({"rh.approbations.direction"});
    EXPECT_TRUE(service.listerEtapesAValider().isEmpty());
    // The session has the right role for step 2, so it is the order of the steps that blocks it;
    // on step 1 it is the role that is missing.
    EXPECT_EQ(refus([&] { service.deciderEtape(premiereEtape(d2, 2), true, {}); }),
              QStringLiteral("Les niveaux d'approbation précédents ne sont pas encore tous validés."));
    EXPECT_EQ(refus([&] { service.deciderEtape(premiereEtape(d2, 1), true, {}); }),
              QStringLiteral("Vous n'avez pas le rôle ou la permission requis pour traiter cette étape (rh)."));
    connecterAvec({"rh.approbations.rh"});
    ASSERT_EQ(service.listerEtapesAValider().size(), 1);
    // An intermediate approval gets a shorter message, since the request itself is still pending.
    EXPECT_EQ(service.deciderEtape(premiereEtape(d2, 1), true, {}), QStringLiteral("Étape validée."));
    EXPECT_EQ(refus([&] { service.deciderEtape(premiereEtape(d2, 1), true, {}); }), QStringLiteral("Cette étape d'approbation a déjà été traitée."));
    connecterAvec({"rh.approbations.direction"});
    const QList<EtapeCongeAValider> boite = service.listerEtapesAValider();
    ASSERT_EQ(boite.size(), 1);
    EXPECT_EQ(boite.first().niveau, 2);
    EXPECT_EQ(boite.first().employe, QStringLiteral("Koffi Awa"));
    EXPECT_EQ(boite.first().nombreJours, 2.0);
    // One refusal ends the request, and its comment is stored without the outer spaces.
    EXPECT_EQ(service.deciderEtape(boite.first().id, false, QStringLiteral("  non  ")), QStringLiteral("Demande de congé refusée."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(statut, '/', commentaire_validation) FROM rh_demandes_conge WHERE id = :d"), {{"d", d2}}),
              QStringLiteral("refusee/non"));
    // The 3 days come from the first request; the refused one charged nothing.
    EXPECT_EQ(solde(2025), QStringLiteral("20.00/3.00/17.00"));
}

TEST_F(CongesTest, ResponsableEtSuperAdmin)
{
    const qint64 d = service.creerDemande(employe, annuel, "2025-02-01", "2025-02-02", 2, {});
    // SupperAdmin holds everything but is not the manager.
    connecterAvec({}, QStringLiteral("Admins"), QStringLiteral("SupperAdmin"));
    // Works on a copy of the session's user, changes its id to 99 and puts it back. Only the
    // identity differs, so the refusals below come from not being the manager.
    EtatSession::instance().definirUtilisateur([] { auto u = *EtatSession::instance().utilisateur(); u.id = 99; return u; }());
    EXPECT_TRUE(service.listerEtapesAValider().isEmpty());
    EXPECT_EQ(refus([&] { service.deciderEtape(premiereEtape(d), true, {}); }),
              QStringLiteral("Vous n'avez pas le rôle ou la permission requis pour traiter cette étape (responsable)."));
    // A cancelled request leaves every inbox and its step can no longer be decided.
    connecterAvec(droitsConges);
    EXPECT_EQ(service.annulerDemande(d), QStringLiteral("Demande annulée."));
    EXPECT_TRUE(service.listerEtapesAValider().isEmpty());
    EXPECT_EQ(refus([&] { service.deciderEtape(premiereEtape(d), true, {}); }), QStringLiteral("Cette demande de congé n'est plus en attente."));
    // Nothing had been charged while the request was pending, so cancelling it has nothing to give
    // back.
    EXPECT_EQ(solde(2025), QStringLiteral("20.00/0.00/20.00"));
    for (const QString statut : {"annulee"})
        EXPECT_EQ(refus([&] { service.annulerDemande(d); }), QStringLiteral("Seule une demande en attente peut être annulée.")) << statut.toStdString();
    EXPECT_EQ(refus([&] { service.annulerDemande(999999); }), QStringLiteral("Demande introuvable."));
    EXPECT_EQ(refus([&] { service.deciderEtape(999999, true, {}); }), QStringLiteral("Étape introuvable."));
    const QList<DemandeConge> liste = service.listerDemandes();
    ASSERT_EQ(liste.size(), 1);
    // Cancelling keeps the approval step: it has left the inbox but is still listed with its
    // request.
    ASSERT_EQ(liste.first().etapes.size(), 1);
    EXPECT_EQ(liste.first().etapes.first().roleAttendu, QStringLiteral("responsable"));
}

// Eight workstations, on every node of a cluster, ask the same days for one employee: one request is kept.
// A request made while its leave type is being deleted waits, then is refused: no request nor balance names a type that is gone.
TEST_F(CongesTest, TypeSupprimePendantLaDemande)
{
    // Run for both types, as the one without a quota also gets a balance row with its first
    // request.
    for (const qint64 t : {annuel, sansQuota}) {
        // The request goes through the connection handed to the lambda, separate from base(), so
        // it can really wait on the deletion under way.
        const QString r = ecritureDuranteSuppressionDe(parametresBase(), {QStringLiteral("rh_types_conge"), t}, [&](BaseDonnees& b) {
            ServiceConges(b).creerDemande(employe, t, "2025-03-03", "2025-03-04", 2, {});
        });
        EXPECT_EQ(r, QStringLiteral("Type de congé introuvable.")) << t;
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_demandes_conge WHERE type_conge_id = :t"), {{"t", t}}), "0");
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_soldes_conges WHERE type_conge_id = :t"), {{"t", t}}), "0");
    }
}

TEST_F(CongesTest, HuitPostesDemandentLesMemesJours)
{
    // Six rounds of the same race, each in its own month, so that no round meets a request kept by
    // an earlier one.
    for (int mois = 1; mois <= 6; ++mois) {
        const QString debut = QStringLiteral("2027-%1-10").arg(mois, 2, 10, QChar(u'0'));
        const QString fin = QStringLiteral("2027-%1-11").arg(mois, 2, 10, QChar(u'0'));
        const QStringList r = course(8, [&](BaseDonnees& db, int) { ServiceConges(db).creerDemande(employe, annuel, debut, fin, 2, {}); });
        EXPECT_EQ(succesCourse(r), 1) << debut.toStdString() << '\n' << r.join(u'\n').toStdString();
        // Matched on the start of the message, because the number that follows is the id of
        // whichever request won.
        EXPECT_EQ(r.filter(QStringLiteral("Cette demande chevauche la demande n° ")).size(), 7) << r.join(u'\n').toStdString();
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_demandes_conge WHERE employe_id = :e AND date_debut = :d"),
                            {{"e", employe}, {"d", debut}}),
                  QStringLiteral("1"));
    }
}

TEST_F(CongesTest, DeuxValidationsFinalesSurUnSolde)
{
    // Both requests are accepted although 15 + 15 exceeds 20: the balance is only charged on
    // approval, and both are still pending.
    const qint64 a = service.creerDemande(employe, annuel, "2025-03-01", "2025-03-15", 15, {});
    const qint64 b = service.creerDemande(employe, annuel, "2025-04-01", "2025-04-15", 15, {});
    const qint64 ea = premiereEtape(a), eb = premiereEtape(b);
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& db, int i) {
        ServiceConges s(db);
        s.deciderEtape(i == 0 ? ea : eb, true, {});
    });
    EXPECT_EQ(r, (QStringList{"", ""}));
    // Both approvals must count: 30 days taken, where a lost update would leave 15. The remainder
    // stops at 0 instead of falling to -10.
    EXPECT_EQ(solde(2025), QStringLiteral("20.00/30.00/0.00"));
}

TEST_F(CongesTest, DeuxApprobateursEtDecisionContreAnnulation)
{
    const qint64 a = service.creerDemande(employe, annuel, "2025-03-01", "2025-03-02", 2, {});
    const qint64 ea = premiereEtape(a);
    // Eight approvers at once: the step is decided once.
    QStringList r = course(8, [&](BaseDonnees& db, int) { ServiceConges(db).deciderEtape(ea, true, {}); });
    // One approval goes through and the other seven are told that the step has already been
    // handled, so the 2 days are charged once.
    EXPECT_EQ(succesCourse(r), 1) << r.join(u'\n').toStdString();
    EXPECT_EQ(r.count(QStringLiteral("Cette étape d'approbation a déjà été traitée.")), 7);
    const qint64 b = service.creerDemande(employe, annuel, "2025-05-01", "2025-05-02", 2, {});
    const qint64 eb = premiereEtape(b);
    // Sets an approval against a cancellation of the same request, each on its own connection.
    r = coursePostes(parametresBase(), 2, [&](BaseDonnees& db, int i) {
        ServiceConges s(db);
        if (i == 0)
            s.deciderEtape(eb, true, {});
        else
            s.annulerDemande(b);
    });
    // Timing decides which side wins, so the stored status selects the balance to expect. The
    // first race already took 2 days: a second approval makes 4 taken and 16 left, a cancellation
    // leaves 2 and 18.
    const QString statut = valeurSql(base(), QStringLiteral("SELECT statut FROM rh_demandes_conge WHERE id = :d"), {{"d", b}});
    // Either the validation charged the balance and the cancellation was refused, or nothing was charged.
    if (statut == "validee")
        EXPECT_EQ(solde(2025), QStringLiteral("20.00/4.00/16.00"));
    else
        EXPECT_EQ(solde(2025), QStringLiteral("20.00/2.00/18.00"));
}

} // namespace
