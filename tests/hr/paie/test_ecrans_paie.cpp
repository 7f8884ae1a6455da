/*
 * Drives the payroll screens as a user would: each test opens a session with chosen rights, shows
 * a screen on the test database, waits for its loads to finish and then reads labels and buttons.
 * The fixture prepares one employee with a draft payslip and a validated one, and the tests rely
 * on that difference. Loading runs through the event loop, so a screen's content may be read only
 * after a wait. Many checks also make sure that stored codes and ISO dates never reach the
 * displayed text.
 */
#include "hr/paie/ecrans/ecran_bulletins.h"
#include "hr/paie/ecrans/ecran_mon_espace.h"
#include "hr/paie/ecrans/ecrans_declarations.h"
#include "hr/paie/ecrans/ecrans_parametrage_paie.h"
#include "hr/paie/ecrans/ecrans_prets_avances.h"

#include "admin/outils_ecrans_test.h"
#include "core/langue/langue_interface.h"
#include "hr/paie/outils_test_paie.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/dialogue_alerte.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/lecture_valeurs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

// Matches the whole text or the whole tooltip, so a button that shows no text can be found too.
// With several matches, such as one button per row, the first in child order wins. Hidden and
// disabled buttons count, and nullptr means there is none.
QAbstractButton* trouver(QWidget* racine, const QString& texte)
{
    for (QAbstractButton* b : racine->findChildren<QAbstractButton*>())
        if (b->text() == texte || b->toolTip() == texte)
            return b;
    return nullptr;
}

// Looks for a part of the text, in hidden labels as well.
bool contientTexte(QWidget* racine, const QString& texte)
{
    for (QLabel* l : racine->findChildren<QLabel*>())
        if (l->text().contains(texte))
            return true;
    return false;
}

// Every label's text, one per line.
QString textesLabels(QWidget* racine)
{
    QStringList t;
    for (QLabel* l : racine->findChildren<QLabel*>())
        t << l->text();
    return t.join(u'\n');
}

// The counter is compared with a total since the screen was built, so each reload needs a higher
// n: 1 after the first load, 2 after one click on "Afficher". Waiting again with the same n would
// return at once on old data. The event loop runs meanwhile, for 15 seconds at most.
bool attendre(const OngletParametres& o, int n = 1)
{
    return QTest::qWaitFor([&] { return o.chargementsTermines() >= n; }, 15000);
}

// Every test starts with one employee on a 150,000 contract, a February 2024 draft and a January
// 2024 validated payslip.
class EcransPaieTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesPaie(base());
        connecterAvec(droitsPaie);
        employe = employeDirect(base(), QStringLiteral("Koffi"));
        contratDirect(base(), employe, 150000);
        const auto [d, f] = bornesPeriode(QStringLiteral("2024-02"));
        brouillon = ServiceBulletins(base()).genererBulletin(employe, QStringLiteral("2024-02"), d, f);
        const auto [d2, f2] = bornesPeriode(QStringLiteral("2024-01"));
        valide = ServiceBulletins(base()).genererBulletin(employe, QStringLiteral("2024-01"), d2, f2);
        // Only January is validated; the tests on opening and paying payslips depend on February
        // staying a draft.
        ServiceBulletins(base()).validerBulletin(valide);
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    qint64 employe = 0, brouillon = 0, valide = 0;
};

TEST_F(EcransPaieTest, BulletinsSelonLesDroits)
{
    // The three flags are what the rights should give: the list itself, then an enabled "Générer
    // le mois" and an enabled "Valider". The right to validate alone shows the list but leaves
    // generation disabled.
    struct Cas { QStringList droits; bool liste, generer, valider; };
    for (const Cas& c : {Cas{{"rh.bulletins.manage"}, true, true, true}, Cas{{"rh.bulletins.valider"}, true, false, true}, Cas{{"rh.employes.view"}, false, false, false}}) {
        // The session changes before the screen is built, so the screen starts with the rights of
        // this case.
        connecterAvec(c.droits);
        EcranBulletins e(nullptr, base());
        e.definirPeriode(QStringLiteral("2024-02"));
        e.resize(1200, 700);
        e.show();
        ASSERT_TRUE(attendre(e));
        // Without the list, only the first load is awaited; "Afficher" is clicked just in the
        // cases that expect rows.
        if (c.liste) {
            trouver(&e, QStringLiteral("Afficher"))->click();
            ASSERT_TRUE(attendre(e, 2));
        }
        if (!c.liste) {
            EXPECT_TRUE(contientTexte(&e, QStringLiteral("Droit « rh.bulletins.manage » requis."))) << c.droits.join(u',').toStdString();
            continue;
        }
        QAbstractButton* generer = trouver(&e, QStringLiteral("Générer le mois"));
        ASSERT_TRUE(generer);
        EXPECT_EQ(generer->isEnabled(), c.generer);
        QAbstractButton* valider = trouver(&e, QStringLiteral("Valider"));
        ASSERT_TRUE(valider);
        EXPECT_EQ(valider->isEnabled(), c.valider);
    }
}

