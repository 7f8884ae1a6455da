/*
 * Runs the document service against a test database and two temporary folders, one serving as the
 * service's file root and the other holding the source files handed to it. The tests insert their
 * own lease row, call the service, then check both sides of the result: the table rows and the
 * files on disk. Rights belong to the session and are switched with connecterAvec between calls,
 * so a test has to go back to droitsImmo before its next permitted operation. Refusals are
 * compared by their exact French message.
 */
#include "realestate/base_immo_test.h"
#include "realestate/services/documents_immo.h"
#include "realestate/services/service_locations.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class DocumentsTest : public BaseImmoTest {
protected:
    // Declared before service on purpose: members are initialised in declaration order and service
    // takes racine's path. Both folders are removed with the fixture, which GoogleTest builds anew
    // for each test, so no file passes from one test to another.
    QTemporaryDir racine, sources;
    ServiceDocumentsImmo service{base(), racine.path()};

    // Sizes the file with resize instead of writing content, so a file just over the limit needs
    // no buffer. WriteOnly truncates an existing file, which lets several cases ask for "a.pdf"
    // again.
    QString fichier(const QString& nom, qint64 taille = 10)
    {
        const QString chemin = QDir(sources.path()).filePath(nom);
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.resize(taille);
        return chemin;
    }
    // Inserts the lease by SQL alone, so no contract row comes with it; SignatureDuContrat relies
    // on that for its first refusal.
    qint64 location()
    {
        return inserer("INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut, statut) VALUES ('LOC-T', 1, 1, "
                       "'2025-01-01', 'actif')");
    }
    QString ajouter(qint64 id, const QString& source, std::optional<QString> libelle = std::nullopt, const QString& type = "autre")
    {
        return service.ajouterDocument("location", id, source, libelle, type);
    }
    // Builds a blank 480 x 200 PNG in memory and wraps it as a data URI. The size matters: the
    // signature test reads the stored file back and compares it.
    static QString signaturePng()
    {
        QImage image(480, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QByteArray png;
        QBuffer tampon(&png);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }
};

TEST_F(DocumentsTest, AjoutEtRefus)
{
    const qint64 l = location();
    EXPECT_EQ(refus([&] { service.ajouterDocument("maison", l, fichier("a.pdf"), {}, "autre"); }), "Cible de document inconnue.");
    // The right is the session's, whatever the screen believes.
    connecterAvec({"immobilier.locations.view"});
    EXPECT_EQ(refus([&] { ajouter(l, fichier("a.pdf")); }), refusDroit);
    // A right on properties opens nothing on a lease's documents, not even the list.
    connecterAvec({"immobilier.biens.manage"});
    EXPECT_EQ(refus([&] { service.listerDocuments("location", l); }), refusDroit);
    connecterAvec(droitsImmo);
    EXPECT_EQ(refus([&] { ajouter(l, fichier("a.pdf"), {}, "Photo"); }), "Type de document invalide.");
    EXPECT_EQ(refus([&] { ajouter(l, fichier("a.pdf"), QString(256, u'l')); }), "Le libellé est trop long.");
    EXPECT_EQ(refus([&] { ajouter(l, QDir(sources.path()).filePath("absent.pdf")); }), "Fichier introuvable.");
    // One byte over the limit is refused, while BAIL.PDF below has exactly tailleMax bytes and is
    // accepted: the bound is inclusive.
    EXPECT_EQ(refus([&] { ajouter(l, fichier("gros.pdf", ServiceDocumentsImmo::tailleMax + 1)); }),
              "Le fichier ne doit pas dépasser 10 Mo.");
    EXPECT_EQ(refus([&] { ajouter(999999, fichier("a.pdf")); }), "Élément introuvable.");
    // The task right is added so that the expected answer is the missing element and not
    // refusDroit.
    connecterAvec(droitsImmo + QStringList{"taches.manage"});
    EXPECT_EQ(refus([&] { service.ajouterDocument("tache", 1, fichier("a.pdf"), {}, "autre"); }), "Élément introuvable.")
        << "the tasks' table may be missing";
    connecterAvec(droitsImmo);
    // The upper-case "page.HTM" checks that letter case does not get an extension past the ban.
    QStringList refusees{"page.HTM", "outil.exe"};
    if (ServiceDocuments::extensionsInterdites().contains(".hta"))
        refusees << "app.hta";
    for (const QString& nom : refusees)
        EXPECT_EQ(refus([&] { ajouter(l, fichier(nom)); }), "Ce type de fichier est interdit.") << nom.toStdString();
    // After all these refusals neither a row nor a file may remain. The folder itself may exist,
    // as long as it is empty.
    EXPECT_EQ(compter("im_documents"), 0);
    EXPECT_FALSE(QDir(racine.path()).exists("immobilier/documents") && !QDir(racine.filePath("immobilier/documents")).isEmpty());

    EXPECT_EQ(ajouter(l, fichier("BAIL.PDF", ServiceDocumentsImmo::tailleMax), QStringLiteral("  ")), "Document ajouté.");
    EXPECT_EQ(ajouter(l, fichier("sansextension"), QStringLiteral(" Bail signé ")), "Document ajouté.");
    // The list comes newest first: docs[0] is "sansextension", docs[1] is "BAIL.PDF". The stored
    // name ends after its digits when the source has no extension, and ".PDF" is stored in lower
    // case. A label of spaces becomes NULL, and " Bail signé " loses its outer spaces.
    const Lignes docs = service.listerDocuments("location", l);
    ASSERT_EQ(docs.size(), 2);
    EXPECT_TRUE(docs[0][u"chemin_fichier"].contains(QRegularExpression("^immobilier/documents/doc_[0-9]+$")));
    EXPECT_EQ(docs[0][u"libelle"], "Bail signé");
    EXPECT_TRUE(docs[1][u"chemin_fichier"].endsWith(".pdf"));
    EXPECT_TRUE(docs[1].estNul(u"libelle"));
    EXPECT_EQ(docs[1][u"par"], "Kouassi");
    EXPECT_EQ(QFileInfo(service.fichiers().cheminAbsolu(docs[1][u"chemin_fichier"])).size(), ServiceDocumentsImmo::tailleMax);
}

