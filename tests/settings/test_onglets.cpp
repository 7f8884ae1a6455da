/*
 * Drives the settings tabs the way a user would: it builds a tab on a test database, waits for its
 * load, clicks and types in it and its dialogs, then checks labels, toasts and stored rows. Loads
 * end asynchronously, so the waiting rests on a counter of finished loads that is read before an
 * action and compared after it. Toasts live in one instance shared by all tests and are cleared
 * before an action whose message is checked. The fixture owns the tab on screen, creates two
 * tables the tabs read, opens the session and can seed rows that the expected texts are worked out
 * from.
 */
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/dossier_fichiers.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/style_application.h"
#include "kit/composants/dialogue_saisie.h"
#include "settings/ecrans/enregistrement_dossier_fichiers.h"
#include "settings/ecrans/onglet_api_fne.h"
#include "settings/ecrans/onglet_devises.h"
#include "settings/ecrans/onglet_fichiers.h"
#include "settings/ecrans/onglet_fidelite.h"
#include "settings/ecrans/onglet_fonctionnalites_caisse.h"
#include "settings/ecrans/onglet_magasins.h"
#include "settings/ecrans/onglet_moyens_paiement.h"
#include "settings/ecrans/onglet_precommandes.h"
#include "settings/ecrans/onglet_societe.h"
#include "settings/ecrans/onglet_tva_arsi.h"
#include "settings/ecrans/onglet_types_caisse.h"
#include "settings/outils_test_reglages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Serves twice: as the rights of the session opened in SetUp, and as the "may change" set handed
// to the tabs that take a right-checking function instead of a plain bool.
const QStringList tousLesDroits{
    "societe.view", "societe.edit", "tva.view", "tva.create", "tva.edit", "tva.delete", "comptabilite.config",
    "fidelite.parametres", "fidelite.paliers.view", "fidelite.paliers.create", "fidelite.paliers.edit",
    "fidelite.paliers.delete", "parametres.types_caisse.manage"};

// The list is captured by value, so the returned function stays valid after a temporary list
// passed by the caller is gone. The match is exact: with {"tva.view"}, "tva.view" gives true and
// "tva.edit" gives false.
RappelDroit droits(const QStringList& liste)
{
    return [liste](const QString& d) { return liste.contains(d); };
}

// Saved when CORVELLE_CAPTURES names a folder, to look at the screens.
void capturer(QWidget* w, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES");
    // An unset variable and an empty one both read as an empty string, so an ordinary run writes
    // no image.
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    // Lets pending layout and paint events run first; without this the image could show a widget
    // that is not laid out yet.
    QApplication::processEvents();
    // The result of the save is not checked: a capture that cannot be written does not fail the
    // test.
    w->grab().save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

// `n` counts loads since the tab was built, not since the call. Waiting with >= still succeeds if
// more loads than expected have ended. The wait runs the event loop, which lets results reach the
// tab, and gives false after 15 seconds.
bool attendreChargements(const OngletParametres& o, int n)
{
    return QTest::qWaitFor([&] { return o.chargementsTermines() >= n; }, 15000);
}

// Finds a widget by its exact visible text and gives the first match, or nullptr. With T = QLabel
// it also serves to check that a message is displayed somewhere in the tab.
template <class T = QPushButton> T* boutonTexte(QWidget* racine, const QString& texte)
{
    for (T* b : racine->findChildren<T*>())
        if (b->text() == texte)
            return b;
    return nullptr;
}

// Finds an icon button by tooltip. `rang` counts from zero among the buttons sharing that tooltip,
// so it selects the row in a list.
QToolButton* boutonInfo(QWidget* racine, const QString& infoBulle, int rang = 0)
{
    // The tooltip is tested first, so `rang` goes down on matching buttons and not on others. With
    // rang = 1 the first match compares 1 to 0 and leaves 0; the second match compares 0 to 0 and
    // is returned.
    for (QToolButton* b : racine->findChildren<QToolButton*>())
        if (b->toolTip() == infoBulle && rang-- == 0)
            return b;
    return nullptr;
}

// Looks a field up by its displayed label, including marks such as " *", so "Libellé" would not
// find "Libellé *". Changing a label in a dialog therefore means changing it here too.
ChampSaisie* champ(QWidget* racine, const QString& libelle)
{
    for (ChampSaisie* c : racine->findChildren<ChampSaisie*>())
        if (c->libelle() == libelle)
            return c;
    return nullptr;
}

// Collects the label texts in the order of the widget tree, which the tests compare with the
// expected row order. The default name gives the row titles; "sousTitreLigne" gives the second
// line of each row.
QStringList textesLignes(QWidget* racine, const char* nom = "titreLigne")
{
    QStringList r;
    for (QLabel* l : racine->findChildren<QLabel*>(QString::fromLatin1(nom)))
        r << l->text();
    return r;
}

// Waits up to 5 seconds for a visible dialog among the descendants of the tab, and gives nullptr
// if none appears.
DialogueSaisie* dialogueOuvert(QWidget* onglet)
{
    DialogueSaisie* d = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // Hidden dialogs are skipped because one closed earlier in the same test may still be
            // a child of the tab. If several are visible, the last one found is kept.
            for (DialogueSaisie* x : onglet->findChildren<DialogueSaisie*>())
                if (x->isVisible())
                    d = x;
            return d != nullptr;
        },
        5000);
    return d;
}

// Filters by type, so a test that expects a success and gets an error sees an empty list and fails
// on the comparison.
QStringList messagesToasts(TypeToast type)
{
    QStringList r;
    for (const GestionnaireToast::Apercu& a : GestionnaireToast::instance().toasts())
        if (a.type == type)
            r << a.message;
    return r;
}

// Runs `action` and waits for the toast it gives and the reload that follows.
bool agirPuisAttendre(OngletParametres& o, const std::function<void()>& action)
{
    // Without this, a toast left by an earlier step would satisfy the check at the end.
    GestionnaireToast::instance().toutFermer();
    // Must be read before the action: read afterwards, it could already include the reload being
    // waited for. With 1 load done before, the wait is for the 2nd.
    const int avant = o.chargementsTermines();
    action();
    // The reload is awaited, the toast is not: it must already be there when the reload has ended.
    // An action that gives a toast but no reload makes this return false after the timeout, so
    // such cases wait for the toast by hand.
    return attendreChargements(o, avant + 1) && !GestionnaireToast::instance().toasts().isEmpty();
}

// Runs `action` on the open dialog and waits for its refusal: the dialog stays
// open, keeps what was typed and shows the message under the field named.
QString refusApres(DialogueSaisie* d, const std::function<void()>& action)
{
    // The wait below needs both a refusal text and no save in progress, so a refusal that comes
    // back from the service is covered as well as one found by the dialog itself.
    action();
    (void)QTest::qWaitFor([&] { return !d->refusAffiche().isEmpty() && !d->enregistrementEnCours(); }, 15000);
    // A dialog that closed gives "(fermé)", which matches no expected refusal and tells in the
    // failure output that the entry was accepted.
    return d->isVisible() ? d->refusAffiche() : QStringLiteral("(fermé)");
}

