/*
 * Gives four button styles the same behaviour: a press goes through confirmerPuisExecuter() with
 * the label and the stored action. Each constructor connects the click once and then calls
 * definirAction(), which also sets the enabled state. The untranslated label is kept in libelle_
 * for the question, while the widget shows the translation.
 */
#include "kit/composants/boutons_confirmes.h"

#include "core/langue/traduction.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/style_application.h"

BoutonIconeConfirme::BoutonIconeConfirme(const QIcon& icone, const QString& libelle, std::function<void()> action,
                                         QWidget* parent)
    : QToolButton(parent), libelle_(libelle)
{
    setIcon(icone);
    setIconSize(QSize(20, 20));
    setToolTip(traduire(libelle));
    setAccessibleName(traduire(libelle));
    // The lambda reads action_ at the time of the press, so a later definirAction() takes effect
    // without a new connection.
    connect(this, &QToolButton::clicked, this, [this] { confirmerPuisExecuter(this, libelle_, action_); });
    definirAction(std::move(action));
}

// Enabling follows the action alone: after setEnabled(false), passing a non-empty action enables
// the button again, and an empty one disables it.
void BoutonIconeConfirme::definirAction(std::function<void()> action)
{
    action_ = std::move(action);
    setEnabled(bool(action_));
}

BoutonContourConfirme::BoutonContourConfirme(const QString& libelle, std::function<void()> action, QWidget* parent)
    : QPushButton(traduire(libelle), parent), libelle_(libelle)
{
    definirRoleBouton(this, RoleBouton::Contour);
    connect(this, &QPushButton::clicked, this, [this] { confirmerPuisExecuter(this, libelle_, action_); });
    definirAction(std::move(action));
}

// Delegates role, connection and action to the other constructor, so the click is connected once.
BoutonContourConfirme::BoutonContourConfirme(const QIcon& icone, const QString& libelleAvecIcone,
                                             std::function<void()> action, QWidget* parent)
    : BoutonContourConfirme(libelleAvecIcone, std::move(action), parent)
{
    setIcon(icone);
}

void BoutonContourConfirme::definirAction(std::function<void()> action)
{
    action_ = std::move(action);
    setEnabled(bool(action_));
}

BoutonPleinConfirme::BoutonPleinConfirme(const QString& libelle, std::function<void()> action, QWidget* parent)
    : QPushButton(traduire(libelle), parent), libelle_(libelle)
{
    definirRoleBouton(this, RoleBouton::Plein);
    connect(this, &QPushButton::clicked, this, &BoutonPleinConfirme::confirmerPuisExecuter);
    definirAction(std::move(action));
}

void BoutonPleinConfirme::definirAction(std::function<void()> action)
{
    action_ = std::move(action);
    setEnabled(bool(action_));
}

// Being public, this can be called while the button is disabled, hence the test on action_. The
// leading :: is needed because the member hides the free function of the same name, and without it
// the call would not match.
void BoutonPleinConfirme::confirmerPuisExecuter()
{
    if (action_)
        ::confirmerPuisExecuter(this, libelle_, action_);
}

BoutonTexteConfirme::BoutonTexteConfirme(const QString& libelle, std::function<void()> action, QWidget* parent)
    : QPushButton(traduire(libelle), parent), libelle_(libelle)
{
    definirRoleBouton(this, RoleBouton::Texte);
    connect(this, &QPushButton::clicked, this, [this] { confirmerPuisExecuter(this, libelle_, action_); });
    definirAction(std::move(action));
}

// As with the other styles, replacing the action also resets the enabled state.
void BoutonTexteConfirme::definirAction(std::function<void()> action)
{
    action_ = std::move(action);
    setEnabled(bool(action_));
}
