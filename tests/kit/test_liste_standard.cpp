/*
 * Drives a paged, filterable list screen end to end against an in-memory service, without a
 * database. The reference screen gives the list a loader, a status predicate and a delete button
 * for each row, then asks for a first load; the tests wait for that load, type queries and read
 * back rows, counter, pages, message and export. Further tests use a bare list to check page size,
 * cell texts, currency rates by date, overlapping loads and the cells the filter reads. Loads are
 * asynchronous, so a test must wait for the end of one before it reads what that load brought.
 */
#include "kit/composants/barre_filtre.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_paginee.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"

#include "core/donnees/erreur_metier.h"
#include "core/valeurs/contexte_devises.h"
#include "support/base_test.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMutex>
#include <QSemaphore>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Stands for a module service: read from the worker thread, changed from the screen.
class ServiceBonsLivraison {
public:
    // The 240 rows are computed from their index, and the figures expected by the tests depend on
    // these formulas. For i = 1 the row is BL-0002, from Épicerie Centrale-Nord, at 1000 + 1375 =
    // 2375 FCFA.
    ServiceBonsLivraison()
    {
        const char* fournisseurs[] = {"TARVEL SARL", "Épicerie Centrale-Nord", "Daderez & Fils", "Kossa Distribution"};
        // Cancelled rows are those with i % 8 == 0, so 30 of 240. As such an i is also a multiple
        // of 4, they all belong to TARVEL SARL, which lets a query on that supplier check that
        // cancelled rows are left out.
        for (int i = 0; i < 240; ++i) {
            bons_.append(LigneListe{i + 1,
                          {QStringLiteral("BL-%1").arg(i + 1, 4, 10, QLatin1Char('0')), QStringLiteral("F%1").arg(i % 17),
                           QString::fromUtf8(fournisseurs[i % 4]),
                           QStringLiteral("2024-05-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                           i % 8 == 0 ? QStringLiteral("Annulé") : QStringLiteral("Validé"),
                           QStringLiteral("%1 FCFA").arg(1000 + i * 1375)}});
        }
    }

    // Returns the list by value, built while the lock is still held, so a deletion on another
    // thread can't change the rows the caller walks through. When the breakdown flag is set it
    // throws instead, which is how the tests obtain a failed load.
    QList<LigneListe> lister() const
    {
        QMutexLocker verrou(&mutex_);
        if (panne_)
            throw ErreurMetier(QStringLiteral("Base de données non connectée."));
        return bons_;
    }

    // Removes the row with this key; an unknown key leaves the list as it was. The screen doesn't
    // see the change until it loads again.
    void supprimer(const QVariant& id)
    {
        QMutexLocker verrou(&mutex_);
        bons_.removeIf([&](const LigneListe& l) { return l.cle == id; });
    }

    void vider()
    {
        QMutexLocker verrou(&mutex_);
        bons_.clear();
    }

    // There is no way back: once set, each later call to lister throws. Set it before building a
    // screen, whose constructor already asks for a load.
    void tomberEnPanne()
    {
        QMutexLocker verrou(&mutex_);
        panne_ = true;
    }

private:
    // Guards both the rows and the breakdown flag. It is mutable so that the const lister can lock
    // it.
    mutable QMutex mutex_;
    QList<LigneListe> bons_;
    bool panne_ = false;
};

// The reference list screen: filter bar, status choice, export menu,
// refresh, creation button and a confirmed delete on each row.
class EcranBonsLivraison : public QWidget {
public:
    // Sets up the columns, the filter, the row actions and the loader first and asks for the load
    // last, so that the first rows already meet the full configuration. The service is held by
    // reference and must outlive the screen; the tests declare it first for that reason.
    explicit EcranBonsLivraison(ServiceBonsLivraison& service) : service_(service)
    {
        auto* colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        // Column order must match the cell order produced by the service: the predicate reads the
        // status at index 4, and the export test reads the amount at index 5.
        liste = new ListeStandard(QStringLiteral("Bons de livraison"),
                                  {{QStringLiteral("BL"), 1},
                                   {QStringLiteral("Code"), 1},
                                   {QStringLiteral("Fournisseur"), 3},
                                   {QStringLiteral("Date"), 1},
                                   {QStringLiteral("Statut"), 1},
                                   {QStringLiteral("Montant"), 2, Qt::AlignRight, true}},
                                  QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), this);
        colonne->addWidget(liste);

