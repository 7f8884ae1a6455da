/*
 * Numbers, writes and reads real-estate documents and keeps their paid status in step with the
 * payments. creerFacture takes the VAT rate, splits the total, draws a number and inserts the
 * document with its lines, all on the caller's transaction, so they are committed or rolled back
 * together. preparerCompteurs runs before such a transaction, on the service's own connection.
 * actualiserStatut rebuilds the status from the payment rows each time instead of keeping a
 * running total, and actualiserStatutFacturesLiees applies it to the invoices of one reservation
 * or lease. The two reading methods check the user's rights first.
 */
#include "realestate/services/service_factures_immo.h"

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "realestate/services/statuts_immo.h"

#include <algorithm>

QString libelleTypeFactureImmo(const QString& type)
{
    return libelleValeur(typesFactureImmo(), type);
}

QString libelleStatutFactureImmo(const QString& statut)
{
    return libelleValeur(statutsFactureImmo(), statut);
}

// The rate is the text label of the active VAT row with the lowest id, read as a number. With no
// active row, or a label that is not a plain number, the rate is 18.
double ServiceFacturesImmo::tauxTva(ConnexionTransaction& cx)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT libelle FROM tvas WHERE actif = 1 ORDER BY id LIMIT 1")).lignes;
    if (l.isEmpty())
        return 18;
    bool ok = false;
    const double t = l.first()[u"libelle"].trimmed().toDouble(&ok);
    return ok ? t : 18;
}

// The number is prefix, day and a counter padded to four digits, such as FAC-AAAAMMJJ-0008. The
// counter row stays locked until the caller commits, so two transactions drawing the same type on
// the same day wait for each other.
QString ServiceFacturesImmo::numeroFacture(ConnexionTransaction& cx, const QString& type)
{
    static const QHash<QString, QString> prefixes{{"devis", "DEV"}, {"avoir", "AVO"}, {"note_debit", "NDB"},
                                                  {"quittance", "QUI"}, {"recu", "REC"}};
    // Types absent from the table, the plain invoice among them, share the prefix FAC, so two such
    // types can build the same number; the search loop below then moves on to a free one.
    const QString prefixe = prefixes.value(type, QStringLiteral("FAC"));
    const QString lire = QStringLiteral("SELECT dernier, DATE_FORMAT(jour, '%Y%m%d') AS j FROM im_compteurs_factures WHERE type = :t "
                                        "AND jour = CURDATE() FOR UPDATE");
    Lignes compteur = cx.executer(lire, {{"t", type}}).lignes;
    // First document of this type today. INSERT IGNORE accepts that another transaction may have
    // created the row in the meantime, and the second read is what takes the lock and fetches the
    // current value.
    if (compteur.isEmpty()) {
        cx.executer(QStringLiteral("INSERT IGNORE INTO im_compteurs_factures (type, jour, dernier) VALUES (:t, CURDATE(), 0)"),
                    {{"t", type}});
        compteur = cx.executer(lire, {{"t", type}}).lignes;
    }
    const Ligne c = compteur.first();
    // Documents written by another path today count too.
    const qint64 crees = lireEntier(cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM im_factures WHERE type = :t AND "
                                                               "DATE(created_at) = CURDATE()"),
                                                {{"t", type}})
                                        .lignes.first()[u"n"]);
    // Starts after the higher of the two figures: with a stored counter of 7 and 9 documents
    // created today, the first number tried is 10.
    qint64 n = qMax(lireEntier(c[u"dernier"]), crees) + 1;
    QString numero;
    // Steps over numbers already in use. The padding is a minimum width, so 10000 simply takes
    // five digits.
    for (;; ++n) {
        numero = QStringLiteral("%1-%2-%3").arg(prefixe, c[u"j"]).arg(n, 4, 10, QLatin1Char('0'));
        if (cx.executer(QStringLiteral("SELECT 1 FROM im_factures WHERE numero = :n"), {{"n", numero}}).lignes.isEmpty())
            break;
    }
    // Stores the number really used, including the skipped ones, so the next draw starts beyond
    // it.
    cx.executer(QStringLiteral("UPDATE im_compteurs_factures SET dernier = :n WHERE type = :t AND jour = CURDATE()"),
                {{"n", n}, {"t", type}});
    return numero;
}

