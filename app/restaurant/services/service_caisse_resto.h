#pragma once

// The restaurant till: each waiter's current order on a table or to take away,
// its lines, the kitchen batches and statuses.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"
#include "till/services/moteur_prix.h"
#include "till/services/precommandes_caisse.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

struct LigneCommandeResto {
    qint64 id = 0;
    std::optional<qint64> produitId;
    QString libelle;
    double quantite = 0;
    double prixUnitaire = 0;
    double total = 0;
    bool envoyeeCuisine = false;
    bool servie = false;
};

struct CommandeResto {
    qint64 id = 0;
    QString numvente;
    double total = 0;
    std::optional<qint64> tableId;
    std::optional<QString> numeroTable;
    std::optional<qint64> serveurId;
    std::optional<QString> statutCuisine;
    std::optional<qint64> couverts;
    QList<LigneCommandeResto> lignes; // newest first
};

struct LigneTicketCuisine {
    QString libelle;
    qint64 quantite = 0;
};

// What the kitchen ticket prints.
struct TicketCuisine {
    QString numero;
    QString heure;
    QList<LigneTicketCuisine> lignes;
    bool annulation = false;
    std::optional<qint64> numeroLot;
    std::optional<QString> numeroTable;
    std::optional<QString> nomTable;
    std::optional<QString> client;
    std::optional<QString> note;
};

struct ResultatEnvoiCuisine {
    std::optional<qint64> numeroLot;
    bool ajout = false;
    QList<QPair<QString, double>> articles;
    std::optional<TicketCuisine> ticket;
};

struct EvenementCommande {
    QString date;
    QString libelle;
    std::optional<QString> utilisateur;
    int rang = 0;
};

struct OptionsAjoutResto {
    QList<qint64> complementIds;
    bool appliquerServeur = false;
    std::optional<qint64> serveurId;
    int quantite = 1;
};

struct TableResto {
    qint64 id = 0;
    QString numeroTable;
    std::optional<QString> nom;
    QString statut;
};

struct CommandeEnAttenteResto {
    qint64 id = 0;
    std::optional<QString> numeroTable;
    double total = 0;
    qint64 nombreArticles = 0;
    QString heure;
};

struct ProduitResto {
    qint64 id = 0;
    QString libelle;
    double prix = 0;
    QString typeProduit;
    QString categorie;
    bool operator==(const ProduitResto&) const = default;
};

struct SessionResto {
    qint64 id = 0;
    QString numero;
    bool verrouillee = false;
};

// What the till shows of the waiter's work; empty but for the session when none is open.
struct EtatCaisseResto {
    std::optional<SessionResto> session;
    CommandeResto commande;
    QPair<double, double> sousTotaux;
    QList<TableResto> tables;
    QList<CommandeEnAttenteResto> enAttente;
    // The user's kept waiter: (flag, waiter id).
    QPair<bool, std::optional<qint64>> serveurGarde;
    // Customer table orders waiting ('en_attente'), over all tables.
    qint64 commandesClientsEnAttente = 0;
};

struct ResultatAnnulationLigne {
    bool dejaEnCuisine = false;
    bool panierVide = false;
};

// "HH:MM" now.
QString heureCourante();

// The acting waiter is the logged-in user: each public function takes him from the session.
class ServiceCaisseResto {
public:
    explicit ServiceCaisseResto(BaseDonnees& base) : base_(base) {}

    // The user's open, confirmed 'resto' session.
    std::optional<SessionResto> sessionOuverte();
    QList<ProduitResto> listerProduits(const QString& recherche = {});
    // (amount before tax, tax) of the order's open lines, each rounded to 2 decimals.
    QPair<double, double> sousTotaux(qint64 venteId);
    CommandeResto commandeCourante();
    // All of EtatCaisseResto in one message (listerProduits, the longest read, can go beside it).
    EtatCaisseResto lireEtat();
    // With `etat`, lireEtat's reads go in the addition's last message, just before its COMMIT.
    QString ajouterProduit(qint64 produitId, std::optional<qint64> tableId, const OptionsAjoutResto& options = {},
                           EtatCaisseResto* etat = nullptr);
    QString changerQuantiteLigne(qint64 ligneId, double quantite);
    QString reprendreCommande(qint64 venteId);
    QString supprimerCommandeEnAttente(qint64 venteId);
    QPair<bool, std::optional<qint64>> lireServeurParDefaut();
    // `serveurId` is the waiter chosen for the order.
    void definirServeur(std::optional<qint64> serveurId, std::optional<bool> garder);

    ResultatAnnulationLigne annulerLigne(const QString& detail, qint64 ligneId, qint64 motifId);
    TicketCuisine ticketAnnulationLigne(qint64 ligneId);
    void marquerLigneServie(qint64 ligneId);

