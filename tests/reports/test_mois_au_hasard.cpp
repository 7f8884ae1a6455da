// Whole months of a shop played at random through the modules' own services,
// from a seed printed at the start (CORVELLE_GRAINE_MOIS replays one). After
// each day and each month, figures that hold whatever happened are read back;
// a failure gives the seed and, for each figure that broke, its first day,
// what was played that day and the figures that disagree.
//
// Every day is played on the server's date, then each date stamped that day
// is moved back to the simulated day, so that months close and later days
// reach back into closed months.
#include "accounting/services/service_bons_livraison.h"
#include "accounting/services/service_clotures.h"
#include "accounting/services/service_comptabilite.h"
#include "accounting/services/service_declarations_tva.h"
#include "accounting/services/service_etats_financiers.h"
#include "accounting/services/service_exercices.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/mot_de_passe.h"
#include "hr/paie/outils_test_paie.h"
#include "hr/paie/service_bulletins.h"
#include "reports/classement_produits.h"
#include "restaurant/services/service_caisse_resto.h"
#include "restaurant/services/service_compositions.h"
#include "restaurant/services/service_encaissement_resto.h"
#include "sales/outils_test_ventes.h"
#include "sales/services/service_historique_ventes.h"
#include "sales/services/service_ventes_directes.h"
#include "stock/services/service_demarques.h"
#include "till/journees/services/service_brouillard_caisse.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/journees/services/service_versements.h"
#include "till/fne/service_fne.h"
#include "till/outils_test_vente.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"
#include "treasury/services/service_depenses.h"
#include "treasury/services/service_paiements.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>

namespace {

using caisse_test::valeur;

// Amounts compared to the cent.
bool egaux(double a, double b) { return std::llround(a * 100) == std::llround(b * 100); }
QString m(double v) { return QString::number(v, 'f', 2); }

struct Article {
    QString code;
    qint64 id = 0;
    double ttc = 0, ht = 0;
    bool gere = true;
    QMap<qint64, int> composants; // a dish's or menu's managed products, per unit sold
};

// One sale as the simulation made it.
struct VenteJouee {
    qint64 id = 0;
    double total = 0;
    double especes = 0; // cash kept, change given back
    bool credit = false;
    bool comptoir = false;
    std::optional<qint64> session;
    QDate jour;
    QMap<qint64, int> quantites; // managed products only
};

struct Simulation;

// One kind of event: its weight in the draw and what it does.
struct Evenement {
    const char* nom;
    int poids;
    std::function<void(Simulation&)> jouer;
};

// What the shop holds by the test's own count.
struct Modele {
    double caisse = 0;                 // 530000
    QMap<qint64, double> tiroirs;      // the open sessions' drawers
    double creances = 0;               // the customer's open credit
    QMap<qint64, double> stocks;       // managed products
    bool vitrineAchetee = false;
    QList<VenteJouee> ventes;          // valid ones
};

struct Simulation {
    Simulation(BaseDonnees& base, quint64 graine) : b(base), alea(graine) {}
    BaseDonnees& b;
    std::mt19937_64 alea;
    QDate jour;     // simulated
    QString reel;   // the server's date while the day is played
    Modele modele;
    QList<Article> articles;
    qint64 coffreId = 0, clientId = 0, fournisseurId = 0, typeDepense = 0, employeId = 0;
    std::optional<qint64> session, sessionResto;
    QList<Article> plats;       // dishes and menus of the restaurant till
    QList<Article> ingredients; // their components, bought but never sold alone
    double fond = 0;
    QStringList journal; // what was played today, for the failure message

    ServiceJournees journees{b};
    ServiceSessionsCaisse sessions{b, journees};
    ServicePanierCaisse panier{b};
    ServiceValidationVenteCaisse validation{b};
    ServiceVentesDirectes directes{b};
    ServiceCaisseResto resto{b};
    ServiceEncaissementResto encaissement{b};
    ServiceCompositions compositions{b};
    ServiceBulletins bulletins{b};
    ServiceHistoriqueVentes historique{b};
    ServiceVersements versements{b};
    ServicePaiements paiements{b};
    ServiceDepenses depenses{b};
    ServiceBonsLivraison bons{b};
    ServiceComptabilite compta{b};
    ServiceDeclarationsTva tva{b};
    ServiceClotures clotures{b};
    ServiceExercices exercices{b};
    ServiceBrouillardCaisse brouillard{b};
    ServiceEtatsFinanciers etats{b};
    ServiceDemarques demarques{b};

