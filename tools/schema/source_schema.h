#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The readable schema source (one CREATE TABLE per table, one definition per
// line) and the reference JSON generated from it.
struct DefinitionNommee {
    QString nom;
    QString ddl;
};

struct ColonneSource {
    QString nom;
    QString ddl;
    std::optional<QString> apres;
};

struct TableSource {
    QString nom;
    QString create; // without its foreign keys
    QList<ColonneSource> colonnes;
    QList<DefinitionNommee> index;
    QList<DefinitionNommee> cles;
};

// Throws std::runtime_error naming the file and line of a malformed statement.
QList<TableSource> lireSourceSchema(const QString& texte, const QString& fichier);
QList<TableSource> lireFichiersSchema(const QStringList& fichiers);
QByteArray genererSchemaReference(const QString& version, const QList<TableSource>& tables);
