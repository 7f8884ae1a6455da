#pragma once

#include "catalogue/services/service_etiquettes.h"

#include <QByteArray>
#include <QRectF>

class QPainter;

// A4 sheets of 21 labels (3 × 7, 62.667 × 35 mm) a page.
QByteArray genererPdfEtiquettesA4(const QList<ProduitEtiquette>& produits, const QString& devise);
// One 50 × 30 mm label a page, for thermal rolls.
QByteArray genererPdfEtiquettesRouleau(const QList<ProduitEtiquette>& produits, const QString& devise);

// Draws one label in `cadre` (device units); `mm` is the number of device units in one millimetre.
void composerEtiquette(QPainter& peintre, const QRectF& cadre, double mm, const ProduitEtiquette& produit,
                       const QString& devise, double baseTexteMm);

// Draws `texte` as a Code 128 symbol (any code set, no text line) filling `cadre`; false when it cannot be encoded.
bool dessinerCode128(QPainter& peintre, const QRectF& cadre, const QString& texte);
