/*
 * Converts a drawn signature to its data text and back: exporterSignature draws, encodes and adds
 * the prefix, while decoderSignature checks the prefix and returns the bytes of the Base64 part.
 */
#include "kit/documents/signature_png.h"

#include "core/donnees/erreur_metier.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <stdexcept>

QString exporterSignature(const QImage& dessin)
{
    QImage image(largeurSignature, hauteurSignature, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; the fill also makes a null drawing come out as a
    // blank white picture.
    image.fill(Qt::white);
    if (!dessin.isNull()) {
        // The block ends the painter before the image is saved.
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        peintre.drawImage(QRect(0, 0, largeurSignature, hauteurSignature), dessin);
    }
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    if (!image.save(&tampon, "PNG"))
        throw std::runtime_error("Encodage PNG de la signature impossible.");
    return prefixeSignaturePng + QString::fromLatin1(png.toBase64());
}

QByteArray decoderSignature(const QString& signature)
{
    static const QRegularExpression motif(QStringLiteral("^data:image/png;base64,(.+)\\z"));
    const QRegularExpressionMatch m = motif.match(signature);
    if (!m.hasMatch())
        throw ErreurMetier(QStringLiteral("Signature invalide (format attendu : image PNG en base64)."));
    const QString donnees = m.captured(1);
    bool ascii = true;
    for (const QChar c : donnees)
        ascii = ascii && c.unicode() < 0x80;
    // By default Qt skips illegal Base64 characters; this option makes them fail, so damaged text
    // is refused instead of decoded to other bytes.
    const auto resultat = QByteArray::fromBase64Encoding(donnees.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!ascii || !resultat)
        throw ErreurMetier(QStringLiteral("Signature illisible."));
    return *resultat;
}
