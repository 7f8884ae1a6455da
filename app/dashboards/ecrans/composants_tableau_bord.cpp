/*
 * Builds the widgets the dashboards are made of: indicator cards, the grid that wraps them,
 * foldable cards, gauges, badges, buttons and a row of two parts that stacks when narrow. The grid
 * hands its tiles to a layout that derives the number of columns from the width and uses one
 * routine both to measure and to place them. The cards act when the left button is released, an
 * indicator card by running its action and a foldable card by showing or hiding its content and
 * turning its chevron. Size-dependent widgets recompute themselves on resize, with guards that
 * stop needless changes.
 */
#include "dashboards/ecrans/composants_tableau_bord.h"

#include "dashboards/services/formats_tableau_bord.h"

#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <cmath>


// Levels are compared exactly, case included; an unknown or empty level gets the blue.
QColor couleurNiveau(const QString& niveau)
{
    if (niveau == QLatin1String("danger"))
        return QColor(0xDC, 0x26, 0x26);
    if (niveau == QLatin1String("warning"))
        return QColor(0xD9, 0x77, 0x06);
    if (niveau == QLatin1String("success"))
        return QColor(0x16, 0xA3, 0x4A);
    return QColor(0x25, 0x63, 0xEB);
}

// Zero ends up grey, and so does NaN, for which both comparisons are false.
QColor couleurVariation(double x)
{
    if (x > 0)
        return QColor(0x16, 0xA3, 0x4A);
    if (x < 0)
        return QColor(0xDC, 0x26, 0x26);
    return QColor(0x64, 0x74, 0x8B);
}

namespace {

// One line of text: cut with an ellipsis, or its font shrunk (down to 60 %) to fit.
class EtiquetteLigne : public QLabel {
public:
    EtiquetteLigne(const QString& texte, bool reduire, QWidget* parent) : QLabel(texte, parent), complet_(texte), reduire_(reduire)
    {
        // The text's own width is ignored, so a long text does not widen the card; the label takes
        // the width it is given and ajuster fits the text to it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(40);
    }
    void definirPolice(const QFont& f)
    {
        // Kept apart from the widget's font, which ajuster may shrink: later fits start again from
        // this one, so the text grows back when the card widens.
        base_ = f;
        setFont(f);
        ajuster();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        ajuster();
    }

private:
    void ajuster()
    {
        // The width is zero or less when there is no room for text yet; the next resize calls this
        // again.
        const int largeur = contentsRect().width();
        if (largeur <= 0)
            return;
        if (!reduire_) {
            const QString t = fontMetrics().elidedText(complet_, Qt::ElideRight, largeur);
            // A new text can cause another layout pass and so another resize; setting it just when
            // it differs lets the sequence settle. The font is guarded in the same way below.
            if (t != text())
                setText(t);
            // The full text is offered as a tooltip while it is cut, and the tooltip is removed
            // once it fits.
            setToolTip(t == complet_ ? QString() : complet_);
            return;
        }
        QFont f = base_.value_or(font());
        // Room of 80 for a text 100 wide gives 0.8; room of 30 gives 0.3, raised to 0.6. The inner
        // max avoids a division by zero for an empty text, and the factor never exceeds 1, so the
        // text is not enlarged.
        const double facteur = std::max(0.6, std::min(1.0, double(largeur) / std::max(1, QFontMetrics(f).horizontalAdvance(complet_))));
        if (facteur < 1.0)
            f = policeAgrandie(f, facteur, f.bold());
        if (f != font())
            setFont(f);
    }

