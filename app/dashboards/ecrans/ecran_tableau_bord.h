#pragma once

#include "core/donnees/base_donnees.h"
#include "dashboards/services/service_recommandations.h"
#include "dashboards/services/service_tableau_bord.h"

#include "kit/documents/tableau_export.h"

#include <QColor>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// The home page: the periods, alerts, indicator cards, sales charts, critical
// stock and expiring batches, and the recommendations, by the user's rights.
class EcranTableauBord : public QWidget {
    Q_OBJECT
public:
    explicit EcranTableauBord(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    // Replaces the three loads; a result of a replaced load is dropped.
    void actualiser();
    void allerVers(const QString& cle, const std::optional<QString>& onglet = std::nullopt);
    void ouvrirCaJour();
    void ouvrirSynthesePeriodes();

    const std::optional<DonneesTableauBord>& donnees() const { return donnees_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    const QString& devise() const { return devise_; }
    // Loads started since the screen was built (none without `dashboard.view`).
    int chargementsDemandes() const { return generation_ + (deviseDemandee_ ? 1 : 0); }

    // Amount and the currency code.
    QString formaterMontantDevise(double montant) const;

Q_SIGNALS:
    void charge();

private:
    void reconstruire();
    QWidget* construirePage();
    QWidget* blocGraphiques(const DonneesTableauBord& d);
    QWidget* blocObjectif(const DonneesTableauBord& d);
    QWidget* blocStock();
    QWidget* blocRecommandations();

    BaseDonnees& base_;
    ServiceTableauBord service_;
    int generation_ = 0;
    bool deviseDemandee_ = false;
    bool enCours_ = false;
    std::optional<DonneesTableauBord> donnees_;
    std::optional<QString> erreur_;
    std::optional<AlertesStock> alertesStock_;
    std::optional<QString> erreurStock_;
    std::optional<QList<Recommandation>> recommandations_;
    QString devise_ = QStringLiteral("FCFA");
    QVBoxLayout* colonne_ = nullptr;
    QWidget* page_ = nullptr;
};

// The business health score out of 100 and its level.
int scoreSanteBusiness(const DonneesTableauBord& d);
struct NiveauSante {
    QString libelle, description;
    QColor couleur;
};
NiveauSante niveauSanteBusiness(int score);
// Quick suggestions (text, level) from the figures; `resume`: the smart summary's variant.
QList<std::pair<QString, QString>> suggestionsRapides(const DonneesTableauBord& d, bool resume = false);
// Whether the user closed the health banner during this run.
bool& santeMasquee();

// The export tables of the critical products and of the batches to watch.
TableauExport exportProduitsCritiques(const AlertesStock& a);
TableauExport exportLotsPeremption(const AlertesStock& a);
