#pragma once

#include "restaurant/services/service_caisse_resto.h"
#include "restaurant/services/service_encaissement_resto.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/fonctionnalites_caisse.h"
#include "till/fne/service_fne.h"
#include "till/services/service_panier_caisse.h"

#include <QDateTime>
#include <QHash>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class DialogueAlerte;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QMenu;
class DialogueAlerte;
class QTimer;
class StockageSecurise;

struct OptionsEcranCaisseResto {
    // The workstation's store for the e-invoicing settings.
    StockageSecurise* stockage = nullptr;
    DelaisFne delaisFne;
    // Opens the receipt and kitchen-ticket previews.
    bool apercus = true;
    int intervalleRafraichissementMs = 15000;
    int intervalleVerrouMs = 5000;
    int intervalleInactiviteMs = 15000;
    // Replaces the company's inactivity delay (tests).
    std::optional<int> delaiInactiviteMs;
    // The pre-order settings form (the settings module's own, handed over by
    // the shell); without it the menu entry stays off.
    std::function<QWidget*(BaseDonnees&)> formulairePrecommandes;
};

// The page "resto": the waiter's till by table, from his session to the payment.
class EcranCaisseResto : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranCaisseResto(BaseDonnees& base = BaseDonnees::instance(), OptionsEcranCaisseResto options = {},
                              QWidget* parent = nullptr);

    // The till's own reads, with its dishes, the waiters and the till's switches.
    struct Donnees : EtatCaisseResto {
        QList<ProduitResto> produits;
        QList<ChoixIdLibelle> serveurs;
        FonctionnalitesCaisse fonctionnalites;
    };
    // Everything one reload reads (worker thread; also what the benchmark times).
    static Donnees lire(BaseDonnees& base);
    const Donnees& donnees() const { return donnees_; }
    std::optional<qint64> tableChoisie() const { return tableChoisie_; }
    std::optional<qint64> serveurChoisi() const { return serveurChoisi_; }
    bool garderServeur() const { return garderServeur_; }

    // The actions of the screen, each run through the action runner.
    void ouvrirSession();
    void ouvrirFermetureSession();
    void choisirTable(const TableResto& table);
    void ajouterProduit(qint64 produitId, const QList<qint64>& complements = {});
    void ajouterDepuisGrille(const ProduitResto& produit);
    void changerQuantite(const LigneCommandeResto& ligne, int sens);
    void annulerLigne(const LigneCommandeResto& ligne, qint64 motifId, const QString& detail);
    void marquerLigneServie(const LigneCommandeResto& ligne);
    void envoyerEnCuisine();
    void changerStatutCuisine(const QString& cle);
    void encaisser(const SaisieEncaissementResto& saisie);
    void executerMenu(const QString& cle);
    // The actions menu: one button per entry, named by its key; answers the chosen key in the property "cle".
    DialogueAlerte* construireMenuActions();
    void ouvrirMenuActions();
    // A table of the last loaded list, then `choix` with it; closing the dialog runs nothing.
    void demanderTable(const QString& titre, std::optional<qint64> exclure, bool libresSeulement,
                       std::function<void(const TableResto&)> choix);
    // Waiter picker: neither goes through the action runner.
    void choisirServeur(std::optional<qint64> serveurId);
    void basculerServeurActif();

    // Dialogs, public for the tests.
    void ouvrirTables();
    void ouvrirCommandesEnAttente();
    void demanderFusion(const TableResto& principale);
    void demanderModeChangementTable(const TableResto& table);
    void demanderTransfert();
    void ouvrirPaiement();
    void demanderAnnulation(const LigneCommandeResto& ligne);
    void afficherComposition(qint64 produitId, const QString& nom);
    void ouvrirCommandesClients();
    void afficherDernieresVentes();
    void ouvrirParametresPrecommande();
    void verrouillerManuellement();
    void rafraichirVerrou();
    bool verrouillee() const { return verrouillee_; }

Q_SIGNALS:
    void ticketCuisinePret(const QByteArray& pdf);
    void recuPret(const QByteArray& pdf);

protected:
    QWidget* construireContenu() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The float typed on the door page, until a session opens.
    QWidget* construirePorte();
    // The top bar, kept while what it shows is the same.
    QWidget* construireBarre();
    QWidget* construireGrille();
    QWidget* construirePanneau();
    // Puts `nouvelle` where `partie` is in the page, the old one deleted.
    void remplacer(QPointer<QWidget>& partie, QWidget* nouvelle);
    QWidget* construireRangeeServeur();
    void enregistrerServeur(std::optional<bool> garder);
    void reimprimer(qint64 venteId);
    // Runs `action` off the UI thread; once it succeeded, `ensuite` (UI thread)
    // shows what it left, then its message and the reload.
    void executer(std::function<QString()> action, std::function<void()> ensuite = {});
    void montrerTicket(const TicketCuisine& ticket);
    // Takes a load's data (UI thread).
    void prendre(Donnees d);
    // Shows what an action read after it, as a reload would, then its message.
    void montrerApresAction(Donnees d, const QString& message);
    qint64 utilisateur() const;

    BaseDonnees& base_;
    OptionsEcranCaisseResto options_;
    ServiceCaisseResto service_;
    Donnees donnees_;
    std::optional<qint64> tableChoisie_;
    std::optional<qint64> serveurChoisi_;
    bool garderServeur_ = false;
    QString recherche_;
    bool occupe_ = false;
    QTimer* rafraichissement_ = nullptr;
    QPointer<QWidget> grille_;
    // The product grid as last built, and what it showed.
    QPointer<QWidget> cadreGrille_;
    QStringList cleGrille_;
    QList<ProduitResto> produitsGrille_;
    // The page shown and its parts, replaced one by one when their data changed.
    QPointer<QWidget> page_;
    QPointer<QWidget> barre_;
    QStringList cleBarre_;
    QPointer<QWidget> cadreAffiche_;
    QPointer<QWidget> panneau_;
    // The order panel's widgets that a load updates; its lines by what they show.
    struct PanneauCommande {
        QPointer<QWidget> cadre;
        QString langue;
        QLabel* entete = nullptr;
        QVBoxLayout* serveur = nullptr;
        QPointer<QWidget> rangee;
        QLabel* vide = nullptr;
        QScrollArea* zone = nullptr;
        QVBoxLayout* lignes = nullptr;
        QHash<QString, QWidget*> lignesParCle;
        QLabel* ht = nullptr;
        QLabel* tva = nullptr;
        QLabel* total = nullptr;
        QPushButton* cuisine = nullptr;
        QPushButton* actions = nullptr;
        QPushButton* payer = nullptr;
    };
    void afficherLignes(PanneauCommande& p);
    QWidget* construireLigne(const LigneCommandeResto& ligne);
    PanneauCommande panneauCommande_;
    // The waiter row as last built, and what it showed.
    QPointer<QWidget> rangeeServeur_;
    QStringList cleServeur_;
    // Lock guard.
    void afficherDialogueDeverrouillage();
    void verifierInactivite();
    bool verrouillee_ = false;
    QPointer<QDialog> dialogueVerrou_;
    QDateTime derniereActivite_ = QDateTime::currentDateTimeUtc();
    int delaiInactiviteMs_ = 30 * 60000;
};
