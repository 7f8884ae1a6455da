/*
 * Shows one supplier order with its totals and runs the actions its rights allow. The lines are
 * read in the background into lignes_, from which afficher() rebuilds the rows and the sums. Rows
 * hold no input field: a quantity is changed in a small dialog of its own. Every change goes
 * through executer(), which locks the buttons with occupe_, runs the service call in the
 * background, then either closes the dialog or reads the lines again, and ends in actionTerminee.
 */
#include "stock/ecrans/dialogue_commande.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "stock/ecrans/ecran_commandes.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// An order "encours" can be edited, validated and deleted; a "valide" one can only be deleted.
// Each flag also needs its user right. The parentheses around the two statuses matter: && binds
// tighter than ||, so without them "encours" alone would allow deletion.
DroitsCommande DroitsCommande::pour(const Commande& commande)
{
    const bool encours = commande.statut == QLatin1String("encours");
    DroitsCommande d;
    d.peutModifier = encours && aLeDroitCourant(QStringLiteral("commandes.create"));
    d.peutValider = encours && aLeDroitCourant(QStringLiteral("commandes.valider"));
    d.peutSupprimer = (encours || commande.statut == QLatin1String("valide")) && aLeDroitCourant(QStringLiteral("commandes.delete"));
    return d;
}

DialogueCommande::DialogueCommande(ServiceCommandes service, const Commande& commande, const QList<ProduitCommandable>& produits,
                                   const DroitsCommande& droits, QWidget* parent)
    : DialogueAlerte(parent), service_(service), commande_(commande), produits_(produits), droits_(droits)
{
    setObjectName(QStringLiteral("dialogueCommande"));
    setModal(true);
    setMinimumSize(820, 480);
    definirTitre(commande.noCommande + QStringLiteral(" — ") + commande.fournisseur.value_or(QString()) + QStringLiteral(" (")
                 + traduire(libelleStatutCommande(commande.statut)) + u')');
    auto* corps = new QWidget();
    auto* v = new QVBoxLayout(corps);
    v->setContentsMargins(0, 0, 0, 0);
    // Without this right the add bar does not exist and boutonAjouter_ stays null, which
    // afficher() tests.
    if (droits_.peutModifier) {
        auto* h = new QHBoxLayout();
        ajoutProduit_ = new QComboBox();
        ajoutProduit_->setObjectName(QStringLiteral("ajoutProduit"));
        ajoutProduit_->setPlaceholderText(traduire(QStringLiteral("Ajouter un produit")));
        ajoutProduit_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ajoutProduit_->setMinimumContentsLength(30);
        for (const ProduitCommandable& p : produits_)
            ajoutProduit_->addItem(p.libelle, p.id);
        // Starts with no product chosen, so the add button waits for a deliberate choice.
        ajoutProduit_->setCurrentIndex(-1);
        ajoutQuantite_ = new QLineEdit(QStringLiteral("1"));
        ajoutQuantite_->setObjectName(QStringLiteral("ajoutQuantite"));
        ajoutQuantite_->setPlaceholderText(traduire(QStringLiteral("Qté")));
        ajoutQuantite_->setFixedWidth(90);
        ajoutQuantite_->setInputMethodHints(Qt::ImhDigitsOnly);
        boutonAjouter_ = bouton(traduire(QStringLiteral("Ajouter")), RoleBouton::Plein, [this] {
            // Without a selection currentData() is an invalid variant that converts to 0, which
            // would be sent as a product id.
            if (ajoutProduit_->currentIndex() < 0)
                return;
            const qint64 produit = ajoutProduit_->currentData().toLongLong();
            const qint64 quantite = lireEntierSaisi(ajoutQuantite_->text());
            executer([s = service_, id = commande_.id, produit, quantite]() mutable {
                return s.ajouterProduit(id, produit, quantite);
            });
        });
        boutonAjouter_->setObjectName(QStringLiteral("ajouter"));
        // Connected only once the combo is filled: a change of index calls afficher(), which needs
        // pile_ and totaux_, both created later.
        connect(ajoutProduit_, &QComboBox::currentIndexChanged, this, [this] { afficher(); });
        h->addWidget(ajoutProduit_, 1);
        h->addWidget(ajoutQuantite_);
        h->addWidget(boutonAjouter_);
        v->addLayout(h);
    }
    // Also fills etat_ and colonneLignes_. The pages are 0 while reading, etat_ for a message and
    // 2 for the rows.
    pile_ = pileLignesDocument(etat_, colonneLignes_);
    v->addWidget(pile_, 1);
    auto* trait = new QFrame();
    trait->setFrameShape(QFrame::HLine);
    v->addWidget(trait);
    // Placed under the stack, not in it, so the totals stay visible whichever page is shown.
    totaux_ = new QLabel();
    totaux_->setObjectName(QStringLiteral("totaux"));
    totaux_->setAlignment(Qt::AlignRight);
    definirRoleTexte(totaux_, "gras");
    v->addWidget(totaux_);
    definirContenu(corps);

    QList<QWidget*> boutons;
    if (droits_.peutSupprimer) {
        auto* b = bouton(traduire(QStringLiteral("Supprimer")), RoleBouton::Texte, [this] { supprimer(); });
        b->setObjectName(QStringLiteral("supprimer"));
        definirDestructif(b, true);
        actions_.insert(QStringLiteral("supprimer"), b);
        boutons << b;
    }
    auto* fermer = bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [this] { reject(); });
    fermer->setObjectName(QStringLiteral("fermer"));
    actions_.insert(QStringLiteral("fermer"), fermer);
    boutons << fermer;
    if (droits_.peutValider) {
        auto* b = bouton(traduire(QStringLiteral("Valider la commande")), RoleBouton::Plein, [this] {
            // The final true closes the dialog after a successful validation, so the rights worked
            // out for "encours" are not used on a validated order.
            executer([s = service_, id = commande_.id]() mutable { return s.validerCommande(id); }, true);
        });
        b->setObjectName(QStringLiteral("valider"));
        actions_.insert(QStringLiteral("valider"), b);
        boutons << b;
    }
    definirActions(boutons);
    // Comes after the stack, totals and buttons are created, since afficher() uses them all and
    // the reading calls it again on completion.
    afficher();
    chargerLignes();
}

