#pragma once

#include <QString>
#include <functional>
#include <optional>

class QColor;
class QHBoxLayout;
class QPushButton;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

// Runs `action` when `cible` is left-clicked (a card that opens).
void ouvrirAuClic(QWidget* cible, std::function<void()> action);

// A status filter pill, `statut` empty for "all"; the chosen one is tinted
// with `couleur` (read only then).
QPushButton* puceStatut(const QString& texte, const std::optional<QString>& statut, bool choisie, const QColor& couleur,
                        std::function<void()> choisir);

// A hidden error line, shown by montrerErreur.
QLabel* ligneErreur(const QString& nom);
void montrerErreur(QLabel* ligne, const std::optional<QString>& erreur);

// An empty list zone with a margin-less column.
QWidget* zoneListe();

// Drops the layout and the direct child widgets of `w`.
void viderZone(QWidget* w);

// Empties the layout of a list zone (its widgets deleted later).
void viderListe(QWidget* liste);

// Empties `liste` and gives it a fresh column.
QVBoxLayout* refaireListe(QWidget* liste);

// The footer of a list paged on the server: the count text with the previous
// and next arrows, which call `changerPage` with -1 or +1.
struct PiedPagesResto {
    QLabel* texte = nullptr;
    QToolButton* precedent = nullptr;
    QToolButton* suivant = nullptr;
};
QHBoxLayout* construirePiedPages(PiedPagesResto& pied, std::function<void(int)> changerPage);

// "12 <unite>   1 / 3", the arrows enabled within range; `unite` already translated.
void actualiserPiedPages(const PiedPagesResto& pied, qint64 total, int page, int taillePage, const QString& unite);
