#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/service_types_caisse.h"

#include <QList>
#include <optional>

// The "Types de caisse" tab: the till types, created, edited and switched on
// or off by whoever the hub shows the tab to.
class OngletTypesCaisse : public OngletParametres {
    Q_OBJECT
public:
    explicit OngletTypesCaisse(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<TypeCaisse>& types() const { return types_; }
    // The create (no type) or edit dialog.
    void editerType(const std::optional<TypeCaisse>& type);

protected:
    QWidget* construireContenu() override;

private:
    ServiceTypesCaisse service_;
    QList<TypeCaisse> types_;
};
