/*
 * Decides which group names are reserved, who counts as a system administrator and which rights a
 * user may pass on. Look-alike names are caught by a folded comparison, while power comes only
 * from the exact tests.
 */
#include "admin/services/droits_administration.h"

QString normaliserNomSysteme(const QString& nom)
{
    // Form D splits "è" into "e" plus a combining accent, which the loop below can then drop.
    const QString decompose = nom.simplified().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(decompose.size());
    for (const QChar c : decompose) {
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    }
    return r.normalized(QString::NormalizationForm_C).toUpper();
}

bool estNomSYSTEME(const QString& nom)
{
    return normaliserNomSysteme(nom) == QLatin1String("SYSTEME");
}

bool estNomReserveSysteme(const QString& nom)
{
    return estNomGroupeSysteme(nom) || estNomSYSTEME(nom);
}

bool estNomReserveSysteme(const std::optional<QString>& nom)
{
    return nom && estNomReserveSysteme(*nom);
}

bool estAdministrateurSysteme(const UtilisateurConnecte& utilisateur)
{
    return utilisateur.profil == profilSuperAdmin || estGroupeSystemeExact(utilisateur);
}

bool estGroupeProtege(const std::optional<QString>& nom, const QStringList& droits)
{
    return estNomGroupeSystemeExact(nom) || droits.contains(droitTousLesDroits);
}

bool peutAccorderDroit(const UtilisateurConnecte& utilisateur, const QString& cle)
{
    if (estAdministrateurSysteme(utilisateur))
        return true;
    // Must stay before the last test, which a non-administrator holding "system.all" would pass
    // for that very key.
    if (cle == droitTousLesDroits)
        return false;
    return utilisateur.droits.contains(cle) || utilisateur.droits.contains(droitTousLesDroits);
}
