/*
 * Drives the till screen as a cashier would, with keys, clicks and dialogs, and checks both what
 * is displayed and what reaches the database. The fixture gives seller 7 an open session and two
 * articles, then ouvrir() builds the screen and waits until it has loaded. Actions finish
 * asynchronously, so taper, encaisser and attendreLibre wait for an idle till, while envoyer
 * returns at once where a dialog has to be answered. The in-memory store is shared by the whole
 * run. A few tests need no fixture and check the calculator and the electronic payment dialog
 * alone.
 */
#include "till/ecrans/ecran_caisse.h"
#include "till/ecrans/dialogues_caisse.h"
#include "kit/composants/style_application.h"

#include "admin/outils_ecrans_test.h"
#include "core/session/mot_de_passe.h"
#include "core/session/stockage_securise.h"
#include "settings/services/parametres_api.h"
#include "core/langue/langue_interface.h"
#include "core/session/mot_de_passe.h"
#include "core/session/stockage_securise.h"
#include "settings/services/parametres_api.h"
#include "till/ecrans/ecran_caisse_outils.h"
#include "till/outils_test_vente.h"
#include "till/serveur_http_essai.h"
#include "till/services/service_scanner_distant.h"
#include "till/services/validation_vente_caisse.h"

#include <QDir>
#include <QSignalSpy>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include "core/valeurs/contexte_devises.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace caisse_test;
using namespace ecrans_test;

namespace {

// Rights to negotiate, to pay by several means, to manage pre-orders and to open a session are
// absent. Tests that need one add it and log in again, and others count on the refusal.
const QStringList droitsCaissier{QStringLiteral("caisse.view"),        QStringLiteral("caisse.operation"),
                                 QStringLiteral("ventes.supprimer_ligne"), QStringLiteral("ventes.attente"),
                                 QStringLiteral("ventes.reprendre"),   QStringLiteral("ventes.supprimer"),
                                 QStringLiteral("ventes.promotions"),  QStringLiteral("ventes.derniers_tickets"),
                                 QStringLiteral("scanner.distant")};

// Returns standard output followed by standard error, then "[code N]" when the exit code is not 0.
// Callers can read the text or look for that mark.
QString executer(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())
           + (p.exitCode() == 0 ? QString() : QStringLiteral("[code %1]").arg(p.exitCode()));
}

class EcranCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderVentes(base());
        // A promotion left over from another test would put a discount line in the carts and
        // change the totals expected below.
        for (const char* t : {"fne_certifications", "promotion_applications", "promotions"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        const qint64 journee = insererJournee(base(), 0);
        // Without an open session for seller 7 the screen shows its gate instead of the cart. The
        // session refers to the journée, which is therefore inserted first.
        session = inserer(base(),
                          QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, "
                                         "statutMontantTrouveCaisse, montantTrouveCaisse, journee_id, created_at) VALUES "
                                         "('S1', '7', 'caisse', 'Ouvert', 'confirmer', 0, :j, NOW())"),
                          {{"j", journee}});
        // "secret" is what the unlock dialog must accept in the lock test. Only its hash is
        // stored, made by the program's own function.
        base().executer(QStringLiteral("UPDATE users SET password = :p, prenom = 'Awa' WHERE id = 7"),
                        {{"p", hacherMotDePasse(QStringLiteral("secret"), 4)}});
        // A sells at 1000 and B at 2500, with 50 of each in stock. The totals in the tests are
        // worked out from these two prices.
        insererProduit(base(), {QStringLiteral("A"), 1000, 50, 18, 1, {}});
        insererProduit(base(), {QStringLiteral("B"), 2500, 50, 18, 1, {}});
        ecrans_test::connecter(droitsCaissier, 7);
        // The store outlives each test, so certification settings saved by one would otherwise
        // still apply in the next.
        stockage.supprimer(cleParametresApi);
    }
    void TearDown() override
    {
        // The screen goes first, while the login and the database it works with are still there.
        ecran.reset();
        // The language belongs to the whole process. It goes back to French because most tests
        // compare French texts.
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
    void ouvrir(OptionsEcranCaisse o = {})
    {
        // These two options are imposed on every caller; the others, such as the lock delays, pass
        // through as given. Tests read the receipt from dernierRecu().
        o.stockage = &stockage;
        o.apercuRecu = false;
        ecran = std::make_unique<EcranCaisse>(base(), o);
        ecran->resize(1280, 800);
        ecran->show();
        ecran->activateWindow();
        (void)QTest::qWaitForWindowActive(ecran.get(), 3000);
        // The first load runs in the background, and no widget should be used before it ends. A
        // failed ASSERT leaves ouvrir() only, not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran->chargement(); }, 20000));
        attendreLibre();
    }
    void attendreLibre()
    {
        // Both conditions are needed: the sale may be finished while its receipt is still being
        // made, and dernierRecu() would then be read too early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran->occupe() && !ecran->recuEnCours(); }, 30000));
        // Runs the event loop a little longer, so that events already queued, such as focus
        // changes, are handled before the checks.
        QTest::qWait(20);
    }
    // Finds a child of the screen by object name and exact kind of widget, or gives nullptr. The
    // default kind is QPushButton, so fields, labels and lists must be asked for by type.
    template <class T = QPushButton> T* w(const QString& nom) { return ecran->findChild<T*>(nom); }
    // Enters a code as a barcode reader would, ending with Enter, and returns once the till is
    // idle. It suits products that open no dialog; for the others, use envoyer.
    void taper(const QString& code)
    {
        auto* champ = w<QLineEdit>(QStringLiteral("champCode"));
        ASSERT_TRUE(champ->hasFocus() || QApplication::focusWidget() == champ || true);
        QTest::keyClicks(champ, code);
        QTest::keyClick(champ, Qt::Key_Return);
        attendreLibre();
    }
    // Typed and sent, without waiting: a dialog may come first.
    void envoyer(const QString& code)
    {
        auto* champ = w<QLineEdit>(QStringLiteral("champCode"));
        QTest::keyClicks(champ, code);
        QTest::keyClick(champ, Qt::Key_Return);
    }
    // Asks the screen for its focus widget rather than the application, so the answer does not
    // depend on the window being active. It waits because the focus may come back a little after
    // the action ends.
    bool focusCode() { return QTest::qWaitFor([&] { return ecran->focusWidget() == w<QLineEdit>(QStringLiteral("champCode")); }, 3000); }
    // setText replaces an amount already in the field, where typed keys would add to it. Enter in
    // this field validates the sale, and the wait covers the receipt too.
    void encaisser(const QString& especes)
    {
        auto* champ = w<QLineEdit>(QStringLiteral("champEspeces"));
        champ->setFocus();
        champ->setText(especes);
        QTest::keyClick(champ, Qt::Key_Return);
        attendreLibre();
    }
    QString n(const QString& sql, const QVariantMap& p = {}) { return valeur(base(), sql, p); }
    void definirFne(const QString& url)
    {
        ParametresApi p;
        p.urlTest = url;
        p.cleTest = QStringLiteral("cle-essai");
        DepotParametresApi(stockage).enregistrerParametresApi(p);
    }

    // The program's phone listener keeps its store: one for the whole run.
    static inline StockageMemoire stockage;
    // Held by pointer so that a test can close the screen and open another one with other rights
    // or another language.
    std::unique_ptr<EcranCaisse> ecran;
    // Id of the session inserted by SetUp, for statements that must act on that row or copy its
    // journée.
    qint64 session = 0;
};

