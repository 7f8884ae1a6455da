/*
 * Checks how amounts held in a base currency are written out, first by a single Devise, then by a
 * ContexteDevises that picks the display currency, converts and formats. State goes in either
 * through appliquer, which takes the currencies, the base code, the user's choice, the default and
 * the dated rates, or from database rows through chargerDevises. A rate is the number of base
 * units in one unit of the currency, so showing an amount divides by it. The last test loads the
 * process-wide context, which changes what the shop currency service answers.
 */
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/devise.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/session/stockage_securise.h"

#include "support/base_test.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Separators are left at the defaults of Devise; the expected texts below show these as a decimal
// comma and a space between thousands.
Devise devise(qint64 id, const char* code, double taux, std::optional<int> decimales = std::nullopt, bool active = true)
{
    Devise d;
    d.id = id;
    d.code = QString::fromLatin1(code);
    d.taux = taux;
    d.decimales = decimales;
    d.active = active;
    return d;
}

// The parse result is dereferenced unchecked, so pass only text that lireDateHeureIso accepts.
QDateTime date(const char* iso) { return *lireDateHeureIso(QString::fromLatin1(iso)); }

const Devise fcfa = devise(1, "FCFA", 1);
// One EUR is 655.957 FCFA: 1000 FCFA / 655.957 = 1.5245, the amount behind the "1,52" expected in
// several tests.
const Devise eur = devise(2, "EUR", 655.957);

} // namespace

TEST(Devise, ReglesDeFormatage)
{
    // An explicit number of decimals overrides the automatic choice, converted or not: with 3,
    // 1234.5 ends in .500 and .0625 rounds up to .063.
    Devise point = devise(3, "USD", 600, 3);
    point.separateurDecimal = QStringLiteral(".");
    point.separateurMilliers = QStringLiteral(",");
    Devise sansMilliers = fcfa;
    sansMilliers.separateurMilliers.clear();

    struct Cas {
        const Devise* d;
        bool converti;
        double x;
        const char* texte;
    };
    // The base currency has no decimals and rounds halves away from zero: 1234567.5 ends in 568. A
    // converted amount has two decimals below 100 and none from 100 up, decided before rounding,
    // so 99.996 gives 100,00 and not 100. An exact zero is a bare 0, while -0.001 becomes 0,00 and
    // loses its sign. The double nearest to 2.675 lies slightly below it, yet the expected text is
    // rounded up to 2,68.
    const Cas cas[] = {
        {&fcfa, false, 1234567.5, "1 234 568"},
        {&fcfa, false, -1234.4, "-1 234"},
        {&fcfa, false, -0.4, "0"},
        {&fcfa, false, 0, "0"},
        {&fcfa, false, 999, "999"},
        {&fcfa, false, 1000, "1 000"},
        {&fcfa, false, 123456, "123 456"},
        {&eur, true, 1.5245, "1,52"},
        {&eur, true, 152.45, "152"},
        {&eur, true, 99.996, "100,00"},
        {&eur, true, -0.001, "0,00"},
        {&eur, true, -2.675, "-2,68"},
        {&eur, true, 0, "0"},
        {&point, false, 1234.5, "1,234.500"},
        {&point, true, -1234567.0625, "-1,234,567.063"},
        {&sansMilliers, false, 1234567, "1234567"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.d->formater(c.converti, c.x), QString::fromUtf8(c.texte)) << c.x;
}

TEST(ContexteDevises, DeviseAfficheeEtConversion)
{
    ContexteDevises c;
    EXPECT_EQ(c.codeBase(), QStringLiteral("FCFA"));
    EXPECT_FALSE(c.charge());
    // A context that has loaded nothing already formats as FCFA, so amounts can be written before
    // the currencies arrive.
    EXPECT_EQ(c.formater(1234567.5), QStringLiteral("1 234 568"));
    EXPECT_EQ(c.formater(-0.4), QStringLiteral("0"));

    QSignalSpy notifications(&c, &ContexteDevises::change);
    c.appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt, {});
    EXPECT_TRUE(c.charge());
    EXPECT_EQ(notifications.count(), 1);
    EXPECT_EQ(c.deviseAffichee().code, QStringLiteral("EUR"));
    EXPECT_EQ(c.formater(1000), QStringLiteral("1,52"));
    EXPECT_EQ(c.formater(100000), QStringLiteral("152"));
    // formaterBase ignores the display currency: the same 100000 that formater turns into 152 EUR
    // stays in FCFA.
    EXPECT_EQ(c.formaterBase(100000), QStringLiteral("100 000"));

    // A till page shows the base currency, and says so to nobody.
    c.definirForcerBase(true);
    EXPECT_EQ(c.formater(100000), QStringLiteral("100 000"));
    EXPECT_EQ(c.deviseAffichee().code, QStringLiteral("FCFA"));
    c.definirForcerBase(false);
    EXPECT_EQ(notifications.count(), 1);

    // An inactive or unknown choice falls back to the base; no choice follows the default.
    c.appliquer({fcfa, devise(2, "EUR", 655.957, std::nullopt, false)}, QStringLiteral("FCFA"), QStringLiteral("EUR"),
                std::nullopt, {});
    EXPECT_EQ(c.formater(100000), QStringLiteral("100 000"));
    // The default EUR is usable here, yet FCFA is expected: the default serves only when there is
    // no choice, and does not replace a choice that cannot be honoured.
    c.appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("GBP"), QStringLiteral("EUR"), {});
    EXPECT_EQ(c.deviseAffichee().code, QStringLiteral("FCFA"));
    c.appliquer({fcfa, eur}, QStringLiteral("FCFA"), std::nullopt, QStringLiteral("EUR"), {});
    EXPECT_EQ(c.deviseAffichee().code, QStringLiteral("EUR"));

    // A display rate of 0 counts as 1: number unchanged, shown as converted.
    c.appliquer({fcfa, devise(2, "EUR", 0)}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt, {});
    // The two decimals show that the amount went through the converted path; as a base amount it
    // would be written 50.
    EXPECT_EQ(c.formater(50), QStringLiteral("50,00"));

    // A base currency without a row: made on the spot.
    c.appliquer({eur}, QStringLiteral("XOF"), std::nullopt, std::nullopt, {});
    // The base is built from its code alone, with rate 1 and no decimals. EUR, the only currency
    // in the list, does not take its place.
    EXPECT_EQ(c.deviseBase().code, QStringLiteral("XOF"));
    EXPECT_EQ(c.deviseBase().taux, 1);
    EXPECT_EQ(c.formater(1234.5), QStringLiteral("1 235"));
}

