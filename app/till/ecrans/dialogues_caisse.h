#pragma once

// The till's small dialogs. Each deletes itself when closed; lists load off
// the UI thread.

#include "kit/composants/dialogue_alerte.h"
#include "till/services/lectures_caisse.h"
#include "till/services/complements_caisse.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <QHash>
#include <functional>
#include <optional>

#include <QList>

class BaseDonnees;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// "Par nom de produit": products ticked across searches by label or barcode; their barcodes in tick order.
class DialogueRechercheProduit : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueRechercheProduit(BaseDonnees& base, QWidget* parent);
    QLineEdit* champ() const { return champ_; }
    QListWidget* liste() const { return liste_; }
    const QStringList& selection() const { return selection_; }
Q_SIGNALS:
    void produitsChoisis(const QStringList& codesBarres);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    void chercher();
    void afficher();
    void ajouterCourant();
    BaseDonnees& base_;
    QLineEdit* champ_;
    QLabel* erreur_;
    QLabel* compteur_;
    QListWidget* liste_;
    QPushButton* toutSelectionner_;
    QPushButton* toutDeselectionner_;
    QPushButton* ajouter_;
    QList<ProduitTrouveCaisse> resultats_;
    QString raisonVide_; // why the last search found nothing
    QStringList selection_;
    int requete_ = 0;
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
    DialogueVentesEnAttente(BaseDonnees& base, ServicePanierCaisse& panier, bool peutReprendre, bool peutSupprimer,
                            const QString& codeDevise, QWidget* parent);
    void recharger();
    const QList<VenteEnAttente>& ventes() const { return ventes_; }
    bool occupe() const { return occupe_; }
Q_SIGNALS:
    void charge();

private:
    void afficher();
    void afficherMessage(const QString& texte, bool erreur);
    // One action at a time; the list is read again after it, except after a
    // sale taken back, which closes the dialog.
    void executer(std::function<QString()> action, bool reprise);
    BaseDonnees& base_;
    ServicePanierCaisse& panier_;
    bool peutReprendre_, peutSupprimer_;
    QString codeDevise_;
    QVBoxLayout* lignes_ = nullptr;
    QPushButton* toutSupprimer_ = nullptr;
    QList<VenteEnAttente> ventes_;
    bool chargement_ = true;
    bool occupe_ = false;
};

// Electronic payments: one amount field per means, with what is left to pay in cash.
class DialoguePaiementElectronique : public DialogueAlerte {
    Q_OBJECT
public:
    DialoguePaiementElectronique(const QList<MoyenPaiementCaisse>& moyens, double total,
                                 const QList<LignePaiement>& paiementsActuels, QWidget* parent);
    // Reads the active means itself, with no current payment; every means has its field, so the flag is not used.
    DialoguePaiementElectronique(BaseDonnees& base, double total, bool multiple, QWidget* parent);

    // Blanks removed and "," read as "."; unreadable counts 0.
    static double lireMontant(const QString& texte);
    QLineEdit* champMontant(const QString& moyen) const;
    double totalElectronique() const;
    double resteEspeces() const;
    // One line per means whose amount is above 0, in the means' order.
    QList<LignePaiement> paiements() const;
Q_SIGNALS:
    void paiementsChoisis(const QList<LignePaiement>& paiements);

private:
    DialoguePaiementElectronique(std::nullptr_t, double total, QWidget* parent);
    void remplir(const QList<MoyenPaiementCaisse>& moyens, const QList<LignePaiement>& actuels);
    void majTotaux();
    double total_;
    QWidget* corps_;
    QList<std::pair<QString, QLineEdit*>> champsMontant_;
    QLabel* totalPaye_ = nullptr;
    QLabel* reste_ = nullptr;
    QPushButton* valider_;
};

// Opens the electronic payment dialog; `fin` gets the amounts entered, or none when cancelled.
void choisirPaiementsElectroniques(QWidget* parent, const QList<LignePaiement>& paiementsActuels,
                                   const QList<MoyenPaiementCaisse>& moyens, double total,
                                   std::function<void(std::optional<QList<LignePaiement>>)> fin);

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

// A cart line's new unit price ("unitaire") or new line total ("total"),
// among the allowed modes.
class DialogueNegociation : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueNegociation(const LignePanier& ligne, const QString& codeDevise, bool unitaire, bool total, QWidget* parent);
Q_SIGNALS:
    void prixChoisi(const QString& mode, double prix);
};

// The seller's last sales of the open session on a type of till ("caisse",
// "resto"), each reprinted as a duplicate.
class DialogueDernieresVentes : public DialogueAlerte {
    Q_OBJECT
public:
    // The logged-in seller's last sales.
    DialogueDernieresVentes(BaseDonnees& base, QWidget* parent, const QString& typeCaisse = QStringLiteral("caisse"));
    QListWidget* liste() const { return liste_; }
Q_SIGNALS:
    void reimprimer(qint64 venteId);

private:
    QListWidget* liste_;
};

// The pocket calculator's state: keys applied left to right, no precedence.
class CalculatriceCaisse {
public:
    // "C", "⌫", "0"-"9", "00", ".", "+", "-", "×", "÷", "=".
    void appuyer(const QString& touche);
    const QString& affichage() const { return affichage_; }
    const QString& expression() const { return expression_; }
    // "Erreur" for no number; whole values without decimals; else the shortest text, 10 decimals at most.
    static QString texteNombre(double valeur);

private:
    void chiffre(const QString& c);
    QString affichage_ = QStringLiteral("0");
    std::optional<double> accumulateur_;
    std::optional<QString> operateur_;
    bool nouvelleSaisie_ = false;
    QString expression_;
};

class DialogueCalculatrice : public DialogueAlerte {
    Q_OBJECT
public:
    explicit DialogueCalculatrice(QWidget* parent);
    const CalculatriceCaisse& etat() const { return etat_; }
    void appuyer(const QString& touche);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    CalculatriceCaisse etat_;
    QLabel* expression_;
    QLabel* affichage_;
};

// The sale unit of a product with several; `uniteChoisie` with its id.
class DialogueChoixUnite : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueChoixUnite(const QList<OptionUniteVente>& unites, QWidget* parent);
    QListWidget* liste() const { return liste_; }
Q_SIGNALS:
    void uniteChoisie(qint64 id);

private:
    QListWidget* liste_;
};

// The complements of a product entering the cart; "Ajouter" only while every group rule holds.
class DialogueComplements : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueComplements(const QString& libelleProduit, const QList<GroupeComplements>& groupes, QWidget* parent);
    // Ids in the order they were ticked.
    const QList<qint64>& selection() const { return selection_; }
    QString message() const;
    QCheckBox* caseComplement(qint64 id) const;
    QPushButton* boutonAjouter() const { return ajouter_; }
Q_SIGNALS:
    void complementsChoisis(const QList<qint64>& ids);

private:
    void basculer(const GroupeComplements& groupe, qint64 id, bool coche);
    QList<GroupeComplements> groupes_;
    QList<qint64> selection_;
    QHash<qint64, QCheckBox*> cases_;
    QLabel* message_;
    QPushButton* ajouter_;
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

// The locked till's dialog over `ecran`, for the logged-in user: the typed password goes to
// `deverrouiller` off the UI thread; the dialog closes once it succeeds and shows the refusal
// otherwise. The caller connects `finished` and opens it.
DialogueMotDePasse* dialogueDeverrouillage(QWidget* ecran, std::function<void(const QString& motDePasse)> deverrouiller);

