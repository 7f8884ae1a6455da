// The backup settings (read, checked and saved) and the rights the service asks.

#include "admin/services/service_sauvegardes.h"

#include "admin/dossier_prive.h"
#include "admin/services/service_sauvegardes_outils.h"
#include "admin/services/service_sauvegardes_poste.h"
#include "admin/services/service_sauvegardes_programmes.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace {

// Clamps instead of narrowing, so a stored 3000000000 reads as 2147483647 rather than wrapping to
// a negative number.
int entier(const QString& texte) { return int(std::clamp<qint64>(lireEntier(texte), INT_MIN, INT_MAX)); }

} // namespace

// Turns the exception of exigerDroit into a value, for callers such as sauvegarder that report a
// refusal in their result instead of throwing. Only ErreurMetier is caught; another exception
// still propagates.
std::optional<QString> refusSansDroit(const QString& droit)
{
    try {
        exigerDroit(droit);
        return std::nullopt;
    } catch (const ErreurMetier& e) {
        return e.message();
    }
}

// succes keeps its default of false, and the optional fields stay empty.
ResultatSauvegarde echecSauvegarde(const QString& message)
{
    ResultatSauvegarde r;
    r.message = message;
    return r;
}

// Calling an empty std::function throws std::bad_function_call, hence the test: callers may pass
// no follower.
void signalerProgression(const SuiviSauvegarde& suivi, Etape etape, qint64 octets, qint64 total)
{
    if (suivi)
        suivi(ProgressionSauvegarde{etape, octets, total});
}

// An absent value becomes an invalid QVariant, which keeps a null column distinct from an empty
// text in the audit.
QVariant texteVariant(const std::optional<QString>& t) { return t ? QVariant(*t) : QVariant(); }

std::optional<ParametresSauvegarde> ServiceSauvegardes::lireParametres() const
{
    // The right is asked here and not in lire(), because the scheduler's run reads the same
    // settings without asking for one.
    exigerDroit(droitLectureSauvegardes);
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
    // Only the exact text "1" switches automatic backups on.
    p.automatique = l.texte(u"automatique") == QLatin1String("1");
    p.intervalleMinutes = entier(l.texte(u"intervalle_minutes"));
    p.heureDebut = l.estNul(u"heure_debut") ? QStringLiteral("08:00:00") : l.texte(u"heure_debut");
    p.fuseauHoraire = l.estNul(u"timezone") ? QStringLiteral("UTC") : l.texte(u"timezone");
    p.retentionJours = entier(l.texte(u"retention_jours"));
    // A stored 0 counts as not set and reads as 30; enregistrerParametres applies the same rule
    // when it keeps the old retention.
    if (p.retentionJours == 0)
        p.retentionJours = 30;
    // The blank between date and time becomes the ISO 8601 separator before parsing: "2024-03-05
    // 14:30:00" turns into "2024-03-05T14:30:00".
    QString export_ = l.texte(u"dernier_export_at");
    const qsizetype blanc = export_.indexOf(u' ');
    if (blanc >= 0)
        export_[blanc] = u'T';
    // Without an offset in the text, Qt takes it as local time. An empty or unreadable text gives
    // an invalid date, and dernierExport then stays empty.
    const QDateTime dernier = QDateTime::fromString(export_, Qt::ISODate);
    if (dernier.isValid())
        p.dernierExport = dernier;
    return p;
}

