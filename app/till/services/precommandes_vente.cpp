/*
 * Runs the life of a pre-order through free functions: creation under a drawn code, search by
 * code, pick-up by a sale. Each works on the caller's transaction, except the search overload that
 * takes the database and opens its own. Creation and search first expire what is overdue. In
 * "reservation_creation" mode stock leaves at creation and returns at pick-up or expiry, both
 * through mouvoirStock with opposite signs. The status 'en_attente' is the guard: only rows still
 * in it are found, picked up or expired.
 */
#include "till/services/precommandes_vente.h"

#include "core/erreur_metier.h"
#include "core/lecture_valeurs.h"
#include "core/outils_service.h"
#include "settings/service_precommandes.h"
#include "till/services/stock_caisse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cmath>

namespace {

// An empty QVariant is bound as SQL NULL, which keeps "no value" distinct from an id of 0.
QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

// An article without a product is written with a null produit_id. QJsonObject sorts its keys,
// which does not matter to depuisJson as it reads them by name.
QString versJson(const QList<ArticlePrecommande>& articles)
{
    QJsonArray a;
    for (const ArticlePrecommande& x : articles)
        a.append(QJsonObject{{"produit_id", x.produitId ? QJsonValue(*x.produitId) : QJsonValue()},
                             {"libelle", x.libelle},
                             {"quantite", x.quantite},
                             {"prix_unitaire", x.prixUnitaire},
                             {"prix_total", x.prixTotal}});
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array gives an empty list instead of an error.
QList<ArticlePrecommande> depuisJson(const QString& texte)
{
    QList<ArticlePrecommande> l;
    for (const QJsonValue& v : QJsonDocument::fromJson(texte.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        ArticlePrecommande a;
        // Tested first because toInteger would turn null or absent into 0, that is, into a product
        // id.
        if (!o.value("produit_id").isNull() && !o.value("produit_id").isUndefined())
            a.produitId = o.value("produit_id").toInteger();
        a.libelle = o.value("libelle").toString();
        a.quantite = o.value("quantite").toDouble();
        a.prixUnitaire = o.value("prix_unitaire").toDouble();
        a.prixTotal = o.value("prix_total").toDouble();
        l.append(a);
    }
    return l;
}

// magasin_id may be NULL here and then stays empty rather than becoming store 0.
Precommande depuisLigne(const Ligne& r)
{
    Precommande p;
    p.id = lireEntier(r.texte(u"id"));
    p.code = r.texte(u"code");
    p.magasinId = entierOuNull(r.valeur(u"magasin_id"));
    p.journeeId = entierOuNull(r.valeur(u"journee_id"));
    p.typeCaisse = r.texte(u"type_caisse");
    p.statut = r.texte(u"statut");
    p.articles = depuisJson(r.texte(u"donnees_articles"));
    // Read as a decimal and then rounded, so a column holding "1500.00" gives 1500.
    p.montantTotal = std::llround(lireDecimal(r.texte(u"montant_total")));
    return p;
}

// Takes (sens -1) or gives back (sens +1) the stock of the articles.
void mouvoirStock(ConnexionTransaction& cx, const QList<ArticlePrecommande>& articles, int sens, const QString& reference,
                  qint64 userId)
{
    for (const ArticlePrecommande& a : articles) {
        // Free-text articles have no stock to move, and a quantity of zero or less would move
        // nothing or reverse the direction.
        if (!a.produitId || a.quantite <= 0)
            continue;
        const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :i"), {{"i", *a.produitId}}).lignes;
        // Products deleted since, or with gestion_stock at "0", are passed over without stopping
        // the others.
        if (p.isEmpty() || p.first().texte(u"gestion_stock") == QLatin1String("0"))
            continue;
        ContexteMouvementStock c;
        const Lignes m = cx.executer(QStringLiteral("SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1")).lignes;
        c.codeMagasin = m.isEmpty() || m.first().texte(u"codeMagasin").isEmpty() ? QStringLiteral("MAG001")
                                                                                  : m.first().texte(u"codeMagasin");
        c.userId = userId;
        c.reference = reference;
        c.identifiantObjet = reference;
        // The stock takes the signed quantity while the movement records it positive with its
        // direction in words: 3 units with sens -1 change the stock by -3 and are recorded as
        // "sortie" of 3.
        const auto [avant, apres] = ajusterStockProduit(cx, p.first(), false, sens * a.quantite);
        enregistrerMouvementStock(cx, sens < 0 ? QStringLiteral("sortie") : QStringLiteral("entree"), *a.produitId, c, avant,
                                  apres, a.quantite);
    }
}

// The rows stay locked until the transaction ends, so a concurrent sweep waits and then no longer
// finds them pending: their stock is returned once.
void expirerEchues(ConnexionTransaction& cx)
{
    const Lignes echues = cx.executer(QStringLiteral("SELECT id, magasin_id, donnees_articles, user_id_creation FROM precommandes "
                                                     "WHERE statut = 'en_attente' AND expire_a IS NOT NULL AND expire_a < NOW() "
                                                     "FOR UPDATE"))
                              .lignes;
    for (const Ligne& e : echues) {
        // Read for each row, since overdue pre-orders of several stores can come up in the same
        // sweep.
        const ParametresPrecommande p = ServicePrecommandes::chargerParametresSurConnexion(cx, entierOuNull(e.valeur(u"magasin_id")));
        // With no user behind a sweep, the movement is recorded under the one who created the
        // pre-order.
        if (p.modeStock == QLatin1String("reservation_creation"))
            mouvoirStock(cx, depuisJson(e.texte(u"donnees_articles")), 1, QStringLiteral("Annulation reservation precommande"),
                         lireEntier(e.texte(u"user_id_creation")));
        cx.executer(QStringLiteral("UPDATE precommandes SET statut = 'expiree', updated_at = NOW() WHERE id = :i"),
                    {{"i", e.texte(u"id")}});
    }
}

} // namespace

// The order matters: refusals come before any write, the sweep frees codes before the draw, and
// stock moves only once a code is found. The caller's transaction must be rolled back on an
// exception, or a reservation could remain without its pre-order.
Precommande creerPrecommande(ConnexionTransaction& cx, std::optional<qint64> journeeId,
                             const QList<ArticlePrecommande>& articles, const QString& typeCaisse, qint64 userId)
{
    const ParametresPrecommande p = ServicePrecommandes::chargerParametresSurConnexion(cx);
    if (!p.estActivePour(typeCaisse))
        throw ErreurMetier(QStringLiteral("Précommande désactivée pour cette caisse / ce magasin."));
    if (articles.isEmpty())
        throw ErreurMetier(QStringLiteral("Impossible de créer une précommande sans article."));
    expirerEchues(cx);
    // For a length of 4 this is 9999. The draw excludes its upper bound, hence the + 1 below, and
    // gives 1 to 9999, padded so that 42 becomes "0042".
    const qint64 plafond = static_cast<qint64>(std::pow(10, p.longueurCode)) - 1;
    QString code;
    // Stops at the first free code; after 50 draws that were all taken, code is still empty and
    // the creation is refused below.
    for (int essai = 0; essai < 50 && code.isEmpty(); ++essai) {
        const QString c = QString::number(QRandomGenerator::system()->bounded(qint64(1), plafond + 1))
                              .rightJustified(p.longueurCode, u'0');
        // The operator <=> also matches NULL with NULL. With a plain =, a pre-order without a
        // store would match no row, and its code would always look free.
        if (cx.executer(QStringLiteral("SELECT id FROM precommandes WHERE code = :c AND statut = 'en_attente' AND "
                                       "magasin_id <=> :m LIMIT 1 FOR UPDATE"),
                        {{"c", c}, {"m", param(p.magasinId)}})
                .lignes.isEmpty())
            code = c;
    }
    if (code.isEmpty())
        throw ErreurMetier(QStringLiteral("Impossible de générer un code de précommande unique : trop de précommandes actives."));
    if (p.modeStock == QLatin1String("reservation_creation"))
        mouvoirStock(cx, articles, -1, QStringLiteral("Reservation precommande"), userId);
    double somme = 0;
    for (const ArticlePrecommande& a : articles)
        somme += a.prixTotal;
    Precommande r;
    r.code = code;
    r.magasinId = p.magasinId;
    r.journeeId = journeeId;
    r.typeCaisse = typeCaisse;
    r.statut = QStringLiteral("en_attente");
    r.articles = articles;
    // Rounded once, on the sum: 10.4 + 10.4 gives 21, not 20.
    r.montantTotal = std::llround(somme);
    // The draw is over at this point: a failing insert does not lead to another code.
    r.id = refuserDoublon(QStringLiteral("Impossible de générer un code de précommande unique : trop de précommandes actives."), [&] {
        // A NULL :e leaves expire_a NULL, and such a pre-order is not touched by the sweep.
        // Otherwise the database clock sets the limit, as it does for the comparison in
        // expirerEchues.
        return cx.executer(QStringLiteral("INSERT INTO precommandes (code, magasin_id, journee_id, type_caisse, statut, "
                                          "user_id_creation, donnees_articles, montant_total, expire_a, created_at, updated_at) "
                                          "VALUES (:c, :m, :j, :t, 'en_attente', :u, :a, :mt, IF(:e IS NULL, NULL, NOW() + "
                                          "INTERVAL :e MINUTE), NOW(), NOW())"),
                           {{"c", code}, {"m", param(p.magasinId)}, {"j", param(journeeId)}, {"t", typeCaisse}, {"u", userId},
                            {"a", versJson(articles)}, {"mt", r.montantTotal},
                            {"e", p.expirationMinutes ? QVariant(*p.expirationMinutes) : QVariant()}})
            .dernierIdInsere;
    });
    // Built from the arguments, not read back: the articles are those received, and only the id
    // comes from the database.
    return r;
}

// Returns nothing for an unknown code, a pre-order no longer pending or a till without a store;
// only a blank code throws. The row is not locked, so finding it does not reserve it.
std::optional<Precommande> trouverPrecommandeParCode(ConnexionTransaction& cx, const QString& code, const QString& typeCaisse)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code de précommande est requis."));
    // Has to come before the query, which filters on the status alone and would still return an
    // overdue row.
    expirerEchues(cx);
    const auto magasin = lireMagasinPrecommande(cx);
    if (!magasin)
        return std::nullopt;
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM precommandes WHERE magasin_id = :m AND code = :c AND statut = "
                                                "'en_attente' ORDER BY id DESC LIMIT 1"),
                                 {{"m", *magasin}, {"c", c}})
                         .lignes;
    // A code made at another type of till is treated as unknown.
    if (l.isEmpty() || l.first().texte(u"type_caisse") != typeCaisse)
        return std::nullopt;
    return depuisLigne(l.first());
}

