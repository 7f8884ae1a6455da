/*
 * Computes VAT figures from the ledger and takes a return from draft to declared to paid, posting
 * the settlement and the payment on the way. The proposal for a period, the gap reported on a new
 * draft and the settlement all read the same balances (soldesTvaPeriode) on the accounts
 * comptesTva names, so they agree as long as the ledger does not move. Drafting and declaring
 * write the shared guard first, then look for an overlapping return. Each status change shares one
 * transaction with its ledger lines and its audit entry. Balances are summed in whole cents, debit
 * positive.
 */
#include "accounting/services/service_declarations_tva.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace {

const QString typeAudit = QStringLiteral("declarations_tva");
const QString moduleAudit = QStringLiteral("comptabilite");

// Keeps what precedes the first space: "2024-03-31 00:00:00" gives "2024-03-31", and a text
// without a space comes back unchanged.
QString datePartie(const QString& t) { return t.section(u' ', 0, 0); }

// One guard for numbering and declaring: a return declared on one node is seen by the other's replay.
void ecrireGardeDeclarations(ConnexionTransaction& cx)
{
    // One fixed key for all returns, whatever their period, because numbering and the overlap
    // check both depend on the whole table.
    ecrireGarde(cx, QStringLiteral("declarations_tva"), QStringLiteral("toutes"));
}

// A period already covered by a declared or paid return is refused; read after the guard.
void refuserPeriodeDeclaree(ConnexionTransaction& cx, const QString& debut, const QString& fin, qint64 sauf)
{
    // Two periods overlap when each starts no later than the other ends, bounds included: a
    // declared January return blocks a period starting on 31 January, not one starting on 1
    // February. Drafts do not block. `sauf` leaves out the return being declared; a creation
    // passes 0, having no id yet.
    const Lignes l = cx.executer(QStringLiteral("SELECT numero_declaration, periode_debut, periode_fin FROM declarations_tva WHERE "
                                                "statut IN ('declare', 'paye') AND periode_debut <= :f AND periode_fin >= :d AND "
                                                "id <> :i ORDER BY periode_debut, id LIMIT 1"),
                                 {{"d", debut}, {"f", fin}, {"i", sauf}})
                         .lignes;
    if (!l.isEmpty())
        throw ErreurMetier(QStringLiteral("La période est déjà couverte par la déclaration %1 (du %2 au %3), déclarée ou payée.")
                               .arg(l.first().texte(u"numero_declaration"),
                                    QDate::fromString(datePartie(l.first().texte(u"periode_debut")), Qt::ISODate)
                                        .toString(QStringLiteral("dd/MM/yyyy")),
                                    QDate::fromString(datePartie(l.first().texte(u"periode_fin")), Qt::ISODate)
                                        .toString(QStringLiteral("dd/MM/yyyy"))));
}

// Stored on each settlement line with the return's id. soldesTvaPeriode filters on it and
// liquiderDeclaration looks for it, so with another value the settlements already posted would be
// read as ordinary VAT postings.
const QString typeLiquidation = QStringLiteral("LiquidationTva");

// One VAT account's balance over a period (debit positive), and whether it is collected or recoverable VAT.
struct SoldeTva {
    QString compte;
    qint64 solde = 0; // cents
    // Tells figuresTva which way to read the balance: a collected account normally stands in
    // credit, so its sign is turned there.
    bool collectee = false;
    bool dansPeriode = false; // a line dated in the period itself, not only carried
};