    int entre(int a, int z) { return std::uniform_int_distribution<int>(a, z)(alea); }
    bool pile(int pourcent) { return entre(1, 100) <= pourcent; }
    const Article& article() { return articles.at(entre(0, int(articles.size()) - 1)); }
    QString texte(const QString& sql, const QVariantMap& p = {}) { return valeur(b, sql, p); }
    double decimal(const QString& sql, const QVariantMap& p = {}) { return texte(sql, p).toDouble(); }
    void noter(const QString& t) { journal << t; }
};

// A basket of one to four lines of one to three units.
QList<std::pair<Article, int>> panierAuHasard(Simulation& s, double& total)
{
    QList<std::pair<Article, int>> lignes;
    total = 0;
    for (int i = s.entre(1, 4); i > 0; --i) {
        const Article& a = s.article();
        const int q = s.entre(1, 3);
        const auto deja = std::find_if(lignes.begin(), lignes.end(), [&](const auto& l) { return l.first.id == a.id; });
        const int avant = deja == lignes.end() ? 0 : deja->second;
        if (a.gere && s.modele.stocks.value(a.id) < avant + q)
            continue;
        if (deja == lignes.end())
            lignes.append({a, q});
        else
            deja->second += q;
        total += a.ttc * q;
    }
    return lignes;
}

void retenir(Simulation& s, VenteJouee v, const QList<std::pair<Article, int>>& lignes, std::optional<qint64> session)
{
    v.jour = s.jour;
    v.session = session;
    for (const auto& [a, q] : lignes) {
        if (a.gere)
            v.quantites[a.id] += q;
        for (auto c = a.composants.cbegin(); c != a.composants.cend(); ++c)
            v.quantites[c.key()] += c.value() * q;
    }
    for (auto q = v.quantites.cbegin(); q != v.quantites.cend(); ++q)
        s.modele.stocks[q.key()] -= q.value();
    s.modele.caisse += v.especes;
    if (session)
        s.modele.tiroirs[*session] += v.especes;
    if (v.credit)
        s.modele.creances += v.total;
    s.modele.ventes.append(v);
}

// Cash handed over: the total rounded up to the next 500, sometimes exact.
// A random basket scanned at the till (nothing when no product has the stock).
QList<std::pair<Article, int>> panierCaisseAuHasard(Simulation& s, double& total)
{
    const auto lignes = panierAuHasard(s, total);
    for (const auto& [a, q] : lignes)
        for (int i = 0; i < q; ++i)
            s.panier.ajouterProduit(std::nullopt, a.code, {}, std::nullopt, std::nullopt, std::nullopt);
    return lignes;
}

double billets(Simulation& s, double du) { return s.pile(30) ? du : std::ceil((du + 1) / 500.0) * 500.0; }

// The till: cash, card, cash and card, or the customer's credit.
void venteCaisse(Simulation& s)
{
    double total = 0;
    const auto lignes = panierCaisseAuHasard(s, total);
    if (lignes.isEmpty())
        return;
    VenteJouee v;
    v.total = total;
    const int mode = s.entre(0, 3);
    QString nom;
    if (mode == 0) {
        const double recu = billets(s, total);
        v.id = s.validation.validerVente(std::nullopt, QString::number(recu, 'f', 0), QStringLiteral("Espece"), {}).venteId;
        v.especes = total;
        nom = QStringLiteral("espèces, %1 reçus").arg(recu);
    } else if (mode == 1) {
        v.id = s.validation.validerVente(std::nullopt, QStringLiteral("0"), QStringLiteral("Electronique"),
                                         {{QStringLiteral("Carte"), total}}).venteId;
        nom = QStringLiteral("carte");
    } else if (mode == 2) {
        const double carte = std::floor(total * s.entre(2, 8) / 10.0);
        const double recu = billets(s, total - carte);
        v.id = s.validation.validerVente(std::nullopt, QString::number(recu, 'f', 0), QStringLiteral("Electronique"),
                                         {{QStringLiteral("Carte"), carte}, {QStringLiteral("Espèce"), recu}}).venteId;
        v.especes = total - carte;
        nom = QStringLiteral("carte %1 + espèces %2 reçus").arg(carte).arg(recu);
    } else {
        v.id = s.validation.validerVente(s.clientId, QString(), QStringLiteral("Credit"), {}).venteId;
        v.credit = true;
        nom = QStringLiteral("crédit");
    }
    s.noter(QStringLiteral("caisse #%1 %2 (%3)").arg(v.id).arg(total).arg(nom));
    retenir(s, v, lignes, s.session);
}

// The desk: cash with change, cash and card, or credit.
void venteComptoir(Simulation& s)
{
    double total = 0;
    const auto lignes = panierAuHasard(s, total);
    if (lignes.isEmpty())
        return;
    const bool credit = s.pile(25);
    const qint64 id = s.directes.creerVenteDirecte(credit ? std::optional(s.clientId) : std::nullopt, {}, {},
                                                   s.reel);
    for (const auto& [a, q] : lignes)
        for (int i = 0; i < q; ++i)
            s.directes.ajouterProduit(id, a.id);
    VenteJouee v;
    v.id = id;
    v.total = total;
    v.comptoir = true;
    QString nom;
    if (credit) {
        s.directes.validerVenteDirecte(id, true, QStringLiteral("Credit"), {}, 0);
        v.credit = true;
        nom = QStringLiteral("crédit");
    } else if (s.pile(50)) {
        const double recu = billets(s, total);
        s.directes.validerVenteDirecte(id, false, QStringLiteral("Espece"), {}, recu);
        v.especes = total;
        nom = QStringLiteral("espèces, %1 reçus").arg(recu);
    } else {
        const double carte = std::floor(total * s.entre(2, 8) / 10.0);
        const double recu = billets(s, total - carte);
        s.directes.validerVenteDirecte(id, false, QStringLiteral("Espece"), {{QStringLiteral("Carte"), carte}}, recu);
        v.especes = total - carte;
        nom = QStringLiteral("carte %1 + espèces %2 reçus").arg(carte).arg(recu);
    }
    s.noter(QStringLiteral("comptoir #%1 %2 (%3)").arg(id).arg(total).arg(nom));
    const QString session = s.texte(QStringLiteral("SELECT session_id FROM ventes WHERE id = :i"), {{"i", id}});
    retenir(s, v, lignes, session == u"<null>" ? std::nullopt : std::optional(session.toLongLong()));
}

// The restaurant till: dishes and menus taken away, sent to the kitchen, paid cash, by card, both, or on credit.
void venteResto(Simulation& s)
{
    QList<std::pair<Article, int>> lignes;
    double total = 0;
    QMap<qint64, int> besoins;
    for (int i = s.entre(1, 3); i > 0; --i) {
        const Article& a = s.plats.at(s.entre(0, int(s.plats.size()) - 1));
        bool possible = true;
        for (auto c = a.composants.cbegin(); c != a.composants.cend(); ++c)
            possible = possible && s.modele.stocks.value(c.key()) >= besoins.value(c.key()) + c.value();
        if (!possible)
            continue;
        for (auto c = a.composants.cbegin(); c != a.composants.cend(); ++c)
            besoins[c.key()] += c.value();
        s.resto.ajouterProduit(a.id, std::nullopt);
        lignes.append({a, 1});
        total += a.ttc;
    }
    if (lignes.isEmpty())
        return;
    s.resto.envoyerEnCuisine();
    SaisieEncaissementResto e;
    e.total = total;
    VenteJouee v;
    v.total = total;
    QString nom;
    const int mode = s.entre(0, 3);
    if (mode == 0) {
        e.especesSaisies = QString::number(billets(s, total), 'f', 0);
        v.especes = total;
        nom = QStringLiteral("espèces, %1 reçus").arg(e.especesSaisies);
    } else if (mode == 1 || mode == 2) {
        e.mode = QStringLiteral("Electronique");
        const double carte = mode == 1 ? total : std::floor(total * s.entre(2, 8) / 10.0);
        e.paiementsElectroniques = {{QStringLiteral("Carte"), carte}};
        e.especesSaisies = mode == 1 ? QStringLiteral("0") : QString::number(billets(s, total - carte), 'f', 0);
        v.especes = total - carte;
        nom = QStringLiteral("carte %1 + espèces %2 reçus").arg(carte).arg(e.especesSaisies);
    } else {
        e.mode = QStringLiteral("Credit");
        e.clientId = s.clientId;
        v.credit = true;
        nom = QStringLiteral("crédit");
    }
    v.id = s.encaissement.encaisser(e).venteId;
    s.noter(QStringLiteral("resto #%1 %2 (%3)").arg(v.id).arg(total).arg(nom));
    retenir(s, v, lignes, s.sessionResto);
}

// The managed products one unit of a dish or menu takes, through the recipes as they stand.
QMap<qint64, int> composantsDe(Simulation& s, qint64 produit)
{
    QMap<qint64, int> r;
    for (const Ligne& l : s.b.requete(QStringLiteral("SELECT enfant_id, quantite FROM compositions WHERE parent_id = :p"), {{"p", produit}})) {
        const qint64 enfant = l.texte(u"enfant_id").toLongLong();
        const int q = int(l.texte(u"quantite").toDouble());
        if (std::any_of(s.plats.cbegin(), s.plats.cend(), [&](const Article& a) { return a.id == enfant; }))
            for (auto c = composantsDe(s, enfant); const auto& [k, n] : c.asKeyValueRange())
                r[k] += n * q;
        else if (s.modele.stocks.contains(enfant))
            r[enfant] += q;
    }
    return r;
}

// The dish's recipe changed between its sales: one or two measures of oil. A sale cancelled later gives back what it took.
void recetteModifiee(Simulation& s)
{
    const Article& plat = s.plats.first();
    const qint64 huile = s.ingredients.at(1).id;
    const int q = plat.composants.value(huile) == 1 ? 2 : 1;
    s.compositions.retirerComposant(huile, plat.id);
    s.compositions.ajouterComposant(huile, plat.id, QStringLiteral("Plat"), q);
    for (Article& a : s.plats)
        a.composants = composantsDe(s, a.id);
    s.noter(QStringLiteral("recette du plat : %1 huile").arg(q));
}

// The drawer that gives back what session `session` took: its own while open, else the canceller's open session of
// the same till (the restaurant's for the restaurant's, the shop's for any other). None without a session.
std::optional<qint64> tiroirQuiRend(Simulation& s, std::optional<qint64> session)
{
    if (!session || s.modele.tiroirs.contains(*session))
        return session;
    const bool resto = s.texte(QStringLiteral("SELECT type_caisse FROM sessionventes WHERE id = :s"), {{"s", *session}}) == u"resto";
    return resto ? s.sessionResto : s.session;
}

// A paid sale of any earlier day or of today cancelled; its cash given back
// from the drawer of its session when still open, else from the canceller's open session of its till.
void annulerUneVente(Simulation& s, const std::function<bool(const VenteJouee&)>& retenue)
{
    // A sale with no session was in no drawer: its cash comes from the safe.
    const auto tiroirPayeur = [&](const VenteJouee& v) { return tiroirQuiRend(s, v.session); };
    QList<int> candidates;
    // A drawer pays back only what it still holds (a deposit may have taken the rest).
    for (int i = 0; i < s.modele.ventes.size(); ++i) {
        const VenteJouee& v = s.modele.ventes[i];
        if (!retenue(v))
            continue;
        const std::optional<qint64> tiroir = tiroirPayeur(v);
        if (!v.credit && (!v.session || v.especes <= 0 || (tiroir && s.modele.tiroirs.value(*tiroir) >= v.especes)))
            candidates << i;
    }
    if (candidates.isEmpty())
        return;
    const int i = candidates.at(s.entre(0, int(candidates.size()) - 1));
    const VenteJouee v = s.modele.ventes.takeAt(i);
    // A desk sale through the desk's own cancellation or the sales list's, another through the sales list's.
    if (v.comptoir && s.pile(50))
        s.directes.annulerVenteDirecte(v.id);
    else
        s.historique.annulerVente(v.id);
    s.modele.caisse -= v.especes;
    if (const std::optional<qint64> tiroir = tiroirPayeur(v); tiroir && v.especes > 0)
        s.modele.tiroirs[*tiroir] -= v.especes;
    for (auto q = v.quantites.cbegin(); q != v.quantites.cend(); ++q)
        s.modele.stocks[q.key()] += q.value();
    s.noter(QStringLiteral("annulation #%1 du %2 (%3, %4 en espèces)")
                .arg(v.id)
                .arg(v.jour.toString(Qt::ISODate))
                .arg(v.total)
                .arg(v.especes));
}

void annulation(Simulation& s)
{
    annulerUneVente(s, [](const VenteJouee&) { return true; });
}

// A restaurant's cash sale of a closed session cancelled: the restaurant's open session pays it back, not the shop's.
void annulationRestoSessionFermee(Simulation& s)
{
    const auto retenue = [&](const VenteJouee& v) {
        return v.session && v.especes > 0 && !s.modele.tiroirs.contains(*v.session)
               && s.texte(QStringLiteral("SELECT type_caisse FROM sessionventes WHERE id = :s"), {{"s", *v.session}}) == u"resto";
    };
    // The restaurant's drawer pays back only what it holds: a few of today's meals first when it is short.
    const auto plusPetite = [&] {
        double p = -1;
        for (const VenteJouee& v : s.modele.ventes)
            if (retenue(v) && (p < 0 || v.especes < p))
                p = v.especes;
        return p;
    };
    const double besoin = plusPetite();
    if (besoin < 0)
        return;
    for (int k = 0; k < 3 && s.modele.tiroirs.value(*s.sessionResto) < besoin; ++k)
        venteResto(s);
    annulerUneVente(s, retenue);
}

// Part of the drawer taken to the safe during the session.
void versement(Simulation& s)
{
    const double disponible = s.modele.tiroirs.value(*s.session) - s.fond;
    if (disponible < 1000)
        return;
    const double montant = std::floor(disponible * s.entre(3, 9) / 10.0 / 100.0) * 100.0;
    s.versements.enregistrer(s.coffreId, s.reel, {}, QString::number(montant, 'f', 0), 7);
    s.modele.tiroirs[*s.session] -= montant;
    s.noter(QStringLiteral("versement au coffre %1").arg(montant));
}

// The customer pays part of his credit in cash at the till.
void reglementClient(Simulation& s)
{
    if (s.modele.creances < 100)
        return;
    const double montant = std::max(1.0, std::floor(s.modele.creances * s.entre(2, 10) / 10.0));
    s.paiements.reglerClientGlobal(s.clientId, {s.reel, QStringLiteral("espece"), QString::number(montant, 'f', 0), std::nullopt});
    s.modele.creances -= montant;
    s.modele.caisse += montant;
    s.modele.tiroirs[*s.session] += montant;
    s.noter(QStringLiteral("règlement client %1 en espèces").arg(montant));
}

// A cash expense paid out of the safe.
void depense(Simulation& s)
{
    const double solde = s.decimal(QStringLiteral("SELECT solde_actuel FROM coffres_forts WHERE id = :i"), {{"i", s.coffreId}});
    const double montant = std::floor(std::min(solde, s.modele.caisse) * s.entre(1, 5) / 10.0);
    if (montant < 1)
        return;
    s.depenses.enregistrer({s.typeDepense, QString::number(montant, 'f', 0), s.reel, QStringLiteral("especes"), {}, s.coffreId});
    s.modele.caisse -= montant;
    s.noter(QStringLiteral("dépense %1 en espèces").arg(montant));
}

// A supplier's delivery of managed products, posted on credit.
void bonLivraison(Simulation& s)
{
    const QString numero = QStringLiteral("BL-%1-%2").arg(s.jour.toString(QStringLiteral("yyyyMMdd"))).arg(s.entre(1, 99999));
    s.bons.creer(std::nullopt, QString(), s.reel, s.fournisseurId, numero);
    const qint64 bon = s.texte(QStringLiteral("SELECT MAX(id) FROM bonlivraisons")).toLongLong();
    QStringList lignes;
    for (const Article& a : s.articles + s.ingredients)
        if (a.gere && s.pile(60)) {
            const int q = s.entre(5, 20);
            s.bons.ajouterLigne(bon, QDate::fromString(s.reel, Qt::ISODate).addYears(2).toString(Qt::ISODate), a.id, q);
            s.modele.stocks[a.id] += q;
            lignes << QStringLiteral("%1×%2").arg(q).arg(a.code);
        }
    if (lignes.isEmpty())
        return;
    s.bons.valider(bon);
    s.noter(QStringLiteral("bon de livraison %1").arg(lignes.join(u' ')));
}

// A shop window bought on credit from a supplier of fixed assets, its VAT recoverable.
void immobilisation(Simulation& s)
{
    if (s.modele.vitrineAchetee)
        return;
    const double ht = 1000.0 * s.entre(20, 80), tva = ht * 18 / 100;
    s.compta.creerOperationDiverse(s.reel, QStringLiteral("OD"), QStringLiteral("Vitrine"),
                                   {{QStringLiteral("244000"), QStringLiteral("debit"), QString::number(ht, 'f', 0)},
                                    {QStringLiteral("445100"), QStringLiteral("debit"), QString::number(tva, 'f', 0)},
                                    {QStringLiteral("481000"), QStringLiteral("credit"), QString::number(ht + tva, 'f', 0)}});
    s.modele.vitrineAchetee = true;
    s.noter(QStringLiteral("vitrine %1 + TVA %2").arg(ht).arg(tva));
}

// ---- Goods written off.

// A few units of a managed product broken, at their average cost: goods bought on delivery notes went to the
// purchases, so the stock account gives no more than it holds.
void demarque(Simulation& s)
{
    QList<Article> candidats;
    for (const Article& a : s.articles + s.ingredients)
        if (a.gere && s.modele.stocks.value(a.id) >= 1)
            candidats << a;
    if (candidats.isEmpty())
        return;
    const Article& a = candidats.at(s.entre(0, int(candidats.size()) - 1));
    const int q = s.entre(1, std::min(3, int(s.modele.stocks.value(a.id))));
    const ResultatDemarque r = s.demarques.enregistrerDemarque(QStringLiteral("Casse"), a.id, q);
    if (r.erreurComptable)
        throw std::runtime_error(r.erreurComptable->toStdString());
    s.modele.stocks[a.id] -= q;
    s.noter(QStringLiteral("démarque %1×%2").arg(q).arg(a.code));
}

// ---- Later events that meet a settled fact: a credit sale cancelled after its customer paid on it.

struct ReglementJoue {
    qint64 id = 0;
    double montant = 0;
    std::optional<qint64> session;
};

QList<ReglementJoue> reglementsValides(Simulation& s, qint64 vente)
{
    QList<ReglementJoue> r;
    for (const Ligne& l : s.b.requete(QStringLiteral("SELECT id, montant, session_id FROM paiements_clients WHERE vente_id = :v AND "
                                                     "statut = 'valide' AND deleted_at IS NULL ORDER BY id"),
                                      {{"v", vente}}))
        r.append({lireEntier(l.valeur(u"id")), lireDecimal(l.valeur(u"montant")), entierOuNull(l.valeur(u"session_id"))});
    return r;
}

// A credit sale, unpaid, partly or fully paid, cancelled from the desk or the sales list. A paid one is refused
// under its payments; or its payments are cancelled first (their cash given back from where it is now), then the sale.
void annulationCredit(Simulation& s)
{
    QList<int> candidates;
    for (int i = 0; i < s.modele.ventes.size(); ++i)
        if (s.modele.ventes[i].credit)
            candidates << i;
    if (candidates.isEmpty())
        return;
    const int i = candidates.at(s.entre(0, int(candidates.size()) - 1));
    const VenteJouee v = s.modele.ventes.at(i);
    const QList<ReglementJoue> reglements = reglementsValides(s, v.id);
    double paye = 0;
    for (const ReglementJoue& r : reglements)
        paye += r.montant;
    const auto annuler = [&] {
        if (v.comptoir && s.pile(50))
            s.directes.annulerVenteDirecte(v.id);
        else
            s.historique.annulerVente(v.id);
    };
    const QString refus = QStringLiteral("Annulez d'abord les règlements de cette vente.");
    if (!reglements.isEmpty() && s.pile(50)) {
        try {
            annuler();
        } catch (const std::exception& e) {
            if (!QString::fromUtf8(e.what()).startsWith(refus))
                throw;
            s.noter(QStringLiteral("annulation de la vente à crédit #%1 (%2, %3 réglés) refusée").arg(v.id).arg(v.total).arg(paye));
            return;
        }
        // Cancelled under its payments: what they paid stays valid on a cancelled sale.
        s.modele.creances -= v.total - paye;
        s.noter(QStringLiteral("vente à crédit #%1 (%2) annulée sous ses règlements de %3").arg(v.id).arg(v.total).arg(paye));
    } else {
        for (const ReglementJoue& r : reglements)
            if (const auto t = tiroirQuiRend(s, r.session); t && s.modele.tiroirs.value(*t) < r.montant)
                return;
        for (const ReglementJoue& r : reglements) {
            s.paiements.annulerPaiementClient(r.id);
            s.modele.caisse -= r.montant;
            if (const auto t = tiroirQuiRend(s, r.session))
                s.modele.tiroirs[*t] -= r.montant;
        }
        annuler();
        s.modele.creances -= v.total - paye;
        s.noter(QStringLiteral("vente à crédit #%1 du %2 (%3) annulée, %4 règlement(s) de %5 annulé(s) avant")
                    .arg(v.id)
                    .arg(v.jour.toString(Qt::ISODate))
                    .arg(v.total)
                    .arg(reglements.size())
                    .arg(paye));
    }
    s.modele.ventes.removeAt(i);
    for (auto q = v.quantites.cbegin(); q != v.quantites.cend(); ++q)
        s.modele.stocks[q.key()] += q.value();
}

// ---- Cash typed beside a credit sale: a credit sale takes no money at the sale, whatever was typed before it was chosen.

void venteCaisseCreditAvecEspeces(Simulation& s)
{
    double total = 0;
    const auto lignes = panierCaisseAuHasard(s, total);
    if (lignes.isEmpty())
        return;
    const double saisi = billets(s, total / 2);
    const QList<LignePaiement> carte =
        s.pile(50) ? QList<LignePaiement>{{QStringLiteral("Carte"), std::floor(total / 2)}} : QList<LignePaiement>{};
    VenteJouee v;
    v.total = total;
    v.credit = true;
    v.id = s.validation.validerVente(s.clientId, QString::number(saisi, 'f', 0), QStringLiteral("Credit"), carte).venteId;
    s.noter(QStringLiteral("caisse #%1 %2 (crédit, %3 saisis en espèces%4)")
                .arg(v.id)
                .arg(total)
                .arg(saisi)
                .arg(carte.isEmpty() ? QString() : QStringLiteral(" et une carte")));
    retenir(s, v, lignes, s.session);
}

void venteRestoCreditAvecEspeces(Simulation& s)
{
    const Article& a = s.plats.at(s.entre(0, int(s.plats.size()) - 1));
    for (auto c = a.composants.cbegin(); c != a.composants.cend(); ++c)
        if (s.modele.stocks.value(c.key()) < c.value())
            return;
    s.resto.ajouterProduit(a.id, std::nullopt);
    s.resto.envoyerEnCuisine();
    SaisieEncaissementResto e;
    e.total = a.ttc;
    e.especesSaisies = QString::number(billets(s, a.ttc), 'f', 0);
    e.mode = QStringLiteral("Credit");
    e.clientId = s.clientId;
    VenteJouee v;
    v.total = a.ttc;
    v.credit = true;
    v.id = s.encaissement.encaisser(e).venteId;
    s.noter(QStringLiteral("resto #%1 %2 (crédit, %3 saisis en espèces)").arg(v.id).arg(a.ttc).arg(e.especesSaisies));
    retenir(s, v, {{a, 1}}, s.sessionResto);
}

// ---- Cash payments of closed sessions cancelled later, and drawers that see cash but no sale.

// A customer's cash payment of a closed session cancelled, its sale kept: the canceller's open session pays it back.
void annulationReglementSessionFermee(Simulation& s)
{
    const Lignes l = s.b.requete(QStringLiteral("SELECT p.id, p.montant, p.session_id FROM paiements_clients p JOIN sessionventes x ON "
                                                "x.id = p.session_id WHERE p.statut = 'valide' AND p.deleted_at IS NULL AND p.mode_paiement "
                                                "= 'espece' AND x.statut <> 'Ouvert' ORDER BY p.id"));
    if (l.isEmpty())
        return;
    const Ligne& p = l.at(s.entre(0, int(l.size()) - 1));
    const double montant = lireDecimal(p.valeur(u"montant"));
    const std::optional<qint64> tiroir = tiroirQuiRend(s, entierOuNull(p.valeur(u"session_id")));
    if (!tiroir || s.modele.tiroirs.value(*tiroir) < montant)
        return;
    s.paiements.annulerPaiementClient(lireEntier(p.valeur(u"id")));
    s.modele.caisse -= montant;
    s.modele.tiroirs[*tiroir] -= montant;
    s.modele.creances += montant;
    s.noter(QStringLiteral("règlement client de %1 d'une session fermée annulé").arg(montant));
}

// The day's sessions closed mid-day with their counts. With none open, a closed session's cash payment cannot be
// cancelled. A shop session then takes only a customer's cash (or nothing) and closes with its count, 'Pas de vente'
// only when it saw no cash; the day goes on in new sessions, the shop's first (a payment goes to the lowest).
void sessionSansVente(Simulation& s)
{
    const auto fermer = [&](qint64 session) {
        const double compte = s.modele.tiroirs.take(session);
        s.sessions.fermerSession(session, compte);
        return compte;
    };
    const auto ouvrir = [&] {
        s.sessions.ouvrirSession(0);
        s.session = s.sessions.sessionOuverte()->id;
        s.modele.tiroirs[*s.session] = 0;
    };
    fermer(*s.session);
    fermer(*s.sessionResto);
    s.session.reset();
    s.sessionResto.reset();
    const Lignes reglement = s.b.requete(QStringLiteral("SELECT p.id FROM paiements_clients p JOIN sessionventes x ON x.id = p.session_id "
                                                        "WHERE p.statut = 'valide' AND p.deleted_at IS NULL AND p.mode_paiement = "
                                                        "'espece' AND x.type_caisse = 'caisse' LIMIT 1"));
    if (!reglement.isEmpty()) {
        const QString attendu = QStringLiteral("Ouvrez une session de caisse pour annuler ce paiement en espèces : sa session est fermée.");
        QString refus;
        try {
            s.paiements.annulerPaiementClient(lireEntier(reglement.first().valeur(u"id")));
        } catch (const std::exception& e) {
            refus = QString::fromUtf8(e.what());
        }
        if (refus != attendu)
            throw std::runtime_error((QStringLiteral("sans session ouverte, l'annulation d'un règlement en espèces d'une session fermée "
                                                     "donne « ") + refus + QStringLiteral(" »")).toStdString());
    }
    ouvrir();
    const bool especes = s.modele.creances >= 100;
    if (especes)
        reglementClient(s);
    const qint64 seule = *s.session;
    const double compte = fermer(seule);
    const QString lu = s.texte(QStringLiteral("SELECT CONCAT_WS('|', statut, COALESCE(CAST(montantDeclare AS SIGNED), '-')) FROM "
                                              "sessionventes WHERE id = :s"), {{"s", seule}});
    const QString attendu = especes ? QStringLiteral("Fermer|%1").arg(qint64(std::llround(compte))) : QStringLiteral("Pas de vente|-");
    if (lu != attendu)
        throw std::runtime_error(QStringLiteral("la session sans vente #%1 se ferme en %2 au lieu de %3").arg(seule).arg(lu, attendu)
                                     .toStdString());
    ouvrir();
    s.sessions.ouvrirSession(0, QStringLiteral("resto"));
    s.sessionResto = s.texte(QStringLiteral("SELECT MAX(id) FROM sessionventes WHERE type_caisse = 'resto'")).toLongLong();
    s.modele.tiroirs[*s.sessionResto] = 0;
    s.noter(QStringLiteral("session sans vente #%1 (%2 en espèces)").arg(seule).arg(compte));
}

const QList<Evenement> evenements{
    {"vente à la caisse", 40, venteCaisse},
    {"vente au comptoir", 20, venteComptoir},
    {"vente au restaurant", 15, venteResto},
    {"recette modifiée", 2, recetteModifiee},
    {"annulation", 6, annulation},
    {"versement au coffre", 6, versement},
    {"règlement client", 6, reglementClient},
    {"dépense", 4, depense},
    {"bon de livraison", 3, bonLivraison},
    {"immobilisation", 1, immobilisation},
    {"démarque", 3, demarque},
    {"annulation d'une vente à crédit", 5, annulationCredit},
    {"vente à crédit à la caisse, espèces saisies", 3, venteCaisseCreditAvecEspeces},
    {"vente à crédit au restaurant, espèces saisies", 2, venteRestoCreditAvecEspeces},
    {"annulation d'un règlement d'une session fermée", 3, annulationReglementSessionFermee},
    {"session sans vente", 2, sessionSansVente},
    {"remboursement au restaurant", 4, annulationRestoSessionFermee},
};

// "" once played, else why a service refused it: the run stops there.
QString jouerUnEvenement(Simulation& s)
{
    int total = 0;
    for (const Evenement& e : evenements)
        total += e.poids;
    int tirage = s.entre(1, total);
    for (const Evenement& e : evenements)
        if ((tirage -= e.poids) <= 0) {
            try {
                e.jouer(s);
            } catch (const std::exception& x) {
                return QStringLiteral("« %1 » refusé : %2").arg(QString::fromUtf8(e.nom), QString::fromUtf8(x.what()));
            }
            return {};
        }
    return {};
}

// Every date stamped since the day began moves to the simulated day, time of day kept. The tables of day totals and
// the product days' write counters follow the sales through their triggers (the totals cached from the product days
// are checked against those counters); the fiscal year keeps its bounds.
void deplacerVersLeJour(Simulation& s)
{
    QMap<QString, QStringList> colonnes;
    for (const Ligne& l : s.b.requete(QStringLiteral(
             "SELECT c.TABLE_NAME AS t, c.COLUMN_NAME AS c, c.DATA_TYPE AS d FROM information_schema.COLUMNS c JOIN "
             "information_schema.TABLES t ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME WHERE "
             "c.TABLE_SCHEMA = DATABASE() AND t.TABLE_SCHEMA = DATABASE() AND t.TABLE_TYPE = 'BASE TABLE' AND c.DATA_TYPE IN ('date', 'datetime', 'timestamp') "
             "AND c.EXTRA NOT LIKE '%GENERATED%' AND c.TABLE_NAME NOT LIKE '%noeuds' AND c.TABLE_NAME NOT LIKE 'ventes\\_produits\\_%' "
             "AND c.TABLE_NAME <> 'exercices_comptables' "
             "ORDER BY c.TABLE_NAME = 'ventes' DESC, c.TABLE_NAME, c.ORDINAL_POSITION")))
        colonnes[l.texte(u"t")] << (l.texte(u"d") == u"date" ? QStringLiteral("d:") : QStringLiteral("t:")) + l.texte(u"c");
    QStringList ordre = colonnes.keys();
    ordre.removeAll(QStringLiteral("ventes"));
    ordre.prepend(QStringLiteral("ventes"));
    const QString dans = QStringLiteral("(`%1` >= :debut AND `%1` < CURDATE() + INTERVAL 1 DAY)");
    for (const QString& table : ordre) {
        QStringList affectations, conditions;
        for (const QString& c : colonnes.value(table)) {
            const QString nom = c.mid(2);
            const QString cible = c.startsWith(u'd') ? QStringLiteral(":jour") : QStringLiteral("TIMESTAMP(:jour, TIME(`%1`))").arg(nom);
            affectations << QStringLiteral("`%1` = IF(%2, %3, `%1`)").arg(nom, dans.arg(nom), cible);
            conditions << dans.arg(nom);
        }
        s.b.executer(QStringLiteral("UPDATE `%1` SET %2 WHERE %3").arg(table, affectations.join(QStringLiteral(", ")),
                                                                        conditions.join(QStringLiteral(" OR "))),
                     {{"debut", s.reel}, {"jour", s.jour.toString(Qt::ISODate)}});
    }
}

// ---- Invariants: each gives "" when it holds, else the figures that break it.

double soldeCompte(Simulation& s, const QString& compte, const QString& condition = QString(), const QVariantMap& p = {})
{
    QVariantMap q = p;
    q.insert(QStringLiteral("c"), compte);
    return s.decimal(QStringLiteral("SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) FROM ecritures_comptables e "
                                    "JOIN plans_comptables p ON p.id = e.plan_comptable_id WHERE p.numero_compte LIKE :c "
                                    "AND e.is_valide = 1 AND e.deleted_at IS NULL")
                         + condition,
                     q);
}

QString balanceEquilibree(Simulation& s)
{
    const QString r = s.texte(QStringLiteral("SELECT CONCAT(COALESCE(SUM(IF(sens = 'debit', montant, 0)), 0), '|', "
                                             "COALESCE(SUM(IF(sens = 'credit', montant, 0)), 0)) FROM ecritures_comptables "
                                             "WHERE is_valide = 1 AND deleted_at IS NULL"));
    const QStringList dc = r.split(u'|');
    if (!egaux(dc.value(0).toDouble(), dc.value(1).toDouble()))
        return QStringLiteral("débits %1, crédits %2").arg(dc.value(0), dc.value(1));
    const QString piece = s.texte(QStringLiteral("SELECT CONCAT(numero_piece, ' : ', SUM(IF(sens = 'debit', montant, -montant))) "
                                                 "FROM ecritures_comptables WHERE is_valide = 1 AND deleted_at IS NULL GROUP BY "
                                                 "REGEXP_REPLACE(numero_piece, '-C$', '') HAVING SUM(IF(sens = 'debit', montant, "
                                                 "-montant)) <> 0 LIMIT 1"));
    return piece == u"<aucune>" ? QString() : QStringLiteral("pièce déséquilibrée %1").arg(piece);
}

QString caisseDesEspeces(Simulation& s)
{
    const double solde = soldeCompte(s, QStringLiteral("530000"));
    return egaux(solde, s.modele.caisse)
               ? QString()
               : QStringLiteral("530000 au débit de %1, espèces entrées nettes de la monnaie et sorties : %2").arg(m(solde), m(s.modele.caisse));
}

QString stocks(Simulation& s, const caisse_test::ReleveStocks& depart)
{
    QStringList e = caisse_test::ecartsStocks(s.b, depart);
    for (auto i = s.modele.stocks.cbegin(); i != s.modele.stocks.cend(); ++i) {
        const double q = s.decimal(QStringLiteral("SELECT quantitestock FROM produits WHERE id = :i"), {{"i", i.key()}});
        if (!egaux(q, i.value()))
            e << QStringLiteral("#%1 : %2 en stock, %3 attendus").arg(i.key()).arg(q).arg(i.value());
    }
    return e.join(QStringLiteral("; "));
}

QString coherence(Simulation& s)
{
    QStringList e;
    for (const AnomalieComptable& a : s.exercices.controlerCoherence())
        e << a.message;
    return e.join(QStringLiteral("; "));
}

// The products ranked by margin over the days played, read from the reports' kept totals (between two Mondays once the
// preparation that follows a report has built them), against the same ranking recounted from the sales' lines; the
// preparation then runs, as the reports' screen runs it, so that the next month's ranking reads what it built.
QString classementDesTotauxGardes(Simulation& s, const QDate& du, const QDate& au)
{
    QStringList gardes, recompte;
    for (const Ligne& l : classerProduits(s.b, du, au, OrdreClassement::marge, 20))
        gardes << QStringLiteral("%1 %2 %3 %4").arg(l.texte(u"produit_id"), m(lireDecimal(l.texte(u"qte"))), m(lireDecimal(l.texte(u"ca"))),
                                                    m(lireDecimal(l.texte(u"marge"))));
    for (const Ligne& l : s.b.requete(
             QStringLiteral("SELECT COALESCE(d.produit_id, 0) AS p, SUM(d.quantiteVendue) AS q, SUM(d.totalGeneral) AS ca, COALESCE(SUM(d.marge), 0) "
                            "AS mg FROM ventedetails d JOIN ventes v ON v.id = d.vente_id WHERE v.statut = 'valide' AND v.deleted_at IS NULL AND "
                            "v.dateValidation BETWEEN :d AND :f GROUP BY COALESCE(d.produit_id, 0) ORDER BY mg DESC, p LIMIT 20"),
             {{"d", du.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")}, {"f", au.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")}}))
        recompte << QStringLiteral("%1 %2 %3 %4").arg(l.texte(u"p"), m(lireDecimal(l.texte(u"q"))), m(lireDecimal(l.texte(u"ca"))),
                                                      m(lireDecimal(l.texte(u"mg"))));
    preparerClassement(s.b, du, au);
    return gardes == recompte ? QString()
                              : QStringLiteral("totaux gardés [%1], lignes [%2]").arg(gardes.join(QStringLiteral("; ")), recompte.join(QStringLiteral("; ")));
}

