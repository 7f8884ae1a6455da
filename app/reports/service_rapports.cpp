// The report centre's entry: a code routed to its builder, and the sales pieces that several builders use.

#include "reports/service_rapports.h"

#include "accounting/services/cumuls_ventes.h"
#include "accounting/services/service_etats_financiers.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "kit/libelles_paiement.h"
#include "reports/classement_produits.h"
#include "reports/outils_rapports.h"

#include <algorithm>

// Written for a query that gives ventes the alias v; it is joined to further conditions with AND.
const QString conditionVenteValide = QStringLiteral("v.statut = 'valide' AND v.deleted_at IS NULL");
// Needs the aliases u and g of jointureUtilisateur. The group name is compared trimmed and in
// capitals, so " systeme " matches too; members of that group appear under their name, others
// under their username, or their name when the username is missing or empty.
const QString expressionNomUtilisateur = QStringLiteral(
    "CASE WHEN UPPER(TRIM(COALESCE(g.`name`, ''))) = 'SYSTEME' THEN u.name "
    "WHEN u.username IS NULL OR u.username = '' THEN u.name ELSE u.username END");

using namespace rapports;

namespace {

// The rights of the builders' reports, any one of them: the screen offers a report on its own right.
const QString& droitsBuilders()
{
    // Built once, on the first call, and kept for the life of the program. Each right is listed
    // once, however many reports share it.
    static const QString droits = [] {
        QStringList d;
        for (const DefinitionEtat& e : catalogueRapports())
            if (!d.contains(e.droit))
                d << e.droit;
        return d.join(u'|');
    }();
    return droits;
}

} // namespace

// The shared way to the database for the reads below. It accepts the right of any catalogue
// report, which is broader than the check on the report's own right in produireRapport.
Lignes ServiceRapports::requete(const QString& sql, const QVariantMap& parametres)
{
    exigerDroit(droitsBuilders());
    return base_.requete(sql, parametres);
}

// The statement must name its sum t; only the first row is read, and no row counts as 0.
double ServiceRapports::lireTotal(const QString& sql, const QVariantMap& parametres)
{
    const Lignes l = requete(sql, parametres);
    return l.isEmpty() ? 0.0 : lireDecimal(l.first().texte(u"t"));
}

// Same contract as lireTotal, with the count under the name n.
NombreEtTotal ServiceRapports::lireNombreEtTotal(const QString& sql, const QVariantMap& parametres)
{
    const Lignes l = requete(sql, parametres);
    if (l.isEmpty())
        return {};
    return {lireEntier(l.first().texte(u"n")), lireDecimal(l.first().texte(u"t"))};
}