    // The uncut text: after an ellipsis, text() no longer holds it.
    QString complet_;
    bool reduire_;
    std::optional<QFont> base_;
};

QString rgba(const QColor& c, int alpha)
{
    // Alpha runs from 0 to 255 here, so the 30 used behind icons is about 12 % opaque.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

} // namespace

CarteIndicateur::CarteIndicateur(const QString& icone, const QColor& couleur, const QString& titre, const QString& valeur,
                                 const QString& sousTitre, std::optional<double> variation, std::function<void()> action, QWidget* parent)
    : QFrame(parent), titreComplet_(titre), action_(std::move(action))
{
    setObjectName(QStringLiteral("carteIndicateur"));
    // The selector names the card itself; a rule without it would also draw the border around the
    // labels inside. It must match the object name set above.
    setStyleSheet(QStringLiteral("#carteIndicateur { border: 1px solid palette(mid); border-radius: 12px; }"));
    if (action_)
        setCursor(Qt::PointingHandCursor);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(14, 12, 14, 12);
    ligne->setSpacing(12);
    auto* pastille = new QLabel(this);
    pastille->setObjectName(QStringLiteral("iconeIndicateur"));
    pastille->setFixedSize(42, 42);
    pastille->setAlignment(Qt::AlignCenter);
    pastille->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(rgba(couleur, 30)));
    pastille->setPixmap(iconeTableauBord(icone, couleur).pixmap(22, 22));
    ligne->addWidget(pastille, 0, Qt::AlignTop);

    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    auto* t = new EtiquetteLigne(titre, false, this);
    t->setObjectName(QStringLiteral("titre"));
    definirRoleTexte(t, "secondaire");
    col->addWidget(t);
    auto* v = new EtiquetteLigne(valeur, true, this);
    v->setObjectName(QStringLiteral("valeur"));
    // Going through definirPolice makes the enlarged font the one that shrinking starts from.
    v->definirPolice(policeAgrandie(v->font(), 1.5, true));
    col->addWidget(v);
    QString bas = sousTitre;
    QColor couleurBas = palette().color(QPalette::PlaceholderText);
    auto* rangBas = new QHBoxLayout;
    rangBas->setSpacing(4);
    if (variation) {
        const double x = *variation;
        // These words are also icon names known to iconeTableauBord, which draws the arrow from
        // them below; renaming one means changing both places.
        tendance_ = x > 0 ? QStringLiteral("hausse") : x < 0 ? QStringLiteral("baisse") : QStringLiteral("stable");
        // The plus is added here for a rise; the subtitle follows the percentage on the same
        // label.
        bas = (x > 0 ? QStringLiteral("+") : QString()) + formaterPourcentageVariation(x) + QLatin1Char(' ') + sousTitre;
        couleurBas = couleurVariation(x);
        auto* fleche = new QLabel(this);
        fleche->setObjectName(QStringLiteral("iconeTendance"));
        fleche->setPixmap(iconeTableauBord(tendance_, couleurBas).pixmap(16, 16));
        rangBas->addWidget(fleche, 0, Qt::AlignTop);
    }
    bas_ = new QLabel(bas, this);
    bas_->setWordWrap(true);
    bas_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Leaves room for two lines of wrapped text and 2 pixels more; a longer subtitle is cut there.
    // The line height is the one measured at construction.
    bas_->setMaximumHeight(2 * bas_->fontMetrics().lineSpacing() + 2);
    bas_->setStyleSheet(QStringLiteral("color: %1").arg(couleurBas.name()));
    rangBas->addWidget(bas_, 1);
    col->addLayout(rangBas);
    ligne->addLayout(col, 1);
}

// Read from the kept copy, because the label may hold a title cut with an ellipsis.
QString CarteIndicateur::titre() const { return titreComplet_; }
QString CarteIndicateur::ligneBas() const { return bas_->text(); }

void CarteIndicateur::declencher()
{
    // A card may be built without an action; a click then does nothing.
    if (action_)
        action_();
}

void CarteIndicateur::mouseReleaseEvent(QMouseEvent* e)
{
    // Acting on release, with the pointer still inside, lets the user cancel a press by moving off
    // the card.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        declencher();
    QFrame::mouseReleaseEvent(e);
}

