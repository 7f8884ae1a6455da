/*
 * Tests the project services against a real database, from entry and coding of a project through
 * launch approval, phases, team, income, expenses and profitability to deletion. Most tests build
 * a valid input with the fixture's helpers, change one thing, and compare the refusal text with
 * the expected one, an empty text meaning acceptance. They then read the tables directly to check
 * what was or was not written. Concurrent cases run the same action from two workstations through
 * coursePostes, and cash expenses are checked again with verifierCoherence, which compares pieces,
 * movements and counter balance.
 */
#include "projects/services/service_analyse_projet.h"
#include "projects/services/service_centres_couts.h"
#include "projects/services/service_referentiel_projet.h"

#include "core/session/etat_session.h"
#include "projects/outils_test_projets.h"
#include "support/montants_hostiles.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

namespace {

const QStringList droitsProjets{"projets.view", "projets.manage", "projets.supprimer", "projets.submit", "projets.ajustement",
                                "projets.approbations.gerer", "projets.phases.manage", "projets.finances.manage",
                                "projets.reunions.manage", "taches.manage", "taches.parametrage"};
const QString soldeInsuffisant = QStringLiteral("Solde insuffisant pour effectuer cette opération.");

// Adds to the budgets fixture a clean set of project and task tables, a session for user 7 with
// the project rights, and builders for valid inputs that tests then alter.
class ProjetsTest : public BaseProjetsTest {
protected:
    void SetUp() override
    {
        BaseProjetsTest::SetUp();
        for (const char* t : {"projet_phases", "projet_equipe", "projet_recettes", "projet_reunions", "projet_reunion_actions", "taches",
                              "tache_participants", "tache_commentaires", "tache_dependances", "projet_compteurs_codes"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // A threshold saved by one test would change the profitability status computed in another,
        // so these settings are cleared before every test.
        base().executer(QStringLiteral("DELETE FROM configurations_comptables WHERE cle LIKE 'projet_seuil%'"));
        connecterUtilisateur(7, droitsProjets);
        // Read from the database because the id of a status is not fixed; saisie() depends on it,
        // so it must be set before any test builds a project.
        planifie = idCode("projet_statuts", "planifie");
    }
    // Built with the fixture object, before SetUp runs, so it holds the connection but reads no
    // data at that point.
    ServiceAnalyseProjet service{base()};
    qint64 planifie = 0;

    static qint64 idCode(const char* table, const char* code)
    {
        // A table name cannot be a bound parameter, so it is put into the text while the code is
        // bound; the callers pass literal table names.
        return lireEntier(texte(QStringLiteral("SELECT id FROM %1 WHERE code = :c").arg(QLatin1String(table)), {{"c", code}}));
    }
    SaisieProjet saisie(const QString& nom = QStringLiteral("Forage Bouaké"))
    {
        // An input the service accepts as it stands, so that a test changing one field knows which
        // field caused a refusal. The end date, the head and the department are left unset.
        SaisieProjet s;
        s.nom = nom;
        s.statutId = planifie;
        s.dateDebut = QStringLiteral("2025-01-05");
        s.budgetPrevu = 1000;
        s.revenuPrevu = 1000;
        return s;
    }
    qint64 projet(const QString& nom = QStringLiteral("Forage Bouaké")) { return service.creer(saisie(nom)); }
    qint64 statutDepense(const char* code) { return idCode("projet_depense_statuts", code); }
    static qint64 guichet(double solde)
    {
        return inserer(QStringLiteral("INSERT INTO guichets (nom, solde_actuel, statut) VALUES ('G1', :s, 'ouvert')"), {{"s", solde}});
    }
    SaisieDepenseProjet depense(qint64 p, double montant, std::optional<QString> mode, const char* statut = "realisee")
    {
        // Dated today so that it falls in the open fiscal year of the fixture. No counter is set,
        // so a cash expense needs guichetId filled in by the test.
        SaisieDepenseProjet d;
        d.projetId = p;
        d.montant = montant;
        d.date = aujourdhui();
        d.statutId = statutDepense(statut);
        d.modePaiement = mode;
        return d;
    }
    // Every piece balanced and each counter's balance the sum of its movements from `depart`.
    static void verifierCoherence(qint64 g, double depart)
    {
        // Debits count as plus and credits as minus, so a balanced piece sums to 0; the query
        // counts the pieces that do not, and the answer must be 0.
        EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM (SELECT numero_piece FROM ecritures_comptables GROUP BY numero_piece "
                                       "HAVING SUM(IF(sens = 'debit', montant, -montant)) != 0) x")),
                  "0");
        const double sorties = lireDecimal(texte(QStringLiteral("SELECT COALESCE(SUM(montant), 0) FROM mouvements_tresorerie "
                                                                "WHERE guichet_id = :g AND sens = 'sortie'"),
                                                 {{"g", g}}));
        // Outflows alone are subtracted, so this holds for tests that never put money in: a
        // counter opened at 100 with one cash expense of 40 must show 60.
        EXPECT_DOUBLE_EQ(lireDecimal(texte(QStringLiteral("SELECT solde_actuel FROM guichets WHERE id = :g"), {{"g", g}})), depart - sorties);
    }
};

TEST_F(ProjetsTest, SaisieDuProjet)
{
    // An employee marked as deleted still has a row, so naming him as head checks that the service
    // looks at deleted_at and not just at the id.
    const qint64 parti = employeUtilisateur(99);
    base().executer(QStringLiteral("UPDATE rh_employes SET deleted_at = NOW() WHERE id = :i"), {{"i", parti}});
    // One change made to a valid input, with the refusal it must cause; an empty text means the
    // project is created.
    struct Cas {
        std::function<void(SaisieProjet&)> modifier;
        QString attendu;
    };
    // Limits are tested on both sides: a name of 255 characters passes and 256 fails, an end date
    // equal to the start passes and the day before fails. A blank amount read by lireDecimalSaisi
    // is refused with the message for negative amounts and is not taken as zero.
    const QList<Cas> cas{
        {[](SaisieProjet& s) { s.nom = QString(255, u'n'); }, ""},
        {[](SaisieProjet& s) { s.nom = QString(256, u'n'); }, "Le nom du projet est trop long (255 caractères maximum)."},
        {[](SaisieProjet& s) { s.nom = QStringLiteral("   "); }, "Le nom du projet est requis."},
        {[](SaisieProjet& s) { s.statutId.reset(); }, "Le statut est requis."},
        {[](SaisieProjet& s) { s.dateDebut = QStringLiteral("abc"); }, "La date de début est requise (AAAA-MM-JJ)."},
        {[](SaisieProjet& s) { s.dateFinPrevue = QStringLiteral("2025-01-05"); }, ""},
        {[](SaisieProjet& s) { s.dateFinPrevue = QStringLiteral("2025-02-30"); }, "La date de fin prévue est invalide (AAAA-MM-JJ)."},
        {[](SaisieProjet& s) { s.dateFinPrevue = QStringLiteral("2025-01-04"); },
         "La date de fin prévue doit être postérieure ou égale à la date de début."},
        {[](SaisieProjet& s) { s.budgetPrevu = lireDecimalSaisi(QString()); },
         "Le budget et le revenu prévus ne peuvent pas être négatifs."},
        {[](SaisieProjet& s) { s.revenuPrevu = lireDecimalSaisi(QStringLiteral("1 234,50")); }, ""},
        {[](SaisieProjet& s) { s.statutId = 999999; }, "Statut introuvable."},
        {[](SaisieProjet& s) { s.responsableId = 999999; }, "Responsable introuvable."},
        {[&](SaisieProjet& s) { s.responsableId = parti; }, "Responsable introuvable."},
        {[](SaisieProjet& s) { s.description = QStringLiteral("l'a \\ :x 🧾 \"q\"") + QString(2001, u'é'); }, ""},
    };
    int crees = 0;
    for (const Cas& c : cas) {
        SaisieProjet s = saisie();
        c.modifier(s);
        EXPECT_EQ(refus([&] { service.creer(s); }), c.attendu) << c.attendu.toStdString();
        // Counts the accepted cases as they run, so the row count below follows the table if a
        // case is added. Here four cases expect no refusal, so four projects must exist.
        crees += c.attendu.isEmpty();
    }
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projets")), QString::number(crees));
    // The amount typed as "1 234,50", with a space and a comma, must reach the column as 1234.50.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projets WHERE revenu_prevu = 1234.50")), "1");
    // The eight backslashes in the source become four in the SQL text, two once the string literal
    // is read, and one for LIKE, which matches the single backslash that was entered.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projets WHERE description LIKE 'l''a \\\\\\\\ :x 🧾%'")), "1");
    // Reading rights are not enough to create: the same valid input is now refused.
    connecterUtilisateur(7, {"projets.view"});
    EXPECT_EQ(refus([&] { projet(); }), refusDroit);
}

// Follows the daily numbering of project codes through a first code, a number held by a deleted
// project, the passage beyond four digits and two creations at once.
TEST_F(ProjetsTest, CodesDuJour)
{
    const qint64 p1 = projet();
    // The day is taken from the database server, not from the test's own clock, so the two cannot
    // disagree.
    const QString jour = texte(QStringLiteral("SELECT CURDATE()"));
    EXPECT_EQ(texte(QStringLiteral("SELECT code FROM projets WHERE id = :i"), {{"i", p1}}),
              QStringLiteral("PRJ-") + QString(jour).remove(u'-') + QStringLiteral("-0001"));
    // genererCode needs an open transaction. Called alone, it gives the next code for the chosen
    // day without creating a project, which lets the test try past days.
    auto code = [&](const QString& j) { return base().transaction([&](ConnexionTransaction& cx) { return ServiceAnalyseProjet::genererCode(cx, j); }); };
    EXPECT_EQ(code(QStringLiteral("2025-01-05")), "PRJ-20250105-0001");
    // One live project of the day and a deleted one holding 0002: the count gives 0002, taken, so 0003.
    inserer(QStringLiteral("INSERT INTO projets (code, nom, statut_id, date_debut, created_at) VALUES ('PRJ-20250105-0001', 'a', :s, "
                           "'2025-01-05', '2025-01-05 09:00:00')"),
            {{"s", planifie}});
    inserer(QStringLiteral("INSERT INTO projets (code, nom, statut_id, date_debut, created_at, deleted_at) VALUES ('PRJ-20250105-0002', "
                           "'b', :s, '2025-01-05', '2025-01-05 10:00:00', NOW())"),
            {{"s", planifie}});
    EXPECT_EQ(code(QStringLiteral("2025-01-05")), "PRJ-20250105-0003");
    QStringList valeurs;
    // Fills the day with numbers 0001 to 9999, so that the next one no longer fits in four digits;
    // padding to four is a minimum, and 10000 is written whole.
    for (int n = 1; n <= 9999; ++n)
        valeurs << QStringLiteral("('PRJ-20250106-%1', 'x', '2025-01-06', '2025-01-06 08:00:00')").arg(n, 4, 10, QLatin1Char('0'));
    // One INSERT carrying 9999 rows spares as many separate statements.
    base().executer(QStringLiteral("INSERT INTO projets (code, nom, date_debut, created_at) VALUES ") + valeurs.join(u','));
    EXPECT_EQ(code(QStringLiteral("2025-01-06")), "PRJ-20250106-10000");
    // Two workstations at once: two codes.
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& b, int i) {
        ServiceAnalyseProjet(b).creer(saisie(QStringLiteral("Course %1").arg(i)));
    });
    // One text per workstation, empty when its action was not refused: both creations must
    // succeed, neither failing on a code the other has taken.
    EXPECT_EQ(r, QStringList({"", ""}));
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(DISTINCT code) FROM projets WHERE nom LIKE 'Course%'")), "2");
}

