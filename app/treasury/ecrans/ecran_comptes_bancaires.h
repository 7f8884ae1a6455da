/*
 * Declares the bank accounts screen, which keeps the last list read and rebuilds its paged rows
 * from it after each load.
 */
#pragma once

#include "kit/composants/lecture_ecran.h"

#include "treasury/services/service_tresorerie.h"

#include <QWidget>

class DialogueCompteBancaire;
class ListePaginee;
class QLabel;
class QPushButton;
class QStackedWidget;

// The tab "Banques": the bank accounts, 20 a page, each opening its detail.
class EcranComptesBancaires : public QWidget {
    Q_OBJECT
public:
    explicit EcranComptesBancaires(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void nouveauCompte();
    DialogueCompteBancaire* ouvrirCompte(qint64 compteId);
    const QList<CompteBancaire>& comptes() const { return comptes_; }
    bool chargement() const { return lecture_.enCours(); }
    ListePaginee* liste() const { return liste_; }
    QString texteEtat() const;

Q_SIGNALS:
    // Emitted at the end of a load, once the rows have been redrawn.
    void charge();

private:
    void afficher();

    BaseDonnees& base_;
    ServiceTresorerie service_;
    // The row builder indexes into this list, so it must be replaced and redrawn together.
    QList<CompteBancaire> comptes_;
    QLabel* vide_;
    QPushButton* nouveau_;
    QWidget* carte_;
    ListePaginee* liste_;
    LectureEcran lecture_;
};
