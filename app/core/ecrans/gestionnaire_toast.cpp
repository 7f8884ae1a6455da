/*
 * Shows short messages as a stack of cards over a window. A request goes from the message helpers
 * to the single manager, which keeps the list of entries and one timer per entry; after each
 * change of that list the stack is synchronised with it, reusing the cards already on screen.
 * Entries are shared between the manager and their cards, so a card awaiting deletion can still
 * read its message. The manager works on the UI thread and passes itself calls made from others.
 * The stack looks for a place that hides no control or text, and lets clicks through.
 */
#include "core/ecrans/gestionnaire_toast.h"

#include "core/donnees/async.h"
#include "core/langue/traduction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QEasingCurve>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// A value outside the enumeration gets the same blue as info.
QColor couleurTypeToast(TypeToast type)
{
    switch (type) {
    case TypeToast::succes: return QColor(0x1A, 0x7F, 0x4B);
    case TypeToast::erreur: return QColor(0xC0, 0x39, 0x2B);
    case TypeToast::avertissement: return QColor(0xD4, 0xA0, 0x17);
    case TypeToast::info: return QColor(0x2A, 0x52, 0x98);
    }
    return QColor(0x2A, 0x52, 0x98);
}

// In milliseconds; used when the caller gives no duration of its own. Errors stay longest, to
// leave time to read them.
int dureeParDefautMs(TypeToast type)
{
    switch (type) {
    case TypeToast::erreur: return 8000;
    case TypeToast::avertissement: return 6000;
    case TypeToast::succes:
    case TypeToast::info: break;
    }
    return 4000;
}

// The theme publishes its colour as a dynamic property of the application. The fixed red serves
// when there is no application, no such property or an invalid colour in it.
QColor couleurErreurTheme()
{
    if (qApp) {
        const QVariant v = qApp->property("couleurErreur");
        if (v.canConvert<QColor>() && v.value<QColor>().isValid())
            return v.value<QColor>();
    }
    return QColor(0xBA, 0x1A, 0x1A);
}

// One message on display. `duree` is kept because a repeated message restarts the timer with it.
// `minuterie` belongs to the manager as a QObject and is null before the entry is armed and after
// it leaves the list.
struct GestionnaireToast::Entree {
    QString message;
    TypeToast type = TypeToast::succes;
    int duree = 4000;
    QTimer* minuterie = nullptr;
};

namespace {

constexpr int largeurPile = 380;
constexpr int margePile = 16;
constexpr int ecartToasts = 8;
constexpr int ombre = 6; // room around the card for its shadow
constexpr int dureeEntreeMs = 220;

QFont policeMessage(const QFont& base)
{
    QFont f = base;
    // Converts 13.5 pixels to points at 96 dots per inch: 13.5 * 72 / 96 = 10.125 points.
    f.setPointSizeF(13.5 * 72.0 / 96.0);
    return f;
}

// Lines break between words, and inside a word longer than the line (a path,
// a reference), so that no text is cut.
QTextOption optionTexte()
{
    QTextOption o(Qt::AlignLeft | Qt::AlignVCenter);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// The message laid out in `largeur`: the one layout the card is measured and
// drawn with. A "\n" starts a new line (QTextLayout breaks only on U+2028).
std::unique_ptr<QTextLayout> miseEnPageTexte(const QFont& police, const QString& texte, double largeur)
{
    auto mise = std::make_unique<QTextLayout>(QString(texte).replace(u'\n', QChar::LineSeparator), police);
    mise->setTextOption(optionTexte());
    const QFontMetricsF fm(police);
    double y = 0;
    mise->beginLayout();
    // createLine gives an invalid line once the text is used up, which ends the loop. The width
    // must be set before the next line is asked for, since it decides where that one starts.
    for (QTextLine l = mise->createLine(); l.isValid(); l = mise->createLine()) {
        l.setLineWidth(largeur);
        l.setPosition(QPointF(0, y));
        y += fm.lineSpacing();
    }
    mise->endLayout();
    return mise;
}

// Top of the last line plus one line spacing, rounded up so that no fraction is cut: three lines
// spaced 20.4 apart give 40.8 + 20.4 = 61.2, hence 62.
int hauteurTexte(const QTextLayout& mise)
{
    const int n = mise.lineCount();
    return n == 0 ? 0 : int(std::ceil(mise.lineAt(n - 1).position().y() + QFontMetricsF(mise.font()).lineSpacing()));
}

} // namespace

// One toast: a white card with the kind's left edge, icon and message. It
// never takes a click: what is under it stays usable.
class VueToast : public QWidget {
public:
    // The font is set before any measuring, as hauteurPour and paintEvent both lay out the text
    // with font(). The entrance starts at once, fading and sliding the card in over dureeEntreeMs.
    VueToast(std::shared_ptr<GestionnaireToast::Entree> entree, QWidget* parent)
        : QWidget(parent), entree_(std::move(entree))
    {
        setObjectName(QStringLiteral("vueToast"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(policeMessage(font()));
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        animation_->setDuration(dureeEntreeMs);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            progression_ = v.toDouble();
            update();
        });
        animation_->start();
    }

