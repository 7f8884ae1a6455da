/*
 * Checks the life of a payment means: creation, listing, renaming, switching off and deletion. Its
 * code is built from its name at creation, gets a number when already taken, and stays the same
 * after a rename. Deletion depends on the sales, whose JSON details are searched for the means, so
 * the tests write such details in several forms. Each test starts with both tables empty and a
 * user holding the accounting set-up right.
 */
#include "settings/services/service_moyens_paiement.h"

#include "settings/outils_test_reglages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class MoyensPaiementTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // The sales table belongs to the till; the use test needs only this column.
        base().executer(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ventes (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, details_paiement TEXT NULL)"));
        // The table may already exist with rows, and a leftover sale could block a deletion that a
        // test expects to succeed.
        base().executer(QStringLiteral("DELETE FROM ventes"));
        base().executer(QStringLiteral("DELETE FROM moyens_paiement"));
        connecterAvec({QStringLiteral("comptabilite.config")});
    }
    void TearDown() override { deconnecter(); }
    // Names may repeat, and then the first one in list order is returned. The name must be given
    // as stored, so trimmed.
    MoyenPaiement parNom(const QString& nom)
    {
        for (const MoyenPaiement& m : service.lister())
            if (m.nom == nom)
                return m;
        ADD_FAILURE() << "moyen absent : " << nom.toStdString();
        return {};
    }
    // A sale paid with `moyen`, its details written as the till writes them.
    void vendreAvec(const QString& moyen)
    {
        // Compact output has no space after the colon, and quotes and backslashes in the name are
        // escaped: Ch"è\que is written as Ch\"è\\que.
        const QJsonObject paiement{{"moyen", moyen}, {"montant", 3000.5}};
        const QJsonObject details{{"paiements", QJsonArray{paiement}}};
        ecrireDetails(QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact)));
    }
    void ecrireDetails(const QString& details)
    {
        // The text is bound rather than placed in the SQL, where the backslashes of the JSON could
        // be taken as escapes and lost.
        base().executer(QStringLiteral("INSERT INTO ventes (details_paiement) VALUES (:d)"), {{"d", details}});
    }
    // Reads the means again by name, then gives the refusal, or an empty string when it was
    // deleted.
    QString supprimer(const QString& nom)
    {
        return refus([&] { service.supprimer(parNom(nom)); });
    }
    ServiceMoyensPaiement service{base()};
};

TEST(CodeMoyen, FormeDuCode)
{
    // Letters become lower case without accents, each run of other characters becomes one hyphen,
    // and hyphens at the ends are dropped: "  --Wave--Money  " gives "wave-money". A name made of
    // signs gives an empty code, so the service needs a fallback.
    const std::pair<const char*, const char*> cas[] = {
        {"Paiement mobile (opérateur)", "paiement-mobile-operateur"},
        {"Carte bancaire", "carte-bancaire"},
        {"Chèque", "cheque"},
        {"***", ""},
        {"  --Wave--Money  ", "wave-money"},
        {"ÇA Ÿ 2", "ca-y-2"},
    };
    for (const auto& [nom, code] : cas)
        EXPECT_EQ(genererCodeMoyen(QString::fromUtf8(nom)), QString::fromUtf8(code)) << nom;
}

TEST_F(MoyensPaiementTest, ControlesDeSaisie)
{
    // The fields are not in the order of creer, which takes the FNE code, icon, name and then
    // order. An order left out is chosen by the service, so it is not the same as 0.
    struct Cas { QString nom, icone; std::optional<qint64> ordre; std::optional<QString> fne; QString attendu; };
    // Fifty letters and a space are refused, so the name is measured before trimming. FNE codes
    // come from a fixed, case-sensitive set: "CASH" fails, while "mobile-money" and "card" pass
    // elsewhere in these tests.
    const Cas cas[] = {
        {"   ", "", {}, {}, "Le nom est obligatoire."},
        {QString(50, u'a') + u' ', "", {}, {}, "Le nom est trop long (50 caractères maximum)."},
        {"Wave", QString(61, u'i'), {}, {}, "L'icône est trop longue (60 caractères maximum)."},
        {"Wave", "", -1, {}, "L'ordre ne peut pas être négatif."},
        {"Wave", "", {}, QStringLiteral("wave"), "Code FNE invalide."},
        {"Wave", "", {}, QStringLiteral("CASH"), "Code FNE invalide."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creer(c.fne, c.icone, c.nom, c.ordre); }), c.attendu) << c.nom.toStdString();
    EXPECT_TRUE(service.lister().isEmpty());
    // Icon and name sit exactly on their limits of 60 and 50, and must pass.
    EXPECT_EQ(service.creer(QStringLiteral("mobile-money"), QString(60, u'i'), QString(50, u'a'), {}),
              QStringLiteral("Moyen de paiement ajouté."));
}

