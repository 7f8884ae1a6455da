#include "kit/documents/apercu_pdf.h"

#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/fichiers.h"
#include "kit/composants/style_application.h"
#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>

ApercuPdf::ApercuPdf(QWidget* parent, const QString& titre, const QString& nomFichier, QByteArray pdf, QSize taille)
    : DialogueAlerte(parent), nomFichier_(assainirNomFichier(nomFichier)), pdf_(std::move(pdf))
{
    setObjectName(QStringLiteral("apercuPdf"));
    setAttribute(Qt::WA_DeleteOnClose);
    definirTitre(titre);
    tampon_ = new QBuffer(&pdf_, this);
    tampon_->open(QIODevice::ReadOnly);
    document_ = new QPdfDocument(this);
    document_->load(tampon_);
    auto* vue = new QPdfView();
    vue->setDocument(document_);
    vue->setPageMode(QPdfView::PageMode::MultiPage);
    vue->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    vue->setFixedSize(taille);
    definirContenu(vue);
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
}

ApercuPdf::~ApercuPdf()
{
    // The view renders on a thread of its own from the document, which reads
    // the bytes: all gone before the bytes are, not after (children die last).
    delete contenu();
    delete document_;
    delete tampon_;
}

int ApercuPdf::pages() const
{
    return document_->pageCount();
}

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
    imprimante.setOutputFileName(QString());
    QPrintDialog choix(&imprimante, this);
    if (choix.exec() != QDialog::Accepted)
        return;
    QPainter p(&imprimante);
    for (int i = 0; i < document_->pageCount(); ++i) {
        if (i > 0)
            imprimante.newPage();
        // Fitted whole to the paper (A4 on Letter too), proportions kept.
        const QSizeF page = document_->pagePointSize(i);
        const QRect zone = p.viewport();
        const QSize cible = page.scaled(zone.size(), Qt::KeepAspectRatio).toSize();
        p.drawImage(QRect(zone.topLeft(), cible), document_->render(i, cible));
    }
}
