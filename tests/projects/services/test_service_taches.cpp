/*
 * Checks meetings, tasks, task dependencies and list values through their services, then reads the
 * rows back with SQL. A fresh project is created before each test, and expected outcomes are texts
 * in which an empty one means the call succeeded. The later tests start several workstations at
 * once, each with a service on its own database object, and check both how many calls succeeded
 * and that the tables hold no loop or dangling reference. Those two checks go together: a count
 * alone would miss a bad row.
 */
#include "projects/services/service_analyse_projet.h"
#include "projects/services/service_referentiel_projet.h"
#include "projects/services/service_taches.h"

#include "projects/outils_test_projets.h"

namespace {

class TachesTest : public BaseProjetsTest {
protected:
    // Logs in before creating the project, because the creation goes through the service and
    // depends on the session's rights.
    void SetUp() override
    {
        BaseProjetsTest::SetUp();
        // Tests count whole tables and read rows without a filter, so leftovers from another test
        // would change the results. The lists of statuses and priorities are not emptied, as id()
        // needs their rows.
        for (const char* t : {"projet_phases", "projet_reunions", "projet_reunion_actions", "taches", "tache_participants",
                              "tache_commentaires", "tache_dependances"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        connecterUtilisateur(7, {"projets.view", "projets.manage", "projets.reunions.manage", "taches.manage", "taches.view"});
        SaisieProjet s;
        s.nom = QStringLiteral("Forage");
        s.statutId = id("projet_statuts", "planifie");
        s.dateDebut = QStringLiteral("2025-01-05");
        projet = projets.creer(s);
    }
    // Finds a list value by its code, since ids may differ between databases. The table name goes
    // in by text replacement because SQL cannot bind a name.
    static qint64 id(const char* table, const char* code)
    {
        return lireEntier(texte(QStringLiteral("SELECT id FROM %1 WHERE code = :c").arg(QLatin1String(table)), {{"c", code}}));
    }
    // The smallest valid task: title, priority and status. It belongs to no project, which the
    // filter by project relies on later.
    SaisieTache saisie(const QString& titre)
    {
        SaisieTache s;
        s.titre = titre;
        s.prioriteId = id("tache_priorites", "moyenne");
        s.statutId = id("tache_statuts", "a_faire");
        return s;
    }
    qint64 tache(const QString& titre) { return taches.creer(saisie(titre)); }
    ServiceAnalyseProjet projets{base()};
    ServiceTaches taches{base()};
    qint64 projet = 0;
};

TEST_F(TachesTest, Reunions)
{
    struct Cas {
        QString dateHeure, attendu, stockee;
    };
    // A date without a time is stored at midnight, after trimming. The hour needs two digits, so
    // 9:30 is refused, as are 24:00 and minute 60. A wrong date format and an impossible day such
    // as 30 February give the date message instead.
    const QList<Cas> cas{{" 2024-06-01 ", "", "2024-06-01 00:00:00"},
                         {"2024-06-01 23:59:59", "", "2024-06-01 23:59:59"},
                         {"2024-06-01 9:30", "L'heure de la réunion est invalide (HH:MM).", ""},
                         {"2024-06-01 24:00", "L'heure de la réunion est invalide (HH:MM).", ""},
                         {"2024-06-01 10:60", "L'heure de la réunion est invalide (HH:MM).", ""},
                         {"01/06/2024 10:00", "La date de la réunion est invalide (AAAA-MM-JJ HH:MM).", ""},
                         {"2024-02-30 10:00", "La date de la réunion est invalide (AAAA-MM-JJ HH:MM).", ""}};
    for (const Cas& c : cas) {
        EXPECT_EQ(refus([&] { projets.planifierReunion(projet, c.dateHeure, {}, {}, {}, QStringLiteral("Lancement")); }), c.attendu);
        // The stored value is compared only for accepted cases; the newest id is the meeting just
        // planned.
        if (!c.stockee.isEmpty()) {
            EXPECT_EQ(texte(QStringLiteral("SELECT date_heure FROM projet_reunions ORDER BY id DESC LIMIT 1")), c.stockee);
        }
    }
    EXPECT_EQ(refus([&] { projets.planifierReunion(projet, QStringLiteral("2024-06-01"), QString(256, u'l'), {}, {}, QStringLiteral("T")); }),
              "Un des champs saisis est trop long.");
    EXPECT_EQ(refus([&] { projets.planifierReunion(projet, QStringLiteral("2024-06-01"), {}, {}, {}, QStringLiteral("  ")); }),
              "Le titre de la réunion est requis.");
    EXPECT_EQ(refus([&] { projets.planifierReunion(999999, QStringLiteral("2024-06-01"), {}, {}, {}, QStringLiteral("T")); }), "Projet introuvable.");
    // Two of the cases above were accepted, so there are two meetings; the rest of the test works
    // on the first.
    const qint64 r = lireEntier(texte(QStringLiteral("SELECT MIN(id) FROM projet_reunions")));
    // 70,000 accented letters take 140,000 bytes in UTF-8, more than the 65,535 a MySQL TEXT
    // column holds. CHAR_LENGTH counts characters, so a cut text would show up.
    const QString long_ = QString(70000, u'é');
    EXPECT_EQ(projets.enregistrerCompteRendu(r, long_, QStringLiteral("l'a \\ :x 🧾")), "Compte rendu enregistré.");
    EXPECT_EQ(texte(QStringLiteral("SELECT CHAR_LENGTH(compte_rendu) FROM projet_reunions WHERE id = :i"), {{"i", r}}), "70000");
    // Saving blanks erases the earlier report and decisions: both columns go back to NULL instead
    // of keeping the old text or an empty one.
    projets.enregistrerCompteRendu(r, QStringLiteral(" "), {});
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projet_reunions WHERE id = :i AND compte_rendu IS NULL AND decisions IS NULL"),
                    {{"i", r}}),
              "1");
    EXPECT_EQ(refus([&] { projets.ajouterActionReunion(r, QString(256, u'd'), {}); }),
              "La description de l'action est trop longue (255 caractères maximum).");
    EXPECT_EQ(refus([&] { projets.ajouterActionReunion(r, QStringLiteral("x"), 999999); }), "Responsable introuvable.");
    EXPECT_EQ(projets.ajouterActionReunion(r, QStringLiteral("Commander le ciment"), {}), "Action ajoutée.");
    // No filter is needed: the refused actions left no row, so the table holds just this one.
    const qint64 a = lireEntier(texte(QStringLiteral("SELECT id FROM projet_reunion_actions")));
    // Converted twice at once: one task.
    const QStringList res = coursePostes(parametresBase(), 2, [&](BaseDonnees& b, int) { ServiceAnalyseProjet(b).convertirActionEnTache(a); });
    EXPECT_EQ(res.count(QString()), 1);
    EXPECT_TRUE(res.contains("Cette action a déjà été convertie en tâche."));
    // The action's description becomes the title and the meeting's project is carried over.
    // COALESCE is needed because CONCAT returns NULL as soon as one part is NULL, and no one is
    // responsible here.
    EXPECT_EQ(texte(QStringLiteral("SELECT CONCAT(titre, '|', projet_id, '|', COALESCE(responsable_id, 'null')) FROM taches")),
              QStringLiteral("Commander le ciment|%1|null").arg(projet));
    EXPECT_EQ(texte(QStringLiteral("SELECT s.code FROM projet_reunion_actions a JOIN projet_reunion_action_statuts s ON s.id = a.statut_id")),
              "convertie_en_tache");
    EXPECT_EQ(projets.chargerDetail(projet).taches.size(), 1);
}

TEST_F(TachesTest, SaisieEtSuivi)
{
    // Each case spoils one field of a valid task; an empty expected text marks the case that must
    // be accepted.
    struct Cas {
        std::function<void(SaisieTache&)> modifier;
        QString attendu;
    };
    const QList<Cas> cas{
        {[](SaisieTache& s) { s.titre = QStringLiteral(" "); }, "Le titre est requis."},
        {[](SaisieTache& s) { s.titre = QString(256, u't'); }, "Le titre est trop long (255 caractères maximum)."},
        {[](SaisieTache& s) { s.prioriteId.reset(); }, "La priorité est requise."},
        {[](SaisieTache& s) { s.statutId.reset(); }, "Le statut est requis."},
        {[](SaisieTache& s) { s.dateEcheance = QStringLiteral("2024-02-30"); }, "Date invalide (AAAA-MM-JJ)."},
        {[](SaisieTache& s) {
             s.dateDebut = QStringLiteral("2025-03-10");
             // The spaces are trimmed before the dates are compared, so the message is about the
             // order, 9 March before 10 March, and not about the format.
             s.dateEcheance = QStringLiteral(" 2025-03-09 ");
         },
         "L'échéance doit être postérieure ou égale à la date de début."},
        {[](SaisieTache& s) { s.dureeEstimeeHeures = lireDecimalSaisi(QStringLiteral("abc")); }, "La durée estimée ne peut pas être négative."},
        {[](SaisieTache& s) { s.dureeEstimeeHeures = 1e8; }, "La durée estimée dépasse la valeur maximale autorisée (99999999,99)."},
        {[](SaisieTache& s) { s.phaseId = 999999; }, "Phase introuvable."},
        {[](SaisieTache& s) { s.participants = QList<qint64>{999999}; }, "Participant introuvable."},
        {[](SaisieTache& s) { s.description = QStringLiteral("l'a \\ :x 🧾 \"q\""); }, ""},
    };
    for (const Cas& c : cas) {
        SaisieTache s = saisie(QStringLiteral("T"));
        c.modifier(s);
        EXPECT_EQ(refus([&] { taches.creer(s); }), c.attendu);
    }
    // Text that is not a number is refused, while a blank means no phase was chosen.
    EXPECT_EQ(refus([&] { lirePhaseSaisie(QStringLiteral("abc")); }), "Phase introuvable.");
    EXPECT_EQ(lirePhaseSaisie(QStringLiteral(" ")), std::nullopt);
    // Only the last case, with special characters in its description, was accepted.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM taches")), "1");

    const qint64 a = tache(QStringLiteral("A"));
    const qint64 b = tache(QStringLiteral("B"));
    const qint64 c = tache(QStringLiteral("C"));
    EXPECT_EQ(refus([&] { taches.ajouterDependance(a, a); }), "Une tâche ne peut pas dépendre d'elle-même.");
    // Adding the same link again succeeds but stores nothing new, so the count below is 2 and not
    // 3.
    EXPECT_EQ(taches.ajouterDependance(b, a), "Dépendance ajoutée.");
    EXPECT_EQ(taches.ajouterDependance(b, a), "Dépendance ajoutée.");
    taches.ajouterDependance(c, b);
    // C needs B and B needs A, so A needing C closes a loop through two existing links. Looking
    // only for the reverse link would miss it; the whole chain has to be followed.
    EXPECT_EQ(refus([&] { taches.ajouterDependance(a, c); }), "Cette dépendance créerait un cycle entre les tâches.");
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM tache_dependances")), "2");
    const qint64 enCours = id("tache_statuts", "en_cours");
    const qint64 terminee = id("tache_statuts", "terminee");
    // B cannot start while A is unfinished, and the loaded task shows the same state through
    // bloquee.
    EXPECT_EQ(refus([&] { taches.changerStatut(b, enCours); }),
              "Cette tâche dépend d'une ou plusieurs tâches non terminées : elle ne peut pas être démarrée.");
    EXPECT_TRUE(taches.charger(b).bloquee);
    // Finishing a task also sets its progress to 100, and this releases B, which may then go
    // straight to finished.
    EXPECT_EQ(taches.changerStatut(a, terminee), "Statut mis à jour.");
    EXPECT_EQ(texte(QStringLiteral("SELECT progression FROM taches WHERE id = :i"), {{"i", a}}), "100");
    EXPECT_FALSE(taches.charger(b).bloquee);
    EXPECT_EQ(taches.changerStatut(b, terminee), "Statut mis à jour.");
    // A deleted prerequisite no longer blocks.
    taches.supprimer(b);
    EXPECT_FALSE(taches.charger(c).bloquee);
    // The deleted task also disappears from the list of prerequisites, not just from the blocking
    // test.
    EXPECT_TRUE(taches.charger(c).prerequis.isEmpty());

    EXPECT_EQ(refus([&] { taches.changerProgression(c, 101); }), "La progression doit être comprise entre 0 et 100.");
    // 0.009 would become 0.01 if rounded to two decimals first, so the limit applies to the value
    // as entered.
    EXPECT_EQ(refus([&] { taches.ajouterTemps(c, 0.009); }), "Les heures doivent être comprises entre 0,01 et 1000.");
    EXPECT_EQ(refus([&] { taches.ajouterTemps(c, 1000.01); }), "Les heures doivent être comprises entre 0,01 et 1000.");
    // Time added twice at once: both count.
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& x, int) { ServiceTaches(x).ajouterTemps(c, 1.5); });
    EXPECT_EQ(r, QStringList({"", ""}));
    // 1.5 twice makes 3.00. If both workstations read the old total before writing, one addition
    // would be lost and 1.50 would remain.
    EXPECT_EQ(texte(QStringLiteral("SELECT duree_reelle_heures FROM taches WHERE id = :i"), {{"i", c}}), "3.00");
    EXPECT_EQ(refus([&] { taches.ajouterCommentaire(c, QString(1001, u'c')); }), "Le commentaire est trop long (1000 caractères maximum).");
    EXPECT_EQ(taches.ajouterCommentaire(c, QString(1000, u'c')), "Commentaire ajouté.");
    // None of the tasks belongs to the project, hence 0. The blank search text is passed along
    // with it.
    EXPECT_EQ(taches.lister({}, projet, QStringLiteral("  "), {}, {}).size(), 0);
    // Without the project filter, the search finds the task titled C and leaves out A and T.
    EXPECT_EQ(taches.lister({}, {}, QStringLiteral("C"), {}, {}).size(), 1);
    connecterUtilisateur(7, {"taches.view"});
    EXPECT_EQ(refus([&] { taches.supprimer(c); }), refusDroit);
}

