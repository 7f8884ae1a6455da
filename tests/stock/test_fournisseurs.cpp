/*
 * Checks the supplier service: what it refuses and stores on entry, how it numbers suppliers, what
 * its search finds and what prevents a deletion. The tests read exact codes and totals, so they
 * count on a supplier table that starts empty and on refused entries leaving nothing in it.
 */
#include "stock/base_stock_test.h"

#include <thread>

namespace {

class FournisseursTest : public BaseStockTest {};

TEST_F(FournisseursTest, SaisieCodesEtRecherche)
{
    // A name of spaces counts as empty. The lengths are one over a limit or beyond it, as with 31
    // digits for a contact of 30 at most. The addresses fail for a domain without a dot and for a
    // space before the @.
    const QList<QPair<SaisieFournisseur, QString>> cas{
        {{"   "}, "Le nom est obligatoire."},
        {{QString(256, u'n')}, "Le nom est trop long."},
        {{"A", QString(256, u'c')}, "La commune est trop longue."},
        {{"A", "", QString(31, u'0')}, "Le contact est trop long (30 caractères maximum)."},
        {{"A", "", "", "a@b"}, "L'adresse e-mail n'est pas valide."},
        {{"A", "", "", "a b@c.ci"}, "L'adresse e-mail n'est pas valide."},
    };
    for (const auto& [s, message] : cas)
        EXPECT_EQ(refus([&] { fournisseurs().creerFournisseur(s); }), message);
    EXPECT_EQ(fournisseurs().creerFournisseur({" Sodeci ", "Cocody", "0707", ""}), "Fournisseur ajouté avec succès.");
    // The name is stored without its outer spaces and the empty e-mail as NULL, not as an empty
    // string.
    EXPECT_EQ(texte("SELECT CONCAT(codeFour, '|', nom, '|', code_societe, '|', email IS NULL) FROM fournisseurs"), "FR1|Sodeci|SOC001|1");
    // The same awkward text goes into name and commune, so the count of 4 shows that both columns
    // kept it alike. Sodeci isn't counted, since its commune differs.
    for (const QString& h : textesHostiles().mid(0, 4))
        fournisseurs().creerFournisseur({h, h, "", ""});
    EXPECT_EQ(texte("SELECT COUNT(*) FROM fournisseurs WHERE nom = commune"), "4");

    const qint64 id = lireEntier(texte("SELECT idFour FROM fournisseurs WHERE nom = 'Sodeci'"));
    // The supplier is made inactive first, so the searches below also show when inactive ones
    // appear.
    fournisseurs().changerStatut(id, false);
    auto noms = [&](const OptionsListeFournisseurs& o) {
        QStringList r;
        for (const Fournisseur& f : fournisseurs().listerFournisseurs(o))
            r << f.nom;
        return r;
    };
    // Without a search text the inactive supplier is hidden, but a search on part of its name
    // finds it, whatever the case.
    EXPECT_FALSE(noms({}).contains("Sodeci"));
    EXPECT_EQ(noms({"sode"}), QStringList({"Sodeci"}));
    // The commune is searched only when the second option is true.
    EXPECT_TRUE(noms({"Cocody"}).isEmpty());
    EXPECT_EQ(noms({"Cocody", true}), QStringList({"Sodeci"}));
    // The SQL wildcards are taken as plain characters; otherwise "%" would match every supplier.
    EXPECT_EQ(noms({"%_\\", false}), QStringList());
    EXPECT_EQ(refus([&] { fournisseurs().modifierFournisseur(999999, {"X"}); }), "Fournisseur introuvable.");

    // Eight workstations at once: distinct codes.
    const QStringList r = course(8, [](BaseDonnees& b, int i) {
        ServiceFournisseurs(b).creerFournisseur({QStringLiteral("Poste %1").arg(i)});
    });
    EXPECT_EQ(succesCourse(r), 8) << r.join(u'|').toStdString();
    // One Sodeci, four awkward names and eight from the race make 13, each with its own code.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT codeFour) FROM fournisseurs"), "13");
}

TEST_F(FournisseursTest, SuppressionCompteLesUsages)
{
    fournisseurs().creerFournisseur({"Sodeci"});
    const qint64 id = lireEntier(texte("SELECT idFour FROM fournisseurs"));
    const QString code = texte("SELECT codeFour FROM fournisseurs");
    base().executer("INSERT INTO produits (libelle, fournisseur_id) VALUES ('Riz', :f)", {{"f", id}});
    // This payment is marked as deleted, so the message below counts 0 payments and only the
    // product stands in the way.
    base().executer("INSERT INTO paiements_fournisseurs (code, fournisseur_id, montant, deleted_at) VALUES ('PAY-X', :f, 10, NOW())",
                    {{"f", id}});
    EXPECT_EQ(refus([&] { fournisseurs().supprimerFournisseur(id); }),
              "Impossible de supprimer « Sodeci » : 1 produit(s), 0 commande(s), 0 bon(s) de livraison, 0 paiement(s).");
    base().executer("DELETE FROM produits");
    // A project's expense names him too, though no list of his said so.
    base().executer("INSERT INTO projet_depenses (projet_id, montant, date_depense, fournisseur_id) VALUES (1, 10, '2026-01-01', :f)",
                    {{"f", id}});
    // References outside the four named kinds are counted together under a separate message,
    // reached once those four are at 0.
    EXPECT_EQ(refus([&] { fournisseurs().supprimerFournisseur(id); }),
              "Impossible de supprimer « Sodeci » : 1 autre(s) enregistrement(s) y sont liés.");
    base().executer("DELETE FROM projet_depenses");
    EXPECT_EQ(fournisseurs().supprimerFournisseur(id), "Fournisseur supprimé.");
    EXPECT_EQ(refus([&] { fournisseurs().supprimerFournisseur(id); }), "Fournisseur introuvable.");
    // The highest id deleted: its code comes back, as the codes follow the highest id.
    fournisseurs().creerFournisseur({"Nouveau"});
    EXPECT_EQ(texte("SELECT codeFour FROM fournisseurs"), code);
}

} // namespace
