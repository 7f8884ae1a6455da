/*
 * Checks cash movements, their cancellation, the one-time pay-out of a document and the numbering
 * of documents per store, by running the functions against a test database and reading the rows
 * back in SQL. Recording a movement leaves the balance alone, while cancelling and paying out
 * change it, so the expected balances depend on which function ran before. Calls go through a
 * transaction, and refusals are compared by their message. The last two tests also race two
 * connections on the same work.
 */
#include "accounting/base_comptable_test.h"
#include "core/donnees/numero_document.h"
#include "accounting/services/mouvements_tresorerie.h"

#include "core/donnees/outils_service.h"

#include <QRegularExpression>
#include <thread>

namespace {

class TresorerieTest : public BaseComptableTest {
protected:
    template <class F> static auto dans(F&& f) { return base().transaction(f); }
    static qint64 fonds(const QString& table, double solde)
    {
        return inserer(QStringLiteral("INSERT INTO %1 (solde_actuel) VALUES (:s)").arg(table), {{"s", solde}});
    }
    static double solde(const QString& table, qint64 id)
    {
        return lireDecimal(texte(QStringLiteral("SELECT solde_actuel FROM %1 WHERE id = :i").arg(table), {{"i", id}}));
    }
    // The safe's id comes first, the counter's second, and either may be null. Each row gets
    // reference 3 of type Depense, which the cancellation by reference later searches for.
    static qint64 mouvement(std::optional<qint64> coffre, std::optional<qint64> guichet, const QString& sens, double montant)
    {
        return dans([&](ConnexionTransaction& cx) {
            return enregistrerMouvementTresorerie(cx, coffre, guichet, "motif", sens, "versement", montant, 0, utilisateurActuel(),
                                                  {.referenceId = 3, .referenceType = QStringLiteral("Depense")});
        });
    }
};

TEST_F(TresorerieTest, EnregistrementEtSoldes)
{
    const qint64 g = fonds("guichets", 100);
    const qint64 session = inserer("INSERT INTO sessions_guichet (guichet_id, statut) VALUES (:g, 'ouverte')", {{"g", g}});
    const qint64 m = mouvement(std::nullopt, g, "entree", 50);
    EXPECT_EQ(texte("SELECT session_guichet_id FROM mouvements_tresorerie WHERE id = :i", {{"i", m}}), QString::number(session));
    EXPECT_TRUE(texte("SELECT reference FROM mouvements_tresorerie WHERE id = :i", {{"i", m}})
                    .contains(QRegularExpression("^MVT-\\d{6}-[A-Z0-9]{6}$")));
    EXPECT_DOUBLE_EQ(solde("guichets", g), 100) << "the writer never changes a balance";
    // The first session is still open, so this shows that one pending session is enough to block
    // the counter.
    inserer("INSERT INTO sessions_guichet (guichet_id, statut) VALUES (:g, 'en_attente_validation')", {{"g", g}});
    EXPECT_TRUE(refus([&] { mouvement(std::nullopt, g, "entree", 5); }).startsWith("Ce guichet a un point en attente"));
    EXPECT_EQ(texte("SELECT COUNT(*) FROM mouvements_tresorerie"), "1");
    EXPECT_THROW(dans([](ConnexionTransaction& cx) { return lireSolde(cx, "users; DROP TABLE x", 1); }), std::invalid_argument);
    dans([&](ConnexionTransaction& cx) {
        // A missing row reads as 0 instead of failing, which is why checking 1 against counter
        // 9999 reports a short balance and not an unknown counter.
        EXPECT_DOUBLE_EQ(lireSolde(cx, "guichets", 9999), 0);
        // The limit is inclusive: 100 out of 100 passes, 100.01 does not.
        verifierSolde(cx, "guichets", g, 100);
        EXPECT_EQ(refus([&] { verifierSolde(cx, "guichets", g, 100.01); }), "Solde insuffisant pour effectuer cette opération.");
        EXPECT_EQ(refus([&] { verifierSolde(cx, "guichets", 9999, 1); }), "Solde insuffisant pour effectuer cette opération.");
    });
}

TEST_F(TresorerieTest, Annulations)
{
    const qint64 coffre = fonds("coffres_forts", 4000);
    // Only recorded, so the safe still holds 4000. Cancelling it would have to take 10000 out,
    // hence the refusal below.
    const qint64 entree = mouvement(coffre, std::nullopt, "entree", 10000);
    auto annuler = [](qint64 id) {
        return base().transaction([&](ConnexionTransaction& cx) { return annulerMouvementTresorerie(cx, id, "erreur", utilisateurActuel()); });
    };
    EXPECT_EQ(refus([&] { annuler(entree); }), "Solde insuffisant pour effectuer cette opération.");
    const qint64 sortie = mouvement(coffre, std::nullopt, "sortie", 500);
    // Cancelling a withdrawal puts the money back: 4000 + 500 = 4500. The new row has the opposite
    // direction, points to the row it cancels and stores the resulting balance.
    const qint64 contre = annuler(sortie);
    EXPECT_DOUBLE_EQ(solde("coffres_forts", coffre), 4500);
    EXPECT_EQ(texte("SELECT CONCAT(sens, ' ', type, ' ', mouvement_annule_id, ' ', solde_apres) FROM mouvements_tresorerie WHERE "
                    "id = :i",
                    {{"i", contre}}),
              QStringLiteral("entree espece_annulee %1 4500.00").arg(sortie));
    EXPECT_EQ(refus([&] { annuler(sortie); }), "Ce mouvement a déjà été annulé.");
    EXPECT_EQ(refus([&] { annuler(999999); }), "Mouvement introuvable.");
    // Counter and safe on one movement: the counter's balance is restored, both ids are carried.
    const qint64 g = fonds("guichets", 0);
    const qint64 double_ = mouvement(coffre, g, "sortie", 70);
    const qint64 c2 = annuler(double_);
    EXPECT_DOUBLE_EQ(solde("guichets", g), 70);
    EXPECT_DOUBLE_EQ(solde("coffres_forts", coffre), 4500);
    EXPECT_EQ(texte("SELECT CONCAT(coffre_fort_id, '-', guichet_id) FROM mouvements_tresorerie WHERE id = :i", {{"i", c2}}),
              QStringLiteral("%1-%2").arg(coffre).arg(g));
    const qint64 orphelin = mouvement(std::nullopt, std::nullopt, "sortie", 1);
    EXPECT_EQ(refus([&] { annuler(orphelin); }), "Ce mouvement n'est rattaché à aucune caisse.");
    // The id in g now matches no counter, which is a different refusal from a movement that never
    // had one.
    base().executer("DELETE FROM guichets");
    const qint64 sansCaisse = mouvement(std::nullopt, g, "sortie", 1);
    EXPECT_EQ(refus([&] { annuler(sansCaisse); }), "Caisse introuvable pour ce mouvement.");
    // By reference: only the first valid one; none left gives null.
    base().executer("DELETE FROM mouvements_tresorerie");
    // Two identical rows under the same reference, so that each call can be seen to cancel just
    // one of them.
    mouvement(coffre, std::nullopt, "sortie", 10);
    mouvement(coffre, std::nullopt, "sortie", 10);
    auto parReference = [] {
        return base().transaction(
            [](ConnexionTransaction& cx) { return annulerMouvementReference(cx, "doublon", 3, "Depense", utilisateurActuel()); });
    };
    EXPECT_TRUE(parReference());
    EXPECT_EQ(texte("SELECT COUNT(*) FROM mouvements_tresorerie WHERE statut = 'annule'"), "1");
    EXPECT_TRUE(parReference());
    // Both originals are cancelled and the counter-entries do not qualify, so nothing is left to
    // cancel.
    EXPECT_EQ(parReference(), std::nullopt);
}

TEST_F(TresorerieTest, DecaissementUnique)
{
    const qint64 coffre = fonds("coffres_forts", 1000);
    auto payer = [&](BaseDonnees& b) {
        return b.transaction([&](ConnexionTransaction& cx) {
            return decaisserUneFois(cx, {true, coffre}, "Dépense 12", 12, "Depense", utilisateurActuel(), 300);
        });
    };
    const qint64 m = payer(base());
    // The repeat returns the first movement's id without paying: 1000 - 300 = 700, not 400.
    EXPECT_EQ(payer(base()), m);
    EXPECT_DOUBLE_EQ(solde("coffres_forts", coffre), 700);
    base().transaction([&](ConnexionTransaction& cx) { annulerMouvementTresorerie(cx, m, "erreur", utilisateurActuel()); });
    // The cancellation returned the 300, and the repeat finds the cancelled row and leaves the
    // balance at 1000.
    EXPECT_EQ(payer(base()), m) << "a cancelled pay-out is not paid again";
    EXPECT_DOUBLE_EQ(solde("coffres_forts", coffre), 1000);
    // Two workstations paying one document at once: one pay-out.
    base().executer("DELETE FROM mouvements_tresorerie");
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // A deadlock may roll back one of the two transactions; the retry replays the whole
        // pay-out, including the check for an existing one.
        reessayerSiInterblocage([&] { payer(b); });
        return QString();
    });
    EXPECT_EQ(r, (QStringList{"", ""}));
    EXPECT_EQ(texte("SELECT COUNT(*) FROM mouvements_tresorerie WHERE type = 'depense'"), "1");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", coffre), 700);
}

