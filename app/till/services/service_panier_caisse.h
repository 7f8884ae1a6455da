#pragma once

// The till's open sale and its cart lines, kept in the database.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"
#include "till/services/complements_caisse.h"
#include "till/services/moteur_prix.h"
#include "till/services/precommandes_caisse.h"

#include <QList>
#include <QString>
#include <optional>

struct LignePanier {
    bool estNegocie = false;
    bool enPromotion = false;
    std::optional<double> prixOriginal;
    qint64 id = 0;
    QString codeBarre;
    QString libelle;
    double quantite = 0;
    double prixUnitaire = 0;
    double total = 0;
};

struct VenteOuverte {
    qint64 id = 0;
    double total = 0;
    QList<LignePanier> lignes; // newest first
};

inline const VenteOuverte venteOuverteVide{};

struct DefautsCaisseUtilisateur {
    bool contexteEpingle = false;
    std::optional<qint64> contexteVenteId;
    bool serveurEpingle = false;
    std::optional<qint64> serveurId;
};

struct ChoixIdLibelle {
    qint64 id = 0;
    QString libelle;
};

// One choosable sale unit of a barcode.
struct OptionUniteVente {
    qint64 id = 0;
    QString libelle;
    bool estDefaut = false;
};

struct EtatCaisse;

// The acting seller is the logged-in user, as the session reads him now: each
// action works on his own open sale only.
class ServicePanierCaisse {
public:
    explicit ServicePanierCaisse(BaseDonnees& base) : base_(base) {}

    VenteOuverte chargerVenteOuverte();
    // The seller's open sale and its lines, two statements to send together, and what they read.
    static QList<std::pair<QString, QVariantMap>> requetesVenteOuverte(const UtilisateurActuel& vendeur);
    static VenteOuverte lireVenteOuverte(const Lignes& vente, const Lignes& lignes);
    // The active units of the product with that barcode, default first; empty when fewer than two.
    QList<OptionUniteVente> listerUnitesVente(const QString& code);
    struct ChoixProduit {
        QList<OptionUniteVente> unites;
        ComplementsProduit complements; // none unless asked
    };
    // Adds one unit of the product with that barcode to the seller's open sale, creating it when needed.
    // With `etat`, the till screen's state (lireEtatCaisse) read in the add's last message, just before its COMMIT.
    QString ajouterProduit(std::optional<qint64> clientId, const QString& code, const QList<qint64>& complements,
                           std::optional<qint64> contexteVenteId, std::optional<qint64> serveurId,
                           std::optional<qint64> uniteVenteId, EtatCaisse* etat = nullptr);
    // ajouterProduit with no unit nor complement, unless the product asks for a choice first (several active sale
    // units, or complements to choose when it is not in the cart yet): then nothing is written, none comes back, and
    // `choix` gets what the dialogs offer (its units, and its complements when they are to be chosen), read with the add.
    std::optional<QString> ajouterSiSansChoix(std::optional<qint64> clientId, const QString& code,
                                              std::optional<qint64> contexteVenteId, std::optional<qint64> serveurId,
                                              EtatCaisse* etat = nullptr, ChoixProduit* choix = nullptr);
    QString modifierQuantite(qint64 ligneId, double quantite);
    // True when the removed line was the last one and the sale went with it.
    bool supprimerLigne(qint64 ligneId);
    // Parks the seller's open sale with that id.
    QString mettreEnAttente(qint64 venteId);
    QString reprendreVente(qint64 venteId);
    // Deletes one open or parked sale of the seller (its lines, the row soft-deleted); answers `resultat`.
    QString supprimerVente(qint64 venteId, const QString& resultat);
    QString annulerVente(qint64 venteId);
    // Every parked sale of the seller, rows included.
    QString supprimerVentesEnAttente();
    // The promotion of that code becomes the only one of the open sale; the success message.
    QString appliquerCodePromo(const QString& code);

    // mode: "unitaire" (new unit price) or "total" (new line total, complements included).
    QString negocierPrix(qint64 ligneId, const QString& mode, double prix);
    // Re-prices the lines priced by the price engine whose resolution changed; the number re-priced.
    int actualiserTarifs();

    QList<ChoixIdLibelle> listerContextesVente();
    QList<ChoixIdLibelle> listerUtilisateursActifs();
    DefautsCaisseUtilisateur lireDefautsCaisse();
    // The statements of the three reads above, to send with others, and what they read.
    static std::pair<QString, QVariantMap> requeteContextesVente();
    static std::pair<QString, QVariantMap> requeteUtilisateursActifs();
    static std::pair<QString, QVariantMap> requeteDefautsCaisse(const UtilisateurActuel& vendeur);
    static QList<ChoixIdLibelle> lireChoix(const Lignes& lignes);
    static DefautsCaisseUtilisateur lireDefauts(const Lignes& lignes);
    std::optional<qint64> lireContexteVente();
    std::optional<qint64> lireServeurVente();
    // kind: "contexte" or "serveur"; no pin: nothing stored; pin off keeps the stored id.
    static void enregistrerDefautCaisse(ConnexionTransaction& cx, const UtilisateurActuel& vendeur, const QString& kind,
                                        std::optional<qint64> valeur, std::optional<bool> epingle);
    void garderDefautCaisse(bool epingle, bool estContexte, std::optional<qint64> valeur);
    QString changerServeur(std::optional<bool> epingle, std::optional<qint64> serveurId);
    // Re-prices the open sale's lines for the context, then re-applies the promotions.
    QString changerContexteVente(std::optional<qint64> contexteId, std::optional<bool> epingle);

