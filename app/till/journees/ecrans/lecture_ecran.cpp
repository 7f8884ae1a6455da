#include "till/journees/ecrans/lecture_ecran.h"

#include "kit/composants/pages_etat.h"
#include "kit/composants/mise_en_page.h"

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