// What names a project when it goes to the bin: a live budget or objective keeps it; its team, phases and meetings stay
// with it.
TEST_F(ProjetsTest, SuppressionSelonCeQuiLeNomme)
{
    const QString rattaches = QStringLiteral("Suppression impossible : des budgets ou des objectifs sont encore rattachés à ce projet.");
    // A row that names the project, bound as :p, and the refusal that deleting the project must
    // then meet; an empty text means the deletion goes through.
    struct Cas {
        const char* ligne;
        QString attendu;
    };
    // The first and third rows differ by deleted_at alone: a live budget holds the project, a
    // deleted one does not.
    const Cas cas[] = {
        {"INSERT INTO budgets (libelle, projet_id) VALUES ('Nommé', :p)", rattaches},
        {"INSERT INTO objectifs (libelle, type, periode, annee, projet_id) VALUES ('Nommé', 'ca', 'annuel', 2026, :p)", rattaches},
        {"INSERT INTO budgets (libelle, projet_id, deleted_at) VALUES ('Nommé', :p, NOW())", QString()},
        {"INSERT INTO projet_phases (projet_id, nom) VALUES (:p, 'Nommée')", QString()},
        {"INSERT INTO projet_reunions (projet_id, titre, date_heure) VALUES (:p, 'Nommée', NOW())", QString()},
        {"INSERT INTO projet_equipe (projet_id, employe_id) VALUES (:p, 987654)", QString()},
    };
    int n = 0;
    for (const Cas& c : cas) {
        // A new project for each case keeps the row inserted for one case from affecting the next.
        const qint64 p = projet(QStringLiteral("Nommé %1").arg(++n));
        inserer(QString::fromUtf8(c.ligne), {{"p", p}});
        EXPECT_EQ(refus([&] { service.supprimer(p); }), c.attendu) << c.ligne;
        // The expression is 1 for a live project and 0 for a deleted one, so a refusal must leave
        // 1: it checks the row itself and not just the message.
        EXPECT_EQ(texte(QStringLiteral("SELECT deleted_at IS NULL FROM projets WHERE id = :p"), {{"p", p}}), c.attendu.isEmpty() ? "0" : "1")
            << c.ligne;
    }
    base().executer(QStringLiteral("DELETE FROM budgets WHERE libelle = 'Nommé'"));
    base().executer(QStringLiteral("DELETE FROM objectifs WHERE libelle = 'Nommé'"));
}

