#pragma once

#include <QString>

// Creates `dossier` when missing and leaves it open to its owner only: mode
// 0700 on Unix, on Windows an explicit access list granting the current user
// alone, without inherited entries. Empty on success, else the French refusal.
QString preparerDossierPrive(const QString& dossier);
