/*
 * Lists paid restaurant sales, their articles and their credit notes, and records new credit
 * notes. The lists are single reads, and the list of reasons asks for no right. genererAvoir works
 * in one transaction: it locks the sale, checks the sale and the reason, writes the guard, sums
 * the earlier notes, then inserts the note and its audit row. The sale's own row is not changed,
 * so what can still be credited is worked out each time from avoirs_resto.
 */
#include "restaurant/services/service_avoirs_resto.h"

#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <cmath>

namespace {

// genererAvoir tests the same right under its own literal, to answer with its own message; a new
// name for the right has to be put in both places.
const QString droitAvoirs = QStringLiteral("resto.ventes.generer_avoir");

// Drops the fraction of a second: "12:30:45.000000" becomes "12:30:45". Text without a point is
// returned whole.
QString avantPoint(const QString& s)
{
    const qsizetype i = s.indexOf(u'.');
    return i < 0 ? s : s.left(i);
}

} // namespace

// ouvert: liste de choix des motifs d'annulation
QList<MotifAnnulationResto> listerMotifsAnnulation(BaseDonnees& base)
{
    QList<MotifAnnulationResto> l;
    // The "other" reason is recognised by its code, not its label, just as genererAvoir does, so
    // the label can be reworded freely.
    for (const Ligne& r : base.requete(QStringLiteral("SELECT id, libelle, code FROM motifs_annulation WHERE actif = 1 "
                                                      "ORDER BY ordre, id")))
        l.append({lireEntier(r.texte(u"id")), r.texte(u"libelle"), r.texte(u"code") == QLatin1String("autre")});
    return l;
}

QList<VenteFacturee> ServiceAvoirsResto::listerVentesFacturees(const QString& recherche)
{
    exigerDroit(droitAvoirs);
    const QString q = recherche.trimmed();
    // Summing the notes in a subquery keeps one row per sale however many notes it has, and gives
    // 0 when it has none. The left join keeps sales made without a table.
    QString sql = QStringLiteral("SELECT v.id, v.numTicket, v.totalVente, v.dateValidation, t.numero_table, (SELECT "
                                 "COALESCE(SUM(a.montant), 0) FROM avoirs_resto a WHERE a.vente_id = v.id) AS avoirs FROM "
                                 "ventes v LEFT JOIN table_restaurants t ON t.id = v.table_id WHERE v.type_caisse = 'resto' "
                                 "AND v.statut = 'valide' AND v.deleted_at IS NULL");
    QVariantMap p;
    // A blank search adds no condition and gives the 30 latest paid sales; otherwise the text is
    // looked for in both numbers of the sale.
    if (!q.isEmpty()) {
        sql += QStringLiteral(" AND (v.numTicket LIKE :q OR v.numvente LIKE :q)");
        p.insert(QStringLiteral("q"), motifContient(q));
    }
    sql += QStringLiteral(" ORDER BY v.id DESC LIMIT 30");
    QList<VenteFacturee> l;
    for (const Ligne& r : base_.requete(sql, p))
        l.append({lireEntier(r.texte(u"id")), r.texte(u"numTicket"), lireDecimal(r.texte(u"totalVente")),
                  avantPoint(r.texte(u"dateValidation")), r.valeur(u"numero_table"), lireDecimal(r.texte(u"avoirs"))});
    return l;
}

QList<AvoirResto> ServiceAvoirsResto::listerAvoirs()
{
    exigerDroit(droitAvoirs);
    QList<AvoirResto> l;
    // The left joins keep a note in the list even when its sale, reason or author is no longer
    // found. The reason's label stands in when no detail was stored, which is the case for reasons
    // other than "autre".
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT a.vente_id, a.montant, a.detail, a.created_at, v.numTicket, m.libelle, "
                                                       "u.name FROM avoirs_resto a LEFT JOIN ventes v ON v.id = a.vente_id LEFT "
                                                       "JOIN motifs_annulation m ON m.id = a.motif_annulation_id LEFT JOIN users u "
                                                       "ON u.id = a.user_id ORDER BY a.id DESC LIMIT 50")))
        l.append({lireEntier(r.texte(u"vente_id")), r.valeur(u"numTicket"), lireDecimal(r.texte(u"montant")),
                  r.texte(u"detail").isEmpty() ? r.texte(u"libelle") : r.texte(u"detail"), r.valeur(u"name"),
                  avantPoint(r.texte(u"created_at"))});
    return l;
}

QList<ArticleVendu> ServiceAvoirsResto::listerArticles(qint64 venteId)
{
    exigerDroit(droitAvoirs);
    QList<ArticleVendu> l;
    // A row that joins no product has a null label and is shown as "Réduction".
    for (const Ligne& r : base_.requete(QStringLiteral("SELECT d.quantiteVendue, d.totalGeneral, p.libelle FROM ventedetails d LEFT "
                                                       "JOIN produits p ON p.id = d.produit_id WHERE d.vente_id = :v ORDER BY d.id"),
                                        {{"v", venteId}}))
        l.append({r.estNul(u"libelle") ? QStringLiteral("Réduction") : r.texte(u"libelle"), lireDecimal(r.texte(u"quantiteVendue")),
                  lireDecimal(r.texte(u"totalGeneral"))});
    return l;
}

