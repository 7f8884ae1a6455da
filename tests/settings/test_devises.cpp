/*
 * Creates, edits, activates and deletes currencies through ServiceSociete on the test database,
 * then checks the message returned, the rows written and the refusals. Tests enter a currency with
 * saisie(), read it back with fiche(), and use historique() and deviseMagasin() to look at the
 * tables directly. The first currency created becomes the active one, and several rules depend on
 * that state, so the order of creation inside a test matters. A FicheDevise is a snapshot: some
 * tests keep an old one on purpose to act as a screen that has not been refreshed.
 */
#include "settings/services/service_societe.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

#include "settings/outils_test_reglages.h"

namespace {

// Starts each test with no store, no currency, no rate history and no default display choice, so
// the first creerDevise() of a test is the one that becomes active.
class DevisesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // History rows carry a devise_id, so they are emptied before the currencies they point to.
        // A table name cannot be a bound parameter, hence the text substitution from this fixed
        // list.
        for (const char* table : {"magasins", "devise_taux_historiques", "devises"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        // This table holds settings under other keys too, so one key is removed instead of
        // emptying the table.
        base().executer(QStringLiteral("DELETE FROM configurations_comptables WHERE cle = 'devise_affichage_defaut'"));
        // This single right is enough for the currency operations below. The test that also
        // creates a store through the service logs in again with societe.edit added.
        connecterAvec({QStringLiteral("comptabilite.config")});
    }
    void TearDown() override { deconnecter(); }
    // The rate is text as the user types it. Left empty, it gives 1 when the first currency is
    // created and keeps the current rate on an edit; other fields stay at the defaults of
    // SaisieDevise.
    static SaisieDevise saisie(const QString& symbole, const QString& taux = QString())
    {
        SaisieDevise s;
        s.symbole = symbole;
        s.taux = taux;
        return s;
    }
    // Rereads the list on every call, so the result shows what is stored now. The comparison is
    // case-sensitive: "eur" and "EUR" are different here. A missing symbol marks the test as
    // failed but does not stop it, and the caller then goes on with an empty record.
    FicheDevise fiche(const QString& symbole)
    {
        for (const FicheDevise& d : service.listerDevises())
            if (d.symbole == symbole)
                return d;
        ADD_FAILURE() << "devise absente : " << symbole.toStdString();
        return {};
    }
    // Goes straight to the tables, so it also returns the rates of a deleted currency, which
    // listerDevises() leaves out. Ordering by id gives the rates in the order they were recorded,
    // as text with eight decimals.
    QStringList historique(const QString& symbole)
    {
        QStringList taux;
        for (const Ligne& l : base().requete(QStringLiteral("SELECT h.taux FROM devise_taux_historiques h JOIN devises d ON "
                                                            "d.id = h.devise_id WHERE d.symbole = :s ORDER BY h.id"),
                                             {{"s", symbole}}))
            taux << l.texte(u"taux");
        return taux;
    }
    // Inserts the row directly, without the right or the currency check that the service applies
    // when it creates a store. That lets a test set up a lowercase currency code or a store with
    // none. The code also serves as the name.
    void creerMagasin(const QString& code, const QString& devise, const QString& statut = QStringLiteral("ac"))
    {
        base().executer(QStringLiteral("INSERT INTO magasins (codeMagasin, NomMagasin, devise, statut) VALUES (:c, :c, :d, :s)"),
                        {{"c", code}, {"d", devise}, {"s", statut}});
    }
    // The store must exist, because first() needs at least one row.
    QString deviseMagasin(const QString& code)
    {
        return base().requete(QStringLiteral("SELECT devise FROM magasins WHERE codeMagasin = :c"), {{"c", code}}).first().texte(u"devise");
    }
    // Built along with the fixture, before SetUp() runs; GoogleTest makes a new fixture for each
    // test.
    ServiceSociete service{base()};
};

TEST_F(DevisesTest, ControlesDeSaisie)
{
    const QString taux = QStringLiteral("Le taux de conversion doit être supérieur ou égal à 0,000001.");
    const QString decimales = QStringLiteral("Les décimales doivent être un entier entre 0 et 4.");
    // modifier spoils a valid entry, attendu is the exact refusal expected; an empty attendu means
    // the creation must succeed.
    struct Cas { std::function<void(SaisieDevise&)> modifier; QString attendu; };
    // Each refused row changes one field, so the message can only come from that field. Lengths
    // are tested one past the limit, 21 for 20 and 101 for 100. "1e12" is read as a number and
    // refused for its size, not as text. Two blanks as thousands separator count as two
    // characters, not as an empty field. The last row sits on the accepted limits: the smallest
    // rate, written with a comma, and 4 decimals surrounded by blanks.
    const Cas cas[] = {
        {[](SaisieDevise& s) { s.symbole = QStringLiteral("  "); }, "Le symbole est obligatoire."},
        {[](SaisieDevise& s) { s.symbole = QString(21, u's'); }, "Le symbole est trop long (20 caractères maximum)."},
        {[](SaisieDevise& s) { s.nom = QString(101, u'n'); }, "Le nom est trop long (100 caractères maximum)."},
        {[](SaisieDevise& s) { s.taux = QStringLiteral("abc"); }, "Le taux de conversion doit être un nombre."},
        {[](SaisieDevise& s) { s.taux = QStringLiteral("0"); }, taux},
        {[](SaisieDevise& s) { s.taux = QStringLiteral("-1"); }, taux},
        {[](SaisieDevise& s) { s.taux = QStringLiteral("1e12"); }, "Le taux de conversion est trop élevé."},
        {[](SaisieDevise& s) { s.codeIso = QStringLiteral("EURO"); }, "Le code ISO ne peut pas dépasser 3 caractères."},
        {[](SaisieDevise& s) { s.decimales = QStringLiteral("5"); }, decimales},
        {[](SaisieDevise& s) { s.decimales = QStringLiteral("2,5"); }, decimales},
        {[](SaisieDevise& s) { s.decimales = QStringLiteral("-1"); }, decimales},
        {[](SaisieDevise& s) { s.separateurDecimal = QStringLiteral(",,"); }, "Un séparateur ne peut avoir qu'un caractère."},
        {[](SaisieDevise& s) { s.separateurMilliers = QStringLiteral("  "); }, "Un séparateur ne peut avoir qu'un caractère."},
        {[](SaisieDevise& s) { s.taux = QStringLiteral("0,000001"); s.decimales = QStringLiteral(" 4 "); }, QString()},
    };
    for (const Cas& c : cas) {
        // A fresh entry for each case, so that one case's change does not leak into the next.
        SaisieDevise s = saisie(QStringLiteral("EUR"));
        c.modifier(s);
        EXPECT_EQ(refus([&] { service.creerDevise(s); }), c.attendu) << c.attendu.toStdString();
    }
    // Only the last case was accepted, so a single currency shows that the refused ones wrote
    // nothing.
    EXPECT_EQ(service.listerDevises().size(), 1);
    // The symbol is trimmed and compared without regard to case, so " eur " collides with the EUR
    // just created.
    EXPECT_EQ(refus([&] { service.creerDevise(saisie(QStringLiteral(" eur "))); }),
              QStringLiteral("Ce symbole de devise est déjà utilisé."));
}

TEST_F(DevisesTest, PremiereDeviseActiveEtValeursEcrites)
{
    // Both stores start without a currency and differ by status. Creating the first currency fills
    // in M1 and leaves M2 as it was.
    creerMagasin(QStringLiteral("M2"), QString(), QStringLiteral("de"));
    creerMagasin(QStringLiteral("M1"), QString());
    // Blanks around the symbol are dropped, a name made of blanks is stored as no name, and an
    // empty thousands separator comes back as one space.
    SaisieDevise s = saisie(QStringLiteral(" FCFA "));
    s.nom = QStringLiteral("  ");
    s.codeIso = QStringLiteral("XOF");
    s.separateurMilliers = QString();
    EXPECT_EQ(service.creerDevise(s), QStringLiteral("Devise « FCFA » ajoutée."));
    const FicheDevise fcfa = fiche(QStringLiteral("FCFA"));
    EXPECT_TRUE(fcfa.actif);
    EXPECT_TRUE(fcfa.disponible);
    // No rate was typed: it becomes 1, and that starting rate is already the first row of the
    // history.
    EXPECT_EQ(fcfa.taux, 1);
    EXPECT_FALSE(fcfa.nom);
    EXPECT_FALSE(fcfa.decimales);
    EXPECT_EQ(fcfa.separateurDecimal, ",");
    EXPECT_EQ(fcfa.separateurMilliers, " ");
    EXPECT_EQ(historique(QStringLiteral("FCFA")), (QStringList{"1.00000000"}));
    EXPECT_EQ(deviseMagasin(QStringLiteral("M1")), "FCFA");
    EXPECT_EQ(deviseMagasin(QStringLiteral("M2")), "");

    // A second currency does not take over the active role, and with the default entry it stays
    // out of the display selector.
    SaisieDevise eur = saisie(QStringLiteral("EUR"), QStringLiteral("655,957"));
    eur.decimales = QStringLiteral("2");
    service.creerDevise(eur);
    EXPECT_FALSE(fiche(QStringLiteral("EUR")).actif);
    EXPECT_FALSE(fiche(QStringLiteral("EUR")).disponible);
    EXPECT_EQ(fiche(QStringLiteral("EUR")).decimales, 2);
    QStringList ordre;
    for (const FicheDevise& d : service.listerDevises())
        ordre << d.symbole;
    // EUR would come first by letter. The active currency leads the list, which the next
    // activation test confirms by moving EUR to the front.
    EXPECT_EQ(ordre, (QStringList{"FCFA", "EUR"}));
}

TEST_F(DevisesTest, HistoriqueSeulementQuandLeTauxChange)
{
    service.creerDevise(saisie(QStringLiteral("FCFA")));
    service.creerDevise(saisie(QStringLiteral("EUR"), QStringLiteral("655.957")));
    // Same value as at creation, written with a comma instead of a point. The comparison has to be
    // made on the number: comparing texts would add a useless history row.
    SaisieDevise s = saisie(QStringLiteral("EUR"), QStringLiteral("655,957"));
    s.nom = QStringLiteral(" Euro ");
    EXPECT_EQ(service.modifierDevise(fiche(QStringLiteral("EUR")), s), QStringLiteral("Devise « EUR » mise à jour."));
    // An emptied rate means no change: neither a reset to 1 nor a new history row.
    s.taux.clear();
    service.modifierDevise(fiche(QStringLiteral("EUR")), s);
    EXPECT_EQ(historique(QStringLiteral("EUR")), (QStringList{"655.95700000"}));
    // A real change appends 656.5 after 655.957; the older rate is kept because past amounts are
    // converted with it.
    s.taux = QStringLiteral("656,5");
    service.modifierDevise(fiche(QStringLiteral("EUR")), s);
    EXPECT_EQ(historique(QStringLiteral("EUR")), (QStringList{"655.95700000", "656.50000000"}));
    EXPECT_EQ(fiche(QStringLiteral("EUR")).nom, QStringLiteral("Euro"));
    // The active currency stays in the selector whatever the switch says.
    SaisieDevise active = saisie(QStringLiteral("FCFA"));
    // The entry asks to take FCFA out of the selector while it is active; the edit goes through
    // but this wish is ignored.
    active.disponible = false;
    service.modifierDevise(fiche(QStringLiteral("FCFA")), active);
    EXPECT_TRUE(fiche(QStringLiteral("FCFA")).disponible);
}

TEST_F(DevisesTest, DeviseActiveSelecteurEtAffichageParDefaut)
{
    service.creerDevise(saisie(QStringLiteral("FCFA")));
    service.creerDevise(saisie(QStringLiteral("EUR"), QStringLiteral("655.957")));
    // Read while FCFA is active. The three refusals below protect that state: the active currency
    // cannot be deleted, hidden from the selector or activated again.
    const FicheDevise fcfa = fiche(QStringLiteral("FCFA"));
    EXPECT_EQ(refus([&] { service.supprimerDevise(fcfa); }),
              QStringLiteral("Impossible de supprimer la devise active : activez d'abord une autre devise."));
    EXPECT_EQ(refus([&] { service.basculerSelecteurDevise(fcfa); }),
              QStringLiteral("La devise active ne peut pas être retirée du sélecteur d'affichage."));
    EXPECT_EQ(refus([&] { service.definirDeviseActive(fcfa); }), QStringLiteral("Cette devise est déjà la devise active."));

    // EUR was created outside the selector, and a default display currency has to be one that the
    // selector offers.
    EXPECT_EQ(refus([&] { service.definirDeviseAffichageDefaut(fiche(QStringLiteral("EUR"))); }),
              QStringLiteral("Ajoutez d'abord cette devise au sélecteur d'affichage."));
    // Kept with disponible at false for both clicks below, so both ask to add EUR. Flipping the
    // stored value instead would have taken EUR out on the second click.
    const FicheDevise eur = fiche(QStringLiteral("EUR"));
    EXPECT_EQ(service.basculerSelecteurDevise(eur), QStringLiteral("Devise « EUR » ajoutée au sélecteur."));
    // Another click from the same stale view: the answer follows what is stored.
    EXPECT_EQ(service.basculerSelecteurDevise(eur), QStringLiteral("Devise « EUR » ajoutée au sélecteur."));
    EXPECT_EQ(service.definirDeviseAffichageDefaut(fiche(QStringLiteral("EUR"))),
              QStringLiteral("Devise d'affichage par défaut : EUR."));
    // Choosing the active currency stores an empty value instead of its symbol, so the default
    // display then follows whichever currency is active.
    EXPECT_EQ(service.definirDeviseAffichageDefaut(fcfa), QStringLiteral("Affichage par défaut : devise active."));
    const Lignes config = base().requete(
        QStringLiteral("SELECT valeur, type, categorie FROM configurations_comptables WHERE cle = 'devise_affichage_defaut'"));
    // Two choices were made, EUR then FCFA, and one row remains: the second overwrote the first
    // under the same key. The assertion stops the test before first() could meet an empty result.
    ASSERT_EQ(config.size(), 1);
    EXPECT_EQ(config.first().texte(u"valeur"), "");
    EXPECT_EQ(config.first().texte(u"categorie"), "general");

    // Activating with no store changes only the currencies.
    EXPECT_EQ(service.definirDeviseActive(fiche(QStringLiteral("EUR"))), QStringLiteral("Devise « EUR » activée."));
    // EUR now leads the list, and FCFA has lost the active role to it.
    EXPECT_EQ(service.listerDevises().first().symbole, "EUR");
    EXPECT_FALSE(fiche(QStringLiteral("FCFA")).actif);
    // FCFA was in the selector as the active currency and stayed there after losing that role. It
    // can now be removed, which was refused earlier in this test.
    EXPECT_EQ(service.basculerSelecteurDevise(fiche(QStringLiteral("FCFA"))), QStringLiteral("Devise « FCFA » retirée du sélecteur."));
}

TEST_F(DevisesTest, SuppressionGardeLHistoriqueEtEpargneLesDevisesDesMagasins)
{
    service.creerDevise(saisie(QStringLiteral("FCFA")));
    service.creerDevise(saisie(QStringLiteral("EUR"), QStringLiteral("655.957")));
    service.creerDevise(saisie(QStringLiteral("USD"), QStringLiteral("600")));
    creerMagasin(QStringLiteral("M1"), QStringLiteral("FCFA"));
    // Lowercase code and a status other than the default: the deletion check must still recognise
    // USD as this store's currency, ignoring case and status.
    creerMagasin(QStringLiteral("M9"), QStringLiteral("usd"), QStringLiteral("de"));
    EXPECT_EQ(refus([&] { service.supprimerDevise(fiche(QStringLiteral("USD"))); }),
              QStringLiteral("La devise « USD » est celle du magasin « M9 » : choisissez d'abord une autre devise pour ce magasin."));
    // The refused deletion left the rate history in place.
    EXPECT_EQ(historique(QStringLiteral("USD")).size(), 1);

    const FicheDevise eur = fiche(QStringLiteral("EUR"));
    // The rate was recorded a moment ago. Moved back to January 2024, it is in force on
    // 2024-06-30, the date looked up below.
    base().executer(QStringLiteral("UPDATE devise_taux_historiques SET date_effective = '2024-01-01 00:00:00' WHERE devise_id = :d"),
                    {{"d", eur.id}});
    // The row is marked as removed, not erased: its id is found again when the code is created
    // anew further down.
    EXPECT_EQ(service.supprimerDevise(eur), QStringLiteral("Devise supprimée."));
    // Gone from the lists, its rates stay: a past amount still reads the rate of its date.
    for (const FicheDevise& d : service.listerDevises())
        EXPECT_NE(d.symbole, QStringLiteral("EUR"));
    EXPECT_EQ(historique(QStringLiteral("EUR")), QStringList{"655.95700000"});
    {
        // The conversion context loads removed currencies too, so EUR is still found and can
        // convert past amounts, though it is no longer active there.
        ContexteDevises contexte;
        chargerDevises(contexte, base());
        const std::optional<Devise> d = contexte.rechercher(QStringLiteral("EUR"));
        ASSERT_TRUE(d.has_value());
        EXPECT_FALSE(d->active); // not offered in the selector
        EXPECT_DOUBLE_EQ(contexte.tauxALaDate(*d, QStringLiteral("2024-06-30")), 655.957);
    }
    // This login replaces the previous user. The accounting right is repeated because the currency
    // calls after the store check still need it.
    connecterAvec({QStringLiteral("comptabilite.config"), QStringLiteral("societe.edit")});
    // Here the service's own creerMagasin() runs, not the fixture helper, so the currency is
    // checked: a removed one counts as nonexistent for a new store.
    EXPECT_EQ(refus([&] { service.creerMagasin([] {
        SaisieMagasin m;
        m.code = QStringLiteral("M5");
        m.nom = QStringLiteral("M5");
        m.devise = QStringLiteral("EUR");
        return m;
    }()); }), QStringLiteral("Cette devise n'existe pas : créez-la d'abord dans l'onglet Devises."));

    // Removed meanwhile: every change says so and nothing moves.
    const QString introuvable = QStringLiteral("Devise introuvable.");
    // eur was read before the deletion and its id still matches a row in the table. Each operation
    // therefore has to check that the currency is not removed, beyond the mere presence of the id.
    EXPECT_EQ(refus([&] { service.supprimerDevise(eur); }), introuvable);
    EXPECT_EQ(refus([&] { service.modifierDevise(eur, saisie(QStringLiteral("EUR"))); }), introuvable);
    EXPECT_EQ(refus([&] { service.basculerSelecteurDevise(eur); }), introuvable);
    EXPECT_EQ(refus([&] { service.definirDeviseActive(eur); }), introuvable);
    EXPECT_EQ(refus([&] { service.definirDeviseAffichageDefaut(eur); }), introuvable);
    // The refused activation of EUR must not have taken the active role from FCFA or changed the
    // store's currency.
    EXPECT_TRUE(fiche(QStringLiteral("FCFA")).actif);
    EXPECT_EQ(deviseMagasin(QStringLiteral("M1")), "FCFA");

    // Created again, the code comes back with its history and the new rate.
    EXPECT_EQ(service.creerDevise(saisie(QStringLiteral("eur"), QStringLiteral("650"))), QStringLiteral("Devise « eur » ajoutée."));
    // Same id, so the removed row was brought back, now with the symbol as typed this time.
    EXPECT_EQ(fiche(QStringLiteral("eur")).id, eur.id);
    // Asked with "EUR" although the row now reads "eur": the SQL comparison ignores case, unlike
    // fiche().
    EXPECT_EQ(historique(QStringLiteral("EUR")), (QStringList{"655.95700000", "650.00000000"}));
}

TEST_F(DevisesTest, TextesHostilesEtDroits)
{
    int n = 0;
    // Numbered symbols D1, D2 and so on keep the entries apart, so a refusal cannot come from a
    // duplicate.
    for (const QString& t : textesHostiles()) {
        SaisieDevise s = saisie(QStringLiteral("D%1").arg(++n));
        s.nom = t;
        const QString r = refus([&] { service.creerDevise(s); });
        // A refusal is accepted for length alone. The 2001-character text meets it; the others
        // must come back unchanged apart from outer blanks.
        if (r.isEmpty())
            EXPECT_EQ(fiche(s.symbole).nom, t.trimmed());
        else
            EXPECT_EQ(r, QStringLiteral("Le nom est trop long (100 caractères maximum)."));
        // As a symbol the limit is 20, so the text with the apostrophe and quotes, 21 characters
        // long, is refused as well.
        SaisieDevise sym = saisie(t);
        const QString rs = refus([&] { service.creerDevise(sym); });
        if (rs.isEmpty())
            EXPECT_EQ(fiche(t.trimmed()).symbole, t.trimmed());
        else
            EXPECT_EQ(rs, QStringLiteral("Le symbole est trop long (20 caractères maximum)."));
    }
    // The shortest of these texts has 4 characters, so each one is too long for an ISO code and
    // for a separator, and none is a number. Each field is cleared before the next is tried, so
    // the message belongs to the field under test.
    for (const QString& t : textesHostiles()) {
        SaisieDevise s = saisie(QStringLiteral("Z"));
        s.codeIso = t;
        EXPECT_EQ(refus([&] { service.creerDevise(s); }), QStringLiteral("Le code ISO ne peut pas dépasser 3 caractères."));
        s.codeIso.clear();
        s.separateurDecimal = t;
        EXPECT_EQ(refus([&] { service.creerDevise(s); }), QStringLiteral("Un séparateur ne peut avoir qu'un caractère."));
        s.separateurDecimal.clear();
        s.taux = t;
        EXPECT_EQ(refus([&] { service.creerDevise(s); }), QStringLiteral("Le taux de conversion doit être un nombre."));
    }
    // One character, whatever its size in memory.
    SaisieDevise emoji = saisie(QStringLiteral("E"));
    // This emoji takes two QString units, so a check based on size() would refuse it. The three
    // euro signs likewise count as three characters, though they take nine bytes in UTF-8.
    emoji.separateurMilliers = QStringLiteral("🧾");
    emoji.codeIso = QStringLiteral("€€€");
    service.creerDevise(emoji);
    EXPECT_EQ(fiche(QStringLiteral("E")).separateurMilliers, "🧾");

    // The new login no longer holds comptabilite.config, and the right to edit the company does
    // not replace it.
    connecterAvec({QStringLiteral("societe.edit")});
    EXPECT_EQ(refus([&] { service.creerDevise(saisie(QStringLiteral("GBP"))); }), refusDroit);
    EXPECT_EQ(refus([&] { service.definirDeviseActive(fiche(QStringLiteral("E"))); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimerDevise(fiche(QStringLiteral("E"))); }), refusDroit);
}

// A currency chosen as the default display while its deletion is under way: the choice waits for it and is refused,
// never stored for a currency in the bin.
TEST_F(DevisesTest, AffichageParDefautPendantLaSuppression)
{
    // Inactive but offered in the selector, so it could be chosen as default display; the refusal
    // can then only come from its deletion.
    base().executer(QStringLiteral("INSERT INTO devises (symbole, nom, actif, disponible, tauxConversion) VALUES ('DVT', 'T', 0, 1, 1)"));
    // Read before the deletion begins, as a screen already open would have it.
    const FicheDevise dvt = fiche(QStringLiteral("DVT"));
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(), {QStringLiteral("devises"), dvt.id, Suppression::Douce},
        [&](BaseDonnees& b) { ServiceSociete(b).definirDeviseAffichageDefaut(dvt); });
    EXPECT_EQ(r, QStringLiteral("Devise introuvable."));
    // Beyond the refusal, no setting naming the currency may remain.
    EXPECT_TRUE(base().requete(QStringLiteral("SELECT 1 FROM configurations_comptables WHERE cle = 'devise_affichage_defaut' AND valeur = 'DVT'"))
                    .isEmpty());
}

} // namespace
