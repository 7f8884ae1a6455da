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
