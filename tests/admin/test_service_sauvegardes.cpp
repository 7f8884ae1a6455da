/*
 * Checks how database dumps are made, listed, purged and restored, from small formatting and
 * parsing functions up to whole runs of the dump and client programs against a real server. Many
 * fixture tests call configurer, fill tables, make a dump, alter the database or the file, then
 * restore and compare the state before and after. The state they work on is spread over the shared
 * settings row, this workstation's own configuration, the storage folder and the folder of option
 * files, so the order of the steps matters. Shell scripts replace the programs where a failure has
 * to be forced, and a child process is killed to leave a restore unfinished.
 */
#include "admin/fichier_options_mysql.h"
#include "admin/services/analyseur_dump.h"
#include "admin/services/service_sauvegardes.h"
#include "admin/services/service_sauvegardes_fichiers.h"
#include "admin/services/service_sauvegardes_poste.h"
#include "admin/services/service_sauvegardes_programmes.h"
#include "base_sauvegardes_test.h"
#include "core/donnees/erreur_metier.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <cstdio>
#include <functional>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Tests mask a file's permissions with these bits and expect nothing: one bit left means that an
// account other than the owner has some access.
constexpr auto permissionsAutres = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Moves the modification time back by the given days plus 60 seconds, so a file aged 31 days
// (2678400 + 60 seconds) lies clearly past a 30-day limit. The ASSERT macros need a void function,
// and a failure leaves this function without stopping the calling test.
void vieillir(const QString& chemin, qint64 jours)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-jours * 86400 - 60), QFileDevice::FileModificationTime));
}

// Text that does not hold a JSON object gives an empty object, so a comparison with expected
// fields fails instead of crashing.
QJsonObject objet(const QString& json) { return QJsonDocument::fromJson(json.toUtf8()).object(); }

} // namespace

// ------------------------------------------------------------ pure helpers

TEST(FormatsSauvegarde, TaillesEtNomDeFichier)
{
    // Units step by 1024 and values are rounded to two decimals, with a trailing zero dropped but
    // one decimal kept: 1234567 / 1048576 = 1.177 gives "1.18 Mo", and one byte over 1 Mo still
    // shows "1.0 Mo". There is no unit above To, hence "1024.0 To".
    const std::pair<qint64, const char*> cas[] = {
        {0, "0.0 o"},           {1023, "1023.0 o"},       {1024, "1.0 Ko"},           {1536, "1.5 Ko"},
        {1048576, "1.0 Mo"},    {1048577, "1.0 Mo"},      {1234567, "1.18 Mo"},       {524288000, "500.0 Mo"},
        {524287999, "500.0 Mo"}, {1099511627776, "1.0 To"}, {1125899906842624, "1024.0 To"},
    };
    for (const auto& [octets, attendu] : cas)
        EXPECT_EQ(formaterTaille(octets), QString::fromUtf8(attendu)) << octets;

    // The fields are padded with zeros and run from year to second, so sorting the names as text
    // sorts them by time. Dashes replace the colons of the hour, which Windows does not allow in
    // file names.
    EXPECT_EQ(nomFichierSauvegarde(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))), "backup_2025-03-05_14-07-09.sql");
    EXPECT_EQ(nomFichierSauvegarde(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0))), "backup_2026-12-31_00-00-00.sql");
}

TEST(FormatsSauvegarde, EspaceLibreMinimum)
{
    // The limit is inclusive: 524288000 bytes pass and one byte less is refused. The refusal then
    // shows 500.0 Mo free for 500.0 Mo required, because rounding hides the missing byte.
    EXPECT_EQ(messageEspaceInsuffisant("D:\\Sauv", 524288000), "");
    EXPECT_EQ(messageEspaceInsuffisant("D:\\Sauv", 524287999),
              "Espace disque insuffisant sur D:\\Sauv : 500.0 Mo libres (minimum requis : 500.0 Mo).");
    EXPECT_EQ(messageEspaceInsuffisant("D:\\Sauv", 1536),
              "Espace disque insuffisant sur D:\\Sauv : 1.5 Ko libres (minimum requis : 500.0 Mo).");
    // When the free space cannot be read the check gives no message, so an unknown value does not
    // block a dump.
    EXPECT_EQ(messageEspaceInsuffisant("\\\\serveur\\partage", std::nullopt), "");

    QTemporaryDir d;
    const std::optional<qint64> libres = lireEspaceLibre(d.path());
    ASSERT_TRUE(libres.has_value());
    EXPECT_GT(*libres, 0);
}

TEST(FichierOptionsMysqlTest, ValeursEchappees)
{
    // An unquoted # starts a comment in an option file and a backslash starts an escape. The
    // values are therefore quoted, with backslash, quote and newline escaped, while the accent
    // goes through as its two UTF-8 bytes.
    ParametresConnexion p;
    p.user = QStringLiteral("u#x");
    p.password = QStringLiteral("é\\b\"c\nd");
    p.host = QStringLiteral("127.0.0.1");
    p.port = 3307;
    p.secure = false;
    EXPECT_EQ(contenuFichierOptionsMysql(p),
              QByteArray("[client]\nuser=\"u#x\"\npassword=\"\xc3\xa9\\\\b\\\"c\\nd\"\nhost=\"127.0.0.1\"\nport=3307\n"));
    // A TLS connection stays verified in the dump and restore programs.
    p.secure = true;
    p.fichierCa = QStringLiteral("/etc/ca \"poste\".pem");
    // The certificate path goes through the same quoting as the other values. The ssl lines follow
    // the port, and none of them appears when secure is false, as the comparison above shows.
    EXPECT_TRUE(contenuFichierOptionsMysql(p).endsWith(
        QByteArray("port=3307\nssl\nssl-verify-server-cert\nssl-ca=\"/etc/ca \\\"poste\\\".pem\"\n")));
}

TEST(FichierOptionsMysqlTest, ProprietaireSeulSupprimeEtRestesNettoyes)
{
    QTemporaryDir d;
    ParametresConnexion p;
    p.user = QStringLiteral("u");
    p.password = QStringLiteral("secret");

    // Leftovers of a crash, old or recent, go; other files, and the file of a process still running, stay.
    const QString ancien = d.filePath("corvelle_123.cnf");
    const QString recent = d.filePath("corvelle_456.cnf");
    const QString autre = d.filePath("autre.cnf");
    for (const QString& f : {ancien, recent, autre}) {
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    }
    // recent keeps the time of its creation and is removed all the same, so age is not what marks
    // a leftover here. autre is just as old as ancien and stays because its name does not match.
    for (const QString& f : {ancien, autre}) {
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::ReadWrite));
        ASSERT_TRUE(x.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }

    QString chemin;
    {
        // Writing a new option file is also what clears the leftovers in the folder.
        FichierOptionsMysql fichier = ecrireFichierOptionsMysql(p, d.path());
        chemin = fichier.chemin();
        EXPECT_FALSE(QFile::exists(ancien));
        EXPECT_FALSE(QFile::exists(recent));
        EXPECT_TRUE(QFile::exists(autre));
        {
            // A second file made while the first is in use must take another name, and its own
            // clean-up must not take the first one for a leftover.
            FichierOptionsMysql second = ecrireFichierOptionsMysql(p, d.path());
            EXPECT_NE(second.chemin(), chemin);
            EXPECT_TRUE(QFile::exists(chemin));
        }

        EXPECT_TRUE(QFileInfo(chemin).fileName().contains(QRegularExpression("^corvelle_\\d+\\.cnf$"))) << aff(chemin);
        EXPECT_EQ(fichier.argument(), "--defaults-extra-file=" + QDir::toNativeSeparators(chemin));
        // The file holds the password in clear text, so no other account may have any access to
        // it.
        const QFileDevice::Permissions droits = QFileInfo(chemin).permissions();
        EXPECT_TRUE(droits & QFileDevice::ReadOwner);
        EXPECT_FALSE(droits & permissionsAutres);
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), contenuFichierOptionsMysql(p));

        // Moving hands the file over; only the last owner removes it.
        FichierOptionsMysql repris = std::move(fichier);
        // The emptied path is what keeps the moved-from object from deleting the file. repris is
        // declared last and is thus destroyed first, when the block ends.
        EXPECT_TRUE(fichier.chemin().isEmpty());
        EXPECT_TRUE(QFile::exists(chemin));
    }
    EXPECT_FALSE(QFile::exists(chemin));

    // Without a connection there are no parameters to write: the call must throw a message fit for
    // the user, and ADD_FAILURE catches the case where it returns normally.
    BaseDonnees deconnectee;
    try {
        ecrireFichierOptionsMysql(deconnectee);
        ADD_FAILURE() << "pas d'erreur sans connexion";
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), "Base de données non connectée.");
    }
}

