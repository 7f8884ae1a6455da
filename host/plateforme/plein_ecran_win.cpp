#include "plateforme/plein_ecran_win.h"

#include <map>

namespace {

struct EtatAvantPleinEcran {
    WINDOWPLACEMENT placement{};
    LONG_PTR style = 0;
};

std::map<HWND, EtatAvantPleinEcran>& etats()
{
    static std::map<HWND, EtatAvantPleinEcran> e;
    return e;
}

} // namespace

bool estPleinEcranWin32(HWND fenetre)
{
    auto it = etats().find(fenetre);
    if (it != etats().end() && !IsWindow(fenetre))
        etats().erase(it);
    return etats().count(fenetre) > 0;
}

void definirPleinEcranWin32(HWND fenetre, bool actif)
{
    if (!IsWindow(fenetre) || estPleinEcranWin32(fenetre) == actif)
        return;
    if (actif) {
        EtatAvantPleinEcran etat;
        etat.placement.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(fenetre, &etat.placement);
        etat.style = GetWindowLongPtrW(fenetre, GWL_STYLE);
        MONITORINFO moniteur{};
        moniteur.cbSize = sizeof(moniteur);
        if (!GetMonitorInfoW(MonitorFromWindow(fenetre, MONITOR_DEFAULTTONEAREST), &moniteur))
            return;
        etats()[fenetre] = etat;
        SetWindowLongPtrW(fenetre, GWL_STYLE, (etat.style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
        const RECT& r = moniteur.rcMonitor;
        SetWindowPos(fenetre, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        const EtatAvantPleinEcran etat = etats()[fenetre];
        etats().erase(fenetre);
        SetWindowLongPtrW(fenetre, GWL_STYLE, etat.style);
        SetWindowPlacement(fenetre, &etat.placement);
        SetWindowPos(fenetre, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
}
