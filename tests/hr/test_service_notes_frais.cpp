/*
 * Takes expense notes through submission, editing, approval, reimbursement and deletion, and
 * checks the approver's inbox. A submitted note gets one approval step per level; deciding the
 * steps in order moves the note to validated, or to refused at the first refusal. The fixture
 * creates a manager, an employee reporting to him and one expense type, which the tests share.
 * Assertions read the tables directly where the service's return value does not show what was
 * stored. Two tests race separate workstations on the same note.
 */
#include "hr/services/service_notes_frais.h"

#include "hr/outils_test_rh.h"

namespace {

// The rh.approbations.rh right opens the steps whose role is rh. Steps for the role responsable go
// by the employee's manager instead, so no right for them is listed.
const QStringList droitsNotes{"rh.notes_frais.view", "rh.notes_frais.manage", "rh.notes_frais.valider", "rh.notes_frais.supprimer",
                              "rh.approbations.rh"};

class NotesFraisTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        // Approvals and lines go before the notes, and notes before the types, so no row is
        // removed while another still refers to it.
        for (const char* t : {"rh_approbations", "rh_notes_frais_lignes", "rh_notes_frais", "rh_types_note_frais", "rh_workflows_approbation"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        connecterAvec(droitsNotes);
        // The value 7 links this manager to a user account. The tests count on it being the
        // signed-in one, as that is how the responsable steps of his reports reach the inbox.
        chef = employeDirect(base(), QStringLiteral("Chef"), QStringLiteral("Yao"), QStringLiteral("user_id"), QStringLiteral("7"));
        // The markup in the name is there to check that it comes back unchanged in the list.
        employe = employeDirect(base(), QStringLiteral("<b>x</b>"), QStringLiteral("Awa"), QStringLiteral("responsable_id"), QString::number(chef));
        service.creerType(QStringLiteral(" TRANS "), QStringLiteral("Transport"));
        // Looking the type up by its bare code works only because creerType trims the spaces
        // passed above.
        transport = lireEntier(valeurSql(base(), QStringLiteral("SELECT id FROM rh_types_note_frais WHERE code = 'TRANS'")));
    }
    void TearDown() override { deconnecter(); }
    // Lines share the fixture's type and one valid date, so that a test using them varies the
    // amounts alone.
    QList<LigneNoteFrais> lignes(std::initializer_list<double> montants)
    {
        QList<LigneNoteFrais> l;
        for (double m : montants)
            l.append({transport, m, QStringLiteral("2025-03-01")});
        return l;
    }
    // Takes the highest id because a note sent round again has several rows for the same level;
    // the latest one is the step to decide. The four backslashes become two in the C++ string and
    // one once SQL has read its own literal.
    qint64 etape(qint64 note, int niveau)
    {
        return lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_approbations WHERE approbable_id = :d AND niveau = :n "
                                                           "AND approbable_type = 'App\\\\Models\\\\RhNoteFrais'"),
                                    {{"d", note}, {"n", niveau}}));
    }
    // Empty once the note has been deleted, which the race test uses to tell who won.
    QString statut(qint64 note) { return valeurSql(base(), QStringLiteral("SELECT statut FROM rh_notes_frais WHERE id = :i"), {{"i", note}}); }
    ServiceNotesFrais service{base()};
    qint64 chef = 0, employe = 0, transport = 0;
};

