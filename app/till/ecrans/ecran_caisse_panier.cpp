// The cart's table and its lines: quantity, removal, and the cancelling of the whole sale.

#include "till/ecrans/ecran_caisse.h"
#include "core/donnees/lecture_valeurs.h"
#include "kit/texte_nombre_champ.h"

#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/style_application.h"
#include "till/ecrans/ecran_caisse_outils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace outils_ecran_caisse;

namespace {

// A cart line's product: its label, the "PROMO" and "NÉGOCIÉ" tags, and the
// price it had before its negotiation.
QString htmlArticle(const LignePanier& l, const QString& libelle)
{
    auto etiquette = [](const QString& t, const QColor& c) {
        return QStringLiteral(" <span style=\"color:%1; font-weight:600\">%2</span>").arg(c.name(), t.toHtmlEscaped());
    };
    // The label, the tags and the old price are all escaped before they enter the markup; a
    // product name holding an ampersand or an angle bracket would otherwise be read as HTML.
    QString html = QStringLiteral("<span style=\"font-weight:600\">") + libelle.toHtmlEscaped() + QStringLiteral("</span>");
    if (l.enPromotion)
        html += etiquette(traduire(QStringLiteral("PROMO")), couleurSucces());
    if (l.estNegocie)
        html += etiquette(traduire(QStringLiteral("NÉGOCIÉ")), couleurAvertissement());
    if (l.estNegocie && l.prixOriginal)
        html += QStringLiteral("<br><span style=\"color:%1\">").arg(couleurAvertissement().name())
            + (traduire(QStringLiteral("au lieu de ")) + formaterMontant(*l.prixOriginal)).toHtmlEscaped() + QStringLiteral("</span>");
    return html;
}

// The label is returned without text: remplirPanier compares it with the new markup, finds a
// difference, fills it and sizes the row. The object name carries the line's id.
QLabel* celluleArticle(const LignePanier& l, QWidget* parent)
{
    auto* c = new QLabel(parent);
    c->setObjectName(QStringLiteral("articlePanier_") + QString::number(l.id));
    c->setTextFormat(Qt::RichText);
    c->setContentsMargins(4, 2, 4, 2);
    c->setToolTip(l.codeBarre);
    return c;
}

QTableWidgetItem* cellule(const QString& texte, bool modifiable = false)
{
    auto* i = new QTableWidgetItem(texte);
    // Replacing the flags leaves out the editable one. The quantity cell is the one created with
    // modifiable set to true.
    if (!modifiable)
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}

} // namespace

// Tells whether the table already shows these lines, in this order, by comparing the ids kept in
// the quantity cells. A changed price or quantity still counts as the same cart; a line added,
// removed or moved does not. An empty cart answers false, so its notice row is built afresh.
bool EcranCaisse::panierAffiche() const
{
    if (tablePanier_->rowCount() != vente_.lignes.size() || vente_.lignes.isEmpty())
        return false;
    for (int r = 0; r < tablePanier_->rowCount(); ++r) {
        const QTableWidgetItem* qte = tablePanier_->item(r, 1);
        // The null test matters when a first product arrives: the notice row and the one-line cart
        // both count one row, but the notice has no item in this column, so the table is rebuilt.
        if (!qte || qte->data(Qt::UserRole).toLongLong() != vente_.lignes[r].id)
            return false;
    }
    return true;
}

