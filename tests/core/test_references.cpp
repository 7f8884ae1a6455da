#include "core/donnees/references.h"

#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"

namespace {

class VerificationReferenceTest : public TestAvecBase {};

TEST_F(VerificationReferenceTest, LibelleIntrouvableEtNomDeTableFixe)
{
    const qint64 id = base().transaction([](ConnexionTransaction& cx) {
        return cx.executer(QStringLiteral("INSERT INTO devises (symbole, nom) VALUES ('Z', 'Essai')")).dernierIdInsere;
    });
    auto message = [&](auto f) {
        try {
            f();
        } catch (const ErreurMetier& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { verifierReferenceExiste(base(), QStringLiteral("devises"), id + 1000, QStringLiteral("Devise")); }),
              QStringLiteral("Devise introuvable."));
    EXPECT_TRUE(message([&] { verifierReferenceExiste(base(), QStringLiteral("devises"), id, QStringLiteral("Devise")); }).isEmpty());
    EXPECT_TRUE(message([&] { verifierReferenceExiste(base(), QStringLiteral("devises"), std::nullopt, QStringLiteral("Devise")); }).isEmpty());
    base().transaction([&](ConnexionTransaction& cx) {
        EXPECT_EQ(message([&] { verifierReferenceExiste(cx, QStringLiteral("devises"), id + 1000, QStringLiteral("Devise")); }),
                  QStringLiteral("Devise introuvable."));
    });
    EXPECT_THROW(verifierReferenceExiste(base(), QStringLiteral("devises` WHERE 1 --"), id, QStringLiteral("Devise")), std::invalid_argument);
}

} // namespace
