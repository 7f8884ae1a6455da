/*
 * Maps page keys to the widgets that the shell displays, through one static table and a hash built
 * over it. A key goes through `chercher` or `trouver` to a row, and `construirePageCatalogue` then
 * calls that row's factory with the parent widget. The hash stores row numbers, not copies, so
 * both lookups hand out the rows of the same table that `pagesCatalogue` exposes. Table and hash
 * are created on first use and stay unchanged afterwards, which keeps the returned pointers and
 * references valid until static objects are destroyed at exit. Adding a page means adding a row;
 * the hash picks it up by itself.
 */
#include "shell/page_catalogue.h"

#include "admin/ecrans/ecran_sauvegardes.h"
#include "catalogue/ecrans/ecran_categories.h"
#include "catalogue/ecrans/ecran_etiquettes.h"
#include "catalogue/ecrans/ecran_produits.h"
#include "catalogue/ecrans/ecran_promotions.h"
#include "core/donnees/base_donnees.h"
#include "dashboards/ecrans/ecran_tableau_bord.h"
#include "dashboards/ecrans/ecran_tableau_decisionnel.h"
#include "hr/ecrans/ecran_recrutement.h"
#include "hr/paie/ecrans/ecran_bulletins.h"
#include "hr/paie/ecrans/ecran_mon_espace.h"
#include "realestate/ecrans/ecran_locations.h"
#include "reports/ecran_rapports.h"
#include "realestate/ecrans/ecran_factures_immo.h"
#include "realestate/ecrans/ecran_proprietaires.h"
#include "realestate/ecrans/ecran_recouvrement.h"
#include "realestate/ecrans/ecran_reservations_immo.h"
#include "realestate/ecrans/ecran_vehicules.h"
#include "projects/ecrans/ecran_liste_taches.h"
#include "restaurant/ecrans/ecran_avoirs_resto.h"
#include "restaurant/ecrans/ecran_caisse_resto.h"
#include "settings/ecrans/onglet_precommandes.h"
#include "restaurant/ecrans/ecran_commandes_clients.h"
#include "restaurant/ecrans/ecran_commandes_web.h"
#include "restaurant/ecrans/ecran_compositions.h"
#include "restaurant/ecrans/ecran_preparations.h"
#include "restaurant/ecrans/ecran_reservations.h"
#include "restaurant/ecrans/ecran_tables.h"
#include "shell/ecran_principal.h"
#include "sales/ecrans/ecran_clients.h"
#include "sales/ecrans/ecran_devis.h"
#include "sales/ecrans/ecran_ventes.h"
#include "sales/ecrans/ecran_ventes_directes.h"
#include "shell/hubs_modules.h"
#include "shell/portees.h"
#include "shell/page_en_preparation.h"
#include "stock/ecrans/ecran_bons_livraison.h"
#include "stock/ecrans/ecran_commandes.h"
#include "stock/ecrans/ecran_fournisseurs.h"
#include "stock/ecrans/ecran_inventaires.h"
#include "stock/ecrans/ecran_mouvements_stock.h"
#include "till/journees/ecrans/ecran_versements.h"
#include "till/ecrans/ecran_caisse.h"
#include "till/journees/ecrans/panneau_journee_session.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// Screens and hubs are built without arguments, under the page scope.
template <class T> QWidget* creer(const PageCatalogue&, QWidget* parent)
{
    // The unnamed row parameter is there only to give every instantiation the signature that
    // `fabrique` expects. T must have a constructor callable with just a QWidget* and must derive
    // from QWidget. A screen that needs more, such as EcranSauvegardes with its database, gets a
    // lambda or a named function in the table instead.
    return new T(parent);
}

// Each row names the page its key opens. A row without fabrique shows
// PageEnPreparation until its module's screen is plugged in here, for example
// `creer<EcranProduits>` on the row "produits", or for the composed products
// `[](const PageCatalogue&, QWidget* p) -> QWidget* { return new EcranCompositions(QStringLiteral("Plat"), p); }`.
// The till takes the workstation's store and channels, and navigates through the shell.
QWidget* creerCaisse(const PageCatalogue&, QWidget* parent)
{
    // The options are filled before the screen exists because its constructor takes them.
    // Navigation is set afterwards, since its callback needs a pointer to the finished screen.
    OptionsEcranCaisse o;
    // The shell is looked up from `parent`, as the screen itself isn't built yet. When the result
    // is null, the block is skipped and the screen is built with the default options.
    if (const EcranPrincipal* coquille = EcranPrincipal::de(parent)) {
        o.stockage = coquille->stockage();
        o.impression.canaux = coquille->canaux();
    }
    auto* ecran = new EcranCaisse(BaseDonnees::instance(), o, parent);
    // QPointer resets itself to null when the screen is destroyed, so a copy kept inside the
    // callback can tell whether the screen still exists. A raw pointer would be left dangling.
    QPointer<EcranCaisse> garde(ecran);
    // The guard is captured by value, so the callback doesn't depend on this function's locals.
    // Once the screen is gone, `&&` stops before the call and the result is false; otherwise it is
    // the outcome of `naviguerDepuis`, which starts from the screen.
    ecran->definirNavigation([garde](const QString& cle) { return garde && naviguerDepuis(garde, cle); });
    return ecran;
}

