/*
 * Runs the promotion, assignment, equipment and related deletion rules of the HR services against
 * a real database. The fixture seeds two posts and one employee. The tests then call a service,
 * compare the returned or refused French message word for word, and read the tables back with
 * plain SQL. Several tests let two participants act at once, each on its own database handle, and
 * accept one particular mix of successes and refusals. In those result lists an empty string
 * stands for success and any other text is the refusal. Steps inside a test build on each other,
 * so their order matters.
 */
#include "hr/paie/service_prets_avances.h"
#include "hr/services/service_affectations.h"
#include "hr/services/service_dossiers_rh.h"
#include "hr/services/service_employes.h"
#include "hr/services/service_promotions_rh.h"
#include "hr/services/service_recrutement.h"

#include "hr/outils_test_rh.h"

namespace {

// Shared starting state: posteA belongs to a service, posteB belongs to none, and the employee
// starts on posteA. That difference lets a test see whether moving an employee also rewrites the
// service, since going to posteB must leave it NULL and coming back must restore service1.
class PromotionsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The order counts: the base fixture comes first, then the HR tables are emptied, then a
        // user holding the rights is connected, and last the rows are inserted. Emptying after the
        // inserts would wipe the seed, and the ids kept below would name nothing.
        TestAvecBase::SetUp();
        viderTablesRh(base());
        connecterAvec(droitsRh);
        service1 = insererId(base(), QStringLiteral("INSERT INTO rh_services (nom) VALUES ('Caisse')"));
        posteA = insererId(base(), QStringLiteral("INSERT INTO rh_postes (titre, service_id) VALUES ('Caissier', :s)"), {{"s", service1}});
        posteB = insererId(base(), QStringLiteral("INSERT INTO rh_postes (titre) VALUES ('Chef')"));
        // The last two arguments name one more column and its value. The value goes in as SQL
        // text, which is why the id is turned into a string here.
        employe = employeDirect(base(), QStringLiteral("Koffi"), QStringLiteral("Awa"), QStringLiteral("poste_id"), QString::number(posteA));
    }
    void TearDown() override { deconnecter(); }
    // Inserts an active contract straight into the table, without going through a service. The
    // salary argument goes to salaire whatever the type. A "net" contract also gets 200000 as its
    // entered net amount, while another type leaves that column NULL, so a test can tell which of
    // the two figures a service used.
    qint64 contrat(const QString& type, double salaire, const QString& debut = QStringLiteral("2020-01-01"))
    {
        return insererId(base(), QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, salaire, type_saisie_salaire, salaire_net_saisi, statut) "
                                                "VALUES (:e, :d, :s, :t, :n, 'actif')"),
                         {{"e", employe}, {"d", debut}, {"s", salaire}, {"t", type}, {"n", type == "net" ? QVariant(200000) : QVariant()}});
    }
    // Built together with the fixture object, so before SetUp runs. The ids below are still 0 at
    // that point and get their values in SetUp.
    ServicePromotionsRh service{base()};
    qint64 service1 = 0, posteA = 0, posteB = 0, employe = 0;
};

