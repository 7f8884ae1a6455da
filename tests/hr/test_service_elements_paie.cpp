/*
 * Checks the pay elements service against a real test database: overtime pricing, the declare,
 * validate, change and delete cycle of overtime lines, and the bonuses, benefits and deductions
 * described by typesElementsPaie. The fixture gives each test one employee attached to country 900
 * with an active contract at 260000, and the expected amounts derive from that salary. Inputs go
 * through the service, then results are read back from its lists or by direct SQL. Refusals are
 * captured as text by refus, where an empty string means the call was accepted.
 */
#include "hr/services/service_elements_paie.h"

#include "hr/outils_test_rh.h"
#include "support/montants_hostiles.h"

namespace {

class ElementsPaieTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The base set-up must come first, since the lines below already run SQL on base().
        // Emptying the HR tables before inserting keeps the employee and contract of this test the
        // ones being priced.
        TestAvecBase::SetUp();
        viderTablesRh(base());
        connecterAvec(droitsRh);
        // IGNORE lets the insert pass when country 900 is already there from an earlier test.
        base().executer(QStringLiteral("INSERT IGNORE INTO rh_pays (id, code, nom) VALUES (900, 'ZZ', 'Testland')"));
        employe = employeDirect(base(), QStringLiteral("Koffi"), QStringLiteral("Awa"), QStringLiteral("pays_id"), QStringLiteral("900"));
        base().executer(QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, salaire, statut) VALUES (:e, '2020-01-01', 260000, 'actif')"),
                        {{"e", employe}});
    }
    void TearDown() override { deconnecter(); }
    // Adds a majoration rate for country 900, the employee's country. An empty date is stored as
    // NULL, which makes the rate undated.
    void taux(const QString& type, double t, const QString& date)
    {
        base().executer(QStringLiteral("INSERT INTO rh_taux_majoration_heures_sup (pays_id, type, taux, date_application) VALUES (900, :t, :x, :d)"),
                        {{"t", type}, {"x", t}, {"d", date.isEmpty() ? QVariant() : QVariant(date)}});
    }
    // Both are references into the list, picked by position: 0 must stay the bonus and 2 the
    // deduction, or the messages expected below no longer match.
    const DescripteurElementPaie& prime = typesElementsPaie().at(0);
    const DescripteurElementPaie& retenue = typesElementsPaie().at(2);
    ServiceElementsPaie service{base()};
    qint64 employe = 0;
};

// Covers the choice of rate by date, then the price: salary / (days × hours per day) × (1 + rate)
// × hours.
TEST_F(ElementsPaieTest, PrixDesHeures)
{
    // No rate: 25 %; then the dated rates and the undated one.
    EXPECT_EQ(service.calculerHeuresSup(employe, QStringLiteral("nuit"), QStringLiteral("2024-06-30"), 2).taux, 25);
    // Three rates for the same type, so that the date alone decides which one applies.
    taux(QStringLiteral("nuit"), 40, QStringLiteral("2024-01-01"));
    taux(QStringLiteral("nuit"), 50, QStringLiteral("2025-01-01"));
    taux(QStringLiteral("nuit"), 30, {});
    struct Cas { QString date; double taux; };
    // On 2024-06-30 the 2025 rate has not started, so 40 applies. 2025-01-01 gets 50, as a rate
    // counts from its own first day. 2023-12-31 precedes both dated rates and falls back to the
    // undated 30.
    for (const Cas& c : {Cas{"2024-06-30", 40}, Cas{"2025-01-01", 50}, Cas{"2023-12-31", 30}})
        EXPECT_EQ(service.calculerHeuresSup(employe, QStringLiteral("nuit"), c.date, 2).taux, c.taux) << c.date.toStdString();
    // With 26 days of 8 hours, 260000 / 208 = 1250 an hour; plus 50 % is 1875, and two hours give
    // 3750.
    const PrixHeuresSup p = service.calculerHeuresSup(employe, QStringLiteral("nuit"), QStringLiteral("2025-03-01"), 2);
    EXPECT_EQ(p.montant, 3750.00);
    // No country: 25 % whatever the table; no contract: 0.00.
    const qint64 sansPays = employeDirect(base(), QStringLiteral("Yao"));
    EXPECT_EQ(service.calculerHeuresSup(sansPays, QStringLiteral("nuit"), QStringLiteral("2025-03-01"), 2).taux, 25);
    EXPECT_EQ(service.calculerHeuresSup(sansPays, QStringLiteral("nuit"), QStringLiteral("2025-03-01"), 2).montant, 0.0);
    // Settings of 0 working days or hours fall back to 26 and 8.
    base().executer(QStringLiteral("INSERT INTO rh_parametres_paie (societe_id, jours_ouvres_mois, heures_travail_jour) VALUES (NULL, 0, 0)"));
    EXPECT_EQ(service.calculerHeuresSup(employe, QStringLiteral("nuit"), QStringLiteral("2025-03-01"), 2).montant, 3750.00);
    // Real settings replace the fallback: 260000 / (20 × 10) = 1300 an hour, × 1.5 × 2 = 3900.
    base().executer(QStringLiteral("UPDATE rh_parametres_paie SET jours_ouvres_mois = 20, heures_travail_jour = 10"));
    EXPECT_EQ(service.calculerHeuresSup(employe, QStringLiteral("nuit"), QStringLiteral("2025-03-01"), 2).montant, 3900.00);
}

