/*
 * Drives the project and task pages against a test database: what they show with and without
 * rights, a launch from submission to approval, refused entries, deletion, and the exact lines
 * written in French and English. The fixture empties the project's dependent tables, logs in user
 * 7 and creates one project whose values the tests rely on. Services and SQL prepare the rows,
 * then a page is built, awaited and read through its widgets. Dialogs are answered by timers armed
 * before the dialog opens, because the test's own code may not run again until it closes. Changes
 * made through a service reach an open page after a reload.
 */
#include "projects/ecrans/ecran_detail_projet.h"
#include "projects/ecrans/ecran_detail_tache.h"
#include "projects/ecrans/ecran_lancements_a_valider.h"
#include "projects/ecrans/ecran_liste_projets.h"
#include "projects/ecrans/ecran_liste_taches.h"
#include "projects/ecrans/ecran_referentiels_projet.h"

#include "admin/outils_ecrans_test.h"
#include "projects/outils_test_projets.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/champ_date.h"
#include "core/valeurs/contexte_devises.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

namespace {

// Finds a button by its exact text, in the language currently shown, so a test that switches
// language must pass the translated text. Tooltips are not looked at. Null means there is no such
// button, which the rights checks use to tell a hidden button from a disabled one.
QAbstractButton* bouton(QWidget* racine, const QString& texte)
{
    for (QAbstractButton* b : racine->findChildren<QAbstractButton*>())
        if (b->text() == texte)
            return b;
    return nullptr;
}

// Fills the next form dialog titled `titre` (field key to text), then saves it.
// With `refus`, a form that stays open gives its visible texts there and is closed.
void repondre(const QString& titre, const QMap<QString, QString>& valeurs, bool* vu = nullptr, QString* refus = nullptr)
{
    // The attempt is kept in a shared pointer that it captures itself: it outlives this call,
    // which returns at once, and can schedule itself again.
    auto essai = std::make_shared<std::function<void()>>();
    *essai = [=] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == titre) {
                // A key is the object name of a field, tried as a date, a date and time, a line
                // edit, then a multi-line text. A key that matches none of them is passed over
                // silently, so a mistyped one leaves the form's own value in place.
                for (auto i = valeurs.begin(); i != valeurs.end(); ++i) {
                    // Dates are picked: their fields take the ISO text.
                    if (auto* j = w->findChild<ChampDate*>(i.key()))
                        j->definirIso(i.value());
                    else if (auto* m = w->findChild<ChampDateHeure*>(i.key()))
                        m->definirIso(i.value());
                    else if (auto* l = w->findChild<QLineEdit*>(i.key()))
                        l->setText(i.value());
                    else if (auto* t = w->findChild<QPlainTextEdit*>(i.key()))
                        t->setPlainText(i.value());
                }
                // Says that the form was found and filled, not that it was saved; it is set before
                // the click, whose outcome is still unknown.
                if (vu)
                    *vu = true;
                w->findChild<QPushButton*>(QStringLiteral("enregistrer"))->click();
                // The form gets 200 ms to react to the click. The guarded pointer covers a form
                // that was accepted and destroyed meanwhile; in that case, as with a form merely
                // hidden, refus stays empty.
                if (refus)
                    QTimer::singleShot(200, [w = QPointer<QWidget>(w), refus] {
                        if (!w || !w->isVisible())
                            return;
                        // Labels hidden inside the form are skipped, so an error label that is not
                        // displayed does not count as shown to the user.
                        for (const QLabel* l : w->findChildren<QLabel*>())
                            if (l->isVisibleTo(w))
                                *refus += l->text() + u'\n';
                        // Closes the form without saving. Several cases in a row use the same
                        // title, and a form left open would be picked up by the next search.
                        if (auto* d = qobject_cast<QDialog*>(w.data()))
                            d->reject();
                    });
                // One window is answered per call; returning here also ends the retries.
                return;
            }
        // No such window yet: look again in 20 ms.
        QTimer::singleShot(20, *essai);
    };
    // The first look is delayed too, so repondre must be called before the action that opens the
    // form, and works even if that action blocks in its own event loop.
    QTimer::singleShot(20, *essai);
}

// Lets events run until the page has finished loading, and gives false after 15 s. It passes at
// once when no load is running, so a change that starts a load later has to be awaited on its
// result instead.
template <class E> bool charge(const E& e) { return QTest::qWaitFor([&] { return !e.enChargement(); }, 15000); }

