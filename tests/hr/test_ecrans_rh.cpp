/*
 * Drives the HR tabs, forms and dialogs the way a user would, against a test database, and checks
 * labels, enabled buttons and stored rows. Before each test the fixture empties the HR tables,
 * logs in and inserts one employee plus the rows the tabs display. Screens load in the background,
 * so a test waits for a number of finished loads or for a load signal before it reads a widget.
 * Forms are answered by a timer armed before the call that opens them: it finds the dialog by its
 * title, fills it and saves it. Static hooks replace the file picker and the viewers, so what
 * would be opened is recorded instead.
 */
#include "hr/ecrans/dialogue_documents_employe.h"
#include "hr/ecrans/ecran_affectations.h"
#include "hr/ecrans/ecran_elements_paie.h"
#include "hr/ecrans/ecran_heures_sup.h"
#include "hr/ecrans/ecran_rapport_mensuel_rh.h"
#include "hr/ecrans/ecran_recrutement.h"
#include "hr/ecrans/ecran_tableau_bord_rh.h"
#include "hr/ecrans/formulaire_employe.h"
#include "kit/composants/champ_date.h"
#include "hr/ecrans/onglets/onglet_employes.h"
#include "hr/ecrans/onglets/onglet_equipements.h"
#include "hr/ecrans/onglets/onglet_evaluations.h"
#include "hr/ecrans/onglets/onglet_formations.h"
#include "hr/ecrans/onglets/onglet_promotions.h"
#include "hr/ecrans/onglets/onglet_sanctions.h"
#include "hr/ecrans/onglets/onglet_structure.h"

#include "admin/outils_ecrans_test.h"
#include "hr/outils_test_rh.h"

#include "core/donnees/dossier_fichiers.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <tuple>
#include <QToolButton>

using namespace ecrans_test;

namespace {

// A button under `racine` by its text or tooltip; null when absent.
QAbstractButton* trouver(QWidget* racine, const QString& texte, int rang = 0)
{
    // The counter only goes down on a matching button, because && skips rang-- when neither text
    // nor tooltip fits. With rang = 1, the first match tests 1 == 0 and leaves 0, and the second
    // match is returned.
    for (QAbstractButton* b : racine->findChildren<QAbstractButton*>())
        if ((b->text() == texte || b->toolTip() == texte) && rang-- == 0)
            return b;
    return nullptr;
}

// The count covers all loads since the tab was built and is never reset. After each reload the
// caller must therefore ask for one more (2, then 3, and so on); asking for 1 again would return
// at once, with the previous data still on screen. Gives false after 15 seconds.
bool attendre(const OngletParametres& o, int n = 1)
{
    return QTest::qWaitFor([&] { return o.chargementsTermines() >= n; }, 15000);
}

// Runs `remplir` on the next form dialog titled `titre`, then saves it.
void repondreFormulaire(const QString& titre, std::function<void(QWidget*)> remplir = {})
{
    // The closure is held through a shared pointer that it also captures, so it stays alive after
    // this function has returned and can schedule itself again.
    auto essai = std::make_shared<std::function<void()>>();
    *essai = [=] {
        // The dialog does not exist yet when this is armed, hence the search repeated every 20 ms.
        // There is no deadline here: if the title never shows up, it is the caller's own wait that
        // fails.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == titre) {
                if (remplir)
                    remplir(w);
                // The employee form is saved through its method. Another dialog needs a push
                // button whose object name is "enregistrer"; without one it is filled but not
                // saved.
                if (auto* d = qobject_cast<FormulaireEmploye*>(w))
                    d->enregistrer();
                else if (auto* b = w->findChild<QPushButton*>(QStringLiteral("enregistrer")))
                    b->click();
                // Leaves without rearming, so one call answers one dialog. If the save is refused
                // the form stays open and nothing retries it, which the refusal tests below rely
                // on.
                return;
            }
        QTimer::singleShot(20, *essai);
    };
    QTimer::singleShot(20, *essai);
}

