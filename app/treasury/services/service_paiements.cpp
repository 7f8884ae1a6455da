/*
 * Settles what customers owe on credit sales and what is owed to suppliers, cancels such payments,
 * and lists open amounts, payments and receipts. A settlement validates the form, locks the
 * document and compares the amount with what is still due; the same transaction then inserts the
 * payment, updates the paid total and writes a debit and a credit line. Global settlements repeat
 * the recording document by document, oldest first. Cancelling keeps the payment row, marks it,
 * lowers the document's paid total and reverses the postings. Audit entries follow after the
 * commit.
 */
#include "treasury/services/service_paiements.h"

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/session/session_remboursement.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <numeric>

namespace {

// Covers both settling and cancelling customer payments; droitFournisseur plays the same part for
// suppliers.
const QString droitClient = QStringLiteral("ventes.encaisser_credit");
const QString droitFournisseur = QStringLiteral("tresorerie.payer_dettes");
// The treasury page's right: its dashboard, receivables, debts and payments.
const QString droitPage = QStringLiteral("tresorerie.view");
const QString modulePaiements = QStringLiteral("paiements");
// Written for the alias v, which a query using it must give to ventes. A NULL montant_paye counts
// as nothing paid; without that test the comparison would give NULL and the sale would drop out.
const QString conditionVenteOuverte = QStringLiteral(
    "v.deleted_at IS NULL AND v.modePaiement IN ('Credit', 'Crédit', 'credit') AND v.statut = 'valide' AND "
    "(v.montant_paye IS NULL OR v.totalVente > v.montant_paye)");
// Counterpart for delivery notes, under the alias b. It does not look at a payment mode: a
// validated note with something left to pay is a debt.
const QString conditionBonOuvert =
    QStringLiteral("b.statut = 'valide' AND (b.montant_paye IS NULL OR b.montantTTC > b.montant_paye)");

// An absent value becomes SQL NULL, so a payment without a session or a reference is stored as
// such.
QVariant ou(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant ou(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }

// What the payments of one settlement share. A global settlement fills it once, so its payments
// carry the same session, time, mode and reference.
struct Contexte {
    CodesSocieteMagasin codes;
    // Empty when the author has no open till session; the payment is then stored with a NULL
    // session_id.
    std::optional<qint64> session;
    QString date; // stored payment date-time
    QString mode;
    std::optional<QString> reference;
    // The whole sum typed. The amount of a single payment travels separately, as part, and is
    // smaller when a global settlement is spread.
    double montant = 0;
    // Borrowed pointer: the user object must outlive the context. The settlement methods hold it
    // as a local for the whole transaction.
    const UtilisateurActuel* auteur = nullptr;
};

// Checks of the typed settlement; returns the amount rounded to the cent.
double validerSaisie(ServicePaiements& s, const SaisieReglement& r)
{
    // Spaces and a decimal comma are accepted, and the cents are kept: "1 250,75" gives 1250.75.
    QString t = r.montant.trimmed();
    if (t.isEmpty())
        throw ErreurMetier(QStringLiteral("Le montant est requis."));
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A NaN would slip through the two range tests below, whose comparisons are false for it, so
    // it is refused here.
    if (!ok || !std::isfinite(v))
        throw ErreurMetier(QStringLiteral("Le montant doit être un nombre."));
    if (v < 1)
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 1."));
    if (v > 1e15)
        throw ErreurMetier(QStringLiteral("Le montant est trop élevé."));
    if (r.mode.isEmpty())
        throw ErreurMetier(QStringLiteral("Le mode de paiement est requis."));
    // The mode has to pass two tests: be in the current list, built in or active in the database,
    // and belong to the fixed set further down. A new row in moyens_paiement passes the first and
    // fails the second until its code is added to the set.
    bool connu = false;
    for (const ModeReglement& m : s.listerModesPaiement())
        connu = connu || m.code == r.mode;
    if (!connu)
        throw ErreurMetier(QStringLiteral("Le mode de paiement sélectionné est invalide."));
    static const QStringList acceptes{"espece", "cheque", "virement", "carte", "mobile_money"};
    if (!acceptes.contains(r.mode))
        throw ErreurMetier(QStringLiteral("Le mode « ") + r.mode +
                           QStringLiteral(" » n'est pas pris en charge pour un règlement (espèces, chèque, virement, carte "
                                          "ou mobile money)."));
    const QString d = r.date.trimmed();
    if (d.isEmpty())
        throw ErreurMetier(QStringLiteral("La date de paiement est requise."));
    static const QRegularExpression forme(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!forme.match(d).hasMatch() || !QDate::fromString(d, Qt::ISODate).isValid())
        throw ErreurMetier(QStringLiteral("La date de paiement n'est pas valide."));
    // The length is measured on the text as typed, before preparer turns it into the stored
    // reference.
    if (r.reference)
        verifierLongueur(*r.reference, 100, QStringLiteral("La référence est trop longue (100 caractères maximum)."));
    // From here on the amount is a whole number of cents, which the comparisons with balances rely
    // on.
    return arrondirCentimes(v);
}

Contexte preparer(ConnexionTransaction& cx, const SaisieReglement& r, double montant, const UtilisateurActuel& auteur)
{
    Contexte c;
    c.codes = lireCodesSocieteMagasin(cx);
    // If the sessionventes table is absent the session is simply empty, so payments remain
    // possible without it. With several open sessions the lowest id is taken. The user id is bound
    // as text for the comparison with vendeur.
    c.session = siTableAbsente(std::optional<qint64>(), [&] {
        const Lignes l = cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE statut = 'Ouvert' AND vendeur = :u "
                                                    "ORDER BY id LIMIT 1"),
                                     {{"u", QString::number(auteur.id)}})
                             .lignes;
        return l.isEmpty() ? std::optional<qint64>() : std::optional<qint64>(lireEntier(l.first().valeur(u"id")));
    });
    // The form gives a day; the current time is added, so payments typed for the same day sort in
    // the order they were entered. The first ten characters stay the day, which the posting code
    // takes with left(10).
    c.date = r.date.trimmed() + u' ' + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    c.mode = r.mode;
    c.reference = r.reference ? texteOuNull(*r.reference) : std::nullopt;
    c.montant = montant;
    c.auteur = &auteur;
    return c;
}

// A payment being cancelled (locked row `paiement` of `table`, one of the two payments tables) whose till session is
// closed stays counted there, marked; its cash goes back through the canceller's open session of that till type,
// which counts it (refused without one), as for a sale.
void rendreParSessionOuverte(ConnexionTransaction& cx, const UtilisateurActuel& acteur, const QString& table, const Ligne& paiement)
{
    const std::optional<qint64> session = entierColonne(paiement, u"session_id");
    // A false answer leaves nothing to do here and the ordinary cancellation goes on. A true one
    // must imply a session id, since *session is read further down without a test.
    if (!tenirSessionFermee(cx, session))
        return;
    const qint64 id = lireEntier(paiement.valeur(u"id"));
    cx.executer(QStringLiteral("UPDATE %1 SET annulee_apres_cloture = 1 WHERE id = :id").arg(table), {{"id", id}});
    // Other modes put no cash in the till, so the mark is enough and no open session is asked for.
    if (paiement.texte(u"mode_paiement") != QLatin1String("espece"))
        return;
    // A session with a NULL type is treated as 'caisse'. The result is read without a test, so the
    // session row must exist.
    const QString type = cx.executer(QStringLiteral("SELECT COALESCE(type_caisse, 'caisse') AS t FROM sessionventes WHERE id = :s"),
                                     {{"s", *session}})
                             .lignes.first()
                             .texte(u"t");
    // The id of the refunding session is stored on the payment, beside the session that took the
    // money: session_id itself does not change.
    const qint64 rembourse = sessionQuiRembourse(cx, acteur, type, ObjetRemboursement::Paiement);
    cx.executer(QStringLiteral("UPDATE %1 SET session_remboursement_id = :r WHERE id = :id").arg(table), {{"r", rembourse}, {"id", id}});
}

