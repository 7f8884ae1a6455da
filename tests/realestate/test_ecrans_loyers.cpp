/*
 * Drives the lease, inventory, invoice, owner, receivables and reservation screens and compares
 * their buttons and texts with what the session's rights and the stored status allow. Services
 * create the data, then direct SQL puts a row into the state a case needs, and a new dialog is
 * built so that it reads that state. Waiting relies on a counter raised by the charge signal,
 * connected right after construction and before the event loop runs. Expected button lists follow
 * the order of the list they are collected from, so the two have to be changed together.
 */
#include "realestate/base_loyers_test.h"
#include "realestate/ecrans/dialogue_location.h"
#include "realestate/ecrans/ecran_factures_immo.h"
#include "realestate/ecrans/ecran_proprietaires.h"
#include "realestate/ecrans/ecran_recouvrement.h"
#include "realestate/ecrans/ecran_reservations_immo.h"
#include "realestate/outils_ecrans_test.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_proprietaires.h"
#include "realestate/services/service_reservations_immo.h"

#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/champ_date.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/style_application.h"
#include "core/langue/langue_interface.h"

#include <QTest>

namespace {

class EcransLoyersTest : public BaseLoyersTest {
public:
    // A static method hides the base version and GoogleTest calls only this one, so the base
    // set-up has to be called by hand, and first.
    static void SetUpTestSuite()
    {
        BaseLoyersTest::SetUpTestSuite();
        appliquerStyleApplication(*qApp);
    }

protected:
    void SetUp() override
    {
        // The toast manager is a single instance that outlives a test. A toast left by an earlier
        // test would end the wait for an error toast at once and be read as this test's message.
        BaseLoyersTest::SetUp();
        GestionnaireToast::instance().toutFermer();
    }
    // Waits for one load more than those counted at the moment of the call. n is a reference
    // because the signal's lambda raises it while qWaitFor runs the event loop; a copy would never
    // change. Call it straight after the action: a load already counted by then is not awaited.
    template <class W> static bool attendre(W&, int& n)
    {
        const int avant = n;
        return QTest::qWaitFor([&] { return n > avant; }, 15000);
    }
    // Finds the row subtitles by their object name, in the order of the child widgets.
    static QStringList sousTitres(QWidget* racine)
    {
        QStringList r;
        for (QLabel* l : racine->findChildren<QLabel*>(QStringLiteral("sousTitreLigne")))
            r << l->text();
        return r;
    }
};

TEST_F(EcransLoyersTest, DetailDeLocationBoutonsParStatutEtDroits)
{
    const qint64 l = location(150000, proprietaire(10));
    // These three calls feed the texts checked below: the collected deposit, a payment line beside
    // the deposit line, and the VIP category.
    locations.encaisserCaution(l, "especes", std::nullopt, 150000);
    locations.encaisserEcheance(l, echeance(l, 1), "especes", std::nullopt, 150000);
    locations.changerCategorieTarifaire(l, "VIP");
    // One case: the session's rights, whether the lease is still active, and the buttons expected
    // to be enabled.
    struct Cas {
        QStringList droits;
        bool actif;
        QStringList actives;
    };
    // The enabled labels are collected by walking this list, so each expected list must keep its
    // order.
    const QStringList tous{"Encaisser un loyer", "Caution", "Avance", "Affecter une avance", "Facturer", "État des lieux", "Contrat",
                           "Documents", "Signer", "Catégorie client", "Résilier", "Fermer"};
    // The terminated case has to stay last, because nothing sets the lease back to active. Of the
    // twelve buttons it loses four: collecting a rent, the deposit, the advance and the
    // termination itself. Assigning an existing advance stays possible.
    const QList<Cas> cas{
        {droitsLoyers, true, tous},
        {{"immobilier.locations.view", "immobilier.paiements.manage"}, true,
         {"Encaisser un loyer", "Caution", "Avance", "Affecter une avance", "Documents", "Fermer"}},
        {{"immobilier.locations.view", "immobilier.locations.resilier"}, true, {"Documents", "Résilier", "Fermer"}},
        {droitsLoyers, false,
         {"Affecter une avance", "Facturer", "État des lieux", "Contrat", "Documents", "Signer", "Catégorie client", "Fermer"}},
    };
    for (const Cas& c : cas) {
        connecterAvec(c.droits);
        if (!c.actif)
            base().executer("UPDATE im_locations SET statut = 'resilie' WHERE id = :l", {{"l", l}});
        DialogueLocation d(l, nullptr, base());
        int charges = 0;
        QObject::connect(&d, &DialogueLocation::charge, [&] { ++charges; });
        d.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return charges > 0; }, 15000));
        QStringList actives;
        for (const QString& b : tous) {
            QPushButton* p = d.boutonAction(b);
            // The button must exist even when the rights close it: here a missing right disables
            // and does not remove.
            ASSERT_TRUE(p) << b.toStdString();
            if (p->isEnabled())
                actives << b;
        }
        EXPECT_EQ(actives, c.actives) << c.droits.join(",").toStdString();
        // Inside this block texte is the text of the dialog's labels and hides the query helper of
        // the same name.
        const QString texte = [&] {
            QStringList t;
            for (QLabel* q : d.findChildren<QLabel*>())
                t << q->text();
            return t.join('\n');
        }();
        EXPECT_TRUE(texte.contains("Client : score de solvabilité 100, catégorie tarifaire VIP")) << texte.toStdString();
        EXPECT_TRUE(texte.contains("encaissée"));
        // Payments by their kind and mode labels, never the stored codes.
        EXPECT_TRUE(texte.contains("Caution (Espèces) — ")) << texte.toStdString();
        EXPECT_TRUE(texte.contains("Paiement (Espèces) — ")) << texte.toStdString();
        EXPECT_FALSE(texte.contains("especes")) << texte.toStdString();
        if (c.droits == droitsLoyers && c.actif)
            capturer(&d, "immo_location_detail");
    }
    {
        // The same detail in English.
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
        DialogueLocation d(l, nullptr, base());
        int charges = 0;
        QObject::connect(&d, &DialogueLocation::charge, [&] { ++charges; });
        d.show();
        // The result is kept and asserted only once French is back: a failing ASSERT leaves the
        // test at once, and English would remain for the tests that follow.
        const bool lu = QTest::qWaitFor([&] { return charges > 0; }, 15000);
        QStringList t;
        for (QLabel* q : d.findChildren<QLabel*>())
            t << q->text();
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        ASSERT_TRUE(lu);
        const QString texte = t.join('\n');
        for (const char* attendu : {"Customer: credit score 100, rate category VIP", "Deposit (Cash) — ", " • rent ", " collected"})
            EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << " in " << texte.toStdString();
    }
    // Without contract: neither "Contrat" nor "Signer".
    base().executer("DELETE FROM im_contrats");
    DialogueLocation d(l, nullptr, base());
    int charges = 0;
    QObject::connect(&d, &DialogueLocation::charge, [&] { ++charges; });
    // The dialog is not shown this time; its load runs all the same. Without a contract,
    // boutonAction returns null for the two buttons, unlike the disabled ones above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return charges > 0; }, 15000));
    EXPECT_FALSE(d.boutonAction("Contrat"));
    EXPECT_FALSE(d.boutonAction("Signer"));
}

