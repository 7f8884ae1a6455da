/*
 * Exercises the creation, change, deletion and search of accounts, then the parsing of amounts and
 * the manual entry and listing of ledger lines, all through one service on the test database.
 * Refusals come back as text and are compared with the exact message. Accounts made here use
 * numbers starting with 9, which the set-up clears from the chart, while existing accounts such as
 * 530000 and 701000 serve for postings. Within a test the steps build on one another: rows are
 * created, used, then removed, so they cannot be reordered freely.
 */
#include "accounting/base_comptable_test.h"
#include "support/montants_hostiles.h"
#include "accounting/services/service_comptabilite.h"

namespace {

class ServiceComptabiliteTest : public BaseComptableTest {
protected:
    void SetUp() override
    {
        BaseComptableTest::SetUp();
        // Runs after the parent set-up so that no account it leaves under 9 survives; numbers such
        // as 901 must be free for the tests.
        base().executer("DELETE FROM plans_comptables WHERE numero_compte LIKE '9%'");
    }
    // Built with the fixture object, before SetUp runs, so base() already has to be usable at
    // construction.
    ServiceComptabilite s{base()};
    qint64 idCompte(const QString& n) { return lireEntier(texte("SELECT id FROM plans_comptables WHERE numero_compte = :n", {{"n", n}})); }
    // Returns the refusal text and drops the new account's id, so tests that need the id look it
    // up by number with idCompte.
    QString creer(const QString& numero, const QString& libelle = "Compte", const QString& nature = "charge",
                  const QString& categorie = "achats", std::optional<QString> classe = std::nullopt,
                  std::optional<qint64> parent = std::nullopt)
    {
        return refus([&] { s.creerCompte(numero, libelle, nature, categorie, true, classe, parent, std::nullopt); });
    }
};

TEST_F(ServiceComptabiliteTest, CreationEtValidation)
{
    struct Cas {
        QString numero, libelle, nature, categorie;
        std::optional<QString> classe;
        QString message;
    };
    // Order matters: the refused rows must leave 901 free for the row with spaces around it, and
    // the last row fails only because that one was stored. A nature outside the accepted ones,
    // such as depense, gets the message for a mandatory field.
    const Cas cas[] = {
        {"  ", "L", "charge", "achats", {}, "Le numéro de compte est obligatoire."},
        {QString(21, u'9'), "L", "charge", "achats", {}, "Le numéro de compte ne peut pas dépasser 20 caractères."},
        {"901", " ", "charge", "achats", {}, "Le libellé est obligatoire."},
        {"901", QString(256, u'é'), "charge", "achats", {}, "Le libellé ne peut pas dépasser 255 caractères."},
        {"901", "L", "charge", "achats", QString("123"), "La classe ne peut pas dépasser 2 caractères."},
        {"901", "L", "depense", "achats", {}, "La nature du compte est obligatoire."},
        {"901", "L", "charge", "", {}, "La catégorie du compte est obligatoire."},
        {"701000", "L", "charge", "achats", {}, "Ce numéro de compte existe déjà."},
        {" 901 ", "L'apostrophe", "charge", "achats", QString(" 9 "), ""},
        {"901", "L", "charge", "achats", {}, "Ce numéro de compte existe déjà."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(creer(c.numero, c.libelle, c.nature, c.categorie, c.classe), c.message) << c.numero.toStdString();
    // Number and class are stored trimmed, " 901 " as 901 and " 9 " as 9, and the apostrophe
    // survives intact.
    EXPECT_EQ(texte("SELECT CONCAT(numero_compte, '|', classe, '|', libelle) FROM plans_comptables WHERE numero_compte = '901'"),
              "901|9|L'apostrophe");
    EXPECT_EQ(creer("902", "L", "charge", "achats", {}, 999999), "Le compte parent est introuvable.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM audit_logs WHERE action = 'compte_cree'") != "0", true);
    connecterAvec({"plan-comptable.view"});
    EXPECT_EQ(creer("903"), refusDroit);
}

TEST_F(ServiceComptabiliteTest, ModificationActivationSuppression)
{
    creer("910", "Parent");
    creer("911", "Enfant", "charge", "achats", {}, idCompte("910"));
    const qint64 parent = idCompte("910"), enfant = idCompte("911");
    EXPECT_EQ(refus([&] { s.modifierCompte(parent, "910", "P", "charge", "achats", true, true, {}, parent, {}); }),
              "Un compte ne peut pas être son propre parent.");
    EXPECT_EQ(refus([&] { s.modifierCompte(parent, "911", "P", "charge", "achats", true, true, {}, {}, {}); }),
              "Ce numéro de compte existe déjà.");
    EXPECT_EQ(refus([&] { s.supprimerCompte(parent); }),
              "Ce compte a des sous-comptes : supprimez-les ou rattachez-les ailleurs d'abord.");
    // An account with entry lines (deleted ones too) keeps its number, nature and sense.
    base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, montant, "
                    "exercice_id, deleted_at) VALUES (1, 'X', CURDATE(), :p, 'debit', 1, :e, NOW())",
                    {{"p", enfant}, {"e", idExercice}});
    // The only line on this account has deleted_at set, and it still counts as use.
    EXPECT_TRUE(s.compteUtilise(enfant));
    // No refusal, yet part of the request is dropped: the number stays 911 and not 912, the nature
    // stays charge and is_debit stays 1, while the label and category do change. The stored row
    // has to be read back to see what was kept.
    EXPECT_EQ(refus([&] { s.modifierCompte(enfant, "912", "Nouveau", "produit", "ventes", false, true, {}, {}, {}); }), "");
    EXPECT_EQ(texte("SELECT CONCAT(numero_compte, '|', libelle, '|', nature, '|', categorie, '|', is_debit) FROM plans_comptables "
                    "WHERE id = :i",
                    {{"i", enfant}}),
              "911|Nouveau|charge|ventes|1");
    EXPECT_EQ(refus([&] { s.supprimerCompte(enfant); }),
              "Ce compte est utilisé dans des écritures : désactivez-le au lieu de le supprimer.");
    // Returns the state after the switch: active to inactive gives false, and back gives true.
    EXPECT_FALSE(s.basculerActif(enfant));
    EXPECT_TRUE(s.basculerActif(enfant));
    base().executer("DELETE FROM ecritures_comptables");
    // Child first: the parent cannot be deleted while it has a sub-account.
    s.supprimerCompte(enfant);
    s.supprimerCompte(parent);
    EXPECT_EQ(refus([&] { s.supprimerCompte(parent); }), "Compte introuvable.");
}

// Whatever the schema says names an account keeps it, not only entries and sub-accounts.
TEST_F(ServiceComptabiliteTest, CompteNommeParUneAutreLigneGarde)
{
    ASSERT_EQ(creer("960", "Base"), "");
    const qint64 autre = idCompte("960");
    struct Cas {
        const char* nom;
        // In each statement :c is the account under test and :b a second account that fills
        // plan_comptable_id, so that the tested account appears in one column only.
        const char* insertion;
    };
    const Cas cas[] = {
        {"compte d'une immobilisation", "INSERT INTO immobilisations (reference, designation, plan_comptable_id, date_acquisition, "
                                        "valeur_origine, duree_amortissement) VALUES ('I1', 'I', :c, CURDATE(), 1, 1)"},
        {"compte d'amortissement", "INSERT INTO immobilisations (reference, designation, plan_comptable_id, compte_amortissement_id, "
                                   "date_acquisition, valeur_origine, duree_amortissement) VALUES ('I2', 'I', :b, :c, CURDATE(), 1, 1)"},
        {"compte de dotation", "INSERT INTO immobilisations (reference, designation, plan_comptable_id, compte_dotation_id, "
                               "date_acquisition, valeur_origine, duree_amortissement) VALUES ('I3', 'I', :b, :c, CURDATE(), 1, 1)"},
        {"budget", "INSERT INTO budgets (plan_comptable_id) VALUES (:c)"},
    };
    // Each pass creates 961 again, so the deletion at the end of the pass must succeed or the next
    // one stops at its assertion.
    for (const Cas& c : cas) {
        ASSERT_EQ(creer("961", "Nommé"), "") << c.nom;
        const qint64 compte = idCompte("961");
        const QString sql = QString::fromUtf8(c.insertion);
        base().executer(sql, sql.contains(":b") ? QVariantMap{{"c", compte}, {"b", autre}} : QVariantMap{{"c", compte}});
        EXPECT_EQ(refus([&] { s.supprimerCompte(compte); }), "Suppression impossible : 1 autre(s) enregistrement(s) y font référence.")
            << c.nom;
        EXPECT_EQ(texte("SELECT COUNT(*) FROM plans_comptables WHERE id = :i", {{"i", compte}}), "1") << c.nom;
        // With the referring row gone the same deletion passes, which shows that row was the only
        // obstacle.
        base().executer("DELETE FROM immobilisations");
        base().executer("DELETE FROM budgets");
        EXPECT_EQ(refus([&] { s.supprimerCompte(compte); }), "") << c.nom;
    }
}

TEST_F(ServiceComptabiliteTest, RechercheEtPages)
{
    // Padding to two digits gives 9500 to 9530, so text order and numeric order agree.
    for (int i = 0; i < 31; ++i)
        creer(QStringLiteral("95%1").arg(i, 2, 10, QLatin1Char('0')), "Page", "charge", "achats", QString("95"));
    // Pages start at 0 and hold 30, so 31 accounts leave one, 9530, on page 1.
    EXPECT_EQ(s.rechercherComptes("95", QString("95"), "actif", 0).comptes.size(), 30);
    const PageComptes deux = s.rechercherComptes("  95 ", QString("95"), "tous", 1);
    EXPECT_EQ(deux.total, 31);
    ASSERT_EQ(deux.comptes.size(), 1);
    EXPECT_EQ(deux.comptes.first().numero, "9530");
    EXPECT_TRUE(deux.classes.contains("95"));
    EXPECT_EQ(s.rechercherComptes("95", std::nullopt, "inactif", 0).total, 0);
    EXPECT_EQ(s.rechercherComptes("zz_aucun", QString(), "actif", 0).total, 0);
}

TEST_F(ServiceComptabiliteTest, LectureDesMontants)
{
    // Spaces are dropped, the comma is read as the decimal mark, and 1500.456 is rounded to
    // 1500.46.
    EXPECT_DOUBLE_EQ(ServiceComptabilite::lireMontant("1 500,456"), 1500.46);
    EXPECT_DOUBLE_EQ(ServiceComptabilite::lireMontant("0,01"), 0.01);
    // 0,009 would round to 0.01, so the minimum has to be tested before rounding. Qt can parse inf
    // and nan as numbers, so they need refusing as well.
    for (const char* t : {"0,009", "-5", "abc", "", "inf", "nan"})
        EXPECT_EQ(refus([&] { ServiceComptabilite::lireMontant(QString::fromLatin1(t)); }),
                  "Le montant doit être supérieur ou égal à 0,01.")
            << t;
    // Beyond what a ledger line holds: refused at the amount, never by the server.
    for (const char* t : {"1e17", "1e20", "1e300", "99999999999999999"}) {
        const QString r = refus([&] { ServiceComptabilite::lireMontant(QString::fromLatin1(t)); });
        EXPECT_TRUE(estRefusMontant(r, "Le montant")) << t << " : " << r.toStdString();
    }
}

TEST_F(ServiceComptabiliteTest, PiecesSaisies)
{
    const QString d = aujourdhui();
    auto manuelle = [&](std::optional<QString> deb, std::optional<QString> cre, const QString& journal, const QString& montant) {
        return refus([&] { s.creerEcritureManuelle(deb, cre, d, journal, "Libellé", montant); });
    };
    EXPECT_EQ(manuelle({}, {}, "", "10"), "Les comptes à débiter et à créditer sont obligatoires.");
    EXPECT_EQ(manuelle(QString("530000"), QString("530000"), "OD", "10"),
              "Le compte à débiter doit être différent du compte à créditer.");
    EXPECT_EQ(manuelle(QString("530000"), QString("701000"), "", "10"), "Le journal est obligatoire.");
    EXPECT_EQ(manuelle(QString("530000"), QString("701000"), "ZZ", "10"), "Journal inconnu ou inactif : ZZ");
    base().executer("UPDATE journaux SET is_actif = 0 WHERE code = 'BQ'");
    EXPECT_EQ(manuelle(QString("530000"), QString("701000"), "BQ", "10"), "Journal inconnu ou inactif : BQ");
    // The argument false brings in disabled journals, and BQ is the one just disabled, hence a
    // difference of exactly 1.
    EXPECT_EQ(s.listerJournaux(false).size(), s.listerJournaux().size() + 1);
    const QString piece = s.creerEcritureManuelle(QString("530000"), QString("701000"), d, "OD", " Apport ", "1 500,456");
    // Number 0001 shows that the refused attempts above used up no number.
    EXPECT_EQ(piece, "OD-" + QString::number(annee()) + "-0001");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(CONCAT(sens, ' ', montant, ' ', libelle) ORDER BY id) FROM ecritures_comptables"),
              "debit 1500.46 Apport,credit 1500.46 Apport");

