/*
 * Lists, validates, saves, toggles, expires and deletes promotions, and refuses to put two active
 * promotions of the same kind on the same target over overlapping periods. A save starts with a
 * right check, then turns the form's texts into a map of SQL values whose keys are the
 * placeholders of one shared column list. The write then runs in a replayable transaction: it
 * takes the promotions lock, repeats the validation, searches for a conflict, writes the row with
 * its products and conditions, and adds an audit entry. Validation and conflict search receive
 * their query function as a parameter, so the same rules run on the plain database for early
 * feedback and on the locked connection before the write. Business refusals leave as ErreurMetier
 * with the text to show.
 */
#include "catalogue/services/service_promotions.h"

#include "catalogue/services/numerotation_catalogue.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/references.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/documents/resultat_rapport.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {

// Serves both as the audit module and as the table name given with each audited promotion.
const QString modulePromotions = QStringLiteral("promotions");
const QString promotionIntrouvable = QStringLiteral("Promotion introuvable.");
// The promotion form opens to create one or to edit one.
const QString droitsSaisie = QStringLiteral("promotions.create|promotions.edit");

// Wraps the database as a query function for the checks made outside a transaction. The lambda
// holds a reference, so it must not outlive the database object.
ServicePromotions::Requete surBase(BaseDonnees& b)
{
    return [&b](const QString& sql, const QVariantMap& p) { return b.requete(sql, p); };
}

// Wraps an open transaction in the same function type, so the rules shared with surBase read
// through the connection that holds the lock. The result is valid only as long as that connection
// object.
ServicePromotions::Requete surConnexion(ConnexionTransaction& cx)
{
    return [&cx](const QString& sql, const QVariantMap& p) { return cx.executer(sql, p).lignes; };
}

