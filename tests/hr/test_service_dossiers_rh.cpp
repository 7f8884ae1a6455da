/*
 * Tests evaluations, default marks, sanctions and training courses, each through the same service
 * and database. The fixture empties the HR tables, logs in with the HR rights and creates one
 * employee. Most tests go from refused input to a stored record, then to its change and deletion,
 * reading back through the service or plain SQL. Two of them also run concurrent writes and expect
 * a single row without an error. The last ones cover narrower rights and awkward free text.
 */
#include "hr/services/service_dossiers_rh.h"

#include "hr/services/outils_rh.h"
#include "hr/outils_test_rh.h"

namespace {

class DossiersRhTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        connecterAvec(droitsRh);
        employe = employeDirect(base(), QStringLiteral("Koffi"));
    }
    void TearDown() override { deconnecter(); }
    // Marks are given by position and matched to the columns in the order of criteresEvaluation():
    // the first is note_discipline, the second note_ponctualite. A std::nullopt enters the map as
    // an empty mark, while criteria past the end of the list are simply absent. The list must not
    // be longer than the criteria.
    static NotesEvaluation notes(std::initializer_list<std::optional<double>> valeurs)
    {
        NotesEvaluation n;
        int i = 0;
        for (const std::optional<double>& v : valeurs)
            n.insert(criteresEvaluation().at(i++).colonne, v);
        return n;
    }
    ServiceDossiersRh service{base()};
    qint64 employe = 0;
};

TEST_F(DossiersRhTest, NoteGlobale)
{
    struct Cas { NotesEvaluation n; std::optional<double> attendu; };
    // The result is the mean of the marks actually given, rounded to two decimals: (3 + 3 + 4) / 3
    // gives 3.33. An empty mark does not count as zero, so nothing and 2 give 2, not 1. With no
    // mark at all there is no result, rather than 0.
    const Cas cas[] = {{notes({4, 3, 5}), 4}, {notes({4, 3.5}), 3.75}, {notes({3, 3, 4}), 3.33}, {notes({}), std::nullopt},
                       {notes({std::nullopt, 2}), 2}};
    for (const Cas& c : cas)
        EXPECT_EQ(ServiceDossiersRh::calculerNoteGlobale(c.n), c.attendu);
    // At least one decimal is written, and large values do not switch to exponent notation.
    EXPECT_EQ(rh::texteDecimal(4), "4.0");
    EXPECT_EQ(rh::texteDecimal(3.75), "3.75");
    EXPECT_EQ(rh::texteDecimal(150000), "150000.0");
}

TEST_F(DossiersRhTest, EvaluationControlesEtCycle)
{
    const QString date = QStringLiteral("2025-01-10");
    EXPECT_EQ(refus([&] { service.creerEvaluation({}, date, {}, {}, {}); }), QStringLiteral("L'employé est requis."));
    EXPECT_EQ(refus([&] { service.creerEvaluation({}, date, 99999, {}, {}); }), QStringLiteral("Employé introuvable."));
    EXPECT_EQ(refus([&] { service.creerEvaluation({}, date, employe, {}, QString(51, u'p')); }),
              QStringLiteral("La période est trop longue (50 caractères maximum)."));
    EXPECT_EQ(refus([&] { service.creerEvaluation({}, QStringLiteral("2024-02-30"), employe, {}, {}); }),
              QStringLiteral("La date d'évaluation est invalide (AAAA-MM-JJ)."));
    // Both the second mark, 7, and the fifth, -1, are out of range; the message names the first
    // one met.
    EXPECT_EQ(refus([&] { service.creerEvaluation({}, date, employe, notes({std::nullopt, 7, std::nullopt, std::nullopt, -1}), {}); }),
              QStringLiteral("Chaque note doit être comprise entre 0 et 5 (Ponctualité)."));
    // The global mark is worked out by the service: (4 + 3.5) / 2 = 3.75. The period is made of
    // spaces, which is stored as no period.
    EXPECT_EQ(service.creerEvaluation(QStringLiteral(" bien "), QStringLiteral(" 2025-01-10 "), employe, notes({4, 3.5}), QString(50, u' ')),
              QStringLiteral("Évaluation créée."));
    EvaluationRh e = service.listerEvaluations().first();
    EXPECT_EQ(e.noteGlobale, 3.75);
    EXPECT_EQ(e.periode, std::nullopt);
    EXPECT_EQ(e.statut, "brouillon");
    EXPECT_EQ(e.evaluateurNom, std::nullopt); // user 7 is not in users
    EXPECT_EQ(service.finaliserEvaluation(e.id), QStringLiteral("Évaluation finalisée."));
    // A finalised evaluation can still be edited. The edit keeps its status but recomputes the
    // global mark, which becomes empty because all marks were removed.
    EXPECT_EQ(service.modifierEvaluation(e.id, {}, date, employe, notes({}), {}), QStringLiteral("Évaluation mise à jour."));
    e = service.listerEvaluations().first();
    EXPECT_EQ(e.statut, "finalisee");
    EXPECT_EQ(e.noteGlobale, std::nullopt);
    EXPECT_EQ(service.supprimerEvaluation(e.id), QStringLiteral("Évaluation supprimée."));
    EXPECT_EQ(refus([&] { service.finaliserEvaluation(e.id); }), QStringLiteral("Évaluation introuvable."));
}

