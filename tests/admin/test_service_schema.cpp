/*
 * Runs the schema comparison and synchronisation against a real database server. The usual path is
 * to bring a database to a chosen older or damaged state, let comparer() turn a JSON reference
 * into an ordered plan, pass the plan to appliquer(), then compare again and expect nothing left
 * to do. The fixture's base_ connection prepares and reads the data, while appliquer() receives
 * connection parameters of its own. The later tests watch a run from inside through its progress
 * callback, some with a second connection or thread that probes locks.
 */
#include "admin/services/installation_base.h"
#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"
#include "support/session_reelle.h"

#include <QJsonDocument>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Text that does not parse gives a null document, whose object() is empty, so a typing error in a
// literal shows up as a reference without "tables" and not as a parse error.
QJsonObject json(const char* texte) { return QJsonDocument::fromJson(QByteArray(texte)).object(); }

// A small reference: a table Ventes (live as "ventes") and a new table with two foreign keys.
const char* referenceEssai = R"json({
  "version": 3,
  "tables": {
    "migrations": {"create": "CREATE TABLE migrations (id INT)", "colonnes": []},
    "zz_lignes": {
      "create": "CREATE TABLE `zz_lignes` (`id` INT NOT NULL AUTO_INCREMENT, `vente_id` INT NULL, `client_id` INT NULL, PRIMARY KEY (`id`), KEY `zz_v` (`vente_id`), KEY `zz_c` (`client_id`))",
      "colonnes": [],
      "cles": [
        {"nom": "zz_lignes_vente_fk", "ddl": "CONSTRAINT `zz_lignes_vente_fk` FOREIGN KEY (`vente_id`) REFERENCES `ventes` (`id`)"},
        {"nom": "zz_lignes_client_fk", "ddl": "CONSTRAINT `zz_lignes_client_fk` FOREIGN KEY (`client_id`) REFERENCES `clients_essai` (`id`)"}
      ]
    },
    "Ventes": {
      "create": "CREATE TABLE `Ventes` (`id` INT)",
      "colonnes": [
        {"nom": "id", "ddl": "`id` INT NOT NULL", "apres": null},
        {"nom": "total", "ddl": "`total` DECIMAL(15,2) NULL", "apres": "id"},
        {"nom": "remise", "ddl": "`remise` DECIMAL(15,2) NULL", "apres": "taxe"},
        {"nom": "taxe", "ddl": "`taxe` DECIMAL(15,2) NULL", "apres": "total"}
      ],
      "index": [{"nom": "ventes_total", "ddl": "KEY `ventes_total` (`total`)"}],
      "cles": [{"nom": "ventes_id_fk", "ddl": "CONSTRAINT `ventes_id_fk` FOREIGN KEY (`id`) REFERENCES `clients_essai` (`id`)"}]
    }
  }
})json";

// Gives each test a database of its own with two tiny live tables. Tests of the small references
// build on those tables; tests of the shipped reference drop ventes first, because the real table
// of that name must be created whole.
class ServiceSchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side apart. Tests of one process take
        // the same name one after the other, so each depends on TearDown having dropped the
        // database before it.
        p_ = creerBaseVide(QStringLiteral("t_schema_%1").arg(QCoreApplication::applicationPid()));
        base_.connecter(p_);
        // Both tables start with id alone, so every other column of a reference counts as missing.
        // InnoDB and the primary key matter: the foreign keys of the references need an indexed id
        // to point at.
        base_.executer(QStringLiteral("CREATE TABLE ventes (id INT NOT NULL PRIMARY KEY) ENGINE=InnoDB"));
        base_.executer(QStringLiteral("CREATE TABLE clients_essai (id INT NOT NULL PRIMARY KEY) ENGINE=InnoDB"));
    }
    void TearDown() override
    {
        // The connection closes before its database is dropped, since a session still holding a
        // lock on one of the tables would make the DROP wait.
        base_.deconnecter();
        supprimerBase(p_.database);
    }
    // Kept beside base_ because appliquer() takes an account explicitly, and because tests open
    // further connections to the same database with it.
    ParametresConnexion p_;
    BaseDonnees base_;
};

// Covers the order of a plan: tables, columns, indexes, then foreign keys. Keys come last because
// they can point at a table or column that the same plan creates.
TEST_F(ServiceSchemaTest, PlanDansLOrdreTablesColonnesIndexCles)
{
    SchemaInstallation s(base_);
    // The live "ventes" must be matched with the reference's "Ventes" whatever the case. The
    // reference also lists "migrations", which is absent from the database, and the expected plan
    // holds no step for it.
    const PlanSchema plan = s.comparer(json(referenceEssai));
    EXPECT_EQ(plan.version, QStringLiteral("3"));
    QStringList libelles;
    for (const auto& m : plan.modifications)
        libelles << m.libelle;
    // Labels keep the spelling of the reference. Columns follow the order of their array, remise
    // before taxe, while tables follow QJsonObject's sorted keys: the capital V sorts before z, so
    // the key of Ventes comes ahead of those of zz_lignes although it is written later.
    EXPECT_EQ(libelles, (QStringList{
        "Créer la table zz_lignes",
        "Ajouter la colonne Ventes.total", "Ajouter la colonne Ventes.remise", "Ajouter la colonne Ventes.taxe",
        "Ajouter l'index ventes_total sur Ventes",
        "Clé étrangère ventes_id_fk sur Ventes",
        "Clé étrangère zz_lignes_vente_fk sur zz_lignes", "Clé étrangère zz_lignes_client_fk sur zz_lignes"}));
    // Only zz_lignes counts as a table to create. Its own columns come with its CREATE statement,
    // so the column count is the three missing from ventes.
    EXPECT_EQ(plan.nombreTables(), 1);
    EXPECT_EQ(plan.nombreColonnes(), 3);
    // "total" follows a live column; "remise" follows a missing one: no AFTER.
    // Statements name the existing table as the server spells it.
    EXPECT_EQ(plan.modifications[1].sql, QStringLiteral("ALTER TABLE `ventes` ADD COLUMN `total` DECIMAL(15,2) NULL AFTER `id`"));
    EXPECT_EQ(plan.modifications[2].sql, QStringLiteral("ALTER TABLE `ventes` ADD COLUMN `remise` DECIMAL(15,2) NULL"));
    // A column is mandatory, an index (step 4) and a foreign key (step 7) are optional. The flag
    // decides whether a failure stops the run, as EchecFacultatifSauteEtEchecObligatoireArrete
    // shows.
    EXPECT_FALSE(plan.modifications[1].facultative);
    EXPECT_TRUE(plan.modifications[4].facultative);
    EXPECT_TRUE(plan.modifications[7].facultative);

    // One table, three columns, one index and three keys make the 8 steps. The second comparison
    // checks that what was executed is recognised as matching the reference, otherwise each
    // synchronisation would propose the same steps again.
    const ResultatSynchronisation r = s.appliquer(plan, p_);
    EXPECT_EQ(r.appliquees, 8);
    EXPECT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    EXPECT_TRUE(s.comparer(json(referenceEssai)).estAJour());
}

