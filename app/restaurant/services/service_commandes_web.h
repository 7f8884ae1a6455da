#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

// Web order statuses and their labels, in the order of every list.
const QList<QPair<QString, QString>>& libellesStatutsCommandeWeb();
// The label of a status, or the stored value when it is not one of the five.
QString libelleStatutCommandeWeb(const QString& statut);

struct LigneCommandeWeb {
    qint64 quantite = 0;
    QString libelle;
    double prixUnitaire = 0;
};

struct CommandeWeb {
    qint64 id = 0;
    QString numero;
    QString date;
    QString nomClient;
    QString telephone;
    QString magasin;
    QString quartier;
    QString adresse;
    double totalEstime = 0;
    QString statut;
    QList<LigneCommandeWeb> lignes;
};

struct ListeCommandesWeb {
    QList<CommandeWeb> commandes;
    QMap<QString, qint64> comptesParStatut;
};

// The web storefront's orders: listed, and moved through their statuses.
class ServiceCommandesWeb {
public:
    explicit ServiceCommandesWeb(BaseDonnees& base) : base_(base) {}

    ListeCommandesWeb listerCommandesWeb(const std::optional<QString>& statut = std::nullopt);
    QString mettreAJourStatutCommandeWeb(qint64 id, const QString& statut);

private:
    BaseDonnees& base_;
};
