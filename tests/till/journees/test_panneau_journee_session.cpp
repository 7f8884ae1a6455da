/*
 * Follows a till day from opening to closing through the panel, and checks apart from it the
 * parsing of typed amounts and the closing ticket. The main scenario chains its steps: open the
 * day, open a session with a float, sell, count the cash, read and print the ticket, then close
 * the day. Each step relies on the rows left by the one before, and the panel must have finished
 * loading before the next click. Two shorter tests cover a session without sales and the buttons
 * allowed by the user's rights.
 */
#include "till/journees/ecrans/panneau_journee_session.h"
#include "till/journees/ecrans/ticket_fermeture_session.h"

#include "admin/outils_ecrans_test.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/style_application.h"
#include "till/outils_test_caisse.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QProcess>
#include <QPrinter>

using namespace caisse_test;
using namespace ecrans_test;

namespace {

class PanneauJourneeTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderCaisse(base());
    }
    // The panel is destroyed while the user is still logged in and the database still there.
    void TearDown() override
    {
        panneau.reset();
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
    // Logs in first, so that the panel is built under the rights being tested. User 7 is also the
    // seller of the sessions inserted by hand.
    void ouvrirPanneau(const QStringList& droits)
    {
        ecrans_test::connecter(droits, 7);
        panneau = std::make_unique<PanneauJourneeSession>(base());
        panneau->resize(720, 640);
        panneau->show();
        attendreCharge();
    }
    // Waits for both flags: the panel may have stopped loading and still be busy, as it is while
    // the closing ticket is open. The last pause leaves time for the labels and buttons to be
    // rebuilt.
    void attendreCharge()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panneau->chargement() && !panneau->occupe(); }, 20000));
        QTest::qWait(20);
    }
    // Looks the widget up afresh each time, since a reload may replace it, and gives null when it
    // is absent. Without a type it looks for a button.
    template <class T = QPushButton> T* w(const char* nom) { return panneau->findChild<T*>(QString::fromLatin1(nom)); }
    // The label must exist: a missing one would be a null dereference, so absence is tested
    // through w instead.
    QString texte(const char* nom) { return w<QLabel>(nom)->text(); }
    QString n(const QString& sql) { return valeur(base(), sql); }

    std::unique_ptr<PanneauJourneeSession> panneau;
};

TEST(SaisiesCaisse, FondEtMontantCompte)
{
    EXPECT_EQ(lireFondCaisse(QStringLiteral(" 0 ")), 0);
    EXPECT_EQ(lireFondCaisse(QStringLiteral("15000")), 15000);
    // The float is a whole number without separator or sign. A blank between thousands is refused
    // here, although the counted amount below accepts it.
    for (const char* t : {"1 000", "10,5", "10.5", "-5", "", "abc", "99999999999"})
        EXPECT_FALSE(lireFondCaisse(QString::fromUtf8(t))) << t;
    // Blanks are dropped wherever they stand, and the decimal mark is the point, not the comma.
    EXPECT_EQ(lireMontantCompte(QStringLiteral(" 12 500.5 ")), 12500.5);
    EXPECT_EQ(lireMontantCompte(QStringLiteral("0")), 0.0);
    // '1e3' is refused although Qt would read it as a number, and the last value is one above a
    // billion.
    for (const char* t : {"12,5", "-1", "", "1e3", "abc", "1000000001"})
        EXPECT_FALSE(lireMontantCompte(QString::fromUtf8(t))) << t;
}

