#include "till/services/moteur_promotions.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "till/services/stock_caisse.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

using LignePromo = MoteurPromotions::LignePromo;
using Promotion = MoteurPromotions::Promotion;
using Resultat = MoteurPromotions::Resultat;

bool vrai(const Ligne& l, QStringView c) { return l.texte(c) == QLatin1String("1"); }

// The active promotions not ended yet; those not started are kept, the clock of each pass sorts them.
const QString filtreActives = QStringLiteral(
    "deleted_at IS NULL AND statut = 'actif' AND (est_permanente = 1 OR date_fin IS NULL OR date_fin >= NOW())");

// Changes whenever a row of the promotion tables is added, removed or changed (modifie_le follows every update, direct
// SQL included); the same on every node of a cluster. No session variable: reading one would reset the connection.
const QString marqueurPromotions = QStringLiteral(
    "CONCAT_WS('|', DATABASE(), (SELECT CONCAT(COUNT(*), ':', BIT_XOR(CRC32(CONCAT(id, '|', modifie_le)))) "
    "FROM promotions), (SELECT CONCAT(COUNT(*), ':', BIT_XOR(CRC32(CONCAT(id, '|', modifie_le)))) FROM promotion_produits), "
    "(SELECT CONCAT(COUNT(*), ':', BIT_XOR(CRC32(CONCAT(id, '|', modifie_le)))) FROM promotion_conditions))");

// The promotions read for a sale (table and sale id), with the marker read in the same statement.
struct PromotionsGardees {
    QString marqueur;
    QList<Promotion> promotions;
    QList<qint64> produitsDonnes; // the products they give, read with the sale's lines
};
std::mutex verrouGardees;
QHash<QString, PromotionsGardees> promotionsGardees;
// Per line table, the products given at the last pass: read with the lines of a sale whose id is not known yet.
QHash<QString, QList<qint64>> derniersDonnes;
constexpr int maxVentesGardees = 64;

// A value of a JSON array built by the server, as the text a row would give; null stays null.
std::optional<QString> texteJson(const QJsonValue& v)
{
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(v.toDouble(), 'g', 17);
}

// The arrays of a JSON_ARRAYAGG in the order of their id at `rangId`: MySQL
// has no ORDER BY inside JSON_ARRAYAGG.
QList<QJsonArray> tableauxParId(const QString& texte, qsizetype rangId)
{
    QList<QJsonArray> r;
    for (const QJsonValue& v : QJsonDocument::fromJson(texte.toUtf8()).array())
        r << v.toArray();
    std::stable_sort(r.begin(), r.end(), [rangId](const QJsonArray& a, const QJsonArray& b) {
        return a.at(rangId).toDouble() < b.at(rangId).toDouble();
    });
    return r;
}

// Details written as JSON with their keys in a fixed order.
namespace json {
QString texte(const QString& t)
{
    const QByteArray a = QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}
QString texte(const std::optional<QString>& t) { return t ? texte(*t) : QStringLiteral("null"); }
QString decimal(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0.0");
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v)) + QStringLiteral(".0");
    return QString::number(v, 'g', 15);
}
QString entier(qint64 v) { return QString::number(v); }
QString entier(std::optional<qint64> v) { return v ? entier(*v) : QStringLiteral("null"); }
QString objet(std::initializer_list<std::pair<const char*, QString>> champs)
{
    QStringList l;
    for (const auto& [k, v] : champs)
        l << texte(QString::fromLatin1(k)) + u':' + v;
    return u'{' + l.join(u',') + u'}';
}
QString liste(const QStringList& elements) { return u'[' + elements.join(u',') + u']'; }
} // namespace json

struct Lot {
    qint64 lots = 0;
    qint64 reste = 0;
    double total = 0;
};

// Whole lots at the lot price, the rest at the normal price.
Lot calculerLot(double q, qint64 n, double prixLot, double prixNormal)
{
    Lot r;
    r.lots = static_cast<qint64>(std::floor(q / static_cast<double>(n)));
    r.reste = std::llround(q) % n;
    if (r.reste < 0)
        r.reste += n;
    r.total = static_cast<double>(r.lots) * prixLot + static_cast<double>(r.reste) * prixNormal;
    return r;
}

double totalLignesOrdinaires(const QList<LignePromo>& lignes)
{
    double t = 0;
    for (const LignePromo& l : lignes)
        if (l.estOrdinaire())
            t += l.totalGeneral;
    return t;
}

std::pair<double, double> repartirHtTva(const QList<LignePromo>& lignes, double montant)
{
    double t = 0;
    double h = 0;
    for (const LignePromo& l : lignes)
        if (l.estOrdinaire()) {
            t += l.totalGeneral;
            h += l.prixVenteHT * l.quantite;
        }
    if (t <= 0)
        return {montant, 0};
    const double ht = h / t * montant;
    return {ht, montant - ht};
}

double montantReduction(const Promotion& p, double base)
{
    const double v = lireDecimal(p.ligne.texte(u"valeur_reduction"));
    return p.ligne.texte(u"type_reduction") == QLatin1String("pourcentage") ? base * v / 100 : v;
}

double plafonnerReduction(const Promotion& p, double montant)
{
    const auto max = decimalOuNull(p.ligne.valeur(u"valeur_reduction_max"));
    return max && *max > 0 && montant > *max ? *max : montant;
}

// A line as read by chargerLignes, its columns under l_.
LignePromo versLigne(const Ligne& r)
{
    LignePromo l;
    l.id = lireEntier(r.texte(u"l_id"));
    l.produitId = entierOuNull(r.valeur(u"l_produit_id"));
    l.categorieId = entierOuNull(r.valeur(u"l_categorie_id"));
    l.quantite = lireDecimal(r.texte(u"l_quantite"));
    l.prixUnitaire = lireDecimal(r.texte(u"l_prix_unitaire"));
    l.prixVenteHT = lireDecimal(r.texte(u"l_prix_ht"));
    l.totalGeneral = lireDecimal(r.texte(u"l_total"));
    l.supplement = lireDecimal(r.texte(u"l_supplement"));
    l.estNegocie = vrai(r, u"l_negocie");
    l.offerte = vrai(r, u"l_offerte");
    l.reduction = vrai(r, u"l_reduction");
    l.prixFixe = vrai(r, u"l_prix_fixe");
    l.regleId = entierOuNull(r.valeur(u"l_regle"));
    l.surchargeId = entierOuNull(r.valeur(u"l_surcharge"));
    l.promotionId = entierOuNull(r.valeur(u"l_promotion"));
    l.prixOriginal = decimalOuNull(r.valeur(u"l_prix_original"));
    l.prixRegle = r.valeur(u"x_prix_regle");
    l.typeSurcharge = r.texte(u"x_type_surcharge");
    l.valeurSurcharge = r.valeur(u"x_valeur_surcharge");
    l.prixUnitaireLu = l.prixUnitaire;
    l.prixVenteHTLu = l.prixVenteHT;
    l.totalGeneralLu = l.totalGeneral;
    l.prixFixeLu = l.prixFixe;
    l.promotionIdLu = l.promotionId;
    l.prixOriginalLu = l.prixOriginal;
    l.prixVenteTTCLu = decimalOuNull(r.valeur(u"l_prix_ttc"));
    l.valeurTVALu = decimalOuNull(r.valeur(u"l_tva"));
    l.utilisateurLu = entierOuNull(r.valeur(u"l_utilisateur"));
    return l;
}

// A promotion date as "yyyy-MM-dd HH:mm:ss"; a date alone is midnight.
QString instant(const QString& t)
{
    const QString s = t.trimmed();
    QDateTime d = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw ErreurMetier(QStringLiteral("Date de promotion illisible : ") + t);
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString heure(const QString& t) { return t.size() == 5 ? t + QStringLiteral(":00") : t; }

// Whole-number setting; "all", empty and null mean no restriction.
std::optional<int> restriction(const Ligne& p, QStringView c)
{
    const QString v = p.texte(c).trimmed();
    if (v.isEmpty() || v == QLatin1String("all"))
        return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : -1;
}

// In force at `maintenant` ("yyyy-MM-dd HH:mm:ss"): permanent, or between its dates.
bool enVigueur(const Ligne& p, const QString& maintenant)
{
    if (vrai(p, u"est_permanente"))
        return true;
    if (!p.estNul(u"date_debut") && maintenant < instant(p.texte(u"date_debut")))
        return false;
    return p.estNul(u"date_fin") || maintenant <= instant(p.texte(u"date_fin"));
}

} // namespace

MoteurPromotions::MoteurPromotions(ConnexionTransaction& cx, qint64 utilisateurId, const QString& tableLignes)
    : cx_(cx), utilisateurId_(utilisateurId),
      table_(tableLignes == QLatin1String("caisse_resto_temps") ? QStringLiteral("caisse_resto_temps")
                                                                : QStringLiteral("ventedetailtemps"))
{
}

