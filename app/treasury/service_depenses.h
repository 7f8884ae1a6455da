#pragma once

#include "core/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A safe or a counter that can pay or receive cash.
struct CaisseDisponible {
    qint64 id = 0;
    QString nom;
    double solde = 0;
    bool estCoffre = false;
};

// The outcome of an operation shown as a toast: a warning when details are given.
struct ResultatOperation {
    QString message;
    QStringList details;
};

// The expenses service; for now only the reads of the money holders that the
// sellers' deposits offer.
class ServiceDepenses {
public:
    explicit ServiceDepenses(BaseDonnees& base) : base_(base) {}

    // Safes with statut 'actif', by name.
    QList<CaisseDisponible> listerCoffresActifs();
    // Counters with statut 'ouvert', by name.
    QList<CaisseDisponible> listerGuichetsOuverts();
    // The user's own open counter (those under a parent first, then by id),
    // else his own active safe chosen the same way.
    std::optional<CaisseDisponible> caissePayeuseUtilisateur(qint64 userId);

private:
    BaseDonnees& base_;
};
