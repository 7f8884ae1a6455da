/*
 * Drives the dashboard screens as a user would, against a real database, and checks the texts,
 * cards, dialogs, links, charts and exports they show. A test fills tables, connects a user with
 * chosen rights, builds a screen and waits for its `charge` signal; stock alerts and
 * recommendations come in separately and need their own wait. A late result rebuilds the page, so
 * widgets are looked up after these waits. The closed state of the health banner and the interface
 * language outlive a screen, so the tests that change them put them back. Pure functions for
 * scores, formats, curves and column counts are tested without a screen.
 */
#include "dashboards/ecrans/ecran_tableau_bord.h"
#include "dashboards/ecrans/ecran_tableau_decisionnel.h"
#include "dashboards/ecrans/composants_tableau_bord.h"
#include "dashboards/ecrans/graphiques_ventes.h"
#include "dashboards/ecrans/elements_tableau_bord.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/documents/resultat_rapport.h"

#include "admin/outils_ecrans_test.h"
#include "dashboards/outils_test_tableaux_bord.h"
#include "kit/portees.h"
#include "core/session/etat_session.h"
#include "core/langue/langue_interface.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QPainter>
#include <QDialog>
#include <QLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The text must lie within one visible text: a sentence split over two labels is not found.
bool contientTexte(const QWidget* w, const QString& t)
{
    for (const QString& x : ecrans_test::textesVisibles(w))
        if (x.contains(t))
            return true;
    return false;
}

class EcransTableauxBordTest : public BaseTableauxBordTest {
protected:
    // Today 455 against 60 yesterday, an objective of 1000 (behind), a
    // budget of 1500, one critical product and one batch expired 3 days ago.
    void remplirAccueil()
    {
        // The date is read once, so the rows agree with each other even if midnight passes while
        // they are written.
        const QDate j = QDate::currentDate();
        produit(QStringLiteral("Lait"), 0, 2);
        const qint64 yaourt = produit(QStringLiteral("Yaourt"), 20, 2);
        inserer(QStringLiteral("INSERT INTO achats (produit_id, datePeremption, quantiteReste, statut) VALUES (:p, :d, 3.25, 'valide')"),
                {{"p", yaourt}, {"d", j.addDays(-3).toString(Qt::ISODate)}});
        vente(455, jour(j));
        vente(60, jour(j.addDays(-1)));
        // Two months back, this sale stays out of today's, yesterday's and this month's amounts.
        vente(800, jour(j.addMonths(-2)));
        inserer(QStringLiteral("INSERT INTO objectifs (libelle, type, periode, annee, mois, montant_objectif, statut) VALUES ('O', 'vente', 'mensuel', :a, :m, 1000, 'actif')"),
                {{"a", j.year()}, {"m", j.month()}});
        inserer(QStringLiteral("INSERT INTO budgets (libelle, type, periodicite, annee, mois, montant_prevu) VALUES ('B', 'ventes', 'mensuel', :a, :m, 1500)"),
                {{"a", j.year()}, {"m", j.month()}});
    }
};

