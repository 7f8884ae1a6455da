/*
 * Runs the fixed-asset service against a real database and checks the depreciation plan, the input
 * controls, the monthly postings and the disposal of an asset. A test creates assets through the
 * service, posts or sells them, then reads the ledger back with plain SQL, so what is compared is
 * what was stored. Refusals are compared as exact French messages, an empty text meaning that the
 * call was accepted. Many dates are built from today or from the fixture's year, which keeps the
 * expected number of elapsed months constant. SetUp must run first, since it opens the rights and
 * resolves the two accounts that most assets are created with.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/service_immobilisations.h"
#include "admin/services/installation_base.h"
#include "support/montants_hostiles.h"

namespace {

// Shared ground for the asset tests: one service on the base class's connection, two known
// accounts, and helpers that read back the ledger lines of one asset. Those lines are recognised
// by reference_type 'Immobilisation' together with the asset's id.
class ImmobilisationsTest : public BaseComptableTest {
protected:
    // Built from base() while the fixture is being constructed, hence before SetUp runs; the base
    // class part is already constructed at that point.
    ServiceImmobilisations s{base()};
    // Ids of accounts 244000 and 281000. They stay 0 until SetUp has looked them up, so they must
    // not be used before it.
    qint64 compteBien = 0, compteAmort = 0;

    void SetUp() override
    {
        BaseComptableTest::SetUp();
        // The full set of asset rights, so that a refusal in a test comes from the rule under
        // test. Controles later reconnects with the view right alone to check the refusal for a
        // missing right.
        connecterAvec({"immobilisations.view", "immobilisations.create", "immobilisations.edit", "immobilisations.ceder",
                       "immobilisations.delete"});
        // Each account is inserted just when its number is absent, so running this before every
        // test adds no duplicate. The second value is is_debit: 1 for the asset account, 0 for the
        // depreciation account, which grows on the credit side.
        for (const auto& [n, d] : {std::pair{"244000", 1}, std::pair{"281000", 0}})
            base().executer("INSERT INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_debit, is_actif, "
                            "created_at, updated_at) SELECT :n, '2', :n, 'actif', 'immobilisations', :d, 1, NOW(), NOW() FROM DUAL "
                            "WHERE NOT EXISTS (SELECT 1 FROM plans_comptables WHERE numero_compte = :n)",
                            {{"n", QString::fromLatin1(n)}, {"d", d}});
        compteBien = lireEntier(texte("SELECT id FROM plans_comptables WHERE numero_compte = '244000'"));
        compteAmort = lireEntier(texte("SELECT id FROM plans_comptables WHERE numero_compte = '281000'"));
    }
    // Creates through the service, then finds the id by reference, which works because a reference
    // can exist once. When the service refuses, the exception leaves before the SELECT, so callers
    // expecting a refusal wrap this helper in refus.
    qint64 creer(const QString& ref, const QString& date, const QString& origine, const QString& residuelle, const QString& ans)
    {
        s.creer(ref, "Bien " + ref, "", compteBien, compteAmort, std::nullopt, date, origine, residuelle, ans);
        return lireEntier(texte("SELECT id FROM immobilisations WHERE reference = :r", {{"r", ref}}));
    }
    // An asset held in memory and not written to the database: it fills the fields needed to test
    // the plan's arithmetic alone, with the state 'en_service' so that no disposal date comes into
    // play.
    static Immobilisation bien(double origine, double residuelle, qint64 ans, const QString& date)
    {
        Immobilisation a;
        a.valeur_origine = origine;
        a.valeur_residuelle = residuelle;
        a.duree_amortissement = ans;
        a.date_acquisition = date;
        a.statut = "en_service";
        return a;
    }
    // (account, side, amount) of the asset's lines of one piece.
    QStringList lignesPiece(qint64 id, const QString& piece)
    {
        QStringList r;
        // Sorted by line id, so the expected lists also fix the order in which the service writes
        // the lines of a piece. Amounts are compared as the text the database returns, with two
        // decimals.
        for (const Ligne& l : base().requete("SELECT c.numero_compte, e.sens, e.montant FROM ecritures_comptables e JOIN "
                                             "plans_comptables c ON c.id = e.plan_comptable_id WHERE e.reference_type = "
                                             "'Immobilisation' AND e.reference_id = :i AND e.numero_piece = :p ORDER BY e.id",
                                             {{"i", id}, {"p", piece}}))
            r << l.texte(u"numero_compte") + ' ' + l.texte(u"sens") + ' ' + l.texte(u"montant");
        return r;
    }
    // Credits minus debits on the depreciation account for one asset, over all its pieces. Posting
    // 50 and then cancelling it at the sale gives 50 - 50 = 0.00. An asset with no line there
    // gives a NULL sum, not zero.
    QString netAmortissement(qint64 id)
    {
        return texte("SELECT SUM(CASE WHEN sens = 'credit' THEN montant ELSE -montant END) FROM ecritures_comptables WHERE "
                     "reference_type = 'Immobilisation' AND reference_id = :i AND plan_comptable_id = :c",
                     {{"i", id}, {"c", compteAmort}});
    }
};

TEST_F(ImmobilisationsTest, PlanParMoisEntiers)
{
    const Immobilisation a = bien(100, 0, 5, "2024-01-15");
    struct Cas {
        QDate date;
        double cumul, vnc;
    };
    // 100 over 5 years is 60 months of 1.6667. A month counts once its day is reached: 14 February
    // gives 0, the 15th gives 1.67, two months 3.33 and three 5.00. Rounding is applied to the
    // total, since three rounded months would make 5.01. Past month 60 the total stays at 100, and
    // before the acquisition it is 0.
    const QList<Cas> cas{{QDate(2024, 2, 14), 0, 100},     {QDate(2024, 2, 15), 1.67, 98.33}, {QDate(2024, 3, 15), 3.33, 96.67},
                         {QDate(2024, 4, 15), 5.00, 95.00}, {QDate(2029, 1, 15), 100, 0},      {QDate(2035, 1, 1), 100, 0},
                         {QDate(2023, 1, 1), 0, 100}};
    for (const Cas& c : cas) {
        EXPECT_DOUBLE_EQ(a.amortissementCumule(c.date), c.cumul) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_DOUBLE_EQ(a.valeurNetteComptable(c.date), c.vnc) << c.date.toString(Qt::ISODate).toStdString();
    }
    const Immobilisation bissextile = bien(100, 0, 5, "2024-01-31");
    // With a start on the 31st, the last day of a shorter month does not complete the month: 29
    // February is still 0, 1 March makes 1, and 31 March makes 2.
    EXPECT_EQ(bissextile.moisEcoules(QDate(2024, 2, 29)), 0);
    EXPECT_EQ(bissextile.moisEcoules(QDate(2024, 3, 1)), 1);
    EXPECT_EQ(bissextile.moisEcoules(QDate(2024, 3, 31)), 2);
    // The plan spreads the original value less the residual value. Here that is 100 - 100 = 0, so
    // nothing is depreciated even ten years later and the book value stays at 100.
    const Immobilisation residuelle = bien(100, 100, 5, "2020-01-01");
    EXPECT_DOUBLE_EQ(residuelle.amortissementCumule(QDate(2030, 1, 1)), 0);
    EXPECT_DOUBLE_EQ(residuelle.valeurNetteComptable(QDate(2030, 1, 1)), 100);
}

TEST_F(ImmobilisationsTest, Controles)
{
    // Returns the refusal text of one creation, or an empty text when it is accepted. The
    // depreciation account and the third optional argument are left unset, which shows that
    // neither is required.
    auto essai = [&](const QString& ref, const QString& des, std::optional<qint64> compte, const QString& date,
                     const QString& origine, const QString& residuelle, const QString& ans) {
        return refus([&] { s.creer(ref, des, "", compte, std::nullopt, std::nullopt, date, origine, residuelle, ans); });
    };
    struct Cas {
        QString ref, des, date, origine, residuelle, ans, message;
    };
    // Each row breaks one rule and keeps the other fields valid, so the message can be tied to one
    // field. The limits are tested just outside: 101 characters, 256 characters, a residual of 11
    // for a value of 10, and durations of 0, 101 and 2.5 years.
    const QList<Cas> cas{
        {" ", "D", "2024-01-01", "10", "", "5", "La référence est obligatoire."},
        {QString(101, 'r'), "D", "2024-01-01", "10", "", "5", "La référence ne peut pas dépasser 100 caractères."},
        {"R", "", "2024-01-01", "10", "", "5", "La désignation est obligatoire."},
        {"R", QString(256, 'd'), "2024-01-01", "10", "", "5", "La désignation ne peut pas dépasser 255 caractères."},
        {"R", "D", "2024-02-30", "10", "", "5", "La date d'acquisition est invalide (AAAA-MM-JJ)."},
        {"R", "D", "2024-01-01", "0,001", "", "5", "La valeur d'origine doit être supérieure ou égale à 0,01."},
        {"R", "D", "2024-01-01", "abc", "", "5", "La valeur d'origine doit être supérieure ou égale à 0,01."},
        {"R", "D", "2024-01-01", "10", "-1", "5", "La valeur résiduelle doit être un nombre positif ou nul."},
        {"R", "D", "2024-01-01", "10", "11", "5", "La valeur résiduelle ne peut pas dépasser la valeur d'origine."},
        {"R", "D", "2024-01-01", "10", "", "0", "La durée d'amortissement doit être un nombre entier d'années entre 1 et 100."},
        {"R", "D", "2024-01-01", "10", "", "101", "La durée d'amortissement doit être un nombre entier d'années entre 1 et 100."},
        {"R", "D", "2024-01-01", "10", "", "2.5", "La durée d'amortissement doit être un nombre entier d'années entre 1 et 100."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(essai(c.ref, c.des, compteBien, c.date, c.origine, c.residuelle, c.ans), c.message) << c.message.toStdString();
    EXPECT_EQ(essai("R", "D", std::nullopt, "2024-01-01", "10", "", "5"), "Le compte d'immobilisation est obligatoire.");
    EXPECT_EQ(essai("R", "D", 987654, "2024-01-01", "10", "", "5"), "Un des comptes choisis est introuvable.");
    // Checked before the first accepted creation: it proves that none of the refusals above left a
    // row behind.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM immobilisations"), "0");
    // Difficult texts must be accepted as reference and designation, and the amount is typed the
    // French way, with a space for thousands and a decimal comma. The SELECT below finds the first
    // one by its exact text and expects 1234.50.
    for (const QString& h : textesHostiles().mid(0, 4))
        EXPECT_EQ(essai(h, h, compteBien, "2024-01-01", "1 234,50", "", "5"), "") << h.toStdString();
    // The upper limits themselves are accepted: 100 characters and 100 years. The next call
    // repeats the same reference and is refused as a duplicate.
    EXPECT_EQ(essai(QString(100, 'r'), "D", compteBien, "2024-01-01", "10", "", "100"), "");
    EXPECT_EQ(essai(QString(100, 'r'), "D", compteBien, "2024-01-01", "10", "", "5"), "Cette référence existe déjà.");
    EXPECT_EQ(texte("SELECT CONCAT(valeur_origine, '|', valeur_residuelle, '|', statut, '|', methode) FROM immobilisations WHERE "
                    "reference = :r",
                    {{"r", textesHostiles().first()}}),
              "1234.50|0.00|en_service|lineaire");
    // Four assets from the loop plus the one with the 100-character reference make 5; the
    // duplicate added none.
    EXPECT_EQ(s.lister(0, "en_service").total, 5);
    EXPECT_EQ(s.lister(0, "cede").total, 0);
    connecterAvec({"immobilisations.view"});
    EXPECT_EQ(essai("Z", "D", compteBien, "2024-01-01", "10", "", "5"), refusDroit);
}

TEST_F(ImmobilisationsTest, DotationsDeRattrapage)
{
    const QDate aujourdhuiD = QDate::currentDate();
    // Three whole months back from today, whatever the day: when addMonths falls on a shorter
    // month it moves to an earlier day, which today has reached too. 100 / 60 months x 3 = 5.00,
    // posted as one catch-up piece.
    const qint64 id = creer("M1", aujourdhuiD.addMonths(-3).toString(Qt::ISODate), "100", "", "5");
    const std::optional<QString> piece = s.comptabiliserDotation(id);
    ASSERT_TRUE(piece);
    EXPECT_EQ(lignesPiece(id, *piece), (QStringList{"681000 debit 5.00", "281000 credit 5.00"}));
    EXPECT_FALSE(s.comptabiliserDotation(id)); // nothing more today
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables"), "2");

    // Values are frozen once lines exist; the reference can still change.
    EXPECT_EQ(refus([&] {
                  s.modifier(id, "M1", "Bien", "", compteBien, compteAmort, std::nullopt,
                             aujourdhuiD.addMonths(-3).toString(Qt::ISODate), "200", "", "5");
              }),
              "Des écritures d'amortissement existent : la date, les valeurs et la durée ne sont plus modifiables.");
    // The same values written differently, "100,00" for "100" and "0" for an empty residual, do
    // not count as a change. The comparison is therefore made on amounts and not on the typed
    // text.
    EXPECT_EQ(refus([&] {
                  s.modifier(id, "M1-bis", "Bien", "", compteBien, compteAmort, std::nullopt,
                             aujourdhuiD.addMonths(-3).toString(Qt::ISODate), "100,00", "0", "5");
              }),
              "");
    EXPECT_EQ(refus([&] { s.supprimer(id); }),
              "Des écritures d'amortissement existent pour ce bien : il ne peut plus être supprimé.");

    // Post all: the asset without depreciation account and no setting uses the role's default account of the
    // shipped chart; a full-residual asset posts nothing.
    creer("PLEIN", "2020-01-01", "100", "100", "5");
    s.creer("SANS", "Sans compte", "", compteBien, std::nullopt, std::nullopt, "2020-01-01", "100", "", "5");
    const qint64 ancien = creer("ANCIEN", "2020-01-01", "120", "", "2");
    const ResultatDotations r = s.comptabiliserToutesDotations();
    // Four assets exist but two post: SANS and ANCIEN. M1 is already up to date and PLEIN has
    // nothing to depreciate; neither is counted nor reported as an error.
    EXPECT_EQ(r.nombre, 2);
    EXPECT_TRUE(r.erreurs.isEmpty()) << r.erreurs.join(" / ").toStdString();
    EXPECT_NE(texte("SELECT COUNT(*) FROM ecritures_comptables e JOIN plans_comptables c ON c.id = e.plan_comptable_id WHERE "
                    "c.numero_compte = '284000' AND e.sens = 'credit'"),
              "0");
    // 120 over 2 years from 2020 has run its full term, so the catch-up stops at the depreciable
    // value. The group posting leaves a single audit entry under its own action, however many
    // assets it covers.
    EXPECT_EQ(netAmortissement(ancien), "120.00");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM audit_logs WHERE action = 'dotations_amortissement_comptabilisees_groupe'"), "1");

    // No depreciation was posted for this asset, so deletion is allowed, unlike M1 above. Deleting
    // it again is refused because the row is gone.
    const qint64 libre = creer("LIBRE", "2024-01-01", "10", "", "1");
    EXPECT_EQ(refus([&] { s.supprimer(libre); }), "");
    EXPECT_EQ(refus([&] { s.supprimer(libre); }), "Immobilisation introuvable.");
}

// The shipped chart holds the usual fixed-asset accounts, each with its amortisation account: a first asset goes
// in them and its month of amortisation posts; replaying the set-up data adds nothing.
TEST_F(ImmobilisationsTest, ComptesDuPlanLivre)
{
    // Asset account first, depreciation account second. The second may repeat, as 244100, 244200
    // and 244400 share 284400; the asset account must not, because the loop uses it as the asset's
    // reference.
    const std::pair<const char*, const char*> paires[] = {{"211000", "281100"}, {"213000", "281300"}, {"215000", "281000"},
                                                          {"218000", "281800"}, {"231000", "283100"},
                                                          {"234000", "283400"}, {"241000", "284100"}, {"244100", "284400"},
                                                          {"244200", "284400"}, {"244400", "284400"}, {"245000", "284500"}};
    const QDate jour = QDate::currentDate();
    for (const auto& [bien, amortissement] : paires) {
        SCOPED_TRACE(bien);
        const QString b = QString::fromLatin1(bien), a = QString::fromLatin1(amortissement);
        // The three columns are read as one text: "211" is class 2, debit account, active. The
        // depreciation account gives "201", the same class but not a debit account.
        EXPECT_EQ(texte("SELECT CONCAT(classe, is_debit, is_actif) FROM plans_comptables WHERE numero_compte = :n", {{"n", b}}), "211");
        EXPECT_EQ(texte("SELECT CONCAT(classe, is_debit, is_actif) FROM plans_comptables WHERE numero_compte = :n", {{"n", a}}), "201");
        // 1200 over 10 years is 120 months of 10.00. Acquired one month ago, the asset has exactly
        // one month to post, debited to 681000 and credited to its own depreciation account.
        s.creer(b, "Bien " + b, "", lireEntier(texte("SELECT id FROM plans_comptables WHERE numero_compte = :n", {{"n", b}})),
                lireEntier(texte("SELECT id FROM plans_comptables WHERE numero_compte = :n", {{"n", a}})), std::nullopt,
                jour.addMonths(-1).toString(Qt::ISODate), "1200", "", "10");
        const qint64 id = lireEntier(texte("SELECT id FROM immobilisations WHERE reference = :r", {{"r", b}}));
        const std::optional<QString> piece = s.comptabiliserDotation(id);
        ASSERT_TRUE(piece);
        EXPECT_EQ(lignesPiece(id, *piece), (QStringList{"681000 debit 10.00", a + " credit 10.00"}));
    }
    const QString compte = "SELECT COUNT(*) FROM plans_comptables";
    const QString avant = texte(compte);
    for (const QString& instruction : lireDonneesInitiales())
        base().executer(instruction);
    EXPECT_EQ(texte(compte), avant);
}

// A value no column holds is refused at its field, in French, and nothing is
// written: the value at purchase, the residual value, the sale price.
TEST_F(ImmobilisationsTest, ValeursHorsDesBornes)
{
    // The one valid asset of the test. The sale cases need it, and it must still be unsold after
    // each refusal, otherwise the next price would be refused as a second disposal instead of for
    // its amount.
    const qint64 id = creer("B1", QString::number(annee() - 1) + "-01-15", "120", "20", "3");
    struct Entree {
        const char* libelle;
        std::function<void(const QString&)> saisir;
    };
    const Entree entrees[] = {
        {"La valeur d'origine", [&](const QString& v) { creer("B2", "2024-01-01", v, "", "3"); }},
        {"La valeur résiduelle", [&](const QString& v) { creer("B2", "2024-01-01", "100", v, "3"); }},
        {"Le prix de cession", [&](const QString& v) { s.ceder(id, QString::number(annee()) + "-07-20", "banque", v); }},
    };
    // Three fields by four amounts. The label passed to the check ties the refusal to the field
    // that was typed, so a general database error would not satisfy it.
    for (const Entree& e : entrees)
        for (const char* v : {"1e17", "1e20", "1e300", "99999999999999999999"}) {
            const QString r = refus([&] { e.saisir(QString::fromLatin1(v)); });
            EXPECT_TRUE(estRefusMontant(r, QString::fromUtf8(e.libelle))) << v << " : " << r.toStdString();
        }
    EXPECT_EQ(texte("SELECT COUNT(*) FROM immobilisations"), "1");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables"), "0");
}

TEST_F(ImmobilisationsTest, Cession)
{
    const QString avant = QString::number(annee() - 1), cette = QString::number(annee());
    // Depreciable value 120 - 20 = 100 over 36 months. From 15 January last year to 20 July this
    // year there are 18 whole months, so 50.00 is depreciated and the book value is 70.00.
    const qint64 id = creer("C1", avant + "-01-15", "120", "20", "3");
    EXPECT_EQ(refus([&] { s.ceder(id, avant + "-01-14", "banque", "65"); }),
              "La date de cession doit être postérieure ou égale à la date d'acquisition (" + avant + "-01-15).");
    EXPECT_EQ(refus([&] { s.ceder(id, "2024-02-30", "banque", "65"); }), "La date de cession est invalide (AAAA-MM-JJ).");
    EXPECT_EQ(refus([&] { s.ceder(id, cette + "-07-20", "cheque", "65"); }), "Le mode de paiement doit être espèces ou banque.");
    EXPECT_EQ(refus([&] { s.ceder(id, cette + "-07-20", "banque", "-1"); }),
              "Le prix de cession doit être un nombre positif ou nul.");
    // The four refused disposals must leave no line, not even the catch-up depreciation that a
    // valid sale posts first.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables"), "0");

    const ResultatCession r = s.ceder(id, cette + "-07-20", "banque", "65");
    EXPECT_DOUBLE_EQ(r.resultat, -5.00);
    // The sale piece: price received 65, depreciation cancelled 50, book value 70 taken out as an
    // expense, asset account credited with its full 120. Debits and credits both total 185, and 65
    // - 70 gives the result of -5.00. The catch-up is not among these lines, because it goes in a
    // separate piece.
    EXPECT_EQ(lignesPiece(id, r.numeroPiece), (QStringList{"512000 debit 65.00", "775000 credit 65.00", "281000 debit 50.00",
                                                           "675000 debit 70.00", "244000 credit 120.00"}));
    EXPECT_EQ(r.avertissement, "Amortissement complémentaire comptabilisé avant la cession : 50.0");
    EXPECT_EQ(netAmortissement(id), "0.00");
    EXPECT_EQ(texte("SELECT CONCAT(statut, '|', date_cession, '|', prix_cession, '|', resultat_cession, '|', numero_piece_cession) "
                    "FROM immobilisations WHERE id = :i",
                    {{"i", id}}),
              "cede|" + cette + "-07-20|65.00|-5.00|" + r.numeroPiece);
    EXPECT_EQ(refus([&] { s.ceder(id, cette + "-07-20", "banque", "65"); }), "Cette immobilisation a déjà été cédée.");
    EXPECT_FALSE(s.comptabiliserDotation(id));
    EXPECT_EQ(refus([&] { s.supprimer(id); }), "Une immobilisation cédée ne peut pas être supprimée.");
    const Immobilisation lu = s.lister(0, "cede").lignes.first();
    EXPECT_DOUBLE_EQ(lu.amortissementCumule(), 50.00); // frozen at the disposal date

    // Twelve months posted before: the catch-up is the remaining 16.67.
    const qint64 id2 = creer("C2", avant + "-01-15", "120", "20", "3");
    // Puts in place depreciation already posted: 12 months of 100 / 36 make 33.33. This single
    // credit line is enough here, since the catch-up depends on what the depreciation account
    // already holds: 50.00 - 33.33 = 16.67.
    base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, montant, "
                    "exercice_id, reference_type, reference_id) SELECT (SELECT id FROM journaux WHERE code = 'OD'), 'OD-X', :d, id, "
                    "'credit', 33.33, :e, 'Immobilisation', :i FROM plans_comptables WHERE numero_compte = '281000'",
                    {{"d", cette + "-01-15"}, {"e", idExercice}, {"i", id2}});
    const ResultatCession r2 = s.ceder(id2, cette + "-07-20", "espece", "65");
    EXPECT_EQ(r2.avertissement, "Amortissement complémentaire comptabilisé avant la cession : 16.67");
    EXPECT_EQ(lignesPiece(id2, r2.numeroPiece).first(), "530000 debit 65.00");
    EXPECT_EQ(netAmortissement(id2), "0.00");

    // Sold for nothing on its acquisition day: only the book value and the asset lines.
    const qint64 id3 = creer("C3", cette + "-01-10", "80", "", "4");
    // No month has elapsed and the price is zero, so the payment, sale income and depreciation
    // lines are left out instead of being written at 0. The book value is the full 80, hence a
    // result of -80 and no catch-up notice.
    const ResultatCession r3 = s.ceder(id3, cette + "-01-10", "banque", "0");
    EXPECT_EQ(lignesPiece(id3, r3.numeroPiece), (QStringList{"675000 debit 80.00", "244000 credit 80.00"}));
    EXPECT_DOUBLE_EQ(r3.resultat, -80);
    EXPECT_FALSE(r3.avertissement);
}

TEST_F(ImmobilisationsTest, HuitPostesSurUnBien)
{
    const qint64 id = creer("R1", QDate::currentDate().addMonths(-6).toString(Qt::ISODate), "600", "", "5");
    // Eight workstations post the same asset together, each with its own service on the connection
    // it receives. All eight must succeed: those that come late find nothing left to post, which
    // is not an error.
    const QStringList r = course(8, [&](BaseDonnees& b, int) { ServiceImmobilisations(b).comptabiliserDotation(id); });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE reference_id = :i", {{"i", id}}), "1");
    // 600 / 60 months x 6 = 60.00, posted once. Had two workstations both computed the catch-up
    // from an empty ledger, this would be 120.00 or more.
    EXPECT_EQ(netAmortissement(id), "60.00");
}

} // namespace
