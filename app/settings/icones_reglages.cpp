/*
 * Draws the settings icons from SVG fragments at run time, so that one drawing serves any colour.
 * iconeReglage picks the fragment with traces, puts it in an SVG document carrying colour and
 * opacity, and has dessiner paint it at several sizes for the normal and the disabled mode.
 */
#include "settings/icones_reglages.h"

#include "core/gestionnaire_toast.h"
#include "kit/style_application.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Shapes on a 24 by 24 grid without a stroke of their own, as the enclosing svg element sets it.
// fill="C" marks a shape to be filled; C is a placeholder, not a colour, and iconeReglage must
// replace it. Other shapes inherit fill="none".
QByteArray traces(IconeReglage icone)
{
    switch (icone) {
    case IconeReglage::Enregistrer:
        return R"(<path d="M5 4h11.5L20 7.5V20H4V4z"/><path d="M8 4v5h7V4M7.5 20v-6.5h9V20"/>)";
    case IconeReglage::Valide: return R"(<circle cx="12" cy="12" r="9"/><path d="M8 12.3l2.7 2.7L16.2 9.5"/>)";
    case IconeReglage::Pause: return R"(<circle cx="12" cy="12" r="9"/><path d="M10 8.5v7M14 8.5v7"/>)";
    case IconeReglage::InterrupteurActif:
        return R"(<rect x="2.5" y="7" width="19" height="10" rx="5"/><circle cx="16.5" cy="12" r="3" fill="C"/>)";
    case IconeReglage::InterrupteurInactif:
        return R"(<rect x="2.5" y="7" width="19" height="10" rx="5"/><circle cx="7.5" cy="12" r="3"/>)";
    case IconeReglage::Etoile:
        return R"(<path d="M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8L12 16.8l-5.2 2.8 1-5.8-4.3-4.1 5.9-.8z" fill="C"/>)";
    case IconeReglage::Oeil:
        return R"(<path d="M2.5 12s3.5-6.5 9.5-6.5 9.5 6.5 9.5 6.5-3.5 6.5-9.5 6.5S2.5 12 2.5 12z"/><circle cx="12" cy="12" r="2.8"/>)";
    case IconeReglage::Magasin:
        return R"(<path d="M3.5 9.5L5 4.5h14l1.5 5M3.5 9.5h17M3.5 9.5c0 1.6 1.3 2.5 2.8 2.5s2.8-.9 2.8-2.5c0 1.6 1.3 2.5 2.9 2.5s2.8-.9 2.8-2.5c0 1.6 1.3 2.5 2.8 2.5s2.9-.9 2.9-2.5M5 12v7.5h14V12M10 19.5v-4.5h4v4.5"/>)";
    case IconeReglage::Devise:
        return R"(<path d="M4 8.5h13.5M14 5l3.5 3.5L14 12M20 15.5H6.5M10 12l-3.5 3.5L10 19"/>)";
    }
    // Reached only for a value outside the enumeration; the icon is then blank.
    return {};
}

// Paints the SVG into a square of taille pixels. The transparent fill comes first because a new
// QPixmap has undefined content.
QPixmap dessiner(const QByteArray& svg, int taille)
{
    QPixmap image(taille, taille);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(svg).render(&peintre, QRectF(0, 0, taille, taille));
    return image;
}

} // namespace

QIcon iconeReglage(IconeReglage icone, const QColor& couleur)
{
    const QColor c = couleur.isValid() ? couleur : paletteCorvelle().surSurfaceVariante;
    QIcon resultat;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QColor teinte = c;
        // The disabled mode keeps the colour and lowers its opacity to 38 % of the given one.
        if (mode == QIcon::Disabled)
            teinte.setAlphaF(c.alphaF() * 0.38f);
        // HexRgb leaves the alpha out, so opacity travels separately: an opaque colour gives
        // "1.00" in normal mode and "0.38" in disabled mode.
        const QByteArray nom = teinte.name(QColor::HexRgb).toLatin1();
        const QByteArray opacite = QByteArray::number(teinte.alphaF(), 'f', 2);
        QByteArray dessin = traces(icone);
        // The quotes are part of the search, so only a whole attribute value "C" is replaced,
        // never a letter inside path data.
        dessin.replace("\"C\"", "\"" + nom + "\"");
        const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke=")" + nom
                               + R"(" stroke-opacity=")" + opacite + R"(" fill-opacity=")" + opacite
                               + R"(" stroke-width="1.9" stroke-linecap="round" stroke-linejoin="round">)" + dessin
                               + "</svg>";
        // Each size is rendered from the vector shapes, which keeps the lines sharper than scaling
        // one pixmap.
        for (int taille : {16, 18, 20, 24, 32, 40, 48})
            resultat.addPixmap(dessiner(svg, taille), mode);
    }
    return resultat;
}

QColor couleurSucces()
{
    return couleurTypeToast(TypeToast::succes);
}
