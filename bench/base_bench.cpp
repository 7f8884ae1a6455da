/*
 * Sets up databases and signed-in users for benchmarks, and compares a service call with a raw
 * replay of its own statements through the MySQL C client. capturerRequetes runs the call with the
 * server's general log on and returns what it sent; RejeuBrut sends that again over plain
 * connections, and Instantane puts rows back between runs so that a replay meets the data the call
 * met. The reports collect times and the counters set by noterEchanges, then print them once the
 * runs end. RelaisLent and BaseParRelais put a delaying relay in front of the server to imitate
 * network latency.
 */
#include "base_bench.h"

#include "admin/services/installation_base.h"
#include "admin/services/service_schema.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/etat_session.h"
#include "support/ecoute_relais.h"

#include <QFile>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <mysql.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <ctime>
#include <cstring>
#include <thread>
#include <unistd.h>

// Reads a colon-separated list of JSON connection files, keeping their order; empty parts are
// skipped, so "a.json::b.json" gives two nodes. One file that cannot be opened ends the process
// rather than shortening the list.
QList<ParametresConnexion> noeudsBench(const ParametresConnexion& p)
{
    QList<ParametresConnexion> noeuds;
    for (const QString& f : qEnvironmentVariable("CORVELLE_TEST_NOEUDS").split(u':', Qt::SkipEmptyParts)) {
        QFile fichier(f);
        if (!fichier.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Noeud introuvable : %s\n", qPrintable(f));
            std::exit(1);
        }
        ParametresConnexion n = ParametresConnexion::depuisJson(QJsonDocument::fromJson(fichier.readAll()).object());
        // The node files say where to connect, but the database is the caller's, so every node
        // works on the same name.
        n.database = p.database;
        noeuds << n;
    }
    // With no node listed, the caller's own connection serves as the single node, so the result is
    // never empty.
    if (noeuds.isEmpty())
        noeuds << p;
    return noeuds;
}

// Takes the account and server from the JSON file named by the environment and replaces its
// database with nom, so one file serves every benchmark database.
ParametresConnexion compteBench(const QString& nom)
{
    QFile f(qEnvironmentVariable("CORVELLE_TEST_CONNEXION"));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "CORVELLE_TEST_CONNEXION : fichier de connexion introuvable (lancez scripts/bench.sh)\n");
        std::exit(1);
    }
    ParametresConnexion p = ParametresConnexion::depuisJson(QJsonDocument::fromJson(f.readAll()).object());
    p.database = nom;
    return p;
}

// Destroys whatever the database named in p holds. The order matters: the database must exist
// before base connects to it, and the schema must be in place before the initial rows are
// inserted.
void recreerBaseBench(BaseDonnees& base, const ParametresConnexion& p, DonneesInitiales donnees)
{
    // This connection names no database: the one in p may not exist yet, and asking for an unknown
    // database makes the connection fail.
    ParametresConnexion serveur = p;
    serveur.database.clear();
    {
        // The name comes from the benchmark's own code, never from outside.
        ConnexionUnique c(serveur);
        c.executer(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(p.database));
        c.executer(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(p.database));
    }
    base.connecter(p);
    synchroniserSchemaBench(base, p);
    if (donnees == DonneesInitiales::avec)
        for (const QString& s : lireDonneesInitiales())
            base.executer(s);
}

// Applies the differences that comparer finds to the connected database. Any error ends the
// process, since timings taken on a partial schema would mean nothing.
void synchroniserSchemaBench(BaseDonnees& base, const ParametresConnexion& p)
{
    SchemaInstallation schema(base);
    const ResultatSynchronisation r = schema.appliquer(schema.comparer(), p);
    if (!r.erreurs.isEmpty()) {
        std::fprintf(stderr, "%s\n", r.erreurs.join(u'\n').toUtf8().constData());
        std::exit(1);
    }
}

// Fills only the shared session and writes nothing to the database. The overload that takes a base
// also writes the user's row, for code that reads or joins on users.
void connecterSuperAdmin(qint64 id)
{
    UtilisateurConnecte u;
    u.id = id;
    u.profil = profilSuperAdmin;
    EtatSession::instance().definirUtilisateur(u);
}

