/*
 * Lays out a table as a landscape A4 PDF with a title block, a header row repeated on each page, a
 * grid and a page counter. The entry point at the end sets up the writer and opens the painter,
 * then hands both to a layout object that works in two passes. The first pass measures columns and
 * rows and cuts the rows into pages; the second paints those pages from the stored widths, heights
 * and pieces. Measuring must therefore come first, and it also makes the total page count known
 * before page one is painted.
 */
#include "kit/documents/tableau_export.h"

#include "core/ecrans/assets.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <vector>

// The first call registers both font files and its result is kept for the whole process, a failure
// included. If either file does not load, the name stays empty and the fonts built later keep the
// default family.
QString famillePolicePdf()
{
    static std::once_flag fait;
    static QString famille;
    std::call_once(fait, [] {
        const int normale = QFontDatabase::addApplicationFont(cheminAsset(QStringLiteral("assets/fonts/Roboto-Regular.ttf")));
        const int grasse = QFontDatabase::addApplicationFont(cheminAsset(QStringLiteral("assets/fonts/Roboto-Bold.ttf")));
        // Both weights must load because the layout asks for them through this one family name and
        // a bold flag.
        if (normale >= 0 && grasse >= 0)
            famille = QFontDatabase::applicationFontFamilies(normale).value(0);
    });
    return famille;
}

namespace {

constexpr double margePage = 28.0;   // points, on each side
constexpr double margeCellule = 5.0; // points, inside each cell
constexpr double ecartEntete = 8.0;  // points, under the title block

// Keeps references to the table, writer and painter, so all three must outlive it. An object
// serves a single ecrire(): the measuring pass appends to avances_ and debutsCellules_ without
// clearing them.
class MiseEnPagePdf {
public:
    // k_ is the number of device units in a point, so the writer's resolution must be set before
    // this runs. At 720 dpi it is 720 / 72 = 10, and the 5 point cell margin becomes 50 units.
    MiseEnPagePdf(const TableauExport& tableau, QPdfWriter& pdf, QPainter& peintre)
        : t_(tableau), pdf_(pdf), p_(peintre), k_(pdf.resolution() / 72.0)
    {
        const QString famille = famillePolicePdf();
        auto police = [&](double taille, bool gras) {
            QFont f;
            if (!famille.isEmpty())
                f.setFamily(famille);
            f.setPointSizeF(taille);
            f.setBold(gras);
            return f;
        };
        titre_ = police(16, true);
        sousTitre_ = police(9, false);
        entete_ = police(9, true);
        cellule_ = police(8, false);
        pied_ = police(8, false);

        // For a QPdfWriter these are the dimensions inside the page margins, so the origin (0, 0)
        // is the top left corner of the printable area.
        largeurPage_ = pdf.width();
        hauteurPage_ = pdf.height();
        colonnes_ = t_.entetes.size();
        // A row may hold more cells than there are headers. The longest one sets the count, so the
        // vectors indexed by column cover each cell.
        for (const QVariantList& ligne : t_.lignes)
            colonnes_ = std::max(colonnes_, ligne.size());
        aDroite_.assign(size_t(colonnes_), false);
        // The first row alone decides the alignment: a numeric cell there sends its whole column
        // to the right, header included. If that row is shorter than the header list, all columns
        // stay on the left.
        if (!t_.lignes.isEmpty() && t_.lignes.first().size() >= t_.entetes.size()) {
            for (qsizetype n = 0; n < colonnes_ && n < t_.lignes.first().size(); ++n)
                aDroite_[size_t(n)] = estNombreCellule(t_.lignes.first().at(n));
        }
    }

    void ecrire()
    {
        mesurer();
        const int pages = int(pages_.size());
        for (int page = 0; page < pages; ++page) {
            // The painter already stands on a first page when it begins, so a page is added only
            // from the second one on.
            if (page > 0 && !pdf_.newPage())
                throw std::runtime_error("Page PDF impossible.");
            peindrePage(page + 1, pages, pages_[size_t(page)]);
        }
    }

private:
    double pt(double points) const { return points * k_; }

    // Body cells ask for the top, header cells for the vertical centre. The wrap mode has to match
    // the one in hauteurTexte(), otherwise the drawn text would not have the measured height.
    QTextOption option(qsizetype colonne, bool haut) const
    {
        QTextOption o(Qt::Alignment(aDroite_[size_t(colonne)] ? Qt::AlignRight : Qt::AlignLeft)
                      | (haut ? Qt::AlignTop : Qt::AlignVCenter));
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return o;
    }

