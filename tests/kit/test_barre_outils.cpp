/*
 * Checks the toolbar that splits its elements into a left and a right group, the export button
 * with its menu, and the filter bar with its row counter. The toolbar tests go through Barre,
 * which builds a bar in a window, resizes both and reads positions in window coordinates. The
 * export test saves through the menu into a temporary directory named by an environment variable
 * and reads the outcome from two signals. The interface language is shared by the process, so it
 * is set back to French as soon as the English button is built.
 */
#include "kit/composants/barre_filtre.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/bouton_export.h"

#include "core/langue/langue_interface.h"
#include "admin/outils_ecrans_test.h"
#include "support/base_test.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Barre {
    QWidget fenetre;
    QLineEdit* champ = new QLineEdit();
    QPushButton* puce1 = new QPushButton(QStringLiteral("Validés"));
    QPushButton* puce2 = new QPushButton(QStringLiteral("Annulés"));
    QToolButton* exporter = new QToolButton();
    QToolButton* actualiser = new QToolButton();
    QPushButton* creer = new QPushButton(QStringLiteral("Nouvelle réservation"));
    BarreOutilsTableau* barre;

    explicit Barre(QList<QWidget*> elements = {})
    {
        champ->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // An empty list stands for the default bar: three elements, the spacer, then three more.
        if (elements.isEmpty())
            elements = {champ, puce1, puce2, BarreOutilsTableau::espaceur(), exporter, actualiser, creer};
        barre = new BarreOutilsTableau(elements, 10, &fenetre);
    }

    void largeur(int l)
    {
        fenetre.resize(l, 200);
        // The window has no layout, so the bar is sized by hand. heightForWidth gives -1 when a
        // widget has no height that depends on its width, hence the fallback of 100.
        barre->setGeometry(0, 0, l, barre->heightForWidth(l) > 0 ? barre->heightForWidth(l) : 100);
        fenetre.show();
        // Lets the pending layout and show events run, since the positions read next depend on
        // them.
        QCoreApplication::processEvents();
    }

    // Maps x = width, one past the last pixel, so an element flush with the right edge of a 1400
    // window gives 1400 and not 1399.
    static int droiteDe(QWidget* w) { return w->mapTo(w->window(), QPoint(w->width(), 0)).x(); }
    static int hautDe(QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).y(); }
};

} // namespace

TEST(BarreOutilsTableau, DeuxGroupesQuiPassentALaLigne)
{
    Barre b;
    // The spacer only marks the split and belongs to neither group.
    EXPECT_EQ(b.barre->groupeGauche(), (QList<QWidget*>{b.champ, b.puce1, b.puce2}));
    EXPECT_EQ(b.barre->groupeDroit(), (QList<QWidget*>{b.exporter, b.actualiser, b.creer}));

    b.largeur(1400);
    EXPECT_EQ(b.champ->width(), 420); // a field that fills grows to 420 at most
    EXPECT_EQ(Barre::droiteDe(b.creer), 1400);
    EXPECT_EQ(Barre::hautDe(b.puce2), Barre::hautDe(b.champ));

    // Narrow: the left group runs onto a second line, the right group keeps its place.
    const int droite = b.creer->sizeHint().width() + b.actualiser->sizeHint().width() + b.exporter->sizeHint().width() + 16;
    // Leaves 430 for the left group: a field at its full 420 would leave 10, too little for a
    // button beside it.
    b.largeur(droite + 10 + 430);
    EXPECT_EQ(Barre::droiteDe(b.creer), droite + 10 + 430);
    EXPECT_EQ(Barre::hautDe(b.creer), Barre::hautDe(b.exporter));
    EXPECT_GT(Barre::hautDe(b.puce1), Barre::hautDe(b.champ));
    EXPECT_GE(b.champ->width(), 220);

    b.largeur(200);
    EXPECT_EQ(b.champ->width(), 220); // never below 220
}

TEST(BarreOutilsTableau, SansEspaceurOuAvecDeux)
{
    auto* a = new QPushButton(QStringLiteral("A"));
    auto* c = new QPushButton(QStringLiteral("C"));
    Barre sans({a, c});
    EXPECT_EQ(sans.barre->groupeGauche(), (QList<QWidget*>{a, c}));
    EXPECT_TRUE(sans.barre->groupeDroit().isEmpty());

    auto* d = new QPushButton(QStringLiteral("D"));
    auto* e = new QPushButton(QStringLiteral("E"));
    QWidget* second = BarreOutilsTableau::espaceur();
    Barre deux({d, BarreOutilsTableau::espaceur(), e, second});
    // Only the first spacer splits the bar; the second stays in the right group as an ordinary
    // element, in its place.
    EXPECT_EQ(deux.barre->groupeGauche(), (QList<QWidget*>{d}));
    EXPECT_EQ(deux.barre->groupeDroit(), (QList<QWidget*>{e, second}));
}

