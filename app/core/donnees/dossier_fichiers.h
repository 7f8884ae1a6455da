#pragma once

#include <QString>
#include <optional>

// The workstation's files-folder setting (secure-store key `dossier_fichiers`),
// set at start-up and by the files-folder settings; nothing until then.
std::optional<QString> reglageDossierFichiers();
void definirReglageDossierFichiers(const std::optional<QString>& dossier);

// The setting when it is set and not empty, else dossierDocumentsParDefaut().
QString dossierFichiers();
// APPDATA (the current folder when it is not set), then "Corvelle/documents".
QString dossierDocumentsParDefaut();
QString dossierCourant();
