/*
 * Hashes passwords with a fresh bcrypt salt and checks one by hashing it again under the stored
 * hash's own settings.
 */
#include "core/mot_de_passe.h"

#include <crypt.h>
#include <cstring>
#include <memory>
#include <stdexcept>

QString hacherMotDePasse(const QString& motDePasse, int cout)
{
    char sel[CRYPT_GENSALT_OUTPUT_SIZE];
    // With no random bytes supplied, the library draws the salt from the system.
    if (!crypt_gensalt_rn("$2y$", static_cast<unsigned long>(cout), nullptr, 0, sel, sizeof sel))
        throw std::runtime_error("Génération du sel impossible");
    // crypt_data is large, hence the heap; h points into it, so it must live until the result is
    // copied.
    auto donnees = std::make_unique<crypt_data>();
    std::memset(donnees.get(), 0, sizeof(crypt_data));
    const QByteArray clair = motDePasse.toUtf8();
    const char* h = crypt_rn(clair.constData(), sel, donnees.get(), sizeof(crypt_data));
    if (!h || h[0] == '*')
        throw std::runtime_error("Hachage du mot de passe impossible");
    return QString::fromLatin1(h);
}

bool verifierMotDePasse(const QString& motDePasse, const QString& hache)
{
    if (!hache.startsWith(QLatin1String("$2")))
        return false;
    auto donnees = std::make_unique<crypt_data>();
    std::memset(donnees.get(), 0, sizeof(crypt_data));
    const QByteArray clair = motDePasse.toUtf8(), reference = hache.toLatin1();
    // The stored hash serves as the setting: its cost and salt are reused, so hashes made with
    // another cost still verify.
    const char* h = crypt_rn(clair.constData(), reference.constData(), donnees.get(), sizeof(crypt_data));
    if (!h || h[0] == '*')
        return false;
    const size_t n = std::strlen(h);
    // Equal lengths keep the loop below within both texts.
    if (n != size_t(reference.size()))
        return false;
    unsigned char diff = 0; // constant-time comparison
    for (size_t i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(h[i] ^ reference[qsizetype(i)]);
    return diff == 0;
}