    auto od = [&](const QList<LignePieceSaisie>& l, const QString& date = {}) {
        return refus([&] { s.creerOperationDiverse(date.isEmpty() ? d : date, "OD", "OD", l); });
    };
    EXPECT_EQ(od({{"530000", "debit", "10"}}), "Une opération diverse comporte au moins deux lignes.");
    EXPECT_EQ(od({{"530000", "debit", "100"}, {"701000", "credit", "90"}}), "Pièce déséquilibrée : débit 100,00 ≠ crédit 90,00.");
    // One centime apart is already unbalanced: there is no tolerance for it.
    EXPECT_EQ(od({{"530000", "debit", "100"}, {"701000", "credit", "99.99"}}), "Pièce déséquilibrée : débit 100,00 ≠ crédit 99,99.");
    // Debit and credit both total 15, so the repeated account is the only reason to refuse.
    EXPECT_EQ(od({{"530000", "debit", "10"}, {"530000", "debit", "5"}, {"701000", "credit", "15"}}),
              "Le compte 530000 apparaît deux fois au débit : regroupez ces lignes.");
    EXPECT_EQ(od({{"", "debit", "10"}, {"701000", "credit", "10"}}), "Chaque ligne doit avoir un compte.");
    EXPECT_EQ(od({{"530000", "x", "10"}, {"701000", "credit", "10"}}), "Le sens d'une ligne est invalide.");
    // Well formed but not in the calendar: 30 February must not roll over to March.
    EXPECT_EQ(od({{"530000", "debit", "10"}, {"701000", "credit", "10"}}, "2025-02-30"),
              "La date de l'écriture est invalide (AAAA-MM-JJ).");
    EXPECT_EQ(od({{"530000", "debit", "10"}, {"999998", "credit", "10"}}), "Compte non trouvé : 999998");
    base().executer("UPDATE plans_comptables SET is_actif = 0 WHERE numero_compte = '701000'");
    EXPECT_EQ(od({{"530000", "debit", "10"}, {"701000", "credit", "10"}}), "Le compte 701000 est désactivé.");
    base().executer("UPDATE plans_comptables SET is_actif = 1");
    // The same account once on each side is allowed.
    EXPECT_EQ(od({{"530000", "debit", "10"}, {"530000", "credit", "4"}, {"701000", "credit", "6"}}), "");
    // Done after the successful pieces, because closing the month blocks any further posting dated
    // in it.
    cloreMois(QDate::currentDate().month(), annee(), idExercice);
    const qint64 avant = lireEntier(texte("SELECT COUNT(*) FROM ecritures_comptables"));
    EXPECT_EQ(od({{"530000", "debit", "10"}, {"701000", "credit", "10"}}),
              "Impossible de créer une écriture : le mois comptable est clôturé.");
    EXPECT_EQ(lireEntier(texte("SELECT COUNT(*) FROM ecritures_comptables")), avant) << "all lines or none";
    connecterAvec({"ecritures.view"});
    EXPECT_EQ(od({{"530000", "debit", "10"}, {"701000", "credit", "10"}}), refusDroit);
}