// Gives each test a freshly created project, with user 7 holding all the rights listed in tous.
class EcransProjetsTest : public BaseProjetsTest {
protected:
    void SetUp() override
    {
        BaseProjetsTest::SetUp();
        // Rows left by an earlier test would upset the counts and the unfiltered SELECTs below. A
        // table name cannot be a bound parameter, so it is put into the text of the statement.
        for (const char* t : {"projet_phases", "projet_equipe", "projet_recettes", "projet_reunions", "projet_reunion_actions", "taches"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        connecterUtilisateur(7, tous);
        SaisieProjet s;
        // These values come back in the expected texts: name, start date without an end date,
        // budget of 1000 and no planned revenue. The manager is the employee of user 7, the user
        // who is logged in.
        s.nom = QStringLiteral("Forage Bouaké");
        s.statutId = lireEntier(texte(QStringLiteral("SELECT id FROM projet_statuts WHERE code = 'planifie'")));
        s.dateDebut = QStringLiteral("2025-01-05");
        s.responsableId = employeUtilisateur(7);
        s.budgetPrevu = 1000;
        projet = ServiceAnalyseProjet(base()).creer(s);
    }
    // Member initialisers run at construction, so the list is ready when SetUp uses it.
    const QStringList tous{"projets.view", "projets.manage", "projets.supprimer", "projets.submit", "projets.phases.manage",
                           "projets.finances.manage", "projets.reunions.manage", "taches.view", "taches.manage", "taches.parametrage"};
    qint64 projet = 0;
};

TEST_F(EcransProjetsTest, PagesAvecEtSansDroits)
{
    {
        // The blocks destroy the pages built with full rights before the rights are reduced.
        EcranListeProjets e(nullptr, base());
        e.resize(1000, 600);
        ASSERT_TRUE(charge(e));
        ASSERT_EQ(e.lignes().size(), 1);
        EXPECT_TRUE(bouton(&e, "Nouveau projet")->isEnabled());
        ecrans_test::capturer(&e, QStringLiteral("projets_liste"));
    }
    {
        EcranDetailProjet d(projet, nullptr, base());
        d.resize(900, 700);
        ASSERT_TRUE(charge(d));
        ASSERT_TRUE(d.detail());
        EXPECT_NE(bouton(&d, "Soumettre le lancement"), nullptr);
        EXPECT_TRUE(bouton(&d, "Coûts restants")->isEnabled());
        ecrans_test::capturer(&d, QStringLiteral("projets_detail"));
    }
    // Same user, with the two view rights left. The pages below are built after this call, so what
    // they show comes from the reduced list.
    connecterUtilisateur(7, {"projets.view", "taches.view"});
    {
        EcranListeProjets e(nullptr, base());
        ASSERT_TRUE(charge(e));
        EXPECT_FALSE(bouton(&e, "Nouveau projet")->isEnabled());
        EcranDetailProjet d(projet, nullptr, base());
        ASSERT_TRUE(charge(d));
        // Launch buttons hidden, the others disabled.
        EXPECT_EQ(bouton(&d, "Soumettre le lancement"), nullptr);
        EXPECT_FALSE(bouton(&d, "Coûts restants")->isEnabled());
        EXPECT_FALSE(bouton(&d, "Modifier")->isEnabled());
        EXPECT_FALSE(bouton(&d, "Planifier")->isEnabled());
        EcranListeTaches t(nullptr, base());
        ASSERT_TRUE(charge(t));
        EXPECT_FALSE(bouton(&t, "Nouvelle tâche")->isEnabled());
        EXPECT_TRUE(ecrans_test::textesVisibles(&t).contains("Aucune tâche."));
        EcranReferentielsProjet r(nullptr, base());
        ASSERT_TRUE(charge(r));
        EXPECT_EQ(r.valeurs().size(), 3);
        EXPECT_FALSE(bouton(&r, "Ajouter")->isEnabled());
        EcranLancementsAValider a(nullptr, base());
        ASSERT_TRUE(charge(a));
        EXPECT_TRUE(ecrans_test::textesVisibles(&a).contains("Aucun lancement de projet en attente de votre validation."));
    }
}

TEST_F(EcransProjetsTest, DuLancementALaTacheTerminee)
{
    // The project's manager, who is user 7's employee, is also passed as the chef of its
    // department. The launch submitted below then waits for a decision from user 7, so one login
    // can both submit and approve.
    const qint64 chef = lireEntier(texte(QStringLiteral("SELECT responsable_id FROM projets WHERE id = :i"), {{"i", projet}}));
    const qint64 dep = departement(QStringLiteral("Travaux"), chef);
    base().executer(QStringLiteral("UPDATE projets SET departement_id = :d WHERE id = :i"), {{"d", dep}, {"i", projet}});
    {
        EcranDetailProjet d(projet, nullptr, base());
        ASSERT_TRUE(charge(d));
        bouton(&d, "Soumettre le lancement")->click();
        // Waits for the new status in the reloaded detail; the end of a load would not prove that
        // the submission went through.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.detail() && d.detail()->projet.texte(u"statut_approbation") == "soumis"; }, 15000));
    }
    EcranLancementsAValider a(nullptr, base());
    ASSERT_TRUE(charge(a));
    ASSERT_EQ(a.etapes().size(), 1);
    ecrans_test::capturer(&a, QStringLiteral("projets_a_valider"));
    ServiceAnalyseProjet s(base());
    // A single approval is enough here: the project reads "valide" when its page is opened further
    // down.
    s.deciderEtape(a.etapes().first().id, true, {});
    // The expense of 30 is paid in cash from this till, which is open and starts with 100.
    const qint64 g = inserer(QStringLiteral("INSERT INTO guichets (nom, solde_actuel, statut) VALUES ('G1', 100, 'ouvert')"));
    SaisieDepenseProjet dp;
    dp.projetId = projet;
    dp.montant = 30;
    dp.date = aujourdhui();
    dp.statutId = lireEntier(texte(QStringLiteral("SELECT id FROM projet_depense_statuts WHERE code = 'realisee'")));
    dp.modePaiement = QStringLiteral("especes");
    dp.guichetId = g;
    s.ajouterDepense(dp);
    s.planifierReunion(projet, QStringLiteral("2025-02-01 10:00"), {}, {}, {}, QStringLiteral("Démarrage"));
    // The meeting is found without a filter because SetUp emptied the table and just one was
    // planned.
    s.ajouterActionReunion(lireEntier(texte(QStringLiteral("SELECT id FROM projet_reunions"))), QStringLiteral("Commander le ciment"), {});
    ServiceTaches taches(base());
    SaisieTache pre;
    pre.titre = QStringLiteral("Étude de sol");
    pre.prioriteId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_priorites WHERE code = 'moyenne'")));
    pre.statutId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_statuts WHERE code = 'a_faire'")));
    // This task belongs to no project, so it does not count among the project's tasks checked
    // below.
    const qint64 etude = taches.creer(pre);
    {
        EcranDetailProjet d(projet, nullptr, base());
        d.resize(900, 800);
        ASSERT_TRUE(charge(d));
        EXPECT_EQ(d.detail()->projet.texte(u"statut_approbation"), "valide");
        bouton(&d, "Convertir en tâche")->click();
        // The converted action becomes the project's one task, and its title is how the task is
        // found again afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.detail() && d.detail()->taches.size() == 1; }, 15000));
        ecrans_test::capturer(&d, QStringLiteral("projets_detail_cycle"));
    }
    const qint64 t = lireEntier(texte(QStringLiteral("SELECT id FROM taches WHERE titre = 'Commander le ciment'")));
    taches.ajouterDependance(t, etude);
    const qint64 terminee = lireEntier(texte(QStringLiteral("SELECT id FROM tache_statuts WHERE code = 'terminee'")));
    // The task cannot be finished while the one it depends on is still to do; refus returns the
    // refusal's message, empty if nothing was refused. Once the study is finished, the same change
    // goes through.
    EXPECT_FALSE(refus([&] { taches.changerStatut(t, terminee); }).isEmpty());
    taches.changerStatut(etude, terminee);
    EcranDetailTache dt(t, nullptr, base());
    dt.resize(800, 600);
    ASSERT_TRUE(charge(dt));
    EXPECT_FALSE(dt.detail()->bloquee);
    taches.changerStatut(t, terminee);
    // The page was loaded before the status changed, so it is asked to load again. Nobody set a
    // progress on this task: finishing it is what brings it to 100.
    dt.recharger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dt.detail()->tache.texte(u"progression") == "100"; }, 15000));
    ecrans_test::capturer(&dt, QStringLiteral("projets_detail_tache_terminee"));
}