// Walks one project through its whole launch: deletion rules, refused submission, two-level
// approval, refusal, adjustment, then final validation. The steps depend on each other, as each
// one starts from the status left by the one before.
TEST_F(ProjetsTest, SuppressionEtLancement)
{
    const qint64 p = projet();
    // The only task attached is already deleted, so it must not hold the project back.
    inserer(QStringLiteral("INSERT INTO taches (titre, projet_id, deleted_at) VALUES ('t', :p, NOW())"), {{"p", p}});
    EXPECT_EQ(service.supprimer(p), "Projet « Forage Bouaké » supprimé.");
    // A deleted project is no longer found, so a second deletion is refused and does not repeat
    // the first.
    EXPECT_EQ(refus([&] { service.supprimer(p); }), "Projet introuvable.");
    // A search made of spaces must work as no search, and the list is empty because the one
    // project created so far has been deleted.
    EXPECT_TRUE(service.lister({}, QStringLiteral("  "), {}).isEmpty());
    const qint64 q = projet(QStringLiteral("Pont"));
    // A single income of 5 is enough to keep the project from being deleted.
    EXPECT_EQ(service.ajouterRecette(q, {}, {}, aujourdhui(), {}, 5), "Recette enregistrée.");
    EXPECT_EQ(refus([&] { service.supprimer(q); }), "Suppression impossible : ce projet contient des tâches, des dépenses ou des recettes.");

    // Launch: two levels, the department head then a right holder.
    EXPECT_EQ(refus([&] { service.soumettreLancement(q); }), "Impossible de soumettre ce projet : aucun responsable n'est assigné.");
    // The employee is linked to user 7, the one in session, so this same session can decide the
    // step that falls to the department head.
    const qint64 chef = employeUtilisateur(7);
    const qint64 dep = departement(QStringLiteral("Travaux"), chef);
    SaisieProjet s = saisie(QStringLiteral("Pont"));
    s.responsableId = chef;
    s.departementId = dep;
    service.modifier(q, s);
    // The project has not been submitted yet, so there is nothing to adjust.
    EXPECT_EQ(refus([&] { service.demanderAjustementLancement(q, QStringLiteral("Revoir le budget")); }),
              "Un ajustement ne peut être demandé que pour un projet soumis ou en étude.");
    // The circuit must exist before the submission, which draws its approval steps from it.
    circuit(QStringLiteral("projet"), {"responsable", "direction"});
    EXPECT_EQ(service.soumettreLancement(q), "Lancement du projet « Pont » soumis à validation.");
    // A project already submitted cannot be submitted again, which would start a second round
    // beside the first.
    EXPECT_EQ(refus([&] { service.soumettreLancement(q); }), "Ce projet n'est plus lançable/soumissible dans son statut actuel.");
    QList<EtapeApprobationProjet> etapes = service.listerEtapesEnAttente();
    // The circuit has two levels, but this session sees one step, the head's; it does not hold the
    // right for the direction level.
    ASSERT_EQ(etapes.size(), 1);
    EXPECT_EQ(etapes.first().projetId, q);
    EXPECT_EQ(etapes.first().departement, "Travaux");
    // A step decided twice at once: one decision.
    const qint64 e1 = etapes.first().id;
    // Both workstations try to approve the same step. One goes through, the other finds it already
    // handled, and the status read below is en_etude, as one level of two is approved.
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& b, int) { ServiceAnalyseProjet(b).deciderEtape(e1, true, {}); });
    EXPECT_EQ(r.count(QString()), 1);
    EXPECT_TRUE(r.contains("Cette étape d'approbation a déjà été traitée."));
    EXPECT_EQ(texte(QStringLiteral("SELECT statut_approbation FROM projets WHERE id = :i"), {{"i", q}}), "en_etude");
    // The direction right is added to the previous ones; with it the second step appears in the
    // list.
    connecterUtilisateur(7, droitsProjets + QStringList{"projets.approbations.direction"});
    etapes = service.listerEtapesEnAttente();
    ASSERT_EQ(etapes.size(), 1);
    EXPECT_EQ(service.deciderEtape(etapes.first().id, false, QStringLiteral("Trop cher")), "Étape refusée : projet refusé.");
    // Resubmission after an adjustment is not possible from "refuse": the adjustment needs soumis or en_etude.
    EXPECT_EQ(refus([&] { service.demanderAjustementLancement(q, QStringLiteral("Revoir")); }),
              "Un ajustement ne peut être demandé que pour un projet soumis ou en étude.");
    // The status is set back to brouillon directly in the table, so that a second round can start
    // from a status that may be submitted.
    base().executer(QStringLiteral("UPDATE projets SET statut_approbation = 'brouillon' WHERE id = :i"), {{"i", q}});
    EXPECT_EQ(service.soumettreLancement(q), "Lancement du projet « Pont » soumis à validation.");
    EXPECT_EQ(service.demanderAjustementLancement(q, QStringLiteral("Revoir le budget")), "Ajustement demandé pour « Pont ».");
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE statut = 'en_attente'")), "0");
    // The first round had already decided two steps, and the table still holds two after the
    // second round was adjusted: rounds do not pile up, and the adjustment left none pending.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE statut != 'en_attente'")), "2");
    service.soumettreLancement(q);
    // The list is read again before each decision, because the step just decided has left it. Two
    // approvals, one per level, bring the project to valide.
    for (int i = 0; i < 2; ++i)
        service.deciderEtape(service.listerEtapesEnAttente().first().id, true, {});
    EXPECT_EQ(texte(QStringLiteral("SELECT statut_approbation FROM projets WHERE id = :i"), {{"i", q}}), "valide");
    // Editing a validated project must not send it back to draft or to approval.
    service.modifier(q, s);
    EXPECT_EQ(texte(QStringLiteral("SELECT statut_approbation FROM projets WHERE id = :i"), {{"i", q}}), "valide");
    EXPECT_FALSE(service.chargerDetail(q).peutSoumettre);
}