// A live decimal narrower than the reference is widened, values kept; nothing that could lose a digit is altered.
TEST_F(ServiceSchemaTest, ElargitLesDecimalesSansRienPerdre)
{
    // Each column is one case. jours goes from (8,1) to (9,2), keeping 7 integer digits and
    // gaining a decimal, so it may be widened. large would lose a decimal. entiers would go from 5
    // integer digits to 4. nombre is not a decimal. egal differs only in how its type is written.
    base_.executer(QStringLiteral("ALTER TABLE ventes ADD COLUMN jours DECIMAL(8,1) NOT NULL DEFAULT 0, ADD COLUMN large DECIMAL(9,2) "
                                  "NULL, ADD COLUMN entiers DECIMAL(6,1) NULL, ADD COLUMN nombre INT NULL, ADD COLUMN egal DECIMAL(9,2) NULL"));
    // Both values fill the integer digits of their column: 9999999.9 still fits DECIMAL(9,2),
    // whereas 99999.9 would not fit the DECIMAL(6,2) that the reference gives for entiers.
    base_.executer(QStringLiteral("INSERT INTO ventes (id, jours, entiers) VALUES (1, 9999999.9, 99999.9)"));
    const QJsonObject reference = json(R"json({"version": 1, "tables": {"ventes": {"create": "x", "colonnes": [
        {"nom": "id", "ddl": "`id` INT NOT NULL", "apres": null},
        {"nom": "jours", "ddl": "`jours` DECIMAL(9,2) NOT NULL DEFAULT 0", "apres": "id"},
        {"nom": "large", "ddl": "`large` DECIMAL(8,1) NULL", "apres": "jours"},
        {"nom": "entiers", "ddl": "`entiers` DECIMAL(6,2) NULL", "apres": "large"},
        {"nom": "nombre", "ddl": "`nombre` DECIMAL(9,2) NULL", "apres": "entiers"},
        {"nom": "egal", "ddl": "`egal` decimal(9, 2) NULL", "apres": "nombre"}]}}})json");
    SchemaInstallation s(base_);
    const PlanSchema plan = s.comparer(reference);
    // Stops the test here when the count is wrong, because the next lines read element 0.
    ASSERT_EQ(plan.modifications.size(), 1);
    EXPECT_EQ(plan.modifications[0].libelle, QStringLiteral("Élargir la colonne ventes.jours"));
    // MODIFY COLUMN restates the whole definition. Leaving out NOT NULL DEFAULT 0 would change the
    // column's nullability and default along with its width.
    EXPECT_EQ(plan.modifications[0].sql, QStringLiteral("ALTER TABLE `ventes` MODIFY COLUMN `jours` DECIMAL(9,2) NOT NULL DEFAULT 0"));
    EXPECT_TRUE(s.appliquer(plan, p_).erreurs.isEmpty());
    EXPECT_TRUE(s.comparer(reference).estAJour());
    // 9999999.9 + 0.09 is 9999999.99, the largest value of DECIMAL(9,2). The old DECIMAL(8,1) has
    // no room for it, so reading it back proves that the column really changed.
    base_.executer(QStringLiteral("UPDATE ventes SET jours = jours + 0.09"));
    EXPECT_EQ(base_.requete(QStringLiteral("SELECT jours FROM ventes")).first().texte(u"jours"), QStringLiteral("9999999.99"));
}

// Covers what a failing step does to the rest of the run, depending on its optional flag.
TEST_F(ServiceSchemaTest, EchecFacultatifSauteEtEchecObligatoireArrete)
{
    SchemaInstallation s(base_);
    PlanSchema plan;
    // Written by hand, since comparer() would not plan broken statements. Column a is added; the
    // index on a missing column fails but is optional, so the run goes on; column b fails on its
    // type and is mandatory, so the run stops before c.
    plan.modifications = {
        {"colonne", "Ajouter la colonne ventes.a", "ALTER TABLE `ventes` ADD COLUMN `a` INT NULL", false},
        {"index", "Ajouter l'index x sur ventes", "ALTER TABLE `ventes` ADD KEY `x` (`absente`)", true},
        {"colonne", "Ajouter la colonne ventes.b", "ALTER TABLE `ventes` ADD COLUMN `b` TYPE_INCONNU", false},
        {"colonne", "Ajouter la colonne ventes.c", "ALTER TABLE `ventes` ADD COLUMN `c` INT NULL", false},
    };
    const ResultatSynchronisation r = s.appliquer(plan, p_);
    // Only column a counts as applied. The skipped index appears neither in this count nor among
    // the errors, so a caller that wants to know about skipped steps has to compare appliquees
    // with the size of the plan.
    EXPECT_EQ(r.appliquees, 1);
    ASSERT_EQ(r.erreurs.size(), 1);
    // An error starts with the label of its step, followed by " : " and the detail.
    EXPECT_TRUE(r.erreurs[0].startsWith(QStringLiteral("Ajouter la colonne ventes.b : "))) << r.erreurs[0].toStdString();
    EXPECT_TRUE(base_.requete(QStringLiteral("SHOW COLUMNS FROM ventes LIKE 'c'")).isEmpty());
}

// Covers an account that cannot connect: the run must end with an exception before its first
// statement, not with an entry in the list of errors.
TEST_F(ServiceSchemaTest, MauvaisCompteRefuseSansRienExecuter)
{
    SchemaInstallation s(base_);
    // Only the copy gets the wrong password. base_ stays connected with the right one, so the test
    // can still look at the table afterwards, and appliquer() cannot succeed by borrowing that
    // connection.
    ParametresConnexion faux = p_;
    faux.password = QStringLiteral("faux");
    PlanSchema plan;
    plan.modifications = {{"colonne", "x", "ALTER TABLE `ventes` ADD COLUMN `z` INT NULL", false}};
    try {
        s.appliquer(plan, faux);
        // FAIL records the failure and returns from the test; the catch below does not swallow it.
        FAIL();
    } catch (const ErreurMetier& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Connexion impossible avec ce compte d'administration : ")));
    }
    EXPECT_TRUE(base_.requete(QStringLiteral("SHOW COLUMNS FROM ventes LIKE 'z'")).isEmpty());
}