TEST_F(EcransTableauxBordTest, SansDroitLeMotDAccueilEtAucuneRequete)
{
    // This replaces the rights given by SetUp. With none, neither building nor resizing the screen
    // may ask for a load.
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

const QStringList droitsComplets{"dashboard.view", "dashboard.stats", "dashboard.evolution_ca", "dashboard.produits_reappro",
                                 "dashboard.recommandations", "dashboard.objectifs", "dashboard.commerciale", "dashboard.prod_actif",
                                 "dashboard.val_stock", "dashboard.nbre_reservation", "dashboard.nbre_credit", "objectifs.view"};

// The screen placed under a stub navigation scope that notes "key/tab".
struct AccueilSousPortee {
    // Declared before `portee`, whose callback writes to it: members are destroyed in reverse
    // order, so the list outlives the callback. The callback holds `this`, so the object must stay
    // where it was built.
    QStringList pages;
    PorteeNavigation portee{[this](const QString& cle, const std::optional<QString>& onglet) { pages << cle + QLatin1Char('/') + onglet.value_or(QString()); }};
    EcranTableauBord* ecran = nullptr;

    explicit AccueilSousPortee(BaseDonnees& base, QSize taille = {1400, 1800})
    {
        // The screen is a child of the scope, which deletes it. It also finds its navigation
        // there.
        ecran = new EcranTableauBord(&portee, base);
        portee.layout()->addWidget(ecran);
        portee.resize(taille);
        portee.show();
    }
    bool charger()
    {
        // The spy sees only signals sent after this point. That works right after construction or
        // after actualiser(), because the result is delivered later by the event loop. False means
        // that 15 seconds passed or that the load left no figures.
        QSignalSpy spy(ecran, &EcranTableauBord::charge);
        return spy.wait(15000) && ecran->donnees().has_value();
    }
    // The stock alerts in, and the recommendations when the page asks for them:
    // a later result rebuilds the page and deletes the widgets a test holds.
    bool stockCharge()
    {
        if (!QTest::qWaitFor([&] { return ecran->findChild<CarteTableauBord*>(QStringLiteral("carteStockCritique")) != nullptr; }, 15000))
            return false;
        // Either right makes the page ask for recommendations. Without both, waiting for them
        // could only run into the timeout.
        const bool recommandations = aLeDroitCourant(QStringLiteral("dashboard.recommandations")) || aLeDroitCourant(QStringLiteral("dashboard.objectifs"));
        return !recommandations || QTest::qWaitFor([&] { return ecran->recommandationsRecues(); }, 15000);
    }
    bool toutCharge()
    {
        // Asks for the recommendations whatever the rights, so it suits a user who holds one of
        // the two rights tested in stockCharge.
        return stockCharge() && QTest::qWaitFor([&] { return ecran->recommandationsRecues(); }, 15000);
    }
    // Returns the first card with this exact title, or null. The pointer holds only until the next
    // rebuild of the page.
    CarteIndicateur* carte(const QString& titre) const
    {
        for (CarteIndicateur* c : ecran->findChildren<CarteIndicateur*>())
            if (c->titre() == titre)
                return c;
        return nullptr;
    }
};

// Reads a "label, value" row of a dialog. Rows without exactly two labels are skipped, and an
// unknown label gives an empty string, which then fails the caller's comparison.
QString valeurDe(QWidget* dlg, const QString& libelle)
{
    for (QWidget* l : dlg->findChildren<QWidget*>(QStringLiteral("ligneValeur"))) {
        const auto labels = l->findChildren<QLabel*>();
        if (labels.size() == 2 && labels.first()->text() == libelle)
            return labels.last()->text();
    }
    return {};
}

// Lists the button texts in the order of the dialog's actions. A dialog of another class gives an
// empty list, so a caller that takes the last text also relies on the dialog being a
// DialogueAlerte.
QStringList boutonsDe(QWidget* dlg)
{
    QStringList r;
    if (auto* d = qobject_cast<DialogueAlerte*>(dlg))
        for (QWidget* w : d->actions())
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                r << b->text();
    return r;
}

TEST_F(EcransTableauxBordTest, AccueilParDroitsEtActualisation)
{
    remplirAccueil();
    {
        // dashboard.view alone: header, health banner, alerts; neither stock nor advice loaded.
        connecterAvec({"dashboard.view"});
        EcranTableauBord e(nullptr, base());
        QSignalSpy spy(&e, &EcranTableauBord::charge);
        ASSERT_TRUE(spy.wait(15000));
        // Leaves time for a load nobody should have asked for to start, before the loads are
        // counted below.
        QTest::qWait(200);
        EXPECT_TRUE(e.findChildren<CarteIndicateur*>().isEmpty());
        EXPECT_TRUE(contientTexte(&e, "Objectif mensuel en retard"));
        EXPECT_NE(e.findChild<QFrame*>(QStringLiteral("bandeauSante")), nullptr);
        EXPECT_EQ(e.findChild<QFrame*>(QStringLiteral("bandeauCommercial")), nullptr);
        EXPECT_EQ(e.chargementsDemandes(), 2); // the currency and the figures
        e.resize(700, 500);
        QTest::qWait(50);
        EXPECT_EQ(e.chargementsDemandes(), 2);
    }
    {
        // objectifs.view alone adds a single card, the monthly objective, without any of the sales
        // or stock cards.
        connecterAvec({"dashboard.view", "objectifs.view"});
        EcranTableauBord e(nullptr, base());
        QSignalSpy spy(&e, &EcranTableauBord::charge);
        ASSERT_TRUE(spy.wait(15000));
        const auto cartes = e.findChildren<CarteIndicateur*>();
        ASSERT_EQ(cartes.size(), 1);
        EXPECT_EQ(cartes.first()->titre(), "Objectif mensuel");
        EXPECT_EQ(cartes.first()->findChild<QLabel*>(QStringLiteral("valeur"))->text(), formaterTauxObjectif(e.donnees()->tauxObjectif) + " %");
    }
    connecterAvec(droitsComplets);
    AccueilSousPortee a(base());
    ASSERT_TRUE(a.charger());
    ASSERT_TRUE(a.stockCharge());
    // Ten cards that open a dialog and four plain figure cards; the test of the dialogs below
    // names them all.
    EXPECT_EQ(a.ecran->findChildren<CarteIndicateur*>().size(), 14);
    // Two quick refreshes: only the second load's result is kept.
    QSignalSpy spy(a.ecran, &EcranTableauBord::charge);
    // Both calls come before the event loop runs again, so the first load is still pending when
    // the second one replaces it.
    a.ecran->actualiser();
    a.ecran->actualiser();
    ASSERT_TRUE(spy.wait(15000));
    // A result of the first load arriving late would show here as a second signal.
    QTest::qWait(300);
    EXPECT_EQ(spy.size(), 1);
    ASSERT_TRUE(a.ecran->donnees().has_value());
    EXPECT_DOUBLE_EQ(a.ecran->donnees()->periodes.at(0).montant, 455);
    // The refresh restarted the stock load too. Waiting for it keeps the widgets found below from
    // being deleted by a rebuild.
    ASSERT_TRUE(a.stockCharge());

    // Commercial banner: behind the objective.
    EXPECT_TRUE(contientTexte(a.ecran, "Objectif mensuel à surveiller ⚠️"));
    // 455 today, and 60 yesterday when yesterday is in this month.
    const QString taux = formaterTauxObjectif(a.ecran->donnees()->tauxObjectif);
    EXPECT_TRUE(taux == "45,5" || taux == "51,5") << taux.toStdString();
    EXPECT_TRUE(contientTexte(a.ecran, "Le CA mensuel est à " + taux + "% de l'objectif. Renforcez les actions commerciales et le suivi des crédits."));
    // The objective gauges and the chart tooltips.
    const auto jauges = a.ecran->findChildren<JaugeProgression*>();
    ASSERT_EQ(jauges.size(), 2);
    // The first gauge is the objective's, and its text uses the same rounding as the banner: "45,5
    // %" for 455 out of 1000.
    EXPECT_EQ(jauges.at(0)->textePourcentage(), taux + " %");
    EXPECT_EQ(jauges.at(0)->couleur(), QColor(0xD9, 0x77, 0x06)); // under the 80 % threshold
    auto* mensuel = a.ecran->findChild<GraphiqueVentesMensuelles*>();
    ASSERT_NE(mensuel, nullptr);
    // The tooltip takes a position on the month axis, which need not be whole. 12.3 must resolve
    // to the current month, the only one with an objective and a budget here; position 0 has no
    // objective to show.
    EXPECT_TRUE(mensuel->infoBulle(12.3).contains("Objectif"));
    EXPECT_TRUE(mensuel->infoBulle(12.3).contains("Budget : "));
    EXPECT_FALSE(mensuel->infoBulle(0).contains("Objectif"));
    ecrans_test::capturer(&a.portee, QStringLiteral("tableau_bord"));
}

TEST_F(EcransTableauxBordTest, ChaqueCarteOuvreSonDialogue)
{
    remplirAccueil();
    connecterAvec(droitsComplets);
    AccueilSousPortee a(base());
    ASSERT_TRUE(a.charger());
    // Card title, then the object name of the dialog it opens. The ten cards share five dialogs.
    const QList<std::pair<QString, QString>> cas{
        {"CA du jour", "dialogueCaJour"},           {"CA de la semaine", "dialogueSynthese"},
        {"Objectif mensuel", "dialogueObjectif"},   {"Stock critique", "dialogueStockCritique"},
        {"Péremption proche", "dialoguePeremptions"}, {"CA d'hier", "dialogueCaJour"},
        {"CA 7 derniers jours", "dialogueSynthese"}, {"CA 30 derniers jours", "dialogueSynthese"},
        {"CA semaine en cours", "dialogueSynthese"}, {"CA mois en cours", "dialogueObjectif"},
    };
    for (const auto& [titre, nom] : cas) {
        // Looked up again on each round, since the stock result may arrive between two rounds and
        // rebuild the page. The stock load is left pending on purpose: stockCharge is not called
        // here.
        CarteIndicateur* c = a.carte(titre);
        ASSERT_NE(c, nullptr) << titre.toStdString();
        // The stock cards wait on the pending stock alerts and open when they arrive.
        c->declencher();
        auto* dlg = ecrans_test::attendreDialogue<QDialog>(nom, 15000);
        ASSERT_NE(dlg, nullptr) << titre.toStdString();
        EXPECT_EQ(boutonsDe(dlg).last(), "Fermer");
        dlg->accept();
        // Lets the closing finish: the next card may open a dialog of the same name, which must
        // not be confused with this one.
        QTest::qWait(20);
    }
    // The figure cards open nothing.
    for (const char* titre : {"Produits actifs", "Valeur du stock", "Réservations", "Ventes à crédit"}) {
        ASSERT_NE(a.carte(titre), nullptr) << titre;
        a.carte(titre)->declencher();
    }
    QTest::qWait(50);
    // Every visible top-level window is examined, so a dialog of any name would be noticed.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<QDialog*>(w)) << w->objectName().toStdString();

    // "CA du jour": today, yesterday, the change in colour.
    a.ecran->ouvrirCaJour();
    auto* caJour = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueCaJour"));
    ASSERT_NE(caJour, nullptr);
    EXPECT_EQ(valeurDe(caJour, "CA aujourd'hui"), a.ecran->formaterMontantDevise(455));
    EXPECT_EQ(valeurDe(caJour, "CA hier"), a.ecran->formaterMontantDevise(60));
    // (455 - 60) / 60 = 6.5833, shown with one decimal. The smart summary further down shows the
    // same change with two.
    EXPECT_EQ(valeurDe(caJour, "Évolution"), "+658,3 %");
    caJour->accept();

    // "Synthèse par période": eight rows.
    a.ecran->ouvrirSynthesePeriodes();
    auto* synthese = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueSynthese"));
    ASSERT_NE(synthese, nullptr);
    auto* t = synthese->findChild<QTableWidget*>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 8);
    EXPECT_EQ(t->item(0, 0)->text(), "Aujourd'hui");
    EXPECT_EQ(t->item(0, 3)->text(), "+658,3 %");
    EXPECT_EQ(t->item(0, 3)->foreground().color(), QColor(0x16, 0xA3, 0x4A));
    ecrans_test::capturer(synthese, QStringLiteral("dialogue_synthese"));
    synthese->accept();

    // "Objectif et budget": the five boxes, the gaps in red, the threshold.
    const double mois = a.ecran->donnees()->periodes.at(2).montant;
    a.ecran->ouvrirObjectifBudget();
    auto* objectif = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueObjectif"));
    ASSERT_NE(objectif, nullptr);
    QStringList montants;
    for (QLabel* l : objectif->findChildren<QLabel*>(QStringLiteral("montant")))
        montants << l->text();
    // Objective, budget, sales, then sales less objective and sales less budget. With 515 the gaps
    // are -485 and -985.
    EXPECT_EQ(montants, (QStringList{a.ecran->formaterMontantDevise(1000), a.ecran->formaterMontantDevise(1500), a.ecran->formaterMontantDevise(mois),
                                     a.ecran->formaterMontantDevise(mois - 1000), a.ecran->formaterMontantDevise(mois - 1500)}));
    EXPECT_TRUE(contientTexte(objectif, QStringLiteral("CA du mois (%1 % de l'objectif)").arg(formaterTauxObjectif(a.ecran->donnees()->tauxObjectif))));
    EXPECT_EQ(valeurDe(objectif, "Seuil d'alerte de l'objectif"), "80 %");
    // Index 3 is the gap to the objective, negative here and therefore red.
    EXPECT_TRUE(objectif->findChildren<QLabel*>(QStringLiteral("montant")).at(3)->styleSheet().contains("#dc2626"));
    ecrans_test::capturer(objectif, QStringLiteral("dialogue_objectif"));
    objectif->accept();

    // Smart summary: level, figure boxes, financial analysis, the suggestions.
    ecrans_test::cliquer(a.ecran->findChild<QPushButton*>(QStringLiteral("resumeIntelligent")));
    auto* resume = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueResume"));
    ASSERT_NE(resume, nullptr);
    // The expected level is worked out from the figures the page holds, by the same functions, so
    // it follows the data instead of a fixed score.
    const int score = scoreSanteBusiness(*a.ecran->donnees());
    EXPECT_EQ(resume->findChild<QLabel*>(QStringLiteral("niveauResume"))->text(),
              niveauSanteBusiness(score).libelle + QStringLiteral(" — %1/100").arg(score));
    EXPECT_EQ(resume->findChildren<QFrame*>(QStringLiteral("boiteChiffre")).size(), 4);
    EXPECT_TRUE(contientTexte(resume, "+658,33 % vs hier"));
    EXPECT_TRUE(contientTexte(resume, "Seuil : 80 %"));
    EXPECT_EQ(valeurDe(resume, "Écart objectif"), a.ecran->formaterMontantDevise(mois - 1000));
    EXPECT_EQ(valeurDe(resume, "Valeur du stock"), a.ecran->formaterMontantDevise(a.ecran->donnees()->valeurStock));
    const auto puces = resume->findChildren<QLabel*>(QStringLiteral("suggestionResume"));
    ASSERT_FALSE(puces.isEmpty());
    // The objective is behind, and this advice has to come first in the list.
    EXPECT_EQ(puces.first()->text(), "•  Renforcer les actions commerciales pour rattraper le retard sur l'objectif mensuel.");
    ecrans_test::capturer(resume, QStringLiteral("dialogue_resume"));
    resume->accept();

    // The enlarged charts, from the cards' "Agrandir".
    for (const char* nom : {"agrandirMensuel", "agrandirJournalier"}) {
        ecrans_test::cliquer(a.ecran->findChild<QPushButton*>(QString::fromLatin1(nom)));
        auto* g = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueGraphique"));
        ASSERT_NE(g, nullptr) << nom;
        // The button's name tells which of the two charts the shared dialog must hold; the title
        // and the chart's class are both checked against it.
        const bool estMensuel = QByteArray(nom) == "agrandirMensuel";
        EXPECT_EQ(g->findChild<QLabel*>(QStringLiteral("titreGraphique"))->text(),
                  estMensuel ? "Analyse mensuelle du chiffre d'affaires" : "Analyse journalière du chiffre d'affaires");
        EXPECT_EQ(estMensuel ? g->findChild<GraphiqueVentesMensuelles*>() != nullptr : g->findChild<GraphiqueVentesJournalieres*>() != nullptr, true);
        ecrans_test::capturer(g, estMensuel ? QStringLiteral("graphique_mensuel") : QStringLiteral("graphique_journalier"));
        ecrans_test::cliquer(g->findChild<QToolButton*>(QStringLiteral("fermerGraphique")));
        // Waits until the dialog is gone, because the second round looks for one with the same
        // name.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ecrans_test::dialogueOuvert(QStringLiteral("dialogueGraphique")) == nullptr; }, 2000));
    }
    // The objective card's detail button leads to the same dialog as the "Objectif mensuel"
    // indicator.
    ecrans_test::cliquer(a.ecran->findChild<QPushButton*>(QStringLiteral("detailObjectif")));
    ASSERT_NE(ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueObjectif")), nullptr);
    ecrans_test::dialogueOuvert<QDialog>(QStringLiteral("dialogueObjectif"))->accept();
}

TEST_F(EcransTableauxBordTest, StockCritiqueEtPeremptionsLiensParDroits)
{
    remplirAccueil();
    // `droits` is added to the two rights that show the stock block; the lists are the buttons
    // then expected in the critical stock dialog and in the expiry dialog, in order.
    struct Cas {
        QStringList droits;
        QStringList boutonsCritique, boutonsLots;
    };
    // Either livraisons.view or demarque.create is enough for the write-off button of the batches.
    // The order and inventory rights act on the critical stock dialog alone, so the last case
    // leaves the batches with "Fermer".
    const QList<Cas> cas{
        {{}, {"Fermer"}, {"Fermer"}},
        {{"livraisons.view"}, {"Fermer"}, {"Gérer / démarquer", "Fermer"}},
        {{"demarque.create"}, {"Fermer"}, {"Gérer / démarquer", "Fermer"}},
        {{"commandes.create", "inventaire.create"}, {"Nouvelle commande", "Inventaire", "Fermer"}, {"Fermer"}},
    };
    for (const Cas& c : cas) {
        // Connected before the page is built, since its loads and cards depend on the current
        // user's rights.
        connecterAvec(QStringList{"dashboard.view", "dashboard.produits_reappro"} + c.droits);
        AccueilSousPortee a(base());
        ASSERT_TRUE(a.charger());
        // With the alerts in, the dialogs open from data already there and no late rebuild
        // interferes.
        ASSERT_TRUE(a.stockCharge());
        a.ecran->ouvrirStockCritique();
        auto* critique = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueStockCritique"));
        ASSERT_NE(critique, nullptr);
        EXPECT_EQ(boutonsDe(critique), c.boutonsCritique) << c.droits.join(' ').toStdString();
        critique->accept();
        a.ecran->ouvrirPeremptions();
        auto* lots = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialoguePeremptions"));
        ASSERT_NE(lots, nullptr);
        EXPECT_EQ(boutonsDe(lots), c.boutonsLots) << c.droits.join(' ').toStdString();
        lots->accept();
    }

    // Links close the dialog, then navigate through the scope.
    connecterAvec({"dashboard.view", "dashboard.produits_reappro", "livraisons.view", "commandes.create", "inventaire.create"});
    AccueilSousPortee a(base());
    ASSERT_TRUE(a.charger());
    ASSERT_TRUE(a.stockCharge());
    // Which dialog (true for critical stock), the name of the button, and the "key/tab" the scope
    // must receive. A link without a tab leaves the part after the slash empty, as in
    // "commandes/".
    const QList<std::tuple<bool, QString, QString>> liens{
        {false, "demarquer", "demarques/Péremptions"}, {true, "nouvelleCommande", "commandes/"}, {true, "inventaire", "stock/"}};
    for (const auto& [critique, bouton, page] : liens) {
        critique ? a.ecran->ouvrirStockCritique() : a.ecran->ouvrirPeremptions();
        const QString nom = critique ? QStringLiteral("dialogueStockCritique") : QStringLiteral("dialoguePeremptions");
        auto* dlg = ecrans_test::attendreDialogue<QDialog>(nom);
        ASSERT_NE(dlg, nullptr);
        // Emptied before the click, so that the comparison below proves a single navigation for
        // this link.
        a.pages.clear();
        ecrans_test::cliquer(dlg->findChild<QPushButton*>(bouton));
        // The navigation must be done by the time the click helper returns, whereas the closing is
        // given up to two seconds.
        EXPECT_EQ(a.pages, QStringList{page});
        EXPECT_TRUE(QTest::qWaitFor([&] { return ecrans_test::dialogueOuvert(nom) == nullptr; }, 2000));
    }

    // The tables: the expired batch's tag, no delivery note, the quantity unconverted.
    a.ecran->ouvrirPeremptions();
    auto* lots = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialoguePeremptions"));
    ASSERT_NE(lots, nullptr);
    auto* t = lots->findChild<QTableWidget*>(QStringLiteral("tableauLotsPeremption"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rowCount(), 1);
    EXPECT_EQ(t->item(0, 0)->text(), "Yaourt");
    EXPECT_EQ(t->item(0, 1)->text(), "-");
    EXPECT_EQ(t->item(0, 2)->text(), formaterQuantiteAffichee(3.25));
    EXPECT_EQ(t->item(0, 3)->text(), formaterDateTableauBord(QDate::currentDate().addDays(-3).toString(Qt::ISODate)));
    // The due date is a widget placed in the cell, so its text is not in the table item.
    auto* tag = t->cellWidget(0, 4)->findChild<QLabel*>(QStringLiteral("pastille"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text(), "Périmé depuis 3 j");
    EXPECT_TRUE(tag->styleSheet().contains("#dc2626"));
    // A refresh leaves an open dialog's rows as they were.
    a.ecran->actualiser();
    ASSERT_TRUE(a.charger());
    // `t` is still usable here: the refresh rebuilds the page, but the open dialog keeps its own
    // table.
    EXPECT_EQ(t->rowCount(), 1);
    ecrans_test::capturer(lots, QStringLiteral("dialogue_peremptions"));
    lots->accept();
    a.ecran->ouvrirStockCritique();
    auto* critique = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueStockCritique"));
    ASSERT_NE(critique, nullptr);
    auto* tc = critique->findChild<QTableWidget*>(QStringLiteral("tableauStockCritique"));
    ASSERT_NE(tc, nullptr);
    ASSERT_EQ(tc->rowCount(), 1);
    EXPECT_EQ(tc->item(0, 0)->text(), "Lait");
    // The alert threshold given to "Lait" by remplirAccueil.
    EXPECT_EQ(tc->item(0, 2)->text(), "2");
    ecrans_test::capturer(critique, QStringLiteral("dialogue_stock_critique"));
    critique->accept();

    // Folding: a card with rows opens at first, a card without any stays folded.
    base().executer(QStringLiteral("DELETE FROM achats"));
    a.ecran->actualiser();
    ASSERT_TRUE(a.charger());
    ASSERT_TRUE(a.stockCharge());
    auto* carteCritique = a.ecran->findChild<CarteTableauBord*>(QStringLiteral("carteStockCritique"));
    auto* carteLots = a.ecran->findChild<CarteTableauBord*>(QStringLiteral("carteLots"));
    EXPECT_TRUE(carteCritique->ouverte());
    EXPECT_FALSE(carteLots->ouverte());
    // isVisibleTo asks whether the content would show if the card did. The answer depends on the
    // folding alone and not on the windows above the card.
    EXPECT_FALSE(carteLots->contenu()->isVisibleTo(carteLots));
    carteLots->basculer();
    EXPECT_TRUE(carteLots->contenu()->isVisibleTo(carteLots));
    EXPECT_TRUE(contientTexte(carteLots, "Aucun produit proche de la péremption."));
    carteCritique->basculer();
    EXPECT_FALSE(carteCritique->contenu()->isVisibleTo(carteCritique));
}

TEST_F(EcransTableauxBordTest, AlertesStockRefuseesLeBlocLeDitEtLesCartesNOuvrentRien)
{
    remplirAccueil();
    const QStringList droits{"dashboard.view", "dashboard.produits_reappro", "livraisons.view"};
    connecterAvec(droits);
    AccueilSousPortee a(base());
    ASSERT_TRUE(a.charger());
    ASSERT_TRUE(a.stockCharge());
    // The stock load refused by the service (the right is gone when it runs).
    connecterAvec({"dashboard.view"});
    a.ecran->actualiser();
    ASSERT_TRUE(a.charger());
    // `charge` announces the figures only; this fixed wait leaves time for the refused stock load
    // to come back.
    QTest::qWait(500);
    // The rights return before the rebuild, so the page draws the stock block again, now from the
    // recorded error rather than from a new load.
    connecterAvec(droits);
    ecrans_test::cliquer(a.ecran->findChild<QToolButton*>(QStringLiteral("fermerSante"))); // a rebuild, no load
    // Clicking the banner's close button set this shared flag. Left set, it would hide the banner
    // in the screens of later tests.
    santeMasquee() = false;
    auto* erreur = a.ecran->findChild<QLabel*>(QStringLiteral("erreurStock"));
    ASSERT_NE(erreur, nullptr);
    EXPECT_TRUE(erreur->text().startsWith("Détails indisponibles : ")) << erreur->text().toStdString();
    // The stock cards open a dialog when the alerts arrive; after an error the click must not
    // leave an opening pending.
    a.carte(QStringLiteral("Stock critique"))->declencher();
    a.carte(QStringLiteral("Péremption proche"))->declencher();
    QTest::qWait(300);
    EXPECT_EQ(ecrans_test::dialogueOuvert(QStringLiteral("dialogueStockCritique")), nullptr);
    EXPECT_EQ(ecrans_test::dialogueOuvert(QStringLiteral("dialoguePeremptions")), nullptr);
}

TEST_F(EcransTableauxBordTest, HorsDuShellLeLienFermeSeulement)
{
    remplirAccueil();
    connecterAvec({"dashboard.view", "dashboard.produits_reappro", "livraisons.view"});
    // With no parent there is no navigation scope above the screen, so the link has nowhere to
    // lead and may only close its dialog.
    EcranTableauBord e(nullptr, base());
    e.show();
    QSignalSpy spy(&e, &EcranTableauBord::charge);
    ASSERT_TRUE(spy.wait(15000));
    e.ouvrirPeremptions();
    auto* dlg = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialoguePeremptions"), 15000);
    ASSERT_NE(dlg, nullptr);
    ecrans_test::cliquer(dlg->findChild<QPushButton*>(QStringLiteral("demarquer")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ecrans_test::dialogueOuvert(QStringLiteral("dialoguePeremptions")) == nullptr; }, 2000));
}

// A year of sales, objectives with a gap, budgets every month: the page and
// the monthly chart's tooltip under the pointer.
TEST_F(EcransTableauxBordTest, GraphiquesSurvolEtCaptures)
{
    ecrans_test::appliquerStyle();
    const QDate j = QDate::currentDate();
    for (int m = 0; m <= 12; ++m) {
        // Months are counted back from the first day, which every month has. From the 31st,
        // addMonths would shift to the last day of shorter months.
        const QDate d = QDate(j.year(), j.month(), 1).addMonths(-m);
        // The third of the month, or today if the third is still to come, so that no sale lies in
        // the future.
        vente(40000 + 9000 * ((m * 7) % 5), jour(std::min(d.addDays(2), j)));
        // 363 days before the first of a month is the third or fourth of the same month a year
        // earlier, depending on a leap day. These are the sales of the previous year for the
        // comparison.
        vente(30000 + 7000 * ((m * 3) % 4), jour(d.addDays(-363)));
        // Objectives exist for the last seven months except the fourth, so the line has a hole in
        // its middle as well as a missing start.
        if (m != 3 && m <= 6)
            inserer(QStringLiteral("INSERT INTO objectifs (libelle, type, periode, annee, mois, montant_objectif, statut) VALUES ('O', 'vente', 'mensuel', :a, :m, 60000, 'actif')"),
                    {{"a", d.year()}, {"m", d.month()}});
        inserer(QStringLiteral("INSERT INTO budgets (libelle, type, periodicite, annee, mois, montant_prevu) VALUES ('B', 'ventes', 'mensuel', :a, :m, :v)"),
                {{"a", d.year()}, {"m", d.month()}, {"v", 50000 + 2000 * m}});
    }
    // Within this month whatever today's date: the first days of a month keep them on its first day.
    for (int k = 1; k <= 14; ++k)
        vente(3000 + 1500 * (k % 4), jour(std::max(j.addDays(-k), QDate(j.year(), j.month(), 1)), "11:00:00"));
    // With this sale the month holds 40 000 from the yearly loop, 73 500 from the fourteen small
    // sales and 6 200 here, 119 700 in all.
    vente(6200, jour(j));
    produit(QStringLiteral("Farine 50 kg"), 1, 5, QStringLiteral("ac"), 18000);
    connecterAvec(droitsComplets);
    AccueilSousPortee a(base(), {1400, 2100});
    ASSERT_TRUE(a.charger());
    ASSERT_TRUE(a.stockCharge());
    QTest::qWait(100);
    // 119 700 sold against 60 000: reached, the percent clamped to 100.
    EXPECT_TRUE(contientTexte(a.ecran, "Excellente performance commerciale 🎯"));
    // 119 700 / 60 000 is 199.5 %. The display stops at 100 but keeps its decimal, because the
    // rate before clamping was not a whole number.
    EXPECT_TRUE(contientTexte(a.ecran, "Le CA mensuel a atteint 100,0% de l'objectif. Continuez à sécuriser le stock et la trésorerie."));
    EXPECT_EQ(a.ecran->findChild<QLabel*>(QStringLiteral("caMoisCommercial"))->text(), a.ecran->formaterMontantDevise(a.ecran->donnees()->periodes.at(2).montant));
    auto* mensuel = a.ecran->findChild<GraphiqueVentesMensuelles*>();
    ASSERT_NE(mensuel, nullptr);
    QChart* chart = mensuel->vue()->chart();
    // The last line series is the invisible hover line; hover its point of month 10.
    const auto lignes = chart->series();
    // qobject_cast gives null if the last series is no longer a line, so adding a series after the
    // hover line breaks this test.
    auto* survol = qobject_cast<QLineSeries*>(lignes.last());
    ASSERT_NE(survol, nullptr);
    // Aimed again at each try: on a slow run the chart may still be laying out its area.
    const auto survoler = [&] {
        // The point goes from series values to a place in the chart, then to pixels of the view,
        // where the mouse event is sent.
        const QPoint ecranPt = mensuel->vue()->mapFromScene(chart->mapToPosition(survol->at(10), survol));
        // The detour 15 pixels higher makes the second call a real move even on a retry, when the
        // pointer already rests on the point.
        QTest::mouseMove(mensuel->vue()->viewport(), ecranPt + QPoint(0, -15));
        QTest::mouseMove(mensuel->vue()->viewport(), ecranPt);
    };
    QWidget* bulle = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        survoler();
        // Qt's tooltip is a top-level window of a private class, so it is recognised by its class
        // name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QTipLabel"))
                bulle = w;
        return bulle != nullptr;
    }, 5000));
    // Accepts the tooltip text either among the visible texts or as the label's raw text, since
    // the two can differ when the text carries formatting.
    EXPECT_TRUE(ecrans_test::textesVisibles(bulle).join('\n').contains(mensuel->infoBulle(10)) ||
                qobject_cast<QLabel*>(bulle)->text() == mensuel->infoBulle(10));
    // The picture is made only when the variable names a folder. The tooltip is a separate window,
    // absent from the page's grab, so it is painted over it at its screen position converted to
    // the page.
    if (!qEnvironmentVariableIsEmpty("CORVELLE_CAPTURES")) {
        QImage page = a.portee.grab().toImage();
        QPainter peintre(&page);
        peintre.drawPixmap(a.portee.mapFromGlobal(bulle->pos()), bulle->grab());
        peintre.end();
        page.save(QDir(qEnvironmentVariable("CORVELLE_CAPTURES")).filePath(QStringLiteral("tableau_bord_complet.png")));
    }
    // Side by side from 1000 of width, one under the other below.
    auto* rangee = a.ecran->findChild<GraphiqueVentesMensuelles*>()->parentWidget()->parentWidget();
    ASSERT_TRUE(qobject_cast<RangeeAdaptative*>(rangee));
    EXPECT_TRUE(qobject_cast<RangeeAdaptative*>(rangee)->enLigne());
    // The limit is included: 999 stacks the charts, 1000 puts them side by side again.
    rangee->resize(999, rangee->height());
    EXPECT_FALSE(qobject_cast<RangeeAdaptative*>(rangee)->enLigne());
    rangee->resize(1000, rangee->height());
    EXPECT_TRUE(qobject_cast<RangeeAdaptative*>(rangee)->enLigne());
    // True asks for the monthly chart, false for the daily one.
    a.ecran->ouvrirGraphique(true);
    auto* grand = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueGraphique"));
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(grand->findChild<GraphiqueVentesMensuelles*>()->vue()->minimumHeight(), 380);
    ecrans_test::capturer(grand, QStringLiteral("graphique_mensuel_complet"));
    grand->accept();
    a.ecran->ouvrirResumeIntelligent();
    auto* resume = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueResume"));
    ASSERT_NE(resume, nullptr);
    ecrans_test::capturer(resume, QStringLiteral("dialogue_resume_complet"));
    resume->accept();
}

