/*
 * Exercises the rental services against the test database and checks what a lease leaves behind:
 * invoices, instalments, deposit refunds, accounting lines, audit entries, contracts and
 * inspection records. A test creates a lease with location(), brings its rows to the needed state
 * through the service or plain SQL, then compares both the French message and the stored rows.
 * refus() yields the text of a refusal, or an empty string when the call went through. Two tests
 * also run concurrent workstations on one lease, where a single termination may succeed.
 */
#include "realestate/base_loyers_test.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_recouvrement.h"

namespace {

class SuiviLocationsTest : public BaseLoyersTest {
protected:
    // Packs status, refunded deposit and reason for withholding into one string, such as
    // "resilie|60000.00|Peinture". CONCAT returns NULL as soon as one argument is NULL, hence the
    // COALESCE around both nullable columns.
    QString etatLocation(qint64 l)
    {
        return texte("SELECT CONCAT(statut, '|', COALESCE(depot_garantie_restitue, 'NULL'), '|', COALESCE(depot_garantie_retenue_motif, "
                     "'NULL')) FROM im_locations WHERE id = :i",
                     {{"i", l}});
    }
};

// A lease invoice paid in full stays paid when the deposit is given back at termination; rent given back beyond
// the deposit reopens it.
TEST_F(SuiviLocationsTest, FactureDeLoyerApresRestitutionDeCaution)
{
    // loyerRendu is rent refunded on top of the deposit, and statut is the invoice status expected
    // at the end.
    struct Cas {
        double caution, loyerRendu;
        QString statut;
    };
    // In the third case 200000 comes in, 100000 goes back as deposit and 30000 as rent. That
    // leaves 70000 against an invoice of 100000, so it is open again. In the first case the
    // remaining 100000 still covers it.
    const QList<Cas> cas{{100000, 0, "payee"}, {0, 0, "payee"}, {100000, 30000, "emise"}};
    for (const Cas& c : cas) {
        const qint64 l = location();
        if (c.caution > 0)
            locations.encaisserCaution(l, "especes", std::nullopt, c.caution);
        // The invoice is issued before the rent is collected, so the check below also proves that
        // a later payment settles an existing invoice.
        const qint64 f = locations.facturerLocation(l, "facture", std::nullopt, 100000);
        locations.encaisserEcheance(l, std::nullopt, "especes", std::nullopt, 100000);
        EXPECT_EQ(texte("SELECT statut FROM im_factures WHERE id = :f", {{"f", f}}), "payee");
        // The first 18 characters are exactly "Location résiliée."; a note on the accounting of
        // the refund may follow and is irrelevant here.
        EXPECT_EQ(locations.resilierLocation(l, "Fin", std::nullopt, std::nullopt).left(18), "Location résiliée.");
        base().transaction([&](ConnexionTransaction& cx) {
            if (c.loyerRendu > 0)
                ServiceLocations::enregistrerPaiement(cx, l, "remboursement", "especes", std::nullopt, c.loyerRendu, utilisateurActuel());
            // Runs in every case, even with no rent refunded: the status is recomputed after the
            // deposit has gone back, inside the transaction that holds the refund, so it takes
            // that payment into account.
            actualiserStatutFacturesLiees(cx, "location", l);
        });
        EXPECT_EQ(texte("SELECT statut FROM im_factures WHERE id = :f", {{"f", f}}), c.statut) << c.caution << " " << c.loyerRendu;
    }
}

TEST_F(SuiviLocationsTest, Resiliation)
{
    // An empty restitue means the caller gave no amount, which differs from 0. message holds
    // either the success text or the refusal, and remboursement is the refund payment's amount,
    // empty when no such row may exist.
    struct Cas {
        double caution;
        std::optional<double> restitue;
        QString retenue, message, etat, remboursement;
    };
    // With no amount given, the whole deposit goes back. Giving back less requires a reason, and "
    // " counts as none because the text is trimmed. An explicit 0 stores 0.00 but creates no
    // payment, while a lease without deposit keeps NULL. Refused cases must leave the lease at
    // actif|NULL|NULL.
    const QList<Cas> cas{
        {100000, std::nullopt, "", "Location résiliée.", "resilie|100000.00|NULL", "100000.00"},
        {100000, 60000, " ", "Un motif est obligatoire pour toute retenue sur la caution.", "actif|NULL|NULL", ""},
        {100000, 60000, " Peinture ", "Location résiliée.", "resilie|60000.00|Peinture", "60000.00"},
        {100000, 0, "Dégâts", "Location résiliée.", "resilie|0.00|Dégâts", ""},
        {0, std::nullopt, "", "Location résiliée.", "resilie|NULL|NULL", ""},
        {0, 10, "", "Le montant restitué ne peut pas dépasser la caution réellement encaissée.", "actif|NULL|NULL", ""},
        {100000, -1, "", "Le montant restitué ne peut pas être négatif.", "actif|NULL|NULL", ""},
    };
    for (const Cas& c : cas) {
        const qint64 l = location();
        if (c.caution > 0)
            locations.encaisserCaution(l, "especes", std::nullopt, c.caution);
        // On success the inner comparison checks the message and m stays empty. On refusal the
        // call is left before that comparison, so the text is compared just below instead.
        const QString m = refus([&] { EXPECT_EQ(locations.resilierLocation(l, " Départ ", c.restitue, c.retenue), c.message); });
        if (!m.isEmpty()) {
            EXPECT_EQ(m, c.message);
        }
        EXPECT_EQ(etatLocation(l), c.etat) << c.message.toStdString();
        // Comes back empty when there is no refund row, which is what the refused, zero and
        // no-deposit cases expect.
        const QString rb = texte("SELECT montant FROM im_paiements WHERE payable_id = :l AND type = 'remboursement'", {{"l", l}});
        EXPECT_EQ(rb, c.remboursement);
        if (!rb.isEmpty()) {
            const qint64 p = lireEntier(texte("SELECT id FROM im_paiements WHERE payable_id = :l AND type = 'remboursement'", {{"l", l}}));
            // The refund is posted as one debit and one credit, both for the amount of the
            // payment, so a partial refund of 60000 must not post the full 100000.
            EXPECT_EQ(lignes("ImPaiement", p), (QStringList{"165000 debit " + rb, "530000 credit " + rb}));
        }
    }
    // Withheld is collected minus refunded: 100000 - 60000 = 40000. Searching for 'Peinture'
    // without its surrounding spaces also shows that the audit entry holds the trimmed reason.
    EXPECT_EQ(texte("SELECT JSON_VALUE(donnees_apres, '$.montant_retenu') FROM audit_logs WHERE action = 'caution_restituee' AND "
                    "motif = 'Peinture'"),
              "40000");
    EXPECT_EQ(refus([&] { locations.resilierLocation(location(), "  ", std::nullopt, std::nullopt); }),
              "Le motif de résiliation est requis.");

    // The 10 June: 'a_venir' after the day go, the rest stay; a second active lease keeps the property occupied.
    const qint64 l = location();
    // Instalment 1 falls due today, 2 tomorrow and the others in five days; 3 is partly paid and 4
    // late. This separates the two conditions for deletion, the date and the status.
    base().executer("UPDATE im_echeances_loyer SET date_echeance = CASE numero_echeance WHEN 1 THEN CURDATE() WHEN 2 THEN "
                    "CURDATE() + INTERVAL 1 DAY ELSE CURDATE() + INTERVAL 5 DAY END, statut = CASE numero_echeance WHEN 3 THEN "
                    "'partielle' WHEN 4 THEN 'en_retard' ELSE 'a_venir' END WHERE location_id = :l",
                    {{"l", l}});
    const qint64 b = lireEntier(texte("SELECT bien_id FROM im_locations WHERE id = :l", {{"l", l}}));
    inserer("INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut, statut) VALUES ('X-2', 1, :b, CURDATE(), 'actif')",
            {{"b", b}});
    EXPECT_EQ(locations.resilierLocation(l, "Fin", std::nullopt, std::nullopt), "Location résiliée.");
    // Number 1 stays because today is not after today, 3 and 4 because they are no longer
    // 'a_venir' despite their future date. Number 2 and those from 5 on meet both conditions and
    // go.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero_echeance ORDER BY numero_echeance) FROM im_echeances_loyer WHERE location_id = :l",
                    {{"l", l}}),
              "1,3,4");
    EXPECT_EQ(texte("SELECT statut FROM im_biens WHERE id = :b", {{"b", b}}), "occupe");
    // Terminated twice at once: one wins.
    const qint64 l2 = location();
    // Both stations terminate the same lease; the body returns an empty string for the one that
    // succeeds, and the other reports its refusal.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
        ServiceLocations(bd).resilierLocation(l2, "Fin", std::nullopt, std::nullopt);
        return QString();
    });
    // Which station wins is not fixed. Sorting puts the empty string first, so the comparison does
    // not depend on it.
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Cette location n'est pas active."}));
    // This lease was the only active one on its property, so termination frees it, unlike the
    // property above with its second lease.
    EXPECT_EQ(texte("SELECT statut FROM im_biens WHERE id = (SELECT bien_id FROM im_locations WHERE id = :l)", {{"l", l2}}), "disponible");
}

