/*
 * Exercises the customer service against a real database: input checks, creation and change, the
 * lock of the session's account, lists and searches, deletion, and the loyalty details. A large
 * part concerns deletion, which must be refused while a row still names the customer. The races
 * run several connections at once, then read the tables to learn who won and compare each loser's
 * message. Most refusals go through a helper that gives the exception's text, or an empty one when
 * the call succeeds.
 */
#include "catalogue/services/service_produits.h"
#include "core/langue/langue_interface.h"
#include "sales/services/service_clients.h"
#include "sales/services/service_ventes_directes.h"
#include "settings/services/service_fidelite.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include "sales/outils_test_ventes.h"

#include <gtest/gtest.h>

using namespace ventes_test;

namespace {

// Each test starts from emptied sales tables and the full list of sales rights. The service is
// built once per test on the shared connection; the races build their own service on the
// connection they are given.
class ClientsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        vider(base());
    }
    ServiceClients service{base()};
    // The other fields keep their defaults, so a test sets just what it is about.
    SaisieClient saisie(const QString& nom, const QString& email = QString())
    {
        SaisieClient s;
        s.nom = nom;
        s.email = email;
        return s;
    }
};

// The check is static and needs no row: each case feeds one input and compares the refusal, empty
// when the input is accepted.
TEST_F(ClientsTest, VerificationsDeSaisie)
{
    struct Cas {
        SaisieClient s;
        const char* refus;
    };
    // Starts from a valid name and lets the case change one field, so a refusal can come from that
    // field alone. The change runs after the name is set, which lets a case spoil the name too.
    auto avec = [](std::function<void(SaisieClient&)> f) {
        SaisieClient s;
        s.nom = QStringLiteral("Awa");
        f(s);
        return s;
    };
    // Limits are tested on both sides: 150 characters pass for the name and 151 do not. A
    // telephone of 31 spaces is refused, so its length counts before trimming, whereas the e-mail
    // with spaces around it is accepted. The overlong e-mail has 148 + 5 = 153 characters.
    const QList<Cas> cas{
        {avec([](SaisieClient& s) { s.nom = "   "; }), "Le nom est obligatoire."},
        {avec([](SaisieClient& s) { s.nom = QString(150, u'n'); }), ""},
        {avec([](SaisieClient& s) { s.nom = QString(151, u'n'); }), "Le nom est trop long (150 caractères maximum)."},
        {avec([](SaisieClient& s) { s.email = "a@b"; }), "L'adresse e-mail n'est pas valide."},
        {avec([](SaisieClient& s) { s.email = " a@b.ci "; }), ""},
        {avec([](SaisieClient& s) { s.email = QString(148, u'a') + "@b.ci"; }), "L'adresse e-mail est trop longue."},
        {avec([](SaisieClient& s) { s.telephone = QString(30, u' '); }), ""},
        {avec([](SaisieClient& s) { s.telephone = QString(31, u' '); }), "Le téléphone est trop long (30 caractères maximum)."},
        {avec([](SaisieClient& s) { s.numeroCompte = QString(51, u'1'); }),
         "Le numéro de compte est trop long (50 caractères maximum)."},
        {avec([](SaisieClient& s) { s.typeClient = QString(51, u't'); }), "Le type de client est trop long (50 caractères maximum)."},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(refus([&] { ServiceClients::verifierSaisie(k.s); }), QString::fromUtf8(k.refus)) << k.s.nom.size();
}

TEST_F(ClientsTest, CreationUniciteEtModification)
{
    // With no shop and no company in the tables, the customer gets the fallback company code
    // SOC001.
    base().executer("DELETE FROM magasins");
    base().executer("DELETE FROM societes");
    SaisieClient s = saisie("Awa Koné", "   ");
    // Spaces around the telephone are trimmed before it is stored.
    s.telephone = " 0102 ";
    EXPECT_EQ(service.creerClient(s), "Client créé avec succès.");
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(code_societe, '|', statut, '|', telephone, '|', COALESCE(email, 'null'), '|', "
                             "codeClient REGEXP '^CLT-[A-Z0-9]{4}$') FROM clients"),
              "SOC001|ac|0102|null|1");
    // A blank e-mail is stored as NULL, so a second customer without one does not clash with the
    // first.
    EXPECT_EQ(service.creerClient(saisie("Yao", "   ")), "Client créé avec succès.");
    // Names are compared without regard to case, and e-mails likewise below.
    EXPECT_EQ(refus([&] { service.creerClient(saisie("awa koné")); }), "Un client porte déjà ce nom.");
    service.creerClient(saisie("Ali", "ali@x.ci"));
    EXPECT_EQ(refus([&] { service.creerClient(saisie("Ali 2", "ALI@x.ci")); }), "Cet e-mail est déjà utilisé par un autre client.");
    const qint64 ali = lireEntier(valeur(base(), "SELECT id FROM clients WHERE nom = 'Ali'"));
    // Saving a customer under its own name and e-mail must not count as a duplicate of itself.
    SaisieClient m = saisie("Ali", "ali@x.ci");
    m.statut = "inactif";
    EXPECT_EQ(service.modifierClient(ali, m), "Client mis à jour.");
    EXPECT_EQ(refus([&] { service.modifierClient(ali, saisie("Yao")); }), "Un client porte déjà ce nom.");
    EXPECT_EQ(refus([&] { service.modifierClient(99999, saisie("Zed")); }), "Client introuvable.");
    EXPECT_EQ(valeur(base(), "SELECT statut FROM clients WHERE id = :id", {{"id", ali}}), "inactif");
    // Difficult texts must be stored as typed, apart from trimmed ends. The name is cut to 150
    // characters to stay within its limit, while the address takes the whole text.
    for (const QString& t : textesHostiles()) {
        SaisieClient h = saisie(t.left(150));
        h.adresse = t;
        EXPECT_EQ(refus([&] { service.creerClient(h); }), "");
        EXPECT_EQ(valeur(base(), "SELECT adresse FROM clients WHERE nom = :n", {{"n", h.nom}}), t.trimmed());
    }
}