void EcranCaisse::remplirPanier()
{
    // Filling cells makes the table emit its change signals. The flag marks the time during which
    // those changes come from here and not from the cashier.
    remplissage_ = true;
    // The same lines as shown: their texts and buttons change in place, no widget is made again.
    const bool enPlace = panierAffiche();
    if (!enPlace)
        tablePanier_->setRowCount(0);
    if (vente_.lignes.isEmpty()) {
        tablePanier_->setRowCount(1);
        auto* vide = new QTableWidgetItem(texteCle(QStringLiteral("no_product")));
        vide->setFlags(Qt::ItemIsEnabled);
        tablePanier_->setItem(0, 0, vide);
    }
    // Either form of negotiation is enough, but each needs both its feature switched on and the
    // matching right.
    const bool peutNegocier = (fonctionnalites_.venteComptoirUnitaire && aLeDroit(QStringLiteral("ventes.negociation_unitaire")))
                              || (fonctionnalites_.venteComptoirTotal && aLeDroit(QStringLiteral("ventes.negociation_total")));
    const bool peutSupprimer = aLeDroit(QStringLiteral("ventes.supprimer_ligne"));
    for (int r = 0; r < vente_.lignes.size(); ++r) {
        const LignePanier& l = vente_.lignes[r];
        if (!enPlace) {
            tablePanier_->insertRow(r);
            auto* article = cellule(QString());
            article->setToolTip(l.codeBarre);
            auto* qte = cellule(QString(), true);
            // panierAffiche reads this id back to recognise the line, so a row built without it
            // would be rebuilt at each refresh.
            qte->setData(Qt::UserRole, l.id);
            auto* pu = cellule(QString());
            auto* total = cellule(QString());
            pu->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tablePanier_->setItem(r, 0, article);
            tablePanier_->setItem(r, 1, qte);
            tablePanier_->setItem(r, 2, pu);
            tablePanier_->setItem(r, 3, total);
            auto* actions = new QWidget(tablePanier_);
            auto* la = new QHBoxLayout(actions);
            la->setContentsMargins(2, 0, 2, 0);
            auto* negocier = new QPushButton(QStringLiteral("✎"), actions);
            negocier->setObjectName(QStringLiteral("negocierLigne_") + QString::number(l.id));
            negocier->setToolTip(texteCle(QStringLiteral("negotiate")));
            // Without focus on click, the keyboard stays where it was, and a scan or typing can go
            // on.
            negocier->setFocusPolicy(Qt::NoFocus);
            // The id is captured by value because l refers into vente_.lignes, which may be
            // replaced while the button lives on.
            connect(negocier, &QPushButton::clicked, this, [this, id = l.id] { this->negocier(id); });
            la->addWidget(negocier);
            auto* supprimer = new QPushButton(QStringLiteral("✕"), actions);
            supprimer->setObjectName(QStringLiteral("supprimerLigne_") + QString::number(l.id));
            supprimer->setToolTip(traduire(QStringLiteral("Supprimer la ligne")));
            supprimer->setFocusPolicy(Qt::NoFocus);
            connect(supprimer, &QPushButton::clicked, this, [this, id = l.id] { supprimerLigne(id); });
            la->addWidget(supprimer);
            tablePanier_->setCellWidget(r, 4, actions);
            tablePanier_->setCellWidget(r, 0, celluleArticle(l, tablePanier_));
        }
        // A line with neither label nor barcode is shown as a discount.
        const QString libelle = l.libelle.isEmpty() && l.codeBarre.isEmpty() ? traduire(QStringLiteral("Remise")) : l.libelle;
        tablePanier_->item(r, 1)->setText(texteNombreChamp(l.quantite)); // edited in place
        tablePanier_->item(r, 2)->setText(montant(l.prixUnitaire));
        tablePanier_->item(r, 3)->setText(montant(l.total));
        QWidget* actions = tablePanier_->cellWidget(r, 4);
        // Found by the name given at creation, which must stay identical in both places. When rows
        // are kept, panierAffiche has already checked that their ids match.
        auto* negocier = actions->findChild<QPushButton*>(QStringLiteral("negocierLigne_") + QString::number(l.id));
        // Negotiation is hidden on lines without a barcode, such as the discount, and on products
        // in promotion, whatever the cashier's rights.
        negocier->setVisible(peutNegocier && !l.codeBarre.isEmpty() && !l.enPromotion);
        negocier->setEnabled(!occupe_);
        actions->findChild<QPushButton*>(QStringLiteral("supprimerLigne_") + QString::number(l.id))->setEnabled(!occupe_ && peutSupprimer);
        auto* article = static_cast<QLabel*>(tablePanier_->cellWidget(r, 0));
        // The row's height is computed again just when the markup differs, as it does for a new
        // row, whose label starts empty. A refresh that changes quantities alone skips that work.
        if (const QString html = htmlArticle(l, libelle); article->text() != html) {
            article->setText(html);
            tablePanier_->resizeRowToContents(r);
        }
    }
    tablePanier_->setEnabled(!occupe_);
    remplissage_ = false;
}

void EcranCaisse::modifierQuantite(qint64 ligneId, const QString& texte)
{
    // Unreadable text becomes 0 and is refused like a zero or negative quantity. The cart is then
    // filled again, which puts the line's real quantity back over what was typed.
    const double q = lireDecimalTape(texte).value_or(0);
    if (q <= 0) {
        message(traduire(QStringLiteral("Quantité invalide.")), true);
        remplirPanier();
        return;
    }
    ServicePanierCaisse* panier = &panier_;
    executerEtRecharger([panier, ligneId, q]() -> std::optional<QString> {
        return panier->modifierQuantite(ligneId, q);
    });
}

void EcranCaisse::supprimerLigne(qint64 ligneId)
{
    ServicePanierCaisse* panier = &panier_;
    executerEtRecharger([panier, ligneId]() -> std::optional<QString> {
        // The service answers true when the removal has ended the sale as well, because no product
        // was left; the cashier is told so. Otherwise the line goes without a message.
        if (panier->supprimerLigne(ligneId))
            return traduire(QStringLiteral("Vente annulée, plus d'articles."));
        return std::nullopt;
    });
}

void EcranCaisse::annulerVenteEnCours()
{
    if (occupe_ || !exigerVenteEnCours())
        return;
    // Kept from the moment the question is asked, so that accepting it cancels that sale even if
    // vente_ has changed while the dialog was open.
    const qint64 id = vente_.id;
    auto* question = construireQuestionSuppression(this, QStringLiteral("Supprimer la vente"),
                                                   traduire(QStringLiteral("Annuler la vente en cours et vider le panier ?")));
    question->setObjectName(QStringLiteral("questionSupprimerVente"));
    connect(question, &QDialog::accepted, this, [this, id] {
        ServicePanierCaisse* panier = &panier_;
        executerEtRecharger([panier, id]() -> std::optional<QString> { return panier->annulerVente(id); });
    });
    question->open();
}
