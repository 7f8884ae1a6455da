#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

class QWidget;

// Asks for a few texts in one dialog (fields of `champs`: label, initial
// text; the first has the focus). `saisis` receives the texts as typed, in
// order, when "Enregistrer" closed it; nothing runs when it was cancelled.
void demanderSaisieChamps(QWidget* ecran, const QList<QPair<QString, QString>>& champs, const QString& titre,
                          std::function<void(const QStringList& saisis)> saisis);
