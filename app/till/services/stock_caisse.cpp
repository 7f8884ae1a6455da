#include "till/services/stock_caisse.h"

#include "stock/services/lots_peremption.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "settings/formater_quantite.h"

#include <QStringList>
#include <algorithm>

namespace {
QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }
} // namespace

bool gestionStockEffective(const Ligne& produit, bool gestionMagasin)
{
    return produit.texte(u"gestion_stock") != QLatin1String("0") && gestionMagasin;
}

bool estPanier(const Ligne& produit) { return produit.texte(u"type_produit").trimmed() == QLatin1String("panier"); }

bool estPlatOuMenu(const Ligne& produit)
{
    const QString t = produit.texte(u"type_produit").trimmed();
    return t == QLatin1String("Plat") || t == QLatin1String("Menu");
}

double stockDisponibleProduit(ConnexionTransaction& cx, const Ligne& produit)
{
    if (!estPanier(produit))
        return lireDecimal(produit.texte(u"quantitestock"));
    const Lignes l = cx.executer(QStringLiteral("SELECT quantite_stock FROM paniers WHERE codebarre = :c"),
                                 {{"c", produit.texte(u"codebarre")}})
                         .lignes;
    return l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"quantite_stock"));
}

double calculerPrixComposition(ConnexionTransaction& cx, const Ligne& produit)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(SUM(p.prixdeventettc * c.quantite), 0) AS s FROM compositions c "
                                                "JOIN produits p ON p.id = c.enfant_id WHERE c.parent_id = :p"),
                                 {{"p", lireEntier(produit.texte(u"id"))}})
                         .lignes;
    return l.isEmpty() ? 0 : lireDecimal(l.first().texte(u"s"));
}

QList<ComposantProduit> listerComposants(ConnexionTransaction& cx, const QString& parentId)
{
    QList<ComposantProduit> r;
    for (const Ligne& c : cx.executer(QStringLiteral("SELECT quantite, enfant_id FROM compositions WHERE parent_id = :p ORDER BY id"),
                                      {{"p", parentId}})
                              .lignes) {
        ComposantProduit k;
        k.enfantId = c.texte(u"enfant_id");
        k.quantite = lireDecimal(c.texte(u"quantite"));
        const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :id"), {{"id", k.enfantId}}).lignes;
        if (!p.isEmpty())
            k.produit = p.first();
        r << k;
    }
    return r;
}

DisponibiliteComposition verifierDisponibiliteComposition(ConnexionTransaction& cx, const Ligne& produit, bool gestionMagasin,
                                                          double quantite)
{
    if (!gestionMagasin)
        return {true, QStringLiteral("Stock non vérifié (gestion de stock désactivée)")};
    if (lireDecimal(produit.texte(u"stock_prepare")) >= quantite)
        return {true, QStringLiteral("Disponible depuis le stock préparé à l'avance")};
    const QList<ComposantProduit> composants = listerComposants(cx, produit.texte(u"id"));
    if (composants.isEmpty())
        return {false, QStringLiteral("Le %1 '%2' n'a pas de composition définie !").arg(produit.texte(u"type_produit"), produit.texte(u"libelle"))};
    QStringList messages;
    for (const ComposantProduit& c : composants) {
        if (!c.produit) {
            messages << QStringLiteral("Un composant n'existe plus dans la base de données !");
            continue;
        }
        if (c.produit->texte(u"gestion_stock") == QLatin1String("0"))
            continue;
        const double besoin = c.quantite * quantite;
        const double dispo = stockDisponibleProduit(cx, *c.produit);
        if (besoin > dispo)
            messages << QStringLiteral("Stock insuffisant pour '%1'. Requis: %2, Disponible: %3")
                            .arg(c.produit->texte(u"libelle"), formaterQuantite(besoin), formaterQuantite(dispo));
    }
    if (!messages.isEmpty())
        return {false, messages.join(QStringLiteral(" | "))};
    return {true, QStringLiteral("Stock suffisant pour ") + produit.texte(u"libelle")};
}

