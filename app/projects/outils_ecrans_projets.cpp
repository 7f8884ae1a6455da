/*
 * Supplies the small parts a screen is drawn from: a right check, labels, separators and a
 * scrolling column. A screen gets its column from colonneDefilante, adds rows to it, and calls
 * vider on it before drawing again.
 */
#include "projects/outils_ecrans_projets.h"

#include "core/session/etat_session.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace projets {

bool droit(const QString& d) { return aLeDroit(EtatSession::instance().utilisateur(), d); }

void vider(QLayout* l)
{
    while (QLayoutItem* i = l->takeAt(0)) {
        // Deferred deletion lets a widget in the layout trigger the redraw that removes it;
        // sublayouts are emptied before being freed.
        if (QWidget* w = i->widget())
            w->deleteLater();
        if (QLayout* sous = i->layout())
            vider(sous);
        delete i;
    }
}

QFrame* separateur(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QLabel* texte(const QString& t, QWidget* parent, bool gras)
{
    auto* l = new QLabel(t, parent);
    l->setWordWrap(true);
    if (gras) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLayout* colonneDefilante(QWidget* parent, QLayout* mise)
{
    auto* zone = new QScrollArea(parent);
    zone->setWidgetResizable(true);
    auto* contenu = new QWidget(zone);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setAlignment(Qt::AlignTop);
    zone->setWidget(contenu);
    mise->addWidget(zone);
    return colonne;
}

} // namespace projets
