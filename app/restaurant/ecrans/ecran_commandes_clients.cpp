/*
 * Shows customer orders one page at a time under a status, table, period, search and lateness
 * filter, and lets staff act on them. A filter change goes through filtrer, which stores the
 * filters, prepares a new reading with them and reloads; the result replaces donnees_, from which
 * construireContenu draws the page. Actions that change an order go through executerEtRecharger,
 * so the list and the counts are read again afterwards. The history and the kitchen ticket change
 * nothing here and use a plain asynchronous read without reloading. Cancelling, deleting and
 * emptying first ask in a dialog.
 */
#include "restaurant/ecrans/ecran_commandes_clients.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "restaurant/services/ticket_cuisine_pdf.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One right governs the row actions that change an order and the emptying of the history. The
// ticket and the history of an order do not ask for it.
const QString droitCaisse = QStringLiteral("restaurants.caisse");

} // namespace

// The reading must be defined before demarrer() starts the screen. With the default filters, the
// first load shows the waiting orders of the whole period. Both services work on the same
// database; caisse_ serves only to put an order into the till's cart.
EcranCommandesClients::EcranCommandesClients(QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), service_(base), caisse_(base)
{
    setObjectName(QStringLiteral("ecranCommandesClients"));
    lireSelonFiltres();
    demarrer();
}

// Has to be called again after each change of filtres_, since the reading keeps the values it was
// given. One load brings the counts for the status chips, the tables for the combo box and the
// requested page of orders, so the three are replaced together.
void EcranCommandesClients::lireSelonFiltres()
{
    definirLecture(
        [s = service_, f = filtres_]() mutable {
            Donnees d;
            d.comptes = s.compterParStatut();
            d.tables = s.listerTables();
            d.page = s.listerCommandes(f.enRetardSeulement, f.page, f.periode, f.recherche, f.statut, f.tableId);
            return d;
        },
        [this](Donnees d) { donnees_ = std::move(d); });
}

// The order matters: recharger() before lireSelonFiltres() would repeat the reading with the
// previous filters.
void EcranCommandesClients::filtrer(const Filtres& f)
{
    filtres_ = f;
    lireSelonFiltres();
    recharger();
}