TEST(ReponsesOuiNon, LuesRogneesEnMinuscules)
{
    EXPECT_TRUE(reponseOui(QStringLiteral("  OUI ")));
    // The whole word is required; its initial is not enough.
    EXPECT_FALSE(reponseOui(QStringLiteral("o")));
    EXPECT_TRUE(reponseNon(QStringLiteral("NON")));
    EXPECT_FALSE(reponseNon(QString())); // an empty taxable field counts as "oui"
}

class EcransRhTest : public TestAvecBase {
protected:
    // The order matters: the base class makes the connection available, the tables are emptied,
    // and the employee is inserted before the rows that carry its id.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderTablesRh(base());
        connecter(droitsRh);
        // The last argument is an SQL literal and brings its own quotes; the form test reads the
        // number back as 0102, leading zero included.
        employe = employeDirect(base(), QStringLiteral("Koffi"), QStringLiteral("Awa"), QStringLiteral("telephone"), QStringLiteral("'0102'"));
        base().executer(QStringLiteral("INSERT INTO rh_evaluations (employe_id, date_evaluation, note_discipline, note_globale, statut) VALUES (:e, '2025-01-10', 4, 4, 'brouillon')"), {{"e", employe}});
        base().executer(QStringLiteral("INSERT INTO rh_types_sanction (code, libelle) VALUES ('AVT', 'Avertissement')"));
        // The type is fetched by a subquery without a WHERE, which works only while its table
        // holds a single row. Seeding a second sanction type here would make this insert fail; the
        // same goes for the equipment type, the job and the bonus type below.
        base().executer(QStringLiteral("INSERT INTO rh_sanctions (employe_id, type_sanction_id, date_sanction, duree_jours) VALUES (:e, (SELECT id FROM rh_types_sanction), '2025-01-02', 2)"), {{"e", employe}});
        base().executer(QStringLiteral("INSERT INTO rh_formations (titre, date_debut, budget) VALUES ('Excel', '2025-02-01', 150000)"));
        base().executer(QStringLiteral("INSERT INTO rh_types_equipement (code, libelle) VALUES ('PC', 'Ordinateur')"));
        base().executer(QStringLiteral("INSERT INTO rh_equipements (code, type_equipement_id, libelle, statut) VALUES ('E1', (SELECT id FROM rh_types_equipement), 'Portable', 'disponible')"));
        base().executer(QStringLiteral("INSERT INTO rh_postes (titre) VALUES ('Chef')"));
        base().executer(QStringLiteral("INSERT INTO rh_promotions (employe_id, nouveau_poste_id, nouveau_salaire, date_effet) VALUES (:e, (SELECT id FROM rh_postes), 300000, '2025-01-01')"), {{"e", employe}});
        // Raw values such as "nuit", "en_attente" and an ISO date are stored on purpose:
        // OngletsSelonLesDroits checks that no label shows them in that form.
        base().executer(QStringLiteral("INSERT INTO rh_heures_supplementaires (employe_id, date, nombre_heures, type, taux_majoration, montant, statut) VALUES (:e, '2025-01-03', 2, 'nuit', 50, 3750, 'en_attente')"), {{"e", employe}});
        base().executer(QStringLiteral("INSERT INTO rh_types_prime (code, libelle) VALUES ('P1', 'Rendement')"));
        base().executer(QStringLiteral("INSERT INTO rh_primes_employe (employe_id, type_prime_id, montant, periode, statut) VALUES (:e, (SELECT id FROM rh_types_prime), 15000, '2026-03', 'en_attente')"), {{"e", employe}});
        base().executer(QStringLiteral("INSERT INTO rh_offres_emploi (titre, nombre_postes, statut) VALUES ('Vendeur', 1, 'publiee')"));
        base().executer(QStringLiteral("INSERT INTO rh_departements (nom) VALUES ('Ventes')"));
    }
    void TearDown() override
    {
        // The toast manager is a single shared instance, so its toasts are closed here rather than
        // left on screen for the next test.
        GestionnaireToast::instance().toutFermer();
        TestAvecBase::TearDown();
        ecrans_test::deconnecter();
    }
    // Id of the seeded employee, set again by SetUp for each test.
    qint64 employe = 0;
};

