#pragma once

#include "core/donnees/base_donnees.h"
#include "core/donnees/references.h"
#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

// A deletion held open while a write names the record, both on `compte`: `supprimer` runs in a transaction that stays
// open until `ecrire`, on a workstation of its own, waits on a guard's lock in this database (not merely writes a
// guard, nor another suite's workstation on the same server) or has ended; then it commits. What `ecrire` answered: "" for a success, the ErreurMetier message for a refusal, "Erreur : " and
// the text for any other failure. A write that reads the record with no guard does not wait for the deletion, and
// answers as if it had not been.
inline QString ecritureDuranteSuppression(const ParametresConnexion& compte,
                                          const std::function<void(ConnexionTransaction&)>& supprimer,
                                          const std::function<void(BaseDonnees&)>& ecrire)
{
    postesOrdonnesParLeTest("la suppression tient la garde de l'enregistrement pendant que l'écriture qui le nomme l'attend");
    BaseDonnees tenue, poste;
    tenue.connecter(compte);
    poste.connecter(compte);
    std::atomic<bool> fini{false};
    QString reponse;
    std::thread fil;
    tenue.transaction([&](ConnexionTransaction& cx) {
        supprimer(cx);
        fil = std::thread([&] {
            try {
                ecrire(poste);
            } catch (const ErreurMetier& e) {
                reponse = e.message();
            } catch (const std::exception& e) {
                reponse = QStringLiteral("Erreur : ") + QString::fromUtf8(e.what());
            }
            fini = true;
        });
        bool attend = false;
        for (int i = 0; i < 500 && !fini && !attend; ++i) {
            QThread::msleep(10);
            attend = !tenue
                           .requete(QStringLiteral("SELECT 1 FROM information_schema.innodb_trx t JOIN information_schema.processlist p "
                                                   "ON p.id = t.trx_mysql_thread_id WHERE p.db = DATABASE() AND t.trx_state = 'LOCK WAIT' "
                                                   "AND t.trx_query LIKE 'INSERT INTO gardes%'"))
                           .isEmpty();
        }
    });
    if (fil.joinable())
        fil.join();
    tenue.deconnecter();
    poste.deconnecter();
    return reponse;
}

// The record a held deletion takes: its table, its id, how it goes and what goes with it.
struct SuppressionTenue {
    SuppressionTenue(QString t, qint64 i, Suppression s = Suppression::Definitive, QStringList a = {})
        : table(std::move(t)), id(i), suppression(s), accompagnants(std::move(a))
    {
    }
    QString table;
    qint64 id;
    Suppression suppression;
    QStringList accompagnants;
};

// ecritureDuranteSuppression with the deletion of one record through supprimerReference, nothing else checked.
inline QString ecritureDuranteSuppressionDe(const ParametresConnexion& compte, const SuppressionTenue& s,
                                            const std::function<void(BaseDonnees&)>& ecrire)
{
    return ecritureDuranteSuppression(
        compte,
        [&](ConnexionTransaction& cx) {
            supprimerReference(cx, s.table, s.id, QStringLiteral("x"), [](const Ligne&, const Dependances&) {}, s.suppression,
                               s.accompagnants);
        },
        ecrire);
}
