#pragma once

#include "core/utilisateur_connecte.h"

#include <QString>
#include <optional>

// Who may hand out what in the users and groups administration.

// Trimmed, inner blanks collapsed to one, accents removed, upper case:
// "  Sys  tème " gives "SYS TEME", " système " gives "SYSTEME".
QString normaliserNomSysteme(const QString& nom);
// The name reads "SYSTEME" once normalised; its members get the profile "SupperAdmin".
bool estNomSYSTEME(const QString& nom);
// A system group: "SYSTEME" as above, or a system name for estNomGroupeSysteme
// ("Système", "SYS", "Administrateurs système"…). Its members are system administrators.
bool estNomReserveSysteme(const QString& nom);
bool estNomReserveSysteme(const std::optional<QString>& nom);

// The profile "SupperAdmin" (exact), or a member of a system group.
bool estAdministrateurSysteme(const UtilisateurConnecte& utilisateur);

// Whether the user may grant the right `cle` to a group or, through a group,
// to an account: a system administrator grants anything; anybody else only a
// right he holds himself ("system.all" counts as holding every right), and
// never "system.all" itself.
bool peutAccorderDroit(const UtilisateurConnecte& utilisateur, const QString& cle);