// An absent number becomes an empty QVariant, bound as SQL NULL, which keeps "not filled in"
// distinct from a real 0 in the table.
QVariant ouNul(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant ouNul(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
// Trims the text and turns a blank one into NULL, so a promotion without a promo code stores no
// code at all and not an empty string.
QVariant texteNul(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }

// Writes a stored decimal as editable text with at most six decimals and at least one: 12.5 gives
// "12.500000" then "12.5", and 3 gives "3.000000", "3." then "3.0". The result uses a point, which
// lireDecimalChamp reads back.
QString decimalTexte(double v)
{
    QString t = QString::number(v, 'f', 6);
    // The loop ends at the decimal point at the latest, so zeros of the whole part stay: 100
    // becomes "100." here, not "1".
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t += u'0';
    return t;
}

// Formats the date part of a date or date-time column for the list. A null, empty or unreadable
// value shows "--", which is how an open start or end appears in the period column.
QString dateCourte(const std::optional<QString>& d)
{
    if (!d || d->isEmpty())
        return QStringLiteral("--");
    // Only the first ten characters are parsed, so "2024-03-05 00:00:00" is read like
    // "2024-03-05".
    const QDate date = QDate::fromString(d->left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? formaterMoment(date.toString(Qt::ISODate)) : QStringLiteral("--");
}

// Keeps the promotions' saves apart: the conflict search and the write run under one lock. Its guard is written by
// every save that may put a promotion into force, so two on a cluster's two nodes conflict too and the replayed one
// finds the other's promotion.
void verrouillerPromotions(ConnexionTransaction& cx)
{
    // FOR UPDATE holds the row until the transaction ends, so a second save waits here before it
    // searches for conflicts.
    const QString lire = QStringLiteral("SELECT valeur FROM compteurs_catalogue WHERE cle = 'promotion' FOR UPDATE");
    // A missing row gives nothing to lock, so it is created and then read again with the lock.
    // INSERT IGNORE lets two first saves race: the one that comes second keeps the existing row
    // and does not fail on the duplicate key.
    if (cx.executer(lire).lignes.isEmpty()) {
        cx.executer(QStringLiteral("INSERT IGNORE INTO compteurs_catalogue (cle, valeur) VALUES ('promotion', 0)"));
        cx.executer(lire);
    }
    ecrireGarde(cx, QStringLiteral("promotions"), QStringLiteral("periodes"));
}

} // namespace

// Pairs each stored type code with its label. valider accepts a type only if its code is listed
// here, so a new type must be added to this list before it can be saved; conflit names the types
// it handles separately.
const QList<QPair<QString, QString>>& libellesTypesPromotion()
{
    // Built once on the first call and then shared, which is why a reference can be returned.
    static const QList<QPair<QString, QString>> types{
        {QStringLiteral("produit_achete_offert"), QStringLiteral("Produit acheté = produit offert (par produit)")},
        {QStringLiteral("quantite_prix_fixe"), QStringLiteral("Prix fixe par produit (conditions par article)")},
        {QStringLiteral("client_atteint_reduction"), QStringLiteral("Fidélité par période (seuil / palier)")},
        {QStringLiteral("combinaison_articles"), QStringLiteral("Combinaison d'articles (par produit)")},
        {QStringLiteral("montant_atteint_reduction"), QStringLiteral("Montant du panier atteint (global)")},
        {QStringLiteral("categorie_pourcentage"), QStringLiteral("Réduction % catégorie (ou produits ciblés)")},
        {QStringLiteral("categorie_montant"), QStringLiteral("Réduction fixe catégorie (ou produits ciblés)")},
        {QStringLiteral("seuil_montant_reduction"), QStringLiteral("Réduction si montant atteint (global)")},
        {QStringLiteral("seuil_quantite_reduction"), QStringLiteral("Réduction si quantité atteinte (global)")},
        {QStringLiteral("lot_prix_fixe"), QStringLiteral("Lot à prix fixe (par produit)")},
        {QStringLiteral("achat_x_offert_y"), QStringLiteral("Achat X = offert Y")},
        {QStringLiteral("client_fidele"), QStringLiteral("Client fidèle (cumul total)")},
        {QStringLiteral("quantite_prix_special"), QStringLiteral("Quantité à prix spécial (global, tous produits)")}};
    return types;
}

// Reads an optional integer leniently: decimal or 0x hexadecimal, with an optional sign and outer
// spaces. Bad text gives nullopt and no error, unlike lireEntierChamp. For example " -0x1F " gives
// -31, while "12a", "+" and "" give nullopt.
std::optional<qint64> lireEntierFacultatif(const std::optional<QString>& texte)
{
    if (!texte || texte->isEmpty())
        return std::nullopt;
    QString t = texte->trimmed();
    bool negatif = false;
    // The sign is taken off first because the two patterns below accept digits only; it is put
    // back on the result.
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        negatif = t.startsWith(u'-');
        t.remove(0, 1);
    }
    bool ok = false;
    qint64 v = 0;
    static const QRegularExpression decimal(QStringLiteral("^\\d+$"));
    static const QRegularExpression hexa(QStringLiteral("^0[xX][0-9a-fA-F]+$"));
    if (decimal.match(t).hasMatch())
        v = t.toLongLong(&ok);
    else if (hexa.match(t).hasMatch())
        v = t.mid(2).toLongLong(&ok, 16);
    // ok is still false when neither pattern matched, and toLongLong also sets it to false when
    // the digits exceed 64 bits, so an overflow reads as absent.
    if (!ok)
        return std::nullopt;
    return negatif ? -v : v;
}

// Tells whether two periods share at least one day. Dates must be ISO yyyy-MM-dd texts, since
// plain string comparison then follows calendar order. An empty start or end is an open bound, and
// a permanent promotion overlaps with everything, whatever its dates.
bool periodesSeChevauchent(const QString& debutA, const QString& finA, bool permanenteA, const QString& debutB,
                           const QString& finB, bool permanenteB)
{
    if (permanenteA || permanenteB)
        return true;
    // Both ends are inclusive: 2024-01-01 to 2024-01-10 overlaps 2024-01-10 to 2024-01-20 because
    // they share the 10th, but not a period that starts on the 11th.
    return (debutA.isEmpty() || finB.isEmpty() || debutA <= finB) && (debutB.isEmpty() || finA.isEmpty() || debutB <= finA);
}

// Strict reader for a whole-number form field; libelle starts the error message. Blank text gives
// nullopt, or an error when the field is mandatory, so a caller that passes obligatoire = true may
// dereference the result.
std::optional<qint64> ServicePromotions::lireEntierChamp(const QString& texte, const QString& libelle, bool obligatoire, qint64 min)
{
    const QString t = texte.trimmed();
    if (t.isEmpty()) {
        if (obligatoire)
            throw ErreurMetier(libelle + QStringLiteral(" est obligatoire."));
        return std::nullopt;
    }
    // Nine digits at most keep the value within a 32-bit integer and mean the conversion below
    // cannot overflow. "1.5" and "1 000" are refused.
    static const QRegularExpression entier(QStringLiteral("^[+-]?\\d{1,9}$"));
    if (!entier.match(t).hasMatch())
        throw ErreurMetier(libelle + QStringLiteral(" doit être un nombre entier."));
    const qint64 v = t.toLongLong();
    if (v < min)
        throw ErreurMetier(libelle + QStringLiteral(" doit être supérieur ou égal à ") + QString::number(min) + u'.');
    return v;
}

// Reads an amount as typed in French style: spaces inside are dropped and a comma counts as the
// decimal point, so "1 234,5" gives 1234.5. Blank text follows the same rule as lireEntierChamp,
// and negative values are refused.
std::optional<double> ServicePromotions::lireDecimalChamp(const QString& texte, const QString& libelle, bool obligatoire)
{
    QString t = texte.trimmed();
    t.remove(u' ');
    t.replace(u',', u'.');
    if (t.isEmpty()) {
        if (obligatoire)
            throw ErreurMetier(libelle + QStringLiteral(" est obligatoire."));
        return std::nullopt;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e12)
        throw ErreurMetier(libelle + QStringLiteral(" doit être un nombre."));
    if (v < 0)
        throw ErreurMetier(libelle + QStringLiteral(" doit être supérieur ou égal à 0."));
    return v;
}

// Returns one page of undeleted promotions plus the total for the same filters. Pages count from
// 0, and an empty status, type or search text leaves that filter out.
PagePromotions ServicePromotions::listerPage(const QString& statut, int taillePage, int page,
                                             const std::optional<QString>& recherche, const std::optional<QString>& type)
{
    // The page's list, and the active ones the till offers with a promotion code.
    exigerDroit(QStringLiteral("promotions.view|ventes.promotions"));
    // The SQL pieces are fixed texts and the user's values travel as bound parameters, so each
    // condition added here needs its matching entry in p.
    QStringList c{QStringLiteral("p.deleted_at IS NULL")};
    QVariantMap p;
    if (type && !type->isEmpty()) {
        c << QStringLiteral("p.type_promotion = :type");
        p.insert("type", *type);
    }
    if (!statut.isEmpty()) {
        c << QStringLiteral("p.statut = :statut");
        p.insert("statut", statut);
    }
    if (recherche && !recherche->trimmed().isEmpty()) {
        c << QStringLiteral("(p.titre LIKE :q OR p.numpromotion LIKE :q OR p.code_promo LIKE :q OR p.description LIKE :q)");
        p.insert("q", motifContient(recherche->trimmed()));
    }
    const QString where = QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
    PagePromotions r;
    // The count runs before lim and off join the parameters, because this query has no such
    // placeholders. COUNT without GROUP BY returns one row even when nothing matches, so first()
    // has a row to read.
    r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM promotions p") + where, p).first().valeur(u"n"));
    p.insert("lim", taillePage);
    // The product is computed in 64 bits so a large page number cannot overflow int. Page 2 of 25
    // rows starts at offset 50.
    p.insert("off", qint64(page) * taillePage);
    // The applications table may be absent from a database; naming it in the query below would
    // then make the whole list fail, so its presence is tested first.
    const bool applications = !base_.requete(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = DATABASE() "
                                                            "AND table_name = 'promotion_applications'"))
                                   .isEmpty();
    // Both variants yield the columns n_app and m_app, so the loop reads them the same way;
    // without the table each promotion shows zero uses and zero reductions.
    const QString stats = applications
        ? QStringLiteral("(SELECT COUNT(*) FROM promotion_applications a WHERE a.promotion_id = p.id) AS n_app, "
                         "(SELECT COALESCE(SUM(a.montant_reduction), 0) FROM promotion_applications a WHERE a.promotion_id = p.id) AS m_app")
        : QStringLiteral("0 AS n_app, 0 AS m_app");
    // The id breaks ties between promotions created in the same second. Without it their order
    // could vary from one query to the next, and a row could appear on two pages or on none.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT p.*, ") + stats + QStringLiteral(" FROM promotions p") + where
                                            + QStringLiteral(" ORDER BY p.created_at DESC, p.id DESC LIMIT :lim OFFSET :off"),
                                        p)) {
        LignePromotion x;
        x.id = lireEntier(l.valeur(u"id"));
        x.numpromotion = l.texte(u"numpromotion");
        x.titre = l.texte(u"titre");
        x.typePromotion = l.texte(u"type_promotion");
        x.statut = l.texte(u"statut");
        x.codePromo = l.valeur(u"code_promo");
        x.periode = l.valeur(u"est_permanente") == QStringLiteral("1")
            ? QStringLiteral("Permanente")
            : dateCourte(l.valeur(u"date_debut")) + QStringLiteral(" → ") + dateCourte(l.valeur(u"date_fin"));
        // The same column holds an amount or a percentage depending on type_reduction: 10 is shown
        // with the base currency code for "fixe" and with a percent sign otherwise.
        const double v = lireDecimal(l.valeur(u"valeur_reduction"));
        x.reduction = l.valeur(u"type_reduction") == QStringLiteral("fixe")
                          ? formaterMontantBase(v) + u' ' + ContexteDevises::instance().codeBase()
                          : formaterQuantiteAffichee(v) + QStringLiteral(" %");
        x.nombreApplications = lireEntier(l.valeur(u"n_app"));
        x.montantReductions = lireDecimal(l.valeur(u"m_app"));
        r.lignes << x;
    }
    return r;
}

