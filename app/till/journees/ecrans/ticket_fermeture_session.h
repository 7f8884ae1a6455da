#pragma once

#include "till/journees/services/service_sessions_caisse.h"

#include <QDialog>

// Whole units of the base currency, blanks between thousands, then its code
// ("-1 500 FCFA"); never converted to the display currency.
QString formaterMontantTicket(double montant);

class QPrinter;

// The ticket's body (its lines) printed as text on an 80 mm page.
void imprimerTicket(QWidget* ticket, QPrinter& imprimante);

// The X ticket of a closed session, shown on screen, with "Imprimer".
class TicketFermetureSession : public QDialog {
    Q_OBJECT
public:
    explicit TicketFermetureSession(RapportFermetureSession rapport, QWidget* parent = nullptr);

    const RapportFermetureSession& rapport() const { return rapport_; }

private:
    RapportFermetureSession rapport_;
};
