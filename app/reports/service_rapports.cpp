#include "reports/service_rapports.h"

#include "accounting/services/service_etats_financiers.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "stock/services/stock_critique.h"

#include <QHash>
#include <algorithm>

const QString conditionVenteValide = QStringLiteral("v.statut = 'valide' AND v.deleted_at IS NULL");
const QString expressionNomUtilisateur = QStringLiteral(
    "CASE WHEN UPPER(TRIM(COALESCE(g.`name`, ''))) = 'SYSTEME' THEN u.name "
    "WHEN u.username IS NULL OR u.username = '' THEN u.name ELSE u.username END");

namespace {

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

// Joins of the recording user and his group, for expressionNomUtilisateur.
QString jointureUtilisateur(const QString& colonne)
{
    return QStringLiteral(" LEFT JOIN users u ON u.id = ") + colonne + QStringLiteral(" LEFT JOIN `groups` g ON g.id = u.group_id");
}

const QString periodeVentes = QStringLiteral("v.dateValidation BETWEEN :d AND :f");

QVariantMap bornes(const QDate& du, const QDate& au) { return {{"d", debutJournee(du)}, {"f", finJournee(au)}}; }
QVariantMap joursIso(const QDate& du, const QDate& au) { return {{"d", formaterDateIso(du)}, {"f", formaterDateIso(au)}}; }

// A year as a range on the raw column (same rows as YEAR(col) = a, so an index
// serves); a year no DATETIME can hold matches nothing.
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
double taux(double part, double base) { return base > 0 ? part / base * 100.0 : 0.0; }
QString panier(const TotauxVentes& t) { return formaterMontant(t.nombre >= 1 ? t.chiffreAffaires / t.nombre : 0.0); }
QString texteEvolution(double e)
{
    const double r = arrondir(e, 2);
    QString t = QString::number(r, 'f', 2);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    if (t == u"-0")
        t = QStringLiteral("0");
    return (r >= 0 ? QStringLiteral("+") : QString()) + t + QStringLiteral(" %");
}

} // namespace

Lignes ServiceRapports::requete(const QString& sql, const QVariantMap& parametres) { return base_.requete(sql, parametres); }

double ServiceRapports::lireTotal(const QString& sql, const QVariantMap& parametres)
{
    const Lignes l = requete(sql, parametres);
    return l.isEmpty() ? 0.0 : lireDecimal(l.first().texte(u"t"));
}

ResultatRapport ServiceRapports::produireRapport(const QString& code, const ValeursRapport& valeurs, const QDate& aujourdhui)
{
    const std::optional<DefinitionEtat> def = trouverDefinitionEtat(code);
    if (!def)
        throw ErreurMetier(QStringLiteral("Rapport inconnu : ") + code);
    exigerDroit(def->droit);
    const ValeursRapport r = resoudreValeursParametres(*def, valeurs, aujourdhui);
    QVariantMap p;
    for (auto it = r.begin(); it != r.end(); ++it)
        p.insert(it.key(), it.value());
    if (estEtatFinancier(code))
        return ServiceEtatsFinanciers(base_).produire(p);
    if (estEtatComptable(code))
        return ServiceIndicateursComptables(base_).produireEtat(code, p);

    auto valeur = [&r](const QString& cle) -> std::optional<QString> {
        if (!r.contains(cle))
            return std::nullopt;
        return r.value(cle);
    };
    const QDate du = lireDateParametre(valeur("du"), QDate(aujourdhui.year(), aujourdhui.month(), 1));
    const QDate au = lireDateParametre(valeur("au"), aujourdhui);
    const int annee = lireEntierParametre(valeur("annee"), aujourdhui.year());
    auto texte = [&r](const char* cle, const char* defaut) {
        const QString c = QString::fromLatin1(cle);
        return r.contains(c) ? r.value(c) : QString::fromLatin1(defaut);
    };

    if (code == u"ventes_jour")
        return produireVentesJour(lireDateParametre(valeur("date"), aujourdhui));
    if (code == u"ventes_semaine")
        return produireVentesSemaine(annee, std::clamp(lireEntierParametre(valeur("semaine"), numeroSemaineIso(aujourdhui)), 1, 53));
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
    throw ErreurMetier(QStringLiteral("Rapport inconnu : ") + code);
}

// ---- Shared sales pieces

TotauxVentes ServiceRapports::calculerTotauxVentes(const QString& condition, const QVariantMap& parametres)
{
    const Lignes l = requete(QStringLiteral("SELECT COALESCE(SUM(v.totalVente), 0) AS ca, COUNT(*) AS n FROM ventes v WHERE ")
                                 + conditionVenteValide + QStringLiteral(" AND ") + condition,
                             parametres);
    if (l.isEmpty())
        return {};
    return {lireDecimal(l.first().texte(u"ca")), lireEntier(l.first().texte(u"n"))};
}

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
    TableauRapport t{titre, {"N° vente", "Date", "Vendeur", "Client", "Mode", "Total"}, {}, {5}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numvente"), l.texte(u"dateValidation"), l.texte(u"vendeur"), l.texte(u"nom"),
                         l.texte(u"modePaiement"), montant(l, u"totalVente")});
    return t;
}

TableauRapport ServiceRapports::construireTableauMeilleursProduits(const QString& condition, const QVariantMap& parametres,
                                                                   bool avecNombreVentes, int limite)
{
    // Grouped by product first; the names are joined to the kept rows only.
    const Lignes lignes = requete(
        QStringLiteral("SELECT pr.libelle, x.qte, x.ca, x.n FROM (SELECT d.produit_id, SUM(d.quantiteVendue) AS qte, "
                       "SUM(d.totalGeneral) AS ca, COUNT(DISTINCT d.vente_id) AS n FROM ventedetails d JOIN ventes v ON v.id = d.vente_id WHERE ")
            + conditionVenteValide + QStringLiteral(" AND ") + condition
            + QStringLiteral(" GROUP BY d.produit_id ORDER BY ca DESC LIMIT ") + QString::number(std::max(0, limite))
            + QStringLiteral(") x LEFT JOIN produits pr ON pr.id = x.produit_id ORDER BY x.ca DESC"),
        parametres);
    TableauRapport t{limite == 10 ? QStringLiteral("Produits les plus vendus") : QStringLiteral("Classement"),
                     {"Produit", "Quantité", "CA"},
                     {},
                     {1, 2}};
    if (avecNombreVentes) {
        t.entetes << QStringLiteral("Nb ventes");
        t.colonnesNumeriques << 3;
    }
    for (const Ligne& l : lignes) {
        QStringList r{l.estNul(u"libelle") ? QStringLiteral("—") : l.texte(u"libelle"), quantite(l, u"qte"), montant(l, u"ca")};
        if (avecNombreVentes)
            r << entier(l, u"n");
        t.lignes.append(r);
    }
    return t;
}

