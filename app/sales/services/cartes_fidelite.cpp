/*
 * Reads customers and the company header from the database, then draws their loyalty cards on A4
 * pages of a PDF held in memory. `lireCartesFidelite` checks the user's right and fills the data;
 * `genererPdfCartesFidelite` takes that data, gives each card face a cell of the page grid and has
 * it drawn there. The drawing functions work in points, with sizes written in millimetres times
 * `mm`, and share one painter whose pen, brush and font carry over from one call to the next.
 */
#include "sales/services/cartes_fidelite.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/langue/traduction.h"
#include "kit/documents/dessin_qr.h"
#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <stdexcept>

namespace {

constexpr double mm = 72.0 / 25.4; // points per millimetre
constexpr double largeurCarte = 85.6 * mm, hauteurCarte = 54 * mm;
const QColor secondaire(0x61, 0x61, 0x61);

// The size is given in millimetres; without a PDF font family, Qt's default one stays.
QFont police(double tailleMm, bool gras, bool italique = false)
{
    QFont f;
    if (const QString famille = famillePolicePdf(); !famille.isEmpty())
        f.setFamily(famille);
    f.setPointSizeF(tailleMm * mm);
    f.setBold(gras);
    f.setItalic(italique);
    return f;
}

// Text too wide for `r` is cut with an ellipsis. It is measured on the painter's own device, so
// the cut matches what is drawn.
void texte(QPainter& p, const QRectF& r, const QString& t, const QFont& f, const QColor& c, int align)
{
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, align, QFontMetricsF(f, p.device()).elidedText(t, Qt::ElideRight, r.width() * (align & Qt::TextWordWrap ? 2 : 1)));
}

// Sets the brush as well as the pen, since the badge of the previous front leaves the brush in its
// accent colour.
void cadreCarte(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 0.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 3 * mm, 3 * mm);
}

