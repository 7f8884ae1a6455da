/*
 * Shows a long list one page at a time, building widgets only for the rows of the current page.
 * definir stores the count and the builder functions, while allerPage and choisirTaille move
 * within them; all three end in reconstruire, which replaces the scrolled content and then
 * refreshes the bar. taillePage_ is the size the screen asked for and tailleChoisie_ the one in
 * use. pageChangee is emitted for a change of page or size, not by definir.
 */
#include "kit/composants/liste_paginee.h"

#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

ListePaginee::ListePaginee(QWidget* parent) : QWidget(parent)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    defilement_ = new QScrollArea(this);
    defilement_->setWidgetResizable(true);
    defilement_->setFrameShape(QFrame::NoFrame);
    defilement_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    colonne->addWidget(defilement_, 1);

    trait_ = new QFrame(this);
    trait_->setProperty("role", QStringLiteral("separateur"));
    colonne->addWidget(trait_);

    // Creates barre_, so it must run before the bar is added to the layout.
    construireBarre();
    colonne->addWidget(barre_);
    // Nothing to show until the screen gives its rows and page size.
    trait_->hide();
    barre_->hide();
}

const QList<int>& ListePaginee::taillesProposees()
{
    static const QList<int> tailles = {10, 20, 50, 100};
    return tailles;
}

void ListePaginee::construireBarre()
{
    barre_ = new QWidget(this);
    auto* ligne = new QHBoxLayout(barre_);
    ligne->setContentsMargins(8, 4, 8, 4);
    ligne->setSpacing(6);
    ligne->addStretch(1);

    nombre_ = new QLabel(barre_);
    definirRoleTexte(nombre_, "petit");
    ligne->addWidget(nombre_);
    ligne->addSpacing(12);
    parPage_ = new QLabel(barre_);
    definirRoleTexte(parPage_, "secondaire");
    ligne->addWidget(parPage_);
    tailles_ = new QComboBox(barre_);
    tailles_->setProperty("compact", QStringLiteral("true"));
    ligne->addWidget(tailles_);
    ligne->addSpacing(12);

    // Each call appends to the row, so the order of the calls is the order on screen.
    auto bouton = [this, ligne](IconeKit icone) {
        auto* b = new QToolButton(barre_);
        b->setIcon(iconeKit(icone));
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true);
        ligne->addWidget(b);
        return b;
    };
    premiere_ = bouton(IconeKit::PremierePage);
    precedente_ = bouton(IconeKit::Precedent);
    position_ = new QLabel(barre_);
    definirRoleTexte(position_, "gras");
    position_->setMinimumWidth(44);
    position_->setAlignment(Qt::AlignCenter);
    ligne->addWidget(position_);
    suivante_ = bouton(IconeKit::Suivant);
    derniere_ = bouton(IconeKit::DernierePage);

    // The targets need no check here, since allerPage brings them into range.
    connect(premiere_, &QToolButton::clicked, this, [this] { allerPage(0); });
    connect(precedente_, &QToolButton::clicked, this, [this] { allerPage(page_ - 1); });
    connect(suivante_, &QToolButton::clicked, this, [this] { allerPage(page_ + 1); });
    connect(derniere_, &QToolButton::clicked, this, [this] { allerPage(nombrePages() - 1); });
    // activated reports choices made by the user only, so refilling the box in actualiserBarre
    // does not come back here.
    connect(tailles_, &QComboBox::activated, this, [this](int i) { choisirTaille(tailles_->itemData(i).toInt()); });
}

// The builders are kept and called again at each page change, so whatever they capture must
// outlive this use. The current page and chosen size are kept too, which lets a reload stay in
// place. A page size of at least 1 avoids a division by zero.
void ListePaginee::definir(int nombreElements, Constructeur construireElement, int taillePage,
                           Constructeur construireSeparateur)
{
    nombreElements_ = std::max(0, nombreElements);
    construireElement_ = std::move(construireElement);
    construireSeparateur_ = std::move(construireSeparateur);
    taillePage_ = std::max(1, taillePage);
    reconstruire();
}

// An empty list counts as one page, which keeps the clamp in allerPage valid and the position at
// "1 / 1".
int ListePaginee::nombrePages() const
{
    if (nombreElements_ == 0)
        return 1;
    const int taille = tailleChoisie_ > 0 ? tailleChoisie_ : taillePage_;
    // Rounds up: 45 elements by 20 give 64 / 20 = 3 pages, and 40 give 59 / 20 = 2.
    return (nombreElements_ + taille - 1) / taille;
}

// The last page may be short: of 45 elements by 20, a page starting at 40 has 5 rows.
int ListePaginee::nombreLignesPage() const
{
    return std::max(0, std::min(tailleChoisie_, nombreElements_ - premierIndex()));
}

