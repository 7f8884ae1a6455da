#pragma once

#include "core/session/utilisateur_connecte.h"

#include <QString>
#include <QStringList>
#include <optional>

// Who may hand out what in the users and groups administration.

// Trimmed, inner blanks collapsed to one, accents removed, upper case:
// "  Sys  tème " gives "SYS TEME", " système " gives "SYSTEME".
QString normaliserNomSysteme(const QString& nom);
// The name reads "SYSTEME" once normalised (accents dropped): a name no new group may take.
bool estNomSYSTEME(const QString& nom);
// A name reserved to the system: "SYSTEME" as above, or a system name for
// estNomGroupeSysteme ("Système", "SYS", "Administrateurs système"…). Such
// names are refused to new groups; they give their members no power.
bool estNomReserveSysteme(const QString& nom);
bool estNomReserveSysteme(const std::optional<QString>& nom);

// The profile "SupperAdmin" (exact), or a member of the group "SYSTEME"
// (estGroupeSystemeExact). Look-alike group names give nothing.
bool estAdministrateurSysteme(const UtilisateurConnecte& utilisateur);
// A group that only a system administrator hands out or whose members only he
// manages: the group "SYSTEME" (estNomGroupeSystemeExact: trimmed, upper case,
// no other folding, so "Système" is an ordinary group here) or the right
// "system.all", whatever the name.
bool estGroupeProtege(const std::optional<QString>& nom, const QStringList& droits);

// Whether the user may grant the right `cle` to a group or, through a group,
// to an account: a system administrator grants anything; anybody else only a
// right he holds himself ("system.all" counts as holding every right), and
// never "system.all" itself.
bool peutAccorderDroit(const UtilisateurConnecte& utilisateur, const QString& cle);