TEST_F(MoyensPaiementTest, CodesOrdreIconeEtCodeFne)
{
    // The same name is allowed several times; the code tells them apart with -2 and -3.
    for (int i = 0; i < 3; ++i)
        service.creer({}, {}, QStringLiteral("Carte bancaire"), {});
    // "***" gives no usable code, so "moyen" is used. An empty FNE code counts as none.
    service.creer(QStringLiteral(""), QStringLiteral("  "), QStringLiteral("***"), 0);
    service.creer(QStringLiteral("card"), QStringLiteral("fa-x"), QStringLiteral("%%%"), {});
    QStringList codes;
    for (const MoyenPaiement& m : service.lister())
        codes << m.code + u':' + QString::number(m.ordre);
    // The list follows the order number, not creation: the fourth one made has order 0 and comes
    // first. Those without an order get the highest so far plus one, so 1, 2 and 3, then 4 for
    // "%%%", whose fallback code is already taken and becomes moyen-2.
    EXPECT_EQ(codes, (QStringList{"moyen:0", "carte-bancaire:1", "carte-bancaire-2:2", "carte-bancaire-3:3", "moyen-2:4"}));

    const MoyenPaiement signes = parNom(QStringLiteral("***"));
    // An icon of two spaces is kept as given; the default icon checked below applies when none is
    // passed.
    EXPECT_EQ(signes.icone, QStringLiteral("  "));
    EXPECT_FALSE(signes.codeFne);
    EXPECT_EQ(parNom(QStringLiteral("Carte bancaire")).icone, QStringLiteral("fa-credit-card"));
    EXPECT_EQ(parNom(QStringLiteral("%%%")).codeFne, QStringLiteral("card"));

    // Renaming keeps the code and the order; "—" (none) clears the FNE code.
    const MoyenPaiement m = parNom(QStringLiteral("%%%"));
    EXPECT_EQ(service.modifier(m, {}, {}, QStringLiteral(" Wave "), {}), QStringLiteral("Moyen de paiement « Wave » mis à jour."));
    const MoyenPaiement wave = parNom(QStringLiteral("Wave"));
    EXPECT_EQ(wave.code, "moyen-2");
    EXPECT_EQ(wave.ordre, 4);
    EXPECT_FALSE(wave.codeFne);
}

TEST_F(MoyensPaiementTest, UnMoyenDejaVenduNeSeSupprimePas)
{
    for (const char* nom : {"Virement", "Ch\"è\\que", "50%", "Mobile_Money", "Carte bancaire", "Crédit", "Libre"})
        service.creer({}, {}, QString::fromUtf8(nom), {});
    vendreAvec(QStringLiteral("Ch\"è\\que"));
    // The space after the colon differs from what vendreAvec writes, so the search must not depend
    // on spacing.
    ecrireDetails(QStringLiteral(R"({"paiements":[{"moyen": "Virement","montant":1.0}]})"));
    // As LIKE patterns, "50%" would match "50 francs" and "Mobile_Money" would match
    // "MobileXMoney". Neither means was really used, so both must remain deletable.
    ecrireDetails(QStringLiteral(R"({"paiements":[{"moyen":"50 francs","montant":1.0},{"moyen":"MobileXMoney","montant":1.0}]})"));
    vendreAvec(QStringLiteral("Carte-bancaire")); // recorded under the capitalised code
    // Written by a writer that escapes every non-ASCII character.
    ecrireDetails(QStringLiteral(R"({"paiements":[{"moyen":"Cr\u00e9dit","montant":1.0}]})"));

    auto refusVendu = [](const char* nom) {
        return QStringLiteral("« ") + QString::fromUtf8(nom)
            + QStringLiteral(" » a déjà servi dans une vente : désactivez-le au lieu de le supprimer.");
    };
    EXPECT_EQ(supprimer(QStringLiteral("Virement")), refusVendu("Virement"));
    EXPECT_EQ(supprimer(QString::fromUtf8("Ch\"è\\que")), refusVendu("Ch\"è\\que"));
    EXPECT_EQ(supprimer(QStringLiteral("Carte bancaire")), refusVendu("Carte bancaire"));
    EXPECT_EQ(supprimer(QString::fromUtf8("Crédit")), refusVendu("Crédit"));
    // Wildcards in a name are plain characters: these were never used.
    EXPECT_EQ(supprimer(QStringLiteral("50%")), QString());
    EXPECT_EQ(supprimer(QStringLiteral("Mobile_Money")), QString());
    EXPECT_EQ(supprimer(QStringLiteral("Libre")), QString());
    // Switching off a sold means works.
    EXPECT_EQ(service.basculerActif(parNom(QStringLiteral("Virement"))), QStringLiteral("Moyen « Virement » désactivé."));
    // Seven created less three deleted. The one switched off stays in the list.
    EXPECT_EQ(service.lister().size(), 4);
}

