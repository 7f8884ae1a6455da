#include "till/services/moteur_promotions.h"

#include "core/arrondi.h"
#include "core/lecture_valeurs.h"

#include <QSet>
#include <cmath>

namespace {

double decimal(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

bool marque(const Ligne& l, QStringView c) { return l.texte(c) == QLatin1String("1"); }

// Neither free, nor a reduction, nor re-priced by a promotion.
bool estOrdinaire(const Ligne& l)
{
    return !marque(l, u"promotion_offerte") && !marque(l, u"promotion_reduction") && !marque(l, u"promotion_prix_fixe");
}

double tauxProduit(ConnexionTransaction& cx, const QString& produitId)
{
    if (produitId.isEmpty())
        return 0;
    const Lignes p = cx.executer(QStringLiteral("SELECT tva FROM produits WHERE id = :i"), {{"i", lireEntier(produitId)}}).lignes;
    return p.isEmpty() ? 0 : decimal(p.first().texte(u"tva"));
}

} // namespace

MoteurPromotions::MoteurPromotions(ConnexionTransaction& cx, qint64 utilisateurId, const QString& tableLignes)
    : cx_(cx), utilisateurId_(utilisateurId),
      table_(tableLignes == QLatin1String("caisse_resto_temps") ? QStringLiteral("caisse_resto_temps")
                                                                : QStringLiteral("ventedetailtemps"))
{
}

Lignes MoteurPromotions::lignes(qint64 venteId)
{
    return cx_.executer(QStringLiteral("SELECT * FROM `%1` WHERE vente_id = :v AND statut = 'encours' ORDER BY id").arg(table_),
                        {{"v", venteId}})
        .lignes;
}

int MoteurPromotions::appliquer(qint64 venteId)
{
    cx_.executer(QStringLiteral("SAVEPOINT promotions"));
    try {
        const int n = appliquerToutes(venteId);
        cx_.executer(QStringLiteral("RELEASE SAVEPOINT promotions"));
        return n;
    } catch (const ErreurBaseDonnees& e) {
        if (e.transactionTerminee())
            throw;
    } catch (const std::exception&) {
    }
    // Lines and totals go back to what they were before the pass.
    cx_.executer(QStringLiteral("ROLLBACK TO SAVEPOINT promotions"));
    return 0;
}

int MoteurPromotions::appliquerToutes(qint64 venteId)
{
    if (lignes(venteId).isEmpty())
        return 0;
    retirerPromotions(venteId);
    cx_.executer(QStringLiteral("DELETE FROM promotion_applications WHERE vente_id = :v"), {{"v", venteId}});
    // The database's clock decides the date window.
    const Lignes promotions = cx_.executer(QStringLiteral(
        "SELECT * FROM promotions WHERE deleted_at IS NULL AND statut = 'actif' AND (est_permanente = 1 OR "
        "((date_debut IS NULL OR date_debut <= CURDATE()) AND (date_fin IS NULL OR date_fin >= CURDATE()))) ORDER BY id")).lignes;
    int n = 0;
    for (const Ligne& p : promotions) {
        double ordinaire = 0;
        for (const Ligne& l : lignes(venteId))
            if (estOrdinaire(l))
                ordinaire += decimal(l.texte(u"totalGeneral"));
        if (!estEligible(p, venteId, ordinaire))
            continue;
        const QString type = p.texte(u"type_promotion");
        std::optional<double> montant;
        if (type == QLatin1String("categorie_pourcentage") || type == QLatin1String("categorie_montant"))
            montant = appliquerCategorie(p, venteId, type == QLatin1String("categorie_pourcentage"));
        else if (type == QLatin1String("seuil_montant_reduction") || type == QLatin1String("montant_atteint_reduction")) {
            const bool fixe = type == QLatin1String("montant_atteint_reduction");
            double seuil = decimal(p.texte(u"seuil_montant"));
            if (fixe) {
                const Lignes c = cx_.executer(QStringLiteral("SELECT condition_value FROM promotion_conditions WHERE "
                                                             "promotion_id = :p AND condition_type = 'seuil_montant' ORDER BY id LIMIT 1"),
                                              {{"p", lireEntier(p.texte(u"id"))}})
                                     .lignes;
                if (!c.isEmpty())
                    seuil = decimal(c.first().texte(u"condition_value"));
            }
            if (seuil <= 0 || ordinaire < seuil)
                continue;
            double r = decimal(p.texte(u"valeur_reduction"));
            if (!fixe) {
                if (p.texte(u"type_reduction") == QLatin1String("pourcentage"))
                    r = ordinaire * r / 100;
                const double max = decimal(p.texte(u"valeur_reduction_max"));
                if (max > 0 && r > max)
                    r = max;
            }
            if (r <= 0)
                continue;
            montant = appliquerReductionGlobale(p, venteId, seuil, r);
        }
        if (!montant)
            continue;
        cx_.executer(QStringLiteral("INSERT INTO promotion_applications (promotion_id, vente_id, user_id, montant_reduction, "
                                    "code_promo_utilise, details, applied_at, created_at, updated_at) VALUES (:p, :v, :u, :m, "
                                    ":c, NULL, NOW(), NOW(), NOW())"),
                     {{"p", lireEntier(p.texte(u"id"))}, {"v", venteId}, {"u", utilisateurId_}, {"m", *montant},
                      {"c", p.estNul(u"code_promo") ? QVariant() : QVariant(p.texte(u"code_promo"))}});
        ++n;
    }
    plafonnerReductions(venteId);
    recalculerTotauxVente(venteId);
    return n;
}

void MoteurPromotions::retirerPromotions(qint64 venteId)
{
    cx_.executer(QStringLiteral("DELETE FROM `%1` WHERE vente_id = :v AND statut = 'encours' AND (promotion_reduction = 1 "
                                "OR promotion_offerte = 1)")
                     .arg(table_),
                 {{"v", venteId}});
    for (const Ligne& l : lignes(venteId)) {
        if (!marque(l, u"promotion_prix_fixe") || marque(l, u"est_negocie") || l.estNul(u"prix_original"))
            continue;
        // Back to the price the cart gave the line before the promotion.
        const double p = decimal(l.texte(u"prix_original"));
        const double q = decimal(l.texte(u"quantiteVendue"));
        const double taux = tauxProduit(cx_, l.texte(u"produit_id"));
        const double ht = taux > 0 ? p / (1 + taux / 100) : p;
        const Lignes k = cx_.executer(QStringLiteral("SELECT COALESCE(SUM(prix_fige * quantite), 0) AS m FROM %1 WHERE %2 = :i")
                                          .arg(table_ == QLatin1String("ventedetailtemps")
                                                   ? QStringLiteral("ventedetailtemp_complements")
                                                   : QStringLiteral("caisse_resto_temp_complements"),
                                               table_ == QLatin1String("ventedetailtemps") ? QStringLiteral("ventedetailtemp_id")
                                                                                           : QStringLiteral("caisse_resto_temps_id")),
                                      {{"i", lireEntier(l.texte(u"id"))}})
                              .lignes;
        cx_.executer(QStringLiteral("UPDATE `%1` SET prixUnitaire = :pu, prixVenteTTC = :pu, prixVenteHT = :ht, valeurTVA = :tva, "
                                    "totalGeneral = :tot, promotion_prix_fixe = 0, promotion_id = NULL WHERE id = :id")
                         .arg(table_),
                     {{"pu", p}, {"ht", ht}, {"tva", (p - ht) * q}, {"tot", q * p + decimal(k.first().texte(u"m"))},
                      {"id", lireEntier(l.texte(u"id"))}});
    }
}

bool MoteurPromotions::estEligible(const Ligne& p, qint64 venteId, double montantOrdinaire)
{
    // One clock, the database's: weekday with Sunday 0 (7 also means Sunday), time as HH:MM:SS.
    const Ligne h = cx_.executer(QStringLiteral("SELECT DAYOFWEEK(NOW()) - 1 AS j, MONTH(NOW()) AS m, "
                                                "DATE_FORMAT(NOW(), '%H:%i:%s') AS t"))
                        .lignes.first();
    const QString jour = p.texte(u"jour_semaine").trimmed();
    if (!jour.isEmpty() && jour != QLatin1String("all")) {
        bool ok = false;
        int j = jour.toInt(&ok);
        if (ok && j == 7)
            j = 0;
        if (!ok || j != lireEntier(h.texte(u"j")))
            return false;
    }
    const QString mois = p.texte(u"mois_annee").trimmed();
    if (!mois.isEmpty() && mois != QLatin1String("all") && mois.toInt() != lireEntier(h.texte(u"m")))
        return false;
    if (!p.estNul(u"heure_debut") && !p.estNul(u"heure_fin")) {
        const auto normal = [](QString t) { return t.size() == 5 ? t + QStringLiteral(":00") : t; };
        const QString t = h.texte(u"t");
        if (t < normal(p.texte(u"heure_debut")) || t > normal(p.texte(u"heure_fin")))
            return false;
    }
    if (!p.estNul(u"categorie_client_id") && lireEntier(p.texte(u"categorie_client_id")) > 0) {
        // The customer's own price category, not the promotion's field compared with itself.
        const Lignes c = cx_.executer(QStringLiteral("SELECT c.categorie_tarifaire_client_id AS cat FROM ventes v JOIN clients c "
                                                     "ON c.id = v.client_id WHERE v.id = :v"),
                                      {{"v", venteId}})
                             .lignes;
        if (c.isEmpty() || lireEntier(c.first().texte(u"cat")) != lireEntier(p.texte(u"categorie_client_id")))
            return false;
    }
    const double seuil = decimal(p.texte(u"seuil_montant"));
    if (seuil > 0 && montantOrdinaire < seuil)
        return false;
    return true;
}

double MoteurPromotions::appliquerCategorie(const Ligne& promotion, qint64 venteId, bool enPourcentage)
{
    QSet<qint64> produits;
    for (const Ligne& e : cx_.executer(QStringLiteral("SELECT produit_id FROM promotion_produits WHERE promotion_id = :p"),
                                       {{"p", lireEntier(promotion.texte(u"id"))}})
                              .lignes)
        produits.insert(lireEntier(e.texte(u"produit_id")));
    const double valeur = decimal(promotion.texte(u"valeur_reduction"));
    double montant = 0;
    for (const Ligne& l : lignes(venteId)) {
        if (!estOrdinaire(l) || marque(l, u"est_negocie"))
            continue;
        const bool cible = produits.isEmpty() ? lireEntier(l.texte(u"categorie_id")) == lireEntier(promotion.texte(u"categorie_id"))
                                              : produits.contains(lireEntier(l.texte(u"produit_id")));
        if (!cible)
            continue;
        const double a = decimal(l.texte(u"prixUnitaire"));
        const double q = decimal(l.texte(u"quantiteVendue"));
        const double e = std::max(0.0, a - (enPourcentage ? valeur * a / 100 : valeur));
        const double taux = tauxProduit(cx_, l.texte(u"produit_id"));
        const double ht = taux > 0 ? e / (1 + taux / 100) : e;
        cx_.executer(QStringLiteral("UPDATE `%1` SET prixUnitaire = :pu, prixVenteTTC = :pu, prixVenteHT = :ht, valeurTVA = :tva, "
                                    "totalGeneral = totalGeneral - :d, promotion_prix_fixe = 1, promotion_id = :p, "
                                    "prix_original = :a WHERE id = :id")
                         .arg(table_),
                     {{"pu", e}, {"ht", ht}, {"tva", (e - ht) * q}, {"d", (a - e) * q},
                      {"p", lireEntier(promotion.texte(u"id"))}, {"a", a}, {"id", lireEntier(l.texte(u"id"))}});
        montant += (a - e) * q;
    }
    return montant;
}

double MoteurPromotions::appliquerReductionGlobale(const Ligne& promotion, qint64 venteId, double, double montant)
{
    double t = 0;
    double h = 0;
    for (const Ligne& l : lignes(venteId))
        if (estOrdinaire(l)) {
            t += decimal(l.texte(u"totalGeneral"));
            h += decimal(l.texte(u"prixVenteHT")) * decimal(l.texte(u"quantiteVendue"));
        }
    const double ht = t <= 0 ? montant : h / t * montant;
    cx_.executer(QStringLiteral("INSERT INTO `%1` (vente_id, produit_id, quantiteVendue, prixUnitaire, prixVenteTTC, prixVenteHT, "
                                "valeurTVA, totalGeneral, statut, user_id, promotion_reduction, promotion_id, created_at, "
                                "updated_at) VALUES (:v, NULL, 1, :m, :m, :ht, :tva, :m, 'encours', :u, 1, :p, NOW(6), NOW())")
                     .arg(table_),
                 {{"v", venteId}, {"m", -montant}, {"ht", -ht}, {"tva", -(montant - ht)}, {"u", utilisateurId_},
                  {"p", lireEntier(promotion.texte(u"id"))}});
    return montant;
}

void MoteurPromotions::plafonnerReductions(qint64 venteId)
{
    double d = 0;
    double e = 0;
    Lignes reductions;
    for (const Ligne& l : lignes(venteId)) {
        if (marque(l, u"promotion_reduction")) {
            reductions << l;
            e += std::fabs(decimal(l.texte(u"totalGeneral")));
        } else {
            d += decimal(l.texte(u"totalGeneral"));
        }
    }
    d = std::max(d, 0.0);
    if (reductions.isEmpty() || e <= d || e <= 0)
        return;
    for (const Ligne& l : reductions) {
        const double f = d / e;
        const double m = -arrondirCentimes(f * std::fabs(decimal(l.texte(u"totalGeneral"))));
        cx_.executer(QStringLiteral("UPDATE `%1` SET prixUnitaire = :m, prixVenteTTC = :m, prixVenteHT = :ht, valeurTVA = :tva, "
                                    "totalGeneral = :m WHERE id = :id")
                         .arg(table_),
                     {{"m", m}, {"ht", arrondirCentimes(f * decimal(l.texte(u"prixVenteHT")))},
                      {"tva", arrondirCentimes(f * decimal(l.texte(u"valeurTVA")))}, {"id", lireEntier(l.texte(u"id"))}});
    }
}

void MoteurPromotions::recalculerTotauxVente(qint64 venteId)
{
    const Ligne s = cx_.executer(QStringLiteral("SELECT SUM(totalGeneral) AS ttc, SUM(prixVenteHT * quantiteVendue) AS ht, "
                                                "SUM(valeurTVA) AS tva FROM `%1` WHERE vente_id = :v AND statut = 'encours'")
                                     .arg(table_),
                                 {{"v", venteId}})
                        .lignes.first();
    cx_.executer(QStringLiteral("UPDATE ventes SET totalVente = :ttc, montantHT = :ht, tva = :tva, updated_at = NOW() WHERE id = :id"),
                 {{"ttc", decimal(s.texte(u"ttc"))}, {"ht", decimal(s.texte(u"ht"))}, {"tva", decimal(s.texte(u"tva"))},
                  {"id", venteId}});
}
