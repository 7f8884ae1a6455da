// The restaurant till's order: the dish grid, the order panel, its lines and its waiter.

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

using namespace ecran_caisse_resto;

// Shows the dishes and the current order, and turns taps on them into service calls that run off
// the UI thread. The grid and the waiter row are cached whole under a key of what they show, while
// the order panel is built once and updated in place, reusing the lines that did not change.
// Quantity changes, cancellations and served marks go through executer() and its full reload;
// adding a dish instead gets the new state back from the service and shows it through
// montrerApresAction(). Saving the waiter stays outside the busy state. The builders rely on an
// open session.
QWidget* EcranCaisseResto::construireGrille()
{
    // Three hundred buttons cost more than the reads: kept while what they show is the same.
    const QStringList cle{LangueInterface::instance().code(), montantCaisse(1234.5), QString::number(donnees_.session->verrouillee)};
    // The formatted sample amount stands for the money format: when its text changes, so do the
    // prices on the buttons. The dishes are compared by value, so a load that reads an identical
    // list keeps the grid, with its scroll position and search field.
    if (cadreGrille_ && cle == cleGrille_ && donnees_.produits == produitsGrille_)
        return cadreGrille_;
    cleGrille_ = cle;
    produitsGrille_ = donnees_.produits;
    auto* cadre = new QWidget();
    cadreGrille_ = cadre;
    auto* l = new QVBoxLayout(cadre);
    l->setContentsMargins(0, 0, 0, 0);
    // Starts with the last search, so a rebuild does not lose what was typed.
    auto* recherche = new QLineEdit(recherche_);
    recherche->setObjectName(QStringLiteral("rechercheProduit"));
    recherche->setPlaceholderText(texteCle(QStringLiteral("search_dish")));
    recherche->setClearButtonEnabled(true);
    l->addWidget(recherche);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* grille = new QWidget();
    grille->setObjectName(QStringLiteral("grilleProduits"));
    auto* g = new QGridLayout(grille);
    g->setSpacing(8);
    int n = 0;
    for (const ProduitResto& p : donnees_.produits) {
        auto* b = new QPushButton(p.libelle + u'\n' + montantCaisse(p.prix));
        b->setObjectName(QStringLiteral("produit_%1").arg(p.id));
        b->setMinimumSize(130, 70);
        b->setMaximumWidth(220);
        // Room for the name and the price under the information button.
        b->setStyleSheet(QStringLiteral("QPushButton{min-height:80px;border-radius:12px;}"));
        // The text the search runs on: a dish is found by its category as well as by its name.
        b->setProperty("recherche", p.libelle + u' ' + p.categorie);
        b->setEnabled(!donnees_.session->verrouillee);
        // The dish is captured by value, because the list being walked is replaced at the next
        // load.
        connect(b, &QPushButton::clicked, this, [this, p] { ajouterDepuisGrille(p); });
        // A child of the dish button with its own click handling, so asking for the composition
        // does not add the dish.
        auto* info = new QToolButton(b);
        info->setObjectName(QStringLiteral("composition_%1").arg(p.id));
        info->setText(QStringLiteral("i"));
        info->setToolTip(texteCle(QStringLiteral("composition")));
        info->setFixedSize(26, 26);
        info->setCursor(Qt::PointingHandCursor);
        info->setStyleSheet(QStringLiteral("QToolButton{background:#795548;color:white;border:none;border-radius:13px;font-weight:bold;}"));
        connect(info, &QToolButton::clicked, this, [this, p] { afficherComposition(p.id, p.libelle); });
        auto* coin = new QHBoxLayout(b);
        // Keeps this inner layout from imposing its own size limits on the dish button, which
        // carries text and is larger than the information button.
        coin->setSizeConstraint(QLayout::SetNoConstraint);
        coin->setContentsMargins(0, 3, 3, 0);
        coin->addStretch(1);
        coin->addWidget(info, 0, Qt::AlignTop);
        b->setMinimumSize(130, 70);
        // Four dishes per row: the fifth, with n = 4, goes to row 1, column 0.
        g->addWidget(b, n / 4, n % 4);
        ++n;
    }
    if (n == 0)
        g->addWidget(new QLabel(texteCle(QStringLiteral("no_product"))), 0, 0);
    // An empty row below the dishes takes the spare height, so the buttons stay packed at the top:
    // with 5 dishes the last used row is 1 and row 2 stretches. Column 4, beyond the four used,
    // does the same for the width.
    g->setRowStretch(n / 4 + 1, 1);
    g->setColumnStretch(4, 1);
    zone->setWidget(grille);
    l->addWidget(zone, 1);
    // The grid is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted grid.
    connect(recherche, &QLineEdit::textChanged, grille, [this, grille](const QString& t) {
        recherche_ = t;
        // Just the dish buttons are found, since the information buttons are QToolButtons; they
        // follow their parent's visibility. A search made of spaces counts as empty and shows
        // everything.
        for (auto* b : grille->findChildren<QPushButton*>())
            b->setVisible(t.trimmed().isEmpty() || b->property("recherche").toString().contains(t.trimmed(), Qt::CaseInsensitive));
    });
    // The restored text was set in the constructor, before the connection existed, so the signal
    // is sent by hand to filter the new buttons.
    if (!recherche_.isEmpty())
        Q_EMIT recherche->textChanged(recherche_);
    grille_ = grille;
    return cadre;
}