TEST_F(NotesFraisTest, ControlesDesLignes)
{
    struct Cas { QList<LigneNoteFrais> l; QString titre; QString attendu; };
    // Each case breaks one rule and leaves the rest valid. An amount of 0.005 is refused rather
    // than rounded up to 0.01, an empty date is accepted, and a date needs two-digit months and
    // days as well as an existing day.
    const Cas cas[] = {
        {{}, "x", "Une note de frais doit contenir au moins une ligne de dépense."},
        {{{transport, 1, ""}}, QString(256, u't'), "Le titre est trop long (255 caractères maximum)."},
        {{{{}, 1, ""}}, "", "Chaque ligne doit avoir un type de dépense."},
        {{{999999, 1, ""}}, "", "Type de dépense introuvable."},
        {{{transport, 0.005, ""}}, "", "Le montant de chaque ligne doit être supérieur ou égal à 0,01."},
        {{{transport, -1, ""}}, "", "Le montant de chaque ligne doit être supérieur ou égal à 0,01."},
        {{{transport, 1, "2024-02-30"}}, "", "Date de dépense invalide (AAAA-MM-JJ)."},
        {{{transport, 1, "2024-2-3"}}, "", "Date de dépense invalide (AAAA-MM-JJ)."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.soumettre(employe, c.l, c.titre); }), c.attendu);
    EXPECT_EQ(refus([&] { service.soumettre({}, lignes({1}), "x"); }), QStringLiteral("L'employé est requis."));
    EXPECT_EQ(refus([&] { service.soumettre(999999, lignes({1}), "x"); }), QStringLiteral("Employé introuvable."));
    // The refusals above must leave no note behind.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_notes_frais")), "0");
    // 0.01 is the smallest accepted amount. Next to 1250000 it also shows that the total keeps its
    // cents.
    const qint64 n = service.soumettre(employe, {{transport, 0.01, " "}, {transport, 1250000, "2025-01-31"}}, QStringLiteral("   "));
    // The three parts read: blank title stored as NULL, exact total, submission dated today.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(titre IS NULL, '/', montant_total, '/', date_soumission = CURDATE()) FROM rh_notes_frais WHERE id = :i"),
                        {{"i", n}}),
              QStringLiteral("1/1250000.01/1"));
    const QList<NoteFrais> liste = service.lister();
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste.first().employe, QStringLiteral("<b>x</b> Awa"));
    ASSERT_EQ(liste.first().lignes.size(), 2);
    // A date made of spaces is stored as NULL, like a missing one.
    EXPECT_TRUE(liste.first().lignes.first().estNul(u"date_depense"));
    EXPECT_EQ(liste.first().lignes.first().texte(u"tlib"), QStringLiteral("Transport"));
    EXPECT_EQ(refus([&] { service.creerType("TRANS", "Autre"); }), QStringLiteral("Ce code de type de note de frais existe déjà."));
}

