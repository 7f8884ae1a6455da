#include "base_bench.h"

#include "admin/services/installation_base.h"
#include "admin/services/service_schema.h"
#include "core/session/etat_session.h"

#include <QFile>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <mysql.h>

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

void recreerBaseBench(BaseDonnees& base, const ParametresConnexion& p, DonneesInitiales donnees)
{
    ParametresConnexion serveur = p;
    serveur.database.clear();
    {
        // The name comes from the benchmark's own code, never from outside.
        ConnexionUnique c(serveur);
        c.executer(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(p.database));
        c.executer(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(p.database));
    }
    base.connecter(p);
    ServiceSchema schema(base);
    const ResultatSynchronisation r = schema.appliquer(schema.comparer(), p);
    if (!r.erreurs.isEmpty()) {
        std::fprintf(stderr, "%s\n", r.erreurs.join(u'\n').toUtf8().constData());
        std::exit(1);
    }
    if (donnees == DonneesInitiales::avec)
        for (const QString& s : lireDonneesInitiales())
            base.executer(s);
}

void connecterSuperAdmin(qint64 id)
{
    UtilisateurConnecte u;
    u.id = id;
    u.profil = profilSuperAdmin;
    EtatSession::instance().definirUtilisateur(u);
}

void RapportCibles::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
        mesures_[r.run_name.function_name] = r.GetAdjustedRealTime();
}

void RapportCibles::Finalize()
{
    ConsoleReporter::Finalize();
    for (const CibleBench& c : cibles_)
        if (mesures_.count(c.fonction) && c.ms > 0)
            std::printf("%s : %.1f ms (cible <= %.0f ms)\n", c.libelle, mesures_[c.fonction], c.ms);
        else if (mesures_.count(c.fonction))
            std::printf("%s : %.1f ms\n", c.libelle, mesures_[c.fonction]);
}

RejeuBrut::RejeuBrut(const ParametresConnexion& p) : p_(p)
{
    brut_ = mysql_init(nullptr);
    mysql_options(brut_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(brut_, p.host.toUtf8().constData(), p.user.toUtf8().constData(), p.password.toUtf8().constData(),
                            p.database.toUtf8().constData(), unsigned(p.port), nullptr, 0)) {
        std::fprintf(stderr, "%s\n", mysql_error(brut_));
        std::exit(1);
    }
    executer("SET time_zone = '+00:00'");
}

RejeuBrut::~RejeuBrut()
{
    mysql_close(brut_);
}

void RejeuBrut::executer(const std::string& sql)
{
    if (mysql_real_query(brut_, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
        std::fprintf(stderr, "%s\n  dans : %.300s\n", mysql_error(brut_), sql.c_str());
        std::exit(1);
    }
    do {
        if (MYSQL_RES* r = mysql_store_result(brut_)) {
            while (MYSQL_ROW row = mysql_fetch_row(r))
                benchmark::DoNotOptimize(row);
            mysql_free_result(r);
        }
    } while (mysql_next_result(brut_) == 0);
}

std::vector<std::string> RejeuBrut::capturer(const std::function<void()>& f)
{
    ConnexionUnique c(p_);
    const QString moi = c.executer(QStringLiteral("SELECT CONNECTION_ID() AS i")).lignes.first().texte(u"i");
    const QString rejeu = QString::number(mysql_thread_id(brut_));
    c.executer(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    c.executer(QStringLiteral("TRUNCATE TABLE mysql.general_log"));
    c.executer(QStringLiteral("SET GLOBAL general_log = 1"));
    f();
    c.executer(QStringLiteral("SET GLOBAL general_log = 0"));
    // The log also holds the statements the triggers ran; the replay fires the triggers itself.
    QStringList declencheurs;
    for (const Ligne& l : c.executer(QStringLiteral("SELECT ACTION_STATEMENT AS a FROM information_schema.TRIGGERS "
                                                    "WHERE TRIGGER_SCHEMA = DATABASE()"))
                              .lignes)
        declencheurs << l.texte(u"a");
    const auto dansUnDeclencheur = [&](const QString& sql) {
        return std::any_of(declencheurs.begin(), declencheurs.end(), [&](const QString& corps) { return corps.contains(sql.trimmed()); });
    };
    std::vector<std::string> r;
    for (const Ligne& l : c.executer(QStringLiteral("SELECT thread_id, CONVERT(argument USING utf8mb4) AS a FROM mysql.general_log "
                                                    "WHERE command_type = 'Query'"))
                              .lignes)
        if (l.texte(u"thread_id") != moi && l.texte(u"thread_id") != rejeu && !dansUnDeclencheur(l.texte(u"a")))
            r.push_back(l.texte(u"a").toStdString());
    if (const QString fichier = qEnvironmentVariable("CORVELLE_BENCH_REQUETES"); !fichier.isEmpty()) {
        QFile out(fichier);
        if (out.open(QIODevice::Append)) {
            for (const std::string& s : r)
                out.write((s + "\n").c_str());
            out.write("----\n");
        }
    }
    return r;
}

void RapportRejeu::ReportRuns(const std::vector<Run>& runs)
{
    RapportCibles::ReportRuns(runs);
    for (const Run& r : runs) {
        std::string nom = r.benchmark_name();
        nom = nom.substr(0, nom.find('/'));
        temps_[nom] = r.GetAdjustedRealTime();
        const auto i = nom.find("ConnectorC");
        if (i == std::string::npos || !temps_.count(nom.substr(0, i)))
            continue;
        const double service = temps_[nom.substr(0, i)];
        std::printf("%s : %.2f ms, relu brut %.2f ms, rapport %.2f\n", nom.substr(0, i).c_str(), service, temps_[nom],
                    service / temps_[nom]);
    }
}