// The locked account of the session's user blocks a customer's creation and change; another account's lock does not.
TEST_F(ClientsTest, CompteVerrouilleDuPosteBloque)
{
    // Creates the account or, if it already exists, changes only its lock, so the same call serves
    // to lock and to unlock.
    const auto verrouiller = [](qint64 compte, bool actif) {
        base().executer("INSERT INTO users (id, name, email, password, verrouillage_actif) VALUES (:i, 'K', :e, '', :a) "
                        "ON DUPLICATE KEY UPDATE verrouillage_actif = :a",
                        {{"i", compte}, {"e", QStringLiteral("k%1@x.ci").arg(compte)}, {"a", actif}});
    };
    const QString bloque = QStringLiteral("Session verrouillée : action bloquée. Déverrouillez-la d'abord.");
    // Account 8 is not the session's, so its lock changes nothing; account 7 is, and from then on
    // both actions are refused.
    verrouiller(8, true);
    EXPECT_EQ(refus([&] { service.creerClient(saisie("Awa")); }), "");
    const qint64 awa = lireEntier(valeur(base(), "SELECT id FROM clients WHERE nom = 'Awa'"));
    verrouiller(7, true);
    EXPECT_EQ(refus([&] { service.creerClient(saisie("Yao")); }), bloque);
    EXPECT_EQ(refus([&] { service.modifierClient(awa, saisie("Awa B")); }), bloque);
    // Unlocks both accounts so that this test leaves no lock set on them.
    verrouiller(7, false);
    verrouiller(8, false);
    // A single unchanged name shows that neither the refused creation nor the refused change wrote
    // anything.
    EXPECT_EQ(valeur(base(), "SELECT GROUP_CONCAT(nom) FROM clients"), "Awa");
}

TEST_F(ClientsTest, ListeRechercheEtPages)
{
    // Customer i is dated i minutes back, so the list, newest first, runs from Client 0 to Client
    // 40.
    for (int i = 0; i < 41; ++i)
        base().executer("INSERT INTO clients (nom, codeClient, telephone, numeroCompte, created_at) VALUES (:n, :c, :t, :a, "
                        "NOW() - INTERVAL :i MINUTE)",
                        {{"n", QStringLiteral("Client %1").arg(i)}, {"c", QStringLiteral("CLT-%1").arg(i, 4, 10, QChar(u'0'))},
                         {"t", QStringLiteral("07%1").arg(i)}, {"a", QStringLiteral("CPT_%1").arg(i)}, {"i", i}});
    // Pages count from 0: two pages of 20 come before this one, which leaves 41 - 40 = 1 row, the
    // oldest. A search made of spaces filters nothing.
    PageClients p = service.listerClients(20, 2, "   ");
    EXPECT_EQ(p.total, 41);
    ASSERT_EQ(p.lignes.size(), 1);
    EXPECT_EQ(p.lignes.first().nom, "Client 40");
    // The same search box covers several columns: the code here (CLT-0012), then the telephone,
    // then the account number.
    EXPECT_EQ(service.listerClients(20, 0, "0012").total, 1);
    EXPECT_EQ(service.listerClients(20, 0, "0740").total, 1);
    EXPECT_EQ(service.listerClients(20, 0, "CPT_3").total, 11); // CPT_3 and CPT_30 … CPT_39
}

