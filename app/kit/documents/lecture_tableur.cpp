/*
 * Turns the bytes of a spreadsheet file into rows of text, then into records keyed by normalised
 * column name. lireFichierImport builds on lireLignesTableur, which checks the size and picks a
 * reader by the file name's ending. CSV bytes are decoded, the separator is chosen from the first
 * line, and analyser does the splitting, which analyserCsv shares. Refused files raise
 * ErreurMetier before any record is returned. Writing CSV, decoding XML entities and reading a
 * picked address are separate helpers.
 */
#include "kit/documents/lecture_tableur.h"

#include "core/donnees/erreur_metier.h"
#include "kit/documents/classeur_xlsx.h"
#include "kit/outils_texte.h"

#include <QRegularExpressionMatch>
#include <QSet>
#include <QStringDecoder>
#include <cctype>
#include <optional>

namespace {

const QString messageTropGros = QStringLiteral("Fichier trop volumineux (100 Mo maximum).");
const QString messageFormat = QStringLiteral("Format accepté : Excel (.xlsx) ou CSV.");

// A row with no cells at all counts as blank too.
bool estVide(const QStringList& cellules)
{
    for (const QString& c : cellules)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

QString messageCellules() { return QStringLiteral("Fichier refusé : plus de %L1 cellules.").arg(cellulesMaxImport); }

// Reads the text once, character by character. Between quotes, separators and line ends are plain
// text; outside them, they close the current field or row.
QList<QStringList> analyser(const QString& texte, QChar separateur, bool sansLignesVides)
{
    QList<QStringList> lignes;
    QStringList ligne;
    QString champ;
    bool guillemets = false;
    qint64 cellules = 0;
    auto ajouterChamp = [&] {
        // Counted before the cell is stored, so that the limit also bounds the memory used. Cells
        // of blank rows count even when the row is dropped afterwards.
        if (++cellules > cellulesMaxImport)
            throw ErreurMetier(messageCellules());
        ligne.append(champ);
        champ.clear();
    };
    auto ajouterLigne = [&] {
        if (!sansLignesVides || !estVide(ligne))
            lignes.append(ligne);
        ligne.clear();
    };
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte.at(i);
        if (guillemets) {
            if (c == u'"') {
                // A doubled quote inside quotes stands for one: "a""b" in quotes reads as a"b. The
                // second one is skipped, or it would close the field.
                if (i + 1 < n && texte.at(i + 1) == u'"') {
                    champ.append(u'"');
                    ++i;
                } else {
                    guillemets = false;
                }
            } else {
                champ.append(c);
            }
        } else if (c == u'"') {
            // Quotes open anywhere in a field, not just at its start, and are not kept themselves.
            guillemets = true;
        } else if (c == separateur) {
            ajouterChamp();
        } else if (c == u'\n' || c == u'\r') {
            // The field is closed even when empty, so a blank line makes a row of one empty cell,
            // and a line ending with a separator has an empty last cell.
            ajouterChamp();
            ajouterLigne();
            // CR LF is one line end; without this skip each such line would be followed by a blank
            // row. A CR alone ends a row as well.
            if (c == u'\r' && i + 1 < n && texte.at(i + 1) == u'\n')
                ++i;
        } else {
            champ.append(c);
        }
    }
    // The last line may lack a line end. After a final line end both are empty, and no extra row
    // is added.
    if (!champ.isEmpty() || !ligne.isEmpty()) {
        ajouterChamp();
        ajouterLigne();
    }
    return lignes;
}

QString sansMarqueOrdre(QString texte)
{
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return texte;
}

// Windows-1252 where it differs from Latin-1 (0x80–0x9F); the five unused
// bytes keep their C1 code, as Windows converts them.
QString depuisWindows1252(const QByteArray& octets)
{
    static const char16_t c1[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* sortie = texte.data();
    for (const char o : octets) {
        // char may be signed, in which case 0xE9 would be negative and miss the comparisons below.
        const uchar b = uchar(o);
        *sortie++ = QChar(b >= 0x80 && b < 0xA0 ? c1[b - 0x80] : char16_t(b));
    }
    return texte;
}

void verifierTaille(const QByteArray& octets)
{
    // A file of exactly the maximum size is still accepted.
    if (octets.size() > tailleMaxFichierImport)
        throw ErreurMetier(messageTropGros);
}

} // namespace

QString normaliserEntete(const QString& entete)
{
    // The two strings go together by position and must keep the same length: a letter found at
    // index i in the first becomes the one at i in the second. Capitals are absent because the
    // text is lowered beforehand.
    static const QString accents = QStringLiteral("àáâãäåçèéêëìíîïñòóôõöùúûüýÿ");
    static const QString bases = QStringLiteral("aaaaaaceeeeiiiinooooouuuuyy");
    QString texte = entete.trimmed().toLower();
    for (QChar& c : texte) {
        const qsizetype i = accents.indexOf(c);
        if (i >= 0)
            c = bases.at(i);
    }
    return reduireAuxCaracteresSurs(texte);
}

QString decoderTexteCsv(const QByteArray& octets)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of one awaiting
    // more data.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString texte = utf8.decode(octets);
    // A single invalid sequence has the whole file read again as Windows-1252. In that encoding
    // "é" is the lone byte 0xE9, which is not valid UTF-8 before a plain letter.
    if (utf8.hasError())
        return depuisWindows1252(octets);
    return sansMarqueOrdre(std::move(texte));
}

