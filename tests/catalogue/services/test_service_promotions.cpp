/*
 * Exercises the promotion service on a test database: form checks, numbering, period conflicts,
 * deletion and statistics. The fixture empties the catalogue, signs a user in and prepares two
 * products; the tests then write through the service and read back through it or by SQL. Refusals
 * are compared by their exact French text through refus, which gives an empty string when the call
 * goes through. Steps inside a test often build on earlier ones, so their order matters. The race
 * tests run the service on the separate connection handed to each workstation.
 */
#include "catalogue/services/service_promotions.h"

#include "core/langue/langue_interface.h"
#include "core/valeurs/contexte_devises.h"

#include "catalogue/outils_test_catalogue.h"

#include <QSet>

namespace {

// GoogleTest builds a new object for each test, so the ids held here belong to one test. The
// service member is built from base() during construction, before SetUp runs.
class PromotionsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // Must come first: the steps below use the connection that the base fixture manages.
        TestAvecBase::SetUp();
        viderCatalogue(base());
        base().executer("CREATE TABLE IF NOT EXISTS promotion_applications (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, "
                        "promotion_id BIGINT UNSIGNED, vente_id BIGINT UNSIGNED, user_id BIGINT UNSIGNED, montant_reduction DECIMAL(15,2), "
                        "code_promo_utilise VARCHAR(50), details TEXT, applied_at TIMESTAMP NULL, created_at TIMESTAMP NULL, "
                        "updated_at TIMESTAMP NULL)");
        // CREATE TABLE IF NOT EXISTS keeps the rows of a table that is already there, and
        // leftovers would distort the application counts checked in CycleDeVie.
        base().executer("DELETE FROM promotion_applications");
        connecterAvec(droitsCatalogue);
        // The category comes before the products because both are created inside it.
        categorie = creerCategorieTest(base());
        produit = creerProduitTest(base(), QStringLiteral("Coca"), categorie);
        autre = creerProduitTest(base(), QStringLiteral("Fanta"), categorie);
    }
    void TearDown() override { deconnecter(); }
    // Builds an unsaved form for one product and leaves the other fields at their defaults, which
    // make it permanent. Product and quantity form the target compared for conflicts: two lots of
    // 3 Coca clash, a lot of 3 and a lot of 4 do not.
    SaisiePromotion lot(qint64 p, qint64 quantite)
    {
        SaisiePromotion s;
        s.titre = QStringLiteral("Lot");
        s.typePromotion = QStringLiteral("lot_prix_fixe");
        s.produits << ProduitPromotion{p, {}, quantite, 1000, QStringLiteral("principal")};
        return s;
    }
    ServicePromotions service{base()};
    QString categorie;
    qint64 produit = 0, autre = 0;
};

