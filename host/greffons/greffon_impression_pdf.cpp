/*
 * Prints, previews and saves PDF documents received as bytes, and lists the installed printers.
 * Methods that take a PDF load it into a DocumentPdf first, so an unreadable one is refused before
 * any dialog opens. Preview and printing share imprimerDocumentPdf, which draws each page as an
 * image over a sheet of the page's own size, while saving writes the received bytes unchanged.
 * Dialogs run modally inside the handler, so the caller gets its reply only once the user has
 * closed them.
 */
#include "greffons/greffon_impression_pdf.h"

#include "greffons/greffons_natifs.h"
#include "qt/registraire_greffon.h"
#ifdef Q_OS_WIN
#include "plateforme/impression_brute_win.h"
#endif

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

// Pages are rendered as images: more than this gains nothing on paper.
constexpr int resolutionRenduMax = 300;

[[noreturn]] void documentInvalide()
{
    throw ErreurCanal(QStringLiteral("document_invalide"), QStringLiteral("Document PDF illisible."));
}

void mettreEnPage(QPdfDocument& document, int page, QPrinter& imprimante)
{
    const QSizeF points = document.pagePointSize(page);
    const bool paysage = points.width() > points.height();
    // The size is given upright and the orientation separately, because a landscape layout swaps
    // the sides itself: a page of 842 x 595 points becomes 595 x 842 plus Landscape. Passing 842 x
    // 595 with Landscape would turn it back upright.
    const QSizeF portrait(std::min(points.width(), points.height()), std::max(points.width(), points.height()));
    imprimante.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         paysage ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

QWidget* parentDialogues(RegistraireGreffon* registraire)
{
    // Without a view the dialogs open with no parent.
    return registraire->vue ? registraire->vue->window() : nullptr;
}

QString dossierTelechargements()
{
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return d.isEmpty() ? QDir::homePath() : d;
}

} // namespace

DocumentPdf::DocumentPdf(const QByteArray& octets)
{
    if (octets.isEmpty() || !fichier_.open())
        documentInvalide();
    fichier_.write(octets);
    // The document is loaded by file name, through a separate handle, so buffered bytes must reach
    // the file first. As document_ is declared after fichier_, it is destroyed first and releases
    // the file before the temporary file is removed.
    fichier_.flush();
    if (document_.load(fichier_.fileName()) != QPdfDocument::Error::None || document_.pageCount() <= 0)
        documentInvalide();
}

bool imprimerDocumentPdf(QPdfDocument& document, QPrinter& imprimante)
{
    const int pages = document.pageCount();
    if (pages <= 0)
        return false;
    // Puts the origin at the corner of the sheet and makes width and height cover all of it, not
    // just the printable area.
    imprimante.setFullPage(true);
    // The first page's layout must be set before the painter begins, since begin starts the first
    // sheet.
    mettreEnPage(document, 0, imprimante);
    QPainter peintre;
    if (!peintre.begin(&imprimante))
        return false;
    const int resolution = std::min(imprimante.resolution(), resolutionRenduMax);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            // A layout set while painting applies from the next newPage, so this order matters;
            // swapped, each page would get the size of the one before.
            mettreEnPage(document, i, imprimante);
            imprimante.newPage();
        }
        const QSizeF points = document.pagePointSize(i);
        // A point is 1/72 inch: an A4 page of 595 x 842 points at 300 dpi gives an image of 2479 x
        // 3508 pixels.
        const QSize taille(qRound(points.width() / 72.0 * resolution), qRound(points.height() / 72.0 * resolution));
        const QImage image = document.render(i, taille);
        // The target is in printer pixels, so on a 1200 dpi printer the 300 dpi image is scaled up
        // to fill the sheet. It is recomputed for each page because the layout may have changed.
        const QRect cible(0, 0, imprimante.width(), imprimante.height());
        peintre.drawImage(cible, image);
    }
    return peintre.end();
}

QVariantList listerImprimantes()
{
    const QString parDefaut = QPrinterInfo::defaultPrinterName();
    QVariantList liste;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        liste.append(QVariantMap{
            {QStringLiteral("nom"), info.printerName()},
            {QStringLiteral("description"), info.description()},
            {QStringLiteral("emplacement"), info.location()},
            {QStringLiteral("parDefaut"), info.printerName() == parDefaut},
        });
    }
    return liste;
}

