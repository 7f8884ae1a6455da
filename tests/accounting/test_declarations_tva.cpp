#include "accounting/base_comptable_test.h"
#include "accounting/services/service_declarations_tva.h"

namespace {

class DeclarationsTvaTest : public BaseComptableTest {
protected:
    ServiceDeclarationsTva s{base()};
    void SetUp() override
    {
        BaseComptableTest::SetUp();
        base().executer("DELETE FROM declarations_tva");
        connecterAvec({"tva.view", "tva.create", "tva.edit"});
    }
    qint64 idDe(const QString& numero)
    {
        return lireEntier(texte("SELECT id FROM declarations_tva WHERE numero_declaration = :n", {{"n", numero}}));
    }
    QString creer(const QString& c = "100", const QString& d = "30", const QString& cr = "", const QString& debut = "2026-01-01",
                  const QString& fin = "2026-01-31")
    {
        return s.creerBrouillon(c, d, cr, debut, fin, "", 7);
    }
    QString an() const { return QString::number(annee()); }
};

TEST_F(DeclarationsTvaTest, MontantsEtPeriode)
{
    struct Cas {
        QString c, d, cr, debut, fin, message;
    };
    const QList<Cas> cas{
        {"1", "1", "", "2024-02-30", "2024-03-31", "Période invalide (AAAA-MM-JJ)."},
        {"1", "1", "", "2024-03-01", "2024-03-01", "La fin de période doit être postérieure au début."},
        {"  ", "1", "", "2024-03-01", "2024-03-31", "La TVA collectée doit être un nombre."},
        {"1", "abc", "", "2024-03-01", "2024-03-31", "La TVA déductible doit être un nombre."},
        {"1", "-2", "", "2024-03-01", "2024-03-31", "La TVA déductible ne peut pas être négatif."},
        {"1", "1", "x", "2024-03-01", "2024-03-31", "Le crédit de TVA antérieur doit être un nombre."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { s.creerBrouillon(c.c, c.d, c.cr, c.debut, c.fin, "", 7); }), c.message) << c.message.toStdString();
    EXPECT_EQ(texte("SELECT COUNT(*) FROM declarations_tva"), "0");

    const QString n = creer("100", "30", "80");
    EXPECT_EQ(n, "TVA-" + an() + "-0001");
    EXPECT_EQ(texte("SELECT CONCAT(tva_a_payer, '|', tva_nette, '|', statut, '|', exercice_id) FROM declarations_tva"),
              QStringLiteral("70.00|-10.00|brouillon|%1").arg(idExercice));
    const qint64 id = idDe(n);
    s.declarer(id, 7);
    EXPECT_EQ(refus([&] { s.declarer(id, 7); }), "Cette déclaration ne peut pas être déclarée.");
    EXPECT_EQ(refus([&] { s.payer(id, "virement", 7); }),
              "La TVA nette est nulle ou négative (crédit de TVA) : il n'y a rien à payer.");
    EXPECT_EQ(refus([&] { s.declarer(99999, 7); }), "Déclaration introuvable.");

    const QString n2 = s.creerBrouillon("1 234,56", "0", "  ", "2026-02-01", "2026-02-28", " note ", 7);
    EXPECT_EQ(texte("SELECT CONCAT(tva_collectee, '|', credit_tva_anterieur, '|', notes) FROM declarations_tva WHERE "
                    "numero_declaration = :n",
                    {{"n", n2}}),
              "1234.56|0.00|note");
    const auto [page, total] = s.listerPage("brouillon", 0);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(page.first().numero, n2);
    EXPECT_EQ(s.listerPage("", 0).second, 2);

    connecterAvec({"tva.view"});
    EXPECT_EQ(refus([&] { creer(); }), refusDroit);
    EXPECT_EQ(refus([&] { s.declarer(idDe(n2), 7); }), refusDroit);
}

TEST_F(DeclarationsTvaTest, NumerotationEtPeriodeCalculee)
{
    base().executer("INSERT INTO declarations_tva (periode_debut, periode_fin, numero_declaration, statut) VALUES ('2020-01-01', "
                    "'2020-01-31', 'TVA-2020-0007', 'paye')");
    EXPECT_EQ(creer(), "TVA-" + an() + "-0008");
    base().executer("INSERT INTO declarations_tva (periode_debut, periode_fin, numero_declaration, statut) VALUES ('2020-01-01', "
                    "'2020-01-31', 'TVA-2021-9999', 'paye')");
    EXPECT_EQ(creer(), "TVA-" + an() + "-10000");
    EXPECT_EQ(creer(), "TVA-" + an() + "-10001");

    // Collected VAT of the sales, else of their lines; deductible of the purchases, else of the delivery notes.
    EXPECT_EQ(refus([&] { s.calculerPeriode("2026-01-01", "2026-13-01"); }), "Période invalide (AAAA-MM-JJ).");
    const QString j = aujourdhui();
    const qint64 vente = insererVente("Especes", 118, 100, 18, j);
    EXPECT_EQ(s.calculerPeriode(j, j), std::make_pair(18.0, 0.0));
    base().executer("UPDATE ventes SET tva = NULL");
    inserer("INSERT INTO ventedetails (vente_id, statut, valeurTVA, dateValidation) VALUES (:v, 'valide', 9, :d)",
            {{"v", vente}, {"d", j + " 09:00:00"}});
    inserer("INSERT INTO bonlivraisons (statut, dateValidation, montantTTC, montantHT) VALUES ('valide', :d, 59, 50)",
            {{"d", j + " 09:00:00"}});
    EXPECT_EQ(s.calculerPeriode(j, j), std::make_pair(9.0, 9.0));
    inserer("INSERT INTO achats (valeurTVA, statut, created_at) VALUES (4, 'valide', :d)", {{"d", j + " 23:00:00"}});
    EXPECT_EQ(s.calculerPeriode(j, j), std::make_pair(9.0, 4.0));
}

TEST_F(DeclarationsTvaTest, PaiementEtLignes)
{
    const qint64 banque = idDe(creer("100", "30", "20"));
    const qint64 caisse = idDe(creer("50", "10", ""));
    EXPECT_EQ(refus([&] { s.payer(banque, "virement", 7); }), "Cette déclaration ne peut pas être marquée comme payée.");
    s.declarer(banque, 7);
    s.declarer(caisse, 7);
    const QString p = s.payer(banque, "virement", 7);
    EXPECT_TRUE(p.startsWith("CA-")) << p.toStdString();
    EXPECT_EQ(lignesDocument("DeclarationTva", banque), (QStringList{"444000 debit 50.00", "512000 credit 50.00"}));
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero_piece ORDER BY id) FROM ecritures_comptables WHERE reference_id = :i AND "
                    "reference_type = 'DeclarationTva'",
                    {{"i", banque}}),
              p + "," + p + "-C");
    EXPECT_EQ(texte("SELECT CONCAT(statut, '|', mode_paiement, '|', date_paiement) FROM declarations_tva WHERE id = :i",
                    {{"i", banque}}),
              "paye|virement|" + aujourdhui());
    s.payer(caisse, "especes", 7);
    EXPECT_EQ(lignesDocument("DeclarationTva", caisse), (QStringList{"444000 debit 40.00", "530000 credit 40.00"}));
    EXPECT_EQ(refus([&] { s.payer(caisse, "especes", 7); }), "Cette déclaration ne peut pas être marquée comme payée.");

    // A failed posting leaves the return declared.
    const qint64 trois = idDe(creer("10", "0", ""));
    s.declarer(trois, 7);
    definirParametre("tva_compte_a_decaisser", "999999");
    EXPECT_EQ(refus([&] { s.payer(trois, "virement", 7); }), "Compte non trouvé : 999999");
    EXPECT_EQ(texte("SELECT statut FROM declarations_tva WHERE id = :i", {{"i", trois}}), "declare");
    EXPECT_TRUE(lignesDocument("DeclarationTva", trois).isEmpty());
}

