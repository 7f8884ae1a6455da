/*
 * Exercises GestionnaireToast through a real window: tests show toasts over a widget, then read
 * back both the manager's own list and the views it builds. The manager is a singleton, so its
 * toasts outlive a test, and the fixture closes them before and after each one. Widget checks
 * follow a call to processEvents, then find the stack and its views by object name. Placement
 * tests compare the card's rectangle with the controls and texts under it, and one helper reads
 * rendered pixels to find lines of text. Timing tests wait in real time, so their margins matter.
 */
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "support/base_test.h"

#include <QCursor>
#include <QImage>
#include <QVariantAnimation>
#include <QSignalSpy>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

// Fixture giving each test a shown 1000×700 window, a child widget to pass as the toast's context,
// and a manager with no toast in it.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The singleton may still hold toasts from a test that ran earlier in the same process,
        // and these would upset the counts.
        GestionnaireToast::instance().toutFermer();
        fenetre.resize(1000, 700);
        fenetre.show();
        // Created after its parent was shown, this child stays hidden until a test calls show().
        // Tests that need controls in sight do so themselves.
        ecran = new QWidget(&fenetre);
    }
    // Runs before the fixture's members are destroyed, so toasts are closed while the window they
    // were shown over still exists.
    void TearDown() override { GestionnaireToast::instance().toutFermer(); }

    // Texts as the manager holds them, in its own order, whether or not a view has been built for
    // them yet.
    static QStringList messages()
    {
        QStringList r;
        for (const auto& t : GestionnaireToast::instance().toasts())
            r << t.message;
        return r;
    }
    // Searches the whole window by object name and keeps the views in sight; a hidden one is left
    // out of the count. Process pending events before calling it.
    QList<QWidget*> vues() const
    {
        QList<QWidget*> r;
        for (QWidget* w : fenetre.findChildren<QWidget*>(QStringLiteral("vueToast")))
            if (w->isVisible())
                r << w;
        return r;
    }

    // The window owns ecran as its parent, so ecran must not be deleted separately by the fixture.
    QWidget fenetre;
    QWidget* ecran = nullptr;
};