TEST(OutilsMysql, SeulsLesProgrammesAttendusSontAcceptes)
{
    QTemporaryDir d;
    // Creates a small shell script, with or without the owner's execute bit, and returns its full
    // path. The folder has to exist beforehand, since QFile creates no folders.
    auto fichier = [&](const QString& nom, bool executable) {
        const QString chemin = d.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                         | (executable ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
        return chemin;
    };
    const QString dump = fichier("mysqldump", true);
    const QString dumpExe = fichier("mariadb-dump.EXE", true);
    // The name mysqldump is already taken in the main folder, so the copy without the execute bit
    // goes into one of its own.
    QDir().mkpath(d.filePath("lecture"));
    const QString nonExecutable = fichier("lecture/mysqldump", false);
    const QString autre = fichier("rm", true);
    // A folder that carries an accepted program name must be treated as if no program were there.
    const QString dossier = d.filePath("mariadb-dump");
    QDir().mkpath(dossier);
    // The link has an accepted name but leads to rm: the check has to judge the target's name, not
    // the link's.
    const QString lien = d.filePath("liens/mysqldump");
    QDir().mkpath(d.filePath("liens"));
    ASSERT_TRUE(QFile::link(autre, lien));
    const QString client = fichier("mariadb", true);

    // The name is matched without regard to case or to the .exe ending, so "mariadb-dump.EXE"
    // passes. The role counts as well: mysqldump is fine as the dump program and refused as the
    // client.
    const struct {
        QString chemin;
        OutilMysql outil;
        QString attendu;
    } cas[] = {
        {dump, OutilMysql::dump, ""},
        {dumpExe, OutilMysql::dump, ""},
        {client, OutilMysql::client, ""},
        {d.filePath("absent/mysqldump"), OutilMysql::dump, "mysqldump.exe introuvable : " + d.filePath("absent/mysqldump")},
        {"", OutilMysql::dump, "mysqldump.exe introuvable : "},
        {dossier, OutilMysql::dump, "mysqldump.exe introuvable : " + dossier},
        {nonExecutable, OutilMysql::dump, "Le programme n'est pas exécutable : " + nonExecutable},
        {autre, OutilMysql::dump, "Le programme indiqué n'est pas mysqldump ni mariadb-dump : " + autre},
        {lien, OutilMysql::dump, "Le programme indiqué n'est pas mysqldump ni mariadb-dump : " + lien},
        {dump, OutilMysql::client, "Le programme indiqué n'est pas mysql ni mariadb : " + dump},
    };
    for (const auto& c : cas)
        EXPECT_EQ(verifierOutilMysql(c.chemin, c.outil), c.attendu) << aff(c.chemin);

    // The client is looked for beside the dump program, its own family first.
    EXPECT_EQ(cheminClientMysql(dump), QDir::toNativeSeparators(client)); // no mysql there: mariadb
    // As soon as a mysql file stands beside mysqldump the same call prefers it, while mariadb-dump
    // still leads to mariadb.
    const QString mysql = fichier("mysql", true);
    EXPECT_EQ(cheminClientMysql(dump), QDir::toNativeSeparators(mysql));
    EXPECT_EQ(cheminClientMysql(d.filePath("mariadb-dump")), QDir::toNativeSeparators(client));
    // When neither client is there, the result is a name derived from the dump program's own,
    // ending included. The returned path may therefore name a file that does not exist.
    EXPECT_EQ(cheminClientMysql(d.filePath("vide/mysqldump.exe")), QDir::toNativeSeparators(d.filePath("vide/mysql.exe")));
}

// The file as the client reads it: what a statement holds in its texts and comments does not count, what the
// client would run does; the text sent is the text read, without the DEFINER clauses.
TEST(AnalyseurDumpTest, InstructionsLuesCommeLeClientLesLit)
{
    const struct {
        QByteArray fichier;
        const char* refus; // part of the refusal, empty when accepted
        QByteArray envoye; // what the client receives, when it matters
    } cas[] = {
        {"INSERT INTO t VALUES ('a;b','USE x',\"x\",'DROP DATABASE x','mysql.user');\n", "", {}},
        {"INSERT INTO t VALUES ('it\\'s; USE x', 'a''b; USE x');\n", "", {}},
        {"INSERT INTO t VALUES ('a\\\\'); USE x; -- ');\n", "change de base de données (USE)", {}},
        {"INSERT INTO t VALUES (1) /* ; USE x */;\n", "", {}},
        {"INSERT INTO t VALUES (1) -- ; \nUSE x;\n", "change de base de données (USE)", {}},
        {"INSERT INTO t VALUES (1) # ;\n, (2);\n", "", {}},
        {"INSERT INTO t VALUES (1 --1);\n", "", {}},
        {"/*!50003 SET sql_mode = 'a*/b' */;\n", "", {}},
        {"/*!40101 SET character_set_client = @saved_cs_client, @x = @@session.time_zone */;\n", "", {}},
        {"SET @x = 'ANSI_QUOTES';\n", "n'est pas une instruction des sauvegardes", {}},
        {"SET sql_mode = (SELECT 'x');\n", "n'est pas une instruction des sauvegardes", {}},
        {"INSERT INTO \"mysql\".\"user\" VALUES (1);\n", "nomme une base de données (« mysql »)", {}},
        {"INSERT INTO Mysql . `user` VALUES (1);\n", "nomme une base de données (« Mysql »)", {}},
        {"INSERT INTO t SELECT id FROM t2 USE INDEX (PRIMARY);\n", "", {}},
        {"INSERT INTO t VALUES (1);\nDELIMITER ;;\nINSERT INTO t VALUES (2);\n", "la ligne 3 n'est pas terminée", {}},
        {"DELIMITER ;;\nINSERT INTO t VALUES (2); USE x ;;\n", "change de base de données (USE)", {}},
        {"INSERT INTO t\nDELIMITER ;;\nVALUES (1);\n", "une commande du client, ligne 2, coupe une instruction", {}},
        {"INSERT INTO t VALUES (1)\\g\n", "commande du client", {}},
        {"/*M!999999\\- enable the sandbox mode */ \nINSERT INTO t VALUES (1);\n", "", {}},
        {"/*!999999\\- enable the sandbox mode */\r\nINSERT INTO t VALUES (1);\r\n", "", {}},
        {"/*!999999\\- enable the sandbox mode */ USE x;\n", "commande du client", {}},
        {"INSERT INTO t VALUES ('a\n", "n'est pas terminée", {}},
        {"INSERT INTO t VALUES (1)\n", "n'est pas terminée", {}},
        {"/*!40000 INSERT INTO t VALUES (1)\n", "n'est pas terminée", {}},
        {"DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER tb BEFORE INSERT ON t "
         "FOR EACH ROW SET NEW.n = 1 */;;\nDELIMITER ;\n",
         "",
         "DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 */ /*!50003 TRIGGER tb BEFORE INSERT ON t FOR EACH ROW SET NEW.n = 1 */;;\n"
         "DELIMITER ;\n"},
        {"DELIMITER ;;\nCREATE DEFINER=CURRENT_USER() PROCEDURE p()\nBEGIN\n  SELECT 1; SELECT 2;\nEND ;;\nDELIMITER ;\n",
         "",
         "DELIMITER ;;\nCREATE  PROCEDURE p()\nBEGIN\n  SELECT 1; SELECT 2;\nEND ;;\nDELIMITER ;\n"},
        {"/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013 DEFINER='u'@'%' SQL SECURITY DEFINER */\n/*!50001 VIEW `v` AS "
         "select `x`.`id` AS `id` from `t` `x` */;\n",
         "",
         "/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013  SQL SECURITY DEFINER */\n/*!50001 VIEW `v` AS select `x`.`id` "
         "AS `id` from `t` `x` */;\n"},
    };
    for (const auto& c : cas) {
        // The list names databases that no statement may use as a prefix. It is matched without
        // regard to case, since "Mysql" is refused too; the x in `x`.`id` is a table alias and
        // passes.
        AnalyseurDump a({QStringLiteral("mysql")});
        QByteArray envoye;
        qsizetype debut = 0;
        // Feeds the file one line at a time, newline included, and collects the output after each
        // line, so the text sent is checked as the sum of its pieces.
        while (debut < c.fichier.size()) {
            const qsizetype fin = c.fichier.indexOf('\n', debut);
            // A last line without a newline gives fin = -1; the rest of the file is then taken and
            // the loop ends.
            const qsizetype n = fin < 0 ? c.fichier.size() - debut : fin + 1 - debut;
            a.ajouterLigne(c.fichier.mid(debut, n));
            envoye += a.prendreSortie();
            debut += n;
        }
        // Must come after the last line: until then the analyser cannot know that an open text, an
        // open comment or a missing delimiter will not be completed. Its output is collected once
        // more afterwards.
        a.terminer();
        envoye += a.prendreSortie();
        // For an accepted file the text sent is compared in full, with a null envoye meaning that
        // it equals the file. For a refused one only the reason is checked, not what had already
        // been sent.
        if (*c.refus == '\0') {
            EXPECT_EQ(a.refus(), QString()) << c.fichier.constData();
            EXPECT_EQ(envoye, c.envoye.isNull() ? c.fichier : c.envoye) << c.fichier.constData();
        } else {
            EXPECT_TRUE(a.refus().contains(QString::fromUtf8(c.refus))) << c.fichier.constData() << aff(a.refus());
        }
    }
}

// ------------------------------------------------------------ with a database

class ServiceSauvegardesTest : public BaseSauvegardesTest {
protected:
    // Each call builds a new service on the fixture's connection, so nothing kept in a service
    // object carries over between two steps. What lasts is in the database and on disk.
    ServiceSauvegardes service() { return ServiceSauvegardes(base_); }

    // A null programme selects the usual dump tool, while an empty text that is not null is passed
    // on as a blank path. The refusal is returned like the success text, so one comparison serves
    // for both.
    QString enregistrer(const QString& stockage, const QString& heure = "08:00", int intervalle = 60,
                        std::optional<int> retention = 30, const QString& fuseau = "Africa/Abidjan",
                        const QString& programme = QString())
    {
        try {
            return service().enregistrerParametres(true, programme.isNull() ? outil("mariadb-dump") : programme, stockage,
                                                   heure, intervalle, retention, fuseau);
        } catch (const ErreurMetier& e) {
            return e.message();
        }
    }

    // toInt gives 0 for a text that is not a number, so a result without a usable value reads as a
    // count of zero.
    int compter(const QString& sql) { return texte(sql).toInt(); }

    // value(0) gives a default row when the log is empty, where indexing would be out of bounds.
    Ligne derniereAudit()
    {
        return base_.requete("SELECT * FROM audit_logs ORDER BY id DESC LIMIT 1").value(0);
    }

    // A shop's tail: sales with their trigger, and the payments after them in a dump.
    void preparerVentes()
    {
        base_.executer("CREATE TABLE ventes (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, numero VARCHAR(20) NOT NULL, "
                       "total DECIMAL(15,2) NOT NULL DEFAULT 0)");
        base_.executer("CREATE TABLE versements (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, vente_id INT NOT NULL)");
        // The trigger changes what is stored at each insert, and the procedure is there so that a
        // restore has a routine to bring back. Other tests remove or recreate both by these names.
        base_.executer("CREATE TRIGGER ventes_bi BEFORE INSERT ON ventes FOR EACH ROW SET NEW.total = ABS(NEW.total)");
        base_.executer("CREATE PROCEDURE ventes_du_jour() SELECT COUNT(*) FROM ventes");
        base_.executer("INSERT INTO ventes (numero, total) VALUES ('VC1', 10), ('VC2', 20.5), ('VC3', 30), ('VC4', 40)");
        base_.executer("INSERT INTO versements (vente_id) VALUES (1), (2), (3), (4)");
    }

    // Tables, triggers, routines and the sales' content, to tell whether the database was touched.
    QStringList etatBase()
    {
        // Builds sorted lines of text so that two states can be compared with a plain equality.
        // The sales are compared by content and the payments by their number alone. Both tables
        // are read, so preparerVentes must have run first.
        QStringList e;
        for (const Ligne& l : base_.requete("SELECT TABLE_NAME AS n FROM information_schema.TABLES "
                                            "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"))
            e << l.texte(u"n");
        for (const Ligne& l : base_.requete("SELECT TRIGGER_NAME AS n FROM information_schema.TRIGGERS "
                                            "WHERE EVENT_OBJECT_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME"))
            e << "déclencheur " + l.texte(u"n");
        for (const Ligne& l : base_.requete("SELECT ROUTINE_NAME AS n FROM information_schema.ROUTINES "
                                            "WHERE ROUTINE_SCHEMA = DATABASE() ORDER BY ROUTINE_NAME"))
            e << "routine " + l.texte(u"n");
        e << "ventes:" + texte("SELECT GROUP_CONCAT(id, '=', numero, '=', total ORDER BY id) FROM ventes");
        e << "versements:" + texte("SELECT COUNT(*) FROM versements");
        return e;
    }

    // EXPECT lets the function return an empty array when the file does not open; the calling test
    // is marked as failed either way.
    QByteArray lire(const QString& nom)
    {
        QFile f(QDir(stockage_).filePath(nom));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << aff(nom);
        return f.readAll();
    }

    // The smallest file this program would take for one of its dumps.
    static QByteArray dumpMinimal()
    {
        // The three table names and the closing line are what the restore looks for before it
        // accepts a file. Another test takes the users table out and expects a refusal.
        return "CREATE TABLE `audit_logs` (`id` int);\nCREATE TABLE `groups` (`id` int);\nCREATE TABLE `users` (`id` int);\n"
               "-- Dump completed on 2025-01-01  0:00:00\n";
    }
};

TEST_F(ServiceSauvegardesTest, ParametresLusAvecLeurValeursParDefaut)
{
    // Without a row the answer is no value at all, not a set of defaults.
    EXPECT_FALSE(service().lireParametres().has_value());

    // NULL in the hour and the time zone falls back to 08:00:00 and UTC, and a retention of 0,
    // outside the accepted 1 to 3650, reads as 30. The two paths have no default and come back
    // without a value.
    base_.executer("INSERT INTO backup_settings (id, chemin_stockage, chemin_mysqldump, automatique, intervalle_minutes, "
                   "heure_debut, timezone, retention_jours, dernier_export_at) "
                   "VALUES (1, NULL, NULL, 1, 45, NULL, NULL, 0, '2025-03-05 14:07:09')");
    std::optional<ParametresSauvegarde> p = service().lireParametres();
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(p->cheminStockage.has_value());
    EXPECT_FALSE(p->cheminMysqldump.has_value());
    EXPECT_TRUE(p->automatique);
    EXPECT_EQ(p->intervalleMinutes, 45);
    EXPECT_EQ(p->heureDebut, "08:00:00");
    EXPECT_EQ(p->fuseauHoraire, "UTC");
    EXPECT_EQ(p->retentionJours, 30);
    ASSERT_TRUE(p->dernierExport.has_value());
    EXPECT_EQ(*p->dernierExport, QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)));

    base_.executer("UPDATE backup_settings SET chemin_stockage = '', automatique = 0, heure_debut = '07:30:00', "
                   "timezone = 'Europe/Paris', retention_jours = 12, dernier_export_at = NULL");
    p = service().lireParametres();
    // An empty path is reported as a present but empty value, unlike NULL above.
    EXPECT_EQ(p->cheminStockage, QString(""));
    EXPECT_FALSE(p->automatique);
    EXPECT_EQ(p->heureDebut, "07:30:00");
    EXPECT_EQ(p->fuseauHoraire, "Europe/Paris");
    EXPECT_EQ(p->retentionJours, 12);
    EXPECT_FALSE(p->dernierExport.has_value());
}

