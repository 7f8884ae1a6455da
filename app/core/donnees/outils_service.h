#pragma once

// Checks and small readers shared by the services.

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/utilisateur_connecte.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// Refuses with "Vous n'avez pas le droit d'effectuer cette action.".
[[noreturn]] void refuserDroit();
// The logged-in user, when he holds `droit` (keys joined by "|": any one)
// with his rights as the database has them now (EtatSession::utilisateurAJour);
// otherwise refuserDroit().
UtilisateurActuel exigerDroit(const QString& droit);

// Length in characters (code points), as the database counts them.
qsizetype longueur(const QString& texte);
// Refuses with `message` when the text is longer than `max` characters.
void verifierLongueur(const QString& texte, qsizetype max, const QString& message);

// Null when the column is NULL, else its lireEntier (0 when it does not read).
std::optional<qint64> entierColonne(const Ligne& l, QStringView colonne);

// Parameters: NULL when absent.
QVariant parametre(const std::optional<QString>& v);
QVariant parametre(const std::optional<qint64>& v);
// Text parameter, NULL when empty.
QVariant texteOuNul(const QString& texte);
QVariant texteOuNul(const std::optional<QString>& texte);

// The escaped text between "%…%" for a LIKE search: the search finds the text
// itself, "%", "_" and "\" included.
QString motifContient(const QString& texte);

// Ids written out for an SQL `IN (...)`: numbers only, comma-separated.
QString listeIds(const QList<qint64>& ids);

// Duplicate key on a unique index (error 1062).
bool estDoublon(const ErreurBaseDonnees& e);
// The unique index named by a duplicate-key failure, or empty for any other failure.
QString indexEnDouble(const ErreurBaseDonnees& e);
// A child row pointing at a parent that no longer exists (error 1452).
bool estParentAbsent(const ErreurBaseDonnees& e);
// A table that does not exist (error 1146).
bool estTableAbsente(const ErreurBaseDonnees& e);

// Runs f; a duplicate-key failure becomes the refusal `message`.
template <class F> decltype(auto) refuserDoublon(const QString& message, F&& f)
{
    try {
        return f();
    } catch (const ErreurBaseDonnees& e) {
        if (estDoublon(e))
            throw ErreurMetier(message);
        throw;
    }
}

// Runs f, which reads a table another module creates; while that table does
// not exist, the value `absente` (no such rows) instead of a failure.
template <class T, class F> T siTableAbsente(T absente, F&& f)
{
    try {
        return f();
    } catch (const ErreurBaseDonnees& e) {
        if (!estTableAbsente(e))
            throw;
        return absente;
    }
}

// BaseDonnees::requete on a table another module creates: no rows while that
// table does not exist.
Lignes lignesSiTableExiste(BaseDonnees& base, const QString& sql, const QVariantMap& parametres = {});

// Whether counts the schema keeps on `table` are kept: by its triggers `declencheurs`, all in place (one server),
// or, on a cluster, by the services once the schema synchronisation rebuilt them with the sales' totals (in the
// transaction that writes the row of `ventes_totaux_etat`). `declencheurs` are the caller's own constants.
bool comptesTenus(BaseDonnees& base, const QString& table, const QStringList& declencheurs);

// Before a replay: a short random pause (2 to 80 ms, its ceiling growing over
// the first attempts), counted for the statistics.
void attendreAvantRejeu(int essai);
// Transactions replayed since the program started.
qint64 nombreTransactionsRejouees();
// The longest run of refused attempts of one action since the program started.
qint64 plusLongueSerieDeRejeux();

// No replay starts once this much time (ms) has passed since an action's
// first attempt: a lock held that long is refused rather than waited for again.
inline constexpr qint64 dureeMaximaleRejeuxMs = 30000;
// A monotonic clock in milliseconds, for that bound.
qint64 horlogeRejeuxMs();

// A deadlock or a cluster conflict means another workstation went through, so
// such an action may be tried far more often than one whose lock wait timed
// out; each kind is counted on its own. Under a cluster's hot rows a till may
// lose a hundred certifications in a row while the others go through: the
// conflicts' bound ends near the time bound, not long before it.
inline constexpr int essaisMaximauxConflit = 400;
inline constexpr int essaisMaximauxAttenteVerrou = 12;

