/*
 * Builds a client invoice as an A4 PDF held in memory, from one invoice row, its line rows and the
 * company's details. PageFacture keeps a cursor, y, measured in points from the top of the current
 * page; text is drawn at that cursor, and the caller moves it down by the height returned. The
 * blocks are laid out strictly from top to bottom: header, client box, lines table, totals. Only
 * table rows and the totals block ask for a page break; what stands above them is drawn on the
 * first page.
 */
#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "kit/documents/tableau_export.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/statuts_immo.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace {

const QColor accent(29, 78, 216);
const QColor gris(97, 97, 97);
const QColor traitGris(158, 158, 158);

// Draws in points on an A4 page sequence, 40 points from every edge.
class PageFacture {
public:
    // The writer's resolution must be set before this constructor runs, since the scale is read
    // once here.
    explicit PageFacture(QPdfWriter& pdf) : pdf_(pdf), p_(&pdf)
    {
        // After this scaling one drawing unit is one point: at 300 dpi the factor is 300 / 72,
        // about 4.17 device dots per unit.
        p_.scale(pdf.resolution() / 72.0, pdf.resolution() / 72.0);
        famille_ = famillePolicePdf();
    }
    // Undoes the painter's scale for font sizes, which Qt already converts from points to device
    // dots. At 300 dpi, size 10 is set as 2.4; the scale of 4.17 then brings it back to 10 printed
    // points. Without this, text would come out about four times too large.
    QFont police(double taille, bool gras) const
    {
        QFont f;
        if (!famille_.isEmpty())
            f.setFamily(famille_);
        // The painter counts in points already.
        f.setPointSizeF(taille * 72.0 / pdf_.resolution());
        f.setBold(gras);
        return f;
    }
    // A line of text at y (top), in [x, x + largeur]; returns its height.
    double texte(const QString& t, double x, double largeur, const QFont& f, const QColor& c,
                 Qt::Alignment a = Qt::AlignLeft)
    {
        p_.setFont(f);
        p_.setPen(c);
        // The height of 1000 only gives the wrapped text room to be measured; the text is then
        // drawn in a rectangle of its real height. The cursor is left alone, so that two texts can
        // share a line.
        const QRectF zone(x, y, largeur, 1000);
        const QRectF r = p_.boundingRect(zone, int(a | Qt::TextWordWrap), t);
        p_.drawText(QRectF(x, y, largeur, r.height()), int(a | Qt::TextWordWrap), t);
        return r.height();
    }
    // Call this before drawing a block of the given height. With y at 790, a block of 20 would end
    // at 810, past the limit of 801.89, so it starts at 40 on a new page; a block ending exactly
    // on the limit stays.
    void assurer(double hauteur)
    {
        if (y + hauteur <= bas) 
            return;
        pdf_.newPage();
        y = haut;
    }
    // Held by reference: the writer must outlive this object, whose painter is still active on it.
    QPdfWriter& pdf_;
    QPainter p_;
    QString famille_;
    // Usable area in points: 515.28 wide, from 40 down to 801.89. Inside texte, the parameter of
    // the same name hides this width.
    static constexpr double gauche = 40, haut = 40, largeur = 595.28 - 80, bas = 841.89 - 40;
    double y = haut;
};

// Whole quantities lose their decimals, so 3.0 prints as 3 while 2.5 stays 2.5. Going through
// qint64 keeps large whole numbers out of exponent notation.
QString quantite(const QString& q)
{
    const double v = lireDecimal(q);
    return v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'g', 12);
}

} // namespace

