#include "core/donnees/instructions_sql.h"

#include "core/donnees/erreur_metier.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <charconv>
#include <cmath>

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

bool plusieursInstructions(const QByteArray& sql, ModeCitation mode)
{
    return finInstruction(sql, mode) < 0 && !definitionDeProgramme(sql);
}

bool appelDeProcedure(const QString& sql)
{
    static const QRegularExpression appel(QStringLiteral("^\\s*CALL\\b"), QRegularExpression::CaseInsensitiveOption);
    return appel.match(sql).hasMatch();
}
