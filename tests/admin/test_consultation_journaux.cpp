/*
 * Tests the reading of the audit and session journals at three levels: the formatting and export
 * functions, the two screen states, and the service on a real database. The first two levels build
 * their rows in memory and need neither a login nor a database. The database tests insert rows
 * directly with chosen dates, log in with the right "audit.view", then compare what the service
 * returns or the message it gives. Several of them run as a sequence in which a step depends on
 * what the previous one left, so their order matters.
 */
#include "admin/services/consultation_journaux.h"
#include "base_administration_test.h"
#include "kit/documents/tableau_export.h"

namespace {

// The exact refusal given without the right; the database tests compare the whole text.
const QString horsDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");

// An audit row with the moment, subject and user fixed, so that tests vary just the module, the
// action and the "after" text. The values are given by position: swapping two text fields in
// EntreeAudit would still compile and put them in the wrong place.
EntreeAudit entree(const QString& module, const QString& action, const QString& apres = {})
{
    return EntreeAudit{QStringLiteral("2025-03-05 10:00:00"), module, action, QStringLiteral("Vente #4"), QStringLiteral("Tarvel"),
                       QString(), QString(), apres};
}

// Gives each database test a service bound to the fixture's connection, a way to write audit rows
// at a chosen date, and a compact form of the results.
class ConsultationJournauxTest : public BaseAdministrationTest {
protected:
    ServiceConsultationJournaux service{base()};

    // Writes straight into the table because the tests need exact moments, such as the last second
    // of a day. An empty `apres` is stored as NULL, and an invalid QVariant as user gives a row
    // without an author.
    void audit(const QString& module, const QString& action, const QVariant& utilisateur, const QString& date,
               const QString& apres = QString())
    {
        base().executer(QStringLiteral("INSERT INTO audit_logs (module, action, user_id, donnees_apres, created_at, updated_at) "
                                       "VALUES (:m, :a, :u, :ap, :d, :d)"),
                        {{"m", module}, {"a", action}, {"u", utilisateur}, {"ap", apres.isEmpty() ? QVariant() : QVariant(apres)},
                         {"d", date}});
    }

    // Turns rows into "module/action" in the order received, so one comparison checks both the
    // selection and the sorting.
    QStringList modulesDe(const ResultatRechercheAudit& r)
    {
        QStringList l;
        for (const EntreeAudit& e : r.entrees)
            l << e.module + u'/' + e.action;
        return l;
    }
};

} // namespace

// ------------------------------------------------------------ formats

