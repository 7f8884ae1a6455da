#include "admin/services/installation_base.h"
#include "hr/paie/baremes_paie.h"
#include "hr/paie/outils_test_paie.h"
#include "hr/paie/service_bulletins.h"
#include "hr/paie/service_declarations.h"
#include "hr/services/service_employes.h"

#include <QDate>

namespace {

// A database set up by the installation tool, as a company gets it on its first day.
class PaieInstallationNeuveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nom_ = QStringLiteral("t_paie_neuve_%1").arg(QCoreApplication::applicationPid());
        supprimerBase(nom_);
        OptionsInstallation o;
        o.compte = compteServeurTest();
        o.compte.database = nom_;
        o.motDePasseAdministrateur = QStringLiteral("Premier-jour-2026");
        o.coutBcrypt = 4;
        installerBase(o);
        base_.connecter(o.compte);
        connecterAvec(droitsPaie);
    }
    void TearDown() override
    {
        deconnecter();
        supprimerBase(nom_);
    }
    QString valeur(const QString& sql, const QVariantMap& p = {}) { return valeurSql(base_, sql, p); }
    QString nom_;
    BaseDonnees base_;
};

// Employees of the shipped company (Côte d'Ivoire) on a CDI: the December payslips are the hand computation from the
// shipped scales, and the first one posts on the shipped chart.
TEST_F(PaieInstallationNeuveTest, BulletinsDeDecembreDeCdi)
{
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(code ORDER BY code) FROM rh_types_contrat"), "CDD,CDI,STAGE");
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(code ORDER BY code) FROM rh_types_conge"), "CONGE_ANNUEL,MALADIE,MATERNITE,SANS_SOLDE");
    EXPECT_EQ(valeur("SELECT p.nom FROM societes s JOIN rh_pays p ON p.id = s.pays_id"), "Côte d'Ivoire");

    struct Cas {
        const char* nom;
        const char* situation;
        qint64 enfants;
        double salaire;
        QString attendu; // brut|ITS|employee's contributions|employer's|net
    };
    const Cas cas[] = {
        // ITS: (150,000 − 75,000) × 16 %, no family reduction for one part. Employee: retirement 6.3 % and CMU 500.
        // Employer: retirement 7.7 %; 5 %, 0.75 % and 2 % of 70,000; CMU 500; 2.8 %, 0.4 % and 1.2 % of 150,000.
        {"Koné", "celibataire", 0, 150000, "150000.00|12000.00|9950.00|24075.00|128050.00"},
        // Married with three children: 3.5 parts, a reduction of 27,500 on 165,000 × 16 % + 560,000 × 21 % = 144,000.
        // CMU 500 for the employee and for each child, on both sides; the taxes 35,200.
        {"Yao", "marie", 3, 800000, "800000.00|116500.00|52400.00|104225.00|631100.00"},
        // Retirement under the ceiling of 2023, 3,375,000; ITS 26,400 + 117,600 + 384,000 + 168,000; the taxes on 3,000,000.
        {"Bamba", "celibataire", 0, 3000000, "3000000.00|696000.00|189500.00|368925.00|2114500.00"},
        // CMU beyond six children: the employer's 500 stops at six, the employee pays 1,000 for each further child
        // (4,500 | 3,500 for seven, 6,500 | 3,500 for nine). ITS 39,000 under the 5-part reduction of 44,000.
        {"Touré", "marie", 7, 300000, "300000.00|0.00|23400.00|45225.00|276600.00"},
        {"Diabaté", "marie", 9, 300000, "300000.00|0.00|25400.00|45225.00|274600.00"},
    };
    ServiceEmployes employes(base_);
    for (const Cas& c : cas) {
        FicheEmploye f;
        f.nom = QString::fromUtf8(c.nom);
        f.prenom = QStringLiteral("Awa");
        f.situationMatrimoniale = QString::fromLatin1(c.situation);
        f.nombreEnfants = c.enfants;
        employes.enregistrerFiche(f);
        base_.executer("INSERT INTO rh_contrats (employe_id, type_contrat_id, date_debut, salaire, statut) SELECT e.id, t.id, "
                       "'2020-01-01', :s, 'actif' FROM rh_types_contrat t JOIN rh_employes e ON e.nom = :n WHERE t.code = 'CDI'",
                       {{"s", c.salaire}, {"n", f.nom}});
    }
    const qint64 employe = lireEntier(valeur("SELECT id FROM rh_employes WHERE nom = 'Koné'"));
    EXPECT_EQ(valeur("SELECT p.nom FROM rh_employes e JOIN rh_pays p ON p.id = e.pays_id WHERE e.id = :e", {{"e", employe}}),
              "Côte d'Ivoire")
        << "the company's country by default";

    // The retirement ceiling of 2023 beside the 2020 one, each for the payslips of its dates.
    for (const auto& [date, plafond] : {std::pair{"2022-12-31", 2700000.0}, std::pair{"2023-01-01", 3375000.0}}) {
        const BaremesPaie b = base_.transaction([&](ConnexionTransaction& cx) {
            return chargerBaremesPaie(cx, lireEntier(valeur("SELECT id FROM rh_pays WHERE code = 'CI'")), QString::fromLatin1(date),
                                      std::nullopt);
        });
        const auto retraite = std::find_if(b.cotisations.cbegin(), b.cotisations.cend(),
                                           [](const CotisationPaie& c) { return c.code == QStringLiteral("CNPS_RETRAITE"); });
        ASSERT_NE(retraite, b.cotisations.cend());
        EXPECT_EQ(retraite->plafond, plafond) << date;
    }

    const QString periode = QString::number(QDate::currentDate().year()) + QStringLiteral("-12");
    ServiceBulletins bulletins(base_);
    const auto [messages, n] = bulletins.genererMois(periode);
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    for (const Cas& c : cas)
        EXPECT_EQ(valeur("SELECT CONCAT_WS('|', b.salaire_brut, b.montant_its, b.montant_cnps_employe, b.montant_cnps_employeur, "
                         "b.net_a_payer) FROM rh_bulletins_paie b JOIN rh_employes e ON e.id = b.employe_id WHERE e.nom = :n",
                         {{"n", QString::fromUtf8(c.nom)}}),
                  c.attendu)
            << c.nom;
    for (const auto& [nom, parts] : {std::pair{"Touré", "4500.00 3500.00"}, std::pair{"Diabaté", "6500.00 3500.00"}})
        EXPECT_EQ(valeur("SELECT CONCAT_WS(' ', c.part_employe, c.part_employeur) FROM rh_bulletin_paie_cotisations c JOIN "
                         "rh_bulletins_paie b ON b.id = c.bulletin_paie_id JOIN rh_employes e ON e.id = b.employe_id WHERE "
                         "e.nom = :n AND c.code = 'CMU'",
                         {{"n", QString::fromUtf8(nom)}}),
                  QString::fromLatin1(parts))
            << nom;
    // The employee's share shows on the payslip; the contributions keep their bases and both shares.
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(CONCAT(l.libelle, ' ', l.montant) ORDER BY l.id SEPARATOR ', ') FROM rh_bulletin_paie_lignes l "
                     "JOIN rh_bulletins_paie b ON b.id = l.bulletin_paie_id WHERE b.employe_id = :e",
                     {{"e", employe}}),
              "ITS 12000.00, CNPS retraite 9450.00, Couverture maladie universelle (CMU) 500.00");
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(CONCAT_WS(' ', c.code, c.base, c.part_employe, c.part_employeur) ORDER BY c.id SEPARATOR ', ') "
                     "FROM rh_bulletin_paie_cotisations c JOIN rh_bulletins_paie b ON b.id = c.bulletin_paie_id WHERE b.employe_id = :e",
                     {{"e", employe}}),
              "CNPS_RETRAITE 150000.00 9450.00 11550.00, CNPS_PF 70000.00 0.00 3500.00, CNPS_MATERNITE 70000.00 0.00 525.00, "
              "CNPS_AT 70000.00 0.00 1400.00, CMU 150000.00 500.00 500.00, CONTRIBUTION_EMPLOYEUR 150000.00 0.00 4200.00, "
              "TAXE_APPRENTISSAGE 150000.00 0.00 600.00, TAXE_FPC 150000.00 0.00 1800.00");

    // The employer's taxes on their own accounts, owed to the State's other taxes (442000): the withheld account 447000
    // holds only the ITS, as its return does; the social security takes the rest.
    const qint64 id = lireEntier(valeur("SELECT id FROM rh_bulletins_paie WHERE employe_id = :e", {{"e", employe}}));
    EXPECT_EQ(bulletins.validerBulletin(id), "Bulletin validé.");
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(CONCAT(c.numero_compte, ' ', e.sens, ' ', e.montant) ORDER BY e.id SEPARATOR ', ') "
                     "FROM ecritures_comptables e JOIN plans_comptables c ON c.id = e.plan_comptable_id"),
              "661000 debit 150000.00, 664000 debit 17475.00, 641300 debit 4200.00, 641400 debit 600.00, 641500 debit 1800.00, "
              "421000 credit 128050.00, 431000 credit 27425.00, 442000 credit 6600.00, 447000 credit 12000.00");
    // The social security's return holds what is owed to it, not the taxes.
    const CalculDeclaration cnps = ServiceDeclarations(base_).calculerCnps(periode);
    EXPECT_DOUBLE_EQ(cnps.montantSalarial, 9950);
    EXPECT_DOUBLE_EQ(cnps.montantPatronal, 17475);
}

// A payslip with no scale for the employee's country says so.
TEST_F(PaieInstallationNeuveTest, SansBaremeLeBulletinLeDit)
{
    const qint64 employe = employeDirect(base_, "Diallo", "Moussa", "pays_id", "(SELECT id FROM rh_pays WHERE code = 'ML')");
    base_.executer("INSERT INTO rh_contrats (employe_id, date_debut, salaire, statut) VALUES (:e, '2020-01-01', 100000, 'actif')",
                   {{"e", employe}});
    const auto [messages, n] = ServiceBulletins(base_).genererMois(QString::number(QDate::currentDate().year()) + "-12");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(messages, QStringList{"Diallo Moussa : Aucun barème de paie (ITS, cotisations) pour le pays de l'employé : ITS et "
                                    "cotisations à 0."});
}

} // namespace
