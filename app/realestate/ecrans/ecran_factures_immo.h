#pragma once

// Page "Factures": the real-estate documents by type and status, and their print.

#include "realestate/services/service_factures_immo.h"

#include <QWidget>
#include <optional>

class BarreFiltre;
class QComboBox;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

class EcranFacturesImmo : public QWidget {
    Q_OBJECT
public:
    explicit EcranFacturesImmo(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void definirFiltres(const std::optional<QString>& type, const std::optional<QString>& statut);
    Lignes lignesFiltrees() const;
    const Lignes& lignes() const { return lignes_; }
    bool chargement() const { return chargement_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    BarreFiltre* barreFiltre() const { return filtre_; }

Q_SIGNALS:
    void charge();

private:
    void afficherListe();

    BaseDonnees& base_;
    ServiceFacturesImmo service_;
    Lignes lignes_;
    bool chargement_ = true;
    std::optional<QString> erreur_;
    std::optional<QString> type_, statut_;
    QStackedLayout* pile_ = nullptr;
    QLabel* texteErreur_ = nullptr;
    QComboBox* choixType_ = nullptr;
    QComboBox* choixStatut_ = nullptr;
    BarreFiltre* filtre_ = nullptr;
    QVBoxLayout* zoneListe_ = nullptr;
};

// Loads the document off the UI thread and opens its print preview over
// `ecran`; a failed load is an error toast.
void imprimerFactureImmo(QWidget* ecran, qint64 factureId, BaseDonnees& base = BaseDonnees::instance());
