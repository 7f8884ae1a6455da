#pragma once

#include <cstdint>
#include <optional>
#include <windows.h>

inline constexpr const wchar_t* cleThemePersonnalisation = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr const wchar_t* valeurThemeApplications = L"AppsUseLightTheme";

// The user's AppsUseLightTheme DWORD (HKEY_CURRENT_USER); none when it cannot be read.
std::optional<std::uint32_t> lireAppsUseLightTheme();

// Puts the title bar in the user's app theme (dark when apps are dark).
void appliquerThemeFenetre(HWND fenetre);