// Sums up the recorded uses of one promotion. The map has the same keys whether or not there is
// anything to report, so a caller can read them without testing for presence.
QVariantMap ServicePromotions::lireStatistiques(qint64 id)
{
    exigerDroit(QStringLiteral("promotions.view"));
    // COUNT(vente_id) is DISTINCT because one sale may hold several applications, and
    // COUNT(code_promo_utilise) skips nulls, so it counts only the uses made with a code.
    const Lignes l = lignesSiTableExiste(
        base_, QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(montant_reduction), 0) AS t, COALESCE(AVG(montant_reduction), 0) AS m, "
                              "COUNT(DISTINCT vente_id) AS v, MAX(created_at) AS d, COUNT(code_promo_utilise) AS c "
                              "FROM promotion_applications WHERE promotion_id = :i"),
        {{"i", id}});
    QVariantMap r{{"applications", 0}, {"total", 0.0}, {"moyenne", 0.0}, {"ventes", 0}, {"derniere", QVariant()},
                  {"avecCode", 0}, {"sansCode", 0}};
    // An aggregate query without GROUP BY gives one row even for an unused promotion, so an empty
    // result here means that the table does not exist, and the zeros above are returned.
    if (l.isEmpty())
        return r;
    const Ligne& x = l.first();
    const qint64 n = lireEntier(x.valeur(u"n")), c = lireEntier(x.valeur(u"c"));
    r["applications"] = n;
    r["total"] = lireDecimal(x.valeur(u"t"));
    r["moyenne"] = lireDecimal(x.valeur(u"m"));
    r["ventes"] = lireEntier(x.valeur(u"v"));
    r["derniere"] = x.valeur(u"d") ? QVariant(x.texte(u"d")) : QVariant();
    r["avecCode"] = c;
    // The uses without a code are the remainder: 5 applications of which 2 carry a code give 3.
    r["sansCode"] = n - c;
    return r;
}

// Puts the promotion in the bin unless something still depends on it. The dependency test, the
// deletion and the audit entry share one transaction, so a refusal thrown by the callback leaves
// nothing written.
void ServicePromotions::supprimer(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("promotions.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = supprimerReference(
            cx, QStringLiteral("promotions"), id, promotionIntrouvable,
            [](const Ligne&, const Dependances& d) {
                // Recorded applications are tested first because their message can give the
                // number; the more general test on the remaining dependencies comes after it.
                if (const qint64 n = d.n(QStringLiteral("promotion_applications.promotion_id")); n >= 1)
                    throw ErreurMetier(QStringLiteral("Cette promotion a été appliquée ") + QString::number(n)
                                       + QStringLiteral(" fois. Vous ne pouvez pas la supprimer."));
                // An open cart's line (till or restaurant) carries it now.
                if (d.restants() > 0)
                    throw ErreurMetier(QStringLiteral("Cette promotion est appliquée à une vente en cours. Vous ne pouvez pas la supprimer."));
            },
            // Its own conditions and products stay with it in the bin; a validated sale's line naming it is history.
            Suppression::DouceDateSeule,
            {QStringLiteral("promotion_conditions.promotion_id"), QStringLiteral("promotion_produits.promotion_id"),
             QStringLiteral("ventedetails.promotion_id")});
        // The entry keeps the title and number read from the row, so the audit stays readable once
        // the promotion is no longer listed.
        journaliserAudit(cx, QStringLiteral("suppression"), modulePromotions, acteur,
                         {modulePromotions, id, {{"titre", p.texte(u"titre")}, {"numpromotion", p.texte(u"numpromotion")}}, {}});
    });
}

QList<QPair<qint64, QString>> ServicePromotions::listerCategoriesActives()
{
    exigerDroit(droitsSaisie);
    QList<QPair<qint64, QString>> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelleCategorie FROM categories WHERE statut = 'ac' AND deleted_at IS NULL "
                                                       "ORDER BY libelleCategorie")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelleCategorie")});
    return r;
}

