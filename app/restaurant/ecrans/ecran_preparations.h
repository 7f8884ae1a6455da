#pragma once

#include "kit/documents/tableau_export.h"
#include "restaurant/services/service_preparations.h"
#include "kit/composants/onglet_parametres.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class BarreFiltre;
class DialogueAlerte;
class DialogueSaisie;
class QLabel;
class QPushButton;
class QTableWidget;

// The detail of one batch with its actions by status and right.
class DialoguePreparation : public QDialog {
    Q_OBJECT
public:
    DialoguePreparation(qint64 id, ServicePreparations service, QWidget* parent = nullptr);

    void charger();
    void executerAction(std::function<QString()> action);
    DialogueSaisie* cloturer();
    void supprimer();
    const std::optional<FichePreparation>& fiche() const { return fiche_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    bool occupe() const { return occupe_; }
    // Visible action buttons, in order (Fermer last).
    QStringList boutonsVisibles() const;
    int chargementsTermines() const { return charges_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();

    qint64 id_;
    ServicePreparations service_;
    std::optional<FichePreparation> fiche_;
    std::optional<QString> erreur_;
    bool occupe_ = false;
    int charges_ = 0;
    QWidget* corps_ = nullptr;
    QList<QPushButton*> boutons_;
    QStringList visibles_;
};

// The page "preparations": kitchen batches with status chips, product filter and export.
class EcranPreparations : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranPreparations(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void definirFiltreStatut(const std::optional<QString>& statut);
    void definirFiltreProduit(std::optional<qint64> produit);
    void definirRecherche(const QString& texte);
    QList<Preparation> preparationsAffichees() const;
    const QMap<QString, qint64>& comptesParStatut() const { return donnees_.comptesParStatut; }
    TableauExport exporter() const;
    void nouvellePreparation();
    DialoguePreparation* ouvrirPreparation(qint64 id);

Q_SIGNALS:
    void formulaireOuvert(DialogueSaisie* dialogue);

protected:
    QWidget* construireContenu() override;

private:
    struct Filtres {
        std::optional<QString> statut;
        std::optional<qint64> produit;
    };
    void remplirListe();
    // Sets the reading with a copy of the filters: a load never reads what the UI thread changes.
    void lireSelonFiltres();
    void ouvrirFormulaire(const QList<PlatPreparable>& plats, const QList<ProduitComposant>& composants);

    ServicePreparations service_;
    ListePreparations donnees_;
    Filtres filtres_;
    QString recherche_;
    QPointer<QWidget> liste_;
    QPointer<BarreFiltre> barre_;
};

// A quantity of the detail table, as the interface writes quantities.
QString nombrePreparation(double v);
QColor couleurStatutPreparation(const QString& statut);
