#pragma once

#include "core/base_donnees.h"

// The posting of validated supplier delivery notes to the purchases journal;
// the stock module's validation runs it in a second transaction.
class ServiceBonsLivraison {
public:
    explicit ServiceBonsLivraison(BaseDonnees& base) : base_(base) {}

    // Locks the note, then posts it when compta_auto_achat is on and it is not posted yet.
    static void comptabiliserAchatDansTransaction(ConnexionTransaction& cx, qint64 bonLivraisonId, qint64 userId);
    void comptabiliserAchat(qint64 bonLivraisonId, qint64 userId);

private:
    BaseDonnees& base_;
};
