// generer_icone <image source> <fichier .ico>
// The program's icon from the logo: 16 to 48 pixels as 32-bit bitmaps,
// 64 to 256 pixels as PNG.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <cstdio>

namespace {

// Icon and bitmap fields are little-endian whatever the machine: 0x0102 is stored as 02 01.
void ajouter16(QByteArray& b, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 2);
}

void ajouter32(QByteArray& b, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 4);
}

// Fits the source into a square without distortion and centres it on a transparent ground: a 200 x
// 100 image at 48 becomes 48 x 24, placed 12 rows down.
QImage carre(const QImage& source, int cote)
{
    QImage fond(cote, cote, QImage::Format_ARGB32);
    fond.fill(Qt::transparent);
    const QImage reduite = source.scaled(cote, cote, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < reduite.height(); ++y)
        for (int x = 0; x < reduite.width(); ++x)
            fond.setPixel(x + (cote - reduite.width()) / 2, y + (cote - reduite.height()) / 2, reduite.pixel(x, y));
    return fond;
}

// BITMAPINFOHEADER, pixels bottom-up in BGRA, then an empty AND mask.
QByteArray enBitmap(const QImage& image)
{
    // The image must be square, since the width serves for both dimensions.
    const int cote = image.width();
    QByteArray b;
    ajouter32(b, 40);
    ajouter32(b, quint32(cote));
    // The height in an icon's bitmap header counts the colour rows and the mask rows together, so
    // 48 pixels are declared as 96.
    ajouter32(b, quint32(cote * 2));
    ajouter16(b, 1);
    ajouter16(b, 32);
    // Zero compression means plain pixels; the remaining zeros leave image size, resolution and
    // palette counts unspecified.
    ajouter32(b, 0);
    ajouter32(b, 0);
    ajouter32(b, 0);
    ajouter32(b, 0);
    ajouter32(b, 0);
    ajouter32(b, 0);
    for (int y = cote - 1; y >= 0; --y) {
        for (int x = 0; x < cote; ++x) {
            const QRgb p = image.pixel(x, y);
            b.append(char(qBlue(p)));
            b.append(char(qGreen(p)));
            b.append(char(qRed(p)));
            b.append(char(qAlpha(p)));
        }
    }
    // The mask has one bit per pixel, with rows padded to 4 bytes: 48 pixels take 8 bytes a row,
    // 384 in all. Transparency comes from the alpha channel.
    const int ligneMasque = ((cote + 31) / 32) * 4;
    b.append(QByteArray(ligneMasque * cote, '\0'));
    return b;
}

QByteArray enPng(const QImage& image)
{
    QByteArray b;
    QBuffer tampon(&b);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object, which picks its platform plugin on construction;
    // the tool then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage : generer_icone <image source> <fichier .ico>\n");
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "Image illisible : %s\n", argv[1]);
        return 1;
    }

    // The directory loop below looks sizes up by image index, so images must keep this order.
    const int cotes[] = {16, 24, 32, 48, 64, 128, 256};
    QList<QByteArray> images;
    for (int cote : cotes) {
        const QImage image = carre(source, cote);
        images.append(cote <= 48 ? enBitmap(image) : enPng(image));
    }

    QByteArray ico;
    ajouter16(ico, 0);
    ajouter16(ico, 1);
    ajouter16(ico, quint16(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: 6 + 16 * 7 = 118.
    quint32 position = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int cote = cotes[i];
        // The size field is a single byte, in which 0 stands for 256.
        ico.append(char(cote >= 256 ? 0 : cote));
        ico.append(char(cote >= 256 ? 0 : cote));
        ico.append(char(0));
        ico.append(char(0));
        ajouter16(ico, 1);
        ajouter16(ico, 32);
        ajouter32(ico, quint32(images[i].size()));
        ajouter32(ico, position);
        position += quint32(images[i].size());
    }
    // Same order as the entries, or the offsets written above would point at the wrong image.
    for (const QByteArray& image : images)
        ico.append(image);

    QFile sortie(QString::fromLocal8Bit(argv[2]));
    // A short write counts as a failure too.
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(ico) != ico.size()) {
        std::fprintf(stderr, "Écriture impossible : %s\n", argv[2]);
        return 1;
    }
    return 0;
}
