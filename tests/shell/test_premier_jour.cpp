// The first day of a new shop, as its user goes through it on a fresh install:
// the login, two products (the category made in place), the day and a session,
// a sale at the till (scanned and searched by name) paid in cash,
// its receipt, the session's closing with its X ticket, the day's closing and
// the stock movements;
// in French, then in English. With CORVELLE_CAPTURES set (the Xvfb run), a
// picture of every step.
#include "admin/outils_ecrans_test.h"
#include "admin/services/installation_base.h"
#include "catalogue/ecrans/dialogue_produit.h"
#include "catalogue/ecrans/ecran_produits.h"
#include "core/ecrans/ecran_connexion.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "core/session/stockage_securise.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/liste_standard.h"
#include "shell/ecran_principal.h"
#include "stock/ecrans/ecran_mouvements_stock.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/ecrans/ecran_caisse.h"
#include "till/journees/ecrans/panneau_journee_session.h"
#include "till/journees/ecrans/ticket_fermeture_session.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>

using namespace ecrans_test;

namespace {

// Notification source handed to the main screen. It returns a default-constructed value, so
// nothing in the journey depends on notifications.
struct Notif {
    Notifications operator()() const { return {}; }
};

// Given to the installation as the administrator's password and typed again at the login, so both
// steps must read this one constant.
const QString motDePasse = QStringLiteral("Premier-jour 2026");

// Fixture that carries one shop through its day. The steps share a database and the process-wide
// session, language and toast singletons, and each relies on what the previous ones left: the sale
// needs the products and the open session, and the closing needs the amounts of the sale.
// `parcourir` sets the order.
class PremierJour : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so it must cope with a journey stopped at any step. The
    // order matters: dialogs go first, then the session, then the wait for its journal while the
    // connection is still open, and the database is dropped last, once disconnected.
    void TearDown() override
    {
        // A step that failed halfway can leave its dialog open; it is rejected here so that it
        // does not reach the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        QTest::qWait(50);
        EtatSession::instance().deconnecter();
        EtatSession::instance().attendreJournal();
        // The language is held by a singleton, so the English run would otherwise leave its
        // language to the tests that follow.
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        GestionnaireToast::instance().toutFermer();
        BaseDonnees::instance().deconnecter();
        if (!nom_.isEmpty())
            supprimerBase(nom_);
    }

    // A new database set up by the installation tool, as on the first day.
    void installer(const QString& langue)
    {
        // Language and process id make the name unique among running processes, for example
        // "t_premier_jour_fr_4242". The drop that follows removes a leftover database of the same
        // name.
        nom_ = QStringLiteral("t_premier_jour_%1_%2").arg(langue).arg(QCoreApplication::applicationPid());
        supprimerBase(nom_);
        OptionsInstallation o;
        o.compte = compteServeurTest();
        o.compte.database = nom_;
        o.motDePasseAdministrateur = motDePasse;
        // 4 is the lowest cost bcrypt accepts; it keeps the hashing of the password short.
        o.coutBcrypt = 4;
        const BilanInstallation bilan = installerBase(o);
        // A fatal assertion leaves this function only, not the test. `parcourir` therefore looks
        // at HasFatalFailure() after the call.
        ASSERT_TRUE(bilan.exerciceCree);
        BaseDonnees::instance().connecter(o.compte);
        LangueInterface::instance().definirCodeSansNotifier(langue);
        // Keeps the pictures of the two runs apart: "premier_jour_fr_01_connexion" and
        // "premier_jour_en_01_connexion".
        prefixe_ = langue + u'_';
    }

    void photo(QWidget* w, const QString& etape) { capturer(w, QStringLiteral("premier_jour_") + prefixe_ + etape); }

    // Waits until no busy indicator under `racine` is showing. Reaching the 10 seconds is not a
    // failure: the result is dropped, and the checks that follow decide.
    static void attendreChargements(QWidget* racine)
    {
        // Gives a load that has just been asked for the time to show its indicator; without this
        // pause the first check could find none and return too early.
        QTest::qWait(30);
        (void)QTest::qWaitFor([racine] {
            for (QWidget* w : racine->findChildren<QWidget*>(QStringLiteral("indicateurOccupation")))
                if (w->isVisibleTo(racine->window()))
                    return false;
            return true;
        }, 10000);
        QTest::qWait(30);
    }

