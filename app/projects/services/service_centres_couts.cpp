/*
 * Keeps the list of cost centres and measures what each one spent against its budget over a
 * period. Every service method first checks a right, centres-couts.view to read and
 * centres-couts.manage to write. Writes run in a transaction that also records the audit entry, so
 * the change and its trace are made through the same connection. The two period readings resolve
 * their bounds through resoudrePeriodeSuivi, then compare entry dates with the day after the end.
 * Amounts are never stored on the centre: they are summed from the entries and budgets at each
 * call.
 */
#include "projects/services/service_centres_couts.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QHash>

namespace {

// The doubled backslash is a C++ escape: audit entries receive App\Models\CentreCout, with the
// centre's id beside it.
const QString typeCentre = QStringLiteral("App\\Models\\CentreCout");
const QString centreIntrouvable = QStringLiteral("Centre de coût introuvable.");

// Gives the excluded upper bound of a date range: for an end of 2024-12-31, "before 2025-01-01"
// still takes an entry carrying a time on the last day. Expects a valid ISO date, which
// resoudrePeriodeSuivi has checked by then.
QString lendemain(const QString& jour) { return formaterDateIso(QDate::fromString(jour, Qt::ISODate).addDays(1)); }

// State of a centre for the audit, taken from a row holding these five columns. A NULL column
// stays a null QVariant, so it remains distinct from an empty text.
QVariantMap valeursAvant(const Ligne& l)
{
    QVariantMap m;
    for (const char* c : {"code", "libelle", "description", "departement_id", "actif"}) {
        const std::optional<QString> v = l.valeur(QString::fromLatin1(c));
        m.insert(QString::fromLatin1(c), v ? QVariant(*v) : QVariant());
    }
    return m;
}

} // namespace

// Each blank bound is filled on its own from the month of `aujourdhui`, so one given bound may be
// combined with one default. On 2024-02-10, two blanks give 2024-02-01 to 2024-02-29. Both
// returned dates are inclusive; a bound that is not a valid date throws.
std::pair<QString, QString> resoudrePeriodeSuivi(const QString& du, const QString& au, const QDate& aujourdhui)
{
    const QString debut = du.trimmed().isEmpty() ? formaterDateIso(QDate(aujourdhui.year(), aujourdhui.month(), 1)) : du.trimmed();
    // Going to the first of next month and back one day finds the last day whatever the month's
    // length, leap years included.
    const QString fin = au.trimmed().isEmpty()
        ? formaterDateIso(QDate(aujourdhui.year(), aujourdhui.month(), 1).addMonths(1).addDays(-1))
        : au.trimmed();
    if (!estDateIsoValide(debut) || !estDateIsoValide(fin))
        throw ErreurMetier(QStringLiteral("Une date de la période est invalide (AAAA-MM-JJ)."));
    return {debut, fin};
}

// Percentage of the budget used, to one decimal; no value when the budget is zero or negative, as
// the division would mean nothing.
std::optional<double> SuiviCentreCout::taux() const
{
    if (budget <= 0)
        return std::nullopt;
    // Multiplying by 1000, rounding to a whole number and dividing by 10 keeps one decimal: 1234
    // spent of 10000 gives 123.4, then 123, then 12.3.
    return arrondir(realise / budget * 1000, 0) / 10;
}

// Inactive centres are listed too, and the LEFT JOIN keeps those without a department. The id
// settles the order between equal labels.
QList<CentreCout> ServiceCentresCouts::lister()
{
    exigerDroit(QStringLiteral("centres-couts.view"));
    QList<CentreCout> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT c.*, d.nom AS dnom FROM centres_couts c "
                                                       "LEFT JOIN rh_departements d ON d.id = c.departement_id ORDER BY c.libelle, c.id"))) {
        CentreCout c;
        c.id = lireEntier(l.valeur(u"id"));
        c.code = l.texte(u"code");
        c.libelle = l.texte(u"libelle");
        c.description = l.valeur(u"description");
        c.departementId = entierColonne(l, u"departement_id");
        c.departement = l.valeur(u"dnom");
        c.actif = l.texte(u"actif") == QLatin1String("1");
        r.append(c);
    }
    return r;
}