TEST_F(EcransProjetsTest, SaisiesRefuseesDansLesDialogues)
{
    EcranDetailProjet d(projet, nullptr, base());
    ASSERT_TRUE(charge(d));
    // A case names the form's title, the values to type by field key, the message expected and the
    // page method that opens the form.
    struct Cas {
        QString titre;
        QMap<QString, QString> valeurs;
        QString message;
        std::function<void()> ouvrir;
    };
    // The cases cover an empty required field, a text beyond its limit (2001 characters against
    // 255 for a phase name) and "abc" typed as an amount, which is refused with the message for
    // negative amounts.
    const QList<Cas> cas{
        {"Nouvelle phase", {{"n", ""}}, "« Nom » est obligatoire.", [&] { d.ajouterPhase(); }},
        {"Nouvelle phase", {{"n", QString(2001, u'n')}}, "Le nom de la phase est trop long (255 caractères maximum).", [&] { d.ajouterPhase(); }},
        {"Nouvelle phase", {{"n", "Étude"}, {"b", "abc"}}, "Le budget de la phase ne peut pas être négatif.", [&] { d.ajouterPhase(); }},
        {"Nouvelle recette", {{"m", ""}}, "« Montant » est obligatoire.", [&] { d.ajouterRecette(); }},
        {"Nouvelle recette", {{"m", "5"}, {"ref", QString(2001, u'r')}}, "Un des champs saisis est trop long.", [&] { d.ajouterRecette(); }},
        {"Coûts restants estimés", {{"m", "abc"}}, "Les coûts restants estimés ne peuvent pas être négatifs.", [&] { d.saisirCoutsRestants(); }},
    };
    // Each refusal is shown at the open form, or as a toast once the service refused.
    for (const Cas& c : cas) {
        bool vu = false;
        QString refus;
        // Armed before the form opens, so that the timer can fill it in from within the form's
        // event loop if opening it blocks.
        repondre(c.titre, c.valeurs, &vu, &refus);
        c.ouvrir();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vu; }, 15000)) << c.titre.toStdString();
        // The toast is waited for when the form's own texts lack the message, so a refusal shown
        // in the form costs no delay.
        EXPECT_TRUE(refus.contains(c.message) || ecrans_test::attendreToast(c.message, 5000).has_value())
            << c.message.toStdString() << " / " << refus.toStdString();
    }
    // SetUp emptied these tables, so a zero count proves that no refused entry was written.
    for (const char* t : {"projet_phases", "projet_recettes", "projet_reunions"})
        EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), "0");
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM projets WHERE couts_restants_estimes IS NOT NULL")), "0");
}

