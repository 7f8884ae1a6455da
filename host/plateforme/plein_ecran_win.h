#pragma once

#include <windows.h>

// Full screen of a top-level window: borderless over its whole monitor, and
// back to its earlier style and placement.
bool estPleinEcranWin32(HWND fenetre);
void definirPleinEcranWin32(HWND fenetre, bool actif);
