/*
 * Shows a filter day on a push button: a short click opens a calendar dialog, a long press empties
 * the day. One timer and the flag appuiLongFait_ link press, timeout, release and click, so that a
 * press already used for clearing does not also open the calendar. valeur_ holds the day as text,
 * and actualiser() has to follow each change to it or the label goes stale.
 */
#include "admin/bouton_filtre_date.h"

#include "admin/consultation_journaux.h"
#include "kit/icones_kit.h"
#include "core/traduction.h"
#include "kit/dialogue_alerte.h"
#include "kit/style_application.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QTimer>

BoutonFiltreDate::BoutonFiltreDate(const QString& libelle, Rappel rappel, QWidget* parent)
    : QPushButton(parent), libelle_(libelle), rappel_(std::move(rappel)), appuiLong_(new QTimer(this))
{
    definirRoleBouton(this, RoleBouton::Contour);
    setIcon(iconeKit(IconeKit::Calendrier));
    setToolTip(traduire(QStringLiteral("Appui long : effacer la date")));
    appuiLong_->setSingleShot(true);
    appuiLong_->setInterval(delaiAppuiLongMs);
    connect(appuiLong_, &QTimer::timeout, this, [this] {
        // The button is no longer down once the pointer has left it or let go; a timeout that
        // arrives then must not clear the day.
        if (!isDown())
            return;
        appuiLongFait_ = true;
        effacer();
    });
    connect(this, &QPushButton::pressed, this, [this] {
        appuiLongFait_ = false;
        appuiLong_->start();
    });
    connect(this, &QPushButton::released, appuiLong_, &QTimer::stop);
    // Qt emits released and then clicked when a long press ends, so without the flag the calendar
    // would open right after the day was cleared.
    connect(this, &QPushButton::clicked, this, [this] {
        if (appuiLongFait_) {
            appuiLongFait_ = false;
            return;
        }
        choisirDate();
    });
    actualiser();
}

void BoutonFiltreDate::definirValeur(const QString& jour)
{
    valeur_ = jour;
    actualiser();
}

void BoutonFiltreDate::actualiser()
{
    setText(libelleFiltreDate(traduire(libelle_), valeur_));
}

void BoutonFiltreDate::effacer()
{
    valeur_.clear();
    actualiser();
    if (rappel_)
        rappel_(std::nullopt);
}

DialogueAlerte* BoutonFiltreDate::choisirDate()
{
    auto* dialogue = new DialogueAlerte(window());
    dialogue->setObjectName(QStringLiteral("dialogueDate"));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirTitre(traduire(libelle_));
    auto* calendrier = new QCalendarWidget();
    calendrier->setObjectName(QStringLiteral("calendrier"));
    calendrier->setDateRange(premierJourFiltre, dernierJourFiltre);
    calendrier->setSelectedDate(jourInitialFiltre(valeur_));
    calendrier->setGridVisible(false);
    calendrier->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    dialogue->definirContenu(calendrier);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    auto* choisir = new QPushButton(traduire(QStringLiteral("Choisir")));
    choisir->setObjectName(QStringLiteral("choisir"));
    definirRoleBouton(choisir, RoleBouton::Plein);
    dialogue->definirActions({annuler, choisir});
    connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    connect(choisir, &QPushButton::clicked, dialogue, &QDialog::accept);
    // A double click or Enter on a day accepts, with the same result as the button "Choisir".
    connect(calendrier, &QCalendarWidget::activated, dialogue, &QDialog::accept);
    QPointer<BoutonFiltreDate> garde(this);
    // open() returns at once, so the choice arrives here later. The calendar can still be read,
    // because Qt defers the deletion requested by WA_DeleteOnClose to the event loop.
    connect(dialogue, &QDialog::accepted, this, [garde, calendrier] {
        if (!garde)
            return;
        garde->valeur_ = formaterJourIso(calendrier->selectedDate());
        garde->actualiser();
        if (garde->rappel_)
            garde->rappel_(garde->valeur_);
    });
    dialogue->open();
    return dialogue;
}
