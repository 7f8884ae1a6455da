/*
 * Describes financial statement models as a two-level structure, where a model holds ordered
 * headings and each heading carries its list of accounts. Listings return the filled structs,
 * while edits take plain form values. A heading's order arrives as text and passes through
 * validerRubrique, whose result holds it as a number.
 */
#pragma once

// Statement models, their headings and the account prefixes of each heading
// (right etats-financiers.parametrage for every operation).

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>
#include <utility>

// An unset description stays distinct from an empty one; the other texts have no such null state.
struct ModeleEtatFinancier {
    qint64 id = 0;
    QString code;
    QString libelle;
    QString libelleColonneReference;
    std::optional<QString> description;
    bool actif = true;
    qint64 nombreRubriques = 0;
};

// A heading without parentId stands at the top level; with one, it hangs under another heading.
// The sign is a flag here, whereas the form and RubriqueValidee carry it as text.
struct RubriqueModele {
    qint64 id = 0;
    std::optional<QString> section;
    std::optional<QString> codeReference;
    QString libelle;
    qint64 ordre = 0;
    std::optional<qint64> parentId;
    bool estSousTotal = false;
    bool estResultat = false;
    bool signeNegatif = false;
    QString typeCalcul;
    std::optional<QString> formule;
    std::optional<qint64> noteId;
    QList<std::pair<qint64, QString>> comptes;
};

// The id has no default value, unlike in the other structs, so give it whenever one is built.
struct ModeleStandard {
    qint64 id;
    QString code, libelle, codeDgi, libelleColonneReference;
};
const QList<ModeleStandard>& modelesStandard();
const QRegularExpression& motifCodeModele();

// Differs from the raw form input in that ordre is already a number and an absent code is nullopt.
struct RubriqueValidee {
    QString section;
    std::optional<QString> codeReference;
    QString libelle;
    qint64 ordre = 0;
    std::optional<qint64> parentId;
    QString signe;
};

class ServiceModelesEtatsFinanciers {
public:
    explicit ServiceModelesEtatsFinanciers(BaseDonnees& base) : base_(base) {}

    QList<ModeleEtatFinancier> listerModeles();
    QList<qint64> listerModelesOrphelins();
    QList<RubriqueModele> listerRubriques(qint64 modeleId);
    void creerModele(const QString& code, const QString& libelle, const QString& colonne, const QString& description);
    void modifierModele(qint64 id, const QString& libelle, const QString& colonne, const QString& description, bool actif);
    void supprimerModele(qint64 id);
    void creerRubrique(qint64 modeleId, const QString& section, const QString& code, const QString& libelle,
                       const QString& ordre, std::optional<qint64> parentId, bool sousTotal, bool resultat,
                       const QString& signe);
    void modifierRubrique(qint64 id, const QString& section, const QString& code, const QString& libelle,
                          const QString& ordre, std::optional<qint64> parentId, bool sousTotal, bool resultat,
                          const QString& signe);
    void supprimerRubrique(qint64 id);
    void ajouterCompteRubrique(qint64 rubriqueId, const QString& prefixe);
    void retirerCompteRubrique(qint64 id);
    QStringList recreerModelesStandard();
    RubriqueValidee validerRubrique(qint64 modeleId, const QString& section, const QString& code, const QString& libelle,
                                    const QString& ordre, std::optional<qint64> parentId, const QString& signe,
                                    std::optional<qint64> idPropre);

private:
    // Held by reference, so the database object must outlive the service.
    BaseDonnees& base_;
};