    GestionnaireToast::Entree* entree() const { return entree_.get(); }
    QString message() const { return entree_->message; }

    int hauteurPour(int largeur) const
    {
        // At least the icon's 22, plus 14 of padding and 6 of shadow room above and below: a
        // one-line message no taller than the icon gives 22 + 28 + 12 = 62.
        return qMax(22, hauteurTexte(*miseEnPageTexte(font(), entree_->message, largeurTexte(largeur)))) + 2 * 14 + 2 * ombre;
    }

    // The pointer over the card (it gets no hover events).
    bool sousPointeur() const { return isVisible() && rect().contains(mapFromGlobal(QCursor::pos())); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = progression_;
        p.setOpacity(t);
        // Starts a quarter of the width to the right and slows down towards its place: a widget
        // 392 wide begins 98 off and ends at 0.
        const double glissement = (1.0 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t)) * width() / 4.0;
        p.translate(glissement, 0);

        // The card sits 2 higher than the middle of its shadow room, so the shadow shows more
        // below it. In a widget 62 high it runs from 4 to 54, which is 22 + 28.
        const QRectF carte = QRectF(rect()).adjusted(ombre, ombre - 2, -ombre, -ombre - 2);
        // Six faint layers, the widest first and filling the whole widget. They overlap more near
        // the card, which makes the shadow darker there and fading outwards.
        for (int i = ombre; i > 0; --i) { // soft shadow
            QPainterPath ombrage;
            ombrage.addRoundedRect(carte.adjusted(-i, -i + 2, i, i + 2), 10 + i, 10 + i);
            p.fillPath(ombrage, QColor(0, 0, 0, 4));
        }
        QPainterPath fond;
        fond.addRoundedRect(carte, 10, 10);
        p.fillPath(fond, Qt::white);
        const QColor couleur = couleurTypeToast(entree_->type);
        p.save();
        // The clip makes the coloured band follow the rounded corners on the left; without it the
        // band's square corners would stick out.
        p.setClipPath(fond);
        p.fillRect(QRectF(carte.left(), carte.top(), 5, carte.height()), couleur);
        p.restore();

        const QRectF icone(carte.left() + 5 + 12, carte.top() + 14, 22, 22);
        dessinerIcone(p, icone, couleur);

