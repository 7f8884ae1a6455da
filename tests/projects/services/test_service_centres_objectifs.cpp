/*
 * Checks the rules for cost centres and objectives by calling their services and reading the
 * tables back with plain SQL. The services report success with a message and refuse by failing;
 * refus turns that failure into its text, so a test compares the wording and then checks what was
 * stored. Each fixture holds one service bound to the shared database, and connecterAvec or
 * connecterUtilisateur changes the session under it, so the order of these calls decides which
 * rights apply. Race tests build a separate service on the database handed to each workstation.
 */
#include "projects/services/service_budgets.h"
#include "projects/services/service_centres_couts.h"
#include "projects/services/service_objectifs.h"

#include "projects/outils_test_projets.h"

namespace {

class CentresCoutsTest : public BaseProjetsTest {
protected:
    ServiceCentresCouts service{base()};
    // Creates through the service, which returns a message and not an id, so the id is read back
    // by code. The code must not be in use yet, or the creation is refused.
    qint64 centre(const QString& code)
    {
        // An empty first argument creates a centre; passing an id updates that one.
        service.enregistrer({}, code, QStringLiteral("Centre ") + code, {}, {});
        return lireEntier(texte(QStringLiteral("SELECT id FROM centres_couts WHERE code = :c"), {{"c", code}}));
    }
};

TEST_F(CentresCoutsTest, SaisieEtSuppression)
{
    // 51 characters is one over the limit. A code of blanks gets the same message, because it is
    // trimmed before it is checked.
    EXPECT_EQ(refus([&] { service.enregistrer({}, QString(51, u'c'), QStringLiteral("L"), {}, {}); }),
              "Le code est obligatoire (50 caractères maximum).");
    EXPECT_EQ(refus([&] { service.enregistrer({}, QStringLiteral("   "), QStringLiteral("L"), {}, {}); }),
              "Le code est obligatoire (50 caractères maximum).");
    EXPECT_EQ(refus([&] { service.enregistrer({}, QStringLiteral("C"), QString(2001, u'l'), {}, {}); }),
              "Le libellé est obligatoire (255 caractères maximum).");
    EXPECT_EQ(refus([&] { service.enregistrer({}, QStringLiteral("C"), QStringLiteral("L"), {}, 999999); }), "Département introuvable.");
    // 52 characters pass here because the outer spaces are trimmed first, leaving exactly 50. The
    // blank description must end up as NULL, which the count further down relies on.
    EXPECT_EQ(service.enregistrer({}, QStringLiteral(" ") + QString(50, u'c') + QStringLiteral(" "), QStringLiteral(" L "),
                                  QStringLiteral("  "), {}),
              "Centre de coût créé.");
    const qint64 a = centre(QStringLiteral("A"));
    // The first centre already holds this code. The next call saves a centre under its own code,
    // so the duplicate check has to leave out the row being updated.
    EXPECT_EQ(refus([&] { service.enregistrer(a, QString(50, u'c'), QStringLiteral("L"), {}, {}); }), "Ce code existe déjà.");
    EXPECT_EQ(service.enregistrer(a, QStringLiteral("A"), QStringLiteral("l'atelier \\ :x 🧾"), QStringLiteral("d"), {}),
              "Centre de coût mis à jour.");
    // The quote, backslash, ":x" and emoji must come back unchanged: text that looks like a
    // placeholder is not bound, and four-byte characters survive.
    EXPECT_EQ(texte(QStringLiteral("SELECT libelle FROM centres_couts WHERE id = :i"), {{"i", a}}), "l'atelier \\ :x 🧾");
    // Only the centre saved with a blank description counts; the other one received "d" in the
    // update.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM centres_couts WHERE description IS NULL")), "1");
    // Used only by a soft-deleted budget: still in use.
    inserer(QStringLiteral("INSERT INTO budgets (libelle, type, annee, centre_cout_id, deleted_at) VALUES ('x', 'ventes', 2025, :c, NOW())"),
            {{"c", a}});
    EXPECT_EQ(refus([&] { service.supprimer(a); }),
              "Suppression impossible : ce centre de coût est utilisé (écritures, budgets ou dépenses de projet).");
    EXPECT_EQ(refus([&] { service.supprimer(999999); }), "Centre de coût introuvable.");
    // From here the session may only view, so both writes are refused on rights, even though
    // centre A exists.
    connecterAvec({"centres-couts.view"});
    EXPECT_EQ(refus([&] { service.enregistrer({}, QStringLiteral("Z"), QStringLiteral("Z"), {}, {}); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimer(a); }), refusDroit);
    // The 50-character centre and A: none of the refused calls added or removed a row.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM centres_couts")), "2");
}

TEST_F(CentresCoutsTest, PeriodesEtSuivi)
{
    const QDate jour(2024, 2, 10);
    // With both bounds empty the period is the whole month of the given day. February 2024 has 29
    // days, so the end cannot be a fixed day number.
    EXPECT_EQ(resoudrePeriodeSuivi({}, {}, jour), (std::pair<QString, QString>{"2024-02-01", "2024-02-29"}));
    // A date that does not exist is refused instead of falling back to the default month.
    EXPECT_EQ(refus([&] { resoudrePeriodeSuivi(QStringLiteral("2025-02-30"), {}); }), "Une date de la période est invalide (AAAA-MM-JJ).");
    const qint64 c = centre(QStringLiteral("C1"));
    const qint64 vide = centre(QStringLiteral("C2"));
    const qint64 inactif = centre(QStringLiteral("C3"));
    // Switched off directly in the table, so that its entry of 10 below shows whether inactive
    // centres are left out.
    base().executer(QStringLiteral("UPDATE centres_couts SET actif = 0 WHERE id = :i"), {{"i", inactif}});
    const qint64 compte = lireEntier(texte(QStringLiteral("SELECT id FROM plans_comptables WHERE numero_compte LIKE '6%' LIMIT 1")));
    const qint64 journal = lireEntier(texte(QStringLiteral("SELECT id FROM journaux LIMIT 1")));
    // Writes a validated entry straight into the table; only the centre, side, amount and date
    // vary.
    auto ecriture = [&](qint64 cc, const char* sens, double m, const char* date) {
        inserer(QStringLiteral("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, montant, "
                               "exercice_id, is_valide, centre_cout_id) VALUES (:j, 'P', :d, :c, :s, :m, :e, 1, :cc)"),
                {{"j", journal}, {"d", QString::fromLatin1(date)}, {"c", compte}, {"s", QString::fromLatin1(sens)}, {"m", m},
                 {"e", idExercice}, {"cc", cc}});
    };
    // The two March entries lie exactly on the bounds used below, so both ends must be included:
    // 250 debit less 50 credit gives 200. The 999 of 1 April stays out.
    ecriture(c, "debit", 250, "2025-03-20");
    ecriture(c, "credit", 50, "2025-03-10");
    ecriture(c, "debit", 999, "2025-04-01");
    ecriture(inactif, "debit", 10, "2025-03-15");
    // Without a month the column is stored as NULL, which makes the budget one for the whole year.
    auto budget = [&](qint64 cc, std::optional<int> mois, double m) {
        inserer(QStringLiteral("INSERT INTO budgets (libelle, type, annee, mois, montant_prevu, centre_cout_id) VALUES ('b', 'charges', 2025, :m, :p, :c)"),
                {{"m", mois ? QVariant(*mois) : QVariant()}, {"p", m}, {"c", cc}});
    };
    // For a period within March, the March budget of 100 and the yearly one of 200 both count in
    // full, giving 300. The yearly amount is not divided by twelve, and the 5000 of February is
    // ignored.
    budget(c, 3, 100);
    budget(c, {}, 200);
    budget(c, 2, 5000);
    const ResultatSuiviCentresCouts r = service.chargerSuivi(QStringLiteral("2025-03-10"), QStringLiteral("2025-03-20"));
    // C1 and C2 are listed, the second despite having no entries; the inactive C3 is not.
    ASSERT_EQ(r.lignes.size(), 2);
    const SuiviCentreCout& l = r.lignes.first();
    EXPECT_EQ(l.id, c);
    EXPECT_DOUBLE_EQ(l.realise, 200);
    EXPECT_EQ(l.nombreEcritures, 2);
    EXPECT_DOUBLE_EQ(l.budget, 300);
    // 200 / 300 is 66.67 %, rounded to one decimal.
    EXPECT_EQ(l.taux(), 66.7);
    // With no budget there is nothing to divide by, so the rate is absent rather than 0.
    EXPECT_EQ(r.lignes.at(1).taux(), std::nullopt);
    EXPECT_EQ(r.lignes.at(1).id, vide);
    EXPECT_EQ(service.listerEcritures(c, QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31")).size(), 2);
}

TEST_F(CentresCoutsTest, CoursesCodeEtSuppression)
{
    // Both workstations create the same code at once. Exactly one must get the duplicate message,
    // so a check made before the insert is not enough by itself.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        return ServiceCentresCouts(b).enregistrer({}, QStringLiteral("DOUBLE"), QStringLiteral("L"), {}, {});
    });
    EXPECT_EQ(r.count(QStringLiteral("Ce code existe déjà.")), 1) << r.join(" | ").toStdString();
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM centres_couts WHERE code = 'DOUBLE'")), "1");
    // A centre deleted while a budget takes it: one of the two is refused, never a budget on a missing centre.
    const qint64 c = centre(QStringLiteral("PRIS"));
    const QStringList s = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        // Gives the two concurrent calls different roles: the first to arrive deletes, the second
        // creates a budget. It is atomic because both may increment it together, and two calls per
        // run leave it even for a repeated run.
        static std::atomic<int> n{0};
        if (n++ % 2 == 0) {
            return ServiceCentresCouts(b).supprimer(c);
        } else {
            SaisieBudget sb = SaisieBudget::nouvelle();
            sb.libelle = QStringLiteral("Sur centre");
            sb.type = QStringLiteral("ventes");
            sb.centreCoutId = c;
            return ServiceBudgets(b).creer(sb);
        }
    });
    // An empty text means success, so exactly one of the two operations went through, whichever
    // came first.
    EXPECT_EQ(s.count(QString()), 1) << s.join(" | ").toStdString();
    // The left join keeps budgets whose centre is gone; one such row would mean that both
    // operations had succeeded.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM budgets b LEFT JOIN centres_couts c ON c.id = b.centre_cout_id "
                                   "WHERE b.centre_cout_id IS NOT NULL AND c.id IS NULL")),
              "0");
}

