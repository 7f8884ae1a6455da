/*
 * Checks how stores are created, edited and read back, and how saving one moves the active
 * currency. A save takes a SaisieMagasin, while an edit also takes the Magasin read earlier, which
 * tells the service which store is meant. Saving makes the store's currency the single active one
 * and gives it to the first active store by id as well. Each test starts from one company and
 * three currencies, of which FCFA alone is active. The later tests add competing workstations,
 * awkward texts and missing rights.
 */
#include "settings/services/service_societe.h"

#include "settings/outils_test_reglages.h"

namespace {

class MagasinsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // Stores go before the company they point to through societe_id, and rate history before
        // currencies, so that a foreign key between them would not block the deletes.
        for (const char* table : {"magasins", "devise_taux_historiques", "devises", "societes"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        // The id is fixed and is not 1, so the later check on societe_id can tell a real link from
        // a constant.
        base().executer(QStringLiteral("INSERT INTO societes (id, code, nom) VALUES (3, 'SOC', 'Société')"));
        // EUR starts neither active nor available, and USD available but not active, so a test can
        // see both flags change.
        base().executer(QStringLiteral("INSERT INTO devises (id, symbole, actif, disponible) VALUES (1, 'FCFA', 1, 1), "
                                       "(2, 'EUR', 0, 0), (3, 'USD', 0, 1)"));
        connecterAvec({QStringLiteral("societe.view"), QStringLiteral("societe.edit")});
    }
    void TearDown() override { deconnecter(); }
    // Gives an entry that passes the checks, for a test to spoil one field at a time.
    static SaisieMagasin saisie(const QString& code, const QString& devise = QStringLiteral("FCFA"))
    {
        SaisieMagasin s;
        s.code = code;
        s.nom = QStringLiteral("Magasin ") + code;
        s.devise = devise;
        return s;
    }
    // The match is exact, so callers pass the code as stored, trimmed and in capitals. A missing
    // store marks the test as failed but lets it go on with an empty Magasin.
    Magasin parCode(const QString& code)
    {
        for (const Magasin& m : service.listerMagasins())
            if (m.code == code)
                return m;
        ADD_FAILURE() << "magasin absent : " << code.toStdString();
        return {};
    }
    // Joins all active symbols, so two active currencies would read like "FCFA,EUR". Comparing
    // with one symbol therefore also proves that no other is active.
    QString deviseActive()
    {
        QStringList actives;
        for (const Ligne& l : base().requete(QStringLiteral("SELECT symbole FROM devises WHERE actif = 1")))
            actives << l.texte(u"symbole");
        return actives.join(u',');
    }
    ServiceSociete service{base()};
};

TEST_F(MagasinsTest, ControlesDansLOrdre)
{
    // Takes the code MAG1, which the case with " mag1 " needs in order to clash.
    service.creerMagasin(saisie(QStringLiteral("MAG1")));
    struct Cas { std::function<void(SaisieMagasin&)> modifier; QString attendu; };
    const QString texte = QStringLiteral("Un texte dépasse 2000 caractères.");
    // Lengths sit just past each limit. The e-mail has 251 letters plus the 5 characters of
    // "@b.ci", so 256, and its form is valid, which leaves length as the fault. The name of 255
    // letters and a space is refused, so its length is counted before trimming. The type is
    // case-sensitive: "Restaurant" fails where "restaurant" passes. The code " mag1 " is trimmed
    // and put in capitals before it is compared. The last case sits exactly on the limits and must
    // pass.
    const Cas cas[] = {
        {[](SaisieMagasin& s) { s.code = QStringLiteral(" "); }, "Le code du magasin est obligatoire."},
        {[](SaisieMagasin& s) { s.code = QString(51, u'm'); }, "Le code du magasin est trop long (50 caractères maximum)."},
        {[](SaisieMagasin& s) { s.nom = QStringLiteral("  "); }, "Le nom du magasin est obligatoire."},
        {[](SaisieMagasin& s) { s.nom = QString(255, u'n') + u' '; }, "Le nom du magasin est trop long."},
        {[](SaisieMagasin& s) { s.email = QStringLiteral("caisse@magasin"); }, "L'adresse e-mail n'est pas valide."},
        {[](SaisieMagasin& s) { s.email = QString(251, u'a') + QStringLiteral("@b.ci"); },
         "L'adresse e-mail est trop longue (255 caractères maximum)."},
        {[](SaisieMagasin& s) { s.telephone = QString(31, u'0'); }, "Le téléphone est trop long (30 caractères maximum)."},
        {[](SaisieMagasin& s) { s.devise = QStringLiteral("  "); }, "La devise est obligatoire."},
        {[](SaisieMagasin& s) { s.entete = QString(2001, u'e'); }, texte},
        {[](SaisieMagasin& s) { s.information = QString(2001, u'i'); }, texte},
        {[](SaisieMagasin& s) { s.piedPage = QString(2001, u'p'); }, texte},
        {[](SaisieMagasin& s) { s.type = QStringLiteral("Restaurant"); }, "Type de magasin invalide."},
        {[](SaisieMagasin& s) { s.devise = QStringLiteral("XOF"); },
         "Cette devise n'existe pas : créez-la d'abord dans l'onglet Devises."},
        {[](SaisieMagasin& s) { s.code = QStringLiteral(" mag1 "); }, "Ce code de magasin est déjà utilisé."},
        {[](SaisieMagasin& s) { s.entete = QString(2000, u'e'); s.nom = QString(255, u'n'); s.type = QStringLiteral("mixte"); },
         QString()},
    };
    for (const Cas& c : cas) {
        // A fresh valid entry for each case, so one case's fault cannot carry into the next.
        SaisieMagasin s = saisie(QStringLiteral("MAG2"));
        c.modifier(s);
        EXPECT_EQ(refus([&] { service.creerMagasin(s); }), c.attendu) << c.attendu.toStdString();
    }
    // MAG1 and the one accepted case: the refused entries left no row behind.
    EXPECT_EQ(service.listerMagasins().size(), 2);

    base().executer(QStringLiteral("DELETE FROM societes"));
    // MAG3 is unused and the entry is valid, so the refusal can come from nothing but the missing
    // company.
    EXPECT_EQ(refus([&] { service.creerMagasin(saisie(QStringLiteral("MAG3"))); }),
              QStringLiteral("Aucune société n'est configurée : renseignez-la d'abord."));
}

TEST_F(MagasinsTest, EnregistrerUnMagasinActiveSaDevise)
{
    EXPECT_EQ(service.creerMagasin(saisie(QStringLiteral("MAG1"))), QStringLiteral("Magasin ajouté."));
    EXPECT_EQ(parCode(QStringLiteral("MAG1")).devise, QStringLiteral("FCFA"));
    // The entry built by saisie names no company; the service links the store to the existing one
    // itself.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT societe_id FROM magasins")).first().texte(u"societe_id"), "3");

    // A second store in another currency: that currency alone is active, and the first active store follows.
    service.creerMagasin(saisie(QStringLiteral("MAG2"), QStringLiteral(" EUR ")));
    // The symbol was typed as " EUR ", so it is trimmed before the currency is looked up.
    EXPECT_EQ(deviseActive(), "EUR");
    // EUR was not available in SetUp: activating a currency also makes it available.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT disponible FROM devises WHERE symbole = 'EUR'")).first().texte(u"disponible"),
              "1");
    EXPECT_EQ(parCode(QStringLiteral("MAG1")).devise, QStringLiteral("EUR"));
    EXPECT_EQ(parCode(QStringLiteral("MAG2")).devise, QStringLiteral("EUR"));

