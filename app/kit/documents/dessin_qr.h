#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The QR code of `texte` drawn black in `cadre` (zint vectors, so it stays
// sharp in PDFs). `correction`: zint's level, 1 = L, 2 = M, 3 = Q, 4 = H.
// Throws std::runtime_error when the text cannot be encoded.
void dessinerQr(QPainter& p, const QRectF& cadre, const QString& texte, int correction = 2);
