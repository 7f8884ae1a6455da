#pragma once

// Pre-orders: a cart put aside under a code, brought back later as an open sale.
// The per-store settings are read through the settings module's reader.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"
#include "catalogue/services/tva_ligne.h"
#include "settings/services/service_precommandes.h"

#include <QList>
#include <QString>
#include <optional>

struct ArticlePrecommande {
    std::optional<qint64> produitId;
    QString libelle;
    double quantite = 0;
    double prixUnitaire = 0;
    double prixTotal = 0;
};

struct Precommande {
    qint64 id = 0;
    QString code;
    qint64 magasinId = 0;
    std::optional<qint64> journeeId;
    QString typeCaisse;
    QString statut;
    QList<ArticlePrecommande> articles;
    qint64 montantTotal = 0;
};

QString articlesPrecommandeVersJson(const QList<ArticlePrecommande>& articles);
// Throws on text that is not a JSON array.
QList<ArticlePrecommande> articlesPrecommandeDepuisJson(const QString& json);

// Every operation that takes a connection runs inside the caller's transaction.
class ServicePrecommandesCaisse {
public:
    explicit ServicePrecommandesCaisse(BaseDonnees& base) : base_(base) {}

    static Precommande creer(ConnexionTransaction& cx, std::optional<qint64> journeeId, const QList<ArticlePrecommande>& articles,
                             const QString& typeCaisse, const UtilisateurActuel& auteur);
    // The store's pending pre-order of that code made at that till type, after the expiry sweep.
    std::optional<Precommande> trouverParCode(const QString& code, const QString& typeCaisse);
    static std::optional<Precommande> trouverParCodeSurConnexion(ConnexionTransaction& cx, const QString& code,
                                                                 const QString& typeCaisse);
    // Locks the row, checks it is still pending, gives a reservation back; the articles.
    static QList<ArticlePrecommande> marquerRecuperee(ConnexionTransaction& cx, qint64 precommandeId, qint64 venteId,
                                                      const UtilisateurActuel& auteur);
    // An article's VAT rate: its product's, else the given default.
    static double tauxTvaArticle(ConnexionTransaction& cx, const ArticlePrecommande& a, double defaut);
    // The price without VAT of a unit sold at `prixUnitaire` with that rate.
    static double prixHt(double prixUnitaire, double taux) { return prixHorsTaxeLigne(prixUnitaire, taux); }
    static int expirerPrecommandes(ConnexionTransaction& cx);
    static QString genererCode(ConnexionTransaction& cx, qint64 magasinId, int longueur);
    // signe -1: reservation at creation; +1: give-back. No author for the expiry sweep.
    static void ajusterStockPrecommande(ConnexionTransaction& cx, const QList<ArticlePrecommande>& articles,
                                        const QString& libelle, int signe, const UtilisateurActuel* auteur,
                                        std::optional<qint64> journeeId,
                                        qint64 magasinId);

private:
    BaseDonnees& base_;
};
