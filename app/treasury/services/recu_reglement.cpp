// The 80 mm settlement receipt.

#include "treasury/services/service_paiements.h"

#include "core/valeurs/contexte_devises.h"
#include "kit/documents/tableau_export.h"
#include "settings/services/service_societe.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>

namespace {

// Painter coordinates are points, because both PDF writers are set to 72 dpi. Text gets 226.77 - 2
// × 11.34, about 204.09 points of width.
constexpr double largeurPage = 226.7716535433071; // 80 mm
constexpr double marge = 11.338582677165356;      // 4 mm

QString montant(double m) { return formaterMontantBase(m) + u' ' + ContexteDevises::instance().codeBase(); }

// A cursor, y_, moves down the roll. Each block measures itself and advances y_ whether or not
// dessiner_ is set, so a measuring pass and a drawing pass over the same content end at the same
// height. A new block must keep its y_ changes outside the dessiner_ test.
class MiseEnPageRecu {
public:
    explicit MiseEnPageRecu(QPainter* p) : p_(p) {}

    void centre(const QString& texte, double taille, bool gras)
    {
        const QFont f = police(taille, gras);
        const QFontMetricsF m(f, p_->device());
        // 10000 is only a generous ceiling for wrapping; the height actually used comes from
        // boundingRect.
        const QRectF zone(marge, y_, largeur(), 10000);
        const QRectF requis = m.boundingRect(zone, Qt::AlignHCenter | Qt::TextWordWrap, texte);
        if (dessiner_) {
            p_->setFont(f);
            p_->drawText(QRectF(marge, y_, largeur(), requis.height()), Qt::AlignHCenter | Qt::TextWordWrap, texte);
        }
        y_ += requis.height() + 2;
    }

    void ligne(const QString& libelle, const QString& valeur, bool gras = false)
    {
        const QFont f = police(9, gras);
        const QFontMetricsF m(f, p_->device());
        // The label column takes its natural width plus a 6-point gap, capped at half the line. A
        // 60-point label gets 66 and leaves about 138 for the value; a 150-point one is held to
        // about 102.
        const double largeurLibelle = std::min(m.horizontalAdvance(libelle) + 6, largeur() / 2);
        const QRectF zoneValeur(marge + largeurLibelle, y_, largeur() - largeurLibelle, 10000);
        // Values may break inside a word, so a long reference without spaces still wraps. The max
        // keeps the row at least one line high when the value is empty.
        const double h = std::max(m.height(), m.boundingRect(zoneValeur, Qt::AlignRight | Qt::TextWrapAnywhere, valeur).height());
        if (dessiner_) {
            p_->setFont(f);
            p_->drawText(QRectF(marge, y_, largeurLibelle, h), Qt::AlignLeft | Qt::TextWordWrap, libelle);
            p_->drawText(QRectF(marge + largeurLibelle, y_, largeur() - largeurLibelle, h), Qt::AlignRight | Qt::TextWrapAnywhere,
                         valeur);
        }
        y_ += h + 1;
    }

    void tirets()
    {
        y_ += 3;
        if (dessiner_) {
            QPen stylo(Qt::black, 0.5);
            stylo.setDashPattern({6, 6}); // in pen widths: 3 pt dashes, 3 pt gaps
            p_->setPen(stylo);
            p_->drawLine(QPointF(marge, y_), QPointF(largeurPage - marge, y_));
            // The painter is shared with the blocks that follow, so the dashed pen is replaced
            // here.
            p_->setPen(QPen(Qt::black));
        }
        y_ += 3;
    }

    // y_ already includes the top margin, so only the bottom one is added. Meaningful once the
    // content has been laid out.
    double hauteur() const { return y_ + marge; }
    // Call before laying out content: it picks the mode and puts the cursor back at the top
    // margin.
    void commencer(bool dessiner)
    {
        dessiner_ = dessiner;
        y_ = marge;
    }

private:
    static double largeur() { return largeurPage - 2 * marge; }
    static QFont police(double taille, bool gras)
    {
        QFont f(famillePolicePdf().isEmpty() ? QStringLiteral("Helvetica") : famillePolicePdf());
        f.setPointSizeF(taille);
        f.setBold(gras);
        return f;
    }

