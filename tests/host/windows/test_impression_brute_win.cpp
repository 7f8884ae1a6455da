#include "plateforme/impression_brute_win.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string impulsion("\x1b\x70\x00\x19\xfa", 5);

// A missing printer fails at once with the system's own message, not as a time-out.
TEST(ImpressionBruteWin, ImprimanteAbsenteRefuseeAvecLeMessageDuSysteme)
{
    std::wstring erreur;
    EXPECT_FALSE(envoyerImpressionBruteWin32(L"Imprimante absente du poste", impulsion, 5000, erreur));
    EXPECT_FALSE(erreur.empty());
    EXPECT_NE(erreur, L"délai dépassé");
}

} // namespace
