/*
 * Exercises the VAT and ARSI rates of the company settings against a real database: how typed text
 * is read, then adding, toggling, deleting and the rights each action needs. The first test calls
 * the reading function alone; the others go through one service held by the fixture and compare
 * the exact messages shown to the user. Several keep a rate read earlier and use it after the row
 * has changed, as a screen that was not refreshed would. The race test opens the service on other
 * connections, so its result depends on what the database stores and not on the fixture's service.
 */
#include "settings/services/service_societe.h"

#include "settings/outils_test_reglages.h"

namespace {

class TaxesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // The products table belongs to the catalogue; the usage check reads only `tva`.
        base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS produits (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, "
                                       "tva DECIMAL(5,2) NULL)"));
        // Emptied before each test: the sizes and the first and last rows checked below must be
        // those the test wrote itself.
        for (const char* table : {"produits", "tvas", "arsis"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        connecterAvec({QStringLiteral("tva.view"), QStringLiteral("tva.create"), QStringLiteral("tva.edit"), QStringLiteral("tva.delete"),
                       QStringLiteral("societe.edit")});
    }
    void TearDown() override { deconnecter(); }
    // Reads the list again on each call, so the rate returned carries the `actif` stored at that
    // moment. An absent rate is recorded as a failure and gives an empty value; the test goes on.
    TauxTaxe tva(qint64 taux)
    {
        for (const TauxTaxe& t : service.listerTva())
            if (t.taux == taux)
                return t;
        ADD_FAILURE() << "taux absent : " << taux;
        return {};
    }
    // Initialised with the fixture object, hence before SetUp() runs: base() is already called at
    // that point.
    ServiceSociete service{base()};
};

TEST(TauxSaisi, LectureDuTexte)
{
    // An empty `fin` means the text is accepted and `taux` is compared; otherwise `fin` is the end
    // of the refusal and `taux` is not read.
    struct Cas { const char* texte; qint64 taux; const char* fin; };
    const Cas cas[] = {
        {"18", 18, ""},         {"  18  ", 18, ""},      {"18,0", 18, ""},       {"0", 0, ""},        {"100", 100, ""},
        {"", 0, " est obligatoire."},                    {"   ", 0, " est obligatoire."},
        {"dix-huit", 0, " doit être un nombre."},        {"18 %", 0, " doit être un nombre."},
        {"1,8,0", 0, " doit être un nombre."},           {"101", 0, " doit être compris entre 0 et 100."},
        {"-1", 0, " doit être compris entre 0 et 100."}, {"18,5", 0, " doit être un nombre entier."},
    };
    for (const Cas& c : cas) {
        const QString fin = QString::fromUtf8(c.fin);
        if (fin.isEmpty()) {
            EXPECT_EQ(lireTauxSaisi(QString::fromUtf8(c.texte), QStringLiteral("TVA")), c.taux) << c.texte;
        } else {
            // The refusals use another tax name than the accepted texts, which shows that the name
            // passed in goes into the message: "101" gives "Le taux de ARSI doit être compris
            // entre 0 et 100."
            EXPECT_EQ(refus([&] { lireTauxSaisi(QString::fromUtf8(c.texte), QStringLiteral("ARSI")); }),
                      QStringLiteral("Le taux de ARSI") + fin)
                << c.texte;
        }
    }
}

TEST_F(TaxesTest, AjoutsDoublonsEtCodes)
{
    EXPECT_EQ(service.ajouterTva(QStringLiteral(" 18 ")), QStringLiteral("Taux de TVA ajouté."));
    // Duplicates are found on the number and not on the text: " 18 " and "18,0" both read as 18.
    EXPECT_EQ(refus([&] { service.ajouterTva(QStringLiteral("18,0")); }), QStringLiteral("Ce taux de TVA existe déjà."));
    service.ajouterTva(QStringLiteral("0"));
    EXPECT_EQ(base().requete(QStringLiteral("SELECT code FROM tvas WHERE libelle = '0'")).first().texte(u"code"), "TVA0");
    EXPECT_EQ(service.ajouterArsi(QStringLiteral("2")), QStringLiteral("Taux ARSI ajouté."));
    // Unlike VAT, the same ARSI rate may be stored twice, hence two rows of 2.
    service.ajouterArsi(QStringLiteral("2"));
    EXPECT_EQ(service.listerArsi().size(), 2);
    EXPECT_TRUE(service.listerArsi().first().actif);
    EXPECT_EQ(refus([&] { service.ajouterTva(QStringLiteral("")); }), QStringLiteral("Le taux de TVA est obligatoire."));
    for (const QString& t : textesHostiles()) {
        EXPECT_EQ(refus([&] { service.ajouterTva(t); }), QStringLiteral("Le taux de TVA doit être un nombre."));
        EXPECT_EQ(refus([&] { service.ajouterArsi(t); }), QStringLiteral("Le taux de ARSI doit être un nombre."));
    }

    // A stored label that is not a whole number reads as 0.
    base().executer(QStringLiteral("INSERT INTO tvas (code, libelle, actif) VALUES ('TVAX', '9.5', 0)"));
    const TauxTaxe x = service.listerTva().last();
    EXPECT_EQ(x.taux, 0);
    EXPECT_FALSE(x.actif);
}

