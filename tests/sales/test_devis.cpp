/*
 * Runs ServiceDevis against a real test database and checks both what it answers and what it
 * leaves in the tables. Each test starts from the state SetUp prepares, creates quotes through the
 * service, then reads them back with raw SQL, so a wrong stored value can't hide behind the
 * service's own reading. Refusals are compared as exact message texts, with an empty string
 * meaning that the call was accepted. The later tests run several writers at once and check that
 * numbers stay distinct and that no line names a deleted product.
 */
#include "sales/services/service_devis.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

#include "sales/outils_test_ventes.h"

#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

class DevisTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        vider(base());
    }
    // Built with the fixture, before SetUp runs, so base() must already be callable at
    // construction.
    ServiceDevis service{base()};
    EnteteDevis entete(const QString& date = QStringLiteral("2026-03-05"))
    {
        EnteteDevis e;
        e.dateDevis = date;
        return e;
    }
    qint64 devis() { return service.creerDevis(entete()); }
    // The rate is a QVariant so that a test can store NULL, which is a different case from a rate
    // of 0. The stored price of 1180 has no bearing on the totals below, since ajouterProduit is
    // given its own price.
    qint64 produitTva(const QString& l, QVariant tva)
    {
        return inserer(base(), "INSERT INTO produits (libelle, prixdeventettc, tva, statut) VALUES (:l, 1180, :t, 'ac')",
                       {{"l", l}, {"t", tva}});
    }
};

TEST_F(DevisTest, ControlesDEntete)
{
    // Starts from a valid header each time and changes one field, so a refusal can only come from
    // that field.
    auto avec = [&](std::function<void(EnteteDevis&)> f) {
        EnteteDevis e = entete();
        f(e);
        return refus([&] { ServiceDevis::validerEntete(e); });
    };
    // Well formed but not a real day: February 2024 ends on the 29th.
    EXPECT_EQ(avec([](EnteteDevis& e) { e.dateDevis = "2024-02-30"; }), "La date du devis est invalide (AAAA-MM-JJ).");
    // The limit is inclusive: 255 characters pass and 256 are refused. Name and address share one
    // message, so each side of the limit is tried on one of them.
    EXPECT_EQ(avec([](EnteteDevis& e) { e.clientNom = QString(255, u'n'); }), "");
    EXPECT_EQ(avec([](EnteteDevis& e) { e.clientAdresse = QString(256, u'a'); }),
              "Le nom ou l'adresse du client est trop long (255 caractères maximum).");
    EXPECT_EQ(avec([](EnteteDevis& e) { e.clientTelephone = QString(50, u'1'); }), "");
    EXPECT_EQ(avec([](EnteteDevis& e) { e.clientTelephone = QString(51, u'1'); }), "Le téléphone est trop long (50 caractères maximum).");
    // A blank address counts as no address and skips the format check.
    EXPECT_EQ(avec([](EnteteDevis& e) { e.clientEmail = "   "; }), "");
    EXPECT_EQ(avec([](EnteteDevis& e) { e.clientEmail = "a@b"; }), "L'adresse e-mail est invalide.");
    // A customer missing or in the bin is not taken.
    const qint64 parti = inserer(base(), "INSERT INTO clients (nom, codeClient, deleted_at) VALUES ('Parti', 'CLI-PARTI', NOW())");
    // One id that matches no customer and one whose row exists with deleted_at set; both must give
    // the same answer.
    for (const qint64 c : {qint64(99999), parti})
        base().transaction([&](ConnexionTransaction& cx) {
            EXPECT_EQ(refus([&] { ServiceDevis::verifierClient(cx, c); }), "Ce client est introuvable.") << c;
        });
}

TEST_F(DevisTest, NumerosJamaisRedonnes)
{
    const qint64 a = devis();
    EXPECT_EQ(valeur(base(), "SELECT numDevis FROM devis WHERE id = :id", {{"id", a}}), "DEV-000001");
    // With the counter row gone, the next number has to come from the quotes themselves: the
    // highest is 41, so 42 follows.
    base().executer("UPDATE devis SET numDevis = 'DEV-000041' WHERE id = :id", {{"id", a}});
    base().executer("DELETE FROM compteurs_documents WHERE table_numerotee = 'devis'");
    const qint64 b = devis();
    EXPECT_EQ(valeur(base(), "SELECT numDevis FROM devis WHERE id = :id", {{"id", b}}), "DEV-000042");
    service.supprimerDevis(b);
    base().executer("UPDATE devis SET numDevis = 'DEV-ABC' WHERE id = :id", {{"id", a}});
    // Neither the deleted last number nor a malformed one sends the counter back.
    EXPECT_EQ(valeur(base(), "SELECT numDevis FROM devis WHERE id = :id", {{"id", devis()}}), "DEV-000043");
}

