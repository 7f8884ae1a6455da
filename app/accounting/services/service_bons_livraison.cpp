/*
 * Posts a delivery note as a purchase: goods and VAT on the debit, the full TTC on the credit of
 * cash or suppliers, then a summary transaction. The note's row and the journal's numbering are
 * locked before the test for existing entries, so a note is posted once even if two calls overlap.
 */
#include "accounting/services/service_bons_livraison.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_validation_vente.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <cstdlib>

void ServiceBonsLivraison::comptabiliserAchatDansTransaction(ConnexionTransaction& cx, qint64 bonLivraisonId,
                                                             const UtilisateurActuel& auteur)
{
    // The note is locked before anything is read, so the posted test sees another workstation's piece.
    // verrou: ligne compteurs_comptables écrite par ServiceBonsLivraison::comptabiliserAchatDansTransaction
    const Lignes l =
        cx.executer(QStringLiteral("SELECT * FROM bonlivraisons WHERE id = :i FOR UPDATE"), {{"i", bonLivraisonId}}).lignes;
    const ContexteComptable ctx = chargerContexteComptable(cx);
    // With automatic posting off, the call ends silently, even for a note that does not exist.
    if (!ctx.estActive(QStringLiteral("compta_auto_achat")))
        return;
    const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_achat"), QStringLiteral("AC"));
    // Taken before both the posted test and the piece number, which rely on it.
    ctx.verrouillerNumerotation(cx, journal);
    if (ctx.ecrituresExistent(cx, QStringLiteral("Achat"), bonLivraisonId))
        return;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Bon de livraison introuvable."));
    const Ligne& b = l.first();
    const QString piece = ctx.numeroPiece(cx, journal);
    const double ttc = arrondirCentimes(lireDecimal(b.valeur(u"montantTTC")));
    const double taux = ctx.tauxTvaDefaut();
    double ht = ttc;
    // A stored HT is used as it is; otherwise it is derived from the TTC: 118.00 at 18 % gives 118
    // / 1.18 = 100.00. With no positive rate, HT stays equal to TTC and no VAT line is written.
    if (b.contient(u"montantHT") && !b.estNul(u"montantHT"))
        ht = lireDecimal(b.valeur(u"montantHT"));
    else if (taux > 0)
        ht = ttc / (1.0 + taux / 100.0);
    ht = arrondirCentimes(ht);
    const QString numero = b.texte(u"codeBL").isEmpty() ? b.texte(u"numbl") : b.texte(u"codeBL");
    const std::optional<QString> date = b.estNul(u"dateValidation") ? b.valeur(u"dateBL") : b.valeur(u"dateValidation");
    const QString d = date.value_or(QString());
    const OptionsLigne ref{.referenceType = QStringLiteral("Achat"), .referenceId = bonLivraisonId};
    const QString libelle = QStringLiteral("Achat ") + numero;
    // Taken as a difference in cents, so debits and credits match exactly. TTC 100.00 with HT
    // 105.00 gives -500: 105.00 on the debit, 5.00 + 100.00 on the credit.
    const qint64 tvaCentimes = centimes(ttc) - centimes(ht);
    ctx.ecrireLigne(cx, ctx.valeurOu(QStringLiteral("compte_achats"), QStringLiteral("601000")), d, journal, libelle, ht, piece,
                    QStringLiteral("debit"), auteur, ref);
    if (tvaCentimes != 0)
        // An HT above the TTC: the difference goes to the credit so that the payment keeps the TTC.
        ctx.ecrireLigne(cx, ctx.valeurOu(QStringLiteral("tva_compte_deductible"), QStringLiteral("445660")), d, journal,
                        QStringLiteral("TVA Achat ") + numero, double(std::llabs(tvaCentimes)) / 100.0, piece,
                        tvaCentimes > 0 ? QStringLiteral("debit") : QStringLiteral("credit"), auteur, ref);
    // Only a value of exactly 0 credits the suppliers; a missing column, a null or another amount
    // credits cash, for the whole TTC.
    const std::optional<double> paye = b.contient(u"facturePaie") ? decimalOuNull(b.valeur(u"facturePaie")) : std::nullopt;
    const QString credit = paye && *paye == 0.0
        ? ctx.valeurOu(QStringLiteral("compte_fournisseurs"), QStringLiteral("401000"))
        : ctx.valeurOu(QStringLiteral("compte_caisse"), QStringLiteral("530000"));
    ctx.ecrireLigne(cx, credit, d, journal, libelle, ttc, piece, QStringLiteral("credit"), auteur, ref);
    enregistrerTransactionComptable(cx, QStringLiteral("achat"), piece, numero, bonLivraisonId, ttc, date, auteur);
}

void ServiceBonsLivraison::comptabiliserAchat(qint64 bonLivraisonId, const UtilisateurActuel& acteur)
{
    // The body reads the note and repeats the posted test itself, so it carries nothing over from
    // an earlier run.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) { comptabiliserAchatDansTransaction(cx, bonLivraisonId, acteur); });
}
