/*
 * Draws payslips into one A4 PDF held in memory. The images are decoded first, then a writer and
 * painter are opened once and each payslip starts on a fresh page. PageBulletin holds the shared
 * vertical position: drawing helpers ask it for room, draw at y, then move it down, and it breaks
 * the page when a block would cross the bottom margin. Blocks follow in a fixed order: header,
 * employee box, lines table, totals, then the stamp and signature.
 */
#include "hr/paie/pdf_bulletins.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <stdexcept>

namespace {

constexpr double largeurPage = 595.28;
constexpr double hauteurPage = 841.89;
constexpr double marge = 40;
// Coordinates are in points. The usable width is 595.28 - 80 = 515.28, so the right edge of the
// content lies at x = 555.28.
constexpr double largeur = largeurPage - 2 * marge;
const QColor accent(0x1D, 0x4E, 0xD8);
const QColor secondaire(0x61, 0x61, 0x61);
const QColor trait(0x9E, 0x9E, 0x9E);

QFont police(double taille, bool gras = false)
{
    // Falls back to Helvetica when no PDF font family is configured.
    QFont f(famillePolicePdf().isEmpty() ? QStringLiteral("Helvetica") : famillePolicePdf());
    f.setPointSizeF(taille);
    f.setBold(gras);
    return f;
}

// The period in words, in French whatever the interface language: the payslip is French ("décembre 2026").
QString moisEnFrancais(const QString& iso)
{
    // Parsing with year and month alone yields the first of the month. A text that does not parse
    // is printed unchanged rather than dropped.
    const QDate d = QDate::fromString(iso.trimmed(), QStringLiteral("yyyy-MM"));
    if (!d.isValid())
        return iso;
    return QLocale(QLocale::French, QLocale::France).monthName(d.month(), QLocale::LongFormat) + u' ' + QString::number(d.year());
}

QImage image(const QByteArray& octets)
{
    QImage i;
    // Undecodable bytes raise an exception here, before any page is drawn, so the caller gets no
    // document instead of one lacking its stamp.
    if (!i.loadFromData(octets))
        throw std::runtime_error("Image du cachet ou de la signature illisible.");
    return i;
}

// A vertical cursor over the PDF. It borrows the writer and the painter, which must both outlive
// it.
class PageBulletin {
public:
    PageBulletin(QPdfWriter& pdf, QPainter& p) : pdf_(pdf), p_(p) {}

