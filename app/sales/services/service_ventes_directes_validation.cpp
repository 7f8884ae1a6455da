// The validation of a direct sale: in one message the sale and what decides it, in the next its products locked,
// then its stock, movements and sale written with the posting, whose writes carry the COMMIT.

#include "sales/services/service_ventes_directes.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_comptes_comptables.h"
#include "accounting/services/service_validation_vente.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/arrondi.h"
#include "sales/services/service_ventes_directes_outils.h"
#include "settings/formater_quantite.h"
#include "stock/services/lots_peremption.h"
#include "till/services/stock_caisse.h"
#include "till/services/totaux_jours_ventes.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <cmath>
#include <map>
#include <utility>

using namespace outils_ventes_directes;

namespace {

QString montantBrut(double v) { return QString::number(arrondir(v, 0), 'f', 0); }

// The movement's reference of an offered line; `promotions` holds the lines' promotions by id (titre, code_promo).
QString referenceOfferte(const Ligne& ligne, const QHash<qint64, Ligne>& promotions)
{
    if (ligne.texte(u"promotion_offerte") != QLatin1String("1"))
        return QString();
    const std::optional<qint64> promo = entierColonne(ligne, u"promotion_id");
    if (!promo)
        return QStringLiteral("Article offert (promotion)");
    const auto p = promotions.constFind(*promo);
    if (p == promotions.cend())
        return QStringLiteral("Article offert - Promotion #%1").arg(*promo);
    for (const char16_t* c : {u"titre", u"code_promo"})
        if (!p->texte(c).isEmpty())
            return QStringLiteral("Article offert - ") + p->texte(c);
    return QStringLiteral("Article offert - #%1").arg(*promo);
}

// The sale's session, held in share mode until the COMMIT as tenirSessionDeLaVente holds it.
const QString sessionDeLaVente = QStringLiteral("SELECT id FROM sessionventes WHERE id = (SELECT session_id FROM ventes WHERE id = :v) "
                                                "LOCK IN SHARE MODE");
// The sale's lines with whether their product exists, its kind and its stock switch, read before the products are locked.
const QString lignesAValider = QStringLiteral("SELECT d.*, p.id AS x_produit, TRIM(p.type_produit) AS x_type, p.gestion_stock AS "
                                              "x_gestion_produit FROM ventedetails d LEFT JOIN produits p ON p.id = d.produit_id "
                                              "WHERE d.vente_id = :v ORDER BY d.id");

// What the validation reads besides the sale, in one row: the context of lireContexteVente (:u the seller), the codes
// of lireCodesSocieteMagasin, the switches of lireGestionStockMagasin and of the loyalty points, the posting currency.
QString contexteValidation()
{
    return QStringLiteral("SELECT ") + colonnesContexteVente
           + QStringLiteral(", (SELECT COALESCE(s.code, (SELECT code FROM societes ORDER BY id LIMIT 1)) FROM magasins m LEFT JOIN "
                            "societes s ON s.id = m.societe_id ORDER BY m.id LIMIT 1) AS x_cs, (SELECT codeMagasin FROM magasins "
                            "ORDER BY id LIMIT 1) AS x_cm, (SELECT gestionStock FROM magasins ORDER BY statut = 'ac' DESC, id LIMIT 1) "
                            "AS x_gestion, (SELECT actif FROM parametres_fidelite ORDER BY id LIMIT 1) AS x_fidelite, dv.t AS dv_t, "
                            "dv.id AS dv_id, dv.tauxConversion AS dv_taux FROM (")
           + ServiceValidationVente::requeteDeviseActive() + QStringLiteral(") dv");
}

// The products' new stock in one statement.
std::pair<QString, QVariantMap> instructionStocks(const std::map<qint64, double>& stocks)
{
    QVariantMap p;
    QStringList cas;
    QList<qint64> ids;
    for (const auto& [id, q] : stocks) {
        const QString k = QString::number(ids.size());
        p.insert(u'i' + k, id);
        p.insert(u'q' + k, q);
        cas << QStringLiteral("WHEN :i%1 THEN :q%1").arg(k);
        ids << id;
    }
    return {QStringLiteral("UPDATE produits SET quantitestock = CASE id %1 END, updated_at = NOW() WHERE id IN (%2)")
                .arg(cas.join(u' '), listeIds(ids)),
            p};
}

} // namespace