void construireRectoCarte(QPainter& p, const QRectF& r, const CarteFideliteClient& c, const QString& societe, bool anglais)
{
    // Only the exact value "entreprise" gets orange; any other type, even an empty one, gets blue.
    const QColor accent = c.typeClient == QLatin1String("entreprise") ? QColor(0xD9, 0x77, 0x06) : QColor(0x25, 0x63, 0xEB);
    cadreCarte(p, r);
    // Header band, inside the card's rounded outline: rounded at the top only.
    QPainterPath contour;
    contour.addRoundedRect(r, 3 * mm, 3 * mm);
    // The save and restore keep the clip to this one fill; left in place, it would hide the frame
    // of the next card.
    p.save();
    p.setClipPath(contour);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 10 * mm), accent);
    p.restore();
    const QRectF entete(r.left() + 3 * mm, r.top(), r.width() - 6 * mm, 10 * mm);
    const QString titre = traduire(QStringLiteral("Carte de fidélité")).toUpper();
    const QFont fTitre = police(2.4, true);
    // The title is measured first so that the company name is cut 2 mm before it instead of
    // running under it.
    const double lTitre = QFontMetricsF(fTitre, p.device()).horizontalAdvance(titre);
    texte(p, entete.adjusted(0, 0, -lTitre - 2 * mm, 0), societe, police(3.2, true), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    texte(p, entete, titre, fTitre, Qt::white, Qt::AlignRight | Qt::AlignVCenter);

    // Footer band.
    const double hPied = 1.9 * mm * 1.3 + 2.4 * mm;
    // The height is 1.9 × 1.3 + 2.4 = 4.87 mm, one line of small text with its padding.
    const QRectF pied(r.left() + 3 * mm, r.bottom() - hPied, r.width() - 6 * mm, hPied);
    p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 0.4));
    p.drawLine(QPointF(r.left(), pied.top()), QPointF(r.right(), pied.top()));
    texte(p, pied, traduire(QStringLiteral("Membre")).toUpper(), police(1.9, false), secondaire, Qt::AlignLeft | Qt::AlignVCenter);
    texte(p, pied, c.code, police(1.9, false), secondaire, Qt::AlignRight | Qt::AlignVCenter);

    // Body: the customer on the left, the QR code on the right.
    const QRectF corps(r.left() + 3 * mm, r.top() + 13 * mm, r.width() - 6 * mm, pied.top() - r.top() - 16 * mm);
    const double lQr = 20 * mm;
    // The code and 3.5 mm for its caption are centred as one block: the body is about 33.1 mm
    // high, so the code starts (33.1 - 20 - 3.5) / 2 = 4.8 mm below its top.
    const QRectF qr(corps.right() - lQr, corps.top() + (corps.height() - lQr - 3.5 * mm) / 2, lQr, lQr);
    dessinerQr(p, qr, c.code, 1);
    texte(p, QRectF(qr.left() - 4 * mm, qr.bottom() + 1 * mm, lQr + 8 * mm, 2.6 * mm), traduire(QStringLiteral("À scanner en caisse")),
          police(1.9, true), secondaire, Qt::AlignHCenter | Qt::AlignTop);
    // Width left for the customer's text: 79.6 - 20 - 3 = 56.6 mm.
    const double lg = corps.width() - lQr - 3 * mm;
    double y = corps.top();
    const QFont fBadge = police(2.2, true);
    const QString type = c.typeClient.isEmpty() ? QStringLiteral("-") : c.typeClient;
    const QRectF badge(corps.left(), y, std::min(lg, QFontMetricsF(fBadge, p.device()).horizontalAdvance(type) + 4 * mm), 2.2 * mm * 1.3 + 1 * mm);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(badge, 2 * mm, 2 * mm);
    texte(p, badge, type, fBadge, Qt::white, Qt::AlignCenter);
    y = badge.bottom() + 1.5 * mm;
    const QFont fNom = police(4, true);
    // The name wraps over two lines at most. The very tall rectangle lets the wrapped height be
    // measured freely before the cap, and `y` then moves by the height really used, so a short
    // name leaves no gap.
    const double hNom = std::min(QFontMetricsF(fNom, p.device()).boundingRect(QRectF(0, 0, lg, 1e5), Qt::TextWordWrap, c.nom).height(),
                                 2 * QFontMetricsF(fNom, p.device()).lineSpacing());
    p.setFont(fNom);
    p.setPen(Qt::black);
    p.drawText(QRectF(corps.left(), y, lg, hNom), Qt::AlignLeft | Qt::TextWordWrap, c.nom);
    y += hNom + 1.5 * mm;
    texte(p, QRectF(corps.left(), y, lg, 3.4 * mm), traduire(QStringLiteral("Code")) + QStringLiteral(" : ") + c.code, police(2.6, true),
          Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
    y += 3.4 * mm;
    // `anglais` acts on this label alone; the other labels go through `traduire`.
    if (c.telephone && !c.telephone->isEmpty())
        texte(p, QRectF(corps.left(), y, lg, 3.4 * mm),
              (anglais ? QStringLiteral("Phone") : QStringLiteral("Tél")) + QStringLiteral(" : ") + *c.telephone, police(2.6, false),
              Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
}

// Works in two passes: the lines are gathered and measured first, because the block can be centred
// vertically only once its total height is known. `avant` is the gap above a line.
void construireVersoCarte(QPainter& p, const QRectF& r, const EnteteCarteFidelite& s)
{
    cadreCarte(p, r);
    const QRectF zone = r.adjusted(4 * mm, 4 * mm, -4 * mm, -4 * mm);
    struct LigneVerso {
        QString texte;
        QFont police;
        QColor couleur;
        double avant;
    };
    QList<LigneVerso> lignes{{s.nom, police(4, true), Qt::black, 0}};
    const QString verso = s.texteVerso.value_or(QString()).trimmed();
    if (verso.isEmpty())
        lignes.append({traduire(QStringLiteral("Merci de votre fidélité !")), police(2.6, false, true), Qt::black, 2.5 * mm});
    else
        lignes.append({verso, police(2.6, true), Qt::black, 2.5 * mm});
    QStringList contact;
    for (const auto& v : {s.telephone, s.siteWeb})
        if (v && !v->trimmed().isEmpty())
            contact << v->trimmed();
    const bool adresse = s.adresse && !s.adresse->trimmed().isEmpty();
    if (adresse || !contact.isEmpty()) {
        // The 3 mm gap goes to whichever comes first, the address or the contact line; a contact
        // line under an address gets none.
        double espace = 3 * mm;
        if (adresse) {
            lignes.append({s.adresse->trimmed(), police(2.2, false), secondaire, espace});
            espace = 0;
        }
        if (!contact.isEmpty())
            lignes.append({contact.join(QStringLiteral(" · ")), police(2.2, false), secondaire, espace});
    }
    double total = 0;
    QList<double> hauteurs;
    for (const LigneVerso& l : lignes) {
        const double h = QFontMetricsF(l.police, p.device()).boundingRect(QRectF(0, 0, zone.width(), 1e5), Qt::TextWordWrap, l.texte).height();
        hauteurs << std::min(h, zone.height());
        total += l.avant + hauteurs.last();
    }
    // A 30 mm block in the 46 mm zone starts 8 mm down. The floor of 0 keeps a block taller than
    // the zone from starting above it.
    double y = zone.top() + std::max(0.0, (zone.height() - total) / 2);
    for (int i = 0; i < lignes.size(); ++i) {
        y += lignes[i].avant;
        p.setFont(lignes[i].police);
        p.setPen(lignes[i].couleur);
        p.drawText(QRectF(zone.left(), y, zone.width(), hauteurs[i]), Qt::AlignHCenter | Qt::TextWordWrap, lignes[i].texte);
        y += hauteurs[i];
    }
}

} // namespace