    void nouvellePage(bool premiere)
    {
        // The painter already opens the document on its first page; asking for another one there
        // would leave a blank sheet in front.
        if (!premiere)
            pdf_.newPage();
        y_ = marge;
    }
    void place(double h)
    {
        // The lowest usable y is 801.89: at y = 790 a block of 20 would end at 810, so it moves to
        // a new page. A block already at the top margin stays there, since a page break would gain
        // it no room.
        if (y_ + h > hauteurPage - marge && y_ > marge) {
            pdf_.newPage();
            y_ = marge;
        }
    }
    void espace(double h) { y_ += h; }
    // One line of text in a column; returns its height.
    double texte(double x, double l, const QString& t, const QFont& f, const QColor& c, Qt::Alignment a = Qt::AlignLeft, bool avancer = true)
    {
        // Measured against the PDF device, so that the wrapped height found here matches what
        // drawText produces. The 10000 is just a height large enough not to limit the wrapping.
        const QFontMetricsF m(f, &pdf_);
        const double h = m.boundingRect(QRectF(0, 0, l, 10000), int(a) | Qt::TextWordWrap, t).height();
        place(h);
        p_.setFont(f);
        p_.setPen(c);
        p_.drawText(QRectF(x, y_, l, h), int(a) | Qt::TextWordWrap, t);
        if (avancer)
            y_ += h;
        return h;
    }
    double y() const { return y_; }
    void allerA(double y) { y_ = y; }
    QPainter& peintre() { return p_; }
    QPdfWriter& pdf() { return pdf_; }

private:
    QPdfWriter& pdf_;
    QPainter& p_;
    double y_ = marge;
};

void construirePageBulletin(PageBulletin& page, const BulletinAImprimer& b, const EnteteSociete& entete,
                            const std::optional<QImage>& cachet, const std::optional<QString>& signataire,
                            const std::optional<QImage>& signature)
{
    QPainter& p = page.peintre();
    const QFont normal = police(10), gras = police(10, true), petit = police(9);
    // Header: the company at the left, the document at the right.
    const double haut = page.y();
    page.texte(marge, largeur * 0.6, entete.nom, police(16, true), accent);
    for (const std::optional<QString>& t : {entete.adresse, entete.telephone})
        if (t && !t->trimmed().isEmpty())
            page.texte(marge, largeur * 0.6, *t, petit, secondaire);
    const double gauche = page.y();
    page.allerA(haut);
    page.texte(marge, largeur, QStringLiteral("BULLETIN DE PAIE"), police(18, true), accent, Qt::AlignRight);
    page.texte(marge, largeur, QStringLiteral("Période : ") + moisEnFrancais(b.resume.periode), gras, Qt::black, Qt::AlignRight);
    page.texte(marge, largeur, QStringLiteral("Statut : ") + libelleStatutBulletin(b.resume.statut), petit, secondaire, Qt::AlignRight);
    page.allerA(std::max(gauche, page.y()));
    page.espace(14);

    // Employee box.
    {
        const QFontMetricsF m1(petit, &page.pdf()), m2(gras, &page.pdf());
        // Two lines of text plus 8 points of padding above and below. Room is reserved for the
        // whole box before its frame is drawn, so frame and text share a page.
        const double h = 16 + m1.height() + m2.height();
        page.place(h);
        const double y0 = page.y();
        QPainterPath cadre;
        cadre.addRoundedRect(QRectF(marge, y0, largeur, h), 4, 4);
        p.setPen(QPen(trait, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cadre);
        page.allerA(y0 + 8);
        page.texte(marge + 8, largeur - 16, QStringLiteral("SALARIÉ"), petit, secondaire);
        page.texte(marge + 8, largeur - 16, b.resume.employe, gras, Qt::black);
        page.allerA(y0 + h);
    }
    page.espace(14);

    // Lines table.
    const double colonne = 100, libelle = largeur - 2 * colonne;
    const auto rangee = [&](const QString& l, const QString& gain, const QString& retenue, bool entete) {
        const QFont f = entete ? gras : normal;
        const QFontMetricsF m(f, &page.pdf());
        // The label can wrap, so it sets the row height, with one line as the minimum and 4 points
        // of padding on each side. The three cells use that same height.
        const double h = std::max(m.boundingRect(QRectF(0, 0, libelle - 8, 10000), Qt::TextWordWrap, l).height(), m.height()) + 8;
        page.place(h);
        const double y0 = page.y();
        if (entete)
            p.fillRect(QRectF(marge, y0, largeur, h), accent);
        p.setPen(QPen(trait, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(marge, y0, libelle, h));
        p.drawRect(QRectF(marge + libelle, y0, colonne, h));
        p.drawRect(QRectF(marge + libelle + colonne, y0, colonne, h));
        p.setFont(f);
        p.setPen(entete ? Qt::white : Qt::black);
        p.drawText(QRectF(marge + 4, y0 + 4, libelle - 8, h - 8), Qt::AlignLeft | Qt::TextWordWrap, l);
        p.drawText(QRectF(marge + libelle + 4, y0 + 4, colonne - 8, h - 8), entete ? Qt::AlignLeft : Qt::AlignRight, gain);
        p.drawText(QRectF(marge + libelle + colonne + 4, y0 + 4, colonne - 8, h - 8), entete ? Qt::AlignLeft : Qt::AlignRight, retenue);
        page.allerA(y0 + h);
    };
    rangee(QStringLiteral("Libellé"), QStringLiteral("Gains"), QStringLiteral("Retenues"), true);
    // The gross salary is not among the stored lines, so its row comes from the summary. Gains
    // follow, then deductions, each group in stored order.
    rangee(QStringLiteral("Salaire brut (base + sursalaire + transport)"), formaterEntierGroupeSigne(b.resume.salaireBrut), {}, false);
    for (const Ligne& l : b.lignes)
        if (l.texte(u"sens") == u"gain")
            rangee(l.texte(u"libelle"), formaterEntierGroupeSigne(lireDecimal(l.texte(u"montant"))), {}, false);
    for (const Ligne& l : b.lignes)
        if (l.texte(u"sens") == u"retenue")
            rangee(l.texte(u"libelle"), {}, formaterEntierGroupeSigne(lireDecimal(l.texte(u"montant"))), false);
    page.espace(10);

    // Totals, 260 points at the right edge.
    const double xt = marge + largeur - 260;
    const auto total = [&](const QString& l, double montant, const QFont& f, const QColor& c) {
        const double y0 = page.y();
        page.texte(xt, 260, l, f, c, Qt::AlignLeft, false);
        page.allerA(y0);
        page.texte(xt, 260, formaterEntierGroupeSigne(montant), f, c, Qt::AlignRight);
    };
    total(QStringLiteral("ITS"), b.resume.montantIts, normal, Qt::black);
    total(QStringLiteral("Cotisations salariales"), b.resume.montantCnpsEmploye, normal, Qt::black);
    total(QStringLiteral("Autres retenues"), b.resume.totalAutresRetenues, normal, Qt::black);
    page.espace(3);
    p.setPen(QPen(trait, 0.5));
    p.drawLine(QPointF(xt, page.y()), QPointF(xt + 260, page.y()));
    page.espace(3);
    total(QStringLiteral("NET À PAYER"), b.resume.netAPayer, gras, Qt::black);
    page.espace(6);
    total(QStringLiteral("Charges patronales"), b.resume.montantCnpsEmployeur, petit, secondaire);

    // Signature block: the stamp always, the signature and name only once signed.
    const bool avecSignature = b.signe && signature;
    if (!cachet && !avecSignature)
        return;
    page.espace(16);
    const bool nom = b.signe && signataire && !signataire->trimmed().isEmpty();
    page.place(55 + (nom ? 14 : 0));
    const double y0 = page.y();
    page.texte(marge, 100, QStringLiteral("Signature"), petit, secondaire, Qt::AlignLeft, false);
    double x = marge + largeur;
    for (const std::optional<QImage>& i : {avecSignature ? signature : std::nullopt, cachet}) {
        if (!i)
            continue;
        // Images are 55 points high and keep their proportions: 200 x 100 pixels gives a width of
        // 110. Placement runs leftwards from the right edge, so the signature comes outermost and
        // the stamp 6 points to its left.
        const double l = i->height() > 0 ? 55.0 * i->width() / i->height() : 55.0;
        x -= l;
        p.drawImage(QRectF(x, y0, l, 55), *i);
        x -= 6;
    }
    page.allerA(y0 + 57);
    if (nom)
        page.texte(marge, largeur, *signataire, petit, secondaire, Qt::AlignRight);
}

} // namespace

QByteArray genererPdfBulletins(const QList<BulletinAImprimer>& bulletins, const EnteteSociete& entete,
                               const std::optional<QByteArray>& cachet, const std::optional<QString>& signataire,
                               const std::optional<QByteArray>& signature)
{
    const std::optional<QImage> imageCachet = cachet ? std::optional<QImage>(image(*cachet)) : std::nullopt;
    const std::optional<QImage> imageSignature = signature ? std::optional<QImage>(image(*signature)) : std::nullopt;
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&tampon);
        // At 72 dots per inch one device unit equals one point, which the page constants and font
        // sizes rely on.
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        pdf.setTitle(QStringLiteral("Bulletins de paie"));
        QPainter p(&pdf);
        PageBulletin page(pdf, p);
        bool premiere = true;
        for (const BulletinAImprimer& b : bulletins) {
            page.nouvellePage(premiere);
            premiere = false;
            construirePageBulletin(page, b, entete, imageCachet, signataire, imageSignature);
        }
        // The painter must finish before the writer is destroyed, and the inner scope closes the
        // writer before the bytes are returned.
        p.end();
    }
    return octets;
}
