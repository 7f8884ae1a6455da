#pragma once

// Small readers and checks shared by the settings services (module-internal).

#include "core/base_donnees.h"
#include "core/erreur_metier.h"
#include "core/lecture_valeurs.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace reglages {

// Refuses with "Vous n'avez pas le droit d'effectuer cette action." unless the
// logged-in user holds `droit`.
void exigerDroit(const QString& droit);
[[noreturn]] void refuserDroit();
// The same for the settings kept to the system group and the profile SupperAdmin.
void exigerGroupeSysteme();

// Null when the column is NULL, else its lireEntier (0 when it does not read).
std::optional<qint64> entierColonne(const Ligne& l, QStringView colonne);
// The text as typed; null when empty.
std::optional<QString> videEnNull(const QString& texte);

// Length in characters (code points), as the database counts them.
qsizetype longueur(const QString& texte);
// Refuses with `message` when the text is longer than `max` characters.
void verifierLongueur(const QString& texte, qsizetype max, const QString& message);

// A typed number: trimmed, blanks (also non-breaking ones) removed, "," read
// as "."; none when the rest is not a finite number.
std::optional<double> lireNombreSaisi(const QString& texte);
// The number written with 8 decimals, for comparing DECIMAL(…, 8) values.
QString texteHuitDecimales(double v);

QVariant parametre(const std::optional<QString>& v);
QVariant parametre(const std::optional<qint64>& v);

// Duplicate key on a unique index.
bool estDoublon(const ErreurBaseDonnees& e);
// A child row pointing at a parent that no longer exists.
bool estParentAbsent(const ErreurBaseDonnees& e);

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

// Runs f, a whole transaction, again (up to 3 times in all) when the server
// chose it as the victim of a deadlock with another workstation.
template <class F> decltype(auto) reessayerSiInterblocage(F&& f)
{
    for (int essai = 1;; ++essai) {
        try {
            return f();
        } catch (const ErreurBaseDonnees& e) {
            if (e.code() != 1213 || essai == 3)
                throw;
        }
    }
}

// BaseDonnees::transaction, replayed when chosen as a deadlock victim.
template <class F> decltype(auto) transactionRejouable(BaseDonnees& base, F&& f)
{
    return reessayerSiInterblocage([&]() -> decltype(auto) { return base.transaction(f); });
}

} // namespace reglages
