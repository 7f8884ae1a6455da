/*
 * Runs ServiceTresorerie, and the read methods of ServiceDepenses, against a database to check the
 * rules for safes, counters, the central cash, bank accounts and movement categories. Wording is
 * part of the contract: a success text is the value returned, while a refusal is caught by refus,
 * which gives its message or an empty string when nothing was refused. Fixture helpers create the
 * holders, the service acts on them, and SQL reads the tables back. Race tests give each worker
 * its own BaseDonnees and accept either winner, but not both. Rights come from the connected
 * session, so a test that narrows them must restore droitsTresorerie before it writes again.
 */
#include "treasury/base_tresorerie_test.h"

#include "core/donnees/outils_service.h"
#include "support/session_reelle.h"
#include "support/suppression_tenue.h"
#include "treasury/services/service_depenses.h"

namespace {

class PorteursTest : public BaseTresorerieTest {};

// One long scenario: later steps depend on the rows, balances and movement counts left by earlier
// ones, so moving or adding a step can change the expected figures further down.
TEST_F(PorteursTest, CoffresEtGuichets)
{
    ServiceTresorerie s = tresorerie();
    const qint64 cc = centrale();
    // A name made of spaces counts as missing. In this group of refusals only one argument is
    // wrong at a time, so each message can be tied to its cause.
    EXPECT_EQ(refus([&] { s.creerCoffre(cc, "  ", std::nullopt, std::nullopt); }), "Le nom est obligatoire.");
    EXPECT_EQ(refus([&] { s.creerCoffre(cc, QString(256, u'n'), std::nullopt, std::nullopt); }), "Le nom est trop long.");
    EXPECT_EQ(refus([&] { s.creerCoffre(cc, "Coffre", std::nullopt, 4242); }), "L'utilisateur sélectionné est invalide.");
    EXPECT_EQ(refus([&] { s.creerCoffre(9999, "Coffre", std::nullopt, std::nullopt); }), "La caisse centrale sélectionnée est invalide.");
    const qint64 principal = coffre(0, true, "Principal");
    // The pattern is anchored at both ends, so the generated code is exactly COF- and 13 capitals
    // or digits, 17 characters in all.
    EXPECT_TRUE(s.chargerCoffre(principal).code.contains(QRegularExpression("^COF-[A-Z0-9]{13}$")));
    EXPECT_EQ(s.creerCoffre(cc, "Sous-coffre", principal, std::nullopt), "Coffre-fort créé avec succès.");
    // creerCoffre returns a message and not an id, so the new row is found as the highest id. This
    // holds only while nobody else inserts safes at the same time.
    const qint64 sous = lireEntier(texte("SELECT MAX(id) FROM coffres_forts"));
    EXPECT_EQ(refus([&] { s.creerCoffre(cc, "Petit", sous, std::nullopt); }),
              "Impossible : l'élément choisi comme parent est déjà lui-même un sous-coffre/sous-guichet (profondeur limitée à un niveau).");
    EXPECT_EQ(refus([&] { s.supprimerCoffre(principal); }), "Impossible de supprimer ce coffre-fort : il possède encore des sous-coffres.");

    EXPECT_EQ(refus([&] { s.creerGuichet(principal, "G", std::nullopt, std::nullopt, false); }), "Le responsable est obligatoire.");
    const qint64 g = guichet(principal);
    EXPECT_TRUE(s.chargerGuichet(g).statut == "ferme");
    // The counter g belongs to principal. Although sous is a child of principal, it is a different
    // safe, so a counter placed in sous cannot take g as its parent.
    EXPECT_EQ(refus([&] { s.creerGuichet(sous, "G2", g, 7, false); }), "Le guichet principal choisi doit appartenir au même coffre-fort.");
    EXPECT_EQ(s.creerGuichet(principal, "G2", g, 7, true), "Guichet créé avec succès.");

    EXPECT_EQ(refus([&] { s.supprimerCoffre(principal); }), "Impossible de supprimer ce coffre-fort : il possède encore des guichets.");
    // A single cent is enough to block the deletion. Going from 0 to 0.01 and back to 0 writes an
    // entry and then an exit, so the next attempt passes the balance check and stops at the
    // references, counted as 2.
    s.initialiserSolde({"coffre", sous}, "0.01", "Fonds minimes");
    EXPECT_EQ(refus([&] { s.supprimerCoffre(sous); }), "Impossible de supprimer ce coffre-fort : son solde n'est pas nul.");
    s.initialiserSolde({"coffre", sous}, "0", "Remise à zéro");
    // Its two movements keep it; a safe that nothing names goes.
    EXPECT_EQ(refus([&] { s.supprimerCoffre(sous); }), "Suppression impossible : 2 autre(s) enregistrement(s) y font référence.");
    EXPECT_EQ(s.supprimerCoffre(coffre(0, true, "Vide")), "Coffre-fort supprimé avec succès.");
    // Toggled twice, so principal is active again for the steps that follow.
    EXPECT_EQ(s.basculerStatutCoffre(principal), "Coffre-fort désactivé.");
    EXPECT_EQ(s.basculerStatutCoffre(principal), "Coffre-fort activé.");

    // Initialisation writes the signed difference: the journal still adds up.
    s.initialiserSolde({"coffre", principal}, "120000", "Comptage initial");
    EXPECT_EQ(s.initialiserSolde({"coffre", principal}, "100000", "Recomptage"), "Coffre-fort initialisé avec succès.");
    EXPECT_DOUBLE_EQ(solde("coffres_forts", principal), 100000);
    // The recount goes from 120000 to 100000, so the last movement is an exit of 20000 with a
    // balance after of 100000. Writing the counted amount itself would break the running sum.
    EXPECT_EQ(texte("SELECT CONCAT(sens, ' ', montant, ' ', solde_apres) FROM mouvements_tresorerie ORDER BY id DESC LIMIT 1"),
              "sortie 20000.00 100000.00");
    EXPECT_EQ(refus([&] { s.initialiserSolde({"guichet", g}, "1", "Motif valable"); }), "Un guichet n'a pas d'initialisation.");
    EXPECT_EQ(refus([&] { s.initialiserSolde({"coffre", principal}, "-1", "Motif valable"); }), "Le montant ne peut pas être négatif.");

    // Rights are the service's own.
    connecterComme(9, {"tresorerie_generale.view"});
    // User 9 may look but not write. The central cash is a real one and the name is valid, so only
    // the missing right can cause this refusal.
    EXPECT_EQ(refus([&] { s.creerCoffre(cc, "Coffre", std::nullopt, std::nullopt); }), refusDroit);
    EXPECT_EQ(refus([&] { s.annulerMouvement(1, "Motif valable"); }), refusDroit);
    // The view right is enough to list. The total of 2 is the pair of initialisations at 120000
    // and 100000: creating the safe with a zero balance wrote no movement.
    EXPECT_EQ(s.listerMouvementsPorteur({"coffre", principal}).second, 2);
    // Full rights must be back before the counter and its entries are created, which user 9 could
    // not do.
    connecterAvec(droitsTresorerie);
    const qint64 g45 = guichet(principal, 0, 7, false, "Guichet 45");
    for (int i = 0; i < 45; ++i)
        s.enregistrerOperationGuichet(g45, std::nullopt, "1", "Entrée numéro " + QString::number(i), "", "entree");
    const auto liste = s.listerMouvementsPorteur({"guichet", g45});
    // The first member is one page of at most 30 rows, the second the count of all movements, here
    // 45. Rows come newest first: entry 44 is the last written, and after 45 entries of 1 the
    // running balance beside it is 45.
    EXPECT_EQ(liste.first.size(), 30);
    EXPECT_EQ(liste.second, 45);
    EXPECT_EQ(liste.first.first().motif, QString("Entrée numéro 44"));
    EXPECT_DOUBLE_EQ(liste.first.first().soldeApres, 45);
    verifierJournaux();
}

// A counter or a sub-safe created under a safe deleted meanwhile (on another
// node of a cluster): the safe stays with what it holds, or goes alone.
TEST_F(PorteursTest, CoffreSupprimePendantQuUnGuichetOuUnSousCoffreYEstCree)
{
    const qint64 cc = centrale();
    for (int tour = 0; tour < 6; ++tour) {
        // Removes the counters and sub-safes left by earlier rounds. Parent safes that survived a
        // round stay, which does not disturb the counts below because they filter on this round's
        // id.
        base().executer("DELETE FROM guichets");
        base().executer("DELETE FROM coffres_forts WHERE parent_id IS NOT NULL");
        const qint64 c = coffre(0, true, QStringLiteral("Coffre %1").arg(tour));
        // Rounds 0, 2 and 4 race the deletion against a new counter, rounds 1, 3 and 5 against a
        // new sub-safe.
        const bool sousCoffre = tour % 2 == 1;
        // Worker 0 deletes and worker 1 creates, each on its own connection. The list keeps one
        // message per worker, empty for the one that succeeded.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            ServiceTresorerie s(b);
            if (i == 0)
                s.supprimerCoffre(c);
            else if (sousCoffre)
                s.creerCoffre(cc, QStringLiteral("Sous-coffre"), c, std::nullopt);
            else
                s.creerGuichet(c, QStringLiteral("Guichet"), std::nullopt, 7, false);
        });
        // Which worker wins is left open. Two successes would leave a child under a deleted safe,
        // and none would mean that both sides gave way.
        EXPECT_EQ(succesCourse(r), 1) << "tour " << tour << " : " << r.join(" | ").toStdString();
        const QString existe = texte(QStringLiteral("SELECT COUNT(*) FROM coffres_forts WHERE id = %1").arg(c));
        const QString dessous = texte(QStringLiteral("SELECT (SELECT COUNT(*) FROM guichets WHERE coffre_fort_id = %1) + "
                                                     "(SELECT COUNT(*) FROM coffres_forts WHERE parent_id = %1)").arg(c));
        // If the deletion won, both counts are 0; if the creation won, the safe exists and holds
        // one child, so both are 1. A result of 0 against 1 would be an orphan.
        EXPECT_EQ(existe, dessous) << "tour " << tour << " : " << r.join(" | ").toStdString();
    }
}

