/*
 * Checks the services behind properties, rooms, rates, countries and towns by calling them as a
 * logged-in user and comparing the exact message returned or refused. Each refusal is paired with
 * a look at the tables, so a rule that answers correctly but still writes a row is caught. Two
 * tests run calls at the same time on separate connections, to show that duplicates and deleted
 * owners are stopped by the database work and not just by an earlier look-up. The deletion tests
 * cover both sides: what goes along with a record, and what keeps it from going.
 */
#include "support/montants_hostiles.h"
#include "realestate/base_immo_test.h"
#include "realestate/services/service_alertes_vehicules.h"
#include "realestate/services/service_biens_immo.h"
#include "realestate/services/service_exploitation_immo.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "support/montants_hostiles.h"

namespace {

class BiensTest : public BaseImmoTest {
protected:
    ServiceBiensImmo service{base()};
    // A complete entry that the register accepts. Tests spoil one field of it, so a refusal can be
    // put down to that field.
    SaisieBien saisie(const QString& code)
    {
        SaisieBien s;
        s.code = code;
        s.nom = QStringLiteral("Résidence ") + code;
        s.typeBienId = typeBien();
        s.statut = QStringLiteral("disponible");
        return s;
    }
};

TEST_F(BiensTest, ControlesDuRegistre)
{
    // One field to spoil and the message that must come back.
    struct Cas {
        std::function<void(SaisieBien&)> changer;
        QString message;
    };
    // The lengths sit just past their limits: 256 for a name of at most 255, 21 for a floor of at
    // most 20. The code is 100 letters plus a space, which shows that its length is measured with
    // the space still there. The statuses must match exactly, capital letter included, and 999999
    // stands for a record that does not exist.
    const QList<Cas> cas{
        {[](SaisieBien& s) { s.code = QStringLiteral("   "); }, "Le code est requis."},
        {[](SaisieBien& s) { s.code = QString(100, u'A') + u' '; }, "Le code est trop long (100 caractères maximum)."},
        {[](SaisieBien& s) { s.nom = QString(256, u'n'); }, "Le nom est trop long (255 caractères maximum)."},
        {[](SaisieBien& s) { s.typeBienId.reset(); }, "Le type de bien est requis."},
        {[](SaisieBien& s) { s.statut = QStringLiteral("vente_en_attente"); }, "Le statut est invalide."},
        {[](SaisieBien& s) { s.statut = QStringLiteral("Disponible"); }, "Le statut est invalide."},
        {[](SaisieBien& s) { s.etage = QString(21, u'1'); }, "L'étage est trop long (20 caractères maximum)."},
        {[](SaisieBien& s) { s.nombrePieces = -1; }, "Le nombre de pièces et la surface ne peuvent pas être négatifs."},
        {[](SaisieBien& s) { s.surfaceM2 = -1; }, "Le nombre de pièces et la surface ne peuvent pas être négatifs."},
        {[](SaisieBien& s) { s.typeBienId = 999999; }, "Type de bien introuvable."},
        {[](SaisieBien& s) { s.villeId = 999999; }, "Ville introuvable."},
        {[](SaisieBien& s) { s.proprietaireId = 999999; }, "Propriétaire introuvable."},
    };
    for (const Cas& c : cas) {
        // A fresh entry for each case, so one change does not carry over into the next. The same
        // code B1 can serve every time because no case is stored.
        SaisieBien s = saisie(QStringLiteral("B1"));
        c.changer(s);
        EXPECT_EQ(refus([&] { service.creerBien(s); }), c.message);
    }
    EXPECT_EQ(compter("im_biens"), 0);

    // The accepted entry shows the clean-up: the code loses its outer spaces, an address of spaces
    // only becomes NULL, and actif is 1 without being set.
    SaisieBien s = saisie(QStringLiteral("  B-100  "));
    s.adresse = QStringLiteral("   ");
    s.proprietaireId = client();
    const qint64 id = service.creerBien(s);
    EXPECT_EQ(texte("SELECT CONCAT(code, '|', COALESCE(adresse, 'NULL'), '|', actif) FROM im_biens WHERE id = :i", {{"i", id}}),
              "B-100|NULL|1");
    // The trailing space must be dropped before the duplicate check, or "B-100 " would pass for a
    // new code.
    EXPECT_EQ(refus([&] { service.creerBien(saisie(QStringLiteral("B-100 "))); }), "Ce code de bien existe déjà.");
    EXPECT_EQ(service.modifierBien(id, saisie(QStringLiteral("B-100"))), "Bien mis à jour.") << "its own code is not a duplicate";

    // Hostile texts are stored exactly.
    for (const QString& t : textesHostiles()) {
        // The hash gives each text its own code, because a repeated one would be refused as a
        // duplicate.
        SaisieBien h = saisie(QStringLiteral("H") + QString::number(qHash(t)));
        h.description = t;
        const qint64 hid = service.creerBien(h);
        // Only the outer white space is lost, hence the comparison with the trimmed text.
        EXPECT_EQ(texte("SELECT description FROM im_biens WHERE id = :i", {{"i", hid}}), t.trimmed());
    }

    deconnecter();
    // The entry is valid and its code is new, so the missing session is the only possible reason
    // for the refusal.
    EXPECT_EQ(refus([&] { service.creerBien(saisie(QStringLiteral("X"))); }), refusDroit);
}

TEST_F(BiensTest, ListeEtChambres)
{
    const qint64 b1 = service.creerBien(saisie(QStringLiteral("ZA")));
    SaisieBien occ = saisie(QStringLiteral("OC-1"));
    occ.statut = QStringLiteral("occupe");
    occ.nom = QStringLiteral("Atelier occupé");
    service.creerBien(occ);
    EXPECT_EQ(service.listerBiens(QStringLiteral("OC"), QStringLiteral("occupe")).size(), 1);
    // Two properties exist at this point: a % passed on as a wildcard would bring back both
    // instead of none.
    EXPECT_EQ(service.listerBiens(QStringLiteral("%"), std::nullopt).size(), 0) << "a % is searched as itself";

    // The capacity of 0 is the only thing wrong here; the spaces around the number are accepted.
    SaisieChambre c{.bienId = b1, .numero = QStringLiteral(" 101 "), .capacite = 0, .statut = QStringLiteral("libre")};
    EXPECT_EQ(refus([&] { service.enregistrerChambre(c, std::nullopt); }), "La capacité doit être au moins 1.");
    for (const MontantHostile& h : montantsHostiles) {
        SaisieChambre hors = c;
        // Capacity is made valid first, or its refusal could hide the one expected for the price.
        hors.capacite = 2;
        hors.prixDefaut = h.valeur;
        EXPECT_TRUE(estRefusMontant(refus([&] { service.enregistrerChambre(hors, std::nullopt); }), "Le prix par défaut")) << h.texte;
        // The same code serves for each amount: it can only be reused as long as the entry before
        // it was refused.
        SaisieBien hb = saisie(QStringLiteral("HB"));
        hb.surfaceM2 = h.valeur;
        EXPECT_TRUE(estRefusMontant(refus([&] { service.creerBien(hb); }), "La surface")) << h.texte;
    }
    // Confirms that none of the refused rooms and properties left a row behind.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_chambres"), "0");
    EXPECT_EQ(texte("SELECT COUNT(*) FROM im_biens WHERE code = 'HB'"), "0");
    c.capacite = 2;
    EXPECT_EQ(service.enregistrerChambre(c, std::nullopt), "Chambre créée.");
    // The update also puts the room in cleaning, the state terminerNettoyage requires below.
    c.statut = QStringLiteral("nettoyage");
    const qint64 ch = lireEntier(texte("SELECT id FROM im_chambres"));
    EXPECT_EQ(service.enregistrerChambre(c, ch), "Chambre mise à jour.");
    EXPECT_EQ(service.listerBiens(QStringLiteral("ZA"), std::nullopt).first()[u"nbch"], "1");
    EXPECT_EQ(service.terminerNettoyage(ch), "Chambre remise disponible.");
    // The first call has already taken the room out of cleaning, so repeating it is refused rather
    // than accepted without effect.
    EXPECT_EQ(refus([&] { service.terminerNettoyage(ch); }), "Cette chambre n'est pas en cours de nettoyage.");

    // Deletion: refused with any stay or vehicle row, else rooms, tariffs and visits go along.
    service.enregistrerTarif({.typeTarif = QStringLiteral("nuit"), .montant = 15000, .bienId = b1}, std::nullopt);
    // The stay is cancelled on purpose: even so, it belongs to the property's history and blocks
    // the deletion.
    const qint64 resa = inserer("INSERT INTO im_reservations (client_id, bien_id, date_arrivee_prevue, date_depart_prevue, statut) "
                                "VALUES (1, :b, '2025-01-01', '2025-01-03', 'annulee')",
                                {{"b", b1}});
    EXPECT_EQ(refus([&] { service.supprimerBien(b1); }), "Ce bien a des réservations, locations ou ventes et ne peut pas être supprimé.");
    // Removed so that the next refusal can come only from the vehicle row, which has its own
    // message.
    base().executer("DELETE FROM im_reservations WHERE id = :i", {{"i", resa}});
    const qint64 v = inserer("INSERT INTO im_vehicules (bien_id, immatriculation, marque) VALUES (:b, 'AB-123', 'Tarvel')", {{"b", b1}});
    EXPECT_EQ(refus([&] { service.supprimerBien(b1); }), "Ce bien est un véhicule : supprimez-le depuis le parc automobile.");
    base().executer("DELETE FROM im_vehicules WHERE id = :i", {{"i", v}});
    // The new session holds the deletion right and nothing else, so it cannot read the lists but
    // can still delete the property below.
    connecterAvec({"immobilier.biens.supprimer"});
    // The room is no longer in cleaning, yet the answer concerns the right: rights are checked
    // before the state of the record.
    EXPECT_EQ(refus([&] { service.terminerNettoyage(ch); }), refusDroit);
    // The page's lists and its forms' choices too, as the page and its buttons are.
    for (const auto& lire : std::initializer_list<std::function<void()>>{
             [&] { service.listerBiens({}, std::nullopt); }, [&] { service.chargerDetailBien(b1); }, [&] { service.listerTarifs(); },
             [&] { service.optionsTypesBien(); }, [&] { service.optionsClients(); }, [&] { service.libelleClient(1); }})
        EXPECT_EQ(refus(lire), refusDroit);
    EXPECT_EQ(service.supprimerBien(b1), "Bien supprimé.");
    // Neither count can be negative, so a sum of 0 proves both tables empty: the room and the rate
    // went with the property.
    EXPECT_EQ(compter("im_chambres") + compter("im_tarifs"), 0);
}

TEST_F(BiensTest, PaysVillesEtCourses)
{
    EXPECT_EQ(refus([&] { service.ajouterPays("CIV", "Côte d'Ivoire"); }), "Le code du pays doit contenir 2 caractères.");
    // The outer spaces are removed before the length is checked, since " zz " has four characters.
    // The case is kept, as the next check shows.
    EXPECT_EQ(service.ajouterPays(" zz ", "Zedland"), "Pays ajouté.");
    EXPECT_EQ(texte("SELECT code FROM rh_pays WHERE nom = 'Zedland'"), "zz");
    // A town may have no country, but a country that is given must exist.
    EXPECT_EQ(refus([&] { service.ajouterVille("ABJ", "Abidjan", 999999); }), "Pays introuvable.");
    EXPECT_EQ(service.ajouterVille("ABJ", "Abidjan", std::nullopt), "Ville ajoutée.");

    // Two workstations: one code, one country, one wins.
    for (int i = 0; i < 3; ++i) {
        // New codes for each of the three rounds, so that a refusal comes from the other
        // workstation and not from an earlier round.
        const QString code = QStringLiteral("R%1").arg(i);
        const QString pays = QStringLiteral("Q%1").arg(i);
        QStringList r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
            ServiceBiensImmo s(b);
            s.creerBien(saisie(code));
            s.ajouterPays(pays, "Pays de course");
            return QString();
        });
        // The order of arrival is not known. An empty text means success and sorts first, so after
        // sorting the first item is the winner's and the last is the loser's message.
        r.sort();
        EXPECT_EQ(r.first(), "");
        // The loser must get one of the readable duplicate messages, not a raw database error.
        EXPECT_TRUE(r.last() == "Ce code de bien existe déjà." || r.last() == "Ce code de pays existe déjà.") << r.last().toStdString();
    }
}

