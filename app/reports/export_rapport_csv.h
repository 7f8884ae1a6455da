#pragma once

// The rows of a report as the viewer shows them, and the report's CSV export.

#include "kit/documents/resultat_rapport.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

// Table index → (column index, ascending).
using ChoixTris = QMap<int, std::pair<int, bool>>;

// The rows of the table after the filter and its sort, every page included.
QList<QStringList> lignesAffichees(const TableauRapport& tableau, int index, const QString& filtre, const ChoixTris& tris);
// The result with each table's rows as shown; the result itself when there is
// neither a filter nor a sort.
ResultatRapport appliquerFiltreResultat(const ResultatRapport& resultat, const QString& filtre, const ChoixTris& tris);
// "rapport_" + code + "_" + AAAAMMJJ + "_" + HHMMSS + ".csv".
QString nomFichierRapportCsv(const QString& code, const QDateTime& moment);
// Needs reports.export. Writes the shown rows into `dossier` (empty: the
// Downloads folder) without replacing any file, and returns the path.
QString exporterRapportCsv(const QString& code, const ResultatRapport& resultat, const QString& filtre, const ChoixTris& tris,
                           const QString& dossier = {});
