/*
 * Decides when an automatic backup is due and runs it off the interface thread. A timer tick
 * passes the service the due test and the dump to use, on a worker; the outcome comes back to
 * terminerTour, which frees the planner for the next tick. enCours_ is set before the worker
 * starts and cleared at its end.
 */
#include "admin/services/planificateur_sauvegarde.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/reprise_demarrage.h"

#include <QTimer>

bool estSauvegardeDue(const ParametresSauvegarde& parametres, const QDateTime& maintenant)
{
    if (!parametres.automatique)
        return false;
    // A first backup does not wait for the start hour.
    if (!parametres.dernierExport)
        return true;
    const QStringList parties = parametres.heureDebut.split(u':');
    bool ok = false;
    // An unreadable hour falls back to 8 and an unreadable minute to 0: "7" and "7:xx" both give
    // 07:00, "abc" gives 08:00.
    int heure = parties.value(0).trimmed().toInt(&ok);
    if (!ok)
        heure = 8;
    int minute = parties.size() > 1 ? parties.at(1).trimmed().toInt(&ok) : 0;
    if (parties.size() > 1 && !ok)
        minute = 0;
    const QDateTime debutDuJour = QDateTime(maintenant.date(), QTime(0, 0)).addSecs(qint64(heure) * 3600 + qint64(minute) * 60);
    if (maintenant < debutDuJour)
        return false;
    // Whole minutes, rounded down: with an interval of 60 and a last export at 08:00:00, 08:59:59
    // gives 59 and is not due, 09:00:00 gives 60 and is.
    const qint64 minutes = parametres.dernierExport->secsTo(maintenant) / 60;
    return minutes >= parametres.intervalleMinutes;
}

PlanificateurSauvegarde::PlanificateurSauvegarde(std::function<void(const QString&)> surMessage,
                                                 const ServiceSauvegardes& service, QObject* parent)
    : QObject(parent), surMessage_(std::move(surMessage)), service_(service)
{
}

PlanificateurSauvegarde::~PlanificateurSauvegarde() = default;

void PlanificateurSauvegarde::demarrer()
{
    if (minuterie_)
        return;
    minuterie_ = new QTimer(this);
    // The period is read only here, so definirPeriode has no effect on a timer already started.
    minuterie_->setInterval(periode_);
    connect(minuterie_, &QTimer::timeout, this, &PlanificateurSauvegarde::executerTour);
    minuterie_->start();
}

void PlanificateurSauvegarde::arreter()
{
    delete minuterie_;
    // estDemarre and demarrer both rely on the null pointer.
    minuterie_ = nullptr;
}

void PlanificateurSauvegarde::executerTour()
{
    if (enCours_ || !service_.base().estConnectee())
        return;
    enCours_ = true;
    // The clock is read on this thread, and the worker gets copies, so it touches no member of
    // this object.
    const QDateTime maintenant = horloge_ ? horloge_() : QDateTime::currentDateTime();
    const ServiceSauvegardes service = service_;
    const Sauvegarde sauvegarde = sauvegarde_;
    executerAsync(
        this,
        [service, sauvegarde, maintenant]() -> std::optional<QString> {
            return service.sauvegardeAutomatique(
                [maintenant](const ParametresSauvegarde& p) { return estSauvegardeDue(p, maintenant); }, sauvegarde);
        },
        [this](std::optional<QString> message) { terminerTour(message); },
        [this](std::exception_ptr e) {
            terminerTour(QStringLiteral("Sauvegarde automatique : ") + texteBrutErreur(e));
        });
}

void PlanificateurSauvegarde::terminerTour(const std::optional<QString>& message)
{
    // Cleared before the callback, which may thus start another tick.
    enCours_ = false;
    if (message && surMessage_) {
        // An exception from the callback must not prevent tourTermine.
        try {
            surMessage_(*message);
        } catch (...) {
        }
    }
    Q_EMIT tourTermine();
}

void installerRepriseAuDemarrage()
{
    // The test answers false, so no dump is started at start-up.
    definirRepriseDemarrage([](BaseDonnees& base) {
        return ServiceSauvegardes(base).sauvegardeAutomatique([](const ParametresSauvegarde&) { return false; });
    });
}