// The bar hides only when everything fits and the size is the screen's own. With 15 elements, a
// screen size of 20 and a choice of 10, it stays, so the user can go back.
bool ListePaginee::barreVisible() const
{
    return !(taillePage_ >= nombreElements_ && tailleChoisie_ == taillePage_);
}

QString ListePaginee::cleListe() const { return QStringLiteral("p%1-%2").arg(page_).arg(tailleChoisie_); }

QString ListePaginee::textePage() const { return QStringLiteral("%1 / %2").arg(page_ + 1).arg(nombrePages()); }

// Out-of-range pages are clamped, and asking for the current page neither rebuilds nor signals.
void ListePaginee::allerPage(int page)
{
    const int p = std::clamp(page, 0, nombrePages() - 1);
    if (p == page_)
        return;
    page_ = p;
    reconstruire();
    Q_EMIT pageChangee();
}

// Returns to the first page, because the same page number would cover other rows at the new size.
void ListePaginee::choisirTaille(int taille)
{
    if (taille <= 0)
        return;
    tailleChoisie_ = taille;
    page_ = 0;
    reconstruire();
    Q_EMIT pageChangee();
}

void ListePaginee::reconstruire()
{
    // Must come before the page is checked and the key is made, as both depend on the size in use.
    if (tailleChoisie_ <= 0)
        tailleChoisie_ = taillePage_;
    // The list may have shrunk: going from 45 to 30 elements by 20 moves page index 2 back to 1.
    if (page_ >= nombrePages())
        page_ = nombrePages() - 1;

    // The key, such as "p1-20", tells a refresh of the same page from a move to another. Only a
    // refresh keeps the scroll position, which must be read before the old content is removed.
    const QString cle = cleListe();
    const int defile = cle == cleAffichee_ ? defilement_->verticalScrollBar()->value() : 0;
    auto* contenu = new QWidget();
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    const int premier = premierIndex();
    const int n = construireElement_ ? nombreLignesPage() : 0;
    for (int i = 0; i < n; ++i) {
        // A builder may return null, and nothing is added for it.
        if (QWidget* ligne = construireElement_(premier + i))
            colonne->addWidget(ligne);
        // The separator gets the index of the row above it, and none follows the page's last row.
        if (construireSeparateur_ && i + 1 < n) {
            if (QWidget* separateur = construireSeparateur_(premier + i))
                colonne->addWidget(separateur);
        }
    }
    // The scroll area stretches its content, so this takes the spare height and keeps a short page
    // at the top.
    colonne->addStretch(1);
    // takeWidget hands ownership back, so the old page is deleted here, and pointers to its rows
    // end with it.
    delete defilement_->takeWidget();
    defilement_->setWidget(contenu);
    contenu_ = contenu;
    cleAffichee_ = cle;
    if (defile > 0) {
        // Same page: keep the place once the new rows are laid out.
        QMetaObject::invokeMethod(this, [this, defile] { defilement_->verticalScrollBar()->setValue(defile); },
                                  Qt::QueuedConnection);
    }
    actualiserBarre();
}

void ListePaginee::actualiserBarre()
{
    const bool visible = barreVisible();
    barre_->setVisible(visible);
    trait_->setVisible(visible);
    if (!visible)
        return;
    nombre_->setText(QStringLiteral("%1 %2").arg(nombreElements_).arg(texteCle(QStringLiteral("items"))));
    parPage_->setText(texteCle(QStringLiteral("per_page")));

    // A copy, so an unusual size joins this box without changing the shared list: 25 gives 10, 20,
    // 25, 50, 100.
    QList<int> tailles = taillesProposees();
    if (!tailles.contains(tailleChoisie_)) {
        tailles.append(tailleChoisie_);
        std::sort(tailles.begin(), tailles.end());
    }
    // Clearing and refilling move the current index, and the blocker keeps those changes from
    // being signalled.
    const QSignalBlocker blocage(tailles_);
    tailles_->clear();
    for (int t : tailles)
        tailles_->addItem(QString::number(t), t);
    tailles_->setCurrentIndex(int(tailles.indexOf(tailleChoisie_)));

    premiere_->setToolTip(texteCle(QStringLiteral("first_page")));
    precedente_->setToolTip(texteCle(QStringLiteral("previous")));
    suivante_->setToolTip(texteCle(QStringLiteral("next")));
    derniere_->setToolTip(texteCle(QStringLiteral("last_page")));
    // page_ counts from 0, so the first page disables the two backward buttons and the last page
    // the two forward ones; a single page disables all four.
    premiere_->setEnabled(page_ >= 1);
    precedente_->setEnabled(page_ >= 1);
    suivante_->setEnabled(page_ + 1 < nombrePages());
    derniere_->setEnabled(page_ + 1 < nombrePages());
    position_->setText(textePage());
}