// Each tab with every right, then with reading rights only: the same controls, disabled.
TEST_F(EcransRhTest, OngletsSelonLesDroits)
{
    struct Cas {
        QString nom;
        // A factory rather than an instance, since each tab is built twice, once under each set of
        // rights.
        std::function<OngletParametres*()> creer;
        QStringList controles;
        QStringList lecture; // rights of a user who may only look
    };
    BaseDonnees& b = base();
    // The limited right often comes from a neighbouring area: evaluations is opened with
    // rh.formations.manage and formations with rh.evaluations.manage. That must be enough to load
    // the tab without error, but not to enable its buttons.
    const QList<Cas> cas{
        {"employes", [&] { return new OngletEmployes(nullptr, b); }, {"Nouvel employé", "Modifier", "Supprimer"}, {"rh.employes.view"}},
        {"structure", [&] { return new OngletStructure(nullptr, b); }, {"Ajouter", "Modifier", "Supprimer"}, {"rh.employes.view"}},
        {"affectations", [&] { return new EcranAffectations(nullptr, b); }, {"Nouvelle affectation"}, {"rh.employes.view"}},
        {"evaluations", [&] { return new OngletEvaluations(nullptr, b); }, {"Notes par défaut", "Nouvelle évaluation", "Finaliser", "Modifier", "Supprimer"},
         {"rh.formations.manage"}},
        {"sanctions", [&] { return new OngletSanctions(nullptr, b); }, {"Nouveau type", "Nouvelle sanction", "Modifier", "Supprimer"}, {"rh.formations.manage"}},
        {"promotions", [&] { return new OngletPromotions(nullptr, b); }, {"Nouvelle promotion", "Modifier", "Supprimer"}, {"rh.formations.manage"}},
        {"formations", [&] { return new OngletFormations(nullptr, b); }, {"Nouvelle formation", "Modifier", "Supprimer", "Ajouter un participant"},
         {"rh.evaluations.manage"}},
        {"equipements", [&] { return new OngletEquipements(nullptr, b); }, {"Nouveau type", "Nouvel équipement", "Remettre à un employé", "Modifier", "Supprimer"},
         {"rh.evaluations.manage"}},
        {"heures_sup", [&] { return new EcranHeuresSup(nullptr, b); }, {"Déclarer", "Modifier", "Supprimer"}, {"rh.paie.valider"}},
        {"primes", [&] { return new EcranElementsPaie(typesElementsPaie().at(0), nullptr, b); }, {"Nouveau type", "Ajouter", "Modifier", "Supprimer"},
         {"rh.paie.valider"}},
        {"recrutement", [&] { return new EcranRecrutement(nullptr, b); }, {"Nouvelle offre", "Modifier", "Supprimer"}, {"rh.recrutement.valider"}},
    };
    for (const Cas& c : cas) {
        for (const bool tous : {true, false}) {
            // The session is switched before the tab is created, so that its very first load
            // already runs under the rights being tested.
            connecter(tous ? droitsRh : c.lecture);
            // Built without a parent, so the unique_ptr is the only owner and the tab is destroyed
            // before the next session switch.
            std::unique_ptr<OngletParametres> o(c.creer());
            o->resize(1000, 600);
            o->show();
            ASSERT_TRUE(attendre(*o)) << c.nom.toStdString();
            EXPECT_FALSE(o->erreur()) << c.nom.toStdString() << " " << o->erreur().value_or(QString()).toStdString();
            for (const QString& t : c.controles) {
                QAbstractButton* bouton = trouver(o.get(), t);
                ASSERT_NE(bouton, nullptr) << c.nom.toStdString() << " : " << t.toStdString();
                // A missing right must disable the button, not remove it: the presence check above
                // runs in both passes and only the enabled state follows `tous`. Where a label
                // occurs several times, as on table rows, only the first button found is examined.
                EXPECT_EQ(bouton->isEnabled(), tous) << c.nom.toStdString() << " : " << t.toStdString();
            }
            // Days, months, figures and codes as the interface writes them, never as stored.
            static const QRegularExpression brut(QStringLiteral(R"(\d{4}-\d\d|\d\.\d|\b(en_attente|publiee|disponible|nuit)\b)"));
            // One match anywhere in a label is a failure: "2025-01-03" is caught by the year-month
            // part and "4.0" by the decimal point, while "03/01/2025" and "4,0" pass. Only QLabel
            // texts are read, not those of buttons or fields.
            for (QLabel* l : o->findChildren<QLabel*>())
                EXPECT_FALSE(l->text().contains(brut)) << c.nom.toStdString() << " : " << l->text().toStdString();
            // Both passes would use the same capture name, so only the one with full rights is
            // kept.
            if (tous)
                capturer(o.get(), QStringLiteral("rh_") + c.nom);
        }
    }
}

