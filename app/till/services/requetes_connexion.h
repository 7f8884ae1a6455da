#pragma once

#include "core/donnees/base_donnees.h"

#include <functional>

// A query function: (SQL, parameters) → rows.
using FonctionRequete = std::function<Lignes(const QString& sql, const QVariantMap& parametres)>;

// Bound to BaseDonnees.requete (outside any transaction).
inline FonctionRequete requeteViaBaseDonnees(BaseDonnees& base)
{
    return [&base](const QString& sql, const QVariantMap& p) { return base.requete(sql, p); };
}

// Bound to a transaction's connection.
inline FonctionRequete requeteSurConnexion(ConnexionTransaction& cx)
{
    return [&cx](const QString& sql, const QVariantMap& p) { return cx.executer(sql, p).lignes; };
}