        statut = new QComboBox();
        statut->addItems({QStringLiteral("Tous les statuts"), QStringLiteral("Validé"), QStringLiteral("Annulé")});
        liste->ajouterFiltre(statut);
        // Connected after addItems, because filling an empty combo box moves its index from -1 to
        // 0 and would already trigger a rebuild.
        connect(statut, &QComboBox::currentIndexChanged, liste, &ListeStandard::reconstruire);
        // Index 0 lets all rows through; otherwise the status cell must equal the chosen text
        // exactly, accents included. value(4) gives an empty string for a row with too few cells,
        // where operator[] would be out of range.
        liste->definirPredicat([this](const LigneListe& l) {
            return statut->currentIndex() == 0 || l.cellules.value(4) == statut->currentText();
        });

        auto* nouveau = new QPushButton(iconeKit(IconeKit::Ajouter, Qt::white), QStringLiteral("Nouveau BL"));
        definirRoleBouton(nouveau, RoleBouton::Plein);
        liste->ajouterAction(nouveau);

        liste->definirActionsLigne([this](const LigneListe& l) {
            // The key is copied because the button's action runs later, when the row reference
            // passed to this function may no longer be valid.
            const QVariant id = l.cle;
            return QList<QWidget*>{new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"),
                                                           [this, id] {
                                                               service_.supprimer(id);
                                                               liste->recharger();
                                                           })};
        });
        // Captures the service alone and not the screen, so the work done on the loading thread
        // touches no widget.
        liste->definirChargeur([&service] { return service.lister(); });
        liste->recharger();
    }

    ListeStandard* liste;
    QComboBox* statut;

private:
    ServiceBonsLivraison& service_;
};

// Waits by running the event loop, so that a result posted to the screen's thread can be
// delivered. Returns true once the list is idle, at once if it already was, and false after 5
// seconds.
bool attendreChargement(ListeStandard* liste)
{
    return QTest::qWaitFor([liste] { return !liste->chargementEnCours(); }, 5000);
}

} // namespace