TEST_F(EcransRhTest, ValiderSeulEtSupprimerSeul)
{
    // A right to validate must not bring the right to edit with it: the validation button is
    // enabled while Supprimer, or Modifier for evaluations, stays disabled.
    connecter({QStringLiteral("rh.paie.valider")});
    {
        EcranHeuresSup o(nullptr, base());
        ASSERT_TRUE(attendre(o));
        EXPECT_TRUE(trouver(&o, QStringLiteral("Valider"))->isEnabled());
        EXPECT_FALSE(trouver(&o, QStringLiteral("Supprimer"))->isEnabled());
    }
    connecter({QStringLiteral("rh.evaluations.valider")});
    OngletEvaluations e(nullptr, base());
    ASSERT_TRUE(attendre(e));
    EXPECT_TRUE(trouver(&e, QStringLiteral("Finaliser"))->isEnabled());
    EXPECT_FALSE(trouver(&e, QStringLiteral("Modifier"))->isEnabled());
}

TEST_F(EcransRhTest, EmployesPagesEtCorbeille)
{
    // Twenty employees on top of the seeded one make 21. The footer "1 / 2" and the single row
    // left on the second page follow from pages of 20.
    for (int i = 0; i < 20; ++i)
        employeDirect(base(), QStringLiteral("Nom%1").arg(i, 2, 10, QChar(u'0')));
    OngletEmployes o(nullptr, base());
    o.resize(1000, 700);
    o.show();
    ASSERT_TRUE(attendre(o));
    EXPECT_EQ(o.findChild<QLabel*>(QStringLiteral("numeroPage"))->text(), "1 / 2");
    EXPECT_EQ(o.findChild<QLabel*>(QStringLiteral("total"))->text(), "21 employé(s)");
    capturer(&o, QStringLiteral("rh_employes_page"));
    o.changerPage(1);
    ASSERT_TRUE(attendre(o, 2));
    EXPECT_EQ(o.donnees().lignes.size(), 1);
    // The only row of the last page goes to the trash: "3 / 2"-like footer until the user moves back.
    base().executer(QStringLiteral("UPDATE rh_employes SET deleted_at = NOW() WHERE id = :i"), {{"i", o.donnees().lignes.first().id}});
    o.actualiser();
    ASSERT_TRUE(attendre(o, 3));
    // The 20 remaining employees fit on one page, but the screen keeps its page number: hence "2 /
    // 1", no rows and the empty message. The previous button must stay enabled, as it is the way
    // back.
    EXPECT_EQ(o.findChild<QLabel*>(QStringLiteral("numeroPage"))->text(), "2 / 1");
    EXPECT_TRUE(o.findChild<QToolButton*>(QStringLiteral("pagePrecedente"))->isEnabled());
    EXPECT_TRUE(textesVisibles(&o).contains(QStringLiteral("Aucun employé.")));
    o.choisirVue(true);
    ASSERT_TRUE(attendre(o, 4));
    // The trash holds just the row deleted above, and its rows offer Restaurer.
    EXPECT_EQ(o.donnees().total, 1);
    EXPECT_NE(trouver(&o, QStringLiteral("Restaurer")), nullptr);
    connecter({QStringLiteral("rh.employes.view")});
    o.choisirVue(false);
    ASSERT_TRUE(attendre(o, 5));
    // With viewing rights alone the trash button is absent altogether, whereas the button for a
    // new employee is present but disabled. The load triggered by the change of view is what
    // applies the new rights.
    EXPECT_EQ(o.findChild<QPushButton*>(QStringLiteral("vueCorbeille")), nullptr);
    EXPECT_FALSE(o.findChild<QPushButton*>(QStringLiteral("nouvelEmploye"))->isEnabled());
}

