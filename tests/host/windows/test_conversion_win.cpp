// UTF-16 to UTF-8 through WideCharToMultiByte, and the command line split by
// CommandLineToArgvW.
#include "plateforme/ligne_commande_win.h"

#include <gtest/gtest.h>
#include <string>

TEST(ConversionWindows, TextesValidesEtInvalides)
{
    struct Cas {
        std::wstring entree;
        std::string attendu;
    };
    const Cas cas[] = {
        {L"", ""},
        {L"facture", "facture"},
        {L"\u00e9t\u00e9 \u00e0 Abidjan", "\xc3\xa9t\xc3\xa9 \xc3\xa0 Abidjan"},
        {L"\u20ac", "\xe2\x82\xac"},
        {L"\U0001F600", "\xf0\x9f\x98\x80"},
        {std::wstring(L"a") + wchar_t(0xD800) + L"b", ""},
        {std::wstring(1, wchar_t(0xDC00)), ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(convertirUtf16EnUtf8(c.entree.c_str()), c.attendu);
    EXPECT_EQ(convertirUtf16EnUtf8(nullptr), "");
}

TEST(ConversionWindows, ArgumentCoupeA32767Unites)
{
    const std::wstring long_(40000, L'\u00e9');
    const std::string converti = convertirUtf16EnUtf8(long_.c_str());
    EXPECT_EQ(converti.size(), 32767u * 2);

    // A surrogate pair across the cut leaves an unpaired high surrogate.
    std::wstring paire(32766, L'x');
    paire += L"\U0001F600";
    EXPECT_EQ(convertirUtf16EnUtf8(paire.c_str()), "");
}

TEST(LigneCommandeWindows, DecoupageEtConversion)
{
    struct Cas {
        std::wstring ligne;
        std::vector<std::string> attendu;
    };
    const Cas cas[] = {
        {L"C:\\Corvelle\\corvelle_desktop.exe", {}},
        {L"\"C:\\Program Files\\Corvelle\\corvelle_desktop.exe\" --langue fr", {"--langue", "fr"}},
        {L"prog \"deux mots\" \u00e9t\u00e9 \"\"", {"deux mots", "\xc3\xa9t\xc3\xa9", ""}},
        {L"prog a\\\"b c", {"a\"b", "c"}},
        {std::wstring(L"prog x") + wchar_t(0xD800) + L" fin", {"", "fin"}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(decouperLigneCommande(c.ligne.c_str()), c.attendu) << std::string(c.ligne.begin(), c.ligne.end());
}
