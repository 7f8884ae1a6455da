#include "sales/services/service_ventes_directes.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "sales/services/codes_clients.h"
#include "sales/services/restitutions_vente.h"
#include "settings/formater_quantite.h"
#include "settings/services/service_precommandes.h"
#include "stock/services/lots_peremption.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/stock_caisse.h"
#include "till/services/totaux_jours_ventes.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <tuple>
#include <utility>
#include <cmath>
#include <future>
#include <vector>
#include <map>

namespace {

const QString introuvable = QStringLiteral("Vente directe introuvable");

QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }

QString partieDate(const Ligne& l, std::initializer_list<const char16_t*> colonnes)
{
    for (const char16_t* c : colonnes) {
        const std::optional<QString> v = l.valeur(c);
        if (v && !v->isEmpty())
            return v->section(u' ', 0, 0);
    }
    return QString();
}

// Prices, costs and discounts of this module are whole numbers.
double entier(const QString& texte) { return std::trunc(lireDecimal(texte)); }

double coutProduit(const Ligne& p, const QString& secours = QString())
{
    for (const char16_t* c : {u"prixachatht", u"cmup"}) {
        const double v = entier(p.texte(c));
        if (!p.estNul(c) && v > 0)
            return v;
    }
    return entier(secours);
}

QString montantBrut(double v) { return QString::number(arrondir(v, 0), 'f', 0); }

Ligne premiere(const Lignes& l) { return l.isEmpty() ? Ligne() : l.first(); }

} // namespace

const QList<std::pair<QString, QString>>& statutsVenteDirecte()
{
    static const QList<std::pair<QString, QString>> statuts{{QStringLiteral("en attente"), QStringLiteral("Non validée")},
                                                            {QStringLiteral("valide"), QStringLiteral("Validée")},
                                                            {QStringLiteral("annuler"), QStringLiteral("Annulée")}};
    return statuts;
}

MontantsLigne ServiceVentesDirectes::calculerLigne(double c, double h, double t, double q, double r)
{
    const double k = 1 - r / 100;
    MontantsLigne m;
    m.totalHt = arrondir(h * k * q, 0);
    m.totalTtc = arrondir(t * k * q, 0);
    m.tva = m.totalTtc - m.totalHt;
    m.marge = m.totalHt - c * q;
    m.tauxMarge = c < 1 ? 0 : m.marge / (c * q) * 100;
    return m;
}

void ServiceVentesDirectes::verifierQuantiteRemise(double quantite, double remise)
{
    if (quantite < 1)
        throw ErreurMetier(QStringLiteral("La quantité doit être d'au moins 1."));
    if (remise < 0 || remise > 100)
        throw ErreurMetier(QStringLiteral("La remise doit être comprise entre 0 et 100 %."));
}

namespace {

// The store, the seller's open session (:u) and the open day, as columns of one row.
const QString colonnesContexteVente =
    QStringLiteral("(SELECT id FROM magasins WHERE statut = 'ac' ORDER BY id LIMIT 1) AS m, "
                   "(SELECT id FROM sessionventes WHERE vendeur = :u AND statut = 'Ouvert' ORDER BY id LIMIT 1) AS s, "
                   "(SELECT id FROM journees WHERE statut = 'Ouvert' ORDER BY id LIMIT 1) AS j");

ContexteVenteDirecte contexteVenteDepuis(const Ligne& l)
{
    ContexteVenteDirecte c;
    c.magasinId = entierColonne(l, u"m");
    c.sessionId = entierColonne(l, u"s");
    c.journeeId = lireEntier(l.texte(u"j"));
    return c;
}

const QString verrouVenteDirecte = QStringLiteral("SELECT * FROM ventes WHERE id = :id AND typeVente = 'directe' "
                                                  "AND deleted_at IS NULL FOR UPDATE");

// The sale read by verrouVenteDirecte, refused with `message` unless it is still open.
Ligne venteEnAttente(const Lignes& l, const QString& message)
{
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    if (l.first().texte(u"statut") != QLatin1String("en attente") || !l.first().estNul(u"dateValidation"))
        throw ErreurMetier(message);
    return l.first();
}

} // namespace

ContexteVenteDirecte ServiceVentesDirectes::lireContexteVente(ConnexionTransaction& cx, qint64 userId)
{
    return contexteVenteDepuis(premiere(
        cx.executer(QStringLiteral("SELECT ") + colonnesContexteVente, {{"u", QString::number(userId)}}).lignes));
}