TEST_F(EcransLoyersTest, EtatDesLieuxBrouillonEtValide)
{
    const qint64 l = location();
    const qint64 e = locations.creerEtatDesLieux(l, "entree", std::nullopt, "Notes");
    locations.ajouterLigneEtatDesLieux(e, "Mur", "bon", std::nullopt, "Salon");
    // Opens a new dialog at each call and returns its button labels, with " (off)" after the
    // disabled ones. The delete icon is found by object name and stands in the list as "icône".
    // Sorting makes the result independent of the order in which the widgets were created.
    auto boutons = [&](bool edition) {
        DialogueEtatDesLieux d(e, edition, nullptr, base());
        int n = 0;
        QObject::connect(&d, &DialogueEtatDesLieux::charge, [&] { ++n; });
        d.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
        QStringList r;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            r << b->text() + (b->isEnabled() ? "" : " (off)");
        for (QWidget* s : d.findChildren<QWidget*>("supprimerLigne"))
            r << QStringLiteral("icône") + (s->isEnabled() ? "" : " (off)");
        r.sort();
        return r;
    };
    EXPECT_EQ(boutons(true), (QStringList{"Ajouter une ligne", "Fermer", "Valider", "icône"}));
    // Without edition the same buttons are present but disabled, apart from "Fermer".
    EXPECT_EQ(boutons(false), (QStringList{"Ajouter une ligne (off)", "Fermer", "Valider (off)", "icône (off)"}));
    locations.validerEtatDesLieux(e);
    // Once validated, the inventory offers no editing at all, even when opened for edition: the
    // buttons are gone, not disabled.
    EXPECT_EQ(boutons(true), (QStringList{"Fermer"}));
}

