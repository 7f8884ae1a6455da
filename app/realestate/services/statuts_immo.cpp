/*
 * Supplies the stored codes of the real-estate registers with the French labels shown for them,
 * and the helpers that search such a table. Each accessor builds its list on its first call as a
 * function-local static, which C++ initialises once even under concurrent calls, and then hands
 * out a const reference to that same list. A caller picks the table of its register and passes it
 * to the helpers, which scan it from the first entry. Codes are compared exactly, so a code
 * changed here no longer matches rows already stored or the literals written in SQL.
 */
#include "realestate/services/statuts_immo.h"

// 'disponible' is also written as a literal by ServiceLocations::resilierLocation when it frees a
// property, so the two must stay equal.
const TableValeurs& statutsBien()
{
    static const TableValeurs t{{"disponible", "Disponible"}, {"occupe", "Occupé"}, {"maintenance", "Maintenance"},
                                {"hors_service", "Hors service"}, {"vendu", "Vendu"}};
    return t;
}

// Rooms use 'occupee' and 'reservee', where a property uses 'occupe': looking up a room's status
// in statutsBien() finds no entry for 'occupee'.
const TableValeurs& statutsChambre()
{
    static const TableValeurs t{{"libre", "Libre"},         {"occupee", "Occupée"},         {"reservee", "Réservée"},
                                {"nettoyage", "Nettoyage"}, {"maintenance", "Maintenance"}, {"hors_service", "Hors service"}};
    return t;
}

const TableValeurs& typesTarif()
{
    static const TableValeurs t{{"heure", "Heure"},   {"jour", "Jour"},          {"nuit", "Nuit"},
                                {"semaine", "Semaine"}, {"mois", "Mois"},         {"saison", "Saison"},
                                {"weekend", "Week-end"}, {"jour_ferie", "Jour férié"}, {"entreprise", "Entreprise"},
                                {"agence", "Agence"},   {"vip", "VIP"}};
    return t;
}

const TableValeurs& statutsChauffeur()
{
    static const TableValeurs t{{"disponible", "Disponible"}, {"en_mission", "En mission"},
                                {"indisponible", "Indisponible"}, {"inactif", "Inactif"}};
    return t;
}

const TableValeurs& statutsMaintenance()
{
    static const TableValeurs t{{"demande", "Demande"}, {"planifiee", "Planifiée"}, {"en_cours", "En cours"},
                                {"terminee", "Terminée"}, {"annulee", "Annulée"}};
    return t;
}

const TableValeurs& prioritesMaintenance()
{
    static const TableValeurs t{{"basse", "Basse"}, {"normale", "Normale"}, {"haute", "Haute"}, {"urgente", "Urgente"}};
    return t;
}

const TableValeurs& statutsVisite()
{
    static const TableValeurs t{{"planifiee", "Planifiée"}, {"confirmee", "Confirmée"}, {"effectuee", "Effectuée"},
                                {"annulee", "Annulée"}, {"reportee", "Reportée"}};
    return t;
}

// The codes are masculine and the labels feminine. resilierLocation accepts only a lease in
// 'actif' and moves it to 'resilie', both written as literals in its SQL.
const TableValeurs& statutsLocation()
{
    static const TableValeurs t{{"actif", "Active"}, {"termine", "Terminée"}, {"resilie", "Résiliée"},
                                {"en_attente", "En attente"}};
    return t;
}

// Labels do not always mirror the code: 'checkin' reads "En séjour" and 'checkout' reads
// "Terminée".
const TableValeurs& statutsReservation()
{
    static const TableValeurs t{{"en_attente", "En attente"}, {"confirmee", "Confirmée"}, {"liste_attente", "Liste d'attente"},
                                {"checkin", "En séjour"},     {"checkout", "Terminée"},   {"annulee", "Annulée"},
                                {"no_show", "No-show"},       {"expiree", "Expirée"}};
    return t;
}

// Plain codes without labels. libellesCategoriesDepense() repeats the same eleven in the same
// order; a category added to one must go into the other, or its label falls back to the raw code.
const QStringList& categoriesDepense()
{
    static const QStringList t{"entretien", "reparation", "eau",       "electricite", "internet", "personnel",
                               "fournitures", "securite", "assurance", "taxe",        "autre"};
    return t;
}

const TableValeurs& libellesCategoriesDepense()
{
    static const TableValeurs t{{"entretien", "Entretien"},     {"reparation", "Réparation"}, {"eau", "Eau"},
                                {"electricite", "Électricité"}, {"internet", "Internet"},     {"personnel", "Personnel"},
                                {"fournitures", "Fournitures"}, {"securite", "Sécurité"},     {"assurance", "Assurance"},
                                {"taxe", "Taxe"},               {"autre", "Autre"}};
    return t;
}

// Terminating a lease sums the payments of type 'caution' and records what is given back as
// 'remboursement'.
const TableValeurs& typesPaiementImmo()
{
    static const TableValeurs t{{"paiement", "Paiement"}, {"acompte", "Acompte"},           {"caution", "Caution"},
                                {"avance", "Avance"},     {"remboursement", "Remboursement"}, {"avoir", "Avoir"}};
    return t;
}

