#pragma once

#include "accounting/services/service_comptabilite.h"
#include "kit/composants/onglet_parametres.h"

// The tab "Plan comptable": the chart of accounts 30 at a time, searched and
// filtered, with the account form.
class EcranPlanComptable : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranPlanComptable(BaseDonnees& base, QWidget* parent = nullptr);

    void ouvrirFormulaire(const std::optional<CompteComptable>& compte);
    const QList<CompteComptable>& comptes() const { return page_.comptes; }

protected:
    QWidget* construireContenu() override;

private:
    void charger(bool premiere = false);
    void supprimer(const CompteComptable& compte);

    ServiceComptabilite service_;
    QString recherche_;
    std::optional<QString> classe_;
    QString statut_ = QStringLiteral("actif");
    int page_no_ = 0;
    PageComptes page_;
};
