/*
 * Turns an IconeKit value into a QIcon that draws itself from SVG shapes. iconeKit picks the
 * shapes through tracesIcone, and iconeTraces wraps them in a MoteurIcone that the QIcon owns. The
 * engine keeps only shapes, colour and stroke width, and builds a complete SVG document at each
 * paint. Pixmap requests end in the same paint method, so both routes give the same drawing.
 */
#include "kit/composants/icones_kit.h"

#include "kit/composants/style_application.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Returns only the inner SVG elements, in the 24 by 24 coordinates of the viewBox that paint adds.
// Shapes inherit an empty fill and the stroke from that root element, so only solid shapes carry
// fill="C".
QByteArray tracesIcone(IconeKit icone)
{
    // With no default case, compilers can warn about an enumerator that has no drawing here.
    switch (icone) {
    case IconeKit::Filtre: return R"(<path d="M4 5h16l-6.2 7.6V19l-3.6-1.8v-4.6z"/>)";
    case IconeKit::Effacer: return R"(<path d="M6.5 6.5l11 11M17.5 6.5l-11 11"/>)";
    case IconeKit::Aide:
        // The dot has a radius of 0.4, but its outline counts too: at the default width of 1.9 it
        // grows by 0.95, to 1.35 units.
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
    case IconeKit::Enregistrer:
        return R"(<path d="M5 4h11.5L20 7.5V20H4V4z"/><path d="M8 4v5h7V4M7.5 20v-6.5h9V20"/>)";
    case IconeKit::Valide: return R"(<circle cx="12" cy="12" r="9"/><path d="M8 12.3l2.7 2.7L16.2 9.5"/>)";
    case IconeKit::Pause: return R"(<circle cx="12" cy="12" r="9"/><path d="M10 8.5v7M14 8.5v7"/>)";
    case IconeKit::InterrupteurActif:
        // The corner radius of 5 is half the height of 10, which rounds the ends fully. The knob
        // sits 4.5 units right of the centre at 12 when on, and 4.5 left of it and hollow when
        // off.
        return R"(<rect x="2.5" y="7" width="19" height="10" rx="5"/><circle cx="16.5" cy="12" r="3" fill="C"/>)";
    case IconeKit::InterrupteurInactif:
        return R"(<rect x="2.5" y="7" width="19" height="10" rx="5"/><circle cx="7.5" cy="12" r="3"/>)";
    case IconeKit::Etoile:
        return R"(<path d="M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8L12 16.8l-5.2 2.8 1-5.8-4.3-4.1 5.9-.8z" fill="C"/>)";
    case IconeKit::Oeil:
        return R"(<path d="M2.5 12s3.5-6.5 9.5-6.5 9.5 6.5 9.5 6.5-3.5 6.5-9.5 6.5S2.5 12 2.5 12z"/><circle cx="12" cy="12" r="2.8"/>)";
    case IconeKit::Magasin:
        return R"(<path d="M3.5 9.5L5 4.5h14l1.5 5M3.5 9.5h17M3.5 9.5c0 1.6 1.3 2.5 2.8 2.5s2.8-.9 2.8-2.5c0 1.6 1.3 2.5 2.9 2.5s2.8-.9 2.8-2.5c0 1.6 1.3 2.5 2.8 2.5s2.9-.9 2.9-2.5M5 12v7.5h14V12M10 19.5v-4.5h4v4.5"/>)";
    case IconeKit::Devise:
        return R"(<path d="M4 8.5h13.5M14 5l3.5 3.5L14 12M20 15.5H6.5M10 12l-3.5 3.5L10 19"/>)";
    case IconeKit::Bouclier:
        return R"(<path d="M12 3l7.5 3v5.2c0 4.6-3.1 8.3-7.5 9.8-4.4-1.5-7.5-5.2-7.5-9.8V6z"/><path d="M8.8 12l2.3 2.3 4.3-4.6"/>)";
    case IconeKit::Groupe:
        return R"(<circle cx="9" cy="8.5" r="3.2"/><path d="M3 19.5c.4-3.4 2.8-5.5 6-5.5s5.6 2.1 6 5.5"/>)"
               R"(<path d="M15.2 5.6a3 3 0 0 1 0 5.8M17.5 14.4c2 .7 3.2 2.4 3.5 5.1"/>)";
    case IconeKit::GroupeAjout:
        return R"(<circle cx="9" cy="8.5" r="3.2"/><path d="M3 19.5c.4-3.4 2.8-5.5 6-5.5s5.6 2.1 6 5.5"/><path d="M18.5 7v6M15.5 10h6"/>)";
    case IconeKit::PersonneAjout:
        return R"(<circle cx="10" cy="8" r="3.5"/><path d="M3.5 20c.5-3.8 3-6 6.5-6s6 2.2 6.5 6"/><path d="M18.5 7v6M15.5 10h6"/>)";
    case IconeKit::Cadenas:
        return R"(<rect x="5" y="10.5" width="11" height="9" rx="1.8"/><path d="M7.5 10.5V8a3 3 0 0 1 6 0v2.5"/>)"
               R"(<path d="M21 13.5a4 4 0 1 1-1.2-2.9M20.5 8.5v2.4h-2.4"/>)";
    case IconeKit::Fichier:
        return R"(<path d="M6.5 3.5h7.5l4.5 4.5v12.5h-12z"/><path d="M13.8 3.7V8.2h4.5M9 12.5h6M9 16h6"/>)";
    case IconeKit::Calendrier:
        return R"(<rect x="4" y="5.5" width="16" height="14.5" rx="2"/><path d="M4 10h16M8.5 3.5v4M15.5 3.5v4"/>)";
    case IconeKit::Deconnexion: return R"(<path d="M10 4.5H5.5v15H10M14 8l4 4-4 4M18 12H9"/>)";
    case IconeKit::Pastille: return R"(<circle cx="12" cy="12" r="5" fill="C"/>)";
    case IconeKit::Copier:
        return R"(<rect x="8.5" y="8.5" width="11" height="11" rx="1.8"/><path d="M15.5 8.5V5.5a1.5 1.5 0 0 0-1.5-1.5H6a1.5 1.5 0 0 0-1.5 1.5V14A1.5 1.5 0 0 0 6 15.5h2.5"/>)";
    case IconeKit::Base:
        return R"(<ellipse cx="12" cy="6" rx="7" ry="2.7"/><path d="M5 6v12c0 1.5 3.1 2.7 7 2.7s7-1.2 7-2.7V6"/>)"
               R"(<path d="M5 12c0 1.5 3.1 2.7 7 2.7s7-1.2 7-2.7"/>)";
    case IconeKit::Sauvegarde: return R"(<path d="M12 3.5v10M7.5 9.5l4.5 4.5 4.5-4.5M4.5 14.5v4.5h15v-4.5"/>)";
    case IconeKit::Recherche: return R"(<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15l5 5"/>)";
    }
    // A value without a case gives no shapes, and the engine then draws nothing.
    return {};
}

