/*
 * Checks the service that manages financial statement models: the models, their tree of headings,
 * and the account prefixes attached to a heading. SetUp brings the tables back to the models with
 * ids 1 and 2, and each test then builds what it needs through the service and reads the rows back
 * with SQL. Refusals are compared as exact messages, an empty text meaning success. Two tests run
 * writes at the same time, to show that the rules on duplicate prefixes and on deleted parents
 * hold between workstations. The last one deletes a standard model and has it recreated under its
 * own id.
 */
#include "accounting/base_comptable_test.h"
#include "accounting/services/service_modeles_etats_financiers.h"
#include "support/suppression_tenue.h"

#include <functional>

namespace {

// Keeps models 1 and 2 as the fixed base that the counts rely on: "2" after refused creations, 4
// in the list after two accepted ones. Anything with a higher id is treated as left by a test.
class ModelesEtatsTest : public BaseComptableTest {
protected:
    ServiceModelesEtatsFinanciers s{base()};
    void SetUp() override
    {
        BaseComptableTest::SetUp();
        connecterAvec({"etats-financiers.parametrage"});
        // Companies let go of their model first, because a model in use must not disappear under
        // them. The rows then go from the leaves upward: prefixes, headings, models.
        base().executer("UPDATE societes SET modele_etat_financier_id = NULL");
        base().executer("DELETE c FROM etat_financier_rubrique_comptes c JOIN etat_financier_rubriques r ON r.id = c.rubrique_id "
                        "WHERE r.modele_id > 2");
        // Headings refer to one another through parent_id. Clearing the links first lets the next
        // statement delete them in any order, without a parent going before its child.
        base().executer("UPDATE etat_financier_rubriques SET parent_id = NULL WHERE modele_id > 2");
        base().executer("DELETE FROM etat_financier_rubriques WHERE modele_id > 2");
        base().executer("DELETE FROM modeles_etats_financiers WHERE id > 2");
    }
    // The code identifies a single model, since the service refuses a duplicate, so this lookup
    // gives back the model that was just created.
    qint64 idModele(const QString& code)
    {
        return lireEntier(texte("SELECT id FROM modeles_etats_financiers WHERE code = :c", {{"c", code}}));
    }
    // Adds a heading with ordinary values for tests that just need one to exist. A refusal is not
    // caught here and would fail the test at this point.
    qint64 nouvelleRubrique(qint64 modele, const QString& libelle, std::optional<qint64> parent = std::nullopt)
    {
        s.creerRubrique(modele, "bilan_actif", "", libelle, "", parent, false, false, "positif");
        // The highest id is the new heading as long as nobody else inserts in between, so this
        // helper must stay out of the parts that run concurrently.
        return lireEntier(texte("SELECT MAX(id) FROM etat_financier_rubriques"));
    }
    // Counts over the whole audit table, with no filter on the model or the user. Where earlier
    // entries may exist, compare the count before and after, as the recreation test does.
    qint64 audits(const QString& action)
    {
        return lireEntier(texte("SELECT COUNT(*) FROM audit_logs WHERE action = :a", {{"a", action}}));
    }
};

TEST_F(ModelesEtatsTest, ControlesDuModele)
{
    // Values exactly at the limits. The label is made of 'é', which takes two bytes in UTF-8, so
    // its acceptance further down shows that the limit of 255 counts characters and not bytes.
    const QString c100(100, 'a'), l255(255, u'é'), k30(30, 'k');
    struct Cas {
        QString code, libelle, colonne, message;
    };
    // One broken rule per row. Spaces alone count as empty, and accented letters and dots are
    // refused in a code. The last row takes the code of a standard model to reach the duplicate
    // check.
    const QList<Cas> cas{
        {"  ", "L", "", "Le code est obligatoire."},
        {c100 + "b", "L", "", "Le code ne peut pas dépasser 100 caractères."},
        {"mon code", "L", "", "Le code ne peut contenir que des lettres, chiffres, tirets et soulignés."},
        {"modèle", "L", "", "Le code ne peut contenir que des lettres, chiffres, tirets et soulignés."},
        {"a.b", "L", "", "Le code ne peut contenir que des lettres, chiffres, tirets et soulignés."},
        {"ok", " ", "", "Le libellé est obligatoire."},
        {"ok", l255 + "x", "", "Le libellé ne peut pas dépasser 255 caractères."},
        {"ok", "L", k30 + "x", "Le libellé de colonne ne peut pas dépasser 30 caractères."},
        {"syscohada_normal", "L", "", "Ce code de modèle existe déjà."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { s.creerModele(c.code, c.libelle, c.colonne, ""); }), c.message) << c.code.toStdString();
    EXPECT_EQ(texte("SELECT COUNT(*) FROM modeles_etats_financiers"), "2");
    // 100 characters with a space on both sides are accepted, so the code is trimmed before its
    // length is measured.
    EXPECT_EQ(refus([&] { s.creerModele(" " + c100 + " ", l255, k30, ""); }), "");
    EXPECT_EQ(refus([&] { s.creerModele("Mod_2-b", " Libellé ", "", "  "); }), "");
    // Shows the defaults: an empty column label becomes "Code", a blank description is stored as
    // NULL, and a new model is active. The label has lost its surrounding spaces.
    EXPECT_EQ(texte("SELECT CONCAT(libelle, '|', libelle_colonne_reference, '|', COALESCE(description, 'NULL'), '|', actif) FROM "
                    "modeles_etats_financiers WHERE code = 'Mod_2-b'"),
              "Libellé|Code|NULL|1");
    const qint64 id = idModele("Mod_2-b");
    EXPECT_EQ(refus([&] { s.modifierModele(id, "Autre", "Réf", "Texte", false); }), "");
    const QList<ModeleEtatFinancier> liste = s.listerModeles();
    // The two standard models plus the two created above. The size is asserted because first()
    // must not be called on an empty list.
    ASSERT_EQ(liste.size(), 4);
    EXPECT_EQ(liste.first().libelle, "Autre"); // by label
    EXPECT_FALSE(liste.first().actif);
    EXPECT_EQ(liste.first().libelleColonneReference, "Réf");
    EXPECT_EQ(refus([&] { s.modifierModele(9999, "X", "", "", true); }), "Modèle introuvable.");
    // The same model is rewritten with each text, used both as label and as description, so no
    // model is added and the list keeps its four entries.
    for (const QString& h : textesHostiles().mid(0, 4))
        EXPECT_EQ(refus([&] { s.modifierModele(id, h, "", h, true); }), "") << h.toStdString();
    // Two creations were accepted, so there are two entries; the refused ones leave none and the
    // changes are not recorded under this action.
    EXPECT_EQ(audits("modele_cree"), 2);
    connecterAvec({"comptabilite.view"});
    EXPECT_EQ(refus([&] { s.creerModele("x", "x", "", ""); }), refusDroit);
    EXPECT_EQ(refus([&] { s.listerModeles(); }), refusDroit);
}

TEST_F(ModelesEtatsTest, RubriquesEtPrefixes)
{
    s.creerModele("m1", "M1", "", "");
    s.creerModele("m2", "M2", "", "");
    const qint64 m1 = idModele("m1"), m2 = idModele("m2");
    auto creer = [&](const QString& section, const QString& code, const QString& libelle, const QString& ordre,
                     std::optional<qint64> parent = std::nullopt, const QString& signe = "positif") {
        return refus([&] { s.creerRubrique(m1, section, code, libelle, ordre, parent, false, false, signe); });
    };
    // A heading of the other model. It serves as a wrong parent for m1 here, and later as the top
    // of the tree that is deleted with m2.
    const qint64 autre = nouvelleRubrique(m2, "Ailleurs");
    struct Cas {
        QString section, code, libelle, ordre, signe, message;
    };
    // The order field is typed text: "-1" and "abc" are both refused with the same message, while
    // the empty text used in other rows is accepted.
    const QList<Cas> cas{
        {" ", "", "L", "", "positif", "La section est obligatoire."},
        {QString(101, 's'), "", "L", "", "positif", "La section ne peut pas dépasser 100 caractères."},
        {"s", QString(21, 'c'), "L", "", "positif", "Le code de référence ne peut pas dépasser 20 caractères."},
        {"s", "", "", "", "positif", "Le libellé est obligatoire."},
        {"s", "", QString(256, 'l'), "", "positif", "Le libellé ne peut pas dépasser 255 caractères."},
        {"s", "", "L", "-1", "positif", "L'ordre doit être un entier positif ou nul."},
        {"s", "", "L", "abc", "positif", "L'ordre doit être un entier positif ou nul."},
        {"s", "", "L", "1", "autre", "Le signe est invalide."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(creer(c.section, c.code, c.libelle, c.ordre, std::nullopt, c.signe), c.message) << c.message.toStdString();
    // The parent does exist, but in m2. Accepting it would link the trees of two models, and
    // deleting one would then affect the other.
    EXPECT_EQ(creer("s", "", "L", "", autre), "Le parent doit appartenir au même modèle.");
    EXPECT_EQ(creer(QString(100, 's'), QString(20, 'c'), QString(255, 'l'), "", std::nullopt, "negatif"), "");
    // The section and the order are trimmed, and a blank reference code becomes NULL, as the
    // SELECT below shows with "bilan_actif|NULL|5|comptes". The calculation type 'comptes' comes
    // from both flags being false.
    EXPECT_EQ(creer(" bilan_actif ", " ", "Parent", " 5 "), "");
    const qint64 parent = lireEntier(texte("SELECT MAX(id) FROM etat_financier_rubriques"));
    EXPECT_EQ(texte("SELECT CONCAT(section, '|', COALESCE(code_reference, 'NULL'), '|', ordre, '|', type_calcul) FROM "
                    "etat_financier_rubriques WHERE id = :i",
                    {{"i", parent}}),
              "bilan_actif|NULL|5|comptes");
    EXPECT_EQ(refus([&] { s.modifierRubrique(parent, "s", "", "P", "", parent, true, false, "positif"); }),
              "Une rubrique ne peut pas être son propre parent.");
    EXPECT_EQ(refus([&] { s.modifierRubrique(424242, "s", "", "P", "", std::nullopt, true, false, "positif"); }),
              "Rubrique introuvable.");
    const qint64 enfant = nouvelleRubrique(m1, "Enfant", parent);

    // Prefixes: trimmed, exact text once per heading.
    EXPECT_EQ(refus([&] { s.ajouterCompteRubrique(enfant, " 52 "); }), "");
    EXPECT_EQ(refus([&] { s.ajouterCompteRubrique(enfant, "52"); }), "Ce préfixe est déjà rattaché à cette rubrique.");
    // "521" is accepted although "52" already covers it: two prefixes are duplicates when their
    // texts are equal, not when one contains the other.
    EXPECT_EQ(refus([&] { s.ajouterCompteRubrique(enfant, "521"); }), "");
    EXPECT_EQ(refus([&] { s.ajouterCompteRubrique(enfant, QString(50, '9')); }), "");
    EXPECT_EQ(refus([&] { s.ajouterCompteRubrique(enfant, QString(51, '9')); }), "Le préfixe ne peut pas dépasser 50 caractères.");
    EXPECT_EQ(refus([&] { s.ajouterCompteRubrique(enfant, "  "); }), "Le préfixe de compte est obligatoire.");
    EXPECT_EQ(refus([&] { s.ajouterCompteRubrique(99999, "1"); }), "Rubrique introuvable.");
    const QList<RubriqueModele> rubriques = s.listerRubriques(m1);
    // The heading filled to its limits, "Parent" and "Enfant" make three. The refused creations
    // added nothing, and the one in m2 is not listed for m1.
    ASSERT_EQ(rubriques.size(), 3);
    // r refers to an element of the list read above and does not follow the database. After the
    // removal below, r.comptes[1] still gives the old id, which is what makes the second call a
    // test of an id that no longer exists.
    const RubriqueModele& r = *std::find_if(rubriques.begin(), rubriques.end(), [&](const auto& x) { return x.id == enfant; });
    ASSERT_EQ(r.comptes.size(), 3);
    EXPECT_EQ(r.comptes[0].second, "52");
    EXPECT_EQ(r.parentId, parent);
    EXPECT_EQ(refus([&] { s.retirerCompteRubrique(r.comptes[1].first); }), "");
    EXPECT_EQ(refus([&] { s.retirerCompteRubrique(r.comptes[1].first); }), "Compte de rubrique introuvable.");

    // Deletion goes from the bottom up: the parent is refused while it has a child, the child goes
    // together with its prefixes, and then the parent can go.
    EXPECT_EQ(refus([&] { s.supprimerRubrique(parent); }),
              "Cette rubrique a des sous-rubriques : supprimez-les ou rattachez-les ailleurs d'abord.");
    EXPECT_EQ(refus([&] { s.supprimerRubrique(enfant); }), "");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM etat_financier_rubrique_comptes WHERE rubrique_id = :i", {{"i", enfant}}), "0");
    EXPECT_EQ(refus([&] { s.supprimerRubrique(parent); }), "");

    // A model in use stays; another goes with its headings, prefixes and notes.
    base().executer("UPDATE societes SET modele_etat_financier_id = :m", {{"m", m2}});
    // With no company in the table, the UPDATE above touches no row and the model would not be in
    // use. A company is then added so that the refusal can be tested in both situations.
    if (texte("SELECT COUNT(*) FROM societes") == "0")
        base().executer("INSERT INTO societes (code, modele_etat_financier_id) VALUES ('S1', :m)", {{"m", m2}});
    EXPECT_EQ(refus([&] { s.supprimerModele(m2); }),
              "Ce modèle est utilisé par une société : changez le modèle de la société avant de le supprimer.");
    base().executer("UPDATE societes SET modele_etat_financier_id = NULL");
    // A child under a heading of m2, with a prefix, plus a note: deleting the model must cope with
    // a tree of two levels and clear three tables. The three counts are added together, so a
    // single row left over makes the sum differ from 0.
    const qint64 fils = nouvelleRubrique(m2, "Fils", autre);
    s.ajouterCompteRubrique(fils, "6");
    base().executer("INSERT INTO etat_financier_notes (modele_id, numero, titre, type) VALUES (:m, '1', 'N', 'texte')", {{"m", m2}});
    EXPECT_EQ(refus([&] { s.supprimerModele(m2); }), "");
    EXPECT_EQ(texte("SELECT (SELECT COUNT(*) FROM etat_financier_rubriques WHERE modele_id = :m) + (SELECT COUNT(*) FROM "
                    "etat_financier_notes WHERE modele_id = :m) + (SELECT COUNT(*) FROM etat_financier_rubrique_comptes WHERE "
                    "rubrique_id = :f)",
                    {{"m", m2}, {"f", fils}}),
              "0");
    EXPECT_EQ(refus([&] { s.supprimerModele(m2); }), "Modèle introuvable.");
}

// A prefix is counted once per heading: two workstations adding it at the same time, on a cluster's two nodes too.
TEST_F(ModelesEtatsTest, MemePrefixeAjouteParDeuxPostes)
{
    s.creerModele("m1", "M1", "", "");
    const qint64 rubrique = nouvelleRubrique(idModele("m1"), "Trésorerie");
    // The race is run four times with different prefixes, as a single attempt might happen to run
    // one workstation after the other and show nothing.
    for (const QString prefixe : {"52", "53", "57", "58"}) {
        const QStringList r = course(2, [&](BaseDonnees& b, int) { ServiceModelesEtatsFinanciers(b).ajouterCompteRubrique(rubrique, prefixe); });
        EXPECT_EQ(texte("SELECT COUNT(*) FROM etat_financier_rubrique_comptes WHERE rubrique_id = :r AND compte_prefixe = :p",
                        {{"r", rubrique}, {"p", prefixe}}),
                  "1")
            << r.join(u'|').toStdString();
        // Each workstation gives back one text, empty on success. Exactly one empty text and one
        // duplicate message are expected, so the loser receives the normal refusal and not a
        // database error.
        EXPECT_EQ(r.count(QString()), 1) << r.join(u'|').toStdString();
        EXPECT_EQ(r.count(QStringLiteral("Ce préfixe est déjà rattaché à cette rubrique.")), 1) << r.join(u'|').toStdString();
    }
}

// A heading written while its model or its parent is being deleted waits for the deletion, is refused and writes
// nothing.
TEST_F(ModelesEtatsTest, RubriqueEcriteDurantLaSuppressionDeCeQuElleNomme)
{
    s.creerModele("m1", "M1", "", "");
    const qint64 m1 = idModele("m1");
    // Two parents, because the first case deletes parent A and the second needs one that still
    // exists when it starts. The model comes last in the table for the same reason: both earlier
    // cases write in it.
    const qint64 parentA = nouvelleRubrique(m1, "Parent A"), parentB = nouvelleRubrique(m1, "Parent B");
    const qint64 fille = nouvelleRubrique(m1, "Fille");
    const QString refusParent = "Le parent doit appartenir au même modèle.";
    // One case names the row whose deletion is held open, the write attempted meanwhile, and the
    // refusal expected once the deletion is through.
    struct Cas {
        const char* nom;
        SuppressionTenue tenue;
        std::function<void(ServiceModelesEtatsFinanciers&)> ecrire;
        QString refus;
    };
    const Cas cas[] = {
        {"créée sous un parent supprimé", {"etat_financier_rubriques", parentA},
         [&](ServiceModelesEtatsFinanciers& x) { x.creerRubrique(m1, "bilan_actif", "", "Nouvelle", "", parentA, false, false, "positif"); },
         refusParent},
        {"rattachée à un parent supprimé", {"etat_financier_rubriques", parentB},
         [&](ServiceModelesEtatsFinanciers& x) { x.modifierRubrique(fille, "bilan_actif", "", "Fille", "", parentB, false, false, "positif"); },
         refusParent},
        {"créée dans un modèle supprimé",
         {"modeles_etats_financiers", m1, Suppression::Definitive, {"etat_financier_rubriques.modele_id"}},
         [&](ServiceModelesEtatsFinanciers& x) { x.creerRubrique(m1, "bilan_actif", "", "Nouvelle", "", std::nullopt, false, false, "positif"); },
         "Modèle introuvable."},
    };
    for (const Cas& c : cas) {
        // The write goes through a service built on the connection handed to the lambda, and not
        // through s, so that it competes with the deletion from a connection of its own.
        const QString r = ecritureDuranteSuppressionDe(parametresBase(), c.tenue, [&](BaseDonnees& b) {
            ServiceModelesEtatsFinanciers x(b);
            c.ecrire(x);
        });
        EXPECT_EQ(r, c.refus) << c.nom;
        // One query covers the three cases: no heading called 'Nouvelle' was created, and 'Fille',
        // created without a parent, still has none.
        EXPECT_EQ(texte("SELECT COUNT(*) FROM etat_financier_rubriques WHERE libelle = 'Nouvelle' OR (id = :f AND parent_id IS NOT NULL)",
                        {{"f", fille}}),
                  "0")
            << c.nom;
    }
}

TEST_F(ModelesEtatsTest, RecreationDesModelesStandard)
{
    // Nothing is missing at the start, so nothing is recreated and the returned list of labels is
    // empty.
    EXPECT_TRUE(s.recreerModelesStandard().isEmpty());
    // Two kinds of orphans: a heading for model 7, which does not exist, and the headings of
    // standard model 1, left in place when its row is deleted directly in SQL.
    base().executer("INSERT INTO etat_financier_rubriques (modele_id, section, libelle, ordre) VALUES (7, 'tft', 'Orphelin', 0)");
    base().executer("DELETE FROM modeles_etats_financiers WHERE id = 1");
    EXPECT_EQ(s.listerModelesOrphelins(), (QList<qint64>{1, 7}));
    // Another model holding the standard code: nothing is inserted.
    base().executer("INSERT INTO modeles_etats_financiers (id, code, libelle) VALUES (40, 'syscohada_normal', 'Copie')");
    const qint64 avant = audits("modeles_standard_recrees");
    EXPECT_TRUE(s.recreerModelesStandard().isEmpty());
    // A call that recreates nothing leaves no audit entry. The count is compared with the one
    // taken just before, so entries from elsewhere do not matter.
    EXPECT_EQ(audits("modeles_standard_recrees"), avant);
    base().executer("DELETE FROM modeles_etats_financiers WHERE id = 40");
    // With the code free again, model 1 is recreated and its label is returned. Model 2 was
    // present and is not mentioned.
    EXPECT_EQ(s.recreerModelesStandard(), QStringList{"SYSCOHADA Normal"});
    EXPECT_EQ(texte("SELECT CONCAT(code, '|', code_dgi) FROM modeles_etats_financiers WHERE id = 1"), "syscohada_normal|NO");
    // Model 1 came back under the same id, so its headings have their model again without being
    // touched. Model 7 is not a standard one and stays orphaned, so the test removes its heading
    // itself.
    EXPECT_EQ(s.listerModelesOrphelins(), QList<qint64>{7});
    base().executer("DELETE FROM etat_financier_rubriques WHERE modele_id = 7");
}

} // namespace
