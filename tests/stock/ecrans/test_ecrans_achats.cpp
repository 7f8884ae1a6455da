/*
 * Drives the purchasing screens and dialogs (suppliers, orders, delivery notes) through their
 * widgets against a test database, and checks both what the user reads and what the tables hold.
 * The fixture clears the toasts and signs a user in before a test, then closes leftover dialogs
 * and signs out after it. A test seeds rows, builds a screen or a dialog, waits for its load to
 * end, acts on widgets found by object name, then waits for a signal or a toast before it reads
 * the result. Loads and actions end later than the call that starts them, so removing a wait makes
 * the check after it read the old state.
 */
#include "admin/outils_ecrans_test.h"
#include "core/langue/langue_interface.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/champs_saisie.h"
#include "stock/base_stock_test.h"
#include "stock/ecrans/dialogue_bon_livraison.h"
#include "stock/ecrans/dialogue_commande.h"
#include "stock/ecrans/ecran_bons_livraison.h"
#include "stock/ecrans/ecran_commandes.h"
#include "stock/ecrans/ecran_fournisseurs.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <tuple>

using namespace ecrans_test;

namespace {

class EcransAchatsTest : public BaseStockTest {
protected:
    void SetUp() override
    {
        BaseStockTest::SetUp();
        appliquerStyle();
        // Toasts belong to a singleton that outlives a test: one left over with the same text
        // would satisfy attendreToast here before the action under test has run.
        GestionnaireToast::instance().toutFermer();
        connecter(droitsStock);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test at once, with its dialogs still open as top-level widgets.
        // They are closed here so that the next test's search by name cannot find them.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        ecrans_test::deconnecter();
        BaseStockTest::TearDown();
    }
    // Polls f while the event loop keeps running, so signals and timers are still delivered.
    // Returns as soon as f is true, or false after 20 seconds, which is why callers wrap it in
    // ASSERT_TRUE.
    static bool attendre(const std::function<bool()>& f) { return QTest::qWaitFor(f, 20000); }
    // findData gives -1 for a value that is not in the list, and index -1 clears the choice: a
    // missing entry shows up as an empty combo, not as a failure here. The ASSERT leaves this
    // helper only, and the calling test goes on.
    static void choisir(QComboBox* c, const QVariant& donnee)
    {
        ASSERT_NE(c, nullptr);
        c->setCurrentIndex(c->findData(donnee));
    }
    static void saisir(QWidget* d, const QString& nom, const QString& texte)
    {
        auto* c = d->findChild<ChampSaisie*>(nom);
        ASSERT_NE(c, nullptr) << nom.toStdString();
        c->definirTexte(texte);
    }
    // Keeps the order in which the dialog gives its actions, so comparing the lists checks the
    // order of the buttons as well as their presence.
    static QStringList actions(const DialogueAlerte* d)
    {
        QStringList r;
        for (QWidget* w : d->actions())
            r << w->objectName();
        return r;
    }
    // A validated order of one product.
    qint64 commandeValidee(qint64 f, qint64 p, qint64 q)
    {
        // creerCommande returns a pair whose first part is the order's id. The product has to go
        // in before the validation.
        const qint64 id = commandes().creerCommande({}, aujourdhui(), f).first;
        commandes().ajouterProduit(id, p, q);
        commandes().validerCommande(id);
        return id;
    }
};

// A new shop's first delivery note or order: the empty supplier list says where to create one, in either language.
TEST_F(EcransAchatsTest, SansFournisseurLeDialogueDitOuLeCreer)
{
    base().executer("DELETE FROM fournisseurs");
    for (const auto& [langue, indication] : {std::pair{"fr", "Aucun fournisseur : créez-en un dans Fournisseurs."},
                                             std::pair{"en", "No supplier yet: create one in Suppliers."}}) {
        SCOPED_TRACE(langue);
        // Set before the screens are built, so that their texts are made in this language from the
        // start.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        EcranBonsLivraison bons(nullptr, base());
        EcranCommandes commandesEcran(nullptr, base());
        // Both screens are held as plain QWidget pointers and searched by object name, so one loop
        // body serves the two: the button to click, then the name of the dialog it opens.
        const std::tuple<QWidget*, const char*, const char*> ecrans[] = {{&bons, "nouveau", "dialogueNouveauBL"},
                                                                         {&commandesEcran, "nouvelle", "dialogueNouvelleCommande"}};
        for (const auto& [ecran, bouton, nom] : ecrans) {
            ecran->resize(1280, 720);
            ecran->show();
            ASSERT_TRUE(attendre([&] {
                // The list is looked up again at each poll, and a list that does not exist yet
                // counts as still loading.
                const auto* l = ecran->findChild<ListeStandard*>();
                return l && !l->chargementEnCours();
            }));
            cliquer(ecran->findChild<QPushButton*>(QString::fromLatin1(bouton)));
            auto* d = attendreDialogue<DialogueSaisie>(QString::fromLatin1(nom));
            ASSERT_NE(d, nullptr) << nom;
            auto* vide = d->findChild<QLabel*>("fournisseurVide");
            ASSERT_NE(vide, nullptr) << nom;
            EXPECT_EQ(vide->text(), QString::fromUtf8(indication));
            EXPECT_FALSE(d->boutonConfirmer()->isEnabled());
            // Both languages open dialogs of the same names, so one left open could be taken for
            // the next pass's dialog.
            d->reject();
            ecran->hide();
        }
    }
    // The language is held by a singleton too, and the other tests expect French texts.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

// Follows one delivery from its order into stock and back out. The note is created from a
// validated order, refused for want of an expiry date, validated, then cancelled. The order goes
// to encoursbl, then livree; the note goes through encours, valide and annuler; the stock goes
// from nothing to 5 and back to 0.
TEST_F(EcransAchatsTest, RouteDeLivraison)
{
    const qint64 f = fournisseur("Sodeci");
    const qint64 p = produit(0, 0, "Lait « entier »");
    const qint64 cmd = commandeValidee(f, p, 6);

    EcranBonsLivraison ecran(nullptr, base());
    ecran.resize(1200, 700);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours(); }));
    EXPECT_EQ(ecran.pied()->texte(), "0 BL — page 1 / 1");
    EXPECT_FALSE(ecran.pied()->precedente()->isEnabled());
    EXPECT_FALSE(ecran.pied()->suivante()->isEnabled());

    // Creation: the only supplier comes chosen; "Créer" waits for a supplier, an order alone is not enough.
    cliquer(ecran.boutonNouveau());
    auto* d = attendreDialogue<DialogueSaisie>("dialogueNouveauBL");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QComboBox*>("fournisseur")->currentData().toLongLong(), f);
    EXPECT_TRUE(d->boutonConfirmer()->isEnabled());
    // Index -1 empties the supplier. Choosing the order afterwards must not make up for it, even
    // though that order has a supplier of its own.
    d->findChild<QComboBox*>("fournisseur")->setCurrentIndex(-1);
    choisir(d->findChild<QComboBox*>("commande"), cmd);
    EXPECT_FALSE(d->boutonConfirmer()->isEnabled());
    choisir(d->findChild<QComboBox*>("fournisseur"), f);
    EXPECT_TRUE(d->boutonConfirmer()->isEnabled());
    // The outer spaces must be trimmed, while the quote, the backslash and the colon must come
    // back as typed: they have a meaning in SQL text or in named placeholders.
    saisir(d, "numbl", QStringLiteral("  FAC-'x\\:y  "));
    capturer(d, "nouveau_bl");
    QSignalSpy charges(&ecran, &EcranBonsLivraison::charge);
    cliquer(d->boutonConfirmer());
    ASSERT_TRUE(attendreToast("Facture (BL) créée."));
    // The toast tells that the note exists, but bons() holds it once the list has been read again,
    // which charge reports.
    ASSERT_TRUE(charges.wait(10000));
    ASSERT_EQ(ecran.bons().size(), 1);
    EXPECT_EQ(ecran.bons().front().numbl, "FAC-'x\\:y");
    // Creating the note is enough to move its order on; nothing has been received yet.
    EXPECT_EQ(texte("SELECT statut FROM commandes WHERE id = :c", {{"c", cmd}}), "encoursbl");

    // Validation before the expiry dates are typed: refused, the dialog stays with the typed values.
    ecran.ouvrirDetail(ecran.bons().front());
    auto* detail = attendreDialogue<DialogueBonLivraison>("dialogueBonLivraison");
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(attendre([&] { return !detail->chargement(); }));
    ASSERT_EQ(detail->lignes().size(), 1);
    EXPECT_EQ(actions(detail), (QStringList{"supprimer", "fermer", "enregistrer", "valider"}));
    // The line's id is the key to its fields: champ(ligne, "livre") is the delivered quantity of
    // that row.
    const qint64 ligne = detail->lignes().front().id;
    detail->champ(ligne, "livre")->setText(QStringLiteral("5"));
    detail->champ(ligne, "pu")->setText(QStringLiteral("1000,5"));
    capturer(detail, "bon_livraison");
    // The first argument of actionTerminee is the success flag. The same spy serves both attempts:
    // front() is the refusal, back() the validation that follows.
    QSignalSpy fin(detail, &DialogueBonLivraison::actionTerminee);
    cliquer(detail->action("valider"));
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_FALSE(fin.front().front().toBool());
    EXPECT_TRUE(attendreToast("Date de péremption invalide."));
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->champ(ligne, "livre")->text(), "5");
    EXPECT_EQ(texte("SELECT statut FROM bonlivraisons"), "encours");

    // Only the date is added: the 5 and the 1000,5 typed before the refusal are still in their
    // fields and go with this second attempt.
    detail->champPeremption(ligne)->definirIso(QStringLiteral("2031-06-30"));
    cliquer(detail->action("valider"));
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_TRUE(fin.back().front().toBool());
    EXPECT_TRUE(attendreToast("BL validé"));
    // The 5 received count, not the 6 ordered, and the typed price of 1000,5 is kept as 1001, the
    // half being rounded up. The order becomes livree all the same, with one unit short.
    EXPECT_EQ(stock(p), "5 @ 1001");
    EXPECT_EQ(texte("SELECT statut FROM commandes WHERE id = :c", {{"c", cmd}}), "livree");
    EXPECT_EQ(libelleStatutCommande("livree"), "Livrée");

    // Cancellation, after its question.
    ecran.choisirStatut("valide");
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours() && ecran.bons().size() == 1; }));
    ecran.ouvrirDetail(ecran.bons().front());
    detail = attendreDialogue<DialogueBonLivraison>("dialogueBonLivraison");
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(attendre([&] { return !detail->chargement(); }));
    EXPECT_EQ(actions(detail), (QStringList{"annuler", "fermer"}));
    EXPECT_FALSE(detail->champ(detail->lignes().front().id, "livre")->isEnabled());
    // annuler() hands back its question without waiting for the answer. The cancellation starts
    // with the click on "oui", so the spy has to exist before that click.
    DialogueAlerte* question = detail->annuler();
    capturer(question, "annulation_bl");
    QSignalSpy finAnnulation(detail, &DialogueBonLivraison::actionTerminee);
    cliquer(question->findChild<QPushButton*>("oui"));
    ASSERT_TRUE(finAnnulation.wait(10000));
    EXPECT_EQ(texte("SELECT statut FROM bonlivraisons"), "annuler");
    EXPECT_EQ(stock(p), "0 @ 0");
}