// Builds the whole page anew from donnees_ and filtres_. The handlers share one pattern: copy the
// current filters, change one criterion and pass the copy to filtrer, so the other criteria
// survive. Those that change a criterion also go back to page 0, because the new result may have
// fewer pages than the one on display.
QWidget* EcranCommandesClients::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 10);
    const Filtres f = filtres_;
    auto* puces = new QHBoxLayout();
    for (const auto& [code, libelle] : statutsCommandeClient()) {
        // A status missing from comptes shows (0), the default that value() returns.
        auto* b = bouton(libelle + QStringLiteral(" (%1)").arg(donnees_.comptes.value(code)),
                         f.statut == code ? RoleBouton::Tonal : RoleBouton::Contour, [this, code] {
                             Filtres n = filtres_;
                             n.statut = code;
                             n.page = 0;
                             filtrer(n);
                         });
        b->setObjectName(QStringLiteral("puce_") + code);
        puces->addWidget(b);
    }
    puces->addStretch(1);
    colonne->addLayout(puces);

    auto* barre = new QHBoxLayout();
    auto* recherche = new QLineEdit(f.recherche);
    recherche->setObjectName(QStringLiteral("recherche"));
    recherche->setPlaceholderText(traduire(QStringLiteral("Client, note, table, produit…")));
    recherche->setFixedWidth(240);
    // The search starts on Enter, not at each keystroke, because it leads to a new reading and
    // rebuilds the page. Text typed without Enter is not yet part of the filters.
    connect(recherche, &QLineEdit::returnPressed, this, [this, recherche] {
        Filtres n = filtres_;
        n.recherche = recherche->text();
        n.page = 0;
        filtrer(n);
    });
    barre->addWidget(recherche);
    auto* tables = new QComboBox();
    tables->setObjectName(QStringLiteral("tables"));
    // The empty QVariant marks the entry that stands for no table filter; the handler below turns
    // it back into nullopt.
    tables->addItem(traduire(QStringLiteral("Toutes les tables")), QVariant());
    for (const auto& [id, libelle] : donnees_.tables)
        tables->addItem(libelle, id);
    // findData returns -1 for a table that is not in the list, and qMax then falls back to the
    // first entry.
    tables->setCurrentIndex(f.tableId ? qMax(0, tables->findData(*f.tableId)) : 0);
    // The activated signal comes only from a choice by the user, so setting the index above does
    // not start a reload.
    connect(tables, &QComboBox::activated, this, [this, tables](int i) {
        Filtres n = filtres_;
        n.tableId = tables->itemData(i).isNull() ? std::nullopt : std::optional(tables->itemData(i).toLongLong());
        n.page = 0;
        filtrer(n);
    });
    barre->addWidget(tables);
    auto* periodes = new QComboBox();
    periodes->setObjectName(QStringLiteral("periode"));
    periodes->addItem(traduire(QStringLiteral("Toute la période")), QStringLiteral("tout"));
    periodes->addItem(traduire(QStringLiteral("Aujourd'hui")), QStringLiteral("aujourd_hui"));
    periodes->addItem(traduire(QStringLiteral("7 derniers jours")), QStringLiteral("7_jours"));
    // An unknown period code falls back to the first entry, as for the tables.
    periodes->setCurrentIndex(qMax(0, periodes->findData(f.periode)));
    connect(periodes, &QComboBox::activated, this, [this, periodes](int i) {
        Filtres n = filtres_;
        n.periode = periodes->itemData(i).toString();
        n.page = 0;
        filtrer(n);
    });
    barre->addWidget(periodes);
    // The lateness filter is offered only among waiting orders. The button toggles it, and its
    // filled style shows that it is on.
    if (f.statut == u"en_attente") {
        auto* retard = bouton(traduire(QStringLiteral("En retard")), f.enRetardSeulement ? RoleBouton::Tonal : RoleBouton::Contour, [this] {
            Filtres n = filtres_;
            n.enRetardSeulement = !n.enRetardSeulement;
            n.page = 0;
            filtrer(n);
        });
        retard->setObjectName(QStringLiteral("enRetard"));
        barre->addWidget(retard);
    }
    barre->addWidget(boutonIcone(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Actualiser")), [this] { recharger(); }));
    barre->addStretch(1);
    // Emptying is offered for waiting and cancelled orders only, and without the right the button
    // stays visible but disabled.
    if (f.statut == u"en_attente" || f.statut == u"annulee") {
        // The explicit this-> is needed: inside this initialiser the bare name vider already means
        // the button being declared, not the method.
        auto* vider = bouton(traduire(QStringLiteral("Vider l'historique")), RoleBouton::Texte, [this] { this->vider(); });
        vider->setObjectName(QStringLiteral("vider"));
        vider->setEnabled(aLeDroitCourant(droitCaisse));
        barre->addWidget(vider);
    }
    colonne->addLayout(barre);

    const bool droit = aLeDroitCourant(droitCaisse);
    // The row builder captures this list by value and so does not depend on donnees_, which a
    // reload replaces. QList shares its contents between copies, so this costs little.
    const QList<CommandeClient> commandes = donnees_.page.commandes;
    const QString devise = ContexteDevises::instance().codeBase();
    colonne->addWidget(carteListe(int(commandes.size()), [=, this](int i) -> QWidget* {
        const CommandeClient c = commandes.at(i);
        // The title gives the table first and adds the customer only when a name that is not empty
        // was left.
        QString titre = c.libelleTable.value_or(QStringLiteral("Table ?"));
        if (c.nomClient && !c.nomClient->isEmpty())
            titre += QStringLiteral(" — ") + *c.nomClient;
        QString sous = formaterMoment(c.creeLe);
        if (c.tempsEstimeMinutes)
            sous += QStringLiteral(" • %1").arg(*c.tempsEstimeMinutes) + traduire(QStringLiteral(" min estimées"));
        sous += QStringLiteral(" • %1").arg(c.lignes.size()) + traduire(QStringLiteral(" article(s) • ")) + formaterMontant(c.totalCommande())
                + u' ' + devise;
        if (c.motifAnnulation)
            sous += QStringLiteral(" • ") + *c.motifAnnulation;
        QStringList details;
        if (c.notes && !c.notes->isEmpty())
            details << traduire(QStringLiteral("Note : ")) + *c.notes;
        for (const LigneCommandeClient& l : c.lignes)
            details << l.libelle + QStringLiteral("  %1 × ").arg(l.quantite) + ContexteDevises::instance().formater(l.prixUnitaireIndicatif)
                           + QStringLiteral(" = ") + ContexteDevises::instance().formater(l.totalLigne());
        if (c.traiteePar)
            details << traduire(QStringLiteral("Traitée par ")) + *c.traiteePar
                           + (c.traiteeLe ? traduire(QStringLiteral(" le ")) + formaterMoment(*c.traiteeLe) : QString());
        QList<QWidget*> actions;
        // Adds one icon button to the row. Its captures by reference hold because it is called
        // only while this row is being built; the handler f is moved into the button and must
        // therefore capture by value.
        auto action = [&](const QIcon& icone, const QString& texte, const QString& nom, bool besoinDroit, std::function<void()> f) {
            auto* b = boutonIcone(icone, traduire(texte), std::move(f));
            b->setObjectName(nom);
            // An action that needs no right is always enabled; one that does follows droit.
            b->setEnabled(!besoinDroit || droit);
            actions << b;
        };
        // The status decides the buttons. A waiting order gets accept, cancel, ticket, history and
        // delete; an accepted one gets add to cart, ticket, history and delete; one with status
        // "recuperee" keeps only ticket and history.
        if (c.statut == u"en_attente")
            action(iconeKit(IconeKit::Valide), QStringLiteral("Accepter"), QStringLiteral("accepter"), true, [this, id = c.id] { accepter(id); });
        if (c.statut == u"acceptee")
            action(iconeKit(IconeKit::Ajouter), QStringLiteral("Ajouter au panier"), QStringLiteral("ajouterPanier"), true,
                   [this, id = c.id] { ajouterAuPanier(id); });
        // The whole order is captured, not just its id, because the cancellation dialog names the
        // table in its title.
        if (c.statut == u"en_attente")
            action(iconeKit(IconeKit::Effacer), QStringLiteral("Annuler"), QStringLiteral("annuler"), true, [this, c] { annuler(c); });
        action(iconeKit(IconeKit::Fichier), QStringLiteral("Ticket cuisine"), QStringLiteral("ticket"), false,
               [this, id = c.id] { afficherTicket(id); });
        action(iconeKit(IconeKit::Calendrier), QStringLiteral("Historique"), QStringLiteral("historique"), false,
               [this, id = c.id] { afficherHistorique(id); });
        if (c.statut != u"recuperee")
            action(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"), QStringLiteral("supprimer"), true,
                   [this, id = c.id] { supprimer(id); });
        auto* ligne = ligneReglage(iconeTete(iconeKit(c.enRetard ? IconeKit::Avertissement : IconeKit::Fichier)), titre,
                                   sous + (details.isEmpty() ? QString() : u'\n' + details.join(u'\n')), actions);
        ligne->setObjectName(QStringLiteral("commande_%1").arg(c.id));
        return ligne;
    }, traduire(QStringLiteral("Aucune commande.")), 30), 1);

    // Rounds up to pages of 30 and never goes below one: 60 orders give 89 / 30 = 2 pages, 61 give
    // 90 / 30 = 3, and none gives 0, raised to 1 so that the footer reads "1 / 1".
    const qint64 pages = qMax<qint64>(1, (donnees_.page.total + 29) / 30);
    auto* pied = new QHBoxLayout();
    pied->addStretch(1);
    pied->addWidget(new QLabel(QStringLiteral("%1").arg(donnees_.page.total) + traduire(QStringLiteral(" commande(s)"))));
    auto* prec = boutonIcone(iconeKit(IconeKit::Precedent), traduire(QStringLiteral("Précédent")), [this] {
        Filtres n = filtres_;
        // Pages count from 0 in the filters and from 1 on screen. The floor at 0 keeps the page
        // from becoming negative.
        n.page = qMax(0, n.page - 1);
        filtrer(n);
    });
    prec->setEnabled(f.page >= 1);
    pied->addWidget(prec);
    pied->addWidget(new QLabel(QStringLiteral("%1 / %2").arg(f.page + 1).arg(pages)));
    auto* suiv = boutonIcone(iconeKit(IconeKit::Suivant), traduire(QStringLiteral("Suivant")), [this] {
        Filtres n = filtres_;
        ++n.page;
        filtrer(n);
    });
    // With 3 pages, the last has f.page = 2, and 2 + 1 < 3 is false, so the button is disabled
    // there.
    suiv->setEnabled(f.page + 1 < pages);
    pied->addWidget(suiv);
    colonne->addLayout(pied);
    return page;
}

// The work returns the message for the user; an order accepted this way leaves the waiting list at
// the reload that follows.
void EcranCommandesClients::accepter(qint64 id)
{
    executerEtRecharger([s = service_, id]() mutable {
        s.accepter(id);
        return QStringLiteral("Commande acceptée.");
    });
}

void EcranCommandesClients::ajouterAuPanier(qint64 id)
{
    // Both services are copied into the work. The message comes from ajouterAuPanier itself,
    // unlike the fixed text of accepter.
    executerEtRecharger([s = service_, c = caisse_, id]() mutable { return s.ajouterAuPanier(id, c); });
}

// The reasons are read first and the dialog is built when they arrive; c is copied along because
// the caller's reference may be gone by then.
void EcranCommandesClients::annuler(const CommandeClient& c)
{
    executerAsync(
        this, [s = service_]() mutable { return s.listerMotifsAnnulation(); },
        [this, c](const QList<MotifAnnulationResto>& motifs) {
            // Without a reason there is nothing to choose and no dialog opens. The call to
            // motifs.first() further down relies on this test.
            if (motifs.isEmpty())
                return;
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueAnnulationCommande"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Annuler la commande de ")) + c.libelleTable.value_or(traduire(QStringLiteral("la table")))
                            + QStringLiteral(" ?"));
            auto* corps = new QWidget();
            auto* l = new QVBoxLayout(corps);
            l->addWidget(new QLabel(traduire(QStringLiteral("Motif d'annulation"))));
            auto* liste = new QComboBox();
            liste->setObjectName(QStringLiteral("motif"));
            for (const MotifAnnulationResto& m : motifs)
                liste->addItem(m.libelle, m.id);
            l->addWidget(liste);
            auto* detail = champSaisie(traduire(QStringLiteral("Précisez le motif")));
            detail->setObjectName(QStringLiteral("detail"));
            // The first reason is selected while the combo box is being filled, before the signal
            // below is connected, so the initial state of the field has to be set by hand.
            detail->setVisible(motifs.first().estAutre);
            l->addWidget(detail);
            // Combo rows and motifs are in the same order, so the index serves both. An index of
            // -1 means no selection and hides the field.
            connect(liste, &QComboBox::currentIndexChanged, detail,
                    [detail, motifs](int i) { detail->setVisible(i >= 0 && motifs.at(i).estAutre); });
            d->definirContenu(corps);
            d->definirActions({bouton(traduire(QStringLiteral("Retour")), RoleBouton::Texte, [d] { d->reject(); }),
                               bouton(traduire(QStringLiteral("Annuler la commande")), RoleBouton::Plein, [this, d, liste, detail, c] {
                                   // The text and the reason are read before accept(), as the
                                   // dialog deletes itself and its fields on closing.
                                   const QString texte = detail->texte();
                                   const qint64 motif = liste->currentData().toLongLong();
                                   d->accept();
                                   executerEtRecharger([s = service_, id = c.id, texte, motif]() mutable {
                                       s.annuler(id, texte, motif);
                                       return QStringLiteral("Commande annulée.");
                                   });
                               })});
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessageLong(this, texteErreur(e), true); });
}

