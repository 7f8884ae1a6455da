// The program's resources (icon 101, manifest, version) and the theme read
// from the registry.
#include "plateforme/ressources_programme.h"
#include "plateforme/theme_fenetre_win.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A null module means the running executable, so the version test examines the test program
// itself.
std::wstring cheminProgramme()
{
    wchar_t chemin[MAX_PATH]{};
    GetModuleFileNameW(nullptr, chemin, MAX_PATH);
    return chemin;
}

std::wstring valeurVersion(const std::vector<char>& bloc, const wchar_t* nom)
{
    // The block name is a language and a code page in hexadecimal: 040c is French and 04b0 is
    // 1200, Unicode. It must match the block in the resource, or every lookup returns the absent
    // marker.
    std::wstring requete = std::wstring(L"\\StringFileInfo\\040c04b0\\") + nom;
    wchar_t* valeur = nullptr;
    UINT taille = 0;
    if (!VerQueryValueW(bloc.data(), requete.c_str(), reinterpret_cast<void**>(&valeur), &taille) || !valeur)
        return L"(absent)";
    // The pointer found by VerQueryValueW lies inside bloc and is not freed. Returning a string
    // copies the text, so it remains valid after bloc is gone.
    return std::wstring(valeur);
}

// Puts the theme value back as it was when the test ends.
class ValeurThemeSauvee {
public:
    // Reads the value with the function under test. The result is empty when that function finds
    // no DWORD.
    ValeurThemeSauvee() { avant_ = lireAppsUseLightTheme(); }
    // Runs even when an ASSERT ends the test early. A saved number is written back; an empty one
    // means the value is deleted.
    ~ValeurThemeSauvee()
    {
        if (avant_)
            ecrireDword(*avant_);
        else
            effacer();
    }
    static void ecrireDword(DWORD v)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, cleThemePersonnalisation, valeurThemeApplications, REG_DWORD, &v, sizeof(v));
    }
    static void ecrireTexte(const wchar_t* t)
    {
        // The size is in bytes and includes the terminating zero: a one-character text takes (1 +
        // 1) * 2 = 4 bytes.
        RegSetKeyValueW(HKEY_CURRENT_USER, cleThemePersonnalisation, valeurThemeApplications, REG_SZ, t,
                        DWORD((wcslen(t) + 1) * sizeof(wchar_t)));
    }
    // Deletes the value only; the key and its other values stay.
    static void effacer() { RegDeleteKeyValueW(HKEY_CURRENT_USER, cleThemePersonnalisation, valeurThemeApplications); }

private:
    std::optional<std::uint32_t> avant_;
};

} // namespace

TEST(RessourcesProgramme, Icone101)
{
    // Each size is loaded on its own, and the failure message gives the side in pixels.
    for (int cote : {16, 32, 48, 256}) {
        HANDLE icone = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ICONE_PROGRAMME), IMAGE_ICON, cote,
                                  cote, LR_DEFAULTCOLOR);
        EXPECT_NE(icone, nullptr) << cote;
        // An icon loaded without the shared flag belongs to the caller, so it must be destroyed.
        if (icone)
            DestroyIcon(static_cast<HICON>(icone));
    }
}

TEST(RessourcesProgramme, Version)
{
    const std::wstring chemin = cheminProgramme();
    DWORD inutile = 0;
    // A size of 0 means the program has no version resource, and there would be nothing to read.
    const DWORD taille = GetFileVersionInfoSizeW(chemin.c_str(), &inutile);
    ASSERT_GT(taille, 0u);
    // Must outlive every query below, since the values found are pointers into it.
    std::vector<char> bloc(taille);
    ASSERT_TRUE(GetFileVersionInfoW(chemin.c_str(), 0, taille, bloc.data()));

    EXPECT_EQ(valeurVersion(bloc, L"FileVersion"), L"1.2.5+10");
    EXPECT_EQ(valeurVersion(bloc, L"ProductVersion"), L"1.2.5+10");
    EXPECT_EQ(valeurVersion(bloc, L"FileDescription"), L"corvelle_desktop");
    EXPECT_EQ(valeurVersion(bloc, L"InternalName"), L"corvelle_desktop");
    EXPECT_EQ(valeurVersion(bloc, L"ProductName"), L"corvelle_desktop");
    EXPECT_EQ(valeurVersion(bloc, L"OriginalFilename"), L"corvelle_desktop.exe");

    VS_FIXEDFILEINFO* fixe = nullptr;
    UINT n = 0;
    // The root path returns the fixed binary block, which is separate from the text values checked
    // above.
    ASSERT_TRUE(VerQueryValueW(bloc.data(), L"\\", reinterpret_cast<void**>(&fixe), &n));
    // Each DWORD packs two 16-bit numbers: 1.2 is (1 << 16) | 2 = 65538, and 5 with build 10 is (5
    // << 16) | 10 = 327690. Together they must agree with the text 1.2.5+10.
    EXPECT_EQ(fixe->dwFileVersionMS, DWORD((1 << 16) | 2));
    EXPECT_EQ(fixe->dwFileVersionLS, DWORD((5 << 16) | 10));
    EXPECT_EQ(fixe->dwFileType, DWORD(VFT_APP));
}

TEST(RessourcesProgramme, Manifeste)
{
    // Type 24 is RT_MANIFEST, and id 1 is the one the loader uses for an executable.
    HRSRC ressource = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(ressource, nullptr);
    const char* texte = static_cast<const char*>(LockResource(LoadResource(nullptr, ressource)));
    // Resource data has no guaranteed terminating zero, so the length must come from
    // SizeofResource.
    const std::string manifeste(texte, SizeofResource(nullptr, ressource));
    // These are exact text searches, so a change of spacing or attribute order in the manifest
    // also fails the test.
    EXPECT_NE(manifeste.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2"),
              std::string::npos);
    EXPECT_NE(manifeste.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    EXPECT_NE(manifeste.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);

    // The loader applied it: the process is per-monitor DPI aware.
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST(ThemeFenetre, ValeurDuRegistre)
{
    // Must come before the first write, or the user's own setting would be lost.
    ValeurThemeSauvee sauvegarde;
    ValeurThemeSauvee::ecrireDword(0);
    EXPECT_EQ(lireAppsUseLightTheme(), std::optional<std::uint32_t>(0));
    ValeurThemeSauvee::ecrireDword(1);
    EXPECT_EQ(lireAppsUseLightTheme(), std::optional<std::uint32_t>(1));
    // Only a DWORD is read.
    ValeurThemeSauvee::ecrireTexte(L"0");
    // The text "0" is rejected, not converted to the number 0.
    EXPECT_EQ(lireAppsUseLightTheme(), std::nullopt);
    ValeurThemeSauvee::effacer();
    EXPECT_EQ(lireAppsUseLightTheme(), std::nullopt);

    // Applying it never fails, with or without the value.
    HWND h = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(h, nullptr);
    // First call with the value deleted just above; the second follows after 0 has been written.
    // The test only requires that both return.
    appliquerThemeFenetre(h);
    ValeurThemeSauvee::ecrireDword(0);
    appliquerThemeFenetre(h);
    DestroyWindow(h);
}