QString nomFichierPdf(const QString& nom)
{
    // Backslashes are converted first so that a Windows path loses its folders on other systems
    // too: C:\docs\facture gives facture, then facture.pdf. A name ending in a separator leaves
    // nothing and falls back to document.
    QString fichier = QFileInfo(QString(nom).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().trimmed();
    if (fichier.isEmpty() || fichier == QLatin1String(".") || fichier == QLatin1String(".."))
        fichier = QStringLiteral("document");
    // The test ignores case, so Rapport.PDF keeps its name.
    if (!fichier.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fichier += QLatin1String(".pdf");
    return fichier;
}

void enregistrerGreffonImpressionPdf(RegistraireGreffon* registraire)
{
    QHash<QString, CanalMethodes::Methode> methodes;
    methodes.insert(QStringLiteral("imprimantes"), [](const QVariantMap&) -> QVariant { return listerImprimantes(); });

    methodes.insert(QStringLiteral("apercu"), [registraire](const QVariantMap& a) -> QVariant {
        DocumentPdf pdf(argumentOctets(a, QStringLiteral("document")));
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setDocName(nomFichierPdf(argumentTexteOptionnel(a, QStringLiteral("nom"))));
        QPrintPreviewDialog apercu(&imprimante, parentDialogues(registraire));
        apercu.setWindowTitle(QStringLiteral("Aperçu avant impression"));
        // The preview can ask for painting several times, each time redrawing the whole document.
        // The capture by reference holds because pdf is declared before the dialog and outlives
        // it.
        QObject::connect(&apercu, &QPrintPreviewDialog::paintRequested, &apercu,
                         [&pdf](QPrinter* p) { imprimerDocumentPdf(pdf.document(), *p); });
        return apercu.exec() == QDialog::Accepted;
    });

    methodes.insert(QStringLiteral("imprimer"), [registraire](const QVariantMap& a) -> QVariant {
        DocumentPdf pdf(argumentOctets(a, QStringLiteral("document")));
        const QString nomImprimante = argumentTexteOptionnel(a, QStringLiteral("imprimante"));
        QPrinter imprimante(QPrinter::HighResolution);
        // A named printer is used without any dialog; with no name, the print dialog below lets
        // the user choose. An unknown name is an error rather than a silent switch to another
        // printer.
        if (!nomImprimante.isEmpty()) {
            const QPrinterInfo info = QPrinterInfo::printerInfo(nomImprimante);
            if (info.isNull())
                throw ErreurCanal(QStringLiteral("imprimante_inconnue"),
                                  QStringLiteral("Imprimante introuvable : %1").arg(nomImprimante));
            imprimante.setPrinterName(info.printerName());
        }
        imprimante.setDocName(nomFichierPdf(argumentTexteOptionnel(a, QStringLiteral("nom"))));
        if (nomImprimante.isEmpty()) {
            QPrintDialog dialogue(&imprimante, parentDialogues(registraire));
            // Cancelling is a normal answer, false, and not an error.
            if (dialogue.exec() != QDialog::Accepted)
                return false;
        }
        return imprimerDocumentPdf(pdf.document(), imprimante);
    });

    methodes.insert(QStringLiteral("partager"), [registraire](const QVariantMap& a) -> QVariant {
        const QByteArray octets = argumentOctets(a, QStringLiteral("document"));
        // Loaded only for its check: the constructor throws if the bytes do not open as a PDF.
        DocumentPdf verification(octets);
        const QString propose = QDir(dossierTelechargements())
                                    .filePath(nomFichierPdf(argumentTexteOptionnel(a, QStringLiteral("nom"))));
        const QString chemin = QFileDialog::getSaveFileName(parentDialogues(registraire),
                                                            QStringLiteral("Enregistrer le document"), propose,
                                                            QStringLiteral("Documents PDF (*.pdf)"));
        // A cancelled dialog gives a null reply, which the caller can tell from a path and from a
        // write error.
        if (chemin.isEmpty())
            return {};
        // QSaveFile writes beside the target and replaces it on commit, so a failed write leaves
        // an existing file as it was. The chained tests reach commit only after a complete write.
        QSaveFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
            throw ErreurCanal(QStringLiteral("ecriture_impossible"), QStringLiteral("Écriture impossible : %1").arg(chemin));
        return chemin;
    });

#ifdef Q_OS_WIN
    // Raw bytes (the cash drawer's pulse) to a named printer through the spooler.
    methodes.insert(QStringLiteral("imprimer_brut"), [](const QVariantMap& a) -> QVariant {
        const QString nom = argumentTexteOptionnel(a, QStringLiteral("imprimante"));
        const QByteArray octets = argumentOctets(a, QStringLiteral("octets"));
        // The default applies only when the key is absent. The lower bound comes before the cast
        // to unsigned, so -5 becomes 1 rather than a huge delay; text that is not a number
        // converts to 0 and also becomes 1.
        const int delai = a.value(QStringLiteral("delai_ms"), 10000).toInt();
        std::wstring erreur;
        const bool ok = envoyerImpressionBruteWin32(nom.toStdWString(), octets.toStdString(), DWORD(std::max(1, delai)), erreur);
        // A failed send is reported inside the result with its message, not thrown, so callers
        // must look at ok.
        return QVariantMap{{QStringLiteral("ok"), ok}, {QStringLiteral("erreur"), QString::fromStdWString(erreur)}};
    });
#endif

    CanalMethodes::installer(registraire->canaux, canalImpressionPdf, std::move(methodes));
}
