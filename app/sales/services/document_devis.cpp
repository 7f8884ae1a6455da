/*
 * Lays out a quote from top to bottom on A4 pages and returns the PDF bytes. Blocks are measured
 * first, then given room, then painted, and a vertical cursor moves down by the measured height.
 * The cursor lives in the drawing helper, which starts a new page and resets it when a block does
 * not fit. Each table row and total asks for its own room, so long quotes break between rows and
 * never inside one. Measuring and painting must use the same font and width, or text would
 * overflow its frame.
 */
#include "sales/services/document_devis.h"

#include "kit/documents/fichiers.h"
#include "kit/documents/tableau_export.h"
#include "settings/formater_quantite.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <stdexcept>

namespace {

const QColor accent(0x1D, 0x4E, 0xD8);
const QColor secondaireDevis(0x61, 0x61, 0x61);
const QColor bordure(0x9E, 0x9E, 0x9E);
constexpr double marge = 40;

QFont policeDevis(double taille, bool gras = false)
{
    QFont f;
    if (const QString famille = famillePolicePdf(); !famille.isEmpty())
        f.setFamily(famille);
    f.setPointSizeF(taille);
    f.setBold(gras);
    return f;
}

class Dessin {
public:
    // The page size is read once here, so resolution and margins must be set on the writer before
    // this object is built.
    Dessin(QPdfWriter& pdf, QPainter& p) : pdf_(pdf), p_(p), largeur_(pdf.width()), hauteur_(pdf.height()) {}

    double largeur() const { return largeur_; }
    double y = 0;

    // A new page when `hauteur` does not fit under y.
    void reserver(double hauteur)
    {
        // The test on y keeps a block taller than a whole page from leaving an empty page before
        // it: at y = 0 it is drawn where it stands and runs past the bottom.
        if (y + hauteur > hauteur_ && y > 0) {
            pdf_.newPage();
            y = 0;
        }
    }
    double hauteurTexte(const QString& t, const QFont& f, double l) const
    {
        // Metrics are taken against the PDF device, so they match what the painter draws there.
        // The huge height leaves only the width to force line wrapping.
        return QFontMetricsF(f, &pdf_).boundingRect(QRectF(0, 0, l, 1e6), Qt::TextWordWrap, t).height();
    }
    void texte(const QRectF& r, const QString& t, const QFont& f, const QColor& c, int align)
    {
        p_.setFont(f);
        p_.setPen(c);
        p_.drawText(r, align | Qt::TextWordWrap, t);
    }
    QPainter& p() { return p_; }

private:
    QPdfWriter& pdf_;
    QPainter& p_;
    double largeur_, hauteur_;
};

} // namespace

QString nomFichierDevis(const DetailDevis& d)
{
    return assainirNomFichier(QStringLiteral("devis-") + d.numero + QStringLiteral(".pdf"));
}

