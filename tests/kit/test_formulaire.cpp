/*
 * Drives real forms and dialogs through their widgets, then checks the values returned, the
 * refusals shown and the toasts raised. ouvrirFormulaire blocks, so a test first arms quandOuvert
 * with the user's actions, then opens the form and checks what comes back. DialogueSaisie::ouvrir
 * returns at once, so those tests act on the dialog directly. Widgets are found by object name,
 * which for a form field is its `cle`. Save actions run on a worker thread, so their outcome must
 * be awaited before it is read. The last test reads id and label pairs from the database.
 */
#include "core/donnees/base_donnees.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/formulaire.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/champs_formulaire.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/dialogue_saisie.h"
#include "support/base_test.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>

namespace {

// Runs `f` on the form dialog once it is open (ouvrirFormulaire blocks in its own loop).
template <class F> void quandOuvert(F f)
{
    // Must be armed before the blocking call, whose event loop then fires the timer. The timer
    // stops before `f` runs, because `f` may itself process events and would otherwise be entered
    // again. It is released with deleteLater since this code runs inside its own signal.
    auto* essai = new QTimer();
    essai->setInterval(10);
    QObject::connect(essai, &QTimer::timeout, [essai, f] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            essai->stop();
            essai->deleteLater();
            f(d);
        }
    });
    essai->start();
}

QList<OptionChoix> options(std::initializer_list<std::pair<qint64, const char*>> l)
{
    QList<OptionChoix> r;
    for (const auto& [id, libelle] : l)
        r << OptionChoix{QString(), id, QString::fromUtf8(libelle)};
    return r;
}

// One field for each way a value can start out: required and empty, text with outer blanks,
// several lines, a known choice, a choice with no options, an initial value that is no number, and
// an id missing from the options.
QList<ChampFormulaire> champs()
{
    return {
        {.cle = "nom", .libelle = "Nom", .requis = true},
        {.cle = "code", .libelle = "Code", .initial = QStringLiteral("  12 ")},
        {.cle = "note", .libelle = "Note", .lignes = 3},
        {.cle = "type", .libelle = "Type", .initial = QStringLiteral("2"), .options = options({{1, "Studio"}, {2, "Villa"}})},
        {.cle = "vide", .libelle = "Vide", .initial = QStringLiteral("7"), .options = QList<OptionChoix>()},
        {.cle = "abc", .libelle = "Abc", .initial = QStringLiteral("abc"), .options = options({{1, "Studio"}})},
        {.cle = "absent", .libelle = "Absent", .initial = QStringLiteral("99"), .options = options({{1, "Studio"}})},
    };
}

// std::nullopt (no choice) and an empty string (a text left blank) are different results, so the
// expected values are optionals.
ValeursFormulaire attendu(std::initializer_list<std::pair<const char*, std::optional<QString>>> l)
{
    ValeursFormulaire r;
    for (const auto& [cle, v] : l)
        r.insert(QString::fromLatin1(cle), v);
    return r;
}

TEST(Formulaire, ValeursRendues)
{
    QWidget parent;
    parent.show();
    QStringList libelles;
    QStringList affiches;
    // Capturing locals by reference works because ouvrirFormulaire returns only after the dialog
    // closes, while they are still alive.
    quandOuvert([&](QDialog* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
            libelles << l->text();
        // Read before the click below, which closes the form.
        for (const char* cle : {"type", "vide", "abc", "absent"})
            affiches << d->findChild<QComboBox*>(QString::fromLatin1(cle))->currentText();
        d->findChild<QLineEdit*>(QStringLiteral("nom"))->setText(QStringLiteral("A"));
        d->findChild<QPushButton*>(QStringLiteral("enregistrer"))->click();
    });
    const auto r = ouvrirFormulaire(&parent, QStringLiteral("Nouvelle chambre"), champs());
    ASSERT_TRUE(r);
    // Text comes back with its outer blanks. An id that is not among the options shows as "—" but
    // is still returned if the user leaves the field alone: "7" and "99" survive, whereas "abc",
    // which is no id, becomes nullopt.
    EXPECT_EQ(*r, attendu({{"nom", QStringLiteral("A")}, {"code", QStringLiteral("  12 ")}, {"note", QString("")}, {"type", QStringLiteral("2")},
                           {"vide", QStringLiteral("7")}, {"abc", std::nullopt}, {"absent", QStringLiteral("99")}}));
    EXPECT_TRUE(libelles.contains(QStringLiteral("Nom *")));
    EXPECT_TRUE(libelles.contains(QStringLiteral("Code")));
    EXPECT_EQ(affiches, (QStringList{"Villa", "—", "—", "—"}));
}