// Validation and bookkeeping have separate outcomes. Automatic purchase posting is on but no
// accounting year is left to post into: the note is validated all the same, and a single toast of
// the error type gives the success first, then the reason.
TEST_F(EcransAchatsTest, PostageEchoueAfficheLeSuccesPuisLaRaison)
{
    definirParametre("compta_auto_achat", "1");
    base().executer("DELETE FROM exercices_comptables");
    const qint64 bon = bonEnCours(fournisseur(), {{produit(), 2, 500}});
    const BonLivraison b = bons().lister(0, {}, "encours").bons.front();
    DialogueBonLivraison d(bons(), b, {}, DroitsBonLivraison::pour(b), nullptr);
    d.show();
    ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
    QSignalSpy fin(&d, &DialogueBonLivraison::actionTerminee);
    cliquer(d.action("valider"));
    ASSERT_TRUE(fin.wait(10000));
    // The expected text stops before the reason, whose wording is not checked.
    const auto toast = attendreToast("BL validé. Écriture d'achat impossible : ");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->type, TypeToast::erreur);
    EXPECT_EQ(texte("SELECT statut FROM bonlivraisons WHERE id = :b", {{"b", bon}}), "valide");
}

// The same open note is shown to four users. livraisons.create governs all the editing together:
// enregistrer, the row that adds a product, the delivered quantity and the removal of a line. The
// rights to validate and to delete bring their own buttons and leave the lines locked.
TEST_F(EcransAchatsTest, DroitsDuDialogueBonLivraison)
{
    bonEnCours(fournisseur(), {{produit(), 2, 500}});
    const BonLivraison b = bons().lister(0, {}, "encours").bons.front();
    struct Cas {
        QStringList droits;
        QStringList actions;
        bool ajout;
    };
    for (const Cas& k : QList<Cas>{{{"livraisons.view"}, {"fermer"}, false},
                                   {{"livraisons.view", "livraisons.create"}, {"fermer", "enregistrer"}, true},
                                   {{"livraisons.view", "livraisons.valider", "livraisons.delete"}, {"supprimer", "fermer", "valider"}, false},
                                   {{"system.all"}, {"supprimer", "fermer", "enregistrer", "valider"}, true}}) {
        // pour(b) receives the note alone, so the user whose rights it reads must be signed in
        // before it is called.
        connecter(k.droits);
        DialogueBonLivraison d(bons(), b, {{1, "Riz"}}, DroitsBonLivraison::pour(b), nullptr);
        d.show();
        ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
        EXPECT_EQ(actions(&d), k.actions) << k.droits.join(',').toStdString();
        EXPECT_EQ(d.ajoutProduit() != nullptr, k.ajout);
        const qint64 l = d.lignes().front().id;
        EXPECT_EQ(d.champ(l, "livre")->isEnabled(), k.ajout);
        EXPECT_EQ(d.findChild<QToolButton*>("retirer")->isEnabled(), k.ajout);
    }
}

