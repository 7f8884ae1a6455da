/*
 * Turns the readable SQL schema into reference JSON. lireFichiersSchema reads each file, has
 * lireSourceSchema parse it line by line into tables, triggers and rebuilding statements, and
 * merges the results while refusing duplicate names. genererSchemaReference then writes the merged
 * structure as text with a fixed layout. Parsing is strict: a line that fits no expected form
 * raises an exception through echec, so it is not silently left out of the JSON.
 */
#include "source_schema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

namespace {

[[noreturn]] void echec(const QString& fichier, int ligne, const QString& quoi)
{
    throw std::runtime_error(QStringLiteral("%1:%2: %3").arg(fichier).arg(ligne).arg(quoi).toStdString());
}

// Returns the text between the first two backticks found from depuis on, or an empty string if
// either is missing. For "KEY `idx_nom` (`nom`)" that is idx_nom, the key's own name, not the
// column's.
QString nomEntreAccents(const QString& s, qsizetype depuis = 0)
{
    const qsizetype a = s.indexOf(u'`', depuis);
    const qsizetype b = a < 0 ? -1 : s.indexOf(u'`', a + 1);
    return b < 0 ? QString() : s.mid(a + 1, b - a - 1);
}

// Lets Qt do the quoting and escaping: the string is serialised as a one-element array, ["abc"],
// and the outer brackets are cut off, leaving "abc" with its quotes.
QByteArray json(const QString& s)
{
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// Finds a column by exact, case-sensitive names, or returns null. The pointer refers into the list
// itself, so use it before anything is appended to tables.
ColonneSource* colonneSource(QList<TableSource>& tables, const QString& table, const QString& nom)
{
    for (TableSource& ts : tables)
        for (ColonneSource& c : ts.colonnes)
            if (ts.nom == table && c.nom == nom)
                return &c;
    return nullptr;
}

} // namespace

// Works in two states: t is null between tables and points to the current table inside one.
// Directives, triggers and rebuilding statements are recognised only in the first state,
// definitions only in the second.
SourceSchema lireSourceSchema(const QString& texte, const QString& fichier)
{
    // These patterns are anchored at both ends and applied to the trimmed line, so the layout
    // matters: the opening parenthesis must end the CREATE TABLE line.
    static const QRegularExpression debut(QStringLiteral("^CREATE TABLE `([A-Za-z0-9_]+)` \\($"));
    static const QRegularExpression finTable(QStringLiteral("^\\) (ENGINE=.*);$"));
    static const QRegularExpression declencheur(
        QStringLiteral("^CREATE TRIGGER `([A-Za-z0-9_]+)` (BEFORE|AFTER) (INSERT|UPDATE|DELETE) ON `([A-Za-z0-9_]+)` FOR EACH ROW$"));
    static const QRegularExpression recalcul(QStringLiteral("^(INSERT INTO|DELETE FROM|UPDATE) `"));
    static const QRegularExpression remplissage(QStringLiteral("^-- remplissage `([A-Za-z0-9_]+)`\\.`([A-Za-z0-9_]+)`$"));
    static const QRegularExpression nomme(QStringLiteral("^-- nomme `([A-Za-z0-9_]+)`\\.`([A-Za-z0-9_]+)` (?:`([A-Za-z0-9_]+)`|rien)$"));
    SourceSchema source;
    QList<TableSource>& tables = source.tables;
    const QStringList lignes = texte.split(u'\n');
    // Points to the last element of tables. It stays valid because a table is appended only while
    // t is null, so the list can't reallocate under it.
    TableSource* t = nullptr;
    QStringList corps; // definitions kept in the create statement
    QString precedente;
    for (int i = 0; i < lignes.size(); ++i) {
        const QString brute = lignes[i];
        QString l = brute.trimmed();
        // Directives start with "--", so they must be tested before the comment skip further down.
        // Their column must already have been read, which means they come after its table.
        if (const auto r = nomme.match(l); !t && r.hasMatch()) {
            ColonneSource* colonne = colonneSource(tables, r.captured(1), r.captured(2));
            if (!colonne)
                echec(fichier, i + 1, QStringLiteral("colonne « %1.%2 » inconnue").arg(r.captured(1), r.captured(2)));
            colonne->nomme = r.captured(3); // empty: names no table
            continue;
        }
        if (const auto r = remplissage.match(l); !t && r.hasMatch()) {
            ColonneSource* colonne = colonneSource(tables, r.captured(1), r.captured(2));
            if (!colonne)
                echec(fichier, i + 1, QStringLiteral("colonne « %1.%2 » inconnue").arg(r.captured(1), r.captured(2)));
            QStringList instruction;
            int j = i + 1;
            // The statement starts on the line after the directive and runs to the first line
            // ending in a semicolon, which is dropped.
            while (j < lignes.size() && !lignes[j].trimmed().endsWith(u';'))
                instruction << lignes[j++];
            if (j == lignes.size())
                echec(fichier, i + 1, QStringLiteral("instruction sans « ; » final"));
            instruction << lignes[j].trimmed().chopped(1);
            colonne->remplissage = instruction.join(u'\n').trimmed();
            // Resumes after the statement: with the directive at index 4 and the statement on 5
            // and 6, i becomes 6 and the loop goes on at 7.
            i = j;
            continue;
        }
        if (l.isEmpty() || l.startsWith(QLatin1String("--")))
            continue;
        if (!t) {
            if (const auto d = declencheur.match(l); d.hasMatch()) {
                QStringList texteDeclencheur{l};
                int j = i + 1;
                // A semicolon can't mark the end here, since the statements in the trigger's body
                // have their own. Only a line that is exactly "END;" closes it; "END IF;" does
                // not.
                while (j < lignes.size() && lignes[j].trimmed() != QLatin1String("END;"))
                    texteDeclencheur << lignes[j++];
                if (j == lignes.size())
                    echec(fichier, i + 1, QStringLiteral("déclencheur « %1 » sans « END; »").arg(d.captured(1)));
                texteDeclencheur << QStringLiteral("END");
                source.declencheurs.append({d.captured(1), d.captured(4), texteDeclencheur.join(u'\n')});
                i = j;
                continue;
            }
            if (recalcul.match(l).hasMatch()) {
                QStringList instruction;
                // Starts at i, not i + 1, because the line just matched is already part of the
                // statement. One that fits on a single line ends the loop at once.
                int j = i;
                while (j < lignes.size() && !lignes[j].trimmed().endsWith(u';'))
                    instruction << lignes[j++];
                if (j == lignes.size())
                    echec(fichier, i + 1, QStringLiteral("instruction sans « ; » final"));
                instruction << lignes[j].trimmed().chopped(1);
                source.recalculs << instruction.join(u'\n').trimmed();
                i = j;
                continue;
            }
            auto m = debut.match(l);
            if (!m.hasMatch())
                echec(fichier, i + 1, QStringLiteral("« CREATE TABLE `nom` ( » attendu"));
            tables.append(TableSource{m.captured(1), {}, {}, {}, {}});
            t = &tables.last();
            corps.clear();
            // Cleared so that the first column of this table does not name the last column of the
            // previous one as its predecessor.
            precedente.clear();
            continue;
        }
        auto fin = finTable.match(l);
        if (fin.hasMatch()) {
            if (corps.isEmpty())
                echec(fichier, i + 1, QStringLiteral("table sans colonne"));
            // The arg() with several strings substitutes in one pass, so a "%1" inside a
            // definition is left alone. Foreign keys are absent because corps never receives them.
            t->create = QStringLiteral("CREATE TABLE `%1` (\n  %2\n) %3")
                            .arg(t->nom, corps.join(QStringLiteral(",\n  ")), fin.captured(1));
            t = nullptr;
            continue;
        }
        // The comma depends only on the position in the list. Without it a definition reads the
        // same whether last or not, and join() puts the commas back.
        if (l.endsWith(u','))
            l.chop(1);
        if (l.startsWith(u'`')) {
            const QString nom = nomEntreAccents(l);
            if (nom.isEmpty())
                echec(fichier, i + 1, QStringLiteral("nom de colonne illisible"));
            // apres is the column just above: for `id` then `nom`, `id` gets nullopt and `nom`
            // gets "id".
            t->colonnes.append(ColonneSource{nom, l, precedente.isEmpty() ? std::nullopt : std::optional(precedente), std::nullopt, std::nullopt});
            precedente = nom;
            corps << l;
        } else if (l.startsWith(QLatin1String("PRIMARY KEY"))) {
            corps << l;
        } else if (l.startsWith(QLatin1String("UNIQUE KEY `")) || l.startsWith(QLatin1String("KEY `"))
                   || l.startsWith(QLatin1String("FULLTEXT KEY `"))) {
            t->index.append(DefinitionNommee{nomEntreAccents(l), l});
            corps << l;
        } else if (l.startsWith(QLatin1String("CONSTRAINT `")) && l.contains(QLatin1String("FOREIGN KEY"))) {
            // Kept out of corps, so the create statement does not require the referenced table to
            // exist yet.
            t->cles.append(DefinitionNommee{nomEntreAccents(l), l});
        } else {
            echec(fichier, i + 1, QStringLiteral("définition inattendue : ") + l);
        }
    }
    // The text ended before a closing ") ENGINE=...;" line was met.
    if (t)
        echec(fichier, lignes.size(), QStringLiteral("table « %1 » non terminée").arg(t->nom));
    return source;
}

// Keeps the order of the files and of the definitions within them. Names are compared in lower
// case, so `Clients` and `clients` collide, whether in one file or in two.
SourceSchema lireFichiersSchema(const QStringList& fichiers)
{
    SourceSchema toutes;
    QSet<QString> noms, declencheurs;
    for (const QString& f : fichiers) {
        QFile fichier(f);
        if (!fichier.open(QIODevice::ReadOnly))
            throw std::runtime_error("Lecture impossible : " + f.toStdString());
        SourceSchema s = lireSourceSchema(QString::fromUtf8(fichier.readAll()), f);
        for (auto& t : s.tables) {
            if (noms.contains(t.nom.toLower()))
                throw std::runtime_error("Table en double : " + t.nom.toStdString());
            // The name has to be recorded before the table is moved out on the next line.
            noms.insert(t.nom.toLower());
            toutes.tables.append(std::move(t));
        }
        for (auto& d : s.declencheurs) {
            if (declencheurs.contains(d.nom.toLower()))
                throw std::runtime_error("Déclencheur en double : " + d.nom.toStdString());
            declencheurs.insert(d.nom.toLower());
            toutes.declencheurs.append(std::move(d));
        }
        toutes.recalculs << s.recalculs;
    }
    return toutes;
}

// The JSON is assembled by hand because QJsonObject would sort the keys. The same source gives the
// same bytes, which the comparison in generer_schema relies on.
QByteArray genererSchemaReference(const QString& version, const SourceSchema& source)
{
    const QList<TableSource>& tables = source.tables;
    QByteArray s = "{\n  \"version\": " + json(version) + ",\n  \"tables\": {";
    for (int i = 0; i < tables.size(); ++i) {
        const TableSource& t = tables[i];
        s += (i ? ",\n    " : "\n    ") + json(t.nom) + ": {\n      \"create\": " + json(t.create)
            + ",\n      \"colonnes\": [";
        for (int k = 0; k < t.colonnes.size(); ++k) {
            const auto& c = t.colonnes[k];
            // The separator precedes each element except the first, so no comma trails. "apres" is
            // always written, null for a first column, while "remplir" and "nomme" appear only
            // when set. A column marked "rien" gets an empty "nomme", which differs from having
            // none.
            s += (k ? ",\n        " : "\n        ") + QByteArray("{\"nom\": ") + json(c.nom) + ", \"ddl\": " + json(c.ddl)
                + ", \"apres\": " + (c.apres ? json(*c.apres) : QByteArray("null"))
                + (c.remplissage ? ", \"remplir\": " + json(*c.remplissage) : QByteArray())
                + (c.nomme ? ", \"nomme\": " + json(*c.nomme) : QByteArray()) + "}";
        }
        s += "\n      ]";
        // Indexes and foreign keys share the same shape, so one loop writes both; the pointers
        // avoid copying the lists.
        for (const auto& [cle, liste] : {std::pair{"index", &t.index}, std::pair{"cles", &t.cles}}) {
            s += ",\n      \"" + QByteArray(cle) + "\": [";
            for (int k = 0; k < liste->size(); ++k)
                s += (k ? ",\n        " : "\n        ") + QByteArray("{\"nom\": ") + json((*liste)[k].nom)
                    + ", \"ddl\": " + json((*liste)[k].ddl) + "}";
            // An empty list closes on its own line, as "[]"; otherwise the bracket goes on a new
            // line.
            s += liste->isEmpty() ? "]" : "\n      ]";
        }
        s += "\n    }";
    }
    s += "\n  },\n  \"declencheurs\": [";
    for (int i = 0; i < source.declencheurs.size(); ++i) {
        const DeclencheurSource& d = source.declencheurs[i];
        s += (i ? ",\n    " : "\n    ") + QByteArray("{\"nom\": ") + json(d.nom) + ", \"table\": " + json(d.table)
            + ", \"create\": " + json(d.create) + "}";
    }
    s += source.declencheurs.isEmpty() ? "]" : "\n  ]";
    s += ",\n  \"recalculs\": [";
    for (int i = 0; i < source.recalculs.size(); ++i)
        s += (i ? ",\n    " : "\n    ") + json(source.recalculs[i]);
    s += source.recalculs.isEmpty() ? "]" : "\n  ]";
    s += "\n}\n";
    return s;
}
