/*
 * Stores fixed assets in SQL, works out their straight-line depreciation from the stored row and
 * posts depreciation and disposals to the ledger. The accumulated amount is never stored: it is
 * recomputed from date, values and duration, then compared with the ledger lines that carry the
 * asset's id, and the gap is posted. Entry methods check the user's right first, then the input,
 * then work inside a transaction that locks the asset's row before judging its state. Ledger
 * lines, the asset's update and the audit record share that transaction, so they stand or fall
 * together.
 */
#include "accounting/services/service_immobilisations.h"

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/references.h"
#include "core/donnees/outils_service.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

const QString moduleAuditImmobilisations = QStringLiteral("comptabilite");
const QString typeAuditImmobilisations = QStringLiteral("immobilisations");
// Written on each ledger line through OptionsLigne. The SQL of amortissementComptabilise and
// aDesEcritures repeats this text as a literal, so a change here alone would make them miss the
// asset's entries.
const QString typeReference = QStringLiteral("Immobilisation");
const QString refusDejaCedee = QStringLiteral("Cette immobilisation a déjà été cédée.");
const QString refusIntrouvable = QStringLiteral("Immobilisation introuvable.");
const QString refusSansCompte = QStringLiteral("Cette immobilisation n'a pas de compte d'immobilisation associé.");
const QString refusSansAmortissement =
    QStringLiteral("Aucun compte d'amortissement configuré pour cette immobilisation ni en configuration comptable générale.");

// Keeps what precedes the first space: "2024-03-15 00:00:00" gives "2024-03-15", and a plain date
// comes back unchanged. The ISO parsing and the text comparisons of dates further down rely on it.
QString datePartieImmobilisations(const QString& t) { return t.section(u' ', 0, 0); }

// Shortest decimal text that reads back as the same number, "50.0" for a whole amount.
QString nombreSimple(double v)
{
    QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // An exponent form such as "1e+20" is left alone, since adding ".0" after the exponent would
    // no longer be a number.
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += QStringLiteral(".0");
    return t;
}

double lireValeur(const QString& texte)
{
    return lireDecimalSaisi(texte.trimmed());
}

// Credits minus nothing: the depreciation the ledger holds for the asset on
// that account, read with a locking read so it sees every committed posting.
double amortissementComptabilise(ConnexionTransaction& cx, qint64 idImmobilisation, const QString& numeroCompte, bool net)
{
    // The account is found by its number, not by the id kept on the asset, so a default number
    // taken from the configuration works too. Entries with deleted_at set count for nothing.
    const Lignes l = cx.executer(
                          QStringLiteral("SELECT SUM(CASE WHEN e.sens = 'credit' THEN e.montant ELSE 0 END) AS c, SUM(CASE WHEN "
                                         "e.sens = 'debit' THEN e.montant ELSE 0 END) AS d FROM ecritures_comptables e WHERE "
                                         "e.reference_type = 'Immobilisation' AND e.reference_id = :i AND e.deleted_at IS NULL "
                                         "AND e.plan_comptable_id = (SELECT id FROM plans_comptables WHERE numero_compte = :n) "
                                         "FOR UPDATE"),
                          {{"i", idImmobilisation}, {"n", numeroCompte}})
                         .lignes;
    // An aggregate without GROUP BY yields one row even when no entry matches, so this is only a
    // fallback.
    if (l.isEmpty())
        return 0.0;
    const double c = lireDecimal(l.first().valeur(u"c"));
    // With credits of 500 and debits of 100, net gives 400 and gross gives 500. ecrireDotation
    // asks for the gross sum, ceder for the net balance it has to clear.
    return net ? c - lireDecimal(l.first().valeur(u"d")) : c;
}

// Tells whether the asset has at least one live ledger line, on whatever account. modifier uses it
// to freeze the depreciation terms and supprimer to refuse the deletion.
bool aDesEcritures(ConnexionTransaction& cx, qint64 id)
{
    return !cx.executer(QStringLiteral("SELECT id FROM ecritures_comptables WHERE reference_type = 'Immobilisation' AND "
                                       "reference_id = :i AND deleted_at IS NULL LIMIT 1"),
                        {{"i", id}})
                .lignes.isEmpty();
}

bool compteExiste(ConnexionTransaction& cx, const QString& numero)
{
    // An empty number answers false without a query.
    return !numero.isEmpty() &&
           !cx.executer(QStringLiteral("SELECT id FROM plans_comptables WHERE numero_compte = :n"), {{"n", numero}}).lignes.isEmpty();
}

