#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class StockageSecurise;

// Connection settings of the workstation, stored as JSON under `corvelle_db_config`.
struct ParametresConnexion {
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString database = QStringLiteral("corvelle_erp");
    QString user;
    QString password;
    bool secure = true;

    // Missing or null keys take their defaults; a value of another kind throws.
    static ParametresConnexion depuisJson(const QJsonObject& o);
    QJsonObject versJson() const;
    // The stored text, keys in the order host, port, database, user, password, secure.
    QByteArray versTexteJson() const;

    bool operator==(const ParametresConnexion&) const = default;
};

inline const QString cleParametresConnexion = QStringLiteral("corvelle_db_config");

// None when absent or unreadable, without any report.
std::optional<ParametresConnexion> lireParametresConnexion(StockageSecurise& stockage);
void enregistrerParametresConnexion(StockageSecurise& stockage, const ParametresConnexion& p);
