#pragma once

#include "core/donnees/lecture_async.h"

#include <QString>
#include <functional>

class QStackedWidget;
class QWidget;

// Puts in `pile` (its page 0 waits) the page of the reading's state in place of
// `liste`: the wait, the error, `texteVide` when `vide`, else the rows that
// `lignes` builds, scrolled.
void afficherListeLue(QStackedWidget* pile, QWidget*& liste, const EtatLecture& etat, bool vide, const QString& texteVide,
                      const std::function<QWidget*()>& lignes);

// Takes `contenu` out of `pile`; when the reading failed, shows its error in
// its place and returns true.
bool remplacerParErreur(QStackedWidget* pile, QWidget*& contenu, const EtatLecture& etat);