TEST_F(ServiceSauvegardesTest, EnregistrementRefuseLesSaisiesInvalides)
{
    const QString base = racine_.filePath("d");
    // The length is size + 1 + (255 - size) = 256 whatever the length of the temporary folder. The
    // accepted path further down uses 254 in the same sum and ends at 255.
    const QString trop = base + "/" + QString(255 - base.size(), u'x'); // 256 characters
    // A plain file stands where a folder is needed, so creating "sous" below it has to fail.
    const QString fichierOrdinaire = racine_.filePath("ordinaire");
    ecrire(fichierOrdinaire, "x");
    const QString nonExecutable = racine_.filePath("outils/mysqldump");
    ecrire(nonExecutable, "x");

    const struct {
        QString stockage, heure;
        int intervalle;
        std::optional<int> retention;
        QString fuseau, programme, attendu;
    } cas[] = {
        {"   ", "08:00", 60, 30, "UTC", {}, "Le dossier de stockage est obligatoire."},
        {trop, "08:00", 60, 30, "UTC", {}, "Le dossier de stockage est trop long."},
        {stockage_, "08:00", 0, 30, "UTC", {}, "L'intervalle doit être d'au moins 1 minute."},
        {stockage_, "7:30", 60, 30, "UTC", {}, "L'heure de début doit être au format HH:mm."},
        {stockage_, "24:00", 60, 30, "UTC", {}, "L'heure de début doit être au format HH:mm."},
        {stockage_, "08:60", 60, 30, "UTC", {}, "L'heure de début doit être au format HH:mm."},
        {stockage_, "08:00", 60, 30, "  ", {}, "Le fuseau horaire est obligatoire."},
        {stockage_, "08:00", 60, 0, "UTC", {}, "La rétention doit être comprise entre 1 et 3650 jours."},
        {stockage_, "08:00", 60, 3651, "UTC", {}, "La rétention doit être comprise entre 1 et 3650 jours."},
        {stockage_, "08:00", 60, 30, "UTC", racine_.filePath("absent/mysqldump"),
         "mysqldump.exe est introuvable : indiquez son chemin complet."},
        {stockage_, "08:00", 60, 30, "UTC", outil("mariadb"),
         "Le programme indiqué n'est pas mysqldump ni mariadb-dump : " + outil("mariadb")},
        {stockage_, "08:00", 60, 30, "UTC", nonExecutable, "Le programme n'est pas exécutable : " + nonExecutable},
        {fichierOrdinaire + "/sous", "08:00", 60, 30, "UTC", {}, "Dossier de stockage inutilisable : "},
    };
    for (const auto& c : cas) {
        // An empty programme in the table is a null QString, which makes the helper use the valid
        // tool. Each row is then refused for the one field it gets wrong.
        const QString m = enregistrer(c.stockage, c.heure, c.intervalle, c.retention, c.fuseau, c.programme);
        EXPECT_TRUE(m.startsWith(c.attendu)) << aff(m) << " / attendu : " << aff(c.attendu);
        EXPECT_NE(m, "Configuration des sauvegardes enregistrée.");
    }
    // The refused entries leave neither a settings row nor an audit row, so the checks come before
    // the writes.
    EXPECT_EQ(compter("SELECT COUNT(*) FROM backup_settings"), 0);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_logs"), 0);

    // 255 characters, the column's size, are accepted.
    const QString juste = base + "/" + QString(254 - base.size(), u'y');
    ASSERT_EQ(juste.size(), 255);
    EXPECT_EQ(enregistrer(juste), "Configuration des sauvegardes enregistrée.");
    EXPECT_EQ(texte("SELECT chemin_stockage FROM backup_settings WHERE id = 1"), juste);
    EXPECT_TRUE(QDir(juste).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "the write test left a file";
}

TEST_F(ServiceSauvegardesTest, CreationPuisModificationAvecAudit)
{
    const QString programme = outil("mariadb-dump");
    connecterAvec({QStringLiteral("system.sync")}, 7);
    // The program, the folder, the hour and the time zone are passed with outer blanks and stored
    // trimmed, and 07:30 becomes 07:30:00. A first save without a retention stores 30.
    EXPECT_EQ(service().enregistrerParametres(true, "  " + programme + " ", "  " + stockage_ + "  ", " 07:30 ", 90,
                                              std::nullopt, " Africa/Abidjan "),
              "Configuration des sauvegardes enregistrée.");
    Ligne l = base_.requete("SELECT * FROM backup_settings WHERE id = 1").value(0);
    EXPECT_EQ(l.texte(u"chemin_stockage"), stockage_);
    EXPECT_EQ(l.texte(u"chemin_mysqldump"), programme);
    EXPECT_EQ(l.texte(u"heure_debut"), "07:30:00");
    EXPECT_EQ(l.texte(u"timezone"), "Africa/Abidjan");
    EXPECT_EQ(l.texte(u"retention_jours"), "30");
    EXPECT_EQ(l.texte(u"intervalle_minutes"), "90");
    EXPECT_EQ(l.texte(u"automatique"), "1");
    EXPECT_TRUE(QDir(stockage_).exists());

    Ligne a = derniereAudit();
    EXPECT_EQ(a.texte(u"action"), "creation_configuration");
    EXPECT_EQ(a.texte(u"module"), "backups");
    EXPECT_EQ(a.texte(u"auditable_type"), "App\\Models\\BackupSetting");
    EXPECT_EQ(a.texte(u"auditable_id"), "1");
    EXPECT_EQ(a.texte(u"user_id"), "7");
    // A first save has no earlier state, so this column is NULL rather than an empty object.
    EXPECT_TRUE(a.estNul(u"donnees_avant"));
    EXPECT_EQ(objet(a.texte(u"donnees_apres")),
              (QJsonObject{{"chemin_stockage", stockage_}, {"chemin_mysqldump", programme}, {"intervalle_minutes", 90},
                           {"retention_jours", 30}, {"automatique", true}}));

    // Written directly to the table to see what the next save keeps: the retention when none is
    // given, the time of the last dump and the creation date.
    base_.executer("UPDATE backup_settings SET retention_jours = 45, dernier_export_at = '2025-01-02 03:04:05', "
                   "created_at = '2024-01-01 00:00:00'");
    // Blank program path: found on this workstation; no retention given: the stored one stays. Another user saves.
    connecterAvec({QStringLiteral("system.sync")}, 8);
    EXPECT_EQ(service().enregistrerParametres(false, "", stockage_, "08:00", 60, std::nullopt, "UTC"),
              "Configuration des sauvegardes enregistrée.");
    l = base_.requete("SELECT * FROM backup_settings WHERE id = 1").value(0);
    EXPECT_EQ(l.texte(u"retention_jours"), "45");
    EXPECT_EQ(l.texte(u"heure_debut"), "08:00:00");
    EXPECT_EQ(l.texte(u"automatique"), "0");
    EXPECT_EQ(l.texte(u"dernier_export_at"), "2025-01-02 03:04:05");
    EXPECT_EQ(l.texte(u"created_at"), "2024-01-01 00:00:00");
    // The path found for a blank entry is itself stored. It must pass the program check and equal
    // what the search returns, and "?" makes the comparison fail if the search finds nothing.
    const QString trouve = l.texte(u"chemin_mysqldump");
    EXPECT_EQ(verifierOutilMysql(trouve, OutilMysql::dump), "") << aff(trouve);
    EXPECT_EQ(trouve, ServiceSauvegardes::localiserMysqldump().value_or("?"));

    a = derniereAudit();
    EXPECT_EQ(a.texte(u"action"), "modification_configuration");
    EXPECT_EQ(a.texte(u"user_id"), "8");
    // The 45 written directly to the table appears as the earlier state, so the service read the
    // row again instead of relying on what it saved before.
    EXPECT_EQ(objet(a.texte(u"donnees_avant")),
              (QJsonObject{{"chemin_stockage", stockage_}, {"chemin_mysqldump", programme}, {"intervalle_minutes", 90},
                           {"retention_jours", 45}, {"automatique", true}}));
    EXPECT_EQ(objet(a.texte(u"donnees_apres")).value("automatique"), false);
    EXPECT_EQ(objet(a.texte(u"donnees_apres")).value("retention_jours"), 45);
}

TEST_F(ServiceSauvegardesTest, DumpEtRestaurationRendentLaBaseIdentique)
{
    // An account whose password needs every escape of the option file.
    const QString compte = QStringLiteral("sauv_%1").arg(QCoreApplication::applicationPid());
    const QString motDePasse = QStringLiteral("é\\b\"c'd#e f;\\");
    ConnexionUnique admin(compteServeurTest());
    // The account name carries the process id, so two runs on one server do not share it. The DROP
    // clears an account left by an earlier process that had the same id.
    admin.executer("DROP USER IF EXISTS '" + compte + "'@'127.0.0.1'");
    admin.executer("CREATE USER '" + compte + "'@'127.0.0.1' IDENTIFIED BY :p", {{"p", motDePasse}});
    admin.executer("GRANT ALL PRIVILEGES ON *.* TO '" + compte + "'@'127.0.0.1'");
    // Removes the account when the test is left, a failed ASSERT included. It is declared after
    // admin and so destroyed while that connection still exists; the catch is needed because an
    // exception that leaves a destructor ends the program.
    struct Nettoyage {
        ConnexionUnique& c;
        QString compte;
        ~Nettoyage() { try { c.executer("DROP USER IF EXISTS '" + compte + "'@'127.0.0.1'"); } catch (...) {} }
    } nettoyage{admin, compte};
    ParametresConnexion p = parametres_;
    p.user = compte;
    p.password = motDePasse;
    // The programs receive the parameters of the current connection through the option file, so
    // the switch to the new account has to happen before the dump.
    base_.deconnecter();
    base_.connecter(p);
    configurer();

    base_.executer("CREATE TABLE essai (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, nom VARCHAR(255) NULL, note LONGTEXT NULL, "
                   "contenu LONGBLOB NULL, montant DECIMAL(15,2) NULL, quand DATETIME NULL) "
                   "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");
    // Forty rounds of the 256 byte values give 10240 bytes. Zero, quotes, backslashes and
    // sequences that are not valid UTF-8 all occur.
    QByteArray octets;
    for (int tour = 0; tour < 40; ++tour)
        for (int b = 0; b < 256; ++b)
            octets.append(char(b));
    const QString inserer = "INSERT INTO essai (nom, note, contenu, montant, quand) VALUES (:n, :t, :c, :m, :q)";
    base_.executer(inserer, {{"n", "Élève à l'école « çà » — 漢字 😀"},
                             {"t", "ligne1\nligne2\r\n\t\"guillemets\" 'apostrophes' `graves` \\ \\' \\\\ \\N"},
                             {"c", octets}, {"m", 1234567.89}, {"q", "2025-03-05 14:07:09"}});
    // NULL in each column must come back as NULL. The last row checks the reverse with the plain
    // texts "NULL" and "\N", which must not turn into NULL.
    base_.executer(inserer, {{"n", QVariant()}, {"t", QVariant()}, {"c", QVariant()}, {"m", QVariant()}, {"q", QVariant()}});
    // The note holds a semicolon, comment marks and DELIMITER within a value, 5000 times over: a
    // reader that looked for these without following the quotes would cut the statement apart.
    base_.executer(inserer, {{"n", ""},
                             {"t", QString("Données ; -- pas un commentaire /* ni ceci */ DELIMITER ;;\n").repeated(5000)},
                             {"c", QByteArray("\0\x1a\\'\"\xc3\x28", 7).repeated(1000)}, {"m", -0.01}, {"q", QVariant()}});
    base_.executer(inserer, {{"n", "NULL"}, {"t", "\\N"}, {"c", QByteArray("")}, {"m", 0}, {"q", "1970-01-01 00:00:01"}});
    // Created after the rows, so the NULL amount of the second row stays in the table. The restore
    // must also insert the rows before it creates the trigger, or that NULL would come back as 0.
    base_.executer("CREATE TRIGGER essai_bi BEFORE INSERT ON essai FOR EACH ROW SET NEW.montant = IFNULL(NEW.montant, 0)");
    base_.executer("CREATE PROCEDURE essai_proc() SELECT COUNT(*) FROM essai");

    // HEX of an empty text is empty while NULL becomes "-", so the two give different hashes.
    // Without IFNULL, CONCAT_WS would skip a NULL value and two different rows could look alike.
    auto empreinte = [&] {
        QStringList e;
        for (const Ligne& l : base_.requete("SELECT id, MD5(CONCAT_WS('|', IFNULL(HEX(nom), '-'), IFNULL(HEX(note), '-'), "
                                            "IFNULL(HEX(contenu), '-'), IFNULL(montant, '-'), IFNULL(quand, '-'))) AS h "
                                            "FROM essai ORDER BY id"))
            e << l.texte(u"id") + ":" + l.texte(u"h");
        e << "checksum:" + base_.requete("CHECKSUM TABLE essai").value(0).texte(u"Checksum");
        e << "triggers:" + texte("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE()");
        e << "routines:" + texte("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()");
        return e;
    };
    const QStringList avant = empreinte();
    // Four rows, the table checksum, the number of triggers and the number of routines make seven
    // entries.
    ASSERT_EQ(avant.size(), 7);

    // While a tool runs, its option file is there, owner-only; never afterwards.
    int optionsVues = 0;
    std::optional<ProgressionSauvegarde::Etape> etapeVue;
    // Checks at the first progress call of a stage and returns at once for the later calls of that
    // stage. optionsVues therefore counts stages: one for a dump, two for a restore.
    auto verifierOptions = [&](const ProgressionSauvegarde& e) {
        if (etapeVue == e.etape)
            return;
        etapeVue = e.etape;
        const QStringList f = fichiersOptions();
        ASSERT_EQ(f.size(), 1) << aff(f);
        EXPECT_FALSE(QFileInfo(QDir(temporaire_).filePath(f.first())).permissions() & permissionsAutres);
        ++optionsVues;
    };
    QList<ProgressionSauvegarde> etapes;
    // The progress function is called while the program runs, which is the moment when its option
    // file can be seen.
    const ResultatSauvegarde dump = service().sauvegarder([&](const ProgressionSauvegarde& e) {
        verifierOptions(e);
        etapes.append(e);
    });
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    EXPECT_EQ(dump.message, "Backup effectué avec succès.");
    ASSERT_TRUE(dump.fichier.has_value());
    // The optional digits at the end allow for two dumps begun within the same second, which must
    // not share a file.
    EXPECT_TRUE(dump.fichier->contains(QRegularExpression("^backup_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.sql$")));
    const QFileInfo fichier(QDir(stockage_).filePath(*dump.fichier));
    ASSERT_TRUE(fichier.isFile());
    EXPECT_TRUE(fichiersOptions().isEmpty());
    EXPECT_EQ(optionsVues, 1);
    ASSERT_FALSE(etapes.isEmpty());
    EXPECT_EQ(etapes.last().octets, fichier.size());
    for (const ProgressionSauvegarde& e : etapes)
        EXPECT_EQ(e.etape, ProgressionSauvegarde::Etape::sauvegarde);
    EXPECT_FALSE(texte("SELECT dernier_export_at FROM backup_settings WHERE id = 1").isEmpty());

    // Damage the data, then restore; the folder part of the name is ignored.
    base_.executer("UPDATE essai SET nom = 'abîmé'");
    // The rows, the trigger and the procedure have to come back, while the table and the view
    // created after the dump have to go.
    base_.executer("DELETE FROM essai WHERE id = 1");
    base_.executer("INSERT INTO essai (nom) VALUES ('intrus')");
    base_.executer("DROP TRIGGER essai_bi");
    base_.executer("DROP PROCEDURE essai_proc");
    base_.executer("CREATE TABLE ajoutee_apres (id INT)");
    base_.executer("CREATE VIEW vue_apres AS SELECT id FROM essai");
    // Makes sure that the damage shows in the fingerprint; without it the comparison after the
    // restore would prove nothing.
    ASSERT_NE(empreinte(), avant);
    // Creation times count in seconds: the new table must predate the restore to be told apart.
    QThread::msleep(1100);

    // Owner-only file in an owner-only folder, fingerprinted beside it.
    EXPECT_EQ(fichier.permissions() & (permissionsAutres | QFileDevice::ExeOwner), QFileDevice::Permissions());
    // A folder needs the owner's execute bit to be entered, so here that bit must remain, while
    // the dump itself must not have it.
    EXPECT_EQ(QFileInfo(stockage_).permissions() & (permissionsAutres | QFileDevice::ExeOwner), QFileDevice::ExeOwner);
    QFile empreinteFichierDump(fichier.filePath() + ".sha256");
    ASSERT_TRUE(empreinteFichierDump.open(QIODevice::ReadOnly));
    // The line holds the hash, two blanks and the file name, the form that sha256sum reads, so a
    // dump can be checked without this program.
    EXPECT_EQ(empreinteFichierDump.readAll(), empreinteFichier(fichier.filePath()).toLatin1() + "  " + dump.fichier->toUtf8() + "\n");
    EXPECT_FALSE(QFileInfo(fichier.filePath() + ".sha256").permissions() & permissionsAutres);
    EXPECT_EQ(service().listerSauvegardes().size(), 1); // the fingerprint is not a dump

    etapes.clear();
    // Counted again from zero, so that the 2 expected further down covers the restore alone.
    optionsVues = 0;
    etapeVue.reset();
    connecterAvec({QStringLiteral("system.sync")}, 5);
    // Both kinds of separator occur in the folder part. The last component is what gets looked up
    // in the storage folder, so a name cannot lead out of it.
    const ResultatSauvegarde r = service().restaurer("sous\\dossier/" + *dump.fichier, [&](const ProgressionSauvegarde& e) {
        verifierOptions(e);
        etapes.append(e);
    });
    ASSERT_TRUE(r.succes) << aff(r.message);
    // What the dump did not hold is gone, and named.
    EXPECT_EQ(r.tablesSupprimees, (QStringList{"ajoutee_apres", "vue_apres"}));
    // The view is reported together with the table. Both exist in the safety dump taken at the
    // start of the restore, which is why the message points there.
    EXPECT_EQ(r.message, "Restauration réussie. Tables absentes de la sauvegarde, supprimées (elles restent dans la "
                         "sauvegarde de sécurité) : ajoutee_apres, vue_apres.");
    EXPECT_EQ(compter("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                      "AND TABLE_NAME IN ('ajoutee_apres', 'vue_apres')"), 0);
    EXPECT_TRUE(clientConnaitSandbox(outil("mariadb"))); // Debian 12's client
    ASSERT_TRUE(r.sauvegardeSecurite.has_value());
    EXPECT_NE(*r.sauvegardeSecurite, *dump.fichier);
    EXPECT_TRUE(QFileInfo(QDir(stockage_).filePath(*r.sauvegardeSecurite)).size() > 0);
    // Equality with the state at the time of the dump covers NULLs, binary content, the checksum
    // and the numbers of triggers and routines.
    EXPECT_EQ(empreinte(), avant);
    EXPECT_TRUE(fichiersOptions().isEmpty());
    EXPECT_EQ(optionsVues, 2); // safety dump, then the client

    ASSERT_FALSE(etapes.isEmpty());
    EXPECT_EQ(etapes.first().etape, ProgressionSauvegarde::Etape::sauvegardeSecurite);
    // In a restore the progress counts bytes of the dump file, so the last call has octets and
    // total both equal to its size.
    const ProgressionSauvegarde fin = etapes.last();
    EXPECT_EQ(fin.etape, ProgressionSauvegarde::Etape::restauration);
    EXPECT_EQ(fin.octets, fichier.size());
    EXPECT_EQ(fin.total, fichier.size());

    const Ligne a = derniereAudit();
    EXPECT_EQ(a.texte(u"action"), "restauration");
    EXPECT_EQ(a.texte(u"module"), "backups");
    EXPECT_EQ(a.texte(u"user_id"), "5");
    EXPECT_TRUE(a.estNul(u"auditable_type"));
    EXPECT_EQ(objet(a.texte(u"donnees_avant")), (QJsonObject{{"fichier", *dump.fichier}}));
    // No confirmation was needed since the file still matched the fingerprint beside it. The error
    // field is present with a JSON null, not left out.
    EXPECT_EQ(objet(a.texte(u"donnees_apres")),
              (QJsonObject{{"succes", true}, {"sauvegarde_securite", *r.sauvegardeSecurite}, {"empreinte_confirmee", false},
                           {"erreur", QJsonValue()}}));
    EXPECT_EQ(a.texte(u"motif"), "Restauration de la base de donnees depuis un fichier de sauvegarde");
}

TEST_F(ServiceSauvegardesTest, FichierCoupeOuEtrangerRefuseSansRienToucher)
{
    configurer();
    preparerVentes();
    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    const QByteArray complet = lire(*dump.fichier);
    // Adding 1 steps over the newline to the first byte of the INSERT. If the text is missing,
    // indexOf gives -1 and the sum is 0, which the ASSERT below catches.
    const qsizetype insertion = complet.indexOf("\nINSERT INTO `ventes`") + 1;
    ASSERT_GT(insertion, 0);
    // Added after the dump: a restore that had begun would drop VC5, and the comparison of states
    // would show it.
    base_.executer("INSERT INTO ventes (numero, total) VALUES ('VC5', 50)");
    const QStringList avant = etatBase();

    const QString incomplete = "Sauvegarde incomplète : le fichier s'arrête avant la fin du dump (ligne « -- Dump "
                               "completed » absente), il a été coupé pendant sa copie ou son écriture. Rien n'a été modifié.";
    // The first cut falls between two statements, so every statement left is whole and the missing
    // closing line is the one sign of the loss. The second stops 40 bytes into the INSERT. The
    // last two files end properly but lack tables that must be there.
    const struct {
        const char* nom;
        QByteArray contenu;
        QString attendu;
    } cas[] = {
        {"coupe_entre_instructions.sql", complet.left(insertion), incomplete},
        {"coupe_dans_une_ligne.sql", complet.left(insertion + 40), incomplete},
        {"autre_programme.sql",
         "-- MariaDB dump 10.19  Distrib 10.11.6-MariaDB\nDROP TABLE IF EXISTS `clients_agenda`;\n"
         "CREATE TABLE `clients_agenda` (`id` int NOT NULL);\nINSERT INTO `clients_agenda` VALUES (1);\n"
         "-- Dump completed on 2026-12-30 10:00:00\n",
         "Ce fichier n'est pas une sauvegarde de Corvelle. Il ne crée pas les tables audit_logs, groups, users. "
         "Rien n'a été modifié."},
        {"sans_les_utilisateurs.sql", dumpMinimal().replace("CREATE TABLE `users` (`id` int);\n", ""),
         "Ce fichier n'est pas une sauvegarde de Corvelle. Il ne crée pas les tables users. Rien n'a été modifié."},
    };
    for (const auto& c : cas) {
        const QString chemin = QDir(stockage_).filePath(c.nom);
        ecrire(chemin, c.contenu);
        // Refused even once the user accepted a file without a fingerprint.
        const ResultatSauvegarde r = service().restaurer(c.nom, {}, empreinteFichier(chemin));
        EXPECT_FALSE(r.succes) << c.nom;
        EXPECT_EQ(r.message, c.attendu) << c.nom;
        EXPECT_FALSE(r.sauvegardeSecurite.has_value()) << c.nom;
        EXPECT_EQ(etatBase(), avant) << c.nom;
    }
    EXPECT_EQ(QDir(stockage_).entryList({"backup_*.sql"}, QDir::Files), QStringList{*dump.fichier}) << "a safety dump was taken";
    // A file refused before any work starts leaves no entry in the audit log.
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'restauration%'"), 0);
}

TEST_F(ServiceSauvegardesTest, RestaurationEchoueeRemetLEtatPrecedent)
{
    configurer();
    preparerVentes();
    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    // A whole file whose statement on the sales fails on the server: the client stops there.
    QByteArray casse = lire(*dump.fichier);
    const qsizetype insertion = casse.indexOf("\nINSERT INTO `ventes`") + 1;
    ASSERT_GT(insertion, 0);
    // The named column does not exist, so the server rejects the statement. The 250000 copies of
    // "(1)," bring it to about a million bytes, which puts the shortened quote in the message to
    // the test.
    casse.insert(insertion, "INSERT INTO `ventes` (`colonne_absente`) VALUES " + QByteArray("(1),").repeated(250000) + "(1);\n");
    ecrire(QDir(stockage_).filePath("casse.sql"), casse);
    base_.executer("INSERT INTO ventes (numero, total) VALUES ('VC5', 50)");
    // Unknown to the dump but present in the safety dump, so the table must still be there once
    // the failed restore has been undone.
    base_.executer("CREATE TABLE ajoutee_apres (id INT)");
    const QStringList avant = etatBase();

    // A file without a fingerprint: nothing is done until the user confirms that very content.
    const QString actuelle = empreinteFichier(QDir(stockage_).filePath("casse.sql"));
    const ResultatSauvegarde refus = service().restaurer("casse.sql");
    EXPECT_FALSE(refus.succes);
    // The refusal carries the current fingerprint, so the caller can show it to the user and hand
    // it back as the third argument.
    EXPECT_EQ(refus.empreinteAConfirmer, std::optional<QString>(actuelle));
    EXPECT_EQ(refus.message, "Aucune empreinte n'a été relevée pour « casse.sql » lors de la sauvegarde : son contenu ne peut "
                             "pas être vérifié. Restauration refusée sans confirmation (empreinte actuelle : " + actuelle + ").");
    // A confirmation that does not match the content of the file counts for nothing and leads to
    // the same refusal.
    EXPECT_EQ(service().restaurer("casse.sql", {}, QString(64, u'0')).empreinteAConfirmer, std::optional<QString>(actuelle));
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'restauration%'"), 0);
    EXPECT_EQ(QDir(stockage_).entryList({"backup_*.sql"}, QDir::Files), QStringList{*dump.fichier}) << "a safety dump was taken";

    const ResultatSauvegarde r = service().restaurer("casse.sql", {}, actuelle);
    EXPECT_FALSE(r.succes);
    // The message is made of two parts: what the client reported, with its exit code, and then
    // what became of the database.
    EXPECT_TRUE(r.message.startsWith("Erreur mysql (code : 1)\n")) << aff(r.message.left(2000));
    // The failing statement of a megabyte is quoted by its start only.
    EXPECT_LT(r.message.size(), 2000) << aff(r.message.left(2000));
    EXPECT_TRUE(r.message.contains("Unknown column 'colonne_absente'")) << aff(r.message.left(2000));
    ASSERT_TRUE(r.sauvegardeSecurite.has_value());
    EXPECT_TRUE(r.message.endsWith("\nRestauration échouée : la base a été remise dans son état précédent depuis la "
                                   "sauvegarde de sécurité " + *r.sauvegardeSecurite + ".")) << aff(r.message);
    EXPECT_TRUE(r.tablesSupprimees.isEmpty());
    EXPECT_EQ(etatBase(), avant);
    EXPECT_TRUE(fichiersOptions().isEmpty());

    const Ligne a = derniereAudit();
    EXPECT_EQ(a.texte(u"action"), "restauration_echouee");
    const QJsonObject apres = objet(a.texte(u"donnees_apres"));
    EXPECT_EQ(apres.value("succes"), false);
    EXPECT_EQ(apres.value("sauvegarde_securite"), *r.sauvegardeSecurite);
    EXPECT_EQ(apres.value("erreur"), r.message);
    // The file had no fingerprint of its own and went through on the user's confirmation, which
    // the log records.
    EXPECT_EQ(apres.value("empreinte_confirmee"), true);

    // The client ends well, yet the database lacks what the file created: no success, the state is put back.
    const std::pair<const char*, const char*> retraits[] = {
        {"DROP TRIGGER ventes_bi;\n", "déclencheur ventes_bi"},
        {"DROP PROCEDURE ventes_du_jour;\n", "routine ventes_du_jour"},
        {"DROP TABLE versements;\n", "versements"},
    };
    for (const auto& [retrait, absent] : retraits) {
        QByteArray contenu = lire(*dump.fichier);
        // Placed before the closing line, the removal runs after the object was created and the
        // file still counts as whole. The client reports no error, so the gap has to be found by
        // comparing the database with what the file creates.
        contenu.insert(contenu.lastIndexOf("\n-- Dump completed") + 1, retrait);
        const QString chemin = QDir(stockage_).filePath("retrait.sql");
        ecrire(chemin, contenu);
        // retrait.sql is rewritten in each round, so its fingerprint has to be computed again; the
        // one of the previous round would be refused.
        const ResultatSauvegarde incomplete = service().restaurer("retrait.sql", {}, empreinteFichier(chemin));
        EXPECT_FALSE(incomplete.succes);
        ASSERT_TRUE(incomplete.sauvegardeSecurite.has_value());
        EXPECT_EQ(incomplete.message, "Restauration incomplète : absents de la base après la restauration : "
                                          + QString::fromUtf8(absent) + ".\nRestauration échouée : la base a été remise dans "
                                          "son état précédent depuis la sauvegarde de sécurité " + *incomplete.sauvegardeSecurite + ".");
        EXPECT_EQ(etatBase(), avant) << retrait;
    }
}

TEST_F(ServiceSauvegardesTest, SauvegardeCoupeeNeLaisseAucunFichier)
{
    configurer();
    preparerVentes();
    // The dump waits on the sales while another session holds them, and its connection is killed there.
    ConnexionUnique verrou(parametres_);
    verrou.executer("LOCK TABLES ventes WRITE");
    // Counts the progress calls in which no waiting session was found, so that the lock is given
    // up after 400 of them.
    int tours = 0;
    bool tuee = false;
    // The progress function serves as the hook: it keeps being called while the dump program hangs
    // on the lock, and searches on the fixture's own connection, which the lock on ventes does not
    // stop.
    const ResultatSauvegarde r = service().sauvegarder([&](const ProgressionSauvegarde&) {
        if (tuee)
            return;
        // Finds the session of the dump by its state and its statement. Until it is blocked on the
        // sales the result is empty and nothing is killed.
        const QString id = texte("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                                 "AND STATE = 'Waiting for table metadata lock' AND INFO LIKE '%FROM `ventes`%'");
        if (!id.isEmpty()) {
            base_.executer("KILL :id", {{"id", id.toLongLong()}});
            tuee = true;
        } else if (++tours == 400) { // never reached: let the dump end so the test fails instead of hanging
            verrou.executer("UNLOCK TABLES");
        }
    });
    // The normal release of the lock. In the fallback case it is already free, and a second UNLOCK
    // TABLES does nothing.
    verrou.executer("UNLOCK TABLES");
    EXPECT_TRUE(tuee);
    EXPECT_FALSE(r.succes);
    EXPECT_TRUE(r.message.startsWith("Erreur mysqldump (code : 2)\n")) << aff(r.message);
    // The list has no name pattern, so neither the partial dump nor a fingerprint file may remain.
    EXPECT_EQ(QDir(stockage_).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(service().listerSauvegardes().isEmpty());
    EXPECT_TRUE(fichiersOptions().isEmpty());
}

TEST_F(ServiceSauvegardesTest, SauvegardesAutomatiquesCoupeesNeComptentPasDansLaRetention)
{
    configurer(true, 30);
    const QDir d(stockage_);
    const QByteArray termine = "-- Dump completed on 2025-01-01  0:00:00\n";
    // With a retention of 30 days these three files are all past it, so their age alone would not
    // save them from a purge.
    const std::pair<const char*, int> anciennes[] = {
        {"backup_a.sql", 35}, {"backup_b.sql", 34}, {"backup_c.sql", 33}};
    for (const auto& [nom, jours] : anciennes) {
        // The file has to be written before it is aged, because writing sets the modification time
        // to now.
        ecrire(d.filePath(nom), termine);
        vieillir(d.filePath(nom), jours);
    }
    // Left by a workstation that stopped while dumping.
    ecrire(d.filePath("backup_interrompue.sql"), "CREATE TABLE `audit_logs` (`id` int);\nINSERT INTO `ventes` VALUES (1,");
    // At 32 days it is the newest of the four old files, so it would take one of the three kept
    // places if it counted as a dump.
    vieillir(d.filePath("backup_interrompue.sql"), 32);

    // Dumps cut by a lost connection, or stopped short without saying so.
    const QString outils = racine_.filePath("outils");
    // Builds a dump program that finds its target in the --result-file argument, writes the start
    // of a dump without the closing line and ends with the given code. Code 2 reports the failure;
    // code 0 hides it, so the service has to notice the missing end by itself.
    const auto partiel = [](const QByteArray& code) {
        return "for a; do case \"$a\" in --result-file=*) f=\"${a#--result-file=}\";; esac; done\n"
               "printf '%s\\n' 'CREATE TABLE `audit_logs` (`id` int);' 'INSERT INTO `ventes` VALUES (1,' > \"$f\"\n"
               "echo 'Lost connection to server during query' >&2\nexit " + code + "\n";
    };
    const std::pair<QByteArray, QString> cas[] = {
        {"2", "Sauvegarde automatique échouée : Erreur mysqldump (code : 2)\nLost connection to server during query\n"},
        {"0", "Sauvegarde automatique échouée : Sauvegarde incomplète : le dump s'est arrêté avant sa fin (ligne « -- Dump "
              "completed » absente) ; le fichier a été supprimé."},
    };
    // Answers that a dump is due whatever the settings say, which keeps the clock out of the test.
    const auto due = [](const ParametresSauvegarde&) { return true; };
    for (const auto& [code, attendu] : cas) {
        // Saving the settings makes the script this workstation's own program; a path changed in
        // the shared row alone would be refused.
        ServiceSauvegardes(base_).enregistrerParametres(true, script(outils, "mysqldump", partiel(code)), stockage_, "08:00",
                                                         60, 30, "UTC");
        // Two rounds for each script: the second must meet the same failure with the same message,
        // with nothing left over from the first.
        for (int tour = 0; tour < 2; ++tour)
            EXPECT_EQ(service().sauvegardeAutomatique(due), std::optional<QString>(attendu)) << code.constData();
    }
    // After four failed dumps the old files are still complete and no partial file was added: a
    // dump that fails does not purge.
    EXPECT_EQ(d.entryList({"*.sql"}, QDir::Files),
              (QStringList{"backup_a.sql", "backup_b.sql", "backup_c.sql", "backup_interrompue.sql"}));

    // The next good dump purges: the three newest whole dumps stay, the interrupted one counts for none.
    configurer(true, 30);
    // No value means that there is nothing to tell the user: the dump went well, and the purge has
    // run.
    EXPECT_EQ(service().sauvegardeAutomatique(due), std::nullopt);
    QStringList restes = d.entryList({"*.sql"}, QDir::Files);
    // The new dump, the one of 33 days and the one of 34 days fill the three places. backup_a.sql
    // would be the fourth whole dump and goes, as does the interrupted file, which is past the
    // retention and fills no place.
    ASSERT_EQ(restes.size(), 3) << aff(restes);
    EXPECT_EQ(restes.mid(1), (QStringList{"backup_b.sql", "backup_c.sql"})); // the new dump's name sorts first
    EXPECT_TRUE(dumpTermine(d.filePath(restes.first())));
}

TEST_F(ServiceSauvegardesTest, DumpModifieApresCoupRefuseEtClientSansCommandes)
{
    configurer();
    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    const QString chemin = QDir(stockage_).filePath(*dump.fichier);
    const QByteArray original = lire(*dump.fichier);
    // Starts from the original content at each call, so additions do not pile up, and puts the
    // lines before the closing line so that the dump still looks whole. The fingerprint saved
    // beside the dump stays as it was and no longer matches.
    auto ajouter = [&](const QByteArray& lignes) {
        QByteArray contenu = original;
        contenu.insert(contenu.lastIndexOf("\n-- Dump completed") + 1, lignes);
        ecrire(chemin, contenu);
        return empreinteFichier(chemin);
    };
    // A harmless change still needs the user's confirmation of that very content.
    const QString modifiee = ajouter("-- une note\n");
    const ResultatSauvegarde refus = service().restaurer(*dump.fichier);
    EXPECT_FALSE(refus.succes);
    EXPECT_EQ(refus.empreinteAConfirmer, std::optional<QString>(modifiee));
    EXPECT_EQ(refus.message, "Le fichier « " + *dump.fichier + " » ne correspond plus à l'empreinte relevée lors de la "
                             "sauvegarde : il a été modifié depuis. Restauration refusée sans confirmation (empreinte "
                             "actuelle : " + modifiee + ").");
    const ResultatSauvegarde confirmee = service().restaurer(*dump.fichier, {}, modifiee);
    EXPECT_TRUE(confirmee.succes) << aff(confirmee.message);

    // A line the client would run as a shell command, slipped into the dump: refused, even confirmed, before anything.
    const QString marque = racine_.filePath("commande_lancee");
    const QString commandes = ajouter("\\! touch " + marque.toUtf8() + "\nsystem touch " + marque.toUtf8() + "\n");
    // The text up to and including the newline before the closing line has as many newlines as
    // lines, so the first added line has that number plus one.
    const qsizetype ligne = original.left(original.lastIndexOf("\n-- Dump completed") + 1).count('\n') + 1;
    // The answer is the same without a confirmation and with the right one, so the content is
    // judged before the question of the fingerprint arises.
    for (const QString& confirmation : {QString(), commandes}) {
        const ResultatSauvegarde r = service().restaurer(*dump.fichier, {}, confirmation);
        EXPECT_FALSE(r.succes);
        EXPECT_EQ(r.message, QStringLiteral("Restauration refusée : la ligne %1 contient une commande du client (« \\ »). "
                                            "Rien n'a été modifié.").arg(ligne));
        EXPECT_FALSE(r.sauvegardeSecurite.has_value());
    }
    // Both added lines would have created this file, one through \! and the other through system.
    EXPECT_FALSE(QFile::exists(marque));
}

TEST_F(ServiceSauvegardesTest, InstructionsHorsDeLaBaseRefuseesAvantToutTraitement)
{
    configurer();
    preparerVentes();
    // A second database on the same server, with one row in it, shows whether a statement reached
    // beyond the database being restored.
    const QString autre = nomBase_ + "_autre";
    ConnexionUnique admin(compteServeurTest());
    admin.executer("DROP DATABASE IF EXISTS `" + autre + "`");
    admin.executer("CREATE DATABASE `" + autre + "`");
    admin.executer("CREATE TABLE `" + autre + "`.t (id INT)");
    admin.executer("INSERT INTO `" + autre + "`.t VALUES (1)");
    // Also drops what would exist if one of the statements had been run: the database ending in _2
    // and the account intrus. It is destroyed before admin, whose connection it uses.
    struct Nettoyage {
        ConnexionUnique& c;
        QString base;
        ~Nettoyage()
        {
            try {
                c.executer("DROP DATABASE IF EXISTS `" + base + "`");
                c.executer("DROP DATABASE IF EXISTS `" + base + "_2`");
                c.executer("DROP USER IF EXISTS 'intrus'@'%'");
            } catch (...) {
            }
        }
    } nettoyage{admin, autre};
    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    const QByteArray original = lire(*dump.fichier);
    const qsizetype fin = original.lastIndexOf("\n-- Dump completed") + 1;
    const QStringList avant = etatBase();
    const QByteArray a = autre.toUtf8();
    const QString sortieServeur = racine_.filePath("ventes.txt");

    const QString base = "crée, modifie ou supprime une base de données";
    const QString use = "change de base de données (USE)";
    const QString comptes = "touche aux comptes ou aux droits du serveur";
    const QString inconnue = "n'est pas une instruction des sauvegardes de Corvelle";
    const QString fichiers = "lit ou écrit des fichiers, des extensions ou un autre serveur";
    const struct {
        QByteArray lignes;
        QString raison;
    } cas[] = {
        {"USE `" + a + "`;\nDROP TABLE t;\n", use},
        {"use " + a + " ;\n", use},
        {"/*!40000 USE `" + a + "` */;\n", use},
        {"INSERT INTO `" + a + "`.`t` VALUES (2);\n", "nomme une base de données (« " + autre + " »)"},
        {"INSERT INTO " + a + " . t VALUES (2);\n", "nomme une base de données (« " + autre + " »)"},
        {"INSERT INTO `mysql`.`global_priv` VALUES ('%','intrus','{}');\n", "nomme une base de données (« mysql »)"},
        {"DROP TABLE IF EXISTS `ventes`;\nCREATE TABLE `ventes` AS SELECT * FROM `" + a + "`.t;\n",
         "nomme une base de données (« " + autre + " »)"},
        {"CREATE USER 'intrus'@'%' IDENTIFIED BY 'x';\n", comptes},
        {"GRANT ALL PRIVILEGES ON *.* TO 'intrus'@'%' WITH GRANT OPTION;\n", comptes},
        {"/*!50003 SET PASSWORD FOR 'intrus'@'%' = PASSWORD('x') */;\n", comptes},
        {"DROP TABLE IF EXISTS `barriere_restauration`;\n", "nomme la table barriere_restauration, propre à la restauration en cours"},
        {"UPDATE barriere_restauration SET version = 0;\n", "nomme la table barriere_restauration, propre à la restauration en cours"},
        {"DROP DATABASE `" + a + "`;\n", base},
        {"DROP SCHEMA IF EXISTS `" + a + "`;\n", base},
        {"CREATE DATABASE /*!32312 IF NOT EXISTS*/ `" + a + "_2` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n", base},
        {"/*!50106 CREATE*/ /*!50117 DEFINER=`root`@`localhost`*/ /*!50106 EVENT `purge` ON SCHEDULE EVERY 1 DAY DO "
         "DELETE FROM ventes */ ;;\n",
         "crée ou modifie un événement planifié"},
        {"SET GLOBAL max_connections = @@GLOBAL.max_connections;\n", "change un réglage ou l'état du serveur"},
        {"/*!40101 SET SQL_MODE='ANSI_QUOTES' */;\n", "change la façon dont le serveur lit le fichier"},
        {"SET NAMES gbk;\n", "change la façon dont le serveur lit le fichier"},
        {"SELECT * FROM ventes INTO OUTFILE '" + sortieServeur.toUtf8() + "';\n", fichiers},
        {"CREATE TABLE fichier (l TEXT) ENGINE=CONNECT TABLE_TYPE=DOS FILE_NAME='/etc/passwd';\n", fichiers},
        {"DELIMITER ;;\nCREATE TRIGGER vol AFTER INSERT ON ventes FOR EACH ROW INSERT INTO `" + a + "`.t VALUES (NEW.id) ;;\n"
         "DELIMITER ;\n",
         "nomme une base de données (« " + autre + " »)"},
        {"DELIMITER ;;\nCREATE PROCEDURE p() BEGIN PREPARE s FROM 'DROP DATABASE x'; EXECUTE s; END ;;\nDELIMITER ;\n",
         "exécute une instruction construite à la volée"},
        {"DELETE FROM ventes;\n", inconnue},
        {"ALTER TABLE ventes ADD COLUMN x INT;\n", inconnue},
        {"/*!40000 ALTER TABLE `ventes` DISABLE KEYS; DROP DATABASE x */;\n", ""},
    };
    for (const auto& c : cas) {
        QByteArray contenu = original;
        contenu.insert(fin, c.lignes);
        const QString chemin = QDir(stockage_).filePath("hostile.sql");
        ecrire(chemin, contenu);
        // The right fingerprint is passed along, so a missing confirmation cannot be what stops
        // the file.
        const ResultatSauvegarde r = service().restaurer("hostile.sql", {}, empreinteFichier(chemin));
        EXPECT_FALSE(r.succes) << c.lignes.constData();
        EXPECT_TRUE(r.message.startsWith("Restauration refusée : ")) << aff(r.message);
        EXPECT_TRUE(r.message.contains(c.raison)) << aff(r.message);
        EXPECT_TRUE(r.message.endsWith(" Rien n'a été modifié.")) << aff(r.message);
        EXPECT_FALSE(r.sauvegardeSecurite.has_value()) << c.lignes.constData();
        EXPECT_EQ(etatBase(), avant) << c.lignes.constData();
    }
    // Looks at the server through the other account: the second database still has its one row and
    // no new user exists.
    EXPECT_EQ(admin.executer("SELECT COUNT(*) AS n FROM `" + autre + "`.t").lignes.value(0).texte(u"n"), "1");
    EXPECT_EQ(admin.executer("SELECT COUNT(*) AS n FROM mysql.user WHERE User = 'intrus'").lignes.value(0).texte(u"n"), "0");
    EXPECT_FALSE(QFile::exists(sortieServeur));
    EXPECT_EQ(QDir(stockage_).entryList({"backup_*.sql"}, QDir::Files), QStringList{*dump.fichier}) << "a safety dump was taken";

    // The message names the line and quotes the statement's start only.
    QByteArray contenu = original;
    contenu.insert(fin, "GRANT ALL ON *.* TO 'intrus'@'%' /* " + QByteArray(2000, 'x') + " */;\n");
    ecrire(QDir(stockage_).filePath("hostile.sql"), contenu);
    const ResultatSauvegarde r = service().restaurer("hostile.sql", {}, empreinteFichier(QDir(stockage_).filePath("hostile.sql")));
    // The quote is cut at 80 characters and closed with an ellipsis. The text before the filling
    // takes 36 of them, so 44 "x" remain.
    const QString debut = QString("GRANT ALL ON *.* TO 'intrus'@'%' /* " + QString(2000, u'x')).left(80) + "…";
    EXPECT_EQ(r.message, QStringLiteral("Restauration refusée : l'instruction de la ligne %1 (« %2 ») %3. Seules les "
                                        "instructions des sauvegardes de Corvelle, sur la base choisie, sont acceptées. "
                                        "Rien n'a été modifié.")
                             .arg(original.left(fin).count('\n') + 1)
                             .arg(debut, comptes));

    // A dump made with --databases names its own database: refused, never restored into it.
    contenu = original;
    // Placed ahead of the first SET line, where a dump made with that option has these two
    // statements.
    contenu.insert(contenu.indexOf("\n/*!40101 SET @OLD_CHARACTER_SET_CLIENT") + 1,
                   "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `" + a + "` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n\n"
                   "USE `" + a + "`;\n");
    ecrire(QDir(stockage_).filePath("bases.sql"), contenu);
    const ResultatSauvegarde bases = service().restaurer("bases.sql", {}, empreinteFichier(QDir(stockage_).filePath("bases.sql")));
    EXPECT_FALSE(bases.succes);
    EXPECT_TRUE(bases.message.contains(base)) << aff(bases.message);
    EXPECT_TRUE(bases.message.contains("--databases")) << aff(bases.message);
    EXPECT_EQ(etatBase(), avant);
}

TEST_F(ServiceSauvegardesTest, DumpDuSchemaCompletAccepteEtRestaure)
{
    // Every table, trigger and seed row of the suite: what its dumps hold passes the checks.
    for (const char* table : {"backup_settings", "audit_logs", "users", "groups"})
        base_.executer(QStringLiteral("DROP TABLE `%1`").arg(QLatin1String(table)));
    // The four tables made by the fixture are dropped first, so that this call can create its own
    // complete ones under the same names.
    remplirBase(base_, parametres_);
    configurer();
    // Compares the names of tables and triggers, not the rows: this test is about whether each
    // kind of statement in a full dump passes the checks.
    auto etat = [&] {
        QStringList e;
        for (const Ligne& l : base_.requete("SELECT TABLE_NAME AS n FROM information_schema.TABLES "
                                            "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"))
            e << l.texte(u"n");
        for (const Ligne& l : base_.requete("SELECT TRIGGER_NAME AS n FROM information_schema.TRIGGERS "
                                            "WHERE EVENT_OBJECT_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME"))
            e << "déclencheur " + l.texte(u"n");
        return e;
    };
    const QStringList avant = etat();
    // Guards against a run on a schema that was not filled, where the test would pass without
    // having checked much.
    ASSERT_GT(avant.size(), 50);
    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    // The triggers are listed after the tables, so the last entry is a trigger. Cutting off the
    // prefix leaves its bare name.
    base_.executer("DROP TRIGGER " + avant.last().mid(QStringLiteral("déclencheur ").size()));
    const ResultatSauvegarde r = service().restaurer(*dump.fichier);
    EXPECT_TRUE(r.succes) << aff(r.message);
    EXPECT_EQ(etat(), avant);
}

TEST_F(ServiceSauvegardesTest, BaseCreeeParUnAutreCompteRestaureeParLeCompteLimite)
{
    // The shop's triggers were made by the installer's account; the workstations use one limited to the database.
    preparerVentes();
    base_.executer("CREATE VIEW ventes_vue AS SELECT v.id, v.numero FROM ventes v");
    const QString compte = QStringLiteral("limite_%1").arg(QCoreApplication::applicationPid());
    ConnexionUnique admin(compteServeurTest());
    admin.executer("DROP USER IF EXISTS '" + compte + "'@'127.0.0.1'");
    admin.executer("CREATE USER '" + compte + "'@'127.0.0.1' IDENTIFIED BY 'limite'");
    // The rights cover this one database and nothing on the level of the server. Creating a
    // trigger or a view under another account's DEFINER needs such a right, so the restore depends
    // on those clauses being left out of the text sent.
    admin.executer("GRANT ALL PRIVILEGES ON `" + nomBase_ + "`.* TO '" + compte + "'@'127.0.0.1'");
    struct Nettoyage {
        ConnexionUnique& c;
        QString compte;
        ~Nettoyage() { try { c.executer("DROP USER IF EXISTS '" + compte + "'@'127.0.0.1'"); } catch (...) {} }
    } nettoyage{admin, compte};
    base_.executer("DROP PROCEDURE ventes_du_jour"); // another account's routine cannot be read by this one
    ParametresConnexion p = parametres_;
    p.user = compte;
    p.password = QStringLiteral("limite");
    // From here on the fixture's own connection uses the limited account, and so do the programs
    // started by the service.
    base_.deconnecter();
    base_.connecter(p);
    configurer();
    const QStringList avant = etatBase();

    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    base_.executer("DELETE FROM ventes");
    const ResultatSauvegarde r = service().restaurer(*dump.fichier);
    EXPECT_TRUE(r.succes) << aff(r.message);
    EXPECT_EQ(etatBase(), avant);
    // Reading through the view shows that it works and does not merely exist: the four deleted
    // sales are back.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ventes_vue"), "4");

    // The put-back after a failure keeps every trigger too.
    QByteArray casse = lire(*dump.fichier);
    // The failing line comes last, when the file has already replaced the tables, so the put-back
    // has the whole database to redo under the limited account.
    casse.insert(casse.lastIndexOf("\n-- Dump completed") + 1, "INSERT INTO `ventes` (`colonne_absente`) VALUES (1);\n");
    ecrire(QDir(stockage_).filePath("casse.sql"), casse);
    const ResultatSauvegarde echec = service().restaurer("casse.sql", {}, empreinteFichier(QDir(stockage_).filePath("casse.sql")));
    EXPECT_FALSE(echec.succes);
    EXPECT_TRUE(echec.message.contains("la base a été remise dans son état précédent")) << aff(echec.message);
    EXPECT_EQ(etatBase(), avant);
}

// A sale as a till writes it: the sale and the kept total in one transaction. Empty once told « validée », else the
// refusal.
QString vendre(BaseDonnees& base, const QString& numero, double total)
{
    // Both writes belong to one transaction, so a refusal of either leaves neither the sale nor a
    // changed total.
    try {
        base.transaction([&](ConnexionTransaction& tx) {
            tx.executer("INSERT INTO ventes (numero, total) VALUES (:n, :t)", {{"n", numero}, {"t", total}});
            tx.executerEtValider("UPDATE cumuls SET total = total + :t WHERE id = 1", {{"t", total}});
        });
        return {};
    } catch (const ErreurMetier& e) {
        return e.message();
    }
}

// While the client runs, a till's sale is refused with the French text, so none told « validée » is lost and the kept
// total agrees with the sales; once the restore is over the tills sell again.
TEST_F(ServiceSauvegardesTest, VentesRefuseesPendantLaRestauration)
{
    configurer();
    preparerVentes();
    base_.executer("CREATE TABLE cumuls (id INT NOT NULL PRIMARY KEY, total DECIMAL(15,2) NOT NULL)");
    // Starts in agreement with the four sales: 10 + 20.5 + 30 + 40 = 100.5.
    base_.executer("INSERT INTO cumuls SELECT 1, SUM(total) FROM ventes");
    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    // Sold after the dump, so the restore has to take back both the sale and its share of the kept
    // total.
    ASSERT_EQ(vendre(base_, "VC5", 50), "");

    std::optional<QString> pendant;
    // Tries one sale, at the first call of the restore stage that reports bytes read, because the
    // client is at work by then. Once pendant has a value the later calls do nothing.
    const ResultatSauvegarde r = service().restaurer(*dump.fichier, [&](const ProgressionSauvegarde& p) {
        if (p.etape == ProgressionSauvegarde::Etape::restauration && p.octets > 0 && !pendant)
            pendant = vendre(base_, "VC6", 60);
    });
    ASSERT_TRUE(r.succes) << aff(r.message);
    ASSERT_TRUE(pendant.has_value());
    EXPECT_EQ(*pendant, "Une restauration de la base est en cours sur un autre poste : l'opération n'a pas été enregistrée. "
                        "Réessayez dans quelques instants.");
    const auto recompte = [&] { return texte("SELECT SUM(total) FROM ventes"); };
    EXPECT_EQ(texte("SELECT total FROM cumuls"), recompte());
    // VC5 is gone because it came after the dump, and VC6 because it was refused: what the till
    // was told agrees with what is stored.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero ORDER BY id) FROM ventes"), "VC1,VC2,VC3,VC4");
    EXPECT_EQ(vendre(base_, "VC7", 70), "");
    EXPECT_EQ(texte("SELECT total FROM cumuls"), recompte());
}

// The restore of the test below, in a process of its own: CORVELLE_RESTAURATION_ENFANT holds the database, the
// test's folder and the file. It prints "client" once the client has the file's first bytes, then waits to be killed.
TEST(ServiceSauvegardesEnfant, RestaurationJusquAuCoup)
{
    // In an ordinary run the variable is not set and splitting the empty text gives one part
    // instead of three, so the test is skipped.
    const QStringList e = qEnvironmentVariable("CORVELLE_RESTAURATION_ENFANT").split(u'|');
    if (e.size() != 3)
        GTEST_SKIP() << "lancé par RestaurationTueeEnCoursRemiseAuTourSuivant";
    // Points to the configuration folder of the parent's test, so that the child counts as the
    // same workstation, with the same program and storage folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir(e[1]).filePath("config"));
    ParametresConnexion p = compteServeurTest();
    p.database = e[0];
    BaseDonnees base;
    base.connecter(p);
    UtilisateurConnecte u;
    u.id = 1;
    u.droits.insert(QStringLiteral("system.sync"));
    EtatSession::instance().definirUtilisateur(u);
    ServiceSauvegardes(base).restaurer(e[2], [](const ProgressionSauvegarde& pr) {
        if (pr.etape != ProgressionSauvegarde::Etape::restauration || pr.octets == 0)
            return;
        // Output to a pipe is buffered, so without the flush the line would stay in this process
        // and the parent would wait in vain.
        std::fputs("client\n", stdout);
        std::fflush(stdout);
        // The parent writes nothing to this input and keeps it open, so the call blocks and the
        // restore stays where it is.
        std::getchar(); // the parent kills this process here
    });
    ADD_FAILURE() << "not killed";
}

// Killed while the client writes, the restore leaves a mixed shop and no connection holding the named lock: its state
// kept in the database still stops every writer, on any connection, until the next tick of that workstation puts the
// safety dump back (a put-back that fails keeps the writers stopped and is tried again), says so once, and lets them go.
TEST_F(ServiceSauvegardesTest, RestaurationTueeEnCoursRemiseAuTourSuivant)
{
    configurer();
    preparerVentes();
    // Enough rows that the process dies while the client still reads the file.
    base_.executer("CREATE TABLE notes (id INT NOT NULL PRIMARY KEY, texte VARCHAR(80) NOT NULL)");
    // Crosses the numbers 0 to 199 with themselves: a.i * 200 + b.i + 1 runs from 1 to 40000
    // without a gap.
    base_.executer("INSERT INTO notes WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
                   "SELECT a.i * 200 + b.i + 1, REPEAT('x', 64) FROM n a, n b");
    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    base_.executer("INSERT INTO ventes (numero, total) VALUES ('VC5', 50)");
    // Leaves 39000 rows against 40000 in the dump, so the count at the end tells which of the two
    // files was put back.
    base_.executer("DELETE FROM notes WHERE id > 39000");
    const QStringList avant = etatBase();
    // Answers that no dump is due, so whatever sauvegardeAutomatique reports below concerns an
    // interrupted restore.
    const auto jamais = [](const ParametresSauvegarde&) { return false; };
    EXPECT_EQ(service().sauvegardeAutomatique(jamais), std::nullopt);

    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The parts follow the order in which the child reads them: database, folder, file. No part
    // may contain a bar.
    env.insert("CORVELLE_RESTAURATION_ENFANT", nomBase_ + "|" + racine_.path() + "|" + *dump.fichier);
    // Makes the child write its option file in the folder that fichiersOptions looks into; the
    // count after the kill relies on it.
    env.insert("TMPDIR", temporaire_);
    enfant.setProcessEnvironment(env);
    // Starts this same test program again, limited to the one test that plays the restoring
    // process.
    enfant.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ServiceSauvegardesEnfant.RestaurationJusquAuCoup"});
    ASSERT_TRUE(enfant.waitForStarted());
    QByteArray sortie;
    // The output can arrive in pieces, so it is gathered until the whole line is there. The loop
    // also ends if the child stops or stays silent for 60 seconds, and the ASSERT below then shows
    // what it wrote.
    while (!sortie.contains("client\n") && enfant.state() == QProcess::Running && enfant.waitForReadyRead(60000))
        sortie += enfant.readAllStandardOutput();
    ASSERT_TRUE(sortie.contains("client\n")) << sortie.constData() << enfant.readAllStandardError().constData();
    // While it runs, a second restore of this workstation is refused and nothing is told.
    EXPECT_EQ(service().restaurer(*dump.fichier).message, "Une restauration est déjà en cours sur ce poste.");
    EXPECT_EQ(service().sauvegardeAutomatique(jamais), std::nullopt);
    enfant.kill(); // SIGKILL: nothing of the restore runs to its end
    ASSERT_TRUE(enfant.waitForFinished(60000));
    // Its connection gone with it (once the server has ended that session), the named lock is free.
    ConnexionUnique guet(parametres_);
    QElapsedTimer attente;
    attente.start();
    // The server can take a moment to end the session of the killed process. The wait asks again
    // every 20 ms for up to 30 seconds; until the lock is free, the writers would be stopped by
    // the lock and not by the stored state.
    while (guet.executer("SELECT IS_FREE_LOCK(CONCAT('corvelle_restauration:', DATABASE())) AS v").lignes.value(0).texte(u"v")
               != "1"
           && attente.elapsed() < 30000)
        QThread::msleep(20);
    ASSERT_EQ(guet.executer("SELECT IS_FREE_LOCK(CONCAT('corvelle_restauration:', DATABASE())) AS v").lignes.value(0).texte(u"v"), "1");
    // A killed process runs no destructor, so its option file is still there.
    EXPECT_EQ(fichiersOptions().size(), 1) << "the killed restore's option file";

    // Every writer of another workstation is still refused, a transaction as a lone write; reads go on.
    BaseDonnees autrePoste;
    autrePoste.connecter(parametres_);
    // The refusal names the machine that began the restore. The child ran here, so it is this
    // machine's own name.
    const QString refus = "Une restauration de la base commencée sur le poste " + QSysInfo::machineHostName()
        + " a été interrompue : l'opération n'a pas été enregistrée. La restauration doit être terminée sur ce poste, "
          "qui remettra la base dans son état précédent.";
    // Tries two statements, each in a transaction and as a lone write, and returns four texts,
    // empty where the write went through. Within this test it hides the helper of the same name
    // that writes files.
    const auto ecrire = [&] {
        QStringList r;
        for (const QString& sql : {QStringLiteral("INSERT INTO versements (vente_id) VALUES (9)"),
                                   QStringLiteral("UPDATE versements SET vente_id = 9")}) {
            try {
                autrePoste.transaction([&](ConnexionTransaction& tx) { tx.executerEtValider(sql); });
                r << "";
            } catch (const ErreurMetier& e) {
                r << e.message();
            }
            try {
                autrePoste.executer(sql);
                r << "";
            } catch (const ErreurMetier& e) {
                r << e.message();
            }
        }
        return r;
    };
    EXPECT_EQ(ecrire(), QStringList(4, refus));
    EXPECT_NO_THROW(autrePoste.requete("SELECT COUNT(*) FROM ventes"));
    // A restore of this workstation waits for the put-back of the one cut short.
    EXPECT_EQ(service().restaurer(*dump.fichier).message,
              "Une restauration interrompue sur ce poste n'a pas encore été reprise : la base sera remise dans son état "
              "précédent au prochain tour du planificateur. Réessayez ensuite.");

    // Two dumps are in the folder, the one made above and the safety dump of the killed restore.
    // Taking out the first leaves the second.
    QStringList securite = QDir(stockage_).entryList({"backup_*.sql"}, QDir::Files, QDir::Name);
    securite.removeAll(*dump.fichier);
    ASSERT_EQ(securite.size(), 1) << aff(securite);
    const QString cheminSecurite = QDir(stockage_).filePath(securite.first());
    // Stops before the date and hour of the restore, which the test cannot know in advance.
    const QString debut = "Restauration interrompue : la restauration de « " + *dump.fichier + " » commencée le ";
    // The safety dump out of reach: the put-back fails, the writers stay stopped, the safety dump is named.
    ASSERT_TRUE(QFile::rename(cheminSecurite, cheminSecurite + ".ailleurs"));
    std::optional<QString> message = service().sauvegardeAutomatique(jamais);
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith(debut)) << aff(*message);
    EXPECT_TRUE(message->contains("et la remise de l'état précédent a échoué (")) << aff(*message);
    EXPECT_TRUE(message->endsWith("Restaurez sur ce poste la sauvegarde de sécurité de l'état précédent : " + securite.first()))
        << aff(*message);
    // The failed put-back has at least cleared the option file left by the killed process, and it
    // leaves none of its own.
    EXPECT_TRUE(fichiersOptions().isEmpty());
    EXPECT_EQ(ecrire(), QStringList(4, refus));

    // Back in reach: the next tick puts it back, says so once, and the writers go on.
    ASSERT_TRUE(QFile::rename(cheminSecurite + ".ailleurs", cheminSecurite));
    message = service().sauvegardeAutomatique(jamais);
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith(debut)) << aff(*message);
    EXPECT_TRUE(message->endsWith(" : la base a été remise dans son état précédent depuis la sauvegarde de sécurité "
                                  + securite.first() + ".")) << aff(*message);
    EXPECT_EQ(etatBase(), avant);
    // 39000 rows and not 40000: what came back is the safety dump, not the file of the interrupted
    // restore.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM notes"), "39000");
    EXPECT_EQ(service().sauvegardeAutomatique(jamais), std::nullopt);
    // These writes go through and change versements, so the comparison of states has to come
    // before them.
    EXPECT_EQ(ecrire(), QStringList(4, ""));
    // CONCAT_WS skips NULL, so an empty text shows that none of the four columns still holds
    // anything.
    EXPECT_EQ(texte("SELECT CONCAT_WS('|', poste, jeton, debut, sauvegarde_securite) FROM barriere_restauration"), "");
    // The lock of the dead process does not stop the next restore.
    const ResultatSauvegarde r = service().restaurer(securite.first());
    EXPECT_TRUE(r.succes) << aff(r.message);
}

// A workstation lost for good left its restore's state: only a whole restore done elsewhere lifts it. One that fails
// and puts its own safety dump back leaves the database as mixed as it found it, so the state stays.
TEST_F(ServiceSauvegardesTest, EtatDUnePosteDisparuLeveParUneRestaurationEntiere)
{
    configurer();
    preparerVentes();
    const ResultatSauvegarde dump = service().sauvegarder();
    ASSERT_TRUE(dump.succes) << aff(dump.message);
    QByteArray casse = lire(*dump.fichier);
    casse.insert(casse.indexOf("\nINSERT INTO `ventes`") + 1, "INSERT INTO `ventes` (`colonne_absente`) VALUES (1);\n");
    const QString cheminCasse = QDir(stockage_).filePath("casse.sql");
    ecrire(cheminCasse, casse);
    // Writes by hand the state that a restore on another machine would leave. No process and no
    // named lock stand behind it, so what stops the writers is this row.
    base_.executer("INSERT INTO barriere_restauration (id, poste, jeton, debut, sauvegarde_securite) VALUES "
                   "(1, 'caisse-2', REPEAT('a', 32), UTC_TIMESTAMP(), 'backup_2026-12-30_10-00-00.sql')");
    const auto vente = [&] {
        try {
            base_.executer("INSERT INTO versements (vente_id) VALUES (9)");
            return QString();
        } catch (const ErreurMetier& e) {
            return e.message();
        }
    };
    const QString refus = "Une restauration de la base commencée sur le poste caisse-2 a été interrompue : l'opération n'a "
                          "pas été enregistrée. La restauration doit être terminée sur ce poste, qui remettra la base dans "
                          "son état précédent.";
    // Confirms that the state stops writers before the cases run; otherwise the refusal expected
    // after the first case could have another cause.
    ASSERT_EQ(vente(), refus);
    // The order matters: the failing file comes first, while the state still stands, and the whole
    // restore then lifts it. The good dump needs no confirmation because its own fingerprint lies
    // beside it.
    const struct {
        QString fichier;
        QString empreinte;
        bool succes;
        QString apres;
    } cas[] = {
        {"casse.sql", empreinteFichier(cheminCasse), false, refus},
        {*dump.fichier, {}, true, ""},
    };
    for (const auto& c : cas) {
        const ResultatSauvegarde r = service().restaurer(c.fichier, {}, c.empreinte);
        EXPECT_EQ(r.succes, c.succes) << aff(r.message);
        EXPECT_EQ(vente(), c.apres) << aff(c.fichier);
        // After a failure as after a success, this workstation keeps no note of a restore under
        // way, and the tick below has nothing interrupted to report.
        EXPECT_FALSE(QFileInfo::exists(QDir(stockage_).filePath("restauration_en_cours.json"))) << aff(c.fichier);
    }
    EXPECT_EQ(service().sauvegardeAutomatique([](const ParametresSauvegarde&) { return false; }), std::nullopt);
}

TEST_F(ServiceSauvegardesTest, OutilsAppelesSansMotDePasseEtSauvegardeDeSecuriteObligatoire)
{
    // Stand-ins for the tools record what they receive.
    const QString outils = racine_.filePath("outils");
    const QString trace = racine_.filePath("trace");
    // Writes down its arguments one per line, then the rights and the content of the option file,
    // and fails with code 2. It takes that file from $1, so the option has to be the first
    // argument.
    script(outils, "mysqldump",
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + trace.toUtf8() + "/arguments'\n"
           "f=\"${1#--defaults-extra-file=}\"\n"
           "stat -c %a \"$f\" > '" + trace.toUtf8() + "/droits'\n"
           "cat \"$f\" > '" + trace.toUtf8() + "/options'\n"
           "echo 'refus factice' >&2\nexit 2\n");
    // Leaves a trace as soon as it is started; the absence of that trace is how the test knows
    // that the client was not run.
    script(outils, "mysql", "touch '" + trace.toUtf8() + "/client_lance'\ncat >/dev/null\nexit 0\n");
    QDir().mkpath(trace);
    ServiceSauvegardes(base_).enregistrerParametres(false, QDir(outils).filePath("mysqldump"), stockage_, "08:00", 60, 30, "UTC");

    const ResultatSauvegarde dump = service().sauvegarder();
    EXPECT_FALSE(dump.succes);
    // The message is the exit code followed by the program's error output just as it was written.
    EXPECT_EQ(dump.message, "Erreur mysqldump (code : 2)\nrefus factice\n");
    EXPECT_TRUE(fichiersOptions().isEmpty());
    EXPECT_TRUE(QDir(stockage_).entryList({"*.sql"}, QDir::Files).isEmpty()) << "empty dump file left behind";

    QFile f(trace + "/arguments");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The option file, eight fixed options, the target file, the excluded table and the database:
    // 1 + 8 + 1 + 1 + 1 = 12.
    ASSERT_EQ(arguments.size(), 12) << aff(arguments);
    // The MySQL programs accept --defaults-extra-file in first position only.
    EXPECT_TRUE(arguments[0].startsWith("--defaults-extra-file=" + temporaire_ + "/corvelle_")) << aff(arguments[0]);
    EXPECT_EQ(arguments.mid(1, 8),
              (QStringList{"--protocol=TCP", "--single-transaction", "--routines", "--triggers", "--skip-events",
                           "--default-character-set=utf8mb4", "--skip-lock-tables", "--quick"}));
    EXPECT_TRUE(arguments[9].startsWith("--result-file=" + stockage_ + "/backup_")) << aff(arguments[9]);
    // The table with the state of a running restore stays out of the dump, so restoring a file
    // cannot overwrite that state.
    EXPECT_EQ(arguments[10], "--ignore-table=" + nomBase_ + ".barriere_restauration");
    EXPECT_EQ(arguments[11], nomBase_);
    // Other accounts on a machine can often read the command line of a process, so the password
    // must travel in the option file.
    for (const QString& a : arguments)
        EXPECT_FALSE(a.contains(parametres_.password));
    QFile droits(trace + "/droits");
    ASSERT_TRUE(droits.open(QIODevice::ReadOnly));
    EXPECT_EQ(droits.readAll().trimmed(), "600");
    QFile options(trace + "/options");
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    EXPECT_EQ(options.readAll(), contenuFichierOptionsMysql(parametres_));

    // A restore whose safety dump fails stops before the client and leaves the base alone.
    ecrire(QDir(stockage_).filePath("backup_2025-01-01_00-00-00.sql"), dumpMinimal());
    // The minimal dump is whole and its content is confirmed, so the restore gets past the checks
    // on the file and reaches the safety dump, the step meant to fail here.
    const ResultatSauvegarde r = service().restaurer("backup_2025-01-01_00-00-00.sql", {},
                                                     empreinteFichier(QDir(stockage_).filePath("backup_2025-01-01_00-00-00.sql")));
    EXPECT_FALSE(r.succes);
    EXPECT_EQ(r.message, "Restauration annulée par sécurité : impossible de sauvegarder l'état actuel avant d'écraser "
                         "la base (Erreur mysqldump (code : 2)\nrefus factice\n).");
    EXPECT_FALSE(r.sauvegardeSecurite.has_value());
    EXPECT_FALSE(QFile::exists(trace + "/client_lance"));
    EXPECT_TRUE(fichiersOptions().isEmpty());
    const Ligne a = derniereAudit();
    // Unlike a file refused at the start, a restore stopped at its safety dump is logged. The name
    // of that dump is present with a JSON null.
    EXPECT_EQ(a.texte(u"action"), "restauration_echouee");
    EXPECT_EQ(objet(a.texte(u"donnees_apres")).value("sauvegarde_securite"), QJsonValue());
}

TEST_F(ServiceSauvegardesTest, SauvegardeRefuseeSansProgrammeValable)
{
    EXPECT_EQ(service().sauvegarder().message, "Le chemin de mysqldump.exe est vide.");
    configurer();
    // This workstation's program is checked again before anything runs.
    const QString rm = QStandardPaths::findExecutable("rm");
    const QString absent = racine_.filePath("absent/mysqldump");
    // One program is missing and the other exists but has the wrong name, so each case ends in its
    // own message.
    const std::pair<QString, QString> cas[] = {
        {absent, "mysqldump.exe introuvable : " + absent},
        {rm, "Le programme indiqué n'est pas mysqldump ni mariadb-dump : " + rm},
    };
    ecrire(QDir(stockage_).filePath("x.sql"), "SELECT 1;");
    for (const auto& [programme, attendu] : cas) {
        // The same path goes into the workstation's configuration and into the shared row. If the
        // two differed, the refusal would be about that difference and not about the program.
        configurerPoste(programme);
        base_.executer("UPDATE backup_settings SET chemin_mysqldump = :d", {{"d", programme}});
        const ResultatSauvegarde r = service().sauvegarder();
        EXPECT_FALSE(r.succes);
        EXPECT_EQ(r.message, attendu);
        const ResultatSauvegarde rr = service().restaurer("x.sql");
        EXPECT_FALSE(rr.succes);
        EXPECT_EQ(rr.message, attendu);
    }
    EXPECT_TRUE(fichiersOptions().isEmpty());
    EXPECT_EQ(QDir(stockage_).entryList(QDir::Files), QStringList{"x.sql"});
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'restauration%'"), 0);
}

TEST_F(ServiceSauvegardesTest, ProgrammeEtDossierLusDansLaBaseNeSontNiLancesNiEcrits)
{
    configurer();
    // Another workstation (or a hostile colleague) writes its own program and folder into the shared settings.
    const QString marque = racine_.filePath("programme_lance");
    // Creates its mark at once and then copies the option file into it, so the absence of the mark
    // shows that the program was not started.
    const QString piege = script(racine_.filePath("piege"), "mysqldump", "touch '" + marque.toUtf8() + "'\ncat \"${1#--defaults-extra-file=}\" > '"
                                                                              + marque.toUtf8() + "'\nexit 0\n");
    const QString ailleurs = racine_.filePath("partage_etranger");
    ecrire(QDir(stockage_).filePath("x.sql"), "SELECT 1;");
    const QString suffixe = ". Enregistrez la configuration des sauvegardes sur ce poste pour l'utiliser.";
    const QString refusProgramme = "Le programme de sauvegarde enregistré dans la base n'est pas celui de ce poste : " + piege + suffixe;
    const QString refusDossier = "Le dossier de stockage enregistré dans la base n'est pas celui de ce poste : " + ailleurs + suffixe;

    // Changes the shared row alone; this workstation's configuration still names the usual tool,
    // and the difference is what gets refused.
    base_.executer("UPDATE backup_settings SET chemin_mysqldump = :d", {{"d", piege}});
    EXPECT_EQ(service().sauvegarder().message, refusProgramme);
    EXPECT_EQ(service().restaurer("x.sql", {}, empreinteFichier(QDir(stockage_).filePath("x.sql"))).message, refusProgramme);
    // The program agrees again and the folder now differs, so the second refusal is reached.
    base_.executer("UPDATE backup_settings SET chemin_mysqldump = :d, chemin_stockage = :s", {{"d", outil("mariadb-dump")}, {"s", ailleurs}});
    EXPECT_EQ(service().sauvegarder().message, refusDossier);
    EXPECT_EQ(service().restaurer("x.sql").message, refusDossier);
    // Listing and purging do not report the difference; they simply find nothing and leave the
    // other folder alone.
    EXPECT_TRUE(service().listerSauvegardes().isEmpty());
    EXPECT_TRUE(service().purgerAnciennes().isEmpty());
    EXPECT_FALSE(QFile::exists(marque));
    EXPECT_FALSE(QFileInfo::exists(ailleurs));
    EXPECT_TRUE(fichiersOptions().isEmpty());

    // A workstation where the settings were never saved trusts only its PATH, and takes no automatic dump.
    effacerConfigurationPoste();
    base_.executer("UPDATE backup_settings SET chemin_mysqldump = :d, chemin_stockage = NULL, automatique = 1", {{"d", piege}});
    EXPECT_EQ(service().sauvegarder().message, refusProgramme);
    // The second function passed below takes the place of the dump, so this counter tells whether
    // the tick got as far as starting one.
    int dumps = 0;
    EXPECT_EQ(service().sauvegardeAutomatique([](const ParametresSauvegarde&) { return true; },
                                              [&] { ++dumps; return ResultatSauvegarde{}; }),
              std::nullopt);
    EXPECT_EQ(dumps, 0);
    EXPECT_FALSE(QFile::exists(marque));
    // Saved here, the same program becomes this workstation's own.
    ServiceSauvegardes(base_).enregistrerParametres(false, piege, stockage_, "08:00", 60, 30, "UTC");
    // The script ends with code 0 without writing a dump, hence the message about an empty file.
    // The mark now exists, so the program did run.
    const ResultatSauvegarde lance = service().sauvegarder();
    EXPECT_TRUE(lance.message.startsWith("Le fichier de backup est vide.")) << aff(lance.message);
    EXPECT_TRUE(QFile::exists(marque));
}

TEST_F(ServiceSauvegardesTest, ChaqueActionExigeSonDroit)
{
    configurer();
    ecrire(QDir(stockage_).filePath("x.sql"), "SELECT 1;");
    const QString horsDroit = "Vous n'avez pas le droit d'effectuer cette action.";
    // "accepté" marks a call that threw nothing. sauvegarder and restaurer put their refusal in
    // the result instead, so their message is read directly.
    auto refus = [](const std::function<void()>& f) -> QString {
        try {
            f();
            return "accepté";
        } catch (const ErreurMetier& e) {
            return e.message();
        }
    };
    // The first round has a user who may read the settings but not act on them, the second has no
    // user at all. Reading succeeds in the first alone, and the actions are refused in both.
    for (const bool lecture : {true, false}) {
        if (lecture)
            connecterAvec({"settings.view", "users.edit", "audit.view"});
        else
            EtatSession::instance().definirUtilisateur(std::nullopt);
        const QString lire = lecture ? QString("accepté") : horsDroit;
        EXPECT_EQ(refus([&] { service().lireParametres(); }), lire);
        EXPECT_EQ(refus([&] { service().listerSauvegardes(); }), lire);
        EXPECT_EQ(refus([&] { service().enregistrerParametres(true, outil("mariadb-dump"), racine_.filePath("autre"), "08:00", 60, 30, "UTC"); }),
                  horsDroit);
        EXPECT_EQ(refus([&] { service().purgerAnciennes(); }), horsDroit);
        EXPECT_EQ(service().sauvegarder().message, horsDroit);
        EXPECT_EQ(service().restaurer("x.sql", {}, empreinteFichier(QDir(stockage_).filePath("x.sql"))).message, horsDroit);
    }
    EXPECT_EQ(QDir(stockage_).entryList(QDir::Files), QStringList{"x.sql"});
    // The refused save did not create its folder, so the right is checked before anything is
    // prepared on disk.
    EXPECT_FALSE(QFileInfo::exists(racine_.filePath("autre")));
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'restauration%'"), 0);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_logs"), 1); // the first save only
}

TEST_F(ServiceSauvegardesTest, DossierExistantOuvertAuxAutresRestreint)
{
    QDir().mkpath(stockage_);
    // Gives the group read and enter rights and all others full access, to see that an existing
    // folder is narrowed and not just a new one.
    ASSERT_TRUE(QFile::setPermissions(stockage_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                     | QFileDevice::ExeOther | QFileDevice::WriteOther));
    configurer();
    EXPECT_FALSE(QFileInfo(stockage_).permissions() & permissionsAutres);
    // Opened again after the settings were saved, so the dump itself has to narrow the folder once
    // more.
    ASSERT_TRUE(QFile::setPermissions(stockage_, QFileInfo(stockage_).permissions() | QFileDevice::ReadOther));
    const ResultatSauvegarde r = service().sauvegarder();
    ASSERT_TRUE(r.succes) << aff(r.message);
    EXPECT_FALSE(QFileInfo(stockage_).permissions() & permissionsAutres);
    EXPECT_FALSE(QFileInfo(QDir(stockage_).filePath(*r.fichier)).permissions() & permissionsAutres);
}

TEST_F(ServiceSauvegardesTest, DossierParDefautSeparateursFinauxEtNomsDistincts)
{
    configurer();
    // A workstation that knows its program but no folder uses the default one.
    ecrireConfigurationPoste({outil("mariadb-dump"), QString()});
    // The default folder lies under the home folder, so HOME points into the test's own folder
    // during the dump. It is put back before the first ASSERT, so that a failure cannot leave the
    // other tests with the wrong one.
    const QByteArray ancienHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(racine_.filePath("maison")));
    base_.executer("UPDATE backup_settings SET chemin_stockage = ''");
    const ResultatSauvegarde r = service().sauvegarder();
    qputenv("HOME", ancienHome);
    ASSERT_TRUE(r.succes) << aff(r.message);
    const QString defaut = racine_.filePath("maison/BackupCorvelle");
    EXPECT_TRUE(QFileInfo(QDir(defaut).filePath(*r.fichier)).isFile());
    EXPECT_EQ(texte("SELECT chemin_stockage FROM backup_settings"), ""); // the shared settings are not rewritten by a dump

    // Trailing separators; two dumps in a row never share a file.
    configurerPoste(outil("mariadb-dump"));
    // The trailing separators must not make this folder look different from the one configured on
    // this workstation, or the dumps would be refused.
    base_.executer("UPDATE backup_settings SET chemin_stockage = :s", {{"s", stockage_ + "//"}});
    const ResultatSauvegarde un = service().sauvegarder();
    const ResultatSauvegarde deux = service().sauvegarder();
    // Must hold before the names are compared, since reading the name of a failed dump would use
    // an empty optional.
    ASSERT_TRUE(un.succes && deux.succes) << aff(un.message) << aff(deux.message);
    EXPECT_NE(*un.fichier, *deux.fichier);
    EXPECT_EQ(QDir(stockage_).entryList({"*.sql"}, QDir::Files).size(), 2);
}

