// The sales desk's sales: their statuses and amounts, lists, creation and loading, the product search; the lines
// (service_ventes_directes_lignes.cpp), pre-orders (_precommandes), validation (_validation) and cancellation
// (_annulation) beside it.

#include "sales/services/service_ventes_directes.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "sales/services/codes_clients.h"
#include "sales/services/service_ventes_directes_outils.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/stock_caisse.h"

#include <algorithm>
#include <future>
#include <vector>

using namespace outils_ventes_directes;

namespace outils_ventes_directes {

// Takes the first column that is neither null nor empty, in the order the caller lists them, and
// cuts it at the first space: "2024-05-03 14:20:00" gives "2024-05-03". When none is filled the
// result is an empty string, not an error.
QString partieDate(const Ligne& l, std::initializer_list<const char16_t*> colonnes)
{
    for (const char16_t* c : colonnes) {
        const std::optional<QString> v = l.valeur(c);
        if (v && !v->isEmpty())
            return v->section(u' ', 0, 0);
    }
    return QString();
}

// The row must carry the aliases m, s and j. Store and session may be missing and then stay unset,
// to be written as NULL on the sale; the day is a plain number in the context.
ContexteVenteDirecte contexteVenteDepuis(const Ligne& l)
{
    ContexteVenteDirecte c;
    c.magasinId = entierColonne(l, u"m");
    c.sessionId = entierColonne(l, u"s");
    c.journeeId = lireEntier(l.texte(u"j"));
    return c;
}

// Gives back the sale's row if it can still be changed. An empty result raises the "not found"
// error, while a sale in the wrong state raises the caller's message, so the user learns which
// operation was refused.
Ligne venteEnAttente(const Lignes& l, const QString& message)
{
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    // Both signs are tested: a row still marked 'en attente' but already carrying a validation
    // date is refused as well.
    if (l.first().texte(u"statut") != QLatin1String("en attente") || !l.first().estNul(u"dateValidation"))
        throw ErreurMetier(message);
    return l.first();
}

// Builds the full sale from its row and its line rows without querying, so the caller decides how
// and when both are read.
VenteDirecte lireVente(const Ligne& l, const Lignes& lignes)
{
    VenteDirecte v;
    v.id = lireEntier(l.texte(u"id"));
    v.numvente = l.texte(u"numvente");
    v.client = texteOuNull(l.texte(u"client"));
    // The joined user name comes first; the name stored on the sale itself is the fallback when
    // the join yields null.
    v.vendeur = l.valeur(u"nom_vendeur").value_or(l.texte(u"vendeur"));
    v.date = partieDate(l, {u"dateValidation", u"dateCreation"});
    v.statut = l.texte(u"statut");
    v.totalVente = lireDecimal(l.texte(u"totalVente"));
    v.montantHT = lireDecimal(l.texte(u"montantHT"));
    v.tva = lireDecimal(l.texte(u"tva"));
    v.modePaiement = l.valeur(u"modePaiement");
    v.codePrecommande = l.valeur(u"code_precommande");
    for (const Ligne& d : lignes) {
        LigneVenteDirecte ld;
        ld.id = lireEntier(d.texte(u"id"));
        ld.produitId = entierColonne(d, u"produit_id");
        // A line without a label still needs something to display: "Réduction" when
        // promotion_reduction is "1", otherwise "Article".
        ld.libelle = d.valeur(u"libelle").value_or(d.texte(u"promotion_reduction") == QLatin1String("1") ? QStringLiteral("Réduction")
                                                                                                        : QStringLiteral("Article"));
        ld.quantite = lireDecimal(d.texte(u"quantiteVendue"));
        ld.prixUnitaire = lireDecimal(d.texte(u"prixUnitaire"));
        ld.remise = lireDecimal(d.texte(u"remise"));
        ld.totalTtc = lireDecimal(d.texte(u"prixVenteTTC"));
        v.lignes << ld;
    }
    return v;
}

// Locks the product rows behind the given lines and returns them keyed by id. Lines without a
// product are skipped and a product sold on two lines is asked for once. The locks belong to the
// caller's transaction, so stock read from this map stays valid until it ends.
std::map<qint64, Ligne> verrouillerProduits(ConnexionTransaction& cx, const Lignes& lignes)
{
    QList<qint64> ids;
    for (const Ligne& l : lignes)
        if (const auto p = entierColonne(l, u"produit_id"); p && !ids.contains(*p))
            ids << *p;
    // With the components of the dishes and menus, in id order, in one statement.
    ids = produitsDesComposes(cx, ids);
    // Leaving here also avoids an empty "IN ()" list, which is a syntax error in SQL.
    std::map<qint64, Ligne> produits;
    if (ids.isEmpty())
        return produits;
    // Behind their guards, which a product's deletion writes too: one message.
    QList<std::pair<QString, QVariantMap>> suite;
    for (qint64 id : ids)
        suite << instructionGarde(QStringLiteral("produits"), QString::number(id));
    // Locking in id order makes two sales sharing products wait for each other rather than
    // deadlock by taking the same rows in opposite orders.
    suite.append({QStringLiteral("SELECT * FROM produits WHERE id IN (%1) ORDER BY id FOR UPDATE").arg(listeIds(ids)), {}});
    const QList<ResultatRequete> lus = cx.executerEnSuite(suite);
    // The SELECT was appended after the guards, so its rows are in the last result; the earlier
    // results belong to the guards.
    for (const Ligne& p : lus.last().lignes)
        produits.emplace(lireEntier(p.texte(u"id")), p);
    return produits;
}

} // namespace outils_ventes_directes

