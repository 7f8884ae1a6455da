#pragma once

#include <cstdint>

// Opaque handle of a native window: an HWND on Windows, the QWidget of a
// top-level window of Qt's own elsewhere.
using PoigneeFenetre = void*;
using ResultatMessage = std::intptr_t;

struct PointFenetre {
    int x = 0;
    int y = 0;
};

struct TailleFenetre {
    int largeur = 0;
    int hauteur = 0;
};

// Same layout as the Win32 RECT (four 32-bit edges).
struct RectangleFenetre {
    std::int32_t gauche = 0;
    std::int32_t haut = 0;
    std::int32_t droite = 0;
    std::int32_t bas = 0;

    int largeur() const { return droite - gauche; }
    int hauteur() const { return bas - haut; }
    friend bool operator==(const RectangleFenetre&, const RectangleFenetre&) = default;
};

// A window's outer frame in physical pixels.
struct CadreFenetre {
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;
    friend bool operator==(const CadreFenetre&, const CadreFenetre&) = default;
};

// The window messages the host handles, with their Win32 numbers.
inline constexpr std::uint32_t messageDestruction = 0x0002;      // WM_DESTROY
inline constexpr std::uint32_t messageTaille = 0x0005;           // WM_SIZE
inline constexpr std::uint32_t messageActivation = 0x0006;       // WM_ACTIVATE
inline constexpr std::uint32_t messageFermeture = 0x0010;        // WM_CLOSE
inline constexpr std::uint32_t messageChangementPolices = 0x001D; // WM_FONTCHANGE
inline constexpr std::uint32_t messageCreationNonCliente = 0x0081; // WM_NCCREATE
inline constexpr std::uint32_t messageChangementDpi = 0x02E0;    // WM_DPICHANGED, lparam: RectangleFenetre*
inline constexpr std::uint32_t messageChangementCouleurs = 0x0320; // WM_DWMCOLORIZATIONCOLORCHANGED