// A step whose project was deleted meanwhile, or whose project row is gone, is not decided: no status, no audit.
TEST_F(ProjetsTest, EtapeDUnProjetSupprime)
{
    // User 7 is made head of the department, so the refusals below cannot come from a lack of role
    // on the step.
    const qint64 chef = employeUtilisateur(7);
    SaisieProjet s = saisie(QStringLiteral("Pont"));
    s.responsableId = chef;
    s.departementId = departement(QStringLiteral("Travaux"), chef);
    const qint64 q = projet(QStringLiteral("Pont"));
    service.modifier(q, s);
    circuit(QStringLiteral("projet"), {"responsable"});
    // With a circuit of one level, the submission leaves one step for this project, which the next
    // query can read by the project id alone.
    service.soumettreLancement(q);
    const qint64 etape = lireEntier(texte(QStringLiteral("SELECT id FROM rh_approbations WHERE approbable_id = :i"), {{"i", q}}));
    service.supprimer(q);
    // Copies the type and role of the real step but points to project 999999, which has no row, to
    // get the second case: a project that is gone and not just marked as deleted.
    const qint64 orpheline = inserer(QStringLiteral("INSERT INTO rh_approbations (approbable_type, approbable_id, niveau, role_attendu, "
                                                    "statut) SELECT approbable_type, 999999, 1, role_attendu, 'en_attente' FROM "
                                                    "rh_approbations WHERE id = :e"),
                                     {{"e", etape}});
    for (const qint64 e : {etape, orpheline}) {
        EXPECT_EQ(refus([&] { service.deciderEtape(e, true, {}); }), "Projet introuvable.");
        EXPECT_EQ(texte(QStringLiteral("SELECT statut FROM rh_approbations WHERE id = :i"), {{"i", e}}), "en_attente");
    }
    // The project keeps the status from its submission, so the refused approval changed neither
    // the step nor the project.
    EXPECT_EQ(texte(QStringLiteral("SELECT statut_approbation FROM projets WHERE id = :i"), {{"i", q}}), "soumis");
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'projet_lancement_etape_traitee' AND "
                                   "auditable_id IN (:q, 999999)"),
                    {{"q", q}}),
              "0");
}

