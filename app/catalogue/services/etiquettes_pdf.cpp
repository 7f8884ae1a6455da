/*
 * Lays out product labels as PDF bytes in memory, either many to an A4 sheet or one to a small
 * page. Both generators open a Document on a buffer, place a frame for each product and let
 * composerEtiquette draw inside it, which in turn calls dessinerCode128 for the barcode. Positions
 * are worked out in millimetres and multiplied by `mm` to get device units. The document must be
 * finished before its bytes are returned.
 */
#include "catalogue/services/etiquettes_pdf.h"

#include "core/valeurs/arrondi.h"
#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>
#include <stdexcept>
#include <zint.h>

namespace {

constexpr int resolution = 1200; // dots per inch of the documents
constexpr double mmParPouce = 25.4;

// Turns a text size in millimetres into points, 72 to the inch: 3 mm gives about 8.5 pt. Without a
// PDF family name the application's default font is kept.
QFont police(double tailleMm, bool gras)
{
    QFont f;
    const QString famille = famillePolicePdf();
    if (!famille.isEmpty())
        f.setFamily(famille);
    f.setPointSizeF(tailleMm * 72.0 / mmParPouce);
    f.setBold(gras);
    return f;
}

QString montant(double v, const QString& devise)
{
    return formaterEntierGroupe(v) + (devise.isEmpty() ? QString() : u' ' + devise);
}

// Lines of `texte` wrapped to `largeur`, at most `max`; the last one cut when more would follow.
QStringList lignesLimitees(const QString& texte, const QFont& f, QPaintDevice* appareil, double largeur, int max)
{
    QTextLayout mise(texte, f, appareil);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    QStringList r;
    mise.beginLayout();
    // Each line needs its width before its text range is read, as the width decides where it
    // breaks. The loop stops at `max` lines and leaves the rest of the text out.
    for (QTextLine l = mise.createLine(); l.isValid() && r.size() < max; l = mise.createLine()) {
        l.setLineWidth(largeur);
        r << texte.mid(l.textStart(), l.textLength()).trimmed();
    }
    mise.endLayout();
    return r;
}

class Document {
public:
    // The resolution is set before the painter begins, so that all coordinates count in 1200 dots
    // per inch; zero margins put the origin at the paper's corner. Beginning the painter also
    // opens the first page.
    Document(QBuffer& sortie, const QPageSize& page) : pdf_(&sortie)
    {
        pdf_.setResolution(resolution);
        pdf_.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf_.setTitle(QStringLiteral("Étiquettes"));
        pdf_.setCreator(QStringLiteral("Corvelle"));
        if (!peintre_.begin(&pdf_))
            throw std::runtime_error("Création du PDF impossible.");
    }
    QPainter& peintre() { return peintre_; }
    void pageSuivante()
    {
        if (!pdf_.newPage())
            throw std::runtime_error("Page PDF impossible.");
    }
    // Ending the painter completes the PDF in the buffer; nothing can be drawn afterwards.
    void finir() { peintre_.end(); }

private:
    QPdfWriter pdf_;
    QPainter peintre_;
};

// Device units in one millimetre, 1200 / 25.4, about 47.24.
const double mm = resolution / mmParPouce;

} // namespace

bool dessinerCode128(QPainter& peintre, const QRectF& cadre, const QString& texte)
{
    zint_symbol* s = ZBarcode_Create();
    if (!s)
        return false;
    s->symbology = BARCODE_CODE128;
    // Zint's own text is turned off, since composerEtiquette writes the code under the bars
    // itself.
    s->show_hrt = 0;
    s->input_mode = UNICODE_MODE;
    const QByteArray donnees = texte.toUtf8();
    // Zint returns warnings below ZINT_ERROR, and these are accepted. The size checks keep the
    // scale factors below from dividing by zero.
    bool ok = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(donnees.constData()), int(donnees.size())) < ZINT_ERROR
        && ZBarcode_Buffer_Vector(s, 0) < ZINT_ERROR && s->vector && s->vector->width > 0 && s->vector->height > 0;
    if (ok) {
        // The two axes are scaled apart, so the symbol is stretched to fill the frame whatever its
        // own proportions.
        const double kx = cadre.width() / s->vector->width;
        const double ky = cadre.height() / s->vector->height;
        peintre.save();
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(Qt::black);
        for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
            peintre.drawRect(QRectF(cadre.left() + r->x * kx, cadre.top() + r->y * ky, r->width * kx, r->height * ky));
        peintre.restore();
    }
    // Reached on failure as well as success, so the symbol is always freed.
    ZBarcode_Delete(s);
    return ok;
}

