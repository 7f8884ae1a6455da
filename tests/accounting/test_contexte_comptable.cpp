/*
 * Exercises the accounting context that services load inside a transaction: the year it picks, its
 * switches and default values, piece numbers, and the lines it accepts or refuses. The helpers
 * open a transaction, load a context and let it go, so a setting or a year changed between two
 * calls is seen by the next one. Amount conversion and reversals, which are free functions, are
 * tested alongside. Refusals are compared by their full text, an empty text meaning that the
 * operation went through.
 */
#include "accounting/services/contexte_comptable.h"
#include "accounting/base_comptable_test.h"
#include "core/donnees/erreur_metier.h"

#include <limits>

namespace {

class ContexteComptableTest : public BaseComptableTest {
protected:
    // Returns whatever f returns, so the same helper serves blocks that give back a value and
    // blocks that only write.
    template <class F> static auto dans(F&& f) { return base().transaction(f); }
    static QString refusContexte()
    {
        return refus([] { dans([](ConnexionTransaction& cx) { chargerContexteComptable(cx); }); });
    }
    static qint64 idContexte()
    {
        return dans([](ConnexionTransaction& cx) { return chargerContexteComptable(cx).idExercice(); });
    }
    // Writes a lone debit of 10 under a number chosen by the caller. The counter is not consulted,
    // which is how the tests place numbers in the ledger that the counter does not know about.
    static void ecrire(const QString& piece, const QString& compte = QStringLiteral("530000"), const QString& date = {})
    {
        dans([&](ConnexionTransaction& cx) {
            const ContexteComptable c = chargerContexteComptable(cx);
            c.ecrireLigne(cx, compte, date.isEmpty() ? aujourdhui() : date, QStringLiteral("VE"), QStringLiteral("essai"), 10,
                          piece, QStringLiteral("debit"), utilisateurActuel());
        });
    }
    // Takes a number for good: the transaction ends normally, so two calls in a row give two
    // different numbers.
    static QString prochain(const QString& journal = QStringLiteral("VE"))
    {
        return dans([&](ConnexionTransaction& cx) { return chargerContexteComptable(cx).numeroPiece(cx, journal); });
    }
};

TEST_F(ContexteComptableTest, ExerciceDuContexte)
{
    EXPECT_EQ(idContexte(), idExercice);
    // A configured year that is closed or does not cover today is passed over.
    const qint64 autre = creerExercice(annee() - 1);
    // An empty setting, "0" and the id of last year's open year all lead back to the year that
    // covers today.
    for (const QString& v : {QStringLiteral(""), QStringLiteral("0"), QString::number(autre)}) {
        definirParametre(QStringLiteral("exercice_encours_id"), v);
        EXPECT_EQ(idContexte(), idExercice) << v.toStdString();
    }
    // A closed year and a missing one are told apart by their messages. The year of annee() - 1 is
    // still open and still configured at this point, yet it is not used as a replacement.
    base().executer(QStringLiteral("UPDATE exercices_comptables SET is_cloture = 1 WHERE id = :i"), {{"i", idExercice}});
    EXPECT_EQ(refusContexte(), QStringLiteral("L'exercice comptable de la période est clôturé."));
    base().executer(QStringLiteral("DELETE FROM exercices_comptables"));
    EXPECT_EQ(refusContexte(), QStringLiteral("Aucun exercice comptable ne couvre la date du jour."));
}

TEST_F(ContexteComptableTest, InterrupteursEtValeurs)
{
    // This context is filled by hand and needs no database. A parameter has three states: absent,
    // present but null, and present with a text.
    ContexteComptable c;
    // Case is ignored but spaces are not trimmed, so " 1" is off. A null value is off too, whereas
    // the absent key checked below is on.
    c.parametres = {{"v1", "1"}, {"v2", "TRUE"}, {"v3", "On"}, {"v4", "yes"}, {"f1", ""},
                    {"f2", "0"}, {"f3", "no"},   {"f4", " 1"}, {"f5", std::nullopt}};
    for (const char* k : {"absente", "v1", "v2", "v3", "v4"})
        EXPECT_TRUE(c.estActive(QString::fromLatin1(k))) << k;
    for (const char* k : {"f1", "f2", "f3", "f4", "f5"})
        EXPECT_FALSE(c.estActive(QString::fromLatin1(k))) << k;
    // valeurOu replaces "0" by the default just as it does an empty text. The VAT rate cannot be
    // read that way, since its "0" has to survive.
    EXPECT_EQ(c.valeurOu("f2", "D"), "D");
    EXPECT_EQ(c.valeurOu("f1", "D"), "D");
    EXPECT_EQ(c.valeurOu("v3", "D"), "On");
    // The default VAT rate: "0" is 0 %, not "absent".
    const std::pair<std::optional<QString>, double> taux[] = {
        {QStringLiteral("0"), 0.0}, {QStringLiteral("18"), 18.0}, {QStringLiteral("abc"), 18.0}, {QString(), 18.0},
        {std::nullopt, 18.0},       {QStringLiteral("9.5"), 9.5}};
    for (const auto& [v, attendu] : taux) {
        // Inserting under the same key replaces the previous value, so each turn sees one rate.
        c.parametres.insert("tva_taux_defaut", v);
        EXPECT_DOUBLE_EQ(c.tauxTvaDefaut(), attendu) << v.value_or("null").toStdString();
    }
    c.parametres.remove("tva_taux_defaut");
    EXPECT_DOUBLE_EQ(c.tauxTvaDefaut(), 18.0);
    // The mode expected here is "especes", in lower case and plural, unlike the "Espece" of a
    // sale; with a capital it goes to 512000.
    EXPECT_EQ(c.compteTresoreriePourMode("especes"), "530000");
    EXPECT_EQ(c.compteTresoreriePourMode("Especes"), "512000");
    // Keeps the letters, in capitals, and falls back to OD when none is left, as with "123".
    EXPECT_EQ(lettresJournal("ve"), "VE");
    EXPECT_EQ(lettresJournal("V-E"), "VE");
    EXPECT_EQ(lettresJournal("123"), "OD");
}

// Cents of any amount without wrap-around: beyond what a column holds, a French refusal.
TEST(CentimesTest, BornesSansDebordement)
{
    // The double nearest to 2.675 lies slightly below it, yet the half cent must still round away
    // from zero, with either sign.
    EXPECT_EQ(centimes(2.675), 268);
    EXPECT_EQ(centimes(-2.675), -268);
    EXPECT_EQ(centimes(9999999999999.99), 999999999999999LL);
    // 1e16 would fit in 64 bits once in cents and is refused all the same, while 9.3e16 would
    // overflow them. NaN needs care because each ordered comparison with it is false, so a plain
    // "greater than the limit" check would let it through.
    for (const double v : {1e16, -1e16, 9.3e16, 1e300, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        try {
            centimes(v);
            // Reached only when no refusal was thrown; without it, an accepted amount would pass
            // unnoticed.
            ADD_FAILURE() << v;
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), "Un montant dépasse les limites permises : l'opération n'a pas été enregistrée.") << v;
        }
    }
}