// Rebuilds the form's state from the stored promotion, its products and its conditions. Values are
// put in the formats that valider accepts, so a loaded promotion can be saved again untouched.
// basculerStatut also uses it to feed the conflict search.
SaisiePromotion ServicePromotions::chargerSaisie(qint64 id)
{
    exigerDroit(QStringLiteral("promotions.edit"));
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM promotions WHERE id = :i AND deleted_at IS NULL"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(promotionIntrouvable);
    const Ligne& p = l.first();
    // A null amount becomes an empty field and not "0.0", because an empty maximum or threshold
    // means none was set while 0 is a value.
    auto decimalOuVide = [&](QStringView c) { return p.estNul(c) ? QString() : decimalTexte(lireDecimal(p.valeur(c))); };
    SaisiePromotion s;
    s.id = id;
    s.titre = p.texte(u"titre");
    s.typePromotion = p.texte(u"type_promotion");
    s.description = p.texte(u"description");
    s.codePromo = p.texte(u"code_promo");
    s.jourSemaine = p.texte(u"jour_semaine");
    s.moisAnnee = p.texte(u"mois_annee");
    s.achatsMin = p.texte(u"client_fidele_achats_min");
    s.seuilQuantite = p.texte(u"seuil_quantite");
    s.quantiteOfferte = p.texte(u"quantite_offerte");
    s.quantiteRequise = p.texte(u"quantite_requise");
    s.quantiteCible = p.texte(u"quantite_cible");
    // Keeps what precedes the first space, since the column may come back as a date-time:
    // "2024-03-05 00:00:00" becomes "2024-03-05". An empty text stays empty.
    s.dateDebut = p.texte(u"date_debut").section(u' ', 0, 0);
    s.dateFin = p.texte(u"date_fin").section(u' ', 0, 0);
    // Cuts "08:30:00" to "08:30", the HH:MM form that valider requires; seconds would be refused
    // at the next save.
    s.heureDebut = p.texte(u"heure_debut").left(5);
    s.heureFin = p.texte(u"heure_fin").left(5);
    s.estPermanente = p.valeur(u"est_permanente") == QStringLiteral("1");
    s.categorieId = lireEntierFacultatif(p.valeur(u"categorie_id"));
    s.produitOffertId = lireEntierFacultatif(p.valeur(u"produit_offert_id"));
    s.seuilMontant = decimalOuVide(u"seuil_montant");
    s.valeurReductionMax = decimalOuVide(u"valeur_reduction_max");
    s.prixSpecialCible = decimalOuVide(u"prix_special_cible");
    s.valeurReduction = decimalTexte(lireDecimal(p.valeur(u"valeur_reduction")));
    // Null columns take the form's defaults here and in the next lines; valider refuses an empty
    // value for the loyalty period, loyalty mode and reduction type.
    s.periodeFidelite = p.valeur(u"periode_fidelite").value_or(QStringLiteral("tout"));
    s.modeFidelite = p.valeur(u"mode_fidelite").value_or(QStringLiteral("seuil"));
    s.typeReduction = p.valeur(u"type_reduction").value_or(QStringLiteral("pourcentage"));
    s.statut = p.valeur(u"statut").value_or(QStringLiteral("actif"));
    // The LEFT JOIN keeps a line whose product row no longer exists; its label is then null.
    // Ordering by id gives the lines back in the order ecrireLignes inserted them.
    for (const Ligne& x : base_.requete(QStringLiteral("SELECT pp.*, pr.libelle FROM promotion_produits pp LEFT JOIN produits pr ON "
                                                       "pr.id = pp.produit_id WHERE pp.promotion_id = :i ORDER BY pp.id"),
                                        {{"i", id}})) {
        ProduitPromotion pp;
        pp.produitId = lireEntier(x.valeur(u"produit_id"));
        pp.libelle = x.valeur(u"libelle");
        pp.quantiteRequise = entierOuNull(x.valeur(u"quantite_requise")).value_or(1);
        pp.prixSpecial = x.estNul(u"prix_special") ? std::nullopt : std::optional(lireDecimal(x.valeur(u"prix_special")));
        pp.typeProduit = x.valeur(u"type_produit").value_or(QStringLiteral("principal"));
        s.produits << pp;
    }
    for (const Ligne& x : base_.requete(QStringLiteral("SELECT * FROM promotion_conditions WHERE promotion_id = :i ORDER BY id"), {{"i", id}})) {
        ConditionPromotion c;
        c.type = x.texte(u"condition_type");
        c.valeur = lireDecimal(x.valeur(u"condition_value"));
        c.operation = x.valeur(u"operation").value_or(QStringLiteral(">="));
        c.produitId = entierOuNull(x.valeur(u"produit_id"));
        c.quantite = entierOuNull(x.valeur(u"quantite"));
        s.conditions << c;
    }
    return s;
}

// Validates outside any transaction, for a form check and as the first pass of creer and modifier.
// It checks no right itself.
QVariantMap ServicePromotions::validerSaisie(const SaisiePromotion& s)
{
    return valider(s, surBase(base_));
}