// The restaurant till takes the workstation's store for the e-invoicing settings.
QWidget* creerCaisseResto(const PageCatalogue&, QWidget* parent)
{
    OptionsEcranCaisseResto o;
    // The same null rule as in `creerCaisse` applies: without a shell above `parent`, `o.stockage`
    // keeps its default. Only the store is copied here, not the print channels.
    if (const EcranPrincipal* coquille = EcranPrincipal::de(parent))
        o.stockage = coquille->stockage();
    // The form is created when the callback is called, not here, and works on the database given
    // in that call. The lambda captures nothing, so it can outlive `o` and this function.
    o.formulairePrecommandes = [](BaseDonnees& base) -> QWidget* { return new OngletPrecommandes(true, nullptr, base); };
    return new EcranCaisseResto(BaseDonnees::instance(), o, parent);
}

// Holds the table as a function-local static, built on the first call. `index()` can therefore
// rely on it whatever the initialisation order of other static objects.
const QList<PageCatalogue>& lignes()
{
    // Each row gives, in order, the key, the title, the icon name, a flag, an optional string of
    // permission names joined by `|`, and the factory. Code finds pages by key, and the key may
    // differ from the title: "stock" is titled "Inventaire" and opens EcranInventaires. Row order
    // matters in two places: the first row is the fallback of `trouver`, and `pagesCatalogue`
    // exposes the list in this order.
    static const QList<PageCatalogue> l = {
        {"dashboard", "Tableau de bord", "dashboard", true, std::nullopt, creer<EcranTableauBord>},
        {"journees", "Journée & session", "event_available", true, "journee.view|session.view", creer<PanneauJourneeSession>},
        {"caisse", "Caisse", "point_of_sale", true, "caisse.view", creerCaisse},
        {"resto", "Caisse Resto", "restaurant", true, "restaurants.caisse", creerCaisseResto},
        {"commandes_clients", "Commandes clients", "qr_code_2", true, "restaurants.caisse", creer<EcranCommandesClients>},
        {"preparations", "Préparations", "soup_kitchen", true, "resto.preparation.view", creer<EcranPreparations>},
        {"avoirs_resto", "Avoirs restaurant", "assignment_return", true, "resto.ventes.generer_avoir", creer<EcranAvoirsResto>},
        {"reservations", "Réservations", "event_seat", true, "resto_reservation.view", creer<EcranReservations>},
        {"tables", "Tables", "table_restaurant", true, "tables.view", creer<EcranTables>},
        {"ventes_directes", "Ventes directes", "local_shipping", true, "ventedirecte.view", creer<EcranVentesDirectes>},
        {"devis", "Devis", "request_quote", true, "devis.view", creer<EcranDevis>},
        {"rh", "Ressources humaines", "groups", true, "rh.employes.view", creer<HubRh>},
        {"decisionnel", "Tableau de bord décisionnel", "speed", true, "dashboard-decisionnel.view", creer<EcranTableauDecisionnel>},
        {"budgets", "Budgets", "savings", true, "budgets.view|budgets.approbations.responsable|budgets.approbations.gerer",
         creer<HubBudgets>},
        {"taches", "Tâches", "checklist", true, "taches.view", creer<EcranListeTaches>},
        {"objectifs", "Objectifs", "flag", true, "objectifs.view", creer<HubObjectifs>},
        {"conges", "Congés", "beach_access", true, "rh.conges.manage", creer<HubConges>},
        {"presences", "Présences", "schedule", true, "rh.presences.manage", creer<HubPresences>},
        {"elements_paie", "Éléments de paie", "payments", true, "rh.paie.manage", creer<HubElementsPaie>},
        {"bulletins", "Bulletins de paie", "receipt_long", true, "rh.bulletins.manage|rh.bulletins.valider", creer<EcranBulletins>},
        {"parametrage_paie", "Paramétrage paie", "tune", true, "rh.paie.parametrage", creer<HubParametragePaie>},
        {"notes_frais", "Notes de frais", "request_quote", true, "rh.notes_frais.view", creer<HubNotesFrais>},
        {"developpement_rh", "Développement RH", "school", true, "rh.evaluations.manage|rh.formations.manage",
         creer<HubDeveloppementRh>},
        {"recrutement", "Recrutement", "person_search", true, "rh.recrutement.manage", creer<EcranRecrutement>},
        {"declarations", "Déclarations sociales", "assured_workload", true, "rh.declarations.view", creer<HubDeclarations>},
        {"rh_analyse", "Pilotage RH", "insights", true, "rh.dashboard|rh.rapports.view", creer<HubPilotageRh>},
        {"mon_espace", "Mon espace RH", "badge", true, "rh.self.view", creer<EcranMonEspace>},
        {"immo_dashboard", "Immobilier — tableau de bord", "dashboard", true, "immobilier.dashboard",
         [](const PageCatalogue&, QWidget* parent) { return creerTableauBordImmo(parent); }},
        {"immo_biens", "Immobilier — biens", "apartment", true, "immobilier.biens.view", creer<HubBiensImmo>},
        {"immo_reservations", "Immobilier — réservations", "event_available", true, "immobilier.reservations.view", creer<EcranReservationsImmo>},
        {"immo_factures", "Immobilier — factures", "receipt", true, "immobilier.factures.manage", creer<EcranFacturesImmo>},
        {"immo_locations", "Immobilier — locations", "key", true, "immobilier.locations.view", creer<EcranLocations>},
        {"immo_proprietaires", "Immobilier — propriétaires", "real_estate_agent", true,
         "immobilier.proprietaires.view|immobilier.proprietaires.manage", creer<EcranProprietaires>},
        {"immo_exploitation", "Immobilier — exploitation", "build_circle", true,
         "immobilier.chauffeurs.view|immobilier.depenses.manage|immobilier.maintenance.manage|immobilier.visites.view|"
         "immobilier.visites.manage|immobilier.vehicules.manage",
         creer<HubExploitationImmo>},
        {"immo_vehicules", "Immobilier — véhicules", "directions_car", true, "immobilier.vehicules.view", creer<EcranVehicules>},
        {"immo_ventes", "Immobilier — ventes", "sell", true, "immobilier.biens.view|immobilier.vehicules.view",
         creer<HubVentesImmo>},
        {"immo_recouvrement", "Immobilier — recouvrement", "gavel", true, "immobilier.recouvrement.manage", creer<EcranRecouvrement>},
        {"journal", "Journal", "history_edu", true, "audit.view", creer<HubJournal>},
        {"projets", "Projets", "assignment", true, "projets.view", creer<HubProjets>},
        {"centres_couts", "Centres de coûts", "account_tree", true, "centres-couts.view", creer<HubCentresCouts>},
        {"ventes", "Ventes", "receipt_long", true, "reports.ventes|annuler.vente", creer<EcranVentes>},
        {"plats", "Plats composés", "ramen_dining", true, "plats.view", creer<EcranPlatsComposes>},
        {"menus", "Menus composés", "menu_book", true, "menus.view", creer<EcranMenusComposes>},
        {"produits", "Produits", "inventory_2", true, "products.view", creer<EcranProduits>},
        {"categories", "Catégories", "category", true, "products.categories", creer<EcranCategories>},
        {"referentiels_produit", "Familles et unités", "rule_folder", true,
         "products.familles|products.unites_mesure|resto.motifs_annulation.manage", creer<HubReferentielsProduit>},
        {"etiquettes", "Étiquettes prix", "label_outline", true, "etiquettes.view", creer<EcranEtiquettes>},
        {"promotions", "Promotions", "local_offer", true, "promotions.view", creer<EcranPromotions>},
        {"tarification", "Contextes et prix", "price_change", true, "products.categories", creer<HubTarification>},
        {"mouvements", "Mouvements de stock", "swap_vert", true, "stocks.mouvements", creer<EcranMouvementsStock>},
        {"demarques", "Démarques et péremptions", "remove_circle_outline", true, "demarque.view|livraisons.view",
         creer<HubDemarques>},
        {"mandats_inventaire", "Mandats d'inventaire", "assignment_ind", true, "inventaire.voir_mandat",
         creer<HubMandatsInventaire>},
        {"stock", "Inventaire", "warehouse", true, "inventaire.view", creer<EcranInventaires>},
        {"achats", "Achats (BL)", "local_shipping", true, "livraisons.view", creer<EcranBonsLivraison>},
        {"commandes_vitrine", "Commandes web", "language", true, std::nullopt, creer<EcranCommandesWeb>},
        {"commandes", "Commandes fournisseur", "assignment", true, "commandes.view", creer<EcranCommandes>},
        {"depenses", "Dépenses", "payments", true, "depenses.view|depenses.categories", creer<HubDepenses>},
        {"tresorerie", "Trésorerie", "account_balance_wallet", true, "tresorerie.view", creer<HubTresorerie>},
        {"tresorerie_generale", "Trésorerie générale", "account_balance", true,
         "tresorerie_generale.view|tresorerie_generale.gerer|tresorerie_generale.operer", creer<HubTresorerieGenerale>},
        {"brouillard", "Brouillard de caisse", "fact_check", true, "caisse.brouillard.view", creer<HubBrouillard>},
        {"versements", "Versements", "savings", true, "versements.view", creer<EcranVersements>},
        {"fournisseurs", "Fournisseurs", "store_mall_directory", true, "fournisseurs.view", creer<EcranFournisseurs>},
        {"clients", "Clients", "people_outline", true, "clients.view", creer<EcranClients>},
        {"compta", "Comptabilité", "account_balance", true,
         "plan-comptable.view|ecritures.view|comptabilite.view|comptabilite.config|tva.view|immobilisations.view|"
         "clotures.view|etats-financiers.parametrage",
         creer<HubComptabilite>},
        {"personnel", "Personnel & paie", "badge", false, std::nullopt, nullptr},
        {"rapports", "Rapports", "bar_chart", true,
         "reports.view|reports.ventes|reports.ca_boutique|stocks.view|stocks.mouvements|reports.achats|depenses.view|"
         "versements.view|comptabilite.view",
         creer<EcranRapports>},
        {"utilisateurs", "Utilisateurs & groupes", "admin_panel_settings", true, "users.view|groups.view",
         creer<HubUtilisateurs>},
        {"sauvegardes", "Sauvegardes", "backup", true, "settings.view|system.sync",
         [](const PageCatalogue&, QWidget* p) -> QWidget* { return new EcranSauvegardes(BaseDonnees::instance(), p); }},
        {"parametres", "Paramètres", "settings", true, "comptabilite.config|societe.view|tva.view", creer<HubParametres>},
    };
    return l;
}

