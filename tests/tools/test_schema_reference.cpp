/*
 * Checks the schema source reader and the reference generator that works from its result. Short
 * SQL texts go through lireSourceSchema, and the tests look at the tables, triggers and
 * recalculation statements that come out, or at the exception when the text is malformed. Two
 * tests hand the parsed result on to genererSchemaReference to see the JSON it yields, and the
 * first one compares the generator's output for the real sources with the committed reference. The
 * tests need no database and share no state, so they can run in any order.
 */
#include "source_schema.h"

#include <QFile>
#include <gtest/gtest.h>

// The committed reference must be what the modules' schema sources generate.
TEST(SchemaReference, IdentiqueALaSource)
{
    // The macro holds the source paths joined by '|'. Empty parts are dropped, so a leading or
    // trailing separator does not add a file with no name.
    const QStringList sources = QString::fromUtf8(CORVELLE_SCHEMAS_SOURCE).split(u'|', Qt::SkipEmptyParts);
    const QByteArray genere = genererSchemaReference(QStringLiteral(CORVELLE_SCHEMA_VERSION_SOURCE), lireFichiersSchema(sources));
    QFile f(QStringLiteral(CORVELLE_SCHEMA_REFERENCE));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a change of spacing or key order alone fails too. EXPECT_TRUE on
    // the equality keeps both whole files out of the failure message, where EXPECT_EQ would print
    // them.
    EXPECT_TRUE(f.readAll() == genere)
        << "assets/schema_reference.json diffère des sources : cmake --build build --target schema_reference";
}

TEST(SchemaReference, SourceMalFormeeSignaleeAvecSaLigne)
{
    const char* cas[] = {
        "CREATE TABLE `t` (\n  `a` INT\n",                                  // not closed
        "CREATE TABLE t (\n  `a` INT\n) ENGINE=InnoDB;\n",                   // unquoted name
        "CREATE TABLE `t` (\n  CHECK (a > 0)\n) ENGINE=InnoDB;\n",           // unknown definition
        "CREATE TABLE `t` (\n) ENGINE=InnoDB;\n",                            // no column
        "CREATE TRIGGER `d` AFTER INSERT ON `t` FOR EACH ROW\nBEGIN\n  SET @a = 1;\n", // trigger without END;
        "INSERT INTO `t` (a)\nSELECT 1\n",                                      // statement without ;
        "-- remplissage `t`.`a`\nUPDATE `t` SET a = 1;\n",                      // fill of an unknown column
    };
    // The text itself is appended to the failure message, which tells which entry of the loop was
    // accepted.
    for (const char* c : cas)
        EXPECT_THROW(lireSourceSchema(QString::fromUtf8(c), QStringLiteral("x.sql")), std::runtime_error) << c;
}

TEST(SchemaReference, ColonnesIndexEtClesSepares)
{
    // The default 'x,y' has a comma inside its quotes: a reader that cut definitions at each comma
    // would find a third column and a shortened ddl for `a`.
    const auto tables = lireSourceSchema(QStringLiteral(
        "-- essai\nCREATE TABLE `t` (\n  `id` INT NOT NULL,\n  `a` VARCHAR(10) NULL DEFAULT 'x,y',\n  PRIMARY KEY (`id`),\n"
        "  UNIQUE KEY `t_a` (`a`),\n  CONSTRAINT `t_fk` FOREIGN KEY (`id`) REFERENCES `u` (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"),
        QStringLiteral("x.sql")).tables;
    ASSERT_EQ(tables.size(), 1);
    const TableSource& t = tables[0];
    ASSERT_EQ(t.colonnes.size(), 2);
    // apres is the name of the column just before, and has no value for the first one: `id` has
    // none, `a` follows `id`.
    EXPECT_FALSE(t.colonnes[0].apres.has_value());
    EXPECT_EQ(t.colonnes[1].apres, std::optional<QString>(QStringLiteral("id")));
    EXPECT_EQ(t.colonnes[1].ddl, QStringLiteral("`a` VARCHAR(10) NULL DEFAULT 'x,y'"));
    ASSERT_EQ(t.index.size(), 1);
    ASSERT_EQ(t.cles.size(), 1);
    // The foreign key is left out of the CREATE text, so the table can be created before `u`,
    // which it refers to. The unique key concerns `t` alone and stays in.
    EXPECT_FALSE(t.create.contains(QStringLiteral("FOREIGN KEY")));
    EXPECT_TRUE(t.create.contains(QStringLiteral("UNIQUE KEY `t_a` (`a`)")));
}

