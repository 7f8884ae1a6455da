// Every French text the program hands to traduire, as its sources write it,
// has an English form: a literal, each arm of a choice, and a literal given
// to a function that translates that parameter.
#include "core/langue/traduction.h"

#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Turns C++ sources into tokens and searches them for the French texts passed to traduire.
// decouper cuts a file into these tokens, and fermeture and separer find brackets and top-level
// pieces in them. On that base, textes reads the literals out of one expression, textesDeBoucles
// follows range-for loops, and fonctionsTraductrices finds helpers that pass a parameter on to
// traduire. The first test runs this over the program's files and looks up an English form for
// what it finds; the second checks the scan on small snippets.
struct Jeton {
    enum Genre { Texte, Nom, Signe, Autre } genre;
    QString valeur;
    // The kind counts as well as the value: a literal whose text is "(" is not equal to the
    // bracket `ouvrante`.
    bool operator==(const Jeton& autre) const { return genre == autre.genre && valeur == autre.valeur; }
};
using Jetons = QList<Jeton>;

const Jeton ouvrante{Jeton::Signe, QStringLiteral("(")};
const Jeton fermante{Jeton::Signe, QStringLiteral(")")};

// A digit cannot start a name, so numbers reach their own branch in decouper, while suiteNom lets
// digits continue one.
bool debutNom(QChar c) { return c.isLetter() || c == u'_'; }
bool suiteNom(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The text of a string literal whose body starts at `i` (after the quote); `i` ends after the closing quote.
QString lireChaine(const QString& s, qsizetype& i)
{
    QString t;
    while (i < s.size() && s.at(i) != u'"') {
        // An escape is consumed as a pair, so the quote in \" does not end the literal. An escape
        // with no case below, such as \" or \\, gives its second character.
        if (s.at(i) != u'\\') {
            t += s.at(i++);
            continue;
        }
        const QChar e = s.at(i + 1);
        i += 2;
        if (e == u'n')
            t += u'\n';
        else if (e == u't')
            t += u'\t';
        else if (e == u'r')
            t += u'\r';
        else if (e == u'0')
            t += QChar(0);
        else if (e == u'x' || e == u'u') {
            qsizetype fin = i;
            while (fin < s.size() && fin - i < (e == u'u' ? 4 : 8) && QStringLiteral("0123456789abcdefABCDEF").contains(s.at(fin)))
                ++fin;
            t += QChar(char16_t(s.mid(i, fin - i).toUInt(nullptr, 16)));
            i = fin;
        } else
            t += e;
    }
    // Steps over the closing quote; left in place, the caller would read it as the start of
    // another literal.
    ++i;
    return t;
}

// Literals, names (with their "::" scopes), signs; comments and blanks skipped.
Jetons decouper(const QString& s)
{
    Jetons r;
    // \G ties the match to the offset given to match(), so a raw literal further on is not taken
    // for one at `i`. The group captures the delimiter, which may be empty.
    static const QRegularExpression brute(QStringLiteral(R"re(\G(?:u8|u|U|L)?R"([^(\s]*)\()re"));
    static const QRegularExpression prefixe(QStringLiteral(R"re(\G(?:u8|u|U|L)")re"));
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        // A prefix letter counts only where a name could start: the R that ends a longer name does
        // not open a raw literal.
        const bool prefixePossible = QStringLiteral("uULR").contains(c) && (i == 0 || !suiteNom(s.at(i - 1)));
        // Comments are tested first, so quotes, brackets or calls to traduire inside them give no
        // token.
        if (s.mid(i, 2) == u"//") {
            i = s.indexOf(u'\n', i);
            // A line comment without a line end after it runs to the end of the file, so nothing
            // is left to read.
            if (i < 0)
                break;
        } else if (s.mid(i, 2) == u"/*") {
            i = s.indexOf(QStringLiteral("*/"), i) + 2;
        } else if (const QRegularExpressionMatch m = prefixePossible ? brute.match(s, i) : QRegularExpressionMatch(); m.hasMatch()) {
            // A raw literal ends at ')' followed by its own delimiter and a quote. R"re(a)b)re"
            // gives the body a)b, taken as written, with no escapes decoded. This branch and the
            // next come before names, or the prefix would become a name of its own.
            const QString fin = u')' + m.captured(1) + u'"';
            const qsizetype debut = m.capturedEnd();
            const qsizetype j = s.indexOf(fin, debut);
            r.append({Jeton::Texte, s.mid(debut, j - debut)});
            i = j + fin.size();
        } else if (c == u'"' || (prefixePossible && prefixe.match(s, i).hasMatch())) {
            // Skips the prefix, if there is one, up to the opening quote, so that lireChaine
            // starts on the body.
            i = s.indexOf(u'"', i) + 1;
            r.append({Jeton::Texte, lireChaine(s, i)});
            // The suffix is dropped because a name token after the text would stop litteral from
            // seeing a pure literal.
            if (s.mid(i, 2) == u"_s")
                i += 2;
        } else if (c == u'\'') {
            // A character literal is one token, so '"' opens no string and '(' does not upset the
            // bracket count. The step of 2 passes over an escaped quote.
            qsizetype j = i + 1;
            while (j < s.size() && s.at(j) != u'\'')
                j += s.at(j) == u'\\' ? 2 : 1;
            r.append({Jeton::Autre, s.mid(i, j + 1 - i)});
            i = j + 1;
        } else if (debutNom(c)) {
            // "A::B" becomes a single name, so its colons are not mistaken for the ':' of a choice
            // or of a range-for. A "::" joins only when a name follows it.
            qsizetype j = i;
            while (j < s.size() && (suiteNom(s.at(j)) || (s.mid(j, 2) == u"::" && j + 2 < s.size() && debutNom(s.at(j + 2)))))
                j += s.at(j) == u':' ? 2 : 1;
            r.append({Jeton::Nom, s.mid(i, j - i)});
            i = j;
        } else if (c.isDigit()) {
            // The quote is accepted inside a number as a digit separator: 1'000 is one token and
            // does not start a character literal.
            qsizetype j = i;
            while (j < s.size() && (suiteNom(s.at(j)) || s.at(j) == u'.' || s.at(j) == u'\''))
                ++j;
            r.append({Jeton::Autre, s.mid(i, j - i)});
            i = j;
        } else {
            if (!c.isSpace())
                r.append({Jeton::Signe, QString(c)});
            ++i;
        }
    }
    return r;
}

// `signes` is a set of one-character signs, and decouper emits signs one character at a time.
// Brackets inside literals have another kind and do not match.
bool estSigne(const Jeton& j, const char* signes) { return j.genre == Jeton::Signe && QLatin1String(signes).contains(j.valeur); }

// The index of the bracket closing the one at `i`.
qsizetype fermeture(const Jetons& t, qsizetype i)
{
    // The three kinds of bracket share one counter, and `i` must be on an opening one. In ( a ( b
    // ) ), from index 0, the depth goes 1, 2, 1, 0 and the result is 5.
    int profondeur = 0;
    for (qsizetype j = i; j < t.size(); ++j) {
        if (estSigne(t[j], "([{"))
            ++profondeur;
        else if (estSigne(t[j], ")]}") && --profondeur == 0)
            return j;
    }
    // With no closing bracket the last index is returned, which keeps the callers' ranges inside
    // the list.
    return t.size() - 1;
}

// Top-level pieces of `t` separated by `signe`.
QList<Jetons> separer(const Jetons& t, const char* signe)
{
    // Starts with one empty piece, so the result is never empty and first() and last() can be
    // called on it. Two adjacent separators, or one at the end, give an empty piece.
    QList<Jetons> r{{}};
    int profondeur = 0;
    for (const Jeton& j : t) {
        if (estSigne(j, "([{"))
            ++profondeur;
        else if (estSigne(j, ")]}"))
            --profondeur;
        // A separator inside brackets stays in its piece: a, f(b, c) split on "," gives two
        // pieces, not three.
        if (profondeur == 0 && j.genre == Jeton::Signe && j.valeur == QLatin1String(signe))
            r.append(Jetons());
        else
            r.last().append(j);
    }
    return r;
}

// The text of an expression that is one literal, maybe wrapped as a QString.
std::optional<QString> litteral(const Jetons& t)
{
    if (t.isEmpty())
        return std::nullopt;
    // Adjacent literals are joined, as the language does: "Un " "deux" is one text.
    if (std::all_of(t.begin(), t.end(), [](const Jeton& j) { return j.genre == Jeton::Texte; })) {
        QString r;
        for (const Jeton& j : t)
            r += j.valeur;
        return r;
    }
    static const QSet<QString> enveloppes{"QStringLiteral", "QString", "QString::fromUtf8", "QString::fromLatin1", "QLatin1String", "QLatin1StringView", "QStringView", "u8"};
    // Removes the wrapper's name and its two brackets, then reads the inside again, so nested
    // wrappers work. For QStringLiteral("Total : %1").arg(n) the inside is "Total : %1").arg(n,
    // which is not a literal, so there is no result.
    if (t.size() >= 3 && t.first().genre == Jeton::Nom && enveloppes.contains(t.first().valeur) && t[1] == ouvrante && t.last() == fermante)
        return litteral(t.mid(2, t.size() - 3));
    return std::nullopt;
}

// The texts an expression can give: a literal, or each arm of a choice.
QStringList textes(const Jetons& t)
{
    // The choice is looked for before the literal, and only outside brackets. The condition before
    // '?' is ignored: its literals are not texts of the expression.
    int profondeur = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (estSigne(t[i], "([{"))
            ++profondeur;
        else if (estSigne(t[i], ")]}"))
            --profondeur;
        else if (profondeur == 0 && estSigne(t[i], "?")) {
            // The ':' of this '?', past nested choices and '::'.
            int p = 0, choix = 0;
            // In a ? b ? X : Y : Z, the inner '?' sets `choix` to 1, the first ':' brings it back
            // to 0, and the second is the one that matches. Each arm is read by textes again, so
            // nested choices give all their texts.
            for (qsizetype j = i + 1; j < t.size(); ++j) {
                if (estSigne(t[j], "([{"))
                    ++p;
                else if (estSigne(t[j], ")]}"))
                    --p;
                else if (p == 0 && estSigne(t[j], "?"))
                    ++choix;
                else if (p == 0 && estSigne(t[j], ":") && choix-- == 0)
                    return textes(t.mid(i + 1, j - i - 1)) + textes(t.mid(j + 1));
            }
            return {};
        }
    }
    if (const auto l = litteral(t))
        return {*l};
    // fermeture checks that the first and last brackets are a pair: (a) + (b) also begins and ends
    // with brackets but must not be stripped.
    if (t.size() >= 2 && t.first() == ouvrante && t.last() == fermante && fermeture(t, 0) == t.size() - 1)
        return textes(t.mid(1, t.size() - 2));
    return {};
}

// The texts a range-for hands to traduire: `for (… nom : {…})` or over an array
// of literals declared before it, whose body translates `nom` (or one name of
// a structured binding), maybe wrapped as a QString.
QStringList textesDeBoucles(const Jetons& t)
{
    QStringList r;
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i].valeur != u"for" || t[i + 1] != ouvrante)
            continue;
        const qsizetype fin = fermeture(t, i + 1);
        // A range-for gives two pieces around its ':'. A loop with no ':' at the top level gives
        // one and is skipped.
        const QList<Jetons> parties = separer(t.mid(i + 2, fin - i - 2), ":");
        if (parties.size() != 2 || parties[0].isEmpty() || parties[1].isEmpty())
            continue;
        // The names the loop declares, in binding order.
        QStringList noms;
        const Jetons& decl = parties[0];
        if (const qsizetype crochet = decl.indexOf(Jeton{Jeton::Signe, QStringLiteral("[")}); crochet >= 0) {
            // A binding that is not a single token leaves an empty name, so the later ones keep
            // their position.
            for (const Jetons& n : separer(decl.mid(crochet + 1, fermeture(decl, crochet) - crochet - 1), ","))
                noms << (n.size() == 1 ? n.first().valeur : QString());
        } else if (decl.last().genre == Jeton::Nom)
            noms << decl.last().valeur;
        // The body: a block, or one statement.
        const qsizetype debutCorps = fin + 1;
        qsizetype finCorps = debutCorps;
        if (debutCorps < t.size() && estSigne(t[debutCorps], "{"))
            finCorps = fermeture(t, debutCorps);
        else
            while (finCorps < t.size() && !estSigne(t[finCorps], ";"))
                ++finCorps;
        // Positions in `noms` of the names the body translates. They also serve as field numbers
        // in the items: with [nom, n] and a call on nom, the set is {0}.
        QSet<qsizetype> traduits;
        for (qsizetype j = debutCorps; j + 3 < finCorps; ++j) {
            if (t[j].valeur != u"traduire" || t[j + 1] != ouvrante)
                continue;
            Jetons arg = t.mid(j + 2, fermeture(t, j + 1) - j - 2);
            // Unwraps a call with a single argument: QString::fromUtf8(nom) becomes nom.
            if (arg.size() == 4 && arg[0].genre == Jeton::Nom && arg[1] == ouvrante && arg[3] == fermante)
                arg = arg.mid(2, 1);
            if (arg.size() == 1 && arg[0].genre == Jeton::Nom && noms.contains(arg[0].valeur))
                traduits.insert(noms.indexOf(arg[0].valeur));
        }
        if (traduits.isEmpty())
            continue;
        // The items: the braced list itself, or the one of the array named.
        Jetons liste;
        const Jetons& source = parties[1];
        if (estSigne(source.first(), "{") && fermeture(source, 0) == source.size() - 1)
            liste = source.mid(1, source.size() - 2);
        else if (source.size() == 1 && source.first().genre == Jeton::Nom)
            for (qsizetype k = i - 1; k > 0; --k)
                if (t[k] == source.first() && k + 1 < t.size()) {
                    // A declaration is the name, then at least one of '[', ']', '=' or a number,
                    // then '{', as in l[] = {. Other uses of the name do not fit and are passed
                    // over.
                    qsizetype a = k + 1;
                    while (a < i && (estSigne(t[a], "[]=") || t[a].genre == Jeton::Autre))
                        ++a;
                    if (a < i && estSigne(t[a], "{") && a > k + 1) {
                        liste = t.mid(a + 1, fermeture(t, a) - a - 1);
                        break;
                    }
                }
        // An unresolved list is empty and gives one empty element, skipped just below, as is the
        // one after a trailing comma.
        for (const Jetons& element : separer(liste, ",")) {
            if (element.isEmpty())
                continue;
            // For {"Un", 1} the fields are "Un" and 1, and position 0 gives "Un". An element
            // without braces is its own single field.
            const bool accolades = estSigne(element.first(), "{") && fermeture(element, 0) == element.size() - 1;
            const QList<Jetons> champs = accolades ? separer(element.mid(1, element.size() - 2), ",") : QList<Jetons>{element};
            for (qsizetype position : traduits)
                if (position < champs.size())
                    r += textes(champs[position]);
        }
    }
    return r;
}

