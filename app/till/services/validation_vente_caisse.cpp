#include "till/services/validation_vente_caisse.h"

#include "stock/services/lots_peremption.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/session/verrou_session.h"
#include "settings/formater_quantite.h"
#include "till/services/moteur_prix.h"
#include "till/services/stock_caisse.h"
#include "till/services/statut_table.h"
#include "till/services/totaux_jours_ventes.h"
#include "core/session/acteur.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

double decimal(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

std::optional<qint64> idOuNul(const Ligne& l, QStringView c)
{
    if (l.estNul(c) || lireEntier(l.texte(c)) == 0)
        return std::nullopt;
    return lireEntier(l.texte(c));
}

bool estNombre(const QString& t)
{
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

bool estAutrePaiement(const LignePaiement& p)
{
    return p.moyen != QStringLiteral("Espèce") && p.moyen != QStringLiteral("Espèce (reste)");
}

// Payment checks of one mode; fills cash, change and amount paid.
void verifierPaiement(ContexteValidation& c)
{
    const QString& texte = c.montantTexte;
    c.montantEspece = estNombre(texte) ? texte.toDouble() : 0;
    c.monnaie = c.montantEspece - c.totalNet;
    double autres = 0;
    for (const LignePaiement& p : c.paiements)
        if (estAutrePaiement(p))
            autres += p.montant;
    c.montantPaye = c.montantEspece + autres;
    if (c.mode == QLatin1String("Espece")) {
        if (!estNombre(texte))
            throw ErreurMetier(QStringLiteral("Montant invalide !"));
        if (c.montantEspece < 0)
            throw ErreurMetier(QStringLiteral("Le montant ne peut pas être négatif !"));
        if (c.montantEspece > 1000000000.0)
            throw ErreurMetier(QStringLiteral("Montant trop élevé !"));
        static const QRegularExpression format(QStringLiteral("^\\d+(\\.\\d{1,2})?$"));
        if (!format.match(texte).hasMatch())
            throw ErreurMetier(QStringLiteral("Format invalide (2 décimales max)"));
        if (c.montantEspece < c.totalNet)
            throw ErreurMetier(QStringLiteral("Le montant saisi est inférieur au total !"));
    } else if (c.mode.contains(QLatin1String("Electronique"))) {
        const double reste = c.totalNet - autres;
        if (reste > 0) {
            if (c.montantEspece < reste)
                throw ErreurMetier(QStringLiteral("L'espèce saisie (%1 %2) est insuffisante. Reste à payer : %3 %2 !")
                                       .arg(formaterMontant(c.montantEspece), c.symbole, formaterMontant(reste)));
            c.monnaie = c.montantEspece - reste;
        } else {
            c.montantEspece = 0;
            c.monnaie = 0;
        }
    } else if (c.mode == QLatin1String("Credit")) {
        c.montantEspece = 0;
        c.monnaie = 0;
    }
}

void fixerRemise(ContexteValidation& c, double total, double remise)
{
    double r = remise < 0 ? 0 : (remise > total ? total : arrondirCentimes(remise));
    c.remise = r;
    c.totalNet = arrondirCentimes(total - r);
}

// ":p0,:p1,..." with their values.
QString parametresListe(const QList<QVariant>& valeurs, QVariantMap& p)
{
    QStringList places;
    for (const QVariant& v : valeurs) {
        const QString nom = QStringLiteral("p%1").arg(p.size());
        places << u':' + nom;
        p.insert(nom, v);
    }
    return places.join(u',');
}

// The till's wording of a shortage, before the locks and under them alike.
QString manqueStock(const Ligne& produit, double demande, double disponible)
{
    return QStringLiteral("%1 : %2 (Disponible: %3, Demandé: %4)")
        .arg(estPanier(produit) ? QStringLiteral("Stock Panier insuffisant") : QStringLiteral("Stock insuffisant"),
             produit.texte(u"libelle"), formaterQuantite(disponible), formaterQuantite(demande));
}

struct StocksVerrouilles {
    QHash<qint64, Ligne> produits; // sold products and components, read under lock
    QHash<QString, double> paniers; // basket stock by barcode, read under lock
};

// The baskets among the sold products, locked in barcode order after the products (same order on every till).
void verrouillerPaniers(ConnexionTransaction& cx, StocksVerrouilles& s, const Lignes& vendues)
{
    QStringList codes;
    for (const Ligne& d : vendues) {
        const auto p = s.produits.constFind(lireEntier(d.texte(u"produit_id")));
        if (p != s.produits.cend() && estPanier(*p) && !codes.contains(p->texte(u"codebarre")))
            codes << p->texte(u"codebarre");
    }
    if (codes.isEmpty())
        return;
    codes.sort();
    QList<QVariant> valeurs(codes.cbegin(), codes.cend());
    QVariantMap pb;
    for (const Ligne& b : cx.executer(QStringLiteral("SELECT codebarre, quantite_stock FROM paniers WHERE codebarre IN (%1) "
                                                     "ORDER BY codebarre FOR UPDATE")
                                          .arg(parametresListe(valeurs, pb)),
                                      pb)
                              .lignes)
        s.paniers.insert(b.texte(u"codebarre"), lireDecimal(b.texte(u"quantite_stock")));
}

// What the sale needs against the locked stock, line by line as the decrements will take it.
QStringList manquesSousVerrou(ConnexionTransaction& cx, const StocksVerrouilles& s, const Lignes& vendues, bool magasin)
{
    QHash<qint64, double> besoin;
    QList<qint64> ordre;
    QHash<qint64, double> portions;
    QStringList manquesComposes;
    QHash<qint64, Ligne> horsVerrou; // a component below the locked ones
    const auto demander = [&](qint64 id, double q) {
        if (!besoin.contains(id))
            ordre << id;
        besoin[id] += q;
    };
    for (const Ligne& d : vendues) {
        const qint64 id = lireEntier(d.texte(u"produit_id"));
        if (!s.produits.contains(id))
            continue;
        const Ligne& p = s.produits[id];
        const double q = decimal(d.texte(u"quantiteVendue"));
        // A dish or menu is checked whatever its own switch: its stock is its portions' or its components'.
        if (estPlatOuMenu(p)) {
            if (!magasin)
                continue;
            const SortieCompose sortie = sortieCompose(cx, p, q, &portions);
            manquesComposes << sortie.manques;
            for (const PriseCompose& k : sortie.prises)
                if (!k.portions) {
                    const qint64 c = lireEntier(k.produit.texte(u"id"));
                    if (!s.produits.contains(c))
                        horsVerrou.insert(c, k.produit);
                    demander(c, k.quantite);
                }
            continue;
        }
        if (!gestionStockEffective(p, magasin))
            continue;
        const double coef = decimal(d.texte(u"coefficient_conversion_applique"));
        demander(id, q * (coef == 0 ? 1 : coef));
    }
    QStringList manques = manquesComposes;
    for (const qint64 id : ordre) {
        const Ligne p = s.produits.value(id, horsVerrou.value(id));
        const bool panier = estPanier(p);
        const double stock = panier && s.paniers.contains(p.texte(u"codebarre")) ? s.paniers.value(p.texte(u"codebarre"))
                                                                                 : stockDisponibleProduit(cx, p);
        if (besoin[id] > stock + 1e-9)
            manques << manqueStock(p, besoin[id], stock);
    }
    return manques;
}

} // namespace

ErreurPrixModifies::ErreurPrixModifies(QList<PrixModifie> l)
    : std::runtime_error(QStringLiteral("Le tarif de %1 article(s) a changé depuis leur ajout au panier.")
                             .arg(l.size())
                             .toStdString()),
      lignes(std::move(l))
{
}

QString ErreurPrixModifies::message() const { return QString::fromStdString(what()); }

double ServiceValidationVenteCaisse::tauxTvaDefaut(const Ligne& l)
{
    if (l.estNul(u"taux") || !estNombre(l.texte(u"taux").trimmed()))
        return 18;
    return l.texte(u"taux").trimmed().toDouble();
}

QString ServiceValidationVenteCaisse::detailsPaiement(const QList<LignePaiement>& paiements)
{
    if (paiements.isEmpty())
        return {};
    QStringList objets;
    for (const LignePaiement& p : paiements) {
        QString montant = QString::number(p.montant, 'g', QLocale::FloatingPointShortest);
        if (!montant.contains(u'.') && !montant.contains(u'e'))
            montant += QStringLiteral(".0");
        objets << QStringLiteral("{\"moyen\":%1,\"montant\":%2}")
                      .arg(QString::fromUtf8(QJsonDocument(QJsonArray{p.moyen}).toJson(QJsonDocument::Compact)).mid(1).chopped(1),
                           montant);
    }
    return QStringLiteral("{\"paiements\":[") + objets.join(u',') + QStringLiteral("]}");
}

ResultatValidation ServiceValidationVenteCaisse::validerVente(std::optional<qint64> clientId, const QString& montantSaisi,
                                                              const QString& mode, const QList<LignePaiement>& paiements,
                                                              qint64 userId, const OptionsValidation& options)
{
    exigerActeur(userId);
    if (options.typeCaisse == QLatin1String("resto")) {
        exigerDroit(QStringLiteral("restaurants.caisse"));
    } else {
        const UtilisateurActuel u = exigerDroit(QStringLiteral("caisse.operation"));
        // The till offers payment by electronic means to holders of ventes.paiement_multiple only.
        if ((mode == QLatin1String("Electronique") || std::any_of(paiements.begin(), paiements.end(), estAutrePaiement))
            && !aLeDroit(u, QStringLiteral("ventes.paiement_multiple")))
            refuserDroit();
    }
    ContexteValidation c;
    c.clientId = clientId;
    c.mode = mode;
    c.paiements = paiements;
    c.userId = userId;
    c.typeCaisse = options.typeCaisse == QLatin1String("resto") ? QStringLiteral("resto") : QStringLiteral("caisse");
    c.tableLignes = options.tableLignes == QLatin1String("caisse_resto_temps") ? QStringLiteral("caisse_resto_temps")
                                                                               : QStringLiteral("ventedetailtemps");
    const bool resto = c.typeCaisse == QLatin1String("resto");
    c.tableComplements = resto ? QStringLiteral("caisse_resto_temp_complements") : QStringLiteral("ventedetailtemp_complements");
    c.colonneLien = resto ? QStringLiteral("caisse_resto_temps_id") : QStringLiteral("ventedetailtemp_id");
    c.montantTexte = QString(montantSaisi).replace(u',', u'.').trimmed();
    if (c.montantTexte.isEmpty())
        c.montantTexte = QStringLiteral("0");

    // The posting currency, the open sale with whether it holds engine-priced lines and the first complement switched
    // off since, in one read.
    const Lignes v = base_.requete(
        QStringLiteral("SELECT dv.t AS dv_t, dv.id AS dv_id, dv.tauxConversion AS dv_taux, v.id, v.totalVente, EXISTS (SELECT 1 "
                       "FROM `%1` d WHERE d.vente_id = v.id AND d.statut = 'encours' AND d.hash_resolution IS NOT NULL) AS "
                       "a_pricer, (SELECT x.libelle_fige FROM `%2` x JOIN complements c ON c.id = x.complement_id JOIN `%1` d ON "
                       "d.id = x.`%3` WHERE d.vente_id = v.id AND d.statut = 'encours' AND c.actif = 0 LIMIT 1) AS desactive FROM "
                       "(%4) dv LEFT JOIN ventes v ON v.user_id = :u AND v.type_caisse = :t AND v.statut = 'encours' AND "
                       "v.deleted_at IS NULL LIMIT 1")
            .arg(c.tableLignes, c.tableComplements, c.colonneLien, ServiceValidationVente::requeteDeviseActive()),
        {{"u", userId}, {"t", c.typeCaisse}});
    const auto devise = ServiceValidationVente::deviseDepuis(v.first(), u"dv_t", u"dv_id", u"dv_taux");
    c.deviseId = devise ? std::optional(devise->id) : std::nullopt;
    c.symbole = devise ? devise->symbole : QStringLiteral("FCFA");
    if (v.first().estNul(u"id"))
        throw ErreurMetier(QStringLiteral("Aucune vente en cours trouvée !"));
    c.venteId = lireEntier(v.first().texte(u"id"));
    fixerRemise(c, decimal(v.first().texte(u"totalVente")), options.remise);

    const Lignes pricees =
        v.first().texte(u"a_pricer") != QLatin1String("1")
            ? Lignes()
            : base_.requete(QStringLiteral("SELECT d.id, d.produit_id, d.unite_vente_id, d.contexte_vente_id, "
                                           "d.categorie_tarifaire_client_id, d.hash_resolution, d.prixUnitaire, p.libelle, "
                                           "p.prixdeventettc, p.categorie_id, (SELECT id FROM magasins ORDER BY id LIMIT 1) AS "
                                           "x_magasin FROM `%1` d JOIN produits p ON p.id = d.produit_id WHERE d.vente_id = :v AND "
                                           "d.statut = 'encours' AND d.hash_resolution IS NOT NULL")
                                .arg(c.tableLignes),
                            {{"v", c.venteId}});
    if (!pricees.isEmpty()) {
        if (options.conserverPrix) {
            base_.transaction([&](ConnexionTransaction& cx) {
                for (const Ligne& l : pricees) {
                    OptionsAudit o;
                    o.typeModele = c.tableLignes;
                    o.idModele = lireEntier(l.texte(u"id"));
                    o.avant = {{"prixUnitaire", l.texte(u"prixUnitaire")}};
                    o.motif = QStringLiteral("Caissier a choisi de conserver le prix affiché au client malgré un changement "
                                             "de tarif détecté à la validation");
                    journaliserAudit(cx, QStringLiteral("prix_conserve_malgre_changement_tarif"), QStringLiteral("moteur_prix"),
                                     userId, o);
                }
            });
        } else {
            // The first store and each line's product (price, category) came with the lines.
            const std::optional<qint64> magasin =
                pricees.first().estNul(u"x_magasin") ? std::nullopt : std::optional(lireEntier(pricees.first().texte(u"x_magasin")));
            MoteurPrix moteur(requeteViaBaseDonnees(base_));
            // Every line's units and rules in two reads.
            QList<qint64> produits;
            QList<qint64> unites;
            for (const Ligne& l : pricees) {
                produits << lireEntier(l.texte(u"produit_id"));
                if (const auto u = idOuNul(l, u"unite_vente_id"))
                    unites << *u;
            }
            moteur.precharger(produits, unites, 1);
            QList<PrixModifie> changes;
            for (const Ligne& l : pricees) {
                const ResolutionPrix r =
                    moteur.resoudre(lireEntier(l.texte(u"produit_id")), idOuNul(l, u"categorie_tarifaire_client_id"),
                                    idOuNul(l, u"contexte_vente_id"), magasin, idOuNul(l, u"unite_vente_id"), 1, &l);
                if (r.hashResolution != l.texte(u"hash_resolution"))
                    changes.append({l.texte(u"libelle"), decimal(l.texte(u"prixUnitaire")), r.prix});
            }
            if (!changes.isEmpty())
                throw ErreurPrixModifies(changes);
        }
    }

    if (!v.first().estNul(u"desactive"))
        throw ErreurMetier(QStringLiteral("Le complément « %1 » a été désactivé pendant que la vente était en cours : "
                                          "retirez-le du panier puis réessayez.")
                               .arg(v.first().texte(u"desactive")));

    verifierPaiement(c);

    try {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) { return enregistrerValidationVente(cx, c); });
    } catch (const ErreurMetier&) {
        throw;
    } catch (const std::exception& e) {
        throw ErreurMetier(QStringLiteral("Erreur lors de la validation de la vente : aucune donnée n'a été modifiée. (%1)")
                               .arg(QString::fromUtf8(e.what())));
    }
}

