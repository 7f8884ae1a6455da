#pragma once

#include <QString>

class ConnexionTransaction;

// Company and store codes stamped on documents.
struct CodesSocieteMagasin {
    QString codeSociete;
    QString codeMagasin;
};

// The first store (by id) with its company; "SOC001" / "MAG001" for what is missing.
CodesSocieteMagasin lireCodesSocieteMagasin(ConnexionTransaction& cx);

// Next number of `table` for the store: `prefixe` and an 8-digit counter
// (longer when it outgrows 8 digits). The rows read stay locked until the
// caller's transaction ends. `table` must be one of the numbered tables
// ("sessionventes", "journees", "depenses", "mouvements", "ventedetails",
// "versements", "demarques", "inventaires"); any other is refused.
QString numeroDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe,
                       const QString& table);
