/*
 * Turns a typed filter query into terms and tells whether a table row satisfies them.
 * analyserRequeteFiltre cuts the query into tokens and makes each one a text, comparison or
 * interval term, possibly tied to a column or excluding. Rows are then tested in one of two ways:
 * correspondRequete folds the cells of a string list as needed, while CellulesPreparees folds and
 * reads the cells as rows are added and later tests them by row index. Both ways share the same
 * folding, number reading and term tests, and both want every term to hold. Text is compared only
 * in folded form, on the term's side and on the cell's side alike.
 */
#include "kit/composants/filtre_lignes.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

// Latin-1 lower-case letters (U+00E0 to U+00FF) to their letter without accent; 0 = none.
struct TableAccents {
    std::array<char16_t, 32> lettres{};
    TableAccents()
    {
        const char16_t accents[] = u"àáâãäåçèéêëìíîïñòóôõöùúûüýÿ";
        const char sans[] = "aaaaaaceeeeiiiinooooouuuuyy";
        // The two strings run in parallel, so a letter added to one needs its base letter at the
        // same place in the other. Letters left out, such as æ or ø, keep 0 and act as separators.
        for (int i = 0; accents[i]; ++i)
            lettres[accents[i] - 0xE0] = char16_t(sans[i]);
    }
};

// Expects a character already in lower case: 'A' itself gives 0. The result 0 means "not a letter
// or digit", which replierVers treats as a break between words.
char16_t lettreRepliee(char32_t c)
{
    if (c < 0x80) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return char16_t(c);
        return 0;
    }
    static const TableAccents table;
    if (c >= 0xE0 && c <= 0xFF)
        return table.lettres[c - 0xE0];
    // One letter for one character keeps the folded text from growing past the buffers sized on
    // the source: "cœur" folds to "cour".
    if (c == 0x153) // œ
        return u'o';
    return 0;
}

bool estChiffreAscii(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// lettreRepliee of every UTF-16 unit below U+0100, after lower-casing.
struct TableRepli {
    std::array<char16_t, 256> lettres{};
    TableRepli()
    {
        for (char32_t c = 0; c < 256; ++c) {
            const char32_t minuscule = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) : QChar::toLower(c);
            lettres[c] = lettreRepliee(minuscule);
        }
    }
};

const TableRepli& tableRepli()
{
    static const TableRepli table;
    return table;
}

// The bit of a folded letter or digit.
quint64 bitLettre(char16_t u) { return quint64(1) << (u <= u'9' ? 26 + (u - u'0') : u - u'a'); }

// The letters and digits of a folded text, one bit each.
quint64 masqueLettres(QStringView replie)
{
    quint64 m = 0;
    for (const QChar c : replie) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            m |= bitLettre(u);
    }
    return m;
}

// Folds `texte` into `sortie` (room for texte.size() units, folding never
// lengthens it); returns the folded length and puts its letters in `masque`.
qsizetype replierVers(QStringView texte, char16_t* sortie, quint64& masque)
{
    const TableRepli& table = tableRepli();
    qsizetype taille = 0;
    quint64 m = 0;
    // A separator is only remembered here and written before the next letter, so a run of them
    // gives one space and those at either end give none: " L'Été--2024 " folds to "l ete 2024".
    // Each space written stands for at least one unit skipped, which keeps the output within the
    // room given.
    bool blanc = false;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = texte[i].unicode();
        char16_t lettre;
        if (c < 0x100) {
            lettre = table.lettres[c];
        } else {
            // A surrogate pair is read as one character and consumes two units; a lone surrogate
            // folds to a separator.
            if (QChar::isHighSurrogate(c) && i + 1 < n && texte[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), texte[i + 1].unicode());
                ++i;
            }
            lettre = lettreRepliee(QChar::toLower(c));
        }
        if (!lettre) {
            blanc = true;
            continue;
        }
        if (blanc && taille > 0)
            sortie[taille++] = u' ';
        blanc = false;
        sortie[taille++] = lettre;
        m |= bitLettre(lettre);
    }
    masque = m;
    return taille;
}

// A cell folded on first use, once per row for all the terms; its buffer
// is kept from row to row.
struct Cellule {
    // Points at the caller's string without copying it, so that string must outlive the use of the
    // cell. lire must come before texte.
    const QString* brute = nullptr;
    std::vector<char16_t> tampon;
    qsizetype taille = 0;
    quint64 masque = 0;
    bool faite = false;

