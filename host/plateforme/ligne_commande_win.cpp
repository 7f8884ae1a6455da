/*
 * Splits the process's command line by the Windows quoting rules and returns the arguments after
 * the program name as UTF-8. Each one goes through the shared two-call conversion, with
 * WideCharToMultiByte as its converter.
 */
#include "plateforme/ligne_commande_win.h"

#include "noyau/conversion_utf8.h"

#include <windows.h>
#include <shellapi.h>

// The pointer casts between the two character types below rely on this.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

namespace {

int versUtf8Windows(const char16_t* source, int unites, char* sortie, int tailleSortie)
{
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, reinterpret_cast<const wchar_t*>(source), unites, sortie,
                               tailleSortie, nullptr, nullptr);
}

} // namespace

std::string convertirUtf16EnUtf8(const wchar_t* texte)
{
    return convertirUtf16EnUtf8(reinterpret_cast<const char16_t*>(texte), versUtf8Windows);
}

std::vector<std::string> decouperLigneCommande(const wchar_t* ligne)
{
    int nombre = 0;
    wchar_t** arguments = CommandLineToArgvW(ligne, &nombre);
    if (!arguments)
        return {};
    std::vector<std::string> resultat;
    // Index 0 is the program name. An argument that cannot be converted stays in the list as an
    // empty string, so later ones keep their position.
    for (int i = 1; i < nombre; ++i)
        resultat.push_back(convertirUtf16EnUtf8(arguments[i]));
    // The pointers and their strings are one block, released by a single call.
    LocalFree(arguments);
    return resultat;
}

std::vector<std::string> lireArgumentsLigneCommande()
{
    return decouperLigneCommande(GetCommandLineW());
}
