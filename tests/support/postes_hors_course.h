#pragma once

// From then on (main_test.cpp), a test whose own threads (neither the test's
// thread, nor one a race or the screens' worker pool started), alive
// together, work as two workstations or more (each a BaseDonnees of its own,
// or a PosteConnecte) fails: such a race would never reach the cluster suite; it goes through
// course or coursePostes (base_test.h). Neither the process-wide
// BaseDonnees::instance() nor the suite's TestAvecBase::base() is a
// workstation of its own.
void surveillerPostesHorsCourse();
// A test of the cluster itself, whose own threads spread their workstations
// over the nodes (scripts/tests-galera.sh runs it by name), says why before
// it starts them.
void postesRepartisParLeTest(const char* pourquoi);

// While it lives, the calling thread is one the support started for a single
// workstation (a race's, SessionReelle::surPoste's worker).
class FilDuSupport {
public:
    FilDuSupport();
    ~FilDuSupport();
    FilDuSupport(const FilDuSupport&) = delete;
    FilDuSupport& operator=(const FilDuSupport&) = delete;

private:
    bool precedent_;
};
