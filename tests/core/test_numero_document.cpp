/*
 * Checks that document numbers follow on per store and per prefix, and stay unique when several
 * workstations draw them at once. Each draw reads its number and inserts the row that uses it in
 * one transaction, so the next draw finds both the counter and the table up to date.
 */
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "support/base_test.h"

#include <QSet>
#include <thread>

namespace {

class NumeroDocument : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // A numbered table of a later module, reduced to the two columns the counter reads.
        base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS journees (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, "
                                       "code_magasin VARCHAR(50), numero VARCHAR(50), UNIQUE KEY (code_magasin, numero))"));
        // The table may outlive a test because it is created only if absent. Rows and counters are
        // both emptied, since either one left behind would shift the numbers expected next.
        base().executer(QStringLiteral("DELETE FROM journees"));
        base().executer(QStringLiteral("DELETE FROM compteurs_documents"));
    }

    // The number is drawn inside the lambda, so a replayed transaction draws it again instead of
    // inserting a stale one. The unique key on store and number makes a duplicate fail at the
    // insert.
    QString suivant(BaseDonnees& b, const QString& magasin, const QString& prefixe)
    {
        return transactionRejouable(b, [&](ConnexionTransaction& cx) {
            const QString n = numeroDocument(cx, magasin, prefixe, QStringLiteral("journees"));
            cx.executer(QStringLiteral("INSERT INTO journees (code_magasin, numero) VALUES (:m, :n)"), {{"m", magasin}, {"n", n}});
            return n;
        });
    }
};

TEST_F(NumeroDocument, ContinuesAfterTheNumericMaximumAndKeepsStoresApart)
{
    // Compared as text, JR99999999 sorts after JR100000000 and the next number would collide. The
    // numeric maximum gives JR100000001, which also shows that eight digits are a minimum width,
    // not a limit.
    base().executer(QStringLiteral("INSERT INTO journees (code_magasin, numero) VALUES "
                                   "('MAG001', 'JR99999999'), ('MAG001', 'JR100000000'), ('MAG002', 'JR00000007')"));
    EXPECT_EQ(suivant(base(), QStringLiteral("MAG001"), QStringLiteral("JR")), QStringLiteral("JR100000001"));
    EXPECT_EQ(suivant(base(), QStringLiteral("MAG002"), QStringLiteral("JR")), QStringLiteral("JR00000008"));
    EXPECT_EQ(suivant(base(), QStringLiteral("MAG003"), QStringLiteral("JR")), QStringLiteral("JR00000001"));
    // A prefix holding LIKE metacharacters matches only itself.
    EXPECT_EQ(suivant(base(), QStringLiteral("MAG001"), QStringLiteral("J_")), QStringLiteral("J_00000001"));
}

TEST_F(NumeroDocument, RefusesATableOutsideTheList)
{
    EXPECT_THROW(base().transaction([](ConnexionTransaction& cx) {
        return numeroDocument(cx, QStringLiteral("MAG001"), QStringLiteral("X"), QStringLiteral("users"));
    }),
                 std::invalid_argument);
}

TEST_F(NumeroDocument, EightWorkstationsNeverShareANumber)
{
    // Sized before the race, so each worker appends only to its own list and the outer list never
    // grows under the threads.
    QList<QStringList> numeros(8);
    const QStringList r = course(8, [&](BaseDonnees& b, int i) {
        for (int k = 0; k < 5; ++k)
            numeros[i] << suivant(b, QStringLiteral("MAG001"), QStringLiteral("JR"));
    });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'\n').toStdString();
    QSet<QString> tous;
    for (const QStringList& l : numeros)
        tous.unite(QSet<QString>(l.begin(), l.end()));
    // Eight workers drawing five numbers make 40, and a duplicate would shrink the set. Numbering
    // starts from empty tables, so the fortieth draw is JR00000040.
    EXPECT_EQ(tous.size(), 40);
    EXPECT_TRUE(tous.contains(QStringLiteral("JR00000040")));
}

} // namespace
