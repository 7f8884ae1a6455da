/*
 * Holds the list of reports with their parameters, and turns the raw texts a report receives into
 * usable values. Definitions carry presets as keywords such as "debutMois", which stay symbolic in
 * the static lists and become real values only when resolved against a given day. A caller finds a
 * definition by its code, resolves its parameters into a map with one text per key, then reads
 * numbers and dates from those texts with a fallback for unreadable input. The catalogues are
 * built once and shared read-only. Week arithmetic, day bounds, percentages and row sorting stand
 * apart from that path.
 */
#include "reports/catalogue_rapports.h"

#include "accounting/services/service_etats_financiers.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/documents/resultat_rapport.h"
#include "settings/formater_quantite.h"

#include <QDateTime>
#include <algorithm>

namespace {

using Choix = QList<std::pair<QString, QString>>;

// The preset is a keyword that valeurParDefautParametre knows, or a literal text that it hands
// back unchanged. A misspelt keyword would therefore reach the report as if it were the value.
ParametreEtat date(const QString& cle, const QString& libelle, const QString& defaut)
{
    return {cle, libelle, TypeParam::date, {}, defaut};
}
// The keys are fixed to "du" and "au", so a definition can hold one period at most: resolved
// values are stored by key and a second pair would overwrite the first. Only the start preset
// varies, for instance "debutAnnee" for the per-day lists.
QList<ParametreEtat> periode(const QString& debut = QStringLiteral("debutMois"))
{
    return {date(QStringLiteral("du"), QStringLiteral("Du"), debut),
            date(QStringLiteral("au"), QStringLiteral("Au"), QStringLiteral("aujourdhui"))};
}
ParametreEtat annee() { return {QStringLiteral("annee"), QStringLiteral("Année"), TypeParam::annee, {}, QStringLiteral("anneeCourante")}; }
ParametreEtat semaine()
{
    return {QStringLiteral("semaine"), QStringLiteral("Semaine ISO"), TypeParam::semaine, {}, QStringLiteral("semaineCourante")};
}
// The choice values are "1" to "12" without a leading zero, the same text that "moisCourant"
// resolves to. With "03" in the list, the preset "3" would match no choice.
ParametreEtat mois()
{
    static const QStringList noms{"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                  "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    Choix c;
    for (int i = 0; i < 12; ++i)
        c.append({QString::number(i + 1), noms.at(i)});
    return {QStringLiteral("mois"), QStringLiteral("Mois"), TypeParam::choix, c, QStringLiteral("moisCourant")};
}
// In each pair of `c` the first text is the value a report receives and the second the label, so
// `defaut` has to name a first text.
ParametreEtat choix(const QString& cle, const QString& libelle, const Choix& c, const QString& defaut)
{
    return {cle, libelle, TypeParam::choix, c, defaut};
}
ParametreEtat texte(const QString& cle, const QString& libelle) { return {cle, libelle, TypeParam::texte, {}, QString()}; }

// Codes must stay unique across the complete catalogue, because the lookup by code stops at the
// first match.
QList<DefinitionEtat> construireCatalogue()
{
    const QString ventes = QStringLiteral("Ventes"), marges = QStringLiteral("Marges et bénéfices"),
                  stocks = QStringLiteral("Stocks"), produits = QStringLiteral("Produits"),
                  vendeurs = QStringLiteral("Vendeurs et caisse"), paiements = QStringLiteral("Paiements"),
                  annulations = QStringLiteral("Annulations"), achats = QStringLiteral("Achats"),
                  depenses = QStringLiteral("Dépenses"), clients = QStringLiteral("Clients"),
                  versements = QStringLiteral("Versements"), fournisseurs = QStringLiteral("Fournisseurs");
    const QString rv = QStringLiteral("reports.ventes"), rw = QStringLiteral("reports.view"),
                  ra = QStringLiteral("reports.achats"), dv = QStringLiteral("depenses.view"),
                  vv = QStringLiteral("versements.view");
    const ParametreEtat jour = date(QStringLiteral("date"), QStringLiteral("Date"), QStringLiteral("aujourdhui"));
    return {
        {"ventes_jour", ventes, "Ventes du jour", rv, {jour}},
        {"ventes_semaine", ventes, "Ventes de la semaine", rv, {annee(), semaine()}},
        {"ventes_mois", ventes, "Ventes du mois", rv, {mois(), annee()}},
        {"ventes_annee", ventes, "Ventes de l'année", rv, {annee()}},
        {"ventes_periode", ventes, "Ventes sur une période", rv, periode()},
        {"top_ventes", ventes, "Meilleurs produits vendus", rv,
         {choix("periode", "Période",
                {{"jour", "Aujourd'hui"}, {"semaine", "Cette semaine"}, {"mois", "Ce mois"}, {"annee", "Cette année"}},
                "mois")}},
        {"ventes_encours", ventes, "Ventes en cours", rv, {}},
        {"ca_annuel", ventes, "Chiffre d'affaires par mois", QStringLiteral("reports.ca_boutique"), {annee()}},
        {"marge_vente", marges, "Marge par vente", rv, periode()},
        {"marge_produit", marges, "Marge par produit", rv, periode()},
        {"benefices", marges, "Bénéfices par mois", rw, {annee()}},
        {"meilleurs_mois", marges, "Meilleurs mois (3 dernières années)", rw, {}},
        {"stock_actuel", stocks, "Stock actuel", QStringLiteral("stocks.view"), {texte("recherche", "Produit ou code-barres")}},
        {"stock_alerte", stocks, "Stock en alerte", QStringLiteral("stocks.view"), {}},
        {"mouvements_stock", stocks, "Mouvements de stock", QStringLiteral("stocks.mouvements"), periode()},
        {"produits_familles", produits, "Produits par catégorie", rw, {}},
        {"inventaire", produits, "Inventaire complet", rw,
         {choix("type", "Type", {{"tous", "Tous"}, {"simple", "Produits simples"}, {"compose", "Plats et menus"}}, "tous")}},
        {"performance_vendeurs", vendeurs, "Performance des vendeurs", rw, periode()},
        {"sessions_caisse", vendeurs, "Sessions de caisse", rw, {}},
        {"journees", vendeurs, "Journées", rw, periode()},
        {"repartition_paiements", paiements, "Répartition des paiements", rw, periode()},
        {"historique_paiements", paiements, "Historique des paiements", rw, periode()},
        {"modes_reglement", paiements, "Modes de règlement (année)", rw, {annee()}},
        {"annulations", annulations, "Liste des annulations", rw, periode()},
        {"annulations_stats", annulations, "Statistiques des annulations", rw, {annee()}},
        {"achats_fournisseur", achats, "Achats par fournisseur (bons de livraison)", ra, periode()},
        {"achats_detail", achats, "Détail des achats par produit", ra, periode()},
        {"commandes", achats, "Commandes fournisseur", ra,
         {choix("statut", "Statut",
                {{"", "Tous"}, {"encours", "En préparation"}, {"valide", "Validées"}, {"encoursbl", "BL en cours"}, {"livree", "Livrées"}},
                "")}},
        {"depenses_liste", depenses, "Liste des dépenses", dv, periode()},
        {"depenses_categorie", depenses, "Dépenses par catégorie", dv, {annee()}},
        {"depenses_periode", depenses, "Dépenses par jour", dv, periode(QStringLiteral("debutAnnee"))},
        {"clients_liste", clients, "Liste des clients", rw, {texte("recherche", "Nom, code ou téléphone")}},
        {"clients_credits", clients, "Ventes à crédit", rw,
         {choix("statut_paiement", "Règlement",
                {{"", "Tous"}, {"solde", "Soldées"}, {"partiel", "Partielles"}, {"impaye", "Impayées"}}, "")}},
        {"clients_fideles", clients, "Clients les plus fidèles", rw, {}},
        {"versements_liste", versements, "Liste des versements", vv, periode()},
        {"versements_vendeurs", versements, "Versements par vendeur", vv, periode()},
        {"versements_periode", versements, "Versements par jour", vv, periode(QStringLiteral("debutAnnee"))},
        {"fournisseurs_liste", fournisseurs, "Fournisseurs actifs", rw, {}},
    };
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
// Initialisation of the local static is thread-safe.
const QList<DefinitionEtat>& catalogueRapports()
{
    static const QList<DefinitionEtat> c = construireCatalogue();
    return c;
}

const QList<DefinitionEtat>& catalogueComplet()
{
    static const QList<DefinitionEtat> c = [] {
        // A copy, so the appended accounting definitions never show up in catalogueRapports().
        QList<DefinitionEtat> l = catalogueRapports();
        l << ServiceIndicateursComptables::definitionsEtats();
        l << ServiceEtatsFinanciers::definitionEtat();
        return l;
    }();
    return c;
}

// Compares codes exactly, case included, and returns a copy of the definition; an unknown code
// gives nullopt.
std::optional<DefinitionEtat> trouverDefinitionEtat(const QString& code)
{
    for (const DefinitionEtat& d : catalogueComplet())
        if (d.code == code)
            return d;
    return std::nullopt;
}

bool estEtatFinancier(const QString& code) { return code == ServiceEtatsFinanciers::definitionEtat().code; }

// Looks only at the definitions of ServiceIndicateursComptables; the statements' code is tested
// separately by estEtatFinancier.
bool estEtatComptable(const QString& code)
{
    for (const DefinitionEtat& d : ServiceIndicateursComptables::definitionsEtats())
        if (d.code == code)
            return true;
    return false;
}

// For 2025-03-19, "debutMois" gives 2025-03-01, "debutAnnee" 2025-01-01, "moisCourant" "3" and
// "semaineCourante" "12".
QString valeurParDefautParametre(const ParametreEtat& p, const QDate& aujourdhui)
{
    const QString& d = p.defaut;
    if (d == u"aujourdhui")
        return formaterDateIso(aujourdhui);
    if (d == u"debutMois")
        return formaterDateIso(QDate(aujourdhui.year(), aujourdhui.month(), 1));
    if (d == u"debutAnnee")
        return formaterDateIso(QDate(aujourdhui.year(), 1, 1));
    if (d == u"anneeCourante")
        return QString::number(aujourdhui.year());
    if (d == u"moisCourant")
        return QString::number(aujourdhui.month());
    if (d == u"semaineCourante")
        return QString::number(numeroSemaineIso(aujourdhui));
    // Anything that is not a keyword is a literal value, such as the choices "mois" or "tous".
    return d;
}

// An ISO week belongs to the year that holds its Thursday, so the weeks are counted from 1 January
// of that Thursday's year. For Friday 2027-01-01 the Thursday is 2026-12-31, 364 days after 1
// January 2026: 364 / 7 + 1 = 53.
int numeroSemaineIso(const QDate& date)
{
    const QDate jeudi = date.addDays(4 - date.dayOfWeek());
    return int(QDate(jeudi.year(), 1, 1).daysTo(jeudi) / 7) + 1;
}

// 4 January always lies in ISO week 1, so stepping back to its Monday gives the start of that
// week, possibly in the previous year. For 2026, 4 January is a Sunday: six days back is
// 2025-12-29, and week 10 starts 63 days later, on 2026-03-02. The week number is not checked
// against the year's length; a larger one runs on into the next year.
QDate lundiSemaineIso(int annee, int semaine)
{
    const QDate quatre(annee, 1, 4);
    return quatre.addDays(-(quatre.dayOfWeek() - 1)).addDays(qint64(semaine - 1) * 7);
}

// Keys the definition does not declare are dropped. Values are copied as given, neither trimmed
// nor checked, which is left to the readers below.
ValeursRapport resoudreValeursParametres(const DefinitionEtat& definition, const ValeursRapport& valeurs, const QDate& aujourdhui)
{
    ValeursRapport r;
    for (const ParametreEtat& p : definition.parametres) {
        // value() returns an empty text for a missing key too, so presence has to be asked
        // separately.
        const bool present = valeurs.contains(p.cle);
        const QString v = valeurs.value(p.cle);
        // A blank text or choice is an answer in itself, such as a cleared search, and must not be
        // replaced by the preset. A blank date, year or week cannot be used, so it falls back.
        const bool libre = p.type == TypeParam::texte || p.type == TypeParam::choix;
        if (present && (!v.trimmed().isEmpty() || libre))
            r.insert(p.cle, v);
        else
            r.insert(p.cle, valeurParDefautParametre(p, aujourdhui));
    }
    return r;
}

// The whole trimmed text must be an integer that fits an int: " 12 " gives 12, while "12a", a
// blank or an overflowing number gives `defaut`.
int lireEntierParametre(const std::optional<QString>& texte, int defaut)
{
    if (!texte)
        return defaut;
    bool ok = false;
    const int n = texte->trimmed().toInt(&ok);
    return ok ? n : defaut;
}

// Accepts a date alone or followed by a time, and returns only the date. "2025-03-19 14:30:00"
// gives 2025-03-19.
QDate lireDateParametre(const std::optional<QString>& texte, const QDate& defaut)
{
    if (!texte)
        return defaut;
    const QString t = texte->trimmed();
    const QString jour = t.left(10);
    if (!estDateIsoValide(jour))
        return defaut;
    if (t.size() > 10) {
        // A time part may follow: "T" or a blank, then a valid time.
        const QDateTime dt = QDateTime::fromString(QString(t).replace(u' ', u'T'), Qt::ISODate);
        // A bad time rejects the whole text instead of keeping its date: "2025-03-19 25:00" gives
        // `defaut`.
        if (!dt.isValid())
            return defaut;
    }
    return QDate::fromString(jour, Qt::ISODate);
}

QString debutJournee(const QDate& date) { return formaterDateIso(date) + QStringLiteral(" 00:00:00"); }
// 23:59:59 is the day's last whole second, so this bound suits an inclusive comparison; a strict
// one would lose that second.
QString finJournee(const QDate& date) { return formaterDateIso(date) + QStringLiteral(" 23:59:59"); }

// `x` is already a percentage, not a fraction: 0.5 gives "0.5 %", not "50 %".
QString formaterPourcentage(double x) { return formaterQuantiteAffichee(arrondir(x, 1)) + QStringLiteral(" %"); }

// Works out one key per row first, sorts the keys with their row indexes, then moves the rows into
// place, so that cells are not parsed again at each comparison.
void trierLignes(QList<QStringList>& lignes, int colonne, bool croissant)
{
    // `nombre` tells which of the other two fields counts; the unused one keeps a neutral value.
    struct Cle {
        bool nombre;
        double valeur;
        QString texte;
    };
    QList<std::pair<Cle, qsizetype>> cles;
    cles.reserve(lignes.size());
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // Rows may be shorter than `colonne`; they sort as if the cell were empty. A column
        // outside every row gives equal keys throughout, which leaves the order unchanged.
        const QString cellule = colonne >= 0 && colonne < lignes.at(i).size() ? lignes.at(i).at(colonne) : QString();
        const std::optional<double> n = lireNombreCellule(cellule);
        cles.append({n ? Cle{true, *n, {}} : Cle{false, 0.0, replierTexte(cellule)}, i});
    }
    auto avant = [](const Cle& a, const Cle& b) {
        if (a.nombre != b.nombre)
            return a.nombre;
        return a.nombre ? a.valeur < b.valeur : a.texte < b.texte;
    };
    // Descending swaps the arguments rather than negating the result, since a negated "less than"
    // would call equal keys ordered and break the strict order the sort requires. The swap also
    // turns the two groups round: 10, "abc", 9 becomes 9, 10, "abc" ascending and "abc", 10, 9
    // descending.
    std::stable_sort(cles.begin(), cles.end(), [&](const auto& a, const auto& b) {
        return croissant ? avant(a.first, b.first) : avant(b.first, a.first);
    });
    QList<QStringList> tries;
    tries.reserve(lignes.size());
    // Each index occurs once in `cles`, so no row is moved from twice. `lignes` holds emptied rows
    // until the assignment below.
    for (const auto& c : cles)
        tries.append(std::move(lignes[c.second]));
    lignes = std::move(tries);
}
