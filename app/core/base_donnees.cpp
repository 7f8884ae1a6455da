/*
 * Runs SQL text with named parameters on MySQL through a bounded pool of connections that threads
 * share. A call takes the current pool, borrows a connection for its own scope, writes the
 * parameters into the text as literals, sends it and copies the whole result into rows that
 * outlive the loan. A transaction keeps one connection from start to commit or rollback, while
 * separate calls may land on different ones. A connect must have succeeded first, otherwise these
 * calls throw. A connection found lost is closed on return instead of being reused.
 */
#include "core/base_donnees.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QWaitCondition>
#include <cmath>
#include <limits>
#include <mutex>
#include <mysql.h>
#include <errmsg.h>

// ---------------------------------------------------------------- Ligne

struct Ligne::Colonnes {
    QStringList noms;
    QHash<QString, int> indices; // a repeated name keeps its last position
};

Ligne::Ligne(std::shared_ptr<const Colonnes> colonnes, QList<QString> valeurs, QList<bool> nuls)
    : colonnes_(std::move(colonnes)), valeurs_(std::move(valeurs)), nuls_(std::move(nuls))
{
}

int Ligne::indice(QStringView colonne) const
{
    if (!colonnes_)
        return -1;
    // Small rows: a linear scan from the end beats hashing and keeps "later wins".
    const QStringList& noms = colonnes_->noms;
    // With columns id, libelle, id a lookup of id gives 2 on either path: the scan starts at the
    // end, and the hash was filled in order, a later insert replacing the earlier one.
    if (noms.size() <= 12) {
        for (int i = noms.size() - 1; i >= 0; --i)
            if (noms[i] == colonne)
                return i;
        return -1;
    }
    return colonnes_->indices.value(colonne.toString(), -1);
}

QString Ligne::texte(QStringView colonne) const
{
    // An absent column, NULL and empty text all come out as an empty string; valeur tells NULL
    // from empty, and contient tells an absent column from NULL.
    const int i = indice(colonne);
    return i < 0 || nuls_[i] ? QString() : valeurs_[i];
}

std::optional<QString> Ligne::valeur(QStringView colonne) const
{
    const int i = indice(colonne);
    if (i < 0 || nuls_[i])
        return std::nullopt;
    return valeurs_[i];
}

bool Ligne::contient(QStringView colonne) const { return indice(colonne) >= 0; }

bool Ligne::estNul(QStringView colonne) const
{
    const int i = indice(colonne);
    return i < 0 || nuls_[i];
}

QString Ligne::nomColonne(int i) const { return colonnes_ ? colonnes_->noms.value(i) : QString(); }

std::optional<QString> Ligne::valeurA(int i) const
{
    if (i < 0 || i >= valeurs_.size() || nuls_[i])
        return std::nullopt;
    return valeurs_[i];
}

QStringList Ligne::nomsColonnes() const { return colonnes_ ? colonnes_->noms : QStringList(); }

// ---------------------------------------------------------------- errors

bool ErreurBaseDonnees::transactionTerminee() const noexcept
{
    // Deadlock, lock-wait time-out (rolled back by the server or not, the
    // caller's transaction can no longer be trusted) and lost connections.
    return code_ == 1213 || code_ == 1205 || connexionPerdue();
}

bool ErreurBaseDonnees::connexionPerdue() const noexcept
{
    return code_ == CR_SERVER_GONE_ERROR || code_ == CR_SERVER_LOST || code_ == CR_CONNECTION_ERROR
        || code_ == CR_CONN_HOST_ERROR || code_ == 2055 /* lost, system error */ || code_ == 1927 /* killed */;
}

// ---------------------------------------------------------------- parameters

