#pragma once

// Results and catalogue entries of the reports, and the small helpers the
// report builders share.

#include "core/base_donnees.h"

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
};

enum class TypeParam { texte, choix, date, entier, decimal };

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
// Two decimals, "." and no grouping; empty for exactly 0.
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