QString bilans(Simulation& s)
{
    const qint64 exercice = s.texte(QStringLiteral("SELECT id FROM exercices_comptables")).toLongLong();
    const SoldesComptes soldes = s.etats.soldesComptes(exercice);
    QStringList e;
    for (const QString& modele : {QStringLiteral("syscohada_normal"), QStringLiteral("smt_dgi_ci")}) {
        const qint64 id = lireEntier(s.etats.trouverModele(modele).valeur(u"id"));
        const BilanCalcule b = s.etats.calculerBilan(id, soldes);
        if (!b.equilibre || !egaux(b.actif.total, b.passif.total))
            e << QStringLiteral("%1 : actif %2, passif %3").arg(modele, m(b.actif.total), m(b.passif.total));
    }
    return e.join(QStringLiteral("; "));
}

// The closed session: its stored gap is what was counted less what the summary expects, and the summary expects
// the drawer the test filled; the X ticket's modes add up to its turnover, its cash line to the sales' cash.
QString sessionFermee(Simulation& s, const RapportFermetureSession& x, double compte, double especesVentes)
{
    QStringList e;
    const SyntheseCaisseSession r = s.brouillard.syntheseSession(x.sessionId);
    const double stocke = s.decimal(QStringLiteral("SELECT ecart FROM sessionventes WHERE id = :i"), {{"i", x.sessionId}});
    if (!egaux(stocke, std::round(compte - r.soldeTheorique)))
        e << QStringLiteral("écart enregistré %1, compté %2 − attendu du résumé %3").arg(m(stocke), m(compte), m(r.soldeTheorique));
    if (!egaux(r.soldeTheorique, compte))
        e << QStringLiteral("le résumé attend %1, le tiroir tient %2").arg(m(r.soldeTheorique), m(compte));
    if (!egaux(x.especesAttendues, r.soldeTheorique))
        e << QStringLiteral("le ticket X attend %1, le résumé %2").arg(m(x.especesAttendues), m(r.soldeTheorique));
    double modes = 0, especes = 0;
    for (const auto& [mode, montant] : x.totauxParMode) {
        modes += montant;
        if (mode == u"Espece")
            especes += montant;
    }
    if (!egaux(modes, x.chiffreAffaires))
        e << QStringLiteral("ticket X : modes %1 pour %2 de ventes").arg(m(modes), m(x.chiffreAffaires));
    if (!egaux(especes, especesVentes))
        e << QStringLiteral("ticket X : %1 en espèces, %2 encaissés").arg(m(especes), m(especesVentes));
    return e.join(QStringLiteral("; "));
}

