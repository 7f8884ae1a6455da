#pragma once

#include "core/donnees/base_donnees.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct RegularisationCloture {
    qint64 id = 0;
    double montantAvant = 0;
    double montantCorrige = 0;
    double ecartAvant = 0;
    double ecartApres = 0;
    QString motif;
    QString statut; // demandee, approuvee, refusee, annulee
    qint64 demandePar = 0;
};

struct EntreeHistoriqueRegularisation {
    QString action;
    QString date;
    QString auteur;
    std::optional<double> montantAvant, montantApres, ecartAvant, ecartApres;
    std::optional<QString> motif, origine, appareil;
};

struct DeclarationEffective {
    bool corrigee = false;
    double montant = 0;
    double ecart = 0;
};

// "Déclaration d'origine", "Demande de correction", …; an unknown action as stored.
QString libelleActionRegularisation(const QString& action);
// Beyond 100000 of difference, or closed more than 7 days before `maintenant`.
bool estHorsPlafondOuDelai(const std::optional<QDateTime>& fermeture, double difference, const QDateTime& maintenant);

// Corrections of a closed session's declared cash: requested, changed or
// cancelled by their requester (caisse.regularisation.demander), approved or
// refused by another user (caisse.regularisation.approuver; beyond the ceiling
// or the delay also caisse.regularisation.approuver_superieur). The session
// row is never rewritten: the latest approved correction is its declaration.
class ServiceRegularisationsCloture {
public:
    explicit ServiceRegularisationsCloture(BaseDonnees& base) : base_(base) {}

    DeclarationEffective lireDeclarationEffective(qint64 sessionId);
    // The same on the caller's transaction, for a service that gated its own read.
    static DeclarationEffective lireDeclarationEffective(ConnexionTransaction& cx, qint64 sessionId);
    // The declaration made at closing first.
    QList<EntreeHistoriqueRegularisation> lireHistorique(qint64 sessionId);
    QList<RegularisationCloture> listerRegularisations(qint64 sessionId);
    // Amounts not typed as numbers are passed as -1.
    QString demanderRegularisation(qint64 sessionId, const QString& motif, double montant);
    QString modifierRegularisation(qint64 id, const QString& motif, double montant);
    QString annulerRegularisation(qint64 id, const std::optional<QString>& motif);
    QString deciderRegularisation(qint64 id, bool approuver, const std::optional<QString>& motif);
    // ";"-separated, every field quoted and guarded against formulas, LF line ends.
    QString exporterHistoriqueCsv(qint64 sessionId);

private:
    BaseDonnees& base_;
};
