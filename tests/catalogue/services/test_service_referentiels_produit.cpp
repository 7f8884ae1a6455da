/*
 * Exercises the service that manages product families, measure types and units, and cancellation
 * reasons, on a test database. Tables of inputs with their expected message cover the field
 * checks, and an empty message means acceptance. Other tests follow labels into the products that
 * carry them and check what blocks a deletion. The last ones set several connections against each
 * other, to verify that a single default survives and that writing to a record being deleted is
 * refused.
 */
#include "catalogue/services/service_referentiels_produit.h"

#include "catalogue/outils_test_catalogue.h"
#include "core/donnees/references.h"
#include "support/suppression_tenue.h"

namespace {

// Starts each test from an emptied catalogue with a signed-in user. The two lookups go through the
// service's lists because the tests know labels while the service works with ids.
class ReferentielsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCatalogue(base());
        connecterAvec(droitsCatalogue);
    }
    void TearDown() override { deconnecter(); }
    // Gives 0 when no type has exactly this label, so a missing type shows up as an id that
    // matches nothing.
    qint64 idType(const QString& l)
    {
        for (const TypeMesure& t : service.listerTypesMesure())
            if (t.libelle == l)
                return t.id;
        return 0;
    }
    // The label alone is not enough: the same one may exist under two types, as "U" does in
    // TypesEtUnites.
    qint64 idUnite(const QString& l, qint64 type)
    {
        for (const UniteMesure& u : service.listerUnitesMesure())
            if (u.libelle == l && u.typeMesureId == type)
                return u.id;
        return 0;
    }
    ServiceReferentielsProduit service{base()};
};

TEST_F(ReferentielsTest, Familles)
{
    EXPECT_EQ(refus([&] { service.ajouterFamille("  "); }), "Le libellé est obligatoire.");
    // The label is stored without its outer spaces, as the list shows just below.
    EXPECT_EQ(service.ajouterFamille(" Liquides "), "Famille ajoutée avec succès.");
    const Famille f = service.listerFamilles().first();
    EXPECT_EQ(f.libelle, "Liquides");
    // Ten characters leave room for a date and no time.
    EXPECT_EQ(f.creeLe.size(), 10);
    EXPECT_EQ(service.modifierFamille(f.id, "Eaux"), "Famille mise à jour avec succès.");
    EXPECT_EQ(refus([&] { service.modifierFamille(f.id + 99, "X"); }), "Famille introuvable.");
    ServiceProduits(base()).ajouterCategorie("Sodas", f.id);
    base().executer("UPDATE categories SET deleted_at = NOW()");
    // A category in the bin still counts for its family and still blocks the deletion below. The
    // family can go once the row is really removed.
    EXPECT_EQ(service.listerFamilles().first().nombreCategories, 1);
    EXPECT_EQ(refus([&] { service.supprimerFamille(f.id); }),
              "Impossible de supprimer cette famille : des catégories y sont rattachées.");
    base().executer("DELETE FROM categories");
    EXPECT_EQ(service.supprimerFamille(f.id), "Famille supprimée avec succès.");
    EXPECT_EQ(refus([&] { service.supprimerFamille(f.id); }), "Famille introuvable.");
    // Signs in again with this single right, which is not enough to add a family.
    connecterAvec({QStringLiteral("products.familles")});
    EXPECT_EQ(refus([&] { service.ajouterFamille("X"); }), refusDroit);
}