TEST_F(PromotionsTest, LecteursDeChamps)
{
    // Surrounding spaces are dropped before the number is read.
    EXPECT_EQ(lireEntierFacultatif(QStringLiteral(" 12 ")), 12);
    // The 0x prefix switches to base 16: 1 × 16 + 10 = 26.
    EXPECT_EQ(lireEntierFacultatif(QStringLiteral("0x1A")), 26);
    EXPECT_EQ(lireEntierFacultatif(QStringLiteral("-3")), -3);
    // The whole text has to be an integer: "12a" gives no value rather than 12. The inner space of
    // "1 000" is refused here, while lireDecimalChamp below reads the same text as 1000.
    for (const char* t : {"12a", "1.5", "1 000", ""})
        EXPECT_FALSE(lireEntierFacultatif(QString::fromLatin1(t)).has_value()) << t;
    EXPECT_FALSE(lireEntierFacultatif(std::nullopt).has_value());
    EXPECT_EQ(ServicePromotions::lireDecimalChamp("12,5", "X"), 12.5);
    EXPECT_EQ(ServicePromotions::lireDecimalChamp("1 000", "X"), 1000);
    // The second argument is the field's label, which opens the message shown to the user.
    EXPECT_EQ(refus([] { ServicePromotions::lireDecimalChamp("-1", "Le seuil"); }), "Le seuil doit être supérieur ou égal à 0.");
    EXPECT_EQ(refus([] { ServicePromotions::lireDecimalChamp("abc", "Le seuil"); }), "Le seuil doit être un nombre.");
    // The last argument is the smallest value accepted, so 0 fails against 1.
    EXPECT_EQ(refus([] { ServicePromotions::lireEntierChamp("0", "N", false, 1); }), "N doit être supérieur ou égal à 1.");
    EXPECT_EQ(refus([] { ServicePromotions::lireEntierChamp("1.5", "N"); }), "N doit être un nombre entier.");
    // Bounds are inclusive and an empty end date means no end: a period ending on 31 January meets
    // one starting that same day. Ending on the 30th, as in the next case, is enough to separate
    // them.
    EXPECT_TRUE(periodesSeChevauchent("2025-01-01", "2025-01-31", false, "2025-01-31", "", false));
    EXPECT_FALSE(periodesSeChevauchent("2025-01-01", "2025-01-30", false, "2025-01-31", "", false));
    // The flag marks the first period as permanent, so its dates no longer count and it meets a
    // period a year later.
    EXPECT_TRUE(periodesSeChevauchent("2025-01-01", "2025-01-30", true, "2026-01-31", "2026-02-01", false));
}