    void lire(const QString& c)
    {
        brute = &c;
        faite = false;
    }
    // The view points into `tampon` and holds until the next folding of this cell. `masque` is up
    // to date only after this call.
    QStringView texte()
    {
        if (!faite) {
            if (tampon.size() < size_t(brute->size()))
                tampon.resize(size_t(brute->size()));
            taille = replierVers(*brute, tampon.data(), masque);
            faite = true;
        }
        return QStringView(tampon.data(), taille);
    }
};

// The text term against a folded cell whose letters are `masque`.
bool correspondTexteReplie(const TermeFiltre& terme, quint64 lettresTerme, QStringView texte, quint64 masque)
{
    // Each letter of the term missing from the text costs at least one edit.
    const quint64 manquantes = lettresTerme & ~masque;
    // The mask spares the search when a letter is missing altogether. A term that folded to
    // nothing, such as "*", is found in any cell.
    if (!manquantes && texte.contains(terme.texte))
        return true;
    // Excluding terms match exactly only: with tolerance, they would also drop rows that merely
    // hold a similar word.
    if (terme.exclu)
        return false;
    const qsizetype n = terme.texte.size();
    if (n < 5)
        return false;
    // Terms under 5 characters get no tolerance, those of 5 to 7 allow one edit, longer ones two.
    // "facture" thus accepts "factur", but not "facutre", since two swapped letters cost two
    // edits.
    const int tolerance = n < 8 ? 1 : 2;
    // A term with a space cannot be near a single word, and the comparison below goes word by
    // word.
    if (std::popcount(manquantes) > tolerance || terme.texte.contains(QLatin1Char(' ')))
        return false;
    qsizetype debut = 0;
    while (debut <= texte.size()) {
        qsizetype fin = texte.indexOf(QLatin1Char(' '), debut);
        if (fin < 0)
            fin = texte.size();
        const QStringView mot = texte.mid(debut, fin - debut);
        // The cheap tests on length and letters come first, so that the edit distance is computed
        // only for words that may still be close enough.
        if (std::abs(mot.size() - n) <= tolerance && std::popcount(lettresTerme & ~masqueLettres(mot)) <= tolerance
            && distanceEdition(terme.texte, mot, tolerance) <= tolerance)
            return true;
        debut = fin + 1;
    }
    return false;
}

bool correspondTexte(const TermeFiltre& terme, quint64 lettresTerme, Cellule& cellule)
{
    // texte() must run before `masque` is read, because it is what folds the cell and fills the
    // mask.
    const QStringView texte = cellule.texte();
    return correspondTexteReplie(terme, lettresTerme, texte, cellule.masque);
}

// The numeric term against a cell read as `v`.
bool correspondValeur(const TermeFiltre& terme, std::optional<double> v)
{
    // A cell that is no number satisfies no comparison, so an excluding term such as "-prix:>100"
    // keeps the rows whose cell there holds words.
    if (!v)
        return false;
    const double x = *v;
    if (terme.operateur == QLatin1String(">"))
        return x > terme.valeur;
    if (terme.operateur == QLatin1String(">="))
        return x >= terme.valeur;
    if (terme.operateur == QLatin1String("<"))
        return x < terme.valeur;
    if (terme.operateur == QLatin1String("<="))
        return x <= terme.valeur;
    if (terme.operateur == QLatin1String("="))
        return x == terme.valeur;
    // Both bounds are included; an interval written backwards, such as "20..10", matches nothing.
    if (terme.operateur == QLatin1String(".."))
        return terme.valeur <= x && x <= terme.valeurMax;
    return false;
}

bool correspondNombre(const TermeFiltre& terme, const QString& cellule) { return correspondValeur(terme, lireNombreCellule(cellule)); }

bool correspond(const TermeFiltre& terme, Cellule& cellule)
{
    return terme.estNumerique() ? correspondNombre(terme, *cellule.brute) : correspondTexte(terme, terme.lettres, cellule);
}

double lireDecimalFiltre(QString texte)
{
    return texte.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Splits at white space, except that a quote opening a token runs to the next quote: "jean paul"
// in quotes stays one token, with its quotes, which analyserRequeteFiltre removes later. No token
// is ever empty.
QStringList decouperJetons(const QString& requete)
{
    QStringList jetons;
    const qsizetype n = requete.size();
    qsizetype i = 0;
    while (i < n) {
        if (requete[i].isSpace()) {
            ++i;
            continue;
        }
        if (requete[i] == QLatin1Char('"')) {
            const qsizetype fin = requete.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote, the token is read like an ordinary one, up to the next
            // white space.
            if (fin > 0) {
                jetons.append(requete.mid(i, fin - i + 1));
                i = fin + 1;
                continue;
            }
        }
        qsizetype j = i;
        while (j < n && !requete[j].isSpace())
            ++j;
        jetons.append(requete.mid(i, j - i));
        i = j;
    }
    return jetons;
}

} // namespace

