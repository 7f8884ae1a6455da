#pragma once

// The standard till: the cashier sells from the keyboard, a scanner or a
// phone, takes payment, prints the receipt, holds sales and locks the till.

#include "core/donnees/base_donnees.h"
#include "settings/services/fonctionnalites_caisse.h"
#include "till/fne/envoi_json_fne.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/complements_caisse.h"
#include "till/services/lectures_caisse.h"
#include "till/services/service_recu.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/service_tiroir_caisse.h"
#include "till/services/validation_vente_caisse.h"

#include <QKeySequence>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QGridLayout;
class StockageSecurise;
class DialogueAlerte;
class QComboBox;
class QMenu;
class QToolButton;
struct EtatCaisse;

struct OptionsEcranCaisse {
    // The workstation's store: e-invoicing settings, drawer printer, phone scanner.
    StockageSecurise* stockage = nullptr;
    OptionsImpressionBrute impression;
    // The shell's navigation to a page key; none outside the shell.
    std::function<bool(const QString&)> naviguer;
    DelaisFne delaisFne;
    int intervalleVerrouMs = 5000;
    int intervalleInactiviteMs = 15000;
    // Replaces the company's inactivity delay (tests).
    std::optional<int> delaiInactiviteMs;
    // Opens the receipt preview after checkout.
    bool apercuRecu = true;
};

class EcranCaisse : public QWidget {
    Q_OBJECT
public:
    EcranCaisse(BaseDonnees& base, OptionsEcranCaisse options = {}, QWidget* parent = nullptr);
    ~EcranCaisse() override;

    bool chargement() const { return chargement_; }
    bool occupe() const { return occupe_; }
    // A receipt is being built (after a validation, the till already free).
    bool recuEnCours() const { return recusEnCours_ > 0; }
    bool verrouillee() const { return verrouillee_; }
    const VenteOuverte& venteEnCours() const { return vente_; }
    const std::optional<SessionCaisse>& session() const { return session_; }
    double montantRecu() const;
    double remiseTotale() const;
    int nombreVentesEnAttente() const { return enAttente_; }
    // The last receipt made on this screen (checkout, preview or reprint).
    const QByteArray& dernierRecu() const { return dernierRecu_; }

    // A code from the code field, the keypad, the picker or a phone.
    void scannerCode(const QString& code);
    void encaisser(bool conserverPrix = false);
    void recharger();
    // The shell's navigation to a page key; the navigation buttons are disabled without it.
    void definirNavigation(std::function<bool(const QString&)> naviguer);
    // The header band's language menu; a choice goes through LangueInterface::changer.
    QMenu* menuLangue() const { return menuLangue_; }
    void choisirLangue(const QString& code);
    void noterActivite() { derniereActivite_ = QDateTime::currentDateTimeUtc(); }

Q_SIGNALS:
    void recharge();
    void recuPret(const QByteArray& pdf);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The till-wide shortcuts, taken before the fields' own bindings.
    QList<QKeySequence> raccourcis_;
    using Action = std::function<std::optional<QString>()>;
    void executerEtRecharger(Action action, std::function<void()> apres = {});
    // An action that may hand back the state read in its own transaction: then no reload follows it.
    using ActionEtat = std::function<std::optional<QString>(std::optional<EtatCaisse>& etat)>;
    void executerEtMontrer(ActionEtat action, std::function<void()> apres = {});
    bool aLeDroit(const QString& droit) const;
    bool exigerDroit(const QString& droit);
    bool exigerVenteEnCours();
    void message(const QString& texte, bool erreur = false);

    void prendre(const EtatCaisse& d);
    void construire();
    void reconstruire();
    QWidget* construireVueCaisse();
    void appliquer();
    void construireBarreOutils();
    void remplirPanier();
    // The table shows the sale's lines, in their order.
    bool panierAffiche() const;
    void majPaiement();

