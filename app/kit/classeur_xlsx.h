#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// What the parts of a workbook may expand to once decompressed, so that a
// small archive cannot fill the memory.
struct LimitesXlsx {
    qint64 parPartie = 200ll * 1024 * 1024;
    qint64 total = 300ll * 1024 * 1024;
    // Cells of the result, empty cells placed before a far column included.
    qint64 cellules = 20'000'000;
};

// Texts of the cells of the first worksheet (xl/worksheets/sheet1.xml, else
// the first sheet part in name order), as rows; index 0 is column A. Shared
// and inline strings are resolved; numbers, booleans and dates keep their
// stored text (dates as serial day numbers). Refusals are ErreurMetier.
QList<QStringList> lireClasseurXlsx(const QByteArray& octets, const LimitesXlsx& limites = {});