// The summary's eleven figures and health, the launch steps and the rows as
// the page writes them; an empty section says so.
TEST_F(EcransProjetsTest, ResumeEtSectionsDuProjet)
{
    // The department and its chef give the launch somebody to approve it, hence the waiting level
    // 1 looked for below.
    const qint64 chef = lireEntier(texte(QStringLiteral("SELECT responsable_id FROM projets WHERE id = :i"), {{"i", projet}}));
    base().executer(QStringLiteral("UPDATE projets SET departement_id = :d WHERE id = :i"),
                    {{"d", departement(QStringLiteral("Travaux"), chef)}, {"i", projet}});
    ServiceAnalyseProjet s(base());
    // Submitted and left undecided, so the page must read "Soumis" with its first level still
    // waiting.
    s.soumettreLancement(projet);
    SaisieDepenseProjet dp;
    dp.projetId = projet;
    dp.montant = 200;
    dp.date = QStringLiteral("2025-02-03");
    // The expense is committed, not realised: its 200 goes into the committed costs and leaves the
    // real costs at 0.
    dp.statutId = lireEntier(texte(QStringLiteral("SELECT id FROM projet_depense_statuts WHERE code = 'engagee'")));
    s.ajouterDepense(dp);
    // With 150 received, the current margin is 150 - 200 = -50, the real result 150 - 0 = 150 and
    // the budget gap 1000 - 200 = 800. The planned margin is 0 - 1000 = -1000.
    s.ajouterRecette(projet, {}, {}, QStringLiteral("2025-02-04"), QStringLiteral("R-1"), 150);
    // No dates are given, so the phase's line must show "… → …" in their place.
    s.ajouterPhase(projet, {}, {}, {}, QStringLiteral("Forage"), 0);
    SaisieTache t;
    // The task has no due date, which the project page writes as "échéance —", and no progress,
    // hence "0 %".
    t.titre = QStringLiteral("Pompe");
    t.projetId = projet;
    t.prioriteId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_priorites WHERE code = 'moyenne'")));
    t.statutId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_statuts WHERE code = 'a_faire'")));
    ServiceTaches(base()).creer(t);

    EcranDetailProjet d(projet, nullptr, base());
    d.resize(1000, 1400);
    ASSERT_TRUE(charge(d));
    d.show();
    const QStringList textes = ecrans_test::textesVisibles(&d);
    // Two ways to match: textes needs a label whose whole text is equal, while the joined text
    // lets the later checks look for a fragment inside a longer line.
    const QString tout = textes.join(u'|');
    // Planned revenue 0: rate 0.0; the verdict's rate is then the current margin, -50.
    for (const QString& attendu : {QStringLiteral("Budget prévu ") + formaterMontant(1000), QStringLiteral("Revenu prévu ") + formaterMontant(0),
                                   QStringLiteral("Marge prévisionnelle ") + formaterMontant(-1000) + QStringLiteral(" (0,0 %)"),
                                   QStringLiteral("Coûts engagés ") + formaterMontant(200), QStringLiteral("Coûts réels ") + formaterMontant(0),
                                   QStringLiteral("Revenus ") + formaterMontant(150), QStringLiteral("Marge actuelle ") + formaterMontant(-50),
                                   QStringLiteral("Résultat réel ") + formaterMontant(150), QStringLiteral("Écart budget ") + formaterMontant(800),
                                   QStringLiteral("Coût final prévisionnel ") + formaterMontant(0), QStringLiteral("Santé : Déficitaire")})
        EXPECT_TRUE(textes.contains(attendu)) << attendu.toStdString() << "\n" << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral("Approbation : Soumis"))) << tout.toStdString();
    // The name between the brackets is left open; the level, its number and its waiting state are
    // what is checked.
    EXPECT_TRUE(tout.contains(QRegularExpression(QStringLiteral("Niveau 1 \\([^)]*\\) : En attente")))) << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral(" • … → … • budget "))) << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral(" • non comptabilisée"))) << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral(" • échéance —"))) << tout.toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("0 %")));
    // Sections are found by object name, "section_" followed by their French title. The team table
    // was emptied by SetUp, so this section must say it has nothing, while the approval section
    // has a step and must not.
    auto* equipe = d.findChild<QWidget*>(QStringLiteral("section_Équipe"));
    ASSERT_NE(equipe, nullptr);
    EXPECT_TRUE(ecrans_test::textesVisibles(equipe).contains(QStringLiteral("Aucun élément.")));
    EXPECT_FALSE(ecrans_test::textesVisibles(d.findChild<QWidget*>(QStringLiteral("section_Approbation du lancement")))
                     .contains(QStringLiteral("Aucun élément.")));
    ecrans_test::capturer(&d, QStringLiteral("projets_detail_sections"));
}

