#pragma once

#include <QColor>
#include <QIcon>

// The kit's line icons, drawn from vectors at any size in one colour.
enum class IconeKit {
    Filtre,
    Effacer,
    Aide,
    Avertissement,
    PremierePage,
    Precedent,
    Suivant,
    DernierePage,
    PleinEcran,
    QuitterPleinEcran,
    Telecharger,
    FlecheBas,
    Actualiser,
    Ajouter,
    Supprimer,
    Modifier,
};

// Without a colour: the theme's muted text colour. Disabled icons are faded.
QIcon iconeKit(IconeKit icone, const QColor& couleur = QColor());
