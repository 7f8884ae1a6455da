#pragma once

#include "kit/dialogue_alerte.h"

#include <QByteArray>
#include <QSize>

class QBuffer;
class QPdfDocument;

// The print preview of a PDF made in memory: the pages in a scrolling view,
// "Fermer", "Partager" (saved into the Downloads folder) and "Imprimer" (the
// pages fitted to the paper chosen in the print dialog).
class ApercuPdf : public DialogueAlerte {
    Q_OBJECT
public:
    ApercuPdf(QWidget* parent, const QString& titre, const QString& nomFichier, QByteArray pdf, QSize vue);
    ~ApercuPdf() override;
    const QByteArray& pdf() const { return pdf_; }
    // The sanitised file name.
    QString nomFichier() const;
    int pages() const;
    // Saves the document into the Downloads folder; the path, or empty on failure.
    QString partager();

private:
    void imprimer();
    QString nomFichier_;
    QByteArray pdf_;
    QBuffer* tampon_;
    QPdfDocument* document_;
};
