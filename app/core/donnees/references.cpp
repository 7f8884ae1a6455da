/*
 * Reads, checks and deletes records that other tables name by id, relying on a map of which
 * columns name which table. lireSchemaNomme builds that map from annotations, column names and
 * declared foreign keys; it is loaded once and shared by later calls. Inside a transaction,
 * lireReference and supprimerReference both write the record's guard before reading its row. A
 * deletion then counts the rows naming the record, lets the caller's check refuse, and marks or
 * removes the row.
 */
#include "core/donnees/references.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/assets.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace {

// The tables a column `<nom>_id` of `table` may name, in order: its module's own (`im_`, `rh_`), then `<nom>s` and
// `<nom>`, then those of the same prefix (`projet_phases` for `projet_depenses.phase_id`). A name of several words is
// also tried with its first word or each word plural (`rh_types_absence`, `coffres_forts`).
QStringList tablesNommees(const QString& table, const QString& nom)
{
    // For `projet_depenses` and `phase`, the prefix is `projet_` and the result is phases, phase,
    // projet_phases, projet_phase.
    const qsizetype tiret = table.indexOf(u'_');
    const QString prefixe = tiret > 0 ? table.left(tiret + 1) : QString();
    QStringList formes{nom + u's', nom};
    if (const QStringList mots = nom.split(u'_'); mots.size() > 1) {
        formes << mots.first() + u's' + nom.mid(mots.first().size());
        QStringList pluriels;
        for (const QString& m : mots)
            pluriels << m + u's';
        formes << pluriels.join(u'_');
    }
    QStringList r;
    auto prefixees = [&] {
        for (const QString& f : formes)
            r << prefixe + f;
    };
    // Three characters means two letters and the underscore, as in `rh_`: the module's own tables
    // go first, and the repeats added below are dropped by removeDuplicates, which keeps the first
    // occurrence.
    if (prefixe.size() == 3)
        prefixees();
    r << formes;
    if (!prefixe.isEmpty())
        prefixees();
    // A column is never guessed to name its own table; that takes a `nomme` entry or a foreign
    // key.
    r.removeAll(table);
    r.removeDuplicates();
    return r;
}

bool entiere(const QJsonObject& colonne)
{
    // Accepts INT and its longer forms such as BIGINT(20), so a VARCHAR column ending in `_id` is
    // not taken for a reference.
    static const QRegularExpression type(QStringLiteral(R"(^`\w+` \w*INT\b)"), QRegularExpression::CaseInsensitiveOption);
    return type.match(colonne.value(u"ddl").toString()).hasMatch();
}

// A file that cannot be opened throws; text that is not valid JSON gives an empty map, with which
// cleDe and dependantsDe throw for whatever table is asked.
SchemaNomme lireDependants()
{
    QFile f(cheminAsset(QStringLiteral("assets/schema_reference.json")));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("references : schéma de référence illisible");
    return lireSchemaNomme(QJsonDocument::fromJson(f.readAll()).object().value(u"tables").toObject());
}

} // namespace

