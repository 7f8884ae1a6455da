#pragma once

#include "noyau/systeme_fenetres.h"

#include <windows.h>

// The host's fixed window class name.
inline constexpr const wchar_t* nomClasseFenetreHote = L"CORVELLE_DESKTOP_FENETRE";

// Win32Window on the Win32 API.
class SystemeFenetresWin32 : public SystemeFenetres {
public:
    explicit SystemeFenetresWin32(HINSTANCE instance = GetModuleHandleW(nullptr)) : instance_(instance) {}

    bool inscrireClasse() override;
    bool desinscrireClasse() override;
    unsigned dpiMoniteurPres(PointFenetre point) override;
    PoigneeFenetre creerFenetre(const std::string& titre, const CadreFenetre& cadre, Win32Window& objet) override;
    void detruireFenetre(PoigneeFenetre fenetre) override;
    bool afficherFenetre(PoigneeFenetre fenetre) override;
    void definirParent(PoigneeFenetre enfant, PoigneeFenetre parent) override;
    void deplacerFenetre(PoigneeFenetre fenetre, const RectangleFenetre& rectangle, bool repeindre) override;
    void donnerFocus(PoigneeFenetre fenetre) override;
    void positionnerFenetre(PoigneeFenetre fenetre, const RectangleFenetre& rectangle) override;
    RectangleFenetre zoneClient(PoigneeFenetre fenetre) override;
    void posterQuitter(int code) override;
    ResultatMessage traitementParDefaut(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t wparam,
                                        std::intptr_t lparam) override;
    void appliquerTheme(PoigneeFenetre fenetre) override;

private:
    HINSTANCE instance_;
};

// The window procedure of the host's class.
LRESULT CALLBACK procedureFenetre(HWND fenetre, UINT message, WPARAM wparam, LPARAM lparam);

// UTF-8 to UTF-16, for titles.
std::wstring versUtf16(const std::string& texte);