// Checks the input rules through validerPromotion, which takes plain values and no database. The
// post id 1 therefore doesn't have to exist.
TEST_F(PromotionsTest, Controles)
{
    struct Cas { std::optional<qint64> poste; QString date; std::optional<double> salaire; std::optional<QString> c; QString attendu; };
    // Each row breaks one rule and keeps the other arguments acceptable, so the message can be
    // tied to that rule. The values sit just past a limit where there is one: month 13, salary -1,
    // and 256 characters where 255 are allowed.
    const Cas cas[] = {{{}, "2025-01-01", {}, {}, "Le nouveau poste est requis."},
                       {1, "2024-13-01", {}, {}, "La date d'effet est invalide (AAAA-MM-JJ)."},
                       {1, "", {}, {}, "La date d'effet est invalide (AAAA-MM-JJ)."},
                       {1, "2025-01-01", -1, {}, "Le nouveau salaire ne peut pas être négatif."},
                       {1, "2025-01-01", {}, QString(256, u'c'), "Le commentaire est trop long (255 caractères maximum)."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { validerPromotion(c.poste, c.date, c.salaire, c.c); }), c.attendu);
    // The accepted side of the same limits: a date with spaces around it, a salary of exactly 0
    // and a comment of exactly 255 characters. An empty result means nothing was refused.
    EXPECT_TRUE(refus([&] { validerPromotion(1, QStringLiteral(" 2025-01-01 "), 0, QString(255, u'c')); }).isEmpty());
    // The employee is checked by creer, not by validerPromotion, which has no parameter for it.
    // The post and date are valid here so that the missing employee is what gets reported.
    EXPECT_EQ(refus([&] { service.creer({}, QStringLiteral("2025-01-01"), {}, posteB, {}); }), QStringLiteral("L'employé est requis."));
}

// One employee's history played in order: posteA to posteB without a contract, back to posteA with
// one, then a duplicate, an edit and deletions. Each step relies on the post and the rows left by
// the one before.
TEST_F(PromotionsTest, MemePosteDoublonSansContratEtContratNet)
{
    EXPECT_EQ(refus([&] { service.creer({}, QStringLiteral("2025-01-01"), employe, posteA, {}); }), QStringLiteral("L'employé occupe déjà ce poste."));
    // Without contract: no old salary, no contract change, the move still happens.
    EXPECT_EQ(service.creer(QStringLiteral(" bravo "), QStringLiteral("2025-01-01"), employe, posteB, 300000), QStringLiteral("Promotion enregistrée."));
    // The newest promotion is expected first in the list. The same call further down must return
    // the second promotion, not this one.
    LignePromotionRh p = service.lister().first();
    EXPECT_EQ(p.ancienSalaire, std::nullopt);
    EXPECT_EQ(p.ancienPosteTitre, QStringLiteral("Caissier"));
    // The move writes the post and the service together. PosteB has no service, so service_id must
    // become NULL and the expression ends in "/1". Keeping the old service would give "/0".
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(poste_id, '/', service_id IS NULL) FROM rh_employes WHERE id = :i"), {{"i", employe}}),
              QString::number(posteB) + QStringLiteral("/1"));
    // A promotion also leaves a row in the assignment history. Its reason is a fixed prefix
    // followed by the trimmed comment, so " bravo " becomes "Promotion : bravo".
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT motif FROM rh_affectations WHERE type = 'promotion'")), "Promotion : bravo");
    EXPECT_EQ(refus([&] { service.creer({}, QStringLiteral("2025-01-01"), employe, posteB, {}); }), QStringLiteral("L'employé occupe déjà ce poste."));
    // Back to the first post with a net-entered contract: the raise becomes gross.
    const qint64 c = contrat(QStringLiteral("net"), 250000);
    EXPECT_EQ(service.creer({}, QStringLiteral("2025-06-01"), employe, posteA, 320000), QStringLiteral("Promotion enregistrée."));
    // The contract began with salaire 250000, type net and an entered net of 200000. The 320000
    // raise replaces salaire, switches the type to brut and clears the entered net. Leaving 200000
    // there would keep a net figure that no longer matches the salary.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(salaire, '/', type_saisie_salaire, '/', salaire_net_saisi IS NULL) FROM rh_contrats WHERE id = :i"),
                        {{"i", c}}),
              "320000.00/brut/1");
    p = service.lister().first();
    // The old salary is read from salaire, 250000, and not from the entered net of 200000.
    EXPECT_EQ(p.ancienSalaire, 250000.0);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT service_id FROM rh_employes WHERE id = :i"), {{"i", employe}}), QString::number(service1));
    // A duplicate on the same post and date.
    base().executer(QStringLiteral("UPDATE rh_employes SET poste_id = NULL WHERE id = :i"), {{"i", employe}});
    // Clearing the post first matters. With the employee still on posteA, the "already on this
    // post" check would answer and the duplicate check on employee, post and date would not be
    // reached.
    EXPECT_EQ(refus([&] { service.creer({}, QStringLiteral("2025-06-01"), employe, posteA, {}); }),
              QStringLiteral("Cette promotion existe déjà pour cet employé à cette date."));
    // The edit takes no employee: a promotion stays with the person it was created for, and the
    // post, date, salary and comment are what can be given.
    EXPECT_EQ(service.modifier(p.id, {}, QStringLiteral("2025-06-02"), posteB, {}), QStringLiteral("Promotion modifiée."));
    EXPECT_EQ(service.supprimer(p.id), QStringLiteral("Promotion supprimée."));
    EXPECT_EQ(refus([&] { service.supprimer(p.id); }), QStringLiteral("Promotion introuvable."));
    // Sets the deletion date while the row stays in the table. The service must treat such an
    // employee as not found, even though the id still exists.
    base().executer(QStringLiteral("UPDATE rh_employes SET deleted_at = NOW() WHERE id = :i"), {{"i", employe}});
    EXPECT_EQ(refus([&] { service.creer({}, QStringLiteral("2025-07-01"), employe, posteB, {}); }), QStringLiteral("Employé introuvable."));
}

