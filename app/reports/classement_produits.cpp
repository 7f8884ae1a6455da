#include "reports/classement_produits.h"

#include "accounting/services/cumuls_ventes.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/dates_iso.h"
#include "reports/outils_rapports.h"
#include "reports/service_rapports.h"

#include <QHash>
#include <optional>

namespace {

// Read straight from the product-day rows up to this many days.
constexpr qint64 joursLusDirectement = 31;

const QString figures = QStringLiteral("quantite, lignes, montant, marge, taux, lignes_taux, ventes");

// A sum by product of a year of days groups a hundred thousand products: past the server's default 16 MB the
// grouping goes to disk and takes three times as long.
const QString regroupementEnMemoire = QStringLiteral("SET STATEMENT tmp_table_size = 134217728, max_heap_table_size = 134217728 FOR ");

QString cle(OrdreClassement o) { return o == OrdreClassement::marge ? QStringLiteral("marge") : QStringLiteral("ca"); }

// The figures of `source` with a sign, as the parts of one sum.
QString part(const QString& source, const QString& condition, bool retrait)
{
    QStringList c;
    for (const QString& f : figures.split(QStringLiteral(", ")))
        c << (retrait ? QStringLiteral("-") : QString()) + f;
    return QStringLiteral("SELECT produit_id, ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + source + QStringLiteral(" WHERE ")
        + condition;
}

// The parts summed by product, ranked; with the names and the marker column `exact` (null on every product row).
QString classement(const QStringList& parts, OrdreClassement ordre, int limite)
{
    return QStringLiteral("SELECT x.produit_id, pr.libelle, x.qte, x.ca, x.marge, x.taux, x.n, NULL AS exact FROM (SELECT produit_id, "
                          "SUM(quantite) AS qte, SUM(montant) AS ca, SUM(marge) AS marge, SUM(taux) / NULLIF(SUM(lignes_taux), 0) AS taux, "
                          "SUM(ventes) AS n FROM (")
        + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") u GROUP BY produit_id HAVING SUM(lignes) > 0 ORDER BY ") + cle(ordre)
        + QStringLiteral(" DESC, produit_id LIMIT ") + QString::number(limite)
        + QStringLiteral(") x LEFT JOIN produits pr ON pr.id = x.produit_id");
}

QString ordreFinal(OrdreClassement ordre) { return QStringLiteral(" ORDER BY exact IS NULL, ") + cle(ordre) + QStringLiteral(" DESC, produit_id"); }

Lignes sansMarqueur(Lignes l)
{
    l.removeIf([](const Ligne& x) { return !x.estNul(u"exact"); });
    return l;
}

// The plain form, from the sales' lines.
Lignes classementDesVentes(BaseDonnees& base, const QDate& du, const QDate& au, OrdreClassement ordre, int limite)
{
    return base.requete(
        QStringLiteral("SELECT x.produit_id, pr.libelle, x.qte, x.ca, x.marge, x.taux, x.n FROM (SELECT COALESCE(d.produit_id, 0) AS produit_id, "
                       "SUM(d.quantiteVendue) AS qte, SUM(d.totalGeneral) AS ca, COALESCE(SUM(d.marge), 0) AS marge, AVG(d.tauxMarge) AS taux, "
                       "COUNT(DISTINCT d.vente_id) AS n FROM ventedetails d JOIN ventes v ON v.id = d.vente_id WHERE ")
            + conditionVenteValide + QStringLiteral(" AND ") + rapports::periodeVentes + QStringLiteral(" GROUP BY COALESCE(d.produit_id, 0) ORDER BY ")
            + cle(ordre) + QStringLiteral(" DESC, produit_id LIMIT ") + QString::number(limite)
            + QStringLiteral(") x LEFT JOIN produits pr ON pr.id = x.produit_id ORDER BY x.") + cle(ordre) + QStringLiteral(" DESC, x.produit_id"),
        rapports::bornes(du, au));
}

// The writes of every day before :x, as the cached totals before :x record them when still exact.
const QString ecrituresAvant = QStringLiteral("(SELECT COALESCE(SUM(v.ecritures), 0) FROM ventes_produits_versions v WHERE v.jour < %1)");

struct Cumul {
    QDate jour;
    bool exact = false;
};

QDate jourIso(const QString& t) { return QDate::fromString(t.left(10), Qt::ISODate); }

// The cached totals are kept before Mondays only.
QDate lundi(const QDate& j) { return j.addDays(1 - j.dayOfWeek()); }

struct EtatCumuls {
    QDate aujourdhui, premierJour;
    QList<Cumul> cumuls;
};

EtatCumuls lireEtat(BaseDonnees& base)
{
    EtatCumuls e;
    const Lignes l = base.requete(QStringLiteral("SELECT CURDATE() AS t, (SELECT MIN(jour) FROM ventes_produits_jours_noeuds) AS p, "
                                                 "e.jour_limite AS j, e.ecritures = ")
                                  + ecrituresAvant.arg(QStringLiteral("e.jour_limite"))
                                  + QStringLiteral(" AS x FROM (SELECT 1) s LEFT JOIN ventes_produits_cumuls_etat e ON TRUE"));
    for (const Ligne& x : l) {
        e.aujourdhui = jourIso(x.texte(u"t"));
        e.premierJour = jourIso(x.texte(u"p"));
        if (!x.estNul(u"j"))
            e.cumuls.append({jourIso(x.texte(u"j")), x.texte(u"x") == QLatin1String("1")});
    }
    return e;
}

struct VersionsChangees {};

// The cached totals' one writer.
struct CumulsProduits {
    static bool construire(BaseDonnees& base, const QDate& x, const EtatCumuls& etat);
};

// Builds the totals before `x` from the nearest exact ones, or from every day before it. False when the
// nearest ones were no longer exact.
bool CumulsProduits::construire(BaseDonnees& base, const QDate& x, const EtatCumuls& etat)
{
    std::optional<QDate> depart;
    for (const Cumul& c : etat.cumuls)
        if (c.exact && c.jour != x && (!depart || std::abs(c.jour.daysTo(x)) < std::abs(depart->daysTo(x))))
            depart = c.jour;
    if (depart && etat.premierJour.isValid() && std::abs(depart->daysTo(x)) >= etat.premierJour.daysTo(x))
        depart.reset();
    QVariantMap p{{"x", formaterDateIso(x)}};
    QString sources;
    QString versions = ecrituresAvant.arg(QStringLiteral(":x")) + QStringLiteral(" AS ex");
    if (depart) {
        const QDate bas = std::min(*depart, x), haut = std::max(*depart, x);
        p.insert(QStringLiteral("y"), formaterDateIso(*depart));
        p.insert(QStringLiteral("bas"), formaterDateIso(bas));
        p.insert(QStringLiteral("haut"), formaterDateIso(haut));
        sources = part(QStringLiteral("ventes_produits_cumuls"), QStringLiteral("jour_limite = :y"), false) + QStringLiteral(" UNION ALL ")
            + part(QStringLiteral("ventes_produits_jours_noeuds"), QStringLiteral("jour >= :bas AND jour < :haut"), *depart > x);
        versions += QStringLiteral(", ") + ecrituresAvant.arg(QStringLiteral(":y")) + QStringLiteral(" AS ey");
    } else {
        sources = part(QStringLiteral("ventes_produits_jours_noeuds"), QStringLiteral("jour < :x"), false);
    }
    QStringList sommes;
    for (const QString& f : figures.split(QStringLiteral(", ")))
        sommes << QStringLiteral("SUM(") + f + u')';
    try {
        transactionRejouable(base, [&](ConnexionTransaction& cx) {
            // Its state row first: a workstation that wants the same totals waits here for this build, then finds
            // them built.
            const QList<ResultatRequete> cible = cx.executerEnSuite(
                {{QStringLiteral("INSERT INTO ventes_produits_cumuls_etat (jour_limite, ecritures, construit_le) VALUES (:x, 0, NOW()) "
                                 "ON DUPLICATE KEY UPDATE construit_le = NOW()"),
                  p},
                 {QStringLiteral("SELECT e.ecritures = ") + ecrituresAvant.arg(QStringLiteral(":x"))
                      + QStringLiteral(" AS exact FROM ventes_produits_cumuls_etat e WHERE e.jour_limite = :x"),
                  p}});
            if (cible.at(1).lignes.value(0).texte(u"exact") == QLatin1String("1"))
                return;
            // The totals copied from stay until the copy is done: this row is written here and by their removal (the
            // oldest go below), so the two wait for each other on one server and conflict across nodes.
            QString ecrituresDepart;
            if (depart) {
                const QList<ResultatRequete> d = cx.executerEnSuite(
                    {{QStringLiteral("UPDATE ventes_produits_cumuls_etat SET copies = copies + 1 WHERE jour_limite = :y"), p},
                     {QStringLiteral("SELECT ecritures FROM ventes_produits_cumuls_etat WHERE jour_limite = :y"), p}});
                if (d.at(1).lignes.isEmpty())
                    throw VersionsChangees{};
                ecrituresDepart = d.at(1).lignes.first().texte(u"ecritures");
            }
            // The writes counted before the copy: one that lands meanwhile leaves the totals marked with fewer writes
            // than their days have (read again, they are rebuilt), never with more.
            const Ligne avant = cx.executer(QStringLiteral("SELECT ") + versions, p).lignes.value(0);
            if (depart && avant.texte(u"ey") != ecrituresDepart)
                throw VersionsChangees{};
            cx.executerEnSuite(
                {{QStringLiteral("UPDATE ventes_produits_cumuls_etat SET ecritures = :e WHERE jour_limite = :x"),
                  {{"x", p.value(QStringLiteral("x"))}, {"e", avant.texte(u"ex")}}},
                 {QStringLiteral("DELETE FROM ventes_produits_cumuls WHERE jour_limite = :x"), p},
                 {regroupementEnMemoire + QStringLiteral("INSERT INTO ventes_produits_cumuls (jour_limite, produit_id, ") + figures + QStringLiteral(") SELECT :x, produit_id, ")
                      + sommes.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + sources
                      + QStringLiteral(") u GROUP BY produit_id HAVING SUM(lignes) <> 0"),
                  p}});
            // The oldest built go, a few at a time.
            const Lignes vieux = cx.executer(QStringLiteral("SELECT jour_limite FROM ventes_produits_cumuls_etat ORDER BY construit_le DESC, "
                                                            "jour_limite = :x DESC LIMIT 1000 OFFSET ")
                                                 + QString::number(cumulsProduitsGardes),
                                             p)
                                     .lignes;
            if (vieux.size() >= cumulsProduitsGardes / 3) {
                QStringList jours;
                QVariantMap q;
                for (int i = 0; i < vieux.size(); ++i) {
                    jours << QStringLiteral(":v%1").arg(i);
                    q.insert(QStringLiteral("v%1").arg(i), vieux[i].texte(u"jour_limite"));
                }
                const QString liste = jours.join(u',');
                cx.executerEnSuite({{QStringLiteral("DELETE FROM ventes_produits_cumuls_etat WHERE jour_limite IN (") + liste + u')', q},
                                    {QStringLiteral("DELETE FROM ventes_produits_cumuls WHERE jour_limite IN (") + liste + u')', q}});
            }
        });
    } catch (const VersionsChangees&) {
        return false;
    } catch (const ErreurBaseDonnees& e) {
        // Other workstations building or dropping the same totals all along: the report reads the days instead.
        if (e.code() != 1213 && e.code() != 1205 && e.code() != 1467)
            throw;
        return false;
    }
    return true;
}

// The exact cached totals nearest to `jour`, within the days a ranking reads directly.
std::optional<QDate> cumulProche(const EtatCumuls& etat, const QDate& jour)
{
    std::optional<QDate> r;
    for (const Cumul& c : etat.cumuls)
        if (c.exact && std::abs(c.jour.daysTo(jour)) <= joursLusDirectement && (!r || std::abs(c.jour.daysTo(jour)) < std::abs(r->daysTo(jour))))
            r = c.jour;
    return r;
}

// The days between a cached total and the bound it stands for, with the sign that brings the total to the bound.
void joursEntre(const QDate& cumul, const QDate& borne, bool retrait, const QString& c, const QString& b, QStringList& parts)
{
    if (cumul < borne)
        parts << part(QStringLiteral("ventes_produits_jours_noeuds"), QStringLiteral("jour >= :%1 AND jour < :%2").arg(c, b), retrait);
    else if (cumul > borne)
        parts << part(QStringLiteral("ventes_produits_jours_noeuds"), QStringLiteral("jour >= :%1 AND jour < :%2").arg(b, c), !retrait);
}

// The Mondays whose totals a ranking of these days reads best: before its first day and before its end (or today).
std::pair<QDate, QDate> lundisDuClassement(const QDate& du, const QDate& fin, const QDate& aujourdhui)
{
    return {lundi(du), lundi(std::min(fin, aujourdhui))};
}

} // namespace

