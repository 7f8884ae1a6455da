// The cash book's figures of a period: day summary, control rules and cashiers.

#include "till/journees/services/service_brouillard_caisse.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "till/journees/services/filtre_periode.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

namespace {

// Pasted as is after IN in the queries below; a sale stored under either spelling counts as
// cancelled.
const QString annulees = QStringLiteral("('annuler', 'vente annulée')");

// Works on both signs and leaves out the tiny remainders of double sums: 0.01 or -0.01 is a gap,
// 0.009 is not. It uses the same limit as ecartNonJustifie.
bool estEcart(double g) { return g > 0.009 || g < -0.009; }

// :d and :f, and :tc with its condition when a till type is chosen.
struct Filtre {
    // Any query that appends tc must also be given p, since tc refers to the :tc value stored
    // there.
    QVariantMap p;
    QString tc;
};

// An empty till type filters nothing, just like none. An alias has to bring its own dot: "v."
// gives " AND v.type_caisse = :tc". The text starts with AND, so it goes after an existing
// condition and before any GROUP BY or ORDER BY.
Filtre filtre(const QDate& debut, const QDate& fin, const std::optional<QString>& typeCaisse, const QString& alias = {})
{
    Filtre f{{{"d", borneSql(debut)}, {"f", borneSql(fin, true)}}, {}};
    if (typeCaisse && !typeCaisse->isEmpty()) {
        f.p.insert(QStringLiteral("tc"), *typeCaisse);
        f.tc = QStringLiteral(" AND ") + alias + QStringLiteral("type_caisse = :tc");
    }
    return f;
}

// first() must not be called on an empty list, so a result without rows becomes a default Ligne
// and callers can chain valeur() without a test.
Ligne premiere(const Lignes& l) { return l.isEmpty() ? Ligne() : l.first(); }

// Turns "2024-03-05 22:10:00" into "2024-03-05T22:10:00" before parsing. Empty or malformed text
// gives an invalid QDateTime, which the caller has to test.
QDateTime lireDateHeure(const QString& texte)
{
    QString t = texte;
    const qsizetype blanc = t.indexOf(u' ');
    if (blanc >= 0)
        t[blanc] = u'T';
    return QDateTime::fromString(t, Qt::ISODate);
}

} // namespace

QString ServiceBrouillardCaisse::deviseMagasin()
{
    // The order matters: a shop with statut 'ac' wins over the others, then the lowest id. Null
    // and empty currencies are skipped by both queries, so the fixed text below is reached only
    // when no shop has one.
    for (const char* sql : {"SELECT devise FROM magasins WHERE statut = 'ac' AND devise IS NOT NULL AND devise <> '' ORDER BY id LIMIT 1",
                            "SELECT devise FROM magasins WHERE devise IS NOT NULL AND devise <> '' ORDER BY id LIMIT 1"}) {
        const Lignes l = base_.requete(QString::fromLatin1(sql));
        if (!l.isEmpty())
            return l.first().texte(u"devise");
    }
    return QStringLiteral("FCFA");
}

QString ServiceBrouillardCaisse::nomOuNumeroUtilisateur(qint64 id)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT name FROM users WHERE id = :id"), {{"id", id}});
    const QString nom = l.isEmpty() ? QString() : l.first().texte(u"name");
    // An unknown user and a user with a blank name both read as "#12" for id 12, so messages
    // always have something to show.
    return nom.isEmpty() ? u'#' + QString::number(id) : nom;
}

