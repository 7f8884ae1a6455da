#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// The logged-in user, built at login and never changed afterwards.
struct UtilisateurConnecte {
    qint64 id = 0;
    QString nom;
    QString prenom;
    QString profil;
    std::optional<qint64> groupeId;
    QSet<QString> droits; // right keys of the user's group
    std::optional<QString> nomGroupe;

    // First name, a blank and the name, trimmed.
    QString nomComplet() const;
    bool estGroupeSysteme() const;
};

inline const QString profilSuperAdmin = QStringLiteral("SupperAdmin");
inline const QString droitTousLesDroits = QStringLiteral("system.all");

class EtatSession;

// The logged-in user as the database has him now. Only the session makes one
// (utilisateurActuel, exigerDroit): a right is never decided on a copy kept
// since the login.
class UtilisateurActuel : public UtilisateurConnecte {
private:
    explicit UtilisateurActuel(UtilisateurConnecte u) : UtilisateurConnecte(std::move(u)) {}
    friend class EtatSession;
};

// True for the profile "SupperAdmin", for "system.all", or when the user holds
// one of the keys of `droit` joined by "|" (compared exactly, without trimming).
bool aLeDroit(const UtilisateurActuel& utilisateur, const QString& droit);
// Without a user nothing is allowed.
bool aLeDroit(const std::optional<UtilisateurActuel>& utilisateur, const QString& droit);

// For showing or hiding an entry only, on the copy a screen was built with
// (which may be some seconds old); a service refuses with exigerDroit.
bool montrerSelonDroit(const std::optional<UtilisateurConnecte>& utilisateur, const QString& droit);

// A rights test handed by hubs to the screens they open.
using RappelDroit = std::function<bool(const QString& droit)>;
// aLeDroit bound to a user just read, for the length of one action.
RappelDroit rappelDroit(const UtilisateurActuel& utilisateur);

// Trimmed, lower case, the accented letters of French folded, and everything
// but a-z and 0-9 removed; a null text counts as empty.
QString normaliserNomGroupe(const QString& nom);
// The system group: "sys", "system(s)", "systeme(s)" or any name containing "system", once folded.
bool estNomGroupeSysteme(const QString& nom);
bool estNomGroupeSysteme(const std::optional<QString>& nom);

// The group name, trimmed and in upper case, is exactly "SYSTEME": the only
// group whose members are system administrators ("Système" is not).
bool estNomGroupeSystemeExact(const std::optional<QString>& nom);
// The user's group is "SYSTEME" as above (stricter than estGroupeSysteme).
bool estGroupeSystemeExact(const UtilisateurConnecte& utilisateur);
