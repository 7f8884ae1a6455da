/*
 * Gathers what a sale's receipt shows and lists a seller's latest tickets. For a receipt, one
 * batch of queries is sent and its results are read back by position, so the order of the list and
 * the indexes used later must stay in step. The sale's status decides whether the validated or the
 * open lines are used, and whether the result is a receipt or a preview. Sellers see their own
 * sales freely, while others need an extra right.
 */
#include "till/services/service_recu.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString droitVentes = QStringLiteral("reports.ventes|annuler.vente");

// The receipt's reads of a sale, in one message: the sale, its lines and their complements (validated or still
// open, by the sale's status), the articles' count, the company, the store, and last its e-invoice when `fne`.
QList<std::pair<QString, QVariantMap>> lecturesRecu(qint64 venteId, bool fne)
{
    const QVariantMap v{{"v", venteId}};
    // The null-safe <=> gives 0 and not NULL when the status is null. With a plain =, both the
    // condition and its NOT would be NULL, and a sale without status would show no lines at all.
    const QString validee = QStringLiteral("(SELECT statut FROM ventes WHERE id = :v) <=> 'valide'");
    // chargerDonnees picks these results by index: 0 the sale, 1 and 2 its lines, 3 and 4 their
    // complements, 5 the count, 6 the company, 7 the store. A new query placed in the middle would
    // shift all those after it.
    QList<std::pair<QString, QVariantMap>> l{
        {QStringLiteral("SELECT * FROM ventes WHERE id = :v AND deleted_at IS NULL"), v},
        {QStringLiteral("SELECT d.id, d.quantiteVendue, d.prixUnitaire, d.totalGeneral, d.promotion_offerte, d.promotion_reduction, "
                        "COALESCE(p.libelle, 'Remise') AS nom FROM ventedetails d LEFT JOIN produits p ON p.id = d.produit_id "
                        "WHERE d.vente_id = :v AND ")
             + validee + QStringLiteral(" ORDER BY d.id"),
         v},
        {QStringLiteral("SELECT d.id, d.quantiteVendue, d.prixUnitaire, d.totalGeneral, d.promotion_offerte, d.promotion_reduction, "
                        "COALESCE(p.libelle, 'Remise') AS nom FROM ventedetailtemps d LEFT JOIN produits p ON p.id = d.produit_id "
                        "WHERE d.vente_id = :v AND d.statut = 'encours' AND NOT ")
             + validee + QStringLiteral(" ORDER BY d.id"),
         v},
        {QStringLiteral("SELECT c.vente_detail_id AS l, c.libelle_fige, c.prix_fige FROM vente_detail_complements c WHERE "
                        "c.vente_detail_id IN (SELECT id FROM ventedetails WHERE vente_id = :v) AND ")
             + validee + QStringLiteral(" ORDER BY c.id"),
         v},
        {QStringLiteral("SELECT c.ventedetailtemp_id AS l, c.libelle_fige, c.prix_fige FROM ventedetailtemp_complements c WHERE "
                        "c.ventedetailtemp_id IN (SELECT id FROM ventedetailtemps WHERE vente_id = :v) AND NOT ")
             + validee + QStringLiteral(" ORDER BY c.id"),
         v},
        {QStringLiteral("SELECT COALESCE(SUM(quantiteVendue), 0) AS n FROM ventedetails WHERE vente_id = :v"), v},
        {QStringLiteral("SELECT nom FROM societes ORDER BY id LIMIT 1"), {}},
        {QStringLiteral("SELECT NomMagasin, entete, adresse, telephone, information, piedPage FROM magasins ORDER BY id LIMIT 1"), {}}};
    // This must stay last: index 8 exists only when it was asked for, and the others keep their
    // places either way. The newest successful certification wins.
    if (fne)
        l.append({QStringLiteral("SELECT token, reference FROM fne_certifications WHERE vente_id = :v AND statut = 'succes' AND "
                                 "invoice_type = 'sale' ORDER BY id DESC LIMIT 1"),
                  v});
    return l;
}

} // namespace

