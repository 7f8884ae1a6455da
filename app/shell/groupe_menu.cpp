/*
 * Holds the side menu as one constant table and answers questions about it: what a user may see,
 * what a search keeps, which entry is current and which group unfolds. Both right tests end in
 * accessibleSelon, fed either by an entry's own right or by its page's catalogue row.
 * groupesVisibles returns filtered copies built from the table, while ongletParDefaut,
 * estEntreeCourante and groupeOuvertPour ignore rights altogether. The table does not change once
 * built and no other state is kept here, so the functions may be called in any order.
 */
#include "shell/groupe_menu.h"

#include "kit/recherche_mots.h"
#include "shell/page_catalogue.h"

#include <algorithm>

namespace {

using std::nullopt;

// Built on the first call and kept for the life of the program, so the references handed out by
// groupesMenu stay valid. Order carries meaning beyond display: the first tabbed entry of a page
// key gives its default tab, and the first matching group is the one unfolded. Moving
// "Péremptions" above "Démarques" would change the tab on which "demarques" opens.
const QList<GroupeMenu>& table()
{
    // In each entry the fourth value is the tab and the fifth the right. A tab is compared as an
    // exact string, accents included, and may differ from the label: "Groupes et droits" opens
    // "Groupes". A nullopt right does not mean open to all; it defers to the right of the page's
    // catalogue row. Several entries may share one page key, told apart by their tab.
    static const QList<GroupeMenu> t = {
        {"accueil", "Tableau de bord", "Dashboard", "dashboard", {
            {"dashboard", "Tableau de bord", "Dashboard", nullopt, nullopt},
            {"decisionnel", "Tableau de bord décisionnel", "Decision dashboard", nullopt, "dashboard-decisionnel.view"},
        }},
        {"journees", "Journées de vente", "Sales days", "event_available", {
            {"journees", "Journées & sessions", "Days & sessions", nullopt, nullopt},
        }},
        {"ventes", "Ventes / Caisse", "Sales / Till", "point_of_sale", {
            {"caisse", "Caisse", "Till", nullopt, nullopt},
            {"ventes", "Ventes & annulations", "Sales & cancellations", nullopt, nullopt},
        }},
        {"restaurant", "Restaurant", "Restaurant", "restaurant", {
            {"resto", "Caisse restaurant", "Restaurant till", nullopt, nullopt},
            {"reservations", "Réservations", "Reservations", nullopt, nullopt},
            {"tables", "Tables", "Tables", nullopt, nullopt},
            {"commandes_clients", "Commandes clients", "Customer orders", nullopt, nullopt},
            {"avoirs_resto", "Avoirs", "Credit notes", nullopt, nullopt},
            {"preparations", "Préparations", "Preparations", nullopt, "resto.preparation.view"},
        }},
        {"produits", "Produits", "Products", "inventory_2", {
            {"produits", "Produits", "Products", nullopt, nullopt},
            {"categories", "Catégories", "Categories", nullopt, nullopt},
            {"etiquettes", "Étiquettes prix", "Price labels", nullopt, "etiquettes.view"},
            {"referentiels_produit", "Familles", "Families", "Familles", "products.familles"},
            {"referentiels_produit", "Unités de mesure", "Units of measure", "Unités de mesure", "products.unites_mesure"},
            {"referentiels_produit", "Motifs d'annulation", "Cancellation reasons", "Motifs d'annulation",
             "resto.motifs_annulation.manage"},
            {"tarification", "Contextes et prix", "Contexts & prices", nullopt, nullopt},
        }},
        {"plats", "Plats / Menus", "Dishes / Menus", "ramen_dining", {
            {"plats", "Plats composés", "Composed dishes", nullopt, nullopt},
            {"menus", "Menus composés", "Composed menus", nullopt, nullopt},
        }},
        {"promotions", "Promotions", "Promotions", "local_offer", {
            {"promotions", "Promotions", "Promotions", nullopt, nullopt},
        }},
        {"fournisseurs", "Fournisseurs", "Suppliers", "store_mall_directory", {
            {"fournisseurs", "Fournisseurs", "Suppliers", nullopt, nullopt},
        }},
        {"appro", "Approvisionnement", "Procurement", "local_shipping", {
            {"commandes", "Commandes fournisseur", "Purchase orders", nullopt, nullopt},
            {"commandes_vitrine", "Commandes web", "Web orders", nullopt, nullopt},
            {"achats", "Bons de livraison (achats)", "Delivery notes (purchases)", nullopt, nullopt},
            {"stock", "Inventaire", "Inventory", nullopt, nullopt},
            {"mandats_inventaire", "Mandats d'inventaire", "Inventory mandates", "Mandats", "inventaire.voir_mandat"},
            {"ventes_directes", "Ventes directes", "Direct sales", nullopt, nullopt},
            {"devis", "Devis", "Quotes", nullopt, nullopt},
        }},
        {"stocks", "Mouvements de stock", "Stock movements", "swap_vert", {
            {"mouvements", "Mouvements de stock", "Stock movements", nullopt, nullopt},
            {"demarques", "Démarques", "Write-offs", "Démarques", "demarque.view"},
            {"demarques", "Péremptions", "Expiry dates", "Péremptions", "livraisons.view"},
        }},
        {"brouillard", "Brouillard de caisse", "Cash book", "fact_check", {
            {"brouillard", "Tableau de bord", "Dashboard", "Tableau de bord", nullopt},
            {"brouillard", "Sessions", "Sessions", "Sessions", nullopt},
            {"brouillard", "Recherche", "Search", "Recherche", nullopt},
            {"brouillard", "Caissiers", "Cashiers", "Caissiers", nullopt},
            {"versements", "Versements", "Cash deposits", nullopt, nullopt},
        }},
        {"tresorerie_gen", "Trésorerie générale", "General treasury", "account_balance", {
            {"tresorerie_generale", "Mon guichet", "My counter", "Mon guichet", nullopt},
            {"tresorerie_generale", "Coffres", "Safes", "Coffres", "tresorerie_generale.view"},
            {"tresorerie_generale", "Caisse centrale", "Central cash", "Caisse centrale", "tresorerie_generale.view"},
            {"tresorerie_generale", "Banques", "Banks", "Banques", "tresorerie_generale.view"},
            {"tresorerie_generale", "Transferts", "Transfers", "Transferts", "tresorerie_generale.view"},
            {"tresorerie_generale", "Catégories", "Categories", "Catégories", "tresorerie_generale.gerer"},
        }},
        {"tresorerie", "Trésorerie", "Treasury", "account_balance_wallet", {
            {"tresorerie", "Tableau de bord", "Dashboard", "Tableau de bord", nullopt},
            {"tresorerie", "Créances clients", "Customer receivables", "Créances clients", nullopt},
            {"tresorerie", "Dettes fournisseurs", "Supplier payables", "Dettes fournisseurs", nullopt},
            {"tresorerie", "Règlements clients", "Customer settlements", "Règlements clients", nullopt},
            {"tresorerie", "Règlements fournisseurs", "Supplier settlements", "Règlements fournisseurs", nullopt},
            {"depenses", "Dépenses", "Expenses", nullopt, nullopt},
        }},
        {"compta", "Comptabilité", "Accounting", "account_balance", {
            {"compta", "Tableau de bord", "Dashboard", "Tableau de bord", "comptabilite.view"},
            {"compta", "Plan comptable", "Chart of accounts", "Plan comptable", "plan-comptable.view"},
            {"compta", "Écritures", "Entries", "Écritures", "ecritures.view"},
            {"compta", "États financiers", "Financial statements", "États financiers", "etats-financiers.parametrage"},
            {"compta", "Clôtures", "Closings", "Clôtures", "clotures.view"},
            {"compta", "Immobilisations", "Fixed assets", "Immobilisations", "immobilisations.view"},
            {"compta", "TVA", "VAT", "TVA", "tva.view"},
            {"compta", "Exercices", "Fiscal years", "Exercices", "comptabilite.view"},
            {"compta", "Cohérence", "Consistency", "Cohérence", "comptabilite.view"},
            {"compta", "Configuration", "Settings", "Configuration", "comptabilite.config"},
            {"centres_couts", "Centres de coûts", "Cost centers", nullopt, nullopt},
            {"budgets", "Budgets", "Budgets", nullopt, nullopt},
        }},
        {"projets", "Projets & tâches", "Projects & tasks", "assignment", {
            {"projets", "Projets", "Projects", nullopt, nullopt},
            {"taches", "Tâches", "Tasks", nullopt, nullopt},
            {"objectifs", "Objectifs", "Objectives", nullopt, nullopt},
        }},
        {"rh", "RH & Paie", "HR & Payroll", "groups", {
            {"rh_analyse", "Tableau de bord", "Dashboard", nullopt, nullopt},
            {"rh", "Employés, structure et contrats", "Employees, structure & contracts", nullopt, nullopt},
            {"conges", "Congés", "Leave", nullopt, nullopt},
            {"presences", "Présences", "Attendance", nullopt, nullopt},
            {"notes_frais", "Notes de frais", "Expense reports", nullopt, nullopt},
            {"elements_paie", "Éléments de paie", "Payroll items", nullopt, nullopt},
            {"bulletins", "Bulletins de paie", "Payslips", nullopt, nullopt},
            {"parametrage_paie", "Paramétrage paie", "Payroll settings", nullopt, nullopt},
            {"developpement_rh", "Développement RH", "HR development", nullopt, nullopt},
            {"recrutement", "Recrutement", "Recruitment", nullopt, nullopt},
            {"declarations", "Déclarations sociales", "Social declarations", nullopt, nullopt},
            {"mon_espace", "Mon espace RH", "My HR space", nullopt, nullopt},
        }},
        {"immobilier", "Immobilier & hôtellerie", "Real estate & hotels", "apartment", {
            {"immo_dashboard", "Tableau de bord", "Dashboard", nullopt, nullopt},
            {"immo_biens", "Biens", "Properties", nullopt, nullopt},
            {"immo_reservations", "Réservations", "Reservations", nullopt, nullopt},
            {"immo_locations", "Locations", "Rentals", nullopt, nullopt},
            {"immo_proprietaires", "Propriétaires", "Owners", nullopt, nullopt},
            {"immo_factures", "Factures", "Invoices", nullopt, nullopt},
            {"immo_recouvrement", "Recouvrement", "Collections", nullopt, nullopt},
            {"immo_exploitation", "Exploitation", "Operations", nullopt, nullopt},
        }},
        {"pack_auto", "Pack Auto", "Auto pack", "directions_car", {
            {"immo_vehicules", "Véhicules", "Vehicles", nullopt, nullopt},
            {"immo_ventes", "Ventes", "Sales", nullopt, nullopt},
        }},
        {"rapports", "Reportings", "Reports", "bar_chart", {
            {"rapports", "Rapports et états", "Reports & statements", nullopt, nullopt},
        }},
        {"parametres", "Paramètres", "Settings", "settings", {
            {"parametres", "Société et magasins", "Company & stores", "Société", nullopt},
            {"parametres", "Devises", "Currencies", "Devises", "comptabilite.config"},
            {"parametres", "TVA / ARSI", "VAT / ARSI", "TVA / ARSI", "tva.view|societe.view"},
            {"parametres", "Fonctionnalités", "Features", "Fonctionnalités", "societe.view"},
            {"parametres", "Moyens de paiement", "Payment methods", "Moyens de paiement", "comptabilite.config"},
            {"parametres", "Fidélité", "Loyalty", "Fidélité", "fidelite.parametres|fidelite.paliers.view"},
            {"parametres", "Scanner à distance", "Remote scanner", "Scanner à distance", "scanner.distant"},
            {"parametres", "Fichiers (poste)", "Files (this workstation)", "Fichiers", nullopt},
            {"clients", "Clients", "Customers", nullopt, nullopt},
            {"sauvegardes", "Sauvegardes", "Backups", nullopt, nullopt},
        }},
        {"journal", "Journal", "Logs", "history_edu", {
            {"journal", "Journal d'audit", "Audit log", "Journal d'audit", "audit.view"},
            {"journal", "Journal session", "Session log", "Journal session", "audit.view"},
        }},
        {"utilisateurs", "Gestion des utilisateurs", "User management", "admin_panel_settings", {
            {"utilisateurs", "Utilisateurs", "Users", "Utilisateurs", "users.view"},
            {"utilisateurs", "Groupes et droits", "Groups & permissions", "Groupes", "groups.view"},
        }},
    };
    return t;
}

// Shared end of both right tests. The expression is passed on whole, so one with alternatives such
// as "tva.view|societe.view" is not split here.
bool accessibleSelon(const std::optional<QString>& droit, const std::optional<UtilisateurConnecte>& utilisateur)
{
    // Tested before the user is looked at, so something without a right stays open even when
    // nobody is logged in.
    if (!droit)
        return true;
    return montrerSelonDroit(utilisateur, *droit);
}

} // namespace

