#pragma once

#include "core/donnees/lecture_async.h"

#include <QString>

class QStackedWidget;
class QWidget;

// Takes `contenu` out of `pile`; when the reading failed, shows its error in
// its place and returns true.
bool remplacerParErreur(QStackedWidget* pile, QWidget*& contenu, const EtatLecture& etat);