class ObjectifsTest : public BaseProjetsTest {
protected:
    ServiceObjectifs service{base()};
    // A valid entry that tests alter one field at a time, so a refusal can only come from the
    // altered field.
    SaisieObjectif saisie(double montant = 100000)
    {
        SaisieObjectif s;
        s.libelle = QStringLiteral("CA mensuel");
        s.type = QStringLiteral("vente");
        s.periode = QStringLiteral("mensuel");
        s.annee = annee();
        s.montantObjectif = montant;
        return s;
    }
    qint64 etape(qint64 o, int niveau)
    {
        // Four backslashes in the source become two in the SQL text, which MySQL reads as one:
        // App\Models\Objectif. MAX(id) takes the latest step when a level has several.
        return lireEntier(texte(QStringLiteral("SELECT MAX(id) FROM rh_approbations WHERE approbable_id = :o AND niveau = :n "
                                               "AND approbable_type = 'App\\\\Models\\\\Objectif'"),
                                {{"o", o}, {"n", niveau}}));
    }
};

TEST_F(ObjectifsTest, PeriodesEtTaux)
{
    const QDate dimanche(2025, 5, 18);
    struct Cas { QString per; int an; std::optional<int> m; QString du, au; };
    // Month 5 falls in the April to June quarter and month 12 in the last one. The weekly case
    // ignores year 2020 and month 3 and takes Monday to Sunday around the reference day, a Sunday;
    // the yearly case ignores its month. Year 0 without a month falls back to the reference day's
    // own month.
    const Cas cas[] = {{"mensuel", 2024, 2, "2024-02-01", "2024-02-29"},   {"trimestriel", 2025, 5, "2025-04-01", "2025-06-30"},
                       {"trimestriel", 2025, 12, "2025-10-01", "2025-12-31"}, {"semestriel", 2025, 7, "2025-07-01", "2025-12-31"},
                       {"hebdomadaire", 2020, 3, "2025-05-12", "2025-05-18"}, {"annuel", 2025, 3, "2025-01-01", "2025-12-31"},
                       {"mensuel", 0, {}, "2025-05-01", "2025-05-31"}};
    for (const Cas& c : cas) {
        const auto [du, au] = calculerPeriodeObjectif(c.per, c.an, c.m, dimanche);
        EXPECT_EQ(du + u' ' + au, c.du + u' ' + c.au) << c.per.toStdString();
    }
    struct Taux { double realise, cible, taux; };
    // 1 / 3 gives 33.3 after rounding to one decimal, and a target of 0 gives 0 instead of a
    // division by zero.
    for (const Taux& t : {Taux{50, 200, 25.0}, Taux{1, 3, 33.3}, Taux{85000, 100000, 85.0}, Taux{10, 0, 0}}) {
        // Both tables are emptied in each round: the total achieved must come from one sale alone,
        // and first() must return the objective just created.
        base().executer(QStringLiteral("DELETE FROM objectifs"));
        base().executer(QStringLiteral("DELETE FROM ventes"));
        insererVente(QStringLiteral("especes"), t.realise);
        service.creer(saisie(t.cible));
        EXPECT_DOUBLE_EQ(service.lister().first().taux, t.taux);
    }
}

