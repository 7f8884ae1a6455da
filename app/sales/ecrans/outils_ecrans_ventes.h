#pragma once

#include <QString>
#include <functional>

class QObject;
class QToolButton;

// "12 500,50" → 12500.5, "1 000" → 1000, letters → 0.
double lireSaisieMontant(const QString& texte);

// The "Ouvrir" arrow of a list row; `ouvrir` runs in `contexte`.
QToolButton* boutonOuvrirLigne(QObject* contexte, std::function<void()> ouvrir);
