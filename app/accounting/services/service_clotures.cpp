/*
 * Closes and reopens the months of the current fiscal year, and closes the year itself. The three
 * writing paths take their locks in one order: the years' guard, the year's row, then the month
 * rows, so a month closing, an unblocking and a year closing wait for one another. A month closing
 * stores its figures in clotures_mensuelles and its totals by account in soldes_mensuels_comptes;
 * unblocking keeps the first row and deletes the totals. The year closing requires its months to
 * be closed, finds or creates the following year, writes the openings there and then marks the
 * year closed. A month is identified by its number and calendar year together, since a fiscal year
 * may straddle two calendar years.
 */
#include "accounting/services/service_clotures.h"

#include "accounting/services/contexte_comptable.h"
#include "accounting/services/service_exercices.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/valeurs/formats_affichage.h"

#include <QDate>
#include <QHash>
#include <QMap>

#include <cstdlib>

namespace {

const QString module = QStringLiteral("comptabilite");
const QString aucunExercice = QStringLiteral("Aucun exercice comptable en cours.");
const QString dejaClos = QStringLiteral("L'exercice est déjà clôturé.");
const QString moisInvalide = QStringLiteral("Mois invalide.");

// The months from the year's first day to its last, each with its calendar year.
QList<std::pair<int, int>> moisDe(const ExerciceEnCours& e)
{
    QList<std::pair<int, int>> r;
    QDate d = QDate::fromString(e.dateDebut, Qt::ISODate);
    const QDate f = QDate::fromString(e.dateFin, Qt::ISODate);
    // An unreadable date gives an empty list, which anneeDuMois turns into "Mois invalide.".
    if (!d.isValid() || !f.isValid())
        return r;
    // Starting from the first of the month keeps a last month that is only partly covered: from
    // 2024-01-15 to 2024-12-10, stepping from the 15th would reach 2024-12-15, past the end, and
    // lose December.
    d = QDate(d.year(), d.month(), 1);
    // The cap of 120 months bounds the loop whatever end date is stored.
    while (d <= f && r.size() < 120) {
        r.append({d.month(), d.year()});
        d = d.addMonths(1);
    }
    return r;
}

// The calendar year of `mois` within the fiscal year; "Mois invalide." when it is not one of its months.
int anneeDuMois(const ExerciceEnCours& e, int mois)
{
    // For a year from 2024-07-01 to 2025-06-30, month 9 gives 2024 and month 3 gives 2025.
    for (const auto& [m, a] : moisDe(e))
        if (m == mois)
            return a;
    throw ErreurMetier(moisInvalide);
}

// Each account's debits and credits of the month, kept with its closing; read after the month's guard, which every
// posting dated in it writes too.
void ecrireSoldesMois(ConnexionTransaction& cx, qint64 idCloture, qint64 exercice, int mois, int annee)
{
    // The month is taken as a half-open interval, so an entry carrying a time on the last day
    // still counts: December 2024 runs from 2024-12-01 up to but not including 2025-01-01.
    const QDate debut(annee, mois, 1);
    // Clearing first makes the write repeatable: a month closed again replaces its totals instead
    // of adding a second set.
    cx.executer(QStringLiteral("DELETE FROM soldes_mensuels_comptes WHERE cloture_mensuelle_id = :c"), {{"c", idCloture}});
    // Only validated lines outside the bin count. A line whose sens is not 'debit' goes to the
    // credit side, and an account without lines in the month gets no row.
    cx.executer(QStringLiteral("INSERT INTO soldes_mensuels_comptes (cloture_mensuelle_id, plan_comptable_id, debit, credit) SELECT :c, "
                               "plan_comptable_id, SUM(IF(sens = 'debit', montant, 0)), SUM(IF(sens = 'debit', 0, montant)) FROM "
                               "ecritures_comptables WHERE exercice_id = :e AND is_valide = 1 AND deleted_at IS NULL AND "
                               "date_ecriture >= :d AND date_ecriture < :f GROUP BY plan_comptable_id"),
                {{"c", idCloture},
                 {"e", exercice},
                 {"d", debut.toString(Qt::ISODate)},
                 {"f", debut.addMonths(1).toString(Qt::ISODate)}});
}

// Expects a full row of exercices_comptables. The dates lose their time part, so "2024-07-01
// 00:00:00" becomes "2024-07-01", the form that the Qt::ISODate parsing in moisDe and the date
// comparisons in SQL work with; annee is then the text before the first dash, 2024.
ExerciceEnCours exerciceDepuis(const Ligne& l)
{
    ExerciceEnCours e;
    e.id = lireEntier(l.valeur(u"id"));
    e.dateDebut = l.texte(u"date_debut").section(u' ', 0, 0);
    e.dateFin = l.texte(u"date_fin").section(u' ', 0, 0);
    e.annee = int(lireEntier(e.dateDebut.section(u'-', 0, 0)));
    e.estCloture = l.texte(u"is_cloture") == u"1";
    e.libelle = l.texte(u"libelle");
    return e;
}

// The year a closing or an unblocking acts on: the current one, read after the years' guard that every year
// closing writes too, so that a closing committed first always leaves "Aucun exercice comptable en cours.".
ExerciceEnCours exerciceCourantVerrouille(ConnexionTransaction& cx)
{
    // The guard comes before the read: reading first could return a year that another closing is
    // about to commit as closed.
    verrouillerExercices(cx);
    try {
        return exerciceDepuis(chargerContexteComptable(cx).exercice);
    } catch (const ErreurMetier&) {
        // Whatever business error the loading raises is replaced by this one message; other
        // exceptions, such as a lost connection, pass through unchanged.
        throw ErreurMetier(aucunExercice);
    }
}

} // namespace

