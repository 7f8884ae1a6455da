/*
 * Joins a fixed prefix, the local day and six random characters: about 2.2 billion endings per
 * day, a repeat being unlikely but not excluded.
 */
#include "core/donnees/reference_mouvement.h"

#include <QDateTime>
#include <QRandomGenerator>

QString genererReferenceMouvement()
{
    static constexpr char16_t alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString r = QStringLiteral("MVT-") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + u'-';
    QRandomGenerator* g = QRandomGenerator::system();
    for (int i = 0; i < 6; ++i)
        r += QChar(alphabet[g->bounded(36)]);
    return r;
}
