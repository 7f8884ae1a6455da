#pragma once

// Helpers of the settings tests: the logged-in user, hostile texts, refusals
// and two workstations racing on one database.

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "support/base_test.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

// Logs in (without a password) a user of `groupe` holding `droits`.
inline void connecterAvec(const QStringList& droits, const QString& groupe = QStringLiteral("Gérants"),
                          const QString& profil = QStringLiteral("gerant"))
{
    UtilisateurConnecte u;
    u.id = 7;
    u.nom = QStringLiteral("Kouassi");
    u.profil = profil;
    u.nomGroupe = groupe;
    for (const QString& d : droits)
        u.droits.insert(d);
    EtatSession::instance().definirUtilisateur(u);
}

inline void deconnecter()
{
    EtatSession::instance().definirUtilisateur(std::nullopt);
}

// The refusal text of f, or "" when it succeeds.
template <class F> QString refus(F&& f)
{
    try {
        f();
    } catch (const ErreurMetier& e) {
        return e.message();
    }
    return QString();
}

// Texts that a careless SQL or JSON path would break, and long ones.
inline QStringList textesHostiles()
{
    return {QStringLiteral("l'apostrophe \"double\""), QStringLiteral("anti\\slash\\"), QStringLiteral(":x :nom ':y'"),
            QStringLiteral("émoji 🧾 « ok »"), QString(2001, u'é'), QStringLiteral("%_\\%")};
}

inline const QString refusDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");

// Two workstations (own pools on the suite's database) run `action` at the
// same moment; returns the refusal texts, "" for each success.
inline QStringList courseDeuxPostes(const ParametresConnexion& p1, const ParametresConnexion& p2,
                                    const std::function<QString(BaseDonnees&)>& action)
{
    return coursePostes([&](int i) { return i == 0 ? p1 : p2; }, 2,
                        [&](BaseDonnees& bd, int) { action(bd); });
}
inline QStringList courseDeuxPostes(const ParametresConnexion& p, const std::function<QString(BaseDonnees&)>& action)
{
    return courseDeuxPostes(p, p, action);
}

// Another workstation has run `instruction` without committing yet when
// `action` runs, and commits 400 ms later: the action's reads do not see it,
// its own write waits on the other's locks and then meets the committed change
// (a duplicate key, a row gone). Returns the action's refusal text ("" when it
// succeeded).
inline QString refusApresEcritureConcurrente(const ParametresConnexion& p, const QString& instruction,
                                             const std::function<void(BaseDonnees&)>& action)
{
    BaseDonnees autre, poste;
    autre.connecter(p);
    poste.connecter(p);
    QString resultat;
    std::optional<std::thread> t;
    autre.transaction([&](ConnexionTransaction& cx) {
        cx.executer(instruction);
        t.emplace([&] {
            try {
                action(poste);
            } catch (const ErreurMetier& e) {
                resultat = e.message();
            } catch (const std::exception& e) {
                resultat = QStringLiteral("Erreur : ") + QString::fromUtf8(e.what());
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    t->join();
    return resultat;
}