// PREFIX-YEAR-NNNN: the year's counter row locked, continuing after the largest suffix of any row.
QString genererCodeReglement(ConnexionTransaction& cx, const QString& prefixe, const QString& table)
{
    // The root holds the prefix and the current year, not the year of the payment date, and it is
    // the counter's key. Numbering therefore restarts with a new year and runs apart for REG and
    // PAY.
    const QString racine = prefixe + u'-' + QString::number(QDate::currentDate().year()) + u'-';
    // Creates the counter at 0 if it is missing and otherwise changes nothing. The row then exists
    // for the FOR UPDATE that follows, which makes concurrent settlements wait for one another
    // instead of drawing the same number.
    cx.executer(QStringLiteral("INSERT INTO compteurs_comptables (portee, cle, valeur, created_at, updated_at) VALUES "
                               "('reglement', :c, 0, NOW(), NOW()) ON DUPLICATE KEY UPDATE portee = portee"),
                {{"c", racine}});
    const qint64 compteur = lireEntier(cx.executer(QStringLiteral("SELECT valeur FROM compteurs_comptables WHERE portee = "
                                                                  "'reglement' AND cle = :c FOR UPDATE"),
                                                   {{"c", racine}})
                                           .lignes.first()
                                           .valeur(u"valeur"));
    // Takes the number after the last hyphen and keeps the largest, or 0 without rows. CAST is
    // needed because, as text, "9999" would rank above "10000". Cancelled and deleted rows are not
    // filtered out, so their codes are not given again. With its leading wildcard cut off by
    // mid(1), the pattern matches codes that begin with the root.
    const Lignes m = cx.executer(QStringLiteral("SELECT COALESCE(MAX(CAST(SUBSTRING_INDEX(code, '-', -1) AS UNSIGNED)), 0) AS n "
                                                "FROM %1 WHERE code LIKE :p")
                                     .arg(table),
                                 {{"p", motifContient(racine).mid(1)}})
                         .lignes;
    // The larger of the two wins: a counter at 12 with a highest code of 15 gives 16. Storing the
    // result brings the counter level with the table again.
    const qint64 n = std::max(compteur, lireEntier(m.first().valeur(u"n"))) + 1;
    cx.executer(QStringLiteral("UPDATE compteurs_comptables SET valeur = :v, updated_at = NOW() WHERE portee = 'reglement' AND cle = :c"),
                {{"v", n}, {"c", racine}});
    // Padded to four digits: 16 becomes 0016, while 12345 keeps its five digits.
    return racine + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString verifierJournal(ConnexionTransaction& cx, const ContexteComptable& ctx)
{
    // The setting decides and CA is the fallback. If the journal does not exist the exception
    // rolls back the payment being recorded, so it is not kept without its posting.
    const QString j = ctx.valeurOu(QStringLiteral("compta_journal_caisse"), QStringLiteral("CA"));
    if (cx.executer(QStringLiteral("SELECT id FROM journaux WHERE code = :c"), {{"c", j}}).lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Journal non trouvé : ") + j);
    return j;
}

QString verifierCompte(ConnexionTransaction& cx, const ContexteComptable& ctx, const QString& cle, const QString& defaut,
                       const QString& message)
{
    // Same approach for an account: the configured number, else the default. The message ends with
    // the number that was looked up, which helps to find the setting concerned.
    const QString n = ctx.valeurOu(cle, defaut);
    if (cx.executer(QStringLiteral("SELECT id FROM plans_comptables WHERE numero_compte = :n"), {{"n", n}}).lignes.isEmpty())
        throw ErreurMetier(message + n);
    return n;
}

QString compteTresorerie(ConnexionTransaction& cx, const ContexteComptable& ctx, const QString& mode)
{
    // Cash goes to the till account; the other accepted modes, mobile money included, go to the
    // bank account.
    return mode == u"espece"
               ? verifierCompte(cx, ctx, QStringLiteral("compte_caisse"), QStringLiteral("530000"), QStringLiteral("Compte trésorerie non trouvé : "))
               : verifierCompte(cx, ctx, QStringLiteral("compte_banque"), QStringLiteral("512000"), QStringLiteral("Compte trésorerie non trouvé : "));
}

// Records one payment of part on one delivery note, in the caller's transaction. The row bon must
// have been read under lock: the new paid total is computed from it and not read again, so a stale
// row would erase another payment.
qint64 enregistrerFournisseur(ConnexionTransaction& cx, const Ligne& bon, double part, const Contexte& c)
{
    const QString code = genererCodeReglement(cx, QStringLiteral("PAY"), QStringLiteral("paiements_fournisseurs"));
    // A note without a supplier is tolerated: the payment is stored with NULL and its label ends
    // with N° alone. enregistrerClient, in contrast, refuses a sale without a client.
    const std::optional<qint64> fournisseur = entierColonne(bon, u"fournisseur_id");
    const qint64 bonId = lireEntier(bon.valeur(u"id"));
    const qint64 id = cx.executer(QStringLiteral("INSERT INTO paiements_fournisseurs (code_societe, code_magasin, code, "
                                                 "fournisseur_id, bonlivraison_id, mode_paiement, reference, montant, "
                                                 "date_paiement, session_id, statut, user_id, created_at, updated_at) VALUES "
                                                 "(:cs, :cm, :c, :f, :b, :mo, :r, :m, :d, :s, 'valide', :u, NOW(), NOW())"),
                                  {{"cs", c.codes.codeSociete}, {"cm", c.codes.codeMagasin}, {"c", code}, {"f", ou(fournisseur)},
                                   {"b", bonId}, {"mo", c.mode}, {"r", ou(c.reference)}, {"m", part}, {"d", c.date},
                                   {"s", ou(c.session)}, {"u", c.auteur->id}})
                          .dernierIdInsere;
    // With 400 paid on a note of 1000, a part of 600 gives 1000: the note becomes 'paye' and
    // facturePaie '1'. A part of 100 gives 500: 'partiel', and facturePaie is left as it was.
    const double paye = arrondirCentimes(lireDecimal(bon.valeur(u"montant_paye")) + part);
    // Compared in cents, so that the tiny remainders of double arithmetic cannot leave a fully
    // paid note as 'partiel'.
    if (centimes(paye) >= centimes(lireDecimal(bon.valeur(u"montantTTC"))))
        cx.executer(QStringLiteral("UPDATE bonlivraisons SET montant_paye = :p, statut_paiement = 'paye', facturePaie = '1', "
                                   "updated_at = NOW() WHERE id = :id"),
                    {{"p", paye}, {"id", bonId}});
    else if (paye > 0)
        cx.executer(QStringLiteral("UPDATE bonlivraisons SET montant_paye = :p, statut_paiement = 'partiel', updated_at = NOW() "
                                   "WHERE id = :id"),
                    {{"p", paye}, {"id", bonId}});
    const ContexteComptable ctx = chargerContexteComptable(cx);
    // Entries already present for this payment end the work here, so the pair of lines is not
    // written twice.
    if (ctx.ecrituresExistent(cx, QStringLiteral("PaiementFournisseur"), id))
        return id;
    const QString journal = verifierJournal(cx, ctx);
    const QString tiers = verifierCompte(cx, ctx, QStringLiteral("compte_fournisseurs"), QStringLiteral("401000"),
                                         QStringLiteral("Compte fournisseurs non trouvé : "));
    const QString tresorerie = compteTresorerie(cx, ctx, c.mode);
    const QString piece = ctx.numeroPiece(cx, journal);
    QString nom;
    if (fournisseur) {
        const Lignes f = cx.executer(QStringLiteral("SELECT nom FROM fournisseurs WHERE idFour = :id"), {{"id", *fournisseur}}).lignes;
        nom = f.isEmpty() ? QString() : f.first().texte(u"nom");
    }
    // The label falls back on the supplier's number when no name was found.
    const QString libelle = QStringLiteral("Paiement fournisseur ") +
                            (nom.isEmpty() ? QStringLiteral("N°") + (fournisseur ? QString::number(*fournisseur) : QString()) : nom);
    const QString jour = c.date.left(10);
    // Ties both lines to the payment. annulerPaiementFournisseur passes the same type and id to
    // contrePasserEcritures, so the two texts must stay identical.
    const OptionsLigne o{.referenceType = QStringLiteral("PaiementFournisseur"), .referenceId = id};
    // Paying a supplier debits the supplier account, which lowers the debt, and credits till or
    // bank for the same amount. The credit line carries the same piece number followed by -C.
    ctx.ecrireLigne(cx, tiers, jour, journal, libelle, part, piece, QStringLiteral("debit"), *c.auteur, o);
    ctx.ecrireLigne(cx, tresorerie, jour, journal, libelle, part, piece + QStringLiteral("-C"), QStringLiteral("credit"), *c.auteur, o);
    return id;
}

// Customer side of enregistrerFournisseur, with the same need for a row read under lock, since the
// new paid total is computed from vente.
qint64 enregistrerClient(ConnexionTransaction& cx, const Ligne& vente, double part, const Contexte& c)
{
    const std::optional<qint64> client = entierColonne(vente, u"client_id");
    // Refused before a code is drawn or a row written, because the entry has to name a customer. A
    // global settlement cannot meet this case, as it selects its sales by client_id.
    if (!client)
        throw ErreurMetier(QStringLiteral("Cette vente n'a pas de client : le règlement ne peut pas être enregistré."));
    const QString code = genererCodeReglement(cx, QStringLiteral("REG"), QStringLiteral("paiements_clients"));
    const qint64 venteId = lireEntier(vente.valeur(u"id"));
    const qint64 id = cx.executer(QStringLiteral("INSERT INTO paiements_clients (code_societe, code_magasin, code, client_id, "
                                                 "vente_id, mode_paiement, reference, montant, date_paiement, session_id, "
                                                 "statut, user_id, created_at, updated_at) VALUES (:cs, :cm, :c, :cl, :v, :mo, "
                                                 ":r, :m, :d, :s, 'valide', :u, NOW(), NOW())"),
                                  {{"cs", c.codes.codeSociete}, {"cm", c.codes.codeMagasin}, {"c", code}, {"cl", *client},
                                   {"v", venteId}, {"mo", c.mode}, {"r", ou(c.reference)}, {"m", part}, {"d", c.date},
                                   {"s", ou(c.session)}, {"u", c.auteur->id}})
                          .dernierIdInsere;
    const double paye = arrondirCentimes(lireDecimal(vente.valeur(u"montant_paye")) + part);
    // With 300 already paid on a sale of 500, a part of 200 gives 'paye' and a part of 150 gives
    // 'partiel'. If the paid total is still not above zero, the sale keeps the status it had.
    const QString statut = centimes(paye) >= centimes(lireDecimal(vente.valeur(u"totalVente"))) ? QStringLiteral("paye")
                           : paye > 0 ? QStringLiteral("partiel")
                                      : vente.texte(u"statut_paiement");
    cx.executer(QStringLiteral("UPDATE ventes SET montant_paye = :p, statut_paiement = :s, updated_at = NOW() WHERE id = :id"),
                {{"p", paye}, {"s", statut}, {"id", venteId}});
    const ContexteComptable ctx = chargerContexteComptable(cx);
    if (ctx.ecrituresExistent(cx, QStringLiteral("PaiementClient"), id))
        return id;
    const QString journal = verifierJournal(cx, ctx);
    const QString piece = ctx.numeroPiece(cx, journal);
    const QString tiers = verifierCompte(cx, ctx, QStringLiteral("compte_clients"), QStringLiteral("411000"),
                                         QStringLiteral("Compte client non trouvé : "));
    const QString tresorerie = compteTresorerie(cx, ctx, c.mode);
    const Lignes cl = cx.executer(QStringLiteral("SELECT nom FROM clients WHERE id = :id"), {{"id", *client}}).lignes;
    const QString nom = cl.isEmpty() ? QString() : cl.first().texte(u"nom");
    QString libelle = QStringLiteral("Règlement client ") + (nom.isEmpty() ? QStringLiteral("N°") + QString::number(*client) : nom);
    // The invoice is named by its ticket number, or by the sale number when numTicket is NULL.
    libelle += QStringLiteral(" - Facture ") + vente.valeur(u"numTicket").value_or(vente.texte(u"numvente"));
    const QString jour = c.date.left(10);
    const OptionsLigne o{.referenceType = QStringLiteral("PaiementClient"), .referenceId = id};
    // The mirror of the supplier entry: till or bank is debited with the money coming in, and the
    // customer account is credited, which lowers what the customer owes.
    ctx.ecrireLigne(cx, tresorerie, jour, journal, libelle, part, piece, QStringLiteral("debit"), *c.auteur, o);
    ctx.ecrireLigne(cx, tiers, jour, journal, libelle, part, piece + QStringLiteral("-C"), QStringLiteral("credit"), *c.auteur, o);
    return id;
}

// What is still due on a document; total names its amount column, montantTTC or totalVente.
// Rounding clears the traces of the subtraction. The result is zero or less for a document that is
// fully paid, so callers compare it before using it.
double reste(const Ligne& l, QStringView total)
{
    return arrondirCentimes(lireDecimal(l.valeur(total)) - lireDecimal(l.valeur(u"montant_paye")));
}

// Called after the commit of a single settlement. It reads the stored payment again, so the audit
// shows what the database holds, with the columns of the side chosen by client.
void auditApres(BaseDonnees& base, bool client, qint64 id, const UtilisateurActuel& auteur, const QString& raison)
{
    // The payment is already committed, so an error while auditing is dropped: raised, it would
    // look like a failed payment and could lead to a second one.
    try {
        const Lignes l = base.requete(QStringLiteral("SELECT code, %1, montant, mode_paiement, reference FROM %2 WHERE id = :id")
                                          .arg(client ? QStringLiteral("client_id, vente_id") : QStringLiteral("fournisseur_id, bonlivraison_id"),
                                               client ? QStringLiteral("paiements_clients") : QStringLiteral("paiements_fournisseurs")),
                                      {{"id", id}});
        QVariantMap apres;
        // If the row can no longer be read, apres stays empty and the entry is still written, with
        // the id and the reason.
        if (!l.isEmpty())
            for (const QString& c : l.first().nomsColonnes())
                apres.insert(c, ou(l.first().valeur(c)));
        journaliserAudit(base, client ? QStringLiteral("paiement_client_enregistre") : QStringLiteral("paiement_fournisseur_enregistre"),
                         modulePaiements, auteur,
                         {.typeModele = client ? QStringLiteral("App\\Models\\PaiementClient") : QStringLiteral("App\\Models\\PaiementFournisseur"),
                          .idModele = id,
                          .apres = apres,
                          .motif = raison});
    } catch (...) {
    }
}

// The flag total picks the wording: what is due on the open documents together for a global
// settlement, the balance of one document otherwise.
QString texteDepassement(double montant, double plafond, bool total)
{
    return QStringLiteral("Le montant ") + formaterMontantMessage(montant) +
           (total ? QStringLiteral(" dépasse le total restant dû (") : QStringLiteral(" dépasse le reste à payer (")) +
           formaterMontantMessage(plafond) + QStringLiteral(").");
}

// The modes are passed in, so a page loads their list once and not again for each row.
LigneReglement ligneReglement(const Ligne& l, const QList<ModeReglement>& modes)
{
    LigneReglement r;
    r.id = lireEntier(l.valeur(u"id"));
    r.code = l.texte(u"code");
    // The joins may find no party or no document; a dash then takes the place of the missing text.
    r.tiers = l.valeur(u"tiers").value_or(QStringLiteral("—"));
    r.piece = l.valeur(u"piece").value_or(QStringLiteral("—"));
    const QString mode = l.texte(u"mode_paiement");
    // The raw code is the fallback: it stays when no listed mode matches, as for a mode
    // deactivated since the payment.
    r.mode = mode;
    // The first match wins, so the three built-in names take precedence over a row of
    // moyens_paiement with the same code.
    for (const ModeReglement& m : modes)
        if (m.code == mode) {
            r.mode = m.nom;
            break;
        }
    r.reference = l.valeur(u"reference");
    r.montant = lireDecimal(l.valeur(u"montant"));
    r.datePaiement = l.valeur(u"date_paiement");
    r.statut = l.texte(u"statut");
    r.utilisateur = l.valeur(u"uname");
    return r;
}

// Spreads `montant` over the open documents, oldest first, up to what each
// still owes in `total`; refuses a sum above what they owe in all. Gives the
// last payment's id and counts the documents touched.
template <class Enregistrer>
qint64 repartirGlobal(ConnexionTransaction& cx, const Lignes& documents, QStringView total, const SaisieReglement& saisie,
                      double montant, const UtilisateurActuel& auteur, int& touches, Enregistrer enregistrer)
{
    // The ceiling is the sum of the balances. Both callers read these rows with FOR UPDATE, so the
    // balances cannot change before the payments are written.
    double du = 0;
    for (const Ligne& d : documents)
        du += reste(d, total);
    du = arrondirCentimes(du);
    // Tested before the first insert. A sum equal to what is due passes and closes the documents.
    if (centimes(du) < centimes(montant))
        throw ErreurMetier(texteDepassement(montant, du, true));
    const Contexte c = preparer(cx, saisie, montant, auteur);
    // With balances of 300 and 500 and 600 paid, the first document takes 300 and the second
    // min(500, 300) = 300. Nothing remains, so a third document would not be reached: two
    // payments, and touches grows by 2.
    double restant = montant;
    qint64 id = 0;
    for (const Ligne& d : documents) {
        if (centimes(restant) <= 0)
            break;
        const double part = arrondirCentimes(std::min(reste(d, total), restant));
        // A document with a total of 0 can meet the open condition through a NULL montant_paye. It
        // is passed over, without an empty payment and without being counted.
        if (centimes(part) <= 0)
            continue;
        id = enregistrer(cx, d, part, c);
        // Rounded at each step, so no fraction of a cent builds up and the loop stops when the sum
        // is used up.
        restant = arrondirCentimes(restant - part);
        ++touches;
    }
    return id;
}

} // namespace

// Text of an amount for messages: 1234567.5 gives "1 234 567,50" and 1200 gives "1 200", since
// decimals of 00 are left out.
QString formaterMontantMessage(double montant)
{
    bool nul = false;
    const QString t = texteAbsoluArrondi(montant, 2, &nul);
    QString entier = t.section(u'.', 0, 0);
    const QString decimales = t.section(u'.', 1, 1);
    // Goes from right to left, so a space already inserted does not shift the positions still to
    // come: 1234567 gets one at 4, then one at 1.
    for (qsizetype i = entier.size() - 3; i > 0; i -= 3)
        entier.insert(i, u' ');
    // The sign is left out when the amount rounds to zero, so -0.001 is shown as 0.
    QString r = (montant < 0 && !nul ? QStringLiteral("-") : QString()) + entier;
    if (decimales != u"00")
        r += u',' + decimales;
    return r;
}

bool estModeCredit(const QString& mode)
{
    // The same three spellings as in conditionVenteOuverte. A spelling known to just one of the
    // two would be listed as owed and refused by reglerVente, or the reverse.
    return mode == u"Credit" || mode == u"Crédit" || mode == u"credit";
}

// ouvert: liste de choix des modes de règlement
QList<ModeReglement> ServicePaiements::listerModesPaiement()
{
    // These three are built in, so they stay available when moyens_paiement has no active row.
    // Active rows are appended without removing repeated codes; the searches by name in this code
    // stop at the first match.
    QList<ModeReglement> r{{QStringLiteral("espece"), QStringLiteral("Espèces")},
                           {QStringLiteral("cheque"), QStringLiteral("Chèque")},
                           {QStringLiteral("virement"), QStringLiteral("Virement")}};
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT code, nom FROM moyens_paiement WHERE actif = 1 ORDER BY ordre, nom")))
        r << ModeReglement{l.texte(u"code"), l.texte(u"nom")};
    return r;
}

QString ServicePaiements::libelleMode(const std::optional<QString>& code)
{
    // No code gives an empty text, and the database is not queried.
    if (!code || code->isEmpty())
        return QString();
    for (const ModeReglement& m : listerModesPaiement())
        if (m.code == *code)
            return m.nom;
    // A code missing from the list is shown with a capital first letter: "mobile_money" gives
    // "Mobile_money".
    return code->left(1).toUpper() + code->mid(1);
}

ResultatReglement ServicePaiements::payerBonLivraison(qint64 bonId, const SaisieReglement& saisie)
{
    const UtilisateurActuel u = exigerDroit(droitFournisseur);
    // Validated before the transaction opens, so a badly filled form does not hold a lock.
    const double montant = validerSaisie(*this, saisie);
    const qint64 id = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock makes two payments on the same note follow one another, and the second sees the
        // total left by the first. With 500 due and two payments of 300, the second is compared
        // with 200 and refused.
        const Lignes b = cx.executer(QStringLiteral("SELECT * FROM bonlivraisons WHERE id = :id FOR UPDATE"), {{"id", bonId}}).lignes;
        if (b.isEmpty())
            throw ErreurMetier(QStringLiteral("Le bon de livraison sélectionné est introuvable."));
        if (b.first().texte(u"statut") != u"valide")
            throw ErreurMetier(QStringLiteral("Seul un bon de livraison validé peut être réglé."));
        const double r = reste(b.first(), u"montantTTC");
        // Paying exactly the balance is allowed and closes the note. The test is made in cents,
        // like the one that later chooses the status.
        if (centimes(montant) > centimes(r))
            throw ErreurMetier(texteDepassement(montant, r, false));
        return enregistrerFournisseur(cx, b.first(), montant, preparer(cx, saisie, montant, u));
    });
    auditApres(base_, false, id, u, QStringLiteral("Bon de livraison #") + QString::number(bonId));
    return {QStringLiteral("Paiement de ") + formaterMontantMessage(montant) + QStringLiteral(" enregistré avec succès."), id};
}