// The day's cash book and summary: each mode once, adding up to the day's sales as the test made them.
QString journeeResumee(Simulation& s)
{
    QStringList e;
    // From the day's start to the server's date now: a run across midnight still reads the whole day.
    const QDate jour = QDate::fromString(s.reel, Qt::ISODate);
    const QDate fin = QDate::fromString(s.texte(QStringLiteral("SELECT CURDATE()")), Qt::ISODate);
    double ventes = 0;
    for (const VenteJouee& v : s.modele.ventes)
        if (v.jour == s.jour)
            ventes += v.total;
    const IndicateursPeriode p = s.brouillard.indicateursPeriode(jour, fin, std::nullopt);
    double modes = 0;
    QStringList vus;
    for (const RepartitionMode& r : p.repartition) {
        modes += r.montant;
        if (vus.contains(r.mode))
            e << QStringLiteral("mode %1 deux fois").arg(r.mode);
        vus << r.mode;
    }
    if (!egaux(modes, p.chiffreAffaires))
        e << QStringLiteral("brouillard : modes %1 (%2) pour %3 de ventes").arg(m(modes), vus.join(u','), m(p.chiffreAffaires));
    if (!egaux(p.chiffreAffaires, ventes))
        e << QStringLiteral("brouillard : %1 de ventes, %2 faites ce jour").arg(m(p.chiffreAffaires), m(ventes));
    const PageSessions sessions = s.brouillard.listerSessions(jour, fin, 0, std::nullopt, std::nullopt);
    if (sessions.totaux.nombreEcartsNonJustifies != 0)
        e << QStringLiteral("résumé : %1 écart(s) non justifié(s)").arg(sessions.totaux.nombreEcartsNonJustifies);
    return e.join(QStringLiteral("; "));
}

