/*
 * Builds a date picker around a calendar and returns it already open, without waiting for an
 * answer. The confirm button and a day activated in the calendar both end in accept(), so the
 * accepted signal is the single place where the day is handed to the callback. Cancelling ends in
 * reject() and the callback is not run.
 */
#include "kit/choix_jour.h"

#include "core/traduction.h"
#include "kit/dialogue_alerte.h"
#include "kit/style_application.h"

#include <QCalendarWidget>
#include <QPushButton>

DialogueAlerte* choisirJour(QWidget* parent, const QString& titre, const QDate& initial,
                            std::function<void(const QDate&)> choisi)
{
    auto* dialogue = new DialogueAlerte(parent);
    dialogue->setObjectName(QStringLiteral("dialogueDate"));
    // The dialog is deleted once closed, so callers must not use the returned pointer after that.
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirTitre(titre);
    auto* calendrier = new QCalendarWidget();
    calendrier->setObjectName(QStringLiteral("calendrier"));
    calendrier->setDateRange(premierJourChoix, dernierJourChoix);
    calendrier->setSelectedDate(initial);
    calendrier->setGridVisible(false);
    calendrier->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    dialogue->definirContenu(calendrier);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    auto* choisir = new QPushButton(traduire(QStringLiteral("Choisir")));
    choisir->setObjectName(QStringLiteral("choisir"));
    definirRoleBouton(choisir, RoleBouton::Plein);
    dialogue->definirActions({annuler, choisir});
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    QObject::connect(choisir, &QPushButton::clicked, dialogue, &QDialog::accept);
    QObject::connect(calendrier, &QCalendarWidget::activated, dialogue, &QDialog::accept);
    // The day is read at acceptance, so the last selection counts; an empty callback is skipped.
    QObject::connect(dialogue, &QDialog::accepted, dialogue, [calendrier, choisi = std::move(choisi)] {
        if (choisi)
            choisi(calendrier->selectedDate());
    });
    dialogue->open();
    return dialogue;
}
