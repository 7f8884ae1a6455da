#pragma once

// A small reader of our C++ sources for the checks that look at what a function sends to the database: its tokens
// (comments and preprocessor lines dropped, literals joined the way the compiler and QString join them), its
// functions and lambdas as units (a lambda's body is its own unit, inside the one that writes it), and each SQL
// text with the call that sends it and its line.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace lecture_sources {

struct Jeton {
    enum Genre { Mot, Nombre, Texte, Caractere, Signe };
    Genre genre = Signe;
    QString valeur; // a Texte's contents, its literals joined
    int ligne = 1;
    bool estSigne(QStringView s) const { return genre == Signe && valeur == s; }
    bool estMot(QStringView s) const { return genre == Mot && valeur == s; }
};

// The tokens of a source. Adjacent literals ("a" "b"), the QString wrappers of one (QStringLiteral("a"), u"a"_s,
// QLatin1String("a"), QString::fromUtf8("a")…) and the sum of two (QStringLiteral("a") + QStringLiteral("b")) read
// as one Texte, on the line of its first literal.
inline QList<Jeton> jetons(const QString& t)
{
    QList<Jeton> brut;
    const qsizetype n = t.size();
    int ligne = 1;
    bool debutLigne = true;
    const auto motCar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // The contents of "…" from its opening quote, escapes kept as written but for \" and \\.
    const auto lireTexte = [&](qsizetype& i) {
        QString v;
        for (++i; i < n && t.at(i) != u'"' && t.at(i) != u'\n'; ++i) {
            if (t.at(i) == u'\\' && i + 1 < n) {
                const QChar e = t.at(++i);
                v += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
                continue;
            }
            v += t.at(i);
        }
        ++i;
        return v;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = t.at(i);
        const QChar suivant = i + 1 < n ? t.at(i + 1) : QChar();
        if (c == u'\n') {
            ++ligne;
            debutLigne = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'/' && suivant == u'/') {
            while (i < n && t.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && suivant == u'*') {
            const qsizetype fin = t.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype f = fin < 0 ? n : fin + 2;
            ligne += int(QStringView(t).mid(i, f - i).count(u'\n'));
            i = f;
            continue;
        }
        if (c == u'#' && debutLigne) {
            while (i < n && t.at(i) != u'\n') {
                if (t.at(i) == u'\\' && i + 1 < n && t.at(i + 1) == u'\n') {
                    ++ligne;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        debutLigne = false;
        Jeton j;
        j.ligne = ligne;
        if (motCar(c) && !c.isDigit()) {
            qsizetype k = i;
            while (k < n && motCar(t.at(k)))
                ++k;
            const QString mot = t.mid(i, k - i);
            static const QSet<QString> prefixes{QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"), QStringLiteral("L"),
                                                QStringLiteral("R"), QStringLiteral("u8R"), QStringLiteral("uR"),
                                                QStringLiteral("UR"), QStringLiteral("LR")};
            if (k < n && t.at(k) == u'"' && prefixes.contains(mot)) {
                j.genre = Jeton::Texte;
                if (mot.endsWith(u'R')) {
                    const qsizetype ouvre = t.indexOf(u'(', k + 1);
                    const QString fin = u')' + t.mid(k + 1, ouvre - k - 1) + u'"';
                    const qsizetype f = ouvre < 0 ? -1 : t.indexOf(fin, ouvre);
                    const qsizetype bout = f < 0 ? n : f;
                    j.valeur = ouvre < 0 ? QString() : t.mid(ouvre + 1, bout - ouvre - 1);
                    ligne += int(j.valeur.count(u'\n'));
                    i = f < 0 ? n : f + fin.size();
                } else {
                    i = k;
                    j.valeur = lireTexte(i);
                }
            } else {
                j.genre = Jeton::Mot;
                j.valeur = mot;
                i = k;
            }
        } else if (c.isDigit() || (c == u'.' && suivant.isDigit())) {
            qsizetype k = i;
            while (k < n && (motCar(t.at(k)) || t.at(k) == u'.' || t.at(k) == u'\''
                             || ((t.at(k) == u'+' || t.at(k) == u'-') && QStringLiteral("eEpP").contains(t.at(k - 1)))))
                ++k;
            j.genre = Jeton::Nombre;
            j.valeur = t.mid(i, k - i);
            i = k;
        } else if (c == u'"') {
            j.genre = Jeton::Texte;
            j.valeur = lireTexte(i);
        } else if (c == u'\'') {
            qsizetype k = i + 1;
            for (; k < n && t.at(k) != u'\'' && t.at(k) != u'\n'; ++k)
                if (t.at(k) == u'\\')
                    ++k;
            j.genre = Jeton::Caractere;
            j.valeur = t.mid(i + 1, k - i - 1);
            i = k + 1;
        } else {
            j.genre = Jeton::Signe;
            const QString deux = t.mid(i, 2);
            j.valeur = deux == u"::" || deux == u"->" ? deux : QString(c);
            i += j.valeur.size();
        }
        // A literal's suffix (u"…"_s, "…"_L1) is part of it.
        if (j.genre == Jeton::Texte && i < n && t.at(i) == u'_')
            while (i < n && motCar(t.at(i)))
                ++i;
        brut.append(j);
    }

    // The wrappers of one literal: QStringLiteral("a"), QString::fromUtf8("a")…
    static const QSet<QString> enveloppes{QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                          QStringLiteral("QLatin1StringView"), QStringLiteral("QStringView"),
                                          QStringLiteral("QByteArrayLiteral"), QStringLiteral("QString"),
                                          QStringLiteral("QByteArray"), QStringLiteral("QAnyStringView"),
                                          QStringLiteral("fromUtf8"), QStringLiteral("fromLatin1")};
    QList<Jeton> r;
    for (qsizetype i = 0; i < brut.size(); ++i) {
        const Jeton& j = brut.at(i);
        if (j.genre == Jeton::Mot && enveloppes.contains(j.valeur) && i + 2 < brut.size() && brut.at(i + 1).estSigne(u"(")
            && brut.at(i + 2).genre == Jeton::Texte) {
            qsizetype k = i + 2;
            QString v;
            while (k < brut.size() && brut.at(k).genre == Jeton::Texte)
                v += brut.at(k++).valeur;
            if (k < brut.size() && brut.at(k).estSigne(u")")) {
                // QString::fromUtf8: the QString :: already read is dropped.
                if (r.size() >= 2 && r.last().estSigne(u"::") && r.at(r.size() - 2).estMot(u"QString"))
                    r.resize(r.size() - 2);
                Jeton texte{Jeton::Texte, v, j.ligne};
                if (!r.isEmpty() && r.last().genre == Jeton::Texte)
                    r.last().valeur += v;
                else if (r.size() >= 2 && r.last().estSigne(u"+") && r.at(r.size() - 2).genre == Jeton::Texte
                         && !(k + 1 < brut.size() && (brut.at(k + 1).estSigne(u".") || brut.at(k + 1).estSigne(u"->")))) {
                    r.removeLast();
                    r.last().valeur += v;
                } else
                    r.append(texte);
                i = k;
                continue;
            }
        }
        if (j.genre == Jeton::Texte && !r.isEmpty() && r.last().genre == Jeton::Texte) {
            r.last().valeur += j.valeur;
            continue;
        }
        if (j.genre == Jeton::Texte && r.size() >= 2 && r.last().estSigne(u"+") && r.at(r.size() - 2).genre == Jeton::Texte) {
            r.removeLast();
            r.last().valeur += j.valeur;
            continue;
        }
        r.append(j);
    }
    return r;
}

// A function's body or a lambda's, between its braces (token indices).
struct Unite {
    bool lambda = false;
    QString nom;          // the function's (Classe::nom), or the function of the lambda's
    int debut = 0;        // its '{'
    int fin = 0;          // its '}'
    int parent = -1;      // the unit that holds a lambda
    QStringList connexions; // its parameters that are a transaction's connection (ConnexionTransaction)
    QString appel;        // the function a lambda is handed to (transactionRejouable, supprimerReference…)
};

// How a statement reaches the server.
enum class Envoi { Transaction, HorsTransaction };

struct Instruction {
    QString sql;
    int ligne = 0;
    int jeton = 0;
    int unite = -1;
    Envoi envoi = Envoi::HorsTransaction;
    QString appel; // the call that sends it (executer, requete, executerEnSuite…), empty when not found
    bool dynamique = false; // joined at run time with a name (+ nom, .arg(…))
};

struct Source {
    QString chemin;
    QList<Jeton> jetons;
    QList<Unite> unites;
    QList<int> uniteDe;  // by token: the innermost unit holding it, -1 outside any
    QList<int> appelDe;  // by token: the '(' of the innermost call whose arguments hold it, -1 at a statement's level
    QList<Instruction> instructions;

    // The unit and its parents up to its function.
    QList<int> chaine(int unite) const
    {
        QList<int> r;
        for (int u = unite; u >= 0; u = unites.at(u).parent)
            r << u;
        return r;
    }
    int fonction(int unite) const { return unite < 0 ? -1 : chaine(unite).last(); }
    // The transaction a unit runs in: its outermost unit handed to transaction/transactionRejouable or taking a
    // transaction's connection; -1 for none.
    int transaction(int unite) const
    {
        int r = -1;
        for (int u : chaine(unite)) {
            const Unite& x = unites.at(u);
            if (x.appel == u"transaction" || x.appel == u"transactionRejouable" || !x.connexions.isEmpty())
                r = u;
        }
        return r;
    }
    bool dans(int jeton, int unite) const { return unite >= 0 && jeton > unites.at(unite).debut && jeton < unites.at(unite).fin; }
    // The name of the function called at '(' (its last word), and its receiver (cx for cx.executer).
    QString appele(int parenthese) const
    {
        return parenthese > 0 && jetons.at(parenthese - 1).genre == Jeton::Mot ? jetons.at(parenthese - 1).valeur : QString();
    }
    QString recepteur(int parenthese) const
    {
        if (parenthese < 3 || !(jetons.at(parenthese - 2).estSigne(u".") || jetons.at(parenthese - 2).estSigne(u"->")))
            return {};
        return jetons.at(parenthese - 3).genre == Jeton::Mot ? jetons.at(parenthese - 3).valeur : QString();
    }
    // The matching bracket of the one at `i`.
    int fermante(int i) const
    {
        const QString ouvre = jetons.at(i).valeur;
        const QString ferme = ouvre == u"(" ? QStringLiteral(")") : ouvre == u"[" ? QStringLiteral("]") : QStringLiteral("}");
        int p = 0;
        for (int k = i; k < jetons.size(); ++k) {
            if (jetons.at(k).estSigne(ouvre))
                ++p;
            else if (jetons.at(k).estSigne(ferme) && --p == 0)
                return k;
        }
        return int(jetons.size()) - 1;
    }
    // The arguments of the call at '(': each one's first and past-the-end token.
    QList<std::pair<int, int>> arguments(int parenthese) const
    {
        QList<std::pair<int, int>> r;
        const int fin = fermante(parenthese);
        int debut = parenthese + 1, p = 0;
        for (int k = parenthese + 1; k < fin; ++k) {
            const Jeton& j = jetons.at(k);
            if (j.estSigne(u"(") || j.estSigne(u"{") || j.estSigne(u"["))
                ++p;
            else if (j.estSigne(u")") || j.estSigne(u"}") || j.estSigne(u"]"))
                --p;
            else if (p == 0 && j.estSigne(u",")) {
                r.append({debut, k});
                debut = k + 1;
            }
        }
        if (fin > parenthese + 1)
            r.append({debut, fin});
        return r;
    }
};

namespace detail {

inline bool debutSql(const QString& texte)
{
    static const QStringList mots{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                  QStringLiteral("DELETE"), QStringLiteral("REPLACE")};
    // A text that opens with '(' is a subquery joined into another statement, not one of its own.
    const QStringView v = QStringView(texte).trimmed();
    for (const QString& m : mots)
        if (v.startsWith(m, Qt::CaseInsensitive) && (v.size() == m.size() || !(v.at(m.size()).isLetterOrNumber() || v.at(m.size()) == u'_')))
            return true;
    return false;
}

inline const QSet<QString>& motsControle()
{
    static const QSet<QString> m{QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"), QStringLiteral("switch"),
                                 QStringLiteral("catch"), QStringLiteral("return"), QStringLiteral("sizeof"), QStringLiteral("decltype"),
                                 QStringLiteral("alignof"), QStringLiteral("alignas"), QStringLiteral("static_assert"),
                                 QStringLiteral("noexcept"), QStringLiteral("requires"), QStringLiteral("throw"), QStringLiteral("operator")};
    return m;
}

// The transaction connections a parameter list (tokens [debut, fin)) names.
inline QStringList connexionsDes(const QList<Jeton>& j, int debut, int fin)
{
    QStringList r;
    for (int k = debut; k + 2 < fin; ++k)
        if (j.at(k).estMot(u"ConnexionTransaction") && (j.at(k + 1).estSigne(u"&") || j.at(k + 1).estSigne(u"*"))
            && j.at(k + 2).genre == Jeton::Mot)
            r << j.at(k + 2).valeur;
    return r;
}

} // namespace detail

// Reads one file: its units, then its SQL texts with their calls.
inline Source lire(const QString& chemin, const QString& texte)
{
    Source s;
    s.chemin = chemin;
    s.jetons = jetons(texte);
    const QList<Jeton>& j = s.jetons;
    const int n = int(j.size());
    s.uniteDe.fill(-1, n);
    s.appelDe.fill(-1, n);

    // A lambda's introducer at '[': the index of its body's '{', or -1.
    const auto corpsDeLambda = [&](int i) {
        if (i + 1 < n && j.at(i + 1).estSigne(u"["))
            return -1; // an attribute
        if (i > 0) {
            const Jeton& p = j.at(i - 1);
            const bool apresValeur = p.genre == Jeton::Mot ? !p.estMot(u"return") : (p.genre != Jeton::Signe || p.estSigne(u")")
                                                                                       || p.estSigne(u"]"));
            if (apresValeur)
                return -1; // a subscript
        }
        int k = s.fermante(i) + 1;
        if (k < n && j.at(k).estSigne(u"("))
            k = s.fermante(k) + 1;
        static const QSet<QString> specifieurs{QStringLiteral("mutable"), QStringLiteral("constexpr"), QStringLiteral("consteval"),
                                               QStringLiteral("static"), QStringLiteral("noexcept")};
        while (k < n && j.at(k).genre == Jeton::Mot && specifieurs.contains(j.at(k).valeur)) {
            ++k;
            if (k < n && j.at(k).estSigne(u"("))
                k = s.fermante(k) + 1;
        }
        if (k < n && j.at(k).estSigne(u"->"))
            while (k < n && !j.at(k).estSigne(u"{") && !j.at(k).estSigne(u";"))
                ++k;
        return k < n && j.at(k).estSigne(u"{") ? k : -1;
    };

    enum class Genre { Espace, Classe, Corps, Bloc, Liste, Parenthese, Crochet };
    struct Niveau {
        Genre genre;
        int jeton;
        int unite = -1;
        bool garderTete = false; // a brace of a constructor's initialiser list
    };
    QList<Niveau> pile;
    QHash<int, Unite> lambdas; // by their body's '{'
    int teteDebut = 0;
    const auto uniteCourante = [&]() {
        for (auto it = pile.crbegin(); it != pile.crend(); ++it)
            if (it->genre == Genre::Corps)
                return it->unite;
        return -1;
    };
    const auto dansCorps = [&]() { return uniteCourante() >= 0; };
    const auto appelCourant = [&]() {
        for (auto it = pile.crbegin(); it != pile.crend(); ++it) {
            if (it->genre == Genre::Parenthese)
                return it->jeton;
            if (it->genre != Genre::Liste && it->genre != Genre::Crochet)
                return -1;
        }
        return -1;
    };

    for (int i = 0; i < n; ++i) {
        const Jeton& x = j.at(i);
        s.uniteDe[i] = uniteCourante();
        s.appelDe[i] = appelCourant();
        if (x.genre != Jeton::Signe)
            continue;
        const QString& v = x.valeur;
        if (v == u"(") {
            pile.append({Genre::Parenthese, i});
        } else if (v == u"[") {
            if (const int corps = corpsDeLambda(i); corps >= 0) {
                Unite u;
                u.lambda = true;
                u.debut = corps;
                u.parent = uniteCourante();
                const int c = appelCourant();
                u.appel = c >= 0 ? s.appele(c) : QString();
                const int fermeture = s.fermante(i);
                if (fermeture + 1 < n && j.at(fermeture + 1).estSigne(u"(")) {
                    const int fin = s.fermante(fermeture + 1);
                    u.connexions = detail::connexionsDes(j, fermeture + 2, fin);
                    // A generic lambda handed to a transaction gets its connection first.
                    if (u.connexions.isEmpty() && (u.appel == u"transaction" || u.appel == u"transactionRejouable")
                        && fermeture + 4 < n && j.at(fermeture + 2).estMot(u"auto"))
                        for (int k = fermeture + 3; k < fin; ++k)
                            if (j.at(k).genre == Jeton::Mot) {
                                u.connexions << j.at(k).valeur;
                                break;
                            }
                }
                lambdas.insert(corps, u);
            }
            pile.append({Genre::Crochet, i});
        } else if (v == u")" || v == u"]") {
            const Genre g = v == u")" ? Genre::Parenthese : Genre::Crochet;
            while (!pile.isEmpty() && pile.last().genre != g && pile.last().genre != Genre::Corps && pile.last().genre != Genre::Bloc)
                pile.removeLast();
            if (!pile.isEmpty() && pile.last().genre == g)
                pile.removeLast();
        } else if (v == u"{") {
            if (lambdas.contains(i)) {
                Unite u = lambdas.take(i);
                if (u.parent >= 0)
                    u.nom = s.unites.at(u.parent).nom;
                s.unites.append(u);
                pile.append({Genre::Corps, i, int(s.unites.size()) - 1});
            } else if (dansCorps()) {
                const Jeton* p = i > 0 ? &j.at(i - 1) : nullptr;
                const bool liste = appelCourant() >= 0 || (pile.last().genre != Genre::Corps && pile.last().genre != Genre::Bloc)
                    || (p && ((p->genre == Jeton::Mot && !p->estMot(u"else") && !p->estMot(u"do") && !p->estMot(u"try"))
                              || p->estSigne(u"=") || p->estSigne(u">") || p->estSigne(u",") || p->estSigne(u"(")
                              || p->estSigne(u"{") || p->estSigne(u"return")));
                pile.append({liste ? Genre::Liste : Genre::Bloc, i});
            } else if (appelCourant() >= 0) {
                pile.append({Genre::Liste, i, -1, true}); // a default argument's braces, in the head
            } else {
                // A head at namespace or class level: a function's, a class's, a namespace's or a value's.
                const int debut = teteDebut;
                int parenthese = -1;
                bool egal = false;
                for (int k = debut; k < i; ++k) {
                    if (j.at(k).estSigne(u"=")) {
                        egal = true;
                        break;
                    }
                    if (j.at(k).estSigne(u"(") && k > debut && j.at(k - 1).genre == Jeton::Mot
                        && !detail::motsControle().contains(j.at(k - 1).valeur)) {
                        parenthese = k;
                        break;
                    }
                }
                bool classe = false, espace = false;
                for (int k = debut; k < i; ++k) {
                    classe = classe || j.at(k).estMot(u"class") || j.at(k).estMot(u"struct") || j.at(k).estMot(u"union") || j.at(k).estMot(u"enum");
                    espace = espace || j.at(k).estMot(u"namespace") || j.at(k).estMot(u"extern");
                }
                bool classeApres = false;
                for (int k = parenthese < 0 ? i : s.fermante(parenthese); k < i; ++k)
                    classeApres = classeApres || j.at(k).estMot(u"class") || j.at(k).estMot(u"struct");
                if (espace) {
                    pile.append({Genre::Espace, i});
                } else if (!egal && parenthese >= 0 && !classeApres) {
                    const int fin = s.fermante(parenthese);
                    bool initialiseurs = false;
                    for (int k = fin + 1; k < i; ++k)
                        initialiseurs = initialiseurs || j.at(k).estSigne(u":");
                    const Jeton& p = j.at(i - 1);
                    if (initialiseurs && (p.genre == Jeton::Mot || p.estSigne(u">"))) {
                        pile.append({Genre::Liste, i, -1, true});
                        continue;
                    }
                    Unite u;
                    u.nom = j.at(parenthese - 1).valeur;
                    if (parenthese >= 3 && j.at(parenthese - 2).estSigne(u"::") && j.at(parenthese - 3).genre == Jeton::Mot)
                        u.nom = j.at(parenthese - 3).valeur + QStringLiteral("::") + u.nom;
                    u.debut = i;
                    u.connexions = detail::connexionsDes(j, parenthese + 1, fin);
                    s.unites.append(u);
                    pile.append({Genre::Corps, i, int(s.unites.size()) - 1});
                } else if (classe && !egal) {
                    pile.append({Genre::Classe, i});
                } else {
                    pile.append({Genre::Liste, i});
                }
                s.uniteDe[i] = uniteCourante();
            }
            if (pile.last().genre == Genre::Espace || pile.last().genre == Genre::Classe)
                teteDebut = i + 1;
        } else if (v == u"}") {
            while (!pile.isEmpty() && pile.last().genre == Genre::Parenthese)
                pile.removeLast();
            if (pile.isEmpty())
                continue;
            const Niveau fini = pile.takeLast();
            if (fini.genre == Genre::Corps)
                s.unites[fini.unite].fin = i;
            if (!dansCorps() && !fini.garderTete && (pile.isEmpty() || pile.last().genre == Genre::Espace || pile.last().genre == Genre::Classe))
                teteDebut = i + 1;
        } else if (v == u";") {
            while (!pile.isEmpty() && (pile.last().genre == Genre::Parenthese || pile.last().genre == Genre::Crochet))
                pile.removeLast();
            if (!dansCorps() && (pile.isEmpty() || pile.last().genre == Genre::Espace || pile.last().genre == Genre::Classe))
                teteDebut = i + 1;
        } else if (v == u":" && !dansCorps() && i > 0
                   && (j.at(i - 1).estMot(u"public") || j.at(i - 1).estMot(u"private") || j.at(i - 1).estMot(u"protected")
                       || j.at(i - 1).estMot(u"slots") || j.at(i - 1).estMot(u"signals"))) {
            teteDebut = i + 1;
        }
    }

    // The declared types of the receivers: a transaction's connection, or the database outside one.
    QSet<QString> connexionsDeclarees, bases{QStringLiteral("base_"), QStringLiteral("base")};
    for (int k = 0; k + 2 < n; ++k) {
        const bool ref = j.at(k + 1).estSigne(u"&") || j.at(k + 1).estSigne(u"*");
        if (ref && j.at(k + 2).genre == Jeton::Mot) {
            if (j.at(k).estMot(u"ConnexionTransaction"))
                connexionsDeclarees.insert(j.at(k + 2).valeur);
            else if (j.at(k).estMot(u"BaseDonnees"))
                bases.insert(j.at(k + 2).valeur);
        }
    }
    static const QSet<QString> envois{QStringLiteral("executer"), QStringLiteral("requete"), QStringLiteral("executerEnSuite"),
                                      QStringLiteral("executerEtValider"), QStringLiteral("executerEnSuiteEtValider"),
                                      QStringLiteral("executerEnSuiteSaufAnnulation"), QStringLiteral("envoyerAvecValidation"),
                                      QStringLiteral("lireAvecValidation"), QStringLiteral("lignesSiTableExiste")};
    // The call that sends what sits at token k: its own call, or that of the variable it is stored in.
    const auto appelQuiEnvoie = [&](int k) {
        for (int p = s.appelDe[k]; p >= 0; p = s.appelDe[p])
            if (envois.contains(s.appele(p)))
                return p;
        return -1;
    };
    // How the text at token k goes when `appel` sends it (-1: not found, told by where it is).
    const auto classer = [&](Instruction& ins, int appel, int k) {
        const int unite = appel >= 0 ? s.uniteDe[appel] : s.uniteDe[k];
        ins.envoi = s.transaction(unite) >= 0 ? Envoi::Transaction : Envoi::HorsTransaction;
        const auto estConnexion = [&](const QString& nom) {
            bool r = connexionsDeclarees.contains(nom) || nom == u"cx_";
            for (int c : s.chaine(unite))
                r = r || s.unites.at(c).connexions.contains(nom);
            return r;
        };
        if (appel >= 0) {
            ins.appel = s.appele(appel);
            const QString recepteur = s.recepteur(appel);
            const bool connexion = estConnexion(recepteur);
            if (ins.appel == u"requete" || ins.appel == u"lignesSiTableExiste" || (!connexion && bases.contains(recepteur)))
                ins.envoi = Envoi::HorsTransaction;
            else if (connexion)
                ins.envoi = Envoi::Transaction;
            return;
        }
        // A helper of ours handed the database or a connection with the text (existe(base_, "…")).
        if (const int p = s.appelDe[k]; p >= 0)
            for (const auto& [debut, fin] : s.arguments(p))
                if (fin == debut + 1 && j.at(debut).genre == Jeton::Mot
                    && (estConnexion(j.at(debut).valeur) || bases.contains(j.at(debut).valeur))) {
                    ins.appel = s.appele(p);
                    ins.envoi = estConnexion(j.at(debut).valeur) ? Envoi::Transaction : Envoi::HorsTransaction;
                    return;
                }
    };
    for (int k = 0; k < n; ++k) {
        if (j.at(k).genre != Jeton::Texte || !detail::debutSql(j.at(k).valeur))
            continue;
        Instruction ins;
        ins.sql = j.at(k).valeur;
        ins.ligne = j.at(k).ligne;
        ins.jeton = k;
        ins.unite = s.uniteDe[k];
        ins.dynamique = (k + 1 < n && (j.at(k + 1).estSigne(u"+") || (j.at(k + 1).estSigne(u".") && k + 2 < n && j.at(k + 2).estMot(u"arg"))))
            || (k > 0 && j.at(k - 1).estSigne(u"+"));
        const int appel = appelQuiEnvoie(k);
        // `const QString sql = "…";` (or `QString sql("…")`) then `cx.executer(sql)`: sent where the name is.
        int nom = -1;
        if (appel < 0 && k >= 3) {
            const Jeton& avant = j.at(k - 1);
            const Jeton& type = j.at(k - 3);
            if (j.at(k - 2).genre == Jeton::Mot
                && (avant.estSigne(u"=")
                    || ((avant.estSigne(u"(") || avant.estSigne(u"{"))
                        && (type.genre == Jeton::Mot || type.estSigne(u">") || type.estSigne(u"&")))))
                nom = k - 2;
        }
        if (nom < 0) {
            classer(ins, appel, k);
            s.instructions.append(ins);
            continue;
        }
        // In a function, its first call there that sends the name; at namespace level, each one of the file, as a
        // statement of the function that sends it.
        const int u = s.fonction(ins.unite);
        const int fin = u >= 0 ? s.unites.at(u).fin : n;
        bool envoyee = false;
        for (int b = k + 1; b < fin && !(envoyee && u >= 0); ++b)
            if (j.at(b).estMot(j.at(nom).valeur) && !(j.at(b - 1).estSigne(u".") || j.at(b - 1).estSigne(u"->")))
                if (const int p = appelQuiEnvoie(b); p >= 0) {
                    Instruction envoi = ins;
                    if (u < 0) {
                        envoi.jeton = b;
                        envoi.unite = s.uniteDe[b];
                    }
                    classer(envoi, p, b);
                    s.instructions.append(envoi);
                    envoyee = true;
                }
        if (!envoyee) {
            classer(ins, -1, k);
            s.instructions.append(ins);
        }
    }
    std::stable_sort(s.instructions.begin(), s.instructions.end(),
                     [](const Instruction& a, const Instruction& b) { return a.jeton < b.jeton; });
    return s;
}

// What an SQL text does with its tables, read from its words (quoted names, literals and comments apart).
struct Sql {
    QString verbe;            // SELECT, INSERT, UPDATE, DELETE, REPLACE (WITH reads as its statement)
    QString table;            // the one read (FROM), written or deleted; "*" when named at run time
    QString alias;
    QStringList effacees;     // the tables a DELETE deletes from
    QStringList colonnes;     // what an INSERT or UPDATE writes
    QHash<QString, QString> valeurs; // by column a SET writes, the first word of its value
    QStringList egalees;      // the columns its WHERE sets equal to a parameter (alias dropped)
    bool verrou = false;      // FOR UPDATE, FOR SHARE, LOCK IN SHARE MODE
};

inline Sql lireSql(const QString& texte)
{
    // Words, `names`, :parameters, 'literals' and single signs, at their depth of parentheses.
    struct Mot {
        QString v;
        int profondeur;
    };
    QList<Mot> m;
    int p = 0;
    for (qsizetype i = 0; i < texte.size();) {
        const QChar c = texte.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && texte.mid(i, 2) == u"--") {
            while (i < texte.size() && texte.at(i) != u'\n')
                ++i;
        } else if (c == u'\'' || c == u'"') {
            qsizetype k = i + 1;
            while (k < texte.size() && texte.at(k) != c)
                k += texte.at(k) == u'\\' ? 2 : 1;
            m.append({QStringLiteral("''"), p});
            i = k + 1;
        } else if (c == u'`') {
            const qsizetype k = texte.indexOf(u'`', i + 1);
            m.append({texte.mid(i + 1, (k < 0 ? texte.size() : k) - i - 1), p});
            i = k < 0 ? texte.size() : k + 1;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'%' || c == u'@') {
            qsizetype k = i + 1;
            while (k < texte.size() && (texte.at(k).isLetterOrNumber() || texte.at(k) == u'_'))
                ++k;
            m.append({texte.mid(i, k - i), p});
            i = k;
        } else {
            if (c == u')')
                --p;
            m.append({QString(c), p});
            if (c == u'(')
                ++p;
            ++i;
        }
    }
    const auto lettre = [&](int k) { return k >= 0 && k < m.size() && !m.at(k).v.isEmpty() && (m.at(k).v.at(0).isLetter() || m.at(k).v.at(0) == u'_'); };
    const auto est = [&](int k, const char* mot) { return k >= 0 && k < m.size() && m.at(k).v.compare(QLatin1String(mot), Qt::CaseInsensitive) == 0; };
    const auto nom = [&](int k) {
        if (k >= m.size())
            return QStringLiteral("*");
        return lettre(k) ? m.at(k).v : QStringLiteral("*");
    };
    static const QSet<QString> pasAlias{QStringLiteral("WHERE"), QStringLiteral("JOIN"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
                                        QStringLiteral("INNER"), QStringLiteral("CROSS"), QStringLiteral("STRAIGHT_JOIN"),
                                        QStringLiteral("ON"), QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("LIMIT"),
                                        QStringLiteral("FOR"), QStringLiteral("LOCK"), QStringLiteral("USING"), QStringLiteral("SET"),
                                        QStringLiteral("UNION"), QStringLiteral("HAVING"), QStringLiteral("WINDOW"), QStringLiteral("NATURAL")};
    const auto aliasDe = [&](int k) {
        if (est(k, "AS"))
            ++k;
        return lettre(k) && !pasAlias.contains(m.at(k).v.toUpper()) ? m.at(k).v : QString();
    };
    Sql r;
    int debut = 0;
    while (debut < m.size() && m.at(debut).v == u"(")
        ++debut;
    // WITH … AS (…) reads as the statement after its definitions.
    if (est(debut, "WITH")) {
        for (int k = debut; k < m.size(); ++k)
            if (m.at(k).profondeur == 0 && (est(k, "SELECT") || est(k, "INSERT") || est(k, "UPDATE") || est(k, "DELETE"))) {
                debut = k;
                break;
            }
    }
    const int base = debut < m.size() ? m.at(debut).profondeur : 0;
    r.verbe = debut < m.size() ? m.at(debut).v.toUpper() : QString();
    QHash<QString, QString> alias; // alias (or the table's own name) to table
    for (int k = debut; k < m.size(); ++k) {
        if (m.at(k).profondeur != base)
            continue;
        if (est(k, "FROM") || est(k, "JOIN") || (k == debut && r.verbe == u"UPDATE")
            || ((r.verbe == u"INSERT" || r.verbe == u"REPLACE") && est(k, "INTO"))) {
            const QString t = nom(k + 1);
            const QString a = aliasDe(k + 2);
            alias.insert(t, t);
            if (!a.isEmpty())
                alias.insert(a, t);
            if (r.table.isEmpty()) {
                r.table = t;
                r.alias = a;
            }
        }
        if (est(k, "FOR") && (est(k + 1, "UPDATE") || est(k + 1, "SHARE")))
            r.verrou = true;
        if (est(k, "LOCK") && est(k + 1, "IN") && est(k + 2, "SHARE"))
            r.verrou = true;
    }
    // INSERT INTO t (a, b) / REPLACE INTO t (a, b)
    if (r.verbe == u"INSERT" || r.verbe == u"REPLACE")
        for (int k = debut; k + 2 < m.size(); ++k)
            if (m.at(k).profondeur == base && est(k, "INTO")) {
                if (m.at(k + 2).v == u"(")
                    for (int c = k + 3; c < m.size() && m.at(c).profondeur > base; ++c)
                        if (m.at(c).profondeur == base + 1 && lettre(c))
                            r.colonnes << m.at(c).v;
                break;
            }
    // SET a = …, b.c = … (UPDATE, INSERT … SET, and ON DUPLICATE KEY UPDATE)
    for (int k = debut; k < m.size(); ++k)
        if (m.at(k).profondeur == base && (est(k, "SET") || (est(k, "UPDATE") && est(k - 1, "KEY")))) {
            for (int c = k + 1; c < m.size(); ++c) {
                if (m.at(c).profondeur != base)
                    continue;
                if (est(c, "WHERE") || est(c, "ORDER") || est(c, "LIMIT") || est(c, "ON"))
                    break;
                if (m.at(c).v == u"=" && lettre(c - 1)) {
                    r.colonnes << m.at(c - 1).v;
                    r.valeurs.insert(m.at(c - 1).v, c + 1 < m.size() ? m.at(c + 1).v : QString());
                }
            }
        }
    // The WHERE's "col = :p" (or ":p = col"), at the statement's depth and inside its parentheses.
    bool where = false;
    for (int k = debut; k < m.size(); ++k) {
        if (m.at(k).profondeur < base)
            break;
        if (m.at(k).profondeur == base && est(k, "WHERE"))
            where = true;
        if (m.at(k).profondeur == base && (est(k, "GROUP") || est(k, "ORDER") || est(k, "LIMIT") || est(k, "UNION") || est(k, "FOR")))
            where = false;
        if (where && m.at(k).v == u"=" && k > 0 && k + 1 < m.size()) {
            if (m.at(k + 1).v.startsWith(u':') && lettre(k - 1))
                r.egalees << m.at(k - 1).v;
            else if (m.at(k - 1).v.startsWith(u':') && lettre(k + 1))
                r.egalees << (k + 3 < m.size() && m.at(k + 2).v == u"." ? m.at(k + 3).v : m.at(k + 1).v);
        }
    }
    // DELETE FROM t … / DELETE a, b FROM t a JOIN u b …
    if (r.verbe == u"DELETE") {
        int k = debut + 1;
        while (est(k, "LOW_PRIORITY") || est(k, "QUICK") || est(k, "IGNORE"))
            ++k;
        if (est(k, "FROM")) {
            r.effacees << r.table;
        } else {
            for (; k < m.size() && !est(k, "FROM"); ++k)
                if (lettre(k))
                    r.effacees << alias.value(m.at(k).v, m.at(k).v);
        }
    }
    return r;
}

} // namespace lecture_sources