TEST_F(ObjectifsTest, SaisieRefusee)
{
    // Applies one change to a valid entry and returns the refusal text of the creation.
    auto avec = [&](auto f) { SaisieObjectif s = saisie(); f(s); return refus([&] { service.creer(s); }); };
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.libelle = QStringLiteral(" "); }), "Le libellé est requis.");
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.libelle = QString(2001, u'x'); }), "Le libellé est trop long (255 caractères maximum).");
    // The type must match exactly: "vente" is accepted, the plural is not.
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.type = QStringLiteral("ventes"); }), "Le type d'objectif est invalide.");
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.periode = QStringLiteral(""); }), "La période est invalide.");
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.mois = 0; }), "Le mois doit être compris entre 1 et 12.");
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.annee.reset(); }), "L'année doit être comprise entre 2000 et 2100.");
    // Unreadable text must not pass as an amount of 0; it is refused with the message for negative
    // amounts.
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.montantObjectif = lireDecimalSaisi(QStringLiteral("abc")); }),
              "Le montant de l'objectif ne peut pas être négatif.");
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.montantObjectif = 1e17; }),
              "Le montant de l'objectif dépasse la valeur maximale autorisée (9999999999999999,99).");
    // The comma is read as a decimal point, so this is 100.5, just over the limit. The limit
    // itself, 100, is accepted below.
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.seuilAlerte = lireDecimalSaisi(QStringLiteral("100,5")); }),
              "Le seuil d'alerte doit être compris entre 0 et 100.");
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.statut = QStringLiteral("x"); }), "Le statut est invalide.");
    EXPECT_EQ(avec([](SaisieObjectif& s) { s.projetId = 999999; }), "Projet introuvable.");
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM objectifs")), "0");
    // The space separates thousands and the comma marks decimals, giving 1000.5.
    SaisieObjectif s = saisie(lireDecimalSaisi(QStringLiteral("1 000,50")));
    s.libelle = QStringLiteral("l'objectif \"x\" \\ :x 🧾");
    s.seuilAlerte = 100;
    const qint64 id = service.creer(s);
    const Objectif o = service.lister().first();
    EXPECT_EQ(o.libelle, s.libelle);
    EXPECT_DOUBLE_EQ(o.montantObjectif, 1000.5);
    EXPECT_DOUBLE_EQ(o.seuilAlerte, 100);
    // With the view right alone, all five write operations are refused. The row is then read again
    // to show that its label and draft status did not move.
    connecterAvec({"objectifs.view"});
    EXPECT_EQ(refus([&] { service.creer(saisie()); }), refusDroit);
    EXPECT_EQ(refus([&] { service.modifier(id, saisie()); }), refusDroit);
    EXPECT_EQ(refus([&] { service.supprimer(id); }), refusDroit);
    EXPECT_EQ(refus([&] { service.soumettre(id); }), refusDroit);
    EXPECT_EQ(refus([&] { service.demanderAjustement(id, QStringLiteral("assez long")); }), refusDroit);
    EXPECT_EQ(texte(QStringLiteral("SELECT libelle FROM objectifs")), s.libelle);
    EXPECT_EQ(texte(QStringLiteral("SELECT statut_approbation FROM objectifs")), "brouillon");
}

