/*
 * Takes a server from a bare account to a database ready for the first day of work, and holds the
 * helpers that read the seed script, a secret file and the account's grants. installerBase runs
 * its steps in a fixed order, because the seed data needs the structure, and the administrator,
 * fiscal year and store need their tables. A failing step throws ErreurMetier and leaves the
 * finished ones in place; a new run passes over them, since each step first looks at what exists
 * or uses statements that can be repeated.
 */
#include "admin/services/installation_base.h"

#include "admin/services/service_schema.h"
#include "core/ecrans/assets.h"
#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/numero_document.h"
#include "core/session/mot_de_passe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

QString messageServeur(const std::exception& e) { return QString::fromUtf8(e.what()); }

// An identifier cannot be a bound parameter, so installerBase pastes the name between backquotes
// into CREATE DATABASE; this pattern keeps a backquote out of it. 64 characters is the server's
// own limit for a database name.
bool nomBaseValide(const QString& nom)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return re.match(nom).hasMatch();
}

} // namespace

// Cuts the script line by line: a statement ends at a line whose last non-blank character is a
// semicolon. "-- x", "INSERT a", "VALUES (1);", "SELECT 1" gives "INSERT a VALUES (1)", its line
// break kept, then "SELECT 1". A semicolon in the middle of a line does not cut, so the script
// must put at most one statement on a line.
QStringList decouperInstructions(const QString& texte)
{
    QStringList instructions;
    QString courante;
    for (const QString& ligne : texte.split(u'\n')) {
        const QString t = ligne.trimmed();
        // Blank and comment lines are dropped only between statements. Once a statement has begun
        // they are kept in it, and a comment line ending with a semicolon would close it.
        if (courante.isEmpty() && (t.isEmpty() || t.startsWith(QLatin1String("--"))))
            continue;
        courante += ligne + u'\n';
        if (t.endsWith(u';')) {
            // Trimming first makes the semicolon the last character, so that chopped(1) removes
            // exactly that.
            instructions << courante.trimmed().chopped(1);
            courante.clear();
        }
    }
    // The last statement may lack its semicolon.
    if (!courante.trimmed().isEmpty())
        instructions << courante.trimmed();
    return instructions;
}

QStringList lireDonneesInitiales()
{
    QFile f(cheminAsset(QStringLiteral("assets/donnees_initiales.sql")));
    if (!f.open(QIODevice::ReadOnly))
        throw ErreurMetier(QStringLiteral("Données initiales introuvables : ") + f.fileName());
    return decouperInstructions(QString::fromUtf8(f.readAll()));
}

bool administrateurExiste(const ParametresConnexion& compte)
{
    ConnexionUnique c(compte);
    return !c.executer(QStringLiteral("SELECT id FROM users WHERE profile = 'SupperAdmin' LIMIT 1")).lignes.isEmpty();
}

bool compteToutPuissant(const ParametresConnexion& compte)
{
    // SHOW GRANTS needs no database, and the one named in the account may not exist yet.
    ParametresConnexion serveur = compte;
    serveur.database.clear();
    ConnexionUnique c(serveur);
    // Captures the list of privileges of a server-wide grant. "GRANT SELECT, CREATE USER ON *.* TO
    // ..." captures "SELECT, CREATE USER" and counts as strong; "GRANT USAGE ON *.* TO ..."
    // matches here but holds no strong word; a grant on a single database does not match at all.
    static const QRegularExpression global(QStringLiteral("^GRANT (.+) ON \\*\\.\\* TO "));
    static const QRegularExpression fort(QStringLiteral("\\b(ALL PRIVILEGES|SUPER|CREATE USER)\\b"));
    for (const Ligne& l : c.executer(QStringLiteral("SHOW GRANTS")).lignes) {
        const QString droit = l.valeurA(0).value_or(QString());
        const QRegularExpressionMatch m = global.match(droit);
        // WITH GRANT OPTION comes after the account name, outside the captured list, so it is
        // searched in the whole line.
        if (m.hasMatch() && (fort.match(m.captured(1)).hasMatch() || droit.contains(QLatin1String("WITH GRANT OPTION"))))
            return true;
    }
    return false;
}

SecretLu lireFichierSecret(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw ErreurMetier(QStringLiteral("Lecture impossible : ") + chemin);
    SecretLu lu;
    // Bounds the read to 64 KiB, so that a wrong path to a huge file without line ends does not
    // load it all.
    QByteArray ligne = f.readLine(64 * 1024);
    // The line feed goes first, then the carriage return before it: "abc\r\n" gives "abc". Other
    // blanks stay, since they may belong to the secret.
    if (ligne.endsWith('\n'))
        ligne.chop(1);
    if (ligne.endsWith('\r'))
        ligne.chop(1);
    lu.valeur = QString::fromUtf8(ligne);
#ifndef Q_OS_WIN
    // Readable by others only earns a warning: the value is returned all the same, and showing the
    // warning is up to the caller.
    if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        lu.avertissement = QStringLiteral("Attention : le fichier « %1 » est lisible par d'autres comptes que le vôtre ; "
                                          "réservez-le à son propriétaire (chmod 600).").arg(chemin);
#endif
    return lu;
}

