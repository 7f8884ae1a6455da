/*
 * Runs the vehicle service and its list screen against a live database and compares refusal
 * messages and stored rows with exact expected values. The fixture connects a user who may view
 * and manage vehicles, then `saisie` supplies a valid form that a test alters field by field. The
 * tests cover input checks, the life of a vehicle from creation to deletion, two workstations
 * racing for one registration, and the widget with and without the manage right. Rights change in
 * mid-test by connecting again, so the order of the steps inside a test matters.
 */
#include "realestate/base_immo_test.h"
#include "realestate/outils_ecrans_test.h"
#include "realestate/ecrans/ecran_vehicules.h"
#include "realestate/services/service_alertes_vehicules.h"

#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/style_application.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <atomic>

namespace {

class VehiculesTest : public BaseImmoTest {
public:
    // Runs once for the suite, not per test: the style goes on the application object, which must
    // already exist here, and the screen test then draws with it.
    static void SetUpTestSuite()
    {
        BaseImmoTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    void SetUp() override
    {
        // Incident rows carry a vehicule_id, so they go before the base set-up runs. The deletion
        // test also counts the whole table and expects 0, which needs it empty at the start.
        base().executer("DELETE FROM im_incidents_vehicule");
        BaseImmoTest::SetUp();
        // Connecting after the base set-up makes these rights the ones in force when the test body
        // starts.
        connecterAvec(droitsImmo + QStringList{"immobilier.vehicules.view", "immobilier.vehicules.manage"});
        // The inactive brand is there to be accepted: validation looks for the name in the list
        // and does not require actif = 1.
        inserer("INSERT INTO im_marques_vehicule (libelle, actif) VALUES ('Tarvel', 1), ('Ancienne', 0)");
        // The year comes from the database server rather than from this machine's clock; the
        // upper-bound cases of the year check are computed from it.
        annee = lireEntier(texte("SELECT YEAR(CURDATE())"));
    }
    // Starts from the three required fields and lays the changes over them. Inserting an existing
    // key replaces its value, so {"modele", "Vanta"} keeps AB-123-CI and Tarvel but drops Koro; a
    // new key such as "couleur" is added.
    static ValeursFormulaire saisie(const QMap<QString, QString>& changes = {})
    {
        ValeursFormulaire v{{"immatriculation", "AB-123-CI"}, {"marque", "Tarvel"}, {"modele", "Koro"}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            v.insert(it.key(), it.value());
        return v;
    }
    // Works on the shared connection, and follows each later connecterAvec without being rebuilt.
    ServiceAlertesVehicules service{base()};
    qint64 annee = 0;
};

TEST_F(VehiculesTest, ControlesDeSaisie)
{
    // The fields to lay over the valid form, and the exact message expected. An empty message
    // means the form must be accepted.
    struct Cas {
        QMap<QString, QString> saisie;
        QString refus;
    };
    // Next year is the last one accepted. If the server says 2025, 2026 passes and 2027 is
    // refused.
    const QString a = QString::number(annee + 1);
    // Limits are tested on both sides: 1949 and 1950 for the year, 0, 1, 100 and 101 for the
    // seats. The registration of 50 letters between two blanks is 52 characters as typed yet
    // passes, so its length is measured after trimming. A price takes a decimal comma ("12,5") but
    // no blank between thousands ("1 000").
    const QList<Cas> cas{
        {{{"immatriculation", "  "}}, "L'immatriculation est requise."},
        {{{"immatriculation", QString(51, u'X')}}, "L'immatriculation est trop longue (50 caractères maximum)."},
        {{{"immatriculation", " " + QString(50, u'X') + " "}}, ""},
        {{{"marque", " "}}, "La marque est requise."},
        {{{"marque", "Inconnue"}}, "Cette marque n'existe pas dans la liste des marques."},
        {{{"marque", " Ancienne "}}, ""},
        {{{"modele", ""}}, "Le modèle est requis."},
        {{{"modele", QString(101, u'm')}}, "Un des champs saisis est trop long."},
        {{{"couleur", QString(51, u'c')}}, "Un des champs saisis est trop long."},
        {{{"annee", "1949"}}, "L'année est invalide."},
        {{{"annee", "1950"}}, ""},
        {{{"annee", a}}, ""},
        {{{"annee", QString::number(annee + 2)}}, "L'année est invalide."},
        {{{"annee", "20a0"}}, "L'année est invalide."},
        {{{"kilometrage", "-1"}}, "Le kilométrage est invalide."},
        {{{"kilometrage", "12 000"}}, "Le kilométrage est invalide."},
        {{{"carburant", "Diesel"}}, "Le carburant est invalide."},
        {{{"carburant", " diesel "}}, ""},
        {{{"transmission", "auto"}}, "La transmission est invalide."},
        {{{"nombre_places", "0"}}, "Le nombre de places est invalide."},
        {{{"nombre_places", "101"}}, "Le nombre de places est invalide."},
        {{{"nombre_places", "1"}}, ""},
        {{{"nombre_places", "100"}}, ""},
        {{{"prix_vente_suggere", "12,5"}}, ""},
        {{{"prix_vente_suggere", "-5"}}, "Le prix de vente suggéré est invalide."},
        {{{"prix_vente_suggere", "1 000"}}, "Le prix de vente suggéré est invalide."},
        {{{"prix_vente_suggere", "abc"}}, "Le prix de vente suggéré est invalide."},
        {{{"chauffeur_attitre_id", "999999"}}, "Chauffeur introuvable."},
    };
    // EXPECT lets the loop go on after a failure, and the streamed keys and values tell which case
    // failed.
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.verifierSaisieVehicule(saisie(c.saisie), std::nullopt); }), c.refus)
            << c.saisie.keys().join(",").toStdString() << " = " << c.saisie.values().join(",").toStdString();
}

