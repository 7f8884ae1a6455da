// The prices of the sale: the promo code, a line's negotiation, the tariffs in force.

#include "till/ecrans/ecran_caisse.h"

#include "core/langue/traduction.h"
#include "till/ecrans/dialogues_caisse.h"

// The dialog opens without blocking, so this method returns before a code is typed; the cart is
// touched only when codeSaisi fires. The busy test comes first, so that a busy till does not even
// check for a sale.
void EcranCaisse::appliquerCodePromo()
{
    if (occupe_ || !exigerVenteEnCours())
        return;
    auto* d = new DialogueCodePromo(this, &base_);
    connect(d, &DialogueCodePromo::codeSaisi, this, [this](const QString& code) {
        ServicePanierCaisse* panier = &panier_;
        executerEtRecharger([panier, code]() -> std::optional<QString> {
            return panier->appliquerCodePromo(code);
        });
    });
    d->open();
}

void EcranCaisse::negocier(qint64 ligneId)
{
    if (occupe_)
        return;
    // Each negotiation mode needs both the shop's feature and the user's right; one without the
    // other leaves that mode off.
    const bool unitaire = fonctionnalites_.venteComptoirUnitaire && aLeDroit(QStringLiteral("ventes.negociation_unitaire"));
    const bool total = fonctionnalites_.venteComptoirTotal && aLeDroit(QStringLiteral("ventes.negociation_total"));
    const auto ligne = std::find_if(vente_.lignes.cbegin(), vente_.lignes.cend(), [ligneId](const LignePanier& l) { return l.id == ligneId; });
    // An id that is not in the sale on screen ends here silently, before *ligne is read.
    if (ligne == vente_.lignes.cend())
        return;
    auto* d = new DialogueNegociation(*ligne, codeDevise_, unitaire, total, this);
    // The id is captured, not the iterator, which would dangle if vente_.lignes were replaced
    // while the dialog is open.
    connect(d, &DialogueNegociation::prixChoisi, this, [this, ligneId](const QString& mode, double prix) {
        ServicePanierCaisse* panier = &panier_;
        executerEtRecharger([panier, ligneId, mode, prix]() -> std::optional<QString> {
            return panier->negocierPrix(ligneId, mode, prix);
        });
    });
    d->open();
}

void EcranCaisse::actualiserTarifs()
{
    if (!exigerVenteEnCours())
        return;
    ServicePanierCaisse* panier = &panier_;
    executerEtRecharger([panier]() -> std::optional<QString> {
        const int n = panier->actualiserTarifs();
        // Zero gets its own sentence; 3 gives "3 article(s) actualisé(s)…".
        if (n == 0)
            return traduire(QStringLiteral("Les tarifs sont déjà à jour."));
        return QString::number(n) + traduire(QStringLiteral(" article(s) actualisé(s) au tarif en vigueur."));
    });
}
