#include "core/donnees/connexion_mysql.h"

#include "core/donnees/colonnes_ligne.h"
#include "core/donnees/erreurs_base_donnees.h"
#include "core/donnees/instructions_sql.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <errmsg.h>
#include <mutex>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace {

// The session's settings, sent on connection and again after each reset. With
// the tracking on, the server flags every change of session state and reports sql_mode.
const char sessionDeBase[] = "SET NAMES utf8mb4 COLLATE utf8mb4_general_ci, time_zone = '+00:00'";
const char suiviSession[] = ", session_track_state_change = ON, session_track_system_variables = 'sql_mode'";
constexpr unsigned variableInconnue = 1193;

bool colonneBinaire(const MYSQL_FIELD& f)
{
    if (f.charsetnr != 63)
        return false;
    switch (f.type) {
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY:
        return true;
    default:
        return false;
    }
}

// Something arrived on an idle connection: the server closed it or sent an error.
bool donneesEnAttente(MYSQL* m)
{
    const my_socket s = mysql_get_socket(m);
#ifdef Q_OS_WIN
    WSAPOLLFD p{};
    p.fd = s;
    p.events = POLLRDNORM;
    return WSAPoll(&p, 1, 0) != 0;
#else
    pollfd p{};
    p.fd = int(s);
    p.events = POLLIN;
    return ::poll(&p, 1, 0) != 0;
#endif
}

// What the server's state tracking does not report: user variables set by a
// SELECT, named locks and table locks. A lone `@` counts, even quoted.
bool changeLaSessionSansLeDire(const QString& sql)
{
    // One pass: every statement goes through here.
    const QStringView t(sql);
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'@') {
            // A system variable read (@@nom) changes nothing; a SET of one is reported.
            if (t[i + 1] == u'@') {
                ++i;
                continue;
            }
            return true;
        }
        // Letters in lower case; the second one first, before the whole word.
        const char16_t c1 = c | 0x20, c2 = t[i + 1].unicode() | 0x20;
        if (c1 == u'g' && c2 == u'e' && t.sliced(i).startsWith(QLatin1String("GET_LOCK"), Qt::CaseInsensitive))
            return true;
        if (c1 == u'l' && c2 == u'o' && t.sliced(i).startsWith(QLatin1String("LOCK TABLE"), Qt::CaseInsensitive))
            return true;
    }
    return !t.isEmpty() && t.back() == u'@';
}

enum class ChangementSession { aucun, verrouNomme, autre };

// What changeLaSessionSansLeDire found, outside the statement's quoted texts: a `@` only in a literal (a named lock's
// name) changes nothing; a GET_LOCK with no variable nor table lock only takes a named lock.
ChangementSession changementHorsTextes(const QString& sql)
{
    static const QRegularExpression textes(QStringLiteral("'(?:[^'\\\\]|\\\\.|'')*'"));
    const QString hors = QString(sql).remove(textes);
    if (hors.contains(u'@') || hors.contains(QLatin1String("LOCK TABLE"), Qt::CaseInsensitive))
        return ChangementSession::autre;
    return hors.contains(QLatin1String("GET_LOCK"), Qt::CaseInsensitive) ? ChangementSession::verrouNomme
                                                                          : ChangementSession::aucun;
}

} // namespace

ConnexionMysql::~ConnexionMysql()
{
    if (mysql)
        mysql_close(mysql);
}

