#pragma once

// Money holders (counters, safes, central cashes, bank accounts) and their
// movements, on the caller's transaction connection. Nothing here commits or
// rolls back.

#include "core/donnees/base_donnees.h"

#include <QString>
#include <optional>

class UtilisateurActuel;

// The safe or counter that pays.
struct SourceFonds {
    bool estCoffre = false; // coffres_forts, else guichets
    qint64 id = 0;
};

struct OptionsMouvement {
    std::optional<qint64> caisseCentraleId{};
    std::optional<qint64> compteBancaireId{};
    std::optional<qint64> sessionId{};
    std::optional<qint64> categorieMouvementId{};
    std::optional<qint64> mouvementAnnuleId{};
    std::optional<qint64> referenceId{};
    std::optional<QString> referenceType{};
    std::optional<QString> pieceJustificative{};
};

// The four holder tables; any other name is refused before reaching SQL.
bool estTableFonds(const QString& table);

// Inserts one movement with the balance after it as the caller supplies it
// (the caller has changed solde_actuel itself); returns its id.
qint64 enregistrerMouvementTresorerie(ConnexionTransaction& cx, std::optional<qint64> coffreFortId,
                                      std::optional<qint64> guichetId, const QString& motif, const QString& sens,
                                      const QString& type, double montant, double soldeApres, const UtilisateurActuel& auteur,
                                      const OptionsMouvement& options = {});
// solde_actuel, 0 when the holder does not exist; no lock.
double lireSolde(ConnexionTransaction& cx, const QString& table, qint64 id);
// Locks the holder row; refuses when it is missing, its balance null or below the amount.
void verifierSolde(ConnexionTransaction& cx, const QString& table, qint64 id, double montant);
// Writes the opposite movement, restores the holder's balance and marks the movement cancelled.
qint64 annulerMouvementTresorerie(ConnexionTransaction& cx, qint64 mouvementId, const QString& motif,
                                  const UtilisateurActuel& auteur);
// Cancels the first movement of the document still valid; null when none.
std::optional<qint64> annulerMouvementReference(ConnexionTransaction& cx, const QString& motif, qint64 referenceId,
                                                const QString& referenceType, const UtilisateurActuel& auteur);
// Pays a document out at most once: the document's lock row is taken first,
// then an existing movement of the document is returned as is.
qint64 decaisserUneFois(ConnexionTransaction& cx, const SourceFonds& source, const QString& motif, qint64 referenceId,
                        const QString& referenceType, const UtilisateurActuel& auteur, double montant);
