/*
 * Manages the fiscal years, the accounting settings and a set of consistency checks over the
 * ledger tables. The writing methods check a right first, then what can be refused without the
 * database, and do their changes and the audit entry inside one transaction, so the two stand or
 * fall together. creer and modifier also take the common lock of verrouillerExercices before they
 * look for overlaps; without it two writers could both find the same period free. The current year
 * is no column of the year itself but the setting exercice_encours_id, written by
 * ecrireExerciceCourant, while idExerciceCourant asks the accounting context for the year in use.
 * Business refusals are thrown as ErreurMetier with a French message.
 */
#include "accounting/services/service_exercices.h"

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <cmath>

namespace {

const QString moduleExercices = QStringLiteral("comptabilite");
const QString typeExercice = QStringLiteral("exercices_comptables");
const QString exerciceIntrouvable = QStringLiteral("Exercice introuvable.");

// Keeps what stands before the first space: "2024-01-01 00:00:00" gives "2024-01-01". A text
// without a space comes back whole, so plain dates pass unchanged.
QString jour(const QString& t) { return t.section(u' ', 0, 0); }

// The stored hash of the logged-in user, checked before anything is written:
// only his own password opens the way, counted like a login.
void verifierMotDePasseUtilisateur(BaseDonnees& base, const UtilisateurActuel& acteur, const QString& motDePasse)
{
    // An empty entry stops here with its own message and never reaches the account check.
    if (motDePasse.isEmpty())
        throw ErreurMetier(QStringLiteral("Le mot de passe est obligatoire."));
    verifierMotDePasseCompte(base, acteur.id, motDePasse, QStringLiteral("Mot de passe incorrect."));
}

// Checks no right itself: listerParametres and controlerCoherence share it, and each must call
// exigerDroit first.
QList<ParametreComptable> parametresComptables(BaseDonnees& base)
{
    QList<ParametreComptable> r;
    for (const Ligne& l :
         base.requete(QStringLiteral("SELECT cle, valeur, type, categorie, description FROM configurations_comptables ORDER BY "
                                     "categorie, cle"))) {
        ParametreComptable p;
        p.cle = l.texte(u"cle");
        p.valeur = l.texte(u"valeur");
        // A row without type or category gets the same defaults as the struct, so callers can
        // compare them without a null case; the description stays null.
        p.type = l.valeur(u"type").value_or(QStringLiteral("texte"));
        p.categorie = l.valeur(u"categorie").value_or(QStringLiteral("general"));
        p.description = l.valeur(u"description");
        r << p;
    }
    return r;
}

} // namespace

void ecrireExerciceCourant(ConnexionTransaction& cx, const QString& valeur)
{
    cx.executer(QStringLiteral("UPDATE configurations_comptables SET valeur = :v, updated_at = NOW() WHERE cle = "
                               "'exercice_encours_id'"),
                {{"v", valeur}});
}

void verrouillerExercices(ConnexionTransaction& cx)
{
    // One fixed key covers the whole table, so writers of different years wait for each other too.
    // An overlap concerns two rows: locking just the edited year would not stop somebody from
    // inserting its neighbour.
    ecrireGarde(cx, QStringLiteral("exercices_comptables"), QStringLiteral("tous"));
}

