#include "settings/apercu_pdf.h"

#include "core/gestionnaire_toast.h"
#include "core/traduction.h"
#include "kit/fichiers.h"
#include "kit/tableau_export.h"
#include "settings/onglet_parametres.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>

ApercuPdf::ApercuPdf(QWidget* parent, const QString& titre, const QString& nomFichier, QByteArray pdf, QSize vue)
    : DialogueAlerte(parent), nomFichier_(nomFichier), pdf_(std::move(pdf))
{
    setAttribute(Qt::WA_DeleteOnClose);
    definirTitre(titre);
    tampon_ = new QBuffer(&pdf_, this);
    tampon_->open(QIODevice::ReadOnly);
    document_ = new QPdfDocument(this);
    document_->load(tampon_);
    auto* apercu = new QPdfView();
    apercu->setDocument(document_);
    apercu->setPageMode(QPdfView::PageMode::MultiPage);
    apercu->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    apercu->setFixedSize(vue);
    definirContenu(apercu);
    definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [this] { reject(); }),
                    bouton(traduire(QStringLiteral("Partager")), RoleBouton::Contour,
                           [this] {
                               const QString chemin = partager();
                               if (chemin.isEmpty())
                                   afficherMessage(parentWidget(), traduire(QStringLiteral("Enregistrement impossible.")), true);
                               else
                                   afficherMessage(parentWidget(), traduire(QStringLiteral("Reçu enregistré : ")) + chemin);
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

QString ApercuPdf::nomFichier() const
{
    return assainirNomFichier(nomFichier_);
}

int ApercuPdf::pages() const
{
    return document_->pageCount();
}

QString ApercuPdf::partager()
{
    const QString dossier = dossierTelechargements();
    QDir().mkpath(dossier);
    const QString chemin = QDir(dossier).filePath(nomFichier());
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf_) != pdf_.size() || !f.commit())
        return {};
    return chemin;
}

void ApercuPdf::imprimer()
{
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setDocName(nomFichier());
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
