#pragma once

#include <QString>

// The bcrypt cost of every hash written; a login with a cheaper one re-hashes.
inline constexpr int coutHachageCourant = 12;
// What bcrypt reads of a password; the rest would be ignored silently.
inline constexpr int octetsMaxMotDePasse = 72;

// Empty when the password may be set; otherwise the French refusal: longer
// than 72 bytes in UTF-8, or holding a NUL (bcrypt would stop there).
QString refusMotDePasse(const QString& motDePasse);
// bcrypt with the "$2y$" prefix, as the web edition stores it. A password
// refused by refusMotDePasse throws ErreurMetier with that refusal.
QString hacherMotDePasse(const QString& motDePasse, int cout = coutHachageCourant);
// False for a wrong password, a password holding a NUL or longer than 72 bytes in UTF-8, or a hash
// that is not bcrypt.
bool verifierMotDePasse(const QString& motDePasse, const QString& hache);
// The cost written in a bcrypt hash ("$2y$10$…" gives 10), or -1.
int coutDuHache(const QString& hache);
