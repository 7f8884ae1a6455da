/*
 * Loads the English messages once from the compiled resource and splits them by context into an
 * exact table, a list of patterns and a table of keys. traduire tries the exact table, then the
 * text without its required mark, then the patterns, then the separate lines, and falls back to
 * the French. The tables are function-local statics, built on first use and then only read, while
 * the record of missing texts has its own mutex.
 */
#include "core/langue/traduction.h"

#include "core/langue/fichier_qm.h"
#include "core/langue/langue_interface.h"
#include "core/langue/textes_cles.h"

#include <QFile>
#include <QMutex>
#include <algorithm>
#include <atomic>

namespace {

QString texteDe(std::u16string_view v)
{
    // QChar and char16_t share size and layout, so the cast only changes the view; this
    // constructor copies the characters.
    return QString(reinterpret_cast<const QChar*>(v.data()), static_cast<qsizetype>(v.size()));
}

const QList<MessageQm>& messagesAnglais()
{
    // The initialisation runs once even with several threads calling. A file that cannot be opened
    // gives an empty list, kept for the life of the process, and texts then stay French.
    static const QList<MessageQm> messages = [] {
        QFile f(fichierTraductionAnglaise());
        return f.open(QIODevice::ReadOnly) ? lireMessagesQm(f.readAll()) : QList<MessageQm>{};
    }();
    return messages;
}

// The English texts of one context, by source.
QHash<QString, QString> contexteAnglais(QStringView contexte)
{
    QHash<QString, QString> t;
    for (const MessageQm& m : messagesAnglais())
        if (m.contexte == contexte)
            t.insert(m.source, m.traduction);
    return t;
}

// A pattern's source: "(?#rank)", then "(?s)" when "." also matches line ends, then the expression.
struct ModeleSource {
    // Patterns are tried by increasing rank; one without a rank mark counts as 0.
    int rang = 0;
    bool pointToutCaractere = false;
    QString motif;
    QString modele;
};

ModeleSource lireModele(const MessageQm& m)
{
    ModeleSource r{0, false, m.source, m.traduction};
    // For "(?#12)(?s)^A$", fin is 5, the two characters from position 3 give rank 12, and six
    // characters are removed. The "(?s)" test below looks at the new start, so the rank has to be
    // taken off first.
    if (r.motif.startsWith(QLatin1String("(?#"))) {
        const qsizetype fin = r.motif.indexOf(u')');
        r.rang = QStringView(r.motif).mid(3, fin - 3).toInt();
        r.motif.remove(0, fin + 1);
    }
    if (r.motif.startsWith(QLatin1String("(?s)"))) {
        r.pointToutCaractere = true;
        r.motif.remove(0, 4);
    }
    return r;
}

// The expressions end with "$"; "\z" keeps a final line end from matching.
QString motifStrict(QString motif)
{
    // In PCRE "$" also matches just before a final line feed, so "^A$" would accept "A" followed
    // by one. An escaped dollar is a literal and is left alone.
    if (motif.endsWith(u'$') && !motif.endsWith(QLatin1String("\\$"))) {
        motif.chop(1);
        motif += QLatin1String("\\z");
    }
    return motif;
}

// The literal runs of an expression outside its groups: the first one when it
// starts right after "^", and the longest. Handles the syntax the patterns
// use: escaped characters, ".", groups, quantifiers and anchors.
void litterauxRequis(const QString& motif, QString& prefixe, QString& requis)
{
    // For "^Vente (\d+) annulée$" the runs are "Vente " and " annulée": the first becomes prefixe,
    // and the second, with 8 characters against 6, becomes requis.
    QStringList runs;
    QString courant;
    bool enTete = true;
    int profondeur = 0;
    // Closes the current run. The first call fixes prefixe, even as an empty text, so an
    // expression that opens with a group demands nothing at the start.
    auto finir = [&] {
        if (enTete)
            prefixe = courant;
        enTete = false;
        if (!courant.isEmpty())
            runs.append(courant);
        courant.clear();
    };
    qsizetype i = motif.startsWith(u'^') ? 1 : 0;
    for (; i < motif.size(); ++i) {
        QChar c = motif[i];
        bool litteral = false;
        if (c == u'\\' && i + 1 < motif.size()) {
            const QChar e = motif[++i];
            // An escaped "n" stands for a real line feed. Other letters or digits, such as "\d",
            // name no fixed character and end the run.
            if (e == u'n') {
                c = u'\n';
                litteral = true;
            } else if (!e.isLetterOrNumber()) {
                c = e;
                litteral = true;
            }
        } else if (!QStringView(u"()[]{}.*+?|^$").contains(c)) {
            litteral = true;
        } else if (c == u'(') {
            // Text inside a group may be optional or one of several alternatives, so it is never
            // required; depth counts nested groups.
            finir();
            ++profondeur;
            continue;
        } else if (c == u')') {
            --profondeur;
            continue;
        }
        if (litteral && profondeur == 0) {
            // A character followed by "?", "*" or "{" may be absent: "ventes?" requires only
            // "vente". One followed by "+" occurs at least once and stays in the run.
            const bool optionnel = i + 1 < motif.size() && QStringView(u"?*{").contains(motif[i + 1]);
            if (optionnel) {
                finir();
                continue;
            }
            courant += c;
            continue;
        }
        if (profondeur == 0)
            finir();
    }
    finir();
    // On equal lengths the earlier run is kept. With no run requis stays empty, and an empty text
    // is contained in any other, so the filter lets the expression run.
    for (const QString& r : runs)
        if (r.size() > requis.size())
            requis = r;
}

QString remplir(const QString& modele, const QRegularExpressionMatch& m)
{
    QString r;
    r.reserve(modele.size() + 32);
    for (qsizetype i = 0; i < modele.size(); ++i) {
        const char16_t c = modele[i].unicode();
        // The space stands for "no digit" when fewer than two characters follow, which also keeps
        // the read of modele[i + 2] within bounds.
        const char16_t chiffre = i + 2 < modele.size() ? modele[i + 1].unicode() : u' ';
        if (c == u'{' && chiffre >= u'0' && chiffre <= u'9' && modele[i + 2] == u'}') {
            // The captured text goes straight to the result and is not scanned again, so a "{2}"
            // typed inside a captured name stays as it is.
            r += m.captured(chiffre - u'0');
            i += 2;
        } else {
            r += QChar(c);
        }
    }
    return r;
}

} // namespace