// Returns the same frame from one load to the next, which makes remplacer() leave it in place. The
// first half creates the widgets, the second writes the current order into them.
QWidget* EcranCaisseResto::construirePanneau()
{
    // Built once per language and money format, then updated in place: a load changes only the texts and lines that differ.
    const QString langue = LangueInterface::instance().code() + u'|' + montantCaisse(1234.5);
    PanneauCommande& p = panneauCommande_;
    // The frame is null on first use and after its page was deleted.
    if (!p.cadre || p.langue != langue) {
        // Clears the whole structure at once: its labels, buttons and line widgets are raw
        // pointers into the old frame and must not outlive it here.
        p = {};
        p.langue = langue;
        auto* panneau = new QWidget();
        p.cadre = panneau;
        panneau->setObjectName(QStringLiteral("panneauCommande"));
        auto* l = new QVBoxLayout(panneau);
        l->setContentsMargins(0, 0, 0, 0);
        auto* titre = new QLabel(texteCle(QStringLiteral("current_order")));
        QFont f = titre->font();
        f.setBold(true);
        f.setPointSize(14);
        titre->setFont(f);
        l->addWidget(titre);
        p.entete = new QLabel();
        p.entete->setObjectName(QStringLiteral("enteteCommande"));
        l->addWidget(p.entete);
        p.serveur = new QVBoxLayout();
        p.serveur->setContentsMargins(0, 0, 0, 0);
        l->addLayout(p.serveur);
        p.vide = new QLabel(texteCle(QStringLiteral("empty_cart")) + u'\n' + texteCle(QStringLiteral("select_dishes")));
        p.vide->setObjectName(QStringLiteral("panierVide"));
        p.vide->setAlignment(Qt::AlignCenter);
        l->addWidget(p.vide, 1);
        p.zone = new QScrollArea();
        p.zone->setWidgetResizable(true);
        p.zone->setFrameShape(QFrame::NoFrame);
        auto* lignes = new QWidget();
        p.lignes = new QVBoxLayout(lignes);
        p.zone->setWidget(lignes);
        l->addWidget(p.zone, 1);
        p.ht = new QLabel();
        l->addWidget(p.ht);
        p.tva = new QLabel();
        l->addWidget(p.tva);
        p.total = new QLabel();
        p.total->setObjectName(QStringLiteral("totalCommande"));
        QFont ft = p.total->font();
        ft.setBold(true);
        ft.setPointSize(14);
        p.total->setFont(ft);
        l->addWidget(p.total);
        auto* rangeeBoutons = new QHBoxLayout();
        p.cuisine = bouton(texteCle(QStringLiteral("send_kitchen")), RoleBouton::Tonal, [this] { envoyerEnCuisine(); });
        p.cuisine->setObjectName(QStringLiteral("boutonCuisine"));
        rangeeBoutons->addWidget(p.cuisine);
        p.actions = bouton(texteCle(QStringLiteral("actions")), RoleBouton::Contour, {});
        p.actions->setObjectName(QStringLiteral("boutonActions"));
        connect(p.actions, &QPushButton::clicked, this, &EcranCaisseResto::ouvrirMenuActions);
        rangeeBoutons->addWidget(p.actions);
        l->addLayout(rangeeBoutons);
        p.payer = bouton(texteCle(QStringLiteral("proceed_payment")).toUpper(), RoleBouton::Plein, [this] { ouvrirPaiement(); });
        p.payer->setObjectName(QStringLiteral("boutonPaiement"));
        l->addWidget(p.payer);
    }
    const CommandeResto& c = donnees_.commande;
    // An order without a table number is a take-away; without an order there is no table to name
    // yet.
    QString table = !c.id            ? traduire(QStringLiteral("Aucune table"))
                    : c.numeroTable ? traduire(QStringLiteral("Table ")) + *c.numeroTable
                                    : traduire(QStringLiteral("À emporter"));
    // A table was chosen but has no order yet: its number comes from the loaded list. If the list
    // no longer holds it, the text stays at "Aucune table".
    if (!c.id && tableChoisie_) {
        for (const TableResto& t : donnees_.tables)
            if (t.id == *tableChoisie_)
                table = traduire(QStringLiteral("Table ")) + t.numeroTable;
    }
    QString entete = c.id ? c.numvente + QStringLiteral(" — ") + table : table;
    if (c.statutCuisine)
        entete += QStringLiteral(" • ") + traduire(libelleStatutTable(*c.statutCuisine));
    p.entete->setText(entete);
    // With the switch off the row is null, and the code below takes away the one shown.
    QWidget* rangee = donnees_.fonctionnalites.afficherServeurResto ? construireRangeeServeur() : nullptr;
    // An unchanged row is left alone. An old one is hidden at once, because deleteLater() acts
    // only when control is back in the event loop and both rows would show until then.
    if (p.rangee != rangee) {
        if (p.rangee) {
            p.rangee->hide();
            p.rangee->deleteLater();
        }
        // When just the money format changed, the cached waiter row is reused; adding it here
        // moves it out of the old panel before that panel is deleted.
        if (rangee)
            p.serveur->addWidget(rangee);
        p.rangee = rangee;
    }
    afficherLignes(p);
    // The empty-cart text and the line area have the same stretch and take turns in the same
    // space.
    p.vide->setVisible(c.lignes.isEmpty());
    p.zone->setVisible(!c.lignes.isEmpty());
    // Subtotals that are both zero count as not supplied: an order of 1180 then shows 1180 before
    // tax and 0 of VAT. With 1000 and 180 supplied, those two are shown instead.
    const bool sousTotal = c.id && (donnees_.sousTotaux.first != 0 || donnees_.sousTotaux.second != 0);
    p.ht->setText(texteCle(QStringLiteral("subtotal_ht")) + QStringLiteral(" : ") + montantCaisse(sousTotal ? donnees_.sousTotaux.first : c.total));
    p.tva->setText(texteCle(QStringLiteral("vat")) + QStringLiteral(" : ") + montantCaisse(sousTotal ? donnees_.sousTotaux.second : 0));
    p.total->setText(texteCle(QStringLiteral("total_ttc_caps")) + QStringLiteral(" : ") + montantCaisse(c.total));
    // Sending to the kitchen needs an order, and paying needs at least one line as well. The
    // actions menu stays open to use without an order.
    p.cuisine->setEnabled(!occupe_ && c.id);
    p.actions->setEnabled(!occupe_);
    p.payer->setEnabled(!occupe_ && c.id && !c.lignes.isEmpty());
    return p.cadre;
}

