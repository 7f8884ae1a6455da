#pragma once

#include <QtGlobal>

class ConnexionTransaction;

// Refuses with "Session verrouillée : action bloquée. Déverrouillez-la d'abord."
// when the user's account is locked or his open till session is locked; reads only.
void verifierSessionNonVerrouillee(ConnexionTransaction& cx, qint64 idUtilisateur);
