#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariantMap>
#include <stdexcept>

class Ligne;

// A JSON text that does not parse.
class ErreurFormat : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of a standard JSON text (object, array or scalar); throws ErreurFormat.
QJsonValue decoderJson(const QString& texte);

// A row as a map from column name to text, or to a null QVariant for NULL.
QVariantMap ligneEnMap(const Ligne& ligne);
