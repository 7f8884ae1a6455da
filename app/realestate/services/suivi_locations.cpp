// Lease detail, termination, client tariff category, contract status and
// inventories of fixtures.

#include "accounting/services/contexte_comptable.h"
#include "core/donnees/garde.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "realestate/services/comptabilisation_immo.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_locations.h"
#include "realestate/services/statuts_immo.h"

namespace {

// Required by the methods below that edit the tariff category, the contract and the inventories.
// Termination and the two reading methods name a second right beside it, so they spell out their
// own string.
const QString droitLocations = QStringLiteral("immobilier.locations.manage");

// Turns a result of at most one row into an optional, copying the row. The queries passed to it
// have no ORDER BY, so they count on one contract per lease and one profile per customer.
std::optional<Ligne> premiere(const Lignes& l)
{
    return l.isEmpty() ? std::nullopt : std::optional<Ligne>(l.first());
}

// Locks the inventory row until the transaction ends and returns its status. It does not itself
// require a draft: each caller compares the status and throws its own message. Because adding a
// line and validating both pass through this lock, neither can slip between the other's check and
// its write.
Ligne verrouillerEtatBrouillon(ConnexionTransaction& cx, qint64 id)
{
    const Lignes e = cx.executer(QStringLiteral("SELECT statut FROM im_etats_des_lieux WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
    if (e.isEmpty())
        throw ErreurMetier(QStringLiteral("État des lieux introuvable."));
    return e.first();
}

} // namespace

// Reads the lease first, so that an unknown id stops before the dependent lists, then fills each
// list with its own query. No transaction is opened here: the figures are for display, and
// resilierLocation sums the deposit again in its own transaction before deciding on it.
DetailLocation ServiceLocations::chargerDetail(qint64 id)
{
    exigerDroit(QStringLiteral("immobilier.locations.view|immobilier.locations.manage"));
    // Left joins keep a lease that has no driver, whose dnom is then NULL because CONCAT with a
    // NULL name yields NULL. COALESCE prevents the same from happening to a driver who has a
    // surname but no first name.
    const Lignes l = base_.requete(QStringLiteral("SELECT l.*, c.nom AS cnom, b.nom AS bnom, CONCAT(d.nom, ' ', COALESCE(d.prenom, '')) "
                                                  "AS dnom FROM im_locations l LEFT JOIN clients c ON c.id = l.client_id LEFT JOIN "
                                                  "im_biens b ON b.id = l.bien_id LEFT JOIN im_chauffeurs d ON d.id = "
                                                  "l.chauffeur_id WHERE l.id = :i"),
                                   {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Location introuvable."));
    DetailLocation d;
    d.location = l.first();
    // payable_id alone is not enough, since the same number can belong to another kind of payable;
    // payable_type narrows it to leases. utilise is the part of a payment already consumed as an
    // advance, 0 when it has no use recorded.
    d.paiements = base_.requete(QStringLiteral("SELECT p.*, (SELECT COALESCE(SUM(u.montant), 0) FROM im_avance_utilisations u WHERE "
                                               "u.paiement_id = p.id) AS utilise FROM im_paiements p WHERE p.payable_type = :t AND "
                                               "p.payable_id = :i ORDER BY p.id"),
                                {{"t", typeLocationImmo}, {"i", id}});
    d.echeances = base_.requete(QStringLiteral("SELECT * FROM im_echeances_loyer WHERE location_id = :i ORDER BY numero_echeance"),
                                {{"i", id}});
    d.etatsDesLieux = base_.requete(QStringLiteral("SELECT * FROM im_etats_des_lieux WHERE location_id = :i ORDER BY id"), {{"i", id}});
    d.contrat = premiere(base_.requete(QStringLiteral("SELECT * FROM im_contrats WHERE location_id = :i"), {{"i", id}}));
    d.profilClient = premiere(base_.requete(QStringLiteral("SELECT * FROM im_clients_profils WHERE client_id = :c"),
                                            {{"c", d.location[u"client_id"]}}));
    // Added up in whole cents to avoid the drift of binary fractions: 150.10 and 49.90 give 15010
    // + 4990 = 20000, hence 200.00. Only validated deposits count, the same condition as in
    // resilierLocation.
    qint64 caution = 0;
    for (const Ligne& p : d.paiements)
        if (p[u"type"] == u"caution" && p[u"statut"] == u"valide")
            caution += centimes(lireDecimal(p[u"montant"]));
    d.cautionEncaissee = static_cast<double>(caution) / 100;
    return d;
}

// Ends an active lease in one transaction: status, deposit refund, future instalments and
// property. The refund is posted to accounting only after that transaction, so a posting that
// fails cannot undo the termination, and its note is appended to the returned message. Without
// restitue the whole deposit is given back.
QString ServiceLocations::resilierLocation(qint64 id, const QString& motif, std::optional<double> restitue,
                                           const std::optional<QString>& motifRetenue)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("immobilier.locations.manage|immobilier.locations.resilier"));
    const QString m = motif.trimmed();
    if (m.isEmpty())
        throw ErreurMetier(QStringLiteral("Le motif de résiliation est requis."));
    // Written as a negated comparison so that NaN is refused as well; a plain "< 0" would let it
    // through.
    if (restitue && !(*restitue >= 0))
        throw ErreurMetier(QStringLiteral("Le montant restitué ne peut pas être négatif."));
    // What the posting needs once the transaction is over. The transaction returns no value when
    // no money was given back.
    struct Remboursement {
        qint64 paiement = 0;
        QString date;
        double montant = 0;
    };
    // The result leaves through the return value and no captured variable is modified, so running
    // the body again starts from nothing left over by an earlier attempt.
    const std::optional<Remboursement> rb = transactionRejouable(base_, [&](ConnexionTransaction& cx) -> std::optional<Remboursement> {
        // Checked inside the transaction: a second termination of the same lease finds 'resilie'
        // and stops before any refund.
        const Ligne location = verrouillerLocation(cx, id);
        if (location[u"statut"] != u"actif")
            throw ErreurMetier(QStringLiteral("Cette location n'est pas active."));
        // Written by every payment on the lease too, before the deposits are summed: one taken on another node conflicts.
        ecrireGarde(cx, QStringLiteral("im_locations"), id);
        // SUM without GROUP BY yields exactly one row even when no deposit was paid, so first()
        // has a row to read; t is then NULL.
        const qint64 c = centimes(lireDecimal(cx.executer(QStringLiteral("SELECT SUM(montant) AS t FROM im_paiements WHERE payable_type = "
                                                                         ":t AND payable_id = :i AND type = 'caution' AND statut = "
                                                                         "'valide'"),
                                                          {{"t", typeLocationImmo}, {"i", id}})
                                                  .lignes.first()[u"t"]));
        // Amounts are compared in cents so that equality is exact. With a deposit of 500.00 and
        // 350.00 given back, c = 50000 and r = 35000: a reason is required and 150.00 is recorded
        // as withheld. With no deposit c is 0, so any positive refund is refused and no reason is
        // asked for.
        const qint64 r = restitue ? centimes(*restitue) : c;
        const std::optional<QString> retenue = texteOuNull(motifRetenue);
        if (r > c)
            throw ErreurMetier(QStringLiteral("Le montant restitué ne peut pas dépasser la caution réellement encaissée."));
        if (r < c && !retenue)
            throw ErreurMetier(QStringLiteral("Un motif est obligatoire pour toute retenue sur la caution."));
        const double C = static_cast<double>(c) / 100, R = static_cast<double>(r) / 100;
        // depot_garantie_restitue is NULL when there was no deposit, which sets that case apart
        // from 0, a deposit withheld in full. Dereferencing retenue relies on the check above:
        // when r < c it holds a value.
        cx.executer(QStringLiteral("UPDATE im_locations SET statut = 'resilie', date_resiliation = CURDATE(), motif_resiliation = :m, "
                                   "depot_garantie_restitue = :r, depot_garantie_retenue_motif = :rm, updated_at = NOW() WHERE id = "
                                   ":i"),
                    {{"m", m}, {"r", c > 0 ? QVariant(R) : QVariant()}, {"rm", r < c ? QVariant(*retenue) : QVariant()}, {"i", id}});
        journaliserAudit(cx, QStringLiteral("location_resiliee"), QStringLiteral("immobilier"), acteur,
                         {.typeModele = typeLocationImmo,
                          .idModele = id,
                          .avant = {{"statut", "actif"}},
                          .apres = {{"statut", "resilie"}},
                          .motif = m});
        std::optional<Remboursement> res;
        // A payment row is created only when money goes out. A deposit withheld in full therefore
        // leaves no refund and no 'caution_restituee' entry; its trace is the amount 0 and the
        // reason on the lease.
        if (c > 0 && r > 0) {
            const auto [date, paiement] = enregistrerPaiement(cx, id, QStringLiteral("remboursement"), QStringLiteral("especes"),
                                                              QStringLiteral("Restitution caution"), R, acteur);
            journaliserAudit(cx, QStringLiteral("caution_restituee"), QStringLiteral("immobilier"), acteur,
                             {.typeModele = typePaiementImmo,
                              .idModele = paiement,
                              .apres = {{"location_id", id},
                                        {"montant_verse", C},
                                        {"montant_restitue", R},
                                        {"montant_retenu", static_cast<double>(c - r) / 100}},
                              .motif = r < c ? retenue : std::nullopt});
            res = Remboursement{paiement, date, R};
        }
        // The instalments still to come go; one that a reminder, a promise, a plan, an invoice or a payment names stays with it.
        struct Nommee {};
        // Instalments due today or earlier are not selected and remain owed.
        for (const Ligne& e : cx.executer(QStringLiteral("SELECT id FROM im_echeances_loyer WHERE location_id = :i AND statut = 'a_venir' AND "
                                                         "date_echeance > CURDATE() ORDER BY id FOR UPDATE"),
                                          {{"i", id}})
                                  .lignes)
            try {
                // The callback refuses the deletion by throwing Nommee when something still refers
                // to the instalment. It is caught around this single call, so that instalment is
                // kept and the loop goes on to the next. Other exceptions are not caught here and
                // abandon the whole termination.
                supprimerReference(cx, QStringLiteral("im_echeances_loyer"), lireEntier(e.valeur(u"id")), QStringLiteral("Échéance introuvable."),
                                   [](const Ligne&, const Dependances& d) {
                                       if (d.restants() > 0)
                                           throw Nommee{};
                                   });
            } catch (const Nommee&) {
            }
        // Has to follow the update to 'resilie': this lease no longer counts as active, so a row
        // found here belongs to another lease that still holds the property, which then keeps its
        // status.
        if (cx.executer(QStringLiteral("SELECT 1 FROM im_locations WHERE bien_id = :b AND statut = 'actif' LIMIT 1"),
                        {{"b", location[u"bien_id"]}})
                .lignes.isEmpty())
            cx.executer(QStringLiteral("UPDATE im_biens SET statut = 'disponible', updated_at = NOW() WHERE id = :b"),
                        {{"b", location[u"bien_id"]}});
        return res;
    });
    QString note;
    // Skipped when nothing was refunded, the note then staying empty. The payment row is locked
    // before posting, and the date and amount are those returned by the first transaction. The
    // mode must remain the 'especes' with which the payment was recorded.
    if (rb)
        note = posterOuNote(base_, QStringLiteral(" (comptabilisation de la restitution non effectuée : "),
                            [&](const ContexteComptable& ctx, ConnexionTransaction& cx) {
                                cx.executer(QStringLiteral("SELECT id FROM im_paiements WHERE id = :i FOR UPDATE"), {{"i", rb->paiement}});
                                comptabiliserRemboursementImmo(ctx, cx, rb->date, QStringLiteral("especes"), rb->paiement, acteur,
                                                               rb->montant);
                            });
    return QStringLiteral("Location résiliée.") + note;
}

// The id is the lease's, but the category is stored on the customer's profile and so belongs to
// the customer, not to this one lease. An absent or blank category clears it to NULL.
QString ServiceLocations::changerCategorieTarifaire(qint64 id, const std::optional<QString>& categorie)
{
    exigerDroit(droitLocations);
    if (categorie)
        verifierLongueur(*categorie, 100, QStringLiteral("La catégorie est trop longue (100 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Behind the lease's guard: its customer cannot go while the lease names him.
        const Ligne location = exigerReference(cx, QStringLiteral("im_locations"), id, QStringLiteral("Location introuvable."));
        // Creates the profile on first use and otherwise updates it, which relies on a unique key
        // on client_id. created_at is left out of the update and keeps the date of the first
        // insertion.
        cx.executer(QStringLiteral("INSERT INTO im_clients_profils (client_id, categorie_tarifaire, created_at, updated_at) VALUES (:c, "
                                   ":t, NOW(), NOW()) ON DUPLICATE KEY UPDATE categorie_tarifaire = VALUES(categorie_tarifaire), "
                                   "updated_at = NOW()"),
                    {{"c", location[u"client_id"]}, {"t", texteNettoyeOuNul(categorie)}});
    });
    return QStringLiteral("Catégorie tarifaire du client mise à jour.");
}

QString ServiceLocations::changerStatutSignature(qint64 id, const QString& statut)
{
    exigerDroit(droitLocations);
    if (statut != u"genere" && statut != u"envoye" && statut != u"signe")
        throw ErreurMetier(QStringLiteral("Le statut de signature est invalide."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // An UPDATE on a lease without a contract would change no row and still report success,
        // hence this check, which also locks the contract.
        if (cx.executer(QStringLiteral("SELECT id FROM im_contrats WHERE location_id = :i FOR UPDATE"), {{"i", id}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucun contrat généré pour cette location."));
        // signe_le is written only on the move to 'signe'; the other two statuses leave the column
        // as it is.
        cx.executer(statut == u"signe"
                        ? QStringLiteral("UPDATE im_contrats SET statut_signature = :s, signe_le = NOW(), updated_at = NOW() WHERE "
                                         "location_id = :i")
                        : QStringLiteral("UPDATE im_contrats SET statut_signature = :s, updated_at = NOW() WHERE location_id = :i"),
                    {{"s", statut}, {"i", id}});
    });
    return QStringLiteral("Statut du contrat mis à jour.");
}

// Opens an inventory as an empty draft and returns its id. Lines are then added with
// ajouterLigneEtatDesLieux, and validerEtatDesLieux closes it once it has at least one.
qint64 ServiceLocations::creerEtatDesLieux(qint64 locationId, const QString& type, const std::optional<QString>& date,
                                           const std::optional<QString>& notes)
{
    const UtilisateurActuel acteur = exigerDroit(droitLocations);
    if (type != u"entree" && type != u"sortie")
        throw ErreurMetier(QStringLiteral("Type d'état des lieux invalide."));
    // A date that is not given reaches COALESCE as NULL and becomes the database's current day,
    // not the workstation's. Only a given date is checked for its format.
    const std::optional<QString> jour = texteOuNull(date);
    if (jour && !estDateIsoValide(*jour))
        throw ErreurMetier(QStringLiteral("La date est invalide (AAAA-MM-JJ)."));
    if (notes)
        verifierLongueur(*notes, 2000, QStringLiteral("Les notes sont trop longues (2000 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("im_locations"), locationId, QStringLiteral("Location introuvable."));
        return cx.executer(QStringLiteral("INSERT INTO im_etats_des_lieux (location_id, type, date_etat, statut, notes_generales, "
                                          "cree_par_id, created_at, updated_at) VALUES (:l, :t, COALESCE(:d, CURDATE()), 'brouillon', "
                                          ":n, :u, NOW(), NOW())"),
                           {{"l", locationId}, {"t", type}, {"d", parametre(jour)}, {"n", texteNettoyeOuNul(notes)}, {"u", acteur.id}})
            .dernierIdInsere;
    });
}

// The header is read first, so an unknown id raises an error while a draft without lines returns
// an empty list.
std::pair<Ligne, Lignes> ServiceLocations::chargerEtatDesLieux(qint64 id)
{
    exigerDroit(QStringLiteral("immobilier.locations.view|immobilier.locations.manage"));
    const Lignes e = base_.requete(QStringLiteral("SELECT * FROM im_etats_des_lieux WHERE id = :i"), {{"i", id}});
    if (e.isEmpty())
        throw ErreurMetier(QStringLiteral("État des lieux introuvable."));
    return {e.first(), base_.requete(QStringLiteral("SELECT * FROM im_etat_des_lieux_lignes WHERE etat_des_lieux_id = :i ORDER BY id"),
                                     {{"i", id}})};
}

// piece comes last here although it is the first column filled, and element, etat and piece share
// one type: swapped arguments would compile.
QString ServiceLocations::ajouterLigneEtatDesLieux(qint64 id, const QString& element, const QString& etat,
                                                   const std::optional<QString>& observations, const QString& piece)
{
    exigerDroit(droitLocations);
    // Presence is tested on the trimmed text but length on the text as typed, so surrounding
    // spaces count towards the limit even though they are not stored.
    if (piece.trimmed().isEmpty() || longueur(piece) > 100)
        throw ErreurMetier(QStringLiteral("La pièce est requise (100 caractères maximum)."));
    if (element.trimmed().isEmpty() || longueur(element) > 150)
        throw ErreurMetier(QStringLiteral("L'élément est requis (150 caractères maximum)."));
    if (etat != u"bon" && etat != u"moyen" && etat != u"mauvais" && etat != u"hors_service")
        throw ErreurMetier(QStringLiteral("État invalide."));
    if (observations)
        verifierLongueur(*observations, 500, QStringLiteral("Les observations sont trop longues (500 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (verrouillerEtatBrouillon(cx, id)[u"statut"] != u"brouillon")
            throw ErreurMetier(QStringLiteral("Un état des lieux validé ne peut plus être modifié."));
        cx.executer(QStringLiteral("INSERT INTO im_etat_des_lieux_lignes (etat_des_lieux_id, piece, element, etat, observations, "
                                   "created_at, updated_at) VALUES (:e, :p, :el, :s, :o, NOW(), NOW())"),
                    {{"e", id}, {"p", piece.trimmed()}, {"el", element.trimmed()}, {"s", etat}, {"o", texteNettoyeOuNul(observations)}});
    });
    return QStringLiteral("Ligne ajoutée.");
}

QString ServiceLocations::supprimerLigneEtatDesLieux(qint64 ligneId)
{
    exigerDroit(droitLocations);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Only the line's id is known, so the join finds its inventory. FOR UPDATE locks both
        // rows, so the inventory cannot be validated between this status check and the deletion.
        const Lignes l = cx.executer(QStringLiteral("SELECT l.id, e.statut FROM im_etat_des_lieux_lignes l JOIN im_etats_des_lieux e ON "
                                                    "e.id = l.etat_des_lieux_id WHERE l.id = :i FOR UPDATE"),
                                     {{"i", ligneId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Ligne introuvable."));
        if (l.first()[u"statut"] != u"brouillon")
            throw ErreurMetier(QStringLiteral("Un état des lieux validé ne peut plus être modifié."));
        cx.executer(QStringLiteral("DELETE FROM im_etat_des_lieux_lignes WHERE id = :i"), {{"i", ligneId}});
    });
    return QStringLiteral("Ligne supprimée.");
}

// Moves a draft to 'valide', after which adding and deleting lines are refused; no method here
// turns it back into a draft.
QString ServiceLocations::validerEtatDesLieux(qint64 id)
{
    exigerDroit(droitLocations);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (verrouillerEtatBrouillon(cx, id)[u"statut"] != u"brouillon")
            throw ErreurMetier(QStringLiteral("Cet état des lieux est déjà validé."));
        // Counted while the inventory is locked. Deleting a line needs that same lock, so the last
        // line cannot disappear between this check and the update.
        if (cx.executer(QStringLiteral("SELECT 1 FROM im_etat_des_lieux_lignes WHERE etat_des_lieux_id = :i LIMIT 1"), {{"i", id}})
                .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Ajoutez au moins une ligne avant de valider."));
        cx.executer(QStringLiteral("UPDATE im_etats_des_lieux SET statut = 'valide', updated_at = NOW() WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("État des lieux validé.");
}
