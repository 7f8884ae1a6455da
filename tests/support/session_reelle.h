#pragma once

#include "core/donnees/base_donnees.h"

#include <QStringList>
#include <functional>

// A real login on the process-wide session, on the suite's database: a group
// holding `droits` and an active account in it. Services are then called on
// a worker thread, as screens call them, while the database changes under
// them as an administrator on another workstation would change it.
class SessionReelle {
public:
    SessionReelle(BaseDonnees& base, const ParametresConnexion& parametres, const QStringList& droits,
                  const QString& nom = QStringLiteral("Essai droits"));
    ~SessionReelle();
    SessionReelle(const SessionReelle&) = delete;
    SessionReelle& operator=(const SessionReelle&) = delete;

    qint64 id() const { return id_; }
    // The account's password, for the actions that ask for it again.
    static QString motDePasse();

    // "" when `action` went through on a worker thread, else its ErreurMetier
    // message ("Erreur : " and the text for any other failure).
    static QString surPoste(const std::function<void()>& action);

    // The group's permissions set to [] (or back), the account deactivated;
    // each returns once the session's next read will see it.
    void retirerDroits();
    // The group keeps its other rights.
    void retirerDroit(const QString& droit);
    void rendreDroits();
    void desactiver();
    void renommerGroupe(const QString& nom);

private:
    void attendreRelecture();

    BaseDonnees& base_;
    QStringList droits_;
    qint64 groupe_ = 0;
    qint64 id_ = 0;
};

// This test program run again as another workstation, a process of its own:
// `variable` set to `valeur`, only the test `filtre`; the lines it printed as
// "resultat:…", without the prefix.
QStringList lancerPosteSepare(const QString& variable, const QString& valeur, const QString& filtre);
