#pragma once

// The quote as an A4 PDF: company header, customer and comment boxes, the
// table of lines flowing over pages, the stored totals.

#include "kit/documents/entete_societe.h"
#include "sales/services/service_devis.h"

#include <QByteArray>

QByteArray construirePdfDevis(const DetailDevis& devis, const EnteteSociete& societe);
// "devis-" + number + ".pdf", safe as a file name.
QString nomFichierDevis(const DetailDevis& devis);
