#pragma once

// What the sales triggers keep for the dashboards and reports (the day totals, by
// seller and payment mode too, the lines' day margins, the product-day lines with the write counters of their days and
// each product's last sale day, in the till schema; for a write into a past day, the reports' product totals cached
// after it),
// kept by the services where there are no triggers: on a Galera node. A
// transaction that inserts or deletes a sale, writes its status, deletion,
// validation date, total, seller or payment mode, or writes the lines of a sale that counts, notes
// the sale, unless it is valid neither before nor after (a cart, an open
// order, a draft). Before its COMMIT, the node's rows take the difference
// between what the sale counts now and what it counted, kept per sale
// (`ventes_totaux_parts`, `ventes_produits_parts`).

#include "core/donnees/base_donnees.h"

#include <QList>
#include <functional>

// On a Galera node only: elsewhere the sales triggers keep them.
void noterVentesModifiees(ConnexionTransaction& cx, const QList<qint64>& ventes);

// The same, at once, on any server; with `avecValidation` the writes go with the COMMIT.
void tenirCumulsVentes(ConnexionTransaction& cx, QList<qint64> ventes, bool avecValidation = false);

// The reads that tenirCumulsVentes starts with, for the caller to send in an earlier message of its transaction once
// the sales are as they will be committed. noterVentesLues notes the sales like noterVentesModifiees, with those
// reads' answers (`lus`, called before the COMMIT): the writes then go with the COMMIT, with no read of their own.
// Answers missing there, or other sales noted since, and the reads are made again.
QList<std::pair<QString, QVariantMap>> requetesCumulsVentes(QList<qint64> ventes);
void noterVentesLues(ConnexionTransaction& cx, const QList<qint64>& ventes, std::function<QList<ResultatRequete>()> lus);