TEST_F(ReferentielsTest, TypesEtUnites)
{
    // Without an order the service picks one itself; an empty attendu means the entry is accepted.
    struct Cas { QString libelle; std::optional<qint64> ordre; QString attendu; };
    // The rows run in sequence and depend on each other. The refused "Poids" at -1 leaves nothing
    // behind, so "Poids" at 0 passes, and " Poids " is then a duplicate once trimmed. The label of
    // 50 letters is accepted at the limit and takes order 1, which puts "Volume" at 2.
    const Cas types[] = {{"  ", {}, "Le libellé du type de mesure est obligatoire."},
                         {QString(51, u'a'), {}, "Le libellé est trop long (50 caractères maximum)."},
                         {"Poids", -1, "L'ordre ne peut pas être négatif."},
                         {QString(50, u'a'), {}, ""},
                         {"Poids", 0, ""},
                         {" Poids ", {}, "Ce type de mesure existe déjà."},
                         {"Volume", {}, ""}};
    for (const Cas& c : types)
        EXPECT_EQ(refus([&] { service.ajouterTypeMesure(c.libelle, c.ordre); }), c.attendu) << c.libelle.toStdString();
    const qint64 poids = idType("Poids"), volume = idType("Volume");
    EXPECT_EQ(service.listerTypesMesure().last().ordre, 2);  // after the greatest order (1)
    // Units have a shorter limit than types, 20 characters against 50. The second "kg" fails
    // because the first was accepted just before.
    const Cas unites[] = {{QString(21, u'k'), {}, "Le libellé est trop long (20 caractères maximum)."},
                          {"", {}, "Le libellé de l'unité est obligatoire."},
                          {"kg", {}, ""},
                          {"kg", {}, "Cette unité existe déjà pour ce type de mesure."}};
    for (const Cas& c : unites)
        EXPECT_EQ(refus([&] { service.ajouterUniteMesure(c.libelle, c.ordre, poids); }), c.attendu);
    // A type left out and a type that does not exist give two different messages.
    EXPECT_EQ(refus([&] { service.ajouterUniteMesure("g", {}, std::nullopt); }), "Le type de mesure est obligatoire.");
    EXPECT_EQ(refus([&] { service.ajouterUniteMesure("g", {}, 99999); }), "Type de mesure introuvable.");
    service.ajouterUniteMesure("L", {}, volume);
    // The same label under two types is accepted, since uniqueness holds within a type. This pair
    // prepares the rename check below.
    service.ajouterUniteMesure("U", {}, poids);
    service.ajouterUniteMesure("U", {}, volume);

    // A rename reaches the products of the unit's own measure type only.
    base().executer("INSERT INTO produits (libelle, famille_unite, unite) VALUES ('Sac', 'Poids', 'U'), ('Bidon', 'Volume', 'U')");
    // Products hold the unit and the type as text, not as ids, so a rename has to rewrite them.
    // Matching on the unit's label alone would also change "Bidon", whose "U" belongs to Volume.
    EXPECT_EQ(service.modifierUniteMesure(idUnite("U", poids), "unité", {}, poids), "Unité de mesure modifiée.");
    EXPECT_EQ(base().requete("SELECT unite FROM produits WHERE libelle = 'Sac'").first().texte(u"unite"), "unité");
    EXPECT_EQ(base().requete("SELECT unite FROM produits WHERE libelle = 'Bidon'").first().texte(u"unite"), "U");
    EXPECT_EQ(service.modifierTypeMesure(poids, "Masse", {}), "Type de mesure modifié.");
    // Renaming the type is carried into the products in the same way.
    EXPECT_EQ(base().requete("SELECT famille_unite FROM produits WHERE libelle = 'Sac'").first().texte(u"famille_unite"), "Masse");
    EXPECT_EQ(refus([&] { service.modifierTypeMesure(volume, "Masse", {}); }), "Ce type de mesure existe déjà.");
    // "Bidon" still uses this unit, so it can be disabled but not deleted.
    EXPECT_EQ(refus([&] { service.supprimerUniteMesure(idUnite("U", volume)); }),
              "L'unité « U » est utilisée : désactivez-la plutôt que de la supprimer.");
    // This type has both a product and units at this point, and the product is reported first.
    // Once the products are gone, the units become the reason.
    EXPECT_EQ(refus([&] { service.supprimerTypeMesure(poids); }),
              "Le type « Masse » est utilisé par des produits : désactivez-le plutôt que de le supprimer.");
    base().executer("DELETE FROM produits");
    EXPECT_EQ(refus([&] { service.supprimerTypeMesure(poids); }),
              "Le type « Masse » contient encore des unités : supprimez-les d'abord.");

    // Defaults.
    EXPECT_EQ(refus([&] { service.basculerDefautUnite(idUnite("kg", poids)); }),
              "Une unité ne peut être par défaut que si son type de mesure est lui-même le type par défaut.");
    EXPECT_EQ(service.basculerDefautType(poids), "Le type « Masse » est défini par défaut.");
    EXPECT_EQ(service.basculerDefautUnite(idUnite("kg", poids)), "L'unité « kg » est définie par défaut.");
    // Making Volume the default takes the mark away from Masse; the count below confirms that one
    // remains.
    EXPECT_EQ(service.basculerDefautType(volume), "Le type « Volume » est défini par défaut.");
    EXPECT_EQ(base().requete("SELECT COUNT(*) AS n FROM types_mesure WHERE est_defaut = 1").first().texte(u"n"), "1");
    EXPECT_EQ(service.basculerActifType(volume), "Le type « Volume » est désactivé.");
    EXPECT_EQ(refus([&] { service.basculerDefautType(volume); }), "Un type inactif ne peut pas être défini par défaut.");
    // Disabled on purpose: the choices read further down have to deal with an inactive unit inside
    // an inactive type.
    EXPECT_EQ(service.basculerActifUnite(idUnite("L", volume)), "L'unité « L » est désactivée.");

    // The dialog's choices: the inactive type stays offered when it is the product's own.
    base().executer("DELETE FROM types_mesure WHERE libelle LIKE 'aaaa%'");
    // With no current type or unit, only active types are offered. Volume is disabled and the long
    // label was just removed, which leaves Masse.
    QList<ChoixTypeMesure> choix = service.chargerChoixUnites(std::nullopt, std::nullopt);
    ASSERT_EQ(choix.size(), 1);
    EXPECT_EQ(choix.first().type, "Masse");
    // Masse still proposes "kg" although Volume has since taken the default among types.
    EXPECT_EQ(choix.first().uniteDefaut, "kg");
    // Passing the product's present type and unit brings both back, disabled or not. Otherwise,
    // editing such a product could not show the values it already has.
    choix = service.chargerChoixUnites(QStringLiteral("Volume"), QStringLiteral("L"));
    ASSERT_EQ(choix.size(), 2);
    EXPECT_EQ(choix.at(1).unites, QStringList({"L", "U"}));
    EXPECT_EQ(service.supprimerUniteMesure(idUnite("L", volume)), "Unité de mesure supprimée.");
    EXPECT_EQ(refus([&] { service.supprimerUniteMesure(idUnite("L", volume)); }), "Unité de mesure introuvable.");
}

