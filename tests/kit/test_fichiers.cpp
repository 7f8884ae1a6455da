/*
 * Exercises the document helpers on real files and processes: date texts, paths confined to a root
 * folder, file names, external programs, stored documents, signatures and pictures. Tests that
 * need files work in temporary folders, filled by ecrire where plain bytes are enough, and
 * expected refusals are turned into text by messageErreur so that the exact message can be
 * compared. ServiceDocuments returns paths relative to its root when it stores something, and the
 * tests pass them back to cheminAbsolu to open the result. The process tests rely on the POSIX
 * programs printf, sh and sleep.
 */
#include "kit/documents/fichiers.h"
#include "kit/documents/image_stockee.h"
#include "kit/documents/processus.h"
#include "kit/documents/service_documents.h"
#include "kit/documents/signature_png.h"

#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Returns an empty text when nothing is thrown. The prefix "autre : " marks an exception that is
// not an ErreurMetier, so an error of the wrong type cannot pass a comparison with the exact
// message.
QString messageErreur(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ErreurMetier& e) {
        return e.message();
    } catch (const std::exception& e) {
        return u8("autre : ") + QString::fromUtf8(e.what());
    }
    return {};
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper only, not
// the calling test. The file is closed on return, so the caller can read the bytes at once.
void ecrire(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

} // namespace

TEST(FormaterDateFr, Positions)
{
    // The parts are taken by position: the year from characters 0 to 3, the month from 5 and 6,
    // the day from 8 and 9. That is why "abcdefghij" gives "ij/fg/abcd". Fewer than ten characters
    // give an empty text, and an incomplete time is dropped.
    EXPECT_EQ(formaterDateFr(u8("2026-03-05")), u8("05/03/2026"));
    EXPECT_EQ(formaterDateFr(u8("2026-03-05 14:07:09"), true), u8("05/03/2026 14:07"));
    EXPECT_EQ(formaterDateFr(u8("2026-03-05 14:07:09")), u8("05/03/2026"));
    EXPECT_EQ(formaterDateFr(u8("2026-03-05 14"), true), u8("05/03/2026"));
    EXPECT_EQ(formaterDateFr(u8("2026-03-0")), QString());
    EXPECT_EQ(formaterDateFr(std::optional<QString>()), QString());
    EXPECT_EQ(formaterDateFr(u8("abcdefghij")), u8("ij/fg/abcd"));
}

TEST(FormaterDateJjMmAaaa, TroisPartiesSinonInchange)
{
    // Unlike formaterDateFr, this one counts the parts between dashes: two or four parts leave the
    // text as it is.
    EXPECT_EQ(formaterDateJjMmAaaa(u8("2025-03-10")), u8("10/03/2025"));
    EXPECT_EQ(formaterDateJjMmAaaa(u8("2025-03")), u8("2025-03"));
    EXPECT_EQ(formaterDateJjMmAaaa(u8("2025-03-10-1")), u8("2025-03-10-1"));
    EXPECT_EQ(formaterDateJjMmAaaa(QString()), QString());
}

TEST(CheminSousDossier, RefuseCeQuiSortDuDossier)
{
    QTemporaryDir racine;
    const QString r = QDir::cleanPath(racine.path());
    // Backslashes count as separators, and "./" or a doubled slash is collapsed. Two dots inside a
    // name are accepted, because only a whole segment can climb to the parent. "com10" is not a
    // device name.
    const QList<QPair<QString, QString>> acceptes{
        {u8("produits/a.png"), r + u8("/produits/a.png")},
        {u8("produits\\a.png"), r + u8("/produits/a.png")},
        {u8("./produits//a.png"), r + u8("/produits/a.png")},
        {u8("notes..txt"), r + u8("/notes..txt")},
        {u8("docs/CONTRAT.pdf"), r + u8("/docs/CONTRAT.pdf")},
        {u8("com10.pdf"), r + u8("/com10.pdf")},
    };
    for (const auto& [relatif, attendu] : acceptes)
        EXPECT_EQ(cheminSousDossier(racine.path(), relatif), attendu) << relatif.toStdString();
    // Beyond climbing out of the root, the refusals cover absolute, network and drive paths, a
    // colon within a name, segments made of dots and spaces, the root itself, and device names in
    // any segment, whatever their case or extension.
    for (const char* refuse : {"", "produits/../../x.png", "../x.png", "..\\x.png", "a\\..\\..\\x", "/etc/passwd",
                               "\\\\serveur\\partage\\x", "C:/Windows/x.png", "c:x.png", "d:\\x", "a/.../b", "a/.. /b",
                               "fichier.txt:flux", "/", ".", "CON", "docs/NUL.png", "COM1.pdf", "a/AUX", "lpt9.txt/x",
                               "docs/con .png"})
        EXPECT_FALSE(cheminSousDossier(racine.path(), u8(refuse)).has_value()) << refuse;
    // A NUL would cut the path where the system reads it.
    EXPECT_FALSE(cheminSousDossier(racine.path(), u8("..") + QChar(0) + u8("/x")).has_value());
    // The text is joined around QChar(0) because u8() reads a C string and would stop at the first
    // NUL.
    EXPECT_FALSE(cheminSousDossier(racine.path(), u8("a.png") + QChar(0) + u8(".txt")).has_value());
}

