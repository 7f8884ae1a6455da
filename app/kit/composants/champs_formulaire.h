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

// A date field of the form dialog (calendar picker); an optional one may stay empty.
inline ChampFormulaire champDate(const QString& cle, const QString& libelle, const std::optional<QString>& initial = std::nullopt,
                                 bool requis = false)
{
    ChampFormulaire c = champTexte(cle, libelle, initial, requis);
    c.nature = NatureChamp::Date;
    return c;
}

// A date-and-time field of the form dialog ("AAAA-MM-JJ HH:MM").
inline ChampFormulaire champDateHeure(const QString& cle, const QString& libelle,
                                      const std::optional<QString>& initial = std::nullopt, bool requis = false)
{
    ChampFormulaire c = champTexte(cle, libelle, initial, requis);
    c.nature = NatureChamp::DateHeure;
    return c;
}