TEST_F(TaxesTest, SuppressionBasculeEtLignesDisparues)
{
    service.ajouterTva(QStringLiteral("18"));
    service.ajouterTva(QStringLiteral("9"));
    base().executer(QStringLiteral("INSERT INTO produits (libelle, tva) VALUES ('Riz', 18.00)"));
    // This copy stays "active at 18" until the end of the test, whatever happens to its row; only
    // tva(18) sees the current state.
    const TauxTaxe dixHuit = tva(18);
    // The product holds 18.00 and the rate is 18: the usage check has to match them as numbers.
    EXPECT_EQ(refus([&] { service.supprimerTva(dixHuit); }),
              QStringLiteral("Le taux de 18 % est déjà utilisé par des produits : désactivez-le au lieu de le supprimer."));
    EXPECT_EQ(service.basculerTva(dixHuit), QStringLiteral("Taux de TVA désactivé."));
    // A stale view (still shown active) writes "inactive" again: the answer follows the stored value.
    EXPECT_EQ(service.basculerTva(dixHuit), QStringLiteral("Taux de TVA désactivé."));
    // Read again, the rate is seen inactive, so this toggle writes "active".
    EXPECT_EQ(service.basculerTva(tva(18)), QStringLiteral("Taux de TVA activé."));
    EXPECT_EQ(service.supprimerTva(tva(9)), QStringLiteral("Taux de TVA supprimé."));

    const QString introuvable = QStringLiteral("Taux de TVA introuvable.");
    base().executer(QStringLiteral("DELETE FROM tvas"));
    EXPECT_EQ(refus([&] { service.basculerTva(dixHuit); }), introuvable);
    EXPECT_EQ(refus([&] { service.supprimerTva(dixHuit); }), introuvable);
    service.ajouterArsi(QStringLiteral("5"));
    const TauxTaxe arsi = service.listerArsi().first();
    EXPECT_EQ(service.supprimerArsi(arsi), QStringLiteral("Taux ARSI supprimé."));
    EXPECT_EQ(refus([&] { service.supprimerArsi(arsi); }), QStringLiteral("Taux ARSI introuvable."));
}

TEST_F(TaxesTest, DeuxPostesAjoutentLeMemeTaux)
{
    QStringList r = courseDeuxPostes(parametresBase(), [](BaseDonnees& bd) { return ServiceSociete(bd).ajouterTva(QStringLiteral("18")); });
    // Either workstation may win, so the two answers are sorted: the empty one, for the accepted
    // addition, comes first.
    r.sort();
    EXPECT_EQ(r, (QStringList{QString(), QStringLiteral("Ce taux de TVA existe déjà.")}));
    EXPECT_EQ(refusApresEcritureConcurrente(parametresBase(),
                                             QStringLiteral("INSERT INTO tvas (code, libelle) VALUES ('TVA10', '10')"),
                                             [](BaseDonnees& bd) { ServiceSociete(bd).ajouterTva(QStringLiteral("10")); }),
              QStringLiteral("Ce taux de TVA existe déjà."));
    EXPECT_EQ(service.listerTva().size(), 2);
}

TEST_F(TaxesTest, DroitsParAction)
{
    service.ajouterTva(QStringLiteral("18"));
    service.ajouterArsi(QStringLiteral("2"));
    connecterAvec({QStringLiteral("tva.view"), QStringLiteral("societe.view")});
    EXPECT_EQ(refus([&] { service.ajouterTva(QStringLiteral("5")); }), refusDroit);
    // The rate is read inside the checked call. The user keeps "tva.view" so that the refusal
    // comes from the toggle and not from the reading.
    EXPECT_EQ(refus([&] { service.basculerTva(tva(18)); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimerTva(tva(18)); }), refusDroit);
    EXPECT_EQ(refus([&] { service.ajouterArsi(QStringLiteral("5")); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimerArsi(service.listerArsi().first()); }), refusDroit);
    connecterAvec({QStringLiteral("tva.view"), QStringLiteral("tva.edit")});
    EXPECT_EQ(service.basculerTva(tva(18)), QStringLiteral("Taux de TVA désactivé."));
    // One rate of each kind remains: the refused additions and deletions wrote nothing.
    EXPECT_EQ(service.listerTva().size(), 1);
    EXPECT_EQ(service.listerArsi().size(), 1);
}

} // namespace
