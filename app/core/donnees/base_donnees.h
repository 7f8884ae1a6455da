#pragma once

#include "core/donnees/erreur_metier.h"
#include "core/donnees/parametres_connexion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// One row: column name to text or null, in select-list order. When two
// columns share a name, the later one wins.
class Ligne {
public:
    struct Colonnes;
    Ligne() = default;
    Ligne(std::shared_ptr<const Colonnes> colonnes, QList<QString> valeurs, QList<bool> nuls,
          QList<QByteArray> binaires = {});

    // The text of a column; empty for null or an unknown column.
    QString operator[](QStringView colonne) const { return texte(colonne); }
    QString texte(QStringView colonne) const;
    std::optional<QString> valeur(QStringView colonne) const;
    // The bytes as the server sent them: exact for binary columns, UTF-8 for the others.
    QByteArray octets(QStringView colonne) const;
    bool contient(QStringView colonne) const;
    bool estNul(QStringView colonne) const;

    int taille() const { return valeurs_.size(); }
    QString nomColonne(int i) const;
    std::optional<QString> valeurA(int i) const;
    QStringList nomsColonnes() const;

private:
    int indice(QStringView colonne) const;
    std::shared_ptr<const Colonnes> colonnes_;
    QList<QString> valeurs_;
    QList<bool> nuls_;
    QList<QByteArray> binaires_; // per column, filled only for binary columns
};
using Lignes = QList<Ligne>;

struct ResultatRequete {
    Lignes lignes;
    qint64 lignesAffectees = 0;
    qint64 dernierIdInsere = 0;
};

// A failure reported by the server or the client library.
class ErreurBaseDonnees : public std::runtime_error {
public:
    // No pooled connection came free in time.
    static constexpr unsigned attenteConnexionDepassee = 5900;

    ErreurBaseDonnees(unsigned code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code) {}
    unsigned code() const noexcept { return code_; }
    // Errors after which the server has already ended the transaction or the connection.
    bool transactionTerminee() const noexcept;
    // The connection can no longer be trusted: lost, killed, timed out, or any client-side failure.
    bool connexionPerdue() const noexcept;

private:
    unsigned code_;
};

// The connection was lost while the message carrying a transaction's COMMIT was in flight: the server may have
// committed it or not. Never replayed; a caller that knows what it wrote reads the outcome back (BaseDonnees::issueValidation).
class ErreurValidationIncertaine : public ErreurBaseDonnees {
public:
    // The lost session, to find its outcome.
    struct Session {
        QString serveur;     // "@@hostname:@@port" of its server
        QString adresse;     // the address it was reached at, "host:port" as dialled
        // Its server's life: its start (seconds since the epoch) and, on a node, its group identity (wsrep_gcomm_uuid).
        qint64 demarrage = 0;
        QString uuidGalera;
        unsigned long id = 0; // its CONNECTION_ID() in that life
        bool galera = false;
        QStringList noeuds; // its cluster's nodes' client addresses, as its node saw them
    };
    ErreurValidationIncertaine(const ErreurBaseDonnees& perte, Session s);
    const Session& session() const noexcept { return session_; }

private:
    Session session_;
};

// What became of a transaction whose COMMIT outcome was unknown.
enum class IssueValidation { enregistree, nonEnregistree, inconnue };

// What a person is told of a write whose COMMIT was lost: not recorded, or no server can tell (and where to look).
struct TextesIssue {
    QString nonEnregistree;
    QString inconnue;
};

class ConnexionUnique;

// Operation refused because no pool is open.
class ErreurBaseNonConnectee : public std::logic_error {
public:
    ErreurBaseNonConnectee() : std::logic_error("Base de données non connectée.") {}
};

// How the session reads quotes (its sql_mode).
struct ModeCitation {
    bool antislashOrdinaire = false; // NO_BACKSLASH_ESCAPES
    bool guillemetsNoms = false;     // ANSI_QUOTES: "..." is a name
};

// Writes the named parameters (":nom") of `sql` as literals, in one pass that
// skips quoted texts, quoted names and comments as the session reads them.
// `echapper` escapes a text. Date-times are written in UTC, the session's zone.
// Throws std::invalid_argument when a name has no value or a value has no literal (a list, a map).
QByteArray substituerParametres(const QString& sql, const QVariantMap& parametres,
                                const std::function<QByteArray(const QByteArray&)>& echapper,
                                ModeCitation mode = {});

