#pragma once

#include "core/donnees/erreur_metier.h"
#include "core/session/mot_de_passe.h"
#include "core/session/utilisateur_connecte.h"

#include <QMutex>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class BaseDonnees;

// The login's refusal; its French message is shown unchanged.
class ErreurAuthentification : public ErreurMetier {
public:
    explicit ErreurAuthentification(const QString& message, std::optional<int> secondesVerrouillage = std::nullopt)
        : ErreurMetier(message), secondesVerrouillage_(secondesVerrouillage) {}
    // While logins are locked out: the seconds left.
    std::optional<int> secondesVerrouillage() const { return secondesVerrouillage_; }

private:
    std::optional<int> secondesVerrouillage_;
};

// The logged-in account was deactivated, deleted or locked since the login.
class ErreurCompteDesactive : public ErreurMetier {
public:
    ErreurCompteDesactive() : ErreurMetier(QStringLiteral("Ce compte est désactivé.")) {}
};

// Who is logged in on this workstation. Failed logins, the lock-out and its
// end are kept in the database only, per account (per identifier when it
// names none) and on the server's clock
// (table echecs_connexion), so that they hold alike on every workstation and
// after a restart. Readable from any thread; `changee` is emitted when the
// user changes (queued to the receivers' threads).
class EtatSession : public QObject {
    Q_OBJECT
public:
    static constexpr int echecsAvantVerrouillage = 5;
    static constexpr qint64 dureeVerrouillageMs = 60000;
    // How long rights and account status read from the database are trusted.
    static constexpr qint64 fraicheurDroitsMs = 3000;
    // Milliseconds on a clock that only moves forward.
    using Horloge = std::function<qint64()>;

    explicit EtatSession(BaseDonnees& base, Horloge horloge = {}, QObject* parent = nullptr);
    ~EtatSession() override;

    // The process-wide session of the application (on BaseDonnees::instance()).
    static EtatSession& instance();

    // The copy kept since the login: for showing a name, never for a right.
    std::optional<UtilisateurConnecte> utilisateur() const;
    // The user of a login with his rights and account status as the database
    // has them now: read again when the last read is older than
    // fraicheurDroitsMs (never on the UI thread, which keeps the last read).
    // Throws ErreurCompteDesactive once the account is deactivated or gone,
    // and then logs out (queued to this object's thread), which sends the
    // screens back to the login. A user set by definirUtilisateur is kept as is.
    std::optional<UtilisateurActuel> utilisateurAJour();

    // Blocking (database and bcrypt): run it off the UI thread. `identifiant`
    // is already trimmed. Throws ErreurAuthentification, or a database error.
    // A password accepted against a hash cheaper than the current cost is
    // hashed again at that cost.
    void connecter(const QString& identifiant, const QString& motDePasse);
    // The bcrypt cost a login brings older hashes up to (tests pass less).
    void definirCoutHachage(int cout) { coutHachage_ = cout; }
    // Closes the session-journal row of this login without waiting, forgets
    // the user and notifies, also when nobody was logged in.
    void deconnecter();
    // Blocking: closes the session-journal row of this login and waits for
    // every journal write started so far (the change of database, before the
    // pool is closed).
    void fermerJournalEtAttendre();
    // Blocking: waits for the journal writes started so far.
    void attendreJournal();
    // Sets the user without a login (tools and tests); notifies.
    void definirUtilisateur(std::optional<UtilisateurConnecte> utilisateur);

Q_SIGNALS:
    void changee();

private:
    struct Session {
        UtilisateurConnecte utilisateur;
        std::shared_ptr<qint64> idJournal; // written by the journal queue
        std::optional<qint64> lueA{};      // horloge_ at the last read of a login's user; none: set by hand
        bool desactive = false;
    };
    // Ends the session; `parDesactivation`: the account's deactivation ended it.
    std::optional<Session> prendreSession(bool parDesactivation = false);
    void fermerSession(bool parDesactivation);

    // Logs out when the session is still the login of `idJournal`.
    void deconnecterSession(const std::shared_ptr<qint64>& idJournal);
    void rehacherSiAncien(qint64 id, const QString& hache, const QString& motDePasse);
    // The user's name, profile, group and rights from the database; none when
    // the account is gone or not active.
    std::optional<UtilisateurConnecte> lireUtilisateur(qint64 id);

    BaseDonnees& base_;
    Horloge horloge_;
    int coutHachage_ = coutHachageCourant;
    QMutex tentative_; // one login attempt at a time
    mutable QMutex mutex_;
    std::optional<Session> session_;
    // The last session ended on its account's deactivation, and nobody logged in since.
    bool finiParDesactivation_ = false;
    QThreadPool journal_; // one thread: journal writes run in the order they were started
};

// The password of account `idCompte` confirming an action (the till's lock, a
// year's closing or reactivation), checked as the login checks it, on the
// account's own count: refused while the account is locked out, a wrong
// password counted (the fifth locks the account out on every workstation,
// its login included), a right one clearing the count. A right password of an
// account no longer active is refused with "Ce compte est désactivé.".
// Blocking (database and bcrypt). Throws ErreurAuthentification: `refus` for
// a wrong password.
void verifierMotDePasseCompte(BaseDonnees& base, qint64 idCompte, const QString& motDePasse, const QString& refus);

// The logged-in user of the process-wide session as the database has him now
// (utilisateurAJour): what a service decides a right or "is it me?" from.
// Throws ErreurMetier when nobody is logged in, ErreurCompteDesactive when
// the account is no longer active.
UtilisateurActuel utilisateurActuel();

// The copy kept since the login, for screens to show a name or pass an id.
// Nobody logged in is a programming error for screens that exist only after
// login: it throws ErreurMetier.
UtilisateurConnecte utilisateurCourant();
qint64 idUtilisateurCourant();
// The logged-in user's id, 0 when nobody is logged in.
qint64 idUtilisateurOuZero();
// aLeDroit for the logged-in user as utilisateurAJour has him; false when
// nobody is logged in or the account is deactivated. Screens show or hide
// with it; services refuse through exigerDroit or utilisateurActuel.
bool aLeDroitCourant(const QString& droit);
// aLeDroitCourant as a rights test handed to screens.
RappelDroit rappelDroitCourant();
