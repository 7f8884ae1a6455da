// Whether a promotion holds for the sale: its dates, weekday, month and hours, the customer's category and loyalty,
// the thresholds and conditions on the paying lines.

#include "till/services/moteur_promotions.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "till/services/moteur_promotions_outils.h"

#include <QDateTime>

using namespace outils_promotions;

namespace {

// A promotion date as "yyyy-MM-dd HH:mm:ss"; a date alone is midnight.
QString instant(const QString& t)
{
    const QString s = t.trimmed();
    // Only the first 19 characters are parsed, so fractions of a second are dropped. The
    // fixed-width result lets dates be compared as text in time order.
    QDateTime d = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    // An unreadable date raises an error instead of counting as an open bound.
    if (!d.isValid())
        throw ErreurMetier(QStringLiteral("Date de promotion illisible : ") + t);
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Adds seconds to an "HH:mm" bound: as text, "09:30" would sort before "09:30:00" although both
// are the same time.
QString heure(const QString& t) { return t.size() == 5 ? t + QStringLiteral(":00") : t; }

// Whole-number setting; "all", empty and null mean no restriction.
std::optional<int> restriction(const Ligne& p, QStringView c)
{
    const QString v = p.texte(c).trimmed();
    if (v.isEmpty() || v == QLatin1String("all"))
        return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    // Text that is not a number gives -1, which equals no weekday or month, so the promotion is
    // refused rather than left unrestricted.
    return ok ? n : -1;
}

} // namespace

// Both bounds are inclusive and a null one is open. A permanent promotion returns before its dates
// are parsed, so an unreadable date there raises nothing. `maintenant` has to be in the format
// instant() returns, as the comparison is on text.
bool outils_promotions::enVigueur(const Ligne& p, const QString& maintenant)
{
    if (vrai(p, u"est_permanente"))
        return true;
    if (!p.estNul(u"date_debut") && maintenant < instant(p.texte(u"date_debut")))
        return false;
    return p.estNul(u"date_fin") || maintenant <= instant(p.texte(u"date_fin"));
}

// Each test can only refuse: the first that fails returns false, and a promotion that reaches the
// end holds. The calendar and customer category tests come before the loyalty count, so one they
// refuse costs no query. horloge_ must be filled before the call.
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
    // The hours restrict only when both are set, and both ends are included.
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
        // The periods are calendar ones, on the database's date: the week starts on Monday, and
        // the month is the current one, not the last thirty days. Another value adds no filter and
        // counts all the customer's validated sales.
        if (periode == QLatin1String("jour"))
            filtre = QStringLiteral(" AND DATE(created_at) = CURDATE()");
        else if (periode == QLatin1String("semaine"))
            filtre = QStringLiteral(" AND YEARWEEK(created_at, 1) = YEARWEEK(CURDATE(), 1)");
        else if (periode == QLatin1String("mois"))
            filtre = QStringLiteral(" AND MONTH(created_at) = MONTH(CURDATE()) AND YEAR(created_at) = YEAR(CURDATE())");
        else if (periode == QLatin1String("annee"))
            filtre = QStringLiteral(" AND YEAR(created_at) = YEAR(CURDATE())");
        // A COUNT without GROUP BY returns one row even when no sale matches, so first() has a row
        // to read.
        const qint64 n = lireEntier(executer(QStringLiteral("SELECT COUNT(*) AS n FROM ventes WHERE client_id = :c AND "
                                                            "statut = 'valide' AND deleted_at IS NULL")
                                                 + filtre,
                                             {{"c", *client}})
                                        .first()
                                        .texte(u"n"));
        // In "palier" mode the +1 stands for the sale in progress: with a minimum of 10, it holds
        // at 9 earlier sales, then at 19. Otherwise it holds from 10 earlier sales on.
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
        // totalGeneral includes the line's supplements, so they count towards the amount
        // thresholds.
        montant += l.totalGeneral;
        quantite += l.quantite;
        // Lines of the same product add up: quantities 1 and 2 on two lines meet a combination
        // that asks for 3.
        if (l.produitId)
            parProduit[*l.produitId] += l.quantite;
    }
    // A null or zero threshold does not restrict, and reaching it exactly is enough: 50 passes a
    // threshold of 50.
    if (const auto s = decimalOuNull(p.valeur(u"seuil_montant")); s && *s != 0 && montant < *s)
        return false;
    if (const auto s = entierOuNull(p.valeur(u"seuil_quantite")); s && *s != 0 && quantite < static_cast<double>(*s))
        return false;
    // Conditions are cumulative, and a type not named below refuses nothing.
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
            // A product absent from the paying lines reads as 0, so any positive required quantity
            // refuses the promotion.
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