QString replierTexte(QStringView texte)
{
    // Sized for the longest possible result and left unfilled, then cut to the length replierVers
    // reports.
    QString resultat(texte.size(), Qt::Uninitialized);
    quint64 masque = 0;
    resultat.truncate(replierVers(texte, reinterpret_cast<char16_t*>(resultat.data()), masque));
    return resultat;
}

// Reads a displayed amount: "1 250,50 FCFA" becomes "1250.50", then 1250.5. A percent sign is
// dropped without dividing, so "12 %" reads as 12. The whole cell must be one number, else nothing
// is returned: "1,250.5" has two decimal points once converted and is refused.
std::optional<double> lireNombreCellule(QStringView texte)
{
    // Most cells are words: a character no number holds rules the cell out at once.
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        const bool possible = (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' || u == u',' || u == u'e'
                              || u == u'E' || u == u'%' || u == u'F' || u == u'C' || u == u'A' || c.isSpace();
        if (!possible)
            return std::nullopt;
    }
    // Cells are short: work in a buffer on the stack.
    std::array<char16_t, 64> pile{};
    std::vector<char16_t> tas;
    char16_t* sansPourcent = pile.data();
    if (texte.size() > qsizetype(pile.size())) {
        tas.resize(size_t(texte.size()));
        sansPourcent = tas.data();
    }
    qsizetype longueur = 0;
    for (QChar c : texte) {
        if (c != QLatin1Char('%'))
            sansPourcent[longueur++] = c.unicode();
    }
    // Then "FCFA" and white space go; "," reads as the decimal point.
    std::string ascii;
    ascii.reserve(size_t(longueur));
    const char16_t fcfa[] = u"FCFA";
    for (qsizetype i = 0; i < longueur; ++i) {
        const char16_t c = sansPourcent[i];
        // Only the complete word is skipped. A lone F stays in the text and makes the final length
        // check refuse the cell.
        if (c == u'F' && i + 3 < longueur && std::equal(fcfa, fcfa + 4, sansPourcent + i)) {
            i += 3;
            continue;
        }
        if (QChar::isSpace(c))
            continue;
        if (c >= 0x80)
            return std::nullopt;
        ascii.push_back(c == u',' ? '.' : char(c));
    }
    // Optional sign, digits, optional decimal part, optional exponent.
    size_t i = 0;
    const size_t n = ascii.size();
    if (i < n && (ascii[i] == '+' || ascii[i] == '-'))
        ++i;
    // The sign is left out of the conversion and applied at the end, because from_chars does not
    // accept a leading "+".
    const size_t debutNombre = i;
    size_t chiffres = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(ascii[i]))) {
        ++i;
        ++chiffres;
    }
    if (i < n && ascii[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(ascii[i]))) {
            ++i;
            ++chiffres;
        }
    }
    // Refuses empty cells, a lone sign and a currency without an amount; past this point `ascii`
    // has at least one character.
    if (chiffres == 0)
        return std::nullopt;
    if (i < n && (ascii[i] == 'e' || ascii[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (ascii[j] == '+' || ascii[j] == '-'))
            ++j;
        const size_t debutExposant = j;
        while (j < n && std::isdigit(static_cast<unsigned char>(ascii[j])))
            ++j;
        if (j == debutExposant)
            return std::nullopt;
        i = j;
    }
    if (i != n)
        return std::nullopt;
    double valeur = 0;
    const char* debut = ascii.data() + debutNombre;
    const auto [fin, erreur] = std::from_chars(debut, ascii.data() + n, valeur);
    // from_chars leaves `valeur` untouched in this case, so without the second conversion "1e400"
    // would read as 0.
    if (erreur == std::errc::result_out_of_range) {
        // Overflow or underflow: the nearest representable value.
        valeur = QByteArray(debut, qsizetype(n - debutNombre)).toDouble();
    } else if (erreur != std::errc() || fin != ascii.data() + n) {
        return std::nullopt;
    }
    return ascii[0] == '-' ? -valeur : valeur;
}