TEST_F(EcransPaieTest, PeriodeInvalideGardeLaListe)
{
    EcranBulletins e(nullptr, base());
    e.definirPeriode(QStringLiteral("2024-02"));
    e.show();
    ASSERT_TRUE(attendre(e));
    // Later waits count from here, so they hold however many loads the opening has already done.
    const int n = e.chargementsTermines();
    // The initial load ran on the current month; show February.
    trouver(&e, QStringLiteral("Afficher"))->click();
    ASSERT_TRUE(attendre(e, n + 1));
    ASSERT_EQ(e.bulletins().size(), 1);
    e.basculerSelection(brouillon, true);
    EXPECT_TRUE(trouver(&e, QStringLiteral("Valider la sélection"))->isEnabled());
    // The text has the right shape, but there is no month 13, so the refusal rests on the value as
    // well.
    e.definirPeriode(QStringLiteral("2024-13"));
    trouver(&e, QStringLiteral("Afficher"))->click();
    // A refused period still counts as a finished load, which is what lets the test wait for the
    // error message.
    ASSERT_TRUE(attendre(e, n + 2));
    EXPECT_EQ(e.erreurPeriode(), QStringLiteral("La période doit être au format AAAA-MM."));
    EXPECT_EQ(e.bulletins().size(), 1);
    // The export must follow the list still on screen, not the invalid period typed above it.
    EXPECT_EQ(e.exporterBulletinsPeriode().lignes.size(), 1);
    ecrans_test::capturer(&e, QStringLiteral("paie_ecran_bulletins"));
}

// The payslip's payments read their mode by its label, a payment means by its name, not their stored codes.
TEST_F(EcransPaieTest, DetailNommeLesModesDePaiement)
{
    // IGNORE lets the test run again on a database that already holds this payment means.
    base().executer(QStringLiteral("INSERT IGNORE INTO moyens_paiement (nom, code, actif, ordre) VALUES ('Portefeuille mobile', 'pm_test', 1, 99)"));
    ServiceBulletins service(base());
    // One payment uses a built-in mode and the other a row of moyens_paiement, because their
    // displayed names come from different places.
    service.enregistrerPaiementSalaire(valide, QStringLiteral("2024-02-05"), QStringLiteral("espece"), std::nullopt, 1000);
    service.enregistrerPaiementSalaire(valide, QStringLiteral("2024-02-06"), QStringLiteral("pm_test"), std::nullopt, 500);
    EcranBulletins e(nullptr, base());
    e.show();
    ASSERT_TRUE(attendre(e));
    e.afficherDetailBulletin(valide);
    DialogueAlerte* d = nullptr;
    // The dialog appears only once the detail has loaded, so the search is repeated until it finds
    // one; d then keeps the pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (d = e.findChild<DialogueAlerte*>()) != nullptr; }, 15000));
    const QString textes = textesLabels(d);
    EXPECT_TRUE(textes.contains(QStringLiteral("05/02/2024 — Espèces — "))) << textes.toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("06/02/2024 — Portefeuille mobile — "))) << textes.toStdString();
    // The search is case-sensitive, so the label "Espèces" passes while the bare code "espece"
    // would fail.
    EXPECT_FALSE(textes.contains(QRegularExpression(QStringLiteral("\\bespece\\b|pm_test")))) << textes.toStdString();
    d->close();
}

