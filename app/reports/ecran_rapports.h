#pragma once

// The report centre: the reports the user's rights allow, by recent use,
// category or tolerant search; the selected report's parameters; its result
// with summary cards, one filter over every table, sorting and paging; the
// CSV export and, for the statements, the Word, Excel and EDI exports.

#include "reports/export_rapport_csv.h"
#include "reports/service_rapports.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// Builds, off the interface's thread, the kept totals of the rankings asked most (see
// ServiceRapports::preparerClassementsCourants); nothing is shown, a refusal or a failure included.
void preparerClassementsEnArrierePlan(QObject* receveur);

class EcranRapports : public QWidget {
    Q_OBJECT
public:
    explicit EcranRapports(QWidget* parent = nullptr);

    // The catalogue entries the logged-in user may run, in catalogue order.
    QList<DefinitionEtat> rapportsAccessibles() const;
    // The reports that match the search text, best first.
    QList<DefinitionEtat> classerRapports(const QList<DefinitionEtat>& rapports) const;

    void choisirRapport(const DefinitionEtat& definition);
    void genererRapport();

    const std::optional<DefinitionEtat>& selection() const { return selection_; }
    const std::optional<ResultatRapport>& resultat() const { return resultat_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    bool enChargement() const { return chargement_; }
    const QStringList& recents() const { return recents_; }
    const ValeursRapport& valeurs() const { return valeurs_; }
    int taillePage() const { return taillePage_; }
    QList<QStringList> lignesAffichees(const TableauRapport& tableau, int index) const;

Q_SIGNALS:
    // A production ended (its result or error applied, or dropped as superseded).
    void productionTerminee();
    void exportTermine();

private:
    void reconstruireListe();
    void reconstruireFormulaire();
    void reconstruireResultat();
    void reconstruireTableaux();
    void mettreAJourEtat();
    QWidget* champParametre(const ParametreEtat& parametre, QWidget* parent);
    QWidget* carteTableau(const TableauRapport& tableau, int index, QWidget* parent);
    void exporterCsv();
    void exporterEtats(const QString& format);
    void enregistrerRecent(const QString& code);

    ServiceRapports service_;
    std::optional<DefinitionEtat> selection_;
    ValeursRapport valeurs_;
    ValeursRapport valeursProduites_;
    QMap<QString, QPointer<QLineEdit>> champs_;
    std::optional<ResultatRapport> resultat_;
    bool chargement_ = false;
    std::optional<QString> erreur_;
    QStringList recents_;
    ChoixTris tris_;
    QMap<int, int> pages_;
    int taillePage_ = 50;
    int jeton_ = 0;

    QLineEdit* recherche_ = nullptr;
    QLineEdit* filtre_ = nullptr;
    QWidget* listeRapports_ = nullptr;
    QScrollArea* defilementListe_ = nullptr;
    QWidget* travail_ = nullptr;
    QWidget* formulaire_ = nullptr;
    QVBoxLayout* dispositionTravail_ = nullptr;
    QWidget* etat_ = nullptr;
    QWidget* zoneResultat_ = nullptr;
    QWidget* zoneTableaux_ = nullptr;
    QLabel* compteFiltre_ = nullptr;
    QWidget* barreFiltre_ = nullptr;
    QWidget* puces_ = nullptr;
    QPushButton* boutonGenerer_ = nullptr;
    QPushButton* boutonCsv_ = nullptr;
};