// Two periods overlap when each starts no later than the other ends, both bounds included:
// 2024-01-01 to 2024-12-31 clashes with a year starting on 2024-12-31, not with one starting on
// 2025-01-01. Closed years count as well. `sauf` leaves out the year being edited; when absent,
// the id 0 takes its place to leave out none. If several years clash, the one with the lowest id
// is named.
std::optional<QString> exerciceChevauchant(ConnexionTransaction& cx, const QString& debut, const QString& fin,
                                           std::optional<qint64> sauf)
{
    // A locking read: the years committed by another workstation count.
    const Lignes l = cx.executer(QStringLiteral("SELECT libelle FROM exercices_comptables WHERE id <> :i AND date_debut <= :f "
                                                "AND date_fin >= :d ORDER BY id LIMIT 1 FOR UPDATE"),
                                 {{"i", sauf.value_or(0)}, {"d", debut}, {"f", fin}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return l.first().texte(u"libelle");
}

QString refusChevauchement(const QString& libelle)
{
    return QStringLiteral("Cette période chevauche l'exercice « ") + libelle + QStringLiteral(" ».");
}

QString formaterNombreGroupe(double nombre)
{
    // QString::number writes a dot whatever the locale, so the two sections below can rely on it.
    // Rounding to two decimals happens here, before any grouping.
    const QString texte = QString::number(nombre, 'f', 2);
    QString entier = texte.section(u'.', 0, 0);
    const QString decimales = texte.section(u'.', 1, 1);
    // Matches the empty spot before each run of digits whose length is a multiple of three up to
    // the end of the number. In "1234567" these are the spots before 234 and 567, giving "1 234
    // 567". The \B keeps a separator from the front: "123456" becomes "123 456" with no leading
    // space, and "-123456" gets none after its sign.
    static const QRegularExpression groupe(QStringLiteral("\\B(?=(\\d{3})+(?!\\d))"));
    entier.replace(groupe, QStringLiteral(" "));
    return entier + u',' + decimales;
}

// ouvert: l'exercice en cours, que plusieurs pages affichent
std::optional<qint64> ServiceExercices::idExerciceCourant()
{
    // Only an ErreurMetier is read as "no current year"; an exception of another type goes on to
    // the caller. No right is checked here, and the method opens its own transaction, which
    // matters to callers that are about to open one.
    try {
        return base_.transaction([](ConnexionTransaction& cx) { return chargerContexteComptable(cx).idExercice(); });
    } catch (const ErreurMetier&) {
        return std::nullopt;
    }
}

QList<ExerciceComptable> ServiceExercices::lister()
{
    exigerDroit(QStringLiteral("comptabilite.view"));
    QList<ExerciceComptable> r;
    // The two halves frame an inner query that must yield exercice_id and nb. The LEFT JOIN with
    // COALESCE keeps a year without pieces in the list, with 0. In the recount, grouping by year
    // and piece first makes a piece of three lines count once.
    const QString annees = QStringLiteral("SELECT x.*, COALESCE(n.nb, 0) AS nb FROM exercices_comptables x LEFT JOIN (");
    const QString ordre = QStringLiteral(") n ON n.exercice_id = x.id ORDER BY x.date_debut DESC, x.id DESC");
    // Each year's pieces grouped in the order of exercice_piece_comptee_index, read alone.
    const QString recompte = annees
        + QStringLiteral("SELECT p.exercice_id, COUNT(*) AS nb FROM (SELECT e.exercice_id, e.piece_comptee FROM ecritures_comptables e "
                         "WHERE e.piece_comptee IS NOT NULL GROUP BY e.exercice_id, e.piece_comptee) p GROUP BY p.exercice_id")
        + ordre;
    // Once kept, one row per piece in the order of its primary key; a cluster not yet given the table counts the lines.
    std::optional<Lignes> tenues;
    // `tenues` stays empty in two cases: the counts are not kept, or the table turns out to be
    // absent. Both lead to the recount below.
    if (piecesExercicesTenues(base_))
        tenues = siTableAbsente(std::optional<Lignes>(), [&] {
            // Wrapped in an optional so that a successful read with no rows differs from a missing
            // table: an empty list is used as it is and starts no recount.
            return std::optional<Lignes>(base_.requete(
                annees + QStringLiteral("SELECT exercice_id, COUNT(*) AS nb FROM exercices_pieces GROUP BY exercice_id") + ordre));
        });
    const Lignes lignes = tenues ? *tenues : base_.requete(recompte);
    for (const Ligne& l : lignes) {
        ExerciceComptable e;
        e.id = lireEntier(l.valeur(u"id"));
        e.libelle = l.texte(u"libelle");
        e.dateDebut = jour(l.texte(u"date_debut"));
        e.dateFin = jour(l.texte(u"date_fin"));
        e.estCloture = l.texte(u"is_cloture") == u"1";
        // Left unset when the column is NULL, so a year without a stored result is not shown as a
        // result of zero. reactiver puts the column back to NULL.
        if (!l.estNul(u"resultat_net"))
            e.resultatNet = lireDecimal(l.valeur(u"resultat_net"));
        // Holds the number of distinct pieces, not of ledger lines, despite the field's name.
        e.nbEcritures = lireEntier(l.valeur(u"nb"));
        r << e;
    }
    return r;
}

QString ServiceExercices::creer(const QString& texte)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("clotures.create"));
    const std::optional<qint64> annee = entierOuNull(texte.trimmed());
    if (!annee || texte.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("L'année doit être un nombre entier."));
    // The range also guarantees four digits, which the date texts built below need.
    if (*annee < 2000 || *annee > 2100)
        throw ErreurMetier(QStringLiteral("L'année doit être comprise entre 2000 et 2100."));
    // The year is always a full calendar year: 2025 gives 2025-01-01 to 2025-12-31. Going back
    // through the parsed number drops whatever spacing was typed around it.
    const QString a = QString::number(*annee);
    const QString debut = a + QStringLiteral("-01-01"), fin = a + QStringLiteral("-12-31");
    // Looks for a year with the same first day, which gets a clearer message than a general
    // overlap. The locking read sees rows another workstation has already committed.
    const auto existant = [&](ConnexionTransaction& cx) -> std::optional<QString> {
        const Lignes l = cx.executer(QStringLiteral("SELECT libelle FROM exercices_comptables WHERE date_debut = :d LIMIT 1 "
                                                    "FOR UPDATE"),
                                     {{"d", debut}})
                             .lignes;
        if (l.isEmpty())
            return std::nullopt;
        return QStringLiteral("Exercice déjà existant : ") + l.first().texte(u"libelle") + u'.';
    };
    // At most two attempts. If the insertion meets a duplicate on the first, the loop starts again
    // and `existant` normally finds the other row and throws its message. A duplicate on the
    // second attempt, or any other database error, is thrown on unchanged.
    for (int essai = 0;; ++essai) {
        try {
            return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
                verrouillerExercices(cx);
                // Must come before the overlap test: an identical year overlaps too, and would
                // otherwise be refused with the vaguer message.
                if (const std::optional<QString> deja = existant(cx))
                    throw ErreurMetier(*deja);
                if (const std::optional<QString> autre = exerciceChevauchant(cx, debut, fin))
                    throw ErreurMetier(refusChevauchement(*autre));
                const QString libelle = QStringLiteral("Exercice ") + a;
                cx.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, "
                                           "created_at, updated_at) VALUES (:l, :d, :f, 0, NOW(), NOW())"),
                            {{"l", libelle}, {"d", debut}, {"f", fin}});
                journaliserAudit(cx, QStringLiteral("exercice_cree"), moduleExercices, acteur, {.apres = {{"libelle", libelle}}});
                return QStringLiteral("Exercice ") + a + QStringLiteral(" créé.");
            });
        } catch (const ErreurBaseDonnees& e) {
            // The unique span: another node created the same year meanwhile; its row answers.
            if (!estDoublon(e) || essai > 0)
                throw;
        }
    }
}