TEST_F(PromotionsTest, ControlesParType)
{
    // Each case starts from a fresh form with just a title, changes what it wants to test and
    // returns the message. The untouched form is valid, so a refusal comes from the change made by
    // f.
    auto avec = [&](auto f) {
        SaisiePromotion s;
        s.titre = QStringLiteral("Promo");
        f(s);
        return refus([&] { service.validerSaisie(s); });
    };
    // A promotion already in the bin that still holds the code NOEL, for the duplicate check
    // below.
    base().executer("INSERT INTO promotions (numpromotion, titre, type_promotion, code_promo, deleted_at) VALUES ('PR1', 'x', "
                    "'client_fidele', 'NOEL', NOW())");
    using S = SaisiePromotion&;
    EXPECT_EQ(avec([](S s) { s.titre = "  "; }), "Le titre est obligatoire.");
    // 256 characters is one above the limit; the code promo case below does the same with 51
    // against 50.
    EXPECT_EQ(avec([](S s) { s.titre = QString(256, u'x'); }), "Le titre ne peut pas dépasser 255 caractères.");
    EXPECT_EQ(avec([](S s) { s.typePromotion = "autre"; }), "Le type de promotion sélectionné est invalide.");
    EXPECT_EQ(avec([](S s) { s.codePromo = QString(51, u'c'); }), "Le code promo ne peut pas dépasser 50 caractères.");
    // The code is trimmed before the comparison, and a deleted promotion keeps its code reserved.
    EXPECT_EQ(avec([](S s) { s.codePromo = " NOEL "; }), "Ce code promo est déjà utilisé.");
    // February 2024 has 29 days. The form is still permanent here, so a start date is checked even
    // when the period does not depend on it.
    EXPECT_EQ(avec([](S s) { s.dateDebut = "2024-02-30"; }), "La date de début est invalide.");
    EXPECT_EQ(avec([](S s) { s.estPermanente = false; s.dateDebut = "2024-02-10"; s.dateFin = "2024-02-09"; }),
              "La date de fin doit être postérieure ou égale à la date de début.");
    // A promotion lasting a single day is allowed: the end date may equal the start date.
    EXPECT_EQ(avec([](S s) { s.estPermanente = false; s.dateDebut = "2024-02-10"; s.dateFin = "2024-02-10"; }), "");
    EXPECT_EQ(avec([](S s) { s.jourSemaine = "8"; }), "Le jour de la semaine est invalide.");
    // Both 0 and 7 are accepted as days, so the valid range is wider than seven values; 8 is the
    // first one refused.
    EXPECT_EQ(avec([](S s) { s.jourSemaine = "0"; }), "");
    EXPECT_EQ(avec([](S s) { s.jourSemaine = "7"; }), "");
    EXPECT_EQ(avec([](S s) { s.moisAnnee = "13"; }), "Le mois est invalide.");
    EXPECT_EQ(avec([](S s) { s.moisAnnee = "abc"; }), "Le mois est invalide.");
    // "all" is the one word taken in place of a month number here; "abc" above is refused.
    EXPECT_EQ(avec([](S s) { s.moisAnnee = "all"; }), "");
    EXPECT_EQ(avec([](S s) { s.heureDebut = "8:00"; }), "L'heure de début doit être au format HH:MM.");
    // Unlike dates, hours may not be equal: the end has to be strictly later.
    EXPECT_EQ(avec([](S s) { s.heureDebut = "08:00"; s.heureFin = "08:00"; }), "L'heure de fin doit être postérieure à l'heure de début.");
    EXPECT_EQ(avec([](S s) { s.periodeFidelite = "siecle"; }), "La période de fidélité est invalide.");
    EXPECT_EQ(avec([](S s) { s.valeurReduction = ""; }), "La valeur de réduction est obligatoire.");
    // From here the chosen type decides which further fields are required. The default type needs
    // none of them, which is why the earlier cases pass without them.
    EXPECT_EQ(avec([](S s) { s.typePromotion = "client_fidele"; }), "Le nombre d'achats minimum est obligatoire.");
    EXPECT_EQ(avec([](S s) { s.typePromotion = "client_fidele"; s.achatsMin = "0"; }),
              "Le nombre d'achats minimum doit être supérieur ou égal à 1.");
    EXPECT_EQ(avec([](S s) { s.typePromotion = "quantite_prix_special"; }), "La quantité cible est obligatoire.");
    EXPECT_EQ(avec([](S s) { s.typePromotion = "achat_x_offert_y"; }), "Le produit offert est obligatoire pour ce type de promotion.");
    // The offered product is checked before the quantity, so the quantity message appears once a
    // real product is given.
    EXPECT_EQ(avec([&](S s) { s.typePromotion = "achat_x_offert_y"; s.produitOffertId = produit; }), "La quantité requise est obligatoire.");
    EXPECT_EQ(avec([](S s) { s.typePromotion = "categorie_montant"; }), "La catégorie est obligatoire pour ce type de promotion.");
    // The catalogue was emptied in SetUp, so 999999 stands for an id with no row.
    EXPECT_EQ(avec([](S s) { s.categorieId = 999999; }), "La catégorie est introuvable.");
    EXPECT_EQ(avec([](S s) { s.produits << ProduitPromotion{999999, {}, 1, {}, "principal"}; }), "Un produit est introuvable (n° 999999).");
    EXPECT_EQ(avec([&](S s) { s.produits << ProduitPromotion{produit, {}, 0, {}, "principal"}; }),
              "La quantité requise doit être supérieure ou égale à 1.");
    EXPECT_EQ(avec([&](S s) { s.produits << ProduitPromotion{produit, {}, 1, {}, "autre"}; }), "Le type de produit est invalide.");
    EXPECT_EQ(avec([](S s) { s.conditions << ConditionPromotion{"meteo", 1, ">=", {}, {}}; }), "Le type de condition est invalide.");
    // A quantity of 0 is refused, but an empty one is fine: CycleDeVie creates a condition without
    // any.
    EXPECT_EQ(avec([](S s) { s.conditions << ConditionPromotion{"seuil_montant", 1, ">=", {}, 0}; }),
              "La quantité doit être supérieure ou égale à 1.");
}