TEST(SaisiesCaisse, MontantsDuTicket)
{
    const QString code = QStringLiteral(" ") + ContexteDevises::instance().codeBase();
    // The ticket shows whole units, with halves rounded up here: 1234567.5 gives 1 234 568.
    EXPECT_EQ(formaterMontantTicket(1234567.5), QStringLiteral("1 234 568") + code);
    EXPECT_EQ(formaterMontantTicket(-1500), QStringLiteral("-1 500") + code);
    // A value that rounds to zero loses its minus sign, so '-0' is never printed for it.
    EXPECT_EQ(formaterMontantTicket(-0.4), QStringLiteral("0") + code);
    EXPECT_EQ(formaterMontantTicket(999), QStringLiteral("999") + code);
    // Never converted to the display currency.
    Devise fcfa, eur;
    fcfa.code = QStringLiteral("FCFA");
    eur.id = 2;
    eur.code = QStringLiteral("EUR");
    eur.taux = 655.957;
    // Euro becomes the display currency at 655.957 francs. A converted 1500 would read about 2.29,
    // so the unchanged amount shows that the ticket stays in the base currency.
    ContexteDevises::instance().appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt, {});
    EXPECT_EQ(formaterMontantTicket(1500), QStringLiteral("1 500 FCFA"));
    // The currencies are shared by the whole process, so the franc alone is put back before the
    // tickets below are built.
    ContexteDevises::instance().appliquer({fcfa}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});

    RapportFermetureSession r;
    r.sessionId = 42;
    // The amount is written as 0, yet the gap is not nil: the colour follows the exact value and
    // stays that of an error.
    r.ecart = -0.4;
    TicketFermetureSession t(r);
    // With no session number in the report, the title falls back on the id.
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Ticket X — session 42"));
    EXPECT_EQ(t.findChild<QWidget*>(QStringLiteral("ecart"))->property("couleurEcart").value<QColor>(), couleurErreur());
    r.ecart = 0;
    r.numero = QStringLiteral("SES00000003");
    TicketFermetureSession zero(r);
    EXPECT_EQ(zero.windowTitle(), QStringLiteral("Ticket X — session SES00000003"));
    EXPECT_EQ(zero.findChild<QWidget*>(QStringLiteral("ecart"))->property("couleurEcart").value<QColor>(), couleurSucces());

    // The drawer's other movements show beside the expected cash that counts them, only when the session had some.
    const auto textes = [](const QWidget& w) {
        QStringList l;
        for (const QLabel* e : w.findChildren<QLabel*>())
            l << e->text();
        return l;
    };
    EXPECT_FALSE(textes(zero).contains(QStringLiteral("Versements")));
    r.versements = 3000;
    r.creancesEspeces = 2000;
    // The report is filled by hand and the expected cash is shown as given. Deposits are written
    // with a minus sign since they leave the drawer, while receivables collected in cash are
    // positive.
    r.especesAttendues = 9000;
    const QStringList lignes = textes(TicketFermetureSession(r));
    for (const QString& attendu : {QStringLiteral("Versements"), QStringLiteral("-3 000") + code,
                                   QStringLiteral("Créances encaissées (espèces)"), QStringLiteral("2 000") + code,
                                   QStringLiteral("9 000") + code})
        EXPECT_TRUE(lignes.contains(attendu)) << attendu.toStdString();
    EXPECT_FALSE(lignes.contains(QStringLiteral("Fournisseurs payés (espèces)")));

    // Credit sales on their own line, never counted as electronic; the line only when there were some.
    struct Cas {
        double horsEspeces, credit;
        const char* electronique;
        const char* ligneCredit;
    };
    // Electronic sales are the non-cash total less the credit sales: 5200 - 4500 = 700, then 700 -
    // 0 = 700, then 4500 - 4500 = 0. The electronic line stays even at 0, whereas the credit line
    // disappears.
    for (const Cas& c : {Cas{5200, 4500, "700", "4 500"}, Cas{700, 0, "700", nullptr}, Cas{4500, 4500, "0", "4 500"}}) {
        r.ventesHorsEspeces = c.horsEspeces;
        r.ventesCredit = c.credit;
        const QStringList t = textes(TicketFermetureSession(r));
        const qsizetype i = t.indexOf(QStringLiteral("Ventes électroniques"));
        // Stops if the caption is missing: with an index of -1, the next lookup would read the
        // first label and compare something unrelated.
        ASSERT_GE(i, 0);
        EXPECT_EQ(t.value(i + 1), QString::fromUtf8(c.electronique) + code) << t.join(u'|').toStdString();
        const qsizetype k = t.indexOf(QStringLiteral("Ventes à crédit"));
        // Both sides are empty when no credit line is expected, so this also checks that the line
        // is absent.
        EXPECT_EQ(k >= 0 ? t.value(k + 1) : QString(), c.ligneCredit ? QString::fromUtf8(c.ligneCredit) + code : QString());
    }
}

