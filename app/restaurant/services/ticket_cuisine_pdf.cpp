/*
 * Builds the kitchen ticket PDF in two passes over the same layout code. The first pass runs
 * construire() with no painter, so only the vertical position y advances. The y it reaches, plus a
 * bottom margin, becomes the page height of the second pass, which draws for real. Both passes
 * must therefore move y by the same amounts for the same ticket, so code that changes y stays
 * outside the painter tests. Each block method draws at the current y and then moves it below
 * itself, which makes the order of calls in construire() the order on paper.
 */
#include "restaurant/services/ticket_cuisine_pdf.h"

#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

constexpr double largeurPage = 226.7716535433071; // 80 mm in points
constexpr double marge = 11.338582677165356;        // 4 mm
// The printable width is 226.77 - 2 × 11.34 = 204.09 points, which is 72 mm.
constexpr double largeur = largeurPage - 2 * marge;
const QColor rouge(0xC6, 0x28, 0x28);

// Lays the ticket out once to measure it and once to draw it.
class Mise {
public:
    // A null painter means measuring only. The device is needed in both passes because the font
    // metrics are taken from it.
    Mise(QPaintDevice& appareil, QPainter* p, const QString& famille) : appareil_(appareil), p_(p), famille_(famille) {}
    QFont police(double points, bool gras) const
    {
        QFont f;
        // With an empty family name the font keeps Qt's default family and only the size and
        // weight are set.
        if (!famille_.isEmpty())
            f.setFamily(famille_);
        f.setPointSizeF(points);
        f.setBold(gras);
        return f;
    }
    double hauteur(const QFont& f, const QString& t, double l) const
    {
        // The rectangle is l wide and practically unlimited in height, so the text wraps freely
        // and its full height comes back. An empty text is measured as one space and so still
        // takes up a line.
        return QFontMetricsF(f, &appareil_).boundingRect(QRectF(0, 0, l, 1e6), Qt::TextWordWrap, t.isEmpty() ? QStringLiteral(" ") : t).height();
    }
    void texte(const QString& t, const QFont& f, Qt::Alignment a, const QColor& c = Qt::black, bool barre = false)
    {
        QFont g = f;
        g.setStrikeOut(barre);
        // The height is computed whether or not there is a painter, since y has to move by it in
        // both passes.
        const double h = hauteur(g, t, largeur);
        if (p_) {
            p_->setFont(g);
            p_->setPen(c);
            p_->drawText(QRectF(marge, y, largeur, h), int(a) | Qt::TextWordWrap, t);
        }
        y += h;
    }
    void regle(double epaisseur, bool tirets)
    {
        // The line has 3 points of space on each side: regle(1.2, false) draws 3 points down and
        // moves y by 3 + 3 + 1.2 = 7.2 in all.
        y += 3;
        if (p_) {
            QPen pen(Qt::black, epaisseur);
            if (tirets)
                pen.setDashPattern({3 / epaisseur, 3 / epaisseur});
            p_->setPen(pen);
            p_->drawLine(QPointF(marge, y), QPointF(marge + largeur, y));
        }
        y += 3 + epaisseur;
    }
    void bandeau(const QString& t, const QColor& fond)
    {
        const QFont f = police(10, true);
        // Measured in capitals because that is how it is drawn, and capitals can be wider and wrap
        // sooner. The 6 extra points are padding inside the band.
        const double h = hauteur(f, t.toUpper(), largeur) + 6;
        if (p_) {
            p_->fillRect(QRectF(marge, y, largeur, h), fond);
            p_->setFont(f);
            p_->setPen(Qt::white);
            p_->drawText(QRectF(marge, y, largeur, h), Qt::AlignCenter, t.toUpper());
        }
        y += h + 4;
    }
    void cadre(const QString& t, const QFont& f)
    {
        // The frame is as wide as the text plus 8 points on each side, and is then centred in the
        // printable width.
        const double l = QFontMetricsF(f, &appareil_).horizontalAdvance(t) + 16;
        const double h = hauteur(f, t, largeur) + 6;
        const QRectF r(marge + (largeur - l) / 2, y, l, h);
        if (p_) {
            p_->setPen(QPen(Qt::black, 1.5));
            p_->drawRoundedRect(r, 10, 10);
            p_->setFont(f);
            p_->drawText(r, Qt::AlignCenter, t);
        }
        y += h + 2;
    }
    void deuxColonnes(const QString& gauche, const QString& droite, const QFont& f)
    {
        const double h = hauteur(f, gauche, largeur / 2);
        if (p_) {
            p_->setFont(f);
            p_->setPen(Qt::black);
            p_->drawText(QRectF(marge, y, largeur / 2, h), Qt::AlignLeft, gauche);
            p_->drawText(QRectF(marge + largeur / 2, y, largeur / 2, h), Qt::AlignRight, droite);
        }
        y += h;
    }
    void article(qint64 quantite, const QString& libelle, bool annulation)
    {
        const QFont f = police(13, true);
        const QString q = QString::number(quantite) + u'x';
        // The quantity box takes the width of its text, such as "12x", plus 8 points. The label
        // gets what remains after a 6 point gap, so a longer quantity narrows the label.
        const double lq = QFontMetricsF(f, &appareil_).horizontalAdvance(q) + 8;
        QFont g = f;
        g.setStrikeOut(annulation);
        // The row is as tall as the taller of the box and the wrapped label, so a label on several
        // lines pushes the next article down instead of running into it.
        const double h = std::max(hauteur(f, q, lq) + 4, hauteur(g, libelle.toUpper(), largeur - lq - 6));
        if (p_) {
            p_->setPen(QPen(Qt::black, 1.5));
            p_->drawRoundedRect(QRectF(marge, y, lq, hauteur(f, q, lq) + 4), 4, 4);
            p_->setFont(f);
            p_->drawText(QRectF(marge, y, lq, hauteur(f, q, lq) + 4), Qt::AlignCenter, q);
            p_->setFont(g);
            p_->setPen(annulation ? rouge : QColor(Qt::black));
            p_->drawText(QRectF(marge + lq + 6, y, largeur - lq - 6, h), Qt::AlignLeft | Qt::TextWordWrap, libelle.toUpper());
        }
        y += h + 3;
    }
    void note(const QString& t, const QFont& f)
    {
        // The text is measured 8 points narrower than the frame, matching the 4 point inset on
        // each side when it is drawn. The 6 added to the height are the 3 points above and below
        // it.
        const double h = hauteur(f, t, largeur - 8) + 6;
        if (p_) {
            QPen pen(Qt::black, 0.8);
            pen.setDashPattern({3 / 0.8, 3 / 0.8});
            p_->setPen(pen);
            p_->drawRect(QRectF(marge, y, largeur, h));
            p_->setFont(f);
            p_->setPen(Qt::black);
            p_->drawText(QRectF(marge + 4, y + 3, largeur - 8, h - 6), Qt::TextWordWrap, t);
        }
        y += h + 2;
    }
    double y = marge;

private:
    QPaintDevice& appareil_;
    QPainter* p_;
    QString famille_;
};