TEST_F(DevisTest, DeviseEtClientOccasionnel)
{
    // The store's XOF is shown as FCFA on the quote, while devise_id stays NULL.
    base().executer("UPDATE magasins SET devise = 'XOF'");
    EnteteDevis e = entete();
    e.clientNom = "  Passant  ";
    e.clientEmail = "   ";
    const qint64 d = service.creerDevis(e);
    DetailDevis detail = service.chargerDevis(d);
    EXPECT_EQ(detail.client, "Passant");
    EXPECT_FALSE(detail.email);
    EXPECT_EQ(detail.devise, "FCFA");
    EXPECT_EQ(valeur(base(), "SELECT COALESCE(devise_id, 'null') FROM devis WHERE id = :d", {{"d", d}}), "null");
    const qint64 client = inserer(base(), "INSERT INTO clients (nom, telephone) VALUES ('Awa', '0102')");
    // The header still carries the typed name "  Passant  " when the customer id is set. The
    // recorded customer wins: client_nom is emptied, and name and phone are then read from the
    // customer.
    e.id = d;
    e.clientId = client;
    service.modifierEntete(e);
    // COALESCE is needed because CONCAT gives NULL as soon as one argument is NULL; the expected
    // text is the id followed by "-".
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(client_id, COALESCE(client_nom, '-')) FROM devis WHERE id = :d", {{"d", d}}),
              QString::number(client) + "-");
    detail = service.chargerDevis(d);
    EXPECT_EQ(detail.client, "Awa");
    EXPECT_EQ(detail.telephone.value_or(""), "0102");
    // With neither a customer nor a typed name, the list falls back to a fixed label.
    e.clientId.reset();
    e.clientNom.reset();
    service.modifierEntete(e);
    EXPECT_EQ(service.listerDevis(0, "").lignes.first().client, "Client occasionnel");
    e.deviseId = 99999;
    EXPECT_EQ(refus([&] { service.creerDevis(e); }), "Cette devise est introuvable.");
}

