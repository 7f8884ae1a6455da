#pragma once

#include <QColor>
#include <QFont>

class QAbstractButton;
class QApplication;
class QWidget;

// Tonal colours of the light scheme generated from the seed colour #1E3A8A.
struct PaletteCorvelle {
    QColor primaire, surPrimaire, conteneurPrimaire, surConteneurPrimaire;
    QColor secondaire, conteneurSecondaire, surConteneurSecondaire;
    QColor surface, surfaceConteneurBas, surfaceConteneur, surfaceConteneurHaut, surfaceBlanche;
    QColor surSurface, surSurfaceVariante;
    QColor contour, contourVariante;
    QColor surfaceInverse, surSurfaceInverse;
    QColor erreur, surErreur, conteneurErreur, surConteneurErreur;
    QColor succes, avertissement;  // status marks (success as the success toasts)
};

inline constexpr QRgb couleurGraine = 0xFF1E3A8A;

// The scheme, computed once.
const PaletteCorvelle& paletteCorvelle();
inline QColor couleurErreur() { return paletteCorvelle().erreur; }
inline QColor couleurSucces() { return paletteCorvelle().succes; }
inline QColor couleurAvertissement() { return paletteCorvelle().avertissement; }

// Fusion with the scheme's palette, Roboto and the kit's style sheet; applied
// once on the application, before the first window is shown.
void appliquerStyleApplication(QApplication& application);

// Semantic roles read by the style sheet (property "role").
enum class RoleBouton {
    Contour,  // outlined (also what a push button without role looks like)
    Plein,    // filled with the primary colour
    Tonal,    // filled with the secondary container colour
    Texte,    // text only
};
void definirRoleBouton(QAbstractButton* bouton, RoleBouton role);
RoleBouton roleBouton(const QAbstractButton* bouton);
// Error colour instead of the primary one (filled and text buttons, labels).
void definirDestructif(QWidget* widget, bool destructif);

// Text roles of labels: "titre", "titreDialogue", "secondaire", "erreur",
// "gras", "compteur", "petit".
void definirRoleTexte(QWidget* widget, const char* role);

// Re-applies the style sheet rules after a role property changed.
void repolir(QWidget* widget);

// `f` scaled by `facteur`, whether it is sized in points or in pixels (a
// pixel-sized font has no point size: scaling that would ask for a size <= 0).
QFont policeAgrandie(QFont f, double facteur, bool gras = false);
