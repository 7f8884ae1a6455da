// The four native plugins, reached through the channels as the application
// reaches them.
#include "canaux/registre_canaux.h"
#include "core/session/stockage_canal.h"
#include "core/session/stockage_securise.h"
#include "greffons/greffon_impression_pdf.h"
#include "greffons/greffon_stockage_securise.h"
#include "greffons/greffons_natifs.h"
#include "qt/registraire_greffon.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Installs each plugin on a registry of its own, then calls its channel by name and checks results
// and error codes. The storage plugin is given a store; the others are registered through a
// RegistraireGreffon that pairs the registry with a host widget, or with none. codeErreur turns a
// refusal into its code, with a marker text when nothing was thrown. A small PDF generated in
// memory feeds the printing tests, which write to a file or stop at a refusal, so no printer is
// needed.
QString codeErreur(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErreurCanal& e) {
        return e.code();
    }
    return QStringLiteral("(aucune erreur)");
}

// A store whose keyring has gone away.
class StockageEnPanne : public StockageSecurise {
public:
    // Throws a plain runtime_error, not an ErreurCanal, so that the plugin has to do the
    // translation.
    std::optional<QString> lire(const QString&) override { throw std::runtime_error("Trousseau indisponible"); }
    void ecrire(const QString&, const QString&) override { throw std::runtime_error("Trousseau indisponible"); }
    void supprimer(const QString&) override { throw std::runtime_error("Trousseau indisponible"); }
};

// Two pages: A4 portrait, then an 80 mm roll page.
QByteArray pdfDeuxPages()
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter ecrivain(&tampon);
    ecrivain.setPageSize(QPageSize(QPageSize::A4));
    ecrivain.setPageMargins(QMarginsF());
    {
        // The painter lives in its own block because ending it completes the PDF; the buffer must
        // still be open at that moment, and the bytes are whole only afterwards.
        QPainter p(&ecrivain);
        p.drawText(QPointF(200, 200), QStringLiteral("Page A4"));
        // Set before newPage, since a new size applies from the next page on; the A4 page already
        // begun keeps its own.
        ecrivain.setPageSize(QPageSize(QSizeF(80, 120), QPageSize::Millimeter));
        ecrivain.newPage();
        p.drawText(QPointF(100, 100), QStringLiteral("Reçu"));
    }
    tampon.close();
    return octets;
}

} // namespace

TEST(GreffonStockageSecurise, CleAppliDepuisLeCanal)
{
    RegistreCanaux registre;
    // Kept here as well as in the plugin, so the test can look into the store behind the channel.
    auto stockage = std::make_shared<StockageMemoire>();
    installerStockageSecurise(registre, stockage);

    // The application's own client of the channel.
    StockageCanal client(registre);
    EXPECT_EQ(client.lire(QStringLiteral("langue")), std::nullopt);
    client.ecrire(QStringLiteral("langue"), QStringLiteral("en"));
    // Reads the store directly: the write has to arrive there, not merely be echoed by the client.
    EXPECT_EQ(stockage->lire(QStringLiteral("langue")), std::optional<QString>(QStringLiteral("en")));
    EXPECT_EQ(client.lire(QStringLiteral("langue")), std::optional<QString>(QStringLiteral("en")));
    // An empty value is still a value: it reads back as an optional holding an empty string,
    // whereas a missing key gives nullopt.
    client.ecrire(QStringLiteral("vide"), QString());
    EXPECT_EQ(client.lire(QStringLiteral("vide")), std::optional<QString>(QString()));
    client.supprimer(QStringLiteral("langue"));
    EXPECT_EQ(client.lire(QStringLiteral("langue")), std::nullopt);
    EXPECT_FALSE(registre.appeler(canalStockageSecurise, QStringLiteral("enRepli")).toBool());

    // A key made of spaces is refused as an argument error, before it can pass for a missing key.
    EXPECT_EQ(codeErreur([&] { client.lire(QStringLiteral("  ")); }), QStringLiteral("argument_invalide"));
    // Calls the registry directly, because the client's ecrire takes a value and could not leave
    // it out.
    EXPECT_EQ(codeErreur([&] {
                  registre.appeler(canalStockageSecurise, QStringLiteral("ecrire"),
                                   QVariantMap{{QStringLiteral("cle"), QStringLiteral("langue")}});
              }),
              QStringLiteral("argument_invalide"));
}