void EcranCaisseResto::afficherLignes(PanneauCommande& p)
{
    // A line shown as before keeps its widget; the others are built, those gone are deleted.
    QHash<QString, QWidget*> gardees;
    // Empties the layout, including its final stretch. Deleting a layout item does not delete its
    // widget, so the lines remain available for reuse.
    while (QLayoutItem* item = p.lignes->takeAt(0))
        delete item;
    for (const LigneCommandeResto& x : donnees_.commande.lignes) {
        // The key holds what a line shows and what its buttons depend on, so a change from 2 to 3
        // gives a new key and a new widget. With 17 significant digits two different doubles do
        // not share a text: 0.3 and 0.1 + 0.2 stay apart. The language is left out because a
        // change of language resets the whole panel. The separator is a control character, so
        // neighbouring fields do not run together.
        const QString cle = QStringList{QString::number(occupe_), QString::number(x.id), x.libelle, QString::number(x.quantite, 'g', 17),
                                        QString::number(x.prixUnitaire, 'g', 17), QString::number(x.total, 'g', 17),
                                        QString::number(x.envoyeeCuisine), QString::number(x.servie)}
                                .join(u'\x1f');
        // take() removes the reused line from the old table, so what is left there after the loop
        // is exactly what has to go.
        QWidget* ligne = p.lignesParCle.take(cle);
        if (!ligne)
            ligne = construireLigne(x);
        // Lines are added back in the order's own sequence, so a reused widget moves if its line
        // moved.
        p.lignes->addWidget(ligne);
        gardees.insert(cle, ligne);
    }
    p.lignes->addStretch(1);
    // No longer in a layout, these lines would keep their old place on screen, so they are hidden
    // first. Deletion waits because one of their buttons may have started this update.
    for (QWidget* ancienne : std::as_const(p.lignesParCle)) {
        ancienne->hide();
        ancienne->deleteLater();
    }
    p.lignesParCle = std::move(gardees);
}

