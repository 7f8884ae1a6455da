/*
 * Logs a user in against the users table, keeps that login in memory for other threads to read,
 * and queues the opening and closing of its session-journal row. connecter goes through
 * controlerMotDePasse, which ties the bcrypt check to a failure count in echecs_connexion;
 * lireUtilisateur then fills the session that later calls copy. utilisateurAJour reads the account
 * again once its rights have aged, and a deactivation found there ends the login through
 * deconnecterSession. mutex_ guards session_ and finiParDesactivation_ and is held for copies and
 * swaps, not for queries or bcrypt. The free functions at the end answer from
 * EtatSession::instance().
 */
#include "core/session/etat_session.h"

#include "core/session/acteur.h"

#include "core/donnees/async.h"
#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/mot_de_passe.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/service_journal.h"
#include "core/donnees/usages_base.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QThread>
#include <chrono>

namespace {

// The failure count of an account, and that of a typed identifier that names
// no account: apart by their prefix, so that no typed text reaches an account's count.
QString cleEchecsCompte(qint64 id) { return QStringLiteral("compte:") + QString::number(id); }
// An empty input gives an empty key, which the functions on echecs_connexion take as nothing to
// count, so a login without identifier is refused without leaving a row.
QString cleEchecsSaisie(const QString& saisi) { return saisi.isEmpty() ? QString() : QStringLiteral("saisi:") + saisi; }

// Checked when the identifier matches nobody, so that an unknown identifier
// costs the same bcrypt work as a wrong password. Hash of a random text that
// is stored nowhere.
const QString hacheFactice = QStringLiteral("$2y$12$00mEjO3KxM6d9RX.6sq8denkVXCmS7tjT4uOUNjWNiPuabURe.OJ2");

// A dummy hash at `cout` (the one above at the current cost; others made once).
QString hacheFacticeAuCout(int cout)
{
    if (cout == coutHachageCourant)
        return hacheFactice;
    static QMutex verrou;
    static QHash<int, QString> haches;
    // Held through the hashing as well, so two threads asking for the same new cost hash once: the
    // second waits and finds the entry.
    QMutexLocker l(&verrou);
    auto it = haches.constFind(cout);
    if (it == haches.constEnd())
        it = haches.insert(cout, hacherMotDePasse(QString::number(QRandomGenerator::system()->generate64()), cout));
    return it.value();
}

// steady_clock does not follow changes of the system time, so the age of a read cannot jump or go
// negative. Its zero point is arbitrary: only differences mean something.
qint64 horlogeMonotone()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The right keys of a group's permissions: the elements of a JSON array, a
// number as its decimal text. Anything else gives no right.
QSet<QString> lireDroits(const std::optional<QString>& permissions)
{
    QSet<QString> droits;
    if (!permissions)
        return droits;
    const QJsonDocument doc = QJsonDocument::fromJson(permissions->toUtf8());
    if (!doc.isArray())
        return droits;
    for (const QJsonValue& v : doc.array()) {
        if (v.isString()) {
            droits.insert(v.toString());
        } else if (v.isDouble()) {
            // A whole number is written without decimals so that it matches a key stored as text:
            // 12 and 12.0 both give "12", while 1.5 gives "1.5".
            const double d = v.toDouble();
            droits.insert(d == double(qint64(d)) ? QString::number(qint64(d))
                                                 : QString::number(d, 'g', QLocale::FloatingPointShortest));
        } else if (v.isBool()) {
            droits.insert(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }
    return droits;
}

// The key as counted, within the column's 255 characters.
QString cleEchecs(const QString& cle) { return cle.left(255); }

[[noreturn]] void refuserVerrouille(qint64 reste)
{
    // TIMESTAMPDIFF counts whole seconds, so the last fraction of a lock-out comes back as 0;
    // raised to 1, the message does not announce a wait of 0 s.
    const qint64 secondes = std::max<qint64>(1, reste);
    throw ErreurAuthentification(QStringLiteral("Trop de tentatives. Réessayez dans %1 s.").arg(secondes), int(secondes));
}

// Runs before the password is hashed, so an attempt during a lock-out is turned away even when the
// password is right.
void verifierVerrouillageBase(BaseDonnees& base, const QString& cle)
{
    if (cle.isEmpty())
        return;
    // A database the schema synchronisation has not reached yet has no counter.
    const Lignes l = lignesSiTableExiste(
        base, QStringLiteral("SELECT TIMESTAMPDIFF(SECOND, NOW(), verrouille_jusqua) AS reste FROM echecs_connexion "
                              "WHERE identifiant = :i AND verrouille_jusqua > NOW()"),
        {{QStringLiteral("i"), cleEchecs(cle)}});
    if (!l.isEmpty())
        refuserVerrouille(lireEntier(l.first().valeur(u"reste")));
}

// Counts a failure; true when it locks the key.
bool noterEchecBase(BaseDonnees& base, const QString& cle)
{
    if (cle.isEmpty())
        return false;
    return siTableAbsente(false, [&] {
        return transactionRejouable(base, [&](ConnexionTransaction& c) {
            // The INSERT makes sure there is a row for the SELECT ... FOR UPDATE to lock. Two
            // workstations failing at once are then counted one after the other instead of both
            // starting from the same number. IGNORE leaves an existing count as it is.
            const QVariantMap p{{QStringLiteral("i"), cleEchecs(cle)}};
            c.executer(QStringLiteral("INSERT IGNORE INTO echecs_connexion (identifiant, echecs, updated_at) VALUES (:i, 0, NOW())"), p);
            const Lignes l = c.executer(QStringLiteral("SELECT echecs, verrouille_jusqua > NOW() AS verrouille, "
                                                       "TIMESTAMPDIFF(SECOND, NOW(), verrouille_jusqua) AS reste "
                                                       "FROM echecs_connexion WHERE identifiant = :i FOR UPDATE"),
                                        p)
                                 .lignes;
            // Locked by another workstation while this password was checked: not counted.
            if (!l.isEmpty() && l.first().texte(u"verrouille") == QLatin1String("1"))
                refuserVerrouille(lireEntier(l.first().valeur(u"reste")));
            // With a limit of 5, a stored count of 3 becomes 4 and is written back; a stored 4
            // becomes 5, which locks the key for 60000 / 1000 = 60 seconds and puts the count back
            // to 0. After the lock-out it takes five more failures to lock it again.
            const qint64 echecs = (l.isEmpty() ? 0 : lireEntier(l.first().valeur(u"echecs"))) + 1;
            const bool verrouille = echecs >= EtatSession::echecsAvantVerrouillage;
            // A lock-out that has ended leaves a fresh count.
            if (verrouille)
                c.executer(QStringLiteral("UPDATE echecs_connexion SET echecs = 0, verrouille_jusqua = NOW() + INTERVAL :d SECOND, "
                                          "updated_at = NOW() WHERE identifiant = :i"),
                           {{QStringLiteral("i"), cleEchecs(cle)}, {QStringLiteral("d"), EtatSession::dureeVerrouillageMs / 1000}});
            else
                c.executer(QStringLiteral("UPDATE echecs_connexion SET echecs = :n, verrouille_jusqua = NULL, updated_at = NOW() "
                                          "WHERE identifiant = :i"),
                           {{QStringLiteral("i"), cleEchecs(cle)}, {QStringLiteral("n"), echecs}});
            return verrouille;
        });
    });
}

// Clears the count; refuses when another workstation locked it meanwhile.
void effacerEchecsBase(BaseDonnees& base, const QString& cle)
{
    if (cle.isEmpty())
        return;
    siTableAbsente(0, [&] {
        transactionRejouable(base, [&](ConnexionTransaction& c) {
            // Looks for a lock-out again, this time under a row lock: the earlier check dates from
            // before the bcrypt work, and the DELETE would lift a lock-out set meanwhile. The
            // exception leaves before the DELETE is reached.
            const QVariantMap p{{QStringLiteral("i"), cleEchecs(cle)}};
            const Lignes l = c.executer(QStringLiteral("SELECT TIMESTAMPDIFF(SECOND, NOW(), verrouille_jusqua) AS reste "
                                                       "FROM echecs_connexion WHERE identifiant = :i AND verrouille_jusqua > NOW() "
                                                       "FOR UPDATE"),
                                        p)
                                 .lignes;
            if (!l.isEmpty())
                refuserVerrouille(lireEntier(l.first().valeur(u"reste")));
            c.executer(QStringLiteral("DELETE FROM echecs_connexion WHERE identifiant = :i"), p);
        });
        return 0;
    });
}

// The login's password check under the count of `cle`: refused while it is
// locked out; a wrong password counted (against a dummy hash when `hache` is
// not bcrypt, for the same cost); a right one of an account no longer active
// refused, uncounted; else the count cleared.
void controlerMotDePasse(BaseDonnees& base, const QString& cle, const QString& hache, bool actif, const QString& motDePasse,
                         int cout, const QString& refus)
{
    verifierVerrouillageBase(base, cle);
    const bool hacheUtilisable = hache.startsWith(QLatin1String("$2"));
    const QString factice = hacheFacticeAuCout(cout);
    // The bcrypt check stands left of && so that it runs in each case; the other way round, an
    // account without a usable hash would be refused with no hashing at all. The right-hand test
    // then discards any match against the dummy.
    const bool accepte = verifierMotDePasse(motDePasse, hacheUtilisable ? hache : factice) && hacheUtilisable;
    // A "$2" hash whose cost cannot be read gives -1, so it counts as cheaper and gets the extra
    // dummy check too.
    if (!accepte) {
        // A cheaper stored hash would answer sooner than an unknown identifier.
        if (hacheUtilisable && coutDuHache(hache) < cout)
            verifierMotDePasse(motDePasse, factice);
        const bool verrouille = noterEchecBase(base, cle);
        throw ErreurAuthentification(refus, verrouille ? std::optional<int>(int(EtatSession::dureeVerrouillageMs / 1000)) : std::nullopt);
    }
    // Tested after the password, so that only someone who typed the right one learns that the
    // account is inactive. The count is not cleared on this path, so earlier failures stay.
    if (!actif)
        throw ErreurAuthentification(QStringLiteral("Ce compte est désactivé."));
    effacerEchecsBase(base, cle);
}

} // namespace

EtatSession::EtatSession(BaseDonnees& base, Horloge horloge, QObject* parent)
    : QObject(parent), base_(base), horloge_(horloge ? std::move(horloge) : Horloge(horlogeMonotone))
{
    // One thread gives the journal its order: the closing of a login runs after its opening, which
    // has by then had its turn to write the row's id into the shared idJournal. With two threads
    // the closing could still read 0.
    journal_.setMaxThreadCount(1);
}

EtatSession::~EtatSession()
{
    // Journal tasks hold the database by reference and may still be queued, so the database must
    // outlive this object.
    attendrePool(journal_);
}

namespace {
thread_local EtatSession* sessionDuFil = nullptr; // set by SessionDuPoste
} // namespace

// Makes `session` the one instance() returns on this thread and keeps the one it replaces, so
// these objects can be nested. They must be destroyed on the thread that made them, in reverse
// order, or the wrong session is put back.
SessionDuPoste::SessionDuPoste(EtatSession& session) : precedente_(std::exchange(sessionDuFil, &session)) {}

SessionDuPoste::~SessionDuPoste() { sessionDuFil = precedente_; }

EtatSession& EtatSession::instance()
{
    if (sessionDuFil)
        return *sessionDuFil;
    // Built at the first call, and once even when several threads arrive together. Nothing deletes
    // it, so its destructor, with the wait for the journal, does not run at exit.
    static EtatSession* unique = new EtatSession(BaseDonnees::instance()); // kept for the life of the process
    return *unique;
}

std::optional<UtilisateurConnecte> EtatSession::utilisateur() const
{
    QMutexLocker l(&mutex_);
    if (!session_)
        return std::nullopt;
    return session_->utilisateur;
}

// Works on a copy taken under the mutex, queries the database with the mutex free, then takes it
// again to store the result. Other threads can read the session during a slow query, but session_
// may have changed by the time the result arrives.
std::optional<UtilisateurActuel> EtatSession::utilisateurAJour()
{
    std::optional<Session> s;
    bool finiParDesactivation = false;
    {
        QMutexLocker l(&mutex_);
        s = session_;
        finiParDesactivation = finiParDesactivation_;
    }
    // The next action after a deactivation's logout names the deactivation.
    if (!s && finiParDesactivation)
        throw ErreurCompteDesactive();
    if (!s)
        return std::nullopt;
    const QCoreApplication* application = QCoreApplication::instance();
    const bool filUi = application && QThread::currentThread() == application->thread();
    // With a limit of 3000 ms, a user read at 10000 is served from memory at 12999 and read again
    // at 13000. Without a lueA there is nothing to refresh.
    if (s->lueA && !filUi && horloge_() - *s->lueA >= fraicheurDroitsMs) {
        const std::optional<UtilisateurConnecte> lu = lireUtilisateur(s->utilisateur.id);
        const qint64 lueA = horloge_();
        bool vientDEtreDesactive = false;
        {
            // The login is recognised below by its idJournal pointer, not by the number it holds:
            // connecter allocates a new one each time, so the same user logged out and in again
            // counts as another session.
            QMutexLocker l(&mutex_);
            // Only over the same login: a logout or another login meanwhile stays.
            if (session_ && session_->idJournal == s->idJournal && session_->utilisateur.id == s->utilisateur.id) {
                if (lu)
                    session_->utilisateur = *lu;
                // True for the reader that first finds the account inactive; those after it see
                // desactive already set and queue no second logout.
                vientDEtreDesactive = !lu && !session_->desactive;
                session_->desactive = !lu;
                session_->lueA = lueA;
                s = session_;
            }
        }
        // Queued so that the logout and its changee signal run on this object's thread, not in the
        // middle of the caller's check. The id goes along because another login may have taken
        // over by then.
        if (vientDEtreDesactive)
            QMetaObject::invokeMethod(this, [this, id = s->idJournal] { deconnecterSession(id); }, Qt::QueuedConnection);
    }
    if (s->desactive)
        throw ErreurCompteDesactive();
    return UtilisateurActuel(std::move(s->utilisateur));
}

void EtatSession::deconnecterSession(const std::shared_ptr<qint64>& idJournal)
{
    {
        QMutexLocker l(&mutex_);
        if (!session_ || session_->idJournal != idJournal)
            return;
    }
    // The mutex is released by now because fermerSession takes it again through prendreSession,
    // and a QMutex is not recursive: the thread would block itself.
    fermerSession(true);
}

void EtatSession::connecter(const QString& identifiant, const QString& motDePasse)
{
    // Held to the end of the login, bcrypt included, so a second attempt on this object waits
    // until the first has been counted. Readers of the session do not use this mutex and are not
    // held up.
    QMutexLocker tentative(&tentative_);
    // Several rows may match: an e-mail beats a user name, which beats a name; then the lowest id.
    const QString saisi = identifiant.toLower();
    Lignes lignes;
    if (!saisi.isEmpty()) {
        lignes = base_.requete(
            QStringLiteral("SELECT id, password, statut FROM users "
                           "WHERE LOWER(email) = :l OR LOWER(username) = :l OR LOWER(name) = :l "
                           "ORDER BY CASE WHEN LOWER(email) = :l THEN 0 WHEN LOWER(username) = :l THEN 1 ELSE 2 END, id "
                           "LIMIT 1"),
            {{QStringLiteral("l"), saisi}});
    }
    // Failures count per account, whichever of its names (or their case, accents, blanks) is typed.
    const qint64 id = lignes.isEmpty() ? 0 : lireEntier(lignes.first().valeur(u"id"));
    // Account 42 counts under "compte:42" whether its e-mail or its user name was typed; a text
    // matching nobody counts under "saisi:" and its lower-case form.
    const QString cle = lignes.isEmpty() ? cleEchecsSaisie(saisi) : cleEchecsCompte(id);
    const QString hache = lignes.isEmpty() ? QString() : lignes.first().texte(u"password");
    // Past this call `id` is a real account: without a row the hash is empty, which is refused
    // whatever the password, so the 0 above does not reach the lines below.
    controlerMotDePasse(base_, cle, hache, !lignes.isEmpty() && lignes.first().texte(u"statut") == QLatin1String("ac"), motDePasse,
                        coutHachage_, QStringLiteral("Identifiants invalides."));
    rehacherSiAncien(id, hache, motDePasse);
    // Read after the password check, which also catches an account deactivated in between.
    // session_ is still untouched, so a failure up to here leaves the previous session in place.
    const std::optional<UtilisateurConnecte> utilisateur = lireUtilisateur(id);
    if (!utilisateur)
        throw ErreurAuthentification(QStringLiteral("Ce compte est désactivé."));

    // The session id's moment is the login's, not the journal queue's.
    const qint64 micro = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
    Session s{*utilisateur, std::make_shared<qint64>(0), horloge_(), false};
    {
        QMutexLocker l(&mutex_);
        session_ = s;
        finiParDesactivation_ = false;
    }
    // The id is shared, not copied: it stays 0 until this task has written it, and a logout queued
    // later reads it on the same thread. The login does not wait for the write.
    lancerSurPool(journal_, [&base = base_, idJournal = s.idJournal, uid = id, micro] {
        const TravailInterne interne;
        *idJournal = ouvrirJournalSession(base, uid, micro);
    });
    // Emitted with mutex_ released, so a directly connected slot can call utilisateur() without
    // blocking.
    Q_EMIT changee();
}

std::optional<UtilisateurConnecte> EtatSession::lireUtilisateur(qint64 id)
{
    const Lignes lignes = base_.requete(QStringLiteral("SELECT id, name, prenom, profile, group_id, statut FROM users WHERE id = :id"),
                                        {{QStringLiteral("id"), id}});
    if (lignes.isEmpty() || lignes.first().texte(u"statut") != QLatin1String("ac"))
        return std::nullopt;
    const Ligne& u = lignes.first();
    UtilisateurConnecte utilisateur;
    utilisateur.id = id;
    utilisateur.nom = u.texte(u"name");
    utilisateur.prenom = u.texte(u"prenom");
    utilisateur.profil = u.texte(u"profile");
    utilisateur.groupeId = entierOuNull(u.valeur(u"group_id"));
    // A missing or deleted group does not refuse the user: he keeps his groupeId but gets no group
    // name and no rights from it.
    if (utilisateur.groupeId) {
        const Lignes g = base_.requete(
            QStringLiteral("SELECT name, permissions FROM `groups` WHERE id = :id AND deleted_at IS NULL"),
            {{QStringLiteral("id"), *utilisateur.groupeId}});
        if (!g.isEmpty()) {
            utilisateur.nomGroupe = g.first().texte(u"name");
            utilisateur.droits = lireDroits(g.first().valeur(u"permissions"));
        }
    }
    return utilisateur;
}

void verifierMotDePasseCompte(BaseDonnees& base, qint64 idCompte, const QString& motDePasse, const QString& refus)
{
    const Lignes l = base.requete(QStringLiteral("SELECT password, statut FROM users WHERE id = :id"), {{QStringLiteral("id"), idCompte}});
    // Uses the login's key, so four failed logins followed by one wrong password here lock the
    // account. An id without a row goes through the dummy hash and is refused like a wrong
    // password.
    controlerMotDePasse(base, cleEchecsCompte(idCompte), l.isEmpty() ? QString() : l.first().texte(u"password"),
                        !l.isEmpty() && l.first().texte(u"statut") == QLatin1String("ac"), motDePasse, coutHachageCourant, refus);
}

void EtatSession::rehacherSiAncien(qint64 id, const QString& hache, const QString& motDePasse)
{
    const int cout = coutDuHache(hache);
    // With coutHachage_ at 12, a hash at cost 10 is replaced; one at 12 or 13 is left, and so is
    // one whose cost cannot be read.
    if (cout < 0 || cout >= coutHachage_ || !refusMotDePasse(motDePasse).isEmpty())
        return;
    try {
        // Only over the hash just checked: a password changed meanwhile stays.
        base_.executer(QStringLiteral("UPDATE users SET password = :n WHERE id = :id AND password = :a"),
                       {{QStringLiteral("n"), hacherMotDePasse(motDePasse, coutHachage_)},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("a"), hache}});
    } catch (const std::exception&) {
        // The login stands; the hash is brought up at a later one.
    }
}

std::optional<EtatSession::Session> EtatSession::prendreSession(bool parDesactivation)
{
    QMutexLocker l(&mutex_);
    // Flag and session change under one lock, so utilisateurAJour, which copies both under it,
    // does not see a session gone without the reason for its end.
    finiParDesactivation_ = parDesactivation;
    return std::exchange(session_, std::nullopt);
}

void EtatSession::deconnecter()
{
    fermerSession(false);
}

void EtatSession::fermerSession(bool parDesactivation)
{
    const std::optional<Session> s = prendreSession(parDesactivation);
    // idJournal is null for a user set by definirUtilisateur and after fermerJournalEtAttendre:
    // there is no row left to close.
    if (s && s->idJournal)
        lancerSurPool(journal_, [&base = base_, id = s->idJournal] {
            // The id is read when the task runs, not when it is queued: just after a login it can
            // still be 0.
            const TravailInterne interne;
            fermerJournalSession(base, *id);
        });
    Q_EMIT changee();
}

void EtatSession::fermerJournalEtAttendre()
{
    std::shared_ptr<qint64> id;
    {
        QMutexLocker l(&mutex_);
        // Taking the id out leaves the user logged in but makes a later logout skip the journal,
        // so the closing is queued once.
        if (session_)
            id = std::exchange(session_->idJournal, nullptr);
    }
    if (id)
        lancerSurPool(journal_, [&base = base_, id] {
            const TravailInterne interne;
            fermerJournalSession(base, *id);
        });
    attendrePool(journal_);
}

void EtatSession::attendreJournal()
{
    attendrePool(journal_);
}

void EtatSession::definirUtilisateur(std::optional<UtilisateurConnecte> utilisateur)
{
    {
        QMutexLocker l(&mutex_);
        // Cleared for an empty user too, so utilisateurAJour then returns nothing instead of
        // throwing ErreurCompteDesactive.
        finiParDesactivation_ = false;
        if (utilisateur)
            session_ = Session{std::move(*utilisateur), nullptr};
        else
            session_.reset();
    }
    Q_EMIT changee();
}

UtilisateurConnecte utilisateurCourant()
{
    std::optional<UtilisateurConnecte> u = EtatSession::instance().utilisateur();
    if (!u)
        throw ErreurMetier(QStringLiteral("Aucun utilisateur connecté."));
    return std::move(*u);
}

qint64 idUtilisateurCourant()
{
    return utilisateurCourant().id;
}

qint64 idUtilisateurOuZero()
{
    const std::optional<UtilisateurConnecte> u = EtatSession::instance().utilisateur();
    return u ? u->id : 0;
}

UtilisateurActuel utilisateurActuel()
{
    std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    if (!u)
        throw ErreurMetier(QStringLiteral("Aucun utilisateur connecté."));
    return std::move(*u);
}

bool aLeDroitCourant(const QString& droit)
{
    try {
        // Only a deactivation turns into false; a database error from the new read goes on to the
        // caller.
        const std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
        return u && aLeDroit(*u, droit);
    } catch (const ErreurCompteDesactive&) {
        return false;
    }
}

RappelDroit rappelDroitCourant()
{
    // Captures nothing: the session is looked up at each call, on the calling thread, so the
    // callback can be kept from one login to the next.
    return [](const QString& droit) { return aLeDroitCourant(droit); };
}