// "%", "_" and "\\" typed in a search are searched for themselves.
TEST_F(ClientsTest, RechercheDuTexteSaisi)
{
    // Each name to find has a decoy that an unescaped LIKE would accept too: "_" would match the x
    // of KonexAli, "50%" would match Remise 500, and a backslash read as an escape would find
    // Dossier AB.
    for (const char* nom : {"Kone_A", "KonexAli", "Remise 500", "Promo 50%", "Dossier A\\B", "Dossier AB"})
        base().executer("INSERT INTO clients (nom, codeClient) VALUES (:n, :c)", {{"n", QString::fromUtf8(nom)}, {"c", QString::fromUtf8(nom)}});
    for (const auto& [saisi, trouve] : {std::pair{"Kone_", "Kone_A"}, std::pair{"50%", "Promo 50%"}, std::pair{"A\\B", "Dossier A\\B"}}) {
        const PageClients p = service.listerClients(20, 0, QString::fromUtf8(saisi));
        ASSERT_EQ(p.total, 1) << saisi;
        EXPECT_EQ(p.lignes.first().nom, QString::fromUtf8(trouve));
    }
}

TEST_F(ClientsTest, SuppressionGardeeParVentesEtPaiements)
{
    service.creerClient(saisie("Awa"));
    service.creerClient(saisie("Yao"));
    const qint64 awa = lireEntier(valeur(base(), "SELECT id FROM clients WHERE nom = 'Awa'"));
    const qint64 yao = lireEntier(valeur(base(), "SELECT id FROM clients WHERE nom = 'Yao'"));
    // A sale that is itself marked deleted does not hold the customer back; the live one below
    // does.
    base().executer("INSERT INTO ventes (client_id, deleted_at) VALUES (:c, NOW())", {{"c", awa}});
    EXPECT_EQ(service.supprimerClient(awa), "Client « Awa » supprimé.");
    base().executer("INSERT INTO ventes (client_id) VALUES (:c)", {{"c", yao}});
    EXPECT_EQ(refus([&] { service.supprimerClient(yao); }), "Impossible de supprimer « Yao » : 1 vente(s) et 0 paiement(s) y sont liés.");
    // A second deletion of the same customer finds nothing and says so.
    EXPECT_EQ(refus([&] { service.supprimerClient(awa); }), "Client introuvable.");
    // Yao still exists here, so the refusal comes from the missing right and not from a missing
    // row.
    connecterAvec({"clients.view"});
    EXPECT_EQ(refus([&] { service.creerClient(saisie("Zoé")); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimerClient(yao); }), refusDroit);
}