// A declared return: its figures are what the ledger's VAT accounts hold for the period, its settlement clears
// them, and the payable account takes the difference.
QString declarationTva(Simulation& s, qint64 id)
{
    QStringList e;
    const Ligne d = s.b.requete(QStringLiteral("SELECT * FROM declarations_tva WHERE id = :i"), {{"i", id}}).first();
    const QVariantMap periode{{"d", d.texte(u"periode_debut").left(10)}, {"f", d.texte(u"periode_fin").left(10)}, {"i", id}};
    // The period and what earlier declared periods received after their settlement, which this return carries; its
    // own settlement wherever dated (in the next year for a year's last month).
    const QString dans = QStringLiteral(" AND (e.date_ecriture BETWEEN :d AND :f OR EXISTS (SELECT 1 FROM declarations_tva t WHERE "
                                        "t.id <> :i AND t.statut IN ('declare', 'paye') AND t.periode_fin < :d AND e.date_ecriture "
                                        "BETWEEN t.periode_debut AND t.periode_fin) OR (COALESCE(e.reference_type, '') = "
                                        "'LiquidationTva' AND e.reference_id = :i))");
    const QString horsLiquidation =
        dans + QStringLiteral(" AND NOT (COALESCE(e.reference_type, '') = 'LiquidationTva' AND e.reference_id = :i)");
    const double collecteeLivre = -soldeCompte(s, QStringLiteral("4457%"), horsLiquidation, periode);
    const double deductibleLivre = soldeCompte(s, QStringLiteral("445%"), horsLiquidation, periode) + collecteeLivre;
    const double collectee = lireDecimal(d.valeur(u"tva_collectee")), deductible = lireDecimal(d.valeur(u"tva_deductible"));
    if (!egaux(collectee, collecteeLivre))
        e << QStringLiteral("TVA collectée déclarée %1, au grand livre %2").arg(m(collectee), m(collecteeLivre));
    if (!egaux(deductible, deductibleLivre))
        e << QStringLiteral("TVA déductible déclarée %1, au grand livre %2").arg(m(deductible), m(deductibleLivre));
    for (const Ligne& l : s.b.requete(QStringLiteral("SELECT p.numero_compte AS c, SUM(IF(e.sens = 'debit', e.montant, -e.montant)) AS s "
                                                      "FROM ecritures_comptables e JOIN plans_comptables p ON p.id = e.plan_comptable_id "
                                                      "WHERE p.numero_compte LIKE '445%' AND e.is_valide = 1 AND e.deleted_at IS NULL")
                                          + dans + QStringLiteral(" GROUP BY p.numero_compte HAVING SUM(IF(e.sens = 'debit', e.montant, "
                                                                  "-e.montant)) <> 0"),
                                      periode))
        e << QStringLiteral("%1 garde %2 après la liquidation").arg(l.texte(u"c"), l.texte(u"s"));
    const double aDecaisser = -s.decimal(QStringLiteral("SELECT COALESCE(SUM(IF(e.sens = 'debit', e.montant, -e.montant)), 0) FROM "
                                                        "ecritures_comptables e JOIN plans_comptables p ON p.id = e.plan_comptable_id "
                                                        "WHERE p.numero_compte LIKE '444%' AND e.reference_type = 'LiquidationTva' "
                                                        "AND e.reference_id = :i AND e.is_valide = 1 AND e.deleted_at IS NULL"),
                                         {{"i", id}});
    if (!egaux(aDecaisser, lireDecimal(d.valeur(u"tva_a_payer"))))
        e << QStringLiteral("444 reçoit %1, la déclaration dit %2").arg(m(aDecaisser), d.texte(u"tva_a_payer"));
    return e.join(QStringLiteral("; "));
}

// ---- Goods written off and products at every VAT rate: the stock account and the VAT collected.

QString stockComptableNonCrediteur(Simulation& s)
{
    const double solde = soldeCompte(s, QStringLiteral("310000"));
    return std::llround(solde * 100) >= 0 ? QString() : QStringLiteral("310000 au crédit de %1").arg(m(-solde));
}

// The VAT collected in the ledger is the VAT of the valid sales' lines at their products' rates (0 is exempt, no rate
// the default rate, 18 %): to the cent per sale, and to the desk's whole franc per line (it rounds its HT so).
QString tvaCollecteeDesVentes(Simulation& s)
{
    QStringList ids;
    for (const VenteJouee& v : s.modele.ventes)
        ids << QString::number(v.id);
    const double livre = -soldeCompte(s, QStringLiteral("4457%"), QStringLiteral(" AND COALESCE(e.reference_type, '') <> 'LiquidationTva'"));
    if (ids.isEmpty())
        return egaux(livre, 0) ? QString() : QStringLiteral("4457 : %1 collectés sans vente valide").arg(m(livre));
    const QStringList r = s.texte(QStringLiteral("SELECT CONCAT(COALESCE(SUM(d.totalGeneral - d.totalGeneral / (1 + COALESCE(IF(p.tva >= 0, "
                                                 "p.tva, NULL), 18) / 100)), 0), '|', COALESCE(SUM(v.typeVente = 'directe'), 0)) FROM ventedetails d "
                                                 "JOIN ventes v ON v.id = d.vente_id LEFT JOIN produits p ON p.id = d.produit_id WHERE "
                                                 "d.vente_id IN (%1) AND (d.statut IS NULL OR d.statut <> 'annuler')")
                                      .arg(ids.join(u',')))
                              .split(u'|');
    const double attendue = r.value(0).toDouble();
    const double marge = 0.5 * r.value(1).toDouble() + 0.01 * double(ids.size());
    return std::abs(livre - attendue) <= marge + 1e-6
               ? QString()
               : QStringLiteral("4457 : %1 collectés, %2 aux taux des produits vendus").arg(m(livre), m(attendue));
}

