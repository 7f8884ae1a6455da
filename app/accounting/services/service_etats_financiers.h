#pragma once

// The statements engine: balance sheet, income statement, cash-flow table
// and note tables of one fiscal year through a statement model, the report
// compta_etat_financier and its export package.

#include "core/donnees/base_donnees.h"
#include "kit/documents/resultat_rapport.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct RubriqueEtat {
    QString id;
    std::optional<QString> codeReference;
    QString libelle;
    int ordre = 0;
    std::optional<QString> parentId;
    bool estSousTotal = false;
    bool estResultat = false;
    bool signeNegatif = false;
    QString typeCalcul = QStringLiteral("comptes");
    std::optional<QString> formule;
    QStringList prefixes;

    static RubriqueEtat depuisLigne(const Ligne& l);
};

struct MontantRubrique {
    RubriqueEtat rubrique;
    double montant = 0.0;
};

struct ResultatSection {
    QList<MontantRubrique> lignes;
    double total = 0.0;
};

struct CompteResultatCalcule {
    ResultatSection charges, produits;
    double resultat = 0.0;
    // Accounts of classes 6 to 8 that no heading lists, shown on a line of their own.
    QStringList comptesHorsRubriques;
};

struct BilanCalcule {
    ResultatSection actif, passif;
    bool equilibre = false;
    // Accounts of classes 1 to 5 that no heading lists, shown on a line of their own.
    QStringList comptesHorsRubriques;
};

struct TableauFluxCalcule {
    std::optional<QString> exercicePrecedent;
    QList<MontantRubrique> lignes;
};

struct LigneEtatExport {
    std::optional<QString> code;
    QString libelle;
    double montant = 0.0;
    bool enGras = false;
    bool operator==(const LigneEtatExport&) const = default;
};

struct SectionEtatExport {
    QString type;
    QString titre;
    QList<LigneEtatExport> lignes;
    std::optional<QString> contenu;
    bool operator==(const SectionEtatExport&) const = default;
};

struct DossierEtatsFinanciers {
    QMap<QString, std::optional<QString>> societe;
    QString codeModele;
    QString libelleModele;
    std::optional<QString> codeDgi;
    QString libelleColonneReference;
    QString libelleExercice;
    QString annee;
    QString dateDebut;
    QString dateFin;
    QString devise;
    double resultat = 0.0;
    bool equilibre = false;
    double ecart = 0.0;
    QList<SectionEtatExport> sections;
    std::optional<QString> libelleExercicePrecedent;
    // Previous year's lines by section type ("actif", "passif", "charges", "produits").
    QMap<QString, QList<LigneEtatExport>> comparatifs;
};

using SoldesComptes = QHash<QString, double>;

bool estRubriqueDeLaLigne(const RubriqueEtat& r, const Ligne& prefixe);
bool estSousRubriqueDe(const RubriqueEtat& r, const RubriqueEtat& parent);
bool comparerOrdreRubriques(const MontantRubrique& a, const MontantRubrique& b);
QMap<QString, double> indexerMontantsParCode(const QList<QList<MontantRubrique>>& listes);
QList<LigneEtatExport> convertirLignesExport(const QList<MontantRubrique>& lignes);
TableauRapport construireTableauSection(const QString& titre, const ResultatSection& section, const QString& libelleTotal);

class ServiceEtatsFinanciers {
public:
    explicit ServiceEtatsFinanciers(BaseDonnees& base) : base_(base) {}

    static DefinitionEtat definitionEtat();
    // Need comptabilite.view.
    ResultatRapport produire(const QVariantMap& parametres);
    DossierEtatsFinanciers preparerExport(const QVariantMap& parametres);

    Ligne trouverModele(const std::optional<QString>& code);
    Ligne trouverExercice(const std::optional<QString>& texte);
    // Active accounts' debit balances (debit − credit) over the year's valid lines.
    SoldesComptes soldesComptes(qint64 exerciceId);
    // `condition` is one of the fixed conditions of the engine.
    QList<RubriqueEtat> chargerRubriques(const QString& condition, const QVariantMap& parametres);
    // `crediteur`: the headings read credit balances (liabilities, income). `comptesPlaces`: the accounts a
    // heading holds, each counted once, for the headings it lists; the others sum their prefixes.
    ResultatSection calculerSection(const QList<RubriqueEtat>& rubriques, const SoldesComptes& soldes,
                                    bool injecterResultat = true, std::optional<double> resultat = std::nullopt,
                                    bool crediteur = false, const QHash<QString, QStringList>* comptesPlaces = nullptr);
    ResultatSection calculerSectionModele(qint64 modeleId, const QString& section, const SoldesComptes& soldes,
                                          std::optional<double> resultat = std::nullopt);
    double montantRubrique(const RubriqueEtat& r, const SoldesComptes& soldes, bool crediteur = false);
    std::optional<QString> resoudrePrefixe(const QString& prefixe);
    // The headings with their "config:" prefixes resolved, those that name no account left out.
    QList<RubriqueEtat> resoudrePrefixes(QList<RubriqueEtat> rubriques);
    // The plain heading whose resolved prefix matching the account is the longest (the first on a tie); result
    // headings hold the computed result, never an account.
    std::optional<qsizetype> meilleureRubrique(const QList<RubriqueEtat>& rubriques, const QString& compte);
    CompteResultatCalcule calculerResultat(qint64 modeleId, const SoldesComptes& soldes);
    BilanCalcule calculerBilan(qint64 modeleId, const SoldesComptes& soldes);
    std::optional<TableauFluxCalcule> tableauFlux(qint64 modeleId, const Ligne& exercice, const SoldesComptes& soldes);

private:
    // The model and year the parameters name, and their statements.
    struct EtatsCalcules {
        Ligne modele;
        Ligne exercice;
        qint64 modeleId = 0;
        SoldesComptes soldes;
        BilanCalcule bilan;
        CompteResultatCalcule resultat;
        std::optional<TableauFluxCalcule> flux;
    };
    EtatsCalcules calculerEtats(const QVariantMap& parametres);
    // The section of a note of type "tableau".
    ResultatSection sectionNote(const Ligne& note, const SoldesComptes& soldes);
    std::optional<Ligne> exercicePrecedent(const Ligne& exercice);
    Lignes notes(qint64 modeleId);
    BaseDonnees& base_;
};
