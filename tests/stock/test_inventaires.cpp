/*
 * Takes a stock count from its creation on a category to its validation against a real database,
 * then reads back stock, movements, expiry batches and accounting lines with SQL. The fixture
 * clears the count tables and makes a new category before each test, and its helpers put products
 * there and open a count. Tests enter quantities on the count's lines and validate it, after which
 * it accepts no more changes. The CSV import is another way in and creates the count from the
 * file's rows.
 */
#include "stock/base_stock_test.h"
#include "catalogue/services/service_import.h"
#include "stock/services/service_inventaires.h"
#include "support/montants_hostiles.h"

namespace {

class InventairesTest : public BaseStockTest {
protected:
    void SetUp() override
    {
        BaseStockTest::SetUp();
        connecterAvec(droitsStock + QStringList{"inventaire.view", "inventaire.create", "inventaire.ajuster", "inventaire.valider",
                                                "inventaire.supprimer"});
        // The suite's tests share one database, so what the previous test left here goes first.
        // Queries without a WHERE clause, such as COUNT(*) over inventaires, rely on it.
        for (const char* t : {"inventaires", "inventaire_details", "consommations_lots_peremption", "categories"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        definirParametre("compta_auto_stock", "1");
        // Counts are opened on this category, so a product gets a line only once produitCategorie
        // has moved it there. A test that creates no product opens a count without lines.
        categorie = inserer("INSERT INTO categories (codeCategorie, libelleCategorie, statut) VALUES ('C1', 'Laitiers', 'ac')");
    }
    static ServiceInventaires inventaires() { return ServiceInventaires(base()); }
    qint64 produitCategorie(double stock, double cmup, const QString& libelle)
    {
        const qint64 p = produit(stock, cmup, libelle);
        base().executer("UPDATE produits SET categorie_id = :c WHERE id = :p", {{"c", categorie}, {"p", p}});
        return p;
    }
    // The new id is read back as the highest one. That holds because the tests call this outside
    // their races, while no one else is creating counts.
    qint64 nouvel(const QString& designation = "Fin d'année")
    {
        inventaires().creerInventaire(categorie, aujourdhui(), designation);
        return lireEntier(texte("SELECT MAX(id) FROM inventaires"));
    }
    qint64 categorie = 0;
};

// A falls from 10 to 7.5 at a cost of 100 and B rises from 5 to 6 at 40. The variances are
// therefore -250 and +40, the net loss 210 and the final stock value 750 + 240 = 990.
TEST_F(InventairesTest, ComptageValidationEtEcart)
{
    const qint64 a = produitCategorie(10, 100, "A");
    const qint64 b = produitCategorie(5, 40, "B");
    inserer("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) VALUES (:p, 'valide', '2030-01-01', 10)", {{"p", a}});
    EXPECT_EQ(refus([&] { inventaires().creerInventaire(categorie, aujourdhui(), "  "); }), "La désignation est obligatoire.");
    const qint64 inv = nouvel(textesHostiles().first());
    EXPECT_EQ(texte("SELECT CONCAT(numero, designation) FROM inventaires"), "INV00000001" + textesHostiles().first());
    const QList<LigneInventaire> lignes = inventaires().listerLignes(inv);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(refus([&] { inventaires().enregistrerComptages({{lignes[0].id, -1, ""}}); }),
              "La quantité comptée ne peut pas être négative.");
    // An empty count stays uncounted, so the validation waits for it.
    inventaires().enregistrerComptages({{lignes[0].id, 7.5, "abîmés"}, {lignes[1].id, std::nullopt, ""}});
    EXPECT_FALSE(inventaires().listerLignes(inv)[1].quantiteInventaire.has_value());
    EXPECT_EQ(refus([&] { inventaires().validerInventaire(inv); }),
              "Toutes les lignes doivent être comptées avant de valider l'inventaire.");
    inventaires().enregistrerComptages({{lignes[1].id, 6, ""}});
    EXPECT_EQ(inventaires().listerLignes(inv)[0].quantiteInventaire, 7.5);
    // The books must hold at least the 210 lost, otherwise the posted loss would be cut down, as
    // PerteLimiteeAuStockComptabilise shows.
    stockComptable(1000);

    // Two workstations validate the same count at once. The helper gives an empty string for the
    // one that succeeded and the refusal for the other; either may win, hence the sort before
    // comparing.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) { return ServiceInventaires(bd).validerInventaire(inv).message; });
    r.sort();
    EXPECT_EQ(r, QStringList({"", "Cet inventaire est déjà validé."}));
    EXPECT_EQ(texte("SELECT CONCAT(ROUND(valeurEcartPositif), '/', ROUND(valeurEcartNegatif), '/', ROUND(valeurStock)) FROM inventaires"),
              "40/-250/990");
    EXPECT_EQ(stock(a), "7.5 @ 100");
    EXPECT_EQ(stock(b), "6 @ 40");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(quantiteAvant + 0, '>', quantiteApres + 0) ORDER BY produit_id) FROM mouvements WHERE "
                    "typeMouvement = 'Inventaire'"),
              "10.000>7.500,5.000>6.000");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero ORDER BY numero) FROM mouvements WHERE typeMouvement = 'Inventaire'"),
              "MVT00000001,MVT00000002");
    // 2.5 units fewer: 3 taken from the batch.
    EXPECT_EQ(texte("SELECT ROUND(quantiteReste) FROM achats"), "7");
    EXPECT_EQ(lignesDocument("Inventaire", inv), QStringList({"603000 debit 210.00", "310000 credit 210.00"}));
    EXPECT_EQ(refus([&] { inventaires().enregistrerComptages({{lignes[0].id, 1, ""}}); }), "Cet inventaire est déjà validé.");
    EXPECT_EQ(refus([&] { inventaires().supprimerInventaire(inv); }), "Impossible de supprimer un inventaire validé.");
}

