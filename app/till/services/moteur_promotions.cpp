// The pass: the sale's lines back at their resolved price, each promotion in force applied in turn, the code typed,
// the savepoint that undoes a failed pass, the sale's totals.

#include "till/services/moteur_promotions.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "till/services/moteur_promotions_outils.h"

#include <QSet>
#include <cmath>

using namespace outils_promotions;

// The table name ends up inside SQL text, where it can't be a bound parameter, so it is held to
// two known values. Anything other than caisse_resto_temps falls back to ventedetailtemps.
MoteurPromotions::MoteurPromotions(ConnexionTransaction& cx, const UtilisateurActuel& vendeur, const QString& tableLignes)
    : cx_(cx), utilisateurId_(vendeur.id),
      table_(tableLignes == QLatin1String("caisse_resto_temps") ? QStringLiteral("caisse_resto_temps")
                                                                : QStringLiteral("ventedetailtemps"))
{
}

// Returns the number of promotions applied. A pass that fails and can be undone also returns 0, so
// 0 does not tell "nothing applied" from "failed"; the exception leaves only when the transaction
// has ended or the caller's own writes may be the cause.
int MoteurPromotions::appliquer(qint64 venteId, bool totaux, bool valider, const QList<std::pair<QString, QVariantMap>>& avant)
{
    // The line query is appended last, so last() is its answer whatever the caller put before it.
    // This runs ahead of the try: a failure in the caller's statements goes straight up.
    if (!avant.isEmpty()) {
        QList<std::pair<QString, QVariantMap>> suite = avant;
        suite.append({requeteLignes(venteId), {{"v", venteId}}});
        lignesLues_ = cx_.executerEnSuite(suite).last().lignes;
    }
    // The commit travels with the totals statement, so it is granted only when totals are asked
    // for.
    valider_ = valider && totaux;
    dansPasse_ = true;
    pointPose_ = false;
    envoiTente_ = false;
    std::exception_ptr echec;
    try {
        totauxDifferes_ = false;
        // appliquerToutes asks for the totals itself, but dansPasse_ turns that into the
        // totauxDifferes_ flag. They are thus written once, below, even with totaux false if the
        // pass reached its end.
        const int n = appliquerToutes(venteId);
        dansPasse_ = false;
        // The totals are written outside the savepoint: the same statement whether the pass succeeds or not.
        if (totaux || totauxDifferes_)
            recalculerTotauxVente(venteId);
        appelantDiffere_ = false;
        return n;
    } catch (const ErreurBaseDonnees& e) {
        dansPasse_ = false;
        // Once the transaction has ended, there is no savepoint to go back to and no totals to
        // write in it, so the error goes to the caller.
        if (e.transactionTerminee()) {
            appelantDiffere_ = false;
            throw;
        }
        echec = std::current_exception();
    } catch (const std::exception&) {
        dansPasse_ = false;
        echec = std::current_exception();
    }
    // The flag is read and cleared in one step so that the next pass doesn't inherit it.
    if (std::exchange(appelantDiffere_, false)) {
        if (envoiTente_) {
            // The savepoint follows the caller's writes: without it, the failure may be theirs.
            if (!pointPose_)
                std::rethrow_exception(echec);
        } else {
            // Nothing sent yet: the caller's writes go without the pass's.
            ecrituresDifferees_.resize(ecrituresAppelant_);
            // The savepoint was never sent either, so rolling back to it would fail.
            pointPose_ = false;
        }
    }
    // Lines and totals go back to what they were before the pass.
    if (pointPose_)
        cx_.executer(QStringLiteral("ROLLBACK TO SAVEPOINT promotions"));
    // After a failed deferred pass that sent nothing, this call is what sends the caller's own
    // writes, with the totals and the commit.
    if (totaux)
        recalculerTotauxVente(venteId);
    return 0;
}

