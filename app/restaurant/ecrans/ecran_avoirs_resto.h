#pragma once

#include "restaurant/services/service_avoirs_resto.h"
#include "kit/composants/onglet_parametres.h"

#include <QPointer>

class QLineEdit;

// The page "avoirs_resto": paid restaurant sales and the credit notes issued on them.
class EcranAvoirsResto : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranAvoirsResto(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<VenteFacturee>& ventes() const { return ventes_; }
    const QList<AvoirResto>& avoirs() const { return avoirs_; }
    void rechercher(const QString& texte);
    void ouvrirVenteFacturee(const VenteFacturee& vente);
    void demanderAvoir(const VenteFacturee& vente, const ArticleVendu& article);

protected:
    QWidget* construireContenu() override;

private:
    struct Donnees {
        QList<VenteFacturee> ventes;
        QList<AvoirResto> avoirs;
    };
    // Sets the reading with a copy of the search: a load never reads what the UI thread changes.
    void lireSelonRecherche();

    ServiceAvoirsResto service_;
    QString recherche_;
    QList<VenteFacturee> ventes_;
    QList<AvoirResto> avoirs_;
    int onglet_ = 0;
};