TEST_F(ProjetsTest, Rentabilite)
{
    // Expected revenue and budget, then amounts recorded, the optional estimate of remaining costs
    // and the status they must give.
    struct Cas {
        double revenu, budget;
        double recettes, engagees, realisees;
        std::optional<double> restants;
        QString statut;
    };
    // The fourth and fifth rows both have income of 1150 and costs of 1000, so a present margin of
    // 150. The estimate of 600 still to spend is the one difference, and it moves the status from
    // rentable to a_surveiller.
    const QList<Cas> cas{{1000, 0, 0, 0, 0, {}, "risque_perte"},  {0, 0, 100, 0, 0, {}, "rentable"},
                         {0, 0, 0, 50, 0, {}, "deficitaire"},    {1000, 1000, 1150, 500, 500, {}, "rentable"},
                         {1000, 1000, 1150, 500, 500, 600, "a_surveiller"}, {1000, 1000, 1060, 1000, 0, {}, "a_surveiller"}};
    for (const Cas& c : cas) {
        // The project is written as deleted, so the calculation must also work on a project in the
        // bin. UUID_SHORT gives each row a distinct code.
        const qint64 p = inserer(QStringLiteral("INSERT INTO projets (code, nom, date_debut, budget_prevu, revenu_prevu, "
                                                "couts_restants_estimes, deleted_at) VALUES (CONCAT('R-', UUID_SHORT()), 'r', '2025-01-01', :b, :r, :c, NOW())"),
                                 {{"b", c.budget}, {"r", c.revenu}, {"c", c.restants ? QVariant(*c.restants) : QVariant()}});
        auto dep = [&](double m, const char* code) {
            // A zero amount adds no expense row, so those cases test a project that really has
            // none.
            if (m > 0)
                inserer(QStringLiteral("INSERT INTO projet_depenses (projet_id, montant, date_depense, statut_id) VALUES (:p, :m, "
                                       "'2025-01-01', :s)"),
                        {{"p", p}, {"m", m}, {"s", statutDepense(code)}});
        };
        dep(c.engagees, "engagee");
        dep(c.realisees, "realisee");
        if (c.recettes > 0)
            inserer(QStringLiteral("INSERT INTO projet_recettes (projet_id, montant, date_recette) VALUES (:p, :m, '2025-01-01')"),
                    {{"p", p}, {"m", c.recettes}});
        // A status of another code counts nowhere.
        inserer(QStringLiteral("INSERT INTO projet_depense_statuts (code, libelle) VALUES ('annulee', 'Annulée') "
                               "ON DUPLICATE KEY UPDATE libelle = libelle"));
        // The amount of 999 is larger than most figures of the cases, so counting it by mistake
        // would show in the costs and in the margin.
        inserer(QStringLiteral("INSERT INTO projet_depenses (projet_id, montant, date_depense, statut_id) VALUES (:p, 999, '2025-01-01', :s)"),
                {{"p", p}, {"s", statutDepense("annulee")}});
        const RentabiliteProjet r = service.calculerRentabilite(p);
        EXPECT_EQ(r.statut, c.statut) << c.revenu << ' ' << c.recettes;
        // Committed costs include the realised ones: 500 engagee and 500 realisee give 1000.
        EXPECT_DOUBLE_EQ(r.coutsEngages, c.engagees + c.realisees);
        EXPECT_DOUBLE_EQ(r.margeActuelle, c.recettes - c.engagees - c.realisees);
    }
    // A stored threshold written with a comma is not read as a number, so the default of 15 passed
    // by the caller is returned; with a point it is read, and the spaces around it are ignored.
    definirParametre(QStringLiteral("projet_seuil_rentable_pct"), QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(service.lireSeuil(QStringLiteral("projet_seuil_rentable_pct"), 15), 15);
    definirParametre(QStringLiteral("projet_seuil_rentable_pct"), QStringLiteral(" 12.5 "));
    EXPECT_DOUBLE_EQ(service.lireSeuil(QStringLiteral("projet_seuil_rentable_pct"), 15), 12.5);
    EXPECT_EQ(refus([&] { service.calculerRentabilite(99999999); }), "Projet introuvable.");
}

// Budgets, revenues and remaining costs too large for their column are refused by the
// field's name, nothing written.
TEST_F(ProjetsTest, MontantsHorsBornes)
{
    // Created before the first fingerprint, so that the phase and remaining-cost cases have a
    // project to work on and its own row is already counted.
    const qint64 p = projet();
    // Sums up in one text what the refused calls could have changed: number of projects, number of
    // phases and the project's estimate. COALESCE is needed because CONCAT returns NULL as soon as
    // one part is NULL.
    auto empreinte = [&] {
        return texte(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM projets), '/', (SELECT COUNT(*) FROM projet_phases), '/', "
                                    "COALESCE((SELECT couts_restants_estimes FROM projets WHERE id = :p), '-'))"),
                     {{"p", p}});
    };
    const QString avant = empreinte();
    struct Cas { const char* libelle; std::function<void(double)> action; };
    const Cas cas[] = {
        {"Le budget prévu", [&](double v) { SaisieProjet s = saisie(); s.budgetPrevu = v; service.creer(s); }},
        {"Le revenu prévu", [&](double v) { SaisieProjet s = saisie(); s.revenuPrevu = v; service.creer(s); }},
        {"Le budget prévu", [&](double v) { service.ajouterPhase(p, {}, {}, {}, QStringLiteral("Phase"), v); }},
        {"Les coûts restants estimés", [&](double v) { service.enregistrerCoutsRestants(p, v); }},
    };
    // Every field is tried with finite values that are too large and with infinity, which no
    // comparison with a column's limit should let through.
    for (const Cas& k : cas)
        for (const double v : {1e16, 1e17, 1e300, std::numeric_limits<double>::infinity()}) {
            const QString r = refus([&] { k.action(v); });
            EXPECT_TRUE(estRefusMontant(r, QString::fromUtf8(k.libelle))) << k.libelle << " " << v << " " << r.toStdString();
        }
    // One comparison after the sixteen attempts is enough: a single row or estimate written by any
    // of them would change the text.
    EXPECT_EQ(empreinte(), avant);
}

// Covers what is attached to a project besides expenses: order and dates of phases, team members,
// income and the estimate of remaining costs, with their limits and rights.
TEST_F(ProjetsTest, PhasesEquipeRecettes)
{
    const qint64 p = projet();
    for (const char* n : {"Étude", "Chantier"})
        EXPECT_EQ(service.ajouterPhase(p, {}, {}, {}, QString::fromUtf8(n), 0), "Phase ajoutée.");
    // Moves the second phase to order 5, so the next one shows the rule: it gets 6, the highest
    // order plus one, whereas counting the phases would give 3.
    base().executer(QStringLiteral("UPDATE projet_phases SET ordre = 5 WHERE nom = 'Chantier'"));
    service.ajouterPhase(p, QStringLiteral("2025-03-01"), {}, QStringLiteral("d"), QStringLiteral("Réception"), 10);
    EXPECT_EQ(texte(QStringLiteral("SELECT ordre FROM projet_phases WHERE nom = 'Réception'")), "6");
    EXPECT_EQ(refus([&] { service.ajouterPhase(p, QStringLiteral("2024-02-30"), {}, {}, QStringLiteral("x"), 0); }), "Date invalide (AAAA-MM-JJ).");
    EXPECT_EQ(refus([&] { service.ajouterPhase(p, {}, {}, {}, QStringLiteral("x"), -1); }), "Le budget de la phase ne peut pas être négatif.");
    EXPECT_EQ(refus([&] { service.ajouterPhase(p, {}, {}, {}, QString(256, u'x'), 0); }),
              "Le nom de la phase est trop long (255 caractères maximum).");
    const qint64 phase = lireEntier(texte(QStringLiteral("SELECT id FROM projet_phases WHERE nom = 'Réception'")));
    const qint64 termine = idCode("projet_statuts", "termine");
    service.changerStatutPhase(phase, termine);
    // Sets a known end date, then leaves and re-enters the finished status: the date must remain
    // 2025-01-01 and not be replaced by today's.
    base().executer(QStringLiteral("UPDATE projet_phases SET date_fin_reelle = '2025-01-01' WHERE id = :i"), {{"i", phase}});
    service.changerStatutPhase(phase, planifie);
    service.changerStatutPhase(phase, termine);
    EXPECT_EQ(texte(QStringLiteral("SELECT date_fin_reelle FROM projet_phases WHERE id = :i"), {{"i", phase}}), "2025-01-01");

    const qint64 e = employeDirect(base(), QStringLiteral("Koné"));
    // A member added twice at once: one row.
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& b, int) { ServiceAnalyseProjet(b).ajouterMembre(p, e, QStringLiteral("Chef")); });
    // One addition succeeds and the other is told the employee is already in the team, so the
    // loser gets a readable refusal and not a database error.
    EXPECT_EQ(r.count(QString()), 1);
    EXPECT_TRUE(r.contains("Cet employé fait déjà partie de l'équipe du projet."));
    EXPECT_EQ(refus([&] { service.ajouterMembre(p, e, QString(101, u'r')); }), "Le rôle est trop long (100 caractères maximum).");
    // Removing someone who is not in the team gives the usual success message and changes nothing,
    // as the next check shows with one member left.
    EXPECT_EQ(service.retirerMembre(p, 999999), "Membre retiré de l'équipe.");
    EXPECT_EQ(service.chargerDetail(p).equipe.size(), 1);

    // Takes two limits at once: a text of 20 characters and the smallest amount accepted, 0.01.
    // The lines after it go just past them, with 0.009 and 21 characters.
    EXPECT_EQ(service.ajouterRecette(p, {}, QString(20, u'4'), aujourdhui(), {}, 0.01), "Recette enregistrée.");
    EXPECT_EQ(refus([&] { service.ajouterRecette(p, {}, {}, aujourdhui(), {}, 0.009); }), "Le montant doit être supérieur ou égal à 0,01.");
    EXPECT_EQ(refus([&] { service.ajouterRecette(p, {}, {}, aujourdhui(), {}, lireDecimalSaisi(QString())); }),
              "Le montant doit être supérieur ou égal à 0,01.");
    EXPECT_EQ(refus([&] { service.ajouterRecette(p, {}, QString(21, u'4'), aujourdhui(), {}, 1); }), "Un des champs saisis est trop long.");
    EXPECT_EQ(refus([&] { service.ajouterRecette(p, {}, {}, QStringLiteral("2024-02-30"), {}, 1); }),
              "La date de la recette est invalide (AAAA-MM-JJ).");
    EXPECT_EQ(refus([&] { service.enregistrerCoutsRestants(p, lireDecimalSaisi(QString())); }),
              "Les coûts restants estimés ne peuvent pas être négatifs.");
    // Zero is a valid estimate meaning nothing is left to spend, and is stored as 0.00; a blank
    // entry, refused just above, is not turned into it.
    service.enregistrerCoutsRestants(p, 0);
    EXPECT_EQ(texte(QStringLiteral("SELECT couts_restants_estimes FROM projets WHERE id = :i"), {{"i", p}}), "0.00");
    connecterUtilisateur(7, {"projets.view"});
    EXPECT_EQ(refus([&] { service.ajouterRecette(p, {}, {}, aujourdhui(), {}, 1); }), refusDroit);
    EXPECT_EQ(refus([&] { service.ajouterPhase(p, {}, {}, {}, QStringLiteral("x"), 0); }), refusDroit);
}