QWidget* EcranCaisseResto::construireLigne(const LigneCommandeResto& x)
{
    QList<QWidget*> actions;
    // The buttons follow the line's progress: quantity while it is not sent, then the served mark,
    // then cancellation alone. Cancellation stays available in all three states.
    if (!x.envoyeeCuisine) {
        auto* moins = bouton(QStringLiteral("−"), RoleBouton::Texte, [this, x] { changerQuantite(x, -1); });
        moins->setObjectName(QStringLiteral("moins"));
        // The minus button stops at 1; taking the line off goes through the cancellation dialog,
        // which asks for a reason.
        moins->setEnabled(x.quantite > 1);
        auto* plus = bouton(QStringLiteral("+"), RoleBouton::Texte, [this, x] { changerQuantite(x, 1); });
        plus->setObjectName(QStringLiteral("plus"));
        actions << moins << plus;
    } else if (!x.servie) {
        auto* servi = boutonIcone(iconeKit(IconeKit::Valide), texteCle(QStringLiteral("mark_served")), [this, x] { marquerLigneServie(x); });
        servi->setObjectName(QStringLiteral("marquerServi"));
        actions << servi;
    }
    auto* annuler = boutonIcone(iconeKit(IconeKit::Supprimer), texteCle(QStringLiteral("cancel")), [this, x] { demanderAnnulation(x); });
    annuler->setObjectName(QStringLiteral("annulerLigne"));
    actions << annuler;
    // Combined with the button's present state, so a minus button disabled at quantity 1 is not
    // enabled again when the till is idle.
    for (QWidget* a : actions)
        a->setEnabled(a->isEnabled() && !occupe_);
    QString etat = formaterQuantiteAffichee(x.quantite) + QStringLiteral(" × ") + montantCaisse(x.prixUnitaire);
    if (x.servie)
        etat += QStringLiteral(" • ") + texteCle(QStringLiteral("served"));
    else if (x.envoyeeCuisine)
        etat += QStringLiteral(" • ") + texteCle(QStringLiteral("in_kitchen"));
    auto* ligne = ligneReglage(nullptr, x.libelle + QStringLiteral("  ") + montantCaisse(x.total), etat, actions);
    ligne->setObjectName(QStringLiteral("ligneCommande"));
    return ligne;
}

