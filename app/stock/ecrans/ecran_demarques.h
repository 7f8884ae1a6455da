/*
 * Declares two independent tabs that share a service type but no state. Each keeps a copy of what
 * its list last loaded, plus the user's current choice: a product in one, a set of batch ids in
 * the other. A charge signal ends each load, and a signal with a success flag ends each save.
 */
#pragma once

#include "kit/documents/tableau_export.h"
#include "stock/services/service_demarques.h"

#include <QWidget>

class BoutonPleinConfirme;
class ListeStandard;
class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QStandardItemModel;

// The tab "Démarques": the write-off form (a scanner types into the product
// field) and the write-offs, filtered by reason and by the filter bar.
class EcranDemarques : public QWidget {
    Q_OBJECT
public:
    explicit EcranDemarques(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void enregistrer();
    // The products whose label or barcode holds the text (at most 40).
    QList<ProduitDemarquable> suggestions(const QString& texte) const;
    // An empty optional clears the choice.
    void choisirProduit(const std::optional<ProduitDemarquable>& produit);
    TableauExport exporter() const;

    const std::optional<ProduitDemarquable>& produitChoisi() const { return produit_; }
    // True from the moment a valid form is sent until the save succeeds or fails.
    bool enregistrement() const { return enregistrement_; }
    ListeStandard* liste() const { return liste_; }
    // Null without the right to create write-offs, like the form's other widgets.
    QLineEdit* champProduit() const { return champProduit_; }
    QLineEdit* champQuantite() const { return quantite_; }
    QComboBox* choixMotif() const { return motif_; }
    QComboBox* filtreMotif() const { return filtreMotif_; }
    QLabel* stock() const { return stock_; }
    BoutonPleinConfirme* boutonValider() const { return valider_; }
    QWidget* formulaire() const { return formulaire_; }

Q_SIGNALS:
    // Emitted after a failed load as well.
    void charge();
    void enregistre(bool succes);

private:
    void actualiserSuggestions();
    void apresSaisieEntree();

    ServiceDemarques service_;
    // Replaced by each successful load; suggestions and barcode lookups search it without a
    // database query.
    QList<ProduitDemarquable> produits_;
    // A copy of the product, so it stays valid when produits_ is replaced.
    std::optional<ProduitDemarquable> produit_;
    bool enregistrement_ = false;
    bool selectionEnCours_ = false;
    QWidget* formulaire_ = nullptr;
    QLineEdit* champProduit_ = nullptr;
    QCompleter* completeur_ = nullptr;
    QStandardItemModel* modele_ = nullptr;
    QLabel* stock_ = nullptr;
    QLineEdit* quantite_ = nullptr;
    QComboBox* motif_ = nullptr;
    BoutonPleinConfirme* valider_ = nullptr;
    QComboBox* filtreMotif_;
    ListeStandard* liste_;
};

// The tab "Péremptions": batches expired or expiring within 30 days, the
// selected ones written off at once.
class EcranPeremptions : public QWidget {
    Q_OBJECT
public:
    explicit EcranPeremptions(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void choisirFiltre(const QString& filtre);
    void basculer(qint64 id, bool coche);
    void demarquerSelection();
    TableauExport exporter() const;

    const QList<LotPerime>& lots() const { return lots_; }
    const QList<qint64>& selection() const { return selection_; }
    // Reads the label's text, so it is in the display language.
    QString texteResume() const;
    ListeStandard* liste() const { return liste_; }
    BoutonPleinConfirme* boutonDemarquer() const { return demarquer_; }

Q_SIGNALS:
    void charge();
    void demarque(bool succes);

private:
    void actualiser();

    ServiceDemarques service_;
    // Passed unchanged to the service; the initial value matches the segment selected at the
    // start.
    QString filtre_ = QStringLiteral("tous");
    // Refilled from the list's rows after each successful load.
    QList<LotPerime> lots_;
    // Holds each id at most once; ids missing after a load are removed.
    QList<qint64> selection_;
    bool enCours_ = false;
    ListeStandard* liste_;
    QLabel* resume_;
    // Null when the user may not create write-offs.
    BoutonPleinConfirme* demarquer_ = nullptr;
};