// The statement after "-- remplissage `table`.`colonne`" fills that column
// when it is added; it is not one of the statements run after triggers.
TEST(SchemaReference, RemplissageRattacheASaColonne)
{
    const SourceSchema s = lireSourceSchema(QStringLiteral(
        "CREATE TABLE `t` (\n  `id` INT NOT NULL,\n  `a` INT NULL\n) ENGINE=InnoDB;\n"
        "-- remplissage `t`.`a`\nUPDATE `t` x\n  SET x.a = x.id;\n"),
        QStringLiteral("x.sql"));
    ASSERT_EQ(s.tables.size(), 1);
    // The stored fill loses its final semicolon and the indent of its second line, while the line
    // break between the two lines is kept.
    EXPECT_EQ(s.tables[0].colonnes[1].remplissage, std::optional<QString>(QStringLiteral("UPDATE `t` x\nSET x.a = x.id")));
    EXPECT_FALSE(s.tables[0].colonnes[0].remplissage.has_value());
    EXPECT_TRUE(s.recalculs.isEmpty());
    // The JSON writes the line break as a backslash and an n, hence the doubled backslash in the
    // expected text.
    EXPECT_TRUE(genererSchemaReference(QStringLiteral("1"), s).contains("\"remplir\": \"UPDATE `t` x\\nSET x.a = x.id\""));
}

// "-- nomme `table`.`colonne` `cible`" says which table a column names; an unknown column is refused.
TEST(SchemaReference, ColonneNommeeRattacheeASaCible)
{
    const SourceSchema s = lireSourceSchema(QStringLiteral("CREATE TABLE `t` (\n  `id` INT NOT NULL,\n  `a_id` INT NULL\n) ENGINE=InnoDB;\n"
                                                           "-- nomme `t`.`a_id` `clients`\n"),
                                            QStringLiteral("x.sql"));
    EXPECT_EQ(s.tables[0].colonnes[1].nomme, std::optional<QString>(QStringLiteral("clients")));
    EXPECT_FALSE(s.tables[0].colonnes[0].nomme.has_value());
    // The closing brace in the expected text means that nomme is the last key written for the
    // column.
    EXPECT_TRUE(genererSchemaReference(QStringLiteral("1"), s).contains("\"nomme\": \"clients\"}"));
    EXPECT_THROW(lireSourceSchema(QStringLiteral("CREATE TABLE `t` (\n  `id` INT NOT NULL\n) ENGINE=InnoDB;\n-- nomme `t`.`b` `c`\n"),
                                  QStringLiteral("x.sql")),
                 std::runtime_error);
}

TEST(SchemaReference, DeclencheursEtRecalculsGardesEntiers)
{
    // The trigger body has semicolons of its own, after the SET and after END IF. Neither may end
    // the statement: it runs up to the END; that stands by itself.
    const SourceSchema s = lireSourceSchema(QStringLiteral(
        "CREATE TABLE `t` (\n  `id` INT NOT NULL\n) ENGINE=InnoDB;\n"
        "-- kept by the trigger\n"
        "CREATE TRIGGER `t_ajout` AFTER INSERT ON `t` FOR EACH ROW\nBEGIN\n  IF NEW.id > 0 THEN\n    SET @n = @n + 1;\n  END IF;\nEND;\n"
        "DELETE FROM `c`;\nINSERT INTO `c` (n)\nSELECT COUNT(*) FROM t;\n"),
        QStringLiteral("x.sql"));
    ASSERT_EQ(s.tables.size(), 1);
    ASSERT_EQ(s.declencheurs.size(), 1);
    EXPECT_EQ(s.declencheurs[0].nom, QStringLiteral("t_ajout"));
    EXPECT_EQ(s.declencheurs[0].table, QStringLiteral("t"));
    // Unlike a fill, the body keeps its indentation, and only the last semicolon goes. The comment
    // line above the trigger does not become part of it.
    EXPECT_EQ(s.declencheurs[0].create, QStringLiteral("CREATE TRIGGER `t_ajout` AFTER INSERT ON `t` FOR EACH ROW\nBEGIN\n  IF NEW.id > 0 THEN\n"
                                                       "    SET @n = @n + 1;\n  END IF;\nEND"));
    // Two separate entries, in source order: the DELETE has to run before the INSERT that refills
    // the same table.
    EXPECT_EQ(s.recalculs, (QStringList{QStringLiteral("DELETE FROM `c`"), QStringLiteral("INSERT INTO `c` (n)\nSELECT COUNT(*) FROM t")}));
}
