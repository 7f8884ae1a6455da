// The cash drawer: its printer asked once, then opened without a sale after a confirmation.

#include "till/ecrans/ecran_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "core/session/stockage_securise.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/style_application.h"

#include <QLabel>
#include <QPushButton>

void EcranCaisse::ouvrirTiroir()
{
    if (occupe_ || !exigerDroit(QStringLiteral("ventes.tiroir")))
        return;
    // The drawer service is built on this storage, so without it there is nothing to read or save
    // a printer name in.
    if (!options_.stockage) {
        message(traduire(QStringLiteral("Aucune imprimante de tiroir-caisse n'est configurée sur ce poste.")), true);
        return;
    }
    // Shared because the confirmation is answered after this method has returned: the lambdas
    // below keep the service alive until then.
    auto service = std::make_shared<ServiceTiroirCaisse>(base_, *options_.stockage, options_.impression);
    // The form appears only while no printer is recorded. Cancelling it ends the whole action, and
    // so does a name refused with ErreurMetier, both before any confirmation is shown.
    if (!service->lireImprimante()) {
        const auto valeurs = ouvrirFormulaire(
            this, traduire(QStringLiteral("Imprimante du tiroir-caisse")),
            {ChampFormulaire{.cle = QStringLiteral("n"),
                             .libelle = QStringLiteral("Nom de l'imprimante (celle qui commande le tiroir)"),
                             .requis = true}});
        if (!valeurs)
            return;
        try {
            service->enregistrerImprimante(valeurs->value(QStringLiteral("n")).value_or(QString()));
        } catch (const ErreurMetier& e) {
            message(e.message(), true);
            return;
        }
    }
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("confirmationTiroir"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Ouvrir le tiroir-caisse ?")));
    d->definirContenu(new QLabel(traduire(QStringLiteral("L'ouverture sans vente est tracée dans le journal d'audit."))));
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    auto* ouvrir = new QPushButton(traduire(QStringLiteral("Ouvrir")));
    ouvrir->setObjectName(QStringLiteral("ouvrirTiroir"));
    definirRoleBouton(ouvrir, RoleBouton::Plein);
    // Both buttons only close the dialog. The drawer depends on accepted alone, so Annuler or the
    // Escape key, which reject, open nothing.
    connect(annuler, &QPushButton::clicked, d, &QDialog::reject);
    connect(ouvrir, &QPushButton::clicked, d, &QDialog::accept);
    d->definirActions({annuler, ouvrir});
    connect(d, &QDialog::accepted, this, [this, service] {
        // The service is captured by value again, since the dialog and its connection may be gone
        // while the action still runs. The caption above tells the user that this opening is
        // logged.
        executerAction(this, [service] { return service->ouvrir(); });
    });
    d->open();
}
