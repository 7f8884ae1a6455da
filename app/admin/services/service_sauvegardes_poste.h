#pragma once

// This workstation's own part of the backups.

#include <QString>
#include <optional>

// What this workstation alone decides about its backups: the dump program it
// trusts and the folder its dumps go to. Kept on the workstation (never in the
// shared database), written when the backup settings are saved here.
struct ConfigurationPosteSauvegarde {
    QString programme;
    QString dossier;
};
std::optional<ConfigurationPosteSauvegarde> lireConfigurationPoste();
void ecrireConfigurationPoste(const ConfigurationPosteSauvegarde& configuration);
void effacerConfigurationPoste();

// The storage folder used when none is set: "C:\BackupCorvelle" on Windows,
// BackupCorvelle in the home folder elsewhere.
QString dossierSauvegardeParDefaut();