struct ConnexionMysql;
class Pool;

// True when `sql` holds more than one statement for the server: a `;` outside
// quotes and comments followed by more text. A stored program's definition
// (CREATE … TRIGGER, PROCEDURE, FUNCTION or EVENT; BEGIN NOT ATOMIC) is one statement.
bool plusieursInstructions(const QByteArray& sql, ModeCitation mode = {});

// The pooled connection handed to a transaction's callback. START TRANSACTION,
// and a SAVEPOINT, go in the same message as the next statement.
class ConnexionTransaction {
public:
    ResultatRequete executer(const QString& sql, const QVariantMap& parametres = {});
    // Statements run in order in one message: the first error stops the
    // rest and is thrown. A CALL may only come last.
    QList<ResultatRequete> executerEnSuite(const QList<std::pair<QString, QVariantMap>>& instructions);
    // The callback's last statement, sent with the COMMIT (and the release of
    // named locks) in one message: nothing may be sent after it.
    ResultatRequete executerEtValider(const QString& sql, const QVariantMap& parametres = {});
    // executerEnSuite, then the COMMIT in the same message: the callback's last statements.
    QList<ResultatRequete> executerEnSuiteEtValider(const QList<std::pair<QString, QVariantMap>>& instructions);
    // executerEnSuite whose last statement is annulationSi's block: true when it rolled the transaction back, which is
    // then over (no COMMIT, no ROLLBACK, its named locks free); nothing may be sent after.
    bool executerEnSuiteSaufAnnulation(const QList<std::pair<QString, QVariantMap>>& instructions, QList<ResultatRequete>& resultats);
    // A block that, when `condition` holds on the server, rolls the transaction back and releases its named locks.
    static QString annulationSi(const QString& condition);
    // Statements that need no answer, sent with the COMMIT whichever way it goes.
    void envoyerAvecValidation(const QList<std::pair<QString, QVariantMap>>& instructions);
    // Reads sent in the message that carries the COMMIT, after every other statement: they see what the transaction
    // wrote. `reponses` gets their answers only once that message is answered, COMMIT included; a transaction rolled
    // back leaves it as it was.
    void lireAvecValidation(const QList<std::pair<QString, QVariantMap>>& lectures, QList<ResultatRequete>* reponses);
    // Work run once on this transaction after the callback's statements, just
    // before the COMMIT (which then goes on its own, or with envoyerAvecValidation's statements). `cle` names it: noted
    // again, nothing is added and the state noted first comes back, kept until then.
    template <class T> T& avantValidation(const void* cle, std::function<void(ConnexionTransaction&, T&)> travail)
    {
        for (const TravailAvantValidation& t : avantValidation_)
            if (t.cle == cle)
                return *static_cast<T*>(t.etat.get());
        auto etat = std::make_shared<T>();
        T* e = etat.get();
        avantValidation_.push_back({cle, etat, [e, travail = std::move(travail)](ConnexionTransaction& c) { travail(c, *e); }});
        return *e;
    }
    // This connection reaches a Galera node (`wsrep_on`).
    bool noeudGalera() const;

private:
    struct TravailAvantValidation {
        const void* cle;
        std::shared_ptr<void> etat;
        std::function<void(ConnexionTransaction&)> travail;
    };
    void travauxAvantValidation();
    std::vector<TravailAvantValidation> avantValidation_;
    friend class BaseDonnees;
    ConnexionTransaction(ConnexionMysql& c, std::function<ConnexionMysql&()> reprendre)
        : c_(&c), reprendre_(std::move(reprendre)) {}
    QList<ResultatRequete> envoyer(const QList<std::pair<QString, QVariantMap>>& instructions, bool valider);
    // Whether the server still has this connection's transaction open (one round trip).
    bool transactionOuverte();
    // COMMIT, with the release of named locks, in one message.
    void valider();
    ConnexionMysql* c_;
    // Another connection for the first statement when this one was found closed before it was sent.
    std::function<ConnexionMysql&()> reprendre_;
    QList<QByteArray> enAttente_; // savepoints sent with the next statement
    QList<std::pair<QString, QVariantMap>> avecValidation_;
    QList<std::pair<QString, QVariantMap>> lecturesValidation_;
    QList<ResultatRequete>* lecturesValidationReponses_ = nullptr;
    // The callback's last statements while work runs before the COMMIT: sent ahead of that work's first message, their
    // answers into `differeesReponses_`.
    QList<std::pair<QString, QVariantMap>> differees_;
    QList<ResultatRequete>* differeesReponses_ = nullptr;
    bool commencee_ = false;
    bool ecrit_ = false; // a statement other than a read was sent: a lost COMMIT leaves its outcome unknown
    bool validee_ = false;
    bool verrousNommes_ = false;
    bool verrousLiberes_ = false;
    bool annulee_ = false; // rolled back on the server by annulationSi's block
};