    ResultatEnvoiCuisine envoyerEnCuisine();
    void marquerPrete(qint64 venteId);
    void marquerServie(qint64 venteId);
    void marquerAEncaisser(qint64 venteId);
    QList<EvenementCommande> historiqueCommande(qint64 venteId);

    QList<TableResto> listerTables();
    QList<CommandeEnAttenteResto> listerCommandesEnAttente();
    qint64 selectionnerTable(qint64 tableId);
    // mode 'changer' or 'nouvelle_commande'.
    QString changerTable(qint64 tableId, const QString& mode);
    QString passerSurPlace(qint64 tableId);
    void nouvelleCommandeAEmporter();
    QString libererTable(qint64 tableId);
    void fusionnerTables(qint64 principaleId, const QList<qint64>& ids);
    void separerTables(qint64 principaleId);
    // `nouveauProprietaire` is the waiter the order goes to.
    void transfererCommande(qint64 venteId, qint64 nouveauProprietaire);
    QString mettreEnAttente(qint64 venteId);
    void supprimerCommande();

    // Pre-orders: the code and the whole-number amount.
    QPair<QString, qint64> creerPrecommande();
    std::optional<QList<ArticlePrecommande>> articlesPrecommande(const QString& code);
    qint64 recupererPrecommande(const QString& code);

    static void verifierTableDisponible(ConnexionTransaction& cx, qint64 tableId, const UtilisateurActuel& acteur,
                                        bool refuserOccupee = false);
    static void verifierReservationTable(ConnexionTransaction& cx, qint64 tableId);

    // Helpers of every restaurant-till transaction, on its connection; `acteur` is what the door returned.
    static qint64 exigerSession(ConnexionTransaction& cx, const UtilisateurActuel& acteur);
    // lu: the sale's verrouille_par, verrouille_le, name (of that user) and age, when the caller read them under its lock.
    static void verrouillerVente(ConnexionTransaction& cx, qint64 venteId, const UtilisateurActuel& acteur, const Ligne* lu = nullptr);
    // verrouillerVente's refusal alone, on the row it reads, for a caller that writes the lock in its own statement.
    static void refuserSiVerrouilleeParAutre(ConnexionTransaction& cx, const Ligne& v, const UtilisateurActuel& acteur);
    static qint64 ouvrirSessionTable(ConnexionTransaction& cx, qint64 tableId, const UtilisateurActuel& acteur);
    static QString numeroVente(ConnexionTransaction& cx);
    static void purgerVentesVides(ConnexionTransaction& cx, const UtilisateurActuel& acteur);
    // An empty order as purgerVentesVides drops it: its table freed, its lines abandoned. v: its id and table_id.
    static void supprimerVenteVide(ConnexionTransaction& cx, const Ligne& v);
    static void abandonnerLignes(ConnexionTransaction& cx, qint64 venteId);
    // An order whose lines were abandoned, deleted with its promotion applications; kept in the bin (deleted_at) when
    // another row still names it (a cancelled kitchen line, a kitchen ticket).
    static void supprimerVenteOuverte(ConnexionTransaction& cx, qint64 venteId);
    static void recalculerTotal(ConnexionTransaction& cx, qint64 venteId);
    static void appliquerPromotions(ConnexionTransaction& cx, qint64 venteId, const UtilisateurActuel& acteur);
    static double sommeComplements(ConnexionTransaction& cx, qint64 ligneId);
    static void enregistrerResolution(ConnexionTransaction& cx, qint64 ligneId, const std::optional<ResolutionPrix>& r);
    static std::optional<qint64> contexteVente(ConnexionTransaction& cx, bool surPlace);
    static std::optional<qint64> premierMagasin(ConnexionTransaction& cx);
    // Locks the table and refuses it when another waiter has an order on it.
    static void reserverTable(ConnexionTransaction& cx, qint64 tableId, const UtilisateurActuel& acteur);
    // The order row (id, table_id, statut_cuisine), locked; "Vente introuvable." otherwise.
    static Ligne verrouillerVenteResto(ConnexionTransaction& cx, qint64 venteId);
    static void ecrireStatutCuisine(ConnexionTransaction& cx, qint64 venteId, const QString& statut);

private:
    static qint64 creerCommande(ConnexionTransaction& cx, const UtilisateurActuel& acteur, qint64 sessionId,
                                std::optional<qint64> tableId, std::optional<qint64> tableSessionId);
    // `lectures` go last before the COMMIT; their results in `etatLu`.
    QString ajouterDansTransaction(ConnexionTransaction& cx, qint64 produitId, std::optional<qint64> tableId,
                                   const UtilisateurActuel& acteur, const OptionsAjoutResto& options,
                                   const QList<std::pair<QString, QVariantMap>>& lectures, QList<ResultatRequete>& etatLu);
    BaseDonnees& base_;
};
