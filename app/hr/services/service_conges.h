/*
 * Declares the leave service and the plain structs it exchanges with its callers. Types, requests
 * and steps to approve come back as typed lists, while balances come back as raw rows. The service
 * keeps only a reference to the database it was given, so that object must outlive it.
 */
#pragma once

// Leave types, leave requests with their approval circuit, yearly balances.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct TypeConge {
    qint64 id = 0;
    QString code;
    QString libelle;
    // Empty means that no yearly figure is set, which is distinct from 0 days.
    std::optional<int> nbJoursParAn;
};

struct EtapeDemande {
    int niveau = 0;
    QString roleAttendu;
    QString statut;
};

struct DemandeConge {
    qint64 id = 0;
    QString employe;
    QString typeConge;
    QString dateDebut, dateFin;
    // A double, so that half days such as 2.5 fit.
    double nombreJours = 0;
    std::optional<QString> motif;
    QString statut;
    std::optional<QString> commentaireValidation;
    QList<EtapeDemande> etapes;
};

struct EtapeCongeAValider {
    qint64 id = 0;
    int niveau = 0;
    std::optional<QString> roleAttendu;
    QString employe;
    QString typeConge;
    QString dateDebut, dateFin;
    double nombreJours = 0;
};

class ServiceConges {
public:
    explicit ServiceConges(BaseDonnees& base) : base_(base) {}
    BaseDonnees& base() const { return base_; }

    QList<TypeConge> listerTypes();
    QString creerType(const QString& code, const QString& libelle, std::optional<int> nbJoursParAn);

    QList<DemandeConge> listerDemandes();
    qint64 creerDemande(std::optional<qint64> employeId, std::optional<qint64> typeId, const QString& dateDebut,
                        const QString& dateFin, double nombreJours, const std::optional<QString>& motif);
    QString annulerDemande(qint64 id);

    Lignes listerSoldes(int annee);
    // Static and given cx, so it works inside the caller's transaction instead of using base_.
    static Ligne lireOuCreerSolde(ConnexionTransaction& cx, qint64 employeId, qint64 typeId, int annee);

    QStringList lireRolesCircuit();
    QList<EtapeCongeAValider> listerEtapesAValider();
    QString deciderEtape(qint64 idEtape, bool valider, const QString& commentaire);

private:
    BaseDonnees& base_;
};
