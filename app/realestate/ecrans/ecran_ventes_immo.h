#pragma once

// One tab of the sales page: the sales of one kind, the approval steps the
// user may decide, the new-sale form, the detail with cancellation and invoicing.

#include "realestate/services/service_ventes_immo.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QDialog;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

class EcranVentesImmo : public QWidget {
    Q_OBJECT
public:
    EcranVentesImmo(const NatureVente& nature, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void recharger();
    void definirFiltreStatut(const std::optional<QString>& statut);
    void ouvrirNouvelleVente();
    void decider(const EtapeVenteADecider& etape, bool valider);
    void ouvrirDetail(qint64 venteId);
    // The detail dialog of a loaded sale (not shown).
    QDialog* creerDialogueDetail(const DetailVente& detail);

    const Lignes& ventes() const { return ventes_; }
    const QList<EtapeVenteADecider>& etapes() const { return etapes_; }
    bool chargement() const { return chargement_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    int chargementsTermines() const { return chargementsTermines_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();
    void annuler(qint64 venteId);
    void facturer(qint64 venteId);
    void apresAction(bool);

    const NatureVente& nature_;
    BaseDonnees& base_;
    ServiceVentesImmo service_;
    Lignes ventes_;
    QList<EtapeVenteADecider> etapes_;
    std::optional<QString> statut_;
    bool chargement_ = true;
    std::optional<QString> erreur_;
    int chargementsTermines_ = 0;
    QStackedLayout* pile_ = nullptr;
    QLabel* texteErreur_ = nullptr;
    QComboBox* choixStatut_ = nullptr;
    QVBoxLayout* zone_ = nullptr;
};
