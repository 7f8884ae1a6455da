#pragma once

// What the promotion engine's sources share: its types' short names, a flag read from a row, the promotion's dates,
// the details' JSON.

#include "till/services/moteur_promotions.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

namespace outils_promotions {

using LignePromo = MoteurPromotions::LignePromo;
using Promotion = MoteurPromotions::Promotion;
using Resultat = MoteurPromotions::Resultat;

inline bool vrai(const Ligne& l, QStringView c) { return l.texte(c) == QLatin1String("1"); }

// In force at `maintenant` ("yyyy-MM-dd HH:mm:ss"): permanent, or between its dates.
bool enVigueur(const Ligne& p, const QString& maintenant);

// Details written as JSON with their keys in a fixed order.
namespace json {
QString texte(const QString& t);
QString texte(const std::optional<QString>& t);
QString decimal(double v);
QString entier(qint64 v);
QString entier(std::optional<qint64> v);
QString objet(std::initializer_list<std::pair<const char*, QString>> champs);
QString liste(const QStringList& elements);
} // namespace json

} // namespace outils_promotions