// Declaring writes the settlement: collected and deductible VAT cleared, the net owed (or carried) in 444000.
TEST_F(DeclarationsTvaTest, LiquidationALaDeclaration)
{
    struct Cas {
        QString collectee, deductible;
        QStringList lignes;
    };
    const Cas cas[] = {
        {"7740", "5400", {"445710 debit 7740.00", "445660 credit 5400.00", "444000 credit 2340.00"}},
        {"20", "50", {"445710 debit 20.00", "445660 credit 50.00", "444000 debit 30.00"}},
        {"10", "10", {"445710 debit 10.00", "445660 credit 10.00"}},
        {"0", "0", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.collectee.toStdString());
        const qint64 id = idDe(creer(c.collectee, c.deductible, ""));
        EXPECT_TRUE(lignesDocument("LiquidationTva", id).isEmpty()) << "a draft posts nothing";
        s.declarer(id, 7);
        EXPECT_EQ(lignesDocument("LiquidationTva", id), c.lignes);
    }
    // Once paid, the first return owes nothing more.
    const qint64 premier = idDe("TVA-" + an() + "-0001");
    s.payer(premier, "virement", 7);
    EXPECT_EQ(texte("SELECT SUM(IF(e.sens = 'debit', e.montant, -e.montant)) FROM ecritures_comptables e JOIN plans_comptables c ON "
                    "c.id = e.plan_comptable_id WHERE c.numero_compte = '444000' AND e.reference_id = :i",
                    {{"i", premier}}),
              "0.00");

    // A settlement that cannot be posted leaves the return a draft.
    const qint64 refusee = idDe(creer("5", "1", ""));
    definirParametre("tva_compte_collectee", "999999");
    EXPECT_EQ(refus([&] { s.declarer(refusee, 7); }), "Compte non trouvé : 999999");
    EXPECT_EQ(texte("SELECT statut FROM declarations_tva WHERE id = :i", {{"i", refusee}}), "brouillon");
}

TEST_F(DeclarationsTvaTest, Courses)
{
    // Two first returns from two workstations: two numbers.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        return ServiceDeclarationsTva(b).creerBrouillon("1", "0", "", "2026-01-01", "2026-01-31", "", 7);
    });
    EXPECT_EQ(r, (QStringList{"", ""}));
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero_declaration ORDER BY numero_declaration) FROM declarations_tva"),
              "TVA-" + an() + "-0001,TVA-" + an() + "-0002");
    // One return paid by eight workstations at once: one success, one piece.
    const qint64 id = lireEntier(texte("SELECT MIN(id) FROM declarations_tva"));
    s.declarer(id, 7);
    const QStringList p = course(8, [&](BaseDonnees& b, int) { ServiceDeclarationsTva(b).payer(id, "virement", 7); });
    EXPECT_EQ(p.count(QString()), 1) << p.join(" / ").toStdString();
    EXPECT_EQ(p.count("Cette déclaration ne peut pas être marquée comme payée."), 7) << p.join(" / ").toStdString();
    EXPECT_EQ(lignesDocument("DeclarationTva", id).size(), 2);
}

} // namespace