// Finds the definition, checks its right, resolves the parameters, then hands over to the builder
// of the code. The right comes from the definition, so an unknown code has to be refused before
// the right can be checked.
ResultatRapport ServiceRapports::produireRapport(const QString& code, const ValeursRapport& valeurs, const QDate& aujourdhui)
{
    const std::optional<DefinitionEtat> def = trouverDefinitionEtat(code);
    if (!def)
        throw ErreurMetier(QStringLiteral("Rapport inconnu : ") + code);
    exigerDroit(def->droit);
    const ValeursRapport r = resoudreValeursParametres(*def, valeurs, aujourdhui);
    // The accounting services take a QVariantMap, so the resolved values are copied into one; the
    // builders of this class get typed arguments instead.
    QVariantMap p;
    for (auto it = r.begin(); it != r.end(); ++it)
        p.insert(it.key(), it.value());
    if (estEtatFinancier(code))
        return ServiceEtatsFinanciers(base_).produire(p);
    if (estEtatComptable(code))
        return ServiceIndicateursComptables(base_).produireEtat(code, p);

    // Keeps a missing parameter (nullopt) apart from one that is present but empty.
    auto valeur = [&r](const QString& cle) -> std::optional<QString> {
        if (!r.contains(cle))
            return std::nullopt;
        return r.value(cle);
    };
    // The period falls back on the current month so far: for 2024-03-15, from 2024-03-01 to
    // 2024-03-15.
    const QDate du = lireDateParametre(valeur("du"), QDate(aujourdhui.year(), aujourdhui.month(), 1));
    const QDate au = lireDateParametre(valeur("au"), aujourdhui);
    const int annee = lireEntierParametre(valeur("annee"), aujourdhui.year());
    // The default serves only for a missing key; a value that is present but empty is passed on
    // empty.
    auto texte = [&r](const char* cle, const char* defaut) {
        const QString c = QString::fromLatin1(cle);
        return r.contains(c) ? r.value(c) : QString::fromLatin1(defaut);
    };

    if (code == u"ventes_jour")
        return produireVentesJour(lireDateParametre(valeur("date"), aujourdhui));
    // An out-of-range week is pulled to the nearest bound and not refused: 0 becomes 1 and 60
    // becomes 53.
    if (code == u"ventes_semaine")
        return produireVentesSemaine(annee, std::clamp(lireEntierParametre(valeur("semaine"), numeroSemaineIso(aujourdhui)), 1, 53));
    // Same treatment for the month: 13 becomes 12.
    if (code == u"ventes_mois")
        return produireVentesMois(annee, std::clamp(lireEntierParametre(valeur("mois"), aujourdhui.month()), 1, 12));
    if (code == u"ventes_annee") return produireVentesAnnee(annee);
    if (code == u"ventes_periode") return produireVentesPeriode(du, au);
    if (code == u"top_ventes") return produireMeilleursProduits(texte("periode", "mois"), aujourdhui);
    if (code == u"ventes_encours") return produireVentesEnCours();
    if (code == u"ca_annuel") return produireChiffreAffairesAnnuel(annee);
    if (code == u"marge_vente") return produireMargeParVente(du, au);
    if (code == u"marge_produit") return produireMargeParProduit(du, au);
    if (code == u"benefices") return produireBenefices(annee);
    if (code == u"meilleurs_mois") return produireMeilleursMois(aujourdhui);
    if (code == u"stock_actuel") return produireStockActuel(texte("recherche", ""));
    if (code == u"stock_alerte") return produireStockAlerte();
    if (code == u"mouvements_stock") return produireMouvementsStock(du, au);
    if (code == u"produits_familles") return produireProduitsParCategorie();
    if (code == u"inventaire") return produireInventaire(texte("type", "tous"));
    if (code == u"performance_vendeurs") return produirePerformanceVendeurs(du, au);
    if (code == u"sessions_caisse") return produireSessionsCaisse();
    if (code == u"journees") return produireJournees(du, au);
    if (code == u"repartition_paiements") return produireRepartitionPaiements(du, au);
    if (code == u"historique_paiements") return produireHistoriquePaiements(du, au);
    if (code == u"modes_reglement") return produireModesReglement(annee);
    if (code == u"annulations") return produireAnnulations(du, au);
    if (code == u"annulations_stats") return produireStatistiquesAnnulations(annee);
    if (code == u"achats_fournisseur") return produireAchatsFournisseur(du, au);
    if (code == u"achats_detail") return produireDetailAchats(du, au);
    if (code == u"commandes") return produireCommandesFournisseur(texte("statut", ""));
    if (code == u"depenses_liste") return produireListeDepenses(du, au);
    if (code == u"depenses_categorie") return produireDepensesCategorie(annee);
    if (code == u"depenses_periode") return produireDepensesParJour(du, au);
    if (code == u"clients_liste") return produireListeClients(texte("recherche", ""), aujourdhui);
    if (code == u"clients_credits") return produireVentesCredit(texte("statut_paiement", ""));
    if (code == u"clients_fideles") return produireClientsFideles();
    if (code == u"versements_liste") return produireListeVersements(du, au);
    if (code == u"versements_vendeurs") return produireVersementsVendeurs(du, au);
    if (code == u"versements_periode") return produireVersementsParJour(du, au);
    if (code == u"fournisseurs_liste") return produireFournisseursActifs();
    // Reached by a code that the catalogue knows but no branch above handles, so a new catalogue
    // entry also needs its branch here.
    throw ErreurMetier(QStringLiteral("Rapport inconnu : ") + code);
}

// ---- Shared sales pieces

