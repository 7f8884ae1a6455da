/*
 * Turns one prepared set of financial statements into a Word document, an Excel workbook or the
 * XML of an EDI filing, and saves it under a cleaned file name. The entry point at the end checks
 * the user's right, has the service build the DossierEtatsFinanciers, then hands that same
 * read-only structure to one of the three generators. The two Office formats are built as lists of
 * part path and content, then zipped; the EDI format is plain text encoded in UTF-8. No state is
 * kept between calls: everything a generator needs comes from the structure and, for dates, from
 * the moment passed in.
 */
#include "reports/export_etats_financiers.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/archive_zip.h"
#include "kit/documents/fichiers.h"
#include "kit/documents/tableau_export.h"

#include <QHash>
#include <QIODevice>
#include <cmath>
#include <stdexcept>

namespace {

const QString declarationOffice = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
const QString bleu = QStringLiteral("1E3C72");
const QString rouge = QStringLiteral("B14A3D");

// A key that is absent and a key stored without a value both give an empty string, so callers test
// only for emptiness.
QString champ(const DossierEtatsFinanciers& d, const QString& cle) { return d.societe.value(cle).value_or(QString()); }

// Empty pieces are dropped before joining, so no separator is left dangling: "A", "", "B" gives "A
// — B", and all empty gives an empty string, which lets the caller skip the paragraph.
QString joindreNonVides(const QStringList& morceaux)
{
    QStringList r;
    for (const QString& m : morceaux)
        if (!m.isEmpty())
            r << m;
    return r.join(QStringLiteral(" — "));
}

// An empty value loses its label too; joindreNonVides then drops the piece instead of printing a
// label with nothing after it.
QString avecPrefixe(const QString& prefixe, const QString& valeur) { return valeur.isEmpty() ? QString() : prefixe + valeur; }

// Only the first " - " becomes a long dash: "A - B - C" gives "A — B - C". Hyphens without spaces
// around them stay as they are.
QString titreSection(const QString& titre)
{
    QString t = titre;
    const qsizetype i = t.indexOf(QStringLiteral(" - "));
    if (i >= 0)
        t.replace(i, 3, QStringLiteral(" — "));
    return t;
}

// The content must already be WordprocessingML with at least one paragraph, since a table cell
// without one is invalid. It is appended after arg() has run, so a "%1" inside a label is not
// taken for a placeholder.
QString celluleDocx(int largeur, const QString& contenu)
{
    return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>").arg(largeur) + contenu + QStringLiteral("</w:tc>");
}

// The three widths are repeated in the grid and in each cell and must be changed together. They
// are in twentieths of a point, while the table width of 5000 is in fiftieths of a percent, that
// is 100 % of the text area. The header row is written even when there are no lines.
QString tableauDocx(const QList<LigneEtatExport>& lignes, const QString& devise)
{
    QString t = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblBorders>");
    for (const char* bord : {"top", "left", "bottom", "right", "insideH", "insideV"})
        t += QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:color=\"CCCCCC\"/>").arg(QLatin1String(bord));
    t += QStringLiteral("</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"1200\"/><w:gridCol w:w=\"6500\"/><w:gridCol w:w=\"2500\"/></w:tblGrid>");
    t += QStringLiteral("<w:tr>") + celluleDocx(1200, paragrapheDocx(QStringLiteral("Réf."), false, 20, true))
         + celluleDocx(6500, paragrapheDocx(QStringLiteral("Libellé"), false, 20, true))
         + celluleDocx(2500, paragrapheDocx(QStringLiteral("Montant"), false, 20, true, {}, false, true)) + QStringLiteral("</w:tr>");
    for (const LigneEtatExport& l : lignes)
        t += QStringLiteral("<w:tr>") + celluleDocx(1200, paragrapheDocx(l.code.value_or(QString()), false, 20, l.enGras))
             + celluleDocx(6500, paragrapheDocx(l.libelle, false, 20, l.enGras))
             + celluleDocx(2500, paragrapheDocx(formaterEntierGroupe(l.montant) + u' ' + devise, false, 20, l.enGras, {}, false, true))
             + QStringLiteral("</w:tr>");
    return t + QStringLiteral("</w:tbl>");
}

// The paragraph holds a space rather than nothing. Between two tables it also matters for layout:
// Word joins tables that follow each other with no paragraph in between.
QString espace() { return paragrapheDocx(QStringLiteral(" ")); }

