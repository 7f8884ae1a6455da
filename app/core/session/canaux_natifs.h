#pragma once

#include <QString>
#include <QVariantMap>
#include <QVariant>
#include <stdexcept>

// Named method channels: the only way the application reaches the host's
// native plugins (secure storage, PDF printing, screen information, window
// management). Messages are QVariant values (null, bool, numbers, texts,
// bytes, lists and maps).
class CanauxNatifs {
public:
    virtual ~CanauxNatifs() = default;
    // Throws ErreurCanal when the plugin reports an error or the channel or
    // method is unknown.
    virtual QVariant appeler(const QString& canal, const QString& methode, const QVariant& arguments = {}) = 0;
};

class ErreurCanal : public std::runtime_error {
public:
    ErreurCanal(QString code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(std::move(code)) {}
    const QString& code() const noexcept { return code_; }

private:
    QString code_;
};