// ---- One product, one VAT: each line of today's valid sales carries the VAT of its product's rate (0 is exempt, no
// rate the default rate, 18 %) at the till, the restaurant and the desk (to its whole franc), and its e-invoice line the
// tax code of that rate.
QString uneTvaParProduit(Simulation& s)
{
    QStringList ids;
    for (const VenteJouee& v : s.modele.ventes)
        if (v.jour == s.jour)
            ids << QString::number(v.id);
    if (ids.isEmpty())
        return {};
    QStringList e;
    QHash<qint64, QHash<QString, QString>> codesAttendus; // sale, product id: the e-invoice's tax code
    for (const Ligne& l : s.b.requete(QStringLiteral("SELECT d.vente_id, d.produit_id, p.codebarre, v.typeVente = 'directe' AS comptoir, "
                                                     "d.totalGeneral, d.valeurTVA, COALESCE(IF(p.tva >= 0, p.tva, NULL), 18) AS taux "
                                                     "FROM ventedetails d JOIN ventes v ON v.id = d.vente_id JOIN produits p ON p.id = "
                                                     "d.produit_id WHERE d.vente_id IN (%1) AND (d.statut IS NULL OR d.statut <> "
                                                     "'annuler') ORDER BY d.id")
                                          .arg(ids.join(u',')))) {
        const double taux = lireDecimal(l.valeur(u"taux")), ttc = lireDecimal(l.valeur(u"totalGeneral"));
        const double attendue = ttc - ttc / (1 + taux / 100), lue = lireDecimal(l.valeur(u"valeurTVA"));
        const bool comptoir = l.texte(u"comptoir") == u"1";
        if (std::abs(lue - attendue) > (comptoir ? 1.0 : 0.01) + 1e-6)
            e << QStringLiteral("vente #%1, %2 à %3 % : TVA %4, attendue %5")
                     .arg(l.texte(u"vente_id"), l.texte(u"codebarre"), l.texte(u"taux"), m(lue), m(attendue));
        codesAttendus[lireEntier(l.valeur(u"vente_id"))][l.texte(u"produit_id")] =
            taux >= 15 ? QStringLiteral("TVA") : taux > 0 ? QStringLiteral("TVAB") : QStringLiteral("TVAD");
    }
    ServiceFne fne(s.b, ParametresApi{});
    for (auto v = codesAttendus.cbegin(); v != codesAttendus.cend(); ++v) {
        const ValeurJson articles = *fne.construireFacture(v.key()).membre(u"items");
        for (int i = 0; i < articles.taille(); ++i) {
            const QString produit = articles.element(i).membre(u"reference")->chaine();
            const QString code = articles.element(i).membre(u"taxes")->element(0).chaine();
            if (code != v.value().value(produit))
                e << QStringLiteral("vente #%1, produit #%2 : facture FNE %3, taux de la caisse %4")
                         .arg(v.key())
                         .arg(produit, code, v.value().value(produit));
        }
    }
    return e.join(QStringLiteral("; "));
}

// ---- Invariants of the later events: settled facts stay settled.

// The customers' account and the treasury's receivables, per customer (411000's lines through their sale or
// payment) and in all: what the sales on credit still ask for, by the test's count too.
QString creancesClients(Simulation& s)
{
    const double livre = soldeCompte(s, QStringLiteral("411%"));
    const double tresorerie = s.paiements.chargerSynthese().creances;
    QStringList e;
    if (!egaux(livre, tresorerie))
        e << QStringLiteral("411000 au débit de %1, créances de la trésorerie %2").arg(m(livre), m(tresorerie));
    for (const Ligne& l : s.b.requete(QStringLiteral(
             "SELECT COALESCE(v.client_id, r.client_id) AS client, SUM(IF(e.sens = 'debit', e.montant, -e.montant)) AS solde FROM "
             "ecritures_comptables e JOIN plans_comptables p ON p.id = e.plan_comptable_id LEFT JOIN ventes v ON e.reference_type = "
             "'Vente' AND v.id = e.reference_id LEFT JOIN paiements_clients r ON e.reference_type = 'PaiementClient' AND r.id = "
             "e.reference_id WHERE p.numero_compte LIKE '411%' AND e.is_valide = 1 AND e.deleted_at IS NULL GROUP BY 1"))) {
        const std::optional<qint64> client = entierOuNull(l.valeur(u"client"));
        FiltreImpayes f;
        f.tiersId = client;
        const double du = client ? s.paiements.listerCreancesClients(f).resteTotal : 0.0;
        if (!egaux(lireDecimal(l.valeur(u"solde")), du))
            e << QStringLiteral("client #%1 : 411000 au débit de %2, la trésorerie lui demande %3")
                     .arg(client ? QString::number(*client) : QStringLiteral("?"), m(lireDecimal(l.valeur(u"solde"))), m(du));
    }
    if (!egaux(tresorerie, s.modele.creances))
        e << QStringLiteral("créances de la trésorerie %1, crédit ouvert du client %2").arg(m(tresorerie), m(s.modele.creances));
    return e.join(QStringLiteral("; "));
}

// A year's openings repeat the closed year's balances.
const QString horsANouveaux = QStringLiteral(" AND e.journal_id NOT IN (SELECT j.id FROM journaux j WHERE j.code = 'AN')");

// Every posting on the VAT accounts reaches a return: the ledger's net VAT is what the returns declared and what the
// proposal of the first period after them holds (a month of the run, or what came after the last return).
QString tvaDeclareeOuProposee(Simulation& s, const QDate& premierMois)
{
    const double livre = -soldeCompte(s, QStringLiteral("445%"), QStringLiteral(" AND COALESCE(e.reference_type, '') <> 'LiquidationTva'") + horsANouveaux);
    const Ligne d = s.b.requete(QStringLiteral("SELECT COALESCE(SUM(tva_collectee - tva_deductible), 0) AS n, MAX(periode_fin) AS f "
                                               "FROM declarations_tva WHERE statut IN ('declare', 'paye')"))
                        .first();
    const double declaree = lireDecimal(d.valeur(u"n"));
    const QDate debut = d.estNul(u"f") ? premierMois : QDate::fromString(d.texte(u"f").left(10), Qt::ISODate).addDays(1);
    const auto [collectee, deductible] =
        s.tva.calculerPeriode(debut.toString(Qt::ISODate), debut.addMonths(1).addDays(-1).toString(Qt::ISODate));
    if (egaux(livre, declaree + collectee - deductible))
        return {};
    return QStringLiteral("TVA nette au grand livre %1, déclarée %2, proposée à partir du %3 : %4 − %5")
        .arg(m(livre), m(declaree), debut.toString(Qt::ISODate), m(collectee), m(deductible));
}

// A closed session as its closing left it, whatever was cancelled since.
struct SessionCloturee {
    qint64 id = 0;
    double attendu = 0, compte = 0; // the X ticket's expected cash, the drawer counted
};

// Every session's cash book ends on its expected cash (a paying session's refunds in it), and a closed session's
// payment modes add up to the turnover its closing stored, whatever was cancelled since.
QString brouillardsDesSessions(Simulation& s)
{
    QStringList e;
    for (const Ligne& l : s.b.requete(QStringLiteral("SELECT id, statut, chiffreAffaire FROM sessionventes ORDER BY id"))) {
        const qint64 id = lireEntier(l.valeur(u"id"));
        const SyntheseCaisseSession y = s.brouillard.syntheseSession(id);
        const QList<MouvementCaisse> mouvements = s.brouillard.mouvementsSession(id);
        const double fin = mouvements.isEmpty() ? y.fondOuverture : mouvements.last().solde;
        if (std::abs(fin - y.soldeTheorique) > 1)
            e << QStringLiteral("session #%1 : son brouillard finit sur %2, son résumé attend %3").arg(id).arg(m(fin), m(y.soldeTheorique));
        if (l.texte(u"statut") != u"Fermer")
            continue;
        double modes = 0;
        for (const RepartitionMode& r : s.brouillard.repartitionVentesSession(id))
            modes += r.montant;
        if (std::abs(modes - lireDecimal(l.valeur(u"chiffreAffaire"))) > 1)
            e << QStringLiteral("session fermée #%1 : ses modes font %2, sa clôture a compté %3")
                     .arg(id)
                     .arg(m(modes), m(lireDecimal(l.valeur(u"chiffreAffaire"))));
    }
    return e.join(QStringLiteral("; "));
}

QString sessionsFermeesInchangees(Simulation& s, const QList<SessionCloturee>& fermees)
{
    QStringList e;
    for (const SessionCloturee& f : fermees) {
        const SyntheseCaisseSession r = s.brouillard.syntheseSession(f.id);
        const double stocke = s.decimal(QStringLiteral("SELECT ecart FROM sessionventes WHERE id = :i"), {{"i", f.id}});
        if (!egaux(r.soldeTheorique, f.attendu))
            e << QStringLiteral("session #%1 : le résumé attend %2, son ticket X %3").arg(f.id).arg(m(r.soldeTheorique), m(f.attendu));
        if (!egaux(stocke, std::round(f.compte - r.soldeTheorique)) || !egaux(r.ecart.value_or(0), stocke))
            e << QStringLiteral("session #%1 : écart enregistré %2, lu %3, compté %4 − attendu %5")
                     .arg(f.id)
                     .arg(m(stocke), m(r.ecart.value_or(0)), m(f.compte), m(r.soldeTheorique));
    }
    return e.join(QStringLiteral("; "));
}

// The month's return, declared and sometimes paid, read back: "" when it agrees with the ledger, or nothing to declare.
QString declarerMois(Simulation& s, const QString& du, const QString& au)
{
    const auto [collectee, deductible] = s.tva.calculerPeriode(du, au);
    s.noter(QStringLiteral("déclaration TVA %1 collectée, %2 déductible").arg(collectee).arg(deductible));
    if (collectee == 0 && deductible == 0)
        return {};
    const QString numero = s.tva.creerBrouillon(QString::number(collectee, 'f', 2), QString::number(deductible, 'f', 2), QString(),
                                                du, au, QString());
    const qint64 id = s.texte(QStringLiteral("SELECT id FROM declarations_tva WHERE numero_declaration = :n"), {{"n", numero}})
                          .toLongLong();
    s.tva.declarer(id);
    if (collectee - deductible > 0) {
        const bool especes = s.pile(40) && s.modele.caisse >= collectee - deductible;
        s.tva.payer(id, especes ? QStringLiteral("especes") : QStringLiteral("virement"));
        if (especes)
            s.modele.caisse -= collectee - deductible;
    }
    deplacerVersLeJour(s);
    return declarationTva(s, id);
}

// A managed product with no rate, as the product dialog saves an empty field (its HT the TTC): sold at the default rate.
void produitSansTaux(Simulation& s)
{
    Article a{QStringLiteral("SUCRE"), 0, 1180, 1180, true, {}};
    a.id = caisse_test::inserer(s.b, QStringLiteral("INSERT INTO produits (codebarre, libelle, prixdeventettc, prixdeventeht, prixachatht, "
                                                    "prixachatttc, quantitestock, tva, gestion_stock, statut, cmup) VALUES (:c, :c, :t, :t, "
                                                    "600, 708, 40, NULL, 1, 'ac', 0)"),
                                {{"c", a.code}, {"t", a.ttc}});
    s.modele.stocks[a.id] = 40;
    s.articles << a;
}

// ---- The year's turn: the run's last month ends year 1, which is closed; its return is declared and paid in year 2.

