/*
 * Shows a PDF held in memory in a dialog, and lets the user save or print it. A QBuffer points at
 * the bytes in pdf_ without copying them, a QPdfDocument reads the buffer and the view draws the
 * document, so the bytes must outlive these readers and stay unchanged while they read. Sharing
 * writes the same bytes; printing uses dessiner_ when it is set, else images rendered from the
 * document.
 */
#include "kit/documents/apercu_pdf.h"

#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/fichiers.h"
#include "kit/composants/style_application.h"
#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

ApercuPdf::ApercuPdf(QWidget* parent, const QString& titre, const QString& nomFichier, QByteArray pdf, QSize taille)
    : DialogueAlerte(parent), nomFichier_(assainirNomFichier(nomFichier)), pdf_(std::move(pdf))
{
    setObjectName(QStringLiteral("apercuPdf"));
    // Closing deletes the dialog, so it must be created on the heap and not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    definirTitre(titre);
    tampon_ = new QBuffer(&pdf_, this);
    tampon_->open(QIODevice::ReadOnly);
    document_ = new QPdfDocument(this);
    document_->load(tampon_);
    auto* zone = new QWidget();
    auto* colonne = new QVBoxLayout(zone);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    options_ = new QHBoxLayout();
    options_->addStretch();
    colonne->addLayout(options_);
    vue_ = new QPdfView(zone);
    vue_->setDocument(document_);
    vue_->setPageMode(QPdfView::PageMode::MultiPage);
    vue_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    vue_->setFixedSize(taille);
    colonne->addWidget(vue_);
    definirContenu(zone);
    auto bouton = [this](const QString& texte, RoleBouton role, auto action) {
        auto* b = new QPushButton(texte, this);
        definirRoleBouton(b, role);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [this] { reject(); }),
                    bouton(traduire(QStringLiteral("Partager")), RoleBouton::Contour,
                           [this] {
                               const QString chemin = partager();
                               if (chemin.isEmpty())
                                   afficherMessage(parentWidget(), traduire(QStringLiteral("Enregistrement impossible.")), true);
                               else
                                   afficherMessage(parentWidget(), traduire(QStringLiteral("Document enregistré : ")) + chemin);
                           }),
                    bouton(traduire(QStringLiteral("Imprimer")), RoleBouton::Plein, [this] { imprimer(); })});
    // Opened at the size asked, within the screen; the view then follows the
    // dialog (the page fitted to its width), never cut by a smaller window.
    const QSize voulu = sizeHint();
    // The fixed size has served its purpose, making sizeHint count the view at taille. The minimum
    // is now at most 320 x 320: a taille of 280 x 500 gives 280 x 320.
    vue_->setMinimumSize(taille.boundedTo(QSize(320, 320)));
    vue_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QScreen* ecran = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(ecran ? voulu.boundedTo(ecran->availableGeometry().size()) : voulu);
}

ApercuPdf::~ApercuPdf()
{
    // The view renders on a thread of its own from the document, which reads
    // the bytes: all gone before the bytes are, not after (children die last).
    delete contenu();
    delete document_;
    delete tampon_;
}

void ApercuPdf::ajouterOption(QWidget* option)
{
    // The margin comes with an option, so an empty row takes no room. Before the dialog is shown
    // it grows by the option's height plus 8, sparing the view; once visible, its size is left
    // alone.
    options_->setContentsMargins(0, 0, 0, 8);
    options_->addWidget(option);
    if (!isVisible())
        resize(width(), height() + option->sizeHint().height() + 8);
}

void ApercuPdf::remplacerPdf(QByteArray pdf)
{
    // The view lets go of the document before its bytes change.
    vue_->setDocument(nullptr);
    document_->close();
    // setBuffer has no effect on an open buffer, hence the close first; the document loads only
    // once the buffer is open again.
    tampon_->close();
    pdf_ = std::move(pdf);
    tampon_->setBuffer(&pdf_);
    tampon_->open(QIODevice::ReadOnly);
    document_->load(tampon_);
    vue_->setDocument(document_);
}

int ApercuPdf::pages() const
{
    return document_->pageCount();
}

// Returns the path of the saved file, or an empty string when saving throws a std::exception; the
// button's handler turns that into the error message.
QString ApercuPdf::partager()
{
    try {
        return enregistrerDansTelechargements(nomFichier_, pdf_);
    } catch (const std::exception&) {
        return {};
    }
}

void ApercuPdf::imprimer()
{
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setDocName(nomFichier_);
    // An empty file name sends the job to the printer rather than to a file.
    imprimante.setOutputFileName(QString());
    // The document's own paper (an 80 mm receipt stays 80 mm wide), without margins.
    if (document_->pageCount() > 0)
        imprimante.setPageLayout(QPageLayout(QPageSize(document_->pagePointSize(0), QPageSize::Point), QPageLayout::Portrait,
                                             QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPrintDialog choix(&imprimante, this);
    if (choix.exec() != QDialog::Accepted)
        return;
    if (dessiner_) {
        dessiner_(imprimante);
        return;
    }
    QPainter p(&imprimante);
    for (int i = 0; i < document_->pageCount(); ++i) {
        if (i > 0)
            imprimante.newPage();
        // Fitted whole to the paper (A4 on Letter too), proportions kept.
        const QSizeF page = document_->pagePointSize(i);
        const QRect zone = p.viewport();
        // In points, A4 (595 x 842) on Letter (612 x 792) is limited by its height: the factor is
        // 0.94 and the result 560 x 792. The page is rendered at this very size in device pixels,
        // so the image is not rescaled.
        const QSize cible = page.scaled(zone.size(), Qt::KeepAspectRatio).toSize();
        p.drawImage(QRect(zone.topLeft(), cible), document_->render(i, cible));
    }
}
