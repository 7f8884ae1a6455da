/*
 * Checks a paged list and a full-screen button without a running application around them. The list
 * is given a row count and functions that build a row or a separator; a wrapper records the
 * indexes they receive, which shows exactly what each page builds. The button is tested once
 * against a fake native channel that keeps the window state and can be made to fail, and once
 * without a channel, on a real widget.
 */
#include "kit/composants/bouton_plein_ecran.h"
#include "kit/composants/liste_paginee.h"

#include "core/session/canaux_natifs.h"
#include "core/langue/langue_interface.h"
#include "support/base_test.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A list whose builders record the overall indexes they were asked for.
struct Liste {
    ListePaginee liste;
    QList<int> lignes;
    QList<int> separateurs;

    // Only the rows built by the latest rebuild are kept.
    void aller(int page)
    {
        lignes.clear();
        separateurs.clear();
        liste.allerPage(page);
    }

    void definir(int n, int taille, bool avecSeparateurs = false)
    {
        lignes.clear();
        separateurs.clear();
        liste.definir(
            n,
            [this](int i) {
                lignes.append(i);
                return new QLabel(QString::number(i));
            },
            taille,
            avecSeparateurs ? ListePaginee::Constructeur([this](int i) {
                // The index is that of the row above the separator, counted over the whole list
                // and not within the page.
                separateurs.append(i);
                return new QWidget();
            })
                            : ListePaginee::Constructeur());
    }

    // Finds a button by its tooltip, so the text asked for must be in the language in use when the
    // bar was built.
    QToolButton* bouton(const QString& infobulle)
    {
        for (QToolButton* b : liste.findChildren<QToolButton*>()) {
            if (b->toolTip() == infobulle)
                return b;
        }
        return nullptr;
    }

    QStringList textes()
    {
        QStringList t;
        for (QLabel* l : liste.findChildren<QLabel*>()) {
            // isVisibleTo tells whether the label would show if the list did; isVisible would be
            // false here, since the list itself is never shown.
            if (!l->text().isEmpty() && l->isVisibleTo(&liste))
                t.append(l->text());
        }
        return t;
    }
};

QList<int> suite(int debut, int n)
{
    QList<int> r;
    for (int i = 0; i < n; ++i)
        r.append(debut + i);
    return r;
}

} // namespace

TEST(ListePaginee, BarreEtPages)
{
    Liste l;
    l.definir(0, 20);
    EXPECT_EQ(l.liste.nombrePages(), 1);
    EXPECT_FALSE(l.liste.barreVisible());
    EXPECT_TRUE(l.lignes.isEmpty());

    l.definir(20, 20);
    EXPECT_FALSE(l.liste.barreVisible());
    EXPECT_EQ(l.lignes, suite(0, 20));

    l.definir(21, 20);
    EXPECT_TRUE(l.liste.barreVisible());
    EXPECT_EQ(l.liste.textePage(), QStringLiteral("1 / 2"));
    EXPECT_TRUE(l.textes().contains(QStringLiteral("21 éléments")));
    EXPECT_FALSE(l.bouton(QStringLiteral("Précédent"))->isEnabled());
    EXPECT_FALSE(l.bouton(QStringLiteral("Première page"))->isEnabled());
    // The click does not go through aller, so the record is emptied by hand before it.
    l.lignes.clear();
    l.bouton(QStringLiteral("Suivant"))->click();
    // The key holds the page, counted from 0, and the page size: the second page of 20 is "p1-20".
    EXPECT_EQ(l.liste.cleListe(), QStringLiteral("p1-20"));
    EXPECT_EQ(l.lignes.last(), 20);
    EXPECT_EQ(l.liste.nombreLignesPage(), 1);
    EXPECT_FALSE(l.bouton(QStringLiteral("Suivant"))->isEnabled());
    EXPECT_FALSE(l.bouton(QStringLiteral("Dernière page"))->isEnabled());
    EXPECT_TRUE(l.bouton(QStringLiteral("Première page"))->isEnabled());
}

