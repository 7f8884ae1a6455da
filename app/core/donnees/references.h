#pragma once

#include "core/donnees/base_donnees.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A record that other rows name (a customer, a category, a property, a group, a contract…), in `table`, a fixed
// name from the caller's code, never a typed text. Its deletion and every write that names it write its guard
// (ecrireGarde with the table's name and the id) first: on one server the second waits for the first's COMMIT,
// on a cluster one of the two is replayed, and either way it then sees the other's rows.

// The row (all its columns), read behind its guard and share-locked; none when it is missing or soft-deleted
// (its deleted_at set).
std::optional<Ligne> lireReference(ConnexionTransaction& cx, const QString& table, qint64 id);
// lireReference, refused with `refus` when there is no row.
Ligne exigerReference(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& refus);
// The check of forms: when `id` is given, exigerReference refused with `libelle` followed by " introuvable.".
void verifierReferenceExiste(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id,
                             const QString& libelle);
// The same test outside a transaction (no lock, no guard).
void verifierReferenceExiste(BaseDonnees& base, const QString& table, std::optional<qint64> id, const QString& libelle);

// How a record goes: its row deleted, or kept with deleted_at set.
enum class Suppression { Definitive, Douce };

// Deletes a record that others name: its guard written, its row locked (refused with `refus` when it is missing or
// already soft-deleted), then each statement of `dependants` (one `COUNT(*) AS n` of the rows naming `:id`; 0 while
// its table does not exist) counted; `verifier` is given the row and the counts, in order, and throws to keep it.
// The row deleted.
Ligne supprimerReference(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& refus,
                         const QStringList& dependants, const std::function<void(const Ligne&, const QList<qint64>&)>& verifier,
                         Suppression suppression = Suppression::Definitive);