// Checks the form from top to bottom and throws at the first fault, so the user sees one message
// at a time. On success it returns the values keyed by the placeholders of colonnesValeurs;
// product and condition lines are checked here but written by ecrireLignes. It only reads, through
// req, so it can be run twice.
QVariantMap ServicePromotions::valider(const SaisiePromotion& s, const Requete& req)
{
    const QString titre = s.titre.trimmed();
    if (titre.isEmpty())
        throw ErreurMetier(QStringLiteral("Le titre est obligatoire."));
    verifierLongueur(titre, 255, QStringLiteral("Le titre ne peut pas dépasser 255 caractères."));
    bool typeConnu = false;
    for (const auto& t : libellesTypesPromotion())
        typeConnu = typeConnu || t.first == s.typePromotion;
    if (!typeConnu)
        throw ErreurMetier(QStringLiteral("Le type de promotion sélectionné est invalide."));
    const QString code = s.codePromo.trimmed();
    verifierLongueur(code, 50, QStringLiteral("Le code promo ne peut pas dépasser 50 caractères."));
    // For a new promotion :i is NULL and every row counts; when editing, the promotion's own row
    // is excluded so it can keep its code. The search does not filter on deleted_at, so a
    // promotion in the bin still holds its code.
    if (!code.isEmpty()
        && !req(QStringLiteral("SELECT id FROM promotions WHERE code_promo = :c AND (:i IS NULL OR id <> :i) LIMIT 1"),
                {{"c", code}, {"i", ouNul(s.id)}})
                .isEmpty())
        throw ErreurMetier(QStringLiteral("Ce code promo est déjà utilisé."));
    if (!s.dateDebut.isEmpty() && !estDateIsoValide(s.dateDebut))
        throw ErreurMetier(QStringLiteral("La date de début est invalide."));
    if (!s.dateFin.isEmpty() && !estDateIsoValide(s.dateFin))
        throw ErreurMetier(QStringLiteral("La date de fin est invalide."));
    // ISO dates compare correctly as text, provided both passed the validity tests above. Equal
    // dates are allowed and give a one-day promotion; a permanent promotion skips this test.
    if (!s.estPermanente && !s.dateDebut.isEmpty() && !s.dateFin.isEmpty() && s.dateFin < s.dateDebut)
        throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure ou égale à la date de début."));
    // 0 and 7 both name Sunday.
    static const QStringList jours{QStringLiteral("all"), "0", "1", "2", "3", "4", "5", "6", "7"};
    if (!s.jourSemaine.isEmpty() && !jours.contains(s.jourSemaine))
        throw ErreurMetier(QStringLiteral("Le jour de la semaine est invalide."));
    const QString mois = s.moisAnnee.trimmed();
    // Blank and "all" both pass as no restriction to one month; any other text must read as 1 to
    // 12.
    if (!mois.isEmpty() && mois != QStringLiteral("all")) {
        const qint64 m = lireEntier(mois);
        if (m < 1 || m > 12)
            throw ErreurMetier(QStringLiteral("Le mois est invalide."));
    }
    // The fixed two-digit HH:MM form makes the text comparison of the two times below correct:
    // "9:00" is refused, "09:00" accepted.
    static const QRegularExpression heure(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    if (!s.heureDebut.isEmpty() && !heure.match(s.heureDebut).hasMatch())
        throw ErreurMetier(QStringLiteral("L'heure de début doit être au format HH:MM."));
    if (!s.heureFin.isEmpty() && !heure.match(s.heureFin).hasMatch())
        throw ErreurMetier(QStringLiteral("L'heure de fin doit être au format HH:MM."));
    // The end must be strictly later on the same day, so a range over midnight such as 22:00 to
    // 02:00 is refused. One time alone is accepted.
    if (!s.heureDebut.isEmpty() && !s.heureFin.isEmpty() && s.heureFin <= s.heureDebut)
        throw ErreurMetier(QStringLiteral("L'heure de fin doit être postérieure à l'heure de début."));
    static const QStringList periodes{"tout", "jour", "semaine", "mois", "annee"};
    if (!periodes.contains(s.periodeFidelite))
        throw ErreurMetier(QStringLiteral("La période de fidélité est invalide."));
    if (s.modeFidelite != QStringLiteral("seuil") && s.modeFidelite != QStringLiteral("palier"))
        throw ErreurMetier(QStringLiteral("Le mode de fidélité est invalide."));
    if (s.typeReduction != QStringLiteral("fixe") && s.typeReduction != QStringLiteral("pourcentage"))
        throw ErreurMetier(QStringLiteral("Le type de réduction est invalide."));
    const QString& type = s.typePromotion;
    // The dereference relies on the mandatory flag: a blank field throws inside the reader, so an
    // optional that comes back holds a value.
    const double vr = *lireDecimalChamp(s.valeurReduction, QStringLiteral("La valeur de réduction"), true);
    const auto vmax = lireDecimalChamp(s.valeurReductionMax, QStringLiteral("La réduction maximale"));
    const auto sm = lireDecimalChamp(s.seuilMontant, QStringLiteral("Le seuil de montant"));
    const auto sq = lireEntierChamp(s.seuilQuantite, QStringLiteral("Le seuil de quantité"), false, 1);
    const auto qoff = lireEntierChamp(s.quantiteOfferte, QStringLiteral("La quantité offerte"), false, 1);
    const auto qreq = lireEntierChamp(s.quantiteRequise, QStringLiteral("La quantité requise"), false, 1);
    // For this type the target quantity and its special price define the offer, so both become
    // mandatory; for other types they stay optional but must still be well formed.
    const bool special = type == QStringLiteral("quantite_prix_special");
    const auto qcib = lireEntierChamp(s.quantiteCible, QStringLiteral("La quantité cible"), special, 1);
    const auto psc = lireDecimalChamp(s.prixSpecialCible, QStringLiteral("Le prix spécial cible"), special);
    // Both loyalty types need a purchase count of at least 1. Elsewhere the field may be blank,
    // and 0 is accepted.
    const bool fidele = type == QStringLiteral("client_fidele") || type == QStringLiteral("client_atteint_reduction");
    const auto achats = lireEntierChamp(s.achatsMin, QStringLiteral("Le nombre d'achats minimum"), fidele, fidele ? 1 : 0);
    if (type == QStringLiteral("achat_x_offert_y")) {
        if (!s.produitOffertId)
            throw ErreurMetier(QStringLiteral("Le produit offert est obligatoire pour ce type de promotion."));
        // The two quantities were read above as optional for all types; only this one needs both,
        // for instance 3 bought and 1 offered.
        if (!qreq)
            throw ErreurMetier(QStringLiteral("La quantité requise est obligatoire."));
        if (!qoff)
            throw ErreurMetier(QStringLiteral("La quantité offerte est obligatoire."));
    }
    if ((type == QStringLiteral("categorie_pourcentage") || type == QStringLiteral("categorie_montant")) && !s.categorieId)
        throw ErreurMetier(QStringLiteral("La catégorie est obligatoire pour ce type de promotion."));
    if (s.categorieId && req(QStringLiteral("SELECT id FROM categories WHERE id = :i"), {{"i", *s.categorieId}}).isEmpty())
        throw ErreurMetier(QStringLiteral("La catégorie est introuvable."));
    // Gathers the product ids from the offered product, the product lines and the condition lines
    // so one loop checks them all. An id given twice is simply looked up twice.
    QList<qint64> ids;
    if (s.produitOffertId)
        ids << *s.produitOffertId;
    for (const ProduitPromotion& p : s.produits)
        ids << p.produitId;
    for (const ConditionPromotion& c : s.conditions)
        if (c.produitId)
            ids << *c.produitId;
    for (qint64 id : ids)
        if (req(QStringLiteral("SELECT id FROM produits WHERE id = :i"), {{"i", id}}).isEmpty())
            throw ErreurMetier(QStringLiteral("Un produit est introuvable (n° ") + QString::number(id) + QStringLiteral(")."));
    for (const ProduitPromotion& p : s.produits) {
        if (p.quantiteRequise < 1)
            throw ErreurMetier(QStringLiteral("La quantité requise doit être supérieure ou égale à 1."));
        if (p.prixSpecial && *p.prixSpecial < 0)
            throw ErreurMetier(QStringLiteral("Le prix spécial doit être supérieur ou égal à 0."));
        if (p.typeProduit != QStringLiteral("principal") && p.typeProduit != QStringLiteral("offert")
            && p.typeProduit != QStringLiteral("combinaison"))
            throw ErreurMetier(QStringLiteral("Le type de produit est invalide."));
    }
    static const QStringList conditions{"seuil_client", "seuil_montant", "seuil_quantite", "combinaison",
                                        "categorie", "client_fidele", "jour_semaine", "heure_journee"};
    for (const ConditionPromotion& c : s.conditions) {
        if (!conditions.contains(c.type))
            throw ErreurMetier(QStringLiteral("Le type de condition est invalide."));
        if (c.valeur < 0)
            throw ErreurMetier(QStringLiteral("La valeur de la condition doit être supérieure ou égale à 0."));
        // A missing quantity is allowed on a condition; a quantity that is given must be at least
        // 1.
        if (c.quantite && *c.quantite < 1)
            throw ErreurMetier(QStringLiteral("La quantité doit être supérieure ou égale à 1."));
    }
    // Each key is a placeholder of colonnesValeurs, so a new column needs an entry in both places.
    // Absent values go in as NULL. The status, number and user are not here because creer and
    // modifier add them.
    return {{"titre", titre},
            {"type", type},
            {"descr", s.description.trimmed()},
            {"code", texteNul(code)},
            {"debut", texteNul(s.dateDebut)},
            {"fin", texteNul(s.dateFin)},
            {"jour", texteNul(s.jourSemaine)},
            {"mois", texteNul(mois)},
            {"hdeb", texteNul(s.heureDebut)},
            {"hfin", texteNul(s.heureFin)},
            {"perm", s.estPermanente},
            {"cat", ouNul(s.categorieId)},
            {"achats", ouNul(achats)},
            {"sq", ouNul(sq)},
            {"qoff", ouNul(qoff)},
            {"qreq", ouNul(qreq)},
            {"qcib", ouNul(qcib)},
            {"perfid", s.periodeFidelite},
            {"modefid", s.modeFidelite},
            {"tr", s.typeReduction},
            {"vr", vr},
            {"vmax", ouNul(vmax)},
            {"sm", ouNul(sm)},
            {"psc", ouNul(psc)},
            {"poff", ouNul(s.produitOffertId)}};
}

// Lets the form look for a conflict before saving. The answer may be outdated by the time of the
// save, which is why creer and modifier search again under the lock.
std::optional<ConflitPromotion> ServicePromotions::chercherConflitPeriode(const SaisiePromotion& s, std::optional<qint64> exclure)
{
    return conflit(s, exclure, surBase(base_));
}

// Finds an active, undeleted promotion of the same type with the same target whose period overlaps
// this one, and returns its title and number. What counts as the same target depends on the type:
// product and quantity, category, threshold or loyalty rule. The search depends on the caller
// holding the promotions lock if its answer must still be true at the write.
std::optional<ConflitPromotion> ServicePromotions::conflit(const SaisiePromotion& s, std::optional<qint64> exclure, const Requete& req)
{
    const QString& type = s.typePromotion;
    // exclure leaves out the promotion being edited or activated, which would otherwise conflict
    // with itself; NULL excludes nothing.
    const QString base = QStringLiteral("SELECT id, titre, numpromotion, est_permanente, date_debut, date_fin FROM promotions "
                                        "WHERE type_promotion = :type AND statut = 'actif' AND deleted_at IS NULL "
                                        "AND (:ex IS NULL OR id <> :ex) ");
    QVariantMap p{{"type", type}, {"ex", ouNul(exclure)}};
    // Applies the date test to rows that already share the target, and returns the first that
    // overlaps. The callers sort by id, so the oldest one is named.
    auto periode = [&](const Lignes& candidats) -> std::optional<ConflitPromotion> {
        const QString aujourdhui = dateDuJourIso();
        for (const Ligne& c : candidats) {
            const bool permanente = c.valeur(u"est_permanente") == QStringLiteral("1");
            const QString fin = c.texte(u"date_fin").section(u' ', 0, 0);
            // A promotion may still be marked active after its end date because marquerExpirees
            // has not run yet; it must not block a new one. With today at 2024-05-10, an end of
            // 2024-05-09 is skipped and one of 2024-05-10 is still compared.
            if (!permanente && !fin.isEmpty() && fin < aujourdhui)
                continue;
            if (periodesSeChevauchent(s.dateDebut, s.dateFin, s.estPermanente, c.texte(u"date_debut").section(u' ', 0, 0), fin, permanente))
                return ConflitPromotion{c.texte(u"titre"), c.texte(u"numpromotion")};
        }
        return std::nullopt;
    };
    static const QStringList parProduit{"quantite_prix_fixe", "lot_prix_fixe", "produit_achete_offert",
                                        "combinaison_articles", "categorie_pourcentage", "categorie_montant"};
    const bool categorie = type == QStringLiteral("categorie_pourcentage") || type == QStringLiteral("categorie_montant");
    // Types that list products are compared line by line, and this includes the category types
    // when they target chosen products. The first conflicting line ends the search.
    if (parProduit.contains(type) && !s.produits.isEmpty()) {
        for (const ProduitPromotion& l : s.produits) {
            // The same map is reused, so each turn overwrites the product and quantity. Both must
            // match: product 12 from 3 units does not conflict with product 12 from 2 units.
            p["pr"] = l.produitId;
            p["q"] = l.quantiteRequise;
            if (auto c = periode(req(base + QStringLiteral("AND id IN (SELECT promotion_id FROM promotion_produits WHERE produit_id = :pr "
                                                            "AND quantite_requise = :q) ORDER BY id"),
                                     p)))
                return c;
        }
        return std::nullopt;
    }
    QString condition;
    // Reached only when the category promotion names no product, so it covers the whole category.
    // It is compared only with others that also have no product line.
    if (categorie && s.categorieId) {
        condition = QStringLiteral("AND categorie_id = :v AND NOT EXISTS (SELECT 1 FROM promotion_produits pp WHERE pp.promotion_id = promotions.id)");
        p["v"] = *s.categorieId;
    } else if (type == QStringLiteral("quantite_prix_special")) {
        // The operator <=> treats two NULLs as equal, where = would match nothing, so two
        // promotions that both leave the field empty are seen as having the same target.
        condition = QStringLiteral("AND quantite_cible <=> :v");
        p["v"] = ouNul(lireEntierFacultatif(s.quantiteCible));
    } else if (type == QStringLiteral("achat_x_offert_y")) {
        condition = QStringLiteral("AND produit_offert_id <=> :v AND quantite_requise <=> :w");
        p["v"] = ouNul(s.produitOffertId);
        p["w"] = ouNul(lireEntierFacultatif(s.quantiteRequise));
    } else if (type == QStringLiteral("seuil_montant_reduction") || type == QStringLiteral("montant_atteint_reduction")) {
        condition = QStringLiteral("AND seuil_montant <=> :v");
        // This reader normalises typed text, so "1 000,50" is compared as 1000.5, but it throws on
        // a malformed amount; the integer reader in the neighbouring branches gives NULL instead.
        p["v"] = ouNul(lireDecimalChamp(s.seuilMontant, QStringLiteral("Le seuil de montant")));
    } else if (type == QStringLiteral("seuil_quantite_reduction")) {
        condition = QStringLiteral("AND seuil_quantite <=> :v");
        p["v"] = ouNul(lireEntierFacultatif(s.seuilQuantite));
    } else if (type == QStringLiteral("client_fidele") || type == QStringLiteral("client_atteint_reduction")) {
        // The three loyalty settings must all match: 10 purchases per month and 10 per year can
        // run side by side.
        condition = QStringLiteral("AND client_fidele_achats_min <=> :v AND periode_fidelite <=> :w AND mode_fidelite <=> :x");
        p["v"] = ouNul(lireEntierFacultatif(s.achatsMin));
        p["w"] = s.periodeFidelite;
        p["x"] = s.modeFidelite;
    } else {
        // A product type without product lines ends here, as does a category type without a
        // category: there is no target to compare.
        return std::nullopt;
    }
    return periode(req(base + condition + QStringLiteral(" ORDER BY id"), p));
}

// Inserts the product and condition lines without looking for existing ones, so modifier must
// empty both tables for this promotion first. It runs on the caller's transaction, so a failed
// line undoes the promotion row too.
void ServicePromotions::ecrireLignes(ConnexionTransaction& cx, qint64 id, const SaisiePromotion& s)
{
    for (const ProduitPromotion& p : s.produits)
        cx.executer(QStringLiteral("INSERT INTO promotion_produits (promotion_id, produit_id, quantite_requise, prix_special, type_produit, "
                                   "created_at, updated_at) VALUES (:i, :p, :q, :ps, :t, NOW(), NOW())"),
                    {{"i", id}, {"p", p.produitId}, {"q", p.quantiteRequise}, {"ps", ouNul(p.prixSpecial)}, {"t", p.typeProduit}});
    for (const ConditionPromotion& c : s.conditions)
        cx.executer(QStringLiteral("INSERT INTO promotion_conditions (promotion_id, condition_type, condition_value, operation, produit_id, "
                                   "quantite, created_at) VALUES (:i, :t, :v, :o, :p, :q, NOW())"),
                    {{"i", id}, {"t", c.type}, {"v", c.valeur}, {"o", c.operation}, {"p", ouNul(c.produitId)}, {"q", ouNul(c.quantite)}});
}

namespace {

// One assignment list serves both INSERT ... SET and UPDATE ... SET, so a creation and an edit
// write the same columns. Its placeholders must stay in step with the map that valider returns.
const QString colonnesValeurs = QStringLiteral(
    "titre = :titre, type_promotion = :type, description = :descr, code_promo = :code, date_debut = :debut, date_fin = :fin, "
    "jour_semaine = :jour, mois_annee = :mois, heure_debut = :hdeb, heure_fin = :hfin, est_permanente = :perm, categorie_id = :cat, "
    "client_fidele_achats_min = :achats, seuil_quantite = :sq, quantite_offerte = :qoff, quantite_requise = :qreq, "
    "quantite_cible = :qcib, periode_fidelite = :perfid, mode_fidelite = :modefid, type_reduction = :tr, valeur_reduction = :vr, "
    "valeur_reduction_max = :vmax, seuil_montant = :sm, prix_special_cible = :psc, produit_offert_id = :poff");

// The closing guillemet is added here, so debut must end with the opening one. fin is advice that
// begins with its own space, or an empty text.
QString messageConflit(const QString& debut, const ConflitPromotion& c, const QString& fin)
{
    return debut + c.titre + QStringLiteral(" » (") + c.numpromotion + QStringLiteral(") cible déjà la même chose sur une période qui chevauche.") + fin;
}

} // namespace

// Creates an active promotion and returns its number. The input is checked once before the
// transaction, to fail early and build the values, and again under the lock, where another save's
// promo code or promotion is visible.
QString ServicePromotions::creer(const SaisiePromotion& s)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("promotions.create"));
    QVariantMap v = validerSaisie(s);
    const QString code = QStringLiteral("Ce code promo est déjà utilisé.");
    // The duplicate handler surrounds the whole transaction, so a promo code clash found only at
    // the INSERT can be reported with the same message as the earlier check.
    return refuserDoublon(code, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // The counter row and the guard keep two saves apart: the conflict search sees the other's promotion.
            verrouillerPromotions(cx);
            // The query gives the highest number already used among values of the form PR plus
            // digits, and SUBSTRING from position 3 drops the "PR". It comes after the lock
            // because it concerns the same "promotion" counter.
            const qint64 n = prochainNumeroCatalogue(cx, QStringLiteral("promotion"),
                                                     QStringLiteral("SELECT COALESCE(MAX(CAST(SUBSTRING(numpromotion, 3) AS UNSIGNED)), 0) AS m "
                                                                    "FROM promotions WHERE numpromotion REGEXP '^PR[0-9]+$'"));
            // The returned map is ignored because v already holds the same values; only the checks
            // matter this time.
            valider(s, surConnexion(cx));
            if (const auto c = conflit(s, std::nullopt, surConnexion(cx)))
                throw ErreurMetier(messageConflit(QStringLiteral("Conflit de période : « "), *c,
                                                  QStringLiteral(" Changez le produit ou la quantité, ou décalez les dates.")));
            // Pads to eight digits, so 42 gives PR00000042. A longer number is kept whole and not
            // cut.
            const QString numero = QStringLiteral("PR") + QString::number(n).rightJustified(8, u'0');
            // The body may be replayed, and v lives outside it: insert replaces the earlier value
            // of a key, so a second run uses its own number and company code.
            v.insert("soc", parametre(codeSocieteCatalogue(cx, std::nullopt)));
            v.insert("num", numero);
            v.insert("u", acteur.id);
            const qint64 id = cx.executer(QStringLiteral("INSERT INTO promotions SET code_societe = :soc, numpromotion = :num, ") + colonnesValeurs
                                              + QStringLiteral(", statut = 'actif', createur = :u, created_at = NOW(), updated_at = NOW()"),
                                          v)
                                  .dernierIdInsere;
            // Needs the id of the row just inserted, hence its place after the INSERT.
            ecrireLignes(cx, id, s);
            journaliserAudit(cx, QStringLiteral("creation"), modulePromotions, acteur,
                             {modulePromotions, id, {}, {{"numpromotion", numero}, {"titre", v.value("titre")}, {"type", v.value("type")}}});
            return numero;
        });
    });
}