// Picks the asset's own account, else the configured one, else 284000. numeroCompte returns an
// empty text both for no id and for an id without a row, so both cases fall through to the
// configuration. The number is not looked up in the chart here; ecrireDotation does that itself.
QString compteAmortissement(ConnexionTransaction& cx, const ContexteComptable& ctx, const Immobilisation& a)
{
    QString n = ServiceImmobilisations::numeroCompte(cx, a.compte_amortissement_id);
    if (n.isEmpty())
        n = ctx.valeurOu(QStringLiteral("compte_amortissement"), QStringLiteral("284000"));
    if (n.isEmpty())
        throw ErreurMetier(refusSansAmortissement);
    return n;
}

// Same order of choice as compteAmortissement, with 681000 as the last resort, but the number must
// also exist in the chart of accounts: the caller can post to the result directly.
QString compteDotation(ConnexionTransaction& cx, const ContexteComptable& ctx, const Immobilisation& a)
{
    QString n = ServiceImmobilisations::numeroCompte(cx, a.compte_dotation_id);
    if (n.isEmpty())
        n = ctx.valeurOu(QStringLiteral("compte_dotation_amortissement"), QStringLiteral("681000"));
    if (!compteExiste(cx, n))
        throw ErreurMetier(QStringLiteral("Compte de dotation aux amortissements non trouvé : ") + n);
    return n;
}

} // namespace

// Needs a row holding the columns named here, which is why the callers select the whole row rather
// than a few columns.
Immobilisation Immobilisation::depuisLigne(const Ligne& l)
{
    Immobilisation a;
    a.id = lireEntier(l.valeur(u"id"));
    a.reference = l.texte(u"reference");
    a.designation = l.texte(u"designation");
    a.description = l.valeur(u"description");
    a.plan_comptable_id = entierColonne(l, u"plan_comptable_id");
    a.compte_amortissement_id = entierColonne(l, u"compte_amortissement_id");
    a.compte_dotation_id = entierColonne(l, u"compte_dotation_id");
    a.date_acquisition = datePartieImmobilisations(l.texte(u"date_acquisition"));
    a.valeur_origine = lireDecimal(l.valeur(u"valeur_origine"));
    a.valeur_residuelle = lireDecimal(l.valeur(u"valeur_residuelle"));
    a.duree_amortissement = lireEntier(l.valeur(u"duree_amortissement"));
    a.statut = l.texte(u"statut");
    // A null column leaves the optional empty. For the result this matters: 0 is a disposal at
    // book value, empty means that no result was recorded.
    if (!l.estNul(u"date_cession"))
        a.date_cession = datePartieImmobilisations(l.texte(u"date_cession"));
    if (!l.estNul(u"resultat_cession"))
        a.resultat_cession = lireDecimal(l.valeur(u"resultat_cession"));
    a.numero_piece_cession = l.valeur(u"numero_piece_cession");
    return a;
}

// Spreads origin minus residual evenly over the months: 13000 less 1000 over 5 years is 12000 / 60
// = 200 a month. The quotient is left unrounded, so that rounding happens once, in
// amortissementCumule.
double Immobilisation::dotationMensuelle() const
{
    // A residual above the origin gives a base of 0 rather than a negative charge.
    const double base = std::max(valeur_origine - valeur_residuelle, 0.0);
    const qint64 mois = duree_amortissement * 12;
    // A duration of zero or less divides by 1, which avoids a division by zero and puts the whole
    // base in a single month.
    return base / double(mois > 0 ? mois : 1);
}

qint64 Immobilisation::moisEcoules(std::optional<QDate> date) const
{
    QDate r = date.value_or(QDate());
    // An explicit date wins. Without one, a disposed asset stops at its disposal date, so its
    // figures no longer move as time passes.
    if (!date)
        r = estCedee() && date_cession ? QDate::fromString(*date_cession, Qt::ISODate) : QDate::currentDate();
    const QDate a = QDate::fromString(date_acquisition, Qt::ISODate);
    // A date that cannot be parsed counts as no elapsed month, hence no depreciation, instead of
    // raising an error.
    if (!a.isValid() || !r.isValid())
        return 0;
    // From 2023-11-15 to 2024-02-14 this gives 12 + (2 - 11) = 3; the day test below then takes
    // one off, as the third month is not complete, leaving 2.
    qint64 m = qint64(r.year() - a.year()) * 12 + (r.month() - a.month());
    if (r.day() < a.day())
        --m;
    // A date before the acquisition would give a negative count; it becomes 0.
    return std::max<qint64>(m, 0);
}