TEST_F(EcransLoyersTest, FacturesFiltresEtApercu)
{
    const qint64 l = location(1234567.5);
    locations.encaisserEcheance(l, echeance(l, 1), "especes", std::nullopt, 1234567.5);
    // Two unusual invoices: a debit note with a negative total and a type the screen has no label
    // for. Both are created without going through a payment.
    base().transaction([&](ConnexionTransaction& cx) {
        ServiceFacturesImmo::creerFacture(cx, std::nullopt, {{"Frais", -2500}}, "note_debit", -2500);
        ServiceFacturesImmo::creerFacture(cx, std::nullopt, {{"X", 10}}, "inconnu", 10);
    });
    EcranFacturesImmo e(nullptr, base());
    int n = 0;
    QObject::connect(&e, &EcranFacturesImmo::charge, [&] { ++n; });
    e.resize(1000, 600);
    e.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
    QStringList t = titres(&e);
    ASSERT_EQ(t.size(), 4);
    // The last invoice created comes first. Its unknown type is shown as the raw code, its number
    // takes the FAC- prefix, and nothing follows the final dash.
    EXPECT_TRUE(t[0].startsWith("inconnu FAC-") && t[0].endsWith(" — ")) << t[0].toStdString();
    EXPECT_TRUE(t[1].startsWith("Note de débit NDB-"));
    capturer(&e, "immo_factures");
    // Changing the filters loads the list again, so the wait must come before the titles are read.
    // Only the rent receipt is both a "quittance" and paid.
    e.definirFiltres(QStringLiteral("quittance"), QStringLiteral("payee"));
    ASSERT_TRUE(attendre(e, n));
    EXPECT_EQ(titres(&e).size(), 1);
    EXPECT_TRUE(sousTitres(&e).first().endsWith("Payée"));

    // The print preview of the rent receipt.
    imprimerFactureImmo(&e, lireEntier(texte("SELECT id FROM im_factures WHERE type = 'quittance'")), base());
    ApercuPdf* apercu = nullptr;
    // The preview does not exist yet when the call returns, so each poll searches for it by name
    // and stores what it finds in apercu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (apercu = e.findChild<ApercuPdf*>("apercuFactureImmo")) != nullptr; }, 15000));
    EXPECT_EQ(apercu->pages(), 1);
    EXPECT_TRUE(apercu->nomFichier().startsWith("QUI-"));
    capturer(apercu, "immo_facture_apercu");
    apercu->close();
    // A document gone: an error toast, no preview.
    imprimerFactureImmo(&e, 999999, base());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastsErreur().isEmpty(); }, 15000));
    EXPECT_EQ(toastsErreur().last(), "Impression impossible : Facture introuvable.");
}

