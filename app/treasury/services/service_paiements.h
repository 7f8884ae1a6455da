/*
 * Carries a settlement from form input to receipt as plain value structs. SaisieReglement goes
 * into the four recording methods, which answer with a ResultatReglement; lists, open debts and
 * the dashboard come back as row and page types. Customers and suppliers share these types, so the
 * side is told by a bool estClient or by the method called. The receipt takes two steps:
 * chargerRecu fills a RecuReglement, then genererPdfRecuReglement turns it into bytes.
 */
#pragma once

// Settlements of supplier delivery notes and customer credit sales: recording
// (one document or spread over a party), the list, cancellation, the open
// debts, the dashboard's figures and the receipt.

#include "core/donnees/base_donnees.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct ModeReglement {
    QString code;
    QString nom;
};

// The id is optional, so a caller must test it before opening a receipt; the message stands
// without it.
struct ResultatReglement {
    QString message;
    std::optional<qint64> paiementId;
};

// Date and amount travel as text: the type itself guarantees neither a valid date nor a positive
// number.
struct SaisieReglement {
    QString date;
    QString mode;
    QString montant;
    std::optional<QString> reference;
};

struct LigneReglement {
    qint64 id = 0;
    QString code, tiers, piece, mode;
    std::optional<QString> reference;
    double montant = 0;
    std::optional<QString> datePaiement;
    QString statut;
    std::optional<QString> utilisateur;
};

struct PageReglements {
    qint64 total = 0;
    QList<LigneReglement> reglements;
    double somme = 0;
};

struct SyntheseCreancesDettes {
    double creances = 0, dettes = 0, encaissementsMois = 0, decaissementsMois = 0;
    QList<LigneReglement> derniersEncaissements, derniersDecaissements;
};

// Holds no remainder field: with total 1000 and paye 400, the reader works out the 600 still due.
struct DocumentImpaye {
    qint64 id = 0;
    QString numero, date;
    double total = 0, paye = 0;
};

// A customer's open credit sales, or a supplier's open delivery notes.
struct GroupeImpayes {
    // May be empty, so it cannot serve as a unique key without a test.
    std::optional<qint64> tiersId;
    QString nom;
    std::optional<QString> contact;
    double total = 0, paye = 0;
    QList<DocumentImpaye> documents;
};

struct PageImpayes {
    QList<GroupeImpayes> groupes;
    double resteTotal = 0;
    qint64 nombreDocuments = 0;
    qint64 nombreGroupes = 0;
};

// A default filter sets no dates, no counterpart, page 0 and an empty search. It has no page size
// field, unlike listerReglements.
struct FiltreImpayes {
    std::optional<QString> du, au;
    std::optional<qint64> tiersId;
    int page = 0;
    QString recherche;
};

// The PDF function gets this struct and the company name but no database, so whatever the receipt
// prints must be filled in beforehand.
struct RecuReglement {
    QString code, tiers;
    std::optional<QString> contact;
    QString piece;
    double montant = 0;
    QString mode;
    std::optional<QString> reference;
    QString date;
    double total = 0, paye = 0;
    std::optional<QString> utilisateur;
    bool estClient = false;
    bool estAnnule = false;
};

// 1234.5 → "1 234,50", 250000 → "250 000".
QString formaterMontantMessage(double montant);
bool estModeCredit(const QString& mode);

class ServicePaiements {
public:
    // Keeps a reference without owning it: the database object must outlive the service.
    explicit ServicePaiements(BaseDonnees& base) : base_(base) {}

    QList<ModeReglement> listerModesPaiement();
    QString libelleMode(const std::optional<QString>& code);

    ResultatReglement payerBonLivraison(qint64 bonId, const SaisieReglement& saisie);
    ResultatReglement reglerVente(qint64 venteId, const SaisieReglement& saisie);
    ResultatReglement payerFournisseurGlobal(std::optional<qint64> fournisseurId, const SaisieReglement& saisie);
    ResultatReglement reglerClientGlobal(std::optional<qint64> clientId, const SaisieReglement& saisie);

    // Page and size come last here but first in the two wrappers below. The dates and the mode
    // share one type, so swapped arguments still compile.
    PageReglements listerReglements(bool estClient, const std::optional<QString>& du, const std::optional<QString>& au,
                                    const std::optional<QString>& mode, int page, int taille);
    PageReglements listerReglementsClients(int page, int taille, const std::optional<QString>& du = std::nullopt,
                                           const std::optional<QString>& au = std::nullopt,
                                           const std::optional<QString>& mode = std::nullopt)
    {
        return listerReglements(true, du, au, mode, page, taille);
    }
    PageReglements listerReglementsFournisseurs(int page, int taille, const std::optional<QString>& du = std::nullopt,
                                                const std::optional<QString>& au = std::nullopt,
                                                const std::optional<QString>& mode = std::nullopt)
    {
        return listerReglements(false, du, au, mode, page, taille);
    }
    QString annulerPaiementClient(qint64 paiementId);
    QString annulerPaiementFournisseur(qint64 paiementId);

    SyntheseCreancesDettes chargerSynthese();
    PageImpayes listerCreancesClients(const FiltreImpayes& filtre);
    PageImpayes listerDettesFournisseurs(const FiltreImpayes& filtre);
    // Counterpart choices: the 1000 newest customers, or the active suppliers by name.
    QList<QPair<qint64, QString>> chargerChoixTiers(bool estClient);

    // The flag must match the side the settlement was recorded on, since the id alone does not
    // tell it.
    RecuReglement chargerRecu(bool estClient, qint64 paiementId);

private:
    BaseDonnees& base_;
};

// The 80 mm receipt of a settlement, as PDF bytes.
QByteArray genererPdfRecuReglement(const RecuReglement& recu, const QString& nomSociete);
// "Corvelle", or the company's name when a company row exists.
QString nomSocieteRecu(BaseDonnees& base);