Ligne ServiceVentesDirectes::verrouillerVenteEnAttente(ConnexionTransaction& cx, qint64 venteId, const QString& message)
{
    return venteEnAttente(cx.executer(verrouVenteDirecte, {{"id", venteId}}).lignes, message);
}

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
    for (const auto& s : statutsVenteDirecte())
        if (s.first == statut) {
            conditions += QStringLiteral(" AND v.statut = :st");
            p.insert(QStringLiteral("st"), statut);
        }
    const QString t = recherche.trimmed();
    if (!t.isEmpty()) {
        conditions += QStringLiteral(" AND (v.numvente LIKE :q OR c.nom LIKE :q OR u.name LIKE :q)");
        p.insert(QStringLiteral("q"), QStringLiteral("%") + t + QStringLiteral("%"));
    }
    const QString jointures = QStringLiteral(" FROM ventes v LEFT JOIN clients c ON c.id = v.client_id "
                                             "LEFT JOIN users u ON u.id = v.user_id WHERE ");
    PageVentesDirectes r;
    r.total = lireEntier(premiere(base_.requete(QStringLiteral("SELECT COUNT(*) AS n") + jointures + conditions, p)).texte(u"n"));
    p.insert(QStringLiteral("o"), qMax(0, page) * 20);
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

QList<ChoixClient> ServiceVentesDirectes::listerClientsActifs()
{
    exigerDroit(QStringLiteral("ventedirecte.view"));
    QList<ChoixClient> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, nom FROM clients WHERE statut = 'ac' AND deleted_at IS NULL "
                                                       "ORDER BY nom")))
        r << ChoixClient{lireEntier(l.texte(u"id")), l.texte(u"nom")};
    return r;
}

qint64 ServiceVentesDirectes::creerVenteDirecte(std::optional<qint64> clientId, const QString& nouveauClient,
                                                const QString& commentaire, const QString& date, qint64 userId)
{
    exigerDroit(QStringLiteral("ventedirecte.create"));
    const QString jour = date.trimmed();
    if (!estDateIsoValide(jour))
        throw ErreurMetier(QStringLiteral("La date de la vente est invalide (AAAA-MM-JJ)."));
    const QString nom = nouveauClient.trimmed();
    verifierLongueur(nom, 255, QStringLiteral("Le nom du client est trop long (255 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        std::optional<qint64> client = clientId;
        if (client) {
            if (cx.executer(QStringLiteral("SELECT id FROM clients WHERE id = :c LOCK IN SHARE MODE"), {{"c", *client}})
                    .lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Ce client est introuvable."));
        } else if (!nom.isEmpty()) {
            const QString lecture = QStringLiteral("SELECT id FROM clients WHERE nom = :n ORDER BY id LIMIT 1");
            client = entierColonne(premiere(cx.executer(lecture, {{"n", nom}}).lignes), u"id");
            if (!client) {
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
                    client = entierColonne(
                        premiere(cx.executer(lecture + QStringLiteral(" LOCK IN SHARE MODE"), {{"n", nom}}).lignes), u"id");
                }
            }
        }
        const QString numero = ServicePanierCaisse::numeroVente(cx, QStringLiteral("VD"));
        const Ligne codes = premiere(cx.executer(QStringLiteral("SELECT (SELECT code FROM societes ORDER BY id LIMIT 1) AS s, "
                                                                "(SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1) AS m, "
                                                                "(SELECT name FROM users WHERE id = :u) AS n"),
                                                 {{"u", userId}})
                                         .lignes);
        const ContexteVenteDirecte ctx = lireContexteVente(cx, userId);
        return cx.executer(QStringLiteral("INSERT INTO ventes (numvente, typeVente, type_caisse, dateCreation, statut, user_id, "
                                          "vendeur, client_id, magasin_id, session_id, journee_id, commentaire, code_societe, "
                                          "code_magasin, totalVente, montantHT, created_at, updated_at) VALUES (:num, 'directe', "
                                          "'directe', :d, 'en attente', :u, :vd, :c, :m, :s, :j, :com, :cs, :cm, 0, 0, NOW(), NOW())"),
                           {{"num", numero}, {"d", jour}, {"u", userId}, {"vd", codes.valeur(u"n") ? QVariant(codes.texte(u"n")) : QVariant()},
                            {"c", param(client)}, {"m", param(ctx.magasinId)}, {"s", param(ctx.sessionId)}, {"j", ctx.journeeId},
                            {"com", texteOuNul(commentaire.trimmed())},
                            {"cs", codes.valeur(u"s").value_or(CodesSocieteMagasin{}.codeSociete)},
                            {"cm", codes.valeur(u"m").value_or(CodesSocieteMagasin{}.codeMagasin)}})
            .dernierIdInsere;
    });
}