QList<QString> ServiceValidationVenteCaisse::verifierStockAvantValidation(ConnexionTransaction& cx, const Lignes& l,
                                                                          bool magasin)
{
    QList<QString> messages;
    for (const Ligne& r : l) {
        if (estPlatOuMenu(r)) {
            const DisponibiliteComposition d =
                verifierDisponibiliteComposition(cx, r, magasin, decimal(r.texte(u"quantiteVendue")), manqueStock);
            if (!d.disponible)
                messages << d.message;
            continue;
        }
        // A service, bread baked on site: sold without stock.
        if (!gestionStockEffective(r, magasin))
            continue;
        double coef = decimal(r.texte(u"coef_ligne"));
        if (coef == 0)
            coef = 1;
        const double q = decimal(r.texte(u"quantiteVendue")) * coef;
        const double stock = stockDisponibleProduit(cx, r);
        if (q > stock)
            messages << manqueStock(r, q, stock);
    }
    return messages;
}

ResultatValidation ServiceValidationVenteCaisse::enregistrerValidationVente(ConnexionTransaction& cx,
                                                                            const ContexteValidation& c0)
{
    ContexteValidation c = c0;
    // In one read: the codes and settings of the sale, the store's stock switch and the session's lock, each product
    // line with its product beside them (none: one row of codes alone); with it the posting's settings and year.
    QList<std::pair<QString, QVariantMap>> premiers{{QStringLiteral("SELECT c.*, d.quantiteVendue, d.coefficient_conversion_applique AS coef_ligne, p.* "
                                                 "FROM (SELECT (SELECT code FROM societes LIMIT 1) AS s, "
                                                 "(SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1) AS m, "
                                                 "(SELECT id FROM journees WHERE statut = 'Ouvert' LIMIT 1) AS j, "
                                                 "COALESCE((SELECT id FROM magasins WHERE statut = 'ac' ORDER BY id LIMIT 1), "
                                                 "(SELECT id FROM magasins ORDER BY id LIMIT 1)) AS mag, "
                                                 "(SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' "
                                                 "LIMIT 1) AS taux, (SELECT gestionStock FROM magasins ORDER BY statut = 'ac' "
                                                 "DESC, id LIMIT 1) AS gestion, (SELECT actif FROM parametres_fidelite ORDER BY "
                                                 "id LIMIT 1) AS fidelite, DATE_FORMAT(NOW(), '%d%m%Y') AS d, %1) c LEFT JOIN "
                                                 "(`%2` d JOIN produits p ON p.id = d.produit_id) ON d.vente_id = :v AND d.statut = "
                                                 "'encours' AND d.promotion_reduction = 0 AND d.produit_id IS NOT NULL")
                                      .arg(colonnesSessionVerrouillee(), c.tableLignes),
                                  {{"vs_u", c.userId}, {"v", c.venteId}}}};
    premiers.append(instructionsContexteComptable());
    const QList<ResultatRequete> lusPremiers = cx.executerEnSuite(premiers);
    const Lignes& lu = lusPremiers.first().lignes;
    const QList<ResultatRequete> lusContexte = lusPremiers.mid(1);
    const Lignes codes{lu.first()};
    Lignes produitsVendus;
    for (const Ligne& l : lu)
        if (!l.estNul(u"id"))
            produitsVendus << l;
    // First the stock as the cart sees it, before any lock.
    const bool magasin = codes.first().estNul(u"gestion") || codes.first().texte(u"gestion") == u"1";
    if (const QList<QString> manques = verifierStockAvantValidation(cx, produitsVendus, magasin); !manques.isEmpty())
        throw ErreurMetier(QStringLiteral("Impossible de valider la vente :\n") + manques.join(u'\n'));
    refuserSiSessionVerrouillee(codes.first());
    const QString codeSociete = codes.first().estNul(u"s") ? CodesSocieteMagasin{}.codeSociete : codes.first().texte(u"s");
    const QString codeMagasin = codes.first().estNul(u"m") ? CodesSocieteMagasin{}.codeMagasin : codes.first().texte(u"m");
    // Held until the commit: a closing waits for this sale and counts it. The lock is on the session's row, which
    // the closing locks first (a lock on the seller's index entry only held the closing at its last write, after
    // its sums), and the status is read again under it.
    // Then the sale is locked, its total re-read and the payment checked again on it; then its lines are read.
    // These go in one message, run in this order, with the lines' numbers and the sold dishes' components.
    const QList<ResultatRequete> lus = cx.executerEnSuite(
        {{QStringLiteral("SELECT id FROM sessionventes WHERE id = (SELECT id FROM sessionventes WHERE vendeur = :v AND "
                         "type_caisse = :t AND statut = 'Ouvert' LIMIT 1) AND statut = 'Ouvert' LOCK IN SHARE MODE"),
          {{"v", QString::number(c.userId)}, {"t", c.typeCaisse}}},
         {QStringLiteral("SELECT id, totalVente, session_id FROM ventes WHERE id = :v AND statut = 'encours' AND deleted_at IS NULL "
                         "FOR UPDATE"),
          {{"v", c.venteId}}},
         {QStringLiteral("SELECT d.*, p.tva AS tva_produit, EXISTS (SELECT 1 FROM `%2` x WHERE x.`%3` IN (SELECT id FROM `%1` WHERE "
                         "vente_id = :v)) AS x_complements FROM `%1` d LEFT JOIN produits p ON p.id = d.produit_id WHERE "
                         "d.vente_id = :v AND d.statut = 'encours' ORDER BY d.id")
              .arg(c.tableLignes, c.tableComplements, c.colonneLien),
          {{"v", c.venteId}}},
         // The lines' numbers, as many as the lines just read; then the components of the sold dishes and menus.
         instructionReserverNumeros(codeMagasin, QStringLiteral("VTD"), QStringLiteral("ventedetails"),
                                    QStringLiteral("(SELECT COUNT(*) FROM `%1` WHERE vente_id = :v AND statut = 'encours')")
                                        .arg(c.tableLignes),
                                    {{"v", c.venteId}}),
         {QStringLiteral("SELECT co.enfant_id AS id FROM compositions co WHERE co.parent_id IN (SELECT produit_id FROM `%1` WHERE "
                         "vente_id = :v AND statut = 'encours') UNION SELECT co2.enfant_id FROM compositions co JOIN produits e ON "
                         "e.id = co.enfant_id AND TRIM(e.type_produit) IN ('Plat', 'Menu') JOIN compositions co2 ON co2.parent_id "
                         "= e.id WHERE co.parent_id IN (SELECT produit_id FROM `%1` WHERE vente_id = :v AND statut = 'encours')")
              .arg(c.tableLignes),
          {{"v", c.venteId}}}});
    const Lignes& session = lus[0].lignes;
    const std::optional<qint64> sessionId = session.isEmpty() || session.first().estNul(u"id")
                                                ? std::nullopt
                                                : std::optional<qint64>(lireEntier(session.first().texte(u"id")));
    const auto journeeId = idOuNul(codes.first(), u"j");

    const Lignes& v = lus[1].lignes;
    if (v.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune vente en cours trouvée !"));
    if (!sessionId && !v.first().estNul(u"session_id"))
        throw ErreurMetier(QStringLiteral("La session de caisse de cette vente a été fermée : ouvrez une session pour la valider."));
    fixerRemise(c, decimal(v.first().texte(u"totalVente")), c0.remise);
    verifierPaiement(c);

    const double tauxDefaut = tauxTvaDefaut(codes.first());
    double htComplements = 0;
    // With whether any line of the sale has complements, which are then read.
    const Lignes& lignes = lus[2].lignes;
    QHash<QString, Lignes> complementsParLigne;
    if (lignes.isEmpty() || lignes.first().texte(u"x_complements") == QLatin1String("1"))
        for (const Ligne& x : cx.executer(QStringLiteral("SELECT * FROM `%1` WHERE `%2` IN (SELECT id FROM `%3` WHERE vente_id = :v) "
                                                         "ORDER BY id")
                                              .arg(c.tableComplements, c.colonneLien, c.tableLignes),
                                          {{"v", c.venteId}})
                                  .lignes)
            complementsParLigne[x.texte(c.colonneLien)] << x;
    const qint64 premierNumero = lignes.isEmpty() ? 0
                                                  : premierNumeroReserve(cx, lus[3], codeMagasin, QStringLiteral("VTD"),
                                                                         QStringLiteral("ventedetails"), lignes.size());
    static const char* const colonnesTexte[] = {"produit_id", "categorie_id", "session_id", "journee_id", "magasin_id", "marge",
                                                "numvente", "promotion_id", "prix_original", "remise_negociee",
                                                "type_negociation", "contexte_vente_id", "unite_vente_id",
                                                "coefficient_conversion_applique", "regle_prix_appliquee_id",
                                                "surcharge_contexte_appliquee_id", "categorie_tarifaire_client_id", "type_produit"};
    static const char* const colonnesZero[] = {"tauxMarge", "cmup", "promotion_offerte", "promotion_reduction", "promotion_prix_fixe",
                                               "est_negocie"};
    QStringList valeurs;
    QVariantMap p;
    // Writes that need no answer, sent with the next statement that does.
    QList<std::pair<QString, QVariantMap>> suite;
    QHash<QString, const Lignes*> complementsParNumero;
    for (int i = 0; i < lignes.size(); ++i) {
        const Ligne& d = lignes[i];
        const QString numero = QStringLiteral("VTD") + QString::number(premierNumero + i).rightJustified(8, u'0');
        const auto trouve = complementsParLigne.constFind(d.texte(u"id"));
        double montantComp = 0;
        if (trouve != complementsParLigne.cend()) {
            complementsParNumero.insert(numero, &*trouve);
            for (const Ligne& x : *trouve)
                montantComp += decimal(x.texte(u"prix_fige")) * decimal(x.texte(u"quantite"));
        }
        const bool produit = !d.estNul(u"produit_id");
        double taux = tauxDefaut;
        if (produit && !d.estNul(u"tva_produit"))
            taux = decimal(d.texte(u"tva_produit"));
        if (montantComp > 0) {
            double tauxComp = tauxDefaut;
            if (produit && decimal(d.texte(u"tva_produit")) > 0)
                tauxComp = decimal(d.texte(u"tva_produit"));
            const double ht = tauxComp > 0 ? montantComp / (1 + tauxComp / 100) : montantComp;
            htComplements += ht;
        }
        const double q = decimal(d.texte(u"quantiteVendue"));
        const double pu = d.estNul(u"prixVenteTTC") ? decimal(d.texte(u"prixUnitaire")) : decimal(d.texte(u"prixVenteTTC"));
        const double ht = d.estNul(u"prixVenteHT") ? (taux > 0 ? pu / (1 + taux / 100) : pu) : decimal(d.texte(u"prixVenteHT"));
        const double tva = d.estNul(u"valeurTVA") ? (pu - ht) * q : decimal(d.texte(u"valeurTVA"));
        const QString s = QStringLiteral("_%1").arg(i);
        const auto lier = [&](const QString& nom, const QVariant& v) {
            p.insert(nom + s, v);
            return u':' + nom + s;
        };
        QStringList l{lier(QStringLiteral("n"), numero), QStringLiteral(":v"), QStringLiteral(":u"), lier(QStringLiteral("q"), q),
                      lier(QStringLiteral("pu"), pu), lier(QStringLiteral("pu"), pu), lier(QStringLiteral("ht"), ht),
                      lier(QStringLiteral("tva"), tva), lier(QStringLiteral("tot"), q * pu + montantComp),
                      QStringLiteral(":cs"), QStringLiteral(":cm"),
                      lier(QStringLiteral("mc"), montantComp > 0 ? QVariant(montantComp) : QVariant()),
                      QStringLiteral("'valide'")};
        for (const char* col : colonnesTexte) {
            const QString nom = QString::fromLatin1(col);
            l << lier(nom, d.estNul(nom) ? QVariant() : QVariant(d.texte(nom)));
        }
        for (const char* col : colonnesZero) {
            const QString nom = QString::fromLatin1(col);
            l << lier(nom, d.estNul(nom) ? QVariant(0) : QVariant(d.texte(nom)));
        }
        valeurs << u'(' + l.join(u", ") + QStringLiteral(", NOW(), NOW(), NOW(), NOW())");
    }
    if (!valeurs.isEmpty()) {
        p.insert(QStringLiteral("v"), c.venteId);
        p.insert(QStringLiteral("u"), c.userId);
        p.insert(QStringLiteral("cs"), codeSociete);
        p.insert(QStringLiteral("cm"), codeMagasin);
        suite.append({QStringLiteral("INSERT INTO ventedetails (numero, vente_id, user_id, quantiteVendue, prixUnitaire, prixVenteTTC, "
                                   "prixVenteHT, valeurTVA, totalGeneral, code_societe, code_magasin, montant_complements, statut, "
                                   "produit_id, categorie_id, session_id, journee_id, magasin_id, marge, numvente, promotion_id, "
                                   "prix_original, remise_negociee, type_negociation, contexte_vente_id, unite_vente_id, "
                                   "coefficient_conversion_applique, regle_prix_appliquee_id, surcharge_contexte_appliquee_id, "
                                   "categorie_tarifaire_client_id, type_produit, tauxMarge, cmup, promotion_offerte, "
                                   "promotion_reduction, promotion_prix_fixe, est_negocie, dateValidation, dateCreation, created_at, "
                                   "updated_at) VALUES ")
                          + valeurs.join(u", "),
                      p});
    }
    // The complements follow their line, found again by its number.
    if (!complementsParNumero.isEmpty()) {
        suite.append({QStringLiteral("SELECT id, numero FROM ventedetails WHERE vente_id = :v ORDER BY id"), {{"v", c.venteId}}});
        const Lignes numeros = cx.executerEnSuite(suite).last().lignes;
        suite.clear();
        for (const Ligne& l : numeros) {
            const Lignes* comps = complementsParNumero.value(l.texte(u"numero"));
            if (!comps)
                continue;
            for (const Ligne& x : *comps)
                cx.executer(QStringLiteral("INSERT INTO vente_detail_complements (vente_detail_id, complement_id, libelle_fige, "
                                           "prix_fige, quantite, stock_traite, created_at, updated_at) VALUES (:d, :c, :l, :p, :q, "
                                           "0, NOW(), NOW())"),
                            {{"d", lireEntier(l.texte(u"id"))},
                             {"c", x.estNul(u"complement_id") ? QVariant() : QVariant(x.texte(u"complement_id"))},
                             {"l", x.texte(u"libelle_fige")}, {"p", decimal(x.texte(u"prix_fige"))},
                             {"q", decimal(x.texte(u"quantite"))}});
        }
    }
    if (!complementsParLigne.isEmpty())
        suite.append({QStringLiteral("DELETE FROM `%1` WHERE `%2` IN (SELECT id FROM `%3` WHERE vente_id = :v)")
                          .arg(c.tableComplements, c.colonneLien, c.tableLignes),
                      {{"v", c.venteId}}});
    suite.append({QStringLiteral("DELETE FROM `%1` WHERE vente_id = :v").arg(c.tableLignes), {{"v", c.venteId}}});

    // The session's guard, which its closing writes too: on a cluster a closing on another node conflicts with
    // this sale (the share lock above holds it on this node only).
    if (sessionId)
        suite.append(instructionGarde(QStringLiteral("sessionventes"), QString::number(*sessionId)));
    // The sale's lines as written, for the totals here and the lots and the stock below.
    suite.append({QStringLiteral("SELECT d.*, COUNT(*) OVER () AS s_n, SUM(d.totalGeneral) OVER () AS s_ttc, "
                                 "SUM(d.prixVenteHT * d.quantiteVendue) OVER () AS s_ht FROM ventedetails d "
                                 "WHERE d.vente_id = :v ORDER BY d.id"),
                  {{"v", c.venteId}}});
    const QList<ResultatRequete> resultats = cx.executerEnSuite(suite);
    if (sessionId && resultats.at(resultats.size() - 2).lignesAffectees == 0)
        ecrireGarde(cx, QStringLiteral("sessionventes"), *sessionId);
    const Lignes ecrites = resultats.last().lignes;
    const Ligne t = ecrites.isEmpty() ? Ligne() : ecrites.first();
    const bool resto = c.typeCaisse == QLatin1String("resto");
    const double ttcLignes = decimal(t.texte(u"s_ttc"));
    const double total = resto || lireEntier(t.texte(u"s_n")) == 0 ? c.totalNet : ttcLignes;
    // A discount on the whole order lowers its before-tax part in proportion; the tax is what is left, to the cent.
    double ht = decimal(t.texte(u"s_ht")) + htComplements;
    if (ttcLignes > 0 && total != ttcLignes)
        ht = ht * total / ttcLignes;
    const double tvaVente = arrondirCentimes(arrondirCentimes(total) - arrondirCentimes(ht));
    const QString date = codes.first().texte(u"d");
    const QString ticket = (resto ? QStringLiteral("R") : QString()) + date + u'/' + QString::number(c.venteId);
    const auto magasinId = idOuNul(codes.first(), u"mag");
    const QString details = detailsPaiement(c.paiements);
    // The customer's code read in the update itself.
    const std::pair<QString, QVariantMap> majVente{QStringLiteral("UPDATE ventes SET espece = :e, monnaie = :mo, client_id = :cl, codeClient = (SELECT "
                               "NULLIF(codeClient, '') FROM clients WHERE id = :cl), nom_client = NULL, "
                               "typeVente = IF(:resto, COALESCE(typeVente, 'emporter'), 'nor'), "
                               "remise = IF(:resto, :remise, remise), journee_id = :j, session_id = :s, numTicket = :tk, "
                               "modePaiement = :mode, statut = 'valide', dateValidation = NOW(), dateCreation = NOW(), "
                               "updated_at = NOW(), magasin_id = :mag, montant_paye = :mp, statut_paiement = :sp, "
                               "devise_paiement_id = NULL, montant_devise_paiement = NULL, taux_devise_paiement = NULL, "
                               "details_paiement = :dp, totalVente = :ttc, montantHT = :ht, tva = :tva WHERE id = :id"),
                QVariantMap{{"e", c.montantEspece}, {"mo", c.monnaie}, {"cl", param(c.clientId)}, {"resto", resto},
                 {"remise", c.remise}, {"j", param(journeeId)}, {"s", param(sessionId)}, {"tk", ticket}, {"mode", c.mode},
                 {"mag", param(magasinId)}, {"mp", c.montantPaye},
                 {"sp", c.montantPaye >= c.totalNet ? QStringLiteral("paye") : QStringLiteral("partiel")},
                 {"dp", details.isEmpty() ? QVariant() : QVariant(details)}, {"ttc", total},
                 {"ht", ht}, {"tva", tvaVente},
                 {"id", c.venteId}}};
    noterVentesModifiees(cx, {c.venteId});

    // Writes that need no answer, sent with the next statement that does.
    QList<std::pair<QString, QVariantMap>> ensuite;
    if (resto) {
        cx.executer(majVente.first, majVente.second);
        // A paid order frees its table, its edit lock and its table's occupation.
        const Ligne r = cx.executer(QStringLiteral("SELECT table_id, table_session_id FROM ventes WHERE id = :id"),
                                    {{"id", c.venteId}})
                            .lignes.first();
        if (!r.estNul(u"table_id"))
            changerStatutTable(cx, lireEntier(r.texte(u"table_id")), QStringLiteral("libre"), c.userId);
        cx.executer(QStringLiteral("UPDATE ventes SET verrouille_par = NULL, verrouille_le = NULL WHERE id = :id"),
                    {{"id", c.venteId}});
        if (!r.estNul(u"table_session_id"))
            cx.executer(QStringLiteral("UPDATE table_sessions SET statut = 'fermee', fermee_le = NOW(), updated_at = NOW() "
                                       "WHERE id = :t AND statut = 'ouverte'"),
                        {{"t", r.texte(u"table_session_id")}});
    }
    else
        ensuite.append(majVente);

    // Stock: every sold product, component and basket locked, then re-checked; an oversell is refused.
    Lignes vendues;
    for (const Ligne& d : ecrites)
        if (!d.estNul(u"produit_id") && !d.estNul(u"promotion_reduction") && decimal(d.texte(u"promotion_reduction")) == 0)
            vendues << d;
    QList<qint64> produitsLots;
    for (const Ligne& d : ecrites)
        if (const qint64 id = lireEntier(d.texte(u"produit_id")); id > 0 && !produitsLots.contains(id))
            produitsLots << id;
    QList<qint64> aVerrouiller;
    for (const Ligne& d : vendues)
        if (const qint64 id = lireEntier(d.texte(u"produit_id")); !aVerrouiller.contains(id))
            aVerrouiller << id;
    if (!aVerrouiller.isEmpty())
        for (const Ligne& l : lus[4].lignes)
            if (!l.estNul(u"id") && !aVerrouiller.contains(lireEntier(l.texte(u"id"))))
                aVerrouiller << lireEntier(l.texte(u"id"));
    std::sort(aVerrouiller.begin(), aVerrouiller.end());
    // The movements the plain products will need, as the cart saw them: their numbers come with the locks, checked under them.
    QHash<qint64, const Ligne*> vusAvant;
    for (const Ligne& l : produitsVendus)
        vusAvant.insert(lireEntier(l.texte(u"id")), &l);
    const bool simplesAvant = complementsParNumero.isEmpty() && std::all_of(vendues.cbegin(), vendues.cend(), [&](const Ligne& d) {
        const Ligne* p = vusAvant.value(lireEntier(d.texte(u"produit_id")));
        return p && !estPanier(*p) && !estPlatOuMenu(*p);
    });
    qint64 mouvementsPrevus = 0;
    if (simplesAvant)
        for (const Ligne& d : vendues)
            if (gestionStockEffective(*vusAvant.value(lireEntier(d.texte(u"produit_id"))), magasin))
                ++mouvementsPrevus;
    // In the message of the sale's update: the lots of its products, then its products and components in one
    // id-ordered read (tills selling overlapping carts take the locks in the same order), then the movements' numbers.
    const qsizetype rangLots = produitsLots.isEmpty() ? -1 : ensuite.size();
    if (rangLots >= 0)
        ensuite.append({requeteVerrouLotsProduits(produitsLots), {}});
    const qsizetype rangProduits = aVerrouiller.isEmpty() ? -1 : ensuite.size();
    if (rangProduits >= 0) {
        QVariantMap pp;
        QList<QVariant> ids(aVerrouiller.cbegin(), aVerrouiller.cend());
        ensuite.append({QStringLiteral("SELECT * FROM produits WHERE id IN (%1) ORDER BY id FOR UPDATE").arg(parametresListe(ids, pp)), pp});
    }
    const qsizetype rangNumeros = mouvementsPrevus > 0 ? ensuite.size() : -1;
    if (rangNumeros >= 0)
        ensuite.append(instructionReserverNumeros(codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"),
                                                  QString::number(mouvementsPrevus), {}));
    const QList<ResultatRequete> verrous = ensuite.isEmpty() ? QList<ResultatRequete>() : cx.executerEnSuite(ensuite);
    // Numbers taken for movements that turn out otherwise under the lock are given back before any other is drawn.
    qint64 numerosPris = rangNumeros >= 0 && verrous.at(rangNumeros).lignesAffectees > 0 ? mouvementsPrevus : 0;
    const auto rendreNumeros = [&] {
        if (numerosPris > 0)
            rendreNumerosDocument(cx, codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"), numerosPris);
        numerosPris = 0;
    };

    if (rangLots >= 0 && !verrous.at(rangLots).lignes.isEmpty())
        dansPointSauvegardeAuBesoin(cx, "fefo_lots", [&](const std::function<void()>& poser) {
            consommerLotsFefoVente(cx, c.venteId, &ecrites, poser);
        });
    if (codes.first().texte(u"fidelite") == QLatin1String("1"))
        dansPointSauvegarde(cx, "fidelite_points", [&] { crediterPointsFideliteVente(cx, c.venteId); });

    ResultatValidation resultat{c.venteId, std::nullopt};
    // The posting last, after a savepoint sent with `avant`: a posting failure undoes only the posting, noted on the
    // sale. Its writes carry the COMMIT.
    const auto comptabiliser = [&](QList<std::pair<QString, QVariantMap>> avant) {
        avant.append({QStringLiteral("SAVEPOINT compta_vente"), {}});
        std::exception_ptr echec;
        try {
            const ContexteComptable contexte = contexteComptableDepuis(cx, lusContexte, c.deviseId, true);
            ServiceValidationVente::Options o{&contexte, avant, true};
            avant.clear();
            ServiceValidationVente::comptabiliserDansTransaction(cx, c.venteId, c.userId, c.deviseId, o);
            return;
        } catch (const ErreurBaseDonnees& e) {
            if (e.transactionTerminee())
                throw;
            echec = std::current_exception();
            resultat.erreurComptable = QString::fromUtf8(e.what());
        } catch (const ErreurMetier& e) {
            echec = std::current_exception();
            resultat.erreurComptable = e.message();
        } catch (const std::exception& e) {
            echec = std::current_exception();
            resultat.erreurComptable = QString::fromUtf8(e.what());
        }
        // Refused before anything was sent (no fiscal year): the caller's statements still go.
        if (!avant.isEmpty())
            cx.executerEnSuite(avant);
        try {
            cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT compta_vente"));
        } catch (const ErreurBaseDonnees& e) {
            // No savepoint: the failure came from the caller's statements before it.
            if (e.code() == 1305)
                std::rethrow_exception(echec);
            throw;
        }
        cx.executer(QStringLiteral("UPDATE ventes SET commentaire = CONCAT(IF(commentaire IS NULL OR commentaire = '', '', "
                                   "CONCAT(commentaire, ' | ')), :m) WHERE id = :id"),
                    {{"m", QStringLiteral("[COMPTA_ERREUR] ") + *resultat.erreurComptable}, {"id", c.venteId}});
    };

    if (vendues.isEmpty()) {
        rendreNumeros();
        comptabiliser({});
        return resultat;
    }
    StocksVerrouilles stocks;
    for (const Ligne& p : verrous.at(rangProduits).lignes)
        stocks.produits.insert(lireEntier(p.texte(u"id")), p);
    verrouillerPaniers(cx, stocks, vendues);
    const QStringList manques = manquesSousVerrou(cx, stocks, vendues, magasin);
    if (!manques.isEmpty())
        throw ErreurMetier(QStringLiteral("Impossible de valider la vente :\n") + manques.join(u'\n'));
    const ContexteMouvementStock contexte{codeSociete, codeMagasin, ticket, c.userId, std::nullopt, journeeId, sessionId, {}};
    // Plain products only (no basket, dish or complement): their stock is the one read under lock, written back at once.
    const bool simples = complementsParNumero.isEmpty()
                         && std::all_of(vendues.cbegin(), vendues.cend(), [&](const Ligne& d) {
                                const auto p = stocks.produits.constFind(lireEntier(d.texte(u"produit_id")));
                                return p == stocks.produits.cend() || (!estPanier(*p) && !estPlatOuMenu(*p));
                            });
    if (simples) {
        QHash<qint64, double> stock;
        QList<qint64> ordre;
        QList<MouvementStockCaisse> mouvements;
        for (const Ligne& d : vendues) {
            const qint64 id = lireEntier(d.texte(u"produit_id"));
            const auto p = stocks.produits.constFind(id);
            if (p == stocks.produits.cend() || !gestionStockEffective(*p, magasin))
                continue;
            const double coef = decimal(d.texte(u"coefficient_conversion_applique"));
            const double sortie = decimal(d.texte(u"quantiteVendue")) * (coef == 0 ? 1 : coef);
            if (!stock.contains(id)) {
                stock.insert(id, lireDecimal(p->texte(u"quantitestock")));
                ordre << id;
            }
            const double avant = stock[id];
            const double apres = std::max(0.0, avant - sortie);
            stock[id] = apres;
            mouvements.append({QStringLiteral("vente"), id, avant, apres, sortie});
        }
        QList<std::pair<QString, QVariantMap>> ecritures;
        if (!ordre.isEmpty()) {
            QVariantMap pm;
            QStringList cas;
            QList<QVariant> ids;
            for (const qint64 id : ordre) {
                const QString k = QString::number(ids.size());
                pm.insert(u'i' + k, id);
                pm.insert(u'q' + k, stock[id]);
                cas << QStringLiteral("WHEN :i%1 THEN :q%1").arg(k);
                ids << id;
            }
            ecritures.append({QStringLiteral("UPDATE produits SET quantitestock = CASE id %1 END, updated_at = NOW() WHERE id IN (%2)")
                                  .arg(cas.join(u' '), parametresListe(ids, pm)),
                              pm});
        }
        if (!mouvements.isEmpty()) {
            qint64 premier = 0;
            if (rangNumeros >= 0 && mouvementsPrevus == mouvements.size()) {
                numerosPris = 0;
                premier = premierNumeroReserve(cx, verrous.at(rangNumeros), codeMagasin, QStringLiteral("MVT"),
                                               QStringLiteral("mouvements"), mouvementsPrevus);
            } else {
                rendreNumeros();
                premier = reserverNumerosDocument(cx, codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"),
                                                  mouvements.size());
            }
            ecritures.append(instructionMouvementsStock(contexte, mouvements, premier));
        }
        rendreNumeros();
        // The stock's writes go with the posting's first message; the posting's writes carry the COMMIT.
        comptabiliser(ecritures);
        return resultat;
    }
    rendreNumeros();
    for (const Ligne& d : vendues) {
        const qint64 id = lireEntier(d.texte(u"produit_id"));
        if (!stocks.produits.contains(id))
            continue;
        const ContexteMouvementStock& m = contexte;
        const double quantite = decimal(d.texte(u"quantiteVendue"));
        if (estPlatOuMenu(stocks.produits[id])) {
            // Re-read: an earlier line of this sale may have taken prepared stock.
            const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :id FOR UPDATE"), {{"id", id}}).lignes;
            deduireStockCompose(cx, p.isEmpty() ? stocks.produits[id] : p.first(), m, magasin, quantite);
        } else {
            const double coef = decimal(d.texte(u"coefficient_conversion_applique"));
            deduireStockLigne(cx, stocks.produits[id], coef == 0 ? std::nullopt : std::optional(coef), m, magasin, quantite);
        }
        deduireStockComplements(cx, lireEntier(d.texte(u"id")), m);
    }
    comptabiliser({});
    return resultat;
}

void dansPointSauvegarde(ConnexionTransaction& cx, const char* nom, const std::function<void()>& f)
{
    const QString n = QString::fromLatin1(nom);
    cx.executer(QStringLiteral("SAVEPOINT ") + n);
    try {
        f();
        cx.executer(QStringLiteral("RELEASE SAVEPOINT ") + n);
    } catch (const ErreurBaseDonnees& e) {
        if (e.transactionTerminee())
            throw;
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT ") + n);
    } catch (const std::exception&) {
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT ") + n);
    }
}

void dansPointSauvegardeAuBesoin(ConnexionTransaction& cx, const char* nom,
                                 const std::function<void(const std::function<void()>& poser)>& f)
{
    const QString n = QString::fromLatin1(nom);
    bool pose = false;
    const auto poser = [&] {
        if (!pose)
            cx.executer(QStringLiteral("SAVEPOINT ") + n);
        pose = true;
    };
    try {
        f(poser);
        return;
    } catch (const ErreurBaseDonnees& e) {
        if (e.transactionTerminee())
            throw;
    } catch (const std::exception&) {
    }
    if (pose)
        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT ") + n);
}

void consommerLotsFefoVente(ConnexionTransaction& cx, qint64 venteId, const Lignes* lignes,
                            const std::function<void()>& avantEcriture)
{
    // Already consumed: told by the lots' read when the caller holds the lines, else read first.
    if (!lignes && !cx.executer(QStringLiteral("SELECT 1 FROM consommations_lots_peremption WHERE vente_id = :v AND type = "
                                               "'consommation' LIMIT 1"),
                                {{"v", venteId}})
                         .lignes.isEmpty())
        return;
    const Lignes l = lignes ? *lignes
                            : cx.executer(QStringLiteral("SELECT id, produit_id, quantiteVendue, coefficient_conversion_applique "
                                                         "FROM ventedetails WHERE vente_id = :v ORDER BY id"),
                                          {{"v", venteId}})
                                  .lignes;
    struct Demande {
        qint64 produit;
        qint64 quantite;
        qint64 ligne;
    };
    QList<Demande> demandes;
    QSet<qint64> produits;
    for (const Ligne& d : l) {
        const qint64 produit = lireEntier(d.texte(u"produit_id"));
        if (produit <= 0)
            continue;
        // Lots are counted in stock units, like the stock decrement.
        double coef = decimal(d.texte(u"coefficient_conversion_applique"));
        const auto q = static_cast<qint64>(std::floor(decimal(d.texte(u"quantiteVendue")) * (coef == 0 ? 1 : coef) + 1e-9));
        if (q < 1)
            continue;
        demandes.append({produit, q, lireEntier(d.texte(u"id"))});
        produits.insert(produit);
    }
    if (demandes.isEmpty())
        return;
    // The lots of every sold product in one locking read, in ascending product ids.
    QMap<qint64, QList<LotDisponible>> lots = verrouillerLotsProduits(cx, QList<qint64>(produits.cbegin(), produits.cend()));
    if (lots.isEmpty())
        return;
    if (lignes && !cx.executer(QStringLiteral("SELECT 1 FROM consommations_lots_peremption WHERE vente_id = :v AND type = "
                                              "'consommation' LIMIT 1"),
                               {{"v", venteId}})
                        .lignes.isEmpty())
        return;
    QStringList valeurs;
    QMap<qint64, qint64> pris; // batch → quantity taken
    for (const Demande& d : demandes) {
        QList<LotDisponible>& disponibles = lots[d.produit];
        for (const PartLot& part : repartirLotsFefo(disponibles, d.quantite)) {
            for (LotDisponible& lot : disponibles)
                if (lot.achatId == part.achatId)
                    lot.quantiteReste -= double(part.quantite);
            pris[part.achatId] += part.quantite;
            valeurs << QStringLiteral("(%1, %2, %3, %4, NULL, %5, 'consommation', NOW(), NOW())")
                           .arg(part.achatId)
                           .arg(d.produit)
                           .arg(venteId)
                           .arg(d.ligne)
                           .arg(part.quantite);
        }
    }
    if (valeurs.isEmpty())
        return;
    if (avantEcriture)
        avantEcriture();
    QStringList cas, achats;
    for (auto i = pris.cbegin(); i != pris.cend(); ++i) {
        cas << QStringLiteral("WHEN %1 THEN %2").arg(i.key()).arg(i.value());
        achats << QString::number(i.key());
    }
    cx.executer(QStringLiteral("UPDATE achats SET quantiteReste = quantiteReste - CASE id %1 END, updated_at = NOW() WHERE id IN (%2)")
                    .arg(cas.join(u' '), achats.join(u',')));
    cx.executer(QStringLiteral("INSERT INTO consommations_lots_peremption (achat_id, produit_id, vente_id, vente_detail_id, "
                               "mouvement_id, quantite, type, created_at, updated_at) VALUES ")
                + valeurs.join(u','));
}

int calculerPointsFidelite(const QString& mode, qint64 pointsFixes, double montantParPoint, double totalVente)
{
    if (mode == QLatin1String("proportionnel"))
        return montantParPoint > 0 ? static_cast<int>(std::floor(totalVente / montantParPoint)) : 0;
    return static_cast<int>(pointsFixes);
}

void crediterPointsFideliteVente(ConnexionTransaction& cx, qint64 venteId)
{
    const Lignes s = cx.executer(QStringLiteral("SELECT actif, mode_gain, points_fixe_par_vente, montant_par_point FROM "
                                                "parametres_fidelite ORDER BY id LIMIT 1"))
                         .lignes;
    if (s.isEmpty() || s.first().texte(u"actif") != QLatin1String("1"))
        return;
    const Lignes v = cx.executer(QStringLiteral("SELECT client_id, totalVente FROM ventes WHERE id = :v"), {{"v", venteId}}).lignes;
    if (v.isEmpty() || v.first().estNul(u"client_id"))
        return;
    if (!cx.executer(QStringLiteral("SELECT 1 FROM mouvements_points_fidelite WHERE vente_id = :v AND type = 'gain' LIMIT 1"),
                     {{"v", venteId}})
             .lignes.isEmpty())
        return;
    const QString mode = s.first().estNul(u"mode_gain") ? QStringLiteral("fixe") : s.first().texte(u"mode_gain");
    const int points = calculerPointsFidelite(mode, lireEntier(s.first().texte(u"points_fixe_par_vente")),
                                              decimal(s.first().texte(u"montant_par_point")),
                                              decimal(v.first().texte(u"totalVente")));
    if (points <= 0)
        return;
    const qint64 clientId = lireEntier(v.first().texte(u"client_id"));
    const Lignes c = cx.executer(QStringLiteral("SELECT id, points_fidelite FROM clients WHERE id = :i FOR UPDATE"),
                                 {{"i", clientId}})
                         .lignes;
    if (c.isEmpty())
        return;
    const qint64 avant = static_cast<qint64>(decimal(c.first().texte(u"points_fidelite")));
    const qint64 apres = avant + points;
    cx.executer(QStringLiteral("UPDATE clients SET points_fidelite = :p, updated_at = NOW() WHERE id = :i"),
                {{"p", apres}, {"i", clientId}});
    cx.executer(QStringLiteral("INSERT INTO mouvements_points_fidelite (client_id, vente_id, points, points_avant, points_apres, "
                               "type, created_at, updated_at) VALUES (:c, :v, :p, :a, :ap, 'gain', NOW(), NOW())"),
                {{"c", clientId}, {"v", venteId}, {"p", points}, {"a", avant}, {"ap", apres}});
    for (const Ligne& palier : cx.executer(QStringLiteral("SELECT id FROM paliers_fidelite WHERE statut = 'ac' "
                                                          "AND seuil_points <= :p ORDER BY id"),
                                           {{"p", apres}})
                                   .lignes)
        cx.executer(QStringLiteral("INSERT IGNORE INTO client_recompenses (client_id, palier_id, statut, date_obtention, "
                                   "created_at, updated_at) VALUES (:c, :p, 'disponible', NOW(), NOW(), NOW())"),
                    {{"c", clientId}, {"p", lireEntier(palier.texte(u"id"))}});
}
