#pragma once

#include "core/session/stockage_securise.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Secure-store key of the workstation's API settings.
inline const QString cleParametresApi = QStringLiteral("corvelle_api_settings");

// The e-invoicing (FNE) and customer-ordering settings of one workstation.
struct ParametresApi {
    QString environnement = QStringLiteral("test");    // "test" or "production"
    QString modeDeclenchement = QStringLiteral("auto"); // "auto" or "manuel"
    QString urlTest;
    QString cleTest;
    QString urlProduction;
    QString cleProduction;
    QString urlCommandeClient;

    bool estProduction() const;
    // Address of the active environment, trimmed, one trailing "/" removed; none when empty.
    std::optional<QString> urlActive() const;
    // Key of the active environment, trimmed; none when empty.
    std::optional<QString> cleActive() const;
    bool estConfiguree() const;

    // Throws std::invalid_argument when a member is neither a text nor null.
    static ParametresApi depuisJson(const QJsonObject& objet);
    // The seven members of the stored record, in their stored order.
    QList<std::pair<QString, QString>> versJson() const;
    // The compact JSON text of versJson, members in that order.
    QString versTexteJson() const;
    ParametresApi avecUrlCommandeClient(const QString& adresse) const;
};

// The record in the workstation's secure store.
class DepotParametresApi {
public:
    explicit DepotParametresApi(StockageSecurise& stockage) : stockage_(stockage) {}

    // The stored record; the defaults when it is missing, unreadable or malformed. Never fails.
    ParametresApi charger() const;
    // Replaces the whole record; a failure of the store reaches the caller.
    void enregistrerParametresApi(const ParametresApi& parametres);

private:
    StockageSecurise& stockage_;
};

// Null when the address is acceptable (empty, or http/https with a host), else the refusal text.
std::optional<QString> verifierUrlApi(const QString& adresse);

// Saves the e-invoicing half typed on the "API FNE" tab (the customer-ordering
// address of `saisie` is ignored: the stored one is kept). Addresses and keys
// are trimmed. Returns "Paramètres FNE enregistrés sur ce poste."; refusals
// are ErreurMetier. Kept to the system group and the profile SupperAdmin.
QString enregistrerParametresFne(DepotParametresApi& depot, const ParametresApi& saisie);

// A key as shown while hidden: one "•" per character.
QString masquerCle(const QString& cle);