namespace {

bool estCaractereNom(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

QByteArray litteral(const QVariant& v, const std::function<QByteArray(const QByteArray&)>& echapper,
                    const QString& nom)
{
    // In Qt 6 a variant that holds a null QString is not itself null, so it is written as ''; pass
    // an invalid QVariant to store NULL.
    if (!v.isValid() || v.isNull())
        return QByteArrayLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("TRUE") : QByteArrayLiteral("FALSE");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // NaN and infinity have no SQL literal. The throw comes before anything is sent, so the
        // connection stays usable and goes back to the pool.
        if (!std::isfinite(d))
            throw std::invalid_argument("Paramètre :" + nom.toStdString() + " : nombre non fini");
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return '\'' + v.toDate().toString(Qt::ISODate).toLatin1() + '\'';
    case QMetaType::QDateTime:
        // The clock fields are written as they stand, without zone conversion or milliseconds.
        // Sessions run at +00:00, so pass a UTC value if it must agree with the server's clock
        // functions.
        return '\'' + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + '\'';
    case QMetaType::QString:
        return '\'' + echapper(v.toString().toUtf8()) + '\'';
    case QMetaType::QByteArray:
        return '\'' + echapper(v.toByteArray()) + '\'';
    default:
        if (v.canConvert<QString>())
            return '\'' + echapper(v.toString().toUtf8()) + '\'';
        throw std::invalid_argument("Paramètre :" + nom.toStdString() + " : type non pris en charge");
    }
}

} // namespace

// One pass over the text: quoted parts and comments are stepped over, and a :name elsewhere is
// replaced. Inserted values are not scanned again, so a value that contains :x stays text. For "a
// = :x" with x at 5, the colon is at index 4, "a = " is copied, 5 is appended and copying resumes
// at 6.
QByteArray substituerParametres(const QString& sql, const QVariantMap& parametres,
                                const std::function<QByteArray(const QByteArray&)>& echapper)
{
    if (parametres.isEmpty()) // no map: the text goes as written
        return sql.toUtf8();
    QByteArray sortie;
    sortie.reserve(sql.size() + 32 * parametres.size());
    const qsizetype n = sql.size();
    qsizetype debut = 0; // start of the text not yet copied
    qsizetype i = 0;
    auto copier = [&](qsizetype jusqua) {
        if (jusqua > debut)
            sortie += QStringView(sql).mid(debut, jusqua - debut).toUtf8();
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // Quoted text or name: up to the closing quote; a doubled quote or
            // a backslash (not in names) does not close it.
            ++i;
            while (i < n) {
                if (c != u'`' && sql[i] == u'\\') {
                    i += 2;
                    continue;
                }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps over the closing quote. Without one, i may pass n, which ends the outer loop
            // and leaves the tail to the final copy.
            ++i;
        } else if (c == u'#' || (c == u'-' && i + 2 < n && sql[i + 1] == u'-' && sql[i + 2].isSpace())
                   || (c == u'-' && i + 2 == n && sql[i + 1] == u'-')) {
            // Two dashes open a comment only before white space or at the end of the text, so 5--3
            // stays an expression.
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fin = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == u':' && i + 1 < n && estCaractereNom(sql[i + 1])
                   && !(i > 0 && (sql[i - 1] == u':' || estCaractereNom(sql[i - 1])))) {
            // A name must follow the colon, and neither a colon nor a name character may precede
            // it, so @n:=1 and a::b pass unchanged.
            qsizetype j = i + 1;
            while (j < n && estCaractereNom(sql[j]))
                ++j;
            const QString nom = sql.mid(i + 1, j - i - 1);
            auto it = parametres.constFind(nom);
            if (it == parametres.constEnd())
                throw std::invalid_argument("Paramètre manquant : :" + nom.toStdString());
            copier(i);
            sortie += litteral(*it, echapper, nom);
            debut = i = j;
        } else {
            ++i;
        }
    }
    copier(n);
    return sortie;
}

// ---------------------------------------------------------------- connections

struct ConnexionMysql {
    MYSQL* mysql = nullptr;
    QElapsedTimer inactive; // since it went back to the pool

    ~ConnexionMysql()
    {
        if (mysql)
            mysql_close(mysql);
    }

    [[noreturn]] void echec()
    {
        throw ErreurBaseDonnees(mysql_errno(mysql), QString::fromUtf8(mysql_error(mysql)));
    }

    QByteArray echapper(const QByteArray& s)
    {
        // The client library requires two bytes per input byte plus a final zero. Escaping needs
        // the handle because it depends on the connection's character set.
        QByteArray r(s.size() * 2 + 1, Qt::Uninitialized);
        const unsigned long n = mysql_real_escape_string(mysql, r.data(), s.constData(), s.size());
        r.truncate(static_cast<qsizetype>(n));
        return r;
    }

