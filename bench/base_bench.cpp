#include "base_bench.h"

#include "admin/installation_base.h"
#include "admin/service_schema.h"
#include "core/etat_session.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>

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
