/*
 * Drives the leave, attendance, expense and contract screens against the test database, checking
 * what they show, what their buttons allow and what ends up stored. SetUp writes a small set of
 * linked records through the services, with markup in the employee's family name so that views can
 * be checked for showing it as text. Screens finish loading after they are built, so tests wait on
 * a counter of finished loads or reads before looking at their widgets. Forms that block their
 * caller are filled from timers started beforehand.
 */
#include "hr/ecrans/dialogue_contrat_travail.h"
#include "hr/ecrans/dialogue_note_frais.h"
#include "hr/ecrans/dialogue_patrons_contrat.h"
#include "hr/ecrans/ecran_contrats.h"
#include "hr/ecrans/onglets/onglets_conges.h"
#include "hr/ecrans/onglets/onglets_notes_frais.h"
#include "hr/ecrans/onglets/onglets_presences.h"

#include "admin/outils_ecrans_test.h"
#include "hr/outils_test_rh.h"

#include "core/ecrans/gestionnaire_toast.h"
#include "kit/composants/champ_date.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/documents/archive_zip.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/pave_signature.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <QTemporaryDir>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTimer>
#include <QXmlStreamReader>

using namespace ecrans_test;

namespace {

// Compares the whole text, then the tooltip, so a button that carries just an icon is found by its
// tooltip. The first match wins, hidden widgets included, and null means no such button.
QAbstractButton* trouver(QWidget* racine, const QString& texte)
{
    for (QAbstractButton* b : racine->findChildren<QAbstractButton*>())
        if (b->text() == texte || b->toolTip() == texte)
            return b;
    return nullptr;
}

// `n` is the total of loads finished since the tab was built, not a number of further loads: to
// wait for a reload, pass the earlier total plus one. Gives false after 15 seconds.
bool attendre(const OngletParametres& o, int n = 1)
{
    return QTest::qWaitFor([&] { return o.chargementsTermines() >= n; }, 15000);
}

// Looks for a fragment in labels only, shown or hidden. Text held by buttons, fields or editors is
// not seen.
bool contientTexte(QWidget* racine, const QString& texte)
{
    for (QLabel* l : racine->findChildren<QLabel*>())
        if (l->text().contains(texte))
            return true;
    return false;
}

// The button `infoBulle` of the list row titled `titre`.
QAbstractButton* boutonDeLigne(QWidget* racine, const QString& titre, const QString& infoBulle)
{
    // Relies on the title label and the row's buttons sharing one parent widget. The title must
    // match in full, suffixes such as " (par défaut)" included.
    for (QLabel* l : racine->findChildren<QLabel*>(QStringLiteral("titreLigne")))
        if (l->text() == titre)
            for (QToolButton* b : l->parentWidget()->findChildren<QToolButton*>())
                if (b->toolTip() == infoBulle)
                    return b;
    return nullptr;
}

// Fills the form dialog that `ouvrir` opens (field key to text), saves it and
// gives the refusal it shows, empty when it saved; a refused form is cancelled.
QString remplirFormulaire(const QMap<QString, QString>& valeurs, const std::function<void()>& ouvrir)
{
    // The timer's handler writes to this local by reference, so `ouvrir` must not return before
    // the form is closed.
    QString refus;
    // Polls every 20 ms until the form is on screen, because the call that opens it does not
    // return while the form is up and nothing after that call could fill it.
    auto* minuterie = new QTimer();
    minuterie->setInterval(20);
    QObject::connect(minuterie, &QTimer::timeout, minuterie, [&, minuterie] {
        auto* d = ecrans_test::dialogueOuvert<DialogueSaisie>(QStringLiteral("dialogueFormulaire"));
        if (!d)
            return;
        // Stopped before the fields are filled: the wait below processes events, so a timer still
        // running would come back here and fill the same form again.
        minuterie->stop();
        minuterie->deleteLater();
        // Each key is the object name of a field, tried as one kind of widget after another. A key
        // that matches none is passed over silently, and a field without a key keeps the value the
        // form gave it.
        for (auto it = valeurs.begin(); it != valeurs.end(); ++it) {
            // A date field takes the ISO text, as the form gives it back.
            if (auto* j = d->findChild<ChampDate*>(it.key()))
                j->definirIso(it.value());
            else if (auto* m = d->findChild<ChampDateHeure*>(it.key()))
                m->definirIso(it.value());
            else if (auto* l = d->findChild<QLineEdit*>(it.key()))
                l->setText(it.value());
            else if (auto* z = d->findChild<QPlainTextEdit*>(it.key()))
                z->setPlainText(it.value());
        }
        // A saved dialog may be destroyed while the wait processes events. The guarded pointer
        // then turns null instead of dangling.
        QPointer<DialogueSaisie> garde(d);
        // The wait that follows ends when the form is gone or hidden, or when it shows a refusal
        // with no save still running. A refusal text alone is not enough while a save is in
        // progress.
        d->boutonConfirmer()->click();
        (void)QTest::qWaitFor([&] { return !garde || !garde->isVisible() || (!garde->refusAffiche().isEmpty() && !garde->enregistrementEnCours()); },
                              15000);
        // Still visible means not saved. The message is read before reject(), which closes the
        // form and lets `ouvrir` return.
        if (garde && garde->isVisible()) {
            refus = garde->refusAffiche();
            garde->reject();
        }
    });
    // Must start before `ouvrir`, whose own event loop is what makes the timer fire.
    minuterie->start();
    ouvrir();
    return refus;
}

// Leaves out "rh.contrats.modeles" despite the name: the templates test adds it to compare the
// contracts screen with and without it.
const QStringList tousDroits{"rh.conges.manage",     "rh.approbations.rh",      "rh.presences.manage",     "rh.presences.valider",
                             "rh.presences.supprimer", "rh.notes_frais.view",   "rh.notes_frais.manage",   "rh.notes_frais.valider",
                             "rh.notes_frais.supprimer", "rh.contrats.manage",  "rh.employes.view"};

// Every test starts from the same records: a manager tied to user 1, one employee under him, and
// for that employee a leave request, an absence, a clocking, an expense note and a contract. Tests
// count on there being exactly one of each, for instance when they select the contract without a
// condition.
class EcransCongesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderTablesRh(base());
        for (const char* t : {"rh_approbations", "rh_soldes_conges", "rh_types_conge", "rh_workflows_approbation", "rh_notes_frais_lignes",
                              "rh_notes_frais", "rh_types_note_frais", "rh_types_absence"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // Tied to user account 1, which makes that user the one who decides the manager's steps of
        // this employee's requests.
        chef = employeDirect(base(), QStringLiteral("Chef"), QStringLiteral("Yao"), QStringLiteral("user_id"), QStringLiteral("1"));
        // The family name is markup on purpose. A view that interpreted it would show a bold x and
        // lose the tags the tests look for.
        employe = employeDirect(base(), QStringLiteral("<b>x</b>"), QStringLiteral("Awa"), QStringLiteral("responsable_id"), QString::number(chef));
        // Comes before the service calls below, since services check the rights of the connected
        // user.
        connecter(tousDroits);
        ServiceConges conges(base());
        conges.creerType(QStringLiteral("CA"), QStringLiteral("Congé annuel"), 20);
        // The types table was just emptied, so the first type listed is the one created above. The
        // other first() calls in this method rest on the same ground.
        const qint64 type = conges.listerTypes().first().id;
        // The half day checks the decimal comma: 2.5 must be shown as "2,5 j". The script tag in
        // the reason must come through the exports unchanged.
        conges.creerDemande(employe, type, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-04"), 2.5, QStringLiteral("<script>x</script>"));
        ServicePresences presences(base());
        presences.creerTypeAbsence(QStringLiteral("INJ"), true, QStringLiteral("Injustifiée"));
        presences.declarerAbsence(employe, presences.listerTypesAbsence().first().id, "2026-03-01", "2026-03-03", false, "");
        presences.enregistrerPointage(aujourdhui(), employe, QString("08:20"), QString("17:45"), "manuel", 60);
        ServiceNotesFrais notes(base());
        notes.creerType(QStringLiteral("TR"), QStringLiteral("Transport"));
        const qint64 tn = notes.listerTypesActifs().first().id;
        // Two lines, the second without a date. The dialog test expects this count and reads back
        // the first amount, 1250000.
        notes.soumettre(employe, {{tn, 1250000, "2026-03-01"}, {tn, 5000, ""}}, QStringLiteral("Mission"));
        ServiceContrats contrats(base());
        contrats.creerType(QStringLiteral("CDD"), QStringLiteral("Durée déterminée"));
        ContratSaisi c;
        c.employeId = employe;
        c.typeContratId = contrats.listerTypesActifs().first().id;
        c.dateDebut = QStringLiteral("2025-01-01");
        // Ends 10 days from today with an alert set at 30 days, so the contract is inside its
        // warning period on whatever day the tests run and shows up in the expiry watch.
        c.dateFin = QDate::currentDate().addDays(10).toString(Qt::ISODate);
        c.alerteJoursAvantExpiration = 30;
        c.salaire = 1250000;
        contrats.creer(c);
    }
    void TearDown() override
    {
        // The toast manager is one shared instance, so messages left open here would still be
        // there when the next test reads the toasts.
        GestionnaireToast::instance().toutFermer();
        TestAvecBase::TearDown();
        ecrans_test::deconnecter();
    }
    qint64 chef = 0, employe = 0;
};

// Each tab with every right, then with the page's reading right only.
TEST_F(EcransCongesTest, OngletsSelonLesDroits)
{
    // `controles` lists the buttons that must be enabled with every right. `lecture` holds the
    // rights for the second pass, in which the same buttons must be missing or disabled. An empty
    // `lecture` means there is no second pass.
    struct Cas {
        QString nom;
        std::function<OngletParametres*()> creer;
        QStringList controles;
        QStringList lecture;
    };
    BaseDonnees& b = base();
    const QList<Cas> cas{
        {"demandes", [&] { return new OngletDemandesConge(nullptr, b); }, {"Nouvelle demande", "Annuler la demande"}, {}},
        {"validation_conges", [&] { return new OngletValidationConges(nullptr, b); }, {}, {}},
        {"soldes", [&] { return new OngletSoldesConges(nullptr, b); }, {}, {}},
        {"types_conge", [&] { return new OngletTypesConge(nullptr, b); }, {"Nouveau type"}, {}},
        {"pointages", [&] { return new OngletPointages(nullptr, b); }, {"Pointage", "Modifier", "Supprimer"}, {"rh.presences.valider"}},
        {"absences", [&] { return new OngletAbsences(nullptr, b); }, {"Déclarer une absence", "Modifier", "Supprimer", "Valider", "Rejeter"}, {}},
        {"types_absence", [&] { return new OngletTypesAbsence(nullptr, b); }, {"Nouveau type"}, {"rh.presences.valider"}},
        {"notes_frais", [&] { return new OngletNotesFrais(nullptr, b); }, {"Nouvelle note", "Modifier", "Supprimer"}, {"rh.notes_frais.view"}},
        {"types_note_frais", [&] { return new OngletTypesNoteFrais(nullptr, b); }, {"Nouveau type"}, {"rh.notes_frais.view"}},
        {"contrats", [&] { return new EcranContrats(nullptr, b); }, {"Nouveau type", "Nouveau contrat", "Renouveler", "Modifier", "Supprimer"}, {}},
    };
    for (const Cas& c : cas) {
        // Repeated for each case, because the previous one may have left the session with reading
        // rights only.
        connecter(tousDroits);
        {
            // Held in its own block so that this tab is destroyed before the session changes for
            // the second pass.
            std::unique_ptr<OngletParametres> o(c.creer());
            o->resize(1100, 600);
            o->show();
            ASSERT_TRUE(attendre(*o)) << c.nom.toStdString();
            EXPECT_FALSE(o->erreur()) << c.nom.toStdString() << " " << o->erreur().value_or(QString()).toStdString();
            for (const QString& t : c.controles) {
                QAbstractButton* bouton = trouver(o.get(), t);
                ASSERT_NE(bouton, nullptr) << c.nom.toStdString() << " : " << t.toStdString();
                EXPECT_TRUE(bouton->isEnabled()) << c.nom.toStdString() << " : " << t.toStdString();
            }
            // Days and figures as the interface writes them, never as stored ("2026-03-02", "20.00").
            static const QRegularExpression brut(QStringLiteral(R"(\d{4}-\d\d-\d\d|\d\.\d)"));
            // The pattern wants a digit on both sides of the point, so "2,5 j" passes while "2.5"
            // would fail.
            for (QLabel* l : o->findChildren<QLabel*>())
                EXPECT_FALSE(l->text().contains(brut)) << c.nom.toStdString() << " : " << l->text().toStdString();
            capturer(o.get(), QStringLiteral("rh_") + c.nom);
        }
        if (c.lecture.isEmpty())
            continue;
        connecter(c.lecture);
        std::unique_ptr<OngletParametres> o(c.creer());
        o->show();
        ASSERT_TRUE(attendre(*o)) << c.nom.toStdString();
        for (const QString& t : c.controles) {
            // Either way of withholding an action is accepted: a tab may leave the button out or
            // show it disabled.
            QAbstractButton* bouton = trouver(o.get(), t);
            if (bouton) {
                EXPECT_FALSE(bouton->isEnabled()) << c.nom.toStdString() << " : " << t.toStdString();
            }
        }
    }
    // A hostile name in the expiry watch stays text.
    {
        EcranContrats e(nullptr, b);
        ASSERT_TRUE(attendre(e));
        bool trouve = false;
        // Matched by its beginning only, because the end date that follows changes with the day of
        // the run.
        for (QLabel* l : e.findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("À surveiller : <b>x</b> Awa (fin "))) {
                trouve = true;
                // A QLabel left on its automatic format would take the tags for rich text and show
                // a bold x.
                EXPECT_EQ(l->textFormat(), Qt::PlainText);
            }
        EXPECT_TRUE(trouve);
    }
    // Without the contracts right: the right's message, no list.
    connecter({"rh.employes.view"});
    // The load still has to finish for the message to be checked: a missing right ends in a label,
    // not in a tab that stays loading.
    EcranContrats sans(nullptr, b);
    ASSERT_TRUE(attendre(sans));
    EXPECT_TRUE(contientTexte(&sans, QStringLiteral("Droit « rh.contrats.manage » requis pour consulter les contrats.")));
}

// The leave request and the expense note from SetUp each wait at the manager's step. The same two
// boxes are opened as the manager, then as another user, and only the person connected differs in
// what may be decided.
TEST_F(EcransCongesTest, BoitesNeMontrentQueLesEtapesDecidables)
{
    // User 1 is the manager: the 'responsable' leave step and note step are his.
    connecter({"rh.conges.manage"});
    OngletValidationConges conges(nullptr, base());
    ASSERT_TRUE(attendre(conges));
    ASSERT_EQ(conges.etapes().size(), 1);
    EXPECT_TRUE(contientTexte(&conges, QStringLiteral("<b>x</b> Awa — Congé annuel (2,5 j)"))) << textesVisibles(&conges).join(u'|').toStdString();
    OngletValidationNotesFrais notes(nullptr, base());
    ASSERT_TRUE(attendre(notes));
    ASSERT_EQ(notes.etapes().size(), 1);
    capturer(&notes, QStringLiteral("rh_validation_notes"));
    // Another user holding the HR approval right sees neither (level 1 is the manager's).
    connecter({"rh.approbations.rh", "rh.conges.manage"}, 2);
    // New tabs are built after the change of user, so that their lists are loaded for user 2.
    OngletValidationConges autre(nullptr, base());
    ASSERT_TRUE(attendre(autre));
    EXPECT_TRUE(autre.etapes().isEmpty());
    EXPECT_TRUE(contientTexte(&autre, QStringLiteral("Aucune demande de congé en attente de votre validation.")));
    OngletValidationNotesFrais autreNotes(nullptr, base());
    ASSERT_TRUE(attendre(autreNotes));
    EXPECT_TRUE(autreNotes.etapes().isEmpty());
}

// Checks that the dialog gives back its lines in order, those of the note first and the added ones
// after them, without dropping the blank one.
TEST_F(EcransCongesTest, DialogueNoteFraisLignes)
{
    ServiceNotesFrais s(base());
    const NoteFrais note = s.lister().first();
    DialogueNoteFrais d(note, {}, s.listerTypesActifs());
    EXPECT_EQ(d.nombreLignes(), 2);
    // The amount is typed in the French way, a space between thousands and a comma for decimals,
    // and must be read back as 1000.5.
    d.ajouterLigne({std::nullopt, QStringLiteral("1 000,5"), QStringLiteral("2026-03-05")});
    d.ajouterLigne();
    const QList<LigneNoteFrais> l = d.lignes();
    // Two lines from the note plus two added: index 2 is the filled one and index 3 the blank one.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.at(0).montant, 1250000.0);
    EXPECT_EQ(l.at(2).montant, 1000.5);
    // The date is picked in the user's format and read back as ISO; left empty, it stays empty.
    EXPECT_EQ(l.at(2).dateDepense, "2026-03-05");
    EXPECT_EQ(l.at(3).dateDepense, "");
    EXPECT_FALSE(l.at(2).typeId);
    EXPECT_EQ(d.titre(), QStringLiteral("Mission"));
    d.show();
    capturer(&d, QStringLiteral("rh_dialogue_note_frais"));
}

// A date that does not exist is refused at its field, its text and the dialog kept.
TEST_F(EcransCongesTest, DialogueNoteFraisDateImpossible)
{
    ServiceNotesFrais s(base());
    DialogueNoteFrais d(std::nullopt, {}, s.listerTypesActifs());
    d.ajouterLigne({std::nullopt, QStringLiteral("500"), QStringLiteral("2026-03-05")});
    d.show();
    d.activateWindow();
    // A widget has the focus only inside an active window, so the hasFocus() check below would
    // fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // A new note opens with one line of its own, so the line added above is the second and its
    // date field is at index 1.
    const QList<ChampDate*> dates = d.findChildren<ChampDate*>();
    ASSERT_EQ(dates.size(), 2);
    ChampDate* date = dates.at(1);
    date->setFocus();
    // Typing digits alone replaces the date already there, and the field puts in the slashes:
    // "31022026" becomes "31/02/2026".
    QTest::keyClicks(date, QStringLiteral("31022026"));
    auto* enregistrer = d.findChild<QPushButton*>(QStringLiteral("enregistrer"));
    // Takes the focus off the date field, so that finding it there later proves the refusal
    // brought it back.
    enregistrer->setFocus();
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.isVisible());
    // Rejected is also the value of a dialog not yet closed. With isVisible() above, it means the
    // dialog was not accepted and is still open.
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.refus()->isVisible());
    EXPECT_EQ(d.refus()->text(), QStringLiteral("« Date » : « 31/02/2026 » n'est pas une date qui existe (JJ/MM/AAAA)."));
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->text(), QStringLiteral("31/02/2026"));
    // Typed straight over the refused text, with no clearing first, as a user would correct it.
    QTest::keyClicks(date, QStringLiteral("28022026"));
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.lignes().at(1).dateDepense, "2026-02-28");
}

