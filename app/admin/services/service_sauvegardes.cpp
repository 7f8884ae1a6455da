#include "admin/services/service_sauvegardes.h"

#include "admin/dossier_prive.h"
#include "admin/fichier_options_mysql.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

using Etape = ProgressionSauvegarde::Etape;

namespace {

int entier(const QString& texte) { return int(std::clamp<qint64>(lireEntier(texte), INT_MIN, INT_MAX)); }

QString natif(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

// The folder without its trailing separators, "/" and the name.
QString joindre(const QString& dossier, const QString& nom)
{
    QString d = QDir::fromNativeSeparators(dossier);
    while (d.endsWith(u'/') || d.endsWith(u'\\'))
        d.chop(1);
    return d + u'/' + nom;
}


ResultatSauvegarde echec(const QString& message)
{
    ResultatSauvegarde r;
    r.message = message;
    return r;
}

const QString droitLecture = QStringLiteral("settings.view|system.sync");
const QString droitGestion = QStringLiteral("system.sync");

// The refusal when the logged-in user lacks `droit` as the database has him
// now, for the calls that answer with a ResultatSauvegarde instead of throwing.
std::optional<QString> refusSansDroit(const QString& droit)
{
    try {
        exigerDroit(droit);
        return std::nullopt;
    } catch (const ErreurMetier& e) {
        return e.message();
    }
}

// A path as compared: separators and dots cleaned, no trailing separator.
// Only text is compared: a path read from the database is never opened.
QString cheminCompare(const QString& chemin)
{
    QString c = QDir::cleanPath(QDir::fromNativeSeparators(chemin.trimmed()));
    while (c.size() > 1 && c.endsWith(u'/'))
        c.chop(1);
    return c;
}

bool memeChemin(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    return cheminCompare(a).compare(cheminCompare(b), Qt::CaseInsensitive) == 0;
#else
    return cheminCompare(a) == cheminCompare(b);
#endif
}

QString suffixeEnregistrerSurCePoste()
{
    return QStringLiteral(". Enregistrez la configuration des sauvegardes sur ce poste pour l'utiliser.");
}

constexpr auto droitsProprietaire = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString cheminEmpreinte(const QString& cheminDump) { return cheminDump + QStringLiteral(".sha256"); }

// "<sha256>  <nom>\n" beside the dump, owner-only, written once the dump is complete.
void ecrireEmpreinte(const QString& cheminDump)
{
    const QString empreinte = empreinteFichier(cheminDump);
    if (empreinte.isEmpty())
        throw std::runtime_error(("Lecture impossible de " + natif(cheminDump)).toStdString());
    const QString chemin = cheminEmpreinte(cheminDump);
    QFile::remove(chemin);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, droitsProprietaire))
        throw std::runtime_error(("Création impossible de " + natif(chemin) + " : " + f.errorString()).toStdString());
    const QByteArray ligne = empreinte.toLatin1() + "  " + QFileInfo(cheminDump).fileName().toUtf8() + '\n';
    if (f.write(ligne) != ligne.size() || !f.flush())
        throw std::runtime_error(("Écriture impossible de " + natif(chemin) + " : " + f.errorString()).toStdString());
}

// The fingerprint recorded with the dump, or empty without a readable one.
QString lireEmpreinte(const QString& cheminDump)
{
    QFile f(cheminEmpreinte(cheminDump));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray debut = f.read(64).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const QString texte = QString::fromLatin1(debut);
    return hex.match(texte).hasMatch() ? texte : QString();
}

void signaler(const SuiviSauvegarde& suivi, Etape etape, qint64 octets, qint64 total)
{
    if (suivi)
        suivi(ProgressionSauvegarde{etape, octets, total});
}

// Creates the dump file before the program runs, so that two dumps started in
// the same second (the screen and the scheduler, or two workstations sharing a
// folder) never write into one file: the later one takes a "_N" suffix.
QString reserverFichierSauvegarde(const QString& dossier, const QDateTime& debut)
{
    const QString base = nomFichierSauvegarde(debut).chopped(4);
    for (int n = 0; n < 100; ++n) {
        const QString nom = n == 0 ? base + QStringLiteral(".sql") : QStringLiteral("%1_%2.sql").arg(base).arg(n);
        QFile f(joindre(dossier, nom));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, droitsProprietaire)) {
            f.close();
            return nom;
        }
        if (!f.exists())
            throw std::runtime_error(("Création impossible de " + natif(f.fileName()) + " : " + f.errorString()).toStdString());
    }
    throw std::runtime_error(("Trop de sauvegardes portent le nom " + base + ".").toStdString());
}

// Removes the reserved dump file when the run leaves it empty, whatever the outcome.
struct NettoyageFichierVide {
    QString chemin;
    ~NettoyageFichierVide()
    {
        const QFileInfo fi(chemin);
        if (fi.isFile() && fi.size() == 0)
            QFile::remove(chemin);
    }
};