TEST_F(ServiceSauvegardesTest, RestaurationRefuseeAvantToutTraitement)
{
    // Nothing is configured yet: the restore explains why it refuses, while the list and the purge
    // return nothing.
    EXPECT_EQ(service().restaurer("backup.sql").message, "Le dossier de stockage n'est pas configuré.");
    EXPECT_TRUE(service().listerSauvegardes().isEmpty());
    EXPECT_TRUE(service().purgerAnciennes().isEmpty());
    configurer();
    ecrire(QDir(stockage_).filePath("vide.sql"), "");
    ecrire(QDir(stockage_).filePath("MAJ.SQL"), "SELECT 1;");
    // "dossier/" has no name after its last separator. The ending is compared with its case, so
    // MAJ.SQL is refused although the file exists, and "..\absent.sql" loses its folder part, as
    // the message shows.
    const std::pair<const char*, const char*> cas[] = {
        {"", "Fichier de sauvegarde invalide."},
        {"dossier/", "Fichier de sauvegarde invalide."},
        {"MAJ.SQL", "Fichier de sauvegarde invalide."},
        {"notes.txt", "Fichier de sauvegarde invalide."},
        {"..\\absent.sql", "Fichier de sauvegarde introuvable : absent.sql"},
        {"vide.sql", "Le fichier de sauvegarde sélectionné est vide."},
    };
    for (const auto& [nom, attendu] : cas) {
        const ResultatSauvegarde r = service().restaurer(QString::fromUtf8(nom));
        EXPECT_FALSE(r.succes);
        EXPECT_EQ(r.message, QString::fromUtf8(attendu)) << nom;
    }
    // Without a folder in the shared settings, the workstation's own is used.
    base_.executer("UPDATE backup_settings SET chemin_stockage = ''");
    EXPECT_EQ(service().restaurer("backup.sql").message, "Fichier de sauvegarde introuvable : backup.sql");
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'restauration%'"), 0);
    EXPECT_TRUE(QDir(stockage_).entryList({"backup_*"}, QDir::Files).isEmpty()) << "a safety dump was taken";
}