namespace {

const QString selectionLignes = QStringLiteral("SELECT d.id, d.produit_id, d.quantiteVendue, d.prixUnitaire, d.remise, d.prixVenteTTC, "
                                               "d.promotion_reduction, p.libelle FROM ventedetails d LEFT JOIN produits p ON "
                                               "p.id = d.produit_id WHERE d.vente_id = :v ORDER BY d.id");

// A sale and its lines as read by selectionVente and selectionLignes.
VenteDirecte lireVente(const Ligne& l, const Lignes& lignes)
{
    VenteDirecte v;
    v.id = lireEntier(l.texte(u"id"));
    v.numvente = l.texte(u"numvente");
    v.client = texteOuNull(l.texte(u"client"));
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

} // namespace

VenteDirecte ServiceVentesDirectes::charger(const Ligne& l)
{
    return lireVente(l, base_.requete(selectionLignes, {{"v", l.texte(u"id")}}));
}

namespace {
const QString selectionVente = QStringLiteral("SELECT v.*, c.nom AS client, u.name AS nom_vendeur FROM ventes v "
                                              "LEFT JOIN clients c ON c.id = v.client_id LEFT JOIN users u ON u.id = v.user_id "
                                              "WHERE v.typeVente = 'directe' AND v.deleted_at IS NULL ");
}

VenteDirecte ServiceVentesDirectes::chargerVenteDirecte(qint64 venteId)
{
    exigerDroit(QStringLiteral("ventedirecte.view"));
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
    if (t.isEmpty()) {
        // The first 60 labels, walked in the narrow (statut, libelle, codebarre) index.
        lignes = base_.requete(colonnes + QStringLiteral("(SELECT id FROM produits WHERE statut = 'ac' ORDER BY libelle, id LIMIT 60) k "
                                                         "JOIN produits p ON p.id = k.id ORDER BY p.libelle, p.id"));
    } else {
        // A "contains" search reads every product: four id ranges are read side
        // by side, each keeping its first 60 labels; the server orders the union.
        const Lignes bornes = base_.requete(QStringLiteral("SELECT COALESCE(MIN(id), 0) AS a, COALESCE(MAX(id), -1) AS b FROM produits"));
        const qint64 a = lireEntier(bornes.first().texte(u"a")), b = lireEntier(bornes.first().texte(u"b"));
        constexpr qint64 tranches = 4;
        const qint64 largeur = std::max<qint64>(1, (b - a + tranches) / tranches);
        const QString motif = QStringLiteral("%") + t + QStringLiteral("%");
        std::vector<std::future<Lignes>> lectures;
        for (qint64 debut = a; debut <= b; debut += largeur) {
            const qint64 fin = std::min(b, debut + largeur - 1);
            lectures.push_back(std::async(std::launch::async, [this, debut, fin, motif] {
                return base_.requete(QStringLiteral("SELECT id FROM produits FORCE INDEX (PRIMARY) WHERE id BETWEEN :a AND :b AND statut = 'ac' "
                                                    "AND (libelle LIKE :q OR codebarre LIKE :q) ORDER BY libelle, id LIMIT 60"),
                                     {{"a", debut}, {"b", fin}, {"q", motif}});
            }));
        }
        QStringList ids;
        for (auto& l : lectures)
            for (const Ligne& x : l.get())
                ids << QString::number(lireEntier(x.texte(u"id")));
        if (ids.isEmpty())
            return {};
        lignes = base_.requete(colonnes + QStringLiteral("produits p WHERE p.id IN (") + ids.join(u',')
                               + QStringLiteral(") ORDER BY p.libelle, p.id LIMIT 60"));
    }
    QList<ProduitVenteDirecte> r;
    for (const Ligne& l : lignes)
        r << ProduitVenteDirecte{lireEntier(l.texte(u"id")), l.texte(u"libelle"), lireDecimal(l.texte(u"prixdeventettc")),
                                 lireDecimal(l.texte(u"quantitestock"))};
    return r;
}

ResultatAjoutProduit ServiceVentesDirectes::ajouterProduit(qint64 venteId, qint64 produitId, qint64 userId)
{
    exigerDroit(QStringLiteral("ventedirecte.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne vente = verrouillerVenteEnAttente(cx, venteId,
                                                      QStringLiteral("Impossible d'ajouter des produits à une vente déjà validée."));
        const Lignes produits = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :p LOCK IN SHARE MODE"),
                                            {{"p", produitId}})
                                    .lignes;
        if (produits.isEmpty())
            throw ErreurMetier(QStringLiteral("Produit introuvable"));
        const Ligne& p = produits.first();
        const QString libelle = p.texte(u"libelle");
        const Lignes existante = cx.executer(QStringLiteral("SELECT * FROM ventedetails WHERE vente_id = :v AND produit_id = :p "
                                                            "ORDER BY id LIMIT 1 FOR UPDATE"),
                                             {{"v", venteId}, {"p", produitId}})
                                     .lignes;
        const double deja = existante.isEmpty() ? 0 : lireDecimal(existante.first().texte(u"quantiteVendue"));
        const bool compose = estPlatOuMenu(p);
        const double stock = compose ? 0 : stockDisponibleProduit(cx, p);
        if (compose) {
            // A dish or menu is there when its portions or its components are.
            const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, p, true, deja + 1);
            if (!d.disponible)
                throw ErreurMetier(d.message);
        } else if (stock < deja + 1)
            throw ErreurMetier(QStringLiteral("Stock insuffisant pour '%1' (disponible : %2, demandé : %3).")
                                   .arg(libelle, formaterQuantite(stock), formaterQuantite(deja + 1)));
        ResultatAjoutProduit r;
        const double seuil = p.estNul(u"quantitealerte") ? 5 : lireDecimal(p.texte(u"quantitealerte"));
        const double reste = stock - (deja + 1);
        if (!compose && reste >= 0 && reste <= seuil)
            r.avertissement = QStringLiteral("Stock faible pour '%1' : il restera %2.").arg(libelle, formaterQuantite(reste));
        const double t = entier(p.texte(u"prixdeventettc"));
        const double h = entier(p.texte(u"prixdeventeht"));
        const double remise = entier(p.texte(u"reduction"));
        const double c = coutProduit(p);
        verifierQuantiteRemise(1, remise);
        const MontantsLigne u = calculerLigne(c, h, t, 1, remise);
        if (!existante.isEmpty()) {
            const Ligne& e = existante.first();
            const double q = deja + 1;
            const double marge = lireDecimal(e.texte(u"marge")) + u.marge;
            cx.executer(QStringLiteral("UPDATE ventedetails SET quantiteVendue = :q, prixUnitaire = :t, prixVenteHT = :h, remise = :r, "
                                       "prixVenteTTC = prixVenteTTC + :ttc, totalGeneral = totalGeneral + :ttc, "
                                       "valeurTVA = valeurTVA + :tva, marge = :m, tauxMarge = :tm, user_id = :u, updated_at = NOW() "
                                       "WHERE id = :id"),
                        {{"q", q}, {"t", t}, {"h", h}, {"r", remise}, {"ttc", u.totalTtc}, {"tva", u.tva},
                         {"m", marge}, {"tm", c < 1 ? 0.0 : marge / (c * q) * 100}, {"u", userId}, {"id", e.texte(u"id")}});
            r.message = QStringLiteral("Quantité de '%1' mise à jour : %2.").arg(libelle, formaterQuantite(q));
        } else {
            const QString codeMagasin = vente.valeur(u"code_magasin").value_or(CodesSocieteMagasin{}.codeMagasin);
            const QString numero = numeroDocument(cx, codeMagasin, QStringLiteral("VTD"), QStringLiteral("ventedetails"));
            cx.executer(QStringLiteral("INSERT INTO ventedetails (numero, numvente, vente_id, produit_id, categorie_id, magasin_id, "
                                       "prixUnitaire, prixVenteHT, quantiteVendue, remise, prixVenteTTC, totalGeneral, valeurTVA, cmup, "
                                       "marge, tauxMarge, user_id, statut, session_id, journee_id, code_societe, code_magasin, "
                                       "promotion_offerte, promotion_reduction, promotion_prix_fixe, dateCreation, created_at, updated_at) "
                                       "VALUES (:n, :nv, :v, :p, :cat, :m, :t, :h, 1, :r, :ttc, :ttc, :tva, :c, :mg, :tm, :u, 'en cours', "
                                       ":s, :j, :cs, :cm, 0, 0, 0, NOW(), NOW(), NOW())"),
                        {{"n", numero}, {"nv", vente.texte(u"numvente")}, {"v", venteId}, {"p", produitId},
                         {"cat", entierColonne(p, u"categorie_id") ? QVariant(*entierColonne(p, u"categorie_id")) : QVariant()},
                         {"m", entierColonne(vente, u"magasin_id") ? QVariant(*entierColonne(vente, u"magasin_id")) : QVariant()},
                         {"t", t}, {"h", h}, {"r", remise}, {"ttc", u.totalTtc}, {"tva", u.tva}, {"c", c},
                         {"mg", u.marge}, {"tm", u.tauxMarge}, {"u", userId},
                         {"s", vente.valeur(u"session_id").value_or(QStringLiteral("0"))},
                         {"j", vente.valeur(u"journee_id").value_or(QStringLiteral("0"))},
                         {"cs", vente.texte(u"code_societe")}, {"cm", codeMagasin}});
            r.message = QStringLiteral("'%1' ajouté à la vente.").arg(libelle);
        }
        recalculerTotaux(cx, venteId);
        return r;
    });
}