// Monthly charge times elapsed months, stopped at the full duration so the total cannot run past
// the depreciable base. Only the product is rounded: 1000 over one year gives 1000.00 after 12
// months, whereas rounding each month to 83.33 would end at 999.96.
double Immobilisation::amortissementCumule(std::optional<QDate> date) const
{
    const qint64 total = duree_amortissement * 12;
    return arrondirCentimes(dotationMensuelle() * double(std::min(moisEcoules(date), total > 0 ? total : 1)));
}

// Origin less the accumulated depreciation at the same date. Since the latter stops at origin
// minus residual, the book value settles at the residual: 13000 - 12000 = 1000 at the end of the
// example above.
double Immobilisation::valeurNetteComptable(std::optional<QDate> date) const
{
    return std::max(arrondirCentimes(valeur_origine - amortissementCumule(date)), 0.0);
}

// Turns an account id into its number. Empty stands for both a null id and an id without a row,
// and callers use that as the signal to take a default.
QString ServiceImmobilisations::numeroCompte(ConnexionTransaction& cx, std::optional<qint64> id)
{
    if (!id)
        return QString();
    const Lignes l = cx.executer(QStringLiteral("SELECT numero_compte FROM plans_comptables WHERE id = :i"), {{"i", *id}}).lignes;
    return l.isEmpty() ? QString() : l.first().texte(u"numero_compte");
}

PageImmobilisations ServiceImmobilisations::lister(int page, const QString& filtre)
{
    exigerDroit(QStringLiteral("immobilisations.view"));
    const bool tous = filtre == u"tous";
    // The same condition and parameters serve the count and the page, so the total matches the
    // filter of the rows shown. Any filter other than "tous" is compared with statut as it stands.
    const QString condition = tous ? QString() : QStringLiteral(" WHERE statut = :s");
    const QVariantMap p = tous ? QVariantMap() : QVariantMap{{"s", filtre}};
    PageImmobilisations r;
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM immobilisations") + condition, p);
    r.total = n.isEmpty() ? 0 : lireEntier(n.first().valeur(u"n"));
    // Pages count from 0: page 2 skips 40 rows and a negative page is read as the first. The id
    // breaks ties between equal acquisition dates, without which a row could appear on two pages
    // or on none. The product is computed in 64 bits so a large page number does not overflow an
    // int.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM immobilisations") + condition +
                                            QStringLiteral(" ORDER BY date_acquisition DESC, id DESC LIMIT %1 OFFSET %2")
                                                .arg(taillePage)
                                                .arg(qint64(std::max(page, 0)) * taillePage),
                                        p))
        r.lignes.append(Immobilisation::depuisLigne(l));
    return r;
}

namespace {

// Its three accounts behind their guards, which their deletions write too.
void exigerComptes(ConnexionTransaction& cx, const ImmobilisationValidee& v)
{
    // The mandatory account is wrapped in an optional so that the three go through one loop;
    // optional accounts left empty are skipped. It runs inside the caller's transaction, not in
    // valider, so that the check holds together with the write that follows.
    for (const std::optional<qint64>& c : {std::optional(v.planComptableId), v.compteAmortissementId, v.compteDotationId})
        if (c)
            exigerReference(cx, QStringLiteral("plans_comptables"), *c, QStringLiteral("Un des comptes choisis est introuvable."));
}

} // namespace