// Takes an order from the low-stock proposal to its validation and export. Both products are under
// their alert level of 10, but only one is kept in the order.
TEST_F(EcransAchatsTest, StockCritiqueEtCommande)
{
    const qint64 f = fournisseur("Sotra");
    const qint64 a = produit(3, 0, "Huile");
    const qint64 b = produit(2.5, 0, "Sucre");
    base().executer("UPDATE produits SET quantitealerte = 10 WHERE id IN (:a, :b)", {{"a", a}, {"b", b}});

    EcranCommandes ecran(nullptr, base());
    ecran.resize(1200, 700);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours(); }));
    EXPECT_EQ(ecran.pied()->texte(), "0 commande(s)  •  page 1/1");
    cliquer(ecran.boutonStockCritique());
    auto* d = attendreDialogue<DialogueSaisie>("dialogueStockCritique");
    ASSERT_NE(d, nullptr);
    QStringList sous;
    for (QLabel* l : d->findChildren<QLabel*>("sousTitre"))
        sous << l->text();
    // The quantity proposed is the threshold less the stock, rounded up to a whole unit: 10 - 3 =
    // 7, and 10 - 2,5 = 7,5 gives 8.
    EXPECT_EQ(sous, (QStringList{"Stock 3 • seuil 10 • à commander 7", "Stock 2,5 • seuil 10 • à commander 8"}));
    EXPECT_FALSE(d->boutonConfirmer()->isEnabled()); // no supplier
    choisir(d->findChild<QComboBox*>("fournisseur"), f);
    EXPECT_TRUE(d->boutonConfirmer()->isEnabled());
    // The boxes come in the order of the products, so back() is Sucre. Ticking it alone must order
    // b and leave a out.
    const auto coches = d->findChildren<QCheckBox*>("produit");
    for (QCheckBox* c : coches)
        c->setChecked(false);
    EXPECT_FALSE(d->boutonConfirmer()->isEnabled()); // no tick
    coches.back()->setChecked(true);
    capturer(d, "stock_critique");
    QSignalSpy charges(&ecran, &EcranCommandes::charge);
    cliquer(d->boutonConfirmer());
    ASSERT_TRUE(charges.wait(10000));
    ASSERT_EQ(ecran.commandes().size(), 1);
    // The whole table is read as one text, such as "12x8" for a product of id 12, so an unwanted
    // line for Huile would show as well.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(produit_id, 'x', quantiteCommandee)) FROM commande_details"),
              QStringLiteral("%1x8").arg(b));

    // The order dialog: a refused quantity keeps it open; validation closes it without a question.
    ecran.ouvrirCommande(ecran.commandes().front());
    auto* dc = attendreDialogue<DialogueCommande>("dialogueCommande");
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(attendre([&] { return !dc->chargement(); }));
    EXPECT_TRUE(dc->texteTotaux().startsWith("Total HT "));
    dc->ajoutQuantite()->setText(QStringLiteral("abc"));
    // The product is a valid one, so the refusal comes from the quantity "abc".
    dc->ajoutProduit()->setCurrentIndex(dc->ajoutProduit()->findData(a));
    QSignalSpy fin(dc, &DialogueCommande::actionTerminee);
    cliquer(dc->findChild<QPushButton*>("ajouter"));
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_FALSE(fin.back().front().toBool());
    EXPECT_TRUE(dc->isVisible());
    capturer(dc, "commande");
    cliquer(dc->action("valider"));
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_TRUE(fin.back().front().toBool());
    // The dialog may still be visible when the signal arrives, so its closing is waited for too.
    ASSERT_TRUE(attendre([&] { return !dc->isVisible(); }));
    EXPECT_EQ(texte("SELECT statut FROM commandes"), "valide");

    // Export: the page's orders with their status words.
    ecran.choisirGroupe(false);
    // choisirGroupe starts a new load, and the export must not be read before it has ended with
    // the validated order in it.
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours() && ecran.commandes().size() == 1; }));
    const TableauExport t = ecran.exporter();
    EXPECT_EQ(t.entetes, (QStringList{"N°", "Date", "Fournisseur", "Utilisateur", "Total HT", "Total TTC", "Statut"}));
    EXPECT_EQ(t.lignes.front().back().toString(), "valide");
}