// A row that already exists is left alone by INSERT IGNORE, so calling this again during the day
// does not reset a counter to 0.
void ServiceFacturesImmo::preparerCompteurs(const QStringList& types)
{
    for (const QString& t : types)
        base_.executer(QStringLiteral("INSERT IGNORE INTO im_compteurs_factures (type, jour, dernier) VALUES (:t, CURDATE(), 0)"),
                       {{"t", t}});
}

// ttc is the amount recorded and the lines are stored as given: their sum is not compared with it,
// so the caller must pass matching figures.
qint64 ServiceFacturesImmo::creerFacture(ConnexionTransaction& cx, std::optional<qint64> clientId,
                                         const QList<LigneFactureImmo>& lignes, const QString& type, double ttc,
                                         const LiensFactureImmo& liens)
{
    const double taux = tauxTva(cx);
    // Works back from the tax-included total: 100 at 18 % gives 100 / 1.18 = 84.75 before tax. A
    // rate of 0 leaves the whole amount as the net.
    const double ht = arrondirCentimes(taux > 0 ? ttc / (1 + taux / 100) : ttc);
    // Taken as the difference and not computed from the rate, so net and tax add up to the total
    // after rounding: 84.75 + 15.25 = 100.
    const double tva = arrondirCentimes(ttc - ht);
    const QString numero = numeroFacture(cx, type);
    const qint64 id =
        cx.executer(QStringLiteral("INSERT INTO im_factures (numero, type, client_id, reservation_id, location_id, echeance_id, "
                                   "vente_vehicule_id, vente_bien_id, montant_ht, montant_tva, montant_ttc, statut, date_emission, "
                                   "created_at, updated_at) VALUES (:n, :t, :c, :r, :l, :e, :vv, :vb, :ht, :tva, :ttc, 'emise', "
                                   "CURDATE(), NOW(), NOW())"),
                    {{"n", numero},
                     {"t", type},
                     {"c", parametre(clientId)},
                     {"r", parametre(liens.reservationId)},
                     {"l", parametre(liens.locationId)},
                     {"e", parametre(liens.echeanceId)},
                     {"vv", parametre(liens.venteVehiculeId)},
                     {"vb", parametre(liens.venteBienId)},
                     {"ht", ht},
                     {"tva", tva},
                     {"ttc", ttc}})
            .dernierIdInsere;
    // Each line has quantity 1, so the same value serves as unit price and as amount.
    for (const LigneFactureImmo& l : lignes)
        cx.executer(QStringLiteral("INSERT INTO im_facture_lignes (facture_id, libelle, quantite, prix_unitaire, montant, "
                                   "created_at, updated_at) VALUES (:f, :l, 1, :m, :m, NOW(), NOW())"),
                    {{"f", id}, {"l", l.libelle}, {"m", l.montant}});
    return id;
}

// Switches a document between "emise" and "payee". An unknown id or a cancelled document is left
// as it is, and so is one tied to neither a reservation nor a lease, as no payments can be matched
// to it.
void ServiceFacturesImmo::actualiserStatut(ConnexionTransaction& cx, qint64 factureId)
{
    const Lignes f = cx.executer(QStringLiteral("SELECT * FROM im_factures WHERE id = :i"), {{"i", factureId}}).lignes;
    if (f.isEmpty() || f.first()[u"statut"] == u"annulee")
        return;
    const Ligne facture = f.first();
    QString typePayable;
    qint64 payable = 0;
    // The reservation wins when both links are set. typePayable must equal the text stored in
    // payable_type, or the payment sum finds no rows.
    if (!facture.estNul(u"reservation_id")) {
        typePayable = typeReservationImmo;
        payable = lireEntier(facture[u"reservation_id"]);
    } else if (!facture.estNul(u"location_id")) {
        typePayable = typeLocationImmo;
        payable = lireEntier(facture[u"location_id"]);
    } else {
        return;
    }
    // A document for one instalment counts only that instalment's payments; without one, all
    // payments of the reservation or lease count.
    const std::optional<qint64> echeance = entierColonne(facture, u"echeance_id");
    QString sql = QStringLiteral("SELECT type, SUM(montant) AS s FROM im_paiements WHERE payable_type = :t AND payable_id = :i");
    QVariantMap p{{"t", typePayable}, {"i", payable}};
    if (echeance) {
        sql += QStringLiteral(" AND echeance_id = :e");
        p.insert("e", *echeance);
    }
    // Whole cents keep the comparison with the total exact. Example: 1000 paid, a deposit of 500
    // and 700 given back leave 700 - 500 = 200 to deduct, so 800 counts as paid. Giving back 400
    // would deduct nothing.
    qint64 paye = 0, caution = 0, rendu = 0; // cents
    for (const Ligne& l : cx.executer(sql + QStringLiteral(" GROUP BY type"), p).lignes) {
        const qint64 s = centimes(lireDecimal(l[u"s"]));
        if (l[u"type"] == u"paiement" || l[u"type"] == u"acompte")
            paye += s;
        else if (l[u"type"] == u"caution")
            caution += s;
        else if (l[u"type"] == u"remboursement" || l[u"type"] == u"avoir")
            rendu += s;
    }
    // What is given back returns the deposit first; only the rest is rent given back.
    paye -= std::max<qint64>(rendu - caution, 0);
    // Advances used on an instalment sit in their own table and count as paid; COALESCE turns an
    // empty sum into 0.
    if (echeance)
        paye += centimes(lireDecimal(cx.executer(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS s FROM im_avance_utilisations "
                                                                "WHERE echeance_id = :e"),
                                                 {{"e", *echeance}})
                                         .lignes.first()[u"s"]));
    // Overpaying still gives "payee", and a later refund can bring the document back to "emise".
    // The row is written only when the status changes, which leaves updated_at alone otherwise.
    const QString statut = paye >= centimes(lireDecimal(facture[u"montant_ttc"])) ? QStringLiteral("payee") : QStringLiteral("emise");
    if (statut != facture[u"statut"])
        cx.executer(QStringLiteral("UPDATE im_factures SET statut = :s, updated_at = NOW() WHERE id = :i"),
                    {{"s", statut}, {"i", factureId}});
}

