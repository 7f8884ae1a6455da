/*
 * Turns a table into CSV or XML, chooses the writer for a requested format, and saves the result
 * as a new file. exporterTableau refuses a table without rows and calls enregistrerExport, which
 * builds a time-stamped name and passes ecrireExport as a callback to enregistrerFichierNeuf. That
 * function writes into a temporary file of the target folder and renames it only after a complete
 * write. The writers know nothing but a QIODevice, so the same ones serve files and, through
 * QBuffer, byte arrays.
 */
#include "kit/documents/tableau_export.h"

#include "core/donnees/erreur_metier.h"
#include "kit/documents/fichiers.h"
#include "kit/documents/flux_utf8.h"
#include "kit/outils_texte.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>
#include <stdexcept>

const QList<FormatExport>& formatsExport()
{
    static const QList<FormatExport> formats{FormatExport::pdf, FormatExport::excel, FormatExport::csv,
                                             FormatExport::word, FormatExport::xml};
    return formats;
}

QString libelleFormatExport(FormatExport format)
{
    // Without a default case, a compiler can warn when a format is added and forgotten here; the
    // return below only serves a value outside the enumeration.
    switch (format) {
    case FormatExport::pdf: return QStringLiteral("PDF");
    case FormatExport::excel: return QStringLiteral("Excel (.xlsx)");
    case FormatExport::csv: return QStringLiteral("CSV");
    case FormatExport::word: return QStringLiteral("Word (.docx)");
    case FormatExport::xml: return QStringLiteral("XML");
    }
    return {};
}

QString extensionFormatExport(FormatExport format)
{
    switch (format) {
    case FormatExport::pdf: return QStringLiteral("pdf");
    case FormatExport::excel: return QStringLiteral("xlsx");
    case FormatExport::csv: return QStringLiteral("csv");
    case FormatExport::word: return QStringLiteral("docx");
    case FormatExport::xml: return QStringLiteral("xml");
    }
    return {};
}

