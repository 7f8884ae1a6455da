#include "core/mot_de_passe.h"

#include <gtest/gtest.h>

TEST(MotDePasse, Bcrypt2yVerifie)
{
    const QString h = hacherMotDePasse(QStringLiteral("Sécurité 2026!"), 4);
    EXPECT_TRUE(h.startsWith(QStringLiteral("$2y$04$")));
    EXPECT_EQ(h.size(), 60);
    EXPECT_TRUE(verifierMotDePasse(QStringLiteral("Sécurité 2026!"), h));
    EXPECT_FALSE(verifierMotDePasse(QStringLiteral("sécurité 2026!"), h));
    EXPECT_FALSE(verifierMotDePasse(QStringLiteral("x"), QStringLiteral("pas un hachage")));
    EXPECT_FALSE(verifierMotDePasse(QStringLiteral("x"), QString()));
    // A hash written by the web edition ("$2y$10$…" of "password").
    EXPECT_TRUE(verifierMotDePasse(QStringLiteral("password"),
                                   QStringLiteral("$2y$10$92IXUNpkjO0rOQ5byMi.Ye4oKoEa3Ro9llC/.og/at2.uheWG/igi")));
}
