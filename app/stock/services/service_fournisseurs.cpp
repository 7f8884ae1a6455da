/*
 * Manages the supplier records: listing and searching them, creating, editing, activating or
 * deactivating them, and deleting those that nothing refers to. Creation and editing share the
 * same input checks and the same bound values, and do their writing in a transaction. Each public
 * operation tests the user's right before touching the database, and reports a business refusal by
 * throwing ErreurMetier with a text for the user.
 */
#include "stock/services/service_fournisseurs.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/session/verrou_session.h"
#include "stock/services/compteurs_achats.h"

#include <QRegularExpression>

// Columns read with valeur are handed over without first being turned into text, while a null
// statut leaves the default value of the structure in place.
Fournisseur Fournisseur::depuisLigne(const Ligne& l)
{
    Fournisseur f;
    f.idFour = lireEntier(l.valeur(u"idFour"));
    f.codeFour = l.valeur(u"codeFour");
    f.nom = l.texte(u"nom");
    f.commune = l.valeur(u"commune");
    f.contact = l.valeur(u"contact");
    f.email = l.valeur(u"email");
    if (!l.estNul(u"statut"))
        f.statut = l.texte(u"statut");
    return f;
}

QList<Fournisseur> ServiceFournisseurs::listerFournisseurs(const OptionsListeFournisseurs& options)
{
    // The suppliers page, and the choice of supplier on orders and delivery notes.
    exigerDroit(QStringLiteral("fournisseurs.view|commandes.view|livraisons.view"));
    const QString q = options.recherche.trimmed();
    // The text ends on an open WHERE, so each branch below has to add at least one condition.
    QString sql = QStringLiteral("SELECT * FROM fournisseurs WHERE ");
    QVariantMap p;
    // The pattern is bound only when the search isn't blank, which matches the branches that use
    // :q; a search made of spaces counts as none.
    if (!q.isEmpty())
        p.insert(QStringLiteral("q"), motifContient(q));
    if (options.desactives) {
        sql += QStringLiteral("statut = 'desc'");
        if (!q.isEmpty())
            sql += QStringLiteral(" AND (nom LIKE :q OR commune LIKE :q OR email LIKE :q OR contact LIKE :q OR codeFour LIKE :q)");
    } else if (!q.isEmpty()) {
        // A search outside the deactivated list sets no condition on statut, so it returns
        // matching suppliers whatever their status.
        sql += QStringLiteral("(nom LIKE :q OR email LIKE :q OR contact LIKE :q OR codeFour LIKE :q)");
    } else {
        sql += QStringLiteral("statut = 'ac'");
    }
    sql += QStringLiteral(" ORDER BY nom, idFour");
    QList<Fournisseur> r;
    for (const Ligne& l : base_.requete(sql, p))
        r.append(Fournisseur::depuisLigne(l));
    return r;
}

// Stops at the first invalid field with its message. Creation and editing call it before opening
// their transaction, so invalid input takes no lock.
void ServiceFournisseurs::validerSaisie(const SaisieFournisseur& s)
{
    const QString nom = s.nom.trimmed();
    if (nom.isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom est obligatoire."));
    verifierLongueur(nom, 255, QStringLiteral("Le nom est trop long."));
    verifierLongueur(s.commune, 255, QStringLiteral("La commune est trop longue."));
    verifierLongueur(s.contact, 30, QStringLiteral("Le contact est trop long (30 caractères maximum)."));
    const QString email = s.email.trimmed();
    static const QRegularExpression forme(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!email.isEmpty() && (longueur(email) > 255 || !forme.match(email).hasMatch()))
        throw ErreurMetier(QStringLiteral("L'adresse e-mail n'est pas valide."));
}

namespace {
// The keys must match the placeholders of both the INSERT and the UPDATE. Each caller adds its own
// values: s and c on creation, id on editing.
QVariantMap valeursSaisie(const SaisieFournisseur& s)
{
    return {{"nom", s.nom.trimmed()},
            {"commune", texteOuNul(s.commune.trimmed())},
            {"contact", texteOuNul(s.contact.trimmed())},
            {"email", texteOuNul(s.email.trimmed())}};
}
} // namespace

QString ServiceFournisseurs::creerFournisseur(const SaisieFournisseur& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("fournisseurs.create"));
    validerSaisie(s);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        // One creation at a time: the code follows the highest id.
        verrouillerCompteurAchats(cx, QStringLiteral("fournisseur"));
        // Must stay after the counter lock, otherwise two creations could read the same maximum
        // and build the same code. COALESCE turns an empty table into 0, so the first supplier
        // gets FR1; with a highest id of 41 the code is FR42. The aggregate returns one row even
        // then, which is why first() can be called directly.
        const qint64 max = lireEntier(
            cx.executer(QStringLiteral("SELECT COALESCE(MAX(idFour), 0) AS m FROM fournisseurs FOR UPDATE")).lignes.first().valeur(u"m"));
        // Uses the company with the lowest id, and falls back on SOC001 when there is no company
        // or its code is empty.
        const Lignes soc = cx.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
        const QString codeSociete =
            soc.isEmpty() || soc.first().texte(u"code").isEmpty() ? QStringLiteral("SOC001") : soc.first().texte(u"code");
        QVariantMap p = valeursSaisie(s);
        p.insert(QStringLiteral("s"), codeSociete);
        p.insert(QStringLiteral("c"), QStringLiteral("FR%1").arg(max + 1));
        cx.executer(QStringLiteral("INSERT INTO fournisseurs (code_societe, codeFour, nom, commune, contact, email, statut, "
                                   "created_at, updated_at) VALUES (:s, :c, :nom, :commune, :contact, :email, 'ac', NOW(), NOW())"),
                    p);
    });
    return QStringLiteral("Fournisseur ajouté avec succès.");
}