QList<Ligne> MoteurPromotions::executer(const QString& sql, const QVariantMap& p) { return cx_.executer(sql, p).lignes; }

QString MoteurPromotions::requeteLignes(qint64 venteId, const QString& vente) const
{
    // Complement supplements are part of a line's total; the engine keeps them when it re-prices.
    const QString supplement =
        table_ == QLatin1String("ventedetailtemps")
            ? QStringLiteral("(SELECT COALESCE(SUM(c.prix_fige * c.quantite), 0) FROM ventedetailtemp_complements c "
                             "WHERE c.ventedetailtemp_id = t.id)")
            : QStringLiteral("(SELECT COALESCE(SUM(c.prix_fige * c.quantite), 0) FROM caisse_resto_temp_complements c "
                             "WHERE c.caisse_resto_temps_id = t.id)");
    // Each line comes with its product's columns; the first also brings the pass's clock, the sale's customer, its
    // application rows, the promotions' marker, the default VAT rate and the store's stock switch.
    const QStringList colonnes{
        QStringLiteral("0 AS l_rang"), QStringLiteral("t.id AS l_id"), QStringLiteral("t.vente_id AS l_vente"), QStringLiteral("t.produit_id AS l_produit_id"),
        QStringLiteral("t.categorie_id AS l_categorie_id"), QStringLiteral("t.quantiteVendue AS l_quantite"),
        QStringLiteral("t.prixUnitaire AS l_prix_unitaire"), QStringLiteral("t.prixVenteHT AS l_prix_ht"),
        QStringLiteral("t.prixVenteTTC AS l_prix_ttc"), QStringLiteral("t.valeurTVA AS l_tva"),
        QStringLiteral("t.totalGeneral AS l_total"), QStringLiteral("t.est_negocie AS l_negocie"),
        QStringLiteral("t.promotion_offerte AS l_offerte"), QStringLiteral("t.promotion_reduction AS l_reduction"),
        QStringLiteral("t.promotion_prix_fixe AS l_prix_fixe"), QStringLiteral("t.regle_prix_appliquee_id AS l_regle"),
        QStringLiteral("t.surcharge_contexte_appliquee_id AS l_surcharge"), QStringLiteral("t.promotion_id AS l_promotion"),
        QStringLiteral("t.prix_original AS l_prix_original"), QStringLiteral("t.user_id AS l_utilisateur"),
        supplement + QStringLiteral(" AS l_supplement"),
        QStringLiteral("r.prix AS x_prix_regle"), QStringLiteral("s.type_valeur AS x_type_surcharge"),
        QStringLiteral("s.valeur AS x_valeur_surcharge"),
        QStringLiteral("DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s') AS h_n"), QStringLiteral("DAYOFWEEK(NOW()) - 1 AS h_j"),
        QStringLiteral("MONTH(NOW()) AS h_m"), QStringLiteral("DATE_FORMAT(NOW(), '%H:%i:%s') AS h_t"),
        QStringLiteral("v.client_id AS h_c"), QStringLiteral("cl.categorie_tarifaire_client_id AS h_cat"),
        QStringLiteral("(SELECT JSON_ARRAYAGG(JSON_ARRAY(a.id, a.promotion_id, a.user_id, a.montant_reduction, "
                       "a.code_promo_utilise, MD5(a.details))) FROM promotion_applications a WHERE a.vente_id = %1) "
                       "AS h_applications").arg(vente),
        marqueurPromotions + QStringLiteral(" AS h_promotions"),
        QStringLiteral("(SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' LIMIT 1) AS x_tva_defaut"),
        QStringLiteral("(SELECT gestionStock FROM magasins ORDER BY statut = 'ac' DESC, id LIMIT 1) AS x_gestion")};
    QString sql = QStringLiteral("SELECT p.*, %1 FROM `%2` t LEFT JOIN ventes v ON v.id = t.vente_id LEFT JOIN clients cl ON cl.id = "
                                 "v.client_id LEFT JOIN produits p ON p.id = t.produit_id LEFT JOIN regles_prix r ON r.id = "
                                 "t.regle_prix_appliquee_id LEFT JOIN surcharges_contexte_vente s ON s.id = "
                                 "t.surcharge_contexte_appliquee_id WHERE t.vente_id = %3 AND t.statut = 'encours'")
                      .arg(colonnes.join(QStringLiteral(", ")), table_, vente);
    // The products the sale's promotions gave at its last pass, as further rows.
    QList<qint64> donnes;
    {
        std::lock_guard<std::mutex> v(verrouGardees);
        const auto g = promotionsGardees.constFind(table_ + u'/' + QString::number(venteId));
        if (g != promotionsGardees.cend())
            donnes = g->produitsDonnes;
        else if (venteId == 0)
            donnes = derniersDonnes.value(table_);
    }
    if (!donnes.isEmpty()) {
        QStringList ids;
        for (const qint64 id : std::as_const(donnes))
            ids << QString::number(id);
        QStringList vides(colonnes.size() - 1, QStringLiteral("NULL"));
        sql += QStringLiteral(" UNION ALL SELECT p.*, 1, %1 FROM produits p WHERE p.id IN (%2)").arg(vides.join(u','), ids.join(u','));
    }
    return sql;
}

QList<LignePromo> MoteurPromotions::chargerLignes(qint64 venteId)
{
    // Sorted here: a sort on the server would go through a temporary table, the rows holding texts.
    const Lignes lues = lignesLues_ ? *std::exchange(lignesLues_, std::nullopt) : executer(requeteLignes(venteId), {{"v", venteId}});
    QList<LignePromo> r;
    const Ligne* premiere = nullptr;
    for (const Ligne& l : lues) {
        if (const auto p = entierOuNull(l.valeur(u"id")))
            cacheProduits_.insert(*p, l);
        if (l.texte(u"l_rang") == QLatin1String("0")) {
            r << versLigne(l);
            premiere = &l;
        }
    }
    if (const auto e = std::exchange(ligneEcrite_, std::nullopt))
        appliquerLigneEcrite(r, *e);
    std::sort(r.begin(), r.end(), [](const LignePromo& a, const LignePromo& b) { return a.id < b.id; });
    applicationsLues_.clear();
    marqueurPromotions_.clear();
    if (!premiere)
        return r;
    horloge_ = *premiere;
    marqueurPromotions_ = premiere->texte(u"h_promotions");
    if (!tauxDefaut_)
        tauxDefaut_ = decimalOuNull(premiere->valeur(u"x_tva_defaut")).value_or(18);
    if (!gestionMagasin_)
        gestionMagasin_ = premiere->estNul(u"x_gestion") || premiere->texte(u"x_gestion") == u"1";
    for (const QJsonArray& a : tableauxParId(premiere->texte(u"h_applications"), 0)) {
        applicationsLues_.append({lireEntier(texteJson(a.at(0))), lireEntier(texteJson(a.at(1))), entierOuNull(texteJson(a.at(2))),
                                  lireDecimal(texteJson(a.at(3))), texteJson(a.at(4)), texteJson(a.at(5)).value_or(QString())});
    }
    return r;
}

QList<Promotion> MoteurPromotions::chargerPromotionsActives(QString* marqueur)
{
    // Each promotion with its products and conditions, and the tables' marker, in one read.
    QList<Promotion> r;
    const Lignes lues = executer(QStringLiteral("SELECT p.*, (SELECT JSON_ARRAYAGG(JSON_ARRAY(pp.produit_id, pp.quantite_requise, "
                                                "pp.prix_special, pp.type_produit, pp.id)) FROM promotion_produits pp "
                                                "WHERE pp.promotion_id = p.id) AS x_produits, (SELECT JSON_ARRAYAGG(JSON_ARRAY("
                                                "c.condition_type, c.condition_value, c.produit_id, c.quantite, c.id)) FROM "
                                                "promotion_conditions c WHERE c.promotion_id = p.id) AS x_conditions, m.marqueur AS "
                                                "x_marqueur FROM (SELECT ")
                                 + marqueurPromotions + QStringLiteral(" AS marqueur) m LEFT JOIN promotions p ON ")
                                 + filtreActives + QStringLiteral(" ORDER BY p.id"));
    if (marqueur && !lues.isEmpty())
        *marqueur = lues.first().texte(u"x_marqueur");
    for (const Ligne& l : lues) {
        if (l.estNul(u"id"))
            continue;
        Promotion p{l, {}, {}};
        for (const QJsonArray& a : tableauxParId(l.texte(u"x_produits"), 4)) {
            Entree e;
            e.produitId = lireEntier(texteJson(a.at(0)).value_or(QString()));
            e.quantiteRequise = entierOuNull(texteJson(a.at(1))).value_or(1);
            if (const auto prix = texteJson(a.at(2)))
                e.prixSpecial = lireDecimal(*prix);
            e.role = texteJson(a.at(3)).value_or(QStringLiteral("principal"));
            p.produits << e;
        }
        for (const QJsonArray& a : tableauxParId(l.texte(u"x_conditions"), 4)) {
            p.conditions << Condition{texteJson(a.at(0)).value_or(QString()), texteJson(a.at(1)).value_or(QString()),
                                      texteJson(a.at(2)), texteJson(a.at(3)).value_or(QString())};
        }
        r << p;
    }
    return r;
}

