/*
 * Declares the data and the service for the option groups of a product and the options inside
 * them. GroupeComplements holds its options by value in a list, so a group travels as one
 * self-contained object. Creation takes ids and new values, while modification takes the struct as
 * previously read together with the new values. The conversions from a database row and the group
 * checks are static, so they need no service instance.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QPair>
#include <optional>

struct Complement {
    qint64 id = 0;
    qint64 groupeId = 0;
    QString libelle;
    double prixSupplement = 0;
    // Optional, so an option without a linked product is told apart from any real id.
    std::optional<qint64> produitLieId;
    std::optional<QString> libelleProduitLie;
    bool gereStock = false;
    double quantiteConsommeeStock = 1;
    bool actif = true;
    qint64 ordre = 0;
};

struct GroupeComplements {
    qint64 id = 0;
    QString libelle;
    qint64 minSelection = 0;
    // Optional, so an absent maximum stays distinct from a maximum of 0.
    std::optional<qint64> maxSelection;
    bool obligatoire = false;
    bool choixUnique = false;
    qint64 ordre = 0;
    bool actif = true;
    QList<Complement> complements;
};

// Option groups of a product and their options.
class ServiceComplements {
public:
    explicit ServiceComplements(BaseDonnees& base) : base_(base) {}

    QList<GroupeComplements> listerGroupes(qint64 produitId, bool actifsSeulement = false);
    // A row of groupes_complements, and one of complements with its linked product's `libelle_produit`.
    static GroupeComplements groupeDepuisLigne(const Ligne& l);
    static Complement complementDepuisLigne(const Ligne& c);
    QString creerGroupe(qint64 produitId, const QString& libelle, qint64 min, std::optional<qint64> max, bool obligatoire,
                        bool choixUnique, qint64 ordre);
    QString modifierGroupe(const GroupeComplements& g, const QString& libelle, qint64 min, std::optional<qint64> max,
                           bool obligatoire, bool choixUnique, qint64 ordre);
    QString supprimerGroupe(const GroupeComplements& g);
    QString creerComplement(qint64 groupeId, const QString& libelle, double supplement, std::optional<qint64> produitLie,
                            bool gereStock, double quantite, qint64 ordre);
    QString modifierComplement(const Complement& c, const QString& libelle, double supplement, std::optional<qint64> produitLie,
                               bool gereStock, double quantite, qint64 ordre);
    QString supprimerComplement(const Complement& c);
    QList<QPair<qint64, QString>> listerProduitsLiables(qint64 produitId);

    static void verifierGroupe(const QString& libelle, qint64 min, std::optional<qint64> max);
    static bool estUtiliseEnVente(ConnexionTransaction& cx, const QList<qint64>& ids);

private:
    // Takes the connection of an open transaction, so its lookups can run inside the caller's
    // transaction.
    static void verifierComplement(ConnexionTransaction& cx, qint64 groupeId, const QString& libelle,
                                   std::optional<qint64> produitLie, double supplement, double quantite);
    // Held by reference and not owned: the object given to the constructor must outlive the
    // service.
    BaseDonnees& base_;
};
