/*
 * Decides what a user may do and whether a group is the system group. The public rights tests all
 * end in one private function working on the profile and the set of right keys, so they cannot
 * disagree. Group names are compared in two ways: a loose one on folded text and a strict one on
 * the upper-case name.
 */
#include "core/session/utilisateur_connecte.h"

QString UtilisateurConnecte::nomComplet() const
{
    return (prenom + u' ' + nom).trimmed();
}

bool UtilisateurConnecte::estGroupeSysteme() const
{
    return nomGroupe && estNomGroupeSysteme(*nomGroupe);
}

namespace {

// An empty `droit` is granted only to those who hold everything. With "a|b" one of the two keys is
// enough, and empty pieces, as in "a|", are skipped.
bool droitsPermettent(const UtilisateurConnecte& utilisateur, const QString& droit)
{
    if (utilisateur.profil == profilSuperAdmin || utilisateur.droits.contains(droitTousLesDroits))
        return true;
    if (droit.isEmpty())
        return false;
    for (QStringView cle : QStringView(droit).split(u'|')) {
        if (!cle.isEmpty() && utilisateur.droits.contains(cle.toString()))
            return true;
    }
    return false;
}

} // namespace

bool aLeDroit(const UtilisateurActuel& utilisateur, const QString& droit)
{
    return droitsPermettent(utilisateur, droit);
}

bool aLeDroit(const std::optional<UtilisateurActuel>& utilisateur, const QString& droit)
{
    return utilisateur && droitsPermettent(*utilisateur, droit);
}

bool montrerSelonDroit(const std::optional<UtilisateurConnecte>& utilisateur, const QString& droit)
{
    return utilisateur && droitsPermettent(*utilisateur, droit);
}

RappelDroit rappelDroit(const UtilisateurActuel& utilisateur)
{
    // The user is captured by copy, so the function may outlive the argument but keeps the rights
    // as they were when it was made.
    return [utilisateur](const QString& droit) { return aLeDroit(utilisateur, droit); };
}

QString normaliserNomGroupe(const QString& nom)
{
    // Both strings are read by the same index: an accented letter and its plain one must stay at
    // the same position.
    static const QString accents = QStringLiteral("àáâäçèéêëîïôöùûüÿ");
    static const QString lettres = QStringLiteral("aaaaceeeeiioouuuy");
    const QString plie = nom.trimmed().toLower();
    QString r;
    r.reserve(plie.size());
    for (QChar c : plie) {
        const qsizetype i = accents.indexOf(c);
        if (i >= 0)
            c = lettres[i];
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            r += c;
    }
    return r;
}

// "Système 2" folds to "systeme2" and matches through `contains`; "Sys 1" folds to "sys1" and does
// not, as "sys" must be the whole name.
bool estNomGroupeSysteme(const QString& nom)
{
    const QString n = normaliserNomGroupe(nom);
    return n == QLatin1String("sys") || n == QLatin1String("system") || n == QLatin1String("systems")
        || n == QLatin1String("systeme") || n == QLatin1String("systemes") || n.contains(QLatin1String("system"));
}

bool estNomGroupeSysteme(const std::optional<QString>& nom)
{
    return estNomGroupeSysteme(nom.value_or(QString()));
}

bool estNomGroupeSystemeExact(const std::optional<QString>& nom)
{
    return nom && nom->trimmed().toUpper() == QLatin1String("SYSTEME");
}

bool estGroupeSystemeExact(const UtilisateurConnecte& utilisateur)
{
    return estNomGroupeSystemeExact(utilisateur.nomGroupe);
}