QList<Promotion> MoteurPromotions::promotionsActives(qint64 venteId)
{
    const QString cle = table_ + u'/' + QString::number(venteId);
    std::optional<QList<Promotion>> toutes;
    if (!marqueurPromotions_.isEmpty()) {
        std::lock_guard<std::mutex> v(verrouGardees);
        const auto g = promotionsGardees.constFind(cle);
        if (g != promotionsGardees.cend() && g->marqueur == marqueurPromotions_)
            toutes = g->promotions;
    }
    if (!toutes) {
        QString marqueur;
        toutes = chargerPromotionsActives(&marqueur);
        PromotionsGardees g{marqueur, *toutes, {}};
        for (const Promotion& p : std::as_const(*toutes)) {
            if (const auto o = entierOuNull(p.ligne.valeur(u"produit_offert_id")))
                g.produitsDonnes << *o;
            for (const Entree& e : p.produits)
                if (e.role == QLatin1String("offert"))
                    g.produitsDonnes << e.produitId;
        }
        std::sort(g.produitsDonnes.begin(), g.produitsDonnes.end());
        g.produitsDonnes.erase(std::unique(g.produitsDonnes.begin(), g.produitsDonnes.end()), g.produitsDonnes.end());
        std::lock_guard<std::mutex> v(verrouGardees);
        if (promotionsGardees.size() >= maxVentesGardees && !promotionsGardees.contains(cle))
            promotionsGardees.clear();
        derniersDonnes.insert(table_, g.produitsDonnes);
        promotionsGardees.insert(cle, std::move(g));
    }
    // One clock, the database's, read with the lines.
    const QString maintenant = horloge_ ? horloge_->texte(u"h_n") : QString();
    QList<Promotion> r;
    for (const Promotion& p : std::as_const(*toutes))
        if (enVigueur(p.ligne, maintenant))
            r << p;
    return r;
}

int MoteurPromotions::appliquer(qint64 venteId, bool totaux, bool valider, const QList<std::pair<QString, QVariantMap>>& avant)
{
    if (!avant.isEmpty()) {
        QList<std::pair<QString, QVariantMap>> suite = avant;
        suite.append({requeteLignes(venteId), {{"v", venteId}}});
        lignesLues_ = cx_.executerEnSuite(suite).last().lignes;
    }
    valider_ = valider && totaux;
    dansPasse_ = true;
    pointPose_ = false;
    envoiTente_ = false;
    std::exception_ptr echec;
    try {
        totauxDifferes_ = false;
        const int n = appliquerToutes(venteId);
        dansPasse_ = false;
        // The totals are written outside the savepoint: the same statement whether the pass succeeds or not.
        if (totaux || totauxDifferes_)
            recalculerTotauxVente(venteId);
        appelantDiffere_ = false;
        return n;
    } catch (const ErreurBaseDonnees& e) {
        dansPasse_ = false;
        if (e.transactionTerminee()) {
            appelantDiffere_ = false;
            throw;
        }
        echec = std::current_exception();
    } catch (const std::exception&) {
        dansPasse_ = false;
        echec = std::current_exception();
    }
    if (std::exchange(appelantDiffere_, false)) {
        if (envoiTente_) {
            // The savepoint follows the caller's writes: without it, the failure may be theirs.
            if (!pointPose_)
                std::rethrow_exception(echec);
        } else {
            // Nothing sent yet: the caller's writes go without the pass's.
            ecrituresDifferees_.resize(ecrituresAppelant_);
            pointPose_ = false;
        }
    }
    // Lines and totals go back to what they were before the pass.
    if (pointPose_)
        cx_.executer(QStringLiteral("ROLLBACK TO SAVEPOINT promotions"));
    if (totaux)
        recalculerTotauxVente(venteId);
    return 0;
}

std::optional<int> MoteurPromotions::appliquerSurLignesLues(qint64 venteId, const Lignes& lues,
                                                           const QList<std::pair<QString, QVariantMap>>& ecritures,
                                                           const LigneEcrite& ecrite)
{
    bool ligneLue = false;
    bool produitLu = false;
    for (const Ligne& l : lues) {
        if (l.texte(u"l_rang") != QLatin1String("0"))
            continue;
        produitLu = true;
        if (lireEntier(l.texte(u"l_vente")) != venteId)
            return std::nullopt;
        if (ecrite.id != 0 && lireEntier(l.texte(u"l_id")) == ecrite.id) {
            // Only a product line: a free or reduction line keeps columns the write changes and this one does not.
            if (vrai(l, u"l_offerte") || vrai(l, u"l_reduction"))
                return std::nullopt;
            ligneLue = true;
            // A rule or surcharge other than the one read: its price did not come with the line.
            if (ecrite.resolutionEcrite && (ecrite.regleId || ecrite.surchargeId)
                && (entierOuNull(l.valeur(u"l_regle")) != ecrite.regleId
                    || entierOuNull(l.valeur(u"l_surcharge")) != ecrite.surchargeId))
                return std::nullopt;
        }
    }
    // The clock comes with the first line read.
    if (!produitLu)
        return std::nullopt;
    if (ecrite.id == 0 ? (!ecrite.produit || !ecrite.prixUnitaire || !ecrite.prixVenteHT || ecrite.regleId || ecrite.surchargeId)
                       : !ligneLue)
        return std::nullopt;
    lignesLues_ = lues;
    ligneEcrite_ = ecrite;
    ecrituresDifferees_ = ecritures;
    ecrituresAppelant_ = ecritures.size();
    appelantDiffere_ = true;
    return appliquer(venteId, true, true);
}

void MoteurPromotions::appliquerLigneEcrite(QList<LignePromo>& lignes, const LigneEcrite& e)
{
    if (e.id == 0) {
        LignePromo n;
        n.id = ligneAInserer;
        n.produitId = e.produitId;
        n.categorieId = e.categorieId;
        n.utilisateurLu = utilisateurId_;
        n.prixVenteTTCLu = e.prixUnitaire;
        if (e.produitId && !cacheProduits_.contains(*e.produitId))
            cacheProduits_.insert(*e.produitId, *e.produit);
        lignes << n;
    }
    for (LignePromo& l : lignes) {
        if (l.id != (e.id == 0 ? ligneAInserer : e.id))
            continue;
        l.quantite = e.quantite;
        if (e.prixUnitaire)
            l.prixUnitaire = *e.prixUnitaire;
        if (e.prixVenteHT)
            l.prixVenteHT = *e.prixVenteHT;
        l.totalGeneral = e.totalSansSupplement + l.supplement;
        if (e.resolutionEcrite) {
            l.regleId = e.regleId;
            l.surchargeId = e.surchargeId;
        }
        l.prixUnitaireLu = l.prixUnitaire;
        l.prixVenteHTLu = l.prixVenteHT;
        l.totalGeneralLu = l.totalGeneral;
    }
}

int MoteurPromotions::appliquerToutes(qint64 venteId)
{
    const QList<LignePromo> toutes = chargerLignes(venteId);
    if (toutes.isEmpty())
        return 0;
    const QList<Promotion> promotions = promotionsActives(venteId);
    QList<LignePromo> lignes = *retirerPromotions(toutes, promotions);
    int n = 0;
    for (const Promotion& p : promotions) {
        const auto r = appliquerPromotion(p, venteId, lignes);
        if (!r)
            continue;
        enregistrerApplication(p, venteId, *r);
        ++n;
    }
    plafonnerReductions(venteId, lignes);
    ecrirePasse(venteId, lignes);
    recalculerTotauxVente(venteId);
    return n;
}

ResultatCodePromo MoteurPromotions::appliquerCode(qint64 venteId, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return {QStringLiteral("Veuillez saisir un code promo"), false, 0};
    const QList<LignePromo> toutes = chargerLignes(venteId);
    if (toutes.isEmpty())
        return {QStringLiteral("Le panier est vide"), false, 0};
    const QList<Promotion> promotions = promotionsActives(venteId);
    const Promotion* choisie = nullptr;
    for (const Promotion& p : promotions)
        if (p.ligne.texte(u"code_promo").compare(c, Qt::CaseInsensitive) == 0) {
            choisie = &p;
            break;
        }
    if (!choisie)
        return {QStringLiteral("Code promo invalide ou expiré"), false, 0};
    QList<LignePromo> lignes = retirerPromotions(toutes, promotions).value_or(QList<LignePromo>());
    const auto r = appliquerPromotion(*choisie, venteId, lignes);
    if (!r) {
        appliquerToutes(venteId);
        return {QStringLiteral("Cette promotion ne peut pas être appliquée à ce panier"), false, 0};
    }
    enregistrerApplication(*choisie, venteId, *r);
    plafonnerReductions(venteId, lignes);
    ecrirePasse(venteId, lignes);
    recalculerTotauxVente(venteId);
    return {QStringLiteral("Promotion '%1' appliquée avec succès !").arg(choisie->ligne.texte(u"titre")), true, r->montant};
}

