#pragma once

#include <cstddef>
#include <string>

// An argument is read up to its first null unit, at most this many UTF-16 units.
inline constexpr std::size_t longueurMaxArgument = 32767;

// Converts `unites` UTF-16 units to UTF-8, with the conventions of
// WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS): with no output buffer
// the size needed is returned; 0 means failure (an unpaired surrogate, or a
// buffer too small).
using FonctionVersUtf8 = int (*)(const char16_t* source, int unites, char* sortie, int tailleSortie);

// Number of units before the first null unit, at most longueurMaxArgument.
std::size_t longueurUtf16Bornee(const char16_t* texte);

// UTF-16 text (or none) to UTF-8: empty when there is no text, when the
// conversion gives no size or when it fails.
std::string convertirUtf16EnUtf8(const char16_t* texte, FonctionVersUtf8 convertir);

// Strict converter of our own with the same conventions, for systems without
// WideCharToMultiByte.
int encoderUtf8Strict(const char16_t* source, int unites, char* sortie, int tailleSortie);
