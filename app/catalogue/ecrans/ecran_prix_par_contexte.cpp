/*
 * Lets the user search for a product on the left and set its price for each active sales context
 * on the right. Typing leads to rechercher, which fills resultats_ and the visible list in the
 * same order; a click leads to choisirProduit, which reads contexts and prices in the background,
 * and afficherProduit then rebuilds the right pane. champs_ ties each context id to its field, and
 * enregistrer passes the typed texts to the service.
 */
#include "catalogue/ecrans/ecran_prix_par_contexte.h"

#include "catalogue/ecrans/outils_ecrans_catalogue.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"
#include "kit/texte_nombre_champ.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace ecrans_catalogue;

namespace {

// Saving context prices depends on the "products.categories" right of the current session, not on
// a right of its own.
bool droitModificationPrix()
{
    return aLeDroitCourant(QStringLiteral("products.categories"));
}

} // namespace

// Builds both panes but starts no read: the list stays empty until something is typed.
EcranPrixParContexte::EcranPrixParContexte(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(16, 16, 16, 16);
    h->setSpacing(16);
    auto* gauche = new QWidget();
    gauche->setFixedWidth(320);
    auto* cg = new QVBoxLayout(gauche);
    cg->setContentsMargins(0, 0, 0, 0);
    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setPlaceholderText(traduire(QStringLiteral("Produit ou code-barres")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    connect(recherche_, &QLineEdit::textChanged, this, [this](const QString& t) { rechercher(t); });
    liste_ = new QListWidget();
    // The row number is the only link between the list and resultats_, so both must keep the same
    // order. The bounds test also covers the -1 that row() gives for an unknown item.
    connect(liste_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int i = liste_->row(item);
        if (i >= 0 && i < resultats_.size())
            choisirProduit(resultats_.at(i));
    });
    cg->addWidget(recherche_);
    cg->addWidget(liste_, 1);
    h->addWidget(gauche);
    droite_ = new QWidget();
    colonneDroite_ = new QVBoxLayout(droite_);
    colonneDroite_->addWidget(texteCentre(traduire(QStringLiteral("Cherchez un produit pour définir ses prix par contexte."))));
    h->addWidget(droite_, 1);
}

// Numbers the searches so that only the latest may write its result. Typing "c", "ca", "caf" takes
// numbers 1, 2 and 3; if the answer to 2 arrives last, it finds recherche_n_ at 3 and is dropped
// without a signal.
void EcranPrixParContexte::rechercher(const QString& texte)
{
    // Counted before the length test, so that shortening the text also cancels a search under way;
    // its late answer would otherwise refill the emptied list.
    const quint64 n = ++recherche_n_;
    // Outer spaces do not count towards the two characters, so " a " measures 1 and is not
    // searched. A longer text is still passed on untrimmed.
    if (texte.trimmed().size() < 2) {
        resultats_.clear();
        liste_->clear();
        Q_EMIT resultatsCharges();
        return;
    }
    executerAsync(
        this, [s = service_, texte]() mutable { return s.chercherProduits(texte); },
        [this, n](QList<ProduitTrouve> l) {
            if (n != recherche_n_)
                return;
            resultats_ = std::move(l);
            liste_->clear();
            for (const ProduitTrouve& p : resultats_)
                liste_->addItem(p.libelle + u'\n' + montantAffiche(p.prix));
            Q_EMIT resultatsCharges();
        },
        [](std::exception_ptr) {});
}

// Reads the contexts and the product's prices in one background step, so the pane is drawn from
// both at once. produit_ changes only when the read succeeds; after a failure the previous product
// and its fields stay, and produitCharge is not emitted.
void EcranPrixParContexte::choisirProduit(const ProduitTrouve& produit)
{
    executerAsync(
        this,
        [s = service_, id = produit.id]() mutable {
            QList<ContexteVente> actifs;
            // Inactive contexts are dropped here, so they get no field and enregistrer sends
            // nothing for them.
            for (const ContexteVente& c : s.listerContextes())
                if (c.actif)
                    actifs << c;
            return std::make_pair(actifs, s.prixParContexte(id));
        },
        [this, produit](std::pair<QList<ContexteVente>, QMap<qint64, double>> r) {
            produit_ = produit;
            afficherProduit(r.first, r.second);
            Q_EMIT produitCharge();
        },
        [](std::exception_ptr) {});
}

// Rebuilds the right pane from nothing. produit_ must be set beforehand, because the title and the
// catalogue price are read from it.
void EcranPrixParContexte::afficherProduit(const QList<ContexteVente>& contextes, const QMap<qint64, double>& prix)
{
    // takeAt hands over the layout item but not its widget, so each is released separately.
    // deleteLater waits for the event loop, which lets a signal still being handled by the widget
    // finish.
    while (QLayoutItem* e = colonneDroite_->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    // The old fields are about to be deleted, so their pointers must leave the map too.
    champs_.clear();
    auto* contenu = new QWidget();
    auto* c = new QVBoxLayout(contenu);
    auto* titre = new QLabel(produit_->libelle);
    titre->setFont(policeAgrandie(titre->font(), 1.2, true));
    c->addWidget(titre);
    c->addWidget(new QLabel(traduire(QStringLiteral("Prix catalogue : ")) + montantAffiche(produit_->prix)
                            + traduire(QStringLiteral(" (appliqué quand un contexte n'a pas de prix propre)"))));
    if (contextes.isEmpty())
        c->addWidget(new QLabel(traduire(QStringLiteral("Aucun contexte actif."))));
    for (const ContexteVente& ctx : contextes) {
        // A context without a price of its own gets an empty field, not the catalogue price. If
        // prix holds only context 3, the field of context 5 stays empty and shows the placeholder.
        auto* champ = champSaisie(traduire(QStringLiteral("Prix — ")) + ctx.libelle, prix.contains(ctx.id) ? texteNombreChamp(prix.value(ctx.id)) : QString(),
                                  {.numerique = true});
        champ->ligne()->setPlaceholderText(traduire(QStringLiteral("Vide = prix du catalogue")));
        champs_.insert(ctx.id, champ->ligne());
        c->addWidget(champ);
    }
    // this-> is required: inside the lambda, plain enregistrer would name the local button.
    auto* enregistrer = bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Plein, [this] { this->enregistrer(); },
                               iconeKit(IconeKit::Enregistrer, paletteCorvelle().surPrimaire));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    enregistrer->setEnabled(droitModificationPrix() && !contextes.isEmpty());
    c->addWidget(enregistrer, 0, Qt::AlignLeft);
    c->addStretch(1);
    colonneDroite_->addWidget(carte(contenu));
}

// Reads the fields here, on the UI thread, and gives the action plain strings, as widgets may not
// be used from another thread. Empty texts are kept in the map, so the service also receives the
// fields that were cleared.
void EcranPrixParContexte::enregistrer()
{
    if (!produit_)
        return;
    QMap<qint64, QString> textes;
    for (auto it = champs_.begin(); it != champs_.end(); ++it)
        textes.insert(it.key(), it.value()->text());
    executerAction(this, [s = service_, id = produit_->id, textes]() mutable {
        s.enregistrerPrixContextes(id, textes);
        return QStringLiteral("Prix par contexte enregistrés.");
    });
}
