#pragma once

#include "admin/services/service_sauvegardes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

// True when the settings call for a backup at `maintenant` (local time).
bool estSauvegardeDue(const ParametresSauvegarde& parametres, const QDateTime& maintenant);

// Registers with the start-up gate the put-back of a restore of this workstation that a crash cut short (the tick
// of sauvegardeAutomatique, no dump due), run once the pool is open and before anyone logs in.
void installerRepriseAuDemarrage();

// Automatic backups while the shell is open: every minute, when the settings
// call for one, a dump followed by the retention purge, on a worker thread.
// One tick at a time: a tick that falls while the previous one works is
// dropped. Failures go to `surMessage` (on the thread of this object).
class PlanificateurSauvegarde : public QObject {
    Q_OBJECT
public:
    using Horloge = std::function<QDateTime()>;
    using Sauvegarde = std::function<ResultatSauvegarde()>;

    static constexpr int periodeMs = 60000;

    PlanificateurSauvegarde(std::function<void(const QString&)> surMessage, const ServiceSauvegardes& service,
                            QObject* parent = nullptr);
    ~PlanificateurSauvegarde() override;

    // Starts the periodic timer; the first tick comes one period later. A
    // second call does nothing.
    void demarrer();
    // Stops the timer; a tick under way runs to its end.
    void arreter();
    // One tick; returns at once, the work runs off this thread.
    void executerTour();
    void verifier() { executerTour(); }

    bool estDemarre() const { return minuterie_ != nullptr; }
    bool estEnCours() const { return enCours_; }

    // For tests: the clock of the schedule, the dump run by a tick, the period.
    void definirHorloge(Horloge horloge) { horloge_ = std::move(horloge); }
    void definirSauvegarde(Sauvegarde sauvegarde) { sauvegarde_ = std::move(sauvegarde); }
    void definirPeriode(int ms) { periode_ = ms; }

Q_SIGNALS:
    // Emitted when a tick that did work ends (after any message).
    void tourTermine();

private:
    void terminerTour(const std::optional<QString>& message);

    std::function<void(const QString&)> surMessage_;
    ServiceSauvegardes service_;
    QTimer* minuterie_ = nullptr;
    bool enCours_ = false;
    Horloge horloge_;
    Sauvegarde sauvegarde_;
    int periode_ = periodeMs;
};