const QList<GroupeMenu>& groupesMenu()
{
    return table();
}

bool entreeAccessible(const EntreeMenu& entree, const std::optional<UtilisateurConnecte>& utilisateur)
{
    // The entry's own right replaces the page's, it is not added to it. "Coffres" is tested on
    // "tresorerie_generale.view" alone, while "Mon guichet", which has none, takes whatever right
    // the catalogue row of "tresorerie_generale" carries.
    return accessibleSelon(entree.droit ? entree.droit : PageCatalogue::trouver(entree.cle).droit, utilisateur);
}

bool pageAccessible(const QString& cle, const std::optional<UtilisateurConnecte>& utilisateur)
{
    // Rights set on menu entries play no part here, so the answer for a page can differ from that
    // of an entry leading to it: the "preparations" entry is tested on "resto.preparation.view",
    // the page key on its catalogue row.
    return accessibleSelon(PageCatalogue::trouver(cle).droit, utilisateur);
}

QList<GroupeMenu> groupesVisibles(const std::optional<UtilisateurConnecte>& utilisateur, const QString& recherche,
                                  bool anglais)
{
    // Blank input gives an empty word list, which the code below takes as "no search": every
    // accessible entry is then kept, in table order.
    const QString texte = recherche.trimmed();
    const QStringList motsRecherche = texte.isEmpty() ? QStringList() : decouperMotsRecherche(texte);
    // True when each search word scores against some word of the given text, in whatever order
    // they were typed. One word without a match is enough to reject the text.
    const auto tousPresents = [&motsRecherche](const QString& texte) {
        const QStringList mots = decouperMotsRecherche(texte);
        return std::all_of(motsRecherche.cbegin(), motsRecherche.cend(),
                           [&mots](const QString& mot) { return noterMotRecherche(mot, mots) >= 1; });
    };
    // A page found by its own name comes before one found thanks to its group's ("Menus composés" before
    // "Plats composés — Plats / Menus"), so that Enter opens it.
    QList<std::pair<GroupeMenu, bool>> visibles;
    for (const GroupeMenu& groupe : table()) {
        // Copying the group keeps its key, labels and icon; only the copy's entries are cleared,
        // and the shared table is left intact.
        GroupeMenu garde = groupe;
        garde.entrees.clear();
        // Entries matched only with the help of the group's label wait here, so that they can be
        // placed after those matched by their own name.
        QList<EntreeMenu> parGroupe;
        for (const EntreeMenu& entree : groupe.entrees) {
            // Rights come before the search, so typing the exact name of a forbidden entry does
            // not reveal it.
            if (!entreeAccessible(entree, utilisateur))
                continue;
            // Matching uses the language on display. An entry whose label is empty in that
            // language is searched under its group's label, and a hit then counts as a match by
            // name.
            const QString nom = entree.libelleAffiche(anglais).isEmpty() ? groupe.libelleAffiche(anglais) : entree.libelleAffiche(anglais);
            if (motsRecherche.isEmpty() || tousPresents(nom))
                garde.entrees.append(entree);
            else if (tousPresents(entree.libelleAffiche(anglais) + u' ' + groupe.libelleAffiche(anglais)))
                parGroupe.append(entree);
        }
        // Must be read before the next line merges the two lists, since afterwards a match by name
        // can no longer be told from one by group. For "Menus", the group "Plats / Menus" has
        // "Menus composés" in garde.entrees and "Plats composés" in parGroupe, so parNom is true
        // and the merged order is "Menus composés", "Plats composés".
        const bool parNom = !garde.entrees.isEmpty();
        garde.entrees += parGroupe;
        if (!garde.entrees.isEmpty())
            visibles.append({std::move(garde), parNom || motsRecherche.isEmpty()});
    }
    // Groups holding a match by name move to the front. The partition has to be stable: each half
    // keeps the menu's order, and without a search every flag is true, so nothing moves.
    std::stable_partition(visibles.begin(), visibles.end(), [](const auto& g) { return g.second; });
    QList<GroupeMenu> groupes;
    for (auto& g : visibles)
        groupes.append(std::move(g.first));
    return groupes;
}