IndicateursPeriode ServiceBrouillardCaisse::indicateursPeriode(const QDate& debut, const QDate& fin,
                                                               const std::optional<QString>& typeCaisse)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    const Filtre f = filtre(debut, fin, typeCaisse);
    IndicateursPeriode r;
    // COUNT(DISTINCT) ignores nulls: three valid sales with client_id 7, 7 and null give 3 tickets
    // but 1 customer served.
    const Ligne v = premiere(base_.requete(QStringLiteral(
        "SELECT COALESCE(SUM(totalVente), 0) AS t, COUNT(*) AS n, COUNT(DISTINCT client_id) AS c FROM ventes WHERE deleted_at IS NULL "
        "AND statut = 'valide' AND created_at BETWEEN :d AND :f") + f.tc, f.p));
    r.chiffreAffaires = lireDecimal(v.valeur(u"t"));
    r.tickets = lireEntier(v.valeur(u"n"));
    r.clientsServis = lireEntier(v.valeur(u"c"));
    // The period is tested on the sale's creation, so a sale made on Monday and cancelled on
    // Tuesday counts on Monday.
    r.annulations = lireEntier(premiere(base_.requete(QStringLiteral(
        "SELECT COUNT(*) AS n FROM ventes WHERE deleted_at IS NULL AND statut IN ") + annulees
        + QStringLiteral(" AND created_at BETWEEN :d AND :f") + f.tc, f.p)).valeur(u"n"));
    // First half of the refund count: customer payments stored with a negative amount, whatever
    // their statut. The loop below adds the refund movements to it.
    r.remboursements = lireEntier(premiere(lignesSiTableExiste(base_, QStringLiteral(
        "SELECT COUNT(*) AS n FROM paiements_clients WHERE deleted_at IS NULL AND date_paiement BETWEEN :d AND :f AND montant < 0"), f.p))
        .valeur(u"n"));
    // The cash paid back (or taken back from a supplier) by a session for a closed session's sale or payment.
    double rendus = 0, repris = 0;
    // Each movement counts as one refund in either direction, but its amount goes to one side
    // only: money handed out to rendus, money coming back to repris.
    for (const MouvementCaisse& m : rechercherOperations(debut, fin, {}, {}, {}, typeCaisse, QStringLiteral("remboursement"), std::nullopt)) {
        ++r.remboursements;
        (m.sens == QLatin1String("decaissement") ? rendus : repris) += m.montant;
    }
    // Negative payments that are valid lower this sum: 50 000 and -5 000 give 45 000. Those
    // refunds are thus netted from the receipts, not added to the disbursements.
    const double clients = lireDecimal(premiere(lignesSiTableExiste(base_, QStringLiteral(
        "SELECT COALESCE(SUM(montant), 0) AS t FROM paiements_clients WHERE deleted_at IS NULL AND statut = 'valide' "
        "AND date_paiement BETWEEN :d AND :f"), f.p)).valeur(u"t"));
    const double fournisseurs = lireDecimal(premiere(lignesSiTableExiste(base_, QStringLiteral(
        "SELECT COALESCE(SUM(montant), 0) AS t FROM paiements_fournisseurs WHERE deleted_at IS NULL AND statut = 'valide' "
        "AND date_paiement BETWEEN :d AND :f"), f.p)).valeur(u"t"));
    const double versements = lireDecimal(premiere(base_.requete(QStringLiteral(
        "SELECT COALESCE(SUM(montant), 0) AS t FROM versements WHERE dateVersement BETWEEN :d AND :f"), f.p)).valeur(u"t"));
    // Turnover enters whole, whatever the payment modes, so these two totals are not limited to
    // cash. With 20 000 from customers, 100 000 of sales and 5 000 taken back, receipts are 125
    // 000.
    r.totalEncaissements = clients + r.chiffreAffaires + repris;
    r.totalDecaissements = fournisseurs + versements + rendus;
    // Sessions are picked by their opening record and each one is summarised again, so the cost
    // grows with the number of sessions in the period.
    for (const Ligne& s : base_.requete(QStringLiteral("SELECT id, statut, ecart_motif FROM sessionventes WHERE created_at BETWEEN :d AND :f")
                                            + f.tc, f.p)) {
        const SyntheseCaisseSession y = syntheseSession(lireEntier(s.valeur(u"id")));
        if (s.valeur(u"statut") == QStringLiteral("Ouvert")) {
            ++r.sessionsOuvertes;
            r.soldeSessionsOuvertes += y.soldeTheorique;
        } else if (y.estFermee && estEcart(y.ecart.value_or(0))) {
            // The total is signed: gaps of +500 and -500 add up to 0, yet both are counted if they
            // have no reason. A recorded reason removes a session from the count, not from the
            // total.
            r.ecartsTotal += y.ecart.value_or(0);
            if (s.texte(u"ecart_motif").isEmpty())
                ++r.ecartsNonJustifies;
        }
    }
    // Whole rows are fetched because repartirParMode works out each sale's net amounts from its
    // own payment details, mode and total.
    r.repartition = repartirParMode(base_.requete(QStringLiteral(
        "SELECT * FROM ventes WHERE deleted_at IS NULL AND statut = 'valide' AND created_at BETWEEN :d AND :f") + f.tc, f.p));
    return r;
}