// Rewrites a promotion and replaces its product and condition lines. The order matters: lock, read
// the old row, check, update, then lines and audit. An exception at any step rolls back the whole
// edit.
void ServicePromotions::modifier(const SaisiePromotion& s)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("promotions.edit"));
    if (!s.id)
        throw ErreurMetier(promotionIntrouvable);
    QVariantMap v = validerSaisie(s);
    refuserDoublon(QStringLiteral("Ce code promo est déjà utilisé."), [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            verrouillerPromotions(cx);
            // The old title, type and status are read before the UPDATE because the audit entry
            // below records them as the former state. FOR UPDATE also keeps the row from being
            // changed or deleted meanwhile.
            const Lignes l = cx.executer(QStringLiteral("SELECT titre, type_promotion, statut FROM promotions WHERE id = :i AND "
                                                        "deleted_at IS NULL FOR UPDATE"),
                                         {{"i", *s.id}})
                                 .lignes;
            if (l.isEmpty())
                throw ErreurMetier(promotionIntrouvable);
            valider(s, surConnexion(cx));
            // An inactive promotion may overlap others, since conflit compares only with active
            // ones; the test comes when it is activated. Its own id is excluded.
            if (s.statut == QStringLiteral("actif"))
                if (const auto c = conflit(s, s.id, surConnexion(cx)))
                    throw ErreurMetier(messageConflit(QStringLiteral("Conflit de période : « "), *c, QString()));
            v.insert("statut", s.statut == QStringLiteral("inactif") ? QStringLiteral("inactif") : QStringLiteral("actif"));
            v.insert("u", acteur.id);
            v.insert("i", *s.id);
            cx.executer(QStringLiteral("UPDATE promotions SET ") + colonnesValeurs
                            + QStringLiteral(", statut = :statut, modificateur = :u, updated_at = NOW() WHERE id = :i"),
                        v);
            // The old lines are removed and the form's lines inserted afresh, so removed, changed
            // and added lines need no comparison. The lines get new ids, which therefore must not
            // be relied on elsewhere.
            cx.executer(QStringLiteral("DELETE FROM promotion_produits WHERE promotion_id = :i"), {{"i", *s.id}});
            cx.executer(QStringLiteral("DELETE FROM promotion_conditions WHERE promotion_id = :i"), {{"i", *s.id}});
            ecrireLignes(cx, *s.id, s);
            const Ligne& a = l.first();
            journaliserAudit(cx, QStringLiteral("modification"), modulePromotions, acteur,
                             {modulePromotions, *s.id,
                              {{"titre", a.texte(u"titre")}, {"type_promotion", a.texte(u"type_promotion")}, {"statut", a.texte(u"statut")}},
                              {{"titre", v.value("titre")}, {"type", v.value("type")}}});
        });
    });
}