// ouvert: l'exercice en cours, que plusieurs pages affichent
std::optional<qint64> ServiceClotures::idExerciceCourant() { return ServiceExercices(base_).idExerciceCourant(); }

// ouvert: l'exercice en cours (libellé, dates), que plusieurs pages affichent
std::optional<ExerciceEnCours> ServiceClotures::exerciceCourant()
{
    const std::optional<qint64> id = idExerciceCourant();
    if (!id)
        return std::nullopt;
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM exercices_comptables WHERE id = :i"), {{"i", *id}});
    // The id and the row come from two separate reads, so the row can be missing even when an id
    // was found.
    if (l.isEmpty())
        return std::nullopt;
    return exerciceDepuis(l.first());
}

// The list is built from the year's dates and not from the stored closings, so a month that was
// never closed still appears, open and with zero figures.
QList<EtatMois> ServiceClotures::moisExercice()
{
    exigerDroit(QStringLiteral("clotures.view"));
    const std::optional<ExerciceEnCours> e = exerciceCourant();
    if (!e)
        throw ErreurMetier(aucunExercice);
    QHash<QString, Ligne> lignes;
    // Indexed by month and calendar year, for example "3-2025", the same key that is rebuilt from
    // moisDe below.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM clotures_mensuelles WHERE exercice_id = :e AND deleted_at "
                                                       "IS NULL"),
                                        {{"e", e->id}}))
        lignes.insert(l.texte(u"mois") + u'-' + l.texte(u"annee"), l);
    QList<EtatMois> r;
    for (const auto& [m, a] : moisDe(*e)) {
        EtatMois etat;
        etat.mois = m;
        etat.annee = a;
        const auto it = lignes.constFind(QString::number(m) + u'-' + QString::number(a));
        if (it != lignes.cend()) {
            // The row survives an unblocking, which resets the flag but not the figures: a
            // reopened month therefore shows as open with the figures of its last closing.
            etat.estCloture = it->texte(u"is_cloture") == u"1";
            etat.chiffreAffaires = lireDecimal(it->valeur(u"chiffre_affaires"));
            etat.resultatMensuel = lireDecimal(it->valeur(u"resultat_mensuel"));
        }
        r << etat;
    }
    return r;
}

