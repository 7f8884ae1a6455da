#pragma once

#include "restaurant/services/service_caisse_resto.h"
#include "restaurant/services/service_encaissement_resto.h"
#include "settings/ecrans/onglet_parametres.h"
#include "till/fne/service_fne.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

class DialogueAlerte;
class QGridLayout;
class QLineEdit;
class QMenu;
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
};

// The page "resto": the waiter's till by table, from his session to the payment.
class EcranCaisseResto : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranCaisseResto(BaseDonnees& base = BaseDonnees::instance(), OptionsEcranCaisseResto options = {},
                              QWidget* parent = nullptr);

    struct Donnees {
        std::optional<SessionResto> session;
        CommandeResto commande;
        QPair<double, double> sousTotaux;
        QList<TableResto> tables;
        QList<ProduitResto> produits;
        QList<CommandeEnAttenteResto> enAttente;
    };
    const Donnees& donnees() const { return donnees_; }
    std::optional<qint64> tableChoisie() const { return tableChoisie_; }

    // The actions of the screen, each run through the action runner.
    void ouvrirSession(const QString& fond);
    void fermerSession(const QString& montant);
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
    QMenu* menuActions();

    // Dialogs, public for the tests.
    void ouvrirTables();
    void ouvrirCommandesEnAttente();
    void demanderFusion(const TableResto& principale);
    void demanderModeChangementTable(const TableResto& table);
    void demanderTransfert();
    void ouvrirPaiement();
    void demanderAnnulation(const LigneCommandeResto& ligne);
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
    QWidget* construirePorte();
    QWidget* construireGrille();
    QWidget* construirePanneau();
    void executer(std::function<QString()> action);
    void montrerTicket(const TicketCuisine& ticket);
    qint64 utilisateur() const;

    BaseDonnees& base_;
    OptionsEcranCaisseResto options_;
    ServiceCaisseResto service_;
    Donnees donnees_;
    std::optional<qint64> tableChoisie_;
    QString recherche_;
    bool occupe_ = false;
    QTimer* rafraichissement_ = nullptr;
    QPointer<QWidget> grille_;
    // Lock guard.
    void afficherDialogueDeverrouillage();
    void verifierInactivite();
    bool verrouillee_ = false;
    QPointer<QDialog> dialogueVerrou_;
    QDateTime derniereActivite_ = QDateTime::currentDateTimeUtc();
    int delaiInactiviteMs_ = 30 * 60000;
};
