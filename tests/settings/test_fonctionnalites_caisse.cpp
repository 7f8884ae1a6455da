/*
 * Checks how the till's feature switches and its two durations are read from and written to the
 * societes row, using a test database. Each test starts with no company and a user who may view
 * and edit, and adds the company itself when it needs one. Saves go through the service and are
 * checked by reading back, either through the service or as raw columns. In these tests refus
 * gives the refusal message of a call, and an empty string when the call succeeded.
 */
#include "settings/services/fonctionnalites_caisse.h"

#include "settings/outils_test_reglages.h"

namespace {

class FonctionnalitesCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DELETE FROM societes"));
        connecterAvec({QStringLiteral("societe.view"), QStringLiteral("societe.edit")});
    }
    void TearDown() override { deconnecter(); }
    qint64 creerSociete()
    {
        // Just code and nom are given, so the other columns start at their database defaults. The
        // id comes from the insert itself, so callers need not search for the row.
        return base().transaction([](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO societes (code, nom) VALUES ('SOC', 'Société')")).dernierIdInsere;
        });
    }
    // The query must give at least one row, since the first is taken without a check.
    Ligne ligne(const QString& select) { return base().requete(select).first(); }
    // Built with the fixture, before SetUp runs, so base() must already be usable at that point.
    ServiceParametresCaisse service{base()};
};

TEST_F(FonctionnalitesCaisseTest, SansSocieteToutEstActifSaufLeCodePromo)
{
    // Without a company the caller's default has no effect: false and true must give the same
    // result. With a row present it does matter, as the next test shows for a NULL column.
    for (bool defaut : {false, true}) {
        const FonctionnalitesCaisse f = service.chargerFonctionnalites(defaut);
        EXPECT_TRUE(f.miseAttente && f.venteAttente && f.supprimeVente && f.listeClient && f.mesDerVente && f.reservation
                    && f.venteComptoirUnitaire && f.venteComptoirTotal && f.paiementMixVente && f.afficherSelecteurContexte
                    && f.afficherServeurStandard && f.afficherServeurResto);
        EXPECT_FALSE(f.utiliserCodePromo);
        EXPECT_EQ(f.delaiInactiviteCaisseMinutes, 30);
        EXPECT_EQ(f.dureeSessionCommandeClientMinutes, 20);
    }
    // The two readers differ on an empty table: this list shows utiliser_code_promo on like the
    // other columns, while chargerFonctionnalites reports it off.
    const ValeursFonctionnalites v = service.chargerInterrupteurs();
    // ASSERT stops the test on a wrong size, before first() and last() are used on a list that may
    // be empty.
    ASSERT_EQ(v.size(), 17);
    EXPECT_EQ(v.first().first, "mise_attente");
    EXPECT_EQ(v.last().first, "utiliser_code_promo");
    for (const auto& [colonne, actif] : v)
        EXPECT_TRUE(actif) << colonne.toStdString();
    // 30 and 20 are within range and the columns are known, so the missing company is the one
    // reason left to refuse.
    EXPECT_EQ(refus([&] { service.enregistrerFonctionnalites(30, 20, v); }),
              QStringLiteral("Aucune société n'est enregistrée dans cette base."));
}

TEST_F(FonctionnalitesCaisseTest, ReglesDeLectureDUneLigne)
{
    // Selecting literals builds a row without any table, so values such as 'true' reach the reader
    // as text, and columns can be left out, as reservation is here.
    const Ligne l = ligne(QStringLiteral(
        "SELECT NULL AS mise_attente, '0' AS vente_attente, '2' AS supprime_vente, 'true' AS liste_client, '1' AS mes_der_vente, "
        "NULL AS paiement_mix_vente, '0' AS caisse_afficher_serveur_resto, NULL AS utiliser_code_promo, '45' AS "
        "delai_inactivite_caisse_minutes, '-5' AS duree_session_commande_client_minutes"));
    const FonctionnalitesCaisse sansDefaut = lireFonctionnalitesCaisse(l, false);
    const FonctionnalitesCaisse avecDefaut = lireFonctionnalitesCaisse(l, true);
    // NULL takes the caller's default, but a stored '0' stays off even when that default is true.
    EXPECT_FALSE(sansDefaut.miseAttente);
    EXPECT_TRUE(avecDefaut.miseAttente);
    EXPECT_FALSE(avecDefaut.venteAttente);
    // A switch is on for '1' alone: '2' and 'true' read as off, even with a default of true.
    EXPECT_FALSE(avecDefaut.supprimeVente);
    EXPECT_FALSE(avecDefaut.listeClient);
    EXPECT_TRUE(sansDefaut.mesDerVente);
    EXPECT_FALSE(sansDefaut.reservation); // missing column: the caller's default
    // Some switches ignore the caller's default. Mixed payment is NULL and the context selector is
    // missing, yet both are on with a default of false; the promo code is NULL and stays off with
    // a default of true.
    EXPECT_TRUE(sansDefaut.paiementMixVente);
    EXPECT_TRUE(sansDefaut.afficherSelecteurContexte);
    EXPECT_FALSE(sansDefaut.afficherServeurResto);
    EXPECT_FALSE(avecDefaut.utiliserCodePromo);
    EXPECT_EQ(sansDefaut.delaiInactiviteCaisseMinutes, 45);
    // Reading does not apply the 1 to 1440 range used when saving, so -5 comes back unchanged.
    EXPECT_EQ(sansDefaut.dureeSessionCommandeClientMinutes, -5);
    // Zero and text that is not a whole number fall back to 30 and 20 minutes: "4.0" gives 30, not
    // 4.
    for (const char* texte : {"0", "", "abc", "4.0"}) {
        const Ligne m = base().requete(QStringLiteral("SELECT :t AS delai_inactivite_caisse_minutes, :t AS "
                                                      "duree_session_commande_client_minutes"),
                                       {{"t", QString::fromUtf8(texte)}})
                            .first();
        EXPECT_EQ(lireFonctionnalitesCaisse(m, false).delaiInactiviteCaisseMinutes, 30) << texte;
        EXPECT_EQ(lireFonctionnalitesCaisse(m, false).dureeSessionCommandeClientMinutes, 20) << texte;
    }
}

