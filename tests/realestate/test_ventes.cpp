/*
 * Takes property and vehicle sales from entry through approval, invoicing and accounting to
 * cancellation, on a live database with exact messages and amounts. One service handles both
 * kinds; the NatureVente passed to it tells which table, threshold key and model type apply. A
 * price below the threshold settles the sale at once, while one at or above it leaves the sale
 * waiting on steps in rh_approbations that are decided level by level. The fixture writes its
 * starting rows directly in SQL, then reads back statuses, steps and ledger lines to see what the
 * service did. Tests switch users as they go, and some set several connections against each other
 * to check that a single one wins.
 */
#include "realestate/base_loyers_test.h"
#include "realestate/services/service_alertes_vehicules.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_reservations_immo.h"
#include "realestate/services/service_ventes_immo.h"

#include "kit/documents/entete_societe.h"

#include <QProcess>
#include <QTemporaryDir>
#include <thread>

namespace {

// Bound once for the whole run: a test names the kind by one of these two and reads its table,
// cleSeuil and typeModele from it.
const NatureVente& biens = natureVenteBien();
const NatureVente& vehicules = natureVenteVehicule();

// Includes the "gerer" approval right of both kinds. That is the role of the single step created
// when no circuit is configured, so the default user can sell and also decide such a step.
const QStringList droitsVentes = droitsLoyers + QStringList{"immobilier.vehicules.view", "immobilier.ventes-biens.approbations.gerer",
                                                            "immobilier.ventes-vehicules.approbations.gerer"};

class VentesTest : public BaseLoyersTest {
protected:
    void SetUp() override
    {
        BaseLoyersTest::SetUp();
        connecterAvec(droitsVentes);
        // A table name cannot be a bound parameter, hence arg() over this fixed list. The approval
        // tables must start empty because several tests find a step by its level alone, and a
        // leftover row would make that lookup ambiguous.
        for (const char* t : {"im_ventes_vehicules", "rh_approbations", "rh_workflows_approbation"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // Covers the threshold keys of both kinds. Without a row the defaults apply: 5000000 for a
        // property, 3000000 for a vehicle.
        base().executer("DELETE FROM configurations_comptables WHERE cle LIKE 'seuil_approbation_vente_%'");
    }

    // A vehicle with its property row; returns the vehicle's id.
    static qint64 vehicule(const QString& immat, const QString& statut = QStringLiteral("disponible"))
    {
        // The property goes in first because the vehicle row needs its id. The status is stored
        // here and not on the vehicle, so a test can start from 'loue' without going through a
        // rental.
        const qint64 b = inserer("INSERT INTO im_biens (code, nom, type_bien_id, statut, actif) VALUES (:c, 'Toyota Corolla', :t, :s, 1)",
                                 {{"c", immat}, {"t", typeBien("vehicule")}, {"s", statut}});
        return inserer("INSERT INTO im_vehicules (bien_id, immatriculation, marque, modele) VALUES (:b, :c, 'Toyota', 'Corolla')",
                       {{"b", b}, {"c", immat}});
    }
    static qint64 chauffeur(const QString& statut, const QString& expiration)
    {
        // The expiry is an SQL expression placed in the text, not a bound value, so that the
        // server evaluates "CURDATE() - INTERVAL 1 DAY" or NULL. Pass only literals written in the
        // tests; the status is bound as usual.
        return inserer(QStringLiteral("INSERT INTO im_chauffeurs (nom, prenom, statut, date_expiration_permis) VALUES ('Traoré', 'Issa', :s, %1)")
                           .arg(expiration),
                       {{"s", statut}});
    }
    // Dated today, inside the open fiscal year.
    ValeursFormulaire saisie(qint64 objet, const QString& prix, const QString& mode = QStringLiteral("especes")) const
    {
        // "objet" is a property id for a property sale but a vehicle id for a vehicle sale. The
        // price stays as typed text, so a test can submit "1000,39" or "abc". The driver, being
        // optional, is left out.
        return {{"objet", QString::number(objet)}, {"client", QString::number(client())}, {"prix", prix},
                {"date", formaterIso(aujourdhui)}, {"mode", mode}, {"notes", QString()}};
    }
    static void seuil(const NatureVente& n, const QVariant& valeur)
    {
        // A plain insert that does not replace an earlier threshold: delete the old row first when
        // setting one twice. An empty QVariant stores NULL.
        base().executer("INSERT INTO configurations_comptables (cle, valeur, created_at, updated_at) VALUES (:c, :v, NOW(), NOW())",
                        {{"c", n.cleSeuil}, {"v", valeur}});
    }
    static void circuit(const QString& type, const QList<QPair<int, QVariant>>& niveaux)
    {
        // Levels may have gaps and come in any order, and a role may be NULL; the circuit test
        // relies on all three.
        for (const auto& [niveau, role] : niveaux)
            base().executer("INSERT INTO rh_workflows_approbation (type_workflow, niveau, role_attendu) VALUES (:t, :n, :r)",
                            {{"t", type}, {"n", niveau}, {"r", role}});
    }
    static QString statutVente(const NatureVente& n, qint64 id)
    {
        return texte(QStringLiteral("SELECT statut FROM %1 WHERE id = :i").arg(n.table), {{"i", id}});
    }
    static QString statutBien(qint64 id) { return texte("SELECT statut FROM im_biens WHERE id = :i", {{"i", id}}); }
    // Takes a vehicle id, unlike statutBien, and joins to the property because the status is kept
    // there.
    static QString statutVehicule(qint64 id)
    {
        return texte("SELECT b.statut FROM im_vehicules v JOIN im_biens b ON b.id = v.bien_id WHERE v.id = :i", {{"i", id}});
    }
    static QStringList etapes(const NatureVente& n, qint64 id)
    {
        // Gives one text per step, such as "1 rh en_attente", in the order the service returns
        // them. It builds its own service because a static method cannot reach the fixture's
        // member.
        QStringList r;
        for (const Ligne& l : ServiceVentesImmo(base()).chargerVente(n, id).etapes)
            r << l[u"niveau"] + u' ' + l[u"role_attendu"] + u' ' + l[u"statut"];
        return r;
    }
    // Net debit minus credit per account of a document's lines, non-zero ones only.
    static QStringList soldes(const QString& type, qint64 id)
    {
        // Debits count as plus and credits as minus: a cash sale of 2000000 gives "530000
        // 2000000.00" and "775000 -2000000.00". Once reversed, both sums are 0 and HAVING drops
        // them. An empty list therefore means either fully reversed or never posted; check that
        // the lines exist before relying on it.
        QStringList r;
        for (const Ligne& l : base().requete("SELECT c.numero_compte, SUM(IF(e.sens = 'debit', e.montant, -e.montant)) AS s FROM "
                                             "ecritures_comptables e JOIN plans_comptables c ON c.id = e.plan_comptable_id WHERE "
                                             "e.reference_type = :t AND e.reference_id = :i GROUP BY c.numero_compte HAVING s <> 0 "
                                             "ORDER BY c.numero_compte",
                                             {{"t", type}, {"i", id}}))
            r << l[u"numero_compte"] + u' ' + l[u"s"];
        return r;
    }
    ServiceVentesImmo ventes{base()};
};

TEST_F(VentesTest, SeuilEtDefauts)
{
    // SetUp removed the configured thresholds, so these are the built-in defaults.
    EXPECT_EQ(ventes.lireSeuilApprobation(biens), 5000000);
    EXPECT_EQ(ventes.lireSeuilApprobation(vehicules), 3000000);
    // NULL, a word and an empty text all fall back to the default instead of giving 0, which would
    // send every sale to approval.
    for (const QVariant& v : {QVariant(), QVariant("beaucoup"), QVariant("")}) {
        base().executer("DELETE FROM configurations_comptables WHERE cle LIKE 'seuil_approbation_vente_%'");
        seuil(biens, v);
        EXPECT_EQ(ventes.lireSeuilApprobation(biens), 5000000) << v.toString().toStdString();
    }
    // The last turn of the loop left a row with an empty value; this UPDATE needs that row and
    // would change nothing without it.
    base().executer("UPDATE configurations_comptables SET valeur = '1000.4' WHERE cle = :c", {{"c", biens.cleSeuil}});
    EXPECT_EQ(ventes.lireSeuilApprobation(biens), 1000.4);

    // One cent below is validated at once; the threshold itself needs approval.
    const qint64 dessous = bien("S1"), egal = bien("S2");
    // 1000,39 is under 1000.4, so no step is created: the sale is valid, the property sold and the
    // receipt issued in the same call.
    const ResultatCreationVente r1 = ventes.creerVente(biens, saisie(dessous, "1000,39"));
    EXPECT_EQ(r1.message, "Vente enregistrée, reçu généré.");
    EXPECT_EQ(statutVente(biens, r1.venteId), "validee");
    EXPECT_EQ(statutBien(dessous), "vendu");
    // ASSERT rather than EXPECT, because the id is dereferenced just below.
    ASSERT_TRUE(r1.factureId);
    EXPECT_EQ(texte("SELECT CONCAT(type, ' ', montant_ttc, ' ', vente_bien_id) FROM im_factures WHERE id = :i", {{"i", *r1.factureId}}),
              QStringLiteral("recu 1000.39 %1").arg(r1.venteId));
    const ResultatCreationVente r2 = ventes.creerVente(biens, saisie(egal, "1000.40"));
    // The message shows the threshold without decimals, 1000, but the comparison uses 1000.4:
    // equality is enough to require approval.
    EXPECT_EQ(r2.message, "Vente soumise pour approbation (montant ≥ seuil de 1000) — en attente de validation.");
    EXPECT_FALSE(r2.factureId);
    EXPECT_EQ(statutVente(biens, r2.venteId), "en_attente_approbation");
    // A waiting sale already takes the property off the market with a status of its own, before
    // anyone has approved it.
    EXPECT_EQ(statutBien(egal), "vente_en_attente");
    EXPECT_EQ(etapes(biens, r2.venteId), QStringList{"1 gerer en_attente"}) << "no circuit row: one step, role gerer";
    EXPECT_EQ(texte("SELECT action FROM audit_logs WHERE auditable_id = :i", {{"i", r2.venteId}}), "vente_bien_soumise");
    EXPECT_EQ(compter("audit_logs"), 1) << "a sale validated at once writes no audit row";
}

TEST_F(VentesTest, SaisieRefusee)
{
    const qint64 v = vehicule("AB-123-CI");
    const qint64 villa = bien("V1");
    // Returns the refusal message, or an empty text if the sale went through.
    auto essai = [&](const NatureVente& n, ValeursFormulaire s) { return refus([&] { ventes.creerVente(n, s); }); };
    // Changes one field of an otherwise valid form. The price of 1000 is far below both default
    // thresholds, so approval plays no part in the result.
    auto avec = [&](const char* cle, const QString& valeur, qint64 objet) {
        ValeursFormulaire s = saisie(objet, "1000");
        s[cle] = valeur;
        return s;
    };
    // The whole table is built before the loop starts, so the properties, vehicles and drivers it
    // mentions are inserted by then. Some entries are well formed and still refused: 2025-02-30
    // has the right shape but is no real day, and 1e300 is a number but not an accepted price. A
    // vehicle's own property id is refused as a property sale, which keeps a vehicle from being
    // sold through the wrong kind.
    const struct {
        const NatureVente& n;
        ValeursFormulaire s;
        const char* attendu;
    } cas[] = {
        {vehicules, avec("objet", " ", v), "Le véhicule est requis."},
        {biens, avec("objet", "douze", villa), "Le bien est requis."},
        {biens, avec("client", "  ", villa), "Le client est requis."},
        {biens, avec("prix", "-1", villa), "Le prix de vente est invalide."},
        {biens, avec("prix", "1 000", villa), "Le prix de vente est invalide."},
        {biens, avec("prix", "abc", villa), "Le prix de vente est invalide."},
        {biens, avec("prix", "1e300", villa), "Le prix de vente est invalide."},
        {biens, avec("date", "2025-02-30", villa), "La date de la vente est invalide (AAAA-MM-JJ)."},
        {biens, avec("date", "15/06/2025", villa), "La date de la vente est invalide (AAAA-MM-JJ)."},
        {biens, avec("mode", "bitcoin", villa), "Le mode de paiement est invalide."},
        {biens, avec("client", "999999", villa), "Client introuvable."},
        {biens, avec("objet", "999999", villa), "Bien introuvable."},
        {vehicules, avec("objet", "999999", v), "Véhicule introuvable."},
        {biens, saisie(lireEntier(texte("SELECT bien_id FROM im_vehicules WHERE id = :i", {{"i", v}})), "1000"),
         "Ce bien est un véhicule : utilisez la vente de véhicule (Pack Auto)."},
        {biens, saisie(bien("OCC", "occupe"), "1000"), "Ce bien n'est pas disponible à la vente (occupé, en maintenance ou déjà vendu)."},
        {vehicules, saisie(vehicule("LOUE-1", "loue"), "1000"),
         "Ce véhicule n'est pas disponible à la vente (loué, en maintenance ou déjà vendu)."},
        {vehicules, avec("chauffeur", "999999", v), "Chauffeur introuvable."},
        {vehicules, avec("chauffeur", QString::number(chauffeur("disponible", "CURDATE() - INTERVAL 1 DAY")), v),
         "Ce chauffeur n'est pas assignable (statut indisponible/inactif ou permis expiré)."},
        {vehicules, avec("chauffeur", QString::number(chauffeur("inactif", "NULL")), v),
         "Ce chauffeur n'est pas assignable (statut indisponible/inactif ou permis expiré)."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(essai(c.n, c.s), QString::fromUtf8(c.attendu)) << c.attendu;
    // None of the refusals may leave a row behind or touch the status of the vehicle used in them.
    EXPECT_EQ(compter("im_ventes_biens") + compter("im_ventes_vehicules"), 0);
    EXPECT_EQ(statutVehicule(v), "disponible");

    // A licence that expires today, or a driver on a mission, is assignable; a hostile note is kept exactly.
    const QString hostile = textesHostiles().at(2) + textesHostiles().at(3);
    // The server's own date is used for the expiry, so the licence ends today by the clock that
    // stored it.
    ValeursFormulaire s = avec("chauffeur", QString::number(chauffeur("en_mission", "CURDATE()")), v);
    s["notes"] = hostile;
    const ResultatCreationVente r = ventes.creerVente(vehicules, s);
    // The comparison of a driver column with NULL yields 1 when a driver is stored, so one string
    // checks the note and the driver together.
    EXPECT_EQ(texte("SELECT CONCAT(notes, '|', chauffeur_id IS NOT NULL) FROM im_ventes_vehicules WHERE id = :i", {{"i", r.venteId}}),
              hostile + QStringLiteral("|1"));
    EXPECT_EQ(texte("SELECT l.libelle FROM im_facture_lignes l WHERE l.facture_id = :f", {{"f", *r.factureId}}),
              "Vente véhicule Toyota Corolla (AB-123-CI)");

    // Without the kind's right nothing is recorded.
    connecterAvec({"immobilier.biens.manage"});
    EXPECT_EQ(essai(vehicules, saisie(vehicule("X-1"), "10")), refusDroit);
    // Nor is the other kind's new sale form filled; a reader fills neither.
    for (const auto& lire : std::initializer_list<std::function<void()>>{
             [&] { ventes.optionsObjetsVendables(vehicules); }, [&] { ventes.optionsChauffeursDisponibles(); },
             [&] { ventes.lireSeuilApprobation(vehicules); }})
        EXPECT_EQ(refus(lire), refusDroit);
    // The client list serves both kinds, so the right on one kind is enough. An empty text from
    // refus means nothing was refused.
    EXPECT_EQ(refus([&] { ventes.optionsClients(); }), QString());
    EXPECT_EQ(refus([&] { ventes.optionsObjetsVendables(biens); }), QString());
    connecterAvec({"immobilier.biens.view", "immobilier.vehicules.view"});
    for (const auto& lire : std::initializer_list<std::function<void()>>{[&] { ventes.optionsClients(); },
                                                                          [&] { ventes.optionsObjetsVendables(biens); },
                                                                          [&] { ventes.lireSeuilApprobation(biens); }})
        EXPECT_EQ(refus(lire), refusDroit);
}

TEST_F(VentesTest, CircuitParNiveaux)
{
    // Rows at levels 2 and 5 (and one without a role) give steps 1 and 2.
    circuit("vente_vehicule", {{5, "direction"}, {2, "rh"}, {3, QVariant()}});
    // Levels 2 and 5 are sorted and renumbered 1 and 2; the order in which the rows were inserted
    // (5, 2, 3) has no effect.
    EXPECT_EQ(ventes.rolesApprobation(vehicules), (QStringList{"rh", "direction"}));
    // The circuit was stored for vehicles alone, so properties keep the single default role.
    EXPECT_EQ(ventes.rolesApprobation(biens), QStringList{"gerer"});
    const qint64 v = vehicule("CI-5000");
    // The price equals the default vehicle threshold, which is enough to open the circuit.
    // "credit" matters at the end, where the debit goes to the customers account.
    const qint64 id = ventes.creerVente(vehicules, saisie(v, "3000000", "credit")).venteId;
    EXPECT_EQ(etapes(vehicules, id), (QStringList{"1 rh en_attente", "2 direction en_attente"}));
    // Finding a step by its level works because this is the only sale with steps in this test.
    const qint64 etape1 = lireEntier(texte("SELECT id FROM rh_approbations WHERE niveau = 1"));
    const qint64 etape2 = lireEntier(texte("SELECT id FROM rh_approbations WHERE niveau = 2"));

    // The level-2 approver sees nothing while level 1 waits, and cannot decide it.
    connecterAvec({"immobilier.vehicules.view", "immobilier.ventes-vehicules.approbations.direction"});
    EXPECT_TRUE(ventes.etapesADecider(vehicules).isEmpty());
    // This user has the role for step 2, so it is the order of levels that stops them; on step 1
    // it is the role.
    EXPECT_EQ(refus([&] { ventes.deciderEtape(vehicules, etape2, true, ""); }),
              "Les niveaux d'approbation précédents ne sont pas encore tous validés.");
    EXPECT_EQ(refus([&] { ventes.deciderEtape(vehicules, etape1, true, ""); }),
              "Vous n'avez pas le rôle ou la permission requis pour traiter cette étape (rh).");
    // The step belongs to a vehicle sale, and passing the wrong kind is reported as such, although
    // this user has no right on properties either.
    EXPECT_EQ(refus([&] { ventes.deciderEtape(biens, etape1, true, ""); }), "Cette étape ne concerne pas une vente de bien.");
    // The step's role without the right to see the sales decides nothing: the steps are listed with it.
    connecterAvec({"immobilier.ventes-vehicules.approbations.rh"});
    EXPECT_EQ(refus([&] { ventes.deciderEtape(vehicules, etape1, true, ""); }), refusDroit);
    EXPECT_EQ(texte("SELECT statut FROM rh_approbations WHERE id = :e", {{"e", etape1}}), "en_attente");

    connecterAvec({"immobilier.vehicules.view", "immobilier.ventes-vehicules.approbations.rh"});
    const QList<EtapeVenteADecider> rh = ventes.etapesADecider(vehicules);
    ASSERT_EQ(rh.size(), 1);
    EXPECT_EQ(rh.first().objet, "Toyota Corolla (CI-5000)");
    EXPECT_EQ(rh.first().prixVente, 3000000);
    // Approving a level that is not the last one just validates the step; the sale stays pending,
    // as checked below.
    EXPECT_EQ(ventes.deciderEtape(vehicules, etape1, true, "  ok  "), "Étape validée.");
    // A decision is final: even the same approver cannot turn it into a refusal afterwards.
    EXPECT_EQ(refus([&] { ventes.deciderEtape(vehicules, etape1, false, ""); }), "Cette étape d'approbation a déjà été traitée.");
    EXPECT_EQ(statutVente(vehicules, id), "en_attente_approbation");

    connecterAvec({"immobilier.vehicules.view", "immobilier.ventes-vehicules.approbations.direction"});
    ASSERT_EQ(ventes.etapesADecider(vehicules).size(), 1);
    // No level is left after this one, so the same call validates the sale, marks the vehicle
    // sold, issues the invoice and posts the entries.
    const QString r = ventes.deciderEtape(vehicules, etape2, true, "");
    EXPECT_EQ(r, "Vente validée, facture générée.");
    EXPECT_EQ(statutVente(vehicules, id), "validee");
    EXPECT_EQ(statutVehicule(v), "vendu");
    // On credit through the circuit: an invoice anyway, the customer account debited.
    EXPECT_EQ(texte("SELECT CONCAT(COUNT(*), ' ', MIN(type)) FROM im_factures WHERE vente_vehicule_id = :i", {{"i", id}}), "1 facture");
    EXPECT_EQ(lignes(vehicules.typeModele, id), (QStringList{"411000 debit 3000000.00", "775000 credit 3000000.00"}));
    // The approver's id and the comment, stored without the blanks typed around "ok".
    EXPECT_EQ(texte("SELECT CONCAT(valideur_id, ' ', commentaire) FROM rh_approbations WHERE id = :i", {{"i", etape1}}), "7 ok");
    // Two rows for the whole circuit: one at submission, one at the final decision. The approval
    // of level 1 adds none.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(action ORDER BY id) FROM audit_logs"), "vente_vehicule_soumise,vente_validee");
    EXPECT_TRUE(ventes.etapesADecider(vehicules).isEmpty());
}

TEST_F(VentesTest, RefusAuNiveauDeux)
{
    circuit("vente_bien", {{1, "responsable"}, {2, "rh"}, {3, "direction"}});
    const qint64 b = bien("R1");
    // 6000000 is above the default threshold of 5000000, so the three configured levels are
    // created.
    const qint64 id = ventes.creerVente(biens, saisie(b, "6000000")).venteId;
    // Looks the id up at each call. It is unambiguous here because the second sale of this test,
    // at 100, creates no step.
    auto etape = [&](int n) { return lireEntier(texte("SELECT id FROM rh_approbations WHERE niveau = :n", {{"n", n}})); };
    // A "responsable" step takes its own right.
    connecterAvec({"immobilier.biens.view", "immobilier.ventes-biens.approbations.gerer"});
    EXPECT_TRUE(ventes.etapesADecider(biens).isEmpty());
    connecterAvec({"immobilier.biens.view", "immobilier.ventes-biens.approbations.responsable"});
    ASSERT_EQ(ventes.etapesADecider(biens).size(), 1);
    EXPECT_EQ(ventes.deciderEtape(biens, etape(1), true, ""), "Étape validée.");

    connecterAvec({"immobilier.biens.view", "immobilier.ventes-biens.approbations.rh"});
    // One refusal ends the sale whatever levels remain: the sale is refused, the property goes
    // back to disponible and the trimmed comment is kept in the notes and the audit row.
    EXPECT_EQ(ventes.deciderEtape(biens, etape(2), false, "  prix trop bas "), "Vente refusée.");
    EXPECT_EQ(statutVente(biens, id), "refusee");
    EXPECT_EQ(texte("SELECT notes FROM im_ventes_biens WHERE id = :i", {{"i", id}}), "Approbation refusée : prix trop bas");
    EXPECT_EQ(statutBien(b), "disponible");
    // Step 3 keeps en_attente although nobody can act on it any more, so a waiting step does not
    // prove that its sale is still pending.
    EXPECT_EQ(etapes(biens, id), (QStringList{"1 responsable validee", "2 rh refusee", "3 direction en_attente"}));
    EXPECT_EQ(texte("SELECT CONCAT(action, ' ', motif) FROM audit_logs WHERE action = 'vente_refusee'"), "vente_refusee prix trop bas");
    // The level-3 step is never offered, even to every right.
    connecterAvec({}, "Système", profilSuperAdmin);
    EXPECT_TRUE(ventes.etapesADecider(biens).isEmpty());
    // Level 2 is decided but not validated, and the check asks for validated levels; a super
    // administrator is held to it as well.
    EXPECT_EQ(refus([&] { ventes.deciderEtape(biens, etape(3), true, ""); }),
              "Les niveaux d'approbation précédents ne sont pas encore tous validés.");
    // Cancelling applies to a valid sale, so a refused one cannot be cancelled on top.
    EXPECT_EQ(refus([&] { ventes.annulerVente(biens, id, "erreur"); }), "Seule une vente validée peut être annulée.");
    // The freed property sells again.
    EXPECT_EQ(ventes.creerVente(biens, saisie(b, "100")).message, "Vente enregistrée, reçu généré.");
}

TEST_F(VentesTest, PrixNulEtCredit)
{
    // Price 0: a receipt of 0 and no accounting entry.
    const qint64 b = bien("Z0");
    const ResultatCreationVente zero = ventes.creerVente(biens, saisie(b, "0"));
    EXPECT_EQ(zero.message, "Vente enregistrée, reçu généré.");
    EXPECT_EQ(texte("SELECT montant_ttc FROM im_factures WHERE id = :i", {{"i", *zero.factureId}}), "0.00");
    // The receipt exists but the ledger stays empty: a zero price gives nothing to debit or
    // credit.
    EXPECT_EQ(compter("ecritures_comptables"), 0);
    // On credit at once: no receipt, the customers account debited.
    const ResultatCreationVente credit = ventes.creerVente(biens, saisie(bien("C1"), "250000,5", "credit"));
    EXPECT_EQ(credit.message, "Vente enregistrée (paiement à crédit — pas de reçu immédiat).");
    EXPECT_FALSE(credit.factureId);
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_factures WHERE vente_bien_id = :i", {{"i", credit.venteId}}), "0");
    EXPECT_EQ(lignes(biens.typeModele, credit.venteId), (QStringList{"411000 debit 250000.50", "775000 credit 250000.50"}));
    // Invoicing on demand: every request a new document; a wrong type refused.
    const qint64 f1 = ventes.facturerVente(biens, credit.venteId, " facture ");
    const qint64 f2 = ventes.facturerVente(biens, credit.venteId, "recu");
    EXPECT_NE(f1, f2);
    EXPECT_EQ(refus([&] { ventes.facturerVente(biens, credit.venteId, "avoir"); }), "Le type de document est invalide.");
    EXPECT_EQ(refus([&] { ventes.facturerVente(biens, credit.venteId + 99, "recu"); }), "Vente introuvable.");
    // Exactly the two documents asked for: the sale made none itself and the two refused requests
    // added none.
    EXPECT_EQ(ventes.chargerVente(biens, credit.venteId).factures.size(), 2);

    // A closed year: the sale stands, the warning ends the message.
    base().executer("UPDATE exercices_comptables SET is_cloture = 1");
    // Posting fails because the year is closed, but it does not undo the sale or its receipt; the
    // reason is added in brackets after the usual message.
    const ResultatCreationVente r = ventes.creerVente(biens, saisie(bien("C2"), "1000"));
    EXPECT_TRUE(r.message.startsWith("Vente enregistrée, reçu généré. (comptabilisation non effectuée : ")) << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith(u')'));
    EXPECT_EQ(statutVente(biens, r.venteId), "validee");
    // Cancelled before any posting: nothing to reverse, and a late posting writes nothing.
    EXPECT_EQ(ventes.annulerVente(biens, r.venteId, "erreur de saisie"), "Vente annulée.");
    // The year must be reopened before the next call. Otherwise the absence of entries could come
    // from the closed year and would prove nothing about the cancelled sale.
    base().executer("UPDATE exercices_comptables SET is_cloture = 0");
    // An empty return means no warning: there was nothing to post, and that is not an error.
    EXPECT_EQ(ventes.tenterComptabilisation(biens, r.venteId, utilisateurActuel()), "");
    EXPECT_TRUE(lignes(biens.typeModele, r.venteId).isEmpty());
}

TEST_F(VentesTest, AnnulationNetteLesComptes)
{
    const qint64 v = vehicule("AN-1");
    const qint64 id = ventes.creerVente(vehicules, saisie(v, "2000000")).venteId;
    // Establishes that the entries exist, so that the empty list after the cancellation can only
    // come from their reversal.
    EXPECT_EQ(soldes(vehicules.typeModele, id), (QStringList{"530000 2000000.00", "775000 -2000000.00"}));
    // A reason made of blanks counts as missing, and the sale stays valid for the next step.
    EXPECT_EQ(refus([&] { ventes.annulerVente(vehicules, id, "   "); }), "Le motif d'annulation est requis.");
    // From here the user holds the cancel right and nothing else, to show that it is sufficient
    // for a vehicle sale.
    connecterAvec({"immobilier.ventes.annuler"});
    EXPECT_EQ(ventes.annulerVente(vehicules, id, " client défaillant "), "Vente annulée.");
    EXPECT_EQ(statutVente(vehicules, id), "annulee");
    EXPECT_EQ(statutVehicule(v), "disponible");
    EXPECT_EQ(texte("SELECT notes FROM im_ventes_vehicules WHERE id = :i", {{"i", id}}), "Annulation : client défaillant");
    // The receipt is kept and marked cancelled rather than deleted.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(statut) FROM im_factures WHERE vente_vehicule_id = :i", {{"i", id}}), "annulee");
    EXPECT_TRUE(soldes(vehicules.typeModele, id).isEmpty()) << soldes(vehicules.typeModele, id).join(", ").toStdString();
    EXPECT_EQ(texte("SELECT CONCAT(action, ' ', motif) FROM audit_logs WHERE auditable_id = :i", {{"i", id}}), "vente_annulee client défaillant");
    EXPECT_EQ(refus([&] { ventes.annulerVente(vehicules, id, "encore"); }), "Seule une vente validée peut être annulée.");
    // The cancel right alone is for vehicle sales only.
    EXPECT_EQ(refus([&] { ventes.annulerVente(biens, id, "x"); }), refusDroit);

    // Resold: the new sale is revenue once, the cancelled one nets to 0.
    connecterAvec(droitsVentes);
    // Possible because the cancellation put the vehicle back to disponible.
    const qint64 id2 = ventes.creerVente(vehicules, saisie(v, "1500000")).venteId;
    EXPECT_EQ(soldes(vehicules.typeModele, id2), (QStringList{"530000 1500000.00", "775000 -1500000.00"}));
    // Credits minus debits on 775000 over all sales: 2000000 - 2000000 + 1500000 leaves 1500000,
    // the price of the second sale.
    EXPECT_EQ(texte("SELECT SUM(IF(sens = 'credit', montant, -montant)) FROM ecritures_comptables e JOIN plans_comptables c ON "
                    "c.id = e.plan_comptable_id WHERE c.numero_compte = '775000'"),
              "1500000.00");
    // A cancelled sale whose object was sold again leaves the object's status alone.
    base().executer("UPDATE im_ventes_vehicules SET statut = 'validee' WHERE id = :i", {{"i", id}});
    base().executer("UPDATE im_biens SET statut = 'loue' WHERE id = (SELECT bien_id FROM im_vehicules WHERE id = :i)", {{"i", v}});
    ventes.annulerVente(vehicules, id, "doublon");
    EXPECT_EQ(statutVehicule(v), "loue");
    // A second reason goes on a new line below the first; earlier notes are not overwritten.
    EXPECT_EQ(texte("SELECT notes FROM im_ventes_vehicules WHERE id = :i", {{"i", id}}),
              "Annulation : client défaillant\nAnnulation : doublon");
}

TEST_F(VentesTest, SuppressionVehicule)
{
    ServiceAlertesVehicules parc(base());
    const qint64 vendu = vehicule("DEL-1");
    // A price of 100 is validated at once, which gives the vehicle a real sale in its history.
    ventes.creerVente(vehicules, saisie(vendu, "100"));
    EXPECT_EQ(refus([&] { parc.supprimerVehicule(vendu); }),
              "Ce véhicule a un historique de vente, réservation ou location et ne peut pas être supprimé.");
    // A refused sale goes with the vehicle.
    const qint64 refuse = vehicule("DEL-2");
    // 5000000 exceeds the vehicle threshold of 3000000, so the sale waits for its single default
    // step, which the next statement refuses.
    const qint64 id = ventes.creerVente(vehicules, saisie(refuse, "5000000")).venteId;
    ventes.deciderEtape(vehicules, lireEntier(texte("SELECT id FROM rh_approbations WHERE approbable_id = :i", {{"i", id}})), false, "");
    EXPECT_EQ(parc.supprimerVehicule(refuse), "Véhicule supprimé.");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_ventes_vehicules WHERE id = :i", {{"i", id}}), "0");
    // One sale remains, that of the first vehicle; nullopt asks for no filter on the status.
    EXPECT_EQ(ventes.listerVentes(vehicules, std::nullopt).size(), 1);
    EXPECT_EQ(ventes.listerVentes(vehicules, "refusee").size(), 0);
}

TEST_F(VentesTest, Courses)
{
    // One object sold once: two workstations at the same moment.
    const ValeursFormulaire s = saisie(vehicule("RACE-1"), "1000");
    // The form was prepared beforehand, so the two workstations submit the same object and do
    // nothing but sell. Each uses the connection it receives, never the fixture's service, or they
    // would not compete.
    QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        ServiceVentesImmo(b).creerVente(vehicules, s);
        return QString();
    });
    // Either workstation may win. Sorting puts the winner's empty text first and makes the
    // comparison independent of the order.
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Ce véhicule n'est pas disponible à la vente (loué, en maintenance ou déjà vendu)."}));
    EXPECT_EQ(compter("im_ventes_vehicules"), 1);
    // Sold by another workstation while this one waited on the row.
    const qint64 b = bien("RACE-2");
    const ValeursFormulaire s2 = saisie(b, "1000");
    // The sale first finds the property available, then has to judge it again on the value the
    // other connection has written; a status read before the wait would sell it twice.
    EXPECT_EQ(refusApresEcritureConcurrente(parametresBase(), QStringLiteral("UPDATE im_biens SET statut = 'vendu' WHERE id = %1").arg(b),
                                            [&](BaseDonnees& bd) { ServiceVentesImmo(bd).creerVente(biens, s2); }),
              "Ce bien n'est pas disponible à la vente (occupé, en maintenance ou déjà vendu).");

    // One step decided once: two approvers at the same moment, then one behind an uncommitted decision.
    const qint64 id = ventes.creerVente(biens, saisie(bien("RACE-3"), "9000000")).venteId;
    const qint64 etape = lireEntier(texte("SELECT id FROM rh_approbations WHERE approbable_id = :i", {{"i", id}}));
    r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& bd) { return ServiceVentesImmo(bd).deciderEtape(biens, etape, true, ""); });
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Cette étape d'approbation a déjà été traitée."}));
    // Looks past the messages to the effects: a step decided twice would show up as a second
    // invoice.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_factures WHERE vente_bien_id = :i", {{"i", id}}), "1");
    // An entry has several lines sharing one numero_piece, so distinct numbers are counted rather
    // than lines.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE reference_id = :i AND reference_type = :t",
                    {{"i", id}, {"t", biens.typeModele}}),
              "1");
    const qint64 id2 = ventes.creerVente(biens, saisie(bien("RACE-4"), "9000000")).venteId;
    const qint64 etape2 = lireEntier(texte("SELECT id FROM rh_approbations WHERE approbable_id = :i", {{"i", id2}}));
    // The competing write refuses the step directly in SQL, so this approver must see the new
    // status and not the en_attente it was listed with.
    EXPECT_EQ(refusApresEcritureConcurrente(parametresBase(),
                                            QStringLiteral("UPDATE rh_approbations SET statut = 'refusee' WHERE id = %1").arg(etape2),
                                            [&](BaseDonnees& bd) { ServiceVentesImmo(bd).deciderEtape(biens, etape2, true, ""); }),
              "Cette étape d'approbation a déjà été traitée.");
}

