#pragma once

#include "till/service_sessions_caisse.h"

#include <QDialog>

// Whole units of the base currency, blanks between thousands, then its code
// ("-1 500 FCFA"); never converted to the display currency.
QString formaterMontantTicket(double montant);

// The X ticket of a closed session, shown on screen.
class TicketFermetureSession : public QDialog {
    Q_OBJECT
public:
    explicit TicketFermetureSession(RapportFermetureSession rapport, QWidget* parent = nullptr);

    const RapportFermetureSession& rapport() const { return rapport_; }

private:
    RapportFermetureSession rapport_;
};
