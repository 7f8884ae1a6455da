#pragma once

#include <string>
#include <vector>

// UTF-16 text (or none) to UTF-8 through WideCharToMultiByte(CP_UTF8,
// WC_ERR_INVALID_CHARS): empty on an unpaired surrogate.
std::string convertirUtf16EnUtf8(const wchar_t* texte);

// The arguments of a command line, without the program's own path, in UTF-8;
// an argument that does not convert stays as an empty text.
std::vector<std::string> decouperLigneCommande(const wchar_t* ligne);

// The program's arguments (GetCommandLineW).
std::vector<std::string> lireArgumentsLigneCommande();