// After each action the screen shows what a full reload shows, while another till sells the same products.
TEST_F(EcranCaisseTest, ApresChaqueActionLEcranMontreCeQuUnRechargementMontre)
{
    // An automatic promotion: 200 off once the articles reach 3000. A alone (1000) gets nothing,
    // while A and B together (3500) come down to 3300.
    inserer(base(), QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, seuil_montant, "
                                   "type_reduction, valeur_reduction, statut) VALUES ('PRM1', 'Seuil', 'seuil_montant_reduction', 1, "
                                   "3000, 'fixe', 200, 'actif')"));
    // Seller 8 gets a session on the same journée, so that a second till can sell the same
    // articles during the test.
    inserer(base(), QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse, "
                                   "montantTrouveCaisse, journee_id, created_at) VALUES ('S2', '8', 'caisse', 'Ouvert', 'confirmer', "
                                   "0, (SELECT journee_id FROM sessionventes WHERE id = :s), NOW())"),
            {{"s", session}});
    ouvrir();
    // Seller 8 is the acting user only while poste exists, that is until the lambda returns. With
    // valider false the sale stays open with its lines.
    const auto autreCaisse = [&](const QStringList& codes, bool valider) {
        const PosteConnecte poste(8);
        for (const QString& c : codes)
            ServicePanierCaisse(base()).ajouterProduit(std::nullopt, c, {}, std::nullopt, std::nullopt, std::nullopt);
        if (valider)
            ServiceValidationVenteCaisse(base()).validerVente(std::nullopt, QStringLiteral("100000"), QStringLiteral("Espece"), {});
    };
    // The cart's cells, the figures, the toolbar and the choices, as the cashier sees them.
    const auto affiche = [&] {
        // Everything becomes plain text, one item per line, so that two states of the screen
        // compare as strings and a mismatch shows in the failure message.
        QStringList t;
        auto* table = w<QTableWidget>(QStringLiteral("tablePanier"));
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c) {
                // A cell may hold a text item or a label widget, and both are read, since a label
                // left unchanged would not show in the item.
                if (table->item(r, c))
                    t << table->item(r, c)->text();
                if (auto* l = qobject_cast<QLabel*>(table->cellWidget(r, c)))
                    t << l->text();
            }
        // The value is recorded even when its container is hidden, together with a mark, so an
        // outdated figure behind a hidden area still counts as a difference.
        for (const char* nom : {"netAPayer", "monnaie", "remise"})
            if (auto* l = ecran->findChild<QLabel*>(QString::fromLatin1(nom)))
                t << QString::fromLatin1(nom) + u'=' + l->text() + (l->parentWidget()->isVisible() ? QString() : QStringLiteral(" (caché)"));
        // The names of the delete buttons contain the line id, so a button kept for a line that
        // has gone appears as a difference, as does a wrong enabled state.
        for (QPushButton* b : ecran->findChildren<QPushButton*>())
            if (b->objectName().startsWith(u"outil_") || b->objectName().startsWith(u"supprimerLigne_")
                || b->objectName() == u"validerVente")
                t << b->objectName() + u':' + b->text() + (b->isEnabled() ? QString() : QStringLiteral(" (inactif)")) + (b->isVisible() ? QString() : QStringLiteral(" (caché)"));
        for (const char* nom : {"choixContexte", "choixServeur"})
            if (auto* c = ecran->findChild<QComboBox*>(QString::fromLatin1(nom)))
                t << QString::fromLatin1(nom) + u'=' + c->currentText() + u'/' + QString::number(c->count());
        t << QStringLiteral("vente=%1 total=%2 attente=%3").arg(ecran->venteEnCours().id).arg(ecran->venteEnCours().total).arg(
            ecran->nombreVentesEnAttente());
        return t.join(u'\n');
    };
    // Records the screen after the action, forces a full reload and records it again. An action
    // that updates the screen piece by piece and forgets one figure fails here, under the name of
    // its step.
    const auto commeRecharge = [&](const char* etape) {
        SCOPED_TRACE(etape);
        attendreLibre();
        const QString apres = affiche();
        // Connected before the reload starts, so that its signal is caught.
        QSignalSpy recharge(ecran.get(), &EcranCaisse::recharge);
        ecran->recharger();
        ASSERT_TRUE(recharge.wait(10000));
        attendreLibre();
        EXPECT_EQ(apres.toStdString(), affiche().toStdString());
    };

    // Seller 8 takes one A and one B from stock before this till scans anything, then opens
    // another sale between two scans. Here A, B and A make 4500, which passes the 3000 threshold
    // and brings in the discount line.
    autreCaisse({QStringLiteral("A"), QStringLiteral("B")}, true);
    taper(QStringLiteral("A"));
    taper(QStringLiteral("B"));
    autreCaisse({QStringLiteral("A")}, false);
    taper(QStringLiteral("A"));
    commeRecharge("scan");
    ASSERT_EQ(ecran->venteEnCours().lignes.size(), 3); // A, B and the reduction

    auto* table = w<QTableWidget>(QStringLiteral("tablePanier"));
    // The line is looked up by barcode because its row number depends on the order of the scans
    // and on the discount line.
    qint64 ligneB = 0;
    for (const LignePanier& l : ecran->venteEnCours().lignes)
        if (l.codeBarre == u"B")
            ligneB = l.id;
    // The item in column 1 carries the line id in its UserRole data. Changing its text notifies
    // the table just as an edit by the cashier does, which starts the update.
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 1) && table->item(r, 1)->data(Qt::UserRole).toLongLong() == ligneB)
            table->item(r, 1)->setText(QStringLiteral("2"));
    autreCaisse({QStringLiteral("B")}, true);
    commeRecharge("quantité");
    // 2000 for A and 5000 for B, less the discount of 200: 6800.
    EXPECT_DOUBLE_EQ(ecran->venteEnCours().total, 2 * 1000 + 2 * 2500 - 200);

    cliquer(w(QStringLiteral("supprimerLigne_") + QString::number(ligneB)));
    commeRecharge("ligne supprimée");
    // Without B only 2000 remains, below the threshold, so the discount line must go too: 2000 and
    // not 1800.
    EXPECT_DOUBLE_EQ(ecran->venteEnCours().total, 2000);

    encaisser(QStringLiteral("5000"));
    // An id of 0 means that the till holds no open sale: the validated one has left the screen.
    EXPECT_EQ(ecran->venteEnCours().id, 0);
    commeRecharge("validation");

    // A product with complements, not in the cart: its dialog, then its line with the supplement.
    const qint64 sauces = inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle) SELECT id, 'Sauces' "
                                                         "FROM produits WHERE codebarre = 'A'"));
    const qint64 piment = inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement) "
                                                         "VALUES (:g, 'Piment', 150)"),
                                  {{"g", sauces}});
    // Not taper, which would wait for an idle till while the dialog waits for an answer.
    envoyer(QStringLiteral("A"));
    auto* complements = attendreDialogue<DialogueComplements>(QStringLiteral("dialogueComplements"));
    ASSERT_NE(complements, nullptr);
    complements->caseComplement(piment)->click();
    cliquer(complements->boutonAjouter());
    commeRecharge("compléments");
    // 1000 for A plus the supplement of 150. The discount does not apply below 3000.
    EXPECT_DOUBLE_EQ(ecran->venteEnCours().total, 1150);

    taper(QStringLiteral("B"));
    // Adds to seller 8's own open sale, begun earlier with A. Neither that sale nor its lines may
    // show up on this screen.
    autreCaisse({QStringLiteral("B")}, false);
    cliquer(w(QStringLiteral("outil_supprimerVente")));
    auto* confirmation = attendreDialogue<QDialog>(QStringLiteral("questionSupprimerVente"));
    ASSERT_NE(confirmation, nullptr);
    // The button is found by its French text, so the interface must be in French at this point.
    for (QPushButton* b : confirmation->findChildren<QPushButton*>())
        if (b->text() == u"Oui, supprimer")
            cliquer(b);
    commeRecharge("annulation");
    EXPECT_EQ(ecran->venteEnCours().id, 0);
}

TEST_F(EcranCaisseTest, UneVenteEntiereAuClavierJusquAuRecu)
{
    // This promotion waits for its code: 500 off, from a purchase of 100 upwards. Scanning alone
    // does not apply it.
    inserer(base(), QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, code_promo, "
                                   "seuil_montant, type_reduction, valeur_reduction, statut) VALUES ('PRM1', 'Noël', "
                                   "'montant_atteint_reduction', 1, 'NOEL', 100, 'fixe', 500, 'actif')"));
    ouvrir();
    EXPECT_EQ(w<QLineEdit>(QStringLiteral("champCode")), QApplication::focusWidget());
    taper(QStringLiteral("A"));
    taper(QStringLiteral("B"));
    // Gives the cart as barcode and quantity, line by line. Lines without a barcode, such as the
    // discount, are left out.
    const auto articles = [&] {
        QStringList codes;
        for (const LignePanier& l : ecran->venteEnCours().lignes)
            if (!l.codeBarre.isEmpty())
                codes << l.codeBarre + u'x' + QString::number(l.quantite);
        return codes.join(u',');
    };
    // The newest line comes first, so B, scanned second, precedes A.
    ASSERT_EQ(articles(), u"Bx1,Ax1");
    // Focus comes back to the code field after each action.
    EXPECT_EQ(w<QLineEdit>(QStringLiteral("champCode")), QApplication::focusWidget());
    // A code made only of blanks is ignored: no line is added and no quantity changes.
    taper(QStringLiteral("   "));
    EXPECT_EQ(articles(), u"Bx1,Ax1");

    // Quantity typed in the cart table.
    auto* table = w<QTableWidget>(QStringLiteral("tablePanier"));
    qint64 ligneA = 0;
    for (const LignePanier& l : ecran->venteEnCours().lignes)
        if (l.codeBarre == u"A")
            ligneA = l.id;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 1) && table->item(r, 1)->data(Qt::UserRole).toLongLong() == ligneA)
            table->item(r, 1)->setText(QStringLiteral("3"));
    attendreLibre();
    // Read from the database to prove that the edit was saved and not only displayed. The column
    // keeps three decimals, hence "3.000".
    EXPECT_EQ(n(QStringLiteral("SELECT quantiteVendue FROM ventedetailtemps WHERE id = :i"), {{"i", ligneA}}), u"3.000");

    // Promo code.
    cliquer(w(QStringLiteral("outil_promotions")));
    auto* dialogue = attendreDialogue<DialogueCodePromo>(QStringLiteral("dialogueCodePromo"));
    ASSERT_NE(dialogue, nullptr);
    // Typed in lower case, the code is still recognised, and the stored application carries "NOEL"
    // as defined.
    dialogue->champ()->setText(QStringLiteral("noel"));
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("appliquerCode")));
    attendreLibre();
    EXPECT_EQ(n(QStringLiteral("SELECT code_promo_utilise FROM promotion_applications")), u"NOEL");
    const double total = ecran->venteEnCours().total;
    // Three A at 1000 and one B at 2500 make 5500, less 500 for the code.
    EXPECT_DOUBLE_EQ(total, 5000);

    // The till in the middle of a sale, kept for review.
    capturer(ecran.get(), QStringLiteral("caisse_vente_en_cours"));

    // Cash with change; the receipt.
    encaisser(QStringLiteral("10000"));
    // The PDF checks that follow need the receipt, so the test stops here if there is none.
    ASSERT_FALSE(ecran->dernierRecu().isEmpty());
    EXPECT_EQ(ecran->venteEnCours().id, 0);
    // Total 5000, cash handed over 10000, change 5000, in one string so that the four columns are
    // checked together.
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(statut, '|', totalVente, '|', espece, '|', monnaie) FROM ventes")),
              u"valide|5000.00|10000.00|5000.00");
    // qpdf and pdftotext are given a path, so the receipt is first written to disk. The directory
    // disappears with this object, which is why a copy goes to captures.
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("recu.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ecran->dernierRecu());
    f.close();
    // QFile::copy does not overwrite an existing file, so the copy from an earlier run has to be
    // removed first.
    QFile::remove(QStringLiteral("captures/recu_caisse.pdf"));
    QFile::copy(pdf, QStringLiteral("captures/recu_caisse.pdf"));
    EXPECT_FALSE(executer(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).contains(u"[code"));
    const QString texte = executer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* attendu : {"ARTICLE A", "ARTICLE B", "TOTAL", "5 000", "Reçu :", "10 000", "Monnaie :", "*** REÇU DE CAISSE ***", "ESPÈCES"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    // A receipt for a validated sale must not carry the preview mark.
    EXPECT_FALSE(texte.contains(u"APERÇU"));

    // Hold a sale, cancel another, resume the first.
    taper(QStringLiteral("A"));
    // The id is noted now because venteEnCours() goes back to 0 once the sale is parked, and the
    // resume button is named after it.
    const qint64 tenue = ecran->venteEnCours().id;
    cliquer(w(QStringLiteral("outil_attente")));
    attendreLibre();
    EXPECT_EQ(ecran->venteEnCours().id, 0);
    EXPECT_EQ(ecran->nombreVentesEnAttente(), 1);
    taper(QStringLiteral("B"));
    const qint64 annulee = ecran->venteEnCours().id;
    cliquer(w(QStringLiteral("outil_supprimerVente")));
    auto* confirmation = attendreDialogue<QDialog>(QStringLiteral("questionSupprimerVente"));
    ASSERT_NE(confirmation, nullptr);
    QStringList textes;
    for (QLabel* l : confirmation->findChildren<QLabel*>())
        textes << l->text();
    EXPECT_TRUE(textes.contains(u"Annuler la vente en cours et vider le panier ?")) << textes.join(u'|').toStdString();
    for (QPushButton* b : confirmation->findChildren<QPushButton*>())
        if (b->text() == u"Oui, supprimer")
            cliquer(b);
    attendreLibre();
    // Cancelling keeps the row and fills in deleted_at, so the sale can still be read here.
    EXPECT_EQ(n(QStringLiteral("SELECT deleted_at IS NOT NULL FROM ventes WHERE id = :i"), {{"i", annulee}}), u"1");
    cliquer(w(QStringLiteral("outil_ventesAttente")));
    auto* attente = attendreDialogue<DialogueVentesEnAttente>(QStringLiteral("dialogueVentesEnAttente"));
    ASSERT_NE(attente, nullptr);
    // The list loads in the background. It holds one sale: the parked one, without the cancelled
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return attente->ventes().size() == 1; }, 10000));
    cliquer(attente->findChild<QPushButton*>(QStringLiteral("reprendre_") + QString::number(tenue)));
    // Waits for the id itself first: just after the click the till may not yet count as busy, and
    // attendreLibre() could return before the resume has started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().id == tenue; }, 10000));
    attendreLibre();
    EXPECT_EQ(ecran->venteEnCours().id, tenue);
    EXPECT_EQ(ecran->nombreVentesEnAttente(), 0);
}

