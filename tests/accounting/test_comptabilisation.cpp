/*
 * Posts sales and delivery notes through their services and compares the ledger lines found
 * afterwards with expected strings made of account, side and amount. A test inserts a document,
 * puts settings, payment columns or month closures in place, and then posts, because posting
 * depends on what the database holds at that moment. The result is read back by document type and
 * id. The last tests make the same calls from eight workers at once, where the count of lines and
 * of distinct piece numbers shows whether a document was posted twice or a number was shared.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_bons_livraison.h"
#include "accounting/services/service_validation_vente.h"
#include "support/suppression_tenue.h"

#include <thread>

namespace {

// A service object is built for each posting, so nothing kept in a service by an earlier call can
// influence the next one.
class ComptabilisationTest : public BaseComptableTest {
protected:
    static void poster(qint64 vente) { ServiceValidationVente(base()).comptabiliser(vente); }
    static void posterBl(qint64 bl) { ServiceBonsLivraison(base()).comptabiliserAchat(bl, utilisateurActuel()); }
    // The amounts and the paid flag are QVariant so that a case can pass {} and store NULL; for
    // the flag, NULL and 0 lead to different accounts. numbl is fixed at NB-9, the text the label
    // falls back to when the code is empty.
    static qint64 insererBl(const QVariant& ttc, const QVariant& ht, const QVariant& facturePaie, const QString& code = "BL-7")
    {
        // Codes are unique: the earlier note of the same code goes first.
        base().executer(QStringLiteral("DELETE FROM bonlivraisons WHERE codeBL = :c"), {{"c", code}});
        return inserer(QStringLiteral("INSERT INTO bonlivraisons (numbl, codeBL, statut, dateValidation, dateBL, montantTTC, "
                                      "montantHT, facturePaie) VALUES ('NB-9', :c, 'valide', NOW(), CURDATE(), :t, :h, :f)"),
                       {{"c", code}, {"t", ttc}, {"h", ht}, {"f", facturePaie}});
    }
};

// No HT or VAT is given, so both are worked out from the TTC at 18 %: 11800 / 1.18 = 10000, and
// the remaining 1800 is the VAT. The mode changes the debit account and leaves the two credits
// alone.
TEST_F(ComptabilisationTest, VenteSelonLeModeDePaiement)
{
    struct Cas {
        QString mode;
        QString debit;
    };
    // Credit is recognised with or without its accent and also in lower case. Cash must read
    // exactly "Espece": "espece" and a null mode fall to 512000 with the card and mobile payments.
    const Cas cas[] = {{"Espece", "530000"}, {"Crédit", "411000"}, {"Credit", "411000"}, {"credit", "411000"},
                       {"Carte", "512000"},  {"Mobile", "512000"}, {QString(), "512000"}, {"espece", "512000"}};
    for (const Cas& c : cas) {
        const qint64 v = insererVente(c.mode, 11800);
        poster(v);
        EXPECT_EQ(lignesDocument("Vente", v),
                  (QStringList{c.debit + " debit 11800.00", "701000 credit 10000.00", "445710 credit 1800.00"}))
            << c.mode.toStdString();
    }
    const qint64 v = insererVente("Espece", 11800);
    poster(v);
    // Filtering on the debit side gives a single row, since a plain cash sale has one debit line.
    EXPECT_EQ(texte("SELECT libelle FROM ecritures_comptables WHERE reference_id = :i AND sens = 'debit'", {{"i", v}}),
              "Vente T42 - VC0001");
    // The piece has three ledger lines but one row in transactions_comptables.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM transactions_comptables WHERE type_transaction = 'vente' AND source_id = :i", {{"i", v}}),
              "1");
}

// Each part of a payment to its own account: the cash the drawer kept (received less change) to the cash account.
TEST_F(ComptabilisationTest, PaiementMixteChaquePartASonCompte)
{
    // espece is what the customer handed over and monnaie the change given back. Both are QVariant
    // because a NULL, for a payment with no cash recorded, is a case of its own.
    struct Cas {
        const char* nom;
        QString mode;
        QVariant espece, monnaie;
        QStringList debits;
    };
    // The cash part is espece less monnaie, capped at the total, and the rest goes to 512000: 5000
    // - 1200 = 3800 in cash leaves 11800 - 3800 = 8000. With 15000 received and no change
    // recorded, the cap gives 11800, and the bank line disappears instead of going negative. A
    // credit sale keeps its whole amount on 411000.
    const Cas cas[] = {
        {"carte et espèces", "Electronique", 5000, 0, {"530000 debit 5000.00", "512000 debit 6800.00"}},
        {"espèces avec monnaie rendue", "Electronique", 5000, 1200, {"530000 debit 3800.00", "512000 debit 8000.00"}},
        {"carte seule", "Electronique", 0, 0, {"512000 debit 11800.00"}},
        {"espèces sans ligne saisie", "Electronique", {}, {}, {"512000 debit 11800.00"}},
        {"espèces au-delà du total", "Electronique", 15000, 0, {"530000 debit 11800.00"}},
        {"tout en espèces", "Espece", 20000, 8200, {"530000 debit 11800.00"}},
        {"crédit", "Credit", 0, 0, {"411000 debit 11800.00"}},
    };
    for (const Cas& c : cas) {
        const qint64 v = insererVente(c.mode, 11800);
        // The cash columns have to be on the row before the sale is posted, because the split is
        // made from them at that point.
        base().executer(QStringLiteral("UPDATE ventes SET espece = :e, monnaie = :m WHERE id = :v"),
                        {{"e", c.espece}, {"m", c.monnaie}, {"v", v}});
        poster(v);
        // Splitting the payment touches the debit side only; in each case the debits add up to the
        // same 11800 as the two credits. The order matters as well, since whole lists are
        // compared.
        const QStringList attendu = c.debits + QStringList{"701000 credit 10000.00", "445710 credit 1800.00"};
        EXPECT_EQ(lignesDocument("Vente", v), attendu) << c.nom;
    }
}

// A desk sale paid cash and by card keeps the mode "Espece" and lists its card line: the card part goes to the bank.
TEST_F(ComptabilisationTest, VenteAuComptoirEspecesEtCarte)
{
    struct Cas {
        const char* nom;
        QString details;
        QStringList debits;
    };
    // The three cases have the same cash columns, so what makes the difference is the card line in
    // the details. Without one, the full 11800 stays on the cash account even though the drawer
    // kept 5000.
    const Cas cas[] = {
        {"carte et espèces", R"({"paiements":[{"moyen":"Carte","montant":6800.0}]})", {"530000 debit 5000.00", "512000 debit 6800.00"}},
        {"ligne d'espèces seule", R"({"paiements":[{"moyen":"Espèces","montant":5000.0}]})", {"530000 debit 11800.00"}},
        {"sans détail", QString(), {"530000 debit 11800.00"}},
    };
    for (const Cas& c : cas) {
        const qint64 v = insererVente("Espece", 11800);
        // The drawer keeps 6000 - 1000 = 5000, which with the card's 6800 makes the 11800 of the
        // sale. An empty detail is written as NULL rather than as an empty text.
        base().executer(QStringLiteral("UPDATE ventes SET espece = 6000, monnaie = 1000, details_paiement = :d WHERE id = :v"),
                        {{"d", c.details.isEmpty() ? QVariant() : QVariant(c.details)}, {"v", v}});
        poster(v);
        const QStringList attendu = c.debits + QStringList{"701000 credit 10000.00", "445710 credit 1800.00"};
        EXPECT_EQ(lignesDocument("Vente", v), attendu) << c.nom;
    }
}

// A reversal carried past the year's last closed month into the next year takes that year's number series.
TEST_F(ComptabilisationTest, ContrePassationReporteeNumeroteeDansSonAnnee)
{
    // The following year must exist before the reversal, otherwise there is no year to carry it
    // into.
    const qint64 suivant = creerExercice(annee() + 1);
    const qint64 v = insererVente("Espece", 11800);
    poster(v);
    // Closing starts at the current month and runs to December, so no open month is left in this
    // year from today on. The sale is posted before the loop, as a closed month would refuse it.
    for (int m = QDate::currentDate().month(); m <= 12; ++m)
        cloreMois(m, annee(), idExercice);
    // The last argument, true, lets the reversal move to a later open date. Where it is left out,
    // a closed month is a refusal, as the ContrePassation test of the context shows.
    const std::optional<QString> numero = base().transaction([&](ConnexionTransaction& cx) {
        return contrePasserEcritures(cx, QStringLiteral("Annulation vente VC0001"), v, QStringLiteral("Vente"), utilisateurActuel(), true);
    });
    ASSERT_TRUE(numero);
    EXPECT_EQ(*numero, QStringLiteral("CA-%1-0001").arg(annee() + 1));
    // DISTINCT folds the mirror lines into one "date|year" text. A line with another date or
    // attached to another year would add a second element after a comma and fail the comparison.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(DISTINCT CONCAT(date_ecriture, '|', exercice_id)) FROM ecritures_comptables WHERE "
                    "numero_piece = :n",
                    {{"n", *numero}}),
              QStringLiteral("%1-01-01|%2").arg(annee() + 1).arg(suivant));
}

// The year a reversal is carried into, deleted meanwhile: the reversal waits for the deletion, is refused and writes
// nothing into it.
TEST_F(ComptabilisationTest, ContrePassationReporteeDansUneAnneeSupprimee)
{
    const qint64 suivant = creerExercice(annee() + 1);
    const qint64 v = insererVente("Espece", 11800);
    poster(v);
    for (int m = QDate::currentDate().month(); m <= 12; ++m)
        cloreMois(m, annee(), idExercice);
    // The reversal runs on b, the connection handed to the callback, and not on base(), so that it
    // can meet the deletion as another workstation would. r receives the text of the refusal.
    const QString r = ecritureDuranteSuppressionDe(parametresBase(), {QStringLiteral("exercices_comptables"), suivant}, [&](BaseDonnees& b) {
        b.transaction([&](ConnexionTransaction& cx) {
            contrePasserEcritures(cx, QStringLiteral("Annulation vente VC0001"), v, QStringLiteral("Vente"), utilisateurActuel(), true);
        });
    });
    EXPECT_EQ(r, "Exercice introuvable.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables WHERE exercice_id = :e", {{"e", suivant}}), "0");
}

TEST_F(ComptabilisationTest, MontantsDeLaVente)
{
    struct Cas {
        QString taux;
        QVariant ttc, ht, tva;
        QStringList attendu;
    };
    // An unreadable rate such as "abc" falls back to 18 %, whereas a negative one counts as 0 %.
    // When the VAT is zero its line is left out, so the piece has two lines. Rounding is done
    // once, on the HT: 1000 / 1.18 gives 847.46 and the VAT takes the rest, 152.54, which keeps
    // the piece balanced to the cent.
    const Cas cas[] = {
        {"18", 11800, {}, {}, {"530000 debit 11800.00", "701000 credit 10000.00", "445710 credit 1800.00"}},
        {"abc", 11800, {}, {}, {"530000 debit 11800.00", "701000 credit 10000.00", "445710 credit 1800.00"}},
        // A rate of "0" means 0 %: no VAT.
        {"0", 11800, {}, {}, {"530000 debit 11800.00", "701000 credit 11800.00"}},
        {"-5", 11800, {}, {}, {"530000 debit 11800.00", "701000 credit 11800.00"}},
        // HT and VAT that do not add up to the TTC: the VAT is TTC − HT, never an unbalanced piece.
        {"18", 1000, 800, 150, {"530000 debit 1000.00", "701000 credit 800.00", "445710 credit 200.00"}},
        {"18", 1000, 847.46, 152.54, {"530000 debit 1000.00", "701000 credit 847.46", "445710 credit 152.54"}},
        {"18", 1000, {}, {}, {"530000 debit 1000.00", "701000 credit 847.46", "445710 credit 152.54"}},
    };
    for (const Cas& c : cas) {
        // The rate is rewritten for each case and before posting, since the value left by the
        // previous case would still be in the database.
        definirParametre("tva_taux_defaut", c.taux);
        const qint64 v = insererVente("Espece", c.ttc, c.ht, c.tva);
        poster(v);
        EXPECT_EQ(lignesDocument("Vente", v), c.attendu) << c.taux.toStdString() << " " << c.ttc.toString().toStdString();
    }
}

TEST_F(ComptabilisationTest, VenteDejaPosteeOuInterrupteurCoupe)
{
    const qint64 v = insererVente("Espece", 500);
    poster(v);
    // Puts the key and version of every month guard into one text, so that a new guard or a raised
    // version shows up as a simple difference.
    const auto garde = [] { return texte("SELECT GROUP_CONCAT(CONCAT(cle, ':', version)) FROM gardes WHERE portee = 'mois_comptable'"); };
    const QString avant = garde();
    // Posting again is silent: no error is raised, and the sale keeps its three lines instead of
    // getting six.
    poster(v);
    EXPECT_EQ(lignesDocument("Vente", v).size(), 3);
    // Nothing written, so the month's guard is not either (no write set for nothing on a cluster), nor a number taken.
    EXPECT_EQ(garde(), avant);
    const qint64 suivante = insererVente("Espece", 500);
    poster(suivante);
    // The repeated posting must not have used up a number, so the second sale gets 0002 and not
    // 0003.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE reference_type = 'Vente'"), "2");
    EXPECT_TRUE(texte("SELECT MAX(numero_piece) FROM ecritures_comptables").endsWith(u"-0002"));
    // Both "0" and an empty value turn automatic posting off. Posting then returns without an
    // error and without lines.
    for (const QString& coupe : {QStringLiteral("0"), QString()}) {
        definirParametre("compta_auto_vente", coupe);
        const qint64 w = insererVente("Espece", 500);
        poster(w);
        EXPECT_TRUE(lignesDocument("Vente", w).isEmpty());
    }
    // Removing the row is not the same as emptying it: a switch that is absent counts as on.
    base().executer("DELETE FROM configurations_comptables WHERE cle = 'compta_auto_vente'");
    const qint64 w = insererVente("Espece", 500);
    poster(w);
    EXPECT_EQ(lignesDocument("Vente", w).size(), 3) << "an absent switch is on";
}

TEST_F(ComptabilisationTest, MoisClosOuCompteManquantAnnuleLaPiece)
{
    // The same sale is tried twice: first against a closed month, then, once the closures are
    // deleted, against a sales account that does not exist. Reopening the month is needed to reach
    // the second refusal.
    cloreMois(QDate::currentDate().month(), annee(), idExercice);
    const qint64 v = insererVente("Espece", 500);
    EXPECT_EQ(refus([&] { poster(v); }), "Impossible de créer une écriture : le mois comptable est clôturé.");
    base().executer("DELETE FROM clotures_mensuelles");
    definirParametre("compte_ventes", "709999");
    EXPECT_EQ(refus([&] { poster(v); }), "Compte non trouvé : 709999");
    EXPECT_TRUE(lignesDocument("Vente", v).isEmpty()) << "the debit line written before goes with the rollback";
}

TEST_F(ComptabilisationTest, BonsDeLivraison)
{
    struct Cas {
        QVariant ttc, ht, facturePaie;
        QString code;
        QStringList attendu;
    };
    // A flag of 1 or NULL means paid and credits 530000, while 0 leaves the debt on 401000. An HT
    // equal to the TTC leaves no VAT line. With HT 1200 and TTC 1000 the VAT is -200, written as a
    // credit of 200, so that 1200 = 200 + 1000 still balances.
    const Cas cas[] = {
        {11800, {}, 1, "BL-7", {"601000 debit 10000.00", "445660 debit 1800.00", "530000 credit 11800.00"}},
        {11800, {}, 0, "BL-7", {"601000 debit 10000.00", "445660 debit 1800.00", "401000 credit 11800.00"}},
        {11800, {}, {}, "BL-7", {"601000 debit 10000.00", "445660 debit 1800.00", "530000 credit 11800.00"}},
        {5000, 5000, 0, "", {"601000 debit 5000.00", "401000 credit 5000.00"}},
        // HT above TTC: the cash and the supplier carry what was paid, the difference is credited to the VAT.
        {1000, 1200, 1, "BL-7", {"601000 debit 1200.00", "445660 credit 200.00", "530000 credit 1000.00"}},
        {1000, 1200, 0, "BL-7", {"601000 debit 1200.00", "445660 credit 200.00", "401000 credit 1000.00"}},
    };
    for (const Cas& c : cas) {
        const qint64 b = insererBl(c.ttc, c.ht, c.facturePaie, c.code);
        // Two postings in a row are deliberate: the list compared below would hold the lines twice
        // if the second one wrote anything.
        posterBl(b);
        posterBl(b);
        EXPECT_EQ(lignesDocument("Achat", b), c.attendu);
        EXPECT_EQ(texte("SELECT libelle FROM ecritures_comptables WHERE reference_type = 'Achat' AND reference_id = :i ORDER BY "
                        "id LIMIT 1",
                        {{"i", b}}),
                  c.code.isEmpty() ? "Achat NB-9" : "Achat BL-7");
    }
    definirParametre("compta_auto_achat", "0");
    const qint64 b = insererBl(100, {}, 1);
    posterBl(b);
    EXPECT_TRUE(lignesDocument("Achat", b).isEmpty());
}

// Eight workstations post the same document at the same moment: one piece.
TEST_F(ComptabilisationTest, UnDocumentPosteParHuitPostesDonneUnePiece)
{
    // poster receives the worker's own connection as an argument; capturing base() would put the
    // eight workers on one connection.
    struct Cas {
        const char* type;
        qint64 id;
        std::function<void(BaseDonnees&, qint64)> poster;
        int lignes;
    };
    // Both documents are inserted while this array is built, so they exist before any worker
    // starts.
    const Cas cas[] = {
        {"Vente", insererVente("Espece", 1180), [](BaseDonnees& b, qint64 id) { ServiceValidationVente(b).comptabiliser(id); },
         3},
        {"Achat", insererBl(11800, {}, 1), [](BaseDonnees& b, qint64 id) { ServiceBonsLivraison(b).comptabiliserAchat(id, utilisateurActuel()); },
         3},
    };
    for (const Cas& c : cas) {
        const QStringList r = course(8, [&](BaseDonnees& b, int) { c.poster(b, c.id); });
        // The seven late workers succeed as well: finding the document already posted is not an
        // error.
        EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
        EXPECT_EQ(lignesDocument(c.type, c.id).size(), c.lignes) << c.type;
        EXPECT_EQ(texte("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE reference_type = :t AND "
                        "reference_id = :i",
                        {{"t", c.type}, {"i", c.id}}),
                  "1")
            << c.type;
    }
}

// Eight workstations post sales at the same moment: every piece has its own
// number, balances, and the numbers of the journal-year have no gap.
TEST_F(ComptabilisationTest, HuitPostesEnMemeTemps)
{
    constexpr int postes = 8, ventesParPoste = 6;
    QList<qint64> ventes;
    // The sales are created up front so that the race is about posting alone. Modes alternate and
    // amounts differ, from 1000 to 1047.
    for (int i = 0; i < postes * ventesParPoste; ++i)
        ventes << insererVente(i % 2 ? "Espece" : "Carte", 1000 + i);
    std::atomic<int> echecs{0};
    const QStringList r = course(postes, [&](BaseDonnees& poste, int p) {
        for (int i = 0; i < ventesParPoste; ++i) {
            try {
                // Each worker has its own slice of the list: worker 2 posts indexes 12 to 17. No
                // sale is posted by two workers.
                ServiceValidationVente(poste).comptabiliser(ventes.at(p * ventesParPoste + i));
            } catch (...) {
                // A failure is counted instead of ending the worker's loop, so its remaining sales
                // are still tried. The counter is atomic because several workers may raise it
                // together.
                ++echecs;
            }
        }
    });
    EXPECT_EQ(succesCourse(r), postes) << r.join(u'|').toStdString();
    EXPECT_EQ(echecs.load(), 0);
    // Amounts are turned into whole cents before being summed, debits positive and credits
    // negative, so a balanced piece gives exactly 0 with no rounding residue.
    const Lignes pieces = base().requete(
        "SELECT numero_piece, COUNT(DISTINCT reference_id) AS docs, SUM(CASE WHEN sens = 'debit' THEN ROUND(montant * 100) ELSE "
        "-ROUND(montant * 100) END) AS ecart FROM ecritures_comptables GROUP BY numero_piece ORDER BY numero_piece");
    ASSERT_EQ(pieces.size(), postes * ventesParPoste);
    const QString prefixe = "VE-" + QString::number(annee()) + "-";
    for (int i = 0; i < pieces.size(); ++i) {
        // Sorting numbers as text is correct here because the 48 of them have the same four-digit
        // width. The piece at index i must carry i + 1, up to 0048, so a gap or a repeat fails at
        // the place where it occurs.
        EXPECT_EQ(pieces.at(i).texte(u"numero_piece"), prefixe + QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(pieces.at(i).texte(u"docs"), "1");
        EXPECT_EQ(lireEntier(pieces.at(i).valeur(u"ecart")), 0);
    }
}

} // namespace
