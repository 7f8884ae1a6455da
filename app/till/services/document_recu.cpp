/*
 * Builds a till receipt on a page 80 mm wide, either on a QPrinter or as PDF bytes. Both public
 * drawing functions fill in the format, measure the receipt, size the page to the result and then
 * draw. One page function serves both passes: with a null painter it just moves a vertical
 * position down, with a painter it makes the same moves and draws as well. The two passes agree
 * because they share the data, the font family, the completed format and a resolution of 72 dpi. A
 * change that makes a height depend on whether a painter is present would cut the page short or
 * leave blank paper.
 */
#include "till/services/document_recu.h"

#include "core/valeurs/contexte_devises.h"
#include "kit/documents/tableau_export.h"
#include "kit/libelles_paiement.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <zint.h>

#include <cmath>
#include <stdexcept>

namespace {

// A stored payment mode as the receipt prints it: its French label in capitals, accents kept ("ESPÈCES").
QString modeEnCapitales(const QString& code)
{
    // A code that has no label is its own default value, so an unknown mode still prints, as the
    // code in capitals.
    return libellesModesPaiement().value(code, code).toUpper();
}

constexpr double largeurPage = 226.7716535433071; // 80 mm in points
constexpr double marge = 11.338582677165356;        // 4 mm
// 226.77 - 2 × 11.34 leaves about 204.09 points, or 72 mm, between the margins.
constexpr double largeurTexte = largeurPage - 2 * marge;

QString quantite(double q)
{
    // Whole quantities print without decimals, so 3.0 gives "3". The 1e15 bound keeps the cast to
    // qint64 in range and sends infinities to the general format.
    if (q == std::floor(q) && std::fabs(q) < 1e15)
        return QString::number(qint64(q));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3".
    return QString::number(q, 'g', 15);
}

// Lays out the receipt once to measure it and once to draw it, in points.
class Mise {
public:
    // A null painter selects the measuring pass. The device is needed in both passes because text
    // heights depend on its resolution. Device and painter are borrowed and must outlive this
    // object.
    Mise(QPaintDevice& appareil, QPainter* p, const QString& famille) : appareil_(appareil), p_(p), famille_(famille) {}

    QFont police(double points, bool gras) const
    {
        QFont f;
        // With no family given, the application's default font stays in place.
        if (!famille_.isEmpty())
            f.setFamily(famille_);
        f.setPointSizeF(points);
        f.setBold(gras);
        return f;
    }
    QFont titre() const { return police(12, true); }
    QFont entete() const { return police(11, true); }
    QFont cle() const { return police(9, true); }
    QFont corps() const { return police(9, false); }
    QFont petit() const { return police(7.5, false); }

    // Top of the next element. Each drawing method leaves it just below what it laid out, so after
    // the last one it gives the height used so far, top margin included.
    double y = marge;