TEST_F(DossiersRhTest, NotesParDefaut)
{
    // Two first saves at once, on a cluster's two nodes too: one row, the second save's.
    const QStringList r = course(2, [&](BaseDonnees& b, int i) { ServiceDossiersRh(b).enregistrerNotesParDefaut(notes({double(i + 1)})); });
    // QStringList(2) holds two empty strings, one per run: both saves must succeed, with neither
    // reporting a duplicate or a lock error.
    EXPECT_EQ(r, QStringList(2)) << r.join(" | ").toStdString();
    // Unique indexes commonly treat NULLs as distinct, so a NULL societe_id may not be enough to
    // block a second row; the count is what proves there is one.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_parametres_evaluation WHERE societe_id IS NULL")), "1");
    EXPECT_EQ(refus([&] { service.enregistrerNotesParDefaut(notes({5.5})); }),
              QStringLiteral("Les notes par défaut doivent être comprises entre 0 et 5."));
    service.enregistrerNotesParDefaut(notes({3}));
    // A save replaces the whole set instead of merging: the 3 stored just before for the first
    // criterion must be gone.
    service.enregistrerNotesParDefaut(notes({std::nullopt, 4}));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_parametres_evaluation WHERE societe_id IS NULL")), "1");
    const NotesEvaluation n = service.chargerNotesParDefaut();
    // value() also gives std::nullopt for a missing key, so this holds whether the empty mark is
    // loaded as an entry or left out.
    EXPECT_EQ(n.value("note_discipline"), std::nullopt);
    EXPECT_EQ(n.value("note_ponctualite"), 4.0);
}

