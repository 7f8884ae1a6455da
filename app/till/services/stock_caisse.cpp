#include "till/services/stock_caisse.h"

#include "stock/services/lots_peremption.h"

#include "core/lecture_valeurs.h"
#include "core/numero_document.h"
#include "core/outils_service.h"

namespace {
QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }
} // namespace

bool gestionStockEffective(const Ligne& produit, bool gestionMagasin)
{
    return produit.texte(u"gestion_stock") != QLatin1String("0") && gestionMagasin;
}

std::pair<double, double> ajusterStockProduit(ConnexionTransaction& cx, const Ligne& produit, bool plancherZero,
                                              double delta)
{
    const qint64 id = lireEntier(produit.texte(u"id"));
    const Lignes l =
        cx.executer(QStringLiteral("SELECT quantitestock FROM produits WHERE id = :id FOR UPDATE"), {{"id", id}}).lignes;
    const double avant = lireDecimal(l.isEmpty() ? produit.texte(u"quantitestock") : l.first().texte(u"quantitestock"));
    double apres = avant + delta;
    if (plancherZero && apres < 0)
        apres = 0;
    cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :q, updated_at = NOW() WHERE id = :id"),
                {{"q", apres}, {"id", id}});
    return {avant, apres};
}

void enregistrerMouvementStock(ConnexionTransaction& cx, const QString& type, qint64 produitId,
                               const ContexteMouvementStock& c, double avant, double apres, double quantite)
{
    const QString numero = numeroDocument(cx, c.codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"));
    cx.executer(QStringLiteral("INSERT INTO mouvements (code_societe, code_magasin, numero, typeMouvement, produit_id, "
                               "identifiantObjet, user_id, quantiteAvant, quantiteMouv, quantiteApres, cmup, journee_id, "
                               "session_id, reference, created_at, updated_at) VALUES (:cs, :cm, :n, :t, :p, :o, :u, :av, "
                               ":q, :ap, :cmup, :j, :s, :r, NOW(), NOW())"),
                {{"cs", c.codeSociete}, {"cm", c.codeMagasin}, {"n", numero}, {"t", type}, {"p", produitId},
                 {"o", c.identifiantObjet}, {"u", c.userId}, {"av", avant}, {"q", quantite}, {"ap", apres},
                 {"cmup", c.cmup ? QVariant(*c.cmup) : QVariant()}, {"j", param(c.journeeId)},
                 {"s", param(c.sessionId)}, {"r", texteOuNul(c.reference)}});
}

void deduireStockLigne(ConnexionTransaction& cx, const Ligne& produit, std::optional<double> coefficient,
                       const ContexteMouvementStock& contexte, bool gestionMagasin, double quantite)
{
    if (!gestionStockEffective(produit, gestionMagasin))
        return;
    const double c = coefficient && *coefficient != 0 ? *coefficient : 1;
    const double sortie = quantite * c;
    const auto [avant, apres] = ajusterStockProduit(cx, produit, true, -sortie);
    enregistrerMouvementStock(cx, QStringLiteral("vente"), lireEntier(produit.texte(u"id")), contexte, avant, apres,
                              sortie);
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
