/*
 * Hashes passwords with bcrypt through crypt.h and checks them against stored hashes.
 * refusMotDePasse sets what may be hashed, hacherMotDePasse applies it before drawing a salt, and
 * verifierMotDePasse recomputes a hash from the stored one and compares the two. coutDuHache reads
 * the cost by position, without hashing.
 */
#include "core/session/mot_de_passe.h"

#include "core/donnees/erreur_metier.h"

#include <crypt.h>
#include <cstring>
#include <memory>
#include <stdexcept>

QString refusMotDePasse(const QString& motDePasse)
{
    if (motDePasse.contains(QChar(0)))
        return QStringLiteral("Le mot de passe ne peut pas contenir de caractère nul.");
    // Counted in UTF-8 bytes: 36 letters é make 72 and pass, 37 make 74 and are refused.
    if (motDePasse.toUtf8().size() > octetsMaxMotDePasse)
        return QStringLiteral("Le mot de passe est trop long (%1 caractères maximum).").arg(octetsMaxMotDePasse);
    return {};
}

QString hacherMotDePasse(const QString& motDePasse, int cout)
{
    if (const QString refus = refusMotDePasse(motDePasse); !refus.isEmpty())
        throw ErreurMetier(refus);
    char sel[CRYPT_GENSALT_OUTPUT_SIZE];
    // A null source with length 0 lets the library draw the random bytes itself. A cost bcrypt
    // does not know, such as 40, gives null and ends in the exception.
    if (!crypt_gensalt_rn("$2y$", static_cast<unsigned long>(cout), nullptr, 0, sel, sizeof sel))
        throw std::runtime_error("Génération du sel impossible");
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
    if (!hache.startsWith(QLatin1String("$2")) || motDePasse.contains(QChar(0)))
        return false;
    auto donnees = std::make_unique<crypt_data>();
    std::memset(donnees.get(), 0, sizeof(crypt_data));
    const QByteArray clair = motDePasse.toUtf8(), reference = hache.toLatin1();
    // The stored hash serves as the setting: crypt_rn takes the prefix, cost and salt from it, so
    // the same password gives the same text.
    const char* h = crypt_rn(clair.constData(), reference.constData(), donnees.get(), sizeof(crypt_data));
    // bcrypt reads 72 bytes: what is typed beyond them would be ignored, so such a password never matches
    // (its hash is still computed, at the same cost as any other attempt).
    if (!h || h[0] == '*' || clair.size() > octetsMaxMotDePasse)
        return false;
    const size_t n = std::strlen(h);
    if (n != size_t(reference.size()))
        return false;
    unsigned char diff = 0; // constant-time comparison
    for (size_t i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(h[i] ^ reference[qsizetype(i)]);
    return diff == 0;
}

int coutDuHache(const QString& hache)
{
    // "$2y$" then two digits and "$".
    if (hache.size() < 7 || !hache.startsWith(QLatin1String("$2")) || hache.at(3) != u'$' || hache.at(6) != u'$')
        return -1;
    bool ok = false;
    // In "$2y$12$" the cost stands at positions 4 and 5, between the dollars tested above.
    const int cout = hache.mid(4, 2).toInt(&ok);
    return ok ? cout : -1;
}