QString lancerEchec(const QProcess& p)
{
    return QStringLiteral("Lancement impossible de ") + natif(p.program()) + QStringLiteral(" : ") + p.errorString();
}

int codeSortie(const QProcess& p)
{
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QVariant texteVariant(const std::optional<QString>& t) { return t ? QVariant(*t) : QVariant(); }

} // namespace

// ---------------------------------------------------------------- helpers

QStringList cheminsMysqldumpConnus()
{
#ifdef Q_OS_WIN
    return {
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.0\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.1\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.2\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.3\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 8.4\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MySQL\\MySQL Server 9.0\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MariaDB 10.11\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Program Files\\MariaDB 11.0\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\Halvane\\mysql\\bin\\mysqldump.exe"),
        QStringLiteral("C:\\xampp\\mysql\\bin\\mysqldump.exe"),
    };
#else
    return {};
#endif
}

QString dossierSauvegardeParDefaut()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\BackupCorvelle");
#else
    return QDir(QDir::homePath()).filePath(QStringLiteral("BackupCorvelle"));
#endif
}

namespace {

QString nomSansExe(const QString& nom)
{
    QString n = nom.toLower();
    if (n.endsWith(QLatin1String(".exe")))
        n.chop(4);
    return n;
}

} // namespace

QString verifierOutilMysql(const QString& chemin, OutilMysql outil)
{
    const bool dump = outil == OutilMysql::dump;
    const QStringList noms = dump ? QStringList{QStringLiteral("mysqldump"), QStringLiteral("mariadb-dump")}
                                  : QStringList{QStringLiteral("mysql"), QStringLiteral("mariadb")};
    const QFileInfo fi(chemin);
    if (chemin.trimmed().isEmpty() || !fi.exists() || !fi.isFile())
        return (dump ? QStringLiteral("mysqldump.exe introuvable : ") : QStringLiteral("mysql.exe introuvable : ")) + chemin;
    // Both the name given and the file it leads to must be the tool.
    if (!noms.contains(nomSansExe(fi.fileName())) || !noms.contains(nomSansExe(QFileInfo(fi.canonicalFilePath()).fileName())))
        return (dump ? QStringLiteral("Le programme indiqué n'est pas mysqldump ni mariadb-dump : ")
                     : QStringLiteral("Le programme indiqué n'est pas mysql ni mariadb : "))
            + chemin;
    if (!fi.isExecutable())
        return QStringLiteral("Le programme n'est pas exécutable : ") + chemin;
    return {};
}

QString cheminClientMysql(const QString& cheminDump)
{
    const QFileInfo fi(cheminDump);
    const QString nom = fi.fileName();
    const QString exe = nom.toLower().endsWith(QLatin1String(".exe")) ? nom.right(4) : QString();
    const QStringList candidats = nomSansExe(nom) == QLatin1String("mariadb-dump")
        ? QStringList{QStringLiteral("mariadb"), QStringLiteral("mysql")}
        : QStringList{QStringLiteral("mysql"), QStringLiteral("mariadb")};
    const QDir dossier = fi.dir();
    for (const QString& c : candidats) {
        const QString chemin = dossier.filePath(c + exe);
        if (QFileInfo(chemin).isFile())
            return natif(chemin);
    }
    return natif(dossier.filePath(candidats.first() + exe));
}

QString nomFichierSauvegarde(const QDateTime& debut)
{
    const QDate d = debut.date();
    const QTime t = debut.time();
    auto deux = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("backup_") + QString::number(d.year()) + u'-' + deux(d.month()) + u'-' + deux(d.day()) + u'_'
        + deux(t.hour()) + u'-' + deux(t.minute()) + u'-' + deux(t.second()) + QStringLiteral(".sql");
}

std::optional<qint64> lireEspaceLibre(const QString& dossier)
{
    try {
        QStorageInfo info(dossier);
        if (!info.isValid() || !info.isReady())
            return std::nullopt;
        const qint64 libres = info.bytesAvailable();
        if (libres < 0)
            return std::nullopt;
        return libres;
    } catch (...) {
        return std::nullopt;
    }
}

QString messageEspaceInsuffisant(const QString& dossier, std::optional<qint64> libres)
{
    if (!libres || *libres >= ServiceSauvegardes::espaceLibreMinimum)
        return {};
    return QStringLiteral("Espace disque insuffisant sur ") + dossier + QStringLiteral(" : ") + formaterTaille(*libres)
        + QStringLiteral(" libres (minimum requis : ") + formaterTaille(ServiceSauvegardes::espaceLibreMinimum)
        + QStringLiteral(").");
}

