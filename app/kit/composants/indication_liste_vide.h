#pragma once

#include <QString>

class QComboBox;
class QLabel;

// A required list that offers nothing: the list shows `court` and the hint
// returned, to put under it, says what to create and where (both French,
// shown translated).
QLabel* indicationListeVide(QComboBox* liste, const QString& court, const QString& texte);
