/*
 * Declares a screen that holds the HR analysis of a period, read through its own
 * ServiceIndicateursRh. The last analysis and the last error are kept as optionals and exposed
 * read-only, and the charge() signal lets outside code follow the loading.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/services/service_indicateurs_rh.h"

#include <QWidget>
#include <optional>

class QLabel;
class QDateEdit;
class QLineEdit;
class QVBoxLayout;

// The HR monthly report of a chosen month.
class EcranRapportMensuelRh : public QWidget {
    Q_OBJECT
public:
    explicit EcranRapportMensuelRh(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void chargerRapportMensuelRh();
    QDateEdit* champPeriode() const { return periode_; }
    // Returns a reference to the member itself, so a caller that keeps the value across a later
    // load must copy it.
    const std::optional<AnalysePeriodeRh>& analyse() const { return analyse_; }
    const std::optional<QString>& erreur() const { return erreur_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();
    ServiceIndicateursRh service_;
    std::optional<AnalysePeriodeRh> analyse_;
    std::optional<QString> erreur_;
    QDateEdit* periode_ = nullptr;
    QLabel* texteErreur_ = nullptr;
    QVBoxLayout* colonne_ = nullptr;
    QWidget* contenu_ = nullptr;
};
