#pragma once

#include "kit/composants/lecture_ecran.h"

#include "treasury/services/service_tresorerie.h"

#include <QWidget>
#include <optional>

class DialogueCoffre;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The tab "Coffres": every safe with its balance and state; a manager creates
// safes and sub-safes, a row opens the safe dialog.
class EcranCoffres : public QWidget {
    Q_OBJECT
public:
    explicit EcranCoffres(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void nouveauCoffre();
    DialogueCoffre* ouvrirCoffre(qint64 coffreId);
    const QList<CoffreFort>& coffres() const { return coffres_; }
    bool chargement() const { return lecture_.enCours(); }
    QString texteEtat() const;

Q_SIGNALS:
    void charge();

private:
    void afficher();

    BaseDonnees& base_;
    ServiceTresorerie service_;
    QList<CoffreFort> coffres_;
    QPushButton* nouveau_;
    QVBoxLayout* liste_;
    LectureEcran lecture_;
};
