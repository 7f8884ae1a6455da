#pragma once

#include <QByteArray>
#include <QPdfDocument>
#include <QTemporaryFile>
#include <QVariantList>

class QPrinter;

// A PDF received as bytes, opened for rendering; refused with the code
// "document_invalide" when it does not open.
class DocumentPdf {
public:
    explicit DocumentPdf(const QByteArray& octets);
    QPdfDocument& document() { return document_; }

private:
    QTemporaryFile fichier_;
    QPdfDocument document_;
};

// Prints every page at its own page size, without margins. False when the
// document has no page or the printer does not start.
bool imprimerDocumentPdf(QPdfDocument& document, QPrinter& imprimante);

// The installed printers: {nom, description, emplacement, parDefaut}.
QVariantList listerImprimantes();

// The file name a shared copy is offered under: the given name without any
// folder, ".pdf" added when missing, "document.pdf" when empty.
QString nomFichierPdf(const QString& nom);
