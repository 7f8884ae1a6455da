/*
 * Declares the inventory, its lines, the counts entered on them and the service that creates,
 * counts, validates and deletes. An inventory is counted line by line and then validated once,
 * which closes it to further counts.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <optional>

struct Inventaire {
    qint64 id = 0;
    std::optional<QString> numero;
    QString designation;
    QString dateInventaire;
    QString statut;
    std::optional<QString> libelleCategorie;
    double valeurStock = 0;
    double valeurEcartPositif = 0;
    // Zero or negative: losses keep their sign, so adding valeurEcartPositif gives the net
    // variance.
    double valeurEcartNegatif = 0;
    std::optional<QString> dateValidation;
    static Inventaire depuisLigne(const Ligne& l);
};

struct LigneInventaire {
    qint64 id = 0;
    QString libelle;
    std::optional<QString> codebarre;
    double quantiteStock = 0;
    // Empty until the line is counted; validation refuses an inventory that still has such a line.
    std::optional<double> quantiteInventaire;
    std::optional<QString> commentaire;
    static LigneInventaire depuisLigne(const Ligne& l);
};

struct ComptageLigne {
    qint64 ligneId = 0;
    std::optional<double> quantite; // none: the field left empty
    QString commentaire;
};

struct ResultatValidationInventaire {
    QString message;
    // Set when the inventory was validated but its accounting entries failed; holds the error
    // text.
    std::optional<QString> avertissement;
};

// Stock counts: lines, counts, validation with the variance posting.
class ServiceInventaires {
public:
    explicit ServiceInventaires(BaseDonnees& base) : base_(base) {}

    QList<Inventaire> listerInventaires(bool valides);
    QString creerInventaire(qint64 categorieId, const QString& date, const QString& designation);
    QList<LigneInventaire> listerLignes(qint64 inventaireId);
    QString enregistrerComptages(const QList<ComptageLigne>& comptages);
    ResultatValidationInventaire validerInventaire(qint64 inventaireId);
    // The variance's entries, posted under `auteur`.
    void comptabiliserEcartInventaire(qint64 inventaireId, const UtilisateurActuel& auteur, double valeurNette);
    QString supprimerInventaire(qint64 inventaireId);

private:
    // Not owned; must outlive the service.
    BaseDonnees& base_;
};
