#pragma once

#include "core/donnees/base_donnees.h"
#include "dashboards/services/service_recommandations.h"
#include "dashboards/services/service_tableau_bord.h"

#include "kit/documents/tableau_export.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

class DialogueAlerte;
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
    void ouvrirResumeIntelligent();
    void ouvrirObjectifBudget();
    void ouvrirGraphique(bool mensuel);
    // Wait on the stock alerts (starting them on first use); nothing opens when they failed.
    void ouvrirStockCritique();
    void ouvrirPeremptions();
    // The one dialog frame of the page: icon and title, scrolling content at
    // `largeur`, the actions then "Fermer". Deleted when closed.
    // `icone`: an iconeTableauBord name, drawn in `couleur`.
    DialogueAlerte* ouvrirDialogueDetail(const QString& titre, QWidget* contenu, const QColor& couleur, const QString& icone, int largeur,
                                         const QList<QWidget*>& actions = {});

    const std::optional<DonneesTableauBord>& donnees() const { return donnees_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    const QString& devise() const { return devise_; }
    // Loads started since the screen was built (none without `dashboard.view`).
    int chargementsDemandes() const { return chargements_; }
    // The recommendations have arrived (or failed): the page is not rebuilt for them again.
    bool recommandationsRecues() const { return recommandations_.has_value(); }

    // Amount and the currency code.
    QString formaterMontantDevise(double montant) const;

Q_SIGNALS:
    void charge();

private:
    void reconstruire();
    QWidget* construirePage();
    QWidget* blocGraphiques(const DonneesTableauBord& d);
    QWidget* blocObjectif(const DonneesTableauBord& d);
    QWidget* bandeauSante(const DonneesTableauBord& d);
    QWidget* bandeauCommercial(const DonneesTableauBord& d);
    QWidget* blocStock();
    QWidget* blocRecommandations();
    void demarrerDonnees();
    void demarrerAlertesStock();
    void demarrerRecommandations();
    void ouvrirDialogueStock(bool critique);

    BaseDonnees& base_;
    ServiceTableauBord service_;
    int generation_ = 0;
    // Generation of the running or finished stock and recommendation loads (0: not started).
    int generationStock_ = 0;
    int generationRecommandations_ = 0;
    // Stock dialog asked for before the stock alerts arrived (critique or lots).
    std::optional<bool> dialogueStockAttendu_;
    bool deviseDemandee_ = false;
    bool enCours_ = false;
    std::optional<DonneesTableauBord> donnees_;
    std::optional<QString> erreur_;
    std::optional<AlertesStock> alertesStock_;
    std::optional<QString> erreurStock_;
    std::optional<QList<Recommandation>> recommandations_;
    QString devise_ = QStringLiteral("FCFA");
    int chargements_ = 0;
    QVBoxLayout* colonne_ = nullptr;
    QWidget* page_ = nullptr;
};

// The business health score out of 100 and its level.
int scoreSanteBusiness(const DonneesTableauBord& d);
struct NiveauSante {
    QString libelle, description;
    QColor couleur;
    QString icone; // iconeTableauBord name
    bool note = true; // false: no sale to judge, no score shown
};
NiveauSante niveauSanteBusiness(int score);
// The level of the figures: without any sale over the dashboard's periods, a neutral one without score.
NiveauSante niveauSanteBusiness(const DonneesTableauBord& d);
// Quick suggestions (text, level) from the figures; `resume`: the smart summary's variant.
QList<std::pair<QString, QString>> suggestionsRapides(const DonneesTableauBord& d, bool resume = false);
// Whether the user closed the health banner during this run.
bool& santeMasquee();

// 0 to 100, no decimal when x is whole, else one, in the interface language: 45.5 "45,5" ("45.5"), 120 "100", 120.5 "100,0".
QString formaterTauxObjectif(double x);
// "2025-03-07 14:30:00" gives the day as the interface writes it ("07/03/2025", English "03/07/2025"); fewer than 10 characters unchanged.
QString formaterDateTableauBord(const QString& date);
// "Périmé depuis 3 j", "Expire aujourd'hui", "Expire dans 12 j".
QString libelleEcheance(qint64 jours);

// The export tables of the critical products and of the batches to watch.
TableauExport exportProduitsCritiques(const AlertesStock& a);
TableauExport exportLotsPeremption(const AlertesStock& a);
