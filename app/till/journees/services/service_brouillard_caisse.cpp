/*
 * Reads the cash book of till sessions: the summary of a session, its dated movements with a
 * running balance, a search across sessions, the split of sales by payment mode and the recording
 * of a reason for a cash difference. Rows of sales, payments, deposits and refunds are each
 * converted to MouvementCaisse, then merged and sorted by date. Cash amounts come from
 * especesNettesVente and the closing's own query, so that balances agree with the closing. Public
 * entry points check a right before they read or write. The free functions on payment modes work
 * on rows already loaded and touch no database.
 */
#include "till/journees/services/service_brouillard_caisse.h"

#include "accounting/services/service_validation_vente.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "till/journees/services/filtre_periode.h"
#include "till/journees/services/service_regularisations_cloture.h"
#include "till/journees/services/service_sessions_caisse.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

const QString introuvable = QStringLiteral("Session introuvable.");
// Needs the aliases u for the user and g for his group in the surrounding query. Members of the
// SYSTEME group appear under their name; others under their username, or their name when the
// username is null or empty.
const QString nomAffiche = QStringLiteral(
    "CASE WHEN UPPER(TRIM(COALESCE(g.name, ''))) = 'SYSTEME' THEN u.name ELSE COALESCE(NULLIF(u.username, ''), u.name) END");

// Both statuses count as closed, but syntheseSession takes the stored expected cash and revenue
// for "Fermer" alone.
bool statutFerme(const QString& s) { return s == QLatin1String("Fermer") || s == QLatin1String("Pas de vente"); }

// Lets payment details hold a value as a string or as a number. Seventeen significant digits keep
// a double exact through the text form; null and absent values become an empty string, and objects
// or arrays become compact JSON.
QString texteJson(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull() || v.isUndefined())
        return QString();
    return QString::fromUtf8(QJsonDocument(v.isObject() ? QJsonDocument(v.toObject()) : QJsonDocument(v.toArray())).toJson(QJsonDocument::Compact));
}

// Database dates such as "2025-03-05 10:00:00" get a T in place of the first blank so that Qt
// reads them as ISO. A missing or unreadable date falls back to 1 January 1970: it sorts first in
// a session's movements and last in the search, which runs newest first.
QDateTime dateMouvement(const std::optional<QString>& d)
{
    QString t = d.value_or(QString());
    const qsizetype blanc = t.indexOf(u' ');
    if (blanc >= 0)
        t[blanc] = u'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    return dt.isValid() ? dt : QDateTime(QDate(1970, 1, 1), QTime(0, 0));
}

// A sessionventes row joined with the seller's display name (unom), without its summary.
SessionBrouillard sessionDepuisLigne(const Ligne& row)
{
    SessionBrouillard s;
    s.id = lireEntier(row.valeur(u"id"));
    s.numero = row.valeur(u"numero");
    s.statut = row.valeur(u"statut");
    s.vendeur = row.valeur(u"unom");
    s.typeCaisse = row.valeur(u"type_caisse").value_or(QStringLiteral("caisse"));
    s.ouverture = row.valeur(u"created_at");
    s.fermeture = row.valeur(u"dateHeureFermeture");
    s.motifEcart = row.valeur(u"ecart_motif");
    return s;
}

QString ouTiret(const std::optional<QString>& t)
{
    return t && !t->isEmpty() ? *t : QStringLiteral("-");
}

// Rows of the four kinds of operation, with the tiers (tnom / cnom) and the
// display name of their user (unom). The customers' and suppliers' tables
// belong to other modules and may be missing.
// The user shown is the row's, or for a refund the seller of the session that paid it (`utilisateur`, a fixed
// expression). With the number of that session (srnum).
const QString utilisateurLigne = QStringLiteral("%1.user_id");
// The %1 takes the table alias. The same expression serves as the join key for the displayed user
// and, in rechercherOperations, as the filter on that user, so both agree on who made the refund.
const QString utilisateurRemboursement = QStringLiteral("(SELECT user_id FROM sessionventes WHERE id = %1.session_remboursement_id)");
const QString numeroRemboursement =
    QStringLiteral("(SELECT numero FROM sessionventes WHERE id = %1.session_remboursement_id) AS srnum");