TEST(FichierImageLocal, CheminsEtCache)
{
    QTemporaryDir racine;
    ecrire(QDir(racine.path()).filePath(u8("produits/a.png")), "x");
    // Spaces around the stored path are ignored.
    EXPECT_EQ(fichierImageLocal(u8("  produits/a.png  "), racine.path()), QDir::cleanPath(racine.path()) + u8("/produits/a.png"));
    EXPECT_FALSE(fichierImageLocal(u8("produits/../../x.png"), racine.path()).has_value());
    // Stricter than cheminSousDossier, which accepts "notes..txt": here two dots in a row are
    // refused even inside a name.
    EXPECT_FALSE(fichierImageLocal(u8("produits/a..png"), racine.path()).has_value());
    EXPECT_FALSE(fichierImageLocal(QString(), racine.path()).has_value());
    EXPECT_FALSE(fichierImageLocal(u8("   "), racine.path()).has_value());
    // The answer is kept for the life of the process.
    EXPECT_FALSE(fichierImageLocal(u8("produits/b.png"), racine.path()).has_value());
    // A negative answer is kept as well: the file now exists, yet the lookup still finds nothing.
    ecrire(QDir(racine.path()).filePath(u8("produits/b.png")), "x");
    EXPECT_FALSE(fichierImageLocal(u8("produits/b.png"), racine.path()).has_value());
}

TEST(NomFichierUnique, TempsPuisHasard)
{
    // Read before the names are made, to give a lower bound for the time they contain.
    const qint64 avant = QDateTime::currentMSecsSinceEpoch();
    const QString a = nomFichierUnique();
    const QString b = nomFichierUnique();
    EXPECT_NE(a, b);
    // 16 digits of time leave 1 to 10 digits for the random part.
    EXPECT_TRUE(QRegularExpression(u8("^\\d{17,26}$")).match(a).hasMatch()) << a.toStdString();
    // Starts with the time in microseconds (16 digits until 2286).
    const qint64 micro = a.left(16).toLongLong();
    // The first 16 digits are microseconds, so dividing by 1000 makes them comparable with the
    // clock readings; one millisecond of slack is allowed below.
    EXPECT_GE(micro / 1000, avant - 1);
    EXPECT_LE(micro / 1000, QDateTime::currentMSecsSinceEpoch());
}

TEST(SupprimerFichier, ErreurDuSysteme)
{
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(u8("a.tmp"));
    ecrire(chemin, "x");
    supprimerFichier(chemin);
    EXPECT_FALSE(QFile::exists(chemin));
    // The file is already gone, so a second removal must report the failure instead of passing
    // over it.
    EXPECT_THROW(supprimerFichier(chemin), std::runtime_error);
}

