/*
 * Declares a search-and-edit widget whose reads are asynchronous. The accessors expose the search
 * field, the results and the price fields, and the two signals tell a caller when that state has
 * been refreshed.
 */
#pragma once

#include "catalogue/services/service_contextes_vente.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

class QLineEdit;
class QListWidget;
class QVBoxLayout;

// "Prix par produit": one price field per active context for the chosen product.
class EcranPrixParContexte : public QWidget {
    Q_OBJECT
public:
    explicit EcranPrixParContexte(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    QLineEdit* champRecherche() const { return recherche_; }
    const QList<ProduitTrouve>& resultats() const { return resultats_; }
    void choisirProduit(const ProduitTrouve& produit);
    // The map is a copy but the pointers are the live fields, which are replaced when the next
    // product is drawn.
    QMap<qint64, QLineEdit*> champsPrix() const { return champs_; }
    void enregistrer();

Q_SIGNALS:
    void resultatsCharges();
    void produitCharge();

private:
    void rechercher(const QString& texte);
    void afficherProduit(const QList<ContexteVente>& contextes, const QMap<qint64, double>& prix);

    ServiceContextesVente service_;
    QList<ProduitTrouve> resultats_;
    // Empty until a first product has been read; enregistrer does nothing until then.
    std::optional<ProduitTrouve> produit_;
    QMap<qint64, QLineEdit*> champs_;
    quint64 recherche_n_ = 0;
    QLineEdit* recherche_;
    QListWidget* liste_;
    QWidget* droite_;
    QVBoxLayout* colonneDroite_;
};
