/*
 * Turns the first worksheet of a workbook held in memory into rows of text. A part is decompressed
 * under a size limit, scanned for overlong runs, then streamed through an XML reader whose tokens
 * drive a small state machine. Shared strings are read before the sheet, because cells refer to
 * them by position. One `Budget` serves both parts, so their cells and characters add up against
 * the same limits.
 */
#include "kit/documents/classeur_xlsx.h"

#include "core/donnees/erreur_metier.h"
#include "kit/documents/archive_zip.h"
#include "kit/documents/lecture_tableur.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>

namespace {

// Excel's last column is XFD (16384).
constexpr qsizetype colonnesMax = 16384;

// Rounds down to whole units: 1.5 MiB gives "1 Mo", and 1000 gives "1000 octets".
QString taille(qint64 octets)
{
    if (octets >= 1024 * 1024)
        return QStringLiteral("%1 Mo").arg(octets / (1024 * 1024));
    return QStringLiteral("%1 octets").arg(octets);
}

// Letters count as base 26 digits from A = 1 to Z = 26, and the result is zero-based: "AB" gives 1
// * 26 + 2 = 28, so index 27. "XFD" reaches exactly 16384 and passes. Testing inside the loop
// stops a long run of letters before it can overflow. Expects capitals A to Z only, and at least
// one.
qsizetype indexColonne(QStringView lettres)
{
    qsizetype n = 0;
    for (const QChar c : lettres) {
        n = n * 26 + (c.unicode() - u'A' + 1);
        if (n > colonnesMax)
            throw ErreurMetier(QStringLiteral("Fichier Excel illisible : colonne « %1 » hors limites.").arg(lettres.toString()));
    }
    return n - 1;
}

// Column letters of a reference such as "AB12"; empty when it is not one.
QStringView lettresReference(QStringView ref)
{
    qsizetype n = 0;
    while (n < ref.size() && ref.at(n) >= u'A' && ref.at(n) <= u'Z')
        ++n;
    // Both letters and digits are required: "AB12" gives "AB", while "AB", "12" and "A1B" give an
    // empty view.
    if (n == 0 || n == ref.size())
        return {};
    for (qsizetype i = n; i < ref.size(); ++i)
        if (!ref.at(i).isDigit())
            return {};
    return ref.first(n);
}

// What a part's XML may build: texts are counted as they are kept.
class Budget {
public:
    explicit Budget(const LimitesXlsx& limites) : limites_(limites) {}

    // Called before the memory is used, so an excess is refused rather than built. Reaching the
    // limit exactly is allowed.
    void cellules(qint64 n)
    {
        cellules_ += n;
        if (cellules_ > limites_.cellules)
            throw ErreurMetier(QStringLiteral("Fichier Excel refusé : plus de %L1 cellules.").arg(limites_.cellules));
    }
    void caracteres(qint64 n)
    {
        caracteres_ += n;
        if (caracteres_ > limites_.caracteres)
            throw ErreurMetier(QStringLiteral("Fichier Excel refusé : plus de %L1 caractères de texte.").arg(limites_.caracteres));
    }