SchemaNomme lireSchemaNomme(const QJsonObject& tables)
{
    static const QRegularExpression cle(
        QStringLiteral(R"(FOREIGN KEY \(`(\w+)`\) REFERENCES `(\w+)` \(`id`\)(.*)$)"));
    SchemaNomme r;
    static const QRegularExpression primaire(QStringLiteral(R"(PRIMARY KEY \(`(\w+)`\))"));
    // All primary keys are gathered before any column is examined, because a table may name one
    // that comes later in the object. A key of several columns does not match and is stored as
    // empty text, which cleDe refuses.
    for (auto t = tables.begin(); t != tables.end(); ++t)
        r.clePrimaire.insert(t.key(), primaire.match(t.value().toObject().value(u"create").toString()).captured(1));
    for (auto t = tables.begin(); t != tables.end(); ++t) {
        const QJsonArray colonnes = t.value().toObject().value(u"colonnes").toArray();
        const bool douce = std::any_of(colonnes.begin(), colonnes.end(),
                                       [](const QJsonValue& c) { return c.toObject().value(u"nom").toString() == u"deleted_at"; });
        QHash<QString, Dependant> parColonne;
        QStringList sansCible;
        for (const QJsonValue& v : colonnes) {
            const QJsonObject c = v.toObject();
            const QString nom = c.value(u"nom").toString();
            QString cible = c.value(u"nomme").toString();
            // When `nomme` is present no guess is made: an empty value declares that the column
            // names no table, and a name missing from the schema is reported in sansCible.
            if (c.contains(u"nomme")) {
                if (!cible.isEmpty() && !r.clePrimaire.contains(cible))
                    sansCible << t.key() + u'.' + nom + QStringLiteral(" (« ") + cible + QStringLiteral(" » n'est pas une table)");
            } else if (nom.endsWith(QLatin1String("_id")) && entiere(c)) {
                // The first candidate that exists wins, hence the test on cible; chopped(3)
                // removes `_id`.
                for (const QString& n : tablesNommees(t.key(), nom.chopped(3)))
                    if (cible.isEmpty() && r.clePrimaire.contains(n))
                        cible = n;
                if (cible.isEmpty())
                    sansCible << t.key() + u'.' + nom;
            }
            if (!cible.isEmpty())
                parColonne.insert(nom, Dependant{t.key(), nom, cible, douce, false});
        }
        for (const QJsonValue& v : t.value().toObject().value(u"cles").toArray()) {
            const QRegularExpressionMatch m = cle.match(v.toObject().value(u"ddl").toString());
            if (!m.hasMatch())
                continue;
            // A declared foreign key outranks the guess: its insert replaces the column's entry,
            // and the column is no longer reported as without target.
            sansCible.removeAll(t.key() + u'.' + m.captured(1));
            parColonne.insert(m.captured(1), Dependant{t.key(), m.captured(1), m.captured(2), douce,
                                                       m.captured(3).contains(QLatin1String("ON DELETE"))});
        }
        for (const Dependant& d : parColonne)
            r.parTable[d.cible].append(d);
        r.sansCible << sansCible;
    }
    // QHash iteration order can differ from one run to the next; sorting makes the lists stable.
    for (QList<Dependant>& l : r.parTable)
        std::sort(l.begin(), l.end(), [](const Dependant& a, const Dependant& b) { return a.cle() < b.cle(); });
    r.sansCible.sort();
    return r;
}

namespace {

const SchemaNomme& schemaDependants()
{
    // Loaded at the first call, with initialisation that C++ makes thread-safe; if loading throws,
    // the next call tries again.
    static const SchemaNomme s = lireDependants();
    return s;
}

// The column a record is found by: its table's primary key.
QString cleDe(const QString& table)
{
    // value() gives empty text both for an unknown table and for one without a single-column key,
    // so both end in the exception.
    const QString cle = schemaDependants().clePrimaire.value(table);
    if (cle.isEmpty())
        throw std::logic_error("references : table sans clé primaire simple");
    return QLatin1Char('`') + cle + QLatin1Char('`');
}

QString tableVerifiee(const QString& table)
{
    // An identifier cannot be bound as a parameter, so the name goes into the SQL text itself; a
    // digit, a capital, a space or a backtick is refused: `table2` throws.
    static const QRegularExpression nomTable(QStringLiteral("^[a-z_]+$"));
    if (!nomTable.match(table).hasMatch())
        throw std::invalid_argument("references : nom de table refusé");
    return QLatin1Char('`') + table + QLatin1Char('`');
}

// In a table without `deleted_at`, a row that was found is alive.
std::optional<Ligne> ligneVivante(const Lignes& l)
{
    if (l.isEmpty() || (l.first().contient(u"deleted_at") && !l.first().estNul(u"deleted_at")))
        return std::nullopt;
    return l.first();
}

} // namespace