// The first of each pair is the value stored in ventes.statut, the second its label.
// listerVentesDirectes also uses this list to decide which filters it accepts.
const QList<std::pair<QString, QString>>& statutsVenteDirecte()
{
    static const QList<std::pair<QString, QString>> statuts{{QStringLiteral("en attente"), QStringLiteral("Non validée")},
                                                            {QStringLiteral("valide"), QStringLiteral("Validée")},
                                                            {QStringLiteral("annuler"), QStringLiteral("Annulée")}};
    return statuts;
}

// Example with c=600, h=1000, t=1180, q=3, r=10: k is 0.9, totalHt 2700, totalTtc 3186, tva 486,
// marge 2700 - 1800 = 900 and tauxMarge 50. The discount lowers the selling amounts but not the
// cost, so a large one can make the margin negative.
MontantsLigne ServiceVentesDirectes::calculerLigne(double c, double h, double t, double q, double r)
{
    const double k = 1 - r / 100;
    MontantsLigne m;
    // Rounding is done once on the whole line, after the quantity; rounding the unit price first
    // would multiply its error by q.
    m.totalHt = arrondir(h * k * q, 0);
    m.totalTtc = arrondir(t * k * q, 0);
    // Tax is the difference of the two rounded totals, not a rounding of its own, so excl. + tax =
    // incl. holds on every line.
    m.tva = m.totalTtc - m.totalHt;
    m.marge = m.totalHt - c * q;
    // A cost under 1 gives a rate of 0 instead of a division by zero or a meaningless huge
    // percentage. The quantity is not tested here, so q must not be 0.
    m.tauxMarge = c < 1 ? 0 : m.marge / (c * q) * 100;
    return m;
}

// The bounds are inclusive: a quantity of 1 and a discount of 0 or 100 pass. At 100 %,
// calculerLigne gets k = 0 and the line sells for nothing while its cost still counts in the
// margin.
void ServiceVentesDirectes::verifierQuantiteRemise(double quantite, double remise)
{
    if (quantite < 1)
        throw ErreurMetier(QStringLiteral("La quantité doit être d'au moins 1."));
    if (remise < 0 || remise > 100)
        throw ErreurMetier(QStringLiteral("La remise doit être comprise entre 0 et 100 %."));
}

ContexteVenteDirecte ServiceVentesDirectes::lireContexteVente(ConnexionTransaction& cx, const UtilisateurActuel& vendeur)
{
    return contexteVenteDepuis(premiere(
        cx.executer(QStringLiteral("SELECT ") + colonnesContexteVente, {{"u", QString::number(vendeur.id)}}).lignes));
}

// Runs on the caller's transaction, so the check and the changes that follow it belong together.
// Call it before touching the sale or its lines.
Ligne ServiceVentesDirectes::verrouillerVenteEnAttente(ConnexionTransaction& cx, qint64 venteId, const QString& message)
{
    return venteEnAttente(cx.executer(verrouVenteDirecte, {{"id", venteId}}).lignes, message);
}