// A cashier (ventes.create) reads no holder's money but that of his own
// counters (his session open on it, or his responsibility); a treasury viewer
// reads them all, until the right is withdrawn or the account deactivated. A
// refused read of the central cash does not create it.
TEST_F(PorteursTest, SoldesLusAvecLaVueTresorerieOuSonGuichet)
{
    const qint64 c = coffre(500, false);
    const qint64 autre = guichet(c, 0, 8, false, "Guichet d'Aya");
    const qint64 ouvert = guichet(c, 0, 8, false, "Guichet ouvert");
    const qint64 confie = guichet(c, 0, 8, false, "Guichet confié");
    const qint64 b = banque(0, "BQ7");
    // The central cash has to be absent here, because a later count shows whether a refused read
    // created it. The safe above was made without a central cash, so it does not depend on this
    // row.
    base().executer("DELETE FROM caisses_centrales");
    // The counters are opened directly in the table, without any session row. The only session is
    // the one inserted below for the cashier, so an open status and an open session can be told
    // apart.
    base().executer("UPDATE guichets SET statut = 'ouvert'");
    ServiceTresorerie s = tresorerie();
    ServiceDepenses d(base());
    // Each read is paired with its name, which is printed on failure. The lambdas capture the
    // services and ids by reference and so may only run inside this test. Both services are
    // covered since both return balances.
    const QList<std::pair<const char*, std::function<void()>>> lectures = {
        {"listerGuichets", [&] { s.listerGuichets(); }},
        {"chargerGuichet", [&] { s.chargerGuichet(autre); }},
        {"listerCoffres", [&] { s.listerCoffres(); }},
        {"chargerCoffre", [&] { s.chargerCoffre(c); }},
        {"chargerCaisseCentrale", [&] { s.chargerCaisseCentrale(); }},
        {"listerComptesBancaires", [&] { s.listerComptesBancaires(); }},
        {"chargerCompteBancaire", [&] { s.chargerCompteBancaire(b); }},
        {"listerGuichetsOuverts", [&] { d.listerGuichetsOuverts(); }},
        {"listerCoffresActifs", [&] { d.listerCoffresActifs(); }},
        {"caissePayeuseUtilisateur", [&] { d.caissePayeuseUtilisateur(); }},
    };
    {
        // The object lives in its own block, so it is destroyed before the supervisor's session is
        // built.
        SessionReelle caissier(base(), parametresBase(), {"ventes.create"}, "Caissier guichet");
        // The cashier is tied to two counters in two different ways: an open session on `ouvert`,
        // and responsibility for `confie`. The counter `autre` gets neither.
        base().executer("INSERT INTO sessions_guichet (guichet_id, ouverte_par, ouverte_le, solde_ouverture, statut, created_at, "
                        "updated_at) VALUES (:g, :u, NOW(), 0, 'ouverte', NOW(), NOW())",
                        {{"g", ouvert}, {"u", caissier.id()}});
        base().executer("UPDATE guichets SET responsable_id = :u WHERE id = :g", {{"u", caissier.id()}, {"g", confie}});
        // Refused even though `autre` has the status ouvert: the status alone gives a cashier no
        // access. The list reads are refused too, although two of the counters are his.
        for (const auto& [nom, lire] : lectures)
            EXPECT_EQ(SessionReelle::surPoste(lire), refusDroit) << nom;
        // Each link is enough alone: `ouvert` has another person responsible, and `confie` has no
        // session. An empty message means that the read went through.
        for (const qint64 sien : {ouvert, confie})
            EXPECT_EQ(SessionReelle::surPoste([&] { s.chargerGuichet(sien); }), QString());
        // chargerCaisseCentrale creates the row when it is missing, so a count of 0 shows that the
        // right is checked before anything is written.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM caisses_centrales"), "0");
        base().executer("DELETE FROM sessions_guichet");
    }
    {
        SessionReelle vue(base(), parametresBase(), {"tresorerie_generale.view"}, "Superviseur");
        for (const auto& [nom, lire] : lectures)
            EXPECT_EQ(SessionReelle::surPoste(lire), QString()) << nom;
        // The same session object goes on after the withdrawal, and every read that has just
        // succeeded must now fail.
        vue.retirerDroits();
        for (const auto& [nom, lire] : lectures)
            EXPECT_EQ(SessionReelle::surPoste(lire), refusDroit) << nom;
        // The right is given back first, so that the refusals that follow can only come from the
        // deactivated account. Without this step the missing right could hide the message being
        // tested.
        vue.rendreDroits();
        vue.desactiver();
        for (const auto& [nom, lire] : lectures)
            EXPECT_EQ(SessionReelle::surPoste(lire), "Ce compte est désactivé.") << nom;
    }
    // `confie` still carries the cashier's id, so all counters are handed to one person again.
    base().executer("UPDATE guichets SET responsable_id = 8");
    connecterAvec(droitsTresorerie);
}