// An owner deleted while a property is registered for him: the property or the deletion is refused, never a
// property naming a customer who is gone. Its owner is read behind the customer's guard, in its own transaction.
TEST_F(BiensTest, ProprietaireSupprimePendantLEnregistrement)
{
    // Either side may win a round, so the race is run several times, with a customer and a
    // property code of their own each time.
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 c = client(QStringLiteral("Owner %1").arg(tour));
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            // Side 0 deletes the customer and side 1 registers the property; their results are
            // found at the same positions in r.
            if (i == 0) {
                transactionRejouable(b, [&](ConnexionTransaction& cx) {
                    supprimerReference(cx, QStringLiteral("clients"), c, QStringLiteral("Client introuvable."),
                                       [](const Ligne&, const Dependances& d) {
                                           // Throwing here gives up the deletion when a row still
                                           // names the customer, so the customer stays.
                                           if (d.restants() > 0)
                                               throw ErreurMetier(QStringLiteral("Client lié."));
                                       });
                });
                return;
            }
            SaisieBien s = saisie(QStringLiteral("P%1").arg(tour));
            s.proprietaireId = c;
            ServiceBiensImmo(b).creerBien(s);
        });
        // The final state tells who won, and both checks follow from it. If the customer is gone,
        // no property may name him and side 1 was refused; if he is still there, exactly one
        // property names him and side 0 was refused.
        const bool supprime = texte("SELECT COUNT(*) FROM clients WHERE id = :c", {{"c", c}}) == "0";
        EXPECT_EQ(texte("SELECT COUNT(*) FROM im_biens WHERE proprietaire_id = :c", {{"c", c}}), supprime ? "0" : "1")
            << "tour " << tour << " : " << r.join(u'|').toStdString();
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? QStringLiteral("Propriétaire introuvable.") : QStringLiteral("Client lié."))
            << "tour " << tour;
    }
}

