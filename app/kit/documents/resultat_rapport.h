#pragma once

// Results and catalogue entries of the reports, and the small helpers the
// report builders share.

#include "core/donnees/base_donnees.h"
#include "core/donnees/enumerations.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>

struct TableauRapport {
    QString titre;
    QStringList entetes;
    QList<QStringList> lignes;
    QList<int> colonnesNumeriques;
};

struct ResultatRapport {
    QString titre;
    QList<std::pair<QString, QString>> resume;
    QList<TableauRapport> tableaux;
    std::optional<QString> note;

    // The whole CSV document of the report style (BOM, LF, every field
    // quoted); the note is not written. Rows keep the cells they have.
    QString genererCsv() const;
    // One field: the formula guard, then between double quotes.
    static QString entreGuillemets(const QString& texte);
};

struct ParametreEtat {
    QString cle;
    QString libelle;
    TypeParam type = TypeParam::texte;
    QList<std::pair<QString, QString>> choix{};
    QString defaut{};
};

struct DefinitionEtat {
    QString code;
    QString categorie;
    QString titre;
    QString droit;
    QList<ParametreEtat> parametres;
};

// The trimmed parameter, empty when absent.
QString parametreRapport(const QVariantMap& p, const QString& cle);

// The SQL condition on p.numero_compte of compte_debut, compte_fin and
// classe (" AND …"), empty when none is given, and its parameters.
std::pair<QString, QVariantMap> construireFiltreComptes(const QVariantMap& parametres);
// Null for an empty text; the trimmed date when valid; else refused with
// `libelle` + " : date invalide (AAAA-MM-JJ).".
std::optional<QString> lireDateOptionnelle(const QString& texte, const QString& libelle);
// A quantity (stock, moved, sold, delivered) with the display currency's
// separators and its own decimals (shortest text, at most 6), never converted.
QString formaterQuantiteAffichee(double quantite);
// formaterMontant, but empty for exactly 0.
QString formaterMontantOuVide(double montant);
// formaterMontant with its default options, as a value.
extern const std::function<QString(double)> formaterMontantSimple;
// Row tests of the report builders: `id` written as text; the ledger's row of
// an account (`cid`); account numbers compared as texts; (label, number) of a row.
bool aPourIdentifiant(const Ligne& l, const QString& id);
bool estLigneDuCompte(const Ligne& l, const QString& idCompte);
bool comparerNumerosComptes(const QString& a, const QString& b);
std::pair<QString, QString> lireCompteDeLigne(const Ligne& l);
// The sum, over "([+-])\s*code" in "+" + formula, of sign × montants[code].
double evaluerFormuleRubrique(const std::optional<QString>& formule, const QMap<QString, double>& montants);