// One long scenario around the first promotion, whose id is kept throughout. Each block relies on
// the statuses, dates and numbers left by the previous one, so a step inserted or moved changes
// the expected values further down.
TEST_F(PromotionsTest, CycleDeVie)
{
    SaisiePromotion s = lot(produit, 3);
    s.codePromo = QStringLiteral("ETE");
    s.conditions << ConditionPromotion{"seuil_montant", 5000, ">=", {}, {}};
    // Numbers are PR followed by eight digits and start at 1 in an empty table. The call returns
    // this number, not the id, hence the lookup on the next line.
    EXPECT_EQ(service.creer(s), "PR00000001");
    const qint64 id = service.listerPage("", 10).lignes.first().id;
    SaisiePromotion lu = service.chargerSaisie(id);
    EXPECT_EQ(lu.codePromo, "ETE");
    EXPECT_EQ(lu.valeurReduction, "0.0");
    ASSERT_EQ(lu.produits.size(), 1);
    EXPECT_EQ(lu.produits.first().libelle, "Coca");
    EXPECT_EQ(lu.conditions.first().valeur, 5000);
    // Its own code is accepted again; the same product with another quantity does not conflict.
    lu.titre = QStringLiteral("Lot modifié");
    service.modifier(lu);
    EXPECT_EQ(service.chargerSaisie(id).titre, "Lot modifié");
    EXPECT_EQ(service.creer(lot(produit, 4)), "PR00000002");
    // Same product and quantity, both permanent. The message quotes the title as changed above, so
    // it is read from the stored row.
    EXPECT_EQ(refus([&] { service.creer(lot(produit, 3)); }),
              "Conflit de période : « Lot modifié » (PR00000001) cible déjà la même chose sur une période qui chevauche. "
              "Changez le produit ou la quantité, ou décalez les dates.");
    // An inactive promotion no longer holds its target, which lets the identical lot below be
    // created.
    EXPECT_EQ(service.basculerStatut(id), "inactif");
    // The refused creation used up no number: this one gets 3, right after 2.
    const QString troisieme = service.creer(lot(produit, 3));
    EXPECT_EQ(troisieme, "PR00000003");
    // Switching back on repeats the conflict check, this time against the promotion that took the
    // target meanwhile.
    EXPECT_EQ(refus([&] { service.basculerStatut(id); }),
              "Activation impossible : « Lot » (PR00000003) cible déjà la même chose sur une période qui chevauche. "
              "Désactivez-la d'abord, ou décalez les dates.");
    // A candidate whose end date has passed never conflicts; the sweep marks it expired.
    base().executer("UPDATE promotions SET est_permanente = 0, date_fin = CURDATE() - INTERVAL 1 DAY WHERE numpromotion = 'PR00000003'");
    // PR00000003 still has its active status at this point; its end date, yesterday, is what
    // removes it from the check.
    EXPECT_EQ(service.basculerStatut(id), "actif");
    EXPECT_EQ(service.marquerExpirees(), 1);
    // A second sweep finds nothing left to mark and adds no audit row, so the count below stays at
    // 1.
    EXPECT_EQ(service.marquerExpirees(), 0);
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM audit_logs WHERE action = 'expirees_mises_a_jour'").first().texte(u"n"), "1");

    // Applied three times: not deletable; statistics.
    for (int i = 0; i < 3; ++i)
        base().executer("INSERT INTO promotion_applications (promotion_id, vente_id, montant_reduction, code_promo_utilise, created_at) "
                        "VALUES (:p, :v, 100, :c, NOW())",
                        {{"p", id}, {"v", 1 + i % 2}, {"c", i == 0 ? QVariant("ETE") : QVariant()}});
    EXPECT_EQ(refus([&] { service.supprimer(id); }), "Cette promotion a été appliquée 3 fois. Vous ne pouvez pas la supprimer.");
    // The loop wrote sales 1, 2 and 1 and gave the code to the first row alone: 3 applications, 3
    // × 100 = 300 in total, 2 distinct sales, 1 with a code and 2 without.
    const QVariantMap st = service.lireStatistiques(id);
    EXPECT_EQ(st.value("applications").toInt(), 3);
    EXPECT_EQ(st.value("total").toDouble(), 300);
    EXPECT_EQ(st.value("ventes").toInt(), 2);
    EXPECT_EQ(st.value("avecCode").toInt(), 1);
    EXPECT_EQ(st.value("sansCode").toInt(), 2);
    // An unknown id is not an error: counts are zero and the last application is null.
    const QVariantMap vide = service.lireStatistiques(999);
    EXPECT_EQ(vide.value("applications").toInt(), 0);
    EXPECT_TRUE(vide.value("derniere").isNull());
    // The search text matches titles; only the first promotion was renamed with this word.
    const PagePromotions page = service.listerPage("", 10, 0, QStringLiteral("modifié"));
    ASSERT_EQ(page.lignes.size(), 1);
    EXPECT_EQ(page.lignes.first().nombreApplications, 3);
    EXPECT_EQ(page.lignes.first().periode, "Permanente");
    EXPECT_EQ(page.lignes.first().reduction, "0 %");
    // A dated period and a fixed reduction as the interface writes dates and amounts, in either language.
    base().executer("UPDATE promotions SET est_permanente = 0, date_debut = '2024-02-01', date_fin = '2024-02-10', "
                    "type_reduction = 'fixe', valeur_reduction = 1500 WHERE id = :i", {{"i", id}});
    const LignePromotion datee = service.listerPage("", 10, 0, QStringLiteral("modifié")).lignes.value(0);
    EXPECT_EQ(datee.periode, "01/02/2024 → 10/02/2024");
    // The expected text is built with the application's own formatter and base currency, so the
    // check holds whatever currency is configured.
    EXPECT_EQ(datee.reduction, formaterMontantBase(1500) + u' ' + ContexteDevises::instance().codeBase());
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    const LignePromotion anglaise = service.listerPage("", 10, 0, QStringLiteral("modifié")).lignes.value(0);
    // The language is held by a shared instance, so French is put back before any expectation can
    // end the test and leave English to the following ones.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    EXPECT_EQ(anglaise.periode, "02/01/2024 → 02/10/2024");

    // Deleting the newest promotion never gives its number again.
    const qint64 id2 = lireEntier(base().requete("SELECT id FROM promotions WHERE numpromotion = 'PR00000002'").first().valeur(u"id"));
    const qint64 id3 = lireEntier(base().requete("SELECT id FROM promotions WHERE numpromotion = 'PR00000003'").first().valeur(u"id"));
    // The deletion writes deleted_at and nothing else.
    base().executer("UPDATE promotions SET updated_at = '2024-01-01 08:00:00' WHERE id = :i", {{"i", id3}});
    service.supprimer(id3);
    // The date was set to a known past value just before, so any refresh of updated_at by the
    // deletion would show here. It also shows that the row itself stays in the table.
    EXPECT_EQ(base().requete("SELECT updated_at FROM promotions WHERE id = :i", {{"i", id3}}).first().texte(u"updated_at"),
              "2024-01-01 08:00:00");
    service.supprimer(id2);
    // The row still exists, but deletion, status change and modification all treat a binned
    // promotion as not found.
    EXPECT_EQ(refus([&] { service.supprimer(id2); }), "Promotion introuvable.");
    EXPECT_EQ(refus([&] { service.basculerStatut(id2); }), "Promotion introuvable.");
    SaisiePromotion supprimee = lot(autre, 1);
    supprimee.id = id2;
    EXPECT_EQ(refus([&] { service.modifier(supprimee); }), "Promotion introuvable.");
    // Numbers 2 and 3 are in the bin and still count: the next one is 4.
    EXPECT_EQ(service.creer(lot(autre, 1)), "PR00000004");
}

