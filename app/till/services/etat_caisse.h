#pragma once

// What the till screen shows, read in one message after each action.

#include "settings/services/fonctionnalites_caisse.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/service_panier_caisse.h"

#include <optional>

struct EtatCaisse {
    std::optional<SessionCaisse> session;
    VenteOuverte vente; // empty without a session
    FonctionnalitesCaisse fonctionnalites;
    int enAttente = 0;
    QList<ChoixIdLibelle> contextes;
    QList<ChoixIdLibelle> serveurs;
    DefautsCaisseUtilisateur defauts;
    std::optional<qint64> contexteVente; // the open sale's, without a session none
    std::optional<qint64> serveurVente;
};

// The logged-in seller's session, open sale, held sales and pins, the till's switches, its
// contexts and servers: every statement in one message.
EtatCaisse lireEtatCaisse(BaseDonnees& base);
// The same for the seller a service's gate returned.
EtatCaisse lireEtatCaisse(BaseDonnees& base, const UtilisateurActuel& vendeur);
// Its statements, to send with others (last in a transaction, they see its writes), and what they read.
QList<std::pair<QString, QVariantMap>> requetesEtatCaisse(const UtilisateurActuel& vendeur);
EtatCaisse lireEtatCaisse(const QList<ResultatRequete>& lus);