TEST_F(ElementsPaieTest, DeclarationEtCycle)
{
    struct Cas { QString date, type; double heures; QString attendu; };
    // Each row has a single fault: a day that does not exist, hours just under the 0.5 minimum,
    // negative hours, and a type in the wrong case, since types are compared case-sensitively.
    const Cas cas[] = {{"2024-02-30", "nuit", 1, "La date est invalide (AAAA-MM-JJ)."},
                       {"2024-03-01", "nuit", 0.4, "Le nombre d'heures doit être supérieur ou égal à 0,5."},
                       {"2024-03-01", "nuit", -1, "Le nombre d'heures doit être supérieur ou égal à 0,5."},
                       {"2024-03-01", "Nuit", 1, "Le type d'heures supplémentaires est invalide."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.declarerHeuresSup(c.date, employe, c.type, c.heures); }), c.attendu);
    EXPECT_EQ(refus([&] { service.declarerHeuresSup(QStringLiteral("2024-03-01"), {}, QStringLiteral("nuit"), 1); }),
              QStringLiteral("L'employé est requis."));
    // Two limits in one accepted call: spaces around the date are trimmed, and exactly 0.5 hour is
    // allowed.
    EXPECT_EQ(service.declarerHeuresSup(QStringLiteral(" 2024-03-01 "), employe, QStringLiteral("nuit"), 0.5),
              QStringLiteral("Heures supplémentaires déclarées."));
    LigneHeuresSup h = service.listerHeuresSup().first();
    EXPECT_EQ(h.date, "2024-03-01");
    EXPECT_EQ(h.statut, "en_attente");
    EXPECT_EQ(service.validerHeuresSup(h.id), QStringLiteral("Heures supplémentaires validées."));
    // Changing a validated line is allowed. The checks below show that it stays validated and that
    // its price is computed again.
    EXPECT_EQ(service.modifierHeuresSup(h.id, QStringLiteral("2024-03-02"), QStringLiteral("normal"), 2),
              QStringLiteral("Heures supplémentaires modifiées."));
    h = service.listerHeuresSup().first();
    EXPECT_EQ(h.statut, "validee");
    // No rate is stored in this test, so 25 % applies: 1250 × 1.25 × 2 hours = 3125.
    EXPECT_EQ(h.montant, 3125.00);
    EXPECT_EQ(service.supprimerHeuresSup(h.id), QStringLiteral("Ligne supprimée."));
    EXPECT_EQ(refus([&] { service.validerHeuresSup(h.id); }), QStringLiteral("Ligne introuvable."));
    // Replaces the rights of the session: the right to validate pay does not include the right to
    // declare overtime.
    connecterAvec({QStringLiteral("rh.paie.valider")});
    EXPECT_EQ(refus([&] { service.declarerHeuresSup(QStringLiteral("2024-03-01"), employe, QStringLiteral("nuit"), 1); }), refusDroit);
}

// A bonus, a benefit, a deduction or overtime hours no column holds: refused by name, nothing stored.
TEST_F(ElementsPaieTest, SaisiesHorsBornes)
{
    // Joins the row counts of the four element tables into one string, so a single comparison
    // shows whether a refused entry left a row in one of them.
    auto empreinte = [&] {
        return valeurSql(base(), QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM rh_primes_employe), '/', (SELECT COUNT(*) FROM "
                                                "rh_avantages_employe), '/', (SELECT COUNT(*) FROM rh_retenues_employe), '/', "
                                                "(SELECT COUNT(*) FROM rh_heures_supplementaires))"));
    };
    const QString avant = empreinte();
    for (const DescripteurElementPaie& d : typesElementsPaie()) {
        // Types are created for real, but their tables are not part of the fingerprint, so these
        // rows do not disturb the final comparison.
        service.creerType(d, QStringLiteral("B") + d.cle.left(3), false, QStringLiteral("Bornes"));
        const qint64 type = service.listerTypes(d).first().id;
        for (const MontantHostile& h : montantsHostiles)
            EXPECT_TRUE(estRefusMontant(refus([&] {
                service.ajouterElement(d, employe, QStringLiteral("2026-03"), false, std::nullopt, h.valeur, type);
            }), QStringLiteral("Le montant"))) << d.cle.toStdString() << " " << h.texte;
    }
    for (const MontantHostile& h : montantsHostiles)
        EXPECT_TRUE(estRefusMontant(refus([&] { service.declarerHeuresSup(QStringLiteral("2026-03-02"), employe, QStringLiteral("nuit"), h.valeur); }),
                                    QStringLiteral("Le nombre d'heures")))
            << h.texte;
    // Hours the column holds whose price does not.
    base().executer(QStringLiteral("UPDATE rh_contrats SET salaire = 9e12 WHERE employe_id = :e"), {{"e", employe}});
    // The hours pass their own check but the product is huge: 9e12 / 208 × 1.25 × 999999 is about
    // 5.4e16. The refusal therefore names the amount, not the number of hours.
    EXPECT_TRUE(estRefusMontant(refus([&] { service.declarerHeuresSup(QStringLiteral("2026-03-02"), employe, QStringLiteral("nuit"), 999999); }),
                                QStringLiteral("Le montant des heures")));
    EXPECT_EQ(empreinte(), avant);
}