TEST_F(EcransRhTest, FormulaireEmployeAllerRetour)
{
    OngletEmployes o(nullptr, base());
    o.show();
    ASSERT_TRUE(attendre(o));
    // Armed before the form is opened below. The static_cast rests on the window title alone, so
    // this title must belong to a FormulaireEmploye.
    repondreFormulaire(QStringLiteral("Modifier l'employé"), [](QWidget* w) {
        auto* f = static_cast<FormulaireEmploye*>(w);
        EXPECT_EQ(f->champ(QStringLiteral("Nom *"))->text(), "Koffi");
        EXPECT_EQ(f->champ(QStringLiteral("Téléphone"))->text(), "0102");
        // The quotes and ":x", which looks like a bound parameter, must reach the column
        // unchanged; only the outer spaces are removed.
        f->champ(QStringLiteral("Lieu de naissance"))->setText(QStringLiteral("  Abidjan 'Plateau' :x "));
        f->champ(QStringLiteral("Nombre d'enfants"))->setText(QStringLiteral(" 3 "));
        // The field takes an ISO date but displays day first: 1990-05-04 reads 04/05/1990, then is
        // stored as ISO again.
        f->date(QStringLiteral("Naissance"))->definirIso(QStringLiteral("1990-05-04"));
        EXPECT_EQ(f->date(QStringLiteral("Naissance"))->text(), "04/05/1990");
        EXPECT_TRUE(f->date(QStringLiteral("Naissance"))->calendarPopup());
        capturer(f, QStringLiteral("rh_formulaire_employe"));
    });
    o.ouvrirFormulaireEmploye(employe);
    ASSERT_TRUE(attendreToast(QStringLiteral("Employé mis à jour.")));
    // A single string checks three columns, and since CONCAT yields NULL as soon as one part is
    // NULL, a column left unfilled would fail too.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT CONCAT(lieu_naissance, '|', nombre_enfants, '|', date_naissance) FROM rh_employes WHERE id = :i"), {{"i", employe}}),
              "Abidjan 'Plateau' :x|3|1990-05-04");
    // A refused save keeps the form open with what was typed, the message under its field.
    struct Vu {
        bool visible = false;
        QString refus, fonction;
        bool focusEnfants = false;
    };
    // A snapshot, because the form is rejected in the same callback that reads it and the
    // assertions run once it has gone. It stays empty until a refusal is seen, which is what the
    // wait below tests.
    std::optional<Vu> vu;
    // QPointer becomes null by itself when the form is destroyed, so `!refuse` later means closed
    // and deleted, not merely hidden.
    QPointer<FormulaireEmploye> refuse;
    auto verifier = std::make_shared<std::function<void()>>();
    *verifier = [&, verifier] {
        if (!refuse)
            return;
        // The refusal text stays empty until the save has been answered, so the check is repeated
        // every 20 ms.
        if (refuse->refus().isEmpty()) {
            QTimer::singleShot(20, *verifier);
            return;
        }
        // The values follow the order of the members of Vu. focusWidget() gives the child that
        // last received the focus inside the form, so the comparison holds even if the window is
        // not the active one.
        vu = Vu{refuse->isVisible(), refuse->refus(), refuse->champ(QStringLiteral("Fonction"))->text(),
                refuse->focusWidget() == refuse->champ(QStringLiteral("Nombre d'enfants"))};
        capturer(refuse, QStringLiteral("rh_formulaire_employe_refus"));
        // Closes the form without saving, so the employee row is still intact for the date cases
        // below.
        refuse->reject();
    };
    repondreFormulaire(QStringLiteral("Modifier l'employé"), [&](QWidget* w) {
        refuse = static_cast<FormulaireEmploye*>(w);
        refuse->champ(QStringLiteral("Nombre d'enfants"))->setText(QStringLiteral("1,5"));
        refuse->champ(QStringLiteral("Fonction"))->setText(QStringLiteral("Caissière"));
        // Scheduled from inside the filler, because repondreFormulaire saves as soon as this
        // lambda returns; the first look at the result comes 20 ms later.
        QTimer::singleShot(20, *verifier);
    });
    o.ouvrirFormulaireEmploye(employe);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vu.has_value() && !refuse; }, 20000));
    EXPECT_TRUE(vu->visible);
    EXPECT_EQ(vu->refus, "Le nombre d'enfants ne peut pas être négatif.");
    EXPECT_TRUE(vu->focusEnfants);
    EXPECT_EQ(vu->fonction, "Caissière");

    // Dates refused at their field, the form open with what was typed: one that does not
    // exist before anything is sent, a departure before the hire date by the service.
    struct CasDate {
        const char* embauche;
        // Digits alone, as typed: the field supplies the slashes, so 31022021 is displayed as
        // 31/02/2021.
        const char* departTape;
        const char* refus;
    };
    const CasDate casDates[] = {
        {"2020-01-01", "31022021", "« Départ » : « 31/02/2021 » n'est pas une date qui existe (JJ/MM/AAAA)."},
        {"2026-12-01", "01012020", "La date de départ ne peut pas précéder la date d'embauche."},
    };
    // COALESCE keeps the string readable when a date is missing: without it one NULL would turn
    // the whole CONCAT into NULL. An employee with neither date gives a text ending in "|-|-".
    auto etatEnBase = [&] {
        return valeurSql(base(), QStringLiteral("SELECT CONCAT(statut, '|', COALESCE(date_embauche, '-'), '|', COALESCE(date_depart, '-')) "
                                                "FROM rh_employes WHERE id = :i"),
                         {{"i", employe}});
    };
    const QString avant = etatEnBase();
    for (const CasDate& c : casDates) {
        std::optional<QString> refusDate;
        bool focusDepart = false;
        QString texteDepart;
        QPointer<FormulaireEmploye> formulaire;
        auto attendreRefus = std::make_shared<std::function<void()>>();
        *attendreRefus = [&, attendreRefus] {
            if (!formulaire)
                return;
            // The same polling serves both cases, whether the form refuses at once or only after
            // the service has answered.
            if (formulaire->refus().isEmpty()) {
                QTimer::singleShot(20, *attendreRefus);
                return;
            }
            refusDate = formulaire->refus();
            focusDepart = formulaire->focusWidget() == formulaire->date(QStringLiteral("Départ"));
            texteDepart = formulaire->date(QStringLiteral("Départ"))->text();
            formulaire->reject();
        };
        repondreFormulaire(QStringLiteral("Modifier l'employé"), [&](QWidget* w) {
            formulaire = static_cast<FormulaireEmploye*>(w);
            formulaire->date(QStringLiteral("Embauche"))->definirIso(QString::fromLatin1(c.embauche));
            auto* depart = formulaire->date(QStringLiteral("Départ"));
            depart->setFocus();
            // Typed key by key so that 31 February, which no QDate can hold, reaches the field as
            // text.
            QTest::keyClicks(depart, QString::fromLatin1(c.departTape));
            QTimer::singleShot(20, *attendreRefus);
        });
        o.ouvrirFormulaireEmploye(employe);
        ASSERT_TRUE(QTest::qWaitFor([&] { return refusDate.has_value() && !formulaire; }, 20000)) << c.departTape;
        // The messages contain accents and guillemets and must be decoded as UTF-8; Latin-1 is
        // enough for the dates, which are plain digits.
        EXPECT_EQ(*refusDate, QString::fromUtf8(c.refus));
        EXPECT_TRUE(focusDepart) << c.departTape;
        // Taking out the slashes gives back the typed digits, which shows that the refusal neither
        // cleared nor corrected the field.
        EXPECT_EQ(texteDepart.remove(u'/'), QString::fromLatin1(c.departTape));
    }
    // Compared once after both cases: a refused save must leave status, hire date and departure
    // date as they were.
    EXPECT_EQ(etatEnBase(), avant);
}