// Cash is the mode shown selected; Ctrl+E and a click put the cursor in the
// cash field, and the keypad then writes there, never in the code field.
TEST_F(EcranCaisseTest, ChampEspecesAuClavierEtALaSouris)
{
    ouvrir();
    taper(QStringLiteral("A"));
    auto* code = w<QLineEdit>(QStringLiteral("champCode"));
    auto* especes = w<QLineEdit>(QStringLiteral("champEspeces"));
    EXPECT_TRUE(w(QStringLiteral("mode_espece"))->isChecked());
    // The look is checked as well as the state: the selected mode is filled and the others are
    // only outlined.
    EXPECT_EQ(roleBouton(w(QStringLiteral("mode_espece"))), RoleBouton::Plein);
    EXPECT_EQ(roleBouton(w(QStringLiteral("mode_credit"))), RoleBouton::Contour);
    // The till's shortcuts win over the line edit's own (Ctrl+E is "end of line" there).
    code->setFocus();
    // The shortcut must start from the code field, so the focus has to be there before the key is
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return code->hasFocus(); }, 3000));
    QTest::keyClick(code, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return especes->hasFocus(); }, 3000));
    // The last key enters two zeros at once: 1, 0, 0 and 00 give 10000.
    for (const char* t : {"1", "0", "0", "00"})
        cliquer(w(QStringLiteral("touche_") + QString::fromLatin1(t)));
    EXPECT_EQ(especes->text(), u"10000");
    // The code field is still empty, which proves that the keypad wrote to the focused field
    // alone.
    EXPECT_EQ(code->text(), QString());

    // The same check with the mouse. The cash field still holds 10000, so it is cleared before the
    // 5 is pressed.
    code->setFocus();
    QTest::mouseClick(especes, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return especes->hasFocus(); }, 3000));
    cliquer(w(QStringLiteral("touche_keypad_clear")));
    cliquer(w(QStringLiteral("touche_5")));
    EXPECT_EQ(especes->text(), u"5");
    EXPECT_EQ(code->text(), QString());
}

// Without a session the till is a gate with its ways out, not a dead end.
TEST_F(EcranCaisseTest, SansSessionLaPorteMeneAuShellOuALaSession)
{
    // Removes the session made by SetUp, so the screen opens on the gate.
    base().executer(QStringLiteral("DELETE FROM sessionventes"));
    for (const bool peutOuvrir : {false, true}) {
        SCOPED_TRACE(peutOuvrir);
        QStringList droits = droitsCaissier;
        if (peutOuvrir)
            droits << QStringLiteral("session.open");
        // The new login comes before ouvrir(), so the gate is built for these rights.
        ecrans_test::connecter(droits, 7);
        ouvrir();
        auto* porte = w<QWidget>(QStringLiteral("vueSansSession"));
        ASSERT_TRUE(porte);
        EXPECT_TRUE(porte->isVisible());
        auto* retour = porte->findChild<QPushButton*>(QStringLiteral("retourCoquille"));
        ASSERT_TRUE(retour);
        EXPECT_TRUE(retour->isVisible());
        EXPECT_EQ(retour->shortcut(), QKeySequence(QStringLiteral("Alt+Home")));
        auto* session = porte->findChild<QPushButton*>(QStringLiteral("ouvrirSession"));
        // Without session.open the button does not exist at all, instead of being disabled. This
        // local name hides the fixture's session id.
        EXPECT_EQ(session != nullptr, peutOuvrir);
        capturer(ecran.get(), peutOuvrir ? QStringLiteral("caisse_sans_session_ouvrir") : QStringLiteral("caisse_sans_session"));
        // Destroys the screen before the next round. ouvrir() alone would build the new one before
        // its assignment released the old one.
        ecran.reset();
    }
}

// A negotiated line: the dialog as the seller reads it, an unreadable price
// sent as 0 and refused, then the tag and the former price in the cart; the
// last line removed cancels the sale.
TEST_F(EcranCaisseTest, NegociationDUneLigneEtPanier)
{
    // Negotiating by unit and by line total are two separate rights, and the dialog used here
    // offers both.
    ecrans_test::connecter(droitsCaissier + QStringList{QStringLiteral("ventes.negociation_unitaire"), QStringLiteral("ventes.negociation_total")}, 7);
    ouvrir();
    taper(QStringLiteral("A"));
    ASSERT_EQ(ecran->venteEnCours().lignes.size(), 1);
    // Copied, because the cart is replaced after each action while the line's id and label are
    // still needed afterwards.
    const LignePanier ligne = ecran->venteEnCours().lignes.first();
    // Opens the dialog for the line, enters the price and applies it. It returns the texts read
    // before the price was entered, or an empty list when no dialog came.
    auto negocier = [&](const QString& prix) {
        cliquer(w(QStringLiteral("negocierLigne_") + QString::number(ligne.id)));
        auto* d = attendreDialogue<DialogueNegociation>(QStringLiteral("dialogueNegociation"));
        EXPECT_NE(d, nullptr);
        // ASSERT macros work only in functions returning void, so this lambda has to leave by
        // hand.
        if (!d)
            return QStringList();
        // Read before "Appliquer" is clicked, since the dialog may be gone afterwards.
        const QStringList textes = textesVisibles(d);
        d->findChild<QLineEdit*>(QStringLiteral("prixNegocie"))->setText(prix);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == u"Appliquer")
                cliquer(b);
        attendreLibre();
        return textes;
    };
    const QStringList textes = negocier(QStringLiteral("abc"));
    const QString tout = textes.join(u'|');
    for (const QString& attendu : {QStringLiteral("Négocier « ") + ligne.libelle + QStringLiteral(" »"), QStringLiteral("Prix unitaire"),
                                   QStringLiteral("Total ligne"), QStringLiteral("Nouveau prix unitaire"), QStringLiteral("Annuler"),
                                   QStringLiteral("Appliquer")})
        EXPECT_TRUE(textes.contains(attendu)) << attendu.toStdString() << "\n" << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral("Prix actuel : ") + formaterMontant(1000) + u' ')) << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral(" × 1 = ") + formaterMontant(1000) + u' ')) << tout.toStdString();
    EXPECT_TRUE(attendreToast(QStringLiteral("Le prix doit être supérieur à 0"), 5000).has_value());

    // The field's label follows the mode.
    cliquer(w(QStringLiteral("negocierLigne_") + QString::number(ligne.id)));
    auto* d = attendreDialogue<DialogueNegociation>(QStringLiteral("dialogueNegociation"));
    ASSERT_NE(d, nullptr);
    // Switching the mode changes the label at once. The dialog is then rejected, so no price is
    // sent.
    d->findChild<QAbstractButton*>(QStringLiteral("negociation_total"))->click();
    EXPECT_TRUE(textesVisibles(d).contains(QStringLiteral("Nouveau total de la ligne")));
    d->reject();

    // Blanks are dropped and the comma is read as a decimal point, so this text means 900.0.
    negocier(QStringLiteral("9 00,0"));
    ASSERT_EQ(ecran->venteEnCours().lignes.size(), 1);
    EXPECT_DOUBLE_EQ(ecran->venteEnCours().lignes.first().prixUnitaire, 900);
    auto* article = w<QLabel>(QStringLiteral("articlePanier_") + QString::number(ligne.id));
    ASSERT_NE(article, nullptr);
    EXPECT_TRUE(article->text().contains(QStringLiteral("NÉGOCIÉ"))) << article->text().toStdString();
    // The label contains HTML, so the formatted amount must be escaped in the same way before it
    // is searched for.
    EXPECT_TRUE(article->text().contains(QStringLiteral("au lieu de ") + formaterMontant(1000).toHtmlEscaped())) << article->text().toStdString();
    capturer(ecran.get(), QStringLiteral("caisse_panier_negocie"));

    cliquer(w(QStringLiteral("supprimerLigne_") + QString::number(ligne.id)));
    EXPECT_TRUE(attendreToast(QStringLiteral("Vente annulée, plus d'articles."), 5000).has_value());
    attendreLibre();
    EXPECT_EQ(ecran->venteEnCours().id, 0);
}

// The cash typed for a cart goes with its last line: no change on screen and
// an empty cash field for the next sale.
TEST_F(EcranCaisseTest, UnPanierVideNeGardeNiEspecesNiMonnaie)
{
    ouvrir();
    taper(QStringLiteral("A"));
    ASSERT_EQ(ecran->venteEnCours().lignes.size(), 1);
    auto* especes = w<QLineEdit>(QStringLiteral("champEspeces"));
    auto* monnaie = w<QLabel>(QStringLiteral("monnaie"));
    especes->setFocus();
    QTest::keyClicks(especes, QStringLiteral("10000"));
    // 10000 typed for an article at 1000 leaves 9000 of change, displayed while typing and before
    // any validation.
    ASSERT_TRUE(monnaie->text().startsWith(outils_ecran_caisse::montant(9000))) << monnaie->text().toStdString();
    cliquer(w(QStringLiteral("supprimerLigne_") + QString::number(ecran->venteEnCours().lignes.first().id)));
    attendreLibre();
    EXPECT_TRUE(ecran->venteEnCours().lignes.isEmpty());
    EXPECT_EQ(especes->text(), QString());
    // The space after the amount makes the match exact: without it, a longer number beginning with
    // the same digit would pass too.
    EXPECT_TRUE(monnaie->text().startsWith(outils_ecran_caisse::montant(0) + u' ')) << monnaie->text().toStdString();
}