void ServiceExercices::modifier(qint64 id, const QString& debut, const QString& fin, const QString& libelle)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("clotures.edit"));
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    // Both dates must be valid before the next test, which compares them as text.
    if (!estDateIsoValide(debut) || !estDateIsoValide(fin))
        throw ErreurMetier(QStringLiteral("Dates invalides (AAAA-MM-JJ)."));
    // Plain text comparison is enough because ISO dates have fixed widths and run from year to
    // day, so their alphabetical order is their order in time. Equal dates are refused, so a year
    // spans at least two days.
    if (fin <= debut)
        throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure à la date de début."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Taken before the row is read, so the overlap test and the update see one stable set of
        // years among the writers that use this lock.
        verrouillerExercices(cx);
        const Lignes row =
            cx.executer(QStringLiteral("SELECT * FROM exercices_comptables WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (row.isEmpty())
            throw ErreurMetier(exerciceIntrouvable);
        // Tested on the row locked just above, so its state cannot change between this test and
        // the update.
        if (row.first().texte(u"is_cloture") == u"1")
            throw ErreurMetier(QStringLiteral("Impossible de modifier un exercice clôturé."));
        // Passes its own id; without it the year would nearly always clash with its own stored
        // period.
        if (const std::optional<QString> autre = exerciceChevauchant(cx, debut, fin, id))
            throw ErreurMetier(refusChevauchement(*autre));
        // Moving the bounds must not leave live lines outside their year: ending 2024 on
        // 2024-06-30 is refused if a line is dated 2024-07-01. Lines on either bound are accepted
        // and deleted ones ignored. One row is enough to refuse, hence the LIMIT.
        if (!cx.executer(QStringLiteral("SELECT id FROM ecritures_comptables WHERE exercice_id = :i AND deleted_at IS NULL AND "
                                        "(date_ecriture < :d OR date_ecriture > :f) LIMIT 1"),
                         {{"i", id}, {"d", debut}, {"f", fin}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Des écritures de cet exercice sont datées hors de la nouvelle période."));
        cx.executer(QStringLiteral("UPDATE exercices_comptables SET libelle = :l, date_debut = :d, date_fin = :f, updated_at = "
                                   "NOW() WHERE id = :i"),
                    {{"l", l}, {"d", debut}, {"f", fin}, {"i", id}});
        // `row` was read before the update, so it still holds the old values. Every column goes
        // into the audit entry, and a NULL becomes an empty QVariant rather than an empty text.
        QVariantMap avant;
        const Ligne& r = row.first();
        for (int i = 0; i < r.taille(); ++i)
            avant.insert(r.nomColonne(i), r.valeurA(i) ? QVariant(*r.valeurA(i)) : QVariant());
        journaliserAudit(cx, QStringLiteral("exercice_modifie"), moduleExercices, acteur,
                         {.typeModele = typeExercice,
                          .idModele = id,
                          .avant = avant,
                          .apres = {{"libelle", l}, {"date_debut", debut}, {"date_fin", fin}}});
    });
}

void ServiceExercices::supprimer(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("clotures.delete"));
    // Read before the transaction below begins, because idExerciceCourant opens a transaction of
    // its own on the same base. The lambda then uses this value and does not read it again.
    const std::optional<qint64> courant = idExerciceCourant();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Rows in the bin keep it too; the count of its pieces goes with it (none without entries).
        const Ligne row = supprimerReference(
            cx, QStringLiteral("exercices_comptables"), id, exerciceIntrouvable,
            [&](const Ligne&, const Dependances& d) {
                // The order decides the message: the first link with a non-zero count is reported
                // and the rest are not looked at. With 3 entries and 2 budgets, only the 3 entries
                // are named. A new table that refers to a year needs a line here to get its own
                // wording.
                const std::pair<const char*, const char*> liens[] = {
                    {"ecritures_comptables.exercice_id", " écriture(s) comptable(s) rattachée(s)."},
                    {"budgets.exercice_id", " budget(s) lié(s)."},
                    {"clotures_mensuelles.exercice_id", " clôture(s) mensuelle(s) liée(s)."},
                    {"declarations_tva.exercice_id", " déclaration(s) de TVA liée(s)."},
                };
                for (const auto& [colonne, texte] : liens)
                    if (const qint64 n = d.tous(QString::fromLatin1(colonne)); n > 0)
                        throw ErreurMetier(QStringLiteral("Impossible de supprimer : ") + QString::number(n) + QString::fromUtf8(texte));
                // Deleting this year would leave the setting pointing at a row that is gone.
                if (courant && *courant == id)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer l'exercice courant."));
                // A count of 1 is taken to be this very year, so at least two years must exist for
                // a deletion to go on.
                if (lireEntier(cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM exercices_comptables")).lignes.first().valeur(u"n"))
                    <= 1)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer le dernier exercice."));
            },
            Suppression::Definitive, {QStringLiteral("exercices_pieces.exercice_id")});
        // The label comes from the row handed back by supprimerReference, since the table can no
        // longer supply it after the deletion.
        journaliserAudit(cx, QStringLiteral("exercice_supprime"), moduleExercices, acteur,
                         {.typeModele = typeExercice, .idModele = id, .avant = {{"libelle", row.texte(u"libelle")}}});
    });
}