struct Source {
    QString chemin;
    Jetons jetons;
};

QList<Source> sourcesProgramme()
{
    QList<Source> r;
    QDirIterator it(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // The path is kept from after the last "/app/", as in "kit/…" or "core/…"; the choice
        // between helpers of the same name relies on these prefixes.
        if (f.open(QIODevice::ReadOnly))
            r.append({it.filePath().section(QStringLiteral("/app/"), -1), decouper(QString::fromUtf8(f.readAll()))});
    }
    return r;
}

// The arguments of the call whose '(' is at `i`.
QList<Jetons> arguments(const Jetons& t, qsizetype i)
{
    return separer(t.mid(i + 1, fermeture(t, i) - i - 1), ",");
}

// A constructor or method defined outside its class, such as Carte::Carte, is stored and looked up
// as Carte.
QString nomCourt(const QString& nom) { return nom.section(QStringLiteral("::"), -1); }

// Function name to the positions of its QString parameters that its body hands
// to traduire, per file defining it.
using Traductrices = QHash<QString, QHash<QString, QSet<qsizetype>>>;

// Works on tokens alone: a definition is a name, a bracketed list, optional qualifiers or
// initialisers, then '{'. Calls and plain declarations lack that brace and are dropped. The key
// words are excluded because if (…) { has the same shape.
Traductrices fonctionsTraductrices(const QList<Source>& sources)
{
    static const QSet<QString> motsCles{"if", "for", "while", "switch", "return", "catch", "traduire", "sizeof", "decltype"};
    Traductrices r;
    for (const Source& s : sources) {
        const Jetons& t = s.jetons;
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t[i].genre != Jeton::Nom || t[i + 1] != ouvrante || motsCles.contains(t[i].valeur))
                continue;
            const qsizetype fin = fermeture(t, i + 1);
            qsizetype corps = fin + 1;
            while (corps < t.size() && t[corps].genre == Jeton::Nom && QStringList{"const", "override", "noexcept", "final"}.contains(t[corps].valeur))
                ++corps;
            // A constructor's initialisers: name(…) or name{…}, separated by commas.
            if (corps < t.size() && estSigne(t[corps], ":")) {
                // For : QFrame(p), titre_{t} { the loop jumps over QFrame(p) and titre_{t}, then
                // stops on '{', which has no name before it: that is the body.
                ++corps;
                while (corps + 1 < t.size() && t[corps].genre == Jeton::Nom && estSigne(t[corps + 1], "({")) {
                    corps = fermeture(t, corps + 1) + 1;
                    if (corps < t.size() && estSigne(t[corps], ","))
                        ++corps;
                }
            }
            if (corps >= t.size() || !estSigne(t[corps], "{"))
                continue;
            QList<QString> parametres;
            for (Jetons p : separer(t.mid(i + 2, fin - i - 2), ",")) {
                // The default value is cut off so that the last token left is the parameter's
                // name.
                p = separer(p, "=").first();
                const bool texte = std::any_of(p.begin(), p.end(), [](const Jeton& j) { return j.valeur == u"QString"; });
                // Other parameters leave an empty entry, so that an index here is also an
                // argument's index at the call. (int n, const QString& texte) gives an empty
                // entry, then texte at position 1.
                parametres.append(texte && !p.isEmpty() && p.last().genre == Jeton::Nom ? p.last().valeur : QString());
            }
            const qsizetype finCorps = fermeture(t, corps);
            // Only a parameter passed as it is counts, as in traduire(texte); an expression built
            // around it does not.
            for (qsizetype j = corps; j + 3 < finCorps; ++j)
                if (t[j].valeur == u"traduire" && t[j + 1] == ouvrante && t[j + 2].genre == Jeton::Nom && t[j + 3] == fermante) {
                    const qsizetype position = parametres.indexOf(t[j + 2].valeur);
                    // Kept per file, since two files may define different helpers of the same
                    // name. Overloads in one file merge their positions.
                    if (position >= 0 && !t[j + 2].valeur.isEmpty())
                        r[nomCourt(t[i].valeur)][s.chemin].insert(position);
                }
        }
    }
    return r;
}

