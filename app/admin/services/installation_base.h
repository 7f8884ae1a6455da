#pragma once

#include "admin/services/service_schema.h"
#include "core/donnees/parametres_connexion.h"

#include <QString>
#include <QStringList>
#include <functional>

// Sets up a database for the suite: creates it when missing, brings its
// structure to the reference, applies the seed data and creates the first
// administrator and, when there is none, the fiscal year of today. Running it
// again changes nothing.
struct OptionsInstallation {
    ParametresConnexion compte;      // an account allowed to create the database and its tables
    QString motDePasseAdministrateur; // required only when no administrator exists yet
    QString identifiantAdministrateur = QStringLiteral("admin");
    QString nomAdministrateur = QStringLiteral("Administrateur");
    QString emailAdministrateur;
    int coutBcrypt = 12;
};

struct BilanInstallation {
    bool baseCreee = false;
    int modificationsSchema = 0;
    int donneesInitiales = 0;        // seed statements that changed rows
    bool administrateurCree = false;
    bool exerciceCree = false;       // the year of today, when the database had none
    QStringList messages;
};

// The schema synchronisation of the set-up (installerBase, the set-up tool,
// the tests' databases), run before any account can log in: it checks no
// right. Screens go through ServiceSchema, which does.
class SchemaInstallation {
public:
    explicit SchemaInstallation(BaseDonnees& base) : schema_(base) {}

    PlanSchema comparer() { return schema_.planifier(lireSchemaReference()); }
    PlanSchema comparer(const QJsonObject& reference) { return schema_.planifier(reference); }
    ResultatSynchronisation appliquer(const PlanSchema& plan, const ParametresConnexion& compte, const SuiviSynchronisation& suivi = {})
    {
        return schema_.executer(plan, compte, suivi);
    }

private:
    ServiceSchema schema_;
};

// Throws ErreurMetier with a French message; nothing is changed when the
// server cannot be reached or the database holds tables of another program.
BilanInstallation installerBase(const OptionsInstallation& options,
                                const std::function<void(const QString&)>& progression = {});

// True when an administrator (profile "SupperAdmin") already exists in the database.
bool administrateurExiste(const ParametresConnexion& compte);

// True when the account holds rights over the whole server (ALL PRIVILEGES,
// SUPER, CREATE USER or GRANT OPTION on *.*): an account to set a server up,
// not one for a workstation's everyday work.
bool compteToutPuissant(const ParametresConnexion& compte);

// A secret read from a file: its first line only (line end removed), and a
// warning when others than its owner may read the file.
struct SecretLu {
    QString valeur;
    QString avertissement;  // empty when the file is kept to its owner
};
// Throws ErreurMetier when the file cannot be read.
SecretLu lireFichierSecret(const QString& chemin);

// The seed statements of assets/donnees_initiales.sql.
QStringList lireDonneesInitiales();
QStringList decouperInstructions(const QString& texte);