// Follows an expense into the accounts according to its payment mode, then checks the refusals,
// and finally that these left neither an expense nor a movement behind.
TEST_F(ProjetsTest, DepensesParMode)
{
    const qint64 p = projet();
    const qint64 g = guichet(100);
    SaisieDepenseProjet d = depense(p, 40, QStringLiteral("especes"));
    d.guichetId = g;
    d.categorie = QStringLiteral("Ciment");
    EXPECT_EQ(service.ajouterDepense(d), "Dépense enregistrée.");
    const qint64 id1 = lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM projet_depenses")));
    // A cash expense debits the charge account and credits the cash account for the same amount,
    // which keeps the piece balanced.
    EXPECT_EQ(lignesDocument(QStringLiteral("ProjetDepense"), id1), QStringList({"601000 debit 40.00", "530000 credit 40.00"}));
    EXPECT_EQ(texte(QStringLiteral("SELECT libelle FROM ecritures_comptables WHERE reference_id = :i LIMIT 1"), {{"i", id1}}),
              "Dépense projet Forage Bouaké (Ciment)");
    SaisieDepenseProjet b = depense(p, 10, QStringLiteral("banque"));
    b.guichetId = g; // dropped for a bank expense
    service.ajouterDepense(b);
    SaisieDepenseProjet c = depense(p, 10, QStringLiteral("credit"), "engagee");
    service.ajouterDepense(c);
    // Takes the journal from the credit line of each piece, in order of expense: cash and bank
    // both go to CA, the purchase on credit to AC.
    EXPECT_EQ(texte(QStringLiteral("SELECT GROUP_CONCAT(j.code ORDER BY d.id) FROM projet_depenses d JOIN ecritures_comptables e ON "
                                   "e.reference_id = d.id AND e.reference_type = 'ProjetDepense' AND e.sens = 'credit' "
                                   "JOIN journaux j ON j.id = e.journal_id")),
              "CA,CA,AC");
    // Three expenses exist and two were given a counter, but the bank one must have lost it, so
    // the cash expense alone keeps one.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projet_depenses WHERE guichet_id IS NOT NULL")), "1");
    // Without a mode: no entry, no movement, no fiscal year needed.
    base().executer(QStringLiteral("UPDATE exercices_comptables SET is_cloture = 1"));
    // The fiscal years are all closed at this moment, so this call would be refused if an expense
    // without a payment mode tried to write an entry.
    service.ajouterDepense(depense(p, 5, std::nullopt));
    base().executer(QStringLiteral("UPDATE exercices_comptables SET is_cloture = 0"));
    // Three expenses with a mode, two lines each, make 6; the fourth, without a mode, adds none.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM ecritures_comptables")), "6");
    // Realised costs are 40 + 10 + 5 = 55; the 10 bought on credit is engagee, so it counts in the
    // committed total alone, 65.
    EXPECT_DOUBLE_EQ(service.calculerRentabilite(p).coutsRealises, 55);
    EXPECT_DOUBLE_EQ(service.calculerRentabilite(p).coutsEngages, 65);

    struct Cas {
        std::function<void(SaisieDepenseProjet&)> modifier;
        QString attendu;
    };
    // Each change is made to a valid cash expense of 5 on counter g, which has 60 left after the
    // first payment, so 500 exceeds it. The trailing underscore keeps the name apart from the
    // refus function called in the loop.
    const QList<Cas> refus_{
        {[&](SaisieDepenseProjet& s) { s.montant = 500; }, soldeInsuffisant},
        {[&](SaisieDepenseProjet& s) { s.coffreFortId = 1; }, "Choisissez un guichet ou un coffre-fort, pas les deux."},
        {[&](SaisieDepenseProjet& s) { s.guichetId.reset(); },
         "Sélectionnez le coffre-fort ou le guichet depuis lequel cette dépense en espèces est payée."},
        {[&](SaisieDepenseProjet& s) { s.modePaiement = QStringLiteral("cheque"); }, "Mode de paiement invalide."},
        {[&](SaisieDepenseProjet& s) { s.statutId.reset(); }, "Le statut de la dépense est requis."},
        {[&](SaisieDepenseProjet& s) { s.date = QStringLiteral("2024-02-30"); }, "La date de la dépense est invalide (AAAA-MM-JJ)."},
        {[&](SaisieDepenseProjet& s) { s.compteComptable = QStringLiteral("999999"); }, "Compte comptable introuvable : 999999."},
        {[&](SaisieDepenseProjet& s) { s.categorie = QString(101, u'c'); }, "Un des champs saisis est trop long."},
        {[&](SaisieDepenseProjet& s) { s.phaseId = 999999; }, "Phase introuvable pour ce projet."},
        {[&](SaisieDepenseProjet& s) { s.fournisseurId = 999999; }, "Fournisseur introuvable."},
    };
    for (const Cas& k : refus_) {
        SaisieDepenseProjet s = depense(p, 5, QStringLiteral("especes"));
        s.guichetId = g;
        k.modifier(s);
        EXPECT_EQ(refus([&] { service.ajouterDepense(s); }), k.attendu);
    }
    // A pending cash-up blocks the counter; a closed month refuses the entry.
    const qint64 session = inserer(QStringLiteral("INSERT INTO sessions_guichet (guichet_id, statut) VALUES (:g, 'en_attente_validation')"), {{"g", g}});
    SaisieDepenseProjet s = depense(p, 5, QStringLiteral("especes"));
    s.guichetId = g;
    // The start of the message is compared because the rest of the text is not fixed by this test.
    EXPECT_TRUE(refus([&] { service.ajouterDepense(s); }).startsWith("Ce guichet a un point en attente de validation"));
    // The pending session is removed before the month is closed, otherwise its refusal could hide
    // the one expected next.
    base().executer(QStringLiteral("DELETE FROM sessions_guichet WHERE id = :i"), {{"i", session}});
    cloreMois(QDate::currentDate().month(), annee(), idExercice);
    EXPECT_EQ(refus([&] { service.ajouterDepense(s); }), "Impossible de créer une écriture : le mois comptable est clôturé.");
    // Four expenses were accepted, three with a mode and one without, so the refused ones wrote no
    // row; the counter must likewise show 100 - 40 = 60.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projet_depenses")), "4");
    verifierCoherence(g, 100);
}