// Walks one screen through load, query, status choice, empty result and export. Each step clears
// or replaces the previous narrowing, as a leftover query or status would change the next counts.
TEST(ListeStandard, EcranDeReference)
{
    ServiceBonsLivraison service;
    EcranBonsLivraison ecran(service);
    ecran.resize(1100, 640);
    ecran.show();
    ListeStandard* liste = ecran.liste;
    // The constructor has asked for the load and no event loop has run since, so the list must
    // still report it as pending.
    EXPECT_TRUE(liste->chargementEnCours());
    ASSERT_TRUE(attendreChargement(liste));

    EXPECT_EQ(liste->liste()->nombreElements(), 240);
    // 240 rows on 12 pages means 20 rows a page; the 30 cancelled rows below then need 2 pages.
    EXPECT_EQ(liste->liste()->textePage(), QStringLiteral("1 / 12"));
    EXPECT_EQ(liste->barreFiltre()->texteCompteur(), QStringLiteral("240 ligne(s)"));

    // The query is typed without accent or capital and must still match the stored "Annulé".
    liste->barreFiltre()->definirTexte(QStringLiteral("statut:annule"));
    EXPECT_EQ(liste->lignesAffichees().size(), 30);
    EXPECT_EQ(liste->barreFiltre()->texteCompteur(), QStringLiteral("30 / 240"));
    EXPECT_EQ(liste->liste()->textePage(), QStringLiteral("1 / 2"));

    // Three conditions that must all hold. TARVEL rows that aren't cancelled have i % 8 == 4, and
    // 1000 + 1375 * i exceeds 300000 from i = 218 on, which leaves i = 220, 228 and 236.
    liste->barreFiltre()->definirTexte(QStringLiteral("tarvel >300000 -annule"));
    for (const LigneListe& l : liste->lignesAffichees()) {
        EXPECT_EQ(l.cellules[2], QStringLiteral("TARVEL SARL"));
        EXPECT_EQ(l.cellules[4], QStringLiteral("Validé"));
    }
    // Without this check the loop above would also pass on an empty result.
    EXPECT_FALSE(liste->lignesAffichees().isEmpty());

    // The screen's own narrowing comes before the query.
    liste->barreFiltre()->definirTexte(QString());
    // Index 2 is "Annulé". The counter reads "30 ligne(s)" and not "30 / 240", because rows
    // refused by the predicate don't count in the total the query is compared with.
    ecran.statut->setCurrentIndex(2);
    EXPECT_EQ(liste->barreFiltre()->texteCompteur(), QStringLiteral("30 ligne(s)"));
    ecran.statut->setCurrentIndex(0);

    liste->barreFiltre()->definirTexte(QStringLiteral("introuvablexyz"));
    EXPECT_EQ(liste->messageAffiche(), QStringLiteral("Aucune ligne ne correspond au filtre."));
    liste->barreFiltre()->definirTexte(QString());

    // The export takes the filtered rows, amounts as numbers.
    liste->barreFiltre()->definirTexte(QStringLiteral("BL-0002"));
    // The query leaves one row, BL-0002. Its cell "2375 FCFA" must come out as the number 2375.0,
    // while the reference in column 0 stays text.
    const TableauExport t = liste->tableauExport();
    EXPECT_EQ(t.titre, QStringLiteral("Bons de livraison"));
    EXPECT_EQ(t.entetes.size(), 6);
    ASSERT_EQ(t.lignes.size(), 1);
    EXPECT_EQ(t.lignes[0][5], QVariant(2375.0));
    EXPECT_EQ(t.lignes[0][0], QVariant(QStringLiteral("BL-0002")));
}

// Follows a deletion from the row button through the question and the Enter key to the reload that
// shows its effect.
TEST(ListeStandard, SuppressionConfirmeeParEntree)
{
    ServiceBonsLivraison service;
    EcranBonsLivraison ecran(service);
    ecran.resize(1100, 640);
    ecran.show();
    ListeStandard* liste = ecran.liste;
    ASSERT_TRUE(attendreChargement(liste));
    // Narrowing to one row leaves a single delete button, so the search below can't pick the
    // button of another row.
    liste->barreFiltre()->definirTexte(QStringLiteral("BL-0003"));

    auto boutons = liste->liste()->findChildren<BoutonIconeConfirme*>();
    ASSERT_EQ(boutons.size(), 1);
    boutons[0]->click();
    // The click returns while the question is still open, so the dialog can be fetched as the
    // active modal widget and answered from here.
    auto* question = qobject_cast<DialogueAlerte*>(QApplication::activeModalWidget());
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->property("destructif").toBool());
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent straight to the dialog and handled before sendEvent returns. The confirmed action
    // deletes the row and calls recharger, so there is already a load to wait for on the next
    // line.
    QApplication::sendEvent(question, &entree);
    ASSERT_TRUE(attendreChargement(liste));
    // 239 of 240 rows remain, but the query BL-0003 is still in place and now matches none of
    // them. The message is therefore the one about the filter, not the one for a list without
    // data.
    EXPECT_EQ(liste->lignes().size(), 239);
    EXPECT_EQ(liste->messageAffiche(), QStringLiteral("Aucune ligne ne correspond au filtre."));
}