// The VAT accounts of the period as the ledger holds them, settlements left out, in account order: the collected
// account of the settings and every 4457x, and every other 445x account (recoverable: on goods, on fixed assets,
// ...) with the deductible account of the settings. One rule for a return's proposal and its settlement.
// What was posted into an earlier declared period after its settlement is carried: the earlier periods' postings
// with their settlements, which cleared all but what came later. A year's openings (à nouveaux) carry VAT that
// the earlier year's returns declare: never counted again.
template <typename Lire>
QList<SoldeTva> soldesTvaPeriode(Lire lire, const QString& collectee, const QString& deductible, const QString& aDecaisser,
                                 const QString& aNouveaux, const QString& debut, const QString& fin)
{
    // `lire` runs the query, either straight on the database (calculerPeriode) or inside the open
    // transaction (draft and settlement), where it must see that transaction's own state.
    QList<SoldeTva> r;
    // Two kinds of lines are summed: ordinary ones dated in the period or in an earlier declared
    // period, and the settlements of those earlier returns, found by reference because they are
    // dated the day they were declared. Example: January held 1000 of collected VAT, settled by a
    // debit of 1000; a further 50 dated in January is posted later. February then reads -1050 +
    // 1000 = -50, so 50 is carried. The VAT payable account is left out because the settlements
    // post their net there.
    for (const Ligne& l : lire(QStringLiteral("SELECT p.numero_compte AS compte, SUM(IF(e.sens = 'debit', e.montant, -e.montant)) AS solde, "
                                              "MAX(e.date_ecriture BETWEEN :d AND :f) AS dans "
                                              "FROM ecritures_comptables e JOIN plans_comptables p ON p.id = e.plan_comptable_id WHERE "
                                              "(p.numero_compte IN (:c, :dd) OR p.numero_compte LIKE '445%') AND p.numero_compte <> :ad "
                                              "AND e.is_valide = 1 AND e.deleted_at IS NULL AND e.journal_id NOT IN (SELECT j.id FROM journaux j WHERE "
                                              "j.code = :an) AND (((e.date_ecriture BETWEEN :d AND :f "
                                              "OR EXISTS (SELECT 1 FROM declarations_tva t WHERE t.statut IN ('declare', 'paye') AND "
                                              "t.periode_fin < :d AND e.date_ecriture BETWEEN t.periode_debut AND t.periode_fin)) AND "
                                              "(e.reference_type IS NULL OR e.reference_type <> :t)) OR (e.reference_type = :t AND "
                                              "e.reference_id IN (SELECT t.id FROM declarations_tva t WHERE t.statut IN ('declare', "
                                              "'paye') AND t.periode_fin < :d))) GROUP BY p.numero_compte ORDER BY p.numero_compte"),
                               QVariantMap{{"c", collectee}, {"dd", deductible}, {"ad", aDecaisser}, {"an", aNouveaux}, {"d", debut},
                                           {"f", fin}, {"t", typeLiquidation}})) {
        const QString compte = l.texte(u"compte");
        // The settings' collected account counts as collected whatever its number, and so does
        // 4457x unless the settings name it as the deductible one. With the default settings
        // 445711 is collected, while 445620 and 445660 are recoverable.
        r.append({compte, centimes(lireDecimal(l.valeur(u"solde"))),
                  compte == collectee || (compte != deductible && compte.startsWith(QLatin1String("4457"))),
                  l.texte(u"dans") == u"1"});
    }
    // Collected accounts first, as a return reads.
    std::stable_partition(r.begin(), r.end(), [](const SoldeTva& s) { return s.collectee; });
    return r;
}

// The collected and recoverable figures (cents) of a period's VAT balances, as a return reads them. A month that
// reversed more than it collected (a cancellation carried into it) has VAT to recover, and the reverse: neither
// figure of a return is negative, their difference is the ledger's.
std::pair<qint64, qint64> figuresTva(const QList<SoldeTva>& soldes)
{
    qint64 collectee = 0, deductible = 0;
    // Collected balances are credits, hence negative here, and are negated: -120000 on a collected
    // account and 30000 on a recoverable one give 120000 and 30000.
    for (const SoldeTva& s : soldes)
        (s.collectee ? collectee : deductible) += s.collectee ? -s.solde : s.solde;
    // A negative collected figure moves to the other side: -5000 and 2000 become 0 and 7000, the
    // difference staying -7000. The right-hand pair is built before std::tie assigns, so both
    // values used are the old ones.
    if (collectee < 0)
        std::tie(collectee, deductible) = std::pair(qint64(0), deductible - collectee);
    // Tested after the first move because its result may still be negative: -2000 and -5000 become
    // 0 and -3000 above, then 3000 and 0 here, for an unchanged difference of 3000.
    if (deductible < 0)
        std::tie(collectee, deductible) = std::pair(collectee - deductible, qint64(0));
    return {collectee, deductible};
}

