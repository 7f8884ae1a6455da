/*
 * Declares the service that lists, creates, modifies and deletes employee assignments, together
 * with the plain rows it hands to its callers. The three operations that write return a QString,
 * while listing returns LigneAffectation values. The database is held by reference, so it must
 * outlive the service.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct CodeLibelleAffectation {
    QString valeur;
    QString libelle;
};
const QList<CodeLibelleAffectation>& libellesTypeAffectation();

struct LigneAffectation {
    qint64 id = 0;
    qint64 employeId = 0;
    QString employeNom;
    QString type;
    QString dateEffet;
    // An empty optional means no department, service or position, which an id of 0 could not
    // express clearly.
    std::optional<qint64> departementId, serviceId, posteId;
    std::optional<QString> departementNom, serviceNom, posteTitre, motif;
};

// Assignments of employees to a department, a service and a position; a
// creation also moves the employee.
class ServiceAffectations {
public:
    explicit ServiceAffectations(BaseDonnees& base) : base_(base) {}

    QList<LigneAffectation> lister();
    QString creer(std::optional<qint64> employeId, const QString& type, const QString& dateEffet,
                  std::optional<qint64> departementId, std::optional<qint64> serviceId, std::optional<qint64> posteId,
                  const std::optional<QString>& motif);
    QString modifier(qint64 id, std::optional<qint64> employeId, const QString& type, const QString& dateEffet,
                     std::optional<qint64> departementId, std::optional<qint64> serviceId, std::optional<qint64> posteId,
                     const std::optional<QString>& motif);
    QString supprimer(qint64 id);

private:
    static void valider(std::optional<qint64> employeId, const QString& type, const QString& dateEffet,
                        const std::optional<QString>& motif);
    // Takes a plain employeId where valider takes an optional one, so the employee's presence must
    // be settled before this call. It works on the caller's transaction.
    static void verifierReferences(ConnexionTransaction& cx, qint64 employeId, std::optional<qint64> departementId,
                                   std::optional<qint64> serviceId, std::optional<qint64> posteId);
    BaseDonnees& base_;
};
