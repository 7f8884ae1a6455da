/*
 * Exercises a service that keeps a company's stamp and signature images, using a database for the
 * stored paths and temporary folders for the files. Each check acts through the service, then
 * reads the result back from the company row, from the disk or through the service itself, so the
 * row and the file must agree. Refusals are compared by their exact message. A second test covers
 * which payslips count as electronically signed.
 */
#include "hr/services/service_cachet_signature.h"

#include "hr/paie/outils_test_paie.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class CachetSignatureTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The base fixture must run first, since the lines below use its database and session.
        TestAvecBase::SetUp();
        viderTablesPaie(base());
        connecterAvec(droitsPaie);
        if (base().requete(QStringLiteral("SELECT id FROM societes")).isEmpty())
            base().executer(QStringLiteral("INSERT INTO societes (nom) VALUES ('Test')"));
        // The company row may already exist with values in it, so the three columns are cleared
        // and each test starts with no image and no name.
        base().executer(QStringLiteral("UPDATE societes SET cachet = NULL, signature_responsable = NULL, nom_responsable_signature = NULL"));
    }
    void TearDown() override { deconnecter(); }
    // Writes a file of exactly the given size, filled with the letter x, so only its name and size
    // matter. The file closes when f goes out of scope, which puts the bytes on disk before the
    // service reads them.
    QString source(const QString& nom, qint64 taille)
    {
        const QString chemin = sources.filePath(nom);
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(taille, 'x'));
        return chemin;
    }
    // A column name cannot be a bound parameter, hence the arg(); pass only literal names. SQL
    // NULL comes back as the text "NULL".
    QString colonne(const char* c) { return valeurSql(base(), QStringLiteral("SELECT %1 FROM societes ORDER BY id LIMIT 1").arg(QLatin1String(c))); }
    // Declared before the service because members are initialised in this order and the service's
    // initialiser reads fichiers.path().
    QTemporaryDir fichiers, sources;
    ServiceCachetSignature service{base(), ServiceDocuments(fichiers.path())};
};

TEST_F(CachetSignatureTest, ImagesEtNom)
{
    struct Cas { QString fichier; qint64 taille; QString refus; };
    // One byte over the limit is refused here; the exact limit is accepted further down, so the
    // bound is inclusive.
    const Cas cas[] = {{"a.png", ServiceCachetSignature::tailleMaxImage + 1, "L'image ne doit pas dépasser 2 Mo."},
                       {"a.bmp", 10, "Le fichier doit être une image (jpg, png, webp ou gif)."},
                       {"a.svg", 10, "Le fichier doit être une image (jpg, png, webp ou gif)."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.enregistrerCachetSignature(source(c.fichier, c.taille), std::nullopt, std::nullopt); }), c.refus);
    EXPECT_EQ(refus([&] { service.enregistrerCachetSignature(sources.filePath("absent.png"), std::nullopt, std::nullopt); }),
              QStringLiteral("Fichier introuvable."));
    // None of the refused calls may have touched the row.
    EXPECT_EQ(colonne("cachet"), QStringLiteral("NULL"));

    // The upper-case extension is accepted and stored as .jpg, and the spaces around the name are
    // trimmed.
    EXPECT_EQ(service.enregistrerCachetSignature(source("b.JPG", ServiceCachetSignature::tailleMaxImage), std::nullopt, QStringLiteral(" Mme A ")),
              QStringLiteral("Cachet / signature enregistrés."));
    const QString premier = colonne("cachet");
    EXPECT_TRUE(premier.startsWith(QStringLiteral("uploads/societe/")) && premier.endsWith(QStringLiteral(".jpg"))) << premier.toStdString();
    EXPECT_TRUE(premier.contains(QStringLiteral("_cachet_")));
    EXPECT_TRUE(QFile::exists(QDir(fichiers.path()).filePath(premier)));
    EXPECT_EQ(colonne("nom_responsable_signature"), QStringLiteral("Mme A"));
    // Replacing the stamp deletes the old file; a blank name changes nothing.
    service.enregistrerCachetSignature(source("c.png", 20), std::nullopt, QStringLiteral("  "));
    EXPECT_NE(colonne("cachet"), premier);
    EXPECT_FALSE(QFile::exists(QDir(fichiers.path()).filePath(premier)));
    EXPECT_EQ(colonne("nom_responsable_signature"), QStringLiteral("Mme A"));
    EXPECT_EQ(refus([&] { service.enregistrerCachetSignature(std::nullopt, std::nullopt, QString(256, u'n')); }),
              QStringLiteral("Le nom du responsable est trop long."));

    service.enregistrerCachetSignature(std::nullopt, source("s.png", 30), std::nullopt);
    ImagesSignature i = service.chargerImages();
    // The sizes tell the images apart: 20 bytes from c.png, 30 from s.png. The stamp is still
    // there because nullopt in the signature call left it alone.
    EXPECT_EQ(i.cachet->size(), 20);
    EXPECT_EQ(i.signature->size(), 30);
    EXPECT_EQ(service.supprimerImage(QStringLiteral("signature_responsable")), QStringLiteral("Fichier supprimé."));
    EXPECT_EQ(colonne("signature_responsable"), QStringLiteral("NULL"));
    EXPECT_FALSE(service.chargerImages().signature);
    // The column "nom" does exist in the table, so this shows that the service checks the field
    // against its own accepted names.
    EXPECT_EQ(refus([&] { service.supprimerImage(QStringLiteral("nom")); }), QStringLiteral("Champ invalide."));

    // A stored path leaving the files folder is neither read nor deleted.
    const QString dehors = source("dehors.png", 5);
    // The two temporary folders are siblings, so "../", the source folder's name and the file name
    // lead from the files folder to a file that really exists.
    base().executer(QStringLiteral("UPDATE societes SET cachet = :c"), {{"c", QStringLiteral("../") + QFileInfo(dehors).dir().dirName() + QStringLiteral("/dehors.png")}});
    EXPECT_FALSE(service.chargerImages().cachet);
    service.supprimerImage(QStringLiteral("cachet"));
    EXPECT_TRUE(QFile::exists(dehors));
}

TEST_F(CachetSignatureTest, BulletinsSignes)
{
    EXPECT_TRUE(service.listerBulletinsSignes({}).isEmpty());
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        const qint64 e = employeDirect(base(), QStringLiteral("S%1").arg(i));
        // Only the payslip with i == 1 gets the status "signe"; the other two keep NULL and must
        // be left out of the set.
        ids << insererId(base(), QStringLiteral("INSERT INTO rh_bulletins_paie (employe_id, periode, statut, signature_electronique_statut) VALUES (:e, '2024-02', 'valide', :s)"),
                         {{"e", e}, {"s", i == 1 ? QVariant("signe") : QVariant()}});
    }
    EXPECT_EQ(service.listerBulletinsSignes(ids), QSet<qint64>{ids[1]});
}

} // namespace