TEST_F(ObjectifsTest, CircuitDeuxRoles)
{
    // Sets up two levels in order, rh then direction.
    circuit(QStringLiteral("objectif"), {"rh", "direction"});
    const qint64 id = service.creer(saisie());
    // The same reason text is used, but the objective is still a draft, so its status causes the
    // refusal.
    EXPECT_EQ(refus([&] { service.demanderAjustement(id, QStringLiteral("assez long")); }),
              "Un ajustement ne peut être demandé que pour un objectif soumis ou en étude.");
    EXPECT_EQ(service.soumettre(id), "Objectif « CA mensuel » soumis à validation.");
    EXPECT_EQ(refus([&] { service.soumettre(id); }), "Cet objectif n'est plus modifiable/soumissible dans son statut actuel.");
    connecterAvec({"objectifs.approbations.rh", "objectifs.approbations.direction"});
    // Although this session holds both approval rights, one step is open at a time: level 2
    // appears only once level 1 is decided.
    ASSERT_EQ(service.listerEtapesADecider().size(), 1);
    EXPECT_EQ(service.deciderEtape(etape(id, 1), true, {}), "Étape validée : objectif en étude.");
    EXPECT_EQ(service.listerEtapesADecider().size(), 1);
    EXPECT_EQ(service.deciderEtape(etape(id, 2), true, {}), "Étape validée : objectif validé.");
    // A step belonging to a budget, inserted directly. Without a check of the step's type, this
    // service would decide on another kind of record.
    const qint64 budget = inserer(QStringLiteral("INSERT INTO rh_approbations (approbable_type, approbable_id, niveau, statut) "
                                                 "VALUES ('App\\\\Models\\\\Budget', 1, 1, 'en_attente')"));
    EXPECT_EQ(refus([&] { service.deciderEtape(budget, true, {}); }), "Cette étape ne concerne pas un objectif.");
    // Deleting an objective takes its pending steps with it.
    connecterAvec(droitsBudgets);
    const qint64 autre = service.creer(saisie());
    service.soumettre(autre);
    EXPECT_EQ(service.supprimer(autre), "Objectif supprimé.");
    // Matching the end of the type name avoids the backslash escaping needed for an exact
    // comparison.
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM rh_approbations WHERE approbable_id = :i AND approbable_type LIKE '%Objectif'"),
                    {{"i", autre}}),
              "0");
}

TEST_F(ObjectifsTest, ResponsableSeulementChefDuDepartement)
{
    // Links an employee to user 7 and then makes that employee head of the department, which
    // decides who receives the step.
    const qint64 chef = employeUtilisateur(7);
    SaisieObjectif s = saisie();
    s.departementId = departement(QStringLiteral("Commercial"), chef);
    const qint64 id = service.creer(s);
    service.soumettre(id);
    // Even system.all does not show the step to user 8, who is not the head. User 7 sees and
    // decides it with no rights at all.
    connecterUtilisateur(8, {"system.all"});
    EXPECT_TRUE(service.listerEtapesADecider().isEmpty());
    connecterUtilisateur(7, {});
    ASSERT_EQ(service.listerEtapesADecider().size(), 1);
    // A refusal is accepted without a reason; the blank comment is stored as NULL.
    EXPECT_EQ(service.deciderEtape(etape(id, 1), false, QStringLiteral("   ")), "Étape refusée : objectif refusé.");
    EXPECT_EQ(texte(QStringLiteral("SELECT commentaire IS NULL FROM rh_approbations WHERE id = :i"), {{"i", etape(id, 1)}}), "1");
}

} // namespace
