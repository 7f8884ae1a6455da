#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Tolerant word search shared by the side-menu search and the report centre.

// Folded words of a text (see replierTexte); none for an empty or punctuation-only text.
QStringList decouperMotsRecherche(const QString& texte);
// The word itself and every word of the synonym groups that hold it.
QSet<QString> groupeSynonymes(const QString& mot);
// 3: a word equals it; 2: a word starts with it (or contains it, from 3 letters);
// 1: a synonym or a near miss (from 5 letters); 0: nothing.
int noterMotRecherche(const QString& mot, const QStringList& mots);
// Sum of the scores of every word of the search text against the text; 0 as
// soon as one word scores 0; 1 when the search text has no word.
int noterTexteRecherche(const QString& requete, const QString& texte);