TEST_F(VehiculesTest, CreationModificationEtSuppression)
{
    const qint64 d = inserer("INSERT INTO im_chauffeurs (nom, prenom, statut) VALUES ('Koné', 'Ali', 'disponible')");
    // Mixes blanks to trim, a decimal comma, an empty fuel and a colour with quotes and a tag, to
    // see what reaches the columns.
    const qint64 v = service.creerVehicule(saisie({{"immatriculation", " AB-123-CI "}, {"prix_vente_suggere", "12,5"}, {"carburant", ""},
                                                   {"chauffeur_attitre_id", QString::number(d)}, {"couleur", "Rouge 'vif' <b>"}}));
    // CONCAT_WS skips NULLs, so COALESCE puts a visible 'NULL' in the fuel's place. The form had
    // no mileage, stored as 0, and "12,5" became 12.50. The property row is made by the same call:
    // its code is the registration, its name the brand and model.
    EXPECT_EQ(texte("SELECT CONCAT_WS('|', v.immatriculation, v.kilometrage, v.prix_vente_suggere, COALESCE(v.carburant, 'NULL'), v.couleur, "
                    "b.code, b.nom, b.statut, t.code) FROM im_vehicules v JOIN im_biens b ON b.id = v.bien_id JOIN im_types_bien t ON "
                    "t.id = b.type_bien_id WHERE v.id = :v",
                    {{"v", v}}),
              "AB-123-CI|0|12.50|NULL|Rouge 'vif' <b>|AB-123-CI|Tarvel Koro|disponible|vehicule");
    // The same registration typed with blanks is a duplicate; a property coded like it too.
    EXPECT_EQ(refus([&] { service.creerVehicule(saisie({{"immatriculation", "AB-123-CI  "}})); }), "Cette immatriculation existe déjà.");
    bien("CD-456-CI");
    EXPECT_EQ(refus([&] { service.creerVehicule(saisie({{"immatriculation", "CD-456-CI"}})); }), "Cette immatriculation existe déjà.");

    // Update: its own registration is accepted, an empty mileage keeps the stored one, empty fields clear theirs.
    base().executer("UPDATE im_vehicules SET kilometrage = 4200 WHERE id = :v", {{"v", v}});
    // The form built here has no driver key at all, which counts as empty: the link becomes NULL,
    // while the equally absent mileage stays at 4200. The property's name follows the new model.
    EXPECT_EQ(service.modifierVehicule(v, saisie({{"modele", "Koro GT"}, {"couleur", " "}})), "Véhicule mis à jour.");
    EXPECT_EQ(texte("SELECT CONCAT_WS('|', v.kilometrage, COALESCE(v.couleur, 'NULL'), COALESCE(v.chauffeur_attitre_id, 'NULL'), b.nom) FROM "
                    "im_vehicules v JOIN im_biens b ON b.id = v.bien_id WHERE v.id = :v",
                    {{"v", v}}),
              "4200|NULL|NULL|Tarvel Koro GT");
    // A blank search filters nothing. One row is expected because CD-456-CI is a bare property
    // without a vehicle and the refused creations left none.
    const Lignes liste = service.listerVehicules("  ");
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0][u"bstatut"], "disponible");
    EXPECT_TRUE(service.listerVehicules("%").isEmpty()) << "a LIKE wildcard is searched as itself";
    EXPECT_EQ(service.listerVehicules("gt").size(), 1);

    // Deletion: refused once reserved (whatever the status), else the vehicle, its records and its property go.
    const qint64 autre = service.creerVehicule(saisie({{"immatriculation", "EF-789-CI"}}));
    // Read before the deletion, since the link to the property is held by the vehicle row that is
    // about to go.
    const QString bienAutre = texte("SELECT bien_id FROM im_vehicules WHERE id = :v", {{"v", autre}});
    inserer("INSERT INTO im_incidents_vehicule (vehicule_id, date_incident, description) VALUES (:v, NOW(), 'Rayure')", {{"v", autre}});
    EXPECT_EQ(service.supprimerVehicule(autre), "Véhicule supprimé.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_biens WHERE id = :b", {{"b", bienAutre}}), "0");
    EXPECT_EQ(compter("im_incidents_vehicule"), 0);
    EXPECT_EQ(refus([&] { service.supprimerVehicule(autre); }), "Véhicule introuvable.");
    EXPECT_EQ(refus([&] { service.modifierVehicule(autre, saisie({{"immatriculation", "ZZ"}})); }), "Véhicule introuvable.");
    const qint64 c = client();
    // The reservation points at the property, not at the vehicle, so the history check has to go
    // through bien_id.
    inserer("INSERT INTO im_reservations (numero, client_id, bien_id, date_arrivee_prevue, date_depart_prevue, statut) SELECT 'RES-V', :c, "
            "bien_id, NOW(), NOW(), 'annulee' FROM im_vehicules WHERE id = :v",
            {{"c", c}, {"v", v}});
    EXPECT_EQ(refus([&] { service.supprimerVehicule(v); }),
              "Ce véhicule a un historique de vente, réservation ou location et ne peut pas être supprimé.");
    // Kept for the end because the reduced rights stay in force. The vehicle still has its
    // reservation, so the answer below also shows that the right is checked before the history.
    connecterAvec({"immobilier.vehicules.view"});
    EXPECT_EQ(refus([&] { service.supprimerVehicule(v); }), "Vous n'avez pas le droit d'effectuer cette action.");
    EXPECT_EQ(refus([&] { service.creerVehicule(saisie({{"immatriculation", "GH-1"}})); }), "Vous n'avez pas le droit d'effectuer cette action.");
    // The vehicle form's choices too, as its buttons are.
    EXPECT_EQ(refus([&] { service.optionsMarquesActives(); }), refusDroit);
    EXPECT_EQ(refus([&] { service.optionsChauffeursDisponibles(); }), refusDroit);
}