QByteArray construirePdfDevis(const DetailDevis& d, const EnteteSociete& s)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&tampon);
    // At 72 dots per inch one painter unit is one point, so the sizes, gaps and column widths
    // below are all in points.
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(marge, marge, marge, marge),
                                  QPageLayout::Point));
    pdf.setTitle(QStringLiteral("Devis ") + d.numero);
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error("PDF impossible");
    Dessin x(pdf, p);
    const double l = x.largeur();
    const QFont f9 = policeDevis(9), f10 = policeDevis(10), f10g = policeDevis(10, true);

    // Heading: the company on the left, the quote on the right.
    double yg = 0, yd = 0;
    auto gauche = [&](const QString& t, const QFont& f, const QColor& c) {
        // Each side wraps within half the page and moves its own cursor, so a long address on the
        // left does not push the quote's number down.
        const double h = x.hauteurTexte(t, f, l / 2);
        x.texte(QRectF(0, yg, l / 2, h), t, f, c, Qt::AlignLeft);
        yg += h;
    };
    auto droite = [&](const QString& t, const QFont& f, const QColor& c) {
        const double h = x.hauteurTexte(t, f, l / 2);
        x.texte(QRectF(l / 2, yd, l / 2, h), t, f, c, Qt::AlignRight);
        yd += h;
    };
    gauche(s.nom, policeDevis(16, true), accent);
    for (const auto& v : {s.adresse, s.telephone, s.email})
        if (v && !v->isEmpty())
            gauche(*v, f9, secondaireDevis);
    droite(QStringLiteral("DEVIS PROFORMA"), policeDevis(18, true), accent);
    droite(QStringLiteral("N° ") + d.numero, policeDevis(11, true), Qt::black);
    droite(QStringLiteral("Date : ") + formaterDateJjMmAaaa(d.entete.dateDevis), f9, secondaireDevis);
    if (d.statut == QLatin1String("annule"))
        droite(QStringLiteral("ANNULÉ"), policeDevis(11, true), QColor(0xC6, 0x28, 0x28));
    // The taller of the two columns decides where the body starts.
    x.y = std::max(yg, yd) + 16;

    // The customer and comment boxes.
    const double lb = (l - 10) / 2;
    QStringList client{d.client};
    for (const auto& v : {d.telephone, d.email, d.adresse})
        if (v && !v->isEmpty())
            client << *v;
    // A missing or blank comment shows as a dash, so its box is never empty. The dereference is
    // reached only when the optional holds text; that text is printed untrimmed.
    const QString commentaire = d.entete.commentaire.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("—") : *d.entete.commentaire;
    // Computes a box's height without drawing: 8 above, the title, the wrapped lines, 8 below. A
    // title 11 high with lines of 12 and 11 gives 8 + 11 + 23 + 8 = 50. The font choice must stay
    // the same as in dessinerBoite.
    auto boite = [&](double, const QString& titre, const QStringList& lignes, bool premierGras) {
        double h = 8 + x.hauteurTexte(titre, f9, lb - 16);
        for (int i = 0; i < lignes.size(); ++i)
            h += x.hauteurTexte(lignes[i], i == 0 && premierGras ? f10g : (premierGras ? f9 : f10), lb - 16);
        return h + 8;
    };
    // Both boxes take the taller height, and room is reserved once for the pair, so they stay side
    // by side on one page.
    const double hb = std::max(boite(0, QStringLiteral("CLIENT"), client, true), boite(0, QStringLiteral("COMMENTAIRE"), {commentaire}, false));
    x.reserver(hb);
    auto dessinerBoite = [&](double gx, const QString& titre, const QStringList& lignes, bool premierGras) {
        p.setPen(QPen(bordure, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(gx, x.y, lb, hb), 4, 4);
        double yy = x.y + 8;
        const double h0 = x.hauteurTexte(titre, f9, lb - 16);
        x.texte(QRectF(gx + 8, yy, lb - 16, h0), titre, f9, secondaireDevis, Qt::AlignLeft);
        yy += h0;
        for (int i = 0; i < lignes.size(); ++i) {
            const QFont& f = i == 0 && premierGras ? f10g : (premierGras ? f9 : f10);
            const double h = x.hauteurTexte(lignes[i], f, lb - 16);
            // With a bold first line the following ones turn grey; without it all the text is
            // black, as for the comment.
            x.texte(QRectF(gx + 8, yy, lb - 16, h), lignes[i], f, i == 0 || !premierGras ? Qt::black : secondaireDevis, Qt::AlignLeft);
            yy += h;
        }
    };
    dessinerBoite(0, QStringLiteral("CLIENT"), client, true);
    dessinerBoite(lb + 10, QStringLiteral("COMMENTAIRE"), {commentaire}, false);
    x.y += hb + 16;

    // The table of lines; its heading is drawn once.
    const double largeurs[] = {24, l - 24 - 44 - 74 - 40 - 84, 44, 74, 40, 84};
    auto rang = [&](const QStringList& cellules, bool entete) {
        const QFont& f = entete ? f10g : f10;
        double h = 0;
        for (int i = 0; i < 6; ++i)
            h = std::max(h, x.hauteurTexte(cellules[i], f, largeurs[i] - 8));
        // The 8 added here, like the 8 taken from each width, is the padding of 4 on every side
        // applied when the text is drawn. The row's tallest cell sets the height of all six.
        h += 8;
        x.reserver(h);
        double gx = 0;
        for (int i = 0; i < 6; ++i) {
            const QRectF r(gx, x.y, largeurs[i], h);
            // The fill comes first, since it would cover the border and the text.
            if (entete)
                p.fillRect(r, accent);
            // Drawing text changes the painter's pen, so the border pen is set again for each
            // cell.
            p.setPen(QPen(bordure, 0.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            x.texte(r.adjusted(4, 4, -4, -4), cellules[i], f, entete ? Qt::white : Qt::black,
                    (i < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            gx += largeurs[i];
        }
        x.y += h;
    };
    rang({QStringLiteral("#"), QStringLiteral("Désignation"), QStringLiteral("Qté"), QStringLiteral("Prix unit. (") + d.devise + u')',
          QStringLiteral("TVA %"), QStringLiteral("Total TTC (") + d.devise + u')'},
         true);
    for (int i = 0; i < d.lignes.size(); ++i) {
        const LigneDevis& ld = d.lignes[i];
        rang({QString::number(i + 1), ld.libelle, formaterQuantite(ld.quantite), formaterEntierGroupeSigne(ld.prixUnitaire),
              formaterQuantite(ld.tva), formaterEntierGroupeSigne(ld.totalLigne)},
             false);
    }
    x.y += 10;

    // Totals, right-aligned, 220 points wide.
    const double gt = l - 220;
    auto total = [&](const QString& libelle, double montant, bool gras) {
        const QFont f = policeDevis(10, gras);
        const double h = x.hauteurTexte(libelle, f, 220) + 4;
        // Label and amount share one reserved strip, so a page break cannot separate them.
        x.reserver(h);
        x.texte(QRectF(gt, x.y, 220, h), libelle, f, Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
        x.texte(QRectF(gt, x.y, 220, h), formaterEntierGroupeSigne(montant) + u' ' + d.devise, f, Qt::black, Qt::AlignRight | Qt::AlignVCenter);
        x.y += h;
    };
    total(QStringLiteral("Total HT"), d.montantHt, false);
    total(QStringLiteral("TVA"), d.valeurTva, false);
    p.setPen(QPen(bordure, 0.5));
    p.drawLine(QPointF(gt, x.y + 2), QPointF(l, x.y + 2));
    // The rule lies in the middle of this gap of 4, between the tax and the grand total.
    x.y += 4;
    total(QStringLiteral("Total TTC"), d.montantTtc, true);
    x.y += 24;
    const QString note = QStringLiteral("Document établi à titre indicatif : le devis ne vaut pas facture.");
    const double hn = x.hauteurTexte(note, f9, l);
    x.reserver(hn);
    x.texte(QRectF(0, x.y, l, hn), note, f9, secondaireDevis, Qt::AlignLeft);
    // Ending the painter completes the PDF in the buffer, so it must come before the bytes are
    // returned.
    p.end();
    return octets;
}