// With system.sync the comparison runs; once the right is withdrawn, or the
// account deactivated, the next comparison and the next run are refused and
// no table is created.
TEST_F(ServiceSchemaTest, DroitRetireOuCompteDesactiveRefuseALActionSuivante)
{
    // The small database has no account tables, so they are created from the shipped reference
    // before the session that relies on them is opened.
    const QJsonObject tables = lireSchemaReference().value(QStringLiteral("tables")).toObject();
    for (const char* table : {"groups", "users", "session_journaux"})
        base_.executer(tables.value(QLatin1String(table)).toObject().value(QStringLiteral("create")).toString());
    // ServiceSchema is the class that checks the session's right here. The other tests use
    // SchemaInstallation, which plans and applies without any session being opened.
    ServiceSchema s(base_);
    const QJsonObject reference = json(referenceEssai);
    PlanSchema plan;
    SessionReelle session(base_, p_, {QStringLiteral("system.sync")});
    // surPoste() runs the action and hands back the message of its refusal, or an empty string
    // when it went through. The plan obtained here with the right is reused below, which shows
    // that appliquer() checks again and does not rely on an earlier comparison.
    ASSERT_EQ(SessionReelle::surPoste([&] { plan = s.comparer(reference); }), QString());
    ASSERT_FALSE(plan.estAJour());
    const auto comparer = [&] { s.comparer(reference); };
    const auto appliquer = [&] { s.appliquer(plan, p_); };

    session.retirerDroits();
    EXPECT_EQ(SessionReelle::surPoste(comparer), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_EQ(SessionReelle::surPoste(appliquer), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    // The right is given back before the account is deactivated, so the refusals that follow can
    // only come from the state of the account.
    session.rendreDroits();
    session.desactiver();
    EXPECT_EQ(SessionReelle::surPoste(comparer), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(SessionReelle::surPoste(appliquer), QStringLiteral("Ce compte est désactivé."));
    // The plan holds a table to create and columns to add. Looking for one of each shows that
    // neither refused run got as far as a statement.
    EXPECT_TRUE(base_.requete(QStringLiteral("SHOW TABLES LIKE 'zz_lignes'")).isEmpty());
    EXPECT_TRUE(base_.requete(QStringLiteral("SHOW COLUMNS FROM ventes LIKE 'total'")).isEmpty());
}

// A reference that cannot be read must throw while comparing, before there is a plan that somebody
// could apply.
TEST_F(ServiceSchemaTest, ReferenceMalFormeeEchoue)
{
    SchemaInstallation s(base_);
    // In turn: no "tables" at all; a table absent from the database without the "create" text it
    // needs; a live table without "colonnes"; a column whose name is a number.
    EXPECT_THROW(s.comparer(json(R"({"version":1})")), std::exception);
    EXPECT_THROW(s.comparer(json(R"({"tables":{"nouvelle":{"colonnes":[]}}})")), std::exception);
    EXPECT_THROW(s.comparer(json(R"({"tables":{"ventes":{"create":"x"}}})")), std::exception);
    EXPECT_THROW(s.comparer(json(R"({"tables":{"ventes":{"create":"x","colonnes":[{"nom":5}]}}})")), std::exception);
}

// The shipped reference on a fresh database, then on one missing a table,
// a column, an index and a foreign key.
TEST_F(ServiceSchemaTest, ReferenceLivreeSurBaseNeuveEtIncomplete)
{
    // Left in place, the fixture's one-column ventes would pass for an existing table to complete
    // column by column, and the database would not be a new one.
    base_.executer(QStringLiteral("DROP TABLE ventes"));
    base_.executer(QStringLiteral("DROP TABLE clients_essai"));
    SchemaInstallation s(base_);
    PlanSchema plan = s.comparer();
    ASSERT_GT(plan.nombreTables(), 10);
    ResultatSynchronisation r = s.appliquer(plan, p_);
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    // A failed optional step leaves the error list empty, so only this equality shows that every
    // index and foreign key was really created.
    EXPECT_EQ(r.appliquees, plan.modifications.size());
    EXPECT_TRUE(s.comparer().estAJour());

    // From here the database is damaged one kind at a time, so that the plan has to hold a step of
    // each type listed further down.
    base_.executer(QStringLiteral("ALTER TABLE users DROP FOREIGN KEY users_group_id_foreign"));
    base_.executer(QStringLiteral("ALTER TABLE users DROP COLUMN prenom"));
    base_.executer(QStringLiteral("DROP TABLE devise_taux_historiques"));
    // Looks up a unique index of magasins other than the primary key, so the test does not depend
    // on its name. The assertion below protects the call to first().
    const Lignes ix = base_.requete(QStringLiteral(
        "SELECT INDEX_NAME AS i FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'magasins' AND NON_UNIQUE = 0 AND INDEX_NAME <> 'PRIMARY' LIMIT 1"));
    ASSERT_FALSE(ix.isEmpty());
    base_.executer(QStringLiteral("ALTER TABLE magasins DROP INDEX `%1`").arg(ix.first().texte(u"i")));
    // A sale line written while a trigger was missing is counted once the trigger is back.
    base_.executer(QStringLiteral("DROP TRIGGER ventedetails_cumuls_ajout"));
    // A trigger of an older version, which counted nothing: replaced, not kept.
    base_.executer(QStringLiteral("CREATE OR REPLACE TRIGGER ventes_cumuls_ajout AFTER INSERT ON ventes FOR EACH ROW BEGIN END"));
    // This sale of 99.5, with its line of 2 units, is written while the line trigger is missing
    // and the sale trigger does nothing. Only the recalculation can bring either into the totals.
    base_.executer(QStringLiteral("INSERT INTO produits (libelle) VALUES ('Recalcul')"));
    base_.executer(QStringLiteral("INSERT INTO ventes (statut, dateValidation, totalVente) VALUES ('valide', '2026-05-02 10:00:00', 99.5)"));
    // The two MAX calls reduce the join to a single row, the latest sale and the latest product.
    base_.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue) SELECT MAX(v.id), MAX(p.id), 2 FROM ventes v, produits p"));
    // A direct-sale line written before its total carried the tax: it takes the tax and keeps its before-tax part; a till line stays.
    base_.executer(QStringLiteral("INSERT INTO ventes (statut, typeVente, totalVente) VALUES ('en attente', 'directe', 1180)"));
    // The stored tax, 181, is one more than 1180 − 1000. The corrected line is expected to hold a
    // total of 1180 and a tax of 180, so total minus tax is still the 1000 it held before.
    base_.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, quantiteVendue, prixVenteTTC, totalGeneral, valeurTVA) SELECT "
                                  "MAX(id), 1, 1180, 1000, 181 FROM ventes"));
    // MIN(id) attaches this line to the first sale, which is not a direct one. Its total already
    // equals 2 × 500 and must stay as it is. It names no product, so it must not add to the
    // product's quantity checked below.
    base_.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, quantiteVendue, prixVenteTTC, totalGeneral, valeurTVA) SELECT "
                                  "MIN(id), 2, 500, 1000, 152.54 FROM ventes"));
    plan = s.comparer();
    QStringList types, libelles;
    for (const auto& m : plan.modifications) {
        types << m.type;
        libelles << m.libelle;
    }
    EXPECT_TRUE(libelles.contains(QStringLiteral("Remplacer le déclencheur ventes_cumuls_ajout sur ventes"))) << libelles.join(u'\n').toStdString();
    // The recalculation has to come last: it reads and fills tables and columns that earlier steps
    // of the same plan create.
    EXPECT_TRUE(types.contains("table") && types.contains("colonne") && types.contains("index") && types.contains("cle_etrangere")
                && types.contains("declencheur") && types.endsWith("recalcul"))
        << types.join(u',').toStdString();
    r = s.appliquer(plan, p_);
    EXPECT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    EXPECT_TRUE(s.comparer().estAJour());
    // The join keeps products that have a last sale date, which leaves out the line without a
    // product. One row is expected, with the 2 units of the only line that names the product.
    const Lignes cumul = base_.requete(QStringLiteral(
        "SELECT b.jour, b.quantite, b.lignes, x.jour AS derniere FROM ventes_produits_jours_noeuds b "
        "JOIN produits_dernieres_ventes_noeuds x ON x.produit_id = b.produit_id"));
    ASSERT_EQ(cumul.size(), 1);
    EXPECT_EQ(cumul.first().texte(u"jour"), QStringLiteral("2026-05-02"));
    EXPECT_EQ(cumul.first().texte(u"quantite"), QStringLiteral("2.000"));
    EXPECT_EQ(cumul.first().texte(u"lignes"), QStringLiteral("1"));
    EXPECT_EQ(cumul.first().texte(u"derniere"), QStringLiteral("2026-05-02"));
    // Only the validated sale of 99.5 counts; the direct sale of 1180 is still "en attente".
    EXPECT_EQ(base_.requete(QStringLiteral("SELECT SUM(montant) AS m FROM ventes_totaux_jours_noeuds")).first().texte(u"m"), QStringLiteral("99.50"));
    // Adding 0e0 turns each decimal into a floating number, which prints without trailing zeros:
    // 1180.00 reads 1180, whatever scale the column has.
    const Lignes lignes = base_.requete(QStringLiteral("SELECT CONCAT(prixVenteTTC + 0e0, '|', totalGeneral + 0e0, '|', valeurTVA + 0e0) "
                                                      "AS l FROM ventedetails WHERE prixVenteTTC IS NOT NULL ORDER BY id"));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes.at(0).texte(u"l"), QStringLiteral("1180|1180|180"));
    EXPECT_EQ(lignes.at(1).texte(u"l"), QStringLiteral("500|1000|152.54"));
}

