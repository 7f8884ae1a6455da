#pragma once

#include <QHash>
#include <QString>

// Numbers, sizes and moments as the interface language writes them: in French
// a decimal comma and a narrow no-break space between thousands ("1 234,5"),
// in English "1,234.5".
QString formaterNombre(double valeur, int decimales);
// A size in bytes: "512 o", "32,8 Ko", "1,5 Mo", "2,0 Go" (English "32.8 KB"…).
QString formaterOctets(qint64 octets);
// An ISO date and time ("2026-12-26 17:04:05", "2026-12-26T17:04:05.123") as
// "dd/MM/yyyy HH:mm" (English "MM/dd/yyyy HH:mm", as the date field writes
// days); a date alone without the time; a month "2026-12" as "12/2026"; anything else unchanged.
QString formaterMoment(const QString& iso);
// A month "2024-02" written out as the interface language writes it:
// "février 2024", "February 2024"; anything else unchanged.
QString formaterMoisEnLettres(const QString& iso);
// The label of an action code of the audit journal ("restauration_echouee" →
// "Restauration échouée"); an unknown code in words, with their accents.
QString libelleActionAudit(const QString& code);
// The name of month `mois` (1–12) in the interface language, capitalised:
// "Janvier", "January"; short: "Janv.", "Jan".
QString nomMois(int mois);
QString nomMoisCourt(int mois);
// The short name of weekday `jour` (1 Monday – 7 Sunday), capitalised, without a final dot: "Lun", "Mon".
QString nomJourCourt(int jour);
// The French labels of the audit journal's module codes, and the label of one
// ("comptabilite" → "Comptabilité", translated); an unknown code in words.
const QHash<QString, QString>& libellesModulesAudit();
QString libelleModuleAudit(const QString& code);
