/*
 * Lists the orders placed on the web and changes their status. The list is put together in memory
 * from separate queries for orders, lines and counts, joined by order id, which avoids a query per
 * order. A status change checks the new value against the list of known statuses, then updates the
 * order and writes the audit entry in one transaction.
 */
#include "restaurant/services/service_commandes_web.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"

#include <QHash>

const QList<QPair<QString, QString>>& libellesStatutsCommandeWeb()
{
    static const QList<QPair<QString, QString>> l = {{"en_attente", "En attente"},
                                                     {"confirmee", "Confirmée"},
                                                     {"en_preparation", "En préparation"},
                                                     {"prete", "Prête"},
                                                     {"annulee", "Annulée"}};
    return l;
}

QString libelleStatutCommandeWeb(const QString& statut)
{
    for (const auto& [cle, libelle] : libellesStatutsCommandeWeb())
        if (cle == statut)
            return libelle;
    // A status stored in the database but absent from the list is shown by its raw code.
    return statut;
}

// ouvert: la page des commandes web n'a pas de droit au catalogue des pages
ListeCommandesWeb ServiceCommandesWeb::listerCommandesWeb(const std::optional<QString>& statut)
{
    const bool filtre = statut && !statut->isEmpty();
    // At most the 1000 newest orders are returned; the id settles the order between equal creation
    // times.
    const Lignes commandes = base_.requete(QStringLiteral("SELECT c.* FROM commandes_vitrine c")
                                               + (filtre ? QStringLiteral(" WHERE c.statut = :s") : QString())
                                               + QStringLiteral(" ORDER BY c.created_at DESC, c.id DESC LIMIT 1000"),
                                           filtre ? QVariantMap{{"s", *statut}} : QVariantMap{});
    ListeCommandesWeb r;
    QHash<QString, QList<LigneCommandeWeb>> lignes;
    // Skipped when there are no orders, because an empty IN () is not valid SQL.
    if (!commandes.isEmpty()) {
        QStringList noms;
        QVariantMap p;
        for (int i = 0; i < commandes.size(); ++i) {
            // One named placeholder per order keeps the values out of the SQL text: two orders
            // give ":i0, :i1", bound under i0 and i1.
            noms << QStringLiteral(":i%1").arg(i);
            p[QStringLiteral("i%1").arg(i)] = commandes.at(i).texte(u"id");
        }
        for (const Ligne& l : base_.requete(QStringLiteral("SELECT commande_vitrine_id, quantite, libelle, prix_unitaire FROM commande_vitrine_lignes "
                                                           "WHERE commande_vitrine_id IN (")
                                                + noms.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY id"),
                                            p)) {
            bool ok = false;
            const qint64 q = l.texte(u"quantite").toLongLong(&ok);
            // Grouped under the id as text, the same key the loop over the orders looks up below.
            // A quantity that does not read as a whole number becomes 0 instead of stopping the
            // list.
            lignes[l.texte(u"commande_vitrine_id")] << LigneCommandeWeb{ok ? q : 0, l.texte(u"libelle"), lireDecimal(l.valeur(u"prix_unitaire"))};
        }
    }
    // These counts ignore both the status filter and the limit of 1000, so they may exceed the
    // orders listed. A status that no order has gets no entry here.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT statut, COUNT(*) AS n FROM commandes_vitrine GROUP BY statut")))
        r.comptesParStatut[l.texte(u"statut")] = lireEntier(l.valeur(u"n"));
    for (const Ligne& l : commandes) {
        CommandeWeb c;
        c.id = lireEntier(l.valeur(u"id"));
        c.numero = l.texte(u"numero");
        // The first 16 characters stop at the minutes, dropping seconds and any fraction.
        c.date = l.texte(u"created_at").left(16);
        c.nomClient = l.texte(u"nom_client");
        c.telephone = l.texte(u"telephone_client");
        c.magasin = l.texte(u"magasin_nom");
        c.quartier = l.texte(u"quartier_client");
        c.adresse = l.texte(u"adresse_client");
        c.totalEstime = lireDecimal(l.valeur(u"total_estime"));
        c.statut = l.texte(u"statut");
        // An order without lines gets an empty list, since value() returns a default for a missing
        // key.
        c.lignes = lignes.value(l.texte(u"id"));
        r.commandes << c;
    }
    return r;
}

// The page has no right of its own: an active user moves an order, and the journal says who.
QString ServiceCommandesWeb::mettreAJourStatutCommandeWeb(qint64 id, const QString& statut)
{
    const UtilisateurActuel auteur = utilisateurActuel();
    bool connu = false;
    // Checks only that the status is known, not the step taken: an order may go from any status to
    // any other, back from 'annulee' included.
    for (const auto& p : libellesStatutsCommandeWeb())
        connu = connu || p.first == statut;
    if (!connu)
        throw ErreurMetier(QStringLiteral("Le statut sélectionné est invalide."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locking the row keeps the former status in the audit entry true to what the UPDATE
        // replaces. The number read here also serves the returned message.
        const Lignes l = cx.executer(QStringLiteral("SELECT numero, statut FROM commandes_vitrine WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Commande introuvable."));
        cx.executer(QStringLiteral("UPDATE commandes_vitrine SET statut = :s, updated_at = NOW() WHERE id = :i"), {{"s", statut}, {"i", id}});
        OptionsAudit o;
        o.typeModele = QStringLiteral("commandes_vitrine");
        o.idModele = id;
        o.avant = {{"statut", l.first().texte(u"statut")}};
        o.apres = {{"statut", statut}};
        journaliserAudit(cx, QStringLiteral("modification_statut"), QStringLiteral("resto"), auteur, o);
        return QStringLiteral("Statut de la commande ") + l.first().texte(u"numero") + QStringLiteral(" mis à jour.");
    });
}