bool aSonAnglais(const QString& francais)
{
    const auto& table = tableTraduction();
    // A final " *" is removed before a second look in the table, so "Montant (FCFA) *" is covered
    // by the entry without the mark. The message patterns come last.
    return table.contains(francais) || (francais.endsWith(QLatin1String(" *")) && table.contains(francais.chopped(2)))
           || traduireParModele(francais).has_value();
}

TEST(TraductionSources, ChaqueTexteTraduitASonAnglais)
{
    const QList<Source> sources = sourcesProgramme();
    // Without this floor, a wrong directory would give no sources and nothing to report as
    // missing. The count of texts seen, checked at the end, guards the scan in the same way.
    ASSERT_GT(sources.size(), 300);
    const Traductrices traductrices = fonctionsTraductrices(sources);
    // The kit's own helpers are found, a screen's local ones too.
    for (const char* nom : {"construireCarteSection", "construireQuestionSuppression", "libelleRoleCircuit", "DialogueSaisie"})
        EXPECT_TRUE(traductrices.contains(QString::fromLatin1(nom))) << nom;

    // A name, a key or a sign handed to a translating helper is not interface text.
    static const QRegularExpression pasUnTexte(QStringLiteral(R"(^[a-z][A-Za-z0-9_]*$|^[^A-Za-zÀ-ÿ]*$)"));
    // Keyed by text: one missing in several files is reported once, with the last file read, and
    // the report comes out sorted.
    QMap<QString, QString> manquants;
    qsizetype vus = 0;
    // `indirect` marks texts given to a helper, where names such as "logout" and strings without
    // letters are let through. A literal given straight to traduire has no such exemption.
    const auto verifier = [&](const QStringList& l, const QString& chemin, bool indirect) {
        for (const QString& texte : l) {
            if (texte.isEmpty() || (indirect && pasUnTexte.match(texte).hasMatch()))
                continue;
            ++vus;
            if (!aSonAnglais(texte))
                manquants.insert(texte, chemin);
        }
    };
    for (const Source& s : sources) {
        const Jetons& t = s.jetons;
        verifier(textesDeBoucles(t), s.chemin, false);
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t[i].genre != Jeton::Nom || t[i + 1] != ouvrante)
                continue;
            if (t[i].valeur == u"traduire") {
                verifier(textes(t.mid(i + 2, fermeture(t, i + 1) - i - 2)), s.chemin, false);
                continue;
            }
            const auto f = traductrices.constFind(nomCourt(t[i].valeur));
            if (f == traductrices.cend())
                continue;
            // A helper of this file, else the shared one (kit, core), else the one helper of that name.
            QSet<qsizetype> positions = f->value(s.chemin);
            // A local definition hides the others. Otherwise the positions of all kit and core
            // definitions are united, and failing that a helper defined in a single file is used.
            // If several remain, none is chosen and the call is not checked.
            if (!f->contains(s.chemin)) {
                for (auto d = f->cbegin(); d != f->cend(); ++d)
                    if (d.key().startsWith(QLatin1String("kit/")) || d.key().startsWith(QLatin1String("core/")))
                        positions |= d.value();
                if (positions.isEmpty() && f->size() == 1)
                    positions = f->cbegin().value();
            }
            const QList<Jetons> args = arguments(t, i + 1);
            for (qsizetype position : positions)
                if (position < args.size())
                    verifier(textes(args[position]), s.chemin, true);
        }
    }
    EXPECT_GT(vus, 1500);
    QStringList fautes;
    for (auto it = manquants.cbegin(); it != manquants.cend(); ++it)
        fautes << it.value() + QStringLiteral(" : ") + it.key();
    EXPECT_TRUE(fautes.isEmpty()) << fautes.size() << " texts without English:\n" << fautes.join(u'\n').toStdString();
}

