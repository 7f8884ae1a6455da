/*
 * Creates ready-to-use text and icon buttons with translated wording and an optional click action.
 * Both are returned without a parent, so the caller must place them in a layout or give them one.
 */
#include "kit/composants/boutons.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/liste_paginee.h"
#include "kit/code_libelle.h"
#include <QStackedWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QShowEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

QPushButton* bouton(const QString& texte, RoleBouton role, std::function<void()> action, const QIcon& icone)
{
    auto* b = new QPushButton(icone, traduire(texte));
    definirRoleBouton(b, role);
    // Inside a QDialog a push button is auto-default, and Enter could trigger it; this turns that
    // off.
    b->setAutoDefault(false);
    // An empty std::function would throw when called, so it is not connected. The button is the
    // connection's context, and the action goes away with it.
    if (action)
        QObject::connect(b, &QPushButton::clicked, b, std::move(action));
    return b;
}

QToolButton* boutonIcone(const QIcon& icone, const QString& infoBulle, std::function<void()> action)
{
    auto* b = new QToolButton();
    b->setIcon(icone);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(traduire(infoBulle));
    // The button has no text, so assistive tools get the tooltip's wording as its name.
    b->setAccessibleName(traduire(infoBulle));
    b->setAutoRaise(true);
    if (action)
        QObject::connect(b, &QToolButton::clicked, b, std::move(action));
    return b;
}
