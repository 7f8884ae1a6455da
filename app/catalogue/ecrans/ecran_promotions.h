/*
 * Holds the state of a paged promotion list: the filters live in their widgets, the position in
 * page_, and the latest result in lignes_ and total_. charger() refreshes that result
 * asynchronously, so callers wait for charge() before using the accessors.
 */
#pragma once

#include "core/donnees/lecture_async.h"
#include "catalogue/services/service_promotions.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class DialoguePromotion;

// The page "promotions": promotions twenty at a time with their use, and every promotion operation.
class EcranPromotions : public QWidget {
    Q_OBJECT
public:
    // Serves both as the size of the read and as the divisor for the page count, which must agree.
    static constexpr int taillePage = 20;

    explicit EcranPromotions(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    const QList<LignePromotion>& lignes() const { return lignes_; }
    qint64 total() const { return total_; }
    int page() const { return page_; }
    bool chargement() const { return lecture_.enCours; }
    QString textePied() const;
    QString texteEtat() const;
    QLineEdit* champRecherche() const { return recherche_; }
    QComboBox* filtreType() const { return type_; }
    // Opens the form (nothing for a new promotion); `ouvert` receives the dialog once it is shown.
    void ouvrirFormulaire(std::optional<qint64> id, std::function<void(DialoguePromotion*)> ouvert = {});
    void afficherStatistiques(const LignePromotion& ligne);

Q_SIGNALS:
    // Emitted once a finished read has been drawn, not when the waiting page appears.
    void charge();

private:
    void executer(std::function<QString()> action);
    void afficher();

    ServicePromotions service_;
    QList<LignePromotion> lignes_;
    qint64 total_ = 0;
    // Counted from 0; the footer shows page_ + 1.
    int page_ = 0;
    EtatLecture lecture_;

    QLineEdit* recherche_;
    QComboBox* type_;
    QComboBox* statut_;
    QPushButton* expirees_;
    QPushButton* nouvelle_;
    QStackedWidget* pile_;
    QLabel* message_;
    QVBoxLayout* colonneLignes_;
    QLabel* pied_;
    QToolButton* precedent_;
    QToolButton* suivant_;
};
