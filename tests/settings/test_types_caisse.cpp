/*
 * Exercises the service behind the till types: the checks on typed values, the defaults it fills
 * in, toggling and editing rows that changed meanwhile, and who may use it. The fixture empties
 * the table and connects a user with the managing right; each test then writes through the service
 * and reads back through its list. Some tests change the table by plain SQL between two calls to
 * stand for another workstation. Refusals are compared by their text, and an empty text means that
 * the call went through.
 */
#include "settings/services/service_types_caisse.h"

#include "settings/outils_test_reglages.h"

namespace {

class TypesCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("DELETE FROM types_caisse"));
        connecterAvec({QStringLiteral("parametres.types_caisse.manage")});
    }
    void TearDown() override { deconnecter(); }
    // Compares the code exactly, so callers pass the stored form: trimmed and in lower case. An
    // absent type is recorded as a failure and gives an empty value, and the test goes on.
    TypeCaisse parCode(const QString& code)
    {
        for (const TypeCaisse& t : service.lister())
            if (t.code == code)
                return t;
        ADD_FAILURE() << "type absent : " << code.toStdString();
        return {};
    }
    ServiceTypesCaisse service{base()};
};

TEST_F(TypesCaisseTest, ControlesDeSaisie)
{
    const QString motif = QStringLiteral("Le code ne peut contenir que des lettres, chiffres, tirets et underscores.");
    // An empty `ordre` means that none was typed, which is not the same as 0.
    struct Cas { QString code, libelle, badge; std::optional<qint64> ordre; QString attendu; };
    // Each row breaks a single rule, so the expected message does not depend on the order of the
    // checks. The lengths 31, 101 and 41 are one past the limits.
    const Cas cas[] = {
        {"  ", "Bar", "", {}, "Le code est obligatoire."},
        {QString(31, u'a'), "Bar", "", {}, "Le code est trop long (30 caractères maximum)."},
        {"caisse bar", "Bar", "", {}, motif},
        {"caisse.bar", "Bar", "", {}, motif},
        {"é", "Bar", "", {}, motif},
        {"bar", "   ", "", {}, "Le libellé est obligatoire."},
        {"bar", QString(101, u'x'), "", {}, "Le libellé est trop long (100 caractères maximum)."},
        {"bar", "Bar", QString(41, u'b'), {}, "La classe du badge est trop longue (40 caractères maximum)."},
        {"bar", "Bar", "", -1, "L'ordre ne peut pas être négatif."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creer(c.code, c.libelle, c.badge, c.ordre); }), c.attendu) << c.code.toStdString();
    // A refusal happens before anything is written: the table is still empty.
    EXPECT_TRUE(service.lister().isEmpty());
    // The limits themselves are accepted; 100 emoji are 100 characters.
    EXPECT_EQ(service.creer(QString(30, u'a'), QString(100, QChar(0x00e9)), QString(40, u'b'), {}),
              QStringLiteral("Type de caisse ajouté."));
    // In a QString each of these emoji takes two units. The text has 300 units, 200 once the
    // leading spaces are trimmed, and 100 characters: it passes only if the label is trimmed first
    // and then counted by character.
    EXPECT_EQ(refus([&] { service.creer(QStringLiteral("emoji"), QString(100, u' ') + QStringLiteral("🧾").repeated(100), {}, {}); }),
              QString());
}

TEST_F(TypesCaisseTest, CodeRogneEnMinusculesOrdreSuivantEtBadgeParDefaut)
{
    service.creer(QStringLiteral("  Caisse_Bar "), QStringLiteral(" Bar "), QStringLiteral(" "), {});
    TypeCaisse bar = parCode(QStringLiteral("caisse_bar"));
    EXPECT_EQ(bar.libelle, "Bar");
    EXPECT_EQ(bar.badgeClass, "bg-secondary");
    EXPECT_EQ(bar.ordre, 1);
    EXPECT_TRUE(bar.actif);

    // The only row so far moves to 7, so that the next automatic order is the highest plus one, 8,
    // and neither the number of rows nor the last order typed plus one.
    base().executer(QStringLiteral("UPDATE types_caisse SET ordre = 7"));
    service.creer(QStringLiteral("deux"), QStringLiteral("Deux"), QStringLiteral("bg-success"), 2);
    service.creer(QStringLiteral("huit"), QStringLiteral("Huit"), {}, {});
    // A typed 0 is kept; taken for "none typed" it would become 9.
    service.creer(QStringLiteral("zero"), QStringLiteral("Zéro"), {}, 0);
    EXPECT_EQ(parCode(QStringLiteral("huit")).ordre, 8);
    EXPECT_EQ(parCode(QStringLiteral("zero")).ordre, 0);
    QStringList ordre;
    for (const TypeCaisse& t : service.lister())
        ordre << t.code;
    // The list follows the orders 0, 2, 7, 8 and not the order of creation.
    EXPECT_EQ(ordre, (QStringList{"zero", "deux", "caisse_bar", "huit"}));

    // The code is put in lower case before the comparison, so it meets "caisse_bar".
    EXPECT_EQ(refus([&] { service.creer(QStringLiteral("CAISSE_BAR"), QStringLiteral("Autre"), {}, {}); }),
              QStringLiteral("Ce code existe déjà."));

    // An edit keeps the code and the order when none is typed; an empty badge is the default again.
    base().executer(QStringLiteral("UPDATE types_caisse SET badge_class = 'bg-info' WHERE code = 'deux'"));
    EXPECT_EQ(service.modifier(parCode(QStringLiteral("deux")), QStringLiteral("Deux bis"), QStringLiteral(""), {}),
              QStringLiteral("Type de caisse modifié."));
    const TypeCaisse deux = parCode(QStringLiteral("deux"));
    EXPECT_EQ(deux.libelle, "Deux bis");
    EXPECT_EQ(deux.badgeClass, "bg-secondary");
    EXPECT_EQ(deux.ordre, 2);
}