// A correction of older rows runs whenever a row still needs it, without a
// trigger to create (a database synchronised before it shipped, a Galera
// cluster); the rebuild of what the triggers keep waits for a trigger.
TEST_F(ServiceSchemaTest, CorrectionTantQuUneLigneLaDemande)
{
    // The DELETE names a table that neither the reference nor the database has, so running it
    // would fail: a plan that applies without error proves it was left out. The WHERE of the
    // UPDATE is what tells whether a row still needs the correction.
    const QJsonObject reference = json(R"json({
      "version": 1,
      "tables": {"ventes": {"create": "CREATE TABLE `ventes` (`id` INT NOT NULL PRIMARY KEY)", "colonnes": [
        {"nom": "id", "ddl": "`id` INT NOT NULL", "apres": null},
        {"nom": "total", "ddl": "`total` INT NULL", "apres": "id"},
        {"nom": "ttc", "ddl": "`ttc` INT NULL", "apres": "total"}]}},
      "declencheurs": [],
      "recalculs": ["DELETE FROM `cumuls_inexistants`", "UPDATE `ventes` SET total = ttc\n  WHERE total <> ttc"]
    })json");
    SchemaInstallation s(base_);
    // Joins type and label, so that one comparison checks the kind, the wording and the order of
    // the steps.
    const auto types = [](const PlanSchema& plan) {
        QStringList t;
        for (const auto& m : plan.modifications)
            t << m.type + u':' + m.libelle;
        return t;
    };
    // Columns still to add: the correction follows them, on no row.
    PlanSchema plan = s.comparer(reference);
    EXPECT_EQ(types(plan), (QStringList{"colonne:Ajouter la colonne ventes.total", "colonne:Ajouter la colonne ventes.ttc",
                                        "recalcul:Corriger les lignes de ventes"}));
    ResultatSynchronisation r = s.appliquer(plan, p_);
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    // The table is empty. The correction was planned above only because its columns were missing;
    // now that they exist and no row matches, it must disappear from the plan.
    EXPECT_TRUE(s.comparer(reference).estAJour());

    // Row 1 needs the correction, 100 against 118, and row 2 does not.
    base_.executer(QStringLiteral("INSERT INTO ventes (id, total, ttc) VALUES (1, 100, 118), (2, 50, 50)"));
    plan = s.comparer(reference);
    EXPECT_EQ(types(plan), QStringList{"recalcul:Corriger les lignes de ventes"});
    r = s.appliquer(plan, p_);
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    // Row 1 takes its ttc and row 2 keeps its 50. As total now equals ttc, the condition no longer
    // matches, which is why the next comparison is empty; a correction whose WHERE stayed true
    // would be planned forever.
    EXPECT_EQ(base_.requete(QStringLiteral("SELECT GROUP_CONCAT(total ORDER BY id) AS t FROM ventes")).first().texte(u"t"),
              QStringLiteral("118,50"));
    EXPECT_TRUE(s.comparer(reference).estAJour());
}

// A table the rebuild fills that gains a column is rebuilt, its triggers
// unchanged: the new column holds what the rows give, not its default. It is
// built aside and swapped in, so that a reader at any step of the run (from
// another connection) sees the old totals or the new ones, never a part; each
// step reports itself, and its rows once written.
TEST_F(ServiceSchemaTest, CumulQuiGagneUneColonneEstReconstruit)
{
    // The DELETE followed by an INSERT ... SELECT describes a table filled entirely from other
    // rows. Here id 1 gives 100 and 18, id 2 gives 200 and 36.
    const QJsonObject reference = json(R"json({
      "version": 1,
      "tables": {"cumuls_essai": {"create": "CREATE TABLE `cumuls_essai` (`id` INT NOT NULL PRIMARY KEY)", "colonnes": [
        {"nom": "id", "ddl": "`id` INT NOT NULL", "apres": null},
        {"nom": "montant", "ddl": "`montant` INT NOT NULL DEFAULT 0", "apres": "id"},
        {"nom": "tva", "ddl": "`tva` INT NOT NULL DEFAULT 0", "apres": "montant"}]}},
      "declencheurs": [],
      "recalculs": ["DELETE FROM `cumuls_essai`",
                    "INSERT INTO `cumuls_essai` (id, montant, tva) SELECT id, id * 100, id * 18 FROM ventes"]
    })json");
    // The live table already holds the right amounts and lacks only tva, so adding the column
    // alone would leave its default of 0 in both rows.
    base_.executer(QStringLiteral("CREATE TABLE cumuls_essai (id INT NOT NULL PRIMARY KEY, montant INT NOT NULL DEFAULT 0) ENGINE=InnoDB"));
    base_.executer(QStringLiteral("INSERT INTO ventes (id) VALUES (1), (2)"));
    base_.executer(QStringLiteral("INSERT INTO cumuls_essai (id, montant) VALUES (1, 100), (2, 200)"));
    SchemaInstallation s(base_);
    const PlanSchema plan = s.comparer(reference);
    QStringList libelles;
    for (const auto& m : plan.modifications)
        libelles << m.libelle;
    const QString batir = QStringLiteral("Reconstruire à part cumuls_essai"), basculer = QStringLiteral("Basculer d'un coup sur le nouveau cumuls_essai");
    // Six steps: the column, three to build the new table aside and two to swap it in. The steps
    // of one phase share their label.
    EXPECT_EQ(libelles, (QStringList{"Ajouter la colonne cumuls_essai.tva", batir, batir, batir, basculer, basculer}));

    QStringList etapes, lus;
    // Reads the totals as another user would, through base_ and not through the connection of the
    // run. It asks first whether tva exists, because a query naming the column would fail before
    // the first step is done.
    const auto lire = [&] {
        if (base_.requete(QStringLiteral("SELECT 1 FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'cumuls_essai' "
                                         "AND COLUMN_NAME = 'tva'")).isEmpty())
            return base_.requete(QStringLiteral("SELECT GROUP_CONCAT(montant ORDER BY id) AS t FROM cumuls_essai")).first().texte(u"t");
        return base_.requete(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(montant, '/', tva) ORDER BY id) AS t FROM cumuls_essai")).first().texte(u"t");
    };
    // The callback comes when a step starts, with e.lignes empty, and may come again for the same
    // step with the number of rows written. The totals are read at each call, so in-between states
    // are seen too.
    const ResultatSynchronisation r = s.appliquer(plan, p_, [&](const EtapeSynchronisation& e) {
        etapes << QStringLiteral("%1/%2 %3%4").arg(e.indice).arg(e.total).arg(e.libelle, e.lignes ? QStringLiteral(" = %1").arg(*e.lignes) : QString());
        lus << lire();
    });
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    // Step numbers start at 1. Step 4 appears twice, the second time with the 2 rows it wrote into
    // the new table.
    EXPECT_EQ(etapes, (QStringList{"1/6 Ajouter la colonne cumuls_essai.tva", "2/6 " + batir, "3/6 " + batir, "4/6 " + batir,
                                   "4/6 " + batir + " = 2", "5/6 " + basculer, "6/6 " + basculer}));
    // The allowed states are: before the column, the column with its default, and the rebuilt
    // table. A list with one id only, or a mix such as 100/18,200/0, matches none of them and
    // would mean that a reader saw a half-built table.
    for (const QString& l : lus)
        EXPECT_TRUE(l == QStringLiteral("100,200") || l == QStringLiteral("100/0,200/0") || l == QStringLiteral("100/18,200/36"))
            << lus.join(u' ').toStdString();
    EXPECT_EQ(lire(), QStringLiteral("100/18,200/36"));
    // Once it has the column, nothing is rebuilt again.
    EXPECT_TRUE(s.comparer(reference).estAJour());
}