// Whatever names a customer or a product keeps it, whichever table it is in (the list comes from the schema); once that
// row is gone the deletion goes through.
TEST_F(ClientsTest, SuppressionRefuseeTantQuUnEnregistrementLeNomme)
{
    connecterAvec({"clients.delete", "products.delete"});
    // One kind of row that can name a customer or a product, with the statement that inserts it
    // and the one that removes it. Product refusals name the kind of link, so some cases replace
    // the general wording; customer cases do not use that field.
    struct Cas {
        const char* quoi;
        bool client;
        const char* nommer; // inserts one row naming :r
        const char* retirer;
        const char* libelle = "autre(s) enregistrement(s) lié(s)"; // of a product's refusal
    };
    const QList<Cas> cas{
        {"devis", true, "INSERT INTO devis (client_id) VALUES (:r)", "DELETE FROM devis"},
        {"bien du propriétaire", true, "INSERT INTO im_biens (code, nom, type_bien_id, proprietaire_id) VALUES ('B1', 'Villa', 1, :r)",
         "DELETE FROM im_biens"},
        {"bail", true, "INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut) VALUES ('L1', :r, 1, '2026-01-01')",
         "DELETE FROM im_locations"},
        {"séjour", true,
         "INSERT INTO im_reservations (client_id, bien_id, date_arrivee_prevue, date_depart_prevue) VALUES (:r, 1, '2026-01-01', "
         "'2026-01-02')",
         "DELETE FROM im_reservations"},
        {"facture immobilière", true,
         "INSERT INTO im_factures (numero, type, date_emission, client_id) VALUES ('F1', 'loyer', '2026-01-01', :r)",
         "DELETE FROM im_factures"},
        {"projet", true, "INSERT INTO projets (code, nom, client_id) VALUES ('P1', 'Projet', :r)", "DELETE FROM projets"},
        {"réservation de table", true,
         "INSERT INTO reservations (numero_reservation, date_reservation, heure_reservation, client_id) VALUES ('R1', '2026-01-01', "
         "'12:00', :r)",
         "DELETE FROM reservations"},
        {"ligne de devis", false, "INSERT INTO devis_details (devis_id, produit_id) VALUES (1, :r)", "DELETE FROM devis_details"},
        {"ligne de commande client", false, "INSERT INTO commande_client_details (commande_client_table_id, produit_id) VALUES (1, :r)",
         "DELETE FROM commande_client_details"},
        {"ligne d'inventaire", false, "INSERT INTO inventaire_details (inventaire_id, produit_id) VALUES (1, :r)",
         "DELETE FROM inventaire_details"},
        {"démarque", false, "INSERT INTO demarques (produit_id) VALUES (:r)", "DELETE FROM demarques"},
        {"préparation en cuisine", false, "INSERT INTO preparations (produit_id) VALUES (:r)", "DELETE FROM preparations"},
        {"ligne ouverte du restaurant", false, "INSERT INTO caisse_resto_temps (vente_id, produit_id) VALUES (1, :r)",
         "DELETE FROM caisse_resto_temps", "vente(s) en cours"},
        {"composition", false, "INSERT INTO compositions (parent_id, enfant_id) VALUES (0, :r)", "DELETE FROM compositions",
         "composition(s) plat/menu"},
    };
    for (const Cas& k : cas) {
        // The case's index, from its address within the list, makes a distinct code per turn. This
        // relies on k being a reference into cas; a copy would make the subtraction meaningless.
        const QString code = QStringLiteral("R-") + QString::number(&k - cas.data());
        const qint64 r = k.client ? inserer(base(), "INSERT INTO clients (nom, codeClient) VALUES ('Awa', :c)", {{"c", code}})
                                  : produit(base(), code, 1000, 1000, 0);
        base().executer(QString::fromUtf8(k.nommer), {{"r", r}});
        // Called twice on the same id: refused while the row exists, then carried out once it is
        // removed.
        auto supprimer = [&] { return k.client ? service.supprimerClient(r) : ServiceProduits(base()).supprimerProduit(r); };
        // Exactly one linked row is counted, which also shows that the previous cases left nothing
        // behind that names this id.
        EXPECT_EQ(refus(supprimer),
                  k.client ? QStringLiteral("Impossible de supprimer « Awa » : 1 autre(s) enregistrement(s) y sont liés.")
                           : QStringLiteral("Impossible de supprimer ce produit : 1 %1.").arg(QString::fromUtf8(k.libelle)))
            << k.quoi;
        base().executer(QString::fromUtf8(k.retirer));
        EXPECT_TRUE(refus(supprimer).isEmpty()) << k.quoi;
    }
}

// Eight connections create the same name at once. A check followed by an insert could let two of
// them through; one success, seven refusals for the name and a single row are required.
TEST_F(ClientsTest, HuitCreationsDuMemeNom)
{
    const QStringList r = course(8, [&](BaseDonnees& b, int) { ServiceClients(b).creerClient(saisie("Même nom")); });
    EXPECT_EQ(succesCourse(r), 1) << r.join(u'|').toStdString();
    EXPECT_EQ(r.count("Un client porte déjà ce nom."), 7) << r.join(u'|').toStdString();
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM clients"), "1");
}