// The conditions are pasted into the statement as they stand, so values must travel through p.
// They may use the aliases v, c, u and g.
Lignes lireVentes(BaseDonnees& base, const QString& conditions, const QVariantMap& p, const QString& utilisateur = utilisateurLigne)
{
    const QString colonnes = QStringLiteral(", ") + numeroRemboursement.arg(QStringLiteral("v")) + QStringLiteral(", ") + nomAffiche
                             + QStringLiteral(" AS unom FROM ventes v ");
    const QString jointures = QStringLiteral("LEFT JOIN users u ON u.id = ") + utilisateur.arg(QStringLiteral("v"))
                              + QStringLiteral(" LEFT JOIN `groups` g ON g.id = u.group_id WHERE ");
    try {
        return base.requete(QStringLiteral("SELECT v.*, c.nom AS cnom") + colonnes + QStringLiteral("LEFT JOIN clients c ON c.id = v.client_id ")
                                + jointures + conditions, p);
    } catch (const ErreurBaseDonnees& e) {
        // The second attempt drops the customers' join, so it can only run when the conditions do
        // not use c.nom. A search by customer name therefore passes the error on instead of
        // returning unfiltered sales.
        if (!estTableAbsente(e) || conditions.contains(QLatin1String("c.nom")))
            throw;
        return base.requete(QStringLiteral("SELECT v.*, NULL AS cnom") + colonnes + jointures + conditions, p);
    }
}

// Both sources use the aliases p and x, which lets callers write one set of conditions for
// customers' and suppliers' payments alike.
Lignes lireReglements(BaseDonnees& base, bool clients, const QString& conditions, const QVariantMap& p,
                      const QString& utilisateur = utilisateurLigne)
{
    const QString source = clients ? QStringLiteral("paiements_clients p LEFT JOIN clients x ON x.id = p.client_id")
                                   : QStringLiteral("paiements_fournisseurs p LEFT JOIN fournisseurs x ON x.idFour = p.fournisseur_id");
    return lignesSiTableExiste(base, QStringLiteral("SELECT p.*, x.nom AS tnom, ") + numeroRemboursement.arg(QStringLiteral("p")) + QStringLiteral(", ")
                                         + nomAffiche + QStringLiteral(" AS unom FROM ") + source + QStringLiteral(" LEFT JOIN users u ON u.id = ")
                                         + utilisateur.arg(QStringLiteral("p")) + QStringLiteral(" LEFT JOIN `groups` g ON g.id = u.group_id WHERE ")
                                         + conditions, p);
}

// Deposits take the alias v, like sales, but name their user through createur.
Lignes lireVersements(BaseDonnees& base, const QString& conditions, const QVariantMap& p)
{
    return base.requete(QStringLiteral("SELECT v.*, ") + nomAffiche + QStringLiteral(
        " AS unom FROM versements v LEFT JOIN users u ON u.id = v.createur LEFT JOIN `groups` g ON g.id = u.group_id WHERE ")
        + conditions, p);
}

MouvementCaisse mouvementVente(const Ligne& v)
{
    MouvementCaisse mv;
    // The validation date wins; a sale without one is placed at its creation.
    mv.date = v.valeur(u"dateValidation") ? v.valeur(u"dateValidation") : v.valeur(u"created_at");
    mv.type = QStringLiteral("vente");
    mv.sens = QStringLiteral("encaissement");
    // A sale with no number is shown by its id, for example "#42".
    mv.reference = v.texte(u"numvente").isEmpty() ? u'#' + v.texte(u"id") : v.texte(u"numvente");
    mv.libelle = QStringLiteral("Vente");
    mv.tiers = v.texte(u"cnom").isEmpty() ? QStringLiteral("Client comptoir") : v.texte(u"cnom");
    mv.utilisateur = ouTiret(v.valeur(u"unom"));
    // These are the modes as recorded at the till, while montantEspeces below is the net cash. The
    // two can differ, and the balance follows the second.
    mv.modes = lirePaiementsVente(v);
    mv.mode = libelleModesVente(mv.modes);
    mv.montant = lireDecimal(v.valeur(u"totalVente"));
    // As the closing counts it: the running balance ends on the summary's expected cash.
    mv.montantEspeces = especesNettesVente(v);
    mv.annuleeApresCloture = v.texte(u"annulee_apres_cloture") == QLatin1String("1");
    mv.sessionRemboursement = v.valeur(u"srnum");
    return mv;
}

// Customers' payments come in and suppliers' payments go out. The amount is always positive; the
// direction is in sens.
MouvementCaisse mouvementReglement(const Ligne& r, bool client)
{
    MouvementCaisse mv;
    mv.date = r.valeur(u"date_paiement");
    mv.type = client ? QStringLiteral("encaissement_client") : QStringLiteral("paiement_fournisseur");
    mv.sens = client ? QStringLiteral("encaissement") : QStringLiteral("decaissement");
    mv.reference = r.texte(u"code");
    mv.libelle = client ? QStringLiteral("Encaissement de créance") : QStringLiteral("Paiement fournisseur");
    mv.tiers = ouTiret(r.valeur(u"tnom"));
    mv.utilisateur = ouTiret(r.valeur(u"unom"));
    mv.mode = r.texte(u"mode_paiement");
    mv.montant = lireDecimal(r.valeur(u"montant"));
    mv.modes = {{mv.mode, mv.montant}};
    // Another mode keeps its full amount for display but has no cash part, so it leaves the
    // running balance unchanged.
    mv.montantEspeces = r.texte(u"mode_paiement") == QLatin1String("espece") ? mv.montant : 0.0;
    mv.annuleeApresCloture = r.texte(u"annulee_apres_cloture") == QLatin1String("1");
    mv.sessionRemboursement = r.valeur(u"srnum");
    return mv;
}