// Both participants read the employee on posteA and ask for posteB. The second has to see the
// first one's move before deciding, otherwise both would pass the check and two promotions would
// be stored.
TEST_F(PromotionsTest, DeuxPromotionsSimultanees)
{
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        return ServicePromotionsRh(b).creer({}, QStringLiteral("2025-01-01"), employe, posteB, {});
    });
    EXPECT_EQ(r.count(QString()), 1) << r.join(" | ").toStdString();
    // The loser must get the ordinary business refusal, not a database error such as a deadlock or
    // a duplicate key.
    EXPECT_TRUE(r.contains(QStringLiteral("L'employé occupe déjà ce poste."))) << r.join(" | ").toStdString();
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_promotions")), "1");
}

// A job offer or a promotion naming a post deleted meanwhile (on another node
// of a cluster): the post stays with what names it, or goes with nothing.
TEST_F(PromotionsTest, PosteSupprimePendantQuUneOffreOuUnePromotionLeNomme)
{
    // Six rounds go twice through the three writers that can name a post: rounds 0 and 3 create an
    // offer, 1 and 4 create a promotion, 2 and 5 edit an existing promotion.
    for (int tour = 0; tour < 6; ++tour) {
        base().executer(QStringLiteral("DELETE FROM rh_affectations"));
        base().executer(QStringLiteral("DELETE FROM rh_promotions"));
        base().executer(QStringLiteral("DELETE FROM rh_offres_emploi"));
        // If a promotion won in an earlier round, the employee now sits on that round's post.
        // Putting posteA back gives each round the same start.
        base().executer(QStringLiteral("UPDATE rh_employes SET poste_id = :p WHERE id = :i"), {{"p", posteA}, {"i", employe}});
        const qint64 poste = insererId(base(), QStringLiteral("INSERT INTO rh_postes (titre) VALUES ('Temporaire')"));
        // The promotion that the third case edits. It names posteB at first, so the temporary post
        // isn't referenced by anything until the race starts.
        const qint64 promotion = insererId(base(), QStringLiteral("INSERT INTO rh_promotions (employe_id, nouveau_poste_id, date_effet) "
                                                                  "VALUES (:e, :p, '2024-01-01')"),
                                           {{"e", employe}, {"p", posteB}});
        const int cas = tour % 3;
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceEmployes(b).supprimerPoste(poste);
            else if (cas == 0)
                ServiceRecrutement(b).enregistrerOffre({}, QStringLiteral("Offre"), poste, {}, {}, {}, {}, QStringLiteral("brouillon"));
            else if (cas == 1)
                ServicePromotionsRh(b).creer({}, QStringLiteral("2025-01-01"), employe, poste, {});
            else
                ServicePromotionsRh(b).modifier(promotion, {}, QStringLiteral("2025-01-01"), poste, {});
        });
        // Exactly one side may win. Two successes would leave a row naming a deleted post, and
        // none would mean that both gave way.
        EXPECT_EQ(succesCourse(r), 1) << "tour " << tour << " : " << r.join(" | ").toStdString();
        const QString nomme = valeurSql(base(), QStringLiteral("SELECT (SELECT COUNT(*) FROM rh_offres_emploi WHERE poste_id = :p) + "
                                                               "(SELECT COUNT(*) FROM rh_promotions WHERE nouveau_poste_id = :p)"),
                                        {{"p", poste}});
        const QString existe = valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_postes WHERE id = :p"), {{"p", poste}});
        // Comparing the two counts covers both endings. If the writer won, the post exists and is
        // named once, "1" and "1". If the deletion won, both are "0". A post that is gone but
        // still named would give "0" against "1".
        EXPECT_EQ(existe, nomme) << "tour " << tour << " : " << r.join(" | ").toStdString();
    }
}