    double hauteur(const QFont& f, const QString& texte, double largeur, int drapeaux) const
    {
        // Metrics taken against the device convert point sizes at its own resolution. The
        // rectangle is far taller than any receipt, so the text wraps on its width without meeting
        // a height limit.
        const QFontMetricsF m(f, &appareil_);
        return m.boundingRect(QRectF(0, 0, largeur, 1e6), drapeaux | Qt::TextWordWrap, texte).height();
    }
    void texte(const QString& t, const QFont& f, Qt::Alignment a = Qt::AlignHCenter)
    {
        // An empty text is measured as one space, so an empty field still takes up a line instead
        // of collapsing to nothing.
        const double h = hauteur(f, t.isEmpty() ? QStringLiteral(" ") : t, largeurTexte, int(a));
        if (p_) {
            p_->setFont(f);
            p_->drawText(QRectF(marge, y, largeurTexte, h), int(a) | Qt::TextWordWrap, t);
        }
        // Outside the painter test on purpose: both passes must advance by the same amount.
        y += h;
    }
    void ligne(const QString& libelle, const QString& valeur, const QFont& f)
    {
        // The label wraps inside the left 60 % of the width, about 122 of 204 points, and the
        // value is aligned on the right edge. The taller of the two sets the row's height, and
        // both are centred vertically in it.
        const double h = std::max(hauteur(f, libelle, largeurTexte * 0.6, Qt::AlignLeft),
                                  hauteur(f, valeur, largeurTexte, Qt::AlignRight));
        if (p_) {
            p_->setFont(f);
            p_->drawText(QRectF(marge, y, largeurTexte * 0.6, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, libelle);
            p_->drawText(QRectF(marge, y, largeurTexte, h), Qt::AlignRight | Qt::AlignVCenter, valeur);
        }
        y += h;
    }
    void tirets()
    {
        // 3 points above the dashes and 3.5 below: each separator costs 6.5 points in both passes.
        y += 3;
        if (p_) {
            QPen pen(Qt::black, 0.5);
            pen.setDashPattern({6, 6}); // in pen widths: 3 pt dashes, 3 pt gaps
            p_->setPen(pen);
            p_->drawLine(QPointF(marge, y), QPointF(marge + largeurTexte, y));
            // Text is drawn with the current pen, so a plain black one is put back before the next
            // element.
            p_->setPen(Qt::black);
        }
        y += 3.5;
    }
    void plein()
    {
        if (p_) {
            p_->setPen(QPen(Qt::black, 0.5));
            // A line is centred on its coordinates. Shifting it by half of its 0.5 point thickness
            // makes it fill exactly the band from y to y + 0.5 that is reserved below.
            p_->drawLine(QPointF(marge, y + 0.25), QPointF(marge + largeurTexte, y + 0.25));
            p_->setPen(Qt::black);
        }
        y += 0.5;
    }
    void espace(double h) { y += h; }
    // Four cells in the proportions 45 : 10 : 20 : 25.
    void cellules(const QStringList& c, const QFont& f, const QStringList& sous = {})
    {
        // Of 204.09 points, the columns get about 91.8, 20.4, 40.8 and 51.0. `c` must hold at
        // least four texts, since the loops index it from 0 to 3.
        static const double parts[4] = {0.45, 0.10, 0.20, 0.25};
        static const Qt::Alignment alignements[4] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight};
        double x = marge;
        double h = 0;
        double hSous = 0;
        // The tallest cell sets the row's height, so a long article name can wrap without running
        // into what follows.
        for (int i = 0; i < 4; ++i)
            h = std::max(h, hauteur(f, c[i], largeurTexte * parts[i], int(alignements[i])));
        // The secondary lines stack under the first column in small type. They are measured with
        // the same font and width as when drawn further down, which keeps the two passes equal.
        for (const QString& s : sous)
            hSous += hauteur(petit(), s, largeurTexte * parts[0], Qt::AlignLeft);
        if (p_) {
            for (int i = 0; i < 4; ++i) {
                const double w = largeurTexte * parts[i];
                p_->setFont(f);
                p_->drawText(QRectF(x, y, w, h), int(alignements[i] | Qt::AlignTop) | Qt::TextWordWrap, c[i]);
                x += w;
            }
            double ys = y + h;
            for (const QString& s : sous) {
                const double hs = hauteur(petit(), s, largeurTexte * parts[0], Qt::AlignLeft);
                p_->setFont(petit());
                p_->drawText(QRectF(marge, ys, largeurTexte * parts[0], hs), Qt::AlignLeft | Qt::TextWordWrap, s);
                ys += hs;
            }
        }
        y += h + hSous;
    }
    void qr(const QString& jeton)
    {
        const double cote = 90;
        // Centres the square: its left edge is at 11.34 + (204.09 - 90) / 2, about 68.4 points.
        // The measuring pass reserves the 90 points without encoding, so an encoding failure shows
        // up while drawing.
        const QRectF cadre(marge + (largeurTexte - cote) / 2, y, cote, cote);
        if (p_) {
            zint_symbol* s = ZBarcode_Create();
            if (!s)
                throw std::runtime_error("Génération du QR code impossible.");
            s->symbology = BARCODE_QRCODE;
            s->input_mode = UNICODE_MODE;
            s->option_1 = 1; // error correction L
            const QByteArray donnees = jeton.toUtf8();
            // Zint returns codes below ZINT_ERROR for success and for mere warnings, and both are
            // accepted. The short-circuit matters: the vector is looked at after the two calls
            // have succeeded.
            const bool ok =
                ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(donnees.constData()), int(donnees.size())) < ZINT_ERROR
                && ZBarcode_Buffer_Vector(s, 0) < ZINT_ERROR && s->vector && s->vector->width > 0;
            if (ok) {
                // Scales the symbol to the frame; a vector 50 units wide gives a factor of 1.8.
                // Taking the smaller ratio keeps the modules square.
                const double k = std::min(cadre.width() / s->vector->width, cadre.height() / s->vector->height);
                p_->save();
                // An outline would thicken the modules and narrow the gaps between them. The
                // surrounding save and restore hand back the painter's pen and brush unchanged.
                p_->setPen(Qt::NoPen);
                p_->setBrush(Qt::black);
                for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
                    p_->drawRect(QRectF(cadre.left() + r->x * k, cadre.top() + r->y * k, r->width * k, r->height * k));
                p_->restore();
            }
            // Released before the throw, so success and failure both free the symbol.
            ZBarcode_Delete(s);
            if (!ok)
                throw std::runtime_error("Génération du QR code impossible.");
        }
        y += cote;
    }

private:
    QPaintDevice& appareil_;
    QPainter* p_;
    QString famille_;
};

