/*
 * Declares the data and operations for overtime and for three kinds of pay element: bonuses,
 * benefits and deductions. A descriptor names the tables and columns of one kind and says what
 * that kind allows, and the element methods take it as their first argument, so one set of methods
 * serves the three kinds. Overtime has its own parallel set, with a price made of an amount and a
 * rate. Rows come back as plain structs, while the writing methods return a text.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct CodeLibelleHeures {
    QString code;
    QString libelle;
};
// Overtime types, in the order of the form's label.
const QList<CodeLibelleHeures>& typesHeuresSup();
// The label of a pay status, or the status itself.
QString libelleStatutPaie(const QString& statut);

struct LigneHeuresSup {
    qint64 id = 0;
    QString employeNom;
    QString date;
    double heures = 0;
    QString type;
    // An empty rate or amount is distinct from 0, so a line without a price can be told from one
    // priced at zero.
    std::optional<double> taux;
    std::optional<double> montant;
    QString statut;
};

struct PrixHeuresSup {
    double montant = 0;
    double taux = 0;
};

// One kind of pay element: its tables and columns, and what it allows.
struct DescripteurElementPaie {
    QString cle;
    QString libelle;
    QString tableElements;
    QString tableTypes;
    QString colonneType;
    // These flags have no default value, unlike the numbers in the row structs: initialise a
    // descriptor with braces, or they hold indeterminate values.
    bool typesImposables;
    bool recurrence;
    bool reference;
    bool employeModifiable;
};
// Bonuses, benefits and deductions, in the order of the tabs.
const QList<DescripteurElementPaie>& typesElementsPaie();

struct ElementPaie {
    qint64 id = 0;
    qint64 employeId = 0;
    QString employeNom;
    qint64 typeId = 0;
    QString typeLibelle;
    double montant = 0;
    std::optional<QString> periode;
    bool recurrente = false;
    std::optional<QString> reference;
    QString statut;
};

struct TypeElementPaie {
    qint64 id = 0;
    QString code;
    QString libelle;
};

// Overtime and pay elements: declared 'en_attente', read by payroll once 'validee'.
class ServiceElementsPaie {
public:
    explicit ServiceElementsPaie(BaseDonnees& base) : base_(base) {}

    QList<LigneHeuresSup> listerHeuresSup();
    PrixHeuresSup calculerHeuresSup(qint64 employeId, const QString& type, const QString& date, double heures);
    // Static, so it works on its arguments alone, without a service or its database.
    static void verifierHeuresSup(const QString& date, const QString& type, double heures);
    QString declarerHeuresSup(const QString& date, std::optional<qint64> employeId, const QString& type, double heures);
    QString modifierHeuresSup(qint64 id, const QString& date, const QString& type, double heures);
    QString validerHeuresSup(qint64 id);
    QString supprimerHeuresSup(qint64 id);

    QList<ElementPaie> listerElements(const DescripteurElementPaie& d);
    QList<TypeElementPaie> listerTypes(const DescripteurElementPaie& d);
    // The employee and type ids share one type and sit side by side, as do the two final booleans:
    // swapped arguments still compile.
    void verifierElement(const DescripteurElementPaie& d, std::optional<qint64> employeId, std::optional<qint64> typeId,
                         const std::optional<QString>& periode, const std::optional<QString>& reference, double montant,
                         bool recurrente, bool creation);
    QString ajouterElement(const DescripteurElementPaie& d, std::optional<qint64> employeId,
                           const std::optional<QString>& periode, bool recurrente, const std::optional<QString>& reference,
                           double montant, std::optional<qint64> typeId);
    QString modifierElement(const DescripteurElementPaie& d, qint64 id, std::optional<qint64> employeId,
                            const std::optional<QString>& periode, bool recurrente, double montant,
                            const std::optional<QString>& reference, std::optional<qint64> typeId);
    QString validerElement(const DescripteurElementPaie& d, qint64 id);
    QString supprimerElement(const DescripteurElementPaie& d, qint64 id);
    QString creerType(const DescripteurElementPaie& d, const QString& code, bool imposable, const QString& libelle);

private:
    // Held by reference, not owned: the database object must outlive the service.
    BaseDonnees& base_;
};