// Compares two lists without rows: one whose load failed and one whose load succeeded with
// nothing. They must show different messages.
TEST(ListeStandard, EchecEtListeVide)
{
    ServiceBonsLivraison service;
    service.tomberEnPanne();
    EcranBonsLivraison ecran(service);
    // The spy is attached after the constructor has started the load. It still catches the
    // failure, because that signal comes later, while attendreChargement runs the event loop.
    QSignalSpy echec(ecran.liste, &ListeStandard::echecChargement);
    ASSERT_TRUE(attendreChargement(ecran.liste));
    EXPECT_EQ(echec.size(), 1);
    // The text of the exception thrown by lister reaches the user behind the prefix "Lecture
    // impossible : ".
    EXPECT_EQ(ecran.liste->messageAffiche(), QStringLiteral("Lecture impossible : Base de données non connectée."));
    EXPECT_EQ(ecran.liste->barreFiltre()->texteCompteur(), QStringLiteral("0 ligne(s)"));

    ServiceBonsLivraison vide;
    vide.vider();
    EcranBonsLivraison ecranVide(vide);
    ASSERT_TRUE(attendreChargement(ecranVide.liste));
    EXPECT_EQ(ecranVide.liste->messageAffiche(), QStringLiteral("Aucune donnée."));
    // With no rows there is nothing to page through, so the paging bar must be hidden.
    EXPECT_FALSE(ecranVide.liste->liste()->barreVisible());
    ecranVide.liste->definirTexteVide(QStringLiteral("Aucun bon de livraison."));
    // The rows haven't changed, so the test asks for a rebuild to have the message written again
    // with the new text.
    ecranVide.liste->reconstruire();
    EXPECT_EQ(ecranVide.liste->messageAffiche(), QStringLiteral("Aucun bon de livraison."));
}

// A page size set by the screen before its rows arrive must be kept: 120 rows at 50 a page give
// pages of 50, 50 and 20, hence "1 / 3".
TEST(ListeStandard, LaTailleDePageDeLEcranCompte)
{
    ListeStandard liste(QStringLiteral("Essai"), {{QStringLiteral("Nom")}}, QString());
    liste.definirTaillePage(50);
    QList<LigneListe> lignes;
    for (int i = 0; i < 120; ++i)
        lignes.append(LigneListe{i, {QString::number(i)}});
    liste.definirLignes(lignes);
    EXPECT_EQ(liste.liste()->tailleChoisie(), 50);
    EXPECT_EQ(liste.liste()->textePage(), QStringLiteral("1 / 3"));
}

// Cells show amounts with the currency's rules, dates as the user reads them
// and stored codes through their labels; anything else as held.
TEST(ListeStandard, CellulesMontantDateEtLibelle)
{
    const ColonneListe montant{.titre = QStringLiteral("Montant"), .nature = NatureColonne::Montant};
    const ColonneListe date{.titre = QStringLiteral("Date"), .nature = NatureColonne::Date};
    const ColonneListe statut{.titre = QStringLiteral("Statut"),
                              .libelles = {{QStringLiteral("valide"), QStringLiteral("Validée")},
                                           {QStringLiteral("encours"), QStringLiteral("En cours")}}};
    // One cell to render: its column, the stored text in UTF-8 and the text expected. The columns
    // are held by pointer and must outlive the table.
    struct Cas {
        const ColonneListe* colonne;
        const char* cellule;
        QString attendu;
    };
    // Expected amounts come from the currency context itself, so the test holds whichever currency
    // is in force. The other cases cover text that isn't a number, seconds dropped from a time, an
    // empty date, and a code without a label, which is shown as stored.
    const Cas cas[] = {
        {&montant, "1000000", ContexteDevises::instance().formater(1000000)},
        {&montant, "8260.00", ContexteDevises::instance().formater(8260)},
        {&montant, "—", QStringLiteral("—")},
        {&date, "2026-12-27", QStringLiteral("27/12/2026")},
        {&date, "2026-12-27 14:05:09", QStringLiteral("27/12/2026 14:05")},
        {&date, "", QString()},
        {&statut, "valide", QStringLiteral("Validée")},
        {&statut, "encours", QStringLiteral("En cours")},
        {&statut, "autre", QStringLiteral("autre")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(texteCellule(*c.colonne, QString::fromUtf8(c.cellule)), c.attendu) << c.cellule;
    // Proves that formatting changes the text; otherwise the amount cases would also pass for
    // cells shown raw.
    EXPECT_NE(ContexteDevises::instance().formater(1000000), QStringLiteral("1000000"));
}

// A dated row's amount is converted at the rates of its own date, not today's.
TEST(ListeStandard, MontantsALaDateDeLeurLigne)
{
    Devise fcfa, eur;
    fcfa.code = QStringLiteral("FCFA");
    fcfa.decimales = 0;
    // This id ties the currency to its dated rates, which are keyed by 2 in the call below.
    eur.id = 2;
    eur.code = QStringLiteral("EUR");
    eur.taux = 662;
    eur.decimales = 2;
    // The euro is worth 662 today and 655 from 1 January 2026 on in the dated rates. The amounts
    // are chosen so that only the right rate gives a round result: 6550 / 655 = 10 and 6620 / 662
    // = 10, whereas 6550 / 662 would show 9.89.
    ContexteDevises::instance().appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt,
                                          {{2, {TauxDate{QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 655}}}});
    ListeStandard liste(QStringLiteral("Essai"),
                        {{QStringLiteral("Date"), 1, Qt::AlignLeft, false, NatureColonne::Date},
                         {QStringLiteral("Total"), 1, Qt::AlignRight, true, NatureColonne::MontantAvecCode},
                         {QStringLiteral("Montant"), 1, Qt::AlignRight, true, NatureColonne::Montant}},
                        QString());
    liste.definirLignes({{1, {QStringLiteral("2026-03-05 10:00:00"), QStringLiteral("6550"), QStringLiteral("6550")}},
                         {2, {QString(), QStringLiteral("6620"), QStringLiteral("6620")}}});
    EXPECT_EQ(liste.textesAffiches(0), (QStringList{QStringLiteral("05/03/2026 10:00"), QStringLiteral("10,00 EUR"), QStringLiteral("10,00")}));
    // Without a date: today's rate.
    EXPECT_EQ(liste.textesAffiches(1).mid(1), (QStringList{QStringLiteral("10,00 EUR"), QStringLiteral("10,00")}));
    // The context is shared by the whole process, so it is put back to FCFA alone; otherwise later
    // tests would show converted amounts.
    ContexteDevises::instance().appliquer({fcfa}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});
}