// Counts entered from every node of a cluster while the count is validated: the stock the validation applied is
// what its lines say.
TEST_F(InventairesTest, HuitPostesComptentPendantLaValidation)
{
    produitCategorie(10, 100, "A");
    for (int tour = 0; tour < 12; ++tour) {
        const qint64 inv = nouvel();
        const qint64 ligne = inventaires().listerLignes(inv).first().id;
        QList<ComptageLigne> tous;
        for (const LigneInventaire& l : inventaires().listerLignes(inv))
            tous.append({l.id, 5, ""});
        // Each line gets a count first; without it the validation could be refused for an
        // uncounted line before another workstation had written.
        inventaires().enregistrerComptages(tous);
        // Workstation 0 validates while 1 to 7 write 11 to 17 on the same line. A write may land
        // before the validation, and may then be the count applied, or come after it and be
        // refused. Both are accepted, so the messages in r are only printed on failure.
        const QStringList r = course(8, [&](BaseDonnees& bd, int i) {
            if (i == 0)
                ServiceInventaires(bd).validerInventaire(inv);
            else
                ServiceInventaires(bd).enregistrerComptages({{ligne, double(10 + i), ""}});
        });
        EXPECT_EQ(texte("SELECT statut FROM inventaires WHERE id = :i", {{"i", inv}}), "valide") << r.join(u'\n').toStdString();
        // A write accepted after the stock was set would leave, say, 14 on the line beside a stock
        // of 5, and would be counted here.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM inventaire_details d JOIN produits p ON p.id = d.produit_id WHERE d.inventaire_id = :i "
                        "AND p.quantitestock <> d.quantiteInventaire",
                        {{"i", inv}}),
                  "0")
            << "tour " << tour << '\n' << r.join(u'\n').toStdString();
    }
}

// A fall in stock is taken from the valid, dated batches of the same product, nearest expiry first
// and in whole units. C falls across several batches, D falls by more than its batch holds, E
// rises, and F falls by too little to take a unit.
TEST_F(InventairesTest, BaissesPrisesSurLesLotsLesPlusProchesDeLeurProduit)
{
    const qint64 c = produitCategorie(20, 10, "C");
    const qint64 d = produitCategorie(5, 10, "D");
    const qint64 e = produitCategorie(1, 10, "E");
    const qint64 f = produitCategorie(4, 10, "F");
    auto lot = [&](qint64 p, const char* date, double reste, const char* statut = "valide") {
        return inserer("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) VALUES (:p, :s, :d, :r)",
                       {{"p", p}, {"s", statut}, {"d", date ? QVariant(QString::fromLatin1(date)) : QVariant()}, {"r", reste}});
    };
    // Inserted from the latest date to the earliest, so taking batches by id would give another
    // result. The cancelled batch below expires before the valid ones and would be used first if
    // its status were ignored.
    const qint64 c2030 = lot(c, "2030-01-01", 10), c2029 = lot(c, "2029-01-01", 0.4), c2028 = lot(c, "2028-01-01", 3);
    const qint64 cAnnule = lot(c, "2027-01-01", 5, "annule"), cSansDate = lot(c, nullptr, 5);
    const qint64 d1 = lot(d, "2028-06-01", 2), e1 = lot(e, "2028-06-01", 4), f1 = lot(f, "2028-06-01", 4);
    const qint64 inv = nouvel();
    QList<ComptageLigne> comptes;
    const QHash<QString, double> cible{{"C", 14}, {"D", 0}, {"E", 3}, {"F", 3.6}};
    for (const LigneInventaire& l : inventaires().listerLignes(inv))
        comptes.append({l.id, cible.value(l.libelle), QString()});
    inventaires().enregistrerComptages(comptes);
    inventaires().validerInventaire(inv);
    auto reste = [&](qint64 a) { return texte("SELECT quantiteReste + 0 FROM achats WHERE id = :a", {{"a", a}}); };
    // C: 6 fewer, 3 from 2028, none from the 0.4 left of 2029, 3 from 2030; D takes what its batch holds; F 0.4 fewer takes none.
    const struct {
        qint64 lot;
        const char* reste;
    } attendus[] = {{c2028, "0.000"}, {c2029, "0.400"}, {c2030, "7.000"}, {cAnnule, "5.000"}, {cSansDate, "5.000"},
                    {d1, "0.000"},   {e1, "4.000"},    {f1, "4.000"}};
    for (const auto& a : attendus)
        EXPECT_EQ(reste(a.lot), a.reste) << a.lot;
    // The three leading flags name the batch used: 100 is C's 2028 batch, 010 its 2030 batch and
    // 001 that of D. D shows 2 although it lost 5, and the last flag checks that the linked
    // movement is for the same product.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(c.achat_id = :c28, c.achat_id = :c30, c.achat_id = :d1, ':', ROUND(c.quantite), ':', "
                    "c.type, ':', m.produit_id = c.produit_id) ORDER BY c.id) FROM consommations_lots_peremption c JOIN mouvements m ON "
                    "m.id = c.mouvement_id",
                    {{"c28", c2028}, {"c30", c2030}, {"d1", d1}}),
              "100:3:ajustement_inventaire:1,010:3:ajustement_inventaire:1,001:2:ajustement_inventaire:1");
}

