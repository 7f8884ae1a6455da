#pragma once

#include <QString>
#include <optional>

class QLabel;
class QWidget;

// The two stand-ins of a screen's content while it loads: a page with a
// centred progress indicator, and a centred, wrapped text in the error role.
QWidget* creerPageAttente(QWidget* parent, int diametre = 32);
QLabel* creerTexteErreurCentre(QWidget* parent, const QString& nomObjet);
// Shows in that text the reading's error in the error role, or else
// `texteVide` in the secondary role: an empty list is no error.
void definirTexteEtat(QLabel* texte, const std::optional<QString>& erreur, const QString& texteVide);
