// A shop month written through the modules' own services (till and direct
// sales, one cancelled, one deleted), its figures computed by hand and read
// back from every place that shows them.
#include "accounting/services/service_declarations_tva.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/contexte_devises.h"
#include "reports/service_rapports.h"
#include "sales/outils_test_ventes.h"
#include "sales/services/service_historique_ventes.h"
#include "sales/services/service_ventes_directes.h"
#include "till/outils_test_vente.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <QDate>

namespace {

// Each test gets a fresh fixture: SetUp leaves one open financial year and no earlier payments,
// and the helpers then drive the sales services. These services share only the database handle, so
// the state built by one reaches the others through the tables.
class MoisBoutiqueTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ventes_test::vider(base());
        // The test compares absolute totals, so rows left here by an earlier test could shift the
        // accounting figures.
        for (const char* t : {"bonlivraisons", "paiements_clients", "paiements_fournisseurs", "declarations_tva"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        base().executer(QStringLiteral("DELETE FROM exercices_comptables"));
        // Taking one day off the 1st of January of next year gives the 31st of December, leap year
        // or not. The year is open (is_cloture 0) and covers whatever day the test runs on.
        base().executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
                                       "VALUES ('Essai', MAKEDATE(YEAR(CURDATE()), 1), MAKEDATE(YEAR(CURDATE()) + 1, 1) - INTERVAL 1 DAY, "
                                       "0, NOW(), NOW())"));
        connecterAvec({QStringLiteral("system.all")});
        // The date comes from the database, the same clock as the CURDATE() that set the financial
        // year, and not from the local machine.
        aujourdhui = QDate::fromString(caisse_test::valeur(base(), QStringLiteral("SELECT CURDATE()")), Qt::ISODate);
    }
    // 18 % VAT, no cost: the stock is worth nothing on the balance sheet.
    qint64 produit(const QString& code, double ttc, double ht)
    {
        // The code is bound twice, so "A" is labelled "Article A", the text later looked up in the
        // best products. A stock of 50 covers the units put in sales, deleted and cancelled ones
        // included: 7 of A and 6 of B.
        return caisse_test::inserer(base(), QStringLiteral("INSERT INTO produits (codebarre, libelle, prixdeventettc, prixdeventeht, "
                                                           "quantitestock, tva, gestion_stock, statut, cmup) VALUES (:c, CONCAT('Article ', "
                                                           ":c), :t, :h, 50, 18, 1, 'ac', 0)"),
                                    {{"c", code}, {"t", ttc}, {"h", ht}});
    }
    // A quantity is built by adding the same code once per unit. The basket is never passed to the
    // validation, and a second call gives the expected total only if the first sale left no lines
    // behind.
    void vendreCaisse(const QList<std::pair<QString, int>>& articles)
    {
        for (const auto& [code, quantite] : articles)
            for (int i = 0; i < quantite; ++i)
                panier.ajouterProduit(std::nullopt, code, {}, std::nullopt, std::nullopt, std::nullopt);
        validation.validerVente(std::nullopt, QStringLiteral("100000"), QStringLiteral("Espece"), {});
    }
    // The sale is returned unvalidated, which lets the caller validate, cancel or delete it.
    qint64 venteDirecte(qint64 produitId, int quantite)
    {
        const qint64 v = directes.creerVenteDirecte({}, {}, {}, aujourdhui.toString(Qt::ISODate));
        for (int i = 0; i < quantite; ++i)
            directes.ajouterProduit(v, produitId);
        return v;
    }
    // A missing key gives "?", which matches no formatted amount, so the failed comparison shows
    // that the entry was absent.
    static QString resume(const ResultatRapport& r, const QString& cle)
    {
        for (const auto& [k, v] : r.resume)
            if (k == cle)
                return v;
        return QStringLiteral("?");
    }
    // The first cell must match exactly. An unknown row gives an empty list, on which mid() and
    // value() stay valid and the comparison fails without a crash.
    static QStringList ligne(const TableauRapport& t, const QString& premiere)
    {
        for (const QStringList& l : t.lignes)
            if (l.value(0) == premiere)
                return l;
        return {};
    }

    QDate aujourdhui;
    ServiceJournees journees{base()};
    // Members are initialised in declaration order, so journees must stay above sessions, which is
    // built from it.
    ServiceSessionsCaisse sessions{base(), journees};
    ServicePanierCaisse panier{base()};
    ServiceValidationVenteCaisse validation{base()};
    ServiceVentesDirectes directes{base()};
};

