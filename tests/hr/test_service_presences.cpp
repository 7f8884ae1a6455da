/*
 * Covers time clocking and absences: the minutes and hours derived from a clocking, the salary
 * deduction of an absence, and refused input. The fixture empties the tables, signs in with the
 * attendance rights and creates one employee; tests write through the service and check either its
 * lists or the stored row. Two tests need concurrency: one has several workstations write the same
 * clocking, the other writes for an employee whose deletion is in progress. The latter also goes
 * through the expense note and document services.
 */
#include "hr/services/service_presences.h"

#include "core/donnees/references.h"
#include "hr/services/service_cachet_signature.h"
#include "hr/services/service_notes_frais.h"

#include "hr/outils_test_rh.h"
#include "support/suppression_tenue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QStringList droitsPresences{"rh.presences.manage", "rh.presences.valider", "rh.presences.supprimer"};

class PresencesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        // The absence test sorts the types it reads back into two variables, so leftovers from
        // elsewhere would upset it.
        base().executer(QStringLiteral("DELETE FROM rh_types_absence"));
        connecterAvec(droitsPresences);
        employe = employeDirect(base(), QStringLiteral("Koffi"));
    }
    void TearDown() override { deconnecter(); }
    // Packs late minutes, worked minutes, normal hours and overtime into one string. CONCAT_WS
    // skips NULL arguments, so each nullable figure is turned into n to keep its place.
    QString ligne(const QString& date = QStringLiteral("2025-03-03"))
    {
        return valeurSql(base(), QStringLiteral("SELECT CONCAT_WS('/', retard_minutes, COALESCE(temps_travaille_minutes, 'n'), "
                                                "COALESCE(heures_normales, 'n'), COALESCE(heures_supplementaires, 'n')) FROM rh_pointages "
                                                "WHERE employe_id = :e AND date = :d"),
                         {{"e", employe}, {"d", date}});
    }
    ServicePresences service{base()};
    qint64 employe = 0;
};

TEST_F(PresencesTest, CalculsDuPointage)
{
    struct Cas { std::optional<QString> a, d; int pause; QString attendu; };
    // First case: 08:20 to 17:45 is 565 minutes, less a 60-minute break gives 505, or 8 normal
    // hours and 0.42 overtime; lateness counts from 08:00. Without both times the worked figures
    // stay NULL, and an empty string counts as a missing time. A departure before the arrival, or
    // a break longer than the stay, gives 0 rather than a negative duration.
    const Cas cas[] = {{"08:20", "17:45", 60, "20/505/8.00/0.42"},
                       {"08:00", {}, 0, "0/n/n/n"},
                       {"08:01", "", 0, "1/n/n/n"},
                       {{}, "17:00", 0, "0/n/n/n"},
                       {"09:00", "07:00", 0, "60/0/0.00/0.00"},
                       {"08:00", "09:00", 120, "0/0/0.00/0.00"},
                       {"00:00", "23:59", 0, "0/1439/8.00/15.98"}};
    for (const Cas& c : cas) {
        EXPECT_EQ(service.enregistrerPointage("2025-03-03", employe, c.a, c.d, "manuel", c.pause), QStringLiteral("Pointage enregistré."));
        EXPECT_EQ(ligne(), c.attendu) << c.a.value_or("-").toStdString();
    }
    // Seven writes for one employee and day leave one row: a second clocking replaces the first.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_pointages")), "1");
    // 7.5-hour days of the company's own settings; the shared row otherwise.
    base().executer(QStringLiteral("INSERT INTO rh_parametres_paie (societe_id, heures_travail_jour, heure_arrivee_prevue) VALUES (NULL, 0, '09:00')"));
    service.enregistrerPointage("2025-03-04", employe, QString("08:00"), QString("17:00"), "badge", 60);
    // The shared row holds 0 hours per day, which is not taken literally: the 480 minutes still
    // split at 8 hours.
    EXPECT_EQ(ligne("2025-03-04"), QStringLiteral("0/480/8.00/0.00"));
    base().executer(QStringLiteral("UPDATE rh_employes SET societe_id = 5 WHERE id = :e"), {{"e", employe}});
    base().executer(QStringLiteral("INSERT INTO rh_parametres_paie (societe_id, heures_travail_jour) VALUES (5, 7.5)"));
    service.enregistrerPointage("2025-03-04", employe, QString("08:00"), QString("17:00"), "badge", 60);
    // The employee now belongs to company 5, whose 7.5-hour day takes over from the shared row: 8
    // hours worked become 7.5 normal and 0.5 overtime. Saving the clocking again is what
    // recomputes them.
    EXPECT_EQ(ligne("2025-03-04"), QStringLiteral("0/480/7.50/0.50"));
    const QList<Pointage> jour = service.listerPointages("2025-03-04");
    ASSERT_EQ(jour.size(), 1);
    // Times come back as HH:MM, without seconds.
    EXPECT_EQ(jour.first().heureArrivee, QStringLiteral("08:00"));
    EXPECT_EQ(jour.first().heuresNormales, 7.5);
}

