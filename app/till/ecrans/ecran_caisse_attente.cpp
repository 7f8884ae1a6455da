// Sales put aside: held sales and pre-orders.

#include "till/ecrans/ecran_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "settings/services/service_precommandes.h"
#include "till/ecrans/dialogues_caisse.h"

#include <QLineEdit>

void EcranCaisse::mettreEnAttente()
{
    if (!exigerVenteEnCours())
        return;
    // The worker gets the service's address and a copy of the sale id, so it does not read vente_,
    // which the screen may replace.
    ServicePanierCaisse* panier = &panier_;
    const qint64 id = vente_.id;
    executerEtRecharger([panier, id]() -> std::optional<QString> { return panier->mettreEnAttente(id); });
}

void EcranCaisse::ouvrirVentesEnAttente()
{
    // The dialog works on the held sales itself, outside executerEtRecharger, so the busy check
    // has to be made here.
    if (occupe_ || !exigerDroit(QStringLiteral("ventes.reprendre")))
        return;
    auto* d = new DialogueVentesEnAttente(base_, panier_, aLeDroit(QStringLiteral("ventes.reprendre")),
                                          aLeDroit(QStringLiteral("ventes.supprimer")), codeDevise_, this);
    // Whatever the dialog did, the till reads its sale and its held sales again.
    connect(d, &QDialog::finished, this, [this] { recharger(); });
    connect(d, &QDialog::finished, this, [this] { champCode_->setFocus(); });
    d->open();
}

void EcranCaisse::creerPrecommande()
{
    // occupe_ is tested first, so a busy till ignores the press without a message about a missing
    // sale.
    if (occupe_ || !exigerVenteEnCours())
        return;
    ServicePanierCaisse* panier = &panier_;
    BaseDonnees* base = &base_;
    const QString devise = codeDevise_;
    // An error thrown in here comes back as an error message and the state is still read again, so
    // a refused pre-order leaves the screen showing the sale as stored.
    executerEtRecharger([panier, base, devise]() -> std::optional<QString> {
        // The settings are read afresh: another workstation may have switched pre-orders off.
        if (!ServicePrecommandes(*base).estActivePour(QStringLiteral("standard")))
            throw ErreurMetier(traduire(QStringLiteral("Les précommandes sont désactivées pour la caisse standard.")));
        const auto [code, total] = panier->creerPrecommande();
        return traduire(QStringLiteral("Précommande créée : code ")) + code + QStringLiteral(" (") + formaterMontant(double(total)) + u' ' + devise
               + traduire(QStringLiteral("). Remettez ce code au client."));
    });
}

void EcranCaisse::recupererPrecommande()
{
    if (occupe_)
        return;
    // The promo code dialog serves here as a plain code entry, under another object name and
    // title.
    auto* d = new DialogueCodePromo(this);
    d->setObjectName(QStringLiteral("dialoguePrecommande"));
    d->definirTitre(texteCle(QStringLiteral("retrieve_preorder")));
    // The code arrives some time after the busy test above; executerEtRecharger tests occupe_
    // again at that moment.
    connect(d, &DialogueCodePromo::codeSaisi, this, [this](const QString& code) {
        ServicePanierCaisse* panier = &panier_;
        executerEtRecharger([panier, code]() -> std::optional<QString> {
            panier->recupererPrecommande(code);
            return traduire(QStringLiteral("Précommande récupérée : la vente est prête à être encaissée."));
        });
    });
    d->open();
}