// A task lists the tasks that depend on it; the one it depends on, in "Dépend de".
TEST_F(EcransProjetsTest, TachesDependantes)
{
    ServiceTaches taches(base());
    // The same entry serves for both tasks: only the title changes between the two calls, so they
    // share priority and status.
    SaisieTache t;
    t.prioriteId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_priorites WHERE code = 'moyenne'")));
    t.statutId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_statuts WHERE code = 'a_faire'")));
    // The label is read from the table rather than written here, so the test holds if the
    // reference data is reworded.
    const QString statut = texte(QStringLiteral("SELECT libelle FROM tache_statuts WHERE code = 'a_faire'"));
    t.titre = QStringLiteral("Étude de sol");
    const qint64 etude = taches.creer(t);
    t.titre = QStringLiteral("Fondations");
    const qint64 fondations = taches.creer(t);
    // The first argument is the task that waits, the second the one it waits for.
    taches.ajouterDependance(fondations, etude);
    struct Cas {
        qint64 tache;
        QString dependDe, dependantes;
    };
    // The two sections write a linked task differently: "Dépend de" puts the status on a second
    // line, "Tâches dépendantes" puts it after a bullet. Seen from either end, the link appears in
    // one section and leaves the other empty.
    for (const Cas& c : {Cas{etude, QStringLiteral("Aucun élément."), QStringLiteral("Fondations • ") + statut},
                         Cas{fondations, QStringLiteral("Étude de sol\n") + statut, QStringLiteral("Aucun élément.")}}) {
        EcranDetailTache d(c.tache, nullptr, base());
        d.resize(800, 900);
        ASSERT_TRUE(charge(d));
        d.show();
        for (const auto& [section, attendu] : {std::pair{QStringLiteral("section_Dépend de"), c.dependDe},
                                               std::pair{QStringLiteral("section_Tâches dépendantes"), c.dependantes}}) {
            auto* w = d.findChild<QWidget*>(section);
            ASSERT_NE(w, nullptr) << section.toStdString();
            EXPECT_TRUE(ecrans_test::textesVisibles(w).contains(attendu))
                << section.toStdString() << ": " << ecrans_test::textesVisibles(w).join(u'|').toStdString();
        }
        if (c.tache == etude)
            ecrans_test::capturer(&d, QStringLiteral("projets_taches_dependantes"));
    }
}

