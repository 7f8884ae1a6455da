/*
 * Computes what the payment dialog shows for a restaurant order and hands the final payment to the
 * till's sale validation. The typed texts stay as typed in SaisieEncaissementResto; its methods
 * parse them through lireMontantSaisi each time, so net and change follow the current input.
 * encaisser checks the right and the client, then builds the options that make the shared
 * validation work on the restaurant's lines.
 */
#include "restaurant/services/service_encaissement_resto.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"

#include <algorithm>

double lireMontantSaisi(const QString& texte)
{
    bool ok = false;
    // Inner spaces or a second separator make the conversion fail: "12,50" gives 12.5, but
    // "1,234.50" becomes "1.234.50" and gives 0.
    const double v = QString(texte).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? v : 0;
}

namespace {

bool estEspece(const QString& moyen)
{
    return moyen == QStringLiteral("Espèce") || moyen == QStringLiteral("Espèce (reste)");
}

} // namespace

double SaisieEncaissementResto::remiseAffichee() const
{
    // The upper bound is kept at 0 or more because std::clamp needs low <= high. With a total of
    // 40, a typed 50 shows as 40.
    return std::clamp(lireMontantSaisi(remiseSaisie), 0.0, std::max(total, 0.0));
}

double SaisieEncaissementResto::net() const
{
    return total - remiseAffichee();
}

double SaisieEncaissementResto::sommeElectronique() const
{
    double s = 0;
    for (const LignePaiement& p : paiementsElectroniques)
        if (!estEspece(p.moyen))
            s += p.montant;
    return s;
}

double SaisieEncaissementResto::monnaie() const
{
    const double especes = lireMontantSaisi(especesSaisies);
    if (mode == QLatin1String("Espece"))
        return especes - net();
    if (mode == QLatin1String("Electronique")) {
        // Cash covers what the electronic payments leave: net 50, electronic 30 and cash 25 leave
        // 20 to pay, so 5 is given back.
        const double reste = net() - sommeElectronique();
        return especes > reste ? especes - reste : 0;
    }
    return 0;
}

QList<LignePaiement> SaisieEncaissementResto::paiements() const
{
    if (mode != QLatin1String("Electronique"))
        return {};
    QList<LignePaiement> l = paiementsElectroniques;
    const double especes = lireMontantSaisi(especesSaisies);
    if (especes > 0)
        l.append({QStringLiteral("Espèce"), especes});
    return l;
}

std::optional<QString> avertissementCertification(const QString& statut, const QString& message, const QString& code)
{
    // A message saying the service is not configured silences the warning whatever the status.
    if (statut == QLatin1String("succes") || message.contains(QStringLiteral("pas configurée")))
        return std::nullopt;
    const QString raison = !message.isEmpty() ? message : !code.isEmpty() ? code : QStringLiteral("erreur");
    return QStringLiteral("Vente validée, mais la certification FNE a échoué : %1.").arg(raison);
}

ResultatValidation ServiceEncaissementResto::encaisser(const SaisieEncaissementResto& saisie)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("restaurants.caisse"));
    const bool credit = saisie.mode == QLatin1String("Credit");
    if (credit && !saisie.clientId)
        throw ErreurMetier(QStringLiteral("Sélectionnez un client pour une vente à crédit."));
    OptionsValidation o;
    o.typeCaisse = QStringLiteral("resto");
    o.tableLignes = QStringLiteral("caisse_resto_temps");
    o.remise = lireMontantSaisi(saisie.remiseSaisie);
    // Cash typed before choosing credit is not taken.
    return ServiceValidationVenteCaisse(base_).validerVente(credit ? saisie.clientId : std::nullopt,
                                                            credit ? QString() : saisie.especesSaisies,
                                                            saisie.mode, saisie.paiements(), o);
}