TEST(AssainirNomFichier, NomsSurs)
{
    // A forbidden character becomes one underscore, so "<A>?*|" gives "_A____". Dots and spaces at
    // the end are removed, and a name with nothing left becomes "fichier". A reserved device name
    // gets an underscore in front, and the part before the first dot decides: "NUL.tar.gz" is
    // changed, "Console.txt" is not.
    const QList<QPair<QString, QString>> cas{
        {u8("Facture 12/2026: \"client\" <A>?*|"), u8("Facture 12_2026_ _client_ _A____")},
        {u8("..\\..\\x"), u8(".._.._x")},
        {u8("CON"), u8("_CON")},
        {u8("com1.txt"), u8("_com1.txt")},
        {u8("Console.txt"), u8("Console.txt")},
        {u8("rapport. . "), u8("rapport")},
        {u8("   "), u8("fichier")},
        {u8("Reçu n°5"), u8("Reçu n°5")},
        // Device names, whatever the case, extension or superscript digit.
        {u8("NUL.tar.gz"), u8("_NUL.tar.gz")},
        {u8("lpt9"), u8("_lpt9")},
        {u8("COM0.txt"), u8("_COM0.txt")},
        {u8("COM¹.pdf"), u8("_COM¹.pdf")},
        {u8("lpt³"), u8("_lpt³")},
        {u8("aux .txt"), u8("_aux .txt")},
        {u8("PRN."), u8("_PRN")},
        {u8("CONOUT$"), u8("_CONOUT$")},
        {u8("COM10.txt"), u8("COM10.txt")},
        {u8("COM⁴"), u8("COM⁴")},
        // Bidirectional controls are dropped.
        {u8("facture\u202Efdp.exe"), u8("facturefdp.exe")},
        {u8("\u2067devis\u2069 \u200F2026\u200E"), u8("devis 2026")},
        {u8("\u202E"), u8("fichier")},
    };
    for (const auto& [nom, attendu] : cas)
        EXPECT_EQ(assainirNomFichier(nom), attendu) << nom.toStdString();
}

TEST(AssainirNomFichier, AuPlus255Octets)
{
    const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
    // The limit is in UTF-8 bytes and the extension is kept. "é" takes 2 bytes, so 125 of them
    // plus ".pdf" make 254, and one more would make 256. The emoji takes 4 bytes: 62 × 4 + 5 =
    // 253, and a 63rd would make 257. A character is never cut in half. In "a." followed by 300
    // letters the ending is too long to keep whole, so the name is cut at its end.
    const QList<QPair<QString, QString>> cas{
        {QString(300, u'é') + u8(".pdf"), QString(125, u'é') + u8(".pdf")},
        {emoji.repeated(100) + u8(".xlsx"), emoji.repeated(62) + u8(".xlsx")},
        {QString(300, u'a'), QString(255, u'a')},
        {QString(253, u'a') + u8(" ..pdf"), QString(251, u'a') + u8(".pdf")},
        {u8("a.") + QString(300, u'b'), u8("a.") + QString(253, u'b')},
        {QString(255, u'a'), QString(255, u'a')},
    };
    for (const auto& [nom, attendu] : cas) {
        const QString r = assainirNomFichier(nom);
        EXPECT_EQ(r, attendu) << nom.left(20).toStdString();
        EXPECT_LE(r.toUtf8().size(), 255);
    }
}

TEST(ExecuterProcessus, ListeDArgumentsSansShell)
{
    // printf repeats its format for each remaining argument, so the three values come back
    // separated by bars. A shell would have expanded $HOME and split the text at the semicolon;
    // here they arrive untouched.
    const ResultatProcessus r = executerProcessus(u8("printf"), {u8("%s|"), u8("a b"), u8("$HOME;rm -rf x"), u8("\"q\"")});
    EXPECT_EQ(r.codeSortie, 0);
    EXPECT_EQ(r.sortie, u8("a b|$HOME;rm -rf x|\"q\"|"));

    // A non-zero exit code is returned as a result and not thrown. The two output streams stay
    // apart.
    const ResultatProcessus echec = executerProcessus(u8("sh"), {u8("-c"), u8("printf 'sortie é'; echo 'erreur' >&2; exit 3")});
    EXPECT_EQ(echec.codeSortie, 3);
    EXPECT_EQ(echec.sortie, u8("sortie é"));
    EXPECT_EQ(echec.erreur, u8("erreur\n"));

    EXPECT_EQ(messageErreur([] { executerProcessus(u8("programme-qui-n-existe-pas"), {}); }),
              u8("Programme introuvable : programme-qui-n-existe-pas"));
    // The limit of 200 runs out long before sleep's five seconds, and the call then ends with an
    // error.
    EXPECT_TRUE(messageErreur([] { executerProcessus(u8("sleep"), {u8("5")}, 200); }).contains(u8("ne répond pas")));
}