TEST_F(DevisTest, TotauxEtLignes)
{
    const qint64 d = devis();
    const qint64 p18 = produitTva("Ciment", 18);
    const qint64 p0 = produitTva("Sable", 0);
    const qint64 pNul = produitTva("Fer", QVariant());
    // Prices include tax: 1180 at 18% gives 1180 / 1.18 = 1000 before tax and 180 of tax.
    EXPECT_EQ(service.ajouterProduit(d, p18, 1180), "'Ciment' ajouté au devis.");
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(montantTTC, '|', montantHT, '|', valeurTVA) FROM devis WHERE id = :d", {{"d", d}}),
              "1180.00|1000.00|180.00");
    // A rate of 0 is a real rate, not a missing one: the 500 goes wholly to the amount before tax
    // and the tax stays at 180.
    service.ajouterProduit(d, p0, 500);
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(montantTTC, '|', montantHT, '|', valeurTVA) FROM devis WHERE id = :d", {{"d", d}}),
              "1680.00|1500.00|180.00");
    // A product with a NULL rate still gets 18 when no row of tvas is active.
    base().executer("UPDATE tvas SET actif = 0");
    service.ajouterProduit(d, pNul, 100);
    EXPECT_EQ(valeur(base(), "SELECT tva FROM devis_details WHERE produit_id = :p", {{"p", pNul}}), "18.0000");
    const DetailDevis detail = service.chargerDevis(d);
    ASSERT_EQ(detail.lignes.size(), 3);
    // Each entry maps a line id to its quantity and price, in that order.
    EXPECT_EQ(refus([&] { service.enregistrerLignes(d, {{detail.lignes[0].id, {-1, 10}}}); }), "La quantité ne peut pas être négative.");
    EXPECT_EQ(refus([&] { service.enregistrerLignes(d, {{detail.lignes[0].id, {1, -10}}}); }), "Le prix ne peut pas être négatif.");
    // Taken before the out-of-range attempts and compared after them, to prove that a refused save
    // changes no line.
    const QString lignesAvant = valeur(base(), "SELECT GROUP_CONCAT(CONCAT(quantite, '/', prixUnitaire, '/', totalLigne) ORDER BY id) FROM devis_details");
    // The first two values sit just above the largest quantity and price. In the third, both
    // factors are within range but their product, 1e18, is not, so the total needs its own check.
    const QList<QPair<QPair<double, double>, QString>> horsBornes{
        {{1e12, 1}, "La quantité dépasse la valeur maximale autorisée (999999999999,999)."},
        {{1, 1e13}, "Le prix dépasse la valeur maximale autorisée (9999999999999,99)."},
        {{1e9, 1e9}, "Le total de la ligne dépasse la valeur maximale autorisée (9999999999999,99)."},
    };
    for (const auto& [v, message] : horsBornes)
        EXPECT_EQ(refus([&] { service.enregistrerLignes(d, {{detail.lignes[0].id, {v.first, v.second}}}); }), message);
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(CONCAT(quantite, '/', prixUnitaire, '/', totalLigne) ORDER BY id) FROM devis_details"), lignesAvant);
    EXPECT_EQ(refus([&] { service.ajouterProduit(d, p0, -1); }), "Le prix ne peut pas être négatif.");
    EXPECT_EQ(refus([&] { service.ajouterProduit(d, p0, 1e13); }), "Le prix dépasse la valeur maximale autorisée (9999999999999,99).");
    // 1.5 x 1000 gives 1500. A quantity of 0 keeps the line with a zero total, and the third line,
    // absent from the map, keeps its 100.
    service.enregistrerLignes(d, {{detail.lignes[0].id, {1.5, 1000}}, {detail.lignes[1].id, {0, 500}}});
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(totalLigne ORDER BY id) FROM devis_details WHERE devis_id = :d", {{"d", d}}),
              "1500.00,0.00,100.00");
    // Removing the last line must bring the stored totals to 0.00, not to NULL.
    for (const LigneDevis& l : detail.lignes)
        service.retirerLigne(l.id);
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(montantTTC, '|', montantHT, '|', valeurTVA) FROM devis WHERE id = :d", {{"d", d}}),
              "0.00|0.00|0.00");
    EXPECT_EQ(refus([&] { service.retirerLigne(detail.lignes[0].id); }), "Article introuvable");
    EXPECT_EQ(refus([&] { service.ajouterProduit(d, 99999, 1); }), "Produit introuvable");
    // The product p0 still exists, so the refusals below can only be about the quote.
    service.supprimerDevis(d);
    EXPECT_EQ(refus([&] { service.chargerDevis(d); }), "Devis introuvable");
    EXPECT_EQ(refus([&] { service.ajouterProduit(d, p0, 1); }), "Devis introuvable");
    EnteteDevis e = entete();
    e.id = d;
    EXPECT_EQ(refus([&] { service.modifierEntete(e); }), "Devis introuvable");
}

TEST_F(DevisTest, ListeEtDroits)
{
    for (int i = 0; i < 25; ++i)
        devis();
    // Pages count from 0 and the search text is trimmed. All 25 quotes match; page 1 holds the
    // last 5, hence 20 to a page.
    PageDevis p = service.listerDevis(1, "  DEV-0000  ");
    EXPECT_EQ(p.total, 25);
    EXPECT_EQ(p.lignes.size(), 5);
    EXPECT_EQ(service.listerDevis(0, "DEV-00001_").total, 0) << "a typed \"_\" is no wildcard";
    // Matches DEV-000010 to DEV-000019, and not DEV-000001, which has one more zero before its 1.
    EXPECT_EQ(service.listerDevis(0, "DEV-00001").total, 10);
    // From here the account may only view; p was loaded beforehand so that there is an id to try
    // to delete.
    connecterAvec({"devis.view"});
    EXPECT_EQ(refus([&] { devis(); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimerDevis(p.lignes.first().id); }), refusDroit);
}

TEST_F(DevisTest, TextesHostiles)
{
    for (const QString& t : textesHostiles()) {
        EnteteDevis e = entete();
        // The name is cut to its limit first, so the expected value is trimmed after the cut,
        // which may itself end on a space.
        e.clientNom = t.left(255);
        e.commentaire = t;
        const qint64 d = service.creerDevis(e);
        EXPECT_EQ(valeur(base(), "SELECT commentaire FROM devis WHERE id = :d", {{"d", d}}), t.trimmed());
        EXPECT_EQ(service.chargerDevis(d).client, t.left(255).trimmed());
    }
}

