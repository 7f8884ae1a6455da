#include "admin/services/planificateur_sauvegarde.h"
#include "base_sauvegardes_test.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>

namespace {

// A moment in March 2025, so that the cases do not depend on the current date.
QDateTime le(int jour, int h, int m) { return QDateTime(QDate(2025, 3, jour), QTime(h, m)); }

// Fills in the fields the due rule is tested on. An empty dernier means that no export has been
// made yet.
ParametresSauvegarde reglages(std::optional<QDateTime> dernier, const QString& debut, int intervalle, bool actif = true)
{
    ParametresSauvegarde p;
    p.automatique = actif;
    p.dernierExport = dernier;
    p.heureDebut = debut;
    p.intervalleMinutes = intervalle;
    return p;
}

} // namespace

TEST(EstSauvegardeDue, HeureDeDebutEtIntervalle)
{
    // Once an export exists, two conditions must hold: the start time has passed today, and the
    // whole minutes since the last export reach the interval. From 09:00, 11:59 is 179 minutes and
    // not due at 180, while 12:00 is. A last export at 10:00 seen at 09:00 gives -60 minutes,
    // below even an interval of 1.
    const struct {
        ParametresSauvegarde p;
        QDateTime maintenant;
        bool due;
    } cas[] = {
        // Never exported: due at once, even at night.
        {reglages(std::nullopt, "08:00:00", 180), le(5, 3, 0), true},
        {reglages(std::nullopt, "08:00:00", 180, false), le(5, 9, 0), false},
        // Last export today 09:00, every 180 min from 08:00.
        {reglages(le(5, 9, 0), "08:00:00", 180), le(5, 11, 59), false},
        {reglages(le(5, 9, 0), "08:00:00", 180), le(5, 12, 0), true},
        // Last export yesterday 23:00, every 60 min: nothing before the start time.
        {reglages(le(4, 23, 0), "08:00:00", 60), le(5, 0, 30), false},
        {reglages(le(4, 23, 0), "08:00:00", 60), le(5, 7, 59), false},
        {reglages(le(4, 23, 0), "08:00:00", 60), le(5, 8, 0), true},
        // Whole minutes, truncated: 59 min 59 s is not an hour.
        {reglages(le(5, 9, 0), "08:00:00", 60), le(5, 9, 59).addSecs(59), false},
        // Unreadable hour: 8; no minute part: 0.
        {reglages(le(4, 23, 0), "xx:30", 60), le(5, 8, 29), false},
        {reglages(le(4, 23, 0), "xx:30", 60), le(5, 8, 30), true},
        {reglages(le(4, 23, 0), "06", 60), le(5, 6, 0), true},
        {reglages(le(4, 23, 0), "06", 60), le(5, 5, 59), false},
        // A server clock ahead of the workstation: not due until it is passed.
        {reglages(le(5, 10, 0), "08:00:00", 1), le(5, 9, 0), false},
    };
    // The rows have no names, so a failure prints the start time and the moment tested.
    for (const auto& c : cas)
        EXPECT_EQ(estSauvegardeDue(c.p, c.maintenant), c.due)
            << c.p.heureDebut.toStdString() << " " << c.maintenant.toString(Qt::ISODate).toStdString();
}

class PlanificateurSauvegardeTest : public BaseSauvegardesTest {
protected:
    void SetUp() override
    {
        BaseSauvegardesTest::SetUp();
        // A fatal failure in the parent's SetUp returns from that function only. Without this
        // check the code below would use a database that is not ready.
        if (HasFatalFailure())
            return;
        // Automatic, never exported: every tick is due.
        base_.executer("INSERT INTO backup_settings (id, chemin_stockage, chemin_mysqldump, automatique, intervalle_minutes, "
                       "heure_debut, retention_jours) VALUES (1, :s, '', 1, 60, '08:00:00', 30)",
                       {{"s", stockage_}});
        QDir().mkpath(stockage_);
        configurerPoste(outil("mariadb-dump"));
    }