// Does the cheap refusals, leaves the work to cloturerMoisUneFois, and handles the one case that
// method cannot settle: a connection lost at commit, when the closing may or may not have been
// written.
void ServiceClotures::cloturerMois(int mois)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("clotures.create"));
    if (mois < 1 || mois > 12)
        throw ErreurMetier(moisInvalide);
    // An early refusal without any lock. It decides nothing for the closing, which reads the year
    // again under the guard.
    if (!exerciceCourant())
        throw ErreurMetier(aucunExercice);
    ExerciceEnCours e;
    int annee = 0;
    try {
        cloturerMoisUneFois(acteur, mois, e, annee);
    } catch (const ErreurValidationIncertaine& x) {
        // The outcome is looked up in the database instead of closing again blindly. The first
        // message is for a closing known not to have happened, the second for one whose outcome
        // could not be established.
        base_.relireIssue<bool>(
            x,
            [&](ConnexionUnique& c) -> std::optional<bool> {
                // e and annee were filled at the start of the transaction, so they name the exact
                // month that was being closed. A closed row means that the commit went through.
                if (c.executer(QStringLiteral("SELECT id FROM clotures_mensuelles WHERE exercice_id = :e AND mois = :m AND annee = "
                                              ":a AND is_cloture = 1"),
                               {{"e", e.id}, {"m", mois}, {"a", annee}}).lignes.isEmpty())
                    return std::nullopt;
                return true;
            },
            {QStringLiteral("La connexion au serveur a été perdue pendant la clôture : le mois n'a pas été clôturé. Recommencez "
                            "la clôture."),
             QStringLiteral("La connexion au serveur a été perdue pendant la clôture : on ne sait pas si le mois a été clôturé. "
                            "Vérifiez son état dans la liste des mois, une fois le serveur joignable, avant de le clôturer de "
                            "nouveau.")});
    }
}

// Runs the whole month closing in one transaction: figures, totals by account and audit line are
// committed together or not at all. The caller must have checked the right and the range of mois.
void ServiceClotures::cloturerMoisUneFois(const UtilisateurActuel& acteur, int mois, ExerciceEnCours& e, int& annee)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Written straight into the caller's variables, before anything can be committed, because
        // cloturerMois needs them if the commit's outcome is uncertain.
        e = exerciceCourantVerrouille(cx);
        annee = anneeDuMois(e, mois);
        // The year's row is locked before the month's, as in debloquerMois; taking them in
        // opposite orders could deadlock the two.
        const Lignes x =
            cx.executer(QStringLiteral("SELECT is_cloture FROM exercices_comptables WHERE id = :i FOR UPDATE"), {{"i", e.id}})
                .lignes;
        if (x.isEmpty() || x.first().texte(u"is_cloture") == u"1")
            throw ErreurMetier(dejaClos);
        // The postings of the month write this row too: those running now commit first, later ones see the closing.
        ecrireGardesMoisCloture(cx, mois, annee);
        // Computed after the guards are written and on the same connection; figures read earlier
        // could miss a posting that was still being committed.
        const Chiffres chiffres = ServiceIndicateursComptables::chiffresMois(cx, mois, annee);
        const QVariantMap cle{{"e", e.id}, {"m", mois}, {"a", annee}};
        const Lignes m = cx.executer(QStringLiteral("SELECT id, is_cloture FROM clotures_mensuelles WHERE exercice_id = :e AND "
                                                    "mois = :m AND annee = :a FOR UPDATE"),
                                     cle)
                             .lignes;
        if (!m.isEmpty() && m.first().texte(u"is_cloture") == u"1")
            throw ErreurMetier(QStringLiteral("Ce mois est déjà clôturé."));
        QVariantMap p = cle;
        qint64 idCloture = 0;
        QStringList affectations, colonnes, valeurs;
        // The keys of chiffres are spliced into the SQL as column names, so each must be a column
        // of clotures_mensuelles and must differ from the other parameters (e, m, a, u, cs, id).
        // For resultat_mensuel this yields "resultat_mensuel = :resultat_mensuel" for the update,
        // and the name and ":resultat_mensuel" for the insert.
        for (const auto& [k, v] : chiffres) {
            p.insert(k, v);
            affectations << k + QStringLiteral(" = :") + k;
            colonnes << k;
            valeurs << u':' + k;
        }
        p.insert(QStringLiteral("u"), acteur.id);
        // A first closing inserts the row; a month closed again after an unblocking updates the
        // row it already has and so keeps its id.
        if (m.isEmpty()) {
            const Lignes s = cx.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
            // code_societe is NULL without a company row. A row whose code is NULL would become an
            // empty text through value_or, so the next test puts NULL back.
            p.insert(QStringLiteral("cs"), s.isEmpty() ? QVariant() : QVariant(s.first().valeur(u"code").value_or(QString())));
            if (!s.isEmpty() && s.first().estNul(u"code"))
                p.insert(QStringLiteral("cs"), QVariant());
            idCloture = cx.executer(QStringLiteral("INSERT INTO clotures_mensuelles (code_societe, exercice_id, mois, annee, %1, "
                                                   "is_cloture, soldes_tenus, cloture_at, cloture_by, created_at, updated_at) VALUES "
                                                   "(:cs, :e, :m, :a, %2, 1, 1, NOW(), :u, NOW(), NOW())")
                                        .arg(colonnes.join(QStringLiteral(", ")), valeurs.join(QStringLiteral(", "))),
                                    p)
                            .dernierIdInsere;
        } else {
            idCloture = lireEntier(m.first().valeur(u"id"));
            p.insert(QStringLiteral("id"), idCloture);
            cx.executer(QStringLiteral("UPDATE clotures_mensuelles SET %1, is_cloture = 1, soldes_tenus = 1, cloture_at = NOW(), "
                                       "cloture_by = :u, updated_at = NOW() WHERE id = :id")
                            .arg(affectations.join(QStringLiteral(", "))),
                        p);
        }
        // Comes after the insert or update because the totals are attached to the closing's id;
        // soldes_tenus = 1, set just above, announces these rows.
        ecrireSoldesMois(cx, idCloture, e.id, mois, annee);
        journaliserAudit(cx, QStringLiteral("mois_cloture"), module, acteur,
                         {.apres = {{"mois", mois}, {"annee", annee}, {"resultat_mensuel", chiffre(chiffres, "resultat_mensuel")}}});
    });
}

