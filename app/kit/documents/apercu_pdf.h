#pragma once

#include "kit/composants/dialogue_alerte.h"

#include <QByteArray>
#include <QSize>

class QBuffer;
class QPdfDocument;

// The print preview of a generated PDF: shown with QtPdf in a view of `vue`,
// printed through the print dialog (each page fitted to the paper), shared
// into the Downloads folder under `nomFichier`.
class ApercuPdf : public DialogueAlerte {
    Q_OBJECT
public:
    ApercuPdf(QWidget* parent, const QString& titre, const QString& nomFichier, QByteArray pdf, QSize vue = QSize(420, 560));
    ~ApercuPdf() override;
    const QByteArray& pdf() const { return pdf_; }
    const QString& nomFichier() const { return nomFichier_; }
    int pages() const;
    // The saved copy's path, or empty on failure; never replaces a file.
    QString partager();

private:
    void imprimer();
    QString nomFichier_;
    QByteArray pdf_;
    QBuffer* tampon_;
    QPdfDocument* document_;
};