    ResultatRequete executer(const QString& sql, const QVariantMap& parametres)
    {
        const QByteArray texte = substituerParametres(
            sql, parametres, [this](const QByteArray& s) { return echapper(s); });
        if (mysql_real_query(mysql, texte.constData(), texte.size()) != 0)
            echec();
        ResultatRequete r;
        // Copies the whole result to the client, so a very large one takes its full size in
        // memory.
        MYSQL_RES* res = mysql_store_result(mysql);
        if (res) {
            const unsigned nb = mysql_num_fields(res);
            auto colonnes = std::make_shared<Ligne::Colonnes>();
            MYSQL_FIELD* champs = mysql_fetch_fields(res);
            for (unsigned k = 0; k < nb; ++k) {
                colonnes->noms << QString::fromUtf8(champs[k].name, champs[k].name_length);
                colonnes->indices.insert(colonnes->noms.last(), int(k));
            }
            std::shared_ptr<const Ligne::Colonnes> partage = colonnes;
            r.lignes.reserve(static_cast<qsizetype>(mysql_num_rows(res)));
            while (MYSQL_ROW row = mysql_fetch_row(res)) {
                // Lengths belong to the row just fetched and are needed because a value may
                // contain zero bytes. A null pointer in row is SQL NULL, kept in nuls to tell it
                // from empty text.
                const unsigned long* longueurs = mysql_fetch_lengths(res);
                QList<QString> valeurs(nb);
                QList<bool> nuls(nb, false);
                for (unsigned k = 0; k < nb; ++k) {
                    if (row[k])
                        valeurs[k] = QString::fromUtf8(row[k], qsizetype(longueurs[k]));
                    else
                        nuls[k] = true;
                }
                r.lignes.append(Ligne(partage, std::move(valeurs), std::move(nuls)));
            }
            mysql_free_result(res);
        } else if (mysql_field_count(mysql) != 0) {
            // No result although columns were expected means the read failed; without columns the
            // statement simply returns no rows, as an UPDATE does.
            echec();
        } else {
            const my_ulonglong n = mysql_affected_rows(mysql);
            // The library reports an error as the unsigned -1, turned into 0 here; larger counts
            // are capped to fit qint64. No found-rows flag is set on connecting, so an UPDATE does
            // not count a row it leaves as it was.
            r.lignesAffectees = n == static_cast<my_ulonglong>(-1) ? 0
                : n > static_cast<my_ulonglong>(std::numeric_limits<qint64>::max())
                ? std::numeric_limits<qint64>::max()
                : static_cast<qint64>(n);
            const my_ulonglong id = mysql_insert_id(mysql);
            r.dernierIdInsere = id > static_cast<my_ulonglong>(std::numeric_limits<qint64>::max())
                ? std::numeric_limits<qint64>::max()
                : static_cast<qint64>(id);
        }
        // Further result sets (procedures) are read and dropped.
        while (mysql_more_results(mysql)) {
            // Results left unread would make the next statement on this connection fail as out of
            // sync. A positive return is an error, -1 means no more results.
            if (mysql_next_result(mysql) > 0)
                echec();
            if (MYSQL_RES* autre = mysql_store_result(mysql))
                mysql_free_result(autre);
        }
        return r;
    }
};

namespace {

// Library initialisation is not thread-safe, so it must run once before threads open connections
// side by side.
std::once_flag initialisationClient;

std::unique_ptr<ConnexionMysql> ouvrirConnexion(const ParametresConnexion& p)
{
    std::call_once(initialisationClient, [] { mysql_library_init(0, nullptr, nullptr); });
    auto c = std::make_unique<ConnexionMysql>();
    c->mysql = mysql_init(nullptr);
    if (!c->mysql)
        throw ErreurBaseDonnees(CR_OUT_OF_MEMORY, QStringLiteral("Mémoire insuffisante"));
    const unsigned delai = BaseDonnees::delaiConnexionMs / 1000;
    mysql_options(c->mysql, MYSQL_OPT_CONNECT_TIMEOUT, &delai);
    mysql_options(c->mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Run by the client on connecting, so sessions share one character set, collation and UTC
    // clock.
    mysql_options(c->mysql, MYSQL_INIT_COMMAND, "SET NAMES utf8mb4 COLLATE utf8mb4_general_ci, time_zone = '+00:00'");
    if (p.secure) {
        const my_bool oui = 1;
        mysql_options(c->mysql, MYSQL_OPT_SSL_ENFORCE, &oui);
    }
    const QByteArray hote = p.host.toUtf8(), utilisateur = p.user.toUtf8(),
                     motDePasse = p.password.toUtf8(), base = p.database.toUtf8();
    if (!mysql_real_connect(c->mysql, hote.isEmpty() ? nullptr : hote.constData(),
                            utilisateur.constData(), motDePasse.constData(),
                            base.isEmpty() ? nullptr : base.constData(),
                            static_cast<unsigned>(p.port), nullptr, 0))
        c->echec();
    // This client library does not refuse a server without TLS by itself.
    if (p.secure && !mysql_get_ssl_cipher(c->mysql))
        throw ErreurBaseDonnees(CR_SSL_CONNECTION_ERROR,
                                QStringLiteral("TLS/SSL error: SSL is required, but the server does not support it"));
    return c;
}

} // namespace


// ---------------------------------------------------------------- pool

class Pool {
public:
    explicit Pool(ParametresConnexion p) : parametres_(std::move(p)) {}
    ~Pool() { fermer(); }

