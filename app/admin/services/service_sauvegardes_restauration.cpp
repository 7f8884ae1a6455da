// A restore: the dump checked whole, of this program and against its fingerprint, a safety dump, the client fed the
// file; once the database holds all the dump created, the tables the dump does not hold dropped, else the safety
// dump put back.

#include "admin/services/service_sauvegardes.h"

#include "admin/fichier_options_mysql.h"
#include "admin/services/analyseur_dump.h"
#include "admin/services/service_sauvegardes_fichiers.h"
#include "admin/services/service_sauvegardes_outils.h"
#include "admin/services/service_sauvegardes_poste.h"
#include "admin/services/service_sauvegardes_programmes.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/formats_affichage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QUuid>
#include <stdexcept>

namespace {

struct TableBase {
    bool vue = false;
    QString creeeLe; // CREATE_TIME, empty for a view
};

// Base tables and views of the connection's database, by name.
QHash<QString, TableBase> tablesDeLaBase(BaseDonnees& base)
{
    QHash<QString, TableBase> r;
    for (const Ligne& l : base.requete(QStringLiteral("SELECT TABLE_NAME AS nom, TABLE_TYPE AS type, "
                                                      "DATE_FORMAT(CREATE_TIME, '%Y-%m-%d %H:%i:%s') AS creee "
                                                      "FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")))
        r.insert(l.texte(u"nom"), TableBase{l.texte(u"type") == QLatin1String("VIEW"), l.texte(u"creee")});
    return r;
}

// Tables every database of the suite has: a dump that does not create them is another program's.
const QStringList tablesCommunes{QStringLiteral("audit_logs"), QStringLiteral("groups"), QStringLiteral("users")};

// A name as the dump writes it, quoted or bare, from a match's captures 1 (quoted) and 2 (bare).
QString nomCapture(const QRegularExpressionMatch& m)
{
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1).replace(QStringLiteral("``"), QStringLiteral("`"));
}

// What a dump creates, read from its statement lines, and the SHA-256 of its content.
struct LectureDump {
    QString empreinte;
    QSet<QString> noms;         // tables and views
    QSet<QString> declencheurs; // triggers
    QSet<QString> routines;     // procedures and functions
    QString erreur;             // the file could not be read
    QString refus;              // a statement this program's dumps never hold
};

// The databases a statement of a dump may not name: every one the account sees, the system's included.
QSet<QString> basesDuServeur(BaseDonnees& base)
{
    QSet<QString> r{QStringLiteral("mysql"), QStringLiteral("information_schema"), QStringLiteral("performance_schema"),
                    QStringLiteral("sys")};
    for (const Ligne& l : base.requete(QStringLiteral("SELECT SCHEMA_NAME AS nom FROM information_schema.SCHEMATA")))
        r.insert(l.texte(u"nom").toLower());
    return r;
}

void noterCreations(const QByteArray& ligne, LectureDump& d)
{
    static const QRegularExpression creation(QStringLiteral(
        "^\\s*(?:/\\*!\\d+\\s+)?(?:CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:TABLE|VIEW)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?|VIEW\\s+)"
        "(?:`((?:[^`]|``)+)`|([A-Za-z0-9_$]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression declencheur(QStringLiteral(
        "^/\\*!\\d+ CREATE\\*/.*?/\\*!\\d+ TRIGGER\\s+(?:`((?:[^`]|``)+)`|([A-Za-z0-9_$]+))"));
    static const QRegularExpression routine(QStringLiteral(
        "^CREATE\\s+DEFINER=\\S+\\s+(?:PROCEDURE|FUNCTION)\\s+(?:`((?:[^`]|``)+)`|([A-Za-z0-9_$]+))"));
    if (ligne.startsWith("CREATE DEFINER=")) {
        const QRegularExpressionMatch m = routine.match(QString::fromUtf8(ligne.left(4096)));
        if (m.hasMatch())
            d.routines.insert(nomCapture(m));
        return;
    }
    if (ligne.startsWith("/*!50003 CREATE*/")) {
        const QRegularExpressionMatch m = declencheur.match(QString::fromUtf8(ligne.left(4096)));
        if (m.hasMatch())
            d.declencheurs.insert(nomCapture(m));
        return;
    }
    if (ligne.size() > 4096 || !(ligne.contains("CREATE") || ligne.contains("create") || ligne.contains("VIEW")))
        return;
    const QRegularExpressionMatch m = creation.match(QString::fromUtf8(ligne));
    if (m.hasMatch())
        d.noms.insert(nomCapture(m));
}

