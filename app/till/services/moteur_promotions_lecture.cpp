// What a pass reads: the sale's lines with their products and clock in one statement, the promotions in force (kept
// per sale while their tables do not change), the products they give and the VAT rates.

#include "till/services/moteur_promotions.h"

#include "core/donnees/lecture_valeurs.h"
#include "till/services/moteur_promotions_outils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <mutex>

using namespace outils_promotions;

namespace {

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

} // namespace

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
    if (!produit)
        return 0;
    const std::optional<double> t = tauxTvaDuProduit(*produit);
    if (t && *t >= 0)
        return *t;
    if (!tauxDefaut_) {
        const Lignes l = executer(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' LIMIT 1"));
        tauxDefaut_ = l.isEmpty() ? 18 : decimalOuNull(l.first().valeur(u"valeur")).value_or(18);
    }
    return tauxTvaLigne(t, *tauxDefaut_);
}
