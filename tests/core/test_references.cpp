/*
 * Checks the helpers that guard references between tables, against the test base. The first test
 * runs verifierReferenceExiste through the pool and inside a transaction, on a missing, a present
 * and an absent id. The second reads which columns name a customer, then has supprimerReference
 * refuse wrong column names and checks that the row is still there.
 */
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
    // Gives the text of the ErreurMetier that `f` throws, or an empty string when it throws
    // nothing. Another exception type passes through and fails the test.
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
    // No id at all is accepted like an existing one: an optional reference may be left out.
    EXPECT_TRUE(message([&] { verifierReferenceExiste(base(), QStringLiteral("devises"), std::nullopt, QStringLiteral("Devise")); }).isEmpty());
    base().transaction([&](ConnexionTransaction& cx) {
        EXPECT_EQ(message([&] { verifierReferenceExiste(cx, QStringLiteral("devises"), id + 1000, QStringLiteral("Devise")); }),
                  QStringLiteral("Devise introuvable."));
    });
    // A backtick would close a quoted table name, so the name is refused with
    // std::invalid_argument, not with the ErreurMetier of a missing row.
    EXPECT_THROW(verifierReferenceExiste(base(), QStringLiteral("devises` WHERE 1 --"), id, QStringLiteral("Devise")), std::invalid_argument);
}

// What names a customer is read from the schema; an unknown table, a mistyped dependant or a list naming what does
// not name the record is an error, never 0.
TEST_F(VerificationReferenceTest, DependantsLusDuSchema)
{
    QStringList clients;
    for (const Dependant& d : dependantsDe(QStringLiteral("clients")))
        clients << d.cle();
    // Looked up one by one, so a new column naming clients does not break the test.
    // im_biens.proprietaire_id is found although its name does not say clients.
    for (const char* attendu : {"ventes.client_id", "paiements_clients.client_id", "devis.client_id", "im_locations.client_id",
                                "reservations.client_id", "projets.client_id", "im_biens.proprietaire_id"})
        EXPECT_TRUE(clients.contains(QString::fromLatin1(attendu))) << attendu;
    EXPECT_FALSE(clients.contains(QStringLiteral("ventes.user_id")));
    EXPECT_THROW(dependantsDe(QStringLiteral("clientz")), std::logic_error);

    const qint64 c = base().transaction([](ConnexionTransaction& cx) {
        return cx.executer(QStringLiteral("INSERT INTO clients (nom, codeClient) VALUES ('Awa', 'CLI-DEP')")).dernierIdInsere;
    });
    base().transaction([&](ConnexionTransaction& cx) {
        // Both refusals are caught inside the lambda, so this transaction commits: the row found
        // afterwards was spared by supprimerReference itself, not by a rollback.
        EXPECT_THROW(supprimerReference(cx, QStringLiteral("clients"), c, QStringLiteral("Client introuvable."),
                                        [](const Ligne&, const Dependances& d) { d.n(QStringLiteral("ventes.clien_id")); }),
                     std::logic_error);
        EXPECT_THROW(supprimerReference(cx, QStringLiteral("clients"), c, QStringLiteral("Client introuvable."),
                                        [](const Ligne&, const Dependances&) {}, Suppression::Definitive,
                                        {QStringLiteral("ventes.user_id")}),
                     std::logic_error);
    });
    EXPECT_EQ(base().requete(QStringLiteral("SELECT id FROM clients WHERE id = :i"), {{"i", c}}).size(), 1);
    base().executer(QStringLiteral("DELETE FROM clients WHERE id = :i"), {{"i", c}});
}

} // namespace