// The cash a session paid back for a sale or a customer's payment of a closed session, or took back from a supplier.
MouvementCaisse mouvementRemboursement(MouvementCaisse mv, const Ligne& r)
{
    mv.type = QStringLiteral("remboursement");
    // The direction is reversed from the original movement: money received from a customer goes
    // out again, and money paid to a supplier comes back in.
    mv.sens = mv.sens == QLatin1String("encaissement") ? QStringLiteral("decaissement") : QStringLiteral("encaissement");
    // Only the cash part is paid back from the drawer: a sale of 10 000 with 4 000 in cash gives a
    // refund of 4 000. This has to follow the conversion by mouvementVente or mouvementReglement,
    // which fills montantEspeces.
    mv.montant = mv.montantEspeces;
    mv.modes = {{QStringLiteral("espece"), mv.montant}};
    mv.mode = QStringLiteral("espece");
    // The movement belongs to the session that handled the refund, not to the one that made the
    // sale or payment.
    mv.sessionId = entierOuNull(r.valeur(u"session_remboursement_id"));
    // The copied cancellation marks describe the original operation, so they are cleared on the
    // refund line.
    mv.annuleeApresCloture = false;
    mv.sessionRemboursement.reset();
    return mv;
}

// The refunds matching the conditions on each table (alias v for sales, p for payments; parameters p), dated when
// they were paid.
QList<MouvementCaisse> lireRemboursements(BaseDonnees& base, const QString& ventes, const QString& paiements, const QVariantMap& p)
{
    QList<MouvementCaisse> r;
    // Joining the user through utilisateurRemboursement shows the seller who paid the refund
    // rather than the one who made the sale.
    for (const Ligne& v : lireVentes(base, QStringLiteral("v.session_remboursement_id IS NOT NULL AND v.deleted_at IS NULL AND ") + ventes,
                                     p, utilisateurRemboursement)) {
        MouvementCaisse m = mouvementRemboursement(mouvementVente(v), v);
        m.date = v.valeur(u"dateAnnulation");
        m.libelle = QStringLiteral("Remboursement de vente");
        r << m;
    }
    for (const bool clients : {true, false}) {
        for (const Ligne& x : lireReglements(base, clients, QStringLiteral("p.session_remboursement_id IS NOT NULL AND p.deleted_at IS "
                                                                           "NULL AND ") + paiements,
                                             p, utilisateurRemboursement)) {
            MouvementCaisse m = mouvementRemboursement(mouvementReglement(x, clients), x);
            // Payments are dated by their last update, whereas sales above have a cancellation
            // date of their own.
            m.date = x.valeur(u"updated_at");
            m.libelle = clients ? QStringLiteral("Remboursement de créance") : QStringLiteral("Paiement fournisseur annulé");
            r << m;
        }
    }
    return r;
}

MouvementCaisse mouvementVersement(const Ligne& r)
{
    MouvementCaisse mv;
    mv.date = r.valeur(u"dateVersement");
    mv.type = QStringLiteral("versement");
    mv.sens = QStringLiteral("decaissement");
    mv.reference = r.texte(u"numero");
    mv.libelle = QStringLiteral("Versement bancaire");
    mv.tiers = QStringLiteral("Dépôt bancaire");
    mv.utilisateur = ouTiret(r.valeur(u"unom"));
    mv.mode = QStringLiteral("espece");
    mv.montant = lireDecimal(r.valeur(u"montant"));
    mv.modes = {{mv.mode, mv.montant}};
    // A deposit is taken wholly from the drawer, so its full amount counts as cash.
    mv.montantEspeces = mv.montant;
    return mv;
}

} // namespace

// Gives the payment modes of a sale in order of first appearance, with repeated modes added
// together. Details of cash 3 000, card 6 000 and cash 1 000 give cash 4 000 and card 6 000. The
// list is never empty, because a sale without usable details falls back to its own mode and total.
MontantsParMode lirePaiementsVente(const Ligne& v)
{
    MontantsParMode r;
    const QString details = v.texte(u"details_paiement");
    if (!details.isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(details.toUtf8());
        // Text that is not valid JSON, or whose top level is not an object, gives an empty array
        // and so leads to the fallback below.
        const QJsonArray paiements = doc.isObject() ? doc.object().value(QLatin1String("paiements")).toArray() : QJsonArray();
        for (const QJsonValue& e : paiements) {
            if (!e.isObject())
                continue;
            const QString mode = texteJson(e.toObject().value(QLatin1String("moyen"))).trimmed();
            const double montant = lireDecimal(texteJson(e.toObject().value(QLatin1String("montant"))));
            // Written as a negation so that a NaN amount is dropped along with zero and negative
            // ones.
            if (mode.isEmpty() || !(montant > 0))
                continue;
            auto it = std::find_if(r.begin(), r.end(), [&](const auto& p) { return p.first == mode; });
            if (it == r.end())
                r.append({mode, montant});
            else
                it->second += montant;
        }
    }
    // The whole total goes under the sale's mode, even when that total is 0. A single usable
    // detail line is enough to skip this, whether or not it covers the total.
    if (r.isEmpty()) {
        const QString mode = v.texte(u"modePaiement");
        r.append({mode.isEmpty() ? QStringLiteral("Non renseigné") : mode, lireDecimal(v.valeur(u"totalVente"))});
    }
    return r;
}