QByteArray construirePdfFactureImmo(const Ligne& f, const Lignes& lignes, const EnteteSociete& e)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // The inner block decides when the file is finished: at its end the painter goes first,
        // then the writer, which completes the PDF in the buffer. Reading the bytes any earlier
        // would give an incomplete document.
        QPdfWriter pdf(&tampon);
        pdf.setResolution(300);
        // Zero margins put the painter's origin at the corner of the sheet; the 40 point border
        // comes from PageFacture alone.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(libelleTypeFactureImmo(f[u"type"]) + u' ' + f[u"numero"]);
        PageFacture pg(pdf);
        const double L = PageFacture::largeur, x0 = PageFacture::gauche;

        // Header: the company on the left, the document on the right.
        const double debut = pg.y;
        double g = pg.texte(e.nom, x0, L * 0.55, pg.police(16, true), accent);
        pg.y += g;
        for (const auto& v : {e.adresse, e.telephone})
            if (v && !v->isEmpty())
                pg.y += pg.texte(*v, x0, L * 0.55, pg.police(9, false), gris);
        // The left column's end is kept while the cursor returns to the top for the right column;
        // the taller of the two then sets where the next block begins.
        const double finGauche = pg.y;
        pg.y = debut;
        const QString type = f[u"type"];
        // A type outside the known list is headed FACTURE.
        const QString titre = contientValeur(typesFactureImmo(), type) ? libelleTypeFactureImmo(type).toUpper() : QStringLiteral("FACTURE");
        pg.y += pg.texte(titre, x0 + L * 0.45, L * 0.55, pg.police(18, true), accent, Qt::AlignRight);
        pg.y += pg.texte(QStringLiteral("N° ") + f[u"numero"], x0 + L * 0.45, L * 0.55, pg.police(10, true), Qt::black, Qt::AlignRight);
        pg.y += pg.texte(QStringLiteral("Émis le ") + f[u"date_emission"], x0 + L * 0.45, L * 0.55, pg.police(9, false), gris,
                         Qt::AlignRight);
        pg.y += pg.texte(libelleStatutFactureImmo(f[u"statut"]), x0 + L * 0.45, L * 0.55, pg.police(9, false), gris, Qt::AlignRight);
        pg.y = qMax(pg.y, finGauche) + 14;

        // Client box.
        const double debutClient = pg.y;
        pg.y += 8;
        pg.y += pg.texte(QStringLiteral("CLIENT"), x0 + 8, L - 16, pg.police(9, false), gris);
        pg.y += pg.texte(f[u"cnom"].isEmpty() ? QStringLiteral("—") : f[u"cnom"], x0 + 8, L - 16, pg.police(10, true), Qt::black);
        for (const QString& v : {f[u"ctel"], f[u"cmail"]})
            if (!v.isEmpty())
                pg.y += pg.texte(v, x0 + 8, L - 16, pg.police(9, false), gris);
        if (!f[u"rnum"].isEmpty())
            pg.y += pg.texte(QStringLiteral("Réservation ") + f[u"rnum"], x0 + 8, L - 16, pg.police(9, false), gris);
        pg.y += 8;
        // The frame comes after its text because its height is known only then; with no brush, it
        // doesn't paint over what it surrounds.
        pg.p_.setPen(QPen(traitGris, 0.8));
        pg.p_.setBrush(Qt::NoBrush);
        pg.p_.drawRoundedRect(QRectF(x0, debutClient, L, pg.y - debutClient), 4, 4);
        pg.y += 14;

        // Lines table.
        const double lq = 50, lp = 90, lm = 90, ld = L - lq - lp - lm;
        const double xs[] = {x0, x0 + ld, x0 + ld + lq, x0 + ld + lq + lp};
        const double ls[] = {ld, lq, lp, lm};
        // Draws one row of exactly four cells. The tallest wrapped cell sets the height, measured
        // at the same width as it is drawn, plus 4 points of padding above and below. The page
        // break must come after measuring and before any drawing, or a row could be split. A null
        // background means no fill.
        auto rangee = [&](const QStringList& cellules, const QFont& police, const QColor& couleur, const QColor* fond) {
            double h = 0;
            pg.p_.setFont(police);
            for (int i = 0; i < 4; ++i)
                h = qMax(h, pg.p_.boundingRect(QRectF(0, 0, ls[i] - 8, 1000), Qt::TextWordWrap, cellules[i]).height());
            h += 8;
            pg.assurer(h);
            if (fond)
                pg.p_.fillRect(QRectF(x0, pg.y, L, h), *fond);
            pg.p_.setPen(QPen(traitGris, 0.6));
            for (int i = 0; i < 4; ++i)
                pg.p_.drawRect(QRectF(xs[i], pg.y, ls[i], h));
            const double y = pg.y;
            for (int i = 0; i < 4; ++i) {
                // Each cell starts from the row's own top, so the cursor is moved for texte and
                // set below the row at the end.
                pg.y = y + 4;
                pg.texte(cellules[i], xs[i] + 4, ls[i] - 8, police, couleur, i == 0 ? Qt::AlignLeft : Qt::AlignRight);
            }
            pg.y = y + h;
        };
        rangee({QStringLiteral("Désignation"), QStringLiteral("Qté"), QStringLiteral("Prix unitaire"), QStringLiteral("Montant")},
               pg.police(10, true), Qt::white, &accent);
        for (const Ligne& l : lignes)
            rangee({l[u"libelle"], quantite(l[u"quantite"]), formaterEntierGroupe(lireDecimal(l[u"prix_unitaire"])),
                    formaterEntierGroupe(lireDecimal(l[u"montant"]))},
                   pg.police(10, false), Qt::black, nullptr);
        pg.y += 10;

        // Totals.
        pg.assurer(70);
        const double xt = x0 + L - 220;
        auto total = [&](const QString& libelle, const QString& colonne, bool gras) {
            const QFont police = pg.police(10, gras);
            // The label's height is ignored on purpose: the amount goes on the same line, and it
            // alone moves the cursor.
            pg.texte(libelle, xt, 110, police, Qt::black);
            pg.y += pg.texte(formaterEntierGroupe(lireDecimal(f[colonne])), xt + 110, 110, police, Qt::black, Qt::AlignRight) + 2;
        };
        total(QStringLiteral("Total HT"), QStringLiteral("montant_ht"), false);
        total(QStringLiteral("TVA"), QStringLiteral("montant_tva"), false);
        pg.p_.setPen(QPen(traitGris, 0.8));
        pg.p_.drawLine(QPointF(xt, pg.y + 2), QPointF(xt + 220, pg.y + 2));
        pg.y += 6;
        total(QStringLiteral("Total TTC"), QStringLiteral("montant_ttc"), true);
    }
    return octets;
}
