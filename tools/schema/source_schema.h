#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The readable schema source (one CREATE TABLE per table, one definition per
// line, then triggers and the statements rebuilding what they keep) and the
// reference JSON generated from it.
struct DefinitionNommee {
    QString nom;
    QString ddl;
};

struct ColonneSource {
    QString nom;
    QString ddl;
    std::optional<QString> apres;
    // Run once when the column is added to an existing table: the statement
    // after a line "-- remplissage `table`.`colonne`".
    std::optional<QString> remplissage;
    // The table whose row the column names, when its name does not say it: a
    // line "-- nomme `table`.`colonne` `cible`"; empty for "-- nomme `table`.`colonne` rien" (a number naming no row).
    std::optional<QString> nomme;
};

struct TableSource {
    QString nom;
    QString create; // without its foreign keys
    QList<ColonneSource> colonnes;
    QList<DefinitionNommee> index;
    QList<DefinitionNommee> cles;
};

// A trigger, verbatim from "CREATE TRIGGER `nom` ... ON `table` FOR EACH ROW"
// through its closing "END;" line.
struct DeclencheurSource {
    QString nom;
    QString table;
    QString create;
};

struct SourceSchema {
    QList<TableSource> tables;
    QList<DeclencheurSource> declencheurs;
    // Statements ("INSERT INTO `", "DELETE FROM `", "UPDATE `") that rebuild
    // what the triggers keep, run after triggers are created.
    QStringList recalculs;
};

// Throws std::runtime_error naming the file and line of a malformed statement.
SourceSchema lireSourceSchema(const QString& texte, const QString& fichier);
SourceSchema lireFichiersSchema(const QStringList& fichiers);
QByteArray genererSchemaReference(const QString& version, const SourceSchema& source);