TEST(GreffonStockageSecurise, PanneDuTrousseauSansLaValeur)
{
    RegistreCanaux registre;
    installerStockageSecurise(registre, std::make_shared<StockageEnPanne>());
    StockageCanal client(registre);
    try {
        // The value written looks like a password. The message expected below is exactly the
        // store's own text, so nothing of the value may be added to it.
        client.ecrire(QStringLiteral("corvelle_db_config"), QStringLiteral("{\"password\":\"s3cret\"}"));
        FAIL();
    } catch (const ErreurCanal& e) {
        EXPECT_EQ(e.code(), QStringLiteral("erreur_stockage"));
        EXPECT_STREQ(e.what(), "Trousseau indisponible");
    }
}

TEST(GreffonImpressionPdf, PagesImprimeesASaTaille)
{
    const QByteArray source = pdfDeuxPages();
    DocumentPdf pdf(source);
    ASSERT_EQ(pdf.document().pageCount(), 2);

    QTemporaryDir dossier;
    const QString sortie = dossier.filePath(QStringLiteral("imprime.pdf"));
    QPrinter imprimante(QPrinter::HighResolution);
    // Printing to a PDF file gives pages that can be loaded again and measured.
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(sortie);
    ASSERT_TRUE(imprimerDocumentPdf(pdf.document(), imprimante));

    QPdfDocument imprime;
    ASSERT_EQ(imprime.load(sortie), QPdfDocument::Error::None);
    ASSERT_EQ(imprime.pageCount(), 2);
    // Sizes are in points, 72 to the inch, with 1.5 points of tolerance for rounding. The roll
    // page should be 80 / 25.4 × 72 ≈ 226.8 points wide, against about 595 for A4, so a printer
    // left on its first page size would fail at i = 1.
    for (int i = 0; i < 2; ++i) {
        const QSizeF attendu = pdf.document().pagePointSize(i);
        const QSizeF obtenu = imprime.pagePointSize(i);
        EXPECT_NEAR(obtenu.width(), attendu.width(), 1.5) << i;
        EXPECT_NEAR(obtenu.height(), attendu.height(), 1.5) << i;
    }
    // The receipt page is narrow: 80 mm.
    EXPECT_NEAR(imprime.pagePointSize(1).width(), 80 / 25.4 * 72, 1.5);
    // Something was drawn on the first page.
    const QImage page = imprime.render(0, QSize(210, 297));
    // Looks for one dark pixel that is not transparent. The alpha test matters: a fully
    // transparent pixel has a grey value of 0 and would pass for ink on an empty page.
    bool encre = false;
    for (int y = 0; y < page.height() && !encre; ++y)
        for (int x = 0; x < page.width() && !encre; ++x)
            encre = qGray(page.pixel(x, y)) < 128 && qAlpha(page.pixel(x, y)) > 0;
    EXPECT_TRUE(encre);
}

TEST(GreffonImpressionPdf, CanalEtRefus)
{
    RegistreCanaux registre;
    QWidget fenetre;
    RegistraireGreffon registraire{registre, &fenetre};
    enregistrerGreffonImpressionPdf(&registraire);

    // May be empty on a machine without printers; the loop then checks nothing, and the call still
    // has to succeed.
    const QVariantList imprimantes = registre.appeler(canalImpressionPdf, QStringLiteral("imprimantes")).toList();
    for (const QVariant& v : imprimantes) {
        const QVariantMap m = v.toMap();
        EXPECT_TRUE(m.contains(QStringLiteral("nom")) && m.contains(QStringLiteral("parDefaut")));
    }

    // Refused before any dialog opens.
    const QVariantMap illisible{{QStringLiteral("document"), QByteArray("pas un PDF")},
                                {QStringLiteral("nom"), QStringLiteral("recu.pdf")}};
    // The three methods have to check the document first. If one opened a dialog before that, the
    // test would hang waiting for a user.
    for (const char* methode : {"apercu", "imprimer", "partager"})
        EXPECT_EQ(codeErreur([&] { registre.appeler(canalImpressionPdf, QString::fromLatin1(methode), illisible); }),
                  QStringLiteral("document_invalide"))
            << methode;
    // The document is readable this time, so the refusal comes from the printer's name; an unknown
    // one is reported, not replaced by the default.
    EXPECT_EQ(codeErreur([&] {
                  registre.appeler(canalImpressionPdf, QStringLiteral("imprimer"),
                                   QVariantMap{{QStringLiteral("document"), pdfDeuxPages()},
                                               {QStringLiteral("imprimante"), QStringLiteral("Imprimante absente 42")}});
              }),
              QStringLiteral("imprimante_inconnue"));
    // Text instead of bytes is a wrong argument type, reported apart from bytes that are not a
    // PDF.
    EXPECT_EQ(codeErreur([&] {
                  registre.appeler(canalImpressionPdf, QStringLiteral("apercu"),
                                   QVariantMap{{QStringLiteral("document"), QStringLiteral("texte")}});
              }),
              QStringLiteral("argument_invalide"));
}

