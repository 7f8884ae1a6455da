/*
 * Checks the rights catalogue from three sides: the JSON reader on small texts, the delivered
 * asset, and the application's sources compared with that asset. For the last one, racineSources
 * finds the source tree, litteraux cuts each C++ file into string literals with their context, and
 * a rule in the test decides which of them are rights to look up. The scanner is a small
 * hand-written lexer, so its own test on a fixture backs the result of the source check. A right
 * used in the code but absent from the catalogue is reported with its file and line.
 */
#include "admin/services/catalogue_droits.h"
#include "core/ecrans/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

namespace {

// The first segment takes no digit and at least one dot is required: "rh.conges.manage" matches,
// while "caisse" or "Caisse.view" do not.
const QRegularExpression formeCle(QStringLiteral(R"(^[a-z][a-z_-]*(\.[a-z0-9_-]+)+$)"));

// Gives the reader's refusal as text, or an empty string when the JSON is accepted. Other
// exception types are not caught and make the calling test fail.
QString messageErreur(const QByteArray& json)
{
    try {
        lireCatalogueDroits(json);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST(CatalogueDroits, ModulesEtDroitsDansLOrdreDuTexte)
{
    // The names are deliberately out of alphabetical order. QJsonObject sorts its keys, so a
    // reader that relied on its iteration would give Alpha before Zeta and "z.a" before "z.b".
    const CatalogueDroits c = lireCatalogueDroits(R"({
        "Zeta": {"z.b": "Deuxième", "z.a": "Premier \"cité\""},
        "Alpha": {"a.x": 12, "a.w": null},
        "Vide": {}
    })");
    // The sizes are asserted, not just expected, because the lines below index into the lists.
    ASSERT_EQ(c.modules.size(), 3);
    EXPECT_EQ(c.modules[0].nom, QStringLiteral("Zeta"));
    EXPECT_EQ(c.modules[1].nom, QStringLiteral("Alpha"));
    EXPECT_TRUE(c.modules[2].droits.isEmpty());
    ASSERT_EQ(c.modules[0].droits.size(), 2);
    EXPECT_EQ(c.modules[0].droits[0].cle, QStringLiteral("z.b"));
    EXPECT_EQ(c.modules[0].droits[1].libelle, QStringLiteral("Premier \"cité\""));
    // A label that is not a string is accepted and becomes its JSON text: 12 gives "12" and null
    // gives "null".
    EXPECT_EQ(c.modules[1].droits[0].libelle, QStringLiteral("12"));
    EXPECT_EQ(c.modules[1].droits[1].libelle, QStringLiteral("null"));
    // The flat list follows module order, then key order within the module; the empty module adds
    // nothing to it.
    EXPECT_EQ(c.cles(), QStringList({"z.b", "z.a", "a.x", "a.w"}));
    EXPECT_TRUE(c.contient(QStringLiteral("a.x")));
    // Keys are compared with their case, and a module's name does not count as a key.
    EXPECT_FALSE(c.contient(QStringLiteral("a.X")));
    EXPECT_FALSE(c.contient(QStringLiteral("Zeta")));
}

TEST(CatalogueDroits, CataloguesMalFormesRefuses)
{
    // A JSON text and the part of the message that tells its refusal from the others.
    struct Cas { QByteArray json; const char* extrait; };
    // The cases go from broken syntax (empty text, trailing comma) to a wrong shape, then to
    // duplicates: a module given twice, a key given twice in one module, and a key shared by two
    // modules. A QJsonObject holds one value per name, so the first two kinds of duplicate could
    // not be seen once the text was turned into one.
    const Cas cas[] = {
        {"", "JSON invalide"},
        {"{\"M\": {\"a.b\": \"x\",}}", "JSON invalide"},
        {"[]", "objet de modules"},
        {"{\"M\": [\"a.b\"]}", "« M » n'est pas un objet"},
        {"{\"M\": \"a.b\"}", "« M » n'est pas un objet"},
        {"{\"M\": {\"a.b\": \"x\"}, \"M\": {\"c.d\": \"y\"}}", "module « M » figure deux fois"},
        {"{\"M\": {\"a.b\": \"x\", \"a.b\": \"y\"}}", "« a.b » figure deux fois dans « M »"},
        {"{\"M\": {\"a.b\": \"x\"}, \"N\": {\"a.b\": \"x\"}}", "« a.b » figure dans « M » et dans « N »"},
    };
    for (const Cas& c : cas) {
        const QString m = messageErreur(c.json);
        // An accepted text gives an empty message, which fails here too, so no separate check that
        // something was thrown is needed.
        EXPECT_TRUE(m.startsWith(QStringLiteral("Catalogue des droits invalide : "))) << c.json.constData() << " → " << m.toStdString();
        EXPECT_NE(m.indexOf(QString::fromUtf8(c.extrait)), -1) << m.toStdString();
    }
}

// The asset as the program reads it, next to the program.
TEST(CatalogueDroits, AssetLivre)
{
    // Goes through the program's own loading function, so a missing or misplaced asset fails here
    // as well as a malformed one.
    const CatalogueDroits c = chargerCatalogueDroits();
    ASSERT_FALSE(c.modules.isEmpty());
    for (const char* cle : {"caisse.view", "rh.conges.manage", "immobilier.biens.manage", "immobilier.biens.supprimer",
                            "users.view", "groups.edit", "dashboard-decisionnel.view", "budgets.approbations.direction"})
        EXPECT_TRUE(c.contient(QString::fromLatin1(cle))) << cle;
    // The module "Système" has to stay last and hold the single key "system.all"; a module
    // appended after it in the JSON breaks this.
    EXPECT_EQ(c.modules.last().nom, QStringLiteral("Système"));
    ASSERT_EQ(c.modules.last().droits.size(), 1);
    EXPECT_EQ(c.modules.last().droits[0].cle, QStringLiteral("system.all"));

    // File order, read independently of the JSON reader: every "key": line in sequence.
    QFile f(cheminAsset(QStringLiteral("assets/permissions.json")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList modulesFichier, clesFichier;
    // Capture 2 tells the two kinds of line apart: a brace after the colon opens a module, a quote
    // starts a right's label. This needs one key per line in the asset, since the match is
    // anchored at the start of the line and a second key on it would be missed.
    const QRegularExpression ligneCle(QStringLiteral(R"re(^\s*"([^"]+)"\s*:\s*(\{|"))re"));
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const auto m = ligneCle.match(ligne);
        if (m.hasMatch())
            (m.captured(2) == u"{" ? modulesFichier : clesFichier).append(m.captured(1));
    }
    QStringList modules;
    for (const ModuleDroits& m : c.modules)
        modules.append(m.nom);
    EXPECT_EQ(modules, modulesFichier);
    // The comparison covers order as well as content, so sorted or dropped keys both show up.
    EXPECT_EQ(c.cles(), clesFichier);

    for (const ModuleDroits& m : c.modules) {
        EXPECT_FALSE(m.droits.isEmpty()) << m.nom.toStdString();
        for (const DroitCatalogue& d : m.droits) {
            EXPECT_TRUE(formeCle.match(d.cle).hasMatch()) << d.cle.toStdString();
            EXPECT_FALSE(d.libelle.trimmed().isEmpty()) << d.cle.toStdString();
            // A blank at either end of a label would be displayed as it stands, so it is refused
            // here.
            EXPECT_EQ(d.libelle, d.libelle.trimmed()) << d.cle.toStdString();
        }
    }
}

// --- Every right the code tests is in the catalogue. ---

// Source root: two folders above this file (tests/admin/), else the first
// parent of the test program holding app/core.
std::optional<QDir> racineSources()
{
    // Both paths are required, so a folder that only has the assets copied beside the program is
    // not taken for the source root.
    auto estRacine = [](const QDir& d) {
        return d.exists(QStringLiteral("app/core")) && d.exists(QStringLiteral("assets/permissions.json"));
    };
    // __FILE__ is the path given at build time; it may not exist where the test runs, in which
    // case cd() fails and the search below takes over.
    QDir d = QFileInfo(QStringLiteral(__FILE__)).absoluteDir();
    if (d.cd(QStringLiteral("../..")) && estRacine(d))
        return d;
    // Climbs one folder at a time, starting with the program's own; cdUp() returns false at the
    // top of the file system and ends the loop.
    QDir p(QCoreApplication::applicationDirPath());
    do {
        if (estRacine(p))
            return p;
    } while (p.cdUp());
    return std::nullopt;
}

// One string literal: its text without the quotes, the 1-based line where it opens, whether a
// rights call encloses it, and that whole source line, which the caller searches for hints.
struct Litteral {
    QString texte;
    int ligne = 0;
    bool dansAppelDroit = false;
    QString texteLigne;
};

// String literals of a C++ source, outside comments and raw strings, with
// whether they sit inside the parentheses of a rights call.
QList<Litteral> litteraux(const QString& s)
{
    static const QStringList appelsDroit = {"aLeDroit", "aLeDroitCourant", "rappelDroit", "exigerDroit"};
    const QStringList lignes = s.split(u'\n');
    QList<Litteral> r;
    // One entry per parenthesis still open, true when it belongs to a rights call. Looking for
    // true at any depth makes aLeDroit(u, QStringLiteral("x.y")) count, although the nearest
    // parenthesis is QStringLiteral's.
    QList<bool> parentheses;
    QString identifiant, dernierIdentifiant;
    int ligne = 1;
    auto dansAppel = [&] { return parentheses.contains(true); };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\n')
            ++ligne;
        // Word characters are only gathered here; the word is complete at the first other
        // character, and the branches below can then rely on dernierIdentifiant.
        if (c.isLetterOrNumber() || c == u'_') {
            identifiant += c;
            continue;
        }
        if (!identifiant.isEmpty()) {
            dernierIdentifiant = identifiant;
            identifiant.clear();
        }
        if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'/') {
            while (i < s.size() && s[i] != u'\n')
                ++i;
            // Steps back so that the loop's own increment lands on the newline, which then gets
            // counted like the others.
            --i;
        } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            const qsizetype fin = s.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype jusque = fin < 0 ? s.size() : fin + 2;
            // The skipped range does not pass through the newline test above, so its lines are
            // added here; without that, the reported line numbers would drift after each block
            // comment. An unclosed comment runs to the end of the text.
            ligne += int(QStringView(s).sliced(i, jusque - i).count(u'\n'));
            i = jusque - 1;
        } else if (c == u'"' && dernierIdentifiant.endsWith(u'R') && i > 0 && s[i - 1] == u'R') {
            const qsizetype ouvrante = s.indexOf(u'(', i);
            // Rebuilds the closing mark from the delimiter: R"CPP( ends at )CPP" and not at the
            // first )" inside it.
            const QString fermeture = u')' + s.mid(i + 1, ouvrante - i - 1) + u'"';
            const qsizetype fin = s.indexOf(fermeture, ouvrante);
            const qsizetype jusque = fin < 0 ? s.size() : fin + fermeture.size();
            ligne += int(QStringView(s).sliced(i, jusque - i).count(u'\n'));
            i = jusque - 1;
        } else if (c == u'"') {
            QString t;
            qsizetype j = i + 1;
            // A backslash at the end of a line carries the literal on and advances the counter, so
            // the opening line is kept for the report.
            const int ligneDebut = ligne;
            for (; j < s.size() && s[j] != u'"' && s[j] != u'\n'; ++j) {
                // The backslash is dropped and the next character kept as it is, so an escaped
                // quote does not end the literal.
                if (s[j] == u'\\' && j + 1 < s.size()) {
                    ++j;
                    if (s[j] == u'\n')
                        ++ligne;
                }
                t += s[j];
            }
            r.append({t, ligneDebut, dansAppel(), lignes.value(ligneDebut - 1)});
            // When the literal stops at a newline instead of a quote, the scan resumes just before
            // that newline so that it is still counted.
            i = j < s.size() && s[j] == u'\n' ? j - 1 : j;
        } else if (c == u'\'') {
            // In 1'000 the quote opens nothing; treated as a character literal, it would swallow
            // the code up to the next quote or the end of the line.
            if (i > 0 && s[i - 1].isDigit())
                continue; // digit separator
            // Character literals are skipped whole, so '"' does not open a string and '(' does not
            // add a level to the stack.
            qsizetype j = i + 1;
            for (; j < s.size() && s[j] != u'\'' && s[j] != u'\n'; ++j)
                if (s[j] == u'\\')
                    ++j;
            i = j;
        } else if (c == u'(') {
            bool appel = false;
            qsizetype k = i - 1;
            while (k >= 0 && s[k].isSpace())
                --k;
            // The character before the parenthesis must end a word, blanks aside, for this to be a
            // call. The false entries are pushed too, so that each closing parenthesis removes its
            // own opening one.
            if (k >= 0 && (s[k].isLetterOrNumber() || s[k] == u'_'))
                appel = appelsDroit.contains(dernierIdentifiant);
            parentheses.append(appel);
        } else if (c == u')') {
            if (!parentheses.isEmpty())
                parentheses.removeLast();
        }
        // Any other symbol breaks the link between a word and a later parenthesis; blanks keep it,
        // so "rappelDroit (" is still recognised.
        if (!c.isSpace())
            dernierIdentifiant = c == u'"' ? dernierIdentifiant : QString();
    }
    return r;
}

// Column names by table, from the reference schema. An unreadable file or a missing "tables" gives
// an empty map, and then no literal is set aside as a column name.
QHash<QString, QSet<QString>> colonnesSchema(const QDir& racine)
{
    QHash<QString, QSet<QString>> r;
    QFile f(racine.filePath(QStringLiteral("assets/schema_reference.json")));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QJsonObject tables = QJsonDocument::fromJson(f.readAll()).object().value(u"tables").toObject();
    for (auto t = tables.begin(); t != tables.end(); ++t)
        for (const QJsonValue& col : t.value().toObject().value(u"colonnes").toArray())
            r[t.key()].insert(col.toObject().value(u"nom").toString());
    return r;
}

// Walks the .cpp and .h files under app/ and looks up each right found there. The catalogue is
// read from the source tree, so the code and the asset compared belong together.
TEST(CatalogueDroits, ToutDroitTesteParLeCodeEstAuCatalogue)
{
    const std::optional<QDir> trouvee = racineSources();
    ASSERT_TRUE(trouvee) << "sources introuvables";
    const QDir racine = *trouvee;
    QFile fichierCatalogue(racine.filePath(QStringLiteral("assets/permissions.json")));
    ASSERT_TRUE(fichierCatalogue.open(QIODevice::ReadOnly));
    const CatalogueDroits catalogue = lireCatalogueDroits(fichierCatalogue.readAll());
    const QSet<QString> cles = catalogue.ensembleCles();
    QSet<QString> prefixes;
    // The first segment of each key: "caisse.view" gives "caisse". Outside the rights calls, a
    // single dotted literal must begin with one of these to be considered.
    for (const QString& cle : cles)
        prefixes.insert(cle.section(u'.', 0, 0));
    const auto colonnes = colonnesSchema(racine);
    static const QSet<QString> extensionsFichier = {"json", "sql", "csv", "xlsx", "xls", "docx", "xml", "pdf", "png", "jpg",
                                                     "svg", "ttf", "txt", "html", "zip", "exe", "dll", "so", "h", "cpp"};
    static const QRegularExpression expression(
        QStringLiteral(R"(^[a-z][a-z_-]*(\.[a-z0-9_-]+)+(\|[a-z][a-z_-]*(\.[a-z0-9_-]+)+)+$)"));
    static const QRegularExpression ligneDeDroit(QStringLiteral("[{}]|droit|Droit|permission|Permission"));

    // A right is: a literal without blanks inside aLeDroit/aLeDroitCourant/rappelDroit/exigerDroit(…) (one ending in "." is the prefix of built keys); a literal of "|"-joined dotted keys; or a dotted literal with a catalogue prefix on a table row ({ or }) or a line naming a right/permission, unless it is a file name or a schema table.column.
    auto estDroit = [&](const Litteral& l) {
        // The blank test leaves out messages passed to the same call, such as "Droit refusé" given
        // to exigerDroit.
        if (l.dansAppelDroit && std::none_of(l.texte.cbegin(), l.texte.cend(), [](QChar c) { return c.isSpace(); }))
            return true;
        if (expression.match(l.texte).hasMatch())
            return true;
        if (!formeCle.match(l.texte).hasMatch() || !ligneDeDroit.match(l.texteLigne).hasMatch())
            return false;
        const QString table = l.texte.section(u'.', 0, 0), fin = l.texte.section(u'.', -1);
        if (!prefixes.contains(table) || extensionsFichier.contains(fin))
            return false;
        // Only two-part names can be table.column; "rh.conges.manage" has two dots and stays a
        // right whatever the schema holds.
        return !(l.texte.count(u'.') == 1 && colonnes.value(table).contains(fin));
    };

    QStringList manquants;
    int trouves = 0;
    QDirIterator it(racine.filePath(QStringLiteral("app")), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
        for (const Litteral& l : litteraux(QString::fromUtf8(f.readAll()))) {
            if (!estDroit(l))
                continue;
            // "a.b|c.d" is checked as two keys, and an empty literal yields none.
            for (const QString& cle : l.texte.split(u'|', Qt::SkipEmptyParts)) {
                ++trouves;
                // A literal ending in a dot is completed at run time, so one catalogue key
                // beginning with it is enough: "budgets.approbations." is covered by
                // "budgets.approbations.direction".
                const bool connu = cle.endsWith(u'.')
                    ? std::any_of(cles.cbegin(), cles.cend(), [&](const QString& c) { return c.startsWith(cle); })
                    : cles.contains(cle);
                // Absent keys are gathered rather than failing at once, so one run lists them
                // together.
                if (!connu)
                    manquants.append(QStringLiteral("%1:%2: « %3 »").arg(racine.relativeFilePath(chemin)).arg(l.ligne).arg(cle));
            }
        }
    }
    EXPECT_TRUE(manquants.isEmpty()) << "droits absents de assets/permissions.json :\n"
                                     << manquants.join(u'\n').toStdString();
    // Counts keys, repeats included, and puts the figure in the test report, where a sudden drop
    // would show that the scanner no longer recognises the calls.
    RecordProperty("droits_trouves", trouves);
}

// The scanner itself, on a fixture that shows each rule.
TEST(CatalogueDroits, RepereLesDroitsDansLeCode)
{
    // The CPP delimiter lets the fixture contain a raw string of its own without being closed by
    // it.
    const QString source = QStringLiteral(R"CPP(
        // aLeDroit(u, "commentaire.ligne")
        /* aLeDroit(u, "commentaire.bloc") */
        bool a = etat.aLeDroit(utilisateur,
                               QStringLiteral("caisse.view"));
        bool b = rappelDroit(u"a.b|c.d") && autre("hors.appel");
        const auto sql = QStringLiteral(R"(SELECT "brut.sql" FROM t)");
        int n = 1'000'000; char q = '"';
        bool c = aLeDroitCourant(this, u"apres.separateur");
        bool d = exigerDroit(QStringLiteral("budgets.approbations.") + role, u"Droit refusé");
    )CPP");
    QStringList dans, hors;
    for (const Litteral& l : litteraux(source))
        (l.dansAppelDroit ? dans : hors).append(l.texte);
    // "Droit refusé" is expected here because the scanner notes position only; the rule on blanks
    // belongs to the source check. "apres.separateur" shows that the scan is still in step after
    // the digit separators and the quote held in a character literal.
    EXPECT_EQ(dans, QStringList({"caisse.view", "a.b|c.d", "apres.separateur", "budgets.approbations.", "Droit refusé"}));
    // The texts in the comments and in the raw string must appear in neither list.
    EXPECT_EQ(hors, QStringList({"hors.appel"}));
}

} // namespace