// Follows a contract from no text to signed. lectures() counts the reads the dialog has finished:
// 1 on opening, 2 after generating and 3 after signing, and each wait must be over before
// document() shows the new state.
TEST_F(EcransCongesTest, TraitsDuPaveSignentLeContrat)
{
    QTemporaryDir dossier;
    const qint64 contrat = lireEntier(valeurSql(base(), QStringLiteral("SELECT id FROM rh_contrats")));
    DialogueContratTravail d(contrat, QStringLiteral("<b>x</b> Awa"), nullptr, base());
    d.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.lectures() >= 1; }, 15000));
    // A document is there from the first read, with empty clauses until generer() has run.
    EXPECT_FALSE(d.document()->clauses.size());
    d.generer(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.lectures() >= 2; }, 15000));
    ASSERT_TRUE(d.document() && d.document()->statut == QStringLiteral("genere"));
    // Returns while the pad is open, so the pad is then looked for among the top-level windows
    // rather than filled from a timer.
    d.signer();
    DialogueSignature* pave = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<DialogueSignature*>(w); p && p->isVisible())
                pave = p;
        return pave != nullptr;
    }, 5000));
    ZoneSignature* zone = pave->zone();
    QTest::mousePress(zone, Qt::LeftButton, {}, QPoint(20, 20));
    // Draws a slanted stroke: y is 25 at x = 20 and 90 at x = 280, and the release at (300, 95) is
    // on the same line.
    for (int x = 20; x < 300; x += 20)
        QTest::mouseMove(zone, QPoint(x, 20 + x / 4));
    QTest::mouseRelease(zone, Qt::LeftButton, {}, QPoint(300, 95));
    ASSERT_TRUE(pave->boutonSigner()->isEnabled());
    pave->boutonSigner()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.lectures() >= 3; }, 15000));
    EXPECT_EQ(d.document()->statut, QStringLiteral("signe"));
    ASSERT_TRUE(d.document()->cheminSignature);
    // The text has the first name before the family name, while the name handed to the dialog is
    // the other way round: the clauses are filled from the stored employee, not from that heading.
    EXPECT_TRUE(d.findChild<QPlainTextEdit*>()->toPlainText().contains(QStringLiteral("Entre l'employeur et Awa <b>x</b>,")));
    capturer(&d, QStringLiteral("rh_contrat_travail"));
}

} // namespace

