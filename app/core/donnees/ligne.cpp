/*
 * Reads one result row by column name or by position. Name lookups go through indice, then the
 * null flags decide between the stored text and an absent value. The column names are shared
 * through colonnes_, while valeurs_ and nuls_ run in parallel by position and must have the same
 * length. An unknown column reads like a NULL one; only contient tells the two apart.
 */
#include "core/donnees/colonnes_ligne.h"

Ligne::Ligne(std::shared_ptr<const Colonnes> colonnes, QList<QString> valeurs, QList<bool> nuls,
             QList<QByteArray> binaires)
    : colonnes_(std::move(colonnes)), valeurs_(std::move(valeurs)), nuls_(std::move(nuls)),
      binaires_(std::move(binaires))
{
}

int Ligne::indice(QStringView colonne) const
{
    if (!colonnes_)
        return -1;
    // Small rows: a linear scan from the end beats hashing and keeps "later wins".
    const QStringList& noms = colonnes_->noms;
    if (noms.size() <= Colonnes::parcoursMax) {
        for (int i = noms.size() - 1; i >= 0; --i)
            if (noms[i] == colonne)
                return i;
        return -1;
    }
    return colonnes_->indices.value(colonne.toString(), -1);
}

QString Ligne::texte(QStringView colonne) const
{
    const int i = indice(colonne);
    return i < 0 || nuls_[i] ? QString() : valeurs_[i];
}

std::optional<QString> Ligne::valeur(QStringView colonne) const
{
    const int i = indice(colonne);
    if (i < 0 || nuls_[i])
        return std::nullopt;
    return valeurs_[i];
}

QByteArray Ligne::octets(QStringView colonne) const
{
    const int i = indice(colonne);
    if (i < 0 || nuls_[i])
        return {};
    // binaires_ may be shorter than the row. A null entry falls back on the text's UTF-8 bytes,
    // while an empty entry that is not null is returned as it is.
    if (i < binaires_.size() && !binaires_[i].isNull())
        return binaires_[i];
    return valeurs_[i].toUtf8();
}

bool Ligne::contient(QStringView colonne) const { return indice(colonne) >= 0; }

bool Ligne::estNul(QStringView colonne) const
{
    const int i = indice(colonne);
    return i < 0 || nuls_[i];
}

QString Ligne::nomColonne(int i) const { return colonnes_ ? colonnes_->noms.value(i) : QString(); }

std::optional<QString> Ligne::valeurA(int i) const
{
    if (i < 0 || i >= valeurs_.size() || nuls_[i])
        return std::nullopt;
    return valeurs_[i];
}

QStringList Ligne::nomsColonnes() const { return colonnes_ ? colonnes_->noms : QStringList(); }
