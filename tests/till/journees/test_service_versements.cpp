#include "till/journees/ecrans/ecran_versements.h"
#include "till/journees/services/service_versements.h"

#include "admin/outils_ecrans_test.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"
#include "support/relais_coupure.h"
#include "support/session_reelle.h"
#include "till/outils_test_caisse.h"

#include <QDialog>
#include <QThread>
#include <QPushButton>

using namespace caisse_test;

namespace {

class VersementsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCaisse(base());
        for (const char* t : {"versements", "mouvements_tresorerie", "guichets", "coffres_forts", "sessions_guichet"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        guichet = base().transaction([](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO guichets (nom, solde_actuel, statut) VALUES ('Central', 1000, 'ouvert')"))
                .dernierIdInsere;
        });
        coffre = base().transaction([](ConnexionTransaction& cx) {
            return cx.executer(QStringLiteral("INSERT INTO coffres_forts (nom, solde_actuel, statut, responsable_id) VALUES "
                                              "('Coffre A', 0, 'actif', 7)")).dernierIdInsere;
        });
        connecterAvec({QStringLiteral("versements.view"), QStringLiteral("versements.create")});
    }
    void TearDown() override { deconnecter(); }
    QString n(const QString& sql) { return valeur(base(), sql); }
    ServiceVersements service{base()};
    qint64 guichet = 0, coffre = 0;
};

TEST_F(VersementsTest, ControlesDeSaisie)
{
    const QString d = QStringLiteral("2025-03-05 10:00");
    struct Cas { std::optional<qint64> c; QString date; std::optional<qint64> g; QString montant; std::optional<qint64> v; QString attendu; };
    const Cas cas[] = {
        {coffre, "  ", {}, "100", 7, "La date du versement est obligatoire."},
        {coffre, "2025-3-05", {}, "100", 7, "La date du versement n'est pas valide."},
        {coffre, "2025-02-30 10:00", {}, "100", 7, "La date du versement n'est pas valide."},
        {coffre, d, {}, "100", {}, "Le vendeur est obligatoire."},
        {coffre, d, {}, "  ", 7, "Le montant est obligatoire."},
        {coffre, d, {}, "12a", 7, "Le montant doit être un nombre."},
        {coffre, d, {}, "-5", 7, "Le montant ne peut pas être négatif."},
        {coffre, d, guichet, "100", 7, "Choisissez soit un coffre-fort, soit un guichet, jamais les deux."},
        {{}, d, {}, "100", 7, "Sélectionnez le coffre-fort ou le guichet qui reçoit ce versement."},
        {coffre, d, {}, "100", 4242, "Le vendeur sélectionné est invalide."},
        {{}, d, 4242, "100", 7, "Le guichet sélectionné est invalide."},
        {4242, d, {}, "100", 7, "Le coffre-fort sélectionné est invalide."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.enregistrer(c.c, c.date, c.g, c.montant, c.v); }), c.attendu) << c.attendu.toStdString();
    EXPECT_EQ(n("SELECT COUNT(*) FROM versements"), "0");
    connecterAvec({QStringLiteral("versements.view")});
    EXPECT_EQ(refus([&] { service.enregistrer(coffre, d, {}, QStringLiteral("100"), 7); }), refusDroit);
}

// The deposit's connection cut around its COMMIT: read back before the answer. Committed: recorded and credited once;
// dropped before the server, or still on its way when it reads back (delivered after): nothing recorded, and said so.
TEST_F(VersementsTest, ValidationPerdueRelueAvantDeRepondre)
{
    RelaisCoupure relais(parametresBase());
    BaseDonnees b;
    b.connecter(relais.parametres());
    ServiceVersements parRelais(b);
    relais.armer(RelaisCoupure::Coupure::apresEnvoi, [&] {
        for (int i = 0; i < 200 && n("SELECT COUNT(*) FROM versements") == QLatin1String("0"); ++i)
            QThread::msleep(50);
    });
    const ResultatOperation r = parRelais.enregistrer(coffre, QStringLiteral("2025-03-05"), {}, QStringLiteral("100"), 7);
    EXPECT_EQ(r.message, QStringLiteral("Versement effectué avec succès !"));
    EXPECT_TRUE(r.details.isEmpty()) << r.details.join(u'\n').toStdString();
    EXPECT_EQ(n("SELECT CONCAT(COUNT(*), '|', MIN(numero)) FROM versements"), "1|VER00000001");
    EXPECT_EQ(n("SELECT solde_actuel FROM coffres_forts"), "100.00");

    relais.armer(RelaisCoupure::Coupure::avantEnvoi);
    const QString refuse = refus([&] { parRelais.enregistrer(coffre, QStringLiteral("2025-03-05"), {}, QStringLiteral("50"), 7); });
    EXPECT_TRUE(refuse.contains(QStringLiteral("le versement n'a pas été enregistré"))) << refuse.toStdString();
    EXPECT_EQ(n("SELECT COUNT(*) FROM versements"), "1");
    EXPECT_EQ(n("SELECT solde_actuel FROM coffres_forts"), "100.00");

    relais.armer(RelaisCoupure::Coupure::retenue);
    const QString retenue = refus([&] { parRelais.enregistrer(coffre, QStringLiteral("2025-03-05"), {}, QStringLiteral("50"), 7); });
    ASSERT_TRUE(relais.attendreRetenueLivree());
    EXPECT_TRUE(retenue.contains(QStringLiteral("le versement n'a pas été enregistré"))) << retenue.toStdString();
    EXPECT_EQ(n("SELECT COUNT(*) FROM versements"), "1");
    EXPECT_EQ(n("SELECT solde_actuel FROM coffres_forts"), "100.00");
    EXPECT_EQ(relais.coupures(), 3);
}

