// generer_schema <sortie.json> <version> <schema.sql>...
// Writes the reference schema when it differs from the file on disk.
#include "source_schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

// Exit status 2 means wrong usage, 1 a failed read, parse or write, and 0 that the output is up to
// date.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage : generer_schema <sortie.json> <version> <schema.sql>...\n");
        return 2;
    }
    try {
        const QByteArray json = genererSchemaReference(args[1], lireFichiersSchema(args.mid(2)));
        QFile ancien(args[0]);
        // Identical content leaves the file and its modification time alone, so build steps that
        // depend on it are not triggered.
        if (ancien.open(QIODevice::ReadOnly) && ancien.readAll() == json)
            return 0;
        ancien.close();
        QSaveFile f(args[0]);
        // QSaveFile replaces the target only in commit(), so a failed write keeps the previous
        // schema.
        if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit()) {
            std::fprintf(stderr, "Écriture impossible : %s\n", qPrintable(args[0]));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