// A trigger created or replaced rebuilds the totals it writes, and only
// those; they then equal a plain recount of the rows.
TEST_F(ServiceSchemaTest, UnDeclencheurChangeNeReconstruitQueSesTotaux)
{
    // Makes way for the ventes of the shipped reference, which carries the triggers under test.
    base_.executer(QStringLiteral("DROP TABLE ventes"));
    SchemaInstallation s(base_);
    ASSERT_TRUE(s.appliquer(s.comparer(), p_).erreurs.isEmpty());
    // Keeps each trigger's CREATE text by name, so that an outdated trigger can be made below from
    // the real one.
    QHash<QString, QString> creates;
    for (const QJsonValue& v : lireSchemaReference().value(QLatin1String("declencheurs")).toArray())
        creates.insert(v.toObject().value(QLatin1String("nom")).toString(), v.toObject().value(QLatin1String("create")).toString());
    // One trigger to replace, with the tables whose rebuild it must cause. reconstruites has to be
    // in alphabetical order, since the list read from the plan is sorted before the two are
    // compared.
    struct Cas {
        const char* declencheur;
        QStringList reconstruites;
        const char* ecrite; // the table its trigger is on, whose writers wait until the swap
    };
    const Cas cas[] = {
        {"mouvements_comptes_ajout", {"mouvements_jours_noeuds"}, "mouvements"},
        {"ecritures_pieces_suppression", {"exercices_pieces"}, "ecritures_comptables"},
        {"ventes_cumuls_ajout", {"ventes_totaux_jours_noeuds", "ventes_totaux_vendeurs_noeuds"}, "ventes"},
    };
    // A connection of its own, as its settings must not touch base_. The short lock timeout is
    // essential: the callback below runs inside appliquer(), so a wait without limit would be for
    // a lock that the run cannot release until the callback returns.
    ConnexionUnique ecrivain(p_);
    // Without autocommit, a statement that times out is not run again.
    ecrivain.executer(QStringLiteral("SET SESSION autocommit = 0, lock_wait_timeout = 1"));
    // A NULL result becomes an empty string, which differs from any expected number instead of
    // failing on access.
    const auto valeur = [&](const char* sql) { return base_.requete(QString::fromLatin1(sql)).first().valeurA(0).value_or(QString()); };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.declencheur);
        const QString nom = QString::fromLatin1(c.declencheur);
        // An older body that kept nothing: what was written meanwhile is missing from its totals.
        QString ancien = creates.value(nom);
        // Keeps the name, the event and the table of the real trigger and replaces its body with
        // an empty one, so that the comparison finds a trigger that exists but differs.
        ancien.truncate(ancien.indexOf(QLatin1String("FOR EACH ROW")));
        base_.executer(QStringLiteral("DROP TRIGGER ") + nom);
        base_.executer(ancien + QStringLiteral("FOR EACH ROW BEGIN END"));
        // Each pass adds a sale of 99.5. In the first two the sale trigger is in place and counts
        // it; in the third it is the emptied one, so the totals hold 199 against 298.5 in the rows
        // until the rebuild.
        base_.executer(QStringLiteral("INSERT INTO ventes (statut, dateValidation, totalVente, user_id) VALUES ('valide', '2026-05-02 10:00:00', 99.5, 1)"));
        const PlanSchema plan = s.comparer();
        const QString batir = QStringLiteral("Reconstruire à part ");
        QStringList reconstruites;
        // Reads the names of the rebuilt tables from the labels. Several steps of a rebuild carry
        // the same label, hence the duplicates removed below.
        for (const auto& m : plan.modifications)
            if (m.type == QLatin1String("recalcul") && m.libelle.startsWith(batir))
                reconstruites << m.libelle.mid(batir.size());
        reconstruites.removeDuplicates();
        reconstruites.sort();
        EXPECT_EQ(reconstruites, c.reconstruites);
        int basculements = 0;
        const ResultatSynchronisation r = s.appliquer(plan, p_, [&](const EtapeSynchronisation& e) {
            // Steps are numbered from 1 and the list from 0. Only the swap matters here: at that
            // moment the new table is filled and a late write to the source table would be missing
            // from it.
            if (!plan.modifications.at(e.indice - 1).sql.contains(QLatin1String("RENAME TABLE")))
                return;
            ++basculements;
            // Built, not yet swapped in: a write that the rebuild would leave out waits.
            EXPECT_THROW(ecrivain.executer(QStringLiteral("LOCK TABLES `") + QString::fromLatin1(c.ecrite) + QStringLiteral("` WRITE")),
                         ErreurBaseDonnees) << e.libelle.toStdString();
            // Releases the table in case the lock was granted after all, so that a failed
            // expectation does not also block the run.
            ecrivain.executer(QStringLiteral("UNLOCK TABLES"));
        });
        ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
        // Without a single swap the expectation inside the callback would not have run, and the
        // test would pass without having checked the lock.
        EXPECT_GT(basculements, 0);
        EXPECT_TRUE(s.comparer().estAJour());
        // The null-safe <=> gives 1 or 0 even when a sum is NULL, so an empty table cannot turn
        // the answer into NULL.
        EXPECT_EQ(valeur("SELECT (SELECT SUM(montant) FROM ventes_totaux_jours_noeuds) <=> (SELECT SUM(totalVente) FROM ventes WHERE statut = 'valide')"),
                  QStringLiteral("1"));
        EXPECT_EQ(valeur("SELECT (SELECT SUM(nombre) FROM ventes_totaux_vendeurs_noeuds) <=> (SELECT COUNT(*) FROM ventes WHERE statut = 'valide')"),
                  QStringLiteral("1"));
    }
}

