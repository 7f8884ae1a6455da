#pragma once

// Expenses and their types. A cash expense leaves its safe or counter in the
// transaction that records it; its posting follows in a transaction of its own.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class UtilisateurActuel;

struct Depense {
    qint64 id = 0;
    std::optional<QString> numero, type;
    qint64 montant = 0;
    QString date;
    std::optional<QString> modePaiement, guichet, coffre, utilisateur;
};

struct PageDepenses {
    QList<Depense> depenses;
    qint64 total = 0;
};

struct TypeDepense {
    qint64 id = 0;
    QString libelle;
    qint64 nombreDepenses = 0;
};

// A safe or counter that can pay.
struct CaisseDisponible {
    qint64 id = 0;
    QString nom;
    double solde = 0;
    bool estCoffre = false;
};

// An operation's message and its warning lines (empty when all went through).
struct ResultatOperation {
    QString message;
    QStringList details;
};

struct SaisieDepense {
    std::optional<qint64> typeId;
    QString montant;
    QString date;
    std::optional<QString> mode{};
    std::optional<qint64> guichetId{};
    std::optional<qint64> coffreId{};
};

// The open counter, else the active safe, that `utilisateur` is responsible for
// (a sub-counter first); no right checked: for callers that checked theirs.
std::optional<CaisseDisponible> caissePayeuse(BaseDonnees& base, const UtilisateurActuel& utilisateur);

class ServiceDepenses {
public:
    explicit ServiceDepenses(BaseDonnees& base) : base_(base) {}

    PageDepenses listerPage(int page, const QString& recherche);
    QList<TypeDepense> listerTypes();
    // With their balances: right depenses.create, tresorerie_generale.view or tresorerie_generale.gerer.
    QList<CaisseDisponible> listerCoffresActifs();
    QList<CaisseDisponible> listerGuichetsOuverts();
    // The one that pays the logged-in user's expenses.
    std::optional<CaisseDisponible> caissePayeuseUtilisateur();

    ResultatOperation enregistrer(const SaisieDepense& saisie);
    ResultatOperation supprimer(qint64 depenseId);
    ResultatOperation supprimerPlusieurs(const QList<qint64>& ids);

    QString creerType(const QString& libelle);
    QString modifierType(qint64 typeId, const QString& libelle);
    QString supprimerType(qint64 typeId);

private:
    BaseDonnees& base_;
};