TEST_F(PanneauJourneeTest, JourneeEtSessionOuvertesPuisFermeesAvecTicket)
{
    ouvrirPanneau(droitsCaisse);
    EXPECT_EQ(texte("etatJournee"), QStringLiteral("Aucune journée ouverte."));
    // Before the first day, the list of days says what to do.
    EXPECT_EQ(texte("aucuneJournee"), QStringLiteral("Aucune journée pour l'instant : ouvrez la journée ci-dessus pour commencer à vendre."));
    EXPECT_FALSE(w("fermerJournee")->isEnabled());
    cliquer(w("ouvrirJournee"));
    EXPECT_TRUE(attendreToast(QStringLiteral("Journée ouverte avec succès.")));
    // The message alone is not enough: the panel reloads after the action, and its labels are read
    // once that is over.
    attendreCharge();
    EXPECT_EQ(w<QLabel>("aucuneJournee"), nullptr);
    QStringList textesJours;
    for (const QLabel* l : w<QWidget>("dernieresJournees")->findChildren<QLabel*>())
        textesJours << l->text();
    EXPECT_TRUE(textesJours.contains(QStringLiteral("Ouverte"))) << textesJours.join(" | ").toStdString(); // la journée
    EXPECT_TRUE(texte("etatJournee").startsWith(QStringLiteral("JOU00000001 — ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << texte("etatJournee").toStdString();
    EXPECT_FALSE(w("ouvrirJournee")->isEnabled());

    // A float typed with a blank between thousands is refused before any database work.
    w<QLineEdit>("fondCaisse")->setText(QStringLiteral("10 000"));
    cliquer(w("ouvrirSession"));
    EXPECT_TRUE(attendreToast(QStringLiteral("Montant du fond de caisse invalide.")));
    attendreCharge();
    EXPECT_EQ(n("SELECT COUNT(*) FROM sessionventes"), "0");
    // The refused text survives the reload, so the user can correct it instead of typing it again.
    EXPECT_EQ(w<QLineEdit>("fondCaisse")->text(), QStringLiteral("10 000")); // kept between loads
    // Enter in the float opens the session as the button does.
    w<QLineEdit>("fondCaisse")->setText(QStringLiteral("10000"));
    QTest::keyClick(w<QLineEdit>("fondCaisse"), Qt::Key_Return);
    EXPECT_TRUE(attendreToast(QStringLiteral("La session a été créée avec succès.")));
    attendreCharge();
    // The float is written as the base currency writes amounts ("10 000"), not as stored.
    EXPECT_TRUE(texte("etatSession").startsWith("SES00000001 — fond de caisse : " + formaterMontantBase(10000) + " "))
        << texte("etatSession").toStdString();
    EXPECT_FALSE(texte("etatSession").contains(QStringLiteral("10000")));

    const qint64 s = lireEntier(n("SELECT id FROM sessionventes"));
    // A cash sale of 25000: 30000 handed over and 5000 given back, so the drawer gains 25000.
    insererVente(base(), s, 7, {"valide", "Espece", 25000, 30000, 5000});
    cliquer(w("fermerSession"));
    auto* dialogue = attendreDialogue<DialogueSaisie>(QStringLiteral("dialogueFermerSession"));
    ASSERT_TRUE(dialogue);
    auto* champ = dialogue->findChild<QLineEdit*>(QStringLiteral("montantCompte"));
    // Refused amounts keep the dialog open with the refusal under the field, never silently.
    for (const char* faux : {"34500,5", "18 0x0"}) {
        champ->setText(QString::fromLatin1(faux));
        cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("valider")));
        EXPECT_TRUE(dialogue->isVisible()) << faux;
        auto* refus = dialogue->findChild<QLabel*>(QStringLiteral("refus"));
        ASSERT_TRUE(refus);
        EXPECT_TRUE(refus->isVisible()) << faux;
        EXPECT_EQ(refus->text(), QStringLiteral("Montant compté invalide."));
        EXPECT_EQ(dialogue->focusWidget(), champ) << faux;
        EXPECT_EQ(champ->text(), QString::fromLatin1(faux));
    }
    // A parked sale refuses the closing: the dialog stays with the count typed and the refusal.
    const qint64 parquee = insererVente(base(), s, 7, {"attente", "", 1500, 0, 0});
    champ->setText(QStringLiteral(" 34 500 "));
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("valider")));
    // Unlike a malformed amount, this refusal comes back after the save has run, so the test waits
    // until saving is over and a refusal is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogue->enregistrementEnCours() && !dialogue->refusAffiche().isEmpty(); }, 10000));
    EXPECT_EQ(dialogue->refusAffiche(), QStringLiteral("Des ventes non validées (en attente ou en cours) empêchent la fermeture."));
    EXPECT_TRUE(dialogue->isVisible());
    EXPECT_EQ(champ->text(), QStringLiteral(" 34 500 "));
    EXPECT_EQ(n("SELECT statut FROM sessionventes"), "Ouvert");
    capturer(dialogue, QStringLiteral("dialogue_fermer_session_refusee"));
    // Removes the obstacle. The next click validates the count still in the field, without typing
    // it again.
    base().executer(QStringLiteral("DELETE FROM ventes WHERE id = :v"), {{"v", parquee}});
    QTest::qWait(50);
    capturer(dialogue, QStringLiteral("dialogue_fermer_session"));
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("valider")));

    auto* ticket = attendreDialogue<TicketFermetureSession>(QStringLiteral("ticketFermetureSession"));
    ASSERT_TRUE(ticket);
    // The drawer should hold 10000 + 25000 = 35000 and 34500 were counted, hence a gap of -500.
    EXPECT_DOUBLE_EQ(ticket->rapport().ecart, -500);
    EXPECT_TRUE(textesVisibles(ticket).contains(QStringLiteral("-500 ") + ContexteDevises::instance().codeBase()));
    capturer(ticket, QStringLiteral("ticket_fermeture_session"));
    // Printed, the X ticket is text, dates as the user reads them.
    ASSERT_TRUE(ticket->findChild<QPushButton*>(QStringLiteral("imprimerTicket")));
    QTemporaryDir dossierPdf;
    const QString pdf = dossierPdf.filePath(QStringLiteral("ticket_x.pdf"));
    {
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(pdf);
        // The widget inside the scroll area is printed, not the area itself, so the part of the
        // ticket out of view is included.
        imprimerTicket(ticket->findChild<QScrollArea*>()->widget(), imprimante);
    }
    QProcess lecture;
    // Needs the pdftotext program on the machine; the dash sends the text to standard output. A
    // ticket printed as an image would give no words, and the checks below would fail.
    lecture.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    lecture.waitForFinished(20000);
    const QString lu = QString::fromUtf8(lecture.readAllStandardOutput());
    for (const char* attendu : {"Montant déclaré", "Espèces"})
        EXPECT_TRUE(lu.contains(QString::fromUtf8(attendu))) << attendu << lu.toStdString();
    EXPECT_TRUE(lu.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))) << lu.toStdString();
    EXPECT_TRUE(panneau->occupe()); // the page waits for the ticket
    // Closing the ticket frees the panel, which then reloads and no longer finds an open session.
    ticket->accept();
    attendreCharge();
    EXPECT_EQ(texte("etatSession"), QStringLiteral("Aucune session ouverte pour vous."));
    EXPECT_EQ(n("SELECT CONCAT_WS('|', statut, montantDeclare, ecart) FROM sessionventes"), "Fermer|34500.00|-500.00");

    // Possible now that the session is closed; with one still open the day refuses to close, as
    // the last test shows.
    cliquer(w("fermerJournee"));
    EXPECT_TRUE(attendreToast(QStringLiteral("Journée fermée avec succès.")));
    attendreCharge();
    capturer(panneau.get(), QStringLiteral("panneau_journee_session"));
}