// The formatter of many amounts writes what formater writes, in each state it reads once.
TEST(ContexteDevises, FormateurCommeFormater)
{
    ContexteDevises c;
    // The values sit where the rules switch: signs that vanish in rounding, halves, both sides of
    // 100 once the rate counts as 1, and 655.957, which is exactly 1 EUR.
    const double montants[] = {0, -0.4, 0.5, 99.994, 99.995, 1000, -1000, 1234567.5, 655.957, 1e15, -0.004};
    const auto comparer = [&](const char* etat) {
        // A new formatter is asked for at each call, after the state was changed, so that both
        // sides of the comparison see the same state.
        const std::function<QString(double)> f = c.formateur();
        for (const double x : montants)
            EXPECT_EQ(f(x), c.formater(x)) << etat << " " << x;
    };
    comparer("vide");
    c.appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt, {});
    comparer("EUR");
    c.definirForcerBase(true);
    comparer("base forcée");
    c.definirForcerBase(false);
    c.appliquer({fcfa, devise(2, "EUR", 0)}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt, {});
    comparer("taux nul");
    c.appliquer({eur}, QStringLiteral("XOF"), std::nullopt, std::nullopt, {});
    comparer("base sans ligne");
}

TEST(ContexteDevises, TauxALaDateDuMontant)
{
    ContexteDevises c;
    QHash<qint64, QList<TauxDate>> historique;
    // The key is the currency's id, 2 for eur, and the entries run from the oldest to the newest.
    historique[2] = {{date("2024-01-01 00:00:00"), 650}, {date("2024-06-01 00:00:00"), 660}};
    c.appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt, historique);

    struct Cas {
        const char* date;
        double taux;
    };
    // The rate in force is the latest one dated at or before the amount. A date without a time
    // counts as midnight, so 2024-06-01 already takes 660, while one second before midnight still
    // takes 650. Before the first entry, or when the date is missing, unreadable or impossible
    // like 30 February, the currency's own rate 655.957 applies.
    const Cas cas[] = {
        {"2024-03-15", 650},          {"2024-06-01", 660},       {"2024-06-01 14:02:00", 660},
        {"2024-05-31T23:59:59", 650}, {"2023-12-31", 655.957},   {"", 655.957},
        {"pas une date", 655.957},    {"2024-02-30", 655.957},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(c.tauxALaDate(c.deviseAffichee(), QString::fromLatin1(k.date)), k.taux) << k.date;
    // 6500 / 650 = 10; the current rate would have given 9,91.
    EXPECT_EQ(c.formater(6500, QStringLiteral("2024-03-15")), QStringLiteral("10,00"));
    // 66000 / 660 is exactly 100, which already belongs to the amounts written without decimals.
    EXPECT_EQ(c.formater(66000, QStringLiteral("2024-07-01")), QStringLiteral("100"));
}