TEST_F(VentesTest, FacturePdf)
{
    // 1250000 is below the vehicle threshold and paid in cash, so a receipt is issued at once and
    // its id can be used below.
    const ResultatCreationVente r = ventes.creerVente(vehicules, saisie(vehicule("PDF-77"), "1250000"));
    ASSERT_TRUE(r.factureId);
    // Adds an invoice for the same sale, so both document types go through the PDF checks.
    const qint64 facture = ventes.facturerVente(vehicules, r.venteId, "facture");
    // The directory and the files in it are removed when this object is destroyed at the end of
    // the test.
    QTemporaryDir dossier;
    for (const qint64 id : {*r.factureId, facture}) {
        const auto [f, lignesF] = ServiceFacturesImmo(base()).chargerFacture(id);
        const QString chemin = dossier.filePath(QStringLiteral("vente%1.pdf").arg(id));
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(construirePdfFactureImmo(f, lignesF, chargerEnteteSociete(base())));
        // Must be closed before the external tools read it, or buffered data might not be on disk
        // yet.
        fichier.close();
        // qpdf returns 0 for a file without errors or warnings. A program that cannot be started
        // gives a negative code, so the test also fails where qpdf is not installed.
        EXPECT_EQ(QProcess::execute("qpdf", {"--check", chemin}), 0);
        // Optional copy for viewing, made only when the variable is set, since the temporary
        // directory does not outlive the test. QFile::copy does not overwrite a file that is
        // already there.
        if (const QString captures = qEnvironmentVariable("CORVELLE_CAPTURES"); !captures.isEmpty())
            QFile::copy(chemin, QDir(captures).filePath(QStringLiteral("immo_vente_%1.pdf").arg(id)));
        QProcess p;
        // The final "-" sends the text to standard output, which is read once the process has
        // finished; -layout keeps the columns in place.
        p.start("pdftotext", {"-layout", chemin, "-"});
        p.waitForFinished();
        const QString t = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(t.contains("Vente véhicule Toyota Corolla (PDF-77)")) << t.toStdString();
        EXPECT_TRUE(t.contains("1 250 000")) << t.toStdString();
    }
}