// Works down from the top for the badge and the name, and up from the bottom for the prices and
// the barcode. `S` is the name's text size in millimetres, and the other texts are fractions or
// multiples of it. The painter's state is saved and restored, so that one label's pens and fonts
// don't reach the next.
void composerEtiquette(QPainter& p, const QRectF& cadre, double mm, const ProduitEtiquette& produit, const QString& devise,
                       double S)
{
    const PrixEtiquette prix = prixEtiquette(produit);
    const bool codeBarre = produit.reglages.afficherCodeBarre && !produit.codeBarre.isEmpty();
    const double W = cadre.width() / mm, H = cadre.height() / mm;
    p.save();
    p.setPen(QPen(QColor(117, 117, 117), 0.5 / 72.0 * resolution));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(cadre, 2 * mm, 2 * mm);
    const QRectF interieur = cadre.adjusted(2.5 * mm, 2 * mm, -2.5 * mm, -2 * mm);
    double y = interieur.top();

    const QString badge = produit.reglages.texteComplementaire.value_or(QString()).trimmed();
    if (!badge.isEmpty()) {
        const QFont f = police(0.66 * S, true);
        const QFontMetricsF m(f, p.device());
        // The box fits its text plus 2 mm on either side, but never grows wider than the label's
        // interior.
        const QRectF boite(interieur.left(), y, std::min(m.horizontalAdvance(badge) + 4 * mm, interieur.width()), m.height() + 0.8 * mm);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(229, 57, 53));
        p.drawRoundedRect(boite, 2 * mm, 2 * mm);
        p.setPen(Qt::white);
        p.setFont(f);
        p.drawText(boite.adjusted(2 * mm, 0.4 * mm, -2 * mm, -0.4 * mm), Qt::AlignLeft | Qt::AlignVCenter, badge);
        y = boite.bottom() + 0.8 * mm;
    }

    const QFont fLibelle = police(S, true);
    const QFontMetricsF mLibelle(fLibelle, p.device());
    p.setFont(fLibelle);
    p.setPen(Qt::black);
    for (const QString& ligne : lignesLimitees(produit.libelle, fLibelle, p.device(), interieur.width(), 4)) {
        p.drawText(QPointF(interieur.left(), y + mLibelle.ascent()), ligne);
        y += mLibelle.height();
    }

    // Bottom row: prices on the left, the barcode on the right, bottoms aligned.
    const double bas = interieur.bottom();
    // The prices keep clear of the barcode: a price too wide for its side is drawn smaller.
    const double placePrix = interieur.width() - (codeBarre ? 0.42 * W * mm + 1 * mm : 0);
    QFont fPrix = police(1.45 * S, true);
    const double largeurPrix = QFontMetricsF(fPrix, p.device()).horizontalAdvance(montant(prix.prix, devise));
    // Shrinks in proportion: a price 40 mm wide with 30 mm free is drawn at 75 % of its size. On
    // an A4 label with a barcode about 30.3 mm are free.
    if (largeurPrix > placePrix && largeurPrix > 0)
        fPrix = police(1.45 * S * placePrix / largeurPrix, true);
    const QFontMetricsF mPrix(fPrix, p.device());
    p.setFont(fPrix);
    p.drawText(QPointF(interieur.left(), bas - mPrix.descent()), montant(prix.prix, devise));
    if (produit.reglages.afficherPrixBarre && prix.prixBarre) {
        QFont fBarre = police(0.62 * S, false);
        fBarre.setStrikeOut(true);
        const QFontMetricsF mBarre(fBarre, p.device());
        p.setFont(fBarre);
        p.setPen(QColor(97, 97, 97));
        // Placed from the height of the main price, after any shrinking, so it sits just above it.
        p.drawText(QPointF(interieur.left(), bas - mPrix.height() - mBarre.descent()), montant(*prix.prixBarre, devise));
    }
    if (codeBarre) {
        const QFont fCode = police(0.6 * S, false);
        const QFontMetricsF mCode(fCode, p.device());
        const double largeur = 0.42 * W * mm, hauteur = 0.26 * H * mm;
        const double gauche = interieur.right() - largeur;
        p.setFont(fCode);
        p.setPen(Qt::black);
        p.drawText(QRectF(gauche - 2 * mm, bas - mCode.height(), largeur + 4 * mm, mCode.height()), Qt::AlignHCenter | Qt::AlignBottom,
                   produit.codeBarre);
        dessinerCode128(p, QRectF(gauche, bas - mCode.height() - hauteur, largeur, hauteur), produit.codeBarre);
    }
    p.restore();
}

QByteArray genererPdfEtiquettesA4(const QList<ProduitEtiquette>& produits, const QString& devise)
{
    QByteArray octets;
    QBuffer sortie(&octets);
    sortie.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the document before the buffer's bytes are returned.
        Document d(sortie, QPageSize(QPageSize::A4));
        const double largeur = 188.0 / 3.0, hauteur = 35, ecart = 3, marge = 8;
        for (qsizetype i = 0; i < produits.size(); ++i) {
            // Label 21 starts a new page at place 0; label 7 falls in column 1, row 2, at x =
            // 73.67 mm and y = 84 mm. Across, three labels, two gaps and two margins make exactly
            // the 210 mm of A4.
            const qsizetype place = i % 21;
            if (i > 0 && place == 0)
                d.pageSuivante();
            const double x = marge + double(place % 3) * (largeur + ecart);
            const double y = marge + double(place / 3) * (hauteur + ecart);
            composerEtiquette(d.peintre(), QRectF(x * mm, y * mm, largeur * mm, hauteur * mm), mm, produits.at(i), devise, 3);
        }
        d.finir();
    }
    return octets;
}

QByteArray genererPdfEtiquettesRouleau(const QList<ProduitEtiquette>& produits, const QString& devise)
{
    QByteArray octets;
    QBuffer sortie(&octets);
    sortie.open(QIODevice::WriteOnly);
    {
        // ExactMatch keeps the 50 × 30 mm size from being replaced by a close standard one.
        Document d(sortie, QPageSize(QSizeF(50, 30), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        for (qsizetype i = 0; i < produits.size(); ++i) {
            // The first page is already open, so a new one is asked for only from the second label
            // on.
            if (i > 0)
                d.pageSuivante();
            composerEtiquette(d.peintre(), QRectF(0, 0, 50 * mm, 30 * mm), mm, produits.at(i), devise, 3.2);
        }
        d.finir();
    }
    return octets;
}