// Creates the centre when `id` is empty, otherwise updates it. Code and label are trimmed before
// their lengths are checked, so blanks alone count as missing, and those refusals come before any
// transaction is opened.
QString ServiceCentresCouts::enregistrer(std::optional<qint64> id, const QString& code, const QString& libelle,
                                         const QString& description, std::optional<qint64> departementId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("centres-couts.manage"));
    const QString c = code.trimmed();
    const QString l = libelle.trimmed();
    if (c.isEmpty() || longueur(c) > 50)
        throw ErreurMetier(QStringLiteral("Le code est obligatoire (50 caractères maximum)."));
    if (l.isEmpty() || longueur(l) > 255)
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire (255 caractères maximum)."));
    const QString doublon = QStringLiteral("Ce code existe déjà.");
    QVariantMap p{{"c", c}, {"l", l}, {"d", texteOuNul(description.trimmed())},
                  {"dep", departementId ? QVariant(*departementId) : QVariant()}};
    const QVariantMap apres{{"code", c}, {"libelle", l}, {"departement_id", p.value("dep")}};
    return refuserDoublon(doublon, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
            std::optional<Ligne> avant;
            if (id) {
                // FOR UPDATE locks the row until the transaction ends, so the values kept in
                // `avant` for the audit are the ones the UPDATE replaces.
                const Lignes v = cx.executer(QStringLiteral("SELECT code, libelle, description, departement_id, actif FROM centres_couts "
                                                            "WHERE id = :i FOR UPDATE"),
                                             {{"i", *id}})
                                     .lignes;
                if (v.isEmpty())
                    throw ErreurMetier(centreIntrouvable);
                avant = v.first();
            }
            verifierReferenceExiste(cx, QStringLiteral("rh_departements"), departementId, QStringLiteral("Département"));
            QVariantMap q{{"c", c}};
            QString sql = QStringLiteral("SELECT id FROM centres_couts WHERE code = :c");
            // The centre's own row is left out of the search; otherwise saving it with an
            // unchanged code would be refused as a duplicate.
            if (id) {
                sql += QStringLiteral(" AND id != :i");
                q.insert("i", *id);
            }
            if (!cx.executer(sql + QStringLiteral(" LIMIT 1"), q).lignes.isEmpty())
                throw ErreurMetier(doublon);
            // A new centre starts active. The UPDATE below leaves `actif` untouched, so editing an
            // inactive centre does not reactivate it.
            if (!id) {
                const qint64 nouveau = cx.executer(QStringLiteral("INSERT INTO centres_couts (code, libelle, description, departement_id, actif, "
                                                                  "created_at, updated_at) VALUES (:c, :l, :d, :dep, 1, NOW(), NOW())"),
                                                   p)
                                           .dernierIdInsere;
                journaliserAudit(cx, QStringLiteral("creation"), QStringLiteral("centres_couts"), u,
                                 {.typeModele = typeCentre, .idModele = nouveau, .apres = apres});
                return QStringLiteral("Centre de coût créé.");
            }
            // Added only on the update path, since the INSERT has no :i. `p` is captured by
            // reference, and setting the same key again if the body is rerun changes nothing.
            p.insert("i", *id);
            cx.executer(QStringLiteral("UPDATE centres_couts SET code = :c, libelle = :l, description = :d, departement_id = :dep, "
                                       "updated_at = NOW() WHERE id = :i"),
                        p);
            journaliserAudit(cx, QStringLiteral("modification"), QStringLiteral("centres_couts"), u,
                             {.typeModele = typeCentre, .idModele = *id, .avant = valeursAvant(*avant), .apres = apres});
            return QStringLiteral("Centre de coût mis à jour.");
        });
    });
}

// The callback refuses the deletion by throwing. The row handed back by supprimerReference
// supplies the audit's earlier state, which could no longer be read from the table once deleted.
QString ServiceCentresCouts::supprimer(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("centres-couts.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Every row the schema says names the centre keeps it, rows in the bin included.
        const Ligne v = supprimerReference(cx, QStringLiteral("centres_couts"), id, centreIntrouvable, [](const Ligne&, const Dependances& d) {
            // Adds up the uses over all dependent tables: two entries and one budget give 3, and a
            // single use is enough to refuse.
            qint64 n = 0;
            for (const Dependant& x : dependantsDe(QStringLiteral("centres_couts")))
                n += d.tous(x.cle());
            if (n > 0)
                throw ErreurMetier(QStringLiteral("Suppression impossible : ce centre de coût est utilisé (écritures, budgets ou dépenses de projet)."));
        });
        journaliserAudit(cx, QStringLiteral("suppression"), QStringLiteral("centres_couts"), u,
                         {.typeModele = typeCentre, .idModele = id, .avant = valeursAvant(v)});
        return QStringLiteral("Centre de coût supprimé.");
    });
}

