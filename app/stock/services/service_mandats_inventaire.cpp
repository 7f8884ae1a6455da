/*
 * Moves inventory mandates through their states. A request in 'en_attente' becomes 'valide' or
 * 'annule', an active mandate is closed as 'cloture', and a closed one can be reactivated; closed
 * and refused ones can be deleted. Accepting or refusing relies on a conditional UPDATE, while
 * closing, reactivating and deleting lock the row and test its status under that lock. Closing
 * stores the summed values of the mandate's inventories, and reactivating erases them.
 */
#include "stock/services/service_mandats_inventaire.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

namespace {
const QString dejaTraitee = QStringLiteral("Cette demande a déjà été traitée.");

// The mandate row locked; refuses an unknown id.
Ligne verrouiller(ConnexionTransaction& cx, qint64 id)
{
    // The lock lasts until the caller's transaction ends, so the status it goes on to test cannot
    // change before its own write.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM mandats_inventaire WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Mandat introuvable."));
    return l.first();
}
} // namespace

MandatInventaire MandatInventaire::depuisLigne(const Ligne& l)
{
    MandatInventaire m;
    m.id = lireEntier(l.valeur(u"id"));
    m.code = l.texte(u"code");
    const QString d = l.texte(u"date");
    // A text shorter than a full date gives an empty string, not a fragment.
    m.date = d.size() >= 10 ? d.left(10) : QString();
    QStringList appareil;
    // Only the filled parts are joined, so a device with just a name or just an identifier shows
    // no stray dash.
    for (const char16_t* c : {u"appareil_nom", u"appareil_identifiant"})
        if (!l.texte(c).isEmpty())
            appareil << l.texte(c);
    m.appareil = appareil.join(QStringLiteral(" — "));
    m.demandeur = l.texte(u"demandeur");
    m.valideur = l.texte(u"valideur");
    m.statut = l.texte(u"statut");
    // Sixteen characters cut the seconds: "2024-03-05 14:20:31" becomes "2024-03-05 14:20".
    m.date_validation = l.texte(u"date_validation").left(16);
    m.date_fin = l.texte(u"date_fin").left(16);
    // Null as long as no totals are stored, which is not the same as totals of zero.
    m.valeur_stock = decimalOuNull(l.valeur(u"valeur_stock"));
    m.ecart_positif = decimalOuNull(l.valeur(u"ecart_positif"));
    m.ecart_negatif = decimalOuNull(l.valeur(u"ecart_negatif"));
    m.n = lireEntier(l.valeur(u"n"));
    return m;
}

QList<MandatInventaire> ServiceMandatsInventaire::lister(const QString& condition, const QString& ordre)
{
    QList<MandatInventaire> r;
    // Both arguments go into the SQL as text, so they must be fixed fragments like those of the
    // three callers here, never user input. They refer to the mandate by the alias m, and ordre is
    // a single column because DESC is added after it. The LEFT JOINs keep mandates that have no
    // validator yet.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT m.*, d.name AS demandeur, v.name AS valideur, (SELECT COUNT(*) FROM "
                                                       "inventaires i WHERE i.mandat_inventaire_id = m.id) AS n FROM mandats_inventaire m "
                                                       "LEFT JOIN users d ON d.id = m.demandeur_user_id LEFT JOIN users v ON v.id = "
                                                       "m.valideur_user_id WHERE ") +
                                        condition + QStringLiteral(" ORDER BY ") + ordre + QStringLiteral(" DESC, m.id DESC")))
        r.append(MandatInventaire::depuisLigne(l));
    return r;
}

std::pair<QList<MandatInventaire>, QList<MandatInventaire>> ServiceMandatsInventaire::listerMandats()
{
    exigerDroit(QStringLiteral("inventaire.voir_mandat"));
    // Pending requests come first in the pair, active mandates second.
    return {lister(QStringLiteral("m.statut = 'en_attente'"), QStringLiteral("m.created_at")),
            lister(QStringLiteral("m.statut = 'valide'"), QStringLiteral("m.date_validation"))};
}

QList<MandatInventaire> ServiceMandatsInventaire::listerHistorique()
{
    // The history's tab, which the inventory's users also read.
    exigerDroit(QStringLiteral("inventaire.voir_mandat|inventaire.view"));
    // Sorted by last change because the two states share no closing date: a refusal does not set
    // date_fin.
    return lister(QStringLiteral("m.statut IN ('cloture', 'annule')"), QStringLiteral("m.updated_at"));
}

Ligne ServiceMandatsInventaire::lireMandat(qint64 id)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM mandats_inventaire WHERE id = :i"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Mandat introuvable."));
    return l.first();
}

QString ServiceMandatsInventaire::decider(qint64 id, const QString& statut)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("inventaire.voir_mandat"));
    // Read without a lock, for the code to return and an early refusal. The status test inside the
    // UPDATE is what settles the matter. A refusal also fills valideur_user_id and
    // date_validation, with the person who refused and the time.
    const Ligne m = lireMandat(id);
    if (m.texte(u"statut") != u"en_attente")
        throw ErreurMetier(dejaTraitee);
    // Guarded: of two managers deciding at once, only one changes the row.
    const qint64 n = base_.executer(QStringLiteral("UPDATE mandats_inventaire SET statut = :s, valideur_user_id = :u, date_validation = "
                                                   "NOW(), updated_at = NOW() WHERE id = :i AND statut = 'en_attente'"),
                                    {{"s", statut}, {"u", u.id}, {"i", id}});
    // No row changed means the status moved between the read and the UPDATE; the answer is the
    // same as for a request found already handled.
    if (n == 0)
        throw ErreurMetier(dejaTraitee);
    return m.texte(u"code");
}

