/*
 * Declares the data passed to and from the chart of accounts and the manual entries, and the
 * service that handles both through one borrowed database reference. Searches return a page of
 * rows together with a separate total, while writes take either loose values or a ValeursCompte.
 * Entry lines come in with their amounts as typed text and come back out as numbers. Rights are
 * stated beside the methods that need them, and creerCompteSansDroit is the one entry point that
 * leaves the check to its caller.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CompteComptable {
    qint64 id = 0;
    QString numero;
    std::optional<QString> classe;
    // Optional, so that an account with no parent stays distinct from one whose parent id happens
    // to be 0.
    std::optional<qint64> parentId;
    std::optional<QString> parentNumero;
    QString libelle;
    QString nature;
    QString categorie;
    std::optional<QString> description;
    bool estDebit = false;
    bool estActif = false;
    qint64 nbEcritures = 0;
};

struct PageComptes {
    QStringList classes;
    QList<CompteComptable> comptes;
    qint64 total = 0;
};

struct CompteActif {
    qint64 id = 0;
    QString libelle;
    QString numero;
};

// The values of one account as written.
struct ValeursCompte {
    // Field order matters: ServiceComptesComptables::creerEtAffecterCompte fills this struct by
    // position, and two neighbouring strings swapped here would still compile.
    QString numero;
    std::optional<QString> classe;
    std::optional<qint64> parentId;
    QString libelle;
    QString nature;
    QString categorie;
    std::optional<QString> description;
    // Both flags start true here but false in CompteComptable, so a value set left at its defaults
    // describes an active debit account.
    bool estDebit = true;
    bool estActif = true;
};

struct JournalComptable {
    QString code;
    QString libelle;
};

struct LigneEcriture {
    QString numeroPiece;
    QString date;
    QString libelle;
    QString numeroCompte;
    QString libelleCompte;
    QString journal;
    QString sens;
    double montant = 0;
};

struct PageEcritures {
    QList<LigneEcriture> lignes;
    qint64 total = 0;
};

struct LignePieceSaisie {
    QString compte;
    QString sens;
    // Kept as text, unlike the double in LigneEcriture; lireMontant is the declared way from such
    // text to a number.
    QString montant;
};

// A forward declaration is enough because the header names this type by reference only; a source
// file that uses its members needs the full definition.
class UtilisateurActuel;

// The chart of accounts and the manual entries.
class ServiceComptabilite {
public:
    static constexpr int comptesParPage = 30;
    static constexpr int ecrituresParPage = 50;
    // Declared here and defined once in a source file, since a QStringList cannot be constexpr
    // like the two page sizes.
    static const QStringList natures;
    static const QStringList categories;

    explicit ServiceComptabilite(BaseDonnees& base) : base_(base) {}

    PageComptes rechercherComptes(const QString& recherche, const std::optional<QString>& classe, const QString& statut,
                                  int page);
    QList<CompteActif> listerComptesActifs(std::optional<qint64> sauf = std::nullopt);
    // Needs plan-comptable.view.
    bool compteUtilise(qint64 id);
    // Needs plan-comptable.create.
    void creerCompte(const QString& numero, const QString& libelle, const QString& nature, const QString& categorie,
                     bool estDebit, const std::optional<QString>& classe = std::nullopt,
                     std::optional<qint64> parentId = std::nullopt, const std::optional<QString>& description = std::nullopt,
                     bool estActif = true);
    // The creation itself, for callers that checked their own right (the accounting roles set-up).
    void creerCompteSansDroit(const ValeursCompte& valeurs, const UtilisateurActuel& acteur);
    void modifierCompte(qint64 id, const QString& numero, const QString& libelle, const QString& nature,
                        const QString& categorie, bool estDebit, bool estActif, const std::optional<QString>& classe,
                        std::optional<qint64> parentId, const std::optional<QString>& description);
    bool basculerActif(qint64 id);
    void supprimerCompte(qint64 id);
    ValeursCompte validerCompte(const ValeursCompte& saisie, std::optional<qint64> idEdite);

    // The journals and the accounts offered for posting need ecritures.view.
    QList<JournalComptable> listerJournaux(bool actifsSeulement = true);
    // The result may hold no value, so test it before reading the row.
    std::optional<Ligne> exerciceCourant();
    PageEcritures rechercherEcritures(const std::optional<QString>& journal, int page);
    QList<CompteActif> listerComptesSaisie();
    static double lireMontant(const QString& texte);
    // Need ecritures.create.
    QString creerEcritureManuelle(const std::optional<QString>& compteDebit, const std::optional<QString>& compteCredit,
                                  const QString& date, const QString& journal, const QString& libelle,
                                  const QString& montant);
    QString creerOperationDiverse(const QString& date, const QString& journal, const QString& libelle,
                                  const QList<LignePieceSaisie>& lignes);
    QString enregistrerPiece(const QString& action, const QString& date, const QString& journal, const QString& libelle,
                             const QList<LignePieceSaisie>& lignes);

private:
    // Not owned: the database must outlive the service. This makes the object cheap enough to
    // build as a temporary for a single call.
    BaseDonnees& base_;
};
