/*
 * Exercises loading and saving of the pre-order settings against a test database: which store they
 * belong to, the defaults, the decoding of a row, the checks before a write and the stored form.
 * Each test starts with no store and no settings row, under a user holding "societe.edit", and
 * creates the stores it needs. Rows are written by SQL where a test needs values that saving would
 * refuse, and through the service elsewhere. The list of registers has three meanings throughout:
 * absent for all of them, empty for none, otherwise just those named.
 */
#include "settings/services/service_precommandes.h"

#include "settings/outils_test_reglages.h"

namespace {

class PrecommandesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // Settings rows refer to a store through magasin_id, so they are deleted before the
        // stores.
        base().executer(QStringLiteral("DELETE FROM magasin_parametres_precommande"));
        base().executer(QStringLiteral("DELETE FROM magasins"));
        connecterAvec({QStringLiteral("societe.edit")});
    }
    void TearDown() override { deconnecter(); }
    void creerMagasin(qint64 id, const QString& statut)
    {
        // The code is built from the id, for example "M4" for 4, so stores created with different
        // ids also have different codes. The status is "ac" for an active store; the tests use
        // "de" for an inactive one.
        base().executer(QStringLiteral("INSERT INTO magasins (id, codeMagasin, NomMagasin, statut) VALUES (:id, :c, 'M', :s)"),
                        {{"id", id}, {"c", QStringLiteral("M%1").arg(id)}, {"s", statut}});
    }
    qint64 nombreLignes()
    {
        return base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM magasin_parametres_precommande")).first().texte(u"n").toLongLong();
    }
    ServicePrecommandes service{base()};
};

TEST_F(PrecommandesTest, MagasinDesPrecommandesEtValeursParDefaut)
{
    ParametresPrecommande p = service.chargerParametres();
    // Having no store is not an error when loading: the defaults come back without a magasinId,
    // and it is saving that refuses them.
    EXPECT_FALSE(p.magasinId);
    EXPECT_FALSE(p.activee);
    EXPECT_EQ(p.modeStock, "validation_paiement");
    EXPECT_TRUE(p.affichageAuto);
    EXPECT_EQ(p.longueurCode, 4);
    EXPECT_FALSE(p.expirationMinutes);
    EXPECT_FALSE(p.caissesConcernees);
    EXPECT_EQ(refus([&] { service.enregistrerParametres(p); }), QStringLiteral("Aucun magasin configuré."));

    // Inactive stores only: the first one by id; then the first active one by id, whatever the insertion order.
    creerMagasin(9, QStringLiteral("de"));
    creerMagasin(4, QStringLiteral("de"));
    // Store 9 was inserted first, yet 4 is chosen because it has the lower id.
    EXPECT_EQ(service.chargerParametres().magasinId, 4);
    creerMagasin(8, QStringLiteral("ac"));
    creerMagasin(6, QStringLiteral("ac"));
    // Being active counts before the id: 4 is lower but inactive, and of the active stores 8 and 6
    // the lower id wins.
    EXPECT_EQ(service.chargerParametres().magasinId, 6);
    EXPECT_FALSE(service.estActivePour(QStringLiteral("standard")));
}

TEST_F(PrecommandesTest, LectureDUneLigne)
{
    creerMagasin(1, QStringLiteral("ac"));
    // Pairs the SET part of an UPDATE with the checks to run on what is then loaded.
    struct Cas { const char* colonnes; std::function<void(const ParametresPrecommande&)> verifier; };
    const Cas cas[] = {
        {"activee = 1, longueur_code = 0, caisses_concernees = NULL", [](const ParametresPrecommande& p) {
             // A stored 0 reads as the default length of 4, although saving a 0 is refused.
             EXPECT_EQ(p.longueurCode, 4);
             for (const char* t : {"standard", "resto", "directe", "mobile"})
                 EXPECT_TRUE(p.estActivePour(QString::fromUtf8(t))) << t;
         }},
        {"activee = 1, longueur_code = 6, expiration_minutes = 30, caisses_concernees = '[\"resto\",2]'",
         [](const ParametresPrecommande& p) {
             EXPECT_EQ(p.longueurCode, 6);
             EXPECT_EQ(p.expirationMinutes, 30);
             // The number 2 in the JSON list is read as the text "2" instead of making the load
             // fail.
             EXPECT_EQ(p.caissesConcernees, (QStringList{"resto", "2"}));
             EXPECT_TRUE(p.estActivePour(QStringLiteral("resto")));
             EXPECT_FALSE(p.estActivePour(QStringLiteral("standard")));
         }},
        {"activee = 0, mode_stock = NULL, affichage_auto = 0, caisses_concernees = '[]'", [](const ParametresPrecommande& p) {
             EXPECT_EQ(p.modeStock, "validation_paiement");
             EXPECT_FALSE(p.affichageAuto);
             // An empty JSON list stays a present but empty list. It must not become an absent
             // one, which would open pre-orders to all registers.
             EXPECT_EQ(p.caissesConcernees, QStringList());
             EXPECT_FALSE(p.estActivePour(QStringLiteral("resto")));
         }},
    };
    base().executer(QStringLiteral("INSERT INTO magasin_parametres_precommande (magasin_id) VALUES (1)"));
    for (const Cas& c : cas) {
        // No WHERE is needed, as the table has one row. A column that a case does not name keeps
        // the value of the case before: the third still has longueur_code = 6 from the second.
        base().executer(QStringLiteral("UPDATE magasin_parametres_precommande SET ") + QString::fromUtf8(c.colonnes));
        c.verifier(service.chargerParametres());
    }
    base().executer(QStringLiteral("UPDATE magasin_parametres_precommande SET caisses_concernees = '{\"a\":1}'"));
    // The text is valid JSON but not a list, and loading throws. Falling back to an absent list
    // would mean all registers.
    EXPECT_THROW(service.chargerParametres(), std::runtime_error);
}

