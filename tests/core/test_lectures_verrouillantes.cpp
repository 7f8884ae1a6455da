// A locking read (FOR UPDATE, LOCK IN SHARE MODE, FOR SHARE) holds a rule
// across the nodes of a cluster only when the competing writer writes what it
// read: a node does not see another node's row locks. Every locking read of
// app/ sits in a function that writes the row it locked (a table it read
// under the lock) or a guard row (ecrireGarde, the table `gardes`), itself or
// through the functions it calls, or in a lock helper each of whose callers
// does; any other one carries its reason beside it, on one line:
//     // verrou: <raison>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString marqueur = QStringLiteral("verrou:");

// A source file: its text with the comments blanked (`code`), the same with
// the literals' contents blanked too (`structure`), and each line's comments.
struct Source {
    QString chemin;
    QString code;
    QString structure;
    QHash<int, QString> commentaires;
    QList<qsizetype> debutsLignes;

    int ligne(qsizetype position) const
    {
        return int(std::upper_bound(debutsLignes.cbegin(), debutsLignes.cend(), position) - debutsLignes.cbegin());
    }
};

Source lire(const QString& chemin, const QString& texte)
{
    Source s{chemin, texte, texte, {}, {0}};
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (texte.at(i) == u'\n')
            s.debutsLignes << i + 1;
    const auto blanchir = [&](QString& cible, qsizetype debut, qsizetype fin) {
        for (qsizetype k = debut; k < fin; ++k)
            if (cible.at(k) != u'\n')
                cible[k] = u' ';
    };
    qsizetype i = 0;
    while (i < texte.size()) {
        const QChar c = texte.at(i);
        const QChar n = i + 1 < texte.size() ? texte.at(i + 1) : QChar();
        if (c == u'/' && n == u'/') {
            qsizetype fin = texte.indexOf(u'\n', i);
            fin = fin < 0 ? texte.size() : fin;
            s.commentaires[s.ligne(i)] += texte.mid(i + 2, fin - i - 2);
            blanchir(s.code, i, fin);
            blanchir(s.structure, i, fin);
            i = fin;
        } else if (c == u'/' && n == u'*') {
            qsizetype fin = texte.indexOf(QStringLiteral("*/"), i + 2);
            fin = fin < 0 ? texte.size() : fin + 2;
            s.commentaires[s.ligne(i)] += texte.mid(i + 2, fin - i - 4);
            blanchir(s.code, i, fin);
            blanchir(s.structure, i, fin);
            i = fin;
        } else if (c == u'R' && n == u'"' && (i == 0 || !texte.at(i - 1).isLetterOrNumber())) {
            const qsizetype parenthese = texte.indexOf(u'(', i + 2);
            const QString fermeture = u')' + texte.mid(i + 2, parenthese - i - 2) + u'"';
            qsizetype fin = texte.indexOf(fermeture, parenthese);
            fin = fin < 0 ? texte.size() : fin + fermeture.size();
            blanchir(s.structure, parenthese + 1, fin - 1);
            i = fin;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && texte.at(i - 1).isDigit()))) {
            qsizetype k = i + 1;
            while (k < texte.size() && texte.at(k) != c && texte.at(k) != u'\n')
                k += texte.at(k) == u'\\' ? 2 : 1;
            blanchir(s.structure, i + 1, qMin(k, texte.size()));
            i = k + 1;
        } else {
            ++i;
        }
    }
    // Preprocessor lines end no declaration: they are left out of the structure.
    for (qsizetype debut = 0; debut < s.structure.size();) {
        qsizetype fin = s.structure.indexOf(u'\n', debut);
        fin = fin < 0 ? s.structure.size() : fin;
        if (s.structure.mid(debut, fin - debut).trimmed().startsWith(u'#'))
            blanchir(s.structure, debut, fin);
        debut = fin + 1;
    }
    return s;
}

struct Lecture {
    int ligne;
    QSet<QString> tables; // empty: named at run time
    qsizetype debutInstruction;
};

struct Fonction {
    const Source* source;
    QString nom;
    qsizetype debut, fin;
    QSet<QString> ecritures; // tables written by the function's own statements
    bool garde = false;
    QSet<QString> appels;
    QList<Lecture> lectures;
};

