/*
 * Puts a group and an active account into the suite's database, logs the process-wide session in
 * with them, and undoes both at destruction. The methods that change rights, status or group name
 * write straight to the tables through base_, so the session is never told of the change; they
 * then sleep until its copy is out of date. Actions run on a marked worker thread and answer with
 * a text. lancerPosteSepare stands apart: it uses no account, only a second process of this same
 * program.
 */
#include "support/session_reelle.h"

#include "support/postes_hors_course.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/session/mot_de_passe.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QProcess>
#include <QJsonDocument>
#include <QThread>
#include <future>
#include <gtest/gtest.h>

namespace {

const QString motDePasseEssai = QStringLiteral("Bon-mot-de-passe-1");

// An empty list gives [], the same text retirerDroits writes.
QString permissions(const QStringList& droits)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(droits)).toJson(QJsonDocument::Compact));
}

} // namespace

SessionReelle::SessionReelle(BaseDonnees& base, const ParametresConnexion& parametres, const QStringList& droits, const QString& nom)
    : base_(base), droits_(droits)
{
    // The group goes in first: the account's row needs its id.
    base_.transaction([&](ConnexionTransaction& c) {
        groupe_ = c.executer(QStringLiteral("INSERT INTO `groups` (name, permissions, created_at, updated_at) VALUES (:n, :p, NOW(), NOW())"),
                             {{QStringLiteral("n"), QStringLiteral("Groupe ") + nom}, {QStringLiteral("p"), permissions(droits_)}})
                      .dernierIdInsere;
        id_ = c.executer(QStringLiteral("INSERT INTO users (name, username, password, group_id, statut, created_at, updated_at) "
                                        "VALUES (:n, NULL, :p, :g, 'ac', NOW(), NOW())"),
                         {{QStringLiteral("n"), nom}, {QStringLiteral("p"), hacherMotDePasse(motDePasseEssai, 4)},
                          {QStringLiteral("g"), groupe_}})
                  .dernierIdInsere;
    });
    // The login below goes through the shared instance, not base_, so `parametres` must lead to
    // the database that holds the new rows.
    BaseDonnees::instance().connecter(parametres);
    EtatSession& session = EtatSession::instance();
    session.definirCoutHachage(4);
    session.connecter(nom, motDePasseEssai);
}

SessionReelle::~SessionReelle()
{
    // The journal is closed and waited for while the user and the shared connection are still in
    // place; only then are they taken away.
    EtatSession& session = EtatSession::instance();
    session.fermerJournalEtAttendre();
    session.definirUtilisateur(std::nullopt);
    session.definirCoutHachage(coutHachageCourant);
    BaseDonnees::instance().deconnecter();
    try {
        // The account goes before the group it points at. If its deletion throws, the group's is
        // skipped too, and the exception must not leave a destructor.
        base_.executer(QStringLiteral("DELETE FROM users WHERE id = :u"), {{QStringLiteral("u"), id_}});
        base_.executer(QStringLiteral("DELETE FROM `groups` WHERE id = :g"), {{QStringLiteral("g"), groupe_}});
    } catch (const std::exception&) {
        // Rows that point at the account keep it; the suite's database goes at its end.
    }
}

QString SessionReelle::motDePasse()
{
    return motDePasseEssai;
}

QString SessionReelle::surPoste(const std::function<void()>& action)
{
    // std::launch::async forces another thread, and get() blocks until it ends, so the captures by
    // reference stay valid.
    return std::async(std::launch::async, [&] {
               const FilDuSupport duSupport;
               try {
                   action();
                   return QString();
               } catch (const ErreurMetier& e) {
                   return e.message();
               } catch (const std::exception& e) {
                   return QStringLiteral("Erreur : ") + QString::fromUtf8(e.what());
               }
           }).get();
}

void SessionReelle::retirerDroits()
{
    base_.executer(QStringLiteral("UPDATE `groups` SET permissions = '[]' WHERE id = :g"), {{QStringLiteral("g"), groupe_}});
    attendreRelecture();
}

void SessionReelle::retirerDroit(const QString& droit)
{
    // Starts from the full droits_, not from what the database holds: with a, b, c, removing a
    // stores b, c; removing b next stores a, c.
    QStringList restants = droits_;
    restants.removeAll(droit);
    base_.executer(QStringLiteral("UPDATE `groups` SET permissions = :p WHERE id = :g"),
                   {{QStringLiteral("p"), permissions(restants)}, {QStringLiteral("g"), groupe_}});
    attendreRelecture();
}

void SessionReelle::rendreDroits()
{
    base_.executer(QStringLiteral("UPDATE `groups` SET permissions = :p WHERE id = :g"),
                   {{QStringLiteral("p"), permissions(droits_)}, {QStringLiteral("g"), groupe_}});
    attendreRelecture();
}

void SessionReelle::desactiver()
{
    base_.executer(QStringLiteral("UPDATE users SET statut = 'in' WHERE id = :u"), {{QStringLiteral("u"), id_}});
    attendreRelecture();
}

void SessionReelle::renommerGroupe(const QString& nom)
{
    base_.executer(QStringLiteral("UPDATE `groups` SET name = :n WHERE id = :g"), {{QStringLiteral("n"), nom}, {QStringLiteral("g"), groupe_}});
    attendreRelecture();
}

void SessionReelle::attendreRelecture()
{
    // The 150 ms margin makes any rights read before the update older than the freshness period.
    QThread::msleep(EtatSession::fraicheurDroitsMs + 150);
}

QStringList lancerPosteSepare(const QString& variable, const QString& valeur, const QString& filtre)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(variable, valeur);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtre});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList r;
    // Other output, such as GoogleTest's own, is dropped; 9 is the length of the prefix, so
    // "resultat:12" gives "12".
    for (const QString& ligne : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (ligne.startsWith(QStringLiteral("resultat:")))
            r << ligne.mid(9);
    return r;
}