// What names a promotion when it goes to the bin: an open cart's line keeps it; its own parts and a validated
// sale's line go with it or stay as history.
TEST_F(PromotionsTest, SuppressionSelonCeQuiLaNomme)
{
    const QString enCours = QStringLiteral("Cette promotion est appliquée à une vente en cours. Vous ne pouvez pas la supprimer.");
    // An empty attendu means that the deletion is expected to go through.
    struct Cas {
        const char* ligne;
        QString attendu;
    };
    // Each statement attaches one row to the promotion, with :p replaced by its id. The sale
    // number 987654 serves as a marker for the cleanup at the end.
    const Cas cas[] = {
        {"INSERT INTO ventedetailtemps (vente_id, promotion_id) VALUES (987654, :p)", enCours},
        {"INSERT INTO caisse_resto_temps (vente_id, promotion_id) VALUES (987654, :p)", enCours},
        {"INSERT INTO ventedetails (vente_id, promotion_id) VALUES (987654, :p)", QString()},
        {"INSERT INTO promotion_conditions (promotion_id, condition_type) VALUES (:p, 'quantite')", QString()},
    };
    int n = 0;
    for (const Cas& c : cas) {
        // Quantities run from 11 to 14. Promotions whose deletion is refused stay active, and an
        // equal quantity would make the next creation a conflict.
        SaisiePromotion s = lot(produit, 10 + ++n);
        s.titre = QStringLiteral("Nommée %1").arg(n);
        const QString numero = service.creer(s);
        const qint64 id = lireEntier(base().requete("SELECT id FROM promotions WHERE numpromotion = :n", {{"n", numero}}).first().valeur(u"id"));
        base().executer(QString::fromUtf8(c.ligne), {{"p", id}});
        EXPECT_EQ(refus([&] { service.supprimer(id); }), c.attendu) << c.ligne;
        // Reads 1 while the promotion is outside the bin: a refusal has to leave deleted_at empty,
        // an accepted deletion has to fill it.
        EXPECT_EQ(base().requete("SELECT deleted_at IS NULL AS v FROM promotions WHERE id = :i", {{"i", id}}).first().texte(u"v"),
                  c.attendu.isEmpty() ? "0" : "1")
            << c.ligne;
        // The product line remains in both outcomes, since deletion does not remove the
        // promotion's parts.
        EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM promotion_produits WHERE promotion_id = :i", {{"i", id}}).first().texte(u"n"), "1")
            << c.ligne;
    }
    // Removes the marked lines. The condition row of the last case carries no sale number and is
    // not covered here.
    for (const char* t : {"ventedetailtemps", "caisse_resto_temps", "ventedetails"})
        base().executer(QStringLiteral("DELETE FROM %1 WHERE vente_id = 987654").arg(QString::fromLatin1(t)));
}

