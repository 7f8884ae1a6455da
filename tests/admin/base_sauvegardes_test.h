/*
 * Isolates each backup test in its own database, storage folder, temporary folder and workstation
 * settings, then undoes it all. SetUp creates the database and the few tables needed from the
 * reference schema, redirects TMPDIR and the settings path, and logs in a user with the
 * synchronisation right. Tests then choose the dump program, either the real one through
 * `configurer` or any program through `configurerPoste`, for instance one made by `script`.
 * TearDown must wait for background work before it removes what that work uses.
 */
#pragma once

#include <QThreadPool>

#include "admin/services/service_sauvegardes.h"
#include "admin/services/service_sauvegardes_poste.h"
#include "admin/services/service_schema.h"
#include "core/donnees/async.h"
#include "core/session/etat_session.h"
#include "support/base_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Renders any value as text with GoogleTest's own printer, for use in failure messages.
template <class T> std::string aff(const T& v) { return ::testing::PrintToString(v); }

// Each test on a database of its own holding the backup settings, the audit
// log and the accounts (the tables a dump of the suite always creates), a private storage folder and a private temporary folder (TMPDIR)
// where the option files land.
class BaseSauvegardesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(racine_.isValid());
        static int compteur = 0;
        // The process id separates runs going on at the same time, the counter separates tests
        // within one process.
        nomBase_ = QStringLiteral("t_sauv_%1_%2").arg(QCoreApplication::applicationPid()).arg(++compteur);
        parametres_ = creerBaseVide(nomBase_);
        base_.connecter(parametres_);
        // The CREATE statements come from the reference schema itself, so these tables follow its
        // changes without a copy here.
        const QJsonObject tables = lireSchemaReference().value(QStringLiteral("tables")).toObject();
        for (const char* table : {"backup_settings", "audit_logs", "users", "groups", "barriere_restauration"})
            base_.executer(tables.value(QLatin1String(table)).toObject().value(QStringLiteral("create")).toString());
        temporaire_ = racine_.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temporaire_));
        // Kept for TearDown. `qgetenv` returns a null array when the variable is not set, which
        // differs from an empty one.
        ancienTmp_ = qgetenv("TMPDIR");
        // The environment belongs to the whole process and is inherited by the programs it starts,
        // so a dump launched by a test sees this folder too.
        qputenv("TMPDIR", QFile::encodeName(temporaire_));
        stockage_ = racine_.filePath(QStringLiteral("sauvegardes"));
        // This workstation's own settings, private to the test.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, racine_.filePath(QStringLiteral("config")));
        connecterAvec({QStringLiteral("system.sync")});
    }

    // Sets the session user directly; no row is written to `users`, so the id need not exist
    // there.
    static void connecterAvec(const QStringList& droits, qint64 id = 1)
    {
        UtilisateurConnecte u;
        u.id = id;
        u.nomGroupe = QStringLiteral("Informatique");
        for (const QString& d : droits)
            u.droits.insert(d);
        EtatSession::instance().definirUtilisateur(u);
    }

    // The workstation's program and folder, as a save of the settings here leaves them.
    void configurerPoste(const QString& programme)
    {
        ecrireConfigurationPoste({programme, stockage_});
    }

    void TearDown() override
    {
        // Jobs still running in the pool may use the database or the folders, so they must end
        // before either goes away.
        poolTravaux().waitForDone();
        // Restores the exact earlier state: a variable that was not set is removed, not left
        // empty.
        if (ancienTmp_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", ancienTmp_);
        // The fixture's connection is closed before its database is dropped.
        base_.deconnecter();
        supprimerBase(nomBase_);
        EtatSession::instance().definirUtilisateur(std::nullopt);
    }

    // Finds a program on the PATH. If it is missing, the test is marked failed but goes on with an
    // empty path, since EXPECT does not stop it.
    static QString outil(const char* nom)
    {
        const QString chemin = QStandardPaths::findExecutable(QLatin1String(nom));
        EXPECT_FALSE(chemin.isEmpty()) << nom << " est introuvable";
        return chemin;
    }

    // Saves the settings with the real mariadb-dump and the private storage folder.
    void configurer(bool automatique = false, std::optional<int> retention = 30)
    {
        // Goes through the service, so the session user needs the right to save these settings,
        // and its validation applies.
        ServiceSauvegardes(base_).enregistrerParametres(automatique, outil("mariadb-dump"), stockage_,
                                                         QStringLiteral("08:00"), 60, retention,
                                                         QStringLiteral("Africa/Abidjan"));
    }

    // Lists the option files present in the private temporary folder; hidden ones are included, so
    // a name starting with a dot is not overlooked.
    QStringList fichiersOptions() const
    {
        return QDir(temporaire_).entryList({QStringLiteral("*.cnf")}, QDir::Files | QDir::Hidden);
    }

    // An executable shell script named `nom` in `dossier`.
    static QString script(const QString& dossier, const QString& nom, const QByteArray& corps)
    {
        QDir().mkpath(dossier);
        const QString chemin = QDir(dossier).filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\n" + corps);
        // Closed before use: the content must be flushed, and Linux refuses to execute a file that
        // is still open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return chemin;
    }

    // Writes a file, creating its folder and replacing any earlier content. A failed ASSERT leaves
    // only this helper; the calling test continues.
    static void ecrire(const QString& chemin, const QByteArray& contenu)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenu);
    }

    // First column of the first row; no row and NULL both give an empty string.
    QString texte(const QString& sql) { return base_.requete(sql).value(0).valeurA(0).value_or(QString()); }

    // Declared first, so destroyed last: the folder is deleted from disk after the other members
    // are gone.
    QTemporaryDir racine_;
    QString nomBase_;
    ParametresConnexion parametres_;
    BaseDonnees base_;
    QString temporaire_;
    QString stockage_;
    QByteArray ancienTmp_;
};
