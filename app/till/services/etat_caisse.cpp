#include "till/services/etat_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/session/acteur.h"
#include "till/services/lectures_caisse.h"

QList<std::pair<QString, QVariantMap>> requetesEtatCaisse(qint64 userId)
{
    QList<std::pair<QString, QVariantMap>> lectures{ServiceSessionsCaisse::requeteSessionOuverte(userId),
                                                    requeteVentesEnAttente(userId),
                                                    {ServiceParametresCaisse::requeteSociete(), {}},
                                                    ServicePanierCaisse::requeteContextesVente(),
                                                    ServicePanierCaisse::requeteUtilisateursActifs(),
                                                    ServicePanierCaisse::requeteDefautsCaisse(userId)};
    lectures << ServicePanierCaisse::requetesVenteOuverte(userId);
    return lectures;
}

EtatCaisse lireEtatCaisse(BaseDonnees& base, qint64 userId)
{
    exigerActeur(userId);
    const QList<std::pair<QString, QVariantMap>> lectures = requetesEtatCaisse(userId);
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
    if (e.session) {
        e.enAttente = int(lus[1].lignes.size());
        e.vente = ServicePanierCaisse::lireVenteOuverte(lus[6].lignes, lus[7].lignes);
        if (!lus[6].lignes.isEmpty()) {
            e.contexteVente = entierOuNull(lus[6].lignes.first().valeur(u"contexte_vente_id"));
            e.serveurVente = entierOuNull(lus[6].lignes.first().valeur(u"serveur_id"));
        }
    }
    return e;
}