// One connection outside the pool (structure changes with another account). A
// statement outside a transaction runs again after a deadlock or a conflict, as
// the pool's lone statements do.
class ConnexionUnique {
public:
    explicit ConnexionUnique(const ParametresConnexion& p);
    ~ConnexionUnique();
    ResultatRequete executer(const QString& sql, const QVariantMap& parametres = {});

private:
    friend class BaseDonnees;
    explicit ConnexionUnique(std::unique_ptr<ConnexionMysql> c);
    std::unique_ptr<ConnexionMysql> c_;
};

class BaseDonnees {
public:
    static constexpr int tailleMaxPool = 6;
    static constexpr int delaiConnexionMs = 8000;
    // On a Galera node, the longest wait for a row lock (seconds) before the statement fails with 1205.
    static constexpr int attenteVerrouGaleraS = 8;

    BaseDonnees();
    ~BaseDonnees();
    BaseDonnees(const BaseDonnees&) = delete;
    BaseDonnees& operator=(const BaseDonnees&) = delete;

    // The process-wide service of the application.
    static BaseDonnees& instance();

    void connecter(const ParametresConnexion& p);
    void deconnecter();
    bool estConnectee() const;
    std::optional<ParametresConnexion> parametres() const;

    Lignes requete(const QString& sql, const QVariantMap& parametres = {});
    qint64 executer(const QString& sql, const QVariantMap& parametres = {});

    // Runs `f` on one connection between START TRANSACTION and COMMIT; any
    // error rolls back and is rethrown unchanged once the connection is back.
    template <class F> auto transaction(F&& f) -> std::invoke_result_t<F, ConnexionTransaction&>
    {
        using R = std::invoke_result_t<F, ConnexionTransaction&>;
        if constexpr (std::is_void_v<R>) {
            executerTransaction([&](ConnexionTransaction& c) { f(c); });
        } else {
            std::optional<R> valeur;
            executerTransaction([&](ConnexionTransaction& c) { valeur.emplace(f(c)); });
            return std::move(*valeur);
        }
    }

    // After an ErreurValidationIncertaine, on a new connection where that transaction is settled (its session ended
    // there by a KILL or by its server's restart) or on another node, `lire` reads what it recorded, warnings included:
    // the write's own result, or nullopt when its writes are not there (an ErreurMetier of its own when what it finds
    // is neither). Not recorded, or no server can tell (not found on a node while the lost one may still commit it):
    // an ErreurMetier with the matching text.
    template <class R>
    R relireIssue(const ErreurValidationIncertaine& e, const std::function<std::optional<R>(ConnexionUnique&)>& lire,
                  const TextesIssue& textes)
    {
        std::optional<R> r;
        const IssueValidation issue = issueValidation(e, [&](ConnexionUnique& c) {
            r = lire(c);
            return r.has_value();
        });
        if (issue == IssueValidation::enregistree)
            return std::move(*r);
        throw ErreurMetier(issue == IssueValidation::nonEnregistree ? textes.nonEnregistree : textes.inconnue);
    }
    // How long issueValidation waits for a lost session to end.
    static constexpr int attenteIssueS = 20;

private:
    IssueValidation issueValidation(const ErreurValidationIncertaine& e, const std::function<bool(ConnexionUnique&)>& enregistree);
    void executerTransaction(const std::function<void(ConnexionTransaction&)>& f);
    std::shared_ptr<Pool> poolOuvert() const;

    struct Etat;
    std::unique_ptr<Etat> d_;
};