    // Height of the text once wrapped in a box of this width and of practically unlimited height.
    // It leaves its font set on the painter, so drawing code selects its own font afterwards.
    double hauteurTexte(const QFont& police, const QString& s, double largeur)
    {
        // A column narrower than its two margins would give a zero or negative width; one point is
        // the floor.
        largeur = std::max(largeur, pt(1));
        p_.setFont(police);
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return p_.boundingRect(QRectF(0, 0, largeur, 1e9), s, o).height();
    }

    // Width of the text on one line; -1 when it holds a line break.
    static float avance(const QFontMetricsF& m, const QString& s)
    {
        if (s.contains(u'\n') || s.contains(u'\r'))
            return -1;
        return float(m.horizontalAdvance(s));
    }

    // Width at which the text needs no wrapping: that of its widest line, or 0 for an empty text.
    static double largeurNaturelle(const QFontMetricsF& m, const QString& s)
    {
        double l = 0;
        for (const QStringView ligne : QStringView(s).split(u'\n'))
            l = std::max(l, m.horizontalAdvance(ligne.toString()));
        return l;
    }

    // Fills avances_ with the cell widths, then largeurs_ with the final column widths. Each
    // column starts from its widest header or cell; the result is then stretched or squeezed to
    // the page width.
    void mesurerLargeurs()
    {
        const QFontMetricsF me(entete_, &pdf_);
        const QFontMetricsF mc(cellule_, &pdf_);
        std::vector<double> naturelles(size_t(colonnes_), 0.0);
        for (qsizetype n = 0; n < t_.entetes.size(); ++n)
            naturelles[size_t(n)] = largeurNaturelle(me, t_.entetes.at(n));
        debutsCellules_.reserve(size_t(t_.lignes.size()) + 1);
        for (const QVariantList& ligne : t_.lignes) {
            debutsCellules_.push_back(avances_.size());
            for (qsizetype n = 0; n < ligne.size(); ++n) {
                const QString s = texteCellule(ligne.at(n));
                const float a = avance(mc, s);
                avances_.push_back(a);
                naturelles[size_t(n)] = std::max(naturelles[size_t(n)], a >= 0 ? double(a) : largeurNaturelle(mc, s));
            }
        }
        debutsCellules_.push_back(avances_.size());
        // The extra point keeps a text that sets its column's width clear of the limit tested in
        // tientSurUneLigne().
        for (double& l : naturelles)
            l += 2 * pt(margeCellule) + pt(1);

        largeurs_ = naturelles;
        const double total = std::accumulate(naturelles.begin(), naturelles.end(), 0.0);
        // A table without columns stops here, before the divisions below.
        if (colonnes_ == 0 || total <= 0)
            return;
        // Natural widths of 200 and 300 on a page of 1000 are doubled to 400 and 600.
        if (total <= largeurPage_) {
            // Room to spare: every column grows in proportion.
            for (double& l : largeurs_)
                l *= largeurPage_ / total;
            return;
        }
        // Too wide: narrow columns keep their width, the others share the rest.
        std::vector<bool> fixee(size_t(colonnes_), false);
        double reste = largeurPage_;
        qsizetype libres = colonnes_;
        bool change = true;
        // Fixing a column narrower than the equal share leaves more for the others, so the share
        // is computed again until a pass fixes nothing. With a page of 1000 and widths 100, 300,
        // 900 and 900, the share is 250 and the 100 is fixed; it becomes 900 / 3 = 300 and the 300
        // is fixed; the last two get 600 / 2 = 300 each.
        while (change && libres > 0) {
            change = false;
            const double part = reste / double(libres);
            for (size_t n = 0; n < size_t(colonnes_); ++n) {
                if (!fixee[n] && naturelles[n] <= part) {
                    fixee[n] = true;
                    largeurs_[n] = naturelles[n];
                    reste -= naturelles[n];
                    --libres;
                    change = true;
                }
            }
        }
        // A column still not fixed is counted in libres, so the divisor is at least 1 when it is
        // used.
        for (size_t n = 0; n < size_t(colonnes_); ++n)
            if (!fixee[n])
                largeurs_[n] = reste / double(libres);
    }

    // One line that fits: drawn at its place without a text layout.
    bool tientSurUneLigne(qsizetype ligne, qsizetype colonne) const
    {
        // The widths of the next row follow directly, so colonne must stay below this row's own
        // cell count. The -1 of a text with a line break fails the test and sends the cell to the
        // wrapping path.
        const float a = avances_[debutsCellules_[size_t(ligne)] + size_t(colonne)];
        return a >= 0 && a <= largeurs_[size_t(colonne)] - 2 * pt(margeCellule);
    }

