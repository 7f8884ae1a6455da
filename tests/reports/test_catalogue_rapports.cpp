/*
 * Checks the report catalogue, the defaults given to report parameters, the sorting of table rows,
 * the CSV export and the display of quantities. It works on values built in memory and fixed
 * dates, with no database. Only the sorting test draws random data, so it checks properties of the
 * order instead of a fixed result.
 */
#include "kit/composants/filtre_lignes.h"
#include "kit/documents/resultat_rapport.h"
#include "reports/catalogue_rapports.h"
#include "reports/export_rapport_csv.h"
#include "support/base_test.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Dereferences the lookup at once, so the code passed must exist in the catalogue; the unknown
// code is tested on the lookup itself.
DefinitionEtat def(const char* code) { return *trouverDefinitionEtat(QString::fromLatin1(code)); }

} // namespace

TEST(CatalogueRapports, QuaranteTroisEntreesEnTreizeCategoriesDansLOrdre)
{
    ASSERT_EQ(catalogueRapports().size(), 38);
    ASSERT_EQ(catalogueComplet().size(), 43);
    QStringList categories, codes;
    for (const DefinitionEtat& d : catalogueComplet()) {
        // Keeps a category at its first appearance only, so the list compared below is the order
        // in which categories are first met.
        if (!categories.contains(d.categorie))
            categories << d.categorie;
        EXPECT_FALSE(codes.contains(d.code)) << d.code.toStdString();
        codes << d.code;
    }
    EXPECT_EQ(categories, (QStringList{"Ventes", u8("Marges et bénéfices"), "Stocks", "Produits", "Vendeurs et caisse", "Paiements",
                                       "Annulations", "Achats", u8("Dépenses"), "Clients", "Versements", "Fournisseurs", u8("Comptabilité")}));
    EXPECT_EQ(codes.at(40), "compta_bilan");
    EXPECT_TRUE(def("compta_bilan").parametres.isEmpty());
    EXPECT_FALSE(trouverDefinitionEtat("inconnu"));
    EXPECT_TRUE(estEtatFinancier("compta_etat_financier"));
    EXPECT_TRUE(estEtatComptable("compta_bilan"));
    EXPECT_FALSE(estEtatComptable("compta_etat_financier"));
}

TEST(CatalogueRapports, ResolutionDesValeurs)
{
    const QDate j(2024, 7, 15);
    struct Cas {
        const char* code;
        ValeursRapport valeurs;
        ValeursRapport attendu;
    };
    // 15 July 2024 is the Monday of ISO week 29. A blank year takes its default while " 2023 " is
    // kept with its spaces, and a blank search text stays as typed. The unknown key "etranger" is
    // dropped. An empty start date becomes the first of the month for ventes_periode, but
    // depenses_periode starts on 1 January.
    const QList<Cas> cas{
        {"ventes_semaine", {}, {{"annee", "2024"}, {"semaine", "29"}}},
        {"ventes_semaine", {{"annee", "   "}}, {{"annee", "2024"}, {"semaine", "29"}}},
        {"ventes_semaine", {{"annee", " 2023 "}, {"semaine", ""}}, {{"annee", " 2023 "}, {"semaine", "29"}}},
        {"stock_actuel", {{"recherche", "  "}}, {{"recherche", "  "}}},
        {"stock_actuel", {}, {{"recherche", ""}}},
        {"commandes", {}, {{"statut", ""}}},
        {"inventaire", {}, {{"type", "tous"}}},
        {"top_ventes", {}, {{"periode", "mois"}}},
        {"ventes_mois", {}, {{"mois", "7"}, {"annee", "2024"}}},
        {"depenses_periode", {}, {{"du", "2024-01-01"}, {"au", "2024-07-15"}}},
        {"ventes_periode", {{"du", ""}, {"etranger", "x"}}, {{"du", "2024-07-01"}, {"au", "2024-07-15"}}},
        {"compta_balance", {}, {{"exercice", ""}, {"compte_debut", ""}, {"compte_fin", ""}, {"classe", ""}, {"du", ""}, {"au", ""},
                                {"journal", ""}, {"mode", "4"}}},
    };
    // Compares whole maps, so a missing or an extra key fails as well as a wrong value.
    for (const Cas& c : cas)
        EXPECT_EQ(resoudreValeursParametres(def(c.code), c.valeurs, j), c.attendu) << c.code;
}