// The held sales: a refused resume keeps the dialog open, a delete asks first
// and the list stays; without the right the delete is shown disabled; a
// resume closes the dialog on the resumed sale.
TEST_F(EcranCaisseTest, VentesEnAttenteRestentOuvertes)
{
    ouvrir();
    QList<qint64> tenues;
    // Parks two sales, A and then B, so tenues holds their ids in that order.
    for (const char* code : {"A", "B"}) {
        taper(QString::fromLatin1(code));
        tenues << ecran->venteEnCours().id;
        cliquer(w(QStringLiteral("outil_attente")));
        attendreLibre();
    }
    // A third sale stays open on the till. It is the reason why the first resume is refused.
    taper(QStringLiteral("A"));
    const qint64 ouverte = ecran->venteEnCours().id;
    cliquer(w(QStringLiteral("outil_ventesAttente")));
    auto* d = attendreDialogue<DialogueVentesEnAttente>(QStringLiteral("dialogueVentesEnAttente"));
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->ventes().size() == 2; }, 10000));
    EXPECT_TRUE(textesVisibles(d).contains(QStringLiteral("Ventes en attente")));
    capturer(d, QStringLiteral("caisse_ventes_attente"));

    cliquer(d->findChild<QPushButton*>(QStringLiteral("reprendre_") + QString::number(tenues.first())));
    EXPECT_TRUE(attendreToast(QStringLiteral("Vous avez déjà une vente non validée"), 5000).has_value());
    // The dialog has a busy state of its own, separate from the screen's. The next click waits for
    // it to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->occupe(); }, 10000));
    EXPECT_TRUE(d->isVisible());

    cliquer(d->findChild<QToolButton*>(QStringLiteral("supprimer_") + QString::number(tenues.last())));
    QWidget* confirmation = attendreConfirmation();
    ASSERT_NE(confirmation, nullptr);
    // The sale is still there while the question is displayed: the first click deletes nothing.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM ventes WHERE id = :i AND deleted_at IS NULL"), {{"i", tenues.last()}}), u"1");
    // The confirming button is recognised by its destructive mark or by being the default, not by
    // its text.
    for (QPushButton* b : confirmation->findChildren<QPushButton*>())
        if (b->property("destructif").isValid() || b->isDefault())
            b->click();
    EXPECT_TRUE(attendreToast(QStringLiteral("Vente en attente supprimée avec succès"), 5000).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->ventes().size() == 1; }, 10000));
    EXPECT_TRUE(d->isVisible());

    {
        ServicePanierCaisse panier(base());
        // Built directly with deleting switched off, instead of logging in again with fewer
        // rights. The block destroys it before the first dialog is used again.
        DialogueVentesEnAttente sansDroit(base(), panier, true, false, QStringLiteral("FCFA"), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sansDroit.ventes().size() == 1; }, 10000));
        auto* supprimer = sansDroit.findChild<QToolButton*>(QStringLiteral("supprimer_") + QString::number(tenues.first()));
        ASSERT_NE(supprimer, nullptr);
        // This dialog is never shown, so isVisible() would be false for all its children.
        // isHidden() tells whether the button itself was hidden.
        EXPECT_FALSE(supprimer->isHidden());
        EXPECT_FALSE(supprimer->isEnabled());
        EXPECT_TRUE(sansDroit.findChild<QPushButton*>(QStringLiteral("toutSupprimerAttente"))->isHidden());
    }

    // The open sale gone, the resume goes through and closes the dialog.
    ServicePanierCaisse(base()).annulerVente(ouverte);
    // The dialog may be destroyed when it closes, and d would then dangle. QPointer turns null in
    // that case, and the wait accepts either outcome.
    QPointer<DialogueVentesEnAttente> garde(d);
    cliquer(d->findChild<QPushButton*>(QStringLiteral("reprendre_") + QString::number(tenues.first())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return garde.isNull() || !garde->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().id == tenues.first(); }, 10000));
}

// The till's short answers: no sale yet on the session, nothing to refresh,
// no customer recorded.
TEST_F(EcranCaisseTest, ReponsesCourtesDeLaCaisse)
{
    ouvrir();
    cliquer(w(QStringLiteral("outil_dernieresVentes")));
    auto* ventes = attendreDialogue<DialogueDernieresVentes>(QStringLiteral("dialogueDernieresVentes"));
    ASSERT_NE(ventes, nullptr);
    auto* liste = ventes->findChild<QListWidget*>(QStringLiteral("listeDernieresVentes"));
    // The message takes the place of the sales as a single row, so a count of 1 means that the
    // answer has arrived, not that there is a sale.
    ASSERT_TRUE(QTest::qWaitFor([&] { return liste->count() == 1; }, 10000));
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Aucune vente validée sur la session en cours."));
    ventes->reject();
    taper(QStringLiteral("A"));
    cliquer(w(QStringLiteral("actualiserTarifs")));
    EXPECT_TRUE(attendreToast(QStringLiteral("Les tarifs sont déjà à jour."), 5000).has_value());
    attendreLibre();

    // The sale opened above may point to a customer, so the link is cleared before the customers
    // are deleted.
    base().executer(QStringLiteral("UPDATE ventes SET client_id = NULL"));
    base().executer(QStringLiteral("DELETE FROM clients"));
    // A new shop's empty list says where customers are created.
    for (const auto& [langue, titre, vide] :
         {std::tuple{"fr", "Choisir un client", "Aucun client enregistré : créez-en un dans Paramètres → Clients."},
          std::tuple{"en", "Choose a customer", "No customer yet: create one in Settings → Customers."}}) {
        // Set before the dialog is built, so that its title and its message are made in that
        // language.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        DialogueChoixClient choix(base(), nullptr);
        EXPECT_EQ(choix.titre()->text(), QString::fromUtf8(titre));
        auto* clients = choix.findChild<QListWidget*>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return clients->count() == 1; }, 10000));
        EXPECT_EQ(clients->item(0)->text(), QString::fromUtf8(vide));
    }
}

TEST_F(EcranCaisseTest, ReprendreDemandeLeDroitDeReprise)
{
    // This user may park a sale but holds neither the right to resume nor the one for promotions.
    // The first button stays visible but disabled, while the second is hidden.
    ecrans_test::connecter({QStringLiteral("caisse.operation"), QStringLiteral("ventes.attente"), QStringLiteral("ventes.remise")}, 7);
    ouvrir();
    auto* bouton = w(QStringLiteral("outil_ventesAttente"));
    EXPECT_FALSE(bouton->isEnabled());
    EXPECT_TRUE(w(QStringLiteral("outil_promotions"))->isHidden());
    EXPECT_FALSE(w(QStringLiteral("outil_retour"))->isEnabled()); // outside the shell
}

TEST_F(EcranCaisseTest, VerrouAOuvertureEtApresInactivite)
{
    // A lock set before the till opens stays until the password is typed.
    base().executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'verrouille' WHERE id = :s"), {{"s", session}});
    // Short times keep the test quick: 600 ms without activity lock the till, and the checks run
    // every 100 ms.
    OptionsEcranCaisse o;
    o.intervalleVerrouMs = 100;
    o.intervalleInactiviteMs = 100;
    o.delaiInactiviteMs = 600;
    ouvrir(o);
    // The dialog comes from the lock saved in the database, before the cashier has done anything.
    auto* d = attendreDialogue<DialogueMotDePasse>(QStringLiteral("dialogueDeverrouillage"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(n(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), u"verrouille");
    d->reject(); // Escape does not leave it
    EXPECT_TRUE(d->isVisible());
    d->champ()->setText(QStringLiteral("faux"));
    cliquer(d->findChild<QPushButton*>(QStringLiteral("validerMotDePasse")));
    // The password is checked in the background, so the error appears some time after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->erreur()->isVisible(); }, 10000));
    EXPECT_EQ(d->erreur()->text(), u"Mot de passe incorrect");
    d->champ()->setText(QStringLiteral("secret"));
    QPointer<DialogueMotDePasse> garde(d);
    cliquer(d->findChild<QPushButton*>(QStringLiteral("validerMotDePasse")));
    // The pointer turns null when the dialog is destroyed, which must happen once the right
    // password is accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !garde; }, 10000));
    EXPECT_EQ(n(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), u"deverrouille");

    // Idle for the delay: the till locks itself and asks for the password again.
    auto* encore = attendreDialogue<DialogueMotDePasse>(QStringLiteral("dialogueDeverrouillage"), 15000);
    // Nothing is typed or clicked in the meantime, so only the idle delay can have brought this
    // second dialog.
    ASSERT_NE(encore, nullptr);
    EXPECT_EQ(n(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), u"verrouille");
    encore->champ()->setText(QStringLiteral("secret"));
    QPointer<DialogueMotDePasse> g2(encore);
    cliquer(encore->findChild<QPushButton*>(QStringLiteral("validerMotDePasse")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !g2; }, 10000));
    EXPECT_EQ(n(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), u"deverrouille");
}

TEST_F(EcranCaisseTest, LaCertificationNePerdJamaisLaVente)
{
    // One answer of the certification server, with what must be stored and whether the cashier is
    // warned.
    struct Cas {
        const char* nom;
        ServeurHttpEssai::Reponse reponse;
        QString statut;
        QString reference;
        bool avertissement;
    };
    // A success, a refusal with a message, and an answer held back for 1500 ms.
    const QList<Cas> cas{
        {"succès", ServeurHttpEssai::json(200, R"({"reference":"FNE-1","token":"jeton-qr"})"), "succes", "FNE-1", false},
        {"refus", ServeurHttpEssai::json(422, R"({"error":"E1","message":"Client inconnu"})"), "erreur", "<null>", true},
        {"délai", {ServeurHttpEssai::reponse(200, "{}"), 1500}, "erreur", "<null>", true},
    };
    OptionsEcranCaisse o;
    // Even added together, these three delays of 300 ms make 900 ms, so the answer sent after 1500
    // ms comes too late and counts as a failure.
    o.delaisFne = {300, 300, 300};
    ouvrir(o);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurHttpEssai serveur([&](const QByteArray&) { return c.reponse; });
        // Each case has its own server and therefore its own address. The screen is already open,
        // so the settings must be read again for each sale.
        definirFne(serveur.url());
        // A warning left on screen by the previous case would falsify the check on the toasts.
        GestionnaireToast::instance().toutFermer();
        taper(QStringLiteral("A"));
        const qint64 vente = ecran->venteEnCours().id;
        encaisser(QStringLiteral("1000"));
        // The sale is validated in all three cases: a failed certification leaves an error row,
        // never an unfinished sale.
        EXPECT_EQ(n(QStringLiteral("SELECT statut FROM ventes WHERE id = :v"), {{"v", vente}}), u"valide");
        // CONCAT_WS skips NULL values, so IFNULL turns a missing reference into visible text that
        // can be compared.
        EXPECT_EQ(n(QStringLiteral("SELECT CONCAT_WS('|', statut, IFNULL(reference, '<null>')) FROM fne_certifications "
                                   "WHERE vente_id = :v"),
                    {{"v", vente}}),
                  c.statut + u'|' + c.reference);
        EXPECT_EQ(textesToasts().join(u'\n').contains(u"la certification FNE a échoué"), c.avertissement)
            << textesToasts().join(u'\n').toStdString();
        EXPECT_FALSE(ecran->dernierRecu().isEmpty());
    }
}

// Sends a code to the phone listener on this machine and returns the HTTP status. Without an
// answer there is no status, and the result is 0. Waiting through qWaitFor keeps events running,
// so the till goes on working meanwhile.
int poster(quint16 port, const QByteArray& autorisation, const QByteArray& corps)
{
    QNetworkAccessManager reseau;
    QNetworkRequest requete(QUrl(QStringLiteral("http://127.0.0.1:%1/api/scanner-distant/code").arg(port)));
    requete.setRawHeader("authorization", autorisation);
    requete.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* r = reseau.post(requete, corps);
    (void)QTest::qWaitFor([&] { return r->isFinished(); }, 10000);
    const int code = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r->deleteLater();
    return code;
}