TEST(GreffonImpressionPdf, NomDuFichierPartage)
{
    // The rows fix the rules: directories are dropped for both kinds of slash, ".pdf" is added
    // unless already there in either case, and a name with nothing usable left becomes
    // "document.pdf". For example, "../../etc/passwd" loses its path, then gains the extension.
    const std::pair<QString, QString> cas[] = {
        {QStringLiteral("etiquettes.pdf"), QStringLiteral("etiquettes.pdf")},
        {QStringLiteral("qr-tables"), QStringLiteral("qr-tables.pdf")},
        {QStringLiteral("Reçu VC00000012.PDF"), QStringLiteral("Reçu VC00000012.PDF")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd.pdf")},
        {QStringLiteral("C:\\Users\\x\\devis.pdf"), QStringLiteral("devis.pdf")},
        {QString(), QStringLiteral("document.pdf")},
        {QStringLiteral(".."), QStringLiteral("document.pdf")},
    };
    for (const auto& [nom, attendu] : cas)
        EXPECT_EQ(nomFichierPdf(nom), attendu) << qPrintable(nom);
}

TEST(GreffonInformationsEcran, EcransDuSysteme)
{
    RegistreCanaux registre;
    // No widget is given: screen information has to work without a window.
    RegistraireGreffon registraire{registre, nullptr};
    enregistrerGreffonInformationsEcran(&registraire);

    const QVariantMap principal = registre.appeler(canalInformationsEcran, QStringLiteral("ecranPrincipal")).toMap();
    const QScreen* ecran = QGuiApplication::primaryScreen();
    // Stops here if there is no screen, since the next lines use the pointer.
    ASSERT_NE(ecran, nullptr);
    EXPECT_EQ(principal.value(QStringLiteral("largeur")).toInt(), ecran->geometry().width());
    EXPECT_EQ(principal.value(QStringLiteral("hauteur")).toInt(), ecran->geometry().height());
    EXPECT_TRUE(principal.value(QStringLiteral("principal")).toBool());
    EXPECT_GT(principal.value(QStringLiteral("dpi")).toDouble(), 0);
    EXPECT_EQ(principal.value(QStringLiteral("zoneUtile")).typeId(), QMetaType::QVariantMap);

    const QVariantList ecrans = registre.appeler(canalInformationsEcran, QStringLiteral("ecrans")).toList();
    // Compared with Qt's own list and not a fixed number, so the test runs on any screen layout.
    EXPECT_EQ(ecrans.size(), QGuiApplication::screens().size());
}

TEST(GreffonGestionFenetre, PleinEcranDeLaFenetreHote)
{
    RegistreCanaux registre;
    QWidget fenetre;
    // The plugin is given this child, while full screen is checked on its parent: it has to find
    // the top-level window by itself.
    auto* vue = new QWidget(&fenetre);
    RegistraireGreffon registraire{registre, vue};
    enregistrerGreffonGestionFenetre(&registraire);

    // An invalid variant is how a method that returns nothing shows here.
    EXPECT_FALSE(registre.appeler(canalGestionFenetre, QStringLiteral("initialiser")).isValid());
    EXPECT_FALSE(registre.appeler(canalGestionFenetre, QStringLiteral("estPleinEcran")).toBool());
    registre.appeler(canalGestionFenetre, QStringLiteral("pleinEcran"), QVariantMap{{QStringLiteral("actif"), true}});
    EXPECT_TRUE(fenetre.isFullScreen());
    EXPECT_TRUE(registre.appeler(canalGestionFenetre, QStringLiteral("estPleinEcran")).toBool());
    registre.appeler(canalGestionFenetre, QStringLiteral("pleinEcran"), QVariantMap{{QStringLiteral("actif"), false}});
    EXPECT_FALSE(fenetre.isFullScreen());

    // Without "actif" the call is refused; it neither toggles nor assumes a value.
    EXPECT_EQ(codeErreur([&] { registre.appeler(canalGestionFenetre, QStringLiteral("pleinEcran")); }),
              QStringLiteral("argument_invalide"));
    // Comes last, as the plugin has no view from here on. It has to notice the deletion and answer
    // with a code instead of following the old pointer. Deleting a child also detaches it from its
    // parent, so fenetre does not delete it again.
    delete vue;
    EXPECT_EQ(codeErreur([&] { registre.appeler(canalGestionFenetre, QStringLiteral("estPleinEcran")); }),
              QStringLiteral("sans_fenetre"));
}
