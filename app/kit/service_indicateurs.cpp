/*
 * Turns one-number SQL queries into dashboard counts and the day's revenue, and words the toast
 * for new alerts. Queries go through lire, which yields no rows when the table is missing; compter
 * then reads column n through entier, so such a table counts as 0 while other database errors
 * reach the caller. compterAlertes and chiffresDuJour check their right before the first query and
 * fill a fresh struct, one query per figure. texteAnnonceAlertes reads no data: it compares two
 * alert snapshots handed in by its caller.
 */
#include "kit/service_indicateurs.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "core/langue/traduction.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// ER_NO_SUCH_TABLE: the module that owns the table is not installed on this database yet.
constexpr unsigned tableInconnue = 1146;

// Only tableInconnue is turned into an empty result; the bare rethrow keeps the original exception
// for the rest, such as a lost connection or a bad column, so a real failure can't pass for a
// zero.
Lignes lire(BaseDonnees& base, const QString& sql, const QVariantMap& parametres = {})
{
    try {
        return base.requete(sql, parametres);
    } catch (const ErreurBaseDonnees& e) {
        if (e.code() == tableInconnue)
            return {};
        throw;
    }
}

// Null gives 0, but text that isn't a whole number, such as "3.5" or an empty string, is refused
// with ErreurMetier.
int entier(const Ligne& l, QStringView colonne)
{
    if (l.estNul(colonne))
        return 0;
    bool ok = false;
    const qlonglong n = l.texte(colonne).trimmed().toLongLong(&ok);
    if (!ok)
        throw ErreurMetier(QStringLiteral("Nombre illisible : ") + l.texte(colonne));
    // The value is read as 64 bits and then clamped: -4 gives 0 and 3000000000 gives 2147483647,
    // where a bare cast would not keep the value.
    return int(std::clamp<qlonglong>(n, 0, std::numeric_limits<int>::max()));
}

} // namespace

// The query has to name its result n, since that is the one column read here.
int ServiceIndicateurs::compter(const QString& sql, const QVariantMap& parametres) const
{
    const Lignes lignes = lire(base_, sql, parametres);
    return lignes.isEmpty() ? 0 : entier(lignes.front(), u"n");
}

// The five counts are separate queries, so a missing table zeroes just the figures that depend on
// it.
CompteursAlertes ServiceIndicateurs::compterAlertes() const
{
    exigerDroit(QStringLiteral("dashboard.view"));
    CompteursAlertes c;
    // DISTINCT counts products, not batches: three expired batches of one product add 1. Batches
    // with nothing left in stock are ignored.
    c.perimes = compter(QStringLiteral(
        "SELECT COUNT(DISTINCT produit_id) AS n FROM achats WHERE statut = 'valide' AND datePeremption IS NOT NULL "
        "AND quantiteReste IS NOT NULL AND quantiteReste > 0 AND DATE(datePeremption) < CURDATE()"));
    // Starts at CURDATE() where the expired count stops. A batch ending yesterday is expired, one
    // ending today or in 30 days is counted here, one ending in 31 days in neither. A product with
    // batches on both sides appears in both counts.
    c.bientotPerimes = compter(QStringLiteral(
        "SELECT COUNT(DISTINCT produit_id) AS n FROM achats WHERE statut = 'valide' AND datePeremption IS NOT NULL "
        "AND quantiteReste IS NOT NULL AND quantiteReste > 0 AND DATE(datePeremption) >= CURDATE() "
        "AND DATE(datePeremption) <= DATE_ADD(CURDATE(), INTERVAL 30 DAY)"));
    c.livraisonsEnAttente = compter(QStringLiteral("SELECT COUNT(*) AS n FROM bonlivraisons WHERE statut = 'encours'"));
    // The null test is needed because totalVente > NULL is not true in SQL, which would drop the
    // sales on which no payment was recorded.
    c.creditsImpayes = compter(QStringLiteral(
        "SELECT COUNT(*) AS n FROM ventes WHERE modePaiement IN ('Credit', 'Crédit', 'credit') AND statut = 'valide' "
        "AND (montant_paye IS NULL OR totalVente > montant_paye)"));
    c.fournisseursNonPayes = compter(QStringLiteral(
        "SELECT COUNT(*) AS n FROM bonlivraisons WHERE statut = 'valide' AND (montant_paye IS NULL OR montantTTC > montant_paye)"));
    return c;
}

ChiffresDuJour ServiceIndicateurs::chiffresDuJour() const
{
    exigerDroit(QStringLiteral("dashboard.stats"));
    ChiffresDuJour c;
    const Lignes recette = lire(base_, QStringLiteral(
        "SELECT COALESCE(SUM(totalVente), 0) AS s FROM ventes WHERE DATE(dateCreation) = CURDATE() "
        "AND statut IN ('validée', 'validee', 'payée', 'payee', 'valide')"));
    // A missing ventes table gives no row and leaves the revenue at 0. The sum is read as a double
    // here because entier would refuse its decimals.
    if (!recette.isEmpty() && !recette.front().estNul(u"s")) {
        bool ok = false;
        c.chiffreAffaires = recette.front().texte(u"s").trimmed().toDouble(&ok);
        if (!ok)
            throw ErreurMetier(QStringLiteral("Nombre illisible : ") + recette.front().texte(u"s"));
    }
    c.commandes = compter(QStringLiteral("SELECT COUNT(*) AS n FROM commandes WHERE DATE(dateCommande) = CURDATE()"));
    // Counts the day's sales whatever their statut, whereas the revenue above sums only the listed
    // ones, so the two figures need not cover the same sales.
    c.ventes = compter(QStringLiteral("SELECT COUNT(*) AS n FROM ventes WHERE DATE(dateCreation) = CURDATE()"));
    c.nouveauxClients = compter(QStringLiteral("SELECT COUNT(*) AS n FROM clients WHERE DATE(created_at) = CURDATE()"));
    return c;
}

// Null `precedents` means a first load. Later calls compare totals only: going from 5 to 7
// announces 2, while 7 to 7 with a different mix, or a fall, announces nothing.
QString texteAnnonceAlertes(const CompteursAlertes* precedents, const CompteursAlertes& nouveaux)
{
    const int total = nouveaux.total();
    if (total <= 0 || (precedents && precedents->total() >= total))
        return {};
    const auto notifications = [](int n) {
        return compterNom(n, QStringLiteral("notification"), QStringLiteral("notifications"));
    };
    if (precedents)
        return notifications(total - precedents->total());
    // The order of this table is the order of the details in the message.
    const struct {
        int n;
        const char* singulier;
        const char* pluriel;
    } comptes[] = {
        {nouveaux.perimes, "produit périmé", "produits périmés"},
        {nouveaux.bientotPerimes, "produit bientôt périmé", "produits bientôt périmés"},
        {nouveaux.livraisonsEnAttente, "bon de livraison en attente", "bons de livraison en attente"},
        {nouveaux.creditsImpayes, "crédit client impayé", "crédits clients impayés"},
        {nouveaux.fournisseursNonPayes, "fournisseur non payé", "fournisseurs non payés"},
    };
    QStringList details;
    // The total is above 0 at this point, so with counts from compterAlertes at least one detail
    // is kept and the text after the colon isn't empty.
    for (const auto& c : comptes) {
        if (c.n > 0)
            details.append(compterNom(c.n, QString::fromUtf8(c.singulier), QString::fromUtf8(c.pluriel)));
    }
    return notifications(total) + QStringLiteral(" : ") + details.join(QStringLiteral(", "));
}