TEST(TrouverProgramme, CheminConfigure)
{
    QTemporaryDir dossier;
    const QString script = QDir(dossier.path()).filePath(u8("outil.sh"));
    ecrire(script, "#!/bin/sh\necho configure\n");
    // The script exists but has no execute permission yet, so it is treated as missing. The same
    // path is accepted once the permission is set.
    EXPECT_EQ(messageErreur([&] { trouverProgramme(u8("outil"), script); }),
              u8("Programme introuvable : ") + QDir::toNativeSeparators(script));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(trouverProgramme(u8("outil"), script), script);
    EXPECT_EQ(executerProcessus(script, {}).sortie, u8("configure\n"));
    EXPECT_FALSE(messageErreur([&] { trouverProgramme(u8("outil"), dossier.path()); }).isEmpty());  // a folder
    // With no configured path, the program is looked up by its name.
    EXPECT_FALSE(trouverProgramme(u8("sh")).isEmpty());
}

TEST(EspaceLibre, Volume)
{
    QTemporaryDir dossier;
    EXPECT_GT(espaceLibreDisque(dossier.path()), 0);
}

TEST(ServiceDocuments, CheminsDesDocuments)
{
    QTemporaryDir racine;
    const ServiceDocuments documents(racine.path());
    EXPECT_EQ(documents.cheminAbsolu(u8("rh/cachet.png")), QDir::cleanPath(racine.path()) + u8("/rh/cachet.png"));
    // Where cheminSousDossier returns no value, cheminAbsolu throws an ErreurMetier that quotes
    // the refused path.
    EXPECT_EQ(messageErreur([&] { documents.cheminAbsolu(u8("../../etc/passwd")); }),
              u8("Chemin de fichier refusé : ../../etc/passwd"));
    EXPECT_FALSE(messageErreur([&] { documents.cheminAbsolu(u8("C:\\Windows\\win.ini")); }).isEmpty());

    // The extension is the last one, with its dot, in lower case and without trailing spaces. The
    // lower case is what lets "x.Exe" match the list of forbidden extensions.
    EXPECT_EQ(ServiceDocuments::extensionFichier(u8("C:\\docs\\Contrat.PDF")), u8(".pdf"));
    EXPECT_EQ(ServiceDocuments::extensionFichier(u8("documents/archive.tar.GZ")), u8(".gz"));
    EXPECT_EQ(ServiceDocuments::extensionFichier(u8("documents/sans_extension")), QString());
    EXPECT_EQ(ServiceDocuments::extensionFichier(u8("documents/page.HTM ")), u8(".htm"));
    EXPECT_TRUE(ServiceDocuments::extensionsInterdites().contains(ServiceDocuments::extensionFichier(u8("x.Exe"))));
    EXPECT_TRUE(QRegularExpression(u8("^immobilier/documents/doc_\\d+$"))
                    .match(ServiceDocuments::cheminRelatifDocument(u8("documents/sans_extension"))).hasMatch());

    QTemporaryDir sources;
    const QString source = QDir(sources.path()).filePath(u8("Bail signé.PDF"));
    ecrire(source, "%PDF-1.4 contenu");
    // The stored name keeps nothing of "Bail signé" but the extension, in lower case. The returned
    // path is relative to the root and goes back through cheminAbsolu to be opened.
    const QString relatif = documents.copierDocument(source);
    EXPECT_TRUE(QRegularExpression(u8("^immobilier/documents/doc_\\d+\\.pdf$")).match(relatif).hasMatch()) << relatif.toStdString();
    QFile copie(documents.cheminAbsolu(relatif));
    ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
    EXPECT_EQ(copie.readAll(), QByteArray("%PDF-1.4 contenu"));
}

