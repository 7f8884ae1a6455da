/*
 * Checks the loyalty programme through ServiceFidelite: its single row of settings, and the reward
 * tiers that customers reach with points. Settings have two earning modes, and saving one must
 * leave the value of the other untouched. Tiers are created, listed in order of points, described
 * in words, edited and deleted. Several checks read the tables directly, because the service does
 * not show which columns were left empty.
 */
#include "settings/services/service_fidelite.h"

#include "settings/outils_test_reglages.h"

namespace {

class FideliteTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // The products table belongs to the catalogue; the tiers read only these columns.
        base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS produits (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, "
                                       "libelle VARCHAR(255) NULL)"));
        base().executer(QStringLiteral("DELETE FROM produits"));
        base().executer(QStringLiteral("DELETE FROM paliers_fidelite"));
        // Without a row here, the first chargerParametres() of a test has to create it.
        base().executer(QStringLiteral("DELETE FROM parametres_fidelite"));
        connecterAvec({QStringLiteral("fidelite.parametres"), QStringLiteral("fidelite.paliers.view"),
                       QStringLiteral("fidelite.paliers.create"), QStringLiteral("fidelite.paliers.edit"),
                       QStringLiteral("fidelite.paliers.delete")});
    }
    void TearDown() override { deconnecter(); }
    // Reads the raw columns, including the value of the mode not in use. A row must exist, so the
    // settings have to be loaded or saved first.
    Ligne parametresStockes()
    {
        return base().requete(QStringLiteral("SELECT * FROM parametres_fidelite ORDER BY id LIMIT 1")).first();
    }
    ServiceFidelite service{base()};
};

TEST_F(FideliteTest, PremiereLectureCreeLaLigneEtEnregistrementGardeLAutreMode)
{
    // The table is empty, so this read inserts the defaults: off, fixed mode, 10 points per sale,
    // 1000 per point. The second read must find that row instead of adding another.
    const ParametresFidelite p = service.chargerParametres();
    EXPECT_FALSE(p.actif);
    EXPECT_EQ(p.modeGain, "fixe");
    EXPECT_EQ(p.pointsFixeParVente, 10);
    EXPECT_EQ(p.montantParPoint, 1000);
    service.chargerParametres();
    EXPECT_EQ(base().requete(QStringLiteral("SELECT id FROM parametres_fidelite")).size(), 1);

    // Proportional mode with no points given: the stored 10 stays, ready for a return to fixed
    // mode. The reverse save below keeps 1500.50 in the same way.
    EXPECT_EQ(service.enregistrerParametres(true, QStringLiteral("proportionnel"), 1500.5, {}),
              QStringLiteral("Paramètres de fidélité enregistrés."));
    EXPECT_EQ(parametresStockes().texte(u"points_fixe_par_vente"), "10");
    EXPECT_EQ(parametresStockes().texte(u"montant_par_point"), "1500.50");
    service.enregistrerParametres(false, QStringLiteral("fixe"), {}, 25);
    EXPECT_EQ(parametresStockes().texte(u"montant_par_point"), "1500.50");
    const ParametresFidelite lu = service.chargerParametres();
    EXPECT_EQ(lu.pointsFixeParVente, 25);
    EXPECT_EQ(lu.modeGain, "fixe");
    EXPECT_FALSE(lu.actif);
}

TEST_F(FideliteTest, ControlesDesParametres)
{
    const QString points = QStringLiteral("Les points par vente doivent être un entier supérieur ou égal à 1.");
    const QString montant = QStringLiteral("Le montant par point doit être supérieur ou égal à 0,01.");
    // montant and points are optional as in the form; an empty attendu means the save must
    // succeed.
    struct Cas { QString mode; std::optional<double> montant; std::optional<qint64> points; QString attendu; };
    // Each mode checks its own value: "fixe" with a valid amount but no points is refused for the
    // points, and "proportionnel" with 10 points but no amount for the amount. The mode is
    // compared exactly, so "Fixe" is invalid. 0.005 falls below the minimum of 0.01, which is
    // itself accepted.
    const Cas cas[] = {
        {"Fixe", {}, 10, "Mode de gain invalide."},
        {"", {}, 10, "Mode de gain invalide."},
        {"fixe", 5.0, {}, points},
        {"fixe", {}, 0, points},
        {"proportionnel", {}, 10, montant},
        {"proportionnel", 0.005, {}, montant},
        {"proportionnel", 0.01, {}, QString()},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.enregistrerParametres(true, c.mode, c.montant, c.points); }), c.attendu)
            << c.mode.toStdString();
}

