#pragma once

// The vehicle fleet: each vehicle is a property row of type "vehicule" plus
// its im_vehicules row (registration, brand, model, mileage, driver).

#include "core/donnees/base_donnees.h"
#include "core/ecrans/formulaire.h"
#include "core/donnees/option_choix.h"

#include <QDate>
#include <optional>

inline const QStringList carburantsVehicule{"essence", "diesel", "hybride", "electrique", "gpl"};
inline const QStringList transmissionsVehicule{"manuelle", "automatique"};
inline const QStringList resultatsVisiteTechnique{"favorable", "defavorable", "contre_visite"};
inline const QStringList resultatsEssaiClos{"concluant", "non_concluant"};

// A vehicle with all its records, as the detail dialog shows it.
struct FicheVehicule {
    Ligne vehicule; // the list row: every im_vehicules column, `bstatut` and `cnom`
    Lignes achats, ventes, assurances, visites, pleins, incidents, essais;
    std::optional<double> consommation; // litres per 100 km
};

class ServiceAlertesVehicules {
public:
    explicit ServiceAlertesVehicules(BaseDonnees& base = BaseDonnees::instance()) : base_(base) {}

    // The dashboard's alerts: each vehicle's latest policy (or inspection) that
    // ends from `jour` to `jour` + 30 days, soonest first, with `immatriculation`.
    Lignes assurancesExpirant(const QDate& jour);
    Lignes visitesTechniquesExpirant(const QDate& jour);

    // The 500 newest, with the property status `bstatut` and the driver's name `cnom`.
    Lignes listerVehicules(const QString& recherche);
    QList<PaireIdLibelle> optionsMarquesActives();
    QList<PaireIdLibelle> optionsChauffeursDisponibles();
    static QVariantMap parametresVehicule(const ValeursFormulaire& valeurs);
    void verifierSaisieVehicule(const ValeursFormulaire& valeurs, std::optional<qint64> idExclu);
    // Needs immobilier.vehicules.manage.
    qint64 creerVehicule(const ValeursFormulaire& valeurs);
    QString modifierVehicule(qint64 id, const ValeursFormulaire& valeurs);
    // Needs immobilier.vehicules.manage or .supprimer; refused once leased, reserved or sold.
    QString supprimerVehicule(qint64 id);

    // Records of a vehicle. Reading needs immobilier.vehicules.view or .manage,
    // writing .manage; each write locks the vehicle (or the record) row first.
    FicheVehicule chargerFicheVehicule(qint64 id);
    // Over the ten fill-ups of highest mileage; null below two or without distance.
    std::optional<double> consommationMoyenne(qint64 id);
    QString enregistrerAchat(qint64 id, std::optional<qint64> fournisseurId, double prix, const QString& date, const QString& numeroFacture,
                             const QString& notes);
    QString ajouterAssurance(qint64 id, const QString& compagnie, const QString& police, const QString& debut, const QString& fin,
                             std::optional<double> montant, const QString& couverture, std::optional<double> franchise);
    QString ajouterVisiteTechnique(qint64 id, const QString& date, const QString& expiration, const QString& centre, const QString& resultat,
                                   std::optional<double> cout, const QString& observations);
    // Raises the vehicle's mileage when the fill-up's is higher.
    QString enregistrerPlein(qint64 id, std::optional<qint64> chauffeurId, const QString& date, qint64 kilometrage, double litres,
                             double prix, const QString& station);
    // An empty date: now; else "AAAA-MM-JJ" with an optional " HH:MM".
    QString declarerIncident(qint64 id, std::optional<qint64> chauffeurId, const QString& date, const QString& lieu,
                             const QString& description, const QString& dommages, std::optional<double> cout);
    // A null cost keeps the stored one.
    QString cloturerIncident(qint64 idIncident, std::optional<double> cout);
    QString creerEssai(qint64 id, std::optional<qint64> clientId, std::optional<qint64> chauffeurId, const QString& date,
                       std::optional<qint64> kmDepart, const QString& observations);
    // Empty observations keep the stored ones.
    QString cloturerEssai(qint64 idEssai, qint64 kmRetour, const QString& resultat, const QString& observations);
    QList<PaireIdLibelle> optionsChauffeurs();
    QList<PaireIdLibelle> optionsClients();
    QList<PaireIdLibelle> optionsFournisseurs();
    // "Véhicule introuvable." when the row is gone.
    static void verrouillerVehicule(ConnexionTransaction& cx, qint64 id);
    // `libelle` followed by " est invalide (AAAA-MM-JJ)." unless a real day.
    static void verifierDateIso(const QString& texte, const QString& libelle);

private:
    // The list's SELECT … FROM, without WHERE.
    static QString selectionVehicules();

    BaseDonnees& base_;
};