TEST(FormatsAccueil, TauxDatesEtEcheances)
{
    // Values are held between 0 and 100, but the decimal is decided before that: 120 gives "100"
    // while 120.5 gives "100,0".
    const QList<std::pair<double, QString>> taux{{45.5, "45,5"}, {80, "80"}, {120, "100"}, {120.5, "100,0"}, {-3, "0"}, {135, "100"}};
    for (const auto& [x, attendu] : taux)
        EXPECT_EQ(formaterTauxObjectif(x), attendu) << x;
    EXPECT_EQ(formaterDateTableauBord("2025-03-07"), "07/03/2025");
    EXPECT_EQ(formaterDateTableauBord("2025-03-07 14:30:00"), "07/03/2025");
    // A date without a day cannot be converted and comes back unchanged.
    EXPECT_EQ(formaterDateTableauBord("2025-03"), "2025-03");
    // The language belongs to the whole program. It is put back to French two lines below because
    // the other tests compare French texts.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    EXPECT_EQ(formaterDateTableauBord("2025-03-07 14:30:00"), "03/07/2025");
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    EXPECT_EQ(libelleEcheance(-3), "Périmé depuis 3 j");
    EXPECT_EQ(libelleEcheance(0), "Expire aujourd'hui");
    EXPECT_EQ(libelleEcheance(12), "Expire dans 12 j");
    // A plus sign marks gains only, zero takes none, and at least one decimal is kept.
    EXPECT_EQ(texteDecimalSigne(12.5), "+12,5");
    EXPECT_EQ(texteDecimalSigne(0), "0,0");
    EXPECT_EQ(texteDecimalSigne(-3.25), "-3,25");
}