QString ConnexionMysql::message(unsigned code, const QString& brut, qint64 dureeMs) const
{
    switch (code) {
    case CR_SERVER_LOST:
    case CR_SERVER_GONE_ERROR:
        if (dureeMs >= 0 && dureeMs >= delaiLectureS * 1000LL - 250)
            return QStringLiteral("Le serveur MySQL n'a pas répondu en %1 s : opération abandonnée (%2).")
                .arg(delaiLectureS).arg(brut);
        return QStringLiteral("La connexion au serveur MySQL a été perdue (%1).").arg(brut);
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
        return QStringLiteral("Serveur MySQL injoignable sur %1:%2 (%3).").arg(hote).arg(port).arg(brut);
    case CR_UNKNOWN_HOST:
        return QStringLiteral("Serveur MySQL inconnu : %1 (%2).").arg(hote, brut);
    case CR_SSL_CONNECTION_ERROR:
        if (brut.contains(QLatin1String("Fingerprint")))
            return QStringLiteral("Le certificat du serveur MySQL ne correspond pas à l'empreinte des paramètres "
                                  "de connexion : connexion refusée (%1).").arg(brut);
        if (brut.contains(QLatin1String("does not support")))
            return QStringLiteral("Le serveur MySQL n'accepte pas les connexions chiffrées (TLS) : "
                                  "connexion refusée (%1).").arg(brut);
        if (brut.contains(QLatin1String("Validation of SSL server certificate failed")))
            return QStringLiteral("Le certificat du serveur MySQL n'est pas établi au nom de « %1 » : "
                                  "connexion refusée (%2).").arg(hote, brut);
        return QStringLiteral("Le certificat du serveur MySQL n'a pas pu être vérifié (certificat auto-signé, "
                              "expiré ou d'une autorité inconnue) : connexion refusée. Indiquez le fichier de "
                              "l'autorité de certification ou l'empreinte du certificat dans les paramètres de "
                              "connexion (%1).").arg(brut);
    default:
        return messageServeur(code, brut);
    }
}

void ConnexionMysql::echec(qint64 dureeMs)
{
    const unsigned code = mysql_errno(mysql);
    throw ErreurBaseDonnees(code, message(code, QString::fromUtf8(mysql_error(mysql)), dureeMs));
}

void ConnexionMysql::noterEtat()
{
    if (!(mysql->server_status & SERVER_SESSION_STATE_CHANGED))
        return;
    etatModifie = true;
    const char* d = nullptr;
    size_t l = 0;
    if (mysql_session_track_get_first(mysql, SESSION_TRACK_SYSTEM_VARIABLES, &d, &l) != 0)
        return;
    do {
        const QByteArray variable(d, qsizetype(l));
        if (mysql_session_track_get_next(mysql, SESSION_TRACK_SYSTEM_VARIABLES, &d, &l) != 0)
            break;
        if (variable.compare("sql_mode", Qt::CaseInsensitive) == 0)
            guillemetsNoms = QByteArray(d, qsizetype(l)).toUpper().split(',').contains("ANSI_QUOTES");
    } while (mysql_session_track_get_next(mysql, SESSION_TRACK_SYSTEM_VARIABLES, &d, &l) == 0);
}

