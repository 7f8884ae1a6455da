#pragma once

#include "noyau/types_fenetre.h"

#include <string>

class Win32Window;

// The native window system under Win32Window: the Win32 API on Windows, Qt's
// own top-level windows elsewhere, a fake in tests.
class SystemeFenetres {
public:
    virtual ~SystemeFenetres() = default;

    // The host's window class (RegisterClassW / UnregisterClassW).
    virtual bool inscrireClasse() = 0;
    // Fails while a window of the class still exists.
    virtual bool desinscrireClasse() = 0;

    // DPI of the monitor nearest to a point (MonitorFromPoint, MONITOR_DEFAULTTONEAREST).
    virtual unsigned dpiMoniteurPres(PointFenetre point) = 0;

    // Creates the top-level window, hidden, of the host's class; from its
    // creation on, its messages reach `objet` (which gets the handle at
    // WM_NCCREATE). None on failure.
    virtual PoigneeFenetre creerFenetre(const std::string& titre, const CadreFenetre& cadre, Win32Window& objet) = 0;
    virtual void detruireFenetre(PoigneeFenetre fenetre) = 0;
    // ShowWindow(SW_SHOWNORMAL): whether the window was visible before.
    virtual bool afficherFenetre(PoigneeFenetre fenetre) = 0;

    virtual void definirParent(PoigneeFenetre enfant, PoigneeFenetre parent) = 0;
    // MoveWindow.
    virtual void deplacerFenetre(PoigneeFenetre fenetre, const RectangleFenetre& rectangle, bool repeindre) = 0;
    virtual void donnerFocus(PoigneeFenetre fenetre) = 0;
    // SetWindowPos with SWP_NOZORDER | SWP_NOACTIVATE.
    virtual void positionnerFenetre(PoigneeFenetre fenetre, const RectangleFenetre& rectangle) = 0;
    virtual RectangleFenetre zoneClient(PoigneeFenetre fenetre) = 0;

    virtual void posterQuitter(int code) = 0;
    // DefWindowProcW.
    virtual ResultatMessage traitementParDefaut(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t wparam,
                                                std::intptr_t lparam) = 0;
    // The user's light or dark app theme on the title bar.
    virtual void appliquerTheme(PoigneeFenetre fenetre) = 0;
};
