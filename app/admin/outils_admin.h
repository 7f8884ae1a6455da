#pragma once

// Checks and small readers shared by the users, groups and journal services (module-internal).

#include "core/base_donnees.h"
#include "core/utilisateur_connecte.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace administration {

// The logged-in user, when he holds `droit` (keys joined by "|": any one);
// otherwise "Vous n'avez pas le droit d'effectuer cette action.".
UtilisateurConnecte exigerDroit(const QString& droit);

// Length in characters (code points), as the database counts them.
qsizetype longueur(const QString& texte);

// The unique index named by a duplicate-key failure (error 1062), or empty
// for any other failure.
QString indexEnDouble(const ErreurBaseDonnees& e);

// Text parameter, NULL when empty.
QVariant texteOuNul(const QString& texte);
QVariant texteOuNul(const std::optional<QString>& texte);

// The escaped text between "%…%" for a LIKE search: the search finds the text
// itself, "%", "_" and "\" included.
QString motifContient(const QString& texte);

} // namespace administration