QString DialogueCommande::texteEtat() const
{
    return pile_->currentWidget() == etat_ ? etat_->text() : QString();
}

QString DialogueCommande::texteTotaux() const
{
    return totaux_->text();
}

// Works on a copy of the service and the order id. lignes_ is replaced before afficher() draws it,
// and lignesChargees is emitted once that is done.
void DialogueCommande::chargerLignes()
{
    lireEnArrierePlan(
        this, lecture_, [s = service_, id = commande_.id]() mutable { return s.listerLignes(id); },
        [this](const QList<LigneCommande>& lignes) { lignes_ = lignes; },
        [this] {
            afficher();
            Q_EMIT lignesChargees();
        },
        traduire(QStringLiteral("Lecture impossible : ")));
}

// Redraws the whole dialog from occupe_, lecture_ and lignes_. Rebuilding the rows each time loses
// nothing, as nothing is typed in them.
void DialogueCommande::afficher()
{
    for (QPushButton* b : std::as_const(actions_))
        b->setEnabled(!occupe_);
    if (boutonAjouter_)
        boutonAjouter_->setEnabled(!occupe_ && ajoutProduit_->currentIndex() >= 0);
    // Summed from the lines held, before the early returns, so the label is updated in every
    // state. Two lines of 1000 and 2500 HT give 3500; no lines give 0. The sums stay whole numbers
    // and become double only for formatting.
    qint64 ht = 0;
    qint64 ttc = 0;
    for (const LigneCommande& l : std::as_const(lignes_)) {
        ht += l.totalHT;
        ttc += l.totalTTC;
    }
    totaux_->setText(traduire(QStringLiteral("Total HT ")) + formaterMontant(double(ht)) + traduire(QStringLiteral("   •   Total TTC "))
                     + formaterMontant(double(ttc)));
    // Tested before the empty list, so an order still being read is not announced as having no
    // article.
    if (lecture_.enCours) {
        pile_->setCurrentIndex(0);
        return;
    }
    // Old rows stay in the column behind the message; the next pass that has lines to show removes
    // them.
    if (lecture_.erreur || lignes_.isEmpty()) {
        definirTexteEtat(etat_, lecture_.erreur, traduire(QStringLiteral("Aucun article.")));
        pile_->setCurrentWidget(etat_);
        return;
    }
    // The action of a row button leads back here through executer(), so its widget must not be
    // destroyed at once: deleteLater() waits until control is back in the event loop.
    while (QLayoutItem* e = colonneLignes_->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    for (const LigneCommande& l : std::as_const(lignes_)) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("ligneCommande"));
        auto* h = new QHBoxLayout(ligne);
        auto* textes = new QVBoxLayout();
        auto* titre = new QLabel(l.libelle);
        titre->setWordWrap(true);
        textes->addWidget(titre);
        auto* sous = new QLabel(traduire(QStringLiteral("PU HT ")) + formaterMontant(double(l.puHT)) + traduire(QStringLiteral("  •  PU TTC "))
                                + formaterMontant(double(l.puTTC)));
        definirRoleTexte(sous, "secondaire");
        textes->addWidget(sous);
        h->addLayout(textes, 1);
        auto* quantite = new QLabel(QStringLiteral("× ") + QString::number(l.quantite));
        definirRoleTexte(quantite, "gras");
        h->addWidget(quantite);
        auto* total = new QLabel(formaterMontant(double(l.totalTTC)) + traduire(QStringLiteral(" TTC")));
        total->setFixedWidth(120);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(total);
        if (droits_.peutModifier) {
            // The line is captured by copy. A reference into lignes_ would dangle as soon as a
            // reading replaces the list.
            auto* changer = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Changer la quantité")),
                                        [this, l] { changerQuantite(l); });
            changer->setObjectName(QStringLiteral("changerQuantite"));
            // Set while building, since these buttons are not in actions_; a busy toggle reaches
            // them through the rebuild.
            changer->setEnabled(!occupe_);
            h->addWidget(changer);
            auto* retirer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Retirer"), [this, l] {
                executer([s = service_, l]() mutable { return s.retirerLigne(l); });
            });
            retirer->setObjectName(QStringLiteral("retirer"));
            retirer->setAutoRaise(true);
            retirer->setEnabled(!occupe_);
            h->addWidget(retirer);
        }
        colonneLignes_->addWidget(ligne);
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        colonneLignes_->addWidget(trait);
    }
    colonneLignes_->addStretch(1);
    pile_->setCurrentIndex(2);
}

