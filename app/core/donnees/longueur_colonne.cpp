/*
 * Turns the schema asset into a map from "table.colonne" to a character length, built at the first
 * lookup and kept until the process ends. Later changes to the asset are therefore not seen, and a
 * file that cannot be opened leaves the map empty, so each lookup gives 0.
 */
#include "core/donnees/longueur_colonne.h"

#include "core/ecrans/assets.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QHash<QString, int> lireLongueurs()
{
    QHash<QString, int> longueurs;
    QFile f(cheminAsset(QStringLiteral("assets/schema_reference.json")));
    if (!f.open(QIODevice::ReadOnly))
        return longueurs;
    // Anchored on the backquoted column name, so a CHAR further along the ddl is not taken: `nom`
    // VARCHAR(50) captures 50.
    static const QRegularExpression type(QStringLiteral(R"(^`[^`]+`\s+(?:VAR)?CHAR\((\d+)\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QJsonObject tables = QJsonDocument::fromJson(f.readAll()).object().value(u"tables").toObject();
    for (auto t = tables.begin(); t != tables.end(); ++t) {
        for (const QJsonValue& c : t.value().toObject().value(u"colonnes").toArray()) {
            const QJsonObject colonne = c.toObject();
            const QRegularExpressionMatch m = type.match(colonne.value(u"ddl").toString());
            if (m.hasMatch())
                longueurs.insert(t.key() + QLatin1Char('.') + colonne.value(u"nom").toString(), m.captured(1).toInt());
        }
    }
    return longueurs;
}

} // namespace

int longueurColonne(const QString& tableColonne)
{
    static const QHash<QString, int> longueurs = lireLongueurs();
    return longueurs.value(tableColonne, 0);
}
