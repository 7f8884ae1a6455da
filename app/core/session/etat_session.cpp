#include "core/session/etat_session.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/mot_de_passe.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/service_journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>

namespace {

// Checked when the identifier matches nobody, so that an unknown identifier
// costs the same bcrypt work as a wrong password. Hash of a random text that
// is stored nowhere.
const QString hacheFactice = QStringLiteral("$2y$12$00mEjO3KxM6d9RX.6sq8denkVXCmS7tjT4uOUNjWNiPuabURe.OJ2");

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
            const double d = v.toDouble();
            droits.insert(d == double(qint64(d)) ? QString::number(qint64(d))
                                                 : QString::number(d, 'g', QLocale::FloatingPointShortest));
        } else if (v.isBool()) {
            droits.insert(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }
    return droits;
}

} // namespace

EtatSession::EtatSession(BaseDonnees& base, Horloge horloge, QObject* parent)
    : QObject(parent), base_(base), horloge_(horloge ? std::move(horloge) : Horloge(horlogeMonotone))
{
    journal_.setMaxThreadCount(1);
}

EtatSession::~EtatSession()
{
    journal_.waitForDone();
}

EtatSession& EtatSession::instance()
{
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

int EtatSession::echecsConnexion() const
{
    QMutexLocker l(&mutex_);
    return echecs_;
}

void EtatSession::connecter(const QString& identifiant, const QString& motDePasse)
{
    QMutexLocker tentative(&tentative_);
    const qint64 maintenant = horloge_();
    {
        QMutexLocker l(&mutex_);
        if (verrouilleJusqua_ && *verrouilleJusqua_ > maintenant) {
            const qint64 secondes = (*verrouilleJusqua_ - maintenant + 999) / 1000;
            throw ErreurAuthentification(QStringLiteral("Trop de tentatives. Réessayez dans %1 s.").arg(secondes), int(secondes));
        }
    }

    // Several rows may match: an e-mail beats a user name, which beats a name; then the lowest id.
    const QString cle = identifiant.toLower();
    verifierVerrouillageBase(cle);
    Lignes lignes;
    if (!cle.isEmpty()) {
        lignes = base_.requete(
            QStringLiteral("SELECT id, name, prenom, profile, group_id, password, statut FROM users "
                           "WHERE LOWER(email) = :l OR LOWER(username) = :l OR LOWER(name) = :l "
                           "ORDER BY CASE WHEN LOWER(email) = :l THEN 0 WHEN LOWER(username) = :l THEN 1 ELSE 2 END, id "
                           "LIMIT 1"),
            {{QStringLiteral("l"), cle}});
    }
    const QString hache = lignes.isEmpty() ? QString() : lignes.first().texte(u"password");
    const bool hacheUtilisable = hache.startsWith(QLatin1String("$2"));
    const bool accepte = verifierMotDePasse(motDePasse, hacheUtilisable ? hache : hacheFactice) && hacheUtilisable;

    if (!accepte) {
        QMutexLocker l(&mutex_);
        if (++echecs_ >= echecsAvantVerrouillage) {
            verrouilleJusqua_ = maintenant + dureeVerrouillageMs;
            echecs_ = 0;
            throw ErreurAuthentification(QStringLiteral("Identifiants invalides."), int(dureeVerrouillageMs / 1000));
        }
        l.unlock();
        noterEchecBase(cle);
        throw ErreurAuthentification(QStringLiteral("Identifiants invalides."));
    }

    const Ligne& u = lignes.first();
    if (u.texte(u"statut") != QLatin1String("ac"))
        throw ErreurAuthentification(QStringLiteral("Ce compte est désactivé."));
    {
        QMutexLocker l(&mutex_);
        echecs_ = 0;
        verrouilleJusqua_.reset();
    }
    effacerEchecsBase(cle);
    rehacherSiAncien(entierOuNull(u.valeur(u"id")).value_or(0), hache, motDePasse);

    UtilisateurConnecte utilisateur;
    utilisateur.id = entierOuNull(u.valeur(u"id")).value_or(0);
    utilisateur.nom = u.texte(u"name");
    utilisateur.prenom = u.texte(u"prenom");
    utilisateur.profil = u.texte(u"profile");
    utilisateur.groupeId = entierOuNull(u.valeur(u"group_id"));
    if (utilisateur.groupeId) {
        const Lignes g = base_.requete(
            QStringLiteral("SELECT name, permissions FROM `groups` WHERE id = :id AND deleted_at IS NULL"),
            {{QStringLiteral("id"), *utilisateur.groupeId}});
        if (!g.isEmpty()) {
            utilisateur.nomGroupe = g.first().texte(u"name");
            utilisateur.droits = lireDroits(g.first().valeur(u"permissions"));
        }
    }

    Session s{utilisateur, std::make_shared<qint64>(0)};
    {
        QMutexLocker l(&mutex_);
        session_ = s;
    }
    journal_.start([&base = base_, id = s.idJournal, uid = utilisateur.id] { *id = ouvrirJournalSession(base, uid); });
    Q_EMIT changee();
}

// The identifier as counted: lower case, within the column's 255 characters.
namespace {
QString cleEchecs(const QString& cle) { return cle.left(255); }
} // namespace

void EtatSession::verifierVerrouillageBase(const QString& cle)
{
    if (cle.isEmpty())
        return;
    // A database the schema synchronisation has not reached yet has no counter.
    const Lignes l = lignesSiTableExiste(
        base_, QStringLiteral("SELECT TIMESTAMPDIFF(SECOND, NOW(), verrouille_jusqua) AS reste FROM echecs_connexion "
                              "WHERE identifiant = :i AND verrouille_jusqua > NOW()"),
        {{QStringLiteral("i"), cleEchecs(cle)}});
    if (l.isEmpty())
        return;
    const qint64 secondes = std::max<qint64>(1, lireEntier(l.first().valeur(u"reste")));
    throw ErreurAuthentification(QStringLiteral("Trop de tentatives. Réessayez dans %1 s.").arg(secondes));
}

void EtatSession::noterEchecBase(const QString& cle)
{
    if (cle.isEmpty())
        return;
    siTableAbsente(0, [&] {
        base_.transaction([&](ConnexionTransaction& c) {
            const QVariantMap p{{QStringLiteral("i"), cleEchecs(cle)}};
            c.executer(QStringLiteral("INSERT INTO echecs_connexion (identifiant, echecs, updated_at) VALUES (:i, 1, NOW()) "
                                      "ON DUPLICATE KEY UPDATE echecs = echecs + 1, updated_at = NOW()"),
                       p);
            c.executer(QStringLiteral("UPDATE echecs_connexion SET echecs = 0, verrouille_jusqua = NOW() + INTERVAL :d SECOND "
                                      "WHERE identifiant = :i AND echecs >= :n"),
                       {{QStringLiteral("i"), cleEchecs(cle)},
                        {QStringLiteral("d"), dureeVerrouillageMs / 1000},
                        {QStringLiteral("n"), echecsAvantVerrouillage}});
        });
        return 0;
    });
}

void EtatSession::effacerEchecsBase(const QString& cle)
{
    if (cle.isEmpty())
        return;
    siTableAbsente(0, [&] {
        base_.executer(QStringLiteral("DELETE FROM echecs_connexion WHERE identifiant = :i"), {{QStringLiteral("i"), cleEchecs(cle)}});
        return 0;
    });
}

void EtatSession::rehacherSiAncien(qint64 id, const QString& hache, const QString& motDePasse)
{
    const int cout = coutDuHache(hache);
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

std::optional<EtatSession::Session> EtatSession::prendreSession()
{
    QMutexLocker l(&mutex_);
    return std::exchange(session_, std::nullopt);
}

void EtatSession::deconnecter()
{
    const std::optional<Session> s = prendreSession();
    if (s && s->idJournal)
        journal_.start([&base = base_, id = s->idJournal] { fermerJournalSession(base, *id); });
    Q_EMIT changee();
}

void EtatSession::fermerJournalEtAttendre()
{
    std::shared_ptr<qint64> id;
    {
        QMutexLocker l(&mutex_);
        if (session_)
            id = std::exchange(session_->idJournal, nullptr);
    }
    if (id)
        journal_.start([&base = base_, id] { fermerJournalSession(base, *id); });
    journal_.waitForDone();
}

void EtatSession::attendreJournal()
{
    journal_.waitForDone();
}

void EtatSession::definirUtilisateur(std::optional<UtilisateurConnecte> utilisateur)
{
    {
        QMutexLocker l(&mutex_);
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

bool aLeDroitCourant(const QString& droit)
{
    return aLeDroit(EtatSession::instance().utilisateur(), droit);
}