TEST_F(BiensTest, Tarifs)
{
    // Returns a valid rate of 100 a night after one change, so that a case only has to state what
    // differs.
    auto t = [](auto changer) {
        SaisieTarif s{.typeTarif = QStringLiteral("nuit"), .montant = 100};
        changer(s);
        return s;
    };
    // 366 is just past the upper limit of the units, and 2025-02-30 has the right form but is no
    // day of the calendar. The two last dates are one day apart in the wrong order; the same day
    // for both is accepted further down.
    const QList<QPair<SaisieTarif, QString>> cas{
        {t([](SaisieTarif& s) { s.typeTarif = "Nuit"; }), "Le type de tarif est invalide."},
        {t([](SaisieTarif& s) { s.montant = -1; }), "Le montant ne peut pas être négatif."},
        {t([](SaisieTarif& s) { s.unitesIncluses = -1; }), "Les unités incluses doivent être comprises entre 1 et 365."},
        {t([](SaisieTarif& s) { s.unitesIncluses = 366; }), "Les unités incluses doivent être comprises entre 1 et 365."},
        {t([](SaisieTarif& s) { s.priorite = -1; }), "La priorité ne peut pas être négative."},
        {t([](SaisieTarif& s) { s.categorieClient = QString(101, u'c'); }), "Un des champs saisis est trop long."},
        {t([](SaisieTarif& s) { s.dateDebut = "2025-02-30"; }), "Date invalide (AAAA-MM-JJ)."},
        {t([](SaisieTarif& s) { s.dateDebut = "2025-03-02"; s.dateFin = "2025-03-01"; }),
         "La date de fin doit être postérieure ou égale à la date de début."},
        {t([](SaisieTarif& s) { s.chambreId = 999999; }), "Chambre introuvable."},
    };
    for (const auto& [s, m] : cas)
        EXPECT_EQ(refus([&] { service.enregistrerTarif(s, std::nullopt); }), m);
    for (const MontantHostile& h : montantsHostiles)
        EXPECT_TRUE(estRefusMontant(refus([&] { service.enregistrerTarif(t([&](SaisieTarif& s) { s.montant = h.valeur; }), std::nullopt); }),
                                    "Le montant"))
            << h.texte;
    // Gathers the accepted limits in one entry: 365 units, a start and an end on the same day,
    // dates typed with spaces around them, and an inactive rate.
    EXPECT_EQ(service.enregistrerTarif(t([](SaisieTarif& s) {
                  s.unitesIncluses = 365;
                  s.dateDebut = s.dateFin = " 2025-03-01 ";
                  s.actif = false;
              }),
                                       std::nullopt),
              "Tarif créé.");
    EXPECT_EQ(texte("SELECT CONCAT(date_debut, '|', actif, '|', unites_incluses) FROM im_tarifs"), "2025-03-01|0|365");
    const qint64 id = lireEntier(texte("SELECT id FROM im_tarifs"));
    // Passing the id must change the existing row: the list still has one rate afterwards.
    EXPECT_EQ(service.enregistrerTarif(t([](SaisieTarif&) {}), id), "Tarif mis à jour.");
    EXPECT_EQ(service.listerTarifs().size(), 1);
    EXPECT_EQ(service.supprimerTarif(id), "Tarif supprimé.");
    EXPECT_EQ(refus([&] { service.supprimerTarif(id); }), "Tarif introuvable.");
}