TEST_F(ContexteComptableTest, NumerosDePiece)
{
    const QString a = QString::number(annee());
    EXPECT_EQ(prochain(), "VE-" + a + "-0001");
    // Numbers already in the ledger when the counter starts: continue after the longest, greatest.
    base().executer(QStringLiteral("DELETE FROM compteurs_comptables"));
    // With the counter row gone, the next number has to come from the ledger: 0009 and 0010 lead
    // to 0011.
    ecrire("VE-" + a + "-0009");
    ecrire("VE-" + a + "-0010");
    EXPECT_EQ(prochain(), "VE-" + a + "-0011");
    EXPECT_EQ(prochain(), "VE-" + a + "-0012") << "the counter row goes on";
    base().executer(QStringLiteral("DELETE FROM compteurs_comptables"));
    // Four digits are a minimum width, not a limit. Length must count before text order from here
    // on, because as text "9999" sorts after "10000".
    ecrire("VE-" + a + "-9999");
    EXPECT_EQ(prochain(), "VE-" + a + "-10000");
    // A number carried by a line of another year is skipped.
    base().executer(QStringLiteral("DELETE FROM compteurs_comptables"));
    creerExercice(annee() + 1);
    // The number bears this year's prefix, but the line is dated in the next year. The count for
    // this year alone would start at 0001 and give a number already in use.
    ecrire("OD-" + a + "-0001", "530000", QString::number(annee() + 1) + "-02-01");
    EXPECT_EQ(prochain("od"), "OD-" + a + "-0002");
}