// Runs the pass on rows the caller has already read, its writes held back to leave in the same
// batch as the pass's. Each null return comes before any member is set, so the writes are then
// neither queued nor sent and remain the caller's to make.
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
    // A new line (id 0) has no row to read, so it must bring its product and both prices, and
    // can't have a rule or surcharge, whose values come with a read line. An existing line must
    // have been found among the rows.
    if (ecrite.id == 0 ? (!ecrite.produit || !ecrite.prixUnitaire || !ecrite.prixVenteHT || ecrite.regleId || ecrite.surchargeId)
                       : !ligneLue)
        return std::nullopt;
    lignesLues_ = lues;
    ligneEcrite_ = ecrite;
    ecrituresDifferees_ = ecritures;
    // Marks where the caller's writes end in the queue, so that a failed pass can cut off what it
    // added after them.
    ecrituresAppelant_ = ecritures.size();
    appelantDiffere_ = true;
    // Both flags must be true: only the committing branch of recalculerTotauxVente sends the
    // queued writes.
    return appliquer(venteId, true, true);
}

// Makes the lines in memory look as if the caller's pending write were already stored, since the
// rows were read before it.
void MoteurPromotions::appliquerLigneEcrite(QList<LignePromo>& lignes, const LigneEcrite& e)
{
    if (e.id == 0) {
        LignePromo n;
        // The line has no database id yet; this placeholder lets the loop below find it.
        n.id = ligneAInserer;
        n.produitId = e.produitId;
        n.categorieId = e.categorieId;
        n.utilisateurLu = utilisateurId_;
        n.prixVenteTTCLu = e.prixUnitaire;
        n.supplement = e.supplement;
        if (e.produitId && !cacheProduits_.contains(*e.produitId))
            cacheProduits_.insert(*e.produitId, *e.produit);
        lignes << n;
    }
    for (LignePromo& l : lignes) {
        if (l.id != (e.id == 0 ? ligneAInserer : e.id))
            continue;
        l.quantite = e.quantite;
        // An absent price means the write doesn't touch it, so the value read stays.
        if (e.prixUnitaire)
            l.prixUnitaire = *e.prixUnitaire;
        if (e.prixVenteHT)
            l.prixVenteHT = *e.prixVenteHT;
        // The write gives the total without the supplement: 12.00 with a supplement of 1.50 makes
        // 13.50.
        l.totalGeneral = e.totalSansSupplement + l.supplement;
        if (e.resolutionEcrite) {
            l.regleId = e.regleId;
            l.surchargeId = e.surchargeId;
        }
        // The "Lu" copies take the values after the caller's write, so that write doesn't pass for
        // a change made by the promotions.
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
    // Never null here: retirerPromotions returns null only for an empty list, already handled
    // above.
    QList<LignePromo> lignes = *retirerPromotions(toutes, promotions);
    int n = 0;
    for (const Promotion& p : promotions) {
        // The lines are passed by reference, so each promotion works on the prices left by the one
        // before; the order of the list affects the result.
        const auto r = appliquerPromotion(p, venteId, lignes);
        if (!r)
            continue;
        enregistrerApplication(p, venteId, *r);
        ++n;
    }
    // Comes after the loop because it needs the reductions of every promotion, and before
    // ecrirePasse so that the adjusted lines are the ones written.
    plafonnerReductions(venteId, lignes);
    ecrirePasse(venteId, lignes);
    recalculerTotauxVente(venteId);
    return n;
}

// Applies the one promotion whose code was typed, on lines reset to their resolved price; the
// others in force are not applied with it. Exceptions are not caught here and reach the caller.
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
    // Case is ignored and the input is trimmed, so " ete10 " finds "ETE10". The first match wins,
    // and a promotion with an empty code can't match because c is not empty.
    for (const Promotion& p : promotions)
        if (p.ligne.texte(u"code_promo").compare(c, Qt::CaseInsensitive) == 0) {
            // Points into the local list, which must not change until the end of the method.
            choisie = &p;
            break;
        }
    if (!choisie)
        return {QStringLiteral("Code promo invalide ou expiré"), false, 0};
    QList<LignePromo> lignes = retirerPromotions(toutes, promotions).value_or(QList<LignePromo>());
    const auto r = appliquerPromotion(*choisie, venteId, lignes);
    if (!r) {
        // The lines were reset in memory and the collected results cleared, so the whole pass runs
        // again from a fresh read to leave the cart with its usual promotions.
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
    // Kept in memory until the next reset. A null code stays null instead of becoming an empty
    // string.
    applications_.append({lireEntier(p.ligne.texte(u"id")),
                          p.ligne.estNul(u"code_promo") ? QVariant() : QVariant(p.ligne.texte(u"code_promo")), r});
}

// Checks eligibility, then picks the handler from type_promotion. Null means nothing applied,
// including for a type unknown here, and callers then neither record nor count the promotion.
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

std::optional<QList<LignePromo>> MoteurPromotions::retirerPromotions(const QList<LignePromo>& toutes,
                                                                     const QList<Promotion>& promotions)
{
    if (toutes.isEmpty())
        return std::nullopt;
    // These lists build up during a pass. Without clearing, a second pass on the same object, as
    // after a refused code, would add to the first one's results.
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
        // A given product can be named in two places: the promotion's own column, or an entry
        // whose role is "offert".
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
            // A negotiated line keeps its unit price. The supplement is taken off because
            // appliquerPrixLigne adds it back: 21.00 with 1.00 of supplement goes in as 20.00 and
            // comes out as 21.00.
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
            // On a catalogue price of 10.00, a percentage of 15 gives 11.50, and an amount of 1.50
            // also gives 11.50.
            prix = arrondirCentimes(l.typeSurcharge == QLatin1String("pourcentage") ? catalogue * (1 + v / 100) : catalogue + v);
        } else {
            prix = catalogue;
        }
        // A zero or negative price never replaces the current one. A line with no promotion mark
        // and within 0.00005 of its price is left alone, total included; a marked line is always
        // reset.
        if (prix <= 0 || (!l.prixFixe && !l.promotionId && std::fabs(l.prixUnitaire - prix) < 0.00005))
            continue;
        appliquerPrixLigne(l, produit, prix, l.quantite * prix);
    }
    return lignes;
}

