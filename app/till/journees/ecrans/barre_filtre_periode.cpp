/*
 * Builds a bar with day, week and month buttons, a date button, a till-type list and the caller's
 * extra widgets. A user's choice is written straight into the caller's filter, then surChangement
 * is called, so the callback reads the new values. The handlers keep a reference to that filter,
 * which must therefore outlive the bar.
 */
#include "till/journees/ecrans/barre_filtre_periode.h"

#include "core/langue/traduction.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

QWidget* barreFiltrePeriode(QWidget* contexte, FiltrePeriode& filtre, std::function<void()> surChangement,
                            const QList<QWidget*>& extras)
{
    auto* barre = new QWidget(contexte);
    barre->setObjectName(QStringLiteral("barreFiltrePeriode"));
    auto* h = new QHBoxLayout(barre);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    // The group is exclusive by default, so checking one mode unchecks the others.
    auto* modes = new QButtonGroup(barre);
    auto* segments = new QWidget;
    auto* hs = new QHBoxLayout(segments);
    hs->setContentsMargins(0, 0, 0, 0);
    hs->setSpacing(0);
    auto* date = new QPushButton(iconeKit(IconeKit::Calendrier), libellePeriode(filtre));
    date->setObjectName(QStringLiteral("datePeriode"));
    definirRoleBouton(date, RoleBouton::Contour);
    auto actualiser = [date, &filtre] { date->setText(libellePeriode(filtre)); };
    for (const auto& [code, libelle] : {std::pair{"jour", "Jour"}, std::pair{"semaine", "Semaine"}, std::pair{"mois", "Mois"}}) {
        auto* b = new QPushButton(traduire(QString::fromUtf8(libelle)));
        b->setObjectName(QStringLiteral("mode_") + QString::fromLatin1(code));
        b->setCheckable(true);
        b->setChecked(filtre.mode == QLatin1String(code));
        definirRoleBouton(b, RoleBouton::Contour);
        modes->addButton(b);
        hs->addWidget(b);
        // clicked comes from the user, not from setChecked above, so building the bar triggers no
        // reload. The bar as context ends the connection when it is destroyed.
        QObject::connect(b, &QPushButton::clicked, barre, [&filtre, code = QString::fromLatin1(code), actualiser, surChangement] {
            filtre.mode = code;
            actualiser();
            surChangement();
        });
    }
    h->addWidget(segments);
    QObject::connect(date, &QPushButton::clicked, barre, [barre, &filtre, actualiser, surChangement] {
        // The day may be chosen after the bar has been destroyed; the guard then stops the
        // callback before it touches the filter or the deleted button.
        QPointer<QWidget> garde(barre);
        choisirJour(barre->window(), traduire(QStringLiteral("Date")), filtre.dateReference,
                    [garde, &filtre, actualiser, surChangement](const QDate& jour) {
                        if (!garde)
                            return;
                        filtre.dateReference = jour;
                        actualiser();
                        surChangement();
                    });
    });
    h->addWidget(date);
    auto* caisse = new QComboBox;
    caisse->setObjectName(QStringLiteral("typeCaisse"));
    caisse->setMinimumWidth(190);
    caisse->setToolTip(traduire(QStringLiteral("Caisse")));
    // The invalid QVariant stands for no restriction and is turned back into nullopt below.
    caisse->addItem(traduire(QStringLiteral("Toutes")), QVariant());
    caisse->addItem(traduire(QStringLiteral("Standard")), QStringLiteral("caisse"));
    caisse->addItem(traduire(QStringLiteral("Resto")), QStringLiteral("resto"));
    caisse->addItem(traduire(QStringLiteral("Mobile")), QStringLiteral("mobile"));
    // findData gives -1 for a type not in the list; max turns that into entry 0.
    caisse->setCurrentIndex(filtre.typeCaisse ? std::max(0, caisse->findData(*filtre.typeCaisse)) : 0);
    // activated fires on user choices only, so setting the index above does not call
    // surChangement.
    QObject::connect(caisse, &QComboBox::activated, barre, [caisse, &filtre, surChangement](int i) {
        const QVariant v = caisse->itemData(i);
        filtre.typeCaisse = v.isValid() ? std::optional(v.toString()) : std::nullopt;
        surChangement();
    });
    h->addWidget(caisse);
    // The layout makes the bar the parent of these widgets, which are then destroyed with it.
    for (QWidget* e : extras)
        h->addWidget(e);
    h->addStretch(1);
    return barre;
}
