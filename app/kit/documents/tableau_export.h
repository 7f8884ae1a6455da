#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QPair>
#include <QSet>
#include <QVariant>
#include <functional>

class QIODevice;

// A titled table handed to the export writers. A cell is a text, an integer
// or a decimal number (QVariant); anything else is written as its text form.
struct TableauExport {
    QString titre;
    QString sousTitre;  // empty: no second line
    QStringList entetes;
    QList<QVariantList> lignes;
    QString nomFeuille{}; // XLSX sheet; empty: the title
};

// In the order of the toolbar menu.
enum class FormatExport { pdf, excel, csv, word, xml };

const QList<FormatExport>& formatsExport();
// "PDF", "Excel (.xlsx)", "CSV", "Word (.docx)", "XML" (never translated).
QString libelleFormatExport(FormatExport format);
// "pdf", "xlsx", "csv", "docx", "xml".
QString extensionFormatExport(FormatExport format);

bool estEntierCellule(const QVariant& valeur);
bool estDecimalCellule(const QVariant& valeur);
inline bool estNombreCellule(const QVariant& valeur) { return estEntierCellule(valeur) || estDecimalCellule(valeur); }

// Text of a cell in the PDF, DOCX, CSV and XML writers: 12.0 gives "12",
// 12.5 gives "12.5", a text is unchanged.
QString texteCellule(const QVariant& valeur);

// Escapes &, <, >, and " (not the apostrophe) and drops what XML 1.0 cannot
// hold: control characters other than TAB, LF and CR, U+FFFE, U+FFFF and
// unpaired surrogates.
QString echapperXml(const QString& texte);

// File-name stem of a title: "Liste des employés (Actifs)" gives
// "liste_des_employes_actifs"; an empty result gives "export".
QString nomFichierExport(const QString& titre);
// XML element name of a header: "2e trimestre" gives "c_2e_trimestre".
QString nomBaliseXml(const QString& entete);
// The two CSV styles: tables (CRLF, quoted only when needed) and reports
// (LF, every field quoted). Both carry the same guard against formulas.
enum class StyleCsv { tableau, rapport };
// One CSV cell, with the guard against formulas and the quoting.
QString celluleCsv(const QVariant& valeur, StyleCsv style = StyleCsv::tableau);

// Writers. Each writes the whole file to `sortie`, row after row; the
// generer… forms return the bytes.
void ecrireCsvTableau(const TableauExport& tableau, QIODevice& sortie);
void ecrireXmlTableau(const TableauExport& tableau, QIODevice& sortie);
QByteArray genererCsvTableau(const TableauExport& tableau);
QByteArray genererXmlTableau(const TableauExport& tableau);

void ecrireXlsxTableau(const TableauExport& tableau, QIODevice& sortie);
void ecrireDocxTableau(const TableauExport& tableau, QIODevice& sortie);
// A4 landscape with the Roboto fonts of the assets (the writer's default
// fonts when they cannot be loaded); the header row repeats on every page.
// Family of the Roboto fonts of the assets, loaded once; empty when they cannot be loaded.
QString famillePolicePdf();
void ecrirePdfTableau(const TableauExport& tableau, QIODevice& sortie);
QByteArray genererXlsxTableau(const TableauExport& tableau);
QByteArray genererDocxTableau(const TableauExport& tableau);
QByteArray genererPdfTableau(const TableauExport& tableau);
// Family of the Roboto fonts of the assets, loaded once; empty when they cannot be loaded.
QString famillePolicePdf();

// A one-sheet workbook: bold white headers on dark blue, frozen header row,
// numbers as numbers. A row with more cells than headers throws
// std::out_of_range before anything is written.
void ecrireXlsx(const QString& nomFeuille, const QStringList& entetes, const QList<QVariantList>& lignes,
                QIODevice& sortie);
QByteArray ecrireXlsx(const QString& nomFeuille, const QStringList& entetes, const QList<QVariantList>& lignes);
// Column letters of a 1-based column number: 1 "A", 26 "Z", 27 "AA".
QString lettresColonne(int numero);

// The workbook of several sheets. A cell is a text (inline string) or a
// number (a double, written by texteNombreExact), with one of five styles:
// 0 text, 1 header (bold white on dark teal), 2 bold text, 3 amount
// (thousands separators), 4 bold amount.
struct CelluleXlsx {
    QVariant valeur;
    int style = 0;
};
struct FeuilleXlsx {
    QString titre;          // the sheet's name comes from it (nomFeuilleUnique)
    QList<int> largeurs;    // column widths, from column A
    QList<QList<CelluleXlsx>> lignes;
};
// Sheet name from a title: []:*?/\ as blanks, at most 31 characters, made
// unique (case folded) among `utilises` with " 2", " 3"…, then added to it.
QString nomFeuilleUnique(const QString& titre, QSet<QString>& utilises);
// The package parts of the workbook, in order; each sheet is numbered from 1.
QList<QPair<QString, QString>> partiesClasseurXlsx(const QList<FeuilleXlsx>& feuilles);
// The shortest text that reads back as the same double, never with an
// exponent; minus zero (and what is not finite) gives "0".
QString texteNombreExact(double x);

// Dispatch on the format to the five writers.
void ecrireExport(const TableauExport& tableau, FormatExport format, QIODevice& sortie);
QByteArray genererOctetsExport(const TableauExport& tableau, FormatExport format);

// The user's Downloads folder: CORVELLE_DOSSIER_TELECHARGEMENTS when set,
// else the platform's Downloads location (on Windows %USERPROFILE%\Downloads).
QString dossierTelechargements();

// File name of an export: stem, "_", AAAA-MM-JJ, "_", HHMMSS, ".", extension.
QString nomFichierHorodate(const QString& titre, FormatExport format, const QDateTime& moment);

// Writes the table into `dossier` (empty: the Downloads folder, created when
// missing) and returns the full path. A file already there keeps its name: the
// new one gets a suffix "_2", "_3"… The file appears complete or not at all.
// Throws on any failure.
QString enregistrerExport(const TableauExport& tableau, FormatExport format, const QString& dossier = {});

// Writes a document into the Downloads folder under `nomFichier` (sanitised by
// the caller), "_2", "_3"… when that name is taken; returns the full path.
QString enregistrerDansTelechargements(const QString& nomFichier, const QByteArray& octets);

// Writes a file named `nom` into `dossier` (created when missing) through
// `ecrire`, and returns its full path: the file appears complete or not at
// all, and never replaces one already there (the new one gets "_2", "_3"…).
QString enregistrerFichierNeuf(const QString& dossier, const QString& nom, const std::function<void(QIODevice&)>& ecrire);
// The toolbar's export: refuses a table without rows ("Aucune donnée à
// exporter."), then saves it like enregistrerExport and returns the path.
QString exporterTableau(const TableauExport& tableau, FormatExport format, const QString& dossier = {});