TEST(ContexteDevises, ChoixDeLaDeviseEnregistre)
{
    ContexteDevises c;
    StockageMemoire stockage;
    // The context keeps this pointer: the choices made later are written through it.
    c.definirStockage(&stockage);
    c.appliquer({fcfa, eur}, QStringLiteral("FCFA"), std::nullopt, std::nullopt, {});
    QSignalSpy notifications(&c, &ContexteDevises::change);

    c.choisirDeviseAffichage(QStringLiteral("EUR"));
    EXPECT_EQ(notifications.count(), 1);
    EXPECT_EQ(c.choix(), QStringLiteral("EUR"));
    EXPECT_EQ(stockage.lire(QStringLiteral("devise_affichage")), QStringLiteral("EUR"));

    // Clearing the choice removes the stored key instead of leaving a value behind, and it
    // notifies like any other change.
    c.choisirDeviseAffichage(std::nullopt);
    EXPECT_EQ(notifications.count(), 2);
    EXPECT_FALSE(c.choix().has_value());
    EXPECT_FALSE(stockage.lire(QStringLiteral("devise_affichage")).has_value());
}

class ChargementDevises : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DELETE FROM devise_taux_historiques"));
        base().executer(QStringLiteral("DELETE FROM devises"));
        base().executer(QStringLiteral("DELETE FROM magasins"));
        // The row is kept and only its value reset, because the tests below set the default with
        // an UPDATE, which would do nothing on a missing row.
        base().executer(QStringLiteral("UPDATE configurations_comptables SET valeur = '' WHERE cle = 'devise_affichage_defaut'"));
    }
    void magasin(const char* code, const char* devise, const char* statut)
    {
        // A null devise pointer is stored as SQL NULL, a shop without a currency; the code also
        // serves as the shop's name.
        base().executer(QStringLiteral("INSERT INTO magasins (codeMagasin, NomMagasin, devise, statut) VALUES (:c, :c, :d, :s)"),
                        {{QStringLiteral("c"), QString::fromLatin1(code)},
                         {QStringLiteral("d"), devise ? QVariant(QString::fromLatin1(devise)) : QVariant()},
                         {QStringLiteral("s"), QString::fromLatin1(statut)}});
    }
};

TEST_F(ChargementDevises, LitDevisesHistoriqueDefautEtChoix)
{
    // M0 is active but has no currency and M1 has one but is inactive, so the base code must come
    // from M2 although it was inserted last.
    magasin("M0", nullptr, "ac");
    magasin("M1", "XOF", "in");
    magasin("M2", "FCFA", "ac");
    // The active flag of a Devise follows disponible, not actif: EUR has actif 0 and disponible 1
    // and is expected active, USD has disponible 0 and is not.
    base().executer(QStringLiteral(
        "INSERT INTO devises (id, symbole, tauxConversion, actif, disponible, decimales, separateur_decimal, separateur_milliers) VALUES "
        "(1, 'FCFA', 1, 1, 1, NULL, ',', ' '), (2, 'EUR', 655.957, 0, 1, NULL, NULL, NULL), "
        "(3, 'USD', 600, 0, 0, 2, '', '')"));
    // The newer rate is inserted first, so the ascending order checked below has to come from the
    // load and not from the order of insertion.
    base().executer(QStringLiteral("INSERT INTO devise_taux_historiques (devise_id, taux, date_effective) VALUES "
                                   "(2, 660, '2024-06-01 00:00:00'), (2, 650, '2024-01-01 00:00:00')"));
    base().executer(QStringLiteral("UPDATE configurations_comptables SET valeur = 'EUR' WHERE cle = 'devise_affichage_defaut'"));

    ContexteDevises c;
    StockageMemoire stockage;
    stockage.ecrire(QStringLiteral("devise_affichage"), QStringLiteral("USD"));
    c.definirStockage(&stockage);
    QSignalSpy notifications(&c, &ContexteDevises::change);
    chargerDevises(c, base());

    EXPECT_TRUE(c.charge());
    EXPECT_EQ(notifications.count(), 1);
    EXPECT_EQ(c.codeBase(), QStringLiteral("FCFA"));
    ASSERT_EQ(c.devises().size(), 3);
    const Devise usd = c.devises()[2];
    EXPECT_EQ(usd.decimales, 2);
    EXPECT_EQ(usd.separateurDecimal, QStringLiteral(","));
    EXPECT_EQ(usd.separateurMilliers, QString());
    EXPECT_FALSE(usd.active);
    // A NULL separator falls back to the default space.
    EXPECT_EQ(c.devises()[1].separateurMilliers, QStringLiteral(" "));
    EXPECT_TRUE(c.devises()[1].active);
    EXPECT_EQ(c.choix(), QStringLiteral("USD"));
    EXPECT_EQ(c.defaut(), QStringLiteral("EUR"));
    // USD is inactive: the base currency is shown, the choice stays.
    EXPECT_EQ(c.deviseAffichee().code, QStringLiteral("FCFA"));
    const auto h = c.historique().value(2);
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].taux, 650);
    EXPECT_EQ(h[1].taux, 660);

    // Without a choice, the company default.
    stockage.supprimer(QStringLiteral("devise_affichage"));
    // Loading reads the storage again, so a choice deleted there no longer hides the company
    // default.
    chargerDevises(c, base());
    EXPECT_EQ(c.deviseAffichee().code, QStringLiteral("EUR"));
    EXPECT_EQ(c.formater(6500, QStringLiteral("2024-03-15")), QStringLiteral("10,00"));
}

