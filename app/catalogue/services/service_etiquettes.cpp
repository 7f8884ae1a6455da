/*
 * Lists active products with their label settings, saves those settings, hands products to the PDF
 * generators and gives a barcode to a product that has none. Each public service method checks its
 * own right before doing anything else. Settings live in a table beside the products, so a product
 * without a row there is listed with defaults. The two methods that write do so in a replayable
 * transaction that first makes sure the product exists.
 */
#include "catalogue/services/service_etiquettes.h"

#include "catalogue/services/etiquettes_pdf.h"
#include "catalogue/services/service_produits.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <cmath>

// A struck price set by hand wins over the reduction. With a sale price of 1000 and a reduction of
// 10, the label shows 900 with 1000 struck; add a prixBarre of 1200 and it shows 1000 with 1200
// struck, the reduction playing no part. The afficherPrixBarre flag is not read here.
PrixEtiquette prixEtiquette(const ProduitEtiquette& p)
{
    const auto& b = p.reglages.prixBarre;
    // A stored 0 counts as no struck price, the same as NULL.
    if (b && *b > 0)
        return {p.prixVenteTtc, *b};
    if (p.reduction > 0)
        return {p.prixVenteTtc * (1 - p.reduction / 100), p.prixVenteTtc};
    return {p.prixVenteTtc, std::nullopt};
}

QList<ProduitEtiquette> ServiceEtiquettes::listerProduits(const QString& recherche)
{
    exigerDroit(QStringLiteral("etiquettes.view"));
    const QString r = recherche.trimmed();
    // The LEFT JOIN keeps products that never had settings saved; their settings columns then read
    // as NULL.
    QString sql = QStringLiteral("SELECT p.id, p.libelle, p.codebarre, p.prixdeventettc, p.reduction, e.afficher_codebarre, "
                                 "e.afficher_prix_barre, e.prix_barre, e.texte_complementaire FROM produits p LEFT JOIN "
                                 "etiquettes_produits e ON e.produit_id = p.id WHERE p.statut = 'ac'");
    QVariantMap p;
    if (!r.isEmpty()) {
        sql += QStringLiteral(" AND (p.libelle LIKE :q OR p.codebarre LIKE :q)");
        p.insert("q", motifContient(r));
    }
    sql += QStringLiteral(" ORDER BY p.libelle LIMIT 5000");
    QList<ProduitEtiquette> liste;
    for (const Ligne& l : base_.requete(sql, p)) {
        ProduitEtiquette x;
        x.id = lireEntier(l.valeur(u"id"));
        x.libelle = l.texte(u"libelle");
        x.codeBarre = l.texte(u"codebarre").trimmed();
        x.prixVenteTtc = lireDecimal(l.valeur(u"prixdeventettc"));
        x.reduction = lireDecimal(l.valeur(u"reduction"));
        // NULL means no row of settings, and gives true like the default in ReglagesEtiquette; the
        // struck-price flag below goes the other way and NULL gives false.
        x.reglages.afficherCodeBarre = l.estNul(u"afficher_codebarre") || l.valeur(u"afficher_codebarre") == QStringLiteral("1");
        x.reglages.afficherPrixBarre = l.valeur(u"afficher_prix_barre") == QStringLiteral("1");
        if (!l.estNul(u"prix_barre"))
            x.reglages.prixBarre = lireDecimal(l.valeur(u"prix_barre"));
        x.reglages.texteComplementaire = l.valeur(u"texte_complementaire");
        liste << x;
    }
    return liste;
}

QByteArray ServiceEtiquettes::imprimer(const QList<ProduitEtiquette>& produits, bool rouleau, const QString& devise)
{
    exigerDroit(QStringLiteral("etiquettes.imprimer"));
    return rouleau ? genererPdfEtiquettesRouleau(produits, devise) : genererPdfEtiquettesA4(produits, devise);
}

void ServiceEtiquettes::enregistrerReglages(qint64 produitId, const ReglagesEtiquette& reglages)
{
    exigerDroit(QStringLiteral("etiquettes.configurer"));
    // The isfinite test is needed beside the sign test, because NaN < 0 is false and would get
    // through.
    if (reglages.prixBarre && (*reglages.prixBarre < 0 || !std::isfinite(*reglages.prixBarre)))
        throw ErreurMetier(QStringLiteral("Le prix barré ne peut pas être négatif."));
    if (reglages.prixBarre && *reglages.prixBarre > 1e12)
        throw ErreurMetier(QStringLiteral("Le prix barré est trop élevé."));
    verifierLongueur(reglages.texteComplementaire.value_or(QString()), 30,
                     QStringLiteral("Le texte complémentaire est trop long (30 caractères maximum)."));
    // An absent struck price is bound as an empty QVariant, so NULL is written and clears an
    // earlier value.
    const QVariantMap p{{"p", produitId},
                        {"c", reglages.afficherCodeBarre},
                        {"b", reglages.afficherPrixBarre},
                        {"pb", reglages.prixBarre ? QVariant(*reglages.prixBarre) : QVariant()},
                        {"t", texteOuNul(reglages.texteComplementaire.value_or(QString()).trimmed())}};
    // One row per product (unique key): two workstations saving at once update the same row. The product read behind
    // its guard, which its deletion writes too.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("produits"), produitId, QStringLiteral("Produit introuvable."));
        // created_at is missing from the update part on purpose of the statement's effect: a
        // second save keeps the first date and moves only updated_at.
        cx.executer(QStringLiteral("INSERT INTO etiquettes_produits (produit_id, afficher_codebarre, afficher_prix_barre, prix_barre, "
                                   "texte_complementaire, created_at, updated_at) VALUES (:p, :c, :b, :pb, :t, NOW(), NOW()) "
                                   "ON DUPLICATE KEY UPDATE afficher_codebarre = VALUES(afficher_codebarre), "
                                   "afficher_prix_barre = VALUES(afficher_prix_barre), prix_barre = VALUES(prix_barre), "
                                   "texte_complementaire = VALUES(texte_complementaire), updated_at = NOW()"),
                    p);
    });
}

QString ServiceEtiquettes::genererCodeBarres(qint64 produitId)
{
    exigerDroit(QStringLiteral("etiquettes.configurer"));
    const QString dejaLa = QStringLiteral("Ce produit possède déjà un code-barres : il ne peut pas être remplacé ici.");
    try {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // The product's own row, which its deletion locks too.
            const Lignes l = cx.executer(QStringLiteral("SELECT codebarre FROM produits WHERE id = :i FOR UPDATE"), {{"i", produitId}}).lignes;
            if (l.isEmpty())
                throw ErreurMetier(QStringLiteral("Produit introuvable."));
            if (!l.first().texte(u"codebarre").trimmed().isEmpty())
                throw ErreurMetier(dejaLa);
            // The writer updates the row only while its barcode is still blank, and gives nothing
            // when no row was updated. The read after it then tells a product that is gone from
            // one that has a code.
            if (const std::optional<QString> code = ecrireCodeBarreGenere(cx, produitId))
                return QStringLiteral("Code-barres généré : ") + *code;
            if (cx.executer(QStringLiteral("SELECT id FROM produits WHERE id = :i"), {{"i", produitId}}).lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Produit introuvable."));
            throw ErreurMetier(dejaLa);
        });
    } catch (const ErreurBaseDonnees& e) {
        // Only a clash on the barcode index falls through to the message below; every other
        // database error goes on to the caller.
        if (indexEnDouble(e) != QLatin1String("produits_codebarre_unique"))
            throw;
    }
    throw ErreurMetier(QStringLiteral("Aucun code-barres libre n'a été trouvé pour ce produit."));
}