// Latest 200 validated, undeleted entries of the centre over the period, newest first. Accounts of
// every class appear here, whereas chargerSuivi sums only those starting with 6, so this list need
// not add up to its realised amount.
QList<LigneEcritureCentre> ServiceCentresCouts::listerEcritures(qint64 id, const QString& du, const QString& au)
{
    exigerDroit(QStringLiteral("centres-couts.view"));
    const auto [debut, fin] = resoudrePeriodeSuivi(du, au);
    QList<LigneEcritureCentre> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT e.date_ecriture, e.numero_piece, pc.numero_compte, e.libelle, e.sens, e.montant "
                                                       "FROM ecritures_comptables e LEFT JOIN plans_comptables pc ON pc.id = e.plan_comptable_id "
                                                       "WHERE e.centre_cout_id = :c AND e.is_valide = 1 AND e.deleted_at IS NULL "
                                                       "AND e.date_ecriture >= :d AND e.date_ecriture < :f "
                                                       "ORDER BY e.date_ecriture DESC, e.id DESC LIMIT 200"),
                                        {{"c", id}, {"d", debut}, {"f", lendemain(fin)}})) {
        LigneEcritureCentre e;
        // Keeps the part before the first space: "2024-03-05 00:00:00" becomes "2024-03-05", and a
        // plain date is unchanged.
        e.date = l.texte(u"date_ecriture").section(u' ', 0, 0);
        e.numeroPiece = l.valeur(u"numero_piece");
        e.numeroCompte = l.valeur(u"numero_compte");
        e.libelle = l.valeur(u"libelle");
        e.sens = l.texte(u"sens");
        e.montant = lireDecimal(l.valeur(u"montant"));
        r.append(e);
    }
    return r;
}

// Two grouped queries fill tables keyed by centre id, then the last query walks the active centres
// and picks up their figures. This way entries and budgets are never joined together, which would
// count amounts several times.
ResultatSuiviCentresCouts ServiceCentresCouts::chargerSuivi(const QString& du, const QString& au)
{
    exigerDroit(QStringLiteral("centres-couts.view"));
    ResultatSuiviCentresCouts r;
    std::tie(r.debut, r.fin) = resoudrePeriodeSuivi(du, au);
    const QVariantMap p{{"d", r.debut}, {"f", lendemain(r.fin)}};
    // Net amount and number of entries by centre. Debits add and other entries subtract: a debit
    // of 500 and a credit of 120 give 380 over 2 entries.
    QHash<qint64, std::pair<double, qint64>> realise;
    // Charge accounts only: older pieces also carry the centre on their payment line.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT e.centre_cout_id, SUM(CASE WHEN e.sens = 'debit' THEN e.montant ELSE -e.montant END) "
                                                       "AS t, COUNT(*) AS n FROM ecritures_comptables e JOIN plans_comptables pc ON "
                                                       "pc.id = e.plan_comptable_id WHERE e.centre_cout_id IS NOT NULL AND pc.numero_compte "
                                                       "LIKE '6%' AND e.is_valide = 1 AND e.deleted_at IS NULL AND e.date_ecriture >= :d "
                                                       "AND e.date_ecriture < :f GROUP BY e.centre_cout_id"),
                                        p))
        realise.insert(lireEntier(l.valeur(u"centre_cout_id")), {lireDecimal(l.valeur(u"t")), lireEntier(l.valeur(u"n"))});
    QHash<qint64, double> budget;
    // Here :f is the inclusive end, not the next day: with BETWEEN, a period ending 2024-03-31
    // would otherwise take in April's budget, dated 2024-04-01. The start is pulled back to the
    // first of its month, so a period from 2024-03-15 still counts March.
    const QVariantMap pb{{"ad", r.debut.left(4).toInt()}, {"af", r.fin.left(4).toInt()}, {"md", r.debut.left(8) + QStringLiteral("01")},
                         {"f", r.fin}};
    // Budgets count whole, without proration. One with no month counts for any period touching its
    // year, so December 2024 to January 2025 takes those of both years.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT centre_cout_id, SUM(montant_prevu) AS t FROM budgets WHERE centre_cout_id IS NOT NULL "
                                                       "AND deleted_at IS NULL AND annee BETWEEN :ad AND :af AND (mois IS NULL OR "
                                                       "STR_TO_DATE(CONCAT(annee, '-', mois, '-01'), '%Y-%m-%d') BETWEEN :md AND :f) "
                                                       "GROUP BY centre_cout_id"),
                                        pb))
        budget.insert(lireEntier(l.valeur(u"centre_cout_id")), lireDecimal(l.valeur(u"t")));
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT c.id, c.libelle, d.nom AS dnom FROM centres_couts c "
                                                       "LEFT JOIN rh_departements d ON d.id = c.departement_id WHERE c.actif = 1 ORDER BY c.libelle, c.id"))) {
        SuiviCentreCout s;
        s.id = lireEntier(l.valeur(u"id"));
        s.libelle = l.texte(u"libelle");
        s.departement = l.valeur(u"dnom");
        // A centre absent from a table reads as zero amount and zero entries, so it still gets a
        // line; with a budget of 0, taux() then gives no value.
        s.realise = realise.value(s.id).first;
        s.nombreEcritures = realise.value(s.id).second;
        s.budget = budget.value(s.id);
        r.lignes.append(s);
    }
    return r;
}