// Nothing of the period is posted: the settlement writes nothing.
bool aucunSoldeTva(const QList<SoldeTva>& soldes)
{
    // An account whose lines in the period cancel out still counts as posted, so calculerPeriode
    // then answers zero from the ledger instead of turning to sales and purchases. An empty list
    // means nothing is posted.
    return std::none_of(soldes.cbegin(), soldes.cend(), [](const SoldeTva& s) { return s.dansPeriode || s.solde != 0; });
}

// The settings that soldesTvaPeriode and the settlement need, read together. The first three are
// account numbers; aNouveaux is a journal code.
struct ComptesTva {
    QString collectee, deductible, aDecaisser, aNouveaux;
};

ComptesTva comptesTva(const ContexteComptable& ctx)
{
    // payer reads tva_compte_a_decaisser with the same 444000 default. The two must change
    // together, or a payment would debit another account than the one the settlement credited.
    return {ctx.valeurOu(QStringLiteral("tva_compte_collectee"), QStringLiteral("445710")),
            ctx.valeurOu(QStringLiteral("tva_compte_deductible"), QStringLiteral("445660")),
            ctx.valeurOu(QStringLiteral("tva_compte_a_decaisser"), QStringLiteral("444000")),
            ctx.valeurOu(QStringLiteral("compta_journal_a_nouveaux"), QStringLiteral("AN"))};
}

} // namespace

double lireMontantTva(const QString& texte, const QString& libelle)
{
    QString t = texte.trimmed();
    // Ordinary, no-break and narrow no-break spaces all serve as thousands separators, so "1
    // 234,56" reads as 1234.56 with any of them.
    t.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw ErreurMetier(libelle + QStringLiteral(" doit être un nombre."));
    if (v < 0)
        throw ErreurMetier(libelle + QStringLiteral(" ne peut pas être négatif."));
    // Rounded after the sign test, so -0.001 is refused rather than turned into zero.
    return arrondirCentimes(v);
}

std::pair<QList<LigneDeclarationTva>, qint64> ServiceDeclarationsTva::listerPage(const QString& statut, int page)
{
    exigerDroit(QStringLiteral("tva.view"));
    // An empty status means no filter. The same condition and parameters serve the count and the
    // page, so the total returned matches the rows being paged.
    const QString condition = statut.isEmpty() ? QString() : QStringLiteral("WHERE statut = :s");
    const QVariantMap p = statut.isEmpty() ? QVariantMap() : QVariantMap{{"s", statut}};
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM declarations_tva ") + condition, p);
    QList<LigneDeclarationTva> r;
    // Pages count from 0 and a negative one is read as 0: page 2 starts at offset 30. The id
    // settles equal creation times, so that rows keep one order from page to page. The product is
    // made in 64 bits to avoid overflowing an int.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM declarations_tva ") + condition +
                                            QStringLiteral(" ORDER BY created_at DESC, id DESC LIMIT %1 OFFSET %2")
                                                .arg(taillePage)
                                                .arg(qint64(std::max(page, 0)) * taillePage),
                                        p))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"numero_declaration"), datePartie(l.texte(u"periode_debut")),
                  datePartie(l.texte(u"periode_fin")), lireDecimal(l.valeur(u"tva_collectee")),
                  lireDecimal(l.valeur(u"tva_deductible")), lireDecimal(l.valeur(u"tva_nette")), l.texte(u"statut"),
                  l.valeur(u"notes")});
    return {r, n.isEmpty() ? 0 : lireEntier(n.first().valeur(u"n"))};
}

