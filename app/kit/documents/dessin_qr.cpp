/*
 * Encodes a text with zint and paints the resulting rectangles through the caller's painter, whose
 * state is restored afterwards.
 */
#include "kit/documents/dessin_qr.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <zint.h>

void dessinerQr(QPainter& p, const QRectF& cadre, const QString& texte, int correction)
{
    zint_symbol* s = ZBarcode_Create();
    if (!s)
        throw std::runtime_error("Génération du QR code impossible.");
    s->symbology = BARCODE_QRCODE;
    s->input_mode = UNICODE_MODE;
    s->option_1 = correction;
    const QByteArray donnees = texte.toUtf8();
    // Evaluation stops at the first failure, so the vector is read only once it exists. Warnings,
    // below ZINT_ERROR, are accepted.
    const bool ok = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(donnees.constData()), int(donnees.size())) < ZINT_ERROR
        && ZBarcode_Buffer_Vector(s, 0) < ZINT_ERROR && s->vector && s->vector->width > 0;
    if (ok) {
        // One factor for both axes keeps the modules square; any spare room stays at the right or
        // bottom.
        const double k = std::min(cadre.width() / s->vector->width, cadre.height() / s->vector->height);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
            p.drawRect(QRectF(cadre.left() + r->x * k, cadre.top() + r->y * k, r->width * k, r->height * k));
        p.restore();
    }
    // Freed before the throw, so a failure leaks nothing.
    ZBarcode_Delete(s);
    if (!ok)
        throw std::runtime_error("Génération du QR code impossible.");
}