ResultatReglement ServicePaiements::reglerVente(qint64 venteId, const SaisieReglement& saisie)
{
    const UtilisateurActuel u = exigerDroit(droitClient);
    const double montant = validerSaisie(*this, saisie);
    const qint64 id = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // A deleted sale is treated as unknown. The row is locked before its mode, status and
        // balance are read, so the checks below still hold when the payment is written.
        const Lignes v = cx.executer(QStringLiteral("SELECT * FROM ventes WHERE id = :id AND deleted_at IS NULL FOR UPDATE"),
                                     {{"id", venteId}})
                             .lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("La vente sélectionnée est introuvable."));
        if (!estModeCredit(v.first().texte(u"modePaiement")))
            throw ErreurMetier(QStringLiteral("Cette vente n'est pas une vente à crédit."));
        if (v.first().texte(u"statut") != u"valide")
            throw ErreurMetier(QStringLiteral("Seule une vente validée peut être réglée."));
        // The balance comes from the locked row, the same one that enregistrerClient uses to
        // compute the new paid total.
        const double r = reste(v.first(), u"totalVente");
        if (centimes(montant) > centimes(r))
            throw ErreurMetier(texteDepassement(montant, r, false));
        return enregistrerClient(cx, v.first(), montant, preparer(cx, saisie, montant, u));
    });
    auditApres(base_, true, id, u, QStringLiteral("Vente #") + QString::number(venteId));
    return {QStringLiteral("Paiement de ") + formaterMontantMessage(montant) + QStringLiteral(" enregistré avec succès."), id};
}

