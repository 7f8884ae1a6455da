#pragma once

#include <QString>
#include <stdexcept>

// A business refusal: its French message is shown to the user unchanged.
class ErreurMetier : public std::runtime_error {
public:
    explicit ErreurMetier(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// Text shown for any failure: the message of a refusal as is, any other error after "Erreur : ".
QString texteErreur(const std::exception& e);
QString texteErreur(std::exception_ptr e);
// The failure's own text, for a caller that words it itself: a refusal's
// message, any other error's text, else "erreur inconnue"; `metier` tells a refusal.
QString texteBrutErreur(std::exception_ptr e, bool* metier = nullptr);