std::optional<Ligne> lireReference(ConnexionTransaction& cx, const QString& table, qint64 id)
{
    const QString nom = tableVerifiee(table);
    // The shared lock reads the latest committed row and keeps other transactions from changing it
    // until this one ends, where a plain read could return an older snapshot. Building the text
    // first also means that a bad table name throws before the guard is written.
    const QString sql = QStringLiteral("SELECT * FROM ") + nom + QStringLiteral(" WHERE ") + cleDe(table) + QStringLiteral(" = :i LOCK IN SHARE MODE");
    // Written first, so that the row is read behind it.
    ecrireGarde(cx, table, id);
    return ligneVivante(cx.executer(sql, {{QStringLiteral("i"), id}}).lignes);
}

Ligne exigerReference(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& refus)
{
    const std::optional<Ligne> l = lireReference(cx, table, id);
    if (!l)
        throw ErreurMetier(refus);
    return *l;
}

// An absent id is valid and means no reference: nothing is read or locked.
void verifierReferenceExiste(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id,
                             const QString& libelle)
{
    if (id)
        exigerReference(cx, table, *id, libelle + QStringLiteral(" introuvable."));
}

// This form takes neither guard nor lock, so its answer holds only for the moment of the read. It
// searches by a column called `id`, whatever the table's primary key.
void verifierReferenceExiste(BaseDonnees& base, const QString& table, std::optional<qint64> id, const QString& libelle)
{
    if (id && !ligneVivante(base.requete(QStringLiteral("SELECT * FROM ") + tableVerifiee(table) + QStringLiteral(" WHERE id = :i"),
                                         {{QStringLiteral("i"), *id}})))
        throw ErreurMetier(libelle + QStringLiteral(" introuvable."));
}

// An empty list means that no known column names the table. An unknown table throws instead, since
// an empty list would look like a record nobody uses.
QList<Dependant> dependantsDe(const QString& table)
{
    const SchemaNomme& s = schemaDependants();
    if (!s.clePrimaire.contains(table))
        throw std::logic_error("references : table absente du schéma");
    return s.parTable.value(table);
}


// A key that was not counted throws, so a misspelt `table.colonne` cannot pass for zero rows.
qint64 Dependances::n(const QString& tableColonne) const
{
    const auto it = comptes_.constFind(tableColonne);
    if (it == comptes_.cend())
        throw std::logic_error("references : " + tableColonne.toStdString() + " ne nomme pas cet enregistrement");
    return *it;
}

// n() is called for its check alone: value() would give 0 for an unknown key. The result includes
// rows marked deleted.
qint64 Dependances::tous(const QString& tableColonne) const
{
    n(tableColonne);
    return tous_.value(tableColonne);
}

// Columns in sansRefus do not block a deletion: with counts 3, 2 and 1, the 2 being exempt, the
// result is 4.
qint64 Dependances::restants() const
{
    qint64 total = 0;
    for (auto it = comptes_.cbegin(); it != comptes_.cend(); ++it)
        if (!sansRefus_.contains(it.key()))
            total += *it;
    return total;
}

