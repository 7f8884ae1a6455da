#pragma once

#include <QString>

class ConnexionTransaction;

// Named locks of the sales day and of session openings. They only serialise
// workstations on one server: each invariant they guard is also backed by a
// unique key. Taken inside a transaction, they are released by BaseDonnees
// after its COMMIT or ROLLBACK, once the rows written under them are visible.
inline const QString verrouJournee = QStringLiteral("corvelle_ouverture_journee");
QString nomVerrouSession(qint64 idUtilisateur, const QString& typeCaisse);

// GET_LOCK with a 5-second wait on the transaction's connection; true when obtained.
bool prendreVerrouNomme(ConnexionTransaction& connexion, const QString& nom);
void libererVerrouNomme(ConnexionTransaction& connexion, const QString& nom);