// Rebuilds the sale's totals from its lines rather than adding differences, so it can be repeated
// without drift. Call it after the lines have changed, in the same transaction. The sums have no
// GROUP BY and therefore yield one row even for a sale without lines; COALESCE then turns the
// totals into 0 instead of NULL.
void ServiceVentesDirectes::recalculerTotaux(ConnexionTransaction& cx, qint64 venteId)
{
    cx.executer(QStringLiteral("UPDATE ventes v, (SELECT COALESCE(SUM(prixVenteTTC), 0) AS ttc, COALESCE(SUM(totalGeneral - valeurTVA), 0) "
                               "AS ht, COALESCE(SUM(valeurTVA), 0) AS tva FROM ventedetails WHERE vente_id = :id) s "
                               "SET v.totalVente = s.ttc, v.montantHT = s.ht, v.tva = s.tva, v.updated_at = NOW() WHERE v.id = :id"),
                {{"id", venteId}});
}

PageVentesDirectes ServiceVentesDirectes::listerVentesDirectes(int page, const QString& recherche, const QString& statut)
{
    exigerDroit(QStringLiteral("ventedirecte.view"));
    QString conditions = QStringLiteral("v.typeVente = 'directe' AND v.deleted_at IS NULL");
    QVariantMap p;
    // A status outside the known list, such as an empty string, adds no condition and the page
    // shows sales of all statuses.
    for (const auto& s : statutsVenteDirecte())
        if (s.first == statut) {
            conditions += QStringLiteral(" AND v.statut = :st");
            p.insert(QStringLiteral("st"), statut);
        }
    const QString t = recherche.trimmed();
    if (!t.isEmpty()) {
        // The LEFT JOINs keep sales without a client; their null client name simply doesn't match,
        // and they can still be found by number or seller.
        conditions += QStringLiteral(" AND (v.numvente LIKE :q OR c.nom LIKE :q OR u.name LIKE :q)");
        p.insert(QStringLiteral("q"), motifContient(t));
    }
    const QString jointures = QStringLiteral(" FROM ventes v LEFT JOIN clients c ON c.id = v.client_id "
                                             "LEFT JOIN users u ON u.id = v.user_id WHERE ");
    PageVentesDirectes r;
    // Counted with the same joins and conditions as the page below, so the total fits the filter.
    // The offset is added to the parameters afterwards because this statement has no :o.
    r.total = lireEntier(premiere(base_.requete(QStringLiteral("SELECT COUNT(*) AS n") + jointures + conditions, p)).texte(u"n"));
    // Pages count from 0: page 2 starts at row 40, and a negative page is read as the first. The
    // factor must stay equal to the LIMIT below.
    p.insert(QStringLiteral("o"), qMax(0, page) * 20);
    // The id settles ties between sales created in the same second; without it a row could appear
    // on two pages or on none.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT v.id, v.numvente, v.statut, v.totalVente, v.modePaiement, "
                                                       "v.code_precommande, v.dateCreation, v.dateValidation, v.created_at, "
                                                       "c.nom AS client, u.name AS vendeur") +
                                            jointures + conditions +
                                            QStringLiteral(" ORDER BY v.created_at DESC, v.id DESC LIMIT 20 OFFSET :o"),
                                        p)) {
        ResumeVenteDirecte s;
        s.id = lireEntier(l.texte(u"id"));
        s.numvente = l.texte(u"numvente");
        s.client = texteOuNull(l.texte(u"client"));
        s.vendeur = l.valeur(u"vendeur");
        s.date = partieDate(l, {u"dateValidation", u"dateCreation", u"created_at"});
        s.total = lireDecimal(l.texte(u"totalVente"));
        s.statut = l.texte(u"statut");
        s.modePaiement = l.valeur(u"modePaiement");
        s.codePrecommande = l.valeur(u"code_precommande");
        r.lignes << s;
    }
    return r;
}

// Clients that creerVenteDirecte adds by name are inserted with statut 'ac', the status required
// here.
QList<ChoixClient> ServiceVentesDirectes::listerClientsActifs()
{
    exigerDroit(QStringLiteral("ventedirecte.view"));
    QList<ChoixClient> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, nom FROM clients WHERE statut = 'ac' AND deleted_at IS NULL "
                                                       "ORDER BY nom")))
        r << ChoixClient{lireEntier(l.texte(u"id")), l.texte(u"nom")};
    return r;
}