TEST_F(PresencesTest, RefusDuPointage)
{
    struct Cas { std::optional<qint64> e; QString date; QString a, d, m; int p; QString attendu; };
    // Each row breaks one rule. Hours need two digits and stop at 23:59, and the method is
    // compared with its case, so Manuel is refused where manuel passes.
    const Cas cas[] = {{{}, "2025-03-03", "", "", "manuel", 0, "L'employé est requis."},
                       {employe, "2025-02-30", "", "", "manuel", 0, "La date est invalide (AAAA-MM-JJ)."},
                       {employe, "2025-03-03", "8:30", "", "manuel", 0, "L'heure d'arrivée est invalide (HH:MM)."},
                       {employe, "2025-03-03", "24:00", "", "manuel", 0, "L'heure d'arrivée est invalide (HH:MM)."},
                       {employe, "2025-03-03", "08:00", "12:60", "manuel", 0, "L'heure de départ est invalide (HH:MM)."},
                       {employe, "2025-03-03", "", "", "Manuel", 0, "La méthode de pointage est invalide."},
                       {employe, "2025-03-03", "", "", "manuel", -1, "La durée de pause ne peut pas être négative."},
                       {999999, "2025-03-03", "", "", "manuel", 0, "Employé introuvable."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.enregistrerPointage(c.date, c.e, c.a, c.d, c.m, c.p); }), c.attendu);
    // Reading by date applies the same format check as writing, so arbitrary text gets an error
    // and not an empty list.
    EXPECT_EQ(refus([&] { service.listerPointages(":x"); }), QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    EXPECT_EQ(refus([&] { service.supprimerPointage(999999); }), QStringLiteral("Pointage introuvable."));
    deconnecter();
    connecterAvec({"rh.employes.view"});
    EXPECT_EQ(refus([&] { service.listerPointages("2025-03-03"); }), refusDroit);
}

TEST_F(PresencesTest, DeuxEnregistrementsDuMemePointage)
{
    // Four workstations save the same employee and day with arrivals from 08:10 to 08:13. None may
    // fail on the row another has just created; which arrival remains is left open.
    const QStringList r = coursePostes(parametresBase(), 4, [&](BaseDonnees& db, int i) {
        ServicePresences(db).enregistrerPointage("2025-03-05", employe, QStringLiteral("08:%1").arg(10 + i), QString(), "manuel", 0);
    });
    EXPECT_EQ(r, (QStringList{"", "", "", ""}));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_pointages WHERE date = '2025-03-05'")), "1");
}