// A loss takes out of the books no more stock than they hold in the year: the opening quantities typed with the
// products were never valued there, so the stock account never reads a credit.
TEST_F(InventairesTest, PerteLimiteeAuStockComptabilise)
{
    struct Cas {
        double tenu, net;
        QStringList lignes;
    };
    // A loss of 2000 posts nothing against 0, 500 against 500 and the full 2000 against 3000. A
    // gain has no such ceiling: 300 is posted in full with nothing in the books.
    const Cas cas[] = {
        {0, -2000, {}},
        {500, -2000, {"603000 debit 500.00", "310000 credit 500.00"}},
        {3000, -2000, {"603000 debit 2000.00", "310000 credit 2000.00"}},
        {0, 300, {"310000 debit 300.00", "603000 credit 300.00"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tenu);
        base().executer("DELETE FROM ecritures_comptables");
        if (c.tenu > 0)
            stockComptable(c.tenu);
        const qint64 inv = nouvel();
        // This count has no lines, so its validation posts nothing and the entries read below come
        // from the direct call that follows.
        inventaires().validerInventaire(inv);
        inventaires().comptabiliserEcartInventaire(inv, utilisateurActuel(), c.net);
        EXPECT_EQ(lignesDocument("Inventaire", inv), c.lignes);
        EXPECT_GE(texte("SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) FROM ecritures_comptables e JOIN "
                        "plans_comptables p ON p.id = e.plan_comptable_id WHERE p.numero_compte = '310000'")
                      .toDouble(),
                  0);
    }
}

TEST_F(InventairesTest, EcartNulOuMinimeNePostePas)
{
    const qint64 vide = nouvel();
    EXPECT_EQ(inventaires().validerInventaire(vide).message, "Inventaire validé avec succès.");
    EXPECT_TRUE(lignesDocument("Inventaire", vide).isEmpty());
    // Less than half a cent would be an entry of 0.00 once rounded, so none is written.
    inventaires().comptabiliserEcartInventaire(vide, utilisateurActuel(), 0.004);
    EXPECT_TRUE(lignesDocument("Inventaire", vide).isEmpty());
    inventaires().comptabiliserEcartInventaire(vide, utilisateurActuel(), 12.5);
    EXPECT_EQ(lignesDocument("Inventaire", vide), QStringList({"310000 debit 12.50", "603000 credit 12.50"}));
    const qint64 autre = nouvel();
    EXPECT_EQ(inventaires().supprimerInventaire(autre), "Inventaire supprimé.");
    EXPECT_EQ(refus([&] { inventaires().supprimerInventaire(autre); }), "Inventaire introuvable.");
    // The other count is deleted, so only the validated one is left: listed with true, absent with
    // false.
    EXPECT_EQ(inventaires().listerInventaires(true).size(), 1);
    EXPECT_TRUE(inventaires().listerInventaires(false).isEmpty());
}

} // namespace

