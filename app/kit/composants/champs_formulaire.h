#pragma once

#include "core/ecrans/formulaire.h"
#include "kit/composants/dialogue_saisie.h"

// A text field of the form dialog; a required field's label gets " *" from the form itself.
inline ChampFormulaire champTexte(const QString& cle, const QString& libelle, const std::optional<QString>& initial = std::nullopt,
                                  bool requis = false, int lignes = 1)
{
    ChampFormulaire c;
    c.cle = cle;
    c.libelle = libelle;
    c.initial = initial;
    c.lignes = lignes;
    c.requis = requis;
    return c;
}
