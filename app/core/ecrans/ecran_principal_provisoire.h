#pragma once

#include "core/ecrans/ecran_demarrage.h"

#include <QWidget>

// The page after login until the application's shell registers its own: the
// user's name, "Quitter" and, for "SupperAdmin", the change of database.
class EcranPrincipalProvisoire : public QWidget {
    Q_OBJECT
public:
    EcranPrincipalProvisoire(const ContexteEcranPrincipal& contexte, QWidget* parent = nullptr);
};
