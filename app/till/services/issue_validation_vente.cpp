/*
 * Settles what became of a sale whose validation lost its connection, by reading the sale's status
 * back. Validated gives a normal result, still open means nothing was recorded, and any other
 * finding is reported as an unknown outcome. The caller supplies the wording of that last case to
 * the read-back.
 */
#include "till/services/issue_validation_vente.h"

#include "accounting/services/service_comptes_comptables.h"
#include "core/donnees/erreur_metier.h"

namespace {

const QString venteInconnue = QStringLiteral(
    "La connexion au serveur a été perdue pendant la validation de la vente : on ne sait pas si elle a été enregistrée. Avant "
    "de l'encaisser de nouveau, vérifiez dans « Ventes » si elle y figure comme validée, une fois le serveur joignable (sinon "
    "depuis un poste relié à un autre nœud du cluster).");

} // namespace

std::optional<ResultatValidation> venteValideeRelue(ConnexionUnique& c, qint64 venteId, const QString& inconnue)
{
    const Lignes l = c.executer(QStringLiteral("SELECT statut, commentaire FROM ventes WHERE id = :v"), {{"v", venteId}}).lignes;
    // A missing row gives an empty status, which falls through to the unknown outcome below.
    const QString statut = l.isEmpty() ? QString() : l.first().texte(u"statut");
    if (statut == u"encours")
        return std::nullopt;
    if (statut != u"valide")
        throw ErreurMetier(inconnue);
    ResultatValidation r;
    r.venteId = venteId;
    // A failed accounting entry does not undo the sale: the result is still a validated one, with
    // the failure found in the comment attached.
    const QString erreur = erreurComptabilisation(l.first().valeur(u"commentaire"));
    if (!erreur.isEmpty())
        r.erreurComptable = erreur;
    return r;
}

ResultatValidation issueValidationVente(BaseDonnees& base, const ErreurValidationIncertaine& e, qint64 venteId)
{
    // The first message is for a sale that was not recorded, the second for an outcome that could
    // not be established.
    return base.relireIssue<ResultatValidation>(
        e, [&](ConnexionUnique& c) { return venteValideeRelue(c, venteId, venteInconnue); },
        {QStringLiteral("La connexion au serveur a été perdue pendant la validation de la vente : elle n'a pas été enregistrée. "
                        "Le panier est toujours là : encaissez-le de nouveau."),
         venteInconnue});
}
