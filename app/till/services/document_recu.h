#pragma once

// The till receipt as a PDF on an 80 mm roll, as long as its content.

#include "till/services/service_recu.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct FormatRecu {
    QString codeDevise = QStringLiteral("FCFA");
    std::function<QString(double)> montant; // the base currency's format; default: ContexteDevises
};

class QPrinter;

QByteArray genererPdfRecu(const DonneesRecu& recu, const FormatRecu& format = {});
// The same receipt drawn on a printer (a receipt printer or a PDF file): vector
// text on its own 80 mm page.
void imprimerRecu(QPrinter& imprimante, const DonneesRecu& recu, const FormatRecu& format = {});
// "ticket-" + the ticket number with "/" as "-" + ".pdf".
QString nomFichierRecu(const DonneesRecu& recu);