// Three workstations each making another type, then another unit of the
// default type, the default: the clearing skips the others' uncommitted rows,
// the keys keep one of each.
TEST_F(ReferentielsTest, UnSeulDefautQuandTroisPostesBasculent)
{
    // Index i in these lists is the target of workstation i in the races. All three units belong
    // to the first type, Masse.
    QList<qint64> types, unites;
    for (const char* l : {"Masse", "Volume", "Longueur"}) {
        service.ajouterTypeMesure(l, {});
        types << idType(l);
    }
    for (const char* l : {"kg", "g", "t"}) {
        service.ajouterUniteMesure(l, {}, types.first());
        unites << idUnite(l, types.first());
    }
    // Counts the rows marked as default. A table name cannot be a bound parameter, so it is joined
    // into the text from the literals used below.
    const auto compter = [&](const char* table) {
        return base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM ") + QString::fromLatin1(table) + QStringLiteral(" WHERE est_defaut = 1"))
            .first().texte(u"n");
    };
    for (int tour = 0; tour < 4; ++tour) {
        // No default at the start, so each workstation has to set one.
        base().executer("UPDATE types_mesure SET est_defaut = 0");
        QStringList r = course(3, [&](BaseDonnees& b, int i) { ServiceReferentielsProduit(b).basculerDefautType(types.at(i)); });
        // All three calls must succeed, since the last one simply takes the mark from the others.
        // A refusal or a database error left to the user would lower this count.
        EXPECT_EQ(succesCourse(r), 3) << r.join(u'|').toStdString();
        EXPECT_EQ(compter("types_mesure"), "1") << "tour " << tour;

        base().executer("UPDATE types_mesure SET est_defaut = 0");
        // A unit can be the default only under the default type, and the first race may have been
        // won by another one. The mark is put back on Masse by hand, after clearing the table so
        // that two are never set together.
        base().executer("UPDATE types_mesure SET est_defaut = 1 WHERE id = :t", {{"t", types.first()}});
        base().executer("UPDATE unites_mesure SET est_defaut = 0");
        r = course(3, [&](BaseDonnees& b, int i) { ServiceReferentielsProduit(b).basculerDefautUnite(unites.at(i)); });
        EXPECT_EQ(succesCourse(r), 3) << r.join(u'|').toStdString();
        EXPECT_EQ(compter("unites_mesure"), "1") << "tour " << tour;
    }
    // A default unit moved to a type that has its own default unit is refused.
    service.ajouterUniteMesure("L", {}, types.at(1));
    // Written by SQL because the service would refuse it: Volume is not the default type here.
    base().executer("UPDATE unites_mesure SET est_defaut = 1 WHERE libelle = 'L'");
    // Any of the three units may have won the last race, so the winner under Masse is looked up
    // rather than assumed.
    const qint64 defaut = lireEntier(base().requete("SELECT id FROM unites_mesure WHERE est_defaut = 1 AND type_mesure_id = :t",
                                                    {{"t", types.first()}}).first().valeur(u"id"));
    // "L" already holds the mark under Volume, and the move would give that type two default
    // units. The new label is unused there, so the refusal cannot come from a duplicate.
    EXPECT_EQ(refus([&] { service.modifierUniteMesure(defaut, "m3", {}, types.at(1)); }), "Ce type de mesure a déjà une unité par défaut.");
}