    // Computes what peindrePage() reads, in order of dependency: column widths, then title and
    // header heights, then the pieces of each page. Wrapped heights depend on the column widths,
    // which is why mesurerLargeurs() runs first.
    void mesurer()
    {
        mesurerLargeurs();
        const QFontMetricsF mp(pied_, &pdf_);
        const QFontMetricsF mc(cellule_, &pdf_);
        hauteurPied_ = mp.height() + pt(4);
        const double basTableau = hauteurPage_ - hauteurPied_;
        // Title and subtitle wrap; past a third of the page they are cut.
        hauteurTitre_ = std::max(QFontMetricsF(titre_, &pdf_).height(), hauteurTexte(titre_, t_.titre, largeurPage_));
        hauteurSousTitre_ = t_.sousTitre.isEmpty() ? 0.0 : hauteurTexte(sousTitre_, t_.sousTitre, largeurPage_);
        const double tiers = basTableau / 3;
        hauteurTitre_ = std::min(hauteurTitre_, tiers);
        // The subtitle gets what the title leaves of the shared third. With a third of 1600, a
        // title of 1000 cuts a subtitle of 900 down to 600.
        hauteurSousTitre_ = std::min(hauteurSousTitre_, tiers - hauteurTitre_);
        hauteurBloc_ = hauteurTitre_ + hauteurSousTitre_ + pt(ecartEntete);
        hauteurLigneTexte_ = mc.height();
        ascenteCellule_ = mc.ascent();
        const double place = basTableau - hauteurBloc_;
        const double marge = pt(margeCellule);
        // Distance between two wrapped lines of a cell: rows are cut there.
        pas_ = hauteurTexte(cellule_, QStringLiteral("x\nx"), largeurPage_) - hauteurTexte(cellule_, QStringLiteral("x"), largeurPage_);
        // The row splitting below divides by pas_, so it must be positive.
        if (pas_ <= 0)
            pas_ = mc.lineSpacing();

        hauteurEntete_ = 0;
        for (qsizetype n = 0; n < colonnes_; ++n)
            hauteurEntete_ = std::max(hauteurEntete_, hauteurTexte(entete_, t_.entetes.value(n), largeurs_[size_t(n)] - 2 * marge));
        // The cap leaves at least half of the space under the title block to the rows.
        hauteurEntete_ = std::min(hauteurEntete_ + 2 * marge, place / 2);

        const double maxLigne = place - hauteurEntete_;
        const double haut = hauteurBloc_ + hauteurEntete_;
        contenus_.resize(size_t(t_.lignes.size()));
        // One page exists from the start, so a table without rows still prints its title and
        // header.
        pages_.assign(1, {});
        double y = haut;
        auto nouvellePage = [&] {
            pages_.emplace_back();
            y = haut;
        };
        for (qsizetype i = 0; i < t_.lignes.size(); ++i) {
            double contenu = hauteurLigneTexte_;
            const QVariantList& ligne = t_.lignes.at(i);
            for (qsizetype n = 0; n < ligne.size(); ++n) {
                // Only cells that need wrapping are laid out here; the others are covered by the
                // one-line height contenu starts with.
                if (!tientSurUneLigne(i, n))
                    contenu = std::max(contenu, hauteurTexte(cellule_, texteCellule(ligne.at(n)), largeurs_[size_t(n)] - 2 * marge));
            }
            contenus_[size_t(i)] = contenu;
            if (contenu + 2 * marge <= maxLigne) {
                // A row that would fit on an empty page is never cut: it moves whole to the next
                // page when the rest of this one is too short.
                if (y + contenu + 2 * marge > basTableau && !pages_.back().empty())
                    nouvellePage();
                pages_.back().push_back({i, 0, contenu});
                y += contenu + 2 * marge;
                continue;
            }
            // Taller than a page: the row goes on over the next pages, cut
            // between two lines of text.
            double fait = 0;
            // The tolerance of half a device unit absorbs the rounding of the repeated sums, which
            // could otherwise add an empty last piece.
            while (contenu - fait > 0.5) {
                // Whole lines that still fit once the margins are taken off: with 750 units left,
                // margins of 50 and a step of 100, floor(650 / 100) gives 6 lines, so 600 units.
                double lignes = std::floor((basTableau - y - 2 * marge) / pas_);
                // When not even one line fits, the row starts on a new page. If the page is
                // already empty, one line is forced so that the loop still advances.
                if (lignes < 1) {
                    if (!pages_.back().empty()) {
                        nouvellePage();
                        continue;
                    }
                    lignes = 1;
                }
                const double part = std::min(contenu - fait, lignes * pas_);
                pages_.back().push_back({i, fait, part});
                y += part + 2 * marge;
                fait += part;
                if (contenu - fait > 0.5)
                    nouvellePage();
            }
        }
    }

