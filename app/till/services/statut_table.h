#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QStringList>
#include <optional>

// Sets a restaurant table's status on the transaction's connection (row locked,
// bin included) and records the change in `historique_statuts`. Nothing happens
// when the row is missing, when the status is unchanged, or when
// `statutsAutorises` is given and does not hold the current status. `auteur`: the
// user a service's gate returned, none for a change no user makes.
void changerStatutTable(ConnexionTransaction& cx, qint64 tableId, const QString& nouveauStatut,
                        const UtilisateurActuel* auteur = nullptr,
                        const std::optional<QStringList>& statutsAutorises = std::nullopt);