namespace {

// Writes the user, and a group when droits holds a value, then opens the shared session with the
// same data. No value means no group at all; an empty list still creates a group, with no
// permissions.
void ecrireEtConnecter(BaseDonnees& base, qint64 id, const QString& profil, const std::optional<QStringList>& droits)
{
    // Stays a null QVariant without rights, so group_id is written as NULL and a group left by an
    // earlier call for this id is detached.
    QVariant groupe;
    if (droits) {
        const QString nom = QStringLiteral("Bench %1").arg(id);
        const QString permissions = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(*droits)).toJson(QJsonDocument::Compact));
        base.executer(QStringLiteral("INSERT INTO `groups` (name, permissions, created_at, updated_at) VALUES (:n, :p, NOW(), NOW()) "
                                     "ON DUPLICATE KEY UPDATE permissions = VALUES(permissions), deleted_at = NULL"),
                      {{"n", nom}, {"p", permissions}});
        // Read back by name because the row may have been inserted just now or only updated; the
        // lookup gives the right id in both cases.
        groupe = lireEntier(base.requete(QStringLiteral("SELECT id FROM `groups` WHERE name = :n"), {{"n", nom}}).first()[u"id"]);
    }
    // The update part leaves the name out, so a user who already exists keeps his own. An empty
    // profile is stored as NULL, while the session below keeps the empty string.
    base.executer(QStringLiteral("INSERT INTO users (id, name, profile, group_id, statut, created_at, updated_at) VALUES (:id, :n, :pr, :g, "
                                 "'ac', NOW(), NOW()) ON DUPLICATE KEY UPDATE profile = VALUES(profile), group_id = VALUES(group_id), statut = 'ac'"),
                  {{"id", id}, {"n", QStringLiteral("Bench %1").arg(id)}, {"pr", profil.isEmpty() ? QVariant() : QVariant(profil)}, {"g", groupe}});
    // The session's copy holds what was just written for him.
    UtilisateurConnecte u;
    u.id = id;
    // Read from the table, not rebuilt as "Bench N", because an existing user may have another
    // name.
    u.nom = base.requete(QStringLiteral("SELECT name FROM users WHERE id = :id"), {{"id", id}}).first().texte(u"name");
    u.profil = profil;
    if (droits) {
        u.groupeId = groupe.toLongLong();
        u.nomGroupe = QStringLiteral("Bench %1").arg(id);
        u.droits = QSet<QString>(droits->begin(), droits->end());
    }
    EtatSession::instance().definirUtilisateur(u);
}

} // namespace

void connecterSuperAdmin(BaseDonnees& base, qint64 id)
{
    ecrireEtConnecter(base, id, profilSuperAdmin, std::nullopt);
}

void connecterAvecDroits(BaseDonnees& base, qint64 id, const QStringList& droits, const QString& profil)
{
    ecrireEtConnecter(base, id, profil, droits);
}

// Gives the benchmark a workstation with its own session, separate from EtatSession::instance(),
// over the shared database. Members are built in declaration order, so session_ has to be declared
// before poste_, which receives it.
PosteBench::PosteBench(qint64 id) : session_(BaseDonnees::instance()), poste_(session_)
{
    UtilisateurConnecte u;
    u.id = id;
    u.profil = profilSuperAdmin;
    session_.definirUtilisateur(u);
}

// Keeps one time in milliseconds per benchmark, on top of the normal console output. Later runs
// overwrite earlier ones under the same key, which is how the median takes the place of single
// repetitions.
void RapportCibles::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    // The iterations come before their aggregates: the median replaces them.
    for (const Run& r : runs) {
        // A failed run is counted for the final summary but leaves no time, so it cannot pass for
        // a very fast one.
        if (r.error_occurred) {
            ++erreurs_;
            continue;
        }
        // Mean, deviation and other aggregates would otherwise overwrite the median, depending on
        // the order they come in.
        if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
            continue;
        // The adjusted time is in the benchmark's own unit, and the multiplier is that unit's
        // count per second. For 250 µs: 250 * 1000 / 1000000 = 0.25 ms.
        const double ms = r.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        mesures_[r.run_name.function_name] = ms;
        // A function run with arguments is also read as "function/arguments".
        if (!r.run_name.args.empty())
            mesures_[r.run_name.function_name + '/' + r.run_name.args] = ms;
        // Counters are kept under the function name alone, so among runs with different arguments
        // the last one read stays.
        if (const auto c = r.counters.find("allers_retours"); c != r.counters.end())
            allersRetours_[r.run_name.function_name] = c->second;
        if (const auto c = r.counters.find("instructions"); c != r.counters.end())
            instructions_[r.run_name.function_name] = c->second;
    }
}