TotauxVentes ServiceRapports::calculerTotauxVentes(const QString& condition, const QVariantMap& parametres)
{
    // The condition is SQL text on the alias v, with its values in parametres. COALESCE is there
    // because SUM over no rows gives NULL, while COUNT gives 0.
    const Lignes l = requete(QStringLiteral("SELECT COALESCE(SUM(v.totalVente), 0) AS ca, COUNT(*) AS n FROM ventes v WHERE ")
                                 + conditionVenteValide + QStringLiteral(" AND ") + condition,
                             parametres);
    if (l.isEmpty())
        return {};
    return {lireDecimal(l.first().texte(u"ca")), lireEntier(l.first().texte(u"n"))};
}

// Reads turnover (t) and number of sales (n) per group (g). Both sources return these same three
// columns, so callers need not know which one served. The group is an expression with %1 in place
// of the date column; an empty one asks for a single total.
Lignes ServiceRapports::lireTotauxVentes(const QDate& du, const QDate& au, const QString& groupe)
{
    // An invalid or reversed period yields no rows and sends no statement.
    if (!du.isValid() || !au.isValid() || du > au)
        return {};
    // Summed over slices and nodes, the day totals hold each day's valid sales exactly; the sales themselves before they are kept.
    const bool cumuls = cumulsVentesTenus(base_);
    // "MONTH(%1)" becomes MONTH(jour) on the day totals and MONTH(v.dateValidation) on the sales,
    // as the two tables name their date differently.
    const QString g = groupe.isEmpty() ? QString() : groupe.arg(cumuls ? QStringLiteral("jour") : QStringLiteral("v.dateValidation"));
    // Without a group, NULL still fills the column g, so the shape of the rows does not change.
    const QString selection = QStringLiteral("SELECT ") + (g.isEmpty() ? QStringLiteral("NULL") : g) + QStringLiteral(" AS g, ");
    const QString regroupement = g.isEmpty() ? QString() : QStringLiteral(" GROUP BY ") + g;
    // A row here already stands for a number of sales, so the counts are summed; COUNT(*) would
    // count rows of the totals table. The days are bound as plain dates.
    if (cumuls)
        return requete(selection + QStringLiteral("SUM(montant) AS t, SUM(nombre) AS n FROM ventes_totaux_jours_noeuds WHERE jour BETWEEN :d AND :f")
                           + regroupement,
                       joursIso(du, au));
    // Here a row is one sale, so rows are counted, and the bounds carry times to take in the whole
    // last day.
    return requete(selection + QStringLiteral("SUM(v.totalVente) AS t, COUNT(*) AS n FROM ventes v WHERE ") + conditionVenteValide
                       + QStringLiteral(" AND ") + periodeVentes + regroupement,
                   bornes(du, au));
}

// With no group the query gives at most one row; an invalid period gives none and so zero totals.
TotauxVentes ServiceRapports::totauxPeriode(const QDate& du, const QDate& au)
{
    const Lignes l = lireTotauxVentes(du, au, QString());
    if (l.isEmpty())
        return {};
    return {lireDecimal(l.first().texte(u"t")), lireEntier(l.first().texte(u"n"))};
}

// The twelve months are put in first, so a month without sales is present with zeros and callers
// can go through 1 to 12 without a test.
QMap<int, TotauxVentes> ServiceRapports::totauxParMois(int annee)
{
    QMap<int, TotauxVentes> m;
    for (int i = 1; i <= 12; ++i)
        m.insert(i, {});
    if (annee < 1000 || annee > 9999)
        return m; // as in conditionAnnee
    // One grouped statement for the whole year instead of one per month; the rows overwrite the
    // zeros of their months.
    for (const Ligne& l : lireTotauxVentes(QDate(annee, 1, 1), QDate(annee, 12, 31), QStringLiteral("MONTH(%1)")))
        m[int(lireEntier(l.texte(u"g")))] = {lireDecimal(l.texte(u"t")), lireEntier(l.texte(u"n"))};
    return m;
}