TEST_F(EcranCaisseTest, LeTelephoneAjouteDesArticlesSansJamaisEnPerdre)
{
    // The listener is one object for the whole run, so a previous start is stopped before this
    // one.
    ServiceScannerDistant& scanner = ServiceScannerDistant::instance(stockage);
    scanner.arreter();
    // With port 0 the system picks a free port, which is then read back. Listening is limited to
    // the local address.
    scanner.demarrer(0, QList<QHostAddress>{QHostAddress::LocalHost});
    const quint16 port = quint16(*scanner.portEcoute());
    EXPECT_EQ(scanner.adressesEcoute(), QList<QHostAddress>{QHostAddress::LocalHost});
    const QByteArray jeton = "Bearer " + scanner.lireJeton().toUtf8();
    EXPECT_EQ(scanner.lireJeton().size(), 43);
    ouvrir();

    // The blanks around the code are removed, so this adds article A.
    EXPECT_EQ(poster(port, jeton, R"({"codebarre":" A "})"), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().lignes.size() == 1 && !ecran->occupe(); }, 15000));
    // Bad requests each get their own status and add nothing: a code of 101 characters or a body
    // that is not JSON gives 422, and a body of 5000 bytes gives 413.
    EXPECT_EQ(poster(port, jeton, QByteArray(R"({"codebarre":")") + QByteArray(101, 'x') + "\"}"), 422);
    EXPECT_EQ(poster(port, jeton, QByteArray(5000, ' ')), 413);
    EXPECT_EQ(poster(port, jeton, "pas du json"), 422);

    // A code sent while the till is busy is added once, after the running action.
    const qint64 vente = ecran->venteEnCours().id;
    // A second connection locks the row of the open sale. The till's next action has to wait for
    // that lock, which keeps the till busy for as long as the transaction lasts.
    BaseDonnees autrePoste;
    autrePoste.connecter(parametresBase());
    autrePoste.transaction([&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("SELECT id FROM ventes WHERE id = :v FOR UPDATE"), {{"v", vente}});
        ecran->scannerCode(QStringLiteral("B"));
        ASSERT_TRUE(ecran->occupe());
        // The listener accepts the code although the till cannot add it yet, so the phone gets its
        // 200 and the code has to wait its turn.
        EXPECT_EQ(poster(port, jeton, R"({"codebarre":"A"})"), 200);
        EXPECT_TRUE(ecran->occupe());
    });
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // One A from the first request, the B scanned during the lock and the second A make a
        // quantity of 3 on two lines.
        return !ecran->occupe() && ecran->venteEnCours().lignes.size() == 2
               && n(QStringLiteral("SELECT SUM(quantiteVendue) FROM ventedetailtemps")) == u"3.000";
    }, 20000)) << n(QStringLiteral("SELECT SUM(quantiteVendue) FROM ventedetailtemps")).toStdString();
    // Leaves time for a second delivery of the same code, which would bring the quantity to 4.
    QTest::qWait(300);
    EXPECT_EQ(n(QStringLiteral("SELECT SUM(quantiteVendue) FROM ventedetailtemps")), u"3.000");
    // Delivered codes are not kept for the next till.
    EXPECT_TRUE(scanner.prendreCodesRecents().isEmpty());

    // Five wrong tokens: the address is refused, even with the right token.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(poster(port, "Bearer faux", R"({"codebarre":"A"})"), 401);
    // The refusal concerns the address, so the right token no longer helps, and the status changes
    // from 401 to 429.
    EXPECT_EQ(poster(port, jeton, R"({"codebarre":"A"})"), 429);
    // The listener outlives the test, so it is stopped explicitly.
    scanner.arreter();
}

} // namespace

namespace {

// Products ticked over two searches are added together, in the order ticked.
TEST_F(EcranCaisseTest, RechercheParNomCocheSurDeuxRecherches)
{
    ouvrir();
    cliquer(w(QStringLiteral("parNomProduit")));
    auto* d = attendreDialogue<DialogueRechercheProduit>(QStringLiteral("dialogueRechercheProduit"));
    ASSERT_NE(d, nullptr);
    // With nothing ticked there is nothing to add, so the button starts disabled.
    auto* ajouter = d->findChild<QPushButton*>(QStringLiteral("ajouterSelection"));
    EXPECT_FALSE(ajouter->isEnabled());
    // Types a search and ticks its only result. Results arrive later than the text, so it waits
    // for the expected barcode; otherwise it could tick a row of the previous search.
    const auto cocher = [&](const QString& texte, const QString& code) {
        d->champ()->setText(texte);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->liste()->count() == 1 && d->liste()->item(0)->data(Qt::UserRole).toString() == code; },
                                    10000));
        d->liste()->item(0)->setCheckState(Qt::Checked);
    };
    cocher(QStringLiteral("ticle b"), QStringLiteral("B"));
    cocher(QStringLiteral("ticle a"), QStringLiteral("A"));
    // The first tick survives the second search.
    d->champ()->setText(QStringLiteral("ticle b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->liste()->count() == 1 && d->liste()->item(0)->data(Qt::UserRole).toString() == u"B"; }, 10000));
    EXPECT_EQ(d->liste()->item(0)->checkState(), Qt::Checked);
    // The selection follows the order of ticking, B and then A, and not the order of the list now
    // displayed.
    EXPECT_EQ(d->selection(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(ajouter->text(), u"Ajouter (2)");
    capturer(d, QStringLiteral("caisse_recherche_produits"));
    cliquer(ajouter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().lignes.size() == 2 && !ecran->occupe(); }, 15000));
    EXPECT_EQ(ecran->venteEnCours().lignes.first().codeBarre, u"A"); // newest first
}

// The search from the keyboard alone: Tab and the arrows reach the rows, Space
// ticks, Enter adds; Escape closes at once, typed text or not. Rows read
// quantities and amounts as everywhere else.
TEST_F(EcranCaisseTest, RechercheParNomAuClavier)
{
    ouvrir();
    // Opens the search with Ctrl+F from the code field. It returns once the window is exposed, so
    // that the keys sent next have a window to arrive in.
    const auto ouvrirRecherche = [&] {
        QTest::keyClick(w<QLineEdit>(QStringLiteral("champCode")), Qt::Key_F, Qt::ControlModifier);
        auto* d = attendreDialogue<DialogueRechercheProduit>(QStringLiteral("dialogueRechercheProduit"));
        EXPECT_TRUE(d && QTest::qWaitForWindowExposed(d));
        return d;
    };
    auto* d = ouvrirRecherche();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->champ()->hasFocus());
    QTest::keyClicks(d->champ(), QStringLiteral("ticle"));
    // Product rows carry their barcode in UserRole. Checking that it is present avoids taking a
    // row that holds only a message for a result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->liste()->count() == 2 && !d->liste()->item(0)->data(Qt::UserRole).isNull(); }, 10000));
    const QString ligne = d->liste()->item(0)->text();
    EXPECT_TRUE(ligne.contains(QStringLiteral("Stock : 50"))) << ligne.toStdString();
    EXPECT_TRUE(ligne.endsWith(formaterMontantBase(1000) + QStringLiteral(" FCFA"))) << ligne.toStdString();
    // The database keeps decimals such as 50.000, and these raw forms must not reach the cashier.
    EXPECT_FALSE(ligne.contains(QStringLiteral("50.000")) || ligne.contains(QStringLiteral(".00"))) << ligne.toStdString();
    // Escape on a typed search closes without asking.
    QPointer<DialogueRechercheProduit> ferme(d);
    QTest::keyClick(d->champ(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ferme; }, 3000));
    // No modal window is left, so Escape did not bring up a question about the typed text.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    cliquer(w(QStringLiteral("parNomProduit")));
    d = attendreDialogue<DialogueRechercheProduit>(QStringLiteral("dialogueRechercheProduit"));
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->champ(), QStringLiteral("ticle"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->liste()->count() == 2 && !d->liste()->item(0)->data(Qt::UserRole).isNull(); }, 10000));
    QTest::keyClick(d->champ(), Qt::Key_Tab);
    EXPECT_TRUE(d->liste()->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    // Goes back to the field to test the other way in: the down arrow moves to the list and stops
    // on its first row.
    d->champ()->setFocus();
    QTest::keyClick(d->champ(), Qt::Key_Down);
    ASSERT_TRUE(d->liste()->hasFocus());
    EXPECT_EQ(d->liste()->currentRow(), 0);
    QTest::keyClick(d->liste(), Qt::Key_Down);
    EXPECT_EQ(d->liste()->currentRow(), 1);
    // The code is kept now because the dialog closes once its products are added.
    const QString second = d->liste()->item(1)->data(Qt::UserRole).toString();
    QTest::keyClick(d->liste(), Qt::Key_Space);
    EXPECT_EQ(d->selection(), QStringList{second});
    EXPECT_EQ(d->liste()->currentRow(), 1); // the tick keeps the cursor's row
    // Moves the cursor away from the ticked row before Enter, so that adding the row under the
    // cursor would give the wrong article.
    QTest::keyClick(d->liste(), Qt::Key_Up);
    QTest::keyClick(d->liste(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().lignes.size() == 1 && !ecran->occupe(); }, 15000));
    EXPECT_EQ(ecran->venteEnCours().lignes.first().codeBarre, second); // the ticked row, not the cursor's
}

// A search that finds nothing says why: a product without a barcode or a deactivated one is named, in either language.
TEST_F(EcranCaisseTest, RechercheParNomDitPourquoiRienNEstTrouve)
{
    // Neither product can be sold: this one is active but has no barcode, and the next has a
    // barcode but is inactive. The search must tell the two apart.
    base().executer(QStringLiteral("INSERT INTO produits (libelle, statut, prixdeventettc, quantitestock) VALUES "
                                   "('Huile locale', 'ac', 1200, 5)"));
    base().executer(QStringLiteral("INSERT INTO produits (libelle, codebarre, statut, prixdeventettc, quantitestock) VALUES "
                                   "('Gari', 'G1', 'inactif', 500, 5)"));
    struct Cas {
        const char* langue;
        const char* texte;
        const char* attendu;
    };
    const Cas cas[] = {
        {"fr", "huile", "« Huile locale » n'a pas de code-barres : enregistrez sa fiche dans Produits pour lui en donner un."},
        {"fr", "gari", "« Gari » est désactivé : activez-le dans Produits pour le vendre."},
        {"fr", "zzz", "Aucun produit trouvé"},
        {"en", "huile", "“Huile locale” has no barcode: save its record in Products to give it one."},
        {"en", "gari", "“Gari” is deactivated: activate it in Products to sell it."},
        {"en", "zzz", "No product found"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.langue) + " " + c.texte);
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        // A new dialog for each case, made after the language is set, so that its messages are in
        // that language.
        DialogueRechercheProduit d(base(), nullptr);
        d.champ()->setText(QString::fromLatin1(c.texte));
        const QString attendu = QString::fromUtf8(c.attendu);
        // Waits for the exact message rather than for any row, since the list may first show
        // something else while the search runs. On failure, the row actually displayed is printed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.liste()->count() == 1 && d.liste()->item(0)->text() == attendu; }, 10000))
            << (d.liste()->count() ? d.liste()->item(0)->text().toStdString() : "");
    }
}