TEST_F(NotesFraisTest, CircuitRoundsEtStatuts)
{
    const qint64 n = service.soumettre(employe, lignes({100}), QStringLiteral("Mission"));
    // With no configured workflow the note gets two steps, the manager and then HR.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(niveau, role_attendu) ORDER BY niveau) FROM rh_approbations WHERE approbable_id = :i"), {{"i", n}}),
              QStringLiteral("1responsable,2rh"));
    EXPECT_EQ(refus([&] { service.marquerRemboursee(n); }), QStringLiteral("Seule une note de frais validée peut être marquée remboursée."));
    // Modified before any decision: same steps.
    EXPECT_EQ(service.modifier(n, lignes({100, 50}), "Mission"), QStringLiteral("Note de frais modifiée."));
    // Two steps are pending but one is listed: level 2 stays hidden until level 1 is validated.
    EXPECT_EQ(service.listerEtapesAValider().size(), 1);
    EXPECT_EQ(service.deciderEtape(etape(n, 1), true, {}), QStringLiteral("Étape validée."));
    // Modified once level 1 decided: a new round, level 1 pending again.
    EXPECT_EQ(service.modifier(n, lignes({300}), "Mission"), QStringLiteral("Note de frais modifiée ; le circuit de validation recommence."));
    // The decided step of the first round is kept as a record, while its pending level 2 is
    // replaced. Ordering by id shows the old round before the new one.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(niveau, statut) ORDER BY id) FROM rh_approbations WHERE approbable_id = :i"), {{"i", n}}),
              QStringLiteral("1validee,1en_attente,2en_attente"));
    // The level 1 validated in the first round does not count for the new one.
    EXPECT_EQ(refus([&] { service.deciderEtape(etape(n, 2), true, {}); }),
              QStringLiteral("Les niveaux d'approbation précédents ne sont pas encore tous validés."));
    EXPECT_EQ(service.deciderEtape(etape(n, 1), true, {}), QStringLiteral("Étape validée."));
    // The last level carries the note itself to validated, hence the different message.
    EXPECT_EQ(service.deciderEtape(etape(n, 2), true, {}), QStringLiteral("Note de frais validée."));
    EXPECT_EQ(refus([&] { service.modifier(n, lignes({1}), ""); }), QStringLiteral("Seule une note de frais en attente de validation peut être modifiée."));
    EXPECT_EQ(refus([&] { service.supprimer(n); }), QStringLiteral("Seule une note en attente de validation peut être supprimée."));
    EXPECT_EQ(service.marquerRemboursee(n), QStringLiteral("Note de frais marquée remboursée."));
    EXPECT_EQ(statut(n), QStringLiteral("remboursee"));
    // Refusing level 1 refuses at once; level 2 leaves the inbox.
    const qint64 m = service.soumettre(employe, lignes({10}), "");
    EXPECT_EQ(service.deciderEtape(etape(m, 1), false, QStringLiteral("non")), QStringLiteral("Note de frais refusée."));
    // The first note is finished and this one refused, so its undecided level 2 must not be
    // offered.
    EXPECT_TRUE(service.listerEtapesAValider().isEmpty());
    EXPECT_EQ(refus([&] { service.marquerRemboursee(m); }), QStringLiteral("Seule une note de frais validée peut être marquée remboursée."));
    // Deleted while pending: lines and steps go too.
    const qint64 k = service.soumettre(employe, lignes({10}), "");
    EXPECT_EQ(service.supprimer(k), QStringLiteral("Note de frais supprimée."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE approbable_id = :i"), {{"i", k}}), "0");
    EXPECT_EQ(refus([&] { service.supprimer(k); }), QStringLiteral("Note de frais introuvable."));
    deconnecter();
    connecterAvec({"rh.notes_frais.view"});
    // The view right is not enough to submit. Listing the steps is still answered, here with
    // nothing because no note is pending.
    EXPECT_EQ(refus([&] { service.soumettre(employe, lignes({1}), ""); }), refusDroit);
    EXPECT_TRUE(service.listerEtapesAValider().isEmpty());
}

TEST_F(NotesFraisTest, CircuitConfigureEtCourse)
{
    // Levels 2 and 5 leave gaps on purpose: the steps created from them are numbered 1 and 2, in
    // the same order.
    for (const auto& [niv, role] : QList<std::pair<int, QString>>{{2, "rh"}, {5, "direction"}})
        base().executer(QStringLiteral("INSERT INTO rh_workflows_approbation (type_workflow, niveau, role_attendu) VALUES ('note_frais', :n, :r)"),
                        {{"n", niv}, {"r", role}});
    const qint64 n = service.soumettre(employe, lignes({10}), "");
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT GROUP_CONCAT(CONCAT(niveau, role_attendu) ORDER BY niveau) FROM rh_approbations WHERE approbable_id = :i"), {{"i", n}}),
              QStringLiteral("1rh,2direction"));
    const qint64 e = etape(n, 1);
    // Each workstation builds its own service on the connection it receives. The list holds one
    // entry per workstation, empty on success.
    QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& db, int) { ServiceNotesFrais(db).deciderEtape(e, true, {}); });
    // Either one may win, so the answers are sorted before comparing: one success and one refusal.
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Cette étape d'approbation a déjà été traitée."}));
    // A decision against a deletion: either the step is decided or the note is gone.
    const qint64 e2 = etape(n, 2);
    // Level 2 has the role direction, which the fixture's rights do not open.
    connecterAvec(droitsNotes + QStringList{"rh.approbations.direction"});
    r = coursePostes(parametresBase(), 2, [&](BaseDonnees& db, int i) {
        ServiceNotesFrais s(db);
        if (i == 0)
            s.deciderEtape(e2, true, {});
        else
            s.supprimer(n);
    });
    // A decision that comes first validates the note, which can then no longer be deleted; a
    // deletion that comes first leaves no step to decide. The outcomes are both accepted, so the
    // final state is checked rather than the messages.
    const QString st = statut(n);
    EXPECT_TRUE(st == "validee" || st.isEmpty()) << st.toStdString();
    if (st.isEmpty()) {
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE approbable_id = :i"), {{"i", n}}), "0");
    }
}

