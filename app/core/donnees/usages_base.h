#pragma once

class EtatSession;

// Tests only: when set, called on the calling thread with the connection (a
// BaseDonnees or a ConnexionUnique) at its opening and each use, so the test
// support sees which threads work as which workstation.
using ObservateurUsagesBase = void (*)(const void* connexion);
void observerUsagesBase(ObservateurUsagesBase observateur);
void noterUsageConnexion(const void* connexion);

// While it lives, the calling thread does the application's own work for one
// workstation (a session's journal), not a workstation of its own.
class TravailInterne {
public:
    ~TravailInterne();
    TravailInterne(const TravailInterne&) = delete;
    TravailInterne& operator=(const TravailInterne&) = delete;
    static bool enCours();

private:
    friend class EtatSession;
    TravailInterne();
    bool precedent_;
};