// The label of the field holding the focus in `d`.
QString champFocalise(DialogueSaisie* d)
{
    // focusWidget() gives the child that holds, or would hold, the focus in this window, so the
    // answer does not depend on the test window being the active one. An empty string means the
    // focus is not in a field of this kind.
    for (ChampSaisie* c : d->findChildren<ChampSaisie*>())
        if (c->saisie() == d->focusWidget())
            return c->libelle();
    return {};
}

// Fixture shared by the tests here. It adds to the base fixture the application style, two tables,
// a session with the rights listed above and the ownership of the tab being shown.
class OngletsTest : public TestAvecBase {
public:
    // Hides the static method of the base class, so the base version has to be called explicitly.
    // The style is applied once for the suite rather than before each test.
    static void SetUpTestSuite()
    {
        TestAvecBase::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    void SetUp() override
    {
        // Comes first because the statements below already use the database.
        TestAvecBase::SetUp();
        // The products table belongs to the catalogue; these tabs read only these columns.
        base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS produits (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, "
                                       "libelle VARCHAR(255) NULL, tva DECIMAL(5,2) NULL, statut VARCHAR(10) NULL)"));
        // The sales table belongs to the till; deleting a payment means reads only this column.
        base().executer(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ventes (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, details_paiement TEXT NULL)"));
        // Default session for each test; those that need another one call connecterAvec again at
        // their start.
        connecterAvec(tousLesDroits);
        GestionnaireToast::instance().toutFermer();
    }
    void TearDown() override
    {
        // The tab is destroyed while the session is still open, before the toasts are cleared and
        // the user is logged out.
        fenetre.reset();
        GestionnaireToast::instance().toutFermer();
        deconnecter();
    }

    // Rows of every tab, as a small company would have them.
    void semer()
    {
        // The statements hold accented letters such as "Chèque", hence the explicit UTF-8
        // conversion.
        auto sql = [](const char* s) { base().executer(QString::fromUtf8(s)); };
        // Rows that refer to others go first: the pre-order settings before the stores, the rate
        // history and the stores before the currencies. Keep that order when adding a table.
        for (const char* table : {"magasin_parametres_precommande", "magasins", "devise_taux_historiques", "devises",
                                  "types_caisse", "moyens_paiement", "tvas", "arsis", "paliers_fidelite",
                                  "parametres_fidelite", "produits"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        // The company is updated, not deleted and inserted again, so its row must already exist.
        // The stores inserted below point to it with societe_id 1. The 30 minutes and liste_plat =
        // 0 are the starting values the till features test reads.
        sql("UPDATE societes SET code = 'KSA', nom = 'Kouadio Services SARL', secteur_activite_id = 1, email = 'contact@kouadio.ci', "
            "telephone = '+225 27 22 44 55 66', adresse = 'Cocody, Abidjan', capital = '1 000 000', pays_id = 1, "
            "modele_etat_financier_id = 1, delai_inactivite_caisse_minutes = 30, liste_plat = 0");
        // One currency is active and available, one just available and one neither, so the three
        // states of a row can be told apart. The rate 655.957 checks that decimals are displayed.
        sql("INSERT INTO devises (symbole, nom, tauxConversion, actif, disponible, code_iso) VALUES "
            "('FCFA', 'Franc CFA', 1, 1, 1, 'XOF'), ('EUR', 'Euro', 655.957, 0, 1, 'EUR'), ('USD', 'Dollar', 600, 0, 0, 'USD')");
        // The second store differs by type, by stock handling and by its 'de' status, which the
        // tab shows as "inactif".
        sql("INSERT INTO magasins (societe_id, codeMagasin, NomMagasin, type_magasin, devise, gestionStock, statut) VALUES "
            "(1, 'MAG1', 'Boutique Plateau', 'supermarche', 'FCFA', 1, 'ac'), "
            "(1, 'RES1', 'Maquis Zone 4', 'restaurant', 'FCFA', 0, 'de')");
        // The third type is inactive and its title is expected struck through.
        sql("INSERT INTO types_caisse (code, libelle, badge_class, actif, ordre) VALUES "
            "('standard', 'Caisse standard', 'bg-primary', 1, 1), ('resto', 'Caisse restaurant', 'bg-success', 1, 2), "
            "('mobile', 'Caisse mobile', 'bg-secondary', 0, 3)");
        // "Chèque" has no icon and no FNE code, so its subtitle is reduced to the order. Being
        // last, it is also the row the deletion test removes.
        sql("INSERT INTO moyens_paiement (nom, code, icone, actif, ordre, code_fne) VALUES "
            "('Carte bancaire', 'carte-bancaire', 'fa-credit-card', 1, 1, 'card'), "
            "('Mobile money', 'mobile-money', 'fa-mobile', 1, 2, 'mobile-money'), ('Chèque', 'cheque', NULL, 0, 3, NULL)");
        // One inactive rate among active ones, so that both an "Activer" and a "Désactiver" button
        // exist in the list.
        sql("INSERT INTO tvas (code, libelle, actif) VALUES ('TVA18', '18', 1), ('TVA9', '9', 0), ('TVA0', '0', 1)");
        sql("INSERT INTO arsis (libelle) VALUES ('2'), ('5')");
        // "Café" is the first product, the one chosen at index 1 in the tier dialog.
        sql("INSERT INTO produits (libelle, tva, statut) VALUES ('Café', 18, 'ac'), ('Jus de bissap', 18, 'ac')");
        // One tier for each kind of reward shown. The third offers a product without naming one,
        // which must read "—" and not break the list.
        sql("INSERT INTO paliers_fidelite (libelle, seuil_points, type_recompense, valeur, produit_offert_id, statut) VALUES "
            "('Bronze', 100, 'reduction_pourcentage', 5, NULL, 'ac'), ('Argent', 250, 'reduction_fixe', 2000, NULL, 'ac'), "
            "('Café offert', 300, 'produit_offert', NULL, NULL, 'de')");
    }

    // Shows a tab and hands back its concrete type, so a test can call the methods of that tab
    // directly. Showing is required: several checks read isVisible(), which is false under a
    // hidden parent.
    template <class T> T* montrer(T* onglet)
    {
        // Takes ownership and deletes the tab shown before. Pointers to the earlier tab, its
        // dialogs or its fields are invalid from here on.
        fenetre.reset(onglet);
        onglet->resize(1000, 680);
        onglet->show();
        return onglet;
    }

    // Owns the tab on screen, at most one at a time. The tests keep raw pointers into it and must
    // not delete them.
    std::unique_ptr<QWidget> fenetre;
};

// Each tab opens on its rows, with and without the right that lets it change them.
TEST_F(OngletsTest, ChaqueOngletAvecEtSansDroitDeModifier)
{
    semer();
    // One row of the table below: how to build a tab, which controls to look at and which titles
    // to expect. Adding a tab to the test comes down to adding a row.
    struct Cas {
        // Used in the failure trace and in the name of the captured image.
        QString nom;
        // Receives whether the user may change data. It is a function, not a ready tab, because
        // each case builds the tab twice, once per value.
        std::function<OngletParametres*(bool)> creer;
        // Controls that change data; `sans` says whether they are hidden (else disabled) without the right.
        std::function<QList<QWidget*>(QWidget*)> controles;
        // Titles expected with and without the right. Left empty for tabs that are forms, where no
        // row title must be found.
        QStringList lignes;
    };
    // Turns a list of names into a function that finds the matching controls in a tab, once that
    // tab exists.
    auto boutons = [](std::initializer_list<const char*> noms) {
        // The names are copied into a QList because the array behind an initializer_list does not
        // outlive the call. The pointers themselves stay good, as they designate string literals.
        return [noms = QList<const char*>(noms)](QWidget* o) {
            QList<QWidget*> r;
            for (const char* n : noms) {
                // A name is tried as an object name, then as a button text, then as a tooltip:
                // "enregistrer" is found by the first, while "Modifier" reaches the last.
                QWidget* w = o->findChild<QWidget*>(QString::fromUtf8(n));
                if (!w)
                    w = boutonTexte(o, QString::fromUtf8(n));
                if (!w)
                    w = boutonInfo(o, QString::fromUtf8(n));
                // A control that was not found is added as a null pointer. The loop below decides
                // what that means: a failure with the right, acceptable without it.
                r << w;
            }
            return r;
        };
    };
    const Cas cas[] = {
        {"societe", [](bool m) -> OngletParametres* { return new OngletSociete(m, nullptr, base()); },
         boutons({"enregistrer", "secteur", "langue", "pays", "modele"}), {}},
        {"magasins", [](bool m) -> OngletParametres* { return new OngletMagasins(m, nullptr, base()); },
         boutons({"nouveau", "Modifier"}), {"Boutique Plateau  (MAG1)", "Maquis Zone 4  (RES1)"}},
        {"devises", [](bool m) -> OngletParametres* { return new OngletDevises(m, nullptr, base()); },
         boutons({"nouveau", "Modifier", "Devise d'affichage par défaut", "Retirer du sélecteur"}),
         {"FCFA  —  Franc CFA   (active)   (affichage par défaut)", "EUR  —  Euro", "USD  —  Dollar"}},
        {"fonctionnalites", [](bool m) -> OngletParametres* { return new OngletFonctionnalitesCaisse(m, nullptr, base()); },
         boutons({"enregistrer", "mise_attente", "delai", "duree"}), {}},
        {"precommandes", [](bool m) -> OngletParametres* { return new OngletPrecommandes(m, nullptr, base()); },
         boutons({"enregistrer", "activee", "modeStock", "longueurCode", "toutesCaisses"}), {}},
        {"moyens_paiement", [](bool m) -> OngletParametres* { return new OngletMoyensPaiement(m, nullptr, base()); },
         boutons({"nouveau", "Modifier", "Désactiver", "Supprimer"}), {"Carte bancaire", "Mobile money", "Chèque"}},
        {"tva_arsi",
         [](bool m) -> OngletParametres* {
             // Without the right to change, the viewing rights remain. The five rates must
             // therefore still be listed while the buttons are hidden or disabled.
             return new OngletTvaArsi(droits(m ? tousLesDroits : QStringList{"tva.view", "societe.view"}), nullptr, base());
         },
         boutons({"Ajouter", "Désactiver", "Supprimer"}), {"18 %", "9 %", "0 %", "2 %", "5 %"}},
        {"fidelite",
         [](bool m) -> OngletParametres* {
             // The reduced list also lacks "fidelite.parametres", so the settings card has to be
             // hidden or disabled as well as the tier buttons.
             return new OngletFidelite(droits(m ? tousLesDroits : QStringList{"fidelite.paliers.view"}), nullptr, base());
         },
         boutons({"carteParametres", "nouveau", "Modifier", "Supprimer"}), {"Bronze", "Argent", "Café offert"}},
    };
    for (const Cas& c : cas) {
        for (bool modifier : {true, false}) {
            // Names the tab and the right in each failure of this pass, since the same checks run
            // for every case.
            SCOPED_TRACE(c.nom.toStdString() + (modifier ? " avec droit" : " sans droit"));
            OngletParametres* o = montrer(c.creer(modifier));
            // Checked before the event loop runs: the load starts by itself when the tab is built
            // or shown, and its result cannot have been handled yet.
            EXPECT_TRUE(o->chargement());
            ASSERT_TRUE(attendreChargements(*o, 1));
            // Stops here on a failed load, since the row checks below would then add failures that
            // say nothing about the cause.
            ASSERT_FALSE(o->erreur()) << o->erreur()->toStdString();
            // The same rows are expected for both values of `modifier`: the right decides what can
            // be changed, not what can be read.
            EXPECT_EQ(textesLignes(o), c.lignes);
            for (QWidget* w : c.controles(o)) {
                if (modifier) {
                    // An assertion, because the next line dereferences the pointer.
                    ASSERT_TRUE(w);
                    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
                } else {
                    // Hidden by absence and disabled both count as out of reach. The message
                    // dereferences `w` without danger of null: it is built when the check fails,
                    // and a null `w` makes the check pass.
                    EXPECT_TRUE(!w || !w->isEnabled()) << w->objectName().toStdString();
                }
            }
            if (modifier)
                capturer(o, QStringLiteral("onglet_") + c.nom);
        }
    }

    // Till types: whoever sees the tab may change them.
    auto* types = montrer(new OngletTypesCaisse(nullptr, base()));
    ASSERT_TRUE(attendreChargements(*types, 1));
    // The order is that of the `ordre` column, and the code follows the label in brackets after
    // two spaces.
    EXPECT_EQ(textesLignes(types), (QStringList{"Caisse standard  (standard)", "Caisse restaurant  (resto)", "Caisse mobile  (mobile)"}));
    EXPECT_EQ(textesLignes(types, "sousTitreLigne").first(), "Ordre 1 • bg-primary");
    // The last title belongs to "Caisse mobile", the one seeded with actif = 0.
    EXPECT_TRUE(types->findChildren<QLabel*>(QStringLiteral("titreLigne")).last()->font().strikeOut());
    EXPECT_TRUE(types->findChild<QPushButton*>(QStringLiteral("nouveau"))->isEnabled());
    capturer(types, QStringLiteral("onglet_types_caisse"));
}

// Compares the second line of each row with the seeded values, to fix how codes, flags and numbers
// are put into words.
TEST_F(OngletsTest, LesSousTitresDisentEtatDeviseEtRecompense)
{
    semer();
    auto* magasins = montrer(new OngletMagasins(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*magasins, 1));
    // The type code becomes a word and the stock flag a phrase. "inactif" is added for the second
    // store, while an active store carries no such mention.
    EXPECT_EQ(textesLignes(magasins, "sousTitreLigne"),
              (QStringList{"Supermarché  •  FCFA  •  stock géré", "Restaurant  •  FCFA  •  stock non géré  •  inactif"}));

    auto* devises = montrer(new OngletDevises(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*devises, 1));
    // Rates use a decimal comma and keep at least one decimal: 600 gives "600,0" and 655.957 gives
    // "655,957". The last part comes from the `disponible` column, 0 for USD.
    EXPECT_EQ(textesLignes(devises, "sousTitreLigne"),
              (QStringList{"Taux 1,0  •  XOF  •  dans le sélecteur", "Taux 655,957  •  EUR  •  dans le sélecteur",
                           "Taux 600,0  •  USD  •  hors sélecteur"}));
    // The active currency can be neither activated again nor deleted.
    EXPECT_FALSE(boutonInfo(devises, "Activer (devise du magasin)", 0)->isEnabled());
    // Rank 1 is the second row, EUR, seeded with actif = 0, so it may be activated.
    EXPECT_TRUE(boutonInfo(devises, "Activer (devise du magasin)", 1)->isEnabled());
    EXPECT_FALSE(devises->findChildren<BoutonIconeConfirme*>().first()->isEnabled());

    auto* moyens = montrer(new OngletMoyensPaiement(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*moyens, 1));
    // The FNE code is shown by its label: 'card' reads "Carte bancaire". The third row has a NULL
    // code and drops that part, separator included.
    EXPECT_EQ(textesLignes(moyens, "sousTitreLigne"),
              (QStringList{"Ordre 1  •  FNE : Carte bancaire", "Ordre 2  •  FNE : Mobile money", "Ordre 3"}));

    auto* fidelite = montrer(new OngletFidelite(droits(tousLesDroits), nullptr, base()));
    ASSERT_TRUE(attendreChargements(*fidelite, 1));
    // The same `valeur` column is read according to the reward type: 5 becomes a percentage, 2000
    // a fixed amount. The third tier has neither a value nor a product.
    EXPECT_EQ(textesLignes(fidelite, "sousTitreLigne"),
              (QStringList{"100 pts  •  Réduction de 5 %  •  Actif", "250 pts  •  Réduction fixe de 2000  •  Actif",
                           "300 pts  •  Produit offert : —  •  Inactif"}));
}

// The model cycle: create through the dialog, toast, reload; a refusal as an error toast.
TEST_F(OngletsTest, TypesDeCaisseCycleComplet)
{
    // Starts from an empty table instead of the seeded rows, which shows the empty-list message
    // and lets later checks compare the complete list.
    base().executer(QStringLiteral("DELETE FROM types_caisse"));
    auto* o = montrer(new OngletTypesCaisse(nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    EXPECT_TRUE(textesLignes(o).isEmpty());
    EXPECT_TRUE(boutonTexte<QLabel>(o, "Aucun type de caisse."));

    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    DialogueSaisie* d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Nouveau type de caisse");
    EXPECT_EQ(d->actions().last(), d->boutonConfirmer());
    ChampSaisie* code = champ(d, "Code * (lettres, chiffres, - et _)");
    ASSERT_TRUE(code);
    // The first field takes the focus when the dialog opens, but that may need a few turns of the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->ligne()->hasFocus(); }, 2000));
    // The spaces and capitals are deliberate input: " Caisse_Bar " is expected to be listed as
    // "caisse_bar", trimmed and in lower case.
    QTest::keyClicks(code->ligne(), QStringLiteral(" Caisse_Bar "));
    QTest::keyClicks(champ(d, "Libellé *")->ligne(), QStringLiteral("Bar"));
    QTest::keyClicks(champ(d, "Ordre")->ligne(), QStringLiteral("4"));
    capturer(d, QStringLiteral("dialogue_type_caisse"));
    // Enter in a one-line field confirms.
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { QTest::keyClick(champ(d, "Ordre")->ligne(), Qt::Key_Return); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Type de caisse ajouté."});
    EXPECT_EQ(textesLignes(o), QStringList{"Bar  (caisse_bar)"});
    // No badge class was entered, so "bg-secondary" is the value given by default.
    EXPECT_EQ(textesLignes(o, "sousTitreLigne"), QStringList{"Ordre 4 • bg-secondary"});

    // A refused entry stays open with what was typed, the message under the
    // field and the focus there; nothing changes.
    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    // `d` is assigned again for each dialog; the earlier one has closed and must not be used any
    // more.
    d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    // Filling in the code and leaving the label empty makes the label the one field to refuse.
    QTest::keyClicks(champ(d, "Code * (lettres, chiffres, - et _)")->ligne(), QStringLiteral("vide"));
    EXPECT_EQ(refusApres(d, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }),
              QStringLiteral("« Libellé » est obligatoire."));
    // isVisibleTo(d) asks whether the message is shown within the dialog, whatever the state of
    // the window itself.
    EXPECT_TRUE(champ(d, "Libellé *")->message()->isVisibleTo(d));
    EXPECT_EQ(champFocalise(d), QStringLiteral("Libellé *"));
    EXPECT_EQ(champ(d, "Code * (lettres, chiffres, - et _)")->texte(), QStringLiteral("vide"));
    // Numbers refuse letters as they are typed; the code field carries its column's length.
    QTest::keyClicks(champ(d, "Ordre")->ligne(), QStringLiteral("a1b"));
    // The letters are dropped one by one and the digit stays: "a1b" leaves "1".
    EXPECT_EQ(champ(d, "Ordre")->texte(), QStringLiteral("1"));
    EXPECT_EQ(champ(d, "Code * (lettres, chiffres, - et _)")->ligne()->maxLength(), 30);
    // A refusal of the service names the field: it shows there too.
    champ(d, "Libellé *")->definirTexte(QStringLiteral("Bar 2"));
    champ(d, "Code * (lettres, chiffres, - et _)")->definirTexte(QStringLiteral("caisse_bar"));
    // The code "caisse_bar" was stored earlier in this test, so the duplicate is what gets
    // refused. The check looks for the word "code" in any case rather than for the exact sentence.
    const QString refus = refusApres(d, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); });
    EXPECT_TRUE(refus.contains(QStringLiteral("code"), Qt::CaseInsensitive)) << refus.toStdString();
    EXPECT_EQ(champFocalise(d), QStringLiteral("Code * (lettres, chiffres, - et _)"));
    EXPECT_EQ(champ(d, "Libellé *")->texte(), QStringLiteral("Bar 2"));
    d->reject();
    EXPECT_EQ(textesLignes(o), QStringList{"Bar  (caisse_bar)"});

    // "Annuler" runs nothing.
    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    d = dialogueOuvert(o);
    QTest::keyClicks(champ(d, "Libellé *")->ligne(), QStringLiteral("Jamais"));
    QTest::mouseClick(d->boutonAnnuler(), Qt::LeftButton);
    // Cancelling gives no toast and no reload to wait for, so a fixed pause leaves a save started
    // by mistake the time to reach the table.
    QTest::qWait(200);
    // The single row is "Bar", created at the start of the test; "Jamais" must not have been
    // added.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT id FROM types_caisse")).size(), 1);

    // Editing keeps the code out of reach; an order that is not a number is refused as negative.
    QTest::mouseClick(boutonInfo(o, "Modifier"), Qt::LeftButton);
    d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Modifier le type de caisse");
    EXPECT_FALSE(champ(d, "Code * (lettres, chiffres, - et _)")->isEnabled());
    EXPECT_EQ(champ(d, "Code * (lettres, chiffres, - et _)")->texte(), "caisse_bar");
    // Sets the text directly, bypassing the filter that drops letters as they are typed, so that
    // the check made on confirmation is reached.
    champ(d, "Ordre")->definirTexte(QStringLiteral("abc"));
    EXPECT_EQ(refusApres(d, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }),
              QStringLiteral("« Ordre » doit être un nombre entier."));
    // "-2" is a whole number and passes the check that stopped "abc"; it is refused by the rule on
    // the sign, with its own message.
    champ(d, "Ordre")->definirTexte(QStringLiteral("-2"));
    EXPECT_EQ(refusApres(d, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }),
              QStringLiteral("L'ordre ne peut pas être négatif."));
    EXPECT_EQ(champFocalise(d), QStringLiteral("Ordre"));
    d->reject();

    // The switch acts at once; the inactive type is struck through.
    auto* interrupteurActif = o->contenu()->findChild<QCheckBox*>();
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { QTest::mouseClick(interrupteurActif, Qt::LeftButton); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Type « Bar » désactivé."});
    EXPECT_TRUE(o->findChild<QLabel*>(QStringLiteral("titreLigne"))->font().strikeOut());
    // Looks the switch up again: `interrupteurActif` was found before the reload, which may have
    // replaced the row's widgets.
    EXPECT_FALSE(o->contenu()->findChild<QCheckBox*>()->isChecked());
}

// Without a reachable database each tab says why instead of its content.
TEST_F(OngletsTest, LectureImpossible)
{
    // Built and left unconnected, so each load ends in the error whose text is compared below.
    BaseDonnees horsLigne;
    StockageMemoire stockage;
    // Functions rather than ready tabs: a tab is created when its turn comes, and montrer() then
    // destroys the previous one.
    const std::function<OngletParametres*()> onglets[] = {
        [&] { return new OngletSociete(true, nullptr, horsLigne); },
        [&] { return new OngletMagasins(true, nullptr, horsLigne); },
        [&] { return new OngletDevises(true, nullptr, horsLigne); },
        [&] { return new OngletTvaArsi(droits(tousLesDroits), nullptr, horsLigne); },
        [&] { return new OngletFonctionnalitesCaisse(true, nullptr, horsLigne); },
        [&] { return new OngletPrecommandes(true, nullptr, horsLigne); },
        [&] { return new OngletTypesCaisse(nullptr, horsLigne); },
        [&] { return new OngletMoyensPaiement(true, nullptr, horsLigne); },
        [&] { return new OngletFidelite(droits(tousLesDroits), nullptr, horsLigne); },
    };
    for (const auto& creer : onglets) {
        OngletParametres* o = montrer(creer());
        SCOPED_TRACE(o->metaObject()->className());
        // Read before the event loop runs again, while the load is still pending.
        EXPECT_TRUE(o->findChild<QWidget*>(QStringLiteral("indicateurOccupation"))->isVisible());
        ASSERT_TRUE(attendreChargements(*o, 1));
        // An assertion, because the next line dereferences the error.
        ASSERT_TRUE(o->erreur());
        // The tab puts "Lecture impossible : " in front of the message of the database.
        EXPECT_EQ(*o->erreur(), "Lecture impossible : Base de données non connectée.");
        auto* texte = o->findChild<QLabel*>(QStringLiteral("erreurChargement"));
        EXPECT_TRUE(texte->isVisible());
        EXPECT_EQ(texte->text(), *o->erreur());
        // After a failed load there is no content widget at all, rather than an empty or disabled
        // one.
        EXPECT_FALSE(o->contenu());
    }
    // The last tab of the list is still held by `fenetre`, so that is the one captured.
    capturer(fenetre.get(), QStringLiteral("onglet_lecture_impossible"));
}

TEST_F(OngletsTest, SocieteAbsenteOuEnregistree)
{
    semer();
    auto* o = montrer(new OngletSociete(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    EXPECT_EQ(o->findChild<ChoixSaisie*>(QStringLiteral("langue"))->liste()->currentText(), "Français");
    // "  ksa2 " must come back as "KSA2": trimmed and in capitals.
    o->champ(QStringLiteral("code"))->definirTexte(QStringLiteral("  ksa2 "));
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("enregistrer")), Qt::LeftButton); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Informations de la société mises à jour."});
    EXPECT_EQ(o->champ(QStringLiteral("code"))->texte(), "KSA2");
    // A refusal reloads the stored values.
    o->champ(QStringLiteral("delai"))->definirTexte(QStringLiteral("0"));
    // This name is acceptable taken alone. Its return to the stored value shows that one bad
    // field, the delay of 0, refuses the complete entry.
    o->champ(QStringLiteral("nom"))->definirTexte(QStringLiteral("Perdu"));
    // Unlike a refused dialog, a refusal in this form also reloads, so the wait for toast and
    // reload applies to errors here.
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { o->enregistrer(); }));
    EXPECT_EQ(messagesToasts(TypeToast::erreur), QStringList{"Le délai d'inactivité doit être un entier entre 1 et 1440 minutes."});
    EXPECT_EQ(o->champ(QStringLiteral("nom"))->texte(), "Kouadio Services SARL");