// A database whose product-day lines kept only quantities and lines, without the lines lacking a product: the
// columns added are filled from the sales by the rebuild, which empties the reports' cached totals.
TEST_F(ServiceSchemaTest, LignesProduitsJoursGagnentLeursMontants)
{
    // The shipped ventes has to replace the small one before sales with a status, a date and a
    // total can be written.
    base_.executer(QStringLiteral("DROP TABLE ventes"));
    SchemaInstallation s(base_);
    ASSERT_TRUE(s.appliquer(s.comparer(), p_).erreurs.isEmpty());
    base_.executer(QStringLiteral("INSERT INTO produits (libelle) VALUES ('Montants')"));
    base_.executer(QStringLiteral("INSERT INTO ventes (statut, dateValidation, totalVente) VALUES ('valide', '2026-05-02 10:00:00', 99.5), "
                                  "('valide', '2026-05-02 11:00:00', 10)"));
    base_.executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, totalGeneral, marge, tauxMarge) "
                                  "SELECT v.id, IF(n.i = 3, NULL, p.id), n.i, n.i * 10, n.i, IF(n.i = 2, NULL, 0.5) FROM ventes v, (SELECT MAX(id) AS id FROM produits) p, "
                                  "(SELECT 1 AS i UNION ALL SELECT 2 UNION ALL SELECT 3) n WHERE v.totalVente = 99.5 OR n.i = 1"));
    // Takes the day table back to quantities and lines only, after the triggers have filled it.
    // The new columns can then get their values from the sales alone.
    base_.executer(QStringLiteral("ALTER TABLE ventes_produits_jours_noeuds DROP COLUMN montant, DROP COLUMN marge, DROP COLUMN taux, "
                                  "DROP COLUMN lignes_taux, DROP COLUMN ventes"));
    base_.executer(QStringLiteral("DELETE FROM ventes_produits_jours_noeuds WHERE produit_id = 0"));
    base_.executer(QStringLiteral("DROP TABLE ventes_produits_versions"));
    // Puts one row into each of the four cache tables, so that finding them empty after the run
    // means something.
    base_.executer(QStringLiteral("INSERT INTO ventes_produits_cumuls_etat (jour_limite, ecritures, construit_le) VALUES ('2026-06-01', 1, NOW())"));
    base_.executer(QStringLiteral("INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, quantite) VALUES ('2026-06-01', 1, 4)"));
    base_.executer(QStringLiteral("INSERT INTO ventes_produits_fenetres_etat (jour_debut, jour_limite, ecritures, construit_le) VALUES "
                                  "('2026-01-05', '2026-06-01', 1, NOW())"));
    base_.executer(QStringLiteral("INSERT INTO ventes_produits_fenetres (jour_debut, jour_limite, produit_id, quantite) VALUES ('2026-01-05', "
                                  "'2026-06-01', 1, 4)"));
    const ResultatSynchronisation r = s.appliquer(s.comparer(), p_);
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    EXPECT_TRUE(s.comparer().estAJour());
    const auto valeur = [&](const char* sql) { return base_.requete(QString::fromLatin1(sql)).first().valeurA(0).value_or(QString()); };
    // With a product: quantities 1 + 2 + 1 = 4 over 3 lines, amount 40, margin 4, two rates of 0.5
    // and 2 sales. Without one, kept under product 0: quantity 3, amount 30, one rate and one
    // sale.
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(CONCAT_WS(' ', jour, IF(produit_id = 0, '-', 'p'), quantite, lignes, montant, marge, taux, lignes_taux, "
                     "ventes) ORDER BY produit_id) FROM ventes_produits_jours_noeuds"),
              QStringLiteral("2026-05-02 - 3.000 1 30.00 3.0000 0.5000 1 1,2026-05-02 p 4.000 3 40.00 4.0000 1.0000 2 2"));
    // The rebuild leaves one row for the day in the recreated table, with a write count above
    // zero.
    EXPECT_EQ(valeur("SELECT CONCAT(COUNT(*), ' ', SUM(ecritures > 0)) FROM ventes_produits_versions WHERE jour = '2026-05-02'"), QStringLiteral("1 1"));
    EXPECT_EQ(valeur("SELECT (SELECT COUNT(*) FROM ventes_produits_cumuls) + (SELECT COUNT(*) FROM ventes_produits_cumuls_etat) + (SELECT "
                     "COUNT(*) FROM ventes_produits_fenetres) + (SELECT COUNT(*) FROM ventes_produits_fenetres_etat)"),
              QStringLiteral("0"));
    // Lines without a product have their place in the day totals, but product 0 must not get a
    // last sale date.
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM produits_dernieres_ventes_noeuds WHERE produit_id = 0"), QStringLiteral("0"));
}

// A database with entry lines from before the years' pieces were kept: the synchronisation creates their table and
// triggers and fills it from the live lines, a cancellation "-C" in its piece, a deleted line in none.
TEST_F(ServiceSchemaTest, PiecesDesExercicesRempliesDepuisLesLignes)
{
    base_.executer(QStringLiteral("DROP TABLE ventes"));
    SchemaInstallation s(base_);
    ASSERT_TRUE(s.appliquer(s.comparer(), p_).erreurs.isEmpty());
    // Triggers and table go together: had the triggers stayed, the inserts below would write to a
    // table that no longer exists.
    for (const char* d : {"ecritures_pieces_ajout", "ecritures_pieces_modification", "ecritures_pieces_suppression"})
        base_.executer(QStringLiteral("DROP TRIGGER ") + QString::fromLatin1(d));
    base_.executer(QStringLiteral("DROP TABLE exercices_pieces"));
    base_.executer(QStringLiteral("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, exercice_id, "
                                  "deleted_at) VALUES (1, 'P1', '2026-05-02', 1, 'debit', 4, NULL), (1, 'P1', '2026-05-02', 1, 'credit', 4, NULL), "
                                  "(1, 'P1-C', '2026-05-03', 1, 'credit', 4, NULL), (1, 'P2', '2026-05-03', 1, 'debit', 4, NOW()), "
                                  "(1, 'P1', '2027-01-02', 1, 'debit', 5, NULL)"));
    const ResultatSynchronisation r = s.appliquer(s.comparer(), p_);
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    EXPECT_TRUE(s.comparer().estAJour());
    const auto valeur = [&](const char* sql) { return base_.requete(QString::fromLatin1(sql)).first().valeurA(0).value_or(QString()); };
    // Year 4 counts the two P1 lines and P1-C, so 3; P2 is deleted and gives no row. The P1 of
    // year 5 is a separate piece with its 1 line, because pieces are kept per year.
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(CONCAT_WS(' ', exercice_id, piece, lignes) ORDER BY exercice_id, piece) FROM exercices_pieces"),
              QStringLiteral("4 P1 3,5 P1 1"));
    // Kept from then on.
    base_.executer(QStringLiteral("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, exercice_id) "
                                  "VALUES (1, 'P3', '2027-01-02', 1, 'debit', 5)"));
    // P1 and now P3. The second row comes from the recreated insert trigger, as no synchronisation
    // ran after that line was written.
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM exercices_pieces WHERE exercice_id = 5"), QStringLiteral("2"));
}