TEST_F(EcransLoyersTest, ProprietairesEtRecouvrement)
{
    const qint64 p = proprietaire(10);
    const qint64 l = location(100000, p);
    locations.encaisserEcheance(l, std::nullopt, "especes", std::nullopt, 100000);
    // The lease and its payment are created above, before the rights are narrowed to viewing
    // owners and following up receivables.
    connecterAvec({"immobilier.proprietaires.view", "immobilier.recouvrement.manage"});
    {
        EcranProprietaires e(nullptr, base());
        int n = 0;
        QObject::connect(&e, &EcranProprietaires::charge, [&] { ++n; });
        e.resize(1100, 650);
        e.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
        // Gives the state of the three buttons in a fixed order, to compare before and after an
        // owner is chosen.
        auto etats = [&] {
            QStringList r;
            for (const char* b : {"afficher", "taux", "generer"})
                r << QString::fromLatin1(b) + (e.findChild<QPushButton*>(b)->isEnabled() ? "" : " (off)");
            return r;
        };
        EXPECT_EQ(etats(), (QStringList{"afficher (off)", "taux (off)", "generer (off)"}));
        e.choisirProprietaire(p);
        ASSERT_TRUE(attendre(e, n));
        // Choosing an owner opens only "afficher"; the rate and the generation stay closed because
        // this session may view owners but not manage them.
        EXPECT_EQ(etats(), (QStringList{"afficher", "taux (off)", "generer (off)"}));
        EXPECT_TRUE(e.findChild<QLabel*>("resumeProprietaire")->text().startsWith("Taux de commission : 10.0 %"));
        // The period is picked: a day that does not exist cannot be typed.
        e.champDu()->definirIso("2024-02-30");
        EXPECT_TRUE(e.champDu()->estVide());
        // 2024 is a leap year, so this date is accepted where 30 February left the field empty.
        e.champDu()->definirIso("2024-02-29");
        e.rechargerDetail();
        ASSERT_TRUE(attendre(e, n));
        EXPECT_EQ(e.findChild<QLabel*>("erreurProprietaires")->text(), "");
        EXPECT_TRUE(e.detail());
        e.champDu()->vider();
        capturer(&e, "immo_proprietaires");
        // Clearing the choice takes effect at once, without a load: the detail is dropped and the
        // buttons close again.
        e.choisirProprietaire(std::nullopt);
        EXPECT_FALSE(e.detail());
        EXPECT_EQ(etats(), (QStringList{"afficher (off)", "taux (off)", "generer (off)"}));
    }

    // Receivables: the sweep runs at load, buckets and row buttons.
    base().executer("UPDATE im_echeances_loyer SET date_echeance = CURDATE() - INTERVAL 30 DAY WHERE id = :i", {{"i", echeance(l, 1)}});
    EcranRecouvrement r(nullptr, base());
    int n = 0;
    QObject::connect(&r, &EcranRecouvrement::charge, [&] { ++n; });
    r.resize(1100, 650);
    r.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return n > 0; }, 15000));
    ASSERT_FALSE(r.erreur()) << r.erreur()->toStdString();
    EXPECT_EQ(texte("SELECT statut FROM im_echeances_loyer WHERE id = :i", {{"i", echeance(l, 1)}}), "en_retard");
    EXPECT_EQ(r.balance().value("31_60"), 100000);
    const QString balance = r.findChild<QLabel*>("balanceAgee")->text();
    EXPECT_TRUE(balance.startsWith("Balance âgée — 0-30 j : ")) << balance.toStdString();
    // The Excel export is left out, then only the first four labels are compared, so the buttons
    // of further rows do not matter.
    QStringList boutons;
    for (QPushButton* b : r.findChildren<QPushButton*>())
        if (b->isEnabled() && b->text() != "Excel")
            boutons << b->text();
    EXPECT_EQ(boutons.mid(0, 4), (QStringList{"Relancer", "Promesse", "Plan", "Voir le plan"}));
    capturer(&r, "immo_recouvrement");

    // A promise typed "12 500,50", then "abc": the amount read, then refused with nothing written.
    const Ligne premiere = r.lignes().first();
    const QString demain = formaterIso(aujourdhui.addDays(1));
    // The quotes and the ":x", which looks like a named query parameter, must reach the column
    // unchanged.
    remplirFormulaire({{"m", "12 500,50"}, {"d", demain}, {"c", "l'apostrophe \"double\" :x"}});
    r.promettre(premiere);
    ASSERT_TRUE(attendre(r, n));
    EXPECT_EQ(texte("SELECT CONCAT(montant_promis, ' ', commentaire) FROM im_promesses_paiement"), "12500.50 l'apostrophe \"double\" :x");
    remplirFormulaire({{"m", "abc"}, {"d", demain}});
    r.promettre(premiere);
    // A refused promise is followed by a load too, which is why the same wait works here.
    ASSERT_TRUE(attendre(r, n));
    EXPECT_EQ(toastsErreur().last(), "Le montant promis doit être positif.");
    EXPECT_EQ(compter("im_promesses_paiement"), 1);
}