void MoteurPromotions::enregistrerApplication(const Promotion& p, qint64, const Resultat& r)
{
    applications_.append({lireEntier(p.ligne.texte(u"id")),
                          p.ligne.estNul(u"code_promo") ? QVariant() : QVariant(p.ligne.texte(u"code_promo")), r});
}

std::optional<Resultat> MoteurPromotions::appliquerPromotion(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes)
{
    if (!estEligible(p, venteId, lignes))
        return std::nullopt;
    const QString t = p.ligne.texte(u"type_promotion");
    if (t == QLatin1String("quantite_prix_fixe") || t == QLatin1String("lot_prix_fixe"))
        return appliquerPrixLot(p, lignes, t == QLatin1String("quantite_prix_fixe"));
    if (t == QLatin1String("quantite_prix_special"))
        return appliquerQuantitePrixSpecial(p, lignes);
    if (t == QLatin1String("categorie_pourcentage") || t == QLatin1String("categorie_montant"))
        return appliquerCategorie(p, lignes, t == QLatin1String("categorie_pourcentage"));
    if (t == QLatin1String("produit_achete_offert"))
        return appliquerProduitAcheteOffert(p, venteId, lignes);
    if (t == QLatin1String("achat_x_offert_y"))
        return appliquerAchatXOffertY(p, venteId, lignes);
    static const QSet<QString> reductions{QStringLiteral("montant_atteint_reduction"), QStringLiteral("seuil_montant_reduction"),
                                          QStringLiteral("seuil_quantite_reduction"),  QStringLiteral("client_fidele"),
                                          QStringLiteral("client_atteint_reduction"),  QStringLiteral("combinaison_articles")};
    if (reductions.contains(t))
        return appliquerReductionGlobale(p, venteId, lignes);
    return std::nullopt;
}

bool MoteurPromotions::estEligible(const Promotion& promotion, qint64, const QList<LignePromo>& lignes)
{
    const Ligne& p = promotion.ligne;
    // The clock and the sale's customer came with the lines; the promotion's dates were checked on them.
    const Ligne& h = *horloge_;
    // Weekday 0 is Sunday; 7 is read as Sunday too.
    if (auto j = restriction(p, u"jour_semaine")) {
        if (*j == 7)
            j = 0;
        if (*j != lireEntier(h.texte(u"h_j")))
            return false;
    }
    if (const auto m = restriction(p, u"mois_annee"); m && *m != lireEntier(h.texte(u"h_m")))
        return false;
    if (!p.estNul(u"heure_debut") && !p.estNul(u"heure_fin")) {
        const QString t = h.texte(u"h_t");
        if (t < heure(p.texte(u"heure_debut")) || t > heure(p.texte(u"heure_fin")))
            return false;
    }
    const auto client = entierOuNull(h.valeur(u"h_c"));
    // The customer's own category; an anonymous sale is not in any.
    if (const auto cat = entierOuNull(p.valeur(u"categorie_client_id")); cat && *cat > 0)
        if (!client || entierOuNull(h.valeur(u"h_cat")) != cat)
            return false;
    if (const auto x = entierOuNull(p.valeur(u"client_fidele_achats_min")); x && *x > 0 && client) {
        const QString periode = p.texte(u"periode_fidelite");
        QString filtre;
        if (periode == QLatin1String("jour"))
            filtre = QStringLiteral(" AND DATE(created_at) = CURDATE()");
        else if (periode == QLatin1String("semaine"))
            filtre = QStringLiteral(" AND YEARWEEK(created_at, 1) = YEARWEEK(CURDATE(), 1)");
        else if (periode == QLatin1String("mois"))
            filtre = QStringLiteral(" AND MONTH(created_at) = MONTH(CURDATE()) AND YEAR(created_at) = YEAR(CURDATE())");
        else if (periode == QLatin1String("annee"))
            filtre = QStringLiteral(" AND YEAR(created_at) = YEAR(CURDATE())");
        const qint64 n = lireEntier(executer(QStringLiteral("SELECT COUNT(*) AS n FROM ventes WHERE client_id = :c AND "
                                                            "statut = 'valide' AND deleted_at IS NULL")
                                                 + filtre,
                                             {{"c", *client}})
                                        .first()
                                        .texte(u"n"));
        const bool ok = p.texte(u"mode_fidelite") == QLatin1String("palier") ? (n + 1) % *x == 0 : n >= *x;
        if (!ok)
            return false;
    }
    // Paying lines: every line but free and reduction lines, as the pass left them.
    double montant = 0;
    double quantite = 0;
    QHash<qint64, double> parProduit;
    for (const LignePromo& l : lignes) {
        if (l.offerte || l.reduction)
            continue;
        montant += l.totalGeneral;
        quantite += l.quantite;
        if (l.produitId)
            parProduit[*l.produitId] += l.quantite;
    }
    if (const auto s = decimalOuNull(p.valeur(u"seuil_montant")); s && *s != 0 && montant < *s)
        return false;
    if (const auto s = entierOuNull(p.valeur(u"seuil_quantite")); s && *s != 0 && quantite < static_cast<double>(*s))
        return false;
    for (const Condition& c : promotion.conditions) {
        const QString& type = c.type;
        const double v = lireDecimal(c.valeur);
        if (type == QLatin1String("seuil_client")) {
            if (v > 1)
                return false;
        } else if (type == QLatin1String("seuil_montant")) {
            if (montant < v)
                return false;
        } else if (type == QLatin1String("seuil_quantite")) {
            if (quantite < v)
                return false;
        } else if (type == QLatin1String("combinaison")) {
            const auto pid = entierOuNull(c.produitId);
            if (pid && parProduit.value(*pid) < lireDecimal(c.quantite))
                return false;
        } else if (type == QLatin1String("categorie")) {
            const auto pid = entierOuNull(c.produitId);
            const Ligne* produit = pid ? lireProduit(pid) : nullptr;
            if (produit && entierOuNull(produit->valeur(u"categorie_id")) != std::optional<qint64>(static_cast<qint64>(v)))
                return false;
        }
    }
    return true;
}

std::optional<QList<LignePromo>> MoteurPromotions::retirerPromotions(const QList<LignePromo>& toutes,
                                                                     const QList<Promotion>& promotions)
{
    if (toutes.isEmpty())
        return std::nullopt;
    lignesOffertes_.clear();
    reductions_.clear();
    nouvelles_.clear();
    applications_.clear();
    anciennes_.clear();
    // The reduction and free lines are made again in memory; what is stored is kept to be compared at the end.
    QList<LignePromo> lignes;
    for (const LignePromo& l : toutes)
        if (!l.offerte && !l.reduction)
            lignes << l;
        else
            anciennes_ << l;
    // The products the promotions give that did not come with the lines.
    QList<LignePromo> aLire;
    for (const Promotion& p : promotions) {
        if (const auto o = entierOuNull(p.ligne.valeur(u"produit_offert_id")))
            aLire.append(LignePromo{.produitId = *o});
        for (const Entree& e : p.produits)
            if (e.role == QLatin1String("offert"))
                aLire.append(LignePromo{.produitId = e.produitId});
    }
    prechargerProduits(aLire);
    for (LignePromo& l : lignes) {
        const Ligne* produit = lireProduit(l.produitId);
        if (!produit)
            continue;
        if (l.estNegocie) {
            if (l.prixFixe || l.promotionId)
                appliquerPrixLigne(l, produit, l.prixUnitaire, l.totalGeneral - l.supplement);
            continue;
        }
        // Back to the price the cart resolved: rule, else context surcharge, else catalogue.
        double prix = 0;
        const double catalogue = lireDecimal(produit->texte(u"prixdeventettc"));
        // The rule's price and the surcharge came with the line; one gone since leaves the line as it is.
        if (l.regleId) {
            if (!l.prixRegle)
                continue;
            prix = lireDecimal(*l.prixRegle);
        } else if (l.surchargeId) {
            if (!l.valeurSurcharge)
                continue;
            const double v = lireDecimal(*l.valeurSurcharge);
            prix = arrondirCentimes(l.typeSurcharge == QLatin1String("pourcentage") ? catalogue * (1 + v / 100) : catalogue + v);
        } else {
            prix = catalogue;
        }
        if (prix <= 0 || (!l.prixFixe && !l.promotionId && std::fabs(l.prixUnitaire - prix) < 0.00005))
            continue;
        appliquerPrixLigne(l, produit, prix, l.quantite * prix);
    }
    return lignes;
}