    void choisirMode(const QString& mode);
    void ouvrirPaiementElectronique();
    void choisirClient();
    void reinitialiserPaiement();
    void touche(const QString& t);
    void choisirUniteVente(const QString& code, const QList<OptionUniteVente>& unites, const QList<GroupeComplements>& groupes,
                           const QString& libelle);
    void choisirComplements(const QString& code, std::optional<qint64> unite, const QList<GroupeComplements>& groupes,
                            const QString& libelle);
    // The credit sale's customer, none otherwise.
    std::optional<qint64> clientDeLaVente() const;
    void ajouterProduit(const QString& code, const QList<qint64>& complements, std::optional<qint64> unite);
    void abandonnerAjout();
    void modifierQuantite(qint64 ligneId, const QString& texte);
    void supprimerLigne(qint64 ligneId);
    void rechercherProduit();
    void appliquerCodePromo();
    void mettreEnAttente();
    void negocier(qint64 ligneId);
    void actualiserTarifs();
    void changerContexte(int index);
    void changerServeur(int index);
    void epingler(bool estContexte, bool epingle);
    void creerPrecommande();
    void recupererPrecommande();
    void afficherDernieresVentes();
    void ouvrirVentesEnAttente();
    void annulerVenteEnCours();
    void apercuVenteEnCours();
    void ouvrirApercuRecu(const QString& titre, const QString& nom, const QByteArray& pdf, const std::optional<DonneesRecu>& donnees);
    void afficherRecu(qint64 venteId, bool original);
    void ouvrirTiroir();
    void ouvrirCalculatrice();
    void naviguer(const QString& cle);

    void initialiserVerrou();
    void rafraichirVerrou();
    void verifierInactivite();
    void verrouillerManuellement();
    void afficherDialogueDeverrouillage();

    void demarrerScannerDistant();
    void codeTelephone(const QString& code);
    void viderFileTelephone();

    BaseDonnees& base_;
    OptionsEcranCaisse options_;
    ServicePanierCaisse panier_;

    bool chargement_ = true;
    bool occupe_ = false;
    int recusEnCours_ = 0;
    bool rechargeEnCours_ = false;
    std::optional<SessionCaisse> session_;
    VenteOuverte vente_;
    FonctionnalitesCaisse fonctionnalites_;
    int enAttente_ = 0;
    QString codeDevise_ = QStringLiteral("FCFA");
    QString modePaiement_ = QStringLiteral("espece");
    QList<LignePaiement> paiementsElectroniques_;
    std::optional<ClientCaisse> clientCredit_;
    QList<ChoixIdLibelle> contextes_;
    QList<ChoixIdLibelle> serveurs_;
    std::optional<qint64> contexteVenteId_;
    std::optional<qint64> serveurId_;
    bool precommandeActive_ = false;
    QComboBox* choixContexte_ = nullptr;
    QComboBox* choixServeur_ = nullptr;
    QPushButton* epingleContexte_ = nullptr;
    QPushButton* epingleServeur_ = nullptr;
    bool contexteEpingle_ = false;
    bool serveurEpingle_ = false;
    QPushButton* actualiserTarifs_ = nullptr;
    QByteArray dernierRecu_;

    QDateTime derniereActivite_;
    int delaiInactiviteMs_ = 30 * 60000;
    bool verrouillee_ = false;
    QPointer<DialogueAlerte> dialogueVerrou_;
    QTimer* minuterieVerrou_ = nullptr;
    QTimer* minuterieInactivite_ = nullptr;
    QTimer* horloge_ = nullptr;
    QStringList fileTelephone_; // phone and picker codes that came while busy, added once free
    QMetaObject::Connection abonnementScanner_;

    QStackedWidget* pile_ = nullptr;
    QWidget* vueCaisse_ = nullptr;
    QLineEdit* champCode_ = nullptr;
    QLineEdit* champEspeces_ = nullptr;
    QLineEdit* champActif_ = nullptr;
    QTableWidget* tablePanier_ = nullptr;
    QLabel* netAPayer_ = nullptr;
    QLabel* monnaie_ = nullptr;
    QLabel* remise_ = nullptr;
    QLabel* resumePaiement_ = nullptr;
    QLabel* dateHeure_ = nullptr;
    QLabel* nomCaissier_ = nullptr;
    QPushButton* boutonValider_ = nullptr;
    QLabel* devise_ = nullptr;
    QToolButton* langue_ = nullptr;
    QMenu* menuLangue_ = nullptr;
    QList<QPushButton*> boutonsModes_;
    QGridLayout* grilleOutils_ = nullptr;
    QList<QWidget*> controlesAction_;
    bool remplissage_ = false;
};