TEST(CatalogueRapports, SemainesIsoEtDates)
{
    // The ISO week can belong to a neighbouring year: 1 January 2021, a Friday, is in week 53 of
    // 2020, and 30 December 2024 is in week 1 of 2025.
    EXPECT_EQ(valeurParDefautParametre(def("ventes_semaine").parametres.at(1), QDate(2021, 1, 1)), "53");
    EXPECT_EQ(valeurParDefautParametre(def("ventes_semaine").parametres.at(1), QDate(2024, 12, 30)), "1");
    // ISO week 1 is the one holding 4 January, so its Monday can fall in the previous December, as
    // in 2025 and 2026.
    EXPECT_EQ(lundiSemaineIso(2025, 1), QDate(2024, 12, 30));
    EXPECT_EQ(lundiSemaineIso(2026, 1), QDate(2025, 12, 29));
    EXPECT_EQ(lundiSemaineIso(2021, 1), QDate(2021, 1, 4));
    EXPECT_EQ(formaterDateCourte(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(debutJournee(QDate(2024, 3, 5)), "2024-03-05 00:00:00");
    EXPECT_EQ(finJournee(QDate(2024, 3, 5)), "2024-03-05 23:59:59");
    // A decimal comma, as the amounts beside them.
    EXPECT_EQ(formaterPourcentage(12.25), "12,3 %");
    EXPECT_EQ(formaterPourcentage(12), "12 %");
    // Halves round away from zero on both sides: 12.25 and -2.25 are exact in binary, so rounding
    // half to even would give 12,2 and -2,2 instead.
    EXPECT_EQ(formaterPourcentage(-2.25), "-2,3 %");
    EXPECT_EQ(formaterPourcentage(28.57), "28,6 %");
    const QDate d(2024, 7, 1);
    EXPECT_EQ(lireDateParametre(QString("abc"), d), d);
    // 30 February does not exist, so the fallback is returned and the date is not rolled over into
    // March.
    EXPECT_EQ(lireDateParametre(QString("2024-02-30"), d), d);
    EXPECT_EQ(lireDateParametre(QString(" 2024-02-29 "), d), QDate(2024, 2, 29));
    EXPECT_EQ(lireDateParametre(QString("2024-02-29 13:05:00"), d), QDate(2024, 2, 29));
    EXPECT_EQ(lireDateParametre(std::nullopt, d), d);
    EXPECT_EQ(lireEntierParametre(QString(" 12 "), 3), 12);
    EXPECT_EQ(lireEntierParametre(QString("abc"), 3), 3);
}

TEST(TrierLignes, OrdreTotalSurColonnesMixtes)
{
    QList<QStringList> lignes;
    auto* g = QRandomGenerator::global();
    const QStringList mots{"abc", u8("Éclair"), "zeta", "", "12 a", "-", "x1"};
    // About a third of the rows are words, the rest numbers from -5000,5 to 4999,5. With 2000 rows
    // there are many duplicates and mixed pairs, which would expose a comparison that is not
    // consistent.
    for (int i = 0; i < 2000; ++i)
        lignes.append({g->bounded(3) == 0 ? mots.at(g->bounded(int(mots.size()))) : QString::number(g->bounded(-5000, 5000)) + ",5"});
    for (bool croissant : {true, false}) {
        QList<QStringList> l = lignes;
        trierLignes(l, 0, croissant);
        ASSERT_EQ(l.size(), 2000);
        // Numbers form one block in order, the texts the other, in folded order.
        for (int i = 1; i < l.size(); ++i) {
            // The cell reader itself says which cells are numbers, so the test does not decide how
            // "12 a" or "-" is classed.
            const auto a = lireNombreCellule(l.at(i - 1).at(0)), b = lireNombreCellule(l.at(i).at(0));
            if (croissant) {
                // Ascending, no number may follow a text; descending reverses the blocks, so no
                // text may follow a number.
                ASSERT_FALSE(!a && b);
                if (a && b) {
                    ASSERT_LE(*a, *b);
                }
            } else {
                ASSERT_FALSE(a && !b);
                if (a && b) {
                    ASSERT_GE(*a, *b);
                }
            }
            if (!a && !b) {
                const QString x = replierTexte(l.at(i - 1).at(0)), y = replierTexte(l.at(i).at(0));
                ASSERT_TRUE(croissant ? x <= y : x >= y);
            }
        }
    }
    // Compared as text, "1 250,00" would come before "980,00". The row without cells checks that a
    // missing column is accepted and sorts last.
    QList<QStringList> montants{{"1 250,00"}, {"980,00"}, {}};
    trierLignes(montants, 0, true);
    EXPECT_EQ(montants, (QList<QStringList>{{"980,00"}, {"1 250,00"}, {}}));
}

TEST(ExportRapportCsv, OctetsDuStyleRapport)
{
    ResultatRapport r{"Ventes", {{"Total", "-1 234"}}, {}, QString("non écrit")};
    // Covers a doubled quote, cells starting with =, @, a tab or a carriage return, which gain an
    // apostrophe, and the signed numbers -3.5 and +5, which do not. The row with one cell is
    // written with one field, not padded to two.
    r.tableaux.append({{}, {"Produit", "Prix"}, {{"=x", "-3.5"}, {"12\" pipe", "\tTab"}, {"\rCR", "+5"}, {"@a"}}, {1}});
    r.tableaux.append({"Second", {"A"}, {{"b"}}, {}});
    // The bytes start with the UTF-8 byte order mark. An empty line precedes each table, an
    // untitled table gets no title line, and the text "non écrit" must not appear.
    const QByteArray attendu = "\xEF\xBB\xBF\"Ventes\"\n"
                               "\"Total\";\"'-1 234\"\n"
                               "\n"
                               "\"Produit\";\"Prix\"\n"
                               "\"'=x\";\"-3.5\"\n"
                               "\"12\"\" pipe\";\"'\tTab\"\n"
                               "\"'\rCR\";\"+5\"\n"
                               "\"'@a\"\n"
                               "\n"
                               "\"Second\"\n"
                               "\"A\"\n"
                               "\"b\"\n";
    EXPECT_EQ(r.genererCsv().toUtf8(), attendu);

    // The export writes the filtered and sorted rows of every page.
    ResultatRapport grand{"T", {}, {{{}, {"N", "Total"}, {}, {1}}}, std::nullopt};
    for (int i = 0; i < 120; ++i)
        grand.tableaux[0].lignes.append({QString::number(i), QString::number(i * 10)});
    // Totals run from 0 to 1190 in tens, so those above 1000 are 1010 to 1190, rows 101 to 119: 19
    // rows. The sort is descending on column 1, which puts 119 first.
    const ResultatRapport f = appliquerFiltreResultat(grand, "total:>1000", {{0, {1, false}}});
    ASSERT_EQ(f.tableaux.at(0).lignes.size(), 19);
    EXPECT_EQ(f.tableaux.at(0).lignes.first(), (QStringList{"119", "1190"}));
    // A blank filter keeps all the rows; finding 120 again also shows that the previous call left
    // its input unchanged.
    EXPECT_EQ(appliquerFiltreResultat(grand, " ", {}).tableaux.at(0).lignes.size(), 120);
    EXPECT_TRUE(appliquerFiltreResultat(grand, "zzz", {}).tableaux.at(0).lignes.isEmpty());
    EXPECT_EQ(nomFichierRapportCsv("ventes_mois", QDateTime(QDate(2025, 1, 31), QTime(17, 45, 2))), "rapport_ventes_mois_20250131_174502.csv");
}

TEST(FormaterQuantite, SeparateursSansConversion)
{
    EXPECT_EQ(formaterQuantiteAffichee(-3), "-3");
    EXPECT_EQ(formaterQuantiteAffichee(1234567.25), u8("1 234 567,25"));
    EXPECT_EQ(formaterQuantiteAffichee(0.125), u8("0,125"));
    // A tiny negative quantity rounds to zero and must lose its sign, not show as "-0".
    EXPECT_EQ(formaterQuantiteAffichee(-0.0000001), "0");
}
