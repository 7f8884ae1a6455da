#include "core/session/stockage_securise.h"

#include "support/base_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t droits(const QString& chemin)
{
    struct stat s {};
    if (stat(QFile::encodeName(chemin).constData(), &s) != 0)
        return mode_t(-1);
    return s.st_mode & 07777;
}

} // namespace

// Without a keyring, values go to a file only its owner can open, in a folder
// only he can open, whatever the umask and whatever was there before.
TEST(StockageTrousseau, RepliReserveAuProprietaire)
{
    QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const mode_t ancien = umask(0);
    const QString dossier = QDir(configuration.path()).filePath(QStringLiteral("Corvelle"));
    ASSERT_EQ(StockageTrousseau::cheminFichierRepli(), QDir(dossier).filePath(QStringLiteral("stockage_poste.json")));

    StockageTrousseau stockage(QStringLiteral("CorvelleTest"));
    stockage.ecrire(QStringLiteral("cle"), QStringLiteral("secret"));
    if (!stockage.enRepli()) {
        umask(ancien);
        GTEST_SKIP() << "un trousseau répond sur ce poste";
    }
    EXPECT_EQ(droits(dossier), mode_t(0700));
    EXPECT_EQ(droits(StockageTrousseau::cheminFichierRepli()), mode_t(0600));
    EXPECT_EQ(stockage.lire(QStringLiteral("cle")), QStringLiteral("secret"));

    // A folder left open by an earlier version is closed again.
    ASSERT_TRUE(QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                   | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    stockage.ecrire(QStringLiteral("autre"), QStringLiteral("valeur"));
    EXPECT_EQ(droits(dossier), mode_t(0700));
    umask(ancien);
}
