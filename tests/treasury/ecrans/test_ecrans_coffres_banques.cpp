/*
 * Exercises the central cash, safe and bank account screens and their dialogs on a real test
 * database. Data is prepared through the treasury service or by SQL, a button found by name is
 * clicked, the form that opens is filled, and the test waits for the reload before comparing the
 * display with the stored balances and movements. The logged user's rights decide which actions
 * are offered, so the login comes before the screen is built. Buttons are looked up again for each
 * action and not kept across reloads.
 */
#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/liste_paginee.h"
#include "kit/composants/champs_saisie.h"
#include "treasury/base_tresorerie_test.h"
#include "treasury/ecrans/dialogue_coffre.h"
#include "treasury/ecrans/dialogue_compte_bancaire.h"
#include "treasury/ecrans/ecran_caisse_centrale.h"
#include "treasury/ecrans/ecran_coffres.h"
#include "treasury/ecrans/ecran_comptes_bancaires.h"

#include <QRegularExpression>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

using namespace ecrans_test;

namespace {

class EcransCoffresBanquesTest : public BaseTresorerieTest {
protected:
    void SetUp() override
    {
        BaseTresorerieTest::SetUp();
        appliquerStyle();
        // Several tests count rows or pages, so each starts with no holder at all. Rows go before
        // those they depend on: movements and sessions, then counters, then safes, then the
        // central cash. The base SetUp has already emptied the transfers.
        for (const char* t : {"mouvements_tresorerie", "sessions_guichet", "guichets", "coffres_forts", "comptes_bancaires", "caisses_centrales"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }
    void TearDown() override
    {
        // A test stopped by an ASSERT can leave a form open. Closing the dialogs here keeps
        // attendreDialogue from finding that form by name in the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        BaseTresorerieTest::TearDown();
    }
    static bool attendre(const std::function<bool()>& f) { return QTest::qWaitFor(f, 20000); }
    // Gives null when no button has this name, which is how the tests see that an action is not
    // offered.
    static QPushButton* nomme(QWidget* w, const QString& nom) { return w->findChild<QPushButton*>(nom); }
    // Waits for the treasury form, fills it and confirms it. Each key is tried as a text field and
    // as a choice; a key that matches neither is passed over without an error. Null means that no
    // form appeared. The form returned has already been confirmed, so callers only test the
    // pointer.
    static DialogueSaisie* remplir(const QList<QPair<QString, QString>>& valeurs)
    {
        auto* f = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
        if (!f)
            return nullptr;
        for (const auto& [cle, valeur] : valeurs) {
            if (auto* c = f->findChild<ChampSaisie*>(cle))
                c->definirTexte(valeur);
            // A choice is set by its stored data, not by its label: {"resp", "7"} picks the entry
            // whose data is 7. A value missing from the list gives index -1, which leaves nothing
            // selected.
            if (auto* c = f->findChild<ChoixSaisie*>(cle))
                c->liste()->setCurrentIndex(c->liste()->findData(valeur));
        }
        cliquer(f->boutonConfirmer());
        return f;
    }
    // Clicks a dialog button and waits for the reload that follows the action.
    static void agir(DialoguePorteur& d, QAbstractButton* b, const QList<QPair<QString, QString>>& form = {}, bool avecForm = false)
    {
        // The spy is in place before the click, so a reload that ends quickly is still counted.
        QSignalSpy charges(&d, &DialoguePorteur::charge);
        cliquer(b);
        if (avecForm) {
            ASSERT_NE(remplir(form), nullptr);
        }
        // The signal is needed besides the two idle checks: just after the click the dialog may
        // still look idle, and the wait would end before the action had begun.
        ASSERT_TRUE(attendre([&] { return !charges.isEmpty() && !d.occupe() && !d.chargement(); }));
    }
    // Counts the movements of all holders together, so equal counts before and after show that a
    // refused action wrote nothing.
    qint64 compteMouvements() { return lireEntier(texte("SELECT COUNT(*) FROM mouvements_tresorerie")); }
};

TEST_F(EcransCoffresBanquesTest, CaisseCentrale)
{
    // Without a company: the service's refusal in place of everything.
    base().executer("DELETE FROM societes");
    {
        // The inner scope destroys this screen before the company is put back, so the next one
        // loads from the start.
        EcranCaisseCentrale e(nullptr, base());
        e.show();
        ASSERT_TRUE(attendre([&] { return !e.chargement(); }));
        EXPECT_TRUE(e.texteEtat().contains("Aucune société configurée.")) << e.texteEtat().toStdString();
    }
    base().executer("INSERT INTO societes (code, nom) VALUES ('SOC001', 'Boutique d''Abidjan')");

    // Viewer only: the cash, its movements, no button; the row is created on first use.
    connecterComme(9, {"tresorerie_generale.view"});
    {
        EcranCaisseCentrale e(nullptr, base());
        e.show();
        ASSERT_TRUE(attendre([&] { return !e.chargement(); }));
        ASSERT_TRUE(e.caisse());
        EXPECT_EQ(e.caisse()->nom, "Caisse centrale");
        EXPECT_EQ(texte("SELECT statut FROM caisses_centrales WHERE code_societe = 'SOC001'"), "actif");
        EXPECT_EQ(nomme(&e, "initialiser"), nullptr);
        EXPECT_EQ(nomme(&e, "modifier"), nullptr);
    }

    // A safe sends money back; a bank's transfer to the central cash is not listed here.
    connecterAvec(droitsTresorerie);
    const qint64 c = coffre(50000);
    const qint64 b = banque(80000);
    // Both transfers head for the central cash, but only this one is confirmed below. The balance
    // expected afterwards is therefore 20000 and not 30000.
    tresorerie().restituerCaisseCentrale(c, "20000", "Excédent de caisse");
    tresorerie().transfererAvecBanque(b, std::nullopt, "10000", "Retrait banque", "caisse_centrale");
    EcranCaisseCentrale e(nullptr, base());
    e.resize(900, 600);
    QSignalSpy charges(&e, &EcranCaisseCentrale::charge);
    e.show();
    ASSERT_TRUE(attendre([&] { return !e.chargement(); }));
    ASSERT_EQ(e.receptions().size(), 1);
    EXPECT_EQ(e.receptions().first().type, "coffre_vers_caisse_centrale");
    cliquer(nomme(&e, "confirmerReception"));
    ASSERT_TRUE(attendreToast("Réception confirmée avec succès."));
    // The toast alone does not show that the list was reloaded, so the test also waits for the
    // reception to leave it before reading the balance.
    ASSERT_TRUE(attendre([&] { return e.receptions().isEmpty() && !e.occupe(); }));
    // The bank's transfer, executed at once, waits in transit for the transfers list.
    EXPECT_DOUBLE_EQ(solde("caisses_centrales", e.caisse()->id), 20000);

    // A negative amount is refused, the form comes back as typed, nothing written.
    const qint64 avant = compteMouvements();
    // The call returns while the form is still open, which lets the next line fill it.
    e.initialiser();
    remplir({{"montant", "-5"}, {"motif", "Fonds de départ"}});
    ASSERT_TRUE(attendreToast("Le montant ne peut pas être négatif."));
    auto* repris = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
    ASSERT_NE(repris, nullptr);
    EXPECT_EQ(repris->findChild<ChampSaisie*>("montant")->texte(), "-5");
    EXPECT_EQ(compteMouvements(), avant);
    // Initialising to 0 is accepted with its movement.
    repris->findChild<ChampSaisie*>("montant")->definirTexte("0");
    cliquer(repris->boutonConfirmer());
    ASSERT_TRUE(attendreToast("Caisse centrale initialisée avec succès."));
    // The balance goes from 20000 to 0: initialising replaces the amount and does not add to it.
    ASSERT_TRUE(attendre([&] { return e.caisse()->solde == 0 && !e.occupe(); }));
    EXPECT_EQ(compteMouvements(), avant + 1);
    capturer(&e, "caisse_centrale");
}

TEST_F(EcransCoffresBanquesTest, PageCoffres)
{
    const qint64 principal = coffre(10000, true, "Coffre principal");
    // The third argument makes the first safe the parent of this one.
    tresorerie().creerCoffre(centrale(), "Sous-coffre", principal, std::nullopt);
    connecterComme(9, {"tresorerie_generale.view"});
    {
        EcranCoffres p(nullptr, base());
        p.show();
        ASSERT_TRUE(attendre([&] { return !p.chargement(); }));
        EXPECT_EQ(p.coffres().size(), 2);
        // This page keeps the button and disables it, whereas the safe and account dialogs leave
        // out the buttons that the user has no right to.
        EXPECT_FALSE(nomme(&p, "nouveauCoffre")->isEnabled());
    }
    connecterAvec(droitsTresorerie);
    EcranCoffres p(nullptr, base());
    p.resize(800, 400);
    p.show();
    ASSERT_TRUE(attendre([&] { return !p.chargement(); }));
    EXPECT_TRUE(nomme(&p, "nouveauCoffre")->isEnabled());
    // The sub-safe is not offered as a main safe; an empty name is refused and typed values stay.
    cliquer(nomme(&p, "nouveauCoffre"));
    auto* f = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
    ASSERT_NE(f, nullptr);
    auto* parent = f->findChild<ChoixSaisie*>("parent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->liste()->count(), 2);
    // Entry 1 is the main safe, whose id is read back after the refusal: a choice has to survive
    // it just as typed text does.
    parent->liste()->setCurrentIndex(1);
    cliquer(f->boutonConfirmer());
    ASSERT_TRUE(attendreToast("« Nom » est obligatoire."));
    // The empty name is caught by the form itself, which stays open, so f is still the dialog to
    // correct and there is no second one to wait for.
    auto* repris = f;
    EXPECT_TRUE(repris->isVisible());
    EXPECT_EQ(repris->findChild<ChoixSaisie*>("parent")->liste()->currentData().toString(), QString::number(principal));
    // Still the two safes prepared at the start: the refused form added none.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM coffres_forts"), "2");
    repris->findChild<ChampSaisie*>("nom")->definirTexte("Coffre Plateau");
    cliquer(repris->boutonConfirmer());
    ASSERT_TRUE(attendreToast("Coffre-fort créé avec succès."));
    ASSERT_TRUE(attendre([&] { return p.coffres().size() == 3; }));
    // A safe's status reads as a word, not its stored code.
    const QList<QWidget*> lignes = p.findChildren<QWidget*>("ligneCoffre");
    ASSERT_FALSE(lignes.isEmpty());
    QStringList textes;
    for (const QLabel* l : lignes.first()->findChildren<QLabel*>())
        textes << l->text();
    // The comparison is case-sensitive, so the stored code "actif" would not match. The separators
    // on both sides make it a whole field and not part of a name.
    EXPECT_TRUE(textes.join('\n').contains("  •  Actif  •  ")) << textes.join('\n').toStdString();
    capturer(&p, "coffres");
}

TEST_F(EcransCoffresBanquesTest, DialogueCoffreSelonDroits)
{
    // The two safes differ by their link to the central cash, because versCentrale depends on that
    // link as well as on the user's rights.
    const qint64 sans = coffre(1000, false, "Coffre isolé");
    const qint64 avec = coffre(1000, true, "Coffre relié");
    // One line of the rights table: buttons in presents must exist, those in absents must not, and
    // a button in neither list is not checked.
    struct Cas {
        qint64 coffre;
        QStringList droits;
        QStringList presents, absents;
    };
    const QList<Cas> cas{
        {sans, droitsTresorerie, {"initialiser", "approvisionner", "versCoffre", "basculer", "supprimer", "nouveauGuichet"}, {"versCentrale"}},
        {avec, droitsTresorerie, {"versCentrale", "nouveauGuichet"}, {}},
        {avec, {"tresorerie_generale.view", "tresorerie_generale.guichets.creer"}, {"nouveauGuichet"}, {"initialiser", "approvisionner"}},
        {avec, {"tresorerie_generale.view"}, {}, {"nouveauGuichet", "initialiser"}},
    };
    for (const Cas& k : cas) {
        // The login precedes the construction of the dialog, whose buttons follow the rights of
        // the user logged in at that time.
        connecterComme(8, k.droits);
        DialogueCoffre d(base(), k.coffre);
        d.show();
        ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
        for (const QString& n : k.presents)
            EXPECT_NE(nomme(&d, n), nullptr) << n.toStdString();
        // An action without its right is missing from the widget tree, not just hidden or
        // disabled, so the lookup has to give null.
        for (const QString& n : k.absents)
            EXPECT_EQ(nomme(&d, n), nullptr) << n.toStdString();
    }
}

TEST_F(EcransCoffresBanquesTest, JourneeDuCoffre)
{
    // Both safes start empty. This one is cut off from the central cash, so supplying it has no
    // source to debit and nothing to confirm; the other serves as the destination further down.
    const qint64 c = coffre(0, false, "Coffre isolé");
    const qint64 autre = coffre(0, true, "Coffre B");
    DialogueCoffre d(base(), c);
    d.show();
    ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
    // Without central cash the supply credits directly.
    agir(d, nomme(&d, "approvisionner"), {{"montant", "50000"}, {"motif", "Apport initial"}}, true);
    EXPECT_DOUBLE_EQ(d.coffre()->solde, 50000);

    // A counter, supplied: in transit, awaiting its confirmation.
    agir(d, nomme(&d, "nouveauGuichet"), {{"nom", "Guichet 1"}, {"resp", "7"}}, true);
    ASSERT_EQ(d.guichets().size(), 1);
    agir(d, nomme(&d, "approvisionnerGuichet"), {{"montant", "5000"}, {"motif", "Fonds de caisse"}}, true);
    // Money sent to a counter has to be confirmed on arrival. The transfer to another safe below
    // needs no such step, and its amount is in the destination's balance as soon as the reload is
    // over.
    ASSERT_TRUE(attendreToast("Transfert exécuté : en transit, en attente de confirmation de réception."));

    // "Vers un coffre": never this safe; the amount's blanks dropped like every treasury amount.
    cliquer(nomme(&d, "versCoffre"));
    auto* f = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
    ASSERT_NE(f, nullptr);
    auto* dest = f->findChild<ChoixSaisie*>("dest");
    ASSERT_EQ(dest->liste()->count(), 1);
    EXPECT_EQ(dest->liste()->itemData(0).toString(), QString::number(autre));
    // Set before the form is confirmed, so the reload that follows the accepted transfer cannot be
    // missed.
    QSignalSpy charges(&d, &DialoguePorteur::charge);
    // An amount that does not read: the form refuses, keeps the values and writes nothing.
    dest->liste()->setCurrentIndex(0);
    // With two commas there is no telling which one is the decimal mark, so the text is no number.
    // With one comma and a blank, "1 000,50" reads as 1000.5.
    f->findChild<ChampSaisie*>("montant")->definirTexte("1,000,50");
    f->findChild<ChampSaisie*>("motif")->definirTexte("Renfort du coffre B");
    cliquer(f->boutonConfirmer());
    ASSERT_TRUE(attendreToast("« Montant » doit être un nombre."));
    // The refused form is still the same object, so it is corrected and confirmed again below
    // through the same pointer.
    EXPECT_EQ(f->findChild<ChampSaisie*>("motif")->texte(), "Renfort du coffre B");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", autre), 0);
    // Blanks between the thousands, as French numbers are written.
    f->findChild<ChampSaisie*>("montant")->definirTexte("1 000,50");
    cliquer(f->boutonConfirmer());
    ASSERT_TRUE(attendreToast("Transfert effectué."));
    ASSERT_TRUE(attendre([&] { return !charges.isEmpty() && !d.occupe() && !d.chargement(); }));
    EXPECT_DOUBLE_EQ(solde("coffres_forts", autre), 1000.5);
    // Movements name their type by its label and write their moment as the interface does.
    QStringList types;
    for (QWidget* m : d.findChildren<QWidget*>(QStringLiteral("mouvement"))) {
        // Only direct children are taken, because labels nested deeper would shift the positions.
        // Label 1 starts with the type, label 2 with the date and time.
        const QList<QLabel*> l = m->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        ASSERT_GE(l.size(), 3);
        // Cuts at the first double blank, so a type made of several words with single blanks
        // between them, such as "Approvisionnement du coffre", stays whole.
        types << l.at(1)->text().section(QStringLiteral("  "), 0, 0);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}  •  ")).match(l.at(2)->text()).hasMatch())
            << l.at(2)->text().toStdString();
    }
    EXPECT_TRUE(types.contains(QStringLiteral("Approvisionnement du coffre"))) << types.join(u'|').toStdString();
    // Stored codes such as coffre_vers_caisse_centrale are written with underscores, so an
    // underscore on screen means that a code was shown in place of its label.
    for (const QString& t : types)
        EXPECT_FALSE(t.contains(u'_')) << t.toStdString();
    capturer(&d, "dialogue_coffre");

    // Deletion: refused with counters, the dialog stays.
    cliquer(nomme(&d, "supprimer"));
    auto* q = attendreDialogue<DialogueAlerte>("confirmerSuppressionCoffre");
    ASSERT_NE(q, nullptr);
    q->accept();
    ASSERT_TRUE(attendreToast("Impossible de supprimer ce coffre-fort"));
    // Run after a refused amount and a refused deletion, this also shows that neither left a
    // balance out of step with its journal.
    verifierJournaux();
}

TEST_F(EcransCoffresBanquesTest, SuppressionFermeLeDialogue)
{
    // With no money and no counter, this safe has nothing that stands in the way of its deletion.
    const qint64 c = coffre(0, true, "Coffre vide");
    DialogueCoffre d(base(), c);
    d.show();
    ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
    cliquer(nomme(&d, "supprimer"));
    auto* q = attendreDialogue<DialogueAlerte>("confirmerSuppressionCoffre");
    ASSERT_NE(q, nullptr);
    q->accept();
    ASSERT_TRUE(attendreToast("Coffre-fort supprimé avec succès."));
    // The dialog closes by itself once its safe is gone, while the bank account dialog shows a
    // load error in the same case.
    ASSERT_TRUE(attendre([&] { return !d.isVisible(); }));
    EXPECT_EQ(texte("SELECT COUNT(*) FROM coffres_forts WHERE id = :i", {{"i", c}}), "0");
}

TEST_F(EcransCoffresBanquesTest, DialogueBancaireSelonDroits)
{
    const qint64 b = banque(1000);
    // The six buttons that move money. They come together or not at all: the view right, even
    // joined to the right to edit or delete accounts, gives none of them.
    const QStringList argent{"initialiser", "versement", "retrait", "depot", "retraitCoffre", "versCentrale"};
    // Same reading as for the safes: what must be found, what must be missing, and no check on a
    // name in neither list.
    struct Cas {
        QStringList droits;
        QStringList presents, absents;
    };
    // The right to delete accounts also brings basculer, as the second case shows. The right to
    // edit brings modifier but not supprimer.
    const QList<Cas> cas{
        {droitsTresorerie, argent + QStringList{"modifier", "basculer", "supprimer"}, {}},
        {{"tresorerie_generale.view", "tresorerie_generale.banques.supprimer"}, {"basculer", "supprimer"}, argent + QStringList{"modifier"}},
        {{"tresorerie_generale.view", "tresorerie_generale.banques.modifier"}, {"modifier"}, argent + QStringList{"supprimer"}},
        {{"tresorerie_generale.view"}, {}, argent + QStringList{"modifier", "supprimer"}},
    };
    for (const Cas& k : cas) {
        connecterComme(8, k.droits);
        DialogueCompteBancaire d(base(), b);
        d.show();
        ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
        for (const QString& n : k.presents)
            EXPECT_NE(nomme(&d, n), nullptr) << n.toStdString();
        for (const QString& n : k.absents)
            EXPECT_EQ(nomme(&d, n), nullptr) << n.toStdString();
    }
    // The gap warning past 0.009 either way.
    connecterAvec(droitsTresorerie);
    // The stored balance is 1000 throughout. A journal of 1000.01 or 999.99 is 0.01 away, above
    // the limit, so the warning shows on both sides; at 1000 the gap is nil and it does not.
    for (const auto& [journal, avertit] : QList<QPair<double, bool>>{{1000.01, true}, {999.99, true}, {1000, false}}) {
        // The journal is changed by SQL because the service would move the balance along with it.
        // The account has a single movement, its initialisation, so the new amount is also the new
        // sum.
        base().executer("UPDATE mouvements_tresorerie SET montant = :m WHERE compte_bancaire_id = :b", {{"m", journal}, {"b", b}});
        DialogueCompteBancaire d(base(), b);
        d.show();
        ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
        EXPECT_EQ(d.ecart(), avertit) << journal;
        // The flag and the text are checked separately, so a gap that is detected but not shown
        // would fail here.
        EXPECT_EQ(d.findChild<QLabel*>("soldeRecalcule")->text().contains("écart avec le solde enregistré"), avertit) << journal;
    }
}

TEST_F(EcransCoffresBanquesTest, ComptesBancaires)
{
    connecterComme(9, {"tresorerie_generale.view"});
    {
        EcranComptesBancaires e(nullptr, base());
        e.show();
        ASSERT_TRUE(attendre([&] { return !e.chargement(); }));
        EXPECT_FALSE(nomme(&e, "nouveauCompte")->isEnabled());
        EXPECT_TRUE(textesVisibles(&e).contains("Aucun compte bancaire enregistré."));
    }
    connecterAvec(droitsTresorerie);
    // One page does not hold 21 accounts, which gives the two pages expected below. Numbers are
    // padded to two digits, so the codes run from C01 to C21 and C01 is there for the duplicate
    // check.
    for (int i = 1; i <= 21; ++i)
        tresorerie().creerCompteBancaire(QStringLiteral("C%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Compte %1").arg(i, 2, 10, QChar(u'0')),
                                         "SGBCI", "", "", "", "XOF");
    EcranComptesBancaires e(nullptr, base());
    e.resize(900, 600);
    e.show();
    ASSERT_TRUE(attendre([&] { return !e.chargement(); }));
    EXPECT_EQ(e.liste()->nombrePages(), 2);
    // A duplicate code is refused; the form comes back with the values.
    cliquer(nomme(&e, "nouveauCompte"));
    remplir({{"code", "C01"}, {"libelle", "Doublon"}});
    ASSERT_TRUE(attendreToast("Ce code de compte est déjà utilisé."));
    // The duplicate is found only after the form has been confirmed, so the form is awaited again
    // by name. Correcting the code alone is then enough, since the label is still filled in.
    auto* repris = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
    ASSERT_NE(repris, nullptr);
    EXPECT_EQ(repris->findChild<ChampSaisie*>("libelle")->texte(), "Doublon");
    repris->findChild<ChampSaisie*>("code")->definirTexte("BQ9");
    cliquer(repris->boutonConfirmer());
    ASSERT_TRUE(attendreToast("Compte bancaire créé avec succès."));
    // The 21 accounts of the loop plus the corrected one; the refused attempt added nothing.
    ASSERT_TRUE(attendre([&] { return e.comptes().size() == 22; }));
    capturer(&e, "comptes_bancaires");
}

TEST_F(EcransCoffresBanquesTest, JourneeBancaire)
{
    const qint64 c = coffre(30000, true, "Coffre A");
    const qint64 b = banque(1000);
    DialogueCompteBancaire d(base(), b);
    d.show();
    ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
    // The payment in is credited at once, with no reception to confirm: 1000 + 4000 = 5000.
    agir(d, nomme(&d, "versement"), {{"montant", "4000"}, {"motif", "Versement client"}}, true);
    EXPECT_DOUBLE_EQ(d.compte()->soldeActuel, 5000);

    // A deposit from a safe waits in transit for its confirmation here.
    agir(d, nomme(&d, "depot"), {{"coffre", QString::number(c)}, {"montant", "10000"}, {"motif", "Dépôt de la recette"}}, true);
    ASSERT_EQ(d.receptions().size(), 1);
    // Confirming opens no form, so agir only clicks and waits for the reload. The balance then
    // goes from 5000 to 15000.
    agir(d, nomme(&d, "confirmerReception"));
    EXPECT_DOUBLE_EQ(d.compte()->soldeActuel, 15000);

    // A withdrawal above the balance: refused at execution, the request stays pending.
    agir(d, nomme(&d, "retraitCoffre"), {{"coffre", QString::number(c)}, {"montant", "90000"}, {"motif", "Retrait pour la paie"}}, true);
    ASSERT_TRUE(attendreToast("Solde insuffisant pour effectuer cette opération."));
    // The request is recorded before its execution is tried, so the failure leaves it in the list
    // while no money moves: the account keeps its 15000 and the safe the 20000 left after the
    // deposit.
    ASSERT_EQ(d.demandes().size(), 1);
    EXPECT_TRUE(textesVisibles(&d).join('\n').contains("Demande en attente : "));
    EXPECT_DOUBLE_EQ(solde("comptes_bancaires", b), 15000);
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 20000);
    capturer(&d, "dialogue_compte_bancaire");

    // Cancelling a movement asks its motif; a short one is refused and comes back.
    const qint64 avant = compteMouvements();
    // Several movements may carry this button, and findChild returns one of them. Which one does
    // not matter, since the cancellation is refused.
    cliquer(d.findChild<QAbstractButton*>("annulerMouvement"));
    remplir({{"motif", "non"}});
    auto* repris = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
    ASSERT_NE(repris, nullptr);
    EXPECT_EQ(repris->findChild<ChampSaisie*>("motif")->texte(), "non");
    EXPECT_EQ(compteMouvements(), avant);
    // Leaves the form without confirming it, so nothing is cancelled and it is not in the way of
    // the steps below.
    repris->reject();

    // Deletion leaves the load error in place of the content.
    base().executer("DELETE FROM tresorerie_transferts");
    // Transfers, balance and movements are cleared by SQL, which brings the account to an empty
    // state that can be deleted.
    base().executer("UPDATE comptes_bancaires SET solde_actuel = 0 WHERE id = :b", {{"b", b}});
    base().executer("DELETE FROM mouvements_tresorerie WHERE compte_bancaire_id = :b", {{"b", b}});
    // The dialog knows nothing of changes made by SQL, so it is reloaded by hand before the click.
    d.charger();
    ASSERT_TRUE(attendre([&] { return !d.chargement(); }));
    // The click alone is enough here, while deleting a safe first asks for a confirmation that the
    // test has to accept.
    agir(d, nomme(&d, "supprimer"));
    ASSERT_TRUE(d.erreur());
    // The buttons go away with the content, so no operation can be started from this dialog on an
    // account that no longer exists.
    EXPECT_EQ(nomme(&d, "versement"), nullptr);
}

} // namespace