TEST_F(FideliteTest, ControlesDesPaliers)
{
    const QString seuil = QStringLiteral("Le seuil de points doit être un entier supérieur ou égal à 1.");
    struct Cas { QString libelle; std::optional<qint64> seuil; QString type; std::optional<double> valeur; QString attendu; };
    // A percentage stops at 100, while a fixed discount of 250000 passes. The label is trimmed
    // before it is measured: 150 letters plus three blanks make 153 characters and are still
    // accepted. A discount without a value is allowed.
    const Cas cas[] = {
        {"  ", 10, "tombola", {}, "Le libellé est obligatoire."},
        {QString(151, u'x'), 10, "tombola", {}, "Le libellé est trop long (150 caractères maximum)."},
        {"Bronze", {}, "tombola", {}, seuil},
        {"Bronze", 0, "tombola", {}, seuil},
        {"Bronze", 10, "remise", {}, "Le type de récompense est invalide."},
        {"Bronze", 10, "reduction_fixe", -1, "La valeur ne peut pas être négative."},
        {"Bronze", 10, "reduction_pourcentage", -1, "La valeur ne peut pas être négative."},
        {"Bronze", 10, "reduction_pourcentage", 100.5, "Le pourcentage de réduction ne peut pas dépasser 100."},
        {"Bronze", 10, "reduction_pourcentage", 100, QString()},
        {"  " + QString(150, u'x') + " ", 10, "reduction_fixe", 250000, QString()},
        {"Sans valeur", 10, "reduction_fixe", {}, QString()},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creerPalier(c.libelle, c.seuil, c.type, c.valeur, {}, true); }), c.attendu)
            << c.libelle.left(20).toStdString();
    // The three accepted rows share the threshold of 10 points, so two tiers may have the same
    // one; the refused rows left nothing.
    EXPECT_EQ(service.listerPaliers().size(), 3);
}

TEST_F(FideliteTest, ListeDescriptionsEtProduitOffert)
{
    // The insertion runs in a transaction because its result gives the new id, which the tiers
    // below need.
    const qint64 cafe = base().transaction([](ConnexionTransaction& cx) {
        return cx.executer(QStringLiteral("INSERT INTO produits (libelle) VALUES ('Café offert')")).dernierIdInsere;
    });
    // Created out of order and with values that do not fit their type, such as a 3 on an offered
    // product or a product on a percentage, to show what is sorted and what is dropped.
    service.creerPalier(QStringLiteral("Or"), 500, QStringLiteral("produit_offert"), 3, cafe, false);
    service.creerPalier(QStringLiteral("Bronze"), 100, QStringLiteral("reduction_pourcentage"), 5, cafe, true);
    service.creerPalier(QStringLiteral("Argent"), 100, QStringLiteral("reduction_fixe"), 1500.5, {}, true);
    service.creerPalier(QStringLiteral("Vide"), 900, QStringLiteral("produit_offert"), {}, {}, true);
    service.creerPalier(QStringLiteral("Tirage"), 50, QStringLiteral("tombola"), 9, {}, true);
    // The table was emptied and the coffee is its one product, so the next id matches nothing.
    EXPECT_EQ(refus([&] { service.creerPalier(QStringLiteral("X"), 1, QStringLiteral("produit_offert"), {}, cafe + 1, true); }),
              QStringLiteral("Produit introuvable."));

    QStringList lignes;
    // Packs a tier into one text, label:points:description:A or I, so that a single comparison
    // covers order, wording and state.
    for (const PalierFidelite& p : service.listerPaliers())
        lignes << p.libelle + u':' + QString::number(p.seuilPoints) + u':' + decrireRecompense(p) + u':'
                + (p.actif ? u'A' : u'I');
    // Sorted by points. Bronze and Argent tie at 100 and keep their order of creation; by name,
    // Argent would come first. An offered product that was not chosen shows a dash.
    EXPECT_EQ(lignes, (QStringList{"Tirage:50:Éligibilité tombola:A", "Bronze:100:Réduction de 5 %:A",
                                   "Argent:100:Réduction fixe de 1500.5:A", "Or:500:Produit offert : Café offert:I",
                                   "Vide:900:Produit offert : —:A"}));
    // The value is kept only for the discounts, the product only for the offered product.
    const Lignes brut = base().requete(QStringLiteral("SELECT libelle, valeur, produit_offert_id FROM paliers_fidelite "
                                                      "WHERE libelle IN ('Or', 'Bronze', 'Tirage') ORDER BY libelle"));
    // Sorted by label: 0 is Bronze, 1 is Or, 2 is Tirage. Bronze lost its product, Or its value of
    // 3 and Tirage its value of 9.
    EXPECT_TRUE(brut[0].estNul(u"produit_offert_id"));
    EXPECT_EQ(brut[0].texte(u"valeur"), "5.00");
    EXPECT_TRUE(brut[1].estNul(u"valeur"));
    EXPECT_EQ(brut[1].texte(u"produit_offert_id"), QString::number(cafe));
    EXPECT_TRUE(brut[2].estNul(u"valeur"));

    PalierFidelite inconnu;
    // An unknown type is shown by its code, so a row of a kind this program does not know still
    // has a description.
    inconnu.typeRecompense = QStringLiteral("autre_code");
    EXPECT_EQ(decrireRecompense(inconnu), "autre_code");
    // No trailing zeros and a point as decimal sign, whatever the sign of the number.
    EXPECT_EQ(formaterQuantite(3), "3");
    EXPECT_EQ(formaterQuantite(0.1), "0.1");
    EXPECT_EQ(formaterQuantite(-2.5), "-2.5");
}

