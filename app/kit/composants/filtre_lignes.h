#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// One term of a list filter query.
struct TermeFiltre {
    QString texte;                 // folded text; empty for a numeric term
    std::optional<int> colonne;    // restricted to this column; absent = any column
    QString operateur;             // ">", ">=", "<", "<=", "=" or ".."; empty for a text term
    double valeur = 0;             // compared value, or lower bound of ".."
    double valeurMax = 0;          // upper bound of ".."
    bool exclu = false;            // written with a leading "-" or "!"
    quint64 lettres = 0;           // letters and digits of texte, to skip cells early; 0 skips none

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

// Rows' cells folded and read as numbers once per data load: filtering the same
// rows again at every keystroke then only compares.
class CellulesPreparees {
public:
    CellulesPreparees() = default;
    template <class Ligne, class Cellules> CellulesPreparees(const QList<Ligne>& lignes, Cellules&& cellules)
    {
        reserver(lignes.size());
        for (const Ligne& l : lignes)
            ajouter(cellules(l));
    }
    qsizetype nombreLignes() const { return qsizetype(debuts_.size()) - 1; }
    // correspondRequete on the cells of row `ligne`, the same answer.
    bool correspond(const RequeteFiltre& requete, qsizetype ligne) const;

private:
    struct Preparee {
        size_t debut = 0;   // folded text in textes_, up to the next cell's
        quint64 masque = 0; // its letters and digits
        double nombre = 0;  // the cell read as a number (lireNombreCellule); NaN: none
    };
    void reserver(qsizetype lignes);
    void ajouter(const QStringList& cellules);

    std::vector<char16_t> textes_;
    std::vector<Preparee> cellules_;
    std::vector<size_t> debuts_{0}; // first cell of each row, then the end
};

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

// The same over rows prepared once: `preparees` holds these rows, in this order.
template <class Ligne>
QList<Ligne> filtrerLignes(const QStringList& titres, const QString& requete, const QList<Ligne>& lignes,
                           const CellulesPreparees& preparees)
{
    if (requete.trimmed().isEmpty())
        return lignes;
    const RequeteFiltre analyse = analyserRequeteFiltre(requete, titres);
    if (analyse.termes.isEmpty())
        return lignes;
    QList<Ligne> resultat;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (preparees.correspond(analyse, i))
            resultat.append(lignes[i]);
    }
    return resultat;
}

// Rows given as their cell texts.
inline QList<QStringList> filtrerLignes(const QStringList& titres, const QString& requete, const QList<QStringList>& lignes)
{
    return filtrerLignes(titres, [](const QStringList& l) -> const QStringList& { return l; }, requete, lignes);
}