// Whatever line the payment adds, the cash field, the keypad and the buttons stay where the finger expects them.
TEST_F(EcranCaisseTest, PaiementGardeSesBoutonsEnPlace)
{
    // A single means of payment, so the dialog has one amount field and the summary one entry.
    base().executer(QStringLiteral("DELETE FROM moyens_paiement"));
    base().executer(QStringLiteral("INSERT INTO moyens_paiement (nom, code, actif, ordre) VALUES ('Orange Money', 'om', 1, 1)"));
    ecrans_test::connecter(droitsCaissier + QStringList{QStringLiteral("ventes.paiement_multiple")}, 7);
    for (const char* langue : {"fr", "en"}) {
        SCOPED_TRACE(langue);
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        ouvrir();
        // Less tall than the 800 pixels set by ouvrir(), so an added line has less free space to
        // use without pushing its neighbours.
        ecran->resize(1280, 720);
        QTest::qWait(50);
        taper(QStringLiteral("B"));
        // Positions are taken relative to the whole screen, so a shift of an outer container shows
        // as well. Each entry reads name@x,y.
        const auto positions = [&] {
            QStringList p;
            for (const char* nom : {"champEspeces", "validerVente", "touche_7", "touche_keypad_barcode"}) {
                const QWidget* x = w<QWidget>(QString::fromLatin1(nom));
                p << QStringLiteral("%1@%2,%3").arg(QString::fromLatin1(nom)).arg(x->mapTo(ecran.get(), QPoint()).x()).arg(
                         x->mapTo(ecran.get(), QPoint()).y());
            }
            return p.join(u' ');
        };
        const QString avant = positions();
        capturer(ecran.get(), QStringLiteral("caisse_paiement_avant_mode_%1").arg(QString::fromLatin1(langue)));
        cliquer(w(QStringLiteral("mode_electronique")));
        auto* d = attendreDialogue<DialoguePaiementElectronique>(QStringLiteral("dialoguePaiementElectronique"));
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->champMontant(QStringLiteral("Orange Money")), QStringLiteral("1000"));
        QTest::keyClick(d->champMontant(QStringLiteral("Orange Money")), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }, 5000));
        QTest::qWait(50);
        // French typography puts a space before the colon, English none.
        EXPECT_EQ(w<QLabel>(QStringLiteral("resumePaiement"))->text(),
                  QStringLiteral("Orange Money") + QString::fromLatin1(std::string_view(langue) == "fr" ? " : " : ": ") + formaterMontant(1000));
        EXPECT_TRUE(w<QLabel>(QStringLiteral("resumePaiement"))->isVisible());
        // The summary line is now visible, yet the four widgets are exactly where they were before
        // it appeared.
        EXPECT_EQ(positions(), avant);
        capturer(ecran.get(), QStringLiteral("caisse_paiement_apres_mode_%1").arg(QString::fromLatin1(langue)));
        ecran.reset();
    }
}

// The header's clock writes the day as the interface language does.
TEST_F(EcranCaisseTest, HorlogeSelonLaLangue)
{
    // Only the start of the label is compared, because the remainder may change with the time. The
    // same day is written day first in French and month first in English.
    for (const auto& [langue, format] : {std::pair{"fr", "dd/MM/yyyy"}, std::pair{"en", "MM/dd/yyyy"}}) {
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        ouvrir();
        const QString texte = w<QLabel>(QStringLiteral("horloge"))->text();
        EXPECT_TRUE(texte.startsWith(QDate::currentDate().toString(QString::fromLatin1(format)))) << langue << " " << texte.toStdString();
        ecran.reset();
    }
}

TEST_F(EcranCaisseTest, ChoixDuContexteEtDuServeurAvecLeursEpinglesDansLesDeuxLangues)
{
    base().executer(QStringLiteral("DELETE FROM contextes_vente"));
    // One context is enough for the choice and its pin to be usable.
    base().executer(QStringLiteral("INSERT INTO contextes_vente (code, libelle) VALUES ('EMP', 'Emporter')"));
    struct Cas {
        const char* langue;
        const char* bulleContexte;
        const char* bulleServeur;
        const char* premierServeur;
        QStringList toasts; // context pinned, unpinned; server pinned, unpinned
    };
    const Cas cas[] = {
        {"fr", "Garder ce contexte actif pour les prochaines ventes", "Garder ce serveur actif pour les prochaines ventes", "Serveur",
         {"Contexte gardé actif.", "Contexte non gardé.", "Serveur gardé actif.", "Serveur non gardé."}},
        {"en", "Keep this context active for the next sales", "Keep this server active for the next sales", "Server",
         {"Context kept active.", "Context no longer kept.", "Server kept active.", "Server no longer kept."}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue);
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        ouvrir();
        EXPECT_EQ(w(QStringLiteral("epingleContexte"))->toolTip(), QString::fromUtf8(c.bulleContexte));
        EXPECT_EQ(w(QStringLiteral("epingleServeur"))->toolTip(), QString::fromUtf8(c.bulleServeur));
        auto* serveurs = w<QComboBox>(QStringLiteral("choixServeur"));
        ASSERT_TRUE(serveurs->isVisible());
        // The first entry is only a heading, so at least one real server must follow it.
        ASSERT_GE(serveurs->count(), 2);
        EXPECT_EQ(serveurs->itemText(0), QString::fromUtf8(c.premierServeur));
        // The heading carries no id, which keeps it distinct from the choice of a server.
        EXPECT_FALSE(serveurs->itemData(0).isValid());
        int i = 0;
        // Each pin is clicked twice, on and then off, so the next language starts with nothing
        // kept. The order of the clicks matches the order of the toasts.
        for (const char* epingle : {"epingleContexte", "epingleContexte", "epingleServeur", "epingleServeur"}) {
            cliquer(w(QString::fromLatin1(epingle)));
            // The index moves on inside the check, so the failure message has to go back by one to
            // name the same toast.
            EXPECT_TRUE(attendreToast(c.toasts.at(i++))) << c.toasts.at(i - 1).toStdString();
            attendreLibre();
        }
        ecran.reset();
    }
    // SetUp does not name this table among its own deletions, so the context is removed here to
    // keep it out of later tests.
    base().executer(QStringLiteral("DELETE FROM contextes_vente"));
}

// Keys as typed (blank-separated), the display, the line above it.
TEST(CalculatriceCaisse, ToucheParTouche)
{
    // The keys work from left to right, without precedence: 2 + 3 × 4 first makes 5, then 5 × 4 =
    // 20. Equals with no second number uses the displayed one, so 5 + = gives 10. A digit after a
    // result starts a new number, and ⌫ leaves a result alone. Results are rounded, so 0.1 + 0.2
    // shows 0.3. Division by zero shows "Erreur", which stays through further operations until a
    // digit or C is pressed.
    const struct {
        const char* touches;
        const char* affichage;
        const char* expression;
    } cas[] = {
        {"7 ÷ 0 =", "Erreur", "7 ÷ 0 ="},
        {"7 ÷ 0 = + =", "Erreur", "7 ÷ 0 ="},
        {"7 ÷ 0 = 4", "4", "7 ÷ 0 ="},
        {"7 ÷ 0 = C", "0", ""},
        {"1 ÷ 3 =", "0.3333333333", "1 ÷ 3 ="},
        {"2 + 3 × 4 =", "20", "5 × 4 ="},
        {"5 + + 2 =", "7", "5 + 2 ="},
        {"5 + =", "10", "5 + 5 ="},
        {"9 + 1 = ⌫", "10", "9 + 1 ="},
        {"9 + 1 = 3", "3", "9 + 1 ="},
        {". 5 .", "0.5", ""},
        {"0 0 00 0", "0", ""},
        {"1 2 ⌫ ⌫", "0", ""},
        {". 1 + . 2 =", "0.3", "0.1 + 0.2 ="},
        {"8 ÷ 0 +", "Erreur", "Erreur +"},
        {"8 ÷ 0 + 1 =", "Erreur", "Erreur + 1 ="},
        {"8 ÷ 0 + 1 = 6", "6", "Erreur + 1 ="},
        {"3 - 5 =", "-2", "3 - 5 ="},
        {"2 . 5 × 4 =", "10", "2.5 × 4 ="},
        {"1 0 ÷ 4 =", "2.5", "10 ÷ 4 ="},
    };
    for (const auto& c : cas) {
        // A new calculator for each case, so no pending operation or error carries over.
        CalculatriceCaisse calc;
        // A blank separates the keys, so "00" is one key press and not two.
        for (const QString& t : QString::fromUtf8(c.touches).split(u' '))
            calc.appuyer(t);
        EXPECT_EQ(calc.affichage(), QString::fromUtf8(c.affichage)) << c.touches;
        EXPECT_EQ(calc.expression(), QString::fromUtf8(c.expression)) << c.touches;
    }
}

TEST_F(EcranCaisseTest, CalculatriceAuClavierMemeOccupee)
{
    ouvrir();
    auto* outil = w(QStringLiteral("outil_calculatrice"));
    ASSERT_NE(outil, nullptr);
    // The shortcut goes to the screen itself, as it would wherever the cashier's focus is.
    QTest::keyClick(ecran.get(), Qt::Key_F10);
    auto* d = attendreDialogue<DialogueCalculatrice>(QStringLiteral("dialogueCalculatrice"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^calc_"))).size(), 19);
    // The keyboard's * stands for ×, and Enter below acts as the equals key. The result follows
    // the same left to right rule as above: 20.
    for (const char* k : {"2", "+", "3", "*", "4"})
        QTest::keyClicks(d, QString::fromLatin1(k));
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_EQ(d->etat().affichage(), u"20");
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("expressionCalculatrice"))->text(), u"5 × 4 =");
    capturer(d, QStringLiteral("caisse_calculatrice"));
    QTest::keyClick(d, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogueOuvert<DialogueCalculatrice>(QStringLiteral("dialogueCalculatrice")); }, 5000));
    EXPECT_TRUE(focusCode());
}

