#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <type_traits>
#include <utility>

// One term of a list filter query.
struct TermeFiltre {
    QString texte;                 // folded text; empty for a numeric term
    std::optional<int> colonne;    // restricted to this column; absent = any column
    QString operateur;             // ">", ">=", "<", "<=", "=" or ".."; empty for a text term
    double valeur = 0;             // compared value, or lower bound of ".."
    double valeurMax = 0;          // upper bound of ".."
    bool exclu = false;            // written with a leading "-" or "!"

    bool estNumerique() const { return !operateur.isEmpty(); }
};

// A parsed query: a row matches when every term holds.
struct RequeteFiltre {
    QList<TermeFiltre> termes;
};

// Lower case, accents removed, runs of characters other than a–z and 0–9 as one blank, trimmed.
QString replierTexte(QStringView texte);
// A cell read as a number ("1 250 000 FCFA", "12,5 %", "-300"), or absent.
std::optional<double> lireNombreCellule(QStringView texte);
// Levenshtein distance by UTF-16 unit, max + 1 as soon as it exceeds max.
int distanceEdition(QStringView a, QStringView b, int max);

RequeteFiltre analyserRequeteFiltre(const QString& requete, const QStringList& titres);
// The term against one cell, before the inversion of `exclu`.
bool correspondTerme(const TermeFiltre& terme, const QString& cellule);
bool correspondRequete(const RequeteFiltre& requete, const QStringList& cellules);

// Rows whose cells match the query, in their order; the list itself (shared,
// not copied) when the query is blank or has no term.
template <class Ligne, class Cellules>
QList<Ligne> filtrerLignes(const QStringList& titres, Cellules&& cellules, const QString& requete,
                           const QList<Ligne>& lignes)
{
    if (requete.trimmed().isEmpty())
        return lignes;
    const RequeteFiltre analyse = analyserRequeteFiltre(requete, titres);
    if (analyse.termes.isEmpty())
        return lignes;
    QList<Ligne> resultat;
    for (const Ligne& ligne : lignes) {
        if (correspondRequete(analyse, cellules(ligne)))
            resultat.append(ligne);
    }
    return resultat;
}

// Rows given as their cell texts.
inline QList<QStringList> filtrerLignes(const QStringList& titres, const QString& requete, const QList<QStringList>& lignes)
{
    return filtrerLignes(titres, [](const QStringList& l) -> const QStringList& { return l; }, requete, lignes);
}