TEST_F(PorteursTest, CaisseCentrale)
{
    ServiceTresorerie s = tresorerie();
    // Loading creates the central cash on first use, so two stations loading at once could each
    // insert one. Both calls must succeed, and a single row must remain.
    QStringList r = courseDeuxPostes(parametresBase(), [](BaseDonnees& b) { ServiceTresorerie(b).chargerCaisseCentrale(); return QString(); });
    EXPECT_EQ(r, QStringList({"", ""}));
    EXPECT_EQ(texte("SELECT COUNT(*) FROM caisses_centrales"), "1");
    const CaisseCentrale c = s.chargerCaisseCentrale();
    EXPECT_EQ(c.nom, "Caisse centrale");
    EXPECT_EQ(s.modifierCaisseCentrale(c.id, " Caisse d'Abidjan ", 8), "Caisse centrale modifiée avec succès.");
    // Passing nullopt clears the person responsible; it does not mean "leave unchanged". User 8,
    // set just before, must be gone.
    s.modifierCaisseCentrale(c.id, "Caisse d'Abidjan", std::nullopt);
    EXPECT_EQ(s.chargerCaisseCentrale().responsableId, std::nullopt);
    // Kept for the end because the change to societes is not undone, and the central cash cannot
    // be loaded after it.
    base().executer("UPDATE societes SET code = ''");
    EXPECT_EQ(refus([&] { s.chargerCaisseCentrale(); }), "Aucune société configurée.");
}