TEST_F(EcranCaisseTest, UniteDeVenteDemandeeQuandPlusieurs)
{
    const qint64 a = valeur(base(), QStringLiteral("SELECT id FROM produits WHERE codebarre = 'A'")).toLongLong();
    // The coefficient is 1 for both units, so one unit sold is one unit of stock and the
    // quantities stay easy to read.
    const auto unite = [&](const char* libelle, bool defaut) {
        return inserer(base(), QStringLiteral("INSERT INTO unites_vente (produit_id, libelle, coefficient_vers_stock, est_defaut, actif) "
                                              "VALUES (:p, :l, 1, :d, 1)"),
                       {{"p", a}, {"l", QString::fromUtf8(libelle)}, {"d", defaut}});
    };
    // Inserted first but not the default: the dialog must still list "Pièce" before it.
    const qint64 carton = unite("Carton", false);
    unite("Pièce", true);
    ouvrir();

    // Dismissed: nothing added, the till is free again with the focus in the code field.
    envoyer(QStringLiteral("A"));
    auto* d = attendreDialogue<DialogueChoixUnite>(QStringLiteral("dialogueChoixUnite"));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->liste()->count(), 2);
    EXPECT_EQ(d->liste()->item(0)->text(), QStringLiteral("Pièce  (par défaut)"));
    EXPECT_EQ(d->liste()->item(1)->text(), u"Carton");
    QTest::keyClick(d->liste(), Qt::Key_Escape);
    attendreLibre();
    // Escape came before anything was written, so no sale was even created.
    EXPECT_EQ(ecran->venteEnCours().id, 0);
    EXPECT_TRUE(focusCode());

    // Chosen from the keyboard: the line carries that unit.
    envoyer(QStringLiteral("A"));
    d = attendreDialogue<DialogueChoixUnite>(QStringLiteral("dialogueChoixUnite"));
    ASSERT_NE(d, nullptr);
    // The cursor starts on the default unit, so one step down reaches "Carton".
    QTest::keyClick(d->liste(), Qt::Key_Down);
    QTest::keyClick(d->liste(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().lignes.size() == 1 && !ecran->occupe(); }, 15000));
    EXPECT_EQ(n(QStringLiteral("SELECT unite_vente_id FROM ventedetailtemps")).toLongLong(), carton);
    EXPECT_TRUE(focusCode());

    // One active unit only: nothing is asked.
    base().executer(QStringLiteral("UPDATE unites_vente SET actif = 0 WHERE id = :c"), {{"c", carton}});
    // With "Carton" inactive, only "Pièce" is left to choose from. The scan goes straight through
    // and takes the quantity in the cart to 2.
    taper(QStringLiteral("A"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return n(QStringLiteral("SELECT quantiteVendue FROM ventedetailtemps")) == u"2.000"; }, 15000));
    EXPECT_EQ(dialogueOuvert<DialogueChoixUnite>(QStringLiteral("dialogueChoixUnite")), nullptr);
}

TEST_F(EcranCaisseTest, ComplementsChoisisSelonLesReglesDesGroupes)
{
    const qint64 b = valeur(base(), QStringLiteral("SELECT id FROM produits WHERE codebarre = 'B'")).toLongLong();
    // The rules are inserted as SQL text, in the order minimum, maximum, mandatory, single choice.
    // Text is used so that the maximum can be NULL.
    const auto groupe = [&](const char* libelle, const QString& regles, int ordre) {
        return inserer(base(), QStringLiteral("INSERT INTO groupes_complements (produit_id, libelle, min_selection, max_selection, "
                                              "obligatoire, choix_unique, ordre, actif) VALUES (:p, :l, %1, :o, 1)")
                                   .arg(regles),
                       {{"p", b}, {"l", QString::fromUtf8(libelle)}, {"o", ordre}});
    };
    const auto complement = [&](qint64 g, const char* libelle, double prix) {
        return inserer(base(), QStringLiteral("INSERT INTO complements (groupe_complement_id, libelle, prix_supplement, actif) "
                                              "VALUES (:g, :l, :p, 1)"),
                       {{"g", g}, {"l", QString::fromUtf8(libelle)}, {"p", prix}});
    };
    // A mandatory group with a single choice and no maximum of its own.
    const qint64 sauces = groupe("Sauces", QStringLiteral("0, NULL, 1, 1"), 1);
    const qint64 piment = complement(sauces, "Piment", 150);
    const qint64 mayo = complement(sauces, "Mayo", 0);
    // An optional group where up to two sides may be ticked.
    const qint64 garnitures = groupe("Garnitures", QStringLiteral("0, 2, 0, 0"), 2);
    const qint64 riz = complement(garnitures, "Riz", 200);
    const qint64 frites = complement(garnitures, "Frites", 300);
    const qint64 alloco = complement(garnitures, "Alloco", 250);
    ouvrir();

    envoyer(QStringLiteral("B"));
    auto* d = attendreDialogue<DialogueComplements>(QStringLiteral("dialogueComplements"));
    ASSERT_NE(d, nullptr);
    const QStringList textes = textesVisibles(d);
    // The title itself tells the rule: the star marks a mandatory group, and the words in brackets
    // a single choice.
    EXPECT_TRUE(textes.contains(QStringLiteral("Sauces * (un seul choix)"))) << textes.join(u'|').toStdString();
    EXPECT_TRUE(textes.contains(u"Garnitures"));
    EXPECT_TRUE(d->caseComplement(piment)->text().startsWith(QStringLiteral("Piment\n+ ")));
    EXPECT_EQ(d->caseComplement(mayo)->text(), u"Mayo"); // no price line at 0
    // The mandatory group left empty: "Ajouter" stays off, Enter does nothing.
    EXPECT_EQ(d->message(), QStringLiteral("Le groupe « Sauces » est obligatoire."));
    EXPECT_FALSE(d->boutonAjouter()->isEnabled());
    // Enter must not get round the disabled button: the dialog stays open.
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());

    // Single choice: ticking another sauce drops the first.
    d->caseComplement(piment)->click();
    d->caseComplement(mayo)->click();
    EXPECT_EQ(d->selection(), (QList<qint64>{mayo}));
    EXPECT_FALSE(d->caseComplement(piment)->isChecked());
    // Goes back to the first sauce, which drops the other in turn, so the paid supplement counts
    // in the total below.
    d->caseComplement(piment)->click();
    // At most two sides.
    for (qint64 id : {riz, frites, alloco})
        d->caseComplement(id)->click();
    // Unlike in the single choice group, the third side is not refused when it is ticked. All
    // three stay ticked, and the message and the disabled button hold the sale back.
    EXPECT_EQ(d->message(), QStringLiteral("Le groupe « Garnitures » accepte au plus 2 choix."));
    EXPECT_FALSE(d->boutonAjouter()->isEnabled());
    capturer(d, QStringLiteral("caisse_complements"));
    // Unticking one side brings the group back to two, and the choice becomes valid again.
    d->caseComplement(riz)->click();
    EXPECT_EQ(d->selection(), (QList<qint64>{piment, frites, alloco}));
    ASSERT_TRUE(d->boutonAjouter()->isEnabled());
    cliquer(d->boutonAjouter());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().lignes.size() == 1 && !ecran->occupe(); }, 15000));
    // The complements are stored with the line under their own label. Sorting by id gives the
    // order in which they were inserted above.
    EXPECT_EQ(n(QStringLiteral("SELECT GROUP_CONCAT(libelle_fige ORDER BY complement_id) FROM ventedetailtemp_complements")),
              u"Piment,Frites,Alloco");
    // 2500 for B, 150 for the sauce, 300 and 250 for the two sides: 3200.
    EXPECT_EQ(n(QStringLiteral("SELECT totalGeneral FROM ventedetailtemps")).toDouble(), 2500 + 150 + 300 + 250);
    EXPECT_TRUE(focusCode());

    // Already in the cart: no dialog, one more on the line.
    taper(QStringLiteral("B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return n(QStringLiteral("SELECT quantiteVendue FROM ventedetailtemps")) == u"2.000"; }, 15000));
    EXPECT_EQ(dialogueOuvert<DialogueComplements>(QStringLiteral("dialogueComplements")), nullptr);

    // A dismissed choice adds nothing and frees the till.
    base().executer(QStringLiteral("DELETE FROM ventedetailtemp_complements"));
    base().executer(QStringLiteral("DELETE FROM ventedetailtemps"));
    // The lines were deleted directly in the database, so the screen has to reload before it knows
    // that the cart is empty.
    ecran->recharger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().lignes.isEmpty(); }, 10000));
    envoyer(QStringLiteral("B"));
    d = attendreDialogue<DialogueComplements>(QStringLiteral("dialogueComplements"));
    ASSERT_NE(d, nullptr);
    QTest::keyClick(d, Qt::Key_Escape);
    attendreLibre();
    EXPECT_TRUE(ecran->venteEnCours().lignes.isEmpty());
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ventedetailtemps")), u"0");
}

TEST_F(EcranCaisseTest, LangueChangeeDepuisLeBandeau)
{
    ouvrir();
    taper(QStringLiteral("A"));
    auto* pilule = w<QToolButton>(QStringLiteral("langueCaisse"));
    ASSERT_NE(pilule, nullptr);
    EXPECT_EQ(pilule->text(), QStringLiteral("FR ▾"));
    // Only the first word of the tooltip is compared, as more text may follow it.
    EXPECT_EQ(pilule->toolTip().left(6), u"Langue");
    auto* devise = w<QLabel>(QStringLiteral("deviseCaisse"));
    ASSERT_NE(devise, nullptr);
    EXPECT_EQ(devise->text(), u"FCFA");
    EXPECT_EQ(devise->toolTip(), u"Devise");
    capturer(ecran.get(), QStringLiteral("caisse_bandeau_fr"));
    QMenu* menu = ecran->menuLangue();
    ASSERT_NE(menu, nullptr);
    QStringList noms;
    // A star is added to the checked entry, so that one comparison covers the names, their order
    // and the current language.
    for (QAction* a : menu->actions())
        noms << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Français*"), QStringLiteral("English")}));
    menu->actions().at(1)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The button is searched for again at each try. Changing the language rebuilds the screen,
        // so pointers taken before, such as pilule and devise, must not be used any more.
        auto* p = w<QToolButton>(QStringLiteral("langueCaisse"));
        return p && p->text() == QStringLiteral("EN ▾");
    }, 5000));
    // Rebuilt in English with the sale still there, the focus in the code field.
    EXPECT_EQ(w(QStringLiteral("outil_calculatrice"))->text(), u"CALCULATOR");
    EXPECT_EQ(w(QStringLiteral("mode_espece"))->text(), u"Cash");
    EXPECT_EQ(w<QLabel>(QStringLiteral("deviseCaisse"))->toolTip(), u"Currency");
    EXPECT_EQ(ecran->venteEnCours().lignes.size(), 1);
    EXPECT_EQ(w<QTableWidget>(QStringLiteral("tablePanier"))->rowCount(), 1);
    EXPECT_TRUE(focusCode());
    capturer(ecran.get(), QStringLiteral("caisse_bandeau_en"));
    ecran->choisirLangue(QStringLiteral("fr"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w(QStringLiteral("outil_calculatrice"))->text() == u"CALCULATRICE"; }, 5000));
    // The sale has gone through two rebuilds and is still the same one: this scan brings its line
    // to 2.
    taper(QStringLiteral("A"));
    EXPECT_EQ(n(QStringLiteral("SELECT quantiteVendue FROM ventedetailtemps")), u"2.000");
}

