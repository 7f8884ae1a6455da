/*
 * Keeps pre-orders in the precommandes table, from creation under a short code to pick-up or
 * expiry. A row starts as 'en_attente' and leaves that state once, for 'recuperee' or 'expiree',
 * under a row lock. When the store's mode is "reservation_creation", creation takes the articles
 * out of stock and either way out puts them back. Creation and search both begin with the expiry
 * sweep, so overdue rows release their code and stock first. Articles travel as JSON inside the
 * row, which makes them a copy independent of later product changes.
 */
#include "till/services/precommandes_caisse.h"

#include "catalogue/services/ecriture_mouvements_stock.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "stock/services/lots_peremption.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cmath>
#include <map>

namespace {

// The database's error number for a duplicate unique key, the one failure that creer answers with
// a new code.
constexpr unsigned cleEnDouble = 1062;

// Needs the full row. Unreadable articles throw from here, before the caller has changed anything
// for that row.
Precommande versPrecommande(const Ligne& l)
{
    Precommande p;
    p.id = lireEntier(l.texte(u"id"));
    p.code = l.texte(u"code");
    p.magasinId = lireEntier(l.texte(u"magasin_id"));
    p.journeeId = entierOuNull(l.valeur(u"journee_id"));
    p.typeCaisse = l.texte(u"type_caisse");
    p.statut = l.texte(u"statut");
    p.articles = articlesPrecommandeDepuisJson(l.texte(u"donnees_articles"));
    p.montantTotal = lireEntier(l.texte(u"montant_total"));
    return p;
}

// A missing key and a JSON null both mean an article without a product.
std::optional<qint64> entierJson(const QJsonValue& v)
{
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    // A number no id can be (non-finite, beyond 64 bits) names no product.
    const double d = v.toDouble();
    // The limit sits just under 2^63 (about 9.22e18), beyond which the cast below would be
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(d);
}

} // namespace

// Written by hand because QJsonObject would sort the keys and drop the decimal of whole numbers: a
// quantity of 2 is written 2.0, 1.5 stays 1.5.
QString articlesPrecommandeVersJson(const QList<ArticlePrecommande>& articles)
{
    // Keys in a fixed order; numbers as JSON numbers.
    QStringList objets;
    for (const ArticlePrecommande& a : articles) {
        // The label is escaped by Qt inside a one-element array, whose brackets are removed when
        // it is inserted.
        const QByteArray libelle = QJsonDocument(QJsonArray{a.libelle}).toJson(QJsonDocument::Compact);
        const auto nombre = [](double v) {
            return v == std::floor(v) && std::fabs(v) < 1e15 ? QString::number(static_cast<qint64>(v)) + QStringLiteral(".0")
                                                             : QString::number(v, 'g', 15);
        };
        // One arg call with all five values replaces the markers in a single pass. Chained calls
        // would also replace a "%3" found in a label.
        objets << QStringLiteral("{\"produit_id\":%1,\"libelle\":%2,\"quantite\":%3,\"prix_unitaire\":%4,\"prix_total\":%5}")
                      .arg(a.produitId ? QString::number(*a.produitId) : QStringLiteral("null"),
                           QString::fromUtf8(libelle.mid(1, libelle.size() - 2)), nombre(a.quantite), nombre(a.prixUnitaire),
                           nombre(a.prixTotal));
    }
    return u'[' + objets.join(u',') + u']';
}

QList<ArticlePrecommande> articlesPrecommandeDepuisJson(const QString& json)
{
    QList<ArticlePrecommande> r;
    // Blank text is an empty cart, not an error; only text that holds something else than an array
    // throws.
    if (json.trimmed().isEmpty())
        return r;
    QJsonParseError erreur;
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8(), &erreur);
    if (erreur.error != QJsonParseError::NoError || !d.isArray())
        throw std::runtime_error("Articles de précommande illisibles.");
    for (const QJsonValue& v : d.array()) {
        // An element that is not an object reads as an empty one: no product, no label, zero
        // amounts.
        const QJsonObject o = v.toObject();
        ArticlePrecommande a;
        a.produitId = entierJson(o.value(QStringLiteral("produit_id")));
        const QJsonValue l = o.value(QStringLiteral("libelle"));
        // A label stored as a number is still read, as its text; null or absent gives an empty
        // label.
        a.libelle = l.isString() ? l.toString() : (l.isUndefined() || l.isNull() ? QString() : l.toVariant().toString());
        a.quantite = o.value(QStringLiteral("quantite")).toDouble();
        a.prixUnitaire = o.value(QStringLiteral("prix_unitaire")).toDouble();
        a.prixTotal = o.value(QStringLiteral("prix_total")).toDouble();
        r << a;
    }
    return r;
}

