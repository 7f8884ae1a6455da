#include "dashboards/ecrans/ecran_tableau_bord.h"
#include "dashboards/ecrans/ecran_tableau_decisionnel.h"
#include "dashboards/ecrans/composants_tableau_bord.h"
#include "dashboards/ecrans/graphiques_ventes.h"

#include "admin/outils_ecrans_test.h"
#include "dashboards/outils_test_tableaux_bord.h"
#include "kit/portees.h"

#include <QChartView>
#include <QDialog>
#include <QLayout>
#include <QSignalSpy>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

bool contientTexte(const QWidget* w, const QString& t)
{
    for (const QString& x : ecrans_test::textesVisibles(w))
        if (x.contains(t))
            return true;
    return false;
}

class EcransTableauxBordTest : public BaseTableauxBordTest {};

TEST_F(EcransTableauxBordTest, SansDroitLeMotDAccueilEtAucuneRequete)
{
    connecterAvec({});
    EcranTableauBord e(nullptr, base());
    QTest::qWait(300);
    EXPECT_EQ(e.chargementsDemandes(), 0);
    e.resize(900, 600);
    QTest::qWait(50);
    EXPECT_EQ(e.chargementsDemandes(), 0);
    EXPECT_TRUE(contientTexte(&e, "Bienvenue sur Corvelle. Choisissez un module dans le menu."));
    EcranTableauDecisionnel dec(nullptr, base());
    EXPECT_TRUE(contientTexte(&dec, "Aucun droit d'accès à ce module."));
}

TEST_F(EcransTableauxBordTest, AccueilParDroitsActualisationEtNavigation)
{
    produit(QStringLiteral("Lait"), 0, 2);
    vente(455, jour(QDate::currentDate()));
    vente(60, jour(QDate::currentDate().addDays(-1)));
    vente(800, jour(QDate::currentDate().addMonths(-2)));
    inserer(QStringLiteral("INSERT INTO objectifs (libelle, type, periode, annee, mois, montant_objectif, statut) VALUES ('O', 'vente', 'mensuel', :a, :m, 1000, 'actif')"),
            {{"a", QDate::currentDate().year()}, {"m", QDate::currentDate().month()}});
    inserer(QStringLiteral("INSERT INTO budgets (libelle, type, periodicite, annee, mois, montant_prevu) VALUES ('B', 'ventes', 'mensuel', :a, :m, 1500)"),
            {{"a", QDate::currentDate().year()}, {"m", QDate::currentDate().month()}});
    {
        connecterAvec({"dashboard.view"});
        EcranTableauBord e(nullptr, base());
        QSignalSpy spy(&e, &EcranTableauBord::charge);
        ASSERT_TRUE(spy.wait(15000));
        EXPECT_TRUE(e.findChildren<CarteIndicateur*>().isEmpty());
        EXPECT_TRUE(contientTexte(&e, "Objectif mensuel en retard"));
    }
    {
        connecterAvec({"dashboard.view", "objectifs.view"});
        EcranTableauBord e(nullptr, base());
        QSignalSpy spy(&e, &EcranTableauBord::charge);
        ASSERT_TRUE(spy.wait(15000));
        const auto cartes = e.findChildren<CarteIndicateur*>();
        ASSERT_EQ(cartes.size(), 1);
        EXPECT_EQ(cartes.first()->titre(), "Objectif mensuel");
    }
    QStringList pages;
    PorteeNavigation portee([&](const QString& cle, const std::optional<QString>& onglet) { pages << cle + QLatin1Char('/') + onglet.value_or(QString()); });
    connecterAvec({"dashboard.view", "dashboard.stats", "dashboard.evolution_ca", "dashboard.produits_reappro", "dashboard.recommandations",
                   "objectifs.view", "livraisons.view"});
    auto* e = new EcranTableauBord(&portee, base());
    portee.layout()->addWidget(e);
    portee.resize(1400, 1800);
    portee.show();
    QSignalSpy spy(e, &EcranTableauBord::charge);
    ASSERT_TRUE(spy.wait(15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->findChild<QPushButton*>(QStringLiteral("demarquer")) != nullptr; }, 15000));
    EXPECT_EQ(e->findChildren<CarteIndicateur*>().size(), 10);
    // Two quick refreshes: only the second load's result is kept.
    e->actualiser();
    e->actualiser();
    ASSERT_TRUE(spy.wait(15000));
    QTest::qWait(300);
    EXPECT_EQ(spy.size(), 2);
    ASSERT_TRUE(e->donnees().has_value());
    EXPECT_DOUBLE_EQ(e->donnees()->periodes.at(0).montant, 455);
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->findChild<QPushButton*>(QStringLiteral("demarquer")) != nullptr; }, 15000));
    ecrans_test::cliquer(e->findChild<QPushButton*>(QStringLiteral("demarquer")));
    EXPECT_EQ(pages, QStringList{"demarques/Péremptions"});

    // The cards open their dialogs.
    for (CarteIndicateur* c : e->findChildren<CarteIndicateur*>())
        if (c->titre() == "CA du jour")
            c->declencher();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->findChild<QDialog*>(QStringLiteral("dialogueCaJour")) != nullptr; }, 3000));
    e->findChild<QDialog*>(QStringLiteral("dialogueCaJour"))->accept();
    e->ouvrirSynthesePeriodes();
    auto* t = e->findChild<QDialog*>(QStringLiteral("dialogueSynthese"))->findChild<QTableWidget*>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 8);
    EXPECT_EQ(t->item(0, 0)->text(), "Aujourd'hui");
    EXPECT_EQ(t->item(0, 3)->text(), "+658,3 %");
    ecrans_test::capturer(&portee, QStringLiteral("tableau_bord"));
    e->findChild<QDialog*>(QStringLiteral("dialogueSynthese"))->accept();

    // Folding a section and the chart tooltips.
    CarteTableauBord* carte = e->findChildren<CarteTableauBord*>().last();
    EXPECT_TRUE(carte->ouverte());
    carte->basculer();
    EXPECT_FALSE(carte->ouverte());
    EXPECT_FALSE(carte->contenu()->isVisibleTo(carte));
    auto* mensuel = e->findChild<GraphiqueVentesMensuelles*>();
    ASSERT_NE(mensuel, nullptr);
    EXPECT_TRUE(mensuel->infoBulle(12.3).contains("Objectif"));
    EXPECT_TRUE(mensuel->infoBulle(12.3).contains("Budget : "));
    EXPECT_FALSE(mensuel->infoBulle(0).contains("Objectif"));
}