QByteArray ConnexionMysql::echapper(const QByteArray& s)
{
    QByteArray r(s.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(mysql, r.data(), s.constData(), s.size());
    r.truncate(static_cast<qsizetype>(n));
    return r;
}

QByteArray ConnexionMysql::texteUnique(const QString& sql, const QVariantMap& parametres)
{
    const ModeCitation m = mode();
    QByteArray texte = substituerParametres(
        sql, parametres, [this](const QByteArray& s) { return echapper(s); }, m);
    const qsizetype fin = finInstruction(texte, m);
    // Values are escaped into their quotes; a text that would still send two statements is refused.
    if (fin < 0 && !definitionDeProgramme(texte))
        throw std::invalid_argument("Une requête ne doit contenir qu'une instruction.");
    if (fin >= 0)
        texte.truncate(fin); // a final `;` or comment would end the message's next statement
    // The quoted texts are looked at only when the plain search finds something.
    if (!suiviEtat)
        etatModifie = true;
    else if (changeLaSessionSansLeDire(sql)) {
        const ChangementSession c = changementHorsTextes(sql);
        if (c == ChangementSession::verrouNomme)
            verrousNommes = true;
        else if (c == ChangementSession::autre)
            etatModifie = true;
    }
    return texte;
}

ResultatRequete ConnexionMysql::executer(const QString& sql, const QVariantMap& parametres)
{
    rienEnvoye = false;
    return envoyer({texteUnique(sql, parametres)}).value(0);
}

QList<ResultatRequete> ConnexionMysql::envoyer(const QByteArrayList& textes, int* reussies, int strictes, int finTransaction)
{
    rienEnvoye = false;
    if (reussies)
        *reussies = 0;
    // The caller's statement of each of the server's, -1 for a guard; empty when they are the same.
    QList<int> texteDe;
    const QByteArray message = noeudGalera && finTransaction > 1 ? textesGardes(textes, finTransaction, texteDe).join(";\n")
        : textes.size() == 1                                     ? textes.first()
                                                                 : textes.join(";\n");
    const qsizetype envoyees = texteDe.isEmpty() ? textes.size() : texteDe.size();
    const auto texteDeRang = [&](qsizetype rang) { return texteDe.isEmpty() ? int(rang) : texteDe[rang]; };
    // The caller's statement at or after the server's `rang`: a check goes with the next one.
    const auto suivantDeRang = [&](qsizetype rang) {
        while (rang < envoyees && texteDeRang(rang) < 0)
            ++rang;
        return rang < envoyees ? texteDeRang(rang) : int(textes.size());
    };
    // Autocommit as a Galera node's transaction sets it is not a change of the caller's session.
    const auto etatDuPool = [&](qsizetype rang) {
        const int t = rang < envoyees ? texteDeRang(rang) : -1;
        return t >= 0
               && (textes[t] == debutTransactionGalera[0] || textes[t] == retourAutocommit || textes[t].endsWith(finAnnulation));
    };
    QElapsedTimer duree;
    duree.start();
    if (mysql_send_query(mysql, message.constData(), static_cast<unsigned long>(message.size())) != 0) {
        rienEnvoye = true;
        echec();
    }
    QList<ResultatRequete> r(textes.size());
    qsizetype rang = 0;
    // The statements that succeeded: every one before the server's next.
    const auto noterReussies = [&] {
        if (reussies)
            *reussies = suivantDeRang(rang);
    };
    if (mysql_read_query_result(mysql) != 0)
        echec(duree.elapsed());
    for (;;) {
        if (!etatDuPool(rang))
            noterEtat();
        if (rang < envoyees && texteDeRang(rang) >= 0) {
            const int t = texteDeRang(rang);
            lireResultat(r[t], duree);
        } else if (MYSQL_RES* autre = mysql_store_result(mysql)) {
            mysql_free_result(autre);
        }
        ++rang;
        noterReussies();
        if (!mysql_more_results(mysql))
            break;
        if (mysql_next_result(mysql) > 0) {
            if (reussies && *reussies >= strictes) {
                douteuse = true;
                break;
            }
            echec(duree.elapsed());
        }
    }
    return r;
}

std::shared_ptr<const Ligne::Colonnes> ConnexionMysql::colonnesDe(const MYSQL_FIELD* champs, unsigned nb)
{
    bool memes = dernieresColonnes && nomsBruts.size() == nb;
    for (unsigned k = 0; memes && k < nb; ++k)
        memes = QByteArrayView(champs[k].name, qsizetype(champs[k].name_length)) == nomsBruts[k];
    if (memes)
        return dernieresColonnes;
    auto colonnes = std::make_shared<Ligne::Colonnes>();
    colonnes->noms.reserve(nb);
    nomsBruts.clear();
    const bool index = nb > unsigned(Ligne::Colonnes::parcoursMax);
    for (unsigned k = 0; k < nb; ++k) {
        nomsBruts.emplace_back(champs[k].name, qsizetype(champs[k].name_length));
        colonnes->noms << QString::fromUtf8(nomsBruts.back());
        if (index)
            colonnes->indices.insert(colonnes->noms.last(), int(k));
    }
    dernieresColonnes = colonnes;
    return dernieresColonnes;
}

// A transaction aborted on a Galera node by a replicated write can let a
// statement of its message end without an error (one waiting in SLEEP or
// GET_LOCK, or a check below itself): the message's next statements then run
// outside it. So on a node a transaction runs with autocommit off, from a
// savepoint of its own (debutTransactionGalera): such statements are not
// committed one by one but open another transaction, which its COMMIT
// (validationGalera) refuses, its savepoint not there, with a conflict (1213,
// replayed) before the ROLLBACK undoes them. Every statement after the first,
// up to the COMMIT, is also preceded by a check that fails the same way once
// the transaction is gone; the last check, the savepoint and the COMMIT are one
// statement. A server that aborts a statement stops the message there.
QByteArrayList ConnexionMysql::textesGardes(const QByteArrayList& textes, int finTransaction, QList<int>& texteDe) const
{
    static const QByteArray garde = "IF @@in_transaction = 0 THEN SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
                                    "MESSAGE_TEXT = 'Transaction interrompue par le cluster'; END IF";
    static const QByteArray validationGardee = "BEGIN NOT ATOMIC " + garde + "; COMMIT; END";
    const auto debut = [](const QByteArray& t) {
        return t == debutTransactionGalera[0] || t == debutTransactionGalera[1] || t == debutTransactionGalera[2];
    };
    QByteArrayList envoyes;
    envoyes.reserve(textes.size() * 2);
    for (qsizetype i = 0; i < textes.size(); ++i) {
        const bool gardee = i > 0 && i < finTransaction && !debut(textes[i]) && !debut(textes[i - 1]) && textes[i] != validationGalera;
        if (gardee && textes[i] == "COMMIT") {
            envoyes << validationGardee;
        } else {
            if (gardee) {
                envoyes << garde;
                texteDe << -1;
            }
            envoyes << textes[i];
        }
        texteDe << int(i);
    }
    return envoyes;
}

void ConnexionMysql::lireResultat(ResultatRequete& r, const QElapsedTimer& duree)
{
    MYSQL_RES* res = mysql_store_result(mysql);
    if (res) {
        const unsigned nb = mysql_num_fields(res);
        MYSQL_FIELD* champs = mysql_fetch_fields(res);
        QVarLengthArray<bool, 32> binaire(nb, false);
        bool auMoinsUnBinaire = false;
        for (unsigned k = 0; k < nb; ++k) {
            binaire[k] = colonneBinaire(champs[k]);
            auMoinsUnBinaire = auMoinsUnBinaire || binaire[k];
        }
        const std::shared_ptr<const Ligne::Colonnes> partage = colonnesDe(champs, nb);
        r.lignes.reserve(static_cast<qsizetype>(mysql_num_rows(res)));
        // Rows without a null share one list of flags, kept for the next results; a null gives its row its own.
        if (aucunNul.size() != qsizetype(nb))
            aucunNul = QList<bool>(nb, false);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* longueurs = mysql_fetch_lengths(res);
            QList<QString> valeurs(nb);
            QList<bool> nuls = aucunNul;
            QList<QByteArray> binaires;
            if (auMoinsUnBinaire)
                binaires.resize(nb);
            for (unsigned k = 0; k < nb; ++k) {
                if (!row[k]) {
                    nuls[k] = true;
                    continue;
                }
                valeurs[k] = QString::fromUtf8(row[k], qsizetype(longueurs[k]));
                if (binaire[k])
                    binaires[k] = QByteArray(row[k], qsizetype(longueurs[k]));
            }
            r.lignes.append(Ligne(partage, std::move(valeurs), std::move(nuls), std::move(binaires)));
        }
        mysql_free_result(res);
    } else if (mysql_field_count(mysql) != 0) {
        echec(duree.elapsed());
    } else {
        const my_ulonglong n = mysql_affected_rows(mysql);
        r.lignesAffectees = n == static_cast<my_ulonglong>(-1) ? 0
            : n > static_cast<my_ulonglong>(std::numeric_limits<qint64>::max())
            ? std::numeric_limits<qint64>::max()
            : static_cast<qint64>(n);
        const my_ulonglong id = mysql_insert_id(mysql);
        r.dernierIdInsere = id > static_cast<my_ulonglong>(std::numeric_limits<qint64>::max())
            ? std::numeric_limits<qint64>::max()
            : static_cast<qint64>(id);
    }
}