    // First column of the first row, as text. No row and SQL NULL both give an empty string, so a
    // caller that polls for a value simply goes on waiting.
    QString valeur(const QString& sql)
    {
        const Lignes l = BaseDonnees::instance().requete(sql);
        return l.isEmpty() ? QString() : l.first().valeurA(0).value_or(QString());
    }

    // Logs in through the real form. The screen is local and goes away on return; the logged-in
    // user stays in EtatSession, which is also what the wait looks at.
    void seConnecter()
    {
        EcranConnexion connexion(EtatSession::instance());
        connexion.resize(1280, 720);
        connexion.show();
        connexion.findChild<QLineEdit*>(QStringLiteral("identifiant"))->setText(QStringLiteral("admin"));
        connexion.findChild<QLineEdit*>(QStringLiteral("motDePasse"))->setText(motDePasse);
        photo(&connexion, QStringLiteral("01_connexion"));
        cliquer(connexion.findChild<QPushButton*>(QStringLiteral("seConnecter")));
        ASSERT_TRUE(QTest::qWaitFor([] { return EtatSession::instance().utilisateur().has_value(); }, 20000));
    }

    // A product typed in "Nouveau produit"; `categorie` makes its category in place first.
    // `vente` is typed HT and `ttc` is what follows, or, with `prixTtcSaisi`, the shelf price is typed TTC and HT follows.
    void saisirProduit(EcranPrincipal& e, EcranProduits* produits, const QString& libelle, const QString& code, const QString& achat,
                       const QString& vente, const QString& ttc, const QString& categorie, const QString& etape, bool prixTtcSaisi = false)
    {
        // No product is given, so the form opens for a new one.
        FormulaireProduit* d = produits->ouvrirFormulaireProduit(std::nullopt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 5000));
        if (!categorie.isEmpty()) {
            // A new database has no category: the form makes one in place and keeps what was typed.
            cliquer(d->findChild<QPushButton*>(QStringLiteral("nouvelleCategorie")));
            DialogueSaisie* nouvelle = attendreDialogue<DialogueSaisie>(QStringLiteral("dialogueNouvelleCategorie"));
            ASSERT_TRUE(nouvelle);
            QTest::keyClicks(premierChampSaisie(nouvelle), categorie);
            photo(nouvelle, QStringLiteral("02_nouvelle_categorie"));
            cliquer(nouvelle->boutonConfirmer());
            // Waiting for the name to be the current choice proves two things at once: the
            // category was saved, and the product form selected it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return d->listeCategories()->currentText() == categorie; }, 20000));
        } else {
            // The category made in place for the first product is offered at once, and chosen: it is the only one.
            ASSERT_EQ(d->listeCategories()->count(), 1);
            // The button for making a category in place must be gone once one exists.
            EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("nouvelleCategorie")), nullptr);
            EXPECT_EQ(d->listeCategories()->currentIndex(), 0);
        }
        // Selects the field's content first, so the typed text replaces it instead of being added
        // to it. Real key events are sent, as setText would not emit QLineEdit's textEdited
        // signal.
        const auto taper = [d](const char* champ, const QString& texte) {
            QLineEdit* l = d->champ(QString::fromLatin1(champ))->ligne();
            l->selectAll();
            QTest::keyClicks(l, texte);
        };
        taper("libelle", libelle);
        taper("codebarre", code);
        taper("prixachatht", achat);
        // The rate is typed before the price, so it is already there when the other price is
        // worked out from it.
        taper("tva", QStringLiteral("18"));
        // At 18 %, 1000 HT gives 1000 x 1.18 = 1180 TTC for the first product. The second goes the
        // other way: 590 TTC gives 590 / 1.18 = 500 HT.
        if (prixTtcSaisi) {
            taper("prixdeventettc", ttc);
            EXPECT_EQ(d->champ(QStringLiteral("prixdeventeht"))->texte(), vente);
        } else {
            taper("prixdeventeht", vente);
            EXPECT_EQ(d->champ(QStringLiteral("prixdeventettc"))->texte(), ttc);
        }
        taper("quantiteinitiale", QStringLiteral("50"));
        // The units a new shop starts with are offered.
        auto* mesure = d->findChild<QComboBox*>(QStringLiteral("typeMesure"));
        // The units are waited for, since they may arrive after the form is shown. An index of at
        // least 1 rules out both "not found" (-1) and the first position.
        EXPECT_TRUE(QTest::qWaitFor([&] { return mesure->isVisibleTo(d) && mesure->findText(QStringLiteral("Poids")) >= 1; }, 10000));
        photo(d, etape);
        // Read before saving: the wait below compares the reloaded list with this total, and one
        // product more shows that the save reached the list.
        const qint64 avant = produits->page() ? produits->page()->total : 0;
        // An empty string means that the form found nothing to refuse. If the product still fails
        // to appear, the next assertion prints the form's error.
        EXPECT_EQ(d->enregistrerFormulaireProduit(), QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return produits->page() && produits->page()->total == avant + 1 && !produits->chargement(); }, 20000))
            << d->erreur().toStdString();
        attendreChargements(&e);
    }

    void creerProduits(EcranPrincipal& e)
    {
        e.naviguerVers(QStringLiteral("produits"));
        attendreChargements(&e);
        auto* produits = e.findChild<EcranProduits*>();
        ASSERT_TRUE(produits);
        ASSERT_TRUE(QTest::qWaitFor([&] { return produits->page().has_value(); }, 10000));
        // The shelf price is compared as displayed, with a space between the thousands in French
        // and none in English.
        saisirProduit(e, produits, QStringLiteral("Pain de mie"), QStringLiteral("PAIN01"), QStringLiteral("600"), QStringLiteral("1000"),
                      selonLangue(QStringLiteral("1 180"), QStringLiteral("1180")), QStringLiteral("Boulangerie"), QStringLiteral("03_nouveau_produit"));
        // Assertions in a helper return from that helper alone, so the failure has to be passed on
        // by hand before the next product.
        if (HasFatalFailure())
            return;
        // The empty category selects the branch that expects the first product's category to be
        // offered already. Here 590 is typed and 500 is the expected result.
        saisirProduit(e, produits, QStringLiteral("Croissant"), QStringLiteral("CROI01"), QStringLiteral("300"), QStringLiteral("500"),
                      QStringLiteral("590"), QString(), QStringLiteral("03_second_produit"), true);
        if (HasFatalFailure())
            return;
        // The second product must have reused the category instead of making another.
        EXPECT_EQ(valeur(QStringLiteral("SELECT COUNT(*) FROM categories")), u"1");
        photo(&e, QStringLiteral("03_produits_liste"));
    }

    // The stock movements page opens and lists the initial stock of both products.
    void mouvementsStock(EcranPrincipal& e)
    {
        e.naviguerVers(QStringLiteral("mouvements"));
        auto* mouvements = e.findChild<EcranMouvementsStock*>();
        ASSERT_TRUE(mouvements);
        // The page is read in the background, so both a result and an idle list are needed before
        // its total means anything.
        ASSERT_TRUE(QTest::qWaitFor([&] { return mouvements->pageLue().has_value() && !mouvements->liste()->chargementEnCours(); }, 20000));
        EXPECT_GE(mouvements->pageLue()->total, 2);
        // The opening stock and the sale: one store that exists, one series, no number twice; the sale in it too.
        EXPECT_EQ(valeur(QStringLiteral("SELECT CONCAT_WS('|', GROUP_CONCAT(DISTINCT m.code_magasin), COUNT(DISTINCT m.numero) = "
                                        "COUNT(*), SUM(m.magasin_id IS NULL), (SELECT GROUP_CONCAT(DISTINCT CONCAT(v.code_magasin, "
                                        "'/', v.magasin_id IS NOT NULL)) FROM ventes v)) FROM mouvements m JOIN magasins g ON "
                                        "g.codeMagasin = m.code_magasin")),
                  u"MAG001|1|0|MAG001/1");
        // The inner join drops a movement whose store code matches no store. Equal counts show
        // that none was dropped, which the query above could not reveal.
        EXPECT_EQ(valeur(QStringLiteral("SELECT COUNT(*) FROM mouvements")), valeur(QStringLiteral("SELECT COUNT(*) FROM mouvements m "
                                                                                                   "JOIN magasins g ON g.codeMagasin = m.code_magasin")));
        attendreChargements(&e);
        photo(&e, QStringLiteral("11_mouvements_stock"));
    }

    // Opens the page of days and sessions and waits for its panel to settle. It returns null when
    // the panel is missing, and callers must assert on it: a function that returns a value cannot
    // use ASSERT macros itself.
    PanneauJourneeSession* panneau(EcranPrincipal& e)
    {
        e.naviguerVers(QStringLiteral("journees"));
        auto* p = e.findChild<PanneauJourneeSession*>();
        if (p)
            (void)QTest::qWaitFor([p] { return !p->chargement() && !p->occupe(); }, 20000);
        return p;
    }

    void ouvrirJourneeEtSession(EcranPrincipal& e)
    {
        PanneauJourneeSession* p = panneau(e);
        ASSERT_TRUE(p);
        cliquer(p->findChild<QPushButton*>(QStringLiteral("ouvrirJournee")));
        // The row in the database proves that the day was opened; the wait on the panel then lets
        // it finish refreshing before the next field and button are used.
        ASSERT_TRUE(QTest::qWaitFor([&] { return valeur(QStringLiteral("SELECT COUNT(*) FROM journees")) == u"1"; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([p] { return !p->chargement() && !p->occupe(); }, 20000));
        // This opening float of 10000 is part of the cash counted at the closing.
        p->findChild<QLineEdit*>(QStringLiteral("fondCaisse"))->setText(QStringLiteral("10000"));
        cliquer(p->findChild<QPushButton*>(QStringLiteral("ouvrirSession")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return valeur(QStringLiteral("SELECT COUNT(*) FROM sessionventes")) == u"1"; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([p] { return !p->chargement() && !p->occupe(); }, 20000));
        QTest::qWait(100);
        photo(&e, QStringLiteral("04_journee_et_session"));
    }

    // Makes one paid sale, checks what it left in the database and then parks a second one, which
    // `fermer` needs for its refused closing.
    void vendre()
    {
        OptionsEcranCaisse o;
        o.stockage = &stockage_;
        // The receipt is read from dernierRecu() further down, so no preview is asked for.
        o.apercuRecu = false;
        EcranCaisse caisse(BaseDonnees::instance(), o);
        caisse.resize(1280, 720);
        caisse.show();
        caisse.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !caisse.chargement(); }, 20000));
        auto* code = caisse.findChild<QLineEdit*>(QStringLiteral("champCode"));
        // The same code twice must give one line with a quantity of 2: with the croissant added,
        // the sale has two lines and not three. Each scan waits for the till to be idle before the
        // next.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClicks(code, QStringLiteral("PAIN01"));
            QTest::keyClick(code, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !caisse.occupe(); }, 20000));
        }
        // A croissant found by name, from the keyboard alone.
        QTest::keyClick(code, Qt::Key_F, Qt::ControlModifier);
        auto* recherche = attendreDialogue<DialogueRechercheProduit>(QStringLiteral("dialogueRechercheProduit"));
        ASSERT_TRUE(recherche);
        QTest::keyClicks(recherche->champ(), QStringLiteral("Crois"));
        // Counting one row is not enough, because a row without data is not a product that can be
        // chosen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recherche->liste()->count() == 1 && !recherche->liste()->item(0)->data(Qt::UserRole).isNull(); },
                                    20000));
        photo(recherche, QStringLiteral("05_recherche_produit"));
        QTest::keyClick(recherche->champ(), Qt::Key_Down);
        // The Down key moves the focus out of the search field, so Return goes to whichever widget
        // holds it now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return caisse.venteEnCours().lignes.size() == 2 && !caisse.occupe(); }, 20000));
        // Two loaves at 1180 and one croissant at 590: 2360 + 590 = 2950.
        ASSERT_DOUBLE_EQ(caisse.venteEnCours().total, 2950);
        // 1 000 by Orange Money, one of the means a new shop starts with, the rest in cash.
        cliquer(caisse.findChild<QPushButton*>(QStringLiteral("mode_electronique")));
        auto* electronique = attendreDialogue<DialoguePaiementElectronique>(QStringLiteral("dialoguePaiementElectronique"));
        ASSERT_TRUE(electronique);
        // Wave is not used for the payment; the check only shows that the new shop offers it.
        ASSERT_TRUE(electronique->champMontant(QStringLiteral("Wave")));
        ASSERT_TRUE(electronique->champMontant(QStringLiteral("Orange Money")));
        QTest::keyClicks(electronique->champMontant(QStringLiteral("Orange Money")), QStringLiteral("1000"));
        photo(electronique, QStringLiteral("05_paiement_mobile_money"));
        QTest::keyClick(electronique->champMontant(QStringLiteral("Orange Money")), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !electronique->isVisible(); }, 5000));
        auto* especes = caisse.findChild<QLineEdit*>(QStringLiteral("champEspeces"));
        especes->setFocus();
        // 1000 is already paid electronically, so 1950 remains due and 5000 in cash leaves 3050 in
        // change.
        especes->setText(QStringLiteral("5000"));
        QTest::qWait(50);
        photo(&caisse, QStringLiteral("05_caisse_vente"));
        QTest::keyClick(especes, Qt::Key_Return);
        // Both conditions are needed: the till is idle again, and the receipt, which `photoRecu`
        // draws below, has been produced.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !caisse.occupe() && !caisse.dernierRecu().isEmpty(); }, 30000));
        QTest::qWait(100);
        photo(&caisse, QStringLiteral("06_caisse_encaissee"));
        // The sale is posted on the first day: the set-up made the fiscal year of today.
        EXPECT_EQ(valeur(QStringLiteral("SELECT CONCAT(statut, '|', modePaiement, '|', totalVente, '|', monnaie) FROM ventes")),
                  u"valide|Electronique|2950.00|3050.00");
        EXPECT_TRUE(valeur(QStringLiteral("SELECT details_paiement FROM ventes")).contains(u"Orange Money"));
        EXPECT_NE(valeur(QStringLiteral("SELECT COUNT(*) FROM ecritures_comptables")), u"0");
        photoRecu(caisse.dernierRecu());

        // A sale parked before the closing.
        caisse.activateWindow();
        (void)QTest::qWaitForWindowActive(&caisse, 3000);
        // The code field must have the focus back before the next scan is typed, after the payment
        // field had it.
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("CROI01"));
        QTest::keyClick(code, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return caisse.venteEnCours().lignes.size() == 1 && !caisse.occupe(); }, 20000));
        // F3 parks the current sale. It stays in the database with the status 'attente', and that
        // row is what blocks the closing later.
        QTest::keyClick(code, Qt::Key_F3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return valeur(QStringLiteral("SELECT COUNT(*) FROM ventes WHERE statut = 'attente'")) == u"1"; },
                                    20000));
        // The till is a local object, so it is left to finish its work before the return destroys
        // it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !caisse.occupe(); }, 20000));
    }

    // The receipt's first page drawn as printed, on white.
    void photoRecu(const QByteArray& pdf)
    {
        // Declared before the document, so it is destroyed after it: the document reads from this
        // buffer and must not outlive it.
        QBuffer tampon;
        tampon.setData(pdf);
        tampon.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&tampon);
        ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
        // PDF sizes are in points of 1/72 inch, hence the conversion by 25.4 / 72: 80 mm is about
        // 226.8 points. At 2.5 pixels a point the picture is about 567 pixels wide.
        const QSizeF points = document.pagePointSize(0);
        EXPECT_NEAR(points.width() * 25.4 / 72.0, 80, 1.5); // the receipt's own 80 mm page
        const QSize taille = (points * 2.5).toSize();
        QImage page = document.render(0, taille);
        QImage fond(taille, QImage::Format_RGB32);
        fond.fill(Qt::white);
        // The painter is a temporary, so it has finished with the image before the save below.
        QPainter(&fond).drawImage(0, 0, page);
        // Without the variable no file is written, but the page has still been loaded, measured
        // and drawn.
        const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES");
        if (!dossier.isEmpty())
            fond.save(QDir(dossier).filePath(QStringLiteral("premier_jour_") + prefixe_ + QStringLiteral("07_recu.png")));
    }

    // Closes the session in two attempts, the first refused because of the parked sale, and then
    // closes the day. It needs the state left by `vendre`.
    void fermer(EcranPrincipal& e)
    {
        PanneauJourneeSession* p = panneau(e);
        ASSERT_TRUE(p);
        cliquer(p->findChild<QPushButton*>(QStringLiteral("fermerSession")));
        auto* dialogue = attendreDialogue<QDialog>(QStringLiteral("dialogueFermerSession"));
        ASSERT_TRUE(dialogue);
        auto* saisie = qobject_cast<DialogueSaisie*>(dialogue);
        ASSERT_TRUE(saisie);
        // What the drawer should hold: 10000 of float + 5000 received - 3050 of change = 11950.
        // The 1000 paid by Orange Money is not cash and is not counted.
        dialogue->findChild<QLineEdit*>(QStringLiteral("montantCompte"))->setText(QStringLiteral("11950"));
        // The parked sale refuses the closing: the dialog stays with the count typed.
        cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("valider")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !saisie->enregistrementEnCours() && !saisie->refusAffiche().isEmpty(); }, 20000));
        // The expected message goes through the translation, so the same check serves both
        // languages.
        EXPECT_EQ(saisie->refusAffiche(), traduire(QStringLiteral("Des ventes non validées (en attente ou en cours) empêchent la fermeture.")));
        EXPECT_EQ(dialogue->findChild<QLineEdit*>(QStringLiteral("montantCompte"))->text(), u"11950");
        QTest::qWait(50);
        photo(dialogue, QStringLiteral("08_fermeture_refusee_vente_en_attente"));
        // The parked sale given up, the same dialog closes the session.
        BaseDonnees::instance().executer(QStringLiteral("UPDATE ventes SET deleted_at = NOW() WHERE statut = 'attente'"));
        photo(dialogue, QStringLiteral("08_fermer_session"));
        cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("valider")));
        auto* ticket = attendreDialogue<TicketFermetureSession>(QStringLiteral("ticketFermetureSession"));
        ASSERT_TRUE(ticket);
        // The count equals the expected cash, so the difference must be zero.
        EXPECT_DOUBLE_EQ(ticket->rapport().ecart, 0);
        QTest::qWait(50);
        photo(ticket, QStringLiteral("09_ticket_x"));
        // The ticket is closed before the panel is waited for and the day's closing is clicked.
        ticket->accept();
        ASSERT_TRUE(QTest::qWaitFor([p] { return !p->chargement() && !p->occupe(); }, 20000));
        cliquer(p->findChild<QPushButton*>(QStringLiteral("fermerJournee")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return valeur(QStringLiteral("SELECT statut FROM journees")) == u"Fermer"; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([p] { return !p->chargement() && !p->occupe(); }, 20000));
        QTest::qWait(100);
        photo(&e, QStringLiteral("10_journee_fermee"));
    }

    // Runs the whole day in one language. After the steps whose fatal failure would mislead the
    // next ones it returns early, and the main screen, a local object, is destroyed before
    // TearDown disconnects the database.
    void parcourir(const QString& langue)
    {
        installer(langue);
        if (HasFatalFailure())
            return;
        seConnecter();
        if (HasFatalFailure())
            return;
        // Built after the login, because it receives the session that must already hold the user.
        EcranPrincipal e(ContexteEcranPrincipal{EtatSession::instance(), [] {}}, nullptr,
                         OptionsEcranPrincipal{nullptr, nullptr, Notif{}});
        e.resize(1280, 720);
        e.show();
        e.naviguerVers(QStringLiteral("dashboard"));
        attendreChargements(&e);
        photo(&e, QStringLiteral("00_tableau_de_bord"));
        creerProduits(e);
        if (HasFatalFailure())
            return;
        ouvrirJourneeEtSession(e);
        if (HasFatalFailure())
            return;
        vendre();
        if (HasFatalFailure())
            return;
        fermer(e);
        // Reads the closed session back from the database: the declared 11950 was stored, with no
        // difference.
        EXPECT_EQ(valeur(QStringLiteral("SELECT CONCAT_WS('|', statut, montantDeclare, ecart) FROM sessionventes")),
                  u"Fermer|11950.00|0.00");
        // Comes last because its query also expects the sale.
        mouvementsStock(e);
    }

    // Storage lent to the till by address. Being static, it lives as long as the process and is
    // shared by both tests.
    static inline StockageMemoire stockage_;
    // Empty until `installer` has chosen a name, which tells TearDown whether there is a database
    // to drop.
    QString nom_;
    QString prefixe_;
};

TEST_F(PremierJour, EnFrancais)
{
    appliquerStyle();
    parcourir(QStringLiteral("fr"));
}

// Same journey as in French; what differs is the language of the interface, the format of the
// amounts and the translated refusal.
TEST_F(PremierJour, EnAnglais)
{
    appliquerStyle();
    parcourir(QStringLiteral("en"));
}

} // namespace