// Gives none when the key is absent from the table or when its entries carry no tab: "compta"
// yields "Tableau de bord", "caisse" yields nothing. As rights are ignored, the tab returned may
// belong to an entry hidden from the user.
std::optional<QString> ongletParDefaut(const QString& cle)
{
    for (const GroupeMenu& groupe : table()) {
        for (const EntreeMenu& entree : groupe.entrees) {
            if (entree.cle == cle && entree.onglet)
                return entree.onglet;
        }
    }
    return std::nullopt;
}

bool estEntreeCourante(const EntreeMenu& entree, const QString& cle, const std::optional<QString>& onglet)
{
    if (entree.cle != cle)
        return false;
    // An entry without a tab stands for the whole page, so it is current whichever tab is open.
    if (!entree.onglet)
        return true;
    if (onglet)
        return *entree.onglet == *onglet;
    // With no tab given, the page counts as being on its default one, so that entries sharing a
    // key are not all marked at once. For "journal" without a tab, "Journal d'audit" is current
    // and "Journal session" is not.
    return entree.onglet == ongletParDefaut(cle);
}

std::optional<QString> groupeOuvertPour(const QString& cle, const std::optional<QString>& onglet)
{
    for (const GroupeMenu& groupe : table()) {
        // Counts the entries of the full table, not those the user sees. A group of one entry is
        // never reported as open: "promotions" gives none.
        if (groupe.entrees.size() < 2)
            continue;
        for (const EntreeMenu& entree : groupe.entrees) {
            // Without a tab, the key alone decides. With one, the optionals are compared directly,
            // so an entry without a tab does not match, unlike in estEntreeCourante. "demarques"
            // with "Péremptions" passes over the "Démarques" entry, matches the next and returns
            // "stocks".
            if (entree.cle == cle && (!onglet || entree.onglet == onglet))
                return groupe.cle;
        }
    }
    return std::nullopt;
}