    // The first store inactive: the next active store by id takes the currency.
    base().executer(QStringLiteral("UPDATE magasins SET statut = 'de' WHERE codeMagasin = 'MAG1'"));
    EXPECT_EQ(service.modifierMagasin(parCode(QStringLiteral("MAG2")), saisie(QStringLiteral("MAG2"), QStringLiteral("USD"))),
              QStringLiteral("Magasin mis à jour."));
    EXPECT_EQ(deviseActive(), "USD");
    // MAG1 is inactive, so it keeps EUR while MAG2 moves to USD.
    EXPECT_EQ(parCode(QStringLiteral("MAG1")).devise, QStringLiteral("EUR"));
    // An inactive store can still be edited; its currency becomes the active one.
    service.modifierMagasin(parCode(QStringLiteral("MAG1")), saisie(QStringLiteral("MAG1"), QStringLiteral("FCFA")));
    EXPECT_EQ(deviseActive(), "FCFA");
    // MAG2 was not edited here. It is now the first active store, so it follows the currency saved
    // on MAG1.
    EXPECT_EQ(parCode(QStringLiteral("MAG2")).devise, QStringLiteral("FCFA"));
}

TEST_F(MagasinsTest, ValeursEcritesEtRelues)
{
    // Code, name, e-mail and phone are trimmed, and the code is also put in capitals. The printed
    // texts are kept exactly, spaces and line break included, because layout matters there.
    SaisieMagasin s = saisie(QStringLiteral("  mag-nord "));
    s.nom = QStringLiteral(" Nord ");
    s.email = QStringLiteral(" nord@corvelle.ci ");
    s.telephone = QStringLiteral("  ");
    s.type = QStringLiteral("restaurant");
    s.gestionStock = false;
    s.entete = QStringLiteral("  Bienvenue\nchez nous  ");
    s.piedPage = QStringLiteral("   ");
    s.information = QString();
    service.creerMagasin(s);
    const Magasin m = parCode(QStringLiteral("MAG-NORD"));
    EXPECT_EQ(m.nom, "Nord");
    EXPECT_EQ(m.email, QStringLiteral("nord@corvelle.ci"));
    // A phone made of spaces becomes no value at all, unlike the footer below, which keeps its
    // three spaces.
    EXPECT_FALSE(m.telephone);
    EXPECT_EQ(m.type, "restaurant");
    EXPECT_FALSE(m.gestionStock);
    EXPECT_EQ(m.entete, QStringLiteral("  Bienvenue\nchez nous  "));
    EXPECT_EQ(m.piedPage, QStringLiteral("   "));
    EXPECT_FALSE(m.information);
    // The entry sets no status, so a new store starts as active.
    EXPECT_EQ(m.statut, QStringLiteral("ac"));
    // Its own unchanged code is accepted on edit.
    EXPECT_EQ(refus([&] { service.modifierMagasin(m, s); }), QString());

    // A NULL stock flag reads as true, a NULL type as supermarche and a NULL code as empty text.
    // Columns left out of the query must not stop the reading either.
    const Magasin nul = Magasin::depuisLigne(
        base().requete(QStringLiteral("SELECT 4 AS id, NULL AS gestionStock, NULL AS type_magasin, NULL AS codeMagasin")).first());
    EXPECT_TRUE(nul.gestionStock);
    EXPECT_EQ(nul.type, "supermarche");
    EXPECT_EQ(nul.code, "");
    EXPECT_TRUE(Magasin::depuisLigne(base().requete(QStringLiteral("SELECT '1' AS gestionStock")).first()).gestionStock);
}