TEST_F(ElementsPaieTest, ElementsEtPeriodes)
{
    EXPECT_EQ(service.creerType(prime, QStringLiteral(" P01 "), true, QStringLiteral("Rendement")), QStringLiteral("Type de prime créé."));
    // The code was stored trimmed, so "P01" collides with the earlier " P01 ". The deduction below
    // may reuse it, as codes are unique within one kind only.
    EXPECT_EQ(refus([&] { service.creerType(prime, QStringLiteral("P01"), true, QStringLiteral("X")); }), QStringLiteral("Ce code existe déjà."));
    EXPECT_EQ(service.creerType(retenue, QStringLiteral("P01"), false, QStringLiteral("Cantine")), QStringLiteral("Type de retenue créé."));
    const qint64 tp = service.listerTypes(prime).first().id;
    const qint64 tr = service.listerTypes(retenue).first().id;
    struct Cas { const DescripteurElementPaie* d; qint64 type; std::optional<QString> periode; bool rec; double montant; QString attendu; };
    // The 21-character period also breaks the AAAA-MM format, so its message proves that length is
    // checked first. A blank period counts as missing. The last three rows expect no refusal and
    // are stored, including an amount of 0 on a recurring bonus without a period.
    const Cas cas[] = {
        {&prime, tp, QStringLiteral("2026-03"), false, -1, "Le montant doit être supérieur ou égal à 0."},
        {&prime, tp, QString(21, u'2'), false, 1, "La période est trop longue (20 caractères maximum)."},
        {&prime, tp, QStringLiteral("mars 2026"), false, 1, "La période doit être au format AAAA-MM."},
        {&prime, tp, QStringLiteral(" "), false, 1, "La période (AAAA-MM) est requise pour un élément non récurrent."},
        {&retenue, tr, std::nullopt, false, 1, "La période (AAAA-MM) est requise pour un élément non récurrent."},
        {&prime, 99999, QStringLiteral("2026-03"), false, 1, "Type introuvable."},
        {&prime, tp, std::nullopt, true, 0, ""},
        {&prime, tp, QStringLiteral("2026-03"), false, 15000, ""},
        {&retenue, tr, QStringLiteral("2026-03"), false, 100, ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.ajouterElement(*c.d, employe, c.periode, c.rec, QStringLiteral(" REF "), c.montant, c.type); }), c.attendu);
    const QList<ElementPaie> primes = service.listerElements(prime);
    // Stops the test here if the count is wrong, because last() and first() need a filled list.
    ASSERT_EQ(primes.size(), 2);
    // The recurring bonus was inserted first yet is listed last, so the list does not follow
    // insertion order.
    EXPECT_TRUE(primes.last().recurrente);
    EXPECT_EQ(primes.last().periode, std::nullopt);
    const ElementPaie r = service.listerElements(retenue).first();
    EXPECT_EQ(r.reference, QStringLiteral("REF"));
    // A deduction keeps its employee when changed.
    const qint64 autre = employeDirect(base(), QStringLiteral("Yao"));
    EXPECT_EQ(service.modifierElement(retenue, r.id, autre, QStringLiteral("2026-04"), false, 50, {}, tr), QStringLiteral("Retenue modifiée."));
    EXPECT_EQ(service.listerElements(retenue).first().employeId, employe);
    // A validated bonus can still be deleted. The primes list is a copy taken earlier, so its id
    // stays usable for the refusal that follows.
    EXPECT_EQ(service.validerElement(prime, primes.first().id), QStringLiteral("Prime validée."));
    EXPECT_EQ(service.supprimerElement(prime, primes.first().id), QStringLiteral("Prime supprimée."));
    EXPECT_EQ(refus([&] { service.validerElement(prime, primes.first().id); }), QStringLiteral("Prime introuvable."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT imposable FROM rh_types_prime")), "1");
}

} // namespace
