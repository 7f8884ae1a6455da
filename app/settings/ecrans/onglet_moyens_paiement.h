#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/service_moyens_paiement.h"

#include <QList>
#include <optional>

// The "Moyens de paiement" tab: the payment means the till offers under
// "Autre". Changes need `peutModifier` (the right comptabilite.config).
class OngletMoyensPaiement : public OngletParametres {
    Q_OBJECT
public:
    OngletMoyensPaiement(bool peutModifier, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<MoyenPaiement>& moyens() const { return moyens_; }
    // The create (no means) or edit dialog.
    void editerMoyen(const std::optional<MoyenPaiement>& moyen);

protected:
    QWidget* construireContenu() override;

private:
    bool peutModifier_;
    ServiceMoyensPaiement service_;
    QList<MoyenPaiement> moyens_;
};

// The label of an e-invoicing payment mode code ("mobile-money" → "Mobile money").
QString libelleCodeFne(const QString& code);
