/*
 * Declares the categories screen, whose loaded lists outlive the widgets drawn from them.
 */
#pragma once

#include "catalogue/services/service_produits.h"
#include "kit/composants/onglet_parametres.h"

#include <QLineEdit>
#include <QPointer>



// The page "categories": product categories searched, created, changed and deleted.
class EcranCategories : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranCategories(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    QLineEdit* champRecherche() const { return recherche_; }
    QList<Categorie> categoriesAffichees() const;
    void ouvrirDialogueCategorie(const std::optional<Categorie>& categorie);

protected:
    QWidget* construireContenu() override;

private:
    void remplirListe();

    ServiceProduits service_;
    QList<Categorie> categories_;
    QList<ChoixFamille> familles_;
    // This pointer and liste_ do not own their widgets; they turn null when Qt deletes them, which
    // is what remplirListe tests before drawing.
    QPointer<QLineEdit> recherche_;
    QPointer<QWidget> liste_;
    QString texteRecherche_;
};