namespace {

// Uses the same fixture to check that there is nothing to print before a contract is generated,
// and that the number of pages follows the length of its text.
TEST_F(EcransCongesTest, ApercuDuContrat)
{
    const qint64 contrat = lireEntier(valeurSql(base(), QStringLiteral("SELECT id FROM rh_contrats")));
    DialogueContratTravail d(contrat, QStringLiteral("Awa"), nullptr, base());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.lectures() >= 1; }, 15000));
    // No preview is made while the contract has no text; the caller gets null.
    EXPECT_EQ(d.imprimer(), nullptr);
    d.generer(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.lectures() >= 2; }, 15000));
    ApercuPdf* apercu = d.imprimer();
    ASSERT_TRUE(apercu);
    EXPECT_TRUE(apercu->isVisible());
    EXPECT_EQ(apercu->nomFichier(), QStringLiteral("contrat-") + QString::number(contrat) + QStringLiteral(".pdf"));
    EXPECT_EQ(apercu->pages(), 1);
    // A long text flows over the pages the preview shows.
    QStringList lignes;
    for (int i = 0; i < 150; ++i)
        lignes << QStringLiteral("Article %1 : clause é.").arg(i);
    // Changed through the service, behind the back of the open dialog, which keeps what it has
    // read. A second dialog is opened to get the new text.
    ServiceRedactionContrat(base()).modifierClauses(contrat, lignes.join(u'\n'));
    DialogueContratTravail relu(contrat, QStringLiteral("Awa"), nullptr, base());
    ASSERT_TRUE(QTest::qWaitFor([&] { return relu.lectures() >= 1; }, 15000));
    ApercuPdf* long_ = relu.imprimer();
    ASSERT_TRUE(long_);
    EXPECT_GE(long_->pages(), 2);
    long_->resize(long_->minimumSizeHint());
    // Lets the preview handle its resize before the picture is taken.
    QTest::qWait(300);
    capturer(long_, QStringLiteral("rh_apercu_contrat"));
}