namespace {
bool differe(double a, double b, double ecart = 0.00005) { return std::fabs(a - b) >= ecart; }
bool differe(std::optional<double> a, std::optional<double> b) { return a.has_value() != b.has_value() || (a && differe(*a, *b)); }

// What one UPDATE sets on the rows `ids` of a table: each column by a CASE on the id, the rows not named keeping theirs.
class EcritureParCas {
public:
    // `nom`: the parameters' prefix, one per table of a statement.
    explicit EcritureParCas(QChar nom) : nom_(nom) {}
    void poser(qint64 id, const char* colonne, const QVariant& v)
    {
        if (!ids_.contains(id))
            ids_ << id;
        const QString c = QString::fromLatin1(colonne);
        if (!colonnes_.contains(c))
            colonnes_ << c;
        valeurs_[c].append({id, v});
    }
    // The column set to the server's NOW().
    void maintenant(qint64 id, const char* colonne)
    {
        poser(id, colonne, QVariant());
        horodates_[QString::fromLatin1(colonne)] << id;
    }
    bool estVide() const { return ids_.isEmpty(); }
    // "a.col = CASE a.id … END, …" for the table named `alias` in the statement.
    QString ensembles(const QString& alias, QVariantMap& p) const
    {
        QStringList sets;
        int k = 0;
        for (const QString& c : colonnes_) {
            QStringList cas;
            for (const auto& [id, v] : valeurs_.value(c)) {
                const QString n = nom_ + QString::number(k++);
                if (horodates_.value(c).contains(id)) {
                    cas << QStringLiteral("WHEN %1 THEN NOW()").arg(id);
                } else {
                    p.insert(n, v);
                    cas << QStringLiteral("WHEN %1 THEN :%2").arg(id).arg(n);
                }
            }
            sets << QStringLiteral("%1.%2 = CASE %1.id %3 ELSE %1.%2 END").arg(alias, c, cas.join(u' '));
        }
        return sets.join(QStringLiteral(", "));
    }
    QString ids() const
    {
        QStringList l;
        for (const qint64 id : ids_)
            l << QString::number(id);
        return l.join(u',');
    }

private:
    QChar nom_;
    QList<qint64> ids_;
    QStringList colonnes_;
    QHash<QString, QList<std::pair<qint64, QVariant>>> valeurs_;
    QHash<QString, QList<qint64>> horodates_;
};

} // namespace