QList<QStringList> lireCsvDetecte(const QByteArray& octets)
{
    const QString texte = decoderTexteCsv(octets);
    // Without any LF the whole text serves as the first line.
    const QString premiere = texte.left(texte.indexOf(u'\n') < 0 ? texte.size() : texte.indexOf(u'\n'));
    QChar separateur = u';';
    for (const QChar candidat : {QChar(u'\t'), QChar(u',')}) {
        // Each candidate must beat the best so far outright, so ";" wins ties, and TAB wins over
        // "," on equal counts. "a;b,c" has one of each and is split on ";".
        if (premiere.count(candidat) > premiere.count(separateur))
            separateur = candidat;
    }
    return analyser(texte, separateur, false);
}

QList<QStringList> analyserCsv(const QString& texte)
{
    const QString propre = sansMarqueOrdre(texte);
    const QString premiere = propre.left(propre.indexOf(u'\n') < 0 ? propre.size() : propre.indexOf(u'\n'));
    // TAB is not considered here, and a tie again goes to ";".
    const QChar separateur = premiere.count(u',') > premiere.count(u';') ? u',' : u';';
    return analyser(propre, separateur, true);
}

QString ecrireCsv(const QList<QStringList>& lignes)
{
    QStringList textes;
    textes.reserve(lignes.size());
    for (const QStringList& ligne : lignes) {
        QStringList cellules;
        cellules.reserve(ligne.size());
        for (QString c : ligne) {
            // Also quotes a cell holding a quote or a line end, so that analyser gives it back
            // whole: 5" x;y is written as "5"" x;y". The loop works on a copy, which leaves the
            // caller's cell as it was.
            if (c.contains(u';') || c.contains(u'"') || c.contains(u'\n') || c.contains(u'\r'))
                c = u'"' + c.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
            cellules.append(c);
        }
        textes.append(cellules.join(u';'));
    }
    return textes.join(u'\n');
}