QString ServiceMandatsInventaire::validerDemande(qint64 id)
{
    return QStringLiteral("Mandat validé — communiquez le code %1 à l'employé.").arg(decider(id, QStringLiteral("valide")));
}

QString ServiceMandatsInventaire::rejeterDemande(qint64 id)
{
    decider(id, QStringLiteral("annule"));
    return QStringLiteral("Demande de mandat rejetée.");
}

QString ServiceMandatsInventaire::cloturerMandat(qint64 id)
{
    exigerDroit(QStringLiteral("inventaire.voir_mandat"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (verrouiller(cx, id).texte(u"statut") != u"valide")
            throw ErreurMetier(QStringLiteral("Seul un mandat actif peut être clôturé."));
        // Sums the lines of all the inventories tied to the mandate, whatever their status. With
        // none, the aggregate still returns one row of zeros, so closing works.
        const Ligne s = cx.executer(QStringLiteral("SELECT COALESCE(SUM(d.valeurStock), 0) AS vs, COALESCE(SUM(d.EcartPositif), 0) AS ep, "
                                                   "COALESCE(SUM(d.EcartNegatif), 0) AS en FROM inventaire_details d JOIN inventaires i "
                                                   "ON i.id = d.inventaire_id WHERE i.mandat_inventaire_id = :m"),
                                    {{"m", id}})
                            .lignes.first();
        cx.executer(QStringLiteral("UPDATE mandats_inventaire SET valeur_stock = :vs, ecart_positif = :ep, ecart_negatif = :en, date_fin = "
                                   "NOW(), statut = 'cloture', updated_at = NOW() WHERE id = :m"),
                    {{"vs", s.valeur(u"vs").value()}, {"ep", s.valeur(u"ep").value()}, {"en", s.valeur(u"en").value()}, {"m", id}});
    });
    return QStringLiteral("Mandat clôturé — un nouveau mandat sera exigé pour tout inventaire ultérieur.");
}

QString ServiceMandatsInventaire::reactiverMandat(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("inventaire.reactiver_mandat"));
    const QString code = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne m = verrouiller(cx, id);
        if (m.texte(u"statut") != u"cloture")
            throw ErreurMetier(QStringLiteral("Seul un mandat clôturé peut être réactivé."));
        // Erases the closing date and totals, since they described a finished mandate and the next
        // closing computes them again. The person reactivating replaces the earlier validator, and
        // the new date_validation puts the mandate back at the top of the active list.
        cx.executer(QStringLiteral("UPDATE mandats_inventaire SET statut = 'valide', valideur_user_id = :u, date_validation = NOW(), "
                                   "date_fin = NULL, valeur_stock = NULL, ecart_positif = NULL, ecart_negatif = NULL, updated_at = NOW() "
                                   "WHERE id = :i"),
                    {{"u", u.id}, {"i", id}});
        return m.texte(u"code");
    });
    return QStringLiteral("Mandat réactivé — communiquez à nouveau le code %1 à l'employé.").arg(code);
}

QString ServiceMandatsInventaire::supprimerMandat(qint64 id)
{
    exigerDroit(QStringLiteral("inventaire.supprimer_mandat"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const QString s = verrouiller(cx, id).texte(u"statut");
        if (s == u"en_attente" || s == u"valide")
            throw ErreurMetier(QStringLiteral("Seul un mandat clôturé ou annulé peut être supprimé."));
        // Its inventories stay, detached; anything else naming it keeps it.
        cx.executer(QStringLiteral("UPDATE inventaires SET mandat_inventaire_id = NULL WHERE mandat_inventaire_id = :m"), {{"m", id}});
        // The check is empty because the status was already tested above, under the lock.
        supprimerReference(cx, QStringLiteral("mandats_inventaire"), id, QStringLiteral("Mandat introuvable."),
                           [](const Ligne&, const Dependances&) {});
    });
    return QStringLiteral("Mandat supprimé de l'historique.");
}

std::pair<int, int> ServiceMandatsInventaire::supprimerMandats(const QList<qint64>& ids)
{
    exigerDroit(QStringLiteral("inventaire.supprimer_mandat"));
    if (ids.isEmpty())
        throw ErreurMetier(QStringLiteral("Sélectionnez au moins un mandat."));
    int ignores = 0;
    int supprimes = 0;
    // Each mandate is deleted in its own transaction, so a refusal does not undo the earlier
    // deletions. An unknown id counts on neither side, and neither does the second occurrence of
    // an id just deleted. An error other than ErreurMetier ends the loop and is passed on, with
    // the earlier deletions kept.
    for (qint64 id : ids) {
        const Lignes l = base_.requete(QStringLiteral("SELECT statut FROM mandats_inventaire WHERE id = :i"), {{"i", id}});
        if (l.isEmpty())
            continue;
        const QString s = l.first().texte(u"statut");
        if (s == u"en_attente" || s == u"valide") {
            ++ignores;
            continue;
        }
        try {
            supprimerMandat(id);
            ++supprimes;
        } catch (const ErreurMetier&) {
            ++ignores; // changed meanwhile
        }
    }
    // Skipped first, deleted second: two closed mandates, one active and one unknown id give {1,
    // 2}.
    return {ignores, supprimes};
}