TEST(CourbeMonotone, NeDepassePasSesPoints)
{
    // Flat stretches and the small step from 400 to 410 before a fall to 0 are where an ordinary
    // smooth curve would swing past its points.
    const QList<double> y{0, 100, 100, 0, 50, 400, 410, 0};
    const QList<QPointF> p = courbeMonotone(y);
    for (const QPointF& q : p) {
        // The whole part of x is the number of the segment. The last point has x = 7, which starts
        // no segment, so it is brought back to segment 6. Each point must then lie between the two
        // values that bound its segment.
        const int i = std::min(int(q.x()), int(y.size()) - 2);
        EXPECT_GE(q.y(), std::min(y.at(i), y.at(i + 1)) - 1e-9) << q.x();
        EXPECT_LE(q.y(), std::max(y.at(i), y.at(i + 1)) + 1e-9) << q.x();
    }
    EXPECT_DOUBLE_EQ(p.last().y(), 0);
}

TEST_F(EcransTableauxBordTest, DecisionnelTuilesExportEtLiens)
{
    connecterAvec({"dashboard-decisionnel.view", "budgets.view"});
    // Declared before the scope because the callback holds a reference to it and must not outlive
    // it.
    QStringList pages;
    PorteeNavigation portee([&](const QString& cle, const std::optional<QString>&) { pages << cle; });
    auto* e = new EcranTableauDecisionnel(&portee, base());
    portee.layout()->addWidget(e);
    portee.resize(1200, 1400);
    portee.show();
    QSignalSpy spy(e, &EcranTableauDecisionnel::charge);
    ASSERT_TRUE(spy.wait(20000));
    ASSERT_FALSE(e->erreur().has_value()) << e->erreur()->toStdString();
    // The user has budgets.view but no right on projects, so one link exists and the other is not
    // created at all.
    EXPECT_NE(e->findChild<QPushButton*>(QStringLiteral("lien_budgets")), nullptr);
    EXPECT_EQ(e->findChild<QPushButton*>(QStringLiteral("lien_projets")), nullptr);
    ecrans_test::cliquer(e->findChild<QPushButton*>(QStringLiteral("lien_budgets")));
    EXPECT_EQ(pages, QStringList{"budgets"});
    const TableauExport t = e->exporterTableauDecisionnel();
    // The size is asserted first, so a shorter export stops the test before rows 7 and 22 are
    // read.
    ASSERT_EQ(t.lignes.size(), 23);
    EXPECT_EQ(t.entetes, (QStringList{"Domaine", "Indicateur", "Valeur"}));
    EXPECT_EQ(t.lignes.at(7).at(0).toString(), QStringLiteral("Budgets %1").arg(QDate::currentDate().year()));
    EXPECT_EQ(t.lignes.at(22).at(1).toString(), "Tâches en retard");
    ecrans_test::capturer(&portee, QStringLiteral("tableau_decisionnel"));
    // Absenteeism colours and percent texts.
    EXPECT_EQ(niveauAbsenteisme(4.99), "");
    EXPECT_EQ(niveauAbsenteisme(5.0), "orange");
    EXPECT_EQ(niveauAbsenteisme(10.0), "red");
    EXPECT_EQ(textePourcentDecisionnel(5), "5 %");
    EXPECT_EQ(textePourcentDecisionnel(12.25), "12,25 %");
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
    // The rows agree with 100 points less 10 without an objective or 30 below 80 % of it, 20 for
    // critical stock, 15 for unpaid credits and 10 when today is under yesterday. The counts do
    // not weigh: case two, with 3 products and 2 credits, gives 100 - 30 - 20 - 15 - 10 = 25. The
    // names change between 70 and 80 and between 50 and 55.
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
    // No sale over any period: a neutral level without score, whatever the rest says.
    DonneesTableauBord neuf;
    neuf.periodes = {{QStringLiteral("Aujourd'hui"), 0, 0, 0}, {QStringLiteral("Cette année"), 0, 0, 0}};
    EXPECT_EQ(niveauSanteBusiness(neuf).libelle, "Aucune vente");
    EXPECT_FALSE(niveauSanteBusiness(neuf).note);
    // A single earlier amount is enough to count as activity, even with no current sale; the level
    // then comes from the score again.
    neuf.periodes.last().montantPrecedent = 1;
    EXPECT_EQ(niveauSanteBusiness(neuf).libelle, niveauSanteBusiness(scoreSanteBusiness(neuf)).libelle);
    EXPECT_TRUE(niveauSanteBusiness(neuf).note);

    DonneesTableauBord calme;
    calme.periodes.append({QStringLiteral("Aujourd'hui"), 5, 10, 0});
    // Today's 5 against yesterday's 10 gives one suggestion. The second argument adds a closing
    // one of the "success" kind.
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
        // The banner goes at once, without a new load. The closing brace then destroys this
        // screen, so the next one can know of the closing only through the shared flag.
        EXPECT_EQ(e.findChild<QFrame*>(QStringLiteral("bandeauSante")), nullptr);
    }
    EcranTableauBord e(nullptr, base());
    QSignalSpy spy(&e, &EcranTableauBord::charge);
    ASSERT_TRUE(spy.wait(15000));
    EXPECT_EQ(e.findChild<QFrame*>(QStringLiteral("bandeauSante")), nullptr);
    // Puts the shared flag back for the tests that expect the banner.
    santeMasquee() = false;
}

