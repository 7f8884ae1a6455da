#pragma once

#include "kit/composants/onglet_parametres.h"
#include "treasury/services/service_depenses.h"

#include <QList>
#include <optional>

class DialogueSaisie;

// The tab "Types de dépense": the categories offered when an expense is recorded.
class EcranTypesDepense : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranTypesDepense(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<TypeDepense>& types() const { return types_; }
    // Creates a type without argument, renames the given one otherwise; `texte` prefills the label.
    DialogueSaisie* ouvrirDialogue(const std::optional<TypeDepense>& type, const std::optional<QString>& texte = std::nullopt);

protected:
    QWidget* construireContenu() override;

private:
    ServiceDepenses service_;
    QList<TypeDepense> types_;
};
