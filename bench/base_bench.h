#pragma once
// The fixture most benchmarks open with: a fresh database on the test server,
// the schema, the seed data and a logged-in super administrator.
#include "core/donnees/base_donnees.h"
#include "core/session/acteur.h"
#include "core/session/etat_session.h"
#include "taille_bench.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <QList>
#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The test server's account (the file named by CORVELLE_TEST_CONNEXION, written
// by scripts/bench.sh) on the database `nom`; exits when the file is missing.
ParametresConnexion compteBench(const QString& nom);
// The nodes of CORVELLE_TEST_NOEUDS (their account files separated by ':') on the database of `p`; `p` alone when it
// is not set. Exits when a file cannot be read.
QList<ParametresConnexion> noeudsBench(const ParametresConnexion& p);

enum class DonneesInitiales { avec, sans };

// Drops and recreates p.database, connects `base` to it and applies the schema
// (and the seed data unless told otherwise); exits on a schema error.
void recreerBaseBench(BaseDonnees& base, const ParametresConnexion& p, DonneesInitiales donnees = DonneesInitiales::avec);
// The schema synchronisation on the bench database; a failure stops the program.
void synchroniserSchemaBench(BaseDonnees& base, const ParametresConnexion& p);

// Logs in user `id` with the super administrator's profile.
void connecterSuperAdmin(qint64 id = 1);
// Writes user `id` as an active super administrator (added, or made one), then
// logs him in as the database now has him.
void connecterSuperAdmin(BaseDonnees& base, qint64 id);
// Writes user `id` as an active account of profile `profil` in a group of his
// own holding exactly `droits`, then logs him in as the database now has him.
void connecterAvecDroits(BaseDonnees& base, qint64 id, const QStringList& droits, const QString& profil = {});
// While it lives, the calling thread is the till of user `id` (super
// administrator profile); the process's session stays as it is.
class PosteBench {
public:
    explicit PosteBench(qint64 id);

private:
    EtatSession session_;
    SessionDuPoste poste_;
};

typedef struct st_mysql MYSQL;

// One statement a service sent, with the rank of the connection it came on.
struct RequeteCapturee {
    int connexion;
    std::string sql;
};
// The messages a call sent, each a round trip (one general-log entry per COM_QUERY), and
// the statements they held (the server's Questions: a message may hold several).
struct Capture : std::vector<RequeteCapturee> {
    qint64 instructions = 0;
};
// A benchmark's counters "allers_retours" and "instructions", both as the server counted them.
void noterEchanges(benchmark::State& etat, const Capture& c);

// The messages `f` sends from the connections on `p`'s database other than `exclus`,
// read back from the server's general log in order, with their statements.
// CORVELLE_BENCH_REQUETES=file appends them there, to see where the time goes.
Capture capturerRequetes(const ParametresConnexion& p, const std::function<void()>& f, const std::vector<unsigned long>& exclus = {});

// Raw Connector/C connections on the benchmark's database, one for each connection
// the service used: the statements it sent, replayed as sent, in the same sessions.
class RejeuBrut {
public:
    explicit RejeuBrut(const ParametresConnexion& p);
    ~RejeuBrut();
    RejeuBrut(const RejeuBrut&) = delete;
    RejeuBrut& operator=(const RejeuBrut&) = delete;
    // Runs one statement on the first connection and reads its results; exits on an error.
    void executer(const std::string& sql);
    Capture capturer(const std::function<void()>& f);
    // Each statement on the connection standing for the one that sent it.
    void rejouer(const Capture& c);

private:
    MYSQL* connexion(int rang);
    ParametresConnexion p_;
    std::vector<MYSQL*> brut_;
};

// Puts back what a replay changed: rows added since are deleted (and their ids
// given out again, as the replay names them), copied rows restored. A table
// without an id column gets back exactly the rows its filter names.
class Instantane {
public:
    // `copies`: (table, filter) of the rows to put back as they are now.
    Instantane(BaseDonnees& base, const QList<std::pair<QString, QString>>& copies);
    void restaurer();

private:
    BaseDonnees& base_;
    std::map<QString, qint64> maxIds_;
    QList<std::pair<QString, QString>> copies_;
};

// The copies an Instantane needs to put back one write: the rows `lignes` names in
// the big tables, and every small table whole (counters, sessions, settings).
QList<std::pair<QString, QString>> copiesPourRejeu(BaseDonnees& base, const QList<std::pair<QString, QString>>& lignes);

// A TCP relay on loopback between the clients and the server that holds each
// message `delai` in each direction: a shop's network on this machine.
class RelaisLent {
public:
    explicit RelaisLent(const ParametresConnexion& serveur, int delaiUs = 500);
    ~RelaisLent();
    RelaisLent(const RelaisLent&) = delete;
    RelaisLent& operator=(const RelaisLent&) = delete;
    // The same account, through the relay.
    ParametresConnexion parametres() const;

private:
    struct Etat;
    std::unique_ptr<Etat> e_;
};

// A BaseDonnees on `p` through a RelaisLent, both opened on first use; the
// delay each way is `delaiUs`, else CORVELLE_BENCH_RELAIS_US (µs), 500 by default.
class BaseParRelais {
public:
    explicit BaseParRelais(const ParametresConnexion& p, int delaiUs = -1) : p_(p), delaiUs_(delaiUs) {}
    ~BaseParRelais();
    BaseDonnees& base();

private:
    ParametresConnexion p_;
    int delaiUs_;
    std::unique_ptr<RelaisLent> relais_;
    std::unique_ptr<BaseDonnees> base_;
};

struct CibleBench {
    const char* fonction; // the benchmark's function name, or "name/arguments"
    const char* libelle;
    double ms; // 0: printed without a target
};

// The console report, then each reading (in ms) that ran against its target.
// With repetitions, a reading is the median.
class RapportCibles : public benchmark::ConsoleReporter {
public:
    explicit RapportCibles(std::vector<CibleBench> cibles = {}) : cibles_(std::move(cibles)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
    // The program's exit code: 1 when a benchmark stopped on an error (SkipWithError).
    int codeSortie() const { return erreurs_ ? 1 : 0; }

protected:
    // The reading of function `nom`, or 0 when it did not run.
    double mesure(const std::string& nom) const;
    std::map<std::string, double> mesures_;
    // Counters "allers_retours" and "instructions" of each function that set them.
    std::map<std::string, double> allersRetours_;
    std::map<std::string, double> instructions_;

private:
    std::vector<CibleBench> cibles_;
    int erreurs_ = 0;
};

// Also prints each figure "X" beside its raw replay "XConnectorC", with their ratio,
// and beside "XReseau" and "XWan" (the same through RelaisLent, 0.5 ms and 10 ms each way) with
// their round trips and statements.
class RapportRejeu : public RapportCibles {
public:
    explicit RapportRejeu(std::vector<CibleBench> cibles = {}) : RapportCibles(std::move(cibles)) {}
    void Finalize() override;
};