TEST_F(ChargementDevises, CodeBaseDeRepli)
{
    ContexteDevises c;
    chargerDevises(c, base());
    EXPECT_EQ(c.codeBase(), QStringLiteral("FCFA"));
    EXPECT_FALSE(c.defaut().has_value());

    // With no shop, the currency whose actif is 1 becomes the base, even though EUR has the lower
    // id.
    base().executer(QStringLiteral("INSERT INTO devises (id, symbole, actif) VALUES (1, 'EUR', 0), (2, 'XOF', 1)"));
    chargerDevises(c, base());
    EXPECT_EQ(c.codeBase(), QStringLiteral("XOF"));

    // A shop's currency wins over the actif row, even if the shop is inactive and GNF has no row
    // in devises.
    magasin("M1", "GNF", "in");
    chargerDevises(c, base());
    EXPECT_EQ(c.codeBase(), QStringLiteral("GNF"));
}

TEST_F(ChargementDevises, EchecGardeLEtatPrecedent)
{
    ContexteDevises c;
    c.appliquer({fcfa, eur}, QStringLiteral("FCFA"), QStringLiteral("EUR"), std::nullopt, {});
    // This database was never connected, so the load on it has to fail.
    BaseDonnees fermee;
    QSignalSpy notifications(&c, &ContexteDevises::change);
    chargerDevises(c, fermee);
    EXPECT_TRUE(c.charge());
    EXPECT_EQ(c.devises().size(), 2);
    EXPECT_EQ(c.deviseAffichee().code, QStringLiteral("EUR"));
    // The spy was created after appliquer, so the one notification comes from the failed load:
    // listeners are told even though the state did not change.
    EXPECT_EQ(notifications.count(), 1);
}

TEST_F(ChargementDevises, DeviseDuMagasinAvantEtApresChargement)
{
    ServiceDeviseMagasin service(base());
    // These first answers come from the shops table, so the shared context must not have been
    // loaded yet. With no shop the answer is FCFA; an active shop is then preferred to an older
    // inactive one.
    EXPECT_EQ(service.lireDeviseMagasin(), QStringLiteral("FCFA"));
    magasin("M1", "XOF", "in");
    EXPECT_EQ(service.lireDeviseMagasin(), QStringLiteral("XOF"));
    magasin("M2", "GNF", "ac");
    EXPECT_EQ(service.lireDeviseMagasin(), QStringLiteral("GNF"));

    base().executer(QStringLiteral("INSERT INTO devises (id, symbole, tauxConversion, actif, disponible) VALUES "
                                   "(1, 'GNF', 1, 1, 1), (2, 'EUR', 655.957, 0, 1)"));
    base().executer(QStringLiteral("UPDATE configurations_comptables SET valeur = 'EUR' WHERE cle = 'devise_affichage_defaut'"));
    chargerDevises(ContexteDevises::instance(), base());
    // Once the shared context is loaded the service gives the displayed currency, here the default
    // EUR, although the active shop still says GNF.
    EXPECT_EQ(service.lireDeviseMagasin(), QStringLiteral("EUR"));
    // 655957 / 655.957 = 1000, written without decimals because it is not below 100.
    EXPECT_EQ(formaterMontantAvecCode(655957), QStringLiteral("1 000 EUR"));
}
