#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Cells an import may hold (rows of a file, or records times columns), so
// that what a reader builds stays within a few hundred megabytes.
inline constexpr qint64 cellulesMaxImport = 2'000'000;

// What the parts of a workbook may expand to once decompressed, so that a
// small archive cannot fill the memory.
struct LimitesXlsx {
    qint64 parPartie = 200ll * 1024 * 1024;
    qint64 total = 300ll * 1024 * 1024;
    // Cells of the result (empty cells placed before a far column included,
    // a row without cells counted as one) and shared strings.
    qint64 cellules = cellulesMaxImport;
    // Characters of the texts kept (shared strings and cell values).
    qint64 caracteres = 50'000'000;
    // Bytes between two tags: one text longer than this is refused unread.
    qint64 texte = 1024 * 1024;
};

// Texts of the cells of the first worksheet (xl/worksheets/sheet1.xml, else
// the first sheet part in name order), as rows; index 0 is column A. Shared
// and inline strings are resolved (phonetic runs left out, every XML entity
// and character reference decoded); numbers, booleans and dates keep their
// stored text (dates as serial day numbers). Refusals are ErreurMetier.
QList<QStringList> lireClasseurXlsx(const QByteArray& octets, const LimitesXlsx& limites = {});
