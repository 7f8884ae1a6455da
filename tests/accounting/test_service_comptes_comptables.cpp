/*
 * Checks how accounting roles are tied to accounts of the chart, how sales whose posting failed
 * are listed and posted again, and how pending purchases and expenses are posted in one run. A
 * role takes its account number from a setting and otherwise from a default, and a posting fails
 * when that number is not in the chart; the tests break and repair settings to go through both
 * outcomes. A failed sale is known by a mark in its comment, which goes away on success. Races on
 * several connections check that work started at the same time is done once.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/service_comptes_comptables.h"

namespace {

class ComptesComptablesTest : public BaseComptableTest {
protected:
    ServiceComptesComptables s{base()};
    // Reads every role again at each call, so it sees settings changed a moment before. An unknown
    // key gives a default-built state, not an error.
    const EtatRoleComptable etat(const QString& cle)
    {
        for (const EtatRoleComptable& e : s.listerEtatsRoles())
            if (e.role.cle == cle)
                return e;
        return {};
    }
};

TEST_F(ComptesComptablesTest, EtatsEtAffectations)
{
    const QList<EtatRoleComptable> etats = s.listerEtatsRoles();
    // Every role, the payroll's included, is ready on the shipped chart.
    ASSERT_EQ(etats.size(), 28);
    for (const EtatRoleComptable& e : etats)
        EXPECT_TRUE(e.estPret()) << e.role.cle.toStdString();
    EXPECT_EQ(etat("compte_amortissement").numeroCompte, "284000");
    EXPECT_EQ(etat("compte_salaires_bruts").numeroCompte, "661000");
    // The text 0 counts as no setting: the role is no longer configured but still falls back on
    // 701000.
    definirParametre("compte_ventes", "0");
    EXPECT_FALSE(etat("compte_ventes").estConfigure);
    EXPECT_EQ(etat("compte_ventes").numeroCompte, "701000");
    s.affecterCompte("compte_banque", "  512000  ");
    EXPECT_EQ(texte("SELECT valeur FROM configurations_comptables WHERE cle = 'compte_banque'"), "512000");
    EXPECT_TRUE(etat("compte_banque").estConfigure);
    EXPECT_EQ(refus([&] { s.affecterCompte("compte_inconnu", "512000"); }), "Rôle comptable inconnu.");
    EXPECT_EQ(refus([&] { s.affecterCompte("compte_banque", "999990"); }),
              "Le compte « 999990 » n'existe pas dans le plan comptable : créez-le d'abord.");
    // One disabled account serves three checks: it cannot be assigned, the role already using it
    // is not ready, and its number is still taken for a new account.
    base().executer("UPDATE plans_comptables SET is_actif = 0 WHERE numero_compte = '411000'");
    EXPECT_EQ(refus([&] { s.affecterCompte("compte_banque", "411000"); }), "Le compte « 411000 » est désactivé.");
    EXPECT_FALSE(etat("compte_clients").estPret());
    EXPECT_EQ(refus([&] { s.creerEtAffecterCompte("compte_clients", "Clients", "411000"); }), "Ce numéro de compte existe déjà.");
    // A role pointing to a missing number: the missing accounts are created with the role's label and nature.
    definirParametre("compte_capital", "101100");
    EXPECT_FALSE(etat("compte_capital").existe);
    EXPECT_EQ(s.creerComptesManquants(), 1);
    EXPECT_EQ(texte("SELECT CONCAT(libelle, '|', nature, '|', categorie, '|', is_debit) FROM plans_comptables WHERE numero_compte "
                    "= '101100'"),
              "Capital|passif|tiers|0");
    EXPECT_TRUE(etat("compte_capital").estPret());
    base().executer("DELETE FROM plans_comptables WHERE numero_compte = '101100'");
    connecterAvec({"comptabilite.view"});
    EXPECT_EQ(refus([&] { s.affecterCompte("compte_banque", "512000"); }), refusDroit);
}

// One missing default account serving two roles is created once and readies both; the run goes to the end.
TEST_F(ComptesComptablesTest, CompteManquantDeDeuxRoles)
{
    base().executer("DELETE FROM plans_comptables WHERE numero_compte IN ('601000', '681000')");
    EXPECT_FALSE(etat("compte_achats").existe);
    EXPECT_FALSE(etat("compte_charges_diverses").existe);
    // The result counts accounts, not roles: 601000 serves compte_achats and
    // compte_charges_diverses and counts once, 681000 makes two.
    EXPECT_EQ(s.creerComptesManquants(), 2);
    for (const EtatRoleComptable& e : s.listerEtatsRoles())
        EXPECT_TRUE(e.estPret()) << e.role.cle.toStdString();
    EXPECT_EQ(texte("SELECT COUNT(*) FROM plans_comptables WHERE numero_compte = '601000'"), "1");
    EXPECT_EQ(s.creerComptesManquants(), 0);
}

// Two workstations assigning a role whose setting row does not exist yet: one row.
TEST_F(ComptesComptablesTest, PremiereAffectationSimultanee)
{
    base().executer("DELETE FROM configurations_comptables WHERE cle = 'compte_loyers'");
    const QStringList r = courseDeuxPostes(parametresBase(), [](BaseDonnees& b) {
        ServiceComptesComptables(b).affecterCompte("compte_loyers", "706000");
        return QString();
    });
    EXPECT_EQ(r, (QStringList{"", ""}));
    EXPECT_EQ(texte("SELECT COUNT(*) FROM configurations_comptables WHERE cle = 'compte_loyers'"), "1");
}

TEST_F(ComptesComptablesTest, MarqueDErreur)
{
    // The error is what follows the mark, and the comment is what comes before it without the
    // separator.
    EXPECT_EQ(erreurComptabilisation(QString("Note | [COMPTA_ERREUR] Compte non trouvé : 701000")), "Compte non trouvé : 701000");
    EXPECT_EQ(commentaireSansMarque(QString("Note | [COMPTA_ERREUR] Compte non trouvé : 701000")), QString("Note"));
    EXPECT_EQ(commentaireSansMarque(QString("[COMPTA_ERREUR] x")), std::nullopt);
    EXPECT_EQ(erreurComptabilisation(std::nullopt), "");
}

TEST_F(ComptesComptablesTest, VentesEnErreur)
{
    const qint64 v = insererVente("Espece", 1180);
    base().executer("UPDATE ventes SET commentaire = 'Note | [COMPTA_ERREUR] Compte non trouvé : 701000' WHERE id = :i", {{"i", v}});
    const qint64 annulee = insererVente("Espece", 10);
    base().executer("UPDATE ventes SET statut = 'annuler', commentaire = '[COMPTA_ERREUR] x' WHERE id = :i", {{"i", annulee}});
    QList<VenteEnErreur> l = s.listerVentesEnErreur();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.first().numero, "T42");
    EXPECT_EQ(l.first().erreur, "Compte non trouvé : 701000");
    // Automatic posting off: nothing posted and the mark stays.
    definirParametre("compta_auto_vente", "0");
    // Posting switched off is a plain false for one sale, but the bulk run reports the same case
    // as a failure with its own text.
    EXPECT_FALSE(s.recomptabiliserVente(v));
    EXPECT_EQ(s.listerVentesEnErreur().size(), 1);
    const BilanComptabilisation coupe = s.recomptabiliserVentesEnErreur();
    EXPECT_EQ(coupe.nombreReussis, 0);
    EXPECT_EQ(coupe.echecs, QStringList{"T42 : " + ServiceComptesComptables::refusPostageInactif});
    definirParametre("compta_auto_vente", "1");
    // A failure leaves the mark; a success removes it.
    definirParametre("compte_ventes", "709999");
    // 709999 does not exist in the chart. The refusal leaves the sale in the list to be tried
    // again.
    EXPECT_EQ(refus([&] { s.recomptabiliserVente(v); }), "Compte non trouvé : 709999");
    EXPECT_EQ(s.listerVentesEnErreur().size(), 1);
    definirParametre("compte_ventes", "");
    const BilanComptabilisation b = s.recomptabiliserVentesEnErreur();
    EXPECT_EQ(b.nombreReussis, 1);
    EXPECT_TRUE(b.echecs.isEmpty());
    EXPECT_EQ(texte("SELECT commentaire FROM ventes WHERE id = :i", {{"i", v}}), "Note");
    // Three lines in all, so the failed attempts before left none behind.
    EXPECT_EQ(lignesDocument("Vente", v).size(), 3);
}

// Eight accountants post the pending operations at once: each is posted once.
TEST_F(ComptesComptablesTest, OperationsEnAttentePosteesParHuitPostes)
{
    inserer("INSERT INTO bonlivraisons (numbl, codeBL, statut, dateValidation, montantTTC, facturePaie) VALUES ('N1', 'BL1', "
            "'valide', NOW(), 1180, 0)");
    inserer("INSERT INTO depenses (numero, dateDepense, montant, mode_paiement) VALUES ('DEP1', CURDATE(), 500, 'especes')");
    // Read once before the race, so all eight work from the same list and the later ones meet
    // operations already posted.
    const QList<OperationEnAttente> l = s.listerOperationsEnAttente();
    ASSERT_EQ(l.size(), 2);
    const QStringList r = course(8, [&](BaseDonnees& b, int) {
        for (const OperationEnAttente& o : l)
            ServiceComptesComptables(b).comptabiliserOperation(o);
    });
    // Meeting an operation already posted counts as success, not as a refusal.
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(n ORDER BY t) FROM (SELECT reference_type AS t, COUNT(DISTINCT numero_piece) AS n "
                    "FROM ecritures_comptables GROUP BY reference_type) x"),
              "1,1");
}

TEST_F(ComptesComptablesTest, OperationsEnAttente)
{
    const QString a = QString::number(annee());
    // N1 qualifies; N2 was validated last year, outside the current fiscal year, and N3 is a
    // draft.
    inserer("INSERT INTO bonlivraisons (numbl, codeBL, statut, dateValidation, montantTTC, facturePaie) VALUES ('N1', '', "
            "'valide', NOW(), 1180, 0), ('N2', 'BL2', 'valide', :ancien, 100, 1), ('N3', 'BL3', 'brouillon', NOW(), 100, 1)",
            {{"ancien", QString::number(annee() - 1) + "-06-01"}});
    const qint64 type = inserer("INSERT INTO type_depenses (libelle) VALUES ('Loyer')");
    // DEP2 has a zero amount and DEP3 is paid by cheque, so neither is expected in the list. DEP1
    // shows its type, Loyer; DEP4 has no type and shows its number.
    inserer("INSERT INTO depenses (numero, dateDepense, montant, mode_paiement, type_depense_id) VALUES ('DEP1', CURDATE(), 500, "
            "'especes', :t), ('DEP2', CURDATE(), 0, 'especes', :t), ('DEP3', CURDATE(), 50, 'cheque', :t), ('DEP4', CURDATE(), "
            "70, 'credit', NULL)",
            {{"t", type}});
    QList<OperationEnAttente> l = s.listerOperationsEnAttente();
    QStringList libelles;
    for (const OperationEnAttente& o : l)
        libelles << o.type + ":" + o.libelle;
    EXPECT_EQ(libelles, (QStringList{"achat:Achat N1", "depense:Dépense DEP4", "depense:Dépense Loyer"}));
    // Breaks both expenses but not the purchase: the run goes on after a failure and reports 1
    // success and 2 errors.
    definirParametre("compte_charges_diverses", "609999");
    const BilanComptabilisation b = s.comptabiliserOperationsEnAttente();
    EXPECT_EQ(b.nombreReussis, 1);
    EXPECT_EQ(b.echecs, (QStringList{"Dépense DEP4 : Compte non trouvé : 609999", "Dépense Loyer : Compte non trouvé : 609999"}));
    definirParametre("compte_charges_diverses", "");
    s.comptabiliserOperationsEnAttente();
    EXPECT_TRUE(s.listerOperationsEnAttente().isEmpty());
    // The credit side follows the payment mode: 70 on credit goes to 401000, 500 in cash to
    // 530000.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(c.numero_compte, ' ', e.sens, ' ', e.montant) ORDER BY e.id) FROM "
                    "ecritures_comptables e JOIN plans_comptables c ON c.id = e.plan_comptable_id WHERE e.reference_type = "
                    "'Depense'"),
              "601000 debit 70.00,401000 credit 70.00,601000 debit 500.00,530000 credit 500.00");
    // The operation is built by hand with an id that matches no row; posting looks the expense up
    // instead of relying on the values passed in.
    EXPECT_EQ(refus([&] { s.comptabiliserOperation({"depense", 999999, "x", a, 1}); }), "Dépense introuvable.");
    // N9 is valid and dated today but must not be listed while purchase posting is off.
    definirParametre("compta_auto_achat", "0");
    inserer("INSERT INTO bonlivraisons (numbl, statut, dateValidation, montantTTC) VALUES ('N9', 'valide', NOW(), 5)");
    EXPECT_TRUE(s.listerOperationsEnAttente().isEmpty());
    base().executer("DELETE FROM exercices_comptables");
    // Switched on again so that N9 would qualify, leaving the missing fiscal year as the only
    // reason for an empty list.
    definirParametre("compta_auto_achat", "1");
    EXPECT_TRUE(s.listerOperationsEnAttente().isEmpty()) << "no year covering today, nothing listed";
}

} // namespace