std::optional<SyntheseTvaExercice> ServiceDeclarationsTva::syntheseExercice()
{
    exigerDroit(QStringLiteral("tva.view"));
    const auto s = ServiceIndicateursComptables(base_).syntheseExerciceCourant();
    if (!s)
        return std::nullopt;
    // The figures come ready from the current year's summary, s->first being its label and
    // s->second its values; without a summary the method returns nothing.
    return SyntheseTvaExercice{chiffre(s->second, QStringLiteral("tvaC")), chiffre(s->second, QStringLiteral("tvaD")), s->first};
}

std::pair<double, double> ServiceDeclarationsTva::calculerPeriode(const QString& debut, const QString& fin)
{
    exigerDroit(QStringLiteral("tva.view"));
    if (!estDateIsoValide(debut.trimmed()) || !estDateIsoValide(fin.trimmed()))
        throw ErreurMetier(QStringLiteral("Période invalide (AAAA-MM-JJ)."));
    // What the ledger's VAT accounts hold for the period, as the settlement will clear them; the sales and purchases
    // when nothing of the period is posted.
    ContexteComptable ctx;
    // Only the settings are loaded into the context, which is all comptesTva asks for. The full
    // loading used elsewhere takes a transaction, and this read opens none.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT cle, valeur FROM configurations_comptables")))
        ctx.parametres.insert(l.texte(u"cle"), l.valeur(u"valeur"));
    const ComptesTva c = comptesTva(ctx);
    const QList<SoldeTva> soldes = soldesTvaPeriode([&](const QString& sql, const QVariantMap& p) { return base_.requete(sql, p); },
                                                    c.collectee, c.deductible, c.aDecaisser, c.aNouveaux, debut.trimmed(), fin.trimmed());
    if (aucunSoldeTva(soldes))
        return ServiceIndicateursComptables(base_).tvaPeriode(debut.trimmed(), fin.trimmed());
    const auto [collectee, deductible] = figuresTva(soldes);
    // figuresTva answers in cents and callers expect currency units: 120050 becomes 1200.50.
    return {double(collectee) / 100, double(deductible) / 100};
}

