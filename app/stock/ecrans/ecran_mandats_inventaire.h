#pragma once

#include "stock/services/service_mandats_inventaire.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

// "En attente", "Actif", "Clôturé", "Annulé"; other words unchanged.
QString libelleStatutMandat(const QString& statut);

// The tab "Mandats": pending requests (validate, reject) and active mandates
// (their code, copied; close).
class EcranMandatsInventaire : public QWidget {
    Q_OBJECT
public:
    explicit EcranMandatsInventaire(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void valider(qint64 id);
    void rejeter(qint64 id);
    void cloturer(qint64 id);
    void copierCode(const QString& code);

    const QList<MandatInventaire>& demandes() const { return demandes_; }
    const QList<MandatInventaire>& actifs() const { return actifs_; }

Q_SIGNALS:
    void charge();
    void actionTerminee(bool succes);

private:
    void afficher();
    void executer(std::function<QString()> action);

    ServiceMandatsInventaire service_;
    QList<MandatInventaire> demandes_;
    QList<MandatInventaire> actifs_;
    bool chargement_ = true;
    QVBoxLayout* colonne_;
    QWidget* contenu_ = nullptr;
};

// The tab "Historique des mandats": closed and rejected mandates, reactivated
// or deleted one by one or by selection.
class EcranHistoriqueMandats : public QWidget {
    Q_OBJECT
public:
    explicit EcranHistoriqueMandats(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void basculer(qint64 id, bool coche);
    void toutSelectionner(bool coche);
    void supprimerSelection();
    void reactiver(qint64 id);
    void supprimer(qint64 id);

    const QList<MandatInventaire>& mandats() const { return mandats_; }
    const QList<qint64>& selection() const { return selection_; }
    QPushButton* boutonSupprimerSelection() const { return supprimerSelection_; }

Q_SIGNALS:
    void charge();
    void actionTerminee(bool succes);

private:
    void afficher();
    void executer(std::function<QString()> action);

    ServiceMandatsInventaire service_;
    QList<MandatInventaire> mandats_;
    QList<qint64> selection_;
    bool chargement_ = true;
    QVBoxLayout* colonne_;
    QWidget* contenu_ = nullptr;
    QPushButton* supprimerSelection_ = nullptr;
    QCheckBox* tout_ = nullptr;
};

// "Supprimer la sélection"'s message: "n mandat(s) supprimé(s)", then the ignored ones.
QString messageSuppressionMandats(int supprimes, int ignores);