// A room, a driver or a vehicle is deleted with what is its own (a room's rates, a vehicle's rates and records), and
// refused while another row names it: nothing left naming a record that is gone.
TEST_F(BiensTest, SuppressionsDeChambresChauffeursEtVehicules)
{
    // Each case runs in the same order: create the record, add a row naming it, try to delete it,
    // then count with reste.
    struct Cas {
        const char* quoi;
        std::function<qint64()> creer;                     // the record
        std::function<void(qint64)> nommer;                // rows naming it
        std::function<QString(qint64)> supprimer;
        QString attendu;
        const char* reste; // what must still be there, :i the record
    };
    // The room needs a property, always coded CH, so the tables have to be emptied before the next
    // case calls this again.
    auto chambre = [&] {
        return inserer("INSERT INTO im_chambres (bien_id, numero, statut) VALUES (:b, '101', 'libre')", {{"b", bien(QStringLiteral("CH"))}});
    };
    auto chauffeur = [] { return inserer("INSERT INTO im_chauffeurs (nom, statut) VALUES ('Koné', 'disponible')"); };
    auto vehicule = [&] {
        return inserer("INSERT INTO im_vehicules (bien_id, immatriculation, marque) VALUES (:b, 'AB-1', 'Tarvel')", {{"b", bien(QStringLiteral("AB-1"))}});
    };
    // Rates and expenses name the vehicle through its property, so these cases need the property's
    // id and not the vehicle's.
    auto bienDe = [](qint64 v) { return texte("SELECT bien_id FROM im_vehicules WHERE id = :v", {{"v", v}}); };
    auto supprimerChambre = [&](qint64 id) { return service.supprimerChambre(id); };
    auto supprimerChauffeur = [&](qint64 id) { return ServiceExploitationImmo(base()).supprimerChauffeur(id); };
    auto supprimerVehicule = [&](qint64 id) { return ServiceAlertesVehicules(base()).supprimerVehicule(id); };
    // droitsImmo does not include the deletion right, so it is added here.
    connecterAvec(droitsImmo + QStringList{"immobilier.biens.supprimer"});
    // For an accepted deletion, reste counts the rates, which must have gone along. For a refused
    // one, it counts the record itself, which must still be there.
    const Cas cas[] = {
        {"chambre et ses tarifs", chambre,
         [](qint64 id) { inserer("INSERT INTO im_tarifs (type_tarif, montant, chambre_id) VALUES ('nuit', 9000, :i)", {{"i", id}}); },
         supprimerChambre, "Chambre supprimée.", "SELECT COUNT(*) FROM im_tarifs"},
        {"chambre en maintenance", chambre,
         [](qint64 id) { inserer("INSERT INTO im_maintenances (titre, chambre_id) VALUES ('Clim', :i)", {{"i", id}}); }, supprimerChambre,
         "Cette chambre a des maintenances et ne peut pas être supprimée.", "SELECT COUNT(*) FROM im_chambres WHERE id = :i"},
        {"chauffeur d'un plein", chauffeur,
         [&](qint64 id) {
             // A fuel record needs a vehicle as well as a driver; the deletion tried is the
             // driver's.
             inserer("INSERT INTO im_pleins_carburant (vehicule_id, chauffeur_id, date_plein, kilometrage, quantite_litres) VALUES (:v, :i, "
                     "'2025-01-01', 100, 20)",
                     {{"v", vehicule()}, {"i", id}});
         },
         supprimerChauffeur, "Ce chauffeur a un historique ou est attitré à un véhicule, il ne peut pas être supprimé. Passez-le en \"inactif\" à la place.",
         "SELECT COUNT(*) FROM im_chauffeurs WHERE id = :i"},
        {"véhicule et ses tarifs", vehicule,
         [&](qint64 id) { inserer("INSERT INTO im_tarifs (type_tarif, montant, bien_id) VALUES ('heure', 5000, :b)", {{"b", bienDe(id)}}); },
         supprimerVehicule, "Véhicule supprimé.", "SELECT COUNT(*) FROM im_tarifs"},
        {"véhicule d'une dépense", vehicule,
         [&](qint64 id) {
             // The expense names only the property, yet it must keep the vehicle from being
             // deleted. The count joins both tables, so it is 1 only if the vehicle and its
             // property have both survived.
             inserer("INSERT INTO im_depenses (categorie, date_depense, cree_par_id, bien_id, montant) VALUES ('entretien', '2025-01-01', 7, :b, 100)",
                     {{"b", bienDe(id)}});
         },
         supprimerVehicule, "Suppression impossible : 1 autre(s) enregistrement(s) y font référence.",
         "SELECT COUNT(*) FROM im_vehicules v JOIN im_biens b ON b.id = v.bien_id WHERE v.id = :i"},
    };
    for (const Cas& c : cas) {
        // Rows that name others go first and im_biens last. Without this, the codes CH and AB-1
        // would clash from case to case, and rates left by one case would be counted in another.
        for (const char* t : {"im_depenses", "im_maintenances", "im_pleins_carburant", "im_tarifs", "im_vehicules", "im_chambres",
                              "im_chauffeurs", "im_biens"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        const qint64 id = c.creer();
        c.nommer(id);
        // The expected message decides how the case is run: a success message is compared with the
        // returned text, any other with the text of the refusal.
        const bool supprime = c.attendu == u"Chambre supprimée." || c.attendu == u"Véhicule supprimé.";
        EXPECT_EQ(supprime ? c.supprimer(id) : refus([&] { c.supprimer(id); }), c.attendu) << c.quoi;
        // One more check on the rows themselves, because a correct message does not prove what was
        // really deleted or kept.
        EXPECT_EQ(texte(QString::fromLatin1(c.reste), {{"i", id}}), supprime ? "0" : "1") << c.quoi;
    }
}

} // namespace