// Changes the line in memory only, keeping unit price, pre-tax price and total in step.
// totalSansSupplement must exclude the supplement, and prixOriginal changes only when prixAvant is
// given.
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

// Has three modes: inside a pass it only notes the request, without valider_ it writes at once,
// and with valider_ it sends everything queued and commits.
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
    // Emptying the queue while taking it keeps a later call from sending the same writes twice.
    QList<std::pair<QString, QVariantMap>> suite = std::exchange(ecrituresDifferees_, {});
    // The totals sum the table's lines, so they must follow the queued writes, and the final reads
    // follow the totals to see them.
    suite.append({sqlTotauxVente(table_), {{"v", venteId}}});
    suite << lecturesFinales_;
    // Set before the call, so that a batch that throws still counts as sent when appliquer decides
    // how to recover.
    envoiTente_ = true;
    // Keeps only the answers of the final reads: with 4 writes, the totals and 2 reads, mid(5)
    // leaves the last 2.
    lus_ = cx_.executerEnSuiteEtValider(suite).mid(suite.size() - lecturesFinales_.size());
}

QString MoteurPromotions::sqlTotauxVente(const QString& tableLignes)
{
    const QString table = tableLignes == QLatin1String("caisse_resto_temps") ? QStringLiteral("caisse_resto_temps")
                                                                             : QStringLiteral("ventedetailtemps");
    // A SUM over no rows still yields one row of nulls, so the join holds and COALESCE sets an
    // empty sale to 0. For 3 units at 12.00 with tax and 10.00 without, ht is 30.00 and tva 6.00,
    // while ttc comes from the stored line totals.
    return QStringLiteral("UPDATE ventes v JOIN (SELECT SUM(totalGeneral) AS ttc, SUM(prixVenteHT * quantiteVendue) AS ht, "
                          "SUM((prixVenteTTC - prixVenteHT) * quantiteVendue) AS tva FROM `%1` WHERE vente_id = :v AND "
                          "statut = 'encours') s SET v.totalVente = COALESCE(s.ttc, 0), v.montantHT = COALESCE(s.ht, 0), "
                          "v.tva = COALESCE(s.tva, 0), v.updated_at = NOW() WHERE v.id = :v")
        .arg(table);
}

void MoteurPromotions::ecrireTotauxVente(ConnexionTransaction& cx, qint64 venteId, const QString& tableLignes)
{
    // Goes out alone on the given connection, with neither the queued writes nor a commit.
    cx.executer(sqlTotauxVente(tableLignes), {{"v", venteId}});
}
