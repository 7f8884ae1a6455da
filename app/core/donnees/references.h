#pragma once

#include "core/donnees/base_donnees.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A record that other rows name (a customer, a category, a property, a group, a contract…), in `table`, a fixed
// name from the caller's code, never a typed text. Its deletion and every write that names it write its guard
// (ecrireGarde with the table's name and the id) first: on one server the second waits for the first's COMMIT,
// on a cluster one of the two is replayed, and either way it then sees the other's rows.

// The row (all its columns) by its table's primary key, read behind its guard and share-locked; none when it is
// missing or soft-deleted (its deleted_at set).
std::optional<Ligne> lireReference(ConnexionTransaction& cx, const QString& table, qint64 id);
// lireReference, refused with `refus` when there is no row.
Ligne exigerReference(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& refus);
// The check of forms: when `id` is given, exigerReference refused with `libelle` followed by " introuvable.".
void verifierReferenceExiste(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id,
                             const QString& libelle);
// The same test outside a transaction (no lock, no guard).
void verifierReferenceExiste(BaseDonnees& base, const QString& table, std::optional<qint64> id, const QString& libelle);

// A column that names a row of another table, read from the schema (assets/schema_reference.json): a foreign key,
// an integer `<nom>_id` column naming the table `<nom>s` or `<nom>` (its module's own first: `im_biens` for
// `im_visites.bien_id`), or a column the schema declares with "-- nomme".
struct Dependant {
    QString table;
    QString colonne;
    QString cible;            // the table it names
    bool douce = false;       // its table has deleted_at: only its live rows count
    bool suitLaLigne = false; // a foreign key that deletes or clears it with the row
    QString cle() const { return table + u'.' + colonne; }
};
// Every column naming a row of `table`; a table the schema does not have is an error.
QList<Dependant> dependantsDe(const QString& table);

// What the schema's tables (the "tables" of assets/schema_reference.json) name: each table's dependants and primary
// key, and the "table.colonne" that name nothing the schema can place: an integer `_id` column whose table no key, no
// name and no "-- nomme" line gives ("-- nomme `t`.`c` rien" for a number that names no row), or a "-- nomme"
// naming a table the schema does not have.
struct SchemaNomme {
    QHash<QString, QList<Dependant>> parTable;
    QHash<QString, QString> clePrimaire;
    QStringList sansCible;
};
SchemaNomme lireSchemaNomme(const QJsonObject& tables);

// The live rows naming a record, by "table.colonne".
class Dependances {
public:
    Dependances(QHash<QString, qint64> comptes, QHash<QString, qint64> tous, QSet<QString> sansRefus)
        : comptes_(std::move(comptes)), tous_(std::move(tous)), sansRefus_(std::move(sansRefus)) {}
    // The count of one dependant; a name the schema does not give is an error, never 0.
    qint64 n(const QString& tableColonne) const;
    // The same, its soft-deleted rows included (they name the record again once restored).
    qint64 tous(const QString& tableColonne) const;
    // Those that keep the record (every one but what goes with it).
    qint64 restants() const;

private:
    QHash<QString, qint64> comptes_;
    QHash<QString, qint64> tous_;
    QSet<QString> sansRefus_;
};

// How a record goes: its row deleted (Purge: from the bin too), or kept with deleted_at set (Douce also moves
// updated_at, DouceDateSeule writes deleted_at only).
enum class Suppression { Definitive, Douce, DouceDateSeule, Purge };

// Deletes a record that others name, found by its table's primary key: its guard written, its row locked (refused
// with `refus` when it is missing or already soft-deleted), then every dependant of the schema counted behind the
// guard; `verifier` is given the row and the counts, and throws to keep it. A deletion of the row deletes the rows of
// `accompagnants` ("table.colonne", what goes with the record), and is refused while any other live row names the
// record. The row deleted.
Ligne supprimerReference(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& refus,
                         const std::function<void(const Ligne&, const Dependances&)>& verifier,
                         Suppression suppression = Suppression::Definitive, const QStringList& accompagnants = QStringList());