// Loads the whole receipt and throws if the sale does not exist or is deleted. The right is
// checked after the read, because the sale's owner is only known then, and before anything is
// returned.
DonneesRecu ServiceRecu::chargerDonnees(qint64 venteId, const QString& caissier, bool original)
{
    const UtilisateurActuel u = utilisateurActuel();
    // Each call opens its own transaction, so the second attempt after a missing table does not
    // depend on the one that failed.
    const auto lire = [&](bool fne) {
        return base_.transaction([&](ConnexionTransaction& cx) { return cx.executerEnSuiteEtValider(lecturesRecu(venteId, fne)); });
    };
    // The e-invoices' table belongs to another part of the till: without it, the receipt has no e-invoice.
    const QList<ResultatRequete> lus = siTableAbsente(QList<ResultatRequete>(), [&] { return lire(true); });
    // The empty list stands for the missing table, and the batch is then sent again without the
    // e-invoice query.
    const QList<ResultatRequete> tout = lus.isEmpty() ? lire(false) : lus;
    const Lignes& v = tout[0].lignes;
    if (v.isEmpty())
        throw ErreurMetier(QStringLiteral("Vente introuvable."));
    // The seller's own sale, else the sales page's right.
    if (entierColonne(v.first(), u"user_id") != u.id)
        exigerDroit(droitVentes);
    const Ligne& vente = v.first();
    // Only a validated sale prints as a receipt; any other status, null included, is a preview.
    const bool validee = vente.texte(u"statut") == QLatin1String("valide") && !vente.estNul(u"statut");
    DonneesRecu d;
    d.caissier = caissier;
    d.apercu = !validee;
    d.duplicata = !original;
    d.numTicket = vente.texte(u"numTicket");
    d.totalVente = lireDecimal(vente.texte(u"totalVente"));
    d.modePaiement = vente.valeur(u"modePaiement");
    d.espece = lireDecimal(vente.texte(u"espece"));
    d.monnaie = lireDecimal(vente.texte(u"monnaie"));

    // Complements are grouped by the id of their line, kept as text, so that each line below finds
    // its own without another query.
    QHash<QString, QStringList> complements;
    // Both loops choose by the same flag: 3 goes with 1 for a validated sale, 4 with 2 for an open
    // one. Mixing them would match ids from different tables.
    for (const Ligne& c : tout[validee ? 3 : 4].lignes) {
        const double prix = lireDecimal(c.texte(u"prix_fige"));
        // The price is shown without decimals and only when positive: "Fromage" at 500 prints as
        // "Fromage (+500)", at 0 as "Fromage".
        complements[c.texte(u"l")] << (prix > 0 ? QStringLiteral("%1 (+%2)").arg(c.texte(u"libelle_fige")).arg(arrondir(prix, 0), 0, 'f', 0)
                                                : c.texte(u"libelle_fige"));
    }
    for (const Ligne& l : tout[validee ? 1 : 2].lignes) {
        const QStringList comps = complements.value(l.texte(u"id"));
        LigneRecu r;
        // A line with two complements reads "Burger + Fromage (+500), Sauce".
        r.libelle = comps.isEmpty() ? l.texte(u"nom") : l.texte(u"nom") + QStringLiteral(" + ") + comps.join(QStringLiteral(", "));
        r.quantite = lireDecimal(l.texte(u"quantiteVendue"));
        r.prixUnitaire = lireDecimal(l.texte(u"prixUnitaire"));
        r.total = lireDecimal(l.texte(u"totalGeneral"));
        r.offert = l.texte(u"promotion_offerte") == QLatin1String("1");
        r.reduction = l.texte(u"promotion_reduction") == QLatin1String("1");
        d.lignes << r;
    }
    // Adds up quantities and not lines, so quantities of 2 and 0.5 count as 2.5.
    d.nombreArticles = lireDecimal(tout[5].lignes.first().texte(u"n"));
    const Lignes& s = tout[6].lignes;
    // A missing row and a null name both give the generic label.
    d.nomSociete = s.isEmpty() || s.first().estNul(u"nom") ? QStringLiteral("Société") : s.first().texte(u"nom");
    const Lignes& m = tout[7].lignes;
    d.nomMagasin = m.isEmpty() || m.first().estNul(u"NomMagasin") ? QStringLiteral("Magasin") : m.first().texte(u"NomMagasin");
    if (!m.isEmpty()) {
        d.entete = m.first().texte(u"entete");
        d.adresse = m.first().texte(u"adresse");
        d.telephone = m.first().texte(u"telephone");
        d.information = m.first().texte(u"information");
        d.piedPage = m.first().texte(u"piedPage");
    }
    // Null or invalid JSON gives a document that is not an object, so the list of payments stays
    // empty and no error is raised.
    const QJsonDocument json = QJsonDocument::fromJson(vente.texte(u"details_paiement").toUtf8());
    if (json.isObject() && json.object().value(QStringLiteral("paiements")).isArray())
        for (const QJsonValue& e : json.object().value(QStringLiteral("paiements")).toArray()) {
            if (!e.isObject())
                continue;
            const QJsonValue moyen = e.toObject().value(QStringLiteral("moyen"));
            // QJsonDocument can only hold an array or an object, so a value that is not text is
            // wrapped in an array, written out, and the brackets cut off: 5 becomes "[5]" and then
            // "5". An amount that is not a number reads as 0.
            d.paiements << PaiementRecu{moyen.isString() ? moyen.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{moyen}).toJson(QJsonDocument::Compact)).mid(1).chopped(1),
                                        e.toObject().value(QStringLiteral("montant")).toDouble()};
        }
    // The value is split at the space into date and time. yyyy-mm-dd is turned round to
    // dd/mm/yyyy, and 14:07:31 is shortened to 14:07.
    const QStringList dateHeure = vente.texte(u"dateValidation").split(u' ', Qt::SkipEmptyParts);
    if (!dateHeure.isEmpty()) {
        const QStringList j = dateHeure.first().split(u'-');
        if (j.size() == 3)
            d.date = j[2] + u'/' + j[1] + u'/' + j[0];
    }
    // Without a time part, or without any validation date as in an open sale, the time shows
    // 00:00. The date then stays empty unless its part was readable.
    if (dateHeure.size() < 2) {
        d.heure = QStringLiteral("00:00");
    } else {
        const QStringList h = dateHeure[1].split(u':');
        if (h.size() >= 2)
            d.heure = h[0] + u':' + h[1];
    }
    // The size test covers the batch sent without the e-invoice query, where index 8 does not
    // exist.
    if (validee && tout.size() > 8) {
        const Lignes& f = tout[8].lignes;
        // A certification with an empty token counts as none, and the reference is then left out
        // too.
        if (!f.isEmpty() && !f.first().texte(u"token").isEmpty()) {
            d.jetonFne = f.first().texte(u"token");
            d.referenceFne = f.first().valeur(u"reference");
        }
    }
    return d;
}