    // The open sale becomes a pending pre-order and leaves the till: (code, whole total).
    std::pair<QString, qint64> creerPrecommande();
    // The articles of the standard till's pending pre-order with that code, or none.
    std::optional<QList<ArticlePrecommande>> articlesPrecommande(const QString& code);
    // The pending pre-order becomes the user's open sale; the new sale's id.
    qint64 recupererPrecommande(const QString& code);

    static void recalculerTotauxVente(ConnexionTransaction& cx, qint64 venteId);
    // An open sale deleted with its cart: its lines (their complements by their key) and promotion applications.
    static void supprimerVenteOuverte(ConnexionTransaction& cx, qint64 venteId);
    // The cart's lines of a sale, each through the guarded deletion.
    static void supprimerLignesPanier(ConnexionTransaction& cx, qint64 venteId);
    static double supplementComplements(ConnexionTransaction& cx, qint64 ligneId);
    static double tauxTvaProduit(ConnexionTransaction& cx, const Ligne& produit);
    static std::optional<qint64> lireMagasinParDefaut(ConnexionTransaction& cx);
    static std::optional<qint64> lireCategorieTarifaireClient(ConnexionTransaction& cx, std::optional<qint64> clientId);
    static void enregistrerResolutionLigne(ConnexionTransaction& cx, qint64 ligneId, const ResolutionPrix& r,
                                           const QString& tableLignes = QStringLiteral("ventedetailtemps"));
    // enregistrerResolutionLigne's statement, for a caller that sends it with others.
    static std::pair<QString, QVariantMap> requeteResolutionLigne(qint64 ligneId, const ResolutionPrix& r, const QString& tableLignes);
    // Next sale number of the prefix ("VC", "VR", "VD"): a counter row locked until the caller commits. With
    // `magasinChaine`, the code of a store of a chain, the number comes from that store's block.
    static QString numeroVente(ConnexionTransaction& cx, const QString& prefixe, const QString& magasinChaine = {});
    // Serialises the creation of a seller's open sale of one till type. The seller is the one whose sale it is (a
    // transfer locks the new owner's).
    static void verrouillerVenteUtilisateur(ConnexionTransaction& cx, qint64 vendeurId, const QString& typeCaisse);
    // The seller's open sale's key (ventes.encours_cle): looked up by it, a locking read of one's own open sale is
    // planned on that unique key alone and never walks another seller's rows.
    static QString cleVenteEncours(qint64 vendeurId, const QString& typeCaisse);
    // The named lock verrouillerVenteUtilisateur takes.
    static QString nomVerrouVenteUtilisateur(qint64 vendeurId, const QString& typeCaisse);
    // The statement that takes it, to send with others, and the refusal when its answer is not the lock.
    static std::pair<QString, QVariantMap> requeteVerrouVenteUtilisateur(qint64 vendeurId, const QString& typeCaisse);
    static void exigerVerrouVenteUtilisateur(const ResultatRequete& reponse);
    // The same lock as a column of the caller's own statement (colonneVerrouNomme with these values), and its refusal.
    static QVariantMap parametresVerrouVenteUtilisateur(qint64 vendeurId, const QString& typeCaisse);
    static void exigerVerrouVenteUtilisateur(const QString& obtenu);

    // The add on the caller's transaction. `sansChoix`: ajouterSiSansChoix's refusal, thrown as ChoixRequis with what
    // the dialogs offer.
    // `lectures` go last before the COMMIT; their results in `lus`.
    QString ajouterParCodeBarre(ConnexionTransaction& cx, std::optional<qint64> clientId, const QString& code,
                                const QList<qint64>& complements, std::optional<qint64> contexteVenteId,
                                std::optional<qint64> serveurId, std::optional<qint64> uniteVenteId, const UtilisateurActuel& acteur,
                                bool sansChoix = false, const QList<std::pair<QString, QVariantMap>>& lectures = {},
                                QList<ResultatRequete>* lus = nullptr);
    struct ChoixRequis {
        ChoixProduit choix;
    };

private:
    // `ajout` in a replayable transaction; with `etat`, the state read by the reads it is handed, sent before its COMMIT.
    QString ajouterEtLire(EtatCaisse* etat, const UtilisateurActuel& acteur,
                          const std::function<QString(ConnexionTransaction&, const QList<std::pair<QString, QVariantMap>>&,
                                                      QList<ResultatRequete>*)>& ajout);
    BaseDonnees& base_;
};
