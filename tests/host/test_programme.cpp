// The real corvelle_desktop without its application library.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Programme, SansBibliothequeDeLApplication)
{
    // A copy of the program in a folder without data/.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString copie = dossier.filePath(QStringLiteral("corvelle_desktop"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVELLE_PROGRAMME), copie));
    QFile::setPermissions(copie, QFile::permissions(copie) | QFileDevice::ExeOwner);

    QProcess programme;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dossier.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dossier.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("CORVELLE_DATA_DIR"));
    programme.setProcessEnvironment(env);
    programme.start(copie, {QStringLiteral("--un-argument")});
    ASSERT_TRUE(programme.waitForFinished(30000));
    EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programme.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(programme.readAllStandardError()).contains(QStringLiteral("Bibliothèque de l'application introuvable")));
}