// Nothing is deleted until the user confirms; closing the dialog any other way leaves the order as
// it is.
void EcranCommandesClients::supprimer(qint64 id)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueSuppressionCommande"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Supprimer cette commande ?")));
    d->definirContenu(new QLabel(traduire(QStringLiteral("Elle sera retirée de la liste (action tracée dans le journal)."))));
    auto* oui = bouton(traduire(QStringLiteral("Supprimer")), RoleBouton::Plein, [this, d, id] {
        d->accept();
        executerEtRecharger([s = service_, id]() mutable {
            s.supprimer(id);
            return QStringLiteral("Commande supprimée.");
        });
    });
    // The button is kept in a variable so that it can be marked as destructive before it joins the
    // dialog's actions.
    definirDestructif(oui, true);
    d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }), oui});
    d->open();
}

void EcranCommandesClients::vider()
{
    // The status is fixed when the dialog opens, so the orders deleted are those of the status
    // named in the question, even if the filters change in the meantime.
    const QString statut = filtres_.statut;
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueVider"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Vider l'historique ?")));
    d->definirContenu(new QLabel(traduire(QStringLiteral("Toutes les commandes « %1 » seront supprimées."))
                                     .arg(traduire(libelleStatutCommandeClient(statut)))));
    auto* oui = bouton(traduire(QStringLiteral("Vider")), RoleBouton::Plein, [this, d, statut] {
        d->accept();
        executerEtRecharger([s = service_, statut]() mutable {
            // viderHistorique returns the number of orders removed, which goes into the message: 7
            // gives "7 commande(s) supprimée(s) de l'historique."
            return QStringLiteral("%1 commande(s) supprimée(s) de l'historique.").arg(s.viderHistorique(statut));
        });
    });
    definirDestructif(oui, true);
    d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }), oui});
    d->open();
}