// One order serves the three users. commandes.create enables both creation buttons of the screen
// and brings the dialog's row for adding a product, but no further action; the rights to validate
// and to delete bring their own buttons and nothing else.
TEST_F(EcransAchatsTest, DroitsDesCommandes)
{
    const qint64 f = fournisseur();
    const qint64 id = commandes().creerCommande({}, aujourdhui(), f).first;
    const Commande c = *commandes().chargerCommande(id);
    struct Cas {
        QStringList droits;
        bool creer;
        QStringList actions;
    };
    for (const Cas& k : QList<Cas>{{{"commandes.view"}, false, {"fermer"}},
                                   {{"commandes.view", "commandes.create"}, true, {"fermer"}},
                                   {{"commandes.view", "commandes.valider", "commandes.delete"}, false, {"supprimer", "fermer", "valider"}}}) {
        connecter(k.droits);
        EcranCommandes ecran(nullptr, base());
        // Checked without showing the screen or waiting for its list: the state of these buttons
        // is settled when the screen is built.
        EXPECT_EQ(ecran.boutonNouvelle()->isEnabled(), k.creer);
        EXPECT_EQ(ecran.boutonStockCritique()->isEnabled(), k.creer);
        DialogueCommande d(commandes(), c, {}, DroitsCommande::pour(c), nullptr);
        EXPECT_EQ(d.ajoutProduit() != nullptr, k.creer);
        QStringList a;
        for (QWidget* w : d.actions())
            a << w->objectName();
        EXPECT_EQ(a, k.actions);
    }
}