TEST(GrilleIndicateurs, ColonnesSelonLaLargeur)
{
    struct Cas {
        double largeur, minimale;
        std::optional<int> max;
        int tuiles, colonnes;
    };
    // The count is the whole part of (width + 12) / (minimum + 12), since the last column needs no
    // gap after it: 491 gives 503 / 252, so 1, and 492 gives 504 / 252 = 2. It is then limited by
    // the maximum given (12 if none) and by the number of tiles, with at least one column as long
    // as there is a tile.
    const QList<Cas> cas{
        {900, 220, 2, 4, 2},    {400, 220, 2, 4, 1},     {1360, 240, {}, 5, 5}, {760, 240, {}, 5, 3}, {491, 240, {}, 5, 1},
        {492, 240, {}, 5, 2},   {1360, 215, {}, 8, 6},   {100, 240, {}, 5, 1},  {4000, 10, {}, 30, 12}, {1360, 240, {}, 2, 2},
        {900, 240, {}, 0, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(DispositionIndicateurs::colonnesPour(c.largeur, c.minimale, 12, c.max, c.tuiles), c.colonnes) << c.largeur << " " << c.minimale;

    // Equal widths, 12 apart both ways; the rows flow under each other.
    const auto tuiles = [](int n) {
        QList<QWidget*> t;
        for (int i = 0; i < n; ++i) {
            auto* f = new QFrame;
            // A fixed height of 60 plus the gap of 12 puts the rows 72 apart, the figure used in
            // the checks below.
            f->setFixedHeight(60);
            t << f;
        }
        return t;
    };
    struct Geometrie {
        int largeur;
        double minimale;
        std::optional<int> max;
        int n, w, x2, y2; // tiles → tile width, second tile's x, second row's y
    };
    // At 900, two columns share 900 - 12, so 444 each, and the second starts at 456. At 1260, five
    // columns share 1260 - 48, so 242.4 each, rounded in the checks; all the tiles are then on one
    // row.
    const QList<Geometrie> geometries{
        {900, 220, 2, 4, 444, 456, 72},
        {400, 220, 2, 4, 400, 0, 72},
        {1260, 240, {}, 5, 242, 254, 0},
    };
    for (const auto& [largeur, minimale, max, n, w, x2, y2] : geometries) {
        GrilleIndicateurs g(tuiles(n), minimale, 12, max);
        g.resize(largeur, g.heightForWidth(largeur));
        // The grid is not shown, so its layout has to be run by hand before positions are read.
        g.layout()->activate();
        const auto enfants = g.findChildren<QFrame*>();
        ASSERT_EQ(enfants.size(), n);
        for (QFrame* f : enfants)
            EXPECT_NEAR(f->width(), w, 1) << largeur;
        EXPECT_EQ(enfants.at(1)->x(), x2) << largeur;
        const int colonnes = g.colonnes();
        // The tile that opens the second row. When all fit on one row the remainder is 0 and the
        // first tile is read instead, hence the expected 0.
        EXPECT_EQ(enfants.at(colonnes % n)->y(), y2) << largeur;
        // The division rounds up to whole rows, and the last row has no gap under it: 4 tiles in 2
        // columns give 2 * 72 - 12 = 132.
        EXPECT_EQ(g.heightForWidth(largeur), ((n + colonnes - 1) / colonnes) * 72 - 12) << largeur;
    }
    GrilleIndicateurs vide({}, 240);
    EXPECT_TRUE(vide.vide());
    // A grid without tiles hides itself and asks for no height, so it leaves no hole in the page.
    EXPECT_TRUE(vide.isHidden());
    EXPECT_EQ(vide.sizeHint().height(), 0);
}

// The page at three widths: card columns, the stock grid and the header's wrap.
TEST_F(EcransTableauxBordTest, GrillesEtEnteteSelonLaLargeur)
{
    ecrans_test::appliquerStyle();
    remplirAccueil();
    connecterAvec(droitsComplets);
    struct Cas {
        int largeur, rangee1, rangee2, stock;
        bool enteteEnLigne;
        QString capture;
    };
    // The two rows of cards do not follow the same rule: at 760 the first fits two columns and the
    // second three.
    const QList<Cas> cas{
        {1400, 5, 5, 2, true, "tableau_bord_large"},
        {760, 2, 3, 2, true, {}},
        {420, 1, 1, 1, false, "tableau_bord_etroit"},
    };
    for (const Cas& c : cas) {
        AccueilSousPortee a(base(), {c.largeur, 1600});
        ASSERT_TRUE(a.charger());
        ASSERT_TRUE(a.toutCharge());
        QTest::qWait(50);
        const QString quoi = QString::number(c.largeur);
        auto* r1 = a.ecran->findChild<GrilleIndicateurs*>(QStringLiteral("rangee1"));
        auto* r2 = a.ecran->findChild<GrilleIndicateurs*>(QStringLiteral("rangee2"));
        auto* stock = a.ecran->findChild<GrilleIndicateurs*>(QStringLiteral("grilleStock"));
        ASSERT_TRUE(r1 && r2 && stock);
        EXPECT_EQ(r1->colonnes(), c.rangee1) << c.largeur;
        EXPECT_EQ(r2->colonnes(), c.rangee2) << c.largeur;
        EXPECT_EQ(stock->colonnes(), c.stock) << c.largeur;
        // The cards fill the row; the page never scrolls sideways.
        const auto cartes = r1->findChildren<CarteIndicateur*>();
        ASSERT_EQ(cartes.size(), 5);
        // The columns share what the gaps leave, to within a pixel of rounding.
        EXPECT_NEAR(cartes.first()->width(), (r1->width() - (c.rangee1 - 1) * 12.0) / c.rangee1, 1) << c.largeur;
        EXPECT_LE(r1->width(), c.largeur - 40);
        auto* entete = a.ecran->findChild<RangeeAdaptative*>(QStringLiteral("entete"));
        ASSERT_NE(entete, nullptr);
        EXPECT_EQ(entete->enLigne(), c.enteteEnLigne) << c.largeur;
        auto* resume = a.ecran->findChild<QPushButton*>(QStringLiteral("resumeIntelligent"));
        auto* titre = a.ecran->findChild<QLabel*>(QStringLiteral("titrePage"));
        // A change of direction is laid out by the next layout pass, which a loaded machine may delay.
        const auto resumeSousLeTitre = [&] {
            // Both positions are expressed in the header's coordinates, since the button and the
            // title may have different parents. The button is below once its top reaches the
            // title's bottom.
            return resume->mapTo(entete, QPoint()).y() >= titre->mapTo(entete, QPoint(0, titre->height())).y();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return resumeSousLeTitre() == !c.enteteEnLigne; }, 5000)) << c.largeur;
        // The button's right edge must stay within the page, even on the narrowest one.
        EXPECT_LE(resume->mapTo(a.ecran, QPoint(resume->width(), 0)).x(), c.largeur) << quoi.toStdString();
        if (!c.capture.isEmpty())
            ecrans_test::capturer(&a.portee, c.capture);
    }
}