TEST_F(FonctionnalitesCaisseTest, EnregistrementVerifieDansLOrdre)
{
    creerSociete();
    const ValeursFonctionnalites v = service.chargerInterrupteurs();
    const QString delai = QStringLiteral("Le délai d'inactivité doit être un entier entre 1 et 1440 minutes.");
    const QString duree =
        QStringLiteral("La durée de validité du lien de commande client doit être comprise entre 1 et 1440 minutes.");
    struct Cas { int delai; int duree; ValeursFonctionnalites valeurs; QString attendu; };
    // The case with 0 for both durations expects the message about the delay, which fixes the
    // order of the two checks. Both ranges include their ends: 1 and 1440 pass, 0 and 1441 do not.
    // A switch name must match a known column as a whole, so id is refused although societes has
    // such a column, and so is a longer text that contains mise_attente.
    const Cas cas[] = {
        {0, 20, v, delai},
        {1441, 20, v, delai},
        {0, 0, v, delai},
        {30, 0, v, duree},
        {30, 1441, v, duree},
        {30, 20, {{QStringLiteral("id"), true}}, QStringLiteral("Réglage inconnu : id.")},
        {30, 20, {{QStringLiteral("nom = 'x', mise_attente"), true}}, QStringLiteral("Réglage inconnu : nom = 'x', mise_attente.")},
        {1, 1, v, QString()},
        {1440, 1440, v, QString()},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.enregistrerFonctionnalites(c.delai, c.duree, c.valeurs); }), c.attendu)
            << c.delai << " " << c.duree;
    // The name is still the one inserted, so the text nom = 'x' from the cases never took effect
    // as SQL.
    EXPECT_EQ(ligne(QStringLiteral("SELECT nom FROM societes")).texte(u"nom"), "Société");
}

TEST_F(FonctionnalitesCaisseTest, EnregistreLesDixSeptColonnesEtLesDurees)
{
    const qint64 id = creerSociete();
    // Three switches are turned off first so that the save has real changes to make; columns
    // already at 1 would look right even if nothing were written.
    base().executer(QStringLiteral("UPDATE societes SET mise_attente = 0, liste_plat = 0, utiliser_code_promo = 0"));
    ValeursFonctionnalites v = service.chargerInterrupteurs();
    EXPECT_FALSE(v[0].second);
    // One switch is left off among the others, which shows that each value lands in its own
    // column.
    for (auto& [colonne, actif] : v)
        actif = colonne != u"liste_client";
    EXPECT_EQ(service.enregistrerFonctionnalites(45, 15, v), QStringLiteral("Fonctionnalités enregistrées."));
    const Ligne l = ligne(QStringLiteral("SELECT * FROM societes WHERE id = %1").arg(id));
    // Compares the raw columns rather than the service's own reading, so an error made the same
    // way in reading and writing cannot hide.
    for (const LibelleFonctionnalite& f : libellesFonctionnalites())
        EXPECT_EQ(l.texte(f.colonne), f.colonne == u"liste_client" ? "0" : "1") << f.colonne.toStdString();
    EXPECT_EQ(service.chargerFonctionnalites(false).delaiInactiviteCaisseMinutes, 45);
    EXPECT_EQ(service.chargerFonctionnalites(false).dureeSessionCommandeClientMinutes, 15);
    // Saving the same values again (nothing changes) is still a success.
    EXPECT_EQ(refus([&] { service.enregistrerFonctionnalites(45, 15, v); }), QString());
}

TEST_F(FonctionnalitesCaisseTest, SocieteSupprimeeParUnAutrePoste)
{
    creerSociete();
    const ValeursFonctionnalites v = service.chargerInterrupteurs();
    // A company deleted by another connection during the save gives this message, not the one for
    // a table that was empty from the start.
    EXPECT_EQ(refusApresEcritureConcurrente(parametresBase(), QStringLiteral("DELETE FROM societes"),
                                            [&](BaseDonnees& bd) { ServiceParametresCaisse(bd).enregistrerFonctionnalites(30, 20, v); }),
              QStringLiteral("Société introuvable."));
}

TEST_F(FonctionnalitesCaisseTest, EnregistrementReserveASocieteEdit)
{
    creerSociete();
    // Connecting again replaces the rights given in SetUp.
    connecterAvec({QStringLiteral("societe.view")});
    EXPECT_EQ(refus([&] { service.enregistrerFonctionnalites(10, 10, {}); }), refusDroit);
    // Still the default of 30 rather than the 10 that was sent: the refused save wrote nothing,
    // and reading needs no edit right.
    EXPECT_EQ(service.chargerFonctionnalites(false).delaiInactiviteCaisseMinutes, 30);
}

} // namespace