    QPainter* p_;
    double y_ = marge;
    bool dessiner_ = false;
};

// Both passes run this function, so a row added here is counted in the page height too. Its
// conditions depend only on r, which keeps the passes identical.
void contenu(MiseEnPageRecu& m, const RecuReglement& r, const QString& nomSociete)
{
    m.centre(nomSociete.toUpper(), 11, true);
    m.centre(r.estClient ? QStringLiteral("REÇU DE RÈGLEMENT CLIENT") : QStringLiteral("PREUVE DE PAIEMENT FOURNISSEUR"), 9, true);
    if (r.estAnnule)
        m.centre(QStringLiteral("ANNULÉ"), 11, true);
    m.tirets();
    m.ligne(QStringLiteral("N° :"), r.code);
    m.ligne(QStringLiteral("Date :"), r.date);
    m.ligne(r.estClient ? QStringLiteral("Client :") : QStringLiteral("Fournisseur :"), r.tiers);
    // An absent contact and an empty one both drop the row.
    if (r.contact && !r.contact->isEmpty())
        m.ligne(QStringLiteral("Contact :"), *r.contact);
    m.ligne(r.estClient ? QStringLiteral("Vente :") : QStringLiteral("BL :"), r.piece);
    m.tirets();
    m.ligne(QStringLiteral("Montant réglé"), montant(r.montant), true);
    m.ligne(QStringLiteral("Mode"), r.mode);
    if (r.reference && !r.reference->isEmpty())
        m.ligne(QStringLiteral("Référence"), *r.reference);
    m.tirets();
    m.ligne(QStringLiteral("Total de la pièce"), montant(r.total));
    m.ligne(QStringLiteral("Déjà réglé"), montant(r.paye));
    // Overpayment shows zero: a total of 100 with 120 paid gives 0, not -20.
    m.ligne(QStringLiteral("Reste à payer"), montant(std::max(0.0, r.total - r.paye)), true);
    m.tirets();
    if (r.utilisateur && !r.utilisateur->isEmpty())
        m.centre(QStringLiteral("Saisi par : ") + *r.utilisateur, 8, false);
    m.centre(QStringLiteral("Merci"), 8, false);
}

} // namespace

QByteArray genererPdfRecuReglement(const RecuReglement& recu, const QString& nomSociete)
{
    // First pass on a scratch page measures the roll's length.
    double hauteur = 0;
    {
        QBuffer brouillon;
        brouillon.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&brouillon);
        pdf.setResolution(72);
        // Only the width affects the measurement; the layout never consults the page height, so
        // 2000 does not cap the result.
        pdf.setPageSize(QPageSize(QSizeF(largeurPage, 2000), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter p(&pdf);
        MiseEnPageRecu m(&p);
        m.commencer(false);
        contenu(m, recu, nomSociete);
        hauteur = m.hauteur();
    }
    QByteArray octets;
    QBuffer sortie(&octets);
    sortie.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&sortie);
    pdf.setResolution(72);
    pdf.setTitle(QStringLiteral("reglement-") + recu.code);
    // ExactMatch stops Qt from substituting a standard size close to the measured one. The size is
    // set before the painter opens the first page.
    pdf.setPageSize(QPageSize(QSizeF(largeurPage, hauteur), QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter p(&pdf);
    MiseEnPageRecu m(&p);
    m.commencer(true);
    contenu(m, recu, nomSociete);
    // Ending the painter completes the PDF in octets; left to its destructor, that would come
    // after the return value is formed.
    p.end();
    return octets;
}

QString nomSocieteRecu(BaseDonnees& base)
{
    // The fallback applies only when no record is loaded; a record with an empty name yields an
    // empty heading.
    const std::optional<Societe> s = ServiceSociete(base).charger();
    return s ? s->nom : QStringLiteral("Corvelle");
}
