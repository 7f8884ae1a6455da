/*
 * Declares one settlements screen for both clients and suppliers, the choice being made once by a
 * constructor flag. charger() returns before the rows have changed; the signal charge() is emitted
 * after the new state has been drawn, so callers should wait for it before reading lignes() or
 * textePied().
 */
#pragma once

#include "kit/composants/lecture_ecran.h"

#include "kit/documents/tableau_export.h"
#include "treasury/services/service_paiements.h"

#include <QLabel>
#include <QWidget>

class DialogueAlerte;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The tabs "Règlements clients" and "Règlements fournisseurs": valid
// settlements thirty a page, their receipt and their cancellation.
class EcranReglements : public QWidget {
    Q_OBJECT
public:
    static constexpr int taillePage = 30;

    EcranReglements(bool estClient, bool peutRegler, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    // Asks "Annuler ce règlement ?" and cancels on "Annuler le règlement".
    void annulerReglement(const LigneReglement& ligne);
    TableauExport exporter() const;

    const QList<LigneReglement>& lignes() const { return lignes_; }
    bool chargement() const { return lecture_.enCours(); }
    int page() const { return page_; }
    QString textePied() const { return pied_->text(); }
    QString texteEtat() const { return lecture_.texteEtat(); }
    QComboBox* filtreMode() const { return mode_; }
    DialogueAlerte* dialogueOuvert() const { return dialogue_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();

    bool estClient_;
    bool peutRegler_;
    BaseDonnees& base_;
    ServicePaiements service_;
    QList<LigneReglement> lignes_;
    // Empty means no restriction. du_ and au_ hold yyyy-MM-dd text and are either both set or both
    // empty; filtre_ holds a mode's code, not its label.
    std::optional<QString> du_, au_, filtre_;
    double somme_ = 0;
    // Count over all pages, not the size of lignes_; the number of pages is derived from it.
    qint64 nombre_ = 0;
    // Counts from zero; the footer shows it plus one.
    int page_ = 0;
    LectureEcran lecture_;

    QComboBox* mode_;
    QPushButton* periode_;
    QToolButton* effacerPeriode_;
    QLabel* total_;
    QVBoxLayout* colonneLignes_;
    QLabel* pied_;
    QToolButton* precedent_;
    QToolButton* suivant_;
    DialogueAlerte* dialogue_ = nullptr;
};