// The inbox by the approver's rights: roles compared exactly, a '|' in a role
// naming several rights, the manager's own reports, merged in step order.
TEST_F(NotesFraisTest, BoiteSelonLesDroitsDuValideur)
{
    // This manager has no user account, so the steps of his report stay out of the signed-in
    // manager's inbox.
    const qint64 autreChef = employeDirect(base(), QStringLiteral("Autre"), QStringLiteral("Chef"));
    const qint64 autre = employeDirect(base(), QStringLiteral("Kone"), QStringLiteral("Ali"), QStringLiteral("responsable_id"),
                                       QString::number(autreChef));
    // One note per role, each with its first level pending, titled by the role.
    const QList<std::tuple<QString, std::optional<QString>, qint64>> etapes{
        {"rh", QStringLiteral("rh"), employe},
        {"RH", QStringLiteral("RH"), employe},
        {"resp", QStringLiteral("responsable"), employe},
        {"nul", std::nullopt, employe},
        {"vide", QStringLiteral(""), employe},
        {"resp-autre", QStringLiteral("responsable"), autre},
        {"Resp", QStringLiteral("Responsable"), autre},
        {"compta|rh", QStringLiteral("compta|rh"), employe},
        {"direction", QStringLiteral("direction"), autre},
        {"resp2", QStringLiteral("responsable"), employe},
    };
    for (const auto& [titre, role, employeNote] : etapes) {
        // Inserted by SQL rather than submitted, to put an arbitrary role on the step. The
        // transaction gives access to the id of the new row.
        const qint64 note = base().transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO rh_notes_frais (employe_id, titre, date_soumission, montant_total, statut) "
                                              "VALUES (:e, :t, '2025-03-01', 10, 'en_validation')"),
                               {{"e", employeNote}, {"t", titre}})
                .dernierIdInsere;
        });
        // A missing role is bound as a null QVariant and stored as NULL, distinct from the empty
        // string.
        base().executer(QStringLiteral("INSERT INTO rh_approbations (approbable_type, approbable_id, niveau, role_attendu, statut) "
                                       "VALUES ('App\\\\Models\\\\RhNoteFrais', :i, 1, :r, 'en_attente')"),
                        {{"i", note}, {"r", role ? QVariant(*role) : QVariant()}});
    }
    // Makes sure the empty role was not stored as NULL, which would turn two cases into one.
    ASSERT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE role_attendu = ''")), "1");
    struct Cas { QStringList droits; QString profil; QString attendu; };
    // NULL and empty roles are open to the rh right, while RH is not. The role compta|rh opens
    // with the compta right but not with rh.approbations.rh. The step resp-autre appears in no
    // case, even for system.all or the SupperAdmin profile: a responsable step belongs to the
    // employee's own manager. Written with a capital, Responsable is an ordinary role opened by
    // its right.
    const Cas cas[] = {
        {{"rh.notes_frais.view"}, "gerant", "resp,resp2"},
        {{"rh.approbations.rh"}, "gerant", "rh,resp,nul,vide,resp2"},
        {{"rh.approbations.compta", "rh.approbations.direction"}, "gerant", "resp,compta|rh,direction,resp2"},
        {{"rh.approbations.Responsable"}, "gerant", "resp,Resp,resp2"},
        {{"system.all"}, "gerant", "rh,RH,resp,nul,vide,Resp,compta|rh,direction,resp2"},
        {{}, "SupperAdmin", "rh,RH,resp,nul,vide,Resp,compta|rh,direction,resp2"},
    };
    for (const Cas& c : cas) {
        connecterAvec(c.droits, QStringLiteral("Gérants"), c.profil);
        QStringList vus;
        for (const EtapeNoteFraisAValider& e : service.listerEtapesAValider())
            vus << e.titre.value_or(QStringLiteral("?"));
        // Titles are joined in the order received, so a correct set in the wrong order fails too.
        EXPECT_EQ(vus.join(u','), c.attendu) << c.droits.join(u' ').toStdString() << ' ' << c.profil.toStdString();
    }
}

} // namespace