std::pair<double, double> ajusterStockProduit(ConnexionTransaction& cx, const Ligne& produit, bool plancherZero,
                                              double delta, bool copierVersProduit)
{
    const qint64 id = lireEntier(produit.texte(u"id"));
    const bool panier = estPanier(produit);
    const Lignes l =
        panier ? cx.executer(QStringLiteral("SELECT quantite_stock AS q FROM paniers WHERE codebarre = :c FOR UPDATE"),
                             {{"c", produit.texte(u"codebarre")}})
                     .lignes
               : cx.executer(QStringLiteral("SELECT quantitestock AS q FROM produits WHERE id = :id FOR UPDATE"), {{"id", id}})
                     .lignes;
    const double avant = l.isEmpty() ? (panier ? 0 : lireDecimal(produit.texte(u"quantitestock"))) : lireDecimal(l.first().texte(u"q"));
    double apres = avant + delta;
    if (plancherZero && apres < 0)
        apres = 0;
    if (panier)
        cx.executer(QStringLiteral("UPDATE paniers SET quantite_stock = :q, updated_at = NOW() WHERE codebarre = :c"),
                    {{"q", apres}, {"c", produit.texte(u"codebarre")}});
    if (!panier || copierVersProduit)
        cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :q, updated_at = NOW() WHERE id = :id"),
                    {{"q", apres}, {"id", id}});
    return {avant, apres};
}

void enregistrerMouvementStock(ConnexionTransaction& cx, const QString& type, qint64 produitId,
                               const ContexteMouvementStock& c, double avant, double apres, double quantite)
{
    enregistrerMouvementsStock(cx, c, {{type, produitId, avant, apres, quantite}});
}