void EcranCaisseResto::ajouterProduit(qint64 produitId, const QList<qint64>& complements)
{
    const CommandeResto& c = donnees_.commande;
    OptionsAjoutResto o;
    o.complementIds = complements;
    // The waiter chosen on the screen is applied just when this dish opens the order; an existing
    // order keeps its own waiter.
    o.appliquerServeur = !c.id && serveurChoisi_.has_value();
    o.serveurId = c.id ? c.serveurId : serveurChoisi_;
    // For an open order its own table counts, even when it has none: a take-away order is not
    // moved to a table tapped meanwhile.
    const auto table = c.id ? (c.tableId ? c.tableId : std::nullopt) : tableChoisie_;
    occupe_ = true;
    // The addition reads the till's state in its own last message: no reload after it. The dishes, the waiters and the
    // till's switches, which no addition changes, stay as the last load read them.
    using Sortie = std::pair<QString, EtatCaisseResto>;
    executerAsync(
        this,
        [s = service_, produitId, table, o]() mutable {
            Sortie r;
            // The service also writes the till's state into the second half of the pair, which is
            // what replaces the reload.
            r.first = s.ajouterProduit(produitId, table, o, &r.second);
            return r;
        },
        [this](Sortie r) {
            // The screen had no session, so it holds no dishes, waiters or switches to carry over.
            // Showing the returned state would give an empty grid, so a full load is made instead.
            if (r.second.session && !donnees_.session) {
                afficherMessage(this, r.first);
                recharger();
                return;
            }
            Donnees d;
            static_cast<EtatCaisseResto&>(d) = std::move(r.second);
            // Carrying the same dish list over also lets construireGrille() find it equal and keep
            // its buttons. Without a session the lists stay empty, as in lire(), and the door page
            // is shown.
            if (d.session) {
                d.produits = donnees_.produits;
                d.serveurs = donnees_.serveurs;
                d.fonctionnalites = donnees_.fonctionnalites;
            }
            montrerApresAction(std::move(d), r.first);
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, texteErreur(e), true);
            recharger();
        });
}

void EcranCaisseResto::montrerApresAction(Donnees d, const QString& message)
{
    // `d` is captured by reference and then moved from, so the function passed here is valid only
    // during this call. prendre() also lowers the busy flag raised by ajouterProduit().
    montrerLecture([this, &d] { prendre(std::move(d)); });
    if (!message.isEmpty())
        afficherMessage(this, message);
}

void EcranCaisseResto::ajouterDepuisGrille(const ProduitResto& produit)
{
    // Tested before anything is read, so a user without the right gets the refusal and no
    // supplements dialog.
    if (!aLeDroitCourant(QStringLiteral("restaurants.caisse"))) {
        afficherMessage(this, refusDroitTexte(), true);
        return;
    }
    // When the order already has an unsent line for this dish, the supplements are not asked
    // again: the dish is added with none. Once the line is in the kitchen, the next tap asks
    // again.
    for (const LigneCommandeResto& l : donnees_.commande.lignes)
        if (l.produitId == produit.id && !l.envoyeeCuisine) {
            ajouterProduit(produit.id);
            return;
        }
    BaseDonnees* base = &base_;
    // Asks for the supplements before adding. If that read fails, the sale is not held up: the
    // dish is added without supplements.
    executerAsync(
        this, [base, id = produit.id] { return ServiceComplements(*base).listerGroupes(id, true); },
        [this, produit](const QList<GroupeComplements>& tous) {
            // Groups without a supplement are dropped. If none is left, there is nothing to choose
            // and the dish is added directly.
            QList<GroupeComplements> groupes;
            for (const GroupeComplements& g : tous)
                if (!g.complements.isEmpty())
                    groupes << g;
            if (groupes.isEmpty()) {
                ajouterProduit(produit.id);
                return;
            }
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueComplements"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Compléments — ")) + produit.libelle);
            auto* corps = new QWidget();
            auto* l = new QVBoxLayout(corps);
            QList<QPair<QCheckBox*, qint64>> cases;
            for (const GroupeComplements& g : groupes) {
                auto* t = new QLabel(g.libelle + (g.obligatoire ? QStringLiteral(" *") : QString()));
                QFont f = t->font();
                f.setBold(true);
                t->setFont(f);
                l->addWidget(t);
                for (const Complement& c : g.complements) {
                    // The surcharge is shown only when it is above zero.
                    auto* b = new QCheckBox(c.libelle + (c.prixSupplement > 0 ? QStringLiteral(" (+") + montantCaisse(c.prixSupplement) + u')'
                                                                              : QString()));
                    b->setObjectName(QStringLiteral("complement_%1").arg(c.id));
                    l->addWidget(b);
                    cases << qMakePair(b, c.id);
                }
            }
            d->definirContenu(corps);
            d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                               bouton(texteCle(QStringLiteral("add")), RoleBouton::Plein, [this, d, cases, produit] {
                                   // The ticked ids are collected before the dialog is closed,
                                   // since the boxes belong to it and it deletes itself on
                                   // closing.
                                   QList<qint64> ids;
                                   for (const auto& [b, id] : cases)
                                       if (b->isChecked())
                                           ids << id;
                                   d->accept();
                                   ajouterProduit(produit.id, ids);
                               })});
            d->open();
        },
        [this, produit](std::exception_ptr) { ajouterProduit(produit.id); });
}