TEST_F(MagasinsTest, MagasinDisparuRienNeChange)
{
    service.creerMagasin(saisie(QStringLiteral("MAG1")));
    const Magasin m = parCode(QStringLiteral("MAG1"));
    base().executer(QStringLiteral("DELETE FROM magasins"));
    // m is now a copy of a deleted row. The edit also asks for another currency, so a save that
    // switched currency and then failed to find the store would show in the next check.
    EXPECT_EQ(refus([&] { service.modifierMagasin(m, saisie(QStringLiteral("MAG1"), QStringLiteral("EUR"))); }),
              QStringLiteral("Magasin introuvable."));
    // Still FCFA: the refused edit left no half-done change.
    EXPECT_EQ(deviseActive(), "FCFA");
}

TEST_F(MagasinsTest, DeuxPostesCreentLeMemeCode)
{
    // The timing of a race varies, so it is run three times, each with a code not used before.
    for (int i = 0; i < 3; ++i) {
        const QString code = QStringLiteral("COURSE%1").arg(i);
        QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
            return ServiceSociete(bd).creerMagasin(saisie(code));
        });
        // Either workstation may win, so the results are sorted; the empty string, meaning
        // success, comes first.
        r.sort();
        EXPECT_EQ(r, (QStringList{QString(), QStringLiteral("Ce code de magasin est déjà utilisé.")}));
    }
    // PRIS is inserted by another connection while "pris" is being created. The clash must give
    // the same message as an ordinary duplicate, not a raw database error.
    EXPECT_EQ(refusApresEcritureConcurrente(
                  parametresBase(),
                  QStringLiteral("INSERT INTO magasins (codeMagasin, NomMagasin) VALUES ('PRIS', 'Pris')"),
                  [](BaseDonnees& bd) { ServiceSociete(bd).creerMagasin(saisie(QStringLiteral("pris"))); }),
              QStringLiteral("Ce code de magasin est déjà utilisé."));
    // One winner for each of the three rounds, plus PRIS: the losers left no row.
    EXPECT_EQ(service.listerMagasins().size(), 4);
}

