/*
 * Keeps the page index and row total behind the footer's text and arrows. A click moves the index
 * and emits `pageChangee`; the text and arrows are refreshed only by `definirTotal`, so it must
 * follow each load.
 */
#include "sales/ecrans/pied_pages.h"

#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

PiedPages::PiedPages(const QString& unite, QWidget* parent) : QWidget(parent), unite_(unite)
{
    auto* rang = new QHBoxLayout(this);
    rang->setContentsMargins(0, 4, 0, 0);
    rang->addStretch();
    texte_ = new QLabel(this);
    texte_->setObjectName(QStringLiteral("textePages"));
    definirRoleTexte(texte_, "secondaire");
    precedent_ = new QToolButton(this);
    precedent_->setObjectName(QStringLiteral("pagePrecedente"));
    precedent_->setIcon(iconeKit(IconeKit::Precedent));
    precedent_->setAutoRaise(true);
    precedent_->setToolTip(traduire(QStringLiteral("Page précédente")));
    suivant_ = new QToolButton(this);
    suivant_->setObjectName(QStringLiteral("pageSuivante"));
    suivant_->setIcon(iconeKit(IconeKit::Suivant));
    suivant_->setAutoRaise(true);
    suivant_->setToolTip(traduire(QStringLiteral("Page suivante")));
    rang->addWidget(texte_);
    rang->addWidget(precedent_);
    rang->addWidget(suivant_);
    connect(precedent_, &QToolButton::clicked, this, [this] {
        if (page_ > 0) {
            --page_;
            Q_EMIT pageChangee();
        }
    });
    connect(suivant_, &QToolButton::clicked, this, [this] {
        // Pages count from 0, so 41 rows allow indexes 0 to 2. The bound is tested here too, as
        // the arrow keeps its old state until the next `definirTotal`.
        if (page_ + 1 < nombrePages()) {
            ++page_;
            Q_EMIT pageChangee();
        }
    });
    // -1 means the total is not known yet: no text, both arrows disabled.
    definirTotal(-1);
}

int PiedPages::nombrePages() const
{
    // Rounds up: 40 rows give 59 / 20 = 2 pages, 41 give 60 / 20 = 3. A zero or unknown total
    // counts as one page.
    return total_ <= 0 ? 1 : int((total_ + 19) / 20);
}

void PiedPages::definirTotal(qint64 total)
{
    total_ = total;
    texte_->setText(texte());
    precedent_->setEnabled(page_ >= 1);
    suivant_->setEnabled(total_ >= 0 && page_ + 1 < nombrePages());
}

QString PiedPages::texte() const
{
    if (total_ < 0)
        return QString();
    return QString::number(total_) + traduire(unite_) + traduire(QStringLiteral(" — page ")) + QString::number(page_ + 1) +
           QStringLiteral(" / ") + QString::number(nombrePages());
}