TEST_F(EcransRhTest, DocumentsAjoutesOuvertsSupprimes)
{
    // One folder plays the application's file store, the other the place the user picks from; both
    // are deleted when the test ends.
    QTemporaryDir dossier, sources;
    definirReglageDossierFichiers(dossier.path());
    // The extension is in capitals on purpose, see the check on the opened path.
    const QString source = sources.filePath(QStringLiteral("cni.PDF"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 piece");
    }
    QStringList ouverts;
    // Static hooks in place of the real viewer and file picker: the first records the path it is
    // given, the second always picks the file written above.
    DialogueDocumentsEmploye::ouvreur() = [&](const QString& chemin) { ouverts << chemin; return true; };
    DialogueDocumentsEmploye::choixFichier() = [&](QWidget*) { return source; };
    DialogueDocumentsEmploye d(employe, QStringLiteral("Koffi Awa"), true, nullptr, base());
    // The spy is connected before show(), and wait() needs a signal emitted after it is called, so
    // the first load must still be pending at that point.
    QSignalSpy charge(&d, &DialogueDocumentsEmploye::charge);
    d.show();
    ASSERT_TRUE(charge.wait(10000));
    EXPECT_TRUE(textesVisibles(&d).contains(QStringLiteral("Aucun document.")));
    repondreFormulaire(QStringLiteral("Nouveau document"), [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("t"))->setText(QStringLiteral(" cni "));
    });
    d.ajouter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.documents().size() == 1; }, 10000));
    EXPECT_EQ(d.windowTitle(), "Documents — Koffi Awa");
    capturer(&d, QStringLiteral("rh_documents"));
    d.ouvrir(d.documents().first());
    ASSERT_EQ(ouverts.size(), 1);
    // The source ends in ".PDF", so a path ending in ".pdf" cannot be the source itself: what is
    // opened is the stored copy, under a lower-case extension.
    EXPECT_TRUE(ouverts.first().endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(QFile::exists(ouverts.first()));
    // A stored path leaving the files folder opens nothing.
    DocumentEmploye hostile = d.documents().first();
    hostile.chemin = QStringLiteral("../x.pdf");
    d.ouvrir(hostile);
    EXPECT_EQ(ouverts.size(), 1);
    d.supprimer(d.documents().first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.documents().isEmpty(); }, 10000));
    // The setting is cleared while the temporary folder still exists, so that later code is not
    // left pointing at a deleted path.
    definirReglageDossierFichiers(std::nullopt);
    DialogueDocumentsEmploye lecture(employe, QStringLiteral("Koffi Awa"), false, nullptr, base());
    // Without the right to manage, the dialog does not create the add button at all, unlike the
    // tabs, which disable theirs.
    EXPECT_EQ(lecture.findChild<QPushButton*>(QStringLiteral("ajouter")), nullptr);
}

