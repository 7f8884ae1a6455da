/*
 * Shows a list of tiles as clickable cards in a wrapping grid, keeping those the logged-in user
 * has the right to open. The block fills itself from the full tile list when constructed and again
 * when it gets a new parent, because the cards are built only once a navigation scope is found
 * from the widget. A click or key press on a card runs its callback, which leads through ouvrir to
 * the shell's navigation with the tile's route and tab.
 */
#include "shell/hub_module.h"

#include "core/session/etat_session.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/style_application.h"
#include "shell/icones_application.h"
#include "shell/page_catalogue.h"
#include "kit/portees.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <functional>

namespace {

// A card whose whole surface opens its page.
class CarteTuile : public QFrame {
public:
    CarteTuile(const TuileHub& tuile, std::function<void()> ouvrir, QWidget* parent)
        : QFrame(parent), ouvrir_(std::move(ouvrir))
    {
        setObjectName(QStringLiteral("tuileHub"));
        setFixedWidth(200);
        setCursor(Qt::PointingHandCursor);
        // Lets the card take focus by Tab or click; without it keyPressEvent would get no keys.
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        const PaletteCorvelle& p = paletteCorvelle();
        // The id selector keeps the border off the two labels, since QLabel is itself a QFrame.
        setStyleSheet(QStringLiteral("QFrame#tuileHub { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                     "QFrame#tuileHub:hover { background: %3; border-color: %4; }"
                                     "QFrame#tuileHub:focus { border: 2px solid %4; }")
                          .arg(p.surfaceBlanche.name(), p.contourVariante.name(), p.surfaceConteneurBas.name(),
                               p.primaire.name()));
        auto* mise = new QHBoxLayout(this);
        mise->setContentsMargins(12, 12, 12, 12);
        mise->setSpacing(10);
        auto* icone = new QLabel(this);
        icone->setPixmap(iconeApplication(tuile.icone, p.primaire).pixmap(QSize(22, 22)));
        icone->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        mise->addWidget(icone, 0, Qt::AlignVCenter);
        auto* libelle = new QLabel(traduire(tuile.libelle), this);
        libelle->setObjectName(QStringLiteral("libelleTuile"));
        libelle->setWordWrap(true);
        libelle->setStyleSheet(QStringLiteral("background: transparent; border: none; font-size: 13px; font-weight: 600;"));
        mise->addWidget(libelle, 1);
    }

protected:
    // Opens on release, and only inside the card, so dragging off before letting go cancels the
    // click.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            ouvrir_();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            ouvrir_();
        else
            QFrame::keyPressEvent(e);
    }

private:
    std::function<void()> ouvrir_;
};

} // namespace

// The tile's own right wins, then the catalogue right of its route. With neither, as for a route
// missing from the catalogue, the tile is shown to everyone.
bool tuileVisible(const TuileHub& tuile)
{
    std::optional<QString> droit = tuile.droit;
    if (!droit) {
        if (const PageCatalogue* ligne = PageCatalogue::chercher(tuile.route))
            droit = ligne->droit;
    }
    return !droit || aLeDroitCourant(*droit);
}

HubModule::HubModule(QList<TuileHub> tuiles, QWidget* parent) : QWidget(parent), tuiles_(std::move(tuiles))
{
    setObjectName(QStringLiteral("hubModule"));
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    construire();
}

// Qt sends ParentChange to the moved widget itself, not to its descendants, so the parent given
// here must already be inside the shell.
bool HubModule::event(QEvent* e)
{
    // Placed in its screen's layout after creation: the shell's scope is found then.
    if (e->type() == QEvent::ParentChange)
        construire();
    return QWidget::event(e);
}

void HubModule::ouvrir(const TuileHub& tuile) const
{
    naviguerDepuis(this, tuile.route, tuile.onglet);
}

void HubModule::construire()
{
    // The old block goes through deleteLater so that an event still running in one of its cards
    // can finish. The pointer is cleared at once because the returns below may leave no new block.
    if (contenu_) {
        contenu_->deleteLater();
        contenu_ = nullptr;
    }
    // Emptied before the scope test, so tuilesAffichees reports nothing while the block is empty.
    affichees_.clear();
    if (!PorteeNavigation::de(this))
        return;
    for (const TuileHub& t : std::as_const(tuiles_)) {
        if (tuileVisible(t))
            affichees_.append(t);
    }
    if (affichees_.isEmpty())
        return;

    contenu_ = new QWidget(this);
    auto* colonne = new QVBoxLayout(contenu_);
    colonne->setContentsMargins(0, 16, 0, 0);
    colonne->setSpacing(8);
    auto* titre = new QLabel(LangueInterface::instance().estAnglais() ? QStringLiteral("Quick access")
                                                                      : QStringLiteral("Accès rapide"),
                             contenu_);
    titre->setObjectName(QStringLiteral("titreAccesRapide"));
    titre->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 500;"));
    colonne->addWidget(titre);
    auto* grille = new QWidget(contenu_);
    auto* flux = new DispositionFlux(grille, 10, 10, Qt::AlignLeft | Qt::AlignTop);
    // Each card keeps its own copy of the tile, since a rebuild clears affichees_ while old cards
    // may still exist.
    for (const TuileHub& t : std::as_const(affichees_))
        flux->addWidget(new CarteTuile(t, [this, t] { ouvrir(t); }, grille));
    colonne->addWidget(grille);
    layout()->addWidget(contenu_);
}