// Runs independent rules one after the other and appends as it goes, so the alerts come out in
// rule order, not by severity.
QList<AlerteControle> ServiceBrouillardCaisse::detecterAnomalies(const QDate& debut, const QDate& fin)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    const Filtre f = filtre(debut, fin, std::nullopt);
    const QString devise = deviseMagasin();
    QList<AlerteControle> r;
    // Three cancelled sales are enough for an alert. Users come in the order of their first
    // cancelled sale in the period.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT user_id, COUNT(*) AS nb FROM ventes WHERE deleted_at IS NULL AND statut IN ") + annulees + QStringLiteral(
             " AND created_at BETWEEN :d AND :f AND user_id IS NOT NULL GROUP BY user_id HAVING nb >= 3 ORDER BY MIN(id)"), f.p))
        r.append({QStringLiteral("warning"), nomOuNumeroUtilisateur(lireEntier(l.valeur(u"user_id"))) + QStringLiteral(" a annulé ")
                                                 + l.texte(u"nb") + QStringLiteral(" ventes sur la période — à vérifier.")});

    // Supplier payments and deposits are pooled, so both are compared with one common average.
    QList<double> sorties;
    for (const Ligne& l : lignesSiTableExiste(base_, QStringLiteral(
             "SELECT montant FROM paiements_fournisseurs WHERE deleted_at IS NULL AND statut = 'valide' AND date_paiement BETWEEN :d AND :f"),
             f.p))
        sorties << lireDecimal(l.valeur(u"montant"));
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT montant FROM versements WHERE dateVersement BETWEEN :d AND :f ORDER BY id"), f.p))
        sorties << lireDecimal(l.valeur(u"montant"));
    // With two positive amounts, twice the average equals their sum and neither can exceed it, so
    // the rule needs at least three.
    if (sorties.size() >= 3) {
        double somme = 0;
        for (double m : sorties)
            somme += m;
        const double moyenne = somme / sorties.size();
        for (double m : sorties) {
            // The average includes the large amount itself: 10 000, 10 000 and 100 000 average 40
            // 000, so the limit is 80 000 and only the last is reported.
            if (m > 2 * moyenne)
                r.append({QStringLiteral("info"), QStringLiteral("Décaissement de ") + formaterMontantEntier(m) + u' ' + devise
                                                      + QStringLiteral(", largement au-dessus de la moyenne (") + formaterMontantEntier(moyenne)
                                                      + u' ' + devise + QStringLiteral(") — à vérifier.")});
        }
    }

    // Read once and shared by the three session rules that follow.
    const Lignes sessions = base_.requete(QStringLiteral("SELECT * FROM sessionventes WHERE created_at BETWEEN :d AND :f ORDER BY id"), f.p);
    // The "#id" form replaces a null number only; an empty one is shown as it is.
    auto numero = [](const Ligne& s) { return s.valeur(u"numero").value_or(u'#' + s.texte(u"id")); };
    // No test on the status: open sessions are checked for a negative balance too.
    for (const Ligne& s : sessions) {
        const SyntheseCaisseSession y = syntheseSession(lireEntier(s.valeur(u"id")));
        if (y.soldeTheorique < 0)
            r.append({QStringLiteral("danger"), QStringLiteral("Solde théorique négatif (") + formaterMontantEntier(y.soldeTheorique) + u' '
                                                    + devise + QStringLiteral(") sur la session ") + numero(s) + u'.'});
    }
    // A QHash has no stable order, so this list keeps the sellers in the order of their first gap
    // and the alerts stay in that order.
    QList<qint64> vendeurs;
    QHash<qint64, int> ecarts;
    for (const Ligne& s : sessions) {
        const QString st = s.texte(u"statut");
        // The gap comes from the session's stored ecart column here, not from syntheseSession.
        if ((st == QLatin1String("Fermer") || st == QLatin1String("Pas de vente")) && !s.estNul(u"vendeur")
            && estEcart(lireDecimal(s.valeur(u"ecart")))) {
            const qint64 v = lireEntier(s.valeur(u"vendeur"));
            // Has to be tested before the increment, because ecarts[v] creates the entry, starting
            // at 0.
            if (!ecarts.contains(v))
                vendeurs << v;
            ++ecarts[v];
        }
    }
    // Recurring: two sessions with a gap in the period are enough.
    for (qint64 v : vendeurs) {
        if (ecarts.value(v) >= 2)
            r.append({QStringLiteral("warning"), nomOuNumeroUtilisateur(v) + QStringLiteral(" a ") + QString::number(ecarts.value(v))
                                                     + QStringLiteral(" sessions en écart sur la période — écarts récurrents.")});
    }
    for (const Ligne& s : sessions) {
        if (s.texte(u"statut") != QLatin1String("Fermer"))
            continue;
        const QDateTime ouverture = lireDateHeure(s.texte(u"created_at"));
        const QDateTime fermeture = lireDateHeure(s.texte(u"dateHeureFermeture"));
        if (!ouverture.isValid() || !fermeture.isValid())
            continue;
        // Division keeps whole hours: 12 h 59 gives 12 and is not reported, 13 h 00 is. A closing
        // after midnight is caught by duration alone: opened at 08:00 and closed at 00:30 gives
        // 16.
        const qint64 heures = std::abs(ouverture.secsTo(fermeture)) / 3600;
        if (fermeture.time().hour() >= 23 || heures >= 13)
            r.append({QStringLiteral("info"), QStringLiteral("Fermeture tardive de la session ") + numero(s) + QStringLiteral(" (")
                                                  + fermeture.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(").")});
    }
    return r;
}