// Nothing is committed here: the sweep, the reservation and the new row stand or fall with the
// caller's transaction, which must be rolled back if this throws.
Precommande ServicePrecommandesCaisse::creer(ConnexionTransaction& cx, std::optional<qint64> journeeId,
                                             const QList<ArticlePrecommande>& articles, const QString& typeCaisse,
                                             const UtilisateurActuel& auteur)
{
    const ParametresPrecommande p = ServicePrecommandes::chargerParametresSurConnexion(cx);
    if (!p.estActivePour(typeCaisse) || !p.magasinId)
        throw ErreurMetier(QStringLiteral("Précommande désactivée pour cette caisse / ce magasin."));
    if (articles.isEmpty())
        throw ErreurMetier(QStringLiteral("Impossible de créer une précommande sans article."));
    // Before the reservation and the draw, so that overdue pre-orders have returned their stock
    // and freed their codes.
    expirerPrecommandes(cx);
    double total = 0;
    for (const ArticlePrecommande& a : articles)
        total += a.prixTotal;
    // The sum is rounded, not each article: 10.4 + 10.4 = 20.8 gives 21, where rounding first
    // would give 20.
    const qint64 arrondi = std::llround(total);
    // Outside the retry loop: inside it, each duplicate code would take the stock once more.
    if (p.modeStock == QLatin1String("reservation_creation"))
        ajusterStockPrecommande(cx, articles, QStringLiteral("Reservation precommande"), -1, &auteur, journeeId, *p.magasinId);
    const QString json = articlesPrecommandeVersJson(articles);
    // The unique key on pending codes settles two tills drawing the same code at once.
    for (int essai = 0;; ++essai) {
        const QString code = genererCode(cx, *p.magasinId, p.longueurCode);
        try {
            // The expiry is computed by the database clock, the same one the sweep compares it
            // with. Without a duration expire_a stays NULL, and the sweep leaves the row alone.
            const qint64 id =
                cx.executer(QStringLiteral("INSERT INTO precommandes (code, magasin_id, journee_id, type_caisse, statut, user_id_creation, "
                                           "donnees_articles, montant_total, expire_a, created_at, updated_at) VALUES (:c, :m, :j, :t, "
                                           "'en_attente', :u, :d, :mt, %1, NOW(), NOW())")
                                .arg(p.expirationMinutes ? QStringLiteral("DATE_ADD(NOW(), INTERVAL :e MINUTE)") : QStringLiteral("NULL")),
                            {{"c", code}, {"m", *p.magasinId}, {"j", parametre(journeeId)}, {"t", typeCaisse}, {"u", auteur.id},
                             {"d", json}, {"mt", arrondi}, {"e", p.expirationMinutes.value_or(0)}})
                    .dernierIdInsere;
            // Read back so that the caller gets the row as stored, its articles having gone
            // through the JSON.
            return versPrecommande(
                cx.executer(QStringLiteral("SELECT * FROM precommandes WHERE id = :i"), {{"i", id}}).lignes.first());
        } catch (const ErreurBaseDonnees& e) {
            // Any other database error goes straight up. Counting from 0, the duplicate is passed
            // on at the 51st attempt.
            if (e.code() != cleEnDouble || essai >= 50)
                throw;
        }
    }
}

