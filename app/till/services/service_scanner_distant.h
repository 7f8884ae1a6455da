#pragma once

// The phone scanner listener: phones on the shop's network post barcodes to
// the till of this workstation. One per program.

#include "core/session/stockage_securise.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QHttpServerRequest;
class ServeurScannerHttp;

inline const QString cleScannerPort = QStringLiteral("scanner_distant_port");
inline const QString cleScannerJeton = QStringLiteral("scanner_distant_jeton");
inline const QString cleScannerActif = QStringLiteral("scanner_distant_actif");
inline const QString cheminScannerDistant = QStringLiteral("/api/scanner-distant/code");
// The right that reads the token, changes the port or the token and starts the listener.
inline const QString droitScanner = QStringLiteral("scanner.distant");

struct ReponseScanner {
    int statut = 200;
    QByteArray corps; // JSON text
};

class ServiceScannerDistant : public QObject {
    Q_OBJECT
public:
    static constexpr int portParDefaut = 8765;
    static constexpr int tailleMaxCorps = 4096;
    static constexpr int longueurMaxCode = 100;
    static constexpr int echecsAvantBlocage = 5;
    static constexpr int dureeBlocageS = 300;
    static constexpr int dureeCodesRecentsS = 120;
    static constexpr int nombreMaxCodesRecents = 20;

    // `horloge` gives now (tests move it).
    explicit ServiceScannerDistant(StockageSecurise& stockage, std::function<QDateTime()> horloge = {},
                                   QObject* parent = nullptr);
    ~ServiceScannerDistant() override;

    // The program's listener on that store, created on first use.
    static ServiceScannerDistant& instance(StockageSecurise& stockage);
    // The program's listener when created, else null.
    static ServiceScannerDistant* instanceExistante();

    int lirePort();
    // Refuses a port outside 1024-65535 with std::invalid_argument.
    void definirPort(int port);
    QString lireJeton();
    // 32 bytes of the system's secure generator, URL-safe base64 without padding.
    QString creerJeton();

    // Binds to `adresses` (default: the workstation's LAN IPv4 addresses,
    // never the any-address); nothing when already running. Failures throw.
    void demarrer(std::optional<int> port = std::nullopt, std::optional<QList<QHostAddress>> adresses = std::nullopt);
    // Stops at once; `enregistrer` stores the switch off (a logout keeps it).
    void arreter(bool enregistrer = true);
    std::optional<int> portEcoute() const;
    QList<QHostAddress> adressesEcoute() const;
    bool activationEnregistree();

    // One request: the status and JSON body to answer. Never throws.
    ReponseScanner traiterRequete(const QString& adresseClient, const QByteArray& methode, const QString& chemin,
                                  const QByteArray& autorisation, const QByteArray& corps);
    // Codes received while no till listened, in the last 120 s, oldest first; handed over once.
    QStringList prendreCodesRecents();

    // The non-loopback IPv4 addresses of the running interfaces.
    static QList<QHostAddress> adressesReseauLocal();

Q_SIGNALS:
    // An accepted code, to the till screens listening now.
    void codeRecu(const QString& code);

private:
    struct CodeRecu {
        QDateTime recuLe;
        QString code;
    };
    struct EchecsClient {
        QDateTime premierEchec;
        int nombreEchecs = 0;
    };
    void publierCode(const QString& code);
    void purger();
    // The token without a right checked (the requests' check), made on first use.
    QString jeton();
    QString nouveauJeton();
    QDateTime maintenant() const;

    StockageSecurise& stockage_;
    std::function<QDateTime()> horloge_;
    std::unique_ptr<ServeurScannerHttp> serveur_;
    std::optional<QString> jeton_;
    QList<CodeRecu> codesRecents_;
    QHash<QString, EchecsClient> echecs_;
};