TEST_F(PrecommandesTest, ControlesDeLEnregistrement)
{
    creerMagasin(1, QStringLiteral("ac"));
    // Loaded once the store exists, so it carries magasinId 1, without which each save would be
    // refused for lack of a store.
    const ParametresPrecommande depart = service.chargerParametres();
    const QString longueur = QStringLiteral("La longueur du code doit être comprise entre 3 et 8.");
    const QString expiration = QStringLiteral("L'expiration doit être comprise entre 1 et 1440 minutes.");
    struct Cas { std::function<void(ParametresPrecommande&)> modifier; QString attendu; };
    // The limits are tried from both sides: 2 and 9 fail where 3 and 8 pass, 0 and 1441 fail where
    // 1 and 1440 pass. "Validation_paiement" and "Resto" differ from known words by their capital
    // alone, so the comparison is case-sensitive.
    const Cas cas[] = {
        {[](ParametresPrecommande& p) { p.modeStock = QStringLiteral("Validation_paiement"); }, "Mode de stock invalide."},
        {[](ParametresPrecommande& p) { p.longueurCode = 2; }, longueur},
        {[](ParametresPrecommande& p) { p.longueurCode = 9; }, longueur},
        {[](ParametresPrecommande& p) { p.longueurCode = 0; }, longueur},
        {[](ParametresPrecommande& p) { p.expirationMinutes = 0; }, expiration},
        {[](ParametresPrecommande& p) { p.expirationMinutes = 1441; }, expiration},
        {[](ParametresPrecommande& p) { p.caissesConcernees = QStringList{"standard", "Resto"}; }, "Type de caisse inconnu."},
        {[](ParametresPrecommande& p) { p.longueurCode = 3; p.expirationMinutes = 1; }, QString()},
        {[](ParametresPrecommande& p) { p.longueurCode = 8; p.expirationMinutes = 1440; }, QString()},
    };
    for (const Cas& c : cas) {
        ParametresPrecommande p = depart;
        c.modifier(p);
        EXPECT_EQ(refus([&] { service.enregistrerParametres(p); }), c.attendu);
    }
    // Two cases are accepted, but the second updates the row that the first created, so the length
    // left is its 8.
    EXPECT_EQ(nombreLignes(), 1);
    EXPECT_EQ(service.chargerParametres().longueurCode, 8);
}

TEST_F(PrecommandesTest, ListeVideDifferenteDeToutesLesCaissesEtUneLigneParMagasin)
{
    creerMagasin(1, QStringLiteral("ac"));
    ParametresPrecommande p = service.chargerParametres();
    p.activee = true;
    p.modeStock = QStringLiteral("reservation_creation");
    p.caissesConcernees = QStringList();
    service.enregistrerParametres(p);
    const QString stocke = QStringLiteral("SELECT caisses_concernees AS c, expiration_minutes AS e, created_at FROM "
                                          "magasin_parametres_precommande");
    // An empty list is written as "[]" and not as NULL, since NULL is read back as all registers.
    EXPECT_EQ(base().requete(stocke).first().texte(u"c"), "[]");
    EXPECT_TRUE(base().requete(stocke).first().estNul(u"e"));
    // Backdating the row gives a mark to look for later: replacing the row instead of updating it
    // would lose this date.
    base().executer(QStringLiteral("UPDATE magasin_parametres_precommande SET created_at = '2020-01-01 00:00:00'"));

    p.caissesConcernees = QStringList{"mobile", "standard"};
    service.enregistrerParametres(p);
    // The names are stored in the order given, not sorted, as JSON without spaces.
    EXPECT_EQ(base().requete(stocke).first().texte(u"c"), R"(["mobile","standard"])");
    p.caissesConcernees.reset();
    service.enregistrerParametres(p);
    const Ligne l = base().requete(stocke).first();
    // Resetting the list has to overwrite the earlier text with NULL; leaving the column out of
    // the update would keep the two old names.
    EXPECT_TRUE(l.estNul(u"c"));
    EXPECT_EQ(l.texte(u"created_at"), "2020-01-01 00:00:00");
    EXPECT_EQ(nombreLignes(), 1);
    EXPECT_EQ(service.chargerParametres().modeStock, "reservation_creation");
}

TEST_F(PrecommandesTest, MagasinDisparuEtDroits)
{
    creerMagasin(1, QStringLiteral("ac"));
    const ParametresPrecommande p = service.chargerParametres();
    base().executer(QStringLiteral("DELETE FROM magasins"));
    // The settings still hold magasinId 1, so the store's existence is checked again when saving.
    // The message differs from the one for settings that have no store at all.
    EXPECT_EQ(refus([&] { service.enregistrerParametres(p); }), QStringLiteral("Magasin introuvable."));
    // The store is put back so that the next refusal can come from the missing right alone.
    creerMagasin(1, QStringLiteral("ac"));
    connecterAvec({QStringLiteral("societe.view")});
    EXPECT_EQ(refus([&] { service.enregistrerParametres(p); }), refusDroit);
    EXPECT_EQ(nombreLignes(), 0);
}

} // namespace
