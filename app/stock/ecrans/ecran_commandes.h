/*
 * Declares a page widget that keeps the orders it has loaded together with a total and a page
 * number. It owns two services, one for orders and one for suppliers. Getters hand out its state
 * and child widgets, and two signals let other code follow loads and opened dialogs.
 */
#pragma once

#include "kit/documents/tableau_export.h"
#include "stock/services/service_commandes.h"
#include "stock/services/service_fournisseurs.h"

#include <QWidget>

class DialogueAlerte;
class ListeStandard;
class PiedPagination;
class QLineEdit;
class QPushButton;
class QTimer;

// "En préparation", "Validée", "BL en cours", "Livrée"; other words as stored.
QString libelleStatutCommande(const QString& statut);

// The page "Commandes fournisseur": orders 50 a page in two groups, searched
// in the database; a new order, an order of the critical stock, the order dialog.
class EcranCommandes : public QWidget {
    Q_OBJECT
public:
    // In milliseconds; as a static constant it can be read without an instance of the page.
    static constexpr int delaiRechercheMs = 350;

    explicit EcranCommandes(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void choisirGroupe(bool enPreparation);
    void allerPage(int page);
    void ouvrirCommande(const Commande& commande);
    void nouvelleCommande();
    void commanderStockCritique();
    TableauExport exporter() const;

    // Returns a reference to the member, so the contents follow later loads; copy the list to keep
    // a snapshot.
    const QList<Commande>& commandes() const { return commandes_; }
    qint64 total() const { return total_; }
    int page() const { return page_; }
    ListeStandard* liste() const { return liste_; }
    PiedPagination* pied() const { return pied_; }
    QLineEdit* champRecherche() const { return recherche_; }
    QPushButton* boutonNouvelle() const { return nouvelle_; }
    QPushButton* boutonStockCritique() const { return critique_; }

Q_SIGNALS:
    void charge();
    void dialogueOuvert(QWidget* dialogue);

private:
    void actualiserPied();
    void montrerNouvelle(const QList<Fournisseur>& fournisseurs);
    // Takes suppliers and products as finished lists, so both have to be read before this is
    // called.
    void montrerStockCritique(const QList<Fournisseur>& fournisseurs, const QList<ProduitCommandable>& produits);

    ServiceCommandes service_;
    ServiceFournisseurs fournisseurs_;
    bool enPreparation_ = true;
    QList<Commande> commandes_;
    qint64 total_ = 0;
    int page_ = 0;
    // The widget pointers from here on have no default value, so the constructor has to set them
    // before a getter is used.
    ListeStandard* liste_;
    QLineEdit* recherche_;
    QTimer* delai_;
    QPushButton* critique_;
    QPushButton* nouvelle_;
    PiedPagination* pied_;
};
