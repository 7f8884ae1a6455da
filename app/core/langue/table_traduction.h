#pragma once

// Raw data of the translation (table_traduction.cpp); read through traduction.h.

#include <span>
#include <string_view>

struct PaireTraduction {
    std::u16string_view francais;
    std::u16string_view anglais;
};

struct ModeleBrut {
    std::u16string_view motif;
    std::u16string_view modele;
    // "." also matches line ends (the message carries a multi-line detail).
    bool pointToutCaractere;
};

struct TexteCle {
    std::u16string_view cle;
    std::u16string_view francais;
    std::u16string_view anglais;
};

std::span<const PaireTraduction> pairesTraduction();
std::span<const ModeleBrut> modelesBruts();
std::span<const TexteCle> textesCles();