// Assignments record a move and apply it to the employee. The first call also shows that the type
// is compared with its case: "Mutation" is refused while "mutation" is accepted.
TEST_F(PromotionsTest, Affectations)
{
    ServiceAffectations aff(base());
    EXPECT_EQ(refus([&] { aff.creer(employe, QStringLiteral("Mutation"), QStringLiteral("2025-01-01"), {}, {}, {}, {}); }),
              QStringLiteral("Le type d'affectation est invalide."));
    EXPECT_EQ(refus([&] { aff.creer(employe, QStringLiteral("mutation"), QStringLiteral("2025-01-01"), 99999, {}, {}, {}); }),
              QStringLiteral("Département introuvable."));
    const qint64 dep = insererId(base(), QStringLiteral("INSERT INTO rh_departements (nom) VALUES ('D')"));
    EXPECT_EQ(aff.creer(employe, QStringLiteral("mutation"), QStringLiteral("2025-01-01"), dep, {}, {}, {}), QStringLiteral("Affectation enregistrée."));
    EXPECT_EQ(refus([&] { aff.creer(employe, QStringLiteral("mutation"), QStringLiteral("2025-01-01"), dep, {}, {}, {}); }),
              QStringLiteral("Cette affectation existe déjà pour cet employé à cette date."));
    // Same employee, type, date and department as the accepted row, but now with a post. It isn't
    // a duplicate, so the post counts in the comparison.
    EXPECT_EQ(aff.creer(employe, QStringLiteral("mutation"), QStringLiteral("2025-01-01"), dep, {}, posteB, {}), QStringLiteral("Affectation enregistrée."));
    // Creating the assignment changed the employee too: the department and posteB are set, and the
    // service is NULL because neither the call nor posteB gives one.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(departement_id, '/', poste_id, '/', service_id IS NULL) FROM rh_employes WHERE id = :i"), {{"i", employe}}),
              QStringLiteral("%1/%2/1").arg(dep).arg(posteB));
    const LigneAffectation l = aff.lister().first();
    EXPECT_EQ(aff.modifier(l.id, employe, QStringLiteral("initiale"), QStringLiteral("2025-01-02"), {}, {}, posteA, {}), QStringLiteral("Affectation modifiée."));
    // Editing a recorded assignment changes the history row and doesn't move the employee. The row
    // now says posteA while the employee stays on posteB.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT poste_id FROM rh_employes WHERE id = :i"), {{"i", employe}}), QString::number(posteB));
    EXPECT_EQ(aff.supprimer(l.id), QStringLiteral("Affectation supprimée."));
    EXPECT_EQ(refus([&] { aff.supprimer(l.id); }), QStringLiteral("Affectation introuvable."));
}