TEST_F(EcransTableauxBordTest, IconesDesCartesEtTendances)
{
    remplirAccueil();
    connecterAvec(droitsComplets);
    AccueilSousPortee a(base());
    ASSERT_TRUE(a.charger());
    ASSERT_TRUE(a.stockCharge());
    QStringList icones;
    for (CarteTableauBord* c : a.ecran->findChildren<CarteTableauBord*>()) {
        icones << c->icone();
        auto* symbole = c->findChild<QLabel*>(QStringLiteral("iconeCarte"));
        ASSERT_NE(symbole, nullptr);
        EXPECT_FALSE(symbole->pixmap().isNull()) << c->icone().toStdString();
    }
    // Sorted so that the comparison does not depend on the order of the cards on the page.
    icones.sort();
    EXPECT_EQ(icones, QStringList({"ampoule", "avertissement", "calendrier", "cible", "sablier", "tendance"}));
    for (CarteIndicateur* c : a.ecran->findChildren<CarteIndicateur*>())
        EXPECT_FALSE(c->findChild<QLabel*>(QStringLiteral("iconeIndicateur"))->pixmap().isNull()) << c->titre().toStdString();

    // The chevron turns a quarter turn as the card folds and unfolds.
    auto* lots = a.ecran->findChild<CarteTableauBord*>(QStringLiteral("carteLots"));
    ASSERT_NE(lots->chevron(), nullptr);
    // 90 degrees is the open state, and this card starts open because remplirAccueil left an
    // expired batch. Folding brings the angle to 0 over some time, hence the waits.
    EXPECT_DOUBLE_EQ(lots->chevron()->angle(), 90);
    lots->basculer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lots->chevron()->angle() == 0; }, 5000));
    lots->basculer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lots->chevron()->angle() == 90; }, 5000));

    // Trend line: icon and colour by the sign of the change.
    const QList<std::tuple<double, QString, QString, QColor>> tendances{
        {0, "stable", "0 % vs hier", ardoise}, {-12.5, "baisse", "-12,5 % vs hier", rouge}, {8, "hausse", "+8 % vs hier", vert}};
    for (const auto& [x, icone, texte, couleur] : tendances) {
        CarteIndicateur c(QStringLiteral("paiements"), bleu, QStringLiteral("CA du jour"), QStringLiteral("0 FCFA"), QStringLiteral("vs hier"), x, {});
        EXPECT_EQ(c.iconeTendance(), icone);
        EXPECT_EQ(c.ligneBas(), texte);
        EXPECT_TRUE(c.findChild<QLabel*>(QStringLiteral("iconeTendance")) != nullptr);
    }
    CarteIndicateur sans(QStringLiteral("boite"), bleu, QStringLiteral("Produits actifs"), QStringLiteral("3"), QStringLiteral("disponibles"), std::nullopt, {});
    EXPECT_TRUE(sans.iconeTendance().isEmpty());
    EXPECT_EQ(sans.ligneBas(), "disponibles");
}

