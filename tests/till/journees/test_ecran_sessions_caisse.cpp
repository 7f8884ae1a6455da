/*
 * Checks the period arithmetic, then the list of till sessions with its detail, justification and
 * closing-correction dialogs. The list tests insert rows with chosen creation times, log a user in
 * with given rights, open the screen on 5 March 2025 and compare what it holds after loading.
 * Loads are asynchronous, so a wait separates every action from the check on its result. The
 * dialogs are driven by object name, and the same session is reopened under other rights to see
 * which buttons exist.
 */
#include "till/journees/ecrans/dialogue_corrections_cloture.h"
#include "till/journees/ecrans/dialogue_detail_session.h"
#include "till/journees/ecrans/ecran_sessions_caisse.h"

#include "admin/outils_ecrans_test.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/langue_interface.h"
#include "till/outils_test_caisse.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace caisse_test;
using namespace ecrans_test;

namespace {

// Weeks run from Monday to Sunday: Sunday 9 March 2025 still belongs to the week begun on the 3rd,
// and Monday the 10th starts the next one. February 2024 covers the leap day.
TEST(FiltrePeriode, Bornes)
{
    struct Cas { const char* mode; QDate ref, debut, fin; };
    const Cas cas[] = {
        {"semaine", {2025, 3, 9}, {2025, 3, 3}, {2025, 3, 9}},    // a Sunday
        {"semaine", {2025, 3, 10}, {2025, 3, 10}, {2025, 3, 16}}, // a Monday
        {"mois", {2025, 12, 15}, {2025, 12, 1}, {2025, 12, 31}},
        {"mois", {2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}},
        {"jour", {2025, 3, 5}, {2025, 3, 5}, {2025, 3, 5}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(calculerBornesPeriode(QString::fromLatin1(c.mode), c.ref), std::pair(c.debut, c.fin)) << c.mode;
    EXPECT_EQ(formaterDateCourte({2025, 3, 5}), QStringLiteral("05/03/2025"));
    EXPECT_EQ(borneSql({2025, 3, 5}), QStringLiteral("2025-03-05 00:00:00"));
    // The flag gives the last second of the day, so a day is an inclusive range from 00:00:00 to
    // 23:59:59.
    EXPECT_EQ(borneSql({2025, 3, 5}, true), QStringLiteral("2025-03-05 23:59:59"));
    FiltrePeriode f;
    f.dateReference = {2025, 3, 5};
    EXPECT_EQ(libellePeriode(f), QStringLiteral("05/03/2025"));
    f.mode = QStringLiteral("semaine");
    EXPECT_EQ(libellePeriode(f), QStringLiteral("03/03/2025 → 09/03/2025"));
    // The language is shared by the whole process, so it changes around this one call and is back
    // to French before anything is compared.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    const QString anglais = libellePeriode(f);
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    // English puts the month first: 03/09/2025 is 9 March, the same Sunday as 09/03/2025 above.
    EXPECT_EQ(anglais, QStringLiteral("03/03/2025 → 03/09/2025"));
}

class EcranSessionsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderCaisse(base());
        // Corrections and their history are emptied here as well, so that the row count expected
        // in the history table starts from nothing.
        base().executer(QStringLiteral("DELETE FROM regularisations_cloture"));
        base().executer(QStringLiteral("DELETE FROM regularisations_historique"));
    }
    void TearDown() override
    {
        // Dialogs left open by a failed check are closed first, while the screen still exists. The
        // screen goes next, before the user is logged out and the base fixture is torn down.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        ecran.reset();
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
    // Inserts a session of user 7 and returns its id. The number is 'SES' followed by the creation
    // time, which lets the expected lists be read as times. Closing time equals creation time, or
    // NULL for an open session, and the declared amount is 10000 whatever the gap.
    qint64 session(const QString& creee, const QString& statut, double ecart, const QString& type = QStringLiteral("caisse"))
    {
        return base().transaction([&](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, statut, type_caisse, montantDeclare, "
                                              "ecart, fermerPar, dateHeureFermeture, created_at) VALUES (CONCAT('SES', :c), '7', 7, :s, :t, "
                                              "10000, :e, 'Awa', IF(:s = 'Ouvert', NULL, :c), :c)"),
                               {{"c", creee}, {"s", statut}, {"e", ecart}, {"t", type}}).dernierIdInsere;
        });
    }
    // The user is logged in before the screen is built, and the date is set before it is shown: no
    // reload is requested afterwards, so a later date would not reach the first list.
    void ouvrir(const QStringList& droits, bool peutGerer)
    {
        ecrans_test::connecter(droits, 8);
        ecran = std::make_unique<EcranSessionsCaisse>(base(), peutGerer);
        ecran->filtre().dateReference = QDate(2025, 3, 5);
        ecran->resize(1000, 600);
        ecran->show();
        attendre();
    }
    // The first pause lets a load that is only queued begin; otherwise the loading flag could
    // still be down and the wait would end at once. The last one leaves time for the widgets to
    // follow the data. A failed ASSERT leaves this helper but not the test that called it.
    void attendre()
    {
        QTest::qWait(10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran->chargement(); }, 20000));
        QTest::qWait(20);
    }
    // Keeps the order in which the screen holds its sessions, so comparing with a list also checks
    // the sorting. A session without a number gives an empty string.
    QStringList numeros()
    {
        QStringList n;
        for (const SessionBrouillard& s : ecran->sessions())
            n << s.numero.value_or(QString());
        return n;
    }
    std::unique_ptr<EcranSessionsCaisse> ecran;
};