// The same assignment recorded by two workstations at once, on a cluster's two nodes too: one is refused. Without a
// department, service or post it writes nothing of the employee's row.
TEST_F(PromotionsTest, MemeAffectationParDeuxPostes)
{
    const qint64 e = employe;
    // A new date per round makes each race independent of the earlier rows, so nothing has to be
    // cleaned between rounds.
    for (const QString date : {"2025-03-01", "2025-04-01", "2025-05-01", "2025-06-01"}) {
        const QStringList r = course(2, [&](BaseDonnees& b, int) {
            ServiceAffectations(b).creer(e, QStringLiteral("mutation"), date, {}, {}, {}, QStringLiteral("Réorganisation"));
        });
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_affectations WHERE employe_id = :e AND date_effet = :d"),
                            {{"e", e}, {"d", date}}),
                  "1")
            << r.join(" | ").toStdString();
        // One success and one duplicate refusal account for both participants. This rules out a
        // technical error being taken for the expected refusal, which the row count alone wouldn't
        // show.
        EXPECT_EQ(r.count(QString()), 1) << r.join(" | ").toStdString();
        EXPECT_EQ(r.count(QStringLiteral("Cette affectation existe déjà pour cet employé à cette date.")), 1) << r.join(" | ").toStdString();
    }
}

// Follows one item, code E1, from creation through hand-over, return and loss to deletion. The
// first argument of enregistrerEquipement decides the action: empty creates an item, an id edits
// that one.
TEST_F(PromotionsTest, Equipements)
{
    EXPECT_EQ(refus([&] { service.creerTypeEquipement(QString(51, u'c'), QStringLiteral("L")); }),
              QStringLiteral("Le code est trop long (50 caractères maximum)."));
    EXPECT_EQ(service.creerTypeEquipement(QStringLiteral(" PC "), QStringLiteral("Ordinateur")), QStringLiteral("Type d'équipement créé."));
    // The first code was given as " PC " and is trimmed before it is stored, so plain "PC"
    // collides with it.
    EXPECT_EQ(refus([&] { service.creerTypeEquipement(QStringLiteral("PC"), QStringLiteral("X")); }),
              QStringLiteral("Ce code de type d'équipement existe déjà."));
    const qint64 type = service.listerTypesEquipement().first().id;
    // 2023 is not a leap year, so the date has the right shape but doesn't exist. The check must
    // go by the calendar, not just by the pattern.
    EXPECT_EQ(refus([&] { service.enregistrerEquipement({}, QStringLiteral("Lap"), type, {}, {}, QStringLiteral("2023-02-29")); }),
              QStringLiteral("La date d'achat est invalide (AAAA-MM-JJ)."));
    EXPECT_EQ(service.enregistrerEquipement({}, QStringLiteral("Portable"), type, QStringLiteral("E1"), {}, {}), QStringLiteral("Équipement ajouté."));
    EXPECT_EQ(service.enregistrerEquipement({}, QStringLiteral("Sans code"), type, {}, {}, {}), QStringLiteral("Équipement ajouté."));
    // A blank code counts as no code. Two items without one can coexist, whereas a second "E1" is
    // refused just below.
    EXPECT_EQ(service.enregistrerEquipement({}, QStringLiteral("Sans code 2"), type, QStringLiteral(" "), {}, {}), QStringLiteral("Équipement ajouté."));
    EXPECT_EQ(refus([&] { service.enregistrerEquipement({}, QStringLiteral("Double"), type, QStringLiteral("E1"), {}, {}); }),
              QStringLiteral("Ce code équipement existe déjà."));
    EquipementRh q;
    for (const EquipementRh& e : service.listerEquipements())
        if (e.code == QStringLiteral("E1"))
            q = e;
    // Saving an item under the code it already has must pass: the uniqueness check has to leave
    // out the item being edited.
    EXPECT_EQ(service.enregistrerEquipement(q.id, QStringLiteral("Portable"), type, QStringLiteral("E1"), QStringLiteral("SN"), {}),
              QStringLiteral("Équipement modifié."));
    // Two hand-overs of one item: one wins, the other finds it taken.
    const qint64 autre = employeDirect(base(), QStringLiteral("Yao"));
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        return ServicePromotionsRh(b).remettreEquipement(q.id, autre, QStringLiteral("2030-01-01"));
    });
    EXPECT_EQ(r.count(QString()), 1) << r.join(" | ").toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("Cet équipement n'est pas disponible (affecte)."))) << r.join(" | ").toStdString();
    // q is a copy made before the hand-over. It must be read again to get the new status, the
    // holder and the assignment id, which the return below needs.
    for (const EquipementRh& e : service.listerEquipements())
        if (e.id == q.id)
            q = e;
    EXPECT_EQ(q.statut, "affecte");
    EXPECT_EQ(q.detenteur, QStringLiteral("Yao Awa"));
    EXPECT_EQ(q.dateRetourPrevue, QStringLiteral("2030-01-01"));
    EXPECT_EQ(service.enregistrerRetourEquipement(*q.affectationId, QStringLiteral("  ")), QStringLiteral("Équipement retourné."));
    EXPECT_EQ(refus([&] { service.enregistrerRetourEquipement(*q.affectationId, {}); }), QStringLiteral("Cet équipement a déjà été retourné."));
    // The blank condition given at the return is stored as NULL, not as spaces. The query has no
    // WHERE clause because the item was handed over once: the refused participant wrote no
    // assignment row.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT etat_retour IS NULL FROM rh_equipement_affectations")), "1");
    // The item was returned, so it is no longer held by anyone. Forcing the status to "perdu"
    // shows that the refusal follows the status itself and quotes it in brackets.
    base().executer(QStringLiteral("UPDATE rh_equipements SET statut = 'perdu' WHERE id = :i"), {{"i", q.id}});
    EXPECT_EQ(refus([&] { service.remettreEquipement(q.id, autre, {}); }), QStringLiteral("Cet équipement n'est pas disponible (perdu)."));
    EXPECT_EQ(service.supprimerEquipement(q.id), QStringLiteral("Équipement supprimé."));
    // Deleting the item takes its past assignments with it, so no history row is left pointing at
    // a missing item.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_equipement_affectations")), "0");
    EXPECT_EQ(refus([&] { service.supprimerEquipement(q.id); }), QStringLiteral("Équipement introuvable."));
}