// Returns 0 for a name that was not measured, which callers test with "> 0". It uses find, so
// asking for a name adds no entry.
double RapportCibles::mesure(const std::string& nom) const
{
    const auto i = mesures_.find(nom);
    return i == mesures_.end() ? 0 : i->second;
}

void RapportCibles::Finalize()
{
    ConsoleReporter::Finalize();
    // A target of 0 ms means no limit: the time is printed without one. Functions that did not run
    // are passed over, and the count test keeps operator[] from creating entries for them.
    for (const CibleBench& c : cibles_)
        if (mesures_.count(c.fonction) && c.ms > 0)
            std::printf("%s : %.1f ms (cible <= %.0f ms)\n", c.libelle, mesures_[c.fonction], c.ms);
        else if (mesures_.count(c.fonction))
            std::printf("%s : %.1f ms\n", c.libelle, mesures_[c.fonction]);
    if (erreurs_)
        std::printf("%d mesure(s) arrêtée(s) sur une erreur\n", erreurs_);
}

// Pairs benchmarks by name suffix: for a benchmark X it looks for XConnectorC (the raw replay),
// XReseau and XWan, and prints a line for each one that has a time.
void RapportRejeu::Finalize()
{
    RapportCibles::Finalize();
    for (const auto& [nom, service] : mesures_) {
        // The test also prevents a division by zero. A service at 6 ms against a raw replay at 2
        // ms prints a ratio of 3.00, just at the target.
        if (const double brut = mesure(nom + "ConnectorC"); brut > 0)
            std::printf("%s : %.2f ms, relu brut %.2f ms, rapport %.2f (cible <= 3)\n", nom.c_str(), service, brut, service / brut);
        for (const auto& [suffixe, reseau] : {std::pair("Reseau", "0,5 ms"), std::pair("Wan", "10 ms")})
            if (const double lent = mesure(nom + suffixe); lent > 0) {
                // Both counters belong to the delayed benchmark, not to the plain one; a counter
                // that was not recorded prints as 0.
                const auto n = allersRetours_.find(nom + suffixe);
                const auto i = instructions_.find(nom + suffixe);
                std::printf("%s : %.2f ms ; avec %s de réseau par sens %.2f ms, %.0f allers-retours, %.0f instructions\n", nom.c_str(),
                            service, reseau, lent, n == allersRetours_.end() ? 0.0 : n->second,
                            i == instructions_.end() ? 0.0 : i->second);
            }
    }
}

namespace {

// Opens a plain client connection that the caller must close with mysql_close.
// CLIENT_MULTI_STATEMENTS is required, because the server otherwise refuses a message holding
// several statements.
MYSQL* connecterBrut(const ParametresConnexion& p)
{
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(m, p.host.toUtf8().constData(), p.user.toUtf8().constData(), p.password.toUtf8().constData(),
                            p.database.toUtf8().constData(), unsigned(p.port), nullptr, CLIENT_MULTI_STATEMENTS)) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::exit(1);
    }
    return m;
}

// Sends one message and reads every result to its end. The protocol demands this: a result left
// unread makes the next query on the connection fail as out of sync.
void executerBrut(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
        std::fprintf(stderr, "%s\n  dans : %.300s\n", mysql_error(m), sql.c_str());
        std::exit(1);
    }
    // A message may hold several statements (START TRANSACTION or COMMIT with the service's own), as the service sent it.
    for (;;) {
        // Null here is normal for a statement that returns no rows, such as an UPDATE. Real errors
        // of later statements show up through mysql_next_result.
        if (MYSQL_RES* r = mysql_store_result(m)) {
            while (MYSQL_ROW row = mysql_fetch_row(r))
                benchmark::DoNotOptimize(row);
            mysql_free_result(r);
        }
        // Returns 0 when another result follows, -1 when there is none, and a positive value when
        // the next statement failed.
        const int suite = mysql_next_result(m);
        if (suite < 0)
            break;
        if (suite > 0) {
            std::fprintf(stderr, "%s\n  dans : %.300s\n", mysql_error(m), sql.c_str());
            std::exit(1);
        }
    }
}

} // namespace

