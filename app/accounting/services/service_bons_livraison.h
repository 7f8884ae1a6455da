#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

class UtilisateurActuel;

struct BonLivraison {
    qint64 id = 0;
    QString numbl;
    QString codeBL;
    std::optional<QString> fournisseur;
    QString date;
    QString statut;
    double montantHT = 0;
    double montantTTC = 0;
    std::optional<QString> dateValidation;
    static BonLivraison depuisLigne(const Ligne& l);
};

struct LigneBonLivraison {
    qint64 id = 0;
    qint64 produitId = 0;
    QString libelle;
    qint64 quantiteCommandee = 0;
    qint64 quantiteLivree = 0;
    double puAchatHT = 0;
    double totalTTC = 0;
    QString datePeremption;
    std::optional<qint64> arsi;
    static LigneBonLivraison depuisLigne(const Ligne& l);
};

struct SaisieLigneBonLivraison {
    qint64 id = 0;
    qint64 quantite = 0;
    double puAchatHT = 0;
    std::optional<qint64> arsi;
    QString datePeremption;
};

struct ResultatBonLivraison {
    QString message;
    std::optional<QString> avertissement;
};

struct PageBonsLivraison {
    QList<BonLivraison> bons;
    qint64 total = 0;
};

struct CommandeDisponible {
    qint64 id = 0;
    QString noCommande;
    QString fournisseur;
};

// Supplier delivery notes: the posting of validated notes to the purchases
// journal lives here (accounting); the notes' life (lines, validation with the
// stock entry, cancellation) is defined in the stock module
// (stock/services/bons_livraison.cpp), which runs the posting in a second transaction.
class ServiceBonsLivraison {
public:
    explicit ServiceBonsLivraison(BaseDonnees& base) : base_(base) {}

    static constexpr int taillePage = 20;
    PageBonsLivraison lister(int page, const QString& recherche, const QString& statut);
    QList<CommandeDisponible> listerCommandesValidees();
    QString creer(std::optional<qint64> commandeId, const QString& commentaire, const QString& dateBL, qint64 fournisseurId,
                  const QString& numbl);
    QList<LigneBonLivraison> listerLignes(qint64 bonLivraisonId);
    QString ajouterLigne(qint64 bonLivraisonId, const QString& datePeremption, qint64 produitId, qint64 quantite);
    QString enregistrerLignes(qint64 bonLivraisonId, const QList<SaisieLigneBonLivraison>& lignes);
    QString supprimerLigne(qint64 ligneId);
    ResultatBonLivraison valider(qint64 bonLivraisonId);
    ResultatBonLivraison annuler(qint64 bonLivraisonId);
    QString supprimer(qint64 bonLivraisonId);
    // The order's status from its notes not cancelled: 'valide' without any,
    // 'encoursbl' while none is validated, else 'livree'.
    static void recalculerStatutCommande(ConnexionTransaction& cx, qint64 commandeId);

    // Locks the note, then posts it when compta_auto_achat is on and it is not posted yet.
    static void comptabiliserAchatDansTransaction(ConnexionTransaction& cx, qint64 bonLivraisonId, const UtilisateurActuel& auteur);
    // The same in a transaction of its own, for a caller that checked its right.
    void comptabiliserAchat(qint64 bonLivraisonId, const UtilisateurActuel& acteur);

private:
    BaseDonnees& base_;
};