        // Must use the same width as hauteurPour, or the lines would break elsewhere than
        // measured. For a widget 392 wide that is 392 - 12 - 65 = 315, which leaves 16 free at the
        // card's right edge.
        const QRectF texte(icone.right() + 10, carte.top() + 14, largeurTexte(width()), carte.height() - 28);
        const std::unique_ptr<QTextLayout> mise = miseEnPageTexte(font(), entree_->message, texte.width());
        p.setPen(QColor(0x2C, 0x3E, 0x50));
        // Centred on the icon when the message holds on one line.
        mise->draw(&p, QPointF(texte.left(), texte.top() + qMax(0.0, (texte.height() - hauteurTexte(*mise)) / 2)));
    }

private:
    // The text's width in a card `largeur` wide, shadow included: left edge, icon and margins apart.
    static int largeurTexte(int largeur) { return qMax(40, largeur - 2 * ombre - (5 + 12 + 22 + 10 + 16)); }

    // Drawn with offsets from the centre of the 22-pixel square, so a change of size means
    // changing them too. The painter's state is restored because the text is drawn next with it.
    void dessinerIcone(QPainter& p, const QRectF& r, const QColor& c) const
    {
        p.save();
        QPen trait(c, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QPointF m = r.center();
        switch (entree_->type) {
        case TypeToast::succes:
            p.setPen(trait);
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            p.drawPolyline(QPolygonF{m + QPointF(-5, 0), m + QPointF(-1.5, 3.5), m + QPointF(5, -3.5)});
            break;
        case TypeToast::erreur:
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(m + QPointF(0, -5), m + QPointF(0, 1.5));
            // With a round cap, a single point paints as a dot as wide as the pen.
            p.drawPoint(m + QPointF(0, 5));
            break;
        case TypeToast::avertissement: {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPolygon(QPolygonF{QPointF(m.x(), r.top() + 1.5), r.bottomRight() + QPointF(-1, -2.5),
                                    r.bottomLeft() + QPointF(1, -2.5)});
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(m + QPointF(0, -3), m + QPointF(0, 2.5));
            p.drawPoint(m + QPointF(0, 6));
            break;
        }
        case TypeToast::info:
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawPoint(m + QPointF(0, -5));
            p.drawLine(m + QPointF(0, -1), m + QPointF(0, 5));
            break;
        }
        p.restore();
    }

    // Shared ownership: a closed toast leaves the manager's list before its card is deleted, and a
    // paint in between still reads this.
    std::shared_ptr<GestionnaireToast::Entree> entree_;
    QVariantAnimation* animation_ = nullptr;
    double progression_ = 0.0;
};

// The column of toasts in the top right corner of its window, oldest on top.
class PileToasts : public QWidget {
public:
    explicit PileToasts(QWidget* overlay) : QWidget(overlay)
    {
        setObjectName(QStringLiteral("pileToasts"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The stack is not in a layout, so it follows its window's size by watching its events.
        overlay->installEventFilter(this);
    }

    // Cards are matched to entries by address. A kept card is not rebuilt, so its entrance does
    // not play again; the order is then taken afresh from `entrees`.
    void synchroniser(const QList<std::shared_ptr<GestionnaireToast::Entree>>& entrees)
    {
        QHash<GestionnaireToast::Entree*, VueToast*> restantes;
        for (VueToast* v : std::as_const(vues_)) {
            const bool garde = std::any_of(entrees.begin(), entrees.end(), [v](const auto& e) { return e.get() == v->entree(); });
            if (garde) {
                restantes.insert(v->entree(), v);
            } else {
                v->hide(); // may be inside its own click handler
                v->deleteLater();
            }
        }
        vues_.clear();
        for (const auto& e : entrees) {
            VueToast* v = restantes.value(e.get());
            if (!v) {
                v = new VueToast(e, this);
                // A child created under a parent that is already visible stays hidden until shown.
                v->show();
            }
            vues_ << v;
        }
        // Placed before being made visible, so the stack does not flash at its old position;
        // raised afterwards above widgets added to the window since.
        placer();
        setVisible(!vues_.isEmpty());
        raise();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == parent() && e->type() == QEvent::Resize)
            placer();
        // The event is only observed: the window still handles its own resize.
        return QWidget::eventFilter(o, e);
    }

private:
    // Under the window's header band when it shows one.
    static int hautPile(QWidget* overlay)
    {
        // The margin is the minimum. A visible band whose lower edge is at 60 pushes the stack to
        // 60 + 8 = 68; with several bands the lowest decides.
        int haut = margePile;
        // Looked up among the dynamic properties only: a page of hundreds of buttons is walked at every toast.
        const QByteArray nom(proprieteBandeauHaut);
        for (const QWidget* w : overlay->findChildren<QWidget*>())
            if (w->dynamicPropertyNames().contains(nom) && w->property(proprieteBandeauHaut).toBool() && w->isVisibleTo(overlay))
                haut = qMax(haut, w->mapTo(overlay, QPoint(0, w->height())).y() + margePile / 2);
        return haut;
    }

    // Stacks the cards, then positions the whole. Needed after each change of the list and each
    // resize, because the free place depends on both.
    void placer()
    {
        auto* overlay = parentWidget();
        if (!overlay)
            return;
        const int largeur = largeurPile + 2 * ombre;
        int y = 0;
        for (VueToast* v : std::as_const(vues_)) {
            const int h = v->hauteurPour(largeur);
            v->setGeometry(0, y, largeur, h);
            // The shadow rooms of neighbours overlap so that the visible cards stay 8 apart: with
            // two widgets 62 high, the second starts at 58, the first card ends at 54 and the
            // second begins at 58 + 4 = 62.
            y += h + ecartToasts - 2 * ombre;
        }
        // Takes back the last gap and restores the shadow room: for those two, y is 116 and the
        // height 116 - 8 + 12 = 120.
        const int hauteur = qMax(0, y - ecartToasts + 2 * ombre);
        // The place is sought for the size without the shadow, then the widget is moved back by 6,
        // so that it is the cards and not their shadow that keep to the margin.
        setGeometry(QRect(placeLibre(overlay, QSize(largeurPile, qMax(0, hauteur - 2 * ombre))), QSize(largeur, hauteur))
                        .translated(-ombre, -ombre));
    }

    // What a toast must leave in sight, in `overlay`'s coordinates: the controls
    // (to stay reachable) and the texts (labels and the filled cells of lists in
    // view, such as the row just created), each widget's kind tested once.
    struct Occupes {
        QList<QRect> controles;
        QList<QRect> textes;
    };
    Occupes occupes(QWidget* overlay) const
    {
        Occupes r;
        for (QWidget* w : overlay->findChildren<QWidget*>()) {
            // The kind first: the cheapest test, and the one most widgets fail.
            const bool controle = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                                  || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
            auto* etiquette = controle ? nullptr : qobject_cast<QLabel*>(w);
            auto* vue = controle || etiquette ? nullptr : qobject_cast<QAbstractItemView*>(w);
            if (!controle && !(etiquette && !etiquette->text().trimmed().isEmpty()) && !vue)
                continue;
            // Leaves out the stack itself and its cards, hidden widgets, and those of a dialog: it
            // is a child of the window, but a window of its own.
            if (w == this || isAncestorOf(w) || !w->isVisibleTo(overlay) || w->window() != overlay->window())
                continue;
            if (controle)
                r.controles << QRect(w->mapTo(overlay, QPoint(0, 0)), w->size());
            else if (etiquette)
                r.textes << QRect(w->mapTo(overlay, QPoint(0, 0)), w->size());
            else
                cellulesEnVue(vue, overlay, r.textes);
        }
        return r;
    }

    // Adds the visible part of each non-empty cell, starting at the row at the top of the
    // viewport, or at row 0 when nothing is found there.
    static void cellulesEnVue(QAbstractItemView* vue, QWidget* overlay, QList<QRect>& textes)
    {
        const QAbstractItemModel* modele = vue->model();
        QWidget* fenetre = vue->viewport();
        if (!modele)
            return;
        const QRect visible = fenetre->rect();
        const QModelIndex premiere = vue->indexAt(QPoint(0, 0));
        for (int ligne = premiere.isValid() ? premiere.row() : 0; ligne < modele->rowCount(vue->rootIndex()); ++ligne) {
            for (int colonne = 0; colonne < modele->columnCount(vue->rootIndex()); ++colonne) {
                const QModelIndex i = modele->index(ligne, colonne, vue->rootIndex());
                const QRect zone = vue->visualRect(i).intersected(visible);
                if (zone.isEmpty() || modele->data(i).toString().trimmed().isEmpty())
                    continue;
                textes << QRect(fenetre->mapTo(overlay, zone.topLeft()), zone.size());
            }
            // Rows further down are out of sight; stopping here avoids walking the whole of a long
            // model.
            if (vue->visualRect(modele->index(ligne, 0, vue->rootIndex())).top() > visible.bottom())
                break;
        }
    }

    // Where the stack (`taille`, shadow apart) covers no control and no text: at
    // the top right under the header band, else lower down the right edge, else
    // along the bottom; else the place covering the fewest controls, then texts.
    QPoint placeLibre(QWidget* overlay, QSize taille) const
    {
        // The candidates are listed in order of preference, 8 pixels apart: down the right edge,
        // then leftwards along the bottom. In a window 1280 wide the right edge gives x = 1280 -
        // 16 - 380 = 884.
        const Occupes occupe = occupes(overlay);
        const int haut = hautPile(overlay);
        const int droite = overlay->width() - margePile - taille.width();
        // In a window too low for the stack, this stays at `haut` rather than going above it,
        // which leaves one position on the right edge.
        const int bas = qMax(haut, overlay->height() - margePile - taille.height());
        QList<QPoint> places;
        for (int y = haut; y <= bas; y += 8)
            places << QPoint(droite, y);
        // The steps of 8 may jump over the exact bottom, so it is added by itself; a duplicate
        // does no harm.
        places << QPoint(droite, bas);
        for (int x = droite - 8; x >= margePile; x -= 8)
            places << QPoint(x, bas);
        const auto couverts = [](const QList<QRect>& zones, const QRect& zone) {
            return std::count_if(zones.begin(), zones.end(), [&zone](const QRect& z) { return z.intersects(zone); });
        };
        QPoint meilleure(droite, haut);
        // The largest count, so that the first candidate is accepted whatever it covers.
        std::pair<qsizetype, qsizetype> moins{std::numeric_limits<qsizetype>::max(), 0};
        for (const QPoint& p : std::as_const(places)) {
            const QRect zone(p, taille);
            const qsizetype controles = couverts(occupe.controles, zone);
            // More controls covered already loses, so the texts need not be counted.
            if (controles > moins.first)
                continue;
            // Pairs compare controls first, then texts: covering five texts and no control, (0,
            // 5), beats covering a single control, (1, 0).
            const std::pair<qsizetype, qsizetype> n{controles, couverts(occupe.textes, zone)};
            if (n == std::pair<qsizetype, qsizetype>{0, 0})
                return p;
            // Strictly fewer, so among equals the earlier and preferred place is kept.
            if (n < moins) {
                moins = n;
                meilleure = p;
            }
        }
        return meilleure;
    }

    // In the order of the manager's list, the oldest first. The cards themselves are children of
    // the stack, which owns them.
    QList<VueToast*> vues_;
};

// ---------------------------------------------------------------- GestionnaireToast

GestionnaireToast& GestionnaireToast::instance()
{
    // The first call may come from a worker thread. The object is then moved to the UI thread,
    // where its timers and widgets have to live.
    static GestionnaireToast* unique = [] {
        auto* g = new GestionnaireToast(); // kept for the life of the process
        if (qApp && g->thread() != qApp->thread())
            g->moveToThread(qApp->thread());
        return g;
    }();
    return *unique;
}

// Callable from another thread: the call is then queued for the UI thread with a copy of the text,
// and dropped if the window is gone by the time it runs. Blank text shows nothing.
void GestionnaireToast::afficher(QWidget* overlay, const QString& texte, TypeToast type, std::optional<int> dureeMs)
{
    if (QThread::currentThread() != thread()) {
        QPointer<QWidget> garde(overlay);
        executerSurFilUi([this, garde, texte = QString(texte), type, dureeMs] {
            if (garde)
                afficher(garde, texte, type, dureeMs);
        });
        return;
    }
    const QString message = texte.trimmed();
    if (message.isEmpty() || !overlay)
        return;
    // The same text and kind already on display is not stacked twice: its time starts again with
    // its first duration, ignoring the new one, and it stays in the window where it is.
    for (const auto& e : std::as_const(toasts_)) {
        if (e->message == message && e->type == type) {
            e->minuterie->start(e->duree);
            return;
        }
    }
    auto entree = std::make_shared<Entree>();
    entree->message = message;
    entree->type = type;
    entree->duree = dureeMs.value_or(dureeParDefautMs(type));
    toasts_.append(entree);
    // The oldest entries give way. The new one is already in the list but has no timer yet, so
    // this relies on maxToasts being at least 1.
    while (toasts_.size() > maxToasts) {
        const auto ancienne = toasts_.takeFirst();
        ancienne->minuterie->stop();
        ancienne->minuterie->deleteLater();
        ancienne->minuterie = nullptr;
    }
    entree->minuterie = new QTimer(this);
    entree->minuterie->setSingleShot(true);
    // The timer's handler holds a plain pointer. It stays valid because each path that takes an
    // entry off the list stops its timer first.
    Entree* brute = entree.get();
    connect(entree->minuterie, &QTimer::timeout, this, [this, brute] {
        // A toast under the pointer is probably being read: it gets another delaiSurvolMs, as many
        // times as needed.
        if (sousPointeur(brute))
            brute->minuterie->start(delaiSurvolMs);
        else
            retirer(brute);
    });
    entree->minuterie->start(entree->duree);
    redessiner(overlay->window());
}

bool GestionnaireToast::sousPointeur(const Entree* entree) const
{
    if (!pile_)
        return false;
    const QList<VueToast*> vues = pile_->findChildren<VueToast*>();
    return std::any_of(vues.begin(), vues.end(), [entree](const VueToast* v) { return v->entree() == entree && v->sousPointeur(); });
}

// Looks the entry up by address and does nothing when it is no longer listed. The local shared
// pointer keeps it alive until the end of the removal.
void GestionnaireToast::retirer(Entree* entree)
{
    for (qsizetype i = 0; i < toasts_.size(); ++i) {
        if (toasts_[i].get() == entree) {
            const auto e = toasts_.takeAt(i);
            e->minuterie->stop();
            // Deleted later, because this usually runs inside that very timer's timeout signal.
            e->minuterie->deleteLater();
            e->minuterie = nullptr;
            redessiner(nullptr);
            return;
        }
    }
}

// The timers are stopped before the list is emptied, since their handlers point to entries that
// may be freed with it.
void GestionnaireToast::toutFermer()
{
    for (const auto& e : std::as_const(toasts_)) {
        e->minuterie->stop();
        e->minuterie->deleteLater();
        e->minuterie = nullptr;
    }
    toasts_.clear();
    redessiner(nullptr);
}

// A null `overlay` means a refresh in place, as after a removal. Moving to another window builds a
// new stack, so the toasts still on display get new cards there and play their entrance again.
void GestionnaireToast::redessiner(QWidget* overlay)
{
    // A new toast moves the stack to the window that showed it.
    if (overlay && (!pile_ || pile_->parentWidget() != overlay)) {
        if (pile_) {
            pile_->hide();
            pile_->deleteLater();
        }
        pile_ = new PileToasts(overlay);
    }
    if (pile_)
        pile_->synchroniser(toasts_);
}

// A snapshot, oldest first; changing it does not affect what is shown.
QList<GestionnaireToast::Apercu> GestionnaireToast::toasts() const
{
    QList<Apercu> r;
    for (const auto& e : toasts_)
        r << Apercu{e->message, e->type, e->duree};
    return r;
}

// ---------------------------------------------------------------- MessagerToast

TypeToast typeToastDepuisCouleur(const std::optional<QColor>& fond, const QColor& couleurErreur)
{
    // Infers the kind from a background colour: none means success. TypeToast::info is never
    // returned.
    if (!fond)
        return TypeToast::succes;
    // Tested before the red rule, so that a theme whose error colour is not red is still
    // recognised.
    if (fond->rgba() == couleurErreur.rgba())
        return TypeToast::erreur;
    // On the 0-255 components: red above 0.6, green and blue below 0.35, with no float rounding.
    const QColor c = fond->toRgb();
    // For (192, 57, 43): 1920 > 1530, 5700 < 8925 and 4300 < 8925, so an error. For (212, 160, 23)
    // the green fails, 16000 against 8925, so a warning.
    if (c.red() * 10 > 6 * 255 && c.green() * 100 < 35 * 255 && c.blue() * 100 < 35 * 255)
        return TypeToast::erreur;
    return TypeToast::avertissement;
}

// Captures the window and the error colour now; with no screen the messenger is still valid but
// shows nothing.
MessagerToast MessagerToast::depuisContexte(QWidget* ecran)
{
    MessagerToast m;
    m.overlay_ = ecran ? ecran->window() : nullptr;
    m.erreur_ = couleurErreurTheme();
    return m;
}

void MessagerToast::afficher(const DescriptionMessage& d) const
{
    if (!overlay_)
        return;
    std::optional<int> duree;
    // The standard duration is passed on as "none given", so the kind decides. Another value is
    // used as it is up to 10 seconds: 12000 becomes 10000.
    if (d.dureeMs != DescriptionMessage::dureeStandardMs)
        duree = qMin(d.dureeMs, 10000);
    GestionnaireToast::instance().afficher(overlay_, traduire(d.texte), typeToastDepuisCouleur(d.fond, erreur_), duree);
}

namespace {

void afficherPendant(QWidget* ecran, const QString& texte, bool erreur, int dureeMs)
{
    if (!ecran)
        return;
    const MessagerToast m = MessagerToast::depuisContexte(ecran);
    // An error travels as the theme's error colour, which typeToastDepuisCouleur turns back into
    // the error kind; no colour gives a success.
    m.afficher({texte, erreur ? std::optional<QColor>(m.couleurErreur()) : std::nullopt, dureeMs});
}

} // namespace

void afficherMessage(QWidget* ecran, const QString& texte, bool erreur) { afficherPendant(ecran, texte, erreur, 6000); }

void afficherMessageLong(QWidget* ecran, const QString& texte, bool erreur) { afficherPendant(ecran, texte, erreur, 8000); }

void afficherMessageEcranLong(QWidget* ecran, const QString& texte, bool erreur) { afficherPendant(ecran, texte, erreur, 7000); }
void afficherMessageEcran(QWidget* ecran, const QString& texte, bool erreur)
{
    // Leaves the duration to the kind: 4 seconds for a success, 8 for an error.
    afficherPendant(ecran, texte, erreur, DescriptionMessage::dureeStandardMs);
}

// Each detail goes on a line of its own under the message, as the card's layout starts a new line
// at each "\n".
void afficherErreursValidation(QWidget* ecran, const QString& message, const QStringList& details)
{
    if (details.isEmpty())
        afficherMessage(ecran, message);
    else
        afficherMessage(ecran, message + u'\n' + details.join(u'\n'), true);
}