    void TearDown() override
    {
        liberer.release(1000);
        for (auto& p : planificateurs_)
            for (int i = 0; i < 500 && p->estEnCours(); ++i)
                QTest::qWait(10);
        planificateurs_.clear();
        BaseSauvegardesTest::TearDown();
    }

    PlanificateurSauvegarde* creer(bool bloquer = false, ResultatSauvegarde resultat = succes())
    {
        auto p = std::make_unique<PlanificateurSauvegarde>([this](const QString& m) { messages << m; },
                                                           ServiceSauvegardes(base_));
        p->definirSauvegarde([this, bloquer, resultat] {
            // Counted before blocking, so attendreAppels can see a run that has started and is
            // being held.
            ++appels;
            if (bloquer)
                liberer.acquire();
            return resultat;
        });
        planificateur_ = p.get();
        // The vector owns the planner. Growing it moves the unique_ptr, not the object, so the
        // pointer returned stays valid until TearDown.
        planificateurs_.push_back(std::move(p));
        return planificateur_;
    }

    static ResultatSauvegarde succes()
    {
        ResultatSauvegarde r;
        r.succes = true;
        r.message = QStringLiteral("Backup effectué avec succès.");
        return r;
    }

    // Waits up to 5 seconds (500 times 10 ms) for the planner created last. qWait keeps the event
    // loop running, which a plain sleep would block, along with the handling of the end of the
    // run.
    bool attendreFin()
    {
        if (!planificateur_)
            return true;
        for (int i = 0; i < 500 && planificateur_->estEnCours(); ++i)
            QTest::qWait(10);
        return !planificateur_->estEnCours();
    }

    bool attendreAppels(int n)
    {
        for (int i = 0; i < 500 && appels < n; ++i)
            QTest::qWait(10);
        return appels >= n;
    }

    QStringList messages;
    std::atomic<int> appels{0};
    QSemaphore liberer;
    PlanificateurSauvegarde* planificateur_ = nullptr;
    std::vector<std::unique_ptr<PlanificateurSauvegarde>> planificateurs_;
};

TEST_F(PlanificateurSauvegardeTest, UnSeulTourALaFoisLesAutresSontIgnores)
{
    auto p = creer(true);
    // Connected before the tick starts, so that its end cannot be missed.
    QSignalSpy fin(p, &PlanificateurSauvegarde::tourTermine);
    p->executerTour();
    EXPECT_TRUE(p->estEnCours());
    ASSERT_TRUE(attendreAppels(1));
    for (int i = 0; i < 3; ++i) {
        // A check made during a run must be dropped, not queued. The short wait that follows gives
        // a wrongly started second run time to show up in appels.
        p->verifier();
        QTest::qWait(20);
    }
    EXPECT_EQ(appels, 1);
    EXPECT_TRUE(p->estEnCours());

    liberer.release();
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_FALSE(p->estEnCours());
    EXPECT_EQ(fin.count(), 1);
    EXPECT_TRUE(messages.isEmpty());

    // Still due (the stand-in writes no export date): the next tick runs again.
    liberer.release();
    // The permit was released beforehand, so this run passes the semaphore without stopping. It
    // also shows that the ticks ignored earlier did not leave the planner stuck.
    p->executerTour();
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_EQ(appels, 2);
}