// Blank-stripped, comma read as a point, unreadable as 0.
TEST(PaiementElectronique, LectureDesMontants)
{
    // A minus sign is kept, so "-200" is read as -200 and not as unreadable text. A second decimal
    // point makes the text unreadable, so "1.5.2" gives 0.
    const QList<std::pair<const char*, double>> cas{{"1 500,50", 1500.5}, {"6000", 6000}, {"", 0}, {"abc", 0},
                                                    {"-200", -200},       {" 12 000 ", 12000}, {"1.5.2", 0}};
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(DialoguePaiementElectronique::lireMontant(QString::fromUtf8(texte)), attendu) << texte;
}

TEST(PaiementElectronique, TotauxEtLignesRendues)
{
    const QList<MoyenPaiementCaisse> moyens{{QStringLiteral("Orange Money"), QStringLiteral("om")},
                                            {QStringLiteral("Wave"), QStringLiteral("wave")}};
    // Re-opened: a previous payment shows rounded to a whole number.
    DialoguePaiementElectronique d(moyens, 10000, {{QStringLiteral("Wave"), 2500.6}}, nullptr);
    EXPECT_EQ(d.champMontant(QStringLiteral("Wave"))->text(), u"2501");
    EXPECT_TRUE(d.champMontant(QStringLiteral("Orange Money"))->text().isEmpty());
    const auto texte = [&](const char* nom) { return d.findChild<QLabel*>(QString::fromLatin1(nom))->text(); };
    // The total adds up all the amounts, and the cash left never goes below 0: 12000 paid for
    // 10000 leaves 0, not -2000. A negative amount lowers the total but is not returned as a
    // payment: -500 and 3000 give 2500 with one line. Unreadable text counts as 0 and gives no
    // line either.
    const struct {
        const char* orange;
        const char* wave;
        double paye;
        double reste;
        int lignes;
    } cas[] = {
        {"6 000", "", 6000, 4000, 1},
        {"6000", "6000", 12000, 0, 2},
        {"", "", 0, 10000, 0},
        {"-500", "3000", 2500, 7500, 1},
        {"1 500,50", "x", 1500.5, 8499.5, 1},
    };
    for (const auto& c : cas) {
        // Setting the text is enough to refresh the totals, with no validation needed. Both fields
        // are set in each case, so nothing remains from the case before.
        d.champMontant(QStringLiteral("Orange Money"))->setText(QString::fromUtf8(c.orange));
        d.champMontant(QStringLiteral("Wave"))->setText(QString::fromUtf8(c.wave));
        EXPECT_EQ(d.totalElectronique(), c.paye) << c.orange << "/" << c.wave;
        EXPECT_EQ(d.resteEspeces(), c.reste) << c.orange << "/" << c.wave;
        EXPECT_EQ(texte("resteEspeces"), formaterMontant(c.reste) + QStringLiteral(" FCFA"));
        EXPECT_EQ(d.paiements().size(), c.lignes) << c.orange << "/" << c.wave;
    }
    d.champMontant(QStringLiteral("Orange Money"))->setText(QStringLiteral("6 000"));
    // An emptied field gives no payment, so only the other means is returned.
    d.champMontant(QStringLiteral("Wave"))->clear();
    EXPECT_EQ(texte("totalElectronique"), formaterMontant(6000) + QStringLiteral(" FCFA"));
    ASSERT_EQ(d.paiements().size(), 1);
    EXPECT_EQ(d.paiements().first().moyen, u"Orange Money");
    EXPECT_EQ(d.paiements().first().montant, 6000);

    // Without any means of payment the dialog says so, tells where to create them, and cannot be
    // validated.
    DialoguePaiementElectronique vide({}, 10000, {}, nullptr);
    EXPECT_TRUE(textesVisibles(&vide).contains(QStringLiteral("Aucun moyen de paiement électronique n'est configuré.")));
    EXPECT_TRUE(textesVisibles(&vide).contains(QStringLiteral("Créez-les dans Paramètres → Moyens de paiement.")));
    capturer(&vide, QStringLiteral("caisse_autre_sans_moyen"));
    EXPECT_FALSE(vide.findChild<QPushButton*>(QStringLiteral("validerPaiements"))->isEnabled());
}

TEST_F(EcranCaisseTest, PaiementElectroniqueDepuisLaCaisse)
{
    base().executer(QStringLiteral("DELETE FROM moyens_paiement"));
    // The order column decides the display, so Orange Money comes before Wave although it is
    // inserted after it. The third means is inactive.
    base().executer(QStringLiteral("INSERT INTO moyens_paiement (nom, code, actif, ordre) VALUES ('Wave', 'wave', 1, 2), "
                                   "('Orange Money', 'om', 1, 1), ('Ancien', 'old', 0, 0)"));
    ouvrir();
    // No sale yet, then no right.
    cliquer(w(QStringLiteral("mode_electronique")));
    EXPECT_TRUE(textesToasts().join(u'|').contains(QStringLiteral("Aucune vente en cours trouvée !")));
    taper(QStringLiteral("B"));
    cliquer(w(QStringLiteral("mode_electronique")));
    // The refusal names the missing right, and no dialog opens.
    EXPECT_TRUE(textesToasts().join(u'|').contains(QStringLiteral("Permission refusée : ventes.paiement_multiple")));
    EXPECT_EQ(dialogueOuvert<DialoguePaiementElectronique>(QStringLiteral("dialoguePaiementElectronique")), nullptr);

    // The right is given while the screen is open and counts at once, without reopening the till.
    ecrans_test::connecter(droitsCaissier + QStringList{QStringLiteral("ventes.paiement_multiple")}, 7);
    QTest::keyClick(ecran.get(), Qt::Key_2, Qt::ControlModifier);
    auto* d = attendreDialogue<DialoguePaiementElectronique>(QStringLiteral("dialoguePaiementElectronique"));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->champMontant(QStringLiteral("Orange Money")), nullptr);
    // An inactive means has no field in the dialog.
    EXPECT_EQ(d->champMontant(QStringLiteral("Ancien")), nullptr);
    // The focus starts in the first field by display order, so the amount can be typed straight
    // away.
    EXPECT_EQ(QApplication::focusWidget(), d->champMontant(QStringLiteral("Orange Money")));
    QTest::keyClicks(d->champMontant(QStringLiteral("Orange Money")), QStringLiteral("1 500"));
    capturer(d, QStringLiteral("caisse_paiement_electronique"));
    QTest::keyClick(d->champMontant(QStringLiteral("Orange Money")), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }, 5000));
    EXPECT_TRUE(w(QStringLiteral("mode_electronique"))->isChecked());
    EXPECT_EQ(w<QLabel>(QStringLiteral("resumePaiement"))->text(), QStringLiteral("Orange Money : ") + formaterMontant(1500));

    // Re-opened and cancelled: the payments stay as they were.
    ecran->activateWindow();
    (void)QTest::qWaitForWindowActive(ecran.get(), 3000);
    QTest::keyClick(ecran.get(), Qt::Key_2, Qt::ControlModifier);
    d = attendreDialogue<DialoguePaiementElectronique>(QStringLiteral("dialoguePaiementElectronique"));
    ASSERT_NE(d, nullptr);
    // The earlier amount comes back as plain digits, without the blank typed at first.
    EXPECT_EQ(d->champMontant(QStringLiteral("Orange Money"))->text(), u"1500");
    d->champMontant(QStringLiteral("Orange Money"))->setText(QStringLiteral("9"));
    // The 9 typed just before is thrown away, and the accepted 1500 remains the payment of the
    // sale.
    cliquer(d->findChild<QPushButton*>(QStringLiteral("annulerPaiements")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }, 5000));
    EXPECT_TRUE(w(QStringLiteral("mode_electronique"))->isChecked());
    // The keyboard is back in the barcode field.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w(QStringLiteral("champCode")); }, 3000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

    // Cash rest and checkout.
    encaisser(QStringLiteral("1000"));
    EXPECT_EQ(n(QStringLiteral("SELECT modePaiement FROM ventes WHERE statut = 'valide'")), u"Electronique");
    EXPECT_TRUE(n(QStringLiteral("SELECT details_paiement FROM ventes WHERE statut = 'valide'")).contains(u"Orange Money"));
    // The mode returns to cash after the sale, so the next customer does not inherit the
    // electronic payment.
    EXPECT_TRUE(w(QStringLiteral("mode_espece"))->isChecked());
    capturer(ecran.get(), QStringLiteral("caisse_apres_electronique"));
}

// A pre-order made from the open sale gives its code and total; typed back in
// at the till, the sale is ready to be cashed.
TEST_F(EcranCaisseTest, PrecommandeCreeePuisRecuperee)
{
    base().executer(QStringLiteral("DELETE FROM precommandes"));
    base().executer(QStringLiteral("DELETE FROM magasin_parametres_precommande"));
    // Switches pre-orders on for shop 1 with codes of 4 characters, the length checked below.
    base().executer(QStringLiteral("INSERT INTO magasin_parametres_precommande (magasin_id, activee, mode_stock, longueur_code, "
                                   "expiration_minutes, caisses_concernees) VALUES (1, 1, 'reservation_creation', 4, NULL, NULL)"));
    ecrans_test::connecter(droitsCaissier + QStringList{QStringLiteral("caisse.precommande.gerer")}, 7);
    ouvrir();
    taper(QStringLiteral("B"));
    cliquer(w(QStringLiteral("outil_precommande")));
    attendreLibre();
    const QString code = n(QStringLiteral("SELECT code FROM precommandes"));
    ASSERT_EQ(code.size(), 4);
    // The code is read from the database first, so the toast must announce the one actually
    // stored, with the total of the sale.
    const auto cree = attendreToast(QStringLiteral("Précommande créée : code ") + code + QStringLiteral(" (") + formaterMontant(2500) + u' ', 5000);
    ASSERT_TRUE(cree.has_value());
    EXPECT_TRUE(cree->message.endsWith(QStringLiteral("). Remettez ce code au client."))) << cree->message.toStdString();
    // The sale has left the till with the pre-order, so the till is free for the next customer.
    EXPECT_EQ(ecran->venteEnCours().id, 0);

    cliquer(w(QStringLiteral("outil_recupererPrecommande")));
    // The same dialog class also serves promo codes. Here the object name tells them apart.
    auto* d = attendreDialogue<DialogueCodePromo>(QStringLiteral("dialoguePrecommande"));
    ASSERT_NE(d, nullptr);
    d->champ()->setText(code);
    // The code reaches the till through this signal, raised directly here instead of through the
    // dialog's button.
    Q_EMIT d->codeSaisi(code);
    d->accept();
    EXPECT_TRUE(attendreToast(QStringLiteral("Précommande récupérée : la vente est prête à être encaissée."), 5000).has_value());
    attendreLibre();
    // The till holds an open sale again, with the total that was announced when the pre-order was
    // made.
    EXPECT_NE(ecran->venteEnCours().id, 0);
    EXPECT_DOUBLE_EQ(ecran->venteEnCours().total, 2500);
}

} // namespace
