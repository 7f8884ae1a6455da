#pragma once

#include "restaurant/services/service_commandes_web.h"
#include "kit/composants/onglet_parametres.h"
#include "kit/documents/tableau_export.h"

#include <QPointer>
#include <atomic>
#include <memory>

class BarreFiltre;

// The page "commandes_vitrine": the web storefront's orders and their statuses.
class EcranCommandesWeb : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranCommandesWeb(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void definirFiltreStatut(const std::optional<QString>& statut);
    void definirRecherche(const QString& texte);
    QList<CommandeWeb> commandesAffichees() const;
    void changerStatutCommandeVitrine(const CommandeWeb& commande, const QString& statut);
    // The orders passing the filter, in screen order, as the toolbar exports them.
    TableauExport exporter() const;

protected:
    QWidget* construireContenu() override;

private:
    void remplirListe();
    // Sets the reading with a copy of the filters: a load never reads what the UI thread changes.
    void lireSelonFiltres();

    ServiceCommandesWeb service_;
    ListeCommandesWeb donnees_;
    std::optional<QString> filtreStatut_;
    QString recherche_;
    QPointer<QWidget> liste_;
    QPointer<BarreFiltre> barre_;
};