TEST_F(PlanificateurSauvegardeTest, SuccesPurgeEtEchecsSignales)
{
    // A success purges: an empty dump older than the retention goes.
    const QString vide = QDir(stockage_).filePath("vide.sql");
    ecrire(vide, "");
    {
        QFile f(vide);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 40 days old against the 30 days of retention set in SetUp. setFileTime needs the file to
        // be open.
        f.setFileTime(QDateTime::currentDateTime().addDays(-40), QFileDevice::FileModificationTime);
    }
    auto p = creer();
    QSignalSpy fin(p, &PlanificateurSauvegarde::tourTermine);
    p->executerTour();
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_FALSE(QFile::exists(vide));
    EXPECT_TRUE(messages.isEmpty());

    // succes is left as constructed, so the planner treats this result as a failed backup and
    // passes its message on.
    ResultatSauvegarde refus;
    refus.message = QStringLiteral("Espace disque insuffisant sur D:\\ : 1.0 Mo libres (minimum requis : 500.0 Mo).");
    auto q = creer(false, refus);
    QSignalSpy finQ(q, &PlanificateurSauvegarde::tourTermine);
    q->executerTour();
    ASSERT_TRUE(finQ.wait(5000));
    EXPECT_EQ(messages, QStringList{"Sauvegarde automatique échouée : " + refus.message});

    // An error of the tick itself (here the settings read) is reported too, and the next tick runs.
    messages.clear();
    // Without its table the settings read throws inside the tick. The message prefix then differs
    // from that of a backup that ran and reported failure.
    base_.executer("DROP TABLE backup_settings");
    q->executerTour();
    ASSERT_TRUE(finQ.wait(5000));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith("Sauvegarde automatique : ")) << aff(messages.first());
    // A planner left marked as running after an error would ignore the ticks that follow.
    EXPECT_FALSE(q->estEnCours());
}

TEST_F(PlanificateurSauvegardeTest, RienSansConnexionNiQuandRienNEstDu)
{
    auto p = creer();
    QSignalSpy fin(p, &PlanificateurSauvegarde::tourTermine);
    base_.executer("UPDATE backup_settings SET automatique = 0");
    // With automatic backups off the tick still runs to its end and emits tourTermine, but the
    // backup is not called.
    p->executerTour();
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_EQ(appels, 0);

    // The workstation's clock decides: last export at 10:00, ticks at 10:30 and 11:00, hourly.
    base_.executer("UPDATE backup_settings SET automatique = 1, dernier_export_at = '2025-03-05 10:00:00'");
    QDateTime maintenant(QDate(2025, 3, 5), QTime(10, 30));
    // Captured by reference: assigning maintenant later moves the planner's clock. 10:30 is 30
    // minutes after the last export, below the interval of 60, and 11:00 reaches it exactly.
    p->definirHorloge([&] { return maintenant; });
    p->executerTour();
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_EQ(appels, 0);
    maintenant = QDateTime(QDate(2025, 3, 5), QTime(11, 0));
    p->executerTour();
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_EQ(appels, 1);

    base_.deconnecter();
    p->executerTour();
    // Without a connection the tick does not even start, so there is no end signal to wait for,
    // and a short fixed wait is used instead. Being disconnected is not reported as an error.
    EXPECT_FALSE(p->estEnCours());
    QTest::qWait(50);
    EXPECT_EQ(appels, 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PlanificateurSauvegardeTest, MinuterieDemarreeUneFoisEtArretee)
{
    auto p = creer();
    EXPECT_FALSE(p->estDemarre());
    // 20 ms, so that several periods fit into a short test.
    p->definirPeriode(20);
    p->demarrer();
    p->demarrer();
    EXPECT_TRUE(p->estDemarre());
    EXPECT_EQ(appels, 0) << "nothing runs at the start itself";
    // A second call shows that the timer repeats.
    ASSERT_TRUE(attendreAppels(2));

    p->arreter();
    EXPECT_FALSE(p->estDemarre());
    // Stopping the timer does not cancel a run already in progress. The count is therefore read
    // once that run is over, then watched for 100 ms, or five periods.
    ASSERT_TRUE(attendreFin());
    const int apresArret = appels;
    QTest::qWait(100);
    EXPECT_EQ(appels, apresArret);

    p->demarrer();
    EXPECT_TRUE(p->estDemarre());
    ASSERT_TRUE(attendreAppels(apresArret + 1));
    // Starting twice and then restarting must not pile up timers, since each extra one would add
    // its own ticks.
    EXPECT_EQ(p->findChildren<QTimer*>().size(), 1);
    p->arreter();
    // arreter() removes the timer at once rather than just pausing it, so demarrer() has to create
    // a new one.
    EXPECT_TRUE(p->findChildren<QTimer*>().isEmpty());
}