// A single mode is shown by name alone, since the amount would repeat the total. Several are
// written with their amounts, as in "Espece: 4 000 + Carte: 6 000".
QString libelleModesVente(const MontantsParMode& modes)
{
    if (modes.size() == 1)
        return modes.first().first;
    QStringList parties;
    for (const auto& [mode, montant] : modes)
        parties << mode + QStringLiteral(": ") + formaterMontantEntier(montant);
    return parties.join(QStringLiteral(" + "));
}

// Splits the sale's total between modes so that the parts add up to it, where lirePaiementsVente
// gives the lines as typed. With a total of 10 000, net cash of 4 000 and a recorded card line of
// 5 000, the result is cash 4 000, card 5 000 and 1 000 under the sale's own mode.
MontantsParMode paiementsNetsVente(const Ligne& v)
{
    const double total = lireDecimal(v.valeur(u"totalVente"));
    const QString modeVente = v.texte(u"modePaiement");
    // The cash as the X ticket and the posting count it.
    const double especes = especesNettesVente(v);
    MontantsParMode r;
    // Adds to a mode already in the list instead of repeating it, and ignores amounts that are not
    // positive. Callers can thus pass a zero remainder without testing it.
    const auto ajouter = [&](const QString& mode, double montant) {
        if (!(montant > 0))
            return;
        auto it = std::find_if(r.begin(), r.end(), [&](const auto& p) { return p.first == mode; });
        if (it == r.end())
            r.append({mode, montant});
        else
            it->second += montant;
    };
    const QString espece = QStringLiteral("Espece");
    // Cash is entered first under one fixed spelling, so the recorded spellings of cash do not
    // make separate lines in the split.
    ajouter(espece, especes);
    // The other lines as recorded, up to what the cash left; what they do not cover goes under the sale's mode.
    double reste = arrondirCentimes(total - especes);
    for (const auto& [mode, montant] : lirePaiementsVente(v)) {
        // Recorded cash lines are skipped by their "esp" prefix, whatever the case, because the
        // net cash is already in the list. Counting them again would use up the remainder meant
        // for the other modes.
        if (mode.trimmed().toLower().startsWith(QLatin1String("esp")) || reste <= 0)
            continue;
        // A line larger than what is left is cut down: with 6 000 remaining, a recorded 7 000
        // counts for 6 000 and later lines for nothing.
        const double part = std::min(montant, reste);
        ajouter(mode, part);
        // Rounded at every step, so that floating-point residue does not end up as a tiny extra
        // amount under the sale's mode.
        reste = arrondirCentimes(reste - part);
    }
    ajouter(modeVente.isEmpty() ? QStringLiteral("Non renseigné") : modeVente, reste);
    return r;
}

// Adds up amounts and counts sales per mode. paiementsNetsVente gives a mode at most once per
// sale, so the count is a number of sales; a sale split over two modes counts in both, and the
// counts can add up to more than the sales.
QList<RepartitionMode> repartirParMode(const Lignes& ventes)
{
    QList<RepartitionMode> r;
    for (const Ligne& v : ventes) {
        for (const auto& [mode, montant] : paiementsNetsVente(v)) {
            auto it = std::find_if(r.begin(), r.end(), [&](const RepartitionMode& m) { return m.mode == mode; });
            if (it == r.end())
                r.append({mode, montant, 1});
            else {
                it->montant += montant;
                ++it->nombre;
            }
        }
    }
    // Largest amount first; modes with equal amounts stay in the order in which they were met.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.montant > b.montant; });
    return r;
}

QString formaterMontantEntier(double montant)
{
    // Rounding comes before the sign test, so an amount that rounds to zero, such as -0.4, is
    // written "0" without a minus.
    const double arrondi = arrondir(montant, 0);
    QString chiffres = QString::number(qint64(std::abs(arrondi)));
    // Blanks go in from the right, which keeps the positions still to come valid: 1234567 becomes
    // "1234 567", then "1 234 567". The digits carry no sign here, and stopping above 0 keeps
    // "100" free of a leading blank.
    for (qsizetype i = chiffres.size() - 3; i > 0; i -= 3)
        chiffres.insert(i, u' ');
    return arrondi < 0 ? u'-' + chiffres : chiffres;
}

