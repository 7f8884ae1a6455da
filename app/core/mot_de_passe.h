#pragma once

#include <QString>

// bcrypt with the "$2y$" prefix, as the web edition stores it.
QString hacherMotDePasse(const QString& motDePasse, int cout = 12);
// False for a wrong password or a hash that is not bcrypt.
bool verifierMotDePasse(const QString& motDePasse, const QString& hache);