const QHash<QString, QString>& tableTraduction()
{
    static const QHash<QString, QString> table = contexteAnglais(u"Interface");
    return table;
}

const QList<ModeleTraduction>& modelesTraduction()
{
    static const QList<ModeleTraduction> modeles = [] {
        QList<ModeleSource> sources;
        for (const MessageQm& m : messagesAnglais())
            if (m.contexte == u"Modeles")
                sources.append(lireModele(m));
        // The first matching pattern wins, so order decides the translation. The stable sort keeps
        // the file's order among equal ranks.
        std::stable_sort(sources.begin(), sources.end(),
                         [](const ModeleSource& a, const ModeleSource& b) { return a.rang < b.rang; });
        QList<ModeleTraduction> l;
        for (const ModeleSource& b : sources) {
            QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
            if (b.pointToutCaractere)
                options |= QRegularExpression::DotMatchesEverythingOption;
            ModeleTraduction m{QRegularExpression(motifStrict(b.motif), options), b.modele, {}, {}};
            litterauxRequis(b.motif, m.prefixe, m.requis);
            // Compiles the expression while the list is built rather than during a first match.
            m.motif.optimize();
            l.append(std::move(m));
        }
        return l;
    }();
    return modeles;
}

const QHash<QString, QString>& textesCleFrancais()
{
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> r;
        for (const TexteCle& c : textesCles())
            r.insert(texteDe(c.cle), texteDe(c.francais));
        return r;
    }();
    return t;
}

const QHash<QString, QString>& textesCleAnglais()
{
    static const QHash<QString, QString> t = contexteAnglais(u"Cles");
    return t;
}

QString fichierTraductionAnglaise() { return QStringLiteral(":/langue/corvelle_en.qm"); }

bool estAnglais() { return LangueInterface::instance().estAnglais(); }

std::optional<QString> traduireParModele(const QString& texte)
{
    for (const ModeleTraduction& m : modelesTraduction()) {
        // These two plain text searches spare most of the cost of running expressions that cannot
        // match.
        if (!texte.startsWith(m.prefixe) || !texte.contains(m.requis))
            continue;
        const QRegularExpressionMatch r = m.motif.match(texte, 0, QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
        if (r.hasMatch())
            return remplir(m.modele, r);
    }
    return std::nullopt;
}

namespace {

// Atomic so that traduire can test it without locking; the mutex guards the set itself.
std::atomic<bool> noterManques{false};
QMutex mutexManques;
QSet<QString> manques;

} // namespace

void noterTextesSansTraduction(bool actif)
{
    QMutexLocker verrou(&mutexManques);
    manques.clear();
    noterManques = actif;
}

QSet<QString> textesSansTraduction()
{
    // The copy is made while the lock is held, so the caller can walk it while other threads add
    // texts.
    QMutexLocker verrou(&mutexManques);
    return manques;
}

QString traduire(const QString& francais)
{
    if (!estAnglais())
        return francais;
    const QHash<QString, QString>& table = tableTraduction();
    auto it = table.constFind(francais);
    if (it != table.constEnd())
        return *it;
    // "Nom *" is looked up as "Nom", and the mark is put back after the English text.
    if (francais.size() >= 2 && francais.endsWith(QLatin1String(" *"))) {
        it = table.constFind(francais.chopped(2));
        if (it != table.constEnd())
            return *it + QLatin1String(" *");
    }
    if (auto r = traduireParModele(francais))
        return *std::move(r);
    // A message of several lines (a refusal and its details) that has no English form as a whole: line by line.
    if (francais.contains(u'\n')) {
        QStringList lignes = francais.split(u'\n');
        // One blank line is enough to keep the whole message together, so it then stays French.
        if (std::none_of(lignes.cbegin(), lignes.cend(), [](const QString& l) { return l.trimmed().isEmpty(); })) {
            for (QString& l : lignes)
                l = traduire(l);
            return lignes.join(u'\n');
        }
    }
    if (noterManques) {
        QMutexLocker verrou(&mutexManques);
        manques.insert(francais);
    }
    return francais;
}

QString texteCle(const QString& cle)
{
    if (estAnglais()) {
        const auto& en = textesCleAnglais();
        auto it = en.constFind(cle);
        if (it != en.constEnd())
            return *it;
    }
    const auto& fr = textesCleFrancais();
    auto it = fr.constFind(cle);
    return it != fr.constEnd() ? *it : cle;
}

QString compterNom(qint64 n, const QString& singulier, const QString& pluriel)
{
    // For 0, French takes the singular and English the plural, so the choice comes before the
    // translation.
    const bool un = estAnglais() ? n == 1 : (n == 0 || n == 1);
    return QString::number(n) + u' ' + traduire(un ? singulier : pluriel);
}

QString selonLangue(const QString& francais, const QString& anglais)
{
    return estAnglais() ? anglais : francais;
}