void actualiserStatutFacturesLiees(ConnexionTransaction& cx, const QString& nature, qint64 id)
{
    const QString sql = nature == u"reservation"
        ? QStringLiteral("SELECT id FROM im_factures WHERE reservation_id = :i AND type = 'facture' AND statut <> 'annulee'")
        : QStringLiteral("SELECT id FROM im_factures WHERE location_id = :i AND type = 'facture' AND statut <> 'annulee'");
    for (const Ligne& l : cx.executer(sql, {{"i", id}}).lignes)
        ServiceFacturesImmo::actualiserStatut(cx, lireEntier(l[u"id"]));
}

// The joins are left joins, so a document without a customer or reservation still loads, with
// those columns NULL. An unknown id throws.
std::pair<Ligne, Lignes> ServiceFacturesImmo::chargerFacture(qint64 id)
{
    exigerDroit(QStringLiteral("immobilier.factures.manage|immobilier.paiements.manage|immobilier.reservations.manage|"
                               "immobilier.biens.manage|immobilier.vehicules.manage"));
    // The customers table keeps no e-mail: the print shows the phone only.
    const Lignes f = base_.requete(QStringLiteral("SELECT f.*, c.nom AS cnom, c.telephone AS ctel, NULL AS cmail, r.numero AS rnum "
                                                  "FROM im_factures f LEFT JOIN clients c ON c.id = f.client_id LEFT JOIN "
                                                  "im_reservations r ON r.id = f.reservation_id WHERE f.id = :i"),
                                   {{"i", id}});
    if (f.isEmpty())
        throw ErreurMetier(QStringLiteral("Facture introuvable."));
    return {f.first(), base_.requete(QStringLiteral("SELECT * FROM im_facture_lignes WHERE facture_id = :i ORDER BY id"), {{"i", id}})};
}

// A filter that is absent or an empty string is skipped. The result holds at most the 300 newest
// documents by id, so older ones appear only when a filter narrows the list.
Lignes ServiceFacturesImmo::listerFactures(const std::optional<QString>& statut, const std::optional<QString>& type)
{
    exigerDroit(QStringLiteral("immobilier.factures.manage"));
    QStringList conditions;
    QVariantMap p;
    if (type && !type->isEmpty()) {
        conditions << QStringLiteral("f.type = :t");
        p.insert("t", *type);
    }
    if (statut && !statut->isEmpty()) {
        conditions << QStringLiteral("f.statut = :s");
        p.insert("s", *statut);
    }
    QString sql = QStringLiteral("SELECT f.*, c.nom AS cnom, r.numero AS rnum FROM im_factures f LEFT JOIN clients c ON c.id = "
                                 "f.client_id LEFT JOIN im_reservations r ON r.id = f.reservation_id");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return base_.requete(sql + QStringLiteral(" ORDER BY f.id DESC LIMIT 300"), p);
}
