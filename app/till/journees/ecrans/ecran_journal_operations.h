/*
 * Declares a screen that keeps a complete search result in memory and draws one slice of it, so a
 * changed filter needs a new read while a changed page needs only a redraw.
 */
#pragma once

#include "kit/composants/lecture_ecran.h"
#include "till/journees/services/service_brouillard_caisse.h"

#include <QDate>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The cash book's "Recherche": the money operations of a date range, filtered,
// newest first, paged by 20 on screen.
class EcranJournalOperations : public QWidget {
    Q_OBJECT
public:
    static constexpr int taillePage = 20;

    explicit EcranJournalOperations(QWidget* parent = nullptr);
    EcranJournalOperations(BaseDonnees& base, QWidget* parent = nullptr);

    void chargerOperations();
    void definirPeriode(const QDate& debut, const QDate& fin);
    void allerPage(int page);
    bool chargement() const { return lecture_.enCours(); }
    const QList<MouvementCaisse>& operations() const { return operations_; }
    int page() const { return page_; }

private:
    void chargerUtilisateursFiltre();
    void afficher();

    std::shared_ptr<ServiceBrouillardCaisse> service_;
    QDate debut_;
    QDate fin_;
    // Whole result of the last completed read, not just the visible page.
    QList<MouvementCaisse> operations_;
    // Zero-based; the footer shows it plus one.
    int page_ = 0;
    LectureEcran lecture_;
    // The filter widgets are created in the constructor before its first load, which reads them.
    QPushButton* periode_;
    QComboBox* operation_;
    QLineEdit* reference_;
    QLineEdit* tiers_;
    QLineEdit* mode_;
    QComboBox* utilisateur_;
    QComboBox* caisse_;
    QScrollArea* defile_ = nullptr;
    QLabel* pied_;
    QToolButton* precedente_;
    QToolButton* suivante_;
};
