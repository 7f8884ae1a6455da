/*
 * Scans C++ text with regular expressions and brace counting rather than a full parser. sourcesApp
 * loads the .cpp and .h files under racine, keyed by relative path; nu makes a blanked copy of
 * equal length, so a position found in the copy also holds in the original. lireDefinitions walks
 * that copy with a stack of open braces, and teteDeFonction decides whether the text before a '{'
 * opens a function. The results go into containers the caller owns, while definitionsDuFichier
 * runs the same path on a single text. ecransDe works apart, on the include lines of the original
 * text.
 */
#pragma once

// The sources of app/ read as the code checks need them: comments and literals blanked, the
// function definitions wherever they are (out of line, inline in their class, indented), the
// classes' public members, and the files that build widgets.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace analyse_sources {

inline const QString racine = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app");
// The trailing space counts: the line compared with it is trimmed first, so a bare "// ouvert:"
// with nothing after it does not match.
inline const QString marqueOuvert = QStringLiteral("// ouvert: ");

inline QString lire(const QString& chemin)
{
    QFile f(chemin);
    // A file that cannot be opened reads as empty text, which callers cannot tell from an empty
    // file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The text with its comments and the insides of its literals blanked, same
// length and same lines: what the structure is read from.
inline QString nu(const QString& t)
{
    QString r = t;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = t.at(i);
        if (c == u'/' && i + 1 < n && t.at(i + 1) == u'/') {
            for (; i < n && t.at(i) != u'\n'; ++i)
                r[i] = u' ';
        } else if (c == u'/' && i + 1 < n && t.at(i + 1) == u'*') {
            const qsizetype fin = t.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype f = fin < 0 ? n : fin + 2;
            for (; i < f; ++i)
                if (t.at(i) != u'\n')
                    r[i] = u' ';
        } else if (c == u'R' && i + 1 < n && t.at(i + 1) == u'"' && (i == 0 || !(t.at(i - 1).isLetterOrNumber() || t.at(i - 1) == u'_'))) {
            const qsizetype ouvre = t.indexOf(u'(', i + 2);
            if (ouvre < 0) {
                ++i;
                continue;
            }
            // A raw literal ends only at its own delimiter. For R"x(a)x" the '(' is at 3, the
            // terminator )x" is found at 5, j is 7 (the last quote), and 3 to 6 are blanked.
            const QString fin = u')' + t.mid(i + 2, ouvre - i - 2) + u'"';
            const qsizetype f = t.indexOf(fin, ouvre);
            const qsizetype j = f < 0 ? n : f + fin.size() - 1;
            for (qsizetype k = ouvre; k < j; ++k)
                if (t.at(k) != u'\n')
                    r[k] = u' ';
            i = j + 1;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && t.at(i - 1).isDigit()))) {
            // Reached for a quote, or for an apostrophe not preceded by a digit, so that the
            // separator in 1'000 opens no literal. The quotes themselves stay; only what lies
            // between them is blanked.
            qsizetype j = i + 1;
            // Stopping at a newline keeps an unclosed quote from swallowing the following lines.
            for (; j < n && t.at(j) != c && t.at(j) != u'\n'; ++j) {
                // The backslash and the character after it are blanked as a pair, so an escaped
                // quote does not end the literal.
                if (t.at(j) == u'\\')
                    r[j++] = u' ';
                if (j < n)
                    r[j] = u' ';
            }
            i = j + 1;
        } else {
            ++i;
        }
    }
    return r;
}

// One definition found by lireDefinitions. The two flags on parameters come from a text search in
// the parameter list, not from resolved types.
struct Fonction {
    QString classe; // empty for a free function
    QString nom;
    QString fichier;
    qsizetype debut = 0; // the body, between its braces, in the file's text
    qsizetype fin = 0;
    bool publique = true;
    bool marque = false;          // "// ouvert: " on the line above
    bool dansTransaction = false; // takes the caller's transaction: an inner step
    bool avecActeur = false;      // takes the UtilisateurActuel its caller's gate returned
    QString parametres;           // the text between its parentheses
};

// The function definitions of one file, bodies included (their text between the braces).
struct Definition {
    Fonction f;
    QString corps;
};
// Reads one text on its own: the access of a member defined inline is known, but nothing is looked
// up in other files.
inline QList<Definition> definitionsDuFichier(const QString& chemin, const QString& texte);

// What the class bodies declare: their public members, every member, and the
// classes whose objects are built from the gate's UtilisateurActuel.
struct Declarations {
    // Keyed by the bare class name, so classes of the same name in different namespaces share one
    // entry. A name put in publiques is also put in membres.
    QHash<QString, QSet<QString>> publiques;
    QHash<QString, QSet<QString>> membres;
    QSet<QString> avecActeur;
};

