#pragma once

#include "core/donnees/base_donnees.h"

#include <QByteArray>

// The end of the statement in `sql` (after its last character that is not a
// space, a comment or a final `;`), or -1 when a `;` outside quotes and
// comments is followed by more text.
qsizetype finInstruction(const QByteArray& sql, ModeCitation mode);
// A stored program's definition holds its body's `;` in one statement.
bool definitionDeProgramme(const QByteArray& sql);
// A CALL: its statements commit one by one outside a transaction.
bool appelDeProcedure(const QString& sql);