TEST_F(DocumentsTest, Suppressions)
{
    const qint64 l = location();
    ajouter(l, fichier("a.pdf"));
    const Ligne d = service.listerDocuments("location", l).first();
    // The path is resolved before the deletion, since the row that holds it is gone afterwards.
    const QString copie = service.fichiers().cheminAbsolu(d[u"chemin_fichier"]);
    connecterAvec({"immobilier.locations.view"});
    EXPECT_EQ(refus([&] { service.supprimerDocument(lireEntier(d[u"id"])); }), refusDroit);
    connecterAvec(droitsImmo);
    EXPECT_EQ(service.supprimerDocument(lireEntier(d[u"id"])), "Document supprimé.");
    EXPECT_FALSE(QFile::exists(copie));
    EXPECT_EQ(refus([&] { service.supprimerDocument(lireEntier(d[u"id"])); }), "Document introuvable.");

    // A stored path leaving the files folder deletes nothing outside it.
    const QString dehors = fichier("victime.txt");
    // One path climbs with "../" and the other is absolute. In both cases the row is deleted with
    // the usual message and the file stays.
    for (const QString& chemin : {QStringLiteral("../") + QDir(racine.path()).relativeFilePath(dehors), dehors}) {
        // The four backslashes are two in the C++ string and one once SQL has read the literal, so
        // the stored type is App\Models\ImLocation.
        const qint64 id = inserer("INSERT INTO im_documents (documentable_type, documentable_id, type, chemin_fichier, version, "
                                  "depose_par_id) VALUES ('App\\\\Models\\\\ImLocation', :l, 'autre', :c, 1, 7)",
                                  {{"l", l}, {"c", chemin}});
        EXPECT_EQ(service.supprimerDocument(id), "Document supprimé.");
        EXPECT_TRUE(QFile::exists(dehors)) << chemin.toStdString();
    }
    // A row attached to a type the service does not handle is answered as if it did not exist.
    const qint64 inconnu = inserer("INSERT INTO im_documents (documentable_type, documentable_id, type, chemin_fichier, version, "
                                   "depose_par_id) VALUES ('App\\\\Models\\\\Autre', 1, 'autre', 'x', 1, 7)");
    EXPECT_EQ(refus([&] { service.supprimerDocument(inconnu); }), "Document introuvable.");
}

TEST_F(DocumentsTest, SignatureDuContrat)
{
    const qint64 l = location();
    const QDir signatures(racine.filePath("immobilier/signatures"));
    EXPECT_EQ(refus([&] { service.signerContratLocation(l, signaturePng()); }), "Aucun contrat généré pour cette location.");
    EXPECT_FALSE(signatures.exists() && !signatures.isEmpty()) << "no contract, no file";
    // With a contract in place, the refusals that follow can only come from the image data.
    inserer("INSERT INTO im_contrats (location_id, reference, clauses, statut_signature) VALUES (:l, 'CTR-LOC-T', '', 'genere')",
            {{"l", l}});
    for (const QString& mauvais : {QStringLiteral("data:image/jpeg;base64,AAAA"), QStringLiteral("")})
        EXPECT_EQ(refus([&] { service.signerContratLocation(l, mauvais); }),
                  "Signature invalide (format attendu : image PNG en base64).");
    // The prefix is right here, so the format check passes and the refusal comes from the payload,
    // whose "@" characters are not base64.
    EXPECT_EQ(refus([&] { service.signerContratLocation(l, "data:image/png;base64,@@@ pas du base64"); }), "Signature illisible.");
    EXPECT_EQ(service.signerContratLocation(l, signaturePng()), "Contrat signé électroniquement.");
    EXPECT_EQ(texte("SELECT CONCAT(statut_signature, '|', signe_le IS NOT NULL) FROM im_contrats"), "signe|1");
    // Signing also files the image among the lease's documents, under a fixed label.
    const Ligne d = service.listerDocuments("location", l).first();
    EXPECT_EQ(d[u"libelle"], "Signature électronique du contrat");
    const QImage relue(service.fichiers().cheminAbsolu(d[u"chemin_fichier"]));
    EXPECT_EQ(relue.size(), QSize(480, 200));
}

} // namespace
