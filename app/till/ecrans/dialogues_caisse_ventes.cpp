// The seller's sales: those held, resumed or deleted, and the last ones validated, reprinted.

#include "till/ecrans/dialogues_caisse.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/libelles_paiement.h"
#include "till/ecrans/dialogues_caisse_outils.h"
#include "till/services/service_recu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace outils_dialogues_caisse;

// --- Held sales ---

DialogueVentesEnAttente::DialogueVentesEnAttente(BaseDonnees& base, ServicePanierCaisse& panier, bool peutReprendre,
                                                 bool peutSupprimer, const QString& codeDevise, QWidget* parent)
    : DialogueAlerte(parent), base_(base), panier_(panier), peutReprendre_(peutReprendre),
      peutSupprimer_(peutSupprimer), codeDevise_(codeDevise)
{
    preparerAlerte(this, "dialogueVentesEnAttente", traduire(QStringLiteral("Ventes en attente")));
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    zone->setMinimumSize(460, 360);
    auto* contenu = new QWidget(zone);
    lignes_ = new QVBoxLayout(contenu);
    lignes_->setAlignment(Qt::AlignTop);
    zone->setWidget(contenu);
    definirContenu(zone);
    toutSupprimer_ = bouton(this, traduire(QStringLiteral("Tout supprimer")), RoleBouton::Texte, "toutSupprimerAttente");
    toutSupprimer_->setStyleSheet(QStringLiteral("color: %1").arg(couleurErreur().name()));
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte, "fermerAttente");
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(toutSupprimer_, &QPushButton::clicked, this, [this] {
        ServicePanierCaisse* p = &panier_;
        // The false keeps the dialog open after the deletion, and the list is read again.
        executer([p] { return p->supprimerVentesEnAttente(); }, false);
    });
    definirActions({toutSupprimer_, fermer});
    // Draws the dialog before the query starts, so that it has content while the sales are being
    // read.
    afficher();
    recharger();
}

// Reads the sales again and redraws them. Rows already shown stay in place until the answer
// arrives, since chargement_ isn't set back to true here.
void DialogueVentesEnAttente::recharger()
{
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b] { return listerVentesEnAttente(*b); },
        [this](const QList<VenteEnAttente>& ventes) {
            ventes_ = ventes;
            chargement_ = false;
            afficher();
            // Emitted after a successful read, once the rows are in place; a failed read doesn't
            // emit it.
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // Cleared on failure too, otherwise afficher() would go on showing the waiting page.
            chargement_ = false;
            afficher();
            afficherMessage(texteErreur(e), true);
        });
}

void DialogueVentesEnAttente::afficherMessage(const QString& texte, bool erreur)
{
    const MessagerToast m = MessagerToast::depuisContexte(this);
    m.afficher({texte, erreur ? std::optional<QColor>(m.couleurErreur()) : std::nullopt});
}

