#pragma once

#include "core/base_donnees.h"
#include "hr/service_indicateurs_rh.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// A figure tile: the title in small type over the value in large bold type.
QWidget* construireTuileIndicateur(const QString& titre, const QString& valeur);

// The HR dashboard of the current month.
class EcranTableauBordRh : public QWidget {
    Q_OBJECT
public:
    explicit EcranTableauBordRh(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    // A block placed last (the shell's quick-access tiles).
    void ajouterEnBas(QWidget* bloc);
    const std::optional<IndicateursRhMois>& indicateurs() const { return indicateurs_; }
    const std::optional<QString>& erreur() const { return erreur_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();
    ServiceIndicateursRh service_;
    std::optional<IndicateursRhMois> indicateurs_;
    std::optional<QString> erreur_;
    QVBoxLayout* colonne_ = nullptr;
    QWidget* contenu_ = nullptr;
    QWidget* bas_ = nullptr;
};

// The HR monthly report of a chosen month.
class EcranRapportMensuelRh : public QWidget {
    Q_OBJECT
public:
    explicit EcranRapportMensuelRh(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void chargerRapportMensuelRh();
    QLineEdit* champPeriode() const { return periode_; }
    const std::optional<AnalysePeriodeRh>& analyse() const { return analyse_; }
    const std::optional<QString>& erreur() const { return erreur_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();
    ServiceIndicateursRh service_;
    std::optional<AnalysePeriodeRh> analyse_;
    std::optional<QString> erreur_;
    QLineEdit* periode_ = nullptr;
    QLabel* texteErreur_ = nullptr;
    QVBoxLayout* colonne_ = nullptr;
    QWidget* contenu_ = nullptr;
};
