#pragma once

#include "kit/documents/tableau_export.h"
#include "stock/services/service_mouvements_stock.h"

#include <QDate>
#include <QWidget>

class ListeStandard;
class PiedPagination;
class QComboBox;
class QPushButton;

// The page "Mouvements de stock": the journal of one period and product,
// newest first, 50 a page, exported whole.
class EcranMouvementsStock : public QWidget {
    Q_OBJECT
public:
    static constexpr int taillePage = 50;

    explicit EcranMouvementsStock(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void allerPage(int page);
    void choisirDate(bool debut);
    void definirPeriode(const QDate& debut, const QDate& fin);
    void choisirProduit(std::optional<qint64> produitId);
    // The whole period and product (blocking: a worker thread's call).
    TableauExport exporter() const;
    static QString formaterDate(const QDate& date);

    QDate debut() const { return debut_; }
    QDate fin() const { return fin_; }
    int page() const { return page_; }
    const std::optional<PageMouvements>& pageLue() const { return pageLue_; }
    ListeStandard* liste() const { return liste_; }
    PiedPagination* pied() const { return pied_; }
    QComboBox* choixProduit() const { return produit_; }

Q_SIGNALS:
    void charge();
    void produitsCharges();

private:
    void actualiser();

    BaseDonnees& base_;
    ServiceMouvementsStock service_;
    QDate debut_;
    QDate fin_;
    std::optional<qint64> produitId_;
    int page_ = 0;
    std::optional<PageMouvements> pageLue_;
    ListeStandard* liste_;
    QPushButton* boutonDebut_;
    QPushButton* boutonFin_;
    QComboBox* produit_;
    PiedPagination* pied_;
};

// The journal's export table: every movement of the period and product (blocking).
TableauExport tableauMouvements(ServiceMouvementsStock service, const QDate& debut, const QDate& fin, std::optional<qint64> produitId);