TEST_F(VehiculesTest, MemeImmatriculationDeuxPostes)
{
    std::atomic<int> rang{0};
    // Each workstation works through the connection it is handed, with a service of its own;
    // sharing the fixture's service would put both on one connection and there would be no race.
    const QStringList course = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
        ++rang;
        ServiceAlertesVehicules(bd).creerVehicule(saisie({{"immatriculation", "RACE-1"}}));
        return QString();
    });
    EXPECT_EQ(compter("im_vehicules"), 1);
    // Which workstation loses is not fixed, so the message is looked for anywhere in the results.
    EXPECT_TRUE(course.contains("Cette immatriculation existe déjà.")) << course.join(" / ").toStdString();
}

TEST_F(VehiculesTest, Ecran)
{
    service.creerVehicule(saisie({{"kilometrage", "15000"}, {"carburant", "diesel"}}));
    service.creerVehicule(saisie({{"immatriculation", "XY-9"}, {"modele", "Vanta"}}));
    // The pass without the manage right comes first: the other one renames a vehicle, and the
    // titles expected below would no longer match.
    for (const bool gestion : {false, true}) {
        connecterAvec(gestion ? droitsImmo + QStringList{"immobilier.vehicules.view", "immobilier.vehicules.manage"}
                              : QStringList{"immobilier.vehicules.view", "immobilier.vehicules.supprimer"});
        EcranVehicules e(nullptr, base());
        int n = 0;
        // Counts finished loads. It is connected before show() so the first load cannot be missed;
        // later waits ask for one more load each time.
        QObject::connect(&e, &EcranVehicules::charge, [&] { ++n; });
        e.resize(1000, 500);
        e.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
        ASSERT_FALSE(e.erreur());
        EXPECT_EQ(titres(&e), (QStringList{"XY-9 — Tarvel Vanta", "AB-123-CI — Tarvel Koro"}));
        EXPECT_EQ(e.findChild<QPushButton*>("nouveauVehicule")->isEnabled(), gestion);
        for (QToolButton* b : e.findChildren<QToolButton*>()) {
            if (b->toolTip() == traduire("Modifier")) {
                EXPECT_EQ(b->isEnabled(), gestion);
            }
        }
        // Expected enabled in both passes: the first user cannot manage, but holds
        // immobilier.vehicules.supprimer.
        for (auto* b : e.findChildren<BoutonIconeConfirme*>())
            EXPECT_TRUE(b->isEnabled());
        if (gestion) {
            capturer(&e, "immo_vehicules");
            e.recherche()->setText("vanta");
            // setText does not emit returnPressed, so the signal is raised by hand to start the
            // search.
            Q_EMIT e.recherche()->returnPressed();
            ASSERT_TRUE(QTest::qWaitFor([&] { return n > 1; }, 15000));
            EXPECT_EQ(titres(&e), (QStringList{"XY-9 — Tarvel Vanta"}));
            // Has to precede the next line, which opens the form these values are meant for.
            remplirFormulaire({{"modele", "Vanta 2"}});
            e.ouvrirFormulaireVehicule(e.lignes().first());
            ASSERT_TRUE(QTest::qWaitFor([&] { return n > 2; }, 15000));
            // The search for "vanta" still applies after the reload, and the renamed model still
            // matches it.
            EXPECT_EQ(titres(&e), (QStringList{"XY-9 — Tarvel Vanta 2"}));
        }
    }
}

} // namespace