ResultatReglement ServicePaiements::payerFournisseurGlobal(std::optional<qint64> fournisseurId, const SaisieReglement& saisie)
{
    const UtilisateurActuel u = exigerDroit(droitFournisseur);
    if (!fournisseurId)
        throw ErreurMetier(QStringLiteral("Le fournisseur est requis."));
    const double montant = validerSaisie(*this, saisie);
    int touches = 0;
    const qint64 dernier = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The block may run again after a rollback; without this reset, the second run would add
        // its documents to the count of the first.
        touches = 0;
        if (cx.executer(QStringLiteral("SELECT idFour FROM fournisseurs WHERE idFour = :id"), {{"id", *fournisseurId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Le fournisseur sélectionné est introuvable."));
        // Oldest validation first, the order in which repartirGlobal settles them; the id decides
        // between equal dates. FOR UPDATE holds the whole list until the commit.
        const Lignes bons = cx.executer(QStringLiteral("SELECT * FROM bonlivraisons b WHERE b.fournisseur_id = :f AND ") +
                                            conditionBonOuvert + QStringLiteral(" ORDER BY b.dateValidation, b.id FOR UPDATE"),
                                        {{"f", *fournisseurId}})
                                .lignes;
        if (bons.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune dette en cours pour ce fournisseur."));
        // Both sides share the distribution: the column name says where the total is read, and the
        // function passed last records one payment.
        return repartirGlobal(cx, bons, u"montantTTC", saisie, montant, u, touches, enregistrerFournisseur);
    });
    // One audit entry stands for the whole settlement, with the number of notes touched; the
    // individual payments get none of their own.
    journaliserAudit(base_, QStringLiteral("paiement_global_fournisseur_enregistre"), modulePaiements, u,
                     {.apres = {{"fournisseur_id", *fournisseurId}, {"montant", montant}, {"bl_touches", touches}, {"mode_paiement", saisie.mode}}});
    return {QStringLiteral("Paiement global de ") + formaterMontantMessage(montant) + QStringLiteral(" enregistré avec succès (") +
                QString::number(touches) + QStringLiteral(" BL touché(s))."),
            dernier};
}

ResultatReglement ServicePaiements::reglerClientGlobal(std::optional<qint64> clientId, const SaisieReglement& saisie)
{
    const UtilisateurActuel u = exigerDroit(droitClient);
    if (!clientId)
        throw ErreurMetier(QStringLiteral("Le client est requis."));
    const double montant = validerSaisie(*this, saisie);
    int touches = 0;
    const qint64 dernier = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Reset for the same reason as in payerFournisseurGlobal: a second run must count from
        // zero.
        touches = 0;
        if (cx.executer(QStringLiteral("SELECT id FROM clients WHERE id = :id"), {{"id", *clientId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Le client sélectionné est introuvable."));
        // The condition already excludes deleted, unvalidated and fully paid sales, so none of
        // them is tested again before the distribution.
        const Lignes ventes = cx.executer(QStringLiteral("SELECT * FROM ventes v WHERE v.client_id = :c AND ") + conditionVenteOuverte +
                                              QStringLiteral(" ORDER BY v.dateValidation, v.id FOR UPDATE"),
                                          {{"c", *clientId}})
                                  .lignes;
        if (ventes.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune créance en cours pour ce client."));
        return repartirGlobal(cx, ventes, u"totalVente", saisie, montant, u, touches, enregistrerClient);
    });
    // The entry points at the last payment created. factures_touchees also gives the number of
    // payments, since each document touched receives one.
    journaliserAudit(base_, QStringLiteral("paiement_global_client_enregistre"), modulePaiements, u,
                     {.typeModele = QStringLiteral("App\\Models\\PaiementClient"),
                      .idModele = dernier,
                      .apres = {{"client_id", *clientId}, {"montant", montant}, {"factures_touchees", touches}, {"mode_paiement", saisie.mode}}});
    return {QStringLiteral("Paiement global de ") + formaterMontantMessage(montant) + QStringLiteral(" enregistré avec succès (") +
                QString::number(touches) + QStringLiteral(" facture(s) touchée(s))."),
            dernier};
}

PageReglements ServicePaiements::listerReglements(bool estClient, const std::optional<QString>& du,
                                                  const std::optional<QString>& au, const std::optional<QString>& mode,
                                                  int page, int taille)
{
    exigerDroit(droitPage);
    // Cancelled and deleted payments stay out of both the rows and the sum. A filter adds its
    // condition and its bound value together, so the text and the map stay in step.
    QStringList conditions{QStringLiteral("p.deleted_at IS NULL"), QStringLiteral("p.statut = 'valide'")};
    QVariantMap p;
    if (du && !du->isEmpty()) {
        conditions << QStringLiteral("DATE(p.date_paiement) >= :du");
        p.insert(QStringLiteral("du"), *du);
    }
    if (au && !au->isEmpty()) {
        // DATE() drops the stored time, so the last day counts in full. Without it, a payment made
        // at 15:00 on that day would be later than the bound, read as midnight, and would be left
        // out.
        conditions << QStringLiteral("DATE(p.date_paiement) <= :au");
        p.insert(QStringLiteral("au"), *au);
    }
    if (mode && !mode->isEmpty()) {
        conditions << QStringLiteral("p.mode_paiement = :mode");
        p.insert(QStringLiteral("mode"), *mode);
    }
    // The tables differ from one side to the other, but the payments keep the alias p and the
    // users u, so the conditions and the shared columns work for both.
    const QString from = estClient ? QStringLiteral("FROM paiements_clients p LEFT JOIN clients c ON c.id = p.client_id LEFT "
                                                    "JOIN ventes v ON v.id = p.vente_id LEFT JOIN users u ON u.id = p.user_id")
                                   : QStringLiteral("FROM paiements_fournisseurs p LEFT JOIN fournisseurs f ON f.idFour = "
                                                    "p.fournisseur_id LEFT JOIN bonlivraisons b ON b.id = p.bonlivraison_id "
                                                    "LEFT JOIN users u ON u.id = p.user_id");
    const QString where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    PageReglements r;
    // Sum and count cover the whole selection, not the page shown. An aggregate without GROUP BY
    // returns one row even on an empty selection, so the first row is read without a test, and
    // COALESCE turns its NULL sum into 0.
    const Lignes t = base_.requete(QStringLiteral("SELECT COALESCE(SUM(p.montant), 0) AS t, COUNT(*) AS n ") + from + where, p);
    r.somme = lireDecimal(t.first().valeur(u"t"));
    r.total = lireEntier(t.first().valeur(u"n"));
    const QList<ModeReglement> modes = listerModesPaiement();
    // A size below 1 becomes 1. The offset is computed in 64 bits, so a large page number does not
    // overflow; page 3 with a size of 20 skips 60 rows.
    taille = std::max(1, taille);
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT p.*, u.name AS uname, ") +
                                            (estClient ? QStringLiteral("c.nom AS tiers, COALESCE(v.numvente, v.numTicket) AS piece ")
                                                       : QStringLiteral("f.nom AS tiers, b.numbl AS piece ")) +
                                            from + where +
                                            QStringLiteral(" ORDER BY p.date_paiement DESC, p.id DESC LIMIT %1 OFFSET %2")
                                                .arg(taille)
                                                .arg(qint64(std::max(0, page)) * taille),
                                        p))
        r.reglements << ligneReglement(l, modes);
    return r;
}

QString ServicePaiements::annulerPaiementClient(qint64 paiementId)
{
    const UtilisateurActuel u = exigerDroit(droitClient);
    double montant = 0;
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked, then tested: of two cancellations of the same payment, the second sees 'annule'
        // and stops, so the sale's paid total is lowered once.
        const Lignes p = cx.executer(QStringLiteral("SELECT * FROM paiements_clients WHERE id = :id AND deleted_at IS NULL FOR UPDATE"),
                                     {{"id", paiementId}})
                             .lignes;
        if (p.isEmpty())
            throw ErreurMetier(QStringLiteral("Paiement introuvable."));
        if (p.first().texte(u"statut") == u"annule")
            throw ErreurMetier(QStringLiteral("Ce paiement est déjà annulé."));
        // Kept outside the block for the audit entry written after the commit.
        montant = lireDecimal(p.first().valeur(u"montant"));
        // Comes before the sale is touched. If cash has to go back and no open session can take
        // it, the exception ends the cancellation and nothing is changed.
        rendreParSessionOuverte(cx, u, QStringLiteral("paiements_clients"), p.first());
        // A payment without a sale, or whose sale has been deleted, is still cancelled; there is
        // just no paid total to correct.
        if (const auto venteId = entierColonne(p.first(), u"vente_id")) {
            const Lignes v = cx.executer(QStringLiteral("SELECT * FROM ventes WHERE id = :id AND deleted_at IS NULL FOR UPDATE"),
                                         {{"id", *venteId}})
                                 .lignes;
            if (!v.isEmpty()) {
                // Held at zero or above: 1000 paid less 400 gives 600, while 100 paid less 400
                // gives 0 and not -300.
                const double paye = std::max(0.0, arrondirCentimes(lireDecimal(v.first().valeur(u"montant_paye")) - montant));
                // With a total of 1000, 600 left gives 'partiel'; 'paye' remains possible if more
                // than the total had been paid. At zero the sale goes back to 'credit' for a
                // credit mode, else to 'non_paye'.
                const QString statut = paye > 0 ? (centimes(paye) >= centimes(lireDecimal(v.first().valeur(u"totalVente")))
                                                       ? QStringLiteral("paye")
                                                       : QStringLiteral("partiel"))
                                       : estModeCredit(v.first().texte(u"modePaiement")) ? QStringLiteral("credit")
                                                                                         : QStringLiteral("non_paye");
                cx.executer(QStringLiteral("UPDATE ventes SET montant_paye = :p, statut_paiement = :s, updated_at = NOW() WHERE id = :id"),
                            {{"p", paye}, {"s", statut}, {"id", *venteId}});
            }
        }
        // The row is kept and marked, so its code still counts in genererCodeReglement and its
        // receipt can still be loaded.
        cx.executer(QStringLiteral("UPDATE paiements_clients SET statut = 'annule', updated_at = NOW() WHERE id = :id"), {{"id", paiementId}});
        // The reference type and the id are those written by enregistrerClient. In the same
        // transaction, a failed reversal leaves the payment valid.
        contrePasserEcritures(cx, QStringLiteral("Annulation paiement ") + p.first().texte(u"code"), paiementId,
                              QStringLiteral("PaiementClient"), u);
    });
    journaliserAudit(base_, QStringLiteral("paiement_client_annule"), modulePaiements, u,
                     {.typeModele = QStringLiteral("App\\Models\\PaiementClient"),
                      .idModele = paiementId,
                      .avant = {{"statut", "valide"}, {"montant", montant}},
                      .apres = {{"statut", "annule"}}});
    return QStringLiteral("Paiement annulé avec succès.");
}

QString ServicePaiements::annulerPaiementFournisseur(qint64 paiementId)
{
    const UtilisateurActuel u = exigerDroit(droitFournisseur);
    double montant = 0;
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Same sequence as annulerPaiementClient: lock, refuse a second cancellation, deal with
        // the till session, correct the document, mark the payment, reverse the postings.
        const Lignes p = cx.executer(QStringLiteral("SELECT * FROM paiements_fournisseurs WHERE id = :id AND deleted_at IS NULL "
                                                    "FOR UPDATE"),
                                     {{"id", paiementId}})
                             .lignes;
        if (p.isEmpty())
            throw ErreurMetier(QStringLiteral("Paiement introuvable."));
        if (p.first().texte(u"statut") == u"annule")
            throw ErreurMetier(QStringLiteral("Ce paiement est déjà annulé."));
        montant = lireDecimal(p.first().valeur(u"montant"));
        // The table name goes into the UPDATE statements of the helper, so it must be the table
        // the locked row came from.
        rendreParSessionOuverte(cx, u, QStringLiteral("paiements_fournisseurs"), p.first());
        if (const auto bonId = entierColonne(p.first(), u"bonlivraison_id")) {
            const Lignes b = cx.executer(QStringLiteral("SELECT * FROM bonlivraisons WHERE id = :id FOR UPDATE"), {{"id", *bonId}}).lignes;
            if (!b.isEmpty()) {
                // On a note of 1000 fully paid, cancelling 400 leaves 600; a result below zero is
                // brought back to 0.
                const double paye = std::max(0.0, arrondirCentimes(lireDecimal(b.first().valeur(u"montant_paye")) - montant));
                // Three outcomes, decided in cents: nothing paid any more, still paid in full, or
                // paid in part. The first and the last set facturePaie back to '0'; the middle one
                // leaves it alone, as the note remains settled.
                if (centimes(paye) == 0)
                    cx.executer(QStringLiteral("UPDATE bonlivraisons SET montant_paye = :p, statut_paiement = 'non_paye', "
                                               "facturePaie = '0', updated_at = NOW() WHERE id = :id"),
                                {{"p", paye}, {"id", *bonId}});
                else if (centimes(paye) >= centimes(lireDecimal(b.first().valeur(u"montantTTC"))))
                    cx.executer(QStringLiteral("UPDATE bonlivraisons SET montant_paye = :p, statut_paiement = 'paye', updated_at = "
                                               "NOW() WHERE id = :id"),
                                {{"p", paye}, {"id", *bonId}});
                else
                    cx.executer(QStringLiteral("UPDATE bonlivraisons SET montant_paye = :p, statut_paiement = 'partiel', "
                                               "facturePaie = '0', updated_at = NOW() WHERE id = :id"),
                                {{"p", paye}, {"id", *bonId}});
            }
        }
        cx.executer(QStringLiteral("UPDATE paiements_fournisseurs SET statut = 'annule', updated_at = NOW() WHERE id = :id"),
                    {{"id", paiementId}});
        // Must use the reference type given by enregistrerFournisseur, or the reversal would not
        // be asked for the lines of this payment.
        contrePasserEcritures(cx, QStringLiteral("Annulation paiement ") + p.first().texte(u"code"), paiementId,
                              QStringLiteral("PaiementFournisseur"), u);
    });
    journaliserAudit(base_, QStringLiteral("paiement_fournisseur_annule"), modulePaiements, u,
                     {.typeModele = QStringLiteral("App\\Models\\PaiementFournisseur"),
                      .idModele = paiementId,
                      .avant = {{"statut", "valide"}, {"montant", montant}},
                      .apres = {{"statut", "annule"}}});
    return QStringLiteral("Paiement annulé avec succès.");
}

