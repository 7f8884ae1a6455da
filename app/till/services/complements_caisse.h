#pragma once

// The till's side of complements: lookup by barcode, the group rules of a choice,
// and the check of the chosen ids inside the add's transaction.

#include "catalogue/services/service_complements.h"
#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct ComplementsProduit {
    std::optional<qint64> produitId;
    QString libelle;
    QList<GroupeComplements> groupes; // active, with at least one active complement
};

struct ComplementChoisi {
    qint64 id = 0;
    QString libelle;
    double prixSupplement = 0;
};

ComplementsProduit trouverComplementsParCodeBarre(BaseDonnees& base, const QString& code);
// Its three statements (the product, its active groups, their active complements), to send with others,
// and what they read.
QList<std::pair<QString, QVariantMap>> requetesComplementsParCodeBarre(const QString& code);
ComplementsProduit lireComplementsParCodeBarre(const Lignes& produit, const Lignes& groupes, const Lignes& complements);

// The dialog's message for a selection: that of the last failing rule of the last failing group; empty when all hold.
QString messageReglesComplements(const QList<GroupeComplements>& groupes, const QList<qint64>& selection);

// Keeps the ids that may be taken with the product and checks every active group's rules;
// ErreurMetier on the first broken rule. The accepted complements come back in ascending id.
QList<ComplementChoisi> validerChoixComplements(ConnexionTransaction& cx, qint64 produitId, const QList<qint64>& ids);
// The same in two parts: its three statements (the groups, the chosen complements' guards, the chosen complements),
// the product's id being the SQL expression `produit` (with the caller's parameters), to send with others; then the
// check of what the first and the last read.
QList<std::pair<QString, QVariantMap>> requetesChoixComplements(const QString& produit, const QVariantMap& parametres,
                                                                const QList<qint64>& ids);
QList<ComplementChoisi> verifierChoixComplements(const Lignes& groupes, const Lignes& choisis);