TEST_F(PresencesTest, AbsencesJoursEtDeductions)
{
    service.creerTypeAbsence(QStringLiteral(" MAL "), false, QStringLiteral("Maladie"));
    service.creerTypeAbsence(QStringLiteral("INJ"), true, QStringLiteral("Injustifiée"));
    qint64 mal = 0, inj = 0;
    // Creation is not used to get the ids, so they are found by code; anything other than MAL goes
    // to inj, which holds because just two types exist.
    for (const TypeAbsence& t : service.listerTypesAbsence())
        (t.code == "MAL" ? mal : inj) = t.id;
    EXPECT_EQ(refus([&] { service.creerTypeAbsence("MAL", true, "x"); }), QStringLiteral("Ce code de type d'absence existe déjà."));
    EXPECT_EQ(refus([&] { service.creerTypeAbsence(QString(51, u'c'), true, "x"); }), QStringLiteral("Le code est trop long (50 caractères maximum)."));
    // Without a contract: deduction 0, not null.
    service.declarerAbsence(employe, inj, "2025-03-01", "2025-03-31", false, "");
    Absence a = service.listerAbsences().first();
    // Calendar days, weekends included: the whole of March counts 31.
    EXPECT_EQ(a.nombreJours, 31);
    EXPECT_EQ(a.montantDeduction, 0.0);
    base().executer(QStringLiteral("INSERT INTO rh_contrats (employe_id, date_debut, salaire, statut) VALUES (:e, '2020-01-01', 260000, 'actif')"), {{"e", employe}});
    EXPECT_EQ(service.modifierAbsence(a.id, inj, "2025-03-01", "2025-03-03", true, " <script>x</script> "), QStringLiteral("Absence modifiée."));
    a = service.listerAbsences().first();
    // 3 days at 10000, which is the salary of 260000 divided by 26. The contract was added after
    // the absence was declared, so the edit recomputes the amount.
    EXPECT_EQ(a.montantDeduction, 30000.0);
    // Outer spaces are trimmed and the markup is stored as typed.
    EXPECT_EQ(a.commentaire, QStringLiteral("<script>x</script>"));
    EXPECT_EQ(service.traiterAbsence(a.id, true), QStringLiteral("Absence validée."));
    // A decision is final: a validated absence cannot be rejected afterwards.
    EXPECT_EQ(refus([&] { service.traiterAbsence(a.id, false); }), QStringLiteral("Cette absence a déjà été traitée."));
    // Edited to a non-deducting type: amount cleared, status kept.
    service.modifierAbsence(a.id, mal, "2025-03-01", "2025-03-03", true, "");
    a = service.listerAbsences().first();
    // No deduction applies, so the amount is absent, unlike the 0 given when a deducting type
    // meets no contract.
    EXPECT_FALSE(a.montantDeduction);
    EXPECT_EQ(a.statut, QStringLiteral("validee"));
    // A rejection clears the amount.
    service.declarerAbsence(employe, inj, "2025-04-01", "2025-04-01", false, "");
    // The April absence comes ahead of the March one in the list, so first() is the one just
    // declared.
    a = service.listerAbsences().first();
    EXPECT_EQ(a.montantDeduction, 10000.0);
    EXPECT_EQ(service.traiterAbsence(a.id, false), QStringLiteral("Absence rejetée."));
    EXPECT_FALSE(service.listerAbsences().first().montantDeduction);
    struct Cas { std::optional<qint64> e, t; QString d, f; QString attendu; };
    // An end date equal to the start is valid, as the first two rows use it; one day earlier is
    // refused.
    const Cas cas[] = {{{}, mal, "2025-01-01", "2025-01-01", "L'employé est requis."},
                       {employe, {}, "2025-01-01", "2025-01-01", "Le type d'absence est requis."},
                       {employe, mal, "2025-01-02", "2025-01-01", "La date de fin doit être postérieure ou égale à la date de début."},
                       {employe, mal, "2024-02-01", "2024-02-30", "La date de fin est invalide (AAAA-MM-JJ)."},
                       {employe, 999999, "2025-01-01", "2025-01-01", "Type d'absence introuvable."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.declarerAbsence(c.e, c.t, c.d, c.f, false, ""); }), c.attendu);
    EXPECT_EQ(service.supprimerAbsence(a.id), QStringLiteral("Absence supprimée."));
    EXPECT_EQ(refus([&] { service.supprimerAbsence(a.id); }), QStringLiteral("Absence introuvable."));
}

