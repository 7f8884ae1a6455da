#pragma once

class BaseDonnees;

// Tests only: when set, called on the calling thread with the service at each
// BaseDonnees::connecter and each use, so the test support sees which threads
// work as which workstation.
using ObservateurUsagesBase = void (*)(const BaseDonnees&);
void observerUsagesBase(ObservateurUsagesBase observateur);
