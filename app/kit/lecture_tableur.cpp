/*
 * Turns an imported file into rows of text, then into records keyed by normalised headings.
 * lireFichierImport calls lireLignesTableur, which checks the size and picks the reader by the
 * extension of the file name. The two CSV readers guess the separator from the first line and
 * share analyser; they differ in the separators they consider and in whether blank lines are kept.
 * ecrireCsv goes the other way, from rows to text.
 */
#include "kit/lecture_tableur.h"

#include "core/erreur_metier.h"
#include "kit/classeur_xlsx.h"
#include "kit/outils_texte.h"

#include <QRegularExpressionMatch>

namespace {

const QString messageTropGros = QStringLiteral("Fichier trop volumineux (100 Mo maximum).");
const QString messageFormat = QStringLiteral("Format accepté : Excel (.xlsx) ou CSV.");

bool estVide(const QStringList& cellules)
{
    for (const QString& c : cellules)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

// One pass over the characters with a single state, inside quotes or not. Inside, separators and
// line breaks are plain text and a doubled quote stands for one: a;"x;""y""" gives the cells a and
// x;"y". A quote opens a quoted part anywhere in a cell, not just at its start.
QList<QStringList> analyser(const QString& texte, QChar separateur, bool sansLignesVides)
{
    QList<QStringList> lignes;
    QStringList ligne;
    QString champ;
    bool guillemets = false;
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
            guillemets = true;
        } else if (c == separateur) {
            ligne.append(champ);
            champ.clear();
        } else if (c == u'\n' || c == u'\r') {
            ligne.append(champ);
            champ.clear();
            ajouterLigne();
            // A CR LF pair ends one line, not two.
            if (c == u'\r' && i + 1 < n && texte.at(i + 1) == u'\n')
                ++i;
        } else {
            champ.append(c);
        }
    }
    // The last line may lack its line break; a text that ends with one gets no extra line here.
    if (!champ.isEmpty() || !ligne.isEmpty()) {
        ligne.append(champ);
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

void verifierTaille(const QByteArray& octets)
{
    if (octets.size() > tailleMaxFichierImport)
        throw ErreurMetier(messageTropGros);
}

} // namespace

QString normaliserEntete(const QString& entete)
{
    // The two strings run in parallel: an added accent needs its base letter at the same index.
    // The mapping comes before reduireAuxCaracteresSurs, which would take é for a separator.
    // "Référence N°" gives reference_n.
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

QList<QStringList> lireCsvDetecte(const QByteArray& octets)
{
    const QString texte = sansMarqueOrdre(QString::fromUtf8(octets));
    const QString premiere = texte.left(texte.indexOf(u'\n') < 0 ? texte.size() : texte.indexOf(u'\n'));
    QChar separateur = u';';
    // The semicolon wins ties: a candidate must cut the first line into strictly more pieces than
    // the best so far. a,b;c,d has 2 pieces by semicolon and 3 by comma, so the comma is taken.
    for (const QChar candidat : {QChar(u'\t'), QChar(u',')}) {
        if (premiere.split(candidat).size() > premiere.split(separateur).size())
            separateur = candidat;
    }
    return analyser(texte, separateur, false);
}

QList<QStringList> analyserCsv(const QString& texte)
{
    const QString propre = sansMarqueOrdre(texte);
    const QString premiere = propre.left(propre.indexOf(u'\n') < 0 ? propre.size() : propre.indexOf(u'\n'));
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
            // Quotes a cell that holds something analyser would take for syntax; inner quotes are
            // doubled, so a"b is written "a""b".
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
    QString s = texte;
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // The ampersand must stay last: decoded first, it would turn &amp;lt; into &lt; and then into
    // <, where the text meant is &lt;.
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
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
    for (const QString& entete : lignes.first())
        cles.append(normaliserEntete(entete));
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QStringList& ligne = lignes.at(i);
        if (estVide(ligne))
            continue;
        EnregistrementImport e;
        for (qsizetype n = 0; n < cles.size(); ++n) {
            const QString& cle = cles.at(n);
            // The first column wins when two headings give the same key, such as Prix and PRIX; a
            // column without a usable heading is dropped.
            if (cle.isEmpty() || e.contains(cle))
                continue;
            // A row shorter than the headings still gets the key, with a null text; cells beyond
            // the last heading are ignored.
            e.insert(cle, n < ligne.size() ? ligne.at(n).trimmed() : QString());
        }
        enregistrements.append(e);
    }
    return enregistrements;
}

std::optional<QString> cheminFichierChoisi(const QUrl& adresse)
{
    if (adresse.scheme() != QLatin1String("file"))
        return std::nullopt;
    const QString chemin = adresse.toLocalFile();
    if (chemin.isEmpty())
        return std::nullopt;
    return chemin;
}