QString decoderEntitesXml(const QString& texte)
{
    if (!texte.contains(u'&'))
        return texte;
    static const QList<QPair<QLatin1String, QChar>> nommees{
        {QLatin1String("lt"), u'<'}, {QLatin1String("gt"), u'>'}, {QLatin1String("quot"), u'"'},
        {QLatin1String("apos"), u'\''}, {QLatin1String("amp"), u'&'}};
    QString s;
    s.reserve(texte.size());
    qsizetype i = 0;
    while (i < texte.size()) {
        const qsizetype debut = texte.indexOf(u'&', i);
        if (debut < 0) {
            s += QStringView(texte).mid(i);
            break;
        }
        s += QStringView(texte).mid(i, debut - i);
        // An entity ends within 10 characters ("&#x10FFFF;").
        const QStringView suite = QStringView(texte).mid(debut + 1, 10);
        const qsizetype fin = suite.indexOf(u';');
        const QStringView nom = fin < 0 ? QStringView() : suite.first(fin);
        std::optional<char32_t> caractere;
        if (nom.size() > 1 && nom.at(0) == u'#') {
            const bool hexa = nom.at(1) == u'x' || nom.at(1) == u'X';
            const QStringView chiffres = nom.mid(hexa ? 2 : 1);
            // toUInt would also accept a sign or blanks, so the characters are checked beforehand.
            bool ok = !chiffres.isEmpty();
            for (const QChar c : chiffres)
                ok = ok && (hexa ? isxdigit(c.unicode()) != 0 && c.unicode() < 0x80 : c.isDigit() && c.unicode() < 0x80);
            const uint code = ok ? chiffres.toUInt(&ok, hexa ? 16 : 10) : 0;
            // Zero, surrogate codes and values past the last Unicode code point stay as written,
            // as does a number too large for toUInt, which clears ok.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                caractere = char32_t(code);
        } else {
            for (const auto& [entite, c] : nommees)
                if (nom == entite)
                    caractere = c.unicode();
        }
        if (caractere) {
            s += QString::fromUcs4(&*caractere, 1);
            // Steps over "&", the name and ";": for "&lt;" at 0, fin is 2 and reading resumes at
            // 4. The decoded character is not read again, which is what makes this a single pass.
            i = debut + 1 + fin + 1;
        } else {
            s += u'&';
            // Only the "&" is copied, and the search resumes right after it, so "&&lt;" still
            // gives "&<".
            i = debut + 1;
        }
    }
    return s;
}

bool estFeuilleXlsx(const QString& nomEntree)
{
    return nomEntree.startsWith(QLatin1String("xl/worksheets/sheet")) && nomEntree.endsWith(QLatin1String(".xml"));
}

QString premierGroupe(const QRegularExpressionMatch& correspondance)
{
    return correspondance.captured(1);
}

QList<QStringList> lireLignesTableur(const QByteArray& octets, const QString& nomFichier)
{
    // Comes before the type is looked at, and before anything is decoded or unpacked.
    verifierTaille(octets);
    const QString nom = nomFichier.toLower();
    if (nom.endsWith(QLatin1String(".xlsx")))
        return lireClasseurXlsx(octets);
    if (nom.endsWith(QLatin1String(".csv")) || nom.endsWith(QLatin1String(".txt")))
        return lireCsvDetecte(octets);
    throw ErreurMetier(messageFormat);
}

QList<EnregistrementImport> lireFichierImport(const QByteArray& octets, const QString& nomFichier)
{
    const QList<QStringList> lignes = lireLignesTableur(octets, nomFichier);
    QList<EnregistrementImport> enregistrements;
    if (lignes.isEmpty())
        return enregistrements;
    QStringList cles;
    QSet<QString> distinctes;
    for (const QString& entete : lignes.first()) {
        // Empty names are kept in cles so that its indexes stay those of the columns; distinctes
        // counts only the names that will become keys.
        cles.append(normaliserEntete(entete));
        if (!cles.last().isEmpty())
            distinctes.insert(cles.last());
    }
    // Every record holds every column: refused before building when too many.
    qint64 remplies = 0;
    for (qsizetype i = 1; i < lignes.size(); ++i)
        remplies += estVide(lignes.at(i)) ? 0 : 1;
    // Short rows are filled up to all the columns, so the file's own cell count is not enough:
    // 50,000 filled rows under 30 names make 1,500,000 cells.
    if (remplies * qint64(distinctes.size()) > cellulesMaxImport)
        throw ErreurMetier(messageCellules());
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QStringList& ligne = lignes.at(i);
        if (estVide(ligne))
            continue;
        EnregistrementImport e;
        for (qsizetype n = 0; n < cles.size(); ++n) {
            const QString& cle = cles.at(n);
            // The first column of a name wins even when its cell is blank in this row; the later
            // one does not fill it in.
            if (cle.isEmpty() || e.contains(cle))
                continue;
            // A row shorter than the header gets empty texts for the missing columns, and cells
            // past the last header are ignored.
            e.insert(cle, n < ligne.size() ? ligne.at(n).trimmed() : QString());
        }
        enregistrements.append(e);
    }
    return enregistrements;
}

std::optional<QString> cheminFichierChoisi(const QUrl& adresse)
{
    // Another scheme is refused here, before the address is converted to a path.
    if (adresse.scheme() != QLatin1String("file"))
        return std::nullopt;
    const QString chemin = adresse.toLocalFile();
    if (chemin.isEmpty())
        return std::nullopt;
    return chemin;
}