// Goes from the cheapest checks to those with effects: right, plain values, program, folder, then
// database. A refusal therefore comes before the settings row is touched, though a folder created
// on the way stays on disk.
QString ServiceSauvegardes::enregistrerParametres(bool automatique, const QString& cheminMysqldump,
                                                  const QString& cheminStockage, const QString& heureDebut,
                                                  int intervalleMinutes, std::optional<int> retentionJours,
                                                  const QString& fuseauHoraire) const
{
    const UtilisateurActuel acteur = exigerDroit(droitGestionSauvegardes);
    const QString stockage = cheminStockage.trimmed();
    if (stockage.isEmpty())
        throw ErreurMetier(QStringLiteral("Le dossier de stockage est obligatoire."));
    // Counts code points, not UTF-16 units: a character stored as a surrogate pair counts for one.
    if (cheminStockage.toUcs4().size() > 255)
        throw ErreurMetier(QStringLiteral("Le dossier de stockage est trop long."));
    if (intervalleMinutes < 1)
        throw ErreurMetier(QStringLiteral("L'intervalle doit être d'au moins 1 minute."));
    // Two-digit hours are required: "08:30" and "23:59" pass, "8:30" and "24:00" do not. The
    // seconds are appended when the row is written.
    static const QRegularExpression motifHeure(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    const QString heure = heureDebut.trimmed();
    if (!motifHeure.match(heure).hasMatch())
        throw ErreurMetier(QStringLiteral("L'heure de début doit être au format HH:mm."));
    const QString fuseau = fuseauHoraire.trimmed();
    if (fuseau.isEmpty())
        throw ErreurMetier(QStringLiteral("Le fuseau horaire est obligatoire."));
    // An absent retention passes here and is resolved inside the transaction, where the stored
    // value is known.
    if (retentionJours && (*retentionJours < 1 || *retentionJours > 3650))
        throw ErreurMetier(QStringLiteral("La rétention doit être comprise entre 1 et 3650 jours."));

    // An empty path asks for a search of this workstation. What is found goes through the same
    // checks as a typed path, and finding nothing ends in the refusal below.
    QString programme = cheminMysqldump.trimmed();
    if (programme.isEmpty())
        programme = localiserMysqldump().value_or(QString());
    if (programme.isEmpty() || !QFileInfo(programme).isFile())
        throw ErreurMetier(QStringLiteral("mysqldump.exe est introuvable : indiquez son chemin complet."));
    if (const QString refus = verifierOutilMysql(programme, OutilMysql::dump); !refus.isEmpty())
        throw ErreurMetier(refus);

    // The absolute path is required before mkpath, which would otherwise create a relative one
    // under the process's current directory. mkpath also succeeds when the folder already exists.
    const QString inutilisable = QStringLiteral("Dossier de stockage inutilisable : ");
    if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(stockage)))
        throw ErreurMetier(inutilisable + QStringLiteral("indiquez son chemin complet."));
    if (!QDir().mkpath(stockage))
        throw ErreurMetier(inutilisable + QStringLiteral("création impossible de ") + cheminNatif(stockage));
    if (const QString refus = preparerDossierPrive(stockage); !refus.isEmpty())
        throw ErreurMetier(refus);
    {
        // Proves the folder writable with a real file. NewOnly makes the open fail on an existing
        // name, so the probe cannot overwrite anything.
        QFile essai(cheminDansDossier(stockage, QStringLiteral(".ecriture_%1").arg(QRandomGenerator::system()->bounded(1073741824u))));
        if (!essai.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw ErreurMetier(inutilisable + essai.errorString());
        // QFile buffers writes, so a full disk may only show at the flush.
        const bool ecrit = essai.write("x", 1) == 1 && essai.flush();
        // Copied before close(), which resets the error text.
        const QString erreur = essai.errorString();
        essai.close();
        if (!ecrit) {
            essai.remove();
            throw ErreurMetier(inutilisable + erreur);
        }
        // A folder that accepts files but not their deletion is refused too, since the retention
        // purge has to delete there.
        if (!essai.remove())
            throw ErreurMetier(inutilisable + essai.errorString());
    }

    // The old values, the new row and the audit entry share one transaction. The workstation's own
    // configuration is written after it, so an exception in here leaves that configuration as it
    // was.
    base_.transaction([&](ConnexionTransaction& c) {
        // FOR UPDATE locks the existing row until the transaction ends, so a concurrent save
        // cannot change it between this read and the write, and the audit shows the values really
        // replaced.
        const Lignes anciennes = c.executer(QStringLiteral(
            "SELECT chemin_stockage, chemin_mysqldump, intervalle_minutes, retention_jours, automatique "
            "FROM backup_settings WHERE id = 1 FOR UPDATE")).lignes;
        // The given retention wins, then a stored one other than 0, then 30: with none given, a
        // stored 90 stays 90 and a stored 0 becomes 30.
        int retention = 30;
        if (retentionJours)
            retention = *retentionJours;
        else if (!anciennes.isEmpty() && entier(anciennes.first().texte(u"retention_jours")) != 0)
            retention = entier(anciennes.first().texte(u"retention_jours"));

        // The fixed id 1 keeps a single settings row, inserted the first time and updated
        // afterwards. An update leaves created_at and dernier_export_at alone, as neither is in
        // its list.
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
        // On a first save there is no previous row, and avant stays empty.
        if (!anciennes.isEmpty()) {
            const Ligne& a = anciennes.first();
            audit.avant = {{QStringLiteral("chemin_stockage"), texteVariant(a.valeur(u"chemin_stockage"))},
                           {QStringLiteral("chemin_mysqldump"), texteVariant(a.valeur(u"chemin_mysqldump"))},
                           {QStringLiteral("intervalle_minutes"), entier(a.texte(u"intervalle_minutes"))},
                           {QStringLiteral("retention_jours"), entier(a.texte(u"retention_jours"))},
                           {QStringLiteral("automatique"), a.texte(u"automatique") == QLatin1String("1")}};
        }
        // Records what was written, so the program found by the search and the resolved retention,
        // not the raw arguments.
        audit.apres = {{QStringLiteral("chemin_stockage"), stockage},
                       {QStringLiteral("chemin_mysqldump"), programme},
                       {QStringLiteral("intervalle_minutes"), intervalleMinutes},
                       {QStringLiteral("retention_jours"), retention},
                       {QStringLiteral("automatique"), automatique}};
        journaliserAudit(c, anciennes.isEmpty() ? QStringLiteral("creation_configuration") : QStringLiteral("modification_configuration"),
                         QStringLiteral("backups"), acteur, audit);
    });
    // Saved here: this workstation now trusts this program and writes to this folder.
    ecrireConfigurationPoste({programme, stockage});
    return QStringLiteral("Configuration des sauvegardes enregistrée.");
}