// Runs once per pass with the same ticket and must not depend on which pass it is in. Absent or
// empty optional fields take no space, so the ticket shrinks with them.
void construire(Mise& m, const TicketCuisine& t)
{
    const QFont corps = m.police(10, true);
    const QFont grand = m.police(13, true);
    m.texte(t.annulation ? QStringLiteral("TICKET ANNULATION CUISINE") : QStringLiteral("TICKET CUISINE"), grand, Qt::AlignHCenter);
    m.regle(1.2, false);
    if (t.numeroLot)
        m.bandeau(QStringLiteral("AJOUT — Lot n°%1").arg(*t.numeroLot), Qt::black);
    if (t.annulation)
        m.bandeau(QStringLiteral("Article annulé"), rouge);
    // A missing table number and an empty one both count as takeaway. The table line further down
    // dereferences numeroTable relying on this test.
    const bool surPlace = t.numeroTable && !t.numeroTable->isEmpty();
    m.cadre(surPlace ? QStringLiteral("SUR PLACE") : QStringLiteral("À EMPORTER"), corps);
    if (surPlace) {
        QString ligne = QStringLiteral("TABLE : ") + *t.numeroTable;
        if (t.nomTable && !t.nomTable->isEmpty())
            ligne += QStringLiteral(" — ") + *t.nomTable;
        m.texte(ligne.toUpper(), corps, Qt::AlignHCenter);
    }
    m.y += 4;
    m.deuxColonnes(QStringLiteral("Heure : ") + t.heure, QStringLiteral("N° ") + t.numero, corps);
    if (t.client && !t.client->isEmpty())
        m.texte(QStringLiteral("Client : ") + *t.client, corps, Qt::AlignLeft);
    if (t.note && !t.note->isEmpty())
        m.note(QStringLiteral("Note : ") + *t.note, corps);
    m.regle(0.6, true);
    for (const LigneTicketCuisine& l : t.lignes)
        m.article(l.quantite, l.libelle, t.annulation);
    m.regle(0.6, true);
    m.texte(t.annulation ? QStringLiteral("Ne plus préparer cet article") : QStringLiteral("En attente de validation caissière"),
            m.police(8, false), Qt::AlignHCenter);
}

void preparer(QPdfWriter& w, double hauteur)
{
    // At 72 dots per inch one device unit is one point, the unit of every size and position in
    // this layout. Page settings have to be in place before a painter starts on the writer, or
    // they miss the first page.
    w.setResolution(72);
    w.setPageLayout(QPageLayout(QPageSize(QSizeF(largeurPage, hauteur), QPageSize::Point), QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

} // namespace

QByteArray genererTicketCuisinePdf(const TicketCuisine& ticket)
{
    const QString famille = famillePolicePdf();
    QBuffer mesure;
    mesure.open(QIODevice::WriteOnly);
    QPdfWriter essai(&mesure);
    // The height of 1000 is provisional and does not limit the ticket: nothing is drawn in this
    // pass, and the measurements depend on width, font and resolution, not on page height.
    preparer(essai, 1000);
    Mise premiere(essai, nullptr, famille);
    construire(premiere, ticket);
    const double hauteur = premiere.y + marge;

    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the painter is destroyed first, then the writer, which
        // completes the PDF in octets before it is returned.
        QPdfWriter w(&tampon);
        w.setTitle(QStringLiteral("Ticket cuisine ") + ticket.numero);
        w.setCreator(QStringLiteral("Corvelle"));
        preparer(w, hauteur);
        QPainter p(&w);
        Mise m(w, &p, famille);
        construire(m, ticket);
    }
    return octets;
}

QString nomFichierTicketCuisine(const TicketCuisine& ticket)
{
    QString n = ticket.numero;
    // Each character outside letters, digits, underscore and hyphen becomes one hyphen, so "C
    // 12/7" gives "ticket-cuisine-C-12-7.pdf".
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("-"));
    return QStringLiteral("ticket-cuisine-") + n + QStringLiteral(".pdf");
}