DispositionIndicateurs::DispositionIndicateurs(double largeurMinimale, double espacement, std::optional<int> colonnesMax, QWidget* parent)
    : QLayout(parent), largeurMinimale_(largeurMinimale), espacement_(espacement), colonnesMax_(colonnesMax)
{
    // disposer works on the whole rectangle it receives and subtracts no margins, so they are set
    // to zero.
    setContentsMargins(0, 0, 0, 0);
}

DispositionIndicateurs::~DispositionIndicateurs()
{
    // The layout owns its items, and takeAt returns null once the list is empty, which ends the
    // loop. Deleting an item leaves its widget alive; that belongs to its parent widget.
    while (QLayoutItem* i = takeAt(0))
        delete i;
}

// n columns need n minimum widths and n - 1 gaps; adding one gap to both sides gives the division
// below. With a width of 1000, a minimum of 220 and a gap of 12, 1012 / 232 is 4.36, so 4 columns
// (916 pixels at least).
int DispositionIndicateurs::colonnesPour(double largeur, double largeurMinimale, double espacement, std::optional<int> colonnesMax, int tuiles)
{
    if (tuiles <= 0)
        return 0;
    int n = int(std::floor((largeur + espacement) / (largeurMinimale + espacement)));
    // One column remains even when the width is below the minimum, and twelve is the ceiling.
    n = std::clamp(n, 1, 12);
    if (colonnesMax)
        n = std::min(n, std::max(1, *colonnesMax));
    // With fewer tiles than possible columns, the tiles share the full width instead of leaving
    // empty columns.
    return std::min(n, tuiles);
}

void DispositionIndicateurs::addItem(QLayoutItem* item) { elements_.append(item); }

QLayoutItem* DispositionIndicateurs::takeAt(int i) { return i >= 0 && i < elements_.size() ? elements_.takeAt(i) : nullptr; }

QSize DispositionIndicateurs::sizeHint() const
{
    // A practically unlimited width gives the widest useful arrangement, bounded by the tiles,
    // colonnesMax_ and twelve. Six tiles of 220 with gaps of 12 and no colonnesMax_ ask for 6 ×
    // 220 + 5 × 12 = 1380.
    const int n = colonnesPour(1e9, largeurMinimale_, espacement_, colonnesMax_, int(elements_.size()));
    const int largeur = int(std::ceil(n * largeurMinimale_ + std::max(0, n - 1) * espacement_));
    return {largeur, heightForWidth(largeur)};
}

QSize DispositionIndicateurs::minimumSize() const
{
    QSize m;
    // The largest single tile is enough, since the grid can narrow down to one column.
    for (QLayoutItem* i : elements_)
        m = m.expandedTo(i->minimumSize());
    return m;
}

// Runs the placing routine without moving anything, so the height announced for a width is the one
// setGeometry will use.
int DispositionIndicateurs::heightForWidth(int largeur) const { return disposer(QRect(0, 0, largeur, 0), false); }

void DispositionIndicateurs::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    largeurCourante_ = r.width();
    disposer(r, true);
}

