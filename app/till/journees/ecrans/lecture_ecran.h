#pragma once

#include "core/donnees/lecture_async.h"
#include "till/journees/services/service_brouillard_caisse.h"

#include <QString>

class QStackedWidget;
class QWidget;

// Takes `contenu` out of `pile`; when the reading failed, shows its error in
// its place and returns true.
bool remplacerParErreur(QStackedWidget* pile, QWidget*& contenu, const EtatLecture& etat);

// A movement's payment modes as shown: the label of its only mode, else each
// label with its amount ("Espèces : 6 000 + Wave : 4 500", "Cash: 6,000 + Wave: 4,500").
QString texteModesMouvement(const MouvementCaisse& mouvement);
