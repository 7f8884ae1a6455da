#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// A drawn signature travels as this prefix followed by the Base64 of a PNG of
// 480 × 200 pixels.
inline constexpr int largeurSignature = 480;
inline constexpr int hauteurSignature = 200;
inline const QString prefixeSignaturePng = QStringLiteral("data:image/png;base64,");

// The pad's export: the drawing laid on an opaque white 480 × 200 picture
// (scaled to it when drawn at another size), encoded as PNG, as a data text.
QString exporterSignature(const QImage& dessin);

// PNG bytes of a signature text. ErreurMetier "Signature invalide (format
// attendu : image PNG en base64)." or "Signature illisible.".
QByteArray decoderSignature(const QString& signature);