TEST_F(EcransPaieTest, MonEspace)
{
    // Unlinked: the link button only with rh.employes.manage.
    connecterAvec({"rh.self.view"});
    {
        EcranMonEspace e(nullptr, base());
        e.show();
        ASSERT_TRUE(attendre(e));
        EXPECT_TRUE(contientTexte(&e, QStringLiteral("Aucune fiche employé n'est rattachée à votre compte.")));
        EXPECT_TRUE(contientTexte(&e, QStringLiteral("Contactez les ressources humaines.")));
        // The button must be absent, not merely disabled: trouver would return a disabled one too.
        EXPECT_FALSE(trouver(&e, QStringLiteral("Lier mon compte à une fiche")));
    }
    connecterAvec({"rh.self.view", "rh.employes.manage"});
    {
        EcranMonEspace e(nullptr, base());
        e.show();
        ASSERT_TRUE(attendre(e));
        EXPECT_TRUE(trouver(&e, QStringLiteral("Lier mon compte à une fiche")));
    }
    // Linked: the draft payslip cannot be opened, the validated one can.
    base().executer(QStringLiteral("UPDATE rh_employes SET user_id = 7 WHERE id = :e"), {{"e", employe}});
    connecterAvec({"rh.self.view"});
    EcranMonEspace e(nullptr, base());
    e.resize(900, 900);
    e.show();
    ASSERT_TRUE(attendre(e));
    ASSERT_TRUE(e.donnees());
    // The draft is listed with the validated payslip; only its button is disabled.
    EXPECT_EQ(e.donnees()->bulletins.size(), 2);
    // The buttons are found by object name, "voir-" followed by the stored period, since their
    // visible text would not tell the months apart.
    auto* voirBrouillon = e.findChild<QAbstractButton*>(QStringLiteral("voir-2024-02"));
    auto* voirValide = e.findChild<QAbstractButton*>(QStringLiteral("voir-2024-01"));
    ASSERT_TRUE(voirBrouillon && voirValide);
    EXPECT_FALSE(voirBrouillon->isEnabled());
    EXPECT_TRUE(voirValide->isEnabled());
    // The month as the interface writes it.
    const QString textes = ecrans_test::textesVisibles(&e).join(u'|');
    // The object names hold "2024-01" as well, but only visible text is searched here.
    EXPECT_TRUE(textes.contains(QStringLiteral("01/2024 — net")) && !textes.contains(QStringLiteral("2024-01"))) << textes.toStdString();
    ecrans_test::capturer(&e, QStringLiteral("paie_mon_espace"));
    // The validated payslip opens in the print preview.
    voirValide->click();
    ApercuPdf* apercu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (apercu = e.findChild<ApercuPdf*>()) != nullptr; }, 15000));
    EXPECT_TRUE(apercu->isVisible());
    EXPECT_EQ(apercu->nomFichier(), QStringLiteral("bulletin-2024-01.pdf"));
    EXPECT_EQ(apercu->pages(), 1);
    apercu->close();
    // Another's payslip: refused, even validated.
    const qint64 autre = employeDirect(base(), QStringLiteral("Autre"));
    contratDirect(base(), autre, 100000);
    // Generating and validating need the payroll rights, so the session is widened for the setup
    // and narrowed again before the access checks.
    connecterAvec(droitsPaie);
    const auto [d, f] = bornesPeriode(QStringLiteral("2024-01"));
    const qint64 b = ServiceBulletins(base()).genererBulletin(autre, QStringLiteral("2024-01"), d, f);
    ServiceBulletins(base()).validerBulletin(b);
    connecterAvec({"rh.self.view"});
    EXPECT_EQ(refus([&] { ServiceBulletins(base()).chargerDetail(b); }), refusDroit);
    EXPECT_EQ(ServiceBulletins(base()).chargerDetail(valide).resume.id, valide);
    // Being the owner is not enough: the employee's own payslip is refused too while it is a
    // draft.
    EXPECT_EQ(refus([&] { ServiceBulletins(base()).chargerDetail(brouillon); }), refusDroit);
}