const QRegularExpression reLecture(QStringLiteral("FOR UPDATE|LOCK IN SHARE MODE|FOR SHARE"));
const QRegularExpression reTableLue(QStringLiteral("\\b(?:FROM|JOIN)\\s+`?(\\w+)`?"));
const QRegularExpression reEcriture(
    QStringLiteral("(?<!FOR )(?<!KEY )\\b(?:UPDATE(?:\\s+IGNORE)?|INSERT(?:\\s+IGNORE)?\\s+INTO|REPLACE\\s+INTO|DELETE\\s+FROM)\\s+`?(\\w+)`?"));
const QRegularExpression reGarde(QStringLiteral("\\b(?:ecrireGarde|instructionGarde)\\s*\\(|\\bgardes\\b"));
const QRegularExpression reAppel(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\("));
const QRegularExpression rePortee(QStringLiteral("^\\s*(?:template\\s*<[^{]*>\\s*)?(?:namespace|class|struct|union|enum|extern)\\b"));
const QRegularExpression reNom(QStringLiteral("(~?[A-Za-z_]\\w*)\\s*$"));

// The functions of a file: each outermost block that is not a namespace, a
// class or an enumeration (a variable's initializer counts as one).
QList<Fonction> fonctions(const Source& s)
{
    QList<Fonction> r;
    enum Genre { Portee, Corps, Interieur };
    QList<Genre> pile;
    qsizetype finEntete = 0; // after the last ';', '{' or '}' outside a function
    qsizetype debutCorps = -1;
    QString nom;
    for (qsizetype i = 0; i < s.structure.size(); ++i) {
        const QChar c = s.structure.at(i);
        const bool dansCorps = pile.contains(Corps);
        if (c == u'{') {
            if (dansCorps) {
                pile << Interieur;
                continue;
            }
            QString entete = s.structure.mid(finEntete, i - finEntete).simplified();
            entete.remove(QRegularExpression(QStringLiteral("^(?:public|private|protected|signals|Q_SIGNALS|public Q_SLOTS|private Q_SLOTS)\\s*:")));
            if (rePortee.match(entete).hasMatch()) {
                pile << Portee;
                finEntete = i + 1;
                continue;
            }
            pile << Corps;
            debutCorps = i;
            const qsizetype parenthese = entete.indexOf(u'(');
            const QString avant = parenthese >= 0 ? entete.left(parenthese) : entete.section(u'=', 0, 0);
            nom = reNom.match(avant).captured(1);
        } else if (c == u'}') {
            if (pile.isEmpty())
                continue;
            const Genre g = pile.takeLast();
            if (g == Corps) {
                Fonction f{&s, nom, debutCorps, i + 1, {}, false, {}, {}};
                r << f;
            }
            if (!pile.contains(Corps))
                finEntete = i + 1;
        } else if (c == u';' && !dansCorps) {
            finEntete = i + 1;
        }
    }
    for (Fonction& f : r) {
        const QString code = s.code.mid(f.debut, f.fin - f.debut);
        for (const QRegularExpressionMatch& m : reEcriture.globalMatch(code))
            f.ecritures << m.captured(1).toLower();
        f.garde = reGarde.match(code).hasMatch();
        for (const QRegularExpressionMatch& m : reAppel.globalMatch(s.structure.mid(f.debut, f.fin - f.debut)))
            f.appels << m.captured(1);
        f.appels.remove(f.nom);
        for (const QRegularExpressionMatch& m : reLecture.globalMatch(code)) {
            const qsizetype select = code.lastIndexOf(QStringLiteral("SELECT"), m.capturedStart());
            Lecture l{s.ligne(f.debut + m.capturedStart()), {}, f.debut};
            if (select >= 0) {
                for (const QRegularExpressionMatch& t : reTableLue.globalMatch(code.mid(select, m.capturedStart() - select)))
                    l.tables << t.captured(1).toLower();
                // The statement starts after the code that ends the one before it.
                const QString structure = s.structure.mid(f.debut, select);
                qsizetype k = structure.size() - 1;
                while (k >= 0 && structure.at(k) != u';' && structure.at(k) != u'{' && structure.at(k) != u'}')
                    --k;
                l.debutInstruction = f.debut + k + 1;
            }
            f.lectures << l;
        }
    }
    return r;
}

struct Analyse {
    QList<Source> sources;
    QList<Fonction> toutes;
    QMultiHash<QString, int> parNom;

    explicit Analyse(const QString& racine)
    {
        QDirIterator it(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList chemins;
        while (it.hasNext())
            chemins << it.next();
        chemins.sort();
        sources.reserve(chemins.size());
        for (const QString& c : chemins) {
            QFile f(c);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            sources << lire(QDir(racine).relativeFilePath(c), QString::fromUtf8(f.readAll()));
        }
        for (const Source& s : sources)
            toutes << fonctions(s);
        for (int i = 0; i < toutes.size(); ++i)
            parNom.insert(toutes.at(i).nom, i);
    }

    // The functions a call by `nom` from `depuis` may reach: those of its own
    // file when it has some, else every one of that name.
    QList<int> cibles(const QString& nom, const Fonction& depuis) const
    {
        QList<int> r, ailleurs;
        QSet<const Source*> fichiers;
        for (auto it = parNom.constFind(nom); it != parNom.cend() && it.key() == nom; ++it) {
            (toutes.at(*it).source == depuis.source ? r : ailleurs) << *it;
            fichiers << toutes.at(*it).source;
        }
        // A name defined in several other files is not known to be the one called.
        return !r.isEmpty() ? r : fichiers.size() == 1 ? ailleurs : QList<int>{};
    }

    // `f` writes one of `tables` (any table when empty) or a guard, itself or through what it calls (three
    // calls deep at most, each function at its shortest depth).
    bool ecrit(int f, const QSet<QString>& tables) const
    {
        QSet<int> vues{f};
        QList<int> niveau{f};
        for (int profondeur = 0; profondeur <= 3 && !niveau.isEmpty(); ++profondeur) {
            QList<int> suivant;
            for (int g : niveau) {
                const Fonction& x = toutes.at(g);
                if (x.garde || (tables.isEmpty() ? !x.ecritures.isEmpty() : x.ecritures.intersects(tables)))
                    return true;
                for (const QString& a : x.appels)
                    for (int c : cibles(a, x))
                        if (!vues.contains(c)) {
                            vues << c;
                            suivant << c;
                        }
            }
            niveau = suivant;
        }
        return false;
    }

    // Every function calling `f` writes one of `tables` or a guard, or is such a helper itself.
    bool couvertParSesAppelants(int f, const QSet<QString>& tables, int profondeur) const
    {
        const Fonction& x = toutes.at(f);
        QList<int> appelants;
        for (int g = 0; g < toutes.size(); ++g)
            if (g != f && toutes.at(g).appels.contains(x.nom) && cibles(x.nom, toutes.at(g)).contains(f))
                appelants << g;
        if (appelants.isEmpty() || profondeur > 3)
            return false;
        for (int g : appelants) {
            if (!ecrit(g, tables) && !couvertParSesAppelants(g, tables, profondeur + 1))
                return false;
        }
        return true;
    }

    // The reason written beside a read: a comment of its statement's lines, or
    // of the lines just above it.
    static bool raisonDonnee(const Source& s, const Lecture& l)
    {
        for (int n = s.ligne(l.debutInstruction); n <= l.ligne; ++n) {
            const QString c = s.commentaires.value(n).trimmed();
            if (c.startsWith(marqueur) && c.size() > marqueur.size() + 1)
                return true;
        }
        return false;
    }

    // "file:line (function): tables" for each read without a write, a guard or a reason.
    QStringList sansGarde() const
    {
        QStringList r;
        for (int f = 0; f < toutes.size(); ++f) {
            const Fonction& x = toutes.at(f);
            for (const Lecture& l : x.lectures) {
                if (ecrit(f, l.tables) || raisonDonnee(*x.source, l) || couvertParSesAppelants(f, l.tables, 0))
                    continue;
                QStringList tables(l.tables.cbegin(), l.tables.cend());
                tables.sort();
                r << QStringLiteral("%1:%2 (%3) : %4").arg(x.source->chemin).arg(l.ligne).arg(x.nom,
                                                                                       tables.isEmpty() ? QStringLiteral("?") : tables.join(u','));
            }
        }
        return r;
    }

    int lectures() const
    {
        int n = 0;
        for (const Fonction& f : toutes)
            n += int(f.lectures.size());
        return n;
    }
};

const QString racineApp = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app");

TEST(LecturesVerrouillantesTest, ChacuneEcritCeQuElleVerrouilleOuDonneSaRaison)
{
    const Analyse a(racineApp);
    ASSERT_GT(a.lectures(), 100) << "sources introuvables : " << racineApp.toStdString();
    const QStringList fautes = a.sansGarde();
    EXPECT_TRUE(fautes.isEmpty()) << fautes.size()
                                  << " lecture(s) verrouillante(s) dont la fonction n'écrit ni la ligne verrouillée ni une garde, "
                                     "sans raison « // verrou: <raison> » à côté :\n"
                                  << fautes.join(u'\n').toStdString();
}

// The reading itself, on small sources: what counts as written, as a caller's
// write, and as a reason.
TEST(LecturesVerrouillantesTest, CeQuiCouvreUneLecture)
{
    struct Cas {
        const char* nom;
        const char* source;
        bool faute;
    };
    const Cas cas[] = {
        {"écrit la ligne lue",
         "void f(Cx& cx) { cx.executer(\"SELECT id FROM stocks WHERE id = 1 FOR UPDATE\"); cx.executer(\"UPDATE stocks SET q = 1\"); }",
         false},
        {"écrit une autre table",
         "void f(Cx& cx) { cx.executer(\"SELECT id FROM stocks WHERE id = 1 FOR UPDATE\"); cx.executer(\"INSERT INTO lignes (a) VALUES (1)\"); }",
         true},
        {"la lecture seule ne compte pas comme écriture", "void f(Cx& cx) { cx.executer(\"SELECT id FROM stocks FOR UPDATE\"); }", true},
        {"écrit une garde", "void f(Cx& cx) { cx.executer(\"SELECT id FROM stocks LOCK IN SHARE MODE\"); ecrireGarde(cx, \"s\", 1); }",
         false},
        {"par une fonction appelée",
         "void g(Cx& cx) { cx.executer(\"DELETE FROM stocks WHERE id = 1\"); }\n"
         "void f(Cx& cx) { cx.executer(\"SELECT s.id FROM x JOIN stocks s ON s.id = x.s FOR UPDATE\"); g(cx); }",
         false},
        {"une aide dont chaque appelant écrit",
         "void verrouiller(Cx& cx) { cx.executer(\"SELECT id FROM stocks FOR UPDATE\"); }\n"
         "void a(Cx& cx) { verrouiller(cx); cx.executer(\"UPDATE stocks SET q = 0\"); }\n"
         "void b(Cx& cx) { verrouiller(cx); ecrireGarde(cx, \"s\", 1); }",
         false},
        {"une aide dont un appelant n'écrit pas",
         "void verrouiller(Cx& cx) { cx.executer(\"SELECT id FROM stocks FOR UPDATE\"); }\n"
         "void a(Cx& cx) { verrouiller(cx); cx.executer(\"UPDATE stocks SET q = 0\"); }\n"
         "void b(Cx& cx) { verrouiller(cx); }",
         true},
        {"sa raison à côté",
         "void f(Cx& cx)\n{\n    // verrou: ordre des verrous des ventes\n    cx.executer(\"SELECT id FROM stocks \"\n"
         "                \"FOR UPDATE\");\n}",
         false},
        {"une raison vide n'en est pas une", "void f(Cx& cx)\n{\n    // verrou:\n    cx.executer(\"SELECT id FROM stocks FOR UPDATE\");\n}",
         true},
        {"la raison d'une autre instruction",
         "void f(Cx& cx)\n{\n    // verrou: autre\n    cx.executer(\"SELECT 1\");\n    cx.executer(\"SELECT id FROM stocks FOR UPDATE\");\n}",
         true},
        {"dans une classe et un espace de noms",
         "namespace {\nclass S {\npublic:\n    void f(Cx& cx) const { cx.executer(\"SELECT id FROM t FOR SHARE\"); }\n};\n}", true},
        {"dans un commentaire", "void f(Cx& cx) { /* SELECT id FROM t FOR UPDATE */ cx.executer(\"SELECT 1\"); }", false},
    };
    for (const Cas& c : cas) {
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        QFile f(dossier.filePath(QStringLiteral("essai.cpp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.source);
        f.close();
        const Analyse a(dossier.path());
        EXPECT_EQ(!a.sansGarde().isEmpty(), c.faute) << c.nom << " : " << a.sansGarde().join(u'\n').toStdString();
    }
}

} // namespace
