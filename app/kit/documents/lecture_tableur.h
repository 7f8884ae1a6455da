#pragma once

#include "kit/documents/classeur_xlsx.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QRegularExpressionMatch;

// Largest file the import readers take: 100 Mo.
inline constexpr qint64 tailleMaxFichierImport = 104857600;

// One record of an import file: normalised column name → trimmed cell text.
// Every non-empty normalised header of the file is a key of every record.
using EnregistrementImport = QMap<QString, QString>;

// Records of an XLSX, CSV or TXT file; the first row names the columns, blank
// rows are skipped, and of two columns of one name the first wins. Throws
// ErreurMetier for a file too large or of another type, and for more than
// cellulesMaxImport cells (records times columns).
QList<EnregistrementImport> lireFichierImport(const QByteArray& octets, const QString& nomFichier);

// "Prix de vente TTC" gives "prix_de_vente_ttc", "Code-barres*" "code_barres".
QString normaliserEntete(const QString& entete);

// Rows of texts of an XLSX, CSV or TXT file, blank rows included; same limit
// and refusals as lireFichierImport.
QList<QStringList> lireLignesTableur(const QByteArray& octets, const QString& nomFichier);

// CSV in UTF-8, or in Windows-1252 when the bytes are not valid UTF-8 (what a
// spreadsheet on a French Windows saves); separator ";", TAB or "," from the
// first line; every line end gives a row. More than cellulesMaxImport cells
// are refused.
QList<QStringList> lireCsvDetecte(const QByteArray& octets);
// CSV text with "," or ";" from the first line; rows of blanks are dropped;
// same cell limit.
QList<QStringList> analyserCsv(const QString& texte);
// Cells joined by ";", rows by LF, quoted where needed; no BOM, no final LF.
QString ecrireCsv(const QList<QStringList>& lignes);

// &lt; &gt; &quot; &apos; &amp; and numeric references (&#10; &#xE9;), in one
// pass ("&amp;lt;" gives "&lt;"); anything else is left as written.
QString decoderEntitesXml(const QString& texte);
// Name of a worksheet part: "xl/worksheets/sheet….xml".
bool estFeuilleXlsx(const QString& nomEntree);
// Group 1 of a match, empty when it did not take part.
QString premierGroupe(const QRegularExpressionMatch& correspondance);

// Local path of a picked file's address; none when it is not a local file.
std::optional<QString> cheminFichierChoisi(const QUrl& adresse);
