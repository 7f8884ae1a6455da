#pragma once

// The general treasury: counters, safes, the central cash and bank accounts,
// their balances, counter sessions, manual operations, transfers and movement
// categories. Every operation acts for the logged-in user and checks his
// rights itself; every balance change is paired with its movement and audit row.

#include "core/session/utilisateur_connecte.h"
#include "treasury/services/outils_tresorerie.h"

#include <QList>
#include <QPair>
#include <optional>

struct UtilisateurConnecte;

// Refuses unless the user is a manager, the counter is not reserved, or he is its responsible.
void verifierResponsableGuichet(const Guichet& guichet, const UtilisateurActuel& utilisateur, bool estGestionnaire);

// Balance primitives on the caller's transaction (Nothing here commits).
qint64 crediterPorteur(ConnexionTransaction& cx, const PorteurTresorerie& p, const QString& type, const QString& motif,
                       const UtilisateurActuel& auteur, double montant);
qint64 debiterPorteur(ConnexionTransaction& cx, const PorteurTresorerie& p, const QString& type, const QString& motif,
                      const UtilisateurActuel& auteur, double montant);
qint64 ecrireMouvementPorteur(ConnexionTransaction& cx, const PorteurTresorerie& p, const QString& motif,
                              const QString& sens, const QString& type, double montant, const UtilisateurActuel& auteur,
                              std::optional<qint64> categorieId = std::nullopt,
                              std::optional<QString> piece = std::nullopt,
                              std::optional<qint64> sessionVenteId = std::nullopt);
// Debit of the source, then credit of the destination; (debit id, credit id).
QPair<qint64, qint64> deplacerFonds(ConnexionTransaction& cx, const PorteurTresorerie& source,
                                    const PorteurTresorerie& destination, const QString& type, const QString& motif,
                                    double montant, const UtilisateurActuel& auteur);
// Locks the holder row; "<kind> introuvable." when it is missing.
void verrouillerPorteur(ConnexionTransaction& cx, const PorteurTresorerie& p);

class ServiceTresorerie {
public:
    explicit ServiceTresorerie(BaseDonnees& base) : base_(base) {}

    // Movements and validators.
    QPair<QList<LigneMouvementTresorerie>, qint64> listerMouvementsPorteur(const PorteurTresorerie& p);
    // Whether the logged-in user, as the database has him now, validates this safe's points.
    bool estValidateurCoffre(qint64 coffreId);
    double soldeRecalculePorteur(const PorteurTresorerie& p);
    // The stored and the recomputed balance read together; `ecart` when they differ by a cent or more.
    struct SoldesPorteur {
        double enregistre = 0;
        double recalcule = 0;
        bool ecart = false;
    };
    SoldesPorteur comparerSoldes(const PorteurTresorerie& p);
    QString annulerMouvement(qint64 mouvementId, const QString& motif);

    // Counters and their sessions.
    QList<Guichet> listerGuichets(std::optional<qint64> coffreId = std::nullopt);
    Guichet chargerGuichet(qint64 guichetId);
    // The counters the logged-in user sees in "Mon guichet".
    QList<Guichet> chargerMesGuichets();
    QList<SessionGuichet> listerSessionsGuichet(qint64 guichetId);
    QList<SessionGuichet> listerPointsEnAttenteCoffre(qint64 coffreId);
    QString ouvrirSessionGuichet(qint64 guichetId, const QString& motif, const QString& compte);
    PointGuichet calculerPointGuichet(qint64 guichetId, const QString& compte);
    QString soumettrePointGuichet(qint64 guichetId, const QString& motif, const QString& retour, const QString& compte);
    QString validerPointGuichet(qint64 sessionId);
    QString rejeterPointGuichet(qint64 sessionId, const QString& motif);
    QString fermerGuichetSansSession(qint64 guichetId);
    // The user may decide the points of the counter (manager or validator of its safe).
    bool peutDeciderPoint(qint64 guichetId);

    // Manual operations and initialisation.
    QList<CategorieMouvementTresorerie> listerCategoriesPourSens(const QString& sens);
    QString enregistrerOperationGuichet(qint64 guichetId, std::optional<qint64> categorieId, const QString& montant,
                                        const QString& motif, const QString& piece, const QString& sens);
    QString enregistrerOperationBancaire(qint64 compteId, std::optional<qint64> categorieId, const QString& montant,
                                         const QString& motif, const QString& piece, const QString& sens);
    QString initialiserSolde(const PorteurTresorerie& p, const QString& montant, const QString& motif);

    // Safes, counters and the central cash.
    QList<CoffreFort> listerCoffres();
    CoffreFort chargerCoffre(qint64 coffreId);
    CaisseCentrale chargerCaisseCentrale();
    QString creerCoffre(qint64 caisseCentraleId, const QString& nom, std::optional<qint64> parentId,
                        std::optional<qint64> responsableId);
    QString creerGuichet(qint64 coffreId, const QString& nom, std::optional<qint64> parentId,
                         std::optional<qint64> responsableId, bool reserve);
    QString supprimerCoffre(qint64 coffreId);
    QString basculerStatutCoffre(qint64 coffreId);
    // The users for a drop-down: the empty value "—", then (id, name or "#" + id) by name.
    QList<QPair<QString, QString>> listerChoixUtilisateurs();
    QString modifierCaisseCentrale(qint64 caisseId, const QString& nom, std::optional<qint64> responsableId);