QMap<int, AgregatMois> ServiceRapports::chargerAgregatsMois(int annee, bool avecMarges)
{
    QMap<int, AgregatMois> m;
    for (int i = 1; i <= 12; ++i)
        m.insert(i, {});
    const auto [cond, p] = conditionAnnee(QStringLiteral("v.dateValidation"), annee);
    for (const Ligne& l : requete(QStringLiteral("SELECT MONTH(v.dateValidation) AS m, SUM(v.totalVente) AS ca, COUNT(*) AS n FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + cond + QStringLiteral(" GROUP BY MONTH(v.dateValidation)"),
                                  p)) {
        const int mois = int(lireEntier(l.texte(u"m")));
        if (m.contains(mois)) {
            m[mois].chiffreAffaires = lireDecimal(l.texte(u"ca"));
            m[mois].nombre = lireEntier(l.texte(u"n"));
        }
    }
    if (!avecMarges)
        return m;
    for (const Ligne& l : requete(QStringLiteral("SELECT MONTH(v.dateValidation) AS m, SUM(d.marge) AS mg FROM ventedetails d "
                                                 "JOIN ventes v ON v.id = d.vente_id WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + cond + QStringLiteral(" GROUP BY MONTH(v.dateValidation)"),
                                  p)) {
        const int mois = int(lireEntier(l.texte(u"m")));
        if (m.contains(mois))
            m[mois].marge = lireDecimal(l.texte(u"mg"));
    }
    return m;
}

ComparaisonAnnuelle ServiceRapports::comparerAnneePrecedente(int annee)
{
    auto total = [this](int a) {
        const auto [cond, p] = conditionAnnee(QStringLiteral("v.dateValidation"), a);
        return lireTotal(QStringLiteral("SELECT COALESCE(SUM(totalVente), 0) AS t FROM ventes v WHERE ") + conditionVenteValide
                             + QStringLiteral(" AND ") + cond,
                         p);
    };
    ComparaisonAnnuelle c;
    c.precedent = total(annee - 1);
    c.courant = total(annee);
    if (c.precedent > 0)
        c.evolution = (c.courant - c.precedent) / c.precedent * 100.0;
    else
        c.evolution = c.courant > 0 ? 100.0 : 0.0;
    c.evolution = arrondir(c.evolution, 2);
    return c;
}

// ---- Sales

ResultatRapport ServiceRapports::produireVentesJour(const QDate& date)
{
    const QVariantMap p = bornes(date, date);
    const TotauxVentes t = calculerTotauxVentes(periodeVentes, p);
    return {QStringLiteral("Ventes du ") + formaterDateCourte(date),
            {{"Chiffre d'affaires", formaterMontant(t.chiffreAffaires)}, {"Nombre de ventes", QString::number(t.nombre)}, {"Panier moyen", panier(t)}},
            {construireTableauMeilleursProduits(periodeVentes, p), construireTableauVentes(periodeVentes, p)},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireVentesSemaine(int annee, int semaine)
{
    const QDate lundi = lundiSemaineIso(annee, semaine);
    const QDate dimanche = lundi.addDays(6);
    const QVariantMap p = bornes(lundi, dimanche);
    QHash<QString, std::pair<qint64, double>> parJour;
    qint64 nombre = 0;
    double ca = 0.0;
    for (const Ligne& l : requete(QStringLiteral("SELECT DATE(v.dateValidation) AS j, SUM(v.totalVente) AS t, COUNT(*) AS n FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                      + QStringLiteral(" GROUP BY DATE(v.dateValidation)"),
                                  p)) {
        parJour.insert(partieDate(l.texte(u"j")), {lireEntier(l.texte(u"n")), lireDecimal(l.texte(u"t"))});
        nombre += lireEntier(l.texte(u"n"));
        ca += lireDecimal(l.texte(u"t"));
    }
    TableauRapport jours{"Par jour", {"Jour", "Date", "Ventes", "Total"}, {}, {2, 3}};
    for (int i = 0; i < 7; ++i) {
        const QDate d = lundi.addDays(i);
        const auto v = parJour.value(formaterDateIso(d), {0, 0.0});
        jours.lignes.append({nomsJours().at(i), formaterDateCourte(d), QString::number(v.first), formaterMontant(v.second)});
    }
    return {QStringLiteral("Ventes de la semaine %1 (%2) : %3").arg(semaine).arg(annee).arg(periodeTitre(lundi, dimanche)),
            {{"Chiffre d'affaires", formaterMontant(ca)}, {"Nombre de ventes", QString::number(nombre)}},
            {jours, construireTableauVentes(periodeVentes, p)},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireVentesMois(int annee, int mois)
{
    const QDate premier(annee, mois, 1);
    const QDate dernier = premier.isValid() ? premier.addDays(premier.daysInMonth() - 1) : premier;
    const QVariantMap p = bornes(premier, dernier);
    const TotauxVentes t = premier.isValid() ? calculerTotauxVentes(periodeVentes, p) : TotauxVentes{};
    QHash<int, std::pair<qint64, double>> parJour;
    if (premier.isValid())
        for (const Ligne& l : requete(QStringLiteral("SELECT DAY(v.dateValidation) AS j, SUM(v.totalVente) AS t, COUNT(*) AS n FROM ventes v WHERE ")
                                          + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                          + QStringLiteral(" GROUP BY DAY(v.dateValidation)"),
                                      p))
            parJour.insert(int(lireEntier(l.texte(u"j"))), {lireEntier(l.texte(u"n")), lireDecimal(l.texte(u"t"))});
    TableauRapport jours{"Par jour", {"Jour", "Date", "Ventes", "Total"}, {}, {2, 3}};
    for (QDate d = premier; d.isValid() && d <= dernier; d = d.addDays(1)) {
        const auto v = parJour.value(d.day(), {0, 0.0});
        jours.lignes.append({nomsJours().at(d.dayOfWeek() - 1), formaterDateCourte(d), QString::number(v.first), formaterMontant(v.second)});
    }
    TableauRapport liste = premier.isValid() ? construireTableauVentes(periodeVentes, p)
                                             : TableauRapport{"Ventes", {"N° vente", "Date", "Vendeur", "Client", "Mode", "Total"}, {}, {5}};
    return {QStringLiteral("Ventes de ") + nomsMois().at(mois - 1) + u' ' + QString::number(annee),
            {{"Chiffre d'affaires", formaterMontant(t.chiffreAffaires)}, {"Nombre de ventes", QString::number(t.nombre)}, {"Panier moyen", panier(t)}},
            {jours, liste},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireVentesAnnee(int annee)
{
    const auto [cond, p] = conditionAnnee(QStringLiteral("v.dateValidation"), annee);
    const TotauxVentes t = calculerTotauxVentes(cond, p);
    QHash<int, std::pair<qint64, double>> parMois;
    for (const Ligne& l : requete(QStringLiteral("SELECT MONTH(v.dateValidation) AS m, SUM(v.totalVente) AS t, COUNT(*) AS n FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + cond + QStringLiteral(" GROUP BY MONTH(v.dateValidation)"),
                                  p))
        parMois.insert(int(lireEntier(l.texte(u"m"))), {lireEntier(l.texte(u"n")), lireDecimal(l.texte(u"t"))});
    const ComparaisonAnnuelle c = comparerAnneePrecedente(annee);
    TableauRapport mois{"Par mois", {"Mois", "Ventes", "Total"}, {}, {1, 2}};
    for (int m = 1; m <= 12; ++m) {
        const auto v = parMois.value(m, {0, 0.0});
        mois.lignes.append({nomsMois().at(m - 1), QString::number(v.first), formaterMontant(v.second)});
    }
    const QString precedente = QString::number(annee - 1);
    return {QStringLiteral("Ventes de l'année ") + QString::number(annee),
            {{"Chiffre d'affaires", formaterMontant(t.chiffreAffaires)},
             {"Nombre de ventes", QString::number(t.nombre)},
             {QStringLiteral("Évolution vs ") + precedente, texteEvolution(c.evolution)},
             {QStringLiteral("CA ") + precedente, formaterMontant(c.precedent)}},
            {mois, construireTableauVentes(cond, p)},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireVentesPeriode(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    const TotauxVentes t = calculerTotauxVentes(periodeVentes, p);
    return {QStringLiteral("Ventes du ") + formaterDateCourte(du) + QStringLiteral(" au ") + formaterDateCourte(au),
            {{"Chiffre d'affaires", formaterMontant(t.chiffreAffaires)},
             {"Nombre de ventes", QString::number(t.nombre)},
             {"Panier moyen", panier(t)},
             {"Nombre de jours", QString::number(du.daysTo(au) + 1)}},
            {construireTableauMeilleursProduits(periodeVentes, p), construireTableauVentes(periodeVentes, p)},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireMeilleursProduits(const QString& periode, const QDate& aujourdhui)
{
    QDate debut(aujourdhui.year(), aujourdhui.month(), 1), fin = debut.addDays(debut.daysInMonth() - 1);
    if (periode == u"jour") {
        debut = fin = aujourdhui;
    } else if (periode == u"semaine") {
        debut = aujourdhui.addDays(-(aujourdhui.dayOfWeek() - 1));
        fin = debut.addDays(6);
    } else if (periode == u"annee") {
        debut = QDate(aujourdhui.year(), 1, 1);
        fin = QDate(aujourdhui.year(), 12, 31);
    }
    return {QStringLiteral("Meilleurs produits : ") + periodeTitre(debut, fin),
            {},
            {construireTableauMeilleursProduits(periodeVentes, bornes(debut, fin), true, 20)},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireVentesEnCours()
{
    const Lignes lignes = requete(QStringLiteral("SELECT v.numvente, v.created_at, v.totalVente, ") + expressionNomUtilisateur
                                  + QStringLiteral(" AS vendeur FROM ventes v") + jointureUtilisateur("v.user_id")
                                  + QStringLiteral(" WHERE v.statut = 'encours' AND v.deleted_at IS NULL ORDER BY v.created_at DESC"));
    TableauRapport t{{}, {"N° vente", "Créée le", "Vendeur", "Total"}, {}, {3}};
    double total = 0.0;
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"totalVente"));
        t.lignes.append({l.texte(u"numvente"), l.texte(u"created_at"), l.texte(u"vendeur"), montant(l, u"totalVente")});
    }
    return {QStringLiteral("Ventes en cours"), {{"Nombre", QString::number(lignes.size())}, {"Montant", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireChiffreAffairesAnnuel(int annee)
{
    const auto [cond, p] = conditionAnnee(QStringLiteral("v.dateValidation"), annee);
    QHash<int, double> parMois;
    for (const Ligne& l : requete(QStringLiteral("SELECT MONTH(v.dateValidation) AS m, SUM(v.totalVente) AS t FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + cond + QStringLiteral(" GROUP BY MONTH(v.dateValidation)"),
                                  p))
        parMois.insert(int(lireEntier(l.texte(u"m"))), lireDecimal(l.texte(u"t")));
    double total = 0.0;
    int meilleur = 0, faible = 0;
    TableauRapport t{"Par mois", {"Mois", "CA"}, {}, {1}};
    for (int m = 1; m <= 12; ++m) {
        const double v = parMois.value(m, 0.0);
        total += v;
        if (v > 0 && (meilleur == 0 || v > parMois.value(meilleur)))
            meilleur = m;
        if (v > 0 && (faible == 0 || v < parMois.value(faible)))
            faible = m;
        t.lignes.append({nomsMois().at(m - 1), formaterMontant(v)});
    }
    auto texteMois = [&](int m) {
        return m == 0 ? QStringLiteral("—") : nomsMois().at(m - 1) + QStringLiteral(" (") + formaterMontant(parMois.value(m)) + u')';
    };
    const auto [condP, pP] = conditionAnnee(QStringLiteral("v.dateValidation"), annee - 1);
    const double precedent = lireTotal(QStringLiteral("SELECT COALESCE(SUM(v.totalVente), 0) AS t FROM ventes v WHERE ") + conditionVenteValide
                                           + QStringLiteral(" AND ") + condP,
                                       pP);
    const double evolution = precedent > 0 ? arrondir((total - precedent) / precedent * 100.0, 2) : 0.0;
    const QString prec = QString::number(annee - 1);
    return {QStringLiteral("Chiffre d'affaires ") + QString::number(annee),
            {{"CA total", formaterMontant(total)},
             {"Moyenne mensuelle", formaterMontant(total / 12.0)},
             {"Meilleur mois", texteMois(meilleur)},
             {"Mois le plus faible", texteMois(faible)},
             {QStringLiteral("Évolution vs ") + prec, texteEvolution(evolution)},
             {QStringLiteral("CA ") + prec, formaterMontant(precedent)}},
            {t},
            std::nullopt};
}

// ---- Margins

ResultatRapport ServiceRapports::produireMargeParVente(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    // Totals by one aggregate over every sale; the list stops at 2000 rows.
    const Lignes totaux = requete(QStringLiteral("SELECT COALESCE(SUM(v.totalVente), 0) AS ca, "
                                                 "COALESCE(SUM((SELECT COALESCE(SUM(d.marge), 0) FROM ventedetails d WHERE d.vente_id = v.id)), 0) AS mg "
                                                 "FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes,
                                  p);
    const double ca = totaux.isEmpty() ? 0.0 : lireDecimal(totaux.first().texte(u"ca"));
    const double marge = totaux.isEmpty() ? 0.0 : lireDecimal(totaux.first().texte(u"mg"));
    const Lignes lignes = requete(QStringLiteral("SELECT v.numvente, v.dateValidation, v.totalVente, "
                                                 "(SELECT COALESCE(SUM(d.marge), 0) FROM ventedetails d WHERE d.vente_id = v.id) AS marge "
                                                 "FROM (SELECT v.id FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                      + QStringLiteral(" ORDER BY v.dateValidation DESC, v.id DESC LIMIT 2000) k JOIN ventes v ON v.id = k.id "
                                                       "ORDER BY v.dateValidation DESC, v.id DESC"),
                                  p);
    TableauRapport t{{}, {"N° vente", "Date", "CA", "Marge", "Taux"}, {}, {2, 3, 4}};
    for (const Ligne& l : lignes) {
        const double v = lireDecimal(l.texte(u"totalVente")), m = lireDecimal(l.texte(u"marge"));
        t.lignes.append({l.texte(u"numvente"), l.texte(u"dateValidation"), formaterMontant(v), formaterMontant(m), formaterPourcentage(taux(m, v))});
    }
    return {QStringLiteral("Marge par vente : ") + periodeTitre(du, au),
            {{"CA", formaterMontant(ca)}, {"Marge totale", formaterMontant(marge)}, {"Taux de marge global", formaterPourcentage(taux(marge, ca))}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireMargeParProduit(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(
        QStringLiteral("SELECT pr.libelle, x.qte, x.ca, x.marge, x.taux FROM (SELECT d.produit_id, SUM(d.quantiteVendue) AS qte, "
                       "SUM(d.totalGeneral) AS ca, SUM(d.marge) AS marge, AVG(d.tauxMarge) AS taux FROM ventedetails d "
                       "JOIN ventes v ON v.id = d.vente_id WHERE ")
            + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
            + QStringLiteral(" GROUP BY d.produit_id ORDER BY marge DESC LIMIT 2000) x LEFT JOIN produits pr ON pr.id = x.produit_id "
                             "ORDER BY x.marge DESC"),
        bornes(du, au));
    TableauRapport t{{}, {"Produit", "Quantité", "CA", "Marge", "Taux moyen"}, {}, {1, 2, 3, 4}};
    double total = 0.0;
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"marge"));
        t.lignes.append({l.estNul(u"libelle") ? QStringLiteral("—") : l.texte(u"libelle"), quantite(l, u"qte"), montant(l, u"ca"),
                         montant(l, u"marge"), formaterPourcentage(lireDecimal(l.texte(u"taux")))});
    }
    return {QStringLiteral("Marge par produit : ") + periodeTitre(du, au), {{"Marge totale", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireBenefices(int annee)
{
    const QMap<int, AgregatMois> m = chargerAgregatsMois(annee);
    double ca = 0.0, marge = 0.0;
    int meilleur = 0, meilleurTaux = 0;
    TableauRapport t{"Par mois", {"Mois", "CA", "Marge", "Taux"}, {}, {1, 2, 3}};
    for (int i = 1; i <= 12; ++i) {
        const AgregatMois& a = m[i];
        ca += a.chiffreAffaires;
        marge += a.marge;
        if (a.marge > 0 && (meilleur == 0 || a.marge > m[meilleur].marge))
            meilleur = i;
        const double r = taux(a.marge, a.chiffreAffaires);
        if (a.chiffreAffaires >= 10000 && r > 0
            && (meilleurTaux == 0 || r > taux(m[meilleurTaux].marge, m[meilleurTaux].chiffreAffaires)))
            meilleurTaux = i;
        t.lignes.append({nomsMois().at(i - 1), formaterMontant(a.chiffreAffaires), formaterMontant(a.marge), formaterPourcentage(r)});
    }
    const QString texteMeilleur = meilleur == 0 ? QStringLiteral("—")
                                                : nomsMois().at(meilleur - 1) + QStringLiteral(" (") + formaterMontant(m[meilleur].marge) + u')';
    const QString texteTaux = meilleurTaux == 0 ? QStringLiteral("—")
                                                : nomsMois().at(meilleurTaux - 1) + QStringLiteral(" (")
                                                      + formaterPourcentage(taux(m[meilleurTaux].marge, m[meilleurTaux].chiffreAffaires)) + u')';
    return {QStringLiteral("Bénéfices ") + QString::number(annee),
            {{"Bénéfice total (marge)", formaterMontant(marge)},
             {"CA total", formaterMontant(ca)},
             {"Taux de marge global", formaterPourcentage(taux(marge, ca))},
             {"Bénéfice moyen mensuel", formaterMontant(marge / 12.0)},
             {"Meilleur mois", texteMeilleur},
             {"Meilleur taux (CA ≥ 10 000)", texteTaux}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireMeilleursMois(const QDate& aujourdhui)
{
    struct MoisClasse {
        int annee, mois;
        AgregatMois a;
    };
    QList<MoisClasse> tous;
    for (int a = aujourdhui.year() - 2; a <= aujourdhui.year(); ++a) {
        const QMap<int, AgregatMois> m = chargerAgregatsMois(a, false);
        for (int i = 1; i <= 12; ++i)
            tous.append({a, i, m[i]});
    }
    std::stable_sort(tous.begin(), tous.end(), [](const MoisClasse& x, const MoisClasse& y) { return x.a.chiffreAffaires > y.a.chiffreAffaires; });
    tous = tous.mid(0, 12);
    // The margins of the kept months only: the other months' lines are never read.
    QStringList plages;
    QVariantMap p;
    for (const MoisClasse& m : tous) {
        if (m.annee < 1000 || m.annee > 9999)
            continue; // no DATETIME holds it, as in conditionAnnee
        const QDate premier(m.annee, m.mois, 1);
        const QString i = QString::number(plages.size());
        plages << QStringLiteral("v.dateValidation BETWEEN :d%1 AND :f%1").arg(i);
        p.insert(QStringLiteral("d") + i, debutJournee(premier));
        p.insert(QStringLiteral("f") + i, finJournee(premier.addDays(premier.daysInMonth() - 1)));
    }
    if (!plages.isEmpty())
        for (const Ligne& l : requete(QStringLiteral("SELECT YEAR(v.dateValidation) AS a, MONTH(v.dateValidation) AS m, SUM(d.marge) AS mg "
                                                     "FROM ventedetails d JOIN ventes v ON v.id = d.vente_id WHERE ")
                                          + conditionVenteValide + QStringLiteral(" AND (") + plages.join(QStringLiteral(" OR "))
                                          + QStringLiteral(") GROUP BY YEAR(v.dateValidation), MONTH(v.dateValidation)"),
                                      p)) {
            const int annee = int(lireEntier(l.texte(u"a"))), mois = int(lireEntier(l.texte(u"m")));
            for (MoisClasse& m : tous)
                if (m.annee == annee && m.mois == mois)
                    m.a.marge = lireDecimal(l.texte(u"mg"));
        }
    double ca = 0.0, marge = 0.0;
    qint64 n = 0;
    TableauRapport t{{}, {"Mois", "CA", "Ventes", "Marge", "Taux"}, {}, {1, 2, 3, 4}};
    for (const MoisClasse& m : tous) {
        ca += m.a.chiffreAffaires;
        marge += m.a.marge;
        n += m.a.nombre;
        t.lignes.append({nomsMois().at(m.mois - 1) + u' ' + QString::number(m.annee), formaterMontant(m.a.chiffreAffaires),
                         QString::number(m.a.nombre), formaterMontant(m.a.marge), formaterPourcentage(taux(m.a.marge, m.a.chiffreAffaires))});
    }
    return {QStringLiteral("Meilleurs mois"),
            {{"CA cumulé", formaterMontant(ca)}, {"Marge cumulée", formaterMontant(marge)}, {"Ventes", QString::number(n)}},
            {t},
            std::nullopt};
}

// ---- Stock and products

ResultatRapport ServiceRapports::produireStockActuel(const QString& recherche)
{
    const QString mot = recherche.trimmed();
    QString cond = QStringLiteral("pr.statut = 'ac'");
    QVariantMap p;
    if (!mot.isEmpty()) {
        cond += QStringLiteral(" AND (pr.libelle LIKE :q OR pr.codebarre LIKE :q)");
        p.insert("q", motifContient(mot));
    }
    const Lignes lignes = requete(QStringLiteral("SELECT pr.libelle, pr.codebarre, pr.quantitestock, pr.prixachatttc, pr.prixdeventettc, "
                                                 "c.libelleCategorie FROM produits pr LEFT JOIN categories c ON c.id = pr.categorie_id WHERE ")
                                      + cond + QStringLiteral(" ORDER BY pr.libelle LIMIT 2000"),
                                  p);
    const double achat = lireTotal(QStringLiteral("SELECT COALESCE(SUM(pr.quantitestock * pr.prixachatttc), 0) AS t FROM produits pr WHERE ") + cond, p);
    const double vente = lireTotal(QStringLiteral("SELECT COALESCE(SUM(pr.quantitestock * pr.prixdeventettc), 0) AS t FROM produits pr WHERE ") + cond, p);
    TableauRapport t{{}, {"Produit", "Code-barres", "Catégorie", "Stock", "PA TTC", "PV TTC", "Valeur"}, {}, {3, 4, 5, 6}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"libelle"), l.texte(u"codebarre"), l.texte(u"libelleCategorie"), quantite(l, u"quantitestock"),
                         montant(l, u"prixachatttc"), montant(l, u"prixdeventettc"),
                         formaterMontant(lireDecimal(l.texte(u"quantitestock")) * lireDecimal(l.texte(u"prixachatttc")))});
    return {QStringLiteral("Stock actuel"),
            {{"Valeur du stock (achat TTC)", formaterMontant(achat)}, {"Valeur de vente (TTC)", formaterMontant(vente)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireStockAlerte()
{
    // A dish or menu through its portions and components.
    const QString stock = stockCritiqueDisponible(QStringLiteral("pr"));
    const Lignes lignes = requete(QStringLiteral("SELECT libelle, quantitestock, quantitealerte, prixachatttc FROM (SELECT pr.id, "
                                                 "pr.libelle, %1 AS quantitestock, pr.quantitealerte, pr.prixachatttc FROM produits pr "
                                                 "WHERE pr.statut = 'ac' AND %2) x ORDER BY quantitestock ASC, id LIMIT 2000")
                                      .arg(stock, conditionStockCritique(QStringLiteral("pr"))));
    const double rupture = lireTotal(
        QStringLiteral("SELECT COUNT(*) AS t FROM produits pr WHERE pr.statut = 'ac' AND %1 <= 0").arg(stock));
    double manquante = 0.0;
    TableauRapport t{{}, {"Produit", "Stock", "Seuil d'alerte", "Manquant"}, {}, {1, 2, 3}};
    for (const Ligne& l : lignes) {
        const double stock = lireDecimal(l.texte(u"quantitestock")), seuil = lireDecimal(l.texte(u"quantitealerte"));
        const double manque = std::max(0.0, seuil - stock);
        manquante += manque * lireDecimal(l.texte(u"prixachatttc"));
        t.lignes.append({l.texte(u"libelle"), formaterQuantiteAffichee(stock), formaterQuantiteAffichee(seuil), formaterQuantiteAffichee(manque)});
    }
    return {QStringLiteral("Stock en alerte"),
            {{"Produits en alerte", QString::number(lignes.size())},
             {"Produits en rupture", QString::number(qint64(rupture))},
             {"Valeur manquante (achat TTC)", formaterMontant(manquante)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireMouvementsStock(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral("SELECT m.created_at, m.typeMouvement, m.quantiteAvant, m.quantiteMouv, m.quantiteApres, "
                                                 "m.identifiantObjet, pr.libelle, ")
                                      + expressionNomUtilisateur
                                      + QStringLiteral(" AS utilisateur FROM mouvements m LEFT JOIN produits pr ON pr.id = m.produit_id")
                                      + jointureUtilisateur("m.user_id")
                                      + QStringLiteral(" WHERE m.deleted_at IS NULL AND m.created_at BETWEEN :d AND :f "
                                                       "ORDER BY m.created_at DESC, m.id DESC LIMIT 2000"),
                                  bornes(du, au));
    TableauRapport t{{}, {"Date", "Type", "Produit", "Avant", "Mouvement", "Après", "Objet", "Utilisateur"}, {}, {3, 4, 5}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"created_at"), l.texte(u"typeMouvement"), l.texte(u"libelle"), quantite(l, u"quantiteAvant"),
                         quantite(l, u"quantiteMouv"), quantite(l, u"quantiteApres"), l.texte(u"identifiantObjet"), l.texte(u"utilisateur")});
    return {QStringLiteral("Mouvements de stock : ") + periodeTitre(du, au), {{"Mouvements affichés", QString::number(lignes.size())}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireProduitsParCategorie()
{
    const Lignes lignes = requete(QStringLiteral(
        "SELECT c.libelleCategorie, COUNT(*) AS total, COALESCE(SUM(pr.quantitestock), 0) AS stock, "
        "COALESCE(SUM(pr.quantitestock * pr.prixdeventettc), 0) AS valeur FROM produits pr LEFT JOIN categories c ON c.id = pr.categorie_id "
        "WHERE pr.statut = 'ac' GROUP BY pr.categorie_id, c.libelleCategorie ORDER BY valeur DESC"));
    qint64 produits = 0;
    double valeur = 0.0;
    TableauRapport t{{}, {"Catégorie", "Produits", "Stock total", "Valeur de vente"}, {}, {1, 2, 3}};
    for (const Ligne& l : lignes) {
        produits += lireEntier(l.texte(u"total"));
        valeur += lireDecimal(l.texte(u"valeur"));
        t.lignes.append({l.estNul(u"libelleCategorie") ? QStringLiteral("Sans catégorie") : l.texte(u"libelleCategorie"), entier(l, u"total"),
                         quantite(l, u"stock"), montant(l, u"valeur")});
    }
    return {QStringLiteral("Produits par catégorie"),
            {{"Produits actifs", QString::number(produits)}, {"Valeur de vente du stock", formaterMontant(valeur)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireInventaire(const QString& type)
{
    QString cond = QStringLiteral("pr.statut = 'ac'");
    if (type == u"simple")
        cond += QStringLiteral(" AND (pr.type_produit IS NULL OR pr.type_produit NOT IN ('Plat', 'Menu'))");
    else if (type == u"compose")
        cond += QStringLiteral(" AND pr.type_produit IN ('Plat', 'Menu')");
    const Lignes lignes = requete(QStringLiteral("SELECT pr.libelle, pr.type_produit, pr.quantitestock, pr.prixachatttc FROM produits pr WHERE ")
                                  + cond + QStringLiteral(" ORDER BY pr.libelle LIMIT 2000"));
    const double total = lireTotal(QStringLiteral("SELECT COALESCE(SUM(pr.quantitestock * pr.prixachatttc), 0) AS t FROM produits pr WHERE ") + cond);
    TableauRapport t{{}, {"Produit", "Type", "Stock", "PA TTC", "Valeur"}, {}, {2, 3, 4}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"libelle"), l.texte(u"type_produit"), quantite(l, u"quantitestock"), montant(l, u"prixachatttc"),
                         formaterMontant(lireDecimal(l.texte(u"quantitestock")) * lireDecimal(l.texte(u"prixachatttc")))});
    return {QStringLiteral("Inventaire complet"),
            {{"Valeur totale (achat TTC)", formaterMontant(total)}, {"Produits", QString::number(lignes.size())}},
            {t},
            std::nullopt};
}

// ---- Sellers, sessions, days

ResultatRapport ServiceRapports::produirePerformanceVendeurs(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral("SELECT u.name, COUNT(*) AS n, SUM(v.totalVente) AS t FROM ventes v JOIN users u ON u.id = v.user_id WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                      + QStringLiteral(" GROUP BY u.id, u.name ORDER BY t DESC"),
                                  bornes(du, au));
    double total = 0.0;
    TableauRapport t{{}, {"Vendeur", "Ventes", "CA", "Panier moyen"}, {}, {1, 2, 3}};
    for (const Ligne& l : lignes) {
        const double s = lireDecimal(l.texte(u"t"));
        const qint64 n = lireEntier(l.texte(u"n"));
        total += s;
        t.lignes.append({l.texte(u"name"), QString::number(n), formaterMontant(s), formaterMontant(n >= 1 ? s / n : 0.0)});
    }
    return {QStringLiteral("Performance des vendeurs : ") + periodeTitre(du, au), {{"CA total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireSessionsCaisse()
{
    const Lignes lignes = requete(QStringLiteral(
        "SELECT s.numero, s.statut, s.type_caisse, s.created_at, s.dateHeureFermeture, s.chiffreAffaire, s.montantDeclare, s.ecart, u.name "
        "FROM sessionventes s LEFT JOIN users u ON u.id = CAST(s.vendeur AS UNSIGNED) WHERE s.vendeur IS NOT NULL "
        "ORDER BY s.created_at DESC, s.id DESC LIMIT 2000"));
    TableauRapport t{{}, {"Session", "Vendeur", "Caisse", "Statut", "Ouverture", "Fermeture", "CA", "Déclaré", "Écart"}, {}, {6, 7, 8}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numero"), l.texte(u"name"), l.texte(u"type_caisse"), l.texte(u"statut"), l.texte(u"created_at"),
                         l.texte(u"dateHeureFermeture"), montant(l, u"chiffreAffaire"), montant(l, u"montantDeclare"), montant(l, u"ecart")});
    return {QStringLiteral("Sessions de caisse"), {{"Sessions affichées", QString::number(lignes.size())}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireJournees(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(
        QStringLiteral("SELECT j.numero, j.dateJournee, j.statut, j.heureOuverture, j.heureFermeture, "
                       "(SELECT COUNT(*) FROM sessionventes s WHERE s.journee_id = j.id) AS sessions, "
                       "(SELECT COUNT(*) FROM ventes v WHERE v.journee_id = j.id AND ")
            + conditionVenteValide + QStringLiteral(") AS ventes, (SELECT COALESCE(SUM(v.totalVente), 0) FROM ventes v WHERE v.journee_id = j.id AND ")
            + conditionVenteValide
            + QStringLiteral(") AS ca FROM journees j WHERE j.dateJournee BETWEEN :d AND :f ORDER BY j.dateJournee DESC, j.id DESC LIMIT 2000"),
        bornes(du, au));
    double ca = 0.0;
    TableauRapport t{{}, {"Journée", "Date", "Statut", "Ouverture", "Fermeture", "Sessions", "Ventes", "CA"}, {}, {5, 6, 7}};
    for (const Ligne& l : lignes) {
        ca += lireDecimal(l.texte(u"ca"));
        t.lignes.append({l.texte(u"numero"), partieDate(l.texte(u"dateJournee")), l.texte(u"statut"), l.texte(u"heureOuverture"),
                         l.texte(u"heureFermeture"), entier(l, u"sessions"), entier(l, u"ventes"), montant(l, u"ca")});
    }
    return {QStringLiteral("Journées : ") + periodeTitre(du, au),
            {{"Journées", QString::number(lignes.size())}, {"CA", formaterMontant(ca)}},
            {t},
            std::nullopt};
}

// ---- Payments and cancellations

ResultatRapport ServiceRapports::produireRepartitionPaiements(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral("SELECT v.modePaiement, COUNT(*) AS n, SUM(v.totalVente) AS t FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + periodeVentes
                                      + QStringLiteral(" GROUP BY v.modePaiement ORDER BY t DESC"),
                                  bornes(du, au));
    double total = 0.0;
    for (const Ligne& l : lignes)
        total += lireDecimal(l.texte(u"t"));
    TableauRapport t{{}, {"Mode de paiement", "Ventes", "Montant", "Part"}, {}, {1, 2, 3}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.estNul(u"modePaiement") ? QStringLiteral("—") : l.texte(u"modePaiement"), entier(l, u"n"), montant(l, u"t"),
                         formaterPourcentage(taux(lireDecimal(l.texte(u"t")), total))});
    return {QStringLiteral("Répartition des paiements : ") + periodeTitre(du, au), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireHistoriquePaiements(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    const TotauxVentes t = calculerTotauxVentes(periodeVentes, p);
    return {QStringLiteral("Historique des paiements : ") + periodeTitre(du, au),
            {{"Total", formaterMontant(t.chiffreAffaires)}, {"Ventes", QString::number(t.nombre)}},
            {construireTableauVentes(periodeVentes, p, QStringLiteral("Paiements"))},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireModesReglement(int annee)
{
    const auto [cond, p] = conditionAnnee(QStringLiteral("v.dateValidation"), annee);
    const Lignes lignes = requete(QStringLiteral("SELECT v.modePaiement, COUNT(*) AS n, SUM(v.totalVente) AS t FROM ventes v WHERE ")
                                      + conditionVenteValide + QStringLiteral(" AND ") + cond
                                      + QStringLiteral(" GROUP BY v.modePaiement ORDER BY t DESC"),
                                  p);
    double total = 0.0;
    TableauRapport t{{}, {"Mode de paiement", "Ventes", "Montant"}, {}, {1, 2}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"t"));
        t.lignes.append({l.estNul(u"modePaiement") ? QStringLiteral("—") : l.texte(u"modePaiement"), entier(l, u"n"), montant(l, u"t")});
    }
    return {QStringLiteral("Modes de règlement ") + QString::number(annee), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireAnnulations(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral("SELECT v.numvente, v.dateValidation, v.totalVente, c.nom, ") + expressionNomUtilisateur
                                      + QStringLiteral(" AS vendeur FROM ventes v LEFT JOIN clients c ON c.id = v.client_id")
                                      + jointureUtilisateur("v.user_id")
                                      + QStringLiteral(" WHERE v.statut = 'vente annulée' AND v.deleted_at IS NULL AND ") + periodeVentes
                                      + QStringLiteral(" ORDER BY v.dateValidation DESC LIMIT 2000"),
                                  bornes(du, au));
    double total = 0.0;
    TableauRapport t{{}, {"N° vente", "Date", "Vendeur", "Client", "Total"}, {}, {4}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"totalVente"));
        t.lignes.append({l.texte(u"numvente"), l.texte(u"dateValidation"), l.texte(u"vendeur"), l.texte(u"nom"), montant(l, u"totalVente")});
    }
    return {QStringLiteral("Annulations : ") + periodeTitre(du, au),
            {{"Ventes annulées", QString::number(lignes.size())}, {"Montant annulé", formaterMontant(total)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireStatistiquesAnnulations(int annee)
{
    const auto [cond, p] = conditionAnnee(QStringLiteral("v.dateValidation"), annee);
    QHash<int, std::pair<qint64, double>> parMois;
    qint64 n = 0;
    double total = 0.0;
    for (const Ligne& l : requete(QStringLiteral("SELECT MONTH(v.dateValidation) AS m, COUNT(*) AS n, COALESCE(SUM(v.totalVente), 0) AS t "
                                                 "FROM ventes v WHERE v.statut = 'vente annulée' AND v.deleted_at IS NULL AND ")
                                      + cond + QStringLiteral(" GROUP BY MONTH(v.dateValidation)"),
                                  p)) {
        parMois.insert(int(lireEntier(l.texte(u"m"))), {lireEntier(l.texte(u"n")), lireDecimal(l.texte(u"t"))});
        n += lireEntier(l.texte(u"n"));
        total += lireDecimal(l.texte(u"t"));
    }
    TableauRapport t{"Par mois", {"Mois", "Annulations", "Montant"}, {}, {1, 2}};
    for (int m = 1; m <= 12; ++m) {
        const auto v = parMois.value(m, {0, 0.0});
        t.lignes.append({nomsMois().at(m - 1), QString::number(v.first), formaterMontant(v.second)});
    }
    return {QStringLiteral("Statistiques des annulations ") + QString::number(annee),
            {{"Annulations", QString::number(n)}, {"Montant annulé", formaterMontant(total)}},
            {t},
            std::nullopt};
}

// ---- Purchases, orders, suppliers

ResultatRapport ServiceRapports::produireAchatsFournisseur(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral(
                                      "SELECT b.numbl, b.codeBL, b.dateBL, b.statut, b.montantTTC, b.montant_paye, f.nom FROM bonlivraisons b "
                                      "LEFT JOIN fournisseurs f ON f.idFour = b.fournisseur_id WHERE b.dateBL BETWEEN :d AND :f "
                                      "ORDER BY b.dateBL DESC, b.id DESC LIMIT 2000"),
                                  joursIso(du, au));
    double valide = 0.0;
    TableauRapport t{{}, {"BL", "N° fournisseur", "Fournisseur", "Date", "Statut", "Montant TTC", "Déjà payé"}, {}, {5, 6}};
    for (const Ligne& l : lignes) {
        if (l.texte(u"statut") == u"valide")
            valide += lireDecimal(l.texte(u"montantTTC"));
        t.lignes.append({l.texte(u"codeBL"), l.texte(u"numbl"), l.texte(u"nom"), partieDate(l.texte(u"dateBL")), l.texte(u"statut"),
                         montant(l, u"montantTTC"), montant(l, u"montant_paye")});
    }
    return {QStringLiteral("Achats par fournisseur : ") + periodeTitre(du, au),
            {{"Bons de livraison", QString::number(lignes.size())}, {"Total validé (TTC)", formaterMontant(valide)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireDetailAchats(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral(
                                      "SELECT a.created_at, a.quantiteLivree, a.puAchatHT, a.totalTTC, a.statut, pr.libelle, b.numbl, f.nom "
                                      "FROM achats a LEFT JOIN produits pr ON pr.id = a.produit_id LEFT JOIN bonlivraisons b ON b.id = a.bonlivraison_id "
                                      "LEFT JOIN fournisseurs f ON f.idFour = b.fournisseur_id WHERE a.created_at BETWEEN :d AND :f "
                                      "ORDER BY a.created_at DESC, a.id DESC LIMIT 2000"),
                                  bornes(du, au));
    double total = 0.0;
    TableauRapport t{{}, {"Date", "Produit", "BL", "Fournisseur", "Quantité", "PU HT", "Total TTC", "Statut"}, {}, {4, 5, 6}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"totalTTC"));
        t.lignes.append({l.texte(u"created_at"), l.texte(u"libelle"), l.texte(u"numbl"), l.texte(u"nom"), quantite(l, u"quantiteLivree"),
                         montant(l, u"puAchatHT"), montant(l, u"totalTTC"), l.texte(u"statut")});
    }
    return {QStringLiteral("Détail des achats : ") + periodeTitre(du, au),
            {{"Lignes", QString::number(lignes.size())}, {"Total TTC", formaterMontant(total)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireCommandesFournisseur(const QString& statut)
{
    QString cond = QStringLiteral("1 = 1");
    QVariantMap p;
    if (!statut.isEmpty()) {
        cond = QStringLiteral("c.statut = :s");
        p.insert("s", statut);
    }
    const Lignes lignes = requete(QStringLiteral("SELECT c.noCommande, c.dateCommande, c.statut, c.totaCommandeTTC, f.nom, ") + expressionNomUtilisateur
                                      + QStringLiteral(" AS createur FROM commandes c LEFT JOIN fournisseurs f ON f.idFour = c.fournisseur_id")
                                      + jointureUtilisateur("c.user_id") + QStringLiteral(" WHERE ") + cond
                                      + QStringLiteral(" ORDER BY c.dateCommande DESC, c.id DESC LIMIT 2000"),
                                  p);
    double total = 0.0;
    TableauRapport t{{}, {"N°", "Date", "Fournisseur", "Statut", "Total TTC", "Créée par"}, {}, {4}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"totaCommandeTTC"));
        t.lignes.append({l.texte(u"noCommande"), partieDate(l.texte(u"dateCommande")), l.texte(u"nom"), l.texte(u"statut"),
                         montant(l, u"totaCommandeTTC"), l.texte(u"createur")});
    }
    return {QStringLiteral("Commandes fournisseur"),
            {{"Commandes", QString::number(lignes.size())}, {"Total TTC", formaterMontant(total)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireFournisseursActifs()
{
    const Lignes lignes = requete(QStringLiteral(
        "SELECT nom, codeFour, contact, email, commune FROM fournisseurs WHERE statut = 'ac' ORDER BY nom LIMIT 2000"));
    TableauRapport t{{}, {"Fournisseur", "Code", "Contact", "E-mail", "Commune"}, {}, {}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"nom"), l.texte(u"codeFour"), l.texte(u"contact"), l.texte(u"email"), l.texte(u"commune")});
    return {QStringLiteral("Fournisseurs actifs"), {{"Fournisseurs", QString::number(lignes.size())}}, {t}, std::nullopt};
}

// ---- Expenses

ResultatRapport ServiceRapports::produireListeDepenses(const QDate& du, const QDate& au)
{
    const QVariantMap p = joursIso(du, au);
    const Lignes lignes = requete(QStringLiteral("SELECT d.numero, d.dateDepense, d.montant, d.mode_paiement, t.libelle, ") + expressionNomUtilisateur
                                      + QStringLiteral(" AS saisie FROM depenses d LEFT JOIN type_depenses t ON t.id = d.type_depense_id")
                                      + jointureUtilisateur("d.user_id")
                                      + QStringLiteral(" WHERE d.dateDepense BETWEEN :d AND :f ORDER BY d.dateDepense DESC, d.id DESC LIMIT 2000"),
                                  p);
    const double total = lireTotal(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS t FROM depenses WHERE dateDepense BETWEEN :d AND :f"), p);
    TableauRapport t{{}, {"N°", "Date", "Catégorie", "Mode", "Montant", "Saisie par"}, {}, {4}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numero"), partieDate(l.texte(u"dateDepense")), l.texte(u"libelle"), l.texte(u"mode_paiement"),
                         montant(l, u"montant"), l.texte(u"saisie")});
    return {QStringLiteral("Dépenses : ") + periodeTitre(du, au),
            {{"Total", formaterMontant(total)}, {"Dépenses", QString::number(lignes.size())}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireDepensesCategorie(int annee)
{
    const auto [cond, p] = conditionAnnee(QStringLiteral("d.created_at"), annee);
    const Lignes lignes = requete(QStringLiteral("SELECT t.libelle, COUNT(d.id) AS n, SUM(d.montant) AS total FROM type_depenses t "
                                                 "JOIN depenses d ON d.type_depense_id = t.id WHERE ")
                                      + cond + QStringLiteral(" GROUP BY t.id, t.libelle HAVING total > 0 ORDER BY total DESC"),
                                  p);
    double total = 0.0;
    TableauRapport t{{}, {"Catégorie", "Dépenses", "Total"}, {}, {1, 2}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"total"));
        t.lignes.append({l.texte(u"libelle"), entier(l, u"n"), montant(l, u"total")});
    }
    return {QStringLiteral("Dépenses par catégorie ") + QString::number(annee), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireDepensesParJour(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral("SELECT DATE(dateDepense) AS j, SUM(montant) AS t, COUNT(*) AS n FROM depenses "
                                                 "WHERE dateDepense BETWEEN :d AND :f GROUP BY DATE(dateDepense) ORDER BY j DESC"),
                                  joursIso(du, au));
    double total = 0.0;
    TableauRapport t{{}, {"Date", "Dépenses", "Total"}, {}, {1, 2}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"t"));
        t.lignes.append({partieDate(l.texte(u"j")), entier(l, u"n"), montant(l, u"t")});
    }
    return {QStringLiteral("Dépenses par jour : ") + periodeTitre(du, au), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

// ---- Customers and deposits

ResultatRapport ServiceRapports::produireListeClients(const QString& recherche, const QDate& aujourdhui)
{
    const QString mot = recherche.trimmed();
    QString cond = QStringLiteral("1 = 1");
    QVariantMap p;
    if (!mot.isEmpty()) {
        cond = QStringLiteral("(c.nom LIKE :q OR c.codeClient LIKE :q OR c.telephone LIKE :q)");
        p.insert("q", motifContient(mot));
    }
    // The customer table holds no e-mail nor type yet: those cells stay empty.
    const Lignes lignes = requete(QStringLiteral("SELECT c.nom, c.codeClient, c.telephone, c.statut FROM clients c WHERE ") + cond
                                      + QStringLiteral(" ORDER BY c.nom LIMIT 2000"),
                                  p);
    const QDate premier(aujourdhui.year(), aujourdhui.month(), 1);
    const double nouveaux = lireTotal(QStringLiteral("SELECT COUNT(*) AS t FROM clients WHERE created_at BETWEEN :d AND :f"),
                                      bornes(premier, premier.addDays(premier.daysInMonth() - 1)));
    const double tous = lireTotal(QStringLiteral("SELECT COUNT(*) AS t FROM clients"));
    const double actifs = lireTotal(QStringLiteral("SELECT COUNT(*) AS t FROM clients WHERE statut IN ('ac', 'actif')"));
    TableauRapport t{{}, {"Client", "Code", "Téléphone", "E-mail", "Type", "Statut"}, {}, {}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"nom"), l.texte(u"codeClient"), l.texte(u"telephone"), QString(), QString(), l.texte(u"statut")});
    return {QStringLiteral("Liste des clients"),
            {{"Clients", QString::number(qint64(tous))},
             {"Nouveaux ce mois", QString::number(qint64(nouveaux))},
             {"Taux de fidélisation", formaterPourcentage(taux(actifs, tous))}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireVentesCredit(const QString& statutPaiement)
{
    QString filtre;
    if (statutPaiement == u"solde")
        filtre = QStringLiteral(" HAVING paye >= v.totalVente");
    else if (statutPaiement == u"partiel")
        filtre = QStringLiteral(" HAVING paye > 0 AND paye < v.totalVente");
    else if (statutPaiement == u"impaye")
        filtre = QStringLiteral(" HAVING paye = 0");
    const QString credit = conditionVenteValide + QStringLiteral(" AND v.modePaiement IN ('Credit', 'Crédit', 'credit')");
    const QString paye = QStringLiteral("(SELECT COALESCE(SUM(pc.montant), 0) FROM paiements_clients pc WHERE pc.vente_id = v.id "
                                        "AND pc.statut = 'valide' AND pc.deleted_at IS NULL)");
    const Lignes lignes = requete(QStringLiteral("SELECT v.numvente, v.dateValidation, v.totalVente, c.nom, ") + paye
                                  + QStringLiteral(" AS paye FROM ventes v LEFT JOIN clients c ON c.id = v.client_id WHERE ") + credit + filtre
                                  + QStringLiteral(" ORDER BY v.dateValidation DESC LIMIT 2000"));
    const double credits = lireTotal(QStringLiteral("SELECT COALESCE(SUM(v.totalVente), 0) AS t FROM ventes v WHERE ") + credit);
    const double regle = lireTotal(QStringLiteral("SELECT COALESCE(SUM(pc.montant), 0) AS t FROM paiements_clients pc WHERE pc.statut = 'valide' "
                                                  "AND pc.deleted_at IS NULL AND pc.vente_id IN (SELECT v.id FROM ventes v WHERE ")
                                   + credit + u')');
    TableauRapport t{{}, {"N° vente", "Date", "Client", "Total", "Réglé", "Reste"}, {}, {3, 4, 5}};
    for (const Ligne& l : lignes) {
        const double total = lireDecimal(l.texte(u"totalVente")), p = lireDecimal(l.texte(u"paye"));
        t.lignes.append({l.texte(u"numvente"), l.texte(u"dateValidation"), l.estNul(u"nom") ? QStringLiteral("Client anonyme") : l.texte(u"nom"),
                         formaterMontant(total), formaterMontant(p), formaterMontant(total - p)});
    }
    return {QStringLiteral("Ventes à crédit"),
            {{"Total des crédits", formaterMontant(credits)}, {"Total réglé", formaterMontant(regle)}, {"Reste dû", formaterMontant(credits - regle)}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireClientsFideles()
{
    const Lignes lignes = requete(QStringLiteral("SELECT c.nom, COUNT(*) AS n, SUM(v.totalVente) AS t FROM ventes v JOIN clients c ON c.id = v.client_id WHERE ")
                                  + conditionVenteValide + QStringLiteral(" GROUP BY v.client_id, c.nom ORDER BY t DESC LIMIT 20"));
    TableauRapport t{{}, {"Client", "Achats", "Total"}, {}, {1, 2}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"nom"), entier(l, u"n"), montant(l, u"t")});
    return {QStringLiteral("Clients les plus fidèles"), {}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireListeVersements(const QDate& du, const QDate& au)
{
    const QVariantMap p = bornes(du, au);
    const Lignes lignes = requete(QStringLiteral("SELECT v.numero, v.dateVersement, v.montant, u.name AS vendeur, c.name AS createur FROM versements v "
                                                 "LEFT JOIN users u ON u.id = v.vendeur LEFT JOIN users c ON c.id = v.createur "
                                                 "WHERE v.dateVersement BETWEEN :d AND :f ORDER BY v.dateVersement DESC, v.id DESC LIMIT 2000"),
                                  p);
    const double total = lireTotal(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS t FROM versements WHERE dateVersement BETWEEN :d AND :f"), p);
    const Lignes meilleur = requete(QStringLiteral("SELECT u.name, SUM(v.montant) AS t FROM versements v JOIN users u ON u.id = v.vendeur "
                                                   "WHERE v.dateVersement BETWEEN :d AND :f GROUP BY v.vendeur, u.name ORDER BY t DESC LIMIT 1"),
                                    p);
    TableauRapport t{{}, {"N°", "Date", "Vendeur", "Saisi par", "Montant"}, {}, {4}};
    for (const Ligne& l : lignes)
        t.lignes.append({l.texte(u"numero"), l.texte(u"dateVersement"), l.texte(u"vendeur"), l.texte(u"createur"), montant(l, u"montant")});
    const QString texteMeilleur = meilleur.isEmpty() ? QStringLiteral("—")
                                                     : meilleur.first().texte(u"name") + QStringLiteral(" (") + montant(meilleur.first(), u"t") + u')';
    return {QStringLiteral("Versements : ") + periodeTitre(du, au),
            {{"Total", formaterMontant(total)}, {"Versements", QString::number(lignes.size())}, {"Meilleur vendeur", texteMeilleur}},
            {t},
            std::nullopt};
}

ResultatRapport ServiceRapports::produireVersementsVendeurs(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral(
                                      "SELECT CONCAT(COALESCE(u.prenom, ''), ' ', COALESCE(u.name, '')) AS vendeur, u.email, u.telephone, "
                                      "COUNT(*) AS n, SUM(v.montant) AS t FROM versements v JOIN users u ON u.id = v.vendeur "
                                      "WHERE v.dateVersement BETWEEN :d AND :f GROUP BY v.vendeur, u.prenom, u.name, u.email, u.telephone ORDER BY t DESC"),
                                  bornes(du, au));
    double total = 0.0;
    TableauRapport t{{}, {"Vendeur", "E-mail", "Téléphone", "Versements", "Total"}, {}, {3, 4}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"t"));
        t.lignes.append({l.texte(u"vendeur").trimmed(), l.texte(u"email"), l.texte(u"telephone"), entier(l, u"n"), montant(l, u"t")});
    }
    return {QStringLiteral("Versements par vendeur : ") + periodeTitre(du, au), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}

ResultatRapport ServiceRapports::produireVersementsParJour(const QDate& du, const QDate& au)
{
    const Lignes lignes = requete(QStringLiteral("SELECT DATE(dateVersement) AS j, SUM(montant) AS t, COUNT(*) AS n FROM versements "
                                                 "WHERE dateVersement BETWEEN :d AND :f GROUP BY DATE(dateVersement) ORDER BY j DESC"),
                                  bornes(du, au));
    double total = 0.0;
    TableauRapport t{{}, {"Date", "Versements", "Total"}, {}, {1, 2}};
    for (const Ligne& l : lignes) {
        total += lireDecimal(l.texte(u"t"));
        t.lignes.append({partieDate(l.texte(u"j")), entier(l, u"n"), montant(l, u"t")});
    }
    return {QStringLiteral("Versements par jour : ") + periodeTitre(du, au), {{"Total", formaterMontant(total)}}, {t}, std::nullopt};
}
