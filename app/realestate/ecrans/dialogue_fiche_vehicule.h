#pragma once

// The vehicle detail: the vehicle with its records and sales, the record forms,
// and the closing of incidents and test drives.

#include "core/session/utilisateur_connecte.h"
#include "realestate/services/service_alertes_vehicules.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

class DialogueFicheVehicule : public QDialog {
    Q_OBJECT
public:
    DialogueFicheVehicule(qint64 vehiculeId, ServiceAlertesVehicules service, UtilisateurConnecte utilisateur, QWidget* parent = nullptr);

    void charger();
    // Each form saves through the service; a refusal keeps it open with what
    // was typed, a save reloads the detail.
    void ajouterAchat();
    void ajouterAssurance();
    void ajouterVisiteTechnique();
    void ajouterPlein();
    void declarerIncident();
    void ajouterEssai();
    void cloturerIncident(qint64 idIncident);
    void cloturerEssai(qint64 idEssai);

    const std::optional<FicheVehicule>& fiche() const { return fiche_; }
    // The button of that label in the bottom bar, or null.
    QPushButton* boutonAction(const QString& libelle) const;

Q_SIGNALS:
    // After every load, whether it succeeded or not.
    void charge();

private:
    void afficher();
    void section(const QString& titre, int nombre, const std::function<QWidget*(int)>& ligne);

    qint64 id_;
    ServiceAlertesVehicules service_;
    UtilisateurConnecte utilisateur_;
    bool gestion_;
    std::optional<FicheVehicule> fiche_;
    QStackedLayout* pile_ = nullptr;
    QVBoxLayout* zone_ = nullptr;
    QWidget* actions_ = nullptr;
};
