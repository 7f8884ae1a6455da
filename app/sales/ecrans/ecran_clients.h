#pragma once

#include "kit/documents/tableau_export.h"
#include "sales/services/service_clients.h"

#include <QWidget>
#include <optional>

class ListeStandard;
class PiedPages;
class QPushButton;

// The customer file, 20 customers a page, newest first, searched on the server.
class EcranClients : public QWidget {
    Q_OBJECT
public:
    explicit EcranClients(QWidget* parent = nullptr);
    EcranClients(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    void ouvrirFiche(const std::optional<Client>& client);
    // Every customer matching the search, in the list's order (no widget: runs off the UI thread).
    static TableauExport exporter(BaseDonnees& base, const QString& recherche);
    // The loyalty cards of these customers in the print preview, the backs on a switch.
    void imprimerCartes(const QList<qint64>& ids);
    ListeStandard* liste() const { return liste_; }
    PiedPages* pied() const { return pied_; }

Q_SIGNALS:
    void charge();

private:
    BaseDonnees& base_;
    ServiceClients service_;
    QList<Client> clients_;
    ListeStandard* liste_;
    PiedPages* pied_;
    QPushButton* nouveau_;
    QPushButton* cartes_ = nullptr;
};
