/*
 * Runs the table filter and the word search on fixed cases, with plain function calls and no
 * window. The rows of lignesBl go through filtrerLignes with one query after another, and the kept
 * rows are turned back into positions so that a failure prints short index lists. Other tests take
 * query parsing, text folding, number reading and edit distance one at a time, and the last one
 * grades search words against titles. Expected positions depend on the exact cells, so changing
 * one cell can alter many cases.
 */
#include "kit/composants/filtre_lignes.h"
#include "kit/recherche_mots.h"

#include "support/base_test.h"

#include <gtest/gtest.h>

namespace {

const QStringList titres = {QStringLiteral("BL"), QStringLiteral("Code"), QStringLiteral("Fournisseur"),
                            QStringLiteral("Date"), QStringLiteral("Statut"), QStringLiteral("Montant")};

// Several cells differ by little: "Tarve" is one letter short of "Tarvel", "Inactif" contains
// "actif", and "annule" is a status in row 1 but part of a supplier name in row 5. Row 6 stops
// after three cells, so it has neither status nor amount.
QList<QStringList> lignesBl()
{
    // The literals need fromUtf8 because of "Annulé" and the no-break space in the first amount;
    // fromLatin1 would turn each of these characters into two.
    auto l = [](std::initializer_list<const char*> cellules) {
        QStringList r;
        for (const char* c : cellules)
            r.append(QString::fromUtf8(c));
        return r;
    };
    return {
        l({"BL-001", "A1", "TARVEL SARL", "2024-05-01", "Actif", "1\u00a0250 FCFA"}),
        l({"BL-002", "A2", "Tarvel-Nord", "2024-05-02", "Annulé", "950"}),
        l({"BL-003", "FO:TARVEL", "Daderez", "2024-05-03", "Inactif", ""}),
        l({"BL-004", "A4", "Tarve", "2024-05-04", "Actif", "1500,5"}),
        l({"BL-005", "Bon de livraison", "Kossa", "2024-05-05", "Actif", "2000"}),
        l({"BL-006", "bon livraison de", "Annule Distribution", "2024-05-06", "Validé", "500"}),
        l({"BL-007", "2024", "Tarvel"}), // shorter row
    };
}

// indexOf gives the first equal row, so the rows must all differ; a row absent from `tout` would
// show as -1. Comparing the resulting lists also checks that filtering keeps the row order.
QList<int> indexes(const QList<QStringList>& tout, const QList<QStringList>& gardees)
{
    QList<int> r;
    for (const QStringList& g : gardees)
        r.append(int(tout.indexOf(g)));
    return r;
}

} // namespace

TEST(FiltreLignes, RequetesDuLangage)
{
    struct Cas {
        const char* requete;
        QList<int> attendu;
    };
    // Terms must all hold: "tarvel >1000 -annule" keeps what {0,1,2,3,6}, {0,3,4,6} and
    // {0,2,3,4,6} share, which is {0,3,6}. Both bounds of a range count, so "500..2000" keeps the
    // amounts 500 and 2000, while 2024 in row 6 falls outside. A date cell is not read as a
    // number, otherwise ">1000" would keep every row.
    const Cas cas[] = {
        // Words, folding and near misses.
        {"tarvel", {0, 1, 2, 3, 6}},
        {"TARVÉL", {0, 1, 2, 3, 6}},
        {"tarvol", {0, 1, 2, 6}},       // distance 1 to "tarvel", 2 to "tarve"
        {"tarv", {0, 1, 2, 3, 6}},      // under 5 letters: containment only
        {"tarvul", {0, 1, 2, 6}},
        {"daderezz", {2}},              // 8 letters: two mistakes allowed
        {"dadrz", {}},                  // 5 letters, two letters off
        // Columns.
        {"fournisseur:tarvel", {0, 1, 3, 6}},
        {"fourn:tarvel", {0, 1, 3, 6}},
        {"fo:tarvel", {2}},             // not a column: the phrase "fo tarvel" anywhere
        {"statut:actif", {0, 2, 3, 4}}, // "Inactif" contains "actif"
        {"inconnue:tarvel", {}},
        // Numbers.
        {"montant:>1000", {0, 3, 4}},
        {">1000", {0, 3, 4, 6}},        // the year 2024 of the short row counts
        {"500..2000", {0, 1, 3, 4, 5}},
        {"2000..500", {}},
        {"montant:=1500,5", {3}},
        {"montant:<=950", {1, 5}},
        {"\">= 1000\"", {0, 3, 4, 6}},
        {"-montant:>1000", {1, 2, 5, 6}}, // a missing column holds when excluded
        // Exclusions.
        {"-annule", {0, 2, 3, 4, 6}},
        {"!annule", {0, 2, 3, 4, 6}},
        {"-statut:annule", {0, 2, 3, 4, 5, 6}},
        {"-anule", {0, 1, 2, 3, 4, 5, 6}}, // no near miss for an exclusion
        {"-5", {0, 1, 2, 3, 4, 5}},        // a negative number, not an exclusion: the text "5"
        {"-", {0, 1, 2, 3, 4, 5, 6}},
        {"-***", {}},
        // Quoted phrases.
        {"\"bon de livraison\"", {4}},
        {"\"bon de livrasion\"", {}},      // no tolerance inside a phrase
        {"code:\"bon de livraison\"", {4, 5}}, // cut into code:"bon, de, livraison"
        // Terms combine.
        {"tarvel >1000 -annule", {0, 3, 6}},
    };
    const QList<QStringList> lignes = lignesBl();
    // Cells prepared once give the same rows.
    const CellulesPreparees preparees(lignes, [](const QStringList& l) -> const QStringList& { return l; });
    for (const Cas& c : cas) {
        const auto gardees = filtrerLignes(titres, QString::fromUtf8(c.requete), lignes);
        EXPECT_EQ(indexes(lignes, gardees), c.attendu) << c.requete;
        EXPECT_EQ(indexes(lignes, filtrerLignes(titres, QString::fromUtf8(c.requete), lignes, preparees)), c.attendu) << c.requete;
    }
}