TEST_F(PromotionsTest, ConflitsParCible)
{
    SaisiePromotion a;
    a.titre = QStringLiteral("Seuil");
    a.seuilMontant = QStringLiteral("5000");
    service.creer(a);
    // Creating does not alter the form passed in, so the same form now counts as a second
    // promotion with the same target.
    EXPECT_TRUE(service.chercherConflitPeriode(a).has_value());
    a.seuilMontant = QStringLiteral("6000");
    // The threshold amount belongs to the target: 5000 and 6000 can run together.
    EXPECT_FALSE(service.chercherConflitPeriode(a).has_value());
    SaisiePromotion f;
    f.titre = QStringLiteral("Fidèle");
    f.typePromotion = QStringLiteral("client_fidele");
    f.achatsMin = QStringLiteral("5");
    service.creer(f);
    f.modeFidelite = QStringLiteral("palier");
    // The loyalty mode belongs to the target too. Going back to "seuil" below restores the
    // conflict, so that is how the stored default is treated.
    EXPECT_FALSE(service.chercherConflitPeriode(f).has_value());
    f.modeFidelite = QStringLiteral("seuil");
    f.estPermanente = false;
    f.dateDebut = QStringLiteral("2030-01-01");
    // A start in 2030 with no end still meets the stored promotion, which is permanent.
    EXPECT_TRUE(service.chercherConflitPeriode(f).has_value());
}

