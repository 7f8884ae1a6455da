#pragma once

#include <QString>

// Lower-case a-z and 0-9 kept, every run of other characters as one "_", no
// "_" at either end. The caller lower-cases and maps accents first.
inline QString reduireAuxCaracteresSurs(const QString& texte)
{
    QString resultat;
    resultat.reserve(texte.size());
    bool separateur = false;
    for (const QChar c : texte) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            if (separateur && !resultat.isEmpty())
                resultat.append(u'_');
            separateur = false;
            resultat.append(c);
        } else {
            separateur = true;
        }
    }
    return resultat;
}