TEST_F(EcransRhTest, DocumentsDepuisLaLigneEtDepartementCree)
{
    QList<std::tuple<qint64, QString, bool>> ouverts;
    // The hook is shared by every OngletEmployes, so the previous one is kept and put back once
    // the tab has been tested.
    const auto ancien = OngletEmployes::ouvreurDocuments();
    OngletEmployes::ouvreurDocuments() = [&](QWidget*, qint64 id, const QString& nom, bool gerer) { ouverts.append({id, nom, gerer}); };
    connecter({QStringLiteral("rh.employes.view")});
    {
        OngletEmployes o(nullptr, base());
        o.show();
        ASSERT_TRUE(attendre(o));
        cliquer(trouver(&o, QStringLiteral("Documents")));
        ASSERT_EQ(ouverts.size(), 1);
        // The dialog receives the first name before the surname, and `false` for managing, since
        // the session only holds the viewing right.
        EXPECT_EQ(ouverts.first(), std::make_tuple(employe, QStringLiteral("Awa Koffi"), false));
    }
    OngletEmployes::ouvreurDocuments() = ancien;
    connecter(droitsRh);
    OngletStructure s(nullptr, base());
    s.show();
    ASSERT_TRUE(attendre(s));
    repondreFormulaire(QStringLiteral("Nouveau département"), [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("nom"))->setText(QStringLiteral("  Logistique "));
    });
    // An empty optional asks for a new department rather than an edit.
    s.editerDepartement(std::nullopt);
    ASSERT_TRUE(attendreToast(QStringLiteral("Département créé.")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.departements().size() == 2; }, 10000));
    // Inserted after the seeded "Ventes" yet listed before it: the list is not in insertion order,
    // and the outer spaces typed in the form are gone.
    EXPECT_EQ(s.departements().first().nom, "Logistique");
}

