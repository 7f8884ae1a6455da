/*
 * Gives the restaurant till's services their common parameter and row helpers. premierId and
 * ligneAutorisee run on the caller's ConnexionTransaction, so a row that ligneAutorisee locks
 * stays locked until that transaction ends. Both are usable only inside a transaction the caller
 * has opened.
 */
#pragma once

// Helpers shared by the restaurant till's service files.

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/utilisateur_connecte.h"
#include "settings/formater_quantite.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace caisse_resto {

inline const QString droitCaisse = QStringLiteral("restaurants.caisse");
inline const QString typeVenteModele = QStringLiteral("App\\Models\\Vente");

// An absent id becomes a null QVariant, not 0, so it can't be taken for a real id.
inline QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

// The first column of the first row, when not null.
inline std::optional<qint64> premierId(ConnexionTransaction& cx, const QString& sql, const QVariantMap& p = {})
{
    const Lignes l = cx.executer(sql, p).lignes;
    // No row and a NULL column both give nullopt; the caller can't tell them apart.
    if (l.isEmpty() || !l.first().valeurA(0))
        return std::nullopt;
    return lireEntier(l.first().valeurA(0));
}

// A line of a live restaurant order; its owner must be `acteur` when given.
inline Ligne ligneAutorisee(ConnexionTransaction& cx, qint64 ligneId, const UtilisateurActuel* acteur, bool verrou)
{
    // The inner join drops lines whose order is deleted or belongs to another till. With `verrou`,
    // FOR UPDATE locks the joined order's row as well as the line's.
    const Lignes l = cx.executer(QStringLiteral("SELECT c.*, v.user_id AS proprietaire FROM caisse_resto_temps c JOIN ventes v "
                                                "ON v.id = c.vente_id AND v.type_caisse = 'resto' AND v.deleted_at IS NULL "
                                                "WHERE c.id = :i")
                                     + (verrou ? QStringLiteral(" FOR UPDATE") : QString()),
                                 {{"i", ligneId}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Article introuvable."));
    // A null `acteur` skips this ownership test.
    if (acteur && lireEntier(l.first().texte(u"proprietaire")) != acteur->id)
        throw ErreurMetier(QStringLiteral("Action non autorisée"));
    return l.first();
}

inline QString quantiteTexte(double q) { return formaterQuantite(q); }

} // namespace caisse_resto
