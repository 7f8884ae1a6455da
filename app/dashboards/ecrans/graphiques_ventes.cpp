/*
 * Draws two sales charts as Qt widgets, one by month with bars and lines, one by day with smoothed
 * curves, each under its own legend and with a tooltip on hover. Each constructor keeps its lists
 * in members, builds series and axes once, then hands the chart to a view; the hover handlers read
 * those members later through infoBulle. A value's index in its list is its x coordinate
 * throughout. Qt Charts attaches an axis only to a series when both are already in the chart, so
 * the order is series added, axis added, then attached.
 */
#include "dashboards/ecrans/graphiques_ventes.h"

#include "dashboards/ecrans/composants_tableau_bord.h"

#include "core/valeurs/contexte_devises.h"
#include "core/langue/traduction.h"
#include "dashboards/services/formats_tableau_bord.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QBarSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QLabel>
#include <cmath>

namespace {

const QColor bleuSerie(0x25, 0x63, 0xEB), ambreSerie(0xD9, 0x77, 0x06), violetSerie(0x7C, 0x3A, 0xED), cyanSerie(0x08, 0x91, 0xB2);
// Used in both charts for the earlier period that the current figures are compared with.
const QColor neutre(0x94, 0xA3, 0xB8);

// The bool of an entry picks its sign: true gives a line stroke, false a square. The texts are
// escaped because the label is rich text.
QLabel* legende(const QList<std::tuple<QString, QColor, bool>>& entrees, QWidget* parent)
{
    QStringList morceaux;
    for (const auto& [texte, couleur, ligne] : entrees)
        morceaux.append(QStringLiteral("<span style='color:%1'>%2</span>&nbsp;%3")
                            .arg(couleur.name(), ligne ? QStringLiteral("━━") : QStringLiteral("■"), texte.toHtmlEscaped()));
    auto* l = new QLabel(morceaux.join(QStringLiteral("&nbsp;&nbsp;&nbsp;")), parent);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    return l;
}

// Gives the series a left axis from 0 to maximum. The series must already be in the chart. With
// visible false the axis only sets the scale, so several series can carry their own axis and still
// line up, provided they all get the same maximum.
void axeValeurs(QChart* chart, QAbstractSeries* serie, double maximum, bool visible)
{
    auto* axe = new QValueAxis;
    axe->setRange(0, maximum);
    axe->setTickCount(6);
    axe->setLabelsVisible(visible);
    QPen grille(QColor(0x94, 0xA3, 0xB8, 153));
    grille.setStyle(Qt::CustomDashLine);
    grille.setDashPattern({4, 4});
    axe->setGridLinePen(grille);
    axe->setGridLineVisible(visible);
    axe->setLineVisible(false);
    // Labels through formaterNombreCompact: a category axis at each fifth.
    if (visible) {
        auto* cat = new QCategoryAxis;
        cat->setRange(0, maximum);
        cat->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // QCategoryAxis ignores a label it already holds, and two fifths can round to the same
        // compact text. Adding i zero-width spaces keeps the six labels distinct without changing
        // what is read. The end values must also rise, which needs a maximum above 0.
        for (int i = 0; i <= 5; ++i)
            cat->append(formaterNombreCompact(maximum / 5 * i) + QString(i, QChar(0x200B)), maximum / 5 * i);
        cat->setGridLinePen(grille);
        cat->setLineVisible(false);
        chart->addAxis(cat, Qt::AlignLeft);
        serie->attachAxis(cat);
        // The chart owns only the axes added to it, and this one was not, so it is freed here.
        delete axe;
        return;
    }
    chart->addAxis(axe, Qt::AlignLeft);
    serie->attachAxis(axe);
}

// Puts label i at x = i on a bottom axis running from debut to fin. The caller passes the same
// range as the series' other horizontal axis, or the labels would drift from the data. The labels
// must differ from one another, as the axis ignores a repeated one.
void axeMois(QChart* chart, QAbstractSeries* serie, const QStringList& libelles, double debut, double fin, bool visible)
{
    auto* axe = new QCategoryAxis;
    axe->setRange(debut, fin);
    axe->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i < libelles.size(); ++i) {
        QString t = libelles.at(i);
        // For "janv. 2024" the space is at 5, giving "janv." over "2024". A label with no space
        // (-1) or a leading one (0) stays on one line and is not escaped here.
        const qsizetype blanc = t.indexOf(QLatin1Char(' '));
        // Axis labels are rich text: the label cut at its first space onto two lines.
        if (blanc > 0)
            t = t.left(blanc).toHtmlEscaped() + QStringLiteral("<br>") + t.mid(blanc + 1).toHtmlEscaped();
        // Hidden labels still have to be distinct, hence i + 1 zero-width spaces.
        axe->append(visible ? t : QString(i + 1, QChar(0x200B)), i);
    }
    axe->setGridLineVisible(false);
    axe->setLineVisible(false);
    axe->setLabelsVisible(visible);
    axe->setLabelsFont(policeAgrandie(axe->labelsFont(), 0.8));
    chart->addAxis(axe, Qt::AlignBottom);
    serie->attachAxis(axe);
}

