#include "admin/services/service_schema.h"

#include "core/ecrans/assets.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <stdexcept>

int PlanSchema::nombreTables() const
{
    return int(std::count_if(modifications.begin(), modifications.end(),
                             [](const ModificationSchema& m) { return m.type == QLatin1String("table"); }));
}

int PlanSchema::nombreColonnes() const
{
    return int(std::count_if(modifications.begin(), modifications.end(),
                             [](const ModificationSchema& m) { return m.type == QLatin1String("colonne"); }));
}

QJsonObject lireSchemaReference()
{
    QFile f(cheminAsset(QStringLiteral("assets/schema_reference.json")));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Schéma de référence introuvable : " + f.fileName().toStdString());
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error("Schéma de référence illisible : " + err.errorString().toStdString());
    return doc.object();
}

bool reconstruitDesTotaux(const PlanSchema& plan)
{
    return std::any_of(plan.modifications.begin(), plan.modifications.end(), [](const ModificationSchema& m) {
        return m.type == QLatin1String("recalcul");
    });
}

namespace {

using Ensembles = QHash<QString, QSet<QString>>;

Ensembles lireEnsembles(BaseDonnees& base, const QString& sql, const char* colonne)
{
    Ensembles e;
    for (const Ligne& l : base.requete(sql))
        e[l.texte(u"t").toLower()].insert(l.texte(QString::fromLatin1(colonne)).toLower());
    return e;
}

QString texteRequis(const QJsonObject& o, const char* cle, const QString& table)
{
    const QJsonValue v = o.value(QLatin1String(cle));
    if (!v.isString())
        throw std::runtime_error(QStringLiteral("Schéma de référence : « %1 » manquant pour %2")
                                     .arg(QLatin1String(cle), table).toStdString());
    return v.toString();
}

QString versTexte(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull() || v.isUndefined())
        return QStringLiteral("null");
    return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

QString enAccents(const QString& nom) { return u'`' + nom + u'`'; }

// A trigger as compared with the reference: when, on what, on which table, and its body.
QString definitionDeclencheur(const QString& moment, const QString& evenement, const QString& table, const QString& corps)
{
    return moment.toUpper() + u' ' + evenement.toUpper() + u' ' + table.toLower() + u'\n' + corps.trimmed();
}

// The reference's DECIMAL(p,s) keeps every digit of the live (precision,
// scale) and adds some: the column can be widened without losing a value.
bool elargitDecimale(const QString& ddl, std::pair<int, int> vivante)
{
    static const QRegularExpression re(QStringLiteral("^`[^`]+`\\s+DECIMAL\\((\\d+),\\s*(\\d+)\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(ddl);
    const auto [p, s] = vivante;
    if (!m.hasMatch() || p <= 0)
        return false;
    const int pr = m.captured(1).toInt(), sr = m.captured(2).toInt();
    return sr >= s && pr - sr >= p - s && (pr > p || sr > s);
}

// An ALTER instantly where the server can, else in place with the table's
// writers let through (LOCK=NONE); only a change neither allows copies the
// table, holding its writers until the end, after `copie` says so. A foreign
// key added with its checks on is always a copy. On a Galera node each try is
// a DDL every node runs in isolation, and refused ones pile up in the nodes'
// memory: there the server picks the way itself, in one statement.
qint64 modifierTable(ConnexionUnique& connexion, const QString& sql, bool galera, const std::function<void()>& copie)
{
    static const QRegularExpression cleEtrangere(QStringLiteral("\\bADD\\s+(CONSTRAINT\\s+\\S+\\s+)?FOREIGN\\s+KEY\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (galera)
        return connexion.executer(sql).lignesAffectees;
    if (!cleEtrangere.match(sql).hasMatch())
        for (const char* algorithme : {", ALGORITHM=INSTANT", ", ALGORITHM=INPLACE, LOCK=NONE"}) {
            try {
                return connexion.executer(sql + QLatin1String(algorithme)).lignesAffectees;
            } catch (const ErreurBaseDonnees& e) {
                // 1845/1846: not that way (with the reason); 1064: a server that does not know the clause.
                if (e.code() != 1845 && e.code() != 1846 && e.code() != 1064)
                    throw;
            }
        }
    copie();
    return connexion.executer(sql).lignesAffectees;
}

} // namespace

void ServiceSchema::exiger()
{
    const UtilisateurActuel u = utilisateurActuel();
    if (!estGroupeSystemeExact(u) && !aLeDroit(u, QStringLiteral("system.sync")))
        refuserDroit();
}

PlanSchema ServiceSchema::comparer()
{
    exiger();
    return planifier(lireSchemaReference());
}

PlanSchema ServiceSchema::comparer(const QJsonObject& reference)
{
    exiger();
    return planifier(reference);
}

ResultatSynchronisation ServiceSchema::appliquer(const PlanSchema& plan, const ParametresConnexion& compte, const SuiviSynchronisation& suivi)
{
    exiger();
    return executer(plan, compte, suivi);
}

PlanSchema ServiceSchema::planifier(const QJsonObject& reference)
{
    const QJsonValue tablesValeur = reference.value(QLatin1String("tables"));
    if (!tablesValeur.isObject())
        throw std::runtime_error("Schéma de référence : « tables » doit être un objet");
    const QJsonObject tables = tablesValeur.toObject();

    QHash<QString, QString> tablesVivantes; // lower case -> name as the server spells it
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT TABLE_NAME AS t FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'")))
        tablesVivantes.insert(l.texte(u"t").toLower(), l.texte(u"t"));
    const Ensembles colonnes = lireEnsembles(base_, QStringLiteral(
        "SELECT TABLE_NAME AS t, COLUMN_NAME AS c FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"), "c");
    // Decimal columns as they stand, to widen those the reference gives more digits.
    QHash<QString, std::pair<int, int>> decimales;
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT TABLE_NAME AS t, COLUMN_NAME AS c, NUMERIC_PRECISION AS p, NUMERIC_SCALE AS s FROM information_schema.COLUMNS "
             "WHERE TABLE_SCHEMA = DATABASE() AND DATA_TYPE = 'decimal'")))
        decimales.insert(l.texte(u"t").toLower() + u'.' + l.texte(u"c").toLower(), {l.texte(u"p").toInt(), l.texte(u"s").toInt()});
    const Ensembles index = lireEnsembles(base_, QStringLiteral(
        "SELECT DISTINCT TABLE_NAME AS t, INDEX_NAME AS i FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()"), "i");
    const Ensembles cles = lireEnsembles(base_, QStringLiteral(
        "SELECT TABLE_NAME AS t, CONSTRAINT_NAME AS c FROM information_schema.TABLE_CONSTRAINTS "
        "WHERE TABLE_SCHEMA = DATABASE() AND CONSTRAINT_TYPE = 'FOREIGN KEY'"), "c");

    QStringList noms = tables.keys();
    noms.removeAll(QStringLiteral("migrations"));
    std::sort(noms.begin(), noms.end()); // code-unit order, case included

    QList<ModificationSchema> listeTables, listeColonnes, listeRemplissages, listeIndex, listeCles;
    QSet<QString> tablesElargies; // lower-case names of tables created, or existing ones that gain a column
    // `nomSql`: the name the statements use; on a server with case-sensitive
    // names an existing table must be named as it is spelt there.
    auto ajouterCles = [&](const QString& t, const QString& nomSql, const QJsonObject& def, const QSet<QString>* existantes) {
        for (const QJsonValue& v : def.value(QLatin1String("cles")).toArray()) {
            const QJsonObject c = v.toObject();
            const QString nom = texteRequis(c, "nom", t);
            if (existantes && existantes->contains(nom.toLower()))
                continue;
            listeCles.append({QStringLiteral("cle_etrangere"), QStringLiteral("Clé étrangère ") + nom + QStringLiteral(" sur ") + t,
                              QStringLiteral("ALTER TABLE ") + enAccents(nomSql) + QStringLiteral(" ADD ") + texteRequis(c, "ddl", t), true});
        }
    };

    for (const QString& t : noms) {
        const QJsonObject def = tables.value(t).toObject();
        const QString bas = t.toLower();
        if (!tablesVivantes.contains(bas)) {
            listeTables.append({QStringLiteral("table"), QStringLiteral("Créer la table ") + t, texteRequis(def, "create", t), false});
            tablesElargies.insert(bas);
            ajouterCles(t, t, def, nullptr);
            continue;
        }
        const QString vivant = tablesVivantes.value(bas);
        const QJsonValue colonnesRef = def.value(QLatin1String("colonnes"));
        if (!colonnesRef.isArray())
            throw std::runtime_error(("Schéma de référence : « colonnes » manquant pour " + t).toStdString());
        const QSet<QString> vivantes = colonnes.value(bas);
        for (const QJsonValue& v : colonnesRef.toArray()) {
            const QJsonObject c = v.toObject();
            const QString nom = texteRequis(c, "nom", t);
            const QString ddl = texteRequis(c, "ddl", t);
            if (vivantes.contains(nom.toLower())) {
                if (elargitDecimale(ddl, decimales.value(bas + u'.' + nom.toLower(), {0, 0})))
                    listeColonnes.append({QStringLiteral("colonne"), QStringLiteral("Élargir la colonne ") + t + u'.' + nom,
                                          QStringLiteral("ALTER TABLE ") + enAccents(vivant) + QStringLiteral(" MODIFY COLUMN ") + ddl,
                                          false});
                continue;
            }
            QString sql = QStringLiteral("ALTER TABLE ") + enAccents(vivant) + QStringLiteral(" ADD COLUMN ") + ddl;
            const QJsonValue apres = c.value(QLatin1String("apres"));
            if (apres.isString() && vivantes.contains(apres.toString().toLower()))
                sql += QStringLiteral(" AFTER ") + enAccents(apres.toString());
            listeColonnes.append({QStringLiteral("colonne"), QStringLiteral("Ajouter la colonne ") + t + u'.' + nom, sql, false});
            tablesElargies.insert(bas);
            if (const QJsonValue remplir = c.value(QLatin1String("remplir")); remplir.isString())
                listeRemplissages.append({QStringLiteral("remplissage"), QStringLiteral("Remplir la colonne ") + t + u'.' + nom,
                                          remplir.toString(), false});
        }
        const QSet<QString> indexVivants = index.value(bas);
        for (const QJsonValue& v : def.value(QLatin1String("index")).toArray()) {
            const QJsonObject ix = v.toObject();
            const QString nom = texteRequis(ix, "nom", t);
            if (indexVivants.contains(nom.toLower()))
                continue;
            listeIndex.append({QStringLiteral("index"), QStringLiteral("Ajouter l'index ") + nom + QStringLiteral(" sur ") + t,
                               QStringLiteral("ALTER TABLE ") + enAccents(vivant) + QStringLiteral(" ADD ") + texteRequis(ix, "ddl", t), true});
        }
        const QSet<QString> clesVivantes = cles.value(bas);
        ajouterCles(t, vivant, def, &clesVivantes);
    }

    // Triggers last, on their tables: a missing one is created, one whose
    // definition differs from the reference is replaced in place; once one is,
    // what the triggers keep is rebuilt from the rows already there. None on a
    // Galera cluster: a statement killed while the server parses a table's
    // triggers for a new cached instance leaves that instance in the table
    // cache with the triggers unparseable ("has an error in its body"), and
    // every later write that gets it fails. There, a transaction in conflict
    // with another node is killed so, while tills open new instances (there
    // the services keep those tables, once rebuilt below).
    const bool galera = [&] {
        const Lignes l = base_.requete(QStringLiteral("SHOW VARIABLES LIKE 'wsrep_on'"));
        return !l.isEmpty() && l.first().valeurA(1).value_or(QString()).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    }();
    const bool mariaDb = [&] {
        const Lignes l = base_.requete(QStringLiteral("SELECT VERSION() AS v"));
        return !l.isEmpty() && l.first().texte(u"v").contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
    }();
    QHash<QString, QString> declencheursVivants; // lower-case name -> timing, event, table and body as the server keeps them
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT TRIGGER_NAME AS d, ACTION_TIMING AS m, EVENT_MANIPULATION AS e, EVENT_OBJECT_TABLE AS t, ACTION_STATEMENT AS c "
             "FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE()")))
        declencheursVivants.insert(l.texte(u"d").toLower(), definitionDeclencheur(l.texte(u"m"), l.texte(u"e"), l.texte(u"t"), l.texte(u"c")));
    static const QRegularExpression enTete(QStringLiteral("^CREATE TRIGGER\\s+`[^`]+`\\s+(BEFORE|AFTER)\\s+(INSERT|UPDATE|DELETE)\\s+ON\\s+`([^`]+)`"
                                                          "\\s+FOR EACH ROW\\s(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<ModificationSchema> listeDeclencheurs;
    QStringList declencheursPoses; // the CREATE of each trigger created or replaced
    for (const QJsonValue& v : reference.value(QLatin1String("declencheurs")).toArray()) {
        const QJsonObject d = v.toObject();
        const QString nom = texteRequis(d, "nom", QStringLiteral("les déclencheurs"));
        const QString create = texteRequis(d, "create", nom);
        const QString table = texteRequis(d, "table", nom);
        const auto vivant = declencheursVivants.constFind(nom.toLower());
        if (galera) {
            // One kept from the database's time on a single server goes.
            if (vivant != declencheursVivants.constEnd())
                listeDeclencheurs.append({QStringLiteral("declencheur"), QStringLiteral("Supprimer le déclencheur ") + nom + QStringLiteral(" sur ") + table,
                                          QStringLiteral("DROP TRIGGER IF EXISTS ") + enAccents(nom), false});
            continue;
        }
        if (vivant == declencheursVivants.constEnd()) {
            listeDeclencheurs.append({QStringLiteral("declencheur"), QStringLiteral("Créer le déclencheur ") + nom + QStringLiteral(" sur ") + table,
                                      create, false});
            declencheursPoses << create;
            continue;
        }
        const auto m = enTete.match(create);
        if (!m.hasMatch())
            throw std::runtime_error(("Schéma de référence : déclencheur illisible : " + nom).toStdString());
        if (*vivant == definitionDeclencheur(m.captured(1), m.captured(2), m.captured(3), m.captured(4)))
            continue;
        declencheursPoses << create;
        const QString libelle = QStringLiteral("Remplacer le déclencheur ") + nom + QStringLiteral(" sur ") + table;
        if (!mariaDb) {
            // MySQL has no CREATE OR REPLACE TRIGGER; the rebuild that follows
            // counts a sale written between the two.
            listeDeclencheurs.append({QStringLiteral("declencheur"), libelle, QStringLiteral("DROP TRIGGER IF EXISTS ") + enAccents(nom), false});
            listeDeclencheurs.append({QStringLiteral("declencheur"), libelle, create, false});
            continue;
        }
        QString remplacer = create;
        remplacer.replace(0, QStringLiteral("CREATE TRIGGER").size(), QStringLiteral("CREATE OR REPLACE TRIGGER"));
        listeDeclencheurs.append({QStringLiteral("declencheur"), libelle, remplacer, false});
    }
    // A correction of older rows (an UPDATE ... WHERE) is planned while a row
    // still needs it, triggers or not; the rest rebuilds what the triggers keep.
    static const QRegularExpression correction(QStringLiteral("^UPDATE\\s+(`[^`]+`)\\s+SET\\s.*?\\sWHERE\\s(.*)$"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cible(QStringLiteral("^(DELETE FROM|INSERT INTO)\\s+`([^`]+)`"), QRegularExpression::CaseInsensitiveOption);
    // The kept tables each trigger of the reference writes, named in its body.
    QList<QSet<QString>> famillesDeclencheurs;
    QSet<QString> cibles;
    for (const QJsonValue& v : reference.value(QLatin1String("recalculs")).toArray())
        if (const auto m = cible.match(v.toString()); m.hasMatch())
            cibles.insert(m.captured(2).toLower());
    const auto ecritesPar = [&](const QString& create) {
        QSet<QString> ecrites;
        for (const QString& t : cibles)
            if (create.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(t)),
                                                   QRegularExpression::CaseInsensitiveOption)))
                ecrites.insert(t);
        return ecrites;
    };
    QHash<QString, QStringList> ecrivains; // kept table -> the tables whose triggers write it
    for (const QJsonValue& v : reference.value(QLatin1String("declencheurs")).toArray()) {
        famillesDeclencheurs << ecritesPar(v.toObject().value(QLatin1String("create")).toString());
        for (const QString& t : famillesDeclencheurs.last())
            if (const QString table = v.toObject().value(QLatin1String("table")).toString(); !ecrivains[t].contains(table))
                ecrivains[t] << table;
    }
    // Only what a change feeds is rebuilt: the tables a trigger created or
    // replaced writes, and a kept table that is new or gains a column with
    // every table the same triggers write beside it (they read one another).
    QSet<QString> aReconstruire;
    for (const QString& create : declencheursPoses)
        aReconstruire.unite(ecritesPar(create));
    for (const QString& t : cibles) {
        if (!tablesElargies.contains(t))
            continue;
        aReconstruire.insert(t);
        for (const QSet<QString>& famille : famillesDeclencheurs)
            if (famille.contains(t))
                aReconstruire.unite(famille);
    }
    // On a cluster, the services keep the day totals themselves once they were
    // rebuilt for that, in one transaction ended by the row that says so.
    const QString etatTotaux = QStringLiteral("ventes_totaux_etat");
    // Sales totals rebuilt on one server drop that row: a cluster that takes
    // the database over rebuilds them all again, with what only it keeps.
    for (const QJsonValue& v : reference.value(QLatin1String("declencheurs")).toArray()) {
        const QString table = v.toObject().value(QLatin1String("table")).toString();
        if (table != QLatin1String("ventes") && table != QLatin1String("ventedetails"))
            continue;
        if (aReconstruire.intersects(ecritesPar(v.toObject().value(QLatin1String("create")).toString())) && cibles.contains(etatTotaux))
            aReconstruire.insert(etatTotaux);
    }
    const bool reconstruireGalera = galera && tables.contains(etatTotaux)
        && (!aReconstruire.isEmpty()
            || lignesSiTableExiste(base_, QStringLiteral("SELECT 1 FROM ") + enAccents(etatTotaux) + QStringLiteral(" LIMIT 1")).isEmpty());
    const QString libelleRecalcul = QStringLiteral("Recalculer les cumuls des ventes");
    if (reconstruireGalera)
        listeDeclencheurs.append({QStringLiteral("recalcul"), libelleRecalcul, QStringLiteral("START TRANSACTION"), false});
    QList<ModificationSchema> corrections;
    const QJsonArray recalculs = reference.value(QLatin1String("recalculs")).toArray();
    for (qsizetype i = 0; i < recalculs.size(); ++i) {
        const QString sql = recalculs.at(i).toString();
        const auto m = correction.match(sql);
        if (!m.hasMatch()) {
            const auto c = cible.match(sql);
            const QString t = c.hasMatch() ? c.captured(2) : QString();
            if (reconstruireGalera) {
                // One transaction: every node reads the old totals until its commit.
                listeDeclencheurs.append({QStringLiteral("recalcul"), libelleRecalcul, sql, false});
                continue;
            }
            if (galera || !aReconstruire.contains(t.toLower()))
                continue;
            const QString suivant = i + 1 < recalculs.size() ? recalculs.at(i + 1).toString() : QString();
            const auto s = cible.match(suivant);
            const bool reconstruction = c.captured(1).compare(QLatin1String("DELETE FROM"), Qt::CaseInsensitive) == 0 && s.hasMatch()
                && s.captured(1).compare(QLatin1String("INSERT INTO"), Qt::CaseInsensitive) == 0 && s.captured(2) == t;
            if (!reconstruction) {
                listeDeclencheurs.append({QStringLiteral("recalcul"), QStringLiteral("Recalculer ") + t, sql, false});
                continue;
            }
            // Built aside then swapped in by one RENAME: a reader sees the old
            // totals or the new ones, never an empty or partial table. The
            // tables whose triggers write it are held for reading meanwhile
            // (another connection), so that no write is left out of the swap.
            QStringList retenues = ecrivains.value(t.toLower());
            retenues.sort();
            for (QString& r : retenues)
                r = enAccents(r) + QStringLiteral(" READ");
            const QString neuf = enAccents(t + QStringLiteral("_neuf")), ancien = enAccents(t + QStringLiteral("_ancien"));
            const QString batir = QStringLiteral("Reconstruire à part ") + t, basculer = QStringLiteral("Basculer d'un coup sur le nouveau ") + t;
            QString remplir = suivant;
            remplir.replace(s.capturedStart(2) - 1, s.capturedLength(2) + 2, neuf);
            if (!retenues.isEmpty())
                listeDeclencheurs.append({QStringLiteral("verrou"), QStringLiteral("Retenir les écritures qui tiennent ") + t,
                                          QStringLiteral("LOCK TABLES ") + retenues.join(QStringLiteral(", ")), false});
            listeDeclencheurs.append({QStringLiteral("recalcul"), batir, QStringLiteral("DROP TABLE IF EXISTS ") + neuf + QStringLiteral(", ") + ancien, false});
            listeDeclencheurs.append({QStringLiteral("recalcul"), batir, QStringLiteral("CREATE TABLE ") + neuf + QStringLiteral(" LIKE ") + enAccents(t), false});
            listeDeclencheurs.append({QStringLiteral("recalcul"), batir, remplir, false});
            // Bounded: a reader's open transaction that waits on the held writers would otherwise wait on it for good.
            const QString borne = mariaDb ? QStringLiteral("SET STATEMENT lock_wait_timeout = 30 FOR ") : QString();
            listeDeclencheurs.append({QStringLiteral("recalcul"), basculer,
                                      borne + QStringLiteral("RENAME TABLE ") + enAccents(t) + QStringLiteral(" TO ") + ancien + QStringLiteral(", ")
                                          + neuf + QStringLiteral(" TO ") + enAccents(t),
                                      false});
            if (!retenues.isEmpty())
                listeDeclencheurs.append({QStringLiteral("verrou"), QStringLiteral("Rendre les écritures qui tiennent ") + t,
                                          QStringLiteral("UNLOCK TABLES"), false});
            listeDeclencheurs.append({QStringLiteral("recalcul"), basculer, QStringLiteral("DROP TABLE ") + ancien, false});
            ++i;
            continue;
        }
        bool aCorriger = true; // a table or column still to create: the statement runs after it, on nothing
        try {
            aCorriger = !base_.requete(QStringLiteral("SELECT 1 FROM ") + m.captured(1) + QStringLiteral(" WHERE ") + m.captured(2)
                                       + QStringLiteral(" LIMIT 1")).isEmpty();
        } catch (const ErreurBaseDonnees&) {
        }
        if (aCorriger)
            corrections.append({QStringLiteral("recalcul"), QStringLiteral("Corriger les lignes de ") + m.captured(1).mid(1).chopped(1), sql, false});
    }
    if (reconstruireGalera) {
        listeDeclencheurs.append({QStringLiteral("recalcul"), libelleRecalcul,
                                  QStringLiteral("INSERT INTO ") + enAccents(etatTotaux)
                                      + QStringLiteral(" (id, reconstruit_le, produit_max) SELECT 1, NOW(), COALESCE(MAX(id), 0) FROM produits"),
                                  false});
        listeDeclencheurs.append({QStringLiteral("recalcul"), libelleRecalcul, QStringLiteral("COMMIT"), false});
    }
    listeDeclencheurs << corrections;

    PlanSchema plan;
    plan.version = versTexte(reference.value(QLatin1String("version")));
    plan.modifications << listeTables << listeColonnes << listeRemplissages << listeIndex << listeCles << listeDeclencheurs;
    return plan;
}

