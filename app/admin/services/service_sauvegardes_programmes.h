#pragma once

// The dump and client programs (mysqldump / mysql, or mariadb-dump / mariadb) the backups run.

#include <QString>
#include <QStringList>

// Install paths tried first by localiserMysqldump (Windows only; empty elsewhere).
QStringList cheminsMysqldumpConnus();

enum class OutilMysql { dump, client };
// Empty when `chemin` names an existing executable file of the tool
// (mysqldump or mariadb-dump; mysql or mariadb; with or without ".exe");
// otherwise the French refusal.
QString verifierOutilMysql(const QString& chemin, OutilMysql outil);
// The client beside the dump program (mysql or mariadb in the same folder);
// the first candidate's path when none exists.
QString cheminClientMysql(const QString& cheminDump);
// Whether the client program knows --sandbox (asked once per program).
bool clientConnaitSandbox(const QString& client);