// Turns the raw texts of the form into typed, trimmed and rounded values, throwing ErreurMetier at
// the first rule broken. The id is null for a creation; for a change it is the asset being edited.
// Nothing is written here, and the state of the asset itself is left to modifier, which checks it
// under the row's lock.
ImmobilisationValidee ServiceImmobilisations::valider(std::optional<qint64> id, const QString& reference,
                                                      const QString& designation, const QString& description,
                                                      std::optional<qint64> compteImmobilisation,
                                                      std::optional<qint64> compteAmortissement,
                                                      std::optional<qint64> compteDotation, const QString& dateAcquisition,
                                                      const QString& valeurOrigine, const QString& valeurResiduelle,
                                                      const QString& duree)
{
    ImmobilisationValidee v;
    v.reference = reference.trimmed();
    if (v.reference.isEmpty())
        throw ErreurMetier(QStringLiteral("La référence est obligatoire."));
    verifierLongueur(v.reference, 100, QStringLiteral("La référence ne peut pas dépasser 100 caractères."));
    v.designation = designation.trimmed();
    if (v.designation.isEmpty())
        throw ErreurMetier(QStringLiteral("La désignation est obligatoire."));
    verifierLongueur(v.designation, 255, QStringLiteral("La désignation ne peut pas dépasser 255 caractères."));
    if (!compteImmobilisation)
        throw ErreurMetier(QStringLiteral("Le compte d'immobilisation est obligatoire."));
    v.dateAcquisition = dateAcquisition.trimmed();
    if (!estDateIsoValide(v.dateAcquisition))
        throw ErreurMetier(QStringLiteral("La date d'acquisition est invalide (AAAA-MM-JJ)."));
    const double origine = verifierNombre(lireValeur(valeurOrigine), QStringLiteral("La valeur d'origine"),
                                          QStringLiteral("immobilisations.valeur_origine"));
    if (origine < 0.01)
        throw ErreurMetier(QStringLiteral("La valeur d'origine doit être supérieure ou égale à 0,01."));
    // An empty residual means 0, while the origin has no such default.
    const double residuelle = valeurResiduelle.trimmed().isEmpty()
        ? 0.0
        : verifierNombre(lireValeur(valeurResiduelle), QStringLiteral("La valeur résiduelle"),
                         QStringLiteral("immobilisations.valeur_residuelle"));
    if (residuelle < 0)
        throw ErreurMetier(QStringLiteral("La valeur résiduelle doit être un nombre positif ou nul."));
    // Compared after rounding because the rounded amounts are the ones stored: a residual of
    // 100.004 against an origin of 100 is accepted, both being 100.00.
    if (arrondirCentimes(residuelle) > arrondirCentimes(origine))
        throw ErreurMetier(QStringLiteral("La valeur résiduelle ne peut pas dépasser la valeur d'origine."));
    bool ok = false;
    v.duree = duree.trimmed().toLongLong(&ok);
    // toLongLong clears ok for an empty text or "5.5". The range also keeps the month count used
    // by the depreciation between 12 and 1200.
    if (!ok || v.duree < 1 || v.duree > 100)
        throw ErreurMetier(QStringLiteral("La durée d'amortissement doit être un nombre entier d'années entre 1 et 100."));
    QString sql = QStringLiteral("SELECT id FROM immobilisations WHERE reference = :r");
    QVariantMap p{{"r", v.reference}};
    // When editing, the asset's own row is left out; otherwise saving it with its reference
    // unchanged would be refused as a duplicate.
    if (id) {
        sql += QStringLiteral(" AND id <> :i");
        p.insert(QStringLiteral("i"), *id);
    }
    // This query runs before the write transaction, so another session can still take the
    // reference in between. creer and modifier therefore wrap their write in refuserDoublon with
    // the same message.
    if (!base_.requete(sql, p).isEmpty())
        throw ErreurMetier(QStringLiteral("Cette référence existe déjà."));
    v.description = texteOuNull(description);
    v.planComptableId = *compteImmobilisation;
    v.compteAmortissementId = compteAmortissement;
    v.compteDotationId = compteDotation;
    v.valeurOrigine = arrondirCentimes(origine);
    v.valeurResiduelle = arrondirCentimes(residuelle);
    return v;
}

// Checks the right, then the form, then writes the account guards, the asset and its audit record
// in one transaction. The form is validated once, outside: the transaction's body only reads the
// result, so running it again starts from the same values.
void ServiceImmobilisations::creer(const QString& reference, const QString& designation, const QString& description,
                                   std::optional<qint64> compteImmobilisation, std::optional<qint64> compteAmortissement,
                                   std::optional<qint64> compteDotation, const QString& dateAcquisition,
                                   const QString& valeurOrigine, const QString& valeurResiduelle, const QString& duree)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("immobilisations.create"));
    const ImmobilisationValidee v = valider(std::nullopt, reference, designation, description, compteImmobilisation,
                                            compteAmortissement, compteDotation, dateAcquisition, valeurOrigine,
                                            valeurResiduelle, duree);
    refuserDoublon(QStringLiteral("Cette référence existe déjà."), [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            exigerComptes(cx, v);
            // The asset takes the code of the company with the lowest id, or null when the table
            // is empty.
            const Lignes s = cx.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
            const qint64 id =
                cx.executer(QStringLiteral("INSERT INTO immobilisations (code_societe, reference, designation, description, "
                                           "plan_comptable_id, compte_amortissement_id, compte_dotation_id, date_acquisition, "
                                           "valeur_origine, valeur_residuelle, duree_amortissement, methode, statut, user_id, "
                                           "created_at, updated_at) VALUES (:s, :r, :d, :x, :p, :a, :o, :da, :vo, :vr, :du, "
                                           "'lineaire', 'en_service', :u, NOW(), NOW())"),
                            {{"s", s.isEmpty() ? QVariant() : parametre(s.first().valeur(u"code"))},
                             {"r", v.reference}, {"d", v.designation}, {"x", parametre(v.description)},
                             {"p", v.planComptableId}, {"a", parametre(v.compteAmortissementId)},
                             {"o", parametre(v.compteDotationId)}, {"da", v.dateAcquisition}, {"vo", v.valeurOrigine},
                             {"vr", v.valeurResiduelle}, {"du", v.duree}, {"u", acteur.id}})
                    .dernierIdInsere;
            // Written through the same connection as the insert, whose generated id it needs, so
            // neither is kept without the other.
            journaliserAudit(cx, QStringLiteral("immobilisation_creee"), moduleAuditImmobilisations, acteur,
                             {typeAuditImmobilisations, id, {}, {{"reference", v.reference}, {"valeur_origine", v.valeurOrigine}}});
        });
    });
}

