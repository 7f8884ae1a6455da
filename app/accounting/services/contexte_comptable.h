#pragma once

// The posting engine: every module that posts to the general ledger does it
// inside its own transaction, on the connection handed to its callback,
// through a fresh ContexteComptable. Nothing here commits or rolls back.

#include "core/donnees/base_donnees.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

class UtilisateurActuel;

// Optional arguments of ContexteComptable::ecrireLigne.
struct OptionsLigne {
    std::optional<QString> referenceType{};
    std::optional<qint64> referenceId{};
    std::optional<qint64> centreCoutId{};
    std::optional<qint64> projetId{};
};

class ContexteComptable {
public:
    // Every row of configurations_comptables: cle to valeur (a later row wins).
    QHash<QString, std::optional<QString>> parametres;
    // The current fiscal-year row, never absent.
    Ligne exercice;
    std::optional<qint64> deviseId;
    // The store whose posting this is, in a chain of several stores (each on its own cluster node): its piece
    // numbers come from a block of the journal's series that it reserves, and its month's guard is a row of its own,
    // which the month's closing writes too. Empty: the journal's counter and the month's guard row.
    QString magasinChaine;

    // State of an automatic-posting switch: on when absent, else "1", "true", "on" or "yes".
    bool estActive(const QString& cle) const;
    // The setting when present, not empty and not "0", else `defaut`.
    QString valeurOu(const QString& cle, const QString& defaut) const;
    // compte_caisse for "especes", else compte_banque.
    QString compteTresoreriePourMode(const QString& mode) const;
    // The default VAT rate in percent: "0" is 0 %; absent, empty or not a number gives 18.
    double tauxTvaDefaut() const;
    qint64 idExercice() const;

    // The next free piece number of the journal in the context's year
    // (letters-year-counter), drawn under the journal-year counter row locked
    // until the transaction ends.
    // With `miseAJour`, the counter's move is handed back instead of sent: the caller sends it in this transaction.
    QString numeroPiece(ConnexionTransaction& cx, const QString& codeJournal,
                        std::pair<QString, QVariantMap>* miseAJour = nullptr) const;
    // Locks that counter row (created on first use) until the transaction ends. Taken before
    // an already-posted test, it also holds across a cluster: another node's posting of the
    // same document either is seen or makes this transaction's commit fail and replay.
    void verrouillerNumerotation(ConnexionTransaction& cx, const QString& codeJournal) const;
    // The same lock as statements of a batch, then what their last one read.
    QList<std::pair<QString, QVariantMap>> instructionsVerrouNumerotation(const QString& codeJournal) const;
    void noterVerrouNumerotation(const QString& codeJournal, const Lignes& compteur) const;
    // Writes one entry line; refuses an unknown journal or account, a closed fiscal year or month.
    void ecrireLigne(ConnexionTransaction& cx, const QString& numeroCompte, const QString& dateEcriture,
                     const QString& codeJournal, const QString& libelle, double montant, const QString& numeroPiece,
                     const QString& sens, const UtilisateurActuel& auteur, const OptionsLigne& options = {}) const;
    struct LigneEcriture {
        QString numeroCompte;
        QString dateEcriture;
        QString codeJournal;
        QString libelle;
        double montant = 0;
        QString numeroPiece;
        QString sens;
        OptionsLigne options{};
    };
    // Lines checked one by one as ecrireLigne checks them, then written in one statement under `auteur`.
    void ecrireLignes(ConnexionTransaction& cx, const QList<LigneEcriture>& lignes, const UtilisateurActuel& auteur) const;
    // The same checks, the lines' statements handed back to be sent in a batch (empty without lines): their
    // INSERT, then on a Galera node the count of their years' pieces.
    QList<std::pair<QString, QVariantMap>> instructionLignes(ConnexionTransaction& cx, const QList<LigneEcriture>& lignes,
                                                             const UtilisateurActuel& auteur) const;
    // In one statement of a batch sent after the month's guard, the journal's id and the accounts' ids, for the
    // lines to come, with the date's year and month closing and the company's code: the date is the SQL
    // expression `dateSql` (its parameters in `p`, read back as x_date), `colonnes` more columns of the caller;
    // also whether the next number of a counter locked by instructionsVerrouNumerotation is free.
    std::pair<QString, QVariantMap> instructionPrechargement(const QString& codeJournal, const QStringList& numerosComptes,
                                                             const QString& dateSql, QVariantMap p,
                                                             const QStringList& colonnes = {}) const;
    // What that read found; the month counts as open only when its guard was written before it.
    void noterPrechargement(const QString& codeJournal, const QStringList& numerosComptes, const Ligne& l, bool gardeEcrite) const;
    // A non-deleted line carries this document.
    bool ecrituresExistent(ConnexionTransaction& cx, const QString& referenceType, qint64 referenceId) const;

private:
    // The journal's series itself; with `taille`, that many numbers from the one returned are taken.
    QString numeroPieceSerie(ConnexionTransaction& cx, const QString& codeJournal, qint64 taille,
                             std::pair<QString, QVariantMap>* miseAJour) const;
    // What ecrireLigne found, kept for the next lines of this context's transaction.
    mutable QHash<QString, Lignes> compteursVerrouilles_; // counter rows locked by verrouillerNumerotation, not yet used
    mutable QSet<QString> suivantsLibres_; // counters whose next number no piece carries, read under their lock
    mutable QHash<QString, qint64> journaux_;
    mutable QHash<QString, qint64> comptes_;
    mutable QHash<QString, std::pair<qint64, QString>> exercicesParDate_; // date → (id, is_cloture)
    mutable QSet<QString> datesOuvertes_;
    mutable std::optional<QString> codeSociete_;
};