TEST_F(EcransLoyersTest, ReservationsListeEtBoutonsParStatutEtDroits)
{
    connecterAvec(droitsLoyers + QStringList{"immobilier.reservations.manage"});
    // Rows are counted exactly further down, so reservations from elsewhere are cleared, their
    // service lines first.
    base().executer("DELETE FROM im_reservation_services");
    base().executer("DELETE FROM im_reservations");
    const qint64 c = client("Séjour Écran");
    const qint64 b = bien("RES-1");
    inserer("INSERT INTO im_tarifs (bien_id, type_tarif, montant, unites_incluses, actif) VALUES (:b, 'nuit', 25000, 1, 1)", {{"b", b}});
    const qint64 ch = inserer("INSERT INTO im_chambres (bien_id, numero, statut) VALUES (:b, '12', 'libre')", {{"b", b}});
    inserer("INSERT INTO im_chauffeurs (nom, prenom, statut) VALUES ('Traoré', 'Ali', 'disponible')");
    ServiceReservationsImmo service(base());
    // Books from noon on the given day to noon on the 28th of the same month: "2025-05-26" keeps
    // "2025-05-" and leaves on "2025-05-28 12:00", two nights. The day must therefore fall before
    // the 28th. The service returns the reservation number, which is used to find the id.
    const auto reserver = [&](const QString& jour, bool chambre) {
        const QString n = service.creer({.clientId = c, .bienId = b, .arrivee = jour + " 12:00", .depart = jour.left(8) + "28 12:00",
                                         .chambreId = chambre ? std::optional<qint64>(ch) : std::nullopt, .canal = "interne", .personnes = 2});
        return lireEntier(texte("SELECT id FROM im_reservations WHERE numero = :n", {{"n", n}}));
    };
    // The two stays are on the same property but in different months, so they cannot overlap.
    const qint64 r = reserver("2025-05-26", true);
    const qint64 autre = reserver("2025-07-26", false);
    service.annuler(autre, "Vol <annulé> 'AF'", 0);

    EcranReservationsImmo e(nullptr, base());
    int chargements = 0;
    QObject::connect(&e, &EcranReservationsImmo::charge, [&] { ++chargements; });
    e.resize(1100, 600);
    e.show();
    ASSERT_TRUE(attendre(e, chargements));
    ASSERT_FALSE(e.erreur()) << e.erreur()->toStdString();
    EXPECT_EQ(titres(&e).size(), 2);
    // The May stay is last although it was created first. Its title ends with the property name
    // and the room number, 12.
    EXPECT_TRUE(titres(&e).last().endsWith("Séjour Écran — " + texte("SELECT nom FROM im_biens WHERE id = :b", {{"b", b}}) + " / 12"));
    EXPECT_TRUE(sousTitres(&e).last().startsWith("26/05/2025 12:00 → 28/05/2025 12:00 • En attente"));
    capturer(&e, "immo_reservations");
    e.barreFiltre()->definirTexte("annulee");
    EXPECT_EQ(e.lignesFiltrees().size(), 1) << "any value of a row matches";
    // This filter changes the rows that are loaded, while the text typed in the bar only narrows
    // lignesFiltrees(). The text is still in place here, which does not affect the counts taken on
    // lignes().
    e.definirFiltreStatut(QStringLiteral("annulee"));
    ASSERT_TRUE(attendre(e, chargements));
    EXPECT_EQ(e.lignes().size(), 1);
    e.definirFiltreStatut(std::nullopt);
    ASSERT_TRUE(attendre(e, chargements));
    EXPECT_EQ(e.lignes().size(), 2);

    const QStringList tous{"Confirmer", "Check-in", "Check-out", "Ajouter un service", "Encaisser", "Facturer", "Annuler la réservation",
                           "Documents", "Fermer"};
    // One case: the stored status, the session's rights, the buttons that exist and, among them,
    // the enabled ones.
    struct Cas {
        QString statut;
        QStringList droits;
        QStringList offerts, actifs;
    };
    const QStringList vue{"immobilier.reservations.view"};
    // The buttons shared by the statuses in which a stay can still be changed. A case adds its own
    // steps in front, which keeps the order of tous.
    const QStringList ouverts{"Ajouter un service", "Encaisser", "Facturer", "Annuler la réservation", "Documents", "Fermer"};
    // The status decides which buttons exist, the rights which of them are enabled. A waiting
    // reservation with only the validation right shows eight buttons and enables four: "Confirmer"
    // and "Check-in" through the right, "Documents" and "Fermer" without it. After check-out or
    // cancellation, adding a service and cancelling are no longer offered.
    const QList<Cas> cas{
        {"en_attente", vue + QStringList{"immobilier.reservations.manage"}, QStringList{"Confirmer", "Check-in"} + ouverts,
         {"Confirmer", "Check-in", "Ajouter un service", "Annuler la réservation", "Documents", "Fermer"}},
        {"en_attente", vue + QStringList{"immobilier.reservations.valider"}, QStringList{"Confirmer", "Check-in"} + ouverts,
         {"Confirmer", "Check-in", "Documents", "Fermer"}},
        {"confirmee", vue + QStringList{"immobilier.reservations.annuler"}, QStringList{"Check-in"} + ouverts,
         {"Annuler la réservation", "Documents", "Fermer"}},
        {"checkin", vue + QStringList{"immobilier.paiements.manage"}, QStringList{"Check-out"} + ouverts, {"Encaisser", "Documents", "Fermer"}},
        {"checkout", vue + QStringList{"immobilier.factures.manage"}, {"Encaisser", "Facturer", "Documents", "Fermer"},
         {"Facturer", "Documents", "Fermer"}},
        {"annulee", vue, {"Encaisser", "Facturer", "Documents", "Fermer"}, {"Documents", "Fermer"}},
        {"liste_attente", vue, ouverts, {"Documents", "Fermer"}},
        {"no_show", vue, ouverts, {"Documents", "Fermer"}},
    };
    for (const Cas& k : cas) {
        // Both columns are written for each case, so none depends on the one before. The empty
        // QVariant stores NULL, which removes the reason left by the cancelled case.
        base().executer("UPDATE im_reservations SET statut = :s, motif_annulation = :m WHERE id = :r",
                        {{"s", k.statut}, {"m", k.statut == "annulee" ? QVariant("Pluie <i>forte</i>") : QVariant()}, {"r", r}});
        connecterAvec(k.droits);
        DialogueReservationImmo d(r, nullptr, base());
        int n = 0;
        QObject::connect(&d, &DialogueReservationImmo::charge, [&] { ++n; });
        d.show();
        ASSERT_TRUE(attendre(d, n));
        QStringList offerts, actifs;
        for (const QString& libelle : tous)
            if (QPushButton* p = d.boutonAction(libelle)) {
                offerts << libelle;
                if (p->isEnabled())
                    actifs << libelle;
            }
        EXPECT_EQ(offerts, k.offerts) << k.statut.toStdString();
        EXPECT_EQ(actifs, k.actifs) << k.statut.toStdString() << " " << k.droits.join(",").toStdString();
        QStringList t;
        for (QLabel* q : d.findChildren<QLabel*>())
            t << q->text();
        // On a list, contains compares whole entries, so a label with escaped tags or extra words
        // would not match. The reason may appear only for the cancelled status.
        EXPECT_EQ(t.contains("Motif d'annulation : Pluie <i>forte</i>"), k.statut == "annulee") << t.join('\n').toStdString();
        EXPECT_TRUE(d.windowTitle().startsWith("Réservation RES-")) << d.windowTitle().toStdString();
    }

    // An action from the dialog: the detail reloads and follows the new status.
    base().executer("UPDATE im_reservations SET statut = 'en_attente' WHERE id = :r", {{"r", r}});
    connecterAvec(droitsLoyers + QStringList{"immobilier.reservations.manage"});
    ServiceFacturesImmo(base()).encaisserReservation(r, "especes", "Réf <x>", "acompte", 15000);
    DialogueReservationImmo d(r, nullptr, base());
    int n = 0;
    QObject::connect(&d, &DialogueReservationImmo::charge, [&] { ++n; });
    d.show();
    ASSERT_TRUE(attendre(d, n));
    capturer(&d, "immo_reservation_detail");
    // The click is followed by a reload of the same dialog, which then replaces "Confirmer" with
    // the next step.
    d.boutonAction("Confirmer")->click();
    ASSERT_TRUE(attendre(d, n));
    EXPECT_TRUE(d.windowTitle().endsWith("Confirmée"));
    EXPECT_FALSE(d.boutonAction("Confirmer"));
    EXPECT_TRUE(d.boutonAction("Check-in"));

    // Deleted meanwhile: the error and "Fermer" only.
    base().executer("DELETE FROM im_paiements WHERE payable_id = :r", {{"r", r}});
    base().executer("DELETE FROM im_reservations WHERE id = :r", {{"r", r}});
    d.charger();
    // The charge signal also comes when the reservation can no longer be read, so the wait ends on
    // a failed load as well.
    ASSERT_TRUE(attendre(d, n));
    EXPECT_FALSE(d.boutonAction("Encaisser"));
    EXPECT_TRUE(d.boutonAction("Fermer"));
}

} // namespace
