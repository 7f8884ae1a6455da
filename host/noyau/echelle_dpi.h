#pragma once

#include "noyau/types_fenetre.h"

inline constexpr unsigned dpiReference = 96;

// A frame given in logical pixels, scaled to a monitor of `dpi` dots per
// inch: each coordinate times dpi / 96, truncated toward zero.
CadreFenetre cadreALEchelle(PointFenetre origine, TailleFenetre taille, unsigned dpi);