// Goes through the tiles row by row, gives a row the height of its tallest tile and returns the
// total height. Tiles are moved only if `appliquer` is true.
int DispositionIndicateurs::disposer(const QRect& r, bool appliquer) const
{
    const int n = colonnesPour(r.width(), largeurMinimale_, espacement_, colonnesMax_, int(elements_.size()));
    // Without tiles there are no columns, and the division below would be by zero.
    if (n == 0)
        return 0;
    const double largeurTuile = (r.width() - (n - 1) * espacement_) / n;
    double y = 0;
    for (int debut = 0; debut < elements_.size(); debut += n) {
        const int fin = std::min<int>(debut + n, int(elements_.size()));
        int hauteur = 0;
        for (int k = debut; k < fin; ++k) {
            QLayoutItem* i = elements_.at(k);
            const int w = int(largeurTuile);
            // Tiles whose height depends on their width, such as those with wrapped text, are
            // asked for it at the column's width; others give their preferred height. The minimum
            // height holds in both cases.
            hauteur = std::max(hauteur, std::max(i->minimumSize().height(), i->hasHeightForWidth() ? i->heightForWidth(w) : i->sizeHint().height()));
        }
        if (appliquer)
            for (int k = debut; k < fin; ++k) {
                // Edges rounded from the exact positions so that every gap stays `espacement_`.
                const double x = (k - debut) * (largeurTuile + espacement_);
                // For a width of 1000, three columns and a gap of 12, a tile is 325.33 wide: the
                // second runs from 337 to 663 and the third starts at 675, so the gap is still 12.
                // Rounding one width for all tiles would let the error add up.
                const int gauche = int(std::lround(x)), droite = int(std::lround(x + largeurTuile));
                elements_.at(k)->setGeometry(QRect(r.x() + gauche, r.y() + int(std::lround(y)), droite - gauche, hauteur));
            }
        // The gap is counted between rows, not after the last one.
        y += hauteur + (fin < elements_.size() ? espacement_ : 0);
    }
    return int(std::lround(y));
}

GrilleIndicateurs::GrilleIndicateurs(const QList<QWidget*>& tuiles, double largeurMinimale, double espacement, std::optional<int> colonnesMax,
                                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("grilleIndicateurs"));
    disposition_ = new DispositionIndicateurs(largeurMinimale, espacement, colonnesMax, this);
    for (QWidget* t : tuiles)
        disposition_->addWidget(t);
    // An empty grid is hidden as well as flattened, because a visible widget of zero height would
    // still get spacing from the layout around it.
    if (tuiles.isEmpty()) {
        setFixedHeight(0);
        hide();
    }
}

// The arrow is drawn pointing right; 0 degrees is the folded state and 90 turns it downwards for
// the open one.
ChevronRepli::ChevronRepli(bool ouvert, QWidget* parent) : QWidget(parent), angle_(ouvert ? 90 : 0)
{
    setObjectName(QStringLiteral("chevron"));
    setFixedSize(18, 18);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(160);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = v.toDouble();
        update();
    });
}

void ChevronRepli::orienter(bool ouvert)
{
    animation_->stop();
    // Starts from the angle now shown, so reversing a fold halfway through does not make the arrow
    // jump.
    animation_->setStartValue(angle_);
    animation_->setEndValue(ouvert ? 90.0 : 0.0);
    animation_->start();
}

void ChevronRepli::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before the rotation, so that the arrow turns on itself and
    // not around the corner.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle_);
    p.setPen(QPen(palette().color(QPalette::PlaceholderText), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{QPointF(-2.5, -5), QPointF(2.5, 0), QPointF(-2.5, 5)});
}