void enregistrerMouvementsStock(ConnexionTransaction& cx, const ContexteMouvementStock& c, const QList<MouvementStockCaisse>& mouvements,
                                bool valider)
{
    if (mouvements.isEmpty())
        return;
    const qint64 premier =
        reserverNumerosDocument(cx, c.codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"), mouvements.size());
    QVariantMap p{{"cs", c.codeSociete}, {"cm", c.codeMagasin}, {"o", c.identifiantObjet}, {"u", c.userId},
                  {"cmup", c.cmup ? QVariant(*c.cmup) : QVariant()}, {"j", param(c.journeeId)}, {"s", param(c.sessionId)},
                  {"r", texteOuNul(c.reference)}};
    QStringList valeurs;
    for (int i = 0; i < mouvements.size(); ++i) {
        const MouvementStockCaisse& m = mouvements[i];
        const QString k = QString::number(i);
        p.insert(u'n' + k, QStringLiteral("MVT") + QString::number(premier + i).rightJustified(8, u'0'));
        p.insert(u't' + k, m.type);
        p.insert(u'p' + k, m.produitId);
        p.insert(QStringLiteral("av") + k, m.avant);
        p.insert(u'q' + k, m.quantite);
        p.insert(QStringLiteral("ap") + k, m.apres);
        valeurs << QStringLiteral("(:cs, :cm, :n%1, :t%1, :p%1, :o, :u, :av%1, :q%1, :ap%1, :cmup, :j, :s, :r, "
                                  "(SELECT id FROM magasins WHERE codeMagasin = :cm), NOW(), NOW())")
                       .arg(k);
    }
    const QString sql = QStringLiteral("INSERT INTO mouvements (code_societe, code_magasin, numero, typeMouvement, produit_id, "
                                       "identifiantObjet, user_id, quantiteAvant, quantiteMouv, quantiteApres, cmup, journee_id, "
                                       "session_id, reference, magasin_id, created_at, updated_at) VALUES ")
                        + valeurs.join(u", ");
    if (valider)
        cx.executerEtValider(sql, p);
    else
        cx.executer(sql, p);
}

void deduireStockLigne(ConnexionTransaction& cx, const Ligne& produit, std::optional<double> coefficient,
                       const ContexteMouvementStock& contexte, bool gestionMagasin, double quantite)
{
    if (!gestionStockEffective(produit, gestionMagasin))
        return;
    const double c = coefficient && *coefficient != 0 ? *coefficient : 1;
    const double sortie = quantite * c;
    const auto [avant, apres] = ajusterStockProduit(cx, produit, true, -sortie, true);
    enregistrerMouvementStock(cx, QStringLiteral("vente"), lireEntier(produit.texte(u"id")), contexte, avant, apres,
                              sortie);
}

void deduireStockCompose(ConnexionTransaction& cx, const Ligne& produit, const ContexteMouvementStock& contexte,
                         bool gestionMagasin, double quantite)
{
    const qint64 id = lireEntier(produit.texte(u"id"));
    const double prepare = lireDecimal(produit.texte(u"stock_prepare"));
    if (gestionStockEffective(produit, gestionMagasin) && prepare >= quantite) {
        const double reste = std::max(0.0, prepare - quantite);
        cx.executer(QStringLiteral("UPDATE produits SET stock_prepare = :q, updated_at = NOW() WHERE id = :id"),
                    {{"q", reste}, {"id", id}});
        enregistrerMouvementStock(cx, QStringLiteral("vente_plat_prepare"), id, contexte, prepare, reste, quantite);
        return;
    }
    for (const ComposantProduit& c : listerComposants(cx, produit.texte(u"id"))) {
        if (!c.produit || c.produit->texte(u"gestion_stock") == QLatin1String("0") || !gestionMagasin)
            continue;
        const double sortie = c.quantite * quantite;
        const auto [avant, apres] = ajusterStockProduit(cx, *c.produit, true, -sortie);
        enregistrerMouvementStock(cx, QStringLiteral("vente_composant"), lireEntier(c.produit->texte(u"id")), contexte,
                                  avant, apres, sortie);
    }
    const double stock = lireDecimal(produit.texte(u"quantitestock"));
    const bool menu = produit.texte(u"type_produit").trimmed() == QLatin1String("Menu");
    enregistrerMouvementStock(cx, menu ? QStringLiteral("vente_menu") : QStringLiteral("vente_plat"), id, contexte, stock,
                              stock, quantite);
}

void deduireStockComplements(ConnexionTransaction& cx, qint64 venteDetailId, const ContexteMouvementStock& contexte)
{
    const Lignes lignes = cx.executer(QStringLiteral("SELECT * FROM vente_detail_complements WHERE vente_detail_id = :d "
                                                     "AND stock_traite = 0"),
                                      {{"d", venteDetailId}})
                              .lignes;
    for (const Ligne& r : lignes) {
        if (!r.estNul(u"complement_id")) {
            const Lignes c = cx.executer(QStringLiteral("SELECT gere_stock, produit_lie_id, quantite_consommee_stock "
                                                        "FROM complements WHERE id = :i"),
                                         {{"i", lireEntier(r.texte(u"complement_id"))}})
                                 .lignes;
            if (!c.isEmpty() && c.first().texte(u"gere_stock") == QLatin1String("1") && !c.first().estNul(u"produit_lie_id")) {
                const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i FOR UPDATE"),
                                             {{"i", lireEntier(c.first().texte(u"produit_lie_id"))}})
                                     .lignes;
                if (!p.isEmpty() && gestionStockEffective(p.first(), lireGestionStockMagasin(cx))) {
                    const double sortie =
                        lireDecimal(c.first().texte(u"quantite_consommee_stock")) * lireDecimal(r.texte(u"quantite"));
                    const auto [avant, apres] = ajusterStockProduit(cx, p.first(), true, -sortie);
                    enregistrerMouvementStock(cx, QStringLiteral("vente_complement"), lireEntier(p.first().texte(u"id")),
                                              contexte, avant, apres, sortie);
                }
            }
        }
        cx.executer(QStringLiteral("UPDATE vente_detail_complements SET stock_traite = 1, updated_at = NOW() WHERE id = :i"),
                    {{"i", lireEntier(r.texte(u"id"))}});
    }
}