TEST_F(MagasinsTest, TextesHostilesEtDroits)
{
    // The member pointer lets one loop fill any text field. rogne tells whether the stored text is
    // expected trimmed, and refusAdmis lists the refusals accepted for that field; an empty list,
    // as for adresse, means every text must be saved.
    struct Champ { QString SaisieMagasin::* membre; const char* colonne; bool rogne; QStringList refusAdmis; };
    const Champ champs[] = {
        {&SaisieMagasin::nom, "NomMagasin", true, {"Le nom du magasin est trop long."}},
        {&SaisieMagasin::email, "email", true, {"L'adresse e-mail n'est pas valide."}},
        {&SaisieMagasin::telephone, "telephone", true, {"Le téléphone est trop long (30 caractères maximum)."}},
        {&SaisieMagasin::adresse, "adresse", true, {}},
        {&SaisieMagasin::entete, "entete", false, {"Un texte dépasse 2000 caractères."}},
        {&SaisieMagasin::piedPage, "piedPage", false, {"Un texte dépasse 2000 caractères."}},
        {&SaisieMagasin::information, "information", false, {"Un texte dépasse 2000 caractères."}},
    };
    // The one store in this part of the test, so first() on the whole table below is sure to read
    // it.
    service.creerMagasin(saisie(QStringLiteral("H")));
    const Magasin m = parCode(QStringLiteral("H"));
    for (const Champ& c : champs) {
        for (const QString& t : textesHostiles()) {
            SaisieMagasin s = saisie(QStringLiteral("H"));
            s.*c.membre = t;
            const QString r = refus([&] { service.modifierMagasin(m, s); });
            // A refusal passes if it is listed for the field, and then there is nothing to read
            // back.
            if (!r.isEmpty()) {
                EXPECT_TRUE(c.refusAdmis.contains(r)) << c.colonne << " : " << r.toStdString();
                continue;
            }
            EXPECT_EQ(base().requete(QStringLiteral("SELECT * FROM magasins")).first().texte(QString::fromUtf8(c.colonne)),
                      c.rogne ? t.trimmed() : t)
                << c.colonne;
        }
    }
    // The same texts used as codes. Length is the one refusal accepted, so a text that is blank,
    // or that gives the same code as an earlier one after trimming and capitals, would fail here.
    for (const QString& t : textesHostiles()) {
        const QString r = refus([&] { service.creerMagasin(saisie(t)); });
        if (r.isEmpty())
            EXPECT_EQ(parCode(t.trimmed().toUpper()).code, t.trimmed().toUpper());
        else
            EXPECT_EQ(r, QStringLiteral("Le code du magasin est trop long (50 caractères maximum)."));
    }
    connecterAvec({QStringLiteral("societe.view")});
    EXPECT_EQ(refus([&] { service.creerMagasin(saisie(QStringLiteral("X"))); }), refusDroit);
    // m still exists and both entries are valid, so the missing edit right is what stops them.
    EXPECT_EQ(refus([&] { service.modifierMagasin(m, saisie(QStringLiteral("X"))); }), refusDroit);
}

} // namespace