// Returns a pointer into d.sections, valid only while the structure lives and its list is
// unchanged; null when no section has this type. Later sections of the same type are ignored.
const SectionEtatExport* premiere(const DossierEtatsFinanciers& d, const QString& type)
{
    for (const SectionEtatExport& s : d.sections)
        if (s.type == type)
            return &s;
    return nullptr;
}

// A missing section counts as an empty one, so the EDI table simply gets no fields from it.
QList<LigneEtatExport> lignesDe(const DossierEtatsFinanciers& d, const QString& type)
{
    const SectionEtatExport* s = premiere(d, type);
    return s ? s->lignes : QList<LigneEtatExport>{};
}

bool aUnCode(const LigneEtatExport& l) { return l.code && !l.code->isEmpty(); }

// One fixed table; `precedentes` holds (lines, side) so that a code shared by
// an expense and an income heading takes the previous amount of its own side.
void ecrireTableauFixe(QString& xml, const QString& codeDgi, const QString& nom, const QList<QPair<QList<LigneEtatExport>, QList<LigneEtatExport>>>& cotes)
{
    for (const auto& [courantes, precedentes] : cotes) {
        // The index is rebuilt for each side, which keeps a code used by both charges and produits
        // from picking up the other side's previous amount. If a code occurs twice among the
        // previous lines, the last amount wins.
        QHash<QString, double> index;
        for (const LigneEtatExport& l : precedentes)
            if (aUnCode(l))
                index.insert(*l.code, l.montant);
        for (const LigneEtatExport& l : courantes) {
            // Lines without a code, such as headings or totals that carry none, cannot be
            // addressed in the filing and are left out.
            if (!aUnCode(l))
                continue;
            const QString base = codeDgi + u'_' + nom + u'_' + *l.code;
            auto ecrire = [&](const QString& suffixe, double montant) {
                xml += QStringLiteral("    <champTableauFixe>\n      <code>") + echapperXml(base + suffixe) + QStringLiteral("</code>\n      <valeur>")
                       + texteNombreExact(montant) + QStringLiteral("</valeur>\n    </champTableauFixe>\n");
            };
            // Suffix _1 carries the current amount and _2 the previous one. With type T, table
            // ACTIF and code AB the fields are T_ACTIF_AB_1 and T_ACTIF_AB_2. The second is
            // written only if the code exists in the previous lines; a stored previous amount of
            // zero is still written.
            ecrire(QStringLiteral("_1"), l.montant);
            const auto p = index.constFind(*l.code);
            if (p != index.constEnd())
                ecrire(QStringLiteral("_2"), *p);
        }
    }
}

} // namespace

// Makes one piece of a file name out of free text. Letters, including accented ones, digits, dot,
// underscore and hyphen are kept; anything else becomes an underscore, so "2024/A b" gives
// "2024_A_b". Each half of a surrogate pair is replaced separately, giving two underscores.
QString segmentNomFichier(const QString& texte)
{
    QString r;
    for (const QChar c : texte)
        r += (c.isLetterOrNumber() && !c.isSurrogate()) || c == u'.' || c == u'_' || c == u'-' ? c : QChar(u'_');
    // Runs of dots are broken up so that no piece contains "..": three dots become "_.".
    while (r.contains(QStringLiteral("..")))
        r.replace(QStringLiteral(".."), QStringLiteral("_"));
    return r;
}

// Only the XML name uses the moment, to the second, so two filings of the same year get different
// names. The other formats give the same name for the same model and closing date. Each variable
// text is cleaned on its own, before the hyphens between the pieces are added.
QString nomFichierEtats(const DossierEtatsFinanciers& d, const QString& format, const QDateTime& moment)
{
    if (format == u"xml") {
        const QString ncc = champ(d, QStringLiteral("numero_contribuable"));
        return segmentNomFichier(d.codeDgi.value_or(QString())) + u'-' + segmentNomFichier(d.annee) + u'-'
               + (ncc.isEmpty() ? QStringLiteral("sans-ncc") : segmentNomFichier(ncc)) + u'-'
               + moment.toString(QStringLiteral("ddMMyyyy")) + u'-' + moment.toString(QStringLiteral("HHmmss")) + QStringLiteral(".xml");
    }
    return QStringLiteral("etat-financier-") + segmentNomFichier(d.codeModele) + u'-' + segmentNomFichier(d.dateFin) + u'.' + format;
}