TEST_F(DossiersRhTest, SanctionsEtTypes)
{
    // With everything empty, the missing type is the error reported first.
    EXPECT_EQ(refus([&] { service.enregistrerSanction({}, {}, {}, {}, {}, {}); }), QStringLiteral("Le type de sanction est requis."));
    EXPECT_EQ(refus([&] { service.creerTypeSanction(QString(51, u'c'), QStringLiteral("L")); }),
              QStringLiteral("Le code est trop long (50 caractères maximum)."));
    // 250 letters and 10 spaces make 260 characters. The refusal shows that length is measured
    // before trimming, so trailing spaces count towards the 255.
    EXPECT_EQ(refus([&] { service.creerTypeSanction(QStringLiteral("c"), QString(250, u'l') + QString(10, u' ')); }),
              QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    EXPECT_EQ(service.creerTypeSanction(QStringLiteral(" AVT "), QStringLiteral("Avertissement")), QStringLiteral("Type de sanction créé."));
    // Matches the code entered above as " AVT ", which was therefore trimmed before being stored.
    EXPECT_EQ(refus([&] { service.creerTypeSanction(QStringLiteral("AVT"), QStringLiteral("Autre")); }),
              QStringLiteral("Ce code de type de sanction existe déjà."));
    const qint64 type = service.listerTypesSanction().first().id;
    EXPECT_EQ(refus([&] { service.enregistrerSanction({}, QStringLiteral("2025-01-01"), -1, employe, {}, type); }),
              QStringLiteral("La durée ne peut pas être négative."));
    EXPECT_EQ(refus([&] { service.enregistrerSanction({}, QStringLiteral("2025-01-01"), {}, {}, {}, type); }),
              QStringLiteral("L'employé est requis."));
    // A duration of 0 is valid and must stay distinct from no duration. The ":x" in the reason
    // looks like a bound parameter and must come back as plain text.
    EXPECT_EQ(service.enregistrerSanction({}, QStringLiteral("2025-01-01"), 0, employe, QStringLiteral("retard :x"), type),
              QStringLiteral("Sanction enregistrée."));
    const SanctionRh s = service.listerSanctions().first();
    EXPECT_EQ(s.dureeJours, 0);
    EXPECT_EQ(s.motif, QStringLiteral("retard :x"));
    // Passing an id edits instead of creating. The employee may then be left out, although
    // creation requires one, and the omitted duration is cleared rather than kept.
    EXPECT_EQ(service.enregistrerSanction(s.id, QStringLiteral("2025-01-02"), {}, {}, {}, type), QStringLiteral("Sanction modifiée."));
    EXPECT_EQ(service.listerSanctions().first().dureeJours, std::nullopt);
    EXPECT_EQ(service.supprimerSanction(s.id), QStringLiteral("Sanction supprimée."));
    EXPECT_EQ(refus([&] { service.supprimerSanction(s.id); }), QStringLiteral("Sanction introuvable."));
}

TEST_F(DossiersRhTest, FormationsEtParticipants)
{
    struct Cas { QString titre, debut, fin; std::optional<double> budget; QString attendu; };
    // Each case breaks one rule. Equal start and end dates are not among them: the course created
    // below lasts a single day.
    const Cas cas[] = {
        {"  ", {}, {}, {}, "Le titre est requis."},
        {QString(256, u't'), {}, {}, {}, "Un des champs saisis est trop long (255 caractères maximum)."},
        {"T", "2024-02-30", {}, {}, "Date invalide (AAAA-MM-JJ)."},
        {"T", "2024-03-02", "2024-03-01", {}, "La date de fin doit être postérieure ou égale à la date de début."},
        {"T", {}, {}, -1, "Le budget ne peut pas être négatif."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.enregistrerFormation(c.budget, c.debut, c.fin, {}, {}, {}, c.titre); }), c.attendu);
    // The half unit in the budget checks that decimals survive storage.
    EXPECT_EQ(service.enregistrerFormation(1500000.5, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"), {}, {}, {}, QStringLiteral("Excel")),
              QStringLiteral("Formation créée."));
    FormationRh f = service.listerFormations().first();
    EXPECT_EQ(f.budget, 1500000.5);
    EXPECT_EQ(refus([&] { service.ajouterParticipant(f.id, {}); }), QStringLiteral("L'employé est requis."));
    EXPECT_EQ(service.ajouterParticipant(f.id, employe), QStringLiteral("Participant ajouté."));
    // Enrolling the same employee again gives the normal answer and adds no second row.
    EXPECT_EQ(service.ajouterParticipant(f.id, employe), QStringLiteral("Participant ajouté."));
    f = service.listerFormations().first();
    ASSERT_EQ(f.participants.size(), 1);
    EXPECT_EQ(f.participants.first().statut, QStringLiteral("inscrit"));
    EXPECT_EQ(refus([&] { service.changerStatutParticipant(f.id, employe, QStringLiteral("Present")); }), QStringLiteral("Le statut est invalide."));
    EXPECT_EQ(service.changerStatutParticipant(f.id, employe, QStringLiteral("certifie")), QStringLiteral("Statut mis à jour."));
    // Setting the status already held must still succeed. Databases may report zero changed rows
    // for such an update, so that count alone cannot mean the participant is missing.
    EXPECT_EQ(service.changerStatutParticipant(f.id, employe, QStringLiteral("certifie")), QStringLiteral("Statut mis à jour."));
    EXPECT_EQ(refus([&] { service.changerStatutParticipant(f.id, 99999, QStringLiteral("absent")); }), QStringLiteral("Participant introuvable."));
    // Two workstations enrol the same employee: one row.
    const qint64 autre = employeDirect(base(), QStringLiteral("Yao"));
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { return ServiceDossiersRh(b).ajouterParticipant(f.id, autre); });
    // Neither workstation may see an error, including the one that arrives second.
    EXPECT_EQ(r, QStringList({QString(), QString()}));
    // Koffi from before the race, plus Yao once.
    EXPECT_EQ(service.listerFormations().first().participants.size(), 2);
    EXPECT_EQ(service.supprimerFormation(f.id), QStringLiteral("Formation supprimée."));
    // Enrolments must disappear with their course.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_formation_participants")), "0");
}