void ServiceExercices::reactiver(qint64 id, const QString& motDePasse, const std::optional<QString>& raison)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("comptabilite.config"));
    // Runs before the transaction opens, so no year stays locked during the password check, and a
    // refusal further down does not roll back what the check recorded.
    verifierMotDePasseUtilisateur(base_, acteur, motDePasse);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes row =
            cx.executer(QStringLiteral("SELECT * FROM exercices_comptables WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (row.isEmpty())
            throw ErreurMetier(exerciceIntrouvable);
        // Compared with "1" rather than "0", so any other content counts as open and is refused
        // here.
        if (row.first().texte(u"is_cloture") != u"1")
            throw ErreurMetier(QStringLiteral("Cet exercice est déjà ouvert."));
        // Only open years are compared, unlike in exerciceChevauchant: sharing days with a closed
        // year does not prevent the reopening. The bounds are included on both sides, and the
        // stored dates are cut to their day first.
        const Lignes chevauche = cx.executer(QStringLiteral("SELECT libelle FROM exercices_comptables WHERE id <> :i AND "
                                                            "is_cloture = 0 AND date_debut <= :f AND date_fin >= :d ORDER BY id "
                                                            "LIMIT 1"),
                                             {{"i", id},
                                              {"d", jour(row.first().texte(u"date_debut"))},
                                              {"f", jour(row.first().texte(u"date_fin"))}})
                                     .lignes;
        if (!chevauche.isEmpty())
            throw ErreurMetier(QStringLiteral("Impossible de réactiver : chevauchement avec l'exercice ouvert « ")
                               + chevauche.first().texte(u"libelle") + QStringLiteral(" »."));
        // The closing marks and the totals go together, because those figures describe the closed
        // state. Leaving resultat_net would make lister show a result for an open year.
        cx.executer(QStringLiteral("UPDATE exercices_comptables SET is_cloture = 0, cloture_at = NULL, cloture_by = NULL, "
                                   "resultat_net = NULL, total_produits = NULL, total_charges = NULL, updated_at = NOW() "
                                   "WHERE id = :i"),
                    {{"i", id}});
        // A missing reason and one made of spaces are treated alike, so the audit entry always
        // carries a motive.
        const QString r = raison.value_or(QString()).trimmed();
        journaliserAudit(cx, QStringLiteral("exercice_reactive"), moduleExercices, acteur,
                         {.typeModele = typeExercice, .idModele = id,
                          .motif = r.isEmpty() ? QStringLiteral("Non spécifiée") : r});
    });
}

