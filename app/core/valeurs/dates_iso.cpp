/*
 * Writes days as zero-padded ISO text, and checks such text by reading it back into a date and
 * formatting it again.
 */
#include "core/valeurs/dates_iso.h"

QString formaterDateIso(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString dateDuJourIso() { return formaterDateIso(QDate::currentDate()); }

const QRegularExpression& motifDateIso()
{
    static const QRegularExpression motif(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return motif;
}

bool estDateIsoValide(const QString& texte)
{
    // \d also takes non-ASCII digits: the formatted date must give the text back.
    if (!motifDateIso().match(texte).hasMatch())
        return false;
    const QDate d(texte.left(4).toInt(), texte.mid(5, 2).toInt(), texte.mid(8, 2).toInt());
    // `$` also matches before a final line feed: "2024-05-31\n" passes the pattern and is refused
    // by this comparison.
    return d.isValid() && formaterDateIso(d) == texte;
}
