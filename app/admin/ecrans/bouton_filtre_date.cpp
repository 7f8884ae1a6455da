/*
 * Shows a filter day on a push button, opens the day picker on a short click and clears the day on
 * a long press. The timer started by the press sets appuiLongFait_ when it fires, and the click
 * that follows the release reads that flag to know whether to open the picker.
 */
#include "admin/ecrans/bouton_filtre_date.h"

#include "admin/services/consultation_journaux.h"
#include "kit/composants/icones_kit.h"
#include "core/langue/traduction.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/style_application.h"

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
        if (!isDown())
            return;
        appuiLongFait_ = true;
        effacer();
    });
    connect(this, &QPushButton::pressed, this, [this] {
        // Reset here as well as in the click handler: a long press released outside the button
        // emits no click, and the leftover flag would swallow the next one.
        appuiLongFait_ = false;
        appuiLong_->start();
    });
    connect(this, &QPushButton::released, appuiLong_, &QTimer::stop);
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
    // The day and label change before the callback, so a callback that reads valeur() gets the new
    // state.
    valeur_.clear();
    actualiser();
    if (rappel_)
        rappel_(std::nullopt);
}

DialogueAlerte* BoutonFiltreDate::choisirDate()
{
    // The picker belongs to the window and may outlive this button; the guarded pointer then turns
    // null and the choice is dropped.
    QPointer<BoutonFiltreDate> garde(this);
    return choisirJour(window(), traduire(libelle_), jourInitialFiltre(valeur_), [garde](const QDate& jour) {
        if (!garde)
            return;
        garde->valeur_ = formaterJourIso(jour);
        garde->actualiser();
        if (garde->rappel_)
            garde->rappel_(garde->valeur_);
    });
}