// Counts insertions, deletions and replacements, keeping a single row of the table. Only a result
// up to `max` is exact; a larger one just means "too far", so callers should compare it with `max`
// and nothing else.
int distanceEdition(QStringView a, QStringView b, int max)
{
    const qsizetype la = a.size(), lb = b.size();
    if (std::abs(la - lb) > max)
        return max + 1;
    std::array<int, 64> pile{};
    std::vector<int> tas;
    int* ligne = pile.data();
    if (lb + 1 > qsizetype(pile.size())) {
        tas.resize(size_t(lb + 1));
        ligne = tas.data();
    }
    for (qsizetype j = 0; j <= lb; ++j)
        ligne[j] = int(j);
    for (qsizetype i = 1; i <= la; ++i) {
        // Holds the previous row's value up and to the left, which the write to ligne[j] would
        // otherwise destroy.
        int diagonale = ligne[0];
        ligne[0] = int(i);
        int minimum = ligne[0];
        for (qsizetype j = 1; j <= lb; ++j) {
            const int dessus = ligne[j];
            const int cout = a[i - 1] == b[j - 1] ? 0 : 1;
            ligne[j] = std::min({dessus + 1, ligne[j - 1] + 1, diagonale + cout});
            diagonale = dessus;
            minimum = std::min(minimum, ligne[j]);
        }
        // The smallest value of a row never goes down in later rows, so the final distance cannot
        // come back within `max`.
        if (minimum > max)
            return max + 1;
    }
    return ligne[lb];
}

RequeteFiltre analyserRequeteFiltre(const QString& requete, const QStringList& titres)
{
    static const QRegularExpression intervalle(QStringLiteral(R"(^(-?\d+(?:[.,]\d+)?)\.\.(-?\d+(?:[.,]\d+)?)$)"));
    // White space after the operator can only come from a quoted token, such as ">= 100" typed
    // between quotes.
    static const QRegularExpression comparaison(QStringLiteral(R"(^(>=|<=|>|<|=)\s*(-?\d+(?:[.,]\d+)?)$)"));

    QStringList titresReplies;
    titresReplies.reserve(titres.size());
    // Titles lose their spaces because an unquoted token cannot contain any: "Date d'achat" is
    // reached as "datedachat".
    for (const QString& t : titres)
        titresReplies.append(replierTexte(t).remove(QLatin1Char(' ')));

    RequeteFiltre resultat;
    for (QString jeton : decouperJetons(requete)) {
        TermeFiltre terme;
        const QChar premier = jeton.at(0);
        // A minus before a digit is a sign, so "-5..5" stays an interval; "!5" is the way to
        // exclude a number.
        if ((premier == QLatin1Char('-') || premier == QLatin1Char('!')) && jeton.size() >= 2
            && !(premier == QLatin1Char('-') && estChiffreAscii(jeton.at(1)))) {
            terme.exclu = true;
            jeton.remove(0, 1);
        }
        const qsizetype deuxPoints = jeton.indexOf(QLatin1Char(':'));
        if (deuxPoints > 0) {
            const QString nom = replierTexte(QStringView(jeton).left(deuxPoints)).remove(QLatin1Char(' '));
            for (qsizetype i = 0; i < titresReplies.size(); ++i) {
                // The first title in column order that equals the name, or contains it when the
                // name has three characters or more, is taken. With no such title the token stays
                // whole, so "12:30" is searched as the text "12 30".
                if (titresReplies[i] == nom || (nom.size() >= 3 && titresReplies[i].contains(nom))) {
                    terme.colonne = int(i);
                    jeton = jeton.mid(deuxPoints + 1);
                    break;
                }
            }
        }
        jeton.remove(QLatin1Char('"'));
        // A column name with nothing after it, such as "prix:" while still being typed, adds no
        // term and so filters nothing.
        if (jeton.isEmpty())
            continue;
        if (const auto m = intervalle.match(jeton); m.hasMatch()) {
            terme.operateur = QStringLiteral("..");
            terme.valeur = lireDecimalFiltre(m.captured(1));
            terme.valeurMax = lireDecimalFiltre(m.captured(2));
        } else if (const auto c = comparaison.match(jeton); c.hasMatch()) {
            terme.operateur = c.captured(1);
            terme.valeur = lireDecimalFiltre(c.captured(2));
        } else {
            // A bare number such as "2024" also ends up here and is searched as text, not compared
            // by value. The letter mask is stored once, for use on every row.
            terme.texte = replierTexte(jeton);
            terme.lettres = masqueLettres(terme.texte);
        }
        resultat.termes.append(std::move(terme));
    }
    return resultat;
}

