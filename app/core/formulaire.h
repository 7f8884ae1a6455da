#pragma once

#include "core/option_choix.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class BaseDonnees;
class QWidget;

// One field of the form dialog. Without options it is a text field of
// `lignes` lines; with options (even none) a drop-down whose first entry "—"
// means no choice and whose initial choice is the id written in `initial`.
struct ChampFormulaire {
    QString cle{};
    QString libelle{}; // shown through traduire
    std::optional<QString> initial{};
    std::optional<QList<OptionChoix>> options{};
    int lignes = 1;
    bool requis = false; // only adds " *" to the label; nothing is enforced
};

// Field key to the text as typed (not trimmed), or to the chosen id written in
// decimal, null for "—".
using ValeursFormulaire = QMap<QString, std::optional<QString>>;

// The suite's one form dialog, modal: the fields one under the other in a
// body 460 px wide that scrolls, then "Annuler" and "Enregistrer" (Enter).
// Nothing when it is cancelled or closed. The values are not checked here:
// the service that receives them does.
std::optional<ValeursFormulaire> ouvrirFormulaire(QWidget* parent, const QString& titre,
                                                  const QList<ChampFormulaire>& champs);

// The (id, label) pairs of a SELECT without parameters giving the columns
// `id` and `l`, in row order: id 0 when not a number, label "" when null.
// Blocking; a failure of the query is thrown.
QList<PaireIdLibelle> chargerOptions(BaseDonnees& base, const QString& requete);
