#pragma once

#include "restaurant/services/service_tables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

QString urlCommandeTable(const QString& base, const QString& jeton);
QString urlScanTable(const QString& base, const QString& jeton);
QString urlCommandeUnique(const QString& base);

// The trimmed address without trailing slashes when it starts with http:// or
// https:// and a host; otherwise none.
std::optional<QString> normaliserAdresseServeur(const QString& texte);

// The QR sheet: one card of two codes per table over A4 pages, or with `unique`
// one page with the restaurant's single code.
QByteArray construirePdfQrTables(const QString& base, const QList<TableQr>& tables, bool unique);