TEST(Formulaire, SaisiesChoixEtEntree)
{
    QWidget parent;
    parent.show();
    quandOuvert([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("nom"))->setText(QStringLiteral(" Chambre 1 "));
        QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("note")), QStringLiteral("ligne 1"));
        QTest::keyClick(d->findChild<QPlainTextEdit*>(QStringLiteral("note")), Qt::Key_Return); // kept by the field
        QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("note")), QStringLiteral("ligne 2"));
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the signal is sent by hand. Index 0 is the "—" entry and the options follow
        // from 1.
        auto choisir = [d](const char* cle, int index) {
            auto* liste = d->findChild<QComboBox*>(QString::fromLatin1(cle));
            liste->setCurrentIndex(index);
            Q_EMIT liste->activated(index);
        };
        choisir("type", 0);   // "—"
        choisir("absent", 1); // Studio
        // Has to come last, since Return in a single-line field saves and closes the form, unlike
        // in the multi-line note above.
        QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("code")), Qt::Key_Return); // Enter saves
    });
    const auto r = ouvrirFormulaire(&parent, QStringLiteral("Chambre"), champs());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value("nom"), std::optional<QString>(QStringLiteral(" Chambre 1 ")));
    EXPECT_EQ(r->value("note"), std::optional<QString>(QStringLiteral("ligne 1\nligne 2")));
    // Picking "—" clears the initial "2" to nullopt, and picking Studio replaces the unknown "99"
    // with "1".
    EXPECT_EQ(r->value("type"), std::nullopt);
    EXPECT_EQ(r->value("absent"), std::optional<QString>(QStringLiteral("1")));
}

// A date field of the form: a calendar in the user's format, read back as ISO;
// an optional one left empty gives "", a required one is never empty.
TEST(Formulaire, ChampsDateEnIso)
{
    QWidget parent;
    parent.show();
    // Covers a required date with a value, an empty optional one, a value carrying a time that a
    // date field drops, a required one with no value, which starts at today, and a date with time.
    const QList<ChampFormulaire> dates{
        champDate(QStringLiteral("debut"), QStringLiteral("Début"), QStringLiteral("2026-03-05"), true),
        champDate(QStringLiteral("fin"), QStringLiteral("Fin")),
        champDate(QStringLiteral("naissance"), QStringLiteral("Naissance"), QStringLiteral("1990-05-04 00:00:00")),
        champDate(QStringLiteral("jour"), QStringLiteral("Jour"), std::nullopt, true),
        champDateHeure(QStringLiteral("rdv"), QStringLiteral("Rendez-vous"), QStringLiteral("2026-03-05 09:30:00"), true),
    };
    QStringList affiches;
    bool calendriers = true;
    quandOuvert([&](QDialog* d) {
        for (const char* cle : {"debut", "fin", "naissance", "jour"}) {
            auto* champ = d->findChild<ChampDate*>(QString::fromLatin1(cle));
            // The null test turns a missing field into a failed expectation after the form closes,
            // instead of a crash inside the dialog's loop.
            calendriers = calendriers && champ && champ->calendarPopup();
            affiches << (champ ? champ->text() : QString());
        }
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("debut")), nullptr); // no text field asks for a typed date
        EXPECT_EQ(d->findChild<ChampDateHeure*>(QStringLiteral("rdv"))->text(), "05/03/2026 09:30");
        auto* debut = d->findChild<ChampDate*>(QStringLiteral("debut"));
        debut->setFocus();
        // Selects the first section, the day, so that typing replaces the date from its start:
        // 05/03/2026 becomes 27/03/2026.
        debut->setSelectedSection(debut->sectionAt(0));
        QTest::keyClicks(debut, QStringLiteral("27/03/2026")); // typed in the user's format
        d->findChild<QPushButton*>(QStringLiteral("enregistrer"))->click();
    });
    const auto r = ouvrirFormulaire(&parent, QStringLiteral("Période"), dates);
    ASSERT_TRUE(r);
    EXPECT_TRUE(calendriers);
    EXPECT_EQ(affiches, (QStringList{"05/03/2026", "—", "04/05/1990", QDate::currentDate().toString("dd/MM/yyyy")}));
    // The date and time value comes back to the minute: "2026-03-05 09:30:00" went in, "2026-03-05
    // 09:30" comes out.
    EXPECT_EQ(*r, attendu({{"debut", QStringLiteral("2026-03-27")}, {"fin", QString("")}, {"naissance", QStringLiteral("1990-05-04")},
                           {"jour", QDate::currentDate().toString(Qt::ISODate)}, {"rdv", QStringLiteral("2026-03-05 09:30")}}));
}

