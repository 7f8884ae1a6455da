/*
 * Exercises the computing, filing, payment and listing of monthly CNPS and ITS declarations
 * through a test database. Payslips are inserted directly with SQL, then ServiceDeclarations is
 * called and its totals, success messages and refusal messages are compared. The fixture empties
 * the payroll tables and opens a session with the payroll rights before each test, and closes it
 * afterwards. The first test is one long sequence: a declaration is computed, filed, found, paid
 * and listed, so its steps can't be reordered.
 */
#include "hr/paie/service_declarations.h"

#include "core/donnees/lecture_valeurs.h"
#include "hr/paie/outils_test_paie.h"

namespace {

class DeclarationsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesPaie(base());
        connecterAvec(droitsPaie);
    }
    void TearDown() override { deconnecter(); }
    // Writes the payslip row directly, so a test chooses status, amounts and period freely. Each
    // call also creates its own employee, labelled B1, B2 and so on from n, so payslips of the
    // same month never share an employee.
    void bulletinDirect(const QString& statut, double emp, double pat, double its, const QString& periode = QStringLiteral("2024-02"))
    {
        const qint64 e = employeDirect(base(), QStringLiteral("B%1").arg(++n));
        base().executer(QStringLiteral("INSERT INTO rh_bulletins_paie (employe_id, periode, salaire_brut, montant_cnps_employe, montant_cnps_employeur, "
                                       "montant_its, statut) VALUES (:e, :p, 100000, :c, :pa, :i, :s)"),
                        {{"e", e}, {"p", periode}, {"c", emp}, {"pa", pat}, {"i", its}, {"s", statut}});
    }
    // Built with the fixture object, so base() is called before SetUp runs.
    ServiceDeclarations service{base()};
    int n = 0;
};