// Reads the status changes of one order and shows them in the order the service returns them.
void EcranCommandesClients::afficherHistorique(qint64 id)
{
    executerAsync(
        this, [s = service_, id]() mutable { return s.lireHistoriqueStatuts(id); },
        [this](const QList<ChangementStatutCommande>& h) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueHistoriqueCommande"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Historique de la commande")));
            auto* corps = new QWidget();
            corps->setMinimumSize(420, 260);
            auto* l = new QVBoxLayout(corps);
            if (h.isEmpty())
                l->addWidget(new QLabel(traduire(QStringLiteral("Aucun changement de statut enregistré."))));
            // A change without a previous status shows a dash on the left of the arrow, and one
            // without a user is attributed to the customer.
            for (const ChangementStatutCommande& c : h)
                l->addWidget(ligneReglage(nullptr,
                                          (c.ancienStatut ? traduire(libelleStatutCommandeClient(*c.ancienStatut)) : QStringLiteral("—"))
                                              + QStringLiteral(" → ") + traduire(libelleStatutCommandeClient(c.nouveauStatut)),
                                          formaterMoment(c.date) + QStringLiteral(" • ") + c.utilisateur.value_or(traduire(QStringLiteral("client"))), {}));
            l->addStretch(1);
            d->definirContenu(corps);
            d->definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [d] { d->reject(); })});
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessageLong(this, texteErreur(e), true); });
}

void EcranCommandesClients::afficherTicket(qint64 id)
{
    executerAsync(
        this, [s = service_, id]() mutable { return s.preparerTicketCuisine(id); },
        [this](const TicketCuisine& t) {
            // The PDF is generated once, so the signal and the preview carry the same bytes.
            const QByteArray pdf = genererTicketCuisinePdf(t);
            // Sent before the preview opens, so directly connected receivers already have the
            // document by then.
            Q_EMIT ticketCuisinePret(pdf);
            (new ApercuPdf(this, traduire(QStringLiteral("Ticket cuisine")), nomFichierTicketCuisine(t), pdf))->open();
        },
        [this](std::exception_ptr e) { afficherMessageLong(this, texteErreur(e), true); });
}