    base().executer(QStringLiteral("DELETE FROM societes"));
    o = montrer(new OngletSociete(true, nullptr, base()));
    // A table without a company is not a read error: the load ends normally and a message replaces
    // the form, with no save button.
    ASSERT_TRUE(attendreChargements(*o, 1));
    EXPECT_TRUE(boutonTexte<QLabel>(o, "Aucune société n'est enregistrée dans cette base."));
    EXPECT_FALSE(o->findChild<QPushButton*>(QStringLiteral("enregistrer")));
    // Puts a company back under id 1. The seeding updates this row and does not create it, and the
    // seeded stores refer to that id.
    base().executer(QStringLiteral("INSERT INTO societes (id, code, nom, langue_defaut) VALUES (1, 'SOC001', 'Ma société', 'fr')"));
}

TEST_F(OngletsTest, MagasinCreeDepuisLeDialogue)
{
    semer();
    auto* o = montrer(new OngletMagasins(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    DialogueSaisie* d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    // The active currency is proposed; the type starts on "Supermarché".
    EXPECT_EQ(d->findChild<ChoixSaisie*>(QStringLiteral("devise"))->liste()->currentText(), "FCFA");
    EXPECT_EQ(d->findChild<ChoixSaisie*>(QStringLiteral("type"))->liste()->currentText(), "Supermarché");
    // The code is trimmed and put in capitals, " mag2 " giving "MAG2" in the list and in the query
    // below.
    champ(d, "Code *")->definirTexte(QStringLiteral(" mag2 "));
    champ(d, "Nom *")->definirTexte(QStringLiteral("Boutique Cocody"));
    // The line break and the two spaces that start the second line are part of the ticket layout
    // and must be stored unchanged.
    champ(d, "Entête du ticket")->definirTexte(QStringLiteral("Bienvenue\n  chez nous"));
    capturer(d, QStringLiteral("dialogue_magasin"));
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Magasin ajouté."});
    // The new store is listed after the seeded ones although its name comes before theirs in the
    // alphabet, so the list is not sorted by name.
    EXPECT_EQ(textesLignes(o).last(), "Boutique Cocody  (MAG2)");
    EXPECT_EQ(base().requete(QStringLiteral("SELECT entete FROM magasins WHERE codeMagasin = 'MAG2'")).first().texte(u"entete"),
              "Bienvenue\n  chez nous");
}

TEST_F(OngletsTest, DeviseCreeeEtRefusee)
{
    semer();
    auto* o = montrer(new OngletDevises(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    DialogueSaisie* d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    // A new currency starts at the neutral rate 1 and with a space between thousands.
    EXPECT_EQ(champ(d, "Taux de conversion (1 unité = ? unités de référence)")->texte(), "1");
    EXPECT_EQ(champ(d, "Séparateur milliers")->texte(), " ");
    champ(d, "Symbole *")->definirTexte(QStringLiteral("GBP"));
    // The rate is typed with a decimal comma, and the row shows it in the same form.
    champ(d, "Taux de conversion (1 unité = ? unités de référence)")->definirTexte(QStringLiteral("780,25"));
    capturer(d, QStringLiteral("dialogue_devise"));
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Devise « GBP » ajoutée."});
    EXPECT_TRUE(textesLignes(o).contains("GBP"));
    // No ISO code was entered, so that part of the subtitle disappears. A new currency also starts
    // outside the selector.
    EXPECT_TRUE(textesLignes(o, "sousTitreLigne").contains("Taux 780,25  •  hors sélecteur"));

    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    d = dialogueOuvert(o);
    champ(d, "Symbole *")->definirTexte(QStringLiteral("XAF"));
    // "0" can be read as a number but lies under the minimum of 0,000001, so it is the range that
    // is refused, not the format.
    champ(d, "Taux de conversion (1 unité = ? unités de référence)")->definirTexte(QStringLiteral("0"));
    EXPECT_EQ(refusApres(d, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }),
              QStringLiteral("Le taux de conversion doit être supérieur ou égal à 0,000001."));
    EXPECT_EQ(champFocalise(d), QStringLiteral("Taux de conversion (1 unité = ? unités de référence)"));
    d->reject();

    // The active currency's switch is on and locked in its dialog.
    QTest::mouseClick(boutonInfo(o, "Modifier"), Qt::LeftButton);
    d = dialogueOuvert(o);
    // The first "Modifier" button belongs to FCFA, the active currency.
    auto* selecteur = d->findChild<QCheckBox*>();
    EXPECT_TRUE(selecteur->isChecked());
    EXPECT_FALSE(selecteur->isEnabled());
    d->reject();
}

TEST_F(OngletsTest, TauxSelonLesDroitsEtAjout)
{
    semer();
    // With the right to view VAT and nothing else, the ARSI section is not built and the VAT
    // buttons are there but disabled.
    auto* o = montrer(new OngletTvaArsi(droits({"tva.view"}), nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    EXPECT_TRUE(o->findChild<QWidget*>(QStringLiteral("sectionTva")));
    EXPECT_FALSE(o->findChild<QWidget*>(QStringLiteral("sectionArsi")));
    EXPECT_FALSE(boutonTexte(o, "Ajouter")->isEnabled());
    EXPECT_FALSE(boutonInfo(o, "Désactiver")->isEnabled());

    // The ARSI section depends on the company rights, not on the VAT ones, so the two sections can
    // appear one without the other.
    o = montrer(new OngletTvaArsi(droits({"societe.view", "societe.edit"}), nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    EXPECT_FALSE(o->findChild<QWidget*>(QStringLiteral("sectionTva")));
    EXPECT_EQ(textesLignes(o), (QStringList{"2 %", "5 %"}));

    o = montrer(new OngletTvaArsi(droits(tousLesDroits), nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    // The search starts from the VAT section so that the click cannot land on a button of the ARSI
    // section.
    QTest::mouseClick(boutonTexte(o->findChild<QWidget*>(QStringLiteral("sectionTva")), "Ajouter"), Qt::LeftButton);
    DialogueSaisie* d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->boutonConfirmer()->text(), "Ajouter");
    // 18 is already among the seeded rates, so confirming must be refused as a duplicate.
    QTest::keyClicks(champ(d, "Taux (%) *")->ligne(), QStringLiteral("18"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return champ(d, "Taux (%) *")->ligne()->hasFocus(); }, 2000));
    // Key_Enter is the keypad key, whereas the till type test uses Key_Return; both must confirm
    // the dialog.
    EXPECT_EQ(refusApres(d, [&] { QTest::keyClick(champ(d, "Taux (%) *")->ligne(), Qt::Key_Enter); }),
              QStringLiteral("Ce taux de TVA existe déjà."));
    EXPECT_EQ(champ(d, "Taux (%) *")->texte(), QStringLiteral("18"));
    d->reject();
    // 9 is the one VAT rate seeded inactive. The tooltip match is exact, so "Désactiver" is not
    // taken for "Activer".
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { QTest::mouseClick(boutonInfo(o, "Activer"), Qt::LeftButton); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Taux de TVA activé."});
}

// The store dialog's currencies are those of now: one created meanwhile (on
// the Devises tab) is offered once the tab is shown again; with none at all,
// the refusal says where to create one.
TEST_F(OngletsTest, ChoixDeDevisesActuels)
{
    base().executer(QStringLiteral("DELETE FROM magasins"));
    base().executer(QStringLiteral("DELETE FROM devise_taux_historiques"));
    base().executer(QStringLiteral("DELETE FROM devises"));
    auto* o = montrer(new OngletMagasins(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    DialogueSaisie* d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    // Code and name are both given, which leaves the currency as the one thing that can be
    // refused.
    champ(d, "Code *")->definirTexte(QStringLiteral("MAG9"));
    champ(d, "Nom *")->definirTexte(QStringLiteral("Boutique Yopougon"));
    EXPECT_EQ(refusApres(d, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }),
              QStringLiteral("Créez d'abord une devise dans l'onglet Devises."));
    d->reject();

    // Written straight to the table, so the tab gets no notice of it and has to read the
    // currencies again by itself.
    base().executer(QStringLiteral("INSERT INTO devises (symbole, nom, tauxConversion, actif, disponible) "
                                   "VALUES ('GHS', 'Cedi', 50, 0, 1)"));
    // Read before hiding and showing the tab, since being shown again is what starts the reload
    // awaited below.
    const int avant = o->chargementsTermines();
    o->hide();
    o->show();
    ASSERT_TRUE(attendreChargements(*o, avant + 1));
    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    auto* devise = d->findChild<QWidget*>(QStringLiteral("devise"))->findChild<QComboBox*>();
    ASSERT_TRUE(devise);
    // findText() gives -1 when the entry does not exist.
    EXPECT_NE(devise->findText(QStringLiteral("GHS")), -1);
    d->reject();
}

TEST_F(OngletsTest, MoyenRefuseEtSuppressionConfirmee)
{
    semer();
    auto* o = montrer(new OngletMoyensPaiement(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    DialogueSaisie* d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    // "—" is the starting choice and stands for no FNE code.
    EXPECT_EQ(d->findChild<QComboBox*>()->currentText(), "—");
    EXPECT_EQ(refusApres(d, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }),
              QStringLiteral("« Nom » est obligatoire."));
    d->reject();
    // The three seeded rows are still there after the refusal.
    EXPECT_EQ(textesLignes(o).size(), 3);

    // Deleting asks first; confirmed, the row goes.
    auto* supprimer = o->findChildren<BoutonIconeConfirme*>().last();
    QTest::mouseClick(supprimer, Qt::LeftButton);
    QPushButton* confirmer = nullptr;
    // The question is a modal dialog to which the test has no pointer, so it is sought through the
    // application. The button stays null until a modal dialog holding it is open, and the wait
    // goes on until then.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        confirmer = question ? question->findChild<QPushButton*>(QStringLiteral("confirmer")) : nullptr;
        return confirmer != nullptr;
    }, 5000));
    // The last delete button is that of "Chèque", third in order, which is why the two other rows
    // remain.
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { confirmer->click(); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Moyen de paiement supprimé."});
    EXPECT_EQ(textesLignes(o), (QStringList{"Carte bancaire", "Mobile money"}));
}

TEST_F(OngletsTest, FonctionnalitesEtPrecommandesEnregistrees)
{
    semer();
    auto* f = montrer(new OngletFonctionnalitesCaisse(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*f, 1));
    EXPECT_FALSE(f->findChild<QCheckBox*>(QStringLiteral("liste_plat"))->isChecked());
    EXPECT_EQ(f->findChild<ChampSaisie*>(QStringLiteral("delai"))->texte(), "30");
    // Seeded at 0, the option goes from off to on with one click.
    f->findChild<QCheckBox*>(QStringLiteral("liste_plat"))->click();
    // The surrounding spaces are dropped: " 45 " is saved and shown as "45".
    f->findChild<ChampSaisie*>(QStringLiteral("delai"))->definirTexte(QStringLiteral(" 45 "));
    ASSERT_TRUE(agirPuisAttendre(*f, [&] { f->enregistrer(); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes),
              QStringList{"Fonctionnalités enregistrées. Les caisses ouvertes les prennent en compte au prochain rechargement."});
    EXPECT_TRUE(f->findChild<QCheckBox*>(QStringLiteral("liste_plat"))->isChecked());
    EXPECT_EQ(f->findChild<ChampSaisie*>(QStringLiteral("delai"))->texte(), "45");
    // Values far out of range are refused, not wrapped into the range.
    f->findChild<ChampSaisie*>(QStringLiteral("delai"))->definirTexte(QStringLiteral("4294967297"));
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1, which the range 1 to 1440
    // accepts; the refusal shows that the full value is compared.
    ASSERT_TRUE(agirPuisAttendre(*f, [&] { f->enregistrer(); }));
    EXPECT_EQ(messagesToasts(TypeToast::erreur), QStringList{"Le délai d'inactivité doit être un entier entre 1 et 1440 minutes."});

    // The seeding empties the pre-order settings, so the tab opens on its default values.
    auto* p = montrer(new OngletPrecommandes(true, nullptr, base()));
    ASSERT_TRUE(attendreChargements(*p, 1));
    auto* types = p->findChild<QWidget*>(QStringLiteral("typesCaisse"));
    EXPECT_TRUE(p->findChild<QCheckBox*>(QStringLiteral("toutesCaisses"))->isChecked());
    // The choice by till type is hidden as long as the box for all tills is checked.
    EXPECT_FALSE(types->isVisible());
    p->findChild<QCheckBox*>(QStringLiteral("toutesCaisses"))->click();
    EXPECT_TRUE(types->isVisible());
    // The four boxes start checked and each click clears one. "directe" has a box although it is
    // not among the seeded till types.
    for (const char* t : {"standard", "resto", "directe", "mobile"}) {
        EXPECT_TRUE(p->findChild<QCheckBox*>(QString::fromLatin1(t))->isChecked());
        p->findChild<QCheckBox*>(QString::fromLatin1(t))->click();
    }
    // Checks one type again, so that the stored list holds a single, known entry.
    p->findChild<QCheckBox*>(QStringLiteral("resto"))->click();
    capturer(p, QStringLiteral("onglet_precommandes_caisses"));
    ASSERT_TRUE(agirPuisAttendre(*p, [&] { p->enregistrer(); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Paramètres de précommande enregistrés."});
    // The chosen codes are stored as a compact JSON array.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT caisses_concernees FROM magasin_parametres_precommande")).first().texte(u"caisses_concernees"),
              "[\"resto\"]");
    // Text that is not a number gets the same message as a length outside 3 to 8.
    p->findChild<ChampSaisie*>(QStringLiteral("longueurCode"))->definirTexte(QStringLiteral("abc"));
    ASSERT_TRUE(agirPuisAttendre(*p, [&] { p->enregistrer(); }));
    EXPECT_EQ(messagesToasts(TypeToast::erreur), QStringList{"La longueur du code doit être comprise entre 3 et 8."});
    // The refusal reloaded the tab, which brings back the length stored by the save just above.
    EXPECT_EQ(p->findChild<ChampSaisie*>(QStringLiteral("longueurCode"))->texte(), "4");
}

TEST_F(OngletsTest, PalierCreeDepuisLeDialogue)
{
    semer();
    auto* o = montrer(new OngletFidelite(droits(tousLesDroits), nullptr, base()));
    ASSERT_TRUE(attendreChargements(*o, 1));
    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("nouveau")), Qt::LeftButton);
    DialogueSaisie* d = dialogueOuvert(o);
    ASSERT_TRUE(d);
    auto* valeur = d->findChild<ChampSaisie*>(QStringLiteral("valeur"));
    auto* produit = d->findChild<ChoixSaisie*>(QStringLiteral("produit"));
    // The dialog opens on the percentage reward, which needs a value and no product.
    EXPECT_TRUE(valeur->isVisible());
    EXPECT_EQ(valeur->libelle(), "Pourcentage de réduction (ex: 5 pour 5%)");
    EXPECT_FALSE(produit->isVisible());
    auto* type = d->findChild<ChoixSaisie*>(QStringLiteral("type"))->liste();
    type->setCurrentIndex(3);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // The signal is emitted by hand so that the dialog swaps the value field for the product list.
    Q_EMIT type->activated(3);
    EXPECT_FALSE(valeur->isVisible());
    EXPECT_TRUE(produit->isVisible());
    EXPECT_EQ(produit->liste()->itemText(0), "Choisir un produit...");
    // Index 0 is the prompt, so 1 is the first real product, "Café".
    produit->liste()->setCurrentIndex(1);
    Q_EMIT produit->liste()->activated(1);
    champ(d, "Libellé *")->definirTexte(QStringLiteral("Café du matin"));
    // The letter is dropped while typing: "5a0" leaves "50".
    QTest::keyClicks(champ(d, "Seuil (points) *")->ligne(), QStringLiteral("5a0"));
    EXPECT_EQ(champ(d, "Seuil (points) *")->texte(), "50");
    capturer(d, QStringLiteral("dialogue_palier"));
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { QTest::mouseClick(d->boutonConfirmer(), Qt::LeftButton); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Palier créé."});
    // With 50 points the new tier comes before the one at 100, so the list follows the thresholds
    // and not the order of creation.
    EXPECT_EQ(textesLignes(o, "sousTitreLigne").first(), "50 pts  •  Produit offert : Café  •  Actif");

    // A refused save keeps the tab as it was (no reload).
    const int avant = o->chargementsTermines();
    GestionnaireToast::instance().toutFermer();
    o->findChild<ChampSaisie*>(QStringLiteral("points"))->definirTexte(QStringLiteral("0"));
    o->enregistrerParametres();
    // Waits for the toast alone: agirPuisAttendre() also expects a reload, which must not happen
    // here.
    ASSERT_TRUE(QTest::qWaitFor([] { return !GestionnaireToast::instance().toasts().isEmpty(); }, 5000));
    EXPECT_EQ(messagesToasts(TypeToast::erreur),
              QStringList{"Les points par vente doivent être un entier supérieur ou égal à 1."});
    // Gives an unwanted reload the time to end, so that the unchanged count below means something.
    QTest::qWait(200);
    EXPECT_EQ(o->chargementsTermines(), avant);
}

TEST_F(OngletsTest, ApiFneClesMasqueesEtEnregistrement)
{
    // Replaces the session of SetUp by one with an empty list of rights and "SYSTEME" as second
    // argument.
    connecterAvec({}, QStringLiteral("SYSTEME"));
    // The settings of this tab are kept in a storage object and not in the database; an in-memory
    // one is read back at the end.
    StockageMemoire stockage;
    // The client order address is not touched by this test. It is there to check that saving keeps
    // it.
    stockage.ecrire(cleParametresApi,
                    QStringLiteral(R"({"fne_environnement":"production","fne_api_key_test":"cle-secrète",)"
                                   R"("fne_api_key_production":"prod-123","url_commande_client":"https://resto.ci"})"));
    auto* o = montrer(new OngletApiFne(stockage));
    ASSERT_TRUE(attendreChargements(*o, 1));
    auto* cleTest = o->findChild<ChampSaisie*>(QStringLiteral("cleTest"))->ligne();
    // displayText() is what the screen shows, as opposed to the text the field holds. Masked at
    // first, it becomes readable once the box is checked.
    EXPECT_EQ(cleTest->displayText(), masquerCle(QStringLiteral("cle-secrète")));
    EXPECT_EQ(o->findChild<ChoixSaisie*>(QStringLiteral("environnement"))->liste()->currentText(), "Production");
    // The spaces must be dropped on saving. Plain http is accepted for the test address, while the
    // production one is refused below for the same scheme.
    o->findChild<ChampSaisie*>(QStringLiteral("urlTest"))->definirTexte(QStringLiteral(" http://essai.dgi.ci "));
    o->findChild<ChampSaisie*>(QStringLiteral("urlProduction"))->definirTexte(QStringLiteral("http://fne.dgi.ci"));
    capturer(o, QStringLiteral("onglet_api_fne"));
    o->findChild<QCheckBox*>(QStringLiteral("afficherCles"))->click();
    EXPECT_EQ(cleTest->displayText(), "cle-secrète");

    o->enregistrer();
    // Waits for the toast alone, without counting on a reload after this refusal.
    ASSERT_TRUE(QTest::qWaitFor([] { return !GestionnaireToast::instance().toasts().isEmpty(); }, 5000));
    EXPECT_EQ(messagesToasts(TypeToast::erreur), QStringList{"La production doit utiliser https."});

    GestionnaireToast::instance().toutFermer();
    o->findChild<ChampSaisie*>(QStringLiteral("urlProduction"))->definirTexte(QStringLiteral("https://fne.dgi.ci"));
    ASSERT_TRUE(agirPuisAttendre(*o, [&] { o->enregistrer(); }));
    EXPECT_EQ(messagesToasts(TypeToast::succes), QStringList{"Paramètres FNE enregistrés sur ce poste."});
    // Reads the storage itself, to check what was written and not just what the tab displays.
    const QJsonObject stocke = QJsonDocument::fromJson(stockage.lire(cleParametresApi)->toUtf8()).object();
    EXPECT_EQ(stocke.value("fne_api_url_test").toString(), "http://essai.dgi.ci");
    EXPECT_EQ(stocke.value("url_commande_client").toString(), "https://resto.ci");
    EXPECT_EQ(o->findChild<ChampSaisie*>(QStringLiteral("urlTest"))->texte(), "http://essai.dgi.ci");
}

TEST_F(OngletsTest, FichiersDossierTesteEtRetourLocal)
{
    connecterAvec({}, QStringLiteral("SYSTEME"));
    StockageMemoire stockage;
    QTemporaryDir temp;
    auto* o = new OngletFichiers(stockage);
    fenetre.reset(o);
    o->resize(900, 500);
    o->show();
    // The tab opens on the folder in force, whether chosen or the default one.
    EXPECT_EQ(o->texteChamp(), dossierFichiers());
    // Applies a folder and waits until the tab has finished with it. The `applique` signal ends
    // the wait for an accepted path and for a refused one; message() and enErreur() then tell
    // which.
    auto appliquer = [&](const QString& chemin) {
        bool fini = false;
        // Connected before the call, so that a signal emitted during the call itself is not
        // missed.
        auto c = QObject::connect(o, &OngletFichiers::applique, o, [&] { fini = true; });
        o->appliquerDossier(chemin);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fini; }, 10000));
        // The connected function refers to the local `fini`, so it must not outlive this call.
        QObject::disconnect(c);
    };
    // The test does not create this subfolder of the temporary directory; the path must be
    // accepted all the same.
    const QString dossier = temp.filePath(QStringLiteral("partage/corvelle"));
    // The spaces added around the path must be gone from the message, from the field and from the
    // folder kept.
    o->findChild<ChampSaisie*>(QStringLiteral("dossier"))->definirTexte(QStringLiteral("  ") + dossier + QStringLiteral(" "));
    appliquer(o->texteChamp());
    EXPECT_EQ(o->message(), QStringLiteral("Dossier des fichiers enregistré : ") + dossier);
    EXPECT_FALSE(o->enErreur());
    EXPECT_EQ(o->texteChamp(), dossier);
    capturer(o, QStringLiteral("onglet_fichiers"));

    // 261 characters without a separator, which must be refused as an invalid path.
    const QString long261 = QString(261, u'd');
    o->findChild<ChampSaisie*>(QStringLiteral("dossier"))->definirTexte(long261);
    appliquer(long261);
    EXPECT_EQ(o->message(), "Chemin invalide.");
    EXPECT_TRUE(o->enErreur());
    // A refusal leaves the typed text in the field for correction, while the folder in force stays
    // the last one accepted.
    EXPECT_EQ(o->texteChamp(), long261);
    EXPECT_EQ(dossierFichiers(), dossier);

    QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("revenir")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return o->message() == "Dossier local par défaut rétabli."; }, 10000));
    EXPECT_EQ(o->texteChamp(), dossierDocumentsParDefaut());
    // Going back to the default removes the stored setting instead of writing the default path
    // into it.
    EXPECT_FALSE(stockage.lire(cleDossierFichiers));
}

} // namespace
