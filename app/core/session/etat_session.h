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

// Who is logged in on this workstation, the failed-login count and the
// lock-out. Failures are counted twice: in this process (any identifier) and
// in the database per identifier (table echecs_connexion), so that a lock-out
// holds on every workstation and after a restart. Readable from any thread;
// `changee` is emitted when the user changes (queued to the receivers' threads).
class EtatSession : public QObject {
    Q_OBJECT
public:
    static constexpr int echecsAvantVerrouillage = 5;
    static constexpr qint64 dureeVerrouillageMs = 60000;
    // Milliseconds on a clock that only moves forward.
    using Horloge = std::function<qint64()>;

    explicit EtatSession(BaseDonnees& base, Horloge horloge = {}, QObject* parent = nullptr);
    ~EtatSession() override;

    // The process-wide session of the application (on BaseDonnees::instance()).
    static EtatSession& instance();

    std::optional<UtilisateurConnecte> utilisateur() const;
    int echecsConnexion() const;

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
    };
    std::optional<Session> prendreSession();

    void verifierVerrouillageBase(const QString& cle);
    void noterEchecBase(const QString& cle);
    void effacerEchecsBase(const QString& cle);
    void rehacherSiAncien(qint64 id, const QString& hache, const QString& motDePasse);

    BaseDonnees& base_;
    Horloge horloge_;
    int coutHachage_ = coutHachageCourant;
    QMutex tentative_; // one login attempt at a time
    mutable QMutex mutex_;
    std::optional<Session> session_;
    int echecs_ = 0;
    std::optional<qint64> verrouilleJusqua_;
    QThreadPool journal_; // one thread: journal writes run in the order they were started
};

// The logged-in user of the process-wide session. Nobody logged in is a
// programming error for screens that exist only after login: it throws ErreurMetier.
UtilisateurConnecte utilisateurCourant();
qint64 idUtilisateurCourant();
// The logged-in user's id, 0 when nobody is logged in.
qint64 idUtilisateurOuZero();
// aLeDroit for the logged-in user; false when nobody is logged in.
bool aLeDroitCourant(const QString& droit);