// The bin asks twice, the kit's question then the page's own; a project with
// a receipt is refused and the page stays open, an empty one is deleted.
TEST_F(EcransProjetsTest, SuppressionParLaCorbeille)
{
    // A receipt of 150 is enough to make the project undeletable in the first case.
    ServiceAnalyseProjet(base()).ajouterRecette(projet, {}, {}, QStringLiteral("2025-02-04"), QStringLiteral("R-1"), 150);
    struct Cas {
        bool recette;
        QString message;
        bool resteOuverte;
    };
    // The order counts: the refusal leaves the project in place for the second case, which really
    // deletes it.
    for (const Cas& c : {Cas{true, QStringLiteral("Suppression impossible : ce projet contient des tâches, des dépenses ou des recettes."), true},
                         Cas{false, QStringLiteral("Projet « Forage Bouaké » supprimé."), false}}) {
        if (!c.recette)
            base().executer(QStringLiteral("DELETE FROM projet_recettes"));
        EcranDetailProjet d(projet, nullptr, base());
        ASSERT_TRUE(charge(d));
        d.show();
        // The cast checks that the button is the kind that asks for confirmation, and not a plain
        // one that would act on the first click.
        auto* corbeille = qobject_cast<BoutonIconeConfirme*>(bouton(&d, "Supprimer"));
        ASSERT_NE(corbeille, nullptr);
        corbeille->click();
        QWidget* confirmation = ecrans_test::attendreConfirmation();
        ASSERT_NE(confirmation, nullptr);
        QStringList boutons;
        // The answer to the page's own question is armed before the kit's question is accepted, so
        // it still works if that second question blocks in an event loop of its own. It looks
        // again every 20 ms until the box is visible.
        auto repondreQuestion = std::make_shared<std::function<void()>>();
        *repondreQuestion = [&d, &boutons, repondreQuestion] {
            auto* q = d.findChild<QMessageBox*>(QStringLiteral("questionSuppression"));
            if (!q || !q->isVisible()) {
                QTimer::singleShot(20, *repondreQuestion);
                return;
            }
            // The question and all its button texts are noted before anything is clicked, since
            // the click closes the box.
            boutons << q->text();
            for (QAbstractButton* b : q->buttons())
                boutons << b->text();
            for (QAbstractButton* b : q->buttons())
                if (b->text() == u"Supprimer")
                    b->click();
        };
        QTimer::singleShot(20, *repondreQuestion);
        // Accepts the kit's question by its destructive or default button, without relying on the
        // button's text.
        for (QPushButton* b : confirmation->findChildren<QPushButton*>())
            if (b->property("destructif").isValid() || b->isDefault())
                b->click();
        EXPECT_TRUE(ecrans_test::attendreToast(c.message, 10000).has_value()) << c.message.toStdString();
        // The order of a message box's buttons varies with the platform, so the texts are sorted
        // before the comparison. An empty list would mean that the page never asked its own
        // question.
        boutons.sort();
        EXPECT_EQ(boutons, (QStringList{"Annuler", "Supprimer", "Supprimer le projet ?"}));
        // Leaves the event loop time to close the page after the toast has appeared.
        QTest::qWait(50);
        EXPECT_EQ(d.isVisible(), c.resteOuverte);
    }
}

} // namespace

namespace {

// The participants dialog ticks employees and saves the task whole with them.
TEST_F(EcransProjetsTest, ParticipantsDeLaTache)
{
    // Two employees: the first is on the task from the start, the second replaces him through the
    // dialog.
    const qint64 a = employeUtilisateur(41);
    const qint64 b = employeUtilisateur(42);
    ServiceTaches taches(base());
    SaisieTache s;
    s.titre = QStringLiteral("Pose des tuyaux");
    s.prioriteId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_priorites WHERE code = 'moyenne'")));
    s.statutId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_statuts WHERE code = 'a_faire'")));
    s.participants = QList<qint64>{a};
    // Set so that the end of the test can tell whether saving the participants kept the task's
    // other fields.
    s.dureeEstimeeHeures = 2.5;
    const qint64 t = taches.creer(s);
    EcranDetailTache d(t, nullptr, base());
    ASSERT_TRUE(charge(d));
    ASSERT_EQ(d.detail()->participants.size(), 1);

    // Untick the first, tick the second, save.
    QTimer::singleShot(50, [&] {
        auto* dialogue = d.findChild<QDialog*>(QStringLiteral("dialogueParticipants"));
        ASSERT_NE(dialogue, nullptr);
        // Sets all the boxes, not just the two concerned: the one carrying the second employee's
        // id is ticked and the rest are unticked, whatever their state on opening.
        for (QCheckBox* c : dialogue->findChildren<QCheckBox*>())
            c->setChecked(c->property("employe").toLongLong() == b);
        dialogue->findChild<QPushButton*>(QStringLiteral("enregistrer"))->click();
    });
    // Opens the dialog; the timer above was started first and does its work while the dialog is
    // up.
    d.modifierParticipants();
    // The number of participants is 1 both before and after, so the id is what shows that the
    // change has been loaded. Waiting for the load alone could pass before the reload has started.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !d.enChargement() && d.detail() && d.detail()->participants.size() == 1
               && lireEntier(d.detail()->participants.first().valeur(u"id")) == b;
    }, 15000));
    EXPECT_TRUE(ecrans_test::attendreToast("Participants mis à jour.").has_value());
    EXPECT_EQ(texte(QStringLiteral("SELECT titre FROM taches WHERE id = :t"), {{"t", t}}), "Pose des tuyaux");
    // The column gives two decimals, so 2.5 reads back as "2.50".
    EXPECT_EQ(texte(QStringLiteral("SELECT duree_estimee_heures FROM taches WHERE id = :t"), {{"t", t}}), "2.50");
}

} // namespace