double ServiceRapports::margePeriode(const QDate& du, const QDate& au)
{
    if (!du.isValid() || !au.isValid() || du > au)
        return 0.0;
    // Same choice of source as in lireTotauxVentes: margins already summed by day when the totals
    // are kept, otherwise the margins of the sale lines.
    if (cumulsVentesTenus(base_))
        return lireTotal(QStringLiteral("SELECT SUM(marge) AS t FROM ventes_marges_jours_noeuds WHERE jour BETWEEN :d AND :f"), joursIso(du, au));
    return lireTotal(QStringLiteral("SELECT SUM(d.marge) AS t FROM ventes v JOIN ventedetails d ON d.vente_id = v.id WHERE ") + conditionVenteValide
                         + QStringLiteral(" AND ") + periodeVentes,
                     bornes(du, au));
}

// The key is (year, month), so in a period over several years March 2023 and March 2024 stay
// apart. Unlike totauxParMois, a month without a row is absent from the map.
QMap<std::pair<int, int>, double> ServiceRapports::margesParMois(const QDate& du, const QDate& au)
{
    QMap<std::pair<int, int>, double> r;
    if (!du.isValid() || !au.isValid() || du > au)
        return r;
    // Both statements return the columns a, m and mg, which the loop below relies on.
    const Lignes lignes = cumulsVentesTenus(base_)
        ? requete(QStringLiteral("SELECT YEAR(jour) AS a, MONTH(jour) AS m, SUM(marge) AS mg FROM ventes_marges_jours_noeuds "
                                 "WHERE jour BETWEEN :d AND :f GROUP BY YEAR(jour), MONTH(jour)"),
                  joursIso(du, au))
        : requete(QStringLiteral("SELECT YEAR(v.dateValidation) AS a, MONTH(v.dateValidation) AS m, SUM(d.marge) AS mg FROM ventedetails d "
                                 "JOIN ventes v ON v.id = d.vente_id WHERE ")
                      + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                      + QStringLiteral(" GROUP BY YEAR(v.dateValidation), MONTH(v.dateValidation)"),
                  bornes(du, au));
    for (const Ligne& l : lignes)
        r.insert({int(lireEntier(l.texte(u"a"))), int(lireEntier(l.texte(u"m")))}, lireDecimal(l.texte(u"mg")));
    return r;
}

// The condition lands in the inner query, where ventes v is the only table: it cannot use the
// client or the user. The id settles the order of sales validated at the same moment, so the cut
// at 2000 is stable. The outer query sorts again because a join does not keep the order of its
// subquery. Left joins keep sales without a client.
TableauRapport ServiceRapports::construireTableauVentes(const QString& condition, const QVariantMap& parametres, const QString& titre)
{
    // The last 2000 ids from the index alone, then only their rows.
    const Lignes lignes = requete(
        QStringLiteral("SELECT v.numvente, v.dateValidation, v.modePaiement, v.totalVente, c.nom, ") + expressionNomUtilisateur
            + QStringLiteral(" AS vendeur FROM (SELECT v.id FROM ventes v WHERE ") + conditionVenteValide + QStringLiteral(" AND ")
            + condition
            + QStringLiteral(" ORDER BY v.dateValidation DESC, v.id DESC LIMIT 2000) k JOIN ventes v ON v.id = k.id "
                             "LEFT JOIN clients c ON c.id = v.client_id")
            + jointureUtilisateur("v.user_id") + QStringLiteral(" ORDER BY v.dateValidation DESC, v.id DESC"),
        parametres);
    // Column 5, counted from 0, is the total, the one numeric column; the rows below must follow
    // the order of these headers.
    TableauRapport t{titre, {"N° vente", "Date", "Vendeur", "Client", "Mode", "Total"}, {}, {5}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numvente"), l.texte(u"dateValidation"), l.texte(u"vendeur"), l.texte(u"nom"),
                         libelleModePaiement(l.texte(u"modePaiement")), montant(l, u"totalVente")});
    return t;
}

// Passes the ranking through and notes in aPreparer_ the periods that classerProduits flags. A
// period is noted once, even when several rankings ask for it.
Lignes ServiceRapports::classer(const QDate& du, const QDate& au, OrdreClassement ordre, int limite)
{
    bool aPreparer = false;
    Lignes l = classerProduits(base_, du, au, ordre, limite, &aPreparer);
    if (aPreparer && !aPreparer_.contains(std::pair(du, au)))
        aPreparer_.append({du, au});
    return l;
}

