/*
 * Turns UTF-16 text into UTF-8 by calling a supplied converter twice: once to measure, once to
 * fill a string of exactly that size. The text is first cut at its null or at the length limit, so
 * the converter gets an explicit count and no terminator ends up in the result. The strict encoder
 * at the end follows the same two-call contract and can be passed in as that converter.
 */
#include "noyau/conversion_utf8.h"

#include <cstdint>

std::size_t longueurUtf16Bornee(const char16_t* texte)
{
    std::size_t n = 0;
    // The limit is tested first, so the unit at index longueurMaxArgument is not read.
    while (n < longueurMaxArgument && texte[n] != u'\0')
        ++n;
    return n;
}

std::string convertirUtf16EnUtf8(const char16_t* texte, FonctionVersUtf8 convertir)
{
    if (!texte)
        return {};
    const int unites = static_cast<int>(longueurUtf16Bornee(texte));
    const int taille = convertir(texte, unites, nullptr, 0);
    // Empty text measures 0 and ends here too, just like a failed conversion.
    if (taille <= 0)
        return {};
    std::string resultat(static_cast<std::size_t>(taille), '\0');
    if (convertir(texte, unites, resultat.data(), taille) == 0)
        return {};
    return resultat;
}

int encoderUtf8Strict(const char16_t* source, int unites, char* sortie, int tailleSortie)
{
    int taille = 0;
    auto ecrire = [&](std::uint8_t octet) {
        // Without a buffer the bytes are only counted, so measuring and writing share one path and
        // agree on the size.
        if (sortie) {
            if (taille >= tailleSortie)
                return false;
            sortie[taille] = static_cast<char>(octet);
        }
        ++taille;
        return true;
    };
    for (int i = 0; i < unites; ++i) {
        std::uint32_t c = source[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= unites || source[i + 1] < 0xDC00 || source[i + 1] > 0xDFFF)
                return 0;
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // low half is consumed here too, hence the extra step of i.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(source[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return 0;
        }
        bool ok;
        if (c < 0x80) {
            ok = ecrire(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            ok = ecrire(0xC0 | (c >> 6)) && ecrire(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            ok = ecrire(0xE0 | (c >> 12)) && ecrire(0x80 | ((c >> 6) & 0x3F)) && ecrire(0x80 | (c & 0x3F));
        } else {
            ok = ecrire(0xF0 | (c >> 18)) && ecrire(0x80 | ((c >> 12) & 0x3F)) && ecrire(0x80 | ((c >> 6) & 0x3F))
                 && ecrire(0x80 | (c & 0x3F));
        }
        if (!ok)
            return 0;
    }
    return taille;
}
