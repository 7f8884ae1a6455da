/*
 * Checks the reader that turns JSON text into ValeurJson, which keeps members in the order
 * written, repeated names included. Most tests parse a short text, then query the tree by name or
 * index or write it back compactly. Qt's own parser serves as the reference for escapes, and
 * malformed texts must throw ErreurJson, which carries a position.
 */
#include "core/donnees/json_ordonne.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Takes literals up to their first zero byte; tests that need exact bytes build a QByteArray
// themselves.
ValeurJson lire(const char* utf8)
{
    return lireJsonOrdonne(QByteArray(utf8));
}

TEST(JsonOrdonne, GardeLOrdreDesMembresAChaqueNiveau)
{
    const ValeurJson v = lire(R"( {"z": 1, "a": {"y": true, "b": null, "m": []}, "m": [3, "x", {"q": 0, "c": 1}]} )");
    ASSERT_TRUE(v.estObjet());
    EXPECT_EQ(v.cles(), QStringList({"z", "a", "m"}));
    EXPECT_EQ(v.element(1).cles(), QStringList({"y", "b", "m"}));
    const ValeurJson& m = *v.membre(u"m");
    ASSERT_TRUE(m.estTableau());
    ASSERT_EQ(m.taille(), 3);
    EXPECT_EQ(m.element(2).cles(), QStringList({"q", "c"}));
    // A missing name gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(v.membre(u"absent"), nullptr);
    EXPECT_EQ(v.versJsonCompact(), QStringLiteral(R"({"z":1,"a":{"y":true,"b":null,"m":[]},"m":[3,"x",{"q":0,"c":1}]})"));
}

TEST(JsonOrdonne, MembresRepetesConservesDansLOrdre)
{
    const ValeurJson v = lire(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(v.cles(), QStringList({"a", "b", "a"}));
    // Looking up by name gives the first of the repeated members; the later one is reached by its
    // index.
    EXPECT_EQ(v.membre(u"a")->chaine(), QStringLiteral("1"));
    EXPECT_EQ(v.element(2).chaine(), QStringLiteral("3"));
}

// Texts, in values and in member names, must decode exactly as Qt's own reader does.
TEST(JsonOrdonne, EchappementsCommeLeLecteurDeQt)
{
    const char* textes[] = {
        R"("")",
        R"("guillemet \" barre \\ oblique \/ fin")",
        R"("\b\f\n\r\t")",
        R"("\u0000 nul et \u001f")",
        R"("\u00e9t\u00C9 \u20ac")",
        R"("\ud83d\ude00 émoji direct 🧾")",
        R"("l'apostrophe et « chevrons »")",
        R"("\\u00e9 n'est pas échappé")",
        R"("fin par barre \\")",
    };
    for (const char* t : textes) {
        // The same literal is used as name and value, so one parse checks both decodings.
        const QByteArray objet = QByteArray("{") + t + ":" + t + "}";
        const QJsonObject qt = QJsonDocument::fromJson(objet).object();
        // If Qt refused the text, its object would be empty; stopping here avoids reading through
        // begin() on nothing.
        ASSERT_EQ(qt.size(), 1) << t;
        const ValeurJson v = lireJsonOrdonne(objet);
        ASSERT_EQ(v.taille(), 1) << t;
        EXPECT_EQ(v.cles().at(0), qt.begin().key()) << t;
        EXPECT_EQ(v.element(0).chaine(), qt.begin().value().toString()) << t;
        // Written back compactly, the text reads the same.
        EXPECT_EQ(lireJsonOrdonne(v.versJsonCompact().toUtf8()).element(0).chaine(), v.element(0).chaine()) << t;
    }
}

TEST(JsonOrdonne, FormeTexteDesValeurs)
{
    const ValeurJson v = lire(R"([12, -1.50, 2e3, true, false, null, "t", [1, "a"], {"b": "x\"y"}])");
    // Numbers keep their spelling, so -1.50 does not become -1.5. A string loses its quotes at the
    // top level but keeps them inside an array or object.
    const QString attendus[] = {"12", "-1.50", "2e3", "true", "false", "null", "t", R"([1,"a"])", R"({"b":"x\"y"})"};
    ASSERT_EQ(v.taille(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v.element(i).enTexte(), attendus[i]) << i;
    EXPECT_DOUBLE_EQ(v.element(1).versNombre(), -1.5);
    EXPECT_DOUBLE_EQ(v.element(2).versNombre(), 2000);
    EXPECT_TRUE(v.element(3).versBooleen());
    EXPECT_TRUE(v.element(5).estNul());
}

TEST(JsonOrdonne, MarqueDOrdreEnTeteAcceptee)
{
    EXPECT_EQ(lireJsonOrdonne(QByteArray("\xEF\xBB\xBF{\"a\":1}")).cles(), QStringList({"a"}));
}

TEST(JsonOrdonne, TextesMalFormesRefuses)
{
    // Covers broken structure, raw control characters, bad escapes, lone surrogates, numbers
    // outside the grammar, trailing content and invalid UTF-8. The last case is well balanced, so
    // its depth of 600 alone gets it refused.
    const QByteArray cas[] = {
        "", "   ", "{", "}", "{\"a\":1,}", "[1,]", "[1 2]", "{\"a\" 1}", "{a:1}", "{'a':1}", "{\"a\":}",
        "\"abc", "\"a\nb\"", "\"a\tb\"", "\"\\x\"", "\"\\u12\"", "\"\\u12g4\"",
        "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"\\ud800x\"",
        "01", "-", "1.", ".5", "1e", "+1", "NaN", "tru", "nul", "{} x", "[] []",
        "\"\xff\"", "\"\xc3\"",
        QByteArray(600, '[') + QByteArray(600, ']'),
    };
    for (const QByteArray& c : cas)
        EXPECT_THROW(lireJsonOrdonne(c), ErreurJson) << c.left(40).constData();
    // Moderate nesting is fine.
    EXPECT_NO_THROW(lireJsonOrdonne(QByteArray(100, '[') + QByteArray(100, ']')));
}

TEST(JsonOrdonne, ErreurDonneLaPosition)
{
    try {
        lire("{\"a\": 1,\n \"b\" 2}");
        FAIL();
    } catch (const ErreurJson& e) {
        // Counted from zero, line break included: the second line starts at 9 and the 2 found in
        // place of the colon is at 14, after the skipped space.
        EXPECT_EQ(e.position(), 14);
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("« : » attendu")), -1) << e.what();
    }
}

} // namespace