// nu must be the blanked form of this same texte: positions are computed in one and used in the
// other.
struct Fichier {
    QString texte;
    QString nu;
};


// Words that can stand before a '(' without naming a function. As "operator" is among them, the
// head "bool operator()(int a)" yields no definition.
inline const QSet<QString>& motsCles()
{
    static const QSet<QString> m{QStringLiteral("if"),       QStringLiteral("for"),           QStringLiteral("while"),
                                 QStringLiteral("switch"),   QStringLiteral("catch"),         QStringLiteral("return"),
                                 QStringLiteral("sizeof"),   QStringLiteral("decltype"),      QStringLiteral("alignof"),
                                 QStringLiteral("static_assert"), QStringLiteral("noexcept"), QStringLiteral("requires"),
                                 QStringLiteral("do"),       QStringLiteral("else"),          QStringLiteral("operator"),
                                 QStringLiteral("Q_DECLARE_METATYPE"), QStringLiteral("alignas"), QStringLiteral("throw")};
    return m;
}

// Index of the ')' that closes the '(' at ouvrante, or -1 if it is never closed. In "f(a(b))",
// starting from 1 gives 6. ouvrante must point at a '(' for the count to start right.
inline qsizetype parentheseFermante(const QString& t, qsizetype ouvrante)
{
    int p = 0;
    for (qsizetype j = ouvrante; j < t.size(); ++j) {
        if (t.at(j) == u'(')
            ++p;
        else if (t.at(j) == u')' && --p == 0)
            return j;
    }
    return -1;
}

// The function whose definition the head (from the last ; { } up to a '{') opens, if any.
inline std::optional<std::pair<QString, QString>> teteDeFonction(const QString& tete, bool* transaction, bool* acteur,
                                                                  QString* texteParametres = nullptr)
{
    // Captures the qualifier nearest the name, then the name: "A::B::f(" gives B and f. The
    // qualifier is plain text, so a namespace written there is captured like a class.
    static const QRegularExpression nom(QStringLiteral(R"((?:\b([A-Za-z_]\w*)\s*::\s*)?(~?\b[A-Za-z_]\w*)\s*\()"));
    // What may stand between the parameters and the body: qualifiers, a trailing return type, or a
    // constructor's initialiser list, opened by a single colon. Anything else means the head is
    // not a definition.
    static const QRegularExpression apres(
        QStringLiteral(R"(^\s*(?:(?:const|noexcept|override|final|mutable|&&|&)\s*|->\s*[\w:<>,\s*&]+)*(?::[^:][\s\S]*)?\s*$)"));
    // The first name that is not a keyword decides; later candidates are not tried when it fails a
    // test.
    for (auto it = nom.globalMatch(tete); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (motsCles().contains(m.captured(2)))
            continue;
        // An assignment before the name is a lambda or an initialiser, not a definition.
        if (tete.left(m.capturedStart()).contains(u'='))
            return std::nullopt;
        const qsizetype ferme = parentheseFermante(tete, m.capturedEnd() - 1);
        if (ferme < 0)
            return std::nullopt;
        if (!apres.match(tete.mid(ferme + 1)).hasMatch())
            return std::nullopt;
        // The outputs are written only from here on, when a definition is recognised. On the other
        // returns they keep the caller's values, so the caller sets them first.
        const QString parametres = tete.mid(m.capturedEnd(), ferme - m.capturedEnd());
        *transaction = parametres.contains(QStringLiteral("ConnexionTransaction&"));
        *acteur = parametres.contains(QStringLiteral("UtilisateurActuel"));
        if (texteParametres)
            *texteParametres = parametres;
        return std::make_pair(m.captured(1), m.captured(2));
    }
    return std::nullopt;
}

