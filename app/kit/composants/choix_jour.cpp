/*
 * Opens a dialog around one calendar or two and hands the chosen day or days to a callback. Both
 * functions return as soon as the dialog is open, so the answer arrives later, through the
 * dialog's accepted signal. Cancelling goes through reject(), which does not emit that signal, and
 * the callback then stays silent. An empty callback is accepted and ignored.
 */
#include "kit/composants/choix_jour.h"

#include "kit/composants/champ_date.h"

#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/style_application.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>

DialogueAlerte* choisirJour(QWidget* parent, const QString& titre, const QDate& initial,
                            std::function<void(const QDate&)> choisi)
{
    auto* dialogue = new DialogueAlerte(parent);
    dialogue->setObjectName(QStringLiteral("dialogueDate"));
    // The dialog is deleted once closed, so a caller that keeps the returned pointer must not use
    // it after that. The deletion waits for the event loop, which leaves the calendar readable
    // while accepted is being handled.
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirTitre(titre);
    auto* calendrier = new QCalendarWidget();
    calendrier->setObjectName(QStringLiteral("calendrier"));
    calendrier->setDateRange(premierJourChoix, dernierJourChoix);
    // A day outside the range is brought to its nearer end: 2019-05-03 selects 2020-01-01.
    calendrier->setSelectedDate(initial);
    preparerCalendrier(calendrier);
    dialogue->definirContenu(calendrier);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    auto* choisir = new QPushButton(traduire(QStringLiteral("Choisir")));
    choisir->setObjectName(QStringLiteral("choisir"));
    definirRoleBouton(choisir, RoleBouton::Plein);
    dialogue->definirActions({annuler, choisir});
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    QObject::connect(choisir, &QPushButton::clicked, dialogue, &QDialog::accept);
    // Enter on a day also emits activated, and so chooses it just as a double click does.
    QObject::connect(calendrier, &QCalendarWidget::activated, dialogue, &QDialog::accept);
    QObject::connect(dialogue, &QDialog::accepted, dialogue, [calendrier, choisi = std::move(choisi)] {
        if (choisi)
            choisi(calendrier->selectedDate());
    });
    dialogue->open();
    return dialogue;
}

DialogueAlerte* choisirPlageJours(QWidget* parent, const QString& titre, const QDate& debut, const QDate& fin,
                                  std::function<void(const QDate&, const QDate&)> choisi)
{
    auto* dialogue = new DialogueAlerte(parent);
    dialogue->setObjectName(QStringLiteral("dialoguePlage"));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirTitre(titre);
    auto* contenu = new QWidget;
    auto* h = new QHBoxLayout(contenu);
    h->setContentsMargins(0, 0, 0, 0);
    QCalendarWidget* calendriers[2];
    const QString libelles[2]{traduire(QStringLiteral("Du")), traduire(QStringLiteral("Au"))};
    const QDate jours[2]{debut, fin};
    for (int i = 0; i < 2; ++i) {
        auto* colonne = new QVBoxLayout;
        colonne->addWidget(new QLabel(libelles[i]));
        calendriers[i] = new QCalendarWidget;
        calendriers[i]->setObjectName(i == 0 ? QStringLiteral("debut") : QStringLiteral("fin"));
        calendriers[i]->setDateRange(premierJourChoix, dernierJourChoix);
        calendriers[i]->setSelectedDate(jours[i]);
        preparerCalendrier(calendriers[i]);
        colonne->addWidget(calendriers[i]);
        h->addLayout(colonne);
    }
    dialogue->definirContenu(contenu);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    auto* choisir = new QPushButton(traduire(QStringLiteral("Choisir")));
    choisir->setObjectName(QStringLiteral("choisir"));
    definirRoleBouton(choisir, RoleBouton::Plein);
    dialogue->definirActions({annuler, choisir});
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    QObject::connect(choisir, &QPushButton::clicked, dialogue, &QDialog::accept);
    // Copied out of the local array, which no longer exists when the lambda runs.
    QCalendarWidget* a = calendriers[0];
    QCalendarWidget* b = calendriers[1];
    // Unlike the single-day dialog, activated is left unconnected: a double click in one calendar
    // keeps the dialog open for setting the other.
    QObject::connect(dialogue, &QDialog::accepted, dialogue, [a, b, choisi = std::move(choisi)] {
        // The calendars do not constrain each other, so the order is settled here: "Du" on
        // 2026-03-20 and "Au" on 2026-03-05 give choisi(2026-03-05, 2026-03-20). The same day in
        // both gives a range of one day.
        if (choisi)
            choisi(std::min(a->selectedDate(), b->selectedDate()), std::max(a->selectedDate(), b->selectedDate()));
    });
    dialogue->open();
    return dialogue;
}
