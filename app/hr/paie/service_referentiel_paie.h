/*
 * Describes payroll columns as data (type, bounds, choices, default) and declares one service that
 * checks, lists, saves and deletes rows from those descriptions. Callers take a DescripteurTable
 * from tablesReferentielPaie() and hand it back with the entered texts. The service keeps only a
 * reference to the BaseDonnees, which must outlive it.
 */
#pragma once

// The payroll settings row and the payroll reference tables, edited through
// typed field descriptors.

#include "core/donnees/base_donnees.h"
#include "core/donnees/enumerations.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct DescripteurChamp {
    QString cle;
    QString libelle;
    TypeChamp type = TypeChamp::texte;
    bool requis = false;
    std::optional<double> min{};
    std::optional<qint64> max{};
    std::optional<qint64> longueurMax{};
    QStringList choix{};
    std::optional<double> defaut{};
    // Key of another field in the same row that this value must strictly exceed; ignored when
    // either is empty.
    QString superieurA{};
    // Turns longueurMax into an exact length and makes the value unique in its table.
    bool code = false;
};

struct DescripteurTable {
    QString cle;
    QString titre;
    QString table;
    QList<DescripteurChamp> champs;
    QStringList colonnesListe;
    // Columns that identify a row when no id is given, so saving again updates it; when empty,
    // each such save inserts.
    QStringList cleUnique;
    QString tri;
    bool modifiable = true;
    bool exemptions = false;
};

const QList<DescripteurChamp>& champsParametresPaie();
const QList<DescripteurTable>& tablesReferentielPaie();

// Entered texts by `cle`; a missing key counts as empty.
using SaisiesChamps = QMap<QString, std::optional<QString>>;
// Typed values, in the descriptor's order.
using ValeursChamps = QList<QPair<QString, QVariant>>;

class ServiceReferentielPaie {
public:
    explicit ServiceReferentielPaie(BaseDonnees& base) : base_(base) {}

    ValeursChamps validerChamps(const QList<DescripteurChamp>& champs, const SaisiesChamps& saisies,
                                const QString& table = {}, std::optional<qint64> id = std::nullopt);
    std::optional<Ligne> lireParametres();
    QString enregistrerParametres(const SaisiesChamps& saisies);
    QList<PaireIdLibelle> listerPays();
    QList<PaireIdLibelle> listerRegimes();
    Lignes listerLignes(const DescripteurTable& table);
    QString enregistrerLigne(const DescripteurTable& table, const SaisiesChamps& saisies,
                             const std::optional<QList<qint64>>& exemptions = std::nullopt,
                             std::optional<qint64> id = std::nullopt);
    QString supprimerLigne(const DescripteurTable& table, qint64 id);

private:
    BaseDonnees& base_;
};