// Combines the session row with the figures of the closing's query, then replaces part of them
// with the stored values once the session is closed. An unknown session throws. It checks no right
// itself; lireSession and listerSessions do so before calling it.
SyntheseCaisseSession ServiceBrouillardCaisse::syntheseSession(qint64 s)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM sessionventes WHERE id = :id"), {{"id", s}});
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    const Ligne& row = l.first();
    SyntheseCaisseSession r;
    // An opening float that has not been confirmed is not counted; mouvementsSession applies the
    // same test to its starting balance, which keeps the two in step.
    if (row.valeur(u"statutMontantTrouveCaisse") == QStringLiteral("confirmer"))
        r.fondOuverture = lireDecimal(row.valeur(u"montantTrouveCaisse"));
    // The closing's own statement: its expected cash and this one are the same figure.
    const Ligne x = base_.requete(requeteChiffresSession(), {{"s", s}}).first();
    const double a = lireDecimal(x.valeur(u"a"));
    const double b = lireDecimal(x.valeur(u"b"));
    const double c = lireDecimal(x.valeur(u"c"));
    const double d = lireDecimal(x.valeur(u"d"));
    const double e = lireDecimal(x.valeur(u"e"));
    const double f = lireDecimal(x.valeur(u"f"));
    const double g = lireDecimal(x.valeur(u"g"));
    const double h = lireDecimal(x.valeur(u"h"));
    r.ventesEspeces = a;
    r.ventesCredit = c;
    // What remains of the revenue after cash and credit: 100 000 with 60 000 in cash and 10 000 on
    // credit leaves 30 000.
    r.ventesElectroniques = (b - a) - c;
    r.chiffreAffaires = b;
    r.creancesEspeces = d;
    r.creancesAutres = e;
    r.fournisseursEspeces = f;
    r.fournisseursAutres = g;
    r.versements = h;
    r.remboursements = lireDecimal(x.valeur(u"r"));
    r.retoursFournisseurs = lireDecimal(x.valeur(u"k"));
    // A cancelled supplier payment brings cash back and counts as money in; refunds to customers
    // count as money out on the next line. Payments in other modes stay out of both sums.
    r.encaissementsEspeces = a + d + r.retoursFournisseurs;
    r.decaissementsEspeces = f + h + r.remboursements;
    r.soldeTheorique = especesAttenduesSession(r.fondOuverture, x);
    const QString statut = row.texte(u"statut");
    r.estFermee = statutFerme(statut);
    // An open session keeps its live figures and gets no difference. For one closed as "Fermer",
    // the expected cash is worked back from the stored row: 98 000 declared with a difference of
    // -2 000 gives 100 000. The row's original values are used there even when a correction
    // exists.
    if (r.estFermee) {
        // A correction supplies the declared amount and the difference together, so the two come
        // from the same source. Without one, both are read from the session row.
        const auto corrigee = statut == QLatin1String("Fermer") ? declarationCorrigee(s) : std::nullopt;
        r.soldeDeclare = corrigee ? corrigee->first : lireDecimal(row.valeur(u"montantDeclare"));
        r.ecart = corrigee ? corrigee->second : lireDecimal(row.valeur(u"ecart"));
        // What its closing counted stays: a sale cancelled later is paid back from where the cash is now.
        if (statut == QLatin1String("Fermer") && !row.estNul(u"montantDeclare") && !row.estNul(u"ecart"))
            r.soldeTheorique = lireDecimal(row.valeur(u"montantDeclare")) - lireDecimal(row.valeur(u"ecart"));
        // The revenue stored at closing likewise replaces the live sum. A session closed without
        // that value keeps the computed one.
        if (statut == QLatin1String("Fermer") && !row.estNul(u"chiffreAffaire"))
            r.chiffreAffaires = lireDecimal(row.valeur(u"chiffreAffaire"));
    }
    return r;
}

// Returns the declared amount and the difference, in that order, or nothing when the declaration
// was not corrected. The reading is done on a transaction's connection because
// lireDeclarationEffective takes one.
std::optional<QPair<double, double>> ServiceBrouillardCaisse::declarationCorrigee(qint64 sessionId)
{
    const DeclarationEffective d = base_.transaction(
        [&](ConnexionTransaction& cx) { return ServiceRegularisationsCloture::lireDeclarationEffective(cx, sessionId); });
    if (!d.corrigee)
        return std::nullopt;
    return QPair<double, double>(d.montant, d.ecart);
}

SessionBrouillard ServiceBrouillardCaisse::lireSession(qint64 sessionId)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    // The seller is stored as text in the session, hence the cast for the join. Left joins keep a
    // session whose user or group no longer exists.
    const Lignes l = base_.requete(QStringLiteral("SELECT s.*, ") + nomAffiche + QStringLiteral(
        " AS unom FROM sessionventes s LEFT JOIN users u ON u.id = CAST(s.vendeur AS UNSIGNED) "
        "LEFT JOIN `groups` g ON g.id = u.group_id WHERE s.id = :id"), {{"id", sessionId}});
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    SessionBrouillard s = sessionDepuisLigne(l.first());
    s.id = sessionId;
    s.synthese = syntheseSession(sessionId);
    return s;
}