TEST_F(ContexteComptableTest, RefusDeLigne)
{
    const QString a = QString::number(annee());
    // Gives the refusal, or an empty text when the line was accepted. An accepted line really
    // stays in the ledger and is read by the checks further down.
    auto refusLigne = [](const QString& journal, const QString& compte, const QString& date) {
        return refus([&] {
            dans([&](ConnexionTransaction& cx) {
                chargerContexteComptable(cx).ecrireLigne(cx, compte, date, journal, "x", 5, "P-1", "debit", utilisateurActuel());
            });
        });
    };
    EXPECT_EQ(refusLigne("ZZ", "530000", aujourdhui()), "Journal non trouvé : ZZ");
    EXPECT_EQ(refusLigne("ve", "530000", aujourdhui()), "Journal non trouvé : ve") << "the code is compared exactly";
    EXPECT_EQ(refusLigne("VE", "999999", aujourdhui()), "Compte non trouvé : 999999");
    cloreMois(3, annee(), idExercice);
    // The date may carry a time; its month is what is judged. March is closed, so the 14th is
    // refused, and the same day in April passes.
    EXPECT_EQ(refusLigne("VE", "530000", a + "-03-14 10:22:05"), "Impossible de créer une écriture : le mois comptable est clôturé.");
    EXPECT_EQ(refusLigne("VE", "530000", a + "-04-14"), "");
    // No filter is needed: the refused lines left nothing, so the April line is the only one in
    // the ledger.
    EXPECT_EQ(texte("SELECT date_ecriture FROM ecritures_comptables"), a + "-04-14");
    const qint64 clos = creerExercice(annee() - 1, true);
    // In a closed year the message speaks of the year and not of the month.
    EXPECT_EQ(refusLigne("VE", "530000", QString::number(annee() - 1) + "-06-01"),
              "Impossible de créer une écriture : l'exercice comptable est clôturé.");
    // A date outside every year is judged by the context's year.
    EXPECT_EQ(refusLigne("VE", "530000", "1990-06-01"), "");
    EXPECT_EQ(texte("SELECT exercice_id FROM ecritures_comptables WHERE date_ecriture = '1990-06-01'"), QString::number(idExercice));
    Q_UNUSED(clos);
}

// The side is the sign: no line, debit or credit, carries a negative amount.
TEST_F(ContexteComptableTest, MontantNegatifRefuse)
{
    struct Cas {
        double montant;
        const char* sens;
        QString attendu;
    };
    // The sign is judged on the amount in cents: -0.004 rounds to zero and is accepted, while
    // -0.01 is a whole cent and is refused. Zero itself is allowed.
    const Cas cas[] = {
        {-360300, "credit", "Impossible de créer une écriture : le montant ne peut pas être négatif (-360300.00)."},
        {-0.01, "debit", "Impossible de créer une écriture : le montant ne peut pas être négatif (-0.01)."},
        {-0.004, "debit", ""},
        {0, "credit", ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] {
                      dans([&](ConnexionTransaction& cx) {
                          chargerContexteComptable(cx).ecrireLigne(cx, "530000", aujourdhui(), "OD", "x", c.montant, "P-1",
                                                                   QString::fromLatin1(c.sens), utilisateurActuel());
                      });
                  }),
                  c.attendu)
            << c.montant;
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables WHERE montant < 0"), "0");
}

TEST_F(ContexteComptableTest, ContrePassation)
{
    // With nothing posted for the document there is nothing to reverse: no number comes back and
    // no line is written.
    EXPECT_EQ(dans([](ConnexionTransaction& cx) { return contrePasserEcritures(cx, "Annulation", 5, "Vente", utilisateurActuel()); }), std::nullopt);
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables"), "0");
    dans([](ConnexionTransaction& cx) {
        const ContexteComptable c = chargerContexteComptable(cx);
        const QString p = c.numeroPiece(cx, "VE");
        // The type and id given here are what the reversal searches by; lines without them would
        // not be found for document 5.
        const OptionsLigne ref{.referenceType = QStringLiteral("Vente"), .referenceId = 5};
        c.ecrireLigne(cx, "530000", aujourdhui(), "VE", "Vente T1", 1180, p, "debit", utilisateurActuel(), ref);
        c.ecrireLigne(cx, "701000", aujourdhui(), "VE", "Vente T1", 1180, p, "credit", utilisateurActuel(), ref);
    });
    const std::optional<QString> n =
        dans([](ConnexionTransaction& cx) { return contrePasserEcritures(cx, "Annulation", 5, "Vente", utilisateurActuel()); });
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->startsWith("CA-"));
    // The original lines stay as they were. Their mirrors follow in the same order with the sides
    // swapped, so each account comes back to zero.
    EXPECT_EQ(lignesDocument("Vente", 5), (QStringList{"530000 debit 1180.00", "701000 credit 1180.00", "530000 credit 1180.00",
                                                       "701000 debit 1180.00"}));
    // The label of a mirror line is the text passed to the reversal followed by the label of the
    // line it mirrors.
    EXPECT_EQ(texte("SELECT libelle FROM ecritures_comptables WHERE numero_piece = :p ORDER BY id LIMIT 1", {{"p", *n}}),
              "Annulation - Vente T1");
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT journal_id) FROM ecritures_comptables"), "1") << "mirror lines keep their journal";
    // A reversal dated in a closed month is refused.
    cloreMois(QDate::currentDate().month(), annee(), idExercice);
    EXPECT_EQ(refus([] { dans([](ConnexionTransaction& cx) { contrePasserEcritures(cx, "Annulation", 5, "Vente", utilisateurActuel()); }); }),
              "Impossible de créer une écriture : le mois comptable est clôturé.");
}

} // namespace