// Opens an empty pending sale and returns its id. Input is checked before the transaction starts,
// so a bad date or an overlong name takes no sale number and leaves no client behind.
qint64 ServiceVentesDirectes::creerVenteDirecte(std::optional<qint64> clientId, const QString& nouveauClient,
                                                const QString& commentaire, const QString& date)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventedirecte.create"));
    const QString jour = date.trimmed();
    if (!estDateIsoValide(jour))
        throw ErreurMetier(QStringLiteral("La date de la vente est invalide (AAAA-MM-JJ)."));
    const QString nom = nouveauClient.trimmed();
    verifierLongueur(nom, 255, QStringLiteral("Le nom du client est trop long (255 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Copied inside the lambda so that a rerun of the transaction starts again from the
        // caller's choice, not from a client id found or inserted by an attempt that was rolled
        // back.
        std::optional<qint64> client = clientId;
        // A chosen client wins over a typed name, which is then ignored. With neither, the sale is
        // stored without a client.
        if (client) {
            exigerReference(cx, QStringLiteral("clients"), *client, QStringLiteral("Ce client est introuvable."));
        } else if (!nom.isEmpty()) {
            // An existing client of that exact name is reused whatever its status; the lowest id
            // wins if there are several.
            const QString lecture = QStringLiteral("SELECT id FROM clients WHERE nom = :n ORDER BY id LIMIT 1");
            client = entierColonne(premiere(cx.executer(lecture, {{"n", nom}}).lignes), u"id");
            if (!client) {
                // The savepoint lets a duplicate name undo the client insert alone, leaving the
                // rest of the transaction usable.
                cx.executer(QStringLiteral("SAVEPOINT client_rapide"));
                try {
                    client = insererClientAvecCode(cx,
                                                   QStringLiteral("INSERT INTO clients (nom, codeClient, typeClient, statut, "
                                                                  "created_at, updated_at) VALUES (:n, :code, 'particulier', "
                                                                  "'ac', NOW(), NOW())"),
                                                   {{"n", nom}});
                    cx.executer(QStringLiteral("RELEASE SAVEPOINT client_rapide"));
                } catch (const ErreurBaseDonnees& e) {
                    // Another workstation created that name meanwhile: use its row.
                    if (e.transactionTerminee() || indexEnDouble(e) != QLatin1String("clients_nom_unique"))
                        throw;
                    cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT client_rapide"));
                    // A plain SELECT could still read the transaction's older snapshot and miss
                    // the other workstation's row. A locking read sees the latest committed one.
                    client = entierColonne(
                        premiere(cx.executer(lecture + QStringLiteral(" LOCK IN SHARE MODE"), {{"n", nom}}).lignes), u"id");
                }
            }
        }
        const QString numero = ServicePanierCaisse::numeroVente(cx, QStringLiteral("VD"));
        // The seller's name is copied onto the sale, which lets lireVente show it even when the
        // user join gives nothing.
        const Ligne codes = premiere(cx.executer(QStringLiteral("SELECT (SELECT code FROM societes ORDER BY id LIMIT 1) AS s, "
                                                                "(SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1) AS m, "
                                                                "(SELECT name FROM users WHERE id = :u) AS n"),
                                                 {{"u", acteur.id}})
                                         .lignes);
        const ContexteVenteDirecte ctx = lireContexteVente(cx, acteur);
        // The sale starts 'en attente' with no dateValidation, the state venteEnAttente demands,
        // and with zero amounts until recalculerTotaux sums its lines.
        return cx.executer(QStringLiteral("INSERT INTO ventes (numvente, typeVente, type_caisse, dateCreation, statut, user_id, "
                                          "vendeur, client_id, magasin_id, session_id, journee_id, commentaire, code_societe, "
                                          "code_magasin, totalVente, montantHT, created_at, updated_at) VALUES (:num, 'directe', "
                                          "'directe', :d, 'en attente', :u, :vd, :c, :m, :s, :j, :com, :cs, :cm, 0, 0, NOW(), NOW())"),
                           {{"num", numero}, {"d", jour}, {"u", acteur.id}, {"vd", codes.valeur(u"n") ? QVariant(codes.texte(u"n")) : QVariant()},
                            {"c", param(client)}, {"m", param(ctx.magasinId)}, {"s", param(ctx.sessionId)}, {"j", ctx.journeeId},
                            {"com", texteOuNul(commentaire.trimmed())},
                            {"cs", codes.valeur(u"s").value_or(CodesSocieteMagasin{}.codeSociete)},
                            {"cm", codes.valeur(u"m").value_or(CodesSocieteMagasin{}.codeMagasin)}})
            .dernierIdInsere;
    });
}

// Needs a row that carries the sale's id; the lines come from a second query made through base_,
// not through a transaction.
VenteDirecte ServiceVentesDirectes::charger(const Ligne& l)
{
    return lireVente(l, base_.requete(selectionLignes, {{"v", l.texte(u"id")}}));
}