TEST_F(EcransRhTest, RecrutementDetailDeLOffre)
{
    EcranRecrutement r(nullptr, base());
    r.resize(1000, 600);
    r.show();
    ASSERT_TRUE(attendre(r));
    ASSERT_EQ(r.offres().size(), 1);
    r.selectionner(r.offres().first().id);
    ASSERT_TRUE(attendre(r, 2));
    ASSERT_TRUE(r.selection());
    EXPECT_TRUE(textesVisibles(&r).contains(QStringLiteral("Aucune candidature.")));
    EXPECT_TRUE(trouver(&r, QStringLiteral("Candidature"))->isEnabled());
    capturer(&r, QStringLiteral("rh_recrutement_detail"));
    // The offer deleted elsewhere: the next reload comes back to the list.
    base().executer(QStringLiteral("DELETE FROM rh_offres_emploi"));
    // Selecting the same id again serves as the reload. The id no longer exists, so the selection
    // ends up empty instead of keeping the old detail on screen.
    r.selectionner(r.selection()->id);
    ASSERT_TRUE(attendre(r, 3));
    EXPECT_FALSE(r.selection());
    EXPECT_TRUE(textesVisibles(&r).contains(QStringLiteral("Aucune offre d'emploi.")));
}

TEST_F(EcransRhTest, TableauDeBordEtRapport)
{
    {
        EcranTableauBordRh t(nullptr, base());
        QSignalSpy charge(&t, &EcranTableauBordRh::charge);
        t.resize(1000, 800);
        t.show();
        ASSERT_TRUE(charge.wait(10000));
        ASSERT_TRUE(t.indicateurs());
        EXPECT_EQ(t.indicateurs()->employesActifs, 1);
        // Rates with the interface's decimal mark, never a raw "0.0".
        for (QLabel* l : t.findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QRegularExpression(QStringLiteral(R"(\d\.\d)")))) << l->text().toStdString();
        capturer(&t, QStringLiteral("rh_tableau_bord"));
    }
    connecter({QStringLiteral("rh.rapports.view")});
    EcranTableauBordRh refuse(nullptr, base());
    // The refusal is known as soon as the screen is constructed, with no show() and no wait.
    EXPECT_EQ(refuse.erreur(), QStringLiteral("Droit « rh.dashboard » requis."));
    EcranRapportMensuelRh r(nullptr, base());
    QSignalSpy charge(&r, &EcranRapportMensuelRh::charge);
    r.resize(1000, 800);
    r.show();
    ASSERT_TRUE(charge.wait(10000));
    ASSERT_TRUE(r.analyse());
    capturer(&r, QStringLiteral("rh_rapport"));
    // The month is picked and shown as the user writes it; the service reads "AAAA-MM".
    r.champPeriode()->setDate(QDate(2026, 2, 14));
    EXPECT_EQ(r.champPeriode()->text(), QStringLiteral("02/2026"));
    r.chargerRapportMensuelRh();
    // A second wait on the same spy needs a new signal, so the first load cannot satisfy it.
    ASSERT_TRUE(charge.wait(10000));
    EXPECT_FALSE(r.erreur()) << r.erreur().value_or(QString()).toStdString();
    EXPECT_TRUE(r.analyse());
}

} // namespace
