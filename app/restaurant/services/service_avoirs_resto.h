/*
 * Holds each list's rows as plain values, with std::optional where a left join may find nothing.
 */
#pragma once

// Credit notes on paid restaurant sales: a record and an audit row, nothing posted.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct VenteFacturee {
    qint64 id = 0;
    QString numTicket;
    double totalVente = 0;
    QString dateValidation;
    // None for a sale made without a table.
    std::optional<QString> numeroTable;
    // Sum of the notes already made on the sale, 0 without any.
    double avoirs = 0;
};

struct ArticleVendu {
    QString libelle;
    double quantite = 0;
    double total = 0;
};

struct AvoirResto {
    qint64 venteId = 0;
    std::optional<QString> numTicket;
    double montant = 0;
    // The typed detail, or the reason's label when there is none.
    QString motif;
    std::optional<QString> auteur;
    QString date;
};

struct MotifAnnulationResto {
    qint64 id = 0;
    QString libelle;
    // True for the code "autre", with which genererAvoir demands a detail.
    bool estAutre = false;
};

QList<MotifAnnulationResto> listerMotifsAnnulation(BaseDonnees& base);

class ServiceAvoirsResto {
public:
    explicit ServiceAvoirsResto(BaseDonnees& base) : base_(base) {}

    // Right resto.ventes.generer_avoir for the three lists.
    QList<VenteFacturee> listerVentesFacturees(const QString& recherche);
    QList<AvoirResto> listerAvoirs();
    QList<ArticleVendu> listerArticles(qint64 venteId);
    QList<MotifAnnulationResto> listerMotifsAnnulation();
    qint64 genererAvoir(const QString& detail, qint64 motifId, qint64 venteId, double montant);

private:
    // Only referenced: the database must outlive the service.
    BaseDonnees& base_;
};