// The reverse of a month closing, allowed only while the year is open. It takes the same locks in
// the same order, so it cannot slip between the year closing's check of the months and its commit.
void ServiceClotures::debloquerMois(int mois)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("clotures.edit"));
    if (mois < 1 || mois > 12)
        throw ErreurMetier(moisInvalide);
    if (!exerciceCourant())
        throw ErreurMetier(aucunExercice);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The year's state decides: read under its lock, after the years' guard that its closing writes too (on a
        // cluster as well), then the month's row under its own lock.
        const ExerciceEnCours e = exerciceCourantVerrouille(cx);
        const int annee = anneeDuMois(e, mois);
        const Lignes x =
            cx.executer(QStringLiteral("SELECT is_cloture FROM exercices_comptables WHERE id = :i FOR UPDATE"), {{"i", e.id}})
                .lignes;
        const Lignes m = cx.executer(QStringLiteral("SELECT id, is_cloture FROM clotures_mensuelles WHERE exercice_id = :e AND "
                                                    "mois = :m AND annee = :a FOR UPDATE"),
                                     {{"e", e.id}, {"m", mois}, {"a", annee}})
                             .lignes;
        if (m.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce mois n'a pas été clôturé."));
        if (m.first().texte(u"is_cloture") != u"1")
            throw ErreurMetier(QStringLiteral("Ce mois n'est pas clôturé."));
        // The year's row was locked before the month's but is tested last, so a month that is not
        // closed gets its own message first.
        if (x.isEmpty() || x.first().texte(u"is_cloture") == u"1")
            throw ErreurMetier(QStringLiteral("L'exercice est déjà clôturé : impossible de débloquer un mois."));
        // soldes_tenus goes back to 0 together with the deletion below. The figures stay in the
        // row until the next closing overwrites them.
        cx.executer(QStringLiteral("UPDATE clotures_mensuelles SET is_cloture = 0, soldes_tenus = 0, cloture_at = NULL, "
                                   "cloture_by = NULL, updated_at = NOW() WHERE id = :i"),
                    {{"i", lireEntier(m.first().valeur(u"id"))}});
        // The month takes postings again: its kept totals would go stale.
        cx.executer(QStringLiteral("DELETE FROM soldes_mensuels_comptes WHERE cloture_mensuelle_id = :i"),
                    {{"i", lireEntier(m.first().valeur(u"id"))}});
        journaliserAudit(cx, QStringLiteral("mois_debloque"), module, acteur, {.apres = {{"mois", mois}, {"annee", annee}}});
    });
}

