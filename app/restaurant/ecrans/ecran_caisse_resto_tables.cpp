// The restaurant till's tables: choosing, merging, moving, transferring and held orders.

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

// Offers the loaded tables in a list and hands the one clicked to choix. Inactive tables are left
// out, as are the table whose id is in exclure and, with libresSeulement, those whose status is
// not "libre". The function returns as soon as the dialog is open, so the caller continues its
// work inside choix, which is not called if the dialog is closed without a click.
void EcranCaisseResto::demanderTable(const QString& titre, std::optional<qint64> exclure, bool libresSeulement,
                                     std::function<void(const TableResto&)> choix)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueChoixTable"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(titre));
    auto* liste = new QListWidget();
    liste->setMinimumSize(360, 300);
    QList<TableResto> candidates;
    for (const TableResto& t : donnees_.tables) {
        if (t.statut == u"inactive" || (exclure && t.id == *exclure) || (libresSeulement && t.statut != u"libre"))
            continue;
        // Grows in step with the list widget, one entry per row, so that a row number is also an
        // index here. With tables A (inactive), B and C, row 0 is B and row 1 is C; indexing
        // donnees_.tables by row would give A for the first row.
        candidates << t;
        auto* item = new QListWidgetItem(nomTable(t) + u'\n' + traduire(libelleStatutTable(t.statut)));
        item->setData(Qt::UserRole, t.numeroTable);
        liste->addItem(item);
    }
    // Everything is captured by value because the click comes after this function has returned and
    // its locals are gone.
    connect(liste, &QListWidget::itemClicked, d, [d, liste, candidates, choix](QListWidgetItem* item) {
        // The table is copied out before the dialog closes, and choix runs last, so a callback
        // that opens another dialog does so once this one has been accepted.
        const TableResto t = candidates.value(liste->row(item));
        d->accept();
        choix(t);
    });
    d->definirContenu(liste);
    d->open();
}

// ---- actions ------------------------------------------------------------

void EcranCaisseResto::choisirTable(const TableResto& table)
{
    // The right is tested before anything changes: a refusal leaves tableChoisie_ as it was and
    // does not reach the service.
    if (!aLeDroitCourant(QStringLiteral("restaurants.caisse"))) {
        afficherMessage(this, refusDroitTexte(), true);
        return;
    }
    tableChoisie_ = table.id;
    // The work gets its own copies of the service and the table, so it does not depend on the
    // caller's reference. The mutable keyword makes the captured service copy modifiable; the
    // other calls to executer here follow the same pattern.
    executer([s = service_, table]() mutable {
        s.selectionnerTable(table.id);
        return traduire(QStringLiteral("Table ")) + table.numeroTable + traduire(QStringLiteral(" sélectionnée."));
    });
}

