/*
 * Builds small widgets and layouts for list screens: clickable cards, filter pills, error lines,
 * list zones and a paging footer. A list zone is a plain widget with one column layout, which can
 * either be emptied and kept or dropped and rebuilt. The footer is built once into a
 * PiedPagesResto, whose pointers the update function then reads, so building must come first.
 * Nothing here stores the current page: the arrows only report a step of -1 or +1 to the caller.
 */
#include "restaurant/ecrans/outils_ecrans_resto.h"

#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

class Clic : public QObject {
public:
    // The target is the parent, so Qt destroys the filter with the widget and nobody else has to
    // keep or delete the pointer.
    Clic(QWidget* cible, std::function<void()> action) : QObject(cible), action_(std::move(action))
    {
        cible->installEventFilter(this);
        cible->setCursor(Qt::PointingHandCursor);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Returning true ends the handling of the release, so the widget never sees it; other
        // events pass through.
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            action_();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> action_;
};

} // namespace

void ouvrirAuClic(QWidget* cible, std::function<void()> action)
{
    new Clic(cible, std::move(action));
}

QPushButton* puceStatut(const QString& texte, const std::optional<QString>& statut, bool choisie, const QColor& couleur,
                        std::function<void()> choisir)
{
    auto* b = bouton(QString(), choisie ? RoleBouton::Tonal : RoleBouton::Contour, std::move(choisir));
    b->setText(texte);
    b->setObjectName(QStringLiteral("puce_") + statut.value_or(QStringLiteral("toutes")));
    b->setCheckable(true);
    b->setChecked(choisie);
    // The "all" pill has no status and so keeps the plain tonal look even when chosen.
    if (choisie && statut) {
        QColor c = couleur;
        c.setAlphaF(0.25);
        b->setStyleSheet(QStringLiteral("QPushButton{background:%1;}").arg(c.name(QColor::HexArgb)));
    }
    return b;
}

QLabel* ligneErreur(const QString& nom)
{
    auto* l = new QLabel();
    l->setObjectName(nom);
    definirRoleTexte(l, "erreur");
    l->hide();
    return l;
}

void montrerErreur(QLabel* ligne, const std::optional<QString>& erreur)
{
    ligne->setText(erreur.value_or(QString()));
    ligne->setVisible(erreur.has_value());
}

QWidget* zoneListe()
{
    auto* w = new QWidget();
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

void viderZone(QWidget* w)
{
    // The layout goes at once because a QWidget accepts no new layout while it still has one, and
    // refaireListe installs its own right after. The children wait for the event loop, since the
    // call may come from a click on one of them.
    delete w->layout();
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        c->deleteLater();
}

void viderListe(QWidget* liste)
{
    // Needs an existing layout, which stays in place for new rows.
    while (QLayoutItem* e = liste->layout()->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
}

QVBoxLayout* refaireListe(QWidget* liste)
{
    viderZone(liste);
    auto* l = new QVBoxLayout(liste);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

QHBoxLayout* construirePiedPages(PiedPagesResto& pied, std::function<void(int)> changerPage)
{
    auto* h = new QHBoxLayout();
    h->addStretch(1);
    pied.texte = new QLabel();
    pied.texte->setObjectName(QStringLiteral("pied"));
    pied.precedent = boutonIcone(iconeKit(IconeKit::Precedent), QStringLiteral("Page précédente"), [changerPage] { changerPage(-1); });
    pied.suivant = boutonIcone(iconeKit(IconeKit::Suivant), QStringLiteral("Page suivante"), [changerPage] { changerPage(1); });
    pied.precedent->setObjectName(QStringLiteral("precedent"));
    pied.suivant->setObjectName(QStringLiteral("suivant"));
    h->addWidget(pied.texte);
    h->addWidget(pied.precedent);
    h->addWidget(pied.suivant);
    return h;
}

void actualiserPiedPages(const PiedPagesResto& pied, qint64 total, int page, int taillePage, const QString& unite)
{
    // Rounds up: 41 rows at 20 per page give (41 + 19) / 20 = 3 pages. An empty list still counts
    // as one page, shown as "1 / 1". The page number received starts at 0, and taillePage must not
    // be zero.
    const qint64 pages = std::max<qint64>(1, (total + taillePage - 1) / taillePage);
    pied.texte->setText(QString::number(total) + unite + QStringLiteral("   ") + QString::number(page + 1) + QStringLiteral(" / ")
                        + QString::number(pages));
    pied.precedent->setEnabled(page > 0);
    pied.suivant->setEnabled(page + 1 < pages);
}
