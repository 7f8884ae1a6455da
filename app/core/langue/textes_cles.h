#pragma once

// French texts of the named UI keys; read through texteCle (traduction.h).

#include <span>
#include <string_view>

struct TexteCle {
    std::u16string_view cle;
    std::u16string_view francais;
};

std::span<const TexteCle> textesCles();
