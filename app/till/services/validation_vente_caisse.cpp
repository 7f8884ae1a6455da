// The checkout's entry: the seller's rights, the open sale, the tariffs changed since the cart and the complements
// switched off, then the transaction that writes it (validation_vente_caisse_enregistrement.cpp).

#include "till/services/validation_vente_caisse.h"

#include "accounting/services/service_validation_vente.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "till/services/etat_caisse.h"
#include "till/services/issue_validation_vente.h"
#include "till/services/moteur_prix.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse_outils.h"

#include <algorithm>

using namespace outils_validation_vente;

// The base class is built before `lignes`, so `l.size()` is still the full count when the message
// is made; only then is the list moved.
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
    // A 0 that estNombre accepts comes back as 0, not 18: a company set to no VAT keeps it.
    return l.texte(u"taux").trimmed().toDouble();
}

// Everything up to verifierPaiement runs before the sale's own transaction opens, so a refusal
// there leaves the sale unwritten. ErreurPrixModifies is thrown outside the try below and reaches
// the caller with its lines, which can then call again with `conserverPrix`.
ResultatValidation ServiceValidationVenteCaisse::validerVente(std::optional<qint64> clientId, const QString& montantSaisi,
                                                              const QString& mode, const QList<LignePaiement>& paiements,
                                                              const OptionsValidation& options, std::optional<EtatCaisse>* etat)
{
    const bool restaurant = options.typeCaisse == QLatin1String("resto");
    const UtilisateurActuel vendeur = exigerDroit(restaurant ? QStringLiteral("restaurants.caisse") : QStringLiteral("caisse.operation"));
    // The till offers payment by electronic means to holders of ventes.paiement_multiple only.
    if (!restaurant && (mode == QLatin1String("Electronique") || std::any_of(paiements.begin(), paiements.end(), estAutrePaiement))
        && !aLeDroit(vendeur, QStringLiteral("ventes.paiement_multiple")))
        refuserDroit();
    ContexteValidation c;
    c.clientId = clientId;
    c.mode = mode;
    c.paiements = paiements;
    // A pointer to the local above: `c` must not outlive this call.
    c.vendeur = &vendeur;
    // These names are put into the SQL text, where a bound parameter can't stand for a table or
    // column. Only the literals written here get there: an unknown `typeCaisse` falls back to
    // "caisse", an unknown `tableLignes` to "ventedetailtemps".
    c.typeCaisse = options.typeCaisse == QLatin1String("resto") ? QStringLiteral("resto") : QStringLiteral("caisse");
    c.tableLignes = options.tableLignes == QLatin1String("caisse_resto_temps") ? QStringLiteral("caisse_resto_temps")
                                                                               : QStringLiteral("ventedetailtemps");
    const bool resto = c.typeCaisse == QLatin1String("resto");
    c.tableComplements = resto ? QStringLiteral("caisse_resto_temp_complements") : QStringLiteral("ventedetailtemp_complements");
    c.colonneLien = resto ? QStringLiteral("caisse_resto_temps_id") : QStringLiteral("ventedetailtemp_id");
    // A decimal comma is accepted: " 1500,5 " becomes "1500.5", and an empty entry counts as "0".
    c.montantTexte = QString(montantSaisi).replace(u',', u'.').trimmed();
    if (c.montantTexte.isEmpty())
        c.montantTexte = QStringLiteral("0");

    // In one message: the posting currency, the open sale with whether it holds engine-priced lines, the first
    // complement switched off since and the store's code; the engine-priced lines with their product (price,
    // category) and the first store; then every such line's units and rules.
    const QString cle = ServicePanierCaisse::cleVenteEncours(vendeur.id, c.typeCaisse);
    // Shared by the two subqueries given to requetesPrecharge, so that units and rules are read
    // for the same lines as the second query below returns. Change the conditions in both places
    // together.
    const QString lignesPricees = QStringLiteral("FROM `%1` d WHERE d.vente_id = (SELECT id FROM ventes WHERE encours_cle = :k) AND "
                                                 "d.statut = 'encours' AND d.hash_resolution IS NOT NULL")
                                      .arg(c.tableLignes);
    // The order of this list fixes the indexes used on `lus`: 0 the sale, 1 its priced lines, 2
    // and 3 the preloading reads. In the first query the LEFT JOIN keeps the currency's row when
    // the seller has no open sale, which then shows as a null `id`.
    QList<std::pair<QString, QVariantMap>> lectures{
        {QStringLiteral("SELECT dv.t AS dv_t, dv.id AS dv_id, dv.tauxConversion AS dv_taux, v.id, v.totalVente, EXISTS (SELECT 1 "
                        "FROM `%1` d WHERE d.vente_id = v.id AND d.statut = 'encours' AND d.hash_resolution IS NOT NULL) AS "
                        "a_pricer, (SELECT x.libelle_fige FROM `%2` x JOIN complements c ON c.id = x.complement_id JOIN `%1` d ON "
                        "d.id = x.`%3` WHERE d.vente_id = v.id AND d.statut = 'encours' AND c.actif = 0 LIMIT 1) AS desactive, "
                        "%5 AS x_code_magasin FROM (%4) dv LEFT JOIN ventes v ON v.encours_cle = :k LIMIT 1")
             .arg(c.tableLignes, c.tableComplements, c.colonneLien, ServiceValidationVente::requeteDeviseActive(),
                  sqlMagasinVente(QStringLiteral("v.id"))),
         {{"k", cle}}},
        {QStringLiteral("SELECT d.id, d.produit_id, d.unite_vente_id, d.contexte_vente_id, d.categorie_tarifaire_client_id, "
                        "d.hash_resolution, d.prixUnitaire, p.libelle, p.prixdeventettc, p.categorie_id, (SELECT id FROM magasins "
                        "ORDER BY id LIMIT 1) AS x_magasin FROM `%1` d JOIN produits p ON p.id = d.produit_id WHERE d.vente_id = "
                        "(SELECT id FROM ventes WHERE encours_cle = :k) AND d.statut = 'encours' AND d.hash_resolution IS NOT NULL")
             .arg(c.tableLignes),
         {{"k", cle}}}};
    for (auto [sql, p] : MoteurPrix::requetesPrecharge(QStringLiteral("SELECT d.produit_id ") + lignesPricees,
                                                       QStringLiteral("SELECT d.unite_vente_id ") + lignesPricees, 1)) {
        // The subqueries passed in carry `:k`, which requetesPrecharge knows nothing of, so it is
        // bound here on each of its queries.
        p.insert(QStringLiteral("k"), cle);
        lectures.append({sql, p});
    }
    const QList<ResultatRequete> lus =
        base_.transaction([&](ConnexionTransaction& cx) { return cx.executerEnSuiteEtValider(lectures); });
    const Lignes& v = lus[0].lignes;
    // With no active currency the sale goes on, with a null `deviseId` and the FCFA symbol.
    const auto devise = ServiceValidationVente::deviseDepuis(v.first(), u"dv_t", u"dv_id", u"dv_taux");
    c.deviseId = devise ? std::optional(devise->id) : std::nullopt;
    c.symbole = devise ? devise->symbole : QStringLiteral("FCFA");
    if (v.first().estNul(u"id"))
        throw ErreurMetier(QStringLiteral("Aucune vente en cours trouvée !"));
    c.venteId = lireEntier(v.first().texte(u"id"));
    c.codeMagasin = v.first().valeur(u"x_code_magasin").value_or(CodesSocieteMagasin{}.codeMagasin);
    fixerRemise(c, decimal(v.first().texte(u"totalVente")), options.remise);

    const Lignes pricees = v.first().texte(u"a_pricer") == QLatin1String("1") ? lus[1].lignes : Lignes();
    if (!pricees.isEmpty()) {
        // No tariff is worked out again here: each engine-priced line gets an audit entry with its
        // cart price, in a transaction separate from the sale's.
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
                                     vendeur, o);
                }
            });
        } else {
            // The first store and each line's product (price, category) came with the lines.
            const std::optional<qint64> magasin =
                pricees.first().estNul(u"x_magasin") ? std::nullopt : std::optional(lireEntier(pricees.first().texte(u"x_magasin")));
            MoteurPrix moteur(requeteViaBaseDonnees(base_));
            // Every line's units and rules, read with them.
            QList<qint64> produits;
            for (const Ligne& l : pricees)
                produits << lireEntier(l.texte(u"produit_id"));
            // Hands the engine the answers already read, in the order requetesPrecharge listed its
            // queries.
            moteur.prechargerDepuis(produits, lus[2].lignes, lus[3].lignes, 1);
            QList<PrixModifie> changes;
            for (const Ligne& l : pricees) {
                const ResolutionPrix r =
                    moteur.resoudre(lireEntier(l.texte(u"produit_id")), idOuNul(l, u"categorie_tarifaire_client_id"),
                                    idOuNul(l, u"contexte_vente_id"), magasin, idOuNul(l, u"unite_vente_id"), 1, &l);
                // The hashes are compared, not the prices: a line whose rule changed but whose
                // price stayed at 1000 is reported too, as 1000 and 1000. The loop goes through
                // every line before throwing, so the seller sees all the changes at once.
                if (r.hashResolution != l.texte(u"hash_resolution"))
                    changes.append({l.texte(u"libelle"), decimal(l.texte(u"prixUnitaire")), r.prix});
            }
            if (!changes.isEmpty())
                throw ErreurPrixModifies(changes);
        }
    }

    // Checked whether or not the sale has engine-priced lines. The query returns one name at most,
    // so with two complements switched off the second shows up at the next attempt.
    if (!v.first().estNul(u"desactive"))
        throw ErreurMetier(QStringLiteral("Le complément « %1 » a été désactivé pendant que la vente était en cours : "
                                          "retirez-le du panier puis réessayez.")
                               .arg(v.first().texte(u"desactive")));

    verifierPaiement(c);

    // Built once, outside the replayed function: each attempt sends the same reads, and their
    // number serves below to tell whether all were answered.
    const QList<std::pair<QString, QVariantMap>> lecturesEtat = etat ? requetesEtatCaisse(vendeur)
                                                                     : QList<std::pair<QString, QVariantMap>>();
    // Declared outside the function passed below because its address is kept until the COMMIT,
    // after that function has returned.
    QList<ResultatRequete> lusEtat;
    try {
        // The function may run several times, so it must change nothing but the database and
        // `lusEtat`; `c` is passed on as const and is the same at each attempt.
        ResultatValidation r = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // A replay sends the reads again: what they read comes from the attempt that committed.
            lusEtat.clear();
            // Queued before the writes but sent with the COMMIT, so the state read includes this
            // sale.
            if (etat)
                cx.lireAvecValidation(lecturesEtat, &lusEtat);
            return enregistrerValidationVente(cx, c);
        });
        // A partial answer, say 2 results for 3 reads, leaves `*etat` untouched and the caller
        // reads the state itself.
        if (etat && lusEtat.size() == lecturesEtat.size())
            *etat = lireEtatCaisse(lusEtat);
        return r;
    } catch (const ErreurMetier&) {
        // Ahead of the std::exception handler, so that a business message reaches the seller
        // unwrapped.
        throw;
    } catch (const ErreurValidationIncertaine& e) {
        // Here it isn't known whether the COMMIT took effect, so the message below, that nothing
        // was changed, can't be given: the outcome is looked up from the sale's id. `*etat` isn't
        // filled on this path.
        return issueValidationVente(base_, e, c.venteId);
    } catch (const std::exception& e) {
        throw ErreurMetier(QStringLiteral("Erreur lors de la validation de la vente : aucune donnée n'a été modifiée. (%1)")
                               .arg(QString::fromUtf8(e.what())));
    }
}
