#pragma once

#include <QString>
#include <QtGlobal>

class ConnexionTransaction;
class Ligne;

class UtilisateurActuel;

// Refuses with "Session verrouillée : action bloquée. Déverrouillez-la d'abord."
// when the acting user's account is locked or his open till session is locked; reads only.
void verifierSessionNonVerrouillee(ConnexionTransaction& cx, const UtilisateurActuel& acteur);

// The same two reads as columns of a caller's statement (parameter :vs_u, the user's id), where the till
// sessions table exists; then refuserSiSessionVerrouillee on its row.
QString colonnesSessionVerrouillee();
void refuserSiSessionVerrouillee(const Ligne& l);