// A property sold while a stay is booked on it, on one server as on a cluster: one of the two is refused, never a
// sold property with a live booking.
TEST_F(VentesTest, VenteDuBienPendantUneReservation)
{
    connecterAvec(droitsVentes + QStringList{"immobilier.reservations.manage"});
    // A race can fall either way, so it is run six times, each on a new property with its own code
    // and rate.
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 b = bien("RV" + QString::number(tour));
        inserer("INSERT INTO im_tarifs (bien_id, type_tarif, montant, unites_incluses, actif) VALUES (:b, 'nuit', 10000, 1, 1)", {{"b", b}});
        // The stay is set in 2030 while the sale is dated today: a live booking conflicts with a
        // sale even when the dates are far apart.
        const SaisieReservationImmo sejour{.clientId = client(), .bienId = b, .arrivee = "2030-05-01 12:00", .depart = "2030-05-03 12:00",
                                          .canal = "interne", .personnes = 1};
        // Index 0 sells and index 1 books, each on its own connection. At 1000 the sale needs no
        // approval, so it ends directly in 'vendu'.
        const QStringList r = course(2, [&](BaseDonnees& bd, int i) {
            if (i == 0)
                ServiceVentesImmo(bd).creerVente(biens, saisie(b, "1000"));
            else
                ServiceReservationsImmo(bd).creer(sejour);
        });
        // The outcome is read from the database rather than from the messages, as the stored state
        // is what must stay coherent.
        const bool vendu = statutBien(b) == "vendu";
        const bool reserve = texte("SELECT COUNT(*) FROM im_reservations WHERE bien_id = :b", {{"b", b}}) == "1";
        // Works as an exclusive or: it fails if the property is both sold and booked, and also if
        // both requests were refused.
        EXPECT_NE(vendu, reserve) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // The reported results must agree with the stored state: exactly one of the two calls
        // succeeded.
        EXPECT_EQ(succesCourse(r), 1) << "tour " << tour << " : " << r.join(u'|').toStdString();
    }
}

} // namespace
