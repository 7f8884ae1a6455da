#pragma once

#include "core/donnees/lecture_async.h"
#include "catalogue/services/service_produits.h"
#include "kit/documents/tableau_export.h"

#include <QWidget>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class BoutonExport;

// The page "produits": products fifty at a time, searched, filtered, exported,
// imported, created, changed, switched and deleted.
class EcranProduits : public QWidget {
    Q_OBJECT
public:
    static constexpr int taillePage = 50;

    explicit EcranProduits(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void chargerPageProduits();
    const std::optional<PageProduits>& page() const { return page_; }
    int pageIndex() const { return pageIndex_; }
    bool chargement() const { return lecture_.enCours; }
    QString texteEtat() const;
    QString textePied() const;
    QLineEdit* champRecherche() const { return recherche_; }
    QComboBox* listeCategories() const { return categories_; }
    QPushButton* boutonNouveau() const { return nouveau_; }
    QPushButton* boutonImporter() const { return importer_; }
    // Opens the product dialog (null for a new product); the dialog deletes itself.
    class FormulaireProduit* ouvrirFormulaireProduit(const std::optional<Produit>& produit);
    // Every product under the filters (page index 0, a page of 1,000,000).
    static TableauExport tableauExportProduits(const PageProduits& tout);

Q_SIGNALS:
    void pageChargee();
    void filtresCharges();

private:
    void chargerFiltresProduits();
    void executerActionProduit(std::function<QString()> action);
    void afficher();
    QWidget* ligneProduit(const Produit& p);
    void supprimer(const Produit& p);
    void ouvrirImport();
    void exporter(int format);

    BaseDonnees& base_;
    ServiceProduits service_;
    QString statut_ = QStringLiteral("ac");
    std::optional<QString> categorie_;
    int pageIndex_ = 0;
    std::optional<PageProduits> page_;
    QList<Categorie> listeCategories_;
    // A category created in place is offered by the next form at once.
    void relireCategories();
    QList<ChoixFournisseur> fournisseurs_;
    EtatLecture lecture_;
    TableauExport tableauPret_;

    QLineEdit* recherche_;
    QTimer* delai_;
    QComboBox* categories_;
    QButtonGroup* statuts_;
    QList<QPushButton*> segments_;
    QPushButton* importer_ = nullptr;
    QPushButton* nouveau_;
    BoutonExport* export_;
    QStackedWidget* pile_;
    QLabel* message_;
    QWidget* lignes_;
    QVBoxLayout* colonneLignes_;
    QLabel* pied_;
    QToolButton* precedent_;
    QToolButton* suivant_;
};
