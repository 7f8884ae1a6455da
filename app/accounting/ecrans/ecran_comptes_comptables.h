#pragma once

#include "accounting/services/service_comptes_comptables.h"
#include "kit/composants/onglet_parametres.h"

// The tab "Comptes comptables": whether every accounting role has a usable
// account, the postings left behind, and their repair.
class EcranComptesComptables : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranComptesComptables(BaseDonnees& base, QWidget* parent = nullptr);

    void ouvrirAffectation(const EtatRoleComptable& etat);

protected:
    QWidget* construireContenu() override;

private:
    struct Donnees {
        QList<EtatRoleComptable> roles;
        QList<VenteEnErreur> ventes;
        QList<OperationEnAttente> operations;
    };
    static QString texteBilan(const BilanComptabilisation& b, const QString& reussis);

    BaseDonnees& base_;
    ServiceComptesComptables service_;
    Donnees donnees_;
};
