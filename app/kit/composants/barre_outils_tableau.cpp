/*
 * Builds a toolbar from a list of widgets and lays out its two groups with a wrapping layout. The
 * bar's constructor cuts the list at the first spacer and fills one DispositionFlux per side; Qt
 * then asks these layouts for hints and heights and hands them a rectangle. Measuring and placing
 * share disposer(), so the height announced for a width matches the lines placed at that width.
 * Items that report isEmpty(), such as hidden widgets, take no room.
 */
#include "kit/composants/barre_outils_tableau.h"

#include <QHBoxLayout>
#include <QWidget>

namespace {

// A marker recognised by its type; the class is local, so espaceur() is the way to get one.
class EspaceurBarre : public QWidget {
public:
    EspaceurBarre() { setFixedSize(0, 0); }
};

} // namespace

DispositionFlux::DispositionFlux(QWidget* parent, int espacementH, int espacementV, Qt::Alignment alignement)
    : QLayout(parent), espacementH_(espacementH), espacementV_(espacementV), alignement_(alignement)
{
    // disposer() starts at the very edges of its rectangle and subtracts no margins, so these must
    // stay zero.
    setContentsMargins(0, 0, 0, 0);
}

DispositionFlux::~DispositionFlux()
{
    // QLayout leaves its items to the subclass. takeAt(0) gives null once the list is empty, which
    // ends the loop; the widgets themselves belong to their parent.
    while (QLayoutItem* element = takeAt(0))
        delete element;
}

void DispositionFlux::addItem(QLayoutItem* element) { elements_.append(element); }

// Qt walks a layout by raising the index until it gets null, so an index out of range is a normal
// call.
QLayoutItem* DispositionFlux::itemAt(int index) const
{
    return index >= 0 && index < elements_.size() ? elements_.at(index) : nullptr;
}

QLayoutItem* DispositionFlux::takeAt(int index)
{
    return index >= 0 && index < elements_.size() ? elements_.takeAt(index) : nullptr;
}

// The expand flag wins over a stretch factor, and both ignore the size hint. With 300 available
// either kind gets 300; with 100, an expanding field gets 220 and a stretched one 120.
int DispositionFlux::largeurElement(const QLayoutItem* element, int disponible)
{
    const QWidget* w = element->widget();
    const QSizePolicy politique = w ? w->sizePolicy() : QSizePolicy();
    if (politique.horizontalPolicy() & QSizePolicy::ExpandFlag)
        return std::clamp(disponible, 220, 420);
    if (politique.horizontalStretch() > 0)
        return std::clamp(disponible, 120, 420);
    return element->sizeHint().width();
}

int DispositionFlux::heightForWidth(int largeur) const { return disposer(QRect(0, 0, largeur, 0), true); }

QSize DispositionFlux::minimumSize() const
{
    QSize taille;
    for (const QLayoutItem* e : elements_) {
        if (e->isEmpty())
            continue;
        // Offering 0 yields the lower bound of a flexible field (220 or 120). The maximum over the
        // elements is enough, not their sum, since each can wrap onto its own line.
        const int l = std::max(largeurElement(e, 0), e->minimumSize().width());
        taille = taille.expandedTo(QSize(l, e->sizeHint().height()));
    }
    return taille;
}

QSize DispositionFlux::sizeHint() const
{
    if (indicationMinimale_)
        return minimumSize();
    int largeur = 0, hauteur = 0;
    bool premier = true;
    for (const QLayoutItem* e : elements_) {
        if (e->isEmpty())
            continue;
        // The preferred width is that of a single line with flexible fields at full size: a search
        // field and a button of 100, 10 apart, give 420 + 10 + 100 = 530.
        largeur += (premier ? 0 : espacementH_) + largeurElement(e, 420);
        hauteur = std::max(hauteur, e->sizeHint().height());
        premier = false;
    }
    return {largeur, hauteur};
}

void DispositionFlux::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    disposer(rect, false);
}

