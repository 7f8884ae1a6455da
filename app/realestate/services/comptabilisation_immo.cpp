/*
 * Turns real-estate money events into debit and credit lines. The posting routines drop amounts
 * that come to nothing, then call ouvrirPiece, which locks the journal's numbering, refuses a
 * document that already has entries and draws the piece number. The routine then sets the label
 * and writes its lines through Piece::ligne. They run in the transaction they are given, so
 * undoing a half-written piece after an exception is up to whoever opened it. posterOuNote opens
 * such a transaction and turns a failure into text.
 */
#include "realestate/services/comptabilisation_immo.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"

namespace {

const QString debit = QStringLiteral("debit");
const QString credit = QStringLiteral("credit");

// What the lines of one piece have in common. It keeps references to the context, the connection
// and the author, so it must not outlive the routine that opened it. ouvrirPiece fills the fields
// by position: keep their order.
struct Piece {
    const ContexteComptable& ctx;
    ConnexionTransaction& cx;
    QString date, journal, libelle, numero;
    const UtilisateurActuel& auteur;
    OptionsLigne ref;

    void ligne(const QString& compte, double montant, const QString& sens) const
    {
        ctx.ecrireLigne(cx, compte, date, journal, libelle, montant, numero, sens, auteur, ref);
    }
};

// Gives nullopt when entries exist for this referenceType and referenceId; the number is drawn
// after that test, so a repeated posting uses none up. The label is left empty, and the caller
// must set it before its first call to ligne.
std::optional<Piece> ouvrirPiece(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& referenceType,
                                 qint64 referenceId, const QString& cleJournal, const QString& journalDefaut, const QString& date,
                                 const UtilisateurActuel& auteur)
{
    const QString journal = ctx.valeurOu(cleJournal, journalDefaut);
    // The journal's counter first, which every posting writes: two postings of one document, on any node, conflict
    // there, and the "already posted" read below comes after the other's commit.
    ctx.verrouillerNumerotation(cx, journal);
    if (ctx.ecrituresExistent(cx, referenceType, referenceId))
        return std::nullopt;
    return Piece{ctx, cx, date, journal, QString(), ctx.numeroPiece(cx, journal), auteur,
                 OptionsLigne{.referenceType = referenceType, .referenceId = referenceId}};
}

QString compte(const ContexteComptable& ctx, const char* cle, const char* defaut)
{
    return ctx.valeurOu(QString::fromLatin1(cle), QString::fromLatin1(defaut));
}

} // namespace

// Debits the treasury account of the payment mode and credits an account chosen by nature. With
// the default accounts, a "caution" of 500 credits 165000 with 500, an "avance" 419000, a
// "paiement" or "acompte" 706000.
std::optional<QString> comptabiliserEncaissementImmo(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& date,
                                                     const QString& mode, qint64 paiementId, const QString& nature,
                                                     double montant, const UtilisateurActuel& auteur)
{
    QString produit;
    if (nature == u"caution")
        produit = compte(ctx, "compte_cautions", "165000");
    else if (nature == u"avance")
        produit = compte(ctx, "compte_avances_clients", "419000");
    else if (nature == u"paiement" || nature == u"acompte")
        produit = compte(ctx, "compte_loyers", "706000");
    // Another nature leaves produit empty and is not posted. Testing here, before ouvrirPiece,
    // keeps a skipped event from locking the journal or drawing a number.
    if (produit.isEmpty() || centimes(montant) <= 0)
        return std::nullopt;
    auto p = ouvrirPiece(ctx, cx, QStringLiteral("ImPaiement"), paiementId, QStringLiteral("compta_journal_caisse"),
                         QStringLiteral("CA"), date, auteur);
    if (!p)
        return std::nullopt;
    p->libelle = QStringLiteral("Encaissement Immobilier #%1 (%2)").arg(paiementId).arg(nature);
    p->ligne(ctx.compteTresoreriePourMode(mode), montant, debit);
    p->ligne(produit, montant, credit);
    return p->numero;
}

// Reverses a collection, with one debit and credit pair per share. A deposit share of 300 and a
// rent share of 200 give 165000 debited 300, 706000 debited 200 and the treasury account credited
// 300, then 200.
std::optional<QString> comptabiliserRemboursementImmo(const ContexteComptable& ctx, ConnexionTransaction& cx,
                                                      const QString& date, const QString& mode, qint64 paiementId,
                                                      const UtilisateurActuel& auteur, double partCaution, double partLoyer)
{
    const double caution = arrondirCentimes(partCaution);
    const double loyer = arrondirCentimes(partLoyer);
    // Tested after rounding, so a share that rounds to zero counts as absent; one share alone is
    // enough to post.
    if (!(caution > 0) && !(loyer > 0))
        return std::nullopt;
    // Same reference type as a collection: a payment row gets one piece, whichever of the two
    // routines reaches it first.
    auto p = ouvrirPiece(ctx, cx, QStringLiteral("ImPaiement"), paiementId, QStringLiteral("compta_journal_caisse"),
                         QStringLiteral("CA"), date, auteur);
    if (!p)
        return std::nullopt;
    p->libelle = QStringLiteral("Remboursement Immobilier #%1").arg(paiementId);
    const QString tresorerie = ctx.compteTresoreriePourMode(mode);
    if (caution > 0) {
        p->ligne(compte(ctx, "compte_cautions", "165000"), caution, debit);
        p->ligne(tresorerie, caution, credit);
    }
    if (loyer > 0) {
        p->ligne(compte(ctx, "compte_loyers", "706000"), loyer, debit);
        p->ligne(tresorerie, loyer, credit);
    }
    return p->numero;
}

