#pragma once

#include "core/session/utilisateur_connecte.h"

#include <QString>

// Makes `session` what EtatSession::instance() gives on the calling thread
// while this object lives: one workstation of several run in one process
// (tests, benchmarks). Other threads keep the process-wide session.
class SessionDuPoste {
public:
    explicit SessionDuPoste(EtatSession& session);
    ~SessionDuPoste();
    SessionDuPoste(const SessionDuPoste&) = delete;
    SessionDuPoste& operator=(const SessionDuPoste&) = delete;

private:
    EtatSession* precedente_;
};

// The logged-in user as the database has him now (utilisateurActuel) when he
// is `userId`: a till's session, cart or order is acted on by its own user
// only. Refuses another id with refuserDroit().
UtilisateurActuel exigerActeur(qint64 userId);
// exigerDroit(droit) for the logged-in user when he is `userId`.
UtilisateurActuel exigerDroitActeur(const QString& droit, qint64 userId);
