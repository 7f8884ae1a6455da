// The pass's result written where it differs from what is stored: re-priced lines, reduction and free lines, and
// application rows.

#include "till/services/moteur_promotions.h"

#include "core/donnees/garde.h"
#include "core/donnees/outils_service.h"
#include "till/services/moteur_promotions_outils.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace outils_promotions;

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
    // A promotion the writes name that no stored row of the sale named: its guard, which its deletion writes too, and
    // the promotion read again behind it. One deleted meanwhile fails the transaction as a conflict, whose replay no
    // longer applies it. One a stored row names is counted by its deletion whichever commits first.
    QSet<qint64> nommees, lues;
    for (const LignePromo& l : lignes) {
        if (l.promotionId)
            nommees.insert(*l.promotionId);
        if (l.promotionIdLu)
            lues.insert(*l.promotionIdLu);
    }
    for (const LigneNouvelle& l : nouvelles_)
        nommees.insert(l.promotionId);
    for (const Application& a : applications_)
        nommees.insert(a.promotionId);
    for (const LignePromo& a : anciennes_)
        if (a.promotionId)
            lues.insert(*a.promotionId);
    for (const ApplicationLue& a : applicationsLues_)
        lues.insert(a.promotionId);
    nommees.subtract(lues);
    if (!nommees.isEmpty() && (!plan.isEmpty() || ligneInseree)) {
        QList<qint64> ids(nommees.cbegin(), nommees.cend());
        std::sort(ids.begin(), ids.end());
        const QString liste = listeIds(ids);
        plan.prepend({QStringLiteral("BEGIN NOT ATOMIC IF (SELECT COUNT(*) FROM promotions WHERE id IN (%1) AND deleted_at IS NULL) "
                                     "< %2 THEN SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Promotion "
                                     "supprimee pendant la vente'; END IF; END")
                          .arg(liste)
                          .arg(ids.size()),
                      {}});
        plan.prepend(instructionGardeDe(QStringLiteral("promotions"), QStringLiteral("SELECT id FROM promotions WHERE id IN (%1)").arg(liste),
                                        {}));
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
