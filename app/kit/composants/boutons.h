#pragma once

#include "kit/composants/style_application.h"

#include <QIcon>
#include <QString>
#include <functional>

class QPushButton;
class QToolButton;

// A button with a role, an optional icon and its action.
QPushButton* bouton(const QString& texte, RoleBouton role, std::function<void()> action, const QIcon& icone = {});
// An icon button whose tooltip names the action.
QToolButton* boutonIcone(const QIcon& icone, const QString& infoBulle, std::function<void()> action);