TEST_F(ServiceComptabiliteTest, ListeDesEcrituresDeLExercice)
{
    // 26 pieces of two lines make 52 lines: 50 on page 0 and 2 on page 1. Only the first piece is
    // in CA, so the OD pieces run from 0001 to 0025.
    for (int i = 0; i < 26; ++i)
        s.creerEcritureManuelle(QString("530000"), QString("701000"), aujourdhui(), i == 0 ? "CA" : "OD",
                                QStringLiteral("L%1").arg(i), "1");
    const PageEcritures p0 = s.rechercherEcritures(std::nullopt, 0);
    EXPECT_EQ(p0.total, 52);
    EXPECT_EQ(p0.lignes.size(), 50);
    EXPECT_EQ(p0.lignes.first().libelle, "L25");
    const PageEcritures p1 = s.rechercherEcritures(QString(""), 1);
    ASSERT_EQ(p1.lignes.size(), 2);
    EXPECT_EQ(p1.lignes.last().libelle, "L0") << "the last page holds the oldest line";
    // Dated before the others though posted last: listed after them, by date then number.
    const QString veille = QDate::fromString(aujourdhui(), Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    // On 1 January the day before falls in another year, which the current fiscal year may not
    // cover, so the case is skipped.
    if (veille.left(4) == aujourdhui().left(4)) {
        s.creerEcritureManuelle(QString("530000"), QString("701000"), veille, "OD", "Veille", "1");
        const PageEcritures p2 = s.rechercherEcritures(std::nullopt, 1);
        // 52 + 2 = 54 lines, so page 1 now holds 4.
        ASSERT_EQ(p2.lignes.size(), 4);
        EXPECT_EQ(p2.lignes.last().libelle, "Veille");
        // The backdated piece took number 0026, yet 0025 still leads: the date decides before the
        // number.
        EXPECT_EQ(s.rechercherEcritures(std::nullopt, 0).lignes.first().numeroPiece, "OD-" + QString::number(annee()) + "-0025");
        base().executer("DELETE FROM ecritures_comptables WHERE libelle = 'Veille'");
    }
    EXPECT_EQ(s.rechercherEcritures(QString("CA"), 0).total, 2);
    // The ledger lines stay in the table; without a fiscal year covering today the list is empty
    // all the same, and posting is refused.
    base().executer("DELETE FROM exercices_comptables");
    EXPECT_EQ(s.rechercherEcritures(std::nullopt, 0).total, 0);
    EXPECT_FALSE(s.exerciceCourant());
    EXPECT_EQ(refus([&] { s.creerEcritureManuelle(QString("530000"), QString("701000"), aujourdhui(), "OD", "x", "1"); }),
              "Aucun exercice comptable ne couvre la date du jour.");
}

} // namespace
