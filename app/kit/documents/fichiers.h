#pragma once

#include <QString>
#include <optional>

// Deletes one file; throws std::runtime_error with the system's reason when
// it cannot (callers test that the file exists first).
void supprimerFichier(const QString& chemin);

// Microseconds since 1970 (UTC) followed by a random number below 2^30: the
// stem of stored documents and signatures.
QString nomFichierUnique();

// Absolute path of a stored relative path ("/" or "\" separated) under
// `racine`; none when it is empty or would leave the folder (a ".." part, an
// absolute path, a drive letter, a colon, a NUL, a Windows device name such
// as CON or docs/NUL.png).
std::optional<QString> cheminSousDossier(const QString& racine, const QString& relatif);

// The stored picture's file under `racine` (the workstation's files folder),
// or none: empty path, a path containing "..", or no such file. Whether a
// file exists is asked once per path for the life of the process.
std::optional<QString> fichierImageLocal(const QString& relatif, const QString& racine);

// "2026-03-05 14:07:09" gives "05/03/2026", with the time "05/03/2026 14:07";
// fewer than 10 characters give "". Positions are taken as they stand.
QString formaterDateFr(const QString& date, bool avecHeure = false);
QString formaterDateFr(const std::optional<QString>& date, bool avecHeure = false);
// "AAAA-MM-JJ" gives "JJ/MM/AAAA"; a text that does not split on "-" into
// exactly three parts comes back unchanged.
QString formaterDateJjMmAaaa(const QString& date);

// A file name built from database values, safe on Windows: no separator,
// reserved character, control or bidirectional control character, trailing
// dot, nor device name (CON, NUL, COM1, LPT¹… with or without extension);
// at most 255 bytes of UTF-8, a short extension kept; "fichier" when nothing
// is left.
QString assainirNomFichier(const QString& nom);

// The longest file name, in bytes of UTF-8, the file systems take.
inline constexpr qsizetype octetsNomFichierMax = 255;

// The longest start of `texte` within `octets` bytes of UTF-8, never
// cutting a character in two.
QString debutEnOctets(const QString& texte, qsizetype octets);

// Opens a document with the program the desktop associates with it.
bool ouvrirDocument(const QString& chemin);

// Free bytes for the user on the volume holding `chemin`; -1 when unknown.
qint64 espaceLibreDisque(const QString& chemin);
