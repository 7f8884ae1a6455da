#pragma once

#include <QString>

class QLabel;
class QWidget;

// The two stand-ins of a screen's content while it loads: a page with a
// centred progress indicator, and a centred, wrapped text in the error role.
QWidget* creerPageAttente(QWidget* parent, int diametre = 32);
QLabel* creerTexteErreurCentre(QWidget* parent, const QString& nomObjet);
