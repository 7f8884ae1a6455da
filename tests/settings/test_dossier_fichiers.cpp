/*
 * Saves the shared files folder and checks that three places agree: the folder on disk, the key in
 * the storage, and the path that dossierFichiers() returns. An accepted path changes all of them
 * at once, while a refused one leaves the saved key and the current path alone. The current path
 * lives outside the fixture, so it is reset before and after each test.
 */
#include "settings/ecrans/enregistrement_dossier_fichiers.h"

#include "core/donnees/dossier_fichiers.h"
#include "settings/outils_test_reglages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DossierFichiers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No right at all: belonging to this group is enough to change the folder.
        connecterAvec({}, QStringLiteral("SYSTEME"));
        definirReglageDossierFichiers(std::nullopt);
        ASSERT_TRUE(temp.isValid());
    }
    void TearDown() override
    {
        definirReglageDossierFichiers(std::nullopt);
        deconnecter();
    }
    // A path of exactly n characters under the temporary folder.
    QString cheminDe(int n) const
    {
        // The padding fills up to n, so n must be at least the length of the temporary path plus
        // 2.
        QString c = temp.path() + QStringLiteral("/d");
        return c + QString(n - c.size(), u'x');
    }
    QTemporaryDir temp;
    StockageMemoire stockage;
};

TEST_F(DossierFichiers, DossierCreeAvecSesParentsPuisAppliqueAussitot)
{
    // The parent "partage" does not exist either, and the name mixes a space, an apostrophe and
    // accents.
    const QString dossier = temp.path() + QStringLiteral("/partage/corvelle l'été");
    EXPECT_EQ(enregistrerDossierFichiers(stockage, QStringLiteral("  ") + dossier + QStringLiteral(" ")),
              QStringLiteral("Dossier des fichiers enregistré : ") + dossier);
    EXPECT_TRUE(QDir(dossier).exists());
    // Hidden entries are counted too: checking that the folder is writable must leave nothing
    // behind.
    EXPECT_TRUE(QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(stockage.lire(cleDossierFichiers), dossier);
    EXPECT_EQ(dossierFichiers(), dossier);

    // Blanks only: back to the local default, key removed.
    EXPECT_EQ(enregistrerDossierFichiers(stockage, QStringLiteral("   ")), QStringLiteral("Dossier local par défaut rétabli."));
    EXPECT_FALSE(stockage.lire(cleDossierFichiers));
    EXPECT_EQ(dossierFichiers(), dossierDocumentsParDefaut());
}

TEST_F(DossierFichiers, CheminsRefusesNeChangentRien)
{
    enregistrerDossierFichiers(stockage, temp.path());
    // 260 characters is the longest path accepted; 261 is refused below. The temporary folder is
    // then saved again, so the loop has a known value to compare with.
    EXPECT_NO_THROW(enregistrerDossierFichiers(stockage, cheminDe(260)));
    enregistrerDossierFichiers(stockage, temp.path());

    QFile fichier(temp.path() + QStringLiteral("/fichier"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    struct Cas { QString chemin; QString debut; };
    // Only the start of each message is compared, because the last one continues with details in
    // brackets.
    const Cas cas[] = {
        {cheminDe(261), QStringLiteral("Chemin invalide.")},
        {temp.path() + QStringLiteral("/a") + QChar(0) + QStringLiteral("b"), QStringLiteral("Chemin invalide.")},
        // A folder that cannot be created: its parent is a file.
        {fichier.fileName() + QStringLiteral("/sous"),
         QStringLiteral("Le dossier n'est pas accessible en écriture depuis ce poste (")},
    };
    for (const Cas& c : cas) {
        EXPECT_TRUE(refus([&] { enregistrerDossierFichiers(stockage, c.chemin); }).startsWith(c.debut)) << c.chemin.size();
        EXPECT_EQ(stockage.lire(cleDossierFichiers), temp.path());
        EXPECT_EQ(dossierFichiers(), temp.path());
    }
    // The path that is too long was refused without creating its folder.
    EXPECT_FALSE(QDir(cheminDe(261)).exists());
}

TEST_F(DossierFichiers, ReserveAuGroupeSysteme)
{
    // The default group of connecterAvec() is not the system one, and a settings right does not
    // make up for it.
    connecterAvec({QStringLiteral("settings.view")});
    EXPECT_EQ(refus([&] { enregistrerDossierFichiers(stockage, temp.path()); }), refusDroit);
    EXPECT_FALSE(stockage.lire(cleDossierFichiers));
}

} // namespace