// A typed date that does not exist is refused at its field: the form stays open
// with the text kept and the focus there, and a date retyped is saved.
TEST(Formulaire, DateImpossibleRefuseeAuChamp)
{
    QWidget parent;
    parent.show();
    QString message, texte;
    bool focus = false;
    // Both attempts happen in one callback: the first click leaves the form open, the second
    // closes it. The message, text and focus are stored in between because retyping changes them.
    quandOuvert([&](QDialog* d) {
        auto* date = d->findChild<ChampDate*>(QStringLiteral("naissance"));
        date->setFocus();
        QTest::keyClicks(date, QStringLiteral("31/02/1990"));
        d->findChild<QPushButton*>(QStringLiteral("enregistrer"))->click();
        // Several labels can bear the name "refus", one to a field, so the visible one is picked.
        for (QLabel* l : d->findChildren<QLabel*>(QStringLiteral("refus")))
            if (l->isVisibleTo(d))
                message = l->text();
        texte = date->text();
        focus = d->focusWidget() == date;
        // Digits alone are enough, as the field places the slashes itself, and they replace the
        // refused text instead of adding to it.
        QTest::keyClicks(date, QStringLiteral("28021990"));
        d->findChild<QPushButton*>(QStringLiteral("enregistrer"))->click();
    });
    const auto r = ouvrirFormulaire(&parent, QStringLiteral("Fiche"), {champDate(QStringLiteral("naissance"), QStringLiteral("Naissance"),
                                                                                 QStringLiteral("1985-07-14"))});
    EXPECT_EQ(message, QStringLiteral("« Naissance » : « 31/02/1990 » n'est pas une date qui existe (JJ/MM/AAAA)."));
    EXPECT_EQ(texte, QStringLiteral("31/02/1990"));
    EXPECT_TRUE(focus);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value("naissance"), std::optional<QString>(QStringLiteral("1990-02-28")));
}

// A date field a screen places itself in the dialog is refused the same way.
TEST(Formulaire, DateImpossibleDansUnDialogueComposé)
{
    QWidget parent;
    parent.show();
    // Declared after `parent`, so it is destroyed first and leaves the parent's child list before
    // the parent goes. Otherwise the parent would try to delete an object on the stack.
    DialogueSaisie d(QStringLiteral("Nouvelle écriture"), 400, &parent);
    auto* date = new ChampDate(QStringLiteral("2026-12-28"), false);
    d.ajouter(date);
    bool confirme = false;
    // The callback runs only once the fields are accepted, so `confirme` tells a refusal from a
    // confirmation.
    d.ouvrir([&] { confirme = true; });
    date->setFocus();
    QTest::keyClicks(date, QStringLiteral("30022026"));
    d.boutonConfirmer()->click();
    EXPECT_FALSE(confirme);
    // The field was added without a name, so the message starts at the typed date, where a form
    // field would put its label first.
    EXPECT_EQ(d.refusAffiche(), QStringLiteral("« 30/02/2026 » n'est pas une date qui existe (JJ/MM/AAAA)."));
    EXPECT_EQ(date->text(), QStringLiteral("30/02/2026"));
    QTest::keyClicks(date, QStringLiteral("27022026"));
    d.boutonConfirmer()->click();
    EXPECT_TRUE(confirme);
    EXPECT_EQ(date->iso(), QStringLiteral("2026-02-27"));
}