TEST_F(PorteursTest, ComptesBancaires)
{
    ServiceTresorerie s = tresorerie();
    EXPECT_EQ(refus([&] { s.creerCompteBancaire("   ", "L", "", "", "", "", ""); }), "Le code est obligatoire.");
    EXPECT_EQ(refus([&] { s.creerCompteBancaire(QString(51, u'C'), "L", "", "", "", "", ""); }), "Le code est trop long (50 caractères maximum).");
    EXPECT_EQ(refus([&] { s.creerCompteBancaire("C1", QString(256, u'l'), "", "", "", "", ""); }), "Un texte est trop long (255 caractères maximum).");
    EXPECT_EQ(refus([&] { s.creerCompteBancaire("C1", "L", "", "", "", QString(21, u's'), ""); }), "Le code SWIFT est trop long (20 caractères maximum).");
    EXPECT_EQ(refus([&] { s.creerCompteBancaire("C1", "L", "", "", "", "", QString(11, u'd')); }), "La devise est trop longue (10 caractères maximum).");
    // A code of 50 characters and a label of 255 are accepted, so both limits are inclusive: the
    // refusals above at 51 and 256 are one character beyond them.
    EXPECT_EQ(s.creerCompteBancaire(QString(50, u'C'), QString(255, u'l'), "", "", "", "", ""), "Compte bancaire créé avec succès.");
    const qint64 b = banque(0, "BQ1");
    // The code is trimmed before it is compared, so spaces around BQ1 do not make a new code.
    EXPECT_EQ(refus([&] { s.creerCompteBancaire(" BQ1 ", "Autre", "", "", "", "", ""); }), "Ce code de compte est déjà utilisé.");
    // Both stations may find BQ2 free before either has written it. The loser must still get the
    // ordinary duplicate message and not a raw database error.
    QStringList r = courseDeuxPostes(parametresBase(), [](BaseDonnees& bd) {
        ServiceTresorerie(bd).creerCompteBancaire("BQ2", "Course", "", "", "", "", "");
        return QString();
    });
    // Either station may win. Sorting puts the winner's empty message first, which makes the
    // comparison independent of the order.
    r.sort();
    EXPECT_EQ(r, QStringList({"", "Ce code de compte est déjà utilisé."}));
    EXPECT_EQ(s.modifierCompteBancaire(b, "Compte courant", "  ", "", "", "", ""), "Compte bancaire modifié avec succès.");
    // A bank name made of spaces is stored as NULL, which the returned message alone would not
    // show.
    EXPECT_TRUE(base().requete("SELECT banque FROM comptes_bancaires WHERE id = :i", {{"i", b}}).first().estNul(u"banque"));
    s.basculerStatutCompteBancaire(b);
    s.basculerStatutCompteBancaire(b);
    EXPECT_EQ(s.chargerCompteBancaire(b).statut, "actif");
    s.enregistrerOperationBancaire(b, std::nullopt, "50", "Versement espèces", "", "entree");
    EXPECT_EQ(refus([&] { s.supprimerCompteBancaire(b); }), "Impossible de supprimer ce compte : son solde n'est pas nul.");
    // Cancelling the entry of 50 brings the balance back to 0 but does not erase the history, so
    // the deletion is now refused for its movements and no longer for its balance.
    s.annulerMouvement(lireEntier(texte("SELECT MAX(id) FROM mouvements_tresorerie")), "Versement en double");
    EXPECT_EQ(refus([&] { s.supprimerCompteBancaire(b); }), "Impossible de supprimer ce compte : des mouvements y sont déjà enregistrés.");
    // The lowest id is the original entry, whatever the cancellation added after it. A movement
    // can be cancelled only once.
    EXPECT_EQ(refus([&] { s.annulerMouvement(lireEntier(texte("SELECT MIN(id) FROM mouvements_tresorerie")), "Encore une fois"); }),
              "Ce mouvement a déjà été annulé.");
    // Two accounts with the same label: each lists its own transfers.
    const qint64 jumeau = banque(0, "BQ3");
    const qint64 c = coffre(100);
    s.transfererAvecBanque(jumeau, c, "10", "Dépôt en banque", "depot");
    EXPECT_TRUE(s.listerTransfertsCompteBancaire(b).isEmpty());
    EXPECT_EQ(s.listerTransfertsCompteBancaire(jumeau).size(), 1);
    EXPECT_FALSE(s.comparerSoldes({"banque", b}).ecart);
    // The stored balance is changed without a movement, so it is one cent away from the journal,
    // and comparerSoldes must report even that. The cent is taken off again below, before
    // verifierJournaux runs.
    base().executer("UPDATE comptes_bancaires SET solde_actuel = solde_actuel + 0.01 WHERE id = :i", {{"i", b}});
    EXPECT_TRUE(s.comparerSoldes({"banque", b}).ecart);
    base().executer("UPDATE comptes_bancaires SET solde_actuel = solde_actuel - 0.01 WHERE id = :i", {{"i", b}});

    // Hostile labels: refused when too long, else stored exactly; a refusal writes nothing.
    int n = 0;
    for (const QString& t : textesHostiles()) {
        // Each text gets its own code, H1, H2 and so on, so no refusal here can come from a
        // duplicate code.
        const QString code = QStringLiteral("H%1").arg(++n);
        const QString attendu = longueur(t) > 255 ? QStringLiteral("Un texte est trop long (255 caractères maximum).") : QString();
        // The bank name is cut to 255, which leaves the label as the only text that can be too
        // long.
        EXPECT_EQ(refus([&] { s.creerCompteBancaire(code, t, t.left(255), "", "", "", ""); }), attendu);
        // The label is looked up trimmed, because surrounding spaces are not kept. An accepted
        // text must give exactly one row and a refused one none.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM comptes_bancaires WHERE code = :c AND libelle = :l", {{"c", code}, {"l", t.trimmed()}}),
                  attendu.isEmpty() ? "1" : "0");
    }
    verifierJournaux();
}