LectureDump lireDump(QFile& source, const QSet<QString>& bases)
{
    LectureDump d;
    AnalyseurDump analyse(bases);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!source.seek(0))
        d.erreur = source.errorString();
    while (d.erreur.isEmpty() && !source.atEnd()) {
        const QByteArray ligne = source.readLine();
        if (ligne.isEmpty() && source.error() != QFileDevice::NoError)
            d.erreur = source.errorString();
        h.addData(ligne);
        noterCreations(ligne, d);
        analyse.ajouterLigne(ligne);
        analyse.prendreSortie();
    }
    analyse.terminer();
    d.refus = analyse.refus();
    d.empreinte = QString::fromLatin1(h.result().toHex());
    return d;
}

// Why the file is not a whole dump of this program, or empty.
QString refusContenu(QFile& source, const LectureDump& d)
{
    if (!dumpTermine(source))
        return QStringLiteral("Sauvegarde incomplète : le fichier s'arrête avant la fin du dump (ligne « -- Dump completed » "
                              "absente), il a été coupé pendant sa copie ou son écriture. Rien n'a été modifié.");
    QStringList absentes;
    for (const QString& t : tablesCommunes)
        if (!d.noms.contains(t))
            absentes << t;
    if (!absentes.isEmpty())
        return QStringLiteral("Ce fichier n'est pas une sauvegarde de Corvelle. Il ne crée pas les tables ")
            + absentes.join(QStringLiteral(", ")) + QStringLiteral(". Rien n'a été modifié.");
    return {};
}

// The tables, views, triggers and routines the dump created that the database does not hold, in order.
QStringList absentsDeLaBase(BaseDonnees& base, const LectureDump& d)
{
    const QHash<QString, TableBase> tables = tablesDeLaBase(base);
    QSet<QString> declencheurs;
    for (const Ligne& l : base.requete(QStringLiteral(
             "SELECT TRIGGER_NAME AS nom FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE()")))
        declencheurs.insert(l.texte(u"nom"));
    QSet<QString> routines;
    for (const Ligne& l : base.requete(QStringLiteral(
             "SELECT ROUTINE_NAME AS nom FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()")))
        routines.insert(l.texte(u"nom"));
    QStringList absents;
    for (const QString& n : d.noms)
        if (!tables.contains(n))
            absents << n;
    for (const QString& n : d.declencheurs)
        if (!declencheurs.contains(n))
            absents << QStringLiteral("déclencheur ") + n;
    for (const QString& n : d.routines)
        if (!routines.contains(n))
            absents << QStringLiteral("routine ") + n;
    absents.sort();
    return absents;
}

