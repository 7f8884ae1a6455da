#pragma once

#include "kit/documents/tableau_export.h"
#include "projects/services/service_budgets.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The "Budgets" tab: the current fiscal year's budgets, 20 to a page.
class EcranListeBudgets : public QWidget {
    Q_OBJECT
public:
    explicit EcranListeBudgets(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void charger();
    bool enChargement() const { return chargement_; }
    void ouvrirDetail(qint64 id);
    void ouvrirFormulaire(std::optional<qint64> id);
    // The lines on screen, as the export menu writes them.
    TableauExport exporter() const;
    int page() const { return page_; }
    qint64 total() const { return total_; }
    const QList<LigneBudget>& lignes() const { return lignes_; }

private:
    void afficher();
    void executerEtRecharger(std::function<QString()> action);
    ServiceBudgets service_;
    QLineEdit* recherche_ = nullptr;
    QComboBox* filtreType_ = nullptr;
    QComboBox* filtreStatut_ = nullptr;
    QPushButton* nouveau_ = nullptr;
    QLabel* erreur_ = nullptr;
    QVBoxLayout* corps_ = nullptr;
    QLabel* compte_ = nullptr;
    QLabel* pages_ = nullptr;
    QPushButton* precedent_ = nullptr;
    QPushButton* suivant_ = nullptr;
    QList<LigneBudget> lignes_;
    QList<std::pair<QString, QString>> types_;
    qint64 total_ = 0;
    int page_ = 0;
    bool chargement_ = true;
};

// The "À valider" tab: the budget steps the logged-in user may decide now.
class EcranBudgetsAValider : public QWidget {
    Q_OBJECT
public:
    explicit EcranBudgetsAValider(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void charger();
    bool enChargement() const { return chargement_; }
    const QList<EtapeApprobation>& etapes() const { return etapes_; }

private:
    void afficher();
    void ouvrirDecision(const EtapeApprobation& e, bool valider);
    ServiceBudgets service_;
    QVBoxLayout* corps_ = nullptr;
    QList<EtapeApprobation> etapes_;
    bool chargement_ = true;
};

// The budget form; the typed values reach the SaisieBudget on "Enregistrer",
// "Proposer" and "Simuler l'impact".
class DialogueBudget : public QDialog {
    Q_OBJECT
public:
    DialogueBudget(SaisieBudget& saisie, const QList<std::pair<QString, QString>>& types, const QList<ChoixListe>& comptes,
                   const QList<ChoixListe>& departements, const QList<ChoixListe>& centres, const QList<ChoixListe>& projets,
                   ServiceBudgets& service, QWidget* parent = nullptr);
    // Unreadable amounts and numbers read as −1, refused at the save.
    void lireChamps();
    // Checks the entry with the service: closes when it passes, else stays open on the refusal.
    void enregistrer();
    QString message() const;

private:
    void proposer();
    void simulerImpact();
    void majNumero();
    SaisieBudget& saisie_;
    ServiceBudgets& service_;
    QLineEdit *libelle_, *annee_, *numero_, *montant_, *notes_, *periodes_, *taux_;
    QComboBox *type_, *periodicite_, *compte_, *departement_, *centre_, *projet_, *methode_;
    QLabel *libelleNumero_, *message_, *libellePeriodes_, *libelleTaux_;
};

// One budget with its figures, circuit and versions, and its actions.
class DialogueDetailBudget : public QDialog {
    Q_OBJECT
public:
    DialogueDetailBudget(qint64 id, ServiceBudgets& service, std::function<void()> modifier, QWidget* parent = nullptr);
    void charger();
    bool charge() const { return detail_.has_value() || message_.has_value(); }
    QStringList actions() const; // the action buttons shown, in order

private:
    void afficher();
    void executer(std::function<QString()> action);
    std::optional<QString> saisirCommentaire(const QString& titre, bool requis);
    qint64 id_;
    ServiceBudgets& service_;
    std::function<void()> modifier_;
    std::optional<DetailBudget> detail_;
    std::optional<QString> message_;
    QVBoxLayout* corps_ = nullptr;
    QWidget* boutons_ = nullptr;
};
