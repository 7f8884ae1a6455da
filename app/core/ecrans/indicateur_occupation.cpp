/*
 * Draws a rotating arc driven by a timer, and a button that swaps its label for that arc while
 * busy. Showing or hiding the arc starts or stops its timer, so the button only has to toggle
 * visibility. Each tick advances the angle and asks for a repaint.
 */
#include "core/ecrans/indicateur_occupation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

IndicateurOccupation::IndicateurOccupation(int diametre, QWidget* parent)
    : QWidget(parent), diametre_(diametre), minuterie_(new QTimer(this))
{
    setObjectName(QStringLiteral("indicateurOccupation"));
    setFixedSize(diametre, diametre);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    minuterie_->setInterval(40);
    connect(minuterie_, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 40 ms each make a full turn in 480 ms.
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

QSize IndicateurOccupation::sizeHint() const { return QSize(diametre_, diametre_); }

void IndicateurOccupation::showEvent(QShowEvent*) { minuterie_->start(); }
void IndicateurOccupation::hideEvent(QHideEvent*) { minuterie_->stop(); }

void IndicateurOccupation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal epaisseur = qMax(2.0, diametre_ / 9.0);
    QPen trait(palette().color(QPalette::Highlight), epaisseur, Qt::SolidLine, Qt::RoundCap);
    p.setPen(trait);
    // Inset by the pen's width, since the stroke spreads half of it outside the path and would be
    // cut at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(epaisseur, epaisseur, -epaisseur, -epaisseur);
    // Qt takes sixteenths of a degree, counter-clockwise when positive, so the negated start turns
    // the arc clockwise: an angle of 30 starts at -480.
    p.drawArc(r, -angle_ * 16, 270 * 16);
}

BoutonOccupe::BoutonOccupe(const QString& texte, QWidget* parent)
    : QPushButton(texte, parent), texte_(texte), indicateur_(new IndicateurOccupation(16, this))
{
    auto* mise = new QHBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(indicateur_, 0, Qt::AlignCenter);
    indicateur_->hide();
}

void BoutonOccupe::definirOccupe(bool occupe)
{
    if (occupe && !occupe_)
        setMinimumSize(size()); // keeps its size without the label
    occupe_ = occupe;
    setEnabled(!occupe);
    setText(occupe ? QString() : texte_);
    indicateur_->setVisible(occupe);
}