TEST_F(MoyensPaiementTest, ChangementsSurUnMoyenDisparu)
{
    service.creer({}, {}, QStringLiteral("Wave"), {});
    // A copy taken while the means was on; the rest of the test works from it after the row has
    // changed.
    const MoyenPaiement vu = parNom(QStringLiteral("Wave"));
    // Switched off by another workstation: the click that meant "switch off" still reports what is stored.
    base().executer(QStringLiteral("UPDATE moyens_paiement SET actif = 0"));
    // The new state is the opposite of what the user saw, not of what is stored; flipping the
    // stored value would have switched it back on.
    EXPECT_EQ(service.basculerActif(vu), QStringLiteral("Moyen « Wave » désactivé."));
    base().executer(QStringLiteral("DELETE FROM moyens_paiement"));
    const QString introuvable = QStringLiteral("Moyen de paiement introuvable.");
    EXPECT_EQ(refus([&] { service.basculerActif(vu); }), introuvable);
    EXPECT_EQ(refus([&] { service.modifier(vu, {}, {}, QStringLiteral("Wave"), {}); }), introuvable);
    EXPECT_EQ(refus([&] { service.supprimer(vu); }), introuvable);
}

TEST_F(MoyensPaiementTest, DeuxPostesCreentLeMemeNom)
{
    const QStringList r = courseDeuxPostes(parametresBase(), [](BaseDonnees& bd) {
        return ServiceMoyensPaiement(bd).creer({}, {}, QStringLiteral("Carte bancaire"), {});
    });
    // Both succeed, unlike stores with the same code: here the user did not choose the code, so a
    // clash is settled by taking another.
    EXPECT_EQ(r, (QStringList{QString(), QString()}));
    QStringList codes;
    for (const MoyenPaiement& m : service.lister())
        codes << m.code;
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"carte-bancaire", "carte-bancaire-2"}));
    // A code taken between the search and the insert: the next free one is used.
    EXPECT_EQ(refusApresEcritureConcurrente(parametresBase(),
                                             QStringLiteral("INSERT INTO moyens_paiement (nom, code) VALUES ('Wave', 'wave')"),
                                             [](BaseDonnees& bd) { ServiceMoyensPaiement(bd).creer({}, {}, QStringLiteral("Wave"), {}); }),
              QString());
    // Two rows prove that the other connection kept 'wave' and the service moved on to 'wave-2'.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT id FROM moyens_paiement WHERE code IN ('wave', 'wave-2')")).size(), 2);
}

// Eight workstations adding the same name: every code is the program's, so nobody is refused.
TEST_F(MoyensPaiementTest, HuitPostesCreentLeMemeNom)
{
    const QStringList r = course(8, [](BaseDonnees& bd, int) { ServiceMoyensPaiement(bd).creer({}, {}, QStringLiteral("Orange Money"), {}); });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'|').toStdString();
    // Counting distinct codes shows that no two of the eight rows share one, which a plain row
    // count would not.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(DISTINCT code) AS n FROM moyens_paiement WHERE nom = 'Orange Money'"))
                  .first().texte(u"n"),
              QStringLiteral("8"));
}

TEST_F(MoyensPaiementTest, TextesHostilesEtDroits)
{
    for (const QString& t : textesHostiles()) {
        // The text serves as both icon and name, and the name's length is the one refusal
        // accepted. For a text over both limits the name must therefore be reported first.
        const QString r = refus([&] { service.creer({}, t, t, {}); });
        if (!r.isEmpty()) {
            EXPECT_EQ(r, QStringLiteral("Le nom est trop long (50 caractères maximum).")) << t.left(20).toStdString();
            continue;
        }
        const MoyenPaiement m = parNom(t.trimmed());
        // The icon is stored untouched, while the name was looked up trimmed.
        EXPECT_EQ(m.icone, t);
        // Deleting also runs each text through the search in the sales, where quotes and wildcards
        // could cause trouble, and leaves the table empty for the next one.
        EXPECT_EQ(supprimer(t.trimmed()), QString());
    }
    // The right to edit the company does not extend to payment means.
    connecterAvec({QStringLiteral("societe.edit")});
    EXPECT_EQ(refus([&] { service.creer({}, {}, QStringLiteral("Wave"), {}); }), refusDroit);
    // The accounting right is restored before listing. The empty list shows that the refused
    // creation wrote nothing.
    connecterAvec({QStringLiteral("comptabilite.config")});
    EXPECT_TRUE(service.lister().isEmpty());
}

} // namespace
