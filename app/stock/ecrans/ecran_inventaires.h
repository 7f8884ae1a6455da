/*
 * Declares the inventory list page and the dialog it opens to count one inventory, with two
 * helpers for importing. Both classes load asynchronously: their accessors are meaningful once
 * lignesChargees or charge has been emitted, and these signals also follow a failed load. The
 * dialog works on its own copy of the inventory and the page reloads when it closes, so they share
 * no data directly.
 */
#pragma once

#include "catalogue/services/service_import.h"
#include "catalogue/services/service_produits.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_import.h"
#include "kit/documents/tableau_export.h"
#include "stock/services/service_inventaires.h"

#include <QHash>
#include <QWidget>

class DialogueSaisie;
class ListeStandard;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The import dialog's message of an inventory import.
QString messageImportInventaire(const ResultatImportInventaire& r);
// The template "modele_inventaire" with its example row.
TableauExport modeleImportInventaire();

// The counts of one inventory; read-only unless `modifiable`.
class DialogueComptageInventaire : public DialogueAlerte {
    Q_OBJECT
public:
    // Starts reading the lines at once; the fields exist only after lignesChargees.
    DialogueComptageInventaire(ServiceInventaires service, const Inventaire& inventaire, bool modifiable,
                               QWidget* parent);

    void enregistrer();
    QList<ComptageLigne> comptages() const;

    const QList<LigneInventaire>& lignes() const { return lignes_; }
    bool chargement() const { return chargement_; }
    QString texteEtat() const;
    // Null for an unknown id, and for any id before the lines are loaded.
    QLineEdit* champCompte(qint64 ligneId) const { return comptes_.value(ligneId); }
    QLineEdit* champCommentaire(qint64 ligneId) const { return commentaires_.value(ligneId); }
    // Null in a read-only dialog.
    QPushButton* boutonEnregistrer() const { return enregistrer_; }

Q_SIGNALS:
    void lignesChargees();
    // Emitted with true just before the dialog closes, or with false when saving failed and it
    // stays open.
    void enregistre(bool succes);

private:
    void afficher();

    ServiceInventaires service_;
    Inventaire inventaire_;
    bool modifiable_;
    QList<LigneInventaire> lignes_;
    // True from the start, as the constructor launches the load; it blocks saving until the lines
    // arrive.
    bool chargement_ = true;
    bool enregistrement_ = false;
    QString erreur_;
    // Line id to input field, filled together with commentaires_; the widgets belong to the
    // dialog's layout, not to these tables.
    QHash<qint64, QLineEdit*> comptes_;
    QHash<qint64, QLineEdit*> commentaires_;
    QStackedWidget* pile_;
    QLabel* etat_;
    QVBoxLayout* colonneLignes_;
    QPushButton* enregistrer_ = nullptr;
};

// The page "Inventaire": inventories in progress or validated; creation by
// category, import of counts, the count dialog, validation, deletion.
class EcranInventaires : public QWidget {
    Q_OBJECT
public:
    explicit EcranInventaires(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void choisirValides(bool valides);
    void nouvelInventaire();
    // The questions and dialogs are returned, shown.
    DialogueAlerte* valider(const Inventaire& inventaire);
    DialogueAlerte* supprimer(const Inventaire& inventaire);
    DialogueComptageInventaire* compter(const Inventaire& inventaire);
    DialogueImport* importer();
    TableauExport exporter() const;

    const QList<Inventaire>& inventaires() const { return inventaires_; }
    ListeStandard* liste() const { return liste_; }
    QPushButton* boutonNouveau() const { return nouveau_; }
    // Null when the user may not create inventories.
    QPushButton* boutonImporter() const { return importer_; }

Q_SIGNALS:
    void charge();
    void dialogueOuvert(QWidget* dialogue);

private:
    void lancerAction(std::function<QString()> action);
    void montrerNouvel(const QList<Categorie>& categories);

    // Kept beside the services because importer() builds its own ServiceImport from it.
    BaseDonnees& base_;
    ServiceInventaires service_;
    ServiceProduits produits_;
    bool valides_ = false;
    // The inventories of the last successful load, which exporter() writes out.
    QList<Inventaire> inventaires_;
    ListeStandard* liste_;
    QPushButton* importer_ = nullptr;
    QPushButton* nouveau_;
};
