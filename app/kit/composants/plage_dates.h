#pragma once

#include <QDate>
#include <functional>

class DialogueAlerte;
class QWidget;

// A start and an end day between `minimum` and `maximum`, starting on
// `debut`–`fin`; `choisi` runs with the range when confirmed (an end before
// the start is swapped). Returns the open dialog.
DialogueAlerte* choisirPlageDates(QWidget* parent, const QDate& minimum, const QDate& maximum, const QDate& debut,
                                  const QDate& fin, std::function<void(const QDate&, const QDate&)> choisi);