TEST_F(DevisTest, HuitCreationsSimultanees)
{
    const QStringList r = course(8, [](BaseDonnees& b, int) {
        EnteteDevis e;
        e.dateDevis = QStringLiteral("2026-03-05");
        ServiceDevis(b).creerDevis(e);
    });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'|').toStdString();
    // Eight distinct numbers with 8 as the highest leave no room for a duplicate or a gap. MAX on
    // text works because the numbers are zero-padded.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(COUNT(DISTINCT numDevis), '|', MAX(numDevis)) FROM devis"), "8|DEV-000008");
}

// A currency in the bin is not stored on a quote, chosen or the store's own: the quote is refused or keeps none.
TEST_F(DevisTest, DeviseSupprimeeJamaisEnregistree)
{
    // Clears any store or currency of these names left by an earlier run, before they are inserted
    // again.
    base().executer("DELETE FROM magasins WHERE codeMagasin = 'DEVX'");
    base().executer("DELETE FROM devises WHERE symbole = 'DVX'");
    const qint64 dvx = inserer(base(), "INSERT INTO devises (symbole, nom, actif, tauxConversion, deleted_at) VALUES "
                                       "('DVX', 'Partie', 0, 1, NOW())");
    EnteteDevis e = entete();
    e.deviseId = dvx;
    EXPECT_EQ(refus([&] { service.creerDevis(e); }), "Cette devise est introuvable.");
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM devis"), "0");
    // The only active store, for this quote.
    base().executer("UPDATE magasins SET statut = 'devx' WHERE statut = 'ac'");
    base().executer("INSERT INTO magasins (codeMagasin, NomMagasin, devise, statut) VALUES ('DEVX', 'DEVX', 'DVX', 'ac')");
    const qint64 d = devis();
    base().executer("DELETE FROM magasins WHERE codeMagasin = 'DEVX'");
    // Only the stores parked under 'devx' become active again; one that was already inactive keeps
    // its status.
    base().executer("UPDATE magasins SET statut = 'ac' WHERE statut = 'devx'");
    EXPECT_EQ(valeur(base(), "SELECT COALESCE(devise_id, 'aucune') FROM devis WHERE id = :d", {{"d", d}}), "aucune");
}

// A product deleted while it is added to a quote: the line or the deletion is refused, never a line naming a product
// that is gone.
TEST_F(DevisTest, ProduitSupprimePendantLAjout)
{
    // Either side may win a round, so the race is run several times, each with its own quote and
    // product.
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 d = devis();
        const qint64 p = produitTva(QStringLiteral("Parti %1").arg(tour), 18);
        const QStringList r = course(2, [&](BaseDonnees& bd, int i) {
            if (i == 0) {
                transactionRejouable(bd, [&](ConnexionTransaction& cx) {
                    supprimerReference(cx, QStringLiteral("produits"), p, QStringLiteral("Produit introuvable"),
                                       [](const Ligne&, const Dependances& n) {
                                           // A line added first counts as a remaining dependency,
                                           // and the throw then stops the deletion.
                                           if (n.restants() > 0)
                                               throw ErreurMetier(QStringLiteral("Produit lié."));
                                       },
                                       Suppression::Definitive, {QStringLiteral("produits_dernieres_ventes_noeuds.produit_id")});
                });
                return;
            }
            ServiceDevis(bd).ajouterProduit(d, p, 1180);
        });
        // The database tells which side won: product gone means no line, product kept means
        // exactly one.
        const bool supprime = valeur(base(), "SELECT COUNT(*) FROM produits WHERE id = :p", {{"p", p}}) == "0";
        EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM devis_details WHERE produit_id = :p", {{"p", p}}), supprime ? "0" : "1")
            << "tour " << tour << " : " << r.join(u'|').toStdString();
        // Picks the loser's result: entry 1 is the add, entry 0 the deletion.
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? QStringLiteral("Produit introuvable") : QStringLiteral("Produit lié."))
            << "tour " << tour;
    }
}

// A product added to a quote while its deletion is under way: the add waits for it and is refused.
TEST_F(DevisTest, AjoutPendantLaSuppressionDuProduit)
{
    const qint64 d = devis();
    const qint64 p = produitTva(QStringLiteral("Parti"), 18);
    // The order is fixed here, unlike in the race above, so only one outcome is right.
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(),
        {QStringLiteral("produits"), p, Suppression::Definitive, {QStringLiteral("produits_dernieres_ventes_noeuds.produit_id")}},
        [&](BaseDonnees& b) { ServiceDevis(b).ajouterProduit(d, p, 1180); });
    EXPECT_EQ(r, QStringLiteral("Produit introuvable"));
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM devis_details WHERE devis_id = :d", {{"d", d}}), "0");
}

} // namespace
