#pragma once

// Page "Locations": the leases list with its status filter, text filter,
// spreadsheet export and the new-lease form.

#include "realestate/services/service_locations.h"

#include "kit/composants/lecture_ecran.h"

#include <QWidget>
#include <optional>

class BarreFiltre;
class QComboBox;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

class EcranLocations : public QWidget {
    Q_OBJECT
public:
    explicit EcranLocations(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void definirFiltreStatut(const std::optional<QString>& statut);
    void ouvrirNouvelleLocation();
    void exporter();
    // The lease detail, modal; the list reloads once it closes.
    void ouvrirDetail(qint64 id);
    // The rows the filter text keeps; its titled columns are the first cells.
    Lignes lignesFiltrees() const;
    static QStringList cellulesFiltre(const Ligne& l);

    const Lignes& lignes() const { return lignes_; }
    bool chargement() const { return lecture_.enCours(); }
    const std::optional<QString>& erreur() const { return lecture_.etat().erreur; }
    BarreFiltre* barreFiltre() const { return filtre_; }

Q_SIGNALS:
    void charge();

private:
    void afficherListe();
    void afficherLecture();

    ServiceLocations service_;
    Lignes lignes_;
    LectureEcran lecture_{QStringLiteral("erreurLocations")};
    std::optional<QString> statut_;
    QComboBox* choixStatut_ = nullptr;
    BarreFiltre* filtre_ = nullptr;
    QVBoxLayout* zoneListe_ = nullptr;
};