// Year 2 holds on its stock, third-party and cash accounts what the books hold over both years, its openings left
// out: nothing that year 1 settled in year 2 (its last return, the payment) shows there as a balance of its own.
QString anneeOuverteSansSoldeRegle(Simulation& s, qint64 exercice2)
{
    QStringList e;
    const SoldesComptes annee2 = s.etats.soldesComptes(exercice2);
    for (const Ligne& l : s.b.requete(QStringLiteral("SELECT p.numero_compte AS c, COALESCE(SUM(IF(e.sens = 'debit', e.montant, "
                                                     "-e.montant)), 0) AS s FROM plans_comptables p LEFT JOIN ecritures_comptables e "
                                                     "ON e.plan_comptable_id = p.id AND e.is_valide = 1 AND e.deleted_at IS NULL")
                                      + horsANouveaux
                                      + QStringLiteral(" WHERE p.is_actif = 1 AND LEFT(p.numero_compte, 1) IN ('3', '4', '5') GROUP BY "
                                                       "p.numero_compte ORDER BY p.numero_compte")))
        if (const double livres = lireDecimal(l.valeur(u"s")); !egaux(annee2.value(l.texte(u"c")), livres))
            e << QStringLiteral("%1 : %2 dans l'exercice 2, %3 aux livres").arg(l.texte(u"c"), m(annee2.value(l.texte(u"c"))), m(livres));
    return e.join(QStringLiteral("; "));
}

// Year 1 is made to end with the run's last month (`dernierMois`, closed, its return not declared): it is closed
// while it still covers today, then year 2 is made to start with the current month, where the last month's return
// is declared and paid. What breaks goes to `verifier`; a refusal that stops the run is returned.
QString tournerLAnnee(Simulation& s, const QDate& dernierMois, const std::function<void(const QString&, const QString&)>& verifier)
{
    const QDate courant = dernierMois.addMonths(1);
    const QString finAnnee1 = courant.addDays(-1).toString(Qt::ISODate);
    s.journal.clear();
    s.jour = QDate::fromString(s.texte(QStringLiteral("SELECT CURDATE()")), Qt::ISODate);
    s.reel = s.jour.toString(Qt::ISODate);
    const qint64 annee1 = s.texte(QStringLiteral("SELECT id FROM exercices_comptables")).toLongLong();
    s.b.executer(QStringLiteral("UPDATE exercices_comptables SET date_fin = :f WHERE id = :i"),
                 {{"f", courant.addMonths(1).addDays(-1).toString(Qt::ISODate)}, {"i", annee1}});
    s.b.executer(QStringLiteral("UPDATE users SET password = :p WHERE id = 7"), {{"p", hacherMotDePasse(QStringLiteral("clôture"), 4)}});
    try {
        s.clotures.cloturerMois(courant.month());
        s.clotures.cloturerExercice(QStringLiteral("clôture"));
    } catch (const std::exception& x) {
        return QStringLiteral("clôture de l'exercice 1 refusée : ") + QString::fromUtf8(x.what());
    }
    s.noter(QStringLiteral("exercice 1 clôturé"));
    // The current month leaves year 1 for year 2, and the openings with it.
    const qint64 annee2 = s.texte(QStringLiteral("SELECT id FROM exercices_comptables WHERE id <> :i"), {{"i", annee1}}).toLongLong();
    s.b.executer(QStringLiteral("UPDATE exercices_comptables SET date_fin = :f WHERE id = :i"), {{"f", finAnnee1}, {"i", annee1}});
    s.b.executer(QStringLiteral("UPDATE exercices_comptables SET date_debut = :d, date_fin = :d + INTERVAL 1 YEAR - INTERVAL 1 DAY "
                                "WHERE id = :i"),
                 {{"d", courant.toString(Qt::ISODate)}, {"i", annee2}});
    s.b.executer(QStringLiteral("UPDATE ecritures_comptables SET date_ecriture = :d WHERE exercice_id = :i"),
                 {{"d", courant.toString(Qt::ISODate)}, {"i", annee2}});
    const QVariantMap mois{{"m", courant.month()}, {"a", courant.year()}};
    s.b.executer(QStringLiteral("DELETE s FROM soldes_mensuels_comptes s JOIN clotures_mensuelles c ON c.id = s.cloture_mensuelle_id "
                                "WHERE c.mois = :m AND c.annee = :a"),
                 mois);
    s.b.executer(QStringLiteral("DELETE FROM clotures_mensuelles WHERE mois = :m AND annee = :a"), mois);
    verifier(QStringLiteral("la déclaration, sa liquidation et le grand livre disent la même TVA"),
             declarerMois(s, dernierMois.toString(Qt::ISODate), finAnnee1));
    verifier(QStringLiteral("la TVA de chaque période déclarée atteint une déclaration"), tvaDeclareeOuProposee(s, dernierMois));
    verifier(QStringLiteral("l'exercice 2 s'ouvre sans solde que l'exercice 1 a réglé"), anneeOuverteSansSoldeRegle(s, annee2));
    return {};
}

// ---- The run.

class MoisAuHasardTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        ventes_test::vider(base());
        for (const char* t : {"bonlivraisons", "paiements_clients", "paiements_fournisseurs",
                              "declarations_tva", "clotures_mensuelles", "versements", "mouvements_tresorerie", "coffres_forts",
                              "guichets", "depenses", "type_depenses", "fournisseurs", "transactions_comptables"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        viderTablesPaie(base());
        baremeTroisTranches(base());
        cotisationsSimples(base());
        connecterAvec({QStringLiteral("system.all")});
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }

    // The seed's months: `mois` months of `jours` days each, ending with the month before the current one.
    // "" when every invariant held, else the first break.
    static QString jouer(quint64 graine, int mois, int jours, int evenementsParJour);
};

