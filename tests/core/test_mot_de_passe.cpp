/*
 * Exercises password refusal, hashing, verification and cost reading against one another, without
 * a database or fixture. The text refusMotDePasse returns for an input must equal the message
 * hacherMotDePasse throws for it, and an empty text means the password must hash and then verify.
 */
#include "core/session/mot_de_passe.h"
#include "core/donnees/erreur_metier.h"

#include <gtest/gtest.h>

TEST(MotDePasse, Bcrypt2yVerifie)
{
    const QString h = hacherMotDePasse(QStringLiteral("Sécurité 2026!"), 4);
    EXPECT_TRUE(h.startsWith(QStringLiteral("$2y$04$")));
    // A bcrypt text has a fixed length: 7 characters of prefix and cost, 22 of salt and 31 of
    // digest make 60.
    EXPECT_EQ(h.size(), 60);
    EXPECT_TRUE(verifierMotDePasse(QStringLiteral("Sécurité 2026!"), h));
    EXPECT_FALSE(verifierMotDePasse(QStringLiteral("sécurité 2026!"), h));
    // A stored value that is no hash, or a null one, gives false rather than an exception.
    EXPECT_FALSE(verifierMotDePasse(QStringLiteral("x"), QStringLiteral("pas un hachage")));
    EXPECT_FALSE(verifierMotDePasse(QStringLiteral("x"), QString()));
    // A hash written by the web edition ("$2y$10$…" of "password").
    EXPECT_TRUE(verifierMotDePasse(QStringLiteral("password"),
                                   QStringLiteral("$2y$10$92IXUNpkjO0rOQ5byMi.Ye4oKoEa3Ro9llC/.og/at2.uheWG/igi")));
}

TEST(MotDePasseRefus, TropLongOuCaractereNul)
{
    const QString soixanteDouze(72, u'a');
    const QString accents = QString(36, QChar(0x00E9)); // 72 bytes in UTF-8
    struct Cas { QString motDePasse; QString refus; };
    const QString tropLong = QStringLiteral("Le mot de passe est trop long (72 caractères maximum).");
    const QString nul = QStringLiteral("Le mot de passe ne peut pas contenir de caractère nul.");
    // The limit counts UTF-8 bytes, beyond which bcrypt ignores input: 36 accented letters fill 72
    // bytes and pass, while one more letter makes 73 bytes in only 37 characters and is refused.
    const Cas cas[] = {
        {soixanteDouze, {}},
        {accents, {}},
        {soixanteDouze + u'a', tropLong},
        {accents + u'a', tropLong},
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), nul},
        {QString(QChar(0)), nul},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(refusMotDePasse(c.motDePasse), c.refus) << c.motDePasse.size();
        if (c.refus.isEmpty()) {
            EXPECT_TRUE(verifierMotDePasse(c.motDePasse, hacherMotDePasse(c.motDePasse, 4)));
        } else {
            try {
                hacherMotDePasse(c.motDePasse, 4);
                // Reached only when hashing returned normally, so a missing exception cannot pass
                // unnoticed.
                ADD_FAILURE() << "haché : " << c.motDePasse.size();
            } catch (const ErreurMetier& e) {
                EXPECT_EQ(e.message(), c.refus);
            }
        }
    }
    // A password cut at a NUL never matches the hash of what comes before it.
    EXPECT_FALSE(verifierMotDePasse(QStringLiteral("ab") + QChar(0) + QStringLiteral("zz"), hacherMotDePasse(QStringLiteral("ab"), 4)));
    EXPECT_EQ(coutDuHache(QStringLiteral("$2y$10$abcdefghijklmnopqrstuv")), 10);
    EXPECT_EQ(coutDuHache(QStringLiteral("$2a$04$x")), 4);
    EXPECT_EQ(coutDuHache(QStringLiteral("md5$x")), -1);
    EXPECT_EQ(coutDuHache(QString()), -1);
}