TEST_F(FideliteTest, PalierDisparuEtDroits)
{
    service.creerPalier(QStringLiteral("Bronze"), 100, QStringLiteral("tombola"), {}, {}, true);
    // The only tier present, so the first of the list is the one just created.
    const qint64 id = service.listerPaliers().first().id;
    EXPECT_EQ(service.modifierPalier(id, QStringLiteral("Bronze+"), 150, QStringLiteral("tombola"), {}, {}, false),
              QStringLiteral("Palier modifié."));
    EXPECT_EQ(service.listerPaliers().first().libelle, "Bronze+");
    EXPECT_EQ(service.supprimerPalier(id), QStringLiteral("Palier supprimé."));
    // The id is now gone: a second deletion or a late edit must report it instead of passing as a
    // change to zero rows.
    EXPECT_EQ(refus([&] { service.supprimerPalier(id); }), QStringLiteral("Palier introuvable."));
    EXPECT_EQ(refus([&] { service.modifierPalier(id, QStringLiteral("B"), 1, QStringLiteral("tombola"), {}, {}, true); }),
              QStringLiteral("Palier introuvable."));

    // Viewing and creating remain; settings, editing and deleting are gone. Each operation has its
    // own right, so the creation below succeeds between the refusals. Viewing is kept because the
    // list supplies the id.
    connecterAvec({QStringLiteral("fidelite.paliers.view"), QStringLiteral("fidelite.paliers.create")});
    EXPECT_EQ(refus([&] { service.enregistrerParametres(true, QStringLiteral("fixe"), {}, 5); }), refusDroit);
    EXPECT_EQ(refus([&] { service.creerPalier(QStringLiteral("Argent"), 200, QStringLiteral("tombola"), {}, {}, true); }),
              QString());
    const qint64 argent = service.listerPaliers().first().id;
    EXPECT_EQ(refus([&] { service.modifierPalier(argent, QStringLiteral("A"), 1, QStringLiteral("tombola"), {}, {}, true); }),
              refusDroit);
    EXPECT_EQ(refus([&] { service.supprimerPalier(argent); }), refusDroit);
}

// A tier that a customer's reward names stays, whatever else is deleted meanwhile.
TEST_F(FideliteTest, PalierNommeParUneRecompenseReste)
{
    // Rewards from elsewhere could use the same tier id and change the number given in the
    // refusal.
    base().executer(QStringLiteral("DELETE FROM client_recompenses"));
    service.creerPalier(QStringLiteral("Or"), 500, QStringLiteral("tombola"), {}, {}, true);
    const qint64 id = service.listerPaliers().first().id;
    // Written directly into the table; only the link from the reward to the tier matters here.
    base().executer(QStringLiteral("INSERT INTO client_recompenses (client_id, palier_id, statut, date_obtention) VALUES (3, :p, "
                                   "'disponible', NOW())"),
                    {{"p", id}});
    // The 1 is the count of rows that name the tier. The deletion is refused as a whole and the
    // tier stays listed.
    EXPECT_EQ(refus([&] { service.supprimerPalier(id); }),
              QStringLiteral("Suppression impossible : 1 autre(s) enregistrement(s) y font référence."));
    EXPECT_EQ(service.listerPaliers().size(), 1);
    // Once the reward is gone nothing refers to the tier, and the same call succeeds.
    base().executer(QStringLiteral("DELETE FROM client_recompenses"));
    EXPECT_EQ(service.supprimerPalier(id), QStringLiteral("Palier supprimé."));
}

TEST_F(FideliteTest, LibellesHostilesStockesTelsQuels)
{
    for (const QString& t : textesHostiles()) {
        // The 2001-character text is the one above the limit of 150; the others must be stored as
        // they are.
        const QString r = refus([&] { service.creerPalier(t, 10, QStringLiteral("tombola"), {}, {}, true); });
        if (r.isEmpty())
            EXPECT_EQ(service.listerPaliers().last().libelle, t.trimmed());
        else
            EXPECT_EQ(r, QStringLiteral("Le libellé est trop long (150 caractères maximum)."));
        // Emptied after each text, so last() is the tier just created and not one left by an
        // earlier text.
        base().executer(QStringLiteral("DELETE FROM paliers_fidelite"));
    }
}

} // namespace
