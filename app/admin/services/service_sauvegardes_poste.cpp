// This workstation's own program and folder, and the refusal of those the shared database names otherwise.

#include "admin/services/service_sauvegardes_poste.h"

#include "admin/services/service_sauvegardes_outils.h"
#include "admin/services/service_sauvegardes_programmes.h"
#include "core/donnees/erreur_metier.h"

#include <QDir>
#include <QSettings>
#include <memory>

// Settles which dump program and folder this workstation uses, from its own INI settings first,
// then from a search or a default. The paths stored in the shared database serve only as a
// comparison: one that differs gives a refusal and is not used instead. outilsDuPoste goes through
// the program and then the folder, and reports the first refusal it meets. Callers have to look at
// the refusal before they use a path.
QString cheminNatif(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

QString cheminDansDossier(const QString& dossier, const QString& nom)
{
    // "C:\dumps\" and "a.sql" give "C:/dumps/a.sql" on Windows. The root "/" is emptied by the
    // loop and gets its separator back below, as "/a.sql".
    QString d = QDir::fromNativeSeparators(dossier);
    while (d.endsWith(u'/') || d.endsWith(u'\\'))
        d.chop(1);
    return d + u'/' + nom;
}

namespace {

// A path as compared: separators and dots cleaned, no trailing separator.
// Only text is compared: a path read from the database is never opened.
QString cheminCompare(const QString& chemin)
{
    QString c = QDir::cleanPath(QDir::fromNativeSeparators(chemin.trimmed()));
    // The size test keeps the root "/" from becoming an empty text.
    while (c.size() > 1 && c.endsWith(u'/'))
        c.chop(1);
    return c;
}

bool memeChemin(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    // Windows file names ignore case, while elsewhere "/srv/A" and "/srv/a" are two folders. Links
    // are not followed: two names for one folder count as different.
    return cheminCompare(a).compare(cheminCompare(b), Qt::CaseInsensitive) == 0;
#else
    return cheminCompare(a) == cheminCompare(b);
#endif
}

QString suffixeEnregistrerSurCePoste()
{
    return QStringLiteral(". Enregistrez la configuration des sauvegardes sur ce poste pour l'utiliser.");
}

// Per user on this machine (an INI file under %APPDATA% or ~/.config), never the shared database.
std::unique_ptr<QSettings> reglagesPoste()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvelle"),
                                       QStringLiteral("sauvegardes_poste"));
}

} // namespace

QString dossierSauvegardeParDefaut()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\BackupCorvelle");
#else
    return QDir(QDir::homePath()).filePath(QStringLiteral("BackupCorvelle"));
#endif
}

QString dossierDuPoste(const std::optional<ParametresSauvegarde>& p, QString& refus)
{
    const std::optional<ConfigurationPosteSauvegarde> poste = lireConfigurationPoste();
    const QString dossier = poste && !poste->dossier.trimmed().isEmpty() ? poste->dossier : dossierSauvegardeParDefaut();
    const QString enBase = p && p->cheminStockage ? p->cheminStockage->trimmed() : QString();
    // An empty path in the database refuses nothing. `refus` is written only on a mismatch and not
    // cleared otherwise, so it must come in empty; the folder is returned in both cases.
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
    // Compared before the test for an empty program: when the database names one and none is found
    // here, the refusal shows the database's path.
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
    // Reached only with an accepted program. The folder's own refusal lands in o.refus, with
    // o.dossier filled in all the same.
    o.dossier = dossierDuPoste(p, o.refus);
    return o;
}

std::optional<ConfigurationPosteSauvegarde> lireConfigurationPoste()
{
    const auto r = reglagesPoste();
    const QString programme = r->value(QStringLiteral("programme")).toString();
    const QString dossier = r->value(QStringLiteral("dossier")).toString();
    // One of the two may still be empty in a returned configuration, which is why dossierDuPoste
    // and outilsDuPoste each test the part they use.
    if (programme.isEmpty() && dossier.isEmpty())
        return std::nullopt;
    return ConfigurationPosteSauvegarde{programme, dossier};
}

void ecrireConfigurationPoste(const ConfigurationPosteSauvegarde& configuration)
{
    const auto r = reglagesPoste();
    r->setValue(QStringLiteral("programme"), configuration.programme);
    r->setValue(QStringLiteral("dossier"), configuration.dossier);
    // setValue changes only the copy in memory; sync() writes the file, and status() can report a
    // failed write only after it.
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
