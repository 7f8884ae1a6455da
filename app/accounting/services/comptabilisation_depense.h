#pragma once

#include "accounting/services/contexte_comptable.h"

#include <optional>

struct OptionsDepense {
    std::optional<QString> compteCharge{};
    std::optional<qint64> centreCoutId{};
    std::optional<qint64> projetId{};
};

// Posts an expense (charge against cash, bank or supplier) when its amount is
// above 0 and it is not posted yet; the piece number, or null when nothing was written.
std::optional<QString> comptabiliserDepense(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& date,
                                            const QString& libelle, const QString& modePaiement, qint64 referenceId,
                                            double montant, const QString& referenceType, const UtilisateurActuel& auteur,
                                            const OptionsDepense& options = {});
