// The dump and client programs: where they are, that they are what they say, what the client knows.

#include "admin/services/service_sauvegardes_programmes.h"

#include "admin/services/service_sauvegardes_outils.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

// Finds the dump program, checks by name and file attributes that a path leads to the expected
// tool, and derives the client that sits beside it. Nothing is run to identify a program; only
// clientConnaitSandbox starts one, to read its help text. A path from localiserMysqldump is not
// yet checked: outilsDuPoste passes it to verifierOutilMysql.
QStringList cheminsMysqldumpConnus()
{
#ifdef Q_OS_WIN
    // The order counts, as localiserMysqldump takes the first file that exists: with servers 8.0
    // and 8.4 both installed, 8.0 is used.
    return {
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.0\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.1\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.2\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.3\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.4\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 9.0\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MariaDB 10.11\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MariaDB 11.0\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Halvane\\mysql\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\xampp\\mysql\\bin\\mysqldump.exe"),
    };
#else
    return {};
#endif
}

namespace {

QString nomSansExe(const QString& nom)
{
    QString n = nom.toLower();
    if (n.endsWith(QLatin1String(".exe")))
        n.chop(4);
    return n;
}

} // namespace

QString verifierOutilMysql(const QString& chemin, OutilMysql outil)
{
    const bool dump = outil == OutilMysql::dump;
    const QStringList noms = dump ? QStringList{QStringLiteral("mysqldump"), QStringLiteral("mariadb-dump")}
                                  : QStringList{QStringLiteral("mysql"), QStringLiteral("mariadb")};
    const QFileInfo fi(chemin);
    // Existence comes first because canonicalFilePath() below is empty for a missing file. A
    // folder with the right name is refused here too.
    if (chemin.trimmed().isEmpty() || !fi.exists() || !fi.isFile())
        return (dump ? QStringLiteral("mysqldump.exe introuvable : ") : QStringLiteral("mysql.exe introuvable : ")) + chemin;
    // Both the name given and the file it leads to must be the tool.
    if (!noms.contains(nomSansExe(fi.fileName())) || !noms.contains(nomSansExe(QFileInfo(fi.canonicalFilePath()).fileName())))
        return (dump ? QStringLiteral("Le programme indiqué n'est pas mysqldump ni mariadb-dump : ")
                     : QStringLiteral("Le programme indiqué n'est pas mysql ni mariadb : "))
            + chemin;
    if (!fi.isExecutable())
        return QStringLiteral("Le programme n'est pas exécutable : ") + chemin;
    return {};
}

QString cheminClientMysql(const QString& cheminDump)
{
    const QFileInfo fi(cheminDump);
    const QString nom = fi.fileName();
    // The extension is copied as written, so "mysqldump.EXE" leads to "mysql.EXE", and a name
    // without one to "mysql".
    const QString exe = nom.toLower().endsWith(QLatin1String(".exe")) ? nom.right(4) : QString();
    // The client of the dump program's own family is tried first: "/usr/bin/mariadb-dump" gives
    // "/usr/bin/mariadb", then "/usr/bin/mysql".
    const QStringList candidats = nomSansExe(nom) == QLatin1String("mariadb-dump")
        ? QStringList{QStringLiteral("mariadb"), QStringLiteral("mysql")}
        : QStringList{QStringLiteral("mysql"), QStringLiteral("mariadb")};
    const QDir dossier = fi.dir();
    for (const QString& c : candidats) {
        const QString chemin = dossier.filePath(c + exe);
        if (QFileInfo(chemin).isFile())
            return cheminNatif(chemin);
    }
    return cheminNatif(dossier.filePath(candidats.first() + exe));
}

bool clientConnaitSandbox(const QString& client)
{
    static QMutex mutex;
    static QHash<QString, bool> connus;
    {
        // The lock ends with this block, so a slow program does not hold up other threads'
        // lookups. Two threads may then ask about the same client at once; the second insert
        // replaces the first.
        QMutexLocker verrou(&mutex);
        if (const auto i = connus.constFind(client); i != connus.cend())
            return *i;
    }
    QProcess p;
    p.setProgram(client);
    // MySQL programs accept --no-defaults only as the first argument; it keeps option files from
    // affecting the run.
    p.setArguments({QStringLiteral("--no-defaults"), QStringLiteral("--help")});
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QIODevice::ReadOnly);
    bool sandbox = false;
    // Each wait is limited to ten seconds. On false, executerClient leaves --sandbox out, since a
    // client that does not know an option stops with an error.
    if (p.waitForStarted(10000) && p.waitForFinished(10000))
        sandbox = p.readAllStandardOutput().contains("--sandbox");
    else
        p.kill();
    QMutexLocker verrou(&mutex);
    connus.insert(client, sandbox);
    return sandbox;
}

std::optional<QString> ServiceSauvegardes::localiserMysqldump()
{
    // Where the known list is empty, the search goes straight to the PATH, with mysqldump before
    // mariadb-dump.
    for (const QString& chemin : cheminsMysqldumpConnus()) {
        if (QFileInfo(chemin).isFile())
            return chemin;
    }
    for (const char* nom : {"mysqldump", "mariadb-dump"}) {
        const QString chemin = QStandardPaths::findExecutable(QLatin1String(nom));
        if (!chemin.isEmpty())
            return cheminNatif(chemin);
    }
    return std::nullopt;
}

QString lancerEchec(const QProcess& p)
{
    return QStringLiteral("Lancement impossible de ") + cheminNatif(p.program()) + QStringLiteral(" : ") + p.errorString();
}

int codeSortie(const QProcess& p)
{
    // exitCode() means something only after a normal exit. The -1 makes a crashed or killed client
    // fail executerClient's test for 0.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