QString identifiantSql(const QString& nom)
{
    QString n = nom;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

// After a restore: the tables the dump neither names nor created again (they
// date from before `debut`), and the views it does not name, are dropped.
// The statements run on the restore's own connection, which the barrier lets through.
QStringList supprimerTablesHorsDump(BaseDonnees& base, ConnexionUnique& barriere, const QSet<QString>& nomsDump,
                                    const QString& debut, QStringList& conservees)
{
    QStringList vues, tables;
    const QHash<QString, TableBase> apres = tablesDeLaBase(base);
    for (auto i = apres.cbegin(); i != apres.cend(); ++i) {
        if (nomsDump.contains(i.key()) || i.key() == QLatin1String("barriere_restauration"))
            continue;
        if (i->vue)
            vues << i.key();
        else if (!i->creeeLe.isEmpty() && i->creeeLe < debut)
            tables << i.key();
        else // created in the very second of the restore: it may be the dump's own
            conservees << i.key();
    }
    vues.sort();
    tables.sort();
    conservees.sort();
    if (vues.isEmpty() && tables.isEmpty())
        return {};
    auto liste = [](const QStringList& noms) {
        QStringList r;
        for (const QString& n : noms)
            r << identifiantSql(n);
        return r.join(QStringLiteral(", "));
    };
    // Names read from the database's own catalogue, each quoted as an identifier.
    barriere.executer(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    try {
        if (!vues.isEmpty())
            barriere.executer(QStringLiteral("DROP VIEW IF EXISTS ") + liste(vues));
        if (!tables.isEmpty())
            barriere.executer(QStringLiteral("DROP TABLE IF EXISTS ") + liste(tables));
    } catch (...) {
        barriere.executer(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
        throw;
    }
    barriere.executer(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
    QStringList r = vues + tables;
    r.sort();
    return r;
}

// What the client said, each statement it echoes cut to its start, each line and the whole bounded.
QString resumerSortieClient(const QByteArray& sortie)
{
    constexpr qsizetype debutInstruction = 200;
    constexpr qsizetype longueurLigne = 500;
    constexpr qsizetype longueurTotale = 4000;
    QStringList lignes;
    bool dansInstruction = false;
    QString instruction;
    for (const QByteArray& brute : sortie.split('\n')) {
        const QString ligne = QString::fromLocal8Bit(brute);
        if (ligne.trimmed() == QLatin1String("--------------")) {
            if (dansInstruction) {
                const QString simple = instruction.simplified();
                lignes << (simple.size() > debutInstruction ? simple.left(debutInstruction) + QStringLiteral("…") : simple);
                instruction.clear();
            }
            dansInstruction = !dansInstruction;
        } else if (dansInstruction) {
            if (instruction.size() <= debutInstruction)
                instruction += ligne.left(debutInstruction + 1) + u' ';
        } else {
            lignes << (ligne.size() > longueurLigne ? ligne.left(longueurLigne) + QStringLiteral("…") : ligne);
        }
    }
    QString r = lignes.join(u'\n');
    return r.size() > longueurTotale ? r.left(longueurTotale) + QStringLiteral("…") : r;
}

ResultatSauvegarde executerClient(BaseDonnees& base, const QString& client, QFile& source, qint64 taille,
                                  const QSet<QString>& bases, const SuiviSauvegarde& suivi)
{
    constexpr qint64 tailleBloc = 256 * 1024;
    constexpr qint64 tamponMax = 1024 * 1024;
    try {
        const std::optional<ParametresConnexion> connexion = base.parametres();
        FichierOptionsMysql options = ecrireFichierOptionsMysql(base);
        if (!source.seek(0))
            throw std::runtime_error(("Lecture impossible de " + cheminNatif(source.fileName()) + " : " + source.errorString()).toStdString());

        // Binary mode: no client command (\!, system, source, connect…) is read from the input. The session starts
        // with backslashes and double quotes read as the checks read them, whatever the server's default.
        QStringList arguments{options.argument(), QStringLiteral("--protocol=TCP"), QStringLiteral("--binary-mode")};
        if (clientConnaitSandbox(client))
            arguments << QStringLiteral("--sandbox");
        arguments << QStringLiteral("--init-command=SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO'")
                  << QStringLiteral("--default-character-set=utf8mb4") << (connexion ? connexion->database : QString());
        QProcess proc;
        proc.setProgram(client);
        proc.setArguments(arguments);
        proc.setProcessChannelMode(QProcess::MergedChannels);
        proc.start();
        if (!proc.waitForStarted(-1))
            throw std::runtime_error(lancerEchec(proc).toStdString());

        // The text sent is the text checked, statement by statement, with the DEFINER clauses removed.
        AnalyseurDump analyse(bases);
        QByteArray sortie;
        qint64 lus = 0;
        bool fini = false;
        signalerProgression(suivi, Etape::restauration, 0, taille);
        while (proc.state() == QProcess::Running && !fini) {
            QByteArray bloc;
            while (bloc.size() < tailleBloc && !fini) {
                if (source.atEnd()) {
                    analyse.terminer();
                    fini = true;
                } else {
                    const QByteArray ligne = source.readLine();
                    if (ligne.isEmpty() && source.error() != QFileDevice::NoError)
                        throw std::runtime_error(("Lecture impossible de " + cheminNatif(source.fileName()) + " : " + source.errorString()).toStdString());
                    lus += ligne.size();
                    analyse.ajouterLigne(ligne);
                }
                if (!analyse.refus().isEmpty()) {
                    // The file changed since it was checked: nothing more of it is sent.
                    proc.kill();
                    proc.waitForFinished(-1);
                    QString refus = analyse.refus();
                    refus.remove(QStringLiteral(" Rien n'a été modifié."));
                    return echecSauvegarde(refus);
                }
                bloc += analyse.prendreSortie();
            }
            if (proc.write(bloc) != bloc.size())
                break;
            while (proc.bytesToWrite() > tamponMax && proc.state() == QProcess::Running) {
                proc.waitForBytesWritten(250);
                sortie += proc.readAll();
            }
            sortie += proc.readAll();
            signalerProgression(suivi, Etape::restauration, qMax<qint64>(0, lus - proc.bytesToWrite()), taille);
        }
        while (proc.bytesToWrite() > 0 && proc.state() == QProcess::Running) {
            proc.waitForBytesWritten(250);
            sortie += proc.readAll();
        }
        proc.closeWriteChannel();
        while (!proc.waitForFinished(250)) {
            if (proc.state() == QProcess::NotRunning)
                break;
            sortie += proc.readAll();
        }
        sortie += proc.readAll();
        options.supprimer();

        const int code = codeSortie(proc);
        if (code != 0)
            return echecSauvegarde(QStringLiteral("Erreur mysql (code : %1)\n").arg(code) + resumerSortieClient(sortie));
        signalerProgression(suivi, Etape::restauration, lus, taille);
        ResultatSauvegarde r;
        r.succes = true;
        r.message = QStringLiteral("Restauration réussie.");
        return r;
    } catch (...) {
        return echecSauvegarde(QStringLiteral("Exception : ") + texteBrutErreur(std::current_exception()));
    }
}

// After a failed restore: the safety dump sent back, the tables it does not hold dropped, then checked whole.
// Empty when the database is as it was, else why not.
QString remettreEtatPrecedent(BaseDonnees& base, ConnexionUnique& barriere, const QString& client,
                              const QString& cheminSecurite, const QSet<QString>& bases, const SuiviSauvegarde& suivi)
{
    try {
        QFile securite(cheminSecurite);
        if (!securite.open(QIODevice::ReadOnly))
            return QStringLiteral("lecture impossible de ") + cheminNatif(cheminSecurite) + QStringLiteral(" : ") + securite.errorString();
        const LectureDump lu = lireDump(securite, bases);
        if (!lu.erreur.isEmpty() || !dumpTermine(securite))
            return QStringLiteral("sauvegarde de sécurité illisible ou incomplète");
        const ResultatSauvegarde r = executerClient(base, client, securite, securite.size(), bases, suivi);
        if (!r.succes)
            return r.message.trimmed();
        // Whatever the failed restore created is not the previous state's, whenever it was created.
        QStringList conservees;
        supprimerTablesHorsDump(base, barriere, lu.noms, QStringLiteral("9999-12-31 23:59:59"), conservees);
        if (const QStringList absents = absentsDeLaBase(base, lu); !absents.isEmpty())
            return QStringLiteral("absents : ") + absents.join(QStringLiteral(", "));
        return {};
    } catch (...) {
        return texteBrutErreur(std::current_exception());
    }
}

// Held by the restore under way on this workstation's folder; Qt frees it when its process is gone.
QString cheminVerrouRestauration(const QString& dossier) { return cheminDansDossier(dossier, QStringLiteral("restauration.lock")); }
// Written before the restore's state goes into the database, removed once that state is settled: found with no
// restore holding the lock, it tells of a restore cut short, and its token says whether the state is still its own.
QString cheminMarqueRestauration(const QString& dossier) { return cheminDansDossier(dossier, QStringLiteral("restauration_en_cours.json")); }

// Empty once written, else why not.
QString ecrireMarqueRestauration(const QString& dossier, const QString& fichier, const QString& jeton)
{
    const QString chemin = cheminMarqueRestauration(dossier);
    QFile::remove(chemin);
    QFile f(chemin);
    const QByteArray contenu = QJsonDocument(QJsonObject{{QStringLiteral("fichier"), fichier},
                                                         {QStringLiteral("jeton"), jeton},
                                                         {QStringLiteral("debut"), QDateTime::currentDateTime().toString(Qt::ISODate)}})
                                   .toJson(QJsonDocument::Compact);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, droitsProprietaire) || f.write(contenu) != contenu.size() || !f.flush())
        return QStringLiteral("écriture impossible de ") + cheminNatif(chemin) + QStringLiteral(" : ") + f.errorString();
    return {};
}

// This workstation as the writers' refusal names it.
QString nomPoste()
{
    QString n = QSysInfo::machineHostName();
    n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    return n.isEmpty() ? QStringLiteral("?") : n.left(64);
}

// The restore's state cleared: the database is whole again. With a token, only that restore's state.
void effacerEtatRestauration(ConnexionUnique& barriere, const QString& jeton = {})
{
    barriere.executer(QStringLiteral("UPDATE barriere_restauration SET version = version + 1, poste = NULL, jeton = NULL, "
                                     "debut = NULL, sauvegarde_securite = NULL WHERE id = 1")
                          + (jeton.isEmpty() ? QString() : QStringLiteral(" AND jeton = :j")),
                      jeton.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("j"), jeton}});
}

