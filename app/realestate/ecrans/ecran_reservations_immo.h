#pragma once

// Page "Réservations": the stays list with its status filter, text filter,
// spreadsheet export and creation form; and the stay detail with its steps.

#include "realestate/services/service_reservations_immo.h"

#include <QDialog>
#include "kit/composants/lecture_ecran.h"

#include <QWidget>
#include <functional>
#include <optional>

class BarreFiltre;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

class EcranReservationsImmo : public QWidget {
    Q_OBJECT
public:
    explicit EcranReservationsImmo(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void definirFiltreStatut(const std::optional<QString>& statut);
    void ouvrirNouvelleReservation();
    void exporter();
    // The stay detail, modal; the list reloads once it closes.
    void ouvrirDetail(qint64 id);
    Lignes lignesFiltrees() const;

    const Lignes& lignes() const { return lignes_; }
    bool chargement() const { return lecture_.enCours(); }
    const std::optional<QString>& erreur() const { return lecture_.etat().erreur; }
    BarreFiltre* barreFiltre() const { return filtre_; }

Q_SIGNALS:
    void charge();

private:
    void afficherListe();
    void afficherLecture();

    BaseDonnees& base_;
    ServiceReservationsImmo service_;
    Lignes lignes_;
    LectureEcran lecture_{QStringLiteral("erreurReservations")};
    std::optional<QString> statut_;
    QComboBox* choixStatut_ = nullptr;
    BarreFiltre* filtre_ = nullptr;
    QVBoxLayout* zoneListe_ = nullptr;
};

class DialogueReservationImmo : public QDialog {
    Q_OBJECT
public:
    DialogueReservationImmo(qint64 reservationId, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void faireCheckout();
    void ajouterService();
    void encaisser();
    void facturer();
    void annuler();

    const std::optional<DetailReservationImmo>& detail() const { return detail_; }
    // The action button of that label, or null when it is not offered.
    QPushButton* boutonAction(const QString& libelle) const;

Q_SIGNALS:
    void charge();

private:
    void executerEtRecharger(std::function<QString()> action, std::function<void()> apres = {});
    void afficher();

    BaseDonnees& base_;
    qint64 id_;
    ServiceReservationsImmo service_;
    bool peutValider_, peutAnnuler_, peutGerer_, peutEncaisser_, peutFacturer_;
    std::optional<DetailReservationImmo> detail_;
    QStackedLayout* pile_ = nullptr;
    QVBoxLayout* zone_ = nullptr;
    QWidget* actions_ = nullptr;
};
