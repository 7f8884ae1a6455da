#pragma once

// Page "Véhicules": the fleet list with its search, the vehicle form, deletion
// and, on a tap, the vehicle's detail.

#include "realestate/services/service_alertes_vehicules.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

class EcranVehicules : public QWidget {
    Q_OBJECT
public:
    explicit EcranVehicules(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    // Null: a new vehicle.
    void ouvrirFormulaireVehicule(const std::optional<Ligne>& ligne);
    void supprimer(qint64 id);
    // The detail dialog of that vehicle; the list reloads when it closes.
    void ouvrirFiche(qint64 id);

    const Lignes& lignes() const { return lignes_; }
    bool chargement() const { return chargement_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    QLineEdit* recherche() const { return recherche_; }

Q_SIGNALS:
    void charge();

private:
    void afficherListe();

    ServiceAlertesVehicules service_;
    Lignes lignes_;
    bool chargement_ = true;
    std::optional<QString> erreur_;
    QStackedLayout* pile_ = nullptr;
    QLabel* texteErreur_ = nullptr;
    QLineEdit* recherche_ = nullptr;
    QVBoxLayout* zoneListe_ = nullptr;
};