BilanInstallation installerBase(const OptionsInstallation& options, const std::function<void(const QString&)>& progression)
{
    // Refused before anything changes on the server.
    if (const QString refus = refusMotDePasse(options.motDePasseAdministrateur); !refus.isEmpty())
        throw ErreurMetier(refus);
    BilanInstallation bilan;
    // Each message is both kept in the report and passed on at once; the callback is optional, and
    // an exception from it would stop the set-up.
    auto dire = [&](const QString& m) {
        bilan.messages << m;
        if (progression)
            progression(m);
    };
    // Checked before the first connection, as the name is later pasted into a statement.
    const QString base = options.compte.database;
    if (!nomBaseValide(base))
        throw ErreurMetier(QStringLiteral("Nom de base invalide : « %1 » (lettres, chiffres et _ seulement, 64 au plus).").arg(base));

    // 1. The server, without choosing a database.
    ParametresConnexion serveur = options.compte;
    serveur.database.clear();
    // Held by pointer so that it can be opened inside the try, used after it and closed before
    // step 3.
    std::unique_ptr<ConnexionUnique> c;
    try {
        c = std::make_unique<ConnexionUnique>(serveur);
    } catch (const std::exception& e) {
        throw ErreurMetier(QStringLiteral("Connexion au serveur impossible : ") + messageServeur(e));
    }

    // 2. An existing database must hold only tables of the suite.
    const QJsonObject reference = lireSchemaReference();
    // Names are compared in lower case on both sides, because the server may store table names
    // folded or as written, depending on its platform and settings.
    QSet<QString> nomsReference;
    for (const QString& t : reference.value(QLatin1String("tables")).toObject().keys())
        nomsReference.insert(t.toLower());
    // Accepted in an existing database whether or not the reference lists it.
    nomsReference.insert(QStringLiteral("migrations"));
    const Lignes existe = c->executer(QStringLiteral("SELECT SCHEMA_NAME AS s FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :b"),
                                      {{QStringLiteral("b"), base}}).lignes;
    // An existing database without tables passes this check and is used as it is; baseCreee then
    // stays false.
    if (!existe.isEmpty()) {
        QStringList etrangeres;
        for (const Ligne& l : c->executer(QStringLiteral("SELECT TABLE_NAME AS t FROM information_schema.TABLES WHERE TABLE_SCHEMA = :b ORDER BY TABLE_NAME"),
                                          {{QStringLiteral("b"), base}}).lignes)
            if (!nomsReference.contains(l.texte(u"t").toLower()))
                etrangeres << l.texte(u"t");
        // The message names at most five tables: with seven foreign ones it shows the first five
        // in name order, then an ellipsis.
        if (!etrangeres.isEmpty())
            throw ErreurMetier(QStringLiteral("La base « %1 » contient déjà des tables qui ne sont pas celles de Corvelle (%2) : rien n'a été modifié.")
                                   .arg(base, etrangeres.mid(0, 5).join(QStringLiteral(", "))
                                           + (etrangeres.size() > 5 ? QStringLiteral(", …") : QString())));
    } else {
        try {
            c->executer(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(base));
        } catch (const std::exception& e) {
            throw ErreurMetier(QStringLiteral("Création de la base « %1 » impossible : ").arg(base) + messageServeur(e));
        }
        bilan.baseCreee = true;
        dire(QStringLiteral("Base « %1 » créée.").arg(base));
    }
    // This connection chose no database; everything from here on goes through bd, opened on the
    // base itself.
    c.reset();

    // 3. Structure, through the schema synchronisation.
    BaseDonnees bd;
    try {
        bd.connecter(options.compte);
    } catch (const std::exception& e) {
        throw ErreurMetier(QStringLiteral("Connexion à la base impossible : ") + messageServeur(e));
    }
    SchemaInstallation schema(bd);
    const PlanSchema plan = schema.comparer(reference);
    if (!plan.estAJour()) {
        dire(QStringLiteral("Mise à jour du schéma : %1 modification(s)…").arg(plan.modifications.size()));
        // Errors of the synchronisation also come back in the result, so they must be tested here:
        // the steps below need the complete structure.
        const ResultatSynchronisation r = schema.appliquer(plan, options.compte);
        bilan.modificationsSchema = r.appliquees;
        if (!r.erreurs.isEmpty())
            throw ErreurMetier(QStringLiteral("Mise à jour du schéma interrompue : ") + r.erreurs.join(u'\n'));
    }

    // 4. Seed data, idempotent statements.
    for (const QString& instruction : lireDonneesInitiales()) {
        // No transaction is opened here around the statements, so a failure can leave the earlier
        // ones applied; being idempotent, they can simply run again.
        try {
            // Adds one per statement that changed something, not one per row: a statement that
            // inserts 12 rows counts 1, a repeated one that changes nothing counts 0.
            bilan.donneesInitiales += int(bd.executer(instruction) > 0);
        } catch (const std::exception& e) {
            throw ErreurMetier(QStringLiteral("Données initiales : ") + messageServeur(e));
        }
    }

    // 5. The first administrator, in the system group.
    bd.transaction([&](ConnexionTransaction& tx) {
        // Called before and after the guard. FOR UPDATE reads the latest committed rows instead of
        // the transaction's snapshot, so the second call sees an administrator committed by
        // another set-up in the meantime.
        const auto administrateur = [&] {
            return !tx.executer(QStringLiteral("SELECT id FROM users WHERE profile = 'SupperAdmin' LIMIT 1 FOR UPDATE")).lignes.isEmpty();
        };
        // On a repeated run the step ends here, without writing the guard or asking for a
        // password.
        if (administrateur())
            return;
        // A missing administrator locks nothing: two set-ups meet on this guard, the second then finds the first's.
        ecrireGarde(tx, QStringLiteral("installation"), QStringLiteral("administrateur"));
        if (administrateur())
            return;
        if (options.motDePasseAdministrateur.isEmpty())
            throw ErreurMetier(QStringLiteral("Mot de passe de l'administrateur requis."));
        // size() counts UTF-16 units, not bytes: "é" counts once.
        if (options.motDePasseAdministrateur.size() < 8)
            throw ErreurMetier(QStringLiteral("Le mot de passe de l'administrateur doit compter au moins 8 caractères."));
        qint64 groupe = 0;
        // Reuses the oldest live group of that name and locks it, so that it cannot be changed or
        // deleted before the administrator joins it.
        const Lignes g = tx.executer(QStringLiteral(
            "SELECT id FROM `groups` WHERE UPPER(TRIM(name)) = 'SYSTEME' AND deleted_at IS NULL ORDER BY id LIMIT 1 FOR UPDATE")).lignes;
        if (!g.isEmpty()) {
            groupe = g.first().texte(u"id").toLongLong();
        } else {
            // The rights are written as a JSON array of keys, the form lireEnsembleDroits reads
            // back.
            groupe = tx.executer(QStringLiteral(
                "INSERT INTO `groups` (name, permissions, created_at, updated_at) VALUES ('SYSTEME', :p, NOW(), NOW())"),
                {{QStringLiteral("p"), QStringLiteral("[\"system.all\"]")}}).dernierIdInsere;
        }
        // An empty address is stored as NULL, and the password only as its hash. The bcrypt cost
        // is an exponent: 12 means 4096 rounds, and each step up doubles the time.
        tx.executer(QStringLiteral(
            "INSERT INTO users (name, username, email, password, profile, group_id, statut, created_at, updated_at) "
            "VALUES (:nom, :identifiant, :email, :hache, 'SupperAdmin', :groupe, 'ac', NOW(), NOW())"),
            {{QStringLiteral("nom"), options.nomAdministrateur},
             {QStringLiteral("identifiant"), options.identifiantAdministrateur},
             {QStringLiteral("email"), options.emailAdministrateur.isEmpty() ? QVariant() : QVariant(options.emailAdministrateur)},
             {QStringLiteral("hache"), hacherMotDePasse(options.motDePasseAdministrateur, options.coutBcrypt)},
             {QStringLiteral("groupe"), groupe}});
        bilan.administrateurCree = true;
    });
    // Told only once the transaction has returned, so that a rolled-back insert is not announced.
    if (bilan.administrateurCree)
        dire(QStringLiteral("Administrateur « %1 » créé.").arg(options.identifiantAdministrateur));

    // 6. A first fiscal year, the calendar year of the server's date, so that the first day posts.
    const qint64 exercice = bd.executer(QStringLiteral(
        "INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
        "SELECT CONCAT('Exercice ', YEAR(CURDATE())), MAKEDATE(YEAR(CURDATE()), 1), "
        "DATE_ADD(MAKEDATE(YEAR(CURDATE()) + 1, 1), INTERVAL -1 DAY), 0, NOW(), NOW() FROM DUAL "
        "WHERE NOT EXISTS (SELECT 1 FROM exercices_comptables)"));
    if (exercice > 0) {
        bilan.exerciceCree = true;
        dire(QStringLiteral("Exercice comptable de l'année en cours créé."));
    }

    // 7. A first store, under the code documents and stock movements fall back to, so that every sale, movement and
    // document of the first day is filed under a store that exists.
    if (bd.executer(QStringLiteral("INSERT INTO magasins (societe_id, codeMagasin, NomMagasin, type_magasin, gestionStock, statut, "
                                   "created_at, updated_at) SELECT (SELECT id FROM societes ORDER BY id LIMIT 1), :c, "
                                   "'Magasin principal', 'supermarche', 1, 'ac', NOW(), NOW() FROM DUAL WHERE NOT EXISTS "
                                   "(SELECT 1 FROM magasins)"),
                    {{QStringLiteral("c"), CodesSocieteMagasin{}.codeMagasin}})
        > 0)
        dire(QStringLiteral("Magasin principal créé."));
    bd.deconnecter();
    return bilan;
}