// The scan reads what the program writes: both arms of a choice, nested ones,
// wrapped and raw literals, a helper's translated parameter; a text built by
// concatenation is left to the message patterns.
TEST(TraductionSources, LectureDesSources)
{
    // Reads direct calls with the same steps as the main test, without looking up English forms.
    const auto textesDe = [](const char* code) {
        const Jetons t = decouper(QString::fromUtf8(code));
        QStringList r;
        for (qsizetype i = 0; i + 1 < t.size(); ++i)
            if (t[i].valeur == u"traduire" && t[i + 1] == ouvrante)
                r += textes(t.mid(i + 2, fermeture(t, i + 1) - i - 2));
        return r;
    };
    struct Cas {
        const char* code;
        QStringList attendus;
    };
    const Cas cas[] = {
        {R"(traduire(QStringLiteral("Annuler")))", {"Annuler"}},
        {R"(traduire(a ? QStringLiteral("Oui") : QStringLiteral("Non")))", {"Oui", "Non"}},
        {R"(traduire(a ? (b ? u"Un"_s : u"Deux"_s) : QString::fromUtf8("Trois")))", {"Un", "Deux", "Trois"}},
        {R"(traduire(x == A::B ? QStringLiteral("L'état \"actuel\"…") : QStringLiteral("Fin")))", {"L'état \"actuel\"…", "Fin"}},
        {R"(traduire(QStringLiteral("Début ") + nom); // traduire(QStringLiteral("commentaire")))", {}},
        {R"(traduire(QStringLiteral("Total : %1").arg(n)))", {}},
        {"traduire(uR\"(Brut)\")", {"Brut"}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(textesDe(c.code), c.attendus) << c.code;

    // A loop over literals, or over an array of them, that translates one of its names.
    struct Boucle {
        const char* code;
        QStringList attendus;
    };
    // The last loop translates nothing in its body, so its literals must not be collected.
    const Boucle boucles[] = {
        {R"(for (const char* b : {"Statut", "Progression"}) bouton(traduire(QString::fromUtf8(b)));)", {"Statut", "Progression"}},
        {R"(const std::pair<const char*, int> l[] = {{"Un", 1}, {"Deux", 2}}; for (const auto& [nom, n] : l) { f(traduire(QString::fromUtf8(nom)), n); })",
         {"Un", "Deux"}},
        {R"(for (const auto& [code, libelle] : {std::pair{"a", "Actif"}}) g(code);)", {}},
    };
    for (const Boucle& b : boucles)
        EXPECT_EQ(textesDeBoucles(decouper(QString::fromUtf8(b.code))), b.attendus) << b.code;

    const Traductrices f = fonctionsTraductrices(
        {{QStringLiteral("a.cpp"), decouper(QStringLiteral("QLabel* titre(int n, const QString& texte) { return new QLabel(traduire(texte)); }"))}});
    ASSERT_TRUE(f.contains(QStringLiteral("titre")));
    // `texte` is the second parameter, hence position 1; the int before it still takes position 0.
    EXPECT_EQ(f.value(QStringLiteral("titre")).value(QStringLiteral("a.cpp")), QSet<qsizetype>{1});
    const Traductrices constructeur = fonctionsTraductrices(
        {{QStringLiteral("b.cpp"), decouper(QStringLiteral("Carte::Carte(const QString& t, QWidget* p) : QFrame(p), titre_{t} { definir(traduire(t)); }"))}});
    // The body is found past both forms of initialiser, and the helper is filed under its short
    // name.
    EXPECT_EQ(constructeur.value(QStringLiteral("Carte")).value(QStringLiteral("b.cpp")), QSet<qsizetype>{0});
}

} // namespace