// The functions defined in one file: members out of line or inline in their
// class (at any indentation), free functions; those of an anonymous namespace
// or `static` are not callable from another file.
inline void lireDefinitions(const QString& chemin, const Fichier& f, QList<Fonction>& r, Declarations& d)
{
    static const QRegularExpression declaration(QStringLiteral(R"(\b(~?[A-Za-z_]\w*)\s*\()"));
    // Only the head of a class with a body matches, base list included; parentheses after the name
    // rule it out.
    static const QRegularExpression classe(QStringLiteral(R"(\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)[^;{()]*$)"));
    static const QRegularExpression acces(QStringLiteral(R"(\b(public|private|protected)\s*:(?!:))"));
    // One open brace. For a class, publique is the access in force at the current position and
    // changes at each label.
    struct Niveau {
        enum Genre { espace, anonyme, classe_, fonction, autre } genre;
        QString classe;
        bool publique = true;
    };
    QList<Niveau> pile;
    const QString& t = f.nu;
    // Start of the current head: the position after the last ';', brace or access label.
    qsizetype debutTete = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u';') {
            if (!pile.isEmpty() && pile.last().genre == Niveau::classe_) {
                const QString tete = t.mid(debutTete, i - debutTete);
                // Only the first name before a '(' is the declared one, hence the break below:
                // "int f(int a = g());" records f and not g. Fields without parentheses are not
                // recorded.
                for (auto m = declaration.globalMatch(tete); m.hasNext();) {
                    const QRegularExpressionMatch n = m.next();
                    if (motsCles().contains(n.captured(1)))
                        continue;
                    const QString& classe = pile.last().classe;
                    d.membres[classe].insert(n.captured(1));
                    if (pile.last().publique)
                        d.publiques[classe].insert(n.captured(1));
                    // A constructor that takes the type marks the whole class.
                    if (n.captured(1) == classe && tete.contains(QStringLiteral("UtilisateurActuel")))
                        d.avecActeur.insert(classe);
                    break;
                }
            }
            debutTete = i + 1;
            continue;
        }
        if (c == u'}') {
            if (!pile.isEmpty())
                pile.removeLast();
            debutTete = i + 1;
            continue;
        }
        if (c == u':' && !pile.isEmpty() && pile.last().genre == Niveau::classe_) {
            const QRegularExpressionMatch a = acces.match(t.mid(debutTete, i + 1 - debutTete));
            // The label must end exactly at this colon; other colons, such as those of a base list
            // or a bit-field, leave the head untouched.
            if (a.hasMatch() && a.capturedEnd() == i + 1 - debutTete) {
                pile.last().publique = a.captured(1) == QLatin1String("public");
                debutTete = i + 1;
            }
            continue;
        }
        if (c != u'{')
            continue;
        const QString tete = t.mid(debutTete, i - debutTete);
        // debutTete does not move here, so the head goes on past the inner braces: "void f(QString
        // s = {}) {" is judged whole at its second '{'.
        if (tete.count(u'(') > tete.count(u')')) {
            // Braces inside parentheses (a default argument `= {}`): part of the head.
            int p = 0;
            for (; i < t.size(); ++i) {
                if (t.at(i) == u'{')
                    ++p;
                else if (t.at(i) == u'}' && --p == 0)
                    break;
            }
            continue;
        }
        debutTete = i + 1;
        // Inside a block that was not recognised, further braces are only stacked to keep the
        // count, so nothing in it is taken for a class or a function.
        const bool dansFonction = std::any_of(pile.cbegin(), pile.cend(), [](const Niveau& n) { return n.genre == Niveau::fonction || n.genre == Niveau::autre; });
        if (dansFonction) {
            pile.append({Niveau::autre, {}, true});
            continue;
        }
        // Members start out public in a struct and private in a class, until a label says
        // otherwise.
        if (const QRegularExpressionMatch m = classe.match(tete); m.hasMatch() && !tete.contains(u'(')) {
            pile.append({Niveau::classe_, m.captured(2), m.captured(1) == QLatin1String("struct")});
            continue;
        }
        // Tested before the named form, whose pattern would match this head too.
        if (QRegularExpression(QStringLiteral(R"(\bnamespace\s*$)")).match(tete).hasMatch()) {
            pile.append({Niveau::anonyme, {}, false});
            continue;
        }
        if (QRegularExpression(QStringLiteral(R"(\bnamespace\b|extern\s*$)")).match(tete).hasMatch()) {
            pile.append({Niveau::espace, {}, true});
            continue;
        }
        bool transaction = false;
        bool acteur = false;
        QString parametres;
        const auto def = teteDeFonction(tete, &transaction, &acteur, &parametres);
        // For instance an initialiser list: the level is stacked so that its '}' removes it and
        // not the enclosing one.
        if (!def) {
            pile.append({Niveau::autre, {}, true});
            continue;
        }
        Fonction fn;
        fn.nom = def->second;
        fn.classe = def->first;
        fn.fichier = chemin;
        // The offset comes from the blanked text but serves for the original, which has the same
        // length.
        fn.debut = i + 1;
        fn.dansTransaction = transaction;
        fn.avecActeur = acteur;
        fn.parametres = parametres;
        const bool anonyme = std::any_of(pile.cbegin(), pile.cend(), [](const Niveau& n) { return n.genre == Niveau::anonyme; });
        // An out-of-line member stays publique here whatever its access: that is recorded in
        // Declarations where the class body is read.
        fn.publique = !anonyme && !QRegularExpression(QStringLiteral(R"(^\s*static\b|\n\s*static\b)")).match(tete).hasMatch();
        // From the innermost level outwards, stopping at the first class: an inline member of a
        // nested class belongs to that one.
        for (auto n = pile.crbegin(); n != pile.crend(); ++n)
            if (n->genre == Niveau::classe_) {
                // An inline member carries no qualifier in its head, so the enclosing class
                // supplies it.
                if (fn.classe.isEmpty())
                    fn.classe = n->classe;
                fn.publique = fn.publique && n->publique;
                d.membres[fn.classe].insert(fn.nom);
                if (n->publique)
                    d.publiques[fn.classe].insert(fn.nom);
                if (fn.nom == fn.classe && acteur)
                    d.avecActeur.insert(fn.classe);
                break;
            }
        // The line just above the head's first line.
        // (past blank lines, blanked comments and preprocessor lines)
        qsizetype premier = debutTete - 1 - tete.size();
        for (;;) {
            while (premier < i && t.at(premier).isSpace())
                ++premier;
            if (premier >= i || t.at(premier) != u'#')
                break;
            const qsizetype finLigne = t.indexOf(u'\n', premier);
            premier = finLigne < 0 || finLigne > i ? i : finLigne;
        }
        // Looked up in the original text, since the marker is a comment and nu has blanked it.
        const qsizetype ligne = f.texte.lastIndexOf(u'\n', premier);
        // Without the guard, a ligne of 0 would pass -1, which lastIndexOf takes as the last
        // character of the text.
        const qsizetype precedente = ligne > 0 ? f.texte.lastIndexOf(u'\n', ligne - 1) : -1;
        fn.marque = ligne > 0 && f.texte.mid(precedente + 1, ligne - precedente - 1).trimmed().startsWith(marqueOuvert);
        r.append(fn);
        pile.append({Niveau::fonction, {}, true});
        // The body's end.
        int profondeur = 0;
        qsizetype j = i;
        for (; j < t.size(); ++j) {
            if (t.at(j) == u'{')
                ++profondeur;
            else if (t.at(j) == u'}' && --profondeur == 0)
                break;
        }
        // j is on the closing brace, or at the end of the text if the body is never closed.
        r.last().fin = j;
        pile.removeLast();
        // The loop's own increment then steps over the closing brace, so it never reaches the '}'
        // branch, which would remove the enclosing level. Nothing inside a body is scanned for
        // definitions.
        i = j;
        debutTete = j + 1;
    }
}