// Moves collected rent out of the rent account: a loyer of 1000 with commission 100 and net 900
// debits 706000 with 1000 and credits 706100 with 100 and 467100 with 900. The piece balances only
// if commission and net add up to loyer, which the caller must ensure. The piece is tied to
// commissionId; paiementId appears just in the label.
std::optional<QString> comptabiliserCommissionImmo(const ContexteComptable& ctx, ConnexionTransaction& cx, qint64 commissionId,
                                                   const QString& date, qint64 paiementId, const UtilisateurActuel& auteur,
                                                   double commission, double loyer, double net)
{
    if (centimes(loyer) <= 0)
        return std::nullopt;
    auto p = ouvrirPiece(ctx, cx, QStringLiteral("ImCommission"), commissionId, QStringLiteral("compta_journal_od"),
                         QStringLiteral("OD"), date, auteur);
    if (!p)
        return std::nullopt;
    p->libelle = QStringLiteral("Commission agence loyer #%1").arg(paiementId);
    p->ligne(compte(ctx, "compte_loyers", "706000"), loyer, debit);
    if (centimes(commission) > 0)
        p->ligne(compte(ctx, "compte_commissions_agence", "706100"), commission, credit);
    if (centimes(net) > 0)
        p->ligne(compte(ctx, "compte_proprietaires_a_reverser", "467100"), net, credit);
    return p->numero;
}

// Debits the account that comptabiliserCommissionImmo credited with the net, so paying the owner
// clears that debt.
std::optional<QString> comptabiliserReversementImmo(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& date,
                                                    const QString& mode, qint64 proprietaireId, qint64 reversementId,
                                                    double montant, const UtilisateurActuel& auteur)
{
    if (centimes(montant) <= 0)
        return std::nullopt;
    auto p = ouvrirPiece(ctx, cx, QStringLiteral("ImReversementProprietaire"), reversementId,
                         QStringLiteral("compta_journal_caisse"), QStringLiteral("CA"), date, auteur);
    if (!p)
        return std::nullopt;
    p->libelle = QStringLiteral("Reversement proprietaire #%1").arg(proprietaireId);
    p->ligne(compte(ctx, "compte_proprietaires_a_reverser", "467100"), montant, debit);
    p->ligne(ctx.compteTresoreriePourMode(mode), montant, credit);
    return p->numero;
}

// The already-posted test pairs referenceType with venteId, so sales with the same id but
// different reference types do not block each other.
std::optional<QString> comptabiliserVenteImmo(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& date,
                                              const QString& modele, const QString& mode, const QString& referenceType,
                                              double prix, const UtilisateurActuel& auteur, qint64 venteId)
{
    if (centimes(prix) <= 0)
        return std::nullopt;
    auto p = ouvrirPiece(ctx, cx, referenceType, venteId, QStringLiteral("compta_journal_od"), QStringLiteral("OD"), date, auteur);
    if (!p)
        return std::nullopt;
    p->libelle = QStringLiteral("Vente Immobilier %1 #%2").arg(modele).arg(venteId);
    // A sale on credit brings no money in yet: the price goes to the clients account instead of
    // treasury.
    p->ligne(mode == u"credit" ? compte(ctx, "compte_clients", "411000") : ctx.compteTresoreriePourMode(mode), prix, debit);
    p->ligne(compte(ctx, "compte_produit_cession_immobilier", "775000"), prix, credit);
    return p->numero;
}

// Catches whatever poster throws, so work the caller committed earlier stands and the failure
// becomes a note. prefixe must contain the opening parenthesis that the added ")" closes.
QString posterOuNote(BaseDonnees& base, const QString& prefixe,
                     const std::function<void(const ContexteComptable&, ConnexionTransaction&)>& poster)
{
    try {
        transactionRejouable(base, [&](ConnexionTransaction& cx) {
            const ContexteComptable ctx = chargerContexteComptable(cx);
            poster(ctx, cx);
        });
        return {};
    } catch (...) {
        return prefixe + texteBrutErreur(std::current_exception()) + u')';
    }
}