namespace {

// The lists' rows and the task's "Détail" card as the pages write them, in
// French and in English: a project's dates and planned amounts, a task's parts
// with the missing ones left out and its progress, the task's hours.
TEST_F(EcransProjetsTest, LignesDesListesEtDetailDeLaTache)
{
    // The fixture's project has no planned revenue; it is set here so that the list has an amount
    // to write.
    base().executer(QStringLiteral("UPDATE projets SET revenu_prevu = 1500 WHERE id = :i"), {{"i", projet}});
    const QString code = texte(QStringLiteral("SELECT code FROM projets WHERE id = :i"), {{"i", projet}});
    // Status, priority and difficulty labels are data from the tables: the same text is expected
    // in both languages, whereas the words around them are translated.
    const QString statutProjet = texte(QStringLiteral("SELECT libelle FROM projet_statuts WHERE code = 'planifie'"));
    const QString statut = texte(QStringLiteral("SELECT libelle FROM tache_statuts WHERE code = 'a_faire'"));
    const QString priorite = texte(QStringLiteral("SELECT libelle FROM tache_priorites WHERE code = 'moyenne'"));
    const QString difficulte = texte(QStringLiteral("SELECT libelle FROM tache_difficultes ORDER BY ordre LIMIT 1"));
    ServiceTaches taches(base());
    SaisieTache t;
    t.prioriteId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_priorites WHERE code = 'moyenne'")));
    t.statutId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_statuts WHERE code = 'a_faire'")));
    // The first task keeps just a title, priority and status, to show how missing parts are
    // written. The second reuses the entry and fills in the rest.
    t.titre = QStringLiteral("Étude de sol");
    const qint64 etude = taches.creer(t);
    t.titre = QStringLiteral("Pose de la pompe");
    t.projetId = projet;
    t.responsableId = lireEntier(texte(QStringLiteral("SELECT responsable_id FROM projets WHERE id = :i"), {{"i", projet}}));
    t.difficulteId = lireEntier(texte(QStringLiteral("SELECT id FROM tache_difficultes ORDER BY ordre LIMIT 1")));
    t.dateDebut = QStringLiteral("2025-02-01");
    t.dateEcheance = QStringLiteral("2025-03-31");
    t.dureeEstimeeHeures = 2.5;
    t.description = QStringLiteral("Forer à 40 m.");
    const qint64 pompe = taches.creer(t);
    taches.changerProgression(pompe, 40);
    // The manager was set a few lines above, which is what allows the optional to be read
    // directly.
    const QString responsable = texte(QStringLiteral("SELECT CONCAT(nom, ' ', prenom) FROM rh_employes WHERE id = :e"), {{"e", *t.responsableId}});

    // The interface's words in one language, kept with their spaces and bullets so that the
    // expected lines are built by simple concatenation.
    struct Langue {
        const char* code;
        QString recherche, titre, brouillon, revenu, priorite, difficulte, projet, responsable, echeance, estime, reel, avancement;
    };
    const Langue langues[] = {
        {"fr", "Nom ou code", "Titre", "Brouillon", " • Revenu ", "Priorité ", "Difficulté ", "Projet ", "Responsable ", "échéance ",
         " • estimé ", " h • réel ", " h • avancement "},
        {"en", "Name or code", "Title", "Draft", " • Revenue ", "Priority ", "Difficulty ", "Project ", "Manager ", "due ", " • estimated ",
         " h • actual ", " h • progress "},
    };
    for (const Langue& l : langues) {
        // The language is set before any page of this pass is built, so the pages write their
        // texts in it from the start.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(l.code));
        // Ends the capture names, so the English images do not overwrite the French ones.
        const QString nom = QString::fromLatin1(l.code);
        {
            EcranListeProjets e(nullptr, base());
            e.resize(1000, 500);
            ASSERT_TRUE(charge(e));
            e.show();
            EXPECT_EQ(e.findChild<QLineEdit*>()->placeholderText(), l.recherche);
            const QStringList textes = ecrans_test::textesVisibles(&e);
            // The start date is 2025-01-05 and there is no end date, so the line finishes with "→
            // …". The name and its code are separated by two spaces.
            for (const QString& attendu :
                 {QStringLiteral("Forage Bouaké  (") + code + u')',
                  statutProjet + QStringLiteral(" • ") + l.brouillon + QStringLiteral(" • ") + responsable + QStringLiteral(" • ")
                      + formaterMoment(QStringLiteral("2025-01-05")) + QStringLiteral(" → …"),
                  QStringLiteral("Budget ") + formaterMontant(1000) + l.revenu + formaterMontant(1500)})
                EXPECT_TRUE(textes.contains(attendu)) << attendu.toStdString() << "\n" << textes.join(u'|').toStdString();
            ecrans_test::capturer(&e, QStringLiteral("projets_liste_") + nom);
        }
        {
            EcranListeTaches e(nullptr, base());
            e.resize(1100, 500);
            ASSERT_TRUE(charge(e));
            e.show();
            EXPECT_EQ(e.findChild<QLineEdit*>()->placeholderText(), l.titre);
            const QStringList textes = ecrans_test::textesVisibles(&e);
            // The bare task's line stops after its priority; the full one goes on with project,
            // manager and due date.
            for (const QString& attendu : {statut + QStringLiteral(" • ") + priorite,
                                           statut + QStringLiteral(" • ") + priorite + QStringLiteral(" • Forage Bouaké • ") + responsable
                                               + QStringLiteral(" • ") + l.echeance + formaterMoment(QStringLiteral("2025-03-31")),
                                           QStringLiteral("40 %"), QStringLiteral("0 %")})
                EXPECT_TRUE(textes.contains(attendu)) << attendu.toStdString() << "\n" << textes.join(u'|').toStdString();
            // A missing part is dropped from the list's line along with its bullet, not replaced
            // by a dash.
            EXPECT_FALSE(textes.join(u'|').contains(u'—')) << textes.join(u'|').toStdString();
            // The values are compared in order: the pump task, created last, comes before the
            // study, which fixes the order of the rows as well as their progress.
            QList<int> barres;
            for (const QProgressBar* b : e.findChildren<QProgressBar*>(QStringLiteral("progressionTache")))
                barres << b->value();
            EXPECT_EQ(barres, (QList<int>{40, 0}));
            ecrans_test::capturer(&e, QStringLiteral("taches_liste_") + nom);
        }
        struct Carte {
            qint64 tache;
            QString references, temps;
            bool description;
        };
        // On the card, unlike in the list, missing hours and dates keep their place: the study
        // reads "… → …" and has a dash for its estimate. The actual hours are 0 for both tasks,
        // since no time was added.
        const Carte cartes[] = {
            {pompe,
             statut + QStringLiteral(" • ") + l.priorite + priorite + QStringLiteral(" • ") + l.difficulte + difficulte + QStringLiteral(" • ")
                 + l.projet + QStringLiteral("Forage Bouaké • ") + l.responsable + responsable,
             formaterMoment(QStringLiteral("2025-02-01")) + QStringLiteral(" → ") + formaterMoment(QStringLiteral("2025-03-31")) + l.estime
                 + QStringLiteral("2.50") + l.reel + QStringLiteral("0") + l.avancement + QStringLiteral("40 %"),
             true},
            {etude, statut + QStringLiteral(" • ") + l.priorite + priorite,
             QStringLiteral("… → …") + l.estime + QStringLiteral("—") + l.reel + QStringLiteral("0") + l.avancement + QStringLiteral("0 %"), false},
        };
        for (const Carte& c : cartes) {
            EcranDetailTache d(c.tache, nullptr, base());
            d.resize(800, 900);
            ASSERT_TRUE(charge(d));
            d.show();
            // The object name keeps its French title in both passes; only the displayed texts are
            // translated.
            auto* carte = d.findChild<QWidget*>(QStringLiteral("section_Détail"));
            ASSERT_NE(carte, nullptr);
            const QStringList textes = ecrans_test::textesVisibles(carte);
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("referencesTache"))->text(), c.references);
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("tempsTache"))->text(), c.temps);
            // The description appears on the card of the task that has one and must be absent from
            // the other.
            EXPECT_EQ(textes.contains(QStringLiteral("Forer à 40 m.")), c.description) << textes.join(u'|').toStdString();
            // The card's three buttons; editing and deleting are the page's own.
            for (const char* b : {"Statut", "Progression", "Ajouter du temps"})
                EXPECT_TRUE(textes.contains(traduire(QString::fromUtf8(b)))) << b;
            // Searching the card and then the whole page shows where the button stands: it exists,
            // but outside the card.
            EXPECT_FALSE(textes.contains(traduire(QStringLiteral("Modifier"))));
            EXPECT_NE(bouton(&d, traduire(QStringLiteral("Modifier"))), nullptr);
            // The window takes the task's title, which is data and so does not change with the
            // language.
            EXPECT_EQ(d.windowTitle(), c.tache == pompe ? QStringLiteral("Pose de la pompe") : QStringLiteral("Étude de sol"));
            if (c.tache == pompe)
                ecrans_test::capturer(&d, QStringLiteral("tache_detail_") + nom);
        }
    }
    // The language belongs to a shared instance that outlives this test, and the other tests look
    // for French texts.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

} // namespace
