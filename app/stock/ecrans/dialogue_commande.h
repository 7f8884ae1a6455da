/*
 * Holds one order in a dialog that works on its own copies of the order, the product list and the
 * rights, all handed in when it is built. The lines have a separate step, chargerLignes(), and
 * executer() takes a change as a function returning a QString.
 */
#pragma once

#include "core/donnees/lecture_async.h"
#include "kit/composants/dialogue_alerte.h"
#include "stock/services/service_commandes.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Each right starts false, so a value that nobody filled in allows nothing; pour() gives the
// rights for one order.
struct DroitsCommande {
    bool peutModifier = false;
    bool peutValider = false;
    bool peutSupprimer = false;
    static DroitsCommande pour(const Commande& commande);
};

// One purchase order with its lines and what its status and the user's
// rights allow. Modal; a click beside it does nothing.
class DialogueCommande : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueCommande(ServiceCommandes service, const Commande& commande, const QList<ProduitCommandable>& produits,
                     const DroitsCommande& droits, QWidget* parent);

    void chargerLignes();
    void executer(std::function<QString()> action, bool fermer = false);
    // The quantity form (returned, shown).
    DialogueAlerte* changerQuantite(const LigneCommande& ligne);
    // The question "Supprimer la commande ?" (returned, shown).
    DialogueAlerte* supprimer();

    const QList<LigneCommande>& lignes() const { return lignes_; }
    bool chargement() const { return lecture_.enCours; }
    bool occupe() const { return occupe_; }
    QString texteEtat() const;
    QString texteTotaux() const;
    QComboBox* ajoutProduit() const { return ajoutProduit_; }
    QLineEdit* ajoutQuantite() const { return ajoutQuantite_; }
    // An unknown name gives a null pointer, since QHash::value() falls back to a default value.
    QPushButton* action(const QString& nom) const { return actions_.value(nom); }

Q_SIGNALS:
    void lignesChargees();
    void actionTerminee(bool succes);

private:
    void afficher();

    ServiceCommandes service_;
    Commande commande_;
    QList<ProduitCommandable> produits_;
    DroitsCommande droits_;
    QList<LigneCommande> lignes_;
    EtatLecture lecture_;
    bool occupe_ = false;

    QStackedWidget* pile_;
    QLabel* etat_;
    QVBoxLayout* colonneLignes_;
    QLabel* totaux_;
    // These three start null, and ajoutProduit() and ajoutQuantite() hand that null on, so test
    // their result before use.
    QComboBox* ajoutProduit_ = nullptr;
    QLineEdit* ajoutQuantite_ = nullptr;
    QPushButton* boutonAjouter_ = nullptr;
    QHash<QString, QPushButton*> actions_;
};