std::optional<SyntheseExercice> ServiceClotures::syntheseExercice()
{
    exigerDroit(QStringLiteral("clotures.view"));
    const auto s = ServiceIndicateursComptables(base_).syntheseExerciceCourant();
    if (!s)
        return std::nullopt;
    // Filled by position, in the declared order achats, ca, libelle, resultat: swapping two of the
    // doubles in the struct would still compile and exchange the amounts.
    return SyntheseExercice{chiffre(s->second, "achats"), chiffre(s->second, "ca"), s->first, chiffre(s->second, "resultat")};
}

namespace {

// "2025-01-31" becomes "31/01/2025"; a date that cannot be parsed gives an empty text.
QString dateFr(const QString& iso) { return QDate::fromString(iso, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")); }

struct ExerciceSuivant {
    QString debut, fin, libelle;
};

// The day after the closed year, for the same length: whole months when the
// year is made of whole months, else the same number of days.
ExerciceSuivant exerciceSuivant(const ExerciceEnCours& e)
{
    const QDate debut = QDate::fromString(e.dateDebut, Qt::ISODate), fin = QDate::fromString(e.dateFin, Qt::ISODate);
    const QDate suivant = fin.addDays(1);
    // Same number of days: 2024-01-15 to 2024-02-13 is 30 days, so the next year runs from
    // 2024-02-14 to 2024-03-14, again 30 days.
    QDate finSuivante = suivant.addDays(debut.daysTo(fin));
    // Counting in months absorbs leap years. After 2024-01-01 to 2024-12-31, mois is 12 and the
    // end is 2025-12-31, whereas the day count above would give 2026-01-01.
    if (debut.day() == 1 && suivant.day() == 1) {
        const int mois = (suivant.year() - debut.year()) * 12 + suivant.month() - debut.month();
        finSuivante = suivant.addMonths(mois).addDays(-1);
    }
    // A year within 2025 is named "Exercice 2025"; one from 2025-07-01 to 2026-06-30 is named
    // "Exercice 2025-2026".
    const QString libelle = suivant.year() == finSuivante.year()
        ? QStringLiteral("Exercice %1").arg(suivant.year())
        : QStringLiteral("Exercice %1-%2").arg(suivant.year()).arg(finSuivante.year());
    return {suivant.toString(Qt::ISODate), finSuivante.toString(Qt::ISODate), libelle};
}

// Marks the opening lines, with the closed year's id as reference_id. A later closing of the same
// year finds what it already carried through this pair, so changing the text would make it carry
// everything twice.
const QString typeANouveaux = QStringLiteral("ANouveaux");

// The next year's openings, in a journal of their own that no VAT return reads, dated its first day: every
// balance-sheet account's (classes 1 to 5) balance at the closed year's end, the year's result carried to
// report à nouveau (121000 credit, 129000 debit). A year closed again after its reactivation adds only what
// changed since its last openings.
void ecrireANouveaux(ConnexionTransaction& cx, ContexteComptable ctx, const ExerciceEnCours& e, const QString& debutSuivant,
                     const UtilisateurActuel& acteur)
{
    // Found by its start date; cloturerExercice makes sure that the row exists before calling.
    const Lignes suivant =
        cx.executer(QStringLiteral("SELECT * FROM exercices_comptables WHERE date_debut = :d ORDER BY id LIMIT 1"), {{"d", debutSuivant}})
            .lignes;
    if (suivant.isEmpty())
        return;
    QMap<QString, qint64> soldes; // cents, debit positive
    // In cents with the sign of soldes, so a profit is negative: 700.00 of charges and 1000.00 of
    // products give -30000, carried as a credit of 300.00 on 121000.
    qint64 resultat = 0;
    // Lines of the closed year count as they are; opening lines already carried from it count with
    // the opposite sign, which leaves the difference still to carry. An account at 1000.00 debit
    // with 800.00 already carried gives 200.00, and an unchanged one gives 0.
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT p.numero_compte AS compte, SUM(IF(e.sens = 'debit', e.montant, "
                                                     "-e.montant) * IF(e.exercice_id = :e, 1, -1)) AS solde FROM "
                                                     "ecritures_comptables e JOIN plans_comptables p ON p.id = e.plan_comptable_id "
                                                     "WHERE e.is_valide = 1 AND e.deleted_at IS NULL AND (e.exercice_id = :e OR "
                                                     "(e.reference_type = :t AND e.reference_id = :e)) GROUP BY p.numero_compte"),
                                      {{"e", e.id}, {"t", typeANouveaux}})
                              .lignes) {
        const QString compte = l.texte(u"compte");
        const qint64 solde = centimes(lireDecimal(l.valeur(u"solde")));
        // The first character decides: '1' to '5' keeps its own balance, and anything else, an
        // empty number included, feeds the result.
        if (!compte.isEmpty() && compte.at(0) >= u'1' && compte.at(0) <= u'5')
            soldes[compte] += solde;
        else
            resultat += solde;
    }
    // The result that earlier openings carried is taken back above, through their lines on 121000 and 129000.
    if (resultat != 0)
        soldes[resultat < 0 ? QStringLiteral("121000") : QStringLiteral("129000")] += resultat;
    // ctx is a copy, so switching it to the next year leaves the caller's context on the year
    // being closed.
    ctx.exercice = suivant.first();
    const QString journal = ctx.valeurOu(QStringLiteral("compta_journal_a_nouveaux"), QStringLiteral("AN"));
    QList<ContexteComptable::LigneEcriture> lignes;
    QString piece;
    const QString libelle = QStringLiteral("À nouveaux ") + e.libelle;
    for (auto it = soldes.cbegin(); it != soldes.cend(); ++it) {
        if (it.value() == 0)
            continue;
        // The number is taken at the first line to write and shared by the rest, so a closing with
        // nothing left to carry uses none.
        if (piece.isEmpty())
            piece = ctx.numeroPiece(cx, journal);
        // The amount is positive and the sign chooses the side: -30000 cents becomes a credit of
        // 300.00. Since the result was put back into soldes, these lines balance whenever the
        // lines read above do.
        lignes.append({it.key(), debutSuivant, journal, libelle, double(std::llabs(it.value())) / 100, piece,
                       it.value() > 0 ? QStringLiteral("debit") : QStringLiteral("credit"), OptionsLigne{typeANouveaux, e.id}});
    }
    ctx.ecrireLignes(cx, lignes, acteur);
}

} // namespace

// Closes the year in a single transaction, from the check of its months to the openings and the
// audit line; a failure at any step leaves the year open and the next one uncreated.
std::pair<QString, double> ServiceClotures::cloturerExercice(const QString& motDePasse)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("clotures.create"));
    // An empty password stops here and never reaches the check that is counted.
    if (motDePasse.isEmpty())
        throw ErreurMetier(QStringLiteral("Le mot de passe est obligatoire."));
    // Only the logged-in user's own password closes the year, counted like a login.
    verifierMotDePasseCompte(base_, acteur.id, motDePasse, QStringLiteral("Mot de passe incorrect."));
    // Read without a lock for a quick refusal; the transaction reads the year again behind the
    // guard and relies on that second reading.
    const std::optional<ExerciceEnCours> courant = exerciceCourant();
    if (!courant)
        throw ErreurMetier(aucunExercice);
    if (courant->estCloture)
        throw ErreurMetier(dejaClos);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const ExerciceEnCours e = exerciceCourantVerrouille(cx);
        // Loaded while the year being closed is still the current one.
        const ContexteComptable ctx = chargerContexteComptable(cx);
        const ExerciceSuivant suivant = exerciceSuivant(e);
        const Lignes x =
            cx.executer(QStringLiteral("SELECT is_cloture FROM exercices_comptables WHERE id = :i FOR UPDATE"), {{"i", e.id}})
                .lignes;
        if (x.isEmpty() || x.first().texte(u"is_cloture") == u"1")
            throw ErreurMetier(dejaClos);
        // Read after the year's lock, which a month's unblocking takes first: no month reopens behind this closing.
        QSet<QString> clos;
        for (const Ligne& l : cx.executer(QStringLiteral("SELECT mois, annee FROM clotures_mensuelles WHERE exercice_id = :e AND "
                                                         "deleted_at IS NULL AND is_cloture = 1"),
                                          {{"e", e.id}})
                                  .lignes)
            clos.insert(l.texte(u"mois") + u'-' + l.texte(u"annee"));
        // Gathers the missing months instead of stopping at the first, so that the message names
        // them together.
        QStringList ouverts;
        for (const auto& [mo, an] : moisDe(e))
            if (!clos.contains(QString::number(mo) + u'-' + QString::number(an)))
                ouverts << nomMois(mo);
        if (!ouverts.isEmpty())
            throw ErreurMetier(QStringLiteral("Tous les mois doivent être clôturés avant la clôture annuelle. Mois manquants : ")
                               + ouverts.join(QStringLiteral(", ")) + u'.');
        // The stored result from one state of the sales and notes, read after the year's lock.
        const auto [ca, achats] = ServiceIndicateursComptables::caEtAchats(cx, e.dateDebut, e.dateFin);
        // The stored result comes from sales and purchases, whereas the result carried by
        // ecrireANouveaux is summed from the entry lines.
        const double resultat = ca - achats;
        // The next year may already be there, for instance when this one is closed again after a
        // reactivation; it is then reused as it stands, and the overlap is checked only before
        // creating one.
        if (cx.executer(QStringLiteral("SELECT id FROM exercices_comptables WHERE date_debut = :d LIMIT 1 FOR UPDATE"),
                        {{"d", suivant.debut}})
                .lignes.isEmpty()) {
            if (const std::optional<QString> autre = exerciceChevauchant(cx, suivant.debut, suivant.fin))
                throw ErreurMetier(QStringLiteral("Clôture impossible : l'exercice suivant, du ") + dateFr(suivant.debut)
                                   + QStringLiteral(" au ") + dateFr(suivant.fin) + QStringLiteral(", chevaucherait l'exercice « ")
                                   + *autre + QStringLiteral(" »."));
            cx.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, "
                                       "updated_at) VALUES (:l, :d, :f, 0, NOW(), NOW())"),
                        {{"l", suivant.libelle}, {"d", suivant.debut}, {"f", suivant.fin}});
        }
        // Needs the next year's row from the step above, since it writes nothing without it.
        ecrireANouveaux(cx, ctx, e, suivant.debut, acteur);
        cx.executer(QStringLiteral("UPDATE exercices_comptables SET is_cloture = 1, resultat_net = :r, total_produits = :ca, "
                                   "total_charges = :ac, cloture_at = NOW(), cloture_by = :u, updated_at = NOW() WHERE id = :i"),
                    {{"r", resultat}, {"ca", ca}, {"ac", achats}, {"u", acteur.id}, {"i", e.id}});
        ecrireExerciceCourant(cx, QString());
        journaliserAudit(cx, QStringLiteral("exercice_cloture"), module, acteur,
                         {.typeModele = QStringLiteral("exercices_comptables"),
                          .idModele = e.id,
                          .apres = {{"libelle", e.libelle}, {"resultat_net", resultat}}});
        return std::make_pair(e.libelle, resultat);
    });
}