QString ServiceFournisseurs::modifierFournisseur(qint64 idFour, const SaisieFournisseur& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("fournisseurs.edit"));
    validerSaisie(s);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        QVariantMap p = valeursSaisie(s);
        p.insert(QStringLiteral("id"), idFour);
        const qint64 n = cx.executer(QStringLiteral("UPDATE fournisseurs SET nom = :nom, commune = :commune, contact = :contact, "
                                                    "email = :email, updated_at = NOW() WHERE idFour = :id"),
                                     p)
                             .lignesAffectees;
        // Zero affected rows may only mean that nothing changed, for example when the same values
        // are saved twice within one second. The SELECT tells that case from an unknown id, and
        // only the latter is refused.
        if (n == 0 && cx.executer(QStringLiteral("SELECT idFour FROM fournisseurs WHERE idFour = :id"), {{"id", idFour}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Fournisseur introuvable."));
    });
    return QStringLiteral("Fournisseur mis à jour.");
}

QString ServiceFournisseurs::changerStatut(qint64 idFour, bool activer)
{
    // Activation and deactivation depend on separate rights, so a user may hold one without the
    // other.
    exigerDroit(activer ? QStringLiteral("fournisseurs.activer") : QStringLiteral("fournisseurs.desactiver"));
    const qint64 n = base_.executer(QStringLiteral("UPDATE fournisseurs SET statut = :s, updated_at = NOW() WHERE idFour = :id"),
                                    {{"s", activer ? QStringLiteral("ac") : QStringLiteral("desc")}, {"id", idFour}});
    // As in modifierFournisseur, zero affected rows is an error only if the supplier doesn't
    // exist; setting the status it already has succeeds.
    if (n == 0 && base_.requete(QStringLiteral("SELECT idFour FROM fournisseurs WHERE idFour = :id"), {{"id", idFour}}).isEmpty())
        throw ErreurMetier(QStringLiteral("Fournisseur introuvable."));
    return activer ? QStringLiteral("Fournisseur activé.") : QStringLiteral("Fournisseur désactivé.");
}

QString ServiceFournisseurs::supprimerFournisseur(qint64 idFour)
{
    exigerDroit(QStringLiteral("fournisseurs.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The callback decides whether the supplier may go: it receives the row and the counts of
        // linked records, and refuses by throwing, which ends the transaction with an error.
        supprimerReference(cx, QStringLiteral("fournisseurs"), idFour, QStringLiteral("Fournisseur introuvable."),
                           [](const Ligne& f, const Dependances& d) {
                               // Counts are looked up by "table.column" keys, which must follow
                               // the schema if a column is renamed.
                               const qint64 produits = d.n(QStringLiteral("produits.fournisseur_id"));
                               const qint64 commandes = d.n(QStringLiteral("commandes.fournisseur_id"));
                               const qint64 bons = d.n(QStringLiteral("bonlivraisons.fournisseur_id"));
                               const qint64 paiements = d.n(QStringLiteral("paiements_fournisseurs.fournisseur_id"));
                               // One link of these four kinds is enough to refuse, and the message
                               // gives every count: 2 products and 1 order show as "2 produit(s),
                               // 1 commande(s), 0 bon(s) de livraison, 0 paiement(s)".
                               if (produits + commandes + bons + paiements > 0)
                                   throw ErreurMetier(QStringLiteral("Impossible de supprimer « %1 » : %2 produit(s), %3 commande(s), "
                                                                     "%4 bon(s) de livraison, %5 paiement(s).")
                                                          .arg(f.texte(u"nom"))
                                                          .arg(produits)
                                                          .arg(commandes)
                                                          .arg(bons)
                                                          .arg(paiements));
                               // Covers links from other tables, for which only a total is shown.
                               // It comes after the four named kinds so that the more precise
                               // message wins.
                               if (d.restants() > 0)
                                   throw ErreurMetier(QStringLiteral("Impossible de supprimer « %1 » : %2 autre(s) enregistrement(s) y "
                                                                     "sont liés.")
                                                          .arg(f.texte(u"nom"))
                                                          .arg(d.restants()));
                           });
    });
    return QStringLiteral("Fournisseur supprimé.");
}