// The named lock of the restores on a connection of its own, or null when another restore holds it.
std::unique_ptr<ConnexionUnique> verrouRestauration(BaseDonnees& base)
{
    const std::optional<ParametresConnexion> connexion = base.parametres();
    if (!connexion)
        throw ErreurBaseNonConnectee();
    auto barriere = std::make_unique<ConnexionUnique>(*connexion);
    // The row first, where the seed data did not write it: the transactions started from now on lock it.
    barriere->executer(QStringLiteral("INSERT IGNORE INTO barriere_restauration (id, version) VALUES (1, 0)"));
    if (barriere->executer(QStringLiteral("SELECT GET_LOCK(CONCAT('corvelle_restauration:', DATABASE()), 10) AS pris"))
            .lignes.value(0).texte(u"pris") != QLatin1String("1"))
        return nullptr;
    return barriere;
}

// Why the safety dump could not be put back; empty when it could.
QString refusRemise(const QString& cheminSecurite, const QSet<QString>& bases)
{
    QFile securite(cheminSecurite);
    if (!securite.open(QIODevice::ReadOnly))
        return QStringLiteral("lecture impossible de ") + cheminNatif(cheminSecurite) + QStringLiteral(" : ") + securite.errorString();
    const LectureDump lu = lireDump(securite, bases);
    return lu.erreur.isEmpty() ? lu.refus : lu.erreur;
}

} // namespace

