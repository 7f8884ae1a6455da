#pragma once

// What the sale validation's sources share: values read from a row, the payment's checks, the stock locked for the
// sold lines.

#include "till/services/validation_vente_caisse.h"

#include "core/donnees/lecture_valeurs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace outils_validation_vente {

inline QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

inline double decimal(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

inline std::optional<qint64> idOuNul(const Ligne& l, QStringView c)
{
    if (l.estNul(c) || lireEntier(l.texte(c)) == 0)
        return std::nullopt;
    return lireEntier(l.texte(c));
}

inline bool estNombre(const QString& t)
{
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

// ":p0,:p1,..." with their values.
QString parametresListe(const QList<QVariant>& valeurs, QVariantMap& p);

bool estAutrePaiement(const LignePaiement& p);
// Payment checks of one mode; fills cash, change and amount paid.
void verifierPaiement(ContexteValidation& c);
void fixerRemise(ContexteValidation& c, double total, double remise);

struct StocksVerrouilles {
    QHash<qint64, Ligne> produits; // sold products and components, read under lock
    QHash<QString, double> paniers; // basket stock by barcode, read under lock
};
// The baskets among the sold products, locked in barcode order after the products (same order on every till).
void verrouillerPaniers(ConnexionTransaction& cx, StocksVerrouilles& s, const Lignes& vendues);
// What the sale needs against the locked stock, line by line as the decrements will take it.
QStringList manquesSousVerrou(ConnexionTransaction& cx, const StocksVerrouilles& s, const Lignes& vendues, bool magasin);

} // namespace outils_validation_vente
