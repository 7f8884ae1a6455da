#pragma once

// The validated sales of every till, and the cancellation that gives back
// their stock, lots, points and entries.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct VenteHistorique {
    qint64 id = 0;
    std::optional<QString> numTicket;
    std::optional<QString> numvente;
    std::optional<QString> dateValidation;
    double totalVente = 0;
    std::optional<QString> modePaiement;
    std::optional<QString> client;
    QString vendeur;
    QString statut;
};

struct PageVentes {
    qint64 total = 0;
    QList<VenteHistorique> ventes;
};

struct LigneVenteHistorique {
    QString nom;
    double quantite = 0;
    double prixUnitaire = 0;
    double total = 0;
    bool stockRestitue = false;
};

struct ResultatAnnulationVente {
    QString message;
    std::optional<QString> avertissement;
};

class ServiceHistoriqueVentes {
public:
    explicit ServiceHistoriqueVentes(BaseDonnees& base) : base_(base) {}

    // 20 rows a page; the search matches ticket, validation date or id ("%" and "_" are wildcards).
    PageVentes listerVentes(bool inclureAnnulees, int page, const QString& recherche);
    QList<LigneVenteHistorique> listerLignesVente(qint64 venteId);
    ResultatAnnulationVente annulerVente(qint64 venteId);

private:
    BaseDonnees& base_;
};
