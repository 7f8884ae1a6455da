/*
 * Posts an expense as two balanced lines under one piece number: a debit on the charge account and
 * a credit on the cash, bank or supplier account. The payment mode picks the credit account and
 * the journal; then the numbering is locked, an earlier posting is looked for, and only then is a
 * number drawn. Null means that no line was written.
 */
#include "accounting/services/comptabilisation_depense.h"

std::optional<QString> comptabiliserDepense(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& date,
                                            const QString& libelle, const QString& modePaiement, qint64 referenceId,
                                            double montant, const QString& referenceType, const UtilisateurActuel& auteur,
                                            const OptionsDepense& options)
{
    // Tested on whole cents, so 0.004 counts as nothing to post.
    if (!(centimes(montant) > 0))
        return std::nullopt;
    QString credit, journal;
    if (modePaiement == u"especes") {
        credit = ctx.valeurOu(QStringLiteral("compte_caisse"), QStringLiteral("530000"));
    } else if (modePaiement == u"banque") {
        credit = ctx.valeurOu(QStringLiteral("compte_banque"), QStringLiteral("512000"));
    } else if (modePaiement == u"credit") {
        credit = ctx.valeurOu(QStringLiteral("compte_fournisseurs"), QStringLiteral("401000"));
    } else {
        // An unknown mode posts nothing, and leaves before any lock is taken.
        return std::nullopt;
    }
    // Only a purchase on credit goes to the purchase journal; bank payments share the cash
    // journal.
    journal = modePaiement == u"credit" ? ctx.valeurOu(QStringLiteral("compta_journal_achat"), QStringLiteral("AC"))
                                        : ctx.valeurOu(QStringLiteral("compta_journal_caisse"), QStringLiteral("CA"));
    // The lock comes before the check: a second posting in the same number series waits here
    // rather than checking at the same moment. numeroPiece then uses the row read now.
    ctx.verrouillerNumerotation(cx, journal);
    if (ctx.ecrituresExistent(cx, referenceType, referenceId))
        return std::nullopt;
    // An empty account in the options counts as none given and falls back to the setting.
    const QString charge = options.compteCharge && !options.compteCharge->isEmpty()
        ? *options.compteCharge
        : ctx.valeurOu(QStringLiteral("compte_charges_diverses"), QStringLiteral("601000"));
    const QString piece = ctx.numeroPiece(cx, journal);
    const OptionsLigne ref{.referenceType = referenceType, .referenceId = referenceId, .centreCoutId = options.centreCoutId,
                           .projetId = options.projetId};
    ctx.ecrireLigne(cx, charge, date, journal, libelle, montant, piece, QStringLiteral("debit"), auteur, ref);
    // The cost centre bears the charge only: on the payment side too it would cancel it out.
    OptionsLigne contrepartie = ref;
    contrepartie.centreCoutId.reset();
    ctx.ecrireLigne(cx, credit, date, journal, libelle, montant, piece, QStringLiteral("credit"), auteur, contrepartie);
    return piece;
}
