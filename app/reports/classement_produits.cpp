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

// The writes of every day before %1, as the cached totals before %1 record them when still exact.
const QString ecrituresAvant = QStringLiteral("(SELECT COALESCE(SUM(v.ecritures), 0) FROM ventes_produits_versions v WHERE v.jour < %1)");

// The writes of the days from %1 to the day before %2, as the cached totals between them record them when still exact.
const QString ecrituresEntre = QStringLiteral("(SELECT COALESCE(SUM(v.ecritures), 0) FROM ventes_produits_versions v WHERE v.jour >= %1 AND v.jour < %2)");

// Kept totals: those of every day before `jour` (no `debut`), or of the days from `debut` to the day before `jour`.
struct Cumul {
    QDate debut, jour;
    bool exact = false;
};

QDate jourIso(const QString& t) { return QDate::fromString(t.left(10), Qt::ISODate); }

// The cached totals are kept before and between Mondays only.
QDate lundi(const QDate& j) { return j.addDays(1 - j.dayOfWeek()); }

struct EtatCumuls {
    QDate aujourdhui, premierJour;
    QList<Cumul> cumuls;
};

EtatCumuls lireEtat(BaseDonnees& base)
{
    EtatCumuls e;
    const Lignes l = base.requete(
        QStringLiteral("SELECT CURDATE() AS t, (SELECT MIN(jour) FROM ventes_produits_jours_noeuds) AS p, e.d, e.j, e.x FROM (SELECT 1) s "
                       "LEFT JOIN (SELECT NULL AS d, c.jour_limite AS j, c.ecritures = ")
        + ecrituresAvant.arg(QStringLiteral("c.jour_limite"))
        + QStringLiteral(" AS x FROM ventes_produits_cumuls_etat c UNION ALL SELECT f.jour_debut, f.jour_limite, f.ecritures = ")
        + ecrituresEntre.arg(QStringLiteral("f.jour_debut"), QStringLiteral("f.jour_limite"))
        + QStringLiteral(" FROM ventes_produits_fenetres_etat f) e ON TRUE"));
    for (const Ligne& x : l) {
        e.aujourdhui = jourIso(x.texte(u"t"));
        e.premierJour = jourIso(x.texte(u"p"));
        if (!x.estNul(u"j"))
            e.cumuls.append({x.estNul(u"d") ? QDate() : jourIso(x.texte(u"d")), jourIso(x.texte(u"j")), x.texte(u"x") == QLatin1String("1")});
    }
    return e;
}

struct VersionsChangees {};

// The cached totals' one writer.
struct CumulsProduits {
    static bool construire(BaseDonnees& base, const QDate& x, const EtatCumuls& etat);
    static bool construireFenetre(BaseDonnees& base, const QDate& debut, const QDate& fin);

private:
    static bool batir(BaseDonnees& base, const QDate& debut, const QDate& x, const QString& sources, const QList<QDate>& copies,
                      QVariantMap p);
};

// Builds the totals before `x` from the nearest exact ones, or from every day before it. False when the
// nearest ones were no longer exact.
bool CumulsProduits::construire(BaseDonnees& base, const QDate& x, const EtatCumuls& etat)
{
    std::optional<QDate> depart;
    for (const Cumul& c : etat.cumuls)
        if (c.exact && !c.debut.isValid() && c.jour != x && (!depart || std::abs(c.jour.daysTo(x)) < std::abs(depart->daysTo(x))))
            depart = c.jour;
    if (depart && etat.premierJour.isValid() && std::abs(depart->daysTo(x)) >= etat.premierJour.daysTo(x))
        depart.reset();
    if (!depart)
        return batir(base, {}, x, part(QStringLiteral("ventes_produits_jours_noeuds"), QStringLiteral("jour < :x"), false), {}, {});
    const QDate bas = std::min(*depart, x), haut = std::max(*depart, x);
    return batir(base, {}, x,
                 part(QStringLiteral("ventes_produits_cumuls"), QStringLiteral("jour_limite = :y0"), false) + QStringLiteral(" UNION ALL ")
                     + part(QStringLiteral("ventes_produits_jours_noeuds"), QStringLiteral("jour >= :bas AND jour < :haut"), *depart > x),
                 {*depart}, {{"bas", formaterDateIso(bas)}, {"haut", formaterDateIso(haut)}});
}

// Builds the totals of the days from `debut` to the day before `fin` from the exact totals before each.
bool CumulsProduits::construireFenetre(BaseDonnees& base, const QDate& debut, const QDate& fin)
{
    return batir(base, debut, fin,
                 part(QStringLiteral("ventes_produits_cumuls"), QStringLiteral("jour_limite = :y1"), false) + QStringLiteral(" UNION ALL ")
                     + part(QStringLiteral("ventes_produits_cumuls"), QStringLiteral("jour_limite = :y0"), true),
                 {debut, fin}, {});
}