    // Refuses, before any text is decoded, a run between two tags longer
    // than the limit: the XML reader would hold it whole.
    void textesBornes(const QByteArray& xml) const
    {
        const char* p = xml.constData();
        const char* const fin = p + xml.size();
        while (p < fin) {
            const char* q = static_cast<const char*>(std::memchr(p, '<', size_t(fin - p)));
            // A run starts just after a '<', so the bytes of the tag itself count too. The last
            // run, with no '<' after it, is measured up to the end of the data.
            if ((q ? q : fin) - p > limites_.texte)
                throw ErreurMetier(QStringLiteral("Fichier Excel refusé : un texte du classeur dépasse %1.").arg(taille(limites_.texte)));
            if (!q)
                break;
            p = q + 1;
        }
    }

private:
    // Held by reference: the limits must outlive the budget.
    const LimitesXlsx& limites_;
    qint64 cellules_ = 0;
    qint64 caracteres_ = 0;
};

// Walks a part's elements; `visiter` gets each start, end and text token.
// A document type declaration (never in a workbook) or malformed XML is
// refused.
template<typename Visiteur>
void parcourir(const QByteArray& xml, Visiteur&& visiter)
{
    QByteArray copie = xml;  // shares the data: QBuffer wants a non-const array
    QBuffer tampon(&copie);
    tampon.open(QIODevice::ReadOnly);
    QXmlStreamReader lecteur(&tampon);
    while (!lecteur.atEnd()) {
        const QXmlStreamReader::TokenType jeton = lecteur.readNext();
        if (jeton == QXmlStreamReader::DTD)
            throw ErreurMetier(QStringLiteral("Fichier Excel illisible."));
        if (jeton == QXmlStreamReader::StartElement || jeton == QXmlStreamReader::EndElement
            || jeton == QXmlStreamReader::Characters)
            visiter(lecteur);
    }
    // A fault is met only when the reader gets to it, after `visiter` has seen the tokens before
    // it. The exception is what discards the partly built result.
    if (lecteur.hasError())
        throw ErreurMetier(QStringLiteral("Fichier Excel illisible."));
}

// Rich text: the <t> of a string item or inline string, without the
// phonetic runs (<rPh>) that Excel stores beside Japanese text.
class Texte {
public:
    void debut(QStringView nom)
    {
        if (nom == u"rPh")
            ++phonetique_;
        else if (nom == u"t" && phonetique_ == 0)
            dansT_ = true;
    }
    void fin(QStringView nom)
    {
        if (nom == u"rPh")
            --phonetique_;
        else if (nom == u"t")
            dansT_ = false;
    }
    void ajouter(QStringView texte, Budget& budget)
    {
        if (!dansT_)
            return;
        // One text may arrive as several tokens, hence the append, and each is counted before it
        // is kept.
        budget.caracteres(texte.size());
        valeur_ += texte;
    }
    // Hands over the text and resets the whole state, so the next item starts empty even if the
    // last one was left unbalanced.
    QString prendre()
    {
        QString v = std::move(valeur_);
        valeur_ = QString();
        dansT_ = false;
        phonetique_ = 0;
        return v;
    }

private:
    QString valeur_;
    bool dansT_ = false;
    int phonetique_ = 0;
};

QStringList lirePartages(const QByteArray& xml, Budget& budget)
{
    QStringList partages;
    Texte texte;
    bool dansSi = false;
    parcourir(xml, [&](QXmlStreamReader& l) {
        const QStringView nom = l.name();
        if (l.isStartElement()) {
            if (nom == u"si") {
                dansSi = true;
                // Strings draw on the same count as cells: with the default limit of 2,000,000,
                // 1,500,000 strings leave room for 500,000 cells.
                budget.cellules(1);
            } else if (dansSi) {
                texte.debut(nom);
            }
        } else if (l.isEndElement()) {
            if (nom == u"si") {
                // An empty item is appended as well: cells refer to strings by position, so
                // skipping one would shift those that follow.
                partages.append(texte.prendre());
                dansSi = false;
            } else if (dansSi) {
                texte.fin(nom);
            }
        } else if (dansSi) {
            texte.ajouter(l.text(), budget);
        }
    });
    return partages;
}

QList<QStringList> lireFeuille(const QByteArray& xml, const QStringList& partages, Budget& budget)
{
    QList<QStringList> lignes;
    QStringList ligne;
    bool dansLigne = false;
    bool dansCellule = false;
    bool dansV = false;
    qsizetype index = 0;
    enum class Type { autre, partage, enLigne } type = Type::autre;
    QString v;
    Texte texte;

    // Pads the row with empty cells up to `index`. With 2 cells present and index 5, the budget is
    // charged 5 + 1 - 2 = 4, for three empty cells and the value. A cell that falls on an existing
    // column replaces its text at no charge.
    auto placer = [&](QString valeur) {
        if (index >= ligne.size())
            budget.cellules(index + 1 - ligne.size());
        while (ligne.size() < index)
            ligne.append(QString());
        if (index == ligne.size())
            ligne.append(std::move(valeur));
        else
            ligne[index] = std::move(valeur);
    };
    auto valeurCellule = [&]() -> QString {
        if (type == Type::enLigne)
            return texte.prendre();
        if (type == Type::partage) {
            bool ok = false;
            const qlonglong n = v.trimmed().toLongLong(&ok);
            // A shared string number that is malformed or out of range gives an empty cell, not a
            // refusal.
            return ok && n >= 0 && n < partages.size() ? partages.at(qsizetype(n)) : QString();
        }
        return v;
    };

    parcourir(xml, [&](QXmlStreamReader& l) {
        const QStringView nom = l.name();
        if (l.isStartElement()) {
            // The row's own number is not read: rows follow one another in file order, and one
            // absent from the part leaves no empty row in the result.
            if (nom == u"row") {
                dansLigne = true;
                ligne = QStringList();
            } else if (nom == u"c" && dansLigne) {
                dansCellule = true;
                const QXmlStreamAttributes attributs = l.attributes();
                const QStringView lettres = lettresReference(attributs.value(QLatin1String("r")));
                // A cell without a usable reference goes just after the last column filled so far.
                index = lettres.isEmpty() ? ligne.size() : indexColonne(lettres);
                const QStringView t = attributs.value(QLatin1String("t"));
                type = t == u"s" ? Type::partage : t == u"inlineStr" ? Type::enLigne : Type::autre;
                v.clear();
                // Called only for its reset: text left from an earlier cell must not leak into
                // this one.
                texte.prendre();
            } else if (dansCellule) {
                if (nom == u"v")
                    dansV = true;
                else if (type == Type::enLigne)
                    texte.debut(nom);
            }
        } else if (l.isEndElement()) {
            if (nom == u"row" && dansLigne) {
                if (ligne.isEmpty())
                    budget.cellules(1);  // a row without cells costs memory all the same
                lignes.append(std::move(ligne));
                ligne = QStringList();
                dansLigne = false;
            } else if (nom == u"c" && dansCellule) {
                // Placed on the closing tag, when the value is complete. A cell without a value
                // still takes its column, as an empty text.
                placer(valeurCellule());
                dansCellule = false;
            } else if (dansCellule) {
                if (nom == u"v")
                    dansV = false;
                else if (type == Type::enLigne)
                    texte.fin(nom);
            }
        } else if (dansV) {
            budget.caracteres(l.text().size());
            v += l.text();
        } else if (dansCellule && type == Type::enLigne) {
            texte.ajouter(l.text(), budget);
        }
    });
    return lignes;
}

} // namespace

