/*
 * Small helpers that turn dates into query bindings and row values into report text. The period
 * helpers bind the same names, :d and :f, so a statement takes the bindings of one of them at a
 * time. The cell helpers read a named column as text, parse it and format it for display, and the
 * daily report is put together from them.
 */
#include "reports/outils_rapports.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/formats_affichage.h"
#include "reports/service_rapports.h"

namespace rapports {

const QStringList& nomsMois()
{
    static const QStringList n{"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                               "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    return n;
}
const QStringList& nomsJours()
{
    static const QStringList n{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    return n;
}

// The aliases u and g must be free in the calling query; left joins keep rows whose user or group
// is missing.
QString jointureUtilisateur(const QString& colonne)
{
    return QStringLiteral(" LEFT JOIN users u ON u.id = ") + colonne + QStringLiteral(" LEFT JOIN `groups` g ON g.id = u.group_id");
}

QVariantMap bornes(const QDate& du, const QDate& au) { return {{"d", debutJournee(du)}, {"f", finJournee(au)}}; }
QVariantMap joursIso(const QDate& du, const QDate& au) { return {{"d", formaterDateIso(du)}, {"f", formaterDateIso(au)}}; }

// The condition and its map go together: 2024 binds 2024-01-01 00:00:00 and 2024-12-31 23:59:59,
// while a refused year binds nothing.
std::pair<QString, QVariantMap> conditionAnnee(const QString& colonne, int annee)
{
    if (annee < 1000 || annee > 9999)
        return {QStringLiteral("1 = 0"), {}};
    return {colonne + QStringLiteral(" BETWEEN :d AND :f"),
            {{"d", QString::number(annee) + QStringLiteral("-01-01 00:00:00")},
             {"f", QString::number(annee) + QStringLiteral("-12-31 23:59:59")}}};
}

QString periodeTitre(const QDate& du, const QDate& au) { return formaterDateCourte(du) + QStringLiteral(" → ") + formaterDateCourte(au); }
QString montant(const Ligne& l, QStringView c) { return formaterMontant(lireDecimal(l.texte(c))); }
QString quantite(const Ligne& l, QStringView c) { return formaterQuantiteAffichee(lireDecimal(l.texte(c))); }
QString entier(const Ligne& l, QStringView c) { return QString::number(lireEntier(l.texte(c))); }
QString partieDate(const QString& t) { return t.section(u' ', 0, 0); }
// A zero or negative base gives 0, which avoids the division.
double taux(double part, double base) { return base > 0 ? part / base * 100.0 : 0.0; }
QString panier(const TotauxVentes& t) { return formaterMontant(t.nombre >= 1 ? t.chiffreAffaires / t.nombre : 0.0); }
QString texteEvolution(double e)
{
    const double r = arrondir(e, 2);
    QString t = QString::number(r, 'f', 2);
    // Only zeros after the point go: 12.50 becomes 12.5 and 10.00 becomes 10, as the loop ends
    // once the point is cut.
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    if (t == u"-0")
        t = QStringLiteral("0");
    return (r >= 0 ? QStringLiteral("+") : QString()) + t + QStringLiteral(" %");
}

ResultatRapport rapportParJour(const Lignes& lignes, const QString& nombre, const QString& titre)
{
    double total = 0.0;
    TableauRapport t{{}, {QStringLiteral("Date"), nombre, QStringLiteral("Total")}, {}, {1, 2}};
    for (const Ligne& l : lignes) {
        // Summed from the raw values, not from the formatted cells.
        total += lireDecimal(l.texte(u"t"));
        t.lignes.append({partieDate(l.texte(u"j")), entier(l, u"n"), montant(l, u"t")});
    }
    return {titre, {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

} // namespace rapports