// True for a closed session with a difference and no reason. The threshold of 0.009 ignores
// floating-point residue but still catches one hundredth; a missing difference counts as 0, and an
// empty reason counts as none.
bool ecartNonJustifie(const SessionBrouillard& s)
{
    const double g = s.synthese.ecart.value_or(0);
    return s.synthese.estFermee && (g > 0.009 || g < -0.009) && s.motifEcart.value_or(QString()).isEmpty();
}

// Returns one page of sessions opened in the period, with the number of all those that match. The
// totals cover the sessions of the returned page only, while total covers the whole filter.
PageSessions ServiceBrouillardCaisse::listerSessions(const QDate& debut, const QDate& fin, int page,
                                                     const std::optional<QString>& statut,
                                                     const std::optional<QString>& typeCaisse)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    QStringList conditions{QStringLiteral("s.created_at BETWEEN :d AND :f")};
    // BETWEEN includes both ends, so the last day runs to 23:59:59.
    QVariantMap p{{"d", borneSql(debut)}, {"f", borneSql(fin, true)}};
    if (statut && !statut->isEmpty()) {
        conditions << QStringLiteral("s.statut = :st");
        p.insert(QStringLiteral("st"), *statut);
    }
    if (typeCaisse && !typeCaisse->isEmpty()) {
        conditions << QStringLiteral("s.type_caisse = :tc");
        p.insert(QStringLiteral("tc"), *typeCaisse);
    }
    // The count and the page share this clause and its parameters; a filter added to one and not
    // the other would make the page count wrong.
    const QString clause = QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    PageSessions r;
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM sessionventes s ") + clause, p);
    r.total = n.isEmpty() ? 0 : lireEntier(n.first().valeur(u"n"));
    // Pages start at 0 and a negative one is read as the first. The offset is widened to 64 bits
    // before the multiplication, and the id breaks ties between equal opening times so that a
    // session does not move between pages.
    const Lignes lignes = base_.requete(QStringLiteral("SELECT s.*, ") + nomAffiche + QStringLiteral(
        " AS unom FROM sessionventes s LEFT JOIN users u ON u.id = CAST(s.vendeur AS UNSIGNED) LEFT JOIN `groups` g ON g.id = u.group_id ")
        + clause + QStringLiteral(" ORDER BY s.created_at DESC, s.id DESC LIMIT %1 OFFSET %2").arg(taillePageSessions)
                       .arg(qint64(std::max(page, 0)) * taillePageSessions), p);
    for (const Ligne& row : lignes) {
        SessionBrouillard s = sessionDepuisLigne(row);
        // Runs the summary's queries again for each session, so the cost of a page grows with its
        // size.
        s.synthese = syntheseSession(s.id);
        r.totaux.chiffreAffaires += s.synthese.chiffreAffaires;
        r.totaux.encaissementsEspeces += s.synthese.encaissementsEspeces;
        r.totaux.decaissementsEspeces += s.synthese.decaissementsEspeces;
        if (ecartNonJustifie(s))
            ++r.totaux.nombreEcartsNonJustifies;
        r.sessions << s;
    }
    return r;
}

// Lists what moved in one session, oldest first, with the balance after each line. From a
// confirmed float of 10 000, a cash sale of 4 000 gives 14 000 and a deposit of 5 000 then gives 9
// 000.
QList<MouvementCaisse> ServiceBrouillardCaisse::mouvementsSession(qint64 s)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    const Lignes l = base_.requete(QStringLiteral("SELECT montantTrouveCaisse, statutMontantTrouveCaisse FROM sessionventes WHERE id = :id"),
                                   {{"id", s}});
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    const QVariantMap p{{"s", s}};
    QList<MouvementCaisse> m;
    // What its closing counted, those cancelled since included and marked.
    for (const Ligne& v : lireVentes(base_, QStringLiteral("v.session_id = :s AND (v.statut = 'valide' OR v.annulee_apres_cloture = 1) "
                                                           "AND v.deleted_at IS NULL"), p))
        m << mouvementVente(v);
    for (const bool clients : {true, false}) {
        for (const Ligne& r : lireReglements(base_, clients, QStringLiteral("p.session_id = :s AND (p.statut = 'valide' OR "
                                                                            "p.annulee_apres_cloture = 1) AND p.deleted_at IS NULL"), p))
            m << mouvementReglement(r, clients);
    }
    for (const Ligne& r : lireVersements(base_, QStringLiteral("v.session_id = :s"), p))
        m << mouvementVersement(r);
    // Selected by the session that paid the refund. An operation cancelled after closing thus
    // stays in the session that made it and appears again, reversed, in the one that refunded it.
    m << lireRemboursements(base_, QStringLiteral("v.session_remboursement_id = :s"), QStringLiteral("p.session_remboursement_id = :s"), p);
    // Must come before the balance is computed. Being stable, it keeps movements of the same
    // instant in the order of reading: sales, customers' payments, suppliers' payments, deposits,
    // refunds.
    std::stable_sort(m.begin(), m.end(), [](const MouvementCaisse& x, const MouvementCaisse& y) {
        return dateMouvement(x.date) < dateMouvement(y.date);
    });
    double solde = l.first().valeur(u"statutMontantTrouveCaisse") == QStringLiteral("confirmer")
                       ? lireDecimal(l.first().valeur(u"montantTrouveCaisse")) : 0.0;
    for (MouvementCaisse& mv : m) {
        // Non-cash movements add 0 and simply repeat the previous balance.
        solde += mv.sens == QLatin1String("encaissement") ? mv.montantEspeces : -mv.montantEspeces;
        mv.solde = solde;
    }
    return m;
}