TEST_F(VersementsTest, EnregistreEtCrediteUneSeuleFois)
{
    // Blanks and a decimal comma: 12 500,50 is rounded to 12501; a date alone and with seconds are accepted.
    const ResultatOperation r = service.enregistrer(coffre, QStringLiteral(" 2025-03-05 "), {}, QStringLiteral(" 12 500,50 "), 7);
    EXPECT_EQ(r.message, QStringLiteral("Versement effectué avec succès !"));
    EXPECT_TRUE(r.details.isEmpty());
    EXPECT_EQ(n("SELECT CONCAT_WS('|', numero, dateVersement, vendeur, createur, montant, COALESCE(session_id, 'nul')) FROM versements"),
              "VER00000001|2025-03-05 00:00:00|7|7|12501|nul");
    EXPECT_EQ(n("SELECT solde_actuel FROM coffres_forts"), "12501.00");
    EXPECT_EQ(n("SELECT CONCAT_WS('|', sens, type, montant, solde_apres, reference_type, motif) FROM mouvements_tresorerie"),
              "entree|versement|12501.00|12501.00|Versement|Versement caisse — Kouassi (#VER00000001)");

    // An open session of the seller is carried; 0 is recorded and credits 0.
    base().executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, user_id, statut) VALUES ('S', '8', 8, 'Ouvert')"));
    service.enregistrer({}, QStringLiteral("2025-03-05 10:00:30"), guichet, QStringLiteral("0"), 8);
    EXPECT_EQ(n("SELECT session_id IS NOT NULL FROM versements WHERE vendeur = 8"), "1");
    EXPECT_EQ(n("SELECT session_id IS NOT NULL FROM mouvements_tresorerie WHERE guichet_id IS NOT NULL"), "1");

    // A counter whose count awaits a decision: the deposit stays, the balance does not move.
    base().executer(QStringLiteral("INSERT INTO sessions_guichet (guichet_id, statut) VALUES (:g, 'en_attente_validation')"),
                    {{"g", guichet}});
    const ResultatOperation bloque = service.enregistrer({}, QStringLiteral("2025-03-05 11:00"), guichet, QStringLiteral("500"), 7);
    ASSERT_EQ(bloque.details.size(), 1);
    EXPECT_TRUE(bloque.details.first().startsWith(QStringLiteral("La caisse n'a pas été créditée : Ce guichet a un point en attente")));
    EXPECT_EQ(n("SELECT solde_actuel FROM guichets"), "1000.00");
    const qint64 id = lireEntier(n("SELECT id FROM versements WHERE montant = 500"));

    // Once the decision is taken it is credited from the list, and never twice.
    base().executer(QStringLiteral("DELETE FROM sessions_guichet"));
    PageVersements page = service.lister({}, {}, 0);
    ASSERT_EQ(page.total, 3);
    EXPECT_FALSE(page.lignes.first().credite);
    EXPECT_EQ(service.crediter(id).message, QStringLiteral("Caisse créditée."));
    service.crediter(id);
    EXPECT_EQ(n("SELECT solde_actuel FROM guichets"), "1500.00");
    EXPECT_EQ(n("SELECT COUNT(*) FROM mouvements_tresorerie WHERE reference_id = " + QString::number(id)), "1");
    EXPECT_TRUE(service.lister({}, {}, 0).lignes.first().credite);

    // The period needs both bounds.
    EXPECT_EQ(service.lister(QStringLiteral("2025-03-05"), QStringLiteral("2025-03-05"), 0).total, 3);
    EXPECT_EQ(service.lister(QStringLiteral("2025-03-06"), QStringLiteral("2025-03-07"), 0).total, 0);
    EXPECT_EQ(service.lister(QStringLiteral("2025-03-06"), {}, 0).total, 3);
}

