#include "plateforme/theme_fenetre_win.h"

#include "noyau/theme_fenetre.h"

#include <dwmapi.h>

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, absent from older SDK headers.
constexpr DWORD attributModeSombre = 20;

} // namespace

std::optional<std::uint32_t> lireAppsUseLightTheme()
{
    DWORD valeur = 0;
    DWORD taille = sizeof(valeur);
    const LSTATUS statut = RegGetValueW(HKEY_CURRENT_USER, cleThemePersonnalisation, valeurThemeApplications,
                                        RRF_RT_REG_DWORD, nullptr, &valeur, &taille);
    if (statut != ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<std::uint32_t>(valeur);
}

void appliquerThemeFenetre(HWND fenetre)
{
    const std::optional<bool> sombre = titreSombreSelon(lireAppsUseLightTheme());
    if (!sombre)
        return;
    const BOOL valeur = *sombre ? TRUE : FALSE;
    DwmSetWindowAttribute(fenetre, attributModeSombre, &valeur, sizeof(valeur));
}
