/*
 * Checks the rules that decide what a user may do and see: rights matching, detection of system
 * groups by name, and the full name. Users are built in memory by avecDroits; actuel passes them
 * through a real EtatSession, because aLeDroit and rappelDroit take the session's form of the
 * user, while montrerSelonDroit takes the plain one. Each rights case goes through both paths,
 * which must agree.
 */
#include "core/session/utilisateur_connecte.h"
#include "core/session/etat_session.h"
#include "support/base_test.h"

namespace {

UtilisateurConnecte avecDroits(QSet<QString> droits, QString profil = QString())
{
    UtilisateurConnecte u;
    u.id = 1;
    u.droits = std::move(droits);
    u.profil = std::move(profil);
    return u;
}

// The user as the session hands him to a rights test (set by hand: no database read).
UtilisateurActuel actuel(const UtilisateurConnecte& u)
{
    // The database and session are built once and shared by later calls, so each call replaces the
    // user set by the one before.
    static BaseDonnees base;
    static EtatSession session(base);
    session.definirUtilisateur(u);
    return *session.utilisateurAJour();
}

} // namespace

TEST(Droits, Cas)
{
    const UtilisateurConnecte vendeur = avecDroits({"caisse.view", "immobilier.biens.supprimer"});
    struct Cas { const UtilisateurConnecte u; const char* droit; bool attendu; };
    const Cas cas[] = {
        {vendeur, "caisse.view", true},
        {vendeur, "Caisse.view", false},          // exact case
        {vendeur, "caisse", false},
        {vendeur, "immobilier.biens.manage|immobilier.biens.supprimer", true},
        {vendeur, "immobilier.biens.manage | immobilier.biens.supprimer", false}, // blanks are part of the keys
        {vendeur, "|caisse.view", true},
        {vendeur, "", false},
        {vendeur, "|", false},
        {avecDroits({}, "SupperAdmin"), "nimporte.quoi", true},
        {avecDroits({}, "SupperAdmin"), "", true},
        {avecDroits({}, "supperadmin"), "caisse.view", false},
        {avecDroits({"system.all"}), "rh.conges.manage", true},
        {avecDroits({""}), "", false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(aLeDroit(actuel(c.u), QString::fromUtf8(c.droit)), c.attendu) << c.droit << " profil " << c.u.profil.toStdString();
        // What a screen shows follows the same test.
        EXPECT_EQ(montrerSelonDroit(c.u, QString::fromUtf8(c.droit)), c.attendu) << c.droit;
    }

    EXPECT_FALSE(montrerSelonDroit(std::nullopt, QStringLiteral("caisse.view")));
    const RappelDroit rappel = rappelDroit(actuel(vendeur));
    EXPECT_TRUE(rappel(QStringLiteral("caisse.view")));
    EXPECT_FALSE(rappel(QStringLiteral("rh.view")));
}

TEST(NomsGroupes, SystemeEtNormalisation)
{
    // Outer blanks, inner blanks, accents, the hyphen and capitals all go, while the digit stays.
    EXPECT_EQ(normaliserNomGroupe(QStringLiteral("  Système Élevé-à 2 ")), QStringLiteral("systemeelevea2"));
    EXPECT_EQ(normaliserNomGroupe(QString()), QString());
    const QString systemes[] = {"Système", "SYSTEMES", "Administrateurs système", "sys-tem", "sys", "ÉcoSystem"};
    for (const QString& n : systemes)
        EXPECT_TRUE(estNomGroupeSysteme(n)) << n.toStdString();
    // "Sys admin" becomes "sysadmin", which does not contain "system", while "ÉcoSystem" does.
    // "sys" counts only as the whole name: "syst" is refused.
    const QString autres[] = {"Sys admin", "Caissiers", "", "syst", "systeem"};
    for (const QString& n : autres)
        EXPECT_FALSE(estNomGroupeSysteme(n)) << n.toStdString();
    EXPECT_FALSE(estNomGroupeSysteme(std::optional<QString>()));

    // With no group name set, the user is not in a system group.
    UtilisateurConnecte u;
    EXPECT_FALSE(u.estGroupeSysteme());
    u.nomGroupe = QStringLiteral("Système");
    EXPECT_TRUE(u.estGroupeSysteme());
}

TEST(UtilisateurConnecte, NomComplet)
{
    UtilisateurConnecte u;
    u.nom = QStringLiteral("Kouassi");
    EXPECT_EQ(u.nomComplet(), QStringLiteral("Kouassi"));
    u.prenom = QStringLiteral("Awa");
    EXPECT_EQ(u.nomComplet(), QStringLiteral("Awa Kouassi"));
}
