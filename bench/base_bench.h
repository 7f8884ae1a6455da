#pragma once
// The fixture most benchmarks open with: a fresh database on the test server,
// the schema, the seed data and a logged-in super administrator.
#include "core/base_donnees.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// The test server's account (the file named by CORVELLE_TEST_CONNEXION, written
// by scripts/bench.sh) on the database `nom`; exits when the file is missing.
ParametresConnexion compteBench(const QString& nom);

enum class DonneesInitiales { avec, sans };

// Drops and recreates p.database, connects `base` to it and applies the schema
// (and the seed data unless told otherwise); exits on a schema error.
void recreerBaseBench(BaseDonnees& base, const ParametresConnexion& p, DonneesInitiales donnees = DonneesInitiales::avec);

// Logs in user `id` with the super administrator's profile.
void connecterSuperAdmin(qint64 id = 1);

struct CibleBench {
    const char* fonction; // the benchmark's function name
    const char* libelle;
    double ms; // 0: printed without a target
};

// The console report, then each reading that ran against its target.
class RapportCibles : public benchmark::ConsoleReporter {
public:
    explicit RapportCibles(std::vector<CibleBench> cibles) : cibles_(std::move(cibles)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<CibleBench> cibles_;
    std::map<std::string, double> mesures_;
};