// Runs once to measure and once to draw, so it must give the same sequence of calls for the same
// data. A preview takes precedence over a duplicate when both flags are set, here and in the
// closing line.
void construirePageRecu(Mise& m, const DonneesRecu& r, const FormatRecu& f)
{
    // Calls the format's function directly, and an empty std::function would throw. Callers
    // therefore pass a format that has gone through completer().
    const auto montant = [&](double v) { return f.montant(v); };
    const auto avecCode = [&](double v) { return f.montant(v) + u' ' + f.codeDevise; };
    if (r.apercu) {
        m.texte(QStringLiteral("APERÇU"), m.titre());
        m.texte(QStringLiteral("Vente non validée - document sans valeur de reçu"), m.petit());
        m.tirets();
    } else if (r.duplicata) {
        m.texte(QStringLiteral("DUPLICATA"), m.titre());
        m.texte(QStringLiteral("Copie conforme du reçu de caisse"), m.petit());
        m.tirets();
    }
    m.texte(r.nomSociete.toUpper(), m.entete());
    m.texte(QStringLiteral("BOUTIQUE : ") + r.nomMagasin.toUpper(), m.cle());
    if (!r.entete.isEmpty())
        m.texte(r.entete, m.petit());
    m.espace(2);
    m.texte(QStringLiteral("CAISSIÈRE : ") + r.caissier.toUpper(), m.cle());
    m.tirets();
    m.ligne(QStringLiteral("Date :"), r.date, m.corps());
    m.ligne(QStringLiteral("Heure :"), r.heure, m.corps());
    m.ligne(QStringLiteral("Ticket N° :"), r.numTicket, m.corps());
    m.tirets();
    m.cellules({QStringLiteral("Article"), QStringLiteral("Qté"), QStringLiteral("P.U"), QStringLiteral("Total")}, m.cle());
    m.plein();
    // Sum of the line quantities, used when the receipt brings no article count of its own.
    double somme = 0;
    for (const LigneRecu& l : r.lignes) {
        m.espace(1.5);
        QStringList sous;
        // The two mentions are independent, so one line can carry both, one under the other.
        if (l.offert)
            sous << QStringLiteral("OFFERT");
        if (l.reduction)
            sous << QStringLiteral("RÉDUCTION");
        // A free line shows 0 as unit price and total whatever the data holds, yet its quantity
        // still counts in the sum below.
        m.cellules({l.libelle.toUpper(), quantite(l.quantite), l.offert ? QStringLiteral("0") : montant(l.prixUnitaire),
                    l.offert ? QStringLiteral("0") : montant(l.total)},
                   m.cle(), sous);
        m.espace(1.5);
        somme += l.quantite;
    }
    m.plein();
    // A positive count from the data wins. Otherwise lines of 2 and 1.5 print "3.5".
    m.ligne(QStringLiteral("Nombre d'articles :"), quantite(r.nombreArticles > 0 ? r.nombreArticles : somme), m.corps());
    m.tirets();
    m.ligne(QStringLiteral("TOTAL"), avecCode(r.totalVente), m.entete());
    m.tirets();
    m.ligne(QStringLiteral("Mode paiement :"), r.modePaiement ? modeEnCapitales(*r.modePaiement) : QStringLiteral("NON DÉFINI"), m.cle());
    // Three exclusive layouts follow: itemised payments, then a cash amount received, then the
    // bare payment mode. The first one that applies hides the others.
    if (!r.paiements.isEmpty()) {
        QStringList moyens;
        for (const PaiementRecu& p : r.paiements) {
            m.ligne(p.moyen + QStringLiteral(" :"), avecCode(p.montant), m.corps());
            // Keeps each means once, in order of first appearance: payments by A, B and A again
            // are summed up as "A + B".
            if (!moyens.contains(p.moyen))
                moyens << p.moyen;
        }
        m.tirets();
        // Prints the sale's total, not a sum of the payments above. Change gets its own line when
        // both the cash amount and the change are positive.
        m.ligne(QStringLiteral("Total payé :"), avecCode(r.totalVente), m.cle());
        if (r.espece > 0 && r.monnaie > 0)
            m.ligne(QStringLiteral("Monnaie :"), avecCode(r.monnaie), m.corps());
        m.tirets();
        m.ligne(QStringLiteral("Modes de paiement :"), moyens.join(QStringLiteral(" + ")), m.petit());
    } else if (r.espece > 0) {
        m.ligne(QStringLiteral("Reçu :"), avecCode(r.espece), m.corps());
        // Printed even when the change is zero, unlike in the itemised layout.
        m.ligne(QStringLiteral("Monnaie :"), avecCode(r.monnaie), m.corps());
    } else if (r.modePaiement && *r.modePaiement != u"Espece") {
        // A sale in "Espece" mode with no amount received adds no line here; its mode already
        // appears above.
        m.ligne(QStringLiteral("Payé par :"), modeEnCapitales(*r.modePaiement), m.corps());
    }
    m.tirets();
    m.texte(r.adresse, m.petit());
    m.texte(QStringLiteral("Tél : ") + r.telephone, m.petit());
    if (!r.information.isEmpty())
        m.texte(r.information, m.petit());
    if (!r.piedPage.isEmpty())
        m.texte(r.piedPage, m.petit());
    // The token's presence decides on the whole block; the reference is an optional extra line.
    if (r.jetonFne) {
        m.tirets();
        m.texte(QStringLiteral("FACTURE NORMALISÉE (FNE)"), m.cle());
        if (r.referenceFne && !r.referenceFne->isEmpty())
            m.texte(QStringLiteral("Réf. ") + *r.referenceFne, m.petit());
        m.espace(3);
        m.qr(*r.jetonFne);
    }
    m.espace(3);
    m.plein();
    m.texte(r.apercu      ? QStringLiteral("*** APERÇU - VENTE NON VALIDÉE ***")
            : r.duplicata ? QStringLiteral("*** REÇU DE CAISSE - DUPLICATA ***")
                          : QStringLiteral("*** REÇU DE CAISSE ***"),
            m.cle());
    // The thanks stand in for a missing footer text; a receipt that has its own footer does not
    // get both.
    if (r.piedPage.isEmpty())
        m.texte(QStringLiteral("Merci de votre visite !"), m.petit());
}