TEST(FiltreLignes, RequeteVideRendLaMemeListe)
{
    const QList<QStringList> lignes = lignesBl();
    // A column name with nothing after it filters nothing, like a blank query. isSharedWith asks
    // for the same list storage, so returning an equal but rebuilt list would fail here.
    for (const char* q : {"", "   ", "\"\"", "statut:"}) {
        const auto r = filtrerLignes(titres, QString::fromUtf8(q), lignes);
        EXPECT_TRUE(r.isSharedWith(lignes)) << q;
    }
    // Rows of any type, through their cells.
    struct Fournisseur {
        int id;
        QString nom;
    };
    const QList<Fournisseur> f = {{1, QStringLiteral("Tarvel")}, {2, QStringLiteral("Kossa")}};
    // The row type is free because the function passed in supplies the cells matched against the
    // titles. What comes back are the original structs, hence the check on id.
    const auto r = filtrerLignes(QStringList{QStringLiteral("Nom")},
                                 [](const Fournisseur& x) { return QStringList{x.nom}; }, QStringLiteral("nom:koss"), f);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].id, 2);
}

TEST(FiltreLignes, AnalyseDesTermes)
{
    // The leading "-" excludes, while the "-" after "montant:" is the sign of -5. The comma in
    // 12,5 is a decimal mark, and "!" combines with a comparison just as it does with a word.
    const RequeteFiltre r = analyserRequeteFiltre(QStringLiteral("-fourn:Épicerie montant:-5..12,5 !<3 \"a b\""), titres);
    ASSERT_EQ(r.termes.size(), 4);
    EXPECT_TRUE(r.termes[0].exclu);
    EXPECT_EQ(r.termes[0].colonne, 2);
    EXPECT_EQ(r.termes[0].texte, QStringLiteral("epicerie"));
    EXPECT_EQ(r.termes[1].operateur, QStringLiteral(".."));
    EXPECT_EQ(r.termes[1].colonne, 5);
    EXPECT_DOUBLE_EQ(r.termes[1].valeur, -5);
    EXPECT_DOUBLE_EQ(r.termes[1].valeurMax, 12.5);
    EXPECT_TRUE(r.termes[2].exclu);
    EXPECT_EQ(r.termes[2].operateur, QStringLiteral("<"));
    EXPECT_EQ(r.termes[3].texte, QStringLiteral("a b"));
    EXPECT_FALSE(r.termes[3].colonne.has_value());
    // Titles are folded without their blanks; a short name must equal one.
    const QStringList t2 = {QStringLiteral("Prix achat"), QStringLiteral("BL")};
    EXPECT_EQ(analyserRequeteFiltre(QStringLiteral("prixachat:5"), t2).termes[0].colonne, 0);
    EXPECT_EQ(analyserRequeteFiltre(QStringLiteral("bl:5"), t2).termes[0].colonne, 1);
    EXPECT_FALSE(analyserRequeteFiltre(QStringLiteral("b:5"), t2).termes[0].colonne.has_value());
}

