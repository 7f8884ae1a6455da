/*
 * Builds a menu of the available languages and rebuilds it from LangueInterface at each opening,
 * so the check mark follows a language changed elsewhere.
 */
#include "kit/composants/menu_langue.h"

#include "core/langue/langue_interface.h"

#include <QAction>
#include <QMenu>

QMenu* creerMenuLangue(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("menuLangue"));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { remplirMenuLangue(menu); });
    remplirMenuLangue(menu);
    return menu;
}

void remplirMenuLangue(QMenu* menu)
{
    menu->clear();
    const QString courante = LangueInterface::instance().code();
    for (const LangueDisponible& l : languesDisponibles()) {
        QAction* a = menu->addAction(l.nom);
        a->setData(l.code);
        a->setCheckable(true);
        a->setChecked(l.code == courante);
        // The code is captured by copy because `l` lives only for one turn of the loop.
        QObject::connect(a, &QAction::triggered, menu, [code = l.code] { LangueInterface::instance().changer(code); });
    }
}