std::optional<Precommande> ServicePrecommandesCaisse::trouverParCode(const QString& code, const QString& typeCaisse)
{
    // Refused here so that a blank entry does not open a transaction.
    if (code.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le code de précommande est requis."));
    return base_.transaction([&](ConnexionTransaction& cx) { return trouverParCodeSurConnexion(cx, code, typeCaisse); });
}

// The row found is not locked, so another till may still take it; marquerRecuperee checks the
// status again under a lock.
std::optional<Precommande> ServicePrecommandesCaisse::trouverParCodeSurConnexion(ConnexionTransaction& cx, const QString& code,
                                                                                const QString& typeCaisse)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code de précommande est requis."));
    // The query below does not look at expire_a: without this sweep an overdue pre-order would
    // still be found.
    expirerPrecommandes(cx);
    const auto magasin = lireMagasinPrecommande(cx);
    if (!magasin)
        return std::nullopt;
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM precommandes WHERE magasin_id = :m AND code = :c AND statut = 'en_attente' "
                                                "ORDER BY id DESC LIMIT 1"),
                                 {{"m", *magasin}, {"c", c}})
                         .lignes;
    // The till type is compared after the query, so a code made at another type of till gives the
    // same empty answer as an unknown code.
    if (l.isEmpty() || l.first().texte(u"type_caisse") != typeCaisse)
        return std::nullopt;
    return versPrecommande(l.first());
}

// A product since deleted and one whose tva is NULL are both passed to tauxTvaLigne as having no
// rate, together with the default.
double ServicePrecommandesCaisse::tauxTvaArticle(ConnexionTransaction& cx, const ArticlePrecommande& a, double defaut)
{
    if (!a.produitId)
        return defaut;
    const Lignes t = cx.executer(QStringLiteral("SELECT tva FROM produits WHERE id = :i"), {{"i", *a.produitId}}).lignes;
    return tauxTvaLigne(t.isEmpty() || t.first().estNul(u"tva") ? std::nullopt : std::optional(lireDecimal(t.first().texte(u"tva"))),
                        defaut);
}

// Returns the articles as stored at creation, with the prices of that day.
QList<ArticlePrecommande> ServicePrecommandesCaisse::marquerRecuperee(ConnexionTransaction& cx, qint64 precommandeId, qint64 venteId,
                                                                     const UtilisateurActuel& auteur)
{
    // The lock makes a second till wait; once the first commits, it reads 'recuperee' and is
    // refused, so the stock is given back once.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM precommandes WHERE id = :i FOR UPDATE"), {{"i", precommandeId}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Précommande introuvable."));
    if (l.first().texte(u"statut") != QLatin1String("en_attente"))
        throw ErreurMetier(QStringLiteral("Cette précommande a déjà été récupérée, a expiré ou a été annulée."));
    const Precommande p = versPrecommande(l.first());
    // Cancels the movement made by creer: 3 units taken with sign -1 return with +1. The settings
    // are those of the pre-order's own store.
    if (ServicePrecommandes::chargerParametresSurConnexion(cx, p.magasinId).modeStock == QLatin1String("reservation_creation"))
        ajusterStockPrecommande(cx, p.articles, QStringLiteral("Annulation reservation precommande"), 1, &auteur, p.journeeId, p.magasinId);
    cx.executer(QStringLiteral("UPDATE precommandes SET statut = 'recuperee', user_id_recuperation = :u, recuperee_a = NOW(), "
                               "vente_id = :v, updated_at = NOW() WHERE id = :i"),
                {{"u", auteur.id}, {"v", venteId}, {"i", precommandeId}});
    return p.articles;
}

// Returns the number of pre-orders expired. The locks last until the caller's transaction ends,
// which keeps two sweeps from returning the same stock twice.
int ServicePrecommandesCaisse::expirerPrecommandes(ConnexionTransaction& cx)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM precommandes WHERE statut = 'en_attente' AND expire_a IS NOT NULL AND "
                                                "expire_a < NOW() ORDER BY id FOR UPDATE"))
                         .lignes;
    for (const Ligne& r : l) {
        const Precommande p = versPrecommande(r);
        // The store's mode now decides the give-back.
        if (ServicePrecommandes::chargerParametresSurConnexion(cx, p.magasinId).modeStock == QLatin1String("reservation_creation"))
            ajusterStockPrecommande(cx, p.articles, QStringLiteral("Annulation reservation precommande"), 1, nullptr, p.journeeId, p.magasinId);
        cx.executer(QStringLiteral("UPDATE precommandes SET statut = 'expiree', updated_at = NOW() WHERE id = :i"), {{"i", p.id}});
    }
    return int(l.size());
}

