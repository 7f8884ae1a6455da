/*
 * Declares a screen whose status, search text and page decide what charger() reads, while bons_
 * and total_ keep the last page received. Loads run in the background, so the getters may return
 * older data until charge() is emitted.
 */
#pragma once

#include "kit/documents/tableau_export.h"
#include "stock/services/bons_livraison.h"
#include "stock/services/service_fournisseurs.h"

#include <QWidget>

class DialogueBonLivraison;
class DialogueSaisie;
class ListeStandard;
class PiedPagination;
class QLineEdit;
class QPushButton;
class QTimer;

// The page "Achats (BL)": delivery notes by status, 20 a page, searched in
// the database and filtered on the page; creation and the note's dialog.
class EcranBonsLivraison : public QWidget {
    Q_OBJECT
public:
    static constexpr int delaiRechercheMs = 300;

    explicit EcranBonsLivraison(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void choisirStatut(const QString& statut);
    void allerPage(int page);
    void creerBonLivraison();
    void ouvrirDetail(const BonLivraison& bon);
    TableauExport exporter() const;

    const QList<BonLivraison>& bons() const { return bons_; }
    qint64 total() const { return total_; }
    int page() const { return page_; }
    ListeStandard* liste() const { return liste_; }
    PiedPagination* pied() const { return pied_; }
    QLineEdit* champRecherche() const { return recherche_; }
    QPushButton* boutonNouveau() const { return nouveau_; }

Q_SIGNALS:
    // Sent when a load ends, whether it worked or failed; it doesn't prove that bons() is new.
    void charge();
    void dialogueOuvert(QWidget* dialogue);

private:
    void actualiserPied();
    void montrerNouveau(const QList<Fournisseur>& fournisseurs, const QList<CommandeDisponible>& commandes);

    BaseDonnees& base_;
    ServiceBonsLivraison service_;
    ServiceFournisseurs fournisseurs_;
    // Must stay the code of the segment selected at the start.
    QString statut_ = QStringLiteral("encours");
    QList<BonLivraison> bons_;
    qint64 total_ = 0;
    // Counts from 0; the footer adds one for display.
    int page_ = 0;
    // The widgets below have no initial value: the constructor sets them, and Qt's parent tree
    // deletes them.
    ListeStandard* liste_;
    QLineEdit* recherche_;
    QTimer* delai_;
    QPushButton* nouveau_;
    PiedPagination* pied_;
};
