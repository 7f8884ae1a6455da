/*
 * Declares the record of one inventory mandate and the service that lists, reads, decides, closes,
 * reactivates and deletes them. The service keeps no list of its own between calls: its one member
 * is a borrowed database reference, and mandates are handed back as values.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <optional>
#include <utility>

struct MandatInventaire {
    qint64 id = 0;
    QString code;
    QString date;
    QString appareil;
    QString demandeur;
    QString valideur;
    QString statut;
    QString date_validation;
    QString date_fin;
    // The three amounts are optional so that a missing figure stays distinct from a real 0.
    std::optional<double> valeur_stock;
    std::optional<double> ecart_positif;
    std::optional<double> ecart_negatif;
    qint64 n = 0;
    static MandatInventaire depuisLigne(const Ligne& l);
};

// Mandates that let a counting device take inventories.
class ServiceMandatsInventaire {
public:
    // Holds a reference, not a copy: `base` must outlive the service.
    explicit ServiceMandatsInventaire(BaseDonnees& base) : base_(base) {}

    // (pending requests, active mandates)
    std::pair<QList<MandatInventaire>, QList<MandatInventaire>> listerMandats();
    QList<MandatInventaire> listerHistorique();
    Ligne lireMandat(qint64 id);
    QString validerDemande(qint64 id);
    QString rejeterDemande(qint64 id);
    QString cloturerMandat(qint64 id);
    QString reactiverMandat(qint64 id);
    QString supprimerMandat(qint64 id);
    // (ignored, deleted)
    std::pair<int, int> supprimerMandats(const QList<qint64>& ids);

private:
    QList<MandatInventaire> lister(const QString& condition, const QString& ordre);
    QString decider(qint64 id, const QString& statut);
    BaseDonnees& base_;
};
