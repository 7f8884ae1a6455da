#pragma once

#include <QString>
#include <QVariantMap>
#include <utility>

class ConnexionTransaction;
struct ResultatRequete;

// Company and store codes stamped on documents.
struct CodesSocieteMagasin {
    QString codeSociete = QStringLiteral("SOC001");
    QString codeMagasin = QStringLiteral("MAG001");
};

// The first store (by id) with its company (else the first company); "SOC001" / "MAG001" for what is missing.
CodesSocieteMagasin lireCodesSocieteMagasin(ConnexionTransaction& cx);

// A chain's stores share one database: a sale belongs to the store of the session it was opened in. These SQL
// expressions give a store code that names a store, else the first store's code (NULL without any store).
// The store of the open session of seller `vendeurSql` (the text of his id) at till type `typeSql`.
QString sqlMagasinSession(const QString& vendeurSql, const QString& typeSql);
// The store of sale `venteSql` (its id).
QString sqlMagasinVente(const QString& venteSql);
// The first store's code.
QString sqlPremierMagasin();

// Series shared by every store (sale numbers, accounting pieces) keep one counter row that each number writes. In a
// chain (several stores), whose stores each work on their own cluster node, a store's tills take their numbers from a
// block of the series that the store reserves, so that they write the shared row once per block: this many numbers.
inline constexpr qint64 tailleBlocNumeros = 100;

// Tables whose rows carry a per-store document number.
bool estTableNumerotee(const QString& table);

// Next number of `table` for the store: `prefixe` and an 8-digit counter
// (longer once it outgrows 8 digits). The counter row stays locked until the
// caller's transaction ends; on first use it continues after the highest
// number already in the table. Any table outside estTableNumerotee is refused.
QString numeroDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe,
                       const QString& table);

// Reserves `n` (at least 1) consecutive numbers of `table` for the store, as
// n calls of numeroDocument would; returns the counter value of the first
// (the numbers are `prefixe` + that value and the next ones on 8 digits).
qint64 reserverNumerosDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe,
                               const QString& table, qint64 n);

// reserverNumerosDocument's advance as one statement of a batch, the count being the SQL expression `nombreSql`
// (its parameters in `p`) read in that statement; premierNumeroReserve then gives the first of the `n` numbers,
// `n` being that count as the caller read it in the same batch.
std::pair<QString, QVariantMap> instructionReserverNumeros(const QString& codeMagasin, const QString& prefixe, const QString& table,
                                                           const QString& nombreSql, QVariantMap p);
qint64 premierNumeroReserve(ConnexionTransaction& cx, const ResultatRequete& avance, const QString& codeMagasin,
                            const QString& prefixe, const QString& table, qint64 n);

// Gives back the last `n` numbers this transaction reserved, while it still holds the counter row.
void rendreNumerosDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe, const QString& table,
                           qint64 n);

// After numbers up to `dernier` were handed out following a numeroDocument of
// the same transaction: the counter row moves up to `dernier`.
void avancerNumeroDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe,
                           const QString& table, qint64 dernier);