namespace {

QStringList libellesMenu(const BoutonExport& b)
{
    QStringList l;
    for (QAction* a : b.menuExport()->actions())
        l.append(a->text());
    return l;
}

} // namespace

TEST(BoutonExport, MenuEtEnregistrement)
{
    const QStringList attendus = {QStringLiteral("PDF"), QStringLiteral("Excel (.xlsx)"), QStringLiteral("CSV"),
                                  QStringLiteral("Word (.docx)"), QStringLiteral("XML")};
    // Captured by reference below, so the rows added later are seen by the same button at its next
    // export.
    TableauExport tableau{QStringLiteral("Ventes du jour"), {}, {QStringLiteral("Produit"), QStringLiteral("Total")}, {}};
    QWidget ecran;
    auto* bouton = new BoutonExport([&] { return tableau; }, formatsExport(), false, &ecran);
    EXPECT_EQ(libellesMenu(*bouton), attendus);
    EXPECT_EQ(bouton->toolTip(), QStringLiteral("Exporter"));
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    BoutonExport anglais([&] { return tableau; }, formatsExport(), true);
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    EXPECT_EQ(libellesMenu(anglais), attendus);
    // Read after the return to French: the button keeps the language it was built in.
    EXPECT_EQ(anglais.toolTip(), QStringLiteral("Export"));

    QTemporaryDir dossier;
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", QFile::encodeName(dossier.path()));
    ecran.show();
    QSignalSpy termine(bouton, &BoutonExport::exportTermine);
    QSignalSpy echoue(bouton, &BoutonExport::exportEchoue);

    bouton->menuExport()->actions().at(2)->trigger(); // CSV of an empty table
    // wait() counts only signals emitted while it waits, so the outcome must arrive after
    // trigger() has returned, as it does for the successful export below.
    ASSERT_TRUE(echoue.wait(5000));
    EXPECT_EQ(echoue.at(0).at(0).toString(), QStringLiteral("Aucune donnée à exporter."));

    tableau.lignes = {{QStringLiteral("Riz"), 1500.0}};
    bouton->menuExport()->actions().at(2)->trigger();
    EXPECT_TRUE(bouton->exportEnCours());
    ASSERT_TRUE(termine.wait(5000));
    EXPECT_FALSE(bouton->exportEnCours());
    EXPECT_TRUE(bouton->isEnabled());
    const QString chemin = termine.at(0).at(0).toString();
    // The title "Ventes du jour" becomes the start of the file name, in lower case with
    // underscores for spaces.
    EXPECT_TRUE(QFileInfo(chemin).fileName().startsWith(QStringLiteral("ventes_du_jour_")));
    EXPECT_TRUE(chemin.endsWith(QStringLiteral(".csv")));
    EXPECT_TRUE(QFile::exists(chemin));
    EXPECT_TRUE(ecrans_test::textesToasts().contains(QStringLiteral("Export CSV enregistré : ") + chemin)) << ecrans_test::textesToasts().join(u'|').toStdString();
    qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
}

TEST(BarreFiltre, CompteurEtEffacement)
{
    BarreFiltre barre(QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"));
    QSignalSpy changements(&barre, &BarreFiltre::changement);
    barre.definirCompteurs(12, 240);
    EXPECT_EQ(barre.texteCompteur(), QStringLiteral("240 ligne(s)"));
    barre.definirTexte(QStringLiteral("   "));
    EXPECT_EQ(barre.texteCompteur(), QStringLiteral("240 ligne(s)")); // blank counts as empty
    barre.definirTexte(QStringLiteral("tarvel"));
    EXPECT_EQ(barre.texteCompteur(), QStringLiteral("12 / 240"));
    // Two texts set, two signals: the blank one counts, the counters add none.
    EXPECT_EQ(changements.size(), 2);

    QAction* effacer = nullptr;
    // The clear action is found by its French tooltip.
    for (QAction* a : barre.champ()->actions()) {
        if (a->toolTip() == QStringLiteral("Effacer le filtre"))
            effacer = a;
    }
    ASSERT_NE(effacer, nullptr);
    EXPECT_TRUE(effacer->isVisible());
    effacer->trigger();
    EXPECT_TRUE(barre.texte().isEmpty());
    EXPECT_FALSE(effacer->isVisible());
    EXPECT_EQ(changements.size(), 3); // one call for the clear button
    EXPECT_EQ(BarreFiltre::aideFiltre().split(QLatin1Char('\n')).size(), 5);
}
