#pragma once

#include <QString>

class ConnexionTransaction;
class UtilisateurActuel;

// Named locks of the sales day and of session openings. They only serialise
// workstations on one server: each invariant they guard is also backed by a
// unique key. Taken inside a transaction, they are released by BaseDonnees
// after its COMMIT or ROLLBACK, once the rows written under them are visible.
inline const QString verrouJournee = QStringLiteral("corvelle_ouverture_journee");
// The opening of the seller's own session at that till type.
QString nomVerrouSession(const UtilisateurActuel& vendeur, const QString& typeCaisse);

// A server's named locks are shared by all its databases: the name actually
// locked is `nom`, "@" and the connection's database, within the server's 64
// characters (a longer one keeps its start and ends with a digest of the whole).
QString nomVerrouDeLaBase(ConnexionTransaction& connexion, const QString& nom);

// GET_LOCK of nomVerrouDeLaBase(nom) with a wait of `secondes` on the
// transaction's connection; true when obtained.
bool prendreVerrouNomme(ConnexionTransaction& connexion, const QString& nom, int secondes = 5);
// The same GET_LOCK as a column of the caller's own statement, saving a round trip: 1 when obtained.
// Its parameters are :n (the name) and :s (the wait in seconds).
QString colonneVerrouNomme();
// True on the server while this connection holds that lock; its parameter is :n (the name).
QString conditionVerrouNommeTenu();
void libererVerrouNomme(ConnexionTransaction& connexion, const QString& nom);
