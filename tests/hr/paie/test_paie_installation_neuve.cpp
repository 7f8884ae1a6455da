#include "admin/services/installation_base.h"
#include "hr/paie/outils_test_paie.h"
#include "hr/paie/service_bulletins.h"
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

// An employee of the shipped company (Côte d'Ivoire) with a 150,000 CDI: the December payslip's ITS and CNPS are the
// hand computation from the shipped scales, and the payslip posts on the shipped chart.
TEST_F(PaieInstallationNeuveTest, BulletinDeDecembreDUnCdi)
{
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(code ORDER BY code) FROM rh_types_contrat"), "CDD,CDI,STAGE");
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(code ORDER BY code) FROM rh_types_conge"), "CONGE_ANNUEL,MALADIE,MATERNITE,SANS_SOLDE");
    EXPECT_EQ(valeur("SELECT p.nom FROM societes s JOIN rh_pays p ON p.id = s.pays_id"), "Côte d'Ivoire");

    ServiceEmployes employes(base_);
    FicheEmploye f;
    f.nom = QStringLiteral("Koné");
    f.prenom = QStringLiteral("Awa");
    f.situationMatrimoniale = QStringLiteral("celibataire");
    employes.enregistrerFiche(f);
    const qint64 employe = lireEntier(valeur("SELECT id FROM rh_employes WHERE nom = 'Koné'"));
    EXPECT_EQ(valeur("SELECT p.nom FROM rh_employes e JOIN rh_pays p ON p.id = e.pays_id WHERE e.id = :e", {{"e", employe}}),
              "Côte d'Ivoire")
        << "the company's country by default";
    base_.executer("INSERT INTO rh_contrats (employe_id, type_contrat_id, date_debut, salaire, statut) SELECT :e, id, "
                   "'2020-01-01', 150000, 'actif' FROM rh_types_contrat WHERE code = 'CDI'",
                   {{"e", employe}});

    const QString periode = QString::number(QDate::currentDate().year()) + QStringLiteral("-12");
    ServiceBulletins bulletins(base_);
    const auto [messages, n] = bulletins.genererMois(periode);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    // ITS: (150,000 − 75,000) × 16 %, no family reduction for one part.
    // CNPS employee: retirement 6.3 %; employer: retirement 7.7 %, then 5 %, 0.75 % and 2 % of 70,000.
    EXPECT_EQ(valeur("SELECT CONCAT_WS('|', salaire_brut, montant_its, montant_cnps_employe, montant_cnps_employeur, net_a_payer) "
                     "FROM rh_bulletins_paie WHERE employe_id = :e",
                     {{"e", employe}}),
              "150000.00|12000.00|9450.00|16975.00|128550.00");

    const qint64 id = lireEntier(valeur("SELECT id FROM rh_bulletins_paie WHERE employe_id = :e", {{"e", employe}}));
    EXPECT_EQ(bulletins.validerBulletin(id), "Bulletin validé.");
    EXPECT_EQ(valeur("SELECT GROUP_CONCAT(CONCAT(c.numero_compte, ' ', e.sens, ' ', e.montant) ORDER BY e.id SEPARATOR ', ') "
                     "FROM ecritures_comptables e JOIN plans_comptables c ON c.id = e.plan_comptable_id"),
              "661000 debit 150000.00, 664000 debit 16975.00, 421000 credit 128550.00, 431000 credit 26425.00, "
              "447000 credit 12000.00");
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