TEST_F(PorteursTest, CategoriesEtTextesHostiles)
{
    ServiceTresorerie s = tresorerie();
    EXPECT_EQ(refus([&] { s.creerCategorie("   ", "entree"); }), "Le libellé est obligatoire.");
    EXPECT_EQ(refus([&] { s.creerCategorie(QString(256, u'x'), "entree"); }), "Le libellé est trop long.");
    // The direction is a fixed code without an accent: entree is accepted, entrée is not.
    EXPECT_EQ(refus([&] { s.creerCategorie("Frais", "entrée"); }), "Le sens est invalide.");
    for (const QString& t : textesHostiles()) {
        const QString attendu = longueur(t) > 255 ? QStringLiteral("Le libellé est trop long.") : QString();
        EXPECT_EQ(refus([&] { s.creerCategorie(t, "les_deux"); }), attendu);
    }
    // Two categories may share a label. Their generated codes must still differ, which the
    // random-looking ending of ten characters provides.
    s.creerCategorie("Frais de déplacement", "sortie");
    s.creerCategorie("Frais de déplacement", "sortie");
    const Lignes codes = base().requete("SELECT code FROM categories_mouvement_tresorerie WHERE libelle = 'Frais de déplacement'");
    ASSERT_EQ(codes.size(), 2);
    EXPECT_NE(codes[0].texte(u"code"), codes[1].texte(u"code"));
    // The code is built from the label: lower case, accents removed, spaces turned into
    // underscores, then an underscore and ten letters or digits.
    EXPECT_TRUE(codes[0].texte(u"code").contains(QRegularExpression("^frais_de_deplacement_[a-z0-9]{10}$")));
    // Hostile texts stored exactly.
    for (const QString& t : textesHostiles()) {
        if (longueur(t) <= 255) {
            EXPECT_EQ(texte("SELECT COUNT(*) FROM categories_mouvement_tresorerie WHERE libelle = :l", {{"l", t.trimmed()}}), "1");
        }
    }
    // The hostile texts were filed as les_deux, so this filter does not pick one of them.
    const qint64 cat = lireEntier(texte("SELECT MIN(id) FROM categories_mouvement_tresorerie WHERE sens = 'sortie'"));
    const qint64 g = guichet(coffre(0), 100);
    // The reason mixes double quotes, an apostrophe, a backslash and :x, which looks like a named
    // SQL parameter. It must come back unchanged, neither escaped twice nor replaced.
    s.enregistrerOperationGuichet(g, cat, "10", "Taxi \"aller\" l'après-midi \\ :x", "", "sortie");
    EXPECT_EQ(texte("SELECT motif FROM mouvements_tresorerie ORDER BY id DESC LIMIT 1"), "Taxi \"aller\" l'après-midi \\ :x");
    // Cancelling does not free the category: the movement still names it, so it can be deactivated
    // but not deleted.
    s.annulerMouvement(lireEntier(texte("SELECT MAX(id) FROM mouvements_tresorerie")), "Saisie erronée");
    EXPECT_EQ(refus([&] { s.supprimerCategorie(cat); }),
              "Impossible de supprimer cette catégorie : elle est utilisée par au moins un mouvement de trésorerie.");
    EXPECT_EQ(s.modifierCategorie(cat, "Taxi", "sortie", false), "Catégorie modifiée avec succès.");
    // Makes sure the loop below has something to check; on an empty list it would pass without
    // testing anything.
    EXPECT_TRUE(s.listerCategoriesPourSens("sortie").size() >= 1);
    for (const auto& c : s.listerCategoriesPourSens("sortie"))
        EXPECT_NE(c.id, cat) << "inactive categories are not offered";
    EXPECT_EQ(refus([&] { s.modifierCategorie(99999, "Taxi", "sortie", true); }), "Catégorie introuvable.");
    verifierJournaux();
}