QByteArray empaqueterOffice(const QList<QPair<QString, QString>>& parties) { return compresserZip(parties); }

// Builds a paragraph with a single run. The size is in half-points, so 28 prints at 14 points, and
// the colour is six hexadecimal digits without a hash sign. The order of the properties (keepNext
// before jc; b, i, color, then sz) follows the WordprocessingML schema, so a new property must go
// in at its proper place.
QString paragrapheDocx(const QString& texte, bool garderAvecSuivant, int taille, bool gras, const QString& couleur, bool italique, bool aDroite)
{
    QString p = QStringLiteral("<w:p><w:pPr>");
    if (garderAvecSuivant)
        p += QStringLiteral("<w:keepNext/>");
    if (aDroite)
        p += QStringLiteral("<w:jc w:val=\"right\"/>");
    p += QStringLiteral("</w:pPr><w:r><w:rPr>");
    if (gras)
        p += QStringLiteral("<w:b/>");
    if (italique)
        p += QStringLiteral("<w:i/>");
    if (!couleur.isEmpty())
        p += QStringLiteral("<w:color w:val=\"%1\"/>").arg(couleur);
    // The text is escaped here, so callers pass it raw; escaping it beforehand would show the
    // entities in the document. The preserve attribute keeps leading, trailing and repeated
    // spaces, on which the blank paragraphs and the signature line depend.
    p += QStringLiteral("<w:sz w:val=\"%1\"/></w:rPr><w:t xml:space=\"preserve\">").arg(taille) + echapperXml(texte)
         + QStringLiteral("</w:t></w:r></w:p>");
    return p;
}

