/*
 * Declares a store that keeps no values itself: it works through a CanauxNatifs object held by
 * reference, not owned, which must outlive it.
 */
#pragma once

#include "core/session/stockage_securise.h"

class CanauxNatifs;

// The secure store reached through the host's secure-storage channel.
class StockageCanal : public StockageSecurise {
public:
    static inline const QString nomCanal = QStringLiteral("corvelle/stockage_securise");

    explicit StockageCanal(CanauxNatifs& canaux) : canaux_(canaux) {}
    std::optional<QString> lire(const QString& cle) override;
    void ecrire(const QString& cle, const QString& valeur) override;
    void supprimer(const QString& cle) override;
    bool enRepli() const override;

private:
    CanauxNatifs& canaux_;
};