QString formaterTaille(qint64 octets)
{
    static const char* const unites[] = {"o", "Ko", "Mo", "Go", "To"};
    double v = double(octets);
    int i = 0;
    while (v >= 1024 && i < 4) {
        v /= 1024;
        ++i;
    }
    v = std::round(v * 100) / 100;
    QString t = QString::number(v, 'f', QLocale::FloatingPointShortest);
    if (!t.contains(u'.'))
        t += QStringLiteral(".0");
    return t + u' ' + QLatin1String(unites[i]);
}

QString empreinteFichier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return QString::fromLatin1(h.result().toHex());
}

bool clientConnaitSandbox(const QString& client)
{
    static QMutex mutex;
    static QHash<QString, bool> connus;
    {
        QMutexLocker verrou(&mutex);
        if (const auto i = connus.constFind(client); i != connus.cend())
            return *i;
    }
    QProcess p;
    p.setProgram(client);
    p.setArguments({QStringLiteral("--no-defaults"), QStringLiteral("--help")});
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QIODevice::ReadOnly);
    bool sandbox = false;
    if (p.waitForStarted(10000) && p.waitForFinished(10000))
        sandbox = p.readAllStandardOutput().contains("--sandbox");
    else
        p.kill();
    QMutexLocker verrou(&mutex);
    connus.insert(client, sandbox);
    return sandbox;
}

// ---------------------------------------------------------------- workstation

namespace {

// Per user on this machine (an INI file under %APPDATA% or ~/.config), never the shared database.
std::unique_ptr<QSettings> reglagesPoste()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvelle"),
                                       QStringLiteral("sauvegardes_poste"));
}

// The program and folder of this workstation, or the refusal of the settings read from the database.
struct OutilsPoste {
    QString programme;
    QString dossier;
    QString refus;
};

QString dossierDuPoste(const std::optional<ParametresSauvegarde>& p, QString& refus)
{
    const std::optional<ConfigurationPosteSauvegarde> poste = lireConfigurationPoste();
    const QString dossier = poste && !poste->dossier.trimmed().isEmpty() ? poste->dossier : dossierSauvegardeParDefaut();
    const QString enBase = p && p->cheminStockage ? p->cheminStockage->trimmed() : QString();
    if (!enBase.isEmpty() && !memeChemin(enBase, dossier))
        refus = QStringLiteral("Le dossier de stockage enregistré dans la base n'est pas celui de ce poste : ") + enBase
            + suffixeEnregistrerSurCePoste();
    return dossier;
}

OutilsPoste outilsDuPoste(const std::optional<ParametresSauvegarde>& p)
{
    OutilsPoste o;
    if (!p) {
        o.refus = QStringLiteral("Le chemin de mysqldump.exe est vide.");
        return o;
    }
    const std::optional<ConfigurationPosteSauvegarde> poste = lireConfigurationPoste();
    o.programme = poste && !poste->programme.trimmed().isEmpty() ? poste->programme
                                                                 : ServiceSauvegardes::localiserMysqldump().value_or(QString());
    const QString enBase = p && p->cheminMysqldump ? p->cheminMysqldump->trimmed() : QString();
    if (!enBase.isEmpty() && !memeChemin(enBase, o.programme)) {
        o.refus = QStringLiteral("Le programme de sauvegarde enregistré dans la base n'est pas celui de ce poste : ")
            + enBase + suffixeEnregistrerSurCePoste();
        return o;
    }
    if (o.programme.trimmed().isEmpty()) {
        o.refus = QStringLiteral("Le chemin de mysqldump.exe est vide.");
        return o;
    }
    if (const QString refus = verifierOutilMysql(o.programme, OutilMysql::dump); !refus.isEmpty()) {
        o.refus = refus;
        return o;
    }
    o.dossier = dossierDuPoste(p, o.refus);
    return o;
}

} // namespace

std::optional<ConfigurationPosteSauvegarde> lireConfigurationPoste()
{
    const auto r = reglagesPoste();
    const QString programme = r->value(QStringLiteral("programme")).toString();
    const QString dossier = r->value(QStringLiteral("dossier")).toString();
    if (programme.isEmpty() && dossier.isEmpty())
        return std::nullopt;
    return ConfigurationPosteSauvegarde{programme, dossier};
}

void ecrireConfigurationPoste(const ConfigurationPosteSauvegarde& configuration)
{
    const auto r = reglagesPoste();
    r->setValue(QStringLiteral("programme"), configuration.programme);
    r->setValue(QStringLiteral("dossier"), configuration.dossier);
    r->sync();
    if (r->status() != QSettings::NoError)
        throw ErreurMetier(QStringLiteral("Enregistrement impossible de la configuration de ce poste."));
}

void effacerConfigurationPoste()
{
    const auto r = reglagesPoste();
    r->clear();
    r->sync();
}

// ---------------------------------------------------------------- settings

