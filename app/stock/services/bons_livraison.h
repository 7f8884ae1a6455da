#pragma once

// The delivery-note operations are members of ServiceBonsLivraison
// (accounting/services/service_bons_livraison.h); defined in bons_livraison.cpp.
#include "accounting/services/service_bons_livraison.h"

#include <QPair>

// (id, libelle) of the active products by label.
QList<QPair<qint64, QString>> listerProduitsActifs(BaseDonnees& base);

// "JJ/MM/AAAA HH:MM" of a date-time text; the text unchanged when it does not read.
QString formaterDateHeureCourte(const QString& texte);