    const ParametresConnexion& parametres() const { return parametres_; }

    // Order of choice: the most recently returned idle connection, then a new one while below
    // tailleMaxPool, then a wait, without time limit, until one is given back or the pool closes.
    // The tests are repeated after a wait, since another thread may have been quicker.
    std::unique_ptr<ConnexionMysql> emprunter()
    {
        QMutexLocker l(&mutex_);
        for (;;) {
            if (ferme_)
                throw ErreurBaseNonConnectee();
            if (!libres_.empty()) {
                auto c = std::move(libres_.back());
                libres_.pop_back();
                // A connection idle for long may have been dropped by the server.
                if (c->inactive.isValid() && c->inactive.elapsed() > 60000) {
                    // The ping is a network exchange, so it runs without the lock. The connection
                    // is already out of libres_, so no other thread can take it, and it still
                    // counts in ouvertes_ until found dead.
                    l.unlock();
                    const bool vivante = mysql_ping(c->mysql) == 0;
                    l.relock();
                    if (!vivante) {
                        --ouvertes_;
                        c.reset();
                        continue;
                    }
                }
                return c;
            }
            if (ouvertes_ < BaseDonnees::tailleMaxPool) {
                // The place is counted before the lock is released, otherwise two threads could
                // both open the last allowed connection.
                ++ouvertes_;
                l.unlock();
                try {
                    return ouvrirConnexion(parametres_);
                } catch (...) {
                    l.relock();
                    --ouvertes_;
                    libre_.wakeOne();
                    throw;
                }
            }
            libre_.wait(&mutex_);
        }
    }

    // Counterpart of emprunter, to be called once per loan; a missed call leaves ouvertes_ too
    // high and borrowers waiting for a place that does not come free. A dropped connection is
    // closed outside the lock because closing may talk to the server.
    void rendre(std::unique_ptr<ConnexionMysql> c, bool garder)
    {
        QMutexLocker l(&mutex_);
        if (ferme_ || !garder) {
            --ouvertes_;
            l.unlock();
            c.reset();
            QMutexLocker l2(&mutex_);
            libre_.wakeOne();
            return;
        }
        c->inactive.start();
        libres_.push_back(std::move(c));
        libre_.wakeOne();
    }

    void fermer()
    {
        // Declared outside the locked block so that the idle connections are closed after the
        // mutex is released. Borrowed ones are not touched: ferme_ makes rendre close them when
        // they come back.
        std::vector<std::unique_ptr<ConnexionMysql>> aFermer;
        {
            QMutexLocker l(&mutex_);
            ferme_ = true;
            ouvertes_ -= int(libres_.size());
            aFermer.swap(libres_);
            libre_.wakeAll();
        }
    }

private:
    ParametresConnexion parametres_;
    QMutex mutex_;
    QWaitCondition libre_;
    std::vector<std::unique_ptr<ConnexionMysql>> libres_;
    // Counts idle, lent and still opening connections together, so it can exceed libres_.size().
    int ouvertes_ = 0;
    bool ferme_ = false;
};

namespace {

// Borrows a connection for one scope and always gives it back.
class Emprunt {
public:
    explicit Emprunt(std::shared_ptr<Pool> pool) : pool_(std::move(pool)), c_(pool_->emprunter()) {}
    ~Emprunt() { pool_->rendre(std::move(c_), garder_); }
    ConnexionMysql& operator*() { return *c_; }
    void jeter() { garder_ = false; }