// Checks the right itself, since the work goes straight to preparerClassement and not through
// requete.
void ServiceRapports::preparerClassements(const QList<std::pair<QDate, QDate>>& periodes)
{
    exigerDroit(droitsBuilders());
    for (const auto& [du, au] : periodes)
        preparerClassement(base_, du, au);
}

// The leading :: picks the free function; without it the name would mean this method, which takes
// no argument.
void ServiceRapports::preparerClassementsCourants()
{
    // The right of the rankings' reports.
    exigerDroit(QStringLiteral("reports.ventes"));
    ::preparerClassementsCourants(base_);
}

TableauRapport ServiceRapports::construireTableauMeilleursProduits(const QDate& du, const QDate& au, bool avecNombreVentes, int limite)
{
    // The ranking does not pass through this class's requete, so the right is checked here.
    exigerDroit(droitsBuilders());
    const Lignes lignes = classer(du, au, OrdreClassement::montant, limite);
    TableauRapport t{limite == 10 ? QStringLiteral("Produits les plus vendus") : QStringLiteral("Classement"),
                     {"Produit", "Quantité", "CA"},
                     {},
                     {1, 2}};
    // The header, its numeric index 3 and the extra cell added further down depend on the same
    // flag and must change together.
    if (avecNombreVentes) {
        t.entetes << QStringLiteral("Nb ventes");
        t.colonnesNumeriques << 3;
    }
    for (const Ligne& l : lignes) {
        // A product without a label shows a dash, so its quantity and amount stay in the table.
        QStringList r{l.estNul(u"libelle") ? QStringLiteral("—") : l.texte(u"libelle"), quantite(l, u"qte"), montant(l, u"ca")};
        if (avecNombreVentes)
            r << entier(l, u"n");
        t.lignes.append(r);
    }
    return t;
}

// Merges turnover, count and, on request, margin into one entry per month, for the twelve months.
// Margins cost a second statement, which is skipped when the caller does not want them.
QMap<int, AgregatMois> ServiceRapports::chargerAgregatsMois(int annee, bool avecMarges)
{
    QMap<int, AgregatMois> m;
    for (int i = 1; i <= 12; ++i)
        m.insert(i, {});
    const QMap<int, TotauxVentes> totaux = totauxParMois(annee);
    for (auto it = totaux.cbegin(); it != totaux.cend(); ++it) {
        m[it.key()].chiffreAffaires = it->chiffreAffaires;
        m[it.key()].nombre = it->nombre;
    }
    // For a year outside 1000 to 9999 totauxParMois has already answered with zeros, and no margin
    // is looked up.
    if (!avecMarges || annee < 1000 || annee > 9999)
        return m;
    const QMap<std::pair<int, int>, double> marges = margesParMois(QDate(annee, 1, 1), QDate(annee, 12, 31));
    // The period lies within one year, so the month alone identifies the entry. The test keeps
    // operator[] from adding a thirteenth one.
    for (auto it = marges.cbegin(); it != marges.cend(); ++it)
        if (m.contains(it.key().second))
            m[it.key().second].marge = it.value();
    return m;
}

// Adds up the twelve months of each of the two years, so both come from the same reading as the
// monthly figures.
ComparaisonAnnuelle ServiceRapports::comparerAnneePrecedente(int annee)
{
    auto total = [this](int a) {
        double t = 0.0;
        for (const TotauxVentes& m : totauxParMois(a))
            t += m.chiffreAffaires;
        return t;
    };
    ComparaisonAnnuelle c;
    c.precedent = total(annee - 1);
    c.courant = total(annee);
    // From 200 to 250 the change is 50 / 200 * 100 = 25. Without a positive previous year there is
    // nothing to divide by: the change is then 100 if the current year has turnover, else 0.
    if (c.precedent > 0)
        c.evolution = (c.courant - c.precedent) / c.precedent * 100.0;
    else
        c.evolution = c.courant > 0 ? 100.0 : 0.0;
    c.evolution = arrondir(c.evolution, 2);
    return c;
}