// Goes through templates and their variables in one long run, each step building on the lists left
// by the one before. The order of the blocks matters, as do the counts they check.
TEST_F(EcransCongesTest, PatronsDeContrat)
{
    // The button only with the templates right.
    for (const bool modeles : {false, true}) {
        // The order false, then true leaves the session with the templates right, which the
        // service calls after the loop need.
        QStringList droits = tousDroits;
        if (modeles)
            droits << QStringLiteral("rh.contrats.modeles");
        connecter(droits);
        EcranContrats e(nullptr, base());
        e.show();
        ASSERT_TRUE(attendre(e));
        EXPECT_EQ(trouver(&e, QStringLiteral("Patrons de contrat")) != nullptr, modeles);
    }
    ServiceRedactionContrat s(base());
    s.creerPatron(QStringLiteral("<b>x</b> CDI"), QStringLiteral("<p onclick=\"f()\">{{EMPLOYE_NOM}}</p>"), true);
    s.creerPatron(QStringLiteral("Ancien"), QStringLiteral("<p>a</p>"), false);
    const auto idPatron = [&](const QString& nom) {
        return lireEntier(valeurSql(base(), QStringLiteral("SELECT id FROM rh_modeles_contrat WHERE nom = :n"), {{"n", nom}}));
    };
    const qint64 utilise = idPatron(QStringLiteral("<b>x</b> CDI"));
    // A template is created without a say on whether it is active, so a second call is needed to
    // make this one inactive.
    s.modifierPatron(idPatron(QStringLiteral("Ancien")), QStringLiteral("Ancien"), QStringLiteral("<p>a</p>"), false, false);
    s.creerVariable(QStringLiteral("PREAVIS"), QStringLiteral("Durée du préavis"), QStringLiteral("1 mois"));
    // Neither description nor value, to check that the list shows "-" in place of the missing
    // value.
    s.creerVariable(QStringLiteral("CLAUSE_2"), std::nullopt, std::nullopt);
    // Ties the template to the contract, which is what makes its deletion refused below.
    s.genererContrat(lireEntier(valeurSql(base(), QStringLiteral("SELECT id FROM rh_contrats"))), utilise);

    DialoguePatronsContrat d(nullptr, base());
    d.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.lectures() >= 1; }, 15000));
    // The list mixes the variables created here with those of the standard catalogue, such as
    // EMPLOYE_NOM.
    const QStringList textes = textesVisibles(&d);
    for (const QString& t : {QStringLiteral("<b>x</b> CDI (par défaut)"), QStringLiteral("Ancien — inactif"), QStringLiteral("{{PREAVIS}} — 1 mois"),
                             QStringLiteral("Durée du préavis"), QStringLiteral("{{CLAUSE_2}} — -"),
                             QStringLiteral("{{EMPLOYE_NOM}} — Nom de famille du salarié"), QStringLiteral("{{DATE_AUJOURDHUI}} — Date du jour (date d'édition du contrat)")})
        EXPECT_TRUE(textes.contains(t)) << t.toStdString();
    d.resize(d.minimumSizeHint());
    capturer(&d, QStringLiteral("rh_patrons_contrat"));

    // A template in use stays, with the count; an unused variable goes at once.
    const auto agir = [&](QAbstractButton* b) {
        // Read before the click, so that only a reload coming after it ends the wait. An ASSERT
        // that fails in here leaves the lambda, not the test.
        const int avant = d.lectures();
        ASSERT_TRUE(b);
        b->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.lectures() > avant; }, 15000));
    };
    // A refused deletion reloads the lists as well, otherwise the wait in `agir` would run out.
    agir(boutonDeLigne(&d, QStringLiteral("<b>x</b> CDI (par défaut)"), QStringLiteral("Supprimer")));
    EXPECT_TRUE(textesToasts().contains(QStringLiteral("Impossible de supprimer ce patron : il est utilisé par 1 contrat(s).")));
    EXPECT_EQ(d.patrons().size(), 2);
    agir(boutonDeLigne(&d, QStringLiteral("{{CLAUSE_2}} — -"), QStringLiteral("Supprimer")));
    // PREAVIS is what remains: variables() holds the custom ones only, although the dialog shows
    // the catalogue too.
    ASSERT_EQ(d.variables().size(), 1);

    // A new default template: sanitised, the only default; the flag is read trimmed.
    EXPECT_EQ(remplirFormulaire({{"n", "Nouveau"}, {"c", "<script>x</script><p style=\"color:#F00\">y</p>"}, {"d", " 1 "}},
                                [&] { d.ouvrirFormulairePatron(std::nullopt); }),
              QString());
    // The form can be closed before the list is read again, so the third template is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.patrons().size() == 3; }, 15000));
    // GROUP_CONCAT would give two names if the former default had kept its flag.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT GROUP_CONCAT(nom) FROM rh_modeles_contrat WHERE par_defaut = 1")), QStringLiteral("Nouveau"));
    // The script tags go but the text between them stays, as a plain "x". The style attribute is
    // kept and rewritten with a space after the colon.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT contenu FROM rh_modeles_contrat WHERE nom = 'Nouveau'")),
              QStringLiteral("x<p style=\"color: #F00\">y</p>"));
    // The new default heads the list, and the edit below relies on it by taking patrons().first().
    EXPECT_EQ(d.patrons().first().texte(u"nom"), QStringLiteral("Nouveau"));

    // Editing: "oui" is not "1", so the template turns inactive and not default.
    EXPECT_EQ(remplirFormulaire({{"d", "oui"}, {"a", "0"}}, [&] { d.ouvrirFormulairePatron(d.patrons().first()); }), QString());
    // Reads par_defaut then actif, hence two zeros. The name was not in the form values, so it is
    // unchanged and the row is still found by it.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(par_defaut, actif) FROM rh_modeles_contrat WHERE nom = 'Nouveau'")), QStringLiteral("00"));

    // Variables: a refused token keeps the form open with the message; an edit keeps the token.
    EXPECT_EQ(remplirFormulaire({{"j", "preavis"}}, [&] { d.ouvrirFormulaireVariable(std::nullopt); }),
              QStringLiteral("Le jeton doit commencer par une lettre majuscule et ne contenir que des lettres majuscules, chiffres et underscores (ex. PREAVIS, CLAUSE_2)."));
    // Well formed, unlike "preavis", but already a name of the standard catalogue: it passes the
    // first check and is stopped by the second.
    EXPECT_EQ(remplirFormulaire({{"j", "SALAIRE"}}, [&] { d.ouvrirFormulaireVariable(std::nullopt); }),
              QStringLiteral("Ce nom de variable est déjà utilisé par une variable du catalogue standard."));
    EXPECT_EQ(remplirFormulaire({{"d", ""}, {"v", "<b>2 mois</b>"}}, [&] { d.ouvrirFormulaireVariable(d.variables().first()); }), QString());
    // An emptied description is stored as NULL, and CONCAT gives NULL as soon as one part is NULL,
    // hence the IFNULL. One row is left in the table, so no condition is needed.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(jeton, '|', IFNULL(description, 'NULL'), '|', valeur) FROM rh_variables_contrat_personnalisees")),
              QStringLiteral("PREAVIS|NULL|<b>2 mois</b>"));
    // Shown as text once reloaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textesVisibles(&d).contains(QStringLiteral("{{PREAVIS}} — <b>2 mois</b>")); }, 15000));
    // Goes from the button back up to its row, then down to the title label, to check the format
    // of that very label.
    EXPECT_EQ(boutonDeLigne(&d, QStringLiteral("{{PREAVIS}} — <b>2 mois</b>"), QStringLiteral("Modifier"))->parentWidget()
                  ->findChild<QLabel*>(QStringLiteral("titreLigne"))->textFormat(), Qt::PlainText);
}