// Returns at most five validated sales, newest first, and only from the seller's sessions still
// open on this type of till, so the list empties once the session is closed.
QList<VenteRecente> ServiceRecu::listerDernieresVentes(const QString& typeCaisse)
{
    // The logged-in seller's own tickets only.
    const qint64 userId = exigerDroit(QStringLiteral("ventes.derniers_tickets")).id;
    QList<VenteRecente> r;
    // The seller's id is bound twice, as a number for ventes and as text for the vendeur column of
    // sessionventes. The sale's id settles the order of tickets created at the same moment.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT v.id, v.numTicket, v.totalVente, v.dateValidation, v.modePaiement FROM ventes v "
                                                       "WHERE v.statut = 'valide' AND v.user_id = :u AND v.deleted_at IS NULL AND "
                                                       "v.session_id IN (SELECT id FROM sessionventes WHERE vendeur = :v AND type_caisse = "
                                                       ":tc AND statut = 'Ouvert') ORDER BY v.created_at DESC, v.id DESC LIMIT 5"),
                                        {{"u", userId}, {"v", QString::number(userId)}, {"tc", typeCaisse}}))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"numTicket"), lireDecimal(l.texte(u"totalVente")), l.texte(u"dateValidation"),
                  l.valeur(u"modePaiement")});
    return r;
}
