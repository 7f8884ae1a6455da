#pragma once

#include "kit/composants/lecture_ecran.h"
#include "till/journees/ecrans/barre_filtre_periode.h"
#include "till/journees/services/service_brouillard_caisse.h"

#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The "Sessions" tab of the cash book: the sessions of a period by page of 20,
// their figures and a detail dialog per session.
class EcranSessionsCaisse : public QWidget {
    Q_OBJECT
public:
    EcranSessionsCaisse(bool peutGerer, QWidget* parent = nullptr);
    EcranSessionsCaisse(BaseDonnees& base, bool peutGerer, QWidget* parent = nullptr);

    void chargerSessions();
    bool chargement() const { return lecture_.enCours(); }
    FiltrePeriode& filtre() { return filtre_; }
    const QList<SessionBrouillard>& sessions() const { return sessions_; }
    int page() const { return page_; }
    void allerPage(int page);
    void ouvrirDetail(qint64 sessionId);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afficher();

    std::shared_ptr<ServiceBrouillardCaisse> service_;
    bool peutGerer_;
    FiltrePeriode filtre_;
    std::optional<QString> statut_;
    QList<SessionBrouillard> sessions_;
    std::optional<TotauxSessions> totaux_;
    qint64 total_ = 0;
    int page_ = 0;
    LectureEcran lecture_;
    bool charge_ = false;
    QWidget* puces_ = nullptr;
    QScrollArea* defile_ = nullptr;
    QLabel* pied_ = nullptr;
    QToolButton* precedente_ = nullptr;
    QToolButton* suivante_ = nullptr;
};
