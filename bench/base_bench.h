#pragma once
// The fixture most benchmarks open with: a fresh database on the test server,
// the schema, the seed data and a logged-in super administrator.
#include "core/donnees/base_donnees.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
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

typedef struct st_mysql MYSQL;

// One raw Connector/C connection on the benchmark's database: the statements a
// service sent, read back from the server's general log, replayed as sent.
class RejeuBrut {
public:
    explicit RejeuBrut(const ParametresConnexion& p);
    ~RejeuBrut();
    RejeuBrut(const RejeuBrut&) = delete;
    RejeuBrut& operator=(const RejeuBrut&) = delete;
    // Runs one statement and reads its results; exits on an error.
    void executer(const std::string& sql);
    // The statements `f` sends from the other connections, in order.
    // CORVELLE_BENCH_REQUETES=file appends them there, to see where the time goes.
    std::vector<std::string> capturer(const std::function<void()>& f);

private:
    ParametresConnexion p_;
    MYSQL* brut_ = nullptr;
};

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

// Also prints each figure "X" beside its raw replay "XConnectorC", with their ratio.
class RapportRejeu : public RapportCibles {
public:
    explicit RapportRejeu(std::vector<CibleBench> cibles = {}) : RapportCibles(std::move(cibles)) {}
    void ReportRuns(const std::vector<Run>& runs) override;

private:
    std::map<std::string, double> temps_;
};
