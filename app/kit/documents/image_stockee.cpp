/*
 * Shows a stored picture, or a placeholder until one is decoded. The constructor resolves the path
 * and starts the decoding; its callback stores the image and asks for a repaint, and paintEvent
 * picks what to draw from image_ alone. Each outcome ends in chargee, so a listener is not left
 * waiting.
 */
#include "kit/documents/image_stockee.h"

#include "core/donnees/async.h"
#include "kit/documents/fichiers.h"

#include <QImageReader>
#include <QPainter>
#include <QTimer>

QImage decoderImageReduite(const QString& chemin, int largeur)
{
    QImageReader lecteur(chemin);
    lecteur.setAutoTransform(true);
    const QSize taille = lecteur.size();
    // Scaling while reading saves holding the full picture: 4000 x 3000 at width 360 gives 3000 *
    // 360 / 4000 = 270 high. The product is 64-bit against overflow, and a very flat picture keeps
    // one row.
    if (taille.isValid() && taille.width() > largeur)
        lecteur.setScaledSize(QSize(largeur, std::max(1, int(qint64(taille.height()) * largeur / taille.width()))));
    return lecteur.read();
}

ImageStockee::ImageStockee(const QString& cheminRelatif, const QString& dossierFichiers, QWidget* parent)
    : QWidget(parent)
    , couleur_(0xEE, 0xEE, 0xEE)
{
    const std::optional<QString> fichier = fichierImageLocal(cheminRelatif, dossierFichiers);
    if (!fichier) {
        // Put off to the event loop, since nobody can be connected to the signal while the
        // constructor runs.
        QTimer::singleShot(0, this, &ImageStockee::chargee);
        return;
    }
    // The work captures a copy of the path and not the widget, whose members are touched only in
    // the callbacks.
    executerAsync(
        this, [chemin = *fichier] { return decoderImageReduite(chemin, largeurDecodage); },
        [this](QImage image) {
            image_ = std::move(image);
            update();
            Q_EMIT chargee();
        },
        [this](std::exception_ptr) { Q_EMIT chargee(); });
}

void ImageStockee::definirIconeRemplacement(const QIcon& icone)
{
    icone_ = icone;
    update();
}

void ImageStockee::definirCouleurRemplacement(const QColor& couleur)
{
    couleur_ = couleur;
    update();
}

void ImageStockee::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    const QRect zone = rect();
    if (!image_.isNull()) {
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 360 x 270 image in a 120 x 120 widget becomes 160 x 120; once centred, 20 pixels are
        // cropped on each side.
        const QSize couverte = image_.size().scaled(zone.size(), Qt::KeepAspectRatioByExpanding);
        QRect cible(QPoint(0, 0), couverte);
        cible.moveCenter(zone.center());
        peintre.setClipRect(zone);
        peintre.drawImage(cible, image_);
        return;
    }
    if (couleur_.isValid())
        peintre.fillRect(zone, couleur_);
    if (!icone_.isNull()) {
        const int cote = std::max(8, std::min(zone.width(), zone.height()) / 2);
        QRect cible(0, 0, cote, cote);
        cible.moveCenter(zone.center());
        icone_.paint(&peintre, cible);
    }
}
