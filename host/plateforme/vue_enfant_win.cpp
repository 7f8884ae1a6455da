#include "plateforme/vue_enfant_win.h"

void rendreFenetreEnfant(HWND fenetre)
{
    LONG_PTR style = GetWindowLongPtrW(fenetre, GWL_STYLE);
    style &= ~static_cast<LONG_PTR>(WS_POPUP | WS_OVERLAPPEDWINDOW);
    style |= WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    SetWindowLongPtrW(fenetre, GWL_STYLE, style);
}
