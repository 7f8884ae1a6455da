/*
 * Exercises the expense service on the test database: input checks, the accounting entries and
 * cash movements each payment mode produces, deletions that undo them, and the choice of the
 * holder that pays. Most tests call the service, then read expenses, ledger lines and balances
 * back by SQL, so that a refusal is shown to have written nothing. The last two tests set
 * competing writes on one category against each other, over separate connections. Several tests
 * end by checking the journals.
 */
#include "treasury/base_tresorerie_test.h"
#include "treasury/services/service_depenses.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

namespace {

class DepensesTest : public BaseTresorerieTest {
protected:
    // A new service is built for each call on the shared connection, so nothing can be carried
    // from one call to the next except through the database.
    ServiceDepenses depenses() { return ServiceDepenses(base()); }
    qint64 type(const QString& libelle = "Loyer")
    {
        depenses().creerType(libelle);
        // creerType() returns a message and not an id, so the new category is found as the highest
        // id.
        return lireEntier(texte("SELECT MAX(id) FROM type_depenses"));
    }
};

TEST_F(DepensesTest, Controles)
{
    const qint64 t = type();
    const qint64 c = coffre(1000);
    struct Cas {
        SaisieDepense s;
        QString refus;
    };
    // Builds an otherwise complete input with an existing category and no holder, so that a case
    // differs from a valid one by a single value.
    auto saisie = [&](QString montant, QString date, std::optional<QString> mode = std::nullopt) {
        return SaisieDepense{t, montant, date, mode, std::nullopt, std::nullopt};
    };
    // Some cases look valid at first sight. "0,4" is a positive number, but amounts are rounded to
    // whole units and it becomes 0. "2025-1-05" lacks a digit, while "2025-02-30" is well formed
    // but no such day exists. "Especes" fails because modes are case-sensitive.
    const QList<Cas> cas{
        {SaisieDepense{std::nullopt, "10", "2026-01-05"}, "La catégorie de dépense est requise."},
        {saisie("   ", "2026-01-05"), "Le montant est requis."},
        {saisie("dix", "2026-01-05"), "Le montant doit être un nombre."},
        {saisie("0,4", "2026-01-05"), "Le montant doit être supérieur à 0."},
        {saisie("10", " "), "La date de dépense est requise."},
        {saisie("10", "2025-1-05"), "La date de dépense n'est pas valide."},
        {saisie("10", "2025-02-30"), "La date de dépense n'est pas valide."},
        {saisie("10", "2025-01-05", "Especes"), "Le mode de paiement est invalide."},
        {SaisieDepense{t, "10", "2025-01-05", "banque", 1, c}, "Choisissez soit un coffre-fort, soit un guichet, jamais les deux."},
        {saisie("10", "2025-01-05", "especes"), "Sélectionnez le coffre-fort ou le guichet depuis lequel cette dépense en espèces est payée."},
        {SaisieDepense{9999, "10", "2025-01-05"}, "La catégorie de dépense sélectionnée est invalide."},
        {SaisieDepense{t, "10", "2025-01-05", "banque", 9999, std::nullopt}, "Le guichet sélectionné est invalide."},
        // A cash expense the holder cannot pay is refused whole.
        {SaisieDepense{t, "1001", "2025-01-05", "especes", std::nullopt, c}, "Solde insuffisant pour effectuer cette opération."},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(refus([&] { depenses().enregistrer(k.s); }), k.refus) << k.refus.toStdString();
    // Checked once after all the cases: the last one, 1001 from a safe holding 1000, must leave no
    // expense, no ledger line and an untouched balance.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM depenses"), "0");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables"), "0");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 1000);
    // This input has nothing wrong in it, so the refusal can only come from the missing right.
    connecterComme(9, {});
    EXPECT_EQ(refus([&] { depenses().enregistrer(saisie("10", "2025-01-05")); }), refusDroit);
}

TEST_F(DepensesTest, EcrituresSelonLeMode)
{
    const qint64 t = type();
    const qint64 c = coffre(5000);
    const QString jour = aujourdhui();
    struct Cas {
        std::optional<QString> mode;
        QStringList lignes;
    };
    // The expense account 601000 is debited in each mode that has entries; the mode picks the
    // account credited: 530000 for cash, 512000 for the bank, 401000 on credit. Without a mode, no
    // line is written.
    const QList<Cas> cas{{"especes", {"601000 debit 1001.00", "530000 credit 1001.00"}},
                         {"banque", {"601000 debit 1001.00", "512000 credit 1001.00"}},
                         {"credit", {"601000 debit 1001.00", "401000 credit 1001.00"}},
                         {std::nullopt, {}}};
    for (const Cas& k : cas) {
        // "1 000,50" is rounded to 1001, and the spaces around the date are ignored. The safe is
        // passed in all four cases, though only the cash one may use it.
        const ResultatOperation r = depenses().enregistrer({t, "1 000,50", " " + jour + " ", k.mode, std::nullopt, c});
        EXPECT_EQ(r.message, "Dépense ajoutée avec succès !");
        EXPECT_TRUE(r.details.isEmpty()) << r.details.join("\n").toStdString();
        const qint64 id = lireEntier(texte("SELECT MAX(id) FROM depenses"));
        EXPECT_EQ(lignesDocument("Depense", id), k.lignes) << k.mode.value_or("-").toStdString();
        EXPECT_EQ(texte("SELECT montant FROM depenses WHERE id = :i", {{"i", id}}), "1001");
    }
    // Four expenses of 1001 were recorded, but only the cash one takes money out of the safe,
    // which goes from 5000 to 3999.
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 5000 - 1001);
    EXPECT_EQ(texte("SELECT numero FROM depenses ORDER BY id LIMIT 1"), "DEP00000001");
    // The safe given with the other three modes is dropped and not stored with the expense.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM depenses WHERE coffre_fort_id IS NOT NULL"), "1");

    // Without a fiscal year, the undated-mode expense has no false warning; the others warn.
    base().executer("DELETE FROM exercices_comptables");
    EXPECT_TRUE(depenses().enregistrer({t, "5", jour, std::nullopt, std::nullopt, std::nullopt}).details.isEmpty());
    EXPECT_EQ(depenses().enregistrer({t, "5", jour, "banque", std::nullopt, std::nullopt}).details,
              QStringList({"L'écriture comptable n'a pas été passée : Aucun exercice comptable ne couvre la date du jour."}));
    verifierJournaux();
}

TEST_F(DepensesTest, SuppressionEtTypes)
{
    const qint64 t = type();
    const qint64 c = coffre(5000);
    const QString jour = aujourdhui();
    // Three cash expenses of 100 bring the safe from 5000 to 4700; each deletion below must give
    // its 100 back.
    for (int i = 0; i < 3; ++i)
        depenses().enregistrer({t, "100", jour, "especes", std::nullopt, c});
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 4700);
    EXPECT_EQ(refus([&] { depenses().supprimerType(t); }), "Cette catégorie est utilisée par 3 dépense(s) : elle ne peut pas être supprimée.");
    const Lignes ids = base().requete("SELECT id FROM depenses ORDER BY id");
    const qint64 a = lireEntier(ids[0].valeur(u"id")), b = lireEntier(ids[1].valeur(u"id")), d = lireEntier(ids[2].valeur(u"id"));

