#include "sales/services/plages_recherche_ventes.h"

#include "core/donnees/outils_service.h"

#include <QSet>
#include <algorithm>

namespace {

// Beyond this, the text matches so much that reading every sale costs no more.
constexpr qsizetype plagesMax = 2000;

bool chiffres(const QString& t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Ids whose decimal text contains `t` (digits): `t` preceded by any number
// without a leading zero and followed by k free digits, for each k.
bool idsContenant(const QString& t, qint64 idMax, QList<std::pair<qint64, qint64>>& ids)
{
    if (t.size() > 18)
        return true;
    const qint64 v = t.toLongLong();
    qint64 puissanceT = 1;
    for (qsizetype i = 0; i < t.size(); ++i)
        puissanceT *= 10;
    const qint64 premierPrefixe = t.front() == u'0' ? 1 : 0;
    for (qint64 pk = 1; pk <= idMax; pk *= 10) {
        const qint64 q = idMax / pk;
        for (qint64 prefixe = premierPrefixe; prefixe <= (q - v) / puissanceT && q >= v; ++prefixe) {
            const qint64 debut = (prefixe * puissanceT + v) * pk;
            if (debut == 0)
                continue;
            ids.append({debut, debut + pk - 1});
            if (ids.size() > plagesMax)
                return false;
        }
        if (pk > idMax / 10)
            break;
    }
    return true;
}

// Ids whose decimal text starts with `t` (digits).
void idsCommencantPar(const QString& t, qint64 idMax, QList<std::pair<qint64, qint64>>& ids)
{
    if (t.front() == u'0' || t.size() > 18)
        return;
    const qint64 v = t.toLongLong();
    for (qint64 pk = 1; v <= idMax / pk; pk *= 10) {
        ids.append({v * pk, v * pk + pk - 1});
        if (pk > idMax / 10)
            break;
    }
}

// `t` read at `decalage` in `texte`, where a "d" of the template stands for any digit.
bool compatible(const QString& t, const QString& texte, qsizetype decalage)
{
    if (decalage + t.size() > texte.size())
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar m = texte.at(decalage + i), c = t.at(i);
        if (m == u'd' ? !(c >= u'0' && c <= u'9') : m != c)
            return false;
    }
    return true;
}

} // namespace

std::optional<PlagesRechercheVentes> plagesRecherche(const QString& t, qint64 idMax, int anneeMin, int anneeMax)
{
    if (t.isEmpty() || anneeMin < 1000 || anneeMax > 9000)
        return std::nullopt;
    PlagesRechercheVentes r;
    const QString heure = QStringLiteral(" dd:dd:dd");
    // A time of day is in every day's sales.
    for (qsizetype k = 1; k < heure.size(); ++k)
        if (compatible(t, heure, k))
            return std::nullopt;

    // The ticket from its start, with or without the restaurant's "R" (in
    // sql()), then from inside its date: the tickets of each date it fits.
    r.texte = t;
    QSet<QString> prefixes;
    for (QDate d(anneeMin - 1, 1, 1); d.year() <= anneeMax + 1; d = d.addDays(1)) {
        const QString date = d.toString(QStringLiteral("ddMMyyyy"));
        for (qsizetype k = 1; k < 8; ++k) {
            const QString tete = t.left(8 - k);
            if (!date.mid(k).startsWith(tete))
                continue;
            const QString suite = t.mid(tete.size());
            if (suite.isEmpty() || (suite.front() == u'/' && (suite.size() == 1 || chiffres(suite.mid(1))))) {
                const QString debut = date + u'/' + suite.mid(1);
                prefixes.insert(debut);
                prefixes.insert(QStringLiteral("R") + debut);
            }
        }
    }
    r.prefixesTicket = QStringList(prefixes.begin(), prefixes.end());
    r.prefixesTicket.sort();
    // After the ticket's "/" comes the sale's id.
    if (t.front() == u'/') {
        if (t.size() == 1)
            return std::nullopt;
        if (chiffres(t.mid(1)))
            idsCommencantPar(t.mid(1), idMax, r.ids);
    }
    if (chiffres(t) && !idsContenant(t, idMax, r.ids))
        return std::nullopt;

    // The validation days whose date, and the time's shape after it, hold the text.
    for (QDate d(anneeMin, 1, 1); d.year() <= anneeMax; d = d.addDays(1)) {
        const QString texte = d.toString(Qt::ISODate) + heure;
        for (qsizetype k = 0; k < 10; ++k) {
            if (!compatible(t, texte, k))
                continue;
            if (!r.jours.isEmpty() && r.jours.last().second.addDays(1) == d)
                r.jours.last().second = d;
            else
                r.jours.append({d, d});
            break;
        }
    }
    if (r.ids.size() + r.prefixesTicket.size() + r.jours.size() > plagesMax)
        return std::nullopt;
    return r;
}

QString PlagesRechercheVentes::sql(const QString& statuts, QVariantMap& p) const
{
    QStringList branches, ou;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        ou << QStringLiteral("id BETWEEN :pi%1a AND :pi%1b").arg(i);
        p.insert(QStringLiteral("pi%1a").arg(i), ids.at(i).first);
        p.insert(QStringLiteral("pi%1b").arg(i), ids.at(i).second);
    }
    if (!ou.isEmpty())
        branches << QStringLiteral("SELECT id FROM ventes WHERE ") + ou.join(QStringLiteral(" OR "));
    ou = QStringList{QStringLiteral("numTicket LIKE :pt")};
    p.insert(QStringLiteral("pt"), motifContient(texte).mid(1));
    if (texte.front().isDigit()) {
        ou << QStringLiteral("numTicket LIKE :ptr");
        p.insert(QStringLiteral("ptr"), motifContient(QStringLiteral("R") + texte).mid(1));
    }
    // Digits follow such a prefix, and a digit sorts before any letter.
    for (qsizetype i = 0; i < prefixesTicket.size(); ++i) {
        ou << QStringLiteral("(numTicket >= :pt%1a AND numTicket < :pt%1b)").arg(i);
        p.insert(QStringLiteral("pt%1a").arg(i), prefixesTicket.at(i));
        p.insert(QStringLiteral("pt%1b").arg(i), prefixesTicket.at(i) + u'A');
    }
    branches << QStringLiteral("SELECT id FROM ventes WHERE ") + ou.join(QStringLiteral(" OR "));
    ou.clear();
    for (qsizetype i = 0; i < jours.size(); ++i) {
        ou << QStringLiteral("v.dateValidation BETWEEN :pj%1a AND :pj%1b").arg(i);
        p.insert(QStringLiteral("pj%1a").arg(i), jours.at(i).first.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
        p.insert(QStringLiteral("pj%1b").arg(i), jours.at(i).second.toString(Qt::ISODate) + QStringLiteral(" 23:59:59"));
    }
    if (!ou.isEmpty())
        branches << QStringLiteral("SELECT v.id FROM ventes v WHERE v.deleted_at IS NULL AND ") + statuts + QStringLiteral(" AND (")
                + ou.join(QStringLiteral(" OR ")) + u')';
    return branches.join(QStringLiteral(" UNION "));
}