// Rank 0 is opened at once, so executer can be used before any capture.
RejeuBrut::RejeuBrut(const ParametresConnexion& p) : p_(p)
{
    connexion(0);
}

RejeuBrut::~RejeuBrut()
{
    for (MYSQL* m : brut_)
        mysql_close(m);
}

// Returns the raw connection of that rank, opening all those missing up to it: with only rank 0
// open, asking for rank 2 opens 1 and 2. The object owns them and closes them in its destructor.
MYSQL* RejeuBrut::connexion(int rang)
{
    while (int(brut_.size()) <= rang) {
        brut_.push_back(connecterBrut(p_));
        // The session the services' connections open with.
        executerBrut(brut_.back(), "SET NAMES utf8mb4 COLLATE utf8mb4_general_ci, time_zone = '+00:00'");
    }
    return brut_[std::size_t(rang)];
}

void RejeuBrut::executer(const std::string& sql)
{
    executerBrut(connexion(0), sql);
}

// Captures the call's statements and opens as many raw connections as the call used. Opening them
// here keeps connection time out of rejouer.
Capture RejeuBrut::capturer(const std::function<void()>& f)
{
    // The raw connections are on the same database, so their thread ids must be given or their
    // statements could be taken for the call's.
    std::vector<unsigned long> exclus;
    for (MYSQL* m : brut_)
        exclus.push_back(mysql_thread_id(m));
    const Capture c = capturerRequetes(p_, f, exclus);
    for (const RequeteCapturee& r : c)
        connexion(r.connexion);
    return c;
}

// Sends the statements one after the other, each on the connection of its rank, so transactions
// and session state stay apart as in the call. The ranks must already be open, as they are after
// capturer on this object; nothing is opened here.
void RejeuBrut::rejouer(const Capture& c)
{
    for (const RequeteCapturee& r : c)
        executerBrut(brut_[std::size_t(r.connexion)], r.sql);
}