// Searches operations across sessions, newest first. An empty operation asks for all kinds, and
// empty text filters are left out. Each kind builds its own conditions, since the same filter
// falls on different columns.
QList<MouvementCaisse> ServiceBrouillardCaisse::rechercherOperations(const QDate& debut, const QDate& fin, const QString& modeExact,
                                                                     const QString& reference, const QString& tiers,
                                                                     const std::optional<QString>& typeCaisse,
                                                                     const std::optional<QString>& operation,
                                                                     std::optional<qint64> utilisateur)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    const QString op = operation.value_or(QString());
    // Attaches the operation to its session and clears the cash part: results from several
    // sessions have no common running balance.
    auto avecSession = [](MouvementCaisse m, const Ligne& r) {
        m.sessionId = entierOuNull(r.valeur(u"session_id"));
        m.montantEspeces = 0;
        return m;
    };
    QVariantMap p{{"d", borneSql(debut)}, {"f", borneSql(fin, true)}};
    if (!modeExact.isEmpty())
        p.insert(QStringLiteral("mp"), modeExact);
    if (!reference.isEmpty())
        p.insert(QStringLiteral("ref"), motifContient(reference));
    if (!tiers.isEmpty())
        p.insert(QStringLiteral("t"), motifContient(tiers));
    if (utilisateur)
        p.insert(QStringLiteral("u"), *utilisateur);
    QList<MouvementCaisse> r;
    if (op.isEmpty() || op == QLatin1String("vente")) {
        QStringList c{QStringLiteral("v.statut = 'valide'"), QStringLiteral("v.deleted_at IS NULL"),
                      QStringLiteral("v.created_at BETWEEN :d AND :f")};
        // A copy, so that the till type is bound for the sales query and not for the payment
        // queries that reuse p.
        QVariantMap pv = p;
        if (!modeExact.isEmpty())
            c << QStringLiteral("v.modePaiement = :mp");
        if (typeCaisse && !typeCaisse->isEmpty()) {
            c << QStringLiteral("v.type_caisse = :tc");
            pv.insert(QStringLiteral("tc"), *typeCaisse);
        }
        if (!reference.isEmpty())
            c << QStringLiteral("v.numvente LIKE :ref");
        if (!tiers.isEmpty())
            c << QStringLiteral("c.nom LIKE :t");
        if (utilisateur)
            c << QStringLiteral("v.user_id = :u");
        for (const Ligne& v : lireVentes(base_, c.join(QStringLiteral(" AND ")), pv))
            r << avecSession(mouvementVente(v), v);
    }
    for (const bool clients : {true, false}) {
        if (!op.isEmpty() && op != (clients ? QLatin1String("encaissement_client") : QLatin1String("paiement_fournisseur")))
            continue;
        QStringList c{QStringLiteral("p.statut = 'valide'"), QStringLiteral("p.deleted_at IS NULL"),
                      QStringLiteral("p.date_paiement BETWEEN :d AND :f")};
        if (!modeExact.isEmpty())
            c << QStringLiteral("p.mode_paiement = :mp");
        if (!reference.isEmpty())
            c << QStringLiteral("p.code LIKE :ref");
        if (!tiers.isEmpty())
            c << QStringLiteral("x.nom LIKE :t");
        if (utilisateur)
            c << QStringLiteral("p.user_id = :u");
        for (const Ligne& x : lireReglements(base_, clients, c.join(QStringLiteral(" AND ")), p))
            r << avecSession(mouvementReglement(x, clients), x);
    }
    // Deposits have no customer or supplier to match, so a search on that name leaves them out.
    if ((op.isEmpty() || op == QLatin1String("versement")) && tiers.isEmpty()) {
        QStringList c{QStringLiteral("v.dateVersement BETWEEN :d AND :f")};
        if (!reference.isEmpty())
            c << QStringLiteral("v.numero LIKE :ref");
        if (utilisateur)
            c << QStringLiteral("v.vendeur = :u");
        for (const Ligne& x : lireVersements(base_, c.join(QStringLiteral(" AND ")), p))
            r << avecSession(mouvementVersement(x), x);
    }
    if (op.isEmpty() || op == QLatin1String("remboursement")) {
        QStringList cv{QStringLiteral("v.dateAnnulation BETWEEN :d AND :f")}, cp{QStringLiteral("p.updated_at BETWEEN :d AND :f")};
        QVariantMap pr = p;
        if (!modeExact.isEmpty()) {
            // Refunds are always in cash, so the requested mode is compared with a constant:
            // "espece" lets them all through and any other mode gives none.
            cv << QStringLiteral("'espece' = :mp");
            cp << QStringLiteral("'espece' = :mp");
        }
        if (typeCaisse && !typeCaisse->isEmpty()) {
            cv << QStringLiteral("v.type_caisse = :tc");
            pr.insert(QStringLiteral("tc"), *typeCaisse);
        }
        if (!reference.isEmpty()) {
            cv << QStringLiteral("v.numvente LIKE :ref");
            cp << QStringLiteral("p.code LIKE :ref");
        }
        if (!tiers.isEmpty()) {
            cv << QStringLiteral("c.nom LIKE :t");
            cp << QStringLiteral("x.nom LIKE :t");
        }
        if (utilisateur) {
            cv << utilisateurRemboursement.arg(QStringLiteral("v")) + QStringLiteral(" = :u");
            cp << utilisateurRemboursement.arg(QStringLiteral("p")) + QStringLiteral(" = :u");
        }
        // The session was already set to the paying one by mouvementRemboursement, so avecSession
        // is not used here: it would put the original session back.
        for (MouvementCaisse m : lireRemboursements(base_, cv.join(QStringLiteral(" AND ")), cp.join(QStringLiteral(" AND ")), pr)) {
            m.montantEspeces = 0;
            r << m;
        }
    }
    std::stable_sort(r.begin(), r.end(), [](const MouvementCaisse& x, const MouvementCaisse& y) {
        return dateMouvement(x.date) > dateMouvement(y.date);
    });
    return r;
}

