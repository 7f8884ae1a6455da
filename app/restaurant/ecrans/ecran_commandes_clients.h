#pragma once

#include "restaurant/services/service_commandes_clients.h"
#include "kit/composants/onglet_parametres.h"

// The page "commandes_clients": the orders customers place from their phones at the tables.
class EcranCommandesClients : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranCommandesClients(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    struct Donnees {
        PageCommandesClients page;
        QMap<QString, qint64> comptes;
        QList<QPair<qint64, QString>> tables;
    };
    struct Filtres {
        QString statut = QStringLiteral("en_attente");
        QString periode = QStringLiteral("tout");
        QString recherche;
        std::optional<qint64> tableId;
        bool enRetardSeulement = false;
        int page = 0;
    };
    const Donnees& donnees() const { return donnees_; }
    void filtrer(const Filtres& f);
    const Filtres& filtres() const { return filtres_; }

    void accepter(qint64 id);
    void ajouterAuPanier(qint64 id);
    void annuler(const CommandeClient& c);
    void supprimer(qint64 id);
    void vider();
    void afficherHistorique(qint64 id);
    void afficherTicket(qint64 id);

Q_SIGNALS:
    void ticketCuisinePret(const QByteArray& pdf);

protected:
    QWidget* construireContenu() override;

private:
    // Sets the reading with a copy of the filters: a load never reads what the UI thread changes.
    void lireSelonFiltres();

    ServiceCommandesClients service_;
    ServiceCaisseResto caisse_;
    Filtres filtres_;
    Donnees donnees_;
};
