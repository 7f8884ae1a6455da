#include "core/donnees/base_donnees.h"

#include "core/donnees/instructions_sql.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/pool_connexions.h"
#include "core/donnees/usages_base.h"

#include <QMutex>
#include <QRegularExpression>

#include <atomic>
#include <utility>

namespace {
std::atomic<ObservateurUsagesBase> observateurUsage{nullptr};
thread_local bool travailInterne = false;
} // namespace

void noterUsageConnexion(const void* connexion)
{
    if (const ObservateurUsagesBase o = observateurUsage.load(std::memory_order_acquire))
        o(connexion);
}

TravailInterne::TravailInterne() : precedent_(std::exchange(travailInterne, true)) {}
TravailInterne::~TravailInterne() { travailInterne = precedent_; }
bool TravailInterne::enCours() { return travailInterne; }

struct BaseDonnees::Etat {
    mutable QMutex mutex;
    std::shared_ptr<Pool> pool;
};

BaseDonnees::BaseDonnees() : d_(std::make_unique<Etat>()) {}
BaseDonnees::~BaseDonnees() { deconnecter(); }

BaseDonnees& BaseDonnees::instance()
{
    static BaseDonnees* unique = new BaseDonnees(); // never freed, as the process's service
    return *unique;
}

void observerUsagesBase(ObservateurUsagesBase observateur) { observateurUsage.store(observateur, std::memory_order_release); }

std::shared_ptr<Pool> BaseDonnees::poolOuvert() const
{
    noterUsageConnexion(this);
    QMutexLocker l(&d_->mutex);
    if (!d_->pool)
        throw ErreurBaseNonConnectee();
    return d_->pool;
}

bool BaseDonnees::estConnectee() const
{
    QMutexLocker l(&d_->mutex);
    return bool(d_->pool);
}

std::optional<ParametresConnexion> BaseDonnees::parametres() const
{
    QMutexLocker l(&d_->mutex);
    if (!d_->pool)
        return std::nullopt;
    return d_->pool->parametres();
}

void BaseDonnees::connecter(const ParametresConnexion& p)
{
    noterUsageConnexion(this);
    deconnecter();
    auto pool = std::make_shared<Pool>(p);
    {
        Emprunt e(pool); // closes the new pool on failure through its destructor
        e.executer([](ConnexionMysql& c) { return c.executer(QStringLiteral("SELECT 1"), {}); });
    }
    QMutexLocker l(&d_->mutex);
    d_->pool = std::move(pool);
}

void BaseDonnees::deconnecter()
{
    std::shared_ptr<Pool> pris;
    {
        QMutexLocker l(&d_->mutex);
        pris.swap(d_->pool);
    }
    if (pris)
        pris->fermer();
}

namespace {

// A lone statement is a transaction of its own: a deadlock, a lock wait or a
// cluster's certification conflict that ended it left nothing, so it runs again,
// a read as a write (on a cluster another node's structure change takes a read's
// table from under it); a CALL commits its statements one by one: never.
template <class P> ResultatRequete instructionSeule(const P& pool, const QString& sql, const QVariantMap& parametres)
{
    const auto une = [&] {
        Emprunt e(pool());
        return e.executer([&](ConnexionMysql& c) { return c.executer(sql, parametres); });
    };
    if (appelDeProcedure(sql))
        return une();
    return reessayerSiInterblocage(une);
}

// A lone row write (INSERT, UPDATE, DELETE, REPLACE, LOAD DATA): it runs as a transaction of its own, in one
// message with its START TRANSACTION and COMMIT, so that the restore's barrier stops it as it stops every transaction.
// Reads, structure changes (which commit by themselves) and the rest go alone as before.
bool ecritureDeLignes(const QString& sql)
{
    static const QRegularExpression ecriture(QStringLiteral("^\\s*(?:INSERT|UPDATE|DELETE|REPLACE|LOAD)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return ecriture.match(sql).hasMatch();
}

ResultatRequete ecritureSeule(BaseDonnees& base, const QString& sql, const QVariantMap& parametres)
{
    return reessayerSiInterblocage([&] {
        return base.transaction([&](ConnexionTransaction& tx) { return tx.executerEtValider(sql, parametres); });
    });
}

} // namespace

Lignes BaseDonnees::requete(const QString& sql, const QVariantMap& parametres)
{
    if (ecritureDeLignes(sql))
        return ecritureSeule(*this, sql, parametres).lignes;
    return instructionSeule([this] { return poolOuvert(); }, sql, parametres).lignes;
}

qint64 BaseDonnees::executer(const QString& sql, const QVariantMap& parametres)
{
    if (ecritureDeLignes(sql))
        return ecritureSeule(*this, sql, parametres).lignesAffectees;
    return instructionSeule([this] { return poolOuvert(); }, sql, parametres).lignesAffectees;
}

ResultatRequete ConnexionUnique::executer(const QString& sql, const QVariantMap& parametres)
{
    noterUsageConnexion(this);
    const auto une = [&] { return c_->executer(sql, parametres); };
    // Outside a transaction a statement is one of its own, as in BaseDonnees::executer:
    // a deadlock or a cluster's conflict (a node's replicated structure change aborts
    // one too) left nothing, so it runs again. Inside one, or a CALL: never.
    const unsigned etat = c_->mysql->server_status;
    if ((etat & SERVER_STATUS_IN_TRANS) || !(etat & SERVER_STATUS_AUTOCOMMIT) || appelDeProcedure(sql))
        return une();
    return reessayerSiInterblocage(une);
}