TEST_F(PromotionsTest, DeuxPostesNeDonnentPasLeMemeNumero)
{
    for (int tour = 0; tour < 4; ++tour)
        courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
            // The lambda runs on two workstations at once, so the counter is atomic and shared
            // between calls. A different threshold for each creation rules out period conflicts
            // and leaves the number as the sole point of contention.
            static std::atomic<int> k{0};
            SaisiePromotion s;
            s.titre = QStringLiteral("P");
            s.seuilQuantite = QString::number(++k);
            s.typePromotion = QStringLiteral("seuil_quantite_reduction");
            ServicePromotions(b).creer(s);
            return QString();
        });
    const Lignes l = base().requete("SELECT numpromotion FROM promotions");
    QSet<QString> n;
    for (const Ligne& x : l)
        n.insert(x.texte(u"numpromotion"));
    // Four rounds of two creations: 8 rows prove that none was lost, 8 distinct numbers that none
    // was given twice.
    EXPECT_EQ(l.size(), 8);
    EXPECT_EQ(n.size(), 8);
}

// Two workstations putting two promotions with the same target into force at once, on a cluster's two nodes too: one is
// refused. Each round: both activate one of two inactive ones, or one activates while the other creates.
TEST_F(PromotionsTest, DeuxPromotionsEnConflitMisesEnVigueurParDeuxPostes)
{
    for (int tour = 0; tour < 4; ++tour) {
        // Each round starts without promotions, so the count of active ones at its end concerns
        // this round alone.
        base().executer("DELETE FROM promotion_produits");
        base().executer("DELETE FROM promotions");
        const qint64 cible = tour % 2 == 0 ? produit : autre;
        service.creer(lot(cible, 3));
        const qint64 p1 = service.listerPage("", 10).lignes.first().id;
        // The first is switched off before its twin is created, otherwise that creation would be
        // refused. The twin is switched off in turn, so the race starts with neither in force.
        service.basculerStatut(p1);
        service.creer(lot(cible, 3));
        qint64 p2 = 0;
        // Picks the row that is not p1 instead of relying on the order of the list.
        for (const LignePromotion& l : service.listerPage("", 10).lignes)
            if (l.id != p1)
                p2 = l.id;
        service.basculerStatut(p2);
        // Rounds 0 and 1 race two activations; rounds 2 and 3 race an activation against a
        // creation, and p2 then stays inactive.
        const bool creation = tour >= 2;
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            ServicePromotions s(b);
            if (i == 1 && creation)
                s.creer(lot(cible, 3));
            else
                s.basculerStatut(i == 0 ? p1 : p2);
        });
        EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM promotions WHERE statut = 'actif'").first().texte(u"n"), "1")
            << "tour " << tour << " : " << r.join(u'|').toStdString();
        // One result per workstation, empty on success: exactly one may win.
        EXPECT_EQ(r.count(QString()), 1) << r.join(u'|').toStdString();
        // Activation and creation word their refusals differently, so the loser is recognised by
        // the part both share.
        for (const QString& e : r)
            EXPECT_TRUE(e.isEmpty() || e.contains(QStringLiteral("cible déjà la même chose sur une période qui chevauche")))
                << e.toStdString();
    }
}

TEST_F(PromotionsTest, TextesHostiles)
{
    for (const QString& t : textesHostiles()) {
        SaisiePromotion s;
        s.titre = t;
        s.description = t;
        // The text's length serves as threshold so that the promotions piling up in this loop have
        // different targets. Two accepted texts of equal length would be refused as a conflict.
        s.seuilMontant = QString::number(t.size());
        const QString r = refus([&] { service.creer(s); });
        // The limit applies after trimming: 255 characters surrounded by spaces still pass.
        if (t.trimmed().size() > 255) {
            EXPECT_EQ(r, "Le titre ne peut pas dépasser 255 caractères.");
            continue;
        }
        ASSERT_EQ(r, "");
        const SaisiePromotion lu = service.chargerSaisie(lireEntier(
            base().requete("SELECT id FROM promotions ORDER BY id DESC LIMIT 1").first().valeur(u"id")));
        // Apart from the trimmed ends, the text must come back character for character.
        EXPECT_EQ(lu.titre, t.trimmed());
        EXPECT_EQ(lu.description, t.trimmed());
    }
}

} // namespace
