#pragma once

#include "core/donnees/option_choix.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class BaseDonnees;
class QWidget;

// What a field accepts: numbers refuse other keys as they are typed; a date
// (with or without its time) is picked or typed in the interface language's
// format and read as ISO.
enum class NatureChamp { Texte, Entier, Decimal, Date, DateHeure };

// One field of the form dialog (ouvrirFormulaire, kit/dialogue_saisie.h).
// Without options it is a text field of `lignes` lines; with options (even
// none) a drop-down whose first entry "—" means no choice and whose initial
// choice is the id written in `initial`.
struct ChampFormulaire {
    QString cle{};
    QString libelle{}; // shown through traduire
    std::optional<QString> initial{};
    std::optional<QList<OptionChoix>> options{};
    int lignes = 1;
    bool requis = false; // adds " *" to the label; an empty field is refused
    QString colonne{};   // "table.colonne": the field takes that column's length
    NatureChamp nature = NatureChamp::Texte;
    // A drop-down whose list grows in place: a button `libelleCreation` under
    // it runs `creer` over the form (UI thread), which hands the entry it made
    // to `ajouter`: the entry is added to the list and picked.
    QString libelleCreation{}; // shown through traduire
    std::function<void(QWidget* formulaire, std::function<void(const OptionChoix&)> ajouter)> creer{};
};

// Field key to the text as typed (not trimmed), to the chosen id written in
// decimal, null for "—", or to a date as "AAAA-MM-JJ" or "AAAA-MM-JJ HH:MM"
// ("" when left empty).
using ValeursFormulaire = QMap<QString, std::optional<QString>>;

// The (id, label) pairs of a SELECT without parameters giving the columns
// `id` and `l`, in row order: id 0 when not a number, label "" when null.
// Blocking; a failure of the query is thrown.
QList<PaireIdLibelle> chargerOptions(BaseDonnees& base, const QString& requete);