TEST_F(EcransAchatsTest, FournisseursRechercheEtSaisieHostile)
{
    const qint64 actif = fournisseur("Alpha");
    // The status 'desc' keeps Beta out of the default list, so the first load shows Alpha alone.
    const qint64 inactif = inserer("INSERT INTO fournisseurs (nom, commune, statut) VALUES ('Beta', 'Yopougon', 'desc')");
    base().executer("UPDATE fournisseurs SET commune = 'Yopougon' WHERE idFour = :i", {{"i", actif}});
    EcranFournisseurs ecran(nullptr, base());
    ecran.resize(1200, 700);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours(); }));
    EXPECT_EQ(ecran.fournisseurs().size(), 1);

    struct Cas {
        bool desactives;
        QString recherche;
        QList<qint64> attendus;
    };
    // The two views do not search alike. With desactives false, the name "Beta" finds the
    // deactivated supplier, but the commune finds nobody, although both suppliers are in Yopougon.
    // With it true, the commune finds Beta and still not Alpha. An empty search comes back to
    // Alpha.
    for (const Cas& k : QList<Cas>{{false, "Beta", {inactif}}, {false, "Yopougon", {}}, {true, "Yopougon", {inactif}}, {false, "", {actif}}}) {
        QSignalSpy charges(&ecran, &EcranFournisseurs::charge);
        ecran.champRecherche()->setText(k.recherche);
        ecran.choisirDesactives(k.desactives);
        // The text and the view are changed one after the other and can each start a load. A first
        // signal could belong to the earlier one, so the list must also have stopped loading.
        ASSERT_TRUE(attendre([&] { return !charges.isEmpty() && !ecran.liste()->chargementEnCours(); }));
        QList<qint64> ids;
        for (const Fournisseur& x : ecran.fournisseurs())
            ids << x.idFour;
        EXPECT_EQ(ids, k.attendus) << k.recherche.toStdString();
    }
    // The last case left Alpha alone in the list, so row 0 is Alpha, and its last column is the
    // status.
    EXPECT_EQ(ecran.liste()->textesAffiches(0).last(), "Actif");
    capturer(&ecran, "fournisseurs");

    // Hostile input: stored as typed, or the service's refusal with the form still open.
    const QString hostile = QStringLiteral("O'Neil \\ :x 😀 \"quote\"");
    DialogueFournisseur* d = ecran.ouvrirDialogue(std::nullopt);
    saisir(d, "nom", QString(2001, u'n'));
    cliquer(d->boutonConfirmer());
    EXPECT_TRUE(attendreToast("Le nom est trop long."));
    EXPECT_TRUE(d->isVisible());
    saisir(d, "nom", hostile);
    cliquer(d->boutonConfirmer());
    ASSERT_TRUE(attendreToast("Fournisseur ajouté avec succès."));
    // The row is found by its first letter, which keeps the hostile name out of the query's own
    // text.
    EXPECT_EQ(texte("SELECT nom FROM fournisseurs WHERE nom LIKE 'O%'"), hostile);
    const TableauExport t = ecran.exporter();
    EXPECT_EQ(t.entetes.back(), "Statut");
}

} // namespace
