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
    // With TLS the server's certificate is always checked: against this
    // authority file (PEM), else the system's store, or, when set, against
    // this pinned SHA-1 fingerprint of the certificate itself (hex, ':' allowed).
    QString fichierCa;
    QString empreinteCertificat;
    // Waits on the network and for a free pooled connection, in seconds.
    int delaiLectureS = 120;
    int delaiEcritureS = 60;
    int delaiAttentePoolS = 30;

    // Missing or null keys take their defaults; a value of another kind throws.
    static ParametresConnexion depuisJson(const QJsonObject& o);
    QJsonObject versJson() const;
    // The stored text, keys in the order host, port, database, user, password, secure;
    // then, only when set, ca_file, fingerprint, read_timeout, write_timeout, pool_timeout.
    QByteArray versTexteJson() const;
    // The fingerprint as 40 upper-case hex digits, empty when none; throws
    // std::invalid_argument with a French message when it is malformed.
    QByteArray empreinteNormalisee() const;

    bool operator==(const ParametresConnexion&) const = default;
};

inline const QString cleParametresConnexion = QStringLiteral("corvelle_db_config");

// None when absent or unreadable, without any report.
std::optional<ParametresConnexion> lireParametresConnexion(StockageSecurise& stockage);
void enregistrerParametresConnexion(StockageSecurise& stockage, const ParametresConnexion& p);