// One page per payslip in the group print, each payslip starting its own page.
TEST_F(EcransPaieTest, ImpressionDansLApercu)
{
    // With the fixture's draft, this second employee brings February to two payslips, hence the
    // two rows and two pages expected below.
    const qint64 autre = employeDirect(base(), QStringLiteral("Autre"));
    contratDirect(base(), autre, 100000);
    const auto [d, f] = bornesPeriode(QStringLiteral("2024-02"));
    ServiceBulletins(base()).genererBulletin(autre, QStringLiteral("2024-02"), d, f);
    EcranBulletins e(nullptr, base());
    e.definirPeriode(QStringLiteral("2024-02"));
    e.show();
    ASSERT_TRUE(attendre(e));
    trouver(&e, QStringLiteral("Afficher"))->click();
    // Waits for the rows themselves, so a first load on another month cannot end the wait too
    // early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.bulletins().size() == 2; }, 15000));
    e.imprimerBulletins(e.bulletins(), QStringLiteral("Impression groupée (2 bulletin(s))"), QStringLiteral("bulletins.pdf"));
    ApercuPdf* apercu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (apercu = e.findChild<ApercuPdf*>()) != nullptr; }, 15000));
    EXPECT_TRUE(apercu->isVisible());
    EXPECT_EQ(apercu->nomFichier(), QStringLiteral("bulletins.pdf"));
    EXPECT_EQ(apercu->pages(), 2);
    EXPECT_EQ(apercu->windowTitle(), QStringLiteral("Impression groupée (2 bulletin(s))"));
    apercu->resize(apercu->minimumSizeHint());
    // Lets the event loop handle the resize and repaint before the capture.
    QTest::qWait(300);
    ecrans_test::capturer(apercu, QStringLiteral("paie_apercu_bulletins"));
    // Deleted at once, so that the next findChild cannot return this preview in place of the one
    // the row opens.
    delete apercu;
    // A row's own print: one payslip, its file name.
    QAbstractButton* imprimer = trouver(&e, QStringLiteral("Imprimer"));
    ASSERT_TRUE(imprimer);
    imprimer->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return (apercu = e.findChild<ApercuPdf*>()) != nullptr; }, 15000));
    EXPECT_EQ(apercu->pages(), 1);
    // The button found may belong to either employee, so only the start and the end of the file
    // name are checked.
    EXPECT_TRUE(apercu->nomFichier().startsWith(QStringLiteral("bulletin-")) && apercu->nomFichier().endsWith(QStringLiteral("-2024-02.pdf")));
}