ResultatValidationDirecte ServiceVentesDirectes::validerVenteDirecte(qint64 venteId, bool credit,
                                                                     const QString& modePaiement,
                                                                     const QList<LignePaiement>& paiementsElectroniques,
                                                                     double especeRecue)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventedirecte.valider"));
    if (especeRecue < 0 || !std::isfinite(especeRecue))
        throw ErreurMetier(QStringLiteral("Le montant ne peut pas être négatif."));
    double electronique = 0;
    for (const LignePaiement& p : paiementsElectroniques) {
        if (p.montant < 0 || !std::isfinite(p.montant))
            throw ErreurMetier(QStringLiteral("Le montant ne peut pas être négatif."));
        if (!p.moyen.toLower().contains(QStringLiteral("esp")))
            electronique += p.montant;
    }
    const double recu = credit ? 0 : especeRecue;

    ResultatValidationDirecte resultat;
    try {
        validerVenteDirecteUneFois(resultat, venteId, acteur, credit, modePaiement, paiementsElectroniques, recu, electronique);
    } catch (const ErreurValidationIncertaine& e) {
        // The refusal names the sale as the read-back found it.
        TextesIssue textes{QString(), QStringLiteral("La connexion au serveur a été perdue pendant la validation : on ne sait "
                                                     "pas si la vente a été validée. Rouvrez-la depuis la liste des ventes "
                                                     "directes, une fois le serveur joignable, avant de la valider de nouveau.")};
        resultat = base_.relireIssue<ResultatValidationDirecte>(
            e,
            [&](ConnexionUnique& c) -> std::optional<ResultatValidationDirecte> {
                const Lignes l = c.executer(QStringLiteral("SELECT statut, numvente, commentaire FROM ventes WHERE id = :v"),
                                            {{"v", venteId}}).lignes;
                const QString numero = l.isEmpty() ? QString() : l.first().texte(u"numvente");
                textes.nonEnregistree = QStringLiteral("La connexion au serveur a été perdue pendant la validation : la vente "
                                                       "%1 n'a pas été validée, elle est toujours en attente. Validez-la de "
                                                       "nouveau.")
                                            .arg(numero);
                if (l.isEmpty() || l.first().texte(u"statut") != u"valide")
                    return std::nullopt;
                ResultatValidationDirecte r;
                r.avertissements << QStringLiteral("La connexion au serveur a été perdue pendant la validation, qui est bien "
                                                   "enregistrée (vente %1).")
                                        .arg(numero);
                const QString erreur = erreurComptabilisation(l.first().valeur(u"commentaire"));
                if (!erreur.isEmpty())
                    r.erreurComptable = erreur;
                return r;
            },
            textes);
        try {
            resultat.vente = chargerVenteDirecte(venteId);
        } catch (const ErreurBaseDonnees&) {
            resultat.vente.id = venteId; // shown again once the server answers
        }
    }
    return resultat;
}