TEST_F(DeclarationsTest, CalculsEtDeclaration)
{
    bulletinDirect("valide", 1000.10, 2000, 500);
    bulletinDirect("paye", 2000.25, 3000, 700.5);
    // Neither this draft nor the March payslip below may enter the February totals. What remains
    // is 1000.10 + 2000.25 = 3000.35 for the employees, 2000 + 3000 = 5000 for the employer and
    // 500 + 700.5 = 1200.5 of ITS.
    bulletinDirect("brouillon", 99999, 99999, 99999);
    bulletinDirect("valide", 77, 77, 77, QStringLiteral("2024-03"));
    const CalculDeclaration c = service.calculerCnps(QStringLiteral("2024-02"));
    EXPECT_EQ(c.nombreBulletins, 2);
    // EXPECT_EQ compares doubles exactly, so a residue left by the addition would fail here.
    EXPECT_EQ(c.montantSalarial, 3000.35);
    EXPECT_EQ(c.montantPatronal, 5000);
    const CalculDeclaration i = service.calculerIts(QStringLiteral("2024-02"));
    EXPECT_EQ(i.montantSalarial, 1200.5);
    // ITS has no employer share: the 5000 of the CNPS total must not show up in this field.
    EXPECT_EQ(i.montantPatronal, 0);
    EXPECT_EQ(refus([&] { service.calculerIts(QStringLiteral("2024-2")); }), QStringLiteral("La période doit être au format AAAA-MM."));

    EXPECT_EQ(refus([&] { service.declarer(QStringLiteral("tva"), QStringLiteral("2024-02")); }), QStringLiteral("Le type de déclaration est invalide."));
    EXPECT_EQ(refus([&] { service.declarer(QStringLiteral("cnps"), QStringLiteral("2024-04")); }),
              QStringLiteral("Aucun bulletin validé ou payé pour cette période : déclaration impossible."));
    EXPECT_EQ(service.declarer(QStringLiteral("cnps"), QStringLiteral("2024-02")), QStringLiteral("Déclaration CNPS de 2024-02 effectuée."));
    // Filing is per type and month: the CNPS declaration leaves ITS unfiled, which is why the ITS
    // call below succeeds.
    EXPECT_FALSE(service.trouver(QStringLiteral("its"), QStringLiteral("2024-02")));
    EXPECT_EQ(refus([&] { service.declarer(QStringLiteral("cnps"), QStringLiteral("2024-02")); }),
              QStringLiteral("Cette déclaration a déjà été effectuée pour ce mois."));
    service.declarer(QStringLiteral("its"), QStringLiteral("2024-02"));
    const std::optional<DeclarationSociale> d = service.trouver(QStringLiteral("cnps"), QStringLiteral("2024-02"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->montantSalarial, 3000.35);
    EXPECT_EQ(d->nombreBulletins, 2);
    EXPECT_EQ(d->statut, QStringLiteral("declare"));

    // Marking paid: 255 characters accepted, 256 refused, blanks stored as null.
    EXPECT_EQ(refus([&] { service.marquerPayee(d->id, QString(256, u'x')); }), QStringLiteral("La référence est trop longue (255 caractères maximum)."));
    // Accepted only because the refused 256-character call just above left the declaration unpaid.
    EXPECT_EQ(service.marquerPayee(d->id, QStringLiteral("   ")), QStringLiteral("Déclaration marquée payée."));
    // Fetched again because d was read before the payment.
    EXPECT_FALSE(service.trouver(QStringLiteral("cnps"), QStringLiteral("2024-02"))->referencePaiement);
    EXPECT_EQ(refus([&] { service.marquerPayee(d->id, {}); }), QStringLiteral("Cette déclaration est déjà payée."));
    EXPECT_EQ(refus([&] { service.marquerPayee(987654, {}); }), QStringLiteral("Déclaration introuvable."));
    const qint64 its = service.trouver(QStringLiteral("its"), QStringLiteral("2024-02"))->id;
    EXPECT_EQ(service.marquerPayee(its, QString(255, u'x')), QStringLiteral("Déclaration marquée payée."));

    // Both declarations are paid by now, so the "declare" filter finds none.
    EXPECT_EQ(service.lister(std::nullopt, std::nullopt, std::nullopt).size(), 2);
    EXPECT_EQ(service.lister(QStringLiteral("its"), QStringLiteral("paye"), std::nullopt).size(), 1);
    EXPECT_EQ(service.lister(std::nullopt, QStringLiteral("declare"), std::nullopt).size(), 0);
    // Equal dates: the higher id first.
    base().executer(QStringLiteral("UPDATE rh_declarations_sociales SET date_declaration = '2024-03-01 10:00:00'"));
    EXPECT_EQ(service.lister(std::nullopt, std::nullopt, std::nullopt).first().id, its);
}

TEST_F(DeclarationsTest, SommeArrondieApresAddition)
{
    // Amounts read from the rows are added first, then rounded: 1000.004 + 2000.004 gives 3000.01.
    const Lignes l = base().requete(QStringLiteral("SELECT '1000.004' AS m UNION ALL SELECT '2000.004' UNION ALL SELECT NULL UNION ALL SELECT 'x'"));
    // The NULL and the 'x' add nothing. Rounding each amount first would give 1000.00 + 2000.00 =
    // 3000.00, while the sum 3000.008 rounds to 3000.01.
    EXPECT_EQ(sommeColonne(l, u"m"), 3000.01);
}

TEST_F(DeclarationsTest, DroitsEtCourse)
{
    bulletinDirect("valide", 1000, 2000, 500);
    connecterAvec({"rh.declarations.view"});
    // The view right is enough to compute a declaration, not to file it.
    EXPECT_EQ(service.calculerCnps(QStringLiteral("2024-02")).nombreBulletins, 1);
    EXPECT_EQ(refus([&] { service.declarer(QStringLiteral("cnps"), QStringLiteral("2024-02")); }), refusDroit);
    connecterAvec({"rh.employes.view"});
    EXPECT_EQ(refus([&] { service.lister(std::nullopt, std::nullopt, std::nullopt); }), refusDroit);
    connecterAvec(droitsPaie);
    // Three workers file the same month, each through its own service. An empty string in the
    // result stands for a success, so one success and two "already filed" refusals are expected.
    const QStringList r = coursePostes(parametresBase(), 3, [](BaseDonnees& b, int) {
        ServiceDeclarations(b).declarer(QStringLiteral("its"), QStringLiteral("2024-02"));
    });
    EXPECT_EQ(r.count(QString()), 1);
    EXPECT_EQ(r.count(QStringLiteral("Cette déclaration a déjà été effectuée pour ce mois.")), 2) << r.join(u'|').toStdString();
    // Shows that the refused workers left no row behind.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_declarations_sociales")), "1");
}

} // namespace