TEST(FormatsJournauxTest, DureesEtJours)
{
    // The cases sit on each side of the changes of unit. Below a minute only seconds show; below
    // an hour, minutes with seconds on two digits; from an hour on, the seconds are dropped, so
    // 3661 gives "1 h 01 min". Hours do not turn into days: 90061 = 25 × 3600 + 61 gives "25 h 01
    // min".
    const std::pair<std::optional<qint64>, const char*> durees[] = {
        {std::nullopt, "—"}, {0, "0 s"}, {45, "45 s"}, {59, "59 s"}, {60, "1 min 00 s"}, {61, "1 min 01 s"},
        {3599, "59 min 59 s"}, {3600, "1 h 00 min"}, {3661, "1 h 01 min"}, {90061, "25 h 01 min"},
    };
    // A missing duration is printed as -1 when a case fails.
    for (const auto& [s, attendu] : durees)
        EXPECT_EQ(formaterDuree(s), QString::fromUtf8(attendu)) << s.value_or(-1);

    EXPECT_EQ(formaterJourIso(QDate(2025, 3, 5)), "2025-03-05");
    // The year is not padded to four digits.
    EXPECT_EQ(formaterJourIso(QDate(999, 12, 31)), "999-12-31");
    EXPECT_EQ(jourInitialFiltre(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    // 2023 has no 29 February, so the text is unreadable as a date and today is used, brought
    // within the filter's bounds. The expected value applies the same clamp, which keeps the test
    // valid whatever day it runs.
    EXPECT_EQ(jourInitialFiltre(QStringLiteral("2023-02-29")), std::clamp(QDate::currentDate(), premierJourFiltre, dernierJourFiltre));
    EXPECT_EQ(jourInitialFiltre(QString()), std::clamp(QDate::currentDate(), premierJourFiltre, dernierJourFiltre));
    // A valid day before the range moves to its first day; it is not replaced by today.
    EXPECT_EQ(jourInitialFiltre(QStringLiteral("1999-01-01")), QDate(2020, 1, 1));
    // Without a date the label stands alone, with no trailing blank.
    EXPECT_EQ(libelleFiltreDate(QStringLiteral("Du"), QString()), "Du");
    EXPECT_EQ(libelleFiltreDate(QStringLiteral("Au"), QStringLiteral("2025-03-05")), "Au 05/03/2025");
}

TEST(FormatsJournauxTest, LignesEtDetailDUneEntree)
{
    EntreeAudit e = entree(QStringLiteral("tresorerie"), QStringLiteral("annulation"));
    // The row title keeps the stored codes, whereas the detail title below shows their labels.
    EXPECT_EQ(titreLigneAudit(e), "tresorerie  —  annulation");
    // Codes through their labels, the moment as the interface writes it.
    EXPECT_EQ(titreDetailAudit(e), "Trésorerie — Annulation");
    EXPECT_EQ(sousTitreLigneAudit(e), "05/03/2025 10:00  •  Tarvel  •  Vente #4");
    e.motif = QStringLiteral("erreur de caisse");
    // The reason comes last in the row's subtitle, and the detail header leaves it out.
    EXPECT_EQ(sousTitreLigneAudit(e), "05/03/2025 10:00  •  Tarvel  •  Vente #4  •  erreur de caisse");
    EXPECT_EQ(enteteDetailAudit(e), "05/03/2025 10:00  •  Tarvel  •  Vente #4");
    // An empty part disappears with its separator, so two bullets never follow each other here.
    e.sujet.clear();
    EXPECT_EQ(sousTitreLigneAudit(e), "05/03/2025 10:00  •  Tarvel  •  erreur de caisse");
    EXPECT_EQ(texteOuTiret(QString()), "—");
    EXPECT_EQ(texteOuTiret(QStringLiteral("statut : valide")), "statut : valide");

    // A session without a closing moment counts as open and shows "en cours" in place of the
    // logout.
    EntreeJournalSession ouverte{QStringLiteral("Awa"), QStringLiteral("2025-03-05 08:00:00"), std::nullopt, std::nullopt};
    EXPECT_TRUE(estSessionOuverte(ouverte));
    EXPECT_EQ(sousTitreLigneSession(ouverte), "Connexion 05/03/2025 08:00  •  en cours");
    // From 08:00:00 to 09:01:01 is 3661 seconds; the subtitle shows both moments to the minute and
    // not the duration.
    const EntreeJournalSession fermee{QStringLiteral("Awa"), QStringLiteral("2025-03-05 08:00:00"), QStringLiteral("2025-03-05 09:01:01"), 3661};
    EXPECT_EQ(sousTitreLigneSession(fermee), "Connexion 05/03/2025 08:00  •  Déconnexion 05/03/2025 09:01");
}

TEST(FormatsJournauxTest, ExportsParLesEcrituresDuKit)
{
    EntreeAudit e = entree(QStringLiteral("stock"), QStringLiteral("modification"), QStringLiteral("statut : valide\nmontant : 1500"));
    // Holds two difficulties in one value: a Windows line break and a leading "=".
    e.avant = QStringLiteral("=1+1\r\nx");
    const TableauExport audit = exporterJournalAudit({e});
    EXPECT_EQ(audit.titre, "Journal d'audit");
    EXPECT_EQ(audit.entetes, (QStringList{"Date", "Module", "Action", "Sujet", "Utilisateur", "Motif", "Avant", "Après"}));
    ASSERT_EQ(audit.lignes.size(), 1);
    // The carriage return and line feed become a single " ; ", so the cell stays on one line. The
    // table keeps the "=" as it is; the apostrophe is added when the CSV is written.
    EXPECT_EQ(audit.lignes[0].at(6).toString(), "=1+1 ; x");
    EXPECT_EQ(audit.lignes[0].at(7).toString(), "statut : valide ; montant : 1500");
    const QString csv = QString::fromUtf8(genererCsvTableau(audit));
    EXPECT_TRUE(csv.contains(QStringLiteral("'=1+1 ; x"))) << csv.toStdString(); // the kit's guard against formulas

    const TableauExport sessions = exporterJournalSession(
        {{QStringLiteral("Awa"), QStringLiteral("2025-03-05 08:00:00"), std::nullopt, std::nullopt},
         {QStringLiteral("Issa"), QStringLiteral("2025-03-04 08:00:00"), QStringLiteral("2025-03-04 08:00:45"), 45}});
    EXPECT_EQ(sessions.titre, "Journal session");
    EXPECT_EQ(sessions.entetes, (QStringList{"Utilisateur", "Connexion", "Déconnexion", "Durée"}));
    // An open session leaves the logout cell empty and has a dash as duration. The moments are
    // exported as stored, not in the screen's day/month form.
    EXPECT_EQ(sessions.lignes[0], (QVariantList{"Awa", "2025-03-05 08:00:00", "", "—"}));
    EXPECT_EQ(sessions.lignes[1], (QVariantList{"Issa", "2025-03-04 08:00:00", "2025-03-04 08:00:45", "45 s"}));
    // Checks just that the workbook writer produces something from this table, not its content.
    EXPECT_FALSE(genererXlsxTableau(sessions).isEmpty());
}

// ------------------------------------------------------------ screen states

TEST(EtatJournalAuditTest, FiltreIntelligentEtAffichage)
{
    // A new state reports loading before anything is applied, so an empty journal is not announced
    // too early.
    EtatJournalAudit etat;
    EXPECT_EQ(etat.affichage(), AffichageJournal::chargement);
    ResultatRechercheAudit r;
    // "resto" appears once as a module, once as an action and once in an "after" text, which lets
    // the filters below show which fields they search.
    r.entrees = {entree(QStringLiteral("resto"), QStringLiteral("annulation")),
                 entree(QStringLiteral("stock"), QStringLiteral("resto"), QStringLiteral("libelle : Carton")),
                 entree(QStringLiteral("caisse"), QStringLiteral("creation"), QStringLiteral("note : livraison resto"))};
    r.modules = {"caisse", "resto", "stock"};
    r.utilisateurs = {{7, QStringLiteral("Tarvel")}};
    // An old error is set first, to show that applying results clears it.
    etat.erreur = QStringLiteral("Lecture impossible : ancienne");
    etat.appliquerResultatsAudit(r);
    EXPECT_TRUE(etat.chargement); // left to marquerChargementTermine
    EXPECT_FALSE(etat.erreur);
    EXPECT_EQ(etat.modules, r.modules);
    EXPECT_EQ(etat.affichage(), AffichageJournal::liste); // rows stay on screen while a reload runs
    etat.marquerChargementTermine();

    // Sets the filter and lists the modules of the rows that remain. The filter stays in the state
    // after the call, and the display checks below depend on that.
    auto modules = [&](const QString& filtre) {
        etat.filtreTexte = filtre;
        QStringList l;
        for (const EntreeAudit& e : etat.entreesFiltrees())
            l << e.module;
        return l;
    };
    // A field name before the colon limits the search to that field, so the row whose action is
    // "resto" is left out.
    EXPECT_EQ(modules(QStringLiteral("module:resto")), (QStringList{"resto"}));
    EXPECT_EQ(modules(QStringLiteral("resto")), (QStringList{"resto", "stock", "caisse"})); // also the after texts
    // Case is ignored: "carton" finds "Carton" in the "after" text.
    EXPECT_EQ(modules(QStringLiteral("carton")), (QStringList{"stock"}));
    // Terms add up and a minus sign excludes. The three rows share the user Tarvel, and removing
    // "stock" leaves two.
    EXPECT_EQ(modules(QStringLiteral("utilisateur:tarvel -module:stock")), (QStringList{"resto", "caisse"}));
    EXPECT_EQ(modules(QStringLiteral("introuvable")), QStringList());
    // Empty here means that the filter lets nothing through; the three rows are still loaded, as
    // the cleared filter shows next.
    EXPECT_EQ(etat.affichage(), AffichageJournal::vide);
    EXPECT_EQ(modules(QString()).size(), 3);

    etat.memoriserErreurLecture(std::make_exception_ptr(std::runtime_error("serveur parti")));
    EXPECT_EQ(etat.erreur, QStringLiteral("Lecture impossible : serveur parti"));
    // The error takes precedence over the rows still held by the state.
    EXPECT_EQ(etat.affichage(), AffichageJournal::erreur);
    // A business error gets the same opening words as a technical one.
    etat.memoriserErreurLecture(std::make_exception_ptr(ErreurMetier(QStringLiteral("Refusé."))));
    EXPECT_EQ(etat.erreur, QStringLiteral("Lecture impossible : Refusé."));

    etat.module = QStringLiteral("resto");
    etat.idUtilisateur = 7;
    etat.du = QStringLiteral("2025-03-01");
    // The criteria left unset come out as empty strings, and the limit of 1000 rows is part of the
    // request itself.
    const FiltresAudit f = etat.filtres();
    EXPECT_EQ(f.module, "resto");
    EXPECT_EQ(f.action, "");
    EXPECT_EQ(f.idUtilisateur, 7);
    EXPECT_EQ(f.premierJour, "2025-03-01");
    EXPECT_EQ(f.dernierJour, "");
    EXPECT_EQ(f.limite, 1000);
}

TEST(EtatJournalSessionTest, ChampJoursEtInterrupteur)
{
    EtatJournalSession etat;
    EXPECT_EQ(etat.affichage(), AffichageJournal::chargement);
    // The list of users is still to come until a result has brought one.
    EXPECT_TRUE(etat.utilisateursAVenir());
    DonneesJournalSession d;
    d.reglages = {true, 30};
    d.utilisateurs = QList<PaireIdLibelle>{{1, QStringLiteral("Awa")}};
    etat.appliquerDonneesJournalSession(d);
    etat.marquerChargementTermine();
    // The empty field takes the saved number of days, as text.
    EXPECT_EQ(etat.champJours, "30");
    EXPECT_TRUE(etat.purgeAutomatique);
    EXPECT_FALSE(etat.utilisateursAVenir());
    // Loading is over and no session was given, so the journal shows as empty.
    EXPECT_EQ(etat.affichage(), AffichageJournal::vide);

    // A typed value survives reloads; the switch follows the saved settings.
    etat.champJours = QStringLiteral("90");
    etat.purgeAutomatique = false;
    // An absent list means "keep the one you have", unlike an empty list; the size of 1 checked
    // below relies on this.
    d.utilisateurs.reset(); // not read again
    d.sessions = {{QStringLiteral("Awa"), QStringLiteral("2025-03-05 08:00:00"), std::nullopt, std::nullopt}};
    etat.appliquerDonneesJournalSession(d);
    EXPECT_EQ(etat.champJours, "90");
    EXPECT_TRUE(etat.purgeAutomatique);
    EXPECT_EQ(etat.utilisateurs.size(), 1);
    EXPECT_EQ(etat.affichage(), AffichageJournal::liste);
    // Clearing the field gives up the typed value, and the next reload fills in the saved 30
    // again.
    etat.champJours.clear();
    etat.appliquerDonneesJournalSession(d);
    EXPECT_EQ(etat.champJours, "30");
}

// ------------------------------------------------------------ database

TEST_F(ConsultationJournauxTest, RechercheParFiltresEtDroit)
{
    const qint64 awa = compte(QStringLiteral("awa"), QVariant(), QVariant(), QStringLiteral("ac"), QStringLiteral("Awa"));
    const qint64 issa = compte(QStringLiteral("issa"), QVariant(), QVariant(), QStringLiteral("ac"), QStringLiteral("Issa"));
    // The first two rows are one second apart across midnight, and the third is in the last second
    // of 5 March, so a day bound that is off by a second changes the results below.
    audit(QStringLiteral("stock"), QStringLiteral("creation"), awa, QStringLiteral("2025-03-03 23:59:59"));
    audit(QStringLiteral("stock"), QStringLiteral("suppression"), issa, QStringLiteral("2025-03-04 00:00:00"));
    audit(QStringLiteral("resto"), QStringLiteral("annulation"), awa, QStringLiteral("2025-03-05 23:59:59"));
    // A quote, a backslash, a colon and an emoji in one module name: the text must come back
    // unchanged from the table and work as a filter. The row has no user.
    audit(QStringLiteral("o'k \\ :x 😀"), QStringLiteral("creation"), QVariant(), QStringLiteral("2025-03-06 08:00:00"));

    FiltresAudit tout;
    // No right has been given yet. Had the search been allowed, the result would have been "ok"
    // instead of the refusal.
    EXPECT_EQ(resultat([&] { service.rechercherAudit(tout); return QStringLiteral("ok"); }), horsDroit);
    connecterAvec({QStringLiteral("audit.view")});

    const ResultatRechercheAudit r = service.rechercherAudit(tout);
    // Most recent first, which is the reverse of the insertion order above.
    EXPECT_EQ(modulesDe(r), (QStringList{"o'k \\ :x 😀/creation", "resto/annulation", "stock/suppression", "stock/creation"}));
    EXPECT_EQ(r.modules, (QStringList{"o'k \\ :x 😀", "resto", "stock"}));
    EXPECT_EQ(r.actions, (QStringList{"annulation", "creation", "suppression"}));
    EXPECT_EQ(r.utilisateurs.size(), 3);

    // Both day bounds are inclusive: from 4 March keeps the row at 00:00:00, and up to 5 March
    // keeps the one at 23:59:59. A first day after the last gives an empty result without an
    // error, and criteria combine, as with "stock" and Issa. The last module name contains quotes
    // and finds nothing, since it is compared as plain text.
    const std::pair<FiltresAudit, QStringList> cas[] = {
        {{.module = QStringLiteral("stock")}, {"stock/suppression", "stock/creation"}},
        {{.module = QStringLiteral("o'k \\ :x 😀")}, {"o'k \\ :x 😀/creation"}},
        {{.action = QStringLiteral("creation")}, {"o'k \\ :x 😀/creation", "stock/creation"}},
        {{.idUtilisateur = awa}, {"resto/annulation", "stock/creation"}},
        {{.premierJour = QStringLiteral("2025-03-04")}, {"o'k \\ :x 😀/creation", "resto/annulation", "stock/suppression"}},
        {{.dernierJour = QStringLiteral("2025-03-05")}, {"resto/annulation", "stock/suppression", "stock/creation"}},
        {{.premierJour = QStringLiteral("2025-03-04"), .dernierJour = QStringLiteral("2025-03-04")}, {"stock/suppression"}},
        {{.premierJour = QStringLiteral("2025-03-06"), .dernierJour = QStringLiteral("2025-03-01")}, {}},
        {{.module = QStringLiteral("stock"), .idUtilisateur = issa}, {"stock/suppression"}},
        {{.module = QStringLiteral("x' OR '1'='1")}, {}},
    };
    for (const auto& [f, attendu] : cas)
        EXPECT_EQ(modulesDe(service.rechercherAudit(f)), attendu) << f.module.toStdString() << f.premierJour.toStdString();

    // Refused in turn: another order of day and year, a day that does not exist, missing zeros,
    // text after the date, and a time after the date.
    for (const char* jour : {"05/03/2025", "2025-02-30", "2025-3-5", "2025-03-05' OR '1'='1", "2025-03-05 10:00"}) {
        EXPECT_EQ(resultat([&] { service.rechercherAudit({.premierJour = QString::fromUtf8(jour)}); return QStringLiteral("ok"); }),
                  "La date doit être au format AAAA-MM-JJ.") << jour;
        // The session journal applies the same rule to its last day, with the same message.
        EXPECT_EQ(resultat([&] { service.chargerJournalSession({.dernierJour = QString::fromUtf8(jour)}, false); return QStringLiteral("ok"); }),
                  "La date doit être au format AAAA-MM-JJ.") << jour;
    }
}

TEST_F(ConsultationJournauxTest, MilleEntreesAuPlusLesPlusRecentesDAbord)
{
    // Needs MariaDB, whose sequence tables supply the numbers 1 to 1005. NOW() has one value for
    // the whole statement, so these rows share their moment and the date alone cannot put "a1005"
    // first.
    base().executer(QStringLiteral("INSERT INTO audit_logs (module, action, created_at) "
                                   "SELECT 'stock', CONCAT('a', seq), NOW() FROM seq_1_to_1005"));
    connecterAvec({QStringLiteral("audit.view")});
    EtatJournalAudit etat;
    etat.appliquerResultatsAudit(service.rechercherAudit(etat.filtres()));
    ASSERT_EQ(etat.entrees.size(), 1000);
    EXPECT_EQ(etat.entrees.first().action, "a1005");
    // 1005 rows with a limit of 1000 leave out the five oldest, "a1" to "a5".
    EXPECT_EQ(etat.entrees.last().action, "a6");
    EXPECT_EQ(etat.actions.size(), 1005); // the choices cover the whole table
    etat.filtreTexte = QStringLiteral("action:a100");
    EXPECT_EQ(etat.entreesFiltrees().size(), 7); // a100 and a1000 to a1005, within the loaded rows
}

TEST_F(ConsultationJournauxTest, ReglagesPurgeEtVidageParLeService)
{
    connecterAvec({QStringLiteral("audit.view")});
    const qint64 awa = compte(QStringLiteral("awa"), QVariant(), QVariant(), QStringLiteral("ac"), QStringLiteral("Awa"));
    // Starts without a settings row, so that its creation by the first reading can be seen.
    base().executer(QStringLiteral("DELETE FROM session_journal_settings"));
    // One session of 40 days and one of 10 days for Awa, plus one from now under the id 999. The
    // purge and the emptying further down count on these ages.
    base().executer(QStringLiteral("INSERT INTO session_journaux (user_id, connecte_a, created_at) VALUES "
                                   "(:u, DATE_SUB(NOW(), INTERVAL 40 DAY), NOW()), (:u, DATE_SUB(NOW(), INTERVAL 10 DAY), NOW()), "
                                   "(999, NOW(), NOW())"),
                    {{"u", awa}});

    // The second argument asks for the list of users as well; with false, as below, the list comes
    // back absent.
    DonneesJournalSession d = service.chargerJournalSession({}, true);
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM session_journal_settings")), 1); // created on first use
    EXPECT_EQ(d.reglages.purgeApresJours, 90);
    EXPECT_FALSE(d.reglages.purgeAutomatique);
    EXPECT_EQ(d.sessions.size(), 3);
    ASSERT_TRUE(d.utilisateurs);
    EXPECT_EQ(d.utilisateurs->size(), 2);
    // Twenty days back lies between Awa's two sessions, so the 10-day one alone remains; the user
    // filter removes that of 999.
    d = service.chargerJournalSession({.idUtilisateur = awa, .premierJour = formaterJourIso(QDate::currentDate().addDays(-20))}, false);
    EXPECT_EQ(d.sessions.size(), 1);
    EXPECT_FALSE(d.utilisateurs);

    const QString refus = QStringLiteral("Le nombre de jours doit être un entier compris entre 1 et 3650.");
    const QString ok = QStringLiteral("Réglages du journal session enregistrés.");
    // The order matters: "30" is the last value accepted and is therefore the one read back and
    // used by the purge. The bounds 1 and 3650 are both allowed, blanks around the number are
    // ignored, and a number too large for a 64-bit integer is refused like any other bad entry.
    const std::pair<const char*, QString> champs[] = {
        {"", refus}, {"  ", refus}, {"abc", refus}, {"0", refus}, {"-5", refus}, {"3651", refus}, {"1.5", refus},
        {"30j", refus}, {"99999999999999999999", refus}, {" 3650 ", ok}, {"1", ok}, {"30", ok},
    };
    for (const auto& [champ, attendu] : champs)
        EXPECT_EQ(resultat([&] { return service.enregistrerReglages(QString::fromUtf8(champ), true); }), attendu) << champ;
    d = service.chargerJournalSession({}, false);
    EXPECT_EQ(d.reglages.purgeApresJours, 30);
    EXPECT_TRUE(d.reglages.purgeAutomatique);

    // With 30 days kept, only the 40-day session goes; the emptying that follows then finds the
    // two others.
    EXPECT_EQ(service.purgerJournalSession(), "Purge effectuée : 1 entrée(s) de plus de 30 jour(s) supprimée(s).");
    EXPECT_EQ(service.viderJournalSession(), "Journal vidé : 2 entrée(s) supprimée(s).");

    // From here nobody is logged in, and each of the four actions must refuse by itself.
    EtatSession::instance().definirUtilisateur(std::nullopt);
    for (const auto& action : std::initializer_list<std::function<QString()>>{
             [&] { service.chargerJournalSession({}, true); return QString(); },
             [&] { return service.enregistrerReglages(QStringLiteral("10"), false); },
             [&] { return service.purgerJournalSession(); },
             [&] { return service.viderJournalSession(); }})
        EXPECT_EQ(resultat(action), horsDroit);
    // Still 30 and not 10: the refused save left the settings untouched.
    EXPECT_EQ(nombre(QStringLiteral("SELECT purge_apres_jours FROM session_journal_settings")), 30);
}