QList<ChiffresCaissier> ServiceBrouillardCaisse::chiffresCaissiers(const QDate& debut, const QDate& fin,
                                                                   const std::optional<QString>& typeCaisse)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    const Filtre f = filtre(debut, fin, typeCaisse);
    struct Cumul {
        double ca = 0, ecart = 0;
        qint64 nb = 0, na = 0, remb = 0, sessions = 0, sessionsEcart = 0;
    };
    // Remembers the order in which cashiers are first met, which the hash does not keep; it later
    // decides between equal turnovers.
    QList<qint64> ordre;
    QHash<qint64, Cumul> c;
    // The returned reference points into the hash and may be invalidated by a later insertion, so
    // use it before calling trouver again.
    auto trouver = [&](qint64 id) -> Cumul& {
        if (!c.contains(id))
            ordre << id;
        return c[id];
    };
    // Each comparison is worth 1 or 0, so SUM counts the matching rows. A cashier with nothing but
    // cancelled sales still gets a line, with a turnover of 0.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT user_id, COALESCE(SUM(CASE WHEN statut = 'valide' THEN totalVente ELSE 0 END), 0) AS ca, "
             "SUM(statut = 'valide') AS nb, SUM(statut IN ") + annulees + QStringLiteral(") AS na FROM ventes WHERE deleted_at IS NULL "
             "AND created_at BETWEEN :d AND :f AND user_id IS NOT NULL") + f.tc + QStringLiteral(" GROUP BY user_id ORDER BY MIN(id)"), f.p)) {
        Cumul& k = trouver(lireEntier(l.valeur(u"user_id")));
        k.ca = lireDecimal(l.valeur(u"ca"));
        k.nb = lireEntier(l.valeur(u"nb"));
        k.na = lireEntier(l.valeur(u"na"));
    }
    // Kept apart from the cumulated figures so that a user known only through negative payments
    // does not get a line of his own.
    QHash<qint64, qint64> remboursements;
    for (const Ligne& l : lignesSiTableExiste(base_, QStringLiteral(
             "SELECT user_id, COUNT(*) AS n FROM paiements_clients WHERE deleted_at IS NULL AND date_paiement BETWEEN :d AND :f "
             "AND montant < 0 GROUP BY user_id"), f.p))
        remboursements.insert(lireEntier(l.valeur(u"user_id")), lireEntier(l.valeur(u"n")));
    // Sellers with a session but no sale join the list here, after those found through sales.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT vendeur, statut, ecart FROM sessionventes WHERE created_at BETWEEN :d AND :f "
                                                       "AND vendeur IS NOT NULL") + f.tc + QStringLiteral(" ORDER BY id"), f.p)) {
        Cumul& k = trouver(lireEntier(l.valeur(u"vendeur")));
        ++k.sessions;
        const QString st = l.texte(u"statut");
        const double g = lireDecimal(l.valeur(u"ecart"));
        if ((st == QLatin1String("Fermer") || st == QLatin1String("Pas de vente")) && estEcart(g)) {
            k.ecart += g;
            ++k.sessionsEcart;
        }
    }
    QList<ChiffresCaissier> r;
    for (qint64 id : ordre) {
        if (id == 0)
            continue;
        const Cumul& k = c[id];
        ChiffresCaissier x;
        x.nom = nomOuNumeroUtilisateur(id);
        x.chiffreAffaires = k.ca;
        x.ventes = k.nb;
        x.annulations = k.na;
        x.ticketMoyen = k.nb < 1 ? 0 : k.ca / double(k.nb);
        x.remboursements = remboursements.value(id);
        x.sessions = k.sessions;
        x.ecartTotal = k.ecart;
        // Cancellations plus sessions with a gap, per valid sale. Two cancellations and one gap
        // over 40 sales: 3 / 40 * 1000 = 75, then 7.5 percent. Without any sale the divisor is 1,
        // so the rate can go beyond 100.
        x.tauxErreur = arrondir(double(k.na + k.sessionsEcart) / double(std::max<qint64>(k.nb, 1)) * 1000.0, 0) / 10.0;
        r << x;
    }
    // Stable, so equal turnovers keep the order built above. syntheseControle relies on this sort
    // when it names the first entry as best cashier.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.chiffreAffaires > b.chiffreAffaires; });
    return r;
}