QList<QStringList> lireClasseurXlsx(const QByteArray& octets, const LimitesXlsx& limites)
{
    const LectureZip archive(octets, QStringLiteral("Fichier Excel illisible."));
    const QString tropPartie =
        QStringLiteral("Fichier Excel refusé : une partie du classeur dépasse %1 une fois décompressée.").arg(taille(limites.parPartie));
    const QString tropTotal =
        QStringLiteral("Fichier Excel refusé : le classeur dépasse %1 une fois décompressé.").arg(taille(limites.total));
    Budget budget(limites);
    qint64 lus = 0;
    auto lirePartie = [&](const QString& nom) {
        const qint64 reste = limites.total - lus;
        // The tighter limit applies and picks the message. By default, strings that expand to 150
        // MiB leave 150 for the sheet, so the total is blamed; after 50 MiB, 250 remain and the
        // limit per part of 200 applies.
        const bool parTotal = reste < limites.parPartie;
        QByteArray contenu = archive.lire(nom, parTotal ? reste : limites.parPartie, parTotal ? tropTotal : tropPartie);
        lus += contenu.size();
        // Has to come before any parsing, since the XML reader would load an overlong text whole.
        budget.textesBornes(contenu);
        return contenu;
    };

    QStringList partages;
    // A workbook may have no shared strings, and `lire` throws on an absent entry, hence the test.
    if (archive.contient(QStringLiteral("xl/sharedStrings.xml")))
        partages = lirePartages(lirePartie(QStringLiteral("xl/sharedStrings.xml")), budget);

    QString feuille = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!archive.contient(feuille)) {
        QStringList feuilles;
        for (const QString& nom : archive.noms())
            if (estFeuilleXlsx(nom))
                feuilles.append(nom);
        // Bytes that are not a ZIP end here too, as they open as an archive without entries.
        if (feuilles.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune feuille trouvée dans le fichier Excel."));
        // Text order, not numeric: "sheet10.xml" comes before "sheet2.xml".
        std::sort(feuilles.begin(), feuilles.end());
        feuille = feuilles.first();
    }
    return lireFeuille(lirePartie(feuille), partages, budget);
}
