#pragma once

// The till's small dialogs. Each deletes itself when closed; lists load off
// the UI thread.

#include "kit/composants/dialogue_alerte.h"
#include "till/services/lectures_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <QList>

class BaseDonnees;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Par nom de produit": a search by label or barcode; the chosen product's barcode.
class DialogueRechercheProduit : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueRechercheProduit(BaseDonnees& base, QWidget* parent);
    QLineEdit* champ() const { return champ_; }
    QListWidget* liste() const { return liste_; }
Q_SIGNALS:
    void produitChoisi(const QString& codeBarre);

private:
    void chercher();
    void choisir();
    BaseDonnees& base_;
    QLineEdit* champ_;
    QListWidget* liste_;
};

// The promo code, above the list of active promotions when `base` is given.
class DialogueCodePromo : public DialogueAlerte {
    Q_OBJECT
public:
    explicit DialogueCodePromo(QWidget* parent, BaseDonnees* base = nullptr);
    QLineEdit* champ() const { return champ_; }
Q_SIGNALS:
    void codeSaisi(const QString& code);

private:
    QLineEdit* champ_;
};

// The seller's held sales: resume ("Reprendre", right ventes.reprendre) or delete.
class DialogueVentesEnAttente : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueVentesEnAttente(BaseDonnees& base, qint64 userId, bool peutReprendre, bool peutSupprimer, QWidget* parent);
    QListWidget* liste() const { return liste_; }
Q_SIGNALS:
    void reprendre(qint64 venteId);
    void supprimer(qint64 venteId);
    void charge();

private:
    QListWidget* liste_;
};

// Electronic payments: one or more means with their amounts.
class DialoguePaiementElectronique : public DialogueAlerte {
    Q_OBJECT
public:
    DialoguePaiementElectronique(BaseDonnees& base, double total, bool multiple, QWidget* parent);
Q_SIGNALS:
    void paiementsChoisis(const QList<LignePaiement>& paiements);

private:
    QList<LignePaiement> paiements_;
};

class DialogueChoixClient : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueChoixClient(BaseDonnees& base, QWidget* parent);
Q_SIGNALS:
    void clientChoisi(const ClientCaisse& client);

private:
    QList<ClientCaisse> clients_;
};

class DialoguePrixModifies : public DialogueAlerte {
    Q_OBJECT
public:
    DialoguePrixModifies(const QList<PrixModifie>& lignes, const QString& codeDevise, QWidget* parent);
Q_SIGNALS:
    void conserver();
    void actualiser();
};

// A cart line's new unit price ("unitaire") or new line total ("total").
class DialogueNegociation : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueNegociation(bool unitaire, bool total, QWidget* parent);
Q_SIGNALS:
    void prixChoisi(const QString& mode, double prix);
};

// The seller's last sales of the open session, each reprinted as a duplicate.
class DialogueDernieresVentes : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueDernieresVentes(BaseDonnees& base, qint64 userId, QWidget* parent);
    QListWidget* liste() const { return liste_; }
Q_SIGNALS:
    void reimprimer(qint64 venteId);

private:
    QListWidget* liste_;
};

class DialogueCalculatrice : public DialogueAlerte {
    Q_OBJECT
public:
    explicit DialogueCalculatrice(QWidget* parent);
    // "+ - * / ( )" over decimals; none when the expression does not read.
    static std::optional<double> evaluer(const QString& expression);

private:
    QLineEdit* champ_;
    QLabel* resultat_;
};

// A password entry. `bloquant`: neither Escape nor closing the window leaves
// it; only accept() after the property "libre" is set.
class DialogueMotDePasse : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueMotDePasse(const QString& titre, const QString& action, bool bloquant, QWidget* parent);
    void definirTexte(const QString& texte);
    void definirErreur(const QString& texte);
    void definirOccupe(bool occupe);
    bool occupe() const { return occupe_; }
    QLineEdit* champ() const { return champ_; }
    QLabel* erreur() const { return erreur_; }
    void reject() override;
    void accept() override;
Q_SIGNALS:
    void valide(const QString& motDePasse);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool bloquant_;
    bool occupe_ = false;
    QLabel* texte_;
    QLineEdit* champ_;
    QLabel* erreur_;
    QPushButton* bouton_;
};