// Uses the same condition as the sales of mouvementsSession, so a sale cancelled after the closing
// still counts in the split of the session that made it.
QList<RepartitionMode> ServiceBrouillardCaisse::repartitionVentesSession(qint64 sessionId)
{
    exigerDroit(QStringLiteral("caisse.brouillard.view"));
    return repartirParMode(base_.requete(QStringLiteral(
        "SELECT * FROM ventes WHERE session_id = :s AND (statut = 'valide' OR annulee_apres_cloture = 1) AND deleted_at IS NULL"),
        {{"s", sessionId}}));
}

// Records why a closed session's cash differs and writes an audit entry. The right and the reason
// are checked before the transaction opens; lengths are measured on the trimmed text, so blanks do
// not help reach five characters.
QString ServiceBrouillardCaisse::justifierEcart(qint64 sessionId, const QString& motif)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("caisse.brouillard.gerer"));
    const QString m = motif.trimmed();
    if (m.isEmpty())
        throw ErreurMetier(QStringLiteral("Le motif est obligatoire."));
    if (longueur(m) < 5)
        throw ErreurMetier(QStringLiteral("Le motif doit contenir au moins 5 caractères."));
    verifierLongueur(m, 1000, QStringLiteral("Le motif est trop long (1000 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock holds the row until the transaction ends, so the status tested below cannot
        // change before the update.
        const Lignes l = cx.executer(QStringLiteral("SELECT statut, ecart FROM sessionventes WHERE id = :id FOR UPDATE"),
                                     {{"id", sessionId}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        if (!statutFerme(l.first().texte(u"statut")))
            throw ErreurMetier(QStringLiteral("Cette session n'est pas encore fermée : l'écart n'est pas encore calculé."));
        // Replaces any earlier reason with its author and time; the difference itself is left as
        // it is.
        cx.executer(QStringLiteral("UPDATE sessionventes SET ecart_motif = :m, ecart_justifie_par = :u, ecart_justifie_le = NOW(), "
                                   "updated_at = NOW() WHERE id = :id"), {{"m", m}, {"u", u.id}, {"id", sessionId}});
        OptionsAudit o;
        o.typeModele = QStringLiteral("App\\Models\\Session");
        o.idModele = sessionId;
        // The difference is the one read under the lock, or null when the row has none.
        o.apres = {{"ecart", l.first().valeur(u"ecart") ? QVariant(*l.first().valeur(u"ecart")) : QVariant()}, {"motif", m}};
        o.motif = m;
        // Written on the same connection as the update, so the reason and its audit entry are
        // committed or rolled back together.
        journaliserAudit(cx, QStringLiteral("justification_ecart"), QStringLiteral("brouillard_caisse"), u, o);
    });
    return QStringLiteral("Écart justifié avec succès.");
}