TEST_F(TresorerieTest, NumerosDeDocumentEtCodes)
{
    auto numero = [](const QString& magasin, const QString& prefixe, const QString& table) {
        return base().transaction([&](ConnexionTransaction& cx) {
            const QString n = numeroDocument(cx, magasin, prefixe, table);
            cx.executer(QStringLiteral("INSERT INTO %1 (numero, code_magasin) VALUES (:n, :m)").arg(table),
                        {{"n", n}, {"m", magasin}});
            return n;
        });
    };
    EXPECT_EQ(numero("MAG001", "MVT", "mouvements"), "MVT00000001");
    // Rows and counters both go, so the next number can only come from the rows inserted below.
    base().executer("DELETE FROM mouvements");
    base().executer("DELETE FROM compteurs_documents");
    base().executer("INSERT INTO mouvements (numero, code_magasin) VALUES ('MVT00000041', 'MAG001'), ('MVT00000090', 'MAG002'), "
                    "('MVTABC', 'MAG003'), ('VTD99999999', 'MAG001')");
    // Store MAG001 continues from its own 41, not from the 90 of MAG002.
    EXPECT_EQ(numero("MAG001", "MVT", "mouvements"), "MVT00000042");
    EXPECT_EQ(numero("MAG001", "MVT", "mouvements"), "MVT00000043");
    // MVTABC has no numeric part, so MAG003 starts at 1.
    EXPECT_EQ(numero("MAG003", "MVT", "mouvements"), "MVT00000001");
    // Eight digits are a minimum width: 99999999 + 1 gives nine digits rather than wrapping.
    EXPECT_EQ(numero("MAG001", "VTD", "mouvements"), "VTD100000000");
    EXPECT_THROW(numero("MAG001", "X", "users"), std::invalid_argument);
    base().transaction([](ConnexionTransaction& cx) {
        const CodesSocieteMagasin c = lireCodesSocieteMagasin(cx);
        EXPECT_EQ(c.codeSociete, "SOC001");
        EXPECT_EQ(c.codeMagasin, "MAG001");
    });
    // Two workstations numbering one store's table at once never share a number.
    base().executer("DELETE FROM mouvements");
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        for (int i = 0; i < 10; ++i)
            reessayerSiInterblocage([&] {
                b.transaction([&](ConnexionTransaction& cx) {
                    cx.executer("INSERT INTO mouvements (numero, code_magasin) VALUES (:n, 'MAG009')",
                                {{"n", numeroDocument(cx, "MAG009", "DEM", "mouvements")}});
                });
            });
        return QString();
    });
    EXPECT_EQ(r, (QStringList{"", ""}));
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT numero) FROM mouvements WHERE code_magasin = 'MAG009'"), "20");
    // 20 distinct numbers with 20 as the highest means 1 to 20 without a gap. The zero padding
    // makes the text maximum the numeric one.
    EXPECT_EQ(texte("SELECT MAX(numero) FROM mouvements WHERE code_magasin = 'MAG009'"), "DEM00000020");
}

} // namespace