// 500 charged to a cost centre shows 500 spent there whatever the payment mode; a piece written before with the
// centre on its payment line too still counts its charge once.
TEST_F(ProjetsTest, CentreDeCoutVoitSesCharges)
{
    // The tracking by cost centre belongs to another page with its own rights, so they are added
    // to the project rights for this test.
    connecterUtilisateur(7, droitsProjets + QStringList{"centres-couts.view", "centres-couts.manage"});
    ServiceCentresCouts centres{base()};
    const qint64 p = projet();
    const qint64 g = guichet(1000);
    const qint64 compteCharge = lireEntier(texte(QStringLiteral("SELECT id FROM plans_comptables WHERE numero_compte = '601000'")));
    const qint64 compteBanque = lireEntier(texte(QStringLiteral("SELECT id FROM plans_comptables WHERE numero_compte = '512000'")));
    const qint64 journal = lireEntier(texte(QStringLiteral("SELECT id FROM journaux LIMIT 1")));
    for (const QString mode : {"especes", "banque", "credit", "ancienne"}) {
        // One centre for each mode keeps the figures apart: every centre must show 500 by itself.
        centres.enregistrer({}, QStringLiteral("CC-") + mode, QStringLiteral("Centre ") + mode, {}, {});
        const qint64 cc = lireEntier(texte(QStringLiteral("SELECT id FROM centres_couts WHERE code = :c"), {{"c", "CC-" + mode}}));
        if (mode == u"ancienne") {
            // Writes by hand a piece of two lines, both carrying the centre. Adding up both would
            // give 1000, and netting debit against credit 0; the expected 500 is the charge line
            // alone.
            for (const auto& [compte, sens] : {std::pair{compteCharge, "debit"}, std::pair{compteBanque, "credit"}})
                inserer(QStringLiteral("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, "
                                       "montant, exercice_id, is_valide, centre_cout_id) VALUES (:j, 'ANC', :d, :c, :s, 500, :e, 1, :cc)"),
                        {{"j", journal}, {"d", aujourdhui()}, {"c", compte}, {"s", QString::fromLatin1(sens)}, {"e", idExercice},
                         {"cc", cc}});
        } else {
            // The purchase on credit is entered as engagee, the others as realisee, and the
            // tracking must show 500 for both.
            SaisieDepenseProjet d = depense(p, 500, mode, mode == u"credit" ? "engagee" : "realisee");
            d.centreCoutId = cc;
            if (mode == u"especes")
                d.guichetId = g;
            service.ajouterDepense(d);
            // Lists the accounts of the lines that carry the centre: the single 601000 means the
            // payment line was written without it.
            EXPECT_EQ(texte(QStringLiteral("SELECT GROUP_CONCAT(c.numero_compte ORDER BY e.id) FROM ecritures_comptables e JOIN "
                                           "plans_comptables c ON c.id = e.plan_comptable_id WHERE e.centre_cout_id = :cc"),
                            {{"cc", cc}}),
                      "601000")
                << mode.toStdString();
        }
        // Starts at -1 so that a centre absent from the tracking fails the check differently from
        // one shown with zero.
        double realise = -1;
        for (const SuiviCentreCout& l : centres.chargerSuivi({}, {}).lignes)
            if (l.id == cc)
                realise = l.realise;
        EXPECT_DOUBLE_EQ(realise, 500) << mode.toStdString();
    }
}

// Each expense of 60 fits in the 100 available, but the two together make 120. If both read the
// balance before either wrote it, both would pass, so the check and the withdrawal must hold
// together.
TEST_F(ProjetsTest, DeuxDepensesEnEspecesSurUnGuichet)
{
    const qint64 p = projet();
    const qint64 g = guichet(100);
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& b, int) {
        SaisieDepenseProjet d = depense(p, 60, QStringLiteral("especes"));
        d.guichetId = g;
        ServiceAnalyseProjet(b).ajouterDepense(d);
    });
    EXPECT_EQ(r.count(QString()), 1);
    EXPECT_EQ(r.count(soldeInsuffisant), 1);
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projet_depenses")), "1");
    // Confirms that the refused expense left no movement: one outflow of 60 leaves 40 in the
    // counter.
    verifierCoherence(g, 100);
}