// Splits the items into lines, then stacks the lines and returns their total height. With simuler
// set nothing is moved, which lets the const height query use it.
int DispositionFlux::disposer(const QRect& rect, bool simuler) const
{
    struct Place {
        QLayoutItem* element;
        QSize taille;
    };
    QList<QList<Place>> lignes(1);
    int x = 0;
    for (QLayoutItem* e : elements_) {
        if (e->isEmpty())
            continue;
        const QSize taille(largeurElement(e, rect.width()), e->sizeHint().height());
        // An item too wide for the rectangle still gets a line of its own, as an empty line
        // accepts anything. In 300 with a gap of 10, widths 120 and 150 fit (280); a third of 100
        // would reach 390 and wraps.
        if (!lignes.last().isEmpty() && x + espacementH_ + taille.width() > rect.width()) {
            lignes.append(QList<Place>());
            x = 0;
        }
        x += (lignes.last().isEmpty() ? 0 : espacementH_) + taille.width();
        lignes.last().append({e, taille});
    }
    int y = rect.y();
    bool premiereLigne = true;
    for (const QList<Place>& ligne : std::as_const(lignes)) {
        if (ligne.isEmpty())
            continue;
        if (!premiereLigne)
            y += espacementV_;
        premiereLigne = false;
        int largeur = 0, hauteur = 0;
        for (const Place& p : ligne) {
            largeur += (largeur ? espacementH_ : 0) + p.taille.width();
            hauteur = std::max(hauteur, p.taille.height());
        }
        int xi = rect.x();
        if (alignement_ & Qt::AlignRight)
            xi = rect.right() + 1 - largeur;
        if (!simuler) {
            for (const Place& p : ligne) {
                // Controls of one line share its top.
                p.element->setGeometry(QRect(QPoint(xi, y), p.taille));
                xi += p.taille.width() + espacementH_;
            }
        }
        y += hauteur;
    }
    return y - rect.y();
}

BarreOutilsTableau::BarreOutilsTableau(const QList<QWidget*>& elements, int espacement, QWidget* parent)
    : QWidget(parent)
{
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(10);

    auto* conteneurGauche = new QWidget(this);
    gauche_ = new DispositionFlux(conteneurGauche, espacement, 8, Qt::AlignLeft);
    // The left side asks for little and has the stretch, so it takes what the right group's
    // one-line hint leaves and wraps first.
    gauche_->definirIndicationMinimale(true);
    conteneurDroit_ = new QWidget(this);
    droite_ = new DispositionFlux(conteneurDroit_, 8, 8, Qt::AlignRight);

    bool separe = false;
    for (QWidget* w : elements) {
        if (!w)
            continue;
        // The first spacer is consumed here; a later one goes into the right group like an
        // ordinary widget.
        if (!separe && dynamic_cast<EspaceurBarre*>(w)) {
            separe = true;
            w->deleteLater();
            continue;
        }
        (separe ? droite_ : gauche_)->addWidget(w);
    }
    ligne->addWidget(conteneurGauche, 1, Qt::AlignTop);
    ligne->addWidget(conteneurDroit_, 0, Qt::AlignTop);
    // A hidden container also spares the row's spacing of 10; ajouterADroite() shows it again.
    conteneurDroit_->setVisible(droite_->count() > 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

QWidget* BarreOutilsTableau::espaceur() { return new EspaceurBarre(); }

// The element must not be null: unlike the constructor, this does not skip null entries.
void BarreOutilsTableau::ajouterAGauche(QWidget* element)
{
    gauche_->addWidget(element);
    element->show();
}

void BarreOutilsTableau::ajouterADroite(QWidget* element)
{
    droite_->addWidget(element);
    element->show();
    conteneurDroit_->show();
}

namespace {

// Items without a widget are skipped, but hidden widgets are listed.
QList<QWidget*> widgets(const DispositionFlux* d)
{
    QList<QWidget*> r;
    for (int i = 0; i < d->count(); ++i) {
        if (QWidget* w = d->itemAt(i)->widget())
            r.append(w);
    }
    return r;
}

} // namespace

QList<QWidget*> BarreOutilsTableau::groupeGauche() const { return widgets(gauche_); }
QList<QWidget*> BarreOutilsTableau::groupeDroit() const { return widgets(droite_); }
