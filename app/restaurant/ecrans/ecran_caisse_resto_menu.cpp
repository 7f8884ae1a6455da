// The restaurant till's actions menu and pre-orders.

#include "restaurant/ecrans/ecran_caisse_resto.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "catalogue/services/service_complements.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "core/session/stockage_securise.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/menu_langue.h"
#include "kit/composants/retour_coquille.h"
#include "kit/composants/style_application.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/documents/resultat_rapport.h"
#include "restaurant/ecrans/ecran_commandes_clients.h"
#include "restaurant/services/service_avoirs_resto.h"
#include "restaurant/services/service_commandes_clients.h"
#include "restaurant/services/service_compositions.h"
#include "restaurant/services/service_tables.h"
#include "restaurant/services/ticket_cuisine_pdf.h"
#include "settings/services/parametres_api.h"
#include "settings/services/service_precommandes.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/document_recu.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/service_recu.h"
#include "till/services/service_verrouillage_caisse.h"
#include "restaurant/ecrans/ecran_caisse_resto_outils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <future>

using namespace ecran_caisse_resto;

// Builds the menu without opening it, leaving the caller to connect to its result first. Enabled
// states are computed once from donnees_ and occupe_, so a menu reflects the moment it was built
// and has to be rebuilt for each opening.
DialogueAlerte* EcranCaisseResto::construireMenuActions()
{
    // A reference is enough here because no button handler captures it; the handlers keep just the
    // dialog and their key.
    const CommandeResto& c = donnees_.commande;
    // An absent status becomes an empty string, which matches none of the comparisons below and
    // leaves the three kitchen entries disabled.
    const QString s = c.statutCuisine.value_or(QString());
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("menuActions"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(QStringLiteral("… ") + texteCle(QStringLiteral("actions")));
    auto* corps = new QWidget();
    auto* l = new QVBoxLayout(corps);
    // Null until section() first runs. entree() dereferences it without a check, so a section must
    // be opened before any entry is added.
    QGridLayout* grille = nullptr;
    int n = 0;
    // Captures by reference so that it can swap in a new grid and restart the counter; entries
    // added afterwards land in the latest section, from its top left cell.
    const auto section = [&](const QString& titre) {
        auto* t = new QLabel(traduire(titre));
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        l->addWidget(t);
        grille = new QGridLayout();
        grille->setHorizontalSpacing(8);
        l->addLayout(grille);
        n = 0;
    };
    // The key serves as the button's object name and as the value executerMenu compares, so
    // renaming one here requires the same change there, and in changerStatutCuisine for the
    // kitchen keys.
    const auto entree = [&](const QString& cle, const QString& texte, bool actif, std::optional<IconeKit> ic = std::nullopt,
                            bool rouge = false) {
        auto* b = new QPushButton(texte);
        b->setObjectName(cle);
        definirRoleBouton(b, RoleBouton::Contour);
        b->setMinimumHeight(44);
        if (ic)
            b->setIcon(iconeKit(*ic, rouge ? couleurErreur() : QColor()));
        if (rouge)
            definirDestructif(b, true);
        // A busy screen disables every entry, whatever its own condition.
        b->setEnabled(actif && !occupe_);
        connect(b, &QPushButton::clicked, d, [d, cle] {
            // Stored before accept(), which emits accepted and so runs the handler that reads this
            // property.
            d->setProperty("cle", cle);
            d->accept();
        });
        // Fills two columns row by row: entry 0 goes to row 0, column 0, entry 1 to row 0, column
        // 1, and entry 2 to row 1, column 0.
        grille->addWidget(b, n / 2, n % 2);
        ++n;
    };
    section(QStringLiteral("Commande"));
    // An id of 0 stands for no current order, so there is nothing to send.
    entree(QStringLiteral("cuisine"), texteCle(QStringLiteral("send_kitchen")), c.id != 0);
    // A feature that is switched off removes its button instead of greying it. The counter moves
    // only when a button is added, so no gap appears: without hold, delete takes position 1
    // instead of 2.
    if (donnees_.fonctionnalites.miseAttente)
        entree(QStringLiteral("attente"), texteCle(QStringLiteral("put_on_hold")), c.id != 0, IconeKit::Pause);
    if (donnees_.fonctionnalites.supprimeVente)
        entree(QStringLiteral("supprimer"), texteCle(QStringLiteral("delete")), c.id != 0, IconeKit::Supprimer, true);
    section(QStringLiteral("Cuisine et service"));
    // The status decides which steps are open: "en_preparation" allows ready and served, "prete"
    // allows served alone, and "servie" allows collection alone. An order can thus go from
    // preparation to served without being marked ready.
    entree(QStringLiteral("pret"), texteCle(QStringLiteral("ready")), s == u"en_preparation");
    entree(QStringLiteral("servi"), texteCle(QStringLiteral("served")), s == u"en_preparation" || s == u"prete", IconeKit::Valide);
    entree(QStringLiteral("encaisser"), texteCle(QStringLiteral("to_collect")), s == u"servie");
    section(QStringLiteral("Tables"));
    // The table entries do not depend on a current order. History, which does need one, tests the
    // id when it is run.
    entree(QStringLiteral("changer"), texteCle(QStringLiteral("change_table")), true);
    entree(QStringLiteral("surplace"), texteCle(QStringLiteral("switch_dine_in")), true);
    entree(QStringLiteral("emporter"), texteCle(QStringLiteral("new_takeaway")), true);
    entree(QStringLiteral("liberer"), texteCle(QStringLiteral("free_table")), true, IconeKit::Calendrier);
    entree(QStringLiteral("fusionner"), texteCle(QStringLiteral("merge_tables")), true);
    entree(QStringLiteral("separer"), texteCle(QStringLiteral("split_tables")), true);
    entree(QStringLiteral("transferer"), texteCle(QStringLiteral("transfer_waiter")), true, IconeKit::Groupe);
    entree(QStringLiteral("historique"), texteCle(QStringLiteral("order_history")), true);
    section(QStringLiteral("Précommande"));
    entree(QStringLiteral("precommande_creer"), texteCle(QStringLiteral("to_preorder")), true, IconeKit::Fichier);
    entree(QStringLiteral("precommande_recuperer"), texteCle(QStringLiteral("retrieve_preorder")), true);
    // Enabled only if a form factory was supplied in the options; ouvrirParametresPrecommande
    // tests the same condition.
    entree(QStringLiteral("precommande_params"), texteCle(QStringLiteral("preorder_settings")),
          static_cast<bool>(options_.formulairePrecommandes));
    auto* defile = new QScrollArea();
    // Lets the content follow the width of the scroll area, which matters because horizontal
    // scrolling is turned off just below.
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    defile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defile->setWidget(corps);
    defile->setMinimumSize(520, 420);
    d->definirContenu(defile);
    // Rejecting leaves the accepted signal silent, so closing this way runs no action.
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    return d;
}

// Opens a freshly built menu and hands the chosen key to executerMenu once the dialog has been
// accepted.
void EcranCaisseResto::ouvrirMenuActions()
{
    if (occupe_)
        return;
    DialogueAlerte* d = construireMenuActions();
    connect(d, &QDialog::accepted, this, [this, d] {
        // The key is copied out now because the menu deletes itself on closing and may be gone
        // when the timer fires.
        const QString cle = d->property("cle").toString();
        // After the menu has gone, so that the flow's dialogs are not stacked over it.
        QTimer::singleShot(0, this, [this, cle] { executerMenu(cle); });
    });
    d->open();
}

// Maps a menu key to its flow. Some branches start work at once, others first ask for a table, a
// confirmation or a code. An unknown key matches no branch and does nothing.
void EcranCaisseResto::executerMenu(const QString& cle)
{
    // A copy, so the id, table and sale number used below stay those of the order at the time of
    // the choice, even if donnees_ changes while a branch runs.
    const CommandeResto c = donnees_.commande;
    if (cle == u"cuisine")
        envoyerEnCuisine();
    else if (cle == u"pret" || cle == u"servi" || cle == u"encaisser")
        changerStatutCuisine(cle);
    else if (cle == u"emporter")
        executer([s = service_]() mutable {
            s.nouvelleCommandeAEmporter();
            // The follow-up forgets the chosen table. Deleting an order and creating or retrieving
            // a pre-order do the same, since the earlier choice no longer belongs to the order on
            // screen.
            return QStringLiteral("Nouvelle commande à emporter créée");
        }, [this] { tableChoisie_.reset(); });
    else if (cle == u"transferer")
        demanderTransfert();
    else if (cle == u"attente")
        executer([s = service_, id = c.id]() mutable { return s.mettreEnAttente(id); });
    else if (cle == u"supprimer") {
        // Deletion is the one branch here that asks for confirmation. Rejecting the question
        // leaves the order untouched.
        auto* q = construireQuestionSuppression(
            this, QStringLiteral("Supprimer la commande ?"),
            traduire(QStringLiteral("Les articles non envoyés sont supprimés ; ceux déjà en cuisine sont conservés comme annulés.")));
        q->setObjectName(QStringLiteral("questionSupprimerCommande"));
        // The confirm button is looked up by object name to give it an explicit verb; if it is not
        // found, the question keeps its default wording.
        if (auto* oui = q->findChild<QPushButton*>(QStringLiteral("oui")))
            oui->setText(traduire(QStringLiteral("Supprimer")));
        connect(q, &QDialog::accepted, this, [this] {
            // The service is copied when the user confirms, not when the question opens.
            // supprimerCommande takes no id, so the order it acts on comes from that copy.
            executer([s = service_]() mutable {
                s.supprimerCommande();
                return QStringLiteral("Commande supprimée.");
            }, [this] { tableChoisie_.reset(); });
        });
        q->open();
    } else if (cle == u"changer")
        demanderTable(QStringLiteral("Changer de table"), c.tableId, false,
                      [this](const TableResto& t) { demanderModeChangementTable(t); });
    else if (cle == u"surplace")
        demanderTable(QStringLiteral("Passer sur place"), std::nullopt, true, [this](const TableResto& t) {
            // Only the table's id is captured: t is a reference passed to the callback and must
            // not be relied on once the work runs later. Freeing and splitting tables follow the
            // same pattern.
            executer([s = service_, id = t.id]() mutable { return s.passerSurPlace(id); });
        });
    else if (cle == u"liberer")
        demanderTable(QStringLiteral("Libérer une table"), std::nullopt, false, [this](const TableResto& t) {
            executer([s = service_, id = t.id]() mutable { return s.libererTable(id); });
        });
    else if (cle == u"fusionner")
        demanderTable(QStringLiteral("Table principale"), std::nullopt, true, [this](const TableResto& t) { demanderFusion(t); });
    else if (cle == u"separer")
        demanderTable(QStringLiteral("Séparer les tables fusionnées sur…"), std::nullopt, false, [this](const TableResto& t) {
            executer([s = service_, id = t.id]() mutable {
                s.separerTables(id);
                return QStringLiteral("Tables séparées.");
            });
        });
    else if (cle == u"historique") {
        // The history entry stays enabled without an order, so the missing id is caught here and
        // the choice has no effect.
        if (!c.id)
            return;
        // Uses executerAsync directly because the result is a list to display, whereas the work
        // given to executer in this method returns a message.
        executerAsync(
            this, [s = service_, id = c.id]() mutable { return s.historiqueCommande(id); },
            [this, c](const QList<EvenementCommande>& h) {
                auto* d = new DialogueAlerte(this);
                d->setObjectName(QStringLiteral("dialogueHistorique"));
                d->setAttribute(Qt::WA_DeleteOnClose);
                // The sale number comes from the captured copy, so the title names the same order
                // whose events were requested.
                d->definirTitre(traduire(QStringLiteral("Historique de ")) + c.numvente);
                auto* corps = new QWidget();
                auto* l = new QVBoxLayout(corps);
                if (h.isEmpty())
                    l->addWidget(new QLabel(traduire(QStringLiteral("Aucun événement."))));
                // An event of rank 3 is labelled "V3". The user follows the date after a bullet
                // when one is recorded; otherwise the date stands alone.
                for (const EvenementCommande& e : h)
                    l->addWidget(ligneReglage(new QLabel(QStringLiteral("V%1").arg(e.rang)), e.libelle,
                                              formaterMoment(e.date) + (e.utilisateur ? QStringLiteral("  •  ") + *e.utilisateur : QString()), {}));
                d->definirContenu(corps);
                d->definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [d] { d->reject(); })});
                d->open();
            },
            [](std::exception_ptr) {});
    } else if (cle == u"precommande_creer") {
        // The menu entry is enabled for everyone, so the right is tested here, before any work
        // starts. Retrieval requires the same right.
        if (!aLeDroitCourant(QStringLiteral("caisse.precommande.gerer"))) {
            afficherMessage(this, refusDroitTexte(), true);
            return;
        }
        if (!c.id)
            return;
        executer([s = service_, base = &base_]() mutable {
            // Checked inside the work, just before creation. The exception skips creerPrecommande,
            // so a disabled feature leaves the order as it was.
            if (!ServicePrecommandes(*base).estActivePour(QStringLiteral("resto")))
                throw ErreurMetier(traduire(QStringLiteral("Les précommandes sont désactivées pour la caisse restaurant.")));
            const auto [code, total] = s.creerPrecommande();
            // Passing both values in one arg() call substitutes them in a single pass, so a
            // percent sign inside the code cannot be taken for a placeholder.
            return QStringLiteral("Précommande créée : code %1 (%2). Remettez ce code au client.").arg(code, montantCaisse(double(total)));
        }, [this] { tableChoisie_.reset(); });
    } else if (cle == u"precommande_params") {
        ouvrirParametresPrecommande();
    } else if (cle == u"precommande_recuperer") {
        if (!aLeDroitCourant(QStringLiteral("caisse.precommande.gerer"))) {
            afficherMessage(this, refusDroitTexte(), true);
            return;
        }
        auto* d = new DialogueAlerte(this);
        d->setObjectName(QStringLiteral("dialogueCodePrecommande"));
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->definirTitre(traduire(QStringLiteral("Récupérer une précommande")));
        // The lambda is called on the spot to build options that differ from the defaults only by
        // the focus, so the code can be typed straight away.
        auto* champ = champSaisie(traduire(QStringLiteral("Code de la précommande")), {}, [] { OptionsChamp o; o.focus = true; return o; }());
        champ->setObjectName(QStringLiteral("codePrecommande"));
        d->definirContenu(champ);
        d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                           bouton(traduire(QStringLiteral("Rechercher")), RoleBouton::Plein, [this, d, champ] {
                               // Read before accept(), because closing the dialog schedules its
                               // deletion together with the field.
                               const QString code = champ->texte().trimmed();
                               d->accept();
                               // Spaces alone trim down to nothing: the dialog has already closed
                               // and no search is started.
                               if (code.isEmpty())
                                   return;
                               executer([s = service_, code]() mutable {
                                   s.recupererPrecommande(code);
                                   return QStringLiteral("Précommande récupérée : la commande à emporter est prête à être encaissée.");
                               }, [this] { tableChoisie_.reset(); });
                           })});
        d->open();
    }
}

// ---- dialogs ------------------------------------------------------------

void EcranCaisseResto::ouvrirParametresPrecommande()
{
    // Without a factory there is no form to show, so the method ends silently, before the right is
    // even tested.
    if (!options_.formulairePrecommandes)
        return;
    // This is a different right from the one for creating or retrieving pre-orders, so a user
    // allowed to do those can still be refused here.
    if (!aLeDroitCourant(QStringLiteral("societe.edit"))) {
        afficherMessage(this, refusDroitTexte(), true);
        return;
    }
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueParametresPrecommande"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Précommandes")));
    // The settings module's own form; saving checks the right again.
    QWidget* formulaire = options_.formulairePrecommandes(base_);
    formulaire->setMinimumSize(440, 460);
    d->definirContenu(formulaire);
    // Close is the sole action offered: nothing is read back from the form here, as saving belongs
    // to the form itself.
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    d->open();
}
