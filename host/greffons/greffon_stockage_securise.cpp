/*
 * Serves reads, writes and deletions on a secret store through a method channel. Arguments are
 * checked before the store is touched, and surStockage then wraps the access so that the store's
 * exceptions reach the caller under one code. The handlers share ownership of the store, so it
 * stays alive as long as one of them does.
 */
#include "greffons/greffon_stockage_securise.h"

#include "core/session/stockage_securise.h"
#include "greffons/greffons_natifs.h"
#include "qt/registraire_greffon.h"

#include <stdexcept>

namespace {

QString cleValide(const QVariantMap& arguments)
{
    const QString cle = argumentTexte(arguments, QStringLiteral("cle"));
    // A blank key is refused, but an accepted one is returned untrimmed, so keys differing only in
    // outer spaces stay distinct.
    if (cle.trimmed().isEmpty())
        throw ErreurCanal(QStringLiteral("argument_invalide"), QStringLiteral("La clé est vide."));
    return cle;
}

// Store failures reach the caller without the value.
template <class F> auto surStockage(F&& f)
{
    try {
        return f();
    } catch (const ErreurCanal&) {
        // Passed on untouched to keep its own code; the clause below would label other failures
        // erreur_stockage.
        throw;
    } catch (const std::exception& e) {
        throw ErreurCanal(QStringLiteral("erreur_stockage"), QString::fromUtf8(e.what()));
    }
}

} // namespace

void installerStockageSecurise(RegistreCanaux& registre, std::shared_ptr<StockageSecurise> stockage)
{
    QHash<QString, CanalMethodes::Methode> methodes;
    methodes.insert(QStringLiteral("lire"), [stockage](const QVariantMap& a) -> QVariant {
        const QString cle = cleValide(a);
        return surStockage([&]() -> QVariant {
            const auto valeur = stockage->lire(cle);
            // An absent key gives null, which the caller can tell from a stored empty text.
            return valeur ? QVariant(*valeur) : QVariant();
        });
    });
    methodes.insert(QStringLiteral("ecrire"), [stockage](const QVariantMap& a) -> QVariant {
        const QString cle = cleValide(a);
        const QString valeur = argumentTexte(a, QStringLiteral("valeur"));
        // The return type is spelled out because it cannot be deduced from an empty pair of
        // braces.
        return surStockage([&]() -> QVariant {
            stockage->ecrire(cle, valeur);
            return {};
        });
    });
    methodes.insert(QStringLiteral("supprimer"), [stockage](const QVariantMap& a) -> QVariant {
        const QString cle = cleValide(a);
        return surStockage([&]() -> QVariant {
            stockage->supprimer(cle);
            return {};
        });
    });
    methodes.insert(QStringLiteral("enRepli"), [stockage](const QVariantMap&) -> QVariant {
        // The fallback is asked of StockageTrousseau alone; with another kind of store the cast
        // gives null and the answer is false.
        const auto* trousseau = dynamic_cast<const StockageTrousseau*>(stockage.get());
        return trousseau && trousseau->enRepli();
    });
    // The store is thread-safe and runs its keyring jobs on the caller's thread.
    CanalMethodes::installer(registre, canalStockageSecurise, std::move(methodes),
                             RegistreCanaux::FilExecution::appelant);
}

void enregistrerGreffonStockageSecurise(RegistraireGreffon* registraire)
{
    installerStockageSecurise(registraire->canaux, std::make_shared<StockageTrousseau>());
}