// ouvert: liste de choix des motifs d'annulation
QList<MotifAnnulationResto> ServiceAvoirsResto::listerMotifsAnnulation()
{
    // The leading :: is needed: inside the class the bare name finds this method, which takes no
    // argument.
    return ::listerMotifsAnnulation(base_);
}

// Returns the new note's id; each refusal is an ErreurMetier, and one thrown inside the
// transaction leaves neither note nor audit row.
qint64 ServiceAvoirsResto::genererAvoir(const QString& detail, qint64 motifId, qint64 venteId, double montant)
{
    // The author is the user whose right is checked, as the database has him now.
    const UtilisateurActuel u = utilisateurActuel();
    const qint64 userId = u.id;
    if (!aLeDroit(u, QStringLiteral("resto.ventes.generer_avoir")))
        throw ErreurMetier(QStringLiteral("Impossible d'annuler un article d'une vente déjà facturée. Contactez la comptabilité "
                                          "pour un avoir."));
    verifierNombre(montant, QStringLiteral("Le montant de l'avoir"), QStringLiteral("avoirs_resto.montant"));
    if (montant <= 0)
        throw ErreurMetier(QStringLiteral("Le montant de l'avoir doit être positif."));
    // The block reads all that it decides on from the database and changes no captured variable,
    // so a second run starts afresh.
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock makes a second note on the same sale wait for this one, so each sees the
        // other's amount in the sum below.
        const Lignes v = cx.executer(QStringLiteral("SELECT statut, totalVente, type_caisse FROM ventes WHERE id = :v AND deleted_at "
                                                    "IS NULL FOR UPDATE"),
                                     {{"v", venteId}})
                             .lignes;
        // A sale that is missing, deleted, unpaid or from another till gets the same answer.
        if (v.isEmpty() || v.first().texte(u"statut") != QLatin1String("valide")
            || v.first().texte(u"type_caisse") != QLatin1String("resto"))
            throw ErreurMetier(QStringLiteral("Un avoir ne se génère que sur une vente déjà facturée."));
        const Ligne m = exigerReference(cx, QStringLiteral("motifs_annulation"), motifId,
                                        QStringLiteral("Le motif d'annulation est introuvable."));
        const bool autre = m.texte(u"code") == QLatin1String("autre");
        const QString texte = detail.trimmed();
        // The detail was trimmed first, so one made only of spaces counts as missing.
        if (autre && texte.isEmpty())
            throw ErreurMetier(QStringLiteral("Merci de préciser le motif (\"Autre\" sélectionné)."));
        verifierLongueur(texte, 255, QStringLiteral("Le détail est trop long (255 caractères maximum)."));
        const double total = lireDecimal(v.first().texte(u"totalVente"));
        // Written by every credit note of the sale, before they are summed: two on two nodes conflict.
        ecrireGarde(cx, QStringLiteral("avoirs_resto"), venteId);
        // An aggregate without GROUP BY gives one row even when the sale has no note yet, so
        // first() has a row to return.
        const double deja = lireDecimal(cx.executer(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS s FROM avoirs_resto WHERE "
                                                                   "vente_id = :v"),
                                                    {{"v", venteId}})
                                            .lignes.first()
                                            .texte(u"s"));
        const double cumul = deja + montant;
        // On a sale of 5000 with 3000 already credited, 2000 passes and 2001 is refused. The 0.001
        // absorbs the rounding of binary sums, which could otherwise refuse a note for exactly the
        // remainder.
        if (cumul > total + 0.001)
            throw ErreurMetier(QStringLiteral("Le cumul des avoirs (%1) dépasserait le total de la vente (%2).")
                                   .arg(QString::number(std::llround(cumul)), QString::number(std::llround(total))));
        // The typed detail is stored only for the reason "autre"; for another reason it is dropped
        // and the column stays NULL.
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO avoirs_resto (vente_id, caisse_resto_temps_id, montant, "
                                                     "motif_annulation_id, detail, user_id, created_at, updated_at) VALUES (:v, "
                                                     "NULL, :m, :mo, :d, :u, NOW(), NOW())"),
                                      {{"v", venteId}, {"m", montant}, {"mo", motifId}, {"d", autre ? QVariant(texte) : QVariant()},
                                       {"u", userId}})
                              .dernierIdInsere;
        OptionsAudit o;
        o.typeModele = QStringLiteral("App\\Models\\AvoirResto");
        o.idModele = id;
        o.apres = {{"vente_id", venteId}, {"montant", QString::number(montant, 'f', 2)}};
        o.motif = autre ? texte : m.texte(u"libelle");
        // Written on the same transaction, so the note and its audit row are kept or undone
        // together.
        journaliserAudit(cx, QStringLiteral("avoir_genere"), QStringLiteral("resto"), u, o);
        return id;
    });
}