// Tells whether the cell matches, without applying `exclu` to the answer or looking at the column;
// that is left to the caller. The mask is computed from the text, so `lettres` need not be filled.
bool correspondTerme(const TermeFiltre& terme, const QString& cellule)
{
    Cellule c;
    c.lire(cellule);
    return terme.estNumerique() ? correspondNombre(terme, cellule) : correspondTexte(terme, masqueLettres(terme.texte), c);
}

bool correspondRequete(const RequeteFiltre& requete, const QStringList& cellules)
{
    // Kept for each thread, so folding buffers are reused from row to row without locking.
    thread_local std::vector<Cellule> tampons;
    if (tampons.size() < size_t(cellules.size()))
        tampons.resize(size_t(cellules.size()));
    for (qsizetype i = 0; i < cellules.size(); ++i)
        tampons[size_t(i)].lire(cellules[i]);
    // `tampons` never shrinks, and entries past this row may still point at strings of an earlier,
    // wider row; the span keeps them out of reach.
    const std::span<Cellule> repliees(tampons.data(), size_t(cellules.size()));
    for (const TermeFiltre& terme : requete.termes) {
        bool ok = false;
        if (terme.colonne) {
            const int i = *terme.colonne;
            // A column the row does not have counts as no match, which an excluding term accepts.
            ok = i < int(repliees.size()) && correspond(terme, repliees[size_t(i)]);
        } else {
            for (Cellule& c : repliees) {
                if (correspond(terme, c)) {
                    ok = true;
                    break;
                }
            }
        }
        // Rejects the row when a plain term is found nowhere or an excluding one is found. A query
        // without terms lets every row through.
        if (ok == terme.exclu)
            return false;
    }
    return true;
}

// One entry more than the rows, since a row is delimited by its own start and the next one's.
void CellulesPreparees::reserver(qsizetype lignes) { debuts_.reserve(size_t(lignes) + 1); }

void CellulesPreparees::ajouter(const QStringList& cellules)
{
    for (const QString& c : cellules) {
        Preparee p;
        // An offset rather than a pointer, because `textes_` may move as it grows.
        p.debut = textes_.size();
        // Makes room for the longest folding, then gives back what was not used, so the cells'
        // texts lie end to end.
        textes_.resize(p.debut + size_t(c.size()));
        textes_.resize(p.debut + size_t(replierVers(c, textes_.data() + p.debut, p.masque)));
        // A cell never reads as NaN.
        p.nombre = lireNombreCellule(c).value_or(std::numeric_limits<double>::quiet_NaN());
        cellules_.push_back(p);
    }
    // Closes the row: after rows of 3 and 2 cells, row 1 runs from 3 to 5. An empty row has equal
    // bounds.
    debuts_.push_back(cellules_.size());
}

// `ligne` must be the index of a row already added; it is not checked. Folds and parses nothing,
// unlike correspondRequete, yet applies the same rules for columns and exclusion.
bool CellulesPreparees::correspond(const RequeteFiltre& requete, qsizetype ligne) const
{
    const size_t premiere = debuts_[size_t(ligne)];
    const qsizetype n = qsizetype(debuts_[size_t(ligne) + 1] - premiere);
    auto tient = [&](const TermeFiltre& terme, size_t i) {
        const Preparee& c = cellules_[i];
        if (terme.estNumerique())
            return correspondValeur(terme, std::isnan(c.nombre) ? std::nullopt : std::optional<double>(c.nombre));
        // A cell's text ends where the next one begins, even across rows, which holds because
        // cells are only appended in order.
        const size_t fin = i + 1 < cellules_.size() ? cellules_[i + 1].debut : textes_.size();
        return correspondTexteReplie(terme, terme.lettres, QStringView(textes_.data() + c.debut, qsizetype(fin - c.debut)), c.masque);
    };
    for (const TermeFiltre& terme : requete.termes) {
        bool ok = false;
        if (terme.colonne) {
            ok = *terme.colonne < n && tient(terme, premiere + size_t(*terme.colonne));
        } else {
            for (qsizetype i = 0; i < n && !ok; ++i)
                ok = tient(terme, premiere + size_t(i));
        }
        if (ok == terme.exclu)
            return false;
    }
    return true;
}