// Checks the lists of values that projects and tasks draw on: entry limits, duplicates,
// activation, and refusal to delete a value still in use.
TEST_F(ProjetsTest, Referentiels)
{
    ServiceReferentielProjet ref(base());
    const QString cle = QStringLiteral("tache-difficultes");
    // The key chooses the list to work on, and one that is not known is refused for reading as
    // well as for deleting.
    EXPECT_EQ(refus([&] { ref.listerValeursReferentiel(QStringLiteral("inconnu")); }), "Référentiel inconnu.");
    EXPECT_EQ(refus([&] { ref.supprimerValeurReferentiel(QStringLiteral("x; DROP"), 1); }), "Référentiel inconnu.");
    struct Cas {
        QString code, libelle, couleur;
        std::optional<int> ordre, niveau;
        std::optional<double> coef;
        QString attendu;
    };
    // The rows that expect a refusal come first and the one accepted last, so a refusal that wrote
    // a row anyway would show in the count of values checked after the loop. The code "moyenne" is
    // already in the list, hence the duplicate.
    const QList<Cas> cas{{"", "L", "", {}, {}, {}, "Le code est obligatoire."},
                         {QString(51, u'c'), "L", "", {}, {}, {}, "Le code est trop long (50 caractères maximum)."},
                         {"c", " ", "", {}, {}, {}, "Le libellé est obligatoire."},
                         {"c", QString(2001, u'l'), "", {}, {}, {}, "Le libellé est trop long (100 caractères maximum)."},
                         {"c", "L", QString(31, u'r'), {}, {}, {}, "La couleur est trop longue (30 caractères maximum)."},
                         {"c", "L", "", -1, {}, {}, "L'ordre ne peut pas être négatif."},
                         {"c", "L", "", {}, -1, {}, "Le niveau ne peut pas être négatif."},
                         {"c", "L", "", {}, {}, -1, "Le coefficient ne peut pas être négatif."},
                         {"moyenne", "L", "", {}, {}, {}, "Ce code existe déjà."},
                         {"extreme", "l'ex \\ :x 🧾", "", {}, 4, lireDecimalSaisi(QStringLiteral("1,5")), "Valeur ajoutée."}};
    for (const Cas& c : cas) {
        QString r;
        const QString e = refus([&] { r = ref.enregistrerValeurReferentiel(cle, c.code, c.coef, c.couleur, false, {}, c.libelle, c.niveau, c.ordre); });
        // A success returns a message and a refusal another text, so taking whichever is set lets
        // one expected column serve both.
        EXPECT_EQ(e.isEmpty() ? r : e, c.attendu);
    }
    const QList<ValeurReferentiel> v = ref.listerValeursReferentiel(cle);
    // Three values were present and "extreme" makes four, so none of the refused entries was
    // stored.
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v.first().code, "extreme"); // order 0 first
    // The coefficient typed as "1,5" with a comma is stored and read back as 1.5.
    EXPECT_EQ(v.first().coefficient, 1.5);
    // The same code in another table is allowed.
    EXPECT_EQ(ref.enregistrerValeurReferentiel(QStringLiteral("tache-priorites"), QStringLiteral("extreme"), {}, {}, false, {},
                                               QStringLiteral("E"), {}, {}),
              "Valeur ajoutée.");
    const qint64 id = v.first().id;
    // The same call switches the value off, then on again, so the message depends on the state it
    // finds; after both calls the value is active as before.
    EXPECT_EQ(ref.basculerActifReferentiel(cle, id), "Valeur désactivée.");
    EXPECT_EQ(ref.basculerActifReferentiel(cle, id), "Valeur activée.");
    EXPECT_EQ(refus([&] { ref.enregistrerValeurReferentiel(cle, QStringLiteral("autre"), {}, {}, false, 999999, QStringLiteral("E"), {}, {}); }),
              "Valeur introuvable.");
    // Used by a deleted task: still in use.
    inserer(QStringLiteral("INSERT INTO taches (titre, difficulte_id, deleted_at) VALUES ('t', :d, NOW())"), {{"d", id}});
    EXPECT_EQ(refus([&] { ref.supprimerValeurReferentiel(cle, id); }),
              "Suppression impossible : cette valeur est utilisée. Désactivez-la plutôt.");
    // The row itself has to go, since marking the task as deleted was not enough to free the
    // value.
    base().executer(QStringLiteral("DELETE FROM taches"));
    EXPECT_EQ(ref.supprimerValeurReferentiel(cle, id), "Valeur supprimée.");
    EXPECT_EQ(refus([&] { ref.supprimerValeurReferentiel(cle, id); }), "Valeur introuvable.");
    // A project status a phase uses stays.
    const qint64 p = projet();
    // The phase is added without naming a status. The project made by projet() also carries
    // planifie, so the status is in use on both sides.
    service.ajouterPhase(p, {}, {}, {}, QStringLiteral("Étude"), 0);
    EXPECT_EQ(refus([&] { ref.supprimerValeurReferentiel(QStringLiteral("projet-statuts"), planifie); }),
              "Suppression impossible : cette valeur est utilisée. Désactivez-la plutôt.");
    // The right to view tasks does not allow changing the lists; the right is what is refused
    // here, although the value was deleted above.
    connecterUtilisateur(7, {"taches.view"});
    EXPECT_EQ(refus([&] { ref.basculerActifReferentiel(cle, id); }), refusDroit);
}

// An expense booked on a phase whose deletion is under way: the expense waits for it and is refused, and writes
// nothing.
TEST_F(ProjetsTest, DepenseSurUnePhaseSupprimee)
{
    const qint64 p = projet();
    service.ajouterPhase(p, {}, {}, {}, QStringLiteral("Étude"), 0);
    const qint64 phase = lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM projet_phases")));
    // Paid by bank so that no counter is needed, which leaves the phase as the one possible reason
    // for the refusal.
    SaisieDepenseProjet d = depense(p, 10, QStringLiteral("banque"));
    d.phaseId = phase;
    // The helper is told which row is being deleted and runs the expense on a connection of its
    // own; its result is the refusal text of that expense.
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(), {QStringLiteral("projet_phases"), phase},
        [&](BaseDonnees& b) { ServiceAnalyseProjet(b).ajouterDepense(d); });
    EXPECT_EQ(r, QStringLiteral("Phase introuvable pour ce projet."));
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projet_depenses WHERE projet_id = :p"), {{"p", p}}), "0");
}

} // namespace
