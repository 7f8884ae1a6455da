#pragma once

#include "core/donnees/base_donnees.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct ModificationSchema {
    QString type; // "table", "colonne", "remplissage", "index", "cle_etrangere", "declencheur", "recalcul" or "verrou"
    QString libelle;
    QString sql;
    bool facultative = false;
};

struct PlanSchema {
    QString version;
    QList<ModificationSchema> modifications;

    bool estAJour() const { return modifications.isEmpty(); }
    int nombreTables() const;
    int nombreColonnes() const;
};

struct ResultatSynchronisation {
    int appliquees = 0;
    QStringList erreurs;
};

// One step of a run, reported as it starts (no rows yet) and once done.
struct EtapeSynchronisation {
    QString libelle;
    int indice = 0; // from 1
    int total = 0;
    std::optional<qint64> lignes; // rows the step wrote, for a statement that writes rows
};
// Called on the thread that runs the synchronisation.
using SuiviSynchronisation = std::function<void(const EtapeSynchronisation&)>;

// True when the plan rebuilds kept totals or corrects computed fields from the rows.
bool reconstruitDesTotaux(const PlanSchema& plan);

// The asset assets/schema_reference.json as a JSON object.
QJsonObject lireSchemaReference();

// Brings the database structure up to the reference: adds what is missing
// (filling a new column from the rows already there when the reference says
// how), widens a decimal column the reference gives more digits and replaces
// a trigger whose definition differs; never drops, narrows or otherwise alters
// what was typed. The totals a created or replaced trigger keeps (or a kept
// table that gains a column) are rebuilt from the rows, each built aside and
// swapped in at once on one server, in one transaction on a cluster.
// Each ALTER runs instantly or in place with the table's writers let through
// where the server allows it; one that must copy the table says so in its step.
// Both refuse unless the logged-in user, as the database has him now, is in
// the group "SYSTEME", is "SupperAdmin" or holds system.sync.
class ServiceSchema {
public:
    explicit ServiceSchema(BaseDonnees& base) : base_(base) {}

    PlanSchema comparer();
    PlanSchema comparer(const QJsonObject& reference);
    ResultatSynchronisation appliquer(const PlanSchema& plan, const ParametresConnexion& compte, const SuiviSynchronisation& suivi = {});

private:
    // The database set-up runs before anyone can log in (installation_base.h).
    friend class SchemaInstallation;
    static void exiger();
    PlanSchema planifier(const QJsonObject& reference);
    ResultatSynchronisation executer(const PlanSchema& plan, const ParametresConnexion& compte, const SuiviSynchronisation& suivi);

    BaseDonnees& base_;
};