// Five sales are written and three must count. Each later block reads the same three through a
// different service.
TEST_F(MoisBoutiqueTest, LesChiffresDuMoisSAccordent)
{
    // A: 1 180 (1 000 + 180 VAT); B: 590 (500 + 90 VAT).
    const qint64 a = produit(QStringLiteral("A"), 1180, 1000);
    const qint64 b = produit(QStringLiteral("B"), 590, 500);
    sessions.ouvrirSession(0);
    vendreCaisse({{QStringLiteral("A"), 2}, {QStringLiteral("B"), 1}}); // 2 950 = 2 500 + 450
    vendreCaisse({{QStringLiteral("B"), 3}});                            // 1 770 = 1 500 + 270
    const qint64 directe = venteDirecte(a, 1);                           // 1 180 = 1 000 + 180
    directes.validerVenteDirecte(directe, false, QStringLiteral("Espece"), {}, 1180);
    // Counted by mistake, this sale would raise the total from 5 900 to 7 080 and B from 4 to 6.
    const qint64 annulee = venteDirecte(b, 2);
    directes.validerVenteDirecte(annulee, false, QStringLiteral("Espece"), {}, 1180);
    directes.annulerVenteDirecte(annulee);
    // Deleted before any validation; its 4 units would otherwise take A from 3 to 7.
    directes.supprimerVenteDirecte(venteDirecte(a, 4));

    // Valid sales by hand: 5 900 of which 5 000 before tax and 900 of VAT; A sold 3 for 3 540, B 4 for 2 360.
    const double ttc = 5900, ht = 5000, tva = 900;
    // The result is compared as text, so the number of sales and the two decimals are checked
    // along with the sums.
    EXPECT_EQ(caisse_test::valeur(base(), QStringLiteral("SELECT CONCAT(COUNT(*), '|', SUM(totalVente), '|', SUM(montantHT), '|', "
                                                         "SUM(tva)) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL")),
              "3|5900.00|5000.00|900.00");

    // Sales list.
    double liste = 0;
    for (const VenteHistorique& v : ServiceHistoriqueVentes(base()).listerVentes(false, 0, QString()).ventes)
        liste += v.totalVente;
    EXPECT_DOUBLE_EQ(liste, ttc);

    // Report centre: the best products sum each line's total, tax included.
    const TableauRapport top =
        ServiceRapports(base()).produireRapport(QStringLiteral("top_ventes"), {}, aujourdhui).tableaux.value(0);
    // mid(1, 2) keeps the quantity and the total: 2 from the till plus 1 direct, at 1 180 each.
    EXPECT_EQ(ligne(top, QStringLiteral("Article A")).mid(1, 2), (QStringList{"3", formaterMontant(3540)}));
    EXPECT_EQ(ligne(top, QStringLiteral("Article B")).mid(1, 2), (QStringList{"4", formaterMontant(2360)}));

    // Trial balance: cash 5 900 debit, revenue 5 000 and collected VAT 900 credit.
    ServiceIndicateursComptables indicateurs(base());
    const TableauRapport balance = indicateurs.balanceComptes({}).tableaux.value(0);
    // mid(4) keeps everything from the fifth cell on, so the row must end with exactly two more
    // cells, debit then credit, the unused side being empty and not zero. All sales were paid as
    // "Espece", hence the full 5 900 on this one account.
    EXPECT_EQ(ligne(balance, QStringLiteral("530000")).mid(4), (QStringList{formaterMontant(5900), ""}));
    EXPECT_EQ(ligne(balance, QStringLiteral("701000")).mid(4), (QStringList{"", formaterMontant(5000)}));
    EXPECT_EQ(ligne(balance, QStringLiteral("445710")).mid(4), (QStringList{"", formaterMontant(900)}));

    // Simplified statements: revenue before tax, a balance sheet that balances.
    const ResultatRapport resultat = indicateurs.produireEtat(QStringLiteral("compta_resultat"), {});
    EXPECT_EQ(resume(resultat, QStringLiteral("Chiffre d'affaires")), formaterMontant(ht));
    // The result equals the revenue because the products have no cost and no expense was entered.
    EXPECT_EQ(resume(resultat, QStringLiteral("Résultat")), formaterMontant(ht));
    EXPECT_EQ(ligne(resultat.tableaux.value(0), QStringLiteral("TVA collectée")).value(1), formaterMontant(tva));
    const ResultatRapport bilan = indicateurs.produireEtat(QStringLiteral("compta_bilan"), {});
    EXPECT_EQ(resume(bilan, QStringLiteral("Total actif")), formaterMontant(ttc));
    // The 5 900 matches the 5 000 of result plus the 900 of VAT collected.
    EXPECT_EQ(resume(bilan, QStringLiteral("Total passif")), formaterMontant(ttc));
    EXPECT_EQ(resume(bilan, QStringLiteral("Écart")), formaterMontant(0));

    // VAT return of the month.
    const QDate debut(aujourdhui.year(), aujourdhui.month(), 1);
    // Adding a month to the 1st and removing a day gives the last day of the month, whatever its
    // length.
    EXPECT_DOUBLE_EQ(ServiceDeclarationsTva(base())
                         .calculerPeriode(debut.toString(Qt::ISODate), debut.addMonths(1).addDays(-1).toString(Qt::ISODate))
                         .first,
                     tva);
}

} // namespace