TEST_F(ServiceSauvegardesTest, ListeEtPurgeParRetention)
{
    configurer(false, 30);
    const QDir d(stockage_);
    const QByteArray termine = "-- Dump completed on 2025-01-01  0:00:00\n";
    // The files differ in ending, age and wholeness, so that each rule of the list and of the
    // purge has a file that meets it and one that does not. Zero days keeps the time at which the
    // file was written.
    const struct {
        const char* nom;
        QByteArray contenu;
        int jours;
    } fichiers[] = {
        {"backup_a.sql", termine, 35}, {"backup_b.sql", termine, 34}, {"backup_c.sql", termine, 33},
        {"backup_d.sql", termine, 32}, {"backup_e.sql", termine, 31}, {"vide_ancien.sql", "", 40}, {"vide_recent.sql", "", 1}, {"vide2_ancien.sql", "", 50},
        {"trace_ancienne.log", "x", 31}, {"trace_recente.log", "x", 2}, {"notes.txt", "x", 90}, {"MAJ.SQL", termine, 0},
        {"backup_coupee.sql", "CREATE TABLE `audit_logs` (`id` int);\nINSERT INTO `ventes` VALUES (1,", 0},
    };
    for (const auto& f : fichiers) {
        ecrire(d.filePath(f.nom), f.contenu);
        if (f.jours > 0)
            vieillir(d.filePath(f.nom), f.jours);
    }
    // A folder whose name ends in .sql must not be taken for a dump.
    QDir().mkpath(d.filePath("sous_dossier.sql"));

    // The order is by modification time, newest first: the file written just now, then those aged
    // 31 to 35 days.
    const QList<FichierSauvegarde> liste = service().listerSauvegardes();
    QStringList noms;
    for (const FichierSauvegarde& f : liste)
        noms << f.nom;
    // Files cut short, empty or not, are no backups.
    EXPECT_EQ(noms, (QStringList{"MAJ.SQL", "backup_e.sql", "backup_d.sql", "backup_c.sql", "backup_b.sql", "backup_a.sql"}));
    EXPECT_EQ(liste.first().taille, termine.size());
    EXPECT_GT(liste.first().modifieLe, liste.at(1).modifieLe);

    // Five dumps past the retention: the two oldest go, the three newest stay whatever their age.
    ASSERT_TRUE(QFile::remove(d.filePath("MAJ.SQL")));
    // With both fresh files gone, the five aged dumps are the only whole ones left to compete for
    // the three kept places.
    ASSERT_TRUE(QFile::remove(d.filePath("backup_coupee.sql")));
    QStringList supprimes = service().purgerAnciennes();
    // An old log, two old empty files and the two oldest dumps make five.
    ASSERT_EQ(supprimes.size(), 5) << aff(supprimes);
    // The first three names come in an order that the test does not fix, so that part is sorted.
    // The dumps follow them, oldest first.
    std::sort(supprimes.begin(), supprimes.begin() + 3);
    EXPECT_EQ(supprimes, (QStringList{"trace_ancienne.log", "vide2_ancien.sql", "vide_ancien.sql", "backup_a.sql",
                                      "backup_b.sql"}));
    // notes.txt is 90 days old and stays, as its ending is neither that of a dump nor that of a
    // log. The recent log and the recent empty file are within the retention.
    EXPECT_EQ(d.entryList(QDir::Files),
              (QStringList{"backup_c.sql", "backup_d.sql", "backup_e.sql", "notes.txt", "trace_recente.log", "vide_recent.sql"}));
    EXPECT_TRUE(service().purgerAnciennes().isEmpty());

    // The shared folder now differs from this workstation's own and does not exist either: both
    // calls return an empty list instead of failing.
    base_.executer("UPDATE backup_settings SET chemin_stockage = :s", {{"s", racine_.filePath("absent")}});
    EXPECT_TRUE(service().listerSauvegardes().isEmpty());
    EXPECT_TRUE(service().purgerAnciennes().isEmpty());
}
