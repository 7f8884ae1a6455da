/*
 * Forwards each operation of the store to the host's channel as a named method with a map of
 * arguments; nothing is cached here, and failures of a read, write or removal reach the caller.
 */
#include "core/session/stockage_canal.h"

#include "core/session/canaux_natifs.h"

// Methods "lire" {cle} -> text or null, "ecrire" {cle, valeur}, "supprimer" {cle}.
std::optional<QString> StockageCanal::lire(const QString& cle)
{
    const QVariant v = canaux_.appeler(nomCanal, QStringLiteral("lire"), QVariantMap{{QStringLiteral("cle"), cle}});
    // An absent key must stay distinct from a stored empty text, which toString() alone would
    // merge.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

void StockageCanal::ecrire(const QString& cle, const QString& valeur)
{
    canaux_.appeler(nomCanal, QStringLiteral("ecrire"), QVariantMap{{QStringLiteral("cle"), cle}, {QStringLiteral("valeur"), valeur}});
}

void StockageCanal::supprimer(const QString& cle)
{
    canaux_.appeler(nomCanal, QStringLiteral("supprimer"), QVariantMap{{QStringLiteral("cle"), cle}});
}

bool StockageCanal::enRepli() const
{
    // A failing call counts as "no fallback", so asking for this state never throws.
    try {
        return canaux_.appeler(nomCanal, QStringLiteral("enRepli")).toBool();
    } catch (...) {
        return false;
    }
}
