#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/service_societe.h"

#include <QList>
#include <optional>

// The "Magasins" tab: the company's stores, created and edited in a dialog;
// saving a store makes its currency the active one. Without `peutModifier`
// (the right societe.edit) the buttons are disabled.
class OngletMagasins : public OngletParametres {
    Q_OBJECT
public:
    OngletMagasins(bool peutModifier, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<Magasin>& magasins() const { return magasins_; }
    // The create (no store) or edit dialog.
    void editerMagasin(const std::optional<Magasin>& magasin);

protected:
    QWidget* construireContenu() override;

private:
    bool peutModifier_;
    ServiceSociete service_;
    QList<Magasin> magasins_;
    QList<FicheDevise> devises_;
};