// Runs one service call that answers with a text. On success the dialog closes when fermer is set;
// in the other cases, failure included, it stays open and reads the lines again.
void DialogueCommande::executer(std::function<QString()> action, bool fermer)
{
    occupe_ = true;
    afficher();
    // The parent is preferred for messages, because with fermer this dialog closes right after
    // showing one.
    QWidget* cible = parentWidget() ? parentWidget() : this;
    executerAsync(
        this, std::move(action),
        [this, fermer, cible](const QString& texte) {
            afficherMessageEcran(cible, texte);
            occupe_ = false;
            Q_EMIT actionTerminee(true);
            if (fermer) {
                accept();
                return;
            }
            // Unlocks the buttons with the lines still held; the reading that follows brings in
            // the changed ones and redraws.
            afficher();
            chargerLignes();
        },
        [this, cible](std::exception_ptr e) {
            afficherMessageEcran(cible, texteErreur(e), true);
            occupe_ = false;
            afficher();
            // Read again after a failure too, so the rows show what is stored and not what was
            // attempted.
            chargerLignes();
            Q_EMIT actionTerminee(false);
        });
}

// Asks for the new quantity in a separate dialog and returns it while it is still open. The line
// is passed on by copy, so a reading in the meantime does not affect it.
DialogueAlerte* DialogueCommande::changerQuantite(const LigneCommande& ligne)
{
    auto* d = new DialogueSaisie(ligne.libelle, 240, this);
    d->setObjectName(QStringLiteral("dialogueQuantite"));
    auto* quantite = champSaisie(traduire(QStringLiteral("Quantité")), QString::number(ligne.quantite), {.numerique = true, .entier = true, .focus = true});
    quantite->setObjectName(QStringLiteral("quantite"));
    d->ajouter(quantite);
    d->ouvrir([this, ligne, quantite] {
        // Read when the input is confirmed, not when the dialog is built, so it is the typed value
        // and not the initial one.
        const qint64 q = lireEntierSaisi(quantite->texte());
        executer([s = service_, ligne, q]() mutable { return s.changerQuantiteLigne(ligne, q); });
    });
    return d;
}

// Opens the question and returns at once; nothing is deleted until the user agrees. The question
// deletes itself on closing, so the returned pointer is valid only until then.
DialogueAlerte* DialogueCommande::supprimer()
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("questionSuppressionCommande"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Supprimer la commande ?")));
    d->definirContenu(new QLabel(commande_.noCommande + traduire(QStringLiteral(" et ses articles seront supprimés."))));
    auto* oui = bouton(traduire(QStringLiteral("Supprimer")), RoleBouton::Plein, [d] { d->accept(); });
    oui->setObjectName(QStringLiteral("oui"));
    definirDestructif(oui, true);
    d->definirActions({bouton(traduire(QStringLiteral("Non")), RoleBouton::Texte, [d] { d->reject(); }), oui});
    // Refusing emits rejected, which is not connected here, so the order stays as it is. Agreeing
    // deletes it and, on success, closes this dialog; a failure leaves it open with the lines read
    // again.
    connect(d, &QDialog::accepted, this, [this] {
        executer([s = service_, id = commande_.id]() mutable { return s.supprimerCommande(id); }, true);
    });
    d->open();
    return d;
}
