#pragma once

#include "core/donnees/base_donnees.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct ChiffresPeriode {
    QString libelle;
    double montant = 0;
    double montantPrecedent = 0;
    double evolution = 0;
};

struct AlerteTableauBord {
    QString niveau; // "danger", "warning" or "info"
    QString titre;
    QString message;
};

// What the health level, its score and the quick suggestions read.
struct SignauxSante {
    bool objectifEnRetard = false; // a monthly objective set, reached below 80 %
    bool sansObjectif = true;
    bool baisseDuJour = false; // today's revenue below yesterday's
    bool sansVentes = true;    // no sale over any period
};

struct DonneesTableauBord;
// The signals of figures as they stand.
SignauxSante signauxSante(const DonneesTableauBord& d);

struct DonneesTableauBord {
    // The signals as the service read them from every figure, before it left out those the
    // user may not see; none: taken from the figures as they stand.
    std::optional<SignauxSante> signaux;
    QList<ChiffresPeriode> periodes;
    double caSessionsOuvertes = 0;
    qint64 nombreProduitsActifs = 0;
    double valeurStock = 0;
    qint64 reservationsEnAttente = 0;
    qint64 ventesCreditNonSoldees = 0;
    qint64 produitsStockCritique = 0;
    qint64 produitsPeremptionProche = 0;
    std::optional<QString> journeeOuverte;
    double objectifMensuel = 0;
    double tauxObjectif = 0;
    double budgetMensuel = 0;
    double tauxBudget = 0;
    QList<AlerteTableauBord> alertes;
    QStringList libellesJours;
    QList<double> ventesJours, ventesJoursSemainePrecedente;
    QStringList libellesMois;
    QList<double> ventesMois, ventesMoisAnneePrecedente, objectifsMois, budgetsMois;
    double evolutionAnneePrecedente = 0;
    double seuilAlerteObjectif = 80;
};

struct AlertesStock {
    Lignes produitsCritiques; // libelle, quantitestock, quantitealerte, valeur
    qint64 nombreCritiques = 0;
    Lignes lotsPeremption; // produit, codeBL, quantiteReste, datePeremption, jours
};

// One span of the period table: the period and the one it is compared with.
struct BornesPeriode {
    QString libelle;
    QDate debut, fin, debutPrecedent, finPrecedent;
};

// The eight periods of the dashboard for the day `aujourdhui`.
QList<BornesPeriode> bornesPeriodes(const QDate& aujourdhui);
// "Lun 05/03".
QString libelleJour(const QDate& jour);
// "Janv. 2025".
QString libelleMois(const QDate& premier);

// The figures of the home dashboard; reads only. Each load reads the server's
// date once and derives every period, series and bound from it.
class ServiceTableauBord {
public:
    explicit ServiceTableauBord(BaseDonnees& base) : base_(base) {}

    // `aujourdhui`: the server's date unless a test gives one.
    DonneesTableauBord chargerDonnees(std::optional<QDate> aujourdhui = std::nullopt);
    AlertesStock chargerAlertesStock(std::optional<QDate> aujourdhui = std::nullopt);

    // Valid, not deleted sales from `debut` 00:00:00 to `fin` 23:59:59.
    double totalVentes(const QDate& debut, const QDate& fin);
    ChiffresPeriode chiffresPeriode(const BornesPeriode& p);
    QDate dateServeur();

private:
    // Each day's sales total over a span, as the database writes the sum, read
    // in a few slices at once; a span's total is then the exact sum of its days.
    QHash<QDate, QString> ventesParJour(const QDate& debut, const QDate& fin);

    BaseDonnees& base_;
};