QString ServiceDeclarationsTva::creerBrouillon(const QString& collecteeSaisie, const QString& deductibleSaisie,
                                               const QString& creditSaisi, const QString& debutSaisi, const QString& finSaisie,
                                               const QString& notes, std::optional<EcartDeclarationTva>* ecart)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("tva.create"));
    const QString debut = debutSaisi.trimmed(), fin = finSaisie.trimmed();
    if (!estDateIsoValide(debut) || !estDateIsoValide(fin))
        throw ErreurMetier(QStringLiteral("Période invalide (AAAA-MM-JJ)."));
    // ISO dates compare as text in date order. The end must be strictly later, so a period of a
    // single day is refused.
    if (fin <= debut)
        throw ErreurMetier(QStringLiteral("La fin de période doit être postérieure au début."));
    const double collectee = lireMontantTva(collecteeSaisie, QStringLiteral("La TVA collectée"));
    const double deductible = lireMontantTva(deductibleSaisie, QStringLiteral("La TVA déductible"));
    // A blank earlier credit counts as 0, while a blank collected or deductible amount is refused
    // by lireMontantTva.
    const double credit = lireMontantTva(creditSaisi.trimmed().isEmpty() ? QStringLiteral("0") : creditSaisi,
                                         QStringLiteral("Le crédit de TVA antérieur"));
    // aPayer leaves the earlier credit out and nette deducts it: 1000 collected, 300 deductible
    // and 200 of credit give 700 and 500. Either may be negative.
    const double aPayer = arrondirCentimes(collectee - deductible);
    const double nette = arrondirCentimes(collectee - deductible - credit);
    // The block may run again from the start, so what depends on the database is read inside it;
    // the typed values, already checked, stay outside.
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const ContexteComptable ctx = chargerContexteComptable(cx);
        // The numbering guard exists even before the first return.
        ecrireGardeDeclarations(cx);
        // No return is excluded here, since the new one is not in the table yet.
        refuserPeriodeDeclaree(cx, debut, fin, 0);
        // The last return by id is locked as well, as its number is the base of the next one.
        const Lignes dernier = cx.executer(QStringLiteral("SELECT numero_declaration FROM declarations_tva ORDER BY id DESC LIMIT "
                                                          "1 FOR UPDATE"))
                                   .lignes;
        qint64 compteur = 1;
        if (!dernier.isEmpty()) {
            const QString n = dernier.first().texte(u"numero_declaration");
            // The counter is what follows the last dash: TVA-2024-0012 leads to 13. The year is
            // not compared, so the count runs on from one year to the next.
            compteur = lireEntier(n.mid(n.lastIndexOf(u'-') + 1)) + 1;
        }
        // The year is that of the day of entry, not of the period. The counter is padded to four
        // digits, 7 giving 0007, and grows wider beyond 9999.
        const QString numero = QStringLiteral("TVA-%1-%2").arg(QDate::currentDate().year()).arg(compteur, 4, 10, QChar(u'0'));
        const QString notesPropres = notes.trimmed();
        const qint64 id =
            cx.executer(QStringLiteral("INSERT INTO declarations_tva (exercice_id, periode_debut, periode_fin, numero_declaration, "
                                       "tva_collectee, tva_deductible, tva_a_payer, credit_tva_anterieur, tva_nette, statut, "
                                       "user_id, notes, created_at, updated_at) VALUES (:e, :d, :f, :n, :c, :dd, :ap, :cr, :tn, "
                                       "'brouillon', :u, :no, NOW(), NOW())"),
                        {{"e", ctx.idExercice()}, {"d", debut}, {"f", fin}, {"n", numero}, {"c", collectee},
                         {"dd", deductible}, {"ap", aPayer}, {"cr", credit}, {"tn", nette}, {"u", acteur.id},
                         {"no", texteOuNul(notesPropres)}})
                .dernierIdInsere;
        // Written through the same transaction, so that the audit entry is kept or undone together
        // with the return.
        journaliserAudit(cx, QStringLiteral("tva_declaration_creee"), moduleAudit, acteur,
                         {typeAudit, id, {},
                          {{"numero_declaration", numero}, {"periode_debut", debut}, {"periode_fin", fin},
                           {"tva_collectee", collectee}, {"tva_deductible", deductible}, {"tva_nette", nette}}});
        // Asked for only by callers that pass a pointer. The gap is reported and never blocks the
        // draft. The value is reset on each run, so a replay leaves no result of an earlier
        // attempt.
        if (ecart) {
            // The settlement clears what the ledger holds: a net typed otherwise (beyond the proposal's rounding to
            // whole units) leaves its difference on the VAT payable account.
            const ComptesTva c = comptesTva(ctx);
            const QList<SoldeTva> soldes = soldesTvaPeriode(
                [&](const QString& sql, const QVariantMap& p) { return cx.executer(sql, p).lignes; }, c.collectee, c.deductible,
                c.aDecaisser, c.aNouveaux, debut, fin);
            const auto [collecteeLivre, deductibleLivre] = figuresTva(soldes);
            const double netLivre = double(collecteeLivre - deductibleLivre) / 100;
            *ecart = std::nullopt;
            // Compared in whole units and before the earlier credit, which the balances of the
            // period do not include: a ledger net of 700.40 agrees with a typed 700, while 702 is
            // reported. With nothing posted there is no ledger figure to compare with.
            if (!aucunSoldeTva(soldes) && std::llround(netLivre) != std::llround(aPayer))
                *ecart = EcartDeclarationTva{aPayer, netLivre, c.aDecaisser};
        }
        return numero;
    });
}