// The right is checked before anything else, even for an empty list. Cards come back sorted by
// name, not in the order of `ids`; a repeated id gives one card and an unknown id gives none.
CartesFidelite lireCartesFidelite(BaseDonnees& base, const QList<qint64>& ids)
{
    exigerDroit(QStringLiteral("fidelite.carte.imprimer"));
    CartesFidelite r;
    // Leaves before the query, which would otherwise hold an empty `IN ()`.
    if (ids.isEmpty())
        return r;
    QStringList noms;
    QVariantMap p;
    // Two ids give ":i0,:i1" with i0 and i1 bound, so the values never enter the SQL text.
    for (int i = 0; i < ids.size(); ++i) {
        noms << QStringLiteral(":i%1").arg(i);
        p.insert(QStringLiteral("i%1").arg(i), ids[i]);
    }
    // A customer without a code gets the id instead, so the card still has something to print and
    // encode.
    for (const Ligne& l : base.requete(QStringLiteral("SELECT id, nom, codeClient, typeClient, telephone FROM clients WHERE id IN (") +
                                           noms.join(u',') + QStringLiteral(") ORDER BY nom"),
                                       p))
        r.cartes << CarteFideliteClient{l.texte(u"nom"), l.texte(u"codeClient").isEmpty() ? l.texte(u"id") : l.texte(u"codeClient"),
                                        l.texte(u"typeClient"), l.valeur(u"telephone")};
    const Lignes s = base.requete(QStringLiteral("SELECT nom, adresse, telephone, siteWeb, carte_fidelite_verso_texte FROM societes LIMIT 1"));
    // Without a company row the header keeps its defaults; the fallback name serves only a row
    // that has no name value.
    if (!s.isEmpty()) {
        r.societe.nom = s.first().valeur(u"nom").value_or(QStringLiteral("Corvelle"));
        r.societe.texteVerso = s.first().valeur(u"carte_fidelite_verso_texte");
        r.societe.adresse = s.first().valeur(u"adresse");
        r.societe.telephone = s.first().valeur(u"telephone");
        r.societe.siteWeb = s.first().valeur(u"siteWeb");
    }
    return r;
}

QByteArray genererPdfCartesFidelite(const QList<CarteFideliteClient>& cartes, const EnteteCarteFidelite& societe, bool verso, bool anglais)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&tampon);
    // At 72 dots per inch one painter unit is one point, which the `mm` factor relies on.
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(14, 14, 14, 14), QPageLayout::Point));
    pdf.setTitle(QStringLiteral("Cartes de fidélité"));
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error("PDF impossible");
    p.setRenderHint(QPainter::Antialiasing);
    const double largeur = pdf.width(), hauteur = pdf.height();
    double x = 0, y = 0;
    // Gives the next cell, left to right then down. The page offers about 567 × 814 points and a
    // card takes about 243 × 153, so two fit across and five down: ten faces a page. The 0.01
    // absorbs rounding, and the tests on `x` and `y` above 0 keep a first cell from being skipped.
    auto placer = [&]() -> QRectF {
        if (x > 0 && x + largeurCarte > largeur + 0.01) {
            x = 0;
            y += hauteurCarte + 10;
        }
        if (y > 0 && y + hauteurCarte > hauteur + 0.01) {
            pdf.newPage();
            y = 0;
        }
        const QRectF r(x, y, largeurCarte, hauteurCarte);
        x += largeurCarte + 8;
        return r;
    };
    // With `verso`, each back takes the cell right after its front, so the two share a row and a
    // page holds five customers.
    for (const CarteFideliteClient& c : cartes) {
        construireRectoCarte(p, placer(), c, societe.nom, anglais);
        if (verso)
            construireVersoCarte(p, placer(), societe);
    }
    // Must come before the return: ending the painter writes the end of the PDF into `octets`.
    p.end();
    return octets;
}
