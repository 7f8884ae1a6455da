/*
 * Declares the contract service, the form data it takes in and the rows it gives back. A
 * ContratSaisi goes into creer or modifier, and LigneContrat objects come out of the two listings.
 * The service holds a reference to the database, which must therefore outlive it.
 */
#pragma once

// Employment contracts (create, edit, renew, delete, expiry watch) and contract types.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

struct StatutContrat {
    QString valeur;
    QString libelle;
};
const QList<StatutContrat>& libellesStatutContrat();
QString libelleStatutContrat(const QString& statut);

// Contract as entered. Even the required employee and type are optional here, so a half-filled
// form can be represented; valider is what refuses it. An absent typeSaisieSalaire is saved as
// "brut".
struct ContratSaisi {
    std::optional<qint64> employeId;
    std::optional<qint64> typeContratId;
    QString dateDebut;
    QString statut = QStringLiteral("actif");
    std::optional<qint64> regimeId;
    std::optional<qint64> posteId;
    std::optional<QString> dateFin;
    std::optional<double> salaire, prime, sursalaire, primeTransport;
    std::optional<QString> typeSaisieSalaire;
    std::optional<double> salaireNetSaisi;
    std::optional<QString> horaires;
    std::optional<int> periodeEssaiMois;
    std::optional<QString> tempsTravail;
    bool renouvellementAuto = false;
    std::optional<int> alerteJoursAvantExpiration;
};

struct LigneContrat {
    qint64 id = 0;
    QString employe;
    std::optional<QString> typeLibelle, posteTitre;
    QString dateDebut;
    std::optional<QString> dateFin;
    std::optional<double> salaire;
    QString statut;
    // Full database row, for columns that have no field above.
    Ligne ligne;
};

class ServiceContrats {
public:
    explicit ServiceContrats(BaseDonnees& base) : base_(base) {}
    BaseDonnees& base() const { return base_; }

    QList<LigneContrat> lister();
    // Active contracts whose end is between `aujourdhui` and their alert delay ahead.
    QList<LigneContrat> listerEcheances(const QDate& aujourdhui = QDate::currentDate());
    qint64 creer(const ContratSaisi& c);
    QString modifier(qint64 id, const ContratSaisi& c);
    QString supprimer(qint64 id);
    qint64 renouveler(qint64 id, const QString& nouvelleFin, std::optional<double> nouveauSalaire,
                      const QDate& aujourdhui = QDate::currentDate());
    QString creerType(const QString& code, const QString& libelle);
    QList<PaireIdLibelle> listerTypesActifs();
    QList<PaireIdLibelle> listerRegimes();

    // Requires a transaction already opened by the caller, because its lookups must share it with
    // the write they protect.
    static void valider(ConnexionTransaction& cx, const ContratSaisi& c);

private:
    BaseDonnees& base_;
};