QString ServiceExercices::definirCourant(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("comptabilite.config"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l =
            cx.executer(QStringLiteral("SELECT libelle, is_cloture FROM exercices_comptables WHERE id = :i"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(exerciceIntrouvable);
        // The current year has to be an open one; a closed year must go through reactiver first.
        if (l.first().texte(u"is_cloture") == u"1")
            throw ErreurMetier(QStringLiteral("Impossible de définir un exercice clôturé comme courant."));
        // The settings table holds texts, so the id is written as its decimal digits.
        ecrireExerciceCourant(cx, QString::number(id));
        journaliserAudit(cx, QStringLiteral("exercice_courant_change"), moduleExercices, acteur,
                         {.typeModele = typeExercice, .idModele = id});
        return l.first().texte(u"libelle");
    });
}

std::optional<QString> ServiceExercices::reinitialiserCourant()
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("comptabilite.config"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // An empty text, not a deleted row: ecrireExerciceCourant only updates, so the row must
        // remain for definirCourant to work later.
        ecrireExerciceCourant(cx, QString());
        journaliserAudit(cx, QStringLiteral("exercices_reinitialises"), moduleExercices, acteur);
    });
    // Asked after the transaction has ended, so the answer reflects the emptied setting. The
    // caller gets the label of the year now in use, or null when there is none or its row is not
    // found.
    const std::optional<qint64> id = idExerciceCourant();
    if (!id)
        return std::nullopt;
    const Lignes l = base_.requete(QStringLiteral("SELECT libelle FROM exercices_comptables WHERE id = :i"), {{"i", *id}});
    return l.isEmpty() ? std::nullopt : std::optional<QString>(l.first().texte(u"libelle"));
}

QList<ParametreComptable> ServiceExercices::listerParametres()
{
    // The configuration tab's right; a reader of the accounting sees the settings too.
    exigerDroit(QStringLiteral("comptabilite.config|comptabilite.view"));
    return parametresComptables(base_);
}

