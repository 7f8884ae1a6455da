#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class ConnexionTransaction;
class UtilisateurActuel;

// What a closed session took in and is given back (a cancelled sale, a cancelled payment) goes through a drawer
// that is open now.
enum class ObjetRemboursement { Vente, Paiement };

// The acting user's open session of the till of `typeVente` (a sale's or a session's type: 'resto' the restaurant's,
// any other the standard till's), which pays the money back and
// counts it: its guard written as a validation writes it, then read again behind it, so that a closing committed
// meanwhile leaves nothing to pay from. Refused in French, naming the session needed, when there is none.
qint64 sessionQuiRembourse(ConnexionTransaction& cx, const UtilisateurActuel& acteur, const QString& typeVente,
                           ObjetRemboursement objet);

// The till session `sessionId` held until the commit (a closing waits for this change of what it counts, or this
// change waits for it) and its guard written for the cluster; true when it is closed. False with no session.
bool tenirSessionFermee(ConnexionTransaction& cx, std::optional<qint64> sessionId);