// The labelled field of the settings forms as a date: ISO in and out, required with " *".
TEST(Formulaire, ChampSaisieDate)
{
    ChampSaisie facultatif(QStringLiteral("Fin"), QStringLiteral("2026-12-31"), {.date = true});
    ASSERT_TRUE(facultatif.dateSaisie());
    // In date mode the input widget is the date field itself and there is no line edit, so ligne()
    // is null and callers must allow for that.
    EXPECT_EQ(facultatif.saisie(), facultatif.dateSaisie());
    EXPECT_EQ(facultatif.ligne(), nullptr);
    EXPECT_EQ(facultatif.dateSaisie()->text(), "31/12/2026");
    EXPECT_EQ(facultatif.texte(), "2026-12-31");
    facultatif.definirTexte(QString());
    EXPECT_EQ(facultatif.texte(), "");
    // An ISO text naming an impossible day empties the optional field; it is neither moved to a
    // nearby date nor kept as text.
    facultatif.definirTexte(QStringLiteral("2026-02-30"));
    EXPECT_EQ(facultatif.texte(), "");
    // A required date cannot be empty, so with no initial value it starts at today.
    ChampSaisie requis(QStringLiteral("Début *"), QString(), {.date = true});
    EXPECT_EQ(requis.texte(), QDate::currentDate().toString(Qt::ISODate));
}

// The required name is still empty in all three cases, which shows that leaving the form is not
// held up by the checks made on saving. quandOuvert acts once, so it is armed again before each
// opening.
TEST(Formulaire, AnnulerOuFermerNeRendRien)
{
    QWidget parent;
    parent.show();
    quandOuvert([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("annuler"))->click(); });
    EXPECT_FALSE(ouvrirFormulaire(&parent, QStringLiteral("T"), champs()));
    quandOuvert([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(ouvrirFormulaire(&parent, QStringLiteral("T"), champs()));
    quandOuvert([](QDialog* d) { d->close(); });
    EXPECT_FALSE(ouvrirFormulaire(&parent, QStringLiteral("T"), champs()));
}

// What a refused form shows: the message, the field holding it and the focus.
struct Refus {
    QString message;
    QString champ; // object name of the field under which it shows, or "" for the foot
    QString focus;
};

// Finds the visible refusal and names the field it belongs to by looking for a named input under
// the same parent widget. This relies on each field and its message sharing a block of their own;
// with several inputs in that block, the last one found would win.
Refus refusDe(QDialog* d)
{
    Refus r;
    for (QLabel* l : d->findChildren<QLabel*>(QStringLiteral("refus"))) {
        if (l->isVisibleTo(d)) {
            r.message = l->text();
            const auto champs = l->parentWidget()->findChildren<QWidget*>();
            for (QWidget* w : champs) {
                if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w))
                    && !w->objectName().isEmpty())
                    r.champ = w->objectName();
            }
        }
    }
    // A message at the foot belongs to no field, so `champ` stays empty.
    if (auto* pied = d->findChild<QLabel*>(QStringLiteral("refusPied")); pied && pied->isVisibleTo(d))
        r.message = pied->text();
    // The dialog's own focusWidget is used because it remembers the focused child even when the
    // window is not the active one.
    r.focus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    return r;
}

