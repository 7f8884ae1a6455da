#pragma once

// The kitchen ticket as a one-page PDF on an 80 mm roll, as tall as its content.

#include "restaurant/services/service_caisse_resto.h"

#include <QByteArray>
#include <QString>

QByteArray genererTicketCuisinePdf(const TicketCuisine& ticket);
// "ticket-cuisine-" + the number + ".pdf", the number made safe for a file name.
QString nomFichierTicketCuisine(const TicketCuisine& ticket);
