#pragma once

#include "core/donnees/base_donnees.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>
#include <limits>
#include <memory>
#include <mysql.h>
#include <vector>

class QElapsedTimer;

// One Connector/C connection: its session, its statements sent in one message (guarded
// on a Galera node) and their results read as rows.
struct ConnexionMysql {
    // On a Galera node a transaction starts with these three statements, and ends with validationGalera then
    // retourAutocommit, or a ROLLBACK then retourAutocommit (textesGardes).
    static constexpr const char* debutTransactionGalera[3] = {"SET autocommit = 0", "START TRANSACTION",
                                                              "SAVEPOINT corvelle_transaction"};
    static constexpr const char* validationGalera =
        "BEGIN NOT ATOMIC DECLARE EXIT HANDLER FOR 1305 SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = "
        "'Transaction interrompue par le cluster'; IF @@in_transaction = 0 THEN SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
        "MESSAGE_TEXT = 'Transaction interrompue par le cluster'; END IF; RELEASE SAVEPOINT corvelle_transaction; COMMIT; END";
    static constexpr const char* retourAutocommit = "SET autocommit = 1";
    // annulationSi's block ends so.
    static constexpr const char* finAnnulation = "THEN ROLLBACK; SET autocommit = 1; DO RELEASE_ALL_LOCKS(); END IF; END";
    MYSQL* mysql = nullptr;
    QString hote;
    int port = 0;
    QByteArray base; // the settings' database, again after a reset
    int delaiLectureS = 0;
    bool guillemetsNoms = false; // ANSI_QUOTES in the session's sql_mode
    bool suiviEtat = false;      // the server reports changes of session state
    bool etatModifie = false;    // the session may differ from its settings
    bool verrousNommes = false;  // named locks may be held
    bool rienEnvoye = false;     // the last statement failed before reaching the server
    bool douteuse = false;       // a statement after a COMMIT failed: never lent again
    // A Galera node (`wsrep_on`): a transaction's statements are guarded in their messages (envoyer).
    bool noeudGalera = false;
    QString serveur; // the server reached, as "@@hostname:@@port"
    // Its life, read when the connection opens: its start (seconds since the epoch), and on a node its group identity.
    qint64 demarrage = 0;
    QString uuidGalera;
    // On a Galera node, as it saw its cluster when this connection opened: the nodes' client addresses.
    QStringList noeudsCluster;
    // The column names of the last result, shared with the next one that has the same.
    std::shared_ptr<const Ligne::Colonnes> dernieresColonnes;
    std::vector<QByteArray> nomsBruts;
    QList<bool> aucunNul;

    ~ConnexionMysql();
    QString message(unsigned code, const QString& brut, qint64 dureeMs) const;
    [[noreturn]] void echec(qint64 dureeMs = -1);
    ModeCitation mode() const
    {
        return {(mysql->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES) != 0, guillemetsNoms};
    }
    // Reads the server's report of a session change (sql_mode comes as a name, value pair).
    void noterEtat();
    QByteArray echapper(const QByteArray& s);
    // A caller's statement, its values written in: refused when it would send two statements.
    QByteArray texteUnique(const QString& sql, const QVariantMap& parametres);
    ResultatRequete executer(const QString& sql, const QVariantMap& parametres);
    // Sends the statements in one message; the server runs them in order and
    // stops at the first error, which is thrown. Returns the result of each
    // (a procedure's further result sets, last statement only, are dropped).
    // `reussies` counts the statements that succeeded; an error after the
    // first `strictes` of them is not thrown but leaves the connection to be dropped.
    // On a Galera node, the statements before `finTransaction` belong to an open
    // transaction: each one after the first is guarded (textesGardes).
    QList<ResultatRequete> envoyer(const QByteArrayList& textes, int* reussies = nullptr,
                                   int strictes = std::numeric_limits<int>::max(), int finTransaction = 0);
    // The names of a result's columns: those of the last result when they are the same.
    std::shared_ptr<const Ligne::Colonnes> colonnesDe(const MYSQL_FIELD* champs, unsigned nb);
    // The statements of a Galera node's open transaction, each after the first guarded.
    QByteArrayList textesGardes(const QByteArrayList& textes, int finTransaction, QList<int>& texteDe) const;
    void lireResultat(ResultatRequete& r, const QElapsedTimer& duree);
    // Sets the session up: character set, UTC, tracking of its changes, quoting mode.
    void preparerSession();
    // On a Galera node: refuses it unless ready and in the primary component; notes its cluster's nodes.
    void verifierNoeudPret();
    // Before it is lent again: a close or an error the server sent while it was
    // idle is already in the socket, so a look costs no round trip (a ping only then).
    bool saine();
    // Back to the session's settings when a caller may have changed them
    // (variables, sql_mode, temporary tables, locks, an open transaction).
    bool remettreEnEtat();
};

// A connection open and set up (character set, UTC, READ COMMITTED, TLS as asked). A Galera node that is not ready
// (joining, or outside the primary component) is refused with a French text naming the cause.
std::unique_ptr<ConnexionMysql> ouvrirConnexion(const ParametresConnexion& p);

// The server's code for a Galera node that cannot serve ("WSREP has not yet prepared node for application use").
inline constexpr unsigned noeudNonPret = 1047;