QString MoisAuHasardTest::jouer(quint64 graine, int nombreMois, int jours, int evenementsParJour)
{
    BaseDonnees& b = base();
    Simulation s(b, graine);
    const QDate aujourdhui = QDate::fromString(s.texte(QStringLiteral("SELECT CURDATE()")), Qt::ISODate);
    const QDate premier = QDate(aujourdhui.year(), aujourdhui.month(), 1).addMonths(-nombreMois);
    b.executer(QStringLiteral("DELETE FROM exercices_comptables"));
    b.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at) VALUES "
                              "('Exercice', :d, :f, 0, NOW())"),
               {{"d", premier.toString(Qt::ISODate)}, {"f", premier.addYears(1).addDays(-1).toString(Qt::ISODate)}});
    b.executer(QStringLiteral("UPDATE configurations_comptables SET valeur = (SELECT id FROM exercices_comptables) "
                              "WHERE cle = 'exercice_encours_id'"));
    // Products at 18 %: three managed in stock (one whose VAT rounds), one not (the desk still reads its count); one
    // at 0 %, exempt (its HT the TTC, as the product dialog saves it), and one at 9 %.
    const QList<std::tuple<QString, double, double, bool, double>> catalogue{{QStringLiteral("RIZ"), 1180, 1000, true, 18},
                                                                            {QStringLiteral("HUILE"), 2360, 2000, true, 18},
                                                                            {QStringLiteral("PAIN"), 590, 500, false, 18},
                                                                            {QStringLiteral("SAVON"), 355, 301, true, 18},
                                                                            {QStringLiteral("EAU"), 500, 500, true, 0},
                                                                            {QStringLiteral("JUS"), 1090, 1000, true, 9}};
    for (const auto& [code, ttc, ht, gere, taux] : catalogue) {
        Article a{code, 0, ttc, ht, gere, {}};
        a.id = caisse_test::inserer(b, QStringLiteral("INSERT INTO produits (codebarre, libelle, prixdeventettc, prixdeventeht, "
                                                      "prixachatht, prixachatttc, quantitestock, tva, gestion_stock, statut, cmup) VALUES "
                                                      "(:c, :c, :t, :h, ROUND(:h * 0.012) * 50, ROUND(:h * 0.012) * 59, :s, :tva, :g, 'ac', 0)"),
                                    {{"c", code}, {"t", ttc}, {"h", ht}, {"s", gere ? 40 : 100000}, {"tva", taux}, {"g", gere ? 1 : 0}});
        if (gere)
            s.modele.stocks[a.id] = 40;
        s.articles << a;
    }
    produitSansTaux(s);
    // A dish of rice and oil, and a menu of the dish and bread.
    for (const QString& code : {QStringLiteral("RIZ BLANC"), QStringLiteral("HUILE ROUGE")}) {
        Article a{code, 0, 0, 0, true, {}};
        a.id = caisse_test::inserer(b, QStringLiteral("INSERT INTO produits (codebarre, libelle, prixdeventettc, prixdeventeht, prixachatht, "
                                                      "prixachatttc, quantitestock, tva, gestion_stock, type_produit, statut) VALUES "
                                                      "(:c, :c, 0, 0, 200, 236, 30, 18, 1, 'composant', 'ac')"),
                                    {{"c", code}});
        s.modele.stocks[a.id] = 30;
        s.ingredients << a;
    }
    const auto compose = [&](const QString& code, const QString& type, double ttc, double ht, const QList<std::pair<qint64, int>>& parts,
                             double taux = 18) {
        Article a{code, 0, ttc, ht, false, {}};
        a.id = caisse_test::inserer(b, QStringLiteral("INSERT INTO produits (codebarre, libelle, prixdeventettc, prixdeventeht, quantitestock, "
                                                      "tva, gestion_stock, type_produit, statut) VALUES (:c, :c, :t, :h, 0, :tva, 0, :ty, 'ac')"),
                                    {{"c", code}, {"t", ttc}, {"h", ht}, {"tva", taux}, {"ty", type}});
        for (const auto& [enfant, q] : parts)
            b.executer(QStringLiteral("INSERT INTO compositions (parent_id, enfant_id, quantite) VALUES (:p, :e, :q)"),
                       {{"p", a.id}, {"e", enfant}, {"q", q}});
        a.composants = composantsDe(s, a.id);
        s.plats << a;
        return a.id;
    };
    const qint64 plat = compose(QStringLiteral("RIZ GRAS"), QStringLiteral("Plat"), 4720, 4000,
                                {{s.ingredients.at(0).id, 1}, {s.ingredients.at(1).id, 1}});
    compose(QStringLiteral("MENU"), QStringLiteral("Menu"), 5900, 5000, {{plat, 1}, {s.articles.at(2).id, 1}});
    // Markdowns are posted; a dish at 0 % (exempt) and a menu of it and water at 9 %.
    b.executer(QStringLiteral("UPDATE configurations_comptables SET valeur = '1' WHERE cle = 'compta_auto_stock'"));
    const qint64 alloco = compose(QStringLiteral("ALLOCO"), QStringLiteral("Plat"), 2360, 2000, {{s.ingredients.at(1).id, 1}}, 0);
    compose(QStringLiteral("MENU ENFANT"), QStringLiteral("Menu"), 2725, 2500, {{alloco, 1}, {s.articles.at(4).id, 1}}, 9);
    s.coffreId = caisse_test::inserer(b, QStringLiteral("INSERT INTO coffres_forts (nom, solde_actuel, statut, responsable_id) VALUES "
                                                        "('Coffre', 0, 'actif', 7)"));
    s.clientId = caisse_test::inserer(b, QStringLiteral("INSERT INTO clients (nom, telephone, created_at) VALUES ('Kouamé', '0102', NOW())"));
    s.fournisseurId = caisse_test::inserer(b, QStringLiteral("INSERT INTO fournisseurs (nom, contact, statut) VALUES ('Sodeci', '0707', 'ac')"));
    s.typeDepense = caisse_test::inserer(b, QStringLiteral("INSERT INTO type_depenses (libelle) VALUES ('Transport')"));
    for (const auto& [numero, nature, debit] : {std::tuple{"445100", "actif", true}, std::tuple{"481000", "passif", false}})
        if (s.texte(QStringLiteral("SELECT COUNT(*) FROM plans_comptables WHERE numero_compte = :n"), {{"n", numero}}) == u"0")
            s.compta.creerCompteSansDroit({numero, std::nullopt, std::nullopt, numero, nature, QStringLiteral("tiers"), std::nullopt, debit, true}, utilisateurActuel());
    for (const char* n : {"661000", "664000", "421000", "431000", "447000", "442000"})
        if (s.texte(QStringLiteral("SELECT COUNT(*) FROM plans_comptables WHERE numero_compte = :n"), {{"n", QString::fromLatin1(n)}}) == u"0")
            b.executer(QStringLiteral("INSERT INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_debit, is_actif) "
                                      "VALUES (:n, LEFT(:n, 1), :n, IF(LEFT(:n, 1) = '6', 'charge', 'passif'), 'exploitation', LEFT(:n, 1) = '6', 1)"),
                       {{"n", QString::fromLatin1(n)}});
    s.employeId = employeDirect(b, QStringLiteral("Koné"), QStringLiteral("Awa"), QStringLiteral("pays_id, situation_matrimoniale, nombre_enfants"),
                                QStringLiteral("900, 'marie', %1").arg(s.entre(0, 4)));
    contratDirect(b, s.employeId, 1000.0 * s.entre(80, 400));
    const caisse_test::ReleveStocks depart = caisse_test::releverStocks(b);

    // The first break of each invariant, in the order met; the play goes on so that every fault shows.
    QStringList ruptures, rompus;
    const auto verifier = [&](const QString& nom, const QString& ecart) {
        if (ecart.isEmpty() || rompus.contains(nom))
            return;
        rompus << nom;
        const QString jour = QStringLiteral("jour %1 (joué : %2)").arg(s.jour.toString(Qt::ISODate), s.journal.join(QStringLiteral("; ")));
        if (!ruptures.contains(jour))
            ruptures << jour;
        ruptures << QStringLiteral("  « %1 » ne tient plus : %2").arg(nom, ecart);
    };
    const auto resultat = [&](const QString& arret = QString()) {
        QStringList r = ruptures;
        if (!arret.isEmpty())
            r << QStringLiteral("jour %1 (joué : %2)\n  arrêt : %3").arg(s.jour.toString(Qt::ISODate), s.journal.join(QStringLiteral("; ")), arret);
        return r.isEmpty() ? QString() : QStringLiteral("graine %1\n").arg(graine) + r.join(u'\n');
    };
    const QList<std::pair<const char*, std::function<QString()>>> invariantsDuJour{
        {"la balance est équilibrée", [&] { return balanceEquilibree(s); }},
        {"530000 suit les espèces", [&] { return caisseDesEspeces(s); }},
        {"stock = départ + mouvements", [&] { return stocks(s, depart); }},
        {"le contrôle de cohérence se tait", [&] { return coherence(s); }},
        {"les deux bilans s'équilibrent", [&] { return bilans(s); }},
        {"310000 ne lit jamais un crédit", [&] { return stockComptableNonCrediteur(s); }},
        {"la TVA collectée est celle des ventes à leurs taux", [&] { return tvaCollecteeDesVentes(s); }},
        {"un produit a une TVA, à chaque caisse, au comptoir et sur sa facture FNE", [&] { return uneTvaParProduit(s); }},
    };
    // Settled facts read again each day: the customer's debt, the declared VAT, the closed sessions.
    QList<SessionCloturee> fermees;
    const QList<std::pair<const char*, std::function<QString()>>> invariantsDesFaitsAcquis{
        {"411000 = créances de la trésorerie", [&] { return creancesClients(s); }},
        {"la TVA de chaque période déclarée atteint une déclaration", [&] { return tvaDeclareeOuProposee(s, premier); }},
        {"une session fermée garde ce que sa clôture a compté", [&] { return sessionsFermeesInchangees(s, fermees); }},
        {"le brouillard de chaque session finit sur son solde, ses modes sur son chiffre", [&] { return brouillardsDesSessions(s); }},
    };

    for (int k = 0; k < nombreMois; ++k) {
        const QDate debutMois = premier.addMonths(k);
        const QString du = debutMois.toString(Qt::ISODate), au = debutMois.addMonths(1).addDays(-1).toString(Qt::ISODate);
        // The first month's return, and sometimes a later one's, is declared on its last day but one; the last
        // month's in the next year (tournerLAnnee).
        const bool dernier = k == nombreMois - 1;
        const bool declareTot = (k == 0 || s.pile(50)) && !dernier;
        // Days spread over the month, the last one near its end.
        QList<int> quantiemes;
        for (int j = 1; j <= jours; ++j)
            quantiemes << std::max(1, (debutMois.daysInMonth() - 2) * j / jours);
        for (int j : quantiemes) {
            s.jour = debutMois.addDays(j - 1);
            s.journal.clear();
            s.reel = s.texte(QStringLiteral("SELECT CURDATE()"));
            s.fond = 500.0 * s.entre(0, 20);
            s.sessions.ouvrirSession(qint64(s.fond));
            s.session = s.sessions.sessionOuverte()->id;
            s.sessions.ouvrirSession(0, QStringLiteral("resto"));
            s.sessionResto = s.texte(QStringLiteral("SELECT MAX(id) FROM sessionventes WHERE type_caisse = 'resto'")).toLongLong();
            s.modele.tiroirs = {{*s.session, s.fond}, {*s.sessionResto, 0}};
            for (int e = 0; e < evenementsParJour; ++e)
                if (const QString refus = jouerUnEvenement(s); !refus.isEmpty())
                    return resultat(refus);
            for (const qint64 session : {*s.session, *s.sessionResto}) {
                double especesVentes = 0;
                for (const VenteJouee& v : s.modele.ventes)
                    if (v.session == session)
                        especesVentes += v.especes;
                const double compte = s.modele.tiroirs.value(session);
                const ResultatFermetureSession f = s.sessions.fermerSession(session, compte);
                if (f.rapport)
                    verifier(QStringLiteral("la session fermée s'accorde avec son résumé et son ticket X"),
                             sessionFermee(s, *f.rapport, compte, especesVentes));
                if (f.rapport)
                    fermees.append({f.rapport->sessionId, f.rapport->especesAttendues, compte});
            }
            s.session.reset();
            s.sessionResto.reset();
            s.modele.tiroirs.clear();
            s.journees.fermerJournee();
            verifier(QStringLiteral("le brouillard et le résumé du jour s'additionnent"), journeeResumee(s));
            deplacerVersLeJour(s);
            for (const auto& [nom, invariant] : invariantsDuJour)
                verifier(QString::fromUtf8(nom), invariant());
            if (declareTot && j == quantiemes.at(quantiemes.size() - 2))
                verifier(QStringLiteral("la déclaration, sa liquidation et le grand livre disent la même TVA"), declarerMois(s, du, au));
            for (const auto& [nom, invariant] : invariantsDesFaitsAcquis)
                verifier(QString::fromUtf8(nom), invariant());
        }
        // The month's payslip, its return declared and paid, then the month closed.
        s.journal.clear();
        s.reel = s.texte(QStringLiteral("SELECT CURDATE()"));
        try {
            const qint64 bulletin = s.bulletins.genererBulletin(s.employeId, debutMois.toString(QStringLiteral("yyyy-MM")), du, au);
            const QString valide = s.bulletins.validerBulletin(bulletin);
            s.noter(QStringLiteral("bulletin #%1 : %2").arg(bulletin).arg(valide));
            if (valide != u"Bulletin validé.")
                return resultat(QStringLiteral("le bulletin n'est pas comptabilisé : ") + valide);
        } catch (const std::exception& x) {
            return resultat(QStringLiteral("bulletin refusé : ") + QString::fromUtf8(x.what()));
        }
        // A month declared before its end is covered: what it received since goes to the next return.
        if (!declareTot && !dernier)
            verifier(QStringLiteral("la déclaration, sa liquidation et le grand livre disent la même TVA"), declarerMois(s, du, au));
        s.clotures.cloturerMois(debutMois.month());
        deplacerVersLeJour(s);
        for (const auto& [nom, invariant] : invariantsDuJour)
            verifier(QString::fromUtf8(nom), invariant());
        verifier(QStringLiteral("le classement des produits lu des totaux gardés est celui des lignes"),
                 classementDesTotauxGardes(s, premier, debutMois.addMonths(1).addDays(-1)));
        for (const auto& [nom, invariant] : invariantsDesFaitsAcquis)
            verifier(QString::fromUtf8(nom), invariant());
    }
    // Last: the figures above read the whole ledger as one year.
    if (const QString refus = tournerLAnnee(s, premier.addMonths(nombreMois - 1), verifier); !refus.isEmpty())
        return resultat(refus);
    return resultat();
}

std::optional<quint64> graineDeLEnvironnement()
{
    bool ok = false;
    const quint64 g = qEnvironmentVariable("CORVELLE_GRAINE_MOIS").toULongLong(&ok);
    return ok ? std::optional(g) : std::nullopt;
}

// Seeds that once broke an invariant stay in this list.
class MoisAuHasardGraines : public MoisAuHasardTest, public ::testing::WithParamInterface<quint64> {};

TEST_P(MoisAuHasardGraines, LesInvariantsTiennent)
{
    // CORVELLE_GRAINE_MOIS replays one seed, in the first case only.
    const std::optional<quint64> choisie = graineDeLEnvironnement();
    if (choisie && GetParam() != 1)
        GTEST_SKIP() << "CORVELLE_GRAINE_MOIS rejoue sa graine une fois";
    const quint64 graine = choisie.value_or(GetParam());
    std::cout << "graine " << graine << " (CORVELLE_GRAINE_MOIS=" << graine << " la rejoue)" << std::endl;
    const QString echec = jouer(graine, 2, 5, 18);
    EXPECT_TRUE(echec.isEmpty()) << echec.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixes, MoisAuHasardGraines, ::testing::Values(quint64(1), quint64(2), quint64(3), quint64(14)));

} // namespace