void EcranCaisseResto::changerQuantite(const LigneCommandeResto& ligne, int sens)
{
    // The service receives the resulting quantity, not the step: a line shown with 3 and a step of
    // -1 sends 2.
    const double q = ligne.quantite + sens;
    executer([s = service_, id = ligne.id, q]() mutable { return s.changerQuantiteLigne(id, q); });
}

void EcranCaisseResto::demanderAnnulation(const LigneCommandeResto& ligne)
{
    // The reasons are read first and the dialog opens when they arrive. Nothing is changed yet, so
    // this stays out of executer(): no busy state and no reload.
    executerAsync(
        this, [base = &base_] { return listerMotifsAnnulation(*base); },
        [this, ligne](const QList<MotifAnnulationResto>& motifs) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueAnnulationLigne"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Annuler « ")) + ligne.libelle + QStringLiteral(" »"));
            auto* corps = new QWidget();
            auto* l = new QVBoxLayout(corps);
            // A notice for the user; the dialog itself does not test who is cancelling.
            if (ligne.envoyeeCuisine)
                l->addWidget(new QLabel(traduire(QStringLiteral("Cet article est déjà en cuisine : seul un responsable peut l'annuler."))));
            auto* liste = new QComboBox();
            liste->setObjectName(QStringLiteral("motif"));
            for (const MotifAnnulationResto& m : motifs)
                liste->addItem(m.libelle, m.id);
            // A combo box selects its first entry when it is filled, so the selection is cleared
            // to make the reason a deliberate choice.
            liste->setCurrentIndex(-1);
            l->addWidget(new QLabel(traduire(QStringLiteral("Motif *"))));
            l->addWidget(liste);
            auto* detail = champSaisie(traduire(QStringLiteral("Précisez le motif")));
            detail->setObjectName(QStringLiteral("detail"));
            l->addWidget(detail);
            d->definirContenu(corps);
            auto* confirmer = bouton(traduire(QStringLiteral("Annuler l'article")), RoleBouton::Plein, [this, d, liste, detail, ligne] {
                // Repeats the condition that enables the button, so no cancellation leaves without
                // a reason id.
                if (liste->currentIndex() < 0)
                    return;
                const qint64 motif = liste->currentData().toLongLong();
                const QString texte = detail->texte();
                d->accept();
                annulerLigne(ligne, motif, texte);
            });
            confirmer->setObjectName(QStringLiteral("annulerArticle"));
            // Starts disabled because the selection was cleared before the connection below
            // existed, so no signal reports that state.
            confirmer->setEnabled(false);
            connect(liste, &QComboBox::currentIndexChanged, confirmer, [confirmer](int i) { confirmer->setEnabled(i >= 0); });
            d->definirActions({bouton(traduire(QStringLiteral("Retour")), RoleBouton::Texte, [d] { d->reject(); }), confirmer});
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

void EcranCaisseResto::annulerLigne(const LigneCommandeResto& ligne, qint64 motifId, const QString& detail)
{
    // Carries the ticket from the worker thread to the UI thread. Both functions share the holder,
    // and the second reads it after the first has finished.
    auto ticket = std::make_shared<std::optional<TicketCuisine>>();
    executer([s = service_, ligne, motifId, detail, ticket]() mutable {
        std::optional<TicketCuisine> annulation;
        // Taken before the cancellation, from the line as it still stands. A line that had not
        // gone to the kitchen needs no ticket, and the holder stays empty.
        if (ligne.envoyeeCuisine)
            annulation = s.ticketAnnulationLigne(ligne.id);
        // If this throws, the ticket is not handed over and executer() skips the display, so the
        // kitchen gets no cancellation slip for a line that remains.
        const ResultatAnnulationLigne r = s.annulerLigne(detail, ligne.id, motifId);
        *ticket = std::move(annulation);
        return r.panierVide ? QStringLiteral("Commande annulée, panier vide.") : QStringLiteral("Article retiré.");
    }, [this, ticket] {
        if (*ticket)
            montrerTicket(**ticket);
    });
}

