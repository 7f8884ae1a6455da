
#include "kit/composants/pages_etat.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QLabel>
#include <QLayout>
#include <QStackedWidget>

QStackedWidget* pileLecture(QLabel*& message)
{
    auto* pile = new QStackedWidget();
    pile->addWidget(creerPageAttente(pile));
    message = creerTexteErreurCentre(pile, QStringLiteral("etat"));
    pile->addWidget(message);
    return pile;
}

bool montrerEtatLecture(QStackedWidget* pile, QLabel* message, const EtatLecture& lecture, bool sansContenu,
                        const QString& texteVide)
{
    if (lecture.enCours) {
        pile->setCurrentIndex(0);
        return true;
    }
    if (!sansContenu)
        return false;
    message->setText(lecture.erreur.value_or(texteVide));
    pile->setCurrentWidget(message);
    return true;
}

void viderColonne(QLayout* colonne)
{
    while (QLayoutItem* e = colonne->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
}
