/*
 * Checks how text becomes numbers, dates, JSON values and enumeration names, and how folders and
 * references are built, mostly by running tables of literal inputs against their expected results.
 * Values from the database and values typed by a user follow different rules, so each kind has its
 * own table. Most tests leave nothing behind, but the folder test changes an environment variable
 * and a process-wide setting, and puts the variable back and clears the setting before it ends.
 */
#include "core/valeurs/dates_iso.h"
#include "core/valeurs/decodage.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/enumerations.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/option_choix.h"
#include "core/donnees/reference_mouvement.h"

#include "support/base_test.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Null stands for a null text (a NULL column).
const char* const NUL = nullptr;
// A null pointer gives a null QString and "" an empty one, so the tables can pass both as separate
// inputs.
QString texte(const char* t) { return t ? QString::fromUtf8(t) : QString(); }
} // namespace

TEST(LectureValeurs, ValeursDeLaBase)
{
    // An absent value means the OuNull reader returns nothing and the plain reader returns 0:
    // "4.0" is no integer, so entierOuNull gives nullopt and lireEntier 0, while both decimal
    // readers give 4.0.
    struct Cas {
        const char* texte;
        std::optional<qint64> entier;
        std::optional<double> decimal;
    };
    // Outer spaces and a sign are accepted; a comma, inner spaces and non-ASCII digits are not.
    // Twenty nines exceed qint64 but still fit a double, rounded to 1e20, whereas 1e999 overflows
    // the double and is refused.
    const Cas cas[] = {
        {NUL, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {" 42 ", 42, 42.0},
        {"+7", 7, 7.0},
        {"-12", -12, -12.0},
        {"4.0", std::nullopt, 4.0},
        {"12.50", std::nullopt, 12.5},
        {"1,5", std::nullopt, std::nullopt},
        {"1 500", std::nullopt, std::nullopt},
        {".5", std::nullopt, 0.5},
        {"5.", std::nullopt, 5.0},
        {"1e3", std::nullopt, 1000.0},
        {"-2.5E-2", std::nullopt, -0.025},
        {"1e", std::nullopt, std::nullopt},
        {"0x1F", std::nullopt, std::nullopt},
        {"NaN", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, 1e20},
        {"٤٢", std::nullopt, std::nullopt},
    };
    for (const Cas& c : cas) {
        const QString t = texte(c.texte);
        EXPECT_EQ(entierOuNull(t), c.entier) << (c.texte ? c.texte : "null");
        EXPECT_EQ(lireEntier(t), c.entier.value_or(0)) << (c.texte ? c.texte : "null");
        EXPECT_EQ(decimalOuNull(t), c.decimal) << (c.texte ? c.texte : "null");
        EXPECT_EQ(lireDecimal(t), c.decimal.value_or(0.0)) << (c.texte ? c.texte : "null");
    }
    EXPECT_EQ(lireEntier(std::optional<QString>()), 0);
    EXPECT_EQ(lireEntier(std::optional<QString>(QStringLiteral("9"))), 9);
    EXPECT_EQ(lireDecimal(std::optional<QString>()), 0.0);
}

TEST(LectureValeurs, ValeursSaisies)
{
    // Here -1 marks text that was typed but refused. Blank input is different: the OuNull readers
    // return nothing for it, while lireDecimalSaisi, which cannot express absence, returns -1
    // again.
    struct Cas {
        const char* texte;
        double decimal;
        std::optional<double> decimalOuNull;
        std::optional<qint64> entierOuNull;
    };
    // Spaces may group digits and a comma marks decimals, so " 1 234,5 " reads as 1234.5, but a
    // point and a comma together are refused. The integer reader takes no grouping: "1 500 000"
    // gives -1.
    const Cas cas[] = {
        {"1,5", 1.5, 1.5, -1},
        {"1 500 000", 1500000, 1500000, -1},
        {" 1 234,5 ", 1234.5, 1234.5, -1},
        {"1.234,5", -1, -1, -1},
        {"abc", -1, -1, -1},
        {"7", 7, 7, 7},
        {" 7 ", 7, 7, 7},
        {"7,5", 7.5, 7.5, -1},
        {"", -1, std::nullopt, std::nullopt},
        {"   ", -1, std::nullopt, std::nullopt},
        {NUL, -1, std::nullopt, std::nullopt},
    };
    for (const Cas& c : cas) {
        const QString t = texte(c.texte);
        EXPECT_EQ(lireDecimalSaisi(t), c.decimal) << (c.texte ? c.texte : "null");
        EXPECT_EQ(decimalSaisiOuNull(t), c.decimalOuNull) << (c.texte ? c.texte : "null");
        EXPECT_EQ(entierSaisiOuNull(t), c.entierOuNull) << (c.texte ? c.texte : "null");
    }
    // Only the ends are trimmed; the inner space stays.
    EXPECT_EQ(texteOuNull(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_FALSE(texteOuNull(QStringLiteral(" \t ")).has_value());
    EXPECT_FALSE(texteOuNull(QString()).has_value());
    EXPECT_FALSE(texteOuNull(std::optional<QString>()).has_value());
}

TEST(DatesIso, ValiditeEtFormat)
{
    struct Cas {
        const char* texte;
        bool valide;
    };
    // The shape is strict (two-digit month and day, ASCII digits, no trailing space) and the day
    // must exist: 29 February passes in 2024, a leap year, and fails in 2023.
    const Cas cas[] = {
        {"2024-02-29", true}, {"2023-02-29", false}, {"2024-2-9", false},   {"2024-02-30", false},
        {"2023-13-01", false}, {"2024-01-01 ", false}, {"0000-01-01", false}, {"", false},
        {"٢٠٢٤-٠١-٠١", false}, {"2024-12-31", true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(estDateIsoValide(QString::fromUtf8(c.texte)), c.valide) << c.texte;
    EXPECT_EQ(formaterDateIso(QDate(2031, 1, 9)), QStringLiteral("2031-01-09"));
    EXPECT_EQ(formaterDateIso(QDate(987, 3, 4)), QStringLiteral("0987-03-04"));
    // QString() compares equal to any empty string, so this checks emptiness, not nullness.
    EXPECT_EQ(formaterDateIso(QDate()), QString());
    EXPECT_EQ(dateDuJourIso(), formaterDateIso(QDate::currentDate()));
    EXPECT_TRUE(motifDateIso().match(QStringLiteral("2024-01-01")).hasMatch());
}

TEST(DossierFichiers, ReglageSinonDossierParDefaut)
{
    // qgetenv returns a null array for an unset variable, which lets the end of the test tell
    // unset from empty.
    const QByteArray appdata = qgetenv("APPDATA");
    qputenv("APPDATA", "/donnees/appli");
    definirReglageDossierFichiers(std::nullopt);
    EXPECT_EQ(dossierFichiers(), QStringLiteral("/donnees/appli/Corvelle/documents"));
    // An empty setting counts as none, so the default folder still applies.
    definirReglageDossierFichiers(QString());
    EXPECT_EQ(dossierFichiers(), QStringLiteral("/donnees/appli/Corvelle/documents"));
    definirReglageDossierFichiers(QStringLiteral("/partage/corvelle"));
    EXPECT_EQ(dossierFichiers(), QStringLiteral("/partage/corvelle"));
    EXPECT_EQ(reglageDossierFichiers(), QStringLiteral("/partage/corvelle"));

    qunsetenv("APPDATA");
    EXPECT_EQ(dossierDocumentsParDefaut(), QDir(QDir::currentPath()).filePath(QStringLiteral("Corvelle/documents")));
    EXPECT_EQ(dossierCourant(), QDir::currentPath());
    // A failed EXPECT does not stop the test, so this restoration still runs. A variable that was
    // unset at the start stays unset.
    if (!appdata.isNull())
        qputenv("APPDATA", appdata);
    definirReglageDossierFichiers(std::nullopt);
}

TEST(ReferenceMouvement, FormeEtTirage)
{
    const QString prefixe = QStringLiteral("MVT-") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + u'-';
    static const QRegularExpression forme(QStringLiteral("^MVT-\\d{6}-[A-Z0-9]{6}$"));
    QSet<QString> vues;
    for (int i = 0; i < 200; ++i) {
        const QString r = genererReferenceMouvement();
        EXPECT_TRUE(forme.match(r).hasMatch()) << r.toStdString();
        EXPECT_TRUE(r.startsWith(prefixe)) << r.toStdString();
        vues.insert(r);
    }
    // The set drops repeats, so up to four duplicates in 200 draws are tolerated. Six characters
    // out of 36 allow about 2.2 billion suffixes, so an even draw should hardly ever repeat.
    EXPECT_GT(vues.size(), 195);
}

TEST(Decodage, JsonEtOptions)
{
    EXPECT_EQ(decoderJson(QStringLiteral("{\"a\": [1, 2]}")).toObject().value(QStringLiteral("a")).toArray().size(), 2);
    EXPECT_EQ(decoderJson(QStringLiteral("12.5")).toDouble(), 12.5);
    EXPECT_EQ(decoderJson(QStringLiteral(" \"é\" ")).toString(), QStringLiteral("é"));
    EXPECT_TRUE(decoderJson(QStringLiteral("null")).isNull());
    // A lone scalar is valid JSON, but two values side by side are not: "1, 2" must throw even
    // though it would parse if placed between brackets.
    for (const char* faux : {"", "{", "1, 2", "1] , [2", "pas du json"})
        EXPECT_THROW(decoderJson(QString::fromLatin1(faux)), ErreurFormat) << faux;

    const QList<OptionChoix> options = versOptions({{3, QStringLiteral("Vente")}, {0, QString()}});
    // ASSERT stops here on a wrong size, before the indexing below could go out of range.
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0], (OptionChoix{QString(), 3, QStringLiteral("Vente")}));
    EXPECT_EQ(options[1], (OptionChoix{QString(), 0, QString()}));

    EXPECT_EQ(texteEnumeration(TypeParam::semaine), QStringLiteral("TypeParam.semaine"));
    EXPECT_EQ(nomMembre(StylePilule::promo), QStringLiteral("promo"));
    EXPECT_EQ(texteEnumeration(TypeChamp::booleen), QStringLiteral("TypeChamp.booleen"));
}