// Rewrites the asset from the validated form. Whether it exists, is disposed of or has postings is
// judged inside the transaction, after its row is locked, so that a disposal committed meanwhile
// is seen.
void ServiceImmobilisations::modifier(qint64 id, const QString& reference, const QString& designation,
                                      const QString& description, std::optional<qint64> compteImmobilisation,
                                      std::optional<qint64> compteAmortissement, std::optional<qint64> compteDotation,
                                      const QString& dateAcquisition, const QString& valeurOrigine,
                                      const QString& valeurResiduelle, const QString& duree)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("immobilisations.edit"));
    const ImmobilisationValidee v = valider(id, reference, designation, description, compteImmobilisation, compteAmortissement,
                                            compteDotation, dateAcquisition, valeurOrigine, valeurResiduelle, duree);
    refuserDoublon(QStringLiteral("Cette référence existe déjà."), [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            const Lignes l = cx.executer(QStringLiteral("SELECT * FROM immobilisations WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
            if (l.isEmpty())
                throw ErreurMetier(refusIntrouvable);
            exigerComptes(cx, v);
            const Immobilisation a = Immobilisation::depuisLigne(l.first());
            if (a.estCedee())
                throw ErreurMetier(refusDejaCedee);
            // Once entries exist, the terms that determine the depreciation are frozen, because
            // changing them would make the recomputed total disagree with what was posted. Amounts
            // are compared in cents, so the binary noise of a double does not pass for a change.
            // Dates are compared as text, both sides being in ISO form. The reference, designation
            // and description stay editable.
            if (aDesEcritures(cx, id) &&
                (a.date_acquisition != v.dateAcquisition || centimes(a.valeur_origine) != centimes(v.valeurOrigine) ||
                 centimes(a.valeur_residuelle) != centimes(v.valeurResiduelle) || a.duree_amortissement != v.duree))
                throw ErreurMetier(QStringLiteral("Des écritures d'amortissement existent : la date, les valeurs et la durée ne "
                                                  "sont plus modifiables."));
            cx.executer(QStringLiteral("UPDATE immobilisations SET reference = :r, designation = :d, description = :x, "
                                       "plan_comptable_id = :p, compte_amortissement_id = :a, compte_dotation_id = :o, "
                                       "date_acquisition = :da, valeur_origine = :vo, valeur_residuelle = :vr, "
                                       "duree_amortissement = :du, updated_at = NOW() WHERE id = :i"),
                        {{"r", v.reference}, {"d", v.designation}, {"x", parametre(v.description)}, {"p", v.planComptableId},
                         {"a", parametre(v.compteAmortissementId)}, {"o", parametre(v.compteDotationId)},
                         {"da", v.dateAcquisition}, {"vo", v.valeurOrigine}, {"vr", v.valeurResiduelle}, {"du", v.duree},
                         {"i", id}});
            journaliserAudit(cx, QStringLiteral("immobilisation_modifiee"), moduleAuditImmobilisations, acteur,
                             {typeAuditImmobilisations, id, {}, {{"reference", v.reference}, {"valeur_origine", v.valeurOrigine}}});
        });
    });
}