// `contenu` is required and becomes a child of the card; `actionEntete` may be null. A card that
// cannot fold starts open whatever `ouverteAuDepart` says.
CarteTableauBord::CarteTableauBord(const QString& icone, const QColor& couleurIcone, const QString& titre, const QString& sousTitre,
                                   QWidget* actionEntete, QWidget* contenu, bool repliable, bool ouverteAuDepart, QWidget* parent)
    : QFrame(parent), contenu_(contenu), icone_(icone), repliable_(repliable), ouverte_(!repliable || ouverteAuDepart)
{
    setObjectName(QStringLiteral("carteTableauBord"));
    setStyleSheet(QStringLiteral("CarteTableauBord { border: 1px solid palette(mid); border-radius: 10px; }"));
    auto* col = new QVBoxLayout(this);
    entete_ = new QWidget(this);
    auto* ligne = new QHBoxLayout(entete_);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(10);
    if (repliable_) {
        chevron_ = new ChevronRepli(ouverte_, entete_);
        ligne->addWidget(chevron_);
        entete_->setCursor(Qt::PointingHandCursor);
    }
    auto* symbole = new QLabel(entete_);
    symbole->setObjectName(QStringLiteral("iconeCarte"));
    symbole->setPixmap(iconeTableauBord(icone, couleurIcone).pixmap(22, 22));
    ligne->addWidget(symbole);
    auto* textes = new QVBoxLayout;
    // The title is placed inside rich text, so it is escaped: a "<" or "&" in it shows as written.
    auto* t = new QLabel(QStringLiteral("<b>%1</b>").arg(titre.toHtmlEscaped()), entete_);
    t->setWordWrap(true);
    auto* s = new QLabel(sousTitre, entete_);
    s->setWordWrap(true);
    s->setStyleSheet(QStringLiteral("color: palette(placeholder-text); font-size: small"));
    textes->addWidget(t);
    textes->addWidget(s);
    ligne->addLayout(textes, 1);
    if (actionEntete)
        ligne->addWidget(actionEntete);
    col->addWidget(entete_);
    contenu_->setParent(this);
    col->addWidget(contenu_);
    // Comes after setParent, which hides a widget as it changes its parent, and sets the starting
    // state, open or folded.
    contenu_->setVisible(ouverte_);
}

void CarteTableauBord::basculer()
{
    // The chevron is created for foldable cards alone, so this test also protects its use below.
    if (!repliable_)
        return;
    ouverte_ = !ouverte_;
    chevron_->orienter(ouverte_);
    contenu_->setVisible(ouverte_);
}

void CarteTableauBord::mouseReleaseEvent(QMouseEvent* e)
{
    // The header's geometry and the event's position are both in the card's coordinates; a click
    // on the content does not fold the card.
    if (repliable_ && e->button() == Qt::LeftButton && entete_->geometry().contains(e->position().toPoint()))
        basculer();
    QFrame::mouseReleaseEvent(e);
}

QIcon iconeTableauBord(const QString& nom, const QColor& couleur)
{
    // Drawings by icon name, built once and coloured at each call. "tendance" and "hausse" share
    // the same drawing. An unknown name passes empty data to iconeTraces.
    static const QHash<QString, QByteArray> traces{
        {"etincelle", R"(<path d="M12 3l1.8 5.2L19 10l-5.2 1.8L12 17l-1.8-5.2L5 10l5.2-1.8z"/><path d="M19 15l.8 2.2L22 18l-2.2.8L19 21l-.8-2.2L16 18l2.2-.8z"/>)"},
        {"cible", R"(<circle cx="12" cy="12" r="9"/><circle cx="12" cy="12" r="5"/><circle cx="12" cy="12" r="1.5"/>)"},
        {"paiements", R"(<rect x="3" y="6" width="18" height="12" rx="2"/><circle cx="12" cy="12" r="2.5"/><path d="M6 9v.01M18 15v.01"/>)"},
        {"plageDates", R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4M7 14h4M13 17h4"/>)"},
        {"sablier", R"(<path d="M6 3h12M6 21h12M7 3c0 5 10 5 10 9s-10 4-10 9M17 3c0 5-10 5-10 9s10 4 10 9"/>)"},
        {"avertissement", R"(<path d="M12 3L2 20h20z"/><path d="M12 10v4M12 17v.01"/>)"},
        {"coeur", R"(<path d="M12 20s-7-4.5-9-9a4.5 4.5 0 0 1 9-3 4.5 4.5 0 0 1 9 3c-2 4.5-9 9-9 9z"/>)"},
        {"courbe", R"(<path d="M3 3v18h18"/><path d="M7 15l4-4 3 3 5-6"/>)"},
        {"tendance", R"(<path d="M3 17l6-6 4 4 8-8"/><path d="M15 7h6v6"/>)"},
        {"hausse", R"(<path d="M3 17l6-6 4 4 8-8"/><path d="M15 7h6v6"/>)"},
        {"stable", R"(<path d="M3 12h16"/><path d="M15 8l4 4-4 4"/>)"},
        {"baisse", R"(<path d="M3 7l6 6 4-4 8 8"/><path d="M15 17h6v-6"/>)"},
        {"chariot", R"(<path d="M3 4h2l2.4 11h10.2L20 7H6.2"/><circle cx="9" cy="19" r="1.5"/><circle cx="17" cy="19" r="1.5"/>)"},
        {"entrepot", R"(<path d="M3 21V8l9-5 9 5v13"/><path d="M7 21v-8h10v8M7 17h10"/>)"},
        {"retirer", R"(<circle cx="12" cy="12" r="9"/><path d="M8 12h8"/>)"},
        {"fermer", R"(<path d="M6 6l12 12M18 6L6 18"/>)"},
        {"calendrier", R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>)"},
        {"ampoule", R"(<path d="M9 18h6M10 21h4"/><path d="M12 3a6 6 0 0 0-4 10.5c.8.8 1 1.5 1 2.5h6c0-1 .2-1.7 1-2.5A6 6 0 0 0 12 3z"/>)"},
        {"boite", R"(<path d="M3 7l9-4 9 4v10l-9 4-9-4z"/><path d="M3 7l9 4 9-4M12 11v10"/>)"},
        {"compteur", R"(<path d="M4 17a8 8 0 1 1 16 0"/><path d="M12 17l4-5"/><circle cx="12" cy="17" r="1.3"/>)"},
        {"portefeuille", R"(<rect x="3" y="6" width="18" height="14" rx="2"/><path d="M3 10h18M16 15h2"/>)"},
        {"carte", R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 10h18M7 15h4"/>)"},
        {"semaine", R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4M6 15h12"/>)"},
    };
    return iconeTraces(traces.value(nom), couleur);
}

