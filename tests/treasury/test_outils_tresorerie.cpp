/*
 * Checks the treasury helpers that need no database: reading typed amounts, checking reasons,
 * building codes and labels, and the rule for reserved counters. Most tests run a table of inputs
 * through one function and compare the refusal text, where an empty text means the input was
 * accepted. The last test also sets the signed-in user in the EtatSession singleton and has to
 * clear it afterwards.
 */
#include "settings/outils_test_reglages.h"
#include "treasury/services/outils_tresorerie.h"
#include "treasury/services/service_paiements.h"
#include "treasury/services/service_tresorerie.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(OutilsTresorerie, LectureDesMontants)
{
    // An empty refus marks an accepted input; only then is attendu compared.
    struct Cas {
        QString texte;
        double minimum;
        double attendu;
        QString refus;
    };
    // The minimum applies to the typed value before rounding to cents: 0,005 would round to 0.01
    // but is refused, while 0,014 passes and becomes 0.01. Halves go up, so 12,125 gives 12.13.
    // The text nan needs its own case because Qt's number parsing accepts it.
    const QList<Cas> cas{
        {"1 250,5", 0.01, 1250.5, ""},
        {"0,004", 0.01, 0, "Le montant doit être supérieur ou égal à 0.01."},
        {"0,005", 0.01, 0, "Le montant doit être supérieur ou égal à 0.01."},
        {"0,014", 0.01, 0.01, ""},
        {"12,125", 0, 12.13, ""},
        {"12,124", 0, 12.12, ""},
        {"abc", 0.01, 0, "Le montant doit être un nombre."},
        {"", 0, 0, "Le montant doit être un nombre."},
        {"-3", 0, 0, "Le montant ne peut pas être négatif."},
        {":x", 0, 0, "Le montant doit être un nombre."},
        {"nan", 0, 0, "Le montant doit être un nombre."},
    };
    for (const Cas& c : cas) {
        double v = -1;
        EXPECT_EQ(refus([&] { v = lireMontantSaisi(c.texte, "Le montant", c.minimum); }), c.refus) << c.texte.toStdString();
        if (c.refus.isEmpty()) {
            EXPECT_DOUBLE_EQ(v, c.attendu) << c.texte.toStdString();
        }
    }
}

TEST(OutilsTresorerie, Motifs)
{
    // Length is measured after trimming, and in characters: 500 é take 1 000 bytes in UTF-8 and
    // still pass.
    const QList<QPair<QString, QString>> cas{{"", "Le motif est obligatoire."},
                                             {"   ", "Le motif est obligatoire."},
                                             {"  abcd  ", "Le motif doit contenir au moins 5 caractères."},
                                             {"abcde", ""},
                                             {QString(500, u'é'), ""},
                                             {QString(501, u'a'), "Le motif est trop long (500 caractères maximum)."},
                                             {"🧾🧾🧾🧾🧾", ""}};
    for (const auto& [motif, attendu] : cas)
        EXPECT_EQ(refus([&] { validerMotif(motif); }), attendu) << motif.left(10).toStdString();
}

TEST(OutilsTresorerie, CodesEtLibelles)
{
    EXPECT_TRUE(genererCodeTresorerie().contains(QRegularExpression("^[A-Z0-9]{13}$")));
    EXPECT_NE(genererCodeTresorerie(), genererCodeTresorerie());
    EXPECT_EQ(codeDepuisLibelle("Frais de déplacement"), "frais_de_deplacement");
    // Accents are dropped, and a run of spaces and signs becomes one underscore, with none left at
    // either end.
    EXPECT_EQ(codeDepuisLibelle("  -Ça coûte 100 € !- "), "ca_coute_100");
    EXPECT_EQ(texteFacultatif("   "), std::nullopt);
    EXPECT_EQ(texteFacultatif("  mot "), QString("mot"));
    // Decimals are shown only when there are cents: compare 250 000 just below.
    EXPECT_EQ(formaterMontantMessage(1234.5), "1 234,50");
    EXPECT_EQ(formaterMontantMessage(250000), "250 000");
    EXPECT_EQ(formaterMontantMessage(-12.3), "-12,30");
    EXPECT_EQ(libelleStatutTransfert("en_transit"), "En transit");
    EXPECT_EQ(libelleStatutTransfert("autre"), "autre");
    // The first element names std::pair so that the list's type can be deduced; the others can
    // then be plain braces.
    for (const auto& [code, libelle] : {std::pair{"actif", "Actif"}, {"inactif", "Inactif"}, {"ferme", "Fermé"}, {"ouverte", "Ouverte"},
                                        {"en_attente_validation", "En attente de validation"}, {"en_transit", "En transit"},
                                        {"autre", "autre"}})
        EXPECT_EQ(libelleStatutTresorerie(code), QString::fromUtf8(libelle)) << code;
}

TEST(OutilsTresorerie, ResponsableDuGuichet)
{
    Guichet g;
    g.responsableId = 7;
    g.reserveAuResponsable = true;
    // The user as the session gives him, logged in as account `id`.
    const auto connecte = [](qint64 id) {
        UtilisateurConnecte u;
        u.id = id;
        EtatSession::instance().definirUtilisateur(u);
        return utilisateurActuel();
    };
    // Each user is captured while he is signed in. The check goes by the user passed to it:
    // account 7 is accepted below although account 8 signed in last.
    const UtilisateurActuel responsable = connecte(7), autre = connecte(8);
    const QString refusResponsable = "Seul le responsable de ce guichet (ou un gestionnaire) peut effectuer cette action.";
    EXPECT_EQ(refus([&] { verifierResponsableGuichet(g, autre, false); }), refusResponsable);
    EXPECT_EQ(refus([&] { verifierResponsableGuichet(g, autre, true); }), "");
    EXPECT_EQ(refus([&] { verifierResponsableGuichet(g, responsable, false); }), "");
    g.reserveAuResponsable = false;
    EXPECT_EQ(refus([&] { verifierResponsableGuichet(g, autre, false); }), "");
    // The singleton outlives this test, so a user left in it would still be signed in for the next
    // one.
    EtatSession::instance().definirUtilisateur(std::nullopt);
}
