/*
 * Builds the addresses put in the tables' QR codes and lays the codes out on an A4 PDF held in
 * memory. Positions are in device units, and a `y` cursor runs down the page, moved on by
 * texteCentre after each line. Heights are measured with hauteurTexte before anything is drawn, so
 * a change to what a card shows must be made in both the measuring and the drawing.
 */
#include "restaurant/services/qr_tables.h"

#include "kit/documents/dessin_qr.h"
#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <stdexcept>

namespace {

constexpr int resolution = 300;
// 300 / 72 is about 4.17, so a code of 100 points is about 417 units wide.
constexpr double pt = resolution / 72.0; // device units per point

QFont police(double points, bool gras)
{
    QFont f;
    const QString famille = famillePolicePdf();
    if (!famille.isEmpty())
        f.setFamily(famille);
    f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

// On entry `y` is the top of the line, on return its bottom. drawText places text by its baseline,
// hence the ascent added to `y`.
void texteCentre(QPainter& p, const QFont& f, double gauche, double largeur, double& y, const QString& texte)
{
    p.setFont(f);
    // Measured for the painter's device: at 300 dpi the same point size covers more units than on
    // a screen.
    const QFontMetricsF m(f, p.device());
    // Text that is too wide ends in an ellipsis and stays on one line, so the height computed
    // beforehand still holds.
    const QString coupe = m.elidedText(texte, Qt::ElideRight, largeur);
    p.drawText(QPointF(gauche + (largeur - m.horizontalAdvance(coupe)) / 2, y + m.ascent()), coupe);
    y += m.height();
}

// The same height that texteCentre adds to its cursor for this font.
double hauteurTexte(QPainter& p, const QFont& f)
{
    return QFontMetricsF(f, p.device()).height();
}

} // namespace

// `base` must not end with a slash, since the path added here begins with one;
// normaliserAdresseServeur gives that form.
QString urlCommandeTable(const QString& base, const QString& jeton)
{
    return base + QStringLiteral("/commande-table/") + jeton + QStringLiteral("/connexion");
}

QString urlScanTable(const QString& base, const QString& jeton)
{
    return base + QStringLiteral("/commande-client/scan/") + jeton;
}

QString urlCommandeUnique(const QString& base)
{
    return base + QStringLiteral("/commande-table/connexion");
}

std::optional<QString> normaliserAdresseServeur(const QString& texte)
{
    static const QRegularExpression barres(QStringLiteral("/+$"));
    static const QRegularExpression forme(QStringLiteral("^https?://[^\\s/]+"));
    QString a = texte.trimmed();
    a.remove(barres);
    if (!forme.match(a).hasMatch())
        return std::nullopt;
    return a;
}

QByteArray construirePdfQrTables(const QString& base, const QList<TableQr>& tables, bool unique)
{
    QByteArray octets;
    QBuffer sortie(&octets);
    sortie.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&sortie);
    pdf.setResolution(resolution);
    pdf.setTitle(unique ? QStringLiteral("QR code unique") : QStringLiteral("QR codes des tables"));
    pdf.setCreator(QStringLiteral("Corvelle"));
    // With zero margins the origin is the corner of the sheet; the margins are applied by hand
    // below.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error("Création du PDF impossible.");
    // A4 in points, that is 210 by 297 mm.
    const double L = 595.28 * pt, H = 841.89 * pt;
    p.setPen(Qt::black);
    if (unique) {
        const double marge = 56.69 * pt;
        const QFont titre = police(22, true), petit = police(9, false);
        const double cote = 260 * pt;
        // Height of the whole block, title to address, so that it can be centred on the page.
        const double total = hauteurTexte(p, titre) + 16 * pt + cote + 10 * pt + hauteurTexte(p, petit);
        double y = (H - total) / 2;
        texteCentre(p, titre, marge, L - 2 * marge, y, QStringLiteral("Scannez pour commander"));
        y += 16 * pt;
        const QString url = urlCommandeUnique(base);
        dessinerQr(p, QRectF((L - cote) / 2, y, cote, cote), url);
        y += cote + 10 * pt;
        p.setPen(Qt::black);
        texteCentre(p, petit, marge, L - 2 * marge, y, url);
        // Ending the painter completes the PDF in `octets`, so it comes before the return.
        p.end();
        return octets;
    }
    const double marge = 24 * pt, ecart = 12 * pt, largeurCarte = 250 * pt, interieur = 8 * pt, cote = 100 * pt;
    const QFont entete = police(16, true), titre = police(13, true), zone = police(9, false), legende = police(8, false);
    // Draws the heading of a page and returns where its first row of cards starts.
    auto debutPage = [&]() {
        double y = marge;
        texteCentre(p, entete, marge, L - 2 * marge, y, QStringLiteral("QR codes des tables"));
        return y + 8 * pt;
    };
    double y = debutPage();
    // The added `ecart` makes up for the last card, which has no gap after it: (595.28 - 48 + 12)
    // / (250 + 12) is 2.13, so two cards a row.
    const int parLigne = std::max(1, int((L - 2 * marge + ecart) / (largeurCarte + ecart)));
    int colonne = 0;
    double hauteurLigne = 0;
    for (const TableQr& t : tables) {
        const bool avecZone = t.zone && !t.zone->trimmed().isEmpty();
        // Must add up the same pieces as the drawing below; a table without a zone gets a shorter
        // card.
        const double h = 2 * interieur + hauteurTexte(p, titre) + (avecZone ? hauteurTexte(p, zone) : 0) + 4 * pt + cote
            + hauteurTexte(p, legende);
        if (colonne == parLigne) {
            colonne = 0;
            // Moves down by the tallest card of the finished row, as cards with and without a zone
            // can stand side by side.
            y += hauteurLigne + ecart;
            hauteurLigne = 0;
        }
        // A page is changed only at the start of a row. The last condition stops a row that is
        // already just under the heading from asking for yet another page.
        if (colonne == 0 && y + h > H - marge && y > marge + 40 * pt) {
            if (!pdf.newPage())
                throw std::runtime_error("Page PDF impossible.");
            y = debutPage();
        }
        const QRectF carte(marge + colonne * (largeurCarte + ecart), y, largeurCarte, h);
        p.save();
        p.setPen(QPen(Qt::black, 0.6 * pt));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(carte, 6 * pt, 6 * pt);
        p.restore();
        const double g = carte.left() + interieur, l = carte.width() - 2 * interieur;
        double yc = carte.top() + interieur;
        texteCentre(p, titre, g, l, yc, libelleTable(t.numero, t.nom));
        if (avecZone)
            texteCentre(p, zone, g, l, yc, *t.zone);
        yc += 4 * pt;
        // Two columns spread evenly across the card.
        const double espace = (l - 2 * cote) / 3;
        const QList<std::pair<QString, QString>> codes = {{urlCommandeTable(base, t.jeton), QStringLiteral("Commander")},
                                                          {urlScanTable(base, t.jeton), QStringLiteral("Ouvrir la session")}};
        for (int i = 0; i < 2; ++i) {
            // With 234 points inside the card, the gap is (234 - 200) / 3, about 11.3: one before,
            // between and after the codes.
            const double x = g + espace + i * (cote + espace);
            dessinerQr(p, QRectF(x, yc, cote, cote), codes[i].first);
            double yl = yc + cote;
            p.setPen(Qt::black);
            // The caption may overrun its code by half a gap on each side, so the two captions
            // meet without overlapping.
            texteCentre(p, legende, x - espace / 2, cote + espace, yl, codes[i].second);
        }
        hauteurLigne = std::max(hauteurLigne, h);
        ++colonne;
    }
    p.end();
    return octets;
}
