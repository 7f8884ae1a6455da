#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/mot_de_passe.h"
#include "core/donnees/option_choix.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QString>
#include <optional>

// One listed account.
struct LigneUtilisateur {
    qint64 id = 0;
    QString name;
    std::optional<QString> prenom;
    std::optional<QString> username;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> profile;
    std::optional<qint64> group_id;
    std::optional<QString> groupe_nom; // null without a group or when the group is deleted
    QString statut = QStringLiteral("ac");
    bool groupeProtege = false; // estGroupeProtege of the account's group

    // An account only a system administrator manages: profile "SupperAdmin",
    // or a group with a system name or holding "system.all".
    bool estProtege() const;
    static LigneUtilisateur depuisLigne(const Ligne& l);
};

// What the user form hands over.
struct SaisieUtilisateur {
    QString username;  // trimmed by the form
    QString email;     // as typed; trimmed by the service
    QString name;      // trimmed by the form
    QString prenom;    // trimmed by the form
    QString telephone; // as typed
    QString password;  // as typed; creation only
    qint64 groupId = 0; // 0: no group chosen
    QString statut = QStringLiteral("ac"); // "ac" or "in"
};

struct PageUtilisateurs {
    qint64 total = 0; // accounts matching the search
    QList<LigneUtilisateur> lignes;
};

// The user accounts of the administration. Every operation is blocking (run
// it off the UI thread), acts for the logged-in user of the session and checks
// his right itself; refusals are ErreurMetier with the message to show.
// No audit row is written.
class ServiceUtilisateurs {
public:
    static constexpr int lignesParPage = 20;
    static constexpr int longueurMotDePasseTemporaire = 12;
    static constexpr int longueurMaxChamp = 255;
    static constexpr int octetsMaxMotDePasse = ::octetsMaxMotDePasse;

    // `coutHachage`: the bcrypt cost (coutHachageCourant in production; tests pass less).
    explicit ServiceUtilisateurs(BaseDonnees& base, int coutHachage = coutHachageCourant) : base_(base), cout_(coutHachage) {}

    // Right users.view. Page from 0, newest accounts first; the search text is
    // trimmed and looked for, as typed, in name, first name, user name,
    // e-mail and group name. Only a system administrator sees protected accounts.
    PageUtilisateurs listerPage(int page, const QString& recherche);
    // Right users.delete. Only the row's id is used: the account is read
    // again from the database. "Utilisateur supprimé."
    QString supprimer(const LigneUtilisateur& ligne);
    // Right users.reinitiliser_mdp. Returns the new temporary password in
    // clear, once; it is stored only as its hash.
    QString reinitialiserMotDePasse(const LigneUtilisateur& ligne);
    // Right users.create or users.edit. The groups (id, name) by name; the
    // protected groups (estGroupeProtege) only for a system administrator.
    QList<PaireIdLibelle> listerChoixGroupes();
    // The name of a group that is not deleted, or nothing.
    std::optional<QString> nomGroupe(qint64 idGroupe);
    // The form's checks, in order, the first failure thrown.
    static void validerSaisie(const SaisieUtilisateur& saisie, bool creation);
    // Right users.create. "Utilisateur ajouté avec succès."
    QString creer(const SaisieUtilisateur& saisie);
    // Right users.edit. Only the row's id is used. "Utilisateur mis à jour."
    QString modifier(const LigneUtilisateur& ligne, const SaisieUtilisateur& saisie);

private:
    BaseDonnees& base_;
    int cout_;
};

// 12 characters drawn with the system's secure generator from
// "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789" (no l, I, O, 0 or 1).
QString genererMotDePasseTemporaire();
