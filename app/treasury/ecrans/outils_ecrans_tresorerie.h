#pragma once

// Small pieces shared by the treasury screens.

#include "core/donnees/lecture_async.h"
#include "kit/composants/lecture_ecran.h"
#include "kit/composants/listes_cartes.h"

#include <QMouseEvent>
#include <QString>
#include <functional>

class QLabel;
class QLayout;
class QStackedWidget;
class QVBoxLayout;

// A row or card (`Base`: QWidget, QFrame) that runs `clic` on a left click.
template <class Base> class Cliquable : public Base {
public:
    explicit Cliquable(std::function<void()> clic) : clic_(std::move(clic)) { this->setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && clic_)
            clic_();
    }

private:
    std::function<void()> clic_;
};

// A paged list's body added to `colonne`: the reading's pages with the card of
// lines as its content (filling the rest), then the pager, whose arrows call `changerPage`.
struct CorpsPagine {
    QVBoxLayout* lignes;
    BarrePages pages;
};
CorpsPagine ajouterCorpsPagine(LectureEcran& lecture, QObject* contexte, QVBoxLayout* colonne,
                               std::function<void(int)> changerPage);

// Takes every item out of the layout; its widgets are deleted later.
void viderColonne(QLayout* colonne);