// The instalments still to come go with the termination, but one that a collection record names stays: the reminder, the
// promise or the plan keeps what it was made for.
TEST_F(SuiviLocationsTest, ResiliationGardeLesEcheancesNommees)
{
    ServiceRecouvrement recouvrement(base());
    const qint64 l = location();
    // Puts each instalment in the future, unpaid and 'a_venir', number n due in n days. By date
    // and status they could all be deleted, so whatever survives does so because a record names
    // it.
    base().executer("UPDATE im_echeances_loyer SET statut = 'a_venir', montant_paye = 0, date_echeance = CURDATE() + INTERVAL "
                    "numero_echeance DAY WHERE location_id = :l",
                    {{"l", l}});
    // Three instalments get a record below. Without a fourth that has none, the final "1,2,3"
    // would not show that termination deletes anything.
    ASSERT_GE(lireEntier(texte("SELECT COUNT(*) FROM im_echeances_loyer WHERE location_id = :l", {{"l", l}})), 4);
    const QString demain = texte("SELECT CURDATE() + INTERVAL 1 DAY");
    // One kind of record per instalment: a reminder on 1, a promise on 2, a payment plan on 3.
    // Each link must protect its instalment by itself.
    recouvrement.enregistrerRelance(echeance(l, 1), "sms", std::nullopt);
    recouvrement.enregistrerPromesse(echeance(l, 2), std::nullopt, demain, 1000);
    recouvrement.creerPlanPaiement(echeance(l, 3), demain, std::nullopt, 2);
    EXPECT_EQ(locations.resilierLocation(l, "Fin", std::nullopt, std::nullopt), "Location résiliée.");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(numero_echeance ORDER BY numero_echeance) FROM im_echeances_loyer WHERE location_id = :l",
                    {{"l", l}}),
              "1,2,3");
    // Counts records whose instalment no longer exists: the left join keeps them with an empty
    // e.id. The table name goes in through arg() because SQL parameters can't stand for
    // identifiers.
    for (const char* t : {"im_relances", "im_promesses_paiement", "im_plans_paiement"})
        EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM %1 x LEFT JOIN im_echeances_loyer e ON e.id = x.echeance_id WHERE e.id IS NULL")
                            .arg(QString::fromLatin1(t))),
                  "0")
            << t;
}

