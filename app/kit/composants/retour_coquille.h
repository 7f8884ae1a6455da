#pragma once

#include <QStringList>
#include <functional>

class QPushButton;
class QWidget;

// The way back to the shell from a full-screen page: "Retour" (Alt+Home) opens
// the home dashboard; it does nothing outside the shell.
QPushButton* boutonRetourCoquille(QWidget* page);

// The gate of a till without a session: its lines, then "Ouvrir une session"
// (to « Journée & session ») when `peutOuvrir`, "Actualiser" and "Retour";
// Escape goes back too while the gate shows.
QWidget* porteSansSession(QWidget* page, const QStringList& lignes, bool peutOuvrir, std::function<void()> actualiser);