// The reads of chargerContexteComptable as statements of a batch, and the context from their results.
QList<std::pair<QString, QVariantMap>> instructionsContexteComptable();
ContexteComptable contexteComptableDepuis(ConnexionTransaction& cx, const QList<ResultatRequete>& lus,
                                          std::optional<qint64> deviseId = std::nullopt, bool deviseLue = false);
// deviseLue: deviseId is the currency already read, even when null.
ContexteComptable chargerContexteComptable(ConnexionTransaction& cx, std::optional<qint64> deviseId = std::nullopt,
                                           bool deviseLue = false);
// The posting currency (lowest ids), or null.
std::optional<qint64> lireDeviseId(ConnexionTransaction& cx);
// Reverses every valid line of a document under one new piece number of the
// cash journal, dated today; null when there is nothing to reverse. With
// `versMoisOuvert`, a closed month does not refuse it: it is dated the first
// day of the first open month after today, its label naming today.
std::optional<QString> contrePasserEcritures(ConnexionTransaction& cx, const QString& prefixeLibelle, qint64 referenceId,
                                             const QString& referenceType, const UtilisateurActuel& auteur,
                                             bool versMoisOuvert = false);

// On a Galera node, where no trigger keeps them, the count of the pieces of lines just inserted in this
// transaction, `n` lines of numero_piece `piece` in year `exercice` per entry; nothing elsewhere.
struct LignesPiece {
    qint64 exercice = 0;
    QString piece;
    qint64 n = 0;
};
QList<std::pair<QString, QVariantMap>> instructionsPiecesExercices(const ConnexionTransaction& cx, const QList<LignesPiece>& pieces);
// Who keeps the years' pieces (exercices_pieces): the triggers, all in place, or on a cluster the writer of entry
// lines once the schema synchronisation rebuilt them; else no one yet, and the lines are counted.
bool piecesExercicesTenues(BaseDonnees& base);

// The letters of a journal code (A-Z only, upper case), "OD" when none remain.
QString lettresJournal(const QString& codeJournal);
// `code` of the first company by id, "SOC001" when none or null.
QString codeSocieteEcriture(ConnexionTransaction& cx);
// Writes the guard row of an accounting month: a posting dated in it and its
// closing both write it, so that no posting lands after the closing committed.
void ecrireGardeMois(ConnexionTransaction& cx, qint64 mois, qint64 annee);
// What the month's closing writes: the month's guard and every store's guard of that month.
void ecrireGardesMoisCloture(ConnexionTransaction& cx, qint64 mois, qint64 annee);
// The guard of the month of `dateSql` as one statement of a batch, written only when `condition` holds
// (both SQL read in that statement, their parameters in `p`); no row changed when the guard does not exist yet.
// With `magasinChaine`, that store's guard of the month (ContexteComptable::magasinChaine).
std::pair<QString, QVariantMap> instructionGardeMois(const QString& dateSql, const QString& condition, QVariantMap p,
                                                     const QString& magasinChaine = {});
// Refuses a date whose month is closed ("Impossible de créer une écriture : le mois comptable est clôturé."),
// read after the month's guard row is written (the store's, with `magasinChaine`; created with a write of the
// month's own guard).
void verifierMoisOuvert(ConnexionTransaction& cx, const QString& dateIso, const QString& magasinChaine = {});
// Integer cents of an amount (half away from zero), for balance tests. A
// non-finite amount, or one of 10^16 or more, throws an ErreurMetier.
qint64 centimes(double montant);
