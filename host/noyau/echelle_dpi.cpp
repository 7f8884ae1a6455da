/*
 * Scales a window's position and size from logical pixels to a monitor's DPI, taking a DPI of 0 as
 * 96.
 */
#include "noyau/echelle_dpi.h"

#include <cstdint>

namespace {

// Integer arithmetic: exact, and C++ division truncates toward zero.
int echelonner(int valeur, unsigned dpi)
{
    // The 64-bit cast prevents overflow and keeps negative values signed against the unsigned dpi:
    // 1280 at 144 gives 1920, -5 gives -7.
    return static_cast<int>(static_cast<std::int64_t>(valeur) * dpi / static_cast<std::int64_t>(dpiReference));
}

} // namespace

CadreFenetre cadreALEchelle(PointFenetre origine, TailleFenetre taille, unsigned dpi)
{
    if (dpi == 0)
        dpi = dpiReference;
    return {echelonner(origine.x, dpi), echelonner(origine.y, dpi), echelonner(taille.largeur, dpi),
            echelonner(taille.hauteur, dpi)};
}