std::optional<ParametresSauvegarde> ServiceSauvegardes::lireParametres() const
{
    exigerDroit(droitLecture);
    return lire();
}

std::optional<ParametresSauvegarde> ServiceSauvegardes::lire() const
{
    const Lignes lignes = base_.requete(QStringLiteral("SELECT * FROM backup_settings WHERE id = 1"));
    if (lignes.isEmpty())
        return std::nullopt;
    const Ligne& l = lignes.first();
    ParametresSauvegarde p;
    p.cheminStockage = l.valeur(u"chemin_stockage");
    p.cheminMysqldump = l.valeur(u"chemin_mysqldump");
    p.automatique = l.texte(u"automatique") == QLatin1String("1");
    p.intervalleMinutes = entier(l.texte(u"intervalle_minutes"));
    p.heureDebut = l.estNul(u"heure_debut") ? QStringLiteral("08:00:00") : l.texte(u"heure_debut");
    p.fuseauHoraire = l.estNul(u"timezone") ? QStringLiteral("UTC") : l.texte(u"timezone");
    p.retentionJours = entier(l.texte(u"retention_jours"));
    if (p.retentionJours == 0)
        p.retentionJours = 30;
    QString export_ = l.texte(u"dernier_export_at");
    const qsizetype blanc = export_.indexOf(u' ');
    if (blanc >= 0)
        export_[blanc] = u'T';
    const QDateTime dernier = QDateTime::fromString(export_, Qt::ISODate);
    if (dernier.isValid())
        p.dernierExport = dernier;
    return p;
}

std::optional<QString> ServiceSauvegardes::localiserMysqldump()
{
    for (const QString& chemin : cheminsMysqldumpConnus()) {
        if (QFileInfo(chemin).isFile())
            return chemin;
    }
    for (const char* nom : {"mysqldump", "mariadb-dump"}) {
        const QString chemin = QStandardPaths::findExecutable(QLatin1String(nom));
        if (!chemin.isEmpty())
            return natif(chemin);
    }
    return std::nullopt;
}

