#pragma once

#include <QColor>
#include <QIcon>

// Line icons of the settings tabs that the kit's set lacks, drawn in one colour.
enum class IconeReglage {
    Enregistrer,
    Valide,
    Pause,
    InterrupteurActif,
    InterrupteurInactif,
    Etoile,
    Oeil,
    Magasin,
    Devise,
};

// Without a colour: the theme's muted text colour.
QIcon iconeReglage(IconeReglage icone, const QColor& couleur = QColor());

// The green of success marks (the success toasts' colour).
QColor couleurSucces();
