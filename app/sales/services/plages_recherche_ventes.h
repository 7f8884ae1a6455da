#pragma once

// The index ranges that hold every sale a history search can match, so that
// a search reads what it may find rather than every sale. A ticket written by
// the tills is "DDMMYYYY/id" or "RDDMMYYYY/id" (the sale's own id); a
// validation date reads "YYYY-MM-DD HH:MM:SS".

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <utility>

struct PlagesRechercheVentes {
    QString texte;                           // the tickets that start with it
    QList<std::pair<qint64, qint64>> ids;    // inclusive
    QStringList prefixesTicket;              // the tickets of a day with the start of an id: "DDMMYYYY/" and digits
    QList<std::pair<QDate, QDate>> jours;    // validation days, inclusive

    // A UNION of the ids in those ranges, its values added to `p`; `statuts`
    // is the listed sales' status condition on `v`.
    QString sql(const QString& statuts, QVariantMap& p) const;
};

// The ranges for the trimmed text `t` over sales up to `idMax`, created or
// validated between the years given; none when the text can match a time of
// any day or too many ranges (the search then reads every sale).
std::optional<PlagesRechercheVentes> plagesRecherche(const QString& t, qint64 idMax, int anneeMin, int anneeMax);