QString ServiceSauvegardes::enregistrerParametres(bool automatique, const QString& cheminMysqldump,
                                                  const QString& cheminStockage, const QString& heureDebut,
                                                  int intervalleMinutes, std::optional<int> retentionJours,
                                                  const QString& fuseauHoraire, qint64 utilisateurId) const
{
    exigerDroit(droitGestion);
    const QString stockage = cheminStockage.trimmed();
    if (stockage.isEmpty())
        throw ErreurMetier(QStringLiteral("Le dossier de stockage est obligatoire."));
    if (cheminStockage.toUcs4().size() > 255)
        throw ErreurMetier(QStringLiteral("Le dossier de stockage est trop long."));
    if (intervalleMinutes < 1)
        throw ErreurMetier(QStringLiteral("L'intervalle doit être d'au moins 1 minute."));
    static const QRegularExpression motifHeure(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    const QString heure = heureDebut.trimmed();
    if (!motifHeure.match(heure).hasMatch())
        throw ErreurMetier(QStringLiteral("L'heure de début doit être au format HH:mm."));
    const QString fuseau = fuseauHoraire.trimmed();
    if (fuseau.isEmpty())
        throw ErreurMetier(QStringLiteral("Le fuseau horaire est obligatoire."));
    if (retentionJours && (*retentionJours < 1 || *retentionJours > 3650))
        throw ErreurMetier(QStringLiteral("La rétention doit être comprise entre 1 et 3650 jours."));

    QString programme = cheminMysqldump.trimmed();
    if (programme.isEmpty())
        programme = localiserMysqldump().value_or(QString());
    if (programme.isEmpty() || !QFileInfo(programme).isFile())
        throw ErreurMetier(QStringLiteral("mysqldump.exe est introuvable : indiquez son chemin complet."));
    if (const QString refus = verifierOutilMysql(programme, OutilMysql::dump); !refus.isEmpty())
        throw ErreurMetier(refus);

    const QString inutilisable = QStringLiteral("Dossier de stockage inutilisable : ");
    if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(stockage)))
        throw ErreurMetier(inutilisable + QStringLiteral("indiquez son chemin complet."));
    if (!QDir().mkpath(stockage))
        throw ErreurMetier(inutilisable + QStringLiteral("création impossible de ") + natif(stockage));
    if (const QString refus = preparerDossierPrive(stockage); !refus.isEmpty())
        throw ErreurMetier(refus);
    {
        QFile essai(joindre(stockage, QStringLiteral(".ecriture_%1").arg(QRandomGenerator::system()->bounded(1073741824u))));
        if (!essai.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw ErreurMetier(inutilisable + essai.errorString());
        const bool ecrit = essai.write("x", 1) == 1 && essai.flush();
        const QString erreur = essai.errorString();
        essai.close();
        if (!ecrit) {
            essai.remove();
            throw ErreurMetier(inutilisable + erreur);
        }
        if (!essai.remove())
            throw ErreurMetier(inutilisable + essai.errorString());
    }

    base_.transaction([&](ConnexionTransaction& c) {
        const Lignes anciennes = c.executer(QStringLiteral(
            "SELECT chemin_stockage, chemin_mysqldump, intervalle_minutes, retention_jours, automatique "
            "FROM backup_settings WHERE id = 1 FOR UPDATE")).lignes;
        int retention = 30;
        if (retentionJours)
            retention = *retentionJours;
        else if (!anciennes.isEmpty() && entier(anciennes.first().texte(u"retention_jours")) != 0)
            retention = entier(anciennes.first().texte(u"retention_jours"));

        c.executer(QStringLiteral(
                       "INSERT INTO backup_settings (id, chemin_stockage, chemin_mysqldump, intervalle_minutes, heure_debut, "
                       "timezone, retention_jours, automatique, created_at, updated_at) VALUES (1, :s, :d, :i, :h, :tz, :r, :a, "
                       "NOW(), NOW()) ON DUPLICATE KEY UPDATE chemin_stockage = VALUES(chemin_stockage), chemin_mysqldump = "
                       "VALUES(chemin_mysqldump), intervalle_minutes = VALUES(intervalle_minutes), heure_debut = "
                       "VALUES(heure_debut), timezone = VALUES(timezone), retention_jours = VALUES(retention_jours), "
                       "automatique = VALUES(automatique), updated_at = NOW()"),
                   {{QStringLiteral("s"), stockage},
                    {QStringLiteral("d"), programme},
                    {QStringLiteral("i"), intervalleMinutes},
                    {QStringLiteral("h"), heure + QStringLiteral(":00")},
                    {QStringLiteral("tz"), fuseau},
                    {QStringLiteral("r"), retention},
                    {QStringLiteral("a"), automatique}});

        OptionsAudit audit;
        audit.typeModele = QStringLiteral("App\\Models\\BackupSetting");
        audit.idModele = 1;
        if (!anciennes.isEmpty()) {
            const Ligne& a = anciennes.first();
            audit.avant = {{QStringLiteral("chemin_stockage"), texteVariant(a.valeur(u"chemin_stockage"))},
                           {QStringLiteral("chemin_mysqldump"), texteVariant(a.valeur(u"chemin_mysqldump"))},
                           {QStringLiteral("intervalle_minutes"), entier(a.texte(u"intervalle_minutes"))},
                           {QStringLiteral("retention_jours"), entier(a.texte(u"retention_jours"))},
                           {QStringLiteral("automatique"), a.texte(u"automatique") == QLatin1String("1")}};
        }
        audit.apres = {{QStringLiteral("chemin_stockage"), stockage},
                       {QStringLiteral("chemin_mysqldump"), programme},
                       {QStringLiteral("intervalle_minutes"), intervalleMinutes},
                       {QStringLiteral("retention_jours"), retention},
                       {QStringLiteral("automatique"), automatique}};
        journaliserAudit(c, anciennes.isEmpty() ? QStringLiteral("creation_configuration") : QStringLiteral("modification_configuration"),
                         QStringLiteral("backups"), utilisateurId, audit);
    });
    // Saved here: this workstation now trusts this program and writes to this folder.
    ecrireConfigurationPoste({programme, stockage});
    return QStringLiteral("Configuration des sauvegardes enregistrée.");
}

// ---------------------------------------------------------------- dumps

ResultatSauvegarde ServiceSauvegardes::sauvegarder(const SuiviSauvegarde& suivi) const
{
    if (const auto refus = refusSansDroit(droitGestion))
        return echec(*refus);
    return executerSauvegarde(Etape::sauvegarde, suivi);
}