TEST_F(EcranSessionsTest, FiltresPagesEtEcarts)
{
    // The first and last rows fall one second outside 5 March, and the second and fourth sit
    // exactly on its bounds. A strict comparison or a bound off by a second would change the list.
    session(QStringLiteral("2025-03-04 23:59:59"), QStringLiteral("Fermer"), 0);
    // A gap of one hundredth is enough to count as unjustified, and it is the only non-zero gap in
    // the set.
    session(QStringLiteral("2025-03-05 00:00:00"), QStringLiteral("Fermer"), -0.01);
    session(QStringLiteral("2025-03-05 10:00:00"), QStringLiteral("Fermer"), 0, QStringLiteral("resto"));
    session(QStringLiteral("2025-03-05 23:59:59"), QStringLiteral("Ouvert"), 0);
    session(QStringLiteral("2025-03-06 00:00:00"), QStringLiteral("Pas de vente"), 0);
    ouvrir({QStringLiteral("caisse.brouillard.view")}, false);
    // Newest first, with both bounds of the day included.
    EXPECT_EQ(numeros(), (QStringList{"SES2025-03-05 23:59:59", "SES2025-03-05 10:00:00", "SES2025-03-05 00:00:00"}));
    EXPECT_EQ(ecran->findChild<QLabel*>(QStringLiteral("Écarts non justifiés"))->text(), QStringLiteral("Écarts non justifiés : 1"));
    // Each row names its till by its label, never by the stored kind.
    QStringList titres;
    for (const SessionBrouillard& s : ecran->sessions())
        titres << ecran->findChild<QWidget*>(QStringLiteral("session_%1").arg(s.id))->findChild<QLabel*>()->text();
    EXPECT_TRUE(titres.value(0).endsWith(QStringLiteral("(Standard)"))) << titres.value(0).toStdString();
    EXPECT_TRUE(titres.value(1).endsWith(QStringLiteral("(Resto)"))) << titres.value(1).toStdString();
    capturer(ecran.get(), QStringLiteral("ecran_sessions_caisse"));

    // Status and till filters.
    auto* statut = ecran->findChild<QComboBox*>(QStringLiteral("statut"));
    statut->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it itself.
    Q_EMIT statut->activated(2); // "Fermé" sends "Fermer"
    attendre();
    EXPECT_EQ(numeros(), (QStringList{"SES2025-03-05 10:00:00", "SES2025-03-05 00:00:00"}));
    auto* caisse = ecran->findChild<QComboBox*>(QStringLiteral("typeCaisse"));
    caisse->setCurrentIndex(2);
    Q_EMIT caisse->activated(2);
    attendre();
    // The filters add up: the till filter applies to the closed sessions already kept, which
    // leaves the one 'resto' session.
    EXPECT_EQ(numeros(), (QStringList{"SES2025-03-05 10:00:00"}));

    // The week holds them all; 41 sessions make three pages.
    caisse->setCurrentIndex(0);
    Q_EMIT caisse->activated(0);
    statut->setCurrentIndex(0);
    Q_EMIT statut->activated(0);
    // Five sessions exist already, and these 36, one a minute from 08:00 to 08:35, bring the total
    // to 41. The week of 3 to 9 March also takes in the rows of the 4th and the 6th.
    for (int i = 0; i < 36; ++i)
        session(QStringLiteral("2025-03-07 08:%1:00").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Fermer"), 0);
    cliquer(ecran->findChild<QPushButton*>(QStringLiteral("mode_semaine")));
    EXPECT_EQ(ecran->filtre().mode, QStringLiteral("semaine"));
    attendre();
    EXPECT_EQ(ecran->findChild<QLabel*>(QStringLiteral("pied"))->text(), QStringLiteral("41 session(s)  •  page 1/3"));
    EXPECT_FALSE(ecran->findChild<QToolButton*>(QStringLiteral("precedent"))->isEnabled());
    // Two loads overlap, the second page then at once the third: the latest is shown.
    ecran->allerPage(1);
    ecran->allerPage(2);
    attendre();
    // Pages are numbered from zero here and from one in the footer: page 2 is the third.
    EXPECT_EQ(ecran->page(), 2);
    // The last page holds just the oldest session, which means 20 to a page: 20 + 20 + 1 = 41.
    EXPECT_EQ(numeros(), (QStringList{"SES2025-03-04 23:59:59"}));
    EXPECT_FALSE(ecran->findChild<QToolButton*>(QStringLiteral("suivant"))->isEnabled());
}

TEST_F(EcranSessionsTest, DetailJustificationSelonLeDroit)
{
    const qint64 s = session(QStringLiteral("2025-03-05 09:00:00"), QStringLiteral("Fermer"), -0.01);
    insererVente(base(), s, 7, {"valide", "Espece", 8000, 10000, 2000});
    ouvrir({QStringLiteral("caisse.brouillard.view")}, false);
    ecran->ouvrirDetail(s);
    auto* detail = attendreDialogue<DialogueDetailSession>(QStringLiteral("dialogueDetailSession"));
    ASSERT_TRUE(detail);
    // The dialog opens before its data is there; session() stays empty until the load ends, and
    // the buttons are looked up after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->session().has_value(); }, 20000));
    QTest::qWait(20);
    // Without the right the buttons are absent, not merely disabled, hence a search that must find
    // nothing.
    EXPECT_FALSE(detail->findChild<QPushButton*>(QStringLiteral("justifier"))); // without caisse.brouillard.gerer
    EXPECT_FALSE(detail->findChild<QPushButton*>(QStringLiteral("corrections")));
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("Session SES2025-03-05 09:00:00 — kouassi (Fermé)")); // the status's label, not its code
    detail->close();
    // The first screen is destroyed before the next user logs in, so that the new one is built
    // entirely under the new rights.
    ecran.reset();

    ouvrir({QStringLiteral("caisse.brouillard.view"), QStringLiteral("caisse.brouillard.gerer"),
            QStringLiteral("caisse.regularisation.view")}, true);
    ecran->ouvrirDetail(s);
    detail = attendreDialogue<DialogueDetailSession>(QStringLiteral("dialogueDetailSession"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->session().has_value(); }, 20000));
    QTest::qWait(20);
    EXPECT_TRUE(detail->findChild<QPushButton*>(QStringLiteral("corrections")));
    capturer(detail, QStringLiteral("dialogue_detail_session"));
    cliquer(detail->findChild<QPushButton*>(QStringLiteral("justifier")));
    auto* j = attendreDialogue<QDialog>(QStringLiteral("dialogueJustification"));
    ASSERT_TRUE(j);
    // Four characters, one short of the minimum.
    j->findChild<QPlainTextEdit*>(QStringLiteral("motif"))->setPlainText(QStringLiteral("abcd"));
    cliquer(j->findChild<QPushButton*>(QStringLiteral("enregistrer")));
    EXPECT_TRUE(attendreToast(QStringLiteral("Le motif doit contenir au moins 5 caractères.")));
    // The button is pressed again only once the detail has finished loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !detail->chargement(); }, 20000));
    cliquer(detail->findChild<QPushButton*>(QStringLiteral("justifier")));
    j = attendreDialogue<QDialog>(QStringLiteral("dialogueJustification"));
    j->findChild<QPlainTextEdit*>(QStringLiteral("motif"))->setPlainText(QStringLiteral("Pièce de 10 perdue"));
    cliquer(j->findChild<QPushButton*>(QStringLiteral("enregistrer")));
    EXPECT_TRUE(attendreToast(QStringLiteral("Écart justifié avec succès.")));
    // The new label shows that the detail has taken in the stored justification. The button is
    // searched for on each pass and may be missing for a moment, so no pointer is kept across the
    // reload.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* b = detail->findChild<QPushButton*>(QStringLiteral("justifier"));
        return b && b->text() == QStringLiteral("Modifier la justification");
    }, 20000));
    detail->close();
    attendre();
    // The test asks for no reload of the list: the counter has to fall from 1 to 0 through the
    // screen's own refresh.
    EXPECT_EQ(ecran->findChild<QLabel*>(QStringLiteral("Écarts non justifiés"))->text(), QStringLiteral("Écarts non justifiés : 0"));
}