// A session closed with nothing sold takes the status 'Pas de vente' instead of 'Fermer', and the
// user is logged out.
TEST_F(PanneauJourneeTest, SessionSansVenteDeconnecte)
{
    // The day and the session are inserted directly, so the panel finds them open on its first
    // load.
    insererJournee(base(), 0);
    base().executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, statut, type_caisse) "
                                   "VALUES ('SES1', '7', 7, 'Ouvert', 'caisse')"));
    ouvrirPanneau(droitsCaisse);
    cliquer(w("fermerSession"));
    auto* dialogue = attendreDialogue<QDialog>(QStringLiteral("dialogueFermerSession"));
    ASSERT_TRUE(dialogue);
    dialogue->findChild<QLineEdit*>(QStringLiteral("montantCompte"))->setText(QStringLiteral("0"));
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("valider")));
    EXPECT_TRUE(attendreToast(QStringLiteral("Session fermée : aucune vente enregistrée.")));
    // The logout may come after the message, so it is polled. It is seen when the shared session
    // state no longer has a user.
    EXPECT_TRUE(QTest::qWaitFor([] { return !EtatSession::instance().utilisateur(); }, 5000));
    EXPECT_EQ(n("SELECT statut FROM sessionventes"), "Pas de vente");
}

TEST_F(PanneauJourneeTest, BoutonsSelonLesDroits)
{
    insererJournee(base(), 0);
    // The session is locked, which the panel must show at the end of its state line.
    base().executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, statut, type_caisse, statut_verrouillage) "
                                   "VALUES ('SES1', '7', 7, 'Ouvert', 'caisse', 'verrouille')"));
    ouvrirPanneau({QStringLiteral("journee.view"), QStringLiteral("session.view")});
    // With viewing rights alone the buttons remain in place but disabled.
    EXPECT_FALSE(w("fermerJournee")->isEnabled());
    EXPECT_FALSE(w("fermerSession")->isEnabled());
    EXPECT_TRUE(texte("etatSession").endsWith(QStringLiteral(" — verrouillée")));
    // The panel is rebuilt on the same rows with the full till rights, so any difference comes
    // from the rights. The lock does not prevent closing the session.
    panneau.reset();
    ouvrirPanneau(droitsCaisse);
    EXPECT_TRUE(w("fermerJournee")->isEnabled());
    EXPECT_TRUE(w("fermerSession")->isEnabled());
    // The refused closing of the day leaves the page usable and reloaded.
    cliquer(w("fermerJournee"));
    EXPECT_TRUE(attendreToast(QStringLiteral("Fermez toutes les sessions avant de fermer la journée.")));
    attendreCharge();
    // The button does not depend on open sessions: it is offered, the click is refused, and it
    // stays available for another try.
    EXPECT_TRUE(w("fermerJournee")->isEnabled());
}

} // namespace