ResultatSauvegarde ServiceSauvegardes::executerSauvegarde(Etape etape, const SuiviSauvegarde& suivi) const
{
    try {
        const OutilsPoste outils = outilsDuPoste(lire());
        if (!outils.refus.isEmpty())
            return echec(outils.refus);
        const QString& programme = outils.programme;
        const QString& dossier = outils.dossier;
        if (const QString refus = preparerDossierPrive(dossier); !refus.isEmpty())
            return echec(refus);
        if (const QString refus = messageEspaceInsuffisant(dossier, lireEspaceLibre(dossier)); !refus.isEmpty())
            return echec(refus);

        const QString nom = reserverFichierSauvegarde(dossier, QDateTime::currentDateTime());
        const QString chemin = joindre(dossier, nom);
        const NettoyageFichierVide nettoyage{chemin};
        const std::optional<ParametresConnexion> connexion = base_.parametres();
        FichierOptionsMysql options = ecrireFichierOptionsMysql(base_);

        QProcess proc;
        proc.setProgram(programme);
        proc.setArguments({options.argument(), QStringLiteral("--protocol=TCP"), QStringLiteral("--single-transaction"),
                           QStringLiteral("--routines"), QStringLiteral("--triggers"), QStringLiteral("--events"),
                           QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("--skip-lock-tables"),
                           QStringLiteral("--quick"), QStringLiteral("--result-file=") + natif(chemin),
                           connexion ? connexion->database : QString()});
        proc.setStandardInputFile(QProcess::nullDevice());
        proc.start(QIODevice::ReadOnly);
        if (!proc.waitForStarted(-1))
            throw std::runtime_error(lancerEchec(proc).toStdString());
        signaler(suivi, etape, 0, -1);
        while (!proc.waitForFinished(250)) {
            if (proc.state() == QProcess::NotRunning)
                break;
            signaler(suivi, etape, QFileInfo(chemin).size(), -1);
        }
        options.supprimer();

        const int code = codeSortie(proc);
        if (code != 0)
            return echec(QStringLiteral("Erreur mysqldump (code : %1)\n").arg(code)
                         + QString::fromLocal8Bit(proc.readAllStandardOutput())
                         + QString::fromLocal8Bit(proc.readAllStandardError()));
        const QFileInfo fichier(chemin);
        if (!fichier.exists())
            return echec(QStringLiteral("Le fichier de backup n'a pas été créé : ") + natif(chemin));
        if (fichier.size() == 0)
            return echec(QStringLiteral("Le fichier de backup est vide. Vérifiez MySQL et les identifiants."));
        // The program may have replaced the file: owner-only again, then fingerprinted.
        QFile::setPermissions(chemin, droitsProprietaire);
        ecrireEmpreinte(chemin);
        signaler(suivi, etape, fichier.size(), -1);

        base_.executer(QStringLiteral("UPDATE backup_settings SET dernier_export_at = NOW(), updated_at = NOW() WHERE id = 1"));
        ResultatSauvegarde r;
        r.succes = true;
        r.message = QStringLiteral("Backup effectué avec succès.");
        r.fichier = nom;
        return r;
    } catch (...) {
        return echec(QStringLiteral("Exception : ") + texteBrutErreur(std::current_exception()));
    }
}

std::optional<QString> ServiceSauvegardes::sauvegardeAutomatique(const std::function<bool(const ParametresSauvegarde&)>& due,
                                                                 const std::function<ResultatSauvegarde()>& dump) const
{
    // A workstation that never saved the backup settings takes no automatic dump.
    if (!lireConfigurationPoste())
        return std::nullopt;
    const std::optional<ParametresSauvegarde> p = lire();
    if (!p || !due(*p))
        return std::nullopt;
    const ResultatSauvegarde r = dump ? dump() : executerSauvegarde(Etape::sauvegarde, {});
    if (!r.succes)
        return QStringLiteral("Sauvegarde automatique échouée : ") + r.message;
    purger();
    return std::nullopt;
}

// ---------------------------------------------------------------- files

QList<FichierSauvegarde> ServiceSauvegardes::listerSauvegardes() const
{
    exigerDroit(droitLecture);
    const std::optional<ParametresSauvegarde> p = lire();
    if (!p)
        return {};
    QString refus;
    const QDir dossier(dossierDuPoste(p, refus));
    if (!refus.isEmpty())
        return {};
    if (!dossier.exists())
        return {};
    QList<FichierSauvegarde> liste;
    for (const QFileInfo& f : dossier.entryInfoList(QDir::Files)) {
        if (f.fileName().toLower().endsWith(QLatin1String(".sql")))
            liste.append({f.fileName(), f.size(), f.lastModified()});
    }
    std::stable_sort(liste.begin(), liste.end(), [](const FichierSauvegarde& a, const FichierSauvegarde& b) {
        return a.modifieLe != b.modifieLe ? a.modifieLe > b.modifieLe : a.nom > b.nom;
    });
    return liste;
}

QStringList ServiceSauvegardes::purgerAnciennes() const
{
    exigerDroit(droitGestion);
    return purger();
}

