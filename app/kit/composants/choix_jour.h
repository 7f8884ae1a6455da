#pragma once

#include <QDate>
#include <QString>
#include <functional>

class DialogueAlerte;
class QWidget;

inline const QDate premierJourChoix{2020, 1, 1};
inline const QDate dernierJourChoix{2100, 1, 1};

// The toolkit's date picker in a dialog titled `titre` (already translated),
// from 2020-01-01 to 2100-01-01, on `initial`; `choisi` runs when a day is
// chosen ("Choisir" or a double click), never when cancelled. Opened at once.
DialogueAlerte* choisirJour(QWidget* parent, const QString& titre, const QDate& initial,
                            std::function<void(const QDate&)> choisi);

// The date-range picker: two calendars (first and last day) over the same
// range; `choisi` gets them in order when "Choisir" is pressed.
DialogueAlerte* choisirPlageJours(QWidget* parent, const QString& titre, const QDate& debut, const QDate& fin,
                                  std::function<void(const QDate&, const QDate&)> choisi);
