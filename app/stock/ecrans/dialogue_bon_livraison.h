#pragma once

#include "core/donnees/lecture_async.h"
#include "kit/composants/dialogue_alerte.h"
#include "stock/services/bons_livraison.h"

#include <QHash>
#include <QPair>

class ChampDate;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// What the user may do on the note, worked out once when the dialog opens.
struct DroitsBonLivraison {
    bool modifiable = false;
    bool validable = false;
    bool supprimable = false;
    bool annulable = false;
    static DroitsBonLivraison pour(const BonLivraison& bon);
};

// One delivery note: its lines added, typed, removed; the note saved,
// validated, cancelled or deleted. Modal; a click beside it does nothing.
class DialogueBonLivraison : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueBonLivraison(ServiceBonsLivraison service, const BonLivraison& bon, const QList<QPair<qint64, QString>>& produits,
                         const DroitsBonLivraison& droits, QWidget* parent);

    void chargerLignes();
    QList<SaisieLigneBonLivraison> lireSaisies() const;
    void ajouter();
    void retirer(qint64 ligneId);
    void enregistrer();
    void supprimer();
    void valider();
    // The question first (returned, shown); "Oui, annuler le BL" cancels the note.
    DialogueAlerte* annuler();

    const QList<LigneBonLivraison>& lignes() const { return lignes_; }
    bool chargement() const { return lecture_.enCours; }
    bool occupe() const { return occupe_; }
    QString texteEtat() const;
    QLineEdit* champ(qint64 ligneId, const QString& quoi) const; // "livre", "pu"
    ChampDate* champPeremption(qint64 ligneId) const { return peremptions_.value(ligneId); }
    QComboBox* ajoutProduit() const { return ajoutProduit_; }
    QLineEdit* ajoutQuantite() const { return ajoutQuantite_; }
    ChampDate* ajoutPeremption() const { return ajoutPeremption_; }
    QPushButton* action(const QString& nom) const;

Q_SIGNALS:
    void lignesChargees();
    void actionTerminee(bool succes);

private:
    // A typed expiry date that does not exist: refused at its field, its text kept.
    bool peremptionRefusee();
    void afficher();
    void executer(std::function<QString()> action, bool fermer = false);
    void terminer(std::function<ResultatBonLivraison()> action, const QString& avantAvertissement);
    void message(const QString& texte, bool erreur);

    ServiceBonsLivraison service_;
    BonLivraison bon_;
    QList<QPair<qint64, QString>> produits_;
    DroitsBonLivraison droits_;
    QList<LigneBonLivraison> lignes_;
    EtatLecture lecture_;
    bool occupe_ = false;
    QHash<qint64, QLineEdit*> livres_;
    QHash<qint64, QLineEdit*> prix_;
    QHash<qint64, ChampDate*> peremptions_;
    QList<QWidget*> retirer_;

    QStackedWidget* pile_;
    QLabel* etat_;
    QVBoxLayout* colonneLignes_;
    QWidget* ajout_ = nullptr;
    QComboBox* ajoutProduit_ = nullptr;
    QLineEdit* ajoutQuantite_ = nullptr;
    ChampDate* ajoutPeremption_ = nullptr;
    QPushButton* boutonAjouter_ = nullptr;
    QHash<QString, QPushButton*> actions_;
};