void ConnexionMysql::preparerSession()
{
    try {
        executer(QString::fromLatin1(sessionDeBase) + QLatin1String(suiviSession), {});
        suiviEtat = true;
    } catch (const ErreurBaseDonnees& e) {
        if (e.code() != variableInconnue) // a server without session tracking
            throw;
        executer(QString::fromLatin1(sessionDeBase), {});
        suiviEtat = false;
    }
    // A read after a lock sees the rows committed before it, not the transaction's first snapshot.
    executer(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"), {});
    // The server and its start are read once: a reset keeps them.
    const bool premiere = serveur.isEmpty();
    const Lignes mode = executer(premiere ? QStringLiteral("SELECT @@SESSION.sql_mode AS m, @@hostname AS h, @@port AS p, "
                                                           "UNIX_TIMESTAMP() - (SELECT VARIABLE_VALUE FROM information_schema."
                                                           "GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME') AS d")
                                          : QStringLiteral("SELECT @@SESSION.sql_mode AS m"),
                                 {}).lignes;
    guillemetsNoms = !mode.isEmpty() && mode.first().texte(u"m").toUpper().split(u',').contains(QLatin1String("ANSI_QUOTES"));
    if (premiere && !mode.isEmpty()) {
        serveur = mode.first().texte(u"h") + u':' + mode.first().texte(u"p");
        demarrage = mode.first().texte(u"d").toLongLong();
    }
    const Lignes galera = executer(QStringLiteral("SHOW GLOBAL VARIABLES LIKE 'wsrep_on'"), {}).lignes;
    noeudGalera = !galera.isEmpty() && galera.first().texte(u"Value").compare(u"ON", Qt::CaseInsensitive) == 0;
    // A node under flow control can hold a lock long after its holder ended: the wait is cut short and
    // the transaction replayed, instead of the server's 50 s.
    if (noeudGalera)
        executer(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(BaseDonnees::attenteVerrouGaleraS), {});
    etatModifie = false;
    verrousNommes = false;
}

bool ConnexionMysql::saine()
{
    return !donneesEnAttente(mysql) || mysql_ping(mysql) == 0;
}

bool ConnexionMysql::remettreEnEtat()
{
    if (douteuse)
        return false;
    if (!etatModifie && !verrousNommes && !(mysql->server_status & SERVER_STATUS_IN_TRANS))
        return true;
    try {
        if (mysql_reset_connection(mysql) != 0)
            return false;
        // A reset keeps the database chosen by USE.
        if (!base.isEmpty() && mysql_select_db(mysql, base.constData()) != 0)
            return false;
        preparerSession();
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

std::once_flag initialisationClient;

[[noreturn]] void refuserTls(const QString& message)
{
    throw ErreurBaseDonnees(CR_SSL_CONNECTION_ERROR, message);
}

// TLS required means TLS verified: a pinned fingerprint, else the chain
// (the CA file, or the system's store) and the server's name.
void configurerTls(ConnexionMysql& c, const ParametresConnexion& p)
{
    QByteArray empreinte;
    try {
        empreinte = p.empreinteNormalisee();
    } catch (const std::invalid_argument& e) {
        refuserTls(QString::fromUtf8(e.what()));
    }
    const my_bool oui = 1;
    my_bool verifier = 1;
    mysql_options(c.mysql, MYSQL_OPT_SSL_ENFORCE, &oui);
    if (!empreinte.isEmpty()) {
        // The pinned certificate stands for the authority and the name.
        verifier = 0;
        mysql_options(c.mysql, MARIADB_OPT_TLS_PEER_FP, empreinte.constData());
    } else if (!p.fichierCa.isEmpty()) {
        const QFileInfo ca(p.fichierCa);
        if (!ca.isFile() || !ca.isReadable())
            refuserTls(QStringLiteral("Fichier de l'autorité de certification introuvable ou illisible : %1").arg(p.fichierCa));
        mysql_options(c.mysql, MYSQL_OPT_SSL_CA, QFile::encodeName(ca.absoluteFilePath()).constData());
    }
    mysql_options(c.mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verifier);
}

} // namespace

std::unique_ptr<ConnexionMysql> ouvrirConnexion(const ParametresConnexion& p)
{
    std::call_once(initialisationClient, [] { mysql_library_init(0, nullptr, nullptr); });
    auto c = std::make_unique<ConnexionMysql>();
    c->hote = p.host;
    c->port = p.port;
    c->delaiLectureS = p.delaiLectureS;
    c->base = p.database.toUtf8();
    c->mysql = mysql_init(nullptr);
    if (!c->mysql)
        throw ErreurBaseDonnees(CR_OUT_OF_MEMORY, QStringLiteral("Mémoire insuffisante"));
    const unsigned delai = BaseDonnees::delaiConnexionMs / 1000;
    const unsigned lecture = unsigned(std::max(1, p.delaiLectureS)), ecriture = unsigned(std::max(1, p.delaiEcritureS));
    mysql_options(c->mysql, MYSQL_OPT_CONNECT_TIMEOUT, &delai);
    mysql_options(c->mysql, MYSQL_OPT_READ_TIMEOUT, &lecture);
    mysql_options(c->mysql, MYSQL_OPT_WRITE_TIMEOUT, &ecriture);
    mysql_options(c->mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (p.secure)
        configurerTls(*c, p);
    // Several statements in one message let a transaction's first and last
    // statements carry START TRANSACTION and COMMIT; a caller's text is still
    // refused when it holds more than one statement (ConnexionMysql::executer).
    const QByteArray hote = p.host.toUtf8(), utilisateur = p.user.toUtf8(),
                     motDePasse = p.password.toUtf8(), base = p.database.toUtf8();
    if (!mysql_real_connect(c->mysql, hote.isEmpty() ? nullptr : hote.constData(),
                            utilisateur.constData(), motDePasse.constData(),
                            base.isEmpty() ? nullptr : base.constData(),
                            static_cast<unsigned>(p.port), nullptr, CLIENT_MULTI_STATEMENTS))
        c->echec();
    // This client library does not refuse a server without TLS by itself.
    if (p.secure && !mysql_get_ssl_cipher(c->mysql))
        refuserTls(c->message(CR_SSL_CONNECTION_ERROR,
                                  QStringLiteral("TLS/SSL error: SSL is required, but the server does not support it"), -1));
    c->preparerSession();
    if (c->noeudGalera)
        c->verifierNoeudPret();
    return c;
}

void ConnexionMysql::verifierNoeudPret()
{
    const Lignes etat = executer(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_ready', "
                                                "'wsrep_cluster_status', 'wsrep_local_state_comment', "
                                                "'wsrep_incoming_addresses', 'wsrep_gcomm_uuid')"),
                                 {})
                             .lignes;
    QMap<QString, QString> v;
    for (const Ligne& l : etat)
        v.insert(l.texte(u"Variable_name").toLower(), l.texte(u"Value"));
    const QString statut = v.value(QStringLiteral("wsrep_cluster_status"));
    const QString etatLocal = v.value(QStringLiteral("wsrep_local_state_comment"));
    if (statut.compare(u"Primary", Qt::CaseInsensitive) != 0)
        throw ErreurBaseDonnees(noeudNonPret,
                                QStringLiteral("Le nœud du cluster %1:%2 est coupé des autres nœuds (hors du composant "
                                               "primaire, état « %3 ») : il ne peut pas servir ce poste. Choisissez un autre "
                                               "nœud dans les paramètres de connexion, ou attendez le retour du lien.")
                                    .arg(hote).arg(port).arg(statut));
    if (v.value(QStringLiteral("wsrep_ready")).compare(u"ON", Qt::CaseInsensitive) != 0)
        throw ErreurBaseDonnees(noeudNonPret,
                                QStringLiteral("Le nœud du cluster %1:%2 n'est pas prêt (état « %3 » : il rejoint encore le "
                                               "cluster) : il ne peut pas servir ce poste. Choisissez un autre nœud dans les "
                                               "paramètres de connexion, ou attendez qu'il ait rejoint le cluster.")
                                    .arg(hote).arg(port).arg(etatLocal));
    // A node that does not know its client address lists "AUTO".
    for (const QString& a : v.value(QStringLiteral("wsrep_incoming_addresses")).split(u',', Qt::SkipEmptyParts))
        if (a.trimmed().contains(u':'))
            noeudsCluster << a.trimmed();
    uuidGalera = v.value(QStringLiteral("wsrep_gcomm_uuid"));
}
