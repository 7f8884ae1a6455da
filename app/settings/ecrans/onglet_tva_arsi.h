#pragma once

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/service_societe.h"

#include <QList>

// The "TVA / ARSI" tab: the VAT rates (added, switched, deleted while no
// product uses them) and the ARSI rates (added, deleted). Each element asks
// `rappelDroit`: tva.view / tva.create / tva.edit / tva.delete for VAT,
// societe.view / societe.edit for ARSI.
class OngletTvaArsi : public OngletParametres {
    Q_OBJECT
public:
    OngletTvaArsi(RappelDroit rappelDroit, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<TauxTaxe>& tauxTva() const { return tva_; }
    const QList<TauxTaxe>& tauxArsi() const { return arsi_; }
    // The dialog "Taux (%) *"; `ajout` receives the typed text.
    void ajouterTaux(const QString& titre, std::function<QString(ServiceSociete&, const QString&)> ajout);

protected:
    QWidget* construireContenu() override;

private:
    using Operation = std::function<QString(ServiceSociete&, const TauxTaxe&)>;
    QWidget* sectionTaux(const QString& titre, const QList<TauxTaxe>& taux, std::function<void()> ajouter,
                         bool peutAjouter, bool peutSupprimer, Operation supprimer, Operation basculer,
                         bool peutBasculer);
    void executer(Operation operation, const TauxTaxe& taux);

    RappelDroit droit_;
    ServiceSociete service_;
    QList<TauxTaxe> tva_;
    QList<TauxTaxe> arsi_;
};