    EXPECT_EQ(depenses().supprimer(a).message, "Dépense supprimée avec succès !");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 4800);
    // The ledger keeps its history: the two original lines remain after the expense is gone, and
    // two reversing lines are added.
    EXPECT_EQ(lignesDocument("Depense", a).size(), 4) << "lines and their reversal";
    EXPECT_EQ(refus([&] { depenses().supprimer(a); }), "Dépense introuvable.");

    // One unknown id refuses the whole batch, so b is still there and two expenses remain.
    EXPECT_EQ(refus([&] { depenses().supprimerPlusieurs({b, 9999}); }), "La dépense n° 9999 n'existe pas.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM depenses"), "2");
    EXPECT_EQ(refus([&] { depenses().supprimerPlusieurs({}); }), "Sélectionnez au moins une dépense.");
    // A repeated id counts once: two expenses are deleted and 200 is returned, taking the safe
    // from 4800 to 5000 and not 5100.
    EXPECT_EQ(depenses().supprimerPlusieurs({b, b, d}).message, "2 dépense(s) supprimée(s) avec succès !");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", c), 5000);

    EXPECT_EQ(refus([&] { depenses().creerType(QString(151, u'l')); }), "Le libellé est trop long (150 caractères maximum).");
    // The length is measured after trimming: 154 characters are typed, 150 are kept, exactly the
    // maximum.
    EXPECT_EQ(depenses().creerType("  " + QString(150, u'l') + "  "), "Nouvelle catégorie ajoutée avec succès !");
    // The label is checked before the category is looked up, so a blank label on an unknown id
    // reports the label.
    EXPECT_EQ(refus([&] { depenses().modifierType(9999, "  "); }), "Le libellé est obligatoire.");
    EXPECT_EQ(refus([&] { depenses().modifierType(9999, "Eau"); }), "Catégorie introuvable.");
    // The category can go now that its three expenses are deleted; the 150-character one is the
    // only one left.
    EXPECT_EQ(depenses().supprimerType(t), "Categorie supprimée avec succès !");
    EXPECT_EQ(depenses().listerTypes().size(), 1);
    verifierJournaux();
}