// Writes the body in a fixed order whatever the order of the sections: company header, statements,
// cash flow table, notes, then the footer text. Three passes over the same list do this, each
// picking its own section types and keeping their relative order.
QString documentDocx(const DossierEtatsFinanciers& d, const QDateTime& moment)
{
    QString b;
    const std::optional<QString> nom = d.societe.value(QStringLiteral("nom"));
    b += paragrapheDocx(nom.value_or(QStringLiteral("Société")), false, 28, true, bleu);
    if (const QString a = champ(d, QStringLiteral("adresse")); !a.isEmpty())
        b += paragrapheDocx(a, false, 18);
    const QString contacts = joindreNonVides({champ(d, "telephone"), champ(d, "email"), champ(d, "siteWeb")});
    if (!contacts.isEmpty())
        b += paragrapheDocx(contacts, false, 18);
    const QString ids = joindreNonVides({avecPrefixe("N° contribuable : ", champ(d, "numero_contribuable")),
                                         avecPrefixe("N° CNPS : ", champ(d, "numero_cnps_employeur")),
                                         avecPrefixe("RCCM : ", champ(d, "registre_commerce")), champ(d, "pays_nom")});
    if (!ids.isEmpty())
        b += paragrapheDocx(ids, false, 18);
    const QString banque = joindreNonVides({champ(d, "banque_nom"), avecPrefixe("N° compte : ", champ(d, "banque_numero_compte")),
                                            avecPrefixe("SWIFT : ", champ(d, "banque_swift"))});
    if (!banque.isEmpty())
        b += paragrapheDocx(banque, false, 18, false, {}, true);
    b += espace();
    b += paragrapheDocx(QStringLiteral("État financier — ") + d.libelleModele, true, 32, true, bleu);
    b += paragrapheDocx(d.libelleExercice + QStringLiteral(" — du ") + formaterDateJjMmAaaa(d.dateDebut) + QStringLiteral(" au ")
                            + formaterDateJjMmAaaa(d.dateFin),
                        false, 18, false, {}, true);
    b += paragrapheDocx(QStringLiteral("Devise : ") + d.devise, false, 18);
    // First pass: everything except notes and the cash flow table. A section of an unknown type is
    // also printed here.
    for (const SectionEtatExport& s : d.sections) {
        if (s.type == u"note" || s.type == u"tft")
            continue;
        b += espace();
        b += paragrapheDocx(titreSection(s.titre), true, 24, true, bleu);
        b += tableauDocx(s.lignes, d.devise);
        // The warning sits under the liabilities table and appears only when the structure says
        // the balance sheet does not balance.
        if (s.type == u"passif" && !d.equilibre)
            b += paragrapheDocx(QStringLiteral("⚠ Bilan déséquilibré — écart de ") + formaterEntierGroupe(d.ecart) + u' ' + d.devise
                                    + QStringLiteral(". À vérifier avant tout dépôt officiel."),
                                false, 20, true, rouge);
        // The word carries the sign, so the amount is printed as an absolute value: -1500 reads as
        // a "Perte" of 1500. A result of exactly zero is called "Bénéfice".
        if (s.type == u"produits")
            b += paragrapheDocx((d.resultat >= 0 ? QStringLiteral("Bénéfice") : QStringLiteral("Perte")) + QStringLiteral(" de l'exercice : ")
                                    + formaterEntierGroupe(std::fabs(d.resultat)) + u' ' + d.devise,
                                false, 24, true);
    }
    for (const SectionEtatExport& s : d.sections) {
        if (s.type != u"tft")
            continue;
        b += espace();
        b += paragrapheDocx(QStringLiteral("Tableau des flux de trésorerie"), true, 24, true, bleu);
        if (!d.libelleExercicePrecedent)
            b += paragrapheDocx(QStringLiteral("Exercice précédent introuvable — les variations sont calculées contre zéro."), false, 18,
                                false, rouge, true);
        else
            b += paragrapheDocx(QStringLiteral("Comparé à : ") + *d.libelleExercicePrecedent, false, 18, false, {}, true);
        b += tableauDocx(s.lignes, d.devise);
    }
    for (const SectionEtatExport& s : d.sections) {
        if (s.type != u"note")
            continue;
        b += espace();
        b += paragrapheDocx(titreSection(s.titre), true, 24, true, bleu);
        // A note is either a table or free text; the table is used only when there is no text at
        // all. A text that is present but empty gives one blank paragraph.
        if (!s.contenu) {
            b += tableauDocx(s.lignes, d.devise);
            continue;
        }
        // Each line becomes its own paragraph, because a line break inside w:t is not shown as
        // one. Removing the trailing carriage return makes Windows line endings work too, and an
        // empty line becomes a space so that the gap stays visible.
        for (QString ligne : s.contenu->split(u'\n')) {
            if (ligne.endsWith(u'\r'))
                ligne.chop(1);
            b += paragrapheDocx(ligne.isEmpty() ? QStringLiteral(" ") : ligne, false, 18);
        }
    }
    b += espace();
    b += paragrapheDocx(QStringLiteral("Document généré automatiquement le ") + moment.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                            + moment.toString(QStringLiteral("HH:mm")) + QStringLiteral(" — Corvelle."),
                        false, 16, false, QStringLiteral("777777"), true);
    b += espace();
    b += paragrapheDocx(QStringLiteral("Le Directeur / Gérant") + QString(50, u' ') + QStringLiteral("L'Expert-comptable / Le CGA"), false, 18);
    // The section properties must be the last child of the body. The page size, in twentieths of a
    // point, is A4 upright.
    return declarationOffice + QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>") + b
           + QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1000\" w:right=\"700\" w:bottom=\"1000\" "
                            "w:left=\"700\" w:header=\"400\" w:footer=\"400\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>");
}

// The smallest package Word opens: the content types, the root relationship and the document. The
// relationship target and the Override part name both refer to word/document.xml, so renaming that
// part means changing all three places. The Override is needed because the default for the xml
// extension is plain application/xml.
QByteArray genererDocx(const DossierEtatsFinanciers& d, const QDateTime& moment)
{
    return empaqueterOffice(
        {{QStringLiteral("[Content_Types].xml"),
          declarationOffice
              + QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                               "<Override PartName=\"/word/document.xml\" "
                               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>")},
         {QStringLiteral("_rels/.rels"),
          declarationOffice
              + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                               "Target=\"word/document.xml\"/></Relationships>")},
         {QStringLiteral("word/document.xml"), documentDocx(d, moment)}});
}

