#pragma once

#include "sales/services/service_devis.h"

#include <QDialog>
#include <QWidget>
#include <optional>

class DialogueSaisie;
class ListeStandard;
class PiedPages;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The header form of a quote: a registered customer or the walk-in fields,
// the date, the currency (new quotes only) and the comment. Edits `entete`.
// Without `enregistrer` it closes on "Enregistrer"; with it the save runs
// first (worker thread) and a refusal keeps the form open at its field.
bool ouvrirEnteteDevis(QWidget* parent, const QString& titre, EnteteDevis& entete, const QList<ChoixClient>& clients,
                       const QList<ChoixDevise>& devises, std::function<QString(const EnteteDevis&)> enregistrer = {});

// The editor of one quote: lines with their quantity and price, a product
// finder, the header, deletion.
class DialogueDevis : public QDialog {
    Q_OBJECT
public:
    DialogueDevis(BaseDonnees& base, qint64 devisId, QWidget* parent = nullptr);

    void charger();
    void enregistrerLignes();
    void ajouterProduit(const ProduitDevis& produit);
    void rechercherProduits(const QString& texte);
    void imprimer();
    QString message() const;
    const std::optional<DetailDevis>& detail() const { return detail_; }
    QList<QLineEdit*> champsQuantite() const;
    QList<QLineEdit*> champsPrix() const;
    const QList<ProduitDevis>& produitsTrouves() const { return produits_; }

Q_SIGNALS:
    void charge();
    void actionTerminee();
    void apercuOuvert(QDialog* apercu);

private:
    void construire();
    void executerAction(std::function<QString()> action);

    BaseDonnees& base_;
    qint64 devisId_;
    std::optional<DetailDevis> detail_;
    QList<ProduitDevis> produits_;
    QVBoxLayout* corps_;
    QLabel* message_;
    QWidget* contenu_ = nullptr;
    QVBoxLayout* listeProduits_ = nullptr;
    QList<std::pair<qint64, std::pair<QLineEdit*, QLineEdit*>>> champs_;
    QPushButton* supprimer_;
    QPushButton* entete_;
    QPushButton* enregistrer_;
    QPushButton* imprimer_;
    quint64 recherche_ = 0;
};

// The quotes, 20 a page, newest first.
class EcranDevis : public QWidget {
    Q_OBJECT
public:
    explicit EcranDevis(QWidget* parent = nullptr);
    EcranDevis(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    void nouveauDevis();
    void ouvrirDevis(qint64 id);
    ListeStandard* liste() const { return liste_; }
    PiedPages* pied() const { return pied_; }

Q_SIGNALS:
    void charge();
    void editeurOuvert(DialogueDevis* editeur);

private:
    BaseDonnees& base_;
    QList<ResumeDevis> devis_;
    ListeStandard* liste_;
    PiedPages* pied_;
    QPushButton* nouveau_;
};
