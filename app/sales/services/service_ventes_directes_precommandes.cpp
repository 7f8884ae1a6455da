// Pre-orders of the sales desk: a code given to an open sale, found again and taken back.

#include "sales/services/service_ventes_directes.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "sales/services/service_ventes_directes_outils.h"
#include "settings/services/service_precommandes.h"

#include <QRandomGenerator>
#include <cmath>

using namespace outils_ventes_directes;

// Gives an open direct sale a short numeric code, finds the sale again by that code and takes the
// code back once it has served. A code is drawn at random and stored on the sale's row, and only a
// sale still waiting is found through it. Retrieving a pre-order goes through the search, with its
// permission check, then clears the code, so the same code no longer leads to that sale.
QString ServiceVentesDirectes::attribuerCodePrecommande(qint64 venteId)
{
    exigerDroit(QStringLiteral("caisse.precommande.gerer"));
    const ParametresPrecommande reglages = ServicePrecommandes(base_).chargerParametres();
    if (!reglages.estActivePour(QStringLiteral("directe")))
        throw ErreurMetier(QStringLiteral("Les précommandes sont désactivées pour la vente directe."));
    // Kept between 1 and 9 digits whatever the settings say: 0 becomes 1 and 12 becomes 9.
    const int longueurCode = qBound(1, reglages.longueurCode, 9);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        const Lignes l = cx.executer(QStringLiteral("SELECT code_precommande FROM ventes WHERE id = :id AND typeVente = 'directe' "
                                                    "AND deleted_at IS NULL AND statut = 'en attente' FOR UPDATE"),
                                     {{"id", venteId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Cette vente est déjà validée ou introuvable."));
        if (cx.executer(QStringLiteral("SELECT id FROM ventedetails WHERE vente_id = :id LIMIT 1"), {{"id", venteId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible de créer une précommande vide"));
        // Asking again returns the code already given; the row lock above makes a second
        // simultaneous request wait and then find it here.
        if (!l.first().texte(u"code_precommande").isEmpty())
            return l.first().texte(u"code_precommande");
        // The upper bound is excluded from the draw: for 4 digits it is 10000, so values run from
        // 1 to 9999, and 37 becomes "0037".
        const qint64 borne = static_cast<qint64>(std::pow(10, longueurCode));
        for (int essai = 0; essai < 50; ++essai) {
            const QString code = QString::number(QRandomGenerator::global()->bounded(qint64(1), borne))
                                     .rightJustified(longueurCode, u'0');
            if (!cx.executer(QStringLiteral("SELECT id FROM ventes WHERE code_precommande = :c LIMIT 1 LOCK IN SHARE MODE"),
                             {{"c", code}})
                     .lignes.isEmpty())
                continue;
            // The check above cannot rule out a duplicate at the update itself. With the
            // savepoint, such a refusal undoes this one attempt and the loop draws another code.
            cx.executer(QStringLiteral("SAVEPOINT code_precommande"));
            try {
                cx.executer(QStringLiteral("UPDATE ventes SET code_precommande = :c, updated_at = NOW() WHERE id = :id"),
                            {{"c", code}, {"id", venteId}});
                cx.executer(QStringLiteral("RELEASE SAVEPOINT code_precommande"));
                return code;
            } catch (const ErreurBaseDonnees& e) {
                // Only a duplicate is worth another draw; once the transaction has ended, there is
                // no savepoint left to return to.
                if (e.transactionTerminee() || !estDoublon(e))
                    throw;
                cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT code_precommande"));
            }
        }
        throw ErreurMetier(QStringLiteral("Impossible de générer un code de précommande unique."));
    });
}

VenteDirecte ServiceVentesDirectes::trouverParCodePrecommande(const QString& code)
{
    exigerDroit(QStringLiteral("caisse.precommande.gerer"));
    const QString c = code.trimmed();
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code de précommande est requis."));
    // selectionVente already ends inside its WHERE clause, so the conditions are added with AND.
    const Lignes l = base_.requete(selectionVente + QStringLiteral("AND v.statut = 'en attente' AND v.code_precommande = :c"),
                                   {{"c", c}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Précommande introuvable"));
    return charger(l.first());
}

qint64 ServiceVentesDirectes::recupererPrecommande(const QString& code)
{
    const VenteDirecte v = trouverParCodePrecommande(code);
    base_.executer(QStringLiteral("UPDATE ventes SET code_precommande = NULL, updated_at = NOW() WHERE id = :id"), {{"id", v.id}});
    return v.id;
}
