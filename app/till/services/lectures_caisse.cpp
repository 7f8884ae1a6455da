/*
 * Read queries behind the till screen: held sales, product search, customers and payment means.
 * Each function runs one statement at most and copies the rows into plain structures. The held
 * sales are split into statement and reader so that they can also travel in a larger batch. The
 * text searches trim what was typed and build their LIKE pattern through the same helper.
 */
#include "till/services/lectures_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"

QList<VenteEnAttente> listerVentesEnAttente(BaseDonnees& base)
{
    const auto [sql, p] = requeteVentesEnAttente(utilisateurActuel());
    return lireVentesEnAttente(base.requete(sql, p));
}

std::pair<QString, QVariantMap> requeteVentesEnAttente(const UtilisateurActuel& vendeur)
{
    // The subquery counts the sale's lines, so a held sale with none still appears, with 0. The id
    // settles the order of sales created at the same moment.
    return {QStringLiteral("SELECT v.id, v.numvente, v.totalVente, v.created_at, (SELECT COUNT(*) FROM ventedetailtemps d "
                           "WHERE d.vente_id = v.id) AS n FROM ventes v WHERE v.user_id = :u AND v.type_caisse = 'caisse' "
                           "AND v.statut = 'attente' AND v.deleted_at IS NULL ORDER BY v.created_at DESC, v.id DESC"),
            {{"u", vendeur.id}}};
}

QList<VenteEnAttente> lireVentesEnAttente(const Lignes& lignes)
{
    QList<VenteEnAttente> r;
    // The field order must follow the declaration of VenteEnAttente, as the values are given by
    // position.
    for (const Ligne& l : lignes)
        r.append({lireEntier(l.texte(u"id")), l.texte(u"numvente"), lireDecimal(l.texte(u"totalVente")),
                  l.texte(u"created_at"), int(lireEntier(l.texte(u"n")))});
    return r;
}

QList<ProduitTrouveCaisse> rechercherProduitsCaisse(BaseDonnees& base, const QString& texte)
{
    utilisateurActuel();
    QList<ProduitTrouveCaisse> r;
    const QString t = texte.trimmed();
    // A NULL status counts as active. Rows without a barcode are left out here, and
    // raisonProduitIntrouvable can then tell the seller why.
    for (const Ligne& l : base.requete(
             QStringLiteral("SELECT codebarre, libelle, prixdeventettc, quantitestock FROM produits WHERE TRUE "
                            "AND (statut IS NULL OR statut = 'ac') AND codebarre IS NOT NULL AND codebarre <> '' "
                            "AND (libelle LIKE :m OR codebarre LIKE :m) ORDER BY libelle LIMIT 60"),
             {{"m", motifContient(t)}})) {
        // A NULL stock reads as "0", so the text and the number agree.
        const QString stock = l.estNul(u"quantitestock") ? QStringLiteral("0") : l.texte(u"quantitestock");
        // The number is read with a decimal point in place of a comma, so "12,5" gives 12.5, while
        // the text fields keep the stored spelling.
        r.append({l.texte(u"codebarre"), l.texte(u"libelle"), lireDecimal(l.texte(u"prixdeventettc")),
                  lireDecimal(QString(stock).replace(u',', u'.')), l.texte(u"prixdeventettc"), stock});
    }
    return r;
}

QString raisonProduitIntrouvable(BaseDonnees& base, const QString& texte)
{
    utilisateurActuel();
    const QString t = texte.trimmed();
    // An empty search would match any label, so it is answered before the query.
    if (t.isEmpty())
        return QStringLiteral("Aucun produit trouvé");
    // Looks at labels alone and puts active products first: if an active and an inactive product
    // both match, the message is about the active one.
    const Lignes l = base.requete(QStringLiteral("SELECT libelle, (statut IS NULL OR statut = 'ac') AS actif FROM produits "
                                                 "WHERE libelle LIKE :m ORDER BY actif DESC, libelle LIMIT 1"),
                                  {{"m", motifContient(t)}});
    if (l.isEmpty())
        return QStringLiteral("Aucun produit trouvé");
    const QString libelle = l.first().texte(u"libelle");
    // Meant to follow a search that found nothing. Under that condition an active product matching
    // by label must lack a barcode, as the search would otherwise have listed it.
    if (l.first().texte(u"actif") == QStringLiteral("1"))
        return QStringLiteral("« %1 » n'a pas de code-barres : enregistrez sa fiche dans Produits pour lui en donner un.").arg(libelle);
    return QStringLiteral("« %1 » est désactivé : activez-le dans Produits pour le vendre.").arg(libelle);
}

QList<ClientCaisse> listerClientsCaisse(BaseDonnees& base, const QString& texte)
{
    utilisateurActuel();
    QList<ClientCaisse> r;
    // An empty text switches the filter off and gives the first 50 active customers by name.
    for (const Ligne& l : base.requete(
             QStringLiteral("SELECT id, nom, codeClient FROM clients WHERE statut = 'ac' AND deleted_at IS NULL "
                            "AND (:t = '' OR nom LIKE :m OR codeClient LIKE :m) ORDER BY nom LIMIT 50"),
             {{"t", texte.trimmed()}, {"m", motifContient(texte.trimmed())}}))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"nom"), l.texte(u"codeClient")});
    return r;
}

// ouvert: liste de choix des moyens de paiement actifs
QList<MoyenPaiementCaisse> listerMoyensElectroniques(BaseDonnees& base)
{
    // Every active means, a cash one too: the seller decides what was taken on it.
    QList<MoyenPaiementCaisse> r;
    for (const Ligne& l : base.requete(QStringLiteral("SELECT id, nom, code FROM moyens_paiement WHERE actif = 1 ORDER BY ordre, nom")))
        r.append({l.texte(u"nom"), l.texte(u"code")});
    return r;
}