TEST(FiltreLignes, ReplierLireEtDistance)
{
    EXPECT_EQ(replierTexte(u"Épicerie Centrale-Nord"), QStringLiteral("epicerie centrale nord"));
    // A run of signs and blanks folds to one space, and none is left at either end.
    EXPECT_EQ(replierTexte(u"N° 12/B"), QStringLiteral("n 12 b"));
    EXPECT_EQ(replierTexte(u"***"), QString());
    EXPECT_EQ(replierTexte(u"Œuvre ÇA ñ"), QStringLiteral("ouvre ca n"));
    // The literal is split before "b" because a hex escape takes in all the hex digits that
    // follow, and b is one. The emoji, two UTF-16 units, folds to a single space.
    EXPECT_EQ(replierTexte(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QStringLiteral("a b"));

    struct Nombre {
        const char* texte;
        std::optional<double> valeur;
    };
    // Text after the number is ignored, text before it makes the cell no number, and a
    // half-written exponent such as "1e" is refused.
    const Nombre nombres[] = {
        {"1 250 000 FCFA", 1250000}, {"1\u00a0250", 1250},  {"12,5 %", 12.5}, {"-300", -300},
        {"+4", 4},                   {"1e3", 1000},         {".5", 0.5},      {"2024-05-01", std::nullopt},
        {"abc", std::nullopt},       {"", std::nullopt},    {"  ", std::nullopt}, {"1.2.3", std::nullopt},
        {"-", std::nullopt},         {"1e", std::nullopt},  {"fcfa 12", std::nullopt},
    };
    for (const Nombre& n : nombres)
        EXPECT_EQ(lireNombreCellule(QString::fromUtf8(n.texte)), n.valeur) << n.texte;

    // The third argument is a ceiling: beyond it the result is ceiling + 1, not the true distance.
    // "abcdef" and "uvwxyz" are 6 apart, yet a ceiling of 2 gives 3.
    EXPECT_EQ(distanceEdition(u"tarvel", u"tarvol", 1), 1);
    EXPECT_EQ(distanceEdition(u"tarvel", u"tarvel", 1), 0);
    EXPECT_EQ(distanceEdition(u"abc", u"abcdef", 2), 3);  // lengths too far apart
    EXPECT_EQ(distanceEdition(u"kitten", u"sitting", 5), 3);
    EXPECT_EQ(distanceEdition(u"abcdef", u"uvwxyz", 2), 3); // cut short
    EXPECT_EQ(distanceEdition(u"", u"ab", 2), 2);
}

TEST(RechercheMots, Notes)
{
    EXPECT_EQ(decouperMotsRecherche(QStringLiteral("Chiffre d'affaires — Été")),
              (QStringList{QStringLiteral("chiffre"), QStringLiteral("d"), QStringLiteral("affaires"), QStringLiteral("ete")}));
    EXPECT_TRUE(decouperMotsRecherche(QStringLiteral("!!!")).isEmpty());

    struct Cas {
        const char* mot;
        const char* texte;
        int note;
    };
    // Grades: 3 for an equal word, 2 for a prefix or contained text, 1 for a synonym or a near
    // miss, 0 for no match. "stokc" needs two substitutions to become "stock", one more than five
    // letters allow.
    const Cas cas[] = {
        {"stock", "Stock actuel", 3},
        {"ve", "Ventes", 2},             // prefix
        {"nt", "Ventes", 0},             // two letters: no containment
        {"ent", "Ventes", 2},            // containment from 3 letters
        {"ca", "Chiffre d'affaires par mois", 1},
        {"impayes", "Ventes à crédit", 1},
        {"annulaton", "Liste des annulations", 1}, // 9 letters, two mistakes
        {"stokc", "Stock actuel", 0},    // a swap costs 2 at 5 letters
        {"stocj", "Stock actuel", 1},
        {"tva", "Taxes", 1},
        {"xyz", "Stock actuel", 0},
        {"vendeur", "Vendeurs et caisse", 2},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(noterMotRecherche(QString::fromLatin1(c.mot), decouperMotsRecherche(QString::fromUtf8(c.texte))), c.note)
            << c.mot << " / " << c.texte;

    // Word grades add up: "ca" gets 1 as a synonym and "mois" 3 as an equal word, so 4; with "ca"
    // itself in the text it is 3 + 3.
    EXPECT_EQ(noterTexteRecherche(QStringLiteral("ca mois"), QStringLiteral("Chiffre d'affaires par mois")), 4);
    EXPECT_EQ(noterTexteRecherche(QStringLiteral("ca mois"), QStringLiteral("Chiffre d'affaires par mois ca mois")), 6);
    // One word without a match brings the total to 0, even though "stock" alone would earn 3. A
    // query with no words at all gives 1 instead.
    EXPECT_EQ(noterTexteRecherche(QStringLiteral("stock xyz"), QStringLiteral("Stock actuel")), 0);
    EXPECT_EQ(noterTexteRecherche(QStringLiteral("!!!"), QStringLiteral("Stock actuel")), 1);
    EXPECT_TRUE(groupeSynonymes(QStringLiteral("credit")).contains(QStringLiteral("impayes")));
    EXPECT_EQ(groupeSynonymes(QStringLiteral("zzz")), QSet<QString>{QStringLiteral("zzz")});
}
