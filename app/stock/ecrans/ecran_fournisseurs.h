#pragma once

#include "kit/composants/dialogue_saisie.h"
#include "kit/documents/tableau_export.h"
#include "stock/services/service_fournisseurs.h"

#include <QWidget>

class ChampSaisie;
class ListeStandard;
class QLineEdit;
class QPushButton;
class QTimer;

// The supplier form: name, town, contact and e-mail side by side.
class DialogueFournisseur : public DialogueSaisie {
    Q_OBJECT
public:
    DialogueFournisseur(const std::optional<Fournisseur>& fournisseur, QWidget* parent);
    const std::optional<Fournisseur>& fournisseur() const { return fournisseur_; }
    SaisieFournisseur saisie() const;

private:
    std::optional<Fournisseur> fournisseur_;
    ChampSaisie* nom_;
    ChampSaisie* commune_;
    ChampSaisie* contact_;
    ChampSaisie* email_;
};

// The page "Fournisseurs": the register searched in the database (active or
// deactivated), filtered in memory, created, edited, switched and deleted.
class EcranFournisseurs : public QWidget {
    Q_OBJECT
public:
    static constexpr int delaiRechercheMs = 300;

    explicit EcranFournisseurs(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void choisirDesactives(bool desactives);
    // The form, empty or filled with the supplier's values (returned, shown).
    DialogueFournisseur* ouvrirDialogue(const std::optional<Fournisseur>& fournisseur);
    TableauExport exporter() const;

    const QList<Fournisseur>& fournisseurs() const { return fournisseurs_; }
    ListeStandard* liste() const { return liste_; }
    QLineEdit* champRecherche() const { return recherche_; }
    QPushButton* boutonNouveau() const { return nouveau_; }

Q_SIGNALS:
    void charge();
    void dialogueOuvert(QWidget* dialogue);

private:
    void executerEtRecharger(std::function<QString()> action);
    void confirmerSuppression(const Fournisseur& f);

    ServiceFournisseurs service_;
    QList<Fournisseur> fournisseurs_;
    bool desactives_ = false;
    ListeStandard* liste_;
    QLineEdit* recherche_;
    QTimer* delai_;
    QPushButton* nouveau_;
};