std::optional<Precommande> trouverPrecommandeParCode(BaseDonnees& base, const QString& code, const QString& typeCaisse)
{
    // Checked before the transaction opens; the inner overload checks again for those who call it
    // directly.
    if (code.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le code de précommande est requis."));
    // The lambda depends only on the arguments and changes nothing outside the database, so it can
    // be run again from the start.
    return transactionRejouable(base, [&](ConnexionTransaction& cx) { return trouverPrecommandeParCode(cx, code, typeCaisse); });
}

// Meant for the transaction that writes the sale venteId, so that the sale and the change of
// status are kept or undone together.
QList<ArticlePrecommande> marquerPrecommandeRecuperee(ConnexionTransaction& cx, qint64 precommandeId, qint64 venteId,
                                                      qint64 userId)
{
    // Of two tills picking up the same pre-order, the second waits here, then reads the new status
    // and is refused below.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM precommandes WHERE id = :i FOR UPDATE"), {{"i", precommandeId}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Précommande introuvable."));
    if (l.first().texte(u"statut") != QLatin1String("en_attente"))
        throw ErreurMetier(QStringLiteral("Cette précommande a déjà été récupérée, a expiré ou a été annulée."));
    const Precommande p = depuisLigne(l.first());
    // Looks at the mode of the pre-order's own store, as it stands at pick-up and not as it was at
    // creation.
    if (ServicePrecommandes::chargerParametresSurConnexion(cx, p.magasinId).modeStock == QLatin1String("reservation_creation"))
        mouvoirStock(cx, p.articles, 1, QStringLiteral("Annulation reservation precommande"), userId);
    cx.executer(QStringLiteral("UPDATE precommandes SET statut = 'recuperee', user_id_recuperation = :u, recuperee_a = NOW(), "
                               "vente_id = :v, updated_at = NOW() WHERE id = :i"),
                {{"u", userId}, {"v", venteId}, {"i", precommandeId}});
    // The stored copy, with the labels and prices set at creation.
    return p.articles;
}