TEST(CourbeMonotone, NeDepassePasSesPoints)
{
    const QList<double> y{0, 100, 100, 0, 50, 400, 410, 0};
    const QList<QPointF> p = courbeMonotone(y);
    for (const QPointF& q : p) {
        const int i = std::min(int(q.x()), int(y.size()) - 2);
        EXPECT_GE(q.y(), std::min(y.at(i), y.at(i + 1)) - 1e-9) << q.x();
        EXPECT_LE(q.y(), std::max(y.at(i), y.at(i + 1)) + 1e-9) << q.x();
    }
    EXPECT_DOUBLE_EQ(p.last().y(), 0);
}

TEST_F(EcransTableauxBordTest, DecisionnelTuilesExportEtLiens)
{
    connecterAvec({"dashboard-decisionnel.view", "budgets.view"});
    QStringList pages;
    PorteeNavigation portee([&](const QString& cle, const std::optional<QString>&) { pages << cle; });
    auto* e = new EcranTableauDecisionnel(&portee, base());
    portee.layout()->addWidget(e);
    portee.resize(1200, 1400);
    portee.show();
    QSignalSpy spy(e, &EcranTableauDecisionnel::charge);
    ASSERT_TRUE(spy.wait(20000));
    ASSERT_FALSE(e->erreur().has_value()) << e->erreur()->toStdString();
    EXPECT_NE(e->findChild<QPushButton*>(QStringLiteral("lien_budgets")), nullptr);
    EXPECT_EQ(e->findChild<QPushButton*>(QStringLiteral("lien_projets")), nullptr);
    ecrans_test::cliquer(e->findChild<QPushButton*>(QStringLiteral("lien_budgets")));
    EXPECT_EQ(pages, QStringList{"budgets"});
    const TableauExport t = e->exporterTableauDecisionnel();
    ASSERT_EQ(t.lignes.size(), 23);
    EXPECT_EQ(t.entetes, (QStringList{"Domaine", "Indicateur", "Valeur"}));
    EXPECT_EQ(t.lignes.at(7).at(0).toString(), QStringLiteral("Budgets %1").arg(QDate::currentDate().year()));
    EXPECT_EQ(t.lignes.at(22).at(1).toString(), "Tâches en retard");
    ecrans_test::capturer(&portee, QStringLiteral("tableau_decisionnel"));
    // Absenteeism colours and percent texts.
    EXPECT_EQ(niveauAbsenteisme(4.99), "");
    EXPECT_EQ(niveauAbsenteisme(5.0), "orange");
    EXPECT_EQ(niveauAbsenteisme(10.0), "red");
    EXPECT_EQ(textePourcentDecisionnel(5), "5.0%");
    EXPECT_EQ(textePourcentDecisionnel(12.25), "12.25%");
}

} // namespace

