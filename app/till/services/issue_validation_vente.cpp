#include "till/services/issue_validation_vente.h"

#include "core/donnees/erreur_metier.h"

ResultatValidation issueValidationVente(BaseDonnees& base, const ErreurValidationIncertaine& e, qint64 venteId)
{
    QString statut;
    const IssueValidation issue = base.issueValidation(e, [&](ConnexionUnique& c) {
        const Lignes l = c.executer(QStringLiteral("SELECT statut FROM ventes WHERE id = :v"), {{"v", venteId}}).lignes;
        statut = l.isEmpty() ? QString() : l.first().texte(u"statut");
        return statut == u"valide";
    });
    if (issue == IssueValidation::enregistree) {
        ResultatValidation r;
        r.venteId = venteId;
        return r;
    }
    if (issue == IssueValidation::nonEnregistree && statut == u"encours")
        throw ErreurMetier(QStringLiteral("La connexion au serveur a été perdue pendant la validation de la vente : elle n'a pas "
                                          "été enregistrée. Le panier est toujours là : encaissez-le de nouveau."));
    throw ErreurMetier(QStringLiteral("La connexion au serveur a été perdue pendant la validation de la vente : on ne sait pas "
                                      "si elle a été enregistrée. Avant de l'encaisser de nouveau, vérifiez dans « Ventes » si "
                                      "elle y figure comme validée, une fois le serveur joignable (sinon depuis un poste relié "
                                      "à un autre nœud du cluster)."));
}
