/*
 * Checks how chargerEnteteSociete fills a document header from the tables societes and magasins,
 * then how two formatters write numbers and dates. The database tests insert rows through the
 * fixture's helpers and read the header back, so both tables are emptied before each test. The
 * formatter tests need no database and run from tables of cases.
 */
#include "kit/documents/entete_societe.h"

#include "support/base_test.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

class EnteteSocieteTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The base class comes first, since base() is used right after. Rows already present would
        // otherwise take part in the choice of company and shop.
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DELETE FROM magasins"));
        base().executer(QStringLiteral("DELETE FROM societes"));
    }
    // A null QVariant is stored as SQL NULL, which is not the same as an empty string; the
    // fallback to a shop depends on that difference.
    void societe(const QVariant& nom, const QVariant& tel, const QVariant& email)
    {
        base().executer(QStringLiteral("INSERT INTO societes (code, nom, telephone, email) VALUES ('S', :n, :t, :e)"),
                        {{"n", nom}, {"t", tel}, {"e", email}});
    }
    void magasin(int id, const QString& nom, const QString& statut, const QVariant& adresse, const QVariant& tel)
    {
        base().executer(QStringLiteral("INSERT INTO magasins (id, codeMagasin, NomMagasin, statut, adresse, telephone) "
                                       "VALUES (:id, :c, :n, :s, :a, :t)"),
                        {{"id", id}, {"c", QStringLiteral("M%1").arg(id)}, {"n", nom}, {"s", statut},
                         {"a", adresse}, {"t", tel}});
    }
};

TEST_F(EnteteSocieteTest, SansSocieteNiMagasin)
{
    const EnteteSociete e = chargerEnteteSociete(base());
    // With no row at all the name has a default text, while the other fields stay without a value.
    EXPECT_EQ(e.nom, u8("Société"));
    EXPECT_FALSE(e.adresse);
    EXPECT_FALSE(e.telephone);
    EXPECT_FALSE(e.email);
}

TEST_F(EnteteSocieteTest, RepliSurLeMagasinActifSeulementPourUnNul)
{
    societe(QVariant(), QVariant(), QVariant());
    // The inactive shop has the smaller id, so the result shows that the status "ac" counts before
    // the id.
    magasin(1, u8("Inactif"), QStringLiteral("in"), u8("Rue 1"), u8("0101"));
    magasin(2, u8("Boutique Plateau"), QStringLiteral("ac"), u8("Rue 2"), u8("0202"));
    EnteteSociete e = chargerEnteteSociete(base());
    EXPECT_EQ(e.nom, u8("Boutique Plateau"));
    EXPECT_EQ(e.adresse.value_or("?"), u8("Rue 2"));
    EXPECT_EQ(e.telephone.value_or("?"), u8("0202"));
    EXPECT_FALSE(e.email);

    // An empty name is a value and not a NULL, so it is kept and the shop's name no longer
    // replaces it.
    base().executer(QStringLiteral("UPDATE societes SET nom = '', telephone = '0707', email = 'a@b.ci'"));
    e = chargerEnteteSociete(base());
    EXPECT_EQ(e.nom, QString());
    EXPECT_EQ(e.telephone.value_or("?"), u8("0707"));
    EXPECT_EQ(e.email.value_or("?"), u8("a@b.ci"));
}

TEST_F(EnteteSocieteTest, MagasinsTousInactifsLePlusPetitId)
{
    // The larger id is inserted first, so that insertion order cannot give the expected answer by
    // chance.
    magasin(5, u8("Cinq"), QStringLiteral("in"), QVariant(), QVariant());
    magasin(3, u8("Trois"), QStringLiteral("in"), u8("Rue 3"), QVariant());
    const EnteteSociete e = chargerEnteteSociete(base());
    EXPECT_EQ(e.nom, u8("Trois"));
    EXPECT_EQ(e.adresse.value_or("?"), u8("Rue 3"));
    EXPECT_FALSE(e.telephone);
}

TEST(FormateursDocuments, EntierGroupeSigne)
{
    // Halves are rounded away from zero: 1234.5 gives 1 235, 2.5 gives 3 and -2.5 gives -3. The
    // sign does not count as a digit when grouping, so -123 has no separator after the minus.
    const std::pair<double, const char*> cas[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567.4, "1 234 567"}, {1234.5, "1 235"},
        {-123, "-123"}, {-1234, "-1 234"}, {-123456, "-123 456"}, {0.5, "1"}, {-0.5, "-1"},
        {2.5, "3"}, {-2.5, "-3"}, {0.4, "0"}, {1e9, "1 000 000 000"}, {-999, "-999"}, {-1000, "-1 000"}};
    for (const auto& [v, attendu] : cas)
        EXPECT_EQ(formaterEntierGroupeSigne(v), u8(attendu)) << v;
    EXPECT_THROW(formaterEntierGroupeSigne(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(formaterEntierGroupeSigne(-std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(FormateursDocuments, DateJjMmAaaa)
{
    // The text is cut at the dashes and reversed when that gives three parts. Nothing is padded or
    // checked as a date: "2024-3-5" gives "5/3/2024" and "a-b-c" gives "c/b/a". Other shapes come
    // back unchanged.
    const std::pair<const char*, const char*> cas[] = {
        {"2024-03-05", "05/03/2024"}, {"2024-3-5", "5/3/2024"}, {"", ""}, {"2024-03", "2024-03"},
        {"2024/03/05", "2024/03/05"}, {"a-b-c", "c/b/a"}};
    for (const auto& [d, attendu] : cas)
        EXPECT_EQ(formaterDateJjMmAaaa(u8(d)), u8(attendu)) << d;
}

} // namespace
