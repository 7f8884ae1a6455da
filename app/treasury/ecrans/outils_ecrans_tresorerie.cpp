
/*
 * Assembles the body of a paged list and empties layouts for the treasury screens.
 */
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

CorpsPagine ajouterCorpsPagine(LectureEcran& lecture, QObject* contexte, QVBoxLayout* colonne,
                               std::function<void(int)> changerPage)
{
    CorpsPagine c;
    lecture.ajouterContenu(carteLignesDefilante(c.lignes));
    colonne->addWidget(lecture.pile(), 1);
    c.pages = barrePages(contexte, std::move(changerPage));
    colonne->addLayout(c.pages.ligne);
    return c;
}

void viderColonne(QLayout* colonne)
{
    while (QLayoutItem* e = colonne->takeAt(0)) {
        // The widget waits for the event loop, so one of its own click handlers may call this; the
        // item, owned here since takeAt, goes at once.
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
}
