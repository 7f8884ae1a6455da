/*
 * Keeps an unreadable setting distinct from 0, which means dark.
 */
#include "noyau/theme_fenetre.h"

std::optional<bool> titreSombreSelon(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}
