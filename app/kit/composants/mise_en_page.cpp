/*
 * Arranges widgets for tabs: a wrapping layout, plus small helpers for tables, page columns,
 * scroll areas and centred text. The layout keeps its items in one list, and a single routine,
 * disposer, both measures and places them, so the height announced to Qt matches the rows laid
 * out. That routine asks colonnesPour how many columns fit, unless items keep their natural width.
 * Empty items, such as hidden widgets, take no room.
 */
#include "kit/composants/mise_en_page.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/liste_paginee.h"
#include "kit/code_libelle.h"
#include <QStackedWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QShowEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget* rangee(const QList<QWidget*>& elements, const QList<int>& parts)
{
    auto* r = new QWidget();
    auto* ligne = new DispositionFluide(r, 0, parts);
    for (QWidget* w : elements)
        ligne->addWidget(w);
    return r;
}

DispositionFluide::DispositionFluide(QWidget* parent, int colonnes, QList<int> parts, bool naturelles)
    : QLayout(parent), colonnes_(colonnes), parts_(std::move(parts)), naturelles_(naturelles)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(12);
}

DispositionFluide::~DispositionFluide()
{
    while (QLayoutItem* element = takeAt(0))
        delete element;
}

void DispositionFluide::addItem(QLayoutItem* item) { elements_.append(item); }

// Out of range gives null, which Qt relies on to end its walk over the items; takeAt keeps the
// same rule.
QLayoutItem* DispositionFluide::itemAt(int index) const { return elements_.value(index); }

QLayoutItem* DispositionFluide::takeAt(int index)
{
    return index >= 0 && index < elements_.size() ? elements_.takeAt(index) : nullptr;
}

int DispositionFluide::count() const { return int(elements_.size()); }

Qt::Orientations DispositionFluide::expandingDirections() const { return Qt::Horizontal; }

bool DispositionFluide::hasHeightForWidth() const { return true; }

int DispositionFluide::heightForWidth(int largeur) const { return disposer(QRect(0, 0, largeur, 0), false); }

