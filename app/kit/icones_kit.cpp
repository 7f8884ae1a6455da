/*
 * Draws each icon from a small SVG document built at paint time. iconeKit wraps a MoteurIcone,
 * which holds the icon and its colour, in a QIcon; paint takes the shapes from tracesIcone, adds
 * colour and opacity, and renders them into the rectangle given. The pixmap methods go through the
 * same paint, so direct drawing and pixmaps share one rendering path.
 */
#include "kit/icones_kit.h"

#include "kit/style_application.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Shapes in a 24 by 24 box, without the svg element, which paint adds with the stroke and no fill.
// A shape to be filled carries fill="C", a mark that paint replaces by the colour. A new icon
// needs its case here, else it draws nothing.
QByteArray tracesIcone(IconeKit icone)
{
    switch (icone) {
    case IconeKit::Filtre: return R"(<path d="M4 5h16l-6.2 7.6V19l-3.6-1.8v-4.6z"/>)";
    case IconeKit::Effacer: return R"(<path d="M6.5 6.5l11 11M17.5 6.5l-11 11"/>)";
    case IconeKit::Aide:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M9.5 9.4a2.6 2.6 0 1 1 3.6 2.4c-.7.3-1.1.9-1.1 1.6v.5"/>)"
               R"(<circle cx="12" cy="16.9" r=".4" fill="C"/>)";
    case IconeKit::Avertissement:
        return R"(<path d="M12 3.8L2.8 19.8h18.4z"/><path d="M12 10v4.6"/><circle cx="12" cy="17.2" r=".4" fill="C"/>)";
    case IconeKit::PremierePage: return R"(<path d="M17 6l-6 6 6 6M7 6v12"/>)";
    case IconeKit::Precedent: return R"(<path d="M14.5 6l-6 6 6 6"/>)";
    case IconeKit::Suivant: return R"(<path d="M9.5 6l6 6-6 6"/>)";
    case IconeKit::DernierePage: return R"(<path d="M7 6l6 6-6 6M17 6v12"/>)";
    case IconeKit::PleinEcran: return R"(<path d="M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5"/>)";
    case IconeKit::QuitterPleinEcran: return R"(<path d="M9 4v5H4M20 9h-5V4M15 20v-5h5M4 15h5v5"/>)";
    case IconeKit::Telecharger: return R"(<path d="M12 4v11M7 10.5l5 4.5 5-4.5M5 19.5h14"/>)";
    case IconeKit::FlecheBas: return R"(<path d="M7 10l5 5 5-5z" fill="C"/>)";
    case IconeKit::Actualiser: return R"(<path d="M19.5 12a7.5 7.5 0 1 1-2.2-5.3M19.5 4.5v4h-4"/>)";
    case IconeKit::Ajouter: return R"(<path d="M12 5v14M5 12h14"/>)";
    case IconeKit::Supprimer:
        return R"(<path d="M4.5 7h15M9.5 7V4.5h5V7M6.5 7l1 13h9l1-13M10.2 11v5.5M13.8 11v5.5"/>)";
    case IconeKit::Modifier: return R"(<path d="M4 20h4L19 9l-4-4L4 16z M13 7l4 4"/>)";
    }
    return {};
}

class MoteurIcone : public QIconEngine {
public:
    MoteurIcone(IconeKit icone, QColor couleur) : icone_(icone), couleur_(couleur) {}

    void paint(QPainter* peintre, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor c = couleur_;
        // Fading multiplies the alpha the colour already has: 1.0 becomes 0.38 and 0.5 becomes
        // 0.19.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38f);
        QByteArray traces = tracesIcone(icone_);
        // HexRgb leaves the alpha out, so it is passed apart as stroke-opacity and fill-opacity.
        const QByteArray nom = c.name(QColor::HexRgb).toLatin1();
        // The quotes are part of the text searched, so a letter C inside path data would be left
        // alone.
        traces.replace("\"C\"", "\"" + nom + "\"");
        const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke=")" + nom +
                               R"(" stroke-opacity=")" + QByteArray::number(c.alphaF(), 'f', 2) + R"(" fill-opacity=")" +
                               QByteArray::number(c.alphaF(), 'f', 2) +
                               R"(" stroke-width="1.9" stroke-linecap="round" stroke-linejoin="round">)" + traces + "</svg>";
        QSvgRenderer rendu(svg);
        rendu.render(peintre, QRectF(rect));
    }

    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override
    {
        return scaledPixmap(taille, mode, etat, 1.0);
    }

    QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat, qreal echelle) override
    {
        QPixmap image(taille * echelle);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is changed and returned. The
            // ratio is set after drawing, so paint works in real pixels.
            QPainter peintre(&image);
            peintre.setRenderHint(QPainter::Antialiasing);
            paint(&peintre, QRect(QPoint(), taille * echelle), mode, etat);
        }
        image.setDevicePixelRatio(echelle);
        return image;
    }

    QIconEngine* clone() const override { return new MoteurIcone(icone_, couleur_); }

private:
    IconeKit icone_;
    QColor couleur_;
};

} // namespace

QIcon iconeKit(IconeKit icone, const QColor& couleur)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new MoteurIcone(icone, couleur.isValid() ? couleur : paletteCorvelle().surSurfaceVariante));
}