namespace {

TEST(SanteBusiness, ScoresEtNiveaux)
{
    struct Cas {
        double objectif, taux;
        qint64 critiques, credits;
        double aujourdhui, hier;
        int score;
        QString libelle;
    };
    const QList<Cas> cas{
        {0, 0, 0, 0, 10, 5, 90, "Bonne santé"},        // no objective set
        {1000, 50, 3, 2, 5, 10, 25, "Santé fragile"},  // the lowest score
        {1000, 100, 0, 0, 10, 10, 100, "Bonne santé"},
        {1000, 79.9, 0, 0, 10, 10, 70, "Santé moyenne"},
        {1000, 90, 1, 0, 10, 10, 80, "Bonne santé"},
        {0, 0, 1, 0, 0, 10, 60, "Santé moyenne"},
        {1000, 95, 0, 1, 10, 10, 85, "Bonne santé"},
        {0, 0, 0, 1, 0, 10, 65, "Santé moyenne"},
        {0, 0, 1, 1, 10, 10, 55, "Santé moyenne"},
        {1000, 85, 1, 1, 0, 10, 55, "Santé moyenne"},
        {0, 0, 1, 1, 0, 0, 55, "Santé moyenne"},
        {1000, 70, 1, 0, 10, 10, 50, "Santé fragile"},
    };
    for (const Cas& c : cas) {
        DonneesTableauBord d;
        d.objectifMensuel = c.objectif;
        d.tauxObjectif = c.taux;
        d.produitsStockCritique = c.critiques;
        d.ventesCreditNonSoldees = c.credits;
        d.periodes.append({QStringLiteral("Aujourd'hui"), c.aujourdhui, c.hier, 0});
        EXPECT_EQ(scoreSanteBusiness(d), c.score) << c.objectif << " " << c.taux;
        EXPECT_EQ(niveauSanteBusiness(c.score).libelle, c.libelle) << c.score;
    }
    DonneesTableauBord calme;
    calme.periodes.append({QStringLiteral("Aujourd'hui"), 5, 10, 0});
    EXPECT_EQ(suggestionsRapides(calme).size(), 1);
    EXPECT_EQ(suggestionsRapides(calme, true).size(), 2);
    EXPECT_EQ(suggestionsRapides(calme, true).last().second, "success");
}

TEST_F(EcransTableauxBordTest, BandeauSanteFermeResteFerme)
{
    connecterAvec({"dashboard.view"});
    {
        EcranTableauBord e(nullptr, base());
        QSignalSpy spy(&e, &EcranTableauBord::charge);
        ASSERT_TRUE(spy.wait(15000));
        auto* fermer = e.findChild<QToolButton*>(QStringLiteral("fermerSante"));
        ASSERT_NE(fermer, nullptr);
        ecrans_test::cliquer(fermer);
        EXPECT_EQ(e.findChild<QFrame*>(QStringLiteral("bandeauSante")), nullptr);
    }
    EcranTableauBord e(nullptr, base());
    QSignalSpy spy(&e, &EcranTableauBord::charge);
    ASSERT_TRUE(spy.wait(15000));
    EXPECT_EQ(e.findChild<QFrame*>(QStringLiteral("bandeauSante")), nullptr);
    santeMasquee() = false;
}

} // namespace
