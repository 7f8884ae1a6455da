// The sale's context and server, and the pins that keep them for the next sales.

#include "till/ecrans/ecran_caisse.h"

#include "core/langue/traduction.h"

#include <QComboBox>

// Index 0, and the -1 a combo box gives when nothing is selected, both mean no context and give
// nullopt. A higher index reads the id from the item's data.
void EcranCaisse::changerContexte(int index)
{
    const std::optional<qint64> id =
        index > 0 ? std::optional<qint64>(choixContexte_->itemData(index).toLongLong()) : std::nullopt;
    contexteVenteId_ = id;
    // The choice stays in the member even without a session; just the call to the cart is skipped.
    if (!session_)
        return;
    ServicePanierCaisse* panier = &panier_;
    executerEtRecharger([panier, id]() -> std::optional<QString> {
        return panier->changerContexteVente(id, std::nullopt);
    });
}

void EcranCaisse::changerServeur(int index)
{
    const std::optional<qint64> id = index > 0 ? std::optional<qint64>(choixServeur_->itemData(index).toLongLong()) : std::nullopt;
    serveurId_ = id;
    if (!session_)
        return;
    ServicePanierCaisse* panier = &panier_;
    executerEtRecharger([panier, id]() -> std::optional<QString> { return panier->changerServeur(std::nullopt, id); });
}

void EcranCaisse::epingler(bool estContexte, bool epingle)
{
    ServicePanierCaisse* panier = &panier_;
    // Copied here and captured by value, so changing the combo box afterwards does not alter what
    // this call pins. It is nullopt when nothing is chosen.
    const std::optional<qint64> valeur = estContexte ? contexteVenteId_ : serveurId_;
    executerEtRecharger([panier, estContexte, epingle, valeur]() -> std::optional<QString> {
        panier->garderDefautCaisse(epingle, estContexte, valeur);
        if (estContexte)
            return traduire(epingle ? QStringLiteral("Contexte gardé actif.") : QStringLiteral("Contexte non gardé."));
        return traduire(epingle ? QStringLiteral("Serveur gardé actif.") : QStringLiteral("Serveur non gardé."));
    });
}
