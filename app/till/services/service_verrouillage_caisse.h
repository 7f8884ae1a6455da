#pragma once

// The lock of a seller's till session, kept in the database so that every
// workstation refuses his till work while it is on.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QString>
#include <optional>

class ServiceVerrouillageCaisse {
public:
    // typeCaisse: the till whose session a lock sets ('caisse' or 'resto').
    explicit ServiceVerrouillageCaisse(BaseDonnees& base, QString typeCaisse = QStringLiteral("caisse"))
        : base_(base), typeCaisse_(std::move(typeCaisse))
    {
    }

    // For the logged-in user: his user lock is on, or one of his open till sessions (either till) is locked.
    bool estVerrouillee();
    // Locks his open till session; without `automatique` the password must match.
    void verrouiller(const std::optional<QString>& motDePasse, bool automatique = false);
    // Lifts the locks of all his open sessions and his user lock, with the password.
    void deverrouiller(const QString& motDePasse);
    // Minutes without activity before the till locks itself; 30 when unset or below 1.
    int lireDelaiInactivite();

private:
    // Counted like a login on the account's own count; a deactivated account is refused.
    void verifierMotDePasse(const UtilisateurActuel& utilisateur, const QString& motDePasse);
    std::optional<Ligne> sessionOuverte(const UtilisateurActuel& utilisateur);
    BaseDonnees& base_;
    QString typeCaisse_;
};
