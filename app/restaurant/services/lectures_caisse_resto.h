#pragma once

// The restaurant till's reads, each its SQL and the reading of its rows: sent alone
// by ServiceCaisseResto's listers, or together in one message by lireEtat and an addition.

#include "restaurant/services/service_caisse_resto.h"

#include <utility>

using RequeteResto = std::pair<QString, QVariantMap>;

namespace lectures_resto {

// The waiter's open, confirmed session; `acteur` is the user the service's door returned.
RequeteResto session(const UtilisateurActuel& acteur);
std::optional<SessionResto> session(const Lignes& l);
// His current order in that session (`sessionSql` an SQL expression), with its sums as sousTotaux reads them,
// and its open lines, newest first.
RequeteResto commande(const UtilisateurActuel& acteur, const QString& sessionSql);
RequeteResto lignesCommande(const UtilisateurActuel& acteur, const QString& venteSql);
CommandeResto commande(const Lignes& vente, const Lignes& lignes);
// (amount before tax, tax) of an order's open lines; also read from commande's row.
RequeteResto sousTotaux(const UtilisateurActuel& acteur, const QString& venteSql);
QPair<double, double> sousTotaux(const Lignes& l);
RequeteResto produits(const QString& recherche);
QList<ProduitResto> produits(const Lignes& l);
RequeteResto tables();
QList<TableResto> tables(const Lignes& l);
RequeteResto enAttente(const UtilisateurActuel& acteur);
QList<CommandeEnAttenteResto> enAttente(const Lignes& l);
RequeteResto serveurGarde(const UtilisateurActuel& acteur);
// Columns s and a of the first row: serveurGarde's, or etat's session row.
QPair<bool, std::optional<qint64>> serveurGarde(const Lignes& l);
// All of EtatCaisseResto: statements that go in one message (last in a transaction, they see its writes).
QList<RequeteResto> etat(const UtilisateurActuel& acteur);
EtatCaisseResto etat(const QList<ResultatRequete>& r);

} // namespace lectures_resto