namespace {

// The return's settlement: what the VAT accounts hold for the period is cleared, collected and recoverable alike
// (soldesTvaPeriode, as the proposal reads them), the difference owed to (credit) or carried forward from (debit) the
// VAT payable account. Settlements are left out.
void liquiderDeclaration(ConnexionTransaction& cx, qint64 id, const Ligne& d, const UtilisateurActuel& acteur)
{
    const ContexteComptable ctx = chargerContexteComptable(cx);
    // A settlement already posted for this return is kept as it is, and declarer goes on to change
    // the status.
    if (ctx.ecrituresExistent(cx, typeLiquidation, id))
        return;
    const ComptesTva c = comptesTva(ctx);
    const QList<SoldeTva> soldes = soldesTvaPeriode([&](const QString& sql, const QVariantMap& p) { return cx.executer(sql, p).lignes; },
                                                    c.collectee, c.deductible, c.aDecaisser, c.aNouveaux, datePartie(d.texte(u"periode_debut")),
                                                    datePartie(d.texte(u"periode_fin")));
    // The net is the opposite of the sum of the balances, which makes the whole posting balance:
    // -1000 collected and 300 recoverable give 700.
    qint64 net = 0;
    for (const SoldeTva& s : soldes)
        net -= s.solde;
    // Leaves before a piece number is asked for, so that no number is drawn for a settlement
    // without lines.
    if (std::none_of(soldes.cbegin(), soldes.cend(), [](const SoldeTva& s) { return s.solde != 0; }))
        return;
    const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_od"), QStringLiteral("OD"));
    const QString piece = ctx.numeroPiece(cx, journal);
    const QString libelle = QStringLiteral("Liquidation TVA ") + d.texte(u"numero_declaration");
    // Dated today, not at the end of the period. Later returns find these lines through `options`,
    // which carries the type and the return's id.
    const QString date = dateDuJourIso();
    const OptionsLigne options{typeLiquidation, id};
    const QString debit = QStringLiteral("debit"), credit = QStringLiteral("credit");
    // A balance (debit positive) is cleared by its opposite side.
    const auto ligne = [&](const QString& compte, qint64 solde) {
        // Amounts are written positive and the side carries the sign. With -1000 collected and 300
        // recoverable, the collected account is debited 1000, the recoverable one credited 300 and
        // the payable one credited 700. A zero balance or net writes no line.
        if (solde != 0)
            ctx.ecrireLigne(cx, compte, date, journal, libelle, double(std::llabs(solde)) / 100, piece, solde > 0 ? credit : debit,
                            acteur, options);
    };
    for (const SoldeTva& s : soldes)
        ligne(s.compte, s.solde);
    // Same rule as for the accounts above: a positive net is credited as owed, a negative one
    // debited as carried forward.
    ligne(c.aDecaisser, net);
}

} // namespace

void ServiceDeclarationsTva::declarer(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("tva.edit"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        ecrireGardeDeclarations(cx);
        // The row stays locked until the transaction ends, so its status cannot change between the
        // test below and the update.
        const Lignes l = cx.executer(QStringLiteral("SELECT numero_declaration, periode_debut, periode_fin, tva_nette, statut "
                                                    "FROM declarations_tva WHERE id = :i FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Déclaration introuvable."));
        if (l.first().texte(u"statut") != u"brouillon")
            throw ErreurMetier(QStringLiteral("Cette déclaration ne peut pas être déclarée."));
        // Checked again although the draft passed it: another return over these dates may have
        // been declared since. This return's own id is left out.
        refuserPeriodeDeclaree(cx, datePartie(l.first().texte(u"periode_debut")), datePartie(l.first().texte(u"periode_fin")), id);
        // Settlement and status change succeed or fail together: an error in the posting leaves
        // the return a draft with no ledger lines.
        liquiderDeclaration(cx, id, l.first(), acteur);
        cx.executer(QStringLiteral("UPDATE declarations_tva SET statut = 'declare', date_declaration = CURDATE(), updated_at = "
                                   "NOW() WHERE id = :i"),
                    {{"i", id}});
        journaliserAudit(cx, QStringLiteral("tva_declaree"), moduleAudit, acteur,
                         {typeAudit, id, {},
                          {{"numero_declaration", l.first().texte(u"numero_declaration")},
                           {"tva_nette", l.first().texte(u"tva_nette")}}});
    });
}