// A record deleted with the rows that are its own (a loan's schedule, a training's participants, an item's assignments,
// an offer's applications with their interviews): its guard is written, so that a write naming it meets the deletion.
TEST_F(PromotionsTest, SuppressionsAvecLeursLignes)
{
    // Old guard rows are removed so that the count of 1 checked below comes from the deletion
    // under test. The backslash makes the underscore literal, since in LIKE a bare one matches any
    // character.
    base().executer(QStringLiteral("DELETE FROM gardes WHERE portee LIKE 'rh\\_%'"));
    const qint64 type = insererId(base(), QStringLiteral("INSERT INTO rh_types_equipement (code, libelle) VALUES ('T', 'T')"));
    const qint64 offre = insererId(base(), QStringLiteral("INSERT INTO rh_offres_emploi (titre) VALUES ('Caissier')"));
    const qint64 candidat = insererId(base(), QStringLiteral("INSERT INTO rh_candidats (nom, prenom) VALUES ('Ba', 'Ali')"));
    // One parent and child pair per row: the SQL that creates each of them, the service call that
    // deletes the parent, and the message it returns. The table name also serves as the scope
    // under which the guard is looked up.
    struct Cas {
        const char* table;
        QString parent;
        QString enfant; // :p is the parent
        std::function<QString(qint64)> supprimer;
        QString attendu;
    };
    // "%1" is filled at two moments. Where .arg follows the text it is replaced here, otherwise
    // the loop fills it with the employee's id. For the training that id merely ends up in the
    // title, which gives the loop a placeholder to replace.
    const Cas cas[] = {
        {"rh_prets",
         QStringLiteral("INSERT INTO rh_prets (employe_id, montant, duree_mois, date_demande, statut) VALUES (%1, 1000, 2, '2025-01-01', 'en_attente')"),
         QStringLiteral("INSERT INTO rh_echeances_pret (pret_id, numero_echeance, date_echeance, montant) VALUES (:p, 1, '2025-02-01', 500)"),
         [&](qint64 id) { return ServicePretsAvances(base()).supprimerPret(id); }, QStringLiteral("Demande de prêt supprimée.")},
        {"rh_formations", QStringLiteral("INSERT INTO rh_formations (titre) VALUES ('Caisse %1')"),
         QStringLiteral("INSERT INTO rh_formation_participants (formation_id, employe_id) VALUES (:p, %1)").arg(employe),
         [&](qint64 id) { return ServiceDossiersRh(base()).supprimerFormation(id); }, QStringLiteral("Formation supprimée.")},
        {"rh_equipements", QStringLiteral("INSERT INTO rh_equipements (type_equipement_id, libelle) VALUES (%1, 'Portable')").arg(type),
         QStringLiteral("INSERT INTO rh_equipement_affectations (equipement_id, employe_id, date_remise) VALUES (:p, %1, '2025-01-01')").arg(employe),
         [&](qint64 id) { return service.supprimerEquipement(id); }, QStringLiteral("Équipement supprimé.")},
        {"rh_candidatures", QStringLiteral("INSERT INTO rh_candidatures (offre_emploi_id, candidat_id) VALUES (%1, %2)").arg(offre).arg(candidat),
         QStringLiteral("INSERT INTO rh_entretiens (candidature_id) VALUES (:p)"),
         [&](qint64) { return ServiceRecrutement(base()).supprimerOffre(offre); }, QStringLiteral("Offre supprimée.")},
    };
    for (const Cas& c : cas) {
        // Texts already completed above have no "%1" left. Calling arg on them would make Qt print
        // a warning about a missing argument.
        const QString parent = c.parent.contains(QLatin1String("%1")) ? c.parent.arg(employe) : c.parent;
        const qint64 id = insererId(base(), parent);
        insererId(base(), c.enfant, {{"p", id}});
        // The last case ignores the id it receives and deletes the offer. The application has to
        // disappear as a row of that offer, and its interview along with it.
        EXPECT_EQ(c.supprimer(id), c.attendu) << c.table;
        // Takes the third word of the INSERT as the child table: "INSERT INTO rh_entretiens
        // (candidature_id) ..." gives "rh_entretiens". The child statements must keep single
        // spaces and this word order.
        const QString enfant = c.enfant.section(u' ', 2, 2);
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM ") + c.table + QStringLiteral(" WHERE id = :p"), {{"p", id}}), "0") << c.table;
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM ") + enfant), "0") << c.table;
        // The guard is keyed by table name and row id. For the last case it must exist for the
        // application itself, not just for the deleted offer.
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM gardes WHERE portee = :t AND cle = :p"),
                            {{"t", QString::fromLatin1(c.table)}, {"p", id}}),
                  "1")
            << c.table;
    }
}

// A participant added while the training is deleted: added then deleted with it, or refused; never left naming nothing.
TEST_F(PromotionsTest, ParticipantAjouteAUneFormationSupprimee)
{
    for (int tour = 0; tour < 4; ++tour) {
        const qint64 formation = insererId(base(), QStringLiteral("INSERT INTO rh_formations (titre) VALUES ('Caisse')"));
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceDossiersRh(b).supprimerFormation(formation);
            else
                ServiceDossiersRh(b).ajouterParticipant(formation, employe);
        });
        // The deletion must succeed in each round. Participants belong to the training and go with
        // it, so one added just before is no reason to refuse.
        EXPECT_EQ(r.at(0), QString()) << "tour " << tour;
        EXPECT_TRUE(r.at(1).isEmpty() || r.at(1) == QStringLiteral("Formation introuvable.")) << r.at(1).toStdString();
        // Counts the whole table, which also proves that the next round starts without
        // participants.
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_formation_participants")), "0") << "tour " << tour;
    }
}

} // namespace