TEST_F(EcranSessionsTest, CorrectionsDemandeeEtApprouvee)
{
    const qint64 s = session(QStringLiteral("2025-03-05 09:00:00"), QStringLiteral("Fermer"), 500);
    // User 7 asks for the correction with the request right alone, and user 8 approves it further
    // down.
    ecrans_test::connecter({QStringLiteral("caisse.regularisation.demander")}, 7);
    auto d = std::make_unique<DialogueCorrectionsCloture>(base(), s);
    d->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->chargement() && d->findChild<QPushButton*>(QStringLiteral("demander")); }, 20000));
    // A decimal comma is accepted in this field; the declared amount was 10000.
    d->findChild<QLineEdit*>(QStringLiteral("montant"))->setText(QStringLiteral("9600,5"));
    d->findChild<QLineEdit*>(QStringLiteral("motif"))->setText(QStringLiteral("Recompté le soir"));
    cliquer(d->findChild<QPushButton*>(QStringLiteral("demander")));
    EXPECT_TRUE(attendreToast(QStringLiteral("Correction demandée")));
    // The requester may still change the pending request but is offered no approval.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->findChild<QPushButton*>(QStringLiteral("modifier")) != nullptr; }, 20000));
    EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("approuver")));
    d.reset();

    // Closed more than 7 days ago: the higher level approves.
    ecrans_test::connecter({QStringLiteral("caisse.regularisation.approuver"), QStringLiteral("caisse.regularisation.approuver_superieur")}, 8);
    d = std::make_unique<DialogueCorrectionsCloture>(base(), s);
    d->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->findChild<QPushButton*>(QStringLiteral("approuver")) != nullptr; }, 20000));
    capturer(d.get(), QStringLiteral("dialogue_corrections_cloture"));
    cliquer(d->findChild<QPushButton*>(QStringLiteral("approuver")));
    EXPECT_TRUE(attendreToast(QStringLiteral("Correction approuvée.")));
    // The table is looked up again on each pass because approving makes the dialog load its
    // history anew; a missing table counts as not ready.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* t = d->findChild<QTableWidget*>(QStringLiteral("historique"));
        return t && t->rowCount() == 3;
    }, 20000));
    EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("entete"))->text().contains(QStringLiteral("corrigé")));
    // Moments as the interface writes them.
    auto* historique = d->findChild<QTableWidget*>(QStringLiteral("historique"));
    // Day, month, year, then hours and minutes, with no seconds; the anchors refuse anything
    // around them.
    for (int i = 0; i < historique->rowCount(); ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}$")).match(historique->item(i, 0)->text()).hasMatch())
            << historique->item(i, 0)->text().toStdString();
    cliquer(d->findChild<QPushButton*>(QStringLiteral("exporterCsv")));
    EXPECT_TRUE(attendreToast(QStringLiteral("Historique copié au format CSV")));
    // Text fields are quoted in the exported CSV.
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("\"Approbation\"")));
}

} // namespace
