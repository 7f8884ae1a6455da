// A locking read (FOR UPDATE, LOCK IN SHARE MODE, FOR SHARE) holds a rule
// across the nodes of a cluster only when the competing writer writes what it
// read: a node does not see another node's row locks. Every locking read of
// app/ sits in a function that writes the row it locked (a table it read
// under the lock) or a guard row (ecrireGarde, the table `gardes`), itself or
// through the functions it calls, or in a lock helper each of whose callers
// does; any other one names, beside it, what both sides write, in one of
//     // verrou: garde <portée> écrite par Classe::fonction
//     // verrou: ligne <table> écrite par Classe::fonction
//     // verrou: clé unique <table>.<index>
//     // verrou: barrière <table> écrite par Classe::fonction
// which the check verifies: the named function exists and writes that guard
// or table, and the locking side writes it too (or inserts under that unique
// key). A barrier is the one read whose side writes nothing: the named writer
// waits for every reader, on one server only. A FOR UPDATE of a row that may be missing (its condition covers no
// unique key of the table) followed by an insert into the same table holds
// only under a guard.
#include "admin/services/service_schema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
    bool exclusive = false;        // FOR UPDATE
    QString tablePrincipale;       // the one FROM of a statement with no subquery
    QSet<QString> colonnesEgalees; // columns its WHERE sets equal to a value
};

struct Fonction {
    const Source* source;
    QString classe; // empty for a free function
    QString nom;
    qsizetype debut, fin;
    QSet<QString> ecritures; // tables written by the function's own statements
    QSet<QString> insertions;
    QSet<QString> litteraux; // its one-word string literals (a guard's scope, a table named at run time)
    bool ecritureVariable = false; // writes a table whose name is joined at run time
    bool garde = false;
    QSet<QString> appels;
    QList<Lecture> lectures;
};

const QRegularExpression reLecture(QStringLiteral("FOR UPDATE|LOCK IN SHARE MODE|FOR SHARE"));
const QRegularExpression reTableLue(QStringLiteral("\\b(?:FROM|JOIN)\\s+`?(\\w+)`?"));
const QRegularExpression reEcriture(
    QStringLiteral("(?<!FOR )(?<!KEY )\\b(?:UPDATE(?:\\s+IGNORE)?|INSERT(?:\\s+IGNORE)?\\s+INTO|REPLACE\\s+INTO|DELETE\\s+FROM)\\s+`?(\\w+)`?"));
const QRegularExpression reInsertion(QStringLiteral("\\b(?:INSERT(?:\\s+IGNORE)?\\s+INTO|REPLACE\\s+INTO)\\s+`?(\\w+)`?"));
const QRegularExpression reEcritureVariable(
    QStringLiteral("\\b(?:UPDATE|INSERT\\s+INTO|DELETE\\s+FROM)\\s*(?:\"\\)?\\s*\\+|%\\d)"));
