/*
 * Exercises the life of a kitchen batch: created, validated, then closed, cancelled or deleted.
 * Creation only records the batch; validation takes the components out of stock and credits the
 * dish's prepared stock; closing writes off what is left; cancelling returns the components. Tests
 * drive the service through short helpers and compare stock columns, movement rows and refusal
 * messages, where an empty message means the call was accepted. Each test rebuilds its shop,
 * products and rights in SetUp, and later steps of a test often rely on the stock left by earlier
 * ones.
 */
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/references.h"
#include "restaurant/outils_test_restaurant.h"
#include "restaurant/services/service_preparations.h"
#include "support/montants_hostiles.h"
#include "support/suppression_tenue.h"

#include <QRegularExpression>

using namespace resto_test;

namespace {

// Cancelling a closed batch needs a right of its own on top of the plain cancelling right; a test
// below drops it to check that.
const QStringList droitsPreparations{QStringLiteral("resto.preparation.view"),     QStringLiteral("resto.preparation.create"),
                                     QStringLiteral("resto.preparation.valider"),  QStringLiteral("resto.preparation.cloturer"),
                                     QStringLiteral("resto.preparation.annuler"),
                                     QStringLiteral("resto.preparation.annuler_cloturee")};

// The starting stock is chosen for hand calculation: 10 Attiéké at a cost of 1000, 3 Thon at
// 500.5, and a dish whose 2000 portions sit in its prepared stock, a column apart from the
// ordinary stock.
class TestServicePreparations : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderRestaurant(base());
        for (const char* t : {"preparations", "compositions", "mouvements", "produits", "magasins"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        gestionStock(true);
        connecterAvec(droitsPreparations);
        garba = produit("Garba", "Plat", 0, 0, 2000);
        attieke = produit("Attiéké", "composant", 10, 1000);
        thon = produit("Thon", "composant", 3, 500.5);
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    // Stock management is a setting of the shop row, so the row is replaced. Tests call this again
    // midway to switch the rule while keeping their batches and products.
    void gestionStock(bool oui)
    {
        base().executer(QStringLiteral("DELETE FROM magasins"));
        base().executer(QStringLiteral("INSERT INTO magasins (codeMagasin, NomMagasin, statut, gestionStock) VALUES ('MAG001', 'Central', 'ac', :g)"),
                        {{"g", oui ? 1 : 0}});
    }
    qint64 produit(const QString& libelle, const QString& type, double stock, double cmup, double prepare = 0)
    {
        return inserer(base(), QStringLiteral("INSERT INTO produits (libelle, type_produit, statut, quantitestock, cmup, stock_prepare, "
                                              "updated_at) VALUES (:l, :t, 'ac', :s, :c, :p, NOW())"),
                       {{"l", libelle}, {"t", type}, {"s", stock}, {"c", cmup}, {"p", prepare}});
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text; pass only
    // literals from the tests here.
    double stock(qint64 id, const char* col = "quantitestock")
    {
        return lireDecimal(valeur(base(), QStringLiteral("SELECT %1 FROM produits WHERE id = :id").arg(QLatin1String(col)),
                                  {{"id", id}}));
    }
    // Creates a batch of the dish without validating it. With the default shares, 4 portions need
    // 4 × 0.5 = 2 Attiéké and 4 × 0.2 = 0.8 Thon.
    qint64 lot(qint64 portions, double parPlatAttieke = 0.5, double parPlatThon = 0.2)
    {
        return s.creerPreparation(garba, portions, std::nullopt, QString(),
                                  {{attieke, parPlatAttieke}, {thon, parPlatThon}});
    }
    // Writes each movement as "type before>quantity>after cCost", in order of insertion. The
    // movement number is added only when it is not MVT followed by eight digits, so expected texts
    // stay short and a malformed number still makes the comparison fail.
    QString mouvements()
    {
        QStringList l;
        for (const Ligne& r : base().requete(QStringLiteral("SELECT typeMouvement, quantiteAvant, quantiteMouv, quantiteApres, cmup, "
                                                            "numero FROM mouvements ORDER BY id")))
            l << QStringLiteral("%1 %2>%3>%4 c%5%6")
                     .arg(r.texte(u"typeMouvement"), r.texte(u"quantiteAvant"), r.texte(u"quantiteMouv"), r.texte(u"quantiteApres"),
                          r.texte(u"cmup"),
                          QRegularExpression(QStringLiteral("^MVT\\d{8}$")).match(r.texte(u"numero")).hasMatch()
                              ? QString()
                              : QStringLiteral(" numéro ") + r.texte(u"numero"));
        return l.join(u'|');
    }
    ServicePreparations s{base()};
    qint64 garba = 0, attieke = 0, thon = 0;
};

TEST_F(TestServicePreparations, CreationRefusEtBornes)
{
    struct Cas {
        qint64 quantite;
        std::optional<qint64> temps;
        QString commentaire;
        QList<QuantiteComposant> composants;
        QString attendu;
    };
    const QList<QuantiteComposant> un{{1, 1}};
    // Limits are tried on both sides: 1001 characters refused and 1000 accepted, 0.0009 refused
    // and 0.001 accepted. An empty expected text marks the accepted rows.
    const QList<Cas> cas = {
        {0, std::nullopt, "", {{attieke, 1}}, "La quantité à préparer doit être au moins 1."},
        {1, 0, "", {{attieke, 1}}, "Le temps de préparation doit être au moins 1 minute."},
        {1, 1, QString(1001, u'é'), {{attieke, 1}}, "Le commentaire est trop long (1000 caractères maximum)."},
        {1, std::nullopt, QString(1000, u'é'), {{attieke, 1}}, ""},
        {1, std::nullopt, "", {}, "Ajoutez au moins un composant."},
        {1, std::nullopt, "", {{attieke, 0.0009}}, "La quantité unitaire de chaque composant doit être au moins 0,001."},
        {1, std::nullopt, "", {{attieke, 0.001}}, ""},
        {1, std::nullopt, "", {{attieke, 1}, {999999, 1}}, "Composant introuvable."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { s.creerPreparation(garba, c.quantite, c.temps, c.commentaire, c.composants); }), c.attendu)
            << c.attendu.toStdString();
    EXPECT_EQ(refus([&] { s.creerPreparation(999999, 1, std::nullopt, "", {{attieke, 1}}); }), "Produit introuvable.");
    // The type of the product decides: a component cannot be prepared, even from another
    // component.
    EXPECT_EQ(refus([&] { s.creerPreparation(attieke, 1, std::nullopt, "", {{thon, 1}}); }),
              "Seul un Plat ou un Menu peut faire l'objet d'une préparation.");
    // Exactly the two accepted rows above; the refused ones left nothing behind.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM preparations"), "2");

    // Hostile comment stored exactly; designation from the local clock; no stock moved.
    for (const QString& t : textesHostiles()) {
        // Cut to the longest comment accepted, so that the content is tested and not the length.
        const QString texte = t.left(1000);
        const qint64 id = s.creerPreparation(garba, 2, 15, texte, {{attieke, 0.5}});
        const FichePreparation f = s.chargerPreparation(id);
        EXPECT_EQ(f.preparation.commentaire.value_or(""), texte);
        EXPECT_TRUE(f.preparation.designation.startsWith("Garba - "));
        // "Garba - " is 8 characters long; what follows must parse as a date and time.
        EXPECT_TRUE(QDateTime::fromString(f.preparation.designation.mid(8), "dd/MM/yyyy HH:mm").isValid());
        EXPECT_EQ(f.preparation.statut, "encours");
        EXPECT_EQ(f.preparation.createurNom, "Kouassi");
        ASSERT_EQ(f.composants.size(), 1);
        // Total quantities are unknown until the batch is validated, so the optional is empty and
        // not 0.
        EXPECT_FALSE(f.composants[0].quantiteTotale.has_value());
    }
    EXPECT_EQ(mouvements(), "");
    EXPECT_EQ(stock(attieke), 10);
}

// A batch no column holds is refused at its field, in French, and nothing is written:
// portions, minutes, a quantity per portion, and what the batch takes of a component.
TEST_F(TestServicePreparations, LotsHorsDesBornes)
{
    struct Cas {
        const char* libelle;
        qint64 quantite;
        std::optional<qint64> temps;
        double parPortion;
    };
    // The label tells which field must be named in the refusal. In the last two rows the number of
    // portions and the share are each accepted alone, but their product is not: 10000 × 1e9 = 1e13
    // and 2e9 × 1000 = 2e12.
    QList<Cas> cas = {
        {"La quantité à préparer", 3000000000LL, std::nullopt, 1},
        {"La quantité à préparer", 9200000000000000000LL, std::nullopt, 1},
        {"La quantité à préparer", std::numeric_limits<qint64>::max(), std::nullopt, 1},
        {"Le temps de préparation", 1, 3000000000LL, 1},
        {"Le temps de préparation", 1, 9200000000000000000LL, 1},
        {"La quantité unitaire", 1, std::nullopt, 1e15},
        {"La quantité totale d'un composant", 10000, std::nullopt, 1e9},
        {"La quantité totale d'un composant", 2000000000, std::nullopt, 1000},
    };
    // The shared list of hostile amounts is tried as a quantity per portion, with one portion so
    // that nothing else is out of bounds.
    for (const MontantHostile& m : montantsHostiles)
        cas.append({"La quantité unitaire", 1, std::nullopt, m.valeur});
    for (const Cas& c : cas) {
        const QString r = refus([&] { s.creerPreparation(garba, c.quantite, c.temps, QString(), {{attieke, c.parPortion}}); });
        EXPECT_TRUE(estRefusMontant(r, QString::fromUtf8(c.libelle)))
            << c.quantite << " " << c.temps.value_or(0) << " " << c.parPortion << " : " << r.toStdString();
    }
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM preparations"), "0");
}

TEST_F(TestServicePreparations, ValidationAvecEtSansGestionDuStock)
{
    // Short of tuna: 5 × 0.8 = 4 > 3, refused with the line, nothing moved.
    const qint64 court = lot(5, 0.5, 0.8);
    EXPECT_EQ(refus([&] { s.validerPreparation(court); }),
              "Stock insuffisant pour valider la préparation.\nStock insuffisant : Thon (disponible : 3.000, requis : 4.0)");
    EXPECT_EQ(stock(attieke), 10);
    EXPECT_EQ(mouvements(), "");

    // 4 portions take 2 Attiéké (10 to 8) and 0.8 Thon (3 to 2.2), and bring the prepared stock
    // from 2000 to 2004.
    const qint64 id = lot(4);
    EXPECT_EQ(s.validerPreparation(id), "Préparation validée : stock des composants déduit, plat crédité.");
    EXPECT_DOUBLE_EQ(stock(attieke), 8);
    EXPECT_DOUBLE_EQ(stock(thon), 2.2);
    EXPECT_DOUBLE_EQ(stock(garba, "stock_prepare"), 2004);
    // One movement per component in the order of the batch, then one for the dish. The movement
    // shows the cost of Thon as 501.00, while the batch cost below still uses 500.5.
    EXPECT_EQ(mouvements(), "preparation_composant 10.000>2.000>8.000 c1000.00|"
                            "preparation_composant 3.000>0.800>2.200 c501.00|"
                            "preparation_plat 2000.000>4.000>2004.000 c0.00");
    const FichePreparation f = s.chargerPreparation(id);
    EXPECT_EQ(f.preparation.statut, "validee");
    EXPECT_EQ(f.preparation.validateurNom.value_or(""), "Kouassi");
    // 2 × 1000 = 2000 for Attiéké and 0.8 × 500.5 = 400.4 for Thon.
    EXPECT_DOUBLE_EQ(f.preparation.coutTotal.value_or(-1), 2000 + 400.4);
    EXPECT_DOUBLE_EQ(f.composants[1].stockAvant.value_or(-1), 3);
    EXPECT_DOUBLE_EQ(f.composants[1].stockApres.value_or(-1), 2.2);
    EXPECT_EQ(refus([&] { s.validerPreparation(id); }), "Cette préparation a déjà été validée ou traitée.");

    // Without stock management: stock stops at 0, totals keep the full requirement.
    gestionStock(false);
    // The batch refused above is still in progress, so it can be validated now. It needs 4 Thon
    // and finds 2.2: the stock ends at 0 instead of -1.8, and the recorded total stays 4.
    EXPECT_EQ(refus([&] { s.validerPreparation(court); }), "");
    EXPECT_DOUBLE_EQ(stock(thon), 0);
    const FichePreparation g = s.chargerPreparation(court);
    EXPECT_DOUBLE_EQ(g.composants[1].quantiteTotale.value_or(-1), 4);
    EXPECT_DOUBLE_EQ(g.composants[1].stockApres.value_or(-1), 0);

    // A component deleted after creation takes no part.
    const qint64 sansThon = lot(1);
    base().executer("DELETE FROM produits WHERE id = :id", {{"id", thon}});
    EXPECT_EQ(refus([&] { s.validerPreparation(sansThon); }), "");
    const FichePreparation h = s.chargerPreparation(sansThon);
    // With the product gone, its id stands in for the name, and the empty total shows that the
    // line was left out of the validation.
    EXPECT_EQ(h.composants[1].libelle, QStringLiteral("Produit #%1").arg(thon));
    EXPECT_FALSE(h.composants[1].quantiteTotale.has_value());
}

TEST_F(TestServicePreparations, ClotureEtAnnulation)
{
    // Clears the fixture's 2000 portions; with them in place no batch would ever look partly sold.
    base().executer("UPDATE produits SET stock_prepare = 0 WHERE id = :id", {{"id", garba}});
    // The small share is needed for the whole test: batches of 10, 10, 4 and 6 portions are
    // validated in turn and take 30 × 0.1 = 3 Thon, exactly what is in stock.
    const qint64 dix = lot(10, 0.1, 0.1);
    s.validerPreparation(dix);
    struct Cas {
        std::optional<qint64> vendue, nonVendue;
        QString attendu;
    };
    // Either figure is checked against the 10 portions of the batch, and at least one must be
    // given.
    for (const Cas& c : QList<Cas>{{11, std::nullopt, "Les quantités doivent être comprises entre 0 et 10."},
                                   {std::nullopt, -1, "Les quantités doivent être comprises entre 0 et 10."},
                                   {std::nullopt, std::nullopt, "Saisissez la quantité vendue ou non vendue."}})
        EXPECT_EQ(refus([&] { s.cloturerPreparation(dix, c.vendue, c.nonVendue); }), c.attendu);
    // Only the unsold figure is given; the sold one follows as 10 - 3 = 7.
    EXPECT_EQ(s.cloturerPreparation(dix, std::nullopt, 3), "Préparation clôturée.");
    const FichePreparation f = s.chargerPreparation(dix);
    EXPECT_EQ(f.preparation.quantiteVendue.value_or(-1), 7);
    EXPECT_EQ(f.preparation.quantiteNonVendue.value_or(-1), 3);
    // The closing takes the batch out of the prepared stock, so none of its 10 portions remains
    // there.
    EXPECT_DOUBLE_EQ(stock(garba, "stock_prepare"), 0);
    EXPECT_EQ(refus([&] { s.cloturerPreparation(dix, 1, std::nullopt); }), "Seule une préparation validée peut être clôturée.");

    // Sold 10 with unsold 4: the sold figure wins.
    const qint64 autre = lot(10, 0.1, 0.1);
    s.validerPreparation(autre);
    s.cloturerPreparation(autre, 10, 4);
    EXPECT_EQ(s.chargerPreparation(autre).preparation.quantiteNonVendue.value_or(-1), 0);

    // Batches 4 + 6: closing the first writes off all 10, the second then looks sold.
    const qint64 quatre = lot(4, 0.1, 0.1), six = lot(6, 0.1, 0.1);
    s.validerPreparation(quatre);
    s.validerPreparation(six);
    // Empties the journal so that the closing's movement is the first one read back.
    base().executer("DELETE FROM mouvements");
    s.cloturerPreparation(quatre, 4, std::nullopt);
    EXPECT_TRUE(mouvements().startsWith("preparation_cloture 10.000>10.000>0.000"));
    // Cancelling needs the 6 portions still present in the prepared stock, and there are 0 left.
    EXPECT_EQ(refus([&] { s.annulerPreparation(six); }),
              "Annulation impossible : une partie de ce lot a déjà été vendue. Clôturez la préparation à la place.");

    // Cancelling a closed batch gives all components back and leaves the prepared stock.
    const double attiekeAvant = stock(attieke);
    // 2 is less than the 4 portions of the batch, which would block a batch that is only
    // validated. A closed one has already left the prepared stock, so that check does not apply
    // and the 2 must stay as they are.
    base().executer("UPDATE produits SET stock_prepare = 2 WHERE id = :id", {{"id", garba}});
    EXPECT_EQ(s.annulerPreparation(quatre), "Préparation annulée : stock des composants restitué.");
    // 4 portions × 0.1 = 0.4 comes back, although the batch was closed as fully sold.
    EXPECT_DOUBLE_EQ(stock(attieke), attiekeAvant + 0.4);
    EXPECT_DOUBLE_EQ(stock(garba, "stock_prepare"), 2);
    EXPECT_EQ(refus([&] { s.annulerPreparation(quatre); }), "Seule une préparation validée ou clôturée peut être annulée.");
    EXPECT_EQ(refus([&] { s.supprimerPreparation(quatre); }), "Seule une préparation en cours peut être supprimée.");

    // Without the right, a closed batch stays.
    connecterAvec({"resto.preparation.annuler"});
    EXPECT_EQ(refus([&] { s.annulerPreparation(dix); }), "Vous n'êtes pas autorisé à annuler une préparation déjà clôturée.");
}

TEST_F(TestServicePreparations, AnnulationApresVentesEtSuppression)
{
    base().executer("UPDATE produits SET stock_prepare = 0 WHERE id = :id", {{"id", garba}});
    // Takes 5 × 1 = 5 Attiéké and 5 × 0.2 = 1 Thon, and credits 5 portions.
    const qint64 cinq = lot(5, 1, 0.2);
    s.validerPreparation(cinq);
    base().executer("UPDATE produits SET stock_prepare = 3 WHERE id = :id", {{"id", garba}}); // 2 sold at the till
    EXPECT_EQ(refus([&] { s.annulerPreparation(cinq); }),
              "Annulation impossible : une partie de ce lot a déjà été vendue. Clôturez la préparation à la place.");
    // The refused cancellation returned nothing: stock is still 10 - 5.
    EXPECT_DOUBLE_EQ(stock(attieke), 5);
    // With 6 portions present the 5 of the batch can be taken back, leaving 1. Only the quantity
    // counts, not which batch the portions came from.
    base().executer("UPDATE produits SET stock_prepare = 6 WHERE id = :id", {{"id", garba}});
    EXPECT_EQ(refus([&] { s.annulerPreparation(cinq); }), "");
    EXPECT_DOUBLE_EQ(stock(attieke), 10);
    EXPECT_DOUBLE_EQ(stock(thon), 3);
    EXPECT_DOUBLE_EQ(stock(garba, "stock_prepare"), 1);

    const qint64 encours = lot(2);
    // Emptied first so that the row counted afterwards can only come from this deletion, which
    // leaves one under the batch's id.
    base().executer("DELETE FROM gardes WHERE portee = 'preparations'");
    EXPECT_EQ(s.supprimerPreparation(encours), "Préparation supprimée.");
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM gardes WHERE portee = 'preparations' AND cle = :i", {{"i", encours}}), "1");
    // The component lines go with the batch.
    EXPECT_EQ(valeur(base(), "SELECT COUNT(*) FROM preparation_details WHERE preparation_id = :id", {{"id", encours}}), "0");
    EXPECT_EQ(refus([&] { s.supprimerPreparation(encours); }), "Préparation introuvable.");
    EXPECT_EQ(refus([&] { s.validerPreparation(encours); }), "Préparation introuvable.");

    // The viewing right alone allows neither creating nor validating.
    connecterAvec({"resto.preparation.view"});
    EXPECT_EQ(refus([&] { lot(1); }), refusDroit);
    EXPECT_EQ(refus([&] { s.validerPreparation(cinq); }), refusDroit);
}

// The till lock checked and the author written are the logged-in user's: a cook whose till session is
// locked neither creates, validates, closes nor cancels a batch, and once unlocked his work is written
// under his own name.
TEST_F(TestServicePreparations, VerrouEtAuteurDuPosteConnecte)
{
    base().executer("DELETE FROM sessionventes");
    base().executer("DELETE FROM users WHERE id = 9");
    base().executer("INSERT INTO users (id, name, username, statut) VALUES (9, 'Yao', 'yao', 'ac')");
    // One batch for each status a route needs, prepared while the fixture's user is still the one
    // logged in.
    const qint64 encours = lot(1), validee = lot(2), cloturee = lot(1);
    s.validerPreparation(validee);
    s.validerPreparation(cloturee);
    s.cloturerPreparation(cloturee, 1, std::nullopt);
    // From here to the end of the test the calls are made as user 9, whose till session is locked
    // just below.
    const PosteConnecte poste(9);
    const qint64 session = inserer(base(), "INSERT INTO sessionventes (vendeur, user_id, type_caisse, statut, statutMontantTrouveCaisse, "
                                           "statut_verrouillage, created_at) VALUES ('9', 9, 'caisse', 'Ouvert', 'confirmer', "
                                           "'verrouille', NOW())");
    // Number of batches, their statuses and number of movements in one text, so a single
    // comparison shows whether a refused route wrote something.
    const auto trace = [&] {
        return valeur(base(), "SELECT CONCAT((SELECT COUNT(*) FROM preparations), '/', (SELECT GROUP_CONCAT(statut ORDER BY id) FROM "
                              "preparations), '/', (SELECT COUNT(*) FROM mouvements))");
    };
    const QString avant = trace();
    // Each route gets a batch in the status it requires, so the lock is the one thing left to
    // refuse it.
    const QList<std::pair<const char*, std::function<void()>>> routes{
        {"création", [&] { lot(1); }},
        {"validation", [&] { s.validerPreparation(encours); }},
        {"clôture", [&] { s.cloturerPreparation(validee, 2, std::nullopt); }},
        {"annulation", [&] { s.annulerPreparation(cloturee); }},
    };
    for (const auto& [nom, route] : routes)
        EXPECT_EQ(refus(route), "Session verrouillée : action bloquée. Déverrouillez-la d'abord.") << nom;
    EXPECT_EQ(trace(), avant);

    base().executer("UPDATE sessionventes SET statut_verrouillage = 'deverrouille' WHERE id = :i", {{"i", session}});
    // Emptied so that the final count covers only what user 9 does once unlocked.
    base().executer("DELETE FROM mouvements");
    base().executer("UPDATE produits SET stock_prepare = 5 WHERE id = :id", {{"id", garba}}); // the closing wrote it off
    const qint64 sien = lot(1);
    s.validerPreparation(sien);
    // This batch was created and validated by the other user; only its cancellation is signed 9.
    s.annulerPreparation(validee);
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(createur, '/', validateur) FROM preparations WHERE id = :id", {{"id", sien}}), "9/9");
    EXPECT_EQ(valeur(base(), "SELECT annulateur FROM preparations WHERE id = :id", {{"id", validee}}), "9");
    // Validating writes 3 movements (two components and the dish) and cancelling writes 3 more,
    // which makes 6, all under user 9.
    EXPECT_EQ(valeur(base(), "SELECT CONCAT(COUNT(*), '/', GROUP_CONCAT(DISTINCT user_id)) FROM mouvements"), "6/9");
}

TEST_F(TestServicePreparations, ListeFiltresEtComptes)
{
    const qint64 menu = produit("Menu midi", "Menu", 0, 0);
    const qint64 a = lot(1), b = lot(2);
    s.creerPreparation(menu, 3, std::nullopt, "", {{attieke, 1}});
    s.validerPreparation(a);
    (void)b;
    const ListePreparations tout = s.listerPreparations(std::nullopt, std::nullopt);
    EXPECT_EQ(tout.preparations.size(), 3);
    EXPECT_EQ(tout.produits.size(), 2);
    EXPECT_EQ(tout.produits[0].second, "Garba");
    // The menu has no validated batch, so the list is empty, but the counts by status ignore the
    // filters: two batches in progress and one validated over the whole table.
    const ListePreparations filtre = s.listerPreparations(menu, QStringLiteral("validee"));
    EXPECT_TRUE(filtre.preparations.isEmpty());
    EXPECT_EQ(filtre.comptesParStatut.value("encours"), 2);
    EXPECT_EQ(filtre.comptesParStatut.value("validee"), 1);
    EXPECT_EQ(s.listerPreparations(garba, QStringLiteral("encours")).preparations.size(), 1);
    EXPECT_EQ(s.listerPlatsEtMenus().size(), 2);
    EXPECT_EQ(s.listerComposantsDisponibles().size(), 2);

    // A batch whose dish was deleted is neither listed nor loadable.
    base().executer("DELETE FROM produits WHERE id = :id", {{"id", menu}});
    EXPECT_EQ(s.listerPreparations(std::nullopt, std::nullopt).preparations.size(), 2);
    // The row of the batch still exists, so its id is read straight from the table; the refusal
    // therefore comes from the deleted dish.
    const qint64 orphelin = lireEntier(valeur(base(), "SELECT id FROM preparations WHERE produit_id = :m", {{"m", menu}}));
    EXPECT_EQ(refus([&] { s.chargerPreparation(orphelin); }), "Préparation introuvable.");

    inserer(base(), "INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :e, 0.25)",
            {{"p", garba}, {"e", thon}});
    // The recipe of the dish is read with the current stock of each component, ready to fill in a
    // new batch.
    const QList<ComposantPreparation> c = s.chargerComposition(garba);
    ASSERT_EQ(c.size(), 1);
    EXPECT_DOUBLE_EQ(c[0].quantiteUnitaire, 0.25);
    EXPECT_NEAR(c[0].stock.value_or(-1), 2.8, 1e-9); // lot a took 0.2
    // At least one decimal is kept, even for a whole number.
    EXPECT_EQ(decimalCourt(2), "2.0");
    EXPECT_EQ(decimalCourt(0.25), "0.25");
}

TEST_F(TestServicePreparations, DeuxValidationsSimultanees)
{
    const qint64 id = lot(2);
    // Each side runs the validation on its own connection and returns an empty text when it
    // succeeds, so exactly one empty answer is expected. The other must find the batch already
    // validated.
    const QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServicePreparations(b).validerPreparation(id);
        return QString();
    });
    EXPECT_EQ(r.count(QString()), 1) << r.join(" / ").toStdString();
    EXPECT_EQ(r.count("Cette préparation a déjà été validée ou traitée."), 1);
    // 2 × 0.5 = 1 was taken once; a double deduction would leave 8.
    EXPECT_DOUBLE_EQ(stock(attieke), 9);
}

// A component listed twice is checked and taken on its sum; cancelling gives back what was taken.
TEST_F(TestServicePreparations, ComposantRepeteSurPlusieursLignes)
{
    const double attiekeAvant = stock(attieke); // 10
    base().executer("UPDATE produits SET quantitestock = 5 WHERE id = :id", {{"id", thon}});
    // Each line of 3 would pass alone against a stock of 5; only their sum of 6 reveals the
    // shortage.
    const qint64 double_ = s.creerPreparation(garba, 1, std::nullopt, QString(), {{thon, 3}, {thon, 3}});
    EXPECT_EQ(refus([&] { s.validerPreparation(double_); }),
              "Stock insuffisant pour valider la préparation.\nStock insuffisant : Thon (disponible : 5.000, requis : 6.0)");
    EXPECT_DOUBLE_EQ(stock(thon), 5);
    // 2 + 3 uses up the 5 Thon exactly, which is allowed. The Attiéké line between them checks
    // that lines are summed by product even when they are not next to each other.
    const qint64 juste = s.creerPreparation(garba, 1, std::nullopt, QString(), {{thon, 2}, {attieke, 1}, {thon, 3}});
    EXPECT_EQ(refus([&] { s.validerPreparation(juste); }), "");
    EXPECT_DOUBLE_EQ(stock(thon), 0);
    EXPECT_EQ(refus([&] { s.annulerPreparation(juste); }), "");
    EXPECT_DOUBLE_EQ(stock(thon), 5);
    EXPECT_DOUBLE_EQ(stock(attieke), attiekeAvant);

    // Without stock management the stock stops at 0, and only what was taken comes back.
    gestionStock(false);
    // The batch needs 6 and only 5 are there, so 5 are taken. Cancelling must return 5: giving
    // back the 6 asked for would create stock.
    EXPECT_EQ(refus([&] { s.validerPreparation(double_); }), "");
    EXPECT_DOUBLE_EQ(stock(thon), 0);
    EXPECT_EQ(refus([&] { s.annulerPreparation(double_); }), "");
    EXPECT_DOUBLE_EQ(stock(thon), 5);
}

// A batch naming a dish or a component whose deletion is under way: it waits for it and is refused, and writes nothing.
TEST_F(TestServicePreparations, ProduitSupprimePendantLaCreation)
{
    struct Cas {
        const char* nom;
        bool plat;
        QString attendu;
    };
    // The product being deleted plays the dish in one case and the component in the other; the
    // remaining role goes to a product that stays.
    const Cas cas[] = {{"plat", true, "Produit introuvable."}, {"composant", false, "Composant introuvable."}};
    for (const Cas& c : cas) {
        const qint64 partant = produit(QStringLiteral("Partant"), c.plat ? QStringLiteral("Plat") : QStringLiteral("composant"), 5, 100);
        // Runs the creation on another connection while the product's permanent deletion is still
        // open, and returns the message of the refusal.
        const QString r = ecritureDuranteSuppressionDe(
            parametresBase(),
            {QStringLiteral("produits"), partant, Suppression::Definitive,
             {QStringLiteral("produits_dernieres_ventes_noeuds.produit_id")}},
            [&](BaseDonnees& b) {
                ServicePreparations(b).creerPreparation(c.plat ? partant : garba, 2, std::nullopt, QString(),
                                                        {{c.plat ? attieke : partant, 1}});
            });
        EXPECT_EQ(r, c.attendu) << c.nom;
        // Neither case may leave a batch, so the count is still 0 on the second pass too.
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM preparations")), "0") << c.nom;
    }
}

} // namespace