// Switches between active and inactive and returns the new status. Only an activation searches for
// conflicts, because taking a promotion out of force cannot create one.
QString ServicePromotions::basculerStatut(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("promotions.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerPromotions(cx);
        const SaisiePromotion s = chargerSaisie(id);
        // Any status other than "actif" becomes active, so an expired promotion can be reactivated
        // this way; its dates are not changed.
        const QString statut = s.statut == QStringLiteral("actif") ? QStringLiteral("inactif") : QStringLiteral("actif");
        if (statut == QStringLiteral("actif"))
            if (const auto c = conflit(s, id, surConnexion(cx)))
                throw ErreurMetier(messageConflit(QStringLiteral("Activation impossible : « "), *c,
                                                  QStringLiteral(" Désactivez-la d'abord, ou décalez les dates.")));
        // The status written differs from the one loaded, so zero affected rows means that no
        // undeleted promotion with this id was there to update.
        if (cx.executer(QStringLiteral("UPDATE promotions SET statut = :s, modificateur = :u, updated_at = NOW() WHERE id = :i AND deleted_at IS NULL"),
                        {{"s", statut}, {"u", acteur.id}, {"i", id}})
                .lignesAffectees
            == 0)
            throw ErreurMetier(promotionIntrouvable);
        journaliserAudit(cx, QStringLiteral("statut_bascule"), modulePromotions, acteur, {modulePromotions, id, {}, {{"statut", statut}}});
        return statut;
    });
}