// Draws the table plan from the data already loaded, without a new read. Inactive and merged
// tables get no button. A click leads either straight to choisirTable or, when an open order sits
// at another table, to demanderModeChangementTable.
void EcranCaisseResto::ouvrirTables()
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueTables"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(texteCle(QStringLiteral("tables_title")));
    auto* corps = new QWidget();
    corps->setMinimumSize(620, 420);
    auto* g = new QGridLayout(corps);
    int n = 0;
    for (const TableResto& t : donnees_.tables) {
        if (t.statut == u"inactive" || t.statut == u"fusionnee")
            continue;
        auto* b = new QPushButton(nomTable(t) + u'\n' + traduire(libelleStatutTable(t.statut)));
        b->setObjectName(QStringLiteral("table_%1").arg(t.numeroTable));
        b->setMinimumSize(130, 70);
        QColor fond = couleurStatutTable(t.statut);
        // The border colour is copied before the alpha is lowered, so the border stays opaque
        // around a fill at 12 %.
        const QColor bord = fond;
        fond.setAlphaF(0.12);
        const bool courante = donnees_.commande.tableId == t.id;
        // The fill is written as HexArgb because the default form of name() drops the alpha. The
        // table of the current order stands out by a 3 px orange border instead of 1 px in its
        // status colour.
        b->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:%2px solid %3;border-radius:10px;}")
                             .arg(fond.name(QColor::HexArgb))
                             .arg(courante ? 3 : 1)
                             .arg(courante ? QStringLiteral("#E67E22") : bord.name()));
        // The table is the one drawn on the button, but the current order is read at the moment of
        // the click. With an order open at table id 3, clicking id 5 asks what to do with that
        // order, while clicking id 3 selects it directly. An order without a table, or no order at
        // all, also goes straight to choisirTable.
        connect(b, &QPushButton::clicked, this, [this, d, t] {
            d->accept();
            if (donnees_.commande.id && donnees_.commande.tableId && donnees_.commande.tableId != t.id)
                demanderModeChangementTable(t);
            else
                choisirTable(t);
        });
        // Here n counts the tables shown, not those scanned, so skipped tables leave no hole in
        // the four columns. The sixth button has n = 5 and lands in row 1, column 1.
        g->addWidget(b, n / 4, n % 4);
        ++n;
    }
    // Also reached when tables exist but all of them are inactive or merged.
    if (n == 0) {
        auto* vide = new QLabel(traduire(QStringLiteral("Aucune table : créez-la d'abord dans « Restaurant › Tables ».")));
        vide->setObjectName(QStringLiteral("tablesVides"));
        vide->setAlignment(Qt::AlignCenter);
        vide->setWordWrap(true);
        g->addWidget(vide, 0, 0);
    }
    d->definirContenu(corps);
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    d->open();
}

// Lets the user tick the free tables to join to principale, which is itself kept out of the
// choices. The merge goes to the service as one call with the main id and the list of ticked ids.
void EcranCaisseResto::demanderFusion(const TableResto& principale)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueFusion"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Fusionner avec ")) + principale.numeroTable);
    auto* corps = new QWidget();
    auto* l = new QVBoxLayout(corps);
    // Ties each box to its table id, so the ids can be collected without reading the labels back.
    QList<QPair<QCheckBox*, qint64>> cases;
    for (const TableResto& x : donnees_.tables)
        if (x.statut == u"libre" && x.id != principale.id) {
            auto* b = new QCheckBox(traduire(QStringLiteral("Table ")) + x.numeroTable);
            b->setObjectName(QStringLiteral("fusion_") + x.numeroTable);
            l->addWidget(b);
            cases << qMakePair(b, x.id);
        }
    d->definirContenu(corps);
    d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(traduire(QStringLiteral("Fusionner")), RoleBouton::Plein, [this, d, cases, id = principale.id] {
                           // The boxes are read before accept(), since the dialog is deleted on
                           // closing. From there on only plain ids travel into the work given to
                           // executer, which touches no widget.
                           QList<qint64> ids;
                           for (const auto& [b, t] : cases)
                               if (b->isChecked())
                                   ids << t;
                           d->accept();
                           executer([s = service_, id, ids]() mutable {
                               s.fusionnerTables(id, ids);
                               return QStringLiteral("Tables fusionnées.");
                           });
                       })});
    d->open();
}

// Asks what becomes of the open order when the user picks another table in ouvrirTables. Both
// answers call changerTable with the same table id and differ only in the mode code, "changer" or
// "nouvelle_commande".
void EcranCaisseResto::demanderModeChangementTable(const TableResto& table)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueModeTable"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Vers la table ")) + table.numeroTable);
    auto* corps = new QWidget();
    auto* l = new QVBoxLayout(corps);
    for (const auto& [mode, texte] : {qMakePair(QStringLiteral("changer"), QStringLiteral("Déplacer cette commande")),
                                      qMakePair(QStringLiteral("nouvelle_commande"),
                                                QStringLiteral("Mettre celle-ci en attente et ouvrir une nouvelle commande"))}) {
        auto* b = bouton(texte, RoleBouton::Tonal, [this, d, mode, id = table.id] {
            d->accept();
            // The text returned by changerTable is passed on as it is, where choisirTable and the
            // merge compose their own.
            executer([s = service_, id, mode]() mutable { return s.changerTable(id, mode); });
        });
        b->setObjectName(QStringLiteral("mode_") + mode);
        l->addWidget(b);
    }
    d->definirContenu(corps);
    d->open();
}

