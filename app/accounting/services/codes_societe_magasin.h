#pragma once

// Per-store document numbers and the company and store codes stamped on
// rows, on the caller's transaction connection.

#include "core/base_donnees.h"

#include <QString>

struct CodesSocieteMagasin {
    QString codeSociete = QStringLiteral("SOC001");
    QString codeMagasin = QStringLiteral("MAG001");
};

// The tables numbered per store; any other name is refused before reaching SQL.
bool estTableNumerotee(const QString& table);

// The prefix and the next 8-digit counter of the table for that store, drawn
// under the table-store-prefix counter row locked until the transaction ends.
QString numeroDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe, const QString& table);
// The codes of the first store (by id) joined to its company; "SOC001" and "MAG001" when missing.
CodesSocieteMagasin lireCodesSocieteMagasin(ConnexionTransaction& cx);