TEST_F(TachesTest, CoursesSurLesDependances)
{
    const qint64 a = tache(QStringLiteral("A"));
    const qint64 b = tache(QStringLiteral("B"));
    // Each link is valid by itself and only the pair forms a loop, so the check and the insert
    // must not interleave between workstations.
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& x, int i) {
        ServiceTaches(x).ajouterDependance(i == 0 ? a : b, i == 0 ? b : a);
    });
    EXPECT_EQ(r.count(QString()), 1);
    EXPECT_TRUE(r.contains("Cette dépendance créerait un cycle entre les tâches."));
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM tache_dependances")), "1");
}

// Eight workstations add prerequisites at once, closing two rings of three
// tasks and one of two: no loop is ever made, one link of each ring is refused.
TEST_F(TachesTest, HuitPostesNeFermentAucuneBoucleDeDependances)
{
    const QString cycle = QStringLiteral("Cette dépendance créerait un cycle entre les tâches.");
    // Repeated because the order in which the workstations meet varies from one run to the next.
    // Each round uses eight new tasks, so links from earlier rounds do not interfere.
    for (int tour = 0; tour < 8; ++tour) {
        QList<qint64> t;
        for (const char* titre : {"A", "B", "C", "D", "E", "F", "G", "H"})
            t << tache(titre);
        // In each pair the first task depends on the second. The rings are A-B-C, D-E-F and G-H.
        const QList<QPair<qint64, qint64>> liens{{t[0], t[1]}, {t[1], t[2]}, {t[2], t[0]}, {t[3], t[4]},
                                                 {t[4], t[5]}, {t[5], t[3]}, {t[6], t[7]}, {t[7], t[6]}};
        const QStringList r = course(8, [&](BaseDonnees& x, int i) { ServiceTaches(x).ajouterDependance(liens[i].first, liens[i].second); });
        // A refusal for another reason, such as a database lock error, fails the test.
        for (const QString& m : r)
            EXPECT_TRUE(m.isEmpty() || m == cycle) << m.toStdString();
        // Eight links less one per ring leaves 2 + 2 + 1 = 5. More would mean a closed ring, fewer
        // a link refused without need.
        EXPECT_EQ(succesCourse(r), 5) << "tour " << tour << "\n" << r.join(u'\n').toStdString();
        // The round's tasks are created one after another, so the first and last ids bound them
        // and limit the queries to this round.
        const QVariantMap p{{"de", t.first()}, {"a", t.last()}};
        // Joins a link to its reverse, which finds loops of two tasks.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM tache_dependances x JOIN tache_dependances y ON y.tache_id = x.depend_de_tache_id AND "
                        "y.depend_de_tache_id = x.tache_id WHERE x.tache_id BETWEEN :de AND :a",
                        p),
                  "0")
            << "tour " << tour;
        // Follows three links and requires the third to return to the start, which finds loops of
        // three tasks.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM tache_dependances x JOIN tache_dependances y ON y.tache_id = x.depend_de_tache_id JOIN "
                        "tache_dependances z ON z.tache_id = y.depend_de_tache_id AND z.depend_de_tache_id = x.tache_id WHERE "
                        "x.tache_id BETWEEN :de AND :a",
                        p),
                  "0")
            << "tour " << tour;
    }
}