// A safe or a bank account that a transfer still names is not deleted; a safe created under a central cash whose
// deletion is under way waits for it and is refused.
TEST_F(PorteursTest, PorteurNommeGardeSaSuppression)
{
    ServiceTresorerie s = tresorerie();
    const qint64 c = coffre(0, true, QStringLiteral("Coffre nommé"));
    const qint64 b = banque(0, QStringLiteral("BQ9"));
    // The transfer is inserted directly, so it moves no money and writes no movement. Both
    // balances stay at 0, and this row is the one reference that can block each deletion.
    inserer("INSERT INTO tresorerie_transferts (type, coffre_destination_id, compte_bancaire_id, montant) VALUES "
            "('banque_vers_coffre', :c, :b, 10)",
            {{"c", c}, {"b", b}});
    const QString nomme = QStringLiteral("Suppression impossible : 1 autre(s) enregistrement(s) y font référence.");
    const std::tuple<const char*, std::function<void()>, QString> cas[] = {
        {"coffres_forts", [&] { s.supprimerCoffre(c); }, QStringLiteral("SELECT COUNT(*) FROM coffres_forts WHERE id = %1").arg(c)},
        {"comptes_bancaires", [&] { s.supprimerCompteBancaire(b); },
         QStringLiteral("SELECT COUNT(*) FROM comptes_bancaires WHERE id = %1").arg(b)},
    };
    // The row is counted after the refusal as well, since a correct message would not prove that
    // the deletion was undone.
    for (const auto& [table, supprimer, reste] : cas) {
        EXPECT_EQ(refus(supprimer), nomme) << table;
        EXPECT_EQ(texte(reste), "1") << table;
    }

    const qint64 cc = inserer("INSERT INTO caisses_centrales (code_societe, nom) VALUES ('SOC002', 'Caisse du Nord')");
    // The safe is created while the row for cc is being deleted. Checking that the central cash
    // exists is not enough if the answer can change before the insert, hence the count of 0 safes
    // afterwards.
    const QString r = ecritureDuranteSuppressionDe(parametresBase(), {QStringLiteral("caisses_centrales"), cc}, [&](BaseDonnees& bd) {
        ServiceTresorerie(bd).creerCoffre(cc, QStringLiteral("Coffre du Nord"), std::nullopt, std::nullopt);
    });
    EXPECT_EQ(r, "La caisse centrale sélectionnée est invalide.");
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM coffres_forts WHERE caisse_centrale_id = %1").arg(cc)), "0");
}