const QRegularExpression reGarde(QStringLiteral("\\b(?:ecrireGarde|instructionGarde)\\s*\\(|\\bgardes\\b"));
const QRegularExpression reLitteral(QStringLiteral("\"(\\w+)\""));
const QRegularExpression reLitteralSql(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
const QRegularExpression reAppel(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\("));
const QRegularExpression rePortee(QStringLiteral("^\\s*(?:template\\s*<[^{]*>\\s*)?(?:namespace|class|struct|union|enum|extern)\\b"));
const QRegularExpression reClasse(QStringLiteral("^\\s*(?:template\\s*<[^{]*>\\s*)?(?:class|struct)\\s+(?:\\w+\\s+)?([A-Za-z_]\\w*)\\b"));
const QRegularExpression reNom(QStringLiteral("(?:([A-Za-z_]\\w*)\\s*::\\s*)?(~?[A-Za-z_]\\w*)\\s*$"));
const QRegularExpression reEgalite(
    QStringLiteral("(?:\\b\\w+\\.)?\\b(\\w+)\\s*(?:=\\s*(?::\\w+|'[^']*'|\\d+\\b|\\w+\\s*\\()|IN\\s*\\()"));

// The statement's own FROM table and the columns its WHERE fixes (equal to a
// value or in a list), when it has
// one SELECT (a subquery's condition is not the row's).
void lireCondition(Lecture& l, const QString& instruction)
{
    if (instruction.count(QStringLiteral("SELECT")) != 1)
        return;
    const QRegularExpressionMatch t = reTableLue.match(instruction);
    const qsizetype where = instruction.indexOf(QStringLiteral("WHERE"));
    if (!t.hasMatch() || t.capturedView(0).startsWith(u'J'))
        return;
    l.tablePrincipale = t.captured(1).toLower();
    if (where < 0)
        return;
    QString condition = instruction.mid(where + 5);
    for (const char* fin : {"ORDER BY", "LIMIT", "GROUP BY"})
        if (const qsizetype k = condition.indexOf(QLatin1String(fin)); k >= 0)
            condition.truncate(k);
    if (condition.contains(QStringLiteral(" OR ")))
        return;
    for (const QRegularExpressionMatch& m : reEgalite.globalMatch(condition))
        l.colonnesEgalees << m.captured(1).toLower();
}

// The functions of a file: each outermost block that is not a namespace, a
// class or an enumeration (a variable's initializer counts as one).
QList<Fonction> fonctions(const Source& s)
{
    QList<Fonction> r;
    enum Genre { Portee, Corps, Interieur };
    QList<Genre> pile;
    QStringList classes; // the name of each open scope, empty for a namespace
    qsizetype finEntete = 0; // after the last ';', '{' or '}' outside a function
    qsizetype debutCorps = -1;
    QString nom, classe;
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
                classes << reClasse.match(entete).captured(1);
                finEntete = i + 1;
                continue;
            }
            pile << Corps;
            debutCorps = i;
            const qsizetype parenthese = entete.indexOf(u'(');
            const QString avant = parenthese >= 0 ? entete.left(parenthese) : entete.section(u'=', 0, 0);
            const QRegularExpressionMatch m = reNom.match(avant);
            nom = m.captured(2);
            classe = m.captured(1);
            for (qsizetype k = classes.size() - 1; classe.isEmpty() && k >= 0; --k)
                classe = classes.at(k);
        } else if (c == u'}') {
            if (pile.isEmpty())
                continue;
            const Genre g = pile.takeLast();
            if (g == Corps) {
                Fonction f{&s, classe, nom, debutCorps, i + 1, {}, {}, {}, false, false, {}, {}};
                r << f;
            } else if (g == Portee && !classes.isEmpty()) {
                classes.removeLast();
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
        for (const QRegularExpressionMatch& m : reInsertion.globalMatch(code))
            f.insertions << m.captured(1).toLower();
        for (const QRegularExpressionMatch& m : reLitteral.globalMatch(code))
            f.litteraux << m.captured(1);
        f.garde = reGarde.match(code).hasMatch();
        f.ecritureVariable = reEcritureVariable.match(code).hasMatch();
        for (const QRegularExpressionMatch& m : reAppel.globalMatch(s.structure.mid(f.debut, f.fin - f.debut)))
            f.appels << m.captured(1);
        f.appels.remove(f.nom);
        for (const QRegularExpressionMatch& m : reLecture.globalMatch(code)) {
            const qsizetype select = code.lastIndexOf(QStringLiteral("SELECT"), m.capturedStart());
            Lecture l{s.ligne(f.debut + m.capturedStart()), {}, f.debut, false, {}, {}};
            l.exclusive = m.captured(0) == QLatin1String("FOR UPDATE");
            if (select >= 0) {
                // The statement starts after the code that ends the one before it.
                const QString structure = s.structure.mid(f.debut, select);
                qsizetype k = structure.size() - 1;
                while (k >= 0 && structure.at(k) != u';' && structure.at(k) != u'{' && structure.at(k) != u'}')
                    --k;
                l.debutInstruction = f.debut + k + 1;
                // Only the literals, adjacent ones joined as the compiler does: other code between them
                // is a value or a name joined at run time.
                QString instruction;
                const QString texte = code.mid(k + 1, m.capturedEnd() - k - 1) + u'"';
                qsizetype apres = -1;
                for (const QRegularExpressionMatch& t : reLitteralSql.globalMatch(texte)) {
                    if (apres >= 0 && !texte.mid(apres, t.capturedStart() - apres).trimmed().isEmpty())
                        instruction += QStringLiteral(" ? ");
                    instruction += t.captured(1);
                    apres = t.capturedEnd();
                }
                for (const QRegularExpressionMatch& t : reTableLue.globalMatch(instruction))
                    l.tables << t.captured(1).toLower();
                lireCondition(l, instruction);
            }
            f.lectures << l;
        }
    }
    return r;
}

// The unique keys of each table (primary key included), as column sets, read
// from the schema's reference (lireSchemaReference's shape).
QHash<QString, QList<QSet<QString>>> lireClesUniques(const QJsonObject& schema, QHash<QString, QSet<QString>>* noms = nullptr)
{
    QHash<QString, QList<QSet<QString>>> r;
    const QJsonObject tables = schema.value(QStringLiteral("tables")).toObject();
    static const QRegularExpression cle(QStringLiteral("(?:PRIMARY KEY|UNIQUE KEY\\s+`(\\w+)`)\\s*\\(([^)]*)\\)"));
    for (auto t = tables.begin(); t != tables.end(); ++t) {
        const QString create = t.value().toObject().value(QStringLiteral("create")).toString();
        for (const QRegularExpressionMatch& m : cle.globalMatch(create)) {
            QSet<QString> colonnes;
            for (const QString& c : m.captured(2).split(u','))
                colonnes << c.trimmed().remove(u'`').section(u'(', 0, 0).toLower();
            r[t.key().toLower()] << colonnes;
            if (noms && !m.captured(1).isEmpty())
                (*noms)[t.key().toLower()] << m.captured(1);
        }
    }
    return r;
}

const QRegularExpression reRaison(QStringLiteral("^(?:(garde|ligne|barrière)\\s+(\\w+)\\s+écrite\\s+par\\s+(\\w+)::(\\w+)|clé\\s+unique\\s+(\\w+)\\.(\\w+))\\s*$"));

struct Analyse {
    QList<Source> sources;
    QList<Fonction> toutes;
    QMultiHash<QString, int> parNom;
    QHash<QString, QList<QSet<QString>>> clesUniques;
    QHash<QString, QSet<QString>> nomsClesUniques;

    Analyse(const QString& racine, const QJsonObject& schema)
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
        clesUniques = lireClesUniques(schema, &nomsClesUniques);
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

    // `f` and what it calls, three calls deep at most.
    QSet<int> atteintes(int f) const
    {
        QSet<int> vues{f};
        QList<int> niveau{f};
        for (int profondeur = 0; profondeur < 3 && !niveau.isEmpty(); ++profondeur) {
            QList<int> suivant;
            for (int g : niveau)
                for (const QString& a : toutes.at(g).appels)
                    for (int c : cibles(a, toutes.at(g)))
                        if (!vues.contains(c)) {
                            vues << c;
                            suivant << c;
                        }
            niveau = suivant;
        }
        return vues;
    }

    using Critere = std::function<bool(const QSet<int>&)>;

    Critere ecritUneDe(const QSet<QString>& tables) const
    {
        return [this, tables](const QSet<int>& fs) {
            return std::any_of(fs.cbegin(), fs.cend(), [&](int g) {
                const Fonction& x = toutes.at(g);
                return x.garde || (tables.isEmpty() ? !x.ecritures.isEmpty() : x.ecritures.intersects(tables));
            });
        };
    }

    Critere ecritLaTable(const QString& table, bool insertion) const
    {
        return [this, table, insertion](const QSet<int>& fs) {
            return std::any_of(fs.cbegin(), fs.cend(),
                               [&](int g) {
                                   const Fonction& x = toutes.at(g);
                                   return (insertion ? x.insertions : x.ecritures).contains(table)
                                          || (x.ecritureVariable && x.litteraux.contains(table));
                               });
        };
    }

    // A guard of that scope: a guard written, and the scope's literal handed to it, in what the function reaches.
    Critere ecritLaGarde(const QString& portee) const
    {
        return [this, portee](const QSet<int>& fs) {
            const auto avec = [&](auto critere) { return std::any_of(fs.cbegin(), fs.cend(), [&](int g) { return critere(toutes.at(g)); }); };
            return avec([](const Fonction& x) { return x.garde; }) && avec([&](const Fonction& x) { return x.litteraux.contains(portee); });
        };
    }

    // `f` meets the criterion itself, or every function calling it does (or is such a helper itself).
    bool couvert(int f, const Critere& critere, int profondeur = 0) const
    {
        if (critere(atteintes(f)))
            return true;
        const Fonction& x = toutes.at(f);
        QList<int> appelants;
        for (int g = 0; g < toutes.size(); ++g)
            if (g != f && toutes.at(g).appels.contains(x.nom) && cibles(x.nom, toutes.at(g)).contains(f))
                appelants << g;
        if (appelants.isEmpty() || profondeur > 3)
            return false;
        return std::all_of(appelants.cbegin(), appelants.cend(), [&](int g) { return couvert(g, critere, profondeur + 1); });
    }

    // The reason written beside a read: a comment of its statement's lines, or
    // of the lines just above it; empty when there is none.
    static QString raison(const Source& s, const Lecture& l)
    {
        for (int n = s.ligne(l.debutInstruction); n <= l.ligne; ++n) {
            const QString c = s.commentaires.value(n).trimmed();
            if (c.startsWith(marqueur))
                return c.mid(marqueur.size()).trimmed();
        }
        return {};
    }

    // Why the reason does not hold: empty when the named writer exists and both sides write what it names.
    QString refusRaison(int f, const QString& texte) const
    {
        const QRegularExpressionMatch m = reRaison.match(texte);
        if (!m.hasMatch())
            return QStringLiteral("raison libre « %1 »").arg(texte);
        if (!m.captured(5).isEmpty()) {
            const QString table = m.captured(5).toLower();
            if (!nomsClesUniques.value(table).contains(m.captured(6)))
                return QStringLiteral("pas de clé unique %1.%2 dans le schéma").arg(table, m.captured(6));
            return couvert(f, ecritLaTable(table, true)) ? QString() : QStringLiteral("n'insère pas dans %1").arg(table);
        }
        const bool garde = m.captured(1) == QLatin1String("garde");
        const bool barriere = m.captured(1) == QStringLiteral("barrière");
        const Critere critere = garde ? ecritLaGarde(m.captured(2)) : ecritLaTable(m.captured(2).toLower(), false);
        const QString quoi = (garde ? QStringLiteral("la garde ") : QStringLiteral("la table ")) + m.captured(2);
        bool existe = false;
        for (auto it = parNom.constFind(m.captured(4)); it != parNom.cend() && it.key() == m.captured(4); ++it) {
            if (toutes.at(*it).classe != m.captured(3))
                continue;
            existe = true;
            if (!critere(atteintes(*it)))
                return QStringLiteral("%1::%2 n'écrit pas %3").arg(m.captured(3), m.captured(4), quoi);
        }
        if (!existe)
            return QStringLiteral("%1::%2 introuvable").arg(m.captured(3), m.captured(4));
        return barriere || couvert(f, critere) ? QString() : QStringLiteral("n'écrit pas %1").arg(quoi);
    }

    // A FOR UPDATE whose condition covers no unique key of its table, in a function inserting into it with no guard.
    bool ligneAbsentePossible(int f, const Lecture& l) const
    {
        if (!l.exclusive || l.tablePrincipale.isEmpty() || !clesUniques.contains(l.tablePrincipale))
            return false;
        for (const QSet<QString>& cle : clesUniques.value(l.tablePrincipale))
            if (l.colonnesEgalees.contains(cle))
                return false;
        const QSet<int> fs = atteintes(f);
        return ecritLaTable(l.tablePrincipale, true)(fs)
               && !std::any_of(fs.cbegin(), fs.cend(), [&](int g) { return toutes.at(g).garde; });
    }

    // "file:line (function) : tables" for each read without a write, a guard or a verified reason.
    QStringList sansGarde() const
    {
        QStringList r;
        for (int f = 0; f < toutes.size(); ++f) {
            const Fonction& x = toutes.at(f);
            for (const Lecture& l : x.lectures) {
                const QString texte = raison(*x.source, l);
                QString faute = texte.isEmpty() ? QString() : refusRaison(f, texte);
                if (texte.isEmpty() && !couvert(f, ecritUneDe(l.tables)))
                    faute = QStringLiteral("rien d'écrit");
                // A verified reason names what both sides write, or the unique key the insert meets.
                if (faute.isEmpty() && texte.isEmpty() && ligneAbsentePossible(f, l))
                    faute = QStringLiteral("ligne peut-être absente, puis insertion dans %1 sans clé unique ni garde").arg(l.tablePrincipale);
                if (faute.isEmpty())
                    continue;
                QStringList tables(l.tables.cbegin(), l.tables.cend());
                tables.sort();
                r << QStringLiteral("%1:%2 (%3) : %4 : %5")
                         .arg(x.source->chemin)
                         .arg(l.ligne)
                         .arg(x.nom, tables.isEmpty() ? QStringLiteral("?") : tables.join(u','), faute);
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
    const Analyse a(racineApp, lireSchemaReference());
    ASSERT_GT(a.lectures(), 100) << "sources introuvables : " << racineApp.toStdString();
    ASSERT_GT(a.clesUniques.size(), 100) << "schéma de référence sans tables";
    const QStringList fautes = a.sansGarde();
    EXPECT_TRUE(fautes.isEmpty()) << fautes.size()
                                  << " lecture(s) verrouillante(s) dont la fonction n'écrit ni la ligne verrouillée ni une garde, "
                                     "sans « // verrou: garde <portée> écrite par Classe::fonction », « // verrou: ligne <table> "
                                     "écrite par Classe::fonction », « // verrou: clé unique <table>.<index> » ou « // verrou: barrière <table> "
                                     "écrite par Classe::fonction » vérifié à côté :\n"
                                  << fautes.join(u'\n').toStdString();
}

// The reading itself, on small sources: what counts as written, as a caller's
// write, as a reason, and as a row that may be missing.
TEST(LecturesVerrouillantesTest, CeQuiCouvreUneLecture)
{
    const QByteArray schema =
        R"j({"tables": {)j"
        R"j("reglages": {"create": "CREATE TABLE `reglages` (`id` INT, `cle` VARCHAR(9), PRIMARY KEY (`id`))"},)j"
        R"j("parametres": {"create": "CREATE TABLE `parametres` (`id` INT, `cle` VARCHAR(9), PRIMARY KEY (`id`), UNIQUE KEY `parametres_cle_unique` (`cle`))"},)j"
        R"j("corrections": {"create": "CREATE TABLE `corrections` (`id` INT, PRIMARY KEY (`id`), UNIQUE KEY `corrections_attente_unique` (`session_id`, `en_attente`))"})j"
        R"j(}})j";
    // A deletion that counts a customer's sales under its guard, and the sale that writes the same guard.
    const QString autreCote = QStringLiteral("class Vente {\npublic:\n    void creer(Cx& cx) { ecrireGarde(cx, \"clients\", 1); "
                                             "cx.executer(\"UPDATE compteurs SET n = n + 1\"); }\n};\n");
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
        {"la table d'une sous-requête verrouillée avec la ligne écrite",
         "void f(Cx& cx) { cx.executer(\"SELECT id FROM echeances WHERE pret_id IN (SELECT id FROM prets WHERE e = 1) FOR UPDATE\"); "
         "cx.executer(\"UPDATE echeances SET s = 1\"); }",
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
        {"une raison libre n'en est plus une",
         "void f(Cx& cx)\n{\n    // verrou: sur un serveur seul ; l'écrivain concurrent n'écrit ni cette ligne ni une garde\n"
         "    cx.executer(\"SELECT id FROM stocks \"\n                \"FOR UPDATE\");\n}",
         true},
        {"une raison libre, même où la garde est écrite",
         "void f(Cx& cx)\n{\n    ecrireGarde(cx, \"s\", 1);\n    // verrou: ordre des verrous\n"
         "    cx.executer(\"SELECT id FROM stocks LOCK IN SHARE MODE\");\n}",
         true},
        {"une raison vide n'en est pas une", "void f(Cx& cx)\n{\n    // verrou:\n    cx.executer(\"SELECT id FROM stocks FOR UPDATE\");\n}",
         true},
        {"la garde nommée, écrite des deux côtés",
         "void Client::supprimer(Cx& cx)\n{\n    ecrireGarde(cx, \"clients\", 1);\n    // verrou: garde clients écrite par Vente::creer\n"
         "    cx.executer(\"SELECT COUNT(*) FROM ventes WHERE client_id = 1 LOCK IN SHARE MODE\");\n}",
         false},
        {"la garde nommée, que l'autre côté n'écrit pas",
         "void Client::supprimer(Cx& cx)\n{\n    ecrireGarde(cx, \"tiers\", 1);\n    // verrou: garde tiers écrite par Vente::creer\n"
         "    cx.executer(\"SELECT COUNT(*) FROM ventes WHERE client_id = 1 LOCK IN SHARE MODE\");\n}",
         true},
        {"la garde nommée, que ce côté n'écrit pas",
         "void Client::supprimer(Cx& cx)\n{\n    // verrou: garde clients écrite par Vente::creer\n"
         "    cx.executer(\"SELECT COUNT(*) FROM ventes WHERE client_id = 1 LOCK IN SHARE MODE\");\n}",
         true},
        {"un écrivain introuvable",
         "void Client::supprimer(Cx& cx)\n{\n    ecrireGarde(cx, \"clients\", 1);\n    // verrou: garde clients écrite par Vente::annuler\n"
         "    cx.executer(\"SELECT COUNT(*) FROM ventes WHERE client_id = 1 LOCK IN SHARE MODE\");\n}",
         true},
        {"la ligne nommée, écrite des deux côtés",
         "void Piece::poser(Cx& cx)\n{\n    // verrou: ligne compteurs écrite par Vente::creer\n"
         "    cx.executer(\"SELECT id FROM bons WHERE id = 1 FOR UPDATE\");\n    cx.executer(\"UPDATE compteurs SET n = n + 1\");\n}",
         false},
        {"la ligne nommée, d'un seul côté",
         "void Piece::poser(Cx& cx)\n{\n    // verrou: ligne compteurs écrite par Vente::creer\n"
         "    cx.executer(\"SELECT id FROM bons WHERE id = 1 FOR UPDATE\");\n    cx.executer(\"UPDATE pieces SET n = n + 1\");\n}",
         true},
        {"une barrière que l'écrivain nommé écrit",
         "void Caisse::ouvrir(Cx& cx)\n{\n    // verrou: barrière compteurs écrite par Vente::creer\n"
         "    cx.executer(\"SELECT id FROM compteurs WHERE id = 1 LOCK IN SHARE MODE\");\n}",
         false},
        {"une barrière que l'écrivain nommé n'écrit pas",
         "void Caisse::ouvrir(Cx& cx)\n{\n    // verrou: barrière bons écrite par Vente::creer\n"
         "    cx.executer(\"SELECT id FROM bons WHERE id = 1 LOCK IN SHARE MODE\");\n}",
         true},
        {"sous une clé unique de ce qu'elle insère",
         "void f(Cx& cx)\n{\n    // verrou: clé unique corrections.corrections_attente_unique\n"
         "    cx.executer(\"SELECT id FROM sessions WHERE id = :s FOR UPDATE\");\n    cx.executer(\"INSERT INTO corrections (session_id) VALUES (1)\");\n}",
         false},
        {"sous une clé unique absente du schéma",
         "void f(Cx& cx)\n{\n    // verrou: clé unique corrections.corrections_session_unique\n"
         "    cx.executer(\"SELECT id FROM sessions WHERE id = :s FOR UPDATE\");\n    cx.executer(\"INSERT INTO corrections (session_id) VALUES (1)\");\n}",
         true},
        {"la raison d'une autre instruction",
         "void f(Cx& cx)\n{\n    // verrou: ligne compteurs écrite par Vente::creer\n    cx.executer(\"SELECT 1\");\n"
         "    cx.executer(\"SELECT id FROM stocks FOR UPDATE\");\n}",
         true},
        {"une ligne peut-être absente, puis insertion",
         "void f(Cx& cx) { cx.executer(\"SELECT id FROM reglages WHERE cle = :c AND actif = 1 FOR UPDATE\"); "
         "cx.executer(\"INSERT INTO reglages (cle) VALUES (:c)\"); }",
         true},
        {"une ligne peut-être absente, sous sa clé unique",
         "void f(Cx& cx) { cx.executer(\"SELECT id FROM parametres WHERE cle = :c FOR UPDATE\"); "
         "cx.executer(\"INSERT INTO parametres (cle) VALUES (:c)\"); }",
         false},
        {"une ligne peut-être absente, sous une garde",
         "void f(Cx& cx) { ecrireGarde(cx, \"reglages\", 1); cx.executer(\"SELECT id FROM reglages WHERE cle = :c FOR UPDATE\"); "
         "cx.executer(\"INSERT INTO reglages (cle) VALUES (:c)\"); }",
         false},
        {"une ligne lue par sa clé primaire, puis insertion",
         "void f(Cx& cx) { cx.executer(\"SELECT id FROM reglages WHERE id = :i FOR UPDATE\"); "
         "cx.executer(\"INSERT INTO reglages (cle) VALUES (:c)\"); }",
         false},
        {"dans une classe et un espace de noms",
         "namespace {\nclass S {\npublic:\n    void f(Cx& cx) const { cx.executer(\"SELECT id FROM t FOR SHARE\"); }\n};\n}", true},
        {"dans un commentaire", "void f(Cx& cx) { /* SELECT id FROM t FOR UPDATE */ cx.executer(\"SELECT 1\"); }", false},
    };
    for (const Cas& c : cas) {
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        for (const auto& [nom, texte] : {std::pair{QStringLiteral("essai.cpp"), QByteArray(c.source)},
                                         std::pair{QStringLiteral("vente.h"), autreCote.toUtf8()}}) {
            QFile f(dossier.filePath(nom));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texte);
        }
        const Analyse a(dossier.path(), QJsonDocument::fromJson(schema).object());
        EXPECT_EQ(!a.sansGarde().isEmpty(), c.faute) << c.nom << " : " << a.sansGarde().join(u'\n').toStdString();
    }
}

} // namespace