// Marks as expired the active promotions whose end date has passed and returns how many changed.
// It does not take the promotions lock, since it only takes promotions out of force. The
// comparison is not true for a NULL end date, so an open-ended promotion stays active.
int ServicePromotions::marquerExpirees()
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("promotions.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const qint64 n = cx.executer(QStringLiteral("UPDATE promotions SET statut = 'expire', updated_at = NOW() WHERE statut = 'actif' AND "
                                                    "est_permanente = 0 AND deleted_at IS NULL AND date_fin < NOW()"))
                             .lignesAffectees;
        // Nothing is logged when nothing changed, so repeated runs do not fill the audit. The
        // entry names no single record because one update may cover several promotions; it gives
        // the count.
        if (n > 0)
            journaliserAudit(cx, QStringLiteral("expirees_mises_a_jour"), modulePromotions, acteur, {std::nullopt, std::nullopt, {}, {{"nombre", n}}});
        return int(n);
    });
}

// Looks up active products by label or barcode for the form's product picker. At most 30 come
// back, in label order, so a broad search is cut short and the user must type more.
QList<QPair<qint64, QString>> ServicePromotions::rechercherProduits(const QString& texte)
{
    exigerDroit(droitsSaisie);
    QList<QPair<qint64, QString>> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM produits WHERE statut = 'ac' AND (libelle LIKE :q OR "
                                                       "codebarre LIKE :q) ORDER BY libelle LIMIT 30"),
                                        {{"q", motifContient(texte.trimmed())}}))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle")});
    return r;
}