// The named lock, held by a connection of its own until the restore ends (or its program dies), makes every
// transaction started from now on stop on the barrier; the barrier row's write waits for those already under way. That
// write also keeps the restore's state (this workstation, `jeton`), committed before anything is touched, so that the
// writers stay stopped after a crash. A state that a restore cut short left is kept as it is: `proprietaire` false.
std::unique_ptr<ConnexionUnique> ServiceSauvegardes::arreterEcritures(const QString& jeton, bool& proprietaire,
                                                                      bool& verrouPris, QString& refus) const
{
    verrouPris = false;
    try {
        std::unique_ptr<ConnexionUnique> barriere = verrouRestauration(base_);
        if (!barriere) {
            refus = QStringLiteral("Une restauration de la base est déjà en cours sur un autre poste.");
            return nullptr;
        }
        verrouPris = true;
        // Assignments run left to right: `poste` last, the others still see it as it was.
        barriere->executer(QStringLiteral("UPDATE barriere_restauration SET version = version + 1, "
                                          "jeton = IF(poste IS NULL, :j, jeton), debut = IF(poste IS NULL, UTC_TIMESTAMP(), debut), "
                                          "sauvegarde_securite = IF(poste IS NULL, NULL, sauvegarde_securite), "
                                          "poste = IFNULL(poste, :p) WHERE id = 1"),
                           {{QStringLiteral("j"), jeton}, {QStringLiteral("p"), nomPoste()}});
        proprietaire = barriere->executer(QStringLiteral("SELECT jeton FROM barriere_restauration WHERE id = 1"))
                           .lignes.value(0).texte(u"jeton") == jeton;
        return barriere;
    } catch (...) {
        refus = QStringLiteral("Restauration impossible : les autres postes n'ont pas pu être arrêtés (")
            + texteBrutErreur(std::current_exception()) + QStringLiteral(").");
        return nullptr;
    }
}