SyntheseControle ServiceBrouillardCaisse::syntheseControle(const QDate& debut, const QDate& fin)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    // No till type is passed here or to chiffresCaissiers, so the summary covers every till.
    const IndicateursPeriode i = indicateursPeriode(debut, fin, std::nullopt);
    SyntheseControle r;
    r.alertes = detecterAnomalies(debut, fin);
    const QList<ChiffresCaissier> caissiers = chiffresCaissiers(debut, fin, std::nullopt);
    // Carries its leading blank, so it is appended directly after each amount.
    const QString devise = u' ' + deviseMagasin();
    r.lignes << QStringLiteral("Chiffre d'affaires de ") + formaterMontantEntier(i.chiffreAffaires) + devise + QStringLiteral(" réalisé sur ")
                    + QString::number(i.tickets) + QStringLiteral(" ticket(s).");
    // Also keeps the division from running with zero tickets.
    if (i.tickets > 0)
        r.lignes << QStringLiteral("Panier moyen : ") + formaterMontantEntier(i.chiffreAffaires / double(i.tickets)) + devise + u'.';
    if (!caissiers.isEmpty())
        r.lignes << QStringLiteral("Meilleur caissier de la période : ") + caissiers.first().nom + QStringLiteral(" (")
                        + formaterMontantEntier(caissiers.first().chiffreAffaires) + devise + QStringLiteral(" de CA).");
    // One of these two lines is always written, whereas cancellations and anomalies are mentioned
    // only when there are some.
    if (i.ecartsNonJustifies < 1)
        r.lignes << QStringLiteral("Aucun écart de caisse non justifié sur cette période.");
    else
        r.lignes << QString::number(i.ecartsNonJustifies) + QStringLiteral(" session(s) présentent un écart de caisse non encore justifié.");
    if (i.annulations > 0)
        r.lignes << QString::number(i.annulations) + QStringLiteral(" vente(s) annulée(s) sur cette période.");
    if (!r.alertes.isEmpty())
        r.lignes << QString::number(r.alertes.size()) + QStringLiteral(" anomalie(s) détectée(s) — voir le détail ci-dessous.");
    return r;
}