// Without any leave type the tab says how to make one.
TEST_F(EcransCongesTest, TypesDeCongeVides)
{
    // Requests point at their type through type_conge_id, so they are removed before the types.
    base().executer(QStringLiteral("DELETE FROM rh_approbations"));
    base().executer(QStringLiteral("DELETE FROM rh_demandes_conge"));
    base().executer(QStringLiteral("DELETE FROM rh_types_conge"));
    OngletTypesConge o(nullptr, base());
    o.show();
    ASSERT_TRUE(attendre(o));
    EXPECT_TRUE(contientTexte(&o, QStringLiteral("Aucun type de congé : créez-le avec « Nouveau type »."))) << textesVisibles(&o).join(u'|').toStdString();
}

// A leave type made from the request form is picked there at once, saved with
// the request and listed by the types tab without reloading it.
TEST_F(EcransCongesTest, TypeDeCongeCreeDepuisLaDemande)
{
    // Opened before the new type exists, so "Maladie" can appear in it only through an update made
    // while it is open.
    OngletTypesConge types(nullptr, base());
    types.show();
    ASSERT_TRUE(attendre(types));
    OngletDemandesConge o(nullptr, base());
    o.show();
    ASSERT_TRUE(attendre(o));
    // The visible form dialog holding (or not) the in-place button.
    const auto formulaire = [](bool principal) -> DialogueSaisie* {
        // Both forms have the same object name and can be open together. The button "t_creer"
        // tells them apart, as it is found in the request form and not in the type form.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<DialogueSaisie*>(w);
                d && d->isVisible() && d->objectName() == QLatin1String("dialogueFormulaire")
                && (d->findChild<QPushButton*>(QStringLiteral("t_creer")) != nullptr) == principal)
                return d;
        return nullptr;
    };
    // The starting text tells a form that never opened from one that was saved, which leaves an
    // empty refusal.
    QString choisi, refus = QStringLiteral("(aucun formulaire)");
    // Set before ouvrirNouvelleDemande(), so that it runs while the request form is open.
    QTimer::singleShot(50, [&] {
        DialogueSaisie* d = formulaire(true);
        if (!d)
            return;
        // Set before the click on "t_creer", which opens the second form and comes back once that
        // form is closed. Its handler therefore runs during the click.
        QTimer::singleShot(50, [&] {
            DialogueSaisie* n = formulaire(false);
            if (!n)
                return;
            n->findChild<QLineEdit*>(QStringLiteral("c"))->setText(QStringLiteral("MAL"));
            n->findChild<QLineEdit*>(QStringLiteral("l"))->setText(QStringLiteral("Maladie"));
            n->boutonConfirmer()->click();
        });
        d->findChild<QPushButton*>(QStringLiteral("t_creer"))->click();
        // Read as soon as the click returns, with no wait: the new type must already be the one
        // picked.
        choisi = d->findChild<QComboBox*>(QStringLiteral("t"))->currentText();
        d->findChild<QComboBox*>(QStringLiteral("e"))->setCurrentIndex(1);
        // Changing the index by program does not send activated(), which Qt keeps for a choice
        // made by the user, so it is sent by hand for the form to react.
        Q_EMIT d->findChild<QComboBox*>(QStringLiteral("e"))->activated(1);
        d->findChild<ChampDate*>(QStringLiteral("d"))->definirIso(QStringLiteral("2026-04-06"));
        d->findChild<ChampDate*>(QStringLiteral("f"))->definirIso(QStringLiteral("2026-04-07"));
        d->findChild<QLineEdit*>(QStringLiteral("j"))->setText(QStringLiteral("2"));
        d->boutonConfirmer()->click();
        // A form still on screen was refused. Its message is kept for the check below and the form
        // is then closed so that the call that opened it can end.
        refus = d->isVisible() ? d->refusAffiche() : QString();
        if (d->isVisible())
            d->reject();
    });
    o.ouvrirNouvelleDemande();
    // Either change ends the wait, so a refusal is reported by the checks below rather than as a
    // time-out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !choisi.isEmpty() || refus != QStringLiteral("(aucun formulaire)"); }, 15000));
    EXPECT_EQ(choisi, QStringLiteral("Maladie"));
    EXPECT_EQ(refus, QString());
    // Looks the request up by its start date, since the one from SetUp is there too, and checks
    // that it carries the type just made.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return valeurSql(base(), QStringLiteral("SELECT t.code FROM rh_demandes_conge d JOIN rh_types_conge t ON t.id = d.type_conge_id "
                                                "WHERE d.date_debut = '2026-04-06'")) == QStringLiteral("MAL");
    }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return contientTexte(&types, QStringLiteral("Maladie")); }, 15000));
    // Whole days without decimals, the circuit's steps by their labels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contientTexte(&o, QStringLiteral("— Maladie (2 j)")); }, 15000));
    EXPECT_TRUE(contientTexte(&o, QStringLiteral("(En attente)")));
    EXPECT_FALSE(contientTexte(&o, QStringLiteral("en_attente")));
}

