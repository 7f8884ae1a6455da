#pragma once

// The lock of a seller's till session, kept in the database so that every
// workstation refuses his till work while it is on.

#include "core/donnees/base_donnees.h"

#include <QString>
#include <optional>

class ServiceVerrouillageCaisse {
public:
    // typeCaisse: the till whose session a lock sets ('caisse' or 'resto').
    explicit ServiceVerrouillageCaisse(BaseDonnees& base, QString typeCaisse = QStringLiteral("caisse"))
        : base_(base), typeCaisse_(std::move(typeCaisse))
    {
    }

    // The user lock is on, or one of the user's open till sessions (either till) is locked.
    bool estVerrouillee(qint64 userId);
    // Locks the open till session; without `automatique` the password must match.
    void verrouiller(qint64 userId, const std::optional<QString>& motDePasse, bool automatique = false);
    // Lifts the locks of all the user's open sessions and the user lock, with the password.
    void deverrouiller(qint64 userId, const QString& motDePasse);
    // Counted like a login on the account's own count; a deactivated account is refused.
    void verifierMotDePasse(qint64 userId, const QString& motDePasse);
    // Minutes without activity before the till locks itself; 30 when unset or below 1.
    int lireDelaiInactivite();

private:
    std::optional<Ligne> sessionOuverte(qint64 userId);
    BaseDonnees& base_;
    QString typeCaisse_;
};