TEST(Signature, ExportEtEnregistrement)
{
    QImage dessin(480, 200, QImage::Format_ARGB32);
    dessin.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // export reads it.
        QPainter p(&dessin);
        p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(20, 100, 300, 120);
    }
    const QString texte = exporterSignature(dessin);
    ASSERT_TRUE(texte.startsWith(u8("data:image/png;base64,")));
    const QImage png = QImage::fromData(decoderSignature(texte), "PNG");
    // The export lays the drawing on a white ground without transparency. At x = 150 the line is
    // at y = 100 + 20 × 130 / 280, about 109.3, so the 2.5 wide pen darkens the pixel at (150,
    // 110).
    EXPECT_EQ(png.size(), QSize(480, 200));
    EXPECT_FALSE(png.hasAlphaChannel());
    EXPECT_EQ(png.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_LT(png.pixelColor(150, 110).lightness(), 100);

    // A drawing at twice the density gives the same picture size.
    QImage double_(960, 400, QImage::Format_ARGB32);
    double_.fill(Qt::transparent);
    EXPECT_EQ(QImage::fromData(decoderSignature(exporterSignature(double_)), "PNG").size(), QSize(480, 200));

    QTemporaryDir racine;
    const ServiceDocuments documents(racine.path());
    const QString relatif = documents.enregistrerSignature(texte);
    const QString jour = QDate::currentDate().toString(u8("yyyyMMdd"));
    EXPECT_TRUE(QRegularExpression(u8("^immobilier/signatures/%1_\\d+\\.png$").arg(jour)).match(relatif).hasMatch()) << relatif.toStdString();
    EXPECT_EQ(QImage(documents.cheminAbsolu(relatif)).size(), QSize(480, 200));

    // A wrong type and an empty body give the same format message; a correct prefix followed by
    // text that is not base64 is reported as unreadable.
    EXPECT_EQ(messageErreur([&] { documents.enregistrerSignature(u8("data:image/jpeg;base64,AAAA")); }),
              u8("Signature invalide (format attendu : image PNG en base64)."));
    EXPECT_EQ(messageErreur([&] { documents.enregistrerSignature(u8("data:image/png;base64,@@pas du base64@@")); }),
              u8("Signature illisible."));
    EXPECT_EQ(messageErreur([&] { documents.enregistrerSignature(u8("data:image/png;base64,")); }),
              u8("Signature invalide (format attendu : image PNG en base64)."));
}

TEST(ImageStockee, ImageOuRemplacement)
{
    QTemporaryDir racine;
    QImage grande(1200, 600, QImage::Format_RGB32);
    grande.fill(QColor(200, 30, 30));
    QDir().mkpath(QDir(racine.path()).filePath(u8("produits")));
    ASSERT_TRUE(grande.save(QDir(racine.path()).filePath(u8("produits/rouge.png"))));
    ecrire(QDir(racine.path()).filePath(u8("produits/casse.png")), "pas une image");

    ImageStockee image(u8("produits/rouge.png"), racine.path());
    // The spy is attached after construction, so the signal has to come later, from the event
    // loop.
    QSignalSpy chargee(&image, &ImageStockee::chargee);
    ASSERT_TRUE(chargee.wait(5000));
    EXPECT_TRUE(image.afficheImage());
    // The 1200 × 600 picture is reduced to 360 × 180, keeping its 2:1 shape.
    EXPECT_EQ(image.tailleImage(), QSize(360, 180));
    // In a 100 × 100 square a 2:1 picture fitted whole would be 50 high and leave bands of 25
    // above and below. Red at (2, 2) shows that it is enlarged and cropped instead.
    image.resize(100, 100);
    const QImage rendu = image.grab().toImage();
    EXPECT_EQ(rendu.pixelColor(50, 50), QColor(200, 30, 30));
    EXPECT_EQ(rendu.pixelColor(2, 2), QColor(200, 30, 30));  // covers the whole space

    // A broken file, a missing one, an empty path and a path outside the root end the same way:
    // chargee is still emitted, so a caller that waits for it is not left hanging, and the
    // replacement colour is painted.
    for (const char* chemin : {"produits/casse.png", "produits/absente.png", "", "../rouge.png"}) {
        ImageStockee remplacement(u8(chemin), racine.path());
        remplacement.definirCouleurRemplacement(QColor(10, 200, 10));
        QSignalSpy fin(&remplacement, &ImageStockee::chargee);
        ASSERT_TRUE(fin.wait(5000)) << chemin;
        EXPECT_FALSE(remplacement.afficheImage()) << chemin;
        remplacement.resize(40, 40);
        EXPECT_EQ(remplacement.grab().toImage().pixelColor(20, 20), QColor(10, 200, 10)) << chemin;
    }
}