std::optional<QString> ServiceSauvegardes::restaurationInterrompue() const
{
    QString refus;
    const std::optional<ParametresSauvegarde> p = lire();
    const QString dossier = dossierDuPoste(p, refus);
    const QString marque = cheminMarqueRestauration(dossier);
    if (!refus.isEmpty() || !QFileInfo::exists(marque))
        return std::nullopt;
    QLockFile verrou(cheminVerrouRestauration(dossier));
    verrou.setStaleLockTime(0);
    if (!verrou.tryLock(0))
        return std::nullopt; // the restore is still running
    QFile f(marque);
    const QJsonObject m = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.read(65536)).object() : QJsonObject();
    f.close();
    const QString fichier = m.value(QStringLiteral("fichier")).toString();
    const QString jeton = m.value(QStringLiteral("jeton")).toString();
    const QString entete = QStringLiteral("Restauration interrompue : la restauration de « %1 » commencée le %2 ne s'est "
                                          "pas terminée (programme arrêté ou poste coupé)")
                               .arg(fichier, formaterMoment(m.value(QStringLiteral("debut")).toString()));
    if (jeton.isEmpty()) {
        // Left by an earlier version, which kept no state in the database.
        QFile::remove(marque);
        return entete + QStringLiteral(". La base peut mêler son état précédent et celui du fichier : restaurez la "
                                       "sauvegarde de sécurité « %1 » pour revenir à l'état précédent, ou restaurez de "
                                       "nouveau « %2 ».").arg(m.value(QStringLiteral("sauvegarde_securite")).toString(), fichier);
    }

    // What decides is read under the restores' lock: no other restore changes the state meanwhile.
    std::unique_ptr<ConnexionUnique> barriere;
    QString securite;
    try {
        barriere = verrouRestauration(base_);
        if (!barriere)
            return std::nullopt; // another restore runs: the next tick
        const Ligne etat = barriere->executer(QStringLiteral("SELECT jeton, sauvegarde_securite FROM barriere_restauration "
                                                             "WHERE id = 1")).lignes.value(0);
        if (etat.texte(u"jeton") != jeton) {
            QFile::remove(marque);
            return entete + QStringLiteral(" avant de modifier la base, ou une restauration faite depuis l'a remplacée : "
                                           "rien n'est à reprendre.");
        }
        securite = etat.texte(u"sauvegarde_securite");
        if (securite.isEmpty()) {
            effacerEtatRestauration(*barriere, jeton);
            QFile::remove(marque);
            return entete + QStringLiteral(" avant de modifier la base : rien n'a été modifié.");
        }
    } catch (...) {
        return entete + QStringLiteral(" ; son état n'a pas pu être lu (") + texteBrutErreur(std::current_exception())
            + QStringLiteral("). Nouvel essai au prochain tour.");
    }

    // The safety dump is a whole dump of the shop as it was: sending it again after a crash of this very step is safe.
    QString echec;
    const OutilsPoste outils = outilsDuPoste(p);
    if (!outils.refus.isEmpty()) {
        echec = outils.refus;
    } else {
        try {
            echec = remettreEtatPrecedent(base_, *barriere, cheminClientMysql(outils.programme),
                                          cheminDansDossier(dossier, securite), basesDuServeur(base_), {});
            if (echec.isEmpty())
                effacerEtatRestauration(*barriere, jeton);
        } catch (...) {
            echec = texteBrutErreur(std::current_exception());
        }
    }
    if (!echec.isEmpty())
        return entete + QStringLiteral(", et la remise de l'état précédent a échoué (") + echec
            + QStringLiteral(") : les autres postes restent arrêtés. Restaurez sur ce poste la sauvegarde de sécurité de "
                             "l'état précédent : ") + securite;
    QFile::remove(marque);
    return entete + QStringLiteral(" : la base a été remise dans son état précédent depuis la sauvegarde de sécurité ")
        + securite + u'.';
}