// Eight workstations at once: four terminate the lease while four record a reminder on an instalment to come. One
// termination; no reminder names an instalment that is gone, and the instalments to come that stay are those a
// reminder names.
TEST_F(SuiviLocationsTest, ResiliationPendantLesRelances)
{
    // The interleaving differs from run to run, so the race is repeated four times, each on a
    // fresh lease.
    for (int tour = 0; tour < 4; ++tour) {
        const qint64 l = location();
        base().executer("UPDATE im_echeances_loyer SET statut = 'a_venir', montant_paye = 0, date_echeance = CURDATE() + INTERVAL "
                        "numero_echeance DAY WHERE location_id = :l",
                        {{"l", l}});
        // The ids are read before the race, since a termination may delete the rows while the
        // reminders are still being recorded.
        QList<qint64> echeances;
        for (int n = 1; n <= 4; ++n)
            echeances << echeance(l, n);
        // Stations 0 to 3 terminate, stations 4 to 7 each remind about a different one of the
        // first four instalments, station 4 taking echeances[0].
        const QStringList r = course(8, [&](BaseDonnees& b, int i) {
            if (i < 4)
                ServiceLocations(b).resilierLocation(l, "Fin", std::nullopt, std::nullopt);
            else
                ServiceRecouvrement(b).enregistrerRelance(echeances[i - 4], "sms", std::nullopt);
        });
        SCOPED_TRACE(tour);
        // Only the first four results are checked. A reminder may succeed or be refused depending
        // on whether it comes before or after the deletion, and both are valid as long as the rows
        // agree.
        EXPECT_EQ(r.mid(0, 4).count(QString()), 1) << r.join(u'\n').toStdString();
        EXPECT_EQ(r.mid(0, 4).count("Cette location n'est pas active."), 3) << r.join(u'\n').toStdString();
        EXPECT_EQ(texte("SELECT COUNT(*) FROM im_relances x LEFT JOIN im_echeances_loyer e ON e.id = x.echeance_id WHERE e.id IS NULL"), "0");
        // Every instalment was deletable, so one that is still there without a reminder would mean
        // the termination skipped it. If the reminders on 1 and 2 get in first, exactly 1 and 2
        // remain.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM im_echeances_loyer e WHERE e.location_id = :l AND NOT EXISTS (SELECT 1 FROM im_relances x "
                        "WHERE x.echeance_id = e.id)",
                        {{"l", l}}),
                  "0");
    }
}

