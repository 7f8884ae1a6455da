#pragma once

// Small pieces shared by the accounting screens.

#include <QColor>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

// The logged-in user holds `droit` (keys joined by "|").
bool droitCourant(const QString& droit);
// The footer of a paged list: `texte`, then the previous and next page buttons.
QWidget* piedPagination(const QString& texte, bool precedent, bool suivant, std::function<void()> versPrecedente,
                        std::function<void()> versSuivante);
// A semi-bold line in a colour.
QLabel* texteColore(const QString& texte, const QColor& couleur, bool gras = true);
// Pages of `taille` rows holding `total` rows: at least 1.
int nombrePages(qint64 total, int taille);

// The warning of a sale whose posting failed, translated: the failure, then the
// screen that mends it (Exercices for a fiscal-year fault, else Comptes comptables).
QString avertissementComptable(const QString& erreur);

// A fiscal year's stored name as shown: the name given by default
// ("Exercice 2026", "Exercice 2026-2027") in the interface language, any other as stored.
QString libelleExercice(const QString& stocke);
