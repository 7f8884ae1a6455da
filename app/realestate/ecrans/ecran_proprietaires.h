/*
 * Declares a widget that keeps the owner list, the selection, the loaded detail and the last error
 * as separate optional or list members, which its private afficher() turns into the display.
 * Public methods start the reads and actions, and the read-only accessors expose the result.
 */
#pragma once

// Page "Propriétaires": one owner's commissions over a period, his payouts
// and default rate, and the payout actions.

#include "realestate/services/service_proprietaires.h"

#include <QWidget>
#include <optional>

class ChampDate;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

class EcranProprietaires : public QWidget {
    Q_OBJECT
public:
    explicit EcranProprietaires(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void chargerProprietaires();
    // Nullopt clears the selection and the detail; an id also starts a read.
    void choisirProprietaire(std::optional<qint64> id);
    void rechargerDetail();
    void ouvrirTaux();
    void ouvrirGeneration();
    void ouvrirEffectuer(qint64 reversementId);

    const QList<PaireIdLibelle>& proprietaires() const { return proprietaires_; }
    const std::optional<DetailProprietaire>& detail() const { return detail_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    bool chargement() const { return chargement_; }
    ChampDate* champDu() const { return du_; }
    ChampDate* champAu() const { return au_; }

Q_SIGNALS:
    // Emitted after the owner list is read and after each detail read, whether it succeeded or
    // failed.
    void charge();

private:
    void executerEtRecharger(std::function<QString(ServiceProprietaires&)> action);
    void afficher();

    ServiceProprietaires service_;
    QList<PaireIdLibelle> proprietaires_;
    std::optional<qint64> selection_;
    // Empty from a change of owner until the first successful read.
    std::optional<DetailProprietaire> detail_;
    std::optional<QString> erreur_;
    // Concerns the owner list only; detail reads do not change it.
    bool chargement_ = true;
    QStackedLayout* pile_ = nullptr;
    QComboBox* choix_ = nullptr;
    ChampDate* du_ = nullptr;
    ChampDate* au_ = nullptr;
    QPushButton* afficher_ = nullptr;
    QPushButton* taux_ = nullptr;
    QPushButton* generer_ = nullptr;
    QLabel* texteErreur_ = nullptr;
    QVBoxLayout* zoneDetail_ = nullptr;
};