// Writes the run's result where it differs from what was read: the lines it re-priced, its reduction and free lines
// (stored rows reused in order while they still follow every product line), and its application rows. Nothing when
// all is as stored; under a savepoint when it takes more than one statement.
void MoteurPromotions::ecrirePasse(qint64 venteId, const QList<LignePromo>& lignes)
{
    QList<std::pair<QString, QVariantMap>> plan;
    EcritureParCas lignesModifiees(u'x');
    std::optional<std::pair<QString, QVariantMap>> ligneInseree;
    qint64 derniereLigne = 0;
    for (const LignePromo& l : lignes) {
        derniereLigne = std::max(derniereLigne, l.id);
        if (!differe(l.prixUnitaire, l.prixUnitaireLu) && !differe(l.prixVenteHT, l.prixVenteHTLu)
            && !differe(l.totalGeneral, l.totalGeneralLu) && l.prixFixe == l.prixFixeLu && l.promotionId == l.promotionIdLu
            && !differe(l.prixOriginal, l.prixOriginalLu))
            continue;
        if (l.id == ligneAInserer) {
            // The caller's INSERT went just before: the line is the last one inserted.
            ligneInseree = {QStringLiteral("UPDATE `%1` SET prixUnitaire = :pu, prixVenteTTC = :pu, prixVenteHT = :ht, valeurTVA = :tva, "
                                           "totalGeneral = :t, promotion_prix_fixe = :f, promotion_id = :pr%2 WHERE id = LAST_INSERT_ID()")
                                .arg(table_, l.prixOriginal ? QStringLiteral(", prix_original = :po") : QString()),
                            {{"pu", l.prixUnitaire}, {"ht", l.prixVenteHT}, {"tva", (l.prixUnitaire - l.prixVenteHT) * l.quantite},
                             {"t", l.totalGeneral}, {"f", l.prixFixe ? 1 : 0}, {"pr", parametre(l.promotionId)},
                             {"po", l.prixOriginal ? QVariant(*l.prixOriginal) : QVariant()}}};
            continue;
        }
        lignesModifiees.poser(l.id, "prixUnitaire", l.prixUnitaire);
        lignesModifiees.poser(l.id, "prixVenteTTC", l.prixUnitaire);
        lignesModifiees.poser(l.id, "prixVenteHT", l.prixVenteHT);
        lignesModifiees.poser(l.id, "valeurTVA", (l.prixUnitaire - l.prixVenteHT) * l.quantite);
        lignesModifiees.poser(l.id, "totalGeneral", l.totalGeneral);
        lignesModifiees.poser(l.id, "promotion_prix_fixe", l.prixFixe ? 1 : 0);
        lignesModifiees.poser(l.id, "promotion_id", parametre(l.promotionId));
        if (l.prixOriginal)
            lignesModifiees.poser(l.id, "prix_original", *l.prixOriginal);
    }

    // Stored reduction and free lines are reused only as a fresh insert would have left them, after every product line.
    const bool reutiliser = std::all_of(anciennes_.cbegin(), anciennes_.cend(), [&](const LignePromo& a) {
        return a.id > derniereLigne && !a.estNegocie && !a.prixFixe && !a.prixOriginal;
    });
    const auto memeLigne = [&](const LignePromo& a, const LigneNouvelle& n) {
        return a.produitId == n.produitId && a.categorieId == n.categorieId && !differe(a.quantite, n.quantite, 0.0005)
               && !differe(a.prixUnitaire, n.montant) && !differe(a.prixVenteTTCLu, n.montant) && !differe(a.totalGeneral, n.montant)
               && !differe(a.prixVenteHT, n.ht) && !differe(a.valeurTVALu, n.tva) && a.reduction == n.reduction
               && a.offerte == !n.reduction && a.promotionId == n.promotionId && a.utilisateurLu == utilisateurId_;
    };
    qsizetype gardees = 0;
    if (reutiliser) {
        gardees = std::min(anciennes_.size(), nouvelles_.size());
        for (qsizetype i = 0; i < gardees; ++i) {
            const LignePromo& a = anciennes_[i];
            const LigneNouvelle& n = nouvelles_[i];
            if (memeLigne(a, n))
                continue;
            lignesModifiees.poser(a.id, "produit_id", parametre(n.produitId));
            lignesModifiees.poser(a.id, "categorie_id", parametre(n.categorieId));
            lignesModifiees.poser(a.id, "quantiteVendue", n.quantite);
            lignesModifiees.poser(a.id, "prixUnitaire", n.montant);
            lignesModifiees.poser(a.id, "prixVenteTTC", n.montant);
            lignesModifiees.poser(a.id, "prixVenteHT", n.ht);
            lignesModifiees.poser(a.id, "valeurTVA", n.tva);
            lignesModifiees.poser(a.id, "totalGeneral", n.montant);
            lignesModifiees.poser(a.id, "user_id", utilisateurId_);
            lignesModifiees.poser(a.id, "promotion_reduction", n.reduction ? 1 : 0);
            lignesModifiees.poser(a.id, "promotion_offerte", n.reduction ? 0 : 1);
            lignesModifiees.poser(a.id, "promotion_id", n.promotionId);
            lignesModifiees.maintenant(a.id, "updated_at");
        }
        if (anciennes_.size() > gardees) {
            QList<qint64> ids;
            for (qsizetype i = gardees; i < anciennes_.size(); ++i)
                ids << anciennes_[i].id;
            plan.append({QStringLiteral("DELETE FROM `%1` WHERE id IN (%2)").arg(table_, listeIds(ids)), {}});
        }
    } else {
        plan.append({QStringLiteral("DELETE FROM `%1` WHERE vente_id = :v AND statut = 'encours' AND (promotion_reduction = 1 OR "
                                    "promotion_offerte = 1)")
                         .arg(table_),
                     {{"v", venteId}}});
    }
    const qsizetype miseAJour = plan.size();

    // Application rows: the stored ones reused in order, the rest deleted or added.
    EcritureParCas applicationsModifiees(u'y');
    const qsizetype communes = std::min(applicationsLues_.size(), applications_.size());
    for (qsizetype i = 0; i < communes; ++i) {
        const ApplicationLue& a = applicationsLues_[i];
        const Application& n = applications_[i];
        const std::optional<QString> code = n.code.isNull() ? std::nullopt : std::optional(n.code.toString());
        if (a.promotionId == n.promotionId && a.utilisateurId == utilisateurId_ && !differe(a.montant, n.resultat.montant, 0.005)
            && a.code == code && a.empreinteDetails == QCryptographicHash::hash(n.resultat.details.toUtf8(), QCryptographicHash::Md5).toHex())
            continue;
        applicationsModifiees.poser(a.id, "promotion_id", n.promotionId);
        applicationsModifiees.poser(a.id, "user_id", utilisateurId_);
        applicationsModifiees.poser(a.id, "montant_reduction", n.resultat.montant);
        applicationsModifiees.poser(a.id, "code_promo_utilise", n.code);
        applicationsModifiees.poser(a.id, "details", n.resultat.details);
        applicationsModifiees.maintenant(a.id, "applied_at");
        applicationsModifiees.maintenant(a.id, "updated_at");
    }
    if (applicationsLues_.size() > communes) {
        QList<qint64> ids;
        for (qsizetype i = communes; i < applicationsLues_.size(); ++i)
            ids << applicationsLues_[i].id;
        plan.append({QStringLiteral("DELETE FROM promotion_applications WHERE id IN (%1)").arg(listeIds(ids)), {}});
    }
    // The lines and the application rows changed in place, in one statement: the lines (all read under the sale's lock)
    // drive it, the application rows joined to them.
    if (!lignesModifiees.estVide() || !applicationsModifiees.estVide()) {
        QVariantMap p;
        QString sql;
        if (applicationsModifiees.estVide())
            sql = QStringLiteral("UPDATE `%1` t SET %2 WHERE t.id IN (%3)").arg(table_, lignesModifiees.ensembles(QStringLiteral("t"), p),
                                                                              lignesModifiees.ids());
        else if (lignesModifiees.estVide())
            sql = QStringLiteral("UPDATE promotion_applications a SET %1 WHERE a.id IN (%2)")
                      .arg(applicationsModifiees.ensembles(QStringLiteral("a"), p), applicationsModifiees.ids());
        else
            sql = QStringLiteral("UPDATE `%1` t LEFT JOIN promotion_applications a ON a.id IN (%2) SET %3, %4 WHERE t.id IN (%5)")
                      .arg(table_, applicationsModifiees.ids(), lignesModifiees.ensembles(QStringLiteral("t"), p),
                           applicationsModifiees.ensembles(QStringLiteral("a"), p), lignesModifiees.ids());
        plan.insert(miseAJour, {sql, p});
    }
    if (applications_.size() > communes) {
        QStringList valeurs;
        QVariantMap p{{"v", venteId}, {"u", utilisateurId_}};
        for (qsizetype i = communes; i < applications_.size(); ++i) {
            valeurs << QStringLiteral("(:p%1, :v, :u, :m%1, :c%1, :d%1, NOW(), NOW(), NOW())").arg(i);
            p.insert(QStringLiteral("p%1").arg(i), applications_[i].promotionId);
            p.insert(QStringLiteral("m%1").arg(i), applications_[i].resultat.montant);
            p.insert(QStringLiteral("c%1").arg(i), applications_[i].code);
            p.insert(QStringLiteral("d%1").arg(i), applications_[i].resultat.details);
        }
        plan.append({QStringLiteral("INSERT INTO promotion_applications (promotion_id, vente_id, user_id, montant_reduction, "
                                    "code_promo_utilise, details, applied_at, created_at, updated_at) VALUES ")
                         + valeurs.join(u','),
                     p});
    }

    // The reduction and free lines not stored yet, in the order the run made them.
    if (nouvelles_.size() > gardees) {
        QStringList valeurs;
        QVariantMap p{{"u", utilisateurId_}};
        for (qsizetype i = gardees; i < nouvelles_.size(); ++i) {
            const LigneNouvelle& l = nouvelles_[i];
            const QString k = QString::number(i);
            valeurs << QStringLiteral("(:v%1, :p%1, :c%1, :q%1, :m%1, :m%1, :h%1, :t%1, :m%1, 'encours', :u, :r%1, :o%1, :i%1, NOW(), NOW())")
                           .arg(k);
            p.insert(u'v' + k, l.venteId);
            p.insert(u'p' + k, parametre(l.produitId));
            p.insert(u'c' + k, parametre(l.categorieId));
            p.insert(u'q' + k, l.quantite);
            p.insert(u'm' + k, l.montant);
            p.insert(u'h' + k, l.ht);
            p.insert(u't' + k, l.tva);
            p.insert(u'r' + k, l.reduction ? 1 : 0);
            p.insert(u'o' + k, l.reduction ? 0 : 1);
            p.insert(u'i' + k, l.promotionId);
        }
        plan.append({QStringLiteral("INSERT INTO `%1` (vente_id, produit_id, categorie_id, quantiteVendue, prixUnitaire, prixVenteTTC, "
                                    "prixVenteHT, valeurTVA, totalGeneral, statut, user_id, promotion_reduction, promotion_offerte, "
                                    "promotion_id, created_at, updated_at) VALUES ")
                             .arg(table_)
                         + valeurs.join(u','),
                     p});
    }
    nouvelles_.clear();
    applications_.clear();
    if (ligneInseree)
        plan.prepend(*ligneInseree);

    // One statement fails whole; several go back together to the savepoint.
    if (dansPasse_ && appelantDiffere_ && !plan.isEmpty() && !pointPose_) {
        // Right after the caller's writes, in their message: the pass is undone without them.
        ecrituresDifferees_.append({QStringLiteral("SAVEPOINT promotions"), {}});
        pointPose_ = true;
    } else if (dansPasse_ && plan.size() > 1 && !pointPose_) {
        cx_.executer(QStringLiteral("SAVEPOINT promotions"));
        pointPose_ = true;
    }
    if (plan.isEmpty())
        return;
    // In one message, in order: the first error stops the rest. Before the last statement, they go with it.
    if (valider_ && dansPasse_)
        ecrituresDifferees_ << plan;
    else
        cx_.executerEnSuite(plan);
}

void MoteurPromotions::prechargerProduits(const QList<LignePromo>& lignes)
{
    QStringList ids;
    for (const LignePromo& l : lignes)
        if (l.produitId && !cacheProduits_.contains(*l.produitId))
            ids << QString::number(*l.produitId);
    if (ids.isEmpty())
        return;
    ids.removeDuplicates();
    // With the default VAT rate and the store's stock switch, which the pass may need.
    const Lignes lus = executer(QStringLiteral("SELECT p.*, (SELECT valeur FROM configurations_comptables WHERE cle = "
                                               "'tva_taux_defaut' LIMIT 1) AS x_tva_defaut, (SELECT gestionStock FROM magasins "
                                               "ORDER BY statut = 'ac' DESC, id LIMIT 1) AS x_gestion FROM produits p WHERE p.id IN (%1)")
                                    .arg(ids.join(u',')));
    for (const Ligne& p : lus)
        cacheProduits_.insert(lireEntier(p.texte(u"id")), p);
    if (!lus.isEmpty()) {
        const Ligne& l = lus.first();
        if (!tauxDefaut_)
            tauxDefaut_ = decimalOuNull(l.valeur(u"x_tva_defaut")).value_or(18);
        if (!gestionMagasin_)
            gestionMagasin_ = l.estNul(u"x_gestion") || l.texte(u"x_gestion") == u"1";
    }
}

const Ligne* MoteurPromotions::lireProduit(std::optional<qint64> id)
{
    if (!id)
        return nullptr;
    auto i = cacheProduits_.constFind(*id);
    if (i == cacheProduits_.cend()) {
        const Lignes p = executer(QStringLiteral("SELECT * FROM produits WHERE id = :i"), {{"i", *id}});
        if (p.isEmpty())
            return nullptr;
        i = cacheProduits_.insert(*id, p.first());
    }
    return &i.value();
}