// A write naming an employee whose deletion is under way (archived, or deleted outright for a document, which an
// archived employee still takes): it waits for it and is refused, and writes nothing.
TEST_F(PresencesTest, EmployeSupprimePendantLEcriture)
{
    // The expense note and document cases need rights beyond the fixture's.
    connecterAvec(droitsPresences + QStringList{"rh.notes_frais.manage", "rh.employes.manage"});
    service.creerTypeAbsence(QStringLiteral("MAL"), true, QStringLiteral("Maladie"));
    const qint64 typeAbsence = lireEntier(valeurSql(base(), QStringLiteral("SELECT id FROM rh_types_absence WHERE code = 'MAL'")));
    // The fixture does not clear these expense tables, so a leftover workflow or TRANS type is
    // removed before inserting.
    base().executer(QStringLiteral("DELETE FROM rh_workflows_approbation"));
    base().executer(QStringLiteral("DELETE FROM rh_types_note_frais WHERE code = 'TRANS'"));
    const qint64 transport = insererId(base(), QStringLiteral("INSERT INTO rh_types_note_frais (code, libelle) VALUES ('TRANS', 'Transport')"));
    // Deleted with its content at the end of the test, including anything stored under it.
    QTemporaryDir dossier;
    const QString piece = dossier.filePath(QStringLiteral("piece.pdf"));
    QFile f(piece);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    // Closing flushes the bytes to disk before the document service is given the path.
    f.close();
    const QString stockage = dossier.filePath(QStringLiteral("fichiers"));
    struct Cas {
        const char* nom;
        Suppression suppression;
        // Receives the connection to write on and the employee's id, so the write can run beside
        // the deletion and not on the fixture's connection.
        std::function<void(BaseDonnees&, qint64)> ecrire;
        QString ecrits; // :e is the employee
    };
    // The lambdas capture local variables by reference and must therefore run before this test
    // returns.
    const Cas cas[] = {
        {"absence", Suppression::Douce,
         [&](BaseDonnees& b, qint64 e) {
             ServicePresences(b).declarerAbsence(e, typeAbsence, QStringLiteral("2025-03-03"), QStringLiteral("2025-03-04"), true, {});
         },
         QStringLiteral("SELECT COUNT(*) FROM rh_absences WHERE employe_id = :e")},
        {"note de frais", Suppression::Douce,
         [&](BaseDonnees& b, qint64 e) {
             ServiceNotesFrais(b).soumettre(e, {{transport, 1500, QStringLiteral("2025-03-01")}}, QStringLiteral("Taxi"));
         },
         QStringLiteral("SELECT COUNT(*) FROM rh_notes_frais WHERE employe_id = :e")},
        {"document", Suppression::Definitive,
         [&](BaseDonnees& b, qint64 e) {
             ServiceCachetSignature(b, ServiceDocuments(stockage)).ajouterDocumentEmploye(e, {}, piece, {}, QStringLiteral("cni"));
         },
         QStringLiteral("SELECT COUNT(*) FROM rh_documents_employe WHERE employe_id = :e")},
    };
    for (const Cas& c : cas) {
        // A new employee for each case, as the previous one is lost to its deletion.
        const qint64 e = employeDirect(base(), QStringLiteral("Partant"));
        const QString r = ecritureDuranteSuppressionDe(
            parametresBase(), {QStringLiteral("rh_employes"), e, c.suppression},
            [&](BaseDonnees& b) { c.ecrire(b, e); });
        // The write ends with the same message as for an unknown id, whichever kind of deletion it
        // met.
        EXPECT_EQ(r, QStringLiteral("Employé introuvable.")) << c.nom;
        EXPECT_EQ(valeurSql(base(), c.ecrits, {{"e", e}}), "0") << c.nom;
    }
    // The refused document must not leave a file behind its missing row. The list is also empty if
    // the folder was never created.
    EXPECT_TRUE(QDir(stockage + QStringLiteral("/rh/documents")).entryList(QDir::Files).isEmpty());
}

} // namespace
