#pragma once

#include "sales/services/service_ventes_directes.h"

#include <QDialog>
#include <QWidget>
#include <optional>

class ListeStandard;
class PiedPages;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the payment dialog of a validation gives.
struct PaiementDirect {
    bool credit = false;
    QString mode; // "Espece", "Electronique" or "Credit"
    QList<LignePaiement> electroniques;
    double espece = 0;
};

// One direct sale: its lines with their quantity, price and discount, the
// product finder, and the actions its status and the user's rights allow.
class DialogueVenteDirecte : public QDialog {
    Q_OBJECT
public:
    DialogueVenteDirecte(BaseDonnees& base, qint64 venteId, QWidget* parent = nullptr);

    void charger();
    void enregistrerLignes();
    void valider(const PaiementDirect& paiement);
    void ajouterProduit(qint64 produitId);
    QString message() const;
    const std::optional<VenteDirecte>& vente() const { return vente_; }
    QList<QList<QLineEdit*>> champsLignes() const;
    QPushButton* bouton(const char* nom) const;

Q_SIGNALS:
    void charge();
    void actionTerminee();

private:
    void construire();
    // Shows `v` as a load ends.
    void montrer(const VenteDirecte& v);
    void executerAction(std::function<QString()> action, bool fermerEnsuite = false);
    void demanderPaiement();

    BaseDonnees& base_;
    qint64 venteId_;
    std::optional<VenteDirecte> vente_;
    QVBoxLayout* corps_;
    QWidget* contenu_ = nullptr;
    QVBoxLayout* listeProduits_ = nullptr;
    QLabel* message_;
    QList<std::pair<qint64, QList<QLineEdit*>>> champs_;
    quint64 recherche_ = 0;
};

// The direct sales, 20 a page, with a status filter.
class EcranVentesDirectes : public QWidget {
    Q_OBJECT
public:
    explicit EcranVentesDirectes(QWidget* parent = nullptr);
    EcranVentesDirectes(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    void nouvelleVente();
    void recupererPrecommande();
    void ouvrirVente(qint64 id);
    ListeStandard* liste() const { return liste_; }
    PiedPages* pied() const { return pied_; }
    QComboBox* filtreStatut() const { return statut_; }

Q_SIGNALS:
    void charge();
    void venteOuverte(DialogueVenteDirecte* dialogue);

private:
    BaseDonnees& base_;
    ListeStandard* liste_;
    PiedPages* pied_;
    QComboBox* statut_;
};