SyntheseCreancesDettes ServicePaiements::chargerSynthese()
{
    exigerDroit(droitPage);
    // Runs a query that returns its sum in a column named t; no row gives 0.
    auto total = [&](const QString& sql) {
        const Lignes l = base_.requete(sql);
        return l.isEmpty() ? 0.0 : lireDecimal(l.first().valeur(u"t"));
    };
    SyntheseCreancesDettes s;
    // Sales belong to the till: while its tables are missing, nobody owes anything on them.
    s.creances = siTableAbsente(0.0, [&] {
        return total(QStringLiteral("SELECT COALESCE(SUM(v.totalVente - COALESCE(v.montant_paye, 0)), 0) AS t FROM ventes v WHERE ") +
                     conditionVenteOuverte);
    });
    // COALESCE counts a NULL paid amount as 0. Without it the difference would be NULL and SUM
    // would skip the note, though the whole of it is owed.
    s.dettes = total(QStringLiteral("SELECT COALESCE(SUM(b.montantTTC - COALESCE(b.montant_paye, 0)), 0) AS t FROM bonlivraisons b WHERE ") +
                     conditionBonOuvert);
    // Month and year are tested together, as the month alone would bring in the same month of
    // other years. The current month follows the database's clock.
    const QString mois = QStringLiteral(" WHERE deleted_at IS NULL AND statut = 'valide' AND MONTH(date_paiement) = "
                                        "MONTH(CURDATE()) AND YEAR(date_paiement) = YEAR(CURDATE())");
    s.encaissementsMois = total(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS t FROM paiements_clients") + mois);
    s.decaissementsMois = total(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS t FROM paiements_fournisseurs") + mois);
    // Page 0 with a size of 5 gives the five latest payments. The call is guarded like the
    // receivables because the customer query joins ventes.
    s.derniersEncaissements = siTableAbsente(QList<LigneReglement>(), [&] {
        return listerReglements(true, std::nullopt, std::nullopt, std::nullopt, 0, 5).reglements;
    });
    s.derniersDecaissements = listerReglements(false, std::nullopt, std::nullopt, std::nullopt, 0, 5).reglements;
    return s;
}

namespace {

// The SQL text and its values travel together: a query built with where must be given p, or its
// placeholders stay unbound.
struct Conditions {
    QString where;
    QVariantMap p;
};

// Starts from the open-document condition and adds the filters that are set. The caller's FROM
// must name the documents v or b and, for a search, the customers c or the suppliers f.
Conditions conditionsImpayes(const FiltreImpayes& f, bool client)
{
    Conditions c;
    QStringList l{client ? conditionVenteOuverte : conditionBonOuvert};
    // Alias of the document table, put into the conditions that are the same on both sides.
    const QString a = client ? QStringLiteral("v") : QStringLiteral("b");
    if (f.tiersId) {
        l << a + (client ? QStringLiteral(".client_id = :t") : QStringLiteral(".fournisseur_id = :t"));
        c.p.insert(QStringLiteral("t"), *f.tiersId);
    }
    if (f.du) {
        // The period applies to the validation date of the document, not to its payments, and
        // includes both end days.
        l << QStringLiteral("DATE(%1.dateValidation) >= :du").arg(a);
        c.p.insert(QStringLiteral("du"), *f.du);
    }
    if (f.au) {
        l << QStringLiteral("DATE(%1.dateValidation) <= :au").arg(a);
        c.p.insert(QStringLiteral("au"), *f.au);
    }
    // A search made of spaces is ignored. Otherwise one text is looked for in the document number,
    // the party's name and its phone or contact, and one match is enough.
    if (!f.recherche.trimmed().isEmpty()) {
        l << (client ? QStringLiteral("(v.numTicket LIKE :q OR c.nom LIKE :q OR c.telephone LIKE :q)")
                     : QStringLiteral("(b.numbl LIKE :q OR f.nom LIKE :q OR f.contact LIKE :q)"));
        c.p.insert(QStringLiteral("q"), motifContient(f.recherche.trimmed()));
    }
    c.where = QStringLiteral(" WHERE ") + l.join(QStringLiteral(" AND "));
    return c;
}

} // namespace

PageImpayes ServicePaiements::listerCreancesClients(const FiltreImpayes& f)
{
    exigerDroit(droitPage);
    const Conditions c = conditionsImpayes(f, true);
    const QString from = QStringLiteral(" FROM ventes v LEFT JOIN clients c ON c.id = v.client_id");
    PageImpayes r;
    // COUNT(DISTINCT) skips NULL, so MAX(v.client_id IS NULL) adds 1 when there are anonymous
    // sales: client ids 3, 3, 8 and NULL give 2 + 1 = 3 groups.
    const Lignes t = base_.requete(QStringLiteral("SELECT COALESCE(SUM(v.totalVente - COALESCE(v.montant_paye, 0)), 0) AS t, "
                                                  "COUNT(*) AS n, COUNT(DISTINCT v.client_id) + MAX(v.client_id IS NULL) AS g") +
                                       from + c.where,
                                   c.p);
    r.resteTotal = lireDecimal(t.first().valeur(u"t"));
    r.nombreDocuments = lireEntier(t.first().valeur(u"n"));
    r.nombreGroupes = lireEntier(t.first().valeur(u"g"));
    // Pages count customers, not sales: 20 groups, largest balance first, with the id to keep
    // equal balances in a stable order. GROUP BY gathers the anonymous sales into one group.
    const Lignes groupes = base_.requete(QStringLiteral("SELECT v.client_id, SUM(v.totalVente) AS total, "
                                                        "SUM(COALESCE(v.montant_paye, 0)) AS paye") +
                                             from + c.where +
                                             QStringLiteral(" GROUP BY v.client_id ORDER BY SUM(v.totalVente) - "
                                                            "SUM(COALESCE(v.montant_paye, 0)) DESC, v.client_id LIMIT 20 OFFSET %1")
                                                 .arg(qint64(std::max(0, f.page)) * 20),
                                         c.p);
    // Leaves before the detail query, whose filter would be an empty pair of brackets, hence
    // invalid SQL. The totals already read are still returned, as on a page beyond the last.
    if (groupes.isEmpty())
        return r;
    QStringList ids;
    bool sansClient = false;
    for (const Ligne& g : groupes) {
        GroupeImpayes gi;
        gi.tiersId = entierColonne(g, u"client_id");
        // Provisional name: the detail loop replaces it when a sale brings the customer's own
        // name, and it stays for sales without a client.
        gi.nom = QStringLiteral("Client anonyme");
        gi.total = lireDecimal(g.valeur(u"total"));
        gi.paye = lireDecimal(g.valeur(u"paye"));
        if (gi.tiersId)
            ids << QString::number(*gi.tiersId);
        else
            sansClient = true;
        r.groupes << gi;
    }
    // IN does not match NULL, so the anonymous group needs its own IS NULL test. The two are
    // joined by OR inside brackets, which keeps the other conditions in force for both.
    QStringList filtre;
    if (!ids.isEmpty())
        filtre << QStringLiteral("v.client_id IN (%1)").arg(ids.join(u',')); // integers read from the database
    if (sansClient)
        filtre << QStringLiteral("v.client_id IS NULL");
    // One query fetches the sales of the whole page instead of one per customer. The same filters
    // apply again, so the documents listed are those counted in the group totals.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT v.id, v.numvente, v.numTicket, v.dateValidation, v.totalVente, "
                                                       "v.montant_paye, v.client_id, c.nom, c.telephone") +
                                            from + c.where + QStringLiteral(" AND (") + filtre.join(QStringLiteral(" OR ")) +
                                            QStringLiteral(") ORDER BY v.dateValidation DESC, v.id DESC"),
                                        c.p)) {
        const std::optional<qint64> client = entierColonne(l, u"client_id");
        // Two empty optionals compare equal, which sends the anonymous sales to the group without
        // an id. A page has at most 20 groups, so the scan stays short.
        for (GroupeImpayes& g : r.groupes)
            if (g.tiersId == client) {
                if (client && !l.estNul(u"nom"))
                    g.nom = l.texte(u"nom");
                g.contact = l.valeur(u"telephone");
                g.documents << DocumentImpaye{lireEntier(l.valeur(u"id")),
                                              l.valeur(u"numTicket").value_or(l.texte(u"numvente")),
                                              l.texte(u"dateValidation"), lireDecimal(l.valeur(u"totalVente")),
                                              lireDecimal(l.valeur(u"montant_paye"))};
            }
    }
    return r;
}

