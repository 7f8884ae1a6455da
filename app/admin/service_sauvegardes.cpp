#include "admin/service_sauvegardes.h"

#include "admin/fichier_options_mysql.h"
#include "core/erreur_metier.h"
#include "core/journal_audit.h"
#include "core/lecture_valeurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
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
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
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

// ---------------------------------------------------------------- settings

std::optional<ParametresSauvegarde> ServiceSauvegardes::lireParametres() const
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
    if (!QDir().mkpath(stockage))
        throw ErreurMetier(inutilisable + QStringLiteral("création impossible de ") + natif(stockage));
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
    return QStringLiteral("Configuration des sauvegardes enregistrée.");
}

// ---------------------------------------------------------------- dumps

ResultatSauvegarde ServiceSauvegardes::sauvegarder(const SuiviSauvegarde& suivi) const
{
    return executerSauvegarde(Etape::sauvegarde, suivi);
}

ResultatSauvegarde ServiceSauvegardes::executerSauvegarde(Etape etape, const SuiviSauvegarde& suivi) const
{
    try {
        const std::optional<ParametresSauvegarde> p = lireParametres();
        const QString programme = p && p->cheminMysqldump ? *p->cheminMysqldump : QString();
        if (programme.trimmed().isEmpty())
            return echec(QStringLiteral("Le chemin de mysqldump.exe est vide."));
        if (const QString refus = verifierOutilMysql(programme, OutilMysql::dump); !refus.isEmpty())
            return echec(refus);

        const QString dossier = p->cheminStockage && !p->cheminStockage->trimmed().isEmpty() ? *p->cheminStockage
                                                                                            : dossierSauvegardeParDefaut();
        if (!QDir().mkpath(dossier))
            return echec(QStringLiteral("Impossible de créer le dossier : ") + dossier);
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
        signaler(suivi, etape, fichier.size(), -1);

        base_.executer(QStringLiteral("UPDATE backup_settings SET chemin_stockage = :s, dernier_export_at = NOW(), "
                                      "updated_at = NOW() WHERE id = 1"),
                       {{QStringLiteral("s"), dossier}});
        ResultatSauvegarde r;
        r.succes = true;
        r.message = QStringLiteral("Backup effectué avec succès.");
        r.fichier = nom;
        return r;
    } catch (...) {
        return echec(QStringLiteral("Exception : ") + texteBrutErreur(std::current_exception()));
    }
}

// ---------------------------------------------------------------- files

QList<FichierSauvegarde> ServiceSauvegardes::listerSauvegardes() const
{
    const std::optional<ParametresSauvegarde> p = lireParametres();
    if (!p || !p->cheminStockage || p->cheminStockage->trimmed().isEmpty())
        return {};
    const QDir dossier(*p->cheminStockage);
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
    const std::optional<ParametresSauvegarde> p = lireParametres();
    // An empty folder would name the working directory: nothing to purge there.
    if (!p || !p->cheminStockage || p->cheminStockage->trimmed().isEmpty())
        return {};
    const QDir dossier(*p->cheminStockage);
    if (!dossier.exists())
        return {};
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-qint64(p->retentionJours) * 86400);

    QStringList supprimes;
    auto supprimer = [&](const QFileInfo& f) {
        QFile fichier(f.absoluteFilePath());
        if (!fichier.remove())
            throw ErreurMetier(QStringLiteral("Suppression impossible de ") + f.fileName() + QStringLiteral(" : ")
                               + fichier.errorString());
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

ResultatSauvegarde executerClient(BaseDonnees& base, const QString& client, const QString& chemin, qint64 taille,
                                  const SuiviSauvegarde& suivi)
{
    constexpr qint64 tailleBloc = 256 * 1024;
    constexpr qint64 tamponMax = 1024 * 1024;
    try {
        const std::optional<ParametresConnexion> connexion = base.parametres();
        FichierOptionsMysql options = ecrireFichierOptionsMysql(base);
        QFile source(chemin);
        if (!source.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Lecture impossible de " + natif(chemin) + " : " + source.errorString()).toStdString());

        QProcess proc;
        proc.setProgram(client);
        proc.setArguments({options.argument(), QStringLiteral("--protocol=TCP"),
                           QStringLiteral("--default-character-set=utf8mb4"), connexion ? connexion->database : QString()});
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
                throw std::runtime_error(("Lecture impossible de " + natif(chemin) + " : " + source.errorString()).toStdString());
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
            signaler(suivi, Etape::restauration, lus - proc.bytesToWrite(), taille);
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
                                                 const SuiviSauvegarde& suivi) const
{
    const std::optional<ParametresSauvegarde> p = lireParametres();
    if (!p || !p->cheminStockage || p->cheminStockage->trimmed().isEmpty())
        return echec(QStringLiteral("Le dossier de stockage n'est pas configuré."));

    static const QRegularExpression separateurs(QStringLiteral("[\\\\/]"));
    const QString nom = nomFichier.split(separateurs).last();
    if (nom.isEmpty() || !nom.endsWith(QLatin1String(".sql")))
        return echec(QStringLiteral("Fichier de sauvegarde invalide."));
    const QString chemin = joindre(*p->cheminStockage, nom);
    const QFileInfo fichier(chemin);
    if (!fichier.isFile())
        return echec(QStringLiteral("Fichier de sauvegarde introuvable : ") + nom);
    const qint64 taille = fichier.size();
    if (taille == 0)
        return echec(QStringLiteral("Le fichier de sauvegarde sélectionné est vide."));

    const QString programme = p->cheminMysqldump.value_or(QString());
    if (const QString refus = verifierOutilMysql(programme, OutilMysql::dump); !refus.isEmpty())
        return echec(refus);
    const QString client = cheminClientMysql(programme);
    if (!QFileInfo(client).isFile())
        return echec(QStringLiteral("mysql.exe introuvable à côté de mysqldump.exe : ") + client);
    if (const QString refus = verifierOutilMysql(client, OutilMysql::client); !refus.isEmpty())
        return echec(refus);

    ResultatSauvegarde resultat;
    const ResultatSauvegarde securite = executerSauvegarde(Etape::sauvegardeSecurite, suivi);
    if (!securite.succes) {
        resultat.message = QStringLiteral("Restauration annulée par sécurité : impossible de sauvegarder l'état actuel "
                                          "avant d'écraser la base (")
            + securite.message + QStringLiteral(").");
    } else {
        resultat = executerClient(base_, client, chemin, taille, suivi);
        resultat.sauvegardeSecurite = securite.fichier;
        if (!resultat.succes)
            resultat.message += QStringLiteral("\nRestauration échouée : la base peut être incomplète. "
                                               "Sauvegarde de sécurité de l'état précédent : ")
                + securite.fichier.value_or(QString());
    }

    // Best effort: the row goes into the database as the restore left it.
    try {
        OptionsAudit audit;
        audit.avant = {{QStringLiteral("fichier"), nom}};
        audit.apres = {{QStringLiteral("succes"), resultat.succes},
                       {QStringLiteral("sauvegarde_securite"), texteVariant(resultat.sauvegardeSecurite)},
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
