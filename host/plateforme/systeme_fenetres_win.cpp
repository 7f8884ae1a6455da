#include "plateforme/systeme_fenetres_win.h"

#include "noyau/echelle_dpi.h"
#include "noyau/win32_window.h"
#include "plateforme/ressources_programme.h"
#include "plateforme/theme_fenetre_win.h"

#include <shellscalingapi.h>

static_assert(sizeof(RectangleFenetre) == sizeof(RECT));
static_assert(messageDestruction == WM_DESTROY && messageTaille == WM_SIZE && messageActivation == WM_ACTIVATE);
static_assert(messageFermeture == WM_CLOSE && messageChangementPolices == WM_FONTCHANGE);
static_assert(messageCreationNonCliente == WM_NCCREATE && messageChangementDpi == WM_DPICHANGED);
static_assert(messageChangementCouleurs == WM_DWMCOLORIZATIONCOLORCHANGED);

namespace {

HWND hwnd(PoigneeFenetre p)
{
    return static_cast<HWND>(p);
}

// Title bar and borders scaled with the DPI, where the system offers it.
void activerEchelleNonCliente(HWND fenetre)
{
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using Fonction = BOOL(WINAPI*)(HWND);
    auto activer = reinterpret_cast<Fonction>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (activer)
        activer(fenetre);
    FreeLibrary(user32);
}

} // namespace

std::wstring versUtf16(const std::string& texte)
{
    if (texte.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0);
    std::wstring resultat(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), resultat.data(), n);
    return resultat;
}

LRESULT CALLBACK procedureFenetre(HWND fenetre, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* objet = static_cast<Win32Window*>(creation->lpCreateParams);
        SetWindowLongPtrW(fenetre, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(objet));
        activerEchelleNonCliente(fenetre);
        if (objet)
            objet->attacherPoignee(fenetre);
        return DefWindowProcW(fenetre, message, wparam, lparam);
    }
    if (auto* objet = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(fenetre, GWLP_USERDATA))) {
        const LRESULT resultat = objet->traiterMessage(fenetre, message, wparam, lparam);
        if (message == WM_NCDESTROY)
            SetWindowLongPtrW(fenetre, GWLP_USERDATA, 0);
        return resultat;
    }
    return DefWindowProcW(fenetre, message, wparam, lparam);
}

bool SystemeFenetresWin32::inscrireClasse()
{
    WNDCLASSW classe{};
    classe.style = CS_HREDRAW | CS_VREDRAW;
    classe.lpfnWndProc = procedureFenetre;
    classe.cbClsExtra = 0;
    classe.cbWndExtra = 0;
    classe.hInstance = instance_;
    classe.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_ICONE_PROGRAMME));
    classe.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    classe.hbrBackground = nullptr;
    classe.lpszMenuName = nullptr;
    classe.lpszClassName = nomClasseFenetreHote;
    return RegisterClassW(&classe) != 0;
}

bool SystemeFenetresWin32::desinscrireClasse()
{
    return UnregisterClassW(nomClasseFenetreHote, instance_) != 0;
}

unsigned SystemeFenetresWin32::dpiMoniteurPres(PointFenetre point)
{
    const HMONITOR moniteur = MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (moniteur && SUCCEEDED(GetDpiForMonitor(moniteur, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) && dpiX > 0)
        return dpiX;
    // Systems without a per-monitor DPI: the screen's.
    HDC ecran = GetDC(nullptr);
    const int dpi = ecran ? GetDeviceCaps(ecran, LOGPIXELSX) : 0;
    if (ecran)
        ReleaseDC(nullptr, ecran);
    return dpi > 0 ? static_cast<unsigned>(dpi) : dpiReference;
}

PoigneeFenetre SystemeFenetresWin32::creerFenetre(const std::string& titre, const CadreFenetre& cadre, Win32Window& objet)
{
    const std::wstring titreLarge = versUtf16(titre);
    return CreateWindowExW(0, nomClasseFenetreHote, titreLarge.c_str(), WS_OVERLAPPEDWINDOW, cadre.x, cadre.y,
                           cadre.largeur, cadre.hauteur, nullptr, nullptr, instance_, &objet);
}

void SystemeFenetresWin32::detruireFenetre(PoigneeFenetre fenetre)
{
    DestroyWindow(hwnd(fenetre));
}

bool SystemeFenetresWin32::afficherFenetre(PoigneeFenetre fenetre)
{
    return ShowWindow(hwnd(fenetre), SW_SHOWNORMAL) != 0;
}

void SystemeFenetresWin32::definirParent(PoigneeFenetre enfant, PoigneeFenetre parent)
{
    SetParent(hwnd(enfant), hwnd(parent));
}

void SystemeFenetresWin32::deplacerFenetre(PoigneeFenetre fenetre, const RectangleFenetre& r, bool repeindre)
{
    MoveWindow(hwnd(fenetre), r.gauche, r.haut, r.largeur(), r.hauteur(), repeindre ? TRUE : FALSE);
}

void SystemeFenetresWin32::donnerFocus(PoigneeFenetre fenetre)
{
    SetFocus(hwnd(fenetre));
}

void SystemeFenetresWin32::positionnerFenetre(PoigneeFenetre fenetre, const RectangleFenetre& r)
{
    SetWindowPos(hwnd(fenetre), nullptr, r.gauche, r.haut, r.largeur(), r.hauteur(), SWP_NOZORDER | SWP_NOACTIVATE);
}

RectangleFenetre SystemeFenetresWin32::zoneClient(PoigneeFenetre fenetre)
{
    RECT r{};
    GetClientRect(hwnd(fenetre), &r);
    return {r.left, r.top, r.right, r.bottom};
}

void SystemeFenetresWin32::posterQuitter(int code)
{
    PostQuitMessage(code);
}

ResultatMessage SystemeFenetresWin32::traitementParDefaut(PoigneeFenetre fenetre, std::uint32_t message,
                                                          std::uintptr_t wparam, std::intptr_t lparam)
{
    return DefWindowProcW(hwnd(fenetre), message, wparam, lparam);
}

void SystemeFenetresWin32::appliquerTheme(PoigneeFenetre fenetre)
{
    appliquerThemeFenetre(hwnd(fenetre));
}