void preparer(QPdfWriter& w, double hauteur)
{
    // At 72 dpi one device unit is one point, so the layout's numbers need no conversion.
    w.setResolution(72);
    // The page has no margins of its own because Mise already leaves 4 mm around its content. This
    // must be set before a painter opens on the writer, as the first page takes its size then.
    w.setPageLayout(QPageLayout(QPageSize(QSizeF(largeurPage, hauteur), QPageSize::Point), QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

FormatRecu completer(const FormatRecu& formatDonne)
{
    // Works on a copy, so the caller's format keeps its empty function. The default one asks for
    // the currency context at each call, not once here.
    FormatRecu format = formatDonne;
    if (!format.montant)
        format.montant = [](double v) { return ContexteDevises::instance().formaterBase(v); };
    return format;
}

// The receipt's height in points, measured once without drawing.
double mesurerRecu(const DonneesRecu& recu, const FormatRecu& format, const QString& famille)
{
    QBuffer mesure;
    mesure.open(QIODevice::WriteOnly);
    QPdfWriter essai(&mesure);
    // The height of 1000 is provisional. With a null painter nothing is drawn, and the layout
    // never reads the page height, so the value does not affect the measure. The buffer is
    // discarded.
    preparer(essai, 1000);
    Mise premiere(essai, nullptr, famille);
    construirePageRecu(premiere, recu, format);
    // The position already includes the top margin; this adds the bottom one.
    return premiere.y + marge;
}

} // namespace

void imprimerRecu(QPrinter& imprimante, const DonneesRecu& recu, const FormatRecu& formatDonne)
{
    const FormatRecu format = completer(formatDonne);
    const QString famille = famillePolicePdf();
    // Measured on a PDF writer at 72 dpi, not on the printer, so both outputs get the same page
    // height.
    const double hauteur = mesurerRecu(recu, format, famille);
    // Points as device units, as for the PDF: the layout is the same.
    imprimante.setResolution(72);
    // Puts the origin at the corner of the paper instead of the printable area; otherwise the
    // printer's margins would add to those of the layout.
    imprimante.setFullPage(true);
    imprimante.setPageLayout(QPageLayout(QPageSize(QSizeF(largeurPage, hauteur), QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    // Opened after the resolution and page layout are set, since starting to paint begins the
    // first page. Its destruction at the end of the function closes the document.
    QPainter p(&imprimante);
    Mise m(imprimante, &p, famille);
    construirePageRecu(m, recu, format);
}

QByteArray genererPdfRecu(const DonneesRecu& recu, const FormatRecu& formatDonne)
{
    const FormatRecu format = completer(formatDonne);
    const QString famille = famillePolicePdf();
    const double hauteur = mesurerRecu(recu, format, famille);

    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&tampon);
        w.setTitle(QStringLiteral("Ticket ") + recu.numTicket);
        w.setCreator(QStringLiteral("Corvelle"));
        preparer(w, hauteur);
        // Declared after the writer, so it is destroyed first. Leaving the block ends the
        // painting, then closes the writer, which completes the PDF in the buffer before the bytes
        // are returned.
        QPainter p(&w);
        Mise m(w, &p, famille);
        construirePageRecu(m, recu, format);
    }
    return octets;
}

QString nomFichierRecu(const DonneesRecu& recu)
{
    // replace() edits in place, hence the copy. Ticket "A/12" becomes "ticket-A-12.pdf"; a slash
    // left in the name would read as a folder separator.
    return QStringLiteral("ticket-") + QString(recu.numTicket).replace(u'/', u'-') + QStringLiteral(".pdf");
}