// Decides by the stored type, not by the content: the text "12" is not an integer here, and a bool
// is not one either, so it is written as "true" or "false".
bool estEntierCellule(const QVariant& valeur)
{
    switch (valeur.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool estDecimalCellule(const QVariant& valeur)
{
    return valeur.typeId() == QMetaType::Double || valeur.typeId() == QMetaType::Float;
}

namespace {

QString texteDecimal(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole values are printed through qint64 to avoid an exponent: 1e15 gives "1000000000000000".
    // The bound stays just under the qint64 maximum of about 9.22e18, beyond which the conversion
    // would be undefined.
    if (d == std::trunc(d) && std::fabs(d) < 9.2e18)
        return QString::number(qint64(d));
    // The shortest text that reads back as the same double: 0.1 gives "0.1", and 1e20, too large
    // for the branch above, gives "1e+20".
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

const QRegularExpression& motifNombreCsv()
{
    // Plain numbers with a point as decimal mark, signed or not: "-12.5" and "+3e4" match, "-1+2"
    // and "-1,5" do not.
    static const QRegularExpression motif(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return motif;
}

} // namespace

QString texteCellule(const QVariant& valeur)
{
    if (estDecimalCellule(valeur))
        return texteDecimal(valeur.toDouble());
    return valeur.toString();
}

QString echapperXml(const QString& texte)
{
    QString resultat;
    resultat.reserve(texte.size() + texte.size() / 8);
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            // A valid pair is copied whole and the extra ++i steps over its second half. A high
            // surrogate without its partner is dropped, as is a low one met alone below.
            if (i + 1 < n && texte.at(i + 1).isLowSurrogate()) {
                resultat.append(c);
                resultat.append(texte.at(++i));
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        switch (u) {
        case u'&': resultat.append(QLatin1String("&amp;")); break;
        case u'<': resultat.append(QLatin1String("&lt;")); break;
        case u'>': resultat.append(QLatin1String("&gt;")); break;
        case u'"': resultat.append(QLatin1String("&quot;")); break;
        default: resultat.append(c);
        }
    }
    return resultat;
}

QString nomFichierExport(const QString& titre)
{
    // Both strings are read with the same index, so a letter added to one needs its base at the
    // same place in the other. Only lower-case letters are listed, which is why the title is
    // lowered first.
    static const QString accents = QStringLiteral("àâäéèêëîïôöùûüç");
    static const QString bases = QStringLiteral("aaaeeeeiioouuuc");
    QString texte = titre.toLower();
    for (QChar& c : texte) {
        const qsizetype i = accents.indexOf(c);
        if (i >= 0)
            c = bases.at(i);
    }
    const QString stem = reduireAuxCaracteresSurs(texte);
    return stem.isEmpty() ? QStringLiteral("export") : stem;
}

QString nomBaliseXml(const QString& entete)
{
    QString nom = reduireAuxCaracteresSurs(entete.toLower());
    // An XML name cannot be empty or start with a digit, so an empty result becomes "c_".
    if (nom.isEmpty() || nom.at(0).isDigit())
        nom.prepend(QLatin1String("c_"));
    return nom;
}

QString celluleCsv(const QVariant& valeur, StyleCsv style)
{
    QString texte = texteCellule(valeur);
    // Spreadsheets may evaluate a text that starts with one of these signs, and the apostrophe
    // keeps it a text: "=1+2" becomes "'=1+2". Number cells are exempt, and so is a text that is a
    // plain number, so "-12.5" stays usable as a value. A leading TAB or CR is guarded whatever
    // follows.
    if (!estNombreCellule(valeur) && !texte.isEmpty()) {
        const QChar premier = texte.at(0);
        const bool formule = premier == u'=' || premier == u'+' || premier == u'-' || premier == u'@';
        if ((formule && !motifNombreCsv().match(texte).hasMatch()) || premier == u'\t' || premier == u'\r')
            texte.prepend(u'\'');
    }
    // Quoted when it holds what any reader may take for a field separator
    // (";" "," TAB), so that nothing after one starts a cell of its own.
    static const QRegularExpression aProteger(QStringLiteral("[;,\t\"\r\n]"));
    if (style == StyleCsv::rapport || texte.contains(aProteger)) {
        // Inner quotes are doubled before the outer ones are added, otherwise the outer ones would
        // be doubled too. The guard has already run, so its apostrophe ends up inside the quotes:
        // =A1;B1 becomes "'=A1;B1".
        texte.replace(QLatin1String("\""), QLatin1String("\"\""));
        texte = u'"' + texte + u'"';
    }
    return texte;
}

void ecrireCsvTableau(const TableauExport& tableau, QIODevice& sortie)
{
    SortieUtf8 f(sortie);
    // The UTF-8 byte order mark, by which Excel recognises the encoding; it has to come before any
    // other byte.
    f.ecrireOctets(QByteArrayLiteral("\xEF\xBB\xBF"));
    // Generic because the headers are strings and the rows are QVariant lists; QVariant(cellule)
    // brings both to celluleCsv, so headers get the same guard. Row lengths are not compared with
    // the headers: a short row gives a short line.
    auto ligne = [&f](const auto& cellules) {
        bool premiere = true;
        for (const auto& cellule : cellules) {
            if (!premiere)
                f << u";";
            premiere = false;
            f << celluleCsv(QVariant(cellule));
        }
        f << u"\r\n";
    };
    ligne(tableau.entetes);
    for (const QVariantList& cellules : tableau.lignes)
        ligne(cellules);
    f.vider();
}

void ecrireXmlTableau(const TableauExport& tableau, QIODevice& sortie)
{
    QStringList balises;
    for (const QString& entete : tableau.entetes)
        balises.append(nomBaliseXml(entete));
    SortieUtf8 f(sortie);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The title sits in an attribute between double quotes, which is why echapperXml has to escape
    // that character.
    f << "<tableau titre=\"" << echapperXml(tableau.titre) << "\">\n";
    for (const QVariantList& cellules : tableau.lignes) {
        f << "  <ligne>";
        // Cells are paired with headers by position, and a cell beyond the last header has no
        // element name and is left out. With 3 headers, a row of 2 cells gives 2 elements and a
        // row of 4 gives 3.
        const qsizetype n = std::min(balises.size(), cellules.size());
        for (qsizetype i = 0; i < n; ++i)
            f << u"<" << balises.at(i) << u">" << echapperXml(texteCellule(cellules.at(i))) << u"</" << balises.at(i) << u">";
        f << "</ligne>\n";
    }
    f << "</tableau>\n";
    f.vider();
}

namespace {

// Runs any writer against a buffer in memory, so the byte forms give exactly what the device forms
// write.
template <class Ecrivain>
QByteArray versOctets(const TableauExport& tableau, Ecrivain ecrivain)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    ecrivain(tableau, tampon);
    return octets;
}

} // namespace

QByteArray genererCsvTableau(const TableauExport& tableau) { return versOctets(tableau, ecrireCsvTableau); }
QByteArray genererXmlTableau(const TableauExport& tableau) { return versOctets(tableau, ecrireXmlTableau); }
QByteArray genererXlsxTableau(const TableauExport& tableau) { return versOctets(tableau, ecrireXlsxTableau); }
QByteArray genererDocxTableau(const TableauExport& tableau) { return versOctets(tableau, ecrireDocxTableau); }
QByteArray genererPdfTableau(const TableauExport& tableau) { return versOctets(tableau, ecrirePdfTableau); }

void ecrireExport(const TableauExport& tableau, FormatExport format, QIODevice& sortie)
{
    switch (format) {
    case FormatExport::pdf: ecrirePdfTableau(tableau, sortie); return;
    case FormatExport::excel: ecrireXlsxTableau(tableau, sortie); return;
    case FormatExport::csv: ecrireCsvTableau(tableau, sortie); return;
    case FormatExport::word: ecrireDocxTableau(tableau, sortie); return;
    case FormatExport::xml: ecrireXmlTableau(tableau, sortie); return;
    }
}

QByteArray genererOctetsExport(const TableauExport& tableau, FormatExport format)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    ecrireExport(tableau, format, tampon);
    return octets;
}

// Only works out the path; the folder is created later by enregistrerFichierNeuf. When neither the
// override, the platform nor the home variables give anything, the result is "Downloads" under the
// current folder.
QString dossierTelechargements()
{
    const QString impose = qEnvironmentVariable("CORVELLE_DOSSIER_TELECHARGEMENTS");
    if (!impose.isEmpty())
        return QDir::cleanPath(impose);
    const QString systeme = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!systeme.isEmpty())
        return systeme;
    QString base = qEnvironmentVariable("USERPROFILE");
    if (base.isEmpty())
        base = qEnvironmentVariable("HOME");
    if (base.isEmpty())
        base = QStringLiteral(".");
    return QDir(base).filePath(QStringLiteral("Downloads"));
}

QString nomFichierHorodate(const QString& titre, FormatExport format, const QDateTime& moment)
{
    // For a PDF this ending takes 22 bytes: "_", 17 for the date and time, and ".pdf". With a
    // limit of 255 the stem keeps at most 255 - 5 - 22 = 228 bytes.
    const QString fin = u'_' + moment.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + u'.' + extensionFormatExport(format);
    // The stamp and the "_1000" a later copy may get stay within 255 bytes.
    return debutEnOctets(nomFichierExport(titre), octetsNomFichierMax - 5 - fin.toUtf8().size()) + fin;
}

QString enregistrerFichierNeuf(const QString& dossier, const QString& nom, const std::function<void(QIODevice&)>& ecrire)
{
    const QDir rep(dossier);
    if (!QDir().mkpath(dossier))
        throw std::runtime_error(QStringLiteral("Création du dossier impossible : %1").arg(QDir::toNativeSeparators(dossier)).toStdString());

    // Written aside first, then renamed without replacing anything.
    QTemporaryFile temporaire(rep.filePath(QStringLiteral(".export-XXXXXX.tmp")));
    if (!temporaire.open())
        throw std::runtime_error(QStringLiteral("Écriture impossible dans %1 : %2")
                                     .arg(QDir::toNativeSeparators(dossier), temporaire.errorString()).toStdString());
    // When the callback throws, the temporary file is still set to remove itself, so nothing stays
    // in the folder.
    ecrire(temporaire);
    // Forces buffered bytes out so that a late failure, such as a full disk, shows before the file
    // gets its final name.
    if (!temporaire.flush())
        throw std::runtime_error(QStringLiteral("Écriture impossible : %1").arg(temporaire.errorString()).toStdString());

    const qsizetype point = nom.lastIndexOf(u'.');
    // The extension is split off so that a suffix goes before it. A leading dot does not start
    // one, and a tail longer than 16 characters, dot included, counts as part of the stem.
    const QString extension = point > 0 && nom.size() - point <= 16 ? nom.mid(point) : QString();
    const QString souche = nom.left(nom.size() - extension.size());
    for (int rang = 1; rang <= 1000; ++rang) {
        // The names tried are "bilan.pdf", "bilan_2.pdf" and so on up to "bilan_1000.pdf". The
        // room left for the stem is recalculated each time, so a long name loses the end of its
        // stem, never its suffix or extension.
        const QString fin = (rang == 1 ? QString() : u'_' + QString::number(rang)) + extension;
        const QString chemin = rep.filePath(debutEnOctets(souche, octetsNomFichierMax - fin.toUtf8().size()) + fin);
        if (QFile::exists(chemin))
            continue;
        if (temporaire.rename(chemin)) {
            // Without this the destructor would delete the finished file under its new name.
            temporaire.setAutoRemove(false);
            return chemin;
        }
        // The rename failed. If the name now exists, another program took it after the test above
        // and the next rank is tried; if not, the cause lies elsewhere and further names would not
        // help.
        if (!QFile::exists(chemin))
            throw std::runtime_error(QStringLiteral("Écriture impossible de %1 : %2")
                                         .arg(QDir::toNativeSeparators(chemin), temporaire.errorString()).toStdString());
    }
    throw std::runtime_error(QStringLiteral("Trop de fichiers nommés %1 dans %2").arg(nom, QDir::toNativeSeparators(dossier)).toStdString());
}

QString enregistrerExport(const TableauExport& tableau, FormatExport format, const QString& dossier)
{
    const QDateTime moment = QDateTime::currentDateTime();
    const QString cible = dossier.isEmpty() ? dossierTelechargements() : dossier;
    return enregistrerFichierNeuf(cible, nomFichierHorodate(tableau.titre, format, moment),
                                  [&](QIODevice& sortie) { ecrireExport(tableau, format, sortie); });
}

QString enregistrerDansTelechargements(const QString& nomFichier, const QByteArray& octets)
{
    return enregistrerFichierNeuf(dossierTelechargements(), nomFichier, [&](QIODevice& sortie) {
        // A short write counts as a failure, and the exception leaves enregistrerFichierNeuf
        // before the rename.
        if (sortie.write(octets) != octets.size())
            throw std::runtime_error(QStringLiteral("Écriture impossible : %1").arg(sortie.errorString()).toStdString());
    });
}

QString exporterTableau(const TableauExport& tableau, FormatExport format, const QString& dossier)
{
    // Checked before anything touches the disk, so a refusal leaves neither folder nor file.
    // enregistrerExport itself accepts a table without rows.
    if (tableau.lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune donnée à exporter."));
    return enregistrerExport(tableau, format, dossier);
}