// Two loads of one loader overlap: the older one reads its page while the
// newer one builds its rows. Each keeps its own page; only the newer one's
// rows and page reach the screen, once.
TEST(ListeStandard, DeuxChargementsQuiSeCroisent)
{
    struct PageEssai {
        int numero = 0;
        QStringList noms;
    };
    // The two semaphores force the overlap instead of hoping for it. Load 1 blocks before
    // returning its page; load 2, while building rows, lets it go and waits until load 1 has
    // reached its own row building. If both pages shared one place, load 2 would then read the
    // page of load 1.
    QSemaphore lectureAncienne;  // the older load may return its page
    QSemaphore ancienneRendue;   // it has returned it
    // Numbers the loads in the order their reading starts. It is atomic because the loads run on
    // other threads while the test polls it.
    std::atomic<int> lectures{0};
    ListeStandard liste(QStringLiteral("Essai"), {{QStringLiteral("Nom"), 1}}, QString());
    QList<PageEssai> recues;
    liste.definirChargeurPage<PageEssai>(
        [&] {
            const int numero = ++lectures;
            PageEssai p{numero, {QStringLiteral("charge %1 a").arg(numero), QStringLiteral("charge %1 b").arg(numero)}};
            // Only the first load stops here. Both loads must be able to run at the same time,
            // since the second is the one that releases the first.
            if (numero == 1)
                lectureAncienne.acquire();
            return p;
        },
        [&](const PageEssai& p) {
            if (p.numero == 2) {
                lectureAncienne.release();
                // The wait is bounded, so a first load that never gets this far makes the test
                // slower but can't hang it here.
                ancienneRendue.tryAcquire(1, 5000);
            } else {
                ancienneRendue.release();
            }
            QList<LigneListe> lignes;
            for (const QString& n : p.noms)
                lignes.append(LigneListe{p.numero, {n}});
            return lignes;
        },
        [&](PageEssai& p) { recues.append(p); });
    QSignalSpy chargee(&liste, &ListeStandard::chargee);
    liste.recharger();
    // The second load may start only once the first has taken number 1; otherwise the numbers
    // could be swapped and the wrong load would block.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lectures.load() == 1; }, 5000));
    liste.recharger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chargee.count() == 1; }, 5000));
    // The older load's answer, arriving later, is dropped.
    QTest::qWait(100);
    // One page received, number 2, with both names from load 2: neither the late page nor a
    // mixture of the two got through.
    ASSERT_EQ(recues.size(), 1);
    EXPECT_EQ(recues.front().numero, 2);
    EXPECT_EQ(recues.front().noms, QStringList({"charge 2 a", "charge 2 b"}));
    ASSERT_EQ(liste.lignes().size(), 2);
    EXPECT_EQ(liste.lignes().front().cellules, QStringList{"charge 2 a"});
    EXPECT_EQ(chargee.count(), 1);
}