TEST_F(SuiviLocationsTest, RestitutionSansExercice)
{
    const qint64 l = location();
    locations.encaisserCaution(l, "especes", std::nullopt, 5000);
    // Removed after the deposit was collected, so that only the refund meets an empty table of
    // accounting years.
    base().executer("DELETE FROM exercices_comptables");
    // The failed posting does not cancel the termination: the lease ends and the message carries
    // the reason in brackets. The whole text is compared here, not just its start.
    EXPECT_EQ(locations.resilierLocation(l, "Fin", std::nullopt, std::nullopt),
              "Location résiliée. (comptabilisation de la restitution non effectuée : Aucun exercice comptable ne couvre la date du "
              "jour.)");
}

TEST_F(SuiviLocationsTest, CategorieContratEtEtatsDesLieux)
{
    const qint64 l = location();
    // 101 characters is one past the limit.
    EXPECT_EQ(refus([&] { locations.changerCategorieTarifaire(l, QString(101, u'c')); }),
              "La catégorie est trop longue (100 caractères maximum).");
    EXPECT_EQ(locations.changerCategorieTarifaire(l, " VIP "), "Catégorie tarifaire du client mise à jour.");
    // A small payment between the two category changes; the profile read below must still hold its
    // score of 95 after the category is cleared.
    locations.encaisserEcheance(l, echeance(l, 1), "especes", std::nullopt, 10);
    locations.changerCategorieTarifaire(l, "  ");
    // A blank category is stored as NULL, not as an empty string. The query has no filter because
    // a single profile is expected.
    EXPECT_EQ(texte("SELECT CONCAT(COALESCE(categorie_tarifaire, 'NULL'), ' ', score_solvabilite) FROM im_clients_profils"), "NULL 95");
    EXPECT_EQ(refus([&] { locations.changerCategorieTarifaire(l + 99, "x"); }), "Location introuvable.");

    // The accented word is refused: the accepted codes are plain, such as signe and envoye.
    EXPECT_EQ(refus([&] { locations.changerStatutSignature(l, "signé"); }), "Le statut de signature est invalide.");
    EXPECT_EQ(locations.changerStatutSignature(l, "signe"), "Statut du contrat mis à jour.");
    // Pins the signing time to a known past value, so the next check can tell that going back to
    // "envoye" leaves it untouched.
    base().executer("UPDATE im_contrats SET signe_le = '2020-01-01 10:00:00'");
    locations.changerStatutSignature(l, "envoye");
    EXPECT_EQ(texte("SELECT CONCAT(statut_signature, ' ', signe_le) FROM im_contrats"), "envoye 2020-01-01 10:00:00");
    // From here on the lease has no contract, which the detail read further down relies on too.
    base().executer("DELETE FROM im_contrats");
    EXPECT_EQ(refus([&] { locations.changerStatutSignature(l, "signe"); }), "Aucun contrat généré pour cette location.");

    // Each call breaks one rule. The type must match exactly, without capital or accent;
    // 2025-02-30 is well formed but not a real day; 2001 characters is one too many.
    const QList<QPair<std::function<void()>, QString>> cas{
        {[&] { locations.creerEtatDesLieux(l, "Entree", std::nullopt, std::nullopt); }, "Type d'état des lieux invalide."},
        {[&] { locations.creerEtatDesLieux(l, "entrée", std::nullopt, std::nullopt); }, "Type d'état des lieux invalide."},
        {[&] { locations.creerEtatDesLieux(l, "sortie", "2025-02-30", std::nullopt); }, "La date est invalide (AAAA-MM-JJ)."},
        {[&] { locations.creerEtatDesLieux(l, "sortie", std::nullopt, QString(2001, u'n')); },
         "Les notes sont trop longues (2000 caractères maximum)."},
        {[&] { locations.creerEtatDesLieux(l + 99, "sortie", std::nullopt, std::nullopt); }, "Location introuvable."},
    };
    for (const auto& [f, m] : cas)
        EXPECT_EQ(refus(f), m);
    // A blank date becomes today's, the notes are trimmed and the inspection starts as a draft,
    // the state in which lines can still be added.
    const qint64 e = locations.creerEtatDesLieux(l, "entree", "  ", " Bon état ");
    EXPECT_EQ(texte("SELECT CONCAT(date_etat = CURDATE(), ' ', statut, ' ', notes_generales) FROM im_etats_des_lieux"), "1 brouillon Bon état");
    const QString p100(100, u'p');
    // p100 + " " is refused although its trimmed form has 100 characters, so the length is
    // measured before trimming. p100 alone is accepted further down. "HS" fails because the code
    // is hors_service.
    const QList<QPair<std::function<void()>, QString>> lignesRefusees{
        {[&] { locations.ajouterLigneEtatDesLieux(e, "Mur", "bon", std::nullopt, p100 + " "); }, "La pièce est requise (100 caractères maximum)."},
        {[&] { locations.ajouterLigneEtatDesLieux(e, "Mur", "bon", std::nullopt, "   "); }, "La pièce est requise (100 caractères maximum)."},
        {[&] { locations.ajouterLigneEtatDesLieux(e, QString(151, u'e'), "bon", std::nullopt, "Salon"); }, "L'élément est requis (150 caractères maximum)."},
        {[&] { locations.ajouterLigneEtatDesLieux(e, "Mur", "HS", std::nullopt, "Salon"); }, "État invalide."},
        {[&] { locations.ajouterLigneEtatDesLieux(e, "Mur", "bon", QString(501, u'o'), "Salon"); }, "Les observations sont trop longues (500 caractères maximum)."},
    };
    for (const auto& [f, m] : lignesRefusees)
        EXPECT_EQ(refus(f), m);
    // Must come before the first line is added: an inspection with no lines can't be validated.
    EXPECT_EQ(refus([&] { locations.validerEtatDesLieux(e); }), "Ajoutez au moins une ligne avant de valider.");
    EXPECT_EQ(locations.ajouterLigneEtatDesLieux(e, " Mur ", "hors_service", "  ", p100), "Ligne ajoutée.");
    locations.ajouterLigneEtatDesLieux(e, "Sol", "bon", "rayé", "Salon");
    // Both rows are kept in memory because their ids are needed later, once for a deletion that
    // works and once for one that is refused.
    const auto [etat, lignesEtat] = locations.chargerEtatDesLieux(e);
    ASSERT_EQ(lignesEtat.size(), 2);
    EXPECT_EQ(lignesEtat[0][u"element"], "Mur");
    EXPECT_TRUE(lignesEtat[0].estNul(u"observations"));
    // Leaves one line, the minimum that validation asks for.
    EXPECT_EQ(locations.supprimerLigneEtatDesLieux(lireEntier(lignesEtat[1][u"id"])), "Ligne supprimée.");
    EXPECT_EQ(locations.validerEtatDesLieux(e), "État des lieux validé.");
    // Validation is final: validating again, adding a line and deleting the remaining one are each
    // refused.
    EXPECT_EQ(refus([&] { locations.validerEtatDesLieux(e); }), "Cet état des lieux est déjà validé.");
    EXPECT_EQ(refus([&] { locations.ajouterLigneEtatDesLieux(e, "Mur", "bon", std::nullopt, "Salon"); }),
              "Un état des lieux validé ne peut plus être modifié.");
    EXPECT_EQ(refus([&] { locations.supprimerLigneEtatDesLieux(lireEntier(lignesEtat[0][u"id"])); }),
              "Un état des lieux validé ne peut plus être modifié.");
    EXPECT_EQ(refus([&] { locations.chargerEtatDesLieux(e + 99); }), "État des lieux introuvable.");

    const DetailLocation d = locations.chargerDetail(l);
    // The detail gathers what the steps above left: one inspection, a client profile and, since
    // the contracts were deleted, no contract.
    EXPECT_EQ(d.etatsDesLieux.size(), 1);
    EXPECT_FALSE(d.contrat);
    ASSERT_TRUE(d.profilClient);
    EXPECT_EQ(d.location[u"cnom"], "Aya Koffi");
    EXPECT_EQ(refus([&] { locations.chargerDetail(l + 99); }), "Location introuvable.");

    // Rights: without them, nothing is written.
    connecterAvec({"immobilier.locations.view"});
    // Viewing rights alone: each of these five writes has to be refused with the same message.
    for (const auto& f : QList<std::function<void()>>{
             [&] { locations.changerCategorieTarifaire(l, "x"); },
             [&] { locations.creerEtatDesLieux(l, "entree", std::nullopt, std::nullopt); },
             [&] { locations.resilierLocation(l, "x", std::nullopt, std::nullopt); },
             [&] { locations.encaisserCaution(l, "especes", std::nullopt, 1); },
             [&] { locations.facturerLocation(l, "facture", std::nullopt, 1); }})
        EXPECT_EQ(refus(f), refusDroit);
    connecterAvec({"immobilier.locations.resilier"});
    // The right to terminate is enough by itself, and the success also shows that the refused
    // attempt above left the lease active.
    EXPECT_EQ(locations.resilierLocation(l, "x", std::nullopt, std::nullopt), "Location résiliée.");
}

} // namespace