TEST_F(DossiersRhTest, DroitsDesBoutons)
{
    // The validation right alone opens the list and finalising, but not creating or deleting.
    connecterAvec({QStringLiteral("rh.evaluations.valider")});
    EXPECT_TRUE(refus([&] { service.listerEvaluations(); }).isEmpty());
    EXPECT_EQ(refus([&] { service.creerEvaluation({}, QStringLiteral("2025-01-01"), employe, {}, {}); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimerEvaluation(1); }), refusDroit);
    // Getting "not found" instead of the rights message proves that the rights check was passed.
    EXPECT_EQ(refus([&] { service.finaliserEvaluation(99); }), QStringLiteral("Évaluation introuvable."));
}

} // namespace

namespace {

// Quotes, ":x", long texts and emoji through the free texts of several HR records:
// stored exactly (trimmed) or refused with the record's own message.
TEST_F(DossiersRhTest, TextesHostilesDesDossiers)
{
    // Inserted by SQL, so the loop depends on no other service call for its sanction type.
    const qint64 type = insererId(base(), QStringLiteral("INSERT INTO rh_types_sanction (code, libelle) VALUES ('X', 'X')"));
    for (const QString& t : textesHostiles()) {
        // The reason field must accept every text, whatever its length; the next two fields have
        // limits and may refuse with their own message.
        const QString r1 = refus([&] { service.enregistrerSanction({}, QStringLiteral("2025-01-01"), {}, employe, t, type); });
        EXPECT_TRUE(r1.isEmpty()) << r1.toStdString();
        const QString r2 = refus([&] { service.enregistrerFormation({}, {}, {}, t, {}, {}, QStringLiteral("Titre")); });
        EXPECT_TRUE(r2.isEmpty() || r2 == QStringLiteral("Un des champs saisis est trop long (255 caractères maximum).")) << r2.toStdString();
        // The text goes in twice, as the free comment and as the period, and the period's limit of
        // 50 characters is the one that may refuse it.
        const QString r3 = refus([&] { service.creerEvaluation(t, QStringLiteral("2025-01-01"), employe, {}, t); });
        EXPECT_TRUE(r3.isEmpty() || r3 == QStringLiteral("La période est trop longue (50 caractères maximum).")) << r3.toStdString();
    }
    // Sorting by id gives insertion order, which lets row i be compared with text i.
    const Lignes motifs = base().requete(QStringLiteral("SELECT motif FROM rh_sanctions ORDER BY id"));
    // Stops the test if a text left no row, since the loop below indexes both lists together.
    ASSERT_EQ(motifs.size(), textesHostiles().size());
    for (int i = 0; i < motifs.size(); ++i)
        EXPECT_EQ(motifs[i].texte(u"motif"), textesHostiles()[i].trimmed());
    // Long texts may have been refused here, so rows cannot be paired by position; a stored
    // trainer only has to be one of the inputs, unaltered.
    for (const Ligne& l : base().requete(QStringLiteral("SELECT formateur FROM rh_formations")))
        EXPECT_TRUE(textesHostiles().contains(l.texte(u"formateur")));
}

} // namespace
