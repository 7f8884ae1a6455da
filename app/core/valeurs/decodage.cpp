/*
 * Turns stored JSON text and database rows into Qt values.
 */
#include "core/valeurs/decodage.h"

#include "core/donnees/base_donnees.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QJsonValue decoderJson(const QString& texte)
{
    // Wrapped in an array so that a bare scalar reads too.
    QJsonParseError erreur{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + texte.toUtf8() + QByteArray("\n]"), &erreur);
    // The size test refuses text that parses inside the brackets without being one value: "1,2"
    // gives two elements, an empty text none.
    if (erreur.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        const QString detail = erreur.error != QJsonParseError::NoError ? erreur.errorString()
                                                                         : QStringLiteral("plusieurs valeurs");
        throw ErreurFormat(QStringLiteral("JSON invalide : %1").arg(detail).toStdString());
    }
    return doc.array().at(0);
}

QVariantMap ligneEnMap(const Ligne& ligne)
{
    QVariantMap m;
    for (int i = 0; i < ligne.taille(); ++i) {
        const auto v = ligne.valeurA(i);
        // NULL stays distinct from an empty text. Of two columns with the same name, the later
        // one's value is kept.
        m.insert(ligne.nomColonne(i), v ? QVariant(*v) : QVariant());
    }
    return m;
}