// Gives the row number for each key, so a lookup doesn't scan the table. For example, "dashboard"
// gives 0, "journees" 1 and "caisse" 2.
const QHash<QString, qsizetype>& index()
{
    // The lambda is called on the spot, so the hash is filled once, on the first call, and is
    // const from then on.
    static const QHash<QString, qsizetype> h = [] {
        QHash<QString, qsizetype> r;
        // QHash::insert replaces the value of an existing key, so walking backwards leaves the
        // lowest row number in place. With a key on rows 4 and 9, 9 is stored first and then
        // overwritten by 4. The counter has to be signed: it must reach -1 for the loop to end.
        for (qsizetype i = lignes().size() - 1; i >= 0; --i)
            r.insert(lignes()[i].cle, i); // the first row of a key wins
        return r;
    }();
    return h;
}

} // namespace

// Exposes the table itself by reference, without a copy. Addresses of its rows are the same ones
// that `chercher` returns.
const QList<PageCatalogue>& pagesCatalogue()
{
    return lignes();
}

// Returns null for an unknown key, which lets a caller tell a missing page from a real one. The
// pointer belongs to the static table and must not be deleted.
const PageCatalogue* PageCatalogue::chercher(const QString& cle)
{
    // Both calls to `index()` return the same hash, which is what makes comparing this iterator
    // with `constEnd()` valid. `constFind` adds no entry for an unknown key.
    const auto it = index().constFind(cle);
    // `*it` is the row number, so the address taken is that of the row inside the table, not of a
    // temporary.
    return it == index().constEnd() ? nullptr : &lignes()[*it];
}

// Never fails: an unknown or empty key ends on the fallback row. Use `chercher` when the
// difference matters.
const PageCatalogue& PageCatalogue::trouver(const QString& cle)
{
    if (const PageCatalogue* l = chercher(cle))
        return *l;
    // The fallback is whichever row stands first, now "dashboard". Putting another row above it
    // would change where unknown keys lead, and `front()` requires the table not to be empty.
    return lignes().front();
}

// Builds a new widget on each call and keeps no record of it, so reusing an open page is up to the
// caller. The choice depends on `fabrique` alone; the row's flag and permission string aren't read
// here.
QWidget* construirePageCatalogue(const PageCatalogue& ligne, QWidget* parent)
{
    // The factories in this table ignore the row they receive, but it is part of their signature,
    // so a future one could serve several rows and tell them apart by key.
    if (ligne.fabrique)
        return ligne.fabrique(ligne, parent);
    // Reached for a null factory, as on the row "personnel". The placeholder is given the row
    // itself, since the class is the same whichever page it stands for.
    return new PageEnPreparation(ligne, parent);
}