// Names are checked against the schema before any SQL runs, so a wrong one throws with nothing
// written. Refusals are exceptions, and undoing the guard already written is left to the caller's
// transaction.
Ligne supprimerReference(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& refus,
                         const std::function<void(const Ligne&, const Dependances&)>& verifier, Suppression suppression,
                         const QStringList& accompagnants)
{
    const QString nom = tableVerifiee(table);
    const QList<Dependant> dependants = dependantsDe(table);
    const QString cle = cleDe(table);
    QSet<QString> sansRefus;
    for (const Dependant& d : dependants)
        if (d.suitLaLigne || accompagnants.contains(d.cle()))
            sansRefus.insert(d.cle());
    for (const QString& a : accompagnants)
        if (!std::any_of(dependants.begin(), dependants.end(), [&](const Dependant& d) { return d.cle() == a; }))
            throw std::logic_error("references : " + a.toStdString() + " ne nomme pas " + table.toStdString());
    // Guard first, then the row, in the same order as lireReference: opposite orders could leave
    // two transactions waiting for each other.
    ecrireGarde(cx, table, id);
    const Lignes lues =
        cx.executer(QStringLiteral("SELECT * FROM ") + nom + QStringLiteral(" WHERE ") + cle + QStringLiteral(" = :i FOR UPDATE"),
                    {{QStringLiteral("i"), id}})
            .lignes;
    // A purge also accepts a row already marked deleted; for the soft forms that row is gone, so
    // deleting it a second time gives `refus`.
    const std::optional<Ligne> ligne =
        suppression == Suppression::Purge ? (lues.isEmpty() ? std::nullopt : std::optional(lues.first())) : ligneVivante(lues);
    if (!ligne)
        throw ErreurMetier(refus);
    // Behind the guard, which every write naming the record writes too: a plain read sees them all, in one statement.
    QHash<QString, qint64> comptes, tous;
    QStringList comptages;
    // Each column gives one SELECT: n counts living rows, t all of them. With 5 rows of which 2
    // are marked, n is 3 and t is 5; without `deleted_at` both are 5. COALESCE is needed because
    // SUM over no rows is NULL.
    for (const Dependant& d : dependants)
        comptages << QStringLiteral("SELECT '%1' AS d, %2 AS n, COUNT(*) AS t FROM %3 WHERE `%4` = :id")
                         .arg(d.cle(), d.douce ? QStringLiteral("COALESCE(SUM(deleted_at IS NULL), 0)") : QStringLiteral("COUNT(*)"),
                              tableVerifiee(d.table), d.colonne);
    // With no dependants the joined text would be empty, which is not a statement the server can
    // run.
    if (!comptages.isEmpty())
        for (const Ligne& l : cx.executer(comptages.join(QStringLiteral(" UNION ALL ")), {{QStringLiteral("id"), id}}).lignes) {
            comptes.insert(l.texte(u"d"), lireEntier(l.valeur(u"n")));
            tous.insert(l.texte(u"d"), lireEntier(l.valeur(u"t")));
        }
    const Dependances n(comptes, tous, sansRefus);
    // Called before the row changes, whatever the form of deletion; it refuses by throwing. For
    // the two soft forms it is the only test of the counts, as restants() is consulted for a
    // removal alone.
    verifier(*ligne, n);
    const QVariantMap p{{QStringLiteral("i"), id}};
    if (suppression == Suppression::Douce)
        cx.executer(QStringLiteral("UPDATE ") + nom + QStringLiteral(" SET deleted_at = NOW(), updated_at = NOW() WHERE ") + cle + QStringLiteral(" = :i"), p);
    else if (suppression == Suppression::DouceDateSeule)
        cx.executer(QStringLiteral("UPDATE ") + nom + QStringLiteral(" SET deleted_at = NOW() WHERE ") + cle + QStringLiteral(" = :i"), p);
    else {
        if (n.restants() > 0)
            throw ErreurMetier(QStringLiteral("Suppression impossible : %1 autre(s) enregistrement(s) y font référence.").arg(n.restants()));
        // Accompanying rows go first, since a foreign key could refuse to remove a parent they
        // still name. Each entry reads `table.colonne`, split here at the dot.
        for (const QString& a : accompagnants)
            cx.executer(QStringLiteral("DELETE FROM ") + tableVerifiee(a.section(u'.', 0, 0)) + QStringLiteral(" WHERE `")
                            + a.section(u'.', 1) + QStringLiteral("` = :i"),
                        p);
        cx.executer(QStringLiteral("DELETE FROM ") + nom + QStringLiteral(" WHERE ") + cle + QStringLiteral(" = :i"), p);
    }
    // The row as it was read before the change: after a soft deletion it does not show the new
    // `deleted_at`.
    return *ligne;
}
