#include "core/donnees/base_donnees.h"

#include "core/donnees/erreur_metier.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <limits>
#include <mutex>
#include <mysql.h>
#include <errmsg.h>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#endif

// ---------------------------------------------------------------- Ligne

struct Ligne::Colonnes {
    // Up to this many columns a row finds a name by a scan of `noms`.
    static constexpr int parcoursMax = 12;
    QStringList noms;
    QHash<QString, int> indices; // beyond parcoursMax only; a repeated name keeps its last position
};

Ligne::Ligne(std::shared_ptr<const Colonnes> colonnes, QList<QString> valeurs, QList<bool> nuls,
             QList<QByteArray> binaires)
    : colonnes_(std::move(colonnes)), valeurs_(std::move(valeurs)), nuls_(std::move(nuls)),
      binaires_(std::move(binaires))
{
}

int Ligne::indice(QStringView colonne) const
{
    if (!colonnes_)
        return -1;
    // Small rows: a linear scan from the end beats hashing and keeps "later wins".
    const QStringList& noms = colonnes_->noms;
    if (noms.size() <= Colonnes::parcoursMax) {
        for (int i = noms.size() - 1; i >= 0; --i)
            if (noms[i] == colonne)
                return i;
        return -1;
    }
    return colonnes_->indices.value(colonne.toString(), -1);
}

