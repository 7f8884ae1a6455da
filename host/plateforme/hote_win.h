#pragma once

#include <windows.h>

// The program's entry on Windows: console, COM, the host window on the
// application in "data", the message loop. 0 after the window closed, 1 when
// the window, the engine or its view could not be created.
int demarrerHote(HINSTANCE instance, HINSTANCE instancePrecedente, PWSTR ligneCommande, int affichage);