// Works in two stages: the active users are read first, and the dialog is built in the callback
// that receives them. If the reading fails, no dialog opens and the error is shown.
void EcranCaisseResto::demanderTransfert()
{
    // The order id is fixed here because the current order may change while the users load or the
    // dialog is open; the transfer must concern the order it was asked for. An id of zero means
    // there is no order to transfer.
    const qint64 venteId = donnees_.commande.id;
    if (!venteId)
        return;
    // A pointer to the database is captured rather than the screen, so the reading builds its own
    // service and uses no member of the screen.
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b] { return ServicePanierCaisse(*b).listerUtilisateursActifs(); },
        [this, venteId](const QList<ChoixIdLibelle>& utilisateurs) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueTransfert"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Transférer la commande à…")));
            auto* corps = new QWidget();
            auto* l = new QVBoxLayout(corps);
            for (const ChoixIdLibelle& c : utilisateurs) {
                // The user at the till is not offered as a recipient of the order.
                if (c.id == utilisateur())
                    continue;
                auto* bt = new QPushButton(c.libelle);
                connect(bt, &QPushButton::clicked, d, [this, d, venteId, id = c.id] {
                    d->accept();
                    executer([s = service_, venteId, id]() mutable {
                        s.transfererCommande(venteId, id);
                        return QStringLiteral("Commande transférée.");
                    });
                });
                bt->setObjectName(QStringLiteral("serveur_%1").arg(c.id));
                l->addWidget(bt);
            }
            d->definirContenu(corps);
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

// Lists the held orders from donnees_.enAttente, so the count in the title and the rows come from
// the same data. Resuming or deleting closes the dialog first and then sends the order id to the
// service, so a list that is about to change does not stay on display.
void EcranCaisseResto::ouvrirCommandesEnAttente()
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueEnAttente"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(texteCle(QStringLiteral("held_orders")) + QStringLiteral(" (%1)").arg(donnees_.enAttente.size()));
    auto* corps = new QWidget();
    corps->setMinimumSize(520, 380);
    auto* l = new QVBoxLayout(corps);
    if (donnees_.enAttente.isEmpty())
        l->addWidget(texteCentre(texteCle(QStringLiteral("no_held_order"))));
    for (const CommandeEnAttenteResto& c : donnees_.enAttente) {
        // Only the id is captured: c refers to an element of donnees_, which may have been
        // replaced by the time of the click.
        auto* reprendre = bouton(traduire(QStringLiteral("Reprendre")), RoleBouton::Tonal, [this, d, id = c.id] {
            d->accept();
            executer([s = service_, id]() mutable { return s.reprendreCommande(id); });
        });
        reprendre->setObjectName(QStringLiteral("reprendre"));
        auto* supprimer = boutonIcone(iconeKit(IconeKit::Supprimer), texteCle(QStringLiteral("delete")), [this, d, id = c.id] {
            d->accept();
            executer([s = service_, id]() mutable { return s.supprimerCommandeEnAttente(id); });
        });
        supprimer->setObjectName(QStringLiteral("supprimerEnAttente"));
        // The heading tells where the order belongs: with table number "4" it reads "Table 4 — "
        // and the total, and without a table number it reads "À emporter".
        l->addWidget(ligneReglage(nullptr,
                                  (c.numeroTable ? traduire(QStringLiteral("Table ")) + *c.numeroTable : traduire(QStringLiteral("À emporter")))
                                      + QStringLiteral(" — ") + montantCaisse(c.total),
                                  QStringLiteral("%1 ").arg(c.nombreArticles) + traduire(QStringLiteral("article(s)")) + QStringLiteral(" • ")
                                      + c.heure,
                                  {reprendre, supprimer}));
    }
    l->addStretch(1);
    d->definirContenu(corps);
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    d->open();
}