namespace {

TEST_F(InventairesTest, ImportDesComptages)
{
    base().executer("INSERT INTO produits (libelle, statut, codebarre, numproduit, quantitestock, cmup) VALUES ('A', 'ac', '111', 'P1', 4, "
                    "10), ('B', 'ac', '222', 'P2', 1, 10), ('C', 'ac', '333', 'PX', 0, 1)");
    // A receives 6 + 1 = 7. For B, code 999 is unknown but P2 finds it with 2.5, written with a
    // decimal comma, and the last row adds its stock of 1, hence 3.5. PZ and the fifty codes
    // appended below match nothing: 51 rows ignored, of which 20 codes are named.
    QString csv = "codebarre*;numproduit;quantite_inventaire*\n111;;6\n999;P2;2,5\n;PZ;1\n111;;1\n222;;\n";
    for (int i = 0; i < 50; ++i)
        csv += QStringLiteral("X%1;;1\n").arg(i);
    const ResultatImportInventaire r = ServiceImport(base()).importerInventaire(csv.toUtf8(), "comptes.csv");
    ASSERT_TRUE(r.inventaireId.has_value());
    EXPECT_EQ(r.lignesAjoutees, 2);
    EXPECT_EQ(r.lignesIgnorees, 51);
    EXPECT_EQ(r.codesInconnus.size(), 20);
    EXPECT_EQ(r.codesInconnus.first(), "PZ");
    // 111 twice adds up; 222 by number then by code without count (its stock).
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(p.libelle, quantiteInventaire + 0, '/', EcartPositif + 0) ORDER BY p.libelle) FROM "
                    "inventaire_details d JOIN produits p ON p.id = d.produit_id"),
              "A7.000/30.0000,B3.500/25.0000");
    // This file has a data row but no column to find a product or a quantity by, which gives a
    // result without a count. A header alone is an error instead.
    const ResultatImportInventaire vide = ServiceImport(base()).importerInventaire(QByteArray("libelle\nx\n"), "v.csv");
    EXPECT_FALSE(vide.inventaireId.has_value());
    EXPECT_EQ(vide.lignesIgnorees, 0);
    EXPECT_EQ(refus([&] { ServiceImport(base()).importerInventaire(QByteArray("codebarre\n"), "v.csv"); }),
              "Le fichier ne contient aucune ligne de données.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM inventaires"), "1");
}

// A count below zero or beyond the column is refused on its own row, the others imported.
TEST_F(InventairesTest, ImportRefuseLesComptesHorsBornes)
{
    base().executer("INSERT INTO produits (libelle, statut, codebarre, quantitestock, cmup) VALUES ('A', 'ac', '111', 4, 10), "
                    "('B', 'ac', '222', 1, 10), ('C', 'ac', '333', 0, 1)");
    // Row numbers in the errors include the header, so -5 is on row 2. The last row is acceptable
    // on its own, but added to the row before it gives 1999999999998, beyond the maximum: the
    // running total is checked, and the count already accepted stands.
    const QString csv = "codebarre;quantite_inventaire\n111;-5\n222;1e20\n333;2\n222;999999999999\n222;999999999999\n";
    const ResultatImportInventaire r = ServiceImport(base()).importerInventaire(csv.toUtf8(), "comptes.csv");
    ASSERT_TRUE(r.inventaireId.has_value());
    EXPECT_EQ(r.lignesAjoutees, 2);
    EXPECT_EQ(r.lignesIgnorees, 3);
    EXPECT_EQ(r.erreurs, QStringList({"Ligne 2 : La quantité comptée ne peut pas être négative.",
                                      "Ligne 3 : La quantité comptée dépasse la valeur maximale autorisée (999999999999,999).",
                                      "Ligne 6 : La quantité comptée dépasse la valeur maximale autorisée (999999999999,999)."}));
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(p.libelle, quantiteInventaire + 0) ORDER BY p.libelle) FROM inventaire_details d "
                    "JOIN produits p ON p.id = d.produit_id"),
              "B999999999999.000,C2.000");
}

TEST_F(InventairesTest, ComptagesQuAucuneColonneNeTient)
{
    produitCategorie(3, 10, "Lait");
    const qint64 inv = nouvel();
    const qint64 ligne = inventaires().listerLignes(inv).first().id;
    // The same line receives each value in turn, so the NULL read at the end shows that none of
    // the refusals came after a write.
    for (const MontantHostile& h : montantsHostiles) {
        const QString r = refus([&] { inventaires().enregistrerComptages({{ligne, h.valeur, ""}}); });
        EXPECT_TRUE(estRefusMontant(r, "La quantité comptée")) << h.texte << " : " << r.toStdString();
    }
    EXPECT_EQ(texte("SELECT COALESCE(quantiteInventaire, 'NULL') FROM inventaire_details WHERE id = :i", {{"i", ligne}}), "NULL");
}

} // namespace
