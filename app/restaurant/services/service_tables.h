#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Table statuses and their labels, in the order of every status list.
const QList<QPair<QString, QString>>& libellesStatutsTable();
// The label of a status, or the raw value when it has none.
QString libelleStatutTable(const QString& statut);
bool estStatutTableValide(const QString& statut);

struct AppareilTable {
    qint64 id = 0;
    std::optional<QString> nom;
    QString identifiant;
};

struct TableRestaurant {
    qint64 id = 0;
    QString numero;
    std::optional<QString> nom;
    qint64 capacite = 0;
    QString statut = QStringLiteral("libre");
    std::optional<QString> zone;
    bool estService = false;
    std::optional<qint64> fusionneeAvecId;
    std::optional<QString> libelleTablette;
    bool tabletteConnectee = false;
    std::optional<QString> prochaineReservation;
    QList<AppareilTable> appareils;
    std::optional<QString> supprimeeLe;
};

struct FicheTable {
    std::optional<qint64> id;
    QString numero;
    std::optional<QString> nom;
    qint64 capacite = 4;
    QString statut = QStringLiteral("libre");
    std::optional<QString> zone;
    std::optional<qint64> ordre;
    bool estService = false;
    // The status read from the database, kept unchanged by the form.
    std::optional<QString> statutInitial;
};

struct VerificationSuppressionTable {
    bool autorisee = true;
    std::optional<QString> motif;
    QString dependances;
};

struct ChangementStatutTable {
    QString date;
    std::optional<QString> ancienStatut;
    QString nouveauStatut;
    std::optional<QString> utilisateur;
};

struct TableQr {
    qint64 id = 0;
    QString numero;
    std::optional<QString> nom;
    std::optional<QString> zone;
    QString jeton;
};

// "Table " + number, then " — " + name when there is one.
QString libelleTable(const QString& numero, const std::optional<QString>& nom);
// 40 characters of a-z, A-Z, 0-9 from the system's secure generator.
QString genererJetonQr();

// The restaurant's tables, their bin, tablets and devices.
class ServiceTables {
public:
    explicit ServiceTables(BaseDonnees& base) : base_(base) {}

    QList<TableRestaurant> listerTables(bool corbeille);
    bool existeTableService();
    std::optional<qint64> lireLimiteTablettes();
    void enregistrerLimiteTablettes(std::optional<qint64> limite);
    FicheTable chargerFicheTable(qint64 id);
    void validerFicheTable(const FicheTable& fiche);
    qint64 creerTable(const FicheTable& fiche);
    // The status change is recorded under the logged-in user.
    void modifierTable(const FicheTable& fiche);
    void changerStatut(qint64 id, const QString& statut);
    QList<ChangementStatutTable> historiqueStatuts(qint64 id);
    VerificationSuppressionTable verifierSuppression(qint64 id);
    QString resumerDependances(qint64 id);
    QString desactiverTable(qint64 id);
    void restaurerTable(qint64 id);
    void supprimerDefinitivement(qint64 id);
    void libererTablette(qint64 id);
    void renommerTablette(qint64 id, const QString& libelle);
    void deconnecterAppareil(qint64 id);
    QList<TableQr> listerTablesQr();

private:
    BaseDonnees& base_;
};
