#pragma once

// Company and store codes and per-store document numbers of the till's own
// tables (sales days, sessions, deposits). The accounting module's
// numeroDocument and lireCodesSocieteMagasin do the same for every module:
// these give way to them once the till builds on that module.

#include <QString>

class ConnexionTransaction;

struct CodesCaisse {
    QString codeSociete;
    QString codeMagasin;
};

// The codes of the first store joined to its company; "SOC001" / "MAG001" for a missing one.
CodesCaisse lireCodesCaisse(ConnexionTransaction& connexion);

// prefix + 8 digits: one more than the store's highest number of that prefix
// in `table`, whose row is locked FOR UPDATE; each table has a unique key on
// (code_magasin, numero), so a race ends in a replayed transaction, never a
// doubled number. `table` is one of journees, sessionventes, versements.
QString numeroDocumentCaisse(ConnexionTransaction& connexion, const QString& codeMagasin, const QString& prefixe,
                             const QString& table);