// The requests export opens in each of its five formats with the texts as typed.
TEST_F(EcransCongesTest, ExportDesDemandesCinqFormats)
{
    // The table is built once from the loaded tab, then written in each format and read back by a
    // reader suited to that format. Comparisons use the table's own cells, so they check the
    // writing and not the wording.
    OngletDemandesConge o(nullptr, base());
    o.show();
    ASSERT_TRUE(attendre(o));
    // Needs the tab to have finished loading, since its rows are what gets exported.
    const TableauExport t = o.tableauExport();
    ASSERT_EQ(t.lignes.size(), 1);
    const QString employe = t.lignes.at(0).at(0).toString();
    ASSERT_TRUE(employe.contains(QStringLiteral("<b>x</b>")));
    const QString statut = t.lignes.at(0).at(6).toString();
    // The text of an XML document, its markup read (fails on malformed XML).
    const auto texteXml = [](const QByteArray& octets) {
        // Escaped characters come back decoded, so "<script>" is found as typed. A newline is
        // added after each run of text, so a value is matched only if it sits in a single run. On
        // malformed XML the error takes the place of the text and is shown by the failing check.
        QXmlStreamReader xml(octets);
        QString texte;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::Characters)
                texte += xml.text().toString() + u'\n';
        return xml.hasError() ? QStringLiteral("(XML invalide : ") + xml.errorString() + u')' : texte;
    };
    QTemporaryDir dossier;
    for (const FormatExport f : formatsExport()) {
        const QByteArray octets = genererOctetsExport(t, f);
        const std::string nom = extensionFormatExport(f).toStdString();
        switch (f) {
        case FormatExport::pdf: {
            const QString chemin = dossier.filePath(QStringLiteral("demandes.pdf"));
            QFile fichier(chemin);
            ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write(octets);
            fichier.close();
            QProcess verif;
            // An exit code of 0 means qpdf found neither errors nor warnings. Both this tool and
            // pdftotext must be installed: if one cannot start, waitForFinished() gives false and
            // the test stops.
            verif.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), chemin});
            ASSERT_TRUE(verif.waitForFinished(30000));
            EXPECT_EQ(verif.exitCode(), 0) << verif.readAllStandardOutput().toStdString();
            QProcess texte;
            // The "-" sends the text to standard output, where it is read as UTF-8.
            texte.start(QStringLiteral("pdftotext"), {chemin, QStringLiteral("-")});
            ASSERT_TRUE(texte.waitForFinished(30000));
            const QString contenu = QString::fromUtf8(texte.readAllStandardOutput());
            // Looks for short pieces rather than whole cells, because a cell wrapped on the page
            // comes out over several lines.
            EXPECT_TRUE(contenu.contains(QStringLiteral("Congé annuel")) && contenu.contains(QStringLiteral("<b>x</b>"))) << contenu.toStdString();
            break;
        }
        case FormatExport::excel:
        case FormatExport::csv: {
            // Both formats go back through the import reader, which is given a file name with the
            // matching extension. One record is expected, so the heading row must not be counted
            // as data.
            const QList<EnregistrementImport> r = lireFichierImport(octets, QStringLiteral("demandes.") + extensionFormatExport(f));
            ASSERT_EQ(r.size(), 1) << nom;
            EXPECT_EQ(r.first().value(QStringLiteral("employe")), employe) << nom;
            EXPECT_EQ(r.first().value(QStringLiteral("motif")), QStringLiteral("<script>x</script>")) << nom;
            EXPECT_EQ(r.first().value(QStringLiteral("statut")), statut) << nom;
            break;
        }
        case FormatExport::word: {
            // A Word file is a ZIP archive whose main text is in word/document.xml, so that entry
            // is taken out and read as XML.
            LectureZip zip(octets, QStringLiteral("illisible"));
            const QString texte = texteXml(zip.lire(QStringLiteral("word/document.xml"), 1 << 26, QStringLiteral("trop")));
            EXPECT_TRUE(texte.contains(employe) && texte.contains(QStringLiteral("<script>x</script>"))) << texte.toStdString();
            break;
        }
        case FormatExport::xml: {
            const QString texte = texteXml(octets);
            EXPECT_TRUE(texte.contains(employe) && texte.contains(QStringLiteral("<script>x</script>"))) << texte.toStdString();
            break;
        }
        }
    }
}

} // namespace
