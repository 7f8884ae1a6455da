#pragma once

#include "core/session/stockage_securise.h"

#include <QString>

// Secure-store key of the workstation's files folder.
inline const QString cleDossierFichiers = QStringLiteral("dossier_fichiers");
inline constexpr int longueurMaxDossierFichiers = 260;

// Checks that this workstation can create, write and delete a file in the
// folder (created with its parents), then stores it under `dossier_fichiers`
// and makes it the files folder in effect at once. An empty text goes back to
// the local default folder. Refusals are ErreurMetier and change nothing; a
// failure of the secure store reaches the caller and changes nothing either.
// Kept to the system group and the profile SupperAdmin.
QString enregistrerDossierFichiers(StockageSecurise& stockage, const QString& chemin);
