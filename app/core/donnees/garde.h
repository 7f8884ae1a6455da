#pragma once

#include <QString>
#include <QVariantMap>
#include <utility>

class ConnexionTransaction;

// A rule that must hold across the nodes of a cluster ("only one", "not after
// the closing") rests on a guard row that every writer the rule concerns
// writes first, inside its transaction: on one server the write locks the row
// until COMMIT; on Galera two such writes conflict at certification and one
// transaction is replayed (1213), seeing the other's rows. The version always
// changes, so the write is never an empty one that the cluster skips.
void ecrireGarde(ConnexionTransaction& cx, const QString& portee, const QString& cle);
void ecrireGarde(ConnexionTransaction& cx, const QString& portee, qint64 id);
// The same write as one statement of a batch (ConnexionTransaction::executerEnSuite). It creates
// the row on first use, so the reads after it in the batch are always behind the guard: a guard
// created later, after the reads, would certify them against nothing. One row affected when it
// created the row, two when it was there.
std::pair<QString, QVariantMap> instructionGarde(const QString& portee, const QString& cle);
// The same for the row that `selection` reads (a fixed SELECT of its `id`, with its parameters): nothing written when
// it reads none.
std::pair<QString, QVariantMap> instructionGardeDe(const QString& portee, const QString& selection, QVariantMap parametres);
