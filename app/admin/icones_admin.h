#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Line icons of the administration screens, drawn from vectors in one colour.
enum class IconeAdmin {
    Bouclier,
    Groupe,
    GroupeAjout,
    PersonneAjout,
    Verifie,      // check in a circle
    Pause,        // pause in a circle
    Cadenas,      // lock with a reset arrow
    Fichier,
    Calendrier,
    Chevron,
    Deconnexion,
    Pastille,     // filled dot
    Copier,
    Base,         // database cylinder
    Sauvegarde,   // arrow into a tray
    Recherche,    // magnifier
};

// Without a colour: the theme's muted text colour. Disabled icons are faded.
QIcon iconeAdmin(IconeAdmin icone, const QColor& couleur = QColor());
QPixmap pixmapAdmin(IconeAdmin icone, int taille, const QColor& couleur = QColor());

// Status colours shared with the toasts.
QColor couleurSuccesAdmin();
QColor couleurAvertissementAdmin();