TEST(Formulaire, RefusGardeLesSaisiesEtPlaceLeFocus)
{
    QWidget parent;
    parent.show();
    const QList<ChampFormulaire> liste{
        {.cle = "nom", .libelle = "Nom", .requis = true},
        {.cle = "code", .libelle = "Code", .colonne = QStringLiteral("magasins.codeMagasin")},
        {.cle = "ordre", .libelle = "Ordre", .nature = NatureChamp::Entier},
        {.cle = "taux", .libelle = "Taux", .nature = NatureChamp::Decimal},
    };
    QList<Refus> vus;
    QString premierFocus, ordreSaisi, tauxSaisi;
    int longueurCode = 0;
    std::atomic<int> appels = 0; // counted by the save on its worker, read by the UI thread
    // Four clicks on save: the first is stopped by the empty name before the save function is
    // called, the next three reach it as calls 1, 2 and 3. That is why the counter ends at 3 while
    // three refusals are collected.
    quandOuvert([&](QDialog* d) {
        premierFocus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        auto* ordre = d->findChild<QLineEdit*>(QStringLiteral("ordre"));
        QTest::keyClicks(ordre, QStringLiteral("1a2b")); // letters refused as typed
        ordreSaisi = ordre->text();
        auto* taux = d->findChild<QLineEdit*>(QStringLiteral("taux"));
        QTest::keyClicks(taux, QStringLiteral("2,5x"));
        tauxSaisi = taux->text();
        longueurCode = d->findChild<QLineEdit*>(QStringLiteral("code"))->maxLength();
        auto* enregistrer = d->findChild<QPushButton*>(QStringLiteral("enregistrer"));
        enregistrer->click(); // the required name is empty
        vus << refusDe(d);
        d->findChild<QLineEdit*>(QStringLiteral("nom"))->setText(QStringLiteral("Boutique"));
        d->findChild<QLineEdit*>(QStringLiteral("code"))->setText(QStringLiteral("B1"));
        enregistrer->click(); // refused by the service, naming the code
        // Both conditions are needed. The counter rises at the start of the save, before it
        // throws, so on its own it would let the test look before the refusal is displayed; the
        // button is enabled again once the answer has been handled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return appels == 1 && enregistrer->isEnabled(); }, 5000));
        vus << refusDe(d);
        enregistrer->click(); // refused with no field named: the foot
        EXPECT_TRUE(QTest::qWaitFor([&] { return appels == 2 && enregistrer->isEnabled(); }, 5000));
        vus << refusDe(d);
        enregistrer->click();
    });
    const auto r = ouvrirFormulaire(&parent, QStringLiteral("Magasin"), liste, [&](const ValeursFormulaire& v) -> QString {
        // The call number is taken from the increment itself, so it stays the same throughout this
        // call.
        const int appel = ++appels;
        // The message contains the word "code", the label of one field, and so is shown under that
        // field. The second message names no field and goes to the foot.
        if (appel == 1)
            throw ErreurMetier(QStringLiteral("Le code ") + *v.value("code") + QStringLiteral(" existe déjà."));
        if (appel == 2)
            throw ErreurMetier(QStringLiteral("Enregistrement impossible pour l'instant."));
        // Returning without throwing accepts the values and closes the form, which then hands them
        // back.
        return QStringLiteral("Magasin enregistré.");
    });
    EXPECT_EQ(premierFocus, QStringLiteral("nom"));
    EXPECT_EQ(ordreSaisi, QStringLiteral("12"));
    EXPECT_EQ(tauxSaisi, QStringLiteral("2,5"));
    EXPECT_EQ(longueurCode, 50);
    // Stops the test here if a refusal is missing, since the checks below index the list.
    ASSERT_EQ(vus.size(), 3);
    EXPECT_EQ(vus[0].message, QStringLiteral("« Nom » est obligatoire."));
    EXPECT_EQ(vus[0].champ, QStringLiteral("nom"));
    EXPECT_EQ(vus[0].focus, QStringLiteral("nom"));
    EXPECT_EQ(vus[1].message, QStringLiteral("Le code B1 existe déjà."));
    EXPECT_EQ(vus[1].champ, QStringLiteral("code"));
    EXPECT_EQ(vus[1].focus, QStringLiteral("code"));
    EXPECT_EQ(vus[2].message, QStringLiteral("Enregistrement impossible pour l'instant."));
    EXPECT_EQ(vus[2].champ, QString());
    EXPECT_EQ(appels.load(), 3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value("nom"), std::optional<QString>(QStringLiteral("Boutique")));
    EXPECT_EQ(r->value("ordre"), std::optional<QString>(QStringLiteral("12")));
}

// A field's own rule refuses like the others: under the field, with the focus, the text kept.
TEST(Formulaire, RegleDuChampRefuseAuChamp)
{
    QWidget parent;
    parent.show();
    auto* d = new DialogueSaisie(QStringLiteral("Fermer la session"), 380, &parent);
    auto* bloc = new QWidget;
    auto* v = new QVBoxLayout(bloc);
    auto* champ = new QLineEdit;
    QLabel* message = messageRefus();
    v->addWidget(champ);
    v->addWidget(message);
    // Links the input, its rule and its message label. The rule returns the refusal text, or
    // nullopt to accept, and is run again at each confirmation: "18 0x0" is refused for its x,
    // then "18000" passes.
    declarerChamp(champ,
                  {.nom = QStringLiteral("Montant"), .controle = [](const QString& t) -> std::optional<QString> {
                       if (t.contains(u'x'))
                           return QStringLiteral("Montant compté invalide.");
                       return std::nullopt;
                   }},
                  message);
    d->ajouter(bloc);
    bool confirme = false;
    d->ouvrir([&] { confirme = true; });
    champ->setText(QStringLiteral("18 0x0"));
    d->boutonConfirmer()->click();
    EXPECT_FALSE(confirme);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), QStringLiteral("Montant compté invalide."));
    EXPECT_EQ(d->focusWidget(), champ);
    EXPECT_EQ(champ->text(), QStringLiteral("18 0x0"));
    champ->setText(QStringLiteral("18000"));
    d->boutonConfirmer()->click();
    EXPECT_TRUE(confirme);
}

