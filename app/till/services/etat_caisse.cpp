/*
 * Reads the state of the till screen for one seller in a single batch of statements. One function
 * builds the list of statements, another turns the list of results into an EtatCaisse, and the two
 * are tied by position alone. A caller can run the batch here or send the statements with its own
 * and pass on the matching results.
 */
#include "till/services/etat_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/session/etat_session.h"
#include "till/services/lectures_caisse.h"

QList<std::pair<QString, QVariantMap>> requetesEtatCaisse(const UtilisateurActuel& vendeur)
{
    // Positions 0 to 5, in the order the reader expects: open session, held sales, company, sale
    // contexts, active users, seller's defaults. Insert nothing without shifting the indexes
    // there.
    QList<std::pair<QString, QVariantMap>> lectures{ServiceSessionsCaisse::requeteSessionOuverte(vendeur),
                                                    requeteVentesEnAttente(vendeur),
                                                    {ServiceParametresCaisse::requeteSociete(), {}},
                                                    ServicePanierCaisse::requeteContextesVente(),
                                                    ServicePanierCaisse::requeteUtilisateursActifs(),
                                                    ServicePanierCaisse::requeteDefautsCaisse(vendeur)};
    // The open sale comes last and is read back at positions 6 and 7.
    lectures << ServicePanierCaisse::requetesVenteOuverte(vendeur);
    return lectures;
}

EtatCaisse lireEtatCaisse(BaseDonnees& base)
{
    return lireEtatCaisse(base, utilisateurActuel());
}

EtatCaisse lireEtatCaisse(BaseDonnees& base, const UtilisateurActuel& vendeur)
{
    const QList<std::pair<QString, QVariantMap>> lectures = requetesEtatCaisse(vendeur);
    // Read-only: the COMMIT goes in the same message as the reads.
    return lireEtatCaisse(base.transaction([&](ConnexionTransaction& cx) { return cx.executerEnSuiteEtValider(lectures); }));
}

EtatCaisse lireEtatCaisse(const QList<ResultatRequete>& lus)
{
    EtatCaisse e;
    if (!lus[0].lignes.isEmpty())
        e.session = SessionCaisse::depuisLigne(lus[0].lignes.first());
    e.fonctionnalites = lireFonctionnalitesCaisse(lus[2].lignes.isEmpty() ? std::nullopt : std::optional<Ligne>(lus[2].lignes.first()),
                                                  false);
    e.contextes = ServicePanierCaisse::lireChoix(lus[3].lignes);
    e.serveurs = ServicePanierCaisse::lireChoix(lus[4].lignes);
    e.defauts = ServicePanierCaisse::lireDefauts(lus[5].lignes);
    // Without an open session the held count stays 0 and the sale stays empty, even if the queries
    // returned rows.
    if (e.session) {
        e.enAttente = int(lus[1].lignes.size());
        e.vente = ServicePanierCaisse::lireVenteOuverte(lus[6].lignes, lus[7].lignes);
        // No open sale leaves both identifiers unset.
        if (!lus[6].lignes.isEmpty()) {
            e.contexteVente = entierOuNull(lus[6].lignes.first().valeur(u"contexte_vente_id"));
            e.serveurVente = entierOuNull(lus[6].lignes.first().valeur(u"serveur_id"));
        }
    }
    return e;
}