QPushButton* boutonCarte(const QString& libelle, const QColor& couleur, std::function<void()> action, QWidget* parent)
{
    // The label is translated here, so callers pass the untranslated text; pastilleCouleur, by
    // contrast, shows its text as given.
    auto* b = new QPushButton(traduire(libelle), parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 8px; padding: 3px 10px; background: transparent; }"
                                    "QPushButton:hover { background: rgba(%2,%3,%4,20); }")
                         .arg(couleur.name())
                         .arg(couleur.red())
                         .arg(couleur.green())
                         .arg(couleur.blue()));
    // The action is moved into the connection and lives as long as it does. An empty one leaves a
    // button that can be clicked without effect.
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] {
        if (action)
            action();
    });
    return b;
}

QLabel* pastilleCouleur(const QString& texte, const QColor& couleur, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QStringLiteral("pastille"));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; background: rgba(%2,%3,%4,30); border-radius: 9px; padding: 1px 9px; }")
                         .arg(couleur.name())
                         .arg(couleur.red())
                         .arg(couleur.green())
                         .arg(couleur.blue()));
    // Keeps the badge from stretching beyond its preferred size when a layout has room to spare.
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

JaugeProgression::JaugeProgression(const QString& titre, double pourcentage, const QColor& couleur, const QString& legende, QWidget* parent)
    : QWidget(parent), couleur_(couleur)
{
    setObjectName(QStringLiteral("jauge"));
    // The text and the bar both use the bounded value: 130 shows as 100 % with a full bar, and -5
    // as 0 %.
    const double borne = std::clamp(pourcentage, 0.0, 100.0);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* haut = new QHBoxLayout;
    auto* t = new QLabel(titre, this);
    t->setFont(policeAgrandie(t->font(), 1.0, true));
    haut->addWidget(t, 1);
    // A whole percentage is written without decimals, another with one: 42 gives "42 %", 42.5
    // gives "42,5 %" in French.
    pourcent_ = new QLabel(formaterNombre(borne, pourcentage == std::floor(pourcentage) ? 0 : 1) + QStringLiteral(" %"), this);
    pourcent_->setObjectName(QStringLiteral("pourcentage"));
    pourcent_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(couleur.name()));
    haut->addWidget(pourcent_);
    col->addLayout(haut);
    auto* barre = new QProgressBar(this);
    // The bar takes integers, so it counts in tenths of a percent: 42.5 becomes 425 out of 1000.
    barre->setRange(0, 1000);
    barre->setValue(int(std::lround(borne * 10)));
    barre->setTextVisible(false);
    barre->setFixedHeight(8);
    barre->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(%1,%2,%3,38); border: none; border-radius: 4px; } "
                                        "QProgressBar::chunk { background: %4; border-radius: 4px; }")
                             .arg(couleur.red())
                             .arg(couleur.green())
                             .arg(couleur.blue())
                             .arg(couleur.name()));
    col->addWidget(barre);
    auto* l = new QLabel(legende, this);
    l->setObjectName(QStringLiteral("legendeJauge"));
    definirRoleTexte(l, "secondaire");
    col->addWidget(l);
}

