#pragma once

#include "kit/composants/dialogue_alerte.h"

#include <QByteArray>
#include <QSize>
#include <functional>

class QBuffer;
class QPrinter;
class QHBoxLayout;
class QPdfDocument;
class QPdfView;

// The print preview of a generated PDF: shown with QtPdf in a view of `vue`,
// printed through the print dialog on the document's own paper size (each
// page fitted, as a picture, unless the document draws itself), shared into
// the Downloads folder under `nomFichier`.
class ApercuPdf : public DialogueAlerte {
    Q_OBJECT
public:
    ApercuPdf(QWidget* parent, const QString& titre, const QString& nomFichier, QByteArray pdf, QSize vue = QSize(420, 560));
    ~ApercuPdf() override;
    const QByteArray& pdf() const { return pdf_; }
    const QString& nomFichier() const { return nomFichier_; }
    int pages() const;
    // A control of the document (a check box…), on a row above the preview.
    void ajouterOption(QWidget* option);
    // Shows these bytes in place of the document, the view kept.
    void remplacerPdf(QByteArray pdf);
    // The saved copy's path, or empty on failure; never replaces a file.
    QString partager();
    // Prints by drawing the document again on the chosen printer (vector text).
    void definirImpression(std::function<void(QPrinter&)> dessiner) { dessiner_ = std::move(dessiner); }

private:
    void imprimer();
    QString nomFichier_;
    QByteArray pdf_;
    QBuffer* tampon_;
    QPdfDocument* document_;
    QPdfView* vue_;
    QHBoxLayout* options_;
    std::function<void(QPrinter&)> dessiner_;
};