QString Ligne::texte(QStringView colonne) const
{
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

QByteArray Ligne::octets(QStringView colonne) const
{
    const int i = indice(colonne);
    if (i < 0 || nuls_[i])
        return {};
    if (i < binaires_.size() && !binaires_[i].isNull())
        return binaires_[i];
    return valeurs_[i].toUtf8();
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
    // Every client-side failure (gone, lost, timed out, out of sync, TLS) leaves
    // the connection unusable; so do the server's shutdown, kill and network errors.
    if (code_ >= CR_MIN_ERROR && code_ <= CR_MAX_ERROR)
        return true;
    switch (code_) {
    case 1053: // server shutdown in progress
    case 1152: // aborted connection
    case 1153: // packet bigger than max_allowed_packet: the server closes the connection
    case 1154: case 1155: case 1156: case 1157: case 1158: case 1159: case 1160: case 1161:
    case 1184: // aborted new connection
    case 1927: // connection killed
    case 4031: // disconnected by the server for inactivity
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- parameters

namespace {

// What an ASCII character may start in a statement's text; characters of no
// class (letters, digits, most punctuation, anything beyond ASCII) are plain text.
enum ClasseCaractere : unsigned char {
    espace = 1,            // ASCII white space
    debutSubstitution = 2, // a quote, a comment's start or a parameter's
    debutFin = 4,          // a quote, a comment's start or end, a `;`
};

constexpr auto classesCaracteres = [] {
    std::array<unsigned char, 128> t{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        t[uchar(c)] |= espace;
    for (const char c : {'\'', '"', '`', '#', '-', '/', ':'})
        t[uchar(c)] |= debutSubstitution;
    for (const char c : {'\'', '"', '`', '#', '-', '/', '*', ';'})
        t[uchar(c)] |= debutFin;
    return t;
}();

inline unsigned classe(char16_t c)
{
    return c < 128 ? classesCaracteres[c] : 0;
}

bool estCaractereNom(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

[[noreturn]] void refuser(const QString& nom, const char* raison)
{
    throw std::invalid_argument("Paramètre :" + nom.toStdString() + " : " + raison);
}

QByteArray texteCite(const QByteArray& s, const std::function<QByteArray(const QByteArray&)>& echapper)
{
    return '\'' + echapper(s) + '\'';
}

QByteArray litteral(const QVariant& v, const std::function<QByteArray(const QByteArray&)>& echapper,
                    const QString& nom)
{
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
        // A service bounds what it writes; this is the net, in the user's words and without the parameter's name.
        if (!std::isfinite(d))
            throw ErreurMetier(QStringLiteral("Un nombre saisi n'est pas fini : l'opération n'a pas été enregistrée."));
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? '\'' + d.toString(Qt::ISODate).toLatin1() + '\'' : QByteArrayLiteral("NULL");
    }
    case QMetaType::QDateTime: {
        // The session works in UTC (see the connection's first statement).
        const QDateTime d = v.toDateTime();
        if (!d.isValid())
            return QByteArrayLiteral("NULL");
        return '\'' + d.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + '\'';
    }
    case QMetaType::QString:
        return texteCite(v.toString().toUtf8(), echapper);
    case QMetaType::QByteArray: {
        // Bytes as a hexadecimal literal: exact whatever the connection's character set.
        const QByteArray octets = v.toByteArray();
        return "X'" + octets.toHex() + '\'';
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantPair:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonDocument:
        refuser(nom, "une liste ou une table n'a pas de valeur SQL");
    default: {
        QVariant texte = v;
        if (!texte.convert(QMetaType::fromType<QString>()))
            refuser(nom, "type non pris en charge");
        return texteCite(texte.toString().toUtf8(), echapper);
    }
    }
}

// An integer of the two usual types written straight after `sortie`, without a
// conversion through QMetaType; false for any other value.
bool ecrireEntier(QByteArray& sortie, const QVariant& v)
{
    char chiffres[24];
    std::to_chars_result fin;
    if (v.typeId() == QMetaType::Int)
        fin = std::to_chars(chiffres, chiffres + sizeof chiffres, *static_cast<const int*>(v.constData()));
    else if (v.typeId() == QMetaType::LongLong)
        fin = std::to_chars(chiffres, chiffres + sizeof chiffres, *static_cast<const qlonglong*>(v.constData()));
    else
        return false;
    sortie.append(chiffres, fin.ptr - chiffres);
    return true;
}

// The index of the quote that closes the one at `debut` (the text's size when
// none does): a doubled quote never closes it; a backslash escapes the next
// character only inside texts, and not under NO_BACKSLASH_ESCAPES.
template <class Texte> qsizetype finCitation(const Texte& sql, qsizetype debut, ModeCitation mode)
{
    const auto c = sql[debut];
    const bool nom = c == '`' || (c == '"' && mode.guillemetsNoms);
    const bool antislash = !nom && !mode.antislashOrdinaire;
    const qsizetype n = sql.size();
    qsizetype i = debut + 1;
    while (i < n) {
        if (antislash && sql[i] == '\\') {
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
    return i;
}

} // namespace

QByteArray substituerParametres(const QString& sql, const QVariantMap& parametres,
                                const std::function<QByteArray(const QByteArray&)>& echapper,
                                ModeCitation mode)
{
    if (parametres.isEmpty()) // no map: the text goes as written
        return sql.toUtf8();
    QByteArray sortie;
    sortie.reserve(sql.size() + 32 * parametres.size());
    const qsizetype n = sql.size();
    qsizetype debut = 0; // start of the text not yet copied
    qsizetype i = 0;
    auto copier = [&](qsizetype jusqua) {
        if (jusqua <= debut)
            return;
        // ASCII, the usual text of a statement, is copied as is; anything else is converted.
        const QStringView morceau = QStringView(sql).mid(debut, jusqua - debut);
        const qsizetype avant = sortie.size();
        sortie.resize(avant + morceau.size());
        char* o = sortie.data() + avant;
        for (qsizetype k = 0; k < morceau.size(); ++k) {
            const char16_t c = morceau[k].unicode();
            if (c >= 0x80) {
                sortie.truncate(avant);
                sortie += morceau.toUtf8();
                return;
            }
            o[k] = char(c);
        }
    };
    const QChar* texte = sql.constData();
    while (i < n) {
        if (!(classe(texte[i].unicode()) & debutSubstitution)) {
            ++i;
            continue;
        }
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // Quoted text or name, up to the closing quote as the server reads it.
            i = finCitation(sql, i, mode) + 1;
        } else if (c == u'#' || (c == u'-' && i + 2 < n && sql[i + 1] == u'-' && sql[i + 2].isSpace())
                   || (c == u'-' && i + 2 == n && sql[i + 1] == u'-')) {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fin = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == u':' && i + 1 < n && estCaractereNom(sql[i + 1])
                   && !(i > 0 && (sql[i - 1] == u':' || estCaractereNom(sql[i - 1])))) {
            qsizetype j = i + 1;
            while (j < n && estCaractereNom(sql[j]))
                ++j;
            // The name read in place, without a copy of the text.
            const QString nom = QString::fromRawData(sql.constData() + i + 1, j - i - 1);
            auto it = parametres.constFind(nom);
            if (it == parametres.constEnd())
                throw std::invalid_argument("Paramètre manquant : :" + nom.toStdString());
            copier(i);
            if (!ecrireEntier(sortie, *it))
                sortie += litteral(*it, echapper, nom);
            debut = i = j;
        } else {
            ++i;
        }
    }
    copier(n);
    return sortie;
}

namespace {

// The end of the statement in `sql` (after its last character that is not a
// space, a comment or a final `;`), or -1 when a `;` outside quotes and
// comments is followed by more text. Versioned comments (/*! … */, /*M! … */)
// are read as the server reads them: as text of the statement.
qsizetype finInstruction(const QByteArray& sql, ModeCitation mode)
{
    const qsizetype n = sql.size();
    qsizetype fin = 0;
    bool pointVirgule = false;
    qsizetype i = 0;
    const char* texte = sql.constData();
    while (i < n) {
        const char c = texte[i];
        const unsigned k = classe(uchar(c));
        if (k == 0) {
            // A run of plain text.
            if (pointVirgule)
                return -1;
            do
                ++i;
            while (i < n && classe(uchar(texte[i])) == 0);
            fin = i;
            continue;
        }
        if (k == espace) {
            ++i;
            continue;
        }
        qsizetype suite = i + 1;
        bool code = true;
        if (c == '\'' || c == '"' || c == '`') {
            suite = std::min(finCitation(sql, i, mode) + 1, n);
        } else if (c == '#' || (c == '-' && i + 1 < n && sql[i + 1] == '-'
                                && (i + 2 == n || QChar::isSpace(uchar(sql[i + 2]))))) {
            while (suite < n && sql[suite] != '\n')
                ++suite;
            code = false;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            if ((i + 2 < n && sql[i + 2] == '!') || (i + 3 < n && sql[i + 2] == 'M' && sql[i + 3] == '!')) {
                suite = i + (sql[i + 2] == '!' ? 3 : 4); // its content is read on
            } else {
                const qsizetype f = sql.indexOf("*/", i + 2);
                suite = f < 0 ? n : f + 2;
                code = false;
            }
        } else if (c == '*' && i + 1 < n && sql[i + 1] == '/') {
            suite = i + 2; // the end of a versioned comment
        } else if (c == ';') {
            pointVirgule = true;
            code = false;
        }
        if (code) {
            if (pointVirgule)
                return -1;
            fin = suite;
        }
        i = suite;
    }
    return fin;
}

// A stored program's definition holds its body's `;` in one statement.
bool definitionDeProgramme(const QByteArray& sql)
{
    static const QRegularExpression debut(
        QStringLiteral("^\\s*(?:CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:DEFINER\\s*=\\s*\\S+\\s+)?(?:AGGREGATE\\s+)?"
                       "(?:TRIGGER|PROCEDURE|FUNCTION|EVENT)\\b|BEGIN\\s+NOT\\s+ATOMIC\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return debut.match(QString::fromUtf8(sql.left(200))).hasMatch();
}

} // namespace

bool plusieursInstructions(const QByteArray& sql, ModeCitation mode)
{
    return finInstruction(sql, mode) < 0 && !definitionDeProgramme(sql);
}

// ---------------------------------------------------------------- connections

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

// A statement whose only session change is a named lock: GET_LOCK, no variable or table lock outside its quoted texts.
bool verrouNommeSeul(const QString& sql)
{
    static const QRegularExpression textes(QStringLiteral("'(?:[^'\\\\]|\\\\.|'')*'"));
    const QString hors = QString(sql).remove(textes);
    return hors.contains(QLatin1String("GET_LOCK"), Qt::CaseInsensitive) && !hors.contains(u'@')
        && !hors.contains(QLatin1String("LOCK TABLE"), Qt::CaseInsensitive);
}

} // namespace

namespace {

// The first quoted name after `avant` in a server message ("… for column 'nom' …").
QString nomCite(const QString& brut, QLatin1String avant)
{
    const qsizetype i = brut.indexOf(avant);
    if (i < 0)
        return QString();
    const qsizetype debut = i + avant.size();
    const qsizetype fin = brut.indexOf(u'\'', debut);
    return fin < 0 ? QString() : brut.mid(debut, fin - debut);
}

// The server's errors that reach a user, in French; the others as the server wrote them.
QString messageServeur(unsigned code, const QString& brut)
{
    switch (code) {
    case 1213: // deadlock, or a cluster's certification conflict
        return QStringLiteral("Un autre poste modifiait les mêmes données au même moment : l'opération n'a pas été "
                              "enregistrée, réessayez.");
    case 1205:
        return QStringLiteral("Les données sont retenues par une opération d'un autre poste depuis trop longtemps : "
                              "l'opération n'a pas été enregistrée, réessayez.");
    case 1264: {
        const QString champ = nomCite(brut, QLatin1String("for column '"));
        return champ.isEmpty() ? QStringLiteral("Valeur hors des limites permises : l'opération n'a pas été enregistrée.")
                               : QStringLiteral("Valeur hors des limites permises pour le champ « %1 ».").arg(champ);
    }
    case 1690:
        return QStringLiteral("Un calcul dépasse les limites permises : l'opération n'a pas été enregistrée.");
    case 1406: {
        const QString champ = nomCite(brut, QLatin1String("for column '"));
        return champ.isEmpty() ? QStringLiteral("Texte trop long : l'opération n'a pas été enregistrée.")
                               : QStringLiteral("Texte trop long pour le champ « %1 ».").arg(champ);
    }
    case 1062: {
        // "Duplicate entry '…' for key 'nom'" (MySQL 8 writes 'table.nom'); the
        // entry may hold any text, so only the end of the message is read.
        static const QRegularExpression cle(QStringLiteral("for key '(?:[^'.]*\\.)?([^'.]*)'\\s*$"));
        const QString index = cle.match(brut).captured(1);
        return index.isEmpty() ? QStringLiteral("Cette valeur existe déjà : l'enregistrement est refusé.")
                               : QStringLiteral("Cette valeur existe déjà (index « %1 ») : l'enregistrement est refusé.")
                                     .arg(index);
    }
    default:
        return brut;
    }
}

} // namespace

struct ConnexionMysql {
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
    // The column names of the last result, shared with the next one that has the same.
    std::shared_ptr<const Ligne::Colonnes> dernieresColonnes;
    std::vector<QByteArray> nomsBruts;
    QList<bool> aucunNul;

    ~ConnexionMysql()
    {
        if (mysql)
            mysql_close(mysql);
    }

    QString message(unsigned code, const QString& brut, qint64 dureeMs) const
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

    [[noreturn]] void echec(qint64 dureeMs = -1)
    {
        const unsigned code = mysql_errno(mysql);
        throw ErreurBaseDonnees(code, message(code, QString::fromUtf8(mysql_error(mysql)), dureeMs));
    }

    ModeCitation mode() const
    {
        return {(mysql->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES) != 0, guillemetsNoms};
    }

    // Reads the server's report of a session change (sql_mode comes as a name, value pair).
    void noterEtat()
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

    QByteArray echapper(const QByteArray& s)
    {
        QByteArray r(s.size() * 2 + 1, Qt::Uninitialized);
        const unsigned long n = mysql_real_escape_string(mysql, r.data(), s.constData(), s.size());
        r.truncate(static_cast<qsizetype>(n));
        return r;
    }

    // A caller's statement, its values written in: refused when it would send two statements.
    QByteArray texteUnique(const QString& sql, const QVariantMap& parametres)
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
            if (verrouNommeSeul(sql))
                verrousNommes = true;
            else
                etatModifie = true;
        }
        return texte;
    }

    ResultatRequete executer(const QString& sql, const QVariantMap& parametres)
    {
        rienEnvoye = false;
        return envoyer({texteUnique(sql, parametres)}).value(0);
    }

    // Sends the statements in one message; the server runs them in order and
    // stops at the first error, which is thrown. Returns the result of each
    // (a procedure's further result sets, last statement only, are dropped).
    // `reussies` counts the statements that succeeded; an error after the
    // first `strictes` of them is not thrown but leaves the connection to be dropped.
    // On a Galera node, the statements before `finTransaction` belong to an open
    // transaction: each one after the first is guarded (textesGardes).
    QList<ResultatRequete> envoyer(const QByteArrayList& textes, int* reussies = nullptr,
                                   int strictes = std::numeric_limits<int>::max(), int finTransaction = 0)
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
                *reussies = rang < envoyees ? texteDeRang(rang) < 0 ? texteDeRang(rang + 1) : texteDeRang(rang)
                                            : int(textes.size());
        };
        if (mysql_read_query_result(mysql) != 0)
            echec(duree.elapsed());
        for (;;) {
            noterEtat();
            if (rang < envoyees && texteDeRang(rang) >= 0) {
                lireResultat(r[texteDeRang(rang)], duree);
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

    // The names of a result's columns: those of the last result when they are the same.
    std::shared_ptr<const Ligne::Colonnes> colonnesDe(const MYSQL_FIELD* champs, unsigned nb)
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

    // A transaction aborted on a Galera node by a replicated write while one of
    // its statements waits (SLEEP, GET_LOCK) lets that statement end without an
    // error: the message's next statements would run outside it, each committed
    // by itself, and its COMMIT be answered "OK". So every statement after the
    // first, up to the COMMIT, is preceded by a check that fails with a conflict
    // (1213, replayed) once the transaction is gone; the check and the COMMIT are
    // one statement. A server that aborts a statement stops the message there.
    QByteArrayList textesGardes(const QByteArrayList& textes, int finTransaction, QList<int>& texteDe) const
    {
        static const QByteArray garde = "IF @@in_transaction = 0 THEN SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
                                        "MESSAGE_TEXT = 'Transaction interrompue par le cluster'; END IF";
        static const QByteArray validationGardee = "BEGIN NOT ATOMIC " + garde + "; COMMIT; END";
        QByteArrayList envoyes;
        envoyes.reserve(textes.size() * 2);
        for (qsizetype i = 0; i < textes.size(); ++i) {
            const bool gardee = i > 0 && i < finTransaction && textes[i - 1] != "START TRANSACTION";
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

    void lireResultat(ResultatRequete& r, const QElapsedTimer& duree)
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

    // Sets the session up: character set, UTC, tracking of its changes, quoting mode.
    void preparerSession()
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
        const Lignes mode = executer(QStringLiteral("SELECT @@SESSION.sql_mode AS m"), {}).lignes;
        guillemetsNoms = !mode.isEmpty() && mode.first().texte(u"m").toUpper().split(u',').contains(QLatin1String("ANSI_QUOTES"));
        const Lignes galera = executer(QStringLiteral("SHOW GLOBAL VARIABLES LIKE 'wsrep_on'"), {}).lignes;
        noeudGalera = !galera.isEmpty() && galera.first().texte(u"Value").compare(u"ON", Qt::CaseInsensitive) == 0;
        // A node under flow control can hold a lock long after its holder ended: the wait is cut short and
        // the transaction replayed, instead of the server's 50 s.
        if (noeudGalera)
            executer(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(BaseDonnees::attenteVerrouGaleraS), {});
        etatModifie = false;
        verrousNommes = false;
    }

    // Before it is lent again: a close or an error the server sent while it was
    // idle is already in the socket, so a look costs no round trip (a ping only then).
    bool saine() { return !donneesEnAttente(mysql) || mysql_ping(mysql) == 0; }

    // Back to the session's settings when a caller may have changed them
    // (variables, sql_mode, temporary tables, locks, an open transaction).
    bool remettreEnEtat()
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
};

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
    return c;
}

} // namespace


// ---------------------------------------------------------------- pool

class Pool {
public:
    explicit Pool(ParametresConnexion p) : parametres_(std::move(p)) {}
    ~Pool() { fermer(); }

    const ParametresConnexion& parametres() const { return parametres_; }

    std::unique_ptr<ConnexionMysql> emprunter()
    {
        std::optional<std::chrono::steady_clock::time_point> limite; // taken at the first wait
        std::unique_lock l(mutex_);
        for (;;) {
            if (ferme_)
                throw ErreurBaseNonConnectee();
            if (!libres_.empty()) {
                auto c = std::move(libres_.back());
                libres_.pop_back();
                l.unlock();
                if (c->saine())
                    return c;
                c.reset(); // dropped by the server: never lent again
                l.lock();
                --ouvertes_;
                continue;
            }
            if (ouvertes_ < BaseDonnees::tailleMaxPool) {
                ++ouvertes_;
                l.unlock();
                try {
                    return ouvrirConnexion(parametres_);
                } catch (...) {
                    l.lock();
                    --ouvertes_;
                    signaler();
                    throw;
                }
            }
            if (!limite)
                limite = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(1, parametres_.delaiAttentePoolS));
            ++enAttente_;
            const std::cv_status attente = libre_.wait_until(l, *limite);
            --enAttente_;
            if (attente == std::cv_status::timeout && !ferme_ && libres_.empty() && ouvertes_ >= BaseDonnees::tailleMaxPool)
                throw ErreurBaseDonnees(
                    ErreurBaseDonnees::attenteConnexionDepassee,
                    QStringLiteral("Les %1 connexions à la base sont occupées depuis %2 s : réessayez dans un instant.")
                        .arg(BaseDonnees::tailleMaxPool)
                        .arg(parametres_.delaiAttentePoolS));
        }
    }

    void rendre(std::unique_ptr<ConnexionMysql> c, bool garder)
    {
        if (garder)
            garder = c->remettreEnEtat();
        std::unique_lock l(mutex_);
        if (ferme_ || !garder) {
            --ouvertes_;
            signaler();
            l.unlock();
            c.reset();
            return;
        }
        libres_.push_back(std::move(c));
        signaler();
    }

    void fermer()
    {
        std::vector<std::unique_ptr<ConnexionMysql>> aFermer;
        {
            std::lock_guard l(mutex_);
            ferme_ = true;
            ouvertes_ -= int(libres_.size());
            aFermer.swap(libres_);
            libre_.notify_all();
        }
    }

private:
    // Under the mutex: wakes a borrower, when one waits.
    void signaler()
    {
        if (enAttente_ > 0)
            libre_.notify_one();
    }

    ParametresConnexion parametres_;
    // Standard types: Qt's wait condition releases its mutex where ThreadSanitizer cannot see it.
    std::mutex mutex_;
    std::condition_variable libre_;
    std::vector<std::unique_ptr<ConnexionMysql>> libres_;
    int ouvertes_ = 0;
    int enAttente_ = 0; // borrowers waiting on libre_
    bool ferme_ = false;
};

namespace {

// Borrows a connection for one scope and always gives it back.
class Emprunt {
public:
    explicit Emprunt(std::shared_ptr<Pool> pool) : pool_(std::move(pool)), c_(pool_->emprunter()) {}
    ~Emprunt()
    {
        if (c_)
            pool_->rendre(std::move(c_), garder_);
    }
    ConnexionMysql& operator*() { return *c_; }
    bool active() const { return bool(c_); }
    // Drops the connection, found closed, for another one.
    ConnexionMysql& remplacer()
    {
        pool_->rendre(std::move(c_), false);
        c_ = pool_->emprunter();
        return *c_;
    }
    void jeter() { garder_ = false; }

    // A lost connection is dropped at once; a statement that never reached the
    // server is tried once more on another connection when `rejouable`.
    template <class F> auto executer(F&& f, bool rejouable = true)
    {
        for (int essai = 0;; ++essai) {
            try {
                return f(*c_);
            } catch (const ErreurBaseDonnees& e) {
                if (!e.connexionPerdue())
                    throw;
                const bool rejouer = rejouable && essai == 0 && c_->rienEnvoye;
                pool_->rendre(std::move(c_), false);
                if (!rejouer)
                    throw;
                c_ = pool_->emprunter();
            }
        }
    }

private:
    std::shared_ptr<Pool> pool_;
    std::unique_ptr<ConnexionMysql> c_;
    bool garder_ = true;
};

bool connexionPerdue(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const ErreurBaseDonnees& x) {
        return x.connexionPerdue();
    } catch (...) {
        return false;
    }
}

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

Lignes BaseDonnees::requete(const QString& sql, const QVariantMap& parametres)
{
    Emprunt e(poolOuvert());
    return e.executer([&](ConnexionMysql& c) { return c.executer(sql, parametres).lignes; });
}

qint64 BaseDonnees::executer(const QString& sql, const QVariantMap& parametres)
{
    Emprunt e(poolOuvert());
    return e.executer([&](ConnexionMysql& c) { return c.executer(sql, parametres).lignesAffectees; });
}

namespace {

bool appelDeProcedure(const QString& sql)
{
    static const QRegularExpression appel(QStringLiteral("^\\s*CALL\\b"), QRegularExpression::CaseInsensitiveOption);
    return appel.match(sql).hasMatch();
}

constexpr const char* debutTransaction = "START TRANSACTION";
constexpr const char* validation = "COMMIT";

} // namespace

ResultatRequete ConnexionTransaction::executer(const QString& sql, const QVariantMap& parametres)
{
    // A savepoint answers nothing: it goes with the next statement (or is dropped by the COMMIT).
    static const QRegularExpression pointSauvegarde(QStringLiteral("^SAVEPOINT [A-Za-z_][A-Za-z0-9_]*$"));
    if (!validee_ && parametres.isEmpty() && pointSauvegarde.match(sql).hasMatch()) {
        enAttente_ << sql.toLatin1();
        return {};
    }
    return envoyer({{sql, parametres}}, false).value(0);
}

QList<ResultatRequete> ConnexionTransaction::executerEnSuite(const QList<std::pair<QString, QVariantMap>>& instructions)
{
    for (qsizetype i = 0; i + 1 < instructions.size(); ++i)
        if (appelDeProcedure(instructions[i].first))
            throw std::logic_error("Un CALL ne peut venir qu'en dernier dans une suite de requêtes.");
    return envoyer(instructions, false);
}

ResultatRequete ConnexionTransaction::executerEtValider(const QString& sql, const QVariantMap& parametres)
{
    return executerEnSuiteEtValider({{sql, parametres}}).value(0);
}

QList<ResultatRequete> ConnexionTransaction::executerEnSuiteEtValider(const QList<std::pair<QString, QVariantMap>>& instructions)
{
    for (qsizetype i = 0; i + 1 < instructions.size(); ++i)
        if (appelDeProcedure(instructions[i].first))
            throw std::logic_error("Un CALL ne peut venir qu'en dernier dans une suite de requêtes.");
    // A procedure may answer with several result sets: its COMMIT goes on its own.
    // So does one with work to run before it.
    if (!avantValidation_.empty() || (!instructions.isEmpty() && appelDeProcedure(instructions.last().first))) {
        QList<ResultatRequete> r = envoyer(instructions, false);
        travauxAvantValidation();
        valider();
        return r;
    }
    return envoyer(instructions, true);
}

void ConnexionTransaction::travauxAvantValidation()
{
    // Work may note more work: it runs too, each once.
    for (std::size_t i = 0; i < avantValidation_.size(); ++i) {
        const auto travail = avantValidation_[i].travail;
        travail(*this);
    }
}

bool ConnexionTransaction::noeudGalera() const
{
    return c_->noeudGalera;
}

QList<ResultatRequete> ConnexionTransaction::envoyer(const QList<std::pair<QString, QVariantMap>>& instructions, bool valider)
{
    if (validee_)
        throw std::logic_error("Transaction déjà validée : aucune requête après sa dernière.");
    for (const auto& [sql, p] : instructions)
        if (!verrousNommes_ && sql.contains(QLatin1String("GET_LOCK"), Qt::CaseInsensitive))
            verrousNommes_ = true;
    for (int essai = 0;; ++essai) {
        QByteArrayList textes;
        if (!commencee_)
            textes << debutTransaction;
        textes << enAttente_;
        const int avant = int(textes.size());
        for (const auto& [sql, p] : instructions)
            textes << c_->texteUnique(sql, p);
        const int principal = int(textes.size());
        if (valider) {
            textes << validation;
            if (verrousNommes_)
                textes << "SELECT RELEASE_ALL_LOCKS()";
        }
        int reussies = 0;
        const auto noter = [&] {
            if (reussies > 0)
                commencee_ = true;
            if (reussies >= avant)
                enAttente_.clear();
            if (valider && reussies > principal) {
                validee_ = true;
                verrousLiberes_ = verrousNommes_ && !c_->douteuse;
            }
        };
        try {
            QList<ResultatRequete> r = c_->envoyer(textes, &reussies, principal + 1,
                                                   valider ? principal + 1 : int(textes.size()));
            noter();
            return r.mid(avant, instructions.size());
        } catch (const ErreurBaseDonnees& e) {
            noter();
            // A savepoint the server no longer knows while no transaction is open: the
            // transaction was ended under it (on a Galera node, aborted by a replicated
            // write). That is the conflict it stands for, and it is replayed as one.
            if (e.code() == 1305 && commencee_ && !transactionOuverte())
                throw ErreurBaseDonnees(1213, messageServeur(1213, QString()));
            // Nothing reached the server: the transaction starts again on another connection.
            if (essai > 0 || commencee_ || !e.connexionPerdue() || !c_->rienEnvoye || !reprendre_)
                throw;
            c_ = &reprendre_();
        }
    }
}

bool ConnexionTransaction::transactionOuverte()
{
    const Lignes l = c_->executer(QStringLiteral("SELECT @@in_transaction AS t"), {}).lignes;
    return !l.isEmpty() && l.first().texte(u"t") == u"1";
}

void ConnexionTransaction::envoyerAvecValidation(const QList<std::pair<QString, QVariantMap>>& instructions)
{
    if (validee_)
        throw std::logic_error("Transaction déjà validée : aucune requête après sa dernière.");
    for (const auto& i : instructions)
        if (appelDeProcedure(i.first))
            throw std::logic_error("Un CALL ne part pas avec la validation.");
    avecValidation_ << instructions;
}

void ConnexionTransaction::valider()
{
    if (!avecValidation_.isEmpty()) {
        envoyer(std::exchange(avecValidation_, {}), true);
        return;
    }
    QByteArrayList textes{validation};
    if (verrousNommes_)
        textes << "SELECT RELEASE_ALL_LOCKS()";
    int reussies = 0;
    c_->envoyer(textes, &reussies, 1);
    validee_ = true;
    verrousLiberes_ = verrousNommes_ && !c_->douteuse;
}

void BaseDonnees::executerTransaction(const std::function<void(ConnexionTransaction&)>& f)
{
    std::exception_ptr erreur;
    {
        Emprunt e(poolOuvert());
        ConnexionTransaction tx(*e, [&e]() -> ConnexionMysql& { return e.remplacer(); });
        try {
            f(tx);
            // A COMMIT is never sent twice; a transaction that sent nothing has none to send.
            if ((tx.commencee_ || !tx.avecValidation_.isEmpty()) && !tx.validee_) {
                tx.travauxAvantValidation();
                e.executer([&](ConnexionMysql&) { tx.valider(); return 0; }, false);
            }
        } catch (...) {
            erreur = std::current_exception();
            if (!e.active() || connexionPerdue(erreur)) {
                e.jeter(); // the server rolls back what a lost connection left
            } else if (tx.commencee_) {
                try {
                    (*e).executer(QStringLiteral("ROLLBACK"), {});
                } catch (...) {
                    e.jeter(); // a connection that cannot roll back is not reused
                }
            }
        }
        if (tx.verrousNommes_ && e.active()) {
            try {
                if (!tx.verrousLiberes_)
                    (*e).executer(QStringLiteral("SELECT RELEASE_ALL_LOCKS()"), {});
                // Its locks gone, a session changed by nothing else is lent again without a reset.
                (*e).verrousNommes = false;
            } catch (...) {
                e.jeter();
            }
        }
    } // the connection is back in the pool before the error is passed on
    if (erreur)
        std::rethrow_exception(erreur);
}

ConnexionUnique::ConnexionUnique(const ParametresConnexion& p) : c_(ouvrirConnexion(p)) {}
ConnexionUnique::~ConnexionUnique() = default;

ResultatRequete ConnexionUnique::executer(const QString& sql, const QVariantMap& parametres)
{
    return c_->executer(sql, parametres);
}
