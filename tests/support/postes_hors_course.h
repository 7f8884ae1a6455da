#pragma once

#include "support/base_test.h"

class SessionReelle;

// From then on (main_test.cpp), a test in which two workstations (each a
// BaseDonnees, a ConnexionUnique or a PosteConnecte of its own; the suite's
// base() and BaseDonnees::instance() included) work on two of its threads
// fails: such a race would never reach the cluster suite; it goes through
// course or coursePostes (base_test.h). The test's own thread is one
// workstation for the whole test; two of its other threads count when alive
// together. Neither the screens' worker pool nor the application's own work
// for one workstation (a session's journal) is a thread of the test's.
void surveillerPostesHorsCourse();

// While it lives, the calling thread is one the support started for a single
// workstation (a race's, SessionReelle::surPoste's worker).
class FilDuSupport {
public:
    ~FilDuSupport();
    FilDuSupport(const FilDuSupport&) = delete;
    FilDuSupport& operator=(const FilDuSupport&) = delete;

private:
    friend QStringList coursePostes(const std::function<ParametresConnexion(int)>& compte, int postes,
                                    const std::function<void(BaseDonnees&, int)>& action);
    friend class SessionReelle;
    FilDuSupport();
    bool precedent_;
};