// One sheet per section, in the order of the list, unlike the Word document, which regroups them.
// Notes without lines get no sheet, so the free text of a note does not reach the workbook.
QList<QPair<QString, QString>> partiesXlsx(const DossierEtatsFinanciers& d)
{
    QList<FeuilleXlsx> feuilles;
    for (const SectionEtatExport& s : d.sections) {
        if (s.type == u"note" && s.lignes.isEmpty())
            continue;
        FeuilleXlsx f{s.titre, {14, 60, 20}, {}};
        f.lignes.append({{d.libelleColonneReference, 1}, {QStringLiteral("Libellé"), 1}, {QStringLiteral("Montant (") + d.devise + u')', 1}});
        // The amount is passed as a number, not as the grouped text used in Word, so that it can
        // still be calculated with. A bold line takes style 2 instead of 0 for its texts and 4
        // instead of 3 for its amount.
        for (const LigneEtatExport& l : s.lignes)
            f.lignes.append({{l.code.value_or(QString()), l.enGras ? 2 : 0}, {l.libelle, l.enGras ? 2 : 0}, {l.montant, l.enGras ? 4 : 3}});
        feuilles.append(std::move(f));
    }
    return partiesClasseurXlsx(feuilles);
}

QByteArray genererXlsx(const DossierEtatsFinanciers& d) { return empaqueterOffice(partiesXlsx(d)); }

// Every field name starts with the model's filing code, so a model without one is refused before
// anything is built.
QString genererXmlEdiDgi(const DossierEtatsFinanciers& d)
{
    if (!d.codeDgi || d.codeDgi->isEmpty())
        throw ErreurMetier(QStringLiteral("Ce modèle n'est relié à aucun type de liasse DGI (code_dgi) : export XML impossible."));
    const QString code = *d.codeDgi;
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<EDI>\n  <informations>\n    <type>") + echapperXml(code)
                  + QStringLiteral("</type>\n    <ncc>") + echapperXml(champ(d, QStringLiteral("numero_contribuable")))
                  + QStringLiteral("</ncc>\n    <exercice>") + echapperXml(d.annee)
                  + QStringLiteral("</exercice>\n  </informations>\n  <champsTableauxFixes>\n");
    // A type with no comparative data gives an empty list, and its fields then have only the
    // current amount.
    const auto comparatif = [&](const QString& t) { return d.comparatifs.value(t); };
    ecrireTableauFixe(xml, code, QStringLiteral("ACTIF"), {{lignesDe(d, "actif"), comparatif("actif")}});
    ecrireTableauFixe(xml, code, QStringLiteral("PASSIF"), {{lignesDe(d, "passif"), comparatif("passif")}});
    // Charges and produits share the one RESULTAT table but are passed as two sides, each matched
    // with its own previous lines.
    ecrireTableauFixe(xml, code, QStringLiteral("RESULTAT"),
                      {{lignesDe(d, "charges"), comparatif("charges")}, {lignesDe(d, "produits"), comparatif("produits")}});
    // No previous lines are passed for the cash flow table, so it produces only _1 fields.
    ecrireTableauFixe(xml, code, QStringLiteral("TFT"), {{lignesDe(d, "tft"), {}}});
    xml += QStringLiteral("  </champsTableauxFixes>\n  <champsTableauxVariables/>\n</EDI>\n");
    return xml;
}

// The right is checked before any data is read. An empty dossier means the downloads folder, and
// the text returned is what enregistrerFichierNeuf gives back.
QString exporterEtatsFinanciers(BaseDonnees& base, const QString& format, const QString& modele, const QString& exercice,
                                const QString& dossier)
{
    exigerDroit(QStringLiteral("comptabilite.view"));
    const DossierEtatsFinanciers d =
        ServiceEtatsFinanciers(base).preparerExport({{QStringLiteral("modele"), modele}, {QStringLiteral("exercice"), exercice}});
    const QDateTime moment = QDateTime::currentDateTime();
    // The whole content is built in memory before a file is asked for, so a refusal such as a
    // missing filing code leaves nothing on disk.
    QByteArray octets;
    if (format == u"xml")
        octets = genererXmlEdiDgi(d).toUtf8();
    else if (format == u"xlsx")
        octets = genererXlsx(d);
    else
        octets = genererDocx(d, moment);
    // Any format other than xml or xlsx was rendered as Word above, so the extension is forced to
    // docx to match the content.
    const QString f = format == u"xml" || format == u"xlsx" ? format : QStringLiteral("docx");
    return enregistrerFichierNeuf(dossier.isEmpty() ? dossierTelechargements() : dossier, nomFichierEtats(d, f, moment), [&](QIODevice& sortie) {
        // A short write, for example on a full disk, becomes an exception instead of passing for a
        // finished export.
        if (sortie.write(octets) != octets.size())
            throw std::runtime_error(sortie.errorString().toStdString());
    });
}