// Deletes an asset that has left no trace in the ledger. Disposed assets and those with live
// entries are refused, since the lines would otherwise point to an id that no longer exists.
void ServiceImmobilisations::supprimer(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("immobilisations.delete"));
    base_.transaction([&](ConnexionTransaction& cx) {
        // The row is locked before the tests, so its statut cannot change between them and the
        // DELETE. The reference is read now because the audit record needs it once the row is
        // gone.
        const Lignes l =
            cx.executer(QStringLiteral("SELECT reference, statut FROM immobilisations WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(refusIntrouvable);
        if (l.first().texte(u"statut") == u"cede")
            throw ErreurMetier(QStringLiteral("Une immobilisation cédée ne peut pas être supprimée."));
        if (aDesEcritures(cx, id))
            throw ErreurMetier(QStringLiteral("Des écritures d'amortissement existent pour ce bien : il ne peut plus être supprimé."));
        cx.executer(QStringLiteral("DELETE FROM immobilisations WHERE id = :i"), {{"i", id}});
        journaliserAudit(cx, QStringLiteral("immobilisation_supprimee"), moduleAuditImmobilisations, acteur,
                         {typeAuditImmobilisations, id, {{"reference", l.first().texte(u"reference")}}, {}});
    });
}

// Posts the depreciation still missing up to today and returns its piece number, or null when
// there is nothing to post. It opens no transaction and takes no lock on the asset: the caller
// passes a full row, locked in cx, as comptabiliserDotation does. Without that lock two sessions
// could compute the same gap and both post it.
std::optional<QString> ServiceImmobilisations::ecrireDotation(ConnexionTransaction& cx, const ContexteComptable& ctx,
                                                              const Ligne& ligne, const UtilisateurActuel& acteur)
{
    const Immobilisation a = Immobilisation::depuisLigne(ligne);
    // A disposed asset, or one in another state, is passed over silently rather than reported as
    // an error.
    if (a.statut != u"en_service")
        return std::nullopt;
    if (!a.plan_comptable_id)
        throw ErreurMetier(refusSansCompte);
    const QString amortissement = compteAmortissement(cx, ctx, a);
    // Both accounts are checked before a piece number is taken or a line written.
    if (!compteExiste(cx, amortissement))
        throw ErreurMetier(QStringLiteral("Compte d'amortissement non trouvé : ") + amortissement);
    const QString dotation = compteDotation(cx, ctx, a);
    // Total due to date less what is already credited, so skipped months are caught up in one
    // posting. At 200 a month, 13 elapsed months make 2600; with 2400 credited, 200 is posted. A
    // second run in the same month finds 0.
    const double montant =
        arrondirCentimes(a.amortissementCumule(QDate::currentDate()) - amortissementComptabilise(cx, a.id, amortissement, false));
    // A gap of one cent or less is not posted. The 1e-9 keeps a difference of 0.01 on this side in
    // spite of binary rounding.
    if (montant <= 0.01 + 1e-9)
        return std::nullopt;
    const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_od"), QStringLiteral("OD"));
    // Taken after the test above, so an asset that is up to date asks for no number. The two lines
    // share it.
    const QString piece = ctx.numeroPiece(cx, journal);
    const QString libelle = QStringLiteral("Dotation amortissement ") + a.reference + QStringLiteral(" - ") + a.designation;
    const QString date = dateDuJourIso();
    // Ties both lines to the asset; the next run finds them by this reference when it sums the
    // credits.
    const OptionsLigne options{typeReference, a.id};
    // Charge in debit, accumulated depreciation in credit, for the same amount: the piece
    // balances.
    ctx.ecrireLigne(cx, dotation, date, journal, libelle, montant, piece, QStringLiteral("debit"), acteur, options);
    ctx.ecrireLigne(cx, amortissement, date, journal, libelle, montant, piece, QStringLiteral("credit"), acteur, options);
    return piece;
}

std::optional<QString> ServiceImmobilisations::comptabiliserDotation(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("immobilisations.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> std::optional<QString> {
        // The asset's row first: a second workstation waits here, then sees the committed lines. Its guard too, which
        // every posting of its depreciation writes (the row itself is not written): the same on a cluster's nodes.
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM immobilisations WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(refusIntrouvable);
        ecrireGarde(cx, QStringLiteral("immobilisations"), id);
        // Loaded through the transaction's own connection, after the lock and the guard.
        const ContexteComptable ctx = chargerContexteComptable(cx);
        const std::optional<QString> piece = ecrireDotation(cx, ctx, l.first(), acteur);
        // An asset already up to date leaves no audit record.
        if (piece)
            journaliserAudit(cx, QStringLiteral("dotation_amortissement_comptabilisee"), moduleAuditImmobilisations, acteur,
                             {typeAuditImmobilisations, id, {}, {{"numero_piece", *piece}}});
        return piece;
    });
}