void ServiceVentesDirectes::modifierLignes(qint64 venteId, const QList<std::pair<qint64, ModificationLigneVente>>& lignes,
                                           qint64 userId)
{
    exigerDroit(QStringLiteral("ventedirecte.edit"));
    if (lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune donnée reçue pour la mise à jour."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerVenteEnAttente(cx, venteId, QStringLiteral("Impossible de modifier une vente déjà validée."));
        QStringList manques;
        QList<std::pair<Ligne, ModificationLigneVente>> lues;
        for (const auto& [id, m] : lignes) {
            const Lignes l = cx.executer(QStringLiteral("SELECT d.*, p.libelle, p.quantitestock, p.type_produit AS type_produit_p, p.prixachatht, p.cmup AS cmup_produit, "
                                                        "p.id AS produit_existant FROM ventedetails d LEFT JOIN produits p ON p.id = d.produit_id "
                                                        "WHERE d.id = :id AND d.vente_id = :v FOR UPDATE"),
                                         {{"id", id}, {"v", venteId}})
                             .lignes;
            if (l.isEmpty())
                throw ErreurMetier(QStringLiteral("Article introuvable dans cette vente."));
            verifierQuantiteRemise(static_cast<double>(m.quantite), static_cast<double>(m.remise));
            if (m.prix < 0)
                throw ErreurMetier(QStringLiteral("Le prix ne peut pas être négatif."));
            verifierNombre(static_cast<double>(m.prix), QStringLiteral("Le prix"), QStringLiteral("ventedetails.prixUnitaire"));
            const double stock = lireDecimal(l.first().texte(u"quantitestock"));
            if (QStringList{QStringLiteral("Plat"), QStringLiteral("Menu")}.contains(l.first().texte(u"type_produit_p").trimmed())) {
                const Lignes p = cx.executer(QStringLiteral("SELECT * FROM produits WHERE id = :p"), {{"p", l.first().texte(u"produit_id")}})
                                     .lignes;
                const DisponibiliteComposition d = verifierDisponibiliteComposition(cx, p.first(), true, static_cast<double>(m.quantite));
                if (!d.disponible)
                    manques << d.message;
            } else if (stock < static_cast<double>(m.quantite))
                manques << QStringLiteral("Stock insuffisant pour '%1' (disponible : %2, demandé : %3).")
                               .arg(l.first().texte(u"libelle"), formaterQuantite(stock), QString::number(m.quantite));
            lues.append({l.first(), m});
        }
        if (!manques.isEmpty())
            throw ErreurMetier(manques.join(u'\n'));
        for (const auto& [l, m] : lues) {
            const double c = [&] {
                for (const char16_t* col : {u"prixachatht", u"cmup_produit"}) {
                    const double v = entier(l.texte(col));
                    if (!l.estNul(col) && v > 0)
                        return v;
                }
                return entier(l.texte(u"cmup"));
            }();
            const MontantsLigne a = calculerLigne(c, entier(l.texte(u"prixVenteHT")), static_cast<double>(m.prix),
                                                  static_cast<double>(m.quantite), static_cast<double>(m.remise));
            cx.executer(QStringLiteral("UPDATE ventedetails SET quantiteVendue = :q, prixUnitaire = :t, remise = :r, prixVenteTTC = :ttc, "
                                       "totalGeneral = :ttc, valeurTVA = :tva, marge = :m, tauxMarge = :tm, user_id = :u, "
                                       "updated_at = NOW() WHERE id = :id"),
                        {{"q", m.quantite}, {"t", m.prix}, {"r", m.remise}, {"ttc", a.totalTtc}, {"tva", a.tva},
                         {"m", a.marge}, {"tm", a.tauxMarge}, {"u", userId}, {"id", l.texte(u"id")}});
        }
        recalculerTotaux(cx, venteId);
    });
}