// With a length of 4 the draw runs from 1 to 9999, as the upper bound is excluded, and 42 becomes
// "0042". A code of zeros alone is not drawn. Lengths outside 1 to 9 are brought back into that
// range.
QString ServicePrecommandesCaisse::genererCode(ConnexionTransaction& cx, qint64 magasinId, int longueur)
{
    const int n = std::clamp(longueur, 1, 9);
    const qint64 max = static_cast<qint64>(std::pow(10, n));
    for (int i = 0; i < 50; ++i) {
        const QString code = QString::number(QRandomGenerator::system()->bounded(qint64(1), max)).rightJustified(n, u'0');
        // Only pending rows of the same store block a code; those picked up or expired leave it
        // free again.
        if (cx.executer(QStringLiteral("SELECT id FROM precommandes WHERE magasin_id = :m AND code = :c AND statut = 'en_attente' LIMIT 1"),
                        {{"m", magasinId}, {"c", code}})
                .lignes.isEmpty())
            return code;
    }
    throw ErreurMetier(QStringLiteral("Impossible de générer un code de précommande unique : trop de précommandes actives."));
}

// Does nothing when stock management is off or when no article names a product.
void ServicePrecommandesCaisse::ajusterStockPrecommande(ConnexionTransaction& cx, const QList<ArticlePrecommande>& articles,
                                                        const QString& libelle, int signe, const UtilisateurActuel* auteur,
                                                        std::optional<qint64> journeeId, qint64 magasinId)
{
    if (!lireGestionStockMagasin(cx))
        return;
    // Products locked one at a time in ascending id.
    std::map<qint64, QList<const ArticlePrecommande*>> parProduit;
    for (const ArticlePrecommande& a : articles)
        if (a.produitId)
            parProduit[*a.produitId] << &a;
    if (parProduit.empty())
        return;
    const Lignes s = cx.executer(QStringLiteral("SELECT code FROM societes LIMIT 1")).lignes;
    const QString societe = s.isEmpty() || s.first().estNul(u"code") ? CodesSocieteMagasin{}.codeSociete : s.first().texte(u"code");
    const Lignes m = cx.executer(QStringLiteral("SELECT codeMagasin FROM magasins WHERE id = :m"), {{"m", magasinId}}).lignes;
    const QString magasin = m.isEmpty() || m.first().estNul(u"codeMagasin") ? CodesSocieteMagasin{}.codeMagasin : m.first().texte(u"codeMagasin");
    for (const auto& [produitId, liste] : parProduit) {
        // Locked before reading, so that no other sale changes the stock between this read and the
        // update.
        const Lignes p = cx.executer(QStringLiteral("SELECT quantitestock, cmup FROM produits WHERE id = :i FOR UPDATE"), {{"i", produitId}})
                             .lignes;
        // A product deleted since is skipped; the other articles still move.
        if (p.isEmpty())
            continue;
        double stock = lireDecimal(p.first().texte(u"quantitestock"));
        const double cmup = std::round(lireDecimal(p.first().texte(u"cmup")));
        // One movement per article, even for the same product: from a stock of 10, lines of 2 and
        // 3 with sign -1 record 10 to 8, then 8 to 5.
        for (const ArticlePrecommande* a : liste) {
            const double mouvement = a->quantite * signe;
            const double apres = stock + mouvement;
            cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :q, updated_at = NOW() WHERE id = :i"),
                        {{"q", apres}, {"i", produitId}});
            enregistrerMouvementStock(cx, libelle, produitId,
                                      {societe, magasin, QString(), auteur ? auteur->id : 0, cmup, journeeId.value_or(0), std::nullopt, QString()},
                                      stock, apres, mouvement);
            // Without this the next line would start from the stock first read and overwrite this
            // movement.
            stock = apres;
        }
    }
}
