/*
 * Holds the constant table that pairs each native plugin's name with its registration function,
 * and exposes it as a span over static storage.
 */
#include "greffons/greffons_natifs.h"

namespace {

constexpr GreffonNatif greffons[] = {
    {"GreffonStockageSecurise", &enregistrerGreffonStockageSecurise},
    {"GreffonImpressionPdf", &enregistrerGreffonImpressionPdf},
    {"GreffonInformationsEcran", &enregistrerGreffonInformationsEcran},
    {"GreffonGestionFenetre", &enregistrerGreffonGestionFenetre},
};

} // namespace

std::span<const GreffonNatif> greffonsNatifs()
{
    return greffons;
}