    template <class F> auto executer(F&& f)
    {
        try {
            return f(*c_);
        } catch (const ErreurBaseDonnees& e) {
            // Other errors, such as a duplicate key, leave the connection usable, so it is kept.
            if (e.connexionPerdue())
                jeter();
            throw;
        }
    }

private:
    // Must stay before c_: members are built in declaration order and c_ borrows through pool_.
    // Holding a share also keeps the pool alive until the loan is returned, even after
    // deconnecter.
    std::shared_ptr<Pool> pool_;
    std::unique_ptr<ConnexionMysql> c_;
    bool garder_ = true;
};

} // namespace

// ---------------------------------------------------------------- BaseDonnees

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

std::shared_ptr<Pool> BaseDonnees::poolOuvert() const
{
    QMutexLocker l(&d_->mutex);
    if (!d_->pool)
        throw ErreurBaseNonConnectee();
    // A shared copy: the pool survives a deconnecter that happens meanwhile, though it then
    // refuses new loans.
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

// The old pool is closed first, so a failed attempt leaves the object disconnected, not back on
// its former server. The new pool is published after SELECT 1 has succeeded, and that first
// connection stays in it for reuse.
void BaseDonnees::connecter(const ParametresConnexion& p)
{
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
        // Later callers find null at once, and the closing itself runs without this mutex.
        pris.swap(d_->pool);
    }
    if (pris)
        pris->fermer();
}

// Two calls in a row may use different connections, so session state such as LAST_INSERT_ID() or a
// user variable must not be expected to carry over.
Lignes BaseDonnees::requete(const QString& sql, const QVariantMap& parametres)
{
    Emprunt e(poolOuvert());
    return e.executer([&](ConnexionMysql& c) { return c.executer(sql, parametres).lignes; });
}

qint64 BaseDonnees::executer(const QString& sql, const QVariantMap& parametres)
{
    Emprunt e(poolOuvert());
    // The generated id is dropped here; inside a transaction, ConnexionTransaction::executer
    // returns it as dernierIdInsere.
    return e.executer([&](ConnexionMysql& c) { return c.executer(sql, parametres).lignesAffectees; });
}

ResultatRequete ConnexionTransaction::executer(const QString& sql, const QVariantMap& parametres)
{
    // Looks at the statement text, not at parameter values. A false match, say in a comment, costs
    // one extra release.
    if (!verrousNommes_ && sql.contains(QLatin1String("GET_LOCK"), Qt::CaseInsensitive))
        verrousNommes_ = true;
    return c_.executer(sql, parametres);
}

// A normal return of f commits and an exception rolls back. f must work through the
// ConnexionTransaction it receives: calls on BaseDonnees from inside it borrow another connection
// and take no part in this transaction. It must not keep the reference, which ends with the call.
void BaseDonnees::executerTransaction(const std::function<void(ConnexionTransaction&)>& f)
{
    std::exception_ptr erreur;
    {
        Emprunt e(poolOuvert());
        ConnexionTransaction tx(*e);
        try {
            e.executer([&](ConnexionMysql& c) { return c.executer(QStringLiteral("START TRANSACTION"), {}); });
            f(tx);
            e.executer([&](ConnexionMysql& c) { return c.executer(QStringLiteral("COMMIT"), {}); });
        } catch (...) {
            // Saved first, since the ROLLBACK below may throw too; the caller gets the original
            // error.
            erreur = std::current_exception();
            try {
                (*e).executer(QStringLiteral("ROLLBACK"), {});
            } catch (...) {
                e.jeter(); // a connection that cannot roll back is not reused
            }
        }
        // Named locks belong to the session and survive both COMMIT and ROLLBACK, so the next
        // borrower would inherit them.
        if (tx.verrousNommes_) {
            try {
                (*e).executer(QStringLiteral("SELECT RELEASE_ALL_LOCKS()"), {});
            } catch (...) {
                e.jeter();
            }
        }
    } // the connection is back in the pool before the error is passed on
    if (erreur)
        std::rethrow_exception(erreur);
}

// Opened outside the pool: not counted against tailleMaxPool, not pinged after idling, and closed
// with the object.
ConnexionUnique::ConnexionUnique(const ParametresConnexion& p) : c_(ouvrirConnexion(p)) {}
ConnexionUnique::~ConnexionUnique() = default;

ResultatRequete ConnexionUnique::executer(const QString& sql, const QVariantMap& parametres)
{
    return c_->executer(sql, parametres);
}
