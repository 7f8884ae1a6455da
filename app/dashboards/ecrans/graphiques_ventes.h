#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QChartView;

// The 13-month chart: bars of last year and this year per month, the
// objective and the dashed budget lines over the same plot area, tooltips
// within 40 px of a month.
class GraphiqueVentesMensuelles : public QWidget {
    Q_OBJECT
public:
    GraphiqueVentesMensuelles(const QStringList& libellesMois, const QList<double>& ventesMois, const QList<double>& ventesAnneePrecedente,
                              const QList<double>& objectifsMois, const QList<double>& budgetsMois, int hauteur, QWidget* parent = nullptr);
    QChartView* vue() const { return vue_; }
    // Tooltip text of the month nearest to x (for the hover and for tests).
    QString infoBulle(double x) const;

private:
    QStringList libelles_;
    QList<double> ventes_, precedentes_, objectifs_, budgets_;
    QChartView* vue_ = nullptr;
};

// The 8-day chart: last week and the current days as monotone curves, the
// current days over a cyan gradient; tooltips within 10 px of a day.
class GraphiqueVentesJournalieres : public QWidget {
    Q_OBJECT
public:
    GraphiqueVentesJournalieres(const QStringList& libellesJours, const QList<double>& ventesJours,
                                const QList<double>& ventesSemainePrecedente, int hauteur, QWidget* parent = nullptr);
    QChartView* vue() const { return vue_; }
    QString infoBulle(double x) const;

private:
    QStringList libelles_;
    QList<double> ventes_, precedentes_;
    QChartView* vue_ = nullptr;
};

// Points of a monotone cubic curve through (i, valeurs[i]), `pas` samples per
// span: it never overshoots its points.
QList<QPointF> courbeMonotone(const QList<double>& valeurs, int pas = 12);