QString ServiceVentesDirectes::retirerLigne(qint64 ligneId)
{
    exigerDroit(QStringLiteral("ventedirecte.delete"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT d.vente_id, p.libelle FROM ventedetails d LEFT JOIN produits p "
                                                    "ON p.id = d.produit_id WHERE d.id = :id"),
                                     {{"id", ligneId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Article introuvable"));
        const qint64 venteId = lireEntier(l.first().texte(u"vente_id"));
        verrouillerVenteEnAttente(cx, venteId, QStringLiteral("Impossible de supprimer un article d'une vente validée."));
        if (cx.executer(QStringLiteral("DELETE FROM ventedetails WHERE id = :id AND vente_id = :v"), {{"id", ligneId}, {"v", venteId}})
                .lignesAffectees == 0)
            throw ErreurMetier(QStringLiteral("Article introuvable"));
        recalculerTotaux(cx, venteId);
        return QStringLiteral("'%1' retiré de la vente.").arg(l.first().valeur(u"libelle").value_or(QStringLiteral("Article")));
    });
}

QString ServiceVentesDirectes::attribuerCodePrecommande(qint64 venteId)
{
    exigerDroit(QStringLiteral("caisse.precommande.gerer"));
    const ParametresPrecommande reglages = ServicePrecommandes(base_).chargerParametres();
    if (!reglages.estActivePour(QStringLiteral("directe")))
        throw ErreurMetier(QStringLiteral("Les précommandes sont désactivées pour la vente directe."));
    const int longueurCode = qBound(1, reglages.longueurCode, 9);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        const Lignes l = cx.executer(QStringLiteral("SELECT code_precommande FROM ventes WHERE id = :id AND typeVente = 'directe' "
                                                    "AND deleted_at IS NULL AND statut = 'en attente' FOR UPDATE"),
                                     {{"id", venteId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Cette vente est déjà validée ou introuvable."));
        if (cx.executer(QStringLiteral("SELECT id FROM ventedetails WHERE vente_id = :id LIMIT 1"), {{"id", venteId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible de créer une précommande vide"));
        if (!l.first().texte(u"code_precommande").isEmpty())
            return l.first().texte(u"code_precommande");
        const qint64 borne = static_cast<qint64>(std::pow(10, longueurCode));
        for (int essai = 0; essai < 50; ++essai) {
            const QString code = QString::number(QRandomGenerator::global()->bounded(qint64(1), borne))
                                     .rightJustified(longueurCode, u'0');
            if (!cx.executer(QStringLiteral("SELECT id FROM ventes WHERE code_precommande = :c LIMIT 1 LOCK IN SHARE MODE"),
                             {{"c", code}})
                     .lignes.isEmpty())
                continue;
            cx.executer(QStringLiteral("SAVEPOINT code_precommande"));
            try {
                cx.executer(QStringLiteral("UPDATE ventes SET code_precommande = :c, updated_at = NOW() WHERE id = :id"),
                            {{"c", code}, {"id", venteId}});
                cx.executer(QStringLiteral("RELEASE SAVEPOINT code_precommande"));
                return code;
            } catch (const ErreurBaseDonnees& e) {
                if (e.transactionTerminee() || !estDoublon(e))
                    throw;
                cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT code_precommande"));
            }
        }
        throw ErreurMetier(QStringLiteral("Impossible de générer un code de précommande unique."));
    });
}

VenteDirecte ServiceVentesDirectes::trouverParCodePrecommande(const QString& code)
{
    exigerDroit(QStringLiteral("caisse.precommande.gerer"));
    const QString c = code.trimmed();
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code de précommande est requis."));
    const Lignes l = base_.requete(selectionVente + QStringLiteral("AND v.statut = 'en attente' AND v.code_precommande = :c"),
                                   {{"c", c}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Précommande introuvable"));
    return charger(l.first());
}

qint64 ServiceVentesDirectes::recupererPrecommande(const QString& code)
{
    const VenteDirecte v = trouverParCodePrecommande(code);
    base_.executer(QStringLiteral("UPDATE ventes SET code_precommande = NULL, updated_at = NOW() WHERE id = :id"), {{"id", v.id}});
    return v.id;
}

void ServiceVentesDirectes::supprimerVenteDirecte(qint64 venteId)
{
    exigerDroit(QStringLiteral("ventedirecte.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerVenteEnAttente(cx, venteId, QStringLiteral("Impossible de supprimer une vente validée."));
        cx.executer(QStringLiteral("DELETE FROM ventedetails WHERE vente_id = :id"), {{"id", venteId}});
        cx.executer(QStringLiteral("UPDATE ventes SET deleted_at = NOW(), updated_at = NOW() WHERE id = :id"), {{"id", venteId}});
    });
}

namespace {

// The distinct products of the lines, locked in ascending id order.
std::map<qint64, Ligne> verrouillerProduits(ConnexionTransaction& cx, const Lignes& lignes)
{
    QList<qint64> ids;
    for (const Ligne& l : lignes)
        if (const auto p = entierColonne(l, u"produit_id"); p && !ids.contains(*p))
            ids << *p;
    // With the components of the dishes and menus, in id order, in one statement.
    ids = produitsDesComposes(cx, ids);
    std::map<qint64, Ligne> produits;
    if (ids.isEmpty())
        return produits;
    for (const Ligne& p : cx.executer(QStringLiteral("SELECT * FROM produits WHERE id IN (%1) ORDER BY id FOR UPDATE").arg(listeIds(ids)))
                              .lignes)
        produits.emplace(lireEntier(p.texte(u"id")), p);
    return produits;
}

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
// The sale's lines with whether their product exists and its kind, read before the products are locked.
const QString lignesAValider = QStringLiteral("SELECT d.*, p.id AS x_produit, TRIM(p.type_produit) AS x_type FROM ventedetails d "
                                              "LEFT JOIN produits p ON p.id = d.produit_id WHERE d.vente_id = :v ORDER BY d.id");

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

struct MouvementVenteDirecte {
    qint64 produitId = 0;
    double avant = 0;
    double apres = 0;
    double quantite = 0;
    double cmup = 0;
    QString reference;
};

// The movements of the plain lines in one statement, numbered from `premier` in the lines' order, each with its
// product's cost and its line's reference.
std::pair<QString, QVariantMap> instructionMouvements(const ContexteMouvementStock& c, const QList<MouvementVenteDirecte>& mouvements,
                                                      qint64 premier)
{
    QVariantMap p{{"cs", c.codeSociete}, {"cm", c.codeMagasin}, {"o", c.identifiantObjet}, {"u", c.userId},
                  {"j", param(c.journeeId)}, {"s", param(c.sessionId)}, {"t", QStringLiteral("Vente directe")}};
    QStringList valeurs;
    for (int i = 0; i < mouvements.size(); ++i) {
        const MouvementVenteDirecte& m = mouvements[i];
        const QString k = QString::number(i);
        p.insert(u'n' + k, QStringLiteral("MVT") + QString::number(premier + i).rightJustified(8, u'0'));
        p.insert(u'p' + k, m.produitId);
        p.insert(QStringLiteral("av") + k, m.avant);
        p.insert(u'q' + k, m.quantite);
        p.insert(QStringLiteral("ap") + k, m.apres);
        p.insert(QStringLiteral("cu") + k, m.cmup);
        p.insert(u'r' + k, texteOuNul(m.reference));
        valeurs << QStringLiteral("(:cs, :cm, :n%1, :t, :p%1, :o, :u, :av%1, :q%1, :ap%1, :cu%1, :j, :s, :r%1, "
                                  "(SELECT id FROM magasins WHERE codeMagasin = :cm), NOW(), NOW())")
                       .arg(k);
    }
    return {QStringLiteral("INSERT INTO mouvements (code_societe, code_magasin, numero, typeMouvement, produit_id, "
                           "identifiantObjet, user_id, quantiteAvant, quantiteMouv, quantiteApres, cmup, journee_id, "
                           "session_id, reference, magasin_id, created_at, updated_at) VALUES ")
                + valeurs.join(u", "),
            p};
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

ResultatValidationDirecte ServiceVentesDirectes::validerVenteDirecte(qint64 venteId, qint64 userId, bool credit,
                                                                     const QString& modePaiement,
                                                                     const QList<LignePaiement>& paiementsElectroniques,
                                                                     double especeRecue)
{
    exigerDroit(QStringLiteral("ventedirecte.valider"));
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
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        resultat = {};
        // One message: the sale's session held and the sale locked, then, read after them, its lines, the desk's
        // codes, switches and currency, and the posting's settings and year.
        QList<std::pair<QString, QVariantMap>> premiers{{sessionDeLaVente, {{"v", venteId}}},
                                                        {verrouVenteDirecte, {{"id", venteId}}},
                                                        {lignesAValider, {{"v", venteId}}},
                                                        {contexteValidation(), {{"u", QString::number(userId)}}}};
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
            if (!l.estNul(u"x_produit"))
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
        const qsizetype rangGarde = session > 0 ? ajouter(instructionGarde(QStringLiteral("sessionventes"), QString::number(session))) : -1;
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
        if (rangGarde >= 0 && lusVerrous[rangGarde].lignesAffectees == 0)
            ecrireGarde(cx, QStringLiteral("sessionventes"), session);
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
        m.userId = userId;
        m.journeeId = ctx.journeeId;
        m.sessionId = ctx.sessionId;
        // Plain products only (no basket, dish or menu): their stock is the one read under lock, written in one statement.
        const bool simples = std::none_of(produits.cbegin(), produits.cend(),
                                          [](const auto& p) { return estPanier(p.second) || estPlatOuMenu(p.second); });
        if (simples) {
            std::map<qint64, double> stocks;
            QList<MouvementVenteDirecte> mouvements;
            for (const Ligne& l : lignes) {
                const auto pid = entierColonne(l, u"produit_id");
                if (!pid || !produits.count(*pid))
                    continue;
                const Ligne& p = produits.at(*pid);
                const double q = lireDecimal(l.texte(u"quantiteVendue"));
                const double avant = stocks.count(*pid) ? stocks.at(*pid) : lireDecimal(p.texte(u"quantitestock"));
                stocks[*pid] = avant - q;
                mouvements.append({*pid, avant, avant - q, -q, arrondir(lireDecimal(p.texte(u"cmup")), 0), referenceOfferte(l, promos)});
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
                ecritures.append(instructionMouvements(m, mouvements, premier));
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
        noterVentesModifiees(cx, {venteId});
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
        const bool lots = rangLots >= 0 && !lusVerrous[rangLots].lignes.isEmpty();
        const bool points = x.texte(u"x_fidelite") == QLatin1String("1") && !vente.estNul(u"client_id");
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
        QList<ResultatRequete> reponses;
        resultat.erreurComptable = ServiceValidationVente::comptabiliserSousPointSauvegarde(
            cx, venteId, userId, lus.mid(4), devise ? std::optional<qint64>(devise->id) : std::nullopt, ecritures, &reponses);
        if (!montree)
            montrer(reponses);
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
    return resultat;
}

QString ServiceVentesDirectes::annulerVenteDirecte(qint64 venteId, qint64 userId)
{
    exigerDroit(QStringLiteral("ventedirecte.annuler"));
    const QString numero = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const std::optional<qint64> session = tenirSessionDeLaVente(cx, venteId);
        // Before its status and its entries are read: a posting on another node writes the same row.
        ecrireGardeVente(cx, venteId);
        const Lignes ventes = cx.executer(QStringLiteral("SELECT * FROM ventes WHERE id = :id AND typeVente = 'directe' "
                                                         "AND deleted_at IS NULL FOR UPDATE"),
                                          {{"id", venteId}})
                                  .lignes;
        if (ventes.isEmpty())
            throw ErreurMetier(introuvable);
        const Ligne& vente = ventes.first();
        if (vente.texte(u"statut") == QLatin1String("annuler"))
            throw ErreurMetier(QStringLiteral("Cette vente est déjà annulée."));
        if (vente.texte(u"statut") != QLatin1String("valide"))
            throw ErreurMetier(QStringLiteral("Seule une vente validée peut être annulée ; supprimez plutôt une vente non validée."));
        const Lignes lignes = cx.executer(QStringLiteral("SELECT * FROM ventedetails WHERE vente_id = :v AND "
                                                         "(statut IS NULL OR statut <> 'annuler') ORDER BY id"),
                                          {{"v", venteId}})
                                  .lignes;
        const ContexteVenteDirecte ctx = lireContexteVente(cx, userId);
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        std::map<qint64, Ligne> produits = verrouillerProduits(cx, lignes);
        for (const Ligne& l : lignes)
            if (const auto p = entierColonne(l, u"produit_id"); p && !produits.count(*p))
                throw ErreurMetier(QStringLiteral("Produit #%1 introuvable lors de l'annulation de la vente directe.").arg(*p));
        std::map<qint64, double> cmups;
        QList<qint64> composes;
        for (const auto& [id, p] : produits) {
            cmups[id] = lireDecimal(p.texte(u"cmup"));
            if (estPlatOuMenu(p))
                composes << id;
        }
        // What the dishes and menus took, once; a sale recorded before they went through their components took their own stock.
        const ContexteMouvementStock mc{codes.codeSociete, codes.codeMagasin, vente.texte(u"numvente"), userId, std::nullopt,
                                        ctx.journeeId, ctx.sessionId.value_or(0), {}};
        const bool composesRendus = restituerStockCompose(cx, vente.texte(u"numvente"), composes, vente.texte(u"created_at"), mc);
        for (const Ligne& l : lignes) {
            const auto pid = entierColonne(l, u"produit_id");
            if (!pid || (composesRendus && estPlatOuMenu(produits.at(*pid))))
                continue;
            const double q = lireDecimal(l.texte(u"quantiteVendue"));
            const double coutRendu = l.estNul(u"cmup") ? lireDecimal(l.texte(u"prixUnitaire")) : lireDecimal(l.texte(u"cmup"));
            double stock = 0, nouveau = 0;
            if (estPanier(produits.at(*pid))) {
                // A basket's stock is its `paniers` row, copied to the product.
                std::tie(stock, nouveau) = ajusterStockProduit(cx, produits.at(*pid), false, q, true);
            } else {
                const Lignes s = cx.executer(QStringLiteral("SELECT quantitestock FROM produits WHERE id = :id FOR UPDATE"),
                                             {{"id", *pid}})
                                     .lignes;
                stock = lireDecimal(s.first().texte(u"quantitestock"));
                nouveau = stock + q;
            }
            double cmup = nouveau > 0 ? (cmups[*pid] * stock + coutRendu * q) / nouveau : 0;
            if (cmup < 0)
                cmup = 0;
            cmups[*pid] = cmup;
            cx.executer(QStringLiteral("UPDATE produits SET quantitestock = :q, cmup = :c, updated_at = NOW() WHERE id = :id"),
                        {{"q", nouveau}, {"c", cmup}, {"id", *pid}});
            ContexteMouvementStock m;
            m.codeSociete = codes.codeSociete;
            m.codeMagasin = codes.codeMagasin;
            m.identifiantObjet = vente.texte(u"numvente");
            m.userId = userId;
            m.cmup = arrondir(cmup, 0);
            m.journeeId = ctx.journeeId;
            m.sessionId = ctx.sessionId.value_or(0);
            enregistrerMouvementStock(cx, QStringLiteral("Annulation vente directe"), *pid, m, stock, nouveau, q);
        }
        ecrireGardeSessionDeLaVente(cx, session);
        cx.executer(QStringLiteral("UPDATE ventedetails SET statut = 'annuler', dateValidation = NULL, updated_at = NOW() "
                                   "WHERE vente_id = :v AND (statut IS NULL OR statut <> 'annuler')"),
                    {{"v", venteId}});
        cx.executer(QStringLiteral("UPDATE ventes SET statut = 'annuler', dateValidation = NULL, updated_at = NOW() WHERE id = :id"),
                    {{"id", venteId}});
        noterVentesModifiees(cx, {venteId});
        // Lots and points go back too, as a history cancellation gives them back.
        dansPointSauvegarde(cx, "fefo_lots", [&] { restituerLotsPeremption(cx, venteId); });
        dansPointSauvegarde(cx, "fidelite_points", [&] { reprendrePointsFidelite(cx, venteId); });
        const QString n = vente.texte(u"numvente").isEmpty() ? QString::number(venteId) : vente.texte(u"numvente");
        // The books follow the cancellation in its transaction: refused, it cancels nothing.
        contrePasserEcritures(cx, QStringLiteral("Annulation vente directe ") + n, venteId, QStringLiteral("Vente"), userId, true);
        return n;
    });
    return QStringLiteral("Vente %1 annulée : stock remis et écritures contre-passées.").arg(numero);
}

QStringList ServiceVentesDirectes::listerMoyensPaiement()
{
    exigerDroit(QStringLiteral("ventedirecte.valider"));
    QStringList r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT nom FROM moyens_paiement WHERE actif = 1 ORDER BY ordre, nom")))
        r << l.texte(u"nom");
    return r;
}
