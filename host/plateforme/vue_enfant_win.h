#pragma once

#include <windows.h>

// Turns a top-level window into a borderless child window, before it is put
// into the host's window.
void rendreFenetreEnfant(HWND fenetre);