// The preferred size is one row holding all visible items: three of width 100 with 12 px spacing
// ask for 324, plus margins.
QSize DispositionFluide::sizeHint() const
{
    int largeur = 0, hauteur = 0, n = 0;
    for (const QLayoutItem* e : elements_) {
        if (e->isEmpty())
            continue;
        largeur += e->sizeHint().width() + (n++ > 0 ? spacing() : 0);
        hauteur = qMax(hauteur, e->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(largeur + m.left() + m.right(), hauteur + m.top() + m.bottom());
}

// Items may wrap down to one per row, so the minimum width is that of the widest item, not the
// sum.
QSize DispositionFluide::minimumSize() const
{
    int largeur = 0, hauteur = 0;
    for (const QLayoutItem* e : elements_) {
        if (e->isEmpty())
            continue;
        largeur = qMax(largeur, e->minimumSize().width());
        hauteur = qMax(hauteur, e->minimumSize().height());
    }
    const QMargins m = contentsMargins();
    return QSize(largeur + m.left() + m.right(), hauteur + m.top() + m.bottom());
}

void DispositionFluide::setGeometry(const QRect& zone)
{
    QLayout::setGeometry(zone);
    disposer(zone, true);
}

// Starts from the most columns allowed and drops one until the widest minimum fits in each. With
// three items, a minimum of 200 and 12 px spacing, a width of 500 gives 2, since 3 need 624 and 2
// need 412. One column is the floor, even when too narrow, so disposer never divides or steps by
// zero.
int DispositionFluide::colonnesPour(int largeur) const
{
    int visibles = 0, minimum = 0;
    for (const QLayoutItem* e : elements_) {
        if (e->isEmpty())
            continue;
        ++visibles;
        minimum = qMax(minimum, e->minimumSize().width());
    }
    int n = colonnes_ > 0 ? qMin(colonnes_, visibles) : visibles;
    while (n > 1 && n * minimum + (n - 1) * spacing() > largeur)
        --n;
    return qMax(1, n);
}

// Lays the items out in `zone` (placed only when `placer`); the height used.
int DispositionFluide::disposer(const QRect& zone, bool placer) const
{
    const QRect interieur = zone.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> visibles;
    for (QLayoutItem* e : elements_)
        if (!e->isEmpty())
            visibles << e;
    if (visibles.isEmpty())
        return 0;
    if (naturelles_) {
        int x = interieur.left(), y = interieur.top(), hauteur = 0;
        for (QLayoutItem* e : std::as_const(visibles)) {
            const int largeur = qMin(e->sizeHint().width(), interieur.width());
            // QRect::right() is left + width - 1, hence the + 1: in a 100 px zone starting at 0,
            // an item ending at 100 still fits. The first item of a row never wraps, which avoids
            // an empty row.
            if (x > interieur.left() && x + largeur > interieur.right() + 1) {
                x = interieur.left();
                y += hauteur + spacing();
                hauteur = 0;
            }
            if (placer)
                e->setGeometry(QRect(x, y, largeur, e->sizeHint().height()));
            hauteur = qMax(hauteur, e->sizeHint().height());
            x += largeur + spacing();
        }
        return y + hauteur - interieur.top() + contentsMargins().top() + contentsMargins().bottom();
    }
    const int n = colonnesPour(interieur.width());
    const bool uneRangee = n == visibles.size() && colonnes_ == 0;
    int y = interieur.top();
    for (qsizetype debut = 0; debut < visibles.size(); debut += n) {
        const qsizetype fin = qMin(visibles.size(), debut + n);
        int total = 0;
        for (qsizetype k = debut; k < fin; ++k)
            total += uneRangee ? qMax(1, parts_.value(k, 1)) : 1;
        // Gaps are counted for n columns even in a shorter last row, so its items keep the column
        // width of the rows above.
        const int libre = interieur.width() - int(n - 1) * spacing();
        // Equal columns when the items wrap, so that they line up from row to row.
        const int parColonne = uneRangee ? 0 : libre / n;
        int x = interieur.left(), hauteur = 0, cumul = 0;
        QList<std::pair<QLayoutItem*, QRect>> rangeeCourante;
        for (qsizetype k = debut; k < fin; ++k) {
            QLayoutItem* e = visibles.at(k);
            int largeur = parColonne;
            if (uneRangee) {
                const int part = qMax(1, parts_.value(k, 1));
                // Each width is the difference of two cumulative shares, so rounding never loses a
                // pixel: 100 px in three equal parts gives 33, 33 and 34.
                largeur = libre * (cumul + part) / total - libre * cumul / total;
                cumul += part;
            }
            // A wrapped text grows as its column narrows, so its height is asked for the width
            // just computed.
            const int h = e->hasHeightForWidth() ? e->heightForWidth(largeur) : e->sizeHint().height();
            hauteur = qMax(hauteur, qMax(h, e->minimumSize().height()));
            rangeeCourante.append({e, QRect(x, y, largeur, h)});
            x += largeur + spacing();
        }
        // Cards of a grid share their row's height; fields keep their own.
        if (placer)
            for (const auto& [e, r] : std::as_const(rangeeCourante))
                e->setGeometry(colonnes_ > 0 ? QRect(r.topLeft(), QSize(r.width(), qMin(hauteur, e->maximumSize().height()))) : r);
        y += hauteur + (fin < visibles.size() ? spacing() : 0);
    }
    // y began at the inner top, so subtracting it leaves the rows' height wherever the zone
    // starts; the margins are then added back.
    return y - interieur.top() + contentsMargins().top() + contentsMargins().bottom();
}

void ajusterColonnes(QTableView* table, const QList<int>& numeriques)
{
    QHeaderView* tete = table->horizontalHeader();
    // Sizes to contents first, because the search below compares section widths to find the widest
    // text column.
    table->resizeColumnsToContents();
    const int n = table->model() ? table->model()->columnCount() : 0;
    int libelle = -1;
    for (int c = 0; c < n; ++c)
        if (!numeriques.contains(c) && (libelle < 0 || tete->sectionSize(c) > tete->sectionSize(libelle)))
            libelle = c;
    // When no text column exists, the last section takes the spare width instead.
    tete->setStretchLastSection(libelle < 0);
    if (libelle >= 0)
        tete->setSectionResizeMode(libelle, QHeaderView::Stretch);
    table->setTextElideMode(Qt::ElideRight);
}

QVBoxLayout* colonnePage(QWidget* page, int espacement)
{
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(espacement);
    return colonne;
}

QScrollArea* pageDefilante(QWidget* page)
{
    auto* defilement = new QScrollArea();
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(page);
    return defilement;
}

QLabel* texteCentre(const QString& texte)
{
    auto* l = new QLabel(traduire(texte));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // Plain text keeps markup characters in a message visible as typed.
    l->setTextFormat(Qt::PlainText);
    definirRoleTexte(l, "secondaire");
    return l;
}