// Posts the depreciation of the assets in service one by one, each in its own transaction, so a
// refused asset does not undo those already posted. The right is checked here as well, which
// refuses the user even when the list is empty.
ResultatDotations ServiceImmobilisations::comptabiliserToutesDotations()
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("immobilisations.edit"));
    ResultatDotations r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, reference FROM immobilisations WHERE statut = 'en_service' "
                                                       "ORDER BY id"))) {
        try {
            // Tests whether a piece was returned, so assets already up to date are not counted.
            if (comptabiliserDotation(lireEntier(l.valeur(u"id"))))
                ++r.nombre;
        } catch (const ErreurMetier& e) {
            // Only business refusals are collected, prefixed with the asset's reference. Another
            // kind of exception leaves the loop; the assets posted before it stay committed.
            r.erreurs << l.texte(u"reference") + QStringLiteral(" : ") + e.message();
        }
    }
    // The group record comes in a separate transaction after the postings, in addition to the
    // record each asset already has, and only when at least one was posted.
    if (r.nombre > 0)
        base_.transaction([&](ConnexionTransaction& cx) {
            journaliserAudit(cx, QStringLiteral("dotations_amortissement_comptabilisees_groupe"), moduleAuditImmobilisations, acteur,
                             {std::nullopt, std::nullopt, {}, {{"nombre", r.nombre}}});
        });
    return r;
}