PageImpayes ServicePaiements::listerDettesFournisseurs(const FiltreImpayes& f)
{
    exigerDroit(droitPage);
    const Conditions c = conditionsImpayes(f, false);
    PageImpayes r;
    QList<GroupeImpayes> groupes;
    // Unlike the customer list, the whole selection is read and grouped in memory; sorting and
    // paging come afterwards. Documents enter their group newest first, in the order of the query.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT b.id, b.numbl, b.codeBL, b.dateValidation, b.montantTTC, "
                                                       "b.montant_paye, b.fournisseur_id, f.nom, f.contact FROM bonlivraisons b "
                                                       "LEFT JOIN fournisseurs f ON f.idFour = b.fournisseur_id") +
                                            c.where + QStringLiteral(" ORDER BY b.dateValidation DESC, b.id DESC"),
                                        c.p)) {
        // This f hides the filter parameter inside the loop. Notes without a supplier have an
        // empty id and end up in one group together.
        const std::optional<qint64> f = entierColonne(l, u"fournisseur_id");
        auto it = std::find_if(groupes.begin(), groupes.end(), [&](const GroupeImpayes& g) { return g.tiersId == f; });
        if (it == groupes.end()) {
            GroupeImpayes g;
            g.tiersId = f;
            g.nom = l.valeur(u"nom").value_or(QStringLiteral("Fournisseur inconnu"));
            g.contact = l.valeur(u"contact");
            groupes << g;
            // Appending can move the list in memory and invalidate the old iterator, so it is
            // taken again on the group just added.
            it = groupes.end() - 1;
        }
        const double total = lireDecimal(l.valeur(u"montantTTC"));
        const double paye = lireDecimal(l.valeur(u"montant_paye"));
        it->total += total;
        it->paye += paye;
        QString numero = l.texte(u"numbl");
        // A note with an empty numbl is shown under its codeBL.
        if (numero.isEmpty())
            numero = l.texte(u"codeBL");
        it->documents << DocumentImpaye{lireEntier(l.valeur(u"id")), numero, l.texte(u"dateValidation"), total, paye};
        // The overall total is summed from the notes as they are read, so it covers the groups of
        // the other pages too.
        r.resteTotal += total - paye;
        ++r.nombreDocuments;
    }
    // By what is still due, then in reading order (positions sorted: no group is moved while sorting).
    QList<qsizetype> ordre(groupes.size());
    std::iota(ordre.begin(), ordre.end(), qsizetype(0));
    // Hides the function of the same name and takes a position in groupes. A negative balance
    // counts as 0 for the order.
    const auto reste = [&](qsizetype i) { return std::max(0.0, groupes[i].total - groupes[i].paye); };
    // Balances of 200, 500 and 200 give the positions 1, 0, 2. Comparing positions settles ties,
    // since std::sort does not promise to keep equal elements in order.
    std::sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) { return reste(a) != reste(b) ? reste(a) > reste(b) : a < b; });
    QList<GroupeImpayes> tries;
    tries.reserve(groupes.size());
    for (const qsizetype i : ordre)
        tries << groupes[i];
    groupes = std::move(tries);
    // Rounded once at the end, to clear the small errors built up by adding doubles.
    r.resteTotal = arrondirCentimes(r.resteTotal);
    r.nombreGroupes = groupes.size();
    // The cut comes after the sort, so page 0 holds the 20 largest debts. A page past the end
    // gives an empty list, while the totals still describe the whole selection.
    r.groupes = groupes.mid(qsizetype(std::max(0, f.page)) * 20, 20);
    return r;
}

