#include "till/journees/ecrans/lecture_ecran.h"

#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/mise_en_page.h"
#include "kit/libelles_paiement.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

bool remplacerParErreur(QStackedWidget* pile, QWidget*& contenu, const EtatLecture& etat)
{
    if (contenu) {
        pile->removeWidget(contenu);
        contenu->deleteLater();
        contenu = nullptr;
    }
    if (!etat.erreur)
        return false;
    auto* l = creerTexteErreurCentre(pile, QStringLiteral("erreur"));
    l->setText(*etat.erreur);
    contenu = l;
    pile->addWidget(contenu);
    pile->setCurrentWidget(contenu);
    return true;
}

QString texteModesMouvement(const MouvementCaisse& mouvement)
{
    if (mouvement.modes.size() == 1)
        return libelleModePaiement(mouvement.modes.first().first);
    if (mouvement.modes.isEmpty())
        return mouvement.mode;
    QStringList parties;
    for (const auto& [mode, montant] : mouvement.modes)
        parties << libelleModePaiement(mode) + selonLangue(QStringLiteral(" : "), QStringLiteral(": ")) + formaterMontant(montant);
    return parties.join(QStringLiteral(" + "));
}