// The form offers the open counters and the active safes by name, the user's
// own safe chosen; a seller who may record deposits reads no balance.
TEST_F(VersementsTest, ReceveursSansSoldes)
{
    base().executer(QStringLiteral("INSERT INTO coffres_forts (nom, solde_actuel, statut) VALUES ('Coffre fermé', 0, 'inactif')"));
    ecrans_test::connecter({QStringLiteral("versements.create")}, 7);
    const ReceveursVersement r = service.listerReceveurs();
    ASSERT_EQ(r.guichets.size(), 1);
    EXPECT_EQ(r.guichets.first().nom, QStringLiteral("Central"));
    ASSERT_EQ(r.coffres.size(), 1);
    EXPECT_EQ(r.coffres.first().nom, QStringLiteral("Coffre A"));
    ASSERT_TRUE(r.propre);
    EXPECT_EQ(r.propre->id, coffre);
    EXPECT_TRUE(r.propre->estCoffre);
    ecrans_test::connecter({QStringLiteral("versements.create")}, 8);
    EXPECT_FALSE(service.listerReceveurs().propre);

    ServiceDepenses depenses(base());
    SessionReelle vendeur(base(), parametresBase(), {QStringLiteral("versements.create"), QStringLiteral("ventes.create")});
    EXPECT_EQ(SessionReelle::surPoste([&] { service.listerReceveurs(); }), QString());
    for (const auto& lire : {std::function<void()>([&] { depenses.listerGuichetsOuverts(); }),
                             std::function<void()>([&] { depenses.listerCoffresActifs(); })})
        EXPECT_EQ(SessionReelle::surPoste(lire), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    vendeur.retirerDroits();
    EXPECT_EQ(SessionReelle::surPoste([&] { service.listerReceveurs(); }),
              QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
}

TEST_F(VersementsTest, EcranSelonLeDroit)
{
    service.enregistrer(coffre, QStringLiteral("2025-03-05 10:00"), {}, QStringLiteral("100"), 7);
    ecrans_test::appliquerStyle();
    ecrans_test::connecter({QStringLiteral("versements.view")}, 8);
    EcranVersements e(base());
    e.resize(900, 500);
    e.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.chargement() && e.lignes().size() == 1; }, 20000));
    EXPECT_FALSE(e.findChild<QPushButton*>(QStringLiteral("nouveauVersement"))->isEnabled());
    const TableauExport t = e.exporterVersements();
    ASSERT_EQ(t.lignes.size(), 1);
    EXPECT_EQ(t.lignes.first().at(3).toLongLong(), 100);
    ecrans_test::capturer(&e, QStringLiteral("ecran_versements"));
    ecrans_test::connecter({QStringLiteral("versements.view"), QStringLiteral("versements.create")}, 7);
    EcranVersements f(base());
    f.show();
    EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("nouveauVersement"))->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.chargement(); }, 20000));
    f.nouveauVersement();
    auto* d = ecrans_test::attendreDialogue<QDialog>(QStringLiteral("dialogueVersement"));
    ASSERT_TRUE(d);
    ecrans_test::capturer(d, QStringLiteral("dialogue_versement"));
    d->reject();
}

// A deposit to a till counter whose deletion is under way: the deposit waits for it and is refused, and writes nothing.
TEST_F(VersementsTest, GuichetSupprimePendantLeVersement)
{
    const qint64 partant = base().transaction([](ConnexionTransaction& cx) {
        return cx.executer(QStringLiteral("INSERT INTO guichets (nom, solde_actuel, statut) VALUES ('Partant', 0, 'ouvert')")).dernierIdInsere;
    });
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(), {QStringLiteral("guichets"), partant},
        [&](BaseDonnees& b) { ServiceVersements(b).enregistrer({}, QStringLiteral("2025-03-05 10:00"), partant, QStringLiteral("100"), 7); });
    EXPECT_EQ(r, QStringLiteral("Le guichet sélectionné est invalide."));
    EXPECT_EQ(n("SELECT COUNT(*) FROM versements"), "0");
}

// The same for the receiving safe and for the seller.
TEST_F(VersementsTest, CoffreOuVendeurSupprimePendantLeVersement)
{
    const auto nouveau = [&](const char* sql) {
        return base().transaction([&](ConnexionTransaction& cx) { return cx.executer(QString::fromUtf8(sql)).dernierIdInsere; });
    };
    const qint64 partant = nouveau("INSERT INTO coffres_forts (nom, solde_actuel, statut) VALUES ('Partant', 0, 'actif')");
    const qint64 vendeur = nouveau("INSERT INTO users (name, statut) VALUES ('Parti', 'ac')");
    struct Cas {
        const char* table;
        qint64 id;
        std::optional<qint64> coffre;
        qint64 vendeur;
        QString attendu;
    };
    const Cas cas[] = {
        {"coffres_forts", partant, partant, 7, "Le coffre-fort sélectionné est invalide."},
        {"users", vendeur, coffre, vendeur, "Le vendeur sélectionné est invalide."},
    };
    for (const Cas& c : cas) {
        const QString r = ecritureDuranteSuppressionDe(parametresBase(), {QString::fromLatin1(c.table), c.id}, [&](BaseDonnees& b) {
            ServiceVersements(b).enregistrer(c.coffre, QStringLiteral("2025-03-05 10:00"), {}, QStringLiteral("100"), c.vendeur);
        });
        EXPECT_EQ(r, c.attendu) << c.table;
        EXPECT_EQ(n("SELECT COUNT(*) FROM versements"), "0") << c.table;
    }
}

} // namespace
