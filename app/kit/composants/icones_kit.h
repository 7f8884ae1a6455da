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
    Enregistrer,
    Valide,        // check in a circle
    Pause,         // pause in a circle
    InterrupteurActif,
    InterrupteurInactif,
    Etoile,
    Oeil,
    Magasin,
    Devise,
    Bouclier,
    Groupe,
    GroupeAjout,
    PersonneAjout,
    Cadenas,       // lock with a reset arrow
    Fichier,
    Calendrier,
    Deconnexion,
    Pastille,      // filled dot
    Copier,
    Base,          // database cylinder
    Sauvegarde,    // arrow into a tray
    Recherche,     // magnifier
};

// Without a colour: the theme's muted text colour. Disabled icons are faded.
QIcon iconeKit(IconeKit icone, const QColor& couleur = QColor());
// An icon from SVG line traces on a 24-unit square ("C" stands for the colour).
QIcon iconeTraces(QByteArray traces, const QColor& couleur = QColor(), double epaisseur = 1.9);