// A list value deleted on one workstation while a write takes it on another:
// never both, which would leave a row pointing at a deleted value.
TEST_F(TachesTest, ValeurSupprimeePendantQuUneTacheLaPrend)
{
    // Replaces the session of the setup, which lacked the right taches.parametrage.
    connecterUtilisateur(7, {"projets.manage", "taches.manage", "taches.parametrage"});
    const qint64 existante = tache(QStringLiteral("Existante"));
    // cle is the name the service knows the list by and table is where its values are stored;
    // tableUsage and colonne say where a taken value is recorded. prendre is the write that takes
    // it.
    struct Cas {
        const char *cle, *table, *tableUsage, *colonne;
        std::function<void(BaseDonnees&, qint64)> prendre;
    };
    // The cases cover different ways of taking a value: creating a task, modifying one, changing
    // only its status, and creating a project. Each path has to guard against the deletion by
    // itself.
    const QList<Cas> cas{
        {"tache-priorites", "tache_priorites", "taches", "priorite_id",
         [&](BaseDonnees& b, qint64 v) {
             SaisieTache s = saisie(QStringLiteral("Course"));
             s.prioriteId = v;
             ServiceTaches(b).creer(s);
         }},
        {"tache-difficultes", "tache_difficultes", "taches", "difficulte_id",
         [&](BaseDonnees& b, qint64 v) {
             SaisieTache s = saisie(QStringLiteral("Course"));
             s.difficulteId = v;
             ServiceTaches(b).modifier(existante, s);
         }},
        {"tache-statuts", "tache_statuts", "taches", "statut_id", [&](BaseDonnees& b, qint64 v) { ServiceTaches(b).changerStatut(existante, v); }},
        {"projet-statuts", "projet_statuts", "projets", "statut_id",
         [&](BaseDonnees& b, qint64 v) {
             SaisieProjet s;
             s.nom = QStringLiteral("Course");
             s.statutId = v;
             s.dateDebut = QStringLiteral("2025-01-05");
             ServiceAnalyseProjet(b).creer(s);
         }},
    };
    for (const Cas& c : cas)
        for (int essai = 0; essai < 5; ++essai) {
            const QString table = QLatin1String(c.table);
            // A new, unused value for each try, so nothing but the competing write can prevent its
            // deletion.
            const qint64 v = inserer(QStringLiteral("INSERT INTO %1 (code, libelle, actif) VALUES (:c, 'Course', 1)").arg(table),
                                     {{"c", QStringLiteral("course%1").arg(essai)}});
            const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& b, int i) {
                if (i == 0)
                    ServiceReferentielProjet(b).supprimerValeurReferentiel(QLatin1String(c.cle), v);
                else
                    c.prendre(b, v);
            });
            // Exactly one side wins: either the value is gone and the write is refused, or it is
            // in use and the deletion is refused.
            EXPECT_EQ(r.count(QString()), 1) << c.cle << " " << r.join(u'|').toStdString();
            // Finds rows whose value no longer exists; rows with a NULL column are skipped, as
            // they take no value.
            EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM %1 t LEFT JOIN %2 v ON v.id = t.%3 WHERE t.%3 IS NOT NULL AND v.id IS NULL")
                                .arg(QLatin1String(c.tableUsage), table, QLatin1String(c.colonne))),
                      "0")
                << c.cle;
            // The value the task took is given back before the next round.
            base().executer(QStringLiteral("UPDATE taches SET priorite_id = :p, statut_id = :s, difficulte_id = NULL WHERE id = :i"),
                            {{"p", id("tache_priorites", "moyenne")}, {"s", id("tache_statuts", "a_faire")}, {"i", existante}});
            // Rows created by the race are removed before the value they may point to. The
            // existing task and the setup's project stay for the next round.
            base().executer(QStringLiteral("DELETE FROM taches WHERE id != :i"), {{"i", existante}});
            base().executer(QStringLiteral("DELETE FROM projets WHERE id != :i"), {{"i", projet}});
            // Removes the value if the write won, since the setup does not empty these lists; if
            // the deletion won, there is nothing left to remove.
            base().executer(QStringLiteral("DELETE FROM %1 WHERE id = :i").arg(table), {{"i", v}});
        }
}

} // namespace