namespace {

// The cells the filter reads belong to the rows shown: prepared by each load
// for its own rows, or at the first query after rows given directly.
TEST(ListeStandard, LeFiltreLitLesLignesDuDernierChargement)
{
    QMutex mutex;
    QStringList noms;
    // Changes the names under the same lock the loader takes, as that loader runs on another
    // thread.
    const auto donner = [&](const QStringList& n) {
        QMutexLocker verrou(&mutex);
        noms = n;
    };
    ListeStandard liste(QStringLiteral("Essai"), {{QStringLiteral("Nom"), 1}, {QStringLiteral("Montant"), 1}}, QString());
    // Row i carries the amount (i + 1) * 1000, so the position of a name decides whether a query
    // such as >3500 keeps it.
    liste.definirChargeur([&] {
        QMutexLocker verrou(&mutex);
        QList<LigneListe> l;
        for (qsizetype i = 0; i < noms.size(); ++i)
            l.append(LigneListe{i, {noms[i], QStringLiteral("%1 FCFA").arg((i + 1) * 1000)}});
        return l;
    });
    const auto affichees = [&] {
        QStringList r;
        for (const LigneListe& l : liste.lignesAffichees())
            r << l.cellules.first();
        return r;
    };
    // One step: the rows to show, the query, the first cells expected, and whether the rows are
    // handed over directly instead of being loaded.
    struct Etape {
        QStringList noms;
        const char* filtre;
        QStringList attendues;
        bool directes;
    };
    // All steps run on the same list, so each one starts with the cells and the query left by the
    // one before. In the third, "alpha 2" stands second at 2000 and "alpha 3" fourth at 4000, so
    // only the latter passes >3500. The last step loads again after rows given directly, to show
    // that those don't linger either.
    const Etape etapes[] = {
        {{"alpha", "beta", "gamma"}, "alpha", {"alpha"}, false},
        // More rows, the query kept: the newer load's cells, not the older's.
        {{"delta", "alpha 2", "epsilon", "alpha 3", "zeta"}, "alpha", {"alpha 2", "alpha 3"}, false},
        {{"delta", "alpha 2", "epsilon", "alpha 3", "zeta"}, "alpha >3500", {"alpha 3"}, false},
        // Fewer rows than the last prepared ones.
        {{"omega alpha"}, "alpha", {"omega alpha"}, false},
        {{"kappa", "alpha 9"}, "alpha -kappa", {"alpha 9"}, true},
        {{"alpha x", "lambda"}, "lambda", {"lambda"}, false},
    };
    for (const Etape& e : etapes) {
        if (e.directes) {
            QList<LigneListe> l;
            for (qsizetype i = 0; i < e.noms.size(); ++i)
                l.append(LigneListe{i, {e.noms[i], QStringLiteral("%1 FCFA").arg((i + 1) * 1000)}});
            liste.definirLignes(l);
        } else {
            donner(e.noms);
            liste.recharger();
            ASSERT_TRUE(attendreChargement(&liste)) << e.filtre;
        }
        // Set after the rows are in place, so the new rows first meet the query of the previous
        // step.
        liste.barreFiltre()->definirTexte(QString::fromLatin1(e.filtre));
        EXPECT_EQ(affichees(), e.attendues) << e.filtre;
    }
}

} // namespace