VenteDirecte ServiceVentesDirectes::chargerVenteDirecte(qint64 venteId)
{
    exigerDroit(QStringLiteral("ventedirecte.view"));
    // The condition is appended as it stands, so selectionVente has to end inside a WHERE clause,
    // ready for an AND.
    const Lignes l = base_.requete(selectionVente + QStringLiteral("AND v.id = :id"), {{"id", venteId}});
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    return charger(l.first());
}

QList<ProduitVenteDirecte> ServiceVentesDirectes::rechercherProduits(const QString& texte)
{
    exigerDroit(QStringLiteral("ventedirecte.view"));
    const QString colonnes = QStringLiteral("SELECT p.id, p.libelle, p.prixdeventettc, p.quantitestock FROM ");
    const QString t = texte.trimmed();
    Lignes lignes;
    // The inner query picks the 60 ids and the outer one fetches the remaining columns. The order
    // is repeated outside because a join does not promise to keep that of its derived table.
    if (t.isEmpty()) {
        // The first 60 labels, walked in the narrow (statut, libelle, codebarre) index.
        lignes = base_.requete(colonnes + QStringLiteral("(SELECT id FROM produits WHERE statut = 'ac' ORDER BY libelle, id LIMIT 60) k "
                                                         "JOIN produits p ON p.id = k.id ORDER BY p.libelle, p.id"));
    } else {
        // A "contains" search reads every product: four id ranges are read side
        // by side, each keeping its first 60 labels; the server orders the union.
        const Lignes bornes = base_.requete(QStringLiteral("SELECT COALESCE(MIN(id), 0) AS a, COALESCE(MAX(id), -1) AS b FROM produits"));
        // An empty table gives a = 0 and b = -1, so the loop below starts no read and the search
        // returns an empty list.
        const qint64 a = lireEntier(bornes.first().texte(u"a")), b = lireEntier(bornes.first().texte(u"b"));
        constexpr qint64 tranches = 4;
        // The id span divided by four, rounded up: ids 1 to 10 give (9 + 4) / 4 = 3, hence 1-3,
        // 4-6, 7-9 and 10-10. The minimum of 1 keeps the loop's step from being zero.
        const qint64 largeur = std::max<qint64>(1, (b - a + tranches) / tranches);
        const QString motif = motifContient(t);
        std::vector<std::future<Lignes>> lectures;
        for (qint64 debut = a; debut <= b; debut += largeur) {
            const qint64 fin = std::min(b, debut + largeur - 1);
            // The bounds and pattern are captured by value because the loop variables change while
            // the reads run. base_ itself is shared, so requete is called from several threads at
            // once.
            lectures.push_back(std::async(std::launch::async, [this, debut, fin, motif] {
                // Sixty per range is enough: a product among the first 60 overall is also among
                // the first 60 of its own range.
                return base_.requete(QStringLiteral("SELECT id FROM produits FORCE INDEX (PRIMARY) WHERE id BETWEEN :a AND :b AND statut = 'ac' "
                                                    "AND (libelle LIKE :q OR codebarre LIKE :q) ORDER BY libelle, id LIMIT 60"),
                                     {{"a", debut}, {"b", fin}, {"q", motif}});
            }));
        }
        QStringList ids;
        // get() waits for its read and rethrows its error here. The remaining futures, started
        // with std::launch::async, are still waited for when the vector is destroyed, so no read
        // outlives the call.
        for (auto& l : lectures)
            for (const Ligne& x : l.get())
                ids << QString::number(lireEntier(x.texte(u"id")));
        if (ids.isEmpty())
            return {};
        // The ranges may return up to 240 ids together; this last sort and LIMIT bring them down
        // to the 60 to show.
        lignes = base_.requete(colonnes + QStringLiteral("produits p WHERE p.id IN (") + ids.join(u',')
                               + QStringLiteral(") ORDER BY p.libelle, p.id LIMIT 60"));
    }
    QList<ProduitVenteDirecte> r;
    for (const Ligne& l : lignes)
        r << ProduitVenteDirecte{lireEntier(l.texte(u"id")), l.texte(u"libelle"), lireDecimal(l.texte(u"prixdeventettc")),
                                 lireDecimal(l.texte(u"quantitestock"))};
    return r;
}

// Asks for the validation right, not the viewing right used by the lists, since these names serve
// the payment step.
QStringList ServiceVentesDirectes::listerMoyensPaiement()
{
    exigerDroit(QStringLiteral("ventedirecte.valider"));
    QStringList r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT nom FROM moyens_paiement WHERE actif = 1 ORDER BY ordre, nom")))
        r << l.texte(u"nom");
    return r;
}