QString JaugeProgression::textePourcentage() const { return pourcent_->text(); }

RangeeAdaptative::RangeeAdaptative(QWidget* gauche, QWidget* droite, int partGauche, int partDroite, int seuil, int ecartVertical,
                                   QWidget* parent)
    : QWidget(parent), gauche_(gauche), droite_(droite), partGauche_(partGauche), partDroite_(partDroite), seuil_(seuil),
      ecartVertical_(ecartVertical)
{
    boite_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    boite_->setContentsMargins(0, 0, 0, 0);
    boite_->addWidget(gauche_);
    boite_->addWidget(droite_);
    disposer(width());
}

bool RangeeAdaptative::enLigne() const { return boite_->direction() == QBoxLayout::LeftToRight; }

// In wrapping mode the minimum width is that of the wider half: minimums of 200 and 150 give 200.
// Keeping the side-by-side minimum, 364 with the gap, would stop the row from ever becoming narrow
// enough to stack.
QSize RangeeAdaptative::minimumSizeHint() const
{
    const QSize m = QWidget::minimumSizeHint();
    if (seuil_ > 0)
        return m;
    // Narrower than both halves side by side is allowed: the row wraps then.
    return {std::max(gauche_->minimumSizeHint().width(), droite_->minimumSizeHint().width()), m.height()};
}

void RangeeAdaptative::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    disposer(width());
}

void RangeeAdaptative::disposer(int largeur)
{
    const bool enveloppe = seuil_ <= 0;
    // In wrapping mode the threshold is what both halves ask for plus the gap: 300 and 200 give
    // 514, so at 513 they stack. The 14 must stay equal to the horizontal spacing set below.
    const int seuil = enveloppe ? gauche_->sizeHint().width() + 14 + droite_->sizeHint().width() : seuil_;
    const bool ligne = largeur >= seuil;
    // Most resizes keep the arrangement and stop here. `dispose_` lets the first call through: the
    // box starts out vertical, so a row first shown stacked would otherwise miss its spacing and
    // alignment.
    if (dispose_ && ligne == enLigne())
        return;
    dispose_ = true;
    boite_->setDirection(ligne ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    boite_->setSpacing(ligne ? 14 : ecartVertical_);
    // The shares divide the width between the halves; once stacked they would divide the height,
    // so they return to zero.
    boite_->setStretch(0, ligne ? partGauche_ : 0);
    boite_->setStretch(1, ligne ? partDroite_ : 0);
    const Qt::Alignment haut = enveloppe ? Qt::AlignVCenter : Qt::AlignTop;
    boite_->setAlignment(gauche_, ligne ? haut : Qt::Alignment());
    // Without an alignment a widget fills its cell. Stacked, the right half does so in threshold
    // mode, while in wrapping mode it keeps its own width at the left.
    boite_->setAlignment(droite_, ligne ? haut : enveloppe ? Qt::AlignLeft : Qt::Alignment());
}