QStringList ServiceSauvegardes::purger() const
{
    const std::optional<ParametresSauvegarde> p = lire();
    if (!p)
        return {};
    // Only this workstation's own folder is ever purged.
    QString refus;
    const QDir dossier(dossierDuPoste(p, refus));
    if (!refus.isEmpty())
        return {};
    if (!dossier.exists())
        return {};
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-qint64(p->retentionJours) * 86400);

    QStringList supprimes;
    auto supprimer = [&](const QFileInfo& f) {
        QFile fichier(f.absoluteFilePath());
        if (!fichier.remove())
            throw ErreurMetier(QStringLiteral("Suppression impossible de ") + f.fileName() + QStringLiteral(" : ")
                               + fichier.errorString());
        QFile::remove(cheminEmpreinte(f.absoluteFilePath()));
        supprimes.append(f.fileName());
    };
    QFileInfoList candidats;
    for (const QFileInfo& f : dossier.entryInfoList(QDir::Files)) {
        const QString extension = f.suffix().toLower();
        if (extension == QLatin1String("log")) {
            if (f.lastModified() < limite)
                supprimer(f);
        } else if (extension == QLatin1String("sql")) {
            if (f.size() > 0)
                candidats.append(f);
            else if (f.lastModified() < limite)
                supprimer(f);
        }
    }
    std::stable_sort(candidats.begin(), candidats.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() != b.lastModified() ? a.lastModified() < b.lastModified() : a.fileName() < b.fileName();
    });
    for (qsizetype i = 0; i < candidats.size(); ++i) {
        if (candidats.size() - i <= 3 || !(candidats[i].lastModified() < limite))
            break;
        supprimer(candidats[i]);
    }
    return supprimes;
}

// ---------------------------------------------------------------- restore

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

// The tables and views a dump creates, read from its statement lines.
void noterTablesDuDump(const QByteArray& ligne, QSet<QString>& noms)
{
    static const QRegularExpression creation(QStringLiteral(
        "^\\s*(?:/\\*!\\d+\\s+)?(?:CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:TABLE|VIEW)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?|VIEW\\s+)"
        "(?:`((?:[^`]|``)+)`|([A-Za-z0-9_$]+))"),
        QRegularExpression::CaseInsensitiveOption);
    if (ligne.size() > 4096 || !(ligne.contains("CREATE") || ligne.contains("create") || ligne.contains("VIEW")))
        return;
    const QRegularExpressionMatch m = creation.match(QString::fromUtf8(ligne));
    if (!m.hasMatch())
        return;
    noms.insert(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1).replace(QStringLiteral("``"), QStringLiteral("`")));
}

