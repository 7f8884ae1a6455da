#pragma once

#include "kit/composants/onglet_parametres.h"
#include "treasury/ecrans/formulaire_tresorerie.h"
#include "treasury/services/service_tresorerie.h"

#include <optional>

class DialogueSaisie;

// The tab "Catégories": the reasons offered for cash entries and exits.
class EcranCategoriesMouvement : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranCategoriesMouvement(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<CategorieMouvementTresorerie>& categories() const { return categories_; }
    // Creates without a category, edits the given one; `repris` refills a refused form.
    DialogueSaisie* ouvrirFormulaire(const std::optional<CategorieMouvementTresorerie>& categorie,
                                     const std::optional<ValeursTresorerie>& repris = std::nullopt);

protected:
    QWidget* construireContenu() override;

private:
    ServiceTresorerie service_;
    QList<CategorieMouvementTresorerie> categories_;
};