// Disposes of an asset: brings its depreciation up to the chosen date, posts the sale and the
// removal from the books, then marks the row. With an origin of 13000, a residual of 1000, 5 years
// and a sale at 9000 after 24 months, the accumulated depreciation is 4800, the book value 8200
// and the gain 800.
ResultatCession ServiceImmobilisations::ceder(qint64 id, const QString& dateSaisie, const QString& mode, const QString& prixSaisi)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("immobilisations.ceder"));
    const QString dateCession = dateSaisie.trimmed();
    if (!estDateIsoValide(dateCession))
        throw ErreurMetier(QStringLiteral("La date de cession est invalide (AAAA-MM-JJ)."));
    const double prixLu = verifierNombre(lireValeur(prixSaisi), QStringLiteral("Le prix de cession"), QStringLiteral("immobilisations.prix_cession"));
    if (prixLu < 0)
        throw ErreurMetier(QStringLiteral("Le prix de cession doit être un nombre positif ou nul."));
    if (mode != u"espece" && mode != u"banque")
        throw ErreurMetier(QStringLiteral("Le mode de paiement doit être espèces ou banque."));
    // Rounded once here, so the ledger lines, the result and the stored price use the same amount.
    const double prix = arrondirCentimes(prixLu);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM immobilisations WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(refusIntrouvable);
        // The catch-up depreciation below: the guard a depreciation posting writes.
        ecrireGarde(cx, QStringLiteral("immobilisations"), id);
        const Immobilisation a = Immobilisation::depuisLigne(l.first());
        // Tested after the row is locked: of two simultaneous disposals, the second waits, then
        // finds the asset already disposed of.
        if (a.estCedee())
            throw ErreurMetier(refusDejaCedee);
        // ISO dates sort as text in calendar order, so no parsing is needed. A disposal on the day
        // of acquisition is allowed.
        if (dateCession < a.date_acquisition)
            throw ErreurMetier(QStringLiteral("La date de cession doit être postérieure ou égale à la date d'acquisition (") +
                               a.date_acquisition + QStringLiteral(")."));
        const ContexteComptable ctx = chargerContexteComptable(cx);
        if (!a.plan_comptable_id)
            throw ErreurMetier(refusSansCompte);
        const QString compteBien = numeroCompte(cx, a.plan_comptable_id);
        const QString amortissement = compteAmortissement(cx, ctx, a);
        const QDate date = QDate::fromString(dateCession, Qt::ISODate);
        // Both figures are taken at the same date, so together they add up to the origin, on which
        // the balance of the final piece depends.
        const double cumul = a.amortissementCumule(date);
        const double vnc = a.valeurNetteComptable(date);
        const double resultat = arrondirCentimes(prix - vnc);
        const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_od"), QStringLiteral("OD"));
        const OptionsLigne options{typeReference, a.id};
        // The depreciation account is first brought to the accumulated
        // depreciation at the disposal date, so that the disposal's debit
        // clears exactly what was credited.
        std::optional<QString> avertissement;
        // Uses the net balance of the account, since the disposal must bring it to zero. The gap
        // may be negative: with 5000 in the ledger and 4800 due at the disposal date, it is -200.
        const double rattrapage = arrondirCentimes(cumul - amortissementComptabilise(cx, a.id, amortissement, true));
        // One cent is enough here, because any remainder would stay on the account after the
        // disposal. Subtracting 1e-9 lets a gap of 0.01 through even if its double falls slightly
        // short.
        if (std::abs(rattrapage) >= 0.01 - 1e-9) {
            // Looked up only when there is a gap, so a missing charge account does not block a
            // disposal that has nothing to catch up.
            const QString dotation = compteDotation(cx, ctx, a);
            const QString piece = ctx.numeroPiece(cx, journal);
            const QString libelle = QStringLiteral("Dotation amortissement ") + a.reference + QStringLiteral(" - ") + a.designation;
            // A positive gap is an extra charge. A negative one swaps the two sides and takes back
            // depreciation posted beyond the disposal date; the amount written stays positive
            // either way.
            const bool charge = rattrapage > 0;
            const double m = std::abs(rattrapage);
            ctx.ecrireLigne(cx, dotation, dateCession, journal, libelle, m, piece,
                            charge ? QStringLiteral("debit") : QStringLiteral("credit"), acteur, options);
            ctx.ecrireLigne(cx, amortissement, dateCession, journal, libelle, m, piece,
                            charge ? QStringLiteral("credit") : QStringLiteral("debit"), acteur, options);
            // Keeps the sign, so the user can tell an addition from a reversal: "200.0" or
            // "-200.0".
            avertissement = QStringLiteral("Amortissement complémentaire comptabilisé avant la cession : ") + nombreSimple(rattrapage);
        }
        const QString tresorerie = mode == u"espece" ? ctx.valeurOu(QStringLiteral("compte_caisse"), QStringLiteral("530000"))
                                                     : ctx.valeurOu(QStringLiteral("compte_banque"), QStringLiteral("512000"));
        // A second number: the catch-up and the disposal are separate pieces, each balanced by
        // itself. This one is stored on the asset and returned.
        const QString piece = ctx.numeroPiece(cx, journal);
        const QString libelle = QStringLiteral("Cession immobilisation ") + a.reference + QStringLiteral(" - ") + a.designation;
        // Holds what the lines of the disposal piece have in common, leaving account, amount and
        // side to each call.
        auto ligne = [&](const QString& compte, double montant, const char* sens) {
            ctx.ecrireLigne(cx, compte, dateCession, journal, libelle, montant, piece, QString::fromLatin1(sens), acteur, options);
        };
        // An asset given up for nothing has no payment and no income, so no zero lines are
        // written.
        if (prix > 0) {
            ligne(tresorerie, prix, "debit");
            ligne(ctx.valeurOu(QStringLiteral("compte_produit_cession_immobilier"), QStringLiteral("775000")), prix, "credit");
        }
        // Clears the depreciation account, which the catch-up has just brought to this total.
        // Nothing to clear when less than a whole month has passed.
        if (cumul > 0)
            ligne(amortissement, cumul, "debit");
        // What remains of the value becomes an expense. It is 0 for an asset fully depreciated
        // with no residual, and the line is then left out.
        if (vnc > 0)
            ligne(ctx.valeurOu(QStringLiteral("compte_vc_elements_actifs_cedes"), QStringLiteral("675000")), vnc, "debit");
        // Removes the asset at its full origin. In the example, debits of 9000 + 4800 + 8200 equal
        // credits of 9000 + 13000, both 22000. The gain of 800 has no line of its own: it is the
        // income of 9000 less the expense of 8200.
        ligne(compteBien, a.valeur_origine, "credit");
        // The new statut closes the asset: modifier, supprimer and a second disposal refuse it,
        // and ecrireDotation skips it. The stored date also becomes the default end date of its
        // depreciation.
        cx.executer(QStringLiteral("UPDATE immobilisations SET statut = 'cede', date_cession = :d, prix_cession = :p, "
                                   "resultat_cession = :r, numero_piece_cession = :n, updated_at = NOW() WHERE id = :i"),
                    {{"d", dateCession}, {"p", prix}, {"r", resultat}, {"n", piece}, {"i", id}});
        journaliserAudit(cx, QStringLiteral("immobilisation_cedee"), moduleAuditImmobilisations, acteur,
                         {typeAuditImmobilisations, id, {},
                          {{"numero_piece", piece}, {"prix_cession", prix}, {"vnc", vnc}, {"resultat", resultat}}});
        return ResultatCession{avertissement, piece, resultat};
    });
}
