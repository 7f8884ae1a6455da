#pragma once

#include "admin/services/consultation_journaux.h"

#include <QWidget>

class BaseDonnees;
class BoutonFiltreDate;
class ListePaginee;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

// The tab "Journal session": one row per login of the application, the
// retention settings of the journal, its purge and its emptying.
class EcranJournalSession : public QWidget {
    Q_OBJECT
public:
    explicit EcranJournalSession(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    // The settings card's actions (the two purges ask their confirmation on their buttons).
    void enregistrer();
    void purger();
    void vider();

    const EtatJournalSession& etat() const { return etat_; }

Q_SIGNALS:
    // After every load that ended (success or failure).
    void charge();

private:
    void afficher();
    QWidget* construireLigne(int index);
    void remplirUtilisateurs();

    ServiceConsultationJournaux service_;
    EtatJournalSession etat_;

    QStackedWidget* pile_;
    QLabel* erreur_;
    QCheckBox* purgeAutomatique_;
    QLineEdit* jours_;
    QComboBox* utilisateur_;
    BoutonFiltreDate* du_;
    BoutonFiltreDate* au_;
    QStackedWidget* corps_;
    ListePaginee* liste_;
};
