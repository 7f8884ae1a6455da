/*
 * Holds the fixed table of accounting roles and finds one by its setting key. The table is built
 * on first use and then shared by the whole program, and the search hands out pointers into it
 * rather than copies. The purchase posting repeats some of these keys and default accounts as
 * literals, so a default changed here has to be changed there too.
 */
#include "accounting/services/role_comptable.h"

const QList<RoleComptable>& rolesComptables()
{
    // Entries are filled by position, in the order of the struct's fields, so a field added in the
    // middle would shift the values after it. The flag cannot be worked out from the nature:
    // compte_amortissement is 'actif' like compte_caisse, yet its estDebit is false. Default
    // accounts are not unique either, since compte_achats and compte_charges_diverses both start
    // from 601000; only the key identifies a role.
    static const QList<RoleComptable> roles{
        {"compte_ventes", "Ventes de marchandises", "Ventes", "701000", "produit", "ventes", false, "Caisse, ventes directes, resto"},
        {"tva_compte_collectee", "TVA collectée", "Ventes", "445710", "passif", "tiers", false, "Ventes"},
        {"compte_caisse", "Caisse (espèces)", "Trésorerie", "530000", "actif", "tresorerie", true, "Ventes et règlements en espèces"},
        {"compte_banque", "Banque / paiements électroniques", "Trésorerie", "512000", "actif", "tresorerie", true,
         "Ventes et règlements par banque"},
        {"compte_clients", "Clients", "Tiers", "411000", "actif", "tiers", true, "Ventes à crédit, règlements clients"},
        {"compte_fournisseurs", "Fournisseurs", "Tiers", "401000", "passif", "tiers", false,
         "Achats à crédit, règlements fournisseurs"},
        {"compte_avances_clients", "Avances clients", "Tiers", "419000", "passif", "tiers", false, ""},
        {"compte_achats", "Achats de marchandises", "Achats et stock", "601000", "charge", "achats", true, "Bons de livraison"},
        {"tva_compte_deductible", "TVA déductible", "Achats et stock", "445660", "actif", "tiers", true, "Achats, dépenses"},
        {"tva_compte_a_decaisser", "TVA à décaisser", "Achats et stock", "444000", "passif", "tiers", false, "Déclarations de TVA"},
        {"compte_stock", "Stock de marchandises", "Achats et stock", "310000", "actif", "stock", true, "Inventaires, démarques"},
        {"compte_variation_stock", "Variation de stock", "Achats et stock", "603000", "charge", "stock", true,
         "Inventaires, démarques"},
        {"compte_charges_diverses", "Charges diverses (dépenses)", "Charges", "601000", "charge", "charges_externes", true,
         "Dépenses sans compte précis"},
        {"compte_capital", "Capital", "Capitaux", "101000", "passif", "tiers", false, ""},
        {"compte_dotation_amortissement", "Dotations aux amortissements", "Immobilisations", "681000", "charge",
         "charges_externes", true, ""},
        {"compte_amortissement", "Amortissements cumulés", "Immobilisations", "284000", "actif", "tiers", false,
         "Dotations aux amortissements"},
        {"compte_produit_cession_immobilier", "Produit de cession", "Immobilisations", "775000", "produit",
         "produits_financiers", false, ""},
        {"compte_vc_elements_actifs_cedes", "Valeur comptable des éléments cédés", "Immobilisations", "675000", "charge",
         "charges_externes", true, ""},
        {"compte_loyers", "Loyers", "Immobilier", "706000", "produit", "ventes", false, ""},
        {"compte_cautions", "Cautions", "Immobilier", "165000", "passif", "tiers", false, ""},
        {"compte_commissions_agence", "Commissions d'agence", "Immobilier", "706100", "produit", "ventes", false, ""},
        {"compte_proprietaires_a_reverser", "Propriétaires à reverser", "Immobilier", "467100", "passif", "tiers", false, ""},
        {"compte_salaires_bruts", "Salaires bruts", "Paie", "661000", "charge", "charges_externes", true, "Bulletins de paie"},
        {"compte_charges_sociales_patronales", "Charges sociales patronales", "Paie", "664000", "charge", "charges_externes", true,
         "Bulletins de paie"},
        {"compte_net_a_payer_salaires", "Salaires nets à payer", "Paie", "421000", "passif", "tiers", false, "Bulletins de paie"},
        {"compte_cnps_a_payer", "Cotisations sociales à payer", "Paie", "431000", "passif", "tiers", false, "Bulletins de paie"},
        {"compte_its_a_payer", "Impôts sur salaires à payer", "Paie", "447000", "passif", "tiers", false, "Bulletins de paie"},
        {"compte_autres_retenues_salaire", "Autres retenues sur salaire", "Paie", "425000", "actif", "tiers", true,
         "Prêts et avances remboursés sur salaire"},
    };
    return roles;
}

// Walks the list in order and compares keys exactly, case included. The pointer returned belongs
// to the static list: it stays valid while the program runs normally, and the caller must not
// delete it.
const RoleComptable* trouverRoleComptable(const QString& cle)
{
    for (const RoleComptable& r : rolesComptables())
        if (r.cle == cle)
            return &r;
    // An unknown key is an ordinary result, not an error, so callers must test for null before
    // reading the role.
    return nullptr;
}