// Covers the six codes of modesPaiementVente and adds 'banque', so a sale's payment mode finds its
// label here too.
const TableValeurs& modesPaiementImmoLibelles()
{
    static const TableValeurs t{{"especes", "Espèces"}, {"carte", "Carte bancaire"}, {"mobile_money", "Mobile money"},
                                {"virement", "Virement"}, {"cheque", "Chèque"},        {"banque", "Banque"},
                                {"credit", "Crédit"}};
    return t;
}

const TableValeurs& typesEtatDesLieux()
{
    static const TableValeurs t{{"entree", "Entrée"}, {"sortie", "Sortie"}};
    return t;
}

const TableValeurs& statutsEtatDesLieux()
{
    static const TableValeurs t{{"brouillon", "Brouillon"}, {"valide", "Validé"}};
    return t;
}

// 'termine' is also a lease status but reads "Terminé" here and "Terminée" there, so the table has
// to match the register the value came from.
const TableValeurs& statutsPlanPaiement()
{
    static const TableValeurs t{{"actif", "Actif"}, {"termine", "Terminé"}};
    return t;
}

const TableValeurs& statutsIncidentVehicule()
{
    static const TableValeurs t{{"declare", "Déclaré"}, {"cloture", "Clôturé"}};
    return t;
}

const TableValeurs& libellesCarburant()
{
    static const TableValeurs t{{"essence", "Essence"}, {"diesel", "Diesel"}, {"hybride", "Hybride"},
                                {"electrique", "Électrique"}, {"gpl", "GPL"}};
    return t;
}

const TableValeurs& libellesTransmission()
{
    static const TableValeurs t{{"manuelle", "Manuelle"}, {"automatique", "Automatique"}};
    return t;
}

const TableValeurs& resultatsEssaiVehicule()
{
    static const TableValeurs t{{"en_cours", "En cours"}, {"concluant", "Concluant"}, {"non_concluant", "Non concluant"}};
    return t;
}

const TableValeurs& resultatsVisiteVehicule()
{
    static const TableValeurs t{{"favorable", "Favorable"}, {"defavorable", "Défavorable"}, {"contre_visite", "Contre-visite"}};
    return t;
}

const TableValeurs& libellesTypesDocument()
{
    static const TableValeurs t{{"photo", "Photo"},
                                {"plan", "Plan"},
                                {"contrat", "Contrat"},
                                {"facture", "Facture"},
                                {"recu", "Reçu"},
                                {"etat_lieux", "État des lieux"},
                                {"piece_identite", "Pièce d'identité"},
                                {"permis_conduire", "Permis de conduire"},
                                {"autorisation", "Autorisation"},
                                {"courrier", "Courrier"},
                                {"autre", "Autre"}};
    return t;
}

// changerStatutSignature tests these three codes as literals; a fourth added here is refused there
// until its test is extended too.
const TableValeurs& statutsSignatureContrat()
{
    static const TableValeurs t{{"genere", "Généré"}, {"envoye", "Envoyé"}, {"signe", "Signé"}};
    return t;
}

const TableValeurs& canauxReservation()
{
    static const TableValeurs t{{"interne", "Interne"}, {"en_ligne", "En ligne"}};
    return t;
}

// Keeps the table's order and drops the labels, building a new list at each call.
QStringList valeurs(const TableValeurs& table)
{
    QStringList l;
    for (const auto& [v, _] : table)
        l << v;
    return l;
}

// Looks at the codes, not the labels: with statutsEcheance(), "payee" is found, while "Payée" and
// "PAYEE" are not.
bool contientValeur(const TableValeurs& table, const QString& valeur)
{
    for (const auto& [v, _] : table)
        if (v == valeur)
            return true;
    return false;
}

// With statutsEcheance(), "a_venir" gives "À venir", while an unknown "soldee" comes back as
// "soldee". The result therefore does not tell whether the value was known; contientValeur does.
QString libelleValeur(const TableValeurs& table, const QString& valeur)
{
    for (const auto& [v, l] : table)
        if (v == valeur)
            return l;
    return valeur;
}

// An invalid QVariant stands for NULL, so a blank field is not stored as an empty string. "  VIP "
// gives "VIP" and "   " gives NULL; spaces inside the text stay.
QVariant texteNettoyeOuNul(const QString& texte)
{
    const QString t = texte.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// An absent text becomes an empty QString, so absent and blank both end as NULL. The argument is
// then a plain QString, which selects the other overload and not this one again.
QVariant texteNettoyeOuNul(const std::optional<QString>& texte)
{
    return texteNettoyeOuNul(texte.value_or(QString()));
}

// Only instalments still in 'a_venir' are candidates for deletion when a lease is terminated.
const TableValeurs& statutsEcheance()
{
    static const TableValeurs t{{"a_venir", "À venir"}, {"payee", "Payée"}, {"partielle", "Partielle"}, {"impayee", "Impayée"},
                                {"en_retard", "En retard"}};
    return t;
}

const TableValeurs& typesFactureImmo()
{
    static const TableValeurs t{{"devis", "Devis"}, {"facture", "Facture"}, {"recu", "Reçu"},
                                {"avoir", "Avoir"}, {"note_debit", "Note de débit"}, {"quittance", "Quittance"}};
    return t;
}

const TableValeurs& statutsFactureImmo()
{
    static const TableValeurs t{{"brouillon", "Brouillon"}, {"emise", "Émise"}, {"payee", "Payée"}, {"annulee", "Annulée"}};
    return t;
}