int ServiceExercices::enregistrerParametres(const QList<std::pair<QString, QString>>& valeurs)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("comptabilite.config"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The counter and the map live inside the lambda, so if it is run again they start from
        // zero and do not add up two passes.
        int n = 0;
        QVariantMap changes;
        for (const auto& [cle, saisie] : valeurs) {
            const Lignes l = cx.executer(QStringLiteral("SELECT valeur, type FROM configurations_comptables WHERE cle = :c "
                                                        "FOR UPDATE"),
                                         {{"c", cle}})
                                 .lignes;
            // An unknown key is skipped without an error: this method never creates a setting, and
            // the key is not counted in the result.
            if (l.isEmpty())
                continue;
            const QString type = l.first().valeur(u"type").value_or(QStringLiteral("texte"));
            QString v = saisie.trimmed();
            // Must be tested before the empty case, because an empty boolean means "0". Case is
            // ignored, and whatever is not 1, true, on or yes is saved as "0".
            if (type == u"boolean") {
                const QString b = v.toLower();
                v = (b == u"1" || b == u"true" || b == u"on" || b == u"yes") ? QStringLiteral("1") : QStringLiteral("0");
            } else if (v.isEmpty()) {
                // An emptied number falls back to "0", whereas a text or a date is really cleared.
                // An empty date therefore never reaches the date check below.
                v = (type == u"nombre" || type == u"pourcentage") ? QStringLiteral("0") : QString();
            } else if (type == u"nombre" || type == u"pourcentage") {
                // The decimal comma becomes a dot and the text itself is stored, not the parsed
                // number: "19,250" is saved as "19.250", with no rounding. The finite test refuses
                // entries that parse to infinity or NaN.
                v.replace(u',', u'.');
                if (!decimalOuNull(v) || !std::isfinite(*decimalOuNull(v)))
                    throw ErreurMetier(QStringLiteral("« ") + cle + QStringLiteral(" » doit être un nombre."));
            } else if (type == u"date") {
                if (!estDateIsoValide(v))
                    throw ErreurMetier(QStringLiteral("« ") + cle + QStringLiteral(" » doit être une date AAAA-MM-JJ."));
            }
            // Compared after normalising, so "on" against a stored "1" is no change. A NULL is not
            // the same as an empty text: it is overwritten even when the new value is empty.
            if (v == l.first().texte(u"valeur") && !l.first().estNul(u"valeur"))
                continue;
            // All keys share one transaction, so a refusal on a later key also undoes the values
            // already written in this call.
            cx.executer(QStringLiteral("UPDATE configurations_comptables SET valeur = :v, updated_at = NOW() WHERE cle = :c"),
                        {{"v", v}, {"c", cle}});
            changes.insert(cle, v);
            ++n;
        }
        // A save that changes nothing leaves no audit entry; otherwise one entry lists the new
        // values of all changed keys.
        if (n > 0)
            journaliserAudit(cx, QStringLiteral("configuration_modifiee"), moduleExercices, acteur, {.apres = changes});
        return n;
    });
}