TEST(ListePaginee, TailleChoisieEtRetourDansLesPages)
{
    Liste l;
    // A size chosen by the user keeps the bar, even when everything fits.
    l.definir(5, 20);
    l.liste.choisirTaille(10);
    EXPECT_TRUE(l.liste.barreVisible());
    EXPECT_EQ(l.liste.textePage(), QStringLiteral("1 / 1"));
    for (const char* t : {"Première page", "Précédent", "Suivant", "Dernière page"})
        EXPECT_FALSE(l.bouton(QString::fromUtf8(t))->isEnabled()) << t;
    l.definir(5, 50); // a later size from the screen does not override the choice
    EXPECT_EQ(l.liste.tailleChoisie(), 10);

    // Page 5 of 5, then a filter leaves 30 rows: page 2 of 2.
    Liste m;
    m.definir(100, 20);
    m.aller(4);
    EXPECT_EQ(m.liste.textePage(), QStringLiteral("5 / 5"));
    // 30 rows in pages of 20 make 2 pages, so page index 4 is brought back to 1, which builds rows
    // 20 to 29.
    m.definir(30, 20);
    EXPECT_EQ(m.liste.textePage(), QStringLiteral("2 / 2"));
    EXPECT_EQ(m.lignes, suite(20, 10));

    // Choosing 100 on page 3 goes back to the first page.
    m.definir(300, 20);
    m.aller(2);
    m.lignes.clear();
    auto* tailles = m.liste.findChild<QComboBox*>();
    tailles->setCurrentIndex(tailles->findData(100));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    Q_EMIT tailles->activated(tailles->currentIndex());
    EXPECT_EQ(m.liste.cleListe(), QStringLiteral("p0-100"));
    EXPECT_EQ(m.lignes, suite(0, 100));

    // A screen size outside the choices cuts its pages at that size.
    Liste n;
    n.definir(65, 30);
    // 65 rows in pages of 30 make three pages, and the last one holds rows 60 to 64.
    EXPECT_EQ(n.liste.textePage(), QStringLiteral("1 / 3"));
    EXPECT_EQ(n.liste.findChild<QComboBox*>()->currentText(), QStringLiteral("30"));
    n.aller(2);
    EXPECT_EQ(n.lignes, suite(60, 5));
}

TEST(ListePaginee, SeparateursEtAnglais)
{
    Liste l;
    l.definir(45, 20, true);
    // Separators stand between rows only: 20 rows take 19, and none follows the last row of a
    // page. The last page, with 5 rows, takes 4.
    EXPECT_EQ(l.separateurs, suite(0, 19));
    l.aller(1);
    EXPECT_EQ(l.lignes, suite(20, 20));
    EXPECT_EQ(l.separateurs, suite(20, 19));
    l.aller(2);
    EXPECT_EQ(l.separateurs, suite(40, 4));

    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    l.definir(240, 20);
    const QStringList t = l.textes();
    // The language is shared by the whole process, so French is restored before the checks;
    // otherwise later tests would look for French texts in an English bar. The list is not
    // rebuilt, and its tooltips remain in English.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    EXPECT_TRUE(t.contains(QStringLiteral("240 items")));
    EXPECT_TRUE(t.contains(QStringLiteral("per page")));
    EXPECT_NE(l.bouton(QStringLiteral("Last page")), nullptr);
}

namespace {

class CanauxFenetre : public CanauxNatifs {
public:
    bool pleinEcran = false;
    bool enPanne = false;
    QStringList appels;

    QVariant appeler(const QString& canal, const QString& methode, const QVariant& arguments) override
    {
        // Recorded before the failure is raised, so a call that fails is listed too.
        appels.append(canal + QLatin1Char(' ') + methode);
        if (enPanne)
            throw ErreurCanal(QStringLiteral("indisponible"), QStringLiteral("plugin absent"));
        if (methode == QLatin1String("estPleinEcran"))
            return pleinEcran;
        if (methode == QLatin1String("pleinEcran"))
            pleinEcran = arguments.toMap().value(QStringLiteral("actif")).toBool();
        return {};
    }
};

} // namespace

TEST(BoutonPleinEcran, LitLEtatReelPuisBascule)
{
    CanauxFenetre canaux;
    canaux.pleinEcran = true; // put in full screen by another toggle
    BoutonPleinEcran haut(&canaux);
    // The button has not asked for the state yet and shows its default text, although the window
    // is in full screen.
    EXPECT_EQ(haut.toolTip(), QStringLiteral("Plein écran"));
    haut.click(); // leaves full screen
    EXPECT_FALSE(canaux.pleinEcran);
    EXPECT_EQ(haut.toolTip(), QStringLiteral("Plein écran"));
    // Exactly two calls, first the question, then the change: building the button asks nothing,
    // and the click acts on the real state rather than on the one displayed.
    EXPECT_EQ(canaux.appels,
              (QStringList{QStringLiteral("corvelle/fenetre estPleinEcran"), QStringLiteral("corvelle/fenetre pleinEcran")}));
    haut.click();
    EXPECT_TRUE(canaux.pleinEcran);
    EXPECT_EQ(haut.toolTip(), QStringLiteral("Quitter le plein écran"));

    canaux.enPanne = true;
    haut.click(); // swallowed: the state stays
    EXPECT_TRUE(haut.pleinEcran());
    EXPECT_EQ(haut.toolTip(), QStringLiteral("Quitter le plein écran"));
}

TEST(BoutonPleinEcran, SansCanauxLaFenetreElleMeme)
{
    QWidget fenetre;
    // The window owns the button and deletes it. With no channel, the click changes the state of
    // that window directly.
    auto* bouton = new BoutonPleinEcran(nullptr, &fenetre);
    fenetre.show();
    bouton->click();
    EXPECT_TRUE(fenetre.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(bouton->pleinEcran());
    bouton->click();
    EXPECT_FALSE(fenetre.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(bouton->toolTip(), QStringLiteral("Plein écran"));
}