// More critical products than the service returns: the count says 150, the
// card shows 5, the dialog and the export the 100 returned.
TEST_F(EcransTableauxBordTest, CentCinquanteProduitsCritiques)
{
    QStringList valeurs;
    for (int i = 1; i <= 150; ++i)
        valeurs << QStringLiteral("('Produit %1', 0, 2, '%2', 0, 'Simple')").arg(i, 3, 10, QLatin1Char('0')).arg(i % 10 == 0 ? "inactif" : "ac");
    // One insert carries all 150 rows. Every tenth product is inactive, and the total of 150
    // expected below shows that these are counted too.
    inserer(QStringLiteral("INSERT INTO produits (libelle, quantitestock, quantitealerte, statut, cmup, type_produit) VALUES ") + valeurs.join(u','));
    connecterAvec({"dashboard.view", "dashboard.produits_reappro"});
    AccueilSousPortee a(base());
    ASSERT_TRUE(a.charger());
    ASSERT_TRUE(a.stockCharge());
    auto* carte = a.ecran->findChild<CarteTableauBord*>(QStringLiteral("carteStockCritique"));
    EXPECT_TRUE(contientTexte(carte, "Produits en rupture ou sous le seuil d'alerte (150 au total)"));
    EXPECT_EQ(carte->findChild<QTableWidget*>(QStringLiteral("tableauStockCritique"))->rowCount(), 5);
    EXPECT_EQ(a.carte(QStringLiteral("Stock critique"))->findChild<QLabel*>(QStringLiteral("valeur"))->text(), "150");

    a.ecran->ouvrirStockCritique();
    auto* dlg = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueStockCritique"));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->findChild<QTableWidget*>(QStringLiteral("tableauStockCritique"))->rowCount(), 100);
    dlg->accept();

    QTemporaryDir dossier;
    // The export writes to the folder named by this variable. The variable is removed only once
    // the export has reported its end.
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", QFile::encodeName(dossier.path()));
    auto* exporter = a.ecran->findChild<BoutonExport*>(QStringLiteral("exportCritiques"));
    // The spy must exist before the export starts, or a quick end could go unnoticed. The signal's
    // first argument is the path of the file written.
    QSignalSpy termine(exporter, &BoutonExport::exportTermine);
    exporter->exporter(FormatExport::csv);
    ASSERT_TRUE(termine.wait(10000));
    qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
    QFile f(termine.at(0).at(0).toString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The byte order mark would stick to the first header and spoil its comparison; skipping empty
    // parts drops the piece after the last line break.
    const QStringList lignes = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header line and the 100 products returned, not the 5 the card shows.
    ASSERT_EQ(lignes.size(), 101);
    EXPECT_EQ(lignes.first(), "Produit;Stock;Seuil;Valeur;Statut");
}

} // namespace