QString identifiantSql(const QString& nom)
{
    QString n = nom;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

// After a restore: the tables the dump neither names nor created again (they
// date from before `debut`), and the views it does not name, are dropped.
QStringList supprimerTablesHorsDump(BaseDonnees& base, const QSet<QString>& nomsDump, const QString& debut,
                                    QStringList& conservees)
{
    QStringList vues, tables;
    const QHash<QString, TableBase> apres = tablesDeLaBase(base);
    for (auto i = apres.cbegin(); i != apres.cend(); ++i) {
        if (nomsDump.contains(i.key()))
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
    base.transaction([&](ConnexionTransaction& c) {
        c.executer(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
        try {
            if (!vues.isEmpty())
                c.executer(QStringLiteral("DROP VIEW IF EXISTS ") + liste(vues));
            if (!tables.isEmpty())
                c.executer(QStringLiteral("DROP TABLE IF EXISTS ") + liste(tables));
        } catch (...) {
            c.executer(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
            throw;
        }
        c.executer(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
    });
    QStringList r = vues + tables;
    r.sort();
    return r;
}

ResultatSauvegarde executerClient(BaseDonnees& base, const QString& client, QFile& source, qint64 taille,
                                  const SuiviSauvegarde& suivi)
{
    constexpr qint64 tailleBloc = 256 * 1024;
    constexpr qint64 tamponMax = 1024 * 1024;
    try {
        const std::optional<ParametresConnexion> connexion = base.parametres();
        FichierOptionsMysql options = ecrireFichierOptionsMysql(base);
        if (!source.seek(0))
            throw std::runtime_error(("Lecture impossible de " + natif(source.fileName()) + " : " + source.errorString()).toStdString());

        // Binary mode: no client command (\!, system, source, connect…) is read from the input.
        QStringList arguments{options.argument(), QStringLiteral("--protocol=TCP"), QStringLiteral("--binary-mode")};
        if (clientConnaitSandbox(client))
            arguments << QStringLiteral("--sandbox");
        arguments << QStringLiteral("--default-character-set=utf8mb4") << (connexion ? connexion->database : QString());
        QProcess proc;
        proc.setProgram(client);
        proc.setArguments(arguments);
        proc.setProcessChannelMode(QProcess::MergedChannels);
        proc.start();
        if (!proc.waitForStarted(-1))
            throw std::runtime_error(lancerEchec(proc).toStdString());

        QByteArray sortie;
        QByteArray bloc(tailleBloc, Qt::Uninitialized);
        qint64 lus = 0;
        signaler(suivi, Etape::restauration, 0, taille);
        while (proc.state() == QProcess::Running) {
            const qint64 n = source.read(bloc.data(), bloc.size());
            if (n < 0)
                throw std::runtime_error(("Lecture impossible de " + natif(source.fileName()) + " : " + source.errorString()).toStdString());
            if (n == 0)
                break;
            lus += n;
            if (proc.write(bloc.constData(), n) != n)
                break;
            while (proc.bytesToWrite() > tamponMax && proc.state() == QProcess::Running) {
                proc.waitForBytesWritten(250);
                sortie += proc.readAll();
            }
            sortie += proc.readAll();
            signaler(suivi, Etape::restauration, qMax<qint64>(0, lus - proc.bytesToWrite()), taille);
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
            return echec(QStringLiteral("Erreur mysql (code : %1)\n").arg(code) + QString::fromLocal8Bit(sortie));
        signaler(suivi, Etape::restauration, lus, taille);
        ResultatSauvegarde r;
        r.succes = true;
        r.message = QStringLiteral("Restauration réussie.");
        return r;
    } catch (...) {
        return echec(QStringLiteral("Exception : ") + texteBrutErreur(std::current_exception()));
    }
}

} // namespace

ResultatSauvegarde ServiceSauvegardes::restaurer(const QString& nomFichier, qint64 utilisateurId,
                                                 const SuiviSauvegarde& suivi, const QString& empreinteConfirmee) const
{
    if (const auto refus = refusSansDroit(droitGestion))
        return echec(*refus);
    const std::optional<ParametresSauvegarde> p = lire();
    if (!p || ((!p->cheminStockage || p->cheminStockage->trimmed().isEmpty()) && !lireConfigurationPoste()))
        return echec(QStringLiteral("Le dossier de stockage n'est pas configuré."));
    QString refusDossier;
    const QString dossier = dossierDuPoste(p, refusDossier);
    if (!refusDossier.isEmpty())
        return echec(refusDossier);

    static const QRegularExpression separateurs(QStringLiteral("[\\\\/]"));
    const QString nom = nomFichier.split(separateurs).last();
    if (nom.isEmpty() || !nom.endsWith(QLatin1String(".sql")))
        return echec(QStringLiteral("Fichier de sauvegarde invalide."));
    const QString chemin = joindre(dossier, nom);
    const QFileInfo fichier(chemin);
    if (!fichier.isFile())
        return echec(QStringLiteral("Fichier de sauvegarde introuvable : ") + nom);
    const qint64 taille = fichier.size();
    if (taille == 0)
        return echec(QStringLiteral("Le fichier de sauvegarde sélectionné est vide."));

    const OutilsPoste outils = outilsDuPoste(p);
    if (!outils.refus.isEmpty())
        return echec(outils.refus);
    const QString client = cheminClientMysql(outils.programme);
    if (!QFileInfo(client).isFile())
        return echec(QStringLiteral("mysql.exe introuvable à côté de mysqldump.exe : ") + client);
    if (const QString refus = verifierOutilMysql(client, OutilMysql::client); !refus.isEmpty())
        return echec(refus);

    // The content checked is the content sent: one open file for both.
    QFile source(chemin);
    if (!source.open(QIODevice::ReadOnly))
        return echec(QStringLiteral("Lecture impossible de ") + natif(chemin) + QStringLiteral(" : ") + source.errorString());
    QCryptographicHash h(QCryptographicHash::Sha256);
    QSet<QString> nomsDump;
    while (!source.atEnd()) {
        const QByteArray ligne = source.readLine();
        if (ligne.isEmpty() && source.error() != QFileDevice::NoError)
            return echec(QStringLiteral("Lecture impossible de ") + natif(chemin) + QStringLiteral(" : ") + source.errorString());
        h.addData(ligne);
        noterTablesDuDump(ligne, nomsDump);
    }
    const QString empreinte = QString::fromLatin1(h.result().toHex());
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

    ResultatSauvegarde resultat;
    const ResultatSauvegarde securite = executerSauvegarde(Etape::sauvegardeSecurite, suivi);
    if (!securite.succes) {
        resultat.message = QStringLiteral("Restauration annulée par sécurité : impossible de sauvegarder l'état actuel "
                                          "avant d'écraser la base (")
            + securite.message + QStringLiteral(").");
    } else {
        QString debut;
        try {
            debut = base_.requete(QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s') AS t")).value(0).texte(u"t");
            resultat = executerClient(base_, client, source, taille, suivi);
        } catch (...) {
            resultat = echec(QStringLiteral("Exception : ") + texteBrutErreur(std::current_exception()));
        }
        resultat.sauvegardeSecurite = securite.fichier;
        if (!resultat.succes) {
            resultat.message += QStringLiteral("\nRestauration échouée : la base peut être incomplète. "
                                               "Sauvegarde de sécurité de l'état précédent : ")
                + securite.fichier.value_or(QString());
        } else {
            try {
                resultat.tablesSupprimees = supprimerTablesHorsDump(base_, nomsDump, debut, resultat.tablesConservees);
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
                             QStringLiteral("backups"), utilisateurId, audit);
        });
    } catch (...) {
    }
    return resultat;
}