QList<QPair<qint64, QString>> ServicePaiements::chargerChoixTiers(bool estClient)
{
    exigerDroit(droitPage);
    QList<QPair<qint64, QString>> r;
    // The customer list stops at the 1000 most recently created; suppliers are those with the
    // status 'ac', by name. idFour is renamed id so that the loop reads both results alike.
    const Lignes l = estClient ? base_.requete(QStringLiteral("SELECT id, nom FROM clients ORDER BY created_at DESC, id DESC LIMIT 1000"))
                               : base_.requete(QStringLiteral("SELECT idFour AS id, nom FROM fournisseurs WHERE statut = 'ac' ORDER BY nom"));
    for (const Ligne& x : l)
        r << qMakePair(lireEntier(x.valeur(u"id")), x.texte(u"nom"));
    return r;
}

RecuReglement ServicePaiements::chargerRecu(bool estClient, qint64 paiementId)
{
    exigerDroit(droitPage);
    // Both queries return the same column names, so the code below serves both sides. They exclude
    // deleted payments but not cancelled ones: a cancelled payment still has its receipt, with
    // estAnnule set.
    const QString sql =
        estClient ? QStringLiteral("SELECT p.*, c.nom AS tiers, c.telephone AS contact, COALESCE(v.numvente, v.numTicket) AS "
                                   "piece, v.totalVente AS total, v.montant_paye AS deja, u.name AS uname FROM paiements_clients "
                                   "p LEFT JOIN clients c ON c.id = p.client_id LEFT JOIN ventes v ON v.id = p.vente_id LEFT "
                                   "JOIN users u ON u.id = p.user_id WHERE p.id = :id AND p.deleted_at IS NULL")
                  : QStringLiteral("SELECT p.*, f.nom AS tiers, f.contact AS contact, b.numbl AS piece, b.montantTTC AS total, "
                                   "b.montant_paye AS deja, u.name AS uname FROM paiements_fournisseurs p LEFT JOIN "
                                   "fournisseurs f ON f.idFour = p.fournisseur_id LEFT JOIN bonlivraisons b ON b.id = "
                                   "p.bonlivraison_id LEFT JOIN users u ON u.id = p.user_id WHERE p.id = :id AND p.deleted_at IS NULL");
    const Lignes l = base_.requete(sql, {{"id", paiementId}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Paiement introuvable."));
    const Ligne& x = l.first();
    RecuReglement r;
    r.code = x.texte(u"code");
    r.tiers = x.valeur(u"tiers").value_or(QStringLiteral("-"));
    r.contact = x.valeur(u"contact");
    r.piece = x.valeur(u"piece").value_or(QStringLiteral("-"));
    r.montant = lireDecimal(x.valeur(u"montant"));
    r.mode = libelleMode(x.valeur(u"mode_paiement"));
    r.reference = x.valeur(u"reference");
    // The stored text must match this format down to the seconds; otherwise the receipt shows a
    // dash instead of a date.
    const QDateTime d = QDateTime::fromString(x.texte(u"date_paiement"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.date = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("-");
    r.total = lireDecimal(x.valeur(u"total"));
    // This is the document's paid total when the receipt is loaded, later payments included, not
    // the total at the time of this payment.
    r.paye = lireDecimal(x.valeur(u"deja"));
    r.utilisateur = x.valeur(u"uname");
    r.estClient = estClient;
    r.estAnnule = x.texte(u"statut") == u"annule";
    return r;
}