TEST(ExecuterAction, IssuesEnToasts)
{
    // The toast manager is shared by the whole program, so it is emptied before each case;
    // otherwise the count of one toast would include earlier ones.
    GestionnaireToast& g = GestionnaireToast::instance();
    QWidget fenetre;
    fenetre.show();
    struct Cas { std::function<QString()> action; bool attendu; const char* message; TypeToast type; int duree; };
    // A business error shows its message as it is, while a database error is prefixed with "Erreur
    // : ". Errors stay for 8000 ms and successes for 4000.
    const Cas cas[] = {
        {[] { return QStringLiteral("Chambre enregistrée."); }, true, "Chambre enregistrée.", TypeToast::succes, 4000},
        {[]() -> QString { throw ErreurMetier(QStringLiteral("Le code est obligatoire.")); }, false, "Le code est obligatoire.", TypeToast::erreur, 8000},
        {[]() -> QString { throw ErreurBaseDonnees(1062, QStringLiteral("Duplicate entry 'A1'")); }, false, "Erreur : Duplicate entry 'A1'", TypeToast::erreur, 8000},
    };
    for (const Cas& c : cas) {
        g.toutFermer();
        // Empty until the callback has run, which keeps "not finished yet" apart from a result of
        // false.
        std::optional<bool> resultat;
        executerAction(&fenetre, c.action, [&](bool ok) { resultat = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return resultat.has_value(); }, 5000)) << c.message;
        EXPECT_EQ(*resultat, c.attendu) << c.message;
        ASSERT_EQ(g.toasts().size(), 1);
        EXPECT_EQ(g.toasts().first().message, QString::fromUtf8(c.message));
        EXPECT_EQ(g.toasts().first().type, c.type);
        EXPECT_EQ(g.toasts().first().dureeMs, c.duree);
    }

    // The screen is gone before the action ends: nothing is shown.
    g.toutFermer();
    auto* ecran = new QWidget(&fenetre);
    bool appele = false;
    // The action sleeps 100 ms so that the screen is deleted while it is still running. It
    // captures nothing, so it can finish without the screen.
    executerAction(ecran, [] { QThread::msleep(100); return QStringLiteral("fini"); }, [&](bool) { appele = true; });
    delete ecran;
    // Waits well past the 100 ms while processing events, so a late callback or toast would have
    // time to appear and fail the checks.
    QTest::qWait(300);
    EXPECT_FALSE(appele);
    EXPECT_TRUE(g.toasts().isEmpty());
}

class ChargerOptionsTest : public TestAvecBase {};

// Ids are read leniently: 'x' gives 0 and ' 7 ' gives 7. A NULL label compares equal to an empty
// one, because QString treats null and empty as equal in ==.
TEST_F(ChargerOptionsTest, PairesDansLOrdre)
{
    const QList<PaireIdLibelle> p = chargerOptions(
        base(), QStringLiteral("SELECT 'x' AS id, 'Un' AS l UNION ALL SELECT 5, NULL UNION ALL SELECT ' 7 ', 'Sept'"));
    EXPECT_EQ(p, (QList<PaireIdLibelle>{{0, QStringLiteral("Un")}, {5, QString()}, {7, QStringLiteral("Sept")}}));
    // A failing query throws and does not come back as an empty list, so a caller can tell "no
    // options" from "could not read them".
    EXPECT_THROW(chargerOptions(base(), QStringLiteral("SELECT id, l FROM table_absente")), ErreurBaseDonnees);
}

} // namespace