void ServiceVentesDirectes::validerVenteDirecteUneFois(ResultatValidationDirecte& resultat, qint64 venteId,
                                                       const UtilisateurActuel& acteur,
                                                       bool credit, const QString& modePaiement,
                                                       const QList<LignePaiement>& paiementsElectroniques, double recu,
                                                       double electronique)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        resultat = {};
        // One message: the sale's session held and the sale locked, then, read after them, its lines, the desk's
        // codes, switches and currency, and the posting's settings and year.
        QList<std::pair<QString, QVariantMap>> premiers{{sessionDeLaVente, {{"v", venteId}}},
                                                        {verrouVenteDirecte, {{"id", venteId}}},
                                                        {lignesAValider, {{"v", venteId}}},
                                                        {contexteValidation(), {{"u", QString::number(acteur.id)}}}};
        premiers.append(instructionsContexteComptable());
        const QList<ResultatRequete> lus = cx.executerEnSuite(premiers);
        // The sale's session (0: none).
        const qint64 session = lus[0].lignes.isEmpty() ? 0 : lireEntier(lus[0].lignes.first().texte(u"id"));
        const Ligne vente = venteEnAttente(lus[1].lignes, QStringLiteral("Cette vente est déjà validée."));
        const Lignes& lignes = lus[2].lignes;
        if (lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible de valider une vente sans article."));
        const Ligne x = premiere(lus[3].lignes);
        const bool gestion = x.estNul(u"x_gestion") || x.texte(u"x_gestion") == QLatin1String("1");
        const std::optional<DeviseActive> devise = ServiceValidationVente::deviseDepuis(x, u"dv_t", u"dv_id", u"dv_taux");
        const QString symbole = devise && !devise->symbole.isEmpty() ? devise->symbole : QStringLiteral("FCFA");
        const ContexteVenteDirecte ctx = contexteVenteDepuis(x);
        CodesSocieteMagasin codes;
        if (!x.texte(u"x_cs").isEmpty())
            codes.codeSociete = x.texte(u"x_cs");
        if (!x.texte(u"x_cm").isEmpty())
            codes.codeMagasin = x.texte(u"x_cm");

        // The kinds as read before the locks tell whether the components are locked too and how many movements to number.
        QList<qint64> ids;
        QList<qint64> promotions;
        bool composes = false;
        bool simplesPrevus = true;
        qint64 mouvementsPrevus = 0;
        for (const Ligne& l : lignes) {
            const auto p = entierColonne(l, u"produit_id");
            if (!p)
                continue;
            if (!ids.contains(*p))
                ids << *p;
            const QString type = l.texte(u"x_type");
            const bool compose = type == QLatin1String("Plat") || type == QLatin1String("Menu");
            composes = composes || compose;
            simplesPrevus = simplesPrevus && !compose && type != QLatin1String("panier");
            if (!l.estNul(u"x_produit") && l.texte(u"x_gestion_produit") != QLatin1String("0"))
                ++mouvementsPrevus;
            if (const auto promo = entierColonne(l, u"promotion_id");
                l.texte(u"promotion_offerte") == QLatin1String("1") && promo && !promotions.contains(*promo))
                promotions << *promo;
        }
        QList<qint64> aVerrouiller = composes ? produitsDesComposes(cx, ids) : ids;
        std::sort(aVerrouiller.begin(), aVerrouiller.end());
        // One message, in the till's order: the lots of the products, the products locked in id order, the offered
        // lines' promotions, the movements' numbers, the session's guard (its closing writes it too, on any node).
        QList<std::pair<QString, QVariantMap>> verrous;
        const auto ajouter = [&](std::pair<QString, QVariantMap> i) {
            verrous.append(std::move(i));
            return verrous.size() - 1;
        };
        const qsizetype rangLots = ids.isEmpty() ? -1 : ajouter({requeteVerrouLotsProduits(ids), {}});
        const qsizetype rangProduits =
            ids.isEmpty() ? -1
                          : ajouter({QStringLiteral("SELECT * FROM produits WHERE id IN (%1) ORDER BY id FOR UPDATE").arg(listeIds(aVerrouiller)),
                                     {}});
        const qsizetype rangPromotions =
            promotions.isEmpty()
                ? -1
                : ajouter({QStringLiteral("SELECT id, titre, code_promo FROM promotions WHERE id IN (%1)").arg(listeIds(promotions)), {}});
        const qsizetype rangNumeros =
            simplesPrevus && mouvementsPrevus > 0
                ? ajouter(instructionReserverNumeros(codes.codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"),
                                                     QString::number(mouvementsPrevus), {}))
                : -1;
        if (session > 0)
            ajouter(instructionGarde(QStringLiteral("sessionventes"), QString::number(session)));
        const QList<ResultatRequete> lusVerrous = verrous.isEmpty() ? QList<ResultatRequete>() : cx.executerEnSuite(verrous);
        std::map<qint64, Ligne> produits;
        if (rangProduits >= 0)
            for (const Ligne& p : lusVerrous[rangProduits].lignes)
                produits.emplace(lireEntier(p.texte(u"id")), p);
        // Made a dish or menu since its kind was read: its components are locked too.
        if (!composes && std::any_of(produits.cbegin(), produits.cend(), [](const auto& p) { return estPlatOuMenu(p.second); }))
            produits = verrouillerProduits(cx, lignes);
        QHash<qint64, Ligne> promos;
        if (rangPromotions >= 0)
            for (const Ligne& p : lusVerrous[rangPromotions].lignes)
                promos.insert(lireEntier(p.texte(u"id")), p);
        // Numbers reserved for movements that turn out otherwise under the locks go back before any other is drawn.
        qint64 numerosPris = rangNumeros >= 0 && lusVerrous[rangNumeros].lignesAffectees > 0 ? mouvementsPrevus : 0;
        const auto rendreNumeros = [&] {
            if (numerosPris > 0)
                rendreNumerosDocument(cx, codes.codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"), numerosPris);
            numerosPris = 0;
        };

        // Each product's whole quantity against its stock: line by line would oversell.
        // A dish or menu asks for its portions or its components, as the till takes them.
        std::map<qint64, double> demandes;
        QList<qint64> ordre;
        QHash<qint64, double> portions;
        QStringList manques;
        const auto demander = [&](qint64 id, double q) {
            if (!demandes.count(id))
                ordre << id;
            demandes[id] += q;
        };
        for (const Ligne& l : lignes)
            if (const auto p = entierColonne(l, u"produit_id"); p && produits.count(*p)) {
                const double q = lireDecimal(l.texte(u"quantiteVendue"));
                if (!estPlatOuMenu(produits.at(*p))) {
                    // A service or any product without stock management: sold as at the till, whatever its stock.
                    if (gestionStockEffective(produits.at(*p), gestion))
                        demander(*p, q);
                    continue;
                }
                const SortieCompose sortie = sortieCompose(cx, produits.at(*p), q, &portions);
                if (gestion)
                    manques << sortie.manques;
                for (const PriseCompose& k : sortie.prises)
                    if (const qint64 c = lireEntier(k.produit.texte(u"id")); !k.portions && produits.count(c))
                        demander(c, k.quantite);
            }
        for (qint64 id : ordre) {
            const Ligne& p = produits.at(id);
            const double stock = estPanier(p) ? stockDisponibleProduit(cx, p) : lireDecimal(p.texte(u"quantitestock"));
            const double q = demandes.at(id);
            if (gestion && stock < q)
                manques << QStringLiteral("Stock insuffisant pour '%1' (disponible : %2, demandé : %3).")
                               .arg(p.texte(u"libelle"), formaterQuantite(stock), formaterQuantite(q));
            const double seuil = p.estNul(u"quantitealerte") ? 5 : lireDecimal(p.texte(u"quantitealerte"));
            const double reste = stock - q;
            if (reste >= 0 && reste <= seuil)
                resultat.avertissements << QStringLiteral("Stock faible pour '%1' : il reste %2 (seuil %3).")
                                               .arg(p.texte(u"libelle"), formaterQuantite(reste), formaterQuantite(seuil));
        }
        if (!manques.isEmpty())
            throw ErreurMetier(manques.join(u'\n'));

        double ttc = 0, ht = 0, tva = 0;
        for (const Ligne& l : lignes) {
            ttc += lireDecimal(l.texte(u"prixVenteTTC"));
            ht += lireDecimal(l.texte(u"totalGeneral")) - lireDecimal(l.texte(u"valeurTVA"));
            tva += lireDecimal(l.texte(u"valeurTVA"));
        }
        const double paye = electronique + recu;
        if (!credit && ttc > paye + 0.001)
            throw ErreurMetier(QStringLiteral("Paiement insuffisant : %1 %2 reçus pour un total de %3 %2.")
                                   .arg(montantBrut(paye), symbole, montantBrut(ttc)));

        // Writes that need no answer, sent with the posting's first message.
        QList<std::pair<QString, QVariantMap>> ecritures;
        ContexteMouvementStock m;
        m.codeSociete = codes.codeSociete;
        m.codeMagasin = codes.codeMagasin;
        m.identifiantObjet = vente.texte(u"numvente");
        m.userId = acteur.id;
        m.journeeId = ctx.journeeId;
        m.sessionId = ctx.sessionId;
        // Plain products only (no basket, dish or menu): their stock is the one read under lock, written in one statement.
        const bool simples = std::none_of(produits.cbegin(), produits.cend(),
                                          [](const auto& p) { return estPanier(p.second) || estPlatOuMenu(p.second); });
        if (simples) {
            std::map<qint64, double> stocks;
            QList<MouvementStockCaisse> mouvements;
            for (const Ligne& l : lignes) {
                const auto pid = entierColonne(l, u"produit_id");
                if (!pid || !produits.count(*pid))
                    continue;
                const Ligne& p = produits.at(*pid);
                // A product whose stock is not managed is sold as at the till: no stock taken, no movement.
                if (!gestionStockEffective(p, true))
                    continue;
                const double q = lireDecimal(l.texte(u"quantiteVendue"));
                const double avant = stocks.count(*pid) ? stocks.at(*pid) : lireDecimal(p.texte(u"quantitestock"));
                stocks[*pid] = avant - q;
                mouvements.append({QStringLiteral("Vente directe"), *pid, avant, avant - q, -q, arrondir(lireDecimal(p.texte(u"cmup")), 0),
                                   referenceOfferte(l, promos)});
            }
            if (!mouvements.isEmpty()) {
                ecritures.append(instructionStocks(stocks));
                qint64 premier = 0;
                if (numerosPris > 0 && numerosPris == mouvements.size()) {
                    numerosPris = 0;
                    premier = premierNumeroReserve(cx, lusVerrous[rangNumeros], codes.codeMagasin, QStringLiteral("MVT"),
                                                   QStringLiteral("mouvements"), mouvements.size());
                } else {
                    rendreNumeros();
                    premier = reserverNumerosDocument(cx, codes.codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"),
                                                      mouvements.size());
                }
                ecritures.append(instructionsMouvementsStock(cx, m, mouvements, premier));
            }
        }
        rendreNumeros();
        if (!simples)
            for (const Ligne& l : lignes) {
                const auto pid = entierColonne(l, u"produit_id");
                if (!pid || !produits.count(*pid))
                    continue;
                Ligne& p = produits.at(*pid);
                const double q = lireDecimal(l.texte(u"quantiteVendue"));
                m.reference = referenceOfferte(l, promos);
                if (estPlatOuMenu(p)) {
                    m.cmup = std::nullopt;
                    // Re-read: an earlier line may have taken its portions. A direct sale takes stock whatever the switch.
                    const Lignes r = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :id"), {{"id", *pid}}).lignes;
                    deduireStockCompose(cx, r.isEmpty() ? p : r.first(), m, true, q);
                    continue;
                }
                if (!gestionStockEffective(p, true))
                    continue;
                const auto [avant, apres] = ajusterStockProduit(cx, p, false, -q, true);
                m.cmup = arrondir(lireDecimal(p.texte(u"cmup")), 0);
                enregistrerMouvementStock(cx, QStringLiteral("Vente directe"), *pid, m, avant, apres, -q);
            }
        const QString statutPaiement = credit ? QStringLiteral("credit") : (paye >= ttc ? QStringLiteral("paye") : QStringLiteral("partiel"));
        const QString details = ServiceValidationVenteCaisse::detailsPaiement(paiementsElectroniques);
        // The cash received and the change, as the till records them: the session's closing counts its cash from them.
        const double monnaie = std::max(0.0, recu - std::max(0.0, ttc - electronique));
        ecritures.append({QStringLiteral("UPDATE ventes SET statut = 'valide', dateValidation = NOW(), modePaiement = :mode, totalVente = :ttc, "
                                         "montantHT = :ht, tva = :tva, montant_paye = :paye, statut_paiement = :sp, details_paiement = :dp, "
                                         "espece = :e, monnaie = :mo, devise_paiement_id = NULL, montant_devise_paiement = NULL, "
                                         "taux_devise_paiement = NULL, updated_at = NOW() WHERE id = :id"),
                          {{"mode", modePaiement}, {"ttc", ttc}, {"ht", ht}, {"tva", tva}, {"paye", credit ? 0.0 : paye},
                           {"sp", statutPaiement}, {"dp", texteOuNul(details)}, {"e", arrondir(recu, 2)}, {"mo", arrondir(monnaie, 2)},
                           {"id", venteId}}});
        const bool lots = rangLots >= 0 && !lusVerrous[rangLots].lignes.isEmpty();
        const bool points = x.texte(u"x_fidelite") == QLatin1String("1") && !vente.estNul(u"client_id");
        // On a Galera node, with nothing between the sale's update and the posting, the day totals' parts are read in
        // the posting's first message, the sale as validated: their writes then go with the COMMIT.
        const auto reponses = std::make_shared<QList<ResultatRequete>>();
        if (cx.noeudGalera() && !lots && !points) {
            const qsizetype rang = ecritures.size();
            ecritures += requetesCumulsVentes({venteId});
            noterVentesLues(cx, {venteId}, [reponses, rang] { return reponses->mid(rang, 4); });
        } else {
            noterVentesModifiees(cx, {venteId});
        }
        // What the desk shows next, as the validation leaves it: the posting after it changes none of it.
        const QList<std::pair<QString, QVariantMap>> affichage{{selectionVente + QStringLiteral("AND v.id = :id"), {{"id", venteId}}},
                                                               {selectionLignes, {{"v", venteId}}}};
        bool montree = false;
        const auto montrer = [&](const QList<ResultatRequete>& r) {
            if (r.size() < 2)
                return;
            resultat.vente = lireVente(premiere(r[r.size() - 2].lignes), r.last().lignes);
            montree = true;
        };
        ecritures.append(affichage);
        if (lots || points) {
            montrer(cx.executerEnSuite(std::exchange(ecritures, {})));
            if (lots)
                dansPointSauvegardeAuBesoin(cx, "fefo_lots", [&](const std::function<void()>& poser) {
                    consommerLotsFefoVente(cx, venteId, &lignes, poser);
                });
            if (points)
                dansPointSauvegarde(cx, "fidelite_points", [&] { crediterPointsFideliteVente(cx, venteId); });
        }
        // The posting last, its writes with the COMMIT; refused, it is undone alone and noted on the sale.
        resultat.erreurComptable = ServiceValidationVente::comptabiliserSousPointSauvegarde(
            cx, venteId, acteur, lus.mid(4), devise ? std::optional<qint64>(devise->id) : std::nullopt, ecritures, reponses.get());
        if (!montree)
            montrer(*reponses);
        if (!resultat.erreurComptable)
            return;
        const std::pair<QString, QVariantMap> note{
            QStringLiteral("UPDATE ventes SET commentaire = CONCAT(IF(COALESCE(commentaire, '') = '', '', CONCAT(commentaire, ' | ')), "
                           "'[COMPTA_ERREUR] ', :m), updated_at = NOW() WHERE id = :id"),
            {{"m", *resultat.erreurComptable}, {"id", venteId}}};
        if (montree)
            cx.envoyerAvecValidation({note});
        else
            montrer(cx.executerEnSuiteEtValider(QList<std::pair<QString, QVariantMap>>{note} + affichage));
    });
}
