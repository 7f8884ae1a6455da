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

QByteArray genererPdfRecu(const DonneesRecu& recu, const FormatRecu& format = {});
// "ticket-" + the ticket number with "/" as "-" + ".pdf".
QString nomFichierRecu(const DonneesRecu& recu);