ResultatSauvegarde ServiceSauvegardes::restaurer(const QString& nomFichier, const SuiviSauvegarde& suivi,
                                                 const QString& empreinteConfirmee) const
{
    std::optional<UtilisateurActuel> acteur;
    try {
        acteur = exigerDroit(droitGestionSauvegardes);
    } catch (const ErreurMetier& e) {
        return echecSauvegarde(e.message());
    }
    const std::optional<ParametresSauvegarde> p = lire();
    if (!p || ((!p->cheminStockage || p->cheminStockage->trimmed().isEmpty()) && !lireConfigurationPoste()))
        return echecSauvegarde(QStringLiteral("Le dossier de stockage n'est pas configuré."));
    QString refusDossier;
    const QString dossier = dossierDuPoste(p, refusDossier);
    if (!refusDossier.isEmpty())
        return echecSauvegarde(refusDossier);

    static const QRegularExpression separateurs(QStringLiteral("[\\\\/]"));
    const QString nom = nomFichier.split(separateurs).last();
    if (nom.isEmpty() || !nom.endsWith(QLatin1String(".sql")))
        return echecSauvegarde(QStringLiteral("Fichier de sauvegarde invalide."));
    const QString chemin = cheminDansDossier(dossier, nom);
    const QFileInfo fichier(chemin);
    if (!fichier.isFile())
        return echecSauvegarde(QStringLiteral("Fichier de sauvegarde introuvable : ") + nom);
    const qint64 taille = fichier.size();
    if (taille == 0)
        return echecSauvegarde(QStringLiteral("Le fichier de sauvegarde sélectionné est vide."));

    const OutilsPoste outils = outilsDuPoste(p);
    if (!outils.refus.isEmpty())
        return echecSauvegarde(outils.refus);
    const QString client = cheminClientMysql(outils.programme);
    if (!QFileInfo(client).isFile())
        return echecSauvegarde(QStringLiteral("mysql.exe introuvable à côté de mysqldump.exe : ") + client);
    if (const QString refus = verifierOutilMysql(client, OutilMysql::client); !refus.isEmpty())
        return echecSauvegarde(refus);

    // The content checked is the content sent: one open file for both.
    QFile source(chemin);
    if (!source.open(QIODevice::ReadOnly))
        return echecSauvegarde(QStringLiteral("Lecture impossible de ") + cheminNatif(chemin) + QStringLiteral(" : ") + source.errorString());
    const QSet<QString> bases = basesDuServeur(base_);
    const LectureDump lu = lireDump(source, bases);
    if (!lu.erreur.isEmpty())
        return echecSauvegarde(QStringLiteral("Lecture impossible de ") + cheminNatif(chemin) + QStringLiteral(" : ") + lu.erreur);
    if (const QString refus = refusContenu(source, lu); !refus.isEmpty())
        return echecSauvegarde(refus);
    if (!lu.refus.isEmpty())
        return echecSauvegarde(lu.refus);
    const QString& empreinte = lu.empreinte;
    const QString attendue = lireEmpreinte(chemin);
    if (empreinte != attendue && empreinte != empreinteConfirmee.trimmed().toLower()) {
        ResultatSauvegarde r;
        r.empreinteAConfirmer = empreinte;
        r.message = attendue.isEmpty()
            ? QStringLiteral("Aucune empreinte n'a été relevée pour « %1 » lors de la sauvegarde : son contenu ne peut pas "
                             "être vérifié. Restauration refusée sans confirmation (empreinte actuelle : %2).").arg(nom, empreinte)
            : QStringLiteral("Le fichier « %1 » ne correspond plus à l'empreinte relevée lors de la sauvegarde : il a été "
                             "modifié depuis. Restauration refusée sans confirmation (empreinte actuelle : %2).").arg(nom, empreinte);
        return r;
    }

    QLockFile verrou(cheminVerrouRestauration(dossier));
    verrou.setStaleLockTime(0); // a restore may run for long: only a lock whose process is gone is stale
    if (!verrou.tryLock(0))
        return echecSauvegarde(verrou.error() == QLockFile::LockFailedError
                                   ? QStringLiteral("Une restauration est déjà en cours sur ce poste.")
                                   : QStringLiteral("Restauration impossible : le verrou ") + cheminNatif(cheminVerrouRestauration(dossier))
                                       + QStringLiteral(" ne peut pas être créé."));
    // A restore of this workstation that a crash cut short is put back first, by the scheduler's next tick.
    if (QFileInfo::exists(cheminMarqueRestauration(dossier)))
        return echecSauvegarde(QStringLiteral("Une restauration interrompue sur ce poste n'a pas encore été reprise : la base "
                                              "sera remise dans son état précédent au prochain tour du planificateur. "
                                              "Réessayez ensuite."));
    // The marker is removed once the state it names is settled; kept, the next tick settles it.
    struct FinRestauration {
        QString marque;
        bool garder = false;
        ~FinRestauration()
        {
            if (!garder)
                QFile::remove(marque);
        }
    } fin{cheminMarqueRestauration(dossier)};
    const QString jeton = QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex());
    if (const QString refus = ecrireMarqueRestauration(dossier, nom, jeton); !refus.isEmpty())
        return echecSauvegarde(QStringLiteral("Restauration annulée par sécurité : ") + refus + u'.');

    // Every other workstation's writes stop before the safety dump, so that a put-back loses none of them.
    QString refusArret;
    bool proprietaire = false;
    bool verrouPris = false;
    std::unique_ptr<ConnexionUnique> barriere = arreterEcritures(jeton, proprietaire, verrouPris, refusArret);
    if (!barriere) {
        fin.garder = verrouPris; // the state may have been written
        return echecSauvegarde(refusArret);
    }

    ResultatSauvegarde resultat;
    // The database whole when the restore ends: as the file, or as it was when the state was this restore's own.
    bool baseEntiere = proprietaire;
    const ResultatSauvegarde securite = executerSauvegarde(Etape::sauvegardeSecurite, suivi);
    const QString nomSecurite = securite.fichier.value_or(QString());
    QString refusNom;
    if (securite.succes && proprietaire) {
        try {
            barriere->executer(QStringLiteral("UPDATE barriere_restauration SET sauvegarde_securite = :s WHERE id = 1 AND jeton = :j"),
                               {{QStringLiteral("s"), nomSecurite}, {QStringLiteral("j"), jeton}});
        } catch (...) {
            refusNom = texteBrutErreur(std::current_exception());
        }
    }
    if (!securite.succes) {
        resultat.message = QStringLiteral("Restauration annulée par sécurité : impossible de sauvegarder l'état actuel "
                                          "avant d'écraser la base (")
            + securite.message + QStringLiteral(").");
    } else if (const QString refus = refusRemise(cheminDansDossier(dossier, nomSecurite), bases); !refus.isEmpty()) {
        resultat.message = QStringLiteral("Restauration annulée par sécurité : la sauvegarde de l'état actuel ne pourrait "
                                          "pas être remise en cas d'échec (")
            + refus + QStringLiteral(").");
        resultat.sauvegardeSecurite = securite.fichier;
    } else if (!refusNom.isEmpty()) {
        resultat.message = QStringLiteral("Restauration annulée par sécurité : ") + refusNom + u'.';
        resultat.sauvegardeSecurite = securite.fichier;
    } else {
        QString debut;
        try {
            debut = base_.requete(QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s') AS t")).value(0).texte(u"t");
            resultat = executerClient(base_, client, source, taille, bases, suivi);
            if (resultat.succes) {
                if (const QStringList absents = absentsDeLaBase(base_, lu); !absents.isEmpty())
                    resultat = echecSauvegarde(QStringLiteral("Restauration incomplète : absents de la base après la restauration : ")
                                               + absents.join(QStringLiteral(", ")) + u'.');
            }
        } catch (...) {
            resultat = echecSauvegarde(QStringLiteral("Exception : ") + texteBrutErreur(std::current_exception()));
        }
        resultat.sauvegardeSecurite = securite.fichier;
        if (!resultat.succes) {
            const QString echecRemise =
                remettreEtatPrecedent(base_, *barriere, client, cheminDansDossier(dossier, nomSecurite), bases, suivi);
            if (echecRemise.isEmpty()) {
                resultat.message += QStringLiteral("\nRestauration échouée : la base a été remise dans son état précédent "
                                                   "depuis la sauvegarde de sécurité ") + nomSecurite + u'.';
            } else {
                baseEntiere = false;
                resultat.message += QStringLiteral("\nRestauration échouée, et la remise de l'état précédent aussi (") + echecRemise
                    + QStringLiteral(") : la base peut être incomplète. Sauvegarde de sécurité de l'état précédent : ") + nomSecurite;
            }
        } else {
            baseEntiere = true;
            try {
                resultat.tablesSupprimees = supprimerTablesHorsDump(base_, *barriere, lu.noms, debut, resultat.tablesConservees);
            } catch (...) {
                resultat.message += QStringLiteral(" Les tables absentes de la sauvegarde n'ont pas pu être supprimées : ")
                    + texteBrutErreur(std::current_exception());
            }
            if (!resultat.tablesSupprimees.isEmpty())
                resultat.message += QStringLiteral(" Tables absentes de la sauvegarde, supprimées (elles restent dans la "
                                                   "sauvegarde de sécurité) : ")
                    + resultat.tablesSupprimees.join(QStringLiteral(", ")) + u'.';
            if (!resultat.tablesConservees.isEmpty())
                resultat.message += QStringLiteral(" Tables que la sauvegarde ne nomme pas, conservées : ")
                    + resultat.tablesConservees.join(QStringLiteral(", ")) + u'.';
        }
    }

    // The state is cleared only where the database is whole; else the writers stay stopped and the marker stays.
    if (baseEntiere) {
        try {
            // A successful restore also lifts a state that another restore cut short left: the database is the file.
            effacerEtatRestauration(*barriere, resultat.succes ? QString() : jeton);
        } catch (...) {
            fin.garder = true;
            resultat.succes = false;
            resultat.message += QStringLiteral("\nL'état de la restauration n'a pas pu être effacé (")
                + texteBrutErreur(std::current_exception())
                + QStringLiteral(") : les autres postes restent arrêtés jusqu'au prochain tour du planificateur de ce poste, "
                                 "qui remettra la base dans son état précédent.");
        }
    } else {
        fin.garder = proprietaire;
    }

    // The other workstations resume (where the state is cleared). The lock is released before the connection ends:
    // the server frees a closed connection's lock a moment later, and the audit below would meet it still held.
    try {
        barriere->executer(QStringLiteral("SELECT RELEASE_LOCK(CONCAT('corvelle_restauration:', DATABASE()))"));
    } catch (...) {
    }
    barriere.reset();

    // Best effort: the row goes into the database as the restore left it.
    try {
        OptionsAudit audit;
        audit.avant = {{QStringLiteral("fichier"), nom}};
        audit.apres = {{QStringLiteral("succes"), resultat.succes},
                       {QStringLiteral("sauvegarde_securite"), texteVariant(resultat.sauvegardeSecurite)},
                       {QStringLiteral("empreinte_confirmee"), empreinte != attendue},
                       {QStringLiteral("erreur"), resultat.succes ? QVariant() : QVariant(resultat.message)}};
        audit.motif = QStringLiteral("Restauration de la base de donnees depuis un fichier de sauvegarde");
        base_.transaction([&](ConnexionTransaction& c) {
            journaliserAudit(c, resultat.succes ? QStringLiteral("restauration") : QStringLiteral("restauration_echouee"),
                             QStringLiteral("backups"), *acteur, audit);
        });
    } catch (...) {
    }
    return resultat;
}
