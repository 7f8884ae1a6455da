/*
 * Checks the operations journal at two levels: the service's search, called directly for its
 * filters and order, and the screen, for its paging and its texts in each language. Each test
 * writes its own sales and deposits into emptied tables, all searched over the single day `jour`.
 * The screen loads asynchronously, so a test waits until loading is over and the expected number
 * of operations is there before it reads any widget.
 */
#include "till/journees/ecrans/ecran_journal_operations.h"

#include "admin/outils_ecrans_test.h"
#include "core/langue/langue_interface.h"
#include "till/outils_test_caisse.h"

#include <QLineEdit>
#include <QPushButton>

using namespace caisse_test;
using namespace ecrans_test;

namespace {

// Day and month differ, so 05/03 and 03/05 tell the French date order from the English one.
const QDate jour(2025, 3, 5);

class JournalOperationsTest : public TestAvecBase {
protected:
    // The tests compare whole lists and exact counts, so no sale or deposit may be left from an
    // earlier test.
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderCaisse(base());
        base().executer(QStringLiteral("DELETE FROM versements"));
        ecrans_test::connecter({QStringLiteral("caisse.brouillard.view")}, 8);
    }
    // The language is process-wide and LignesSelonLaLangue ends in English; the next test must
    // find French again.
    void TearDown() override
    {
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
    // An empty `validee` is stored as NULL, a sale without a validation date. The total is 1000
    // for every sale.
    void vente(const QString& num, qint64 user, const QString& mode, const QString& type, const QString& creee,
               const QString& validee = {})
    {
        base().executer(QStringLiteral("INSERT INTO ventes (numvente, user_id, statut, totalVente, modePaiement, type_caisse, created_at, "
                                       "dateValidation) VALUES (:n, :u, 'valide', 1000, :m, :t, :c, NULLIF(:v, ''))"),
                        {{"n", num}, {"u", user}, {"m", mode}, {"t", type}, {"c", creee}, {"v", validee}});
    }
    // Keeps the order of the search, so comparing the lists checks the sorting as well as the
    // filter. An argument left empty does not filter.
    QStringList references(const QString& mode, const QString& ref, const QString& tiers, std::optional<QString> type,
                           std::optional<QString> op, std::optional<qint64> u = {})
    {
        QStringList r;
        for (const MouvementCaisse& m : service.rechercherOperations(jour, jour, mode, ref, tiers, type, op, u))
            r << m.reference;
        return r;
    }
    ServiceBrouillardCaisse service{base()};
};

TEST_F(JournalOperationsTest, FiltresDeLaRecherche)
{
    vente(QStringLiteral("VC00000001"), 7, QStringLiteral("Espece"), QStringLiteral("caisse"), QStringLiteral("2025-03-05 08:00:00"));
    // Created on the 5th but validated on the 7th: the search over the 5th still finds it, by its
    // creation, yet it sorts first, ahead of the deposit of 12:00, by its validation.
    vente(QStringLiteral("VR00000002"), 8, QStringLiteral("Carte"), QStringLiteral("resto"), QStringLiteral("2025-03-05 09:00:00"),
          QStringLiteral("2025-03-07 09:00:00"));
    // Created on the 6th, so outside the searched day. It is the one reference with a real "_": a
    // search for "C_" must find nothing, whereas a wildcard would match the "C0" of VC00000001.
    vente(QStringLiteral("VC_0000003"), 7, QStringLiteral("Espece"), QStringLiteral("caisse"), QStringLiteral("2025-03-06 09:00:00"));
    base().executer(QStringLiteral("INSERT INTO versements (numero, dateVersement, vendeur, createur, montant) VALUES "
                                   "('VER00000001', '2025-03-05 12:00:00', 8, 7, 500)"));
    // Newest first, on the validation date when there is one.
    EXPECT_EQ(references({}, {}, {}, {}, {}), (QStringList{"VR00000002", "VER00000001", "VC00000001"}));
    // The deposit has no payment mode or till type, and stays in the list when either filter is
    // set.
    EXPECT_EQ(references(QStringLiteral("Carte"), {}, {}, {}, {}), (QStringList{"VR00000002", "VER00000001"}));
    EXPECT_EQ(references({}, {}, {}, QStringLiteral("resto"), {}), (QStringList{"VR00000002", "VER00000001"}));
    EXPECT_EQ(references({}, QStringLiteral("0001"), {}, {}, {}), (QStringList{"VER00000001", "VC00000001"}));
    EXPECT_EQ(references({}, {}, QStringLiteral("x"), {}, QStringLiteral("versement")), QStringList());
    // The deposit comes back for user 8, its vendeur, although its createur is 7.
    EXPECT_EQ(references({}, {}, {}, {}, {}, 8), (QStringList{"VR00000002", "VER00000001"}));
    // "_" is the text itself, not any character.
    EXPECT_EQ(references({}, QStringLiteral("C_"), {}, {}, {}), QStringList());
    const QList<MouvementCaisse> m = service.rechercherOperations(jour, jour, {}, {}, {}, {}, QStringLiteral("versement"), {});
    // Stops the test here on an empty list, on which first() must not be called.
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.first().utilisateur, QStringLiteral("kouassi")); // the deposit's recorder
}