TEST_F(EcransPaieTest, AutresOnglets)
{
    ServicePretsAvances(base()).creerPret(employe, 90000, 3, 2.5);
    // The loan just created has the highest id. Validated on 31 January 2024, its first instalment
    // falls on 29 February, which also covers the shorter month of a leap year.
    ServicePretsAvances(base()).validerPret(lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_prets"))),
                                            QDate(2024, 1, 31));
    EcranPrets prets(nullptr, base());
    prets.show();
    ASSERT_TRUE(attendre(prets));
    EXPECT_EQ(prets.prets().size(), 1);
    EXPECT_TRUE(trouver(&prets, QStringLiteral("Demande de prêt"))->isEnabled());
    // Moments, rate and instalment statuses as the interface writes them, never as stored.
    const QString pret = textesLabels(&prets);
    for (const QString& attendu : {QStringLiteral("sur 3 mois à 2,5 %"), QStringLiteral(" le 31/01/2024"),
                                   QStringLiteral("Échéance 1 — 29/02/2024 : "), QStringLiteral("• À venir")})
        EXPECT_TRUE(pret.contains(attendu)) << attendu.toStdString() << "\n" << pret.toStdString();
    // Four digits, a hyphen and two digits catch an ISO date or month anywhere in the text;
    // a_venir is the stored status behind "À venir".
    EXPECT_FALSE(pret.contains(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d|a_venir")))) << pret.toStdString();
    EcranAvances avances(nullptr, base());
    avances.show();
    ASSERT_TRUE(attendre(avances));
    EcranDeclarationsMois mois(nullptr, base());
    mois.show();
    ASSERT_TRUE(attendre(mois));
    EXPECT_TRUE(mois.donnees().cnps);
    EXPECT_TRUE(contientTexte(&mois, QStringLiteral("Déclaration CNPS — ") + formaterMoisEnLettres(QDate::currentDate().toString(u"yyyy-MM"))));
    EXPECT_FALSE(textesLabels(&mois).contains(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d")))) << textesLabels(&mois).toStdString();
    EcranHistoriqueDeclarations historique(nullptr, base());
    historique.show();
    ASSERT_TRUE(attendre(historique));
    EcranParametresPaie general(nullptr, base());
    general.show();
    ASSERT_TRUE(attendre(general));
    // With no stored value, the last payroll setting must show its default, "oui".
    EXPECT_EQ(EcranParametresPaie::texteInitial(champsParametresPaie().last(), std::nullopt), QStringLiteral("oui"));
    base().executer(QStringLiteral("INSERT IGNORE INTO rh_pays (code, nom) VALUES ('ZZ', 'Zedland')"));
    // The row is inactive on purpose, so that the switch has to read "non", and its rates and
    // ceiling need a decimal comma and digit grouping to display properly.
    base().executer(QStringLiteral("INSERT INTO rh_cotisations_sociales (pays_id, code, libelle, taux_employeur, taux_employe, plafond, base_retenue, actif) "
                                   "SELECT id, 'RET', 'Retraite', 7.7, 6.3, 1647315, 'brut', 0 FROM rh_pays WHERE code = 'ZZ'"));
    // The table is taken by position, so index 2 must remain the social contributions for the
    // labels below to match.
    EcranTableReferentielPaie cotisations(tablesReferentielPaie().at(2), nullptr, base());
    cotisations.show();
    ASSERT_TRUE(attendre(cotisations));
    // Rates and ceilings as the interface writes numbers, the switch in words.
    const QString cotisation = textesLabels(&cotisations);
    // The groups of 1647315 are separated by U+202F, the narrow no-break space, so an ordinary
    // space in the expected text would not match.
    for (const QString& attendu : {QStringLiteral("Taux employeur : 7,7"), QStringLiteral("Taux employé : 6,3"),
                                   QStringLiteral("Plafond : 1\u202F647\u202F315"), QStringLiteral("Active : non")})
        EXPECT_TRUE(cotisation.contains(attendu)) << attendu.toStdString() << "\n" << cotisation.toStdString();
}

// The family quotients name the marital status by its label, never by its stored code, in either language.
TEST_F(EcransPaieTest, QuotientsNommentLaSituation)
{
    base().executer(QStringLiteral("INSERT IGNORE INTO rh_pays (code, nom) VALUES ('ZZ', 'Zedland')"));
    base().executer(QStringLiteral("INSERT INTO rh_quotients_familiaux (pays_id, situation_matrimoniale, nombre_enfants, nombre_parts, "
                                   "date_application) SELECT id, 'divorce', 9, 1, '2024-01-01' FROM rh_pays WHERE code = 'ZZ'"));
    const DescripteurTable* quotients = nullptr;
    // Found by key, so the order of the tables does not matter here.
    for (const DescripteurTable& t : tablesReferentielPaie())
        if (t.cle == u"quotients")
            quotients = &t;
    // Stops the test before the pointer is dereferenced if the key no longer exists.
    ASSERT_TRUE(quotients);
    // The seed's rows or the one above, whichever the first page shows.
    struct Cas {
        const char* langue;
        const char* divorce;
        const char* celibataire;
    };
    for (const Cas& c : {Cas{"fr", "Situation matrimoniale : Divorcé(e)", "Situation matrimoniale : Célibataire"},
                         Cas{"en", "Marital status : Divorced", "Marital status : Single"}}) {
        // Adds the language to any failure message, as both cases run the same checks.
        SCOPED_TRACE(c.langue);
        // The language is set before the screen is built, so its labels are created in that
        // language.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        EcranTableReferentielPaie ecran(*quotients, nullptr, base());
        ecran.show();
        ASSERT_TRUE(attendre(ecran));
        const QString textes = textesLabels(&ecran);
        EXPECT_TRUE(textes.contains(QString::fromUtf8(c.divorce)) || textes.contains(QString::fromUtf8(c.celibataire))) << textes.toStdString();
        // Labels start with a capital, so "Divorced" passes, while a lower-case code right after
        // the colon fails.
        EXPECT_FALSE(textes.contains(QRegularExpression(QStringLiteral(": (divorce|celibataire)\\b")))) << textes.toStdString();
    }
    // The language belongs to a shared instance that outlives this test, and other tests here
    // expect French text.
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
}

} // namespace
