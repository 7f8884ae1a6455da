/*
 * Declares the path of a declaration: a calculation held in memory, then a stored row, then its
 * payment. CalculDeclaration keeps the payslip lines beside their totals, while DeclarationSociale
 * carries the stored figures without the lines.
 */
#pragma once

// The month's CNPS and ITS declarations drawn from validated and paid payslips.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct CalculDeclaration {
    QString type;
    QString periode;
    Lignes lignes;
    double montantSalarial = 0;
    // Employer's share; stays 0 in an ITS calculation.
    double montantPatronal = 0;
    qint64 nombreBulletins = 0;
};

struct DeclarationSociale {
    qint64 id = 0;
    QString type;
    QString periode;
    qint64 nombreBulletins = 0;
    double montantSalarial = 0;
    double montantPatronal = 0;
    QString statut;
    QString dateDeclaration;
    // Has no value until marquerPayee records the payment.
    std::optional<QString> datePaiement;
    std::optional<QString> referencePaiement;
    // Has no value when the row's user_id matches no account, since users is read through a LEFT
    // JOIN.
    std::optional<QString> nomUtilisateur;
};

QString libelleTypeDeclaration(const QString& type);
QString libelleStatutDeclaration(const QString& statut);
// The sum of a column's amounts, rounded to 0.01 once added.
double sommeColonne(const Lignes& lignes, QStringView colonne);

class ServiceDeclarations {
public:
    explicit ServiceDeclarations(BaseDonnees& base) : base_(base) {}

    static void verifierPeriode(const QString& periode);
    Lignes listerBulletinsDeclarables(const QString& periode);
    CalculDeclaration calculerCnps(const QString& periode);
    CalculDeclaration calculerIts(const QString& periode);
    QList<DeclarationSociale> lister(const std::optional<QString>& type, const std::optional<QString>& statut,
                                     const std::optional<QString>& periode);
    std::optional<DeclarationSociale> trouver(const QString& type, const QString& periode);
    QString declarer(const QString& type, const QString& periode);
    QString marquerPayee(qint64 id, const std::optional<QString>& reference);

private:
    // Held by reference: the database object must outlive the service.
    BaseDonnees& base_;
};