TEST_F(JournalOperationsTest, PagesSansNouvelleRecherche)
{
    // For i = 7 this gives VC00000007 at 08:07; 45 sales keep the minutes below 60.
    for (int i = 0; i < 45; ++i)
        vente(QStringLiteral("VC%1").arg(i, 8, 10, QChar(u'0')), 7, QStringLiteral("Espece"), QStringLiteral("caisse"),
              QStringLiteral("2025-03-05 08:%1:00").arg(i, 2, 10, QChar(u'0')));
    EcranJournalOperations e(base());
    e.resize(1300, 700);
    e.show();
    e.definirPeriode(jour, jour);
    // Waiting runs the event loop, which the load needs to finish; the count also rules out a
    // moment when nothing is loading yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.chargement() && e.operations().size() == 45; }, 20000));
    QTest::qWait(20);
    EXPECT_EQ(e.findChild<QLabel*>(QStringLiteral("pied"))->text(), QStringLiteral("45 mouvement(s)  •  page 1/3"));
    capturer(&e, QStringLiteral("ecran_journal_operations"));
    // With the sales gone from the database, the pages that follow can only come from the
    // operations already loaded.
    base().executer(QStringLiteral("DELETE FROM ventes"));
    // Pages count from 0 here and from 1 in the footer: 2 shows as 3/3.
    e.allerPage(2);
    EXPECT_EQ(e.findChild<QLabel*>(QStringLiteral("pied"))->text(), QStringLiteral("45 mouvement(s)  •  page 3/3"));
    // Rows of the page just left that await deferred deletion would still be found as children and
    // counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int lignes = 0;
    for (QWidget* w : e.findChildren<QWidget*>())
        lignes += w->property("operation").toBool() && !w->isHidden();
    // Three pages for 45 operations, 20 to a page: 20 + 20 + 5.
    EXPECT_EQ(lignes, 5);
    // Searching again reads the database.
    cliquer(e.findChild<QPushButton*>(QStringLiteral("rechercher")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.chargement() && e.operations().isEmpty(); }, 20000));
}

// Modes by their label, counter customers and bank deposits in the interface language.
TEST_F(JournalOperationsTest, LignesSelonLaLangue)
{
    vente(QStringLiteral("VC00000001"), 7, QStringLiteral("Espece"), QStringLiteral("caisse"), QStringLiteral("2025-03-05 08:00:00"));
    vente(QStringLiteral("VC00000002"), 7, QStringLiteral("Espece"), QStringLiteral("caisse"), QStringLiteral("2025-03-05 09:00:00"));
    // The sale's own mode stays Espece; the details split its 1000 into 600 and 400, which the row
    // must show in place of the single mode.
    base().executer(QStringLiteral("UPDATE ventes SET details_paiement = :d WHERE numvente = 'VC00000002'"),
                    {{"d", QStringLiteral(R"({"paiements":[{"moyen":"Espece","montant":"600"},{"moyen":"Wave","montant":"400"}]})")}});
    base().executer(QStringLiteral("INSERT INTO versements (numero, dateVersement, vendeur, createur, montant) VALUES "
                                   "('VER00000001', '2025-03-05 12:00:00', 8, 7, 500)"));
    // The expected texts differ in more than words: French puts a space before the colon, English
    // does not, and Wave is the same in both.
    const struct {
        const char* langue;
        QStringList attendus;
    } cas[] = {
        {"fr", {"Client comptoir", "05/03/2025 08:00  •  Espèces  •", "Espèces : 600 + Wave : 400", "Dépôt bancaire"}},
        {"en", {"Walk-in customer", "03/05/2025 08:00  •  Cash  •", "Cash: 600 + Wave: 400", "Bank deposit"}},
    };
    for (const auto& c : cas) {
        // Set before the screen is built, and a new screen is built for each language, so no text
        // carries over from the previous one.
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(c.langue));
        EcranJournalOperations e(base());
        e.resize(1300, 700);
        e.show();
        e.definirPeriode(jour, jour);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.chargement() && e.operations().size() == 3; }, 20000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each label ends with a line break, so an expected text cannot match across two labels.
        QString texte;
        for (QWidget* w : e.findChildren<QWidget*>())
            if (w->property("operation").toBool())
                for (QLabel* l : w->findChildren<QLabel*>())
                    texte += l->text() + u'\n';
        for (const QString& a : c.attendus)
            EXPECT_TRUE(texte.contains(a)) << c.langue << ": " << a.toStdString() << " in " << texte.toStdString();
        EXPECT_FALSE(texte.contains(QStringLiteral("espece"))) << texte.toStdString();
    }
}

} // namespace