// Draws SVG line traces in one colour; "C" in the traces stands for that colour.
class MoteurIcone : public QIconEngine {
public:
    MoteurIcone(QByteArray traces, QColor couleur, double epaisseur)
        : traces_(std::move(traces)), couleur_(couleur), epaisseur_(epaisseur) {}

    // Only the Disabled mode changes the look; the other modes and both states draw alike.
    void paint(QPainter* peintre, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor c = couleur_;
        // Alpha is multiplied, not replaced, so a translucent colour fades in proportion: 0.5
        // becomes 0.19.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38f);
        // Work on a copy: traces_ keeps its "C" markers, which clone passes on.
        QByteArray traces = traces_;
        // HexRgb leaves alpha out, so opacity goes into the SVG through its own attributes.
        const QByteArray nom = c.name(QColor::HexRgb).toLatin1();
        const QByteArray opacite = QByteArray::number(c.alphaF(), 'f', 2);
        // The quotes are part of the search, so a C curve command inside path data is left alone.
        traces.replace("\"C\"", "\"" + nom + "\"");
        // The raw strings stop just after an attribute's opening quote and resume with its closing
        // one, so each value must be inserted bare. The stroke width is in viewBox units and
        // scales with the icon: 1.9 drawn at 20 pixels is about 1.6 pixels.
        const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke=")" + nom
                               + R"(" stroke-opacity=")" + opacite + R"(" fill-opacity=")" + opacite + R"(" stroke-width=")"
                               + QByteArray::number(epaisseur_, 'f', 1)
                               + R"(" stroke-linecap="round" stroke-linejoin="round">)" + traces + "</svg>";
        QSvgRenderer rendu(svg);
        rendu.render(peintre, QRectF(rect));
    }

    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override
    {
        return scaledPixmap(taille, mode, etat, 1.0);
    }

    // The image has taille times echelle pixels and is then marked with that ratio: 20 by 20 at 2
    // gives 40 by 40 pixels that still take up 20 by 20 on screen.
    QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat, qreal echelle) override
    {
        QPixmap image(taille * echelle);
        // A new pixmap's content is undefined, so it must be cleared before shapes with empty
        // areas are drawn on it.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is changed again and returned.
            QPainter peintre(&image);
            peintre.setRenderHint(QPainter::Antialiasing);
            paint(&peintre, QRect(QPoint(), taille * echelle), mode, etat);
        }
        // Set after drawing: with the ratio already in place the painter would scale the
        // full-pixel rectangle a second time.
        image.setDevicePixelRatio(echelle);
        return image;
    }

    // QIcon calls this when a shared icon must be separated, and owns the engine returned.
    QIconEngine* clone() const override { return new MoteurIcone(traces_, couleur_, epaisseur_); }

private:
    QByteArray traces_;
    QColor couleur_;
    double epaisseur_;
};

} // namespace

// The fallback colour is read from the palette now and stored, so an existing icon keeps it if the
// palette changes later.
QIcon iconeTraces(QByteArray traces, const QColor& couleur, double epaisseur)
{
    return QIcon(new MoteurIcone(std::move(traces), couleur.isValid() ? couleur : paletteCorvelle().surSurfaceVariante, epaisseur));
}

QIcon iconeKit(IconeKit icone, const QColor& couleur)
{
    return iconeTraces(tracesIcone(icone), couleur);
}