// Writes the totals before `x`, or from `debut` when valid, as the sum by product of `sources`, which read the
// totals before each of `copies` (:y0, :y1…, in order) and any days. False when one of those was no longer exact.
bool CumulsProduits::batir(BaseDonnees& base, const QDate& debut, const QDate& x, const QString& sources, const QList<QDate>& copies,
                           QVariantMap p)
{
    const bool fenetre = debut.isValid();
    const QString table = fenetre ? QStringLiteral("ventes_produits_fenetres") : QStringLiteral("ventes_produits_cumuls");
    const QString etat = table + QStringLiteral("_etat");
    const QString cle = fenetre ? QStringLiteral("jour_debut = :d AND jour_limite = :x") : QStringLiteral("jour_limite = :x");
    const QString cleEtat = fenetre ? QStringLiteral("e.jour_debut = :d AND e.jour_limite = :x") : QStringLiteral("e.jour_limite = :x");
    const QString versionCible =
        fenetre ? ecrituresEntre.arg(QStringLiteral(":d"), QStringLiteral(":x")) : ecrituresAvant.arg(QStringLiteral(":x"));
    const int gardes = fenetre ? fenetresProduitsGardees : cumulsProduitsGardes;
    const QString effacer = fenetre ? QStringLiteral("DELETE FROM ventes_produits_fenetres WHERE ") : QStringLiteral("DELETE FROM ventes_produits_cumuls WHERE ");
    const QString effacerEtat =
        fenetre ? QStringLiteral("DELETE FROM ventes_produits_fenetres_etat WHERE ") : QStringLiteral("DELETE FROM ventes_produits_cumuls_etat WHERE ");
    if (fenetre)
        p.insert(QStringLiteral("d"), formaterDateIso(debut));
    p.insert(QStringLiteral("x"), formaterDateIso(x));
    QString versions = versionCible + QStringLiteral(" AS ex");
    for (int i = 0; i < copies.size(); ++i) {
        p.insert(QStringLiteral("y%1").arg(i), formaterDateIso(copies[i]));
        versions += QStringLiteral(", ") + ecrituresAvant.arg(QStringLiteral(":y%1").arg(i)) + QStringLiteral(" AS e%1").arg(i);
    }
    QStringList sommes;
    for (const QString& f : figures.split(QStringLiteral(", ")))
        sommes << QStringLiteral("SUM(") + f + u')';
    try {
        transactionRejouable(base, [&](ConnexionTransaction& cx) {
            // The totals copied from stay until the copy is done: their row is written here and by their removal (the
            // oldest go below), so the two wait for each other on one server and conflict across nodes. Taken
            // first and in the order of their days, as a write into a past day takes them.
            QStringList ecrituresCopiees;
            const auto copier = [&] {
                for (int i = 0; i < copies.size(); ++i) {
                    const QString y = QStringLiteral(":y%1").arg(i);
                    const QList<ResultatRequete> d = cx.executerEnSuite(
                        {{QStringLiteral("UPDATE ventes_produits_cumuls_etat SET copies = copies + 1 WHERE jour_limite = ") + y, p},
                         {QStringLiteral("SELECT ecritures FROM ventes_produits_cumuls_etat WHERE jour_limite = ") + y, p}});
                    if (d.at(1).lignes.isEmpty())
                        throw VersionsChangees{};
                    ecrituresCopiees << d.at(1).lignes.first().texte(u"ecritures");
                }
            };
            if (fenetre)
                copier();
            // Its state row: a workstation that wants the same totals waits here for this build, then finds them
            // built.
            const QList<ResultatRequete> cible = cx.executerEnSuite(
                {{QStringLiteral("INSERT INTO ") + etat + (fenetre ? QStringLiteral(" (jour_debut, jour_limite, ecritures, construit_le) VALUES (:d, ")
                                                                   : QStringLiteral(" (jour_limite, ecritures, construit_le) VALUES ("))
                      + QStringLiteral(":x, 0, NOW()) ON DUPLICATE KEY UPDATE construit_le = NOW()"),
                  p},
                 {QStringLiteral("SELECT e.ecritures = ") + versionCible + QStringLiteral(" AS exact FROM ") + etat + QStringLiteral(" e WHERE ")
                      + cleEtat,
                  p}});
            if (cible.at(1).lignes.value(0).texte(u"exact") == QLatin1String("1"))
                return;
            if (!fenetre)
                copier();
            // The writes counted before the copy: one that lands meanwhile leaves the totals marked with fewer writes
            // than their days have (read again, they are rebuilt), never with more.
            const Ligne avant = cx.executer(QStringLiteral("SELECT ") + versions, p).lignes.value(0);
            for (int i = 0; i < copies.size(); ++i)
                if (avant.texte(QStringLiteral("e%1").arg(i)) != ecrituresCopiees[i])
                    throw VersionsChangees{};
            QVariantMap e{{"x", p.value(QStringLiteral("x"))}, {"e", avant.texte(u"ex")}};
            if (fenetre)
                e.insert(QStringLiteral("d"), p.value(QStringLiteral("d")));
            cx.executerEnSuite(
                {{QStringLiteral("UPDATE ") + etat + QStringLiteral(" SET ecritures = :e WHERE ") + cle, e},
                 {effacer + cle, p},
                 {regroupementEnMemoire + QStringLiteral("INSERT INTO ") + table + (fenetre ? QStringLiteral(" (jour_debut, jour_limite, produit_id, ")
                                                                                              : QStringLiteral(" (jour_limite, produit_id, "))
                      + figures + (fenetre ? QStringLiteral(") SELECT :d, :x, produit_id, ") : QStringLiteral(") SELECT :x, produit_id, "))
                      + sommes.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + sources
                      + QStringLiteral(") u GROUP BY produit_id HAVING SUM(lignes) <> 0"),
                  p}});
            // The oldest built go, a few at a time.
            const Lignes vieux = cx.executer(QStringLiteral("SELECT ") + (fenetre ? QStringLiteral("jour_debut, ") : QString())
                                                 + QStringLiteral("jour_limite FROM ") + etat + QStringLiteral(" ORDER BY construit_le DESC, (")
                                                 + cle + QStringLiteral(") DESC LIMIT 1000 OFFSET ") + QString::number(gardes),
                                             p)
                                     .lignes;
            if (vieux.size() >= std::max(1, gardes / 3)) {
                QStringList cles;
                QVariantMap q;
                for (int i = 0; i < vieux.size(); ++i) {
                    cles << (fenetre ? QStringLiteral("(jour_debut = :d%1 AND jour_limite = :v%1)") : QStringLiteral("jour_limite = :v%1")).arg(i);
                    if (fenetre)
                        q.insert(QStringLiteral("d%1").arg(i), vieux[i].texte(u"jour_debut"));
                    q.insert(QStringLiteral("v%1").arg(i), vieux[i].texte(u"jour_limite"));
                }
                const QString liste = cles.join(QStringLiteral(" OR "));
                cx.executerEnSuite({{effacerEtat + liste, q}, {effacer + liste, q}});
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

// The exact cached totals before a day nearest to `jour`, within the days a ranking reads directly.
std::optional<QDate> cumulProche(const EtatCumuls& etat, const QDate& jour)
{
    std::optional<QDate> r;
    for (const Cumul& c : etat.cumuls)
        if (c.exact && !c.debut.isValid() && std::abs(c.jour.daysTo(jour)) <= joursLusDirectement
            && (!r || std::abs(c.jour.daysTo(jour)) < std::abs(r->daysTo(jour))))
            r = c.jour;
    return r;
}

// The exact cached totals between two days nearest to (`du`, `fin`), each end within the days a ranking reads directly.
std::optional<Cumul> fenetreProche(const EtatCumuls& etat, const QDate& du, const QDate& fin)
{
    std::optional<Cumul> r;
    const auto ecart = [&](const Cumul& c) { return std::abs(c.debut.daysTo(du)) + std::abs(c.jour.daysTo(fin)); };
    for (const Cumul& c : etat.cumuls)
        if (c.exact && c.debut.isValid() && c.debut < c.jour && std::abs(c.debut.daysTo(du)) <= joursLusDirectement
            && std::abs(c.jour.daysTo(fin)) <= joursLusDirectement && (!r || ecart(c) < ecart(*r)))
            r = c;
    return r;
}

bool fenetreExacte(const EtatCumuls& etat, const QDate& debut, const QDate& fin)
{
    for (const Cumul& c : etat.cumuls)
        if (c.exact && c.debut == debut && c.jour == fin)
            return true;
    return false;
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

// The ranking from `parts`, with in the same statement, hence the same state, how many of the kept totals
// `exactes` (a condition on `e`, between two days or not) were still exact.
Lignes classementVerifie(BaseDonnees& base, const QStringList& parts, bool fenetres, const QString& exactes, OrdreClassement ordre, int limite,
                         const QVariantMap& p)
{
    return base.requete(
        QStringLiteral("SELECT NULL AS produit_id, NULL AS libelle, NULL AS qte, NULL AS ca, NULL AS marge, NULL AS taux, NULL AS n, "
                       "(SELECT COUNT(*) FROM ")
            + (fenetres ? QStringLiteral("ventes_produits_fenetres_etat") : QStringLiteral("ventes_produits_cumuls_etat"))
            + QStringLiteral(" e WHERE (") + exactes + QStringLiteral(") AND e.ecritures = ")
            + (fenetres ? ecrituresEntre.arg(QStringLiteral("e.jour_debut"), QStringLiteral("e.jour_limite"))
                        : ecrituresAvant.arg(QStringLiteral("e.jour_limite")))
            + QStringLiteral(") AS exact UNION ALL ") + classement(parts, ordre, limite) + ordreFinal(ordre),
        p);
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
    // The totals kept between two days near both bounds, with the days from each end to its bound; else two kept
    // totals before a day, each the exact one nearest to its bound. A new day or a new week builds nothing. Only a
    // bound with no exact total within the days read directly builds one (at its Monday); the totals of the bounds'
    // own Mondays, and those between them, are built apart (preparerClassement), off the user's wait.
    for (int essai = 0; essai < 3; ++essai) {
        const EtatCumuls etat = lireEtat(base);
        if (!etat.aujourdhui.isValid())
            return direct();
        const QDate borneHaute = std::min(fin, etat.aujourdhui);
        const auto [lundiBas, lundiHaut] = lundisDuClassement(du, fin, etat.aujourdhui);
        if (lundiHaut <= lundiBas)
            return direct();
        if (const std::optional<Cumul> f = fenetreProche(etat, du, borneHaute)) {
            if (aPreparer)
                *aPreparer = f->debut != lundiBas || f->jour != lundiHaut;
            QVariantMap p{{"a", formaterDateIso(du)}, {"l", formaterDateIso(f->debut)}, {"h", formaterDateIso(f->jour)}, {"b", formaterDateIso(fin)}};
            QStringList parts{part(QStringLiteral("ventes_produits_fenetres"), QStringLiteral("jour_debut = :l AND jour_limite = :h"), false)};
            joursEntre(f->jour, fin, false, QStringLiteral("h"), QStringLiteral("b"), parts);
            joursEntre(f->debut, du, true, QStringLiteral("l"), QStringLiteral("a"), parts);
            const Lignes l = classementVerifie(base, parts, true, QStringLiteral("e.jour_debut = :l AND e.jour_limite = :h"), ordre, limite, p);
            if (!l.isEmpty() && lireEntier(l.first().texte(u"exact")) == 1)
                return sansMarqueur(l);
            continue;
        }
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
            *aPreparer = true;
        QVariantMap p{{"a", formaterDateIso(du)}, {"l", formaterDateIso(*bas)}, {"h", formaterDateIso(*haut)}, {"b", formaterDateIso(fin)}};
        QStringList parts{part(QStringLiteral("ventes_produits_cumuls"), QStringLiteral("jour_limite = :h"), false),
                          part(QStringLiteral("ventes_produits_cumuls"), QStringLiteral("jour_limite = :l"), true)};
        joursEntre(*haut, fin, false, QStringLiteral("h"), QStringLiteral("b"), parts);
        joursEntre(*bas, du, true, QStringLiteral("l"), QStringLiteral("a"), parts);
        const Lignes l = classementVerifie(base, parts, false, QStringLiteral("e.jour_limite IN (:l, :h)"), ordre, limite, p);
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
    if (lundiHaut <= lundiBas || fenetreExacte(etat, lundiBas, lundiHaut))
        return;
    // The totals before each Monday, then those between them, built from the two.
    for (const QDate& x : {lundiBas, lundiHaut}) {
        bool exact = false;
        for (const Cumul& c : etat.cumuls)
            exact = exact || (!c.debut.isValid() && c.jour == x && c.exact);
        if (!exact)
            CumulsProduits::construire(base, x, etat);
    }
    CumulsProduits::construireFenetre(base, lundiBas, lundiHaut);
}

void preparerClassementsCourants(BaseDonnees& base)
{
    const QDate aujourdhui = jourIso(base.requete(QStringLiteral("SELECT CURDATE() AS t")).value(0).texte(u"t"));
    if (!aujourdhui.isValid())
        return;
    preparerClassement(base, aujourdhui.addYears(-1).addDays(1), aujourdhui);
    preparerClassement(base, QDate(aujourdhui.year(), 1, 1), aujourdhui);
}