// A movement category deleted while a bank operation is recorded in it: one of the two is refused, on any node.
TEST_F(PorteursTest, OperationDansUneCategorieSupprimee)
{
    ServiceTresorerie s = tresorerie();
    const qint64 b = banque();
    s.creerCategorie("Frais", "entree");
    const qint64 c0 = lireEntier(texte("SELECT MAX(id) FROM categories_mouvement_tresorerie"));
    s.enregistrerOperationBancaire(b, c0, "10", "Entrée", "", "entree");
    // Once an operation is recorded in c0, gardes holds exactly one row for it, keyed by table
    // name and category id.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM gardes WHERE portee = 'categories_mouvement_tresorerie' AND cle = :c", {{"c", c0}}), "1");
    for (int tour = 0; tour < 6; ++tour) {
        s.creerCategorie("Frais " + QString::number(tour), "entree");
        // Read before the race starts, while the new category is still certain to exist.
        const qint64 cat = lireEntier(texte("SELECT MAX(id) FROM categories_mouvement_tresorerie"));
        const QStringList r = course(2, [&](BaseDonnees& bd, int i) {
            if (i == 0)
                ServiceTresorerie(bd).supprimerCategorie(cat);
            else
                ServiceTresorerie(bd).enregistrerOperationBancaire(b, cat, "10", "Entrée en course", "", "entree");
        });
        const bool supprimee = texte("SELECT COUNT(*) FROM categories_mouvement_tresorerie WHERE id = :c", {{"c", cat}}) == "0";
        const bool operation = texte("SELECT COUNT(*) FROM mouvements_tresorerie WHERE categorie_mouvement_id = :c", {{"c", cat}}) == "1";
        // Exactly one of the two must be true. Both would leave an operation in a category that is
        // gone; neither would mean that both workers were refused.
        EXPECT_NE(supprimee, operation) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // Checks the loser's message: if the category is gone, worker 1 lost its operation;
        // otherwise worker 0 lost its deletion.
        EXPECT_EQ(r.at(supprimee ? 1 : 0), supprimee ? QStringLiteral("La catégorie sélectionnée est invalide.")
                                                      : QStringLiteral("Impossible de supprimer cette catégorie : elle est utilisée "
                                                                       "par au moins un mouvement de trésorerie."))
            << "tour " << tour;
    }
}

} // namespace