// Adds up the findings of five checks and writes nothing. The VAT check comes last because it
// returns early when something it needs is missing; a check placed after it would then be skipped.
// In the first one, piece "12-C" is summed with "12", the capital C being required, and lines
// without a piece number form one group together.
QList<AnomalieComptable> ServiceExercices::controlerCoherence()
{
    exigerDroit(QStringLiteral("comptabilite.view"));
    QList<AnomalieComptable> r;
    QHash<QString, QString> parametres;
    for (const ParametreComptable& p : parametresComptables(base_))
        parametres.insert(p.cle, p.valeur);
    // A setting counts as filled in when it is neither empty nor "0", the value
    // enregistrerParametres gives to an emptied number. A key that is not in the table reads as
    // empty.
    auto present = [&](const QString& cle) {
        const QString v = parametres.value(cle);
        return !v.isEmpty() && v != u"0";
    };
    // 1. Pieces whose DECIMAL debit and credit sums differ by any amount, the "-C" counterpart lines counted with their piece.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT p.piece, p.d, p.c FROM (SELECT IF(numero_piece LIKE BINARY '%-C', LEFT(numero_piece, CHAR_LENGTH("
             "numero_piece) - 2), COALESCE(numero_piece, '')) AS piece, SUM(IF(sens = 'debit', montant, 0)) AS d, "
             "SUM(IF(sens = 'debit', 0, montant)) AS c, MIN(id) AS premier FROM ecritures_comptables WHERE deleted_at IS NULL "
             "GROUP BY piece) p WHERE p.d <> p.c ORDER BY p.premier")))
        r << AnomalieComptable{QStringLiteral("erreur"),
                               QStringLiteral("Écriture #") + l.texte(u"piece") + QStringLiteral(" déséquilibrée : débit ")
                                   + formaterNombreGroupe(lireDecimal(l.valeur(u"d"))) + QStringLiteral(", crédit ")
                                   + formaterNombreGroupe(lireDecimal(l.valeur(u"c")))};
    // 2. Configured accounts missing from the chart.
    QSet<QString> numeros;
    // Loaded once for checks 2 and 4. Inactive accounts are included, so they count as existing
    // and are reported by check 3 instead.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT numero_compte FROM plans_comptables")))
        numeros.insert(l.texte(u"numero_compte"));
    // Setting keys with the label shown to the user, which goes through traduire. An account
    // setting added elsewhere is checked only if it is listed here.
    const std::pair<const char*, const char*> configures[] = {
        {"compte_ventes", "Ventes"},         {"compte_achats", "Achats"},
        {"compte_stock", "Stock"},           {"compte_caisse", "Caisse"},
        {"compte_banque", "Banque"},         {"compte_clients", "Clients"},
        {"compte_fournisseurs", "Fournisseurs"}, {"tva_compte_collectee", "TVA collectée"},
        {"tva_compte_deductible", "TVA déductible"}};
    for (const auto& [cle, libelle] : configures) {
        const QString c = QString::fromLatin1(cle);
        // An unset account is no anomaly; only a number that is filled in and missing from the
        // chart is reported.
        if (present(c) && !numeros.contains(parametres.value(c)))
            r << AnomalieComptable{QStringLiteral("erreur"), QStringLiteral("Le compte « ") + traduire(QString::fromUtf8(libelle))
                                                                 + QStringLiteral(" » configuré (") + parametres.value(c)
                                                                 + QStringLiteral(") n'existe pas dans le plan comptable.")};
    }
    // 3. Inactive accounts that still carry lines.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT c.numero_compte, c.libelle FROM plans_comptables c WHERE "
                                                       "c.is_actif = 0 AND EXISTS (SELECT 1 FROM ecritures_comptables e WHERE "
                                                       "e.plan_comptable_id = c.id AND e.deleted_at IS NULL) ORDER BY "
                                                       "c.numero_compte")))
        r << AnomalieComptable{QStringLiteral("avertissement"),
                               QStringLiteral("Le compte ") + l.texte(u"numero_compte") + QStringLiteral(" (")
                                   + l.texte(u"libelle") + QStringLiteral(") est désactivé mais possède des écritures.")};
    // A check whose table is missing says that it did not run.
    const auto lignesDuControle = [&](const QString& controle, const QString& table, const QString& sql,
                                      const QVariantMap& parametres) -> std::optional<Lignes> {
        // Only a missing table becomes a finding; other database errors go on and stop the whole
        // check. The null result tells "did not run" from an empty list, "ran and found nothing".
        // Inside this lambda `parametres` is the set of bound values and hides the settings of the
        // same name.
        try {
            return base_.requete(sql, parametres);
        } catch (const ErreurBaseDonnees& e) {
            if (!estTableAbsente(e))
                throw;
            r << AnomalieComptable{QStringLiteral("avertissement"), QStringLiteral("Contrôle ") + controle
                                                                        + QStringLiteral(" impossible : la table « ") + table
                                                                        + QStringLiteral(" » est absente.")};
            return std::nullopt;
        }
    };
    // 4. Fixed assets in service without any depreciation account.
    // Without a setting, the postings use the role's default account.
    const QString compteAmortissement = present(QStringLiteral("compte_amortissement"))
                                            ? parametres.value(QStringLiteral("compte_amortissement"))
                                            : QStringLiteral("284000");
    // If the general account exists, it serves every asset without its own, so there is nothing to
    // look for. The assets are read only when that fallback is missing from the chart.
    if (!numeros.contains(compteAmortissement)) {
        const std::optional<Lignes> immobilisations =
            lignesDuControle(QStringLiteral("des immobilisations"), QStringLiteral("immobilisations"),
                             QStringLiteral("SELECT reference, designation FROM immobilisations WHERE statut = 'en_service' "
                                            "AND compte_amortissement_id IS NULL ORDER BY id"),
                             {});
        // A missing table gives an empty list here; its warning has already been added by
        // lignesDuControle.
        for (const Ligne& l : immobilisations.value_or(Lignes()))
            r << AnomalieComptable{QStringLiteral("erreur"),
                                   QStringLiteral("Immobilisation ") + l.texte(u"reference") + QStringLiteral(" (")
                                       + l.texte(u"designation")
                                       + QStringLiteral(") sans compte d'amortissement, ni sur la fiche ni en configuration "
                                                        "générale.")};
    }
    // 5. VAT of the current year: posted against the sales' own.
    const std::optional<qint64> id = idExerciceCourant();
    // The findings gathered so far are still returned; only the VAT comparison is given up.
    if (!id)
        return r;
    const Lignes ex = base_.requete(QStringLiteral("SELECT date_debut, date_fin FROM exercices_comptables WHERE id = :i"), {{"i", *id}});
    if (ex.isEmpty())
        return r;
    const QString compteTva =
        present(QStringLiteral("tva_compte_collectee")) ? parametres.value(QStringLiteral("tva_compte_collectee")) : QStringLiteral("445710");
    const Lignes compte =
        base_.requete(QStringLiteral("SELECT id FROM plans_comptables WHERE numero_compte = :n LIMIT 1"), {{"n", compteTva}});
    // Without the account there is no posted amount to compare. If its number came from the
    // setting, check 2 has already reported it.
    if (compte.isEmpty())
        return r;
    // The VAT the sales booked, settlements left out (a declared return clears the account), and a cancelled sale
    // neither side: its posting and its reversal, whatever their years, against the valid sales' own VAT.
    const std::optional<Lignes> v = lignesDuControle(
        QStringLiteral("de la TVA"), QStringLiteral("ventes"),
        QStringLiteral("SELECT (SELECT SUM(IF(e.sens = 'credit', e.montant, -e.montant)) FROM ecritures_comptables e WHERE "
                       "e.plan_comptable_id = :c AND e.exercice_id = :e AND e.deleted_at IS NULL AND COALESCE(e.reference_type, '') "
                       "<> 'LiquidationTva' AND NOT (COALESCE(e.reference_type, '') = 'Vente' AND EXISTS (SELECT 1 FROM ventes x "
                       "WHERE x.id = e.reference_id AND (x.statut <> 'valide' OR x.deleted_at IS NOT NULL)))) AS postee, "
                       "(SELECT SUM(tva) FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND DATE(dateValidation) "
                       "BETWEEN :d AND :f) AS ventes"),
        {{"c", lireEntier(compte.first().valeur(u"id"))}, {"e", *id}, {"d", jour(ex.first().texte(u"date_debut"))},
         {"f", jour(ex.first().texte(u"date_fin"))}});
    // The table was absent and the warning is already in the list.
    if (!v)
        return r;
    // Posted VAT is credits minus debits on the account: a credit of 200 and a debit of 50 give
    // 150. The sales side sums the VAT of valid sales whose validation day lies within the year,
    // both bounds included.
    const double postee = v->isEmpty() ? 0.0 : lireDecimal(v->first().valeur(u"postee"));
    const double ventes = v->isEmpty() ? 0.0 : lireDecimal(v->first().valeur(u"ventes"));
    // Compared in whole centimes, so the rounding of doubles cannot create a gap. Up to 100
    // centimes in either direction is tolerated: 100000 against 100100 passes, 100000 against
    // 100101 is reported.
    if (std::llabs(centimes(postee) - centimes(ventes)) > 100)
        r << AnomalieComptable{QStringLiteral("avertissement"),
                               QStringLiteral("Écart entre la TVA collectée dans les écritures (") + formaterNombreGroupe(postee)
                                   + QStringLiteral(") et la TVA brute des ventes (") + formaterNombreGroupe(ventes)
                                   + QStringLiteral(") sur l'exercice courant.")};
    return r;
}