// The headers of Qt's widgets module: a file that includes one, or includes a
// file of ours that does, builds widgets.
inline QList<Definition> definitionsDuFichier(const QString& chemin, const QString& texte)
{
    const Fichier f{texte, nu(texte)};
    QList<Fonction> fonctions;
    Declarations d;
    lireDefinitions(chemin, f, fonctions, d);
    QList<Definition> r;
    // The body is cut from the original text, so its literals and comments are intact.
    for (const Fonction& fn : std::as_const(fonctions))
        r.append({fn, texte.mid(fn.debut, fn.fin - fn.debut)});
    return r;
}

// Bare file names from Qt's installed headers, in the form an angle-bracket include gives them.
// The set is empty if that folder does not exist.
inline QSet<QString> entetesWidgets()
{
    QSet<QString> r;
    QDirIterator it(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"), QDir::Files);
    while (it.hasNext())
        r.insert(QFileInfo(it.next()).fileName());
    return r;
}

// The keys of fichiers must be paths as the quoted includes write them, since the two are compared
// as they stand; sourcesApp gives paths relative to racine.
inline QSet<QString> ecransDe(const QHash<QString, Fichier>& fichiers, const QSet<QString>& widgets)
{
    static const QRegularExpression inclusion(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"), QRegularExpression::MultilineOption);
    QHash<QString, QStringList> inclus;
    QSet<QString> r;
    // The original text is needed here: in nu the path between quotes is blank.
    for (auto it = fichiers.begin(); it != fichiers.end(); ++it)
        for (auto m = inclusion.globalMatch(it.value().texte); m.hasNext();) {
            const QRegularExpressionMatch i = m.next();
            const QString nom = i.captured(2);
            if (i.captured(1) == u'<' && (widgets.contains(nom) || nom.startsWith(QStringLiteral("QtWidgets/"))))
                r.insert(it.key());
            else if (i.captured(1) == u'"')
                inclus[it.key()] << nom;
        }
    // Repeats until a pass adds nothing. If a.h includes a widget header, b.h includes a.h and
    // c.cpp includes b.h, all three end up in r. The set only grows, so circular includes still
    // end.
    for (bool encore = true; encore;) {
        encore = false;
        for (auto it = inclus.begin(); it != inclus.end(); ++it)
            if (!r.contains(it.key()))
                for (const QString& n : std::as_const(it.value()))
                    if (r.contains(n)) {
                        r.insert(it.key());
                        encore = true;
                        break;
                    }
    }
    return r;
}


inline QHash<QString, QString> sourcesApp()
{
    QHash<QString, QString> r;
    QDirIterator it(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        r.insert(QDir(racine).relativeFilePath(chemin), lire(chemin));
    }
    return r;
}

} // namespace analyse_sources
