/*
 * Finds the open till session that carries a refund, and tells whether a given session is closed.
 * Both functions work inside the caller's transaction and read the row with a shared lock, so no
 * other transaction can change its status until this one ends. Without an open session the refund
 * is refused, in words chosen by till type and by what is being undone.
 */
#include "core/session/session_remboursement.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/utilisateur_connecte.h"

namespace {

QString refus(const QString& typeCaisse, ObjetRemboursement objet)
{
    const bool resto = typeCaisse == QLatin1String("resto");
    if (objet == ObjetRemboursement::Vente)
        return resto ? QStringLiteral("Ouvrez une session de caisse restaurant pour rembourser cette vente : sa session est fermée.")
                     : QStringLiteral("Ouvrez une session de caisse pour rembourser cette vente : sa session est fermée.");
    return resto ? QStringLiteral("Ouvrez une session de caisse restaurant pour annuler ce paiement en espèces : sa session est "
                                  "fermée.")
                 : QStringLiteral("Ouvrez une session de caisse pour annuler ce paiement en espèces : sa session est fermée.");
}

} // namespace

qint64 sessionQuiRembourse(ConnexionTransaction& cx, const UtilisateurActuel& acteur, const QString& typeVente,
                           ObjetRemboursement objet)
{
    // The restaurant's sales through its till, every other (the till's, the desk's) through the standard one.
    const QString typeCaisse = typeVente == QLatin1String("resto") ? typeVente : QStringLiteral("caisse");
    // With several matching sessions the lowest id wins. This read takes no lock, so its answer is
    // only a candidate.
    const Lignes ouverte = cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE vendeur = :v AND type_caisse = :t "
                                                      "AND statut = 'Ouvert' AND statutMontantTrouveCaisse = 'confirmer' "
                                                      "ORDER BY id LIMIT 1"),
                                       {{"v", QString::number(acteur.id)}, {"t", typeCaisse}})
                                   .lignes;
    if (ouverte.isEmpty())
        throw ErreurMetier(refus(typeCaisse, objet));
    const qint64 session = lireEntier(ouverte.first().valeur(u"id"));
    ecrireGarde(cx, QStringLiteral("sessionventes"), session);
    // Asks again with a lock: the session may have been closed since the plain SELECT, and a
    // locking read sees the latest committed row, not the transaction's snapshot.
    if (cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE id = :id AND statut = 'Ouvert' LOCK IN SHARE MODE"),
                    {{"id", session}}).lignes.isEmpty())
        throw ErreurMetier(refus(typeCaisse, objet));
    return session;
}

bool tenirSessionFermee(ConnexionTransaction& cx, std::optional<qint64> sessionId)
{
    if (!sessionId)
        return false;
    // The lock stays until the transaction ends whatever the result, so a session found open here
    // cannot be closed meanwhile.
    const Lignes s = cx.executer(QStringLiteral("SELECT statut FROM sessionventes WHERE id = :id LOCK IN SHARE MODE"),
                                 {{"id", *sessionId}})
                         .lignes;
    if (s.isEmpty())
        return false;
    ecrireGarde(cx, QStringLiteral("sessionventes"), *sessionId);
    const QString statut = s.first().texte(u"statut");
    // Any other status gives false, as do a null id and an unknown one.
    return statut == QLatin1String("Fermer") || statut == QLatin1String("Pas de vente");
}