// A database from before the average cost kept its decimals and before
// movements named their store by id: the cost column is widened with its
// values kept, the store column added and filled from the store code.
TEST_F(ServiceSchemaTest, ElargitUneDecimaleEtRemplitUneColonneAjoutee)
{
    base_.executer(QStringLiteral("DROP TABLE ventes"));
    base_.executer(QStringLiteral("DROP TABLE clients_essai"));
    SchemaInstallation s(base_);
    ASSERT_TRUE(s.appliquer(s.comparer(), p_).erreurs.isEmpty());
    // Goes back to two decimals before the product is written. The cost inserted below uses all 13
    // integer digits of DECIMAL(15,2), so a widening that gave integer digits away for decimals
    // could not keep it.
    base_.executer(QStringLiteral("ALTER TABLE produits MODIFY COLUMN `cmup` DECIMAL(15,2) NULL DEFAULT NULL"));
    base_.executer(QStringLiteral("ALTER TABLE mouvements DROP COLUMN magasin_id"));
    base_.executer(QStringLiteral("INSERT INTO magasins (codeMagasin, NomMagasin) VALUES ('MAG7', 'Cocody')"));
    base_.executer(QStringLiteral("INSERT INTO produits (libelle, cmup) VALUES ('Sucre', 1234567890123.45)"));
    // The second movement has a code that no store carries, to see what the filling does without a
    // match.
    base_.executer(QStringLiteral("INSERT INTO mouvements (code_magasin, numero) VALUES ('MAG7', 'MVT1'), ('INCONNU', 'MVT2')"));

    const PlanSchema plan = s.comparer();
    QStringList libelles;
    for (const auto& m : plan.modifications)
        libelles << m.libelle;
    // The filling comes last because it writes to the column that the first step adds.
    EXPECT_EQ(libelles, (QStringList{"Ajouter la colonne mouvements.magasin_id", "Élargir la colonne produits.cmup",
                                     "Remplir la colonne mouvements.magasin_id"}));
    const ResultatSynchronisation r = s.appliquer(plan, p_);
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    EXPECT_TRUE(s.comparer().estAJour());
    // The ten decimals come from the wider type; the digits written before the change are all
    // there.
    EXPECT_EQ(base_.requete(QStringLiteral("SELECT cmup FROM produits")).first().texte(u"cmup"), QStringLiteral("1234567890123.4500000000"));
    // The join pairs every movement with store MAG7, and the comparison gives 1 when the movement
    // points at it. MVT2 shows null: an unknown code leaves the column empty.
    EXPECT_EQ(base_.requete(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(numero, '=', COALESCE(magasin_id = g.id, 'null')) ORDER BY numero) AS r "
                                           "FROM mouvements LEFT JOIN magasins g ON g.codeMagasin = 'MAG7'"))
                  .first().texte(u"r"),
              QStringLiteral("MVT1=1,MVT2=null"));

    // A reference with fewer digits than the live column changes nothing.
    const char* plusEtroite = R"json({"version": 1, "tables": {"produits": {"create": "x", "colonnes": [
        {"nom": "cmup", "ddl": "`cmup` DECIMAL(15,2) NULL DEFAULT NULL", "apres": null}]}}})json";
    // The reference names one column of one table while the database holds many more, so this also
    // shows that live tables and columns absent from a reference cause no step.
    EXPECT_TRUE(s.comparer(json(plusEtroite)).estAJour());
}

// A database from before the "at most one" keys may hold two service tables,
// two default types, units of a type or contract templates: the first keeps
// the mark, the others lose it, and the keys are added.
TEST_F(ServiceSchemaTest, UnSeulDefautAvantLesClesQuiLeTiennent)
{
    base_.executer(QStringLiteral("DROP TABLE ventes"));
    base_.executer(QStringLiteral("DROP TABLE clients_essai"));
    SchemaInstallation s(base_);
    ASSERT_TRUE(s.appliquer(s.comparer(), p_).erreurs.isEmpty());
    // The unique indexes and the columns they rest on go first, otherwise the inserts that follow
    // would be refused for holding two defaults.
    for (const char* sql : {"ALTER TABLE table_restaurants DROP INDEX table_restaurants_service_unique, DROP COLUMN service_unique",
                            "ALTER TABLE types_mesure DROP INDEX types_mesure_defaut_unique, DROP COLUMN defaut_unique",
                            "ALTER TABLE unites_mesure DROP INDEX unites_mesure_defaut_unique, DROP COLUMN defaut_type",
                            "ALTER TABLE rh_modeles_contrat DROP INDEX rh_modeles_contrat_defaut_unique, DROP COLUMN defaut_unique",
                            "INSERT INTO table_restaurants (id, numero_table, type, est_protegee, deleted_at) VALUES "
                            "(1, 'T1', 'standard', 0, NULL), (2, 'T2', 'service', 1, NULL), (3, 'T3', 'service', 1, NULL), "
                            "(4, 'T4', 'service', 1, NOW())",
                            "INSERT INTO types_mesure (id, libelle, est_defaut) VALUES (1, 'Masse', 0), (2, 'Volume', 1), (3, 'Durée', 1)",
                            "INSERT INTO unites_mesure (id, type_mesure_id, libelle, est_defaut) VALUES "
                            "(1, 2, 'L', 1), (2, 2, 'cl', 1), (3, 3, 'h', 1), (4, 3, 'min', 0)",
                            "INSERT INTO rh_modeles_contrat (id, nom, contenu, par_defaut, actif) VALUES "
                            "(1, 'Ancien', 'x', 1, 0), (2, 'CDI', 'x', 1, 1), (3, 'CDD', 'x', 1, 1)"})
        base_.executer(QString::fromLatin1(sql));
    const ResultatSynchronisation r = s.appliquer(s.comparer(), p_);
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    EXPECT_TRUE(s.comparer().estAJour());
    const auto liste = [&](const char* sql) { return base_.requete(QString::fromLatin1(sql)).first().texte(u"l"); };
    // Table 2 keeps the mark. Table 3 loses both its type and its protection. Table 4 is deleted,
    // so it does not compete and stays as it was.
    EXPECT_EQ(liste("SELECT GROUP_CONCAT(CONCAT(id, type, est_protegee) ORDER BY id) AS l FROM table_restaurants"),
              QStringLiteral("1standard0,2service1,3standard0,4service1"));
    // Of types 2 and 3 the lower id stays the default; type 1 was not marked and is not promoted.
    EXPECT_EQ(liste("SELECT GROUP_CONCAT(id ORDER BY id) AS l FROM types_mesure WHERE est_defaut = 1"), QStringLiteral("2"));
    // The rule applies per type of measure: unit 1 remains for type 2 and unit 3 for type 3.
    EXPECT_EQ(liste("SELECT GROUP_CONCAT(id ORDER BY id) AS l FROM unites_mesure WHERE est_defaut = 1"), QStringLiteral("1,3"));
    // Template 1 has the lowest id but is inactive, so the mark stays with 2, the first active
    // one, and 1 loses it along with 3.
    EXPECT_EQ(liste("SELECT GROUP_CONCAT(id ORDER BY id) AS l FROM rh_modeles_contrat WHERE par_defaut = 1"), QStringLiteral("2"));
    // Type 2 already holds the mark, so the restored unique index must refuse a second one.
    EXPECT_THROW(base_.executer(QStringLiteral("UPDATE types_mesure SET est_defaut = 1 WHERE id = 1")), ErreurBaseDonnees);
}