TEST_F(TypesCaisseTest, BasculeEtModificationSuiventLaBase)
{
    service.creer(QStringLiteral("bar"), QStringLiteral("Bar"), {}, {});
    const TypeCaisse vu = parCode(QStringLiteral("bar")); // shown active
    // The toggle starts from the stored state and not from `vu`, which stays active throughout: a
    // stored 1 answers "désactivé", a stored 0 answers "activé".
    EXPECT_EQ(service.basculerActif(vu), QStringLiteral("Type « Bar » désactivé."));
    // Another workstation switched it back on meanwhile: the message says what was written.
    base().executer(QStringLiteral("UPDATE types_caisse SET actif = 1"));
    EXPECT_EQ(service.basculerActif(vu), QStringLiteral("Type « Bar » désactivé."));
    EXPECT_EQ(service.basculerActif(vu), QStringLiteral("Type « Bar » activé."));

    // Removed by another workstation: every change says so.
    base().executer(QStringLiteral("DELETE FROM types_caisse"));
    EXPECT_EQ(refus([&] { service.basculerActif(vu); }), QStringLiteral("Type de caisse introuvable."));
    EXPECT_EQ(refus([&] { service.modifier(vu, QStringLiteral("Bar"), {}, {}); }), QStringLiteral("Type de caisse introuvable."));
}

TEST_F(TypesCaisseTest, TextesHostilesStockesTelsQuels)
{
    int n = 0;
    for (const QString& t : textesHostiles()) {
        const QString code = QStringLiteral("c%1").arg(++n);
        // The code is valid and new each time, so only the label or the badge can be refused, and
        // only for its length.
        const QString r = refus([&] { service.creer(code, t, t, {}); });
        if (!r.isEmpty()) {
            EXPECT_TRUE(r.startsWith(QStringLiteral("Le libellé est trop long")) || r.startsWith(QStringLiteral("La classe")))
                << r.toStdString();
            continue;
        }
        const TypeCaisse lu = parCode(code);
        EXPECT_EQ(lu.libelle, t.trimmed());
        EXPECT_EQ(lu.badgeClass, t.trimmed());
    }
    // Five texts fit both limits. A text added to textesHostiles() can change this number.
    EXPECT_EQ(service.lister().size(), 5);
    for (const QString& t : textesHostiles()) {
        const QString r = refus([&] { service.creer(t, QStringLiteral("L"), {}, {}); });
        EXPECT_TRUE(r == QStringLiteral("Le code ne peut contenir que des lettres, chiffres, tirets et underscores.")
                    || r == QStringLiteral("Le code est trop long (30 caractères maximum)."))
            << r.toStdString();
    }
}

TEST_F(TypesCaisseTest, DeuxPostesCreentLeMemeCode)
{
    // Each round takes a new code: one already stored would be refused to both workstations.
    for (int i = 0; i < 3; ++i) {
        const QString code = QStringLiteral("course%1").arg(i);
        QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) {
            return ServiceTypesCaisse(bd).creer(code, QStringLiteral("Course"), {}, {});
        });
        r.sort();
        EXPECT_EQ(r, (QStringList{QString(), QStringLiteral("Ce code existe déjà.")}));
    }
    // The duplicate found only by the unique index maps to the same refusal.
    EXPECT_EQ(refusApresEcritureConcurrente(
                  parametresBase(), QStringLiteral("INSERT INTO types_caisse (code, libelle) VALUES ('attente', 'Attente')"),
                  [](BaseDonnees& bd) { ServiceTypesCaisse(bd).creer(QStringLiteral("Attente"), QStringLiteral("A"), {}, {}); }),
              QStringLiteral("Ce code existe déjà."));
    // "Attente" was typed with a capital: stored in lower case, it hits the row written meanwhile,
    // which stays the only one.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT id FROM types_caisse WHERE code = 'attente'")).size(), 1);
}

TEST_F(TypesCaisseTest, DroitsDuPoste)
{
    connecterAvec({QStringLiteral("societe.edit")});
    EXPECT_EQ(refus([&] { service.creer(QStringLiteral("x"), QStringLiteral("X"), {}, {}); }), refusDroit);
    deconnecter();
    EXPECT_EQ(refus([&] { service.creer(QStringLiteral("x"), QStringLiteral("X"), {}, {}); }), refusDroit);
    // Only the group named SYSTEME opens the tab; look-alike names do not.
    for (const char* nom : {"Système", "Systèmes d'information", "Écosystème Ventes"}) {
        // No right is given here: the second argument, the group's name, is all that could open
        // the tab.
        connecterAvec({}, QString::fromUtf8(nom));
        EXPECT_EQ(refus([&] { service.creer(QStringLiteral("x"), QStringLiteral("X"), {}, {}); }), refusDroit) << nom;
    }
    // Spaces around the name and its case do not count, but accents do: " systeme " passes where
    // "Système" was refused. The type created here is the one toggled below.
    connecterAvec({}, QStringLiteral(" systeme "));
    EXPECT_EQ(refus([&] { service.creer(QStringLiteral("x"), QStringLiteral("X"), {}, {}); }), QString());
    // With no right and an ordinary group, the third argument, the profile, is enough.
    connecterAvec({}, QStringLiteral("Vendeurs"), QStringLiteral("SupperAdmin"));
    EXPECT_EQ(service.basculerActif(parCode(QStringLiteral("x"))), QStringLiteral("Type « X » désactivé."));
}

} // namespace
