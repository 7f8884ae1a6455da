/*
 * Declares the asset record with its depreciation arithmetic, the small result types handed to the
 * caller, and the service that reads and writes them. The arithmetic works on the record alone,
 * without the database, and the service combines it with the ledger. The service keeps just a
 * reference to the database, so the state it acts on is reread for each operation.
 */
#pragma once

// The fixed-asset register: straight-line depreciation by whole months,
// catch-up postings and disposals.

#include "core/donnees/base_donnees.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ContexteComptable;
class UtilisateurActuel;

// One row of immobilisations in memory. Changing a field here does not touch the database.
struct Immobilisation {
    qint64 id = 0;
    QString reference, designation;
    std::optional<QString> description;
    // Null when the column is. Posting falls back to configured accounts for the last two, but
    // refuses an asset without the first.
    std::optional<qint64> plan_comptable_id, compte_amortissement_id, compte_dotation_id;
    // ISO text without a time part, compared as text and parsed when months are counted.
    QString date_acquisition;
    double valeur_origine = 0, valeur_residuelle = 0;
    // In years; the calculations multiply it by 12.
    qint64 duree_amortissement = 0;
    // "en_service" from creation, "cede" after a disposal.
    QString statut;
    std::optional<QString> date_cession;
    std::optional<double> resultat_cession;
    std::optional<QString> numero_piece_cession;

    static Immobilisation depuisLigne(const Ligne& l);
    bool estCedee() const { return statut == u"cede"; }
    double dotationMensuelle() const;
    // Whole months from the acquisition to `date` (by default the disposal
    // date of a disposed asset, else today).
    qint64 moisEcoules(std::optional<QDate> date = std::nullopt) const;
    // Rounded to cents and capped at the full duration; without a date, the default of moisEcoules
    // applies.
    double amortissementCumule(std::optional<QDate> date = std::nullopt) const;
    double valeurNetteComptable(std::optional<QDate> date = std::nullopt) const;
};

struct PageImmobilisations {
    QList<Immobilisation> lignes;
    // Rows matching the filter over all pages, not the size of lignes.
    qint64 total = 0;
};

struct ResultatDotations {
    // One text per refused asset, its reference followed by the reason.
    QStringList erreurs;
    int nombre = 0;
};

struct ResultatCession {
    // Set only when a depreciation adjustment was posted before the disposal.
    std::optional<QString> avertissement;
    QString numeroPiece;
    // Price less book value: positive for a gain, negative for a loss.
    double resultat = 0;
};

// Form values as valider returns them: texts trimmed, amounts rounded to cents, duration between 1
// and 100 years. The accounts are not yet checked for existence.
struct ImmobilisationValidee {
    QString reference, designation;
    std::optional<QString> description;
    qint64 planComptableId = 0;
    std::optional<qint64> compteAmortissementId, compteDotationId;
    QString dateAcquisition;
    double valeurOrigine = 0, valeurResiduelle = 0;
    qint64 duree = 0;
};

class ServiceImmobilisations {
public:
    static constexpr int taillePage = 20;
    explicit ServiceImmobilisations(BaseDonnees& base) : base_(base) {}

    PageImmobilisations lister(int page, const QString& filtre);
    // Needs immobilisations.create.
    void creer(const QString& reference, const QString& designation, const QString& description,
               std::optional<qint64> compteImmobilisation, std::optional<qint64> compteAmortissement,
               std::optional<qint64> compteDotation, const QString& dateAcquisition, const QString& valeurOrigine,
               const QString& valeurResiduelle, const QString& duree);
    // Needs immobilisations.edit.
    void modifier(qint64 id, const QString& reference, const QString& designation, const QString& description,
                  std::optional<qint64> compteImmobilisation, std::optional<qint64> compteAmortissement,
                  std::optional<qint64> compteDotation, const QString& dateAcquisition, const QString& valeurOrigine,
                  const QString& valeurResiduelle, const QString& duree);
    // Needs immobilisations.delete.
    void supprimer(qint64 id);
    // Need immobilisations.edit. The piece written, or null when up to date.
    std::optional<QString> comptabiliserDotation(qint64 id);
    // Refusals end up in the result's erreurs instead of being thrown, apart from a missing right.
    ResultatDotations comptabiliserToutesDotations();
    // Needs immobilisations.ceder.
    ResultatCession ceder(qint64 id, const QString& dateCession, const QString& mode, const QString& prix);

    // Checks no right and opens no transaction: both are up to the caller, who must also hold the
    // lock on the asset's row.
    static std::optional<QString> ecrireDotation(ConnexionTransaction& cx, const ContexteComptable& ctx, const Ligne& ligne,
                                                 const UtilisateurActuel& acteur);
    static QString numeroCompte(ConnexionTransaction& cx, std::optional<qint64> id);

private:
    // The checks of the form for creer and modifier, which check the right first.
    ImmobilisationValidee valider(std::optional<qint64> id, const QString& reference, const QString& designation,
                                  const QString& description, std::optional<qint64> compteImmobilisation,
                                  std::optional<qint64> compteAmortissement, std::optional<qint64> compteDotation,
                                  const QString& dateAcquisition, const QString& valeurOrigine,
                                  const QString& valeurResiduelle, const QString& duree);

    // Held by reference, so the database object must outlive the service.
    BaseDonnees& base_;
};
