#pragma once

#include "kit/composants/lecture_ecran.h"
#include "kit/documents/tableau_export.h"
#include "till/journees/services/service_versements.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The sellers' cash deposits: a paged list by period, its export and the
// form "Nouveau versement".
class EcranVersements : public QWidget {
    Q_OBJECT
public:
    explicit EcranVersements(QWidget* parent = nullptr);
    EcranVersements(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    void definirPeriode(const QString& du, const QString& au);
    void allerPage(int page);
    void nouveauVersement();
    bool chargement() const { return lecture_.enCours(); }
    const QList<VersementResume>& lignes() const { return lignes_; }
    TableauExport exporterVersements() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Formulaire {
        QList<QPair<qint64, QString>> vendeurs;
        ReceveursVersement receveurs;
    };
    void ouvrirFormulaire(const Formulaire& f);
    void afficherResultat(const ResultatOperation& r);
    void afficher();

    BaseDonnees& base_;
    std::shared_ptr<ServiceVersements> service_;
    QList<VersementResume> lignes_;
    qint64 total_ = 0;
    int page_ = 0;
    QString du_, au_;
    LectureEcran lecture_;
    bool charge_ = false;
    QPushButton* periode_;
    QPushButton* retirer_;
    QScrollArea* defile_ = nullptr;
    QLabel* pied_;
    QToolButton* precedente_;
    QToolButton* suivante_;
};
