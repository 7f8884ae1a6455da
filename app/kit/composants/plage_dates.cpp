/*
 * Asks for a period with two date fields in a dialog and passes the two dates, in order, to a
 * callback. The call returns at once; the callback runs only on validation, and the dialog deletes
 * itself when closed.
 */
#include "kit/composants/plage_dates.h"

#include "kit/composants/champ_date.h"

#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>

DialogueAlerte* choisirPlageDates(QWidget* parent, const QDate& minimum, const QDate& maximum, const QDate& debut,
                                  const QDate& fin, std::function<void(const QDate&, const QDate&)> choisi)
{
    auto* d = new DialogueAlerte(parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setObjectName(QStringLiteral("plageDates"));
    d->definirTitre(traduire(QStringLiteral("Période")));
    auto* corps = new QWidget();
    auto* grille = new QFormLayout(corps);
    auto creer = [&](const QDate& valeur, const char* nom) {
        auto* e = new QDateEdit();
        e->setObjectName(QString::fromLatin1(nom));
        e->setCalendarPopup(true);
        preparerCalendrier(e->calendarWidget());
        e->setDisplayFormat(ChampDate::formatAffichage());
        // The range is set before the date so that a start value outside it is brought within
        // bounds; an invalid value falls back to today.
        e->setDateRange(minimum, maximum);
        e->setDate(valeur.isValid() ? valeur : QDate::currentDate());
        return e;
    };
    QDateEdit* du = creer(debut, "debutPlage");
    QDateEdit* au = creer(fin, "finPlage");
    grille->addRow(traduire(QStringLiteral("Du")), du);
    grille->addRow(traduire(QStringLiteral("Au")), au);
    d->definirContenu(corps);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    auto* valider = new QPushButton(traduire(QStringLiteral("Valider")));
    valider->setDefault(true);
    QObject::connect(annuler, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(valider, &QPushButton::clicked, d, [d, du, au, choisi] {
        QDate a = du->date(), b = au->date();
        // The fields may be filled in either order: 20 March to 5 March is passed on as 5 March to
        // 20 March.
        if (b < a)
            std::swap(a, b);
        // Closes first, so that whatever `choisi` opens does not appear over this dialog.
        d->accept();
        if (choisi)
            choisi(a, b);
    });
    d->definirActions({annuler, valider});
    d->open();
    return d;
}
