#pragma once

// Small pieces shared by the budgets, cost-centre and objectives screens.

#include <QString>

class QFrame;
class QLabel;
class QLayout;
class QWidget;

namespace projets {
// The logged-in user holds the right (keys joined by "|": any one).
bool droit(const QString& d);
// Removes and deletes every item of the layout.
void vider(QLayout* l);
QFrame* separateur(QWidget* parent);
QLabel* texte(const QString& t, QWidget* parent, bool gras = false);
// A scrolling area in `parent`'s layout; returns the column its rows go in.
QLayout* colonneDefilante(QWidget* parent, QLayout* mise);
} // namespace projets