QString ServiceDeclarationsTva::payer(qint64 id, const QString& mode)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("tva.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The row lock is enough here, without the shared guard: going from 'declare' to 'paye'
        // changes nothing for refuserPeriodeDeclaree, which counts both.
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM declarations_tva WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Déclaration introuvable."));
        const Ligne& d = l.first();
        if (d.texte(u"statut") != u"declare")
            throw ErreurMetier(QStringLiteral("Cette déclaration ne peut pas être marquée comme payée."));
        const double nette = lireDecimal(d.valeur(u"tva_nette"));
        // The net has the earlier credit deducted, so it can be zero or less even when aPayer is
        // positive.
        if (nette <= 0)
            throw ErreurMetier(QStringLiteral("La TVA nette est nulle ou négative (crédit de TVA) : il n'y a rien à payer."));
        const ContexteComptable ctx = chargerContexteComptable(cx);
        // Looks for payment lines only. The settlement has its own reference type, so having
        // declared the return does not read as having paid it.
        if (ctx.ecrituresExistent(cx, QStringLiteral("DeclarationTva"), id))
            throw ErreurMetier(QStringLiteral("Cette déclaration TVA a déjà été comptabilisée."));
        // Both spellings mean cash; any other mode is treated as a bank transfer and stored as
        // 'virement'.
        const bool especes = mode == u"especes" || mode == u"espece";
        const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_caisse"), QStringLiteral("CA"));
        const QString piece = ctx.numeroPiece(cx, journal);
        const QString numero = d.texte(u"numero_declaration");
        const QString libelle = QStringLiteral("Paiement TVA ") + numero;
        const QString date = dateDuJourIso();
        const OptionsLigne options{QStringLiteral("DeclarationTva"), id};
        // The debit takes the paid net off the account the settlement credited.
        ctx.ecrireLigne(cx, ctx.valeurOu(QStringLiteral("tva_compte_a_decaisser"), QStringLiteral("444000")), date, journal,
                        libelle, nette, piece, QStringLiteral("debit"), acteur, options);
        // The counterpart carries the same amount and reference, and its piece number ends in "-C"
        // to tell it from the debit line.
        ctx.ecrireLigne(cx,
                        especes ? ctx.valeurOu(QStringLiteral("compte_caisse"), QStringLiteral("530000"))
                                : ctx.valeurOu(QStringLiteral("compte_banque"), QStringLiteral("512000")),
                        date, journal, libelle, nette, piece + QStringLiteral("-C"), QStringLiteral("credit"), acteur, options);
        cx.executer(QStringLiteral("UPDATE declarations_tva SET statut = 'paye', date_paiement = CURDATE(), mode_paiement = :m, "
                                   "updated_at = NOW() WHERE id = :i"),
                    {{"m", especes ? QStringLiteral("especes") : QStringLiteral("virement")}, {"i", id}});
        journaliserAudit(cx, QStringLiteral("tva_payee"), moduleAudit, acteur,
                         {typeAudit, id, {}, {{"numero_declaration", numero}, {"tva_nette", nette}, {"piece", piece}}});
        // The caller gets the piece number of the debit line, without the suffix.
        return piece;
    });
}