// Runs f, a whole transaction, again when the server chose it as the victim of
// a deadlock with another workstation, or when a cluster refused its COMMIT
// for a conflict with another node (both 1213), when InnoDB reports a deadlock
// met while taking a table's auto-increment lock (1467, "Failed to read
// auto-increment value"), or when a lock wait timed out (1205; the transaction
// is rolled back whole before the replay): up to `conflitsMax` conflicts and
// 12 lock waits, and no attempt once `dureeMs` has passed since the first. Then the
// error, whose text is French, reaches the caller.
// f must have no effect outside the database before its COMMIT, and must not
// replay itself: one action has one replay layer.
template <class F>
decltype(auto) reessayerSiInterblocage(F&& f, qint64 dureeMs = dureeMaximaleRejeuxMs, int conflitsMax = essaisMaximauxConflit)
{
    const qint64 debut = horlogeRejeuxMs();
    int conflits = 0;
    int attentes = 0;
    for (int essai = 1;; ++essai) {
        try {
            return f();
        } catch (const ErreurValidationIncertaine&) {
            throw; // its COMMIT may have gone through
        } catch (const ErreurBaseDonnees& e) {
            const bool attente = e.code() == 1205;
            if ((e.code() != 1213 && e.code() != 1467 && !attente)
                || (attente ? ++attentes >= essaisMaximauxAttenteVerrou : ++conflits >= conflitsMax)
                || horlogeRejeuxMs() - debut >= dureeMs)
                throw;
        }
        attendreAvantRejeu(essai);
    }
}

// Runs f, a write inside a transaction that decided from a locking read that found no row (which locks
// nothing): a row another workstation wrote meanwhile fails here on the unique key `index` that holds the
// rule, turned into a conflict (1213) that the transaction's replay retries, and the replay finds that row.
template <class F> decltype(auto) doublonEnConflit(QLatin1String index, F&& f)
{
    try {
        return f();
    } catch (const ErreurBaseDonnees& e) {
        if (e.transactionTerminee() || indexEnDouble(e) != index)
            throw;
        throw ErreurBaseDonnees(1213, QStringLiteral("Un autre poste modifiait les mêmes données au même moment : "
                                                     "l'opération n'a pas été enregistrée, réessayez."));
    }
}

// Runs f, which creates the workstation's open sale (its cart or order). On a cluster the named lock and the
// locking read hold on one node only: a sale another node created meanwhile fails here on its unique key.
template <class F> qint64 creerVenteEncoursSinonRejouer(F&& f)
{
    return doublonEnConflit(QLatin1String("ventes_encours_cle_unique"), std::forward<F>(f));
}

// BaseDonnees::transaction, replayed when chosen as a deadlock victim.
template <class F> decltype(auto) transactionRejouable(BaseDonnees& base, F&& f)
{
    return reessayerSiInterblocage([&]() -> decltype(auto) { return base.transaction(f); });
}

// Writes a row whose code the program drew (a matricule, a customer, payment
// means or barcode code), never one the user typed: `ecrire()` draws a code
// other than those it drew before and writes it. When another workstation took
// that code first (a duplicate key on `indexCode`), the write is undone to a
// savepoint and `ecrire` draws again, up to `essais` times; any other failure,
// and a transaction the server ended, reach the caller.
template <class F> auto ecrireAvecCodeTire(ConnexionTransaction& cx, const QString& indexCode, F&& ecrire, int essais = 20)
{
    for (int essai = 1;; ++essai) {
        cx.executer(QStringLiteral("SAVEPOINT code_tire"));
        try {
            auto r = ecrire();
            cx.executer(QStringLiteral("RELEASE SAVEPOINT code_tire"));
            return r;
        } catch (const ErreurBaseDonnees& e) {
            if (e.transactionTerminee())
                throw;
            cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT code_tire"));
            if (essai >= essais || indexEnDouble(e).compare(indexCode, Qt::CaseInsensitive) != 0)
                throw;
        }
    }
}
