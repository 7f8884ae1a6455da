#include "till/journees/ecrans/lecture_ecran.h"

#include "kit/composants/pages_etat.h"
#include "kit/composants/mise_en_page.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

void afficherListeLue(QStackedWidget* pile, QWidget*& liste, const EtatLecture& etat, bool vide, const QString& texteVide,
                      const std::function<QWidget*()>& lignes)
{
    if (etat.enCours) {
        pile->setCurrentIndex(0);
        return;
    }
    if (liste) {
        pile->removeWidget(liste);
        liste->deleteLater();
    }
    if (etat.erreur) {
        auto* l = creerTexteErreurCentre(pile, QStringLiteral("erreur"));
        l->setText(*etat.erreur);
        liste = l;
    } else if (vide) {
        liste = texteCentre(texteVide);
        liste->setObjectName(QStringLiteral("vide"));
    } else {
        auto* defile = new QScrollArea;
        defile->setWidgetResizable(true);
        defile->setFrameShape(QFrame::NoFrame);
        defile->setWidget(lignes());
        liste = defile;
    }
    pile->addWidget(liste);
    pile->setCurrentWidget(liste);
}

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
