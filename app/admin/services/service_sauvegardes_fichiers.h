#pragma once

// The dump files: their names, fingerprints, sizes and the room left for them.

#include <QDateTime>
#include <QString>
#include <optional>

class QFile;

// SHA-256 of a file, in lower-case hex; empty when it cannot be read.
QString empreinteFichier(const QString& chemin);

// Whether the dump ends with the line mysqldump writes once everything is written ("-- Dump completed …"): a
// dump cut by a failure, a full disk or a half copy does not. The open file's position is left anywhere.
bool dumpTermine(QFile& dump);
bool dumpTermine(const QString& chemin);

// "backup_2025-03-05_14-07-09.sql" for a dump started at that local time.
QString nomFichierSauvegarde(const QDateTime& debut);

// Free bytes of the volume holding `dossier`, or none when unreadable.
std::optional<qint64> lireEspaceLibre(const QString& dossier);
// The refusal when `libres` is known and below the minimum; else empty.
QString messageEspaceInsuffisant(const QString& dossier, std::optional<qint64> libres);

// 1536 → "1.5 Ko", 524288000 → "500.0 Mo", 1023 → "1023.0 o".
QString formaterTaille(qint64 octets);
