#pragma once

// The HTTP exchange with the e-invoice certification service (FNE).

#include "core/donnees/json_ordonne.h"

#include <QString>
#include <functional>
#include <stdexcept>

// The service's reply: body text and HTTP status.
struct ReponseFne {
    QString corps;
    int codeHttp = 0;
};

// Limits of the three stages of one exchange, in milliseconds.
struct DelaisFne {
    int ouvertureMs = 30000; // connection, TLS and request sent
    int enteteMs = 30000;    // response head
    int corpsMs = 30000;     // whole body
};

// A transport failure. `requeteEnvoyee` tells that the whole request had
// left: the service may have certified the invoice without our knowing it.
class ErreurEnvoiFne : public std::runtime_error {
public:
    ErreurEnvoiFne(const QString& message, bool requeteEnvoyee)
        : std::runtime_error(message.toStdString()), message_(message), requeteEnvoyee_(requeteEnvoyee) {}
    const QString& message() const noexcept { return message_; }
    bool requeteEnvoyee() const noexcept { return requeteEnvoyee_; }

private:
    QString message_;
    bool requeteEnvoyee_;
};

// POST of `corps` as JSON with the bearer `cle`, over a fresh connection
// (http or https with the certificate checked), redirects never followed,
// each stage bounded by `delais`; the body is read as strict UTF-8.
// Blocks the calling thread. Throws ErreurEnvoiFne.
ReponseFne envoyerJsonFne(const QString& url, const QString& cle, const ValeurJson& corps, const DelaisFne& delais = {});

// The sender a ServiceFne calls; envoyerJsonFne, or a stand-in in tests.
using EnvoiJsonFne = std::function<ReponseFne(const QString& url, const QString& cle, const ValeurJson& corps)>;
EnvoiJsonFne envoiJsonFne(const DelaisFne& delais = {});

// The reply's JSON object; an empty object for any other JSON value or text that is not JSON.
ValeurJson decoderReponseFne(const QString& texte);