TEST_F(ReferentielsTest, MotifsAnnulation)
{
    const QString motif = QStringLiteral("Le code ne peut contenir que des lettres, chiffres, tirets et soulignés.");
    struct Cas { QString code, libelle; std::optional<qint64> ordre; QString attendu; };
    // Code, then label, then order. The accepted "Autre_1-b" combines each kind of character
    // allowed, while "é" shows that accented letters are not. The last row repeats the code with
    // another label and still fails, so the code alone identifies a reason.
    const Cas cas[] = {{"", "x", {}, "Le code est obligatoire."},
                       {QString(51, u'a'), "x", {}, "Le code est trop long (50 caractères maximum)."},
                       {"a b", "x", {}, motif},
                       {"é", "x", {}, motif},
                       {"autre", " ", {}, "Le libellé est obligatoire."},
                       {"autre", QString(151, u'x'), {}, "Le libellé est trop long (150 caractères maximum)."},
                       {"autre", "x", -1, "L'ordre ne peut pas être négatif."},
                       {"Autre_1-b", "Autre", {}, ""},
                       {"Autre_1-b", "Encore", {}, "Ce code existe déjà."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.ajouterMotifAnnulation(c.code, c.libelle, c.ordre); }), c.attendu) << c.code.toStdString();
    const MotifAnnulation m = service.listerMotifsAnnulation().first();
    // An order left out stays empty here, unlike for measure types, where the next number is
    // assigned.
    EXPECT_FALSE(m.ordre.has_value());
    // The call takes the id, the active flag, the label and the order; the code is not among the
    // values it can change.
    EXPECT_EQ(service.modifierMotifAnnulation(m.id, false, "Erreur de saisie", 3), "Motif mis à jour.");
    EXPECT_EQ(service.listerMotifsAnnulation().first().ordre, 3);
    // A disabled reason remains in this list.
    EXPECT_FALSE(service.listerMotifsAnnulation().first().actif);
    EXPECT_EQ(service.supprimerMotifAnnulation(m.id), "Motif supprimé.");
    EXPECT_EQ(refus([&] { service.supprimerMotifAnnulation(m.id); }), "Motif introuvable.");
    EXPECT_EQ(refus([&] { service.modifierMotifAnnulation(m.id, true, "x", {}); }), "Motif introuvable.");
}