void EcranCaisseResto::marquerLigneServie(const LigneCommandeResto& ligne)
{
    executer([s = service_, id = ligne.id]() mutable {
        // The empty text returned next makes executer() skip the message; the reload shows the
        // change on the line.
        s.marquerLigneServie(id);
        return QString();
    });
}

QWidget* EcranCaisseResto::construireRangeeServeur()
{
    QStringList cle{LangueInterface::instance().code(), QString::number(occupe_), QString::number(garderServeur_),
                    serveurChoisi_ ? QString::number(*serveurChoisi_) : QString()};
    // Names are part of the key along with ids, so a renamed waiter also rebuilds the list.
    for (const ChoixIdLibelle& s : donnees_.serveurs)
        cle << QString::number(s.id) << s.libelle;
    // Kept only while its picker and pin still show what they were built with (a click changes them at once).
    const auto intacte = [this] {
        // The key alone is not enough. Say the row was built for waiter 5, the user picks 7, and
        // the load brings 5 back from the order: the key matches again while the picker still
        // shows 7, so the row is rebuilt.
        const auto* liste = rangeeServeur_->findChild<QComboBox*>(QStringLiteral("choixServeur"));
        const auto* epingle = rangeeServeur_->findChild<QToolButton*>(QStringLiteral("epingleServeur"));
        const QVariant id = liste ? liste->currentData() : QVariant();
        return liste && epingle && epingle->isChecked() == garderServeur_
               && (id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt) == serveurChoisi_;
    };
    // The order of the tests matters: intacte() dereferences rangeeServeur_, which must be known
    // to exist first.
    if (rangeeServeur_ && cle == cleServeur_ && intacte())
        return rangeeServeur_;
    cleServeur_ = cle;
    auto* rangee = new QWidget();
    rangeeServeur_ = rangee;
    rangee->setObjectName(QStringLiteral("rangeeServeur"));
    auto* h = new QHBoxLayout(rangee);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(texteCle(QStringLiteral("waiter"))));
    auto* liste = new QComboBox();
    liste->setObjectName(QStringLiteral("choixServeur"));
    // The dash carries no data; its invalid value is read back as "no waiter" here and in
    // intacte().
    liste->addItem(QStringLiteral("—"));
    const QFontMetrics mesure(liste->font());
    for (const ChoixIdLibelle& s : donnees_.serveurs) {
        // Long names are cut to 220 pixels for display, while the id attached to the entry
        // identifies the waiter.
        liste->addItem(mesure.elidedText(s.libelle, Qt::ElideRight, 220), s.id);
        // If the chosen waiter is not in the list, the dash stays selected, and intacte() then
        // refuses to reuse the row at the next load.
        if (serveurChoisi_ == s.id)
            liste->setCurrentIndex(liste->count() - 1);
    }
    liste->setEnabled(!occupe_);
    // activated reports user choices only, so selecting an entry from code, as in the loop above,
    // saves nothing.
    connect(liste, &QComboBox::activated, this, [this, liste](int i) {
        const QVariant id = liste->itemData(i);
        choisirServeur(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    h->addWidget(liste, 1);
    auto* epingle = new QToolButton();
    epingle->setObjectName(QStringLiteral("epingleServeur"));
    epingle->setIcon(iconeEpingle(garderServeur_ ? paletteCorvelle().primaire : QColor()));
    epingle->setCheckable(true);
    epingle->setChecked(garderServeur_);
    epingle->setToolTip(garderServeur_ ? traduire(QStringLiteral("Serveur gardé actif pour les prochaines commandes (cliquer pour désactiver)"))
                                       : traduire(QStringLiteral("Garder ce serveur actif pour les prochaines commandes")));
    epingle->setEnabled(!occupe_);
    connect(epingle, &QToolButton::clicked, this, [this] { basculerServeurActif(); });
    h->addWidget(epingle);
    return rangee;
}

void EcranCaisseResto::choisirServeur(std::optional<qint64> serveurId)
{
    // Set at once, so the screen holds the choice while it is being saved.
    serveurChoisi_ = serveurId;
    // With the pin on, the new waiter is saved as the one to keep. With it off, an empty option is
    // passed rather than false, so this call does not state a pin value.
    enregistrerServeur(garderServeur_ ? std::optional<bool>(true) : std::nullopt);
}

void EcranCaisseResto::basculerServeurActif()
{
    garderServeur_ = !garderServeur_;
    // Here the value is passed in both directions: false is an explicit release of the pin, unlike
    // the empty option in choisirServeur().
    enregistrerServeur(garderServeur_);
}

void EcranCaisseResto::enregistrerServeur(std::optional<bool> garder)
{
    // Outside the action runner: no busy state, failures not shown.
    executerAsync(
        this, [s = service_, id = serveurChoisi_, garder]() mutable { s.definirServeur(id, garder); },
        [this] { recharger(); }, [this](std::exception_ptr) { recharger(); });
}

void EcranCaisseResto::afficherComposition(qint64 produitId, const QString& nom)
{
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b, produitId] { return ServiceCompositions(*b).chargerFiche(produitId); },
        [this, nom](const FicheComposition& fiche) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueComposition"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(nom);
            auto* corps = new QWidget();
            corps->setFixedWidth(380);
            auto* l = new QVBoxLayout(corps);
            const QString stock = traduire(QStringLiteral("Stock")) + QStringLiteral(" : ");
            // A dish without components is judged on its own stock; otherwise the stock of its
            // components is shown and its own is not.
            if (fiche.composants.isEmpty()) {
                l->addWidget(texteFiche(texteCle(QStringLiteral("no_composition"))));
                // Zero and negative stock are both treated as out of stock.
                const bool rupture = fiche.quantiteStock <= 0;
                l->addWidget(texteFiche(stock + nombreFiche(fiche.quantiteStock), rupture));
                if (rupture)
                    l->addWidget(texteFiche(traduire(QStringLiteral("Stock insuffisant")), true));
            } else {
                auto* titre = texteFiche(texteCle(QStringLiteral("composition")));
                QFont f = titre->font();
                f.setBold(true);
                titre->setFont(f);
                l->addWidget(titre);
                bool manque = false;
                for (const ComposantComposition& c : fiche.composants) {
                    // Stock equal to the need is enough. For a need of 0.2, a stock of 0.15 reads
                    // "insuffisant" and a stock of 0 reads "Rupture".
                    const bool suffit = c.quantiteStock >= c.quantite;
                    // One lacking component is enough to show the warning under the list, whatever
                    // the components after it.
                    manque = manque || !suffit;
                    QString etat = stock + nombreFiche(c.quantiteStock);
                    if (!suffit)
                        etat += QStringLiteral(" — ")
                                + (c.quantiteStock > 0 ? traduire(QStringLiteral("insuffisant")) : traduire(QStringLiteral("Rupture")));
                    auto* icone = new QLabel();
                    icone->setPixmap((suffit ? iconeKit(IconeKit::Valide, paletteCorvelle().succes)
                                             : iconeKit(IconeKit::Avertissement, paletteCorvelle().erreur))
                                         .pixmap(18, 18));
                    auto* ligne = ligneReglage(icone, c.libelle + QStringLiteral(" — ") + nombreFiche(c.quantite) + u' ' + c.uniteMesure.value_or(QString()),
                                               etat, {});
                    ligne->setObjectName(suffit ? QStringLiteral("composantDisponible") : QStringLiteral("composantManquant"));
                    l->addWidget(ligne);
                }
                if (manque)
                    l->addWidget(texteFiche(
                        traduire(QStringLiteral("Attention : le stock de certains composants est insuffisant pour préparer ce produit.")), true));
            }
            d->definirContenu(corps);
            // The sheet informs and offers nothing but closing; a shortage shown here does not
            // disable the dish in the grid.
            d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
            d->open();
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, traduire(QStringLiteral("Composition indisponible : ")) + texteBrutErreur(e), true);
        });
}