    // A whole row, or a slice of one, placed on a page. Heights leave out the cell margins: a text
    // of 1000 cut after 600 gives {i, 0, 600} and {i, 600, 400}.
    struct Morceau {
        qsizetype ligne;
        double decalage;  // height of the row's text shown on earlier pages
        double contenu;   // height of the row's text shown here
    };

    // The lines of a cell's text that belong on this page, and only them.
    void peindreTranche(QString texte, qsizetype colonne, QPointF origine, double largeur, const Morceau& m)
    {
        // The pair \r\n goes first, or it would count as two breaks. QTextLayout starts a new line
        // at LineSeparator, not at \n.
        texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        texte.replace(u'\r', u'\n');
        texte.replace(u'\n', QChar::LineSeparator);
        QTextLayout mise(texte, cellule_, p_.device());
        mise.setTextOption(option(colonne, true));
        mise.beginLayout();
        int numero = 0;
        for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine(), ++numero) {
            ligne.setLineWidth(std::max(largeur, pt(1)));
            // Lines sit at multiples of pas_, the step mesurer() used for cutting, so a cut falls
            // between two lines.
            ligne.setPosition(QPointF(0, numero * pas_));
        }
        mise.endLayout();
        const QPointF decale = origine - QPointF(0, m.decalage);
        for (int k = 0; k < mise.lineCount(); ++k) {
            const double haut = k * pas_;
            if (haut >= m.decalage - pas_ / 4 && haut < m.decalage + m.contenu - pas_ / 4)
                mise.lineAt(k).draw(&p_, decale);
        }
    }

    // Paints with the stored measures only. Fills come before the texts, and the grid comes after
    // the rows so that no fill covers a line.
    void peindrePage(int numero, int total, const std::vector<Morceau>& morceaux)
    {
        const QTextOption enBloc = [] {
            QTextOption o(Qt::AlignLeft | Qt::AlignTop);
            o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            return o;
        }();
        p_.setPen(Qt::black);
        p_.setFont(titre_);
        // The heights may have been capped, and drawText() does not cut what overflows its
        // rectangle, so the clip does. restore() lifts it again before the table is painted.
        p_.save();
        p_.setClipRect(QRectF(0, 0, largeurPage_, hauteurTitre_ + hauteurSousTitre_));
        p_.drawText(QRectF(0, 0, largeurPage_, hauteurTitre_), t_.titre, enBloc);
        if (!t_.sousTitre.isEmpty()) {
            p_.setFont(sousTitre_);
            p_.setPen(QColor(0x66, 0x66, 0x66));
            p_.drawText(QRectF(0, hauteurTitre_, largeurPage_, hauteurSousTitre_), t_.sousTitre, enBloc);
        }
        p_.restore();

        const double marge = pt(margeCellule);
        const double haut = hauteurBloc_;
        double largeurTableau = 0;
        for (double l : largeurs_)
            largeurTableau += l;

        // Header row, on every page.
        double x = 0;
        double y = haut;
        p_.fillRect(QRectF(0, y, largeurTableau, hauteurEntete_), QColor(0x1E, 0x3C, 0x72));
        p_.setPen(Qt::white);
        p_.setFont(entete_);
        for (qsizetype n = 0; n < colonnes_; ++n) {
            const QRectF cellule(x, y, largeurs_[size_t(n)], hauteurEntete_);
            p_.drawText(cellule.adjusted(marge, marge, -marge, -marge), t_.entetes.value(n), option(n, false));
            x += largeurs_[size_t(n)];
        }
        y += hauteurEntete_;

        QList<QLineF> grille;
        grille.append(QLineF(0, haut, largeurTableau, haut));
        grille.append(QLineF(0, y, largeurTableau, y));
        p_.setFont(cellule_);
        p_.setPen(Qt::black);
        for (const Morceau& m : morceaux) {
            const qsizetype i = m.ligne;
            const double h = m.contenu + 2 * marge;
            // The shade follows the row's index in the table, not its place on the page, so a row
            // cut in two keeps its colour.
            if (i % 2 == 1)
                p_.fillRect(QRectF(0, y, largeurTableau, h), QColor(0xF5, 0xF5, 0xF5));
            const QVariantList& ligne = t_.lignes.at(i);
            // Only a row shown in full can use plain text drawing; a slice has to pick its lines
            // in peindreTranche().
            const bool entiere = m.decalage == 0 && m.contenu >= contenus_[size_t(i)];
            x = 0;
            for (qsizetype n = 0; n < ligne.size(); ++n) {
                const double l = largeurs_[size_t(n)];
                const QString s = texteCellule(ligne.at(n));
                if (s.isEmpty()) {
                } else if (entiere && tientSurUneLigne(i, n)) {
                    // The stored width gives the left edge without measuring again: for x 1000, a
                    // column of 500, a margin of 50 and a text of 120, right alignment starts at
                    // 1330. Drawing at a point places the baseline, hence the ascent added below.
                    const float a = avances_[debutsCellules_[size_t(i)] + size_t(n)];
                    const double gauche = aDroite_[size_t(n)] ? x + l - marge - a : x + marge;
                    p_.drawText(QPointF(gauche, y + marge + ascenteCellule_), s);
                } else if (entiere) {
                    p_.drawText(QRectF(x, y, l, h).adjusted(marge, marge, -marge, -marge), s, option(n, true));
                } else {
                    peindreTranche(s, n, QPointF(x + marge, y + marge), l - 2 * marge, m);
                }
                x += l;
            }
            y += h;
            grille.append(QLineF(0, y, largeurTableau, y));
        }
        x = 0;
        grille.append(QLineF(0, haut, 0, y));
        for (double l : largeurs_) {
            x += l;
            grille.append(QLineF(x, haut, x, y));
        }
        QPen trait(Qt::black);
        trait.setWidthF(pt(1));
        p_.setPen(trait);
        p_.drawLines(grille);

        p_.setPen(Qt::black);
        p_.setFont(pied_);
        p_.drawText(QRectF(0, hauteurPage_ - hauteurPied_, largeurPage_, hauteurPied_), Qt::AlignRight | Qt::AlignBottom,
                    QStringLiteral("%1 / %2").arg(numero).arg(total));
    }