// Rebuilds everything from ventes_, chargement_ and occupe_, so a change to one of them shows only
// after a call here.
void DialogueVentesEnAttente::afficher()
{
    // takeAt() just detaches the layout item; its widget isn't freed with it, so each is deleted
    // in turn.
    while (QLayoutItem* i = lignes_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    QWidget* contenu = lignes_->parentWidget();
    // The button needs both a sale to delete and the right to do so. During an action it stays
    // visible but disabled.
    toutSupprimer_->setVisible(!ventes_.isEmpty() && peutSupprimer_);
    toutSupprimer_->setEnabled(!occupe_);
    // Tested before the empty list, because until the first answer an empty ventes_ doesn't mean
    // that there are no held sales.
    if (chargement_) {
        lignes_->addWidget(creerPageAttente(contenu));
        return;
    }
    if (ventes_.isEmpty()) {
        lignes_->addWidget(new QLabel(traduire(QStringLiteral("Aucune vente en attente.")), contenu));
        return;
    }
    for (const VenteEnAttente& v : ventes_) {
        // The separator goes above each sale but the first, so three sales get two lines.
        if (v.id != ventes_.first().id) {
            auto* trait = new QFrame(contenu);
            trait->setFrameShape(QFrame::HLine);
            lignes_->addWidget(trait);
        }
        auto* ligne = new QWidget(contenu);
        ligne->setObjectName(QStringLiteral("venteAttente_") + QString::number(v.id));
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(0, 2, 0, 2);
        auto* texte = new QLabel(formaterMontant(v.total) + u' ' + codeDevise_ + u'\n' + formaterMoment(v.date), ligne);
        h->addWidget(texte, 1);
        auto* reprendre = new QPushButton(traduire(QStringLiteral("Reprendre")), ligne);
        reprendre->setObjectName(QStringLiteral("reprendre_") + QString::number(v.id));
        reprendre->setEnabled(peutReprendre_ && !occupe_);
        ServicePanierCaisse* p = &panier_;
        // The id is copied into the handler, as v refers to an element of ventes_, which
        // recharger() replaces.
        connect(reprendre, &QPushButton::clicked, this,
                [this, p, id = v.id] { executer([p, id] { return p->reprendreVente(id); }, true); });
        h->addWidget(reprendre);
        auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"), {}, ligne);
        supprimer->setObjectName(QStringLiteral("supprimer_") + QString::number(v.id));
        // Without the right, or during an action, the icon is still shown but has no action
        // attached.
        if (peutSupprimer_ && !occupe_)
            supprimer->definirAction([this, p, id = v.id] {
                executer([p, id] { return p->supprimerVente(id, QStringLiteral("Vente en attente supprimée avec succès")); },
                         false);
            });
        h->addWidget(supprimer);
        lignes_->addWidget(ligne);
    }
}

// Runs one action at a time for the whole dialog and shows the text it returns. With reprise true
// a success closes the dialog; in the other cases, failure included, the rows are redrawn and the
// sales read again.
void DialogueVentesEnAttente::executer(std::function<QString()> action, bool reprise)
{
    if (occupe_)
        return;
    occupe_ = true;
    // Called once occupe_ is true, so the rows are redrawn with their buttons disabled while the
    // action runs.
    afficher();
    executerAsync(
        this, std::move(action),
        [this, reprise](const QString& message) {
            // Reset before afficher(), which would otherwise draw the buttons disabled again.
            occupe_ = false;
            afficherMessage(message, false);
            if (reprise) {
                // A resumed sale ends the dialog's work, so the list isn't reloaded.
                accept();
                return;
            }
            afficher();
            recharger();
        },
        [this](std::exception_ptr e) {
            occupe_ = false;
            afficherMessage(texteErreur(e), true);
            afficher();
            // The list is read again even after a failure, so the rows show what the base holds
            // now.
            recharger();
        });
}
// --- Last sales ---

DialogueDernieresVentes::DialogueDernieresVentes(BaseDonnees& base, QWidget* parent, const QString& typeCaisse)
    : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueDernieresVentes", texteCle(QStringLiteral("last_sales")));
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("listeDernieresVentes"));
    liste_->setMinimumSize(460, 280);
    definirContenu(liste_);
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte);
    auto* imprimer = bouton(this, traduire(QStringLiteral("Réimprimer")), RoleBouton::Plein, "reimprimerVente");
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(imprimer, &QPushButton::clicked, this, [this] {
        // The rows for "no sale" and for an error carry no id, so toLongLong() gives 0 and the
        // button does nothing on them.
        if (const QListWidgetItem* i = liste_->currentItem(); i && i->data(Qt::UserRole).toLongLong()) {
            Q_EMIT reimprimer(i->data(Qt::UserRole).toLongLong());
            accept();
        }
    });
    connect(liste_, &QListWidget::itemActivated, imprimer, &QPushButton::click);
    definirActions({fermer, imprimer});
    BaseDonnees* b = &base;
    // The query takes a copy of typeCaisse, but just a pointer to the base, which has to outlive
    // the read.
    executerAsync(
        this, [b, typeCaisse] { return ServiceRecu(*b).listerDernieresVentes(typeCaisse); },
        [this](const QList<VenteRecente>& ventes) {
            for (const VenteRecente& v : ventes) {
                // Ticket number, total, payment means and time, separated by dashes. A sale
                // without a payment mode passes an empty text to libelleModePaiement().
                auto* i = new QListWidgetItem(v.numeroTicket + QStringLiteral("  —  ")
                                              + ContexteDevises::instance().formaterBase(v.total) + QStringLiteral("  —  ")
                                              + libelleModePaiement(v.modePaiement.value_or(QString())) + QStringLiteral("  —  ")
                                              + formaterMoment(v.dateValidation));
                i->setData(Qt::UserRole, v.id);
                liste_->addItem(i);
            }
            if (ventes.isEmpty())
                liste_->addItem(traduire(QStringLiteral("Aucune vente validée sur la session en cours.")));
            else
                liste_->setCurrentRow(0);
        },
        [this](std::exception_ptr e) { liste_->addItem(texteErreur(e)); });
}