    // Transfers.
    struct DemandeTransfert {
        QString type;
        double montant = 0;
        QString motif;
        std::optional<qint64> coffreSource, guichetSource, coffreDestination, guichetDestination, caisseCentrale,
            compteBancaire;
    };
    // Files the request and, for a validator, executes it at once.
    TresorerieTransfert demanderTransfert(const DemandeTransfert& demande);
    void executerTransfert(qint64 transfertId);
    void receptionnerTransfert(qint64 transfertId);
    void refuserTransfert(qint64 transfertId, const QString& commentaire);
    void annulerTransfert(qint64 transfertId, const QString& commentaire);
    QList<TresorerieTransfert> listerTransferts(std::optional<QString> statut = std::nullopt,
                                                std::optional<qint64> coffreId = std::nullopt,
                                                std::optional<qint64> guichetId = std::nullopt, int limite = 100);
    TresorerieTransfert chargerTransfert(qint64 transfertId);
    // The latest transfers of a bank account, matched on the account itself.
    QList<TresorerieTransfert> listerTransfertsCompteBancaire(qint64 compteId, int limite = 200);
    QString retournerFondsAuCoffre(qint64 guichetId, const QString& montant, const QString& motif);
    QString approvisionnerGuichet(qint64 coffreId, qint64 guichetId, const QString& montant, const QString& motif);
    QString approvisionnerCoffre(qint64 coffreId, const QString& montant, const QString& motif);
    QString restituerCaisseCentrale(qint64 coffreId, const QString& montant, const QString& motif);
    QString transfererVersCoffre(qint64 coffreId, std::optional<qint64> destinationId, const QString& montant,
                                 const QString& motif);
    QString transfererAvecBanque(qint64 compteId, std::optional<qint64> coffreId, const QString& montant,
                                 const QString& motif, const QString& nature);

    // Bank accounts.
    QList<CompteBancaire> listerComptesBancaires();
    CompteBancaire chargerCompteBancaire(qint64 compteId);
    QString creerCompteBancaire(const QString& code, const QString& libelle, const QString& banque,
                                const QString& numCompte, const QString& iban, const QString& swift,
                                const QString& devise);
    QString modifierCompteBancaire(qint64 compteId, const QString& libelle, const QString& banque,
                                   const QString& numCompte, const QString& iban, const QString& swift,
                                   const QString& devise);
    QString basculerStatutCompteBancaire(qint64 compteId);
    QString supprimerCompteBancaire(qint64 compteId);

    // Movement categories.
    QList<CategorieMouvementTresorerie> listerCategories();
    QString creerCategorie(const QString& libelle, const QString& sens);
    QString modifierCategorie(qint64 categorieId, const QString& libelle, const QString& sens, bool actif);
    QString supprimerCategorie(qint64 categorieId);

private:
    bool estValidateurCoffrePour(qint64 coffreId, const UtilisateurActuel& u);
    QList<CategorieMouvementTresorerie> lireCategories();
    // A new session of the counter held by `caissierId`, opened by `auteur`.
    qint64 creerSessionGuichet(ConnexionTransaction& cx, qint64 guichetId, const UtilisateurActuel& auteur, qint64 caissierId,
                               std::optional<double> compte, std::optional<QString> motif);
    Ligne sessionOuverteVerrouillee(ConnexionTransaction& cx, qint64 guichetId);
    double soldeTheoriqueSession(ConnexionTransaction& cx, qint64 sessionId, double soldeOuverture);
    PointGuichet arithmetiquePoint(ConnexionTransaction& cx, qint64 guichetId, double compte, Ligne* session);
    void verifierValidateurPoint(ConnexionTransaction& cx, qint64 guichetId, const UtilisateurActuel& u);
    // Money another holds is read with a treasury right (or one of `autresDroits`);
    // a counter's responsible reads his own counter (`guichets`).
    void exigerLectureFonds(const QList<qint64>& guichets = {}, const QString& autresDroits = {});
    // A holder itself, its balance with it, is read with tresorerie_generale.view or .gerer; a counter
    // also by its own cashier (its responsible, or the user whose session is open on it).
    void exigerVueFonds(std::optional<qint64> guichetId = std::nullopt);
    // The loads without a right checked, for the operations that check their own.
    QList<Guichet> lireGuichets(std::optional<qint64> coffreId = std::nullopt);
    Guichet lireGuichet(qint64 guichetId);
    CoffreFort lireCoffre(qint64 coffreId);
    CaisseCentrale lireCaisseCentrale();
    // Refuses a responsible who is no user.
    void verifierResponsable(ConnexionTransaction& cx, std::optional<qint64> responsableId);
    Ligne guichetVerrouille(ConnexionTransaction& cx, qint64 guichetId);
    void executerTransfertDans(ConnexionTransaction& cx, qint64 transfertId, const UtilisateurActuel& auteur);
    QString texteSelonStatut(const TresorerieTransfert& t, const QString& valide);

    BaseDonnees& base_;
};
