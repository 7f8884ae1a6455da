#pragma once

#include <cstdint>
#include <optional>

// The title bar's dark mode from the user's AppsUseLightTheme value: dark when
// the value is 0, light otherwise, no change when the value could not be read.
std::optional<bool> titreSombreSelon(std::optional<std::uint32_t> appsUseLightTheme);
