
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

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
    definirTexteEtat(message, lecture.erreur, texteVide);
    pile->setCurrentWidget(message);
    return true;
}

CorpsPagine ajouterCorpsPagine(QObject* contexte, QVBoxLayout* colonne, std::function<void(int)> changerPage)
{
    CorpsPagine c;
    c.pile = pileLecture(c.message);
    c.lignes = carteLignesDefilante(c.pile);
    colonne->addWidget(c.pile, 1);
    c.pages = barrePages(contexte, std::move(changerPage));
    colonne->addLayout(c.pages.ligne);
    return c;
}

void viderColonne(QLayout* colonne)
{
    while (QLayoutItem* e = colonne->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
}