TEST_F(ClientsTest, DetailFidelite)
{
    // The stored balance of 28 differs on purpose from the sum of the movements below, 40 - 12 + 5
    // = 33, so the balance read later cannot be that sum.
    const qint64 c = inserer(base(), "INSERT INTO clients (nom, codeClient, points_fidelite) VALUES ('Aya', 'CLT-AYA1', 28)");
    const qint64 v = inserer(base(), "INSERT INTO ventes (numTicket) VALUES ('TK-9')");
    // Inserted out of date order, and the last one without a sale, to check the sorting and the
    // empty ticket.
    base().executer("INSERT INTO mouvements_points_fidelite (client_id, vente_id, points, points_apres, type, created_at) VALUES "
                    "(:c, :v, 40, 40, 'gain', '2024-05-01 14:03:27'), (:c, :v, -12, 28, 'reprise_annulation', '2024-05-02 09:00:00'), "
                    "(:c, NULL, 5, 45, 'gain', '2024-04-01 08:00:00')",
                    {{"c", c}, {"v", v}});
    const qint64 p1 = inserer(base(), "INSERT INTO paliers_fidelite (libelle, seuil_points, type_recompense, valeur, statut) "
                                      "VALUES ('Bronze', 10, 'reduction_pourcentage', 2.5, 'ac')");
    const qint64 p2 = inserer(base(), "INSERT INTO paliers_fidelite (libelle, seuil_points, type_recompense, valeur, statut) "
                                      "VALUES ('Argent', 20, 'tombola', NULL, 'ac')");
    base().executer("INSERT INTO client_recompenses (client_id, palier_id, statut, date_obtention) VALUES "
                    "(:c, :a, 'disponible', '2024-05-01 14:03:27'), (:c, :b, 'utilisee', '2024-04-01 10:00:00')",
                    {{"c", c}, {"a", p1}, {"b", p2}});
    ServiceFidelite fidelite(base());
    const FideliteClient f = fidelite.chargerFideliteClient(c);
    EXPECT_EQ(f.solde, 28);
    ASSERT_EQ(f.mouvements.size(), 3);
    // Newest first: the reversal of 2 May, the gain of 1 May, then the one of April.
    EXPECT_EQ(f.mouvements[0].type, "reprise_annulation");
    EXPECT_EQ(f.mouvements[0].points, -12);
    // The seconds of 14:03:27 are dropped.
    EXPECT_EQ(f.mouvements[1].date, "2024-05-01 14:03");
    EXPECT_EQ(f.mouvements[1].ticket, "TK-9");
    EXPECT_EQ(f.mouvements[2].ticket, "");
    ASSERT_EQ(f.recompenses.size(), 2);
    EXPECT_EQ(libelleRecompense(f.recompenses[0]), "Bronze — réduction de 2,50 %");
    // Only the status "disponible" makes a reward available. The used one has no date of use
    // stored, and the field stays empty rather than taking the date it was obtained.
    EXPECT_TRUE(f.recompenses[0].disponible);
    EXPECT_FALSE(f.recompenses[1].disponible);
    EXPECT_FALSE(f.recompenses[1].dateUtilisation);
    EXPECT_EQ(libelleRecompense(f.recompenses[1]), "Argent — éligibilité tombola");
    // A whole value is written without decimals, whereas 2.5 becomes 2,50 above.
    EXPECT_EQ(formaterValeurRecompense(10.0), "10");
    {
        // In English the reward's kind and its number read as English writes them; the stored name stays.
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
        // Both labels are read before French is restored and compared after it: the language is
        // held by one shared instance, and leaving it in English would change the texts that later
        // checks expect.
        const QString anglais = libelleRecompense(f.recompenses[0]);
        const QString tombola = libelleRecompense(f.recompenses[1]);
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        EXPECT_EQ(anglais, "Bronze — discount of 2.50 %");
        EXPECT_EQ(tombola, "Argent — raffle entry");
    }
    EXPECT_EQ(refus([&] { fidelite.chargerFideliteClient(99999); }), "Client introuvable.");
    // Kept for the end, as it takes away the right that the calls above needed.
    connecterAvec({"clients.view"});
    EXPECT_EQ(refus([&] { fidelite.chargerFideliteClient(c); }), refusDroit);
}