// A database from before the pieces were counted and before the till's sale numbers were checked: each ALTER waits
// on a reader's open transaction, and the test reads the lock it holds meanwhile. Only the stored generated columns
// copy their table, holding the writers out (and their steps say so); every other change lets them in.
TEST_F(ServiceSchemaTest, LesChangementsEnPlaceLaissentPasserLesEcritures)
{
    base_.executer(QStringLiteral("DROP TABLE ventes"));
    SchemaInstallation s(base_);
    ASSERT_TRUE(s.appliquer(s.comparer(), p_).erreurs.isEmpty());
    // Takes away the triggers, the two generated columns and their indexes, then writes rows, so
    // that the plan has columns and indexes to add on tables in use.
    for (const char* sql : {"DROP TRIGGER ecritures_pieces_ajout", "DROP TRIGGER ecritures_pieces_modification",
                            "DROP TRIGGER ecritures_pieces_suppression",
                            // Rebuilt as a table created without the column.
                            "ALTER TABLE ecritures_comptables DROP INDEX ecritures_comptables_exercice_piece_comptee_index, DROP COLUMN piece_comptee, "
                            "ALGORITHM=COPY",
                            "ALTER TABLE ventes DROP INDEX ventes_numero_caisse_unique, DROP COLUMN numero_caisse",
                            "INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, exercice_id) "
                            "VALUES (1, 'P1', '2026-05-02', 1, 'debit', 4), (1, 'P1-C', '2026-05-03', 1, 'credit', 4)",
                            "INSERT INTO ventes (numvente, statut) VALUES ('VC00000001', 'valide')"})
        base_.executer(QString::fromLatin1(sql));
    const PlanSchema plan = s.comparer();
    // The view of metadata locks comes from a server plugin. It belongs to the server and not to
    // the test database, so it can already be there from an earlier run.
    if (base_.requete(QStringLiteral("SELECT 1 FROM information_schema.PLUGINS WHERE PLUGIN_NAME = 'METADATA_LOCK_INFO'")).isEmpty())
        base_.executer(QStringLiteral("INSTALL SONAME 'metadata_lock_info'"));
    postesOrdonnesParLeTest("la synchronisation attend le verrou d'un lecteur pendant que le test lit celui qu'elle tient");

    // The reader takes the ALTER's table as each ALTER step starts, and lets it go once the test has read the lock.
    ConnexionUnique lecteur(p_);
    // Guards lecteur, which the run's thread uses to open the transaction and the test's thread to
    // commit it.
    std::mutex m;
    // tenue says that the reader holds a table, fini that the run is over. Both are atomic because
    // the loop below reads them without taking the mutex.
    std::atomic<bool> tenue{false}, fini{false};
    QStringList copies;
    ResultatSynchronisation r;
    // The run needs its own thread: its ALTER waits for the reader's transaction, which the test
    // ends from this one. r and copies are written only by that thread and read here after join().
    std::thread synchronisation([&] {
        r = s.appliquer(plan, p_, [&](const EtapeSynchronisation& e) {
            const ModificationSchema& etape = plan.modifications.at(e.indice - 1);
            // A step that copies its table is also reported under a longer label that announces
            // it. That report is noted and takes no lock; the report under the plan's own label
            // does.
            if (e.libelle != etape.libelle) {
                copies << e.libelle;
                return;
            }
            // Only an ALTER about to start concerns the reader. A report carrying a row count
            // comes after the writing, when no statement would be left to wait for the lock.
            if (!etape.sql.startsWith(QLatin1String("ALTER TABLE ")) || e.lignes)
                return;
            const std::lock_guard<std::mutex> garde(m);
            lecteur.executer(QStringLiteral("START TRANSACTION"));
            // The third word of the statement is the quoted table name. Inside an open transaction
            // even this one-row read keeps the table's metadata lock until COMMIT, and that lock
            // holds up the end of the ALTER.
            lecteur.executer(QStringLiteral("SELECT 1 FROM ") + etape.sql.section(u' ', 2, 2) + QStringLiteral(" LIMIT 1"));
            tenue = true;
        });
        fini = true;
    });
    QStringList verrous;
    while (!fini) {
        if (!tenue) {
            QThread::yieldCurrentThread();
            continue;
        }
        Lignes attente;
        // At most 4000 tries of 5 ms, about 20 seconds. If no ALTER ever waits, the loop still
        // releases the reader, and the test ends with a failed comparison of verrous and not with
        // a hang.
        for (int essai = 0; essai < 4000 && attente.isEmpty(); ++essai) {
            // Finds the ALTER that waits for the reader and the lock it already holds on the
            // table. SHARED_NO_WRITE keeps writers out while the table is copied;
            // SHARED_UPGRADABLE lets them work.
            attente = base_.requete(QStringLiteral(
                "SELECT p.INFO AS sql_, l.LOCK_MODE AS mode FROM information_schema.PROCESSLIST p JOIN information_schema.METADATA_LOCK_INFO l "
                "ON l.THREAD_ID = p.ID AND l.LOCK_TYPE = 'Table metadata lock' AND l.TABLE_SCHEMA = p.DB WHERE p.DB = DATABASE() "
                "AND p.STATE = 'Waiting for table metadata lock' AND p.INFO LIKE 'ALTER TABLE %'"));
            if (attente.isEmpty())
                QThread::msleep(5);
        }
        // Words 2 to 5 give the table and the change, as in `ventes` ADD COLUMN `numero_caisse`.
        // For ADD UNIQUE KEY the index name is word 6 and so does not appear.
        for (const Ligne& l : attente)
            verrous << l.texte(u"sql_").section(u' ', 2, 5) + u' ' + l.texte(u"mode");
        // Held until tenue is false again. After the COMMIT the run can reach its next ALTER at
        // once; without the mutex its callback could set tenue to true just before this thread
        // clears it, and both sides would then wait for good.
        const std::lock_guard<std::mutex> garde(m);
        lecteur.executer(QStringLiteral("COMMIT"));
        tenue = false;
    }
    synchronisation.join();
    ASSERT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(u'\n').toStdString();
    EXPECT_TRUE(s.comparer().estAJour());
    // Both columns come before both indexes, in the order of the plan. Only the two columns hold
    // the lock that stops writers.
    EXPECT_EQ(verrous, (QStringList{"`ecritures_comptables` ADD COLUMN `piece_comptee` MDL_SHARED_NO_WRITE",
                                    "`ventes` ADD COLUMN `numero_caisse` MDL_SHARED_NO_WRITE",
                                    "`ecritures_comptables` ADD KEY `ecritures_comptables_exercice_piece_comptee_index` MDL_SHARED_UPGRADABLE",
                                    "`ventes` ADD UNIQUE KEY MDL_SHARED_UPGRADABLE"}));
    EXPECT_EQ(copies, (QStringList{"Ajouter la colonne ecritures_comptables.piece_comptee (copie de la table : ses écritures attendent la fin)",
                                   "Ajouter la colonne ventes.numero_caisse (copie de la table : ses écritures attendent la fin)"}));
    // P1 and its cancellation P1-C count as one piece of 2 lines, filled from rows written while
    // the triggers were missing.
    EXPECT_EQ(base_.requete(QStringLiteral("SELECT GROUP_CONCAT(piece, ' ', lignes) AS p FROM exercices_pieces")).first().texte(u"p"),
              QStringLiteral("P1 2"));
}

} // namespace