ResultatSynchronisation ServiceSchema::executer(const PlanSchema& plan, const ParametresConnexion& compte, const SuiviSynchronisation& suivi)
{
    ParametresConnexion p = compte;
    if (const auto ouverts = base_.parametres())
        p.database = ouverts->database;
    std::unique_ptr<ConnexionUnique> connexion;
    try {
        connexion = std::make_unique<ConnexionUnique>(p);
    } catch (const std::exception& e) {
        throw ErreurMetier(QStringLiteral("Connexion impossible avec ce compte d'administration : ") + QString::fromUtf8(e.what()));
    }
    // Holds the writers of a table being rebuilt ("verrou" steps); closing it releases them, whatever happens.
    std::unique_ptr<ConnexionUnique> retenue;
    ResultatSynchronisation r;
    const bool galera = [&] {
        const Lignes l = connexion->executer(QStringLiteral("SHOW VARIABLES LIKE 'wsrep_on'")).lignes;
        return !l.isEmpty() && l.first().valeurA(1).value_or(QString()).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    }();
    static const QRegularExpression ecritLignes(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\s"), QRegularExpression::CaseInsensitiveOption);
    const int total = int(plan.modifications.size());
    for (int i = 0; i < total; ++i) {
        const ModificationSchema& m = plan.modifications.at(i);
        EtapeSynchronisation etape{m.libelle, i + 1, total, std::nullopt};
        if (suivi)
            suivi(etape);
        try {
            if (m.type == QLatin1String("verrou") && !retenue)
                retenue = std::make_unique<ConnexionUnique>(p);
            const qint64 lignes = m.sql.startsWith(QLatin1String("ALTER TABLE "))
                ? modifierTable(*connexion, m.sql, galera, [&] {
                      if (suivi)
                          suivi({m.libelle + QStringLiteral(" (copie de la table : ses écritures attendent la fin)"), i + 1, total, std::nullopt});
                  })
                : (m.type == QLatin1String("verrou") ? *retenue : *connexion).executer(m.sql).lignesAffectees;
            ++r.appliquees;
            if (suivi && ecritLignes.match(m.sql).hasMatch()) {
                etape.lignes = lignes;
                suivi(etape);
            }
        } catch (const ErreurBaseDonnees& e) {
            if (m.facultative)
                continue;
            r.erreurs << m.libelle + QStringLiteral(" : ") + QString::fromUtf8(e.what());
            break;
        }
    }
    return r;
}