// A credit sale at the till for a customer deleted before it pays is refused;
// deleted while it pays, either the sale or the deletion is refused, never
// both let through, which left a debt that belongs to nobody.
TEST_F(ClientsTest, VenteACreditPourUnClientSupprime)
{
    connecterAvec(droitsVentes + caisse_test::droitsVente);
    caisse_test::insererProduit(base(), {"CR1", 1000, 1000});
    ServicePanierCaisse panier(base());
    // Puts a product in the till's cart and creates the customer, so that a credit sale is one
    // call away from being paid.
    const auto preparer = [&] {
        panier.ajouterProduit(std::nullopt, QStringLiteral("CR1"), {}, std::nullopt, std::nullopt, std::nullopt);
        return inserer(base(), "INSERT INTO clients (nom, codeClient) VALUES ('Awa', 'CLI-AWA')");
    };
    // The simple order first: the deletion is finished before the payment starts. The refused
    // payment leaves the sale "encours", with its cart.
    qint64 client = preparer();
    service.supprimerClient(client);
    EXPECT_EQ(refus([&] { ServiceValidationVenteCaisse(base()).validerVente(client, QString(), "Credit", {}); }), "Client introuvable.");
    EXPECT_EQ(valeur(base(), "SELECT statut FROM ventes"), "encours");
    // Which of the two gets ahead varies from one run to the next, so the race is repeated to give
    // both outcomes a chance.
    for (int tour = 0; tour < 6; ++tour) {
        // Clears the sale, the cart lines and the customer, so that the counts below concern this
        // round alone.
        base().executer("DELETE FROM ventes");
        base().executer("DELETE FROM ventedetailtemps");
        base().executer("DELETE FROM clients");
        client = preparer();
        // Participant 0 deletes and participant 1 sells; the result holds their messages at the
        // same positions.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceClients(b).supprimerClient(client);
            else
                ServiceValidationVenteCaisse(b).validerVente(client, QString(), QStringLiteral("Credit"), {});
        });
        // The outcome is read from the tables and not from the messages, which are checked against
        // it afterwards.
        const bool supprime = valeur(base(), "SELECT COUNT(*) FROM clients") == "0";
        const bool vendue = valeur(base(), "SELECT COUNT(*) FROM ventes WHERE statut = 'valide'") == "1";
        // On two booleans, "not equal" means exactly one: both true would be a debt without a
        // customer, both false two refusals.
        EXPECT_NE(supprime, vendue) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // Looks at the loser: the sale (1) if the customer is gone, otherwise the deletion (0),
        // refused because of the sale.
        EXPECT_EQ(r.at(supprime ? 1 : 0),
                  supprime ? QStringLiteral("Client introuvable.")
                           : QStringLiteral("Impossible de supprimer « Awa » : 1 vente(s) et 0 paiement(s) y sont liés."))
            << "tour " << tour;
    }
}

// A desk sale opened for a customer deleted meanwhile, on any node: the sale or the deletion is refused. The sale
// writes the customer's guard, which the deletion writes too.
TEST_F(ClientsTest, VenteDirectePourUnClientSupprime)
{
    connecterAvec(droitsVentes + QStringList{"ventedirecte.create"});
    const qint64 c0 = inserer(base(), "INSERT INTO clients (nom, codeClient) VALUES ('Ali', 'CLI-ALI')");
    ServiceVentesDirectes(base()).creerVenteDirecte(c0, QString(), QString(), "2026-03-05");
    // Opening the sale leaves one guard row keyed by the customer's id. Two transactions that
    // write the same row cannot both commit unaware of each other, which the race below relies on.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM gardes WHERE portee = 'clients' AND cle = " + QString::number(c0)), "1");
    for (int tour = 0; tour < 6; ++tour) {
        // A new customer on each round, with its number in the name and code, so earlier rounds
        // need no clearing: the counts filter on the id.
        const qint64 client = inserer(base(), "INSERT INTO clients (nom, codeClient) VALUES (:n, :c)",
                                      {{"n", "Awa " + QString::number(tour)}, {"c", "CLI-AWA" + QString::number(tour)}});
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceClients(b).supprimerClient(client);
            else
                ServiceVentesDirectes(b).creerVenteDirecte(client, QString(), QString(), "2026-03-05");
        });
        // As in the till's race, one and only one of the two must hold. Here merely opening the
        // sale is enough to block the deletion, before any payment.
        const bool supprime = valeur(base(), "SELECT COUNT(*) FROM clients WHERE id = " + QString::number(client)) == "0";
        const bool vente = valeur(base(), "SELECT COUNT(*) FROM ventes WHERE client_id = " + QString::number(client)) == "1";
        EXPECT_NE(supprime, vente) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // The sales desk words its refusal differently from the till: "Ce client est introuvable."
        // The deletion's message carries the round's number, as it is part of the name.
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? QStringLiteral("Ce client est introuvable.")
                                                    : QStringLiteral("Impossible de supprimer « Awa %1 » : 1 vente(s) et 0 paiement(s) "
                                                                     "y sont liés.").arg(tour))
            << "tour " << tour;
    }
}

} // namespace
