// The checkout's transaction: the session and sale locked, the sold lines and their complements written, the sale's
// totals, the stock locked and taken, the lots and points, then the posting that carries the COMMIT.

#include "till/services/validation_vente_caisse.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/numero_document.h"
#include "core/session/etat_session.h"
#include "core/session/verrou_session.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/references.h"
#include "stock/services/lots_peremption.h"
#include "till/services/statut_table.h"
#include "catalogue/services/tva_ligne.h"
#include "till/services/stock_caisse.h"
#include "till/services/totaux_jours_ventes.h"
#include "till/services/validation_vente_caisse_outils.h"

#include <QHash>
#include <algorithm>
#include <memory>

using namespace outils_validation_vente;

ResultatValidation ServiceValidationVenteCaisse::enregistrerValidationVente(ConnexionTransaction& cx,
                                                                            const ContexteValidation& c0)
{
    ContexteValidation c = c0;
    // In a chain (several stores), the sale's store: its numbers and its posting's guard are its own. The sale of a
    // store other than the first carries that store's id.
    const QString magasinChaine = QStringLiteral("(SELECT mx.codeMagasin FROM ventes vx JOIN magasins mx ON mx.codeMagasin = "
                                                 "vx.code_magasin WHERE vx.id = :v AND (SELECT COUNT(*) FROM magasins) > 1)");
    const QString autreMagasin = QStringLiteral("(SELECT mx.id FROM ventes vx JOIN magasins mx ON mx.codeMagasin = vx.code_magasin "
                                                "WHERE vx.id = :v AND mx.id <> (SELECT MIN(id) FROM magasins))");
    // The customer of a credit sale, under the guard its deletion writes too.
    verifierReferenceExiste(cx, QStringLiteral("clients"), c.clientId, QStringLiteral("Client"));
    // In one read: the codes and settings of the sale, the store's stock switch and the session's lock, each product
    // line with its product beside them (none: one row of codes alone); with it the posting's settings and year.
    QList<std::pair<QString, QVariantMap>> premiers{{QStringLiteral("SELECT c.*, d.quantiteVendue, d.coefficient_conversion_applique AS coef_ligne, p.* "
                                                 "FROM (SELECT (SELECT code FROM societes LIMIT 1) AS s, %3 AS m, %4 AS chaine, "
                                                 "(SELECT id FROM journees WHERE statut = 'Ouvert' LIMIT 1) AS j, "
                                                 "COALESCE(%5, "
                                                 "(SELECT id FROM magasins WHERE statut = 'ac' ORDER BY id LIMIT 1), "
                                                 "(SELECT id FROM magasins ORDER BY id LIMIT 1)) AS mag, "
                                                 "(SELECT valeur FROM configurations_comptables WHERE cle = 'tva_taux_defaut' "
                                                 "LIMIT 1) AS taux, (SELECT gestionStock FROM magasins ORDER BY statut = 'ac' "
                                                 "DESC, id LIMIT 1) AS gestion, (SELECT actif FROM parametres_fidelite ORDER BY "
                                                 "id LIMIT 1) AS fidelite, DATE_FORMAT(NOW(), '%d%m%Y') AS d, %1) c LEFT JOIN "
                                                 "(`%2` d JOIN produits p ON p.id = d.produit_id) ON d.vente_id = :v AND d.statut = "
                                                 "'encours' AND d.promotion_reduction = 0 AND d.produit_id IS NOT NULL")
                                      .arg(colonnesSessionVerrouillee(), c.tableLignes, sqlMagasinVente(QStringLiteral(":v")),
                                           magasinChaine, autreMagasin),
                                  {{"vs_u", c.vendeur->id}, {"v", c.venteId}}}};
    premiers.append(instructionsContexteComptable());
    const qsizetype rangVerrous = premiers.size();
    // Held until the commit: a closing waits for this sale and counts it. The lock is on the session's row, which
    // the closing locks first (a lock on the seller's index entry only held the closing at its last write, after
    // its sums), and the status is read again under it.
    // Then the sale is locked, its total re-read and the payment checked again on it; then its lines are read.
    // These go in the same message, run in this order, with the lines' numbers (drawn with the store's code read
    // before the transaction) and the sold dishes' components.
    premiers << std::pair<QString, QVariantMap>{QStringLiteral("SELECT id FROM sessionventes WHERE id = (SELECT id FROM sessionventes WHERE vendeur = :v AND "
                         "type_caisse = :t AND statut = 'Ouvert' LIMIT 1) AND statut = 'Ouvert' LOCK IN SHARE MODE"),
          {{"v", QString::number(c.vendeur->id)}, {"t", c.typeCaisse}}}
             << std::pair<QString, QVariantMap>{QStringLiteral("SELECT id, totalVente, session_id FROM ventes WHERE id = :v AND statut = 'encours' AND deleted_at IS NULL "
                         "FOR UPDATE"),
          {{"v", c.venteId}}}
             << std::pair<QString, QVariantMap>{QStringLiteral("SELECT d.*, p.tva AS tva_produit, EXISTS (SELECT 1 FROM `%2` x WHERE x.`%3` IN (SELECT id FROM `%1` WHERE "
                         "vente_id = :v)) AS x_complements FROM `%1` d LEFT JOIN produits p ON p.id = d.produit_id WHERE "
                         "d.vente_id = :v AND d.statut = 'encours' ORDER BY d.id")
              .arg(c.tableLignes, c.tableComplements, c.colonneLien),
          {{"v", c.venteId}}}
             // The lines' numbers, as many as the lines just read; then the components of the sold dishes and menus.
             << instructionReserverNumeros(c0.codeMagasin, QStringLiteral("VTD"), QStringLiteral("ventedetails"),
                                    QStringLiteral("(SELECT COUNT(*) FROM `%1` WHERE vente_id = :v AND statut = 'encours')")
                                        .arg(c.tableLignes),
                                    {{"v", c.venteId}})
             << std::pair<QString, QVariantMap>{QStringLiteral("SELECT co.enfant_id AS id FROM compositions co WHERE co.parent_id IN (SELECT produit_id FROM `%1` WHERE "
                         "vente_id = :v AND statut = 'encours') UNION SELECT co2.enfant_id FROM compositions co JOIN produits e ON "
                         "e.id = co.enfant_id AND TRIM(e.type_produit) IN ('Plat', 'Menu') JOIN compositions co2 ON co2.parent_id "
                         "= e.id WHERE co.parent_id IN (SELECT produit_id FROM `%1` WHERE vente_id = :v AND statut = 'encours')")
              .arg(c.tableLignes),
          {{"v", c.venteId}}};
    const QList<ResultatRequete> lusPremiers = cx.executerEnSuite(premiers);
    const Lignes& lu = lusPremiers.first().lignes;
    const QList<ResultatRequete> lusContexte = lusPremiers.mid(1, rangVerrous - 1);
    const QList<ResultatRequete> lus = lusPremiers.mid(rangVerrous);
    const Lignes codes{lu.first()};
    Lignes produitsVendus;
    for (const Ligne& l : lu)
        if (!l.estNul(u"id"))
            produitsVendus << l;
    // The stock as the cart saw it, before the locks.
    const bool magasin = codes.first().estNul(u"gestion") || codes.first().texte(u"gestion") == u"1";
    if (const QList<QString> manques = verifierStockAvantValidation(cx, produitsVendus, magasin); !manques.isEmpty())
        throw ErreurMetier(QStringLiteral("Impossible de valider la vente :\n") + manques.join(u'\n'));
    refuserSiSessionVerrouillee(codes.first());
    const QString codeSociete = codes.first().estNul(u"s") ? CodesSocieteMagasin{}.codeSociete : codes.first().texte(u"s");
    const QString codeMagasin = codes.first().estNul(u"m") ? CodesSocieteMagasin{}.codeMagasin : codes.first().texte(u"m");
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
    const auto numeroterLignes = [&]() -> qint64 {
        if (lignes.isEmpty())
            return 0;
        if (codeMagasin == c0.codeMagasin)
            return premierNumeroReserve(cx, lus[3], codeMagasin, QStringLiteral("VTD"), QStringLiteral("ventedetails"), lignes.size());
        // The store's code changed since it was read: the numbers drawn under the old one go back.
        if (lus[3].lignesAffectees > 0)
            rendreNumerosDocument(cx, c0.codeMagasin, QStringLiteral("VTD"), QStringLiteral("ventedetails"), lignes.size());
        return reserverNumerosDocument(cx, codeMagasin, QStringLiteral("VTD"), QStringLiteral("ventedetails"), lignes.size());
    };
    const qint64 premierNumero = numeroterLignes();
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
        const double taux = tauxTvaLigne(produit ? tauxTvaDuProduit(d, u"tva_produit") : std::nullopt, tauxDefaut);
        if (montantComp > 0)
            htComplements += prixHorsTaxeLigne(montantComp, taux);
        const double q = decimal(d.texte(u"quantiteVendue"));
        const double pu = d.estNul(u"prixVenteTTC") ? decimal(d.texte(u"prixUnitaire")) : decimal(d.texte(u"prixVenteTTC"));
        const double ht = d.estNul(u"prixVenteHT") ? prixHorsTaxeLigne(pu, taux) : decimal(d.texte(u"prixVenteHT"));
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
        p.insert(QStringLiteral("u"), c.vendeur->id);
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
    const qsizetype rangEcrites = suite.size() - 1;

    // Stock: every sold product, component and basket locked, then re-checked; an oversell is refused. The locks go
    // in the lines' message, listed from the lines as read (the rows written, in the same order).
    QList<qint64> produitsLots;
    for (const Ligne& d : lignes)
        if (const qint64 id = lireEntier(d.texte(u"produit_id")); id > 0 && !produitsLots.contains(id))
            produitsLots << id;
    Lignes venduesLues;
    for (const Ligne& d : lignes)
        if (!d.estNul(u"produit_id") && decimal(d.texte(u"promotion_reduction")) == 0)
            venduesLues << d;
    QList<qint64> aVerrouiller;
    for (const Ligne& d : venduesLues)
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
    const bool simplesAvant = complementsParNumero.isEmpty() && std::all_of(venduesLues.cbegin(), venduesLues.cend(), [&](const Ligne& d) {
        const Ligne* p = vusAvant.value(lireEntier(d.texte(u"produit_id")));
        return p && !estPanier(*p) && !estPlatOuMenu(*p);
    });
    qint64 mouvementsPrevus = 0;
    if (simplesAvant)
        for (const Ligne& d : venduesLues)
            if (gestionStockEffective(*vusAvant.value(lireEntier(d.texte(u"produit_id"))), magasin))
                ++mouvementsPrevus;
    // After the lines' writes: the lots of its products, then its products and components in one id-ordered read
    // (tills selling overlapping carts take the locks in the same order), then the movements' numbers.
    QList<std::pair<QString, QVariantMap>> ensuite;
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
    suite += ensuite;
    const QList<ResultatRequete> resultats = cx.executerEnSuite(suite);
    const Lignes ecrites = resultats.at(rangEcrites).lignes;
    const QList<ResultatRequete> verrous = resultats.mid(rangEcrites + 1);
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

    // Its update needs no answer: it goes with the posting's first message, or before what reads the sale.
    QList<std::pair<QString, QVariantMap>> majDifferee;
    if (resto) {
        cx.executer(majVente.first, majVente.second);
        // A paid order frees its table, its edit lock and its table's occupation.
        const Ligne r = cx.executer(QStringLiteral("SELECT table_id, table_session_id FROM ventes WHERE id = :id"),
                                    {{"id", c.venteId}})
                            .lignes.first();
        if (!r.estNul(u"table_id"))
            changerStatutTable(cx, lireEntier(r.texte(u"table_id")), QStringLiteral("libre"), c.vendeur);
        cx.executer(QStringLiteral("UPDATE ventes SET verrouille_par = NULL, verrouille_le = NULL WHERE id = :id"),
                    {{"id", c.venteId}});
        if (!r.estNul(u"table_session_id"))
            cx.executer(QStringLiteral("UPDATE table_sessions SET statut = 'fermee', fermee_le = NOW(), updated_at = NOW() "
                                       "WHERE id = :t AND statut = 'ouverte'"),
                        {{"t", r.texte(u"table_session_id")}});
    }
    else
        majDifferee.append(majVente);
    const auto envoyerMaj = [&] {
        if (!majDifferee.isEmpty())
            cx.executerEnSuite(std::exchange(majDifferee, {}));
    };

    Lignes vendues;
    for (const Ligne& d : ecrites)
        if (!d.estNul(u"produit_id") && !d.estNul(u"promotion_reduction") && decimal(d.texte(u"promotion_reduction")) == 0)
            vendues << d;
    // Numbers taken for movements that turn out otherwise under the lock are given back before any other is drawn.
    qint64 numerosPris = rangNumeros >= 0 && verrous.at(rangNumeros).lignesAffectees > 0 ? mouvementsPrevus : 0;
    const auto rendreNumeros = [&] {
        if (numerosPris > 0)
            rendreNumerosDocument(cx, codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"), numerosPris);
        numerosPris = 0;
    };

    const bool lots = rangLots >= 0 && !verrous.at(rangLots).lignes.isEmpty();
    const bool fidelite = codes.first().texte(u"fidelite") == QLatin1String("1");
    // The lots and the points read the sale as validated.
    if (lots || fidelite)
        envoyerMaj();
    if (lots)
        dansPointSauvegardeAuBesoin(cx, "fefo_lots", [&](const std::function<void()>& poser) {
            consommerLotsFefoVente(cx, c.venteId, &ecrites, poser);
        });
    if (fidelite)
        dansPointSauvegarde(cx, "fidelite_points", [&] { crediterPointsFideliteVente(cx, c.venteId); });

    ResultatValidation resultat{c.venteId, std::nullopt};
    // The posting last, after a savepoint sent with `avant`: a posting failure undoes only the posting, noted on the
    // sale. Its writes carry the COMMIT.
    // On a Galera node the day totals' reads go last in that message, the sale as it will be committed: their writes
    // then go with the COMMIT.
    const auto lusAvant = std::make_shared<QList<ResultatRequete>>();
    const auto comptabiliser = [&](QList<std::pair<QString, QVariantMap>> avant) {
        avant = std::exchange(majDifferee, {}) + avant;
        if (cx.noeudGalera()) {
            const qsizetype rang = avant.size();
            avant += requetesCumulsVentes({c.venteId});
            noterVentesLues(cx, {c.venteId}, [lusAvant, rang] { return lusAvant->mid(rang, 4); });
        }
        resultat.erreurComptable = ServiceValidationVente::comptabiliserSousPointSauvegarde(
            cx, c.venteId, *c.vendeur, lusContexte, c.deviseId, std::move(avant), lusAvant.get(), codes.first().texte(u"chaine"));
        if (!resultat.erreurComptable)
            return;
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
    if (rangProduits >= 0)
        for (const Ligne& p : verrous.at(rangProduits).lignes)
            stocks.produits.insert(lireEntier(p.texte(u"id")), p);
    // A sold line the cart's lines did not list (none expected): its product locked now.
    QList<QVariant> manquants;
    for (const Ligne& d : vendues)
        if (const qint64 id = lireEntier(d.texte(u"produit_id")); !aVerrouiller.contains(id) && !manquants.contains(id))
            manquants << id;
    if (!manquants.isEmpty()) {
        QVariantMap pp;
        for (const Ligne& p : cx.executer(QStringLiteral("SELECT * FROM produits WHERE id IN (%1) ORDER BY id FOR UPDATE")
                                              .arg(parametresListe(manquants, pp)),
                                          pp)
                                  .lignes)
            stocks.produits.insert(lireEntier(p.texte(u"id")), p);
    }
    verrouillerPaniers(cx, stocks, vendues);
    const QStringList manques = manquesSousVerrou(cx, stocks, vendues, magasin);
    if (!manques.isEmpty())
        throw ErreurMetier(QStringLiteral("Impossible de valider la vente :\n") + manques.join(u'\n'));
    const ContexteMouvementStock contexte{codeSociete, codeMagasin, ticket, c.vendeur->id, std::nullopt, journeeId, sessionId, {}};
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
            ecritures.append(instructionsMouvementsStock(cx, contexte, mouvements, premier));
        }
        rendreNumeros();
        // The stock's writes go with the posting's first message; the posting's writes carry the COMMIT.
        comptabiliser(ecritures);
        return resultat;
    }
    rendreNumeros();
    envoyerMaj();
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
