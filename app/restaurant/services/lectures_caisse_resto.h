#pragma once

// The restaurant till's reads, each its SQL and the reading of its rows: sent alone
// by ServiceCaisseResto's listers, or together in one message by lireEtat and an addition.

#include "restaurant/services/service_caisse_resto.h"

#include <utility>

using RequeteResto = std::pair<QString, QVariantMap>;

namespace lectures_resto {

// The waiter's open, confirmed session.
RequeteResto session(qint64 userId);
std::optional<SessionResto> session(const Lignes& l);
// His current order in that session (`sessionSql` an SQL expression), with its sums as sousTotaux reads them,
// and its open lines, newest first.
RequeteResto commande(qint64 userId, const QString& sessionSql);
RequeteResto lignesCommande(qint64 userId, const QString& venteSql);
CommandeResto commande(const Lignes& vente, const Lignes& lignes);
// (amount before tax, tax) of an order's open lines; also read from commande's row.
RequeteResto sousTotaux(qint64 userId, const QString& venteSql);
QPair<double, double> sousTotaux(const Lignes& l);
RequeteResto produits(const QString& recherche);
QList<ProduitResto> produits(const Lignes& l);
RequeteResto tables();
QList<TableResto> tables(const Lignes& l);
RequeteResto enAttente(qint64 userId);
QList<CommandeEnAttenteResto> enAttente(const Lignes& l);
RequeteResto serveurGarde(qint64 userId);
// Columns s and a of the first row: serveurGarde's, or etat's session row.
QPair<bool, std::optional<qint64>> serveurGarde(const Lignes& l);
// All of EtatCaisseResto: statements that go in one message (last in a transaction, they see its writes).
QList<RequeteResto> etat(qint64 userId);
EtatCaisseResto etat(const QList<ResultatRequete>& r);

} // namespace lectures_resto