    const TableauExport& t_;
    QPdfWriter& pdf_;
    QPainter& p_;
    const double k_;
    QFont titre_, sousTitre_, entete_, cellule_, pied_;
    double largeurPage_ = 0, hauteurPage_ = 0;
    double hauteurTitre_ = 0, hauteurSousTitre_ = 0, hauteurBloc_ = 0, hauteurPied_ = 0, hauteurEntete_ = 0;
    double hauteurLigneTexte_ = 0, ascenteCellule_ = 0, pas_ = 0;
    qsizetype colonnes_ = 0;
    std::vector<bool> aDroite_;
    // Final column widths, cell margins included.
    std::vector<double> largeurs_;
    std::vector<double> contenus_;  // height of each row's text
    std::vector<std::vector<Morceau>> pages_;
    // One-line width of every cell (-1 with a line break), row after row.
    std::vector<float> avances_;
    // Index in avances_ of each row's first cell, plus a closing entry. Rows may differ in length:
    // 3, 2 and 3 cells give 0, 3, 5, 8.
    std::vector<size_t> debutsCellules_;
};

} // namespace

// Throws std::runtime_error when painting cannot begin, a page cannot be added or painting cannot
// be finished.
void ecrirePdfTableau(const TableauExport& tableau, QIODevice& sortie)
{
    QPdfWriter pdf(&sortie);
    // Must precede the layout object, which reads the resolution once. A4 landscape is about 842
    // by 595 points, so margins of 28 leave about 7860 by 5390 units.
    pdf.setResolution(720);
    pdf.setTitle(tableau.titre);
    pdf.setCreator(QStringLiteral("Corvelle"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(margePage, margePage, margePage, margePage), QPageLayout::Point));
    // Declared after the writer, so it is destroyed first and still has its device if the layout
    // throws.
    QPainter peintre;
    if (!peintre.begin(&pdf))
        throw std::runtime_error("Création du PDF impossible.");
    MiseEnPagePdf(tableau, pdf, peintre).ecrire();
    // Ending explicitly lets a failure at this stage be reported, which the painter's destructor
    // could not do.
    if (!peintre.end())
        throw std::runtime_error("Écriture du PDF impossible.");
}