Lignes classerProduits(BaseDonnees& base, const QDate& du, const QDate& au, OrdreClassement ordre, int limite, bool* aPreparer)
{
    if (aPreparer)
        *aPreparer = false;
    limite = std::max(0, limite);
    if (!du.isValid() || !au.isValid() || du > au || limite == 0)
        return {};
    if (!cumulsVentesTenus(base))
        return classementDesVentes(base, du, au, ordre, limite);
    const QDate fin = au.addDays(1);
    const auto direct = [&] {
        return sansMarqueur(base.requete(classement({part(QStringLiteral("ventes_produits_jours_noeuds"), QStringLiteral("jour >= :a AND jour < :b"), false)},
                                                    ordre, limite)
                                             + ordreFinal(ordre),
                                         {{"a", formaterDateIso(du)}, {"b", formaterDateIso(fin)}}));
    };
    if (du.daysTo(fin) <= joursLusDirectement)
        return direct();
    // Two cached totals, each the exact one nearest to its bound, with the days from each to its bound: a new day or
    // a new week builds nothing. Only a bound with no exact total within the days read directly builds one (at its
    // Monday); the totals of the bounds' own Mondays are built apart (preparerClassement), off the user's wait.
    for (int essai = 0; essai < 3; ++essai) {
        const EtatCumuls etat = lireEtat(base);
        if (!etat.aujourdhui.isValid())
            return direct();
        const QDate borneHaute = std::min(fin, etat.aujourdhui);
        const auto [lundiBas, lundiHaut] = lundisDuClassement(du, fin, etat.aujourdhui);
        if (lundiHaut <= lundiBas)
            return direct();
        const std::optional<QDate> bas = cumulProche(etat, du), haut = cumulProche(etat, borneHaute);
        if (!bas || !haut) {
            // Built, or being built by another workstation meanwhile: read again.
            if (!bas)
                CumulsProduits::construire(base, lundiBas, etat);
            if (!haut)
                CumulsProduits::construire(base, lundiHaut, etat);
            continue;
        }
        if (*haut <= *bas)
            return direct();
        if (aPreparer)
            *aPreparer = *bas != lundiBas || *haut != lundiHaut;
        QVariantMap p{{"a", formaterDateIso(du)}, {"l", formaterDateIso(*bas)}, {"h", formaterDateIso(*haut)}, {"b", formaterDateIso(fin)}};
        QStringList parts{part(QStringLiteral("ventes_produits_cumuls"), QStringLiteral("jour_limite = :h"), false),
                          part(QStringLiteral("ventes_produits_cumuls"), QStringLiteral("jour_limite = :l"), true)};
        joursEntre(*haut, fin, false, QStringLiteral("h"), QStringLiteral("b"), parts);
        joursEntre(*bas, du, true, QStringLiteral("l"), QStringLiteral("a"), parts);
        // In the same statement, hence the same state: whether both totals were still exact.
        const Lignes l = base.requete(
            QStringLiteral("SELECT NULL AS produit_id, NULL AS libelle, NULL AS qte, NULL AS ca, NULL AS marge, NULL AS taux, NULL AS n, "
                           "(SELECT COUNT(*) FROM ventes_produits_cumuls_etat e WHERE e.jour_limite IN (:l, :h) AND e.ecritures = ")
                + ecrituresAvant.arg(QStringLiteral("e.jour_limite")) + QStringLiteral(") AS exact UNION ALL ") + classement(parts, ordre, limite)
                + ordreFinal(ordre),
            p);
        if (!l.isEmpty() && lireEntier(l.first().texte(u"exact")) == 2)
            return sansMarqueur(l);
    }
    // Written to all along: the days themselves.
    return direct();
}

void preparerClassement(BaseDonnees& base, const QDate& du, const QDate& au)
{
    if (!du.isValid() || !au.isValid() || du > au || du.daysTo(au.addDays(1)) <= joursLusDirectement || !cumulsVentesTenus(base))
        return;
    const EtatCumuls etat = lireEtat(base);
    if (!etat.aujourdhui.isValid())
        return;
    const auto [lundiBas, lundiHaut] = lundisDuClassement(du, au.addDays(1), etat.aujourdhui);
    if (lundiHaut <= lundiBas)
        return;
    for (const QDate& x : {lundiBas, lundiHaut}) {
        bool exact = false;
        for (const Cumul& c : etat.cumuls)
            exact = exact || (c.jour == x && c.exact);
        if (!exact)
            CumulsProduits::construire(base, x, etat);
    }
}