double MoteurPromotions::tauxTva(const Ligne* produit)
{
    // The cart's rule: the product's rate, else the company's default rate.
    const double t = produit ? lireDecimal(produit->texte(u"tva")) : 0;
    if (t > 0 || !produit)
        return t;
    if (!tauxDefaut_) {
        const Lignes l = executer(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' LIMIT 1"));
        tauxDefaut_ = l.isEmpty() ? 18 : decimalOuNull(l.first().valeur(u"valeur")).value_or(18);
    }
    return *tauxDefaut_;
}

void MoteurPromotions::appliquerPrixLigne(LignePromo& l, const Ligne* produit, double prixUnitaire, double totalSansSupplement,
                                          std::optional<double> prixAvant, bool prixFixe, std::optional<qint64> promotionId)
{
    l.prixUnitaire = prixUnitaire;
    l.prixVenteHT = prixHorsTaxe(produit, prixUnitaire);
    l.totalGeneral = totalSansSupplement + l.supplement;
    l.prixFixe = prixFixe;
    l.promotionId = promotionId;
    if (prixAvant)
        l.prixOriginal = prixAvant;
}

void MoteurPromotions::ecrireLigneReduction(const Promotion& p, qint64 venteId, const QList<LignePromo>& lignes, double montant)
{
    const auto [ht, tva] = repartirHtTva(lignes, montant);
    const qint64 pid = lireEntier(p.ligne.texte(u"id"));
    // The run started by removing every reduction line: only those it wrote itself exist.
    auto e = reductions_.find(pid);
    if (e == reductions_.end()) {
        nouvelles_.append({venteId, std::nullopt, std::nullopt, 1, 0, 0, 0, true, pid});
        e = reductions_.insert(pid, {qint64(nouvelles_.size() - 1), 0, 0, 0});
    }
    *e = {e->id, montant, ht, tva};
    LigneNouvelle& l = nouvelles_[e->id];
    l.quantite = 1;
    l.montant = -montant;
    l.ht = -ht;
    l.tva = -tva;
}

double MoteurPromotions::ajouterLigneOfferte(const Promotion& p, qint64 venteId, const Ligne& produit, double quantite)
{
    const qint64 produitId = lireEntier(produit.texte(u"id"));
    // One free line per product, shared by the promotions that give it; only this run's exist.
    const auto e = lignesOffertes_.find(produitId);
    const double deja = e == lignesOffertes_.end() ? 0 : e->second;
    double n = quantite;
    if (!gestionMagasin_)
        gestionMagasin_ = lireGestionStockMagasin(cx_);
    // Free units leave stock like sold ones: limited by stock when the product manages it.
    if (gestionStockEffective(produit, *gestionMagasin_))
        n = std::min(n, stockDisponibleProduit(cx_, produit) - deja);
    if (n <= 0)
        return 0;
    if (e != lignesOffertes_.end()) {
        nouvelles_[e->first].quantite += n;
        e->second += n;
    } else {
        nouvelles_.append({venteId, produitId, entierOuNull(produit.valeur(u"categorie_id")), n, 0, 0, 0, false,
                           lireEntier(p.ligne.texte(u"id"))});
        lignesOffertes_.insert(produitId, {qint64(nouvelles_.size() - 1), n});
    }
    return n;
}

std::optional<Resultat> MoteurPromotions::appliquerPrixLot(const Promotion& p, QList<LignePromo>& lignes, bool reinitialiser)
{
    const qint64 pid = lireEntier(p.ligne.texte(u"id"));
    QStringList modifications;
    double montant = 0;
    for (const Entree& e : p.produits) {
        auto l = std::find_if(lignes.begin(), lignes.end(), [&](const LignePromo& x) {
            return !x.offerte && !x.reduction && x.produitId == e.produitId;
        });
        if (l == lignes.end() || l->estNegocie)
            continue;
        const Ligne* produit = lireProduit(e.produitId);
        if (!produit || e.quantiteRequise < 1)
            continue;
        const double q = l->quantite;
        const qint64 n = e.quantiteRequise;
        const double u = !l->regleId && !produit->estNul(u"prixdeventettc") ? lireDecimal(produit->texte(u"prixdeventettc"))
                                                                           : l->prixUnitaire;
        // Without a special price the lot costs its units: no reduction.
        const double prixLot = e.prixSpecial.value_or(u * static_cast<double>(n));
        if (q >= static_cast<double>(n)) {
            const Lot lot = calculerLot(q, n, prixLot, u);
            appliquerPrixLigne(*l, produit, lot.total / q, lot.total, std::nullopt, true, pid);
            const double reduction = q * u - lot.total;
            modifications << json::objet({{"produit", json::texte(produit->valeur(u"libelle"))},
                                          {"produit_id", json::entier(e.produitId)},
                                          {"quantite_totale", json::decimal(q)},
                                          {"quantite_requise", json::entier(n)},
                                          {"nombre_lots", json::entier(lot.lots)},
                                          {"reste", json::entier(lot.reste)},
                                          {"prix_normal_unitaire", json::decimal(u)},
                                          {"prix_special_lot", json::decimal(prixLot)},
                                          {"prix_effectif_unitaire", json::decimal(lot.total / q)},
                                          {"reduction_totale", json::decimal(reduction)}});
            montant += reduction;
        } else if (reinitialiser) {
            appliquerPrixLigne(*l, produit, u, q * u);
        }
    }
    if (modifications.isEmpty())
        return std::nullopt;
    return Resultat{montant, json::objet({{"modifications", json::liste(modifications)}})};
}

std::optional<Resultat> MoteurPromotions::appliquerQuantitePrixSpecial(const Promotion& p, QList<LignePromo>& lignes)
{
    const qint64 n = entierOuNull(p.ligne.valeur(u"quantite_cible")).value_or(1);
    const double prix = lireDecimal(p.ligne.texte(u"prix_special_cible"));
    if (n <= 0)
        return std::nullopt;
    const qint64 pid = lireEntier(p.ligne.texte(u"id"));
    QStringList modifications;
    double montant = 0;
    for (LignePromo& l : lignes) {
        if (!l.estOrdinaire() || l.estNegocie || l.quantite < static_cast<double>(n) || l.quantite <= 0)
            continue;
        const double u = l.prixUnitaire;
        const double q = l.quantite;
        const Ligne* produit = lireProduit(l.produitId);
        const Lot lot = calculerLot(q, n, prix, u);
        appliquerPrixLigne(l, produit, lot.total / q, lot.total, std::nullopt, true, pid);
        const double reduction = q * u - lot.total;
        modifications << json::objet({{"produit_id", json::entier(l.produitId)},
                                      {"libelle", json::texte(produit ? produit->valeur(u"libelle") : std::nullopt)},
                                      {"quantite_totale", json::decimal(q)},
                                      {"quantite_cible", json::entier(n)},
                                      {"prix_special_cible", json::decimal(prix)},
                                      {"nombre_lots", json::entier(lot.lots)},
                                      {"reste", json::entier(lot.reste)},
                                      {"prix_normal_unitaire", json::decimal(u)},
                                      {"prix_effectif_unitaire", json::decimal(lot.total / q)},
                                      {"reduction_totale", json::decimal(reduction)}});
        montant += reduction;
    }
    if (modifications.isEmpty())
        return std::nullopt;
    return Resultat{montant, json::objet({{"modifications", json::liste(modifications)}})};
}

std::optional<Resultat> MoteurPromotions::appliquerCategorie(const Promotion& p, QList<LignePromo>& lignes, bool enPourcentage)
{
    QSet<qint64> produits;
    for (const Entree& e : p.produits)
        produits.insert(e.produitId);
    const auto categorie = entierOuNull(p.ligne.valeur(u"categorie_id"));
    const double valeur = lireDecimal(p.ligne.texte(u"valeur_reduction"));
    const qint64 pid = lireEntier(p.ligne.texte(u"id"));
    QStringList modifications;
    double montant = 0;
    bool cible = false;
    for (LignePromo& l : lignes) {
        if (!l.estOrdinaire() || l.estNegocie)
            continue;
        if (produits.isEmpty() ? l.categorieId != categorie : !(l.produitId && produits.contains(*l.produitId)))
            continue;
        cible = true;
        const double a = l.prixUnitaire;
        const double q = l.quantite;
        const double e = std::max(0.0, a - (enPourcentage ? valeur * a / 100 : valeur));
        const Ligne* produit = lireProduit(l.produitId);
        appliquerPrixLigne(l, produit, e, q * e, a, true, pid);
        modifications << json::objet({{"produit_id", json::entier(l.produitId)},
                                      {"libelle", json::texte(produit ? produit->valeur(u"libelle") : std::nullopt)},
                                      {"quantite", json::decimal(q)},
                                      {"prix_normal", json::decimal(a)},
                                      {"prix_promo", json::decimal(e)},
                                      {"reduction", json::decimal((a - e) * q)}});
        montant += (a - e) * q;
    }
    if (!cible)
        return std::nullopt;
    return Resultat{montant, json::objet({{"modifications", json::liste(modifications)}})};
}

namespace {
QString entreeOfferte(const std::optional<QString>& achete, std::optional<qint64> acheteId, const Ligne& offert, double quantiteAchetee,
                      qint64 requise, double donnee, double reduction)
{
    return json::objet({{"produit_achete", json::texte(achete)},
                        {"produit_achete_id", json::entier(acheteId)},
                        {"produit_offert", json::texte(offert.valeur(u"libelle"))},
                        {"produit_offert_id", json::entier(lireEntier(offert.texte(u"id")))},
                        {"quantite_achetee", json::decimal(quantiteAchetee)},
                        {"quantite_requise", json::entier(requise)},
                        {"quantite_offerte", json::decimal(donnee)},
                        {"reduction", json::decimal(reduction)}});
}
} // namespace

std::optional<Resultat> MoteurPromotions::appliquerProduitAcheteOffert(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes)
{
    QStringList offerts;
    double montant = 0;
    const auto offert = std::find_if(p.produits.cbegin(), p.produits.cend(),
                                     [](const Entree& e) { return e.role == QLatin1String("offert"); });
    for (const Entree& e : p.produits) {
        if (e.role != QLatin1String("principal") || e.quantiteRequise < 1)
            continue;
        const auto l = std::find_if(lignes.cbegin(), lignes.cend(), [&](const LignePromo& x) {
            return !x.offerte && !x.reduction && x.produitId == e.produitId;
        });
        if (l == lignes.cend())
            continue;
        const double k = std::floor(l->quantite / static_cast<double>(e.quantiteRequise));
        if (k <= 0 || offert == p.produits.cend())
            continue;
        const Ligne* produit = lireProduit(offert->produitId);
        if (!produit)
            continue;
        const Ligne donne = *produit;
        const double n = ajouterLigneOfferte(p, venteId, donne, k);
        if (n <= 0)
            continue;
        const double v = lireDecimal(donne.texte(u"prixdeventettc"));
        const Ligne* achete = lireProduit(e.produitId);
        offerts << entreeOfferte(achete ? achete->valeur(u"libelle") : std::nullopt, e.produitId, donne, l->quantite,
                                 e.quantiteRequise, n, n * v);
        montant += n * v;
    }
    if (offerts.isEmpty())
        return std::nullopt;
    return Resultat{montant, json::objet({{"produits_offerts", json::liste(offerts)}})};
}

std::optional<Resultat> MoteurPromotions::appliquerAchatXOffertY(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes)
{
    const qint64 x = entierOuNull(p.ligne.valeur(u"quantite_requise")).value_or(1);
    const qint64 y = entierOuNull(p.ligne.valeur(u"quantite_offerte")).value_or(1);
    if (x < 1)
        return std::nullopt;
    QSet<qint64> produits;
    for (const Entree& e : p.produits)
        produits.insert(e.produitId);
    const Ligne* offert = lireProduit(entierOuNull(p.ligne.valeur(u"produit_offert_id")));
    if (!offert)
        return std::nullopt;
    const Ligne donne = *offert;
    QStringList offerts;
    double montant = 0;
    for (const LignePromo& l : lignes) {
        if (!l.estOrdinaire() || (!produits.isEmpty() && !(l.produitId && produits.contains(*l.produitId))))
            continue;
        const double k = static_cast<double>(y) * std::floor(l.quantite / static_cast<double>(x));
        if (k <= 0)
            continue;
        const double n = ajouterLigneOfferte(p, venteId, donne, k);
        if (n <= 0)
            continue;
        const double v = lireDecimal(donne.texte(u"prixdeventettc"));
        const Ligne* achete = lireProduit(l.produitId);
        offerts << entreeOfferte(achete ? achete->valeur(u"libelle") : std::nullopt, l.produitId, donne, l.quantite, x, n, n * v);
        montant += n * v;
    }
    if (offerts.isEmpty())
        return std::nullopt;
    return Resultat{montant, json::objet({{"produits_offerts", json::liste(offerts)}})};
}

std::optional<Resultat> MoteurPromotions::appliquerReductionGlobale(const Promotion& p, qint64 venteId, QList<LignePromo>& lignes)
{
    const Ligne& l = p.ligne;
    const QString type = l.texte(u"type_promotion");
    const double base = totalLignesOrdinaires(lignes);
    double r = 0;
    QString details;
    if (type == QLatin1String("seuil_montant_reduction") || type == QLatin1String("montant_atteint_reduction")) {
        std::optional<double> seuil = decimalOuNull(l.valeur(u"seuil_montant"));
        const bool fixe = type == QLatin1String("montant_atteint_reduction");
        if (fixe)
            for (const Condition& c : p.conditions)
                if (c.type == QLatin1String("seuil_montant")) {
                    seuil = lireDecimal(c.valeur);
                    break;
                }
        if (!seuil || *seuil == 0 || base < *seuil)
            return std::nullopt;
        // The "amount reached" kind always takes its value as an amount.
        r = fixe ? lireDecimal(l.texte(u"valeur_reduction")) : plafonnerReduction(p, montantReduction(p, base));
        details = json::objet({{"reduction", json::decimal(r)}, {"seuil", json::decimal(*seuil)}, {"total_panier", json::decimal(base)}});
    } else if (type == QLatin1String("seuil_quantite_reduction")) {
        double q = 0;
        for (const LignePromo& x : lignes)
            if (x.estOrdinaire())
                q += x.quantite;
        const auto seuil = entierOuNull(l.valeur(u"seuil_quantite"));
        if (!seuil || *seuil == 0 || q < static_cast<double>(*seuil))
            return std::nullopt;
        r = plafonnerReduction(p, montantReduction(p, base));
        details = json::objet({{"reduction", json::decimal(r)}, {"seuil", json::entier(*seuil)}, {"quantite_total", json::decimal(q)}});
    } else if (type == QLatin1String("client_fidele") || type == QLatin1String("client_atteint_reduction")) {
        // The sale's customer, read with the clock by the eligibility test.
        if (!horloge_ || !entierOuNull(horloge_->valeur(u"h_c")) || base <= 0)
            return std::nullopt;
        r = plafonnerReduction(p, montantReduction(p, base));
        details = json::objet({{"reduction", json::decimal(r)},
                               {"total_panier", json::decimal(base)},
                               {"type", json::texte(QStringLiteral("client_fidele"))},
                               {"achats_min", json::entier(entierOuNull(l.valeur(u"client_fidele_achats_min")))}});
    } else {
        r = plafonnerReduction(p, montantReduction(p, base));
        details = json::objet({{"type", json::texte(QStringLiteral("combinaison_articles"))},
                               {"reduction", json::decimal(r)},
                               {"total_panier", json::decimal(base)}});
    }
    if (r <= 0)
        return std::nullopt;
    ecrireLigneReduction(p, venteId, lignes, r);
    return Resultat{r, details};
}

void MoteurPromotions::plafonnerReductions(qint64, const QList<LignePromo>& lignes)
{
    // Product lines as written, free lines at 0, and this run's reductions.
    double d = 0;
    for (const LignePromo& l : lignes)
        d += l.totalGeneral;
    d = std::max(d, 0.0);
    double e = 0;
    for (const Reduction& r : std::as_const(reductions_))
        e += std::fabs(r.montant);
    if (reductions_.isEmpty() || e <= d || e <= 0)
        return;
    // The reductions share the cut in proportion: the sale never goes below zero.
    const double f = d / e;
    for (const Reduction& r : std::as_const(reductions_)) {
        LigneNouvelle& l = nouvelles_[r.id];
        l.montant = -arrondirCentimes(f * std::fabs(r.montant));
        l.ht = arrondirCentimes(-f * r.ht);
        l.tva = arrondirCentimes(-f * r.tva);
    }
}

void MoteurPromotions::recalculerTotauxVente(qint64 venteId)
{
    if (dansPasse_) {
        totauxDifferes_ = true;
        return;
    }
    if (!valider_) {
        ecrireTotauxVente(cx_, venteId, table_);
        return;
    }
    QList<std::pair<QString, QVariantMap>> suite = std::exchange(ecrituresDifferees_, {});
    suite.append({sqlTotauxVente(table_), {{"v", venteId}}});
    envoiTente_ = true;
    cx_.executerEnSuiteEtValider(suite);
}

QString MoteurPromotions::sqlTotauxVente(const QString& tableLignes)
{
    const QString table = tableLignes == QLatin1String("caisse_resto_temps") ? QStringLiteral("caisse_resto_temps")
                                                                             : QStringLiteral("ventedetailtemps");
    return QStringLiteral("UPDATE ventes v JOIN (SELECT SUM(totalGeneral) AS ttc, SUM(prixVenteHT * quantiteVendue) AS ht, "
                          "SUM((prixVenteTTC - prixVenteHT) * quantiteVendue) AS tva FROM `%1` WHERE vente_id = :v AND "
                          "statut = 'encours') s SET v.totalVente = COALESCE(s.ttc, 0), v.montantHT = COALESCE(s.ht, 0), "
                          "v.tva = COALESCE(s.tva, 0), v.updated_at = NOW() WHERE v.id = :v")
        .arg(table);
}

void MoteurPromotions::ecrireTotauxVente(ConnexionTransaction& cx, qint64 venteId, const QString& tableLignes)
{
    cx.executer(sqlTotauxVente(tableLignes), {{"v", venteId}});
}