// A family renamed while its deletion is under way: the renaming waits for it and says the family is gone.
TEST_F(ReferentielsTest, FamilleRenommeePendantSaSuppression)
{
    service.ajouterFamille("Partie");
    const qint64 f = service.listerFamilles().first().id;
    // Starts deleting the given record of the given table and runs the write meanwhile on the
    // connection it passes in. The result is the write's refusal message, as the next line shows.
    const QString r = ecritureDuranteSuppressionDe(
        parametresBase(), {QStringLiteral("familles"), f},
        [&](BaseDonnees& b) { ServiceReferentielsProduit(b).modifierFamille(f, "Renommée"); });
    EXPECT_EQ(r, "Famille introuvable.");
    // The late rename must not bring the family back under its new label.
    EXPECT_TRUE(service.listerFamilles().isEmpty());
}

// A unit or a reason written while the type or the reason it names is being deleted: the write waits for the deletion,
// is refused and writes nothing.
TEST_F(ReferentielsTest, EcritureDurantLaSuppressionDeCeQuElleNomme)
{
    service.ajouterTypeMesure("Poids", {});
    service.ajouterTypeMesure("Volume", {});
    const qint64 volume = idType("Volume");
    service.ajouterUniteMesure("L", {}, volume);
    const qint64 litre = idUnite("L", volume);
    service.ajouterMotifAnnulation("ERR", "Erreur", {});
    const qint64 motif = service.listerMotifsAnnulation().first().id;
    // id is a function and not a value, so that each record is looked up or created when its turn
    // comes, just before its deletion. ecrire receives a service bound to the writing connection
    // and the id being deleted.
    struct Cas {
        const char* nom;
        QString table;
        std::function<qint64()> id;
        std::function<void(ServiceReferentielsProduit&, qint64)> ecrire;
        QString attendu;
        QString ecrits; // :i is the record being deleted
    };
    const Cas cas[] = {
        {"unité ajoutée à un type supprimé", "types_mesure", [&] { return idType("Poids"); },
         [](ServiceReferentielsProduit& s, qint64 t) { s.ajouterUniteMesure("kg", {}, t); }, "Type de mesure introuvable.",
         "SELECT COUNT(*) AS n FROM unites_mesure WHERE type_mesure_id = :i"},
        {"unité déplacée vers un type supprimé", "types_mesure",
         [&] {
             // This case makes its own type to delete, as Volume has to stay: it holds the unit
             // being moved.
             service.ajouterTypeMesure("Longueur", {});
             return idType("Longueur");
         },
         [&](ServiceReferentielsProduit& s, qint64 t) { s.modifierUniteMesure(litre, "L", {}, t); }, "Type de mesure introuvable.",
         "SELECT COUNT(*) AS n FROM unites_mesure WHERE type_mesure_id = :i"},
        {"motif modifié", "motifs_annulation", [&] { return motif; },
         [](ServiceReferentielsProduit& s, qint64 m) { s.modifierMotifAnnulation(m, true, "Autre", {}); }, "Motif introuvable.",
         "SELECT COUNT(*) AS n FROM motifs_annulation WHERE id = :i"},
    };
    for (const Cas& c : cas) {
        // Called once and kept: for the moved unit a second call would try to add "Longueur"
        // again.
        const qint64 id = c.id();
        const QString r = ecritureDuranteSuppressionDe(parametresBase(), {c.table, id}, [&](BaseDonnees& b) {
            // The writer needs a service on its own connection; the fixture's service is bound to
            // base().
            ServiceReferentielsProduit s(b);
            c.ecrire(s, id);
        });
        EXPECT_EQ(r, c.attendu) << c.nom;
        // For units, zero means that none is attached to the deleted type, whether added or moved.
        // For the reason, it means that its row is gone and was not written again.
        EXPECT_EQ(base().requete(c.ecrits, {{"i", id}}).first().texte(u"n"), "0") << c.nom;
    }
}

} // namespace
