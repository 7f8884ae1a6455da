/*
 * Declares the dashboard widget: it reads the indicators through its service, keeps either them or
 * an error text, and emits charge() when a reading ends, whether it succeeded or failed.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/services/service_indicateurs_rh.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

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
    // Null until ajouterEnBas() is called. It moves between the screen and the loaded page,
    // whereas contenu_ is destroyed at each rebuild.
    QWidget* bas_ = nullptr;
};
