/*
 * Exercises the accounting-year service on a real test database: creation, edition, deletion,
 * reopening and listing of years, the accounting parameters, and the control that searches the
 * ledger for faults. Tests plant rows with plain SQL, call the service, then read the tables back
 * as text, so what was stored is checked apart from what the service answered. Refusals are
 * compared word for word through `refus`, where an empty string means the call went through. The
 * concurrent tests use `course`, which runs one lambda for several workstations, each with its own
 * connection, and hands back one outcome per workstation. Several tests alter the schema or drop a
 * trigger and put it back before they assert.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/service_declarations_tva.h"
#include "accounting/services/service_exercices.h"
#include "core/donnees/outils_service.h"

namespace {

// The member `s` is initialised while the fixture is constructed, before SetUp runs, so `base()`
// must already be callable then. Rights changed later by `connecterAvec` still apply to it, as the
// tests that switch user show.
class ServiceExercicesTest : public BaseComptableTest {
protected:
    ServiceExercices s{base()};
    // Finds a year by its start date, which must match one year exactly; used when the service
    // created the row and returned only a message.
    qint64 idDe(const QString& debut)
    {
        return lireEntier(texte("SELECT id FROM exercices_comptables WHERE date_debut = :d", {{"d", debut}}));
    }
    // Writes one ledger line straight into the table, without the posting service, so a test can
    // plant unbalanced or deleted lines. With `supprimee` the line stays in the table but carries
    // a `deleted_at`.
    void ligne(qint64 exercice, const QString& date, const QString& piece = "P", const QString& sens = "debit",
               double montant = 100, const QString& compte = "530000", bool supprimee = false)
    {
        // The account id comes from a SELECT on the account number. A number missing from the
        // chart therefore inserts no row and raises no error, and a later count is simply lower
        // than expected.
        base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, "
                        "montant, exercice_id, deleted_at) SELECT 1, :p, :d, id, :s, :m, :e, :x FROM plans_comptables WHERE "
                        "numero_compte = :c",
                        {{"p", piece}, {"d", date}, {"s", sens}, {"m", montant}, {"e", exercice}, {"c", compte},
                         {"x", supprimee ? QVariant("2020-01-01") : QVariant()}});
    }
    // Flattens each anomaly to "level: text". Comparing the whole list then checks severity,
    // wording and order at once, and also that nothing else was reported.
    QStringList messages()
    {
        QStringList r;
        for (const AnomalieComptable& a : s.controlerCoherence())
            r << a.niveau + ": " + a.message;
        return r;
    }
};

TEST_F(ServiceExercicesTest, Creation)
{
    // The trailing space is deliberate: the input is trimmed before it is read as a year.
    EXPECT_EQ(s.creer("2071 "), "Exercice 2071 créé.");
    EXPECT_EQ(texte("SELECT CONCAT(libelle, '|', date_debut, '|', date_fin, '|', is_cloture) FROM exercices_comptables WHERE "
                    "date_debut = '2071-01-01'"),
              "Exercice 2071|2071-01-01|2071-12-31|0");
    EXPECT_EQ(refus([&] { s.creer("2071"); }), "Exercice déjà existant : Exercice 2071.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM exercices_comptables WHERE date_debut = '2071-01-01'"), "1");
    // 1999 and 2101 sit just outside the accepted range. Text that is not a number, the empty
    // string included, gets a different message from a number out of range.
    for (const auto& [t, m] : {std::pair{"1999", "L'année doit être comprise entre 2000 et 2100."},
                               std::pair{"2101", "L'année doit être comprise entre 2000 et 2100."},
                               std::pair{"abc", "L'année doit être un nombre entier."},
                               std::pair{"", "L'année doit être un nombre entier."}})
        EXPECT_EQ(refus([&] { s.creer(QString::fromLatin1(t)); }), QString::fromUtf8(m)) << t;
    // 2030 is an acceptable year, so the refusal can only come from the missing right.
    connecterAvec({"comptabilite.view"});
    EXPECT_EQ(refus([&] { s.creer("2030"); }), refusDroit);
}

// Eight workstations create the same year at once: one row, the others refused because it exists.
TEST_F(ServiceExercicesTest, CreationUneSeuleFois)
{
    // Sized before the threads start, so each workstation assigns its own slot and the list never
    // has to grow while others write to it.
    QStringList reponses(8);
    const QStringList r = course(8, [&](BaseDonnees& b, int i) { reponses[i] = ServiceExercices(b).creer("2031"); });
    EXPECT_EQ(reponses.count("Exercice 2031 créé."), 1) << reponses.join(" / ").toStdString();
    // An empty outcome is a success. One success and seven refusals account for all eight
    // workstations, so none failed for another reason such as a lock conflict.
    EXPECT_EQ(r.count(QString()), 1) << r.join(" / ").toStdString();
    EXPECT_EQ(r.count("Exercice déjà existant : Exercice 2031."), 7);
    EXPECT_EQ(texte("SELECT COUNT(*) FROM exercices_comptables WHERE date_debut = '2031-01-01'"), "1");
}

// Two years stretched towards each other at once, from every node of a cluster: never both, so they never overlap.
TEST_F(ServiceExercicesTest, HuitPostesEtirentDeuxExercices)
{
    // A ends on 30 June and B starts on 1 October, which leaves July to September free between
    // them.
    const qint64 a = inserer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin) VALUES ('A', '2061-01-01', '2061-06-30')");
    const qint64 b = inserer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin) VALUES ('B', '2061-10-01', '2061-12-31')");
    for (int tour = 0; tour < 10; ++tour) {
        // Both years go back to their first span before each round. Otherwise the winner of the
        // first round would keep August and later rounds would have no race left to run.
        base().executer("UPDATE exercices_comptables SET date_fin = '2061-06-30' WHERE id = :a", {{"a", a}});
        base().executer("UPDATE exercices_comptables SET date_debut = '2061-10-01' WHERE id = :b", {{"b", b}});
        const QStringList r = course(8, [&](BaseDonnees& db, int i) {
            // Even workstations push the end of A to 31 August, odd ones pull the start of B to 1
            // August. Either change fits alone; both together would share the whole of August.
            if (i % 2 == 0)
                ServiceExercices(db).modifier(a, "2061-01-01", "2061-08-31", "A");
            else
                ServiceExercices(db).modifier(b, "2061-08-01", "2061-12-31", "B");
        });
        // More than one success is allowed, because the four workstations on the winning side all
        // ask for the same span.
        EXPECT_GE(succesCourse(r), 1) << r.join(u'\n').toStdString();
        // `x.id < y.id` takes each pair once and never a year with itself. Both comparisons
        // include equality, so a single shared day counts as an overlap.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM exercices_comptables x JOIN exercices_comptables y ON x.id < y.id AND "
                        "x.date_debut <= y.date_fin AND x.date_fin >= y.date_debut"),
                  "0")
            << "tour " << tour << '\n' << r.join(u'\n').toStdString();
    }
}

// A year overlapping another, calendar or not, is refused by the creation and the edition alike.
TEST_F(ServiceExercicesTest, JamaisDeChevauchement)
{
    // A closed year that runs from June to May: it blocks calendar 2032 by its first months and
    // calendar 2033 by its last ones.
    inserer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture) VALUES ('Décalé', '2032-06-01', "
            "'2033-05-31', 1)");
    for (const char* a : {"2032", "2033"})
        EXPECT_EQ(refus([&] { s.creer(QString::fromLatin1(a)); }), "Cette période chevauche l'exercice « Décalé ».") << a;
    EXPECT_EQ(s.creer("2034"), "Exercice 2034 créé.");
    // The new start is the very last day of « Décalé ». One common day is enough to refuse.
    EXPECT_EQ(refus([&] { s.modifier(idDe("2034-01-01"), "2033-05-31", "2034-12-31", "Ex"); }),
              "Cette période chevauche l'exercice « Décalé ».");
    // Two rows, « Décalé » and 2034: the refused creations left nothing behind.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM exercices_comptables WHERE date_debut >= '2032-01-01'"), "2");
    // The span is unique even for rows written without the service.
    EXPECT_THROW(base().executer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin) VALUES ('Double', "
                                 "'2034-01-01', '2034-12-31')"),
                 ErreurBaseDonnees);
}

// Each refusal is provoked with the other inputs acceptable where possible, so the message shows
// which rule answered.
TEST_F(ServiceExercicesTest, Modification)
{
    const QString a = QString::number(annee());
    const qint64 clos = creerExercice(annee() - 1, true);
    // Edits the current year and returns the refusal, or an empty string when the edition is
    // accepted.
    auto modifier = [&](const QString& d, const QString& f, const QString& l = "Ex") {
        return refus([&] { s.modifier(idExercice, d, f, l); });
    };
    EXPECT_EQ(modifier(a + "-01-01", a + "-12-31", "  "), "Le libellé est obligatoire.");
    // 30 February has the right shape but is no calendar date, so matching the pattern is not
    // enough.
    EXPECT_EQ(modifier(a + "-02-30", a + "-12-31"), "Dates invalides (AAAA-MM-JJ).");
    // Equal dates are refused: the end must be strictly later than the start.
    EXPECT_EQ(modifier(a + "-05-01", a + "-05-01"), "La date de fin doit être postérieure à la date de début.");
    // Starting in December of the previous year runs into the year created above. That year is
    // closed, and still counts for the overlap.
    EXPECT_EQ(modifier(QString::number(annee() - 1) + "-12-01", a + "-12-31"),
              "Cette période chevauche l'exercice « Exercice " + QString::number(annee() - 1) + " ».");
    // A line on 10 March lies before the 1 April start tried next, so it would fall outside its
    // own year.
    ligne(idExercice, a + "-03-10");
    EXPECT_EQ(modifier(a + "-04-01", a + "-12-31"), "Des écritures de cet exercice sont datées hors de la nouvelle période.");
    // Saving the same dates again is accepted, so a year is not compared with itself in the
    // overlap check. The label is stored without its outer spaces.
    EXPECT_EQ(modifier(a + "-01-01", a + "-12-31", " Exercice courant "), "");
    EXPECT_EQ(texte("SELECT libelle FROM exercices_comptables WHERE id = :i", {{"i", idExercice}}), "Exercice courant");
    // The dates are valid and touch no other year, so the refusal comes from the closed state.
    EXPECT_EQ(refus([&] { s.modifier(clos, "2000-01-01", "2000-12-31", "x"); }), "Impossible de modifier un exercice clôturé.");
    EXPECT_EQ(refus([&] { s.modifier(999999, "2000-01-01", "2000-12-31", "x"); }), "Exercice introuvable.");
}

// Walks through the reasons for refusing a deletion one by one, removing each obstacle before
// looking for the next.
TEST_F(ServiceExercicesTest, Suppression)
{
    const qint64 ancien = creerExercice(annee() - 2);
    // The line is already marked deleted, yet it still counts as attached: the row exists and
    // refers to the year.
    ligne(ancien, QString::number(annee() - 2) + "-05-05", "P", "debit", 1, "530000", true);
    EXPECT_EQ(refus([&] { s.supprimer(ancien); }), "Impossible de supprimer : 1 écriture(s) comptable(s) rattachée(s).");
    base().executer("DELETE FROM ecritures_comptables");
    base().executer("INSERT INTO budgets (exercice_id) VALUES (:e), (:e)", {{"e", ancien}});
    EXPECT_EQ(refus([&] { s.supprimer(ancien); }), "Impossible de supprimer : 2 budget(s) lié(s).");
    base().executer("DELETE FROM budgets");
    // declarations_tva does not exist here: it counts 0.
    EXPECT_EQ(refus([&] { s.supprimer(ancien); }), "");
    // By now this is also the only year left, but the message is about the current year: that rule
    // answers before the one on the last year.
    EXPECT_EQ(refus([&] { s.supprimer(idExercice); }), "Impossible de supprimer l'exercice courant.");
    // Moved to 2001, the year no longer covers today, so the refusal as current year gives way to
    // the one on the last year. The UPDATE needs no WHERE because one row remains.
    base().executer("UPDATE exercices_comptables SET date_debut = '2001-01-01', date_fin = '2001-12-31'");
    EXPECT_EQ(refus([&] { s.supprimer(idExercice); }), "Impossible de supprimer le dernier exercice.");
    // A count failing for another reason than a missing table stops the deletion.
    base().executer("ALTER TABLE budgets CHANGE exercice_id exercice_ref BIGINT UNSIGNED");
    // With a second year present, the rule on the last year no longer answers first, and the
    // deletion gets as far as counting budgets.
    creerExercice(2002);
    // The database error is turned into a business error here so that `refus` can return it as
    // text. Getting "erreur base" proves the missing column was not taken for a count of 0.
    const QString r = refus([&] {
        try {
            s.supprimer(idExercice);
        } catch (const ErreurBaseDonnees&) {
            throw ErreurMetier("erreur base");
        }
    });
    // Renamed back by hand before the checks: ALTER TABLE commits at once, so no rollback would
    // restore the column.
    base().executer("ALTER TABLE budgets CHANGE exercice_ref exercice_id BIGINT UNSIGNED");
    EXPECT_EQ(r, "erreur base");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM exercices_comptables WHERE id = :i", {{"i", idExercice}}), "1");
}

TEST_F(ServiceExercicesTest, ReactivationEtCourant)
{
    const qint64 clos = creerExercice(annee() - 1, true);
    EXPECT_EQ(refus([&] { s.reactiver(clos, "", std::nullopt); }), "Le mot de passe est obligatoire.");
    EXPECT_EQ(refus([&] { s.reactiver(clos, "faux", std::nullopt); }), "Mot de passe incorrect.");
    // The password is right this time, so the refusal is about the state of the year.
    EXPECT_EQ(refus([&] { s.reactiver(idExercice, motDePasseTest, std::nullopt); }), "Cet exercice est déjà ouvert.");
    // A reason made of spaces counts as none, and the audit log gets the default wording.
    s.reactiver(clos, motDePasseTest, QString("   "));
    EXPECT_EQ(texte("SELECT motif FROM audit_logs WHERE action = 'exercice_reactive' ORDER BY id DESC LIMIT 1"), "Non spécifiée");
    EXPECT_EQ(texte("SELECT is_cloture FROM exercices_comptables WHERE id = :i", {{"i", clos}}), "0");
    // Making current a year that does not cover today: stored, but postings keep today's year.
    EXPECT_EQ(s.definirCourant(clos), "Exercice " + QString::number(annee() - 1));
    EXPECT_EQ(texte("SELECT valeur FROM configurations_comptables WHERE cle = 'exercice_encours_id'"), QString::number(clos));
    // The stored choice points to last year, but the year that covers today is still the one
    // returned.
    EXPECT_EQ(s.idExerciceCourant(), idExercice);
    EXPECT_EQ(s.reinitialiserCourant(), "Exercice " + QString::number(annee()));
    // Closes today's year directly in the table, so the next two calls find no open year covering
    // today, although last year is open again.
    base().executer("UPDATE exercices_comptables SET is_cloture = 1 WHERE id = :i", {{"i", idExercice}});
    EXPECT_EQ(refus([&] { s.definirCourant(idExercice); }), "Impossible de définir un exercice clôturé comme courant.");
    EXPECT_EQ(s.reinitialiserCourant(), std::nullopt);
    const QList<ExerciceComptable> l = s.lister();
    // An ASSERT, because `first()` on an empty list is undefined behaviour.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.first().id, idExercice) << "newest start first";
}

// A year counts its pieces: the lines of one piece and its "-C" counterpart make one.
TEST_F(ServiceExercicesTest, NombreDePiecesDeLExercice)
{
    const QString d = aujourdhui();
    // Counts to 2: the two lines of P1 make one piece, P2 and P2-C make another, and P3 is
    // deleted. Counting lines would give 5, and taking "-C" as a piece of its own would give 3.
    ligne(idExercice, d, "P1", "debit");
    ligne(idExercice, d, "P1", "credit", 100, "701000");
    ligne(idExercice, d, "P2", "debit");
    ligne(idExercice, d, "P2-C", "credit", 100, "701000");
    ligne(idExercice, d, "P3", "debit", 100, "530000", true);
    ASSERT_EQ(s.lister().size(), 1);
    EXPECT_EQ(s.lister().first().nbEcritures, 2);
}

// After each kind of write, the page's count of each year equals a recount of its live lines' pieces, and the
// rows it reads equal the lines' pieces.
TEST_F(ServiceExercicesTest, PiecesTenuesApresChaqueEcriture)
{
    // A second year, later than the current one, so that the same piece number can be used in both
    // and a line can be moved between them.
    const qint64 suivant = creerExercice(annee() + 1);
    const QString d = aujourdhui(), l = QString::number(annee() + 1) + "-03-01";
    // Posts through the accounting context, which is loaded inside the same transaction as the
    // lines it writes.
    const auto poster = [&](const QList<ContexteComptable::LigneEcriture>& lignes) {
        transactionRejouable(base(), [&](ConnexionTransaction& cx) { chargerContexteComptable(cx).ecrireLignes(cx, lignes, utilisateurActuel()); });
    };
    // Makes two comparisons: the number of pieces shown per year against a recount of the ledger,
    // then each kept row (year, piece, number of lines) against the same grouping of the ledger.
    // `etape` names the step that failed.
    const auto verifier = [&](const char* etape) {
        QStringList page;
        for (const ExerciceComptable& e : s.lister())
            page << QString::number(e.id) + ' ' + QString::number(e.nbEcritures);
        QStringList recompte;
        // The later year comes first because `lister` returns the newest start first; the two
        // lists are compared in order.
        for (const qint64 x : {suivant, idExercice})
            recompte << QString::number(x) + ' '
                    + texte("SELECT COUNT(DISTINCT piece_comptee) FROM ecritures_comptables WHERE exercice_id = :e", {{"e", x}});
        EXPECT_EQ(page, recompte) << etape;
        // The kept rows are filtered on the two years but the ledger side is not, so this holds as
        // long as all counted lines belong to these two years.
        EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(exercice_id, ' ', piece, ' ', lignes) ORDER BY exercice_id, piece) FROM exercices_pieces "
                        "WHERE exercice_id IN (:a, :b)",
                        {{"a", idExercice}, {"b", suivant}}),
                  texte("SELECT GROUP_CONCAT(CONCAT(exercice_id, ' ', p, ' ', n) ORDER BY exercice_id, p) FROM (SELECT exercice_id, "
                        "piece_comptee AS p, COUNT(*) AS n FROM ecritures_comptables WHERE piece_comptee IS NOT NULL GROUP BY 1, 2) x"))
            << etape;
    };
    poster({{"530000", d, "OD", "x", 100, "A1", "debit"}, {"701000", d, "OD", "x", 100, "A1", "credit"}});
    verifier("une pièce de deux lignes");
    // A third line on A1 raises its line count from 2 to 3 while the year still shows one piece.
    poster({{"530000", d, "OD", "x", 5, "A1", "debit"}});
    verifier("une ligne de plus de la pièce");
    // A1-C counts under A1, whose row goes from 3 to 4 lines, while A2 opens a second piece.
    poster({{"530000", d, "OD", "x", 100, "A1-C", "credit"}, {"530000", d, "OD", "x", 7, "A2", "debit"}});
    verifier("son annulation « -C » et une autre pièce, d'un coup");
    // A1 used in the next year is a separate piece there: rows are kept per year and piece, not
    // per piece alone.
    poster({{"530000", l, "OD", "x", 9, "A1", "debit"}, {"701000", l, "OD", "x", 9, "B1", "credit"}});
    verifier("des lignes de l'exercice suivant");
    // The reversal below looks its lines up by this reference, not by piece number, so both lines
    // of V1 must carry it.
    const OptionsLigne ref{.referenceType = QStringLiteral("Vente"), .referenceId = 77};
    poster({{"530000", d, "OD", "x", 3, "V1", "debit", ref}, {"701000", d, "OD", "x", 3, "V1", "credit", ref}});
    transactionRejouable(base(), [&](ConnexionTransaction& cx) {
        return contrePasserEcritures(cx, QStringLiteral("Annulation"), 77, QStringLiteral("Vente"), utilisateurActuel());
    });
    verifier("une contre-passation");
    // Limited to a single server: these direct writes are followed by triggers, which a cluster
    // does not have.
    if (nombreNoeuds() == 1) {
        // No service removes or moves a line; the triggers follow a direct write all the same.
        base().executer("UPDATE ecritures_comptables SET deleted_at = NOW() WHERE numero_piece = 'A2'");
        // Moving B1 must take it out of one year and add it to the other, so both totals change
        // with one UPDATE.
        base().executer("UPDATE ecritures_comptables SET exercice_id = :e WHERE numero_piece = 'B1'", {{"e", idExercice}});
        // Removing the "-C" line brings A1 down from 4 lines to 3, and the piece itself must
        // remain.
        base().executer("DELETE FROM ecritures_comptables WHERE numero_piece = 'A1-C'");
        verifier("des lignes supprimées ou déplacées");
    }
    // The page reads the kept rows (on a cluster, once the synchronisation has rebuilt them).
    if (!piecesExercicesTenues(base()))
        return;
    // Z9 has no ledger line behind it. Only a page that reads the kept rows can show it, so the
    // count drops by one once the row is gone; a page counting the lines would show no difference.
    base().executer("INSERT INTO exercices_pieces (exercice_id, piece, lignes) VALUES (:e, 'Z9', 1)", {{"e", suivant}});
    const qint64 avant = s.lister().first().nbEcritures;
    base().executer("DELETE FROM exercices_pieces WHERE piece = 'Z9'");
    EXPECT_EQ(avant, s.lister().first().nbEcritures + 1);
}

// Eight workstations posting lines of the same pieces at once, from every node of a cluster: one row per piece,
// counting every line.
TEST_F(ServiceExercicesTest, HuitPostesEcriventLesMemesPieces)
{
    const QString d = aujourdhui();
    const QStringList r = course(8, [&](BaseDonnees& db, int i) {
        transactionRejouable(db, [&](ConnexionTransaction& cx) {
            // Each workstation writes one line on R1 and one on R3. The middle line goes to R1-C
            // for the four even ones and to R2 for the four odd ones.
            chargerContexteComptable(cx).ecrireLignes(cx,
                                                      {{"530000", d, "OD", "x", 10, "R1", "debit"},
                                                       {"701000", d, "OD", "x", 10, i % 2 ? "R2" : "R1-C", "credit"},
                                                       {"701000", d, "OD", "x", 10, "R3", "credit"}},
                                                      utilisateurActuel());
        });
    });
    // All eight must succeed: contention on the same rows may delay a posting but not lose it.
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
    // R1 gets 8 debits plus 4 lines from R1-C, so 12; R2 gets 4 and R3 gets 8. A lost update would
    // show as a smaller number.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(piece, ' ', lignes) ORDER BY piece) FROM exercices_pieces WHERE exercice_id = :e",
                    {{"e", idExercice}}),
              "R1 12,R2 4,R3 8");
    EXPECT_EQ(s.lister().first().nbEcritures, 3);
}

// Where the triggers are not all in place (a database not yet synchronised), the page counts the lines.
TEST_F(ServiceExercicesTest, SansDeclencheursLaPageCompteLesLignes)
{
    if (nombreNoeuds() > 1)
        GTEST_SKIP() << "sur un serveur seul : un cluster n'a pas de déclencheurs";
    // The third column of SHOW CREATE TRIGGER holds the original statement, kept here to recreate
    // the trigger exactly.
    const QString creation = base().requete("SHOW CREATE TRIGGER ecritures_pieces_ajout").first().valeurA(2).value_or(QString());
    // Must stop the test before the DROP: without this text the trigger could not be put back.
    ASSERT_FALSE(creation.isEmpty());
    base().executer("DROP TRIGGER ecritures_pieces_ajout");
    ligne(idExercice, aujourdhui(), "S1");
    ligne(idExercice, aujourdhui(), "S2");
    // Read while the trigger is missing, but checked only at the end, once trigger and rows are
    // restored.
    const qint64 compte = s.lister().first().nbEcritures;
    base().executer(creation);
    // S1 and S2 were written without the trigger, so their rows are rebuilt from the ledger.
    base().executer("INSERT INTO exercices_pieces (exercice_id, piece, lignes) SELECT exercice_id, piece_comptee, COUNT(*) FROM "
                    "ecritures_comptables WHERE piece_comptee IS NOT NULL GROUP BY 1, 2");
    EXPECT_EQ(compte, 2);
}

TEST_F(ServiceExercicesTest, Parametres)
{
    // ON DUPLICATE KEY UPDATE resets the values if an interrupted run left these keys behind. The
    // NULL type and category of `t_texte` are used further down.
    base().executer("INSERT INTO configurations_comptables (cle, valeur, type, categorie) VALUES ('t_date', '2025-01-01', 'date', "
                    "'essai'), ('t_nombre', '5', 'nombre', 'essai'), ('t_texte', 'a', NULL, NULL) ON DUPLICATE KEY UPDATE "
                    "valeur = VALUES(valeur)");
    // Returns the number of parameters changed, as text, or the refusal message.
    auto enregistrer = [&](const QList<std::pair<QString, QString>>& v) {
        int n = -1;
        const QString r = refus([&] { n = s.enregistrerParametres(v); });
        return r.isEmpty() ? QString::number(n) : r;
    };
    const qint64 audits = lireEntier(texte("SELECT COUNT(*) FROM audit_logs WHERE action = 'configuration_modifiee'"));
    // Both values equal what is stored, so nothing counts as changed and no audit entry is added.
    EXPECT_EQ(enregistrer({{"tva_taux_defaut", "18"}, {"t_texte", "a"}}), "0");
    EXPECT_EQ(lireEntier(texte("SELECT COUNT(*) FROM audit_logs WHERE action = 'configuration_modifiee'")), audits);
    // Three changes: "18,5" becomes 18.5, the blank number goes from 5 to 0, and the text is
    // trimmed to "b". "On" is read as 1, which was already stored, and the unknown key is skipped
    // without a refusal.
    EXPECT_EQ(enregistrer({{"tva_taux_defaut", "18,5"}, {"t_nombre", ""}, {"t_texte", "  b  "}, {"compta_auto_vente", "On"},
                           {"cle_disparue", "x"}}),
              "3");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(valeur ORDER BY cle) FROM configurations_comptables WHERE cle IN ('tva_taux_defaut', "
                    "'t_nombre', 't_texte', 'compta_auto_vente')"),
              "1,0,b,18.5");
    // The valid text comes before the bad date, which shows that a later refusal also undoes what
    // precedes it in the list.
    EXPECT_EQ(enregistrer({{"t_texte", "c"}, {"t_date", "2025-02-30"}}), "« t_date » doit être une date AAAA-MM-JJ.");
    EXPECT_EQ(texte("SELECT valeur FROM configurations_comptables WHERE cle = 't_texte'"), "b") << "a refused save changes nothing";
    EXPECT_EQ(enregistrer({{"t_date", "2025-02-28"}}), "1");
    EXPECT_EQ(enregistrer({{"t_nombre", "douze"}}), "« t_nombre » doit être un nombre.");
    // A blank is accepted for a yes/no parameter and means no.
    EXPECT_EQ(enregistrer({{"compta_auto_vente", ""}}), "1");
    EXPECT_EQ(texte("SELECT valeur FROM configurations_comptables WHERE cle = 'compta_auto_vente'"), "0");
    // Without this flag the checks inside the loop would pass unnoticed if `t_texte` were missing
    // from the list. Its NULL type and category must come out as "texte" and "general".
    bool vu = false;
    for (const ParametreComptable& p : s.listerParametres())
        if (p.cle == "t_texte") {
            vu = true;
            EXPECT_EQ(p.type, "texte");
            EXPECT_EQ(p.categorie, "general");
        }
    EXPECT_TRUE(vu);
    // The underscore is escaped because LIKE takes it for any one character: 't_%' would also
    // delete `tva_taux_defaut`.
    base().executer("DELETE FROM configurations_comptables WHERE cle LIKE 't\\_%'");
}

TEST_F(ServiceExercicesTest, FormatDesNombres)
{
    // Two decimals, rounded: .891 gives ,89. Digits are grouped by three from the right, and with
    // six digits no separator may follow the minus sign, as the last case checks.
    EXPECT_EQ(formaterNombreGroupe(1234567.891), "1 234 567,89");
    EXPECT_EQ(formaterNombreGroupe(-1234.5), "-1 234,50");
    EXPECT_EQ(formaterNombreGroupe(123), "123,00");
    EXPECT_EQ(formaterNombreGroupe(-123456), "-123 456,00");
}

// Each fault planted in the ledger is found, and nothing else.
TEST_F(ServiceExercicesTest, ControleDeCoherence)
{
    // The starting chart and settings must raise nothing, or the exact lists compared below would
    // hold extra messages.
    EXPECT_TRUE(messages().isEmpty());
    const QString d = aujourdhui();
    // Neither piece balances alone; N1 and N1-C are added up together, 100 against 100. These
    // lines stay to the end of the test.
    ligne(idExercice, d, "N1", "debit", 100);
    ligne(idExercice, d, "N1-C", "credit", 100, "701000");
    EXPECT_TRUE(messages().isEmpty()) << "a -C counterpart is not a fault";
    // A single cent off is a fault.
    struct Ecart {
        double debit, credit;
        QString message;
    };
    // Pairs of debit and credit under one piece number: 1000 against 999.99 and 0.01 against
    // nothing are reported, while 0.3 against 0.3 is not.
    const Ecart ecarts[] = {
        {1000, 999.99, "erreur: Écriture #N2 déséquilibrée : débit 1 000,00, crédit 999,99"},
        {0.01, 0, "erreur: Écriture #N2 déséquilibrée : débit 0,01, crédit 0,00"},
        {0.3, 0.3, ""},
    };
    for (const Ecart& e : ecarts) {
        ligne(idExercice, d, "N2", "debit", e.debit);
        if (e.credit != 0)
            ligne(idExercice, d, "N2", "credit", e.credit, "701000");
        EXPECT_EQ(messages(), e.message.isEmpty() ? QStringList() : QStringList{e.message}) << e.message.toStdString();
        // The next case uses N2 again, so its lines must go first or the amounts would add up.
        base().executer("DELETE FROM ecritures_comptables WHERE numero_piece = 'N2'");
    }
    ligne(idExercice, d, "N3", "debit", 100);
    EXPECT_EQ(messages(), QStringList{"erreur: Écriture #N3 déséquilibrée : débit 100,00, crédit 0,00"});
    base().executer("DELETE FROM ecritures_comptables WHERE numero_piece = 'N3'");

    // 709000 is not in the chart and is reported. The "0" for the stock account is not, so it
    // counts as no account configured.
    definirParametre("compte_ventes", "709000");
    definirParametre("compte_stock", "0");
    EXPECT_EQ(messages(), QStringList{"erreur: Le compte « Ventes » configuré (709000) n'existe pas dans le plan comptable."});
    definirParametre("compte_ventes", "");

    // 701000 still has the line of N1-C, which is what makes a disabled account worth a warning
    // rather than an error.
    base().executer("UPDATE plans_comptables SET is_actif = 0 WHERE numero_compte = '701000'");
    EXPECT_EQ(messages(),
              QStringList{"avertissement: Le compte 701000 (Ventes de marchandises) est désactivé mais possède des écritures."});
    base().executer("UPDATE plans_comptables SET is_actif = 1");

    // Two assets on an account with no amortisation account of their own, one in service and one
    // sold. Only IM1 appears in the expected message, so the sold one is left out of the control.
    base().executer("INSERT INTO immobilisations (reference, designation, statut, plan_comptable_id, date_acquisition, "
                    "valeur_origine, duree_amortissement) SELECT t.r, t.d, t.s, p.id, '2024-01-01', 100, 5 FROM (SELECT 'IM1' AS r, "
                    "'Camion' AS d, 'en_service' AS s UNION ALL SELECT 'IM2', 'Vendu', 'cede') t JOIN plans_comptables p ON "
                    "p.numero_compte = '601000'");
    const QString immo = "erreur: Immobilisation IM1 (Camion) sans compte d'amortissement, ni sur la fiche ni en configuration "
                         "générale.";
    EXPECT_TRUE(messages().isEmpty()) << "the default amortisation account of the chart serves them";
    base().executer("DELETE FROM plans_comptables WHERE numero_compte = '284000'");
    EXPECT_EQ(messages(), QStringList{immo});
    definirParametre("compte_amortissement", "289999");
    EXPECT_EQ(messages(), QStringList{immo}) << "a configured account missing from the chart does not count";
    // 101000 exists in the chart, and that is enough to silence the message: its kind is not
    // examined.
    definirParametre("compte_amortissement", "101000");
    EXPECT_TRUE(messages().isEmpty());
    definirParametre("compte_amortissement", "");
    // With no asset left, the missing 284000 account adds no message to the VAT checks below.
    base().executer("DELETE FROM immobilisations");

    // VAT: posted against the sales' own, a gap above 1 reported.
    ligne(idExercice, d, "T1", "credit", 180, "445710");
    // The cash side balances T1, so the balance control stays quiet and only the VAT comparison
    // can speak.
    ligne(idExercice, d, "T1", "debit", 180, "530000");
    inserer("INSERT INTO ventes (totalVente, tva, statut, dateValidation) VALUES (1180, 179, 'valide', NOW())");
    EXPECT_TRUE(messages().isEmpty()) << "a gap of exactly 1";
    // The gap becomes 180 - 178.99 = 1.01, just above the tolerance.
    base().executer("UPDATE ventes SET tva = 178.99");
    EXPECT_EQ(messages(), QStringList{"avertissement: Écart entre la TVA collectée dans les écritures (180,00) et la TVA brute "
                                      "des ventes (178,99) sur l'exercice courant."});
    base().executer("DELETE FROM exercices_comptables");
    EXPECT_TRUE(messages().isEmpty()) << "no current year, no VAT step";
}

// Once a return is declared its settlement clears the collected VAT, and a cancelled sale is posted and reversed:
// nothing is wrong, the control stays silent.
TEST_F(ServiceExercicesTest, ControleTvaSilencieuxApresDeclarationEtAnnulation)
{
    const QString d = aujourdhui();
    // Inserts a sale and, for each direction in `sens`, one piece with a VAT line and the opposite
    // cash line.
    const auto venteEtTva = [&](const QString& statut, double tva, const QStringList& sens) {
        // The total is rebuilt from the VAT at 18 %: for 180, 180 * 100 / 18 + 180 = 1180.
        const qint64 v = inserer("INSERT INTO ventes (totalVente, tva, statut, dateValidation) VALUES (:t, :v, :s, NOW())",
                                 {{"t", tva * 100 / 18 + tva}, {"v", tva}, {"s", statut}});
        // Each VAT line balanced by the cash in its own piece.
        for (const QString& x : sens)
            base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, "
                            "montant, exercice_id, reference_type, reference_id, is_valide) SELECT 1, CONCAT('VE-', :v, :s), :d, id, "
                            "IF(numero_compte = '445710', :s, IF(:s = 'debit', 'credit', 'debit')), :m, :e, 'Vente', :v, 1 FROM "
                            "plans_comptables WHERE numero_compte IN ('445710', '530000')",
                            {{"d", d}, {"s", x}, {"m", tva}, {"e", idExercice}, {"v", v}});
    };
    venteEtTva("valide", 180, {"credit"});
    // Credit and debit cancel each other in the ledger, so the 54 of this cancelled sale must not
    // be expected on the sales side either.
    venteEtTva("annuler", 54, {"credit", "debit"});
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    connecterAvec(droitsComptables + QStringList{"tva.view", "tva.create", "tva.edit"});
    ServiceDeclarationsTva tva(base());
    // First day of the current month: the date's first eight characters, such as "2025-02-",
    // followed by "01". One month later minus one day gives the last day, whatever the month's
    // length.
    const QString debut = d.left(8) + "01";
    const QString numero = tva.creerBrouillon("180", "0", "", debut, QDate::fromString(debut, Qt::ISODate).addMonths(1).addDays(-1)
                                                                           .toString(Qt::ISODate), "");
    tva.declarer(lireEntier(texte("SELECT id FROM declarations_tva WHERE numero_declaration = :n", {{"n", numero}})));
    // Makes sure the settlement was really posted; otherwise the silence checked next would prove
    // nothing.
    ASSERT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables WHERE reference_type = 'LiquidationTva'"), "2");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
}

// A check whose table is missing says so instead of passing in silence.
TEST_F(ServiceExercicesTest, ControleSansSaTable)
{
    base().executer("RENAME TABLE immobilisations TO immobilisations_absente, ventes TO ventes_absente");
    // Kept in a variable so that the tables get their names back before anything is compared.
    const QStringList m = messages();
    base().executer("RENAME TABLE immobilisations_absente TO immobilisations, ventes_absente TO ventes");
    EXPECT_EQ(m, (QStringList{"avertissement: Contrôle des immobilisations impossible : la table « immobilisations » est absente.",
                              "avertissement: Contrôle de la TVA impossible : la table « ventes » est absente."}));
}

} // namespace