// The built-in legend is hidden because legende draws one that can show both squares and strokes.
QChart* graphiqueNu()
{
    auto* c = new QChart;
    c->legend()->hide();
    c->setBackgroundVisible(false);
    c->setPlotAreaBackgroundVisible(false);
    c->setMargins(QMargins(0, 0, 14, 0));
    return c;
}

// Rounds x to the nearest index and clamps it to the list: with n = 13, 12.7 rounds to 13 and
// comes back as 12. n must be at least 1, since std::clamp needs its lower bound not above the
// upper; infoBulle returns early on an empty list.
int indiceProche(double x, qsizetype n) { return int(std::clamp<double>(std::round(x), 0, double(n - 1))); }

} // namespace

// Returns (n - 1) * pas + 1 points, so 8 values with 12 samples per span give 85. With fewer than
// two values there is no span, and the points come back as they are.
QList<QPointF> courbeMonotone(const QList<double>& y, int pas)
{
    const qsizetype n = y.size();
    QList<QPointF> r;
    if (n < 2) {
        for (qsizetype i = 0; i < n; ++i)
            r.append(QPointF(double(i), y.at(i)));
        return r;
    }
    // Fritsch–Carlson tangents.
    QList<double> d(n - 1), m(n);
    for (qsizetype i = 0; i + 1 < n; ++i)
        d[i] = y.at(i + 1) - y.at(i);
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    // The slope at an inner point is the mean of its two neighbours, or 0 where they change sign
    // or one is flat. For 0, 10, 0 the differences are 10 and -10, so the peak gets slope 0 and
    // the curve does not rise past it.
    for (qsizetype i = 1; i + 1 < n; ++i)
        m[i] = (d[i - 1] * d[i] <= 0) ? 0 : (d[i - 1] + d[i]) / 2;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // A flat span needs both end slopes at 0 to stay level; skipping it also avoids dividing
        // by zero below.
        if (d[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        const double a = m[i] / d[i], b = m[i + 1] / d[i], s = a * a + b * b;
        // Slopes too steep for their span are scaled back so that a² + b² is 9. For 0, 1, 11 the
        // first span has a = 1, b = 5.5 and s = 31.25, so t is about 0.537 and the slopes become
        // about 0.54 and 2.95. The next span then starts from the reduced slope.
        if (s > 9) {
            const double t = 3 / std::sqrt(s);
            m[i] = t * a * d[i];
            m[i + 1] = t * b * d[i];
        }
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        for (int k = 0; k < pas; ++k) {
            // Cubic Hermite form: t = 0 gives y[i] exactly. t stops short of 1 because the next
            // span begins with that point.
            const double t = double(k) / pas, t2 = t * t, t3 = t2 * t;
            const double v = (2 * t3 - 3 * t2 + 1) * y.at(i) + (t3 - 2 * t2 + t) * m[i] + (-2 * t3 + 3 * t2) * y.at(i + 1) + (t3 - t2) * m[i + 1];
            r.append(QPointF(double(i) + t, v));
        }
    }
    // No span follows the last one, so its end point is added here.
    r.append(QPointF(double(n - 1), y.last()));
    return r;
}

// Bars, lines and the hover series share one horizontal axis but have separate vertical ones, all
// built with the same maximum. Lists shorter than the labels are allowed: value(i) reads 0 past
// their end.
GraphiqueVentesMensuelles::GraphiqueVentesMensuelles(const QStringList& libellesMois, const QList<double>& ventesMois,
                                                     const QList<double>& ventesAnneePrecedente, const QList<double>& objectifsMois,
                                                     const QList<double>& budgetsMois, int hauteur, QWidget* parent)
    : QWidget(parent), libelles_(libellesMois), ventes_(ventesMois), precedentes_(ventesAnneePrecedente), objectifs_(objectifsMois),
      budgets_(budgetsMois)
{
    const qsizetype n = libelles_.size();
    // Taken over all four lists, so a target or budget above the sales still fits the plot.
    const double maximum = maximumGraphique({ventes_, precedentes_, objectifs_, budgets_});
    // A list without a positive value gets neither a line nor a legend entry.
    const bool avecObjectif = std::any_of(objectifs_.begin(), objectifs_.end(), [](double v) { return v > 0; });
    const bool avecBudget = std::any_of(budgets_.begin(), budgets_.end(), [](double v) { return v > 0; });

    QList<std::tuple<QString, QColor, bool>> entrees{{selonLangue("Chiffre d'affaires", "Revenue"), bleuSerie, false},
                                                     {selonLangue("Même mois N-1", "Same month last year"), neutre, false}};
    if (avecObjectif)
        entrees.append({selonLangue("Objectif", "Target"), ambreSerie, true});
    if (avecBudget)
        entrees.append({QStringLiteral("Budget"), violetSerie, true});

    QChart* chart = graphiqueNu();
    auto* barres = new QBarSeries;
    auto* precedent = new QBarSet(QString());
    auto* courant = new QBarSet(QString());
    precedent->setColor(neutre);
    precedent->setBorderColor(neutre);
    courant->setColor(bleuSerie);
    courant->setBorderColor(bleuSerie);
    for (qsizetype i = 0; i < n; ++i) {
        *precedent << precedentes_.value(i);
        *courant << ventes_.value(i);
    }
    // The order of the sets is their order within a month: last year on the left, this year on the
    // right.
    barres->append(precedent);
    barres->append(courant);
    barres->setBarWidth(0.6);
    chart->addSeries(barres);
    axeValeurs(chart, barres, maximum, true);
    // The bars' categories sit at 0 … n − 1 of a value axis from −0.5 to n − 0.5.
    auto* axeBarres = new QValueAxis;
    // Leaves half a category at each end so the outer bars are not cut: 13 months give -0.5 to
    // 12.5.
    axeBarres->setRange(-0.5, double(n) - 0.5);
    axeBarres->setVisible(false);
    chart->addAxis(axeBarres, Qt::AlignTop);
    barres->attachAxis(axeBarres);

    // One line series per run of months with a value: the gaps.
    const auto lignes = [&](const QList<double>& valeurs, const QColor& couleur, bool tirets) {
        QLineSeries* serie = nullptr;
        for (qsizetype i = 0; i < n; ++i) {
            // Zero or less counts as no value and ends the run. 5, 0, 7, 8 gives one series with
            // month 0 and another with months 2 and 3.
            if (valeurs.value(i) <= 0) {
                serie = nullptr;
                continue;
            }
            if (!serie) {
                serie = new QLineSeries;
                QPen stylo(couleur, 3);
                if (tirets) {
                    stylo.setStyle(Qt::CustomDashLine);
                    // Dash lengths are in pen widths; with a pen of 3 this makes dashes of 6 and
                    // gaps of 4.
                    stylo.setDashPattern({6 / 3.0, 4 / 3.0});
                }
                serie->setPen(stylo);
                // A run of a single month has no segment to draw, so its marker is what shows it.
                serie->setPointsVisible(true);
                serie->setMarkerSize(7);
                serie->setObjectName(tirets ? QStringLiteral("budget") : QStringLiteral("objectif"));
                chart->addSeries(serie);
                serie->attachAxis(axeBarres);
                axeValeurs(chart, serie, maximum, false);
            }
            serie->append(double(i), valeurs.value(i));
        }
    };
    if (avecObjectif)
        lignes(objectifs_, ambreSerie, false);
    if (avecBudget)
        lignes(budgets_, violetSerie, true);
    // Invisible: every month gets a point to hover.
    auto* survol = new QLineSeries;
    survol->setObjectName(QStringLiteral("survol"));
    survol->setPen(QPen(Qt::transparent, 0));
    // Unlike the target and budget lines, months at zero are kept, so the series has no gaps.
    for (qsizetype i = 0; i < n; ++i)
        survol->append(double(i), ventes_.value(i));
    chart->addSeries(survol);
    survol->attachAxis(axeBarres);
    axeValeurs(chart, survol, maximum, false);
    axeMois(chart, barres, libelles_, -0.5, double(n) - 0.5, true);

    vue_ = new QChartView(chart, this);
    vue_->setRenderHint(QPainter::Antialiasing);
    vue_->setMinimumHeight(hauteur);
    vue_->setMouseTracking(true);
    connect(survol, &QLineSeries::hovered, this, [this, chart](const QPointF& p, bool etat) {
        if (!etat) {
            QToolTip::hideText();
            return;
        }
        // Compares the cursor with the sales point of the nearest month: at x = 3.4 that is (3,
        // ventes_[3]). mapToPosition without a series uses the chart's first one, the bars, which
        // fits here because the hover series has the same ranges.
        const QPointF ecran = chart->mapToPosition(QPointF(std::round(p.x()), ventes_.value(indiceProche(p.x(), libelles_.size()))));
        const QPointF curseur = chart->mapToPosition(p);
        // Farther than this, no new text is shown, but a tooltip already open is left alone.
        if (QLineF(ecran, curseur).length() > 40)
            return;
        QToolTip::showText(vue_->mapToGlobal(curseur.toPoint()), infoBulle(p.x()), vue_);
    });

    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(legende(entrees, this));
    mise->addWidget(vue_);
}

// Target and budget appear only when above zero, the same test that decides whether the month has
// a point on those lines. The two sales figures are listed even at 0.
QString GraphiqueVentesMensuelles::infoBulle(double x) const
{
    if (libelles_.isEmpty())
        return {};
    const int i = indiceProche(x, libelles_.size());
    QStringList l{libelles_.at(i), selonLangue("CA : ", "Revenue: ") + formaterMontant(ventes_.value(i)),
                  selonLangue("Même mois N-1 : ", "Same month last year: ") + formaterMontant(precedentes_.value(i))};
    if (objectifs_.value(i) > 0)
        l.append(selonLangue("Objectif : ", "Target: ") + formaterMontant(objectifs_.value(i)));
    if (budgets_.value(i) > 0)
        l.append(QStringLiteral("Budget : ") + formaterMontant(budgets_.value(i)));
    return l.join(QLatin1Char('\n'));
}

// Each period is a sampled curve plus a scatter series holding the real days. Only the scatter
// points react to the mouse, so the samples between two days give no tooltip.
GraphiqueVentesJournalieres::GraphiqueVentesJournalieres(const QStringList& libellesJours, const QList<double>& ventesJours,
                                                         const QList<double>& ventesSemainePrecedente, int hauteur, QWidget* parent)
    : QWidget(parent), libelles_(libellesJours), ventes_(ventesJours), precedentes_(ventesSemainePrecedente)
{
    const qsizetype n = libelles_.size();
    const double maximum = maximumGraphique({ventes_, precedentes_});
    QChart* chart = graphiqueNu();

    // The two series returned have no owner yet: the chart takes those passed to addSeries, and
    // the current curve goes to the area instead.
    const auto courbe = [&](const QList<double>& valeurs, const QColor& couleur, const QString& nom) {
        auto* ligne = new QLineSeries;
        ligne->setObjectName(nom);
        for (const QPointF& p : courbeMonotone(valeurs))
            ligne->append(p);
        ligne->setPen(QPen(couleur, 3));
        auto* points = new QScatterSeries;
        points->setMarkerSize(7);
        points->setColor(couleur);
        points->setBorderColor(couleur);
        for (qsizetype i = 0; i < valeurs.size(); ++i)
            points->append(double(i), valeurs.at(i));
        return std::pair{ligne, points};
    };
    auto [lignePrecedente, pointsPrecedents] = courbe(precedentes_, neutre, QStringLiteral("precedente"));
    auto [ligneCourante, pointsCourants] = courbe(ventes_, cyanSerie, QStringLiteral("courante"));
    auto* bas = new QLineSeries;
    // The lower edge follows the same x positions as the curve, at height 0.
    for (const QPointF& p : ligneCourante->points())
        bas->append(p.x(), 0);
    auto* aire = new QAreaSeries(ligneCourante, bas);
    // The area does not own its two edges.
    ligneCourante->setParent(aire);
    bas->setParent(aire);
    QLinearGradient degrade(QPointF(0, 0), QPointF(0, 1));
    // Coordinates from 0 to 1 span the filled shape's own box, so the fade follows its size.
    degrade.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor haut = cyanSerie, fond = cyanSerie;
    haut.setAlphaF(0.28);
    fond.setAlphaF(0.02);
    degrade.setColorAt(0, haut);
    degrade.setColorAt(1, fond);
    aire->setBrush(degrade);
    aire->setPen(QPen(cyanSerie, 3));
    aire->setObjectName(QStringLiteral("aire"));
    // ligneCourante is left out because the area's pen already draws it as its upper edge.
    for (QAbstractSeries* s : QList<QAbstractSeries*>{lignePrecedente, pointsPrecedents, aire, pointsCourants})
        chart->addSeries(s);
    auto* axeX = new QValueAxis;
    // With one day or none, n - 1 would leave a range without width, so it is at least 1. Eight
    // days give 0 to 7.
    axeX->setRange(0, double(std::max<qsizetype>(1, n - 1)));
    axeX->setVisible(false);
    chart->addAxis(axeX, Qt::AlignTop);
    for (QAbstractSeries* s : chart->series())
        s->attachAxis(axeX);
    axeValeurs(chart, pointsCourants, maximum, true);
    // At this point the chart has a single vertical axis, the one just made for pointsCourants.
    // Sharing it keeps both periods on one scale.
    for (QAbstractSeries* s : QList<QAbstractSeries*>{lignePrecedente, pointsPrecedents, aire})
        s->attachAxis(chart->axes(Qt::Vertical).first());
    // Same range as axeX, which puts each day's label under its point.
    axeMois(chart, pointsCourants, libelles_, 0, double(std::max<qsizetype>(1, n - 1)), true);

    vue_ = new QChartView(chart, this);
    vue_->setRenderHint(QPainter::Antialiasing);
    vue_->setMinimumHeight(hauteur);
    for (QScatterSeries* points : {pointsPrecedents, pointsCourants})
        connect(points, &QScatterSeries::hovered, this, [this, chart](const QPointF& p, bool etat) {
            if (!etat) {
                QToolTip::hideText();
                return;
            }
            QToolTip::showText(vue_->mapToGlobal(chart->mapToPosition(p).toPoint()), infoBulle(p.x()), vue_);
        });

    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(legende({{selonLangue("Période actuelle", "Current period"), cyanSerie, false},
                             {selonLangue("Même jour semaine précédente", "Same day last week"), neutre, false}},
                            this));
    mise->addWidget(vue_);
}

// Both amounts are listed even at 0, and a day missing from the shorter list also reads as 0.
QString GraphiqueVentesJournalieres::infoBulle(double x) const
{
    if (libelles_.isEmpty())
        return {};
    const int i = indiceProche(x, libelles_.size());
    return QStringList{libelles_.at(i), selonLangue("Actuel : ", "Current: ") + formaterMontant(ventes_.value(i)),
                       selonLangue("Semaine préc. : ", "Last week: ") + formaterMontant(precedentes_.value(i))}
        .join(QLatin1Char('\n'));
}