TEST_F(DepensesTest, CaissePayeuse)
{
    const qint64 c = coffre(0);
    base().executer("UPDATE coffres_forts SET responsable_id = 7 WHERE id = :c", {{"c", c}});
    // The holder that pays is the logged-in user's own (user 7 here).
    EXPECT_TRUE(depenses().caissePayeuseUtilisateur()->estCoffre);
    // User 7 now holds the safe, a main counter and a counter under it. The sub-counter must win
    // over both others.
    const qint64 principal = guichet(c, 0, 7, false, "Principal");
    tresorerie().creerGuichet(c, "Sous-guichet", principal, 7, false);
    const qint64 sous = lireEntier(texte("SELECT MAX(id) FROM guichets"));
    base().executer("UPDATE guichets SET statut = 'ouvert'");
    const auto p = depenses().caissePayeuseUtilisateur();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, sous);
    EXPECT_FALSE(p->estCoffre);
    // Full treasury rights are not enough: user 9 holds neither a safe nor a counter, so no paying
    // holder is returned.
    connecterComme(9, droitsTresorerie);
    EXPECT_FALSE(depenses().caissePayeuseUtilisateur());
}

// A category deleted while an expense is recorded in it: either the expense or the deletion is refused, on
// any node; the expense writes the category's guard, which the deletion writes too.
TEST_F(DepensesTest, DepenseDansUneCategorieSupprimee)
{
    const QString jour = aujourdhui();
    const qint64 t0 = type("Eau");
    depenses().enregistrer({t0, "100", jour, "banque", std::nullopt, std::nullopt});
    EXPECT_EQ(texte("SELECT COUNT(*) FROM gardes WHERE portee = 'type_depenses' AND cle = " + QString::number(t0)), "1");
    // Which call wins is left to timing, so the race is run six times, each on a new category, to
    // give both orders a chance.
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 t = type("Tour " + QString::number(tour));
        // Call 0 deletes the category and call 1 records an expense in it, each on its own
        // connection; the result holds their messages in that order.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceDepenses(b).supprimerType(t);
            else
                ServiceDepenses(b).enregistrer({t, "100", jour, "banque", std::nullopt, std::nullopt});
        });
        const bool supprimee = texte("SELECT COUNT(*) FROM type_depenses WHERE id = " + QString::number(t)) == "0";
        const bool depense = texte("SELECT COUNT(*) FROM depenses WHERE type_depense_id = " + QString::number(t)) == "1";
        // Exactly one of the two must hold: the category is gone without an expense, or it remains
        // with its single expense. Both true would mean an orphan expense, both false that neither
        // call succeeded.
        EXPECT_NE(supprimee, depense) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // The message examined is the loser's: if the category was deleted, that of the expense
        // (index 1), otherwise that of the deletion (index 0).
        EXPECT_EQ(r.at(supprimee ? 1 : 0), supprimee ? QStringLiteral("La catégorie de dépense sélectionnée est invalide.")
                                                      : QStringLiteral("Cette catégorie est utilisée par 1 dépense(s) : elle ne "
                                                                       "peut pas être supprimée."))
            << "tour " << tour;
    }
}

// A category renamed while its deletion is under way: the renaming waits for it and says the category is gone, never
// "modifiée" over a row that no longer exists.
TEST_F(DepensesTest, CategorieRenommeePendantSaSuppression)
{
    const qint64 t = type("Partie");
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(), {QStringLiteral("type_depenses"), t},
        [&](BaseDonnees& b) { ServiceDepenses(b).modifierType(t, "Renommée"); });
    EXPECT_EQ(r, "Catégorie introuvable.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM type_depenses WHERE id = " + QString::number(t)), "0");
}

} // namespace