// Runs f once with the general log on and keeps the Query entries that came from connections on
// p's database. It changes global server settings and empties the log table, so the account needs
// those rights and earlier log contents are lost.
Capture capturerRequetes(const ParametresConnexion& p, const std::function<void()>& f, const std::vector<unsigned long>& exclus)
{
    ConnexionUnique c(p);
    // The general log is the server's: the test programs that read it take turns with this capture, as they do among
    // themselves (the reduced run of the benchmarks shares their server); the lock goes with this connection.
    if (c.executer(QStringLiteral("SELECT GET_LOCK('corvelle_journal_general', 600) AS v")).lignes.value(0).texte(u"v") != u"1") {
        std::fprintf(stderr, "Journal général du serveur occupé\n");
        std::exit(1);
    }
    // This connection's own SET and SELECT statements land in the same log and are filtered out by
    // this id.
    const qint64 moi = lireEntier(c.executer(QStringLiteral("SELECT CONNECTION_ID() AS i")).lignes.first().texte(u"i"));
    // The connections on the benchmark's database: those open now or at the end, and those opened meanwhile (their
    // Connect entry in the log); another program's statements are not this call's.
    std::vector<qint64> surLaBase;
    // Called before and after f. An id may be added twice, which does no harm since the list is
    // only searched.
    const auto ouvertes = [&] {
        for (const Ligne& l : c.executer(QStringLiteral("SELECT ID AS i FROM information_schema.PROCESSLIST WHERE DB = :db"),
                                         {{"db", p.database}})
                                  .lignes)
            surLaBase.push_back(lireEntier(l.texte(u"i")));
    };
    ouvertes();
    // Sent to a table, the log can be read back with SQL. It is emptied before logging starts, so
    // it holds nothing older than this capture.
    c.executer(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    c.executer(QStringLiteral("TRUNCATE TABLE mysql.general_log"));
    c.executer(QStringLiteral("SET GLOBAL general_log = 1"));
    const auto questions = [&] {
        return lireEntier(c.executer(QStringLiteral("SELECT VARIABLE_VALUE AS q FROM information_schema.GLOBAL_STATUS WHERE "
                                                    "VARIABLE_NAME = 'QUESTIONS'"))
                              .lignes.first()
                              .texte(u"q"));
    };
    // Each reading counts itself: the second one is taken off.
    const qint64 questionsAvant = questions();
    // If the first reading gives 1000 and f sends 5 statements, the second gives 1006; less one
    // for itself, 1005 - 1000 = 5. The counter is the whole server's, so other clients' statements
    // in that interval are included.
    f();
    const qint64 questionsApres = questions() - 1;
    c.executer(QStringLiteral("SET GLOBAL general_log = 0"));
    ouvertes();
    // Finds connections that were both opened and closed during f, which neither look at the
    // process list can see. The pattern matches the database name between " on " and a space in
    // the Connect text.
    for (const Ligne& l : c.executer(QStringLiteral("SELECT thread_id FROM mysql.general_log WHERE command_type = 'Connect' AND "
                                                    "CONVERT(argument USING utf8mb4) LIKE :db"),
                                     {{"db", QStringLiteral("% on ") + p.database + QStringLiteral(" %")}})
                              .lignes)
        surLaBase.push_back(lireEntier(l.texte(u"thread_id")));
    // The log also holds the statements the triggers ran; the replay fires the triggers itself.
    QStringList declencheurs;
    for (const Ligne& l : c.executer(QStringLiteral("SELECT ACTION_STATEMENT AS a FROM information_schema.TRIGGERS "
                                                    "WHERE EVENT_OBJECT_SCHEMA = DATABASE()"))
                              .lignes)
        declencheurs << l.texte(u"a");
    // A logged statement is taken for a trigger's when its trimmed text appears in a trigger body.
    // Replaying it as well would apply its effect twice.
    const auto dansUnDeclencheur = [&](const QString& sql) {
        return std::any_of(declencheurs.begin(), declencheurs.end(), [&](const QString& corps) { return corps.contains(sql.trimmed()); });
    };
    // Turns server thread ids into ranks by first appearance: threads 41, 57, 41 become 0, 1, 0.
    // RejeuBrut uses the rank as an index into its own connections.
    std::vector<qint64> fils;
    Capture r;
    r.instructions = questionsApres - questionsAvant;
    for (const Ligne& l : c.executer(QStringLiteral("SELECT thread_id, CONVERT(argument USING utf8mb4) AS a FROM mysql.general_log "
                                                    "WHERE command_type = 'Query'"))
                              .lignes) {
        const qint64 fil = lireEntier(l.texte(u"thread_id"));
        if (fil == moi || std::find(exclus.begin(), exclus.end(), static_cast<unsigned long>(fil)) != exclus.end()
            || std::find(surLaBase.begin(), surLaBase.end(), fil) == surLaBase.end() || dansUnDeclencheur(l.texte(u"a")))
            continue;
        auto i = std::find(fils.begin(), fils.end(), fil);
        if (i == fils.end())
            i = fils.insert(fils.end(), fil);
        r.push_back({int(i - fils.begin()), l.texte(u"a").toStdString()});
    }
    // When the variable names a file, the capture is appended to it, one statement after its rank,
    // with "----" closing each capture. A file that cannot be opened is ignored and the capture is
    // still returned.
    if (const QString fichier = qEnvironmentVariable("CORVELLE_BENCH_REQUETES"); !fichier.isEmpty()) {
        QFile out(fichier);
        if (out.open(QIODevice::Append)) {
            for (const RequeteCapturee& q : r)
                out.write((std::to_string(q.connexion) + " " + q.sql + "\n").c_str());
            out.write("----\n");
        }
    }
    return r;
}

// The counter names must stay the same as those RapportCibles::ReportRuns looks up. The first is
// the number of captured messages, the second the server's own statement count.
void noterEchanges(benchmark::State& etat, const Capture& c)
{
    etat.counters["allers_retours"] = double(c.size());
    etat.counters["instructions"] = double(c.instructions);
}

// Remembers the last id of each table that has an id column, and copies the rows named by the
// filters into instantane_ tables. Take it before the measured call; an empty table is recorded as
// 0.
Instantane::Instantane(BaseDonnees& base, const QList<std::pair<QString, QString>>& copies) : base_(base)
{
    // The copies of an earlier snapshot are not the database's rows: taken for a table, the next restore would empty
    // them, and the replays would run on a sale that is no longer there.
    for (const Ligne& t : base_.requete(QStringLiteral("SELECT c.table_name AS t FROM information_schema.columns c JOIN "
                                                       "information_schema.tables b ON b.table_schema = c.table_schema AND "
                                                       "b.table_name = c.table_name WHERE c.table_schema = DATABASE() AND b.table_schema = DATABASE() AND "
                                                       "c.column_name = 'id' AND b.table_type = 'BASE TABLE' AND c.table_name NOT LIKE "
                                                       "'instantane\\_%'")))
        maxIds_[t.texte(u"t")] =
            lireEntier(base_.requete(QStringLiteral("SELECT COALESCE(MAX(id), 0) AS m FROM `%1`").arg(t.texte(u"t"))).first().texte(u"m"));
    for (const auto& [table, filtre] : copies) {
        base_.executer(QStringLiteral("DROP TABLE IF EXISTS `instantane_%1`").arg(table));
        // Both values go into a single arg call, so a % sequence inside the filter is not taken
        // for a placeholder.
        base_.executer(QStringLiteral("CREATE TABLE `instantane_%1` AS SELECT * FROM `%1` WHERE %2").arg(table, filtre));
        copies_.append({table, filtre});
    }
}

// Undoes what a run did: new rows are deleted by their id, then the copied rows are put back as
// they were. Tables that were not copied only lose their new rows; changes to their older rows
// stay.
void Instantane::restaurer()
{
    // One reading of every table's last id, then only the tables that grew.
    QStringList maxima;
    // Each SELECT carries its table name, so a single round trip answers for all of them.
    for (const auto& [table, id] : maxIds_)
        maxima << QStringLiteral("SELECT '%1' AS t, COALESCE(MAX(id), 0) AS m FROM `%1`").arg(table);
    if (!maxima.isEmpty())
        for (const Ligne& l : base_.requete(maxima.join(QStringLiteral(" UNION ALL "))))
            if (const qint64 avant = maxIds_[l.texte(u"t")]; lireEntier(l.texte(u"m")) > avant) {
                // With a recorded maximum of 120, rows 121 and 122 added by a run are deleted
                // here.
                base_.executer(QStringLiteral("DELETE FROM `%1` WHERE id > %2").arg(l.texte(u"t")).arg(avant));
                // The counter goes back to 121 in that case. Replayed statements contain the ids
                // as literal values, so the rows they insert must receive the same ids as during
                // the capture.
                base_.executer(QStringLiteral("ALTER TABLE `%1` AUTO_INCREMENT = %2").arg(l.texte(u"t")).arg(avant + 1));
                // The table reopened here, not in the timed replay.
                base_.requete(QStringLiteral("SELECT id FROM `%1` ORDER BY id DESC LIMIT 1").arg(l.texte(u"t")));
            }
    for (const auto& [t, filtre] : copies_) {
        QStringList colonnes;
        // Generated columns are left out because the server refuses explicit values for them,
        // which would make both the UPDATE and the INSERT fail. The doubled percent signs become
        // single ones before sending.
        for (const Ligne& c : base_.requete(QStringLiteral("SELECT column_name AS c FROM information_schema.columns WHERE "
                                                           "table_schema = DATABASE() AND table_name = :t AND "
                                                           "(generation_expression IS NULL OR generation_expression = '') "
                                                           "AND extra NOT LIKE '%%GENERATED%%' AND extra NOT IN ('VIRTUAL', "
                                                           "'PERSISTENT', 'STORED') ORDER BY ordinal_position")
                                                .replace(QStringLiteral("%%"), QStringLiteral("%")),
                                            {{"t", t}}))
            colonnes << u'`' + c.texte(u"c") + u'`';
        // With an id, changed rows are updated in place and only those that were deleted are
        // inserted again.
        if (maxIds_.count(t)) {
            QStringList affectations;
            for (const QString& c : colonnes)
                affectations << QStringLiteral("x.%1 = s.%1").arg(c);
            base_.executer(QStringLiteral("UPDATE `%1` x JOIN `instantane_%1` s ON s.id = x.id SET %2").arg(t, affectations.join(u',')));
            base_.executer(QStringLiteral("INSERT INTO `%1` (%2) SELECT %2 FROM `instantane_%1` s WHERE s.id NOT IN (SELECT id FROM `%1`)")
                               .arg(t, colonnes.join(u',')));
        } else {
            // Without an id, the rows the filter names are the ones put back.
            base_.executer(QStringLiteral("DELETE FROM `%1` WHERE %2").arg(t, filtre));
            base_.executer(QStringLiteral("INSERT INTO `%1` (%2) SELECT %2 FROM `instantane_%1`").arg(t, colonnes.join(u',')));
        }
    }
}

// Completes the caller's list with the small tables of the database, copied whole, so a replay
// also finds their changed rows restored. Tables the caller named keep his filter.
QList<std::pair<QString, QString>> copiesPourRejeu(BaseDonnees& base, const QList<std::pair<QString, QString>>& lignes)
{
    QList<std::pair<QString, QString>> copies = lignes;
    QStringList nommees;
    for (const auto& [table, filtre] : lignes)
        nommees << table;
    // table_rows is only an estimate for InnoDB, so 5000 is a rough limit. A larger table that is
    // not named has its new rows removed by restaurer, but not its changes undone.
    for (const Ligne& t : base.requete(QStringLiteral("SELECT table_name AS t FROM information_schema.tables WHERE table_schema = "
                                                      "DATABASE() AND table_type = 'BASE TABLE' AND table_rows < 5000 AND table_name "
                                                      "NOT LIKE 'instantane\\_%'")))
        if (!nommees.contains(t.texte(u"t")))
            copies.append({t.texte(u"t"), QStringLiteral("1")});
    return copies;
}

// Shared by all the relay threads, which reach it through a bare pointer; it must outlive them.
struct RelaisLent::Etat {
    std::chrono::microseconds delai;
    std::unique_ptr<EcouteRelais> ecoute;

    // One direction: each chunk read leaves `delai` after it arrived, whatever
    // follows it (a delay, not a narrower pipe).
    void relayer(int depuis, int vers)
    {
        struct Paquet {
            std::chrono::steady_clock::time_point depart;
            std::vector<char> octets;
        };
        // Protects file and fini, which the reading thread fills and the sending thread consumes.
        std::mutex verrou;
        std::condition_variable arrivee;
        std::deque<Paquet> file;
        bool fini = false;
        std::thread envoi([&] {
            // Sleeps end on time, not up to 50 µs later.
            ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            for (;;) {
                std::unique_lock<std::mutex> l(verrou);
                arrivee.wait(l, [&] { return fini || !file.empty(); });
                // The wait can only end on an empty queue when fini is set. Chunks still queued
                // are therefore sent before the write side of vers is closed, and the other
                // direction can go on.
                if (file.empty())
                    break;
                Paquet p = std::move(file.front());
                file.pop_front();
                // Released before the wait, so the reader can queue new chunks while this one is
                // held back.
                l.unlock();
                // A sleep wakes late on a busy machine: the end of the wait spins, without giving the core away.
                std::this_thread::sleep_until(p.depart - std::chrono::microseconds(300));
                // With a 500 µs delay, about 200 µs are slept and the last 300 spun; at 300 µs or
                // less the whole wait spins.
                while (std::chrono::steady_clock::now() < p.depart) {
                }
                // send may accept only part of the chunk, hence the loop. MSG_NOSIGNAL turns a
                // closed peer into an error return instead of a SIGPIPE that would end the
                // process.
                for (std::size_t envoye = 0; envoye < p.octets.size();) {
                    const ssize_t k = ::send(vers, p.octets.data() + envoye, p.octets.size() - envoye, MSG_NOSIGNAL);
                    // Shutting down the source wakes the reader blocked in recvmsg; without it,
                    // the join at the end could wait forever.
                    if (k <= 0) {
                        ::shutdown(depuis, SHUT_RDWR);
                        return;
                    }
                    envoye += std::size_t(k);
                }
            }
            ::shutdown(vers, SHUT_WR);
        });
        // The delay runs from the kernel's arrival time, so this thread's own wake-up is not added to it.
        const int oui = 1;
        const bool horodate = ::setsockopt(depuis, SOL_SOCKET, SO_TIMESTAMPNS, &oui, sizeof oui) == 0;
        std::vector<char> tampon(1 << 16);
        alignas(cmsghdr) char controle[CMSG_SPACE(sizeof(timespec))];
        for (;;) {
            iovec v{tampon.data(), tampon.size()};
            msghdr m{};
            m.msg_iov = &v;
            m.msg_iovlen = 1;
            m.msg_control = controle;
            // recvmsg overwrites this length with what it used, so the header is rebuilt for each
            // read.
            m.msg_controllen = sizeof controle;
            const ssize_t n = ::recvmsg(depuis, &m, 0);
            if (n <= 0)
                break;
            const auto maintenant = std::chrono::steady_clock::now();
            auto arrive = maintenant;
            for (cmsghdr* c = horodate ? CMSG_FIRSTHDR(&m) : nullptr; c; c = CMSG_NXTHDR(&m, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec t{};
                    std::memcpy(&t, CMSG_DATA(c), sizeof t);
                    timespec horloge{};
                    ::clock_gettime(CLOCK_REALTIME, &horloge);
                    // The kernel's stamp is on the real-time clock and the queue on the steady
                    // one, so only the age is carried over. A chunk read 40 µs after it arrived,
                    // with a 500 µs delay, leaves 460 µs after the read.
                    const auto age = std::chrono::seconds(horloge.tv_sec - t.tv_sec) + std::chrono::nanoseconds(horloge.tv_nsec - t.tv_nsec);
                    // A clock step gives a wrong age: then the arrival is now.
                    if (age > std::chrono::nanoseconds(0) && age < std::chrono::seconds(1))
                        arrive = maintenant - std::chrono::duration_cast<std::chrono::steady_clock::duration>(age);
                }
            std::lock_guard<std::mutex> l(verrou);
            // The bytes are copied because tampon is reused by the next read while this chunk
            // still waits.
            file.push_back({arrive + delai, std::vector<char>(tampon.begin(), tampon.begin() + n)});
            arrivee.notify_one();
        }
        {
            std::lock_guard<std::mutex> l(verrou);
            // Set under the lock, so the sender cannot test it, miss the notification and then
            // sleep for good.
            fini = true;
            arrivee.notify_one();
        }
        envoi.join();
    }
};

// Each accepted connection gets two threads, one per direction, each adding the delay. A round
// trip thus costs at least twice delaiUs: 500 µs makes it 1 ms longer.
RelaisLent::RelaisLent(const ParametresConnexion& serveur, int delaiUs) : e_(std::make_unique<Etat>())
{
    e_->delai = std::chrono::microseconds(delaiUs);
    e_->ecoute = std::make_unique<EcouteRelais>(serveur, [e = e_.get()](int client, int serveurSql) {
        std::vector<std::thread> fils;
        fils.emplace_back([e, client, serveurSql] { e->relayer(client, serveurSql); });
        fils.emplace_back([e, client, serveurSql] { e->relayer(serveurSql, client); });
        return fils;
    });
}

RelaisLent::~RelaisLent()
{
    // Stopped while Etat is still whole, since the threads read delai from it.
    e_->ecoute->arreter();
}

ParametresConnexion RelaisLent::parametres() const
{
    return e_->ecoute->parametres();
}

BaseParRelais::~BaseParRelais()
{
    // The connections close before the relay stops.
    base_.reset();
    relais_.reset();
}

// Builds the relay and the connection on the first call and returns the same database afterwards.
// Call it once before timing, or the first measure includes the connection.
BaseDonnees& BaseParRelais::base()
{
    if (!base_) {
        // Without a delay of its own, CORVELLE_BENCH_RELAIS_US sets it (500 µs by default).
        const int delai = delaiUs_ >= 0 ? delaiUs_
            : qEnvironmentVariableIsSet("CORVELLE_BENCH_RELAIS_US") ? qEnvironmentVariableIntValue("CORVELLE_BENCH_RELAIS_US") : 500;
        // The relay must exist first, because the database connects to the relay's parameters and
        // not to the server's. A delay of 0 counts as set; only a negative one falls back to the
        // environment.
        relais_ = std::make_unique<RelaisLent>(p_, delai);
        base_ = std::make_unique<BaseDonnees>();
        base_->connecter(relais_->parametres());
    }
    return *base_;
}