TEST_F(ToastTest, DoublonsPileDeCinqEtTypes)
{
    GestionnaireToast& g = GestionnaireToast::instance();
    // Surrounding spaces do not make a different message: this text and the next one end up as a
    // single entry, stored without the spaces.
    g.afficher(ecran, QStringLiteral("  Enregistré. "), TypeToast::erreur);
    g.afficher(ecran, QStringLiteral("Enregistré."), TypeToast::erreur);
    EXPECT_EQ(messages(), QStringList{"Enregistré."});
    // A duplicate needs the same text and the same type. As a success, this text becomes a second
    // toast beside the error.
    g.afficher(ecran, QStringLiteral("Enregistré."), TypeToast::succes);
    EXPECT_EQ(g.toasts().size(), 2);
    // A text made of spaces alone adds nothing, so the count stays at two.
    g.afficher(ecran, QStringLiteral("   "), TypeToast::info);
    EXPECT_EQ(g.toasts().size(), 2);

    g.toutFermer();
    // Five toasts are the limit and the oldest leave first: adding 6 drops 1, adding 7 drops 2,
    // which leaves 3 to 7 in order of arrival.
    for (int i = 1; i <= 7; ++i)
        g.afficher(ecran, QString::number(i), TypeToast::info);
    EXPECT_EQ(messages(), (QStringList{"3", "4", "5", "6", "7"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(vues().size(), 5);

    // The stack sits in the top right corner of the window.
    QWidget* pile = fenetre.findChild<QWidget*>(QStringLiteral("pileToasts"));
    ASSERT_TRUE(pile);
    // With a width of 1000, the stack's right edge must fall between 984 and 990, so it is neither
    // cut off nor away from the corner.
    EXPECT_LE(pile->geometry().right(), fenetre.width() - 10);
    EXPECT_GE(pile->geometry().right(), fenetre.width() - 16);
    EXPECT_LE(pile->y(), 16);

}

// A toast never takes a click: the control under it gets it, and the toast stays.
TEST_F(ToastTest, UnClicSurUnToastVaAuControleDessous)
{
    auto* dessous = new QPushButton(QStringLiteral("Supprimer la ligne"), ecran);
    ecran->setGeometry(0, 0, fenetre.width(), fenetre.height());
    dessous->setGeometry(0, 0, fenetre.width(), fenetre.height()); // under every place the stack may take
    ecran->show();
    dessous->show();
    // Counts the clicks that reach the button, which fills the window under the toast.
    QSignalSpy clics(dessous, &QPushButton::clicked);
    GestionnaireToast::instance().afficher(ecran, QStringLiteral("Produit ajouté."), TypeToast::succes);
    QCoreApplication::processEvents();
    ASSERT_EQ(vues().size(), 1);
    QWidget* vue = vues().first();
    // The view's centre is converted to window coordinates because both childAt and the simulated
    // click below take them.
    const QPoint centre = vue->mapTo(&fenetre, vue->rect().center());
    // childAt passes over widgets that are transparent for mouse events, so finding the button
    // here shows that the toast lets the pointer through.
    EXPECT_EQ(fenetre.childAt(centre), dessous);
    // The click goes to the window, not to the button, so that Qt chooses the receiver. Sent
    // straight to the button, it would prove nothing about the toast above it.
    QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(clics.size(), 1);
    EXPECT_EQ(messages(), QStringList{"Produit ajouté."});
}

// Under the window's top bar, whose buttons stay reachable; a long text wraps
// on as many lines as it needs.
TEST_F(ToastTest, SousLaBarreSuperieureTexteLongReplie)
{
    auto* barre = new QWidget(&fenetre);
    // This property marks the widget as the top band that toasts must stay below; its geometry
    // alone is not what identifies it.
    barre->setProperty(proprieteBandeauHaut, true);
    barre->setGeometry(0, 0, fenetre.width(), 64);
    barre->show();
    GestionnaireToast& g = GestionnaireToast::instance();
    g.afficher(ecran, QStringLiteral("Court."), TypeToast::succes);
    QCoreApplication::processEvents();
    QWidget* pile = fenetre.findChild<QWidget*>(QStringLiteral("pileToasts"));
    ASSERT_TRUE(pile);
    // The stack extends 6 pixels beyond the card on each side. It may therefore start at 58 while
    // the card itself starts at 64, just under the bar.
    EXPECT_GE(pile->y(), 64 - 6);
    // Height of a one-line toast, kept as the reference for the two long texts below.
    const int courte = vues().first()->height();
    g.toutFermer();
    g.afficher(ecran, QStringLiteral("La vente est enregistrée, mais la comptabilisation a échoué : aucun exercice comptable "
                                     "ne couvre la date du jour. Créez-le dans Comptabilité → Exercices, puis relancez."),
               TypeToast::avertissement);
    QCoreApplication::processEvents();
    ASSERT_EQ(vues().size(), 1);
    // At least two more lines than the short toast, measured with the view's own font so that the
    // check holds whatever font the machine has.
    EXPECT_GE(vues().first()->height(), courte + 2 * QFontMetrics(vues().first()->font()).height());
    // A word longer than the line (a path) breaks inside the word.
    g.toutFermer();
    // The 170 letters without a space leave no word boundary to wrap at, so the height can grow
    // only by breaking inside the word.
    g.afficher(ecran, QStringLiteral("/home/caisse/Telechargements/") + QString(170, u'x') + QStringLiteral(".pdf"), TypeToast::info);
    QCoreApplication::processEvents();
    ASSERT_EQ(vues().size(), 1);
    EXPECT_GE(vues().first()->height(), courte + 2 * QFontMetrics(vues().first()->font()).height());
    // Deleting a child also removes it from its parent, so the window will not delete the bar a
    // second time.
    delete barre;
}

// The runs of rows where the card's text area holds ink, top to bottom, in
// the toast's own coordinates: one run per line of text.
QList<std::pair<int, int>> lignesEncrees(QWidget* vue)
{
    (void)QTest::qWaitFor([vue] { // the entry's fade ended
        // A view with no animation counts as settled. During a fade the ink would be paler and
        // might miss the darkness threshold used below. If the wait times out, the picture is
        // taken anyway.
        const auto* a = vue->findChild<QVariantAnimation*>();
        return !a || a->state() == QAbstractAnimation::Stopped;
    });
    const QImage image = vue->grab().toImage();
    // The picture is in device pixels while callers reason in widget coordinates, so offsets are
    // multiplied by this ratio and results divided by it.
    const qreal echelle = image.devicePixelRatio();
    QList<std::pair<int, int>> r;
    // First row of the run being read, or -1 between two runs.
    int debut = -1;
    for (int y = 0; y < image.height(); ++y) {
        // One dark pixel is enough to mark a row as inked, and the scan of that row stops there.
        bool encre = false;
        // Right of the icon, left of the card's right margin.
        for (int x = int(60 * echelle); x < image.width() - int(24 * echelle) && !encre; ++x)
            encre = qGray(image.pixel(x, y)) < 150;
        if (encre && debut < 0)
            debut = y;
        // The first clear row closes the run at the row before it. At a ratio of 2, ink on rows 40
        // to 59 is closed at row 60 and recorded as 20 to 29.
        if (!encre && debut >= 0) {
            r.append({int(debut / echelle), int((y - 1) / echelle)});
            debut = -1;
        }
    }
    // Ink that reaches the last row has no clear row after it, so its run is closed here.
    if (debut >= 0)
        r.append({int(debut / echelle), int((image.height() - 1) / echelle)});
    return r;
}

// A message of several lines shows each of them inside its card, in French
// and English: a validation refusal with its details, and a word longer than
// the line after a line break.
TEST_F(ToastTest, ChaqueLigneDuMessageDansLaCarte)
{
    GestionnaireToast& g = GestionnaireToast::instance();
    for (const QString& langue : {QStringLiteral("fr"), QStringLiteral("en")}) {
        // Set before the toast is built, as the message is translated when it is passed in.
        LangueInterface::instance().definirCodeSansNotifier(langue);
        g.toutFermer();
        // The message and its two details make three lines, hence the three runs of ink expected.
        afficherErreursValidation(ecran, traduire(QStringLiteral("Stock insuffisant")),
                                  {QStringLiteral("Poulet braise : 1"), QStringLiteral("Disponible: 2")});
        QCoreApplication::processEvents();
        ASSERT_EQ(vues().size(), 1);
        QWidget* vue = vues().first();
        const auto lignes = lignesEncrees(vue);
        EXPECT_EQ(lignes.size(), 3) << langue.toStdString() << " " << vue->height();
        ASSERT_FALSE(lignes.isEmpty());
        // 6 pixels of border around the card plus 8 inside it: ink may start at row 14 at the
        // earliest, and the last check keeps the same distance from the bottom.
        EXPECT_GE(lignes.first().first, 6 + 8) << langue.toStdString(); // under the card's top margin
        EXPECT_LE(lignes.last().second, vue->height() - 6 - 8) << langue.toStdString();

        g.toutFermer();
        // The path comes after a line break, so this covers a forced break and a break inside a
        // word in the same message.
        const QString chemin = QStringLiteral("/home/caisse/Telechargements/") + QString(170, u'x') + QStringLiteral(".pdf");
        afficherErreursValidation(ecran, traduire(QStringLiteral("Fichier introuvable.")), {chemin});
        QCoreApplication::processEvents();
        ASSERT_EQ(vues().size(), 1);
        vue = vues().first();
        const auto longues = lignesEncrees(vue);
        const int interligne = QFontMetrics(vue->font()).lineSpacing();
        ASSERT_GE(longues.size(), 1);
        // Measured from the first ink to the last. Three lines normally cover a little less than
        // three line spacings, so this asks for the message plus a path wrapped on several lines.
        EXPECT_GE(longues.last().second - longues.first().first, 3 * interligne) << langue.toStdString();
        EXPECT_GE(longues.first().first, 6 + 8) << langue.toStdString();
        EXPECT_LE(longues.last().second, vue->height() - 6 - 8) << langue.toStdString();
    }
    // The language belongs to a singleton too, so French is put back for the tests that follow.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

// A page's toolbar under the header band ("Nouveau" at the top right) stays
// reachable: the toast goes where it covers no control, and where every place
// covers one, it covers the fewest.
TEST_F(ToastTest, NeCouvreAucunControle)
{
    auto* barre = new QWidget(&fenetre);
    barre->setProperty(proprieteBandeauHaut, true);
    barre->setGeometry(0, 0, fenetre.width(), 64);
    barre->show();
    auto* nouveau = new QPushButton(QStringLiteral("Nouveau"), ecran);
    // The button spans x 860 to 979 and y 72 to 107, and the filter lies just below it at y 120 to
    // 149. A toast placed in the corner right under the band would cover them.
    nouveau->setGeometry(fenetre.width() - 140, 72, 120, 36);
    auto* filtre = new QLineEdit(ecran);
    filtre->setGeometry(fenetre.width() - 600, 120, 580, 30);
    // Placed at the window's origin, so the geometry of its children can be compared directly with
    // window coordinates.
    ecran->setGeometry(0, 0, fenetre.width(), fenetre.height());
    ecran->show();
    GestionnaireToast& g = GestionnaireToast::instance();
    g.afficher(ecran, QStringLiteral("Produit ajouté avec succès."), TypeToast::succes);
    QCoreApplication::processEvents();
    QWidget* pile = fenetre.findChild<QWidget*>(QStringLiteral("pileToasts"));
    ASSERT_TRUE(pile);
    // Takes off the 6-pixel border to keep the visible card; the border may overlap a control
    // without hiding it.
    const QRect carte = pile->geometry().adjusted(6, 6, -6, -6);
    EXPECT_FALSE(carte.intersects(nouveau->geometry())) << carte.y();
    EXPECT_FALSE(carte.intersects(filtre->geometry())) << carte.y();
    EXPECT_GE(carte.top(), 64);
    EXPECT_LE(carte.right(), fenetre.width() - 10);

    // A control under every place: the place covering the fewest.
    g.toutFermer();
    auto* colonne = new QPushButton(QStringLiteral("Colonne"), ecran);
    colonne->setGeometry(0, 64, fenetre.width(), fenetre.height() - 64);
    // Sent to the back so that the button and the filter stay above it, while it still lies under
    // every place below the band.
    colonne->lower();
    colonne->show();
    g.afficher(ecran, QStringLiteral("Enregistré."), TypeToast::succes);
    QCoreApplication::processEvents();
    // Overlapping this button cannot be avoided, but the two others still can. The stack pointer
    // found earlier is reused, so the test relies on that widget surviving toutFermer.
    EXPECT_TRUE(pile->geometry().adjusted(6, 6, -6, -6).intersects(colonne->geometry()));
    EXPECT_FALSE(pile->geometry().adjusted(6, 6, -6, -6).intersects(nouveau->geometry()));
    EXPECT_FALSE(pile->geometry().adjusted(6, 6, -6, -6).intersects(filtre->geometry()));
    delete barre;
}

// What a person just acted on stays in sight at 1280×720: the row a page just
// created (its stock and price at the right) and a dialog's title.
TEST_F(ToastTest, NeCouvreAucunTexteDeCeQuiVientDEtreFait)
{
    fenetre.resize(1280, 720);
    auto* barre = new QWidget(&fenetre);
    barre->setProperty(proprieteBandeauHaut, true);
    barre->setGeometry(0, 0, fenetre.width(), 58);
    barre->show();
    ecran->setGeometry(0, 58, fenetre.width(), fenetre.height() - 58);
    auto* table = new QTableWidget(2, 4, ecran);
    table->setGeometry(10, 8, ecran->width() - 20, ecran->height() - 18);
    table->setHorizontalHeaderLabels({QStringLiteral("Produit"), QStringLiteral("Catégorie"), QStringLiteral("Stock"), QStringLiteral("Prix")});
    // Stretches the price column to the table's right edge, which puts its cells on the side where
    // toasts appear.
    table->horizontalHeader()->setStretchLastSection(true);
    const QStringList lignes[] = {{QStringLiteral("Riz parfumé 5 kg"), QStringLiteral("Épicerie"), QStringLiteral("12"), QStringLiteral("4 500 FCFA")},
                                  {QStringLiteral("Huile 1 L"), QStringLiteral("Épicerie"), QStringLiteral("30"), QStringLiteral("1 200 FCFA")}};
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 4; ++c)
            table->setItem(l, c, new QTableWidgetItem(lignes[l].at(c)));
    ecran->show();

    QDialog dialogue(&fenetre);
    dialogue.resize(488, 432);
    auto* d = new QVBoxLayout(&dialogue);
    auto* titre = new QLabel(QStringLiteral("Nouvelle dépense"), &dialogue);
    d->addWidget(titre);
    d->addSpacing(60); // room for a toast beside the title, as a field's label takes
    d->addWidget(new QLineEdit(&dialogue));
    d->addStretch();
    d->addWidget(new QPushButton(QStringLiteral("Enregistrer"), &dialogue));
    dialogue.show();

    // Each case gives the widget passed to the manager, the widgets whose text must stay visible,
    // and a name printed on failure.
    const struct {
        QWidget* overlay;
        QList<QWidget*> enVue;
        const char* cas;
    } cas[] = {
        {ecran, {table->viewport()}, "ligne créée"},
        {&dialogue, {titre}, "titre du dialogue"},
    };
    GestionnaireToast& g = GestionnaireToast::instance();
    for (const auto& c : cas) {
        g.toutFermer();
        g.afficher(c.overlay, QStringLiteral("Nouvelle catégorie ajoutée avec succès !"), TypeToast::succes);
        QCoreApplication::processEvents();
        // The stack is searched for in the window of the given widget: the main window for the
        // page, the dialog itself for the dialog.
        QWidget* pile = c.overlay->window()->findChild<QWidget*>(QStringLiteral("pileToasts"));
        ASSERT_TRUE(pile) << c.cas;
        // The stack's position is relative to its parent, so it is mapped to the window first,
        // then reduced by the 6-pixel border: 6 off the position and 12 off the size.
        const QRect carte(pile->parentWidget()->mapTo(c.overlay->window(), pile->geometry().topLeft() + QPoint(6, 6)),
                          pile->size() - QSize(12, 12));
        for (QWidget* w : c.enVue) {
            QRect texte(w->mapTo(c.overlay->window(), QPoint(0, 0)), w->size());
            // For the table, only the area down to the bottom of the second row holds text. The
            // empty space below it is a fair place for a toast.
            if (w == table->viewport())
                texte.setHeight(table->visualRect(table->model()->index(1, 0)).bottom());
            EXPECT_FALSE(carte.intersects(texte)) << c.cas << " " << carte.x() << "," << carte.y();
        }
        // Pictures are saved only when this variable names a folder. The pointer difference gives
        // the case's index, hence toast_0.png and toast_1.png.
        if (const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES"); !dossier.isEmpty())
            c.overlay->window()->grab().save(dossier + QStringLiteral("/toast_") + QString::number(&c - cas) + QStringLiteral(".png"));
    }
    delete barre;
}

TEST_F(ToastTest, DureesEtSurvol)
{
    GestionnaireToast& g = GestionnaireToast::instance();
    // The same toast again restarts its life.
    g.afficher(ecran, QStringLiteral("Erreur de réseau"), TypeToast::erreur, 300);
    // Timeline: shown at 0 for 300 ms, shown again at 200, checked at 400 when the first life
    // would be over, then gone by 650 because the new life ended at 500. Had the 5000 been
    // adopted, it would still be there.
    QTest::qWait(200);
    g.afficher(ecran, QStringLiteral("Erreur de réseau"), TypeToast::erreur, 5000);
    QTest::qWait(200);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(g.toasts().first().dureeMs, 300); // keeps its own duration
    QTest::qWait(250);
    EXPECT_TRUE(messages().isEmpty());

    // Under the pointer a toast stays, checked again each second after its time.
    g.afficher(ecran, QStringLiteral("Survolé"), TypeToast::info, 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(vues().size(), 1);
    QWidget* vue = vues().first();
    // Moves the real pointer over the view, then waits well past the toast's 100 ms.
    QCursor::setPos(vue->mapToGlobal(vue->rect().center()));
    QTest::qWait(400);
    EXPECT_EQ(messages(), QStringList{"Survolé"});
    QCursor::setPos(fenetre.mapToGlobal(QPoint(10, fenetre.height() - 10)));
    // Leaving does not close the toast at once; the next check does, so the wait covers one full
    // interval and a margin.
    QTest::qWait(GestionnaireToast::delaiSurvolMs + 300);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ToastTest, MessagerEtAidesDesEcrans)
{
    GestionnaireToast& g = GestionnaireToast::instance();
    const MessagerToast m = MessagerToast::depuisContexte(ecran);
    struct Cas { DescriptionMessage d; TypeToast type; int duree; };
    // The type follows the colour: none gives a success, while red and green decide between error
    // and warning. 0x99 is 153, exactly 0.6 × 255, and is a warning; 0x9A is an error. With full
    // red, green at 0x59 is an error and at 0x5A a warning. A requested 15000 ms is cut to 10000,
    // and 2000 is kept.
    const Cas cas[] = {
        {{QStringLiteral("a")}, TypeToast::succes, 4000},
        {{QStringLiteral("b"), m.couleurErreur()}, TypeToast::erreur, 8000},
        {{QStringLiteral("c"), QColor(0xE5, 0x39, 0x35)}, TypeToast::erreur, 8000},
        {{QStringLiteral("d"), QColor(0xFF, 0x98, 0x00)}, TypeToast::avertissement, 6000},
        // Red exactly 0.6 is not above it; the bounds are read on the 0-255 components.
        {{QStringLiteral("d1"), QColor(0x99, 0x00, 0x00)}, TypeToast::avertissement, 6000},
        {{QStringLiteral("d2"), QColor(0x9A, 0x00, 0x00)}, TypeToast::erreur, 8000},
        {{QStringLiteral("d3"), QColor(0xFF, 0x59, 0x59)}, TypeToast::erreur, 8000},
        {{QStringLiteral("d4"), QColor(0xFF, 0x5A, 0x00)}, TypeToast::avertissement, 6000},
        {{QStringLiteral("e"), std::nullopt, 15000}, TypeToast::succes, 10000},
        {{QStringLiteral("f"), std::nullopt, 2000}, TypeToast::succes, 2000},
    };
    for (const Cas& c : cas) {
        // Emptied for each case so that the first toast in the list is the one just shown.
        g.toutFermer();
        m.afficher(c.d);
        ASSERT_EQ(g.toasts().size(), 1) << c.d.texte.toStdString();
        EXPECT_EQ(g.toasts().first().type, c.type) << c.d.texte.toStdString();
        EXPECT_EQ(g.toasts().first().dureeMs, c.duree) << c.d.texte.toStdString();
    }

    g.toutFermer();
    // These helpers use their own durations: an error lasts 6000 ms here, against 8000 through the
    // messenger above.
    afficherMessage(ecran, QStringLiteral("Refusé."), true);
    afficherMessageLong(ecran, QStringLiteral("Long."));
    afficherErreursValidation(ecran, QStringLiteral("Import partiel."), {QStringLiteral("Ligne 2"), QStringLiteral("Ligne 5")});
    // With no detail the result is a success; with details it is an error, each detail on its own
    // line under the message.
    afficherErreursValidation(ecran, QStringLiteral("Import terminé."), {});
    const auto t = g.toasts();
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0].type, TypeToast::erreur);
    EXPECT_EQ(t[0].dureeMs, 6000);
    EXPECT_EQ(t[1].type, TypeToast::succes);
    EXPECT_EQ(t[1].dureeMs, 8000);
    EXPECT_EQ(t[2].message, QStringLiteral("Import partiel.\nLigne 2\nLigne 5"));
    EXPECT_EQ(t[2].type, TypeToast::erreur);
    EXPECT_EQ(t[3].type, TypeToast::succes);

    // A screen that is gone shows nothing.
    g.toutFermer();
    // Created without a parent so that the test can destroy it while the messenger made from it is
    // still in use.
    auto* autre = new QWidget();
    const MessagerToast m2 = MessagerToast::depuisContexte(autre);
    delete autre;
    m2.afficher({QStringLiteral("trop tard")});
    afficherMessage(nullptr, QStringLiteral("trop tard"));
    EXPECT_TRUE(g.toasts().isEmpty());
}

} // namespace
